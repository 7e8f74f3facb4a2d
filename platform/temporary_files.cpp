#include "platform/temporary_files.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>

#include "platform/host_path.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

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

namespace {

constexpr std::string_view Prefix = ".quorvant-";
constexpr std::string_view Suffix = ".tmp";
constexpr std::size_t RandomLetters = 8;

// A target's own name as a temporary name holds it: within the longest name a folder takes (255
// bytes), never cutting a letter in two.
std::string_view OwnPart(std::string_view own)
{
    if (own.size() <= 200)
        return own;
    std::size_t cut = 200;
    while (cut > 0 && (static_cast<unsigned char>(own[cut]) & 0xC0) == 0x80)
        --cut;
    return own.substr(0, cut);
}

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

std::string NewTemporaryName(const std::string& folder, const std::string& target)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
#ifdef _WIN32
    const long writer = long(_getpid());
#else
    const long writer = long(::getpid());
#endif
    std::string name = std::string(Prefix) + std::to_string(writer) + "-";
    for (std::size_t i = 0; i < RandomLetters; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    const std::string_view own = OwnPart(std::string_view(target).substr(FileNameStart(target)));
    return JoinHostPath(folder, name + "-" + std::string(own) + std::string(Suffix));
}

std::optional<long> TemporaryWriterOf(std::string_view name, std::string_view own)
{
    const std::string ending = "-" + std::string(OwnPart(own)) + std::string(Suffix);
    if (!name.starts_with(Prefix) || !name.ends_with(ending) ||
        name.size() < Prefix.size() + RandomLetters + ending.size())
        return std::nullopt;
    // Between them: the writer's number and a dash, or nothing (the earlier kind), then the
    // random letters.
    const std::string_view middle =
        name.substr(Prefix.size(), name.size() - Prefix.size() - ending.size());
    const std::string_view letters = middle.substr(middle.size() - RandomLetters);
    if (!std::all_of(letters.begin(), letters.end(), IsLetterOrDigit))
        return std::nullopt;
    if (middle.size() == RandomLetters)
        return 0;
    const std::string_view writer = middle.substr(0, middle.size() - RandomLetters);
    if (writer.size() < 2 || writer.size() > 11 || writer.back() != '-' ||
        !std::all_of(writer.begin(), writer.end() - 1, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stol(std::string(writer.substr(0, writer.size() - 1)));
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
