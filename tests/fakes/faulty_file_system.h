#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace Fakes {

// Wraps a file system and makes chosen calls fail with chosen numbers of the disk-error table,
// counting each kind of call from 1 across all files; it logs every call it passes or fails.
class FaultyFileSystem : public Platform::FileSystem
{
public:
    enum class Call { Open, Read, Close, Create, Write, Commit, List, Place };

    explicit FaultyFileSystem(Platform::FileSystem& inner) : inner_(inner) {}

    // Calls number `first` to `first + times - 1` of kind `call` fail with `number`; a read that
    // fails `partWay` has placed the first half of what it was asked for before it fails.
    void Fail(Call call, int first, int number, int times = 1, bool partWay = false);

    // Whether the next call of kind `call` fails part-way.
    bool FailsPartWay(Call call) const;

    // "Open 1", "Read 2 failed 62", ... in the order the calls came.
    const std::vector<std::string>& Log() const { return log_; }

    // When set, every call is written here too, to check the order of steps across fakes.
    std::vector<std::string>* Journal = nullptr;

    // Throws the scripted failure when this call is one; logs it either way.
    void Pass(Call call);

    std::unique_ptr<Platform::InputFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<Platform::OutputFile>
    CreateReplacing(const std::string& path,
                    Platform::Durability durability = Platform::Durability::Synced) override;
    void PlaceTogether(const std::vector<Platform::OutputFile*>& held) override;
    std::optional<Platform::FileIdentity> IdentityOf(const std::string& path) override;
    bool Exists(const std::string& path) override { return inner_.Exists(path); }
    void Delete(const std::string& path) override { inner_.Delete(path); }
    std::vector<Platform::FolderEntry> ListFolder(const std::string& path) override
    {
        Pass(Call::List);
        return inner_.ListFolder(path);
    }

private:
    struct Rule
    {
        Call call;
        int first;
        int last;
        int number;
        bool partWay;
    };

    Platform::FileSystem& inner_;
    std::vector<Rule> rules_;
    int counts_[8] = {};
    std::vector<std::string> log_;
};

} // namespace Fakes
