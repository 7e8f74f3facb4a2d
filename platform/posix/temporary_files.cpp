#include "platform/temporary_files.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace Platform {

namespace {

// A program writes one file at a time; a few slots leave room for nesting.
constexpr int Slots = 8;

struct Slot
{
    std::atomic<bool> Taken{false};
    std::atomic<bool> Noted{false};
    char Path[PATH_MAX] = {};
};

Slot slots[Slots];

void RemoveAndEnd(int signal)
{
    // Only async-signal-safe calls here: unlink, signal, raise.
    for (Slot& slot : slots)
        if (slot.Noted.load(std::memory_order_acquire))
            ::unlink(slot.Path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int NoteTemporaryFile(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < Slots; ++i) {
        bool expected = false;
        if (!slots[i].Taken.compare_exchange_strong(expected, true))
            continue;
        std::memcpy(slots[i].Path, path.c_str(), path.size() + 1);
        slots[i].Noted.store(true, std::memory_order_release);
        return i;
    }
    return -1;
}

void ForgetTemporaryFile(int slot)
{
    if (slot < 0 || slot >= Slots)
        return;
    slots[slot].Noted.store(false, std::memory_order_release);
    slots[slot].Taken.store(false, std::memory_order_release);
}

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
