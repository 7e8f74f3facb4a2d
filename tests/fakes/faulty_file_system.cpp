/*
 * Wraps another file system and the files it opens, so that a scripted call throws a FileError
 * instead of being forwarded, apart from the first half of a part-way read. Fail stores rules;
 * Pass counts a call, logs it and throws if a rule covers it. The file wrappers hold a reference
 * to the FaultyFileSystem that made them and call its Pass before they forward, so counts, rules
 * and log are shared by all its files, and it must outlive them.
 */
#include "tests/fakes/faulty_file_system.h"

#include <algorithm>

#include "platform/file_error.h"

namespace Fakes {

namespace {

// Indexed by the numeric value of Call, so the order must match the enum; a new kind needs a name
// here and room in counts_.
const char* const kCallNames[] = {"Open",  "Read",   "Close", "Create",
                                  "Write", "Commit", "List",  "Place"};

class FaultyInputFile : public Platform::InputFile
{
public:
    FaultyInputFile(FaultyFileSystem& owner, std::unique_ptr<Platform::InputFile> inner)
        : owner_(owner), inner_(std::move(inner))
    {}
    const std::string& Name() const override { return inner_->Name(); }
    std::uint64_t Size() const override { return inner_->Size(); }
    std::size_t ReadUpTo(std::uint64_t offset, void* into, std::size_t count) override
    {
        // A read that fails part-way has placed its first half before the failure.
        if (owner_.FailsPartWay(FaultyFileSystem::Call::Read))
            inner_->ReadUpTo(offset, into, count / 2);
        // FailsPartWay looks one call ahead without counting, so it has to be asked before Pass
        // raises the count.
        owner_.Pass(FaultyFileSystem::Call::Read);
        return inner_->ReadUpTo(offset, into, count);
    }
    std::size_t ReadBlocksUpTo(std::uint64_t offset, const std::vector<Block>& blocks) override
    {
        // Half is counted in blocks and rounded down: of 5 blocks the first 2 are passed on, of a
        // single block none.
        if (owner_.FailsPartWay(FaultyFileSystem::Call::Read))
            inner_->ReadBlocksUpTo(
                offset, std::vector<Block>(blocks.begin(), blocks.begin() + blocks.size() / 2));
        owner_.Pass(FaultyFileSystem::Call::Read);
        return inner_->ReadBlocksUpTo(offset, blocks);
    }
    void Close() override
    {
        owner_.Pass(FaultyFileSystem::Call::Close);
        inner_->Close();
    }

private:
    FaultyFileSystem& owner_;
    std::unique_ptr<Platform::InputFile> inner_;
};

class FaultyOutputFile : public Platform::OutputFile
{
public:
    FaultyOutputFile(FaultyFileSystem& owner, std::unique_ptr<Platform::OutputFile> inner)
        : owner_(owner), inner_(std::move(inner))
    {}
    void Write(const void* from, std::size_t count) override
    {
        // Throws before anything is forwarded, so a failed write adds nothing to the inner file. A
        // partWay rule acts here like a plain one, since only the reads ask FailsPartWay.
        owner_.Pass(FaultyFileSystem::Call::Write);
        inner_->Write(from, count);
    }
    void WritePieces(const std::vector<Piece>& pieces) override
    {
        owner_.Pass(FaultyFileSystem::Call::Write);
        inner_->WritePieces(pieces);
    }
    void Commit() override
    {
        owner_.Pass(FaultyFileSystem::Call::Commit);
        inner_->Commit();
    }
    void TakeName() override
    {
        // Shares the Place count with PlaceTogether, so a rule's numbers run across both.
        owner_.Pass(FaultyFileSystem::Call::Place);
        inner_->TakeName();
    }
    Platform::OutputFile* Inner() const { return inner_.get(); }

private:
    FaultyFileSystem& owner_;
    std::unique_ptr<Platform::OutputFile> inner_;
};

} // namespace

void FaultyFileSystem::Fail(Call call, int first, int number, int times, bool partWay)
{
    // The stored range is inclusive: first 3 with times 2 covers calls 3 and 4.
    rules_.push_back({call, first, first + times - 1, number, partWay});
}

bool FaultyFileSystem::FailsPartWay(Call call) const
{
    const int next = counts_[static_cast<int>(call)] + 1;
    return std::any_of(rules_.begin(), rules_.end(), [&](const Rule& rule) {
        return rule.call == call && rule.partWay && next >= rule.first && next <= rule.last;
    });
}

void FaultyFileSystem::Pass(Call call)
{
    const int index = static_cast<int>(call);
    // Failed calls count too, so a retry gets a new number: when only read 2 is scripted to fail,
    // the retry is read 3 and goes through.
    const int count = ++counts_[index];
    std::string entry = std::string(kCallNames[index]) + " " + std::to_string(count);
    for (const Rule& rule : rules_) {
        if (rule.call == call && count >= rule.first && count <= rule.last) {
            log_.push_back(entry + " failed " + std::to_string(rule.number));
            if (Journal)
                Journal->push_back(log_.back());
            throw Platform::FileError(rule.number,
                                      "Scripted failure " + std::to_string(rule.number));
        }
    }
    log_.push_back(entry);
    if (Journal)
        Journal->push_back(entry);
}

std::unique_ptr<Platform::InputFile> FaultyFileSystem::OpenForReading(const std::string& path)
{
    Pass(Call::Open);
    return std::make_unique<FaultyInputFile>(*this, inner_.OpenForReading(path));
}

std::unique_ptr<Platform::OutputFile>
FaultyFileSystem::CreateReplacing(const std::string& path, Platform::Durability durability)
{
    Pass(Call::Create);
    return std::make_unique<FaultyOutputFile>(*this, inner_.CreateReplacing(path, durability));
}

void FaultyFileSystem::PlaceTogether(const std::vector<Platform::OutputFile*>& held)
{
    // The inner file system places its own files; each name taken passes here first.
    std::vector<Platform::OutputFile*> inner;
    // All names are passed before the inner file system sees the list, so a failure at the second
    // of three files leaves none of them placed. The cast throws std::bad_cast for a file that is
    // not one of these wrappers.
    for (Platform::OutputFile* file : held) {
        Pass(Call::Place);
        inner.push_back(dynamic_cast<FaultyOutputFile&>(*file).Inner());
    }
    inner_.PlaceTogether(inner);
}

std::optional<Platform::FileIdentity> FaultyFileSystem::IdentityOf(const std::string& path)
{
    // Neither counted nor logged, so no rule can make it fail.
    return inner_.IdentityOf(path);
}

} // namespace Fakes
