/*
 * Tests for the browse pane. Pure geometry functions size the disk map's rows and bars, decide
 * which bars get drawn or labelled, pick their colours and find the bar under a point. BrowseState
 * keeps the stack of opened folders, the focus, the crumbs and one hover that the map and the list
 * share. FolderListModel shows the focused folder's children, orders them, exposes their roles and
 * sends items to a ScanModel's pile. Further tests check both views after a pile commit, and the
 * URI helpers used to reveal a file in the file manager.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <chrono>

#include "Browse/BrowseState.hpp"
#include "Browse/DiskMapGeometry.hpp"
#include "Browse/FolderListModel.hpp"
#include "PileCommitWait.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "Support/FileManagerReveal.hpp"
#include "TandorCore/ByteFormat.hpp"
#include "TandorCore/IcicleLayout.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/FileNodes.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using ::testing::ElementsAre;
using testing::fileNode;
using testing::folderNode;
using ::testing::IsEmpty;

// /h
//   Docs/          (Deep/ inside holds one file)
//   Empty/         (no children: not openable)
//   Tool.app/      (a bundle: shows its last-opened date)
//   big.bin
FileNodePtr sampleTree() {
    // Sizes: Docs holds 600 + 100 = 700 bytes, Tool.app 50, big.bin 1000 and Empty 0, so /h totals
    // 1750 bytes in four files. The share, hover and subtitle expectations below derive from these
    // numbers.
    return folderNode(
        "/h",
        {folderNode("/h/Docs", {fileNode("/h/Docs/a.txt", 600),
                                folderNode("/h/Docs/Deep", {fileNode("/h/Docs/Deep/x", 100)})}),
         folderNode("/h/Empty", {}), folderNode("/h/Tool.app", {fileNode("/h/Tool.app/bin", 50)}),
         fileNode("/h/big.bin", 1000)});
}

// Builds a bare cell whose id comes from depth and start, e.g. cell(2, 0.25, 0.5) gets
// "c2-0.250000", so cells in one list stay distinct for id comparisons. Every other field keeps
// its default.
IcicleCell cell(int depth, double start, double length) {
    IcicleCell made;
    made.id = "c" + std::to_string(depth) + "-" + std::to_string(start);
    made.depth = depth;
    made.start = start;
    made.length = length;
    return made;
}

// ---- Disk map geometry -------------------------------------------------------

TEST(DiskMapGeometry, RowsFollowTheDeepestCellAndRowHeightIsCapped) {
    // With no cells there is still one row; otherwise the count is the deepest depth plus one, so
    // depth 3 gives 4.
    EXPECT_EQ(diskmap::rows({}), 1);
    EXPECT_EQ(diskmap::rows({cell(0, 0, 1), cell(3, 0, 0.5), cell(1, 0, 1)}), 4);
    struct Case {
        double height;
        int rows;
        double rowHeight;
    };
    // The height is divided evenly over the rows (100 / 4 = 25) and capped at 40: 100 / 2 = 50
    // becomes 40, zero rows also give 40 rather than a division by zero, and a zero height gives
    // 0.
    for (const auto& c : {Case{100, 4, 25}, Case{100, 2, 40}, Case{100, 0, 40}, Case{0, 3, 0}}) {
        EXPECT_DOUBLE_EQ(diskmap::rowHeight(c.height, c.rows), c.rowHeight)
            << c.height << " / " << c.rows;
    }
    // x = start × width = 0.25 × 400 = 100, y = depth × rowHeight = 2 × 30 = 60, width = length ×
    // width = 0.5 × 400 = 200, and the height is the row height.
    EXPECT_EQ(diskmap::cellRect(cell(2, 0.25, 0.5), 400, 30), (diskmap::Rect{100, 60, 200, 30}));
}

TEST(DiskMapGeometry, ThinBarsAreSkippedAndOnlyWideTallBarsGetLabels) {
    struct Case {
        double width;
        double rowHeight;
        bool drawn;
        bool labelled;
    };
    // A bar is drawn from 1.5 px wide. A label needs more than 44 px (44 fails, 44.5 passes) and a
    // row height of at least 16 (15.9 fails), so the two tests are independent.
    for (const auto& c :
         {Case{1.4, 40, false, false}, Case{1.5, 40, true, false}, Case{44, 40, true, false},
          Case{44.5, 40, true, true}, Case{44.5, 16, true, true}, Case{44.5, 15.9, true, false}}) {
        const diskmap::Rect bar{0, 0, c.width, c.rowHeight};
        EXPECT_EQ(diskmap::isDrawn(bar), c.drawn) << c.width;
        EXPECT_EQ(diskmap::hasLabel(bar, c.rowHeight), c.labelled) << c.width << " " << c.rowHeight;
    }
}

TEST(DiskMapGeometry, FillFollowsBranchDepthAndKind) {
    struct Case {
        const char* what;
        int branch;
        int depth;
        bool isDirectory;
        bool smaller;
        std::size_t paletteIndex;  // ignored for gray fills
        double alpha;
    };
    // Alpha falls with depth, from 0.85 at depth 1 to 0.49 at depth 4, and stops at 0.4. A file
    // gets 0.6 of a folder's alpha at the same depth: 0.85 × 0.6 = 0.51 and 0.49 × 0.6 = 0.294.
    // Branch 9 lands on palette entry 1. The focus row (branch -1) and smaller-items cells are
    // gray; 99 marks those cases.
    const Case cases[] = {
        {"folder at depth 1", 0, 1, true, false, 0, 0.85},
        {"file at depth 1", 0, 1, false, false, 0, 0.51},
        {"folder at depth 4", 2, 4, true, false, 2, 0.49},
        {"file at depth 4", 2, 4, false, false, 2, 0.294},
        {"deeper than the floor", 3, 6, true, false, 3, 0.4},
        {"branch 9 wraps", 9, 1, true, false, 1, 0.85},
        {"focus row", -1, 0, true, false, 99, 0.35},
        {"smaller items", 4, 2, false, true, 99, 0.25},
    };
    for (const auto& c : cases) {
        IcicleCell made = cell(c.depth, 0, 1);
        made.branch = c.branch;
        made.isDirectory = c.isDirectory;
        if (c.smaller) {
            made.kind = IcicleCell::Kind::smallerItems(3);
        }
        const auto colour = diskmap::fill(made);
        EXPECT_NEAR(colour.alpha, c.alpha, 1e-9) << c.what;
        // Only real palette indices are compared against the palette; gray cases are recognised by
        // equal red and green channels.
        if (c.paletteIndex < 8) {
            EXPECT_EQ(colour.red, diskmap::palette()[c.paletteIndex].red) << c.what;
            EXPECT_EQ(colour.blue, diskmap::palette()[c.paletteIndex].blue) << c.what;
        } else {
            EXPECT_EQ(colour.red, colour.green) << c.what << " is gray";
        }
    }
}

TEST(DiskMapGeometry, HitTestingFindsTheCellUnderThePoint) {
    // At width 400, the depth-1 cells span x 0–200, 200–201.4 and 240–400, and row 1 spans y
    // 40–80. The middle cell is 1.4 px wide, below the 1.5 px drawing threshold, yet it still
    // takes hits. x = 220 lies in the gap between the cells.
    const std::vector<IcicleCell> cells{cell(0, 0, 1), cell(1, 0, 0.5), cell(1, 0.5, 0.0035),
                                        cell(1, 0.6, 0.4)};
    struct Case {
        const char* what;
        double x, y, width, rowHeight;
        std::optional<std::size_t> hit;
    };
    const Case cases[] = {
        {"top row", 10, 5, 400, 40, 0},
        {"boundary belongs to the right-hand cell", 200, 45, 400, 40, 2},
        {"a bar too thin to draw still answers", 201, 45, 400, 40, 2},
        {"empty space", 220, 45, 400, 40, std::nullopt},
        {"below the last row", 10, 85, 400, 40, std::nullopt},
        {"far below", 10, 1e300, 400, 40, std::nullopt},
        {"above the map", 10, -1, 400, 40, std::nullopt},
        {"left of the map", -1, 5, 400, 40, std::nullopt},
        {"no width", 0, 5, 0, 40, std::nullopt},
        {"no row height", 0, 5, 400, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto hit = diskmap::hitCell(cells, c.x, c.y, c.width, c.rowHeight);
        // ASSERT rather than EXPECT, so *c.hit is never read when one side is empty.
        ASSERT_EQ(hit.has_value(), c.hit.has_value()) << c.what;
        if (hit) {
            EXPECT_EQ(hit->id, cells[*c.hit].id) << c.what;
        }
    }
    EXPECT_EQ(diskmap::hitCell({}, 10, 5, 400, 40), std::nullopt);
}

// ---- Navigation --------------------------------------------------------------

class BrowseStateTest : public ::testing::Test {
  protected:
    // Every fixture test therefore starts at /h with an empty stack.
    void SetUp() override { browse.setRoot(tree); }

    // Linear search over the current layout. The returned reference points into browse.cells(), so
    // callers either use it at once or copy it, as the unopenable case does. Throwing turns a
    // missing cell into a test failure instead of a dangling reference.
    const IcicleCell& cellWithId(const std::string& id) {
        for (const auto& made : browse.cells()) {
            if (made.id == id) {
                return made;
            }
        }
        throw std::runtime_error("no cell " + id);
    }

    testing::FixtureHome home;
    // Declared before browse, so the tree exists when SetUp hands it over.
    FileNodePtr tree = sampleTree();
    BrowseState browse;
};

TEST_F(BrowseStateTest, OpeningAPathKeepsOnlyTheOpenableFoldersOnTheWay) {
    // The root is the focus but never on the stack; the crumbs still name it.
    EXPECT_EQ(browse.focus(), tree);
    EXPECT_THAT(browse.crumbs(), ElementsAre("h"));

    // A file's path opens the deepest folder that contains it. The root is left out of the stack,
    // and the map's first cell is the new focus.
    browse.openFolder("/h/Docs/Deep/x");
    EXPECT_THAT(browse.stack(), ElementsAre("/h/Docs", "/h/Docs/Deep"));
    EXPECT_EQ(browse.focus()->path(), "/h/Docs/Deep");
    EXPECT_THAT(browse.crumbs(), ElementsAre("h", "Docs", "Deep"));
    EXPECT_EQ(browse.cells().front().path, "/h/Docs/Deep");

    // Empty has no children, so nothing is pushed and the previous stack is dropped.
    browse.openFolder("/h/Empty");
    EXPECT_THAT(browse.stack(), IsEmpty());

    // For a path that is only partly in the tree, the existing openable prefix is kept.
    browse.openFolder("/h/Docs/missing/deeper");
    EXPECT_THAT(browse.stack(), ElementsAre("/h/Docs"));

    browse.openCrumb(0);
    EXPECT_THAT(browse.stack(), IsEmpty());
    EXPECT_EQ(browse.focus(), tree);
}

TEST_F(BrowseStateTest, TapsOnTheMapNavigateOrHighlight) {
    QSignalSpy stackChanges(&browse, &BrowseState::stackChanged);
    // With nothing above the root, tapping its bar changes nothing and emits no stackChanged.
    browse.tap(browse.cells().front());  // the root's own bar: nowhere further up
    EXPECT_EQ(stackChanges.count(), 0);

    // A file cannot be opened, so a tap only moves the shared hover to it.
    browse.tap(cellWithId("/h/big.bin"));
    EXPECT_THAT(browse.stack(), IsEmpty());
    EXPECT_EQ(browse.hovered(), "/h/big.bin");

    IcicleCell unopenable = cellWithId("/h/Docs");  // a folder the map cannot open
    unopenable.canOpen = false;
    browse.tap(unopenable);
    EXPECT_THAT(browse.stack(), IsEmpty());
    EXPECT_EQ(browse.hovered(), "/h/Docs");

    // Tapping a folder cell from the root opens the whole chain down to it, not just one level.
    browse.tap(cellWithId("/h/Docs/Deep"));
    EXPECT_THAT(browse.stack(), ElementsAre("/h/Docs", "/h/Docs/Deep"));

    // Tapping the focus bar, which comes first in cells(), goes up one level.
    browse.tap(browse.cells().front());
    EXPECT_THAT(browse.stack(), ElementsAre("/h/Docs"));

    // A smaller-items cell opens the folder named by its path, here /h/Docs/Deep, rather than
    // highlighting anything.
    IcicleCell smaller = cell(1, 0.9, 0.1);
    smaller.kind = IcicleCell::Kind::smallerItems(4);
    smaller.path = "/h/Docs/Deep";
    browse.tap(smaller);
    EXPECT_THAT(browse.stack(), ElementsAre("/h/Docs", "/h/Docs/Deep"));
}

TEST_F(BrowseStateTest, AFolderMissingFromTheTreeShowsTheRootMapAndAMissingList) {
    // A pushed path absent from the tree leaves the map on the root, and the list flags the folder
    // as missing and shows no rows. goBack brings back the root's four rows.
    browse.push("/h/Gone");
    EXPECT_EQ(browse.focus(), tree);
    EXPECT_EQ(browse.cells().front().path, "/h");
    EXPECT_TRUE(browse.folder()->folderMissing());
    EXPECT_EQ(browse.folder()->rowCount(), 0);
    browse.goBack();
    EXPECT_FALSE(browse.folder()->folderMissing());
    EXPECT_EQ(browse.folder()->rowCount(), 4);
}

TEST_F(BrowseStateTest, HoverIsSharedAndLeavingARowKeepsTheNewerOne) {
    browse.hoverFromMap(cellWithId("/h/Docs"));
    EXPECT_TRUE(browse.hoveredFromMap());
    EXPECT_EQ(browse.hovered(), "/h/Docs");
    // The details are name, size and share of the focus: 700 of 1750 bytes is 40%.
    EXPECT_EQ(browse.hoveredDetails(), QString::fromUtf8("Docs \u00B7 700 bytes \u00B7 40%"));

    browse.hoverFromList("/h/big.bin");
    EXPECT_FALSE(browse.hoveredFromMap());
    // A list hover replaces any earlier one. Leaving a row that is no longer the hovered one is
    // ignored; leaving the current one clears the hover and its details.
    browse.hoverFromList("/h/Empty");
    browse.leaveFromList("/h/big.bin");
    EXPECT_EQ(browse.hovered(), "/h/Empty");
    browse.leaveFromList("/h/Empty");
    EXPECT_EQ(browse.hovered(), std::nullopt);
    EXPECT_TRUE(browse.hoveredDetails().isEmpty());
}

TEST_F(BrowseStateTest, ANewTreeStartsFromItsTop) {
    browse.openFolder("/h/Docs");
    browse.hoverFromList("/h/Docs/a.txt");
    const auto other = sampleTree();
    // A new root clears the stack and the hover and focuses its top.
    browse.setRoot(other);
    EXPECT_THAT(browse.stack(), IsEmpty());
    EXPECT_EQ(browse.hovered(), std::nullopt);
    EXPECT_EQ(browse.focus(), other);

    // A null root empties the map and the list, and does not flag the folder as missing.
    browse.setRoot(nullptr);
    EXPECT_FALSE(browse.hasTree());
    EXPECT_THAT(browse.cells(), IsEmpty());
    EXPECT_EQ(browse.folder()->rowCount(), 0);
    EXPECT_FALSE(browse.folder()->folderMissing());
}

TEST(BrowseDetails, ShareAndNameOfTheHoveredCell) {
    struct Case {
        std::int64_t bytes;
        std::int64_t focus;
        const char* share;
    };
    // A zero focus gives "<1%", as does anything under 1%: 5 of 1000 is 0.5%. Halves round up: 15
    // of 1000 gives 2% and 25 of 1000 gives 3%.
    for (const auto& c : {Case{50, 0, "<1%"}, Case{5, 1000, "<1%"}, Case{10, 1000, "1%"},
                          Case{15, 1000, "2%"}, Case{25, 1000, "3%"}, Case{1000, 1000, "100%"}}) {
        EXPECT_EQ(BrowseState::shareText(c.bytes, c.focus), QString::fromUtf8(c.share))
            << c.bytes << " of " << c.focus;
    }
    IcicleCell smaller;
    smaller.name = "Smaller items";
    smaller.bytes = 15;
    smaller.kind = IcicleCell::Kind::smallerItems(0);
    // With a count of 0 the cell's own name is used; with a count, the text becomes "N smaller
    // items".
    EXPECT_EQ(BrowseState::details(smaller, 1000),
              QString::fromUtf8("Smaller items \u00B7 15 bytes \u00B7 2%"));
    smaller.kind = IcicleCell::Kind::smallerItems(3);
    EXPECT_EQ(BrowseState::details(smaller, 1000),
              QString::fromUtf8("3 smaller items \u00B7 15 bytes \u00B7 2%"));
}

// ---- Folder list -------------------------------------------------------------

class StaticReader final : public LastUsedReader {
  public:
    // Reports the given date for one path and no date for any other, so a test controls which rows
    // get a last-opened text.
    explicit StaticReader(std::string path, Date date) : path_(std::move(path)), date_(date) {}
    std::optional<Date> lastUsedDate(const std::string& path) const override {
        return path == path_ ? std::optional<Date>(date_) : std::nullopt;
    }

  private:
    std::string path_;
    Date date_;
};

QVariant roleOf(const FolderListModel& model, int row, FolderListModel::Role role) {
    return model.data(model.index(row), role);
}

TEST_F(BrowseStateTest, TheListShowsEveryChildLargestFirstWithItsShare) {
    FolderListModel& list = *browse.folder();
    // Fatal mode stops the test at the first inconsistency the tester finds in the model's index
    // and row answers.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(list.rowCount(), 4);
    struct Row {
        const char* name;
        double share;
        bool canOpen;
        bool showsLastOpened;
    };
    // Rows are sorted by size, largest first. The share is relative to the largest child, not to
    // the folder: Docs 700 / 1000 = 0.7 and Tool.app 50 / 1000 = 0.05. Only the file and the
    // bundle show a last-opened date.
    const Row rows[] = {{"big.bin", 1.0, false, true},
                        {"Docs", 0.7, true, false},
                        {"Tool.app", 0.05, true, true},
                        {"Empty", 0.0, false, false}};
    for (int row = 0; row < 4; ++row) {
        const auto& want = rows[row];
        EXPECT_EQ(roleOf(list, row, FolderListModel::NameRole).toString(), want.name);
        EXPECT_DOUBLE_EQ(roleOf(list, row, FolderListModel::ShareRole).toDouble(), want.share)
            << want.name;
        EXPECT_EQ(roleOf(list, row, FolderListModel::CanOpenRole).toBool(), want.canOpen)
            << want.name;
        EXPECT_EQ(roleOf(list, row, FolderListModel::ShowsLastOpenedRole).toBool(),
                  want.showsLastOpened)
            << want.name;
    }
    EXPECT_EQ(list.title(), "h");
    // The subtitle takes 1750 bytes as 1.8 KB and counts files at every depth: a.txt, x, bin and
    // big.bin.
    EXPECT_EQ(list.subtitle(), QString::fromUtf8("1.8 KB \u00B7 4 files"));

    list.open(0);  // a file: not a folder to open
    list.open(3);  // an empty folder
    EXPECT_THAT(browse.stack(), IsEmpty());
    // Opening a row pushes it; the same model then lists Docs' two children and takes its title.
    list.open(1);
    EXPECT_THAT(browse.stack(), ElementsAre("/h/Docs"));
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.title(), "Docs");
}

TEST(FolderList, ANameWithANewlineShowsItOnOneLine) {
    BrowseState browse;
    // The two-byte name sorts first, and its newline is shown as U+21B5.
    browse.setRoot(folderNode("/n", {fileNode("/n/line\nbreak.txt", 2), fileNode("/n/line", 1)}));
    FolderListModel& list = *browse.folder();
    EXPECT_EQ(list.data(list.index(0), FolderListModel::NameRole).toString(),
              QString::fromUtf16(u"line\u21B5break.txt"));
    EXPECT_EQ(list.data(list.index(1), FolderListModel::NameRole).toString(), "line");
}

TEST(FolderList, ChildrenOfZeroBytesAllHaveShareZero) {
    BrowseState browse;
    // With no bytes at all there is no largest child to divide by; every share is 0.
    browse.setRoot(folderNode("/z", {fileNode("/z/a", 0), fileNode("/z/b", 0)}));
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(roleOf(*browse.folder(), row, FolderListModel::ShareRole).toDouble(), 0.0);
    }
    // An empty folder still gets a subtitle, with zero bytes and zero files.
    browse.setRoot(folderNode("/e", {}));
    EXPECT_EQ(browse.folder()->rowCount(), 0);
    EXPECT_EQ(browse.folder()->subtitle(), QString::fromUtf8("0 bytes \u00B7 0 files"));
}

TEST_F(BrowseStateTest, OnlyAHoverFromTheMapScrollsTheList) {
    FolderListModel& list = *browse.folder();
    QSignalSpy scrolls(&list, &FolderListModel::scrollToRow);
    // A hover from the list highlights the row without asking the view to scroll.
    list.hoverEnter(1);
    EXPECT_TRUE(roleOf(list, 1, FolderListModel::HoveredRole).toBool());
    EXPECT_EQ(scrolls.count(), 0);

    // A map hover moves the highlight to Tool.app's row 2, clears row 1, and emits scrollToRow
    // once with that row.
    browse.hoverFromMap(cellWithId("/h/Tool.app"));
    EXPECT_FALSE(roleOf(list, 1, FolderListModel::HoveredRole).toBool());
    EXPECT_TRUE(roleOf(list, 2, FolderListModel::HoveredRole).toBool());
    ASSERT_EQ(scrolls.count(), 1);
    EXPECT_EQ(scrolls.front().front().toInt(), 2);

    // A map cell that is no row of this folder gets no scroll request.
    browse.hoverFromMap(cellWithId("/h/Docs/a.txt"));  // not a row of this folder
    EXPECT_EQ(scrolls.count(), 1);
}

TEST_F(BrowseStateTest, LastOpenedDatesArriveForFilesAndBundles) {
    using namespace std::chrono;
    const Date now = sys_days(year(2026) / 3 / 10) + hours(12);
    FolderListModel& list = *browse.folder();
    QSignalSpy loaded(&list, &FolderListModel::lastOpenedLoaded);
    // The first function gives a reader for a node and the second gives "now". Dates load
    // asynchronously, so the test waits for lastOpenedLoaded before reading the roles.
    list.setLastUsedSource(
        [now](const FileNodePtr&) {
            return std::make_shared<StaticReader>("/h/Tool.app", now - hours(24 * 3));
        },
        [now] { return now; });
    ASSERT_TRUE(loaded.wait(5000));
    // Tool.app is 72 hours older than now, giving "3 days ago". big.bin also shows the date, but
    // the reader has none for it, so its text is empty.
    EXPECT_EQ(roleOf(list, 2, FolderListModel::LastOpenedRole).toString(),
              "Last opened 3 days ago");
    EXPECT_TRUE(roleOf(list, 0, FolderListModel::LastOpenedRole).toString().isEmpty());
}

TEST_F(BrowseStateTest, AddingToThePileUsesTheExactPath) {
    ScanModel model;
    browse.setScanModel(&model);
    // Set again after the model is attached, so the rows come from the sample tree.
    browse.setRoot(tree);
    FolderListModel& list = *browse.folder();
    // The entry carries the row's exact path and its 700 bytes. A second add of the same row
    // returns false.
    ASSERT_TRUE(list.addToPile(1));
    EXPECT_EQ(model.pile()->entries().entries().front(),
              (ReviewPile::Entry{"/h/Docs", 700, std::nullopt}));
    EXPECT_TRUE(roleOf(list, 1, FolderListModel::InPileRole).toBool());
    EXPECT_FALSE(list.addToPile(1));

    list.open(1);
    // Inside a folder on the pile: refused, and the menu still offers it.
    EXPECT_FALSE(list.addToPile(0));
    EXPECT_FALSE(roleOf(list, 0, FolderListModel::InPileRole).toBool());
    EXPECT_EQ(model.pile()->count(), 1);
}

TEST_F(BrowseStateTest, AFolderHoldingTheTrashIsNotOfferedForThePile) {
    ScanModel model;
    browse.setScanModel(&model);
    // .local (900 bytes) sorts above notes.txt (100) and holds the Trash path, so row 0 is marked
    // protected and cannot be added.
    browse.setRoot(folderNode(
        home.path(),
        {folderNode(home / ".local", {folderNode(home / ".local/share",
                                                 {fileNode(home / ".local/share/Trash", 900)})}),
         fileNode(home / "notes.txt", 100)}));
    FolderListModel& list = *browse.folder();
    EXPECT_TRUE(roleOf(list, 0, FolderListModel::IsProtectedRole).toBool());
    EXPECT_FALSE(roleOf(list, 1, FolderListModel::IsProtectedRole).toBool());
    EXPECT_FALSE(list.addToPile(0));
    EXPECT_TRUE(list.addToPile(1));
    EXPECT_EQ(model.pile()->count(), 1);
}

// ---- After a commit -----------------------------------------------------------

std::vector<QString> rowNames(const FolderListModel& list) {
    std::vector<QString> names;
    for (int row = 0; row < list.rowCount(); ++row) {
        names.push_back(roleOf(list, row, FolderListModel::NameRole).toString());
    }
    return names;
}

// A scanned fixture home whose Downloads holds keep.bin and the folder Old;
// Old then goes to the fixture home's Trash through the pile. The browser
// shown at the commit has Old open and one of its files highlighted; the
// other is made afterwards, as when the tab is shown again.
TEST(BrowseAfterACommit, TheMovedItemLeavesTheListTheMapAndTheSizes) {
    testing::SettingsFolder settings;
    testing::FixtureHome home;
    const std::string downloads = home / "Downloads";
    const std::string old = downloads + "/Old";
    testing::writeAgedFile(downloads + "/keep.bin", 1'000'000, 1);
    testing::writeAgedFile(old + "/image.iso", 3'000'000, 1);
    ScanModel scan;
    // A real scan of the fixture home, polled until it finishes or 60 s pass. The sizes are read
    // before the commit, for comparison after it.
    ASSERT_TRUE(scan.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scan.isScanning(); }, 60'000));
    const std::int64_t homeBytes = scan.root()->allocatedSize();
    const std::int64_t oldBytes = scan.root()->nodeAt(old)->allocatedSize();
    const std::int64_t keptBytes = scan.root()->nodeAt(downloads + "/keep.bin")->allocatedSize();
    const std::int64_t downloadsBytes = scan.root()->nodeAt(downloads)->allocatedSize();

    BrowseState shown;
    shown.setScanModel(&scan);
    // Opens Old through its file, then hovers that file, so the open folder and the hover both
    // vanish with the commit.
    shown.openFolder(old + "/image.iso");
    shown.hoverFromList(old + "/image.iso");
    ASSERT_THAT(shown.stack(), ElementsAre(downloads, old));
    ASSERT_TRUE(scan.pile()->add({old, oldBytes, std::nullopt}));
    testing::commitPile(scan);
    // The pile's last message is printed when the move fails.
    ASSERT_TRUE(scan.changes()->isTrashed(old)) << scan.pile()->lastCommitMessage().toStdString();

    BrowseState later;
    later.setScanModel(&scan);
    later.openFolder(downloads);
    // Both states must agree: shown was open during the commit, later was built after it. The
    // stack falls back to Downloads, only keep.bin remains, no cell lies under Old, and Downloads'
    // bar loses Old's bytes.
    for (BrowseState* browse : {&shown, &later}) {
        EXPECT_THAT(browse->stack(), ElementsAre(downloads));
        const FolderListModel& list = *browse->folder();
        EXPECT_THAT(rowNames(list), ElementsAre("keep.bin"));
        EXPECT_EQ(list.subtitle().toStdString(), ByteFormat::string(keptBytes) + " \u00B7 1 file");
        for (const auto& cell : browse->cells()) {
            EXPECT_FALSE(cell.path.starts_with(old)) << cell.path;
        }
        EXPECT_EQ(browse->cells().front().bytes, downloadsBytes - oldBytes);
        // Old still takes its space in the home, in its Trash.
        EXPECT_EQ(browse->root()->allocatedSize(), homeBytes);
    }
    EXPECT_EQ(shown.hovered(), std::nullopt);
    shown.goBack();
    const FolderListModel& top = *shown.folder();
    const auto names = rowNames(top);
    // The row's position is not fixed, so it is looked up by name before its size text is read.
    const auto downloadsRow = std::find(names.begin(), names.end(), "Downloads");
    ASSERT_NE(downloadsRow, names.end());
    EXPECT_EQ(
        roleOf(top, static_cast<int>(downloadsRow - names.begin()), FolderListModel::SizeTextRole)
            .toString()
            .toStdString(),
        ByteFormat::string(keptBytes));
    // The views subtract the trashed item, while scan.root() still holds its node.
    EXPECT_NE(scan.root()->nodeAt(old), nullptr) << "the scanned tree stays as it was";
}

// ---- File manager ------------------------------------------------------------

TEST(FileManagerReveal, UrisKeepTheBytesAndParentsAreFolders) {
    // Bytes outside the plain set are percent-encoded one by one: the space as %20, the UTF-8 é as
    // %C3%A9, the raw 0xFF as %FF, and %, # and ? as well.
    EXPECT_EQ(FileManagerReveal::fileUri("/h/a b/caf\xC3\xA9"), "file:///h/a%20b/caf%C3%A9");
    EXPECT_EQ(FileManagerReveal::fileUri("/h/\xFF%#?"), "file:///h/%FF%25%23%3F");
    struct Case {
        const char* path;
        const char* parent;
    };
    // Going up from /h gives /; the root stays its own parent.
    for (const auto& c : {Case{"/h/Docs/a.txt", "/h/Docs"}, Case{"/h", "/"}, Case{"/", "/"}}) {
        EXPECT_EQ(FileManagerReveal::parentFolder(c.path), c.parent) << c.path;
    }
}

}  // namespace
}  // namespace tandor
