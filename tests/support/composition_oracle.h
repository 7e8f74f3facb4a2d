#pragma once

#include "assembler/assembler_state.h"

namespace TestSupport {

// The grid composed as the rule is written: every pixel of every tile searched against all 256
// entries in index order, empty cells filled, rows top-down. The oracle for tests and the
// reference for benchmarks.
ImageData ComposeExhaustively(const TileModule::AssemblerState& state);

// The grid composed onto a palette the user chose, `colours` (1 to 256 of them), as its own
// rule is written beside the first tile's: the entries after the colours repeat the first, every
// pixel and the cells without a tile (by the key colour) on the entry nearest in index order.
ImageData ComposeOntoColoursExhaustively(const TileModule::AssemblerState& state,
                                         const std::vector<RGBQUAD>& colours);

// A grid of `count` tiles added in order, as the "Add to tileset" command does.
TileModule::AssemblerState GridOf(const std::vector<ImageData>& tiles);

} // namespace TestSupport
