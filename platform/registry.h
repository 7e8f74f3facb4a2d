#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The system's registry, read only. Linux has none: NoRegistry finds no key.
class Registry
{
public:
    enum class Root { LocalMachine };
    // <windows.h> makes macros of these names; the type codes keep them all the same.
#pragma push_macro("REG_SZ")
#pragma push_macro("REG_DWORD")
#undef REG_SZ
#undef REG_DWORD
    static constexpr int REG_SZ = 1;
    static constexpr int REG_DWORD = 4;
#pragma pop_macro("REG_DWORD")
#pragma pop_macro("REG_SZ")

    struct Value
    {
        int Type = 0;
        std::vector<std::uint8_t> Data;
    };

    virtual ~Registry() = default;

    // Whether the key can be opened for reading.
    virtual bool OpenForReading(Root root, const std::string& key) = 0;
    // The value, when it exists and fits `bufferSize` bytes.
    virtual std::optional<Value> ReadValue(Root root, const std::string& key,
                                           const std::string& valueName,
                                           std::size_t bufferSize) = 0;
};

class NoRegistry : public Registry
{
public:
    bool OpenForReading(Root, const std::string&) override { return false; }
    std::optional<Value> ReadValue(Root, const std::string&, const std::string&,
                                   std::size_t) override
    {
        return std::nullopt;
    }
};

// Starts another program by its path, in a normal window; false when it could not be started.
class ProgramStarter
{
public:
    virtual ~ProgramStarter() = default;
    virtual bool Start(const std::string& path) = 0;
};

// Reads one registry value as text into `text`: a string as it stands (cut at its first zero
// byte), a double word as its number. The key is opened for reading only. Returns false, with
// `text` emptied, when the key or the value is missing or the value needs more than 1,024 bytes;
// a value of another type leaves `text` as it was.
bool GetKeyValue(Registry& registry, Registry::Root root, const std::string& key,
                 const std::string& valueName, std::string& text);

} // namespace Platform
