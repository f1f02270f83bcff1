#include "TandorCore/DiskTrash.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "TandorCore/FileError.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

// The top folder of the disk that holds folder: the highest folder above it
// that is still on the same device.
std::string topFolderOfDisk(std::string folder, dev_t device) {
    while (folder != "/") {
        const std::string parent = paths::deletingLastComponent(folder);
        if (deviceOf(parent) != device) {
            break;
        }
        folder = parent;
    }
    return folder;
}

}  // namespace

dev_t deviceOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throw FileError("Cannot read", path, errno);
    }
    return info.st_dev;
}

std::string diskTrashPath(const std::string& realFolder, dev_t device) {
    return paths::join(topFolderOfDisk(realFolder, device), ".Trash-" + std::to_string(::getuid()));
}

}  // namespace tandor
