/*
 * Tests the desktop thumbnail support. DesktopThumbnailCache must write PNGs carrying Thumb::URI
 * and Thumb::MTime. DesktopThumbnails must find cached thumbnails only while they match the file,
 * and must make new ones by running an installed thumbnailer. InstalledThumbnailers must pick an
 * entry per MIME type, and Thumbnailer must expand its Exec fields. Most tests build a
 * ThumbnailDesk holding a PDF, a cache folder and thumbnailer folders, and install shell scripts
 * as thumbnailers. The scripts record their arguments, process ids and markers in stub files,
 * which the test reads afterwards.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QImage>
#include <QImageReader>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Support/DesktopThumbnailCache.hpp"
#include "Support/DesktopThumbnails.hpp"
#include "Support/InstalledThumbnailers.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/HangingChild.hpp"
#include "TestSupport/ProcessEnd.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "ThumbnailDesk.hpp"

namespace tandor {
namespace {

using testing::cacheName;
using testing::modifiedSeconds;
using testing::ThumbnailDesk;
using namespace std::chrono_literals;

// Only the permission, setuid, setgid and sticky bits are kept; if stat fails, facts stays zeroed
// and the mode reads as 0.
unsigned modeOf(const std::string& path) {
    struct stat facts {};
    ::stat(path.c_str(), &facts);
    return facts.st_mode & 07777;
}

// The type and keyword of each text chunk of the PNG file at path, in order.
std::vector<std::string> textChunks(const std::string& path) {
    const std::string png = testing::contentsOf(path);
    std::vector<std::string> found;
    // Chunks start after the 8-byte PNG signature. Each chunk is a 4-byte big-endian length, a
    // 4-byte type, the data and a 4-byte CRC, so the next one begins 12 + length further on. An
    // IHDR chunk of length 13, for example, moves at from 8 to 33.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(png.data() + at);
        const std::size_t length = (std::size_t(bytes[0]) << 24) | (std::size_t(bytes[1]) << 16) |
                                   (std::size_t(bytes[2]) << 8) | std::size_t(bytes[3]);
        const std::string type = png.substr(at + 4, 4);
        if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
            const std::string data = png.substr(at + 8, length);
            // A text chunk's keyword ends at its first NUL, so the entry reads, for instance,
            // "tEXt Thumb::URI".
            found.push_back(type + " " + data.substr(0, data.find('\0')));
        }
        at += 12 + length;
    }
    return found;
}

// Whether GLib takes the thumbnail of path as valid, as file managers do; nothing
// when gio is not installed.
std::optional<bool> gioFindsValid(const std::string& path, const std::string& cacheHome) {
    // Without gio on the PATH the answer is nullopt and the caller skips the check.
    if (std::system("command -v gio >/dev/null 2>&1") != 0) {
        return std::nullopt;
    }
    // XDG_CACHE_HOME points gio at the parent of the test's cache folder, so it judges the
    // thumbnail just written rather than the user's own.
    const std::string command = "XDG_CACHE_HOME='" + cacheHome +
                                "' gio info -a thumbnail::is-valid '" + path + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string output;
    char buffer[512];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, count);
    }
    ::pclose(pipe);
    // Any output without the TRUE line, including an empty one, counts as not valid.
    return output.find("thumbnail::is-valid: TRUE") != std::string::npos;
}

TEST(DesktopThumbnailCache, ItsThumbnailsNameTheFileInChunksTheDesktopReads) {
    const ThumbnailDesk desk;
    const auto path = desk.pdf("a-report-with-a-long-name.pdf");
    const std::string uri =
        QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded().toStdString();
    QImage picture(100, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // A thumbnailer's own texts never stand beside the cache's.
    picture.setText(QStringLiteral("Thumb::URI"), QStringLiteral("file:///elsewhere.pdf"));
    // Guards that the file name makes a long URI in the stored chunk.
    ASSERT_GT(uri.size(), 40u);

    // Stored at size 128, the thumbnail goes in the normal folder under the name cacheName derives
    // from the URI.
    ASSERT_TRUE(DesktopThumbnailCache(desk.cacheFolder())
                    .store(QString::fromStdString(uri), modifiedSeconds(path), 128, picture));
    const std::string saved = desk.cacheFolder() + "/normal/" + cacheName(uri);
    // Exactly these two chunks, in this order: the picture's own Thumb::URI naming another file
    // must not survive beside them.
    EXPECT_EQ(textChunks(saved),
              (std::vector<std::string>{"tEXt Thumb::URI", "tEXt Thumb::MTime"}));
    const QImage kept(QString::fromStdString(saved));
    EXPECT_EQ(kept.text("Thumb::URI").toStdString(), uri);
    EXPECT_EQ(kept.text("Thumb::MTime").toStdString(), std::to_string(modifiedSeconds(path)));
    const auto cacheHome = std::filesystem::path(desk.cacheFolder()).parent_path().string();
    // The desktop's own verdict is checked only where gio is installed.
    if (const auto valid = gioFindsValid(path, cacheHome)) {
        EXPECT_TRUE(*valid);
    }
}

TEST(DesktopThumbnails, ACachedThumbnailIsShownOnlyWhileItNamesTheFileAsItIs) {
    const ThumbnailDesk desk;
    const auto path = desk.pdf("report (1);final.pdf");
    const auto folder = std::filesystem::path(path).parent_path().string();
    // The canonical URI the desktop hashes: ";" escaped, "(" and ")" not.
    const std::string uri = "file://" + folder + "/report%20(1)%3Bfinal.pdf";
    const auto modified = std::to_string(modifiedSeconds(path));

    struct Case {
        std::string name;
        std::string size;
        std::string uri;
        std::optional<std::string> modified;
        bool shown;
    };
    // A valid thumbnail in a smaller size folder still counts. A stale time one second early, a
    // missing time, or a URI naming another file must hide it.
    const std::vector<Case> cases{
        {"valid", "xx-large", uri, modified, true},
        {"valid in a smaller size", "large", uri, modified, true},
        {"stale", "xx-large", uri, std::to_string(modifiedSeconds(path) - 1), false},
        {"without its time", "xx-large", uri, std::nullopt, false},
        {"of another file", "xx-large", uri + "x", modified, false},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty cache, so a file left by an earlier case cannot be found.
        std::filesystem::remove_all(desk.cacheFolder());
        // The file is always named after the real URI, while c.uri and c.modified are what its
        // chunks claim, so only the chunks differ between cases.
        desk.cache(c.size, uri, QSize(120, 80), c.uri, c.modified);

        const auto found = DesktopThumbnails(desk.places()).find(path, 960);
        EXPECT_EQ(found.has_value(), c.shown) << c.name;
        if (found) {
            EXPECT_EQ(found->size(), QSize(120, 80)) << c.name;
        }
    }
}

TEST(DesktopThumbnails, AThumbnailerMakesTheThumbnailAndTheDesktopCacheKeepsIt) {
    const ThumbnailDesk desk;
    const auto path = desk.pdf("notes 1.pdf");
    const std::string uri =
        "file://" + std::filesystem::path(path).parent_path().string() + "/notes%201.pdf";
    const auto log = desk.stub("arguments");
    // The script reads the input, then logs its arguments one per line and, last, the mode of the
    // output path's folder. It then copies the prepared 300 by 200 picture to the output path
    // given as $5.
    desk.installThumbnailer(
        "cat \"$4\" >/dev/null\nprintf '%s\\n' \"$@\" \"$(stat -c %a \"$(dirname "
        "\"$5\")\")\" >'" +
        log + "'\ncp '" + desk.picture() + "' \"$5\"");
    struct stat before {};
    ::stat(path.c_str(), &before);

    const DesktopThumbnails thumbnails(desk.places());
    const auto made = thumbnails.make(path, 960);

    ASSERT_TRUE(made);
    EXPECT_EQ(made->size(), QSize(300, 200));
    const auto lines = QString::fromStdString(testing::contentsOf(log)).split('\n');
    ASSERT_GE(lines.size(), 6);
    // A request for 960 asks the thumbnailer for 1024 pixels, followed by the URI and then the
    // local path.
    EXPECT_EQ(lines.mid(0, 4), QStringList({"-s", "1024", QString::fromStdString(uri),
                                            QString::fromStdString(path)}));
    // The picture was written in a private folder, gone afterwards.
    EXPECT_EQ(lines[5], "700");
    EXPECT_FALSE(testing::isThere(std::filesystem::path(lines[4].toStdString()).parent_path()));
    struct stat after {};
    ::stat(path.c_str(), &after);
    // Although the script read the file, its access time must be the same as before.
    EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);

    const auto sizeFolder = desk.cacheFolder() + "/xx-large";
    const auto saved = sizeFolder + "/" + cacheName(uri);
    // The cache folders must be private to the owner and the thumbnail readable only by the owner.
    // Exactly one file in the size folder means no working copy was left beside it.
    EXPECT_EQ(modeOf(desk.cacheFolder()), 0700u);
    EXPECT_EQ(modeOf(sizeFolder), 0700u);
    EXPECT_EQ(modeOf(saved), 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sizeFolder), {}), 1);
    QImageReader reader(QString::fromStdString(saved), "png");
    const QImage kept = reader.read();
    EXPECT_EQ(kept.size(), QSize(300, 200));
    EXPECT_EQ(kept.text("Thumb::URI").toStdString(), uri);
    EXPECT_EQ(kept.text("Thumb::MTime").toStdString(), std::to_string(modifiedSeconds(path)));

    // The thumbnail just made must now be found in the cache, at its full 300 by 200.
    ASSERT_TRUE(thumbnails.find(path, 960));
    EXPECT_EQ(thumbnails.find(path, 960)->size(), QSize(300, 200));
}

TEST(DesktopThumbnails, WhatAThumbnailerDoesNotFinishIsNeitherShownNorKept) {
    const ThumbnailDesk desk;
    const auto path = desk.pdf("slides.pdf");
    const auto pidFile = desk.stub("pid");
    const auto hung = desk.stub("hung");
    const std::string writePicture = "cp '" + desk.picture() + "' \"$5\"";
    struct Case {
        std::string name;
        std::string body;
        bool hangs;
    };
    // Every case either hangs or leaves no valid PNG at the output path, so none may be shown or
    // cached. "exec sleep" keeps the script's pid, so the recorded pid is that of the hanging
    // process.
    const std::vector<Case> cases{
        {"hangs after writing", writePicture + "\n: >'" + hung + "'\nexec sleep 600", true},
        {"fails after writing", writePicture + "\nexit 3", false},
        {"writes no picture", "exit 0", false},
        {"writes no PNG", "echo text > \"$5\"", false},
    };
    for (const auto& c : cases) {
        // Each script writes its pid first, replacing the previous case's thumbnailer.
        desk.installThumbnailer("echo $$ >'" + pidFile + "'\n" + c.body);
        const auto make = [&](std::chrono::milliseconds limit) {
            return DesktopThumbnails(desk.places(limit)).make(path, 256);
        };

        // One that ends of itself has a generous limit, so that only what it
        // did decides.
        EXPECT_FALSE(c.hangs ? testing::untilTheChildHangs(hung, make) : make(20s)) << c.name;

        // Not even the cache folder may have been created for a thumbnail that was not accepted.
        EXPECT_FALSE(testing::isThere(desk.cacheFolder())) << c.name;
        // The pid is written before the thumbnailer ends or hangs.
        ASSERT_TRUE(!c.hangs || testing::isThere(hung)) << "never got to its hang";
        // kill with signal 0 failing with ESRCH shows that the process is gone, the hung one
        // included.
        const auto pid = std::stoi(testing::contentsOf(pidFile));
        EXPECT_EQ(::kill(pid, 0), -1) << c.name;
        EXPECT_EQ(errno, ESRCH) << c.name;
    }
}

TEST(DesktopThumbnails, WhatAThumbnailerLeftRunningEndsWithIt) {
    const ThumbnailDesk desk;
    const auto path = desk.pdf("report.pdf");
    const auto pidFile = desk.stub("pid");
    // The script succeeds but leaves a background sleep running and records that sleep's pid.
    desk.installThumbnailer("cp '" + desk.picture() +
                            "' \"$5\"\nsleep 600 >/dev/null 2>&1 &\necho $! >'" + pidFile + "'");

    EXPECT_TRUE(DesktopThumbnails(desk.places()).make(path, 256));

    const pid_t left = std::stoi(testing::contentsOf(pidFile));
    // The background child must end soon after the thumbnailer does; the SIGKILL below only keeps
    // a failure from leaving it running.
    EXPECT_TRUE(testing::endsSoon(left)) << "the thumbnailer's background child still runs";
    ::kill(left, SIGKILL);
}

// A link planted in place of a size folder of the cache: the thumbnail is
// shown, and nothing is written where the link leads.
TEST(DesktopThumbnails, ALinkInPlaceOfACacheFolderIsNeverFollowed) {
    const ThumbnailDesk desk;
    const auto path = desk.pdf("report.pdf");
    desk.installThumbnailer("cp '" + desk.picture() + "' \"$5\"");
    const auto elsewhere = desk.stub("elsewhere");
    std::filesystem::create_directories(elsewhere);
    // The first pass replaces the whole cache folder with a link, the second only its normal size
    // folder; each pass starts from a clean parent folder.
    for (const auto* planted : {"", "/normal"}) {
        SCOPED_TRACE(planted);
        std::filesystem::remove_all(desk.cacheFolder());
        std::filesystem::create_directories(
            std::filesystem::path(desk.cacheFolder()).parent_path());
        if (*planted == '\0') {
            std::filesystem::create_directory_symlink(elsewhere, desk.cacheFolder());
        } else {
            std::filesystem::create_directories(desk.cacheFolder());
            std::filesystem::create_directory_symlink(elsewhere, desk.cacheFolder() + planted);
        }

        // The thumbnail is still made and returned, while the folder the link points to must stay
        // empty.
        EXPECT_TRUE(DesktopThumbnails(desk.places()).make(path, 100));

        EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    }
}

TEST(InstalledThumbnailers, TheFirstInstalledThumbnailerOfATypeIsChosen) {
    const testing::TemporaryFolder folder;
    const auto write = [&](const std::string& file, const std::string& tryExec,
                           const std::string& types) {
        testing::writeFile(folder / file, "[Thumbnailer Entry]\nTryExec=" + tryExec +
                                              "\nExec=sh -c \"exit 1\" %u\nMimeType=" + types +
                                              "\n");
    };
    // This entry names a program that does not exist, so it is passed over although it is read
    // first.
    write("home/thumbnailers/a.thumbnailer", "/no/such/program", "application/pdf;");
    // Listed by an alias of its canonical name.
    write("home/thumbnailers/b.thumbnailer", "sh", "application/x-pdf;");
    // This file has the same name as the home folder's b.thumbnailer, which hides it, so video/mp4
    // falls to c.
    write("system/thumbnailers/b.thumbnailer", "sh", "video/mp4;");
    write("system/thumbnailers/c.thumbnailer", "sh", "video/mp4;application/pdf;");

    // The thumbnailers subfolders are read in this order, and TryExec programs are looked for in
    // the two listed program folders.
    const InstalledThumbnailers installed({folder / "home", folder / "system"},
                                          {"/usr/bin", "/bin"});
    // The PDF goes to home's b through its alias, even though system's c also lists the canonical
    // name. No entry handles plain text.
    const std::vector<std::pair<QString, std::optional<std::string>>> cases{
        {"application/pdf", folder / "home/thumbnailers/b.thumbnailer"},
        {"video/mp4", folder / "system/thumbnailers/c.thumbnailer"},
        {"text/plain", std::nullopt},
    };
    for (const auto& [type, file] : cases) {
        const Thumbnailer* chosen = installed.forType(type);
        EXPECT_EQ(chosen ? std::optional(chosen->file) : std::nullopt, file) << type.toStdString();
    }
}

// Each template is replaced within its own single argument: %s by the size, %i by the path inside
// "--in=", %u by the URI, and %% by one %. The seven templates give six arguments. The shell
// characters in the path stay literal text, since no shell parses the arguments.
TEST(Thumbnailer, EachFieldFillsItsPlaceInOneArgument) {
    const Thumbnailer thumbnailer{
        "x.thumbnailer", "/bin/sh", {"-s", "%s", "--in=%i", "%u", "100%%", "%f", "%o"}, {}};
    EXPECT_EQ(
        thumbnailer.argumentsFor("/h/a b;$(rm -rf ~).pdf", "file:///h/a%20b%3B$(rm%20-rf%20~).pdf",
                                 "/tmp/t/out.png", 256),
        (std::vector<std::string>{"-s", "256", "--in=/h/a b;$(rm -rf ~).pdf",
                                  "file:///h/a%20b%3B$(rm%20-rf%20~).pdf", "100%",
                                  "/tmp/t/out.png"}));
}

}  // namespace
}  // namespace tandor
