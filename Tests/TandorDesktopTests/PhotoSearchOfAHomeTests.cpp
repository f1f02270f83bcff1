/*
 * Writes generated camera photos into a fixture home, scans the home and runs the standard
 * duplicate finders on it. It then checks how many photos were compared and the sizes of the
 * similar groups found. Every shot lies between 150 000 and 700 000 bytes, below a megabyte, so
 * the cases show that photos folded into their folder by the scan still reach the comparison.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Duplicates/DuplicateSearch.hpp"
#include "PhotoFixture.hpp"
#include "Shell/HomeScan.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

// One photo to write. Shots that share a scene are the ones expected to group together, and the
// height is always three quarters of the width.
struct Shot {
    std::string name;
    std::uint64_t scene = 1;
    int width = 0;
    int quality = 0;
};

// The photos of a home as its scan and the Duplicates tab's search see them:
// the scan folds every file under 1 MB into its folder.
SimilarPhotoReport photosFound(const std::vector<Shot>& shots) {
    const testing::FixtureHome home;
    std::filesystem::create_directories(home / "Pictures/Camera");
    for (const auto& shot : shots) {
        testing::PhotoSpec spec;
        spec.scene = shot.scene;
        spec.width = shot.width;
        // A 4:3 shape: 1600 wide gives 1200 high and 1100 gives 825.
        spec.height = shot.width * 3 / 4;
        spec.quality = shot.quality;
        // The noise and the EXIF date are the same for every shot, so the scene, width and quality
        // are the only things that vary.
        spec.variation.noise = 6;
        spec.exifDate = "2024:06:01 10:00:00";
        const std::string path = home / ("Pictures/Camera/" + shot.name);
        testing::writePhoto(path, spec);
        const auto bytes = std::filesystem::file_size(path);
        // These bounds keep each shot under a megabyte, where the folding applies.
        EXPECT_GE(bytes, 150'000U) << shot.name << " " << bytes;
        EXPECT_LE(bytes, 700'000U) << shot.name << " " << bytes;
    }
    const auto outcome = HomeScan::run(home.path(), {}, {});
    // The progress callback is ignored, and only the photo part of the result is kept.
    return DuplicateSearch::search(DuplicateFinders::standard(), *outcome.places, *outcome.root,
                                   [](const QString&) {}, {})
        .photos;
}

TEST(PhotoSearchOfAHome, ShotsUnderAMegabyteAreCompared) {
    struct Case {
        std::vector<Shot> shots;
        std::vector<std::size_t> groupSizes;
    };
    const Case cases[] = {
        // A shot, a smaller copy and a copy saved again at a lower quality.
        {{{"IMG_0001.jpg", 5, 1600, 90},
          {"IMG_0001 small.jpg", 5, 1100, 90},
          {"IMG_0001 saved.jpg", 5, 1600, 80}},
         {3}},
        {{{"IMG_0002.jpg", 6, 1600, 90},
          {"IMG_0003.jpg", 7, 1600, 90},
          {"IMG_0004.jpg", 8, 1600, 90}},
         {}},
    };
    for (const auto& c : cases) {
        const auto report = photosFound(c.shots);
        // Every shot counts as compared, whether or not it lands in a group.
        EXPECT_EQ(report.photosCompared, static_cast<std::int64_t>(c.shots.size()));
        std::vector<std::size_t> sizes;
        for (const auto& group : report.groups) {
            sizes.push_back(group.photos().size());
        }
        EXPECT_EQ(sizes, c.groupSizes) << c.shots.front().name;
    }
}

}  // namespace
}  // namespace tandor
