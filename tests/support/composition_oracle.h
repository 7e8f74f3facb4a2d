#pragma once

#include "assembler/assembler_state.h"

namespace TestSupport {

// The grid composed as the rule is written: every pixel of every tile searched against all 256
// entries in index order, empty cells filled, rows top-down. The oracle for tests and the
// reference for benchmarks.
ImageData ComposeExhaustively(const TileModule::AssemblerState& state);

// A grid of `count` tiles added in order, as the "Add to tileset" command does.
TileModule::AssemblerState GridOf(const std::vector<ImageData>& tiles);

} // namespace TestSupport
