#pragma once

#include <string>

#include "platform/result.h"

namespace Assembler {

// The words a failure is told in, the same in the window's box and on quorvant-tool's line: the
// box shows them as they are, the tool on one line (a line break becoming ": "). A file refusal
// names its file; a disk failure is its file and description.
std::string FailureText(const Platform::Failure& failure);

// FailureText on one line.
std::string FailureLine(const Platform::Failure& failure);

} // namespace Assembler
