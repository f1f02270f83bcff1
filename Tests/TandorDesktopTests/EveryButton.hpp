#pragma once

#include <QtCore/private/qobject_p.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "EveryScreen.hpp"
#include "Pile/PileModel.hpp"
#include "PileCommitWait.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "Shell/ShellSettings.hpp"
#include "TandorReview/ReviewPile.hpp"

// Every button of every screen and sheet of a fresh window, pressed once by
// Return from the running window, as the walk shows each screen in turn. The
// buttons are found by their type, so that a new one is pressed without
// anyone naming it here. A test derives from EveryButton, says in press() what
// it asks of each press, and calls pressEverything().
namespace tandor::testing {

namespace every_button {

// Whether the button takes keys of its own handler (a menu opened at its
// first entry, a tab entered): Return is its to use then, clicked or not.
inline bool takesKeysItself(const QQuickItem* button) {
    for (QObject* child : button->children()) {
        if (!child->inherits("QQuickKeysAttached")) {
            continue;
        }
        const QObjectPrivate* keys = QObjectPrivate::get(child);
        for (const char* signal :
             {"returnPressed(QQuickKeyEvent*)", "enterPressed(QQuickKeyEvent*)",
              "spacePressed(QQuickKeyEvent*)", "pressed(QQuickKeyEvent*)"}) {
            const int index = keys->signalIndex(signal);
            if (index >= 0 && keys->isSignalConnected(static_cast<uint>(index))) {
                return true;
            }
        }
    }
    return false;
}

// A button Return presses: enabled, reached by Tab, and no choice (a check
// box, a radio button or a switch), which leaves Return to its sheet.
inline bool isPressable(const QQuickItem* item) {
    return item->inherits("QQuickAbstractButton") && item->isEnabled() &&
           item->activeFocusOnTab() && !item->inherits("QQuickCheckBox") &&
           !item->inherits("QQuickRadioButton") && !item->inherits("QQuickSwitch");
}

// The type a QML document made, without the engine's numbering.
inline QString documentType(const QObject* object) {
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype made = name.indexOf(QStringLiteral("_QML"));
    return made < 0 ? QString() : name.left(made);
}

inline QObject* holderOf(const QObject* object) {
    const auto* item = qobject_cast<const QQuickItem*>(object);
    return item != nullptr && item->parentItem() != nullptr ? item->parentItem() : object->parent();
}

// What tells a button apart from the others of a window: the document that
// holds it, its type, its name and its texts. Buttons alike on rows of one
// list share it, and one of them stands for all.
inline std::string kindOf(const QQuickItem* button) {
    QString holder;
    for (const QObject* up = holderOf(button); up != nullptr && holder.isEmpty();
         up = holderOf(up)) {
        holder = documentType(up);
    }
    QAccessibleInterface* node =
        QAccessible::queryAccessibleInterface(const_cast<QQuickItem*>(button));
    const QString spoken = node != nullptr ? node->text(QAccessible::Name) : QString();
    return (holder + QLatin1Char('/') + QString::fromLatin1(button->metaObject()->className()) +
            QLatin1Char('#') + button->objectName() + QStringLiteral(" \"") +
            button->property("text").toString() + QStringLiteral("\" (") + spoken +
            QLatin1Char(')'))
        .toStdString();
}

// Where the window is: what a press may change and the walk needs back.
struct Scene {
    QString tab;
    std::vector<QPointer<QObject>> popups;
    std::vector<QPointer<QWindow>> windows;
    QString review;
    int decided = 0;
    QString onboardingStep;
    int tourPage = -1;
    bool tutorialSheet = false;
    QStringList crumbs;
    QVariant showMap;
    QVariant smartPane;
    qsizetype pile = 0;
    ReviewPile pileEntries;
    bool quitWhenMoved = false;
    std::optional<bool> movesOpen;
};

}  // namespace every_button

class EveryButton : public EveryScreen {
  protected:
    void SetUp() override {
        ShellSettings::setRelauncher([] {});
        // The file manager and the files' applications are asked through
        // their address: none is started, and the handler counts the asks.
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml\nQtObject {\n"
            "    property int asked: 0\n"
            "    function open(address: url) { ++asked }\n"
            "}",
            {});
        urlHandler.reset(component.create());
        ASSERT_NE(urlHandler, nullptr) << component.errorString().toStdString();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), urlHandler.get(), "open");
        ASSERT_NO_FATAL_FAILURE(EveryScreen::SetUp());
        // A cleanup in History and an entry on the pile, for History's Put
        // Back and Restore All and the pile pane's buttons.
        for (const char* name : {"Old/a.txt", "Old/b.txt"}) {
            writeFile(home / name, name);
            model.pile()->add({home / name, 5, std::nullopt});
        }
        ASSERT_NO_FATAL_FAILURE(commitPile(model));
        writeFile(home / "Documents/notes.txt", "notes");
        ASSERT_TRUE(model.pile()->add({home / "Documents/notes.txt", 5, std::nullopt}));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void TearDown() override {
        EveryScreen::TearDown();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ShellSettings::setRelauncher({});
    }

    // What the test asks of one press of the button, the window as the walk
    // left it. again brings the window back there and gives the button once
    // more, or null when it is gone.
    virtual void press(QQuickWindow* in, QQuickItem* button,
                       const std::function<QQuickItem*()>& again) = 0;

    // Every screen and sheet of the walk, the tour's pages, the Settings
    // window and the restart offer. Call it under ASSERT_NO_FATAL_FAILURE.
    void pressEverything() {
        ASSERT_NO_FATAL_FAILURE(walk());
        ASSERT_NO_FATAL_FAILURE(pressTourButtons());

        // The Settings window, from the application menu.
        QMetaObject::invokeMethod(object("settingsMenuItem"), "triggered");
        QQuickWindow* settingsWindow = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                settingsWindow = window->findChild<QQuickWindow*>(QStringLiteral("settingsWindow"));
                return settingsWindow != nullptr && settingsWindow->isExposed();
            },
            10'000));
        settingsWindow->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));
        int count = 0;
        for (QQuickItem* button : pressableButtons(settingsWindow)) {
            const std::string kind = every_button::kindOf(button);
            SCOPED_TRACE(kind);
            ASSERT_NO_FATAL_FAILURE(
                press(settingsWindow, button, [&] { return find(settingsWindow, kind); }));
            ++count;
        }
        std::cout << "[ buttons  ] Settings window: " << count << " pressed by Return\n";
        settingsWindow->close();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        // The offer to restart in the language just chosen.
        QMetaObject::invokeMethod(object("relaunchDialog"), "open");
        waitFor("relaunchMessage");
        check("Restart offer", {});
        closeAllPopups();

        for (const std::string& each : gone) {
            if (!pressed.contains(each.substr(each.find(": ") + 2))) {
                std::cout << "[ buttons  ] gone before its turn: " << each << "\n";
            }
        }
    }

    void check(const char* screen, const std::function<QStringList()>&) override {
        // The walk holds the onboarding and a tour's pages, which a press may
        // end: the tour's buttons are pressed after it, the onboarding's
        // pages' by FirstLaunchKeysTest.
        const std::string name = screen;
        if (name.starts_with("Onboarding") || name.find(", page ") != std::string::npos) {
            return;
        }
        SCOPED_TRACE(screen);
        const std::vector<std::string> kinds = kindsNotPressed();
        const every_button::Scene scene = sceneNow();
        // The walk goes on by keys from where the focus was.
        const QPointer<QQuickItem> focused = window->activeFocusItem();
        int count = 0;
        for (const std::string& kind : kinds) {
            QQuickItem* button = find(window, kind);
            if (button == nullptr) {
                gone.push_back(std::string(screen) + ": " + kind);
                continue;
            }
            SCOPED_TRACE(kind);
            pressed.insert(kind);
            ASSERT_NO_FATAL_FAILURE(press(window, button, [&] {
                restore(scene);
                return find(window, kind);
            }));
            ++count;
            const std::vector<std::string> opened = kindsOpenedSince(scene);
            restore(scene);
            // What the button opened: each of its buttons from an opening
            // of its own.
            for (const std::string& inside : opened) {
                SCOPED_TRACE(inside);
                QQuickItem* target = openedBy(kind, inside);
                if (target == nullptr) {
                    gone.push_back(std::string(screen) + ": " + inside);
                } else {
                    pressed.insert(inside);
                    ASSERT_NO_FATAL_FAILURE(press(window, target, [&] {
                        restore(scene);
                        return openedBy(kind, inside);
                    }));
                    ++count;
                }
                restore(scene);
            }
        }
        if (focused != nullptr) {
            focused->forceActiveFocus(Qt::OtherFocusReason);
        }
        std::cout << "[ buttons  ] " << screen << ": " << count << " pressed by Return\n";
    }

    // The button of kind inside in what the button of kind opener opens by
    // Return, or null.
    QQuickItem* openedBy(const std::string& opener, const std::string& inside) {
        QQuickItem* button = find(window, opener);
        if (button == nullptr) {
            return nullptr;
        }
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Return);
        settle();
        return find(window, inside);
    }

    // The tour as the Help menu opens it, afresh at this page.
    QObject* tourAt(int page) {
        closeAllPopups();
        QMetaObject::invokeMethod(object("tutorialMenuItem"), "triggered");
        QQuickItem* drawn = waitFor("sheetTour");
        QObject* tour =
            drawn == nullptr ? nullptr : drawn->findChild<QObject*>(QStringLiteral("tourModel"));
        QObject* slides =
            drawn == nullptr ? nullptr : drawn->findChild<QObject*>(QStringLiteral("tourPages"));
        for (int step = 0; tour != nullptr && slides != nullptr && step < page; ++step) {
            QMetaObject::invokeMethod(tour, "pressMain");
            EXPECT_TRUE(QTest::qWaitFor([&] { return tour->property("page") == step + 1; }));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !slides->property("busy").toBool(); }));
        }
        settle();
        return tour;
    }

    // Each button of each page of the tour, from an opening of its own: a
    // press may end the tour or turn its page. The onboarding shows the same
    // tour.
    void pressTourButtons() {
        QObject* tour = tourAt(0);
        ASSERT_NE(tour, nullptr);
        const int pages = tour->property("count").toInt();
        for (int page = 0; page < pages; ++page) {
            const std::string screen = "Tutorial sheet, page " + std::to_string(page + 1);
            SCOPED_TRACE(screen);
            const std::vector<std::string> kinds = kindsNotPressed();
            int count = 0;
            for (const std::string& kind : kinds) {
                SCOPED_TRACE(kind);
                const auto atPage = [&] {
                    tourAt(page);
                    return find(window, kind);
                };
                QQuickItem* button = atPage();
                if (button == nullptr) {
                    gone.push_back(screen + ": " + kind);
                    continue;
                }
                pressed.insert(kind);
                ASSERT_NO_FATAL_FAILURE(press(window, button, atPage));
                ++count;
            }
            std::cout << "[ buttons  ] " << screen << ": " << count << " pressed by Return\n";
            if (page + 1 < pages) {
                tourAt(page + 1);
            }
        }
        closeAllPopups();
    }

    void closeAllPopups() {
        // Closing one may take others away.
        std::vector<QPointer<QObject>> open;
        for (QObject* each : windowObjects(window)) {
            if (each->inherits("QQuickPopup") && each->property("visible").toBool()) {
                open.emplace_back(each);
            }
        }
        for (const QPointer<QObject>& each : open) {
            if (each != nullptr) {
                QMetaObject::invokeMethod(each, "close");
            }
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown("sheetTour") == nullptr; }, 10'000));
        settle();
    }

    // Shown, enabled buttons: those of the popups open over the window while
    // one of them is modal, else all.
    static QList<QQuickItem*> pressableButtons(QQuickWindow* in) {
        QList<QObject*> open;
        bool modal = false;
        const QList<QObject*> objects = windowObjects(in);
        for (QObject* object : objects) {
            if (object->inherits("QQuickPopup") && object->property("visible").toBool()) {
                open.append(object);
                modal = modal || object->property("modal").toBool();
            }
        }
        // A menu's entry made anew (its list changed) is visible but in no
        // window until the menu lays it out, and can take no focus.
        QList<QQuickItem*> buttons;
        for (QObject* object : objects) {
            auto* item = qobject_cast<QQuickItem*>(object);
            if (item != nullptr && every_button::isPressable(item) && item->isVisible() &&
                item->window() == in && (!modal || open.contains(popupOf(item)))) {
                buttons.append(item);
            }
        }
        return buttons;
    }

    // The kinds of button shown that are not pressed yet, each once.
    std::vector<std::string> kindsNotPressed() const {
        std::vector<std::string> kinds;
        for (QQuickItem* button : pressableButtons(window)) {
            const std::string kind = every_button::kindOf(button);
            if (!pressed.contains(kind) &&
                std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
                kinds.push_back(kind);
            }
        }
        return kinds;
    }

    // The kinds of button not pressed yet in the popups that opened since.
    std::vector<std::string> kindsOpenedSince(const every_button::Scene& scene) const {
        std::vector<std::string> kinds;
        for (QQuickItem* button : pressableButtons(window)) {
            QObject* popup = popupOf(button);
            const std::string kind = every_button::kindOf(button);
            if (popup != nullptr &&
                std::none_of(scene.popups.begin(), scene.popups.end(),
                             [&](const auto& kept) { return kept == popup; }) &&
                !pressed.contains(kind) &&
                std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
                kinds.push_back(kind);
            }
        }
        return kinds;
    }

    static QQuickItem* find(QQuickWindow* in, const std::string& kind) {
        for (QQuickItem* button : pressableButtons(in)) {
            if (every_button::kindOf(button) == kind) {
                return button;
            }
        }
        return nullptr;
    }

    static void giveFocus(QQuickWindow* in, QQuickItem* button) {
        // A menu that has just opened may take the focus for itself once
        // its opening ends.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (in->activeFocusItem() != button) {
                    button->forceActiveFocus(Qt::TabFocusReason);
                }
                return in->activeFocusItem() == button;
            },
            5000))
            << "takes no focus";
    }

    // Return on the button: it is clicked once, nothing else is (no other
    // button, no shortcut), and no QML error or warning is raised.
    // justPressed, if given, is called as soon as the key is handled, before
    // what it set off ends.
    void pressByReturn(QQuickWindow* in, QQuickItem* button,
                       const std::function<void()>& justPressed = {}) {
        ASSERT_NO_FATAL_FAILURE(giveFocus(in, button));
        const bool ownKeys = every_button::takesKeysItself(button);
        struct Press {
            std::string name;
            bool target;
            std::unique_ptr<QSignalSpy> spy;
        };
        std::vector<Press> presses;
        for (QObject* object : windowObjects(in)) {
            auto* item = qobject_cast<QQuickItem*>(object);
            if (item != nullptr && item->inherits("QQuickAbstractButton")) {
                presses.push_back({every_button::kindOf(item), item == button,
                                   std::make_unique<QSignalSpy>(item, SIGNAL(clicked()))});
            } else if (object->inherits("QQuickShortcut")) {
                presses.push_back(
                    {"a shortcut of " +
                         object->property("sequences").toStringList().join(' ').toStdString(),
                     false, std::make_unique<QSignalSpy>(object, SIGNAL(activated()))});
            }
        }
        QmlWarnings::messages().clear();
        QTest::keyClick(in, Qt::Key_Return);
        if (justPressed) {
            justPressed();
        }
        EXPECT_TRUE(backgroundWorkDone(window));
        settle();
        EXPECT_TRUE(QmlWarnings::messages().isEmpty()) << allWarnings().toStdString();
        QmlWarnings::messages().clear();
        for (const Press& each : presses) {
            if (each.target) {
                if (ownKeys) {
                    EXPECT_LE(each.spy->count(), 1) << "the button";
                } else {
                    EXPECT_EQ(each.spy->count(), 1) << "the button";
                }
            } else {
                EXPECT_EQ(each.spy->count(), 0) << "also " << each.name;
            }
        }
    }

    QObject* firstOfType(const char* type) const {
        for (QObject* object : windowObjects(window)) {
            if (object->inherits(type)) {
                return object;
            }
        }
        return nullptr;
    }

    QObject* shownTour() const {
        for (const char* holder : {"sheetTour", "onboardingView"}) {
            if (QQuickItem* item = shown(holder)) {
                if (QObject* tour = item->findChild<QObject*>(QStringLiteral("tourModel"))) {
                    return tour;
                }
            }
        }
        return nullptr;
    }

    every_button::Scene sceneNow() const {
        every_button::Scene scene;
        if (QObject* content = object("contentViewModel")) {
            scene.tab = content->property("tab").toString();
        }
        for (QObject* each : windowObjects(window)) {
            if (each->inherits("QQuickPopup") && each->property("visible").toBool()) {
                scene.popups.emplace_back(each);
            }
        }
        for (QWindow* each : QGuiApplication::topLevelWindows()) {
            if (each->isVisible()) {
                scene.windows.emplace_back(each);
            }
        }
        if (SwipeReview* swipe = review()) {
            scene.review = swipe->screen();
            scene.decided = swipe->doneInBatch();
        }
        if (QObject* onboarding = object("onboardingModel")) {
            scene.onboardingStep = onboarding->property("step").toString();
        }
        if (QObject* tour = shownTour()) {
            scene.tourPage = tour->property("page").toInt();
        }
        scene.tutorialSheet = shown("sheetTour") != nullptr;
        if (QObject* browse = firstOfType("tandor::BrowseState")) {
            scene.crumbs = browse->property("crumbs").toStringList();
            scene.showMap = browse->property("showMap");
        }
        if (QQuickItem* smart = shown("smartView")) {
            scene.smartPane = smart->property("pane");
        }
        scene.pile = model.pile()->count();
        scene.pileEntries = model.pile()->entries();
        scene.quitWhenMoved = window->property("quitWhenMoved").toBool();
        if (QQuickItem* moves = shown("sortingMovesSection")) {
            scene.movesOpen = moves->property("expanded").toBool();
        }
        return scene;
    }

    // Takes back what the press changed that the walk goes on from.
    void restore(const every_button::Scene& scene) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return model.phaseName() != "scanning"; }, 60'000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return duplicates.phaseName() != "working"; }, 60'000));
        EXPECT_TRUE(backgroundWorkDone(window));
        for (QWindow* each : QGuiApplication::topLevelWindows()) {
            const bool before = std::any_of(scene.windows.begin(), scene.windows.end(),
                                            [&](const auto& kept) { return kept == each; });
            if (each->isVisible() && !before) {
                each->close();
            }
        }
        // Quit waits for a move to end, and would quit once it has.
        window->setProperty("quitWhenMoved", scene.quitWhenMoved);
        restoreReview(scene);
        closeNewPopups(scene);
        restoreOnboarding(scene);
        if (scene.tutorialSheet && shown("sheetTour") == nullptr) {
            QMetaObject::invokeMethod(object("tutorialMenuItem"), "triggered");
            waitFor("sheetTour");
        }
        restoreTourPage(scene);
        if (QObject* content = object("contentViewModel");
            content != nullptr && !scene.tab.isEmpty() &&
            content->property("tab").toString() != scene.tab) {
            showTab(scene.tab.toUtf8().constData());
        }
        restoreOnScreen(scene);
        if (QObject* browse = firstOfType("tandor::BrowseState")) {
            if (browse->property("crumbs").toStringList() != scene.crumbs &&
                !scene.crumbs.isEmpty()) {
                QMetaObject::invokeMethod(browse, "openCrumb",
                                          Q_ARG(int, static_cast<int>(scene.crumbs.size() - 1)));
            }
            if (scene.showMap.isValid()) {
                browse->setProperty("showMap", scene.showMap);
            }
        }
        if (QQuickItem* smart = shown("smartView"); smart != nullptr && scene.smartPane.isValid()) {
            smart->setProperty("pane", scene.smartPane);
        }
        for (const QPointer<QObject>& popup : scene.popups) {
            if (popup != nullptr && !popup->property("visible").toBool()) {
                QMetaObject::invokeMethod(popup, "open");
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return popup == nullptr || popup->property("opened").toBool(); },
                    10'000));
            }
        }
        EXPECT_TRUE(backgroundWorkDone(window));
        settle();
        QmlWarnings::messages().clear();
    }

    // What a screen shows that a press took away: the pile's items, History's
    // moves as open or closed as they were, the Duplicates' first group.
    void restoreOnScreen(const every_button::Scene& scene) {
        if (scene.pile > 0 && model.pile()->count() == 0) {
            const std::string path = home / ("Documents/note " + std::to_string(++notes) + ".txt");
            writeFile(path, "notes");
            model.pile()->add({path, 5, std::nullopt});
        } else if (model.pile()->count() > 0 && model.pile()->entries() != scene.pileEntries) {
            // What a press put on the pile or took off it, as it was: the
            // buttons it changed come back.
            model.pile()->change([&](ReviewPile& pile) { pile = scene.pileEntries; });
            settle();
        }
        if (QQuickItem* moves = shown("sortingMovesSection"); moves != nullptr && scene.movesOpen) {
            moves->setProperty("expanded", *scene.movesOpen);
        }
        if (scene.tab == QLatin1String("Duplicates") && duplicates.identical()->rowCount() > 0) {
            duplicates.identical()->setExpanded(0, true);
        }
    }

    void closeNewPopups(const every_button::Scene& scene) {
        const auto isNew = [&](QObject* popup) {
            return popup->inherits("QQuickPopup") && popup->property("visible").toBool() &&
                   std::none_of(scene.popups.begin(), scene.popups.end(),
                                [&](const auto& kept) { return kept == popup; });
        };
        std::vector<QPointer<QObject>> opened;
        for (QObject* each : windowObjects(window)) {
            if (isNew(each)) {
                opened.emplace_back(each);
            }
        }
        for (const QPointer<QObject>& each : opened) {
            if (each != nullptr) {
                QMetaObject::invokeMethod(each, "close");
            }
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<QObject*> objects = windowObjects(window);
                return std::none_of(objects.begin(), objects.end(), isNew);
            },
            10'000));
    }

    void restoreOnboarding(const every_button::Scene& scene) {
        QObject* onboarding = object("onboardingModel");
        const QStringList order{QStringLiteral("tour"), QStringLiteral("access"),
                                QStringLiteral("ready")};
        for (int step = 0; onboarding != nullptr && step < 4; ++step) {
            const qsizetype now = order.indexOf(onboarding->property("step").toString());
            const qsizetype wanted = order.indexOf(scene.onboardingStep);
            if (now < 0 || wanted < 0 || now == wanted) {
                return;
            }
            const char* move = now > wanted ? "back" : now == 0 ? "finishTour" : "continueToReady";
            QMetaObject::invokeMethod(onboarding, move);
            settle();
        }
    }

    void restoreTourPage(const every_button::Scene& scene) {
        QObject* tour = shownTour();
        for (int step = 0; tour != nullptr && scene.tourPage >= 0 && step < 10; ++step) {
            const int page = tour->property("page").toInt();
            if (page == scene.tourPage) {
                break;
            }
            if (page < scene.tourPage) {
                QMetaObject::invokeMethod(tour, "pressMain");
            } else {
                QMetaObject::invokeMethod(tour, "pressLeading");
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return tour->property("page").toInt() != page; }));
        }
        if (tour != nullptr && scene.tourPage >= 0) {
            EXPECT_EQ(tour->property("page").toInt(), scene.tourPage);
            if (QObject* slides = shown("tourPages")) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !slides->property("busy").toBool(); }));
            }
        }
    }

    void restoreReview(const every_button::Scene& scene) {
        SwipeReview* swipe = review();
        if (swipe == nullptr || scene.review.isEmpty()) {
            return;
        }
        // A card decided is taken back where the deck lets it, so that the
        // deck keeps its cards for the screens still to come.
        if (scene.review == QLatin1String("stack") && swipe->screen() != QLatin1String("picker") &&
            swipe->doneInBatch() > scene.decided && swipe->canUndo()) {
            const int decided = swipe->doneInBatch();
            swipe->undo();
            static_cast<void>(QTest::qWaitFor(
                [&] { return swipe->doneInBatch() < decided && !swipe->isPending(); }, 2000));
        }
        if (swipe->screen() == scene.review) {
            return;
        }
        if (scene.review == QLatin1String("picker")) {
            swipe->close();
        } else if (scene.review == QLatin1String("stack")) {
            if (swipe->screen() != QLatin1String("picker")) {
                swipe->close();
            }
            swipe->start(0);
            waitFor("topCard");
        } else if (scene.review == QLatin1String("summary")) {
            // A batch decided to its end again, of a deck that has cards
            // left: the kept cards come back when the batch kept the last.
            if (swipe->screen() == QLatin1String("picker")) {
                const auto withCards = [&] {
                    const QVariantList decks = swipe->decks();
                    const auto left =
                        std::find_if(decks.begin(), decks.end(), [](const QVariant& deck) {
                            return deck.toMap().value(QStringLiteral("count")).toInt() > 0;
                        });
                    return left == decks.end() ? -1 : static_cast<int>(left - decks.begin());
                };
                if (withCards() < 0) {
                    swipe->showKeptAgain();
                    EXPECT_TRUE(backgroundWorkDone(window));
                }
                swipe->start(withCards());
                waitFor("topCard");
            }
            while (swipe->screen() == QLatin1String("stack")) {
                swipe->decide(QStringLiteral("later"));
                EXPECT_TRUE(QTest::qWaitFor([&] { return !swipe->isPending(); }, 5000));
            }
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return swipe->screen() == scene.review; }, 10'000));
    }

    std::unique_ptr<QObject> urlHandler;
    // The kinds of button pressed so far, and those a press took away before
    // their turn.
    std::set<std::string> pressed;
    std::vector<std::string> gone;
    int notes = 0;
};

}  // namespace tandor::testing
