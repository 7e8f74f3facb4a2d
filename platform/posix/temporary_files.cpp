#include "platform/temporary_files.h"

#include <csignal>
#include <pthread.h>
#include <unistd.h>

namespace Platform {

namespace {

// Signals a thread raises on itself by a fault: waiting for it could never end.
bool IsFault(int signal)
{
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE ||
           signal == SIGTRAP || signal == SIGSYS || signal == SIGABRT;
}

void RemoveAndEnd(int signal)
{
    // Only async-signal-safe calls here: unlink, signal, raise, atomics. The signal is blocked
    // while its handler runs, so the raised one ends the program as soon as the handler returns.
    RemoveNotedTemporaryFiles([](const char* path) { ::unlink(path); }, !IsFault(signal));
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The signals whose default action ends the process; SIGKILL and SIGSTOP cannot be caught.
constexpr int kEnding[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

void RemoveOnSignal(int signal)
{
    struct sigaction current = {};
    // One ignored by whoever started the program (nohup, a background job) stays ignored.
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

static_assert(sizeof(sigset_t) <= 128);

} // namespace

void RemoveTemporaryFilesOnSignals()
{
    for (int signal : kEnding)
        RemoveOnSignal(signal);
#ifdef SIGRTMIN
    // The real-time signals end the process too when nobody handles them.
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        RemoveOnSignal(signal);
#endif
}

SignalsHeldOff::SignalsHeldOff()
{
    sigset_t all;
    sigfillset(&all);
    for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS})
        sigdelset(&all, fault);
    ::pthread_sigmask(SIG_BLOCK, &all, reinterpret_cast<sigset_t*>(savedMask_));
    NotePlacing(true);
}

SignalsHeldOff::~SignalsHeldOff()
{
    NotePlacing(false);
    // A signal that came meanwhile is taken here, once every file has its name.
    ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(savedMask_), nullptr);
}

} // namespace Platform
