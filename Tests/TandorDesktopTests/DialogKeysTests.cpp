#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationEngine.hpp"
#include "MainWindow.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "Shell/ShellSettings.hpp"
#include "Swipe/SwipeReview.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

// Return, Enter and Space on a focused button of a dialog, sheet, popup, tour
// or page, reached by Tab, press that button and nothing else: no default
// action of the sheet, no other button. The table below opens the dialogs,
// sheets and tours one by one; EveryButtonTests presses every button the
// window shows, found by its type.
namespace tandor {
namespace {

bool isQmlType(const QObject* object, const std::string& file) {
    const QByteArray name = object->metaObject()->className();
    return name == file.c_str() || name.startsWith(QByteArray(file.c_str()) + "_QML");
}

bool isButton(const QQuickItem* item) {
    return item->inherits("QQuickAbstractButton") && !item->property("checkable").toBool();
}

// The buttons shown and enabled under root, in the order of the tree.
void collectButtons(QQuickItem* root, QList<QQuickItem*>& buttons) {
    if (!root->isVisible()) {
        return;
    }
    if (isButton(root) && root->isEnabled() && root->activeFocusOnTab()) {
        buttons.append(root);
    }
    for (QQuickItem* child : root->childItems()) {
        collectButtons(child, buttons);
    }
}

QList<QQuickItem*> buttonsIn(QQuickItem* scope) {
    QList<QQuickItem*> buttons;
    collectButtons(scope, buttons);
    return buttons;
}

// What names a button from one opening to the next.
QString identity(const QQuickItem* button) {
    return button->objectName() + QLatin1Char('|') + button->property("text").toString();
}

// One row of the table: how to open the thing, and the item that holds all
// of it (a popup's drawn item, a page).
struct Row {
    std::string file;
    std::function<QQuickItem*()> open;
};

const char* keyName(Qt::Key key) {
    return key == Qt::Key_Return ? "Return" : key == Qt::Key_Enter ? "Enter" : "Space";
}

// What pressed: a button by its identity, a shortcut by its type.
std::string described(const QObject* pressed) {
    const auto* item = qobject_cast<const QQuickItem*>(pressed);
    return (item != nullptr ? identity(item).toStdString() + " " : std::string()) +
           pressed->metaObject()->className();
}

// The main window worked by keys alone: opens what a row names and presses
// its buttons.
class KeysFixture : public testing::MainWindowFixture {
  protected:
    void TearDown() override {
        closePopups();
        MainWindowFixture::TearDown();
    }

    QList<QObject*> everything() const { return testing::windowObjects(window); }

    QList<QObject*> openPopups() const {
        QList<QObject*> popups;
        for (QObject* object : everything()) {
            if (object->inherits("QQuickPopup") && object->property("visible").toBool()) {
                popups.append(object);
            }
        }
        return popups;
    }

    void closePopups() {
        for (QObject* popup : openPopups()) {
            QMetaObject::invokeMethod(popup, "close");
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return openPopups().isEmpty(); }, 10'000));
        settle();
    }

    // Opens row's thing and presses its button of this identity by Tab and
    // the key: that button alone is pressed, and no shortcut.
    void press(const Row& row, const QString& button, Qt::Key key) {
        QQuickItem* scope = row.open();
        ASSERT_NE(scope, nullptr) << "did not open";
        QQuickItem* target = nullptr;
        for (QQuickItem* each : buttonsIn(scope)) {
            if (identity(each) == button) {
                target = each;
            }
        }
        ASSERT_NE(target, nullptr) << "not shown";
        for (int step = 0; window->activeFocusItem() != target && step < 80; ++step) {
            QTest::keyClick(window, Qt::Key_Tab);
        }
        ASSERT_EQ(window->activeFocusItem(), target) << "not reached by Tab";

        // Named before the press, which may delete them: a page that goes
        // deletes its buttons.
        struct Press {
            std::string name;
            bool focused;
            std::unique_ptr<QSignalSpy> spy;
        };
        std::vector<Press> presses;
        for (QObject* object : everything()) {
            auto* item = qobject_cast<QQuickItem*>(object);
            if (item != nullptr && isButton(item)) {
                presses.push_back({described(item), item == target,
                                   std::make_unique<QSignalSpy>(item, SIGNAL(clicked()))});
            } else if (object->inherits("QQuickShortcut")) {
                presses.push_back({described(object), false,
                                   std::make_unique<QSignalSpy>(object, SIGNAL(activated()))});
            }
        }
        QTest::keyClick(window, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        settle();
        for (const Press& each : presses) {
            EXPECT_EQ(each.spy->count(), each.focused ? 1 : 0)
                << (each.focused ? "the focused button" : "also " + each.name);
        }
    }

    // Presses every button of each row by each key, a row opened afresh for
    // each press.
    void pressEveryButton(const std::vector<Row>& rows,
                          const std::vector<Qt::Key>& keys = {Qt::Key_Return, Qt::Key_Enter,
                                                              Qt::Key_Space}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.file);
            QQuickItem* scope = row.open();
            ASSERT_NE(scope, nullptr) << "did not open";
            QStringList buttons;
            for (QQuickItem* button : buttonsIn(scope)) {
                buttons.append(identity(button));
            }
            EXPECT_FALSE(buttons.isEmpty());
            closePopups();
            for (const QString& button : buttons) {
                for (const Qt::Key key : keys) {
                    SCOPED_TRACE(button.toStdString() + " " + keyName(key));
                    press(row, button, key);
                    closePopups();
                }
            }
        }
    }
};

// The main window on a home with a deck of twenty downloads: enough that the
// presses that decide a card leave cards for the rows after them, and one
// batch, so that the summary's buttons stay the same from one opening to the
// next.
class DialogKeysTest : public KeysFixture {
  protected:
    void SetUp() override {
        KeysFixture::SetUp();
        for (int index = 0; index < 20; ++index) {
            testing::writeFile(home / ("Downloads/file " + std::to_string(index) + ".zip"),
                               std::string(2'000'000, 'x'));
        }
        std::filesystem::create_directories(home / "Documents");
        QSettings().setValue(SwipeReview::tutorialSeenKey, true);
        ShellSettings::setRelauncher([] {});
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phaseName() == "ready"; }, 60'000));
        settle();
    }

    void TearDown() override {
        ShellSettings::setRelauncher({});
        KeysFixture::TearDown();
    }

    // The first object made from this file, of those that ready says can
    // open.
    QObject* instance(const std::string& file,
                      const std::function<bool(QObject*)>& ready = {}) const {
        for (QObject* object : everything()) {
            if (isQmlType(object, file) && (!ready || ready(object))) {
                return object;
            }
        }
        return nullptr;
    }

    QObject* waitForInstance(const std::string& file) const {
        QObject* found = nullptr;
        static_cast<void>(
            QTest::qWaitFor([&] { return (found = instance(file)) != nullptr; }, 10'000));
        return found;
    }

    QObject* named(const char* name) const {
        for (QObject* object : everything()) {
            if (object->objectName() == QString::fromUtf8(name)) {
                return object;
            }
        }
        return nullptr;
    }

    // Opens the popup and gives the item that draws it, or null.
    QQuickItem* opened(QObject* found) {
        // A screen that loads again meanwhile deletes its popups.
        const QPointer<QObject> popup(found);
        const auto isOpen = [&] { return !popup.isNull() && popup->property("opened").toBool(); };
        if (popup.isNull()) {
            return nullptr;
        }
        if (!isOpen()) {
            QMetaObject::invokeMethod(popup, "open");
        }
        if (!QTest::qWaitFor(isOpen, 10'000)) {
            return nullptr;
        }
        settle();
        auto* content =
            popup.isNull() ? nullptr : popup->property("contentItem").value<QQuickItem*>();
        return content == nullptr ? nullptr : content->parentItem();
    }

    SwipeReview* review() const {
        for (QObject* object : everything()) {
            if (auto* found = qobject_cast<SwipeReview*>(object)) {
                return found;
            }
        }
        return nullptr;
    }

    // The deck picker, alone: the one the tab showed first goes once the
    // decks are dealt, and its popups with it.
    bool onThePicker() {
        showTab("Swipe");
        if (!QTest::qWaitFor([&] { return review() != nullptr; }, 10'000)) {
            return false;
        }
        if (review()->screen() != QLatin1String("picker")) {
            review()->close();
        }
        const auto pickers = [&] {
            qsizetype count = 0;
            for (QObject* object : everything()) {
                count += isQmlType(object, "SwipeDeckPicker") ? 1 : 0;
            }
            return count;
        };
        const bool alone = QTest::qWaitFor(
            [&] {
                return review()->screen() == QLatin1String("picker") &&
                       !review()->decks().isEmpty() && pickers() == 1;
            },
            10'000);
        settle();
        return alone;
    }

    // The downloads deck on its card stack.
    bool onTheStack() {
        showTab("Swipe");
        if (!QTest::qWaitFor([&] { return review() != nullptr && !review()->decks().isEmpty(); },
                             10'000)) {
            return false;
        }
        if (review()->screen() != QLatin1String("stack")) {
            review()->close();
            review()->start(0);
        }
        return QTest::qWaitFor(
            [&] { return review()->screen() == QLatin1String("stack") && first("topCard"); },
            10'000);
    }

    // A file on the pile, for its confirmation.
    void fillThePile() {
        EXPECT_TRUE(testing::backgroundWorkDone(window));
        if (model.pile()->count() > 0) {
            return;
        }
        const std::string path = home / ("Documents/note " + std::to_string(++notes) + ".txt");
        testing::writeFile(path, "notes");
        model.pile()->add({path, 5, std::nullopt});
        settle();
    }

    std::vector<Row> rows() {
        const auto popupOf = [this](const char* name) {
            return [this, name] { return opened(named(name)); };
        };
        const auto onTheStackPopup = [this](const char* name) {
            return [this, name] { return onTheStack() ? opened(named(name)) : nullptr; };
        };
        return {
            {"PilePanel",
             [this] {
                 fillThePile();
                 return opened(named("commitConfirmation"));
             }},
            {"RelaunchDialog", popupOf("relaunchDialog")},
            {"NewSortingFolderSheet",
             [this] {
                 return onThePicker() ? opened(instance("NewSortingFolderSheet")) : nullptr;
             }},
            {"SortingTutorialView",
             [this] { return onThePicker() ? opened(instance("SortingTutorialView")) : nullptr; }},
            {"DestinationPickerSheet", onTheStackPopup("destinationPicker")},
            {"FolderPickerDialog", [this] { return folderPicker(); }},
            {"SwipeCardPreview", onTheStackPopup("preview")},
            {"SwipeBatchSummary", [this] { return batchSummary(); }},
            {"AssistantSheet",
             [this] {
                 QMetaObject::invokeMethod(first("assistantButton"), "clicked");
                 return opened(waitForInstance("AssistantSheet"));
             }},
            {"TutorialSheet", [this] { return tutorialSheet(); }},
            // The tour as the Help menu shows it; the onboarding's, the same
            // file, is pressed with the onboarding's pages.
            {"TutorialTour",
             [this]() -> QQuickItem* {
                 QQuickItem* drawn = tutorialSheet();
                 QQuickItem* tour = nullptr;
                 static_cast<void>(QTest::qWaitFor(
                     [&] {
                         tour = drawn != nullptr
                                    ? testing::firstVisibleItem(drawn, QStringLiteral("sheetTour"))
                                    : nullptr;
                         return tour != nullptr;
                     },
                     10'000));
                 return tour;
             }},
        };
    }

    // The folder dialog, from the destination picker's own folder.
    QQuickItem* folderPicker() {
        if (!onTheStack() || opened(named("destinationPicker")) == nullptr) {
            return nullptr;
        }
        QMetaObject::invokeMethod(first("ownFolder"), "clicked");
        return opened(waitForInstance("FolderPickerDialog"));
    }

    // A batch decided to its end.
    QQuickItem* batchSummary() {
        showTab("Swipe");
        if (review() == nullptr) {
            return nullptr;
        }
        if (review()->screen() != QLatin1String("summary")) {
            if (!onTheStack()) {
                return nullptr;
            }
            while (review()->screen() == QLatin1String("stack")) {
                review()->decide(QStringLiteral("later"));
                EXPECT_TRUE(QTest::qWaitFor([&] { return !review()->isPending(); }, 5000));
            }
        }
        QQuickItem* summary = nullptr;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                summary = qobject_cast<QQuickItem*>(instance("SwipeBatchSummary"));
                return summary != nullptr && summary->property("showing").toBool();
            },
            10'000));
        settle();
        return summary;
    }

    QQuickItem* tutorialSheet() {
        QMetaObject::invokeMethod(named("tutorialMenuItem"), "triggered");
        return opened(waitForInstance("TutorialSheet"));
    }

    int notes = 0;
};

TEST_F(DialogKeysTest, ReturnEnterAndSpacePressTheFocusedButtonAlone) {
    pressEveryButton(rows());
}

// The onboarding's pages on a first launch by one key, each press from a
// page reached afresh; the last, the ready page's scan, ends the onboarding.
class FirstLaunchKeysTest : public KeysFixture, public ::testing::WithParamInterface<Qt::Key> {
  protected:
    void SetUp() override {
        KeysFixture::SetUp();
        std::filesystem::create_directories(home / "Documents");
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The onboarding's page of this name, reached through its model.
    QQuickItem* reach(const char* page, bool ready) {
        for (int step = 0; step < 4; ++step) {
            QQuickItem* shown = first(page);
            if (shown != nullptr && QTest::qWaitFor([&] { return shown->opacity() == 1; })) {
                settle();
                return shown;
            }
            QObject* onboarding = nullptr;
            for (QObject* object : everything()) {
                if (object->objectName() == QLatin1String("onboardingModel")) {
                    onboarding = object;
                }
            }
            if (onboarding == nullptr) {
                return nullptr;
            }
            const QString now = onboarding->property("step").toString();
            const char* next = now == QLatin1String("tour") ? "finishTour"
                               : ready                      ? "continueToReady"
                                                            : "back";
            QMetaObject::invokeMethod(onboarding, next);
            settle();
        }
        return first(page);
    }
};

TEST_P(FirstLaunchKeysTest, PressesTheFocusedButtonAlone) {
    pressEveryButton({{"AccessPage", [&] { return reach("accessPage", false); }},
                      {"ReadyPage", [&] { return reach("readyPage", true); }}},
                     {GetParam()});
}

INSTANTIATE_TEST_SUITE_P(Keys, FirstLaunchKeysTest,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space),
                         [](const auto& named) { return std::string(keyName(named.param)); });

}  // namespace
}  // namespace tandor
