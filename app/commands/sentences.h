#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/composition.h"
#include "assembler/tileset_survey.h"

namespace Commands {

// How a number is written: the window groups thousands as the desktop's language does.
using NumberText = std::function<std::string(std::int64_t)>;
std::string PlainNumber(std::int64_t number);

// "1 tile", "2 tiles": `one` for one, `many` for any other count.
std::string Counted(std::int64_t count, std::string_view one, std::string_view many,
                    const NumberText& number = PlainNumber);

// The middle dot that parts the status line's facts.
inline constexpr std::string_view StatusDot = " \u00b7 ";

// A line of a report window: its text, the tiles a click on it selects, whether it heads a part.
struct ReportLine
{
    std::string Text;
    std::vector<int> Tiles;
    bool Heading = false;

    friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

// A report window's words: the sentence over its lines, and the lines.
struct Report
{
    std::string Summary;
    std::vector<ReportLine> Lines;
};

// The Colours window: the entries of the palette named `palette` ("the first tile's palette")
// that `saved`, the grid composed as a save writes it, uses with the pixels of each; the tiles
// the save changes, the most first; the colours each tile brings that the palette lacks.
Report ColoursReport(const Assembler::AssemblerState& grid, const Image::ImageData& saved,
                     const Assembler::ComposeReport& report,
                     const std::vector<Assembler::TileChange>& changes, const std::string& palette,
                     const NumberText& number = PlainNumber);

// The Duplicate Tiles window: each tile that repeats another, a click choosing both.
Report DuplicatesReport(const std::vector<Assembler::Duplicate>& found);

// "tile 5 (column 1, row 5)": tile `index` (from 0) of a grid of `rows` rows, numbered down each
// column as the rip numbers them.
std::string TilePlace(int index, int rows);

// The 3 x 3 cells around tile `index` of a grid of `columns` columns of `rows` rows holding
// `count` tiles (numbered down each column), row by row: each one's tile, none where the grid has
// no tile. All none when there is no tile `index`.
std::array<std::optional<int>, 9> Neighbours(int index, int columns, int rows, int count);

// The facts of the Assembler's status line.
struct AssemblerFacts
{
    std::string TilesetName; // the file's name as shown, empty for a new tileset
    std::string SavesTo;     // the whole path Save writes back to, empty for a new tileset
    bool Modified = false;
    int Tiles = 0;
    int Rows = 0; // of the grid, for the selected tile's place
    std::size_t SelectedCount = 0;
    std::optional<int> Selected; // the current one of the selection
    int Magnification = 1;
    std::string PaletteName;  // the palette chosen, as shown; empty for the first tile's
    std::string SavedColours; // the Show Saved Colours line while it is shown
    int NewerSources = 0;     // tiles whose source file changed since they were read
    int GoneSources = 0;      // tiles whose source file went away
};
std::string AssemblerStatus(const AssemblerFacts& facts);

// The Viewer's words for its tileset compared with the one named `name`: how many tiles differ,
// and whether the pictures' sizes or what lies outside the tiles do too.
std::string ComparisonStatus(int differences, bool sizeDiffers, const std::string& name);

// The Ripper's status line: the rip source's name as shown and its size, with its tiles when it
// is made of whole ones.
std::string RipperStatus(const std::string& name, int width, int height);

// What a view says once the file it showed, named `file`, went away.
std::string GoneSentence(const std::string& file);

} // namespace Commands
