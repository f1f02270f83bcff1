/*
 * Lists one folder with readdir and fstatat, never following a link. The folder is opened by path
 * or relative to an open ancestor, fstat gives its device and its own blocks, and fdopendir takes
 * over the descriptor. Each name is then examined relative to the stream's descriptor. Any failure
 * to open, examine or read the folder gives no listing. When the folder holds subfolders, a
 * duplicate descriptor stays open in the listing.
 */
#include "TandorScanner/LstatDirectoryReader.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "TandorScanner/FileInfo.hpp"
#include "TandorScanner/FolderDescriptor.hpp"
#include "TandorScanner/StatValues.hpp"

namespace tandor {
namespace {

// Deleter that lets unique_ptr close the stream, together with the descriptor it owns.
struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

bool isDotOrDotDot(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// readdir's stream owns its descriptor and closes it; subfolders are opened
// through a duplicate.
void keepOpenForSubfolders(DirectoryListing& listing, int base) {
    if (listing.holdsSubfolders()) {
        // On failure, the listing's folder stays absent and nothing else changes.
        FolderDescriptor duplicate(::fcntl(base, F_DUPFD_CLOEXEC, 0));
        if (duplicate.isValid()) {
            listing.folder = std::make_shared<const FolderDescriptor>(std::move(duplicate));
        }
    }
}

}  // namespace

std::optional<DirectoryListing> LstatDirectoryReader::list(const std::string& folder) const {
    return listOpen(FolderDescriptor::open(folder));
}

std::optional<DirectoryListing> LstatDirectoryReader::listBelow(const FolderDescriptor& ancestor,
                                                                std::string_view relative,
                                                                const std::string&) const {
    return listOpen(FolderDescriptor::openBelow(ancestor, relative));
}

std::optional<DirectoryListing> LstatDirectoryReader::listOpen(FolderDescriptor descriptor) const {
    struct stat status {};
    // An invalid descriptor covers a folder that could not be opened.
    if (!descriptor.isValid() || ::fstat(descriptor.get(), &status) != 0) {
        return std::nullopt;
    }
    // If fdopendir fails, descriptor still owns the number and closes it.
    std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(descriptor.get()));
    if (!directory) {
        return std::nullopt;
    }
    // Released only after fdopendir succeeds: the stream now owns the number, and both closing it
    // would close it twice.
    descriptor.release();

    DirectoryListing listing{
        .device = static_cast<std::uint64_t>(status.st_dev),
        .entries = {},
        .allocatedSize = stat_values::allocatedBytes(static_cast<std::uint64_t>(status.st_blocks)),
    };
    const int base = ::dirfd(directory.get());
    while (true) {
        // readdir returns null both at the end and on an error, so errno is cleared first to tell
        // the two apart.
        errno = 0;
        const dirent* item = ::readdir(directory.get());
        if (item == nullptr) {
            if (errno != 0) {
                return std::nullopt;
            }
            keepOpenForSubfolders(listing, base);
            return listing;
        }
        if (isDotOrDotDot(item->d_name)) {
            continue;
        }
        struct stat child {};
        // A name whose fstatat fails is left out; the rest of the folder is still listed.
        if (::fstatat(base, item->d_name, &child, AT_SYMLINK_NOFOLLOW) == 0) {
            listing.entries.push_back(FileInfo::fromStat(child).entryNamed(item->d_name));
        }
    }
}

}  // namespace tandor
