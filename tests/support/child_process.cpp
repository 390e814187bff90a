/*
 * Starts helper programs with posix_spawnp and reaps them with waitpid. StartProgram builds the
 * argument and environment lists and returns a pid, or 0 on failure; the other functions accept
 * that 0, so a failed start can be passed straight on to them.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>

namespace ss::test {

namespace {

// environ with the setup's variables put over it, as "NAME=value" words.
std::vector<std::string> Environment(const ChildSetup& setup) {
    std::vector<std::string> words;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string word = *entry;
        bool replaced = false;
        // The "=" is part of the match, so setting HOME leaves a variable such as HOMEPATH alone.
        for (const auto& [name, value] : setup.environment)
            replaced = replaced || word.starts_with(name + "=");
        if (!replaced) words.push_back(word);
    }
    for (const auto& [name, value] : setup.environment) words.push_back(name + "=" + value);
    return words;
}

// The pointers lead into the strings of `words`, which must outlive them unchanged; the null at
// the end closes the list.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

pid_t StartProgram(const char* program, const QStringList& arguments, const ChildSetup& setup) {
    std::vector<std::string> words{program};
    for (const QString& argument : arguments) words.push_back(argument.toStdString());
    std::vector<std::string> environment = Environment(setup);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = setup.output.empty() ? "/dev/null" : setup.output;
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The error comes back as the return value, and pid counts only when that is 0.
    const int error = posix_spawnp(&pid, program, &actions, nullptr, Pointers(words).data(),
                                   Pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
}

bool WaitForProgram(pid_t pid) {
    int status = 0;
    // Without the check, waitpid(0) would wait for any child in the test's process group. A child
    // ended by a signal gives false.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void StopProgram(pid_t pid) {
    // kill with pid 0 would signal the test's own process group.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    WaitForProgram(pid);
}

bool RunProgram(const char* program, const QStringList& arguments, const ChildSetup& setup) {
    return WaitForProgram(StartProgram(program, arguments, setup));
}

}  // namespace ss::test
