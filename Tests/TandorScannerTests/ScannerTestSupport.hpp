/*
 * Helpers shared by the scanner tests. They build scan options and in-memory ScanEntry values,
 * provide a fake DirectoryReader driven by a listing table, and make a scanner that reads through
 * a caller's reader. They also wrap POSIX calls that create real files and folders; these throw
 * std::runtime_error on failure, so a test stops at its first broken setup step. scannerWith hands
 * the fake to the scanner through a non-owning adapter, so the test keeps the fake and can read
 * its call count after the scan.
 */
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TandorScanner/DirectoryReader.hpp"
#include "TandorScanner/DirectoryScanner.hpp"
#include "TandorScanner/FileInfo.hpp"
#include "TandorScanner/ScanOptions.hpp"

namespace tandor::testing {

// Options of a scan that keeps everything and reads with the given reader.
inline ScanOptions keepEverything(bool usesBulkAttributes = true, int parallelDepth = 3) {
    // The two fields must appear in the order ScanOptions declares them, as designated
    // initialisers require. Every other option keeps its default.
    return {.parallelDepth = parallelDepth, .usesBulkAttributes = usesBulkAttributes};
}

// A plain file whose allocated and logical sizes are the same value. Device and inode default to 0
// for tests that do not care about them.
inline ScanEntry fileEntry(std::string name, std::int64_t allocated, std::uint64_t device = 0,
                           std::uint64_t inode = 0) {
    ScanEntry entry;
    entry.name = std::move(name);
    entry.allocatedSize = allocated;
    entry.logicalSize = allocated;
    entry.device = device;
    entry.inode = inode;
    return entry;
}

// A folder entry with no size set. Unlike fileEntry, the device has no default and must be given.
inline ScanEntry folderEntry(std::string name, std::uint64_t device) {
    ScanEntry entry;
    entry.name = std::move(name);
    entry.isDirectory = true;
    entry.device = device;
    return entry;
}

// Answers listings from a table: a path that is not in it, or maps to
// nothing, cannot be read. Counts the listings asked for.
class FakeDirectoryReader final : public DirectoryReader {
  public:
    explicit FakeDirectoryReader(std::map<std::string, std::optional<DirectoryListing>> listings)
        : listings_(std::move(listings)) {}

    // Every call is counted, including calls for unknown paths. A path absent from the table and a
    // path mapped to nullopt both give nullopt.
    std::optional<DirectoryListing> list(const std::string& folder) const override {
        ++calls_;
        const auto found = listings_.find(folder);
        return found == listings_.end() ? std::nullopt : found->second;
    }

    int calls() const { return calls_; }

  private:
    std::map<std::string, std::optional<DirectoryListing>> listings_;
    // Atomic and mutable so that list, which is const, can count correctly when called
    // concurrently.
    mutable std::atomic<int> calls_ = 0;
};

// A scanner whose scans read through reader, which must outlive it.
inline DirectoryScanner scannerWith(const DirectoryReader& reader, ScanOptions options) {
    // A non-owning adapter that only forwards both listing calls to inner. This lets the scanner
    // own a DirectoryReader through a unique_ptr while the test keeps the original.
    struct Borrowed final : DirectoryReader {
        explicit Borrowed(const DirectoryReader& inner) : inner(inner) {}
        std::optional<DirectoryListing> list(const std::string& folder) const override {
            return inner.list(folder);
        }
        std::optional<DirectoryListing> listBelow(const FolderDescriptor& ancestor,
                                                  std::string_view relative,
                                                  const std::string& folder) const override {
            return inner.listBelow(ancestor, relative, folder);
        }
        const DirectoryReader& inner;
    };
    // The factory ignores its bool argument and builds a fresh adapter on every call. All the
    // adapters point at the same reader.
    return DirectoryScanner(std::move(options),
                            [&reader](bool) { return std::make_unique<Borrowed>(reader); });
}

inline std::uint64_t deviceOf(const std::string& path) {
    // A failed read throws rather than letting a test continue with a made-up device number.
    const auto info = FileInfo::read(path);
    if (!info) {
        throw std::runtime_error("cannot lstat " + path);
    }
    return info->device;
}

// Writes size bytes of data (not a hole) to path.
inline void writeFile(const std::string& path, std::size_t size = 0) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        throw std::runtime_error("cannot create " + path);
    }
    const std::vector<char> data(size, 'x');
    // One write must cover all the bytes, and a short write counts as failure. A size of 0 skips
    // writing and leaves an empty file. The descriptor is closed before any throw.
    const bool written =
        size == 0 || ::write(descriptor, data.data(), size) == static_cast<ssize_t>(size);
    ::close(descriptor);
    if (!written) {
        throw std::runtime_error("cannot write " + path);
    }
}

inline void makeFolder(const std::string& path) {
    // mkdir fails if the folder already exists or its parent does not, so each path a test makes
    // must be fresh.
    if (::mkdir(path.c_str(), 0755) != 0) {
        throw std::runtime_error("cannot create folder " + path);
    }
}

}  // namespace tandor::testing
