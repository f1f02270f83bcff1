/*
 * Exercises FileFacts on real files in a temporary folder: reading a path without following links,
 * the dataless probe, clone lookup, strict JSON decoding of CloneInfo, and bytesNotCoveredBy's
 * count of the physical bytes that only one set of extents holds.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DuplicateFixtures.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorDuplicates/FileFacts.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::writeFile;

// Gives each test a fresh temporary folder of its own.
class FileFactsTest : public ::testing::Test {
  protected:
    tandor::testing::TemporaryFolder folder;
};

// A hard link reads with the same identity as the file. A symbolic link is read as itself: it is
// not a regular file and has an identity of its own.
TEST_F(FileFactsTest, ReadsTheFileItselfNeverALinkTarget) {
    writeFile(folder / "file", "12345");
    ASSERT_EQ(::link((folder / "file").c_str(), (folder / "hard").c_str()), 0);
    ASSERT_EQ(::symlink((folder / "file").c_str(), (folder / "soft").c_str()), 0);
    // The access time is left alone with UTIME_OMIT, and only the modification time is set, with a
    // nanosecond part, to check that read keeps sub-second precision.
    const timespec times[2] = {{0, UTIME_OMIT}, {1'600'000'000, 123'456'789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "file").c_str(), times, 0), 0);

    const auto file = FileFacts::read(folder / "file");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->path, folder / "file");
    EXPECT_TRUE(file->isRegularFile);
    EXPECT_EQ(file->logicalSize, 5);
    EXPECT_FALSE(file->isDataless);
    EXPECT_FALSE(file->clone.has_value());
    // A file just written shares no extent with any other.
    EXPECT_FALSE(FileFacts::cloneInfo(folder / "file").has_value());
    EXPECT_EQ(file->modificationDate->time_since_epoch(),
              std::chrono::seconds(1'600'000'000) + std::chrono::nanoseconds(123'456'789));

    const auto hard = FileFacts::read(folder / "hard");
    ASSERT_TRUE(hard.has_value());
    EXPECT_EQ(hard->identity, file->identity);

    const auto soft = FileFacts::read(folder / "soft");
    ASSERT_TRUE(soft.has_value());
    EXPECT_FALSE(soft->isRegularFile);
    EXPECT_NE(soft->identity, file->identity);
    EXPECT_FALSE(FileFacts::cloneInfo(folder / "soft").has_value());

    const auto directory = FileFacts::read(folder.path());
    ASSERT_TRUE(directory.has_value());
    EXPECT_FALSE(directory->isRegularFile);

    // A missing path gives no facts and no clone info, rather than failing.
    EXPECT_FALSE(FileFacts::read(folder / "missing").has_value());
    EXPECT_FALSE(FileFacts::cloneInfo(folder / "missing").has_value());
}

// The probe's answer is used only for regular files: the folder stays not dataless even when the
// probe says yes. Without a probe, a file is never dataless.
TEST_F(FileFactsTest, DatalessComesFromTheProbeForRegularFilesOnly) {
    writeFile(folder / "file", "x");
    const auto probe = [](const std::string&) { return true; };
    EXPECT_TRUE(FileFacts::read(folder / "file", probe)->isDataless);
    EXPECT_FALSE(FileFacts::read(folder.path(), probe)->isDataless);
    EXPECT_FALSE(FileFacts::read(folder / "file")->isDataless);
}

TEST(FileFactsJSON, RecordsRoundTripAndDecodeStrictly) {
    const CloneInfo clone{0xFFFF'FFFF'FFFF'FFFFULL, -3};
    const nlohmann::json cloneValue = clone;
    // The largest 64-bit clone id is written as an unsigned number without wrapping, and a
    // negative private size is allowed.
    EXPECT_EQ(cloneValue.dump(), R"({"cloneID":18446744073709551615,"privateSize":-3})");
    EXPECT_EQ(nlohmann::json::parse(cloneValue.dump()).get<CloneInfo>(), clone);

    // Rejected in turn: a missing privateSize, a negative id, a fractional id, an id given as a
    // string, and an array.
    for (const char* text :
         {R"({"cloneID":1})", R"({"cloneID":-1,"privateSize":0})",
          R"({"cloneID":1.5,"privateSize":0})", R"({"cloneID":"1","privateSize":0})", R"([1,2])"}) {
        EXPECT_THROW(nlohmann::json::parse(text).get<CloneInfo>(), DecodingError) << text;
    }
}

// A SharedExtent is read here as {physical start, length}. Overlapping, unsorted others count
// once. For example, 100..200 against 110..140 and 180..230 has 50 bytes covered, so 50 remain.
// Extents that only touch, such as 0..4096 and 4096..8192, share nothing.
TEST(SharedExtents, BytesNotCoveredCountOnlyPhysicalPlacesNoOtherExtentHolds) {
    struct CoverCase {
        std::vector<SharedExtent> extents;
        std::vector<SharedExtent> others;
        std::int64_t expected;
    };
    const std::vector<CoverCase> cases{
        {{{0, 100}}, {}, 100},
        {{{0, 100}}, {{0, 100}}, 0},
        {{{0, 100}}, {{200, 100}}, 100},
        {{{100, 100}}, {{50, 100}}, 50},
        {{{100, 100}}, {{120, 10}, {110, 30}, {180, 50}}, 50},
        {{{0, 50}, {1000, 50}}, {{1000, 50}, {0, 10}}, 40},
        {{{0, 4096}}, {{4096, 4096}}, 4096},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bytesNotCoveredBy(c.extents, c.others), c.expected);
    }
}

}  // namespace
}  // namespace tandor
