#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

// trash-cli, another program on the freedesktop Trash: what it does to our
// items is what any other Trash tool of the desktop may do.
namespace tandor::testing {

// path as one word for the shell.
inline std::string shellWord(const std::string& path) {
    std::string quoted = "'";
    for (const char c : path) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs a trash-cli command line; one that fails stops the test.
inline void runTrashCli(const std::string& command) {
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(command + " failed; scripts/setup installs trash-cli");
    }
}

// Puts the item trashed from originalPath back with trash-restore, answering
// its question with the first item listed.
inline void trashRestore(const std::string& originalPath) {
    const std::string folder = originalPath.substr(0, originalPath.find_last_of('/'));
    runTrashCli("cd " + shellWord(folder) + " && echo 0 | trash-restore " +
                shellWord(originalPath) + " >/dev/null");
}

// Moves the item at path to the Trash with trash-put.
inline void trashPut(const std::string& path) {
    runTrashCli("trash-put " + shellWord(path));
}

}  // namespace tandor::testing
