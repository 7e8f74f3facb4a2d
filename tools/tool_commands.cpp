#include "tools/tool_commands.h"

#include <functional>
#include <ostream>
#include <stdexcept>

#include "assembler/composition.h"
#include "assembler/tile_grid.h"
#include "image/bitmap_header.h"
#include "image/bmp_file.h"
#include "image/bmp_layout.h"
#include "image/further_effects.h"
#include "image/image_effects.h"
#include "image/tile_image.h"
#include "platform/file_error.h"
#include "platform/memory_surface.h"
#include "platform/progress.h"
#include "platform/user_interface.h"
#include "ripper/rip_tiles.h"

namespace Tool {

namespace {

// Whatever stops a command; its text is the one line the user sees.
struct CommandFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The tool has no one to answer a dialog: every message box the core shows (a disk error, an
// unsupported or damaged file) ends the command as a failure instead of going on with a damaged
// picture.
class ToolUserInterface : public Platform::UserInterface
{
public:
    Platform::Answer ShowMessage(const std::string& text, const std::string&, Platform::Buttons,
                                 Platform::Icon) override
    {
        throw CommandFailure(text);
    }
    std::string AskSaveFileName(const std::string&) override { return {}; }
    void SetWaitPointer(bool) override {}
    [[noreturn]] void EndProgramNow() override { throw CommandFailure("Unrecoverable Error"); }
};

struct Context
{
    const std::vector<std::string>& args; // the command's own arguments
    std::ostream& out;
    std::ostream& err;
    Platform::FileSystem& files;
};

struct Command
{
    const char* name;
    const char* usage;
    const char* help;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::function<int(Context&)> run;
};

// Opening the file first gives the real reason (no such file, access denied) in one line.
void CheckReadable(const std::string& path, Platform::FileSystem& files)
{
    try {
        files.OpenForReading(path)->Close();
    } catch (const Platform::FileError& failure) {
        throw CommandFailure(path + ": " + failure.Description());
    }
}

// The reader's message box says only "Image format unsupported"; a script's user wants the why.
void CheckLayout(const std::string& path, Platform::FileSystem& files)
{
    std::uint8_t headers[modFileBMP::HeadersSize] = {};
    auto file = files.OpenForReading(path);
    const std::size_t got = file->ReadUpTo(0, headers, sizeof headers);
    const auto check = modFileBMP::CheckBmpLayout(headers, got, file->Size());
    if (check.Verdict == modFileBMP::BmpVerdict::UnsupportedFormat)
        throw CommandFailure(path + ": Image format unsupported (" + check.Reason + ")");
}

ImageData ReadPicture(const std::string& path, Platform::FileSystem& files)
{
    CheckReadable(path, files);
    CheckLayout(path, files);
    ToolUserInterface ui;
    ImageData image;
    try {
        modFileBMP::ReadBitmap(path, image, files, ui);
    } catch (const CommandFailure& failure) {
        throw CommandFailure(path + ": " + failure.what());
    }
    return image;
}

std::string Describe(std::int64_t width, std::int64_t height, int bitCount)
{
    return std::to_string(width) + " x " + std::to_string(height) + ", " +
           std::to_string(bitCount) + " bits per pixel";
}

int Probe(Context& c)
{
    int status = Success;
    for (const std::string& path : c.args) {
        try {
            CheckReadable(path, c.files);
        } catch (const CommandFailure& failure) {
            c.err << "quorvant-tool: probe: " << failure.what() << '\n';
            status = Failure;
            continue;
        }
        const auto header = TileModule::ReadBitmapHeader(path, c.files);
        std::string tabs;
        for (auto [tab, name] : {std::pair{TileModule::AssemblerTab, "Assembler"},
                                 {TileModule::RipperTab, "Ripper"},
                                 {TileModule::ViewerTab, "Viewer"}}) {
            if (TileModule::SuitsTab(tab, header))
                tabs += (tabs.empty() ? "" : ", ") + std::string(name);
        }
        c.out << path << ": " << Describe(header.Width, header.Height, header.BitCount)
              << "; listed on: " << (tabs.empty() ? "no tab" : tabs) << '\n';
    }
    return status;
}

int Convert(Context& c)
{
    ImageData image = ReadPicture(c.args[0], c.files);
    modImageEffects::FlipVertical(image); // the file's rows run bottom-up
    try {
        modFileBMP::WriteBitmap(c.args[1], image, c.files);
    } catch (const Platform::FileError& failure) {
        throw CommandFailure(c.args[1] + ": " + failure.Description());
    }
    c.out << "wrote " << c.args[1] << " (" << Describe(image.Width, image.Height, image.BitCount)
          << ")\n";
    return Success;
}

int Rip(Context& c)
{
    const std::string& tileset = c.args[0];
    const std::string& chosen = c.args[1];
    const ImageData source = ReadPicture(tileset, c.files);
    if (std::string refusal = Ripper::RipRefusal(source); !refusal.empty())
        throw CommandFailure(tileset + " cannot be ripped: " + refusal + " (it is " +
                             Describe(source.Width, source.Height, source.BitCount) + ")");
    int written = 0;
    try {
        Ripper::RipTiles(source, chosen, c.files, [&written](std::int16_t n) { written = n; });
    } catch (const Ripper::TileWriteError& failure) {
        throw CommandFailure(failure.FileName() + ": " + failure.Reason() + " (" +
                             std::to_string(failure.TilesWritten()) + " of " +
                             std::to_string(failure.TileCount()) + " tiles written)");
    }
    c.out << "wrote " << written << " tiles: " << Ripper::TileFileName(chosen, 1) << " to "
          << Ripper::TileFileName(chosen, written) << '\n';
    return Success;
}

int Assemble(Context& c)
{
    if (c.args[0] != "-o")
        throw CommandFailure("the output file comes first: assemble -o OUT.bmp TILE.bmp...");
    const std::string& output = c.args[1];
    const std::vector<std::string> tiles(c.args.begin() + 2, c.args.end());
    const int room = TileModule::GridColumns * TileModule::GridRows;
    if (int(tiles.size()) > room)
        throw CommandFailure(std::to_string(tiles.size()) + " tiles given, but a tileset holds " +
                             std::to_string(room));
    // Every tile is checked, as the Assembler's file list would, before anything is written.
    for (const std::string& path : tiles) {
        CheckReadable(path, c.files);
        const auto header = TileModule::ReadBitmapHeader(path, c.files);
        if (!TileModule::SuitsTab(TileModule::AssemblerTab, header))
            throw CommandFailure(path + " is not a 96 x 72 tile of 8 or 24 bits per pixel (it is " +
                                 Describe(header.Width, header.Height, header.BitCount) + ")");
    }
    TileModule::AssemblerState state;
    ToolUserInterface ui;
    Platform::MemorySurface preview(TileWidth, TileHeight);
    Platform::MemorySurface zoom(3 * TileWidth, 3 * TileHeight);
    for (const std::string& path : tiles) {
        // As the "Add to tileset" command: the tile as the file list loads it, shown in the
        // preview, then the key-colour rule and the grid.
        ImageData tile = ReadPicture(path, c.files);
        preview.Clear();
        TileModule::DrawImage(preview, tile);
        TileModule::ApplyKeyColour(state, tile);
        TileModule::AddTile(state, tile, preview, zoom, ui);
    }
    ImageData tileset;
    Platform::NoProgress progress;
    TileModule::ComposeTileset(state, tileset, progress);
    try {
        modFileBMP::WriteBitmap(output, tileset, c.files);
    } catch (const Platform::FileError& failure) {
        throw CommandFailure(output + ": " + failure.Description());
    }
    c.out << "wrote " << output << " (" << Describe(tileset.Width, tileset.Height, 8) << ", "
          << tiles.size() << " tiles)\n";
    return Success;
}

// Reads IN, applies `effect` and writes OUT, the last two arguments of the command.
int Transform(Context& c, const std::function<void(ImageData&)>& effect)
{
    const std::string& in = c.args[c.args.size() - 2];
    const std::string& out = c.args[c.args.size() - 1];
    ImageData image = ReadPicture(in, c.files);
    effect(image);
    modImageEffects::FlipVertical(image);
    try {
        modFileBMP::WriteBitmap(out, image, c.files);
    } catch (const Platform::FileError& failure) {
        throw CommandFailure(out + ": " + failure.Description());
    }
    c.out << "wrote " << out << " (" << Describe(image.Width, image.Height, image.BitCount)
          << ")\n";
    return Success;
}

int Number(const std::string& text, const char* what)
{
    try {
        std::size_t used = 0;
        const long value = std::stol(text, &used);
        if (used == text.size() && value >= 1 && value <= 1 << 24)
            return int(value);
    } catch (const std::exception&) {
    }
    throw CommandFailure(std::string(what) + " must be a whole number from 1 up, not '" + text +
                         "'");
}

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {"probe", "probe FILE...",
         "Prints each file's width, height and bits per pixel as its header gives them, and "
         "which tabs of Quorvant would list it.",
         1, SIZE_MAX, Probe},
        {"convert", "convert IN OUT",
         "Reads the BMP file IN (8 or 24 bits per pixel, uncompressed) and writes the same "
         "picture to OUT in Quorvant's own layout: 8-bit stays 8-bit with its palette, 24-bit "
         "stays 24-bit.",
         2, 2, Convert},
        {"rip", "rip TILESET CHOSEN-NAME",
         "Cuts the 8-bit TILESET (sides multiples of 96 and 72) into 96 x 72 tile files named "
         "after CHOSEN-NAME with the tile number before its last four characters "
         "(grass.bmp gives grass1.bmp, grass2.bmp, ...), numbered down each column of tiles.",
         2, 2, Rip},
        {"assemble", "assemble -o OUT.bmp TILE.bmp...",
         "Adds each 96 x 72 TILE (8 or 24 bits per pixel) to a tileset in the order given, down "
         "each column of 12 and then the next, as the Assembler's \"Add to tileset\" does, and "
         "saves the tileset as the 8-bit OUT on the first tile's palette. At most 132 tiles.",
         3, SIZE_MAX, Assemble},
        {"greyscale", "greyscale IN OUT",
         "Turns the picture in IN into shades of grey and writes it to OUT: an 8-bit picture "
         "through its palette, a 24-bit one pixel by pixel.",
         2, 2, [](Context& c) { return Transform(c, modImageEffects::GreyscaleImage); }},
        {"mosaic", "mosaic N IN OUT",
         "Replaces each N x N block of a 24-bit picture by its average colour (N is lowered to "
         "the shorter side when larger). An 8-bit picture is written unchanged.",
         3, 3,
         [](Context& c) {
             std::int32_t size = Number(c.args[0], "the block size");
             return Transform(
                 c, [&size](ImageData& image) { modImageEffects::MosaicImage(image, size); });
         }},
        {"resample", "resample W H IN OUT",
         "Resizes the picture to W x H pixels by nearest neighbour.", 4, 4,
         [](Context& c) {
             const int width = Number(c.args[0], "the width");
             const int height = Number(c.args[1], "the height");
             return Transform(c, [=](ImageData& image) {
                 modImageEffects::ResampleImage(image, width, height);
             });
         }},
        {"rotate", "rotate cw|ccw IN OUT",
         "Turns the picture a quarter turn clockwise (cw) or anticlockwise (ccw).", 3, 3,
         [](Context& c) {
             if (c.args[0] != "cw" && c.args[0] != "ccw")
                 throw CommandFailure("the direction is cw or ccw, not '" + c.args[0] + "'");
             const std::int16_t direction = c.args[0] == "ccw" ? -1 : 1;
             return Transform(c, [direction](ImageData& image) {
                 modImageEffects::RotateImage(image, direction);
             });
         }},
    };
    return commands;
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
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > 80) {
            result += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        pos = end + 1;
    }
    return result + indent + line;
}

void PrintHelp(std::ostream& out)
{
    out << "Usage: quorvant-tool COMMAND [ARGUMENTS]\n"
           "The jobs of Quorvant without a window, for batch work and scripts. A failure is one\n"
           "line on standard error and a non-zero exit status.\n\nCommands:\n";
    for (const Command& command : Commands())
        out << "  " << command.usage << "\n" << Wrapped(command.help, "      ") << "\n";
    out << "\n'quorvant-tool COMMAND --help' describes one command.\n";
}

bool IsHelp(const std::string& arg)
{
    return arg == "--help" || arg == "-h" || arg == "help";
}

} // namespace

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            Platform::FileSystem& files)
{
    if (args.empty() || IsHelp(args[0])) {
        PrintHelp(args.empty() ? err : out);
        return args.empty() ? UsageError : Success;
    }
    for (const Command& command : Commands()) {
        if (args[0] != command.name)
            continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (!rest.empty() && IsHelp(rest[0])) {
            out << "Usage: quorvant-tool " << command.usage << "\n"
                << Wrapped(command.help, "") << "\n";
            return Success;
        }
        if (rest.size() < command.minArgs || rest.size() > command.maxArgs) {
            err << "quorvant-tool: usage: quorvant-tool " << command.usage << '\n';
            return UsageError;
        }
        Context context{rest, out, err, files};
        try {
            return command.run(context);
        } catch (const std::exception& failure) {
            err << "quorvant-tool: " << command.name << ": " << failure.what() << '\n';
        }
        return Failure;
    }
    err << "quorvant-tool: unknown command '" << args[0] << "' (try quorvant-tool --help)\n";
    return UsageError;
}

} // namespace Tool
