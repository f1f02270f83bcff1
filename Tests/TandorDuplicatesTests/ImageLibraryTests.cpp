#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "PhotoFixture.hpp"
#include "TandorDuplicates/ImageLibrary.hpp"
#include "TandorDuplicates/ImageThumbnail.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

std::vector<std::string> environmentEntries() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    return entries;
}

// Run in a process of its own, where no test has touched an image yet.
[[noreturn]] void startThenReadAnImageOnAWorker() {
    if (!startImageLibrary()) {
        std::_Exit(2);
    }
    char** const array = environ;
    const auto entries = environmentEntries();
    bool decoded = false;
    {
        const testing::TemporaryFolder folder;
        std::thread([&] {
            testing::writePhoto(folder / "photo.jpg", testing::PhotoSpec{});
            decoded = ImageThumbnail::decode(folder / "photo.jpg", 64, 64).has_value();
        }).join();
    }
    std::_Exit(decoded && environ == array && environmentEntries() == entries ? 0 : 1);
}

// The window's thread reads the environment while workers read images, so
// once started the library must leave it alone: a change there frees the array
// a reader walks.
TEST(ImageLibraryDeathTest, OnceStartedAnImageReadOnAWorkerLeavesTheEnvironmentAlone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startThenReadAnImageOnAWorker(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tandor
