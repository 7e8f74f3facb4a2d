/*
 * Checks tile grid editing by running each operation next to a simpler model and comparing the
 * two. Edits are mirrored on a flat list of tiles, undo and redo are checked against saved
 * snapshots, and composed pictures are compared with the opened picture or with a slower
 * composition from the test support code. Data flows from a picture through OpenTileset into a
 * TilesetDocument, whose grid ComposeTileset turns back into a picture. The later tests count the
 * colours a save changes and check the wording that reports them. The tests share no state, but
 * inside the history tests the order of Record, Undo and Redo matters.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

#include "assembler/composition.h"
#include "assembler/grid_edit.h"
#include "assembler/tileset_document.h"
#include "image/tile_image.h"
#include "platform/progress.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"

namespace {

using namespace Image;

using namespace Assembler;
using TestSupport::GridOf;
using TestSupport::TestPicture;

TEST(GridEdit, RemoveReplaceAndMoveKeepTheGridAsAddingInOrderWouldGive)
{
    // The counts sit around the column height of 12: 12 fills one column, 13 starts the next, and
    // 132 fills 11 columns. With one tile, all three indices are 0.
    for (int count : {1, 2, 12, 13, 14, 25, 132}) {
        for (int index : {0, count / 2, count - 1}) {
            AssemblerState state = GridOf(TestSupport::TestTiles(count));
            std::vector<ImageData> expected = TilesOf(state);
            RemoveTile(state, index);
            expected.erase(expected.begin() + index);
            SCOPED_TRACE(std::to_string(count) + " tiles, index " + std::to_string(index));
            // The last column comes from the last index: removing one of 13 tiles leaves 12, and
            // (12 - 1) / 12 = 0, so the second column goes. An empty grid needs its own case,
            // because integer division would turn (0 - 1) / 12 into 0 rather than -1.
            EXPECT_EQ(state.LastColumn, expected.empty() ? -1 : (int(expected.size()) - 1) / 12);
            EXPECT_EQ(TilesOf(state), expected);

            // The grid is built anew before each operation, so a mistake in one edit can't carry
            // over into the check of the next.
            state = GridOf(TestSupport::TestTiles(count));
            expected = TilesOf(state);
            const ImageData other = TestPicture(96, 72, 8, 99);
            ReplaceTile(state, index, other);
            CopyImage(other, expected[std::size_t(index)]);
            EXPECT_EQ(TilesOf(state), expected);

            state = GridOf(TestSupport::TestTiles(count));
            expected = TilesOf(state);
            const bool moved = MoveTile(state, index, +1);
            // The last tile has nowhere later to go, so the move must report false and leave the
            // order as it was. The same holds for the first tile moved earlier, whatever the move
            // before it did.
            EXPECT_EQ(moved, index + 1 < count);
            if (moved)
                std::swap(expected[std::size_t(index)], expected[std::size_t(index) + 1]);
            EXPECT_EQ(TilesOf(state), expected);
            EXPECT_EQ(MoveTile(state, 0, -1), false);
        }
    }
}

TEST(GridEdit, TileAtFindsOnlyCellsThatHoldATile)
{
    const AssemblerState state =
        GridOf(TestSupport::TestTiles(14)); // a full first column, two in the second
    // A cell's index is column * 12 + row, so (1, 1) is 13, the last of 14 tiles. The cell (0, 12)
    // would work out as 12, which is a real tile, so the row has to be checked on its own and not
    // just the resulting index.
    const struct
    {
        int column, row;
        std::optional<int> index;
    } cases[] = {{0, 0, 0},
                 {0, 11, 11},
                 {1, 1, 13},
                 {1, 2, std::nullopt},
                 {0, 12, std::nullopt},
                 {2, 0, std::nullopt},
                 {-1, 0, std::nullopt},
                 {0, -1, std::nullopt},
                 {11, 0, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(TileAt(state, c.column, c.row), c.index) << c.column << "," << c.row;
}

TEST(GridEdit, RemovingTheFirstTileMakesTheNextOneTheTilesetsPalette)
{
    AssemblerState state = GridOf(TestSupport::TestTiles(3));
    const std::int32_t key = state.KeyColour;
    // This has to be a copy taken before the removal, since removing tile 0 shifts the second tile
    // into its place.
    const ImageData second = state.TileGrid[0].Tiles[1];
    RemoveTile(state, 0);
    // The key colour belongs to the grid rather than to its first tile, so it outlives that tile.
    // The palette of the composed picture does follow whichever tile is now first.
    EXPECT_EQ(state.KeyColour, key);
    ImageData composed;
    Platform::NoProgress progress;
    ComposeTileset(state, composed, progress);
    EXPECT_EQ(composed.Palette, second.Palette);
    RemoveTile(state, 0);
    RemoveTile(state, 0);
    EXPECT_TRUE(state.Empty());
    RemoveTile(state, 0); // nothing to remove: nothing happens
    EXPECT_TRUE(state.Empty());
}

// Every step is recorded and also copied into a list of snapshots, where entry k is the grid after
// k steps. Undoing must walk back through that list and redoing must walk forward through it.
TEST(GridHistory, EachUndoGivesBackExactlyTheEarlierGrid)
{
    // Mixed sequences of changes: A add, R remove, P replace, M move, C clear, O open.
    for (const char* sequence : {"AAARMPA", "AAAAAAAAAAAAAARRM", "AACAAO", "OAMPRRRR", "ACACA"}) {
        SCOPED_TRACE(sequence);
        // The fixed seed picks the same tile indices on each run, so a failure can be repeated.
        std::mt19937 random(7);
        AssemblerState state;
        GridHistory history;
        // The starting grid is the baseline: it is where the last undo lands, and it counts as
        // saved until something else is marked.
        history.Reset(state);
        std::vector<AssemblerState> seen = {state};
        int added = 0;
        for (const char* step = sequence; *step; ++step) {
            const int count = state.TileCount();
            // An empty grid takes index 0, which avoids a remainder by zero. The sequences add or
            // open tiles before they remove, replace or move one.
            const int index = count > 0 ? int(random() % unsigned(count)) : 0;
            switch (*step) {
            case 'A': {
                std::vector<ImageData> tiles = TilesOf(state);
                ++added;
                // The second tile added, the fifth and so on are 24-bit and the rest 8-bit, so the
                // history has to restore grids of mixed depth.
                tiles.push_back(TestPicture(96, 72, added % 3 == 2 ? 24 : 8, added));
                SetTiles(state, tiles);
                // The key colour follows the top-left pixel of the first tile, so adding to a
                // cleared grid can change it and undo has to bring the old one back.
                state.KeyColour = PixelColour(tiles[0], 0);
                break;
            }
            case 'R':
                RemoveTile(state, index);
                break;
            case 'P':
                ReplaceTile(state, index, TestPicture(96, 72, 8, 50 + added));
                break;
            case 'M':
                MoveTile(state, index, +1);
                break;
            case 'C':
                SetTiles(state, {});
                break;
            case 'O':
                SetTiles(state, TestSupport::TestTiles(15));
                state.KeyColour = 12345;
                break;
            }
            // Numbering the steps through this field gives each snapshot its own value, so a
            // history that restored only the tiles would be caught. It is set before Record so
            // that the recorded state includes it.
            state.ZoomBackground = int(seen.size());
            history.Record(state, std::string(1, *step));
            seen.push_back(state);
        }
        EXPECT_FALSE(history.CanRedo());
        // The step leading to snapshot `back` is letter `back - 1`. For "AAARMPA" there are 8
        // snapshots, so the first undo starts at 7, is labelled with the final 'A' and must give
        // snapshot 6. The same label then moves over to redo.
        for (std::size_t back = seen.size() - 1; back > 0; --back) {
            ASSERT_TRUE(history.CanUndo());
            EXPECT_EQ(history.UndoLabel(), std::string(1, sequence[back - 1]));
            history.Undo(state);
            EXPECT_EQ(history.RedoLabel(), std::string(1, sequence[back - 1]));
            EXPECT_EQ(state.ZoomBackground, seen[back - 1].ZoomBackground);
            EXPECT_EQ(TilesOf(state), TilesOf(seen[back - 1])) << back;
            EXPECT_EQ(state.LastColumn, seen[back - 1].LastColumn);
            EXPECT_EQ(state.RowsInLastColumn, seen[back - 1].RowsInLastColumn);
            EXPECT_EQ(state.KeyColour, seen[back - 1].KeyColour);
        }
        EXPECT_FALSE(history.CanUndo());
        EXPECT_EQ(history.UndoLabel(), "");
        EXPECT_TRUE(history.AtSaved());
        // Redo has to rebuild the same tiles going forward. Nothing was marked as saved after
        // Reset, so each step away from the start counts as unsaved.
        for (std::size_t forward = 1; forward < seen.size(); ++forward) {
            history.Redo(state);
            EXPECT_EQ(TilesOf(state), TilesOf(seen[forward]));
            EXPECT_FALSE(history.AtSaved());
        }
    }
}

TEST(GridHistory, TheSavedStateIsTheOneOnDisk)
{
    // The history here runs from an empty start to two tiles, which are marked as saved, and then
    // to one tile. Going back one step therefore lands on the saved grid again, without a new
    // save.
    AssemblerState state;
    GridHistory history;
    history.Reset(state);
    SetTiles(state, TestSupport::TestTiles(2));
    history.Record(state, "change");
    history.MarkSaved();
    EXPECT_TRUE(history.AtSaved());
    RemoveTile(state, 0);
    history.Record(state, "change");
    EXPECT_FALSE(history.AtSaved());
    history.Undo(state);
    EXPECT_TRUE(history.AtSaved());
    // A new change after an undo: the state saved can still be reached...
    history.Undo(state);
    // Undo has returned to the empty start, so this change takes the place of the path that led to
    // the saved two tiles. Neither the five-tile grid nor the start is what was saved, so both
    // must read as unsaved.
    SetTiles(state, TestSupport::TestTiles(5));
    history.Record(state, "change");
    EXPECT_FALSE(history.AtSaved());
    // ...but not once the branch it lay on is gone.
    history.Undo(state);
    EXPECT_FALSE(history.AtSaved());
    EXPECT_FALSE(history.CanUndo());
}

TEST(GridEdit, InsertAndMoveToShiftTheTilesBetweenAsAListWould)
{
    const ImageData other = TestPicture(96, 72, 8, 99);
    // Columns of 3 make tiles cross from one column to the next far more often than columns of 12,
    // and show that the edits use the grid's own row count.
    for (std::int16_t rows : {std::int16_t(12), std::int16_t(3)}) {
        for (int count : {1, 2, 13, 25}) {
            AssemblerState start;
            // The row count has to be set before the tiles go in, because it decides how they are
            // split into columns.
            start.Rows = rows;
            SetTiles(start, TestSupport::TestTiles(count));
            // The last index equals the count, one past the final tile: inserting there appends.
            for (int index : {0, count / 2, count}) {
                SCOPED_TRACE(std::to_string(count) + " tiles of rows " + std::to_string(rows) +
                             ", index " + std::to_string(index));
                AssemblerState state = start;
                std::vector<ImageData> expected = TilesOf(state);
                ASSERT_TRUE(InsertTile(state, index, other));
                expected.insert(expected.begin() + index, other);
                EXPECT_EQ(TilesOf(state), expected);
                // After the insertion the last tile has index `count`, so its column is count /
                // rows. For 25 tiles in columns of 3 that is 25 / 3 = 8.
                EXPECT_EQ(state.LastColumn, count / rows);

                for (int to : {0, count - 1}) {
                    state = start;
                    expected = TilesOf(state);
                    // The append position holds no tile to move, so it is brought back to the last
                    // one: with 13 tiles, 13 becomes 12.
                    const int from = std::min(index, count - 1);
                    EXPECT_EQ(MoveTileTo(state, from, to), from != to);
                    const ImageData moved = expected[std::size_t(from)];
                    expected.erase(expected.begin() + from);
                    // The target is the position in the finished list, after the tile has been
                    // taken out. Moving tile 0 of 13 to 12 erases it, leaves 12 tiles and puts it
                    // at the end.
                    expected.insert(expected.begin() + to, moved);
                    EXPECT_EQ(TilesOf(state), expected);
                }
            }
            AssemblerState state = start;
            // The two limits differ by one: an insertion may go at `count`, but a move must end on
            // an existing position, so `count` is already out of range there.
            EXPECT_FALSE(InsertTile(state, count + 1, other));
            EXPECT_FALSE(MoveTileTo(state, 0, count));
        }
    }
    // A full grid takes no more, wherever the tile would go.
    AssemblerState full = GridOf(TestSupport::TestTiles(132));
    const AssemblerState before = full;
    // Index 5 lies in the middle, so an insertion that shifted tiles before noticing the lack of
    // room would show up in the comparison below.
    EXPECT_EQ(TestSupport::KindOf(InsertTile(full, 5, other)), Platform::Failure::Kind::GridFull);
    EXPECT_EQ(TilesOf(full), TilesOf(before));
}

TEST(OpenTileset, KeepsTheShapeAndEveryTileSoSavingWritesTheSamePicture)
{
    Platform::NoProgress progress;
    for (const TestSupport::TilesetShape& shape : TestSupport::TilesetShapes()) {
        SCOPED_TRACE(TestSupport::Describe(shape));
        const ImageData tileset = TestSupport::TestTileset(shape);
        const auto opening = OpenTileset(tileset);
        ASSERT_TRUE(opening);
        const OpenedTileset& opened = opening.Value();
        EXPECT_EQ(opened.KeyColour, PixelColour(tileset, 0));
        TilesetDocument document;
        document.Open(opened);
        // This is a reference to the document's own grid, so the checks further down see each
        // later Add, Apply, Clear and Undo without asking for it again.
        const AssemblerState& grid = document.Grid();
        // A blank last column is free cells, not tiles.
        const int cells = shape.Columns * shape.Rows;
        const int tiles = shape.BlankLastColumn ? cells - shape.Rows : cells;
        EXPECT_EQ(grid.TileCount(), tiles);
        EXPECT_EQ(grid.Rows, shape.Rows);
        ImageData again;
        ComposeTileset(grid, again, progress);
        // Composing straight after opening must give back the picture exactly, palette and unused
        // cells included. The second comparison, with the exhaustive composition, doesn't depend
        // on the opened picture.
        EXPECT_EQ(again, tileset);
        EXPECT_EQ(again, TestSupport::ComposeExhaustively(grid));

        // A tile added takes the first free cell, or a column after the last; the tiles before
        // it keep their bytes.
        ImageData extra = TestPicture(96, 72, 24, 50);
        // A grid at capacity must refuse the extra tile. The remaining checks all build on that
        // added tile, so they are skipped for this shape.
        if (tiles == grid.Capacity()) {
            ASSERT_FALSE(document.Add(extra));
            continue;
        }
        ASSERT_TRUE(document.Add(extra));
        ComposeTileset(grid, again, progress);
        // A full 3 x 3 tileset has 9 tiles, so the tenth opens column 9 / 3 + 1 = 4 and the
        // picture widens to 384. With its last column blank it has 6 tiles, 6 / 3 + 1 = 3, and the
        // width stays 288.
        EXPECT_EQ(again.Width, 96 * std::max(shape.Columns, tiles / shape.Rows + 1));
        EXPECT_EQ(again.Height, tileset.Height);
        // Only the columns filled before the addition are compared. Each picture is stepped by its
        // own width, because the new one may be wider and its rows then start at other offsets.
        for (int y = 0; y < tileset.Height; ++y)
            ASSERT_TRUE(
                std::equal(tileset.Pixels.begin() + y * tileset.Width,
                           tileset.Pixels.begin() + y * tileset.Width + 96 * (tiles / shape.Rows),
                           again.Pixels.begin() + y * again.Width))
                << "row " << y;
        EXPECT_EQ(again, TestSupport::ComposeExhaustively(grid));
        // Removing every tile keeps the opened shape; a cleared grid is a new one of 12 rows,
        // and undoing the clear brings the shape back.
        document.Apply("Remove Tiles", [](AssemblerState& g) {
            SetTiles(g, {});
            return true;
        });
        EXPECT_EQ(grid.Rows, shape.Rows);
        EXPECT_EQ(grid.Columns, shape.Columns);
        document.Clear();
        EXPECT_EQ(grid.Rows, GridRows);
        EXPECT_EQ(grid.Columns, 0);
        // The steps so far are add, remove and clear. The first undo takes back the clear and
        // returns an empty grid with the opened shape; the second takes back the removal and
        // returns the opened tiles plus the added one.
        document.Undo();
        EXPECT_EQ(grid.Rows, shape.Rows);
        EXPECT_EQ(grid.Columns, shape.Columns);
        document.Undo();
        EXPECT_EQ(grid.TileCount(), tiles + 1);
    }
}

// A tileset of full columns saved from a grid and opened again, with more tiles added, is what
// adding all of them in one go saves: its fill cells were free cells, not tiles.
TEST(OpenTileset, ItsFreeCellsTakeTheTilesAddedAfter)
{
    Platform::NoProgress progress;
    // Palettes that repeat a colour: the corner's entry (133) repeats a lower one (5), so the
    // corner saves as 5 while the free cells take 133; and entries the tiles use (214) repeat
    // lower ones (86), which tiles read from files go by.
    enum class Repeats { None, Corner, Used };
    // 17 tiles leave 7 free cells in the second column and 5 more fit there; 12 leave none, so one
    // more starts a column; 13 and 11 fill two columns exactly; 130 and 2 fill the whole grid.
    const struct
    {
        int first, more;
        Repeats repeats = Repeats::None;
    } cases[] = {{17, 5},
                 {12, 1},
                 {13, 11},
                 {130, 2},
                 {17, 5, Repeats::Corner},
                 {17, 5, Repeats::Used},
                 {130, 2, Repeats::Corner}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.more) + ", repeats " +
                     std::to_string(int(c.repeats)));
        // Distinct 8-bit tiles on one palette, so the saved picture holds them exactly.
        std::vector<ImageData> all;
        for (int n = 0; n < c.first + c.more; ++n) {
            ImageData tile = TestPicture(96, 72, 8, 3);
            // Each tile gets its own number, at most 131 + 7 = 138, so the value fits in a byte.
            // Starting at pixel 1 leaves the top-left pixel alone, since that one sets the key
            // colour.
            for (std::size_t p = 1; p < tile.Pixels.size(); p += 97)
                tile.Pixels[p] = std::uint8_t(n + 7);
            if (c.repeats == Repeats::Corner) {
                tile.Palette[5] = tile.Palette[133];
                tile.Pixels[0] = 133;
            } else if (c.repeats == Repeats::Used) {
                tile.Palette[86] = tile.Palette[214];
                // Starting at pixel 2 keeps the tile's own number in pixel 1, so the tiles stay
                // distinct.
                for (std::size_t p = 2; p < tile.Pixels.size(); p += 31)
                    tile.Pixels[p] = 214;
            }
            all.push_back(std::move(tile));
        }
        ImageData saved;
        ComposeTileset(GridOf({all.begin(), all.begin() + c.first}), saved, progress);
        TilesetDocument document;
        document.Open(OpenTileset(saved).Value());
        // 17 tiles are saved as two columns of 12, so 7 of the 24 cells are fill. Counting those
        // as tiles would give 24 and push later additions into a third column.
        ASSERT_EQ(document.Grid().TileCount(), c.first);
        document.AddAll({all.begin() + c.first, all.end()});
        ImageData reopened, inOneGo;
        ComposeTileset(document.Grid(), reopened, progress);
        ComposeTileset(GridOf(all), inOneGo, progress);
        EXPECT_EQ(reopened, inOneGo);
        EXPECT_EQ(reopened, TestSupport::ComposeExhaustively(GridOf(all)));
    }
    // A 3 x 3 tileset whose last cell is blank comes back 3 x 3 with a tile added; a blank cell
    // before the last tile stays a tile, and a wholly blank tileset keeps its first cell.
    ImageData grid3 = TestSupport::TestTileset({3, 3});
    // A blank cell is one filled with the palette index of the picture's top-left pixel. Cell (2,
    // 2) starts at row 144 and byte 192 of that row, one byte per pixel.
    const auto blankCell = [&grid3](int column, int row) {
        for (int y = 0; y < 72; ++y)
            std::fill_n(grid3.Pixels.begin() + (row * 72 + y) * grid3.Width + column * 96, 96,
                        grid3.Pixels[0]);
    };
    blankCell(2, 2);
    blankCell(1, 0);
    TilesetDocument document;
    document.Open(OpenTileset(grid3).Value());
    // Only the blank ninth cell, at the end, is dropped. The blank at (1, 0) has index 3, and
    // dropping it would shift the tiles after it.
    EXPECT_EQ(document.Grid().TileCount(), 8);
    ImageData added = TestPicture(96, 72, 8, 9);
    EXPECT_TRUE(document.Add(added));
    ImageData saved;
    ComposeTileset(document.Grid(), saved, progress);
    // The added tile goes into the ninth cell, so the picture keeps its 3 * 96 by 3 * 72 pixels.
    EXPECT_EQ(saved.Width, 288);
    EXPECT_EQ(saved.Height, 216);
    ImageData blank = TestPicture(192, 144, 8);
    std::fill(blank.Pixels.begin(), blank.Pixels.end(), 4);
    EXPECT_EQ(OpenTileset(blank)->Tiles.size(), 1u);
}

TEST(OpenTileset, RefusesWhatIsNoTilesetOfTheGridsSize)
{
    // Each picture breaks one rule and the text says which. The 24-bit one is 3 x 2 whole tiles,
    // so only its depth is wrong, while 12 columns and 13 rows are each one more than the grid
    // holds.
    const struct
    {
        ImageData picture;
        const char* says;
    } cases[] = {
        {TestPicture(288, 144, 24), "24 bits per pixel"},
        {TestPicture(100, 72, 8), "not whole tiles"},
        {TestPicture(96, 80, 8), "not whole tiles"},
        {TestPicture(96 * 12, 72, 8), "12 columns"},
        {TestPicture(96, 72 * 13, 8), "13 tiles"},
        {ImageData{}, "0 bits per pixel"},
    };
    for (const auto& c : cases) {
        const auto opened = OpenTileset(c.picture);
        ASSERT_FALSE(opened) << c.says;
        EXPECT_EQ(opened.Error().What, Platform::Failure::Kind::NotOpenable);
        EXPECT_NE(opened.Error().Reason.find(c.says), std::string::npos) << opened.Error().Reason;
    }
}

TEST(ComposeReport, CountsThePixelsWhoseColourTheSaveChanges)
{
    std::vector<ImageData> tiles = TestSupport::TestTiles(14);
    const AssemblerState state = GridOf(tiles);
    ImageData image;
    Platform::NoProgress progress;
    ComposeReport report;
    ComposeTileset(state, image, progress, &report);
    // Counted independently: each tile pixel's own colour against the colour it is saved in.
    ComposeReport expected;
    const auto saved = PaletteColours(image);
    for (int n = 0; n < state.TileCount(); ++n) {
        const ImageData& tile = state.TileGrid[std::size_t(n / 12)].Tiles[std::size_t(n % 12)];
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 96; ++x) {
                // Offsets into a tile count bytes, so the pixel number is multiplied by 1 for
                // 8-bit tiles and by 3 for 24-bit ones.
                const std::int32_t own =
                    PixelColour(tile, std::size_t(y * 96 + x) * (tile.BitCount / 8));
                // The composed picture holds one palette index per pixel. Tile 13 lies in column
                // 1, row 1, so its first pixel is at 72 * width + 96.
                const std::uint8_t index =
                    image.Pixels[std::size_t((n % 12) * 72 + y) * std::size_t(image.Width) +
                                 std::size_t(n / 12) * 96 + std::size_t(x)];
                // A change is measured by the channel that moves furthest, not by the sum of all
                // three.
                int levels = 0;
                for (int shift : {0, 8, 16})
                    levels = std::max(
                        levels, std::abs((own >> shift & 255) - (saved[index] >> shift & 255)));
                expected.PixelsChanged += levels != 0;
                // Among equally large changes the higher colour value wins, so the colour reported
                // doesn't depend on the order in which pixels are visited. Unchanged pixels are
                // kept out of the tie, as they would match the initial 0.
                if (levels > expected.LargestLevels ||
                    (levels != 0 && levels == expected.LargestLevels &&
                     own > expected.LargestFrom.Value())) {
                    expected.LargestLevels = levels;
                    expected.LargestFrom = Colour::FromValue(own);
                    expected.LargestTo = Colour::FromValue(saved[index]);
                }
            }
    }
    EXPECT_EQ(report, expected);
    // Without at least one changed colour the comparison above would pass on two empty reports.
    EXPECT_GT(report.LargestLevels, 0);

    // The view's composition, on two cores, gives the same bytes and the same count.
    for (int count : {1, 13, 132}) {
        const AssemblerState grid = GridOf(TestSupport::TestTiles(count));
        ImageData alone, halves;
        ComposeReport once, twice;
        ComposeTileset(grid, alone, progress, &once);
        ComposeForView(grid, halves, twice);
        EXPECT_EQ(halves, alone) << count;
        EXPECT_EQ(twice, once) << count;
    }
}

// The saved colours in words a person reads: levels of one channel, the colour named.
TEST(SavedColours, AreDescribedInLevelsAndNamedColours)
{
    // The number of levels is printed as given, not worked out from the two colours: 0xC8 - 0xA5
    // is 35, yet the text says 37. Without any change, the part in brackets is left out.
    EXPECT_EQ(DescribeSavedColours({1234, 37, Colour{0xC8, 0x1E, 0x1E}, Colour{0xA5, 0x1E, 0x1E}}),
              "1234 pixels change colour in the save; the largest change is 37 levels (a red of "
              "#C81E1E becomes #A51E1E)");
    EXPECT_EQ(DescribeSavedColours({}),
              "0 pixels change colour in the save; the largest change is 0 levels");
    // The channels differ by 10, 20 and 1, and the largest counts.
    EXPECT_EQ(LevelsApart(Colour{10, 200, 30}, Colour{20, 180, 31}), 20);
    // Colour values carry red in the lowest byte, so 0x1E1EC8 is the red written #C81E1E. The last
    // entry has channels 0x78, 0x7C and 0x6C, close enough together to count as grey.
    const std::pair<std::int32_t, const char*> names[] = {
        {0x1E1EC8, "a red"},    {0x0080FF, "an orange"}, {0x00E0E0, "a yellow"},
        {0x20A020, "a green"},  {0xC0C000, "a cyan"},    {0xC02020, "a blue"},
        {0xA02080, "a purple"}, {0xA020E0, "a pink"},    {0x808080, "a grey"},
        {0x101010, "a black"},  {0xF8F8F8, "a white"},   {0x6C7C78, "a grey"},
    };
    for (const auto& [value, name] : names)
        EXPECT_EQ(ColourName(Colour::FromValue(value)), name) << std::hex << value;
}

} // namespace
