#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QImage>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "Support/DesktopThumbnails.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor::testing {

// The name the desktop's cache gives the thumbnails of the file with uri.
inline std::string cacheName(const std::string& uri) {
    return QCryptographicHash::hash(QByteArray::fromStdString(uri), QCryptographicHash::Md5)
               .toHex()
               .toStdString() +
           ".png";
}

inline std::int64_t modifiedSeconds(const std::string& path) {
    struct stat facts {};
    ::stat(path.c_str(), &facts);
    return facts.st_mtim.tv_sec;
}

// A desk of its own: the files, the desktop's cache and one data folder whose
// thumbnailer is a small script.
class ThumbnailDesk {
  public:
    ThumbnailDesk() {
        QImage page(300, 200, QImage::Format_RGB32);
        page.fill(QColor(200, 30, 30));
        std::filesystem::create_directories(folder_ / "stubs");
        page.save(QString::fromStdString(picture()), "PNG");
    }

    DesktopThumbnails::Places places(
        std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
        return {cacheFolder(), {folder_ / "data"}, {"/usr/bin", "/bin"}, timeout};
    }
    std::string cacheFolder() const { return folder_ / "cache/thumbnails"; }
    // A picture of 300 × 200 pixels for the thumbnailer to give.
    std::string picture() const { return folder_ / "stubs/page.png"; }
    std::string file(const std::string& name) const { return folder_ / ("files/" + name); }
    std::string stub(const std::string& name) const { return folder_ / ("stubs/" + name); }

    // A PDF whose last read lies before its last change, so that any read of
    // it would move its access time.
    std::string pdf(const std::string& name) const {
        const auto path = file(name);
        writeFile(path, "%PDF-1.4\n1 0 obj << >> endobj\n%%EOF\n");
        const timespec times[] = {{1'577'836'800, 0}, {1'609'459'200, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    }

    // The desktop's thumbnailer of PDFs: a shell script with body, which gets
    // "-s", the side, the URI, the file and the picture to write.
    void installThumbnailer(const std::string& body) const {
        const auto script = stub("thumbnail.sh");
        writeFile(script, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        writeFile(folder_ / "data/thumbnailers/stub.thumbnailer",
                  "[Thumbnailer Entry]\nTryExec=" + script + "\nExec=" + script +
                      " -s %s %u %i %o\nMimeType=application/pdf;\n");
    }

    // Puts a blue thumbnail of picture's size in the cache's size folder,
    // named for the file with uri and holding the URI and time given.
    void cache(const std::string& size, const std::string& uri, QSize picture,
               const std::string& heldURI, const std::optional<std::string>& heldTime) const {
        std::filesystem::create_directories(cacheFolder() + "/" + size);
        QImage thumbnail(picture, QImage::Format_ARGB32);
        thumbnail.fill(Qt::blue);
        thumbnail.setText("Thumb::URI", QString::fromStdString(heldURI));
        if (heldTime) {
            thumbnail.setText("Thumb::MTime", QString::fromStdString(*heldTime));
        }
        thumbnail.save(QString::fromStdString(cacheFolder() + "/" + size + "/" + cacheName(uri)),
                       "PNG");
    }

  private:
    TemporaryFolder folder_;
};

}  // namespace tandor::testing
