#pragma once

#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace tandor::testing {

// Whether the process runs: neither gone nor a zombie, ended and waiting for
// whoever reaps it.
inline bool isRunning(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return false;
    }
    // The state follows the name, which is in parentheses and may hold any.
    const auto nameEnd = line.rfind(')');
    return nameEnd == std::string::npos || nameEnd + 2 >= line.size() ||
           (line[nameEnd + 2] != 'Z' && line[nameEnd + 2] != 'X');
}

// Whether the process stops running within a generous while: a kill is
// delivered soon, but not at once.
inline bool endsSoon(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (isRunning(pid)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace tandor::testing
