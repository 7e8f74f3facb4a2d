/*
 * Calls the command-line tool's commands inside the test process and checks their exit status, the
 * text on the two streams and the files left on the disk. The tests put small generated bitmaps
 * into the fixture's folder, hand argument lists to Run, and then look at out, err and what was
 * written. The expected results come from the source pictures, from slow reference searches and
 * compositions, or from a second route through the tool that must give the same bytes. Two tests
 * call Tool::RunTool themselves, to pass a stream or a file system that fails, and must then empty
 * the streams by hand. Tests that change the working folder or a file's permissions put them back
 * before they end.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "assembler/failure_text.h"
#include "image/bmp_file.h"
#include "image/image_effects.h"
#include "platform/this_machine.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/tool_fixture.h"
#include "tools/tool_commands.h"

namespace {

using TestSupport::Bytes;
using TestSupport::ToolCommand;

using TestSupport::MakeBmp;
using TestSupport::TestPicture;

// The two pictures fall on different sides of the listing: one of exactly 96 x 72 is a tile for
// the Assembler, a wider one of 8 bits is a set for the Ripper and the Viewer. The output is
// compared as a whole, so the lines must also come in the order of the arguments.
TEST_F(ToolCommand, ProbeSaysSizeDepthAndTabs)
{
    const auto tile = Put("tile.bmp", MakeBmp(TestPicture(96, 72, 24)));
    const auto set = Put("set.bmp", MakeBmp(TestPicture(288, 72, 8)));
    EXPECT_EQ(Run({"probe", tile, set}), Tool::Success);
    EXPECT_EQ(out.str(), tile + ": 96 x 72, 24 bits per pixel; listed on: Assembler\n" + set +
                             ": 288 x 72, 8 bits per pixel; listed on: Ripper, Viewer\n");
    // The missing file is named first, so the line for tile.bmp shows that probe goes on after a
    // failure and still ends with Failure.
    EXPECT_EQ(Run({"probe", dir / "missing.bmp", tile}), Tool::Failure);
    ExpectOneErrorLine("missing.bmp: File not found");
    EXPECT_NE(out.str().find("tile.bmp"), std::string::npos);

    // What the reader refuses is no picture of any size.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The eight bytes are the PNG signature, and the 52 ones behind them are no IHDR chunk. So the
    // file is recognised as a PNG by its start and has to be refused for its header, not as an
    // unknown kind.
    png.resize(60, 1);
    const struct
    {
        std::string path;
        const char* says;
    } refused[] = {
        {Put("text.bmp", std::vector<std::uint8_t>(80, 'a')), "not a BMP or PNG file"},
        {Put("png.bmp", png), "a PNG file whose header is damaged"},
        {Put("empty.bmp", {}), "the file is empty"},
        {dir.Path().string(), "This is a folder, not a file"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(Run({"probe", r.path}), Tool::Failure) << r.path;
        ExpectOneErrorLine(r.path + ": " + r.says);
        // A refused file gets its line on the error stream alone; standard output stays empty and
        // shows no made-up size.
        EXPECT_EQ(out.str(), "") << r.path;
    }
}

TEST_F(ToolCommand, ConvertWritesThePictureInTheProgramsLayout)
{
    for (int bits : {8, 24}) {
        // A width of 97 makes the rows need padding to a multiple of four bytes: 97 become 100 at
        // 8 bits, 291 become 292 at 24.
        const Image::ImageData picture = TestPicture(97, 5, bits);
        // The input is laid out unlike the expected output: a 124-byte info header, rows from the
        // top and an image size of zero. A convert that merely copied the file would fail the byte
        // comparison below.
        const auto in = Put(
            "in.bmp", MakeBmp(picture, {.InfoSize = 124, .TopDown = true, .SizeImageZero = true}));
        const std::string outName = dir / "out.bmp";
        ASSERT_EQ(Run({"convert", in, outName}), Tool::Success) << err.str();
        EXPECT_EQ(Read(outName), picture);
        std::ifstream written(outName, std::ios::binary);
        const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(written), {});
        // Reading the file back proves the picture; this comparison with MakeBmp's default layout
        // also proves header, row order and padding.
        EXPECT_EQ(bytes, MakeBmp(picture)) << bits;
    }
}

TEST_F(ToolCommand, ConvertFailsWithOneLineOnBadInput)
{
    EXPECT_EQ(Run({"convert", dir / "none.bmp", dir / "out.bmp"}), Tool::Failure);
    ExpectOneErrorLine("none.bmp: File not found");
    const auto fourBit = Put("four.bmp", MakeBmp(TestPicture(8, 8, 8), {.BitCount = 4}));
    EXPECT_EQ(Run({"convert", fourBit, dir / "out.bmp"}), Tool::Failure);
    ExpectOneErrorLine("Image format unsupported");
    // Whole, the file would have 54 + 1024 + 6912 = 7990 bytes. Cut to 2000 it still has its
    // headers and palette, but only 922 bytes of pixels, so the damage shows only when sizes are
    // compared.
    const auto cut = Put("cut.bmp", MakeBmp(TestPicture(96, 72, 8), {.TruncateTo = 2000}));
    EXPECT_EQ(Run({"convert", cut, dir / "out.bmp"}), Tool::Failure);
    ExpectOneErrorLine("damaged");
    // The three calls above name the same output, so this one check shows that none of the
    // refusals left a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp"));
}

TEST_F(ToolCommand, RipWritesNumberedTilesInColumnOrder)
{
    // 288 x 144 gives three columns of two tiles, the smallest kind of set in which going down the
    // columns differs from going along the rows.
    const Image::ImageData source = TestPicture(288, 144, 8);
    const auto set = Put("set.bmp", MakeBmp(source));
    ASSERT_EQ(Run({"rip", set, dir / "t.bmp"}), Tool::Success) << err.str();
    for (int n = 1; n <= 6; ++n) {
        const Image::ImageData tile = Read(dir / ("t" + std::to_string(n) + ".bmp"));
        // With two rows to a column, n = 4 gives column 3 / 2 = 1 and row 3 % 2 = 1, so that
        // tile's pixels start at 72 * 288 + 96 = 20832 in the source. Counted along the rows, tile
        // 4 would be column 0, row 1.
        const int column = (n - 1) / 2, row = (n - 1) % 2;
        EXPECT_EQ(tile.Palette, source.Palette);
        // 96 and 288 are multiples of four, so the 8-bit rows need no padding and the widths serve
        // as strides.
        for (int y = 0; y < 72; ++y)
            EXPECT_TRUE(std::equal(&tile.Pixels[y * 96], &tile.Pixels[y * 96 + 96],
                                   &source.Pixels[(row * 72 + y) * 288 + column * 96]))
                << "tile " << n << " row " << y;
    }
    // Six cells give six files; a seventh would mean that the cut ran past the last cell.
    EXPECT_FALSE(std::filesystem::exists(dir / "t7.bmp"));
}

TEST_F(ToolCommand, RipNumbersTheFileNameAndNoFolder)
{
    const auto set = Put("set.bmp", MakeBmp(TestPicture(96, 72, 8)));
    std::filesystem::create_directories(dir.Path() / "out");
    // In a name like "t.bmp" the number stands four characters before the end. Counted that way
    // over the whole path, "out/a" would become "o1ut/a". This folder exists so that such a wrong
    // path could be written to, and would be noticed below.
    std::filesystem::create_directories(dir.Path() / "o1ut");
    ASSERT_EQ(Run({"rip", set, dir / "out/a"}), Tool::Success) << err.str();
    // With no extension to stand before, and a file name shorter than four characters, the number
    // goes to the front of the name: "a" becomes "1a".
    EXPECT_EQ(out.str(), "wrote 1 tile: " + dir / "out/1a" + "\n");
    // The set is a single tile, so the ripped picture must equal its source whole, palette
    // included.
    EXPECT_EQ(Read(dir / "out/1a"), Read(set));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "o1ut"));
}

TEST_F(ToolCommand, RipPadsTheNumbersAndLeavesOutBlankTiles)
{
    // Three tiles down one column, the second only the key colour.
    Image::ImageData picture = TestPicture(96, 216, 8);
    // The key colour is the index of the picture's top-left pixel. Written over 96 * 72 = 6912
    // pixels from index 6912 on, it fills rows 72 to 143, which are the second tile.
    std::fill_n(picture.Pixels.begin() + 96 * 72, 96 * 72, picture.Pixels[0]);
    const auto set = Put("set.bmp", MakeBmp(picture));
    ASSERT_EQ(Run({"rip", "--digits", "3", "--skip-blank", set, dir / "grass.bmp"}), Tool::Success)
        << err.str();
    // A tile left out keeps its number: the files are 001 and 003, not 001 and 002, so a number
    // still tells the cell a tile came from.
    EXPECT_EQ(out.str(), "wrote 2 tiles: " + dir / "grass001.bmp" + " to " + dir / "grass003.bmp" +
                             " (1 blank left out)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "grass002.bmp"));
    // The values just outside the range on both sides, a word, and an empty argument are refused
    // with the same line.
    for (const char* digits : {"0", "10", "x", ""}) {
        EXPECT_EQ(Run({"rip", "--digits", digits, set, dir / "t.bmp"}), Tool::UsageError);
        ExpectOneErrorLine("--digits must be a whole number from 1 to 9");
    }
}

TEST_F(ToolCommand, AssembleTakesARipsTilesBackInNumberOrder)
{
    // 132 tiles ripped and assembled again by their names: the same file, padded or not. Each
    // tile's corner has the key colour, as in a tileset of the game.
    Image::ImageData tileset = TestSupport::TestTileset({11, 12});
    // The set is 11 * 96 = 1056 pixels wide, so the cell in column c and row r starts at r * 72 *
    // 1056 + c * 96; for column 1, row 1 that is 76128.
    for (int c = 0; c < 11; ++c)
        for (int r = 0; r < 12; ++r)
            tileset.Pixels[std::size_t(r) * 72 * 1056 + std::size_t(c) * 96] = tileset.Pixels[0];
    const auto set = Put("set.bmp", MakeBmp(tileset));
    std::filesystem::create_directories(dir.Path() / "out");
    // With one digit the names run from grass1 to grass132, where sorting by text would put
    // grass10 before grass2. With three they run from grass001 to grass132. Both must lead back to
    // the same file, so the order has to come from the numbers.
    for (const char* digits : {"1", "3"}) {
        ASSERT_EQ(Run({"rip", "--digits", digits, set, dir / "out/grass.bmp"}), Tool::Success);
        ASSERT_EQ(Run({"assemble", "-o", dir / "again.bmp", "--tiles-of", dir / "out/grass.bmp"}),
                  Tool::Success)
            << err.str();
        EXPECT_EQ(Bytes(dir / "again.bmp"), Bytes(set)) << digits;
        // The folder is emptied after each pass, so that padded and unpadded names do not stand
        // side by side when --tiles-of looks for them.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "out"))
            std::filesystem::remove(entry.path());
    }

    // A gap, or no first tile, is named.
    ASSERT_EQ(Run({"rip", set, dir / "out/grass.bmp"}), Tool::Success);
    // Tiles 6 to 132 remain behind the gap. Taking the first missing number for the end of the run
    // would make a tileset of four tiles without a word; it has to be an error.
    std::filesystem::remove(dir.Path() / "out/grass5.bmp");
    EXPECT_EQ(Run({"assemble", "-o", dir / "b.bmp", "--tiles-of", dir / "out/grass.bmp"}),
              Tool::Failure);
    ExpectOneErrorLine(dir / "out/grass5.bmp is missing");
    EXPECT_EQ(Run({"assemble", "-o", dir / "b.bmp", "--tiles-of", dir / "out/none.bmp"}),
              Tool::Failure);
    ExpectOneErrorLine(dir / "out/none1.bmp is missing");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "b.bmp"));
    // --tiles-of and tiles given by name do not go together in one call. That is a misuse of the
    // command line, hence UsageError, though the files named exist.
    EXPECT_EQ(Run({"assemble", "-o", dir / "b.bmp", "--tiles-of", dir / "out/grass.bmp",
                   dir / "out/grass1.bmp"}),
              Tool::UsageError);

    // The shell's order of one rip's names: kept, with one line on the first pair out of order.
    const std::string one = dir / "out/grass1.bmp", two = dir / "out/grass2.bmp",
                      ten = dir / "out/grass10.bmp";
    ASSERT_EQ(Run({"assemble", "-o", dir / "c.bmp", one, ten, two}), Tool::Success);
    // A warning leaves the status at Success. The pair told is 10 before 2; 1 before 10 is in
    // order and goes unmentioned.
    ExpectOneErrorLine("warning: " + ten + " is given before " + two);
    ASSERT_EQ(Run({"assemble", "-o", dir / "d.bmp", one, two, ten}), Tool::Success);
    // Here the order is right by number although "grass10.bmp" sorts before "grass2.bmp" as text,
    // so a comparison of the plain strings would warn wrongly.
    EXPECT_EQ(err.str(), "");
}

TEST_F(ToolCommand, RipRefusesWhatCannotBeCut)
{
    // The height fits and only the width does not: 100 is no multiple of 96.
    const auto wide = Put("wide.bmp", MakeBmp(TestPicture(100, 72, 8)));
    EXPECT_EQ(Run({"rip", wide, dir / "t.bmp"}), Tool::Failure);
    ExpectOneErrorLine("multiple of 96");
    // 288 x 144 divides evenly into tiles, so only the depth of 24 bits can be what is refused.
    const auto deep = Put("deep.bmp", MakeBmp(TestPicture(288, 144, 24)));
    EXPECT_EQ(Run({"rip", deep, dir / "t.bmp"}), Tool::Failure);
    ExpectOneErrorLine("only 8-bit");
    // The picture is sound, but nothing has made the folder "no", and rip does not make it either.
    EXPECT_EQ(Run({"rip", Put("set.bmp", MakeBmp(TestPicture(96, 72, 8))), dir / "no/t.bmp"}),
              Tool::Failure);
    ExpectOneErrorLine("Path not found");
}

TEST_F(ToolCommand, AssembleWritesTheTilesetTheAssemblerWould)
{
    std::vector<std::string> args = {"assemble", "-o", dir / "set.bmp"};
    std::vector<Image::ImageData> tiles;
    // Thirteen tiles are one more than a column of 12 holds, so the second column has one tile and
    // eleven empty cells. Tiles 3, 7 and 11 are of 24 bits, which forces the composition to fit
    // their colours into the one palette.
    for (int n = 0; n < 13; ++n) {
        tiles.push_back(TestPicture(96, 72, n % 4 == 3 ? 24 : 8, n + 3)); // corner index 3
        args.push_back(Put("t" + std::to_string(n) + ".bmp", MakeBmp(tiles.back())));
    }
    ASSERT_EQ(Run(args), Tool::Success) << err.str();
    std::ifstream in(dir / "set.bmp", std::ios::binary);
    const std::vector<std::uint8_t> file(std::istreambuf_iterator<char>(in), {});
    // 54 bytes of headers, 256 palette entries of four bytes, and two columns by twelve rows of
    // tiles at one byte a pixel: 166966 bytes.
    ASSERT_EQ(file.size(), 54u + 1024 + 192 * 864);
    // Byte 28 is the low byte of the BMP header's bits per pixel: the result has 8 even with
    // 24-bit tiles among the sources.
    EXPECT_EQ(file[28], 8);
    // The file's rows are the composition, bottom row first; the empty cells of column 1 (rows
    // 1 to 11, the first 792 rows of the file) hold the first tile's top-left index.
    Image::ImageData expected = TestSupport::ComposeExhaustively(TestSupport::GridOf(tiles));
    // The reference composition has its rows from the top, so it is turned over to be compared
    // with the file's bytes as they stand.
    Image::FlipVertical(expected);
    EXPECT_TRUE(std::equal(expected.Pixels.begin(), expected.Pixels.end(), file.begin() + 1078));
    // Pixels start at 1078 = 54 + 1024 and a row has 192 bytes. Place 100 of a row lies in column
    // 1, which begins at 96.
    for (int y = 0; y < 792; ++y)
        ASSERT_EQ(file[1078 + y * 192 + 100], 3) << y;
}

TEST_F(ToolCommand, AssembleRefusesWhatTheAssemblerWouldNotList)
{
    const auto tile = Put("tile.bmp", MakeBmp(TestPicture(96, 72, 8)));
    const auto wide = Put("wide.bmp", MakeBmp(TestPicture(100, 72, 8)));
    // The good tile comes first, so the message has to pick out the second one, with its path and
    // its real size.
    EXPECT_EQ(Run({"assemble", "-o", dir / "set.bmp", tile, wide}), Tool::Failure);
    ExpectOneErrorLine("Only tiles of 96 x 72 pixels can be added to a tileset: " + wide +
                       " is 100 x 72, 8 bits per pixel.");
    std::vector<std::string> tooMany = {"assemble", "-o", dir / "set.bmp"};
    // One path given 133 times counts as 133 tiles, one more than the 11 columns of 12 that a
    // tileset holds.
    tooMany.insert(tooMany.end(), 133, tile);
    EXPECT_EQ(Run(tooMany), Tool::UsageError);
    ExpectOneErrorLine("133 tiles given, but a tileset holds 132");
    // The same count found on the disk is no slip of the command line: a failure naming them.
    const std::vector<std::uint8_t> bytes = MakeBmp(TestPicture(96, 72, 8));
    for (int n = 1; n <= 133; ++n)
        Put("r" + std::to_string(n) + ".bmp", bytes);
    EXPECT_EQ(Run({"assemble", "-o", dir / "set.bmp", "--tiles-of", dir / "r.bmp"}), Tool::Failure);
    ExpectOneErrorLine("--tiles-of " + (dir / "r.bmp") + " found 133 tiles (" + (dir / "r1.bmp") +
                       " to " + (dir / "r133.bmp") + "), but a tileset holds 132");
    // One check for the three refusals above, as they share the output's name.
    EXPECT_FALSE(std::filesystem::exists(dir / "set.bmp"));
}

TEST_F(ToolCommand, ImageOperationsReadAndWriteBitmaps)
{
    const auto in = Put("in.bmp", MakeBmp(TestPicture(96, 72, 24)));
    // The order matters: the last case leaves out.bmp turned anticlockwise, and the pixel check
    // after the loop relies on that.
    const struct
    {
        std::vector<std::string> command;
        int width, height;
    } cases[] = {
        {{"greyscale"}, 96, 72},    {{"mosaic", "8"}, 96, 72},   {{"resample", "48", "36"}, 48, 36},
        {{"rotate", "cw"}, 72, 96}, {{"rotate", "ccw"}, 72, 96},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.command;
        args.push_back(in);
        args.push_back(dir / "out.bmp");
        ASSERT_EQ(Run(args), Tool::Success) << c.command[0] << ": " << err.str();
        // This picture hides the fixture's stream named out for the rest of the loop's body.
        const Image::ImageData out = Read(dir / "out.bmp");
        EXPECT_EQ(out.Width, c.width) << c.command[0];
        EXPECT_EQ(out.Height, c.height) << c.command[0];
    }
    // The rotated file holds the turned picture the right way up: its top-left pixel is the
    // source's bottom-left one.
    const Image::ImageData source = Read(in);
    const Image::ImageData turned = Read(dir / "out.bmp"); // the last, anticlockwise: top-right
    // Turned anticlockwise, the source's pixel (95, 0) comes to (0, 0). At three bytes a pixel it
    // starts at byte 95 * 3 = 285 of the first row.
    EXPECT_TRUE(std::equal(&turned.Pixels[0], &turned.Pixels[3], &source.Pixels[95 * 3]));

    EXPECT_EQ(Run({"rotate", "left", in, dir / "out.bmp"}), Tool::UsageError);
    ExpectOneErrorLine("cw or ccw");
    // 0 consists of digits, so it passes as a number; it is refused because a block needs at least
    // one pixel.
    EXPECT_EQ(Run({"mosaic", "0", in, dir / "out.bmp"}), Tool::UsageError);
    ExpectOneErrorLine("block size");
    // The width is good, so the line must name the height as the argument at fault.
    EXPECT_EQ(Run({"resample", "10", "x", in, dir / "out.bmp"}), Tool::UsageError);
    ExpectOneErrorLine("height");
}

TEST_F(ToolCommand, HelpDescribesEveryCommandAndBadCallsSayHowToCall)
{
    EXPECT_EQ(Run({"--help"}), Tool::Success);
    const std::string help = out.str();
    // The shell's completion offers every command too.
    std::ifstream in(std::string(QUORVANT_SOURCE_DIR) + "/tools/quorvant-tool.bash");
    const std::string script(std::istreambuf_iterator<char>(in), {});
    // The first word list of the script is the commands'.
    const std::size_t from = script.find("compgen -W \"") + 12;
    // The text looked for has 12 characters, so from is just behind the opening quote and the list
    // runs to the next one. The spaces added at both ends let the first and last names be found by
    // the same search for a space, the name and a space.
    const std::string completion = " " + script.substr(from, script.find('"', from) - from) + " ";
    for (const char* command : {"probe", "convert", "rip", "assemble", "palette", "report", "diff",
                                "renumber", "build", "greyscale", "mosaic", "resample", "rotate"}) {
        // The spaces around the name keep a command from being found inside a longer word.
        EXPECT_NE(help.find(std::string("  ") + command + " "), std::string::npos) << command;
        EXPECT_NE(completion.find(std::string(" ") + command + " "), std::string::npos) << command;
        EXPECT_EQ(Run({command, "--help"}), Tool::Success);
        EXPECT_TRUE(out.str().starts_with(std::string("Usage: quorvant-tool ") + command));
    }
    // --help anywhere among the options; after "--" it is a file's name.
    EXPECT_EQ(Run({"convert", "a.bmp", "b.bmp", "--help"}), Tool::Success);
    EXPECT_TRUE(out.str().starts_with("Usage: quorvant-tool convert"));
    // Taken as a file's name, the word leaves convert with one name of the two it needs, hence
    // UsageError and not the help text.
    EXPECT_EQ(Run({"convert", "--", "--help"}), Tool::UsageError);
    EXPECT_EQ(Run({}), Tool::UsageError);
    EXPECT_EQ(Run({"convert", "only-one"}), Tool::UsageError);
    ExpectOneErrorLine("usage: quorvant-tool convert IN OUT");
    EXPECT_EQ(Run({"frobnicate"}), Tool::UsageError);
    ExpectOneErrorLine("unknown command");
}

TEST_F(ToolCommand, NeverWritesOverAFileItReads)
{
    // The set has the very name that the first of its six tiles would get from grass.bmp.
    const auto set = Put("grass1.bmp", MakeBmp(TestPicture(288, 144, 8)));
    const auto before = Bytes(set);
    EXPECT_EQ(Run({"rip", set, dir / "grass.bmp"}), Tool::Failure);
    ExpectOneErrorLine("would replace the tileset");
    EXPECT_EQ(Bytes(set), before);
    // The clash concerns only the first tile, yet the others are not written either: the rip is
    // refused as a whole.
    EXPECT_FALSE(std::filesystem::exists(dir / "grass2.bmp"));

    const auto tile = Put("t.bmp", MakeBmp(TestPicture(96, 72, 8)));
    // Three ways to meet the input: the same path, another spelling of it ("./t.bmp", which a
    // comparison of strings would miss), and an output that is the second of two tiles, so that
    // looking at the first alone would not do.
    const std::vector<std::vector<std::string>> commands = {
        {"convert", tile, tile},
        {"greyscale", tile, dir / "./t.bmp"},
        {"assemble", "-o", tile, Put("u.bmp", MakeBmp(TestPicture(96, 72, 8))), tile},
    };
    const auto tileBefore = Bytes(tile);
    for (const auto& command : commands) {
        EXPECT_EQ(Run(command), Tool::Failure) << command[0];
        ExpectOneErrorLine("the file being read");
        EXPECT_EQ(Bytes(tile), tileBefore) << command[0];
    }
}

TEST_F(ToolCommand, RefusesToReplaceAReadOnlyFile)
{
    const auto tile = Put("t.bmp", MakeBmp(TestPicture(96, 72, 8)));
    const auto locked = Put("locked.bmp", {'o', 'l', 'd'});
    // No write bits: the read-only attribute on Windows.
    const auto writable = std::filesystem::perms::owner_write |
                          std::filesystem::perms::group_write |
                          std::filesystem::perms::others_write;
    // perm_options::remove takes away just the bits listed and leaves the others as they are, so
    // the file stays readable for the check of its bytes.
    std::filesystem::permissions(TestSupport::PathOf(locked), writable,
                                 std::filesystem::perm_options::remove);
    const std::vector<std::vector<std::string>> commands = {
        {"convert", tile, locked},
        {"greyscale", tile, locked},
        {"assemble", "-o", locked, tile},
    };
    for (const auto& command : commands) {
        EXPECT_EQ(Run(command), Tool::Failure) << command[0];
        ExpectOneErrorLine(locked + ": The file is read-only");
    }
    // The three old bytes must still be there: a refusal that came after opening the file for
    // writing would have emptied it.
    EXPECT_EQ(Bytes(locked), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    // Made writable again before the test's folder is removed, as a read-only file can resist
    // deletion on Windows. The checks above are EXPECTs, which do not leave the test when they
    // fail, so this line is still reached.
    std::filesystem::permissions(TestSupport::PathOf(locked), writable,
                                 std::filesystem::perm_options::add);
}

// Every tile file is looked at before the first is written: one that may not be written refuses
// the whole rip, and the tiles before it keep their old pictures.
TEST_F(ToolCommand, ARipWithATileThatMayNotBeWrittenWritesNone)
{
    const auto set = Put("set.bmp", MakeBmp(TestPicture(288, 144, 8)));
    for (int n = 1; n <= 6; ++n)
        Put("t" + std::to_string(n) + ".bmp", {'o', 'l', 'd'});
    // The fifth of six is locked, so a rip that checked each file just before writing it would
    // already have replaced t1 to t4.
    const auto locked = TestSupport::PathOf(dir / "t5.bmp");
    const auto writable = std::filesystem::perms::owner_write |
                          std::filesystem::perms::group_write |
                          std::filesystem::perms::others_write;
    std::filesystem::permissions(locked, writable, std::filesystem::perm_options::remove);
    EXPECT_EQ(Run({"rip", set, dir / "t.bmp"}), Tool::Failure);
    ExpectOneErrorLine("Nothing was ripped: the tile file " + (dir / "t5.bmp") +
                       " cannot be written (The file is read-only). Choose another name.");
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(Bytes(dir / ("t" + std::to_string(n) + ".bmp")),
                  (std::vector<std::uint8_t>{'o', 'l', 'd'}))
            << n;
    std::filesystem::permissions(locked, writable, std::filesystem::perm_options::add);
    // The same call goes through once the file may be written, and over six files that exist: it
    // was the lock that stopped it, not the names being taken.
    EXPECT_EQ(Run({"rip", set, dir / "t.bmp"}), Tool::Success) << err.str();
}

// Output that cannot be written (a full disk under standard output) fails the command, whatever
// it did.
TEST_F(ToolCommand, LostStandardOutputIsAFailure)
{
    // A stream buffer that takes nothing. It has no room of its own, so the first character
    // already goes to overflow; the end-of-file value returned there makes the stream go bad, as a
    // full disk would.
    struct Full : std::streambuf
    {
        int overflow(int) override { return traits_type::eof(); }
    } full;
    const auto tile = Put("t.bmp", MakeBmp(TestPicture(96, 72, 8)));
    // The commands have nothing else to fail on: convert, for one, can write its file and must
    // still report Failure because its message was lost.
    const struct
    {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"probe", tile}, Tool::Failure},
        {{"convert", tile, dir / "out.bmp"}, Tool::Failure},
        {{"--help"}, Tool::Failure},
        {{"--version"}, Tool::Failure},
        // diff's 1 says the tilesets differ: trouble is its 2.
        {{"diff", tile, Put("u.bmp", MakeBmp(TestPicture(96, 72, 8, 2)))}, Tool::UsageError},
    };
    for (const auto& c : cases) {
        // A fresh stream for each case, since one that has gone bad stays so.
        std::ostream lost(&full);
        // RunTool is called without Run here, so err would still hold the text of the case before,
        // and the search below could find the words there.
        err.str({});
        EXPECT_EQ(Tool::RunTool(c.args, lost, err, files), c.status) << c.args[0];
        EXPECT_NE(err.str().find("standard output could not be written"), std::string::npos)
            << c.args[0] << ": " << err.str();
    }
}

TEST_F(ToolCommand, NamesTheRealCauseOfAFailureOnce)
{
    const Image::ImageData tile = TestPicture(96, 72, 8);
    // The last file is a single byte short: 1078 + a gap of 20 + 6912 = 8010 bytes, cut to 8009. A
    // check that forgot the gap would count 7990 bytes and find enough, so the pixels have to be
    // measured from where they really start.
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* says;
    } cases[] = {
        {"text.bmp", std::vector<std::uint8_t>(300, 's'), "not a BMP or PNG file"},
        {"zeros.bmp", std::vector<std::uint8_t>(2048, 0), "not a BMP or PNG file"},
        {"jpeg.bmp", MakeBmp(tile, {.BitCount = 0, .Compression = 4}), "JPEG data"},
        {"cut.bmp", MakeBmp(tile, {.GapBeforePixels = 20, .TruncateTo = 1078 + 20 + 6912 - 1}),
         "the pixel data is larger than the file holds"},
    };
    for (const auto& c : cases) {
        const std::string path = Put(c.name, c.bytes);
        EXPECT_EQ(Run({"convert", path, dir / "out.bmp"}), Tool::Failure) << c.name;
        // The line says the words of the window's box for the reader's refusal of the file.
        Image::ImageData picture;
        // The reader is asked for the same file directly, and the tool's line must be made of its
        // refusal word for word. The expected text thus follows the reader's wording; the table
        // holds only the part that matters.
        const auto refused = Image::ReadBitmap(path, picture, files, Platform::RunStraight);
        // An ASSERT, as the lines below read the error, which is there only when the reader
        // refused the file.
        ASSERT_FALSE(refused) << c.name;
        EXPECT_NE(refused.Error().Reason.find(c.says), std::string::npos) << refused.Error().Reason;
        EXPECT_EQ(err.str(),
                  "quorvant-tool: convert: " + Assembler::FailureLine(refused.Error()) + "\n");
        const std::string text = err.str();
        // The first and the last place of the path are the same, so it is not repeated by the tool
        // around a message that already names it.
        EXPECT_EQ(text.find(path), text.rfind(path)) << "the path once: " << text;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp"));
}

TEST_F(ToolCommand, MemoryThatRunsOutIsToldInTheSameWordsByEveryCommand)
{
    const auto set = Put("set.bmp", MakeBmp(TestPicture(192, 144, 8)));
    const auto tile = Put("tile.bmp", MakeBmp(TestPicture(96, 72, 8)));
    const std::vector<std::vector<std::string>> commands = {
        {"report", set},
        {"convert", set, dir / "out.bmp"},
        {"diff", set, set},
        {"renumber", set, set},
        {"rip", set, dir / "r.bmp"},
        {"greyscale", set, dir / "g.bmp"},
        {"assemble", "-o", dir / "a.bmp", tile},
    };
    for (const auto& command : commands) {
        // A new wrapper for each command, so that a failure used up by one does not let the next
        // one through.
        Fakes::FaultyFileSystem faulty(files);
        faulty.Fail(Fakes::FaultyFileSystem::Call::Read, 1, Platform::DiskError::OutOfMemory, 100);
        // RunTool is called directly to hand it the faulty file system, so both streams are
        // emptied here; the check of the line's start needs err to hold this command's text alone.
        out.str({});
        err.str({});
        // diff's trouble is 2, as its 1 says the tilesets differ.
        EXPECT_EQ(Tool::RunTool(command, out, err, faulty),
                  command[0] == "diff" ? Tool::UsageError : Tool::Failure)
            << command[0];
        // Only the start and the end of the line are fixed. What stands between them may differ
        // from command to command.
        EXPECT_TRUE(err.str().starts_with("quorvant-tool: " + command[0] + ": ")) << err.str();
        EXPECT_TRUE(err.str().ends_with(": not enough memory for the picture.\n")) << err.str();
    }
}

TEST_F(ToolCommand, UsageErrorsExitWithTwoWhereverTheOptionsStand)
{
    const auto tile = Put("t.bmp", MakeBmp(TestPicture(96, 72, 8)));
    // The tile stands before the option here: options may follow the names they go with.
    ASSERT_EQ(Run({"assemble", tile, "-o", dir / "set.bmp"}), Tool::Success) << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir / "set.bmp"));
    EXPECT_TRUE(out.str().ends_with(", 1 tile)\n")) << out.str();
    const std::vector<std::vector<std::string>> misuses = {
        {"assemble", tile},
        {"assemble", tile, "-o"},
        {"assemble", "--bogus", "-o", dir / "x.bmp", tile},
        {"assemble", "-o", "", tile},
        {"convert", tile, ""},
        {"rip", tile, ""},
        {"resample", "-5", "10", tile, dir / "x.bmp"},
        // A value never starts with a dash, and an option stands once.
        {"assemble", "-o", "--report", tile},
        {"assemble", "-o", dir / "x.bmp", "-o", dir / "y.bmp", tile},
        {"assemble", "--report", "-o", dir / "x.bmp", "--report", tile},
        // Numbers are digits and nothing else.
        {"mosaic", " 5", tile, dir / "x.bmp"},
        {"mosaic", "5 ", tile, dir / "x.bmp"},
        {"mosaic", "+5", tile, dir / "x.bmp"},
        {"resample", "0x10", "10", tile, dir / "x.bmp"},
    };
    for (const auto& misuse : misuses) {
        EXPECT_EQ(Run(misuse), Tool::UsageError) << misuse.back();
        const std::string text = err.str();
        // One newline means one line: a misuse is answered briefly and not with the whole help
        // text.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    // Looked for in the working folder: that is where an -o which took "--report" as its value
    // would have written its file.
    EXPECT_FALSE(std::filesystem::exists("--report"));
    EXPECT_FALSE(std::filesystem::exists(dir / "x.bmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "y.bmp"));
    // "--" ends the options: a file may start with a dash.
    Put("-dash.bmp", MakeBmp(TestPicture(96, 72, 8)));
    // A path built with dir starts with the folder, so a name whose first character is a dash can
    // only be given from inside it. The old working folder is kept for the way back.
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    EXPECT_EQ(Run({"convert", "--", "-dash.bmp", "plain.bmp"}), Tool::Success) << err.str();
    // The working folder belongs to the whole process, so the tests that follow would feel the
    // change. The call above is checked with EXPECT, which does not return, so this line runs even
    // when it fails.
    std::filesystem::current_path(working);
}

TEST_F(ToolCommand, RefusesAPictureTooLargeForABmpBeforeAnyWork)
{
    const auto tile = Put("t.bmp", MakeBmp(TestPicture(96, 72, 24)));
    // 70000 x 70000 is 4900000000 bytes at 8 bits, more than the 4294967295 that a BMP file's
    // 32-bit size can say. 16777216 is 2^24, whose square 2^48 has 32 low bits of zero: a product
    // kept in 32 bits would come out as 0 and look small.
    for (auto [width, height] : {std::pair{"70000", "70000"}, {"16777216", "16777216"}}) {
        EXPECT_EQ(Run({"resample", width, height, tile, dir / "big.bmp"}), Tool::Failure);
        // The line says 8 bits although the source has 24: these sizes do not fit even at the
        // smaller depth. The case below is refused at the picture's own depth instead.
        ExpectOneErrorLine("8 bits per pixel is too large for a BMP file");
    }
    // 40000 x 40000 would fit at 8 bits but not at the picture's 24.
    EXPECT_EQ(Run({"resample", "40000", "40000", tile, dir / "big.bmp"}), Tool::Failure);
    // 1600000000 bytes at 8 bits would fit; three times as many, 4800000000, do not.
    ExpectOneErrorLine("40000 x 40000, 24 bits per pixel is too large for a BMP file");
    EXPECT_FALSE(std::filesystem::exists(dir / "big.bmp"));
}

TEST_F(ToolCommand, AssembleStartsFromATilesetAndReportsTheColours)
{
    std::vector<std::string> args = {"assemble", "-o", dir / "a.bmp"};
    for (int n = 0; n < 13; ++n)
        args.push_back(Put("t" + std::to_string(n) + ".bmp", MakeBmp(TestPicture(96, 72, 8, n))));
    ASSERT_EQ(Run(args), Tool::Success) << err.str();
    // From the tileset alone: the same picture again.
    ASSERT_EQ(Run({"assemble", "-o", dir / "b.bmp", "--from", dir / "a.bmp"}), Tool::Success)
        << err.str();
    EXPECT_EQ(Bytes(dir / "b.bmp"), Bytes(dir / "a.bmp"));
    // From it with one more tile: the tile takes the first free cell after the last tile, as
    // adding all 14 in one go places it; the report says what the palette does, and a tileset's
    // own tiles lose nothing.
    const auto extra = Put("extra.bmp", MakeBmp(TestPicture(96, 72, 24, 40)));
    ASSERT_EQ(Run({"assemble", "--report", "-o", dir / "c.bmp", "--from", dir / "a.bmp", extra}),
              Tool::Success)
        << err.str();
    // The base has 24 cells, of which 13 are tiles. The new one makes 14: the empty cells at the
    // end of the second column are neither counted nor kept as tiles, and the size stays 192 x
    // 864.
    EXPECT_NE(out.str().find("(192 x 864, 8 bits per pixel, 14 tiles)"), std::string::npos)
        << out.str();
    // Only the words are checked, as the number of changed pixels depends on how the colours of
    // the 24-bit tile fit the palette.
    EXPECT_NE(out.str().find("pixels change colour in the save; the largest change is "),
              std::string::npos);
    ASSERT_EQ(Run({"assemble", "--report", "-o", dir / "d.bmp", "--from", dir / "a.bmp"}),
              Tool::Success);
    EXPECT_NE(
        out.str().find("\n0 pixels change colour in the save; the largest change is 0 levels\n"),
        std::string::npos)
        << out.str();

    // Every shape of tileset comes back byte for byte.
    for (const TestSupport::TilesetShape& shape : TestSupport::TilesetShapes()) {
        const auto set = Put("set.bmp", MakeBmp(TestSupport::TestTileset(shape)));
        ASSERT_EQ(Run({"assemble", "-o", dir / "again.bmp", "--from", set}), Tool::Success)
            << err.str();
        EXPECT_EQ(Bytes(dir / "again.bmp"), Bytes(set)) << TestSupport::Describe(shape);
    }

    // The size would do for a tileset, so the refusal must come from the depth.
    const auto deep = Put("deep.bmp", MakeBmp(TestPicture(288, 144, 24)));
    EXPECT_EQ(Run({"assemble", "-o", dir / "e.bmp", "--from", deep}), Tool::Failure);
    ExpectOneErrorLine("cannot be opened as a tileset: it has 24 bits per pixel");
    // With neither tiles nor --from there is nothing to assemble, which is a misuse. Writing over
    // the base, as in the next call, is a proper command that fails.
    EXPECT_EQ(Run({"assemble", "-o", dir / "e.bmp"}), Tool::UsageError);
    EXPECT_EQ(Run({"assemble", "-o", dir / "a.bmp", "--from", dir / "a.bmp"}), Tool::Failure);
    ExpectOneErrorLine("the file being read");
}

// A tileset of 17 tiles continued with 5 more is what assembling all 22 writes, also where the
// palette repeats colours: the first tile's corner entry (133) repeats a lower one (5), or the
// tiles use an entry (214) that repeats a lower one (86); report counts its free cells as such.
TEST_F(ToolCommand, AssembleFromATilesetEqualsAssemblingAllItsTiles)
{
    // Pass 0 has no entry made to repeat another, pass 1 repeats the corner's colour, and pass 2 a
    // colour used within the tiles.
    for (const int repeats : {0, 1, 2}) {
        SCOPED_TRACE("repeats " + std::to_string(repeats));
        std::vector<std::string> first = {"assemble", "-o", dir / "17.bmp"};
        std::vector<std::string> all = {"assemble", "-o", dir / "22.bmp"};
        std::vector<std::string> more = {"assemble", "-o", dir / "17+5.bmp", "--from",
                                         dir / "17.bmp"};
        for (int n = 0; n < 22; ++n) {
            // The 22 tiles come from one seed and so share their palette. Each is then marked with
            // index n + 7 at every 97th pixel, so that no two are the same: tile 0 has 7 there,
            // tile 21 has 28.
            Image::ImageData tile = TestPicture(96, 72, 8, 3);
            for (std::size_t p = 1; p < tile.Pixels.size(); p += 97)
                tile.Pixels[p] = std::uint8_t(n + 7);
            if (repeats == 1) {
                // The corner pixel names entry 133, while a search for its colour from the start
                // of the palette would stop at 5. A base read back must still tell its free cells,
                // whichever of the two they hold.
                tile.Palette[5] = tile.Palette[133];
                tile.Pixels[0] = 133;
            } else if (repeats == 2) {
                tile.Palette[86] = tile.Palette[214];
                for (std::size_t p = 2; p < tile.Pixels.size(); p += 31)
                    tile.Pixels[p] = 214;
            }
            const auto path = Put("t" + std::to_string(n) + ".bmp", MakeBmp(tile));
            (n < 17 ? first : more).push_back(path);
            all.push_back(path);
        }
        ASSERT_EQ(Run(first), Tool::Success) << err.str();
        ASSERT_EQ(Run({"report", dir / "17.bmp"}), Tool::Success) << err.str();
        // 17 tiles take two columns of 12, which leaves 24 - 17 = 7 cells free.
        EXPECT_NE(out.str().find("blank tiles: 7\n"), std::string::npos) << out.str();
        ASSERT_EQ(Run(more), Tool::Success) << err.str();
        // The five new tiles go into those seven cells, so 22 tiles still fit in two columns and
        // two cells stay free.
        EXPECT_NE(out.str().find(", 22 tiles)"), std::string::npos) << out.str();
        ASSERT_EQ(Run(all), Tool::Success) << err.str();
        EXPECT_EQ(Bytes(dir / "17+5.bmp"), Bytes(dir / "22.bmp"));
    }
}

TEST_F(ToolCommand, ReportNamesTheTilesTheirColoursAndTheDuplicates)
{
    // Tile 1, a blank tile, tile 1 mirrored, tile 1 flipped, tile 1 again, another tile.
    // Its four corners of one colour, so that turned it keeps the key colour top-left.
    Image::ImageData tile = TestPicture(96, 72, 24, 4);
    // Counted in pixels, the corners are 95 at the top right, 71 * 96 = 6816 at the bottom left
    // and 6911 at the bottom right. The top-left colour is copied to each, three bytes at a time.
    for (const std::size_t corner : {95, 71 * 96, 71 * 96 + 95})
        std::copy_n(tile.Pixels.begin(), 3, tile.Pixels.begin() + std::ptrdiff_t(corner * 3));
    // Filled below with the tile's top-left colour, the key, which is what makes it count as
    // blank.
    Image::ImageData blank = tile;
    for (std::size_t p = 0; p < blank.Pixels.size(); p += 3)
        std::copy_n(tile.Pixels.begin(), 3, blank.Pixels.begin() + std::ptrdiff_t(p));
    Image::ImageData mirrored = tile, flipped = tile;
    Image::MirrorImage(mirrored);
    Image::FlipVertical(flipped);
    std::vector<std::string> args = {"assemble", "-o", dir / "set.bmp"};
    int n = 0;
    for (const Image::ImageData& t :
         {tile, blank, mirrored, flipped, tile, TestPicture(96, 72, 24, 9)})
        args.push_back(Put("t" + std::to_string(++n) + ".bmp", MakeBmp(t)));
    ASSERT_EQ(Run(args), Tool::Success) << err.str();
    ASSERT_EQ(Run({"report", dir / "set.bmp"}), Tool::Success) << err.str();
    const std::string text = out.str();
    // A duplicate is told against the earliest tile it matches: tile 5 is tile 1, not tile 3
    // mirrored. The blank tile has its own line and is not among the three.
    for (const char* line : {"tiles: 6 (1 column of 6)\n", "blank tiles: 1\n",
                             "duplicates: 3\n  tile 3 is tile 1 mirrored\n  tile 4 is tile 1 "
                             "flipped\n  tile 5 is tile 1\n",
                             "palette entries used: "})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Each entry's pixels, which add up to the picture's.
    std::int64_t pixels = 0;
    // An entry's count stands behind the first ": " after its start; stoll reads its digits and
    // stops at whatever follows them.
    for (std::size_t at = text.find("  entry "); at != std::string::npos;
         at = text.find("  entry ", at + 1))
        pixels += std::stoll(text.substr(text.find(": ", at) + 2));
    // Six tiles make one column with no empty cells, so the counts must come to 6 * 6912 = 41472
    // with no pixel left out or counted twice.
    EXPECT_EQ(pixels, 96 * 72 * 6);

    EXPECT_EQ(Run({"report", dir / "missing.bmp"}), Tool::Failure);
    EXPECT_EQ(Run({"report"}), Tool::UsageError);
}

TEST_F(ToolCommand, DiffExitsWithWhetherTwoTilesetsHoldTheSameTiles)
{
    // Two columns of three, so tiles 1 to 3 fill column 0 and tile 4 is the top of column 1.
    const Image::ImageData set = TestSupport::TestTileset({2, 3, false, false});
    const auto a = Put("a.bmp", MakeBmp(set));
    Image::ImageData twin = TestSupport::Twin24(set);
    // Tile 4 is column 1, row 0: one pixel 12 levels off in green.
    std::uint8_t& green = twin.Pixels[(5 * 192 + 96 + 7) * 3 + 1];
    // Goes down where it can and up otherwise, to stay within a byte: 200 becomes 188, 5 becomes
    // 17. The change is 12 levels either way.
    green = std::uint8_t(green >= 12 ? green - 12 : green + 12);
    const auto b = Put("b.bmp", MakeBmp(twin));
    EXPECT_EQ(Run({"diff", a, a}), Tool::Success);
    EXPECT_EQ(out.str(), "");
    // The same colours in 24 bits: no difference.
    const auto same = Put("same.bmp", MakeBmp(TestSupport::Twin24(set)));
    EXPECT_EQ(Run({"diff", a, same}), Tool::Success) << out.str();
    EXPECT_EQ(Run({"diff", a, b}), 1);
    EXPECT_EQ(out.str(), "tile 4: 1 pixel differs, the largest change 12 levels\n");
    // With one column of three tiles, this set has nothing to put beside tiles 4 to 6 of the
    // other. It is given first, so the tile reported is one that only the second file has.
    const auto small = Put("small.bmp", MakeBmp(TestSupport::TestTileset({1, 3, false, false})));
    EXPECT_EQ(Run({"diff", small, a}), 1);
    EXPECT_NE(out.str().find("tile 4: only in " + a + "\n"), std::string::npos) << out.str();
    // Trouble is not a difference.
    EXPECT_EQ(Run({"diff", a, dir / "missing.bmp"}), Tool::UsageError);
    ExpectOneErrorLine("missing.bmp");
    EXPECT_EQ(Run({"diff", a}), Tool::UsageError);
}

namespace {

// Where each tile of `before` stands in `after`, the plain way: every tile of `after` compared
// pixel by pixel in each turn, in the order Mirror and Flip are tried.
std::string RenumberedByHand(const Image::ImageData& before, const Image::ImageData& after)
{
    // Gives a pixel's colour as one number, red + 256 * green + 65536 * blue, so that pictures of
    // different depths can be compared. At 8 bits the index is looked up in the palette, so two
    // indices of the same colour count as equal; at 24 bits the bytes are read with blue first.
    const auto colour = [](const Image::ImageData& p, int x, int y) {
        const std::size_t at = std::size_t(y) * std::size_t(Image::RowStride(p, p.BitCount)) +
                               std::size_t(x) * std::size_t(p.BitCount / 8);
        if (p.BitCount == 8) {
            const Image::PaletteEntry& e = p.Palette[p.Pixels[at]];
            return e.rgbRed + 256 * e.rgbGreen + 65536 * e.rgbBlue;
        }
        return p.Pixels[at + 2] + 256 * p.Pixels[at + 1] + 65536 * p.Pixels[at];
    };
    const auto cells = [](const Image::ImageData& p) {
        return std::pair(p.Width / 96, p.Height / 72);
    };
    const auto [beforeColumns, beforeRows] = cells(before);
    const auto [afterColumns, afterRows] = cells(after);
    const char* const turns[] = {"as it is", "mirrored", "flipped", "mirrored and flipped"};
    std::string table = "old\tnew\tturned\n";
    for (int i = 0; i < beforeColumns * beforeRows; ++i) {
        // Tiles are counted down the columns: with 12 rows, i = 13 is column 1, row 1, whose
        // top-left pixel is (96, 72).
        const int bx = i / beforeRows * 96, by = i % beforeRows * 72;
        // This text also means "not found yet" and keeps the two loops going. Its tab leaves the
        // column for the turn empty when no match comes.
        std::string found = "gone\t";
        // Bit 0 of how mirrors and bit 1 flips, in step with the names in turns. The whole of
        // after is searched in one turn before the next is tried, so a copy as it is at a late
        // place wins over a mirrored one at an early place; within a turn the lowest number wins.
        for (int how = 0; how < 4 && found == "gone\t"; ++how)
            for (int j = 0; j < afterColumns * afterRows && found == "gone\t"; ++j) {
                const int ax = j / afterRows * 96, ay = j % afterRows * 72;
                bool same = true;
                // Mirrored, x = 0 is compared with 95; flipped, y = 0 with 71. Both loops end at
                // the first pixel that differs.
                for (int y = 0; y < 72 && same; ++y)
                    for (int x = 0; x < 96 && same; ++x)
                        same = colour(before, bx + x, by + y) ==
                               colour(after, ax + ((how & 1) ? 95 - x : x),
                                      ay + ((how & 2) ? 71 - y : y));
                if (same)
                    found = std::to_string(j + 1) + "\t" + turns[how];
            }
        table += std::to_string(i + 1) + "\t" + found + "\n";
    }
    return table;
}

} // namespace

// renumber finds every old tile in the new tileset by its colours: moved, removed, turned and
// repeated tiles, and the same in 24 bits, as the plain search finds them.
TEST_F(ToolCommand, RenumberTellsWhereEveryTileWentAsAPlainSearchFindsIt)
{
    // 14 tiles of 8 and 24 bits: two columns, so the numbers go down the first and on. Their
    // corners of one colour, so that turned they keep the key colour top-left.
    std::vector<std::string> args = {"assemble", "-o", dir / "old.bmp"};
    // Seeds 3, 6, 9 and 12 give tiles of 24 bits, the other ten tiles of 8.
    for (int seed = 1; seed <= 14; ++seed) {
        Image::ImageData tile = TestPicture(96, 72, seed % 3 ? 8 : 24, seed);
        const std::size_t bytes = std::size_t(tile.BitCount / 8);
        const std::size_t stride = std::size_t(Image::RowStride(tile, tile.BitCount));
        // These corners are byte offsets. At 24 bits a row has 288 bytes, so they are 285, 71 *
        // 288 = 20448 and 20733.
        for (const std::size_t corner : {95 * bytes, 71 * stride, 71 * stride + 95 * bytes})
            std::copy_n(tile.Pixels.begin(), bytes, tile.Pixels.begin() + std::ptrdiff_t(corner));
        args.push_back(Put("t" + std::to_string(seed) + ".bmp", MakeBmp(tile)));
    }
    ASSERT_EQ(Run(args), Tool::Success) << err.str();
    const std::string before = dir / "old.bmp";
    // Its own tiles, on its palette, rearranged: tile 2 gone, 3 only mirrored, 5 flipped, 1
    // twice, the others moved.
    ASSERT_EQ(Run({"rip", before, dir / "r.bmp"}), Tool::Success) << err.str();
    const auto ripped = [&](int n) { return dir / ("r" + std::to_string(n) + ".bmp"); };
    Image::ImageData mirrored = Read(ripped(3)), flipped = Read(ripped(5));
    Image::MirrorImage(mirrored);
    Image::FlipVertical(flipped);
    // By place, the new tileset holds old tiles 14, 1, 3 mirrored, 9, 4, 5 flipped, 6, 1 again, 11
    // and 7. Old tiles 2, 8, 10, 12 and 13 are left out.
    args = {"assemble", "-o",      dir / "new.bmp",
            ripped(14), ripped(1), Put("m.bmp", MakeBmp(mirrored)),
            ripped(9),  ripped(4), Put("f.bmp", MakeBmp(flipped)),
            ripped(6),  ripped(1), ripped(11),
            ripped(7)};
    ASSERT_EQ(Run(args), Tool::Success) << err.str();
    const std::string after = dir / "new.bmp";
    ASSERT_EQ(Run({"renumber", before, after}), Tool::Success) << err.str();
    const std::string table = out.str();
    EXPECT_EQ(table, RenumberedByHand(Read(before), Read(after)));
    // These lines follow from the order in which the tiles were given above, so they hold the
    // table to account apart from the plain search. Old tile 1 stands at places 2 and 8, and the
    // lower is told.
    for (const char* line : {"old\tnew\tturned\n1\t2\tas it is\n2\tgone\t\n3\t3\tmirrored\n",
                             "5\t6\tflipped\n", "11\t9\tas it is\n12\tgone\t\n"})
        EXPECT_NE(table.find(line), std::string::npos) << line << table;
    // A tileset against itself: a repeated tile is numbered with its first.
    ASSERT_EQ(Run({"renumber", after, after}), Tool::Success);
    EXPECT_EQ(out.str(), RenumberedByHand(Read(after), Read(after)));
    EXPECT_NE(out.str().find("8\t2\tas it is\n"), std::string::npos) << out.str();
    EXPECT_EQ(Run({"renumber", before, dir / "missing.bmp"}), Tool::Failure);
    ExpectOneErrorLine("missing.bmp");
}

// A recipe makes its tileset again byte for byte: from a base tileset, tiles of 8 and 24 bits
// and a palette file, in its folder or moved with its sources to another one.
TEST_F(ToolCommand, BuildMakesWhatAssembleWroteFromItsRecipeWhereverTheyAreMoved)
{
    std::filesystem::create_directories(dir.Path() / "work/tiles");
    const auto base = Put("work/base.bmp", MakeBmp(TestSupport::TestTileset({1, 5, false, true})));
    // --recipe makes assemble write, beside the tileset, the file from which build is to repeat
    // this very call.
    std::vector<std::string> args = {"assemble", "-o",       dir / "work/set.bmp",     "--from",
                                     base,       "--recipe", dir / "work/set.quorvant"};
    for (int n = 0; n < 4; ++n)
        args.push_back(Put("work/tiles/t" + std::to_string(n) + ".bmp",
                           MakeBmp(TestPicture(96, 72, n % 2 ? 24 : 8, n + 20))));
    const std::string gpl = "GIMP Palette\nName: few\n#\n0 0 0\n255 255 255\n200 30 40\n";
    args.insert(args.end(), {"--palette", Put("work/few.gpl", {gpl.begin(), gpl.end()})});
    ASSERT_EQ(Run(args), Tool::Success) << err.str();
    const std::vector<std::uint8_t> made = Bytes(dir / "work/set.bmp");
    // The tileset is moved out of the way, so the bytes compared next can only be ones that build
    // wrote.
    std::filesystem::rename(dir.Path() / "work/set.bmp", dir.Path() / "work/kept.bmp");
    ASSERT_EQ(Run({"build", dir / "work/set.quorvant"}), Tool::Success) << err.str();
    EXPECT_EQ(Bytes(dir / "work/set.bmp"), made);
    // With --check the status tells whether the tileset on the disk is what the recipe makes; here
    // build has just written it.
    EXPECT_EQ(Run({"build", "--check", dir / "work/set.quorvant"}), Tool::Success) << out.str();

    // Moved with its sources, it finds them beside it.
    std::filesystem::rename(dir.Path() / "work", dir.Path() / "moved");
    // The folder "work" is gone by now, so a recipe that held full paths to its sources could not
    // be built. -o sends the result to another name than the one in the recipe.
    ASSERT_EQ(Run({"build", "-o", dir / "moved/again.bmp", dir / "moved/set.quorvant"}),
              Tool::Success)
        << err.str();
    EXPECT_EQ(Bytes(dir / "moved/again.bmp"), made);
    // A tileset that is not what the recipe makes is told so by --check.
    Put("moved/set.bmp", Bytes(dir / "moved/base.bmp"));
    // The file put in its place is the base, a sound tileset in itself, so only a comparison with
    // what the recipe makes can tell it apart.
    EXPECT_EQ(Run({"build", "--check", dir / "moved/set.quorvant"}), Tool::Failure);
}

// Names given from the working folder are written as the recipe's folder finds them.
TEST_F(ToolCommand, ARecipeNamesTilesGivenFromTheWorkingFolderAsItsOwnFolderFindsThem)
{
    std::filesystem::create_directories(dir.Path() / "tiles");
    Put("tiles/t.bmp", MakeBmp(TestPicture(96, 72, 8, 4)));
    std::filesystem::create_directories(dir.Path() / "out");
    const std::filesystem::path before = std::filesystem::current_path();
    // "t.bmp" means tiles/t.bmp from here, but the recipe lies in "out". Written down as given,
    // the name would later be looked for in the wrong folder.
    std::filesystem::current_path(dir.Path() / "tiles");
    // The status is kept and asserted only after the working folder is restored: a failed ASSERT
    // returns at once and would leave the tests that follow in "tiles".
    const int again =
        Run({"assemble", "-o", dir / "out/set.bmp", "--recipe", dir / "out/set.quorvant", "t.bmp"});
    std::filesystem::current_path(before);
    ASSERT_EQ(again, Tool::Success) << err.str();
    const std::vector<std::uint8_t> made = Bytes(dir / "out/set.bmp");
    // Run from yet another working folder, so the tile can be found only by going from where the
    // recipe lies.
    ASSERT_EQ(Run({"build", "-o", dir / "out/again.bmp", dir / "out/set.quorvant"}), Tool::Success)
        << err.str();
    EXPECT_EQ(Bytes(dir / "out/again.bmp"), made);
}

// A recipe that cannot be used is one line and exit 1, and nothing is written.
TEST_F(ToolCommand, BuildRefusesARecipeItCannotUseInOneLineWritingNothing)
{
    // A real tile for the cases that name t.bmp, so that they are not refused merely for a missing
    // source.
    const auto tile = Put("t.bmp", MakeBmp(TestPicture(96, 72, 8, 3)));
    // The start of a recipe, left open on purpose: the cases add the version, the tiles and the
    // closing brace.
    const std::string head = "{\"format\": \"Quorvant recipe\", \"tileset\": \"out.bmp\", "
                             "\"columns\": 0, \"rows\": 12, \"key colour\": \"#000000\", ";
    // Cut to 40 characters, the damaged case ends right after "tileset": with no value and no
    // brace. The huge number is 2^64 - 1, which must be quoted as written and not come back as -1.
    // The tile of both kinds names a base that does not exist, so its refusal has to come from the
    // recipe itself and not from opening b.bmp.
    const struct
    {
        const char* what;
        std::string text;
        std::string said;
    } cases[] = {
        {"a missing source", head + "\"version\": 1, \"tiles\": [{\"file\": \"gone.bmp\"}]}",
         "gone.bmp"},
        {"an unknown version", head + "\"version\": 7, \"tiles\": []}",
         "its version 7 is not one this program knows"},
        {"a damaged file", head.substr(0, 40), "it is not a recipe"},
        {"a huge number",
         "{\"format\": \"Quorvant recipe\", \"tileset\": \"out.bmp\", \"columns\": 0, "
         "\"rows\": 18446744073709551615, \"key colour\": \"#000000\", \"version\": 1, "
         "\"tiles\": []}",
         "its \"rows\" is 18446744073709551615"},
        {"a tile of both kinds",
         head + "\"version\": 1, \"base\": \"b.bmp\", \"tiles\": [{\"file\": \"t.bmp\", "
                "\"base cell\": 1}]}",
         "names both a file and a base cell"},
        {"an unknown step",
         head + "\"version\": 1, \"tiles\": [{\"file\": \"t.bmp\", \"steps\": "
                "[\"shake\"]}]}",
         "no step this program knows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto recipe = Put("r.quorvant", {c.text.begin(), c.text.end()});
        EXPECT_EQ(Run({"build", recipe}), Tool::Failure);
        ExpectOneErrorLine(c.said);
        // Asked after each case, as out.bmp is the name that the recipes give for their tileset.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.bmp"));
    }
    (void)tile;
}

TEST_F(ToolCommand, AssembleSavesOntoAPaletteOfTheUsersChoice)
{
    std::vector<std::string> args = {"assemble", "-o", dir / "set.bmp"};
    std::vector<Image::ImageData> tiles;
    for (int n = 0; n < 5; ++n) {
        tiles.push_back(TestPicture(96, 72, n % 2 == 0 ? 24 : 8, n + 3));
        args.push_back(Put("t" + std::to_string(n) + ".bmp", MakeBmp(tiles.back())));
    }
    // A palette of 16 colours: the rest of the 256 repeat the first.
    std::string gpl = "GIMP Palette\nName: other\n#\n";
    std::vector<Image::PaletteEntry> colours;
    for (int i = 0; i < 16; ++i) {
        // An entry is blue, green, red, while the palette file's lines are red, green, blue, hence
        // the reversed order below. For i = 1 the entry is 16, 239, 5 and the line "5 239 16".
        colours.push_back(Image::PaletteEntry{std::uint8_t(i * 16), std::uint8_t(255 - i * 16),
                                              std::uint8_t(i * 5), 0});
        gpl += std::to_string(i * 5) + " " + std::to_string(255 - i * 16) + " " +
               std::to_string(i * 16) + "\tc" + std::to_string(i) + "\n";
    }
    const auto palette = Put("other.gpl", {gpl.begin(), gpl.end()});
    // The palette's path has to stay the last argument: the calls below change only args.back(),
    // the palette, and args[2], the output, and keep the same five tiles.
    args.insert(args.end(), {"--palette", palette});
    ASSERT_EQ(Run(args), Tool::Success) << err.str();
    const Image::ImageData written = Read(dir / "set.bmp");
    // The whole picture is compared, palette included, with one composed by trying the given
    // colours exhaustively.
    EXPECT_EQ(written,
              TestSupport::ComposeOntoColoursExhaustively(TestSupport::GridOf(tiles), colours));

    // An 8-bit picture's palette serves as well; a 24-bit one has none, a damaged file none.
    const auto picture = Put("p.bmp", MakeBmp(TestPicture(10, 10, 8, 7)));
    args.back() = picture;
    args[2] = dir / "set2.bmp";
    ASSERT_EQ(Run(args), Tool::Success) << err.str();
    EXPECT_EQ(Read(dir / "set2.bmp").Palette, TestPicture(10, 10, 8, 7).Palette);
    // A picture whose file holds 16 entries gives those 16, not 240 blacks besides.
    const Image::ImageData sixteen = TestPicture(10, 10, 8, 8);
    args.back() = Put("p16.bmp", MakeBmp(sixteen, {.ClrUsed = 16}));
    args[2] = dir / "set3.bmp";
    ASSERT_EQ(Run(args), Tool::Success) << err.str();
    const Image::ImageData onSixteen = Read(dir / "set3.bmp");
    EXPECT_TRUE(std::equal(onSixteen.Palette.begin(), onSixteen.Palette.begin() + 16,
                           sixteen.Palette.begin()));
    // Entries 16 to 255 are filled with the first colour; the first and the last of them are
    // looked at.
    EXPECT_EQ(onSixteen.Palette[16], sixteen.Palette[0]);
    EXPECT_EQ(onSixteen.Palette[255], sixteen.Palette[0]);
    args.back() = Put("deep.bmp", MakeBmp(TestPicture(10, 10, 24)));
    EXPECT_EQ(Run(args), Tool::Failure);
    ExpectOneErrorLine("cannot be used as a palette: it is a picture of 24 bits per pixel");
    // The file breaks off within the first word of a JASC palette's header, "JASC-PAL".
    args.back() = Put("bad.pal", {'J', 'A', 'S', 'C'});
    EXPECT_EQ(Run(args), Tool::Failure);
    ExpectOneErrorLine("bad.pal cannot be used as a palette: it is no JASC palette");
}

} // namespace
