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
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "EveryScreen.hpp"
#include "Pile/PileModel.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "Shell/ShellSettings.hpp"
#include "TandorReview/ReviewPile.hpp"

// Every button of every screen and sheet of a fresh window, pressed once by
// Return from the running window, as the walk shows each screen in turn: the
// button is clicked once, nothing else is (no other button, no shortcut),
// and no QML error or warning is raised. The buttons are found by their type,
// so that a new one is pressed without anyone naming it here.
namespace tandor {
namespace {

// Whether the button takes keys of its own handler (a menu opened at its
// first entry, a tab entered): Return is its to use then, clicked or not.
bool takesKeysItself(const QQuickItem* button) {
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
bool isPressable(const QQuickItem* item) {
    return item->inherits("QQuickAbstractButton") && item->isEnabled() &&
           item->activeFocusOnTab() && !item->inherits("QQuickCheckBox") &&
           !item->inherits("QQuickRadioButton") && !item->inherits("QQuickSwitch");
}

// The type a QML document made, without the engine's numbering.
QString documentType(const QObject* object) {
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype made = name.indexOf(QStringLiteral("_QML"));
    return made < 0 ? QString() : name.left(made);
}

QObject* holderOf(const QObject* object) {
    const auto* item = qobject_cast<const QQuickItem*>(object);
    return item != nullptr && item->parentItem() != nullptr ? item->parentItem() : object->parent();
}

// What tells a button apart from the others of a window: the document that
// holds it, its type, its name and its texts. Buttons alike on rows of one
// list share it, and one of them stands for all.
std::string kindOf(const QQuickItem* button) {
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
};

class EveryButtonTest : public testing::EveryScreen {
  protected:
    void SetUp() override {
        ShellSettings::setRelauncher([] {});
        // The file manager and the files' applications are asked through
        // their address: none is started.
        QQmlComponent component(&engine);
        component.setData("import QtQml\nQtObject { function open(address: url) {} }", {});
        urlHandler.reset(component.create());
        ASSERT_NE(urlHandler, nullptr) << component.errorString().toStdString();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), urlHandler.get(), "open");
        EveryScreen::SetUp();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void TearDown() override {
        EveryScreen::TearDown();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ShellSettings::setRelauncher({});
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
        const Scene scene = sceneNow();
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
            ASSERT_NO_FATAL_FAILURE(pressByReturn(window, button));
            ++count;
            const std::vector<std::string> opened = kindsOpenedSince(scene);
            restore(scene);
            // What the button opened: each of its buttons from an opening
            // of its own.
            for (const std::string& inside : opened) {
                SCOPED_TRACE(inside);
                QQuickItem* opener = find(window, kind);
                if (opener == nullptr) {
                    gone.push_back(std::string(screen) + ": " + inside);
                    continue;
                }
                opener->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(window, Qt::Key_Return);
                settle();
                QQuickItem* target = find(window, inside);
                if (target == nullptr) {
                    gone.push_back(std::string(screen) + ": " + inside);
                } else {
                    pressed.insert(inside);
                    ASSERT_NO_FATAL_FAILURE(pressByReturn(window, target));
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
                tourAt(page);
                QQuickItem* button = find(window, kind);
                if (button == nullptr) {
                    gone.push_back(screen + ": " + kind);
                    continue;
                }
                pressed.insert(kind);
                ASSERT_NO_FATAL_FAILURE(pressByReturn(window, button));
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
        for (QObject* each : testing::windowObjects(window)) {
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
        const QList<QObject*> objects = testing::windowObjects(in);
        for (QObject* object : objects) {
            if (object->inherits("QQuickPopup") && object->property("visible").toBool()) {
                open.append(object);
                modal = modal || object->property("modal").toBool();
            }
        }
        QList<QQuickItem*> buttons;
        for (QObject* object : objects) {
            auto* item = qobject_cast<QQuickItem*>(object);
            if (item != nullptr && isPressable(item) && item->isVisible() &&
                (!modal || open.contains(testing::popupOf(item)))) {
                buttons.append(item);
            }
        }
        return buttons;
    }

    // The kinds of button shown that are not pressed yet, each once.
    std::vector<std::string> kindsNotPressed() const {
        std::vector<std::string> kinds;
        for (QQuickItem* button : pressableButtons(window)) {
            const std::string kind = kindOf(button);
            if (!pressed.contains(kind) &&
                std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
                kinds.push_back(kind);
            }
        }
        return kinds;
    }

    // The kinds of button not pressed yet in the popups that opened since.
    std::vector<std::string> kindsOpenedSince(const Scene& scene) const {
        std::vector<std::string> kinds;
        for (QQuickItem* button : pressableButtons(window)) {
            QObject* popup = testing::popupOf(button);
            const std::string kind = kindOf(button);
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
            if (kindOf(button) == kind) {
                return button;
            }
        }
        return nullptr;
    }

    void pressByReturn(QQuickWindow* in, QQuickItem* button) {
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
        const bool ownKeys = takesKeysItself(button);
        struct Press {
            std::string name;
            bool target;
            std::unique_ptr<QSignalSpy> spy;
        };
        std::vector<Press> presses;
        for (QObject* object : testing::windowObjects(in)) {
            auto* item = qobject_cast<QQuickItem*>(object);
            if (item != nullptr && item->inherits("QQuickAbstractButton")) {
                presses.push_back({kindOf(item), item == button,
                                   std::make_unique<QSignalSpy>(item, SIGNAL(clicked()))});
            } else if (object->inherits("QQuickShortcut")) {
                presses.push_back(
                    {"a shortcut of " +
                         object->property("sequences").toStringList().join(' ').toStdString(),
                     false, std::make_unique<QSignalSpy>(object, SIGNAL(activated()))});
            }
        }
        testing::QmlWarnings::messages().clear();
        QTest::keyClick(in, Qt::Key_Return);
        EXPECT_TRUE(testing::backgroundWorkDone(window));
        settle();
        EXPECT_TRUE(testing::QmlWarnings::messages().isEmpty())
            << testing::allWarnings().toStdString();
        testing::QmlWarnings::messages().clear();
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
        for (QObject* object : testing::windowObjects(window)) {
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

    Scene sceneNow() const {
        Scene scene;
        if (QObject* content = object("contentViewModel")) {
            scene.tab = content->property("tab").toString();
        }
        for (QObject* each : testing::windowObjects(window)) {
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
        return scene;
    }

    // Takes back what the press changed that the walk goes on from.
    void restore(const Scene& scene) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return model.phaseName() != "scanning"; }, 60'000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return duplicates.phaseName() != "working"; }, 60'000));
        EXPECT_TRUE(testing::backgroundWorkDone(window));
        for (QWindow* each : QGuiApplication::topLevelWindows()) {
            const bool before = std::any_of(scene.windows.begin(), scene.windows.end(),
                                            [&](const auto& kept) { return kept == each; });
            if (each->isVisible() && !before) {
                each->close();
            }
        }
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
        EXPECT_TRUE(testing::backgroundWorkDone(window));
        settle();
        testing::QmlWarnings::messages().clear();
    }

    // What a screen shows that a press took away: the pile's items, History's
    // moves, the Duplicates' first group.
    void restoreOnScreen(const Scene& scene) {
        if (scene.pile > 0 && model.pile()->count() == 0) {
            const std::string path = home / ("Documents/note " + std::to_string(++notes) + ".txt");
            testing::writeFile(path, "notes");
            model.pile()->add({path, 5, std::nullopt});
        } else if (model.pile()->count() > 0 && model.pile()->entries() != scene.pileEntries) {
            // What a press put on the pile or took off it, as it was: the
            // buttons it changed come back.
            model.pile()->change([&](ReviewPile& pile) { pile = scene.pileEntries; });
            settle();
        }
        if (scene.tab == QLatin1String("History")) {
            if (QQuickItem* moves = shown("sortingMovesSection")) {
                moves->setProperty("expanded", true);
            }
        }
        if (scene.tab == QLatin1String("Duplicates") && duplicates.identical()->rowCount() > 0) {
            duplicates.identical()->setExpanded(0, true);
        }
    }

    void closeNewPopups(const Scene& scene) {
        const auto isNew = [&](QObject* popup) {
            return popup->inherits("QQuickPopup") && popup->property("visible").toBool() &&
                   std::none_of(scene.popups.begin(), scene.popups.end(),
                                [&](const auto& kept) { return kept == popup; });
        };
        std::vector<QPointer<QObject>> opened;
        for (QObject* each : testing::windowObjects(window)) {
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
                const QList<QObject*> objects = testing::windowObjects(window);
                return std::none_of(objects.begin(), objects.end(), isNew);
            },
            10'000));
    }

    void restoreOnboarding(const Scene& scene) {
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

    void restoreTourPage(const Scene& scene) {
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

    void restoreReview(const Scene& scene) {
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
            // The batch decided to its end again.
            if (swipe->screen() == QLatin1String("picker")) {
                swipe->start(0);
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

TEST_P(EveryButtonTest, ReturnPressesEachButtonOnceWithoutAnError) {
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
        SCOPED_TRACE(kindOf(button));
        ASSERT_NO_FATAL_FAILURE(pressByReturn(settingsWindow, button));
        ++count;
    }
    std::cout << "[ buttons  ] Settings window: " << count << " pressed by Return\n";
    settingsWindow->close();

    for (const std::string& each : gone) {
        if (!pressed.contains(each.substr(each.find(": ") + 2))) {
            std::cout << "[ buttons  ] gone before its turn: " << each << "\n";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(English, EveryButtonTest, ::testing::Values("en"));

}  // namespace
}  // namespace tandor
