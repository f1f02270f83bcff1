#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "Duplicates/DuplicatesModel.hpp"
#include "MainWindow.hpp"
#include "PileCommitWait.hpp"
#include "QuickItems.hpp"
#include "ScreenReader.hpp"
#include "Shell/ScanModel.hpp"
#include "Shell/ShellSettings.hpp"
#include "Support/DiskChanges.hpp"
#include "Swipe/SwipeModel.hpp"
#include "Swipe/SwipeReview.hpp"
#include "SwipeDeck.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "ToldWords.hpp"

namespace tandor {
namespace {

// The main window driven by keys alone, on a fixture home, made active so
// that its shortcuts and focus answer as they do for a user.
class KeyboardTest : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        std::filesystem::create_directories(home / "Documents");
        std::ofstream(home / "Documents/notes.txt") << "notes";
    }

    // A test that turned the accessibility bridge on leaves it off for the next.
    void TearDown() override {
        testing::setAccessibilityActive(false);
        MainWindowFixture::TearDown();
    }

    // Call it under ASSERT_NO_FATAL_FAILURE.
    void load(bool pastOnboarding) {
        QSettings().setValue("didFinishOnboarding", pastOnboarding);
        DuplicatesModel::prepare(engine, &duplicates);
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The window past onboarding, the home scanned, and the accessibility
    // bridge on, as a screen reader turns it on. Call it under
    // ASSERT_NO_FATAL_FAILURE.
    void scanWithAScreenReader() {
        ASSERT_NO_FATAL_FAILURE(load(true));
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
        testing::setAccessibilityActive(true);
    }

    QString tab() const {
        return window->findChild<QObject*>(QStringLiteral("contentViewModel"))
            ->property("tab")
            .toString();
    }

    std::string focused() const {
        auto* item = window->activeFocusItem();
        return item == nullptr ? std::string() : item->objectName().toStdString();
    }

    // The focused item's object name, or its text when it has none.
    std::string focusedStop() const {
        auto* item = window->activeFocusItem();
        if (item == nullptr || !item->objectName().isEmpty()) {
            return focused();
        }
        return item->property("text").toString().toStdString();
    }

    // Presses Tab until the focus is on the item of this object name or, for
    // one without, this text; false when a round of the window does not
    // reach it.
    bool tabTo(const std::string& stop) {
        for (int step = 0; step < 60 && focusedStop() != stop; ++step) {
            QTest::keyClick(window, Qt::Key_Tab);
        }
        return focusedStop() == stop;
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window, key, modifiers);
    }

    // Scans the home, then presses Find duplicates by keys and waits for what
    // the search found.
    void findDuplicatesByKeys() {
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
        showTab("Duplicates");
        ASSERT_TRUE(tabTo("findDuplicatesButton"));
        press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return duplicates.phaseName() == "ready"; }, 60'000));
    }

    // What a screen reader reads of the focused object: its name, or its
    // description.
    std::string spoken(QAccessible::Text text = QAccessible::Name) const {
        QQuickItem* item = window->activeFocusItem();
        QAccessibleInterface* node =
            item == nullptr ? nullptr : QAccessible::queryAccessibleInterface(item);
        return node == nullptr ? std::string() : node->text(text).toStdString();
    }

    // The name of the dialog, or list, around the focused object, empty
    // outside one.
    std::string aroundFocus(QAccessible::Role role) const {
        for (QQuickItem* item = window->activeFocusItem(); item != nullptr;
             item = item->parentItem()) {
            if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item);
                node != nullptr && node->role() == role) {
                return node->text(QAccessible::Name).toStdString();
            }
        }
        return {};
    }

    std::string dialogAroundFocus() const { return aroundFocus(QAccessible::Dialog); }

    // Whether the focused item lies within the item of this object name.
    bool focusWithin(const char* name) const {
        for (QQuickItem* item = window->activeFocusItem(); item != nullptr;
             item = item->parentItem()) {
            if (item->objectName() == QLatin1String(name)) {
                return true;
            }
        }
        return false;
    }

    // Opens Settings with Ctrl+, and closes it with Escape. Call it under
    // ASSERT_NO_FATAL_FAILURE.
    void openAndCloseSettings() {
        press(Qt::Key_Comma, Qt::ControlModifier);
        // Gone once closed.
        QPointer<QQuickWindow> settingsWindow =
            window->findChild<QQuickWindow*>(QStringLiteral("settingsWindow"));
        ASSERT_NE(settingsWindow, nullptr);
        // A new window takes the keyboard when the window manager activates
        // it; the offscreen platform has none to do so.
        settingsWindow->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));
        // The focus starts on the language, a choice that takes no typing.
        QQuickItem* choice = settingsWindow->activeFocusItem();
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->objectName(), QStringLiteral("languageChoice"));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(choice);
        ASSERT_NE(node, nullptr);
        for (int index = 0; index < node->childCount(); ++index) {
            EXPECT_NE(node->child(index)->role(), QAccessible::EditableText);
        }
        QTest::keyClick(settingsWindow, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return settingsWindow.isNull() || !settingsWindow->isVisible(); }, 10'000));
    }

    // From Move to Trash by the keys to the confirmation's button. Call it
    // under ASSERT_NO_FATAL_FAILURE.
    void toTheCommitsConfirmation() {
        ASSERT_TRUE(tabTo("Move to Trash"));
        press(Qt::Key_Return);
        ASSERT_NE(openedPopup("commitConfirmation"), nullptr);
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), "confirmMoveToTrash");
    }

    // The popup of this object name once it has opened, or null.
    QObject* openedPopup(const char* name) const {
        QObject* popup = nullptr;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                popup = window->findChild<QObject*>(QString::fromUtf8(name));
                return popup != nullptr && popup->property("opened").toBool();
            },
            5000));
        return popup != nullptr && popup->property("opened").toBool() ? popup : nullptr;
    }

    // Walks the open menu with Down to the item of this text and presses
    // Return on it; false when Down does not reach it.
    bool chooseInMenu(const std::string& text) {
        for (int step = 0; step < 12 && focusedStop() != text; ++step) {
            press(Qt::Key_Down);
        }
        if (focusedStop() != text) {
            return false;
        }
        press(Qt::Key_Return);
        return true;
    }

    // The restart offer, opened by keys from the Help menu's choice of a
    // new language; null when it did not open.
    QObject* offerRestartByKeys() {
        if (!tabTo("helpAndLanguageButton")) {
            return nullptr;
        }
        press(Qt::Key_Return);
        if (openedPopup("helpMenu") == nullptr || !chooseInMenu("Language")) {
            return nullptr;
        }
        static_cast<void>(QTest::qWaitFor([&] { return focusedStop() != "Language"; }, 5000));
        return chooseInMenu("Italiano") ? openedPopup("relaunchDialog") : nullptr;
    }

    // The popup that holds the focus once it has opened, or null.
    QObject* popupWithTheFocus() const {
        QObject* popup = nullptr;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                popup = window->activeFocusItem() == nullptr
                            ? nullptr
                            : testing::popupOf(window->activeFocusItem());
                return popup != nullptr && popup->property("opened").toBool();
            },
            5000));
        return popup != nullptr && popup->property("opened").toBool() ? popup : nullptr;
    }

    DuplicatesModel duplicates{model};
};

TEST_F(KeyboardTest, CtrlTabAndCtrlPageKeysGoRoundTheTabs) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    struct Case {
        const char* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* to;
    };
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const std::vector<Case> cases = {
        {"Suggestions", Qt::Key_Tab, ctrl, "Categories"},
        {"History", Qt::Key_Tab, ctrl, "Suggestions"},
        {"Browse", Qt::Key_Backtab, ctrlShift, "Categories"},
        {"Suggestions", Qt::Key_Backtab, ctrlShift, "History"},
        {"Swipe", Qt::Key_Tab, ctrlShift, "Browse"},
        {"Swipe", Qt::Key_PageDown, ctrl, "Duplicates"},
        {"History", Qt::Key_PageDown, ctrl, "Suggestions"},
        {"Smart", Qt::Key_PageUp, ctrl, "Duplicates"},
        {"Suggestions", Qt::Key_PageUp, ctrl, "History"},
    };
    for (const auto& c : cases) {
        showTab(c.from);
        QTest::keyClick(window, c.key, c.modifiers);
        EXPECT_EQ(tab().toStdString(), c.to) << c.from << " " << c.key << " " << c.modifiers;
    }
}

TEST_F(KeyboardTest, TheArrowKeysMoveAlongTheFocusedTabStrip) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    first("tab:Suggestions")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(tab(), QStringLiteral("Categories"));
    EXPECT_EQ(focused(), "tab:Categories");
    QTest::keyClick(window, Qt::Key_Left);
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(tab(), QStringLiteral("History"));
    EXPECT_EQ(focused(), "tab:History");
}

// The strip is one stop for Tab, the shown tab's, from the screen below it
// too; the arrows go from the focused tab, whatever shows.
TEST_F(KeyboardTest, ShiftTabFromTheScreenLandsOnItsTabAndTheArrowsGoFromTheFocusedTab) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "scanHomeButton"; }, 10'000));
    for (const char* title : {"Smart", "Browse", "Suggestions"}) {
        showTab(title);
        first("scanHomeButton")->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), std::string("tab:") + title);
    }
    showTab("Smart");
    first("tab:History")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Right);
    EXPECT_EQ(tab(), QStringLiteral("Suggestions"));
    EXPECT_EQ(focused(), "tab:Suggestions");
    showTab("Smart");
    first("tab:Categories")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Left);
    EXPECT_EQ(tab(), QStringLiteral("Suggestions"));
}

// The focus that went with the screen a tab switch replaced rests on the new
// screen: Shift+Tab from there goes to its tab, as from any control in it.
TEST_F(KeyboardTest, ShiftTabFromTheScreenTheFocusRestsOnLandsOnItsTab) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    showTab("Duplicates");
    ASSERT_TRUE(tabTo("tab:Duplicates"));
    press(Qt::Key_Tab);
    ASSERT_NE(focused(), "tab:Duplicates");
    press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(tab(), QStringLiteral("Smart"));
    QQuickItem* area = first("content");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* screen = area->property("item").value<QQuickItem*>();
            return screen != nullptr && window->activeFocusItem() == screen;
        },
        10'000))
        << focused();
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "tab:Smart");
}

// Ctrl+Z away from a deck or Duplicates says what left the pile, in the
// words a deck says it with, on a line that takes the focus.
TEST_F(KeyboardTest, CtrlZOnBrowseAndHistorySaysWhatLeftThePile) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    for (const char* title : {"Browse", "History"}) {
        ASSERT_TRUE(model.pile()->add({home / "Documents/notes.txt", 5, std::nullopt}));
        showTab(title);
        ASSERT_TRUE(tabTo(std::string("tab:") + title));
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(model.pile()->count(), 0) << title;
        EXPECT_TRUE(focusWithin("pileUndoLine")) << title << ": " << focused();
        EXPECT_EQ(spoken(), "notes.txt, 5 bytes, off the pile") << title;
    }
}

TEST_F(KeyboardTest, TheFolderListIsOneTabStopWhoseRowsTheArrowsFocusAndReturnOpens) {
    std::ofstream(home / "Documents/letter.txt") << "letter";
    std::filesystem::create_directories(home / "Music");
    std::ofstream(home / "Music/song.txt") << "song";
    // Two folders the list shows rows of, the second below the first.
    for (const auto& [folder, megabytes] :
         {std::pair<std::string, std::size_t>{"Videos", 3}, {"Films", 2}}) {
        std::filesystem::create_directories(home / folder);
        for (const char* name : {"/a.bin", "/b.bin"}) {
            testing::writeFile(home / (folder + name), std::string(megabytes << 20, 'x'));
        }
    }
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    showTab("Browse");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("folderRow") != nullptr; }, 5000));
    QQuickItem* list = first("folderRow")->parentItem()->parentItem();
    const auto focusedName = [&] {
        return window->activeFocusItem()->property("name").toString().toStdString();
    };

    list->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(focused(), "folderRow");
    const std::string top = focusedName();
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(focused(), "folderRow");
    EXPECT_NE(focusedName(), top);
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(focusedName(), top);
    // The row's menu opens at its first item, which a screen reader reads.
    QObject* menu = window->activeFocusItem()->findChild<QObject*>(QStringLiteral("rowMenu"));
    ASSERT_NE(menu, nullptr);
    press(Qt::Key_Menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "addToPileItem"; }, 5000)) << focused();
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5000));
    EXPECT_EQ(focusedName(), top);
    // The folder that opens is told by its first row, with no bare "panel"
    // between as the rows change under the focus.
    testing::setAccessibilityActive(true);
    testing::ToldWords told(testing::ToldWords::Telling::asSpoken);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return first("folderRow")->property("name") != QString::fromStdString(top); },
        10'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "folderRow"; }, 5000)) << focused();
    const QStringList words = told.take();
    EXPECT_THAT(testing::roleWordsAlone(words), ::testing::IsEmpty())
        << words.join(" / ").toStdString();
    EXPECT_EQ(words.isEmpty() ? std::string() : words.back().toStdString(), spoken())
        << words.join(" / ").toStdString();

    // A folder opened from a row further down starts at its first row, not at
    // the row of the same number. Down to the first folder that holds two.
    const auto openableFurtherDown = [&]() -> QQuickItem* {
        for (QQuickItem* row : shown("folderRow")) {
            if (row->property("index").toInt() > 0 && row->property("canOpen").toBool()) {
                return row;
            }
        }
        return nullptr;
    };
    // The rows of the folder shown are made anew as another opens.
    const auto open = [&](QQuickItem* row) {
        list->setProperty("currentIndex", row->property("index"));
        ASSERT_EQ(window->activeFocusItem(), row);
        const QPointer<QQuickItem> firstBefore = first("folderRow");
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return first("folderRow") != nullptr && first("folderRow") != firstBefore; },
            10'000));
    };
    // Back in the home, whose folders lie below the one opened first.
    QObject* browse = list->parentItem()->parentItem()->property("browse").value<QObject*>();
    ASSERT_NE(browse, nullptr);
    const QPointer<QQuickItem> firstInside = first("folderRow");
    QMetaObject::invokeMethod(browse, "goBack");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return first("folderRow") != nullptr && first("folderRow") != firstInside; },
        10'000));
    QQuickItem* further = openableFurtherDown();
    ASSERT_NE(further, nullptr);
    ASSERT_NO_FATAL_FAILURE(open(further));
    EXPECT_EQ(list->property("currentIndex").toInt(), 0);
    EXPECT_EQ(focused(), "folderRow");
}

TEST_F(KeyboardTest, ReturnOnTheFocusedWelcomeButtonScansTheHome) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    first("scanHomeButton")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
}

TEST_F(KeyboardTest, EscapeClosesTheSettingsWindow) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_NO_FATAL_FAILURE(openAndCloseSettings());
}

// The language box says its value, and its open list the entry the arrows
// reach; Escape leaves the choice as it was.
TEST_F(KeyboardTest, TheLanguageBoxSaysItsValueAndItsListSpeaks) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    press(Qt::Key_Comma, Qt::ControlModifier);
    QPointer<QQuickWindow> settingsWindow =
        window->findChild<QQuickWindow*>(QStringLiteral("settingsWindow"));
    ASSERT_NE(settingsWindow, nullptr);
    settingsWindow->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));
    const auto read = [&] {
        QQuickItem* item = settingsWindow->activeFocusItem();
        QAccessibleInterface* node =
            item == nullptr ? nullptr : QAccessible::queryAccessibleInterface(item);
        return node == nullptr ? std::string() : node->text(QAccessible::Name).toStdString();
    };
    EXPECT_EQ(read(), "Language, System language");

    // The open list is named: a screen reader reads the popup around the
    // entry as a dialog.
    testing::setAccessibilityActive(true);
    const auto dialogAround = [&] {
        for (QQuickItem* item = settingsWindow->activeFocusItem(); item != nullptr;
             item = item->parentItem()) {
            if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item);
                node != nullptr && node->role() == QAccessible::Dialog) {
                return node->text(QAccessible::Name).toStdString();
            }
        }
        return std::string("(none)");
    };
    QTest::keyClick(settingsWindow, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return read() == "System language"; }, 5000)) << read();
    EXPECT_EQ(dialogAround(), "Language");
    testing::setAccessibilityActive(false);
    QTest::keyClick(settingsWindow, Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return read() == "English"; }, 5000)) << read();
    QTest::keyClick(settingsWindow, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return read() == "Language, System language"; }, 5000))
        << read();
    EXPECT_TRUE(settingsWindow->isVisible());
    QTest::keyClick(settingsWindow, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return settingsWindow.isNull() || !settingsWindow->isVisible(); }, 10'000));
}

TEST_F(KeyboardTest, F10OpensTheFirstMenuOfTheMenuBarAndEscapeGivesTheKeysBack) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    auto* settingsItem = window->findChild<QQuickItem*>(QStringLiteral("settingsMenuItem"));
    ASSERT_NE(settingsItem, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "scanHomeButton"; }, 10'000));
    QTest::keyClick(window, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settingsItem->isVisible(); }, 10'000));
    // Its first item holds the focus, which a screen reader reads with the
    // menu's title.
    EXPECT_EQ(focused(), "settingsMenuItem");
    EXPECT_EQ(aroundFocus(QAccessible::List), "Tandor");
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !settingsItem->isVisible(); }, 10'000));
    // No menu title stays chosen, the focus is back, and Ctrl+Q quits.
    settle();
    for (auto* title : window->findChildren<QQuickItem*>()) {
        if (title->inherits("QQuickMenuBarItem")) {
            EXPECT_FALSE(title->property("highlighted").toBool());
        }
    }
    EXPECT_EQ(focused(), "scanHomeButton");
    // Quitting is only observed: the test's application goes on.
    QObject::disconnect(&engine, &QQmlEngine::quit, nullptr, nullptr);
    QSignalSpy quit(&engine, &QQmlEngine::quit);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);
}

// The tutorial opened from the menu bar by keys keeps the focus on its page's
// heading once the menu has closed, where the focus went back behind the
// sheet; the heading is one, not a label that a screen reader reads again
// with each container around it.
TEST_F(KeyboardTest, TheTutorialOpenedFromTheMenuBarKeepsTheFocusOnItsHeading) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "scanHomeButton"; }, 10'000));
    auto* tutorialItem = window->findChild<QQuickItem*>(QStringLiteral("tutorialMenuItem"));
    ASSERT_NE(tutorialItem, nullptr);
    QTest::keyClick(window, Qt::Key_F10);
    QTest::keyClick(window, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tutorialItem->isVisible(); }, 10'000));
    QTest::keyClick(window, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "tutorialMenuItem"; }, 10'000));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tutorialItem->isVisible(); }, 10'000));
    settle();
    EXPECT_EQ(focused(), "pageTitle");
    QAccessibleInterface* heading =
        QAccessible::queryAccessibleInterface(window->activeFocusItem());
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->role(), QAccessible::Heading);
}

TEST_F(KeyboardTest, ReturnAndSpaceOpenTheHelpAndLanguageMenuAtItsFirstItem) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        ASSERT_TRUE(tabTo("helpAndLanguageButton"));
        press(key);
        QObject* menu = openedPopup("helpMenu");
        ASSERT_NE(menu, nullptr) << key;
        EXPECT_EQ(menu->property("title").toString(), QStringLiteral("Help and language"));
        EXPECT_EQ(menu->property("currentIndex").toInt(), 0) << key;
        // Its first item holds the focus, read with the menu's title.
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusedStop() == "Tandor Tutorial"; }, 5000))
            << focusedStop();
        EXPECT_EQ(aroundFocus(QAccessible::List), "Help and language");
        press(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5000));
    }
}

// Whatever opens takes the focus on its safe button, and closing it, by
// Escape or its Cancel, gives the focus back to the control that opened it,
// through the menus it was chosen from.
TEST_F(KeyboardTest, ClosingASheetOrADialogGivesTheFocusBackToItsOpener) {
    ShellSettings::setRelauncher([] {});
    const auto forget = qScopeGuard([] { ShellSettings::setRelauncher({}); });
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    ASSERT_TRUE(model.pile()->add({home / "Documents/notes.txt", 5, std::nullopt}));
    struct Case {
        const char* what;
        // The opener, and how the keys open it there; null when it failed.
        std::function<QObject*()> open;
        const char* opener;
        const char* safeButton;
        // Pressed with Space to close, else Escape closes.
        const char* cancel;
    };
    const std::vector<Case> cases = {
        {"the commit's confirmation",
         [&] {
             return tabTo("Move to Trash")
                        ? (press(Qt::Key_Return), openedPopup("commitConfirmation"))
                        : nullptr;
         },
         "Move to Trash", "cancelMoveToTrash", "cancelMoveToTrash"},
        {"the restart offer", [&] { return offerRestartByKeys(); }, "helpAndLanguageButton",
         "relaunchLater", nullptr},
        {"the new sorting folder sheet",
         [&]() -> QObject* {
             showTab("Swipe");
             if (!QTest::qWaitFor([&] { return first("addFolder") != nullptr; }, 10'000) ||
                 !tabTo("addFolder")) {
                 return nullptr;
             }
             press(Qt::Key_Return);
             QObject* sheet = nullptr;
             if (chooseInMenu("New Sorting Folder…")) {
                 static_cast<void>(
                     QTest::qWaitFor([&] { return focused() == "newFolderName"; }, 5000));
                 sheet = testing::popupOf(window->activeFocusItem());
             }
             return sheet;
         },
         "addFolder", "newFolderName", "Cancel"},
        {"the assistant sheet",
         [&] {
             return tabTo("assistantButton") ? (press(Qt::Key_Space), openedPopup("assistantSheet"))
                                             : nullptr;
         },
         "assistantButton", nullptr, "closeAssistant"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        for (const bool byCancel : {false, true}) {
            if (byCancel && each.cancel == nullptr) {
                continue;
            }
            QObject* opened = each.open();
            ASSERT_NE(opened, nullptr);
            if (each.safeButton != nullptr) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return focusedStop() == each.safeButton; }, 5000))
                    << focusedStop();
            }
            if (byCancel) {
                ASSERT_TRUE(tabTo(each.cancel));
                press(Qt::Key_Space);
            } else {
                press(Qt::Key_Escape);
            }
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !opened->property("visible").toBool(); }, 5000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return focusedStop() == each.opener; }, 5000))
                << (byCancel ? "by Cancel: " : "by Escape: ") << focusedStop();
        }
    }
}

// Opened by clicks, which leave the focus where it was, the new sorting
// folder sheet gives it back all the same to the button whose menu opened
// it, and not to the control that had it before.
TEST_F(KeyboardTest, TheNewFolderSheetOpenedByClicksGivesTheFocusToTheButtonThatOpenedIt) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    ASSERT_TRUE(tabTo("helpAndLanguageButton"));
    showTab("Swipe");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("addFolder") != nullptr; }, 10'000));
    const auto click = [&](QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        const QPointF center = target->mapToScene({target->width() / 2, target->height() / 2});
        QTest::mouseClick(window, Qt::LeftButton, {}, center.toPoint());
        settle();
    };
    const auto withText = [&](const QString& text) -> QQuickItem* {
        for (auto* each : window->findChildren<QQuickItem*>()) {
            if (each->isVisible() && each->property("text").toString() == text &&
                each->inherits("QQuickAbstractButton")) {
                return each;
            }
        }
        return nullptr;
    };
    ASSERT_NO_FATAL_FAILURE(click(first("addFolder")));
    QQuickItem* entry = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (entry = withText(QStringLiteral("New Sorting Folder…"))) != nullptr; },
        5000));
    ASSERT_TRUE(testing::popupOpened(entry));
    ASSERT_NO_FATAL_FAILURE(click(entry));
    QObject* sheet = popupWithTheFocus();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NO_FATAL_FAILURE(click(withText(QStringLiteral("Cancel"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "addFolder"; }, 5000)) << focusedStop();
}

// A restart is offered only for a language the window does not show yet:
// after Later, choosing the shown one again offers none.
TEST_F(KeyboardTest, ChoosingTheLanguageTheWindowShowsOffersNoRestart) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    QObject* offer = offerRestartByKeys();
    ASSERT_NE(offer, nullptr);
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !offer->property("visible").toBool(); }, 5000));
    ASSERT_TRUE(tabTo("helpAndLanguageButton"));
    press(Qt::Key_Return);
    ASSERT_NE(openedPopup("helpMenu"), nullptr);
    ASSERT_TRUE(chooseInMenu("Language"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedStop() != "Language"; }, 5000));
    ASSERT_TRUE(chooseInMenu("English"));
    settle();
    EXPECT_EQ(QSettings().value(ShellSettings::languageKey).toString(), "en");
    EXPECT_FALSE(offer->property("visible").toBool());
}

// The restart offer opened while a commit runs keeps the focus on Later when
// the commit ends and its message would take the focus: Return presses
// Later, and nothing beneath the offer holds the keys.
TEST_F(KeyboardTest, TheRestartOfferOpenedDuringACommitKeepsTheFocusOnLater) {
    ShellSettings::setRelauncher([] {});
    const auto forget = qScopeGuard([] { ShellSettings::setRelauncher({}); });
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    // A commit before, whose message the next one replaces.
    ASSERT_TRUE(model.pile()->add({home / "Documents/notes.txt", 5, std::nullopt}));
    testing::commitPile(model);
    testing::writeFile(home / "Documents/letter.txt", "letter");
    ASSERT_TRUE(model.pile()->add({home / "Documents/letter.txt", 6, std::nullopt}));
    ASSERT_NO_FATAL_FAILURE(toTheCommitsConfirmation());
    // The commit stays open until the test ends it: the record says one runs
    // before the pile's own job starts.
    model.changes()->setCommitting(true);
    press(Qt::Key_Return);
    QObject* offer = offerRestartByKeys();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "relaunchLater"; }, 5000)) << focused();
    model.changes()->setCommitting(false);
    settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "relaunchLater"; }, 5000)) << focused();
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !offer->property("visible").toBool(); }, 5000));
}

// A commit confirmed once by Return or Space says that the pile is on its
// way, then what the commit did: never the words that answer a press the
// running commit holds back.
TEST_F(KeyboardTest, ACommitConfirmedOnceSaysItRunsAndThenWhatItDid) {
    ASSERT_NO_FATAL_FAILURE(scanWithAScreenReader());
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        testing::writeFile(home / "Documents/notes.txt", "notes");
        ASSERT_TRUE(model.pile()->add({home / "Documents/notes.txt", 5, std::nullopt}));
        ASSERT_NO_FATAL_FAILURE(toTheCommitsConfirmation());
        testing::ToldWords told(testing::ToldWords::Telling::asSpoken);
        press(key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "commitMessage"; }, 10'000))
            << focused();
        settle();
        EXPECT_EQ(told.take().join(" / ").toStdString(),
                  "Moving the pile to the Trash… / " + spoken());
    }
}

// Return or Space on the shown tab takes the keys into its screen: the
// screen's name and its first control are told, and nothing on the way (the
// control the screen last had focused was said, or a bare "panel").
TEST_F(KeyboardTest, ReturnOrSpaceOnTheShownTabTellsTheScreenAndItsFirstControlAlone) {
    ASSERT_NO_FATAL_FAILURE(scanWithAScreenReader());
    for (const char* title : {"Duplicates", "Swipe", "Browse", "History"}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            showTab(title);
            // Tab goes round through the screen's controls to its tab.
            ASSERT_TRUE(tabTo(std::string("tab:") + title)) << title;
            testing::ToldWords told(testing::ToldWords::Telling::asSpoken);
            press(key);
            settle();
            EXPECT_EQ(told.take().join(" / ").toStdString(), title + (" / " + spoken()));
        }
    }
}

// A search that finds nothing says so where the focus lands.
TEST_F(KeyboardTest, FindDuplicatesThatFindsNoneFocusesTheWordsThatSaySo) {
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_NO_FATAL_FAILURE(findDuplicatesByKeys());
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "noIdenticalFiles"; }, 5000))
        << focused();
    EXPECT_EQ(spoken(), "No identical files found.");
}

TEST_F(KeyboardTest, TabGoesRoundTheFirstLaunchToursButtonsAndNeverLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(load(false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("onboardingTour") != nullptr; }, 10'000));
    // The page's heading holds the focus first and reads the page out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "pageTitle"; }, 10'000));
    EXPECT_EQ(spoken(), "Welcome to Tandor. Light as a balloon: drop what you don't need.");
    struct Step {
        Qt::Key key;
        const char* focus;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Tab, "tourSkipButton"},     {Qt::Key_Tab, "tourMainButton"},
        {Qt::Key_Tab, "tourSkipButton"},     {Qt::Key_Backtab, "tourMainButton"},
        {Qt::Key_Backtab, "tourSkipButton"}, {Qt::Key_Tab, "tourMainButton"},
    };
    for (const auto& step : steps) {
        QTest::keyClick(window, step.key);
        EXPECT_EQ(focused(), step.focus) << step.key;
    }
    // Next pressed from the keyboard; the new page's heading takes the focus,
    // and the first page's Skip gives way to Back, which Tab reaches in turn.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(first("onboardingTour")->property("page").toInt(), 1);
    EXPECT_EQ(focused(), "pageTitle");
    EXPECT_EQ(spoken().rfind("Tandor finds the clutter. ", 0), 0U) << spoken();
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(focused(), "tourBackButton");
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(first("onboardingTour")->property("page").toInt(), 0);
    EXPECT_EQ(focused(), "pageTitle");
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(focused(), "tourSkipButton");
}

// After the tour, each first-launch step's heading holds the focus and reads
// the step out, and Return goes on from it.
TEST_F(KeyboardTest, EachFirstLaunchStepAfterTheTourReadsItsHeadingAndReturnGoesOn) {
    ASSERT_NO_FATAL_FAILURE(load(false));
    auto* onboarding = window->findChild<QObject*>(QStringLiteral("onboardingModel"));
    ASSERT_NE(onboarding, nullptr);
    QMetaObject::invokeMethod(onboarding, "finishTour");
    for (const char* said : {"Let Tandor see your whole home folder. ",
                             "Ready for a first look. Usually under a minute."}) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return focused() == "pageTitle" && spoken().rfind(said, 0) == 0; }, 5000))
            << said << " / " << focused() << ": " << spoken();
        // Tab goes on to the step's buttons, Shift+Tab back to the heading.
        press(Qt::Key_Tab);
        EXPECT_THAT(focused(), ::testing::EndsWith("BackButton"));
        press(Qt::Key_Backtab);
        EXPECT_EQ(focused(), "pageTitle");
        press(Qt::Key_Return);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
}

// A deck left half-way by the keys and come back to: the tour put away once
// stays away, the focus is on the deck, and its keys decide.
TEST_F(KeyboardTest, ADeckComeBackToHalfWayTakesItsKeysAgain) {
    for (const char* name : {"a.zip", "b.zip", "c.zip", "d.zip", "e.zip"}) {
        testing::writeAgedFile(home / (std::string("Downloads/") + name), 2'000'000, 0);
    }
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    showTab("Swipe");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("deckTile") != nullptr; }, 10'000));
    ASSERT_TRUE(tabTo("deckTile"));
    press(Qt::Key_Return);
    QObject* tutorial = openedPopup("sortingTutorial");
    ASSERT_NE(tutorial, nullptr);
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tutorial->property("visible").toBool(); }, 5000));
    const SwipeModel& swipe = *model.swipe();
    const auto decideByRight = [&] {
        const auto* review =
            first("swipeView")->findChild<SwipeReview*>(QStringLiteral("swipeReview"));
        const std::size_t before = swipe.session()->position();
        press(Qt::Key_Right);
        return QTest::qWaitFor(
            [&] { return swipe.session()->position() == before + 1 && !review->isPending(); },
            5000);
    };
    ASSERT_TRUE(decideByRight());

    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tab(), QStringLiteral("Browse"));
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tab(), QStringLiteral("Swipe"));
    ASSERT_NO_FATAL_FAILURE(testing::waitForTheDeck(window->contentItem()));
    EXPECT_EQ(openedPopup("sortingTutorial"), nullptr);
    EXPECT_TRUE(focusWithin("swipeView")) << focused();
    EXPECT_TRUE(decideByRight());
    EXPECT_EQ(swipe.keptCount(), 2);

    // A tour that shows as the deck comes back holds the keys: it is read,
    // and Escape puts it away.
    press(Qt::Key_PageUp, Qt::ControlModifier);
    QSettings().setValue(SwipeReview::tutorialSeenKey, false);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    tutorial = openedPopup("sortingTutorial");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "tutorialNext"; }, 5000)) << focused();
    EXPECT_EQ(dialogAroundFocus(), "Sort while you swipe");
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tutorial->property("visible").toBool(); }, 5000));
    EXPECT_TRUE(focusWithin("swipeView")) << focused();
    EXPECT_TRUE(decideByRight());

    // Escape leaves the deck, and the window's keys go round the tabs.
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !swipe.session(); }, 5000));
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tab(), QStringLiteral("Browse"));
}

// "How it works" opens the sorting tutorial again by Return and by a click,
// and the tutorial put away gives the focus back to the button: a click
// leaves the focus where it was, and the button takes none from it.
TEST_F(KeyboardTest, HowItWorksOpensTheSortingTutorialAndTakesTheFocusBack) {
    testing::writeAgedFile(home / "Downloads/a.zip", 2'000'000, 0);
    ASSERT_NO_FATAL_FAILURE(load(true));
    QSettings().setValue(SwipeReview::tutorialSeenKey, true);
    ASSERT_TRUE(model.scanHome());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    showTab("Swipe");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("howItWorks") != nullptr; }, 10'000));
    const auto putAway = [&](QObject* tutorial) {
        press(Qt::Key_Escape);
        return QTest::qWaitFor([&] { return !tutorial->property("visible").toBool(); }, 5000);
    };

    ASSERT_TRUE(tabTo("howItWorks"));
    press(Qt::Key_Return);
    QObject* tutorial = openedPopup("pickerSortingTutorial");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "tutorialNext"; }, 5000)) << focused();
    ASSERT_TRUE(putAway(tutorial));
    EXPECT_EQ(focused(), "howItWorks");

    showTab("Browse");
    showTab("Swipe");
    testing::click(first("howItWorks"));
    tutorial = openedPopup("pickerSortingTutorial");
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(putAway(tutorial));
    EXPECT_EQ(focused(), "howItWorks");
    press(Qt::Key_Return);
    ASSERT_NE(openedPopup("pickerSortingTutorial"), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "tutorialNext"; }, 5000)) << focused();
}

// The main road by keys alone: scan, a suggestion onto the pile, the pile to
// the Trash, back from History, a swipe deck, the tabs, the assistant and
// Settings; after each step the focus is where a screen reader reads what
// happened.
TEST_F(KeyboardTest, TheMainRoadTakesKeysAlone) {
    using ::testing::HasSubstr;
    using ::testing::StartsWith;
    // What the toolkit itself caches while the test runs stays out of the app
    // caches.
    const testing::TemporaryFolder elsewhere;
    testing::EnvironmentOverride environment;
    environment.set("XDG_CACHE_HOME", elsewhere.path());
    const std::string cache = home / "Library/Caches/com.example.app";
    const std::string trashed = home / ".local/share/Trash/files/com.example.app/blob";
    // More than the app-cache rule's minimum, and four downloads for a deck.
    testing::writeAgedFile(cache + "/blob", 60'000'000, 0);
    for (const char* name : {"a.zip", "b.zip", "c.zip", "d.zip"}) {
        testing::writeAgedFile(home / (std::string("Downloads/") + name), 2'000'000, 0);
    }
    ASSERT_NO_FATAL_FAILURE(load(true));

    // The welcome's button holds the focus from the start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "scanHomeButton"; }, 10'000));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.phase() == ScanModel::Phase::ready; }, 60'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("suggestionCard") != nullptr; }, 5000));
    // How much the scan found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "headline"; }, 10'000));
    EXPECT_THAT(spoken(), HasSubstr(model.recoverableText().toStdString()));

    ASSERT_TRUE(tabTo("Clean"));
    const std::string card = spoken(QAccessible::Description);
    EXPECT_THAT(card, HasSubstr("MB")) << "the card's size";
    press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.pile()->count() == 1; }, 5000));
    EXPECT_TRUE(model.pile()->entries().contains(cache));
    EXPECT_TRUE(focusWithin("addedLine"));
    EXPECT_EQ(spoken(), card + ", on the pile");

    ASSERT_TRUE(tabTo("Move to Trash"));
    press(Qt::Key_Return);
    ASSERT_NE(openedPopup("commitConfirmation"), nullptr);
    // Its safe button, read with the dialog's title and text, then Move to
    // Trash.
    EXPECT_EQ(focused(), "cancelMoveToTrash");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "confirmMoveToTrash");
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.pile()->count() == 0; }, 5000));
    EXPECT_FALSE(testing::isThere(cache));
    EXPECT_TRUE(testing::isThere(trashed));

    // From the pile's message into the new tab, which a screen reader reads.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "commitMessage"; }, 5000)) << focused();
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tab(), QStringLiteral("History"));
    EXPECT_TRUE(focusWithin("content")) << focused();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("putBack") != nullptr; }, 5000));
    // The row itself is a stop, whose menu the Menu key and Shift+F10 open.
    ASSERT_TRUE(tabTo("historyRow"));
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        QObject* menu =
            window->activeFocusItem()->findChild<QObject*>(QStringLiteral("historyRowMenu"));
        ASSERT_NE(menu, nullptr);
        press(key, modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 5000))
            << key;
        // Read as it opens: its first item, in a list named by the row.
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusedStop() == "showInTrash"; }, 5000))
            << focusedStop();
        EXPECT_EQ(aroundFocus(QAccessible::List), "com.example.app");
        press(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, 5000));
    }
    ASSERT_TRUE(tabTo("putBack"));
    press(Qt::Key_Return);
    // Once the put-back on the pool has ended, the row's button has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("putBack") == nullptr; }, 5000));
    EXPECT_TRUE(testing::isThere(cache + "/blob"));
    EXPECT_FALSE(testing::isThere(trashed));
    // What came back.
    EXPECT_TRUE(focusWithin("historyMessage")) << focused();
    EXPECT_FALSE(spoken().empty());

    for (const char* next : {"Suggestions", "Categories", "Browse", "Swipe"}) {
        press(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(tab().toStdString(), next);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return first("deckTile") != nullptr; }, 10'000));
    ASSERT_TRUE(tabTo("deckTile"));
    press(Qt::Key_Return);
    // The sorting tutorial comes the first time a deck opens; Return pages
    // through it.
    QObject* tutorial = openedPopup("sortingTutorial");
    ASSERT_NE(tutorial, nullptr);
    // Its main button, read with the tour's title; each later page's heading
    // takes the focus as the page comes, a new object each time, and is read
    // with the page's text.
    EXPECT_EQ(focused(), "tutorialNext");
    EXPECT_EQ(dialogAroundFocus(), "Sort while you swipe");
    const QQuickItem* heading = nullptr;
    for (const auto& [key, page, said] :
         {std::tuple{Qt::Key_Return, 1, "Your folders, or Tandor's. Pick one of your folders"},
          std::tuple{Qt::Key_Space, 2, "Decide later, undo anytime. A sorting folder can stay"}}) {
        press(key);
        EXPECT_EQ(tutorial->property("page").toInt(), page);
        EXPECT_EQ(focused(), "tutorialHeading") << page;
        EXPECT_NE(window->activeFocusItem(), heading) << page;
        EXPECT_THAT(spoken(), StartsWith(said));
        heading = window->activeFocusItem();
    }
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tutorial->property("visible").toBool(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "topCard"; }, 5000));
    const SwipeModel& swipe = *model.swipe();
    const auto* review = first("swipeView")->findChild<SwipeReview*>(QStringLiteral("swipeReview"));
    ASSERT_NE(review, nullptr);
    // The tip about the arrow keys is reached by Tab from the Pile button.
    ASSERT_NE(openedPopup("keysTip"), nullptr);
    first("pileButton")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(spoken(), "Close the tip");
    EXPECT_EQ(spoken(QAccessible::Description), "Decide with the arrow keys");
    first("topCard")->forceActiveFocus(Qt::TabFocusReason);
    // Each decision is read with the card that comes next.
    const std::vector<std::pair<Qt::Key, std::string>> decisions = {
        {Qt::Key_Left, "On the pile. Next: "},
        {Qt::Key_Right, "Kept. Next: "},
        {Qt::Key_Down, "Later. Next: "}};
    for (const auto& [decision, said] : decisions) {
        const std::size_t before = swipe.session()->position();
        press(decision);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return swipe.session()->position() == before + 1 && !review->isPending(); },
            5000));
        EXPECT_TRUE(focusWithin("decisionLine")) << said;
        EXPECT_THAT(spoken(), StartsWith(said));
    }
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !swipe.session(); }, 5000));
    EXPECT_EQ(model.pile()->count(), 1);
    EXPECT_EQ(swipe.keptCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == "deckTile"; }, 5000));

    // Focus goes on into the new tab, and Find duplicates takes it to the
    // search's results.
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tab(), QStringLiteral("Duplicates"));
    EXPECT_TRUE(focusWithin("duplicatesView"));
    ASSERT_TRUE(tabTo("findDuplicatesButton"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return duplicates.phaseName() == "ready"; }, 60'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusWithin("duplicatesView"); }, 5000)) << focused();

    ASSERT_TRUE(tabTo("assistantButton"));
    press(Qt::Key_Space);
    QObject* sheet = openedPopup("assistantSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(focused(), "assistantSwitch");
    EXPECT_EQ(dialogAroundFocus(), "AI assistant");
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->property("visible").toBool(); }, 5000));
    // Back on the button that opened it, which a screen reader reads.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == "assistantButton"; }, 5000)) << focused();

    ASSERT_NO_FATAL_FAILURE(openAndCloseSettings());
}

// A screen entered from the pile pane, by Shift+Tab or by Ctrl+PgDn, is read
// with its lines as the focus comes in, and none of them again: not the line
// the screen then gives the focus to, nor the parts of an app's heading,
// which reads them whole.
TEST_F(KeyboardTest, AScreenEnteredFromThePileReadsNoLineTwice) {
    for (const char* copy : {"Documents/report.pdf", "Downloads/report.pdf"}) {
        testing::writeFile(home / copy, std::string(1'500'000, 'r'));
    }
    testing::writeFile(home / "Applications/Editor.app/Contents/Info.plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                       "<key>CFBundleIdentifier</key><string>org.example.editor</string>"
                       "<key>CFBundleName</key><string>Editor</string></dict></plist>\n");
    testing::writeFile(home / "Library/Caches/org.example.editor/cache.db", "cache");
    ASSERT_NO_FATAL_FAILURE(load(true));
    ASSERT_NO_FATAL_FAILURE(findDuplicatesByKeys());
    testing::setAccessibilityActive(true);
    // Each screen after the tab before it; Smart with an app opened.
    const std::pair<const char*, const char*> screens[] = {
        {"Suggestions", "Categories"}, {"Categories", "Browse"}, {"Browse", "Swipe"},
        {"Swipe", "Duplicates"},       {"Duplicates", "Smart"},  {"System Data", "History"}};
    for (const auto& [before, title] : screens) {
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_Backtab}) {
            showTab(key == Qt::Key_PageDown ? before : title);
            if (key == Qt::Key_Backtab && std::string_view(title) == "Smart") {
                testing::click(testing::itemWithText(first("smartPanePicker"), "Apps"));
                ASSERT_TRUE(QTest::qWaitFor([&] { return first("appRow") != nullptr; }, 5000));
                testing::click(first("appRow"));
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return first("uninstallAddButton") != nullptr; }, 5000));
            }
            first("pileEntries")->forceActiveFocus(Qt::TabFocusReason);
            settle();
            testing::ToldWords told(testing::ToldWords::Telling::asRead);
            press(key, key == Qt::Key_PageDown ? Qt::ControlModifier : Qt::ShiftModifier);
            settle();
            settle();
            const QStringList lines = told.take();
            const std::string trail = std::string(title) + ": " + lines.join(" / ").toStdString();
            EXPECT_EQ(testing::saidTwice(lines).join(" / ").toStdString(), "") << trail;
            EXPECT_EQ(testing::saidWithin(lines).join(" / ").toStdString(), "") << trail;
            EXPECT_EQ(testing::roleWordsAlone(lines).join(" / ").toStdString(), "") << trail;
        }
    }
}

// Ctrl+PgDn or Ctrl+PgUp from outside the screens onto one without a control
// says the screen's name once, with no role word alone: the focus rests on
// the area named by the tab, where it went on to the tab and said the name
// again. The next screen from there is said once more, by the screen alone.
TEST_F(KeyboardTest, ACtrlPageKeyOntoAScreenWithoutAControlSaysItsNameOnce) {
    // Nothing to suggest in this home, and System Data still measuring.
    ASSERT_NO_FATAL_FAILURE(scanWithAScreenReader());
    struct Case {
        const char* before;
        Qt::Key key;
        const char* title;
        const char* next;
    };
    const Case cases[] = {
        {"History", Qt::Key_PageDown, "Suggestions", "Categories"},
        {"Categories", Qt::Key_PageUp, "Suggestions", "History"},
        {"Smart", Qt::Key_PageDown, "System Data", "History"},
        {"History", Qt::Key_PageUp, "System Data", "Smart"},
    };
    QQuickItem* area = first("content");
    const auto nameOf = [](QQuickItem* item) {
        return QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name).toStdString();
    };
    for (const Case& c : cases) {
        // From the tab strip and from the pile.
        const std::string starts[] = {std::string("tab:") + c.before, "pileEntries"};
        for (const std::string& start : starts) {
            SCOPED_TRACE(start + " to " + c.title);
            showTab(c.before);
            first(start.c_str())->forceActiveFocus(Qt::TabFocusReason);
            ASSERT_TRUE(testing::backgroundWorkDone(window));
            testing::ToldWords told(testing::ToldWords::Telling::asSpoken);
            press(c.key, Qt::ControlModifier);
            ASSERT_TRUE(testing::backgroundWorkDone(window));
            ASSERT_EQ(tab(), c.title);
            QStringList lines = told.take();
            EXPECT_EQ(lines.count(c.title), 1) << lines.join(" / ").toStdString();
            EXPECT_EQ(testing::roleWordsAlone(lines).join(" / ").toStdString(), "")
                << lines.join(" / ").toStdString();

            press(c.key, Qt::ControlModifier);
            ASSERT_TRUE(testing::backgroundWorkDone(window));
            ASSERT_EQ(tab(), c.next);
            lines = told.take();
            EXPECT_EQ(lines.value(0).toStdString(), c.next) << lines.join(" / ").toStdString();
            EXPECT_EQ(testing::saidTwice(lines).join(" / ").toStdString(), "")
                << lines.join(" / ").toStdString();
            // The focus rests on the next screen: a panel of the same name
            // and place around it is taken for it, and the screen goes unsaid.
            QQuickItem* screen = area->property("item").value<QQuickItem*>();
            ASSERT_EQ(window->activeFocusItem(), screen) << focused();
            EXPECT_NE(nameOf(area), nameOf(screen));
        }
    }
}

// The first Ctrl+PgDn onto Swipe after a scan, as its decks are first dealt,
// says no role word alone: the deck grid, made anew by the deal, gave its
// first tile the focus, taking it from "More info" above the decks, and with
// that tile empty the nameless grid took it.
TEST_F(KeyboardTest, TheFirstCtrlPageKeyOntoSwipeSaysNoRoleWordAlone) {
    ASSERT_NO_FATAL_FAILURE(scanWithAScreenReader());
    showTab("Browse");
    first("tab:Browse")->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(testing::backgroundWorkDone(window));
    testing::ToldWords told(testing::ToldWords::Telling::asSpoken);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(testing::backgroundWorkDone(window));
    ASSERT_TRUE(testing::drawsAFrame(window));
    ASSERT_EQ(tab(), "Swipe");
    const QStringList lines = told.take();
    EXPECT_EQ(testing::roleWordsAlone(lines).join(" / ").toStdString(), "")
        << lines.join(" / ").toStdString();
}

}  // namespace
}  // namespace tandor
