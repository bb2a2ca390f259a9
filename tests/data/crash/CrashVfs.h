#pragma once

// Installs, as SQLite's default, a file system layer that counts every write, sync, truncation
// and deletion SQLite makes as a step of CrashPoint, so that the crash test can kill the
// process at each of them.
void InstallCrashVfs();
