/*
 * Tests the models behind the results screen: a share-percent helper, the suggestion list, the
 * category sidebar with its kind detail, and the feature tips. Suggestions are built in memory and
 * handed to `setContent` together with a review pile, then read back row by row through `cell` and
 * the models' roles. The later tests scan a real fixture home and commit the pile through a
 * `ScanModel`. They then poll until the models, which follow that scan model, show the new sizes.
 * Language and settings are process-wide, so the tests that change them set them back.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QTest>

#include "PileCommitWait.hpp"
#include "Results/CategoryListModel.hpp"
#include "Results/FeatureTip.hpp"
#include "Results/ResultsText.hpp"
#include "Results/SuggestionListModel.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorAnalyzers/FileClassifier.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/FileNodes.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::fileNode;
using testing::folderNode;
using Role = SuggestionListModel::Role;

// Every suggestion made here is in the caches category, with one observed evidence line and a
// title derived from the rule. The optional subcategory is what the category detail matches
// against a kind's title when it counts related suggestions.
Suggestion makeSuggestion(const std::string& rule, SafetyLevel safety,
                          std::vector<SuggestionItem> items,
                          std::optional<std::string> subcategory = std::nullopt) {
    // The reason is always "reason", so it never equals the evidence text "seen", and no evidence
    // line is dropped for repeating the reason.
    return Suggestion(rule, rule + " title", StorageCategory::caches, std::move(subcategory),
                      safety, "reason", {Evidence::observed("seen")}, std::move(items));
}

// Items are named item0 to item(count-1) under folder, each 1000 bytes. A suggestion of n items
// therefore totals n × 1000 bytes: 120 items show as "120 KB", and 2 + 1 items as "3 KB".
std::vector<SuggestionItem> itemsUnder(const std::string& folder, int count) {
    std::vector<SuggestionItem> items;
    for (int i = 0; i < count; ++i) {
        // The two empty optionals leave each item with no note and nothing else set, so only items
        // given a note later show one.
        items.push_back({folder + "/item" + std::to_string(i), 1000, std::nullopt, std::nullopt});
    }
    return items;
}

// All models here are flat lists, so column 0 is the only column read.
QVariant cell(const QAbstractItemModel& model, int row, int role) {
    return model.data(model.index(row, 0), role);
}

// Worked cases. 1/3 = 33.3 gives 33, and 2/3 = 66.7 gives 67. 1/200 = 0.5 exactly rounds away to
// 1, while 1/201 ≈ 0.497 gives 0. 3/8 = 37.5 gives 38. A zero or negative whole gives no value at
// all.
TEST(ResultsShare, RoundsHalvesAwayFromZeroAndNeedsAScanTotal) {
    struct Case {
        std::int64_t part, whole;
        std::optional<std::int64_t> percent;
    };
    const Case cases[] = {
        {1, 3, 33}, {2, 3, 67}, {1, 200, 1}, {1, 201, 0}, {5, 5, 100},
        {0, 10, 0}, {1, 0, {}}, {1, -5, {}}, {3, 8, 38},  {INT64_MAX / 2, INT64_MAX, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(results::sharePercent(c.part, c.whole), c.percent) << c.part << "/" << c.whole;
    }
}

TEST(SuggestionList, GroupsBySafetyInLevelOrderKeepingTheScanOrder) {
    SuggestionListModel model;
    // In Fatal mode the tester aborts the test on the first broken item-model rule, so the row
    // changes made by `setContent` are checked as well as their results.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setContent({makeSuggestion("a", SafetyLevel::needsReview, itemsUnder("/h/a", 1)),
                      makeSuggestion("b", SafetyLevel::regenerable, itemsUnder("/h/b", 1)),
                      makeSuggestion("c", SafetyLevel::needsReview, itemsUnder("/h/c", 1)),
                      makeSuggestion("d", SafetyLevel::regenerable, itemsUnder("/h/d", 1))},
                     {});
    QStringList order;
    for (int row = 0; row < model.rowCount(); ++row) {
        order << cell(model, row, Role::IdRole).toString() + ":" +
                     cell(model, row, Role::SafetyRole).toString();
    }
    // Regenerable rows come before needsReview rows. Within a level the input order holds: b
    // before d, and a before c.
    EXPECT_EQ(order.join(' '), "b:regenerable d:regenerable a:needsReview c:needsReview");

    // Empty content must leave no rows; the tester also checks the removal signals.
    model.setContent({}, {});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(SuggestionList, AnOpenCardStaysOpenWhenTheListIsRebuilt) {
    SuggestionListModel model;
    const auto a = makeSuggestion("a", SafetyLevel::regenerable, itemsUnder("/h/a", 2));
    const auto b = makeSuggestion("b", SafetyLevel::regenerable, itemsUnder("/h/b", 1));
    model.setContent({a, b}, {});
    // Row 1 is "b" here. Only that row opens, so row 0 ("a") stays closed.
    model.setExpanded(1, true);
    EXPECT_FALSE(cell(model, 0, Role::ExpandedRole).toBool());

    // A commit took "a" away: "b" moves up a row and keeps its details open.
    model.setContent({b}, {});
    // After "a" left, "b" sits at row 0 and is still open. The open state follows the suggestion,
    // not the row number.
    EXPECT_TRUE(cell(model, 0, Role::ExpandedRole).toBool());
    model.setExpanded(0, false);
    EXPECT_FALSE(cell(model, 0, Role::ExpandedRole).toBool());
    // Passing an out-of-range row must not crash the model or change any row.
    model.setExpanded(7, true);  // no such row: ignored
}

// Each case is one suggestion with `items` items, of which the first `itemsOnPile` are already on
// the pile. It checks the card's main button text, whether the button is primary, and whether the
// card counts as in the pile.
TEST(SuggestionList, MainButtonFollowsSafetyAndThePile) {
    struct Case {
        const char* name;
        SafetyLevel safety;
        int items;
        int itemsOnPile;
        const char* text;
        bool primary;
        bool inPile;
    };
    // Only regenerable cards get the primary "Clean" button; the other safety levels offer "Add to
    // pile". A card with no items, or with all of them on the pile, reads "In pile". A partly
    // piled card (1 of 2) still offers "Clean".
    const Case cases[] = {
        {"regenerable", SafetyLevel::regenerable, 2, 0, "Clean", true, false},
        {"elsewhere", SafetyLevel::existsElsewhere, 2, 0, "Add to pile", false, false},
        {"review", SafetyLevel::needsReview, 2, 0, "Add to pile", false, false},
        {"no items", SafetyLevel::regenerable, 0, 0, "In pile", false, true},
        {"some on pile", SafetyLevel::regenerable, 2, 1, "Clean", true, false},
        {"all on pile", SafetyLevel::regenerable, 2, 2, "In pile", false, true},
    };
    for (const Case& c : cases) {
        const auto items = itemsUnder("/h/x", c.items);
        ReviewPile pile;
        for (int i = 0; i < c.itemsOnPile; ++i) {
            // Only path and size are given to the pile here, so no rule id is recorded.
            pile.add({items[std::size_t(i)].path, 1000, std::nullopt});
        }
        SuggestionListModel model;
        model.setContent({makeSuggestion("x", c.safety, items)}, pile);
        EXPECT_EQ(cell(model, 0, Role::MainButtonTextRole).toString(), c.text) << c.name;
        EXPECT_EQ(cell(model, 0, Role::PrimaryRole).toBool(), c.primary) << c.name;
        EXPECT_EQ(cell(model, 0, Role::InPileRole).toBool(), c.inPile) << c.name;
    }
}

TEST(SuggestionList, DetailsListTheFirstFiftyItemsWithNotesAndPileState) {
    const testing::FixtureHome home;
    // The items live under the fixture home, so their paths can be shown relative to it.
    auto items = itemsUnder(home / "many", 120);
    // Item 3 is moved outside the home to check that such a path is shown in full.
    items[3].path = "/mnt/backup/many/item3";
    items[1].note = "a note";
    ReviewPile pile;
    pile.add({items[2].path, 1000, std::nullopt});
    SuggestionListModel model;
    model.setContent({makeSuggestion("many", SafetyLevel::needsReview, items)}, pile);

    const QVariantList shown = cell(model, 0, Role::ItemsRole).toList();
    // Of the 120 items only the first 50 are listed.
    ASSERT_EQ(shown.size(), 50);
    // From the home as "~", as everywhere else; a path outside it whole.
    EXPECT_EQ(shown[0].toMap()["path"].toString(), "~/many/item0");
    EXPECT_EQ(shown[3].toMap()["path"].toString(), "/mnt/backup/many/item3");
    EXPECT_EQ(shown[0].toMap()["note"].toString(), "");
    EXPECT_EQ(shown[1].toMap()["note"].toString(), "a note");
    EXPECT_FALSE(shown[1].toMap()["inPile"].toBool());
    EXPECT_TRUE(shown[2].toMap()["inPile"].toBool());
    EXPECT_EQ(cell(model, 0, Role::SubcategoryRole).toString(), "");
    // No subcategory is shown as an empty string. The size is 120 items × 1000 bytes, shown as
    // "120 KB".
    EXPECT_EQ(cell(model, 0, Role::SizeTextRole).toString(), "120 KB");
}

TEST(SuggestionList, TheEvidenceLeavesOutTheReasonTheCardAlreadyShows) {
    SuggestionListModel model;
    // The middle evidence line repeats the reason word for word.
    model.setContent({Suggestion("r", "Title", StorageCategory::caches, std::nullopt,
                                 SafetyLevel::regenerable, "Rebuilt when needed.",
                                 {Evidence::observed("2 items, 2 KB on disk"),
                                  Evidence::inferred("Rebuilt when needed."),
                                  Evidence::inferred("To get it back: open the app")},
                                 itemsUnder("/h/r", 2))},
                     ReviewPile());

    QStringList lines;
    for (const QVariant& line : cell(model, 0, Role::EvidenceRole).toList()) {
        lines.append(line.toMap()["text"].toString());
    }
    // Only that repeated line is dropped; the observed line and the other inferred line keep their
    // order.
    EXPECT_EQ(lines, (QStringList{"2 items, 2 KB on disk", "To get it back: open the app"}));
    EXPECT_EQ(cell(model, 0, Role::ReasonRole).toString(), "Rebuilt when needed.");
}

TEST(SuggestionList, AddsThroughTheScanModelItemByItemThenWhole) {
    const testing::FixtureHome home;
    ScanModel scanModel;
    SuggestionListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // With a scan model set, pile actions go to the scan model's pile, and the model follows that
    // pile's changes.
    model.setScanModel(&scanModel);
    model.setContent({makeSuggestion("rule", SafetyLevel::regenerable, itemsUnder("/h/r", 3))},
                     scanModel.pile()->entries());

    // The arguments are the suggestion's row, then the item's index within that suggestion.
    model.addItemToPile(0, 1);
    model.addItemToPile(0, 1);  // the pile refuses the same path twice
    model.addItemToPile(0, 7);  // out of range: nothing
    ASSERT_EQ(scanModel.pile()->entries().count(), 1u);
    // The pile entry records the rule of the suggestion the item was added from.
    EXPECT_EQ(scanModel.pile()->entries().entries()[0].ruleID, "rule");
    EXPECT_TRUE(cell(model, 0, Role::ItemsRole).toList()[1].toMap()["inPile"].toBool());
    // One item of three on the pile leaves the card partly piled, so it still offers "Clean".
    EXPECT_EQ(cell(model, 0, Role::MainButtonTextRole).toString(), "Clean");

    // Adding the whole card puts the other two items in as well; item 1, already there, is not
    // added twice, giving 3 entries.
    model.addToPile(0);
    EXPECT_EQ(scanModel.pile()->entries().count(), 3u);
    EXPECT_EQ(cell(model, 0, Role::MainButtonTextRole).toString(), "In pile");

    // This removes the item from the pile directly, without calling `setContent` again. The button
    // still changes, which shows the model follows the pile.
    scanModel.pile()->remove("/h/r/item0");
    EXPECT_EQ(cell(model, 0, Role::MainButtonTextRole).toString(), "Clean");
}

// A small home with files of three kinds, classified by the real classifier.
StorageBreakdown breakdownOf(const std::string& home, const std::vector<std::string>& files) {
    // Each file is three times the size of the one before (1000, 3000, 9000 bytes), so each kind
    // gets its own distinct total.
    std::vector<FileNodePtr> children;
    std::int64_t size = 1000;
    for (const std::string& file : files) {
        children.push_back(fileNode(home + "/" + file, size));
        size *= 3;
    }
    auto root = folderNode(home, children);
    return StorageBreakdown::compute(root, FileClassifier(HomePlaces(home)), 3, 5);
}

// After `setContent`, each category's header row is followed by that category's kinds, in the
// breakdown's order. Before anything is selected, the detail shows the breakdown's first kind.
TEST(Categories, HeadersThenKindsAndTheLargestKindUntilOneIsChosen) {
    CategoryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(model.isEmpty());
    EXPECT_FALSE(model.detail()->hasKind());

    const auto breakdown = breakdownOf("/home/u", {"a.pdf", "b.mp4", "c.zip"});
    model.setContent(breakdown, {}, {});
    ASSERT_FALSE(model.isEmpty());
    int row = 0;
    for (const auto& category : breakdown.categories()) {
        EXPECT_TRUE(cell(model, row++, CategoryListModel::IsHeaderRole).toBool());
        for (const auto& kind : breakdown.kinds(category.category)) {
            EXPECT_EQ(cell(model, row++, CategoryListModel::KindRole).toString(),
                      QString::fromUtf8(rawValue(kind.kind)));
        }
    }
    EXPECT_EQ(row, model.rowCount());
    EXPECT_EQ(model.selectedRow(), -1);
    EXPECT_EQ(model.detail()->kind(), QString::fromUtf8(rawValue(breakdown.kinds()[0].kind)));

    // Selecting a header row is ignored and leaves the selection at -1.
    model.select(0);  // a header: not selectable
    EXPECT_EQ(model.selectedRow(), -1);
    const int last = model.rowCount() - 1;
    model.select(last);
    EXPECT_EQ(model.selectedRow(), last);
    EXPECT_EQ(model.detail()->kind(), cell(model, last, CategoryListModel::KindRole).toString());
}

// What a Linux home holds goes by names of its own in either language: the
// toolchains are developer tools, and an AppImage is an application.
TEST(Categories, ToolchainsAreDeveloperToolsAndAnAppImageIsAnApplication) {
    // One toolchain file under .cargo and one AppImage under Applications: two kinds, whose titles
    // are checked in two languages.
    const std::string home = "/home/u";
    const auto root = folderNode(
        home, {folderNode(home + "/.cargo", {fileNode(home + "/.cargo/cargo", 5000)}),
               folderNode(home + "/Applications",
                          {fileNode(home + "/Applications/Obsidian-1.5.3.AppImage", 9000)})});
    const auto breakdown = StorageBreakdown::compute(root, FileClassifier(HomePlaces(home)), 3, 5);
    struct Case {
        const char* language;
        QMap<QString, QString> titles;
    };
    const Case cases[] = {
        {"en", {{"applications", "Applications"}, {"developerTools", "Developer tools"}}},
        {"it",
         {{"applications", "Applicazioni"}, {"developerTools", "Strumenti per sviluppatori"}}},
    };
    for (const auto& c : cases) {
        // The language is process-wide and read when rows are made, so each case builds a new
        // model after setting it.
        ui::Texts::setLanguage(QString::fromUtf8(c.language));
        CategoryListModel model;
        model.setContent(breakdown, {}, {});
        QMap<QString, QString> titles;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (!cell(model, row, CategoryListModel::IsHeaderRole).toBool()) {
                titles.insert(cell(model, row, CategoryListModel::KindRole).toString(),
                              cell(model, row, CategoryListModel::TitleRole).toString());
            }
        }
        EXPECT_EQ(titles, c.titles) << c.language;
    }
    // The language is set back so later tests compare English texts.
    ui::Texts::setLanguage(QStringLiteral("en"));
}

TEST(Categories, AKindMissingFromANewScanLeavesTheDetailEmpty) {
    CategoryListModel model;
    // The last row is a kind row, because a header is always followed by at least one kind.
    model.setContent(breakdownOf("/home/u", {"a.pdf", "b.mp4"}), {}, {});
    const int last = model.rowCount() - 1;
    const QString chosen = cell(model, last, CategoryListModel::KindRole).toString();
    model.select(last);

    // The new scan has only a zip file, and the assertion makes sure its kind differs from the
    // chosen one.
    const auto second = breakdownOf("/home/u", {"x.zip"});
    ASSERT_NE(QString::fromUtf8(rawValue(second.kinds()[0].kind)), chosen);
    // When the chosen kind is missing from the new content, the selection is cleared and the
    // detail is left empty, rather than moved to another row.
    model.setContent(second, {}, {});
    EXPECT_FALSE(model.detail()->hasKind());
    EXPECT_EQ(model.selectedRow(), -1);
}

TEST(Categories, DetailSharesRelatedSuggestionsAndLargestItems) {
    // A single file makes its kind 100% of the scan, and this file is also on the pile.
    const auto breakdown = breakdownOf("/home/u", {"only.mp4"});
    const auto& total = breakdown.kinds()[0];
    const std::string kindTitle(title(total.kind));
    ReviewPile pile;
    pile.add({"/home/u/only.mp4", 1000, std::nullopt});
    CategoryListModel model;
    // Only "one" and "two" carry the kind's title as subcategory. Their 2 + 1 items of 1000 bytes
    // give "2 suggestions · 3 KB"; "untitled" and "other" are not counted.
    model.setContent(
        breakdown,
        {makeSuggestion("one", SafetyLevel::needsReview, itemsUnder("/o", 2), kindTitle),
         makeSuggestion("two", SafetyLevel::needsReview, itemsUnder("/t", 1), kindTitle),
         makeSuggestion("untitled", SafetyLevel::needsReview, itemsUnder("/u", 9)),
         makeSuggestion("other", SafetyLevel::needsReview, itemsUnder("/x", 9), "Something else")},
        pile);
    KindDetailModel& detail = *model.detail();
    EXPECT_EQ(detail.shareText(), "100% of the scan");
    EXPECT_EQ(detail.relatedText(), "2 suggestions · 3 KB");
    ASSERT_EQ(detail.largest().size(), 1);
    EXPECT_TRUE(detail.largest()[0].toMap()["inPile"].toBool());
    ASSERT_EQ(detail.owners().size(), 1);
    EXPECT_DOUBLE_EQ(detail.owners()[0].toMap()["fraction"].toDouble(), 1.0);
}

TEST(Categories, TheBytesOfTheHomeFolderItselfAreOwnedByTheHomeFolder) {
    KindDetailModel detail;
    // The breakdown's owner of what lies in no folder below the home: "/".
    detail.setContent(
        StorageBreakdown::KindTotal{
            FileKind::other, 12'288, {{"Projects", 8'192}, {"/", 4'096}}, {}},
        12'288, {}, ReviewPile());
    QStringList names;
    for (const QVariant& owner : detail.owners()) {
        names.append(owner.toMap()["name"].toString());
    }
    EXPECT_EQ(names, (QStringList{"Projects", "Home folder"}));
}

TEST(Categories, TheTrashAmongTheLargestItemsIsNotOfferedForThePile) {
    testing::FixtureHome home;
    CategoryListModel model;
    // The Trash folder is given as a file path, so it appears as one large item of the scan.
    model.setContent(breakdownOf(home.path(), {"notes.txt", ".local/share/Trash"}), {}, {});
    ScanModel scanModel;
    model.detail()->setScanModel(&scanModel);
    std::map<QString, bool> offered;
    // This walks every row, headers included. A header does not change the selection, so the
    // previous kind's items are offered again, and the pile refuses them as duplicates.
    for (int kind = 0; kind < model.rowCount(); ++kind) {
        model.select(kind);
        for (const QVariant& item : model.detail()->largest()) {
            // An item counts as offered unless it is marked protected.
            offered[item.toMap()["path"].toString()] = !item.toMap()["isProtected"].toBool();
        }
        for (int item = 0; item < model.detail()->largest().size(); ++item) {
            // Adding a protected item, like the Trash, puts nothing on the pile.
            model.detail()->addToPile(item);
        }
    }
    // Shown from the home, as everywhere else.
    EXPECT_EQ(offered,
              (std::map<QString, bool>{{"~/.local/share/Trash", false}, {"~/notes.txt", true}}));
    ASSERT_EQ(scanModel.pile()->entries().count(), 1u);
    // The pile stores the absolute path, although the detail shows it from "~".
    EXPECT_EQ(scanModel.pile()->entries().entries()[0].path, home / "notes.txt");
}

// Selects the row of kind; its row, or -1 when the sidebar has none.
int selectKind(CategoryListModel& model, const QString& kind) {
    for (int row = 0; row < model.rowCount(); ++row) {
        if (cell(model, row, CategoryListModel::KindRole).toString() == kind) {
            model.select(row);
            return row;
        }
    }
    return -1;
}

// The size shown on the header of category.
QString categorySize(const CategoryListModel& model, const QString& category) {
    // A kind row can share its category text with the header, so `IsHeaderRole` is checked first.
    for (int row = 0; row < model.rowCount(); ++row) {
        if (cell(model, row, CategoryListModel::IsHeaderRole).toBool() &&
            cell(model, row, CategoryListModel::CategoryRole).toString() == category) {
            return cell(model, row, CategoryListModel::SizeTextRole).toString();
        }
    }
    return {};
}

// A scanned fixture home with two disk images and a text file; the larger
// image then goes to the fixture home's Trash through the pile. One sidebar
// is shown at the commit, the other is made afterwards, as when the tab is
// shown again.
TEST(Categories, WhatACommitMovedLeavesTheLargestItemsAndTheSizes) {
    // The size texts compared below are English, so the language is fixed first.
    ui::Texts::setLanguage(QStringLiteral("en"));
    testing::SettingsFolder settings;
    testing::FixtureHome home;
    const std::string moved = home / "Downloads/old.iso";
    const std::string kept = home / "Downloads/new.iso";
    testing::writeAgedFile(moved, 3'000'000, 1);
    // Sizes are 3 MB for the moved image and 1 MB for the kept one. The sizes compared later are
    // the scan's allocated sizes, not these lengths.
    testing::writeAgedFile(kept, 1'000'000, 1);
    testing::writeAgedFile(home / "Documents/notes.txt", 1'000'000, 1);
    ScanModel scan;
    ASSERT_TRUE(scan.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scan.isScanning(); }, 60'000));
    const auto bytesOf = [&](const std::string& path) {
        return scan.root()->nodeAt(path)->allocatedSize();
    };
    const std::int64_t movedBytes = bytesOf(moved);
    const std::int64_t keptBytes = bytesOf(kept);
    // This is everything in the home apart from the two images, the text file included.
    const std::int64_t restBytes = scan.root()->allocatedSize() - movedBytes - keptBytes;
    const QString images = QString::fromUtf8(rawValue(FileClassifier::fileKind("old.iso")));
    const QString category =
        QString::fromUtf8(rawValue(tandor::category(FileClassifier::fileKind("old.iso"))));

    CategoryListModel shown;
    shown.setScanModel(&scan);
    ASSERT_GE(selectKind(shown, images), 0);
    ASSERT_EQ(shown.detail()->largest().size(), 2);
    // The moved image goes onto the pile with its allocated size, which is the figure the
    // breakdown counts.
    ASSERT_TRUE(scan.pile()->add({moved, movedBytes, std::nullopt}));
    testing::commitPile(scan);
    ASSERT_TRUE(scan.changes()->isTrashed(moved)) << scan.pile()->lastCommitMessage().toStdString();
    // `shown` was built before the commit and must drop the moved image without a new scan.
    EXPECT_EQ(shown.detail()->largest().size(), 1) << "the item leaves at once";

    // `later` is built from the same scan after the commit. It must match `shown`, as when the tab
    // is opened again.
    CategoryListModel later;
    later.setScanModel(&scan);
    ASSERT_GE(selectKind(later, images), 0);
    const QString keptText = ui::Texts::byteCount(keptBytes);
    for (CategoryListModel* model : {&shown, &later}) {
        const KindDetailModel& detail = *model->detail();
        ASSERT_EQ(detail.largest().size(), 1);
        EXPECT_EQ(detail.largest()[0].toMap()["path"].toString(), "~/Downloads/new.iso");
        // The new size may arrive after the commit returns, so it is polled for up to twenty
        // seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return detail.sizeText() == keptText; }, 20'000))
            << detail.sizeText().toStdString();
        EXPECT_EQ(categorySize(*model, category), keptText);
        // The moved image still takes its space in the home's Trash.
        EXPECT_EQ(detail.shareText(),
                  results::uiText("%lld%% of the scan",
                                  {qlonglong(*results::sharePercent(
                                      keptBytes, keptBytes + restBytes + movedBytes))}));
    }
}

// The size shown on the row of kind.
QString kindSize(const CategoryListModel& model, const QString& kind) {
    // Returns an empty string when no row has that kind.
    for (int row = 0; row < model.rowCount(); ++row) {
        if (cell(model, row, CategoryListModel::KindRole).toString() == kind) {
            return cell(model, row, CategoryListModel::SizeTextRole).toString();
        }
    }
    return {};
}

// What a commit moved to the Trash joins the Trash's row at once, as a new
// scan counts it, where the row kept the scan's figure until the next scan.
TEST(Categories, WhatACommitMovedJoinsTheTrash) {
    ui::Texts::setLanguage(QStringLiteral("en"));
    testing::SettingsFolder settings;
    testing::FixtureHome home;
    const std::string moved = home / "Downloads/old.iso";
    testing::writeAgedFile(moved, 30'000'000, 1);
    // The trash already holds one file with its info record, so the Trash row is not empty before
    // the commit.
    testing::writeAgedFile(home / ".local/share/Trash/files/earlier.bin", 2'000'000, 1);
    testing::writeFile(home / ".local/share/Trash/info/earlier.bin.trashinfo",
                       "[Trash Info]\nPath=/earlier.bin\nDeletionDate=2025-01-01T00:00:00\n");
    const auto scanned = [](ScanModel& scan) {
        ASSERT_TRUE(scan.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scan.isScanning(); }, 60'000));
    };
    const QString trash = QString::fromUtf8(rawValue(FileKind::trash));
    ScanModel scan;
    ASSERT_NO_FATAL_FAILURE(scanned(scan));
    CategoryListModel shown;
    shown.setScanModel(&scan);
    // This is the Trash row's size as the first scan counted it, before anything moves.
    const QString before = kindSize(shown, trash);
    ASSERT_TRUE(
        scan.pile()->add({moved, scan.root()->nodeAt(moved)->allocatedSize(), std::nullopt}));
    testing::commitPile(scan);
    ASSERT_TRUE(scan.changes()->isTrashed(moved)) << scan.pile()->lastCommitMessage().toStdString();

    // A second, independent scan after the commit gives the figure that a fresh scan reports for
    // the Trash.
    ScanModel again;
    ASSERT_NO_FATAL_FAILURE(scanned(again));
    CategoryListModel rescanned;
    rescanned.setScanModel(&again);
    const QString onDisk = kindSize(rescanned, trash);
    // The Trash figure must change, or the wait below would pass without the commit having any
    // effect.
    ASSERT_NE(onDisk, before);
    // The sidebar built before the commit must reach the fresh scan's figure, within twenty
    // seconds, without scanning again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return kindSize(shown, trash) == onDisk; }, 20'000))
        << kindSize(shown, trash).toStdString() << " where a new scan counts "
        << onDisk.toStdString();
}

TEST(FeatureTips, ClosingOneTipIsRememberedAndLeavesTheOtherOpen) {
    const testing::FixtureHome home;
    // User settings are pointed into the fixture home, and the "tips" group is cleared before and
    // after so every run starts with no tip closed.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(home / ".config"));
    QSettings().remove(QStringLiteral("tips"));
    {
        FeatureTip pile;
        EXPECT_FALSE(pile.dismissed());
        EXPECT_FALSE(pile.title().isEmpty());
        // Closing the tip writes that to the settings, so the new instance below, built on the
        // same settings, sees it dismissed.
        pile.close();
        EXPECT_TRUE(pile.dismissed());
    }
    FeatureTip again;
    EXPECT_TRUE(again.dismissed());
    FeatureTip keys;
    // Each tip is remembered separately; closing the default one leaves this one open.
    keys.setTip(FeatureTip::Tip::SwipeKeys);
    EXPECT_FALSE(keys.dismissed());
    EXPECT_TRUE(keys.message().contains(QChar(0x232B)));
    QSettings().remove(QStringLiteral("tips"));
}

}  // namespace
}  // namespace tandor
