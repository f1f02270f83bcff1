#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tandor {

// What a command that ran to its end left behind.
struct CommandOutput {
    int exitStatus = 0;
    std::string standardOutput;
};

// Runs one executable with a fixed argument vector, never through a shell.
// Its standard output is collected and its standard error drained and dropped,
// both at once, so a child that fills either pipe never stalls; its standard
// input is /dev/null. The command runs under a worker process of Tandor's, the
// subreaper of everything the command starts: once the command has ended, or
// at the time limit, or when its output grows too large, the worker kills
// every descendant left, including those that left the process group with
// setsid, so nothing it started outlives the run.
class CommandRunner {
  public:
    static constexpr std::chrono::milliseconds defaultTimeout{30'000};
    static constexpr std::size_t defaultMaximumOutput = 16 * 1024 * 1024;

    explicit CommandRunner(std::chrono::milliseconds timeout = defaultTimeout,
                           std::size_t maximumOutput = defaultMaximumOutput);

    // executable is an absolute path; arguments follow it (argv[0] is the
    // executable). Absent when the command cannot be started, has not ended by
    // the time limit, writes more than the maximum to standard output, or is
    // ended by a signal. What it left running is ended with it, so its output
    // is what was written until then. Blocks the calling thread until then.
    std::optional<CommandOutput> run(const std::string& executable,
                                     const std::vector<std::string>& arguments) const;

  private:
    std::chrono::milliseconds timeout_;
    std::size_t maximumOutput_;
};

}  // namespace tandor
