/*
 * Starts a child program, waits for it to end and returns its wall-clock and processor times with
 * its exit status, so callers must check the status before using the times.
 */
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char **environ;

struct ProcessTime
{
    double elapsed = 0;   // milliseconds
    double processor = 0; // milliseconds, user and system
    int status = -1;      // the exit status; -1 when it did not run or was killed
};

// Runs `args` (looked up in PATH) with its output thrown away.
inline ProcessTime runProcess(std::vector<std::string> args)
{
    // The pointers lead into the strings of `args`, a copy owned by this call, so they stay valid
    // through the spawn.
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ProcessTime time;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this child alone, so earlier runs don't add to it; on failure
    // both times stay 0.
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid)
        return time;
    // For example, 1 s and 250000 us give 1000 + 250 = 1250 ms.
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + t.tv_usec * 1e-3; };
    time.elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    time.processor = ms(usage.ru_utime) + ms(usage.ru_stime);
    time.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return time;
}
