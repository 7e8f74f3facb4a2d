/*
 * Checks the platform layer against what Win32 calls and std::filesystem say about the same files,
 * drives, registry keys and programs. The FileLayer tests work in a temporary folder, dir, through
 * the shared object files, and turn a refusal into a number with FailureNumber. A write goes
 * through CreateReplacing, Write and Commit in that order, and several tests then look for
 * temporary files left behind. Tests that need rights, links or drives the machine may lack skip
 * themselves. State outside the test's folder, such as the working directory or a registry key, is
 * put back by the test that changes it.
 */
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "platform/drives.h"
#include "platform/host_path.h"
#include "platform/temporary_files.h"
#include "platform/windows/wide_text.h"
#include "tests/platform/file_layer_fixture.h"

// The Windows side of the platform: attributes, devices, drive letters, UTF-16 names, long paths,
// the registry and starting programs. Run under Wine by the test command.
namespace {

using FileLayer = TestSupport::FileLayer;
using Platform::FileError;
using namespace Platform::DiskError;

// Gives INVALID_FILE_ATTRIBUTES when the path cannot be read. That value has every bit set, so
// testing one bit of a missing file comes out true; callers also need some proof that the file is
// there.
DWORD Attributes(const std::string& path)
{
    return ::GetFileAttributesW(Platform::WideOf(path).c_str());
}

// A letter that is no drive here.
char MissingDriveLetter()
{
    // Bit 0 stands for A: and bit 25 for Z:, a set bit meaning that the letter is taken.
    const DWORD drives = ::GetLogicalDrives();
    // Searches from Z: downwards. With Z: taken and Y: free, bit 25 is set and bit 24 is clear, so
    // the result is 'Y'.
    for (int i = 25; i >= 0; --i)
        if (!(drives & (DWORD(1) << i)))
            return static_cast<char>('A' + i);
    // All 26 letters are taken; the caller has to check for this before it builds a path.
    return '\0';
}

TEST(FileErrorTable, MapsSystemErrorsOntoTheDiskErrorTable)
{
    // Pairs a system error with the number expected for it. Several system errors may share one
    // number, as the three that become DeviceIo do.
    const std::pair<DWORD, int> cases[] = {
        {ERROR_FILE_NOT_FOUND, FileNotFound},
        {ERROR_PATH_NOT_FOUND, PathNotFound},
        {ERROR_ACCESS_DENIED, AccessError},
        {ERROR_INVALID_DRIVE, DeviceUnavailable},
        {ERROR_NOT_READY, DiskNotReady},
        {ERROR_CRC, DeviceIo},
        {ERROR_READ_FAULT, DeviceIo},
        {ERROR_GEN_FAILURE, DeviceIo},
        {ERROR_SHARING_VIOLATION, PermissionDenied},
        {ERROR_LOCK_VIOLATION, PermissionDenied},
        {ERROR_HANDLE_DISK_FULL, DiskFull},
        {ERROR_DISK_FULL, DiskFull},
        {ERROR_FILE_EXISTS, FileExists},
        {ERROR_ALREADY_EXISTS, FileExists},
        {ERROR_INVALID_NAME, BadFileName},
        {ERROR_BAD_PATHNAME, BadFileName},
        {ERROR_FILENAME_EXCED_RANGE, BadFileName},
        {ERROR_NOT_ENOUGH_MEMORY, OutOfMemory},
        {ERROR_OUTOFMEMORY, OutOfMemory},
        {ERROR_CALL_NOT_IMPLEMENTED, InternalError},
    };
    // The system error is printed on failure, because the expected number alone would not tell
    // which row went wrong.
    for (auto [host, number] : cases)
        EXPECT_EQ(Platform::FileErrorFromHost(static_cast<int>(host), "x").Number(), number)
            << host;
    // A read-only medium is told in the same words as on Linux.
    EXPECT_EQ(Platform::FileErrorFromHost(ERROR_WRITE_PROTECT, "x").Description(),
              "The disk is read-only");
    // A number of no row keeps the system's own words.
    EXPECT_FALSE(
        Platform::FileErrorFromHost(ERROR_CALL_NOT_IMPLEMENTED, "x").Description().empty());
}

TEST_F(FileLayer, RefusesMissingDrivesBadNamesAndDevicesWithTheirNumbers)
{
    const char missing = MissingDriveLetter();
    // Stops here when no letter is free, since a path that begins with a zero character would not
    // test a missing drive.
    ASSERT_NE(missing, '\0');
    const std::string onMissingDrive = std::string(1, missing) + ":\\Maps\\a.bmp";
    // One expected number serves for both reading and writing. The device rows also vary the case
    // and put a space before the extension: "con.bmp" and "Aux .bmp" must be refused just as "CON"
    // is.
    const struct
    {
        std::string path;
        int failure;
    } reads[] = {
        {onMissingDrive, PathNotFound},
        {dir / "a<b.bmp", BadFileName},
        {dir / "what?.bmp", BadFileName},
        // The devices Windows finds in every folder, with or without an extension.
        {"NUL", AccessError},
        {"PRN", AccessError},
        {"LPT1", AccessError},
        {"CON", AccessError},
        {dir / "con.bmp", AccessError},
        {dir / "Aux .bmp", AccessError},
    };
    for (const auto& r : reads) {
        EXPECT_EQ(FailureNumber([&] { files.OpenForReading(r.path); }), r.failure) << r.path;
        // Creating and committing sit in one call, so the refusal may come from either step.
        EXPECT_EQ(FailureNumber([&] { files.CreateReplacing(r.path)->Commit(); }), r.failure)
            << r.path;
    }
    // The root of the missing drive is listed here, so the failure cannot be blamed on a missing
    // folder below it.
    EXPECT_EQ(FailureNumber([&] { files.ListFolder(std::string(1, missing) + ":\\"); }),
              PathNotFound);
    // A path ending in a backslash names no file. Commit is not called, so CreateReplacing itself
    // has to refuse it.
    EXPECT_EQ(FailureNumber([&] { files.CreateReplacing(dir / "a.bmp\\"); }), BadFileName);
    // A refused write must not leave its temporary file behind either.
    EXPECT_FALSE(AnyTemporaryFileIn(dir.Path()));
}

// Both files are written first and get their attributes afterwards. The read-only one is set back
// to normal at the end, because a plain delete of a read-only file fails on Windows.
TEST_F(FileLayer, AReadOnlyFileIsRefusedAndAHiddenOneStaysHidden)
{
    Write("locked.bmp", "old");
    Write("secret.bmp", "old");
    ASSERT_TRUE(::SetFileAttributesW(Platform::WideOf(dir / "locked.bmp").c_str(),
                                     FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(
        ::SetFileAttributesW(Platform::WideOf(dir / "secret.bmp").c_str(), FILE_ATTRIBUTE_HIDDEN));

    EXPECT_EQ(FailureNumber([&] { files.CreateReplacing(dir / "locked.bmp")->Commit(); }),
              AccessError);
    // The refusal must come before the old content is touched.
    EXPECT_EQ(Text("locked.bmp"), "old");

    // While it is written the new file is hidden; in place it has the old file's attributes.
    for (const char* name : {"secret.bmp", "new.bmp"}) {
        // The loop runs once over an existing hidden file and once for a name not yet there, so
        // both sources of the final attributes are covered.
        auto out = files.CreateReplacing(dir / name);
        out->Write("new", 3);
        // Starts as false, so the check below also fails when no temporary file is found at all.
        bool hiddenWhileWritten = false;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().filename().string().starts_with(".quorvant-"))
                hiddenWhileWritten =
                    Attributes(TestSupport::Utf8Of(entry.path())) & FILE_ATTRIBUTE_HIDDEN;
        EXPECT_TRUE(hiddenWhileWritten) << name;
        // Until this call the new content exists only under the temporary name that the loop above
        // looked for.
        out->Commit();
        EXPECT_EQ(Text(name), "new");
    }
    EXPECT_TRUE(Attributes(dir / "secret.bmp") & FILE_ATTRIBUTE_HIDDEN);
    // This file had no predecessor, so the hidden bit it carried while being written must be gone
    // once it is in place.
    EXPECT_FALSE(Attributes(dir / "new.bmp") & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(AnyTemporaryFileIn(dir.Path()));
    ::SetFileAttributesW(Platform::WideOf(dir / "locked.bmp").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Each file holds its own name as its content, so reading it back shows that the name led to the
// right file and not to another one.
TEST_F(FileLayer, NamesInEveryScriptAndEmojiReachTheDiskAsThemselves)
{
    // The emoji lies outside the 16-bit range and takes two UTF-16 units; the other names have
    // umlauts, Chinese and Cyrillic letters and spaces.
    const std::string names[] = {"grün 🙂.bmp", "草地.bmp", "Ärger Neu.bmp", "Пашня.bmp"};
    for (const std::string& name : names) {
        auto out = files.CreateReplacing(dir / name);
        out->Write(name.data(), name.size());
        out->Commit();
        auto in = files.OpenForReading(dir / name);
        std::string read(in->Size(), '\0');
        in->ReadExactly(0, read.data(), read.size());
        EXPECT_EQ(read, name);
        // Asks std::filesystem as well, since a name garbled the same way in writing and reading
        // would pass the check above.
        EXPECT_TRUE(std::filesystem::exists(TestSupport::PathOf(dir / name))) << name;
    }
    std::vector<std::string> listed;
    for (const auto& entry : files.ListFolder(dir.Path().string()))
        listed.push_back(entry.Name);
    // Both lists are sorted, so the test does not depend on the order in which the folder is
    // listed.
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

// Hidden and system files are still listed; they are only marked with IsHidden, and the caller
// decides whether to show them.
TEST_F(FileLayer, ListsFoldersAndHidesWhatWindowsHides)
{
    Write("Maps/a.bmp", "x");
    Write("Maps/hidden.bmp", "x");
    Write("Maps/system.bmp", "x");
    std::filesystem::create_directories(dir.Path() / "Maps" / "Sub");
    ::SetFileAttributesW(Platform::WideOf(dir / "Maps\\hidden.bmp").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesW(Platform::WideOf(dir / "Maps\\system.bmp").c_str(), FILE_ATTRIBUTE_SYSTEM);
    auto entries = files.ListFolder(dir / "Maps");
    // Sorts by bytes, so the capital S of "Sub" comes before the small letters: Sub, a.bmp,
    // hidden.bmp, system.bmp. The indices below rely on this order.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.Name < b.Name; });
    // Has to hold before the entries are indexed, and also shows that "." and ".." are not listed.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Name, "Sub");
    EXPECT_TRUE(entries[0].IsFolder && !entries[0].IsHidden);
    EXPECT_EQ(entries[1].Name, "a.bmp");
    EXPECT_FALSE(entries[1].IsFolder || entries[1].IsHidden);
    EXPECT_TRUE(entries[2].IsHidden);
    // This file has only the system attribute, which alone is enough to count as hidden.
    EXPECT_TRUE(entries[3].IsHidden);
}

TEST_F(FileLayer, PathsLongerThanTheClassicLimitWork)
{
    // The two names have 200 and 104 characters. Each is short enough for a single name, but
    // together with the separator they make 305 characters, past the 260 of MAX_PATH before the
    // temporary folder is even counted.
    const std::string folder = dir / std::string(200, 'f');
    std::filesystem::create_directory(TestSupport::PathOf(folder));
    const std::string path = Platform::JoinHostPath(folder, std::string(100, 'n') + ".bmp");
    // Guards the test itself: with a shorter path, everything below would pass without trying the
    // long form.
    ASSERT_GT(path.size(), std::size_t(MAX_PATH));
    auto out = files.CreateReplacing(path);
    out->Write("long", 4);
    out->Commit();
    EXPECT_EQ(files.OpenForReading(path)->Size(), 4u);
    EXPECT_TRUE(files.IdentityOf(path));
    ASSERT_EQ(files.ListFolder(folder).size(), 1u);
    files.Delete(path);
    EXPECT_FALSE(files.Exists(path));
}

TEST(SystemPaths, OnlyWholePathsTooLongForTheClassicLimitGoPastIt)
{
    using Platform::SystemPathOf;
    using Platform::WideOf;
    // Has 3 + 150 + 1 + 150 = 304 characters, again more than MAX_PATH.
    const std::string deep = "C:\\" + std::string(150, 'd') + "\\" + std::string(150, 'e');
    const struct
    {
        std::string given;
        std::wstring expected;
    } cases[] = {
        {"C:\\Maps\\a.bmp", L"C:\\Maps\\a.bmp"},
        {"C:/" + std::string(150, 'd') + "/" + std::string(150, 'e'), L"\\\\?\\" + WideOf(deep)},
        {"\\\\server\\share\\" + std::string(300, 'f'),
         L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'f')},
        {"\\\\.\\pipe\\" + std::string(300, 'p'), WideOf("\\\\.\\pipe\\" + std::string(300, 'p'))},
        {"\\\\?\\C:\\a.bmp", L"\\\\?\\C:\\a.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemPathOf(c.given), c.expected) << c.given;

    // A short name counts with the folder it is relative to.
    TestSupport::TempFolder dir;
    // Pads the folder to 231 characters: a temporary path of 50 gets a separator and 180 letters.
    // The 44-character name then makes 231 + 1 + 44 = 276, past the limit, though the name alone
    // is far below it. The temporary path must be shorter than 230, as the subtraction is
    // unsigned.
    const std::string folder = dir / std::string(230 - TestSupport::Utf8Of(dir.Path()).size(), 'g');
    ASSERT_TRUE(std::filesystem::create_directory(TestSupport::PathOf(folder)));
    // The working directory belongs to the whole process. It is put back before the result is
    // checked and before dir is cleaned up, because Windows does not remove a folder that is a
    // process's working directory.
    const auto working = std::filesystem::current_path();
    std::filesystem::current_path(TestSupport::PathOf(folder));
    const std::wstring relative = SystemPathOf(std::string(40, 'r') + ".bmp");
    std::filesystem::current_path(working);
    EXPECT_EQ(relative, L"\\\\?\\" + WideOf(folder + "\\" + std::string(40, 'r') + ".bmp"));
}

TEST_F(FileLayer, ReplacesALinksTargetAndRefusesALinkToNothing)
{
    Write("target.bmp", "old");
    // Makes the link and its target absolute paths in the test folder, and gives zero when the
    // system refuses to make the link.
    const auto link = [&](const std::string& name, const std::string& to) {
        return ::CreateSymbolicLinkW(Platform::WideOf(dir / name).c_str(),
                                     Platform::WideOf(dir / to).c_str(),
                                     0x2 /* SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE */);
    };
    // Nothing ever creates none.bmp, so the second link points nowhere.
    if (!link("link.bmp", "target.bmp") || !link("dangling.bmp", "none.bmp"))
        GTEST_SKIP() << "this system lets the test make no symbolic link";
    // Windows opens what a link names; Wine (8) opens the link itself.
    if (files.IdentityOf(dir / "link.bmp") != files.IdentityOf(dir / "target.bmp"))
        GTEST_SKIP() << "this system's calls do not follow symbolic links";
    // The write names the link, but the new content must land in target.bmp while the link stays a
    // link.
    auto out = files.CreateReplacing(dir / "link.bmp");
    out->Write("new", 3);
    out->Commit();
    EXPECT_EQ(Text("target.bmp"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(TestSupport::PathOf(dir / "link.bmp")));
    // Refused on creation, before there is anything to write or commit.
    EXPECT_EQ(FailureNumber([&] { files.CreateReplacing(dir / "dangling.bmp"); }), AccessError);
    EXPECT_FALSE(AnyTemporaryFileIn(dir.Path()));
}

// The test command makes these drives in Wine's prefix and says so; elsewhere there is nothing
// to check them against.
TEST(MachineDrives, EveryLetterWithItsKindAndLabel)
{
    if (!std::getenv("QUORVANT_TEST_DRIVES"))
        GTEST_SKIP() << "the test drives M:, N: and R: are made by the test command under Wine";
    const Platform::TableDrives drives = Platform::ThisMachinesDrives();
    const struct
    {
        char letter;
        Platform::DriveKind kind;
        // With nullptr the label is not checked, as for C: and N:; an empty string is compared, so
        // Q: must have no label.
        const char* label;
    } expected[] = {
        {'C', Platform::DriveKind::Fixed, nullptr},   {'M', Platform::DriveKind::Fixed, "Map Disk"},
        {'N', Platform::DriveKind::Remote, nullptr},  {'R', Platform::DriveKind::CdRom, "GAME CD"},
        {'Q', Platform::DriveKind::NoRootFolder, ""},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(drives.KindOf(e.letter), e.kind) << e.letter;
        if (e.label) {
            EXPECT_EQ(drives.LabelOf(e.letter), e.label) << e.letter;
        }
    }
    // The drive map is the identity.
    EXPECT_EQ(drives.RootOf('m'), "M:\\");
    // A letter without a drive has no root at all, rather than an empty one.
    EXPECT_EQ(drives.RootOf('Q'), std::nullopt);
}

// A key of our own under HKEY_LOCAL_MACHINE, removed afterwards; on a machine where the test may
// not write there, nothing is checked.
class MachineRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random number keeps two runs on one machine from sharing, and deleting, each other's
        // key.
        key_ = L"Software\\Quorvant test " + std::to_wstring(std::random_device{}());
        if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &handle_, nullptr) != ERROR_SUCCESS)
            GTEST_SKIP() << "no right to write under HKEY_LOCAL_MACHINE";
    }
    // GoogleTest runs this even after SetUp has skipped the test, so the handle may still be null.
    void TearDown() override
    {
        if (handle_) {
            ::RegCloseKey(handle_);
            ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_.c_str());
        }
    }
    // The size is in bytes and includes the closing zero: 1023 characters are stored as 1024 * 2 =
    // 2048 bytes.
    void SetText(const wchar_t* name, const std::wstring& text)
    {
        ::RegSetValueExW(handle_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    std::string Key() const { return Platform::Utf8Of(key_); }

    std::wstring key_;
    // Stays null unless the key was created, which tells TearDown whether there is something to
    // remove.
    HKEY handle_ = nullptr;
};

TEST_F(MachineRegistry, ReadsTextsInUtf8AndNumbersAndRefusesWhatIsTooBig)
{
    SetText(L"PATH", Platform::WideOf("C:\\Programme\\Zubehör\\msinfo32.exe"));
    // The longest text that can be read: 1023 characters and the closing zero make 1024. The next
    // value is one character longer and must be refused.
    SetText(L"Fits", std::wstring(1023, L'x'));
    SetText(L"TooLong", std::wstring(1024, L'x'));
    // Stored with the lowest byte first, as 05 01 00 00.
    const DWORD number = 0x0105;
    ::RegSetValueExW(handle_, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                     sizeof number);
    const auto registry = Platform::MachineRegistry();
    const auto root = Platform::Registry::Root::LocalMachine;
    // Starts with a text that no value holds, so a read that leaves it alone is noticed.
    std::string text = "before";
    EXPECT_TRUE(Platform::GetKeyValue(*registry, root, Key(), "PATH", text));
    EXPECT_EQ(text, "C:\\Programme\\Zubehör\\msinfo32.exe");
    EXPECT_TRUE(Platform::GetKeyValue(*registry, root, Key(), "Number", text));
    // The hex digits are joined without padding, 1 and 5 to 15, which is 21 in decimal, although
    // the stored number is 261.
    EXPECT_EQ(text, "21"); // the bytes 05 01 up to the first zero, last to first: &h15
    EXPECT_TRUE(Platform::GetKeyValue(*registry, root, Key(), "Fits", text));
    EXPECT_EQ(text, std::string(1023, 'x'));
    for (const char* name : {"TooLong", "Missing"}) {
        // Set again in each round, because a failed read must empty the text and not just leave it
        // as it was.
        text = "before";
        EXPECT_FALSE(Platform::GetKeyValue(*registry, root, Key(), name, text)) << name;
        EXPECT_EQ(text, "") << name;
    }
    // Here the key itself is missing, not just a value in it.
    EXPECT_FALSE(Platform::GetKeyValue(*registry, root, Key() + "\\none", "PATH", text));
}

TEST(ProgramStarter, SaysWhetherTheProgramStarted)
{
    wchar_t system[MAX_PATH];
    // A result of 0 means that the call failed and the buffer holds no path.
    ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
    const auto starter = Platform::MachineProgramStarter();
    EXPECT_TRUE(starter->Start(Platform::Utf8Of(system) + "\\rundll32.exe"));
    TestSupport::TempFolder dir;
    // A missing file, a folder and an empty path must each be reported as not started.
    for (const std::string& path : {dir / "none.exe", dir.Path().string(), std::string()})
        EXPECT_FALSE(starter->Start(path)) << path;
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram)
{
    const std::string folder = Platform::ProgramFolder();
    EXPECT_TRUE(Attributes(folder) & FILE_ATTRIBUTE_DIRECTORY) << folder;
    // Rests on the test program being named platform_tests.exe. It also settles the check above,
    // which a missing folder would pass, as its attributes have every bit set.
    EXPECT_NE(Attributes(folder + "\\platform_tests.exe"), INVALID_FILE_ATTRIBUTES) << folder;
}

// A write sweeps what killed writes of the same name left beside it, as on Linux: our temporary
// files whose writer is gone (or, of the earlier kind, a day old), never a running writer's, one
// of another name or another program's.
TEST_F(FileLayer, AWriteRemovesTheLeftoversOfKilledWritesOfItsName)
{
    const std::string gone = "999999996"; // a process number no process has
    // The test's own process plays the running writer, so its number is sure to be in use.
    const std::string running = std::to_string(::GetCurrentProcessId());
    const struct
    {
        std::string name;
        // Whether the file must be gone after one write of t.bmp. The process number decides for
        // the newer names, the age for those without one, and the name at the end must be t.bmp in
        // both.
        bool removed;
    } cases[] = {
        {".quorvant-" + gone + "-abcdefgh-t.bmp.tmp", true},
        {".quorvant-" + running + "-abcdefgh-t.bmp.tmp", false},
        {".quorvant-" + gone + "-abcdefgh-other.bmp.tmp", false},
        {".quorvant-abcdefgh-t.bmp.tmp", true},  // the earlier kind, two days old
        {".quorvant-abcdefgi-t.bmp.tmp", false}, // the earlier kind, fresh
        {"t.bmp.tmp", false},
    };
    // All leftovers are there before the write begins. They are fresh, so the first one can only
    // go because its process is gone, not because of its age.
    for (const auto& c : cases)
        Write(c.name, "left");
    // Moves one file 48 hours back, past the one-day limit; its neighbour abcdefgi keeps the
    // present time and must stay.
    std::filesystem::last_write_time(TestSupport::PathOf(dir / ".quorvant-abcdefgh-t.bmp.tmp"),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(48));
    auto out = files.CreateReplacing(dir / "t.bmp");
    out->Write("BM", 2);
    out->Commit();
    EXPECT_EQ(Text("t.bmp"), "BM");
    for (const auto& c : cases)
        EXPECT_EQ(!std::filesystem::exists(TestSupport::PathOf(dir / c.name)), c.removed) << c.name;
}

} // namespace
