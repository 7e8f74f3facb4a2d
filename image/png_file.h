#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/image_data.h"
#include "platform/result.h"

// PNG pictures, read through libspng into the same records as BMP files, and written from them. A
// PNG holds what a BMP cannot, transparency: a fully transparent pixel becomes the picture's key
// colour (its top-left colour), and a partly transparent one is refused, as a tile has no such
// pixel. libspng rather than libpng: it decodes from bytes in memory (the file layer still reads
// them) and reports errors as return codes, where libpng jumps out of C++ frames with longjmp,
// skipping their destructors; and it has its own limits on sides, chunks and their memory.
namespace Image {

inline constexpr std::size_t SignatureSize = 8;

// The largest record a PNG may give: a full tileset of the game is under 3 MB. Reading takes the
// file's bytes, the record, one decoded row and a bit per pixel for transparency: a small file
// that would inflate to gigabytes is refused before any of it is allocated.
inline constexpr std::uint64_t MaxPictureBytes = std::uint64_t{64} << 20;

// The largest PNG file read: far more than a picture of MaxPictureBytes needs.
inline constexpr std::uint64_t MaxFileBytes = std::uint64_t{256} << 20;

// Whether the first `count` bytes of a file start with the PNG signature.
bool HasPngSignature(const std::uint8_t* bytes, std::size_t count);

// What a PNG's header (its first 33 bytes) says.
struct PngHeader
{
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    int BitDepth = 0;
    int ColourType = 0;
    // Whether the colour type and bit depth go together, as the format allows.
    bool Valid() const;
    // The record's bit count the picture is read into: 8 for a palette, else 24; 0 for a header
    // the reader refuses.
    int BitCount() const { return !Valid() ? 0 : ColourType == 3 ? 8 : 24; }
};

// The header in the first `count` bytes of a file; nothing when they are not a PNG's signature
// and header.
std::optional<PngHeader> ParsePngHeader(const std::uint8_t* bytes, std::size_t count);

// In words, for the tool's probe: "indexed, 4 bits per sample", "true colour with alpha, ...".
const char* ColourTypeName(int colourType);

// Whether the decoder tests the chunks' CRCs and the pixel data's checksum. Only a fuzzer turns
// them off, so that the bytes it changes reach the decoder.
enum class Checksums { Checked, Ignored };

// Decodes the PNG file held in `bytes` into `image` (replaced only when it succeeds): an indexed
// PNG gives an 8-bit record with its palette, any other a 24-bit one. Fails with why the file is
// refused. `entries`, when given, receives how many palette entries an indexed file
// gives (the record's others are black). Throws std::bad_alloc when memory runs out.
Platform::Result<void> DecodePng(const std::vector<std::uint8_t>& bytes, ImageData& image,
                                 Checksums checksums = Checksums::Checked,
                                 std::uint32_t* entries = nullptr);

// The PNG file of a whole record: an 8-bit record as an indexed PNG with its 256-entry palette,
// a 24-bit one as true colour, no other chunk. Throws std::invalid_argument for a record that
// breaks the invariant or is larger than a PNG may be, std::bad_alloc when memory runs out.
std::vector<std::uint8_t> EncodePng(const ImageData& image);

// Whether `fileName` ends in ".png", in any case: the name that gets a PNG file.
bool NamesPng(const std::string& fileName);

} // namespace Image
