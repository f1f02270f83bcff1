#include "Support/DesktopThumbnails.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QMimeDatabase>
#include <array>

#include "Support/FileManagerReveal.hpp"
#include "TandorCore/FileDescriptor.hpp"
#include "TandorCore/HomePlaces.hpp"
#include "TandorCore/OpenWithoutAccessTime.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"

namespace tandor {
namespace {

// Enough of a file's start for the content rules of its MIME type.
constexpr std::size_t headSize = 16 * 1024;

// The file a thumbnail is wanted of, open for as long as it is looked at.
struct Original {
    FileDescriptor file;
    struct stat facts {};
    QString uri;

    // Absent for anything but a regular file this user can read.
    static std::optional<Original> open(const std::string& path) {
        Original original;
        original.file.reset(
            openWithoutAccessTime(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
        if (original.file.get() < 0 || ::fstat(original.file.get(), &original.facts) != 0 ||
            !S_ISREG(original.facts.st_mode)) {
            return std::nullopt;
        }
        original.uri = FileManagerReveal::fileUri(path);
        return original;
    }

    std::int64_t modified() const { return std::int64_t(facts.st_mtim.tv_sec); }

    // Its type by its name and, where the name leaves it open, its first bytes.
    QString mimeType(const std::string& path) const {
        QByteArray head(qsizetype(headSize), Qt::Uninitialized);
        const ssize_t count = ::pread(file.get(), head.data(), headSize, 0);
        head.resize(count > 0 ? qsizetype(count) : 0);
        return QMimeDatabase()
            .mimeTypeForFileNameAndData(QFile::decodeName(paths::lastComponent(path).c_str()), head)
            .name();
    }

    // Whether the file was written to since it was opened.
    bool modifiedSinceOpened() const {
        struct stat now {};
        return ::fstat(file.get(), &now) != 0 || now.st_mtim.tv_sec != facts.st_mtim.tv_sec ||
               now.st_mtim.tv_nsec != facts.st_mtim.tv_nsec;
    }

    // Puts back the access time it had when opened, if a reader changed it.
    void keepAccessTime() const {
        struct stat now {};
        if (::fstat(file.get(), &now) != 0 || (now.st_atim.tv_sec == facts.st_atim.tv_sec &&
                                               now.st_atim.tv_nsec == facts.st_atim.tv_nsec)) {
            return;
        }
        const std::array<timespec, 2> times{facts.st_atim, {0, UTIME_OMIT}};
        ::futimens(file.get(), times.data());
    }
};

std::vector<std::string> absoluteOnly(std::vector<std::string> folders) {
    std::erase_if(folders, [](const std::string& folder) { return !folder.starts_with('/'); });
    return folders;
}

}  // namespace

DesktopThumbnails::Places DesktopThumbnails::Places::ofSession() {
    const auto home = HomePlaces::read(homeFolderPath());
    auto systemData = absoluteOnly(HomePlaces::folderList("XDG_DATA_DIRS"));
    if (systemData.empty()) {
        systemData = {"/usr/local/share", "/usr/share"};
    }
    std::vector<std::string> dataFolders{home.dataHome()};
    dataFolders.insert(dataFolders.end(), systemData.begin(), systemData.end());
    return {paths::join(home.cacheHome(), "thumbnails"), std::move(dataFolders),
            absoluteOnly(HomePlaces::folderList("PATH"))};
}

DesktopThumbnails::DesktopThumbnails(const Places& places)
    : cache_(places.cacheFolder),
      thumbnailers_(places.dataFolders, places.programFolders),
      timeout_(places.timeout) {
}

std::optional<QImage> DesktopThumbnails::find(const std::string& path, int side) const {
    const auto original = cache_.holds(path) ? std::nullopt : Original::open(path);
    if (!original) {
        return std::nullopt;
    }
    return cache_.find(original->uri, original->modified(), side);
}

std::optional<QImage> DesktopThumbnails::make(const std::string& path, int side) const {
    const auto original = cache_.holds(path) ? std::nullopt : Original::open(path);
    if (!original) {
        return std::nullopt;
    }
    const QString type = original->mimeType(path);
    const Thumbnailer* thumbnailer =
        type.startsWith(QLatin1String("image/")) ? nullptr : thumbnailers_.forType(type);
    if (thumbnailer == nullptr) {
        return std::nullopt;
    }
    const int thumbnailSide = DesktopThumbnailCache::sizeFor(side).side;
    auto thumbnail = thumbnailer->make(path, original->uri, thumbnailSide, timeout_);
    original->keepAccessTime();
    // A thumbnail of a file that changed meanwhile would be kept as valid for
    // the new content.
    if (thumbnail && !original->modifiedSinceOpened()) {
        cache_.store(original->uri, original->modified(), side, *thumbnail);
    }
    return thumbnail;
}

}  // namespace tandor
