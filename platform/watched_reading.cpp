/*
 * Wraps each file opened for reading so that its reads report their position and stop, by a thrown
 * FileError, once the cancel flag is set. The flag is checked on opening and before each request
 * to the wrapped file; progress is told after it. Progress and flag are held by reference, shared
 * by the files opened here, and must outlive them.
 */
#include "platform/watched_reading.h"

#include <algorithm>

#include "platform/file_error.h"

namespace Platform {

namespace {

FileError Cancelled()
{
    return FileError(Failure{Failure::Kind::Cancelled, "the read was stopped"});
}

// The most one read call takes at a time: a few milliseconds of a disk's time.
constexpr std::size_t PieceBytes = std::size_t{4} << 20;

class WatchedFile : public InputFile
{
public:
    WatchedFile(std::unique_ptr<InputFile> inner, Progress& progress,
                const std::atomic<bool>& cancel)
        : inner_(std::move(inner)), progress_(progress), cancel_(cancel)
    {
        progress_.SetMaximum(double(inner_->Size()));
        progress_.SetValue(0);
    }

    const std::string& Name() const override { return inner_->Name(); }
    std::uint64_t Size() const override { return inner_->Size(); }
    void Close() override { inner_->Close(); }

    std::size_t ReadUpTo(std::uint64_t offset, void* into, std::size_t count) override
    {
        auto* at = static_cast<std::uint8_t*>(into);
        std::size_t got = 0;
        while (got < count) {
            // A 10 MiB request goes as 4, 4 and 2 MiB, so cancel is looked at three times.
            const std::size_t piece = std::min(PieceBytes, count - got);
            CheckCancel();
            const std::size_t read = inner_->ReadUpTo(offset + got, at + got, piece);
            got += read;
            // This is a position in the file, not a sum: reading an earlier offset again moves
            // progress back.
            Tell(offset + got);
            if (read < piece)
                break;
        }
        return got;
    }

    std::size_t ReadBlocksUpTo(std::uint64_t offset, const std::vector<Block>& blocks) override
    {
        // The blocks go down in one call, so a cancel during it takes effect only at the next
        // read.
        CheckCancel();
        const std::size_t got = inner_->ReadBlocksUpTo(offset, blocks);
        Tell(offset + got);
        return got;
    }

private:
    void CheckCancel() const
    {
        if (cancel_.load())
            throw Cancelled();
    }
    void Tell(std::uint64_t reached) { progress_.SetValue(double(reached)); }

    std::unique_ptr<InputFile> inner_;
    Progress& progress_;
    const std::atomic<bool>& cancel_;
};

} // namespace

std::unique_ptr<InputFile> WatchedReading::OpenForReading(const std::string& path)
{
    if (cancel_.load())
        throw Cancelled();
    return std::make_unique<WatchedFile>(inner_.OpenForReading(path), progress_, cancel_);
}

} // namespace Platform
