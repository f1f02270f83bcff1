#include "Support/DesktopThumbnailCache.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "Support/PictureFile.hpp"
#include "Support/PngText.hpp"
#include "TandorCore/AtomicFile.hpp"
#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/FileError.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

const QString uriKey = QStringLiteral("Thumb::URI");
const QString modifiedKey = QStringLiteral("Thumb::MTime");

bool names(const QImage& thumbnail, const QString& uri, std::int64_t modified) {
    bool isNumber = false;
    const qlonglong stored = thumbnail.text(modifiedKey).toLongLong(&isNumber);
    return isNumber && stored == modified && thumbnail.text(uriKey) == uri;
}

// The sizes in the order they are worth trying for a picture of side pixels.
std::vector<DesktopThumbnailCache::Size> sizesToTry(int side) {
    const auto& all = DesktopThumbnailCache::sizes;
    const auto fitting = DesktopThumbnailCache::sizeFor(side);
    const auto first = std::find_if(all.begin(), all.end(),
                                    [&](const auto& size) { return size.side == fitting.side; });
    std::vector<DesktopThumbnailCache::Size> order(first, all.end());
    order.insert(order.end(), std::make_reverse_iterator(first), all.rend());
    return order;
}

bool makePrivateFolder(const std::string& folder) {
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The folder name in parent, made private when missing, opened without
// following a link at name: a link planted there would send the thumbnails
// wherever it leads.
FileDescriptor openOwnFolder(int parent, const char* name) {
    if (::mkdirat(parent, name, 0700) != 0 && errno != EEXIST) {
        return FileDescriptor();
    }
    return FileDescriptor(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The thumbnail as a PNG naming the file in tEXt chunks, the only text chunks
// the desktop's readers take.
QByteArray encoded(const QImage& thumbnail, const QString& uri, std::int64_t modified) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!thumbnail.save(&buffer, "PNG")) {
        return {};
    }
    return withPngTexts(bytes, {{uriKey.toLatin1(), uri.toLatin1()},
                                {modifiedKey.toLatin1(), QByteArray::number(qlonglong(modified))}});
}

}  // namespace

DesktopThumbnailCache::DesktopThumbnailCache(std::string folder) : folder_(std::move(folder)) {
}

DesktopThumbnailCache::Size DesktopThumbnailCache::sizeFor(int side) {
    const auto fitting = std::find_if(sizes.begin(), sizes.end(),
                                      [&](const Size& size) { return size.side >= side; });
    return fitting != sizes.end() ? *fitting : sizes.back();
}

std::optional<QImage> DesktopThumbnailCache::find(const QString& uri, std::int64_t modified,
                                                  int side) const {
    for (const auto& size : sizesToTry(side)) {
        auto thumbnail = readPictureFile(fileFor(uri, size), size.side);
        if (thumbnail && names(*thumbnail, uri, modified)) {
            return thumbnail;
        }
    }
    return std::nullopt;
}

bool DesktopThumbnailCache::store(const QString& uri, std::int64_t modified, int side,
                                  const QImage& picture) const {
    const Size size = sizeFor(side);
    // The cache's own folder ($XDG_CACHE_HOME) is the user's to place, by a
    // link too; the folders below it are opened one by one from it.
    const std::string cacheHome = paths::deletingLastComponent(folder_);
    if (picture.isNull() || !makePrivateFolder(cacheHome)) {
        return false;
    }
    const FileDescriptor home(::open(cacheHome.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const FileDescriptor thumbnails =
        openOwnFolder(home.get(), paths::lastComponent(folder_).c_str());
    const FileDescriptor sizeFolder = openOwnFolder(thumbnails.get(), size.folder);
    if (sizeFolder.get() < 0) {
        return false;
    }
    // Eight bits a channel with straight alpha, as the cache's readers expect.
    QImage thumbnail =
        picture.width() > size.side || picture.height() > size.side
            ? picture.scaled(size.side, size.side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : picture;
    thumbnail = thumbnail.convertToFormat(QImage::Format_ARGB32);
    // The pixels alone: texts the picture came with must not stand beside ours.
    const QImage bare = QImage(thumbnail.constBits(), thumbnail.width(), thumbnail.height(),
                               thumbnail.bytesPerLine(), thumbnail.format())
                            .copy();
    const QByteArray bytes = encoded(bare, uri, modified);
    if (bytes.isEmpty()) {
        return false;
    }
    try {
        // /proc/self/fd leads to the open size folder itself, never along a path
        // that a link could turn elsewhere.
        writeFileAtomically(paths::join("/proc/self/fd/" + std::to_string(sizeFolder.get()),
                                        paths::lastComponent(fileFor(uri, size))),
                            std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const FileError&) {
        return false;
    }
    return true;
}

bool DesktopThumbnailCache::holds(const std::string& path) const {
    return paths::isInside(path, folder_);
}

std::string DesktopThumbnailCache::fileFor(const QString& uri, const Size& size) const {
    const QByteArray name =
        QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex() + ".png";
    return paths::join(paths::join(folder_, size.folder), name.toStdString());
}

}  // namespace tandor
