#include "TandorCore/MountTable.hpp"

#include <sys/sysmacros.h>

#include <optional>
#include <sstream>

#include "TandorCore/SmallFile.hpp"

namespace tandor {
namespace {

// A path as the table writes it: a space, tab, line break or backslash as
// "\" and three octal digits.
std::string unescaped(const std::string& field) {
    std::string path;
    for (std::size_t index = 0; index < field.size(); ++index) {
        const auto isOctal = [&](std::size_t at) {
            return at < field.size() && field[at] >= '0' && field[at] <= '7';
        };
        if (field[index] == '\\' && isOctal(index + 1) && isOctal(index + 2) &&
            isOctal(index + 3)) {
            path.push_back(static_cast<char>((field[index + 1] - '0') * 64 +
                                             (field[index + 2] - '0') * 8 +
                                             (field[index + 3] - '0')));
            index += 3;
        } else {
            path.push_back(field[index]);
        }
    }
    return path;
}

// "36 35 98:0 /root /point rw,noatime master:1 - ext4 /dev/sda1 rw": the
// device, root and point come third to fifth, the type and source after the
// "-".
std::optional<Mount> mountOn(const std::string& line) {
    std::istringstream fields(line);
    std::string id;
    std::string parent;
    std::string device;
    std::string root;
    std::string point;
    if (!(fields >> id >> parent >> device >> root >> point)) {
        return std::nullopt;
    }
    std::string field;
    while (fields >> field && field != "-") {
    }
    std::string type;
    std::string source;
    unsigned major = 0;
    unsigned minor = 0;
    char colon = 0;
    std::istringstream numbers(device);
    if (!(fields >> type >> source) || !(numbers >> major >> colon >> minor) || colon != ':') {
        return std::nullopt;
    }
    return Mount{::makedev(major, minor), unescaped(root), unescaped(point), type,
                 unescaped(source)};
}

}  // namespace

std::vector<Mount> mountsIn(const std::string& mountInfo) {
    std::vector<Mount> mounts;
    std::istringstream lines(mountInfo);
    std::string line;
    while (std::getline(lines, line)) {
        if (auto mount = mountOn(line)) {
            mounts.push_back(std::move(*mount));
        }
    }
    return mounts;
}

std::vector<Mount> mountedDisks() {
    // A machine running containers can mount thousands of disks.
    return mountsIn(smallFile("/proc/self/mountinfo", 16 << 20).value_or(""));
}

}  // namespace tandor
