#pragma once

namespace Platform {

// Gives the console back the code page it had before UseUtf8Console: at exit, and when Ctrl+C
// ends the program.
void RestoreConsole();

} // namespace Platform
