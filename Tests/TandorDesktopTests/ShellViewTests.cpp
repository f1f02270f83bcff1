/*
 * Drives the real main window through mouse clicks, key presses and property reads, and checks
 * what it shows and what reaches the disk and the settings. findItem walks the visual tree by
 * object name, and the fixtures build on it: MainWindowTest loads the window on a fixture home
 * that holds Documents/notes.txt with onboarding already marked done. PendingRecoveryTest plans a
 * history entry and trashes the file before any window exists, which leaves a commit cut short for
 * the start to recover. TabStripTest loads the window once per language to measure the tab strip.
 * The relaunch and view-loading tests build their own engines or load single views with no shared
 * fixture.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAccessible>
#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ApplicationEngine.hpp"
#include "MainWindow.hpp"
#include "PileCommitWait.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "Shell/ShellSettings.hpp"
#include "Sorting/DialogFolderChooser.hpp"
#include "Sorting/SortingModel.hpp"
#include "Support/DiskChanges.hpp"
#include "Support/FileManagerReveal.hpp"
#include "Swipe/SwipeModel.hpp"
#include "TandorCore/StoreLock.hpp"
#include "TandorReview/CleanupHistory.hpp"
#include "TandorReview/HistoryJournal.hpp"
#include "TandorReview/SystemTrasher.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "ViewLoading.hpp"

namespace tandor {
namespace {

using testing::click;
using testing::itemWithText;

// The item of this object name anywhere in the visual tree (delegates and
// loaded items are not QObject children of the window), hidden ones too:
// these tests check that an item is there and hidden, which the benchmarks'
// findItem, looking for what shows, passes over.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
    // A null root gives null, so the walk can start from any item without checking it first.
    if (root == nullptr) {
        return nullptr;
    }
    // The root is tested before its children, making this a depth-first walk in child order: when
    // two items share a name, the first one met wins. Visibility is never checked.
    if (root->objectName() == name) {
        return root;
    }
    // childItems() follows the visual parent, which is how delegates and loaded items are reached
    // even when their QObject parent is elsewhere.
    for (auto* child : root->childItems()) {
        if (auto* found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The main window on a fixture home, splash dismissed, driven by real clicks
// and keys.
class MainWindowTest : public testing::MainWindowFixture {
  protected:
    // The base SetUp runs first; the folder and file below go into its home before the window
    // loads, so a scan started by a test finds them.
    void SetUp() override {
        MainWindowFixture::SetUp();
        std::filesystem::create_directories(home / "Documents");
        std::ofstream(home / "Documents/notes.txt") << "notes";
        // Past the first launch's onboarding: the welcome shows.
        QSettings().setValue("didFinishOnboarding", true);
        // A fatal failure in loading the window ends SetUp, and gtest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(loadWindow());
    }

    // Gives null when nothing in the window carries the name; most tests dereference the result at
    // once and so assume the item exists.
    QQuickItem* item(const char* name) const {
        return findItem(window->contentItem(), QString::fromUtf8(name));
    }

    QObject* contentState() const {
        return item("contentView")->property("state").value<QObject*>();
    }

    // Returned as std::string so that EXPECT_EQ compares it directly with string literals and
    // prints it readably on failure.
    std::string route() const {
        return item("content")->property("route").toString().toStdString();
    }
};

TEST_F(MainWindowTest, TheWindowCannotBeMadeSmallerThan900By560) {
    EXPECT_EQ(window->minimumWidth(), 900);
    EXPECT_EQ(window->minimumHeight(), 560);
}

TEST_F(MainWindowTest, BeforeTheFirstScanTheTabStripAndTheWelcomeShowWithoutAHeader) {
    // Idle phase on the default tab: the welcome route, with no header.
    EXPECT_EQ(route(), "emptyState");
    EXPECT_FALSE(item("summaryHeader")->isVisible());
    EXPECT_TRUE(item("viewTabBar")->isVisible());
    EXPECT_TRUE(item("pilePanel")->isVisible());
    // History shows at once, whatever the phase.
    click(item("tab:History"));
    EXPECT_EQ(route(), "history");
    // Leaving History while still idle goes back to the welcome and not to the Categories screen.
    click(item("tab:Categories"));
    EXPECT_EQ(route(), "emptyState");
}

TEST_F(MainWindowTest, WhileAScanRunsEveryTabButHistoryShowsItsProgress) {
    // The result is posted to this thread: it cannot arrive before the next
    // turn of the event loop.
    ASSERT_TRUE(model.scanHome());
    // Checked before any event is processed, so the scan has certainly not reported its result
    // yet.
    EXPECT_EQ(route(), "progress");
    EXPECT_FALSE(item("scanButton")->isEnabled());
    EXPECT_FALSE(item("summaryHeader")->isVisible());
    auto* tabs = item("viewTabBar");
    for (const char* tab : {"Categories", "Browse", "Smart"}) {
        // The bar's selected signal is invoked directly instead of clicking, so tabs outside the
        // visible strip can be chosen too.
        QMetaObject::invokeMethod(tabs, "selected", Q_ARG(QString, QString::fromUtf8(tab)));
        EXPECT_EQ(route(), "progress") << tab;
    }
    // Up to a minute for the scan of the fixture home to end; afterwards the scan button is
    // enabled again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
    EXPECT_TRUE(item("scanButton")->isEnabled());
}

TEST_F(MainWindowTest, TheWelcomesButtonScansTheHomeFolderIntoTheResults) {
    click(item("scanHomeButton"));
    // The welcome's button starts the same home scan as the toolbar; ready is the phase the test
    // needs before routes can change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    EXPECT_EQ(model.phase(), ScanModel::Phase::ready);
    // A ready scan lands on the default Suggestions tab.
    EXPECT_EQ(route(), "suggestions");
    EXPECT_TRUE(item("summaryHeader")->isVisible());
    EXPECT_TRUE(item("scanButton")->isEnabled());

    click(item("tab:Browse"));
    EXPECT_EQ(route(), "browse");
    click(item("tab:Swipe"));
    EXPECT_EQ(route(), "swipe");
    // The Swipe route really loads its view, not only a route name.
    EXPECT_NE(item("swipeView"), nullptr);
    click(item("tab:History"));
    EXPECT_EQ(route(), "history");
    // History hides the summary header even in the ready phase.
    EXPECT_FALSE(item("summaryHeader")->isVisible());
}

TEST_F(MainWindowTest, ASuggestionGoesOnThePileComesOffWithUndoAndThenToTheTrash) {
    // What the toolkit itself caches while the test runs stays out of the app caches.
    const testing::TemporaryFolder elsewhere;
    // The override changes the environment only for the life of this object.
    testing::EnvironmentOverride environment;
    environment.set("XDG_CACHE_HOME", elsewhere.path());
    // A cache folder under the fixture home, which the app-cache suggestion is expected to find.
    const std::string cache = home / "Library/Caches/com.example.app";
    std::filesystem::create_directories(cache);
    {
        // 60 MB of allocated blocks: more than the app-cache rule's minimum.
        const int fd = ::open((cache + "/blob").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        // posix_fallocate reserves real blocks; a file of the same length written sparsely would
        // take almost no space on disk. 60,000,000 bytes is the size the comment above relies on.
        ASSERT_EQ(::posix_fallocate(fd, 0, 60'000'000), 0);
        ::close(fd);
    }
    click(item("scanHomeButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    ASSERT_FALSE(model.suggestions().empty());

    // The first item with the text Clean found in the window is clicked; only one suggestion is
    // expected to carry it.
    click(itemWithText(window->contentItem(), QStringLiteral("Clean")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.pile()->count() == 1; }, 5'000));
    // The platform's standard Undo shortcut takes the last item back off the pile.
    QTest::keySequence(window, QKeySequence::Undo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.pile()->count() == 0; }, 5'000));
    click(itemWithText(window->contentItem(), QStringLiteral("Clean")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.pile()->count() == 1; }, 5'000));

    auto* trashButton = itemWithText(window->contentItem(), QStringLiteral("Move to Trash"));
    click(trashButton);
    // The confirmation lives in the window's overlay, outside the content.
    QQuickItem* confirm = nullptr;
    // The loop keeps going after a match, so the last visible item with the text wins; the pile's
    // own button is excluded because it carries the same text.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (auto* candidate : engine.rootObjects().first()->findChildren<QQuickItem*>()) {
                if (candidate != trashButton && candidate->isVisible() &&
                    candidate->property("text").toString() == QStringLiteral("Move to Trash")) {
                    confirm = candidate;
                }
            }
            return confirm != nullptr;
        },
        5'000));
    // The popup has to finish opening before a click on its button is delivered.
    ASSERT_TRUE(testing::popupOpened(confirm));
    click(confirm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.pile()->count() == 0; }, 5'000));
    // After the commit the cache folder has left the home entirely.
    EXPECT_FALSE(std::filesystem::exists(cache));
    // It now lies under the fixture home's XDG trash, kept under its own folder name with its file
    // inside.
    EXPECT_TRUE(std::filesystem::exists(home / ".local/share/Trash/files/com.example.app/blob"));
    // Only the start of the message is fixed; the part after the parenthesis depends on the size
    // moved.
    EXPECT_THAT(model.pile()->lastCommitMessage().toStdString(),
                ::testing::StartsWith("Moved 1 item ("));
}

// The text colour a button is drawn with.
QColor textColour(QQuickItem* button) {
    // Reads the colour of the button's content item, the label that draws its text.
    return button->property("contentItem").value<QQuickItem*>()->property("color").value<QColor>();
}

TEST_F(MainWindowTest, AnEmptyPilesButtonsAreDisabledAndLookIt) {
    auto* pile = item("pilePanel");
    auto* undo = itemWithText(pile, QStringLiteral("Undo"));
    auto* trash = itemWithText(pile, QStringLiteral("Move to Trash"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(trash, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(trash->isEnabled());
    // Both disabled buttons share one text colour, which is kept as the disabled colour for the
    // checks below.
    EXPECT_EQ(textColour(trash), textColour(undo));
    const QColor disabled = textColour(trash);
    // The click is delivered at once: a confirmation would be asked by now.
    click(trash);
    // Since a click on an enabled button would have opened the confirmation by now, confirming
    // still being false shows that the disabled button took no click.
    EXPECT_FALSE(pile->property("confirming").toBool());

    // Adding the notes file by hand, with size 5 and no extra value, enables the button without
    // any scan.
    model.pile()->add({home / "Documents/notes.txt", 5, std::nullopt});
    EXPECT_TRUE(trash->isEnabled());
    EXPECT_NE(textColour(trash), disabled);
    // Taking it off returns both the enabled state and the colour to their values for an empty
    // pile.
    model.pile()->remove(home / "Documents/notes.txt");
    EXPECT_FALSE(trash->isEnabled());
    EXPECT_EQ(textColour(trash), disabled);
}

// Escape cancels the commit confirmation, which opens on Cancel, and Return
// presses the focused button, without a click: Cancel leaves the pile and the
// file where they are, Move to Trash moves it. The one-item confirmation
// speaks of one item.
TEST_F(MainWindowTest, TheCommitConfirmationTakesEscapeAndReturnOnItsFocusedButton) {
    const std::string notes = home / "Documents/notes.txt";
    model.pile()->add({notes, 5, std::nullopt});
    auto* pile = item("pilePanel");
    // The confirmation is found as a QObject child of the pile panel, not in the visual tree, so
    // findChild is used here.
    auto* confirmation = pile->findChild<QObject*>(QStringLiteral("commitConfirmation"));
    ASSERT_NE(confirmation, nullptr);
    const auto openConfirmation = [&] {
        click(itemWithText(pile, QStringLiteral("Move to Trash")));
        // True once the popup reports opened, false after five seconds.
        return QTest::qWaitFor([&] { return confirmation->property("opened").toBool(); }, 5'000);
    };

    ASSERT_TRUE(openConfirmation());
    auto* content = confirmation->property("contentItem").value<QQuickItem*>();
    // With one item on the pile, the text speaks of "it" in the singular.
    EXPECT_NE(itemWithText(content, QStringLiteral("You can put it back from the Trash, or from "
                                                   "Tandor's history.")),
              nullptr);
    // Escape goes to the window; the popup closes and confirming clears, while the pile keeps its
    // item and the file stays where it is.
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pile->property("confirming").toBool(); }, 5'000));
    EXPECT_EQ(model.pile()->count(), 1);
    EXPECT_TRUE(std::filesystem::exists(notes));

    ASSERT_TRUE(openConfirmation());
    // Object name of whatever item currently holds active focus; an item without a name gives an
    // empty string.
    const auto focused = [&] { return window->activeFocusItem()->objectName().toStdString(); };
    // The confirmation opens with Cancel focused, so a Return without moving the focus cancels.
    EXPECT_EQ(focused(), "cancelMoveToTrash");
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pile->property("confirming").toBool(); }, 5'000));
    EXPECT_EQ(model.pile()->count(), 1);
    EXPECT_TRUE(std::filesystem::exists(notes));

    ASSERT_TRUE(openConfirmation());
    // One Tab moves the focus from Cancel to the confirming button.
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(focused(), "confirmMoveToTrash");
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.pile()->count() == 0; }, 5'000));
    // Return on the confirming button moves the notes file out of Documents and empties the pile.
    EXPECT_FALSE(std::filesystem::exists(notes));
    EXPECT_FALSE(pile->property("confirming").toBool());
}

// With no file manager and nothing to open a folder with, "Show in File
// Manager" says so in the window, with the item's path.
TEST_F(MainWindowTest, ARevealThatNothingAnswersSaysWhereTheItemIs) {
    // An empty folder stands in for the search path, so no file manager program is found.
    const testing::TemporaryFolder nothing;
    testing::EnvironmentOverride environment;
    // The browser variables are removed and the session bus address points at a socket that does
    // not exist, so every route for opening the folder comes to nothing.
    environment.set("PATH", nothing.path())
        .set("BROWSER", std::nullopt)
        .set("DEFAULT_BROWSER", std::nullopt)
        .set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + nothing.path() + "/no-bus");
    auto* notice = item("revealNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());

    // The reveal is called directly; the notice appears asynchronously once every attempt has
    // failed, hence the wait.
    FileManagerReveal::reveal(home / "Documents/notes.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }, 5'000));
    // Qt's own warning that it found nothing to open the folder with.
    testing::QmlWarnings::messages().clear();
    // The item's full path ends the sentence, followed by a full stop.
    EXPECT_EQ(item("revealNoticeText")->property("text").toString().toStdString(),
              "No file manager answered. The item is at " + (home / "Documents/notes.txt") + ".");
    // Where a screen reader reads it out.
    EXPECT_TRUE(item("revealNoticeText")->hasActiveFocus());
    click(itemWithText(notice, QStringLiteral("Close")));
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(MainWindowTest, TheToolbarsScanButtonStartsAScanAgain) {
    click(item("scanButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    // The root pointer of the first scan; a second scan replaces it, which is how the wait below
    // knows the rescan has finished.
    const FileNodePtr first = model.root();
    click(item("scanButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.root() != first; }, 60'000));
    EXPECT_EQ(model.phase(), ScanModel::Phase::ready);
}

TEST_F(MainWindowTest, AFailedScanShowsItsMessageInPlaceOfTheContent) {
    testing::EnvironmentOverride missing;
    // HOME points at a folder that does not exist, so the scan fails.
    missing.set("HOME", home / "gone");
    click(item("scanButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return route() == "failure"; }, 60'000));
    EXPECT_FALSE(model.isScanning());
    auto* message = item("failureMessage");
    ASSERT_NE(message, nullptr);
    // The failure route shows the model's failure message unchanged.
    EXPECT_EQ(message->property("text").toString(), model.failureMessage());
    // Plain text keeps any markup in the message from being rendered as rich text.
    EXPECT_EQ(message->property("textFormat").toInt(), Qt::PlainText);
    // After a failure the scan button is enabled again for another try.
    EXPECT_TRUE(item("scanButton")->isEnabled());
}

// The item's outline in the window.
QRectF sceneRect(QQuickItem* item) {
    // Top-left corner mapped into scene coordinates plus the item's own size; a scaled or rotated
    // item would report the wrong outline.
    return {item->mapToScene({0, 0}), item->size()};
}

TEST_F(MainWindowTest, ThePileTipStaysOverThePilePanelBesideItsRows) {
    auto* panel = item("pilePanel");
    auto* tip = panel->findChild<QObject*>(QStringLiteral("pileTip"));
    auto* rows = panel->findChild<QQuickItem*>(QStringLiteral("pileEntries"));
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(rows, nullptr);
    // The default size, the minimum size and a larger size are each laid out and drawn before the
    // tip is measured.
    for (const QSize size : {QSize(1100, 720), QSize(900, 560), QSize(1600, 1000)}) {
        window->resize(size);
        ASSERT_TRUE(testing::drawsAFrame(window));
        ASSERT_TRUE(tip->property("visible").toBool());
        // The tip's background item is measured, since that is where it is actually drawn.
        const QRectF shown = sceneRect(tip->property("background").value<QQuickItem*>());
        // The tip must lie wholly inside the panel; the message gives both horizontal spans to
        // show which edge it crosses.
        EXPECT_TRUE(sceneRect(panel).contains(shown))
            << size.width() << "x" << size.height() << ": the tip spans " << shown.left() << " to "
            << shown.right() << ", the panel " << sceneRect(panel).left() << " to "
            << sceneRect(panel).right();
        // It must also leave the rows uncovered, even in the smallest window.
        EXPECT_FALSE(sceneRect(rows).intersects(shown))
            << size.width() << "x" << size.height() << ": the tip covers the pile's rows";
    }
}

TEST_F(MainWindowTest, AClickOnThePileTipsCloseButtonClosesItForGood) {
    QQuickItem* close = item("closeTipButton");
    ASSERT_NE(close, nullptr);
    // The tip's popup has to be open before its close button can take the click.
    ASSERT_TRUE(testing::popupOpened(close));
    click(close);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !close->isVisible(); }, 10'000));
    // The dismissal is written to settings under the tip's key, so it stays closed the next time
    // the window loads.
    EXPECT_TRUE(QSettings().value(QStringLiteral("tips/PileTip/dismissed")).toBool());
}

// The help button's tooltip does not cover the menu it opened.
TEST_F(MainWindowTest, TheHelpButtonsTooltipGoesWhenItsMenuOpens) {
    auto* help = item("helpAndLanguageButton");
    auto* overlay = window->contentItem();
    const auto tooltip = [&] {
        return itemWithText(overlay, QStringLiteral("Tutorial and language"));
    };
    // Hovering over the button's centre is what brings up its tooltip.
    QTest::mouseMove(window, help->mapToScene({help->width() / 2, help->height() / 2}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tooltip() != nullptr; }, 10'000));
    click(help);
    // The menu has opened once its Tutorial entry can be found in the overlay.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return itemWithText(overlay, QStringLiteral("Tandor Tutorial")) != nullptr; },
        10'000));
    // The tooltip goes after the menu opens, while the menu itself stays.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tooltip() == nullptr; }, 10'000));
    EXPECT_TRUE(itemWithText(overlay, QStringLiteral("Tandor Tutorial")) != nullptr);
}

// The folder dialog opens in the home and later where the last choice was;
// "Use This Folder" takes the highlighted folder, else the folder shown, also
// one with no folders inside. Its dates are in the application's language.
TEST_F(MainWindowTest, TheFolderDialogTakesTheHighlightedFolderElseTheOneShown) {
    std::filesystem::create_directories(home / "Documents/Taxes");
    const QDateTime taxesChanged(QDate(2026, 12, 12), QTime(10, 30));
    // The folder's change time is set from the QDateTime's milliseconds through the system clock,
    // so the dialog and the expected text start from the same instant.
    std::filesystem::last_write_time(
        home / "Documents/Taxes",
        std::filesystem::file_time_type::clock::from_sys(std::chrono::system_clock::time_point(
            std::chrono::milliseconds(taxesChanged.toMSecsSinceEpoch()))));
    // Italian for the whole test; the guard struct below puts English back when the test ends,
    // including when an ASSERT returns early.
    ui::Texts::setLanguage(QStringLiteral("it"));
    const struct English {
        ~English() { ui::Texts::setLanguage(QStringLiteral("en")); }
    } english;
    auto* chooser = qobject_cast<DialogFolderChooser*>(model.sorting()->folderChooserObject());
    ASSERT_NE(chooser, nullptr);
    // The outer optional is empty until the chooser answers; an inner nullopt means the dialog was
    // cancelled.
    std::optional<std::optional<std::string>> answer;
    // Each question clears the last answer first, so a wait on has_value() sees only the new one.
    const auto ask = [&] {
        answer.reset();
        chooser->choose(QStringLiteral("Use This Folder"),
                        [&](std::optional<std::string> path) { answer = std::move(path); });
        // The question counts as asked once the accept entry is open in the overlay.
        ASSERT_NE(
            testing::openedMenuEntry(window->contentItem(), QStringLiteral("folderPickerAccept")),
            nullptr);
    };
    // The dialog shows in the window's overlay, among its items.
    auto* overlay = window->contentItem();
    const auto row = [&](const char* name) {
        return testing::firstVisibleItemWith(overlay, "name", QString::fromUtf8(name));
    };
    // A double click opens a folder, while a single click only highlights a row.
    const auto press = [&](QQuickItem* target, bool twice = false) {
        ASSERT_NE(target, nullptr);
        const QPoint center =
            target->mapToScene({target->width() / 2, target->height() / 2}).toPoint();
        if (twice) {
            QTest::mouseDClick(window, Qt::LeftButton, {}, center);
        } else {
            QTest::mouseClick(window, Qt::LeftButton, {}, center);
        }
    };
    const auto useThisFolder = [&] {
        press(itemWithText(overlay, QStringLiteral("Use This Folder")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10'000));
    };

    ask();
    ASSERT_NO_FATAL_FAILURE(press(row("Documents"), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row("Taxes") != nullptr; }, 10'000));
    // The row's date text comes from the same formatter as the application's own texts, in Italian
    // here.
    EXPECT_EQ(
        row("Taxes")->property("dateText").toString(),
        ui::Texts::dateTime(Date(std::chrono::milliseconds(taxesChanged.toMSecsSinceEpoch()))));
    EXPECT_THAT(row("Taxes")->property("dateText").toString().toStdString(),
                ::testing::HasSubstr("dic 2026"));
    ASSERT_NO_FATAL_FAILURE(press(row("Taxes")));
    ASSERT_NO_FATAL_FAILURE(useThisFolder());
    // The first choice: open Documents, highlight Taxes, accept, and the highlighted Taxes is
    // returned.
    EXPECT_EQ(*answer, home / "Documents/Taxes");

    ask();
    // The second dialog opens in Taxes, where the last choice was, so no Documents row is listed.
    EXPECT_EQ(row("Documents"), nullptr);
    ASSERT_NO_FATAL_FAILURE(useThisFolder());
    // Nothing is highlighted, and Taxes holds no folders, so accepting returns the folder shown,
    // Taxes.
    EXPECT_EQ(*answer, home / "Documents/Taxes");

    ask();
    ASSERT_NO_FATAL_FAILURE(press(item("folderPickerUp")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row("Taxes") != nullptr; }, 10'000));
    ASSERT_NO_FATAL_FAILURE(useThisFolder());
    // Up shows Documents, which lists Taxes again; with nothing highlighted, Documents itself is
    // returned.
    EXPECT_EQ(*answer, home / "Documents");

    ask();
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10'000));
    // Escape answers with an empty path, and the outer optional still gets a value.
    EXPECT_EQ(*answer, std::nullopt);
}

TEST_F(MainWindowTest, TheHelpMenusTutorialItemWritesTutorialOpen) {
    // The Help entry of the window's menu bar is clicked; the menu items appear asynchronously.
    click(testing::menuBarEntry(window, QStringLiteral("Help")));
    auto* tutorial = item("tutorialMenuItem");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tutorial->isVisible(); }, 10'000));
    click(tutorial);
    // The click writes the flag straight into settings.
    EXPECT_TRUE(QSettings().value("tutorialOpen").toBool());
}

TEST_F(MainWindowTest, TheSettingsWindowStoresTheLanguageAndOffersTheRelaunch) {
    int relaunches = 0;
    // The relauncher is replaced with a counter, so accepting the restart starts no new process.
    ShellSettings::setRelauncher([&] { ++relaunches; });
    click(testing::menuBarEntry(window, QStringLiteral("Tandor")));
    auto* settingsItem = item("settingsMenuItem");
    ASSERT_TRUE(QTest::qWaitFor([&] { return settingsItem->isVisible(); }, 10'000));
    click(settingsItem);

    // Gone once closed: the next opening makes a new one.
    QPointer<QQuickWindow> settingsWindow =
        window->findChild<QQuickWindow*>(QStringLiteral("settingsWindow"));
    ASSERT_NE(settingsWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settingsWindow));
    EXPECT_EQ(settingsWindow->width(), 360);
    auto* choice = settingsWindow->findChild<QQuickItem*>(QStringLiteral("languageChoice"));
    ASSERT_NE(choice, nullptr);
    // Index 0 stands for the system's language, since no language has been stored yet.
    EXPECT_EQ(choice->property("currentIndex").toInt(), 0);  // the system's language
    click(choice);
    QQuickItem* italian = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            italian = itemWithText(settingsWindow->contentItem(), QStringLiteral("Italiano"));
            // The open combo box's own item can show the same text, so it is excluded until the
            // list entry appears.
            return italian != nullptr && italian != choice;
        },
        10'000));
    click(italian);
    // Choosing writes the language code straight into settings.
    EXPECT_EQ(QSettings().value("tandorLanguage").toString(), QStringLiteral("it"));

    // The offer to restart shows in the main window, in place of the Settings
    // window, which is too small to hold it.
    if (!settingsWindow.isNull()) {
        EXPECT_EQ(settingsWindow->findChild<QObject*>(QStringLiteral("relaunchDialog")), nullptr);
    }
    auto* dialog = window->findChild<QObject*>(QStringLiteral("relaunchDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, 10'000));
    // Either destroyed or hidden: the check accepts both.
    EXPECT_TRUE(settingsWindow.isNull() || !settingsWindow->isVisible());
    QMetaObject::invokeMethod(dialog, "accept");
    ShellSettings::setRelauncher({});
    // At least once, since accepting is the only step here that restarts.
    EXPECT_GE(relaunches, 1);
}

TEST_F(MainWindowTest, CtrlCommaOpensTheSettingsWindow) {
    // Ctrl+Comma sent to the main window creates the Settings window as a child of it.
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    auto* settingsWindow = window->findChild<QQuickWindow*>(QStringLiteral("settingsWindow"));
    ASSERT_NE(settingsWindow, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(settingsWindow));
    // Closed at the end so it does not stay open into the next test.
    settingsWindow->close();
}

// The offer to restart opens on Later, and Return presses the focused button:
// a restart empties the pile and the scan. A screen reader hears the offer's
// title and text as it opens.
TEST_F(MainWindowTest, ReturnPressesTheRelaunchDialogsFocusedButtonLaterFirst) {
    int relaunches = 0;
    ShellSettings::setRelauncher([&] { ++relaunches; });
    // The guard puts the relauncher back on every way out of the test, early ASSERT returns
    // included.
    const auto forget = qScopeGuard([] { ShellSettings::setRelauncher({}); });
    auto* dialog = window->findChild<QObject*>(QStringLiteral("relaunchDialog"));
    ASSERT_NE(dialog, nullptr);
    const auto focused = [&] {
        // Guarded because no item may hold the focus while the dialog is closing.
        return window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString();
    };
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "Restart Now" : "Later");
        QMetaObject::invokeMethod(dialog, "open");
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, 10'000));
        // Each opening starts on Later, whichever button took the last Return.
        EXPECT_EQ(focused(), "relaunchLater");
        if (restart) {
            // One Tab moves the focus to Restart Now.
            QTest::keyClick(window, Qt::Key_Tab);
            EXPECT_EQ(focused(), "relaunchNow");
        }
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, 10'000));
        // Later leaves the count at zero; Restart Now in the second pass makes it one.
        EXPECT_EQ(relaunches, restart ? 1 : 0);
    }

    // The contentItem's parent is the popup's drawn item, which carries the accessible name and
    // description.
    auto* drawn = dialog->property("contentItem").value<QQuickItem*>()->parentItem();
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(drawn);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), "Restart Tandor?");
    EXPECT_EQ(read->text(QAccessible::Description),
              "Tandor shows the new language after a restart.");
}

// Quitting is only observed here: the test's application goes on.
TEST_F(MainWindowTest, QuittingDuringAPutBackOrACommitSaysSoAndWaitsForItsEnd) {
    // With quit no longer connected to anything, an emitted quit does not end the test's
    // application, while the spy below still counts it.
    QObject::disconnect(&engine, &QQmlEngine::quit, nullptr, nullptr);
    const std::vector<std::pair<const char*, void (DiskChanges::*)(bool)>> moves = {
        {"put-back", &DiskChanges::setPuttingBack},
        {"commit", &DiskChanges::setCommitting},
    };
    // Put-back and commit run through the same steps, each through its own setter on the disk
    // changes.
    for (const auto& [name, setRunning] : moves) {
        SCOPED_TRACE(name);
        // Cleared before each pass so the second pass starts like the first, whatever the first
        // one set.
        window->setProperty("quitWhenMoved", false);
        QSignalSpy quit(&engine, &QQmlEngine::quit);
        (model.changes()->*setRunning)(true);
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        settle();
        // Ctrl+Q during a move emits no quit; the window stays up and shows the notice.
        EXPECT_EQ(quit.count(), 0);
        EXPECT_TRUE(window->isVisible());
        QQuickItem* notice = item("quitNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_NE(testing::itemWithText(notice, QStringLiteral("Finishing the move in progress. "
                                                               "Tandor closes once it is done.")),
                  nullptr);

        // The window's own close button waits the same way.
        window->close();
        settle();
        // Closing the window is held back in the same way.
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(quit.count(), 0);

        (model.changes()->*setRunning)(false);
        // Ending the move emits the held-back quit exactly once.
        EXPECT_EQ(quit.count(), 1);
    }
}

TEST_F(MainWindowTest, TheRelaunchDialogSaysTheRestartEmptiesAPileThatHoldsItems) {
    auto* dialog = window->findChild<QObject*>(QStringLiteral("relaunchDialog"));
    ASSERT_NE(dialog, nullptr);
    auto* message = dialog->findChild<QObject*>(QStringLiteral("relaunchMessage"));
    ASSERT_NE(message, nullptr);
    const auto shown = [&] { return message->property("text").toString().toStdString(); };
    using ::testing::HasSubstr;
    using ::testing::Not;

    EXPECT_THAT(shown(), HasSubstr("the new language after a restart"));
    // With an empty pile the message never mentions the pile.
    EXPECT_THAT(shown(), Not(HasSubstr("pile")));
    const std::string notes = home / "Documents/notes.txt";
    ASSERT_TRUE(model.pile()->add({notes, 5, std::nullopt}));
    // As soon as the pile holds an item, the message warns that restarting empties it.
    EXPECT_THAT(shown(), HasSubstr("Restarting empties the pile"));
    // While the pile goes to the Trash, the restart waits and says so.
    model.changes()->setCommitting(true);
    EXPECT_THAT(shown(), Not(HasSubstr("nothing on it is moved to the Trash")));
    // While a commit runs the warning gives way to the request to wait.
    EXPECT_THAT(shown(), HasSubstr("Moving the pile to the Trash. Try again once it is done."));
    model.changes()->setCommitting(false);
    model.pile()->remove(notes);
    // Emptying the pile again removes every mention of it.
    EXPECT_THAT(shown(), Not(HasSubstr("pile")));
}

// A start after a commit cut short before its moves were noted: the window
// shows at once and says that it is finishing the last cleanup, and nothing
// touches the history until that has ended.
class PendingRecoveryTest : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        QSettings().setValue("didFinishOnboarding", true);
        testing::writeFile(home / "Documents/notes.txt", "notes");
        const std::string letter = home / "Documents/letter.txt";
        testing::writeFile(letter, "letter");
        const SystemTrasher trasher;
        // The journal writes to the same default history file the window reads later.
        HistoryJournal journal(CleanupHistory(CleanupHistory::defaultURL()), trasher);
        // The entry is planned in the journal: 6 is the byte size of the text written to
        // letter.txt, and the file's identity is recorded with it.
        journal.plan({{HistoryRecord(letter, "", 6, std::nullopt, std::chrono::system_clock::now()),
                       FileIdentity::of(letter)}});
        // The file is trashed after planning but never noted as moved, which is the cut-short
        // commit the start has to finish.
        trasher.trash(letter);
    }

    QQuickItem* item(const char* name) const {
        return findItem(window->contentItem(), QString::fromUtf8(name));
    }
};

TEST_F(PendingRecoveryTest, TheWindowShowsFirstAndTheHistoryWaitsForTheRecovery) {
    // The history's lock, held here, keeps the recovery from ending. A start
    // that recovered before showing the window would wait for it: the lock
    // then goes after a while, so that such a start fails here, not hangs.
    auto historyLock = std::make_unique<StoreLock>(CleanupHistory::defaultURL());
    std::binary_semaphore letGo(0);
    // The thread gives up the lock at the latest after ten seconds, or as soon as letGo is
    // released; as a jthread it is joined when the test ends.
    std::jthread releaser([&] {
        letGo.try_acquire_for(std::chrono::seconds(10));
        historyLock.reset();
    });

    // Recovery starts before the window loads, as a start would do it; the window then has to show
    // while it is still running.
    model.pile()->recoverInterruptedCommit();
    ASSERT_NO_FATAL_FAILURE(loadWindow());
    // Adding to the pile works during recovery; only moving it to the Trash waits.
    ASSERT_TRUE(model.pile()->add({home / "Documents/notes.txt", 5, std::nullopt}));
    auto* trash = itemWithText(item("pilePanel"), QStringLiteral("Move to Trash"));
    ASSERT_NE(trash, nullptr);

    EXPECT_TRUE(model.changes()->isRecoveringHistory());
    EXPECT_TRUE(item("finishingCleanupLine")->isVisible());
    EXPECT_FALSE(trash->isEnabled());
    // A commit tried during recovery leaves the item on the pile.
    testing::commitPile(model);
    EXPECT_EQ(model.pile()->count(), 1);
    testing::showTab(window, QStringLiteral("History"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("historyRecovering") != nullptr; }, 5'000));
    EXPECT_TRUE(item("historyRecovering")->isVisible());
    EXPECT_FALSE(item("historyList")->isVisible());

    // Lets the releaser drop the lock so the recovery can finish.
    letGo.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.changes()->isRecoveringHistory(); }, 10'000));
    EXPECT_FALSE(item("finishingCleanupLine")->isVisible());
    // The disabled button becomes enabled once the recovery ends, with no reload.
    EXPECT_TRUE(trash->isEnabled());
    EXPECT_FALSE(item("historyRecovering")->isVisible());
    EXPECT_TRUE(item("historyList")->isVisible());
    // The history then holds exactly one record: the recovered move of letter.txt.
    EXPECT_EQ(CleanupHistory(CleanupHistory::defaultURL()).records().size(), 1U);
}

// The main window in one language, for its tab strip.
class TabStripTest : public testing::MainWindowFixture,
                     public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The language is set before the window loads, so the strip lays out its titles in that
        // language from the start.
        ui::Texts::setLanguage(QString::fromUtf8(GetParam()));
        ASSERT_NO_FATAL_FAILURE(loadWindow());
    }

    void TearDown() override {
        MainWindowFixture::TearDown();
        // English is restored after the base teardown, for the tests that follow.
        ui::Texts::setLanguage(QStringLiteral("en"));
    }

    QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }

    QStringList titles() const {
        QStringList found;
        // The titles are read from the bar's tabs list in its own order, as the current language
        // gives them.
        for (const QVariant& tab : item("viewTabBar")->property("tabs").toList()) {
            found.append(tab.toMap().value(QStringLiteral("title")).toString());
        }
        return found;
    }

    // Where a tab can be read and clicked: the strip, less the chevrons shown
    // over its ends.
    QRectF openArea() const {
        QQuickItem* bar = item("viewTabBar");
        QRectF area = sceneRect(bar);
        // A chevron that shows narrows the area to its inner edge; a hidden one leaves the strip's
        // edge in place.
        if (auto* leading = item("leadingChevron"); leading->isVisible()) {
            area.setLeft(sceneRect(leading).right());
        }
        if (auto* trailing = item("trailingChevron"); trailing->isVisible()) {
            area.setRight(sceneRect(trailing).left());
        }
        return area;
    }

    // Fails for a tab that lies outside the open area once the strip has
    // scrolled.
    void expectShown(const QString& title) const {
        const auto button = [&] { return sceneRect(item(QStringLiteral("tab:") + title)); };
        // Waits up to ten seconds, because the strip scrolls toward a newly selected tab rather
        // than jumping.
        EXPECT_TRUE(QTest::qWaitFor([&] { return openArea().contains(button()); }, 10'000))
            << title.toStdString() << " spans " << button().left() << " to " << button().right()
            << " in a strip open from " << openArea().left() << " to " << openArea().right();
    }

    void select(const QString& title) { testing::showTab(window, title); }
};

TEST_P(TabStripTest, EveryTabShowsAtTheDefaultSize) {
    // The test depends on the default window size.
    ASSERT_EQ(window->size(), QSize(1100, 720));
    for (const QString& title : titles()) {
        expectShown(title);
    }
}

TEST_P(TabStripTest, TheSelectedTabShowsAtTheMinimumSize) {
    // At the minimum width not all titles fit at once, so each one is selected in turn and has to
    // scroll into view.
    window->resize(900, 560);
    for (const QString& title : titles()) {
        select(title);
        expectShown(title);
    }
    // Made narrow while the last tab is selected: it stays in view.
    window->resize(1100, 720);
    select(titles().last());
    // At the default size the whole strip fits, so selecting the last tab leaves it unscrolled.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return item("viewTabBar")->property("contentX").toDouble() == 0; }, 10'000));
    window->resize(900, 560);
    // After shrinking, the strip scrolls so that the still selected last tab stays in view.
    expectShown(titles().last());
}

// A chevron pressed by keys until its end of the strip shows goes, and the
// focus goes on to the tab at that end, where it was left on nothing.
TEST_P(TabStripTest, AChevronPressedToItsEndHandsTheFocusToTheTabThere) {
    window->resize(900, 560);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (const bool leading : {true, false}) {
        SCOPED_TRACE(leading ? "leading" : "trailing");
        // Selecting the tab at the far end scrolls the strip there, which makes the opposite
        // chevron show.
        select(leading ? titles().last() : titles().first());
        QQuickItem* chevron = item(leading ? "leadingChevron" : "trailingChevron");
        ASSERT_TRUE(QTest::qWaitFor([&] { return chevron->isVisible(); }, 10'000));
        chevron->forceActiveFocus(Qt::TabFocusReason);
        // At most eight Space presses, with 400 ms after each for the scroll to settle, until the
        // chevron hides.
        for (int press = 0; press < 8 && chevron->isVisible(); ++press) {
            QTest::keyClick(window, Qt::Key_Space);
            QTest::qWait(400);
        }
        ASSERT_FALSE(chevron->isVisible());
        // Once the chevron hides, focus moves to the first tab for the leading chevron and the
        // last tab for the trailing one.
        EXPECT_EQ(window->activeFocusItem(),
                  item(QStringLiteral("tab:") + (leading ? titles().first() : titles().last())));
    }
}

// English and Italian, whose titles take different widths in the strip.
INSTANTIATE_TEST_SUITE_P(Languages, TabStripTest, ::testing::Values("en", "it"));

// The relaunch stores where the main window is; the next main window takes
// that place once, and only when it fits on a screen that is present.
TEST(MainWindowRelaunchTest, TheNextMainWindowOpensWhereTheLastOneWas) {
    const testing::SettingsFolder settings;
    const testing::FixtureHome home;
    const testing::QmlWarnings warnings;
    ui::Texts::setLanguage(QStringLiteral("en"));
    ScanModel model;
    ShellSettings::setRelauncher([] {});
    // A single 2560 by 1440 screen, so the test does not depend on the machine's screens.
    ShellSettings::setScreenAreas([] { return QList<QRect>{QRect(0, 0, 2560, 1440)}; });
    const QRect moved(230, 140, 1234, 777);
    {
        QQmlApplicationEngine engine;
        ApplicationEngine::prepare(engine, model);
        QQuickWindow* window = nullptr;
        // The first engine stands for the process that relaunches; it is destroyed at the end of
        // this block.
        ASSERT_NO_FATAL_FAILURE(testing::loadMainWindow(engine, window));
        window->setGeometry(moved);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry() == moved; }, 10'000));
        QMetaObject::invokeMethod(window->findChild<QObject*>(QStringLiteral("relaunchDialog")),
                                  "accept");
        // Accepting the restart stores the moved geometry under the relaunch key.
        EXPECT_EQ(QSettings().value(ShellSettings::relaunchGeometryKey).toRect(), moved);
    }
    const auto nextWindowGeometry = [&] {
        QQmlApplicationEngine engine;
        ApplicationEngine::prepare(engine, model);
        QQuickWindow* window = nullptr;
        // ASSERT macros need a function returning void, hence the inner lambda; on failure the
        // window stays null and an empty QRect is returned.
        [&] { ASSERT_NO_FATAL_FAILURE(testing::loadMainWindow(engine, window)); }();
        return window != nullptr ? window->geometry() : QRect();
    };
    // The next window opens at the stored place and size.
    EXPECT_EQ(nextWindowGeometry(), moved);
    // Taken once: a later plain launch opens at the default size.
    EXPECT_EQ(nextWindowGeometry().size(), QSize(1100, 720));

    // Stored for a screen that has since gone: not applied.
    QSettings().setValue(ShellSettings::relaunchGeometryKey, QRect(2600, 100, 1100, 720));
    EXPECT_EQ(nextWindowGeometry().size(), QSize(1100, 720));
    // A rejected geometry is still removed from settings.
    EXPECT_FALSE(QSettings().contains(ShellSettings::relaunchGeometryKey));

    // The screen and relauncher stubs are put back before the warning check.
    ShellSettings::setScreenAreas({});
    ShellSettings::setRelauncher({});
    EXPECT_TRUE(testing::QmlWarnings::messages().isEmpty()) << testing::allWarnings().toStdString();
}

// Every view of the shell loads on its own without a warning.
class ShellViewLoading : public ::testing::TestWithParam<const char*> {};

TEST_P(ShellViewLoading, LoadsWithoutAWarning) {
    // Each named view of the Shell folder is loaded alone, and any QML warning fails the case.
    testing::expectViewLoadsWithoutAWarning("Shell", GetParam());
}

// One case per view file name.
INSTANTIATE_TEST_SUITE_P(Views, ShellViewLoading,
                         ::testing::Values("CategoryBar", "ContentView", "EmptyStateView",
                                           "LanguageMenu", "LanguagePicker", "SettingsWindow",
                                           "SummaryHeader", "TabIcon", "ViewTabBar"));

}  // namespace
}  // namespace tandor
