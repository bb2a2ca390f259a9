/*
 * Counts the calls to step() across all threads. At the call whose number equals
 * CALIDORA_CRASH_AT, it kills the process with no clean-up.
 */
#include "CrashPoint.h"

#include <QtGlobal>
#include <atomic>
#include <csignal>
#include <cstdlib>

namespace
{

std::atomic<int> g_steps { 0 };

int crashStep()
{
    // The variable is read once, on first use. An unset or non-numeric value gives 0, which turns
    // the kill off.
    static const int at = qEnvironmentVariableIntValue("CALIDORA_CRASH_AT");
    return at;
}

[[noreturn]] void die()
{
#ifdef SIGKILL
    std::raise(SIGKILL);
#endif
    // Where SIGKILL does not exist, or raise returns, _Exit ends the process with status 137
    // without handlers or flushing.
    std::_Exit(137);
}

} // namespace

void CrashPoint::step()
{
    const int n = ++g_steps;
    const int at = crashStep();
    if (at > 0 && n == at)
        die();
}

int CrashPoint::count()
{
    return g_steps.load();
}
