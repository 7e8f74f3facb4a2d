#include "platform/temporary_files.h"

#include <atomic>
#include <cstring>
#include <random>

#include "platform/host_path.h"

namespace Platform {

namespace {

// A program writes one file at a time; a few slots leave room for nesting.
constexpr int Slots = 8;
// Room for the longest path either system takes.
constexpr std::size_t Longest = 32768;

struct Slot
{
    std::atomic<bool> Taken{false};
    std::atomic<bool> Noted{false};
    char Path[Longest] = {};
};

Slot slots[Slots];

} // namespace

int NoteTemporaryFile(const std::string& path)
{
    if (path.size() >= Longest)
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

std::string NewTemporaryName(const std::string& folder, const std::string& target)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".quorvant-";
    for (int i = 0; i < 8; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    // Within the longest name a folder takes (255 bytes), never cutting a letter in two.
    std::string own = target.substr(FileNameStart(target));
    if (own.size() > 200) {
        std::size_t cut = 200;
        while (cut > 0 && (static_cast<unsigned char>(own[cut]) & 0xC0) == 0x80)
            --cut;
        own.resize(cut);
    }
    return JoinHostPath(folder, name + "-" + own + ".tmp");
}

void ForgetTemporaryFile(int slot)
{
    if (slot < 0 || slot >= Slots)
        return;
    slots[slot].Noted.store(false, std::memory_order_release);
    slots[slot].Taken.store(false, std::memory_order_release);
}

void RemoveNotedTemporaryFiles(void (*remove)(const char* path))
{
    // Atomic loads and the caller's removal only: this runs in a signal handler.
    for (Slot& slot : slots)
        if (slot.Noted.load(std::memory_order_acquire))
            remove(slot.Path);
}

} // namespace Platform
