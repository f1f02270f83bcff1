/*
 * Tests how the similar-photo finder picks its candidates, reports progress, lists failures,
 * orders its groups and stops on cancellation, mostly against a table-driven fake analysis.
 * FakeAnalysis hands the finder a callback that records each path it is asked for, under a mutex
 * because the finder may call it from several threads. It then answers from its table with a print
 * made from a seeded random grid, so shots with the same look match exactly. The file and folder
 * helpers build in-memory trees for tree-based searches. The last two tests scan a real folder and
 * read real JPEG files, checking that the finder changes nothing on disk.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <tbb/task_arena.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>

#include "PhotoFixture.hpp"
#include "TandorDuplicates/CancellationError.hpp"
#include "TandorDuplicates/SimilarPhotoFinder.hpp"
#include "TandorScanner/DirectoryScanner.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor::similar_photo_finder_tests {
namespace {

using Calls = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Base capture date for the fake shots: offsets of seconds keep shots inside the default window,
// while the shot two hours later in the failure test stays out of the other look-1 group.
const Date t0 = std::chrono::sys_days{std::chrono::year{2024} / 6 / 1};

// Filter with the library's default skipped folder names and package extensions; the test that
// skips .hidden.jpg in a plain path list shows it drops that name.
PathFilter defaultFilter() {
    return PathFilter({}, true, PathFilter::defaultSkippedFolderNames(),
                      PathFilter::defaultPackageExtensions());
}

// Passing std::nullopt removes the time window, as the real-photo test does. The minimum of
// 100'000 applies to bytes on disk: a 99'999-byte file is dropped, and so is a sparse file with
// 10'000 bytes allocated but 5'000'000 logical.
SimilarPhotoFinder::Options options(std::optional<double> window = 1800) {
    return {.threshold = 0.35f,
            .timeWindow = window,
            .maxComparisonsPerPhoto = 200,
            .minimumSize = 100'000,
            .filter = defaultFilter()};
}

// The print of an image of random pixels: equal looks give equal prints,
// different looks prints far apart.
std::shared_ptr<const FeaturePrint> printOf(unsigned look) {
    // Seeding with the look makes the grid, and with it the print, depend on the look alone; the
    // grid holds three bytes for each of gridSide × gridSide cells.
    std::mt19937 random(look);
    std::vector<std::uint8_t> grid(FeaturePrint::gridSide * FeaturePrint::gridSide * 3);
    for (auto& value : grid) {
        value = static_cast<std::uint8_t>(random() & 0xff);
    }
    return std::make_shared<const FeaturePrint>(FeaturePrint::fromGrid(grid));
}

// Analyses photos from a table; a path not in it fails as unreadable, and
// paths starting with "/throws" fail with some other error.
class FakeAnalysis {
  public:
    // With the defaults, a shot added with only a look is 1000 bytes and dated t0.
    struct Shot {
        unsigned look = 1;
        std::int64_t bytes = 1000;
        Date date = t0;
    };

    // A second add for the same path replaces the first shot.
    void add(const std::string& path, Shot shot) { shots_[path] = shot; }

    // The callback captures this, so the FakeAnalysis must outlive every find that uses it. The
    // path is recorded before anything can throw, so failed paths show up in analysed() too.
    // shots_ is read without the lock, so all add calls must come before find.
    SimilarPhotoFinder::Analyze function() {
        return [this](const std::string& path) {
            {
                const std::lock_guard lock(mutex_);
                analysed_.push_back(path);
            }
            // This is not a PhotoError; the failure test still expects such a path among the
            // unreadable ones.
            if (path.starts_with("/throws")) {
                throw std::runtime_error("disk on fire");
            }
            const auto found = shots_.find(path);
            if (found == shots_.end()) {
                throw SimilarPhotoFinder::PhotoError(
                    SimilarPhotoFinder::PhotoError::Code::unreadable);
            }
            const auto& shot = found->second;
            return SimilarPhotoFinder::Analyzed{
                SimilarPhoto{path, shot.bytes, shot.date, 4000, 3000, std::nullopt},
                printOf(shot.look)};
        };
    }

    // Returns a sorted copy because parallel analysis records paths in any order. Call it only
    // after find has returned.
    std::vector<std::string> analysed() const {
        auto sorted = analysed_;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

  private:
    std::map<std::string, Shot> shots_;
    std::mutex mutex_;
    std::vector<std::string> analysed_;
};

// A negative logical size means "same as allocated"; passing both sizes makes a sparse file whose
// on-disk size is far below its length.
FileNodePtr file(std::string path, std::int64_t allocated, std::int64_t logical = -1) {
    return FileNode::make(std::move(path), std::nullopt, false, allocated,
                          logical < 0 ? allocated : logical, 0, std::nullopt, std::nullopt, {});
}

FileNodePtr folder(std::string path, std::vector<FileNodePtr> children) {
    return FileNode::make(std::move(path), std::nullopt, true, 0, 0, 0, std::nullopt, std::nullopt,
                          std::move(children));
}

// Builds paths like "/p/1000.jpg": four-digit numbers keep text order equal to number order. None
// of them is in any table, so each fails as unreadable.
std::vector<std::string> numberedPaths(int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back("/p/" + std::to_string(1000 + i) + ".jpg");
    }
    return paths;
}

// Progress comes at 0, after each full batch of 64, and at the end, and is not repeated when the
// end falls on a batch edge. For 65 paths that gives (0,65), (64,65), (65,65); for 0 paths only
// (0,0).
TEST(SimilarPhotoFinder, ProgressComesOncePerBatchOfSixtyFourAndAtTheEnd) {
    const std::pair<int, Calls> cases[] = {
        {0, {{0, 0}}},
        {64, {{0, 64}, {64, 64}}},
        {65, {{0, 65}, {64, 65}, {65, 65}}},
    };
    for (const auto& [count, expected] : cases) {
        FakeAnalysis analysis;
        Calls calls;
        const auto report =
            SimilarPhotoFinder(options(), analysis.function())
                .find(numberedPaths(count), [&](std::int64_t done, std::int64_t total) {
                    calls.emplace_back(done, total);
                });
        EXPECT_EQ(calls, expected) << count;
        // Every numbered path is unknown to the fake, so all of them fail and none is compared.
        EXPECT_EQ(report.unreadablePaths.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(report.photosCompared, 0);
    }
}

// Only UPPER.JPG and copy.jpeg pass. The folder named album.jpg and its .txt are no photos, and
// the extension test ignores letter case. sparse.jpg and small.jpg fall under the on-disk minimum,
// copy.jpg is excluded, .hidden.jpg is filtered out and clip.mov is no photo.
TEST(SimilarPhotoFinder, TreeCandidatesArePhotoFilesLargeOnDiskAndNotExcluded) {
    auto root =
        folder("/r", {folder("/r/album.jpg", {file("/r/album.jpg/notes.txt", 500'000)}),
                      file("/r/UPPER.JPG", 200'000), file("/r/sparse.jpg", 10'000, 5'000'000),
                      file("/r/small.jpg", 99'999), file("/r/copy.jpg", 200'000),
                      file("/r/copy.jpeg", 200'000), file("/r/.hidden.jpg", 200'000),
                      file("/r/clip.mov", 900'000)});
    FakeAnalysis analysis;
    const SimilarPhotoFinder finder(options(), analysis.function());
    // Exclusions match only the exact path: "/r/COPY.JPEG" and "/r/copy.jpeg/" leave /r/copy.jpeg
    // in.
    finder.find(*root, {"/r/copy.jpg", "/r/COPY.JPEG", "/r/copy.jpeg/"});
    EXPECT_EQ(analysis.analysed(), (std::vector<std::string>{"/r/UPPER.JPG", "/r/copy.jpeg"}));

    // A list of paths skips the size rule, not the filter or the photo test.
    FakeAnalysis direct;
    SimilarPhotoFinder(options(), direct.function())
        .find({"/r/small.jpg", "/r/.hidden.jpg", "/r/clip.mov", "/r/small.jpg"});
    EXPECT_EQ(direct.analysed(), (std::vector<std::string>{"/r/small.jpg", "/r/small.jpg"}));
}

// Three paths fail (missing, throwing, not in the table), leaving 8 of 11 to compare. The c pair
// frees 900 and sorts first. The a and b pairs both hold 500 and 300 bytes and tie, so id decides:
// b before a. The late look-1 shot is outside the window and the lone d forms no group.
TEST(SimilarPhotoFinder, FailedPhotosAreListedSortedAndTheOthersStillGroup) {
    FakeAnalysis analysis;
    analysis.add("/a/1.jpg", {1, 500, t0});
    analysis.add("/a/2.jpg", {1, 300, t0 + std::chrono::seconds{5}});
    analysis.add("/b/1.jpg", {2, 500, t0});
    analysis.add("/b/2.jpg", {2, 300, t0 + std::chrono::seconds{9}});
    analysis.add("/c/big.jpg", {3, 900, t0});
    analysis.add("/c/big2.jpg", {3, 900, t0});
    analysis.add("/d/alone.jpg", {4, 900, t0});
    analysis.add("/e/late.jpg", {1, 900, t0 + std::chrono::hours{2}});
    const auto report = SimilarPhotoFinder(options(), analysis.function())
                            .find({"/z/missing.jpg", "/a/2.jpg", "/throws/x.jpg", "/b/1.jpg",
                                   "/a/1.jpg", "/c/big.jpg", "/b/2.jpg", "/c/big2.jpg",
                                   "/d/alone.jpg", "/e/late.jpg", "/b/broken.png"});
    EXPECT_EQ(report.unreadablePaths,
              (std::vector<std::string>{"/b/broken.png", "/throws/x.jpg", "/z/missing.jpg"}));
    EXPECT_EQ(report.photosCompared, 8);
    ASSERT_EQ(report.groups.size(), 3U);
    // Most bytes to free first; equal amounts by id, descending.
    EXPECT_EQ(report.groups[0].id(), "/c/big.jpg");
    EXPECT_EQ(report.groups[1].id(), "/b/1.jpg");
    EXPECT_EQ(report.groups[2].id(), "/a/1.jpg");
    // The 500-byte shot of the a pair is the one to keep.
    EXPECT_EQ(report.groups[2].bestPath(), "/a/1.jpg");
    EXPECT_EQ(report.groups[2].photos().size(), 2U);
}

// Stopping from the progress callback at 128 means the third batch never starts: exactly 128
// photos are analysed, and no progress report comes after the stop.
TEST(SimilarPhotoFinder, CancellationBetweenBatchesStartsNoFurtherPhoto) {
    FakeAnalysis analysis;
    std::stop_source stop;
    Calls calls;
    const SimilarPhotoFinder finder(options(), analysis.function());
    EXPECT_THROW(finder.find(
                     numberedPaths(200),
                     [&](std::int64_t done, std::int64_t total) {
                         calls.emplace_back(done, total);
                         if (done == 128) {
                             stop.request_stop();
                         }
                     },
                     stop.get_token()),
                 CancellationError);
    EXPECT_EQ(calls, (Calls{{0, 200}, {64, 200}, {128, 200}}));
    EXPECT_EQ(analysis.analysed().size(), 128U);
}

// The first analysis call requests the stop, and every later call that sees the stop counts as
// started afterwards.
TEST(SimilarPhotoFinder, AStopDuringABatchLetsOnlyThePhotosUnderWayFinish) {
    // On one thread the first photo is the only one; on several, each other
    // thread may be inside one photo when the stop comes.
    const int threads[] = {1, tbb::this_task_arena::max_concurrency()};
    for (const int threadCount : threads) {
        std::stop_source stop;
        std::atomic<int> started = 0;
        std::atomic<int> startedAfterTheStop = 0;
        const SimilarPhotoFinder finder(options(), [&](const std::string&) {
            if (started.fetch_add(1) == 0) {
                stop.request_stop();
            } else if (stop.stop_requested()) {
                ++startedAfterTheStop;
            }
            // An empty result is enough here, because the find is expected to end in cancellation.
            return SimilarPhotoFinder::Analyzed{};
        });
        // The arena caps the finder's parallel work at threadCount, which bounds how many photos
        // can already be under way.
        tbb::task_arena arena(threadCount);
        EXPECT_THROW(arena.execute([&] { finder.find(numberedPaths(64), {}, stop.get_token()); }),
                     CancellationError);
        EXPECT_LE(startedAfterTheStop, threadCount - 1) << threadCount;
    }
}

// The scan keeps no file under 1'000'000 bytes as its own node and notes jpg and png files, so the
// Camera folder folds its photos while Notes, holding only text, does not. The finder must then
// read the folded photos from the folder on disk.
TEST(SimilarPhotoFinder, PhotosAScanFoldedAreReadFromTheirFolders) {
    const testing::TemporaryFolder home;
    for (const char* folder : {"Camera", "Notes", ".cache/thumbs"}) {
        std::filesystem::create_directories(home / folder);
    }
    const auto write = [&](const std::string& name, std::size_t bytes) {
        std::ofstream(home / name) << std::string(bytes, 'x');
    };
    write("Camera/shot.jpg", 150'000);
    write("Camera/tiny.jpg", 40'000);
    write("Camera/left out.jpg", 150'000);
    write("Camera/big.JPG", 1'200'000);
    // A hard link gives the big file a second name; the test accepts either name but only one
    // analysis.
    std::filesystem::create_hard_link(home / "Camera/big.JPG", home / "Camera/big again.jpg");
    std::filesystem::create_symlink(home / "Camera/shot.jpg", home / "Camera/link.jpg");
    write("Notes/notes.txt", 150'000);
    write(".cache/thumbs/thumb.png", 150'000);
    ScanOptions scanOptions{
        .staysOnSameVolume = false, .minimumKeptFileSize = 1'000'000, .parallelDepth = 1};
    scanOptions.notedExtensions = {"jpg", "png"};
    const auto scan = DirectoryScanner(scanOptions).scan(home.path());

    EXPECT_TRUE(scan.root->nodeAt(home / "Camera")->foldsNotedFiles());
    EXPECT_FALSE(scan.root->nodeAt(home / "Notes")->foldsNotedFiles());
    FakeAnalysis analysis;
    // With "left out.jpg" excluded and tiny.jpg counted in photosTooSmall, only shot.jpg and one
    // name of the big file are read. The link, the text file and the png under .cache are not.
    const auto report = SimilarPhotoFinder(options(), analysis.function())
                            .find(*scan.root, {home / "Camera/left out.jpg"});
    auto analysed = analysis.analysed();
    // The scan counts the two names of one file once, under either name.
    ASSERT_EQ(analysed.size(), 2U);
    EXPECT_EQ(analysed[1], home / "Camera/shot.jpg");
    EXPECT_TRUE(analysed[0] == home / "Camera/big.JPG" ||
                analysed[0] == home / "Camera/big again.jpg")
        << analysed[0];
    EXPECT_EQ(report.photosTooSmall, 1);
}

// Records every change made to the files of one folder while it lives.
class ChangeWatch {
  public:
    explicit ChangeWatch(const std::string& folder)
        : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(descriptor_, folder.c_str(),
                            IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE | IN_CREATE |
                                IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF);
    }
    // Copying is deleted so that only one object closes the descriptor.
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;
    ~ChangeWatch() { ::close(descriptor_); }

    bool sawAChange() const {
        // The buffer is aligned for inotify_event; a single read is enough, since any queued event
        // makes it return a positive count.
        alignas(inotify_event) char buffer[4096];
        return ::read(descriptor_, buffer, sizeof buffer) > 0;
    }

  private:
    int descriptor_;
};

// Two scenes with two shots each differ in framing, exposure and JPEG quality. A text file named
// .jpg and a path with no file must both come out as unreadable. Each group must hold the two
// shots of one scene, whose names share the first eight characters, "sceneNN-".
TEST(SimilarPhotoFinder, RealPhotosGroupByScenePastBadFilesWithoutChangingAnything) {
    const testing::TemporaryFolder photos;
    std::vector<std::string> paths;
    for (const std::uint64_t scene : {std::uint64_t{21}, std::uint64_t{22}}) {
        for (int shot = 0; shot < 2; ++shot) {
            testing::PhotoSpec spec;
            spec.scene = scene;
            spec.variation.left = 0.03 * shot;
            spec.variation.exposure = 1 - 0.08 * shot;
            spec.quality = shot == 0 ? 92 : 70;
            paths.push_back(
                photos / ("scene" + std::to_string(scene) + "-" + std::to_string(shot) + ".jpg"));
            testing::writePhoto(paths.back(), spec);
        }
    }
    std::ofstream(photos / "text.jpg") << "plain text\n";
    paths.push_back(photos / "text.jpg");
    paths.push_back(photos / "gone.jpg");
    std::sort(paths.begin(), paths.end());

    // The watch starts after the photos are written, so it sees only what the finder does.
    const ChangeWatch watch(photos.path());
    // Built without a fake, the finder analyses the real files, and the window is removed so that
    // capture dates play no part.
    const auto report = SimilarPhotoFinder(options(std::nullopt)).find(paths);
    EXPECT_FALSE(watch.sawAChange());

    EXPECT_EQ(report.unreadablePaths,
              (std::vector<std::string>{photos / "gone.jpg", photos / "text.jpg"}));
    EXPECT_EQ(report.photosCompared, 4);
    ASSERT_EQ(report.groups.size(), 2U);
    for (const auto& group : report.groups) {
        ASSERT_EQ(group.photos().size(), 2U);
        EXPECT_EQ(group.photos()[0].name().substr(0, 8), group.photos()[1].name().substr(0, 8));
    }
}

}  // namespace
}  // namespace tandor::similar_photo_finder_tests
