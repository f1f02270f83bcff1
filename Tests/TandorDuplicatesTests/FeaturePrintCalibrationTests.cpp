#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "PhotoFixture.hpp"
#include "TandorDuplicates/SimilarPhotoFinder.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

// Shots of one generated scene (recropped, shifted, re-encoded, resized, 10 %
// brighter or darker, its subject moved) must fall at or below the search's
// threshold of 0.35, shots of different scenes above it, including scenes that
// share their background.
TEST(FeaturePrintCalibration, SeparatesShotsOfOneSceneFromOtherScenesAtThreshold) {
    const testing::TemporaryFolder folder;
    testing::LabelledSetOptions set;
    set.families = 4;
    set.scenesPerFamily = 2;
    set.shotsPerScene = 3;
    set.width = 400;
    set.height = 300;
    const auto photos = testing::writeLabelledSet(folder.path(), set);

    std::vector<SimilarPhotoFinder::Analyzed> analyzed;
    for (const auto& photo : photos) {
        analyzed.push_back(SimilarPhotoFinder::analyze(photo.path));
    }
    const auto score = testing::scorePairs(photos, 0.35f, [&](std::size_t i, std::size_t j) {
        return SimilarPhotoFinder::distance(*analyzed[i].print, *analyzed[j].print);
    });
    EXPECT_GE(score.precision, 0.95) << score.falsePositives << " false positives";
    EXPECT_GE(score.recall, 0.95) << score.falseNegatives << " false negatives";
}

using Scene = std::function<double(double x, double y)>;

// A deterministic pseudo-random level in [-1, 1] for integer coordinates.
double grain(int x, int y) {
    auto bits =
        static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    bits = (bits ^ (bits >> 13)) * 1274126177u;
    return static_cast<double>(bits & 0xFFFF) / 32767.5 - 1;
}

// A wall of staggered bricks, across × down in the frame, each brick's shade
// varying by up to shade levels, seen from left onwards.
Scene brickWall(int across, int down, double shade, double left) {
    return [=](double x, double y) {
        const int row = static_cast<int>(std::floor(y * down));
        const double shifted = (x + left) * across + (row % 2 == 0 ? 0 : 0.5);
        const int column = static_cast<int>(std::floor(shifted));
        const bool mortar = shifted - column < 0.06 || y * down - row < 0.12;
        return mortar ? 70 : 150 + shade * grain(column, row);
    };
}

// Daylight over a grey scene: bright at the top, dark at the bottom, with a
// fine pattern of its own on top.
Scene underTheSameLight(const std::function<double(double, double)>& pattern) {
    return [pattern](double x, double y) { return 210 - 150 * y + 30 * pattern(x, y); };
}

struct Case {
    const char* what;
    Scene first, second;
    bool alike;
};

// Grey photos and repeating textures, where the brightness layout alone says
// little: a panned wall is still one shot, and two grey scenes of one light but
// of different things are not.
TEST(FeaturePrintCalibration, JudgesGreyScenesAndTexturesByTheirStructure) {
    const auto fence = [](double x, double) { return std::sin(x * 60 * std::numbers::pi); };
    const auto ripples = [](double, double y) { return std::sin(y * 60 * std::numbers::pi); };
    const Case cases[] = {
        {"a weathered brick wall and the same wall panned by 4 %", brickWall(15, 40, 25, 0),
         brickWall(15, 40, 25, 0.04), true},
        {"a fence and a lake under the same light", underTheSameLight(fence),
         underTheSameLight(ripples), false},
        {"a fence and the same fence 8 % brighter", underTheSameLight(fence),
         [fence](double x, double y) { return 1.08 * underTheSameLight(fence)(x, y); }, true},
    };
    const testing::TemporaryFolder folder;
    for (const auto& c : cases) {
        testing::writeGreyPhoto(folder.path() + "/first.jpg", 600, 450, c.first);
        testing::writeGreyPhoto(folder.path() + "/second.jpg", 600, 450, c.second);
        const float distance = SimilarPhotoFinder::distanceBetween(folder.path() + "/first.jpg",
                                                                   folder.path() + "/second.jpg");
        EXPECT_EQ(distance <= 0.35f, c.alike) << c.what << ": " << distance;
    }
}

// Smooth noise in [-1, 1] whose features lie about 1 / frequency of the frame
// apart.
double smoothNoise(double x, double y, double frequency) {
    const double fx = x * frequency;
    const double fy = y * frequency;
    const int ix = static_cast<int>(std::floor(fx));
    const int iy = static_cast<int>(std::floor(fy));
    const auto ease = [](double t) { return t * t * (3 - 2 * t); };
    const double sx = ease(fx - ix);
    const double sy = ease(fy - iy);
    const double top = grain(ix, iy) * (1 - sx) + grain(ix + 1, iy) * sx;
    const double bottom = grain(ix, iy + 1) * (1 - sx) + grain(ix + 1, iy + 1) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Rock, grass or water texture at three scales.
double roughness(double x, double y) {
    return 0.5 * smoothNoise(x, y, 4) + 0.3 * smoothNoise(x, y, 13) + 0.2 * smoothNoise(x, y, 41);
}

using testing::RGB;
using ColourScene = std::function<RGB(double x, double y)>;

RGB mix(const RGB& from, const RGB& to, double share) {
    share = std::clamp(share, 0.0, 1.0);
    return {from[0] + (to[0] - from[0]) * share, from[1] + (to[1] - from[1]) * share,
            from[2] + (to[2] - from[2]) * share};
}

RGB shaded(const RGB& colour, double by) {
    return {colour[0] + by, colour[1] + by, colour[2] + by};
}

// A mountain ridge with snow on its crest across the frame, over a meadow.
// At sunset: a purple and orange sky with the sun low, the snow glowing pink
// over dark rock; at noon: a blue sky, white snow, grey rock and green grass.
ColourScene mountain(bool sunset) {
    return [sunset](double x, double y) -> RGB {
        const double ridge = 0.4 + 0.12 * smoothNoise(x, 0.3, 3) + 0.02 * smoothNoise(x, 0.7, 25);
        const double texture = roughness(x, y);
        if (y < ridge) {
            if (sunset) {
                const double sun = std::hypot(x - 0.68, y - 0.3);
                return sun < 0.05 ? RGB{255, 232, 160}
                                  : mix({70, 50, 110}, {250, 140, 60}, y / ridge);
            }
            return mix({60, 120, 210}, {175, 205, 235}, y / ridge);
        }
        if (y < 0.78) {
            const double snowLine = ridge + 0.06 + 0.03 * smoothNoise(x, 0.5, 9);
            if (y < snowLine) {
                return shaded(sunset ? RGB{240, 150, 125} : RGB{232, 234, 240}, 8 * texture);
            }
            return shaded(sunset ? RGB{85, 55, 65} : RGB{125, 120, 110}, 35 * texture);
        }
        return shaded(sunset ? RGB{50, 38, 30} : RGB{80, 130, 55}, 25 * texture);
    };
}

// Still water under a sky, a far shore on the horizon and a pier reaching in
// from the left. Grey: an overcast day, all in grey; a lake: a blue sky, a
// wooded shore, blue-green water and a wooden jetty.
ColourScene waterside(bool grey) {
    return [grey](double x, double y) -> RGB {
        constexpr double horizon = 0.45;
        const double ripples = smoothNoise(x, y * 8, 6) + 0.5 * smoothNoise(x, y * 8, 23);
        const bool deck = x < 0.6 && y > 0.58 && y < 0.62;
        const bool post = x < 0.6 && std::fmod(x, 0.06) < 0.012 && y >= 0.62 && y < 0.7;
        if (deck || post) {
            return grey ? RGB{60, 60, 60} : RGB{95, 62, 40};
        }
        if (y < horizon - 0.04) {
            return grey ? mix({200, 200, 200}, {170, 170, 170}, y / horizon)
                        : mix({105, 155, 220}, {190, 215, 235}, y / horizon);
        }
        if (y < horizon) {
            return grey ? shaded({110, 110, 110}, 12 * roughness(x, y))
                        : shaded({40, 70, 40}, 15 * roughness(x, y));
        }
        return grey ? shaded({140, 140, 140}, 18 * ripples) : shaded({50, 100, 130}, 18 * ripples);
    };
}

// How a shot takes the scene in: which part of it (frame coordinates to scene
// coordinates), the camera's white balance and exposure, and the JPEG quality.
struct Shot {
    std::function<std::pair<double, double>(double x, double y)> view = [](double x, double y) {
        return std::pair{x, y};
    };
    RGB whiteBalance{1, 1, 1};
    double stops = 0;
    int quality = 90;
};

constexpr int shotWidth = 300;
constexpr int shotHeight = 200;

Shot cropped(double kept) {
    Shot shot;
    shot.view = [kept](double x, double y) {
        const double margin = (1 - kept) / 2;
        return std::pair{margin + kept * x, margin + kept * y};
    };
    return shot;
}

Shot panned(double by) {
    Shot shot;
    shot.view = [by](double x, double y) { return std::pair{x + by, y}; };
    return shot;
}

Shot turned(double degrees) {
    Shot shot;
    shot.view = [degrees](double x, double y) {
        constexpr double aspect = static_cast<double>(shotWidth) / shotHeight;
        const double angle = degrees * std::numbers::pi / 180;
        const double u = (x - 0.5) * aspect;
        const double v = y - 0.5;
        return std::pair{0.5 + (u * std::cos(angle) - v * std::sin(angle)) / aspect,
                         0.5 + u * std::sin(angle) + v * std::cos(angle)};
    };
    return shot;
}

Shot exposed(double stops) {
    Shot shot;
    shot.stops = stops;
    return shot;
}

Shot balanced(RGB whiteBalance) {
    Shot shot;
    shot.whiteBalance = whiteBalance;
    return shot;
}

Shot encoded(int quality) {
    Shot shot;
    shot.quality = quality;
    return shot;
}

// Writes the scene as the shot takes it. Exposure works on linear light, as a
// camera's does: a stop doubles it, and highlights clip.
void photograph(const std::string& path, const ColourScene& scene, const Shot& shot) {
    testing::writeColourPhoto(path, shotWidth, shotHeight, shot.quality, [&](double x, double y) {
        const auto [sceneX, sceneY] = shot.view(x, y);
        auto colour = scene(sceneX, sceneY);
        for (std::size_t channel = 0; channel < 3; ++channel) {
            const double linear = std::pow(std::clamp(colour[channel], 0.0, 255.0) / 255, 2.2) *
                                  shot.whiteBalance[channel] * std::exp2(shot.stops);
            colour[channel] = 255 * std::pow(std::min(linear, 1.0), 1 / 2.2);
        }
        return colour;
    });
}

// Landscapes of one layout but of different places and light stay apart, while
// one scene stays together through what a camera or an edit changes: white
// balance, a stop of exposure either way, a crop, a slight turn, heavy JPEG
// compression and a pan.
TEST(FeaturePrintCalibration, PartsLookAlikeLandscapesAndKeepOneSceneThroughItsShots) {
    struct ShotCase {
        const char* what;
        const ColourScene* first;
        const ColourScene* second;
        Shot secondShot;
        bool alike;
    };
    const auto sunset = mountain(true);
    const auto noon = mountain(false);
    const auto pier = waterside(true);
    const auto lake = waterside(false);
    const ShotCase cases[] = {
        {"a mountain at sunset and a mountain at noon", &sunset, &noon, {}, false},
        {"a grey pier and a lake", &pier, &lake, {}, false},
        {"the mountain at noon, warmer white balance", &noon, &noon, balanced({1.15, 1, 0.8}),
         true},
        {"the mountain at noon, a stop brighter", &noon, &noon, exposed(1), true},
        {"the mountain at noon, a stop darker", &noon, &noon, exposed(-1), true},
        {"the mountain at noon, cropped by 10 %", &noon, &noon, cropped(0.9), true},
        {"the mountain at noon, turned by 2 degrees", &noon, &noon, turned(2), true},
        {"the mountain at noon, saved at quality 45", &noon, &noon, encoded(45), true},
        {"the mountain at noon, panned by 10 %", &noon, &noon, panned(0.1), true},
        {"the lake, cooler white balance", &lake, &lake, balanced({0.85, 1, 1.15}), true},
        {"the lake, a stop brighter", &lake, &lake, exposed(1), true},
        {"the lake, a stop darker", &lake, &lake, exposed(-1), true},
        {"the grey pier, a stop brighter", &pier, &pier, exposed(1), true},
        {"the grey pier, a stop darker", &pier, &pier, exposed(-1), true},
        {"the grey pier, cropped by 10 %", &pier, &pier, cropped(0.9), true},
        {"the grey pier, turned by 2 degrees", &pier, &pier, turned(-2), true},
        {"the grey pier, saved at quality 45", &pier, &pier, encoded(45), true},
        {"the grey pier, panned by 10 %", &pier, &pier, panned(0.1), true},
    };
    const testing::TemporaryFolder folder;
    const auto first = folder.path() + "/first.jpg";
    const auto second = folder.path() + "/second.jpg";
    const ColourScene* photographed = nullptr;
    std::shared_ptr<const FeaturePrint> firstPrint;
    for (const auto& c : cases) {
        if (c.first != photographed) {
            photograph(first, *c.first, {});
            photographed = c.first;
            firstPrint = SimilarPhotoFinder::analyze(first).print;
        }
        photograph(second, *c.second, c.secondShot);
        const auto distance =
            SimilarPhotoFinder::distance(*firstPrint, *SimilarPhotoFinder::analyze(second).print);
        ASSERT_TRUE(distance) << c.what;
        EXPECT_EQ(*distance <= 0.35f, c.alike) << c.what << ": " << *distance;
    }
}

}  // namespace
}  // namespace tandor
