/*
 * Turns drives, node paths and folder listings into the keys, texts and sorted name lists a tree
 * and a file list show. Shown text is cased one UTF-8 character at a time: decoded, changed, and
 * encoded again. The two listing functions read a folder through the file system they are given,
 * hand a failed read back through TRY, drop hidden entries, and sort with one shared order.
 * Nothing is kept between calls, so they may be made in any order.
 */
#include "browser/rules/tree_rules.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cwchar>
#include <stdexcept>

#include "platform/host_path.h"
#include "platform/letter_case.h"
#include "platform/step_runner.h"

namespace Browser {

namespace {

// Folds A to Z only. The bytes of a multi-byte UTF-8 character pass through unchanged, so ByName
// compares those by byte value.
char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Alphabetical without regard to case, with a run of digits compared by its value, so that r2
// comes before r10; names equal in that order fall back to byte order.
bool ByName(const std::string& a, const std::string& b)
{
    // Each name has its own index, because skipped zeros and runs of digits may differ in length
    // between the two.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            // Leading zeros aside, the longer run is the larger number; runs as long compare
            // digit by digit.
            while (i < a.size() && a[i] == '0')
                ++i;
            while (j < b.size() && b[j] == '0')
                ++j;
            const std::size_t startA = i, startB = j;
            while (i < a.size() && IsDigit(a[i]))
                ++i;
            while (j < b.size() && IsDigit(b[j]))
                ++j;
            // For r2 and r10 the runs are 1 and 2 digits long, so r2 goes first without either
            // number being computed; a run of any length therefore cannot overflow.
            if (i - startA != j - startB)
                return i - startA < j - startB;
            const int digits = a.compare(startA, i - startA, b, startB, j - startB);
            if (digits != 0)
                return digits < 0;
            // Equal values: both indices already stand past their runs. Thus r02 and r2 stay level
            // here and are parted by the byte order at the end.
            continue;
        }
        // Unsigned, so that bytes from 0x80 up sort after ASCII even where char is signed.
        const auto x = static_cast<unsigned char>(Fold(a[i]));
        const auto y = static_cast<unsigned char>(Fold(b[j]));
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    if ((i < a.size()) != (j < b.size()))
        return j < b.size(); // the one that ended first
    // Without this last step, names differing only in case or leading zeros would count as equal,
    // and std::sort promises no order among equals.
    return a < b;
}

} // namespace

namespace {

// The code point of the UTF-8 sequence at text[at], and its length; a byte that starts no whole
// sequence stands for itself with length 1 and code point -1.
std::pair<char32_t, std::size_t> Decode(const std::string& text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // The high bits of the lead byte give the length: 110 for two bytes, 1110 for three, 11110 for
    // four. A continuation byte met here gives 0.
    const std::size_t length = lead < 0x80         ? 1
                               : (lead >> 5) == 6  ? 2
                               : (lead >> 4) == 14 ? 3
                               : (lead >> 3) == 30 ? 4
                                                   : 0;
    // Also catches a sequence cut off by the end of the text, before the loop below could read
    // past it.
    if (length == 0 || at + length > text.size())
        return {char32_t(-1), 1};
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3 A9
    // that leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {char32_t(-1), 1};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length};
}

// The reverse of Decode: 0xE9 is appended as C3 A9. The marker for an undecodable byte must not
// come here, so ProperCase copies such bytes itself.
void Encode(char32_t code, std::string& out)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string ProperCase(const std::string& text)
{
    // Built afresh rather than changed in place, since a character's other case may take a
    // different number of bytes.
    std::string result;
    result.reserve(text.size());
    bool wordStart = true;
    for (std::size_t at = 0; at < text.size();) {
        const auto [code, length] = Decode(text, at);
        // A byte of no character stays as it is.
        const bool letter = code != char32_t(-1);
        if (letter && Platform::IsSpaceCharacter(code)) {
            wordStart = true;
            Encode(code, result);
        } else if (letter) {
            // Whatever is not a space uses up the word start, so a hyphen or digit does not begin
            // a new word: "foo-BAR" becomes "Foo-bar".
            Encode(wordStart ? Platform::UpperCaseOf(code) : Platform::LowerCaseOf(code), result);
            wordStart = false;
        } else {
            result.append(text, at, length);
            wordStart = false;
        }
        at += length;
    }
    return result;
}

std::string DriveNodeKey(char letter)
{
    // The inner cast keeps a negative char away from std::toupper, where it would be undefined.
    // Both c and C give root67.
    return "root" + std::to_string(static_cast<int>(static_cast<unsigned char>(
                        std::toupper(static_cast<unsigned char>(letter)))));
}

bool ShowsDrive(Platform::DriveKind kind)
{
    const int code = static_cast<int>(kind);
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
    if (colon == std::string::npos || colon == 0)
        return fullPath;
    // Skips the colon and the ")" after it. In "(A:)\Maps" the colon is at 2, so the rest starts
    // at 4 and the result is "A:\Maps". The size test keeps substr from throwing when the text
    // ends at the colon.
    const std::string rest = colon + 2 < fullPath.size() ? fullPath.substr(colon + 2) : "";
    return fullPath.substr(colon - 1, 2) + rest;
}

bool ListsNoFolders(const std::string& folder)
{
    // Matches the bare drive form that FolderPathOfNode gives for a drive's own node; a path below
    // it, such as E:\Maps, does not match.
    return Platform::SameNameIgnoringCase(folder, "E:");
}

Platform::Result<std::vector<std::pair<std::string, std::string>>>
SubFolders(const std::string& folder, Platform::FileSystem& files)
{
    std::vector<std::pair<std::string, std::string>> folders;
    for (const Platform::FolderEntry& entry :
         TRY(Platform::Attempt([&] { return files.ListFolder(folder); }))) {
        if (entry.IsFolder && !entry.IsHidden)
            folders.push_back({ProperCase(entry.Name), entry.Name});
    }
    // Sorted by the text the user sees; the name on disk travels along in the pair, since its case
    // may differ.
    std::sort(folders.begin(), folders.end(),
              [](const auto& a, const auto& b) { return ByName(a.first, b.first); });
    return folders;
}

Platform::Result<std::vector<std::string>> BitmapNames(const std::string& folder,
                                                       Platform::FileSystem& files)
{
    std::vector<std::string> names;
    for (Platform::FolderEntry& entry :
         TRY(Platform::Attempt([&] { return files.ListFolder(folder); }))) {
        std::string& name = entry.Name;
        // A name of four characters or fewer gets an empty extension, so a file called just ".bmp"
        // is left out. The view points into the name and must be used before the name is moved.
        const std::string_view extension =
            name.size() > 4 ? std::string_view(name).substr(name.size() - 4) : std::string_view();
        if (!entry.IsFolder && !entry.IsHidden &&
            (Platform::SameNameIgnoringCase(extension, ".bmp") ||
             Platform::SameNameIgnoringCase(extension, ".png")))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), ByName);
    return names;
}

} // namespace Browser
