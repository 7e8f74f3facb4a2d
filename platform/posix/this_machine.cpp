#include "platform/this_machine.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/host_path.h"

namespace Platform {

namespace {

// Starts the program in a session of its own, detached from this one: a child forks the program
// and ends at once, so nothing is left to reap; a pipe closed by the exec tells whether it ran.
class ForkingStarter : public ProgramStarter
{
public:
    bool Start(const std::string& path) override
    {
        int report[2];
        if (path.empty() || ::pipe2(report, O_CLOEXEC) != 0)
            return false;
        const pid_t child = ::fork();
        if (child == 0) {
            // Only async-signal-safe calls between fork and exec.
            ::setsid();
            const pid_t program = ::fork();
            if (program == 0)
                ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            if (program <= 0) { // the exec or the fork failed: say why
                const int error = errno;
                [[maybe_unused]] const ssize_t put = ::write(report[1], &error, sizeof error);
            }
            ::_exit(program == 0 ? 127 : 0);
        }
        ::close(report[1]);
        bool started = false;
        if (child > 0) {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            int error = 0;
            ssize_t got;
            while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
            }
            started = got == 0;
        }
        ::close(report[0]);
        return started;
    }
};

} // namespace

std::string JoinHostPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::size_t FileNameStart(const std::string& path)
{
    const std::size_t separator = path.find_last_of('/');
    return separator == std::string::npos ? 0 : separator + 1;
}

std::unique_ptr<Registry> MachineRegistry()
{
    return std::make_unique<NoRegistry>();
}

std::unique_ptr<ProgramStarter> MachineProgramStarter()
{
    return std::make_unique<ForkingStarter>();
}

std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    std::string program(path, std::size_t(length));
    const std::size_t slash = program.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? "." : program.substr(0, std::max<std::size_t>(slash, 1));
    const std::string shared = folder + "/../share/quorvant";
    return ::access((folder + "/readMe.txt").c_str(), F_OK) != 0 &&
                   ::access((shared + "/readMe.txt").c_str(), F_OK) == 0
               ? shared
               : folder;
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void UseUtf8Console() {}

void AnswerOnParentConsole() {}

} // namespace Platform
