/*
 * Holds a scanned tree of files and folders and keeps each folder's sizes and file count as sums,
 * through addTotals and subtractTotals. While scanning, nodes are built with make and grown by
 * append, absorb and absorbFile. Afterwards, without and adding edit the tree by copying only the
 * folders on the way to a change and sharing every other node, so the old tree stays whole for its
 * readers. relocated copies a subtree under a new path, and toJSON and fromJSON nest the children
 * inside each object.
 */
#include "TandorCore/FileNode.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"

namespace tandor {
namespace {

// "~" and "~/x" become the home folder and the home folder plus "/x"; "~name" and every other path
// are left as they are.
std::string expandingTilde(std::string_view path) {
    if (path == "~" || path.starts_with("~/")) {
        return homeFolderPath() + std::string(path.substr(1));
    }
    return std::string(path);
}

}  // namespace

FileNodePtr FileNode::make(std::string path, std::optional<std::string> name, bool isDirectory,
                           std::int64_t allocatedSize, std::int64_t logicalSize,
                           std::int64_t sharedCloneSize, std::optional<Date> modificationDate,
                           std::optional<Date> accessDate, std::vector<FileNodePtr> children) {
    return std::make_shared<FileNode>(Key{}, std::move(path), std::move(name), isDirectory,
                                      allocatedSize, logicalSize, sharedCloneSize, modificationDate,
                                      accessDate, std::move(children));
}

// name_ is taken from path_ after path has been moved into it. This works because path_ is
// declared before name_ and so is set first; reordering the fields would break it. For a folder,
// recomputeTotals then wipes the sizes passed in.
FileNode::FileNode(Key, std::string path, std::optional<std::string> name, bool isDirectory,
                   std::int64_t allocatedSize, std::int64_t logicalSize,
                   std::int64_t sharedCloneSize, std::optional<Date> modificationDate,
                   std::optional<Date> accessDate, std::vector<FileNodePtr> children)
    : path_(std::move(path)),
      name_(name ? std::move(*name) : paths::lastComponent(path_)),
      isDirectory_(isDirectory),
      allocatedSize_(allocatedSize),
      logicalSize_(logicalSize),
      sharedCloneSize_(sharedCloneSize),
      modificationDate_(modificationDate),
      accessDate_(accessDate),
      children_(std::move(children)),
      fileCount_(isDirectory ? 0 : 1) {
    recomputeTotals();
}

void FileNode::recomputeTotals() {
    if (!isDirectory_) {
        return;
    }
    // A file keeps the sizes it was made with. A folder starts again from zero, so calling this
    // twice does not count its children twice.
    allocatedSize_ = logicalSize_ = sharedCloneSize_ = fileCount_ = 0;
    for (const auto& child : children_) {
        addTotals(*child);
    }
}

void FileNode::append(FileNodePtr child) {
    // The totals are read before the move, which leaves child null.
    addTotals(*child);
    children_.push_back(std::move(child));
}

void FileNode::absorb(const FileNode& other) {
    addTotals(other);
}

void FileNode::absorbFile(std::int64_t allocatedSize, std::int64_t logicalSize,
                          std::int64_t sharedCloneSize) {
    allocatedSize_ = saturatingAdd(allocatedSize_, allocatedSize);
    logicalSize_ = saturatingAdd(logicalSize_, logicalSize);
    sharedCloneSize_ = saturatingAdd(sharedCloneSize_, sharedCloneSize);
    // Each call counts one file that has no node: three calls of 4096 allocated bytes each add
    // 12288 bytes and 3 files.
    fileCount_ = saturatingAdd(fileCount_, std::int64_t{1});
}

void FileNode::addOwnBlocks(std::int64_t allocatedSize) {
    allocatedSize_ = saturatingAdd(allocatedSize_, allocatedSize);
}

void FileNode::addTotals(const FileNode& other) {
    allocatedSize_ = saturatingAdd(allocatedSize_, other.allocatedSize_);
    logicalSize_ = saturatingAdd(logicalSize_, other.logicalSize_);
    sharedCloneSize_ = saturatingAdd(sharedCloneSize_, other.sharedCloneSize_);
    fileCount_ = saturatingAdd(fileCount_, other.fileCount_);
}

void FileNode::subtractTotals(const FileNode& other) {
    allocatedSize_ = saturatingSubtract(allocatedSize_, other.allocatedSize_);
    logicalSize_ = saturatingSubtract(logicalSize_, other.logicalSize_);
    sharedCloneSize_ = saturatingSubtract(sharedCloneSize_, other.sharedCloneSize_);
    fileCount_ = saturatingSubtract(fileCount_, other.fileCount_);
}

// Allocated 100 and shared 30 give 70; shared 120 gives 0 rather than -20.
std::int64_t FileNode::reclaimableSize() const {
    return allocatedSize_ > sharedCloneSize_ ? allocatedSize_ - sharedCloneSize_ : 0;
}

std::vector<FileNodePtr> FileNode::childrenBySize() const {
    // Sorts a copy of the pointers, so children_ keeps its order for other readers.
    std::vector<FileNodePtr> sorted = children_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a->allocatedSize_ > b->allocatedSize_;
    });
    return sorted;
}

void FileNode::forEach(const std::function<void(const FileNodePtr&)>& body) {
    body(shared_from_this());
    for (const auto& child : children_) {
        child->forEach(body);
    }
}

FileNodePtr FileNode::nodeAt(std::string_view path) {
    // Both sides are normalized first. With home "/home", the node "/home/a" and the path
    // "~/a/b/c" give the prefix "/home/a/" and the pieces "b" and "c", each matched against child
    // names in turn. The prefix ends in a slash so that "/home/ab" is not taken to lie inside
    // "/home/a".
    const std::string target = normalize(path);
    const std::string own = normalize(path_);
    if (target == own) {
        return shared_from_this();
    }
    const std::string prefix = own.ends_with('/') ? own : own + "/";
    if (!target.starts_with(prefix)) {
        return nullptr;
    }
    FileNodePtr current = shared_from_this();
    for (const auto piece : paths::components(std::string_view(target).substr(prefix.size()))) {
        const auto& children = current->children_;
        // The first child with that name is taken; a level with no such child ends the search with
        // null.
        const auto found =
            std::find_if(children.begin(), children.end(),
                         [piece](const auto& child) { return child->name_ == piece; });
        if (found == children.end()) {
            return nullptr;
        }
        current = *found;
    }
    return current;
}

FileNodePtr FileNode::without(const std::set<std::string>& paths) {
    // The way down is gathered first: "/a/b/c" records "c" under "/a/b", "b" under "/a" and "a"
    // under "/", climbing until it reaches the root or a name an earlier path recorded. A path
    // without a slash adds nothing.
    WayDown way;
    for (const auto& path : paths) {
        std::string_view rest = path;
        for (auto slash = rest.find_last_of('/'); slash != std::string_view::npos && rest != "/";
             slash = rest.find_last_of('/')) {
            const std::string_view folder = slash == 0 ? "/" : rest.substr(0, slash);
            auto& names = way.try_emplace(std::string(folder)).first->second;
            // The folders further up are on the way already.
            if (!names.emplace(rest.substr(slash + 1)).second) {
                break;
            }
            rest = folder;
        }
    }
    if (paths.contains(path_)) {
        return nullptr;
    }
    return withoutOnTheWay(paths, way);
}

FileNodePtr FileNode::copyWith(std::string path, std::vector<FileNodePtr> children) const {
    // Made without sizes or children, so make sums nothing; the totals are then copied as they
    // stand, and the caller adjusts them for the children it passes. The name comes from the new
    // path, not from name_.
    auto copy = make(std::move(path), std::nullopt, isDirectory_, 0, 0, 0, modificationDate_,
                     accessDate_, {});
    copy->allocatedSize_ = allocatedSize_;
    copy->logicalSize_ = logicalSize_;
    copy->sharedCloneSize_ = sharedCloneSize_;
    copy->fileCount_ = fileCount_;
    copy->foldsNotedFiles_ = foldsNotedFiles_;
    copy->children_ = std::move(children);
    return copy;
}

FileNodePtr FileNode::relocated(const std::string& path) const {
    std::vector<FileNodePtr> children;
    children.reserve(children_.size());
    for (const auto& child : children_) {
        // Every node below is made anew, its path built from the new path and its own name.
        children.push_back(child->relocated(path + "/" + child->name_));
    }
    return copyWith(path, std::move(children));
}

FileNodePtr FileNode::adding(const FileNodePtr& node) {
    if (!paths::isInside(node->path_, path_)) {
        return shared_from_this();
    }
    // For "/a" and the node "/a/b/c": rest is "b/c", name is "b" and childPath is "/a/b". That is
    // not the node's path, so the node is placed inside the existing child "b" or a new empty
    // folder "/a/b". When childPath is the node's path, the node takes the place of the child with
    // that name.
    const std::string prefix = path_.ends_with('/') ? path_ : path_ + "/";
    const std::string_view rest = std::string_view(node->path_).substr(prefix.size());
    const std::string_view name = rest.substr(0, rest.find('/'));
    const std::string childPath = prefix + std::string(name);
    auto copy = copyWith(path_, children_);
    const auto found = std::find_if(copy->children_.begin(), copy->children_.end(),
                                    [&](const FileNodePtr& child) { return child->name_ == name; });
    FileNodePtr placed = node;
    if (childPath != node->path_) {
        const FileNodePtr holder =
            found != copy->children_.end()
                ? *found
                : make(childPath, std::nullopt, true, 0, 0, 0, std::nullopt, std::nullopt, {});
        placed = holder->adding(node);
    }
    if (found != copy->children_.end()) {
        // The replaced child's totals are taken out here and the placed node's are added below, so
        // the folder counts only the new one.
        copy->subtractTotals(**found);
        *found = placed;
    } else {
        copy->children_.push_back(placed);
    }
    copy->addTotals(*placed);
    return copy;
}

FileNodePtr FileNode::withoutOnTheWay(const std::set<std::string>& paths, const WayDown& way) {
    const auto names = way.find(path_);
    if (names == way.end()) {
        return shared_from_this();
    }
    // The copy keeps the bytes folded into this folder without a node.
    auto copy = copyWith(path_, {});
    copy->children_.reserve(children_.size());
    for (const auto& child : children_) {
        const std::string_view childPath = child->path_;
        // Children are matched by the last component of their path, because the way down was built
        // from paths.
        if (!names->second.contains(childPath.substr(childPath.find_last_of('/') + 1))) {
            copy->children_.push_back(child);
            continue;
        }
        // A child on the way loses its totals here. A removed child stays out; any other comes
        // back as its own edited copy, together with the totals that copy keeps.
        copy->subtractTotals(*child);
        if (paths.contains(child->path_)) {
            continue;
        }
        auto kept = child->withoutOnTheWay(paths, way);
        copy->addTotals(*kept);
        copy->children_.push_back(std::move(kept));
    }
    return copy;
}

std::string FileNode::normalize(std::string_view path) {
    return paths::lexicallyNormal(expandingTilde(path));
}

nlohmann::json FileNode::toJSON() const {
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : children_) {
        children.push_back(child->toJSON());
    }
    nlohmann::json object = {
        {"path", pathToJSON(path_)},       {"name", pathToJSON(name_)},
        {"isDirectory", isDirectory_},     {"allocatedSize", allocatedSize_},
        {"logicalSize", logicalSize_},     {"sharedCloneSize", sharedCloneSize_},
        {"children", std::move(children)}, {"fileCount", fileCount_},
    };
    // Absent dates are left out. foldsNotedFiles is not written, so a decoded node never carries
    // the mark.
    if (modificationDate_) {
        object["modificationDate"] = iso8601String(*modificationDate_);
    }
    if (accessDate_) {
        object["accessDate"] = iso8601String(*accessDate_);
    }
    return object;
}

FileNodePtr FileNode::fromJSON(const nlohmann::json& value) {
    decode::requireObject(value, "node");
    // Children are decoded first, depth first, and handed to make; make's sums are then replaced
    // by the written totals.
    const auto& childValues = decode::requireArray(value, "children");
    std::vector<FileNodePtr> children;
    children.reserve(childValues.size());
    for (const auto& childValue : childValues) {
        children.push_back(fromJSON(childValue));
    }
    auto node = make(decode::requireString(value, "path"), decode::requireString(value, "name"),
                     decode::requireBool(value, "isDirectory"), 0, 0, 0,
                     decode::optionalDate(value, "modificationDate"),
                     decode::optionalDate(value, "accessDate"), std::move(children));
    // Decoding keeps the totals as they were written, not as the children sum up.
    node->allocatedSize_ = decode::requireInt64(value, "allocatedSize");
    node->logicalSize_ = decode::requireInt64(value, "logicalSize");
    node->sharedCloneSize_ = decode::requireInt64(value, "sharedCloneSize");
    node->fileCount_ = decode::requireInt64(value, "fileCount");
    return node;
}

}  // namespace tandor
