#include "Support/DesktopThumbnailCache.hpp"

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
    const std::string sizeFolder = paths::join(folder_, size.folder);
    if (picture.isNull() || !makePrivateFolder(paths::deletingLastComponent(folder_)) ||
        !makePrivateFolder(folder_) || !makePrivateFolder(sizeFolder)) {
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
        writeFileAtomically(fileFor(uri, size),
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
