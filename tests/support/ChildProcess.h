// Starting a program a test needs beside it: a server, or the tool under test.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// Where a child's standard output and error go: a file written from its start, or, when empty,
// wherever this process's own go.
struct ChildOutput {
    std::string out;
    std::string err;
};

// Starts args[0], looked up in PATH unless it holds a slash, with args. extraEnvironment
// ("NAME=value") comes before this process's environment, and the first of a name wins. The
// child's pid, or -1 when it could not be started.
inline pid_t spawnChild(std::vector<std::string> args, const ChildOutput& output,
                        std::vector<std::string> extraEnvironment = {}) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (char** e = environ; *e; ++e)
        extraEnvironment.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& s : extraEnvironment)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    constexpr int kWriteFromStart = O_WRONLY | O_CREAT | O_TRUNC;
    if (!output.out.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.out.c_str(),
                                         kWriteFromStart, 0644);
    if (!output.err.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, output.err.c_str(),
                                         kWriteFromStart, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace testsupport
