#include "platform/temporary_files.h"

#include <csignal>
#include <unistd.h>

namespace Platform {

namespace {

void RemoveAndEnd(int signal)
{
    // Only async-signal-safe calls here: unlink, signal, raise. The signal is blocked while its
    // handler runs, so the raised one ends the program as soon as the handler returns.
    RemoveNotedTemporaryFiles([](const char* path) { ::unlink(path); });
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

} // namespace Platform
