/*
 * Checks the start-up rules: version texts, the splash picture picked by a drawn number, the
 * reading of registry values as text, and the launch of the system information program. The
 * registry is a table in memory, so each test first fills in the keys and values it needs and then
 * calls the code under test. The launch test combines that table with fakes for files, program
 * starts and message boxes, and judges the outcome by what these recorded.
 */
#include <gtest/gtest.h>
#include <map>

#include "app/commands/start_up.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/recording_starter.h"
#include "tests/fakes/scripted_user_interface.h"

namespace {

using Platform::Registry;

TEST(StartUpRules, VersionTextsAndThePictureThresholds)
{
    EXPECT_EQ(Commands::SplashVersionText(0, 2, 1), "Version: 0.2.1");
    EXPECT_EQ(Commands::AboutVersionText(0, 2, 1), "Version 0.2.1");
    EXPECT_EQ(Commands::SplashVersionText(1, 10, 3), "Version: 1.10.3");
    EXPECT_EQ(Commands::AboutVersionText(1, 10, 3), "Version 1.10.3");
    // The draws sit on both sides of each threshold: 0.1 already belongs to the second picture,
    // while 0.2 still does and only 0.2001 reaches the third.
    const std::pair<float, std::string> draws[] = {
        {0.0f, "\\zombie.gif"},   {0.0999f, "\\zombie.gif"}, {0.1f, "\\morvane2.jpg"},
        {0.2f, "\\morvane2.jpg"}, {0.2001f, "\\book.gif"},   {0.95f, "\\book.gif"}};
    for (const auto& [drawn, picture] : draws)
        EXPECT_EQ(Commands::SplashPictureName(drawn), picture) << drawn;
}

// A registry held in a table; it notes every key it is asked to open.
class TableRegistry : public Registry
{
public:
    // Maps key and value name to the value; a key exists here only through the values stored under
    // it.
    std::map<std::pair<std::string, std::string>, Value> Values;
    std::vector<std::string> Opened;

    bool OpenForReading(Root, const std::string& key) override
    {
        // Noted before the lookup, so a key that turns out to be missing is listed too.
        Opened.push_back(key);
        for (const auto& [where, value] : Values)
            if (where.first == key)
                return true;
        return false;
    }
    std::optional<Value> ReadValue(Root, const std::string& key, const std::string& name,
                                   std::size_t bufferSize) override
    {
        auto it = Values.find({key, name});
        // Data larger than the caller's buffer is refused whole, not cut short, and looks the same
        // to the caller as a missing value.
        if (it == Values.end() || it->second.Data.size() > bufferSize)
            return std::nullopt;
        return it->second;
    }
};

// The bytes of a string value with its closing zero, which counts towards the size: 1023
// characters take 1024 bytes.
std::vector<std::uint8_t> Text(const std::string& text)
{
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

TEST(GetKeyValue, ReadsStringsAndDoubleWordsWithinTheBuffer)
{
    TableRegistry registry;
    // The zero in the middle ends the text, so the 'c' after it must not show up in the result.
    registry.Values[{"K", "S"}] = {Registry::REG_SZ, {'a', 'b', 0, 'c', 0}};
    registry.Values[{"K", "D"}] = {Registry::REG_DWORD, {0x05, 0x01, 0, 0}};
    registry.Values[{"K", "Full"}] = {Registry::REG_SZ, Text(std::string(1023, 'x'))};
    // One character more than "Full" makes 1025 bytes, one past the 1024 that still fit.
    registry.Values[{"K", "TooLong"}] = {Registry::REG_SZ, Text(std::string(1024, 'x'))};
    registry.Values[{"K", "Binary"}] = {3, {1, 2, 3}};
    const auto root = Registry::Root::LocalMachine;
    std::string text = "before";
    EXPECT_TRUE(Platform::GetKeyValue(registry, root, "K", "S", text));
    EXPECT_EQ(text, "ab");
    EXPECT_TRUE(Platform::GetKeyValue(registry, root, "K", "D", text));
    EXPECT_EQ(text, "21"); // &h and 1, 5: each byte without a leading zero
    EXPECT_TRUE(Platform::GetKeyValue(registry, root, "K", "Full", text));
    EXPECT_EQ(text.size(), 1023u);
    // A fresh marker shows that a value of another type reports success yet leaves the text alone,
    // whereas the failures below empty it.
    text = "kept";
    EXPECT_TRUE(Platform::GetKeyValue(registry, root, "K", "Binary", text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(Platform::GetKeyValue(registry, root, "K", "TooLong", text));
    EXPECT_EQ(text, "");
    text = "x";
    EXPECT_FALSE(Platform::GetKeyValue(registry, root, "Missing", "S", text));
    EXPECT_EQ(text, "");
}

using Starter = Fakes::RecordingStarter;

const std::string kFirstKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kSecondKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const std::string kUnavailable = "System Information Is Unavailable At This Time";

TEST(StartSysInfo, StartsWhatTheRegistryNamesOrSaysItIsUnavailable)
{
    struct Case
    {
        const char* name;
        // The first two say which registry values exist, the third whether the program file is at
        // the second location, the last whether a start succeeds.
        bool first, second, fileThere, startWorks;
        // Paths expected to be tried; a start that fails is listed as well.
        std::vector<std::string> started;
        bool unavailable;
    };
    // The first row has no file in place and still expects a start: only the path built from the
    // second value depends on the file being there.
    const Case cases[] = {
        {"first value", true, false, false, true, {"C:\\info.exe"}, false},
        {"first value, start fails", true, true, true, false, {"C:\\info.exe"}, true},
        {"second value with the program",
         false,
         true,
         true,
         true,
         {"C:\\MSI\\MSINFO32.EXE"},
         false},
        {"second value without it", false, true, false, true, {}, true},
        {"no registry values", false, false, false, true, {}, true},
    };
    for (const Case& c : cases) {
        // Registry, files, starter and messages are made anew for each case, so no record carries
        // over into the next.
        TableRegistry registry;
        if (c.first)
            registry.Values[{kFirstKey, "PATH"}] = {Registry::REG_SZ, Text("C:\\info.exe")};
        if (c.second)
            registry.Values[{kSecondKey, "MSINFO"}] = {Registry::REG_SZ, Text("C:\\MSI")};
        Fakes::MemoryFileSystem files;
        if (c.fileThere)
            files.Put("C:\\MSI\\MSINFO32.EXE", {1});
        Starter starter;
        starter.Works = c.startWorks;
        Fakes::ScriptedUserInterface ui;
        Commands::StartSysInfo(registry, starter, files, ui);
        EXPECT_EQ(starter.Started, c.started) << c.name;
        EXPECT_EQ(ui.Shown.size(), c.unavailable ? 1u : 0u) << c.name;
        if (c.unavailable) {
            EXPECT_EQ(ui.Shown[0],
                      (Fakes::ShownMessage{kUnavailable, "Quorvant", Platform::Buttons::Ok,
                                           Platform::Icon::None}));
        }
        if (c.first) { // a first value that fails is not followed by the second location
            EXPECT_EQ(registry.Opened, std::vector<std::string>{kFirstKey}) << c.name;
        }
    }
}

} // namespace
