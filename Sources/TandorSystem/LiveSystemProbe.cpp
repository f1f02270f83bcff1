/*
 * Reads the real machine for SystemProbe, and caches nothing, so each call goes to the system
 * anew. Volume figures come from statvfs, device numbers from stat and in-memory file systems from
 * statfs. Snapshot names come from a command run through CommandRunner, swap files from a swap
 * table, and folder sizes from a DirectoryScanner built with the stored reader factory.
 */
#include "TandorSystem/LiveSystemProbe.hpp"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <limits>

#include "TandorCore/SmallFile.hpp"
#include "TandorCore/UnicodeText.hpp"
#include "TandorScanner/ScanError.hpp"
#include "TandorSystem/LocalSnapshotParser.hpp"
#include "TandorSystem/SwapTableParser.hpp"

namespace tandor {
namespace {

// blocks × blockSize in bytes, or absent when that leaves the signed 64-bit range.
std::optional<std::int64_t> byteCount(std::uint64_t blocks, std::uint64_t blockSize) {
    // __builtin_mul_overflow catches products past 64 unsigned bits. The second test rejects
    // products that fit unsigned but pass the signed maximum, such as 2^61 blocks of 4 bytes,
    // which is 2^63.
    std::uint64_t bytes = 0;
    if (__builtin_mul_overflow(blocks, blockSize, &bytes) ||
        bytes > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(bytes);
}

// The bytes as UTF-8 with every invalid sequence replaced by U+FFFD.
std::string repairedUTF8(std::string_view bytes) {
    std::string text;
    unicode::forEachCodePoint(bytes, [&](std::int32_t codePoint, std::string_view piece) {
        // forEachCodePoint reports an invalid sequence with a negative code point, whose bytes are
        // replaced by the three UTF-8 bytes of U+FFFD; valid pieces are copied as they are.
        text += codePoint < 0 ? std::string_view("\xEF\xBF\xBD") : piece;
    });
    return text;
}

}  // namespace

LiveSystemProbe::LiveSystemProbe(DirectoryScanner::ReaderFactory makeReader, CommandRunner runner)
    : makeReader_(std::move(makeReader)), runner_(runner) {
}

std::optional<VolumeUsage> LiveSystemProbe::volumeUsage(const std::string& path) {
    struct statvfs figures {};
    if (::statvfs(path.c_str(), &figures) != 0) {
        return std::nullopt;
    }
    return volumeUsageOf(figures);
}

std::optional<std::uint64_t> LiveSystemProbe::volumeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_dev);
}

std::optional<VolumeUsage> LiveSystemProbe::volumeUsageOf(const struct statvfs& figures) {
    // Free blocks above the total would wrap the unsigned difference, so used is clamped to 0
    // instead.
    const std::uint64_t usedBlocks =
        figures.f_blocks > figures.f_bfree ? figures.f_blocks - figures.f_bfree : 0;
    const auto used = byteCount(usedBlocks, figures.f_frsize);
    const auto available = byteCount(figures.f_bavail, figures.f_frsize);
    // Example: 1000 blocks, 300 free, 250 available and 4096-byte fragments give used 700 × 4096
    // and total 950 × 4096, and the 50 blocks kept back are in neither. The sum is checked here so
    // that total cannot overflow.
    if (!used || !available || *used > std::numeric_limits<std::int64_t>::max() - *available) {
        return std::nullopt;
    }
    return VolumeUsage{*used + *available, *available, std::nullopt};
}

std::optional<std::vector<LocalSnapshot>> LiveSystemProbe::localSnapshots() {
    const auto output = runner_.run("/usr/bin/tmutil", {"listlocalsnapshots", "/"});
    if (!output || output->exitStatus != 0) {
        return std::nullopt;
    }
    // The output is repaired to valid UTF-8 first, since the parser walks it code point by code
    // point.
    return LocalSnapshotParser::parse(repairedUTF8(output->standardOutput));
}

std::optional<FolderMeasurement> LiveSystemProbe::measure(
    const std::string& path, const std::vector<std::string>& excluded) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    // A kept depth of 0 and a minimum size no file reaches keep no node below the root, so the
    // scan serves only for totals; excluded paths are copied into the options' own container.
    const ScanOptions options{.maxKeptDepth = 0,
                              .minimumKeptFileSize = std::numeric_limits<std::int64_t>::max(),
                              .excludedPaths = {excluded.begin(), excluded.end()},
                              .alwaysKeptNames = ScanOptions::projectMarkers()};
    try {
        const auto result = DirectoryScanner(options, makeReader_).scan(path);
        // Each inaccessible path the scan reports counts as one unreadable entry.
        return FolderMeasurement{result.root->allocatedSize(),
                                 static_cast<std::int64_t>(result.inaccessiblePaths.size())};
    } catch (const ScanError&) {
        return FolderMeasurement{0, 1};
    }
}

std::vector<std::string> LiveSystemProbe::swapFiles(const std::string& swapTable) {
    // A table of a thousand swap areas is far smaller than this.
    constexpr std::size_t largestTable = 1 << 20;
    // A file that smallFile cannot return is parsed as empty text, which yields no swap files.
    return SwapTableParser::swapFiles(smallFile(swapTable, largestTable).value_or(""));
}

bool LiveSystemProbe::isInMemory(const std::string& path) {
    struct statfs figures {};
    if (::statfs(path.c_str(), &figures) != 0) {
        return false;
    }
    // Only tmpfs and ramfs count as in memory; a path statfs cannot read is reported as not in
    // memory.
    return figures.f_type == TMPFS_MAGIC || figures.f_type == RAMFS_MAGIC;
}

}  // namespace tandor
