#include "image/palette_file.h"

#include <algorithm>
#include <cstdio>

#include "platform/host_path.h"

namespace PaletteFile {

namespace {

bool EndsWith(std::string_view name, std::string_view extension)
{
    return name.size() > extension.size() &&
           Platform::SameNameIgnoringCase(name.substr(name.size() - extension.size()), extension);
}

void Append(std::vector<std::uint8_t>& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

std::string Triple(const RGBQUAD& entry)
{
    char line[16];
    std::snprintf(line, sizeof line, "%3u %3u %3u", unsigned(entry.rgbRed),
                  unsigned(entry.rgbGreen), unsigned(entry.rgbBlue));
    return line;
}

// A title on one line, as the header's Name line must be: a file name may hold line breaks and
// other control characters, which become spaces.
std::string OneLine(std::string title)
{
    for (char& c : title)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return title;
}

} // namespace

std::optional<Format> FormatOf(std::string_view fileName)
{
    for (Format format : {Format::Gimp, Format::Jasc, Format::Adobe})
        if (EndsWith(fileName, ExtensionOf(format)))
            return format;
    return std::nullopt;
}

const char* ExtensionOf(Format format)
{
    switch (format) {
    case Format::Gimp:
        return ".gpl";
    case Format::Jasc:
        return ".pal";
    case Format::Adobe:
        return ".act";
    }
    return "";
}

std::vector<std::uint8_t> PaletteBytes(const std::vector<RGBQUAD>& palette, int keyIndex,
                                       Format format, const std::string& title)
{
    std::vector<std::uint8_t> bytes;
    switch (format) {
    case Format::Gimp:
        Append(bytes, "GIMP Palette\nName: " + OneLine(title) + "\nColumns: 16\n#\n");
        for (std::size_t i = 0; i < palette.size(); ++i)
            Append(bytes,
                   Triple(palette[i]) + "\t" +
                       (int(i) == keyIndex ? std::string("key") : "Index " + std::to_string(i)) +
                       "\n");
        break;
    case Format::Jasc:
        // Paint Shop Pro's own files end their lines with CR LF.
        Append(bytes, "JASC-PAL\r\n0100\r\n" + std::to_string(palette.size()) + "\r\n");
        for (const RGBQUAD& entry : palette)
            Append(bytes, std::to_string(entry.rgbRed) + " " + std::to_string(entry.rgbGreen) +
                              " " + std::to_string(entry.rgbBlue) + "\r\n");
        break;
    case Format::Adobe:
        for (std::size_t i = 0; i < 256; ++i) {
            const RGBQUAD entry = i < palette.size() ? palette[i] : RGBQUAD{};
            bytes.insert(bytes.end(), {entry.rgbRed, entry.rgbGreen, entry.rgbBlue});
        }
        // The count of colours and the transparent index, both 16-bit big-endian.
        const unsigned count = unsigned(std::min<std::size_t>(palette.size(), 256));
        const unsigned key = keyIndex >= 0 && keyIndex < 256 ? unsigned(keyIndex) : 0xFFFFu;
        bytes.insert(bytes.end(), {std::uint8_t(count >> 8), std::uint8_t(count),
                                   std::uint8_t(key >> 8), std::uint8_t(key)});
        break;
    }
    return bytes;
}

void WritePalette(const std::string& fileName, const std::vector<RGBQUAD>& palette, int keyIndex,
                  Format format, Platform::FileSystem& files)
{
    // The GIMP palette is named as its file, without the extension.
    std::string title = fileName.substr(Platform::FileNameStart(fileName));
    title.erase(std::min(title.size(), title.rfind('.')));
    const std::vector<std::uint8_t> bytes = PaletteBytes(palette, keyIndex, format, title);
    auto out = files.CreateReplacing(fileName, Platform::Durability::Synced);
    out->Write(bytes.data(), bytes.size());
    out->Commit();
}

std::optional<int> KeyIndexOf(const ImageData& picture)
{
    if (picture.BitCount != 8 || picture.Pixels.empty())
        return std::nullopt;
    return picture.Pixels[0];
}

} // namespace PaletteFile
