#pragma once

// A hook for the crash tests, compiled in always and inert unless the environment asks for
// it: every file-system step of the data-file operations calls step(), and when
// CALIDORA_CRASH_AT holds a number n the process is killed at once (no clean-up, no buffers
// flushed) at the n-th step. The crash test runs an operation once to count its steps, then
// once per step with a kill there.
class CrashPoint
{
public:
    static void step();
    // The steps taken so far in this process.
    static int count();
};
