/*
 * Confines the assistant tools to the allowed root and holds their one cached scan. resolve turns
 * a path argument into a normalised absolute path, checked first as text and then on disk through
 * staysInsideOnDisk. scanned reuses or replaces the single cache entry. find joins the two to give
 * a path, its scan and its node, and describe turns a node into the JSON the tools return.
 */
#include "TandorAssistant/TandorAssistant.hpp"

#include <sys/stat.h>

#include <cstdio>

#include "TandorAssistant/ToolArguments.hpp"
#include "TandorAssistant/ToolError.hpp"
#include "TandorCore/ByteFormat.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/TextTrimming.hpp"
#include "TandorScanner/DirectoryScanner.hpp"

namespace tandor {
namespace {

// True when path is folder or lies below it ("/" holds every absolute path).
bool isAtOrBelow(std::string_view path, std::string_view folder) {
    return path == folder || folder == "/" || paths::isInside(path, folder);
}

// lstat does not follow a final symbolic link, so a dangling link still counts as existing.
bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

// An empty Scanner falls back to diskScan, so callers may pass {}.
TandorAssistant::TandorAssistant(std::string_view allowedRoot, AssistantProposalStore proposals,
                                 Clock now, Scanner scanner)
    : allowedRoot_(FileNode::normalize(allowedRoot)),
      proposals_(std::move(proposals)),
      now_(std::move(now)),
      scanner_(scanner ? std::move(scanner) : Scanner(diskScan)) {
}

TandorAssistant::ScanResultSummary TandorAssistant::diskScan(const std::string& path) {
    const DirectoryScanner scanner(
        {.minimumKeptFileSize = 1'000'000, .alwaysKeptNames = ScanOptions::projectMarkers()});
    std::fprintf(stderr, "tandor: scanning %s…\n", path.c_str());
    const ScanResult result = scanner.scan(path);
    // Only the tree and the number of inaccessible paths are kept from the scan.
    return {result.root, static_cast<std::int64_t>(result.inaccessiblePaths.size())};
}

// The steps run in order: escaped text back to bytes, spaces trimmed, a leading ~ replaced by the
// root, the absolute test, normalisation, then the lexical and on-disk checks. With root /Users/a,
// "~/Downloads" becomes /Users/a/Downloads, while "~bob" is not expanded and is refused as not
// absolute.
std::string TandorAssistant::resolve(const std::optional<std::string>& argument) const {
    const ToolError notAbsolute("Use an absolute path, for example " + allowedRoot_ +
                                "/Downloads.");
    const ToolError outside("Tandor only looks inside " + allowedRoot_ + ".");
    if (!argument) {
        return allowedRoot_;
    }
    const auto bytes = toolArguments::pathBytes(*argument);
    if (!bytes) {
        throw notAbsolute;
    }
    const std::string_view text = trimmingSpaces(*bytes);
    if (text.empty()) {
        return allowedRoot_;
    }
    std::string expanded(text);
    if (text == "~" || text.starts_with("~/")) {
        expanded = allowedRoot_ + std::string(text.substr(1));
    }
    if (!expanded.starts_with('/')) {
        throw notAbsolute;
    }
    const std::string path = FileNode::normalize(expanded);
    if (!isAtOrBelow(path, allowedRoot_) || !staysInsideOnDisk(path)) {
        throw outside;
    }
    return path;
}

bool TandorAssistant::staysInsideOnDisk(const std::string& path) const {
    // The longest existing part decides: what does not exist yet cannot lead
    // anywhere, and everything above it has been followed by realpath.
    std::string existing = path;
    std::optional<std::string> real = paths::realPath(existing);
    while (!real && existing != allowedRoot_) {
        if (exists(existing)) {
            // A dangling or looping link, or a part that cannot be examined.
            return false;
        }
        existing = paths::deletingLastComponent(existing);
        real = paths::realPath(existing);
    }
    // The loop ends without a resolved prefix only when even the root cannot be resolved; then
    // nothing on the path exists that could lead outside.
    if (!real) {
        return true;
    }
    // The root is resolved as well, so a root that is itself reached through a link still matches
    // its own resolved contents.
    const std::string realRoot = paths::realPath(allowedRoot_).value_or(allowedRoot_);
    return isAtOrBelow(*real, realRoot);
}

// A cached scan serves any path at or below the folder it was made for. The lock is held only to
// read or replace the entry and never during the scan. Two concurrent misses may therefore both
// scan, and the later one to finish keeps the cache.
TandorAssistant::ScanResultSummary TandorAssistant::scanned(const std::string& path, bool refresh) {
    if (!refresh) {
        const auto entry = cacheEntry();
        if (entry && isAtOrBelow(path, entry->path)) {
            return entry->scan;
        }
    }
    ScanResultSummary summary = scanner_(path);
    const std::lock_guard guard(lock_);
    cache_ = CacheEntry{path, summary};
    return summary;
}

// Returns a copy, so the caller uses the entry after the lock is released.
std::optional<TandorAssistant::CacheEntry> TandorAssistant::cacheEntry() const {
    const std::lock_guard guard(lock_);
    return cache_;
}

// bytes and size both come from allocatedSize: one as a number, the other formatted for reading.
JSONValue TandorAssistant::describe(const FileNode& node) {
    JSONValue::Object object{{"path", toolArguments::pathText(node.path())},
                             {"bytes", node.allocatedSize()},
                             {"size", ByteFormat::string(node.allocatedSize())},
                             {"folder", node.isDirectory()}};
    if (node.isDirectory()) {
        object.emplace("files", node.fileCount());
    }
    if (node.modificationDate()) {
        object.emplace("modified", iso8601String(*node.modificationDate()));
    }
    return object;
}

// The path is resolved before anything is scanned, so a refused path never starts a scan.
TandorAssistant::Found TandorAssistant::find(const JSONValue& arguments, bool refresh,
                                             std::string_view notFoundSuffix) {
    std::string path = resolve(toolArguments::text(arguments, "path"));
    ScanResultSummary scan = scanned(path, refresh);
    FileNodePtr node = scan.root->nodeAt(path);
    if (!node) {
        throw ToolError("Nothing found at " + toolArguments::shown(path) +
                        std::string(notFoundSuffix));
    }
    return {std::move(path), std::move(scan), std::move(node)};
}

}  // namespace tandor
