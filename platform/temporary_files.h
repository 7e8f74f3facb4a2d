#pragma once

#include <string>

namespace Platform {

// The temporary files being written right now, kept where a signal handler can reach them: the
// one piece of global state the program has, because a handler can reach nothing else.

// Notes `path` as a temporary file in the making; returns its slot, or -1 when every slot is
// taken (the file is then simply not removed on a signal).
int NoteTemporaryFile(const std::string& path);

// The file of `slot` was renamed into place or removed: a signal must leave it alone.
void ForgetTemporaryFile(int slot);

// Hands each file noted and not yet forgotten to `remove`: for the handlers of the platform's
// side, which may run in a signal handler.
void RemoveNotedTemporaryFiles(void (*remove)(const char* path));

// From now on SIGINT, SIGTERM and SIGHUP (on Windows Ctrl+C, Ctrl+Break and closing the console)
// first remove the temporary files noted, then end the program with the usual status.
void RemoveTemporaryFilesOnSignals();

} // namespace Platform
