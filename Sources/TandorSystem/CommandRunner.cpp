#include "TandorSystem/CommandRunner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <ctime>
#include <thread>

#include "TandorCore/FileDescriptor.hpp"

namespace tandor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds workerGrace{2};

struct Pipe {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;

    bool open() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            return false;
        }
        readEnd.reset(ends[0]);
        writeEnd.reset(ends[1]);
        return true;
    }
};

// The words of the command, ready before the fork: after it, in a process
// with other threads, only calls that allocate nothing are safe.
class Words {
  public:
    Words(const std::string& executable, const std::vector<std::string>& arguments)
        : words_{executable} {
        words_.insert(words_.end(), arguments.begin(), arguments.end());
        for (auto& word : words_) {
            argv_.push_back(word.data());
        }
        argv_.push_back(nullptr);
    }
    Words(const Words&) = delete;
    Words& operator=(const Words&) = delete;

    const char* executable() const { return words_.front().c_str(); }
    char* const* argv() const { return argv_.data(); }

  private:
    std::vector<std::string> words_;
    std::vector<char*> argv_;
};

long millisecondsLeft(const timespec& deadline) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (deadline.tv_sec - now.tv_sec) * 1000 + (deadline.tv_nsec - now.tv_nsec) / 1'000'000;
}

// Kills every child of the worker until it has none: each one killed hands its
// own children to the worker, a subreaper, and so on down to the last
// descendant, wherever it went with setsid. The children are read from
// /proc without allocating.
void endEveryDescendant() {
    for (;;) {
        const int list = ::open("/proc/thread-self/children", O_RDONLY | O_CLOEXEC);
        char text[4096];
        const ssize_t count = list < 0 ? -1 : ::read(list, text, sizeof text - 1);
        if (list >= 0) {
            ::close(list);
        }
        for (ssize_t at = 0; at < count;) {
            long pid = 0;
            while (at < count && text[at] >= '0' && text[at] <= '9') {
                pid = pid * 10 + (text[at++] - '0');
            }
            if (pid > 0) {
                ::kill(static_cast<pid_t>(pid), SIGKILL);
            }
            ++at;
        }
        // Without /proc, only the children that end by themselves are reaped.
        const pid_t reaped = ::waitpid(-1, nullptr, count < 0 ? WNOHANG : 0);
        if (reaped == 0 || (reaped < 0 && errno != EINTR)) {
            return;
        }
    }
}

// Ends the worker as its command ended: its exit status, or a kill for a
// command that was killed, could not start or ran out of time.
[[noreturn]] void endAs(bool isEnded, int status) {
    if (isEnded && WIFEXITED(status)) {
        ::_exit(WEXITSTATUS(status));
    }
    ::kill(::getpid(), SIGKILL);
    ::_exit(127);
}

// The process between Tandor and the command, forked: the subreaper of the
// command's descendants, so that it can end each of them once the command
// has ended or run out of time, whether or not they left its process group.
[[noreturn]] void runWorker(const Words& words, int output, int error, pid_t parent,
                            const timespec& deadline) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent || ::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        endAs(false, 0);
    }
    // SIGCHLD says a child ended; SIGTERM, that Tandor stopped waiting.
    sigset_t awaited;
    sigemptyset(&awaited);
    sigaddset(&awaited, SIGCHLD);
    sigaddset(&awaited, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &awaited, nullptr);
    const int nothing = ::open("/dev/null", O_RDWR);
    if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
        ::dup2(error, STDERR_FILENO) < 0) {
        endAs(false, 0);
    }
    ::close_range(3, ~0U, 0);
    const pid_t command = ::fork();
    if (command == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(words.executable(), words.argv(), environ);
        // A command that cannot start ends as one killed.
        ::kill(::getpid(), SIGKILL);
        ::_exit(127);
    }
    // Only the command and what it starts hold the pipes from here on.
    const int quiet = ::open("/dev/null", O_RDWR);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    int status = 0;
    bool isEnded = false;
    while (command > 0 && !isEnded) {
        const pid_t reaped = ::waitpid(-1, &status, WNOHANG);
        if (reaped == command) {
            isEnded = true;
        } else if (reaped == 0) {
            const long left = millisecondsLeft(deadline);
            if (left <= 0) {
                break;
            }
            const timespec wait{left / 1000, (left % 1000) * 1'000'000};
            if (::sigtimedwait(&awaited, nullptr, &wait) == SIGTERM) {
                break;
            }
        } else if (reaped < 0 && errno != EINTR) {
            break;
        }
    }
    endEveryDescendant();
    endAs(isEnded, status);
}

// Forks the worker, which runs the command; its process id.
std::optional<pid_t> startWorker(const Words& words, const Pipe& output, const Pipe& error,
                                 std::chrono::milliseconds timeout) {
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    const auto count = timeout.count();
    deadline.tv_sec += static_cast<time_t>(count / 1000);
    deadline.tv_nsec += static_cast<long>(count % 1000) * 1'000'000;
    if (deadline.tv_nsec >= 1'000'000'000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1'000'000'000;
    }
    const pid_t parent = ::getpid();
    const pid_t worker = ::fork();
    if (worker == 0) {
        runWorker(words, output.writeEnd.get(), error.writeEnd.get(), parent, deadline);
    }
    if (worker < 0) {
        return std::nullopt;
    }
    return worker;
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left, 0, INT_MAX));
}

// Reads both pipes until both are closed. False when the deadline passes first,
// the output grows beyond maximumOutput or polling fails.
bool drain(Pipe& output, Pipe& error, std::string& collected, std::size_t maximumOutput,
           Clock::time_point deadline) {
    std::array<pollfd, 2> watched{
        {{output.readEnd.get(), POLLIN, 0}, {error.readEnd.get(), POLLIN, 0}}};
    std::array<char, 65536> buffer{};
    while (watched[0].fd >= 0 || watched[1].fd >= 0) {
        const int wait = millisecondsUntil(deadline);
        if (wait == 0) {
            return false;
        }
        const int ready = ::poll(watched.data(), watched.size(), wait);
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        for (std::size_t index = 0; ready > 0 && index < watched.size(); ++index) {
            if (watched[index].fd < 0 || watched[index].revents == 0) {
                continue;
            }
            const ssize_t count = ::read(watched[index].fd, buffer.data(), buffer.size());
            if (count > 0 && index == 0) {
                collected.append(buffer.data(), static_cast<std::size_t>(count));
                if (collected.size() > maximumOutput) {
                    return false;
                }
            } else if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) {
                watched[index].fd = -1;
            }
        }
    }
    return true;
}

// Whether the child ended before the deadline. It is left unreaped, so that
// its id, which names its process group, cannot go to another process yet.
bool waitForEnd(pid_t child, Clock::time_point deadline) {
    for (;;) {
        siginfo_t ended{};
        const int waited =
            ::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT);
        if (waited == 0 && ended.si_pid == child) {
            return true;
        }
        if (waited < 0 && errno != EINTR) {
            return false;
        }
        if (millisecondsUntil(deadline) == 0) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Kills the worker and every process of its group, should the worker be
// stuck, and reaps it; its wait status.
int killAndReap(pid_t child) {
    ::kill(-child, SIGKILL);
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

CommandRunner::CommandRunner(std::chrono::milliseconds timeout, std::size_t maximumOutput)
    : timeout_(timeout), maximumOutput_(maximumOutput) {
}

std::optional<CommandOutput> CommandRunner::run(const std::string& executable,
                                                const std::vector<std::string>& arguments) const {
    Pipe output;
    Pipe error;
    if (!output.open() || !error.open()) {
        return std::nullopt;
    }
    const Words words(executable, arguments);
    const auto child = startWorker(words, output, error, timeout_);
    if (!child) {
        return std::nullopt;
    }
    output.writeEnd.reset();
    error.writeEnd.reset();

    // The worker ends the command at the time limit itself; this one, a little
    // later, only stops waiting for a worker that cannot.
    const auto deadline = Clock::now() + timeout_ + workerGrace;
    CommandOutput result;
    const bool ended = drain(output, error, result.standardOutput, maximumOutput_, deadline) &&
                       waitForEnd(*child, deadline);
    if (!ended) {
        // The worker ends the command and all it started before it goes.
        ::kill(*child, SIGTERM);
        waitForEnd(*child, Clock::now() + workerGrace);
    }
    const int status = killAndReap(*child);
    if (!ended || !WIFEXITED(status)) {
        return std::nullopt;
    }
    result.exitStatus = WEXITSTATUS(status);
    return result;
}

}  // namespace tandor
