/*
 * Builds, writes and checks the info files of a freedesktop.org Trash. reserveTrashInfo claims
 * each info file's name exclusively, first as an unnamed file linked under its name, else by an
 * exclusive create that is removed again if its write fails. syncTrashInfos then makes a whole
 * batch durable with one sync per folder. After a power cut, isUnwrittenTrashInfo finds files left
 * without a Path line, and rewriteTrashInfo writes them again.
 */
#include "TandorReview/TrashInfoFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>

#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

// Local wall-clock time to the second with no zone; its 19 characters and NUL fit the 32-byte
// buffer.
std::string localDeletionDate(Date date) {
    const std::time_t when = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Writes contents to the open file: 0, or the errno of the write that failed.
int writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno != EINTR) {
            return errno;
        }
        if (written > 0) {
            contents.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    return 0;
}

// The info file made whole before it has a name: written as an unnamed file,
// then linked under its name, which fails when the name is taken. So no kill
// ever leaves an info file without its Path. True when made, false when the
// name is taken, nothing when the file system (or a system without /proc)
// cannot make unnamed files.
std::optional<bool> reserveUnnamed(int infoFolder, const std::string& name,
                                   const std::string& contents, const std::string& infoPath) {
    // O_TMPFILE makes a file in infoFolder with no name, so a kill before the link leaves nothing:
    // the file goes with its last descriptor.
    const FileDescriptor fd(::openat(infoFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    if (const int error = writeAll(fd.get(), contents); error != 0) {
        throw FileError("Cannot write", infoPath, error);
    }
    // The descriptor's /proc path is linked with AT_SYMLINK_FOLLOW, so the unnamed file itself
    // gets the name, not the /proc link.
    const std::string unnamed = "/proc/self/fd/" + std::to_string(fd.get());
    if (::linkat(AT_FDCWD, unnamed.c_str(), infoFolder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // ENOENT comes when /proc is missing; the exclusive create in the caller then takes over.
    if (errno == ENOENT) {
        return std::nullopt;
    }
    throw FileError("Cannot create", infoPath, errno);
}

}  // namespace

// A space, 0x20, becomes %20: the high nibble picks '2' and the low one '0'. Bytes above 0x7F are
// escaped the same way, so the result is plain ASCII.
std::string percentEncoded(std::string_view path) {
    static constexpr std::string_view safe = "-_.!~*'()/";
    static constexpr std::string_view hex = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                  (byte >= '0' && byte <= '9');
        if (alphanumeric || safe.find(c) != std::string_view::npos) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string trashInfo(const std::string& originalPath, Date deletedAt) {
    return "[Trash Info]\nPath=" + percentEncoded(originalPath) +
           "\nDeletionDate=" + localDeletionDate(deletedAt) + "\n";
}

bool reserveTrashInfo(int infoFolder, const std::string& name, const std::string& contents,
                      const std::string& infoPath) {
    if (const auto made = reserveUnnamed(infoFolder, name, contents, infoPath)) {
        return *made;
    }
    // O_EXCL turns a taken name into EEXIST, and O_NOFOLLOW stops a link at the name from being
    // written through.
    const int fd = ::openat(infoFolder, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) {
            return false;
        }
        throw FileError("Cannot create", infoPath, errno);
    }
    int error = writeAll(fd, contents);
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlinkat(infoFolder, name.c_str(), 0);
        throw FileError("Cannot write", infoPath, error);
    }
    return true;
}

void syncTrashInfos(const std::set<std::string>& infoFolders) {
    for (const auto& folder : infoFolders) {
        const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // syncfs flushes the folder's whole file system, so everything reserved there reaches the
        // disk at once.
        if (fd.get() < 0 || ::syncfs(fd.get()) != 0) {
            throw FileError("Cannot write", folder, errno);
        }
    }
}

void rewriteTrashInfo(const std::string& infoPath, const std::string& contents) {
    const FileDescriptor fd(
        ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        throw FileError("Cannot write", infoPath, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw FileError("Cannot write", infoPath, EINVAL);
    }
    // Truncating first drops whatever the power cut left, so no old bytes trail the new contents.
    int error = ::ftruncate(fd.get(), 0) == 0 ? writeAll(fd.get(), contents) : errno;
    if (error == 0 && ::fsync(fd.get()) != 0) {
        error = errno;
    }
    if (error != 0) {
        throw FileError("Cannot write", infoPath, error);
    }
    // A file made here needs its name made durable too.
    syncFolder(paths::deletingLastComponent(infoPath));
}

std::string trashInfoPathLine(const std::string& originalPath) {
    // With a newline on each side the match covers the whole line, so the line for /a is not found
    // in a file whose Path is /ab.
    return "\nPath=" + percentEncoded(originalPath) + "\n";
}

bool trashInfoHoldsAny(const std::string& infoPath, const std::set<std::string>& pathLines) {
    try {
        const auto contents = readFileIfPresent(infoPath);
        return contents && std::any_of(pathLines.begin(), pathLines.end(), [&](const auto& line) {
                   return contents->find(line) != std::string::npos;
               });
    } catch (const FileError&) {
        return false;
    }
}

bool isUnwrittenTrashInfo(const std::string& infoPath) {
    try {
        const auto contents = readFileIfPresent(infoPath, LinkAtPath::refuse);
        // A Path line sits at the very start or after a newline. A missing file counts as
        // unwritten, but one that cannot be read does not.
        return !contents ||
               (!contents->starts_with("Path=") && contents->find("\nPath=") == std::string::npos);
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace tandor
