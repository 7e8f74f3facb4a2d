#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The temporary files being written right now, kept where a signal handler can reach them: the
// one piece of global state the program has, because a handler can reach nothing else.

// Notes `path` as a temporary file in the making; returns its slot, or -1 when every slot is
// taken (65,536 files at once: the file is then simply not removed on a signal). A file is noted
// before it is created, so that no moment exists in which a signal could leave it behind.
int NoteTemporaryFile(const std::string& path);

// A fresh name for a temporary file in `folder` that becomes `target`: hidden, unlikely to be
// taken, and telling what it is and whose it is should the program be killed while writing it:
// ".quorvant-", the writer's process id, "-", eight random letters, "-", the target's own name
// (its first 200 bytes) and ".tmp", joined to the folder by the host's separator.
std::string NewTemporaryName(const std::string& folder, const std::string& target);

// Whether a file named `name` is one of our temporary files for a target whose own name is
// `own`, and the process id of its writer: 0 for a name of an earlier kind, which has none;
// nothing for any other file, which is never ours to remove.
std::optional<long> TemporaryWriterOf(std::string_view name, std::string_view own);

// The file of `slot` was renamed into place or removed: a signal must leave it alone.
void ForgetTemporaryFile(int slot);

// Hands each file noted and not yet forgotten to `remove`: for the handlers of the platform's
// side, which may run in a signal handler. With `waitForPlacing`, first waits until no files are
// being given their names (see SignalsHeldOff), so that those all get theirs.
void RemoveNotedTemporaryFiles(void (*remove)(const char* path), bool waitForPlacing);

// Tells the handlers that files are being given their names (true) or that this is done (false).
void NotePlacing(bool started);

// While one lives, the signals that would end the program wait: this thread takes none, and a
// handler on another thread waits until every one has gone, so that files given their names
// together all get them. SIGKILL cannot wait, and a fault of this very thread (SIGSEGV) ends it
// at once.
class SignalsHeldOff
{
public:
    SignalsHeldOff();
    ~SignalsHeldOff();
    SignalsHeldOff(const SignalsHeldOff&) = delete;
    SignalsHeldOff& operator=(const SignalsHeldOff&) = delete;

private:
    // This thread's signal mask as it was: a sigset_t on POSIX systems.
    alignas(8) unsigned char savedMask_[128] = {};
};

// From now on every signal that would end the program (on Windows Ctrl+C, Ctrl+Break and closing
// the console) first removes the temporary files noted, then ends the program as the signal would
// have. A signal ignored when this is called (nohup, a shell's background job) stays ignored.
void RemoveTemporaryFilesOnSignals();

} // namespace Platform
