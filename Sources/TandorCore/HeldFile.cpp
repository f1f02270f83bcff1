/*
 * Makes an empty file exclusively at a name and holds its descriptor open, then later finds writes
 * into it by its size and modification time and copies its bytes to a numbered name beside it.
 * make takes a stat of the new file as the baseline in copied_. keepWhatArrived compares against
 * that baseline, opens the copy once through makeCopy, and copies over it until a pass sees no
 * further write. keptAt then reports where the copy is. folder_ is a duplicate of the caller's
 * folder descriptor, so makeCopy can still open names relative to it after the caller closes its
 * own.
 */
#include "TandorCore/HeldFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

// The name beside to with a number: "report 2.pdf", ".env 2".
std::string numberedBeside(const std::string& to, unsigned long long number) {
    // For "docs/report.pdf" and 2, the extension "pdf" and its dot are cut from "report.pdf",
    // leaving "report". That becomes "report 2.pdf", then "docs/report 2.pdf".
    const std::string name = paths::lastComponent(to);
    const std::string extension = paths::extension(name);
    std::string numbered =
        extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1);
    numbered += " " + std::to_string(number);
    if (!extension.empty()) {
        numbered += "." + extension;
    }
    const std::string folder = paths::deletingLastComponent(to);
    return folder.empty() ? numbered : paths::join(folder, numbered);
}

bool copyAll(int in, int out) {
    std::vector<char> buffer(1 << 16);
    // pread and pwrite take explicit offsets, so the copy starts at byte 0 whatever the held
    // descriptor's offset is (isWrittenSince leaves it at the end).
    for (off_t at = 0;;) {
        const ssize_t count = ::pread(in, buffer.data(), buffer.size(), at);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // A count of 0 is the end of the file and succeeds only once the copy is flushed; a
        // negative count is a read failure.
        if (count <= 0) {
            return count == 0 && ::fsync(out) == 0;
        }
        // Repeats until every byte read is written, through short writes and interrupted calls.
        for (ssize_t written = 0; written < count;) {
            const ssize_t now = ::pwrite(out, buffer.data() + written,
                                         static_cast<std::size_t>(count - written), at + written);
            if (now < 0 && errno != EINTR) {
                return false;
            }
            written += now < 0 ? 0 : now;
        }
        at += count;
    }
}

// Copies all of in over what out held.
bool copyOver(int in, int out) {
    // Truncating first means that when the held file has shrunk, no tail of an earlier, longer
    // copy is left behind.
    return ::ftruncate(out, 0) == 0 && copyAll(in, out);
}

}  // namespace

std::optional<HeldFile> HeldFile::make(int toFolder, const std::string& to,
                                       const std::string& toFolderPath) {
    HeldFile file;
    file.to_ = to;
    file.toFolderPath_ = toFolderPath;
    // AT_FDCWD is not a descriptor that can be duplicated, so folder_ stays negative and makeCopy
    // uses AT_FDCWD.
    if (toFolder != AT_FDCWD) {
        file.folder_.reset(::fcntl(toFolder, F_DUPFD_CLOEXEC, 0));
        if (file.folder_.get() < 0) {
            return std::nullopt;
        }
    }
    file.held_.reset(
        ::openat(toFolder, to.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.held_.get() < 0 || ::fstat(file.held_.get(), &file.made_) != 0) {
        return std::nullopt;
    }
    // The first keepWhatArrived compares against the empty file as it was made.
    file.copied_ = file.made_;
    return file;
}

bool HeldFile::isWrittenSince(const struct stat& seen) const {
    struct stat now {};
    // A failed seek or stat counts as a write, so a copy is attempted rather than bytes being
    // missed.
    return ::lseek(held_.get(), 0, SEEK_END) < 0 || ::fstat(held_.get(), &now) != 0 ||
           now.st_size != seen.st_size || now.st_mtim.tv_sec != seen.st_mtim.tv_sec ||
           now.st_mtim.tv_nsec != seen.st_mtim.tv_nsec;
}

void HeldFile::keepWhatArrived() {
    if (!isWrittenSince(copied_)) {
        return;
    }
    // The copy is opened only the first time. When that fails, copyName_ stays empty and keptAt
    // gives nothing.
    if (copy_.get() < 0 && !makeCopy()) {
        isKeptWhole_ = false;
        std::fprintf(stderr, "tandor: what another program wrote at %s could not be kept: %s\n",
                     to_.c_str(), std::strerror(errno));
        return;
    }
    constexpr int copies = 4;
    for (int copy = 0; copy < copies; ++copy) {
        struct stat seen {};
        // The stat is taken before copying, so a write that lands during the copy changes the size
        // or time relative to seen, and the check below catches it.
        if (::fstat(held_.get(), &seen) != 0 || !copyOver(held_.get(), copy_.get())) {
            isKeptWhole_ = false;
            return;
        }
        copied_ = seen;
        if (!isWrittenSince(copied_)) {
            isKeptWhole_ = true;
            return;
        }
    }
    // All four passes saw new writes, so the copy may lack the latest bytes.
    isKeptWhole_ = false;
}

std::optional<std::string> HeldFile::keptAt() const {
    if (copyName_.empty()) {
        return std::nullopt;
    }
    return toFolderPath_.empty() ? copyName_ : paths::join(toFolderPath_, copyName_);
}

bool HeldFile::makeCopy() {
    const int folder = folder_.get() < 0 ? AT_FDCWD : folder_.get();
    // Names are tried from 2 upwards, past each that exists. Any error other than EEXIST stops the
    // search, with errno kept for the caller's message.
    for (unsigned long long number = 2;; ++number) {
        const std::string beside = numberedBeside(to_, number);
        copy_.reset(::openat(folder, beside.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (copy_.get() >= 0) {
            copyName_ = beside;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
}

}  // namespace tandor
