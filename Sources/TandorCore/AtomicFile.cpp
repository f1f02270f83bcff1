/*
 * Provides the file primitives the stores rely on. writeFileAtomically replaces a file by writing,
 * syncing and renaming a temporary in the same folder, after removing stale temporaries that
 * earlier killed saves left behind. The readers open only regular files, without blocking on a
 * pipe or device, and stream them in pieces through readInPieces. readFileIfPresent and fileHolds
 * are built on that stream. Other helpers open a log for appending, create folder chains, sync a
 * folder, and rename an undecodable file aside.
 */
#include "TandorCore/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>

#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/NoReplaceRename.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

// A write may take fewer bytes than asked, so the loop resumes after what was written; EINTR
// retries, and path serves only the error message.
void writeAll(int fd, std::string_view contents, const std::string& path) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError("Cannot write", path, errno);
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

// mkostemp puts six of these characters in place of "XXXXXX".
constexpr std::string_view temporaryAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Must match the six X characters passed to mkostemp, or isTemporaryName would miss real
// temporaries.
constexpr std::size_t temporarySuffixLength = 6;
// Older than this, a temporary belongs to a save that was killed half-way; a
// younger one may belong to a save running in another process.
constexpr auto staleTemporaryAge = std::chrono::minutes(1);

// ".<name>.", the start of every temporary of the store named name.
std::string temporaryPrefix(const std::string& path) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + name.
    std::string prefix(1, '.');
    // For "/data/store.json" this gives ".store.json.".
    prefix += paths::lastComponent(path);
    prefix += '.';
    return prefix;
}

// With prefix ".store.json." (12 characters), ".store.json.aB3xYz" matches, while
// ".store.json.old" fails on length (15, not 18).
bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + temporarySuffixLength || !name.starts_with(prefix)) {
        return false;
    }
    return name.substr(prefix.size()).find_first_not_of(temporaryAlphabet) ==
           std::string_view::npos;
}

// A modification time in the future makes the difference negative, so such a file never counts as
// stale.
bool isStale(const struct stat& info) {
    const auto modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) +
            std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
    return std::chrono::system_clock::now() - modified > staleTemporaryAge;
}

// Removes the stale temporaries of the store at path that lie in folder,
// regular files only. Best effort: a failure here must not fail the save.
void removeStaleTemporaries(const std::string& folder, const std::string& path) {
    const FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const auto names = folderNames(descriptor.get());
    if (!names) {
        return;
    }
    const std::string prefix = temporaryPrefix(path);
    for (const auto& name : *names) {
        struct stat info {};
        // AT_SYMLINK_NOFOLLOW makes a link named like a temporary fail the S_ISREG test, so the
        // link is left alone rather than its target being judged.
        if (isTemporaryName(name, prefix) &&
            ::fstatat(descriptor.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && isStale(info)) {
            ::unlinkat(descriptor.get(), name.c_str(), 0);
        }
    }
}

}  // namespace

// A pipe or a device put in a store's place would block its reader for good,
// so it is opened without waiting, then refused.
FileDescriptor openRegularFile(const std::string& path, LinkAtPath link) {
    // O_NOCTTY keeps a terminal opened here from becoming the controlling terminal; O_NOFOLLOW is
    // added only when links are refused, so such a link fails the open with ELOOP and throws.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY |
                      (link == LinkAtPath::refuse ? O_NOFOLLOW : 0);
    FileDescriptor fd(::open(path.c_str(), flags));
    if (fd.get() < 0) {
        // Only a missing entry gives the invalid descriptor that callers read as "no file"; every
        // other open error throws.
        if (errno == ENOENT) {
            return fd;
        }
        throw FileError("Cannot read", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        throw FileError("Cannot read", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        // A folder is reported as EISDIR, and any other non-regular file as EINVAL.
        throw FileError("Cannot read", path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    }
    return fd;
}

void syncFolder(const std::string& folder) {
    // A failed open also throws, carrying open's errno.
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
        throw FileError("Cannot sync folder", folder, errno);
    }
}

FileDescriptor openForAppending(const std::string& path, int access) {
    const int flags = access | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
    // The exclusive create is tried first, so that only the call that actually made the file syncs
    // the folder. A link at path makes the create fail with EEXIST, and the reopen with O_NOFOLLOW
    // then fails and throws.
    FileDescriptor fd(::open(path.c_str(), flags | O_CREAT | O_EXCL, 0600));
    if (fd.get() >= 0) {
        syncFolder(paths::deletingLastComponent(path));
        return fd;
    }
    if (errno == EEXIST) {
        // Without waiting: a pipe there would hold the writer until a reader came.
        fd.reset(::open(path.c_str(), flags | O_NONBLOCK));
    }
    // Any other create error, or a failed reopen, is thrown with its errno.
    if (fd.get() < 0) {
        throw FileError("Cannot open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        throw FileError("Cannot open", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        throw FileError("Cannot open", path, EINVAL);
    }
    return fd;
}

void createFolders(const std::string& folder) {
    // Ends the recursion: an empty path and the root are taken as existing.
    if (folder.empty() || folder == "/") {
        return;
    }
    struct stat info {};
    // stat follows links, so a link to a folder counts as an existing folder.
    if (::stat(folder.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) {
            throw FileError("Cannot create folder", folder, ENOTDIR);
        }
        return;
    }
    createFolders(paths::deletingLastComponent(folder));
    // The folders above are made first. EEXIST is tolerated because another process may create the
    // same folder between the stat and the mkdir.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        throw FileError("Cannot create folder", folder, errno);
    }
}

void writeFileAtomically(const std::string& path, std::string_view contents) {
    const std::string parent = paths::deletingLastComponent(path);
    // A bare file name has an empty parent, so the current folder is used.
    const std::string folder = parent.empty() ? std::string(".") : parent;
    createFolders(folder);
    removeStaleTemporaries(folder, path);

    // The temporary lies in the target's own folder, so the rename stays on one file system and
    // replaces the file in one step.
    std::string temporary = paths::join(folder, temporaryPrefix(path) + "XXXXXX");
    // mkostemp rewrites the six X characters in temporary's buffer, so temporary then names the
    // real file.
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        throw FileError("Cannot create a temporary file in", folder, errno);
    }
    try {
        writeAll(fd.get(), contents, temporary);
        // The data is synced before the rename, so the name never points at contents that a crash
        // could lose.
        if (::fsync(fd.get()) != 0) {
            throw FileError("Cannot sync", temporary, errno);
        }
        // Closed explicitly so that a failing close stops the save before the rename.
        if (fd.close() != 0) {
            throw FileError("Cannot write", temporary, errno);
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            throw FileError("Cannot replace", path, errno);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // The folder sync runs after the catch: once renamed, there is no temporary left to unlink.
    syncFolder(folder);
}

// Uses one 64 KiB buffer on the stack and returns true both at end of file and when take stops
// early; only a missing file gives false.
bool readInPieces(const std::string& path, LinkAtPath link,
                  const std::function<bool(std::string_view)>& take) {
    const FileDescriptor fd = openRegularFile(path, link);
    if (fd.get() < 0) {
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError("Cannot read", path, errno);
        }
        if (count == 0 || !take(std::string_view(buffer, static_cast<std::size_t>(count)))) {
            return true;
        }
    }
}

std::optional<std::string> readFileIfPresent(const std::string& path, LinkAtPath link) {
    std::string contents;
    if (!readInPieces(path, link, [&](std::string_view piece) {
            contents.append(piece);
            return true;
        })) {
        return std::nullopt;
    }
    return contents;
}

// Each piece must be a prefix of the text still unmatched. With text "abc", a file "ab" leaves "c"
// unmatched and fails, while a file "abcd" fails on a piece that is longer than what is left. With
// no text, a present file fails the presence test.
bool fileHolds(const std::string& path, const std::optional<std::string>& text, LinkAtPath link) {
    std::string_view rest = text ? std::string_view(*text) : std::string_view();
    bool same = true;
    const bool present = readInPieces(path, link, [&](std::string_view piece) {
        same = rest.starts_with(piece);
        if (same) {
            rest.remove_prefix(piece.size());
        }
        return same;
    });
    return present == text.has_value() && same && rest.empty();
}

std::string moveCorruptFileAside(const std::string& path, Date now) {
    std::string stamp;
    // Hyphens and colons are dropped from the ISO 8601 stamp, so no colon ends up in the file
    // name.
    for (const char character : iso8601String(now)) {
        if (character != '-' && character != ':') {
            stamp += character;
        }
    }
    const std::string base = path + ".corrupt-" + stamp;
    std::string target = base;
    // Tries the plain name first, then "-2", "-3" and so on, moving on only while the name is
    // taken.
    for (int attempt = 2; renameWithoutReplacing(AT_FDCWD, path, AT_FDCWD, target) != 0;
         ++attempt) {
        if (errno != EEXIST) {
            throw FileError("Cannot move aside", path, errno);
        }
        target = base + "-" + std::to_string(attempt);
    }
    std::fprintf(stderr, "tandor: %s could not be decoded; it was moved to %s\n", path.c_str(),
                 target.c_str());
    return target;
}

}  // namespace tandor
