#include "platform/temporary_files.h"

#include <windows.h>

#include <atomic>
#include <cstring>

#include "platform/windows/wide_text.h"

namespace Platform {

namespace {

// A program writes one file at a time; a few slots leave room for nesting.
constexpr int Slots = 8;
constexpr std::size_t Longest = 32768;

struct Slot
{
    std::atomic<bool> Taken{false};
    std::atomic<bool> Noted{false};
    wchar_t Path[Longest] = {};
};

Slot slots[Slots];

// Runs on a thread of its own when the console is interrupted or closed. The files were opened
// shared for deletion, so they go when the process ends.
BOOL WINAPI RemoveOnInterrupt(DWORD)
{
    for (Slot& slot : slots)
        if (slot.Noted.load(std::memory_order_acquire))
            ::DeleteFileW(slot.Path);
    return FALSE; // the default handler then ends the program
}

} // namespace

int NoteTemporaryFile(const std::string& path)
{
    const std::wstring wide = SystemPathOf(path);
    if (wide.size() >= Longest)
        return -1;
    for (int i = 0; i < Slots; ++i) {
        bool expected = false;
        if (!slots[i].Taken.compare_exchange_strong(expected, true))
            continue;
        std::memcpy(slots[i].Path, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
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
    ::SetConsoleCtrlHandler(RemoveOnInterrupt, TRUE);
}

} // namespace Platform
