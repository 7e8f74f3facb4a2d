#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace Tool {

// Exit statuses of quorvant-tool.
inline constexpr int Success = 0;
inline constexpr int Failure = 1;
inline constexpr int UsageError = 2;

// Runs one quorvant-tool command line (`args` without the program's name) on `files`: results on
// `out`, each failure as one line on `err`. Never shows a dialog; returns the exit status.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            Platform::FileSystem& files);

} // namespace Tool
