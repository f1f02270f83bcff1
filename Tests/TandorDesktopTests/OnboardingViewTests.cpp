/*
 * Drives the real main window, and QML components built alone, with keys, clicks and accessibility
 * queries to check the onboarding and the Help menu's tutorial sheet. FirstLaunchTest extends the
 * main window fixture. It writes one file under the fixture home before each test and clears the
 * access source afterward. Its helpers find items by object name, walk the visual tree breadth
 * first for objects that are not items, read a tour's page and wait for a page's slide to stop.
 * Tests set QSettings keys such as didFinishOnboarding, tutorialOpen and reduceMotion before
 * load(), so the loaded window starts from them.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "ApplicationEngine.hpp"
#include "MainWindow.hpp"
#include "Onboarding/OnboardingModel.hpp"
#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "ScreenReader.hpp"
#include "SettingsFolder.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorShared/Texts.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "ToldWords.hpp"
#include "ViewLoading.hpp"

namespace tandor {
namespace {

using testing::click;

// The main window with fresh settings on a fixture home, splash dismissed,
// driven by real keys and clicks.
class FirstLaunchTest : public testing::MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // A Documents folder holding one file gives the home something to scan when the ready page
        // starts the first scan.
        std::filesystem::create_directories(home / "Documents");
        std::ofstream(home / "Documents/notes.txt") << "notes";
    }

    void load() {
        // ASSERT_NO_FATAL_FAILURE records a failed load. Activating the window lets the key clicks
        // reach it.
        ASSERT_NO_FATAL_FAILURE(loadWindow());
        window->requestActivate();
    }

    void TearDown() override {
        // Cleared before the window is torn down, so a source whose lambda captures a test's
        // locals is not called after those locals are gone.
        OnboardingModel::setAccessSource({});
        MainWindowFixture::TearDown();
    }

    // The visible item of this object name (loaded items and popups are not
    // QObject children of the window).
    QQuickItem* item(const char* name) const { return first(name); }

    // The object of this name, shown or not, in the visual tree or among the
    // direct children of its items (a demonstration's timer or animation).
    QObject* object(const char* name) const {
        const QString wanted = QString::fromUtf8(name);
        // Breadth first from the content item. Each item is checked by name, then its direct
        // children that are not items, so a timer or an animation declared inside an item is found
        // even while the item is hidden.
        QList<QQuickItem*> pending{window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (next->objectName() == wanted) {
                return next;
            }
            if (auto* child = next->findChild<QObject*>(wanted, Qt::FindDirectChildrenOnly)) {
                return child;
            }
            pending.append(next->childItems());
        }
        // nullptr when nothing matches; tests use this to show that a page or a demonstration is
        // gone.
        return nullptr;
    }

    int tourPage(const char* tourName) const {
        auto* tour = item(tourName);
        // -1 when the tour is not shown, so a missing tour never reads as page 0.
        return tour == nullptr ? -1 : tour->property("page").toInt();
    }

    // keyClick sends a press and a release to the window, so the key reaches the item that holds
    // the focus.
    void key(Qt::Key key) const { QTest::keyClick(window, key); }

    // Waits for a page's slide to end.
    void settle() const {
        // busy is read on each check. A missing tourPages counts as not settled, so the wait also
        // covers the tour appearing.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QObject* pages = object("tourPages");
                return pages != nullptr && !pages->property("busy").toBool();
            },
            10'000));
    }
};

TEST_F(FirstLaunchTest, TheTourTheAccessPageAndTheReadyPageLeadToTheFirstScan) {
    load();
    ASSERT_NE(item("onboardingTour"), nullptr);
    EXPECT_EQ(tourPage("onboardingTour"), 0);
    EXPECT_NE(item("tourSkipButton"), nullptr);
    EXPECT_EQ(item("tourBackButton"), nullptr);
    // The page property changes as soon as the key is handled, before the slide ends.
    for (int page = 1; page <= 3; ++page) {
        key(Qt::Key_Right);
        EXPECT_EQ(tourPage("onboardingTour"), page);
    }
    EXPECT_EQ(item("tourMainButton")->property("text").toString(), "Get Started");
    // Right on the last page changes nothing: the arrow never ends the tour, while Return on Get
    // Started does.
    key(Qt::Key_Right);
    settle();
    EXPECT_EQ(tourPage("onboardingTour"), 3);

    // Return presses the page's default button, Get Started, which leads to the access page.
    key(Qt::Key_Return);
    ASSERT_NE(item("accessPage"), nullptr);
    // This system has no permission to grant: none of the instructions.
    EXPECT_EQ(item("accessInstructions"), nullptr);
    EXPECT_EQ(item("openSettingsButton"), nullptr);
    EXPECT_EQ(item("skipForNowButton"), nullptr);
    EXPECT_EQ(item("accessExplanation")->property("text").toString(),
              "Tandor reads what your user account can read and counts the folders it cannot.");

    // Back leads to the page before, the tour's last, where it led to the
    // tour's first.
    click(item("accessBackButton"));
    ASSERT_NE(item("onboardingTour"), nullptr);
    EXPECT_EQ(tourPage("onboardingTour"), 3);
    EXPECT_NE(item("tourPage3"), nullptr);
    EXPECT_EQ(item("tourPage0"), nullptr);
    // Left from the last page goes back one page, which shows the tour came back at page 3 and was
    // not rebuilt at page 0.
    key(Qt::Key_Left);
    settle();
    EXPECT_EQ(tourPage("onboardingTour"), 2);
    key(Qt::Key_Right);
    settle();
    // Get Started, then Continue, the plain form's button, leads to the ready page.
    click(item("tourMainButton"));
    click(item("continueButton"));
    ASSERT_NE(item("readyPage"), nullptr);
    EXPECT_EQ(item("accessOffNote"), nullptr);

    // Captured at the first phaseChanged with scanning on, so the values describe the moment the
    // scan started, not its end.
    std::optional<bool> finishedWhenTheScanStarted;
    QString routeWhileScanning;
    QObject::connect(&model, &ScanModel::phaseChanged, [&] {
        if (model.isScanning() && !finishedWhenTheScanStarted) {
            // didFinishOnboarding must already be stored when the scan starts, and the content
            // must show the progress route.
            finishedWhenTheScanStarted = QSettings().value("didFinishOnboarding").toBool();
            routeWhileScanning = item("content")->property("route").toString();
        }
    });
    // Return on the ready page runs its default action, the home scan.
    key(Qt::Key_Return);
    EXPECT_EQ(finishedWhenTheScanStarted, std::optional(true));
    EXPECT_EQ(routeWhileScanning, "progress");
    // Waits for the scan to end before the fixture tears down the home.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isScanning(); }, 60'000));
}

// Each page the tour turns to, forward by the arrow or back by Back, is told
// once, by its sentence alone: the page took the focus on its way to its
// heading, which a screen reader read as a nameless place first.
TEST_F(FirstLaunchTest, EachPageOfTheTourIsToldOnceByItsSentence) {
    load();
    // Waiting for activation, and then for the first slide, makes the first turn start from a
    // settled page holding the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    settle();
    testing::setAccessibilityActive(true);
    // The expected words are the accessible name of the item that holds the focus after a turn,
    // and that item must be the page title.
    const auto sentence = [&] {
        QQuickItem* heading = window->activeFocusItem();
        EXPECT_EQ(heading->objectName().toStdString(), "pageTitle");
        return QAccessible::queryAccessibleInterface(heading)->text(QAccessible::Name);
    };
    // Records only what is spoken from the press until a frame is drawn after the slide. The
    // joined list must equal the title's sentence alone; a second entry would add a " / ".
    const auto turn = [&](const char* how, const std::function<void()>& press) {
        SCOPED_TRACE(how);
        testing::ToldWords spoken(testing::ToldWords::Telling::asSpoken);
        press();
        settle();
        ASSERT_TRUE(testing::drawsAFrame(window));
        EXPECT_EQ(spoken.take().join(" / ").toStdString(), sentence().toStdString());
    };
    for (int page = 1; page <= 3; ++page) {
        turn("Right", [&] { key(Qt::Key_Right); });
    }
    // From the title, Tab reaches the Back button, and Return on it turns back one page.
    key(Qt::Key_Tab);
    ASSERT_EQ(window->activeFocusItem(), item("tourBackButton"));
    turn("Back", [&] { key(Qt::Key_Return); });
    testing::setAccessibilityActive(false);
}

// The access page and the ready page, each reached by Return, are told once,
// by their heading's sentence alone, and no other text of the page says that
// sentence again: the page took the focus on its way to its heading, a
// nameless panel read whole, and the words under the heading were a label of
// their own as well.
TEST_F(FirstLaunchTest, TheAccessAndReadyPagesAreToldOnceByTheirSentence) {
    load();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Three Rights reach page 3, where Return is Get Started. On the access page with no
    // permission to grant, Return is Continue, which leads to the ready page.
    for (int page = 1; page <= 3; ++page) {
        key(Qt::Key_Right);
    }
    settle();
    testing::setAccessibilityActive(true);
    for (const char* page : {"accessPage", "readyPage"}) {
        SCOPED_TRACE(page);
        testing::ToldWords spoken(testing::ToldWords::Telling::asSpoken);
        key(Qt::Key_Return);
        // The page appears some time after the key. Waiting for it and for a drawn frame lets the
        // spoken words arrive before they are taken.
        ASSERT_TRUE(QTest::qWaitFor([&] { return item(page) != nullptr; }, 5000));
        ASSERT_TRUE(testing::drawsAFrame(window));
        QQuickItem* heading = window->activeFocusItem();
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->objectName().toStdString(), "pageTitle");
        const QString sentence =
            QAccessible::queryAccessibleInterface(heading)->text(QAccessible::Name);
        EXPECT_EQ(spoken.take().join(" / ").toStdString(), sentence.toStdString());
        // Walks every item under the page, breadth first, and collects each visible one other than
        // the heading whose accessible name is part of the sentence. Such a name would be read a
        // second time, so the list must be empty.
        QStringList echoes;
        QList<QQuickItem*> pending{item(page)};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            pending.append(next->childItems());
            const QAccessibleInterface* node = QAccessible::queryAccessibleInterface(next);
            const QString name = node == nullptr ? QString() : node->text(QAccessible::Name);
            if (next != heading && next->isVisible() && !name.isEmpty() &&
                sentence.contains(name)) {
                echoes.append(name);
            }
        }
        EXPECT_EQ(echoes.join(" / ").toStdString(), "");
    }
    testing::setAccessibilityActive(false);
}

TEST_F(FirstLaunchTest, AfterTheOnboardingTheWelcomeShows) {
    // Stored before load, so the window opens past the onboarding to the welcome.
    QSettings().setValue("didFinishOnboarding", true);
    load();
    EXPECT_EQ(item("onboardingView"), nullptr);
    EXPECT_NE(item("scanHomeButton"), nullptr);
}

TEST_F(FirstLaunchTest, WhereThePermissionExistsThePageGivesItsStepsAndTurnsGreen) {
    // The lambda reads this local, so assigning it below changes what the model's poll sees.
    // TearDown clears the source before the local goes out of scope.
    auto status = FullDiskAccess::Status::denied;
    OnboardingModel::setAccessSource({[&] { return status; }, "x-settings:privacy"});
    load();
    // Three Rights and Return go through the tour's Get Started to the access page.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    ASSERT_NE(item("accessPage"), nullptr);
    EXPECT_NE(item("accessInstructions"), nullptr);
    EXPECT_NE(item("openSettingsButton"), nullptr);
    EXPECT_NE(item("skipForNowButton"), nullptr);
    EXPECT_EQ(item("continueButton"), nullptr);
    // No default button in this form: Return changes nothing.
    key(Qt::Key_Return);
    EXPECT_NE(item("accessPage"), nullptr);

    // The poll picks up the grant and swaps the instructions and Skip for Now for the on label and
    // Continue. The wait allows one poll period plus a margin.
    status = FullDiskAccess::Status::granted;
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("continueButton") != nullptr; },
                                OnboardingModel::pollMilliseconds + 10000));
    EXPECT_NE(item("accessOnLabel"), nullptr);
    EXPECT_EQ(item("accessInstructions"), nullptr);
    EXPECT_EQ(item("skipForNowButton"), nullptr);
    // Continue is this form's default, so Return now leads to the ready page.
    key(Qt::Key_Return);
    ASSERT_NE(item("readyPage"), nullptr);
    EXPECT_EQ(item("accessOffNote"), nullptr);
}

TEST_F(FirstLaunchTest, SkippingWhileAccessIsOffShowsTheNoteOnTheReadyPage) {
    OnboardingModel::setAccessSource(
        {[] { return FullDiskAccess::Status::denied; }, "x-settings:privacy"});
    load();
    // Skip leaves the tour for the access page at once. Skip for Now, on the instructions form,
    // reaches ready with access still denied, and that is what shows the note.
    click(item("tourSkipButton"));
    click(item("skipForNowButton"));
    ASSERT_NE(item("readyPage"), nullptr);
    EXPECT_NE(item("accessOffNote"), nullptr);
    // Back from ready returns to the access page.
    click(item("readyBackButton"));
    EXPECT_NE(item("accessPage"), nullptr);
}

TEST_F(FirstLaunchTest, ADemonstrationStopsAsSoonAsItsPageIsLeft) {
    load();
    // Two Rights reach page 2, whose swipe demonstration runs its timer while the page shows.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    settle();
    auto* swipeTimer = object("swipeTimer");
    ASSERT_NE(swipeTimer, nullptr);
    EXPECT_TRUE(swipeTimer->property("running").toBool());
    // A QPointer turns null once the timer is destroyed, so the test can watch the page go after
    // its slide.
    const QPointer<QObject> leaving(swipeTimer);
    key(Qt::Key_Right);
    // Sliding out, the page still exists but its loop has stopped.
    ASSERT_FALSE(leaving.isNull());
    EXPECT_FALSE(leaving->property("running").toBool());
    // Gone once the slide has ended; a loaded machine may draw it late.
    EXPECT_TRUE(QTest::qWaitFor([&] { return leaving.isNull(); }, 5000));
}

// The sheet of the Help menu, after the onboarding.
class TutorialSheetTest : public FirstLaunchTest {
  protected:
    // Opens Help, waits for the tutorial entry to become visible, clicks it, and then waits for
    // the sheet to exist and for its popup to finish opening.
    void openFromTheHelpMenu() {
        click(testing::menuBarEntry(window, QStringLiteral("Help")));
        auto* tutorial = window->findChild<QQuickItem*>(QStringLiteral("tutorialMenuItem"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return tutorial->isVisible(); }, 10'000));
        click(tutorial);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("sheetTour") != nullptr; }, 10'000));
        ASSERT_TRUE(testing::popupOpened(item("sheetTour")));
    }
};

TEST_F(TutorialSheetTest, HelpOpensTheTourAndSkipClosesItForGood) {
    // A finished onboarding leaves the sheet as the only tour on screen.
    QSettings().setValue("didFinishOnboarding", true);
    load();
    openFromTheHelpMenu();
    // tutorialOpen stays stored while the sheet shows, which is what reopens it at the next
    // launch.
    EXPECT_TRUE(QSettings().value("tutorialOpen").toBool());
    EXPECT_EQ(tourPage("sheetTour"), 0);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    settle();
    // The swipe demonstration exists while page 2 shows.
    EXPECT_NE(object("swipeTimer"), nullptr);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    settle();
    // Skip on page 0 closes the sheet. Its demonstrations go with it, so neither swipeTimer nor
    // balloonAnimation can be found afterward.
    click(item("tourSkipButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("sheetTour") == nullptr; }, 10'000));
    EXPECT_FALSE(QSettings().value("tutorialOpen").toBool());
    EXPECT_EQ(object("swipeTimer"), nullptr);
    EXPECT_EQ(object("balloonAnimation"), nullptr);

    // Opened again, it starts at the first page; "Get Started" closes it.
    openFromTheHelpMenu();
    EXPECT_EQ(tourPage("sheetTour"), 0);
    // Three presses of the main button reach page 3, where Return activates Get Started.
    for (int page = 1; page <= 3; ++page) {
        click(item("tourMainButton"));
    }
    settle();
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("sheetTour") == nullptr; }, 10'000));
    EXPECT_FALSE(QSettings().value("tutorialOpen").toBool());
}

// Left open when Tandor quit, the sheet opens at launch over the welcome,
// whose Scan button must not take the keys from it.
TEST_F(TutorialSheetTest, OpenAtLaunchItKeepsTheKeys) {
    QSettings().setValue("didFinishOnboarding", true);
    // With both keys stored before load, the sheet opens at launch over the welcome.
    QSettings().setValue("tutorialOpen", true);
    load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("sheetTour") != nullptr; }, 10'000));
    ASSERT_TRUE(testing::popupOpened(item("sheetTour")));
    settle();
    // Escape closes the sheet only if the sheet, not the welcome's Scan button, holds the keys.
    // Closing also clears tutorialOpen.
    key(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("sheetTour") == nullptr; }, 10'000));
    EXPECT_FALSE(QSettings().value("tutorialOpen").toBool());
}

TEST_F(TutorialSheetTest, WithReduceMotionTheDemonstrationsShowTheirFinalPictureAtOnce) {
    QSettings().setValue("didFinishOnboarding", true);
    // Stored before load, reduceMotion makes each demonstration show its final picture with its
    // loop stopped.
    QSettings().setValue("reduceMotion", true);
    load();
    openFromTheHelpMenu();
    EXPECT_FALSE(object("balloonAnimation")->property("running").toBool());

    // Page 1 holds the finds demonstration: all 6 are shown and its timer does not run.
    key(Qt::Key_Right);
    auto* finds = object("findsTimer");
    ASSERT_NE(finds, nullptr);
    EXPECT_FALSE(finds->property("running").toBool());
    EXPECT_EQ(finds->parent()->property("shown").toInt(), 6);

    // On page 2 the swipe card stands still, with rotation 0 and full opacity.
    key(Qt::Key_Right);
    auto* swipe = object("swipeTimer");
    ASSERT_NE(swipe, nullptr);
    EXPECT_FALSE(swipe->property("running").toBool());
    auto* card = object("swipeCard");
    EXPECT_DOUBLE_EQ(card->property("rotation").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(card->property("opacity").toDouble(), 1.0);

    // On page 3 the ring is fully drawn, with trim 1, and the shield is at full scale.
    key(Qt::Key_Right);
    auto* ring = object("ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_DOUBLE_EQ(ring->parent()->property("trim").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(object("shield")->property("scale").toDouble(), 1.0);
}

TEST_F(TutorialSheetTest, WithoutReduceMotionTheDemonstrationsStartFromTheirFirstPicture) {
    QSettings().setValue("didFinishOnboarding", true);
    load();
    openFromTheHelpMenu();
    EXPECT_TRUE(object("balloonAnimation")->property("running").toBool());
    key(Qt::Key_Right);
    auto* finds = object("findsTimer");
    ASSERT_NE(finds, nullptr);
    // Fewer than 6 are shown at first. The count reaches 6 within ten seconds, and then the timer
    // stops by itself.
    EXPECT_LT(finds->parent()->property("shown").toInt(), 6);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return finds->parent()->property("shown").toInt() == 6; }, 10'000));
    EXPECT_FALSE(finds->property("running").toBool());
}

TEST(OnboardingFittingPage, APageTallerThanItsPlaceScrollsInsteadOfBeingClipped) {
    const testing::FixtureHome home;
    ScanModel model;
    QQmlEngine engine;
    ApplicationEngine::prepare(engine, model);
    QQmlComponent component(&engine);
    // A FittingPage built directly in an engine prepared as the application prepares its own. Its
    // only child is 500 high, so heights below 500 must scroll.
    component.setData(
        "import QtQuick\nimport Tandor\n"
        "FittingPage { width: 300; height: 200; Item { width: 10; height: 500 } }",
        QUrl(QStringLiteral("qrc:/FittingPageTest.qml")));
    std::unique_ptr<QObject> page(component.create());
    ASSERT_NE(page, nullptr) << component.errorString().toStdString();
    auto* scrollBar = page->findChild<QObject*>(QStringLiteral("fittingScrollBar"));
    ASSERT_NE(scrollBar, nullptr);
    struct Case {
        double height;
        bool fits;
        double contentHeight;
    };
    // 8 points above and below the content while it scrolls.
    for (const Case& c : {Case{200, false, 516}, Case{499, false, 516}, Case{500, true, 500},
                          Case{640, true, 640}}) {
        // Each row sets a height and reads the derived properties. For example, 499 gives a
        // content height of 500 + 16 = 516 and a scroll bar always on, while 640 fits and keeps
        // the page's own 640.
        page->setProperty("height", c.height);
        EXPECT_EQ(page->property("fits").toBool(), c.fits) << c.height;
        EXPECT_EQ(page->property("interactive").toBool(), !c.fits) << c.height;
        EXPECT_DOUBLE_EQ(page->property("contentHeight").toDouble(), c.contentHeight) << c.height;
        EXPECT_EQ(scrollBar->property("policy").toInt(),
                  c.fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn)
            << c.height;
    }
}

TEST(OnboardingPageTitle, ALongTitleTakesTwoLinesThenShrinksButNeverAThird) {
    const testing::FixtureHome home;
    ScanModel model;
    QQmlEngine engine;
    ApplicationEngine::prepare(engine, model);
    struct Case {
        const char* title;
        int smallest;  // the size drawn, in pixels
        int largest;
    };
    // Short titles keep the 26-pixel size. The longest one, in a 240-wide window, shrinks to
    // between 18 and 25 rather than take a third line.
    for (const Case& c :
         {Case{"Welcome", 26, 26}, Case{"Welcome to Tandor, again", 26, 26},
          Case{"Welcome to Tandor, the tidy balloon, once more and again", 18, 25}}) {
        QQmlComponent component(&engine);
        component.setData(
            QByteArray("import QtQuick\nimport Tandor\nWindow { width: 240; height: 600; "
                       "OnboardingPage { anchors.fill: parent; title: \"") +
                c.title + "\" } }",
            QUrl(QStringLiteral("qrc:/OnboardingPageTest.qml")));
        std::unique_ptr<QObject> window(component.create());
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        // The layout places the title once the window is shown.
        qobject_cast<QQuickWindow*>(window.get())->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow*>(window.get())));
        auto* title = window->findChild<QQuickItem*>(QStringLiteral("pageTitle"));
        ASSERT_NE(title, nullptr);
        // fontInfo.pixelSize is evaluated in the title's own QML context to get the size actually
        // drawn.
        QQmlExpression drawnSize(qmlContext(title), title, QStringLiteral("fontInfo.pixelSize"));
        const int size = drawnSize.evaluate().toInt();
        EXPECT_GE(size, c.smallest) << c.title;
        EXPECT_LE(size, c.largest) << c.title;
        EXPECT_LE(title->property("lineCount").toInt(), 2) << c.title;
    }
}

// Every view of the onboarding loads on its own without a warning.
class OnboardingViewLoading : public ::testing::TestWithParam<const char*> {};

TEST_P(OnboardingViewLoading, LoadsWithoutAWarning) {
    // Loads the named view of the Onboarding module alone, and any QML warning fails the test.
    testing::expectViewLoadsWithoutAWarning("Onboarding", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Views, OnboardingViewLoading,
                         ::testing::Values("FirstLaunchGate", "OnboardingView", "TutorialTour",
                                           "OnboardingPage", "FindsDemo", "SwipeDemo", "SafeDemo",
                                           "FittingPage"));

}  // namespace
}  // namespace tandor
