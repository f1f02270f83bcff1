/*
 * Tests of DuplicatePile's guards, run against a real ScanModel's pile. Adding a copy or a photo
 * is refused with a message when it is the kept one, or when every other copy would then leave: by
 * its own entry, inside a folder on the pile, or already moved by a commit. Bulk additions stop
 * before the last copy, add nothing twice and are taken back by one Undo. Each test gets its own
 * settings folder, fixture home and scan model, and the texts are set to English first so that the
 * refusals compare word for word.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Duplicates/DuplicatePile.hpp"
#include "PileCommitWait.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using ::testing::ElementsAre;

// The refusal for adding the group's kept copy, shared by the table and the bulk tests.
const QString keeperRefusal =
    QStringLiteral("That is the copy Tandor keeps. Choose another copy to keep first.");

// Every copy is 4,000,000 bytes; given privateSize, the copy also gets a CloneInfo holding 1 and
// that size, which the clone test reads back as the bytes its pile entry counts.
DuplicateFile copy(const std::string& path, std::optional<std::int64_t> privateSize = {}) {
    DuplicateFile file{path, 4'000'000, std::nullopt, std::nullopt};
    if (privateSize) {
        file.clone = CloneInfo{1, *privateSize};
    }
    return file;
}

// Copies of one content, the first one kept.
DuplicateGroup group(const std::vector<DuplicateFile>& files) {
    // files must not be empty: front() names the kept copy.
    return DuplicateGroup::restored("g", 4'000'000, files, files.front().path,
                                    "Keeps the oldest copy");
}

// Every photo has the same size, date and 100 by 100 dimensions, so the tests take best() and
// others() as the group gives them.
SimilarPhoto photo(const std::string& path) {
    return {path, 300'000, Date{}, 100, 100, std::nullopt};
}

class DuplicatePileTest : public ::testing::Test {
  protected:
    // Set before any test body runs, so the refusal strings below are the English ones.
    DuplicatePileTest() { ui::Texts::setLanguage(QStringLiteral("en")); }

    // The pile's paths in its own order, for ElementsAre.
    std::vector<std::string> pilePaths() const {
        std::vector<std::string> paths;
        for (const auto& entry : scan.pile()->entries().entries()) {
            paths.push_back(entry.path);
        }
        return paths;
    }

    // Declared before scan, so both are made before it and outlive it.
    testing::SettingsFolder settings;
    testing::FixtureHome home;
    ScanModel scan;
    // Index 0, in Documents, is the kept copy; 1 and 2 are the extras.
    const DuplicateGroup three =
        group({copy("/h/Documents/report.pdf"), copy("/h/Downloads/report.pdf"),
               copy("/h/Downloads/report copy.pdf")});
};

// A copy is refused when it is kept, or when every other copy would then be
// leaving: by its own entry or inside a folder on the pile.
TEST_F(DuplicatePileTest, OneCopyAlwaysStays) {
    // Names report copy.pdf, the copy at index 2 that every case but the first adds.
    const QString lastCopy =
        QStringLiteral("That would move every copy of report copy.pdf. One copy always stays.");
    struct Case {
        const char* name;
        std::vector<std::string> onPile;
        std::size_t copy;
        std::optional<QString> refusal;
    };
    // "one other stays": /h/Documents covers index 0, index 1 stays in place, so index 2 may go;
    // with /h on the pile all three are covered and it may not.
    const std::vector<Case> cases = {
        {"the kept copy", {}, 0, keeperRefusal},
        {"an extra copy", {}, 2, std::nullopt},
        {"the last one", {"/h/Documents/report.pdf", "/h/Downloads/report.pdf"}, 2, lastCopy},
        {"the last one, the others inside folders",
         {"/h/Documents", "/h/Downloads/report.pdf"},
         2,
         lastCopy},
        {"the last one, the whole home on the pile", {"/h"}, 2, lastCopy},
        {"one other stays", {"/h/Documents"}, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        // Cleared and refilled in one change, so an accepted case's addition never leaks into the
        // next.
        scan.pile()->change([&](ReviewPile& pile) {
            pile.clear();
            for (const auto& path : c.onPile) {
                pile.add({path, 1, std::nullopt});
            }
        });
        // nullopt means accepted, and the copy is then on the pile.
        EXPECT_EQ(DuplicatePile::add(three.files()[c.copy], three, scan), c.refusal) << c.name;
    }
}

TEST_F(DuplicatePileTest, ThePhotoGuardsCountFoldersToo) {
    const SimilarPhotoGroup burst({photo("/h/Pictures/a.jpg"), photo("/h/Pictures/b.jpg")});
    const SimilarPhoto& best = burst.best();
    const SimilarPhoto other = burst.others().front();
    // The photo group keeps its best shot with its own wording.
    EXPECT_EQ(DuplicatePile::add(best, burst, scan),
              "That is the shot Tandor keeps. Right-click another photo to keep it instead.");
    // The folder holds both photos, so the other would be the last to stay.
    scan.pile()->add({"/h/Pictures", 1, std::nullopt});
    EXPECT_EQ(DuplicatePile::add(other, burst, scan),
              "That would move every photo of the group. One always stays.");
    scan.pile()->remove("/h/Pictures");
    EXPECT_EQ(DuplicatePile::add(other, burst, scan), std::nullopt);
    // An accepted photo counts its 300,000 bytes and is tagged as a similar photo.
    EXPECT_EQ(scan.pile()->entries().entries().back(),
              (ReviewPile::Entry{other.path, 300'000, std::string("similar-photos")}));
}

TEST_F(DuplicatePileTest, BulkAdditionsStopBeforeTheLastCopyAndAddNothingTwice) {
    // Documents covers the kept copy: the first call adds index 1 and stops before index 2, and
    // the second call, with only index 2 left, is refused.
    scan.pile()->add({"/h/Documents", 1, std::nullopt});
    EXPECT_EQ(DuplicatePile::addExtraCopies({three}, {}, scan).refusal, std::nullopt);
    EXPECT_THAT(pilePaths(), ElementsAre("/h/Documents", "/h/Downloads/report.pdf"));
    EXPECT_EQ(
        DuplicatePile::addExtraCopies({three}, {}, scan).refusal,
        QStringLiteral("That would move every copy of report copy.pdf. One copy always stays."));

    scan.pile()->remove("/h/Documents");
    // The same group twice, then once more: each extra copy is on the pile once.
    DuplicatePile::addExtraCopies({three, three}, {}, scan);
    const auto once = pilePaths();
    EXPECT_THAT(once, ElementsAre("/h/Downloads/report.pdf", "/h/Downloads/report copy.pdf"));
    DuplicatePile::addExtraCopies({three}, {}, scan);
    EXPECT_EQ(pilePaths(), once);

    const SimilarPhotoGroup burst({photo("/h/P/1.jpg"), photo("/h/P/2.jpg"), photo("/h/P/3.jpg")});
    DuplicatePile::addOthers({burst}, std::nullopt, scan);
    DuplicatePile::addOthers({burst}, std::nullopt, scan);
    // Two others of the burst plus the two copies already there; the second addOthers adds
    // nothing.
    EXPECT_EQ(scan.pile()->entries().count(), 4u);
}

// "Add others" over every group is one click: one Undo takes it all back and
// leaves what was on the pile before.
TEST_F(DuplicatePileTest, AddingEveryGroupsCopiesIsTakenBackByOneUndo) {
    const SimilarPhotoGroup burst({photo("/h/P/1.jpg"), photo("/h/P/2.jpg"), photo("/h/P/3.jpg")});
    const DuplicateGroup other = group({copy("/h/A/x.pdf"), copy("/h/B/x.pdf")});
    // One addition of photos, one of copies, each over more than one group.
    const std::function<void()> addAll[] = {
        [&] {
            DuplicatePile::addOthers({burst, burst}, std::nullopt, scan);
        },
        [&] {
            DuplicatePile::addExtraCopies({three, other}, {}, scan);
        },
    };
    for (const auto& add : addAll) {
        ASSERT_TRUE(scan.pile()->add({"/h/before", 1, std::nullopt}));
        add();
        // More than "/h/before" and one addition's worth: at least two groups were added.
        ASSERT_GT(scan.pile()->count(), 2);
        // One Undo removes every entry of the bulk call and only those.
        scan.pile()->undoLastAddition();
        EXPECT_THAT(pilePaths(), ElementsAre("/h/before"));
        scan.pile()->remove("/h/before");
    }
}

TEST_F(DuplicatePileTest, ACloneGoesWithTheBytesItDoesNotShare) {
    struct Case {
        std::optional<std::int64_t> privateSize;
        std::int64_t bytes;
    };
    // The entry counts the clone's private bytes, held between 0 and the file's size: none gives
    // all 4,000,000, 1,000 gives 1,000, 9,000,000 is cut to 4,000,000 and -5 gives 0.
    for (const auto& c : std::vector<Case>{
             {std::nullopt, 4'000'000}, {1'000, 1'000}, {9'000'000, 4'000'000}, {-5, 0}}) {
        scan.pile()->change([](ReviewPile& pile) { pile.clear(); });
        const auto clones = group({copy("/h/a"), copy("/h/b", c.privateSize)});
        ASSERT_EQ(DuplicatePile::add(clones.files()[1], clones, scan), std::nullopt);
        EXPECT_EQ(scan.pile()->entries().entries().front(),
                  (ReviewPile::Entry{"/h/b", c.bytes, std::string("duplicates")}));
    }
}

// The pile itself refuses a copy inside one of its folders: no entry, no
// message.
TEST_F(DuplicatePileTest, ACopyInsideAFolderOnThePileAddsNothingSilently) {
    // /h/Downloads/report.pdf, index 1, lies inside this folder.
    scan.pile()->add({"/h/Downloads", 1, std::nullopt});
    EXPECT_EQ(DuplicatePile::add(three.files()[1], three, scan), std::nullopt);
    EXPECT_THAT(pilePaths(), ElementsAre("/h/Downloads"));
}

// A copy a commit already moved is gone, not staying: with the kept copy in
// the Trash, the last copy left in place is refused.
TEST_F(DuplicatePileTest, ACopyACommitMovedCountsAsGone) {
    for (const char* name :
         {"Documents/report.pdf", "Downloads/report.pdf", "Desktop/report.pdf"}) {
        // Real files, since the commit moves them.
        testing::writeFile(home / name, "same");
    }
    const auto copies =
        group({copy(home / "Documents/report.pdf"), copy(home / "Downloads/report.pdf"),
               copy(home / "Desktop/report.pdf")});
    scan.pile()->add({copies.files()[0].path, 4, std::nullopt});
    // The kept copy goes to the Trash.
    testing::commitPile(scan);
    ASSERT_TRUE(scan.changes()->isTrashed(copies.files()[0].path));

    // Index 2 still stays in place, so index 1 may go.
    EXPECT_EQ(DuplicatePile::add(copies.files()[1], copies, scan), std::nullopt);
    // Index 0 is trashed and index 1 on the pile, so index 2 is the last copy.
    EXPECT_EQ(DuplicatePile::add(copies.files()[2], copies, scan),
              QStringLiteral("That would move every copy of report.pdf. One copy always stays."));
}

// A copy that a folder on the pile holds would leave with the folder whatever
// the group keeps, so it cannot be the kept one; its own entry can simply be
// taken off.
TEST_F(DuplicatePileTest, KeepingACopyInsideAFolderOnThePileIsRefused) {
    scan.pile()->add({"/h/Downloads", 1, std::nullopt});
    scan.pile()->add({"/h/Documents/report.pdf", 1, std::nullopt});
    // The refusal names the folder on the pile that holds the copy.
    EXPECT_EQ(DuplicatePile::keepRefusal("/h/Downloads/report.pdf", scan),
              QStringLiteral("That copy is inside /h/Downloads, which is on the pile, so it would "
                             "leave with it. Take that folder off the pile first."));
    // A copy's own entry on the pile does not stop keeping it, nor does a copy off the pile.
    EXPECT_EQ(DuplicatePile::keepRefusal("/h/Documents/report.pdf", scan), std::nullopt);
    EXPECT_EQ(DuplicatePile::keepRefusal("/h/Desktop/report.pdf", scan), std::nullopt);
}

}  // namespace
}  // namespace tandor
