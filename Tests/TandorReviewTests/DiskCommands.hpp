#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "TestSupport/FileContents.hpp"

namespace tandor::testing {

// The exit status of the program with these words, its output dropped or
// written to the output descriptor; 127 when it cannot be run.
inline int runCommand(const std::vector<std::string>& words, int output = -1) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        ::dup2(null, STDIN_FILENO);
        ::dup2(output >= 0 ? output : null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (const auto& word : words) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The first free loop device, given the image; nothing when there is none.
inline std::optional<std::string> attachLoopDevice(const std::string& image) {
    const std::string said = image + ".device";
    const int output = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int status = runCommand({"losetup", "-f", "--show", image}, output);
    ::close(output);
    std::string device = contentsOf(said);
    while (!device.empty() && device.back() == '\n') {
        device.pop_back();
    }
    if (status != 0 || device.empty()) {
        return std::nullopt;
    }
    return device;
}

}  // namespace tandor::testing
