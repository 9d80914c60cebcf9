// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a program the way the tests and the benchmarks do: argv as given
// (no shell; the program found by its path), an environment with names
// removed or set, a working folder, text on standard input, and standard
// output and error caught apart (or thrown away), with the exit status, the
// wall time and the peak memory of the run.
#ifndef KROAZER_TESTS_PROCESS_RUN_H
#define KROAZER_TESTS_PROCESS_RUN_H

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

struct ProcessOptions {
    std::vector<std::string> unset;   // environment names to remove
    std::vector<std::string> set;     // "NAME=value" entries to add or replace
    std::string input;                // written to standard input, then closed
    std::string workingDirectory;     // where it runs; empty: here
    int timeoutMilliseconds = 0;      // then it is killed; 0: no limit
    bool discardOutput = false;       // standard output and error to /dev/null
};

struct ProcessRun {
    int status = -1;      // exit status; -1 when the program did not end by exiting
    int signal = 0;       // the signal that ended it, if one did
    std::string out, err; // what it wrote
    double milliseconds = 0;
    long peakKb = 0;      // its largest resident size
    bool started = false;
    bool timedOut = false;
};

inline std::vector<std::string> processEnvironment(const ProcessOptions &options)
{
    std::vector<std::string> result;
    auto named = [](const std::string &entry, const std::string &name) {
        return entry.compare(0, name.size(), name) == 0 && entry.size() > name.size() && entry[name.size()] == '=';
    };
    for (char **e = environ; *e; e++) {
        std::string entry(*e);
        bool drop = false;
        for (const std::string &name : options.unset)
            drop = drop || named(entry, name);
        for (const std::string &setting : options.set)
            drop = drop || named(entry, setting.substr(0, setting.find('=')));
        if (!drop)
            result.push_back(entry);
    }
    result.insert(result.end(), options.set.begin(), options.set.end());
    return result;
}

inline ProcessRun runProcess(const std::vector<std::string> &argv, const ProcessOptions &options = ProcessOptions())
{
    ProcessRun run;
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> environment = processEnvironment(options);
    std::vector<char *> env;
    for (std::string &e : environment)
        env.push_back(&e[0]);
    env.push_back(nullptr);

    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
    if (options.discardOutput) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    }
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    run.started = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (!run.started) {
        close(in[1]);
        close(out[0]);
        close(err[0]);
        return run;
    }

    // Feed standard input and drain both outputs together, so that neither
    // side waits on a full pipe.
    void (*previousPipe)(int) = std::signal(SIGPIPE, SIG_IGN);
    size_t written = 0;
    int inFd = in[1];
    if (options.input.empty()) {
        close(inFd);
        inFd = -1;
    }
    std::string *sinks[] = {&run.out, &run.err};
    int fds[] = {out[0], err[0]};
    const auto deadline = start + std::chrono::milliseconds(options.timeoutMilliseconds);
    while (inFd >= 0 || fds[0] >= 0 || fds[1] >= 0) {
        struct pollfd polls[3] = {{inFd, POLLOUT, 0}, {fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        int wait = -1;
        if (options.timeoutMilliseconds > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        int ready = poll(polls, 3, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (ready == 0 && options.timeoutMilliseconds > 0)) {
            run.timedOut = ready == 0;
            kill(pid, SIGKILL);
            for (int fd : {inFd, fds[0], fds[1]})
                if (fd >= 0)
                    close(fd);
            break;
        }
        if (inFd >= 0 && polls[0].revents) {
            ssize_t n = write(inFd, options.input.data() + written, options.input.size() - written);
            if (n > 0)
                written += static_cast<size_t>(n);
            if (n < 0 || written == options.input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
        for (int k = 0; k < 2; k++) {
            if (fds[k] < 0 || !polls[k + 1].revents)
                continue;
            char buffer[65536];
            ssize_t n = read(fds[k], buffer, sizeof buffer);
            if (n > 0) {
                sinks[k]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[k]);
                fds[k] = -1;
            }
        }
    }
    std::signal(SIGPIPE, previousPipe);

    int raw = 0;
    struct rusage usage {};
    while (wait4(pid, &raw, 0, &usage) < 0 && errno == EINTR) {
    }
    run.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    if (WIFEXITED(raw))
        run.status = WEXITSTATUS(raw);
    else if (WIFSIGNALED(raw))
        run.signal = WTERMSIG(raw);
    return run;
}

#endif
