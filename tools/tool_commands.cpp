/*
 * Runs one quorvant-tool command line and gives its exit status. RunTool hands the arguments to
 * RunCommandLine, which finds the command's row in the Commands table, lets TakeOptions part
 * options from plain arguments, checks their number and calls the row's function with a Context.
 * That function gives back a status or a Failure, and Tell turns a Failure into its line on
 * standard error and its status. Commands that write a file call CheckNotRead on the output's name
 * before they write it. RunTool flushes the output last, since a failed flush can still change the
 * status.
 */
#include "tools/tool_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <ostream>
#include <stdexcept>

#include "assembler/composition.h"
#include "assembler/failure_text.h"
#include "assembler/grid_edit.h"
#include "assembler/recipe.h"
#include "assembler/tile_grid.h"
#include "assembler/tileset_document.h"
#include "assembler/tileset_survey.h"
#include "image/bitmap_header.h"
#include "image/bmp_file.h"
#include "image/bmp_layout.h"
#include "image/further_effects.h"
#include "image/image_effects.h"
#include "image/palette_file.h"
#include "image/png_file.h"
#include "image/tile_image.h"
#include "platform/host_path.h"
#include "platform/program_info.h"
#include "platform/progress.h"
#include "platform/step_runner.h"
#include "ripper/rip_tiles.h"

namespace Tool {

namespace {

using Platform::Result;
using Kind = Platform::Failure::Kind;

// What a command gets to work with. It owns nothing: the references point at things RunCommandLine
// and its caller hold, so a command must not keep a Context, or a lambda that captures one, beyond
// its own call.
struct Context
{
    const char* command; // its name, which begins each line it tells on standard error
    const std::vector<std::string>& args; // the command's own arguments, options taken out
    // Keyed by the option's name with its dashes. A flag that was given is present with an empty
    // value, so flags are asked for with contains and not by their value.
    const std::map<std::string, std::string>& options;
    std::ostream& out;
    std::ostream& err;
    Platform::FileSystem& files;
};

// An option of a command: "-o" with a value, or a flag.
struct Option
{
    // Spelt with its dashes, because TakeOptions compares it with the whole argument. For that
    // reason "--digits=3" is an unknown option, while "--digits 3" is taken.
    const char* name;
    bool takesValue;
};

// One row of the Commands table. Both the lookup of a command and the printed help are made from
// it, so a new command needs only a new row and the function it runs.
struct Command
{
    const char* name;
    const char* usage;
    const char* help;
    // The bounds count what is left once options and their values are taken out, and
    // RunCommandLine checks them before run is called. The commands index c.args with no check of
    // their own, so a lower minArgs here would let them read past the end.
    std::size_t minArgs;
    // SIZE_MAX stands for no upper limit, as probe and assemble use it.
    std::size_t maxArgs;
    std::vector<Option> options;
    // The exit status, or the failure that stopped the command.
    std::function<Result<int>(Context&)> run;
};

// A command line that does not fit its command: exit status 2.
Platform::Failure Usage(std::string text)
{
    // The kind matters more than the text here: Tell gives exit status 2 for BadCommandLine and 1
    // for the other kinds.
    return {Kind::BadCommandLine, std::move(text)};
}

// What stops a command that no reader or writer refuses: "PATH: REASON", the path once.
// What every command says when memory runs out.
constexpr const char* OutOfMemoryWords = "not enough memory for the picture";

Platform::Failure Stop(std::string reason, std::string path = {})
{
    // The path is left empty when the reason already names its files or when no single file is to
    // blame.
    return {Kind::CannotBeDone, std::move(reason), std::move(path)};
}

// The one line a failure is told in, and the exit status it brings.
int Tell(const char* command, const Platform::Failure& failure, std::ostream& err)
{
    // Memory that runs out is told in the same words by every command, wherever it ran out.
    if (failure.What == Kind::Disk && failure.DiskNumber == Platform::DiskError::OutOfMemory) {
        // The failure comes in as const, so a copy gets the common words. Its kind and path stay
        // as they were, and FailureLine can still name the file.
        Platform::Failure told = failure;
        told.Reason = OutOfMemoryWords;
        err << "quorvant-tool: " << command << ": " << Assembler::FailureLine(told) << '\n';
        return Failure;
    }
    err << "quorvant-tool: " << command << ": " << Assembler::FailureLine(failure) << '\n';
    // A command that returns Usage(...) from deep inside its work ends here with 2 just as a wrong
    // number of arguments does, because only the kind is looked at.
    return failure.What == Kind::BadCommandLine ? UsageError : Failure;
}

// "1 tile", "2 tiles".
std::string Tiles(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " tile" : " tiles");
}

// The wording shared by success lines and refusals: Describe(96, 72, 8) gives "96 x 72, 8 bits per
// pixel". The sizes are 64-bit, so a size that is about to be refused can still be printed.
std::string Describe(std::int64_t width, std::int64_t height, int bitCount)
{
    return std::to_string(width) + " x " + std::to_string(height) + ", " +
           std::to_string(bitCount) + " bits per pixel";
}

// Reads the picture in `path`, the file opened once. The tool has no one to answer a dialog: a
// disk failure ends the command at the step it happened, and a refusal says its real cause.
Result<Image::ImageData> ReadPicture(const std::string& path, Platform::FileSystem& files)
{
    Image::ImageData image;
    if (auto read = Image::ReadBitmap(path, image, files, Platform::RunStraight); !read) {
        Platform::Failure failure = read.ReleaseError();
        // A path that the reader has already set is kept. Only an empty one is filled in, so that
        // the line Tell prints names the file.
        if (failure.Path.empty())
            failure.Path = path;
        return failure;
    }
    return image;
}

// A command never writes over a file it reads in the same run.
Result<void> CheckNotRead(const std::string& output, const std::vector<std::string>& inputs,
                          Platform::FileSystem& files)
{
    // Files are compared by identity and not by name, so two spellings of one file count as the
    // same. An output with no identity has nothing to be compared with, and the check passes.
    const auto target = files.IdentityOf(output);
    if (!target)
        return {};
    // The message depends on the spelling. When input and output are written alike, it says only
    // "the file being read"; when they differ, it adds the input's name, since the user may not
    // see that both names mean one file.
    for (const std::string& input : inputs)
        if (files.IdentityOf(input) == target)
            return Platform::Failure(Kind::NotToBeWritten,
                                     "this is " +
                                         (input == output ? std::string("the file being read")
                                                          : "the file being read, " + input) +
                                         "; give another name for the result",
                                     output);
    return {};
}

// Goes on after a file that fails, so one bad name does not hide the rest. The status starts as
// Success, a failing file changes it, and a later good file does not set it back.
Result<int> Probe(Context& c)
{
    int status = Success;
    for (const std::string& path : c.args) {
        // Only the start of each file is read, never its pixels. A short file fills less of the
        // buffer, so the parsers below get the count of bytes read and not the buffer's size.
        std::uint8_t headers[Image::HeadersSize] = {};
        const Result<std::size_t> read =
            Platform::Attempt([&] { return c.files.ReadStartOf(path, headers, sizeof headers); });
        if (!read) {
            status = Tell(c.command, read.Error(), c.err);
            continue;
        }
        const std::size_t got = read.Value();
        // The reader's own rule: what starts as neither a BMP nor a PNG file is no picture.
        const bool png = Image::HasPngSignature(headers, got);
        // The signature and the header are asked for separately to tell two cases apart: a file
        // with the PNG signature but no readable header is called damaged, and one with neither
        // signature is called no picture. A BMP signature is enough to pass this test.
        const auto pngHeader = Image::ParsePngHeader(headers, got);
        if (!Image::HasBmpSignature(headers, got) && !pngHeader) {
            c.err << "quorvant-tool: probe: " << path << ": "
                  << (got == 0 ? "the file is empty"
                      : png    ? "a PNG file whose header is damaged"
                               : "not a BMP or PNG file")
                  << '\n';
            status = Failure;
            continue;
        }
        // This header supplies the size and depth for PNG files too; pngHeader only adds the part
        // in brackets. The tile test comes first, so a header that passed both tests would be
        // listed under the Assembler.
        const auto header = Image::ParseBitmapHeader(headers, got);
        // The Assembler lists tiles; the Ripper and the Viewer list tilesets.
        const std::string tabs = Image::IsTileHeader(header)      ? "Assembler"
                                 : Image::IsTilesetHeader(header) ? "Ripper, Viewer"
                                                                  : "no tab";
        c.out << path << ": " << Describe(header.Width, header.Height, header.BitCount);
        if (pngHeader)
            c.out << " (PNG, " << Image::ColourTypeName(pngHeader->ColourType) << ", "
                  << pngHeader->BitDepth << (pngHeader->BitDepth == 1 ? " bit" : " bits")
                  << " per sample)";
        c.out << "; listed on: " << tabs << '\n';
    }
    return status;
}

// The order is check, read, write. A refused output name therefore costs no reading, and a picture
// that cannot be read leaves the output untouched.
Result<int> Convert(Context& c)
{
    const std::string& in = c.args[0];
    const std::string& out = c.args[1];
    TRY(CheckNotRead(out, {in}, c.files));
    const Image::ImageData image = TRY(ReadPicture(in, c.files));
    TRY(Image::WritePicture(out, image, c.files));
    c.out << "wrote " << out << " (" << Describe(image.Width, image.Height, image.BitCount)
          << ")\n";
    return Success;
}

// Writes only the palette of a picture, in the format that the output's name asks for.
Result<int> Palette(Context& c)
{
    const std::string& in = c.args[0];
    const std::string& out = c.args[1];
    // The format is settled before any file is touched, so a wrong ending is told as a mistake in
    // the command line, with status 2, even when the input could not be read either.
    const auto format = Image::FormatOf(out);
    if (!format)
        return Usage("the palette file's name must end in .gpl, .pal or .act, not '" + out + "'");
    TRY(CheckNotRead(out, {in}, c.files));
    const Image::ImageData image = TRY(ReadPicture(in, c.files));
    // No key index means that the picture has no palette. The index is also passed on to
    // WritePalette, since some of the palette formats mark the key colour.
    const auto key = Image::KeyIndexOf(image);
    if (!key)
        return Platform::Failure(Kind::NoPalette,
                                 "a 24-bit picture has no palette; an 8-bit one has", in);
    TRY(Image::WritePalette(out, image.Palette, *key, *format, c.files));
    c.out << "wrote " << out << " (256 colours; the key colour is entry " << *key << ")\n";
    return Success;
}

// Checks the options first, then the picture, and only then writes tiles. A bad --digits or a
// picture that cannot be cut ends the command with no tile written.
Result<int> Rip(Context& c)
{
    const std::string& tileset = c.args[0];
    const std::string& chosen = c.args[1];
    Ripper::RipOptions options;
    if (const auto digits = c.options.find("--digits"); digits != c.options.end()) {
        const std::string& text = digits->second;
        // A single character is enough because the most digits allowed is itself one digit; the
        // comparison with '0' + MostDigits would no longer work if MostDigits went above 9. An
        // empty value, "12" and "0" are all refused here, and '3' becomes 3 below.
        if (text.size() != 1 || text[0] < '1' || text[0] > '0' + Ripper::MostDigits)
            return Usage("--digits must be a whole number from 1 to " +
                         std::to_string(Ripper::MostDigits) + ", not '" + text + "'");
        options.Digits = text[0] - '0';
    }
    options.SkipBlank = c.options.contains("--skip-blank");
    const Image::ImageData source = TRY(ReadPicture(tileset, c.files));
    // The refusal gives the reason alone, so the file's name and its actual size and depth are
    // added here, to let the user see what does not fit.
    if (auto rippable = Ripper::RipRefusal(source); !rippable) {
        Platform::Failure failure = rippable.ReleaseError();
        failure.Path = tileset;
        failure.Reason += " (it is " + Describe(source.Width, source.Height, source.BitCount) + ")";
        return failure;
    }
    // The callback takes the number it is handed and does nothing with it, as the tool shows no
    // progress.
    const Ripper::RipWritten written = TRY(Ripper::RipTiles(
        source, chosen, c.files, [](std::int16_t) {}, tileset, options));
    c.out << "wrote " << Tiles(written.Files);
    if (written.Files > 0)
        c.out << ": " << Ripper::TileFileName(chosen, written.First, options.Digits);
    // First and Last are tile numbers, not counts. With --skip-blank there may be gaps between
    // them, so the count printed before them can be smaller than the range suggests.
    if (written.Files > 1)
        c.out << " to " << Ripper::TileFileName(chosen, written.Last, options.Digits);
    // Blank tiles are not counted by the rip but worked out as all cells less the files written. A
    // tileset of 192 x 144 has 2 x 2 = 4 cells, so 3 files written means "1 blank left out".
    if (options.SkipBlank)
        c.out << " ("
              << (source.Width / Image::TileWidth) * (source.Height / Image::TileHeight) -
                     written.Files
              << " blank left out)";
    c.out << '\n';
    return Success;
}

// The tiles of one rip given by the shell come in its order, grass1, grass10, grass100, grass2,
// ...: one line warns of the first pair whose numbers run backwards, the order given kept.
void WarnOfNumberOrder(const std::vector<std::string>& tiles, std::ostream& err)
{
    // The stem is what stands before the number, folder included, and rest what stands after it.
    // The first tile sets both, and each later name must match them for the numbers to be worth
    // comparing.
    std::string stem;
    std::string rest;
    std::vector<long> numbers;
    for (const std::string& tile : tiles) {
        auto [before, after] = Ripper::TileNameParts(tile);
        const std::size_t nameStart = Platform::FileNameStart(before);
        std::size_t digits = before.size();
        // Walks back over the digits at the end of the name, stopping at the start of the file
        // name so that digits in a folder's name are never taken. For "grass10.bmp" it stops after
        // "grass" and leaves "10" as the number.
        while (digits > nameStart && before[digits - 1] >= '0' && before[digits - 1] <= '9')
            --digits;
        const std::size_t length = before.size() - digits;
        // A name without a number means that this is no numbered set, and there is nothing to warn
        // of. Nine digits are the limit because 999999999 fits a 32-bit long, so std::stol below
        // cannot throw for being out of range.
        if (length == 0 || length > 9)
            return;
        if (numbers.empty()) {
            stem = before.substr(0, digits);
            rest = after;
        } else if (before.compare(0, digits, stem) != 0 || digits != stem.size() || after != rest) {
            return; // not one rip's names
        }
        numbers.push_back(std::stol(before.substr(digits)));
    }
    // For grass1, grass10, grass2 the numbers are 1, 10, 2, and the warning names grass10 and
    // grass2. Equal numbers bring none. Writing the bound as i + 1 keeps an empty list from
    // wrapping round, as size() - 1 would.
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        if (numbers[i] > numbers[i + 1]) {
            err << "quorvant-tool: assemble: warning: " << tiles[i] << " is given before "
                << tiles[i + 1] << "; the tiles go in the order given (--tiles-of " << stem + rest
                << " takes them in number order)\n";
            return;
        }
}

// Works in stages that must keep their order: gather the names, check the output against them,
// open the base, check the room, read the tiles, add them, set the palette, prepare the recipe,
// compose, write. Everything that can be refused without composing is refused before the first
// write.
Result<int> Assemble(Context& c)
{
    // Although written as an option, -o is required. The table has no way to say so, which is why
    // it is tested here.
    const auto output = c.options.find("-o");
    if (output == c.options.end())
        return Usage("the output file is missing: give it with -o OUT.bmp");
    const std::string& outputName = output->second;
    std::vector<std::string> tiles = c.args;
    const auto from = c.options.find("--from");
    if (const auto ripped = c.options.find("--tiles-of"); ripped != c.options.end()) {
        if (!tiles.empty())
            return Usage("give the tiles or --tiles-of, not both");
        const Ripper::RippedTiles found = TRY(Ripper::ReadBackRip(ripped->second, c.files));
        // A gap fails the command instead of shortening the list, because a tile left out would
        // move every later one up a cell. The message gives the first name expected, so a wrong
        // NAME is easy to spot.
        if (!found.Missing.empty())
            return Stop(found.Missing + " is missing: --tiles-of " + ripped->second + " takes " +
                        Ripper::TileFileName(ripped->second, 1) + " and on with no gap");
        tiles = found.Names;
    } else {
        // Only names the user listed are checked for order, as --tiles-of already brings its tiles
        // in number order. It is a warning alone: the list is not changed and the command goes on.
        WarnOfNumberOrder(tiles, c.err);
    }
    // With --from an empty list is allowed, since the base's own tiles are then the whole tileset.
    if (tiles.empty() && from == c.options.end())
        return Usage("no tiles given, and no tileset to start --from");
    // Collects every file this run reads: the tiles, the base and the palette. A new option that
    // reads a file must add its name here, or the output could be written over that file.
    std::vector<std::string> inputs = tiles;
    if (from != c.options.end())
        inputs.push_back(from->second);
    if (const auto palette = c.options.find("--palette"); palette != c.options.end())
        inputs.push_back(palette->second);
    TRY(CheckNotRead(outputName, inputs, c.files));
    // The grid starts from a tileset's tiles, as the Assembler opens one.
    Assembler::TilesetDocument document;
    if (from != c.options.end()) {
        auto opened = Assembler::OpenTileset(TRY(ReadPicture(from->second, c.files)));
        if (!opened) {
            Platform::Failure failure = opened.ReleaseError();
            failure.Path = from->second;
            return failure;
        }
        document.Open(opened.Value());
    }
    // A reference and not a copy: the room is worked out from the grid as it is now, with the
    // base's tiles or none, while the recipe and the composing further down rely on seeing the
    // tiles and the palette that are put in after this.
    const Assembler::AssemblerState& state = document.Grid();
    const int room = state.Capacity() - state.TileCount();
    // The number of names is enough to tell that they will not fit, so this is tested before any
    // tile is read. With room for 132 and 133 tiles given, the command stops here.
    if (int(tiles.size()) > room) {
        const std::string fits = state.Empty()
                                     ? "a tileset holds " + std::to_string(room)
                                     : "the tileset has room for " + std::to_string(room) + " more";
        // Tiles found on the disk are no slip of the command line: the command fails, naming them.
        if (c.options.contains("--tiles-of"))
            return Stop("--tiles-of " + c.options.at("--tiles-of") + " found " +
                        Tiles(std::int64_t(tiles.size())) + " (" + tiles.front() + " to " +
                        tiles.back() + "), but " + fits);
        // Names typed by the user are a fault of the command line, so this ends with status 2,
        // where the same excess found by --tiles-of ends with 1.
        return Usage(Tiles(std::int64_t(tiles.size())) + " given, but " + fits);
    }
    // Every tile is read and checked, as the Assembler's file list would, before anything is
    // written.
    std::vector<Image::ImageData> pictures;
    for (const std::string& path : tiles) {
        pictures.push_back(TRY(ReadPicture(path, c.files)));
        pictures.back().From.File = path; // for the recipe, as the window's list reads a tile
        const Image::ImageData& tile = pictures.back();
        // A readable picture can still be no tile. The first one that fails stops the command with
        // its actual size and depth, and nothing has been added to the grid yet.
        if (!Assembler::IsTile(tile))
            return Platform::Failure(
                Kind::NotATile, "is " + Describe(tile.Width, tile.Height, tile.BitCount), path);
    }
    // As the Assembler adds them: the key-colour rule, then the grid.
    document.AddAll(std::move(pictures));
    // The palette is read before Apply starts, so a file that cannot be read leaves the grid as it
    // was. Its name is kept beside its colours for the recipe. This has to come before RecipeOf
    // and ComposeTileset, since both work from the grid's state.
    if (const auto palette = c.options.find("--palette"); palette != c.options.end()) {
        const std::vector<Image::PaletteEntry> colours = Image::FullPalette(
            TRY(Image::ReadPaletteOrPicture(palette->second, c.files, Platform::RunStraight)));
        document.Apply("Use Palette", [&](Assembler::AssemblerState& grid) {
            grid.ChosenPalette = colours;
            grid.ChosenPaletteFile = palette->second;
            return true;
        });
    }
    // The recipe is known to be writable before the tileset is written.
    std::optional<Assembler::Recipe> recipe;
    if (const auto named = c.options.find("--recipe"); named != c.options.end()) {
        inputs.push_back(outputName);
        TRY(CheckNotRead(named->second, inputs, c.files));
        recipe = TRY(Assembler::RecipeOf(state, named->second, outputName,
                                         from != c.options.end() ? from->second : std::string()));
    }
    Image::ImageData tileset;
    Platform::NoProgress progress;
    Assembler::ComposeReport report;
    // Fills both the picture and the report. The report is gathered whether or not --report was
    // given; the option only decides if it is printed.
    Assembler::ComposeTileset(state, tileset, progress, &report);
    // The tileset goes first and the recipe second, and each "wrote" line comes only after its own
    // write succeeded. If the recipe's write fails, the tileset is already on disk and its line
    // has been printed.
    TRY(Image::WritePicture(outputName, tileset, c.files));
    c.out << "wrote " << outputName << " (" << Describe(tileset.Width, tileset.Height, 8) << ", "
          << Tiles(state.TileCount()) << ")\n";
    if (recipe) {
        TRY(Assembler::WriteRecipe(c.options.at("--recipe"), *recipe, c.files));
        c.out << "wrote " << c.options.at("--recipe") << " (its recipe)\n";
    }
    if (c.options.contains("--report"))
        c.out << Assembler::DescribeSavedColours(report) << "\n";
    return Success;
}

// The tileset a recipe makes, as the window's Save writes it; with --check, only whether the one
// on disk is it.
Result<int> Build(Context& c)
{
    const std::string& recipePath = c.args[0];
    // Both steps may fail on files: the first on the recipe itself, the second on the sources it
    // names. They finish before the output is looked at, so a missing source writes nothing, with
    // or without --check.
    const Assembler::Recipe recipe = TRY(Assembler::ReadRecipe(recipePath, c.files));
    const Assembler::AssemblerState state = TRY(Assembler::BuildGrid(recipe, recipePath, c.files));
    if (state.Empty())
        return Stop("the recipe holds no tile, and an empty tileset is never written", recipePath);
    Image::ImageData tileset;
    Platform::NoProgress progress;
    Assembler::ComposeTileset(state, tileset, progress);
    const auto output = c.options.find("-o");
    // A name given with -o is used as it stands. The name inside the recipe is worked out by
    // RecipeFilePath from the recipe's own path.
    const std::string outputName = output != c.options.end()
                                       ? output->second
                                       : Assembler::RecipeFilePath(recipePath, recipe.Tileset);
    // Returns before anything below can write. The pictures are compared once read, by size,
    // depth, palette and pixels. The read must come first in the chain, as onDisk means nothing if
    // it failed; a tileset that is missing or unreadable then counts as not the same, told on
    // standard output with status 1.
    if (c.options.contains("--check")) {
        Image::ImageData onDisk;
        const bool same =
            Image::ReadBitmap(outputName, onDisk, c.files, Platform::RunStraight).Ok() &&
            onDisk.Width == tileset.Width && onDisk.Height == tileset.Height &&
            onDisk.BitCount == tileset.BitCount && onDisk.Palette == tileset.Palette &&
            onDisk.Pixels == tileset.Pixels;
        c.out << outputName << (same ? " is what " : " is not what ") << recipePath << " makes\n";
        return same ? Success : Failure;
    }
    // Its own base and palette are the files it may read and write: both are read whole before
    // anything is written, and the base's cells make themselves again.
    std::vector<std::string> inputs = {recipePath};
    // A BaseCell of 0 or more marks a cell cut from the base, and no name is added for it. Only
    // tiles with a file of their own, and the recipe, are guarded, so a recipe may write its
    // result over the base it started from.
    for (const Assembler::RecipeTile& tile : recipe.Tiles)
        if (tile.BaseCell < 0)
            inputs.push_back(Assembler::RecipeFilePath(recipePath, tile.File));
    TRY(CheckNotRead(outputName, inputs, c.files));
    TRY(Image::WritePicture(outputName, tileset, c.files));
    c.out << "wrote " << outputName << " (" << Describe(tileset.Width, tileset.Height, 8) << ", "
          << Tiles(state.TileCount()) << ")\n";
    return Success;
}

// What the picture in `path` is made of: its tiles, the blank ones, the palette entries it uses
// and the tiles that repeat another.
Result<int> Report(Context& c)
{
    const std::string& path = c.args[0];
    const Image::ImageData picture = TRY(ReadPicture(path, c.files));
    // One tile at a time, made from the picture when it is needed: the report of a large tileset
    // costs little more memory than the picture itself.
    const int tiles = Assembler::WholeCells(picture);
    // Holds the picture by reference, so it must not outlive this function. A tile is made afresh
    // at each call and not kept, and the loops below that go over the tiles more than once pay for
    // that in time, not memory.
    const auto tileAt = [&picture](int i) { return Assembler::NumberedTile(picture, i); };
    // Whole columns and rows only, the remainder dropped. A picture of 200 x 150 gives 2 columns
    // of 2 rows, with 8 pixels on the right and 6 at the bottom outside the tiles, and the line
    // below then says that the rest is left out.
    const int columns = picture.Width / Image::TileWidth;
    const int rows = picture.Height / Image::TileHeight;
    c.out << path << ": " << Describe(picture.Width, picture.Height, picture.BitCount) << "\n"
          << "tiles: " << tiles;
    if (tiles > 0)
        c.out << " (" << columns << (columns == 1 ? " column" : " columns") << " of " << rows
              << ")";
    if (picture.Width % Image::TileWidth != 0 || picture.Height % Image::TileHeight != 0)
        c.out << "; the picture is no whole number of 96 x 72 tiles, the rest is left out";
    c.out << "\n";
    // Blank: the key colour alone, as the rip leaves such tiles out.
    const std::int32_t key = Assembler::ColourAt(picture, 0, 0);
    int blank = 0;
    // IsBlank's answer is added as 0 or 1.
    for (int i = 0; i < tiles; ++i)
        blank += Assembler::IsBlank(tileAt(i), key);
    c.out << "blank tiles: " << blank << "\n";
    if (picture.BitCount == 8) {
        const Assembler::ColourUse use = Assembler::ReportColours(picture);
        c.out << "palette entries used: " << use.EntriesUsed << " of 256\n";
        // Entries no pixel uses are passed over, so the list is as long as the number printed
        // above it and not always 256 lines.
        for (int i = 0; i < Image::PaletteEntries; ++i)
            if (use.PixelsOfEntry[std::size_t(i)] > 0)
                c.out << "  entry " << i << " "
                      << Assembler::ColourText(
                             Image::Colour::FromQuad(picture.Palette[std::size_t(i)]).Value())
                      << ": " << use.PixelsOfEntry[std::size_t(i)]
                      << (use.PixelsOfEntry[std::size_t(i)] == 1 ? " pixel" : " pixels") << "\n";
    } else {
        // A mark for each of the 2^24 colours: 2 MB, whatever the picture's size.
        std::vector<bool> seen(std::size_t{1} << 24);
        std::int64_t colours = 0;
        // Each colour counts once, when its mark is first set. The colour itself is the index, so
        // this relies on the tiles holding values from 0 to 16777215; anything outside would read
        // past the marks.
        for (int i = 0; i < tiles; ++i)
            for (const std::int32_t colour : tileAt(i))
                if (!seen[std::size_t(colour)]) {
                    seen[std::size_t(colour)] = true;
                    ++colours;
                }
        c.out << "palette: none (24 bits per pixel); the tiles hold " << colours << " colours\n";
    }
    // Takes the tile count and the function in place of a list of tiles. The key colour goes with
    // them so that blank tiles, which are all alike, are not reported as repeats of each other.
    const std::vector<Assembler::Duplicate> duplicates =
        Assembler::FindDuplicates(tiles, tileAt, key);
    c.out << "duplicates: " << (duplicates.empty() ? "none" : std::to_string(duplicates.size()))
          << "\n";
    for (const Assembler::Duplicate& duplicate : duplicates)
        c.out << "  " << Assembler::DescribeDuplicate(duplicate) << "\n";
    return Success;
}

// Compares two tilesets by colour, cell by cell: 0 when they hold the same, 1 when they differ,
// with a line for each tile that does; 2, as for a command line that does not fit, when either
// cannot be read, so a script never takes trouble for a difference.
Result<int> Diff(Context& c)
{
    const std::string& firstName = c.args[0];
    const std::string& secondName = c.args[1];
    Result<Image::ImageData> firstRead = ReadPicture(firstName, c.files);
    // The second file is read only if the first was. Otherwise the first one's error is put in its
    // place, so the single test below covers both reads and one line is told, not two.
    Result<Image::ImageData> secondRead =
        firstRead ? ReadPicture(secondName, c.files) : firstRead.Error();
    // Tilesets that cannot be compared are told as any failure, with the status of a command line
    // that does not fit: a script never takes trouble for a difference.
    if (!secondRead) {
        // Tell's own status is dropped on purpose: for a file that cannot be read it would be 1,
        // which here means that the tilesets differ.
        Tell(c.command, secondRead.Error(), c.err);
        return UsageError;
    }
    const Image::ImageData first = firstRead.ReleaseValue();
    const Image::ImageData second = secondRead.ReleaseValue();
    // Counts differing pixels that belong to no whole tile. Without it, two pictures that differ
    // only in a strip beyond the last column or row would pass as the same.
    std::int64_t outside = 0;
    const auto differences = Assembler::CompareTilesets(first, second, &outside);
    bool differ = !differences.empty() || outside > 0;
    // A different size is a difference in itself, even if no cell and no pixel outside the tiles
    // was reported, so it sets the status on its own.
    if (first.Width != second.Width || first.Height != second.Height) {
        c.out << firstName << " is " << first.Width << " x " << first.Height << ", " << secondName
              << " " << second.Width << " x " << second.Height << "\n";
        differ = true;
    }
    for (const Assembler::CellDifference& difference : differences)
        c.out << Assembler::DescribeDifference(difference, firstName, secondName) << "\n";
    if (outside > 0)
        c.out << "outside the tiles: " << outside
              << (outside == 1 ? " pixel differs" : " pixels differ") << "\n";
    // Failure is returned here as a plain status and not as a failure object, so Tell is not
    // called and standard error stays empty when the tilesets merely differ.
    return differ ? Failure : Success;
}

// For every tile of the first tileset, where it stands in the second: a line each, tab-separated
// under a header, so a map maker's own tools can renumber the maps drawn with the first.
Result<int> Renumber(Context& c)
{
    const Image::ImageData before = TRY(ReadPicture(c.args[0], c.files));
    const Image::ImageData after = TRY(ReadPicture(c.args[1], c.files));
    // The tiles are handed over as a count and a function for each side, numbered as report
    // numbers them. The lambdas borrow both pictures, and the table is complete before either goes
    // away.
    const auto table = Assembler::Renumber(
        Assembler::WholeCells(before), [&](int i) { return Assembler::NumberedTile(before, i); },
        Assembler::WholeCells(after), [&](int i) { return Assembler::NumberedTile(after, i); });
    c.out << Assembler::RenumberingText(table);
    return Success;
}

// An effect that cannot fail, as Transform takes it.
std::function<Result<void>(Image::ImageData&)> Always(void (*effect)(Image::ImageData&))
{
    // Captures the function pointer by value, so the result can be kept after this call has
    // returned.
    return [effect](Image::ImageData& image) -> Result<void> {
        effect(image);
        return {};
    };
}

// Reads IN, applies `effect` and writes OUT, the last two arguments of the command.
Result<int> Transform(Context& c, const std::function<Result<void>(Image::ImageData&)>& effect)
{
    // Counted from the end, because some effects take arguments of their own first. For "mosaic 4
    // in.bmp out.bmp" there are three, so IN is args[1] and OUT is args[2]. The table's minArgs
    // must be at least 2 for each command that comes here.
    const std::string& in = c.args[c.args.size() - 2];
    const std::string& out = c.args[c.args.size() - 1];
    TRY(CheckNotRead(out, {in}, c.files));
    Image::ImageData image = TRY(ReadPicture(in, c.files));
    // An effect works in memory and touches no file, so a Disk failure from it is told as memory
    // running out, with the input's name. Other refusals, such as the size refusal resample makes
    // once the depth is known, go on unchanged. Nothing has been written in either case.
    if (Result<void> done = Platform::Attempt([&] { return effect(image); }); !done) {
        if (FailedWith(done, Kind::Disk))
            return Platform::Failure::Disk(Platform::DiskError::OutOfMemory, OutOfMemoryWords, in);
        return done.ReleaseError();
    }
    TRY(Image::WritePicture(out, image, c.files));
    c.out << "wrote " << out << " (" << Describe(image.Width, image.Height, image.BitCount)
          << ")\n";
    return Success;
}

// Reads a size given on the command line, from 1 to 16777216; `what` names it in the refusal.
// Leading zeros are accepted, so "007" is 7.
Result<int> Number(const std::string& text, const char* what)
{
    // Digits only: no sign and no space on either side.
    constexpr long kLargest = 1 << 24;
    long value = 0;
    for (const char c : text) {
        // The value is tested before it is multiplied, so it is at most 16777216 going in and at
        // most 167772169 coming out, which fits even a 32-bit long however many digits follow.
        if (c < '0' || c > '9' || value > kLargest) {
            value = 0;
            break;
        }
        value = value * 10 + (c - '0');
    }
    // Zero serves for every refusal: an empty text never leaves it, a wrong character such as the
    // "a" in "12a" sets it back, and "0" itself is out of range. A number that passes the limit
    // with its last digit, as 16777217 does, is caught by the upper bound.
    if (value < 1 || value > kLargest)
        return Usage(std::string(what) + " must be a whole number from 1 to 16777216, not '" +
                     text + "'");
    return int(value);
}

// The size is tested twice because the picture's depth is known only after it is read, and the
// table's number of arguments has already made sure that both sizes are there.
Result<int> Resample(Context& c)
{
    const int width = TRY(Number(c.args[0], "the width"));
    const int height = TRY(Number(c.args[1], "the height"));
    // The size is checked before any work: a BMP file's sizes are 32-bit.
    auto tooLarge = [=](int bitCount) {
        return Stop("a picture of " + Describe(width, height, bitCount) +
                    " is too large for a BMP file");
    };
    // Tried first with 8 bits, the smaller of the two depths: what does not fit at that depth
    // cannot fit at 24 either, and is refused before the input is opened.
    if (!Image::FitsBmpFile(width, height, 8))
        return tooLarge(8);
    return Transform(c, [=](Image::ImageData& image) -> Result<void> {
        // A 24-bit picture takes three times the room. At 40000 x 40000, 8 bits need about 1.6 GB
        // but 24 bits about 4.8 GB, more than a 32-bit size can hold. It must stand before
        // ResampleImage, which would otherwise make that picture in memory.
        if (!Image::FitsBmpFile(width, height, image.BitCount))
            return tooLarge(image.BitCount);
        Image::ResampleImage(image, width, height);
        return {};
    });
}

// The table of commands, in the order the help prints them. It is built at the first call and
// shared from then on. Rows are filled by position, so their values must follow the order of
// Command's fields.
const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {"probe",
         "probe FILE...",
         "Prints each file's width, height and bits per pixel as its header gives them (for a "
         "PNG file the bits per pixel it is read into, its colour type and bits per sample), and "
         "which tabs of Quorvant would list it.",
         1,
         SIZE_MAX,
         {},
         Probe},
        {"convert",
         "convert IN OUT",
         "Reads the BMP file IN (8 or 24 bits per pixel, uncompressed) and writes the same "
         "picture to OUT in Quorvant's own layout: 8-bit stays 8-bit with its palette, 24-bit "
         "stays 24-bit. A PNG file IN gives its BMP twin: an indexed one 8-bit with its "
         "palette, any other 24-bit; its fully transparent pixels take the key colour (the "
         "top-left pixel's), and one partly transparent pixel makes it refused. An OUT ending in "
         ".png gets a PNG file of the same picture instead: 8-bit as an indexed PNG with its "
         "256-entry palette, 24-bit as true colour.",
         2,
         2,
         {},
         Convert},
        {"rip",
         "rip [--digits N] [--skip-blank] TILESET CHOSEN-NAME",
         "Cuts the 8-bit TILESET (sides multiples of 96 and 72) into 96 x 72 tile files named "
         "after CHOSEN-NAME with the tile number before its last four characters "
         "(grass.bmp gives grass1.bmp, grass2.bmp, ...), numbered down each column of tiles. "
         "--digits N pads the numbers with zeros to N digits (1 to 9: grass001.bmp); "
         "--skip-blank leaves out the tiles that hold only the key colour (the tileset's "
         "top-left colour), the others keeping their numbers. A CHOSEN-NAME ending in .png "
         "gives PNG tiles (grass.png gives grass1.png, ...).",
         2,
         2,
         {{"--digits", true}, {"--skip-blank", false}},
         Rip},
        {"assemble",
         "assemble -o OUT.bmp [--from TILESET.bmp] [--palette FILE] [--recipe R.quorvant] "
         "[--report] [--tiles-of "
         "NAME.bmp "
         "| TILE.bmp...]",
         "Adds each 96 x 72 TILE (8 or 24 bits per pixel) to a tileset in the order given, down "
         "each column of 12 and then the next, as the Assembler's \"Add to tileset\" does, and "
         "saves the tileset as the 8-bit OUT on the first tile's palette (a PNG when OUT ends in "
         ".png). At most 132 tiles. "
         "--from starts from the tiles of an 8-bit TILESET, as the Assembler opens one: its "
         "columns as tall as TILESET's and at least as many, a blank cell before its last tile a "
         "tile, the blank cells after it free cells that the tiles given fill first, so with no "
         "TILE given it writes that picture again; --report prints "
         "how many pixels of the tiles "
         "the palette changes in the save and the largest change, in levels of one channel. "
         "--tiles-of NAME takes the tiles a rip under NAME wrote, in number order (NAME1, NAME2, "
         "..., or padded as --digits made them), and fails naming the first one missing; tiles "
         "given by the shell of one such name out of number order bring a warning. "
         "--palette FILE saves onto the palette of FILE instead of the first tile's: a GIMP "
         "(.gpl) or JASC (.pal) palette, an Adobe colour table (.act), or an 8-bit picture; "
         "every pixel takes the entry nearest its colour (the lowest entry among equals) and free "
         "cells the entry nearest the key colour. "
         "--recipe R.quorvant writes beside OUT the recipe of what was assembled (the tiles "
         "given, --from's tileset as the base, --palette), which build makes OUT from again.",
         0,
         SIZE_MAX,
         {{"-o", true},
          {"--from", true},
          {"--palette", true},
          {"--recipe", true},
          {"--report", false},
          {"--tiles-of", true}},
         Assemble},
        {"build",
         "build [-o OUT] [--check] RECIPE",
         "Makes the tileset a recipe (a .quorvant file that the Assembler's File > \"Save "
         "Recipe...\" or assemble --recipe wrote) describes, byte for byte as the Assembler's "
         "Save writes it: each tile read from its file, its effects done again, the cells of "
         "the base tileset cut from it, onto the palette it names. Writes the tileset the recipe "
         "names, or OUT. A source that cannot be read fails naming it, and nothing is written. "
         "--check writes nothing, and exits with 1 when the tileset on disk is not what the "
         "recipe makes.",
         1,
         1,
         {{"-o", true}, {"--check", false}},
         Build},
        {"report",
         "report TILESET",
         "Tells what TILESET is made of: its 96 x 72 tiles (numbered down each column, as rip "
         "numbers them), the blank ones (the key colour alone), the palette entries its pixels "
         "use with the pixels of each (an 8-bit TILESET) or the colours its tiles hold (a 24-bit "
         "one), and the tiles that are the same as an earlier one, or the same mirrored, flipped "
         "or both (\"tile 5 is tile 3 mirrored\"); blank tiles are no duplicates.",
         1,
         1,
         {},
         Report},
        {"diff",
         "diff A B",
         "Compares the tilesets A and B by colour, cell by cell (a palette in another order that "
         "keeps every pixel's colour makes no difference). Prints nothing and exits with 0 when "
         "they hold the same tiles in the same cells; otherwise prints a line for each tile that "
         "differs (\"tile 3: 1 pixel differs, the largest change 12 levels\") and for each "
         "cell only one of them has, and exits with 1. Exits with 2 when the command line does "
         "not fit or a file cannot be read.",
         2,
         2,
         {},
         Diff},
        {"renumber",
         "renumber OLD NEW",
         "Tells, for every 96 x 72 tile of the tileset OLD (numbered down each column, as rip "
         "numbers them), its number in the tileset NEW, found by its pixels' colours: the "
         "earliest tile of NEW that is it as it is, or else mirrored, flipped or both (as report "
         "finds duplicates), or \"gone\". One line a tile, tab-separated under the header "
         "\"old new turned\", for remapping maps drawn with OLD.",
         2,
         2,
         {},
         Renumber},
        {"palette",
         "palette TILESET OUT",
         "Writes the palette of the 8-bit TILESET (or tile) to OUT, as a GIMP palette when OUT "
         "ends in .gpl, a JASC palette for .pal, an Adobe colour table for .act. The key colour "
         "(the top-left pixel's entry) is named \"key\" in a GIMP palette and is the "
         "transparent index of an Adobe colour table.",
         2,
         2,
         {},
         Palette},
        {"greyscale",
         "greyscale IN OUT",
         "Turns the picture in IN into shades of grey and writes it to OUT: an 8-bit picture "
         "through its palette, a 24-bit one pixel by pixel.",
         2,
         2,
         {},
         [](Context& c) { return Transform(c, Always(Image::GreyscaleImage)); }},
        {"mosaic",
         "mosaic N IN OUT",
         "Replaces each N x N block of a 24-bit picture by its average colour (N is lowered to "
         "the shorter side when larger). An 8-bit picture is written unchanged.",
         3,
         3,
         {},
         [](Context& c) -> Result<int> {
             std::int32_t size = TRY(Number(c.args[0], "the block size"));
             // Borrowing the local size is possible because Transform runs the effect before it
             // returns and does not keep it.
             return Transform(c, [&size](Image::ImageData& image) -> Result<void> {
                 Image::MosaicImage(image, size);
                 return {};
             });
         }},
        {"resample",
         "resample W H IN OUT",
         "Resizes the picture to W x H pixels by nearest neighbour.",
         4,
         4,
         {},
         Resample},
        {"rotate",
         "rotate cw|ccw IN OUT",
         "Turns the picture a quarter turn clockwise (cw) or anticlockwise (ccw).",
         3,
         3,
         {},
         [](Context& c) -> Result<int> {
             // Tested before Transform, so a wrong direction is told as a fault of the command
             // line without opening a file.
             if (c.args[0] != "cw" && c.args[0] != "ccw")
                 return Usage("the direction is cw or ccw, not '" + c.args[0] + "'");
             const std::int16_t direction = c.args[0] == "ccw" ? -1 : 1;
             return Transform(c, [direction](Image::ImageData& image) -> Result<void> {
                 Image::RotateImage(image, direction);
                 return {};
             });
         }},
    };
    return commands;
}

// Splits a command's arguments into options (anywhere on the line, "--" ends them) and the rest.
// Fails for an option the command does not take, one given twice, or one without its value: a
// value never starts with "-", so "-o --report" is not a file named --report.
Result<std::vector<std::string>> TakeOptions(const Command& command,
                                             const std::vector<std::string>& arguments,
                                             std::map<std::string, std::string>& options)
{
    // For "-o a.bmp t.bmp --report" this ends as {t.bmp}, while options holds -o with a.bmp and
    // --report with nothing. The arguments left keep their order, which assemble relies on for its
    // tiles.
    std::vector<std::string> rest;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // A lone "-" and an empty argument are plain arguments, as both are shorter than two
        // characters. After "--" everything is, so a file whose name starts with "-" can be given
        // there.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            rest.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const auto option = std::find_if(command.options.begin(), command.options.end(),
                                         [&arg](const Option& o) { return arg == o.name; });
        if (option == command.options.end())
            return Usage("unknown option '" + arg + "'");
        if (options.contains(arg))
            return Usage("the option " + arg + " is given twice");
        if (!option->takesValue) {
            // Makes an entry with an empty value, and that entry is the only trace that a flag was
            // given. It also lets the test above catch the flag if it comes a second time.
            options[arg];
            continue;
        }
        // The rule holds for file names too: "-o -x.bmp" is refused, while "-o ./-x.bmp" is taken.
        // The bound is tested first, so the next argument is looked at only when there is one.
        if (i + 1 >= arguments.size() || arguments[i + 1].starts_with('-'))
            return Usage("the option " + arg + " needs a value");
        // Steps over the value as well, so that it is not taken for a plain argument in the next
        // round.
        options[arg] = arguments[++i];
    }
    return rest;
}

// `text` broken into lines of at most 80 characters, each after `indent`.
std::string Wrapped(const std::string& text, const std::string& indent)
{
    std::string result, line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(pos, end - pos);
        // The 1 is the space before the word. With an indent of 6 and a line of 70, a word of 3
        // makes exactly 80 and stays; one of 4 makes 81 and starts a new line. A word too long for
        // any line is never cut but stands alone.
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > 80) {
            result += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        pos = end + 1;
    }
    // The last line gets no line end, and the callers add their own. An empty text gives the
    // indent alone.
    return result + indent + line;
}

// Prints the help for the whole tool. The part on commands is made from the table, while the text
// before and after it is fixed and has to be kept in step with the commands by hand, above all the
// exit statuses.
void PrintHelp(std::ostream& out)
{
    out << "Usage: quorvant-tool COMMAND [ARGUMENTS]\n"
           "The jobs of Quorvant without a window, for batch work and scripts. A failure is one\n"
           "line on standard error and a non-zero exit status. Every command that reads a BMP\n"
           "file reads a PNG file as well; what it writes is BMP, or PNG when the file's name\n"
           "ends in .png.\n\nCommands:\n";
    for (const Command& command : Commands())
        out << "  " << command.usage << "\n" << Wrapped(command.help, "      ") << "\n";
    out << "\nFiles written over keep their permissions, and their owner and group where the\n"
           "system allows it (as root, or a group the user is in), otherwise they become the\n"
           "user's. A link keeps pointing at its target, which gets the new picture, but a link\n"
           "another user planted in a sticky folder open to all (as /tmp) is refused, as are a\n"
           "read-only file, a folder, a device or a pipe. A file with more than one hard link gets "
           "the new\n"
           "picture under the name given; its other names keep the old one.\n";
    out << "\n'quorvant-tool COMMAND --help' describes one command; 'quorvant-tool --version'\n"
           "prints the version.\n\nExit status: 0 when the command did its work, 1 when it failed "
           "(the reason on\nstandard error), 2 when the command line does not fit the "
           "command\n(diff: 1 when the tilesets differ, 2 when it cannot compare them).\n";
}

// Only for the first argument of the line, where a command's name is expected. That is why the
// bare word "help" counts here.
bool IsHelp(const std::string& arg)
{
    return arg == "--help" || arg == "-h" || arg == "help";
}

// Whether a command's arguments ask for its help: "help" first, or --help or -h anywhere among
// the options (after "--" they are file names).
bool AsksForHelp(const std::vector<std::string>& arguments)
{
    // Only in first place, since further on "help" may be a file's name. To probe a file called
    // help first, "./help" or "-- help" gets past this test.
    if (!arguments.empty() && arguments[0] == "help")
        return true;
    // With no "--" on the line the search runs to the end. The options are not parsed yet at this
    // point, so "assemble -o --help" also shows the help.
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    return std::any_of(arguments.begin(), end,
                       [](const std::string& arg) { return arg == "--help" || arg == "-h"; });
}

// Finds the command and runs it, giving back the exit status. Each failure of the command comes
// back to one place at the end of the loop and is told there once.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   Platform::FileSystem& files)
{
    if (!args.empty() && args[0] == "--version") {
        out << "quorvant-tool " << Platform::ProgramInfo::Version << '\n';
        return Success;
    }
    if (args.empty() || IsHelp(args[0])) {
        // Help that was asked for is a success on standard output. An empty command line gets the
        // same text on standard error with status 2, so a script does not take it for a result.
        PrintHelp(args.empty() ? err : out);
        return args.empty() ? UsageError : Success;
    }
    for (const Command& command : Commands()) {
        if (args[0] != command.name)
            continue;
        const std::vector<std::string> arguments(args.begin() + 1, args.end());
        // Comes before the options and the number of arguments are checked, so help can be had on
        // a line that is otherwise wrong or incomplete.
        if (AsksForHelp(arguments)) {
            out << "Usage: quorvant-tool " << command.usage << "\n"
                << Wrapped(command.help, "") << "\n";
            return Success;
        }
        std::map<std::string, std::string> options;
        // A lambda, so that TRY and the returns inside it leave only this step and not
        // RunCommandLine. Wrong options, a wrong count and the command's own failures thus all end
        // up in the same Result.
        const auto ran = [&]() -> Result<int> {
            const std::vector<std::string> rest = TRY(TakeOptions(command, arguments, options));
            if (rest.size() < command.minArgs || rest.size() > command.maxArgs)
                return Usage("usage: quorvant-tool " + std::string(command.usage));
            const auto empty = [](const std::string& arg) { return arg.empty(); };
            // A flag has no value; every option that takes one names a file, but --digits.
            const auto emptyName = [&](const auto& option) {
                // Flags are let through because their value is always empty. An empty --digits is
                // let through as well, so that Rip can refuse it in words about numbers and not as
                // an empty file name.
                return option.second.empty() && option.first != "--digits" &&
                       std::any_of(
                           command.options.begin(), command.options.end(),
                           [&](const Option& o) { return o.takesValue && option.first == o.name; });
            };
            if (std::any_of(rest.begin(), rest.end(), empty) ||
                std::any_of(options.begin(), options.end(), emptyName))
                return Usage("an empty file name was given");
            Context context{command.name, rest, options, out, err, files};
            // Broad: a failure nobody foresaw ends the command with its one line, not a crash.
            try {
                return command.run(context);
            } catch (const std::bad_alloc&) {
                // This handler must stand before the one for std::exception, from which
                // std::bad_alloc is derived; the other way round it would never be reached. The
                // Disk kind with OutOfMemory is what makes Tell use the common words.
                return Platform::Failure::Disk(Platform::DiskError::OutOfMemory, OutOfMemoryWords);
            } catch (const std::exception& failure) {
                // The exception's own text becomes the reason, with no path, and the exit status
                // is 1.
                return Stop(failure.what());
            }
        };
        Result<int> status = ran();
        return status ? status.Value() : Tell(command.name, status.Error(), err);
    }
    // Reached only when no row of the table has the name, since a command that is found returns
    // from inside the loop.
    err << "quorvant-tool: unknown command '" << args[0] << "' (try quorvant-tool --help)\n";
    return UsageError;
}

} // namespace

// The way in for callers, with the streams and the file system passed in, so that the tool can be
// run without a process of its own. A result of 0 means that the work was done and that its output
// could be flushed.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            Platform::FileSystem& files)
{
    const int status = RunCommandLine(args, out, err, files);
    // Output that never reached its file (a full disk, a closed pipe) is a failure: a script
    // must not take a cut report for the whole one.
    errno = 0;
    out.flush();
    // A stream stays failed once a write to it has failed, so this also catches output lost long
    // before the flush, and not only what was still waiting.
    if (!out) {
        // Taken at once, because writing the message below may change errno. It is still 0 when
        // the stream failed earlier or the system gave no cause, and then the line ends without
        // one.
        const int cause = errno;
        err << "quorvant-tool: standard output could not be written"
            << (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string()) << '\n';
        // diff's 1 says that the tilesets differ; trouble is its 2.
        if (!args.empty() && args[0] == "diff")
            return UsageError;
        // Only a success is turned into a failure. A command that had already failed keeps its own
        // status, so a 2 for a wrong command line is not turned into a 1.
        return status == Success ? Failure : status;
    }
    return status;
}

} // namespace Tool
