#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "PhotoFixture.hpp"

namespace tandor::bench {

// Writes count JPEGs of width × height into folder, IMG_10000.jpg on, in
// bursts of five shots of one scene taken seconds apart: what the similar
// photos search groups.
inline void writePhotoBursts(const std::string& folder, int count, int width, int height) {
    std::filesystem::create_directories(folder);
    for (int index = 0; index < count; ++index) {
        const int burst = index / 5;
        const int shot = index % 5;
        testing::PhotoSpec spec;
        spec.scene = static_cast<std::uint64_t>(burst + 1);
        spec.width = width;
        spec.height = height;
        spec.variation.left = 0.01 * shot;
        spec.variation.noiseSeed = static_cast<std::uint64_t>(index + 1);
        spec.quality = 97;
        char date[32];
        std::snprintf(date, sizeof date, "2024:01:%02d %02d:%02d:%02d", 1 + burst / 500,
                      (burst / 50) % 10 + 8, burst % 50, shot * 5);
        spec.exifDate = date;
        testing::writePhoto(folder + "/IMG_" + std::to_string(10'000 + index) + ".jpg", spec);
    }
}

}  // namespace tandor::bench
