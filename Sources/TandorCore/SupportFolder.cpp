/*
 * Resolves the user's home folder, taking an absolute $HOME first and the password database
 * second. The data home, home Trash and support folder are then derived from it by joining paths.
 */
#include "TandorCore/SupportFolder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "TandorCore/HomePlaces.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

bool isAbsolute(const char* value) {
    return value != nullptr && value[0] == '/';
}

std::string passwordDatabaseHome() {
    // sysconf returns -1 when it suggests no size, and 16384 bytes are used then.
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && isAbsolute(found->pw_dir)) {
        return found->pw_dir;
    }
    // A failed lookup or a relative entry gives the root folder, so the result is always an
    // absolute path.
    return "/";
}

}  // namespace

std::string homeFolderPath() {
    const char* home = std::getenv("HOME");
    return isAbsolute(home) ? std::string(home) : passwordDatabaseHome();
}

std::string dataHomePath() {
    return HomePlaces::withBaseFolders(homeFolderPath()).dataHome();
}

std::string homeTrashPath(std::string_view dataHome) {
    return paths::join(dataHome, "Trash");
}

std::string homeTrashPath() {
    return homeTrashPath(dataHomePath());
}

std::string supportFolderPath() {
    return paths::join(dataHomePath(), "Tandor");
}

}  // namespace tandor
