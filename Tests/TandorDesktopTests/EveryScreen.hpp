#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ApplicationEngine.hpp"
#include "Assistant/AssistantSheetModel.hpp"
#include "Duplicates/DuplicatesModel.hpp"
#include "Duplicates/IdenticalFilesListModel.hpp"
#include "LayoutFaults.hpp"
#include "MainWindow.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "Sorting/SortingModel.hpp"
#include "Swipe/SwipeReview.hpp"
#include "TandorAssistant/AssistantProposalStore.hpp"
#include "TandorAssistant/AssistantSettings.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorReview/SortingFate.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/AppImageFixture.hpp"
#include "TestSupport/FileContents.hpp"
#include "TestSupport/TemporaryFolder.hpp"

// Every screen and sheet of the main window, in the language of the test's
// parameter, over a home of long names: a first launch's onboarding, each tab
// with what it opens, a deck's card stack with its sheets, the assistant and
// the tutorial. A test derives from EveryScreen, says in check() what it asks
// of each screen, and calls walk().
namespace tandor::testing {

namespace every_screen {

// Names as long as people give them.
inline const std::string longFolderName =
    "Scans of every receipt, invoice, warranty and tax form from the renovation of the house "
    "on the hill, sorted by room and by the year";
inline const std::string longAppName = "Professional Photo Library Organiser and Raw Developers";
inline const std::string longDestinationName =
    "Paperwork to file with the accountant before spring";

inline constexpr int sortingMoves = 30;

// The application's own identifier, and leftovers named after it that differ
// only at their end.
inline const std::string appID =
    "org.example.professional-photo-library-organiser-and-raw-developers";
inline std::vector<std::string> leftoverNames() {
    return {appID + ".library", appID + ".previews", appID + ".settings"};
}

}  // namespace every_screen

class EveryScreen : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        ASSERT_EQ(every_screen::longFolderName.size(), 131u);
        ASSERT_EQ(every_screen::longAppName.size(), 55u);
        ASSERT_EQ(every_screen::longDestinationName.size(), 51u);
        ui::Texts::setLanguage(QString::fromLatin1(GetParam()));
        testing::QmlWarnings::messages().clear();
        QSettings().setValue(SwipeReview::tutorialSeenKey, false);
        ASSERT_NO_FATAL_FAILURE(makeHome());
        ApplicationEngine::prepare(engine, model);
        DuplicatesModel::prepare(engine, &duplicates);
        ASSERT_NO_FATAL_FAILURE(testing::loadMainWindow(engine, window));
    }

    void scan() {
        ASSERT_TRUE(model.scanHome());
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.phaseName() == "ready"; }, 60'000));
        settle();
    }

    void TearDown() override {
        EXPECT_TRUE(testing::QmlWarnings::messages().isEmpty())
            << testing::allWarnings().toStdString();
    }

    // Downloads for a deck, the largest of a long name, and an old installer
    // for a suggestion, three copies of a report, a big file in a folder of a
    // long name, an AppImage of a long name, and two sorting folders of long
    // names, the shorter one the destination of thirty moves.
    void makeHome() {
        testing::writeAgedFile(home / "Downloads/setup.deb", 12'000'000, 60);
        testing::writeAgedFile(home / ("Downloads/" + every_screen::longFolderName + ".pdf"),
                               14'000'000, 60);
        for (const char* name : {"a.zip", "b.zip", "c.zip"}) {
            testing::writeAgedFile(home / (std::string("Downloads/") + name), 2'000'000, 60);
        }
        const std::string report(1'500'000, 'r');
        for (const char* name : {"Documents/report.pdf", "Downloads/report.pdf"}) {
            testing::writeFile(home / name, report);
        }
        testing::writeAgedFile(home / ("Documents/" + every_screen::longFolderName + "/plans.tar"),
                               3'000'000, 400);
        const std::string appImage =
            home / ("Applications/" + every_screen::longAppName + ".AppImage");
        testing::writeAppImage(appImage);
        testing::writeDesktopEntry(
            home / (".local/share/applications/" + every_screen::appID + ".desktop"),
            "\"" + appImage + "\" %U", "Name=" + every_screen::longAppName + "\n");
        for (const std::string& name : every_screen::leftoverNames()) {
            testing::writeFile(home / (".config/" + name + "/state"), "kept");
        }

        SortingModel& sorting = *model.sorting();
        ASSERT_TRUE(
            sorting.createTemporary(every_screen::longFolderName, SortingFate::pileAfter(30)));
        const auto destination =
            sorting.createTemporary(every_screen::longDestinationName, SortingFate::keep());
        ASSERT_TRUE(destination);
        sorting.setDestinationID(destination->id);
        for (int index = 0; index < every_screen::sortingMoves; ++index) {
            const std::string path = home / ("Letters/letter " + std::to_string(index) + ".txt");
            testing::writeFile(path, "Dear reader");
            bool done = false;
            sorting.move(path, 11, [&](const auto&) { done = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10'000));
        }
        const auto now = std::chrono::system_clock::now();
        std::vector<AssistantProposal> proposals;
        for (int index = 0; index < 6; ++index) {
            proposals.push_back(
                {home / ("Downloads/" + std::string(index % 2 ? "a" : "c") + ".zip"), 2'000'000,
                 "An installer downloaded months ago.", now});
        }
        proposals.push_back({home / ("Documents/" + every_screen::longFolderName), 3'000'000,
                             "Scans you already keep elsewhere.", now});
        AssistantProposalStore(paths::join(AssistantSettings::folder(), "assistant-proposals.json"))
            .add(proposals);
    }

    QQuickItem* root() const {
        QQuickItem* item = window->contentItem();
        while (item->parentItem() != nullptr) {
            item = item->parentItem();
        }
        return item;
    }

    QQuickItem* shown(const char* name) const {
        return firstVisibleItem(root(), QString::fromUtf8(name));
    }

    // Until the window draws a frame with its list rows whole: what changed
    // before is laid out.
    void settle() const { EXPECT_TRUE(drawsAFrameWithRowsWhole(window)); }

    // Waits for an item of this name to show, and the sheet that shows it to
    // have opened.
    QQuickItem* waitFor(const char* name) const {
        QQuickItem* found = nullptr;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                found = shown(name);
                return found != nullptr;
            },
            10'000));
        EXPECT_NE(found, nullptr) << name;
        if (found != nullptr && popupOf(found) != nullptr) {
            EXPECT_TRUE(popupOpened(found)) << name;
        }
        settle();
        return found;
    }

    // Waits for the onboarding's page of this name to show, faded in.
    void waitForStep(const char* name) const {
        QQuickItem* page = waitFor(name);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return layout_faults::opacity(page) == 1; }));
        settle();
    }

    // Waits until no item of this name shows: what showed it has closed.
    void waitForGone(const char* name) const {
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(name) == nullptr; }, 10'000)) << name;
        settle();
    }

    // Whether every row of this name that shows has a name for a screen
    // reader.
    bool everyRowNamed(const char* name) const {
        for (QQuickItem* row : testing::visibleItems(root(), QString::fromUtf8(name))) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(row);
            if (node == nullptr || node->text(QAccessible::Name).isEmpty()) {
                return false;
            }
        }
        return true;
    }

    // Shows the tab of this title with what it loads in the background.
    void showTab(const char* title) {
        testing::showTab(window, QString::fromUtf8(title));
        EXPECT_TRUE(backgroundWorkDone(window)) << title;
    }

    // What the test asks of the screen that shows now; layout gives the faults
    // of what the walk knows this screen draws.
    virtual void check(const char* screen, const std::function<QStringList()>& layout = {}) = 0;

    // Call it under ASSERT_NO_FATAL_FAILURE.
    void walk() {
        // A first launch: the onboarding's three steps, the tour page by page.
        QQuickItem* onboardingView = waitFor("onboardingView");
        auto* onboarding = onboardingView->findChild<QObject*>(QStringLiteral("onboardingModel"));
        ASSERT_NE(onboarding, nullptr);
        ASSERT_NO_FATAL_FAILURE(walkTour(onboardingView, "Onboarding tour"));
        QMetaObject::invokeMethod(onboarding, "finishTour");
        ASSERT_NO_FATAL_FAILURE(waitForStep("accessPage"));
        check("Onboarding access", inView());
        QMetaObject::invokeMethod(onboarding, "continueToReady");
        ASSERT_NO_FATAL_FAILURE(waitForStep("readyPage"));
        check("Onboarding ready", inView());
        ASSERT_NO_FATAL_FAILURE(scan());

        showTab("Suggestions");
        check("Suggestions", [&] {
            QStringList faults;
            for (QQuickItem* card :
                 testing::visibleItems(root(), QStringLiteral("suggestionCard"))) {
                faults += crowdingFaults(card);
            }
            return faults;
        });
        for (const char* tab : {"Browse", "Categories"}) {
            showTab(tab);
            // The folder list lays its rows out again once the sizes arrive:
            // a row just made has its texts a frame later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return everyRowNamed("folderRow"); }, 10'000));
            check(tab);
        }

        showTab("Duplicates");
        duplicates.run();
        ASSERT_TRUE(QTest::qWaitFor([&] { return duplicates.phaseName() == "ready"; }, 60'000));
        duplicates.identical()->setExpanded(0, true);
        ASSERT_TRUE(openedWhole(root(), QStringLiteral("duplicateFile")));
        check("Duplicates", [&] {
            QStringList faults;
            for (QQuickItem* group :
                 testing::visibleItems(root(), QStringLiteral("duplicateGroupRow"))) {
                const QString line = group->property("summary").toString();
                QQuickItem* text = testing::itemWithText(group, line);
                if (text == nullptr || text->property("truncated").toBool()) {
                    faults.append(QStringLiteral("a group's line is cut: ") + line);
                }
            }
            return faults;
        });

        showTab("History");
        check("History");
        waitFor("sortingMovesSection")->setProperty("expanded", true);
        check("History with the moves open");

        showTab("System Data");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return object("systemDataModel")->property("hasReport").toBool(); }, 60'000));
        check("System Data");

        showTab("Smart");
        check("Smart");
        shown("smartView")->setProperty("pane", QStringLiteral("Apps"));
        QQuickItem* app = waitFor("appRow");
        ASSERT_NE(app, nullptr);
        QMetaObject::invokeMethod(app, "clicked");
        waitFor("uninstallCount");
        check("Uninstall", [&] {
            QStringList faults = testing::controlsOutOfView(window);
            QQuickItem* button = shown("uninstallAddButton");
            if (button == nullptr || button->width() < button->implicitWidth()) {
                faults.append(QStringLiteral("the button to uninstall is narrower than its label"));
            }
            for (const std::string& name : every_screen::leftoverNames()) {
                QQuickItem* text = testing::itemWithText(root(), QString::fromStdString(name));
                if (text == nullptr || !text->isVisible() || text->property("truncated").toBool()) {
                    faults.append(QStringLiteral("a leftover's name is cut: ") +
                                  QString::fromStdString(name));
                }
            }
            return faults;
        });

        showTab("Swipe");
        ASSERT_TRUE(QTest::qWaitFor([&] { return review() != nullptr; }, 10'000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !review()->decks().isEmpty(); }, 10'000));
        waitFor("deckTile");
        // The sorting folders' rows slide in, from the frame that lays them out.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return !visibleItems(root(), QStringLiteral("sortingFolderRow")).isEmpty() &&
                   allFadedIn(root(), QStringLiteral("sortingFolderRow"));
        }));
        settle();
        check("Swipe decks", [&] {
            QStringList faults = crowdingFaults(shown("deckChoices"));
            QQuickItem* grid = shown("deckGrid");
            if (grid->property("contentWidth").toDouble() > grid->width() + 1) {
                faults.append(QStringLiteral("the decks scroll sideways"));
            }
            return faults;
        });
        review()->start(0);
        waitFor("topCard");
        check("Swipe with the sorting tutorial");
        closePopup(object("sortingTutorial"));
        const auto cardStackFaults = [&] {
            QStringList faults = evidenceFaults(shown("topCard")) +
                                 cardTextFaults(shown("topCard")) +
                                 testing::controlsOutOfView(window);
            // The picture as tall as the window's height allows beside the
            // card's texts and the controls.
            const double preview = shown("topCard")->property("previewHeight").toDouble();
            if (preview < (window->height() >= 720 ? 160 : 120)) {
                faults.append(QStringLiteral("the card's picture is %1 px tall").arg(preview));
            }
            return faults;
        };
        check("Swipe card stack", cardStackFaults);
        QObject* picker = object("destinationPicker");
        QMetaObject::invokeMethod(picker, "open");
        testing::click(waitFor("newSortingFolder"));
        waitFor("newFolderName");
        check("Destination picker with the new folder sheet");
        QTest::keyClick(window, Qt::Key_Escape);
        waitForGone("newFolderName");
        check("Destination picker");
        closePopup(picker);
        // The arrows decide the card that holds the focus, wherever the walks
        // through the screens left it.
        shown("topCard")->forceActiveFocus(Qt::TabFocusReason);
        // The line that tells the decision shares the height with the card.
        QTest::keyClick(window, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !review()->isPending() && shown("flyingCard") == nullptr; }, 5000));
        check("Swipe card stack after a decision", cardStackFaults);
        shown("topCard")->forceActiveFocus(Qt::TabFocusReason);
        while (review()->screen() == QLatin1String("stack")) {
            QTest::keyClick(window, Qt::Key_Right);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !review()->isPending(); }, 5000));
        }
        waitFor("summaryHeadline");
        check("Swipe batch summary");

        testing::click(shown("assistantButton"));
        auto* sheetModel =
            waitFor("assistantSheetContent")
                ->findChild<AssistantSheetModel*>(QStringLiteral("assistantSheetModel"));
        ASSERT_NE(sheetModel, nullptr);
        sheetModel->setEnabled(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheetModel->proposalCount() > 0; }, 10'000));
        check("Assistant sheet");
        QTest::keyClick(window, Qt::Key_Escape);
        waitForGone("assistantSheetContent");

        QMetaObject::invokeMethod(object("tutorialMenuItem"), "triggered");
        ASSERT_NO_FATAL_FAILURE(walkTour(waitFor("sheetTour"), "Tutorial sheet"));
    }

    // The controls of what shows now, each to be shown whole without a scroll.
    std::function<QStringList()> inView() const {
        return [this] { return testing::controlsOutOfView(window); };
    }

    // Each page of the tour within the item, to its last.
    void walkTour(QQuickItem* within, const std::string& screen) {
        QObject* tour = within->findChild<QObject*>(QStringLiteral("tourModel"));
        ASSERT_NE(tour, nullptr);
        QObject* slides = within->findChild<QObject*>(QStringLiteral("tourPages"));
        ASSERT_NE(slides, nullptr);
        const int pages = tour->property("count").toInt();
        for (int page = 0; page < pages; ++page) {
            if (page > 0) {
                QMetaObject::invokeMethod(tour, "pressMain");
                ASSERT_TRUE(QTest::qWaitFor([&] { return tour->property("page") == page; }));
                // The page's slide.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !slides->property("busy").toBool(); }));
                settle();
            }
            check((screen + ", page " + std::to_string(page + 1)).c_str(), inView());
        }
    }

    // Each line of evidence on the card has its icon before its first line.
    static QStringList evidenceFaults(QQuickItem* card) {
        QStringList faults;
        const auto evidence = card->property("value").toMap().value(QStringLiteral("evidence"));
        for (const QVariant& line : evidence.toList()) {
            const QString words = line.toMap().value(QStringLiteral("text")).toString();
            QQuickItem* text = testing::itemWithText(card, words);
            if (text == nullptr) {
                faults.append(QStringLiteral("no line of evidence: ") + words);
                continue;
            }
            QQuickItem* icon = nullptr;
            for (QQuickItem* sibling : text->parentItem()->childItems()) {
                if (sibling != text && sibling->property("name").isValid()) {
                    icon = sibling;
                }
            }
            const QRectF textRect = text->mapRectToScene(text->boundingRect());
            const double lineHeight =
                textRect.height() / std::max(1, text->property("lineCount").toInt());
            const QPointF centre =
                icon == nullptr ? QPointF()
                                : icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2));
            if (icon == nullptr || centre.x() > textRect.left() || centre.y() < textRect.top() ||
                centre.y() > textRect.top() + lineHeight) {
                faults.append(QStringLiteral("evidence icon not beside its first line: ") + words);
            }
        }
        return faults;
    }

    // The labels and controls within the container, each drawn clear of the
    // others and inside the container's width.
    static QStringList crowdingFaults(QQuickItem* container) {
        QList<QQuickItem*> parts;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (!item->isVisible()) {
                return;
            }
            if (testing::layout_faults::isControl(item) || testing::layout_faults::isText(item)) {
                parts.append(item);
                return;
            }
            for (QQuickItem* child : item->childItems()) {
                collect(child);
            }
        };
        collect(container);
        QStringList faults;
        const QRectF bounds = container->mapRectToScene(container->boundingRect());
        for (qsizetype index = 0; index < parts.size(); ++index) {
            const QRectF rect = parts[index]->mapRectToScene(parts[index]->boundingRect());
            if (rect.right() > bounds.right() + testing::layout_faults::tolerance) {
                faults.append(QStringLiteral("past the right edge: ") +
                              testing::layout_faults::describe(parts[index]));
            }
            for (qsizetype other = index + 1; other < parts.size(); ++other) {
                if (testing::layout_faults::overlaps(
                        rect, parts[other]->mapRectToScene(parts[other]->boundingRect()))) {
                    faults.append(testing::layout_faults::describe(parts[index]) +
                                  QStringLiteral(" drawn over ") +
                                  testing::layout_faults::describe(parts[other]));
                }
            }
        }
        return faults;
    }

    // Each text of the card as drawn, at the smaller of its own size and the
    // body size at least: the card never shrinks its texts to fit.
    static QStringList cardTextFaults(QQuickItem* item) {
        QStringList faults;
        if (item == nullptr || !item->isVisible()) {
            return faults;
        }
        const QString words = item->property("text").toString();
        if (testing::layout_faults::isText(item) && !words.isEmpty()) {
            const int body = QFontInfo(QGuiApplication::font()).pixelSize();
            const int own = QFontInfo(item->property("font").value<QFont>()).pixelSize();
            const double drawn = own * item->mapRectToScene(QRectF(0, 0, 1, 1)).height();
            if (drawn < std::min(own, body) - 0.5) {
                faults.append(QStringLiteral("a card text drawn at %1 px: ").arg(drawn) + words);
            }
        }
        for (QQuickItem* child : item->childItems()) {
            faults += cardTextFaults(child);
        }
        return faults;
    }

    SwipeReview* review() const {
        QQuickItem* view = shown("swipeView");
        return view == nullptr ? nullptr
                               : view->findChild<SwipeReview*>(QStringLiteral("swipeReview"));
    }

    void closePopup(QObject* popup) {
        ASSERT_NE(popup, nullptr);
        QMetaObject::invokeMethod(popup, "close");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }));
        settle();
    }

    QObject* object(const char* name) const {
        return window->findChild<QObject*>(QString::fromUtf8(name));
    }

    testing::SettingsFolder settings;
    testing::FixtureHome home;
    const testing::QmlWarnings warnings;
    ScanModel model;
    DuplicatesModel duplicates{model};
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

}  // namespace tandor::testing
