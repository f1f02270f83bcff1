#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tandor {

// The desktop's shared cache of thumbnails, the one file managers read and
// write: one PNG per file and size, named by the MD5 of the file's canonical
// URI, holding that URI and the file's modification time in its text chunks
// (Thumb::URI, Thumb::MTime). A thumbnail whose chunks do not name the file
// as it is now is stale and never shown. Safe to use from several threads.
class DesktopThumbnailCache {
  public:
    // A folder of thumbnails at most side pixels a side.
    struct Size {
        const char* folder;
        int side;
    };
    static constexpr std::array<Size, 4> sizes{
        {{"normal", 128}, {"large", 256}, {"x-large", 512}, {"xx-large", 1024}}};

    // folder is the cache itself: $XDG_CACHE_HOME/thumbnails.
    explicit DesktopThumbnailCache(std::string folder);

    // The smallest size with at least side pixels; the largest when none has.
    static Size sizeFor(int side);

    // The thumbnail of the file with this URI and modification time (seconds
    // since 1970) for a picture of side pixels: from the size that fits, else
    // the larger ones, else the smaller ones. Absent when none is valid.
    std::optional<QImage> find(const QString& uri, std::int64_t modified, int side) const;

    // Saves picture, scaled down to the size for side, as the thumbnail of the
    // file with this URI and modification time: written to a temporary file in
    // the size's folder and renamed over the thumbnail, so that a reader never
    // sees a part. Missing folders are made private (0700), the file is the
    // user's alone (0600). The folders below $XDG_CACHE_HOME are opened one
    // by one without following a link: a link put in place of one of them
    // leads nowhere, and nothing is saved. False when it could not be saved.
    bool store(const QString& uri, std::int64_t modified, int side, const QImage& picture) const;

    // Whether path lies inside the cache: thumbnails are never made of its
    // own files.
    bool holds(const std::string& path) const;

  private:
    std::string fileFor(const QString& uri, const Size& size) const;

    std::string folder_;
};

}  // namespace tandor
