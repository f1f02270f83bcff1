#pragma once

#include <QImage>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Support/DesktopThumbnailCache.hpp"
#include "Support/InstalledThumbnailers.hpp"

namespace tandor {

// The thumbnails the desktop makes of files: those its cache already holds,
// and new ones from its installed thumbnailers, saved back in the cache for
// the file manager to reuse. Only regular files this user can read have them
// (a link is not followed, a pipe or a device never blocks), and never the
// cache's own files. Safe to use from several threads; it blocks the calling
// thread, so the views call it on a pool.
class DesktopThumbnails {
  public:
    struct Places {
        // The cache: $XDG_CACHE_HOME/thumbnails.
        std::string cacheFolder;
        // Where the "thumbnailers" folders are, most important first.
        std::vector<std::string> dataFolders;
        // Where a thumbnailer program named without "/" is looked for.
        std::vector<std::string> programFolders;
        // How long a thumbnailer may run before it is killed.
        std::chrono::milliseconds timeout{10'000};

        // This session's: from $XDG_CACHE_HOME, $XDG_DATA_HOME,
        // $XDG_DATA_DIRS (/usr/local/share and /usr/share when unset) and
        // $PATH.
        static Places ofSession();
    };

    explicit DesktopThumbnails(const Places& places);

    // The cache's valid thumbnail of the file at path for a picture of side
    // pixels; absent when there is none.
    std::optional<QImage> find(const std::string& path, int side) const;

    // A new thumbnail of the file at path from the thumbnailer installed for
    // its type, saved in the cache. Images are left to the application's own
    // decoder: absent for them, as for a type without a thumbnailer or a
    // thumbnailer that fails. The file's access time stays as it was, so that
    // making the thumbnail does not make the file look recently opened.
    std::optional<QImage> make(const std::string& path, int side) const;

  private:
    DesktopThumbnailCache cache_;
    InstalledThumbnailers thumbnailers_;
    std::chrono::milliseconds timeout_;
};

}  // namespace tandor
