// Programs a test runs beside the code under test (ffmpeg, a sound server, a
// recorder). posix_spawn rather than QProcess: QProcess starts its child with
// clone(CLONE_VM), after which ThreadSanitizer ignores the calling thread's locks and
// reports races that are none, in libraries like libmpv.
#pragma once

#include <QStringList>

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace ss::test {

struct ChildSetup {
    // Set in the child's environment over the test's own.
    std::vector<std::pair<std::string, std::string>> environment;
    // Where the child's standard output goes; thrown away when empty. Its standard
    // error always is.
    std::string output;
};

// Starts `program`, found on PATH; 0 when it cannot start.
pid_t StartProgram(const char* program, const QStringList& arguments, const ChildSetup& setup = {});
// Waits for the child's end: true when it exited with status 0.
bool WaitForProgram(pid_t pid);
// Asks the child to end (SIGTERM) and waits for it.
void StopProgram(pid_t pid);
// Runs `program` to its end: true when it succeeded.
bool RunProgram(const char* program, const QStringList& arguments, const ChildSetup& setup = {});

}  // namespace ss::test
