/*
 * Serves card pictures to QML asynchronously. A view asks by a numeric id, which a process-wide
 * registry maps back to a path, and a ThumbnailResponse draws the picture on the provider's pool
 * of two threads. Each response first keys the file by lstat, then tries the shared
 * most-recently-used ThumbnailCache, and only on a miss calls pictureOf. The cache and the
 * DesktopThumbnails are shared_ptrs copied into every response, so a running response keeps them
 * alive. The destructor waits for the pool. SwipeIconProvider turns the same ids into theme icons.
 */
#include "Swipe/SwipeThumbnailProvider.hpp"

#include <sys/stat.h>

#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Support/DesktopThumbnails.hpp"
#include "Support/PooledImageResponse.hpp"
#include "TandorDuplicates/ImageThumbnail.hpp"
#include "TandorShared/DisplayText.hpp"

namespace tandor {

// The last few pictures made; shared by the requests, any thread.
class ThumbnailCache {
  public:
    // Twelve entries: inserting a thirteenth drops the least recently used one.
    static constexpr std::size_t capacity = 12;

    // A file's picture at one size, as the file was when it was drawn.
    struct Key {
        std::string path;
        QSize size;
        // Nanoseconds since the epoch, so a rewrite within the same second still changes the key.
        std::int64_t modified = 0;
        std::int64_t bytes = 0;

        friend bool operator==(const Key&, const Key&) = default;
    };

    // A linear scan over at most twelve entries. A hit is spliced to the front, so it is the last
    // to be evicted, and its image is copied out while the lock is held.
    std::optional<QImage> find(const Key& key) {
        const std::lock_guard lock(mutex_);
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            if (entry->first == key) {
                entries_.splice(entries_.begin(), entries_, entry);
                return entries_.front().second;
            }
        }
        return std::nullopt;
    }

    // New pictures go to the front. Once the list exceeds capacity, the back entry, the least
    // recently used, is dropped.
    void insert(Key key, QImage image) {
        const std::lock_guard lock(mutex_);
        entries_.emplace_front(std::move(key), std::move(image));
        if (entries_.size() > capacity) {
            entries_.pop_back();
        }
    }

  private:
    std::mutex mutex_;
    // Most recently used first.
    std::list<std::pair<Key, QImage>> entries_;
};

namespace {

// The paths the views asked about, numbered in the order they first came.
struct PathRegistry {
    std::mutex mutex;
    // ids maps a path to its index in paths. Neither container ever shrinks, so an id names the
    // same path for the whole run.
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> paths;

    // Built on first use. The language makes this static's initialization happen once, even with
    // concurrent callers.
    static PathRegistry& shared() {
        static PathRegistry registry;
        return registry;
    }
};

// The file's identity for the cache; nothing when it cannot be read.
std::optional<ThumbnailCache::Key> keyFor(const std::string& path, const QSize& size) {
    struct stat info {};
    // lstat describes a symlink itself, not its target, so a link is keyed by its own time and
    // size.
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return ThumbnailCache::Key{
        path, size, std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
        std::int64_t(info.st_size)};
}

QImage imageOf(const ImageThumbnail& thumbnail) {
    // The view only wraps the thumbnail's buffer, with rows of width × 4 bytes for RGBA. copy()
    // gives the result its own pixels, so it outlives the thumbnail.
    const QImage view(thumbnail.rgba.data(), thumbnail.width, thumbnail.height, thumbnail.width * 4,
                      QImage::Format_RGBA8888);
    return view.copy();
}

// Only ever shrinks, keeping the aspect ratio. For example, 1920×1080 into 960×600 gives 960×540,
// while 400×300 is returned as it is.
QImage fitted(const QImage& image, const QSize& size) {
    return image.width() > size.width() || image.height() > size.height()
               ? image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
               : image;
}

// Either side reaching its bound is enough. For example, 960×400 reaches 960×600.
bool reaches(const QImage& image, const QSize& size) {
    return image.width() >= size.width() || image.height() >= size.height();
}

// The desktop's thumbnail when its cache holds one as large as the picture;
// else an image decoded here; else a smaller cached thumbnail; else a new one
// from the desktop's thumbnailers.
QImage pictureOf(const std::string& path, const QSize& size, const DesktopThumbnails& desktop) {
    // The desktop's lookups take a single side, so the larger requested side is passed.
    const int side = std::max(size.width(), size.height());
    const auto cached = desktop.find(path, side);
    if (cached && reaches(*cached, size)) {
        return fitted(*cached, size);
    }
    if (const auto decoded = ImageThumbnail::decode(path, size.width(), size.height())) {
        return imageOf(*decoded);
    }
    // A cached thumbnail smaller than asked is returned unscaled before the desktop's thumbnailers
    // are tried.
    if (cached) {
        return *cached;
    }
    if (auto made = desktop.make(path, side)) {
        return fitted(*made, size);
    }
    return {};
}

// A file without a picture gives the transparent pixel, and the card keeps
// its icon.
class ThumbnailResponse : public PooledImageResponse {
  public:
    ThumbnailResponse(std::optional<std::string> path, QSize size,
                      std::shared_ptr<ThumbnailCache> cache,
                      std::shared_ptr<const DesktopThumbnails> desktop)
        : PooledImageResponse(Missing::transparentPixel),
          path_(std::move(path)),
          size_(size),
          cache_(std::move(cache)),
          desktop_(std::move(desktop)) {}

  private:
    // Runs on the pool. An id the registry did not know, or a file lstat cannot read, returns a
    // null image before any decoding.
    QImage draw() override {
        if (!path_) {
            return {};
        }
        const auto key = keyFor(*path_, size_);
        if (!key) {
            return {};
        }
        // A cache hit skips pictureOf entirely, which lets a card that comes forward again get its
        // picture at once.
        if (auto cached = cache_->find(*key)) {
            return *cached;
        }
        QImage image = pictureOf(*path_, size_, *desktop_);
        // pictureOf takes no cancel flag, so cancellation is checked after it. A cancelled or
        // empty result is neither cached nor returned.
        if (image.isNull() || cancelled()) {
            return {};
        }
        cache_->insert(*key, image);
        return image;
    }

    std::optional<std::string> path_;
    QSize size_;
    std::shared_ptr<ThumbnailCache> cache_;
    std::shared_ptr<const DesktopThumbnails> desktop_;
};

}  // namespace

SwipeThumbnailProvider::SwipeThumbnailProvider(const DesktopThumbnails::Places& places)
    : cache_(std::make_shared<ThumbnailCache>()),
      desktop_(std::make_shared<const DesktopThumbnails>(places)) {
    // At most two pictures are drawn at once, however many cards ask.
    pool_.setMaxThreadCount(2);
}

SwipeThumbnailProvider::~SwipeThumbnailProvider() {
    // Waits for responses still running on this pool before the pool itself is destroyed.
    pool_.waitForDone();
}

QString SwipeThumbnailProvider::idFor(const std::string& path) {
    auto& registry = PathRegistry::shared();
    const std::lock_guard lock(registry.mutex);
    // A new path takes the current count as its number, and a known path keeps its old one. So
    // "/a", then "/b", then "/a" give "0", "1", "0".
    const auto [found, added] = registry.ids.try_emplace(path, int(registry.paths.size()));
    if (added) {
        registry.paths.push_back(path);
    }
    return QString::number(found->second);
}

std::optional<std::string> SwipeThumbnailProvider::pathFor(const QString& id) {
    bool ok = false;
    const int number = id.toInt(&ok);
    auto& registry = PathRegistry::shared();
    const std::lock_guard lock(registry.mutex);
    // Rejects text that is not a number, negative numbers, and numbers never handed out. The path
    // is copied out under the lock.
    if (!ok || number < 0 || std::size_t(number) >= registry.paths.size()) {
        return std::nullopt;
    }
    return registry.paths[std::size_t(number)];
}

QQuickImageResponse* SwipeThumbnailProvider::requestImageResponse(const QString& id,
                                                                  const QSize& requestedSize) {
    // A side that is not positive falls back to the maximum, and larger sides are clamped. For
    // example, 2000×0 gives 960×600, while 300×200 stays as it is.
    const QSize size(
        requestedSize.width() > 0 ? std::min(requestedSize.width(), maxWidth) : maxWidth,
        requestedSize.height() > 0 ? std::min(requestedSize.height(), maxHeight) : maxHeight);
    auto* response = new ThumbnailResponse(pathFor(id), size, cache_, desktop_);
    pool_.start(response);
    return response;
}

SwipeIconProvider::SwipeIconProvider() : QQuickImageProvider(QQuickImageProvider::Pixmap) {
}

QPixmap SwipeIconProvider::requestPixmap(const QString& id, QSize* size,
                                         const QSize& requestedSize) {
    // Falls back to 128 pixels when no width is asked for.
    const int side = requestedSize.width() > 0 ? requestedSize.width() : 128;
    QPixmap pixmap(1, 1);
    pixmap.fill(Qt::transparent);
    // An unknown id leaves the 1×1 transparent pixmap. The type's own theme icon is tried first,
    // then its generic icon.
    if (const auto path = SwipeThumbnailProvider::pathFor(id)) {
        const QMimeType type =
            QMimeDatabase().mimeTypeForFile(ui::displayPath(*path), QMimeDatabase::MatchExtension);
        const QIcon icon =
            QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        if (!icon.isNull()) {
            pixmap = icon.pixmap(side, side);
        }
    }
    // Reports the size actually produced, which is 1×1 when no icon was found.
    if (size != nullptr) {
        *size = pixmap.size();
    }
    return pixmap;
}

}  // namespace tandor
