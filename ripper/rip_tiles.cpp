/*
 * Cuts an 8-bit tileset into numbered 96 x 72 BMP files, and finds the files of such a rip again
 * from the chosen name. Writing and reading back both build names through TileFileName, so the two
 * sides agree on where the number goes and how wide it is. RipTiles first runs the refusals,
 * RipRefusal before the others, because the later steps divide and index by what it has checked.
 * It then holds every tile under a temporary name and places them all in one last call. A tile's
 * number follows from its position alone, so each loop that counts tiles has to go down a column
 * before moving to the next.
 */
#include "ripper/rip_tiles.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

#include "image/bmp_file.h"
#include "image/colour.h"
#include "image/tile_image.h"
#include "platform/host_path.h"
#include "platform/step_runner.h"

namespace Ripper {

std::pair<std::string, std::string> TileNameParts(const std::string& chosenName)
{
    // Back over four characters of the file's own name: a byte 10xxxxxx continues the
    // character before it.
    const std::size_t nameStart = Platform::FileNameStart(chosenName);
    // The cut counts characters and does not look for a dot: grass.jpeg splits into "grass." and
    // "jpeg", so its tile 1 is grass.1jpeg.
    std::size_t stem = chosenName.size();
    for (int characters = 0; characters < 4 && stem > nameStart; ++characters) {
        --stem;
        // For a two-byte letter stored as C3 A9, the step back lands on A9, which continues, and
        // this loop moves on to C3. The bound at nameStart holds here too, so a run of stray
        // continuation bytes cannot carry the cut into the folder.
        while (stem > nameStart && (static_cast<unsigned char>(chosenName[stem]) & 0xC0) == 0x80)
            --stem;
    }
    return {chosenName.substr(0, stem), chosenName.substr(stem)};
}

namespace {

// `n` in decimal, with zeros in front up to `digits` digits.
std::string Padded(int n, int digits)
{
    std::string number = std::to_string(n);
    // Padded(7, 3) gives 007 and Padded(1234, 3) stays 1234. Without the test the unsigned
    // subtraction would wrap for a number wider than `digits`.
    if (int(number.size()) < digits)
        number.insert(0, std::size_t(digits) - number.size(), '0');
    return number;
}

} // namespace

std::string TileFileName(const std::string& chosenName, int n, int digits)
{
    const auto [before, after] = TileNameParts(chosenName);
    return before + Padded(n, digits) + after;
}

Platform::Result<RippedTiles> ReadBackRip(const std::string& chosenName,
                                          Platform::FileSystem& files)
{
    // A folder that cannot be read says why, rather than that its tiles are missing.
    const std::size_t nameStart = Platform::FileNameStart(chosenName);
    // A bare file name has no folder part, so the current folder is listed.
    const std::string folder = nameStart == 0 ? "." : chosenName.substr(0, nameStart);
    const std::vector<Platform::FolderEntry> entries =
        TRY(Platform::Attempt([&] { return files.ListFolder(folder); }));
    RippedTiles found;
    // The width of the numbers, as the first tile has it.
    int digits = -1;
    // Width 1 is left out because it gives the same name as 0. The first match wins: with both
    // grass1.bmp and grass001.bmp present, the unpadded run is the one read. The list ends at
    // MostDigits and has to grow with it.
    for (int width : {0, 2, 3, 4, 5, 6, 7, 8, 9})
        if (digits < 0 && files.Exists(TileFileName(chosenName, 1, width)))
            digits = width;
    if (digits < 0) {
        found.Missing = TileFileName(chosenName, 1);
        return found;
    }
    // The same limit RipRefusal sets on the tiles of one rip.
    constexpr int mostTiles = std::numeric_limits<std::int16_t>::max();
    for (int n = 1; n <= mostTiles && files.Exists(TileFileName(chosenName, n, digits)); ++n)
        found.Names.push_back(TileFileName(chosenName, n, digits));
    // A later tile beyond the first missing one is a gap.
    const auto [before, after] = TileNameParts(chosenName.substr(nameStart));
    const int count = int(found.Names.size());
    for (const Platform::FolderEntry& entry : entries) {
        const std::string& name = entry.Name;
        // The name must be longer than both parts together, so at least one character is left for
        // the number and the two parts cannot overlap. For grass.bmp itself nothing would be left,
        // and std::stoi throws on an empty text.
        if (entry.IsFolder || name.size() <= before.size() + after.size() ||
            !name.starts_with(before) || !name.ends_with(after))
            continue;
        const std::string number =
            name.substr(before.size(), name.size() - before.size() - after.size());
        // Nine digits reach at most 999,999,999, which fits an int, so std::stoi cannot throw for
        // range.
        if (number.size() > 9 ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int n = std::stoi(number);
        // With tiles 1, 2 and 4 there, count is 2, 4 lies beyond it and tile 3 is reported
        // missing. The comparison with Padded drops numbers of another width: at three digits,
        // 0012 reads as 12 but would have been written 012. Any later tile proves the same gap, so
        // the first one found ends the search.
        if (n > count && number == Padded(n, digits)) {
            found.Missing = TileFileName(chosenName, count + 1, digits);
            break;
        }
    }
    return found;
}

bool IsBlankTile(const Image::ImageData& source, int column, int row)
{
    // By colour, not index: a palette may hold the key colour more than once.
    const std::uint8_t* pixels = source.Pixels.data();
    // The key is the colour of the whole tileset's first pixel, not of this tile's. Reading it
    // needs the non-empty pixels and full palette that RipRefusal checks.
    const Image::Colour key = Image::Colour::FromQuad(source.Palette[pixels[0]]);
    std::array<bool, Image::PaletteEntries> keyEntries{};
    for (std::size_t i = 0; i < keyEntries.size(); ++i)
        keyEntries[i] = Image::Colour::FromQuad(source.Palette[i]) == key;
    const auto isKey = [&keyEntries](std::uint8_t index) { return keyEntries[index]; };
    const std::size_t width = std::size_t(source.Width);
    for (int y = 0; y < Image::TileHeight; ++y) {
        // Skips the full-width rows above the tile, then the tiles to its left: in a picture 288
        // wide, column 1, row 2 starts at 144 * 288 + 96 = 41568.
        const std::uint8_t* line = pixels +
                                   (std::size_t(row) * Image::TileHeight + std::size_t(y)) * width +
                                   std::size_t(column) * Image::TileWidth;
        if (!std::all_of(line, line + Image::TileWidth, isKey))
            return false;
    }
    return true;
}

Platform::Result<void> RipRefusal(const Image::ImageData& source)
{
    const auto refuse = [](const char* reason) {
        return Platform::Failure{Platform::Failure::Kind::NotRippable, reason};
    };
    if (source.BitCount != 8)
        return refuse("only 8-bit tilesets can be ripped");
    // The sign is tested as well as the remainder, since a side of 0 would pass as a multiple.
    if (source.Width <= 0 || source.Height <= 0 || source.Width % Image::TileWidth != 0 ||
        source.Height % Image::TileHeight != 0)
        return refuse("the width must be a multiple of 96 and the height a multiple of 72");
    // Multiplied in 64 bits so the product cannot overflow. The tile counters are std::int16_t: a
    // picture 96 wide and 2,359,296 high has 32,768 tiles, one too many.
    if (std::int64_t{source.Width / Image::TileWidth} * (source.Height / Image::TileHeight) >
        std::numeric_limits<std::int16_t>::max())
        return refuse("the tileset holds more than 32,767 tiles, the most one rip counts");
    // The cutting and the blank test index pixels and palette without further checks, so both
    // sizes must match exactly.
    if (source.Palette.size() != Image::PaletteEntries ||
        source.Pixels.size() != std::size_t(source.Width) * std::size_t(source.Height))
        return refuse("the picture is incomplete");
    return {};
}

Platform::Result<void> NameRefusal(const std::string& chosenName, int tileCount,
                                   const std::string& sourceFile, Platform::FileSystem& files,
                                   int digits)
{
    if (chosenName.empty())
        return Platform::Failure{Platform::Failure::Kind::NotToBeWritten,
                                 "no name was given for the tiles"};
    const std::optional<Platform::FileIdentity> source =
        sourceFile.empty() ? std::nullopt : files.IdentityOf(sourceFile);
    // This return also keeps the comparison below sound: a tile file without an identity gives an
    // empty optional, which would equal an empty `source` and refuse the rip.
    if (!source)
        return {};
    // Covers every number up to tileCount, including blank tiles that SkipBlank would leave out.
    // Identities are compared, not spellings, so a different path to the same file is caught.
    for (int n = 1; n <= tileCount; ++n) {
        const std::string name = TileFileName(chosenName, n, digits);
        if (files.IdentityOf(name) == source)
            return Platform::Failure{Platform::Failure::Kind::NotToBeWritten,
                                     "the tile file " + name + " would replace the tileset " +
                                         sourceFile + " itself"};
    }
    return {};
}

namespace {

// The names of the tiles a rip writes, in order, with their numbers.
std::vector<std::pair<std::int16_t, std::string>> TilesToWrite(const Image::ImageData& source,
                                                               const std::string& chosenName,
                                                               const RipOptions& options)
{
    std::vector<std::pair<std::int16_t, std::string>> tiles;
    std::int16_t n = 0;
    for (int c = 0; c < source.Width / Image::TileWidth; ++c)
        for (int r = 0; r < source.Height / Image::TileHeight; ++r) {
            ++n;
            // n has already moved on, so a blank tile uses up its number: with tile 2 blank, the
            // names are those of 1, 3, 4 and so on. The writing loop in RipTiles repeats this
            // condition and must stay in step, or it would write names that were never checked.
            if (!(options.SkipBlank && IsBlankTile(source, c, r)))
                tiles.emplace_back(n, TileFileName(chosenName, n, options.Digits));
        }
    return tiles;
}

} // namespace

Platform::Result<void> UnwritableTileRefusal(const Image::ImageData& source,
                                             const std::string& chosenName,
                                             Platform::FileSystem& files, const RipOptions& options)
{
    for (const auto& tile : TilesToWrite(source, chosenName, options)) {
        const std::string& name = tile.second;
        if (Platform::Result<void> replaceable =
                Platform::Attempt([&] { files.CheckReplaceable(name); });
            !replaceable)
            return Platform::Failure{Platform::Failure::Kind::NotToBeWritten,
                                     "the tile file " + name + " cannot be written (" +
                                         replaceable.Error().Reason + ")"};
    }
    return {};
}

Platform::Result<RipWritten> RipTiles(const Image::ImageData& source, const std::string& chosenName,
                                      Platform::FileSystem& files,
                                      const std::function<void(std::int16_t)>& progress,
                                      const std::string& sourceFile, const RipOptions& options)
{
    RipWritten written;
    TRY(RipRefusal(source));
    const int tileColumns = source.Width / Image::TileWidth;
    const int tileRows = source.Height / Image::TileHeight;
    TRY(NameRefusal(chosenName, tileColumns * tileRows, sourceFile, files, options.Digits));
    TRY(UnwritableTileRefusal(source, chosenName, files, options));
    // What a killed rip of these names left beside them is swept once, before any is written.
    std::vector<std::string> targets;
    // Only the tiles to be written are listed. The result of the sweep is dropped, so a failed
    // sweep does not stop the rip.
    for (const auto& tile : TilesToWrite(source, chosenName, options))
        targets.push_back(tile.second);
    (void)Platform::Attempt([&] { files.RemoveLeftovers(targets); });
    const int tileCount = tileColumns * tileRows;
    // Every tile is written under a temporary name first: a failure (or a signal) before the last
    // is written removes them all and leaves every file of the tiles' names as it was.
    const auto stopped = [&](Platform::Failure failure) {
        // written.Files counts files only, while tileCount includes the blank tiles left out, so
        // the two can differ even near the end.
        failure.Reason += ". Ripping stopped after " + std::to_string(written.Files) + " of " +
                          std::to_string(tileCount) + " tiles: no tile file was written";
        return failure;
    };

    // The palette is copied once; each tile's rows are refilled in place.
    Image::ImageData tile;
    tile.Width = Image::TileWidth;
    tile.Height = Image::TileHeight;
    tile.BitCount = source.BitCount;
    tile.Palette = source.Palette;
    tile.Pixels.assign(std::size_t{Image::TileWidth} * Image::TileHeight, 0);

    // Owns the written files until the function returns; an early return destroys them while they
    // still have their temporary names.
    std::vector<std::unique_ptr<Platform::OutputFile>> held;
    held.reserve(targets.size());
    std::int16_t n = 0;
    for (int c = 0; c < tileColumns; ++c) {
        for (int r = 0; r < tileRows; ++r) {
            ++n;
            if (options.SkipBlank && IsBlankTile(source, c, r)) {
                // Blank tiles are reported too, so the numbers told to `progress` run from 1 to
                // tileCount without a gap.
                progress(n);
                continue;
            }
            Image::CutTile(source, c, r, tile);
            const std::string name = TileFileName(chosenName, n, options.Digits);
            auto wrote = Image::WriteHeldPicture(name, tile, files);
            if (!wrote) {
                Platform::Failure failure = wrote.ReleaseError();
                // A path the failure already carries is kept; the tile's name only fills an empty
                // one.
                if (failure.Path.empty())
                    failure.Path = name;
                return stopped(std::move(failure));
            }
            held.push_back(wrote.ReleaseValue());
            ++written.Files;
            // Tile numbers start at 1, so 0 can stand for "none yet". If tile 1 is blank and 2 to
            // 5 are written, First is 2 and Last is 5.
            written.First = written.First == 0 ? n : written.First;
            written.Last = n;
            progress(n);
        }
    }
    // All written: to the disk together, then each takes its name.
    std::vector<Platform::OutputFile*> placing;
    // These pointers are borrowed, so `held` must outlive the call that places them. They go in
    // tile number order.
    for (const auto& file : held)
        placing.push_back(file.get());
    if (Platform::Result<void> placed = Platform::Attempt([&] { files.PlaceTogether(placing); });
        !placed) {
        // `stopped` is not used here: its text says no tile file was written, which is no longer
        // true once some have taken their names.
        Platform::Failure failure = placed.ReleaseError();
        failure.Reason +=
            ". Ripping stopped as the tiles took their names: the ones before this one have theirs";
        return failure;
    }
    return written;
}

} // namespace Ripper
