#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "TandorCore/FileIdentity.hpp"

namespace tandor {

// The entries of one Trash's files/ folder by their identity, read once, so
// that finding many items in a large Trash costs one listing rather than one
// per item.
class TrashIndex {
  public:
    // Lists filesFolder and reads each entry's identity without following a
    // link. A folder that cannot be read to its end, and an entry gone
    // meanwhile, index nothing.
    explicit TrashIndex(const std::string& filesFolder);

    // False when the folder is there but could not be read to its end: then
    // an identity missing from the index may still be in the folder.
    bool isWhole() const { return isWhole_; }

    // The names in the folder whose entry has this disk and inode (several
    // for hard links to one file), in listing order; none when no entry has
    // them. For an identity read in this mount of the disk.
    const std::vector<std::string>& namesOf(const FileIdentity& identity) const;
    // The names in the folder whose entry an identity read before, maybe in
    // another mount of the disk, matches (see FileIdentity::matches).
    std::vector<std::string> namesMatching(const FileIdentity& recorded) const;

  private:
    struct Entry {
        std::string name;
        FileIdentity identity;
    };

    std::unordered_map<FileIdentity, std::vector<std::string>> names_;
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<Entry>> entriesByLook_;
    bool keepsNumbers_ = true;
    bool isWhole_ = true;
};

}  // namespace tandor
