#pragma once

#include "assembler/assembler_state.h"

namespace TestSupport {

// The grid composed as the rule is written: every pixel of every tile searched against all 256
// entries in index order, empty cells filled, rows top-down. The oracle for tests and the
// reference for benchmarks.
Image::ImageData ComposeExhaustively(const Assembler::AssemblerState& state);

// The grid composed onto a palette the user chose, `colours` (1 to 256 of them), as its own
// rule is written beside the first tile's: the entries after the colours repeat the first, every
// pixel and the cells without a tile (by the key colour) on the entry nearest in index order.
Image::ImageData ComposeOntoColoursExhaustively(const Assembler::AssemblerState& state,
                                                const std::vector<Image::PaletteEntry>& colours);

// A grid of `count` tiles added in order, as the "Add to tileset" command does.
Assembler::AssemblerState GridOf(const std::vector<Image::ImageData>& tiles);

} // namespace TestSupport
