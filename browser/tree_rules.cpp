/*
 * Works out what a drive and folder tree shows, which .bmp files a folder offers, and where a
 * viewer places a picture in its frame. Text is cased byte by byte with the C library, and both
 * listings are filtered, then sorted by one order that ignores ASCII case. No function here
 * catches anything, so an exception from listing a folder reaches the caller. No state is kept
 * between calls.
 */
#include "browser/tree_rules.h"

#include <algorithm>
#include <cctype>

#include "platform/host_path.h"

namespace Browser {

namespace {

// ASCII only and free of the C locale, unlike the casing in ProperCase, so the sort order does not
// shift with locale settings.
char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Alphabetical without regard to case; names equal but for case in byte order.
bool ByName(const std::string& a, const std::string& b)
{
    // Given both ends, std::mismatch stops at the shorter name. Digits are compared as plain
    // characters, so r10 comes before r2.
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Fold(x) == Fold(y); });
    if (ia == a.end() || ib == b.end()) {
        // One name begins with the other, case aside: the shorter goes first. At equal length only
        // case differs, and byte order puts "A" before "a".
        if (a.size() != b.size())
            return a.size() < b.size();
        return a < b;
    }
    return static_cast<unsigned char>(Fold(*ia)) < static_cast<unsigned char>(Fold(*ib));
}

} // namespace

std::string ProperCase(const std::string& text)
{
    std::string result = text;
    bool wordStart = true;
    for (char& c : result) {
        // The C character functions are undefined for negative values, which a plain char may
        // hold.
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u)) {
            wordStart = true;
            continue;
        }
        c = static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
        wordStart = false;
    }
    return result;
}

std::string DriveNodeKey(char letter)
{
    // The number is the upper-case letter's code, so d and D share the key root68.
    return "root" + std::to_string(static_cast<int>(static_cast<unsigned char>(
                        std::toupper(static_cast<unsigned char>(letter)))));
}

bool ShowsDrive(Platform::DriveKind kind)
{
    const int code = static_cast<int>(kind);
    // Codes outside 0 to 6 are refused too, so an unexpected value gets no node.
    return code >= 0 && code <= 6 && kind != Platform::DriveKind::NoRootFolder;
}

std::string DriveNodeText(char letter, Platform::DriveKind kind, const std::string& label)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (kind == Platform::DriveKind::Removable)
        return std::string("(") + upper + ":)";
    return ProperCase(label) + " (" + upper + ":)";
}

std::string DrivePictureKey(Platform::DriveKind kind)
{
    switch (kind) {
    case Platform::DriveKind::Removable:
        return "remove";
    case Platform::DriveKind::Fixed:
        return "fixed";
    case Platform::DriveKind::Remote:
        return "remote";
    case Platform::DriveKind::CdRom:
        return "cd";
    case Platform::DriveKind::RamDisk:
        return "ram";
    default:
        return "unknown";
    }
}

std::string FolderPathOfNode(const std::string& fullPath)
{
    const std::size_t colon = fullPath.find(':');
    // With no colon, or no letter before it, there is no drive to extract and the text comes back
    // unchanged.
    if (colon == std::string::npos || colon == 0)
        return fullPath;
    // For "Work Disk (C:)\Maps" the colon is at 12, so the rest starts at 14, past the ")".
    const std::string rest = colon + 2 < fullPath.size() ? fullPath.substr(colon + 2) : "";
    return fullPath.substr(colon - 1, 2) + rest;
}

bool ListsNoFolders(const std::string& folder)
{
    return Platform::SameNameIgnoringCase(folder, "E:");
}

std::vector<std::pair<std::string, std::string>> SubFolders(const std::string& folder,
                                                            Platform::FileSystem& files)
{
    std::vector<std::pair<std::string, std::string>> folders;
    for (const Platform::FolderEntry& entry : files.ListFolder(folder)) {
        if (entry.IsFolder && !entry.IsHidden)
            folders.push_back({ProperCase(entry.Name), entry.Name});
    }
    std::sort(folders.begin(), folders.end(),
              [](const auto& a, const auto& b) { return ByName(a.first, b.first); });
    return folders;
}

std::vector<std::string> BitmapNames(const std::string& folder, Platform::FileSystem& files)
{
    std::vector<std::string> names;
    for (Platform::FolderEntry& entry : files.ListFolder(folder)) {
        std::string& name = entry.Name;
        // The length is tested before substr, as the unsigned subtraction would wrap for a shorter
        // name.
        if (!entry.IsFolder && !entry.IsHidden && name.size() > 4 &&
            Platform::SameNameIgnoringCase(std::string_view(name).substr(name.size() - 4), ".bmp"))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), ByName);
    return names;
}

ViewerPlace FitViewerImage(int width, int height, double twipsX, double twipsY, double frameWidth,
                           double frameHeight)
{
    ViewerPlace place;
    // The natural-size test is made in single precision, as it always has been.
    if (float(height) * float(twipsY) <= float(frameHeight) - 100.0f) {
        place.Width = width * twipsX;
        place.Height = height * twipsY;
    } else {
        // Tries 90, 80 and so on until both sides fit with 100 to spare. For 400 by 300 at 15
        // twips in a frame of 5000 by 4000, 90 is too wide at 5400, while 80 gives 4800 by 3600.
        // If not even 10 fits, the scale ends at 0 and so does the size.
        int scale = 100;
        do {
            scale -= 10;
        } while (scale > 0 && !(scale / 100.0 * width * twipsX < frameWidth - 100 &&
                                scale / 100.0 * height * twipsY < frameHeight - 100));
        place.Width = scale / 100.0 * width * twipsX;
        place.Height = scale / 100.0 * height * twipsY;
    }
    // Centres the picture in the frame less 25 each way; the example above gets left 87.5 and top
    // 187.5.
    place.Left = (frameWidth - 25 - place.Width) / 2;
    place.Top = (frameHeight - 25 - place.Height) / 2;
    return place;
}

} // namespace Browser
