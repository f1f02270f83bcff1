/*
 * Checks the Swipe card picture provider end to end through a QML engine. Files that cannot or
 * should not be decoded must give the 1×1 icon; every other file gets the largest picture
 * available, scaled to fit the card's 960×600 source size. A fake desktop thumbnail desk supplies
 * cached thumbnails and a PDF thumbnailer, so the cases cover decoding the file itself, using a
 * cached thumbnail and generating one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QtEndian>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuickItems.hpp"
#include "Support/FileManagerReveal.hpp"
#include "Support/PngText.hpp"
#include "Swipe/SwipeThumbnailProvider.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "ThumbnailDesk.hpp"

namespace tandor {
namespace {

// Encodes image in the given format into memory and returns the bytes as a string.
std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// A small real PNG whose header claims side × side pixels.
std::string claimedPNG(const QImage& image, std::uint32_t side) {
    std::string png = encoded(image, "PNG");
    // Signature (8), length (4), then "IHDR" and its 13 bytes from offset 12.
    const std::uint32_t big = qToBigEndian(side);
    png.replace(16, 4, reinterpret_cast<const char*>(&big), 4);
    png.replace(20, 4, reinterpret_cast<const char*>(&big), 4);
    const std::uint32_t crc =
        qToBigEndian(pngChecksum(QByteArray::fromStdString(png.substr(12, 17))));
    png.replace(29, 4, reinterpret_cast<const char*>(&crc), 4);
    return png;
}

// Loads path's card picture the way a card does and gives its size.
QSize pictureSize(QQmlEngine& engine, const std::string& path) {
    // The same QML Image setup a card uses, asynchronous with a 960×600 source size, so the
    // provider scales exactly as it does for cards.
    return testing::loadedImageSize(
        engine,
        "import QtQuick\nImage { asynchronous: true; sourceSize.width: 960; "
        "sourceSize.height: 600 }",
        QStringLiteral("image://swipethumbnail/") + SwipeThumbnailProvider::idFor(path));
}

TEST(SwipeThumbnailProvider, HostileFilesKeepTheIconAndOthersGetTheBestPicture) {
    const testing::TemporaryFolder folder;
    // 1200×800 fits 960×600 at a scale of 0.75, which gives the expected 900×600.
    QImage photo(1200, 800, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    const std::string jpeg = encoded(photo, "JPEG");
    testing::writeFile(folder / "photo.jpg", jpeg);
    testing::writeFile(folder / "photo-\xff.jpg", jpeg);
    testing::writeFile(folder / "truncated.jpg", jpeg.substr(0, jpeg.size() / 3));
    // The header claims 100'000 × 100'000 pixels, but only 8×8 pixels of data follow.
    testing::writeFile(folder / "huge.png",
                       claimedPNG(QImage(8, 8, QImage::Format_RGB32), 100'000));
    testing::writeFile(folder / "setup-\xfe\xff.dmg", "not a picture");
    // A FIFO: opening it for reading blocks until a writer appears.
    ASSERT_EQ(::mkfifo((folder / "pipe.jpg").c_str(), 0600), 0);
    // A link to /dev/zero, which never runs out of bytes.
    std::filesystem::create_symlink("/dev/zero", folder / "zero.jpg");

    // The desktop's cache, and its only thumbnailer, of PDFs.
    const testing::ThumbnailDesk desk;
    desk.installThumbnailer("cp '" + desk.picture() + "' \"$5\"");
    // Puts a thumbnail of the given size into the desk's cache, keyed by the file's URI and its
    // modification seconds, and returns the path for use in a case.
    const auto cached = [&](const std::string& path, const std::string& size, QSize picture) {
        const auto uri = FileManagerReveal::fileUri(path).toStdString();
        desk.cache(size, uri, picture, uri, std::to_string(testing::modifiedSeconds(path)));
        return path;
    };
    testing::writeFile(desk.file("small.jpg"), jpeg);
    testing::writeFile(desk.file("large.jpg"), jpeg);

    QQmlEngine engine;
    engine.addImageProvider(QLatin1String(SwipeThumbnailProvider::name),
                            new SwipeThumbnailProvider(desk.places()));
    struct Case {
        std::string path;
        QSize expected;
    };
    const QSize icon(1, 1);
    // large.jpg's 1024×512 thumbnail scales by 960/1024 to 960×480. small.jpg's 256×128 thumbnail
    // loses to the 900×600 decode of the JPEG itself. The PDFs are not decoded: cached.pdf takes
    // its cached thumbnail as is, and report.pdf, with nothing cached, gets what the thumbnailer
    // produced.
    const std::vector<Case> cases{
        {folder / "pipe.jpg", icon},
        {folder / "huge.png", icon},
        {folder / "truncated.jpg", icon},
        {folder / "zero.jpg", icon},
        {folder / "setup-\xfe\xff.dmg", icon},
        {folder / "missing.jpg", icon},
        {folder / "photo.jpg", {900, 600}},
        {folder / "photo-\xff.jpg", {900, 600}},
        // A thumbnail as large as the card wins, a smaller one only where
        // nothing else makes a picture.
        {cached(desk.file("large.jpg"), "xx-large", {1024, 512}), {960, 480}},
        {cached(desk.file("small.jpg"), "large", {256, 128}), {900, 600}},
        {cached(desk.pdf("cached.pdf"), "large", {181, 256}), {181, 256}},
        {desk.pdf("report.pdf"), {300, 200}},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(pictureSize(engine, path), expected) << path;
    }
}

}  // namespace
}  // namespace tandor
