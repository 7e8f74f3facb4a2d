#include "platform/temporary_files.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "platform/host_path.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace Platform {

namespace {

// A saved file needs one entry at a time, a rip one per tile until its tiles take their names:
// chunks are added as they are needed, never moved, so a handler can walk them at any moment.
constexpr std::size_t ChunkSize = 1024;
constexpr std::size_t Chunks = 64; // room for the largest rip and a few files beside it

struct Chunk
{
    std::atomic<char*> Paths[ChunkSize] = {};
};

std::atomic<Chunk*> chunks[Chunks];
std::mutex noting;         // between the threads that note; a handler never takes it
std::size_t nextEntry = 0; // entries below it may be in use
std::size_t liveEntries = 0;
std::atomic<int> handlersRunning{0};
std::atomic<int> placing{0};

std::atomic<char*>& EntryAt(std::size_t entry)
{
    return chunks[entry / ChunkSize].load()->Paths[entry % ChunkSize];
}

} // namespace

int NoteTemporaryFile(const std::string& path)
{
    const std::lock_guard lock(noting);
    if (liveEntries == 0)
        nextEntry = 0;
    std::size_t entry = nextEntry;
    // Once the end is reached, the first free entry is taken.
    if (entry == Chunks * ChunkSize) {
        entry = 0;
        while (entry < Chunks * ChunkSize && EntryAt(entry).load() != nullptr)
            ++entry;
        if (entry == Chunks * ChunkSize)
            return -1;
    } else {
        ++nextEntry;
    }
    auto* copy = static_cast<char*>(std::malloc(path.size() + 1));
    if (!copy)
        return -1;
    std::memcpy(copy, path.c_str(), path.size() + 1);
    if (!chunks[entry / ChunkSize].load())
        chunks[entry / ChunkSize].store(new Chunk);
    EntryAt(entry).store(copy);
    ++liveEntries;
    return static_cast<int>(entry);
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
    if (slot < 0 || std::size_t(slot) >= Chunks * ChunkSize)
        return;
    const std::lock_guard lock(noting);
    char* path = EntryAt(std::size_t(slot)).exchange(nullptr);
    if (!path)
        return;
    --liveEntries;
    // A handler that may be reading the path keeps it: the program is ending anyway.
    if (handlersRunning.load() == 0)
        std::free(path);
}

void RemoveNotedTemporaryFiles(void (*remove)(const char* path), bool waitForPlacing)
{
    // Atomic loads, a wait and the caller's removal only: this runs in a signal handler.
    handlersRunning.fetch_add(1);
    while (waitForPlacing && placing.load() > 0)
        std::this_thread::yield();
    for (std::atomic<Chunk*>& chunk : chunks)
        if (Chunk* held = chunk.load())
            for (std::atomic<char*>& entry : held->Paths)
                if (const char* path = entry.load())
                    remove(path);
}

void NotePlacing(bool started)
{
    placing.fetch_add(started ? 1 : -1);
}

} // namespace Platform
