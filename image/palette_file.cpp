/*
 * Turns the bytes of three palette file formats into colours and colours into those bytes, and
 * also takes the palette of an 8-bit picture. Reading goes from ReadPaletteOrPicture, which
 * decides by the file name's extension, through ReadPalette to ColoursOf, which picks one parser
 * from the name and the bytes; the text formats are first cut up by LinesOf, and TripleOf reads
 * each colour. A parser refuses with a reason alone, and the function that knows the file name
 * adds the path. Writing goes from WritePalette to PaletteBytes, which builds the whole file in
 * memory before anything is created on disk. The functions share no state.
 */
#include "image/palette_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "image/bmp_file.h"
#include "platform/host_path.h"

namespace Image {

namespace {

bool EndsWith(std::string_view name, std::string_view extension)
{
    // The name must be longer than the extension, so a file called just ".gpl" has no format; the
    // test also keeps the subtraction from wrapping below zero.
    return name.size() > extension.size() &&
           Platform::SameNameIgnoringCase(name.substr(name.size() - extension.size()), extension);
}

void Append(std::vector<std::uint8_t>& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

std::string Triple(const PaletteEntry& entry)
{
    char line[16];
    // Each number is right-aligned in three columns: 7, 128, 255 gives "  7 128 255". That is at
    // most 11 characters and the final zero, well within the 16.
    std::snprintf(line, sizeof line, "%3u %3u %3u", unsigned(entry.rgbRed),
                  unsigned(entry.rgbGreen), unsigned(entry.rgbBlue));
    return line;
}

// A title on one line, as the header's Name line must be: a file name may hold line breaks and
// other control characters, which become spaces.
std::string OneLine(std::string title)
{
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
    // negative there and turn into spaces.
    for (char& c : title)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return title;
}

// The lines of a text palette, without their line ends: CR, LF and CR LF each end a line, as
// the programs that write palettes use all three.
std::vector<std::string> LinesOf(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte == '\n' || byte == '\r') {
            // Takes the LF of a CR LF along with its CR. Left alone, it would add an empty line
            // after every line and shift the fixed line positions JascColours relies on.
            if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines.push_back(std::move(line));
            // A moved-from string holds an unspecified value, so it is emptied before the next
            // line gathers in it.
            line.clear();
        } else {
            line.push_back(char(byte));
        }
    }
    // A last line without a line end still counts, while a line end at the very end of the file
    // adds no empty line.
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

// Three numbers of 0 to 255 at the start of `line`, after any spaces and tabs; the rest of the
// line (a GIMP colour's name) may follow. Nothing when they are not there.
std::optional<PaletteEntry> TripleOf(const std::string& line, bool restAllowed)
{
    int values[3];
    const char* at = line.data();
    const char* end = line.data() + line.size();
    for (int& value : values) {
        while (at != end && (*at == ' ' || *at == '\t'))
            ++at;
        // from_chars skips no blanks itself, hence the loop before it. It does accept a minus
        // sign, so negative numbers are parsed here and refused by the range test, as is 256.
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc() || value < 0 || value > 255)
            return std::nullopt;
        at = next;
    }
    // The third number must end at a blank or at the line's end: "1 2 3 sky" may pass, "1 2 3sky"
    // never does.
    if (at != end && *at != ' ' && *at != '\t')
        return std::nullopt;
    // Without a name allowed, blanks after the third number are still accepted.
    if (!restAllowed && std::any_of(at, end, [](char c) { return c != ' ' && c != '\t'; }))
        return std::nullopt;
    // The line gives red, green, blue, but PaletteEntry's members start with blue, so the values
    // go in reversed.
    return PaletteEntry{std::uint8_t(values[2]), std::uint8_t(values[1]), std::uint8_t(values[0]),
                        0};
}

using Colours = std::vector<PaletteEntry>;

Platform::Failure Refused(std::string why)
{
    return Platform::Failure(Platform::Failure::Kind::NoPalette, std::move(why));
}

Platform::Result<Colours> GimpColours(const std::vector<std::string>& lines)
{
    Colours result;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const auto first = line.find_first_not_of(" \t");
        // The header's Name and Columns lines, comments and empty lines hold no colour.
        if (first == std::string::npos || line[first] == '#' || line.starts_with("Name:") ||
            line.starts_with("Columns:"))
            continue;
        const auto colour = TripleOf(line, true);
        if (!colour)
            return Refused("line " + std::to_string(i + 1) + " is no colour (\"R G B name\")");
        // Tested only once another colour has been read, so exactly 256 pass, whatever comments
        // follow, and a 257th refuses the file instead of being dropped.
        if (result.size() == PaletteEntries)
            return Refused("it holds more than 256 colours");
        result.push_back(*colour);
    }
    return result;
}

Platform::Result<Colours> JascColours(const std::vector<std::string>& lines)
{
    if (lines.size() < 3 || lines[1] != "0100")
        return Refused("its second line is not the version 0100");
    int count = 0;
    const auto [end, error] =
        std::from_chars(lines[2].data(), lines[2].data() + lines[2].size(), count);
    // The number must fill its whole line: "16" passes, "16 " with a trailing space is refused.
    // The range is settled here, before the count is converted to an unsigned size below.
    if (error != std::errc() || end != lines[2].data() + lines[2].size() || count < 1 ||
        count > PaletteEntries)
        return Refused("its third line is no count of 1 to 256 colours");
    // Guards the indexing in the loop: 16 colours need at least 19 lines. Lines beyond those are
    // ignored.
    if (lines.size() < 3 + std::size_t(count))
        return Refused("it ends before its " + std::to_string(count) + " colours do");
    Colours result;
    for (int i = 0; i < count; ++i) {
        const auto colour = TripleOf(lines[3 + std::size_t(i)], false);
        if (!colour)
            return Refused("line " + std::to_string(4 + i) + " is no colour (\"R G B\")");
        result.push_back(*colour);
    }
    return result;
}

Platform::Result<Colours> AdobeColours(const std::vector<std::uint8_t>& bytes)
{
    // The caller has made sure of 768 or 772 bytes, so the 256 triples are there to read. The
    // shorter form has no count and gives all 256.
    std::size_t count = PaletteEntries;
    if (bytes.size() == 772) {
        // The count after the 256 triples; 0 is taken as all 256, as the programs writing it do.
        count = std::size_t(bytes[768]) << 8 | bytes[769];
        if (count > PaletteEntries)
            return Refused("its count of colours is " + std::to_string(count) + ", over 256");
        // The count is big-endian: bytes 0 and 16 give 16 colours, bytes 1 and 0 give 256. The
        // transparent index in the last two bytes is not read.
        if (count == 0)
            count = PaletteEntries;
    }
    Colours result;
    for (std::size_t i = 0; i < count; ++i)
        result.push_back(PaletteEntry{bytes[3 * i + 2], bytes[3 * i + 1], bytes[3 * i], 0});
    return result;
}

} // namespace

Platform::Result<std::vector<PaletteEntry>> ColoursOf(const std::vector<std::uint8_t>& bytes,
                                                      std::optional<PaletteFormat> named)
{
    const auto startsWith = [&bytes](std::string_view text) {
        return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
    };
    const bool gimp = startsWith("GIMP Palette");
    const bool jasc = startsWith("JASC-PAL");
    // A raw colour table has no mark of its own: it is taken by its name, or when no other
    // format claims the bytes, never over the format the name gives.
    const bool table = bytes.size() == 768 || bytes.size() == 772;
    Colours result;
    if (named == PaletteFormat::Gimp && !gimp)
        return Refused("it is no GIMP palette: its first line is not \"GIMP Palette\"");
    if (named == PaletteFormat::Jasc && !jasc)
        return Refused("it is no JASC palette: its first line is not \"JASC-PAL\"");
    if (named == PaletteFormat::Adobe && !table)
        return Refused("it is no Adobe colour table: it has " + std::to_string(bytes.size()) +
                       " bytes, not 768 or 772");
    // The checks above have already refused a file that contradicts its name, so this order
    // matters only for precedence: a file named .act with the right size is a table even if its
    // bytes happen to begin with a text format's mark.
    if (named == PaletteFormat::Adobe)
        result = TRY(AdobeColours(bytes));
    else if (gimp)
        result = TRY(GimpColours(LinesOf(bytes)));
    else if (jasc)
        result = TRY(JascColours(LinesOf(bytes)));
    else if (table)
        result = TRY(AdobeColours(bytes));
    else
        return Refused("it is no GIMP palette (.gpl), JASC palette (.pal) or Adobe colour table "
                       "(.act)");
    // Reached by a GIMP palette with nothing but header lines and comments; the other two parsers
    // yield at least one colour when they succeed.
    if (result.empty())
        return Refused("it holds no colours");
    return result;
}

Platform::Result<std::vector<PaletteEntry>> ReadPalette(const std::string& fileName,
                                                        Platform::FileSystem& files)
{
    std::optional<std::vector<std::uint8_t>> bytes;
    TRY(Platform::Attempt([&] { bytes = Platform::ReadSmallFile(files, fileName, 1 << 20); }));
    Platform::Result<Colours> colours =
        !bytes ? Refused("it is larger than a palette file can be (1 MB)")
               : ColoursOf(*bytes, FormatOf(fileName));
    if (!colours) {
        // ColoursOf sees only bytes, so the path is put into its failure here.
        Platform::Failure failure = colours.ReleaseError();
        failure.Path = fileName;
        return failure;
    }
    return colours;
}

Platform::Result<std::vector<PaletteEntry>> ReadPaletteOrPicture(const std::string& fileName,
                                                                 Platform::FileSystem& files,
                                                                 const Platform::StepRunner& run)
{
    const auto named = [&](Platform::Failure failure) {
        failure.Path = fileName;
        return failure;
    };
    if (FormatOf(fileName)) {
        // The disk's failures go through `run`, the file's own faults come back as they are.
        Platform::Result<Colours> read = Refused("");
        // `read` lives outside the step and carries the outcome past `run`. The step itself fails
        // only for a disk failure or a cancel; a NoPalette refusal counts as a finished step and
        // is returned from `read` afterwards. The refusal `read` starts with is just a
        // placeholder.
        TRY(run([&]() -> Platform::Result<void> {
            read = ReadPalette(fileName, files);
            if (FailedWith(read, Platform::Failure::Kind::Disk) ||
                FailedWith(read, Platform::Failure::Kind::Cancelled))
                return read.Error();
            return {};
        }));
        return read;
    }
    ImageData picture;
    const Platform::Result<PictureRead> read = ReadBitmap(fileName, picture, files, run);
    if (!read) {
        // A disk failure or a cancel keeps its kind; any other failure of the picture becomes
        // NoPalette with its reason kept, so that callers meet one kind for every unusable file.
        const Platform::Failure::Kind kind = read.Error().What;
        if (kind == Platform::Failure::Kind::Disk || kind == Platform::Failure::Kind::Cancelled)
            return read.Error();
        return named(Refused(read.Error().Reason));
    }
    if (!read->Whole)
        return named(Refused(MissingParts(fileName).Reason));
    if (picture.BitCount != 8)
        return named(Refused("it is a picture of " + std::to_string(picture.BitCount) +
                             " bits per pixel, which has no palette"));
    // The entries the file gives, not the black ones a shorter palette is filled up with.
    picture.Palette.resize(std::clamp<std::size_t>(read->PaletteEntries, 1, PaletteEntries));
    // The clamp leaves 1 to 256 entries: 16 given entries stay 16, and 0 becomes 1, so the result
    // is never empty.
    return picture.Palette;
}

std::vector<PaletteEntry> FullPalette(std::vector<PaletteEntry> colours)
{
    // front() needs an element, so no colours at all become 256 black entries.
    if (colours.empty())
        colours.push_back(PaletteEntry{});
    // Three colours A, B, C fill entries 0 to 2, and entries 3 to 255 are A. A list longer than
    // 256 is cut.
    colours.resize(PaletteEntries, colours.front());
    return colours;
}

std::optional<PaletteFormat> FormatOf(std::string_view fileName)
{
    // Extensions come from ExtensionOf, so reading and writing agree on them. A new format must be
    // added to this list as well as to that switch.
    for (PaletteFormat format : {PaletteFormat::Gimp, PaletteFormat::Jasc, PaletteFormat::Adobe})
        if (EndsWith(fileName, ExtensionOf(format)))
            return format;
    return std::nullopt;
}

const char* ExtensionOf(PaletteFormat format)
{
    switch (format) {
    case PaletteFormat::Gimp:
        return ".gpl";
    case PaletteFormat::Jasc:
        return ".pal";
    case PaletteFormat::Adobe:
        return ".act";
    }
    return "";
}

std::vector<std::uint8_t> PaletteBytes(const std::vector<PaletteEntry>& palette, int keyIndex,
                                       PaletteFormat format, const std::string& title)
{
    std::vector<std::uint8_t> bytes;
    switch (format) {
    case PaletteFormat::Gimp:
        // The title passes through OneLine because a line break in it would start a line that
        // GimpColours refuses as no colour.
        Append(bytes, "GIMP Palette\nName: " + OneLine(title) + "\nColumns: 16\n#\n");
        // A `keyIndex` outside the palette, such as -1, matches no entry, and every colour is then
        // named by its index.
        for (std::size_t i = 0; i < palette.size(); ++i)
            Append(bytes,
                   Triple(palette[i]) + "\t" +
                       (int(i) == keyIndex ? std::string("key") : "Index " + std::to_string(i)) +
                       "\n");
        break;
    case PaletteFormat::Jasc:
        // Paint Shop Pro's own files end their lines with CR LF.
        Append(bytes, "JASC-PAL\r\n0100\r\n" + std::to_string(palette.size()) + "\r\n");
        for (const PaletteEntry& entry : palette)
            Append(bytes, std::to_string(entry.rgbRed) + " " + std::to_string(entry.rgbGreen) +
                              " " + std::to_string(entry.rgbBlue) + "\r\n");
        break;
    case PaletteFormat::Adobe:
        // All 256 triples are written, black past the palette's end, because the fields after them
        // sit at fixed offsets. With those 4 bytes the file has the 772 that ColoursOf recognises.
        for (std::size_t i = 0; i < 256; ++i) {
            const PaletteEntry entry = i < palette.size() ? palette[i] : PaletteEntry{};
            bytes.insert(bytes.end(), {entry.rgbRed, entry.rgbGreen, entry.rgbBlue});
        }
        // The count of colours and the transparent index, both 16-bit big-endian.
        const unsigned count = unsigned(std::min<std::size_t>(palette.size(), 256));
        // 0xFFFF stands for no transparent index. With 256 colours and key 5 the last four bytes
        // are 1, 0, 0, 5.
        const unsigned key = keyIndex >= 0 && keyIndex < 256 ? unsigned(keyIndex) : 0xFFFFu;
        bytes.insert(bytes.end(), {std::uint8_t(count >> 8), std::uint8_t(count),
                                   std::uint8_t(key >> 8), std::uint8_t(key)});
        break;
    }
    return bytes;
}

Platform::Result<void> WritePalette(const std::string& fileName,
                                    const std::vector<PaletteEntry>& palette, int keyIndex,
                                    PaletteFormat format, Platform::FileSystem& files)
{
    // The GIMP palette is named as its file, without the extension.
    std::string title = fileName.substr(Platform::FileNameStart(fileName));
    // Cuts at the last dot only: "set.v2.gpl" becomes "set.v2". Without a dot rfind gives npos,
    // which min lowers to the length, as erase throws for a position past the end.
    title.erase(std::min(title.size(), title.rfind('.')));
    const std::vector<std::uint8_t> bytes = PaletteBytes(palette, keyIndex, format, title);
    return Platform::Attempt([&] {
        auto out = files.CreateReplacing(fileName, Platform::Durability::Synced);
        out->Write(bytes.data(), bytes.size());
        out->Commit();
    });
}

std::optional<int> KeyIndexOf(const ImageData& picture)
{
    // The empty test protects the read of Pixels[0]. Rows run from top to bottom, so that byte is
    // the top-left pixel, and at 8 bits it is itself the palette index.
    if (picture.BitCount != 8 || picture.Pixels.empty())
        return std::nullopt;
    return picture.Pixels[0];
}

} // namespace Image
