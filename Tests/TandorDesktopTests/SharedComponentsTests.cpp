/*
 * Tests the Tandor.Shared QML components. build puts the imports in front of each source and
 * creates it from memory. Tests then either check that a document loads without QML warnings, read
 * properties back, or place the object in a window and check pixels, paint counts, focus, running
 * timers or what accessibility reports. The SharedControls fixture installs ButtonKeys before each
 * test and keeps one engine, one window and the latest built object alive for the test. Tests that
 * switch accessibility on switch it off again before they end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>

#include "QmlWarnings.hpp"
#include "QuickItems.hpp"
#include "ScreenReader.hpp"
#include "Support/ButtonKeys.hpp"
#include "TandorShared/SoftCirclesPicture.hpp"
#include "TandorShared/StackedBar.hpp"
#include "TestSupport/TemporaryFolder.hpp"
#include "ToldWords.hpp"

namespace tandor {
namespace {

using testing::click;
using testing::itemWithText;

// Builds `source` (a QML document importing Tandor.Shared) and fails on any
// warning Qt reports while building it and letting it run for a moment.
std::unique_ptr<QObject> build(QQmlEngine& engine, const QByteArray& source) {
    // The imports are added here, so each source names only its own components.
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Tandor.Shared\n" + source,
                      QUrl(QStringLiteral("qrc:/SharedComponentsTests.qml")));
    std::unique_ptr<QObject> object(component.create());
    // A failed build is recorded but does not stop the test: the null pointer is returned, and
    // callers that need the object check it with ASSERT.
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    return object;
}

TEST(SharedComponents, EachLoadsWithoutAWarning) {
    const testing::FixtureHome home;
    // While this object lives, warnings are read through QmlWarnings::messages() below.
    const testing::QmlWarnings warnings;
    QQmlEngine engine;
    // Edge values are included on purpose: a zero corner radius, a StackedBar with no segments, an
    // empty headline value, a progress fraction above 1 and a disabled button with no text.
    const QList<QByteArray> documents{
        "Glass { width: 200; height: 100; cornerRadius: 14; Text { text: \"x\" } }",
        "Glass { width: 200; height: 100; cornerRadius: 0 }",
        "Column { SafetyBadge { level: \"regenerable\" } SafetyBadge { level: \"existsElsewhere\" }"
        " SafetyBadge { level: \"needsReview\" } }",
        "StackedBar { width: 101; segments: [{ id: \"a\", value: 3, color: \"red\" }] }",
        "StackedBar { width: 50 }",
        "HeadlineNumber { value: \"\"; caption: \"You could free\" }",
        "BrandBackdrop { width: 900; height: 300 }",
        "BrandBackdrop { width: 300; height: 300; dark: true }",
        "BrandGradientRect { width: 100; height: 20; radius: 10 }",
        "BalloonImage { width: 130; height: 150 }",
        "BalloonClimb { width: 240; height: 150; time: 3.5 }",
        "BalloonClimb { width: 240; height: 150; progress: 1; time: 0 }",
        "Column { BrandProgressBar { width: 320; height: 8; fraction: 0 }"
        " BrandProgressBar { width: 320; height: 8; fraction: 1.4 }"
        " BrandProgressBar { width: 320; height: 8; animate: false } }",
        "ScanProgressView { width: 600; height: 500; filesSeen: 12345; bytesSeen: 1e9;"
        " folder: \"Library/Caches\"; fraction: 0.4 }",
        "ScanProgressView { width: 600; height: 500; reduceMotion: true }",
        "SplashView { width: 600; height: 400 }",
        "InfoLine { text: \"files\"; detail: \"measured\" }",
        "PlainToolTip { text: \"/home/u/a b\"; visible: true }",
        "SymbolLabel { symbol: \"tray.full\"; text: \"Pile\" }",
        "Row { ActionButton { text: \"Clean\"; primary: true }"
        " ActionButton { text: \"Add to pile\" } ActionButton { primary: true; enabled: false } }",
        "SegmentedPicker { model: [\"Automations\", \"Apps\"]; currentIndex: 1 }",
        "DisclosureRow { width: 300; title: \"Where\"; expanded: true; Text { text: \"a\" } }",
        "Rectangle { color: Theme.categoryColor(\"virtualMachines\");"
        " border.color: Theme.safetyColor(\"needsReview\") }",
    };
    for (const QByteArray& document : documents) {
        const auto object = build(engine, document);
        // What it left to run later (Qt.callLater) runs: its warnings count.
        QCoreApplication::processEvents();
        EXPECT_TRUE(testing::QmlWarnings::messages().isEmpty())
            << document.toStdString() << "\n"
            << testing::allWarnings().toStdString();
        // Cleared after each document, so a warning is charged only to the document that raised
        // it.
        testing::QmlWarnings::messages().clear();
    }
}

// A name from the disk is shown as written: its tags are not applied.
TEST(SharedComponents, APlainToolTipShowsMarkupAsWritten) {
    QQmlEngine engine;
    // The rich Text renders the same string with its tags applied, which makes it narrower.
    const auto object = build(engine,
                              "Item { property alias tip: tip; property alias rich: rich\n"
                              " PlainToolTip { id: tip; text: \"a<b>bold</b>c\" }\n"
                              " Text { id: rich; text: tip.text; textFormat: Text.RichText } }");
    ASSERT_NE(object, nullptr);
    const auto* shown =
        object->property("tip").value<QObject*>()->property("contentItem").value<QQuickItem*>();
    const auto* rich = object->property("rich").value<QQuickItem*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->property("text").toString(), QStringLiteral("a<b>bold</b>c"));
    // More than 1.5 times as wide as the rich rendering means the tip drew its tags as characters.
    EXPECT_GT(shown->implicitWidth(), rich->implicitWidth() * 1.5);
}

TEST(SharedComponents, StackedBarWidthsAreSharesLessTheGap) {
    struct Case {
        QList<double> values;
        double width;
        QList<double> expected;
    };
    // Each width is the value's share of the total times the width, less 1 for the gap, and never
    // below 0. When the total is under 1, the values are divided by 1. Example: 3 of 4 on 101
    // gives 75.75 − 1 = 74.75, and 0 of 5 on 50 gives 0, not -1.
    const std::vector<Case> cases{
        {{3, 1}, 101, {74.75, 24.25}},
        {{0.25, 0.25}, 101, {24.25, 24.25}},  // divided by 1, the rest stays empty
        {{100, 1}, 101, {99, 0}},             // a share of 1 point or less draws nothing
        {{0, 5}, 50, {0, 49}},
        {{}, 80, {}},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(ui::StackedBar::segmentWidths(item.values, item.width), item.expected);
    }
}

// Counts the times it is painted.
class CountedPicture : public ui::SoftCirclesPicture {
  public:
    // Counted on every call. The base class still paints, so the pixels can be checked.
    int paints = 0;
    void paint(QPainter* painter) override {
        ++paints;
        ui::SoftCirclesPicture::paint(painter);
    }
};

// Frames in which only something in front moves draw the backdrop from its
// picture; a new size or new circles paint it again.
TEST(SharedComponents, SoftCirclesArePaintedOnlyForANewSizeOrNewCircles) {
    QQuickWindow window;
    window.resize(300, 200);
    CountedPicture picture;
    picture.setParentItem(window.contentItem());
    picture.setSize(QSizeF(300, 200));
    picture.setFillColor(QColor(250, 245, 240));
    picture.setBlur(20);
    const QVariantMap circle{{QStringLiteral("centerX"), 60},
                             {QStringLiteral("centerY"), 50},
                             {QStringLiteral("diameter"), 80},
                             {QStringLiteral("color"), QColor(140, 20, 60)}};
    // The circle is centred at 60,50, so its colour is sampled there. The corner at 290,190 lies
    // outside its 80-wide disc and shows the fill colour.
    picture.setCircles({circle});
    // A second picture with no circles. Moving it makes the window draw new frames without
    // changing anything about picture.
    CountedPicture mover;
    mover.setParentItem(window.contentItem());
    mover.setSize(QSizeF(20, 20));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage first = window.grabWindow();
    EXPECT_EQ(first.pixelColor(60, 50), QColor(140, 20, 60));
    EXPECT_EQ(first.pixelColor(290, 190), QColor(250, 245, 240));
    // Read after the first frame, because showing the window may paint more than once.
    const int painted = picture.paints;
    EXPECT_GE(painted, 1);
    for (const double x : {40.0, 90.0, 140.0}) {
        mover.setX(x);
        window.grabWindow();
    }
    // Setting an equal circle list again must not count as new circles.
    picture.setCircles({circle});
    window.grabWindow();
    EXPECT_EQ(picture.paints, painted);

    // A new size alone repaints exactly once.
    picture.setSize(QSizeF(280, 200));
    window.grabWindow();
    EXPECT_EQ(picture.paints, painted + 1);
    QVariantMap darker = circle;
    darker[QStringLiteral("color")] = QColor(90, 10, 40);
    // A new colour repaints once more and shows at the circle's centre.
    picture.setCircles({darker});
    EXPECT_EQ(window.grabWindow().pixelColor(60, 50), QColor(90, 10, 40));
    EXPECT_EQ(picture.paints, painted + 2);
}

TEST(SharedComponents, EveryCategoryAndSafetyLevelHasItsOwnColour) {
    const testing::QmlWarnings warnings;
    QQmlEngine engine;
    // Colours are turned into strings so that QSet can compare them. All 12 categories, 'other'
    // included, and all 3 safety levels must differ.
    const auto object = build(engine,
                              "QtObject { property var colours: ['developer', 'caches', "
                              "'downloads', 'aiModels', 'largeFiles', 'media', 'apps', "
                              "'messaging', 'games', 'backups', 'virtualMachines', 'other']"
                              ".map(c => String(Theme.categoryColor(c)))\n"
                              "property var safety: ['regenerable', 'existsElsewhere', "
                              "'needsReview'].map(l => String(Theme.safetyColor(l))) }");
    ASSERT_NE(object, nullptr);
    const QStringList colours = object->property("colours").toStringList();
    EXPECT_EQ(QSet<QString>(colours.begin(), colours.end()).size(), 12);
    const QStringList safety = object->property("safety").toStringList();
    EXPECT_EQ(QSet<QString>(safety.begin(), safety.end()).size(), 3);
    EXPECT_TRUE(testing::QmlWarnings::messages().isEmpty()) << testing::allWarnings().toStdString();
}

// A large icon is drawn at its own size, not as a 24-pixel picture blown up.
TEST(SharedComponents, ASymbolIconIsDrawnAtTheSizeItIsShown) {
    QQmlEngine engine;
    // Sizes below 24 keep a 24-pixel texture, and larger sizes get their own: 14 gives 24×24, 64
    // gives 64×64. The shape read is the icon's first child item, and the check reads its layer's
    // textureSize.
    for (const int size : {14, 24, 48, 64}) {
        const auto icon = build(
            engine, "SymbolIcon { name: \"lock.shield\"; size: " + QByteArray::number(size) + " }");
        ASSERT_NE(icon, nullptr);
        auto* shape = qobject_cast<QQuickItem*>(icon.get())->childItems().value(0);
        ASSERT_NE(shape, nullptr);
        const auto* layer = shape->property("layer").value<QObject*>();
        ASSERT_NE(layer, nullptr);
        const QSize texture = layer->property("textureSize").toSize();
        EXPECT_EQ(texture, QSize(std::max(24, size), std::max(24, size))) << size;
    }
}

// The scan screen takes the focus that the control starting the scan left
// behind, and leaves alone focus the user put on another control.
TEST(SharedComponents, TheScanScreenHoldsOnlyTheFocusLeftBehind) {
    QQmlEngine engine;
    QQuickWindow window;
    window.resize(700, 600);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // In the first pass the window's content item holds the focus, and the progress view must take
    // it. In the second pass the button has tab focus and must keep it.
    for (const bool focusElsewhere : {false, true}) {
        const auto button = build(engine, "ActionButton { text: \"Pile\" }");
        auto* buttonItem = qobject_cast<QQuickItem*>(button.get());
        buttonItem->setParentItem(window.contentItem());
        if (focusElsewhere) {
            buttonItem->forceActiveFocus(Qt::TabFocusReason);
        } else {
            window.contentItem()->forceActiveFocus();
        }
        const auto progress = build(engine, "ScanProgressView { width: 600; height: 500 }");
        auto* progressItem = qobject_cast<QQuickItem*>(progress.get());
        progressItem->setParentItem(window.contentItem());
        ASSERT_TRUE(testing::drawsAFrame(&window));
        EXPECT_EQ(progressItem->hasActiveFocus(), !focusElsewhere) << focusElsewhere;
        EXPECT_EQ(buttonItem->hasActiveFocus(), focusElsewhere) << focusElsewhere;
    }
}

// Whether the item's timed sequence ends, that is none of its timers runs any
// more, within ten seconds.
bool timedSequenceEnds(QObject* item) {
    // Polls until no child that inherits QQmlTimer reports running. findChildren searches
    // recursively, so nested timers count too. qWaitFor returns false if ten seconds pass first.
    return QTest::qWaitFor(
        [item] {
            const auto children = item->findChildren<QObject*>();
            return std::none_of(children.begin(), children.end(), [](const QObject* child) {
                return child->inherits("QQmlTimer") && child->property("running").toBool();
            });
        },
        10'000);
}

TEST(SharedComponents, SplashFinishesOnceHoweverOftenItIsTapped) {
    QQmlEngine engine;
    // Each pass waits for the untouched splash to finish on its own and checks it took at least
    // its timed length. It then calls finish again: the count must stay at 1.
    for (const bool reduceMotion : {false, true}) {
        const auto splash = build(engine, QByteArray("SplashView { width: 300; height: 300; "
                                                     "reduceMotion: ") +
                                              (reduceMotion ? "true" : "false") + " }");
        ASSERT_NE(splash, nullptr);
        QSignalSpy finished(splash.get(), SIGNAL(finished()));
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(finished.wait(10'000));
        // Untouched: about 1.7 s, or 0.95 s with reduce motion.
        EXPECT_GE(clock.elapsed(), reduceMotion ? 900 : 1600);
        QMetaObject::invokeMethod(splash.get(), "finish");
        ASSERT_TRUE(timedSequenceEnds(splash.get()));
        EXPECT_EQ(finished.count(), 1);
    }

    const auto tapped = build(engine, "SplashView { width: 300; height: 300 }");
    QSignalSpy finished(tapped.get(), SIGNAL(finished()));
    // Tapped twice before its time is up, the splash may still finish only once.
    QMetaObject::invokeMethod(tapped.get(), "finish");
    QMetaObject::invokeMethod(tapped.get(), "finish");
    ASSERT_TRUE(finished.wait(10'000));
    // The timed sequence runs on but finishes nothing more.
    ASSERT_TRUE(timedSequenceEnds(tapped.get()));
    EXPECT_EQ(finished.count(), 1);
}

}  // namespace
}  // namespace tandor

namespace tandor {
namespace {

// The controls under the keys the application gives them: Return and Enter
// press a focused button as Space does.
class SharedControls : public ::testing::Test {
  protected:
    void SetUp() override { ButtonKeys::install(); }

    // Builds the source, puts it under the window's content item and shows the window, waiting
    // until it is exposed. Assigning object_ deletes the object from the previous call, so the
    // window holds only the newest one.
    QQuickItem* show(const QByteArray& source) {
        object_ = build(engine_, source);
        auto* item = qobject_cast<QQuickItem*>(object_.get());
        item->setParentItem(window_.contentItem());
        window_.resize(400, 300);
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
        return item;
    }

    QQmlEngine engine_;
    QQuickWindow window_;
    // Declared after engine_ and window_, so it is destroyed first, before the window and engine
    // it lives in.
    std::unique_ptr<QObject> object_;
};

TEST_F(SharedControls, ASegmentClickChoosesItOnceAndTheChosenOneStaysQuiet) {
    auto* picker = show("SegmentedPicker { model: [\"One\", \"Two\", \"Three\"] }");
    QSignalSpy activated(picker, SIGNAL(activated(int)));
    // Three, Three again, then One gives only two activations, with indices 2 and 0. The repeat
    // click on the chosen segment emits nothing.
    click(itemWithText(picker, QStringLiteral("Three")));
    click(itemWithText(picker, QStringLiteral("Three")));
    click(itemWithText(picker, QStringLiteral("One")));
    ASSERT_EQ(activated.size(), 2);
    EXPECT_EQ(activated[0][0].toInt(), 2);
    EXPECT_EQ(activated[1][0].toInt(), 0);
    EXPECT_EQ(picker->property("currentIndex").toInt(), 0);
}

TEST_F(SharedControls, AClickAnywhereOnTheRowOpensAndClosesTheGroup) {
    auto* group = show(
        "DisclosureRow { width: 300; title: \"Where\";"
        " Text { text: \"inside\" } }");
    // While closed, the content is not found at all. After a click it appears later, so the checks
    // below wait for it.
    EXPECT_EQ(itemWithText(group, QStringLiteral("inside")), nullptr);
    auto* title = itemWithText(group, QStringLiteral("Where"));
    ASSERT_NE(title, nullptr);
    // The row's far end, away from the title and the chevron.
    const QPointF end = title->parentItem()->mapToScene(QPointF(0, 0)) + QPointF(290, 4);
    QTest::mouseClick(&window_, Qt::LeftButton, {}, end.toPoint());
    EXPECT_TRUE(group->property("expanded").toBool());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return itemWithText(group, QStringLiteral("inside")) != nullptr; }));
    click(title);
    EXPECT_FALSE(group->property("expanded").toBool());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return itemWithText(group, QStringLiteral("inside")) == nullptr; }));
}

// Wherever the button sits, its explanation shows whole inside the window and
// leaves the button itself in view: below it where there is room, else above.
TEST_F(SharedControls, AnExplanationShowsWholeInTheWindowBesideItsButton) {
    const QString said = QStringLiteral(
        "Press the arrow up while swiping to move a file into a folder; every move can be put "
        "back from History.");
    // The four corners of the 400×300 window, and its middle.
    const struct { int x, y; } places[] = {{8, 8}, {376, 8}, {8, 276}, {376, 276}, {192, 150}};
    for (const auto& place : places) {
        SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
        // The InfoButton is the first child of the wrapping Item, which fills the window.
        QQuickItem* info = show(QStringLiteral("Item { width: 400; height: 300;"
                                               " InfoButton { x: %1; y: %2; text: \"%3\" } }")
                                    .arg(place.x)
                                    .arg(place.y)
                                    .arg(said)
                                    .toUtf8())
                               ->childItems()
                               .first();
        click(info);
        ASSERT_TRUE(QTest::qWaitFor([&] { return info->property("showing").toBool(); }));
        const auto children = info->children();
        // The popup is found among the button's QObject children by its class name.
        const auto popup = std::find_if(children.begin(), children.end(), [](QObject* child) {
            return child->inherits("QQuickPopup");
        });
        ASSERT_NE(popup, children.end());
        // The text at its whole height: a popup squeezed to the window's
        // edge draws its text past the edge.
        const QQuickItem* text = (*popup)->property("contentItem").value<QQuickItem*>();
        const QRectF shown =
            text->mapRectToScene(QRectF(0, 0, text->width(), text->implicitHeight()));
        const QQuickItem* box = text->parentItem();
        const QRectF button = info->mapRectToScene(QRectF(0, 0, info->width(), info->height()));
        EXPECT_TRUE(QRectF(0, 0, 400, 300).contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        // The popup's box, the text's parent, must not cover any part of the button.
        EXPECT_FALSE(
            box->mapRectToScene(QRectF(0, 0, box->width(), box->height())).intersects(button));
        click(info);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !info->property("showing").toBool(); }));
    }
}

// Opened or closed by the keys, Space, Return or Enter, the group says which
// it now is: its header is read anew, as the focus comes to it.
TEST_F(SharedControls, TheKeysOpenAndCloseTheGroupAndAScreenReaderIsToldWhichItIs) {
    auto* group = show(
        "DisclosureRow { width: 300; title: \"Where\";"
        " Text { text: \"inside\" } }");
    window_.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    testing::setAccessibilityActive(true);
    testing::ToldWords told;
    // Tab brings the focus to the header, which is read together with its state.
    QTest::keyClick(&window_, Qt::Key_Tab);
    EXPECT_EQ(told.take(), QStringList{"Where, collapsed"});

    // Each key flips expanded from its current value, so the four presses open, close, open and
    // close the group. Each press has the header read again with its new state. take() empties
    // what was collected, so each expectation sees only the words from that press.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        const bool open = !group->property("expanded").toBool();
        QTest::keyClick(&window_, key);
        EXPECT_EQ(group->property("expanded").toBool(), open) << key;
        EXPECT_EQ(told.take(), QStringList{open ? "Where, expanded" : "Where, collapsed"});
    }
    testing::setAccessibilityActive(false);
}

}  // namespace
}  // namespace tandor
