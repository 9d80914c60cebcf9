// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a program for the tests and the benchmarks, all of which start
// their programs through here: argv as given (no shell; the program found by
// its path, or on PATH when its name has no '/'), an environment with names
// removed or set, a working folder, standard input from a text or a file,
// standard output and error caught apart, sent to a file or thrown away, with
// the exit status, the wall time and the peak memory of the run.
//
// runProcess runs a program to its end. A test that must act on a program
// while it runs (signal it once it has said something) holds it between
// processStart and processFinish, reading its output with processPump.
#ifndef KROAZER_TESTS_PROCESS_RUN_H
#define KROAZER_TESTS_PROCESS_RUN_H

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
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
    std::string inputFile;            // or standard input read from this file
    std::string outputFile;           // standard output to this file (made anew), standard error thrown away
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

// A started program: its id, our ends of the pipes to its standard input,
// output and error (-1 where there is none or it is closed), and what it has
// written so far. One left unfinished (a test that failed half-way) is
// killed and waited for when it goes.
struct RunningProcess {
    pid_t pid = 0;
    int fds[3] = {-1, -1, -1};
    size_t written = 0;
    std::chrono::steady_clock::time_point start;
    ProcessRun run;
    bool finished = false;

    RunningProcess() = default;
    RunningProcess(const RunningProcess &) = delete;
    RunningProcess &operator=(const RunningProcess &) = delete;
    ~RunningProcess()
    {
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
        if (run.started && !finished) {
            kill(pid, SIGKILL);
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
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

inline void processCloseAll(int *fds, int count)
{
    for (int k = 0; k < count; k++) {
        if (fds[k] >= 0)
            close(fds[k]);
        fds[k] = -1;
    }
}

// Where the program's standard input, output and error go: pipes[k] holds
// the pipe of stream k when it is caught, else -1s. 0 when every pipe could
// be made.
inline int processPlanStreams(const ProcessOptions &options, posix_spawn_file_actions_t *actions, int pipes[3][2])
{
    for (int k = 0; k < 3; k++)
        pipes[k][0] = pipes[k][1] = -1;
    bool caught[3] = {options.inputFile.empty(), options.outputFile.empty() && !options.discardOutput,
                      options.outputFile.empty() && !options.discardOutput};
    for (int k = 0; k < 3; k++) {
        if (caught[k] && pipe2(pipes[k], O_CLOEXEC) != 0)
            return 1;
    }
    if (caught[0])
        posix_spawn_file_actions_adddup2(actions, pipes[0][0], 0);
    else
        posix_spawn_file_actions_addopen(actions, 0, options.inputFile.c_str(), O_RDONLY, 0);
    if (!options.outputFile.empty()) {
        posix_spawn_file_actions_addopen(actions, 1, options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(actions, 2, "/dev/null", O_WRONLY, 0);
    } else if (options.discardOutput) {
        posix_spawn_file_actions_addopen(actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(actions, 2, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(actions, pipes[1][1], 1);
        posix_spawn_file_actions_adddup2(actions, pipes[2][1], 2);
    }
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(actions, options.workingDirectory.c_str());
    return 0;
}

// Starts the program; false when it could not be started.
inline bool processStart(const std::vector<std::string> &argv, const ProcessOptions &options, RunningProcess *p)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> environment = processEnvironment(options);
    std::vector<char *> env;
    for (std::string &e : environment)
        env.push_back(&e[0]);
    env.push_back(nullptr);

    int pipes[3][2];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    p->start = std::chrono::steady_clock::now();
    if (processPlanStreams(options, &actions, pipes) == 0)
        p->run.started = posix_spawnp(&p->pid, args[0], &actions, nullptr, args.data(), env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int childEnds[3] = {pipes[0][0], pipes[1][1], pipes[2][1]};
    processCloseAll(childEnds, 3);
    int ourEnds[3] = {pipes[0][1], pipes[1][0], pipes[2][0]};
    if (!p->run.started)
        processCloseAll(ourEnds, 3);
    for (int k = 0; k < 3; k++)
        p->fds[k] = p->run.started ? ourEnds[k] : -1;
    if (p->fds[0] >= 0 && options.input.empty())
        processCloseAll(p->fds, 1);
    return p->run.started;
}

// Feeds standard input and reads both outputs together, so that neither
// side waits on a full pipe, until `done` says so (after each read), every
// pipe is closed, or the time limit passes (the program is then killed).
// True when `done` said so.
inline bool processPump(RunningProcess *p, const ProcessOptions &options,
                        const std::function<bool(const ProcessRun &)> &done = nullptr)
{
    void (*previousPipe)(int) = std::signal(SIGPIPE, SIG_IGN);
    std::string *sinks[] = {&p->run.out, &p->run.err};
    const auto deadline = p->start + std::chrono::milliseconds(options.timeoutMilliseconds);
    bool said = false;
    while (!said && (p->fds[0] >= 0 || p->fds[1] >= 0 || p->fds[2] >= 0)) {
        struct pollfd polls[3] = {{p->fds[0], POLLOUT, 0}, {p->fds[1], POLLIN, 0}, {p->fds[2], POLLIN, 0}};
        int wait = -1;
        if (options.timeoutMilliseconds > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            wait = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        int ready = poll(polls, 3, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (ready == 0 && options.timeoutMilliseconds > 0)) {
            p->run.timedOut = ready == 0;
            kill(p->pid, SIGKILL);
            processCloseAll(p->fds, 3);
            break;
        }
        if (p->fds[0] >= 0 && polls[0].revents) {
            ssize_t n = write(p->fds[0], options.input.data() + p->written, options.input.size() - p->written);
            if (n > 0)
                p->written += static_cast<size_t>(n);
            if (n < 0 || p->written == options.input.size())
                processCloseAll(p->fds, 1);
        }
        for (int k = 1; k < 3; k++) {
            if (p->fds[k] < 0 || !polls[k].revents)
                continue;
            char buffer[65536];
            ssize_t n = read(p->fds[k], buffer, sizeof buffer);
            if (n > 0)
                sinks[k - 1]->append(buffer, static_cast<size_t>(n));
            else
                processCloseAll(p->fds + k, 1);
            said = said || (n > 0 && done && done(p->run));
        }
    }
    std::signal(SIGPIPE, previousPipe);
    return said;
}

// Reads the program's output to its end, waits for it and gives the run.
inline ProcessRun processFinish(RunningProcess *p, const ProcessOptions &options)
{
    processPump(p, options);
    int raw = 0;
    struct rusage usage {};
    while (wait4(p->pid, &raw, 0, &usage) < 0 && errno == EINTR) {
    }
    p->finished = true;
    p->run.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - p->start).count();
    p->run.peakKb = usage.ru_maxrss;
    if (WIFEXITED(raw))
        p->run.status = WEXITSTATUS(raw);
    else if (WIFSIGNALED(raw))
        p->run.signal = WTERMSIG(raw);
    return p->run;
}

inline ProcessRun runProcess(const std::vector<std::string> &argv, const ProcessOptions &options = ProcessOptions())
{
    RunningProcess p;
    if (!processStart(argv, options, &p))
        return p.run;
    return processFinish(&p, options);
}

// A program's output as its lines, without their line ends.
inline std::vector<std::string> outputLines(const std::string &text)
{
    std::vector<std::string> result;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

#endif
