#pragma once
// Running part of a test in a second process (made by fork), for what only two processes show:
// two games on one save folder, a save read by another account; and for what could hang, with a
// deadline.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace enginetest {

struct ChildResult {
    int code = -1;         // the child's exit code; -1 when it died of a signal
    std::string report;    // what the child wrote to its report descriptor
    bool timedOut = false; // RunInChildWithin: the child was killed at the deadline
};

// Forks, runs `body(reportFd)` in the child and exits with what it returns; waits for the child.
// The body must not use gtest's assertions (they would report in the child); it says what went
// wrong through `reportFd` and its exit code.
inline ChildResult RunInChild(const std::function<int(int reportFd)>& body) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "cannot make a pipe";
        return result;
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot fork";
        return result;
    }
    if (child == 0) {
        close(fds[0]);
        const int code = body(fds[1]);
        close(fds[1]);
        _exit(code);
    }
    close(fds[1]);
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
        result.report.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// As RunInChild, for a body that could hang (a read that blocks, a wait that never ends): the child
// is killed once `deadline` has passed, and the result says so, so that a fault makes the test fail
// rather than the test run stop.
inline ChildResult RunInChildWithin(std::chrono::milliseconds deadline,
                                    const std::function<int(int reportFd)>& body) {
    ChildResult result;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "cannot make a pipe";
        return result;
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot fork";
        return result;
    }
    if (child == 0) {
        close(fds[0]);
        const int code = body(fds[1]);
        close(fds[1]);
        _exit(code);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    const auto giveUp = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    for (;;) {
        char buffer[512];
        ssize_t got = 0;
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
            result.report.append(buffer, static_cast<std::size_t>(got));
        }
        if (waitpid(child, &status, WNOHANG) == child) {
            break;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
        result.report.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    result.code = !result.timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline void Report(int fd, const std::string& text) {
    [[maybe_unused]] const ssize_t written = write(fd, text.data(), text.size());
}

// The account the child of a test runs as when the test runs as root, which reads through
// permission bits: the conventional "nobody".
inline constexpr uid_t kUnprivilegedId = 65534;

// In a child: from root, become the unprivileged account for good, so that permission bits count.
// False when that fails.
inline bool DropRoot() {
    if (geteuid() != 0) {
        return true;
    }
    return setgid(kUnprivilegedId) == 0 && setuid(kUnprivilegedId) == 0;
}

} // namespace enginetest
