/*
 * Turns one folder tree into FileNodes, using an explicit stack of Frames instead of recursion.
 * enter lists a folder, folds or keeps its files and queues its subfolders; fanOut may hand the
 * subfolders to parallelFor, each as its own subtree. The shared Ledger deduplicates hard links
 * and clones and counts files for progress. Open folder descriptors serve as anchors, so that
 * subfolders are listed relative to an open ancestor; an atomic count across threads caps how many
 * stay open.
 */
#include "TandorScanner/Walk.hpp"

#include "TandorCore/CheckedMath.hpp"
#include "TandorScanner/ParallelLoop.hpp"
#include "TandorScanner/SpareEntries.hpp"

namespace tandor {
namespace {

// A report fires when the count crosses a multiple: going from 4990 to 5010 moves 0 to 1 and
// reports once.
constexpr std::int64_t filesPerReport = 5000;

// Never "//name" under the root folder.
std::string childPath(const std::string& folder, const std::string& name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    // For example, "/" plus "usr" gives "/usr", and "/a" plus "b" gives "/a/b".
    if (folder != "/") {
        path += '/';
    }
    path += name;
    return path;
}

// The part of path below folder, which holds it.
std::string_view below(std::string_view folder, std::string_view path) {
    // path must start with folder: folder "/a" and path "/a/b/c" give "b/c", and folder "/" with
    // "/x" gives "x".
    return path.substr(folder == "/" ? 1 : folder.size() + 1);
}

}  // namespace

Walk::Walk(const ScanOptions& options, const DirectoryReader& reader, std::uint64_t rootDevice,
           const ProgressFunction& progress, std::stop_token stop, Ledger& ledger,
           DiskReadWatch& diskReads)
    : options_(options),
      reader_(reader),
      rootDevice_(rootDevice),
      progress_(progress),
      stop_(std::move(stop)),
      ledger_(ledger),
      diskReads_(diskReads) {
}

void Walk::Frame::take(FileNodePtr child) {
    // A folder beyond the kept depth takes only the child's totals, not the node.
    if (keep) {
        node->append(std::move(child));
    } else {
        node->absorb(*child);
    }
}

FileNodePtr Walk::directory(std::string path, std::optional<Date> modificationDate,
                            std::optional<Date> accessDate, int depth) {
    return subtree(std::move(path), modificationDate, accessDate, depth, 0, Anchor{});
}

FileNodePtr Walk::subtree(std::string path, std::optional<Date> modificationDate,
                          std::optional<Date> accessDate, int depth, int fanOuts,
                          const Anchor& outer) {
    // The explicit stack keeps deep trees from deepening the call stack.
    std::vector<Frame> stack;
    stack.push_back(enter(std::move(path), modificationDate, accessDate, depth, fanOuts, outer));
    while (true) {
        Frame& top = stack.back();
        if (top.next < top.subfolders.size()) {
            Subfolder& next = top.subfolders[top.next++];
            Frame child = enter(std::move(next.path), next.modificationDate, next.accessDate,
                                top.depth + 1, top.fanOuts, nearestAnchor(stack, outer));
            // The child is already listed, so this frame's descriptor is no longer needed; closing
            // it frees room under the cap for other folders.
            if (top.next == top.subfolders.size()) {
                close(top);
            }
            stack.push_back(std::move(child));
            continue;
        }
        // Moved out before pop_back, which invalidates top.
        FileNodePtr finished = std::move(top.node);
        stack.pop_back();
        if (stack.empty()) {
            return finished;
        }
        stack.back().take(std::move(finished));
    }
}

// Searches from the innermost frame outward; with no open frame, it falls back to outer, whose
// empty form makes the walk list by full path.
Walk::Anchor Walk::nearestAnchor(const std::vector<Frame>& stack, const Anchor& outer) {
    for (auto frame = stack.rbegin(); frame != stack.rend(); ++frame) {
        if (frame->folder) {
            return Anchor{frame->folder.get(), frame->node->path()};
        }
    }
    return outer;
}

Walk::Frame Walk::enter(std::string path, std::optional<Date> modificationDate,
                        std::optional<Date> accessDate, int depth, int fanOuts,
                        const Anchor& anchor) {
    // The node exists before listing, so a stopped, unreadable or other-device folder still
    // appears as an empty folder node.
    Frame frame{
        .node = FileNode::make(std::move(path), std::nullopt, true, 0, 0, 0, modificationDate,
                               accessDate, {}),
        .keep = !options_.maxKeptDepth || depth < *options_.maxKeptDepth,
        .depth = depth,
        .fanOuts = fanOuts,
        .subfolders = {},
    };
    // A stop leaves the frame with no subfolders, so the walk unwinds without reading more.
    if (stop_.stop_requested()) {
        return frame;
    }
    auto listing = list(frame.node->path(), anchor);
    if (!listing) {
        ledger_.recordInaccessible(frame.node->path());
        return frame;
    }
    // An entry with device 0 passes the check in takeListing; this device check on the listing
    // still stops it here.
    if (options_.staysOnSameVolume && listing->device != rootDevice_) {
        return frame;
    }
    takeListing(frame, *listing);
    // Entries go back for reuse once takeListing has copied out what it needs.
    spare_entries::handBack(std::move(listing->entries));
    // A descriptor is kept only when there are subfolders to open relative to it.
    if (!frame.subfolders.empty() && listing->folder) {
        keepOpen(frame, std::move(listing->folder));
    }
    if (fansOut(frame)) {
        fanOut(frame, anchor);
    }
    return frame;
}

bool Walk::fansOut(const Frame& frame) const {
    // Fewer than two subfolders gain nothing from a parallel loop. With parallelDepth 3, depths 0
    // to 2 always fan out; deeper frames fan out only while fanOuts stays below maxNestedFanOuts.
    if (frame.subfolders.size() < 2 || options_.parallelDepth <= 0) {
        return false;
    }
    return frame.depth < options_.parallelDepth || frame.fanOuts < maxNestedFanOuts;
}

std::optional<DirectoryListing> Walk::list(const std::string& path, const Anchor& anchor) const {
    const DiskReadWatch::Sample sample = diskReads_.starting();
    auto listing = anchor.folder ? reader_.listBelow(*anchor.folder, below(anchor.path, path), path)
                                 : reader_.list(path);
    // The sample brackets the read, so the watch measures how long it took.
    diskReads_.finished(sample);
    return listing;
}

void Walk::keepOpen(Frame& frame, std::shared_ptr<const FolderDescriptor> folder) {
    // Count first, then give back on overflow, so concurrent threads never keep more than the cap:
    // the thread that sees maxFoldersKeptOpen - 1 keeps its descriptor, and a later one sees the
    // cap and undoes its add.
    if (foldersKeptOpen_.fetch_add(1, std::memory_order_relaxed) < maxFoldersKeptOpen) {
        frame.folder = std::move(folder);
    } else {
        foldersKeptOpen_.fetch_sub(1, std::memory_order_relaxed);
    }
}

void Walk::close(Frame& frame) {
    // Decrements only for a frame that holds a descriptor, so the count matches what is kept open.
    if (frame.folder) {
        frame.folder.reset();
        foldersKeptOpen_.fetch_sub(1, std::memory_order_relaxed);
    }
}

void Walk::takeListing(Frame& frame, const DirectoryListing& listing) {
    const std::string& folder = frame.node->path();
    // A folder's own blocks count in its size, as du counts them.
    frame.node->addOwnBlocks(listing.allocatedSize);
    std::int64_t files = 0;
    // Starts at the folder's own blocks, so a folder with no files still reports its size.
    std::int64_t bytes = listing.allocatedSize;
    for (const auto& entry : listing.entries) {
        // Most files are only folded into their folder: their path is built
        // only when something needs it.
        if (!options_.excludedPaths.empty() &&
            options_.excludedPaths.contains(childPath(folder, entry.name))) {
            continue;
        }
        if (entry.isDirectory) {
            // Device 0 is entered here and checked again by enter against its listing's device.
            if (!options_.staysOnSameVolume || entry.device == 0 || entry.device == rootDevice_) {
                frame.subfolders.push_back(
                    {childPath(folder, entry.name), entry.modificationDate, entry.accessDate});
            }
            continue;
        }
        // A file whose sizes are deduplicated to zero still counts as seen.
        ++files;
        const FileSizes sizes = account(entry);
        // Saturating, so huge totals stop at the limit instead of wrapping.
        bytes = saturatingAdd(bytes, sizes.allocated);
        if (keepsFile(frame, sizes.allocated, entry.name)) {
            frame.node->append(fileNode(childPath(folder, entry.name), entry, sizes));
        } else {
            frame.node->absorbFile(sizes.allocated, sizes.logical, sizes.shared);
            // Noted at most once per folder, and only in folders that keep children.
            if (frame.keep && !frame.node->foldsNotedFiles() && isNoted(entry.name)) {
                frame.node->noteFoldedFiles();
            }
        }
    }
    if (files > 0 || bytes > 0) {
        reportFiles(folder, files, bytes);
    }
}

bool Walk::keepsFile(const Frame& frame, std::int64_t allocated, const std::string& name) const {
    return frame.keep &&
           (allocated >= options_.minimumKeptFileSize || options_.alwaysKeptNames.contains(name));
}

bool Walk::isNoted(const std::string& name) const {
    if (options_.notedExtensions.empty()) {
        return false;
    }
    const auto dot = name.rfind('.');
    // The extensions noted are short: a longer one is none of them, and is
    // not copied to find out.
    constexpr std::size_t longest = 15;
    // A leading dot, as in ".bashrc", marks no extension, and an extension over 15 characters is
    // rejected.
    if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 > longest) {
        return false;
    }
    std::string extension = name.substr(dot + 1);
    // Only ASCII letters are lowercased.
    for (char& letter : extension) {
        if (letter >= 'A' && letter <= 'Z') {
            letter = static_cast<char>(letter - 'A' + 'a');
        }
    }
    return options_.notedExtensions.contains(extension);
}

void Walk::reportFiles(const std::string& folder, std::int64_t files, std::int64_t bytes) {
    // The call whose addition moved the count across a multiple makes the report; a call crossing
    // several multiples reports once.
    const auto [before, after] = ledger_.addFiles(files, bytes);
    if (progress_ && before.filesSeen / filesPerReport != after.filesSeen / filesPerReport) {
        progress_(ScanProgress{folder, after.filesSeen, after.bytesSeen});
    }
}

void Walk::fanOut(Frame& frame, const Anchor& anchor) {
    // Subfolders are anchored at this frame's open folder if it has one, else at the inherited
    // anchor.
    const Anchor from = frame.folder ? Anchor{frame.folder.get(), frame.node->path()} : anchor;
    // Each result has its own slot, so children keep listing order however the threads finish.
    std::vector<FileNodePtr> slots(frame.subfolders.size());
    parallelFor(slots.size(), [&](std::size_t i) {
        Subfolder& subfolder = frame.subfolders[i];
        slots[i] = subtree(std::move(subfolder.path), subfolder.modificationDate,
                           subfolder.accessDate, frame.depth + 1, frame.fanOuts + 1, from);
    });
    close(frame);
    for (auto& node : slots) {
        frame.take(std::move(node));
    }
    // Cleared so that subtree's loop finds no subfolders left and does not enter them a second
    // time.
    frame.subfolders.clear();
}

FileNodePtr Walk::file(std::string path, const ScanEntry& entry) {
    return fileNode(std::move(path), entry, account(entry));
}

FileNodePtr Walk::fileNode(std::string path, const ScanEntry& entry, const FileSizes& sizes) {
    return FileNode::make(std::move(path), entry.name, false, sizes.allocated, sizes.logical,
                          sizes.shared, entry.modificationDate, entry.accessDate, {});
}

Walk::FileSizes Walk::account(const ScanEntry& entry) {
    // A second sighting of the same device and inode counts zero bytes.
    if (entry.linkCount >= 2 && !ledger_.firstSighting(FileID{entry.device, entry.inode})) {
        return {};
    }
    FileSizes sizes{.allocated = entry.allocatedSize, .logical = entry.logicalSize, .shared = 0};
    // For example, allocated 100 and private 30 give shared 70. The first holder of the clone ID
    // keeps 100 with 70 shared; later holders count 30 with 0 shared.
    if (entry.privateSize && *entry.privateSize >= 0 && *entry.privateSize < sizes.allocated) {
        sizes.shared = sizes.allocated - *entry.privateSize;
        if (entry.cloneID && !ledger_.firstSighting(*entry.cloneID, sizes.shared)) {
            sizes.allocated = *entry.privateSize;
            sizes.shared = 0;
        }
    }
    return sizes;
}

}  // namespace tandor
