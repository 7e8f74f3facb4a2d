#include "platform/temporary_files.h"

#include <csignal>
#include <unistd.h>

namespace Platform {

namespace {

void RemoveAndEnd(int signal)
{
    // Only async-signal-safe calls here: unlink, signal, raise.
    RemoveNotedTemporaryFiles([](const char* path) { ::unlink(path); });
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void RemoveTemporaryFilesOnSignals()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action = {};
        action.sa_handler = RemoveAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace Platform
