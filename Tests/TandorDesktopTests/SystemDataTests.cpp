/*
 * Unit tests for the System Data text helpers and for SystemDataModel. The text tests feed
 * hand-built SystemDataItem and VolumeUsage values to SystemDataText and compare English strings
 * and clamped amounts. The model tests swap the inspection service for HeldInspection, whose
 * lambda blocks on a condition variable until the test releases it. While that inspection is held,
 * a test can look at the model; it then pumps the Qt event loop with QTest::qWaitFor until the
 * report reaches the main thread. One test runs a real home scan and commit to check that the tree
 * handed to the inspection leaves out the trashed file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "PileCommitWait.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "Support/BackgroundPool.hpp"
#include "SystemData/SystemDataModel.hpp"
#include "SystemData/SystemDataText.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/FileNodes.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::folderNode;
using Measurement = SystemDataItem::Measurement;

// Passed to every load that takes an explicit tree; none of the inspections here reads it.
const HomePlaces places("/home/ann");

// Every item gets the title "Logs" whatever its kind; count stays empty unless a case needs a
// snapshot count.
SystemDataItem item(SystemDataItem::Kind kind, Measurement measurement,
                    std::optional<std::int64_t> count = std::nullopt) {
    SystemDataItem made;
    made.kind = kind;
    made.title = "Logs";
    made.measurement = measurement;
    made.count = count;
    return made;
}

struct SizeCase {
    Measurement measurement;
    std::optional<std::int64_t> count;
    const char* text;
};

// The language is set first because the expected strings are English.
TEST(SystemDataText, SizeTextFollowsTheMeasurement) {
    ui::Texts::setLanguage(QStringLiteral("en"));
    // Sizes use decimal units: 1,234,567,890 bytes shows as "1.2 GB". A partial measurement adds
    // "at least". A not-measurable one shows its count with plural agreement, including "0
    // snapshots", and falls back to "not measurable" only when there is no count.
    const SizeCase cases[] = {
        {Measurement::measured(1'234'567'890), std::nullopt, "1.2 GB"},
        {Measurement::partial(1'234'567'890, 3), std::nullopt, "at least 1.2 GB"},
        {Measurement::notMeasurable(), std::nullopt, "not measurable"},
        {Measurement::notMeasurable(), 1, "1 snapshot"},
        {Measurement::notMeasurable(), 4, "4 snapshots"},
        {Measurement::notMeasurable(), 0, "0 snapshots"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(SystemDataText::sizeText(
                      item(SystemDataItem::Kind::snapshots, each.measurement, each.count)),
                  QString::fromUtf8(each.text));
    }
}

struct VolumeCase {
    const char* name;
    VolumeUsage volume;
    SystemDataText::VolumeAmounts amounts;
};

TEST(SystemDataText, VolumeAmountsNeverGoBelowZero) {
    // Traced from the cases, with volume {total, available, third figure}: amounts are {total −
    // available, third − available, available, first amount − second amount}, each clamped at
    // zero. For {1000, 400, 500} that gives {600, 100, 400, 500}. For {1000, 400, 1200} the last
    // is 600 − 800, clamped to 0. An empty third figure counts as no purgeable space.
    const VolumeCase cases[] = {
        {"no figure for important usage", {1000, 400, std::nullopt}, {600, 0, 400, 600}},
        {"purgeable inside used", {1000, 400, 500}, {600, 100, 400, 500}},
        {"available above total", {1000, 1200, std::nullopt}, {0, 0, 1200, 0}},
        {"purgeable above used", {1000, 400, 1200}, {600, 800, 400, 0}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(SystemDataText::volumeAmounts(each.volume), each.amounts) << each.name;
    }
}

// An empty report counts 0. Only partial items add their unreadable count, so 3 + 2 gives 5. The
// measured item adds nothing, and so does the not-measurable item despite its count of 2.
TEST(SystemDataText, TheHintCountsTheUnreadableFoldersOfPartialItemsOnly) {
    SystemDataReport report;
    EXPECT_EQ(SystemDataText::unreadableFolderCount(report), 0);
    report.items = {item(SystemDataItem::Kind::logs, Measurement::partial(10, 3)),
                    item(SystemDataItem::Kind::swap, Measurement::measured(10)),
                    item(SystemDataItem::Kind::temporary, Measurement::partial(10, 2)),
                    item(SystemDataItem::Kind::snapshots, Measurement::notMeasurable(), 2)};
    EXPECT_EQ(SystemDataText::unreadableFolderCount(report), 5);
}

// An inspection that waits until the test lets it finish, and counts the
// inspections that ran.
class HeldInspection {
  public:
    // The lambda captures this, so the HeldInspection must outlive every inspection it hands out.
    // Each run counts itself, records the tree, waits for a release and consumes exactly one. It
    // reads started_ after the wait, so with one inspection at a time the nth run reports n bytes.
    SystemDataModel::Inspect inspect() {
        return [this](const FileNodePtr& tree, const HomePlaces&) {
            std::unique_lock lock(mutex_);
            ++started_;
            trees_.push_back(tree);
            released_.wait(lock, [&] { return release_ > 0; });
            --release_;
            SystemDataReport report;
            report.items = {item(SystemDataItem::Kind::logs, Measurement::measured(started_))};
            return report;
        };
    }

    // A release given before any inspection has started is kept in the counter and consumed by the
    // next one, so tests need not wait for the start before releasing.
    void releaseOne() {
        const std::lock_guard lock(mutex_);
        ++release_;
        released_.notify_all();
    }

    int started() {
        const std::lock_guard lock(mutex_);
        return started_;
    }

    std::vector<FileNodePtr> trees() {
        const std::lock_guard lock(mutex_);
        return trees_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable released_;
    int started_ = 0;
    int release_ = 0;
    std::vector<FileNodePtr> trees_;
};

// Assumes a report is present and its first item is measured; it dereferences both without
// checking.
std::int64_t shownBytes(const SystemDataModel& model) {
    return *model.report()->items.front().measurement.bytes();
}

// Two loads in a row must start only one inspection. The flag history must show the report already
// present when isLoading turns false, not after.
TEST(SystemDataModel, RunsOneInspectionAtATimeAndPublishesTheReportBeforeTheFlagFalls) {
    HeldInspection held;
    SystemDataModel model({held.inspect(), nullptr});
    std::vector<std::pair<bool, bool>> seenAtFlag;
    QObject::connect(&model, &SystemDataModel::isLoadingChanged,
                     [&] { seenAtFlag.emplace_back(model.isLoading(), model.hasReport()); });
    const auto tree = folderNode("/home/ann");

    model.load(tree, places);
    model.load(tree, places);
    // Waiting for the start ensures the inspection is blocked, so the checks below see the
    // in-flight state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.started() == 1; }, 5000));
    EXPECT_TRUE(model.isLoading());
    EXPECT_FALSE(model.hasReport());
    held.releaseOne();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }, 5000));

    EXPECT_EQ(held.started(), 1);
    EXPECT_EQ(held.trees().front(), tree);
    EXPECT_THAT(seenAtFlag, ::testing::ElementsAre(std::pair(true, false), std::pair(false, true)));
}

// The first run reports 1 byte and the second 2, so the bytes show which report is on screen while
// the second run is held.
TEST(SystemDataModel, MeasuringAgainKeepsTheOldReportUntilTheNewOneArrives) {
    HeldInspection held;
    SystemDataModel model({held.inspect(), nullptr});
    model.load(FileNodePtr(), places);
    held.releaseOne();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }, 5000));
    EXPECT_EQ(shownBytes(model), 1);

    model.load(FileNodePtr(), places);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.started() == 2; }, 5000));
    EXPECT_EQ(shownBytes(model), 1);
    EXPECT_TRUE(model.isLoading());
    held.releaseOne();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }, 5000));
    EXPECT_EQ(shownBytes(model), 2);
}

// Passes if nothing crashes. The model is destroyed while its inspection is blocked, and then the
// task is let finish.
TEST(SystemDataModel, AModelGoneBeforeItsReportDropsIt) {
    HeldInspection held;
    auto model =
        std::make_unique<SystemDataModel>(SystemDataModel::Services{held.inspect(), nullptr});
    model->load(FileNodePtr(), places);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.started() == 1; }, 5000));
    model.reset();
    held.releaseOne();
    // The report is queued for the main thread before the task ends: the
    // gone model must drop it.
    ASSERT_TRUE(BackgroundPool::shared()->waitForDone(10'000));
    // Delivers the queued report now, while the test still runs.
    QCoreApplication::sendPostedEvents();
}

// A real scan and commit move one of two equal files to the trash; the model loaded from the scan
// must hand the inspection a tree without it.
TEST(SystemDataModel, MeasuresTheHomeWithoutWhatACommitMovedToTheTrash) {
    testing::SettingsFolder settings;
    testing::FixtureHome home;
    const std::string moved = home / ".cache/app/blob";
    testing::writeAgedFile(moved, 1'000'000, 1);
    testing::writeAgedFile(home / ".cache/app/kept", 1'000'000, 1);
    ScanModel scan;
    ASSERT_TRUE(scan.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scan.isScanning(); }, 60'000));
    ASSERT_TRUE(scan.pile()->add({moved, 1'000'000, std::nullopt}));
    testing::commitPile(scan);
    ASSERT_TRUE(scan.changes()->isTrashed(moved)) << scan.pile()->lastCommitMessage().toStdString();

    HeldInspection held;
    SystemDataModel model({held.inspect(), nullptr});
    model.load(&scan);
    held.releaseOne();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isLoading(); }, 5000));
    const FileNodePtr measured = held.trees().front();
    ASSERT_NE(measured, nullptr);
    EXPECT_EQ(measured->nodeAt(moved), nullptr);
    // The cache folder's size in the handed tree must equal the scan's size minus the trashed
    // file's, so sizes above the moved node are reduced too.
    EXPECT_EQ(measured->nodeAt(home / ".cache")->allocatedSize(),
              scan.root()->nodeAt(home / ".cache")->allocatedSize() -
                  scan.root()->nodeAt(moved)->allocatedSize());
}

// With total 1,000,000, available 400,000 and 500,000: used is 600 KB, purgeable 100 KB and free
// 400 KB, and the bar runs 500,000, 100,000, 400,000. The report has no items, so the headline
// says 0 bytes.
TEST(SystemDataModel, TheLegendsAndBarFollowTheVolume) {
    ui::Texts::setLanguage(QStringLiteral("en"));
    SystemDataModel model({[](const FileNodePtr&, const HomePlaces&) {
                               SystemDataReport report;
                               report.volume = VolumeUsage{1'000'000, 400'000, 500'000};
                               return report;
                           },
                           nullptr});
    model.load(FileNodePtr(), places);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.hasReport(); }, 5000));
    EXPECT_EQ(model.usedText(), "Used 600 KB");
    EXPECT_EQ(model.purgeableText(), "Purgeable 100 KB");
    EXPECT_EQ(model.freeText(), "Free 400 KB");
    EXPECT_EQ(model.volumeValues(), (QVariantList{500'000.0, 100'000.0, 400'000.0}));
    EXPECT_EQ(model.headline(), "Tandor measured 0 bytes of System Data");
}

// A default report has no volume and no items, so the bar values, the legend text and the rows all
// stay empty.
TEST(SystemDataModel, WithoutAVolumeNoBarOrLegendShows) {
    SystemDataModel model(
        {[](const FileNodePtr&, const HomePlaces&) { return SystemDataReport(); }, nullptr});
    model.load(FileNodePtr(), places);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.hasReport(); }, 5000));
    EXPECT_FALSE(model.hasVolume());
    EXPECT_TRUE(model.volumeValues().isEmpty());
    EXPECT_TRUE(model.usedText().isEmpty());
    EXPECT_TRUE(model.rows().isEmpty());
}

TEST(SystemDataModel, AWhereLineOpensItsOwnFolder) {
    std::vector<std::string> opened;
    SystemDataModel model({[](const FileNodePtr&, const HomePlaces&) {
                               SystemDataReport report;
                               auto logs =
                                   item(SystemDataItem::Kind::logs, Measurement::measured(1));
                               logs.paths = {"/home/ann/Library/Logs", "/var/log"};
                               report.items = {logs};
                               return report;
                           },
                           [&](const std::string& path) { opened.push_back(path); }});
    model.load(FileNodePtr(), places);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.hasReport(); }, 5000));
    // Arguments are row, then path index. Only (0, 1) names an existing path; the out-of-range
    // path index and the missing row open nothing.
    model.openFolder(0, 1);
    model.openFolder(0, 2);
    model.openFolder(1, 0);
    EXPECT_THAT(opened, ::testing::ElementsAre("/var/log"));
}

}  // namespace
}  // namespace tandor
