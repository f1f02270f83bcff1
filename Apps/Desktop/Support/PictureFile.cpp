/*
 * Reads a picture from a file of capped size and decodes it only after checking the dimensions its
 * header claims, so an oversized picture is refused before its pixels are decoded.
 */
#include "Support/PictureFile.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "TandorCore/SmallFile.hpp"

namespace tandor {
namespace {

// Far more than any thumbnail takes.
constexpr std::size_t maximumFileSize = 32 * 1024 * 1024;

}  // namespace

std::optional<QImage> readPictureFile(const std::string& path, int maximumSide) {
    const auto contents = smallFile(path, maximumFileSize);
    if (!contents) {
        return std::nullopt;
    }
    QByteArray bytes = QByteArray::fromStdString(*contents);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // size() reads only the header. An unknown format gives an invalid size and is refused; a 5000
    // by 10 picture fails against a maximumSide of 4096.
    const QSize claimed = reader.size();
    if (!claimed.isValid() || claimed.width() > maximumSide || claimed.height() > maximumSide) {
        return std::nullopt;
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        return std::nullopt;
    }
    return picture;
}

}  // namespace tandor
