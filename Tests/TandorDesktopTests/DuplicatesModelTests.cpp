/*
 * Tests the duplicates model against a scanned fixture home. The fixture writes one file and
 * scans, and each test then builds a DuplicatesModel with either fake finder lambdas (duplicates
 * first, then similar photos) or the real finders. It calls run() and polls phaseName() until
 * "ready", "idle" or "failed". The fakes coordinate with the test thread through atomics and the
 * stop token, so cancellation, a superseded search or a commit lands at a chosen moment. Other
 * tests read the identical list's roles, its keeper lines and the dataChanged runs a pile change
 * emits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DuplicateFakes.hpp"
#include "Duplicates/DuplicatesModel.hpp"
#include "Duplicates/IdenticalFilesListModel.hpp"
#include "Duplicates/SimilarPhotosListModel.hpp"
#include "PileCommitWait.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorDuplicates/CancellationError.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Waits, on the calling thread, until the search is asked to stop.
void waitForStop(const std::stop_token& stop) {
    // Polls every 2 ms instead of blocking, so the fake returns only once cancel() or a newer
    // run() has requested the stop.
    while (!stop.stop_requested()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Uses the id as both the group id and the file name of its two 2,000,000-byte copies under home/a
// and home/b. Tests then tell which search was published by reading groups().front().id().
DuplicateReport reportWith(const std::string& id, const std::string& home) {
    const std::vector<DuplicateFile> files = {
        {home + "/a/" + id, 2'000'000, std::nullopt, std::nullopt},
        {home + "/b/" + id, 2'000'000, std::nullopt, std::nullopt}};
    return DuplicateReport({DuplicateGroup(id, 2'000'000, files, {})}, {}, 2, 0, {}, 0);
}

// A scanned fixture home and a duplicates model beside its scan model.
class DuplicatesModelTest : public ::testing::Test {
  protected:
    // English is set because tests compare against English texts such as "Reading" and the
    // left-out photo lines. The written file gives the scan something to find.
    DuplicatesModelTest() {
        ui::Texts::setLanguage(QStringLiteral("en"));
        testing::writeFile(home / "Documents/notes.txt", "notes");
    }

    // Waits up to 60 s for the scan to end; the finders are handed the scanned root as a FileNode,
    // so it must exist.
    void scan() {
        ASSERT_TRUE(scanModel.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scanModel.isScanning(); }, 60'000));
        ASSERT_NE(scanModel.root(), nullptr);
    }

    // Polls up to 20 s; phaseName() is compared as Latin-1 text against names like "ready", "idle"
    // and "failed".
    bool waitForPhase(DuplicatesModel& model, const char* phase) {
        return QTest::qWaitFor([&] { return model.phaseName() == QLatin1String(phase); }, 20'000);
    }

    // Members are built in declaration order, so the settings folder and the fixture home exist
    // before scanModel is constructed and are destroyed after it.
    testing::SettingsFolder settings;
    testing::FixtureHome home;
    ScanModel scanModel;
};

TEST_F(DuplicatesModelTest, StopEndsOnTheStartCardAndPublishesNothing) {
    scan();
    std::atomic<int> searches = 0;
    DuplicatesModel model(
        scanModel, {[&](FileNode&, const HomePlaces&, const DuplicateFinder::Progress& progress,
                        std::stop_token) {
                        // One progress call at Stage::reading is what makes phaseText() start with
                        // "Reading" below.
                        progress(DuplicateFinder::Stage::reading, 1, 1);
                        return reportWith("g" + std::to_string(++searches), home.path());
                    },
                    [&](FileNode&, const HomePlaces&, const std::set<std::string>&,
                        const SimilarPhotoFinder::Progress&, std::stop_token stop) {
                        // Only the second run sees searches == 2, so the first run finishes and
                        // publishes "g1".
                        if (searches == 2) {
                            waitForStop(stop);
                            // Throws once the stop is requested; the model treats this as a stop,
                            // so the phase goes to "idle" rather than "failed".
                            CancellationError::checkCancellation(stop);
                        }
                        return SimilarPhotoReport{};
                    }});
    model.run();
    ASSERT_TRUE(waitForPhase(model, "ready"));
    EXPECT_TRUE(model.resultsAreCurrent());

    model.run();
    // The phase turns to "working" within run() itself, before the worker reports anything.
    EXPECT_EQ(model.phaseName(), "working");
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phaseText().startsWith("Reading"); }, 5'000));
    model.cancel();
    ASSERT_TRUE(waitForPhase(model, "idle"));
    // After the stop, the results from the first run are still the ones shown.
    ASSERT_EQ(model.search().groups().size(), 1u);
    EXPECT_EQ(model.search().groups().front().id(), "g1");
}

// A search replaced by a newer one may still finish (it had passed its last
// check) while the newer one works; what it found never reaches the screen.
TEST_F(DuplicatesModelTest, ASupersededSearchNeverPublishes) {
    scan();
    std::atomic<int> searches = 0;
    std::atomic<bool> olderReturned = false;
    std::atomic<bool> olderLooked = false;
    DuplicatesModel model(
        scanModel,
        {[&](FileNode&, const HomePlaces&, const DuplicateFinder::Progress&, std::stop_token stop) {
             // Numbers each call so the first and second searches take different branches and
             // publish distinguishable ids.
             const int number = ++searches;
             if (number == 1) {
                 // The first search blocks until the second run() requests its stop, then still
                 // returns a report, as if it had passed its last check.
                 waitForStop(stop);
             } else {
                 // The second search holds until the older one has reached the photo finder and
                 // the test has checked what it published. It also returns early if it is stopped.
                 while ((!olderReturned || !olderLooked) && !stop.stop_requested()) {
                     std::this_thread::sleep_for(std::chrono::milliseconds(2));
                 }
             }
             return reportWith("search " + std::to_string(number), home.path());
         },
         [&](FileNode&, const HomePlaces&, const std::set<std::string>&,
             const SimilarPhotoFinder::Progress&, std::stop_token) {
             // Only the older search can get here while the newer one loops, so this marks that
             // the older search has returned from its duplicates stage.
             olderReturned = true;
             return SimilarPhotoReport{};
         }});
    // Checks that the identical list's signals stay consistent while one result is dropped and
    // another published.
    QAbstractItemModelTester tester(model.identical());
    // searchEnded is still emitted for the superseded search even though its report is discarded.
    QSignalSpy ended(&model, &DuplicatesModel::searchEnded);
    model.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return searches == 1; }, 5'000));
    model.run();
    ASSERT_TRUE(ended.wait(10'000)) << "the older search's end never reached the model";
    // With the older search ended, the phase stays "working" for the newer one, and no groups from
    // "search 1" were published.
    EXPECT_EQ(model.phaseName(), "working");
    EXPECT_THAT(model.search().groups(), IsEmpty());
    // Releases the second search so it can finish and publish "search 2".
    olderLooked = true;
    ASSERT_TRUE(waitForPhase(model, "ready"));
    ASSERT_EQ(model.search().groups().size(), 1u);
    EXPECT_EQ(model.search().groups().front().id(), "search 2");
}

TEST_F(DuplicatesModelTest, AFailureShowsItsMessage) {
    scan();
    DuplicatesModel model(scanModel,
                          {[](FileNode&, const HomePlaces&, const DuplicateFinder::Progress&,
                              std::stop_token) -> DuplicateReport {
                               // Any exception other than a cancellation ends in the "failed"
                               // phase, with phaseText() equal to the exception's message.
                               throw std::runtime_error("The disk went away.");
                           },
                           testing::noSimilarPhotos});
    model.run();
    ASSERT_TRUE(waitForPhase(model, "failed"));
    EXPECT_EQ(model.phaseText(), "The disk went away.");
}

// The photos list says how many photos the search left out for their size.
TEST_F(DuplicatesModelTest, ThePhotosListSaysHowManyPhotosWereTooSmall) {
    scan();
    // Zero photos gives an empty line; 1 and 12 check the singular and plural wording.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, ""},
        {1, "1 photo under 100 KB was not compared."},
        {12, "12 photos under 100 KB were not compared."},
    };
    for (const auto& [count, line] : cases) {
        // A fresh model per case, so each leftOut() reflects only that case's photosTooSmall
        // count.
        DuplicatesModel model(scanModel,
                              {[](FileNode&, const HomePlaces&, const DuplicateFinder::Progress&,
                                  std::stop_token) { return DuplicateReport({}, {}, 0, 0, {}, 0); },
                               [count](FileNode&, const HomePlaces&, const std::set<std::string>&,
                                       const SimilarPhotoFinder::Progress&, std::stop_token) {
                                   SimilarPhotoReport report;
                                   report.photosTooSmall = count;
                                   return report;
                               }});
        model.run();
        ASSERT_TRUE(waitForPhase(model, "ready")) << count;
        EXPECT_EQ(model.similar()->leftOut(), QString::fromUtf8(line)) << count;
    }
}

// Real copies found by the real finders; a commit made while no view is
// shown still takes the moved copies out of the groups.
TEST_F(DuplicatesModelTest, MovedCopiesLeaveTheGroupsAndComeBackWithoutAnyView) {
    // Four identical 1.2 MB files; the header's 3.6 MB is the three extra copies × 1.2 MB.
    const std::string content(1'200'000, 'r');
    for (const char* name : {"Documents/report.pdf", "Downloads/report.pdf",
                             "Downloads/report copy.pdf", "Desktop/old/report.pdf"}) {
        testing::writeFile(home / name, content);
    }
    scan();
    // Uses the real finders.
    DuplicatesModel model(scanModel);
    QAbstractItemModelTester identicalTester(model.identical());
    QAbstractItemModelTester similarTester(model.similar());
    model.run();
    ASSERT_TRUE(waitForPhase(model, "ready")) << model.phaseText().toStdString();
    ASSERT_EQ(model.identical()->rowCount(), 1);
    EXPECT_EQ(model.identical()->header(), "1 group · 3.6 MB in extra copies");

    const auto& files = model.search().groups().front().files();
    ASSERT_EQ(files.size(), 4u);
    const auto copy = std::find_if(files.begin(), files.end(), [&](const DuplicateFile& file) {
        return file.path == home / "Downloads/report copy.pdf";
    });
    ASSERT_NE(copy, files.end());
    // The empty string means the toggle was accepted: "report copy.pdf" goes onto the pile, and
    // the index is its position within the group.
    EXPECT_EQ(model.identical()->toggle(0, static_cast<int>(copy - files.begin())), "");
    // Piles the whole Desktop/old folder. Committing then moves both that folder's copy and the
    // toggled copy out of the group.
    scanModel.pile()->add({home / "Desktop/old", 1, std::nullopt});
    testing::commitPile(scanModel);
    ASSERT_TRUE(scanModel.changes()->isTrashed(home / "Desktop/old"));

    // Four copies minus the two moved leaves two, so the group stays as one row without any view
    // having been shown.
    ASSERT_EQ(model.identical()->rowCount(), 1);
    const auto& left = model.search().groups().front();
    EXPECT_EQ(left.files().size(), 2u);
    for (const auto& file : left.files()) {
        EXPECT_EQ(file.path.find(home / "Desktop/old"), std::string::npos);
    }

    // Put back from History, the copy shows in its group again.
    scanModel.changes()->putBack({HistoryRecord(home / "Desktop/old", "", 1, std::nullopt,
                                                std::chrono::system_clock::now())});
    // Only the folder is put back, so the group has three copies; "report copy.pdf" stays moved.
    ASSERT_EQ(model.identical()->rowCount(), 1);
    EXPECT_EQ(model.search().groups().front().files().size(), 3u);
}

// The tree still holds what commits moved, before the search and while it
// runs; neither reaches the results, not even as the kept copy.
TEST_F(DuplicatesModelTest, WhatCommitsMovedNeverReachesTheResults) {
    // Desktop/old is committed before the search starts and Documents/report.pdf while it runs.
    // Only Archive and Downloads should remain.
    const std::string content(1'200'000, 'r');
    for (const char* name : {"Documents/report.pdf", "Documents/Archive/report.pdf",
                             "Downloads/report.pdf", "Desktop/old/report.pdf"}) {
        testing::writeFile(home / name, content);
    }
    scan();
    scanModel.pile()->add({home / "Desktop/old", 1, std::nullopt});
    testing::commitPile(scanModel);
    ASSERT_TRUE(scanModel.changes()->isTrashed(home / "Desktop/old/report.pdf"));

    std::atomic<bool> atPhotos = false;
    std::atomic<bool> release = false;
    DuplicatesModel model(scanModel,
                          {DuplicateFinders::standard().duplicates,
                           [&](FileNode&, const HomePlaces&, const std::set<std::string>&,
                               const SimilarPhotoFinder::Progress&, std::stop_token) {
                               // Signals that the real duplicate finder has finished, then holds
                               // the search until the test's commit has landed.
                               atPhotos = true;
                               while (!release) {
                                   std::this_thread::sleep_for(std::chrono::milliseconds(2));
                               }
                               return SimilarPhotoReport{};
                           }});
    model.run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return atPhotos.load(); }, 20'000));
    // This copy's commit happens while the worker is still in the photo stage.
    scanModel.pile()->add({home / "Documents/report.pdf", 1, std::nullopt});
    testing::commitPile(scanModel);
    release = true;
    ASSERT_TRUE(waitForPhase(model, "ready")) << model.phaseText().toStdString();

    ASSERT_EQ(model.search().groups().size(), 1u);
    const auto& group = model.search().groups().front();
    std::vector<std::string> paths;
    for (const auto& file : group.files()) {
        paths.push_back(file.path);
    }
    EXPECT_THAT(paths, ::testing::UnorderedElementsAre(home / "Documents/Archive/report.pdf",
                                                       home / "Downloads/report.pdf"));
    // With Documents/report.pdf moved, the kept copy must be one of the two that remain.
    EXPECT_EQ(group.keeperPath(), home / "Documents/Archive/report.pdf");
    // A moved file the search could not read is gone, not unreadable.
    EXPECT_FALSE(model.footnotes().join(' ').contains("could not be read"))
        << model.footnotes().join(' ').toStdString();
}

TEST_F(DuplicatesModelTest, TheIdenticalListShowsFlagsAndKeepsRowsOpenByGroup) {
    scan();
    DuplicatesModel model(
        scanModel,
        {[&](FileNode&, const HomePlaces&, const DuplicateFinder::Progress&, std::stop_token) {
             // Paths under /h do not exist on disk; the test only exercises the list's roles and
             // pile flags.
             return DuplicateReport(
                 {DuplicateGroup("g", 2'000'000,
                                 {{"/h/a/x", 2'000'000, std::nullopt, std::nullopt},
                                  {"/h/b/x", 2'000'000, std::nullopt, std::nullopt},
                                  {"/h/c/x", 2'000'000, std::nullopt, std::nullopt}},
                                 {})},
                 {}, 3, 0, {}, 0);
         },
         testing::noSimilarPhotos});
    auto* list = model.identical();
    QAbstractItemModelTester tester(list);
    model.run();
    ASSERT_TRUE(waitForPhase(model, "ready"));
    const auto files = [&] {
        return list->data(list->index(0), IdenticalFilesListModel::FilesRole).toList();
    };
    const auto flag = [&](int file, const char* name) {
        return files()[file].toMap()[QString::fromUtf8(name)].toBool();
    };
    const auto inPile = [&](int file) {
        return list->data(list->index(0), IdenticalFilesListModel::InPileRole)
            .toList()[file]
            .toBool();
    };
    const auto bytes = list->data(list->index(0), IdenticalFilesListModel::CopyBytesRole).toList();
    // CopyBytesRole gives every copy's size as a double, even while the group is closed.
    EXPECT_EQ(bytes, QVariantList({2'000'000.0, 2'000'000.0, 2'000'000.0}));
    // A closed group hands over only its copies' sizes, however many copies it has.
    EXPECT_TRUE(files().isEmpty());

    // Opening the row is what fills FilesRole, so the per-file flags can be read from here on.
    list->setExpanded(0, true);
    EXPECT_TRUE(flag(0, "isKeeper"));
    EXPECT_EQ(list->toggle(0, 1), "");
    EXPECT_TRUE(inPile(1));
    // Copy 2 is not yet on the pile, so not all extras are piled.
    EXPECT_FALSE(list->data(list->index(0), IdenticalFilesListModel::AllExtrasInPileRole).toBool());
    EXPECT_EQ(list->toggle(0, 2), "");
    EXPECT_TRUE(list->data(list->index(0), IdenticalFilesListModel::AllExtrasInPileRole).toBool());
    // Toggling the keeper is refused with this message and the pile is left as it was.
    EXPECT_EQ(list->toggle(0, 0),
              "That is the copy Tandor keeps. Choose another copy to keep first.");

    // Making copy 1 the keeper takes it off the pile. Copy 0 is now an extra that is not piled, so
    // AllExtrasInPileRole turns false. The row stays expanded.
    list->keep(0, 1);
    EXPECT_FALSE(inPile(1));
    EXPECT_TRUE(flag(1, "isKeeper"));
    EXPECT_EQ(list->data(list->index(0), IdenticalFilesListModel::SummaryRole).toString(),
              "3 copies of 2 MB · You chose this copy");
    EXPECT_TRUE(list->data(list->index(0), IdenticalFilesListModel::ExpandedRole).toBool());
    EXPECT_FALSE(list->data(list->index(0), IdenticalFilesListModel::AllExtrasInPileRole).toBool());

    // Adds every extra copy, copies 0 and 2, so the toggle of copy 2 that follows takes it back
    // off.
    list->addCopies(0);
    EXPECT_TRUE(list->data(list->index(0), IdenticalFilesListModel::AllExtrasInPileRole).toBool());
    EXPECT_EQ(list->toggle(0, 2), "");
    EXPECT_FALSE(inPile(2));
}

// The line under a group says what made the policy keep that copy, even when
// the copy kept has the longer path.
TEST_F(DuplicatesModelTest, TheKeeperLineSaysWhyThatCopyIsKept) {
    struct Case {
        const char* content;
        std::vector<const char*> copies;
        const char* keeper;
        const char* reason;
    };
    // Each case uses a different content letter, so every case forms a group of its own.
    const std::vector<Case> cases{
        {"a",
         {"scans/scan.pdf", "scans-backup/scan.pdf"},
         "scans-backup/scan.pdf",
         "Nothing sets these copies apart; keeps one"},
        {"b",
         {"Documents/scans/page.pdf", "old/page.pdf"},
         "old/page.pdf",
         "Keeps the copy with the shortest path"},
        {"c",
         {"Downloads/form.pdf", "Documents/taxes/2026/form.pdf"},
         "Documents/taxes/2026/form.pdf",
         "Keeps the copy outside Downloads"},
    };
    // Gives every copy the same time, a day back; in the first case nothing then sets the copies
    // apart.
    const auto sameTime = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& c : cases) {
        for (const char* copy : c.copies) {
            testing::writeFile(home / copy, std::string(1'200'000, c.content[0]));
            std::filesystem::last_write_time(home / copy, sameTime);
        }
    }
    scan();
    DuplicatesModel model(scanModel);
    model.run();
    ASSERT_TRUE(waitForPhase(model, "ready")) << model.phaseText().toStdString();
    auto* list = model.identical();
    ASSERT_EQ(list->rowCount(), static_cast<int>(cases.size()));
    // The row order is not fixed, so each row finds its case by matching the end of the keeper
    // path against the case's first or last copy.
    for (int row = 0; row < list->rowCount(); ++row) {
        const DuplicateGroup& group = model.search().groups()[static_cast<std::size_t>(row)];
        const auto c = std::find_if(cases.begin(), cases.end(), [&](const Case& each) {
            return group.keeperPath().ends_with(std::string("/") + each.copies.back()) ||
                   group.keeperPath().ends_with(std::string("/") + each.copies.front());
        });
        ASSERT_NE(c, cases.end()) << group.keeperPath();
        EXPECT_EQ(group.keeperPath(), home / c->keeper);
        EXPECT_EQ(list->data(list->index(row), IdenticalFilesListModel::SummaryRole)
                      .toString()
                      .toStdString(),
                  std::string("2 copies of 1.2 MB · ") + c->reason)
            << c->keeper;
    }
}

// A change of the pile redraws only the rows whose flags it changed, in runs
// of neighbouring rows, and never the copies themselves.
TEST_F(DuplicatesModelTest, APileChangeRedrawsOnlyTheRowsItTouches) {
    scan();
    const auto group = [](const std::string& name) {
        return DuplicateGroup(name, 2'000'000,
                              {{"/h/a/" + name, 2'000'000, std::nullopt, std::nullopt},
                               {"/h/b/" + name, 2'000'000, std::nullopt, std::nullopt}},
                              {});
    };
    DuplicatesModel model(
        scanModel,
        {[&](FileNode&, const HomePlaces&, const DuplicateFinder::Progress&, std::stop_token) {
             // Four groups of two copies each, with the extra copy of each under /h/b.
             return DuplicateReport({group("g0"), group("g1"), group("g2"), group("g3")}, {}, 8, 0,
                                    {}, 0);
         },
         testing::noSimilarPhotos});
    auto* list = model.identical();
    QAbstractItemModelTester tester(list);
    model.run();
    ASSERT_TRUE(waitForPhase(model, "ready"));
    ASSERT_EQ(list->rowCount(), 4);
    // The extra copy of each group is the one in b.
    const auto extra = [](const char* name) { return std::string("/h/b/") + name; };

    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::pair<int, int>> runs;
    };
    // After g1's extra is piled, addAll changes only rows 0, 2 and 3. These are reported as the
    // runs {0,0} and {2,3}.
    const std::vector<Case> cases = {
        {"one copy added",
         [&] {
             scanModel.pile()->add({extra("g1"), 1, std::nullopt});
         },
         {{1, 1}}},
        {"a path outside every group",
         [&] {
             scanModel.pile()->add({"/h/c", 1, std::nullopt});
         },
         {}},
        {"every group", [&] { list->addAll(); }, {{0, 0}, {2, 3}}},
        {"one copy taken off", [&] { scanModel.pile()->remove(extra("g2")); }, {{2, 2}}},
    };
    for (const auto& c : cases) {
        // A fresh spy for each case, so runs holds only what that one change emitted.
        QSignalSpy redrawn(list, &QAbstractItemModel::dataChanged);
        c.change();
        std::vector<std::pair<int, int>> runs;
        for (const auto& signal : redrawn) {
            // The dataChanged arguments are topLeft, bottomRight and the changed roles; each
            // signal becomes one run of rows.
            runs.emplace_back(signal[0].toModelIndex().row(), signal[1].toModelIndex().row());
            EXPECT_THAT(signal[2].value<QList<int>>(),
                        ::testing::Not(::testing::Contains(IdenticalFilesListModel::FilesRole)))
                << c.name;
        }
        EXPECT_EQ(runs, c.runs) << c.name;
    }
    // After every case, g3's extra is still on the pile and g2's was taken off.
    EXPECT_TRUE(list->data(list->index(3), IdenticalFilesListModel::AllExtrasInPileRole).toBool());
    EXPECT_FALSE(list->data(list->index(2), IdenticalFilesListModel::AllExtrasInPileRole).toBool());
}

}  // namespace
}  // namespace tandor
