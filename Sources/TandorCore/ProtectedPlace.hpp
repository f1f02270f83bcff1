#pragma once

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

#include "TandorCore/HomePlaces.hpp"

namespace tandor {

// Why an item may never go to the Trash: moving it would wreck the home
// folder, Tandor itself or a Trash.
enum class ProtectedPlace {
    // The home folder itself.
    homeFolder,
    // A folder holding the home folder, "/" among them.
    holdsHomeFolder,
    // Tandor's support folder, its settings folder in the config folder, its
    // folder in the state folder, anything in them or a folder holding them;
    // Tandor's cache folder or anything in it. A folder holding only the
    // cache folder may go: Tandor fills the cache again.
    ownData,
    // The home Trash or a Trash of the item's own disk (its own
    // "$top/.Trash-$uid" or its share "$top/.Trash/$uid", wherever a mount
    // shows it), anything in it or a folder holding it.
    trash,
};

// The one rule set of what may never go to the Trash, for every caller that
// proposes, piles or moves an item: why the item at path (absolute and
// normalised) is protected, or nothing, for the places of this user's
// environment. A place is told by its spelling, as written and with its links
// resolved, and by its identity: each place that exists is held open while
// the item and every folder above it are compared with it and the folders
// above it, so that another spelling of it on a disk that ignores case, or
// reached through a link or a bind mount, still leads to it. A link is judged by where it
// lies, not where it points, since the link itself is what would move. Reads
// the disk.
std::optional<ProtectedPlace> protectedPlaceOf(const std::string& path);

// The same for the places of a given home (its base folders and Trash).
std::optional<ProtectedPlace> protectedPlaceOf(const std::string& path, const HomePlaces& places);

// protectedPlaceOf for many paths in a row, as one user action offers them:
// the places are opened once, not once a path, a disk's Trashes once a disk,
// and an item's folder once for the items of it that follow one another. What
// it answers holds for the places as they were when it opened them, so it
// lives for one batch only.
class ProtectedPlaces {
  public:
    explicit ProtectedPlaces(const HomePlaces& places);
    ~ProtectedPlaces();
    ProtectedPlaces(const ProtectedPlaces&) = delete;
    ProtectedPlaces& operator=(const ProtectedPlaces&) = delete;

    std::optional<ProtectedPlace> of(const std::string& path);
    // The same for an item whose own stat (a link as the link) the caller has
    // just read: an item fewer to look up.
    std::optional<ProtectedPlace> of(const std::string& path, const struct stat& item);

  private:
    struct Opened;
    std::unique_ptr<Opened> opened_;
};

}  // namespace tandor
