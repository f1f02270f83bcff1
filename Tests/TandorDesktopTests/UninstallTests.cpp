/*
 * Tests the uninstall side of the Smart tab from the data up to the window. Footer cases run
 * UninstallFooter::make on fixed plans and piles. The running-apps cases read a real process and a
 * fake process table. The leftover, app-list and home-scan cases build homes on disk and check
 * what is found and offered. The pane cases drive the main window by mouse, keys and accessibility
 * actions. The last case sends an AppImage and its leftovers to the trash and brings them back
 * from the history.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ApplicationEngine.hpp"
#include "History/HistoryModel.hpp"
#include "MainWindow.hpp"
#include "PileCommitWait.hpp"
#include "PutBackWait.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "SettingsFolder.hpp"
#include "Shell/HomeScan.hpp"
#include "Shell/ScanModel.hpp"
#include "Smart/InstalledAppList.hpp"
#include "Smart/RunningApps.hpp"
#include "Smart/UninstallDetailModel.hpp"
#include "Smart/UninstallFooter.hpp"
#include "TandorApps/LeftoverFinder.hpp"
#include "TandorApps/MeasuredBytes.hpp"
#include "TandorCore/ByteFormat.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/AppImageFixture.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

using testing::clickAndSettle;
using testing::itemWithText;
using testing::visibleItems;

using ::testing::ElementsAre;
using Note = UninstallFooter::Note;

// A bundle at path whose Info.plist (XML) names it.
void makeApp(const std::string& path, const std::string& bundleID, const std::string& name) {
    // Only the Info.plist is written, so the bundle has no executable unless a test copies one in,
    // as the running-apps test does.
    testing::writeFile(path + "/Contents/Info.plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<plist version=\"1.0\"><dict>"
                       "<key>CFBundleIdentifier</key><string>" +
                           bundleID + "</string><key>CFBundleName</key><string>" + name +
                           "</string></dict></plist>\n");
}

// Every leftover gets the same size, location, safety level and reason, so the footer cases differ
// only by each leftover's path and match.
Leftover leftover(std::string path, Leftover::Match match) {
    return {std::move(path), 1000, "Application Support", match, SafetyLevel::needsReview, "Data"};
}

// Every plan is a bundle named Editor with 5000 as its second field; only the identifier, path and
// leftovers vary between plans.
UninstallPlan planOf(std::string bundleID, std::string path, std::vector<Leftover> leftovers) {
    return {{std::move(path), std::move(bundleID), "Editor", std::nullopt, false, std::nullopt,
             AppBundle::Kind::bundle, std::nullopt},
            5000,
            std::move(leftovers),
            std::nullopt};
}

// None of these paths is created on disk; the footer cases use them only as strings.
const std::string support = "/home/u/Library/Application Support";
// One leftover is matched by bundle identifier and one by name. The Free case expects a suggestion
// of two items from these three entries, and the leftover-free Tool plan expects one.
const UninstallPlan editor =
    planOf("org.example.editor", "/home/u/Applications/Editor.app",
           {leftover(support + "/org.example.editor", Leftover::Match::bundleID),
            leftover(support + "/Editor", Leftover::Match::name)});

// One row of the table: name becomes the test's suffix, onPile is loaded into the pile first,
// running is passed on as it stands, and note, inPile and canAdd are the expected footer fields.
struct FooterCase {
    const char* name;
    UninstallPlan plan;
    std::vector<std::string> onPile;
    bool running;
    Note note;
    bool inPile;
    bool canAdd;
    // Items of the suggestion; 0 for none.
    std::size_t items;
};

class Footer : public ::testing::TestWithParam<FooterCase> {};

// Each case starts from an empty pile, so only the paths listed in onPile can affect inPile and
// canAdd.
TEST_P(Footer, SaysWhyAnAppCannotGoOnThePile) {
    const auto& test = GetParam();
    ReviewPile pile;
    for (const auto& path : test.onPile) {
        // The add must succeed, so a case whose pile paths the pile refuses stops here rather than
        // checking the footer.
        ASSERT_TRUE(pile.add({path, 1, std::nullopt}));
    }
    // The footer is built from the plan's default selection, as the detail shows it before any box
    // is touched.
    const auto footer = UninstallFooter::make(test.plan, test.plan.defaultSelection(), pile,
                                              test.running, std::chrono::system_clock::now());
    EXPECT_EQ(footer.note, test.note);
    EXPECT_EQ(footer.inPile, test.inPile);
    EXPECT_EQ(footer.canAdd, test.canAdd);
    // A missing suggestion counts as 0 items, so a case with items 0 passes both with no
    // suggestion and with an empty one.
    EXPECT_EQ(footer.suggestion ? footer.suggestion->items.size() : 0, test.items);
}

// The identifier com.apple.Notes gives the appleApp note and forbids adding, even when the app is
// also running. A running editor gets quitFirst and no add, yet keeps its two-item suggestion.
// Holding the app and its identifier leftover marks it inPile. Holding the whole support folder
// instead leaves inPile false and canAdd true.
INSTANTIATE_TEST_SUITE_P(
    States, Footer,
    ::testing::Values(FooterCase{"Free", editor, {}, false, Note::none, false, true, 2},
                      FooterCase{"Protected",
                                 planOf("com.apple.Notes", "/Applications/Notes.app", {}),
                                 {},
                                 false,
                                 Note::appleApp,
                                 false,
                                 false,
                                 0},
                      FooterCase{"ProtectedAndRunning",
                                 planOf("com.apple.Notes", "/Applications/Notes.app", {}),
                                 {},
                                 true,
                                 Note::appleApp,
                                 false,
                                 false,
                                 0},
                      FooterCase{"Running", editor, {}, true, Note::quitFirst, false, false, 2},
                      FooterCase{
                          "InPile",
                          editor,
                          {"/home/u/Applications/Editor.app", support + "/org.example.editor"},
                          false,
                          Note::none,
                          true,
                          false,
                          2},
                      FooterCase{"LeftoverCoveredByAPileFolder",
                                 editor,
                                 {"/home/u/Applications/Editor.app", support},
                                 false,
                                 Note::none,
                                 false,
                                 true,
                                 2},
                      FooterCase{"NoLeftovers",
                                 planOf("org.example.tool", "/home/u/Applications/Tool.app", {}),
                                 {},
                                 false,
                                 Note::none,
                                 false,
                                 true,
                                 1}),
    [](const auto& test) { return std::string(test.param.name); });

// The copied sleep binary runs from inside Fixture.app, so the process's executable path lies in a
// bundle whose plist names org.example.fixture.
TEST(RunningApps, FindsTheBundleOfARunningExecutable) {
    const testing::TemporaryFolder folder;
    const std::string bundle = folder / "Fixture.app";
    makeApp(bundle, "org.example.fixture", "Fixture");
    const std::string executable = bundle + "/Contents/MacOS/sleep";
    std::filesystem::create_directories(bundle + "/Contents/MacOS");
    std::filesystem::copy_file("/bin/sleep", executable);
    const ProcRunningApps running;
    // The identifier must be absent before the fork, so the later pass can only come from the
    // child.
    EXPECT_FALSE(running.snapshot().bundleIDs.contains("org.example.fixture"));

    // The child replaces itself with the copied sleep for 30 seconds; if exec fails, _exit(127)
    // keeps it from running the test's own code.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(executable.c_str(), "sleep", "30", nullptr);
        ::_exit(127);
    }
    // The snapshot is polled for up to 5000 ms, since the new process can appear in the table
    // after a delay.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return running.snapshot().bundleIDs.contains("org.example.fixture"); }, 5000));
    // The path is that of the running bundle, yet the answer must be false. A matching path alone
    // does not count, and this identifier differs from the plist's only by its capital F.
    EXPECT_FALSE(running.isRunning({bundle, "org.example.Fixture", "Fixture", std::nullopt, false,
                                    std::nullopt, AppBundle::Kind::bundle, std::nullopt}));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// Name and identifier are both "Editor" for every path, so in the next test only the path tells
// the AppImages apart.
AppBundle appImageAt(const std::string& path) {
    return {path,
            "Editor",
            "Editor",
            std::nullopt,
            false,
            std::nullopt,
            AppBundle::Kind::appImage,
            std::nullopt};
}

// A fake process table: an AppImage runs as a process's executable, or as the
// APPIMAGE variable of what its runtime started; what cannot be read counts
// for nothing.
TEST(RunningApps, AnAppImageRunsAsExecutableOrAsAProcesssAppImageVariable) {
    using namespace std::string_literals;
    const testing::TemporaryFolder folder;
    const std::string editor = folder / "Applications/Editor.AppImage";
    const std::string viewer = folder / "Applications/Viewer.AppImage";
    const std::string idle = folder / "Applications/Idle.AppImage";
    for (const auto& path : {editor, viewer, idle}) {
        testing::writeAppImage(path);
    }
    // The folder stands in for /proc and is passed to the ProcRunningApps constructor below. Each
    // numbered folder is a process.
    const std::string proc = folder / "proc";
    std::filesystem::create_directories(proc + "/10");
    // Process 10 runs the editor AppImage directly as its executable.
    std::filesystem::create_symlink(editor, proc + "/10/exe");
    // The environ file separates its variables with NUL bytes, as the kernel's does. The s suffix
    // keeps the embedded NULs in the string, since a plain literal would end at the first one.
    testing::writeFile(proc + "/20/environ", "HOME=/h\0APPIMAGE="s + viewer + "\0PATH=/bin\0"s);
    // The executable points into a mount folder that does not exist, so process 20 can be tied to
    // the viewer only through its APPIMAGE variable.
    std::filesystem::create_symlink("/tmp/.mount_viewer/usr/bin/viewer", proc + "/20/exe");
    // Process 30's environ is a directory and cannot be read as a file; the test expects this to
    // be skipped rather than to fail.
    std::filesystem::create_directories(proc + "/30/environ");
    std::filesystem::create_directories(proc + "/self");
    // The self entry points at Idle, yet Idle must count as not running, so self is not treated as
    // a process.
    std::filesystem::create_symlink(idle, proc + "/self/exe");
    std::filesystem::create_symlink(viewer, folder / "viewer-link");

    const ProcRunningApps running(proc);
    EXPECT_TRUE(running.isRunning(appImageAt(editor)));
    EXPECT_TRUE(running.isRunning(appImageAt(viewer)));
    EXPECT_TRUE(running.isRunning(appImageAt(folder / "viewer-link")));
    EXPECT_FALSE(running.isRunning(appImageAt(idle)));
}

TEST(RunningApps, TheEnclosingBundleIsTheInnermost) {
    // With a bundle nested in another, the deepest .app folder on the path is returned. For a path
    // with no .app folder, nullopt is returned.
    EXPECT_EQ(ProcRunningApps::enclosingBundle("/A/Outer.app/Contents/Helpers/In.app/Contents/x"),
              "/A/Outer.app/Contents/Helpers/In.app");
    EXPECT_EQ(ProcRunningApps::enclosingBundle("/usr/bin/sleep"), std::nullopt);
}

// A leftover row shows where it lies and why in the interface language,
// from whichever of the Library's folders or the platform's places it comes.
TEST(LeftoverRow, EveryLocationAndReasonIsShownInItalian) {
    const testing::TemporaryFolder home;
    // Nineteen folders, each given one file named after the editor's identifier, so each folder
    // should yield exactly one leftover.
    for (const std::string folder :
         {"Library/Application Support", "Library/Containers", "Library/Group Containers",
          "Library/Preferences", "Library/Preferences/ByHost", "Library/Application Scripts",
          "Library/Caches", "Library/HTTPStorages", "Library/WebKit", "Library/Cookies",
          "Library/Saved Application State", "Library/Logs", "Library/LaunchAgents", ".config",
          ".local/share", ".cache", ".local/state", ".var/app", ".local/share/applications"}) {
        testing::writeFile(home / (folder + "/org.example.editor.data"), "x");
    }
    const auto leftovers = LeftoverFinder(home.path())
                               .leftovers({home / "Editor.app",
                                           "org.example.editor",
                                           "Editor",
                                           std::nullopt,
                                           false,
                                           {},
                                           AppBundle::Kind::bundle,
                                           std::nullopt});
    // One leftover per folder; a folder the finder skips or counts twice changes this count.
    ASSERT_EQ(leftovers.size(), 19u);
    // In Italian, every location and reason must translate to something other than its English
    // source, so an untranslated string fails with its path.
    ui::Texts::setLanguage(QStringLiteral("it"));
    for (const auto& found : leftovers) {
        for (const std::string& text : {found.location, found.reason}) {
            EXPECT_NE(ui::Texts::localized(QString::fromStdString(text)),
                      QString::fromStdString(text))
                << found.path;
        }
    }
    // English is restored because the window tests below compare English texts such as "In pile".
    ui::Texts::setLanguage(QStringLiteral("en"));
}

// The names shown for a filter, after the listing arrived.
std::vector<std::string> namesShown(InstalledAppList& list, const QString& filter) {
    // Rows are read right after setFilter, so the filter has to take effect synchronously.
    list.setFilter(filter);
    std::vector<std::string> names;
    for (int row = 0; row < list.rowCount(); ++row) {
        names.push_back(
            list.data(list.index(row), InstalledAppList::NameRole).toString().toStdString());
    }
    return names;
}

TEST(InstalledAppList, FiltersNamesOnlyIgnoringLetterCase) {
    const testing::TemporaryFolder folder;
    // Émile lies in the Tools subfolder, so listing it proves the search descends below the given
    // folder.
    makeApp(folder / "Zed.app", "org.example.zed", "Zed Editor");
    makeApp(folder / "Atlas.app", "org.example.atlas", "Atlas");
    makeApp(folder / "Tools/Émile.app", "org.example.emile", "Émile");
    // The first field of Places is the list of folders searched; the other fields are left empty.
    InstalledAppList list([&] {
        return InstalledApps::Places{{folder.path()}, {}, {}, nullptr, {}};
    });
    // The listing loads asynchronously; rows are read only once loading has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isLoading(); }, 5000));

    // With the empty filter, all three names appear sorted by name. Émile lands between Atlas and
    // Zed, which plain byte order would put after Zed.
    EXPECT_THAT(namesShown(list, ""), ElementsAre("Atlas", "Émile", "Zed Editor"));
    EXPECT_THAT(namesShown(list, "editor"), ElementsAre("Zed Editor"));
    // Upper-case ÉMI finds Émile, so letter case is ignored for accented letters too.
    EXPECT_THAT(namesShown(list, "ÉMI"), ElementsAre("Émile"));
    // The identifier is not searched: org.example matches every bundle ID yet shows nothing.
    EXPECT_THAT(namesShown(list, "org.example"), ElementsAre());
    // A single space matches only "Zed Editor", the one name containing a space, so the filter is
    // not trimmed.
    EXPECT_THAT(namesShown(list, " "), ElementsAre("Zed Editor"));
}

// Two apps of one name are told apart by where each lies and by its size, in
// the list and in the opened app, where an AppImage's identifier said nothing.
TEST(InstalledAppList, TellsAppsOfOneNameApartByWhereTheyLieAndTheirSize) {
    const testing::FixtureHome home;
    const std::string kept = home / "Applications/Obsidian-1.5.AppImage";
    const std::string downloaded = home / "Downloads/Obsidian-1.4.AppImage";
    // The two copies differ in size (3,000,000 against 1,000,000 bytes), so their size texts
    // differ too.
    testing::writeAppImage(kept, true, 3'000'000);
    testing::writeAppImage(downloaded, true, 1'000'000);
    InstalledAppList list([&] {
        return InstalledApps::Places{
            {home / "Applications", home / "Downloads"}, {}, {}, nullptr, {}};
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isLoading(); }, 5000));
    // Both copies get a row even though their names are the same.
    ASSERT_EQ(list.rowCount(), 2);
    std::map<std::string, std::string> sizeByPlace;
    for (int row = 0; row < list.rowCount(); ++row) {
        const auto cell = [&](InstalledAppList::Role role) {
            return list.data(list.index(row), role).toString().toStdString();
        };
        EXPECT_EQ(cell(InstalledAppList::NameRole), "Obsidian");
        // The map orders its keys, so ElementsAre below compares ~/Applications first and
        // ~/Downloads second whatever the row order.
        sizeByPlace[cell(InstalledAppList::PlaceRole)] = cell(InstalledAppList::SizeTextRole);
    }
    // The expected text is computed with the same measuring and formatting, so no byte count is
    // hard-coded.
    const auto sizeOf = [](const std::string& path) {
        return ui::Texts::byteCount(measuredBytes(path)).toStdString();
    };
    // Places show the home folder as "~".
    EXPECT_THAT(sizeByPlace, ElementsAre(std::pair{"~/Applications", sizeOf(kept)},
                                         std::pair{"~/Downloads", sizeOf(downloaded)}));

    UninstallDetailModel detail;
    // The detail reads its apps from the list; setAppIndex takes the value of AppIndexRole, not
    // the row number.
    detail.setApps(&list);
    for (int row = 0; row < list.rowCount(); ++row) {
        const QModelIndex index = list.index(row);
        detail.setAppIndex(list.data(index, InstalledAppList::AppIndexRole).toInt());
        const QString place = list.data(index, InstalledAppList::PlaceRole).toString();
        // The subtitle is the row's place plus the file name, e.g.
        // "~/Applications/Obsidian-1.5.AppImage".
        EXPECT_EQ(detail.subtitle(),
                  place + (place == "~/Applications" ? "/Obsidian-1.5.AppImage"
                                                     : "/Obsidian-1.4.AppImage"));
    }
}

// The main window on a fixture home with one application in ~/Applications
// and two leftovers, on the Smart tab's Apps pane.
class AppsPaneTest : public testing::MainWindowFixture {
  protected:
    // One bundle and two leftovers, one in Caches and one in Preferences. A fatal failure in
    // loadWindow ends SetUp, and gtest then skips the test body.
    void SetUp() override {
        MainWindowFixture::SetUp();
        makeApp(home / "Applications/Editor.app", "org.example.editor", "Editor");
        testing::writeFile(home / "Library/Caches/org.example.editor/cache.db", "cache");
        testing::writeFile(home / "Library/Preferences/org.example.editor.plist", "prefs");
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        showTab("Smart");
    }

    // Scans, then shows the Apps pane with its list. The pane needs a
    // finished scan to be shown; the tab shows in every phase only through
    // the ready route.
    void openPane() {
        // The scan must start, and it may take up to 60 s on the fixture home.
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
        // A frame is drawn first so the pane picker is laid out before it is clicked.
        ASSERT_TRUE(testing::drawsAFrame(window));
        clickAndSettle(itemWithText(first("smartPanePicker"), QStringLiteral("Apps")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return first("appRow") != nullptr; }, 5000));
    }

    // Callers compare this text with "Add to pile" and "In pile".
    QString addButtonText() const {
        return first("uninstallAddButton")->property("text").toString();
    }
};

TEST_F(AppsPaneTest, AnAppGoesOnThePileWithTheChosenLeftoversAndComesBackWhenOneLeaves) {
    ASSERT_NO_FATAL_FAILURE(openPane());
    // Before any app is chosen, the detail shows the prompt instead.
    EXPECT_NE(itemWithText(window->contentItem(),
                           QStringLiteral("Choose an app to see what it keeps on your computer.")),
              nullptr);
    clickAndSettle(first("appRow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("uninstallAddButton") != nullptr; }, 5000));
    // The leftovers' rows are laid out once the search for them has come back.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return visibleItems(window->contentItem(), QStringLiteral("leftoverRow")).size() == 2;
        },
        5000));
    // Three items are the app and its two leftovers. Only the first eight characters are compared,
    // because the rest of the text holds a size.
    EXPECT_EQ(first("uninstallCount")->property("text").toString().left(8),
              QStringLiteral("3 items "));

    // Unticking the first leftover leaves two items.
    clickAndSettle(first("leftoverCheck"));
    EXPECT_EQ(first("uninstallCount")->property("text").toString().left(8),
              QStringLiteral("2 items "));
    clickAndSettle(first("uninstallAddButton"));
    // The pile gets the app and the one leftover still ticked.
    EXPECT_EQ(model.pile()->count(), 2);
    EXPECT_EQ(addButtonText(), QStringLiteral("In pile"));
    // Once its chosen items are on the pile, the app's button is greyed out.
    EXPECT_FALSE(first("uninstallAddButton")->isEnabled());

    // The pile panel's first row is the application.
    clickAndSettle(itemWithText(first("pilePanel"), QStringLiteral("⊗")));
    // Removing the app's row leaves only the leftover, and the app can be added again.
    ASSERT_EQ(model.pile()->count(), 1);
    EXPECT_EQ(addButtonText(), QStringLiteral("Add to pile"));
    EXPECT_TRUE(first("uninstallAddButton")->isEnabled());
}

// By keys and by a screen reader: Tab from the search reaches the list at
// its row, Return chooses the app, and a press on a leftover's box through
// the accessibility interface leaves it out as a click does.
TEST_F(AppsPaneTest, TheListTakesTabAndReturnAndALeftoverBoxAPress) {
    ASSERT_NO_FATAL_FAILURE(openPane());

    // Tab from the search field must land on the first app row.
    first("appSearchField")->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(window->activeFocusItem(), first("appRow"));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("uninstallCount") != nullptr; }, 5000));
    EXPECT_EQ(first("uninstallCount")->property("text").toString().left(8),
              QStringLiteral("3 items "));

    // The press goes through the accessibility action interface, not a mouse click, and must have
    // the same effect.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(first("leftoverCheck"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->actionInterface(), nullptr);
    box->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The count is polled with qWaitFor's default timeout of 5 s, because the press may not update
    // it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return first("uninstallCount")->property("text").toString().left(8) ==
               QStringLiteral("2 items ");
    }));
}

// Space on a leftover's box ticks it in place: the focus stays on that very
// box, where the list was made anew and the focus jumped from the box
// destroyed under it.
TEST_F(AppsPaneTest, SpaceOnALeftoversBoxLeavesTheFocusOnIt) {
    ASSERT_NO_FATAL_FAILURE(openPane());
    clickAndSettle(first("appRow"));
    // Up to 10 s is allowed here for the leftover search to come back.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return visibleItems(window->contentItem(), QStringLiteral("leftoverRow")).size() == 2;
        },
        10'000));
    auto* detail =
        first("appDetail")->findChild<UninstallDetailModel*>(QStringLiteral("uninstallDetail"));
    ASSERT_NE(detail, nullptr);
    // In fatal mode, the tester aborts the test the moment the leftovers model emits inconsistent
    // signals during the ticks below.
    QAbstractItemModelTester tester(detail->leftovers(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The window must be active for the key clicks to reach the focused box.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const QPointer<QQuickItem> box = first("leftoverCheck");
    box->forceActiveFocus(Qt::TabFocusReason);
    // The first Space unticks the box (2 items), the second ticks it again (3 items), each time on
    // the same box.
    for (const auto& [checked, count] :
         {std::pair{false, "2 items "}, std::pair{true, "3 items "}}) {
        QTest::keyClick(window, Qt::Key_Space);
        ASSERT_TRUE(testing::drawsAFrame(window));
        ASSERT_FALSE(box.isNull());
        // Streaming checked shows which of the two presses failed.
        EXPECT_EQ(window->activeFocusItem(), box.data()) << checked;
        EXPECT_EQ(box->property("checked").toBool(), checked);
        EXPECT_EQ(first("uninstallCount")->property("text").toString().left(8),
                  QString::fromLatin1(count));
    }
}

// Return on an app reads the app as its leftovers are known, from its
// heading. Space on "Add to pile" greys the button out: the focus stays in
// the app's detail, on the words that say what went onto the pile, never on
// the toolbar or the panel around. Ctrl+Z says the same words, off the pile.
TEST_F(AppsPaneTest, OpeningAnAppAddingItByKeysAndTakingItBackReadEachStep) {
    ASSERT_NO_FATAL_FAILURE(openPane());
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    first("appSearchField")->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Tab);
    // Tab reaches the first app row and Return opens it, as in the test above.
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* button = first("uninstallAddButton");
            return button != nullptr && button->isEnabled();
        },
        5000));
    // Once the detail is ready, the focus is on the app's name, so a screen reader starts from the
    // heading.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window->activeFocusItem() == first("uninstallName"); }, 5000));
    EXPECT_THAT(QAccessible::queryAccessibleInterface(first("uninstallName"))
                    ->text(QAccessible::Name)
                    .toStdString(),
                ::testing::MatchesRegex("Editor\\. .*Files it keeps in .*\\. 3 items, .*"));
    // Nothing was unticked, so Space on the button puts all three items on the pile.
    first("uninstallAddButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(testing::drawsAFrame(window));
    EXPECT_EQ(model.pile()->count(), 3);
    QQuickItem* focused = window->activeFocusItem();
    ASSERT_NE(focused, nullptr);
    // The focus must stay inside the app's detail after the button greys out.
    EXPECT_TRUE(first("appDetail")->isAncestorOf(focused));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(focused);
    ASSERT_NE(read, nullptr);
    const QString added = read->text(QAccessible::Name);
    EXPECT_THAT(added.toStdString(), ::testing::MatchesRegex("Editor, 3 items, .*, on the pile"));

    // Ctrl+Z takes it back in the same words.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(testing::drawsAFrame(window));
    EXPECT_EQ(model.pile()->count(), 0);
    read = QAccessible::queryAccessibleInterface(window->activeFocusItem());
    ASSERT_NE(read, nullptr);
    // The new name is the earlier one with its ending swapped. For example, "Editor, 3 items, X,
    // on the pile" becomes "Editor, 3 items, X, off the pile".
    EXPECT_EQ(read->text(QAccessible::Name),
              added.chopped(QStringLiteral("on the pile").size()) + "off the pile");
}

// Choosing Apps by the keys, by an arrow from Automations or by Space, takes
// the focus to the list of apps, so that a screen reader reads what the pane
// holds: each app with its size and where it lies.
TEST_F(AppsPaneTest, ChoosingAppsByTheKeysReadsTheAppsThePaneHolds) {
    // The pane is not opened with openPane here, because this test chooses Apps by keys instead of
    // a click.
    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Finds the picker's child whose text property matches, or nullptr if there is none.
    const auto segment = [&](const char* text) -> QQuickItem* {
        for (QQuickItem* each : first("smartPanePicker")->childItems()) {
            if (each->property("text").toString() == QString::fromUtf8(text)) {
                return each;
            }
        }
        return nullptr;
    };
    // Two routes: Right arrow with the focus on Automations, and Space with the focus on Apps.
    for (const auto& [from, key] :
         {std::pair{"Automations", Qt::Key_Right}, std::pair{"Apps", Qt::Key_Space}}) {
        // Each pass starts with Automations chosen, so the key itself has to switch to the Apps
        // pane.
        clickAndSettle(segment("Automations"));
        ASSERT_NE(segment(from), nullptr);
        segment(from)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, key);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return window->activeFocusItem() == first("appRow"); }, 5000))
            << from;
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(first("appRow"));
        ASSERT_NE(row, nullptr);
        EXPECT_THAT(row->text(QAccessible::Name).toStdString(),
                    ::testing::MatchesRegex("Editor, [0-9.]+ [kKMG]?B(ytes)?, ~/Applications"));
    }
}

// The scan hands the installers rule the AppImages' names with the bundles',
// those of the Applications folder and those the scan found elsewhere.
TEST(HomeScanInstalledApps, TheInstallerOfAnInstalledAppImageIsSuggested) {
    // The same check runs with the AppImage in Applications and in a folder elsewhere that the
    // scan finds.
    for (const char* kept : {"Applications", "Documents/Tools"}) {
        const testing::FixtureHome home;
        testing::writeAppImage(home / (std::string(kept) + "/Editor-1.2.3-x86_64.AppImage"), true,
                               2'000'000);
        // The installer carries a later version number than the installed AppImage, yet it must
        // still be matched to it by name.
        testing::writeFile(home / "Downloads/Editor-1.2.4.dmg", std::string(11'000'000, 'x'));
        const auto outcome = HomeScan::run(home.path(), {}, {});
        const auto installers = std::find_if(
            outcome.suggestions.begin(), outcome.suggestions.end(),
            [](const Suggestion& found) { return found.id == "installers.installedApps"; });
        ASSERT_NE(installers, outcome.suggestions.end()) << kept;
        ASSERT_EQ(installers->items.size(), 1u) << kept;
        // The only item offered is the .dmg; the installed AppImage itself is never offered.
        EXPECT_EQ(installers->items.front().path, home / "Downloads/Editor-1.2.4.dmg");
    }
}

// An AppImage in Downloads, however old, is the application itself until the
// Apps pane lists another copy of it elsewhere.
TEST(HomeScanInstalledApps, AnAppImageInDownloadsGoesOnlyWithAnotherCopyInApplications) {
    for (const bool anotherCopy : {false, true}) {
        const testing::FixtureHome home;
        const std::string downloaded = home / "Downloads/Editor-1.2.3-x86_64.AppImage";
        testing::writeAppImage(downloaded, true, 11'000'000);
        // The copy is made 90 days old, so its age alone would not get it offered.
        std::filesystem::last_write_time(
            downloaded, std::filesystem::file_time_type::clock::now() - std::chrono::days(90));
        if (anotherCopy) {
            // The second copy has another version, and it still counts as the same app.
            testing::writeAppImage(home / "Applications/Editor-1.4.0-x86_64.AppImage");
        }
        std::map<std::string, std::vector<std::string>> offered;
        for (const auto& suggestion : HomeScan::run(home.path(), {}, {}).suggestions) {
            for (const auto& item : suggestion.items) {
                offered[suggestion.id].push_back(item.path);
            }
        }
        using Paths = std::vector<std::string>;
        // The downloaded AppImage is offered only when another copy exists, and then under
        // installers.installedApps.
        EXPECT_EQ(offered["installers.installedApps"], anotherCopy ? Paths{downloaded} : Paths{})
            << anotherCopy;
        // It is never offered as a plain installer in Downloads, with or without the other copy.
        EXPECT_EQ(offered["downloads.installers"], Paths{}) << anotherCopy;
    }
}

// The main window on a fixture home that holds every base folder, scanned
// and on the Smart tab's Apps pane.
class AppImagePaneTest : public testing::MainWindowFixture {
  protected:
    // The cache and state folders are pointed into the fixture home before any window loads, so
    // leftovers written there are found.
    AppImagePaneTest() {
        basePlaces.set("XDG_CACHE_HOME", home / ".cache")
            .set("XDG_STATE_HOME", home / ".local/state");
    }

    // The window is loaded here, not in SetUp, so each test can write its files before the scan.
    void openPane() {
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        showTab("Smart");
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
        ASSERT_TRUE(testing::drawsAFrame(window));
        clickAndSettle(itemWithText(first("smartPanePicker"), QStringLiteral("Apps")));
        // The test waits for loading to end rather than for a row, because the list may rightly
        // stay empty.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto* list = window->findChild<QObject*>(QStringLiteral("installedAppList"));
                return list != nullptr && !list->property("loading").toBool();
            },
            5000));
    }

    testing::EnvironmentOverride basePlaces;
};

TEST_F(AppImagePaneTest, AnEmptyListSaysSo) {
    ASSERT_NO_FATAL_FAILURE(openPane());
    EXPECT_EQ(first("appRow"), nullptr);
    EXPECT_NE(first("noAppsText"), nullptr);
}

TEST_F(AppImagePaneTest, AnAppImageKeptInDownloadsIsListedFromTheScan) {
    // Only a scan finds this copy, since it lies in Downloads rather than in Applications.
    testing::writeAppImage(home / "Downloads/Editor-1.2.3-x86_64.AppImage", true, 2'000'000);
    ASSERT_NO_FATAL_FAILURE(openPane());
    ASSERT_NE(first("appRow"), nullptr);
    EXPECT_NE(itemWithText(first("appRow"), QStringLiteral("Editor")), nullptr);
}

TEST_F(AppImagePaneTest, AnAppImageGoesToTheTrashWithItsLeftoversAndComesBackFromTheHistory) {
    const std::string appImage = home / "Applications/Editor-1.2.3-x86_64.AppImage";
    testing::writeAppImage(appImage);
    const std::string entry = home / ".local/share/applications/org.example.Editor.desktop";
    // The desktop entry's command line names the AppImage in quotes and sets its name to Editor
    // Pro.
    testing::writeDesktopEntry(entry, "\"" + appImage + "\" %U", "Name=Editor Pro\n");
    const std::string settings = home / ".config/org.example.Editor/settings.json";
    const std::string cache = home / ".cache/org.example.Editor/cache.db";
    testing::writeFile(settings, "{}");
    testing::writeFile(cache, std::string(20'000, 'c'));
    ASSERT_NO_FATAL_FAILURE(openPane());

    ASSERT_NE(first("appRow"), nullptr);
    EXPECT_EQ(first("noAppsText"), nullptr);
    // The row shows the desktop entry's name, not the one the AppImage gives.
    EXPECT_NE(itemWithText(first("appRow"), QStringLiteral("Editor Pro")), nullptr);
    clickAndSettle(first("appRow"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("uninstallAddButton") != nullptr; }, 5000));
    // The leftover rows may show after the detail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("leftoverRow").size() == 3; }, 5000))
        << shown("leftoverRow").size();
    const auto* detail = window->findChild<QObject*>(QStringLiteral("uninstallDetail"));
    // The facts start with the AppImage's allocated size on disk, formatted as ByteFormat writes
    // it.
    EXPECT_TRUE(detail->property("factsText")
                    .toString()
                    .startsWith(QString::fromStdString(
                        "App " + ByteFormat::string(testing::allocatedBytes(appImage)) + " · ")));
    // Four items are the AppImage and its three leftovers.
    EXPECT_TRUE(first("uninstallCount")->property("text").toString().startsWith("4 items · "));

    clickAndSettle(first("uninstallAddButton"));
    ASSERT_EQ(model.pile()->count(), 4);
    // After the commit, all four paths must be gone from their places.
    testing::commitPile(model);
    for (const auto& path : {appImage, entry, settings, cache}) {
        EXPECT_FALSE(testing::isThere(path)) << path;
    }
    // Gone from the list and the detail, so it cannot be offered again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first("appRow") == nullptr; }, 5000));
    EXPECT_EQ(first("uninstallAddButton"), nullptr);
    const std::string trash = home / ".local/share/Trash";
    // The trash under .local/share keeps the file under its own name with its bytes unchanged,
    // plus a matching .trashinfo entry.
    EXPECT_EQ(testing::contentsOf(trash + "/files/Editor-1.2.3-x86_64.AppImage"),
              testing::appImageBytes());
    EXPECT_TRUE(testing::isThere(trash + "/info/Editor-1.2.3-x86_64.AppImage.trashinfo"));

    HistoryModel history(HistoryModel::Services::standard());
    history.reload();
    ASSERT_EQ(history.sessions().size(), 1u);
    // The single session holds all four moved items.
    const auto ids = history.restorableIDs(history.sessions().front());
    EXPECT_EQ(ids.size(), 4u);
    history.restore(ids);
    testing::waitForPutBack(history);
    EXPECT_EQ(testing::contentsOf(appImage), testing::appImageBytes());
    // The put-back AppImage must still be executable.
    EXPECT_NE(std::filesystem::status(appImage).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
    EXPECT_EQ(testing::contentsOf(settings), "{}");
    EXPECT_TRUE(testing::isThere(entry));
    EXPECT_TRUE(testing::isThere(cache));
}

}  // namespace
}  // namespace tandor
