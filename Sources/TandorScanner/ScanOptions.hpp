#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

namespace tandor {

// What one scan keeps as nodes and how it reads the disk. Callers name the
// fields they set; the others keep the defaults below.
struct ScanOptions {
    // The file names that mark a code project or its build folder; every
    // caller keeps them as nodes whatever their size.
    static const std::unordered_set<std::string>& projectMarkers();

    // Never enter a folder on another device than the scan root.
    bool staysOnSameVolume = true;
    // A folder at depth d (the root has 0) keeps child nodes only when this is
    // absent or d < maxKeptDepth; otherwise everything below it is folded into it.
    std::optional<int> maxKeptDepth = std::nullopt;
    // In a folder that keeps children, a smaller file is folded into the folder.
    std::int64_t minimumKeptFileSize = 0;
    // Absolute paths skipped entirely. The scan root itself is never skipped.
    // The scanner normalises them as it takes the options, so /a/b/ and
    // /a/./b both exclude /a/b.
    std::unordered_set<std::string> excludedPaths = {};
    // Folders above this depth walk their subfolders in parallel; below it a
    // large subtree may still be shared among several threads. 0 (or less)
    // walks the whole tree on the calling thread, though the files of a folder
    // of many thousand may still be described on several.
    int parallelDepth = 3;
    // true: getdents64 + statx; false: readdir + fstatat.
    bool usesBulkAttributes = true;
    // File names that stay nodes whatever their size (in folders that keep children).
    std::unordered_set<std::string> alwaysKeptNames = {};
    // Extensions (lowercase, without the dot) of files that a later search
    // looks for among the folded ones too: a folder that keeps its children
    // and folds such a file says so (FileNode::foldsNotedFiles), so that the
    // search lists that folder itself instead of the whole tree.
    std::unordered_set<std::string> notedExtensions = {};
};

}  // namespace tandor
