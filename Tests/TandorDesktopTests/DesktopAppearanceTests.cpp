/*
 * Checks that DesktopAppearance follows the desktop's colour-scheme preference, read from the
 * Settings portal on a private session bus. StandInPortal answers on a connection of its own,
 * which offerPortal registers under the portal's name. startFollowing then creates
 * DesktopAppearance on a second connection and spies on its answered signal, and changeScheme
 * broadcasts SettingChanged from the portal's connection. Results are read both from
 * QGuiApplication::palette and from a QML object that evaluates the shared Theme. TearDown drops
 * the appearance and restores the palette captured when the fixture was built. Where a portal is
 * used, offerPortal must come before startFollowing, and changeScheme after offerPortal.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <optional>

#include "PrivateSessionBus.hpp"
#include "Shell/DesktopAppearance.hpp"

namespace tandor {
namespace {

const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");

// The Settings portal's stand-in: answers color-scheme with its scheme,
// through ReadOne, or through Read alone as portals before ReadOne did (which
// wraps the value in a second variant).
class StandInPortal final : public QDBusVirtualObject {
  public:
    // scheme is the number returned for color-scheme; with answersReadOne false, a ReadOne call
    // gets UnknownMethod, so only Read can answer.
    StandInPortal(uint scheme, bool answersReadOne)
        : scheme_(scheme), answersReadOne_(answersReadOne) {}

    QString introspect(const QString&) const override { return {}; }

    // Only a Settings call with exactly the arguments org.freedesktop.appearance and color-scheme
    // is answered; every other message gets an UnknownMethod error. The method returns true each
    // time, so the bus treats each message to this object as handled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const bool asksColorScheme =
            message.interface() == portalSettings &&
            message.arguments() == QVariantList{QStringLiteral("org.freedesktop.appearance"),
                                                QStringLiteral("color-scheme")};
        // The scheme wrapped in one variant is the ReadOne reply; the Read branch wraps this
        // again, giving a variant inside a variant.
        const QVariant value = QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme_)));
        if (asksColorScheme && message.member() == QLatin1String("ReadOne") && answersReadOne_) {
            connection.send(message.createReply(value));
        } else if (asksColorScheme && message.member() == QLatin1String("Read")) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        } else {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
        }
        return true;
    }

  private:
    const uint scheme_;
    const bool answersReadOne_;
};

class DesktopAppearanceTest : public ::testing::Test {
  protected:
    // The appearance goes first so that it can no longer change the palette; restoring the
    // captured palette then gives the next test the system's own.
    void TearDown() override {
        appearance_.reset();
        QGuiApplication::setPalette(systemPalette_);
    }

    // Puts a portal answering scheme on the bus.
    void offerPortal(uint scheme, bool answersReadOne = true) {
        // The portal lives in the fixture because the bus keeps only its address.
        portal_.emplace(scheme, answersReadOne);
        // A separate connection makes the portal's name and signals come from another sender than
        // the application's connection.
        portalBus_ = bus_.connect(QStringLiteral("stand-in portal"));
        ASSERT_TRUE(portalBus_.registerVirtualObject(portalObject, &*portal_));
        ASSERT_TRUE(portalBus_.registerService(portalName));
    }

    void startFollowing() {
        appearance_ =
            std::make_unique<DesktopAppearance>(bus_.connect(QStringLiteral("application")));
        // The spy starts right after the appearance is built, so the first answer it gives is
        // recorded for awaitAnswer.
        answered_.emplace(appearance_.get(), &DesktopAppearance::answered);
    }

    // The signal carries the namespace, the key and the scheme in a variant, the same shape the
    // Read reply uses. It is sent from the portal's connection, so offerPortal must have run.
    void changeScheme(uint scheme) {
        QDBusMessage signal = QDBusMessage::createSignal(portalObject, portalSettings,
                                                         QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme)));
        ASSERT_TRUE(portalBus_.send(signal));
    }

    // Whether the theme's colours are the dark ones, the canvas among them.
    bool themeIsDark() {
        // The QML object is created once and reused. Its dark property holds only when Theme.dark
        // is set and the canvas equals canvasDark; light holds only for the opposite case with
        // canvasLight.
        if (theme_ == nullptr) {
            QQmlComponent component(&engine_);
            component.setData(
                "import QtQuick\nimport Tandor.Shared\nQtObject {\n"
                "  property bool dark: Theme.dark &&"
                " Qt.colorEqual(Theme.canvas, Theme.canvasDark)\n"
                "  property bool light: !Theme.dark &&"
                " Qt.colorEqual(Theme.canvas, Theme.canvasLight)\n}\n",
                QUrl(QStringLiteral("qrc:/DesktopAppearanceTests.qml")));
            theme_.reset(component.create());
            EXPECT_NE(theme_, nullptr) << component.errorString().toStdString();
        }
        const bool dark = theme_->property("dark").toBool();
        // Exactly one of dark and light must hold; a canvas whose colour disagrees with Theme.dark
        // makes both false and fails here.
        EXPECT_NE(dark, theme_->property("light").toBool()) << "the canvas does not follow dark";
        return dark;
    }

    bool becomesDark(bool dark) {
        // The portal's reply and the palette change arrive through the event loop, so the theme is
        // polled for up to 10 seconds.
        return QTest::qWaitFor([&] { return themeIsDark() == dark; }, 10'000);
    }

    // Lets the first answer, or the lack of one, take effect, where nothing
    // changes when it does.
    void awaitAnswer() {
        // Used where the expected state is already the current one, so becomesDark alone would
        // pass before the appearance had answered at all.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answered_->isEmpty(); }, 30'000));
    }

    // Captured at construction, before any test sets a palette, for TearDown and for exact
    // comparison.
    const QPalette systemPalette_ = QGuiApplication::palette();
    testing::PrivateSessionBus bus_;
    std::optional<StandInPortal> portal_;
    // A connection with an empty name stands in until offerPortal assigns the portal's one.
    QDBusConnection portalBus_{QString()};
    QQmlEngine engine_;
    std::unique_ptr<QObject> theme_;
    std::unique_ptr<DesktopAppearance> appearance_;
    std::optional<QSignalSpy> answered_;
};

// Scheme 1 turns the theme and the palette dark, with Base below and Text above half lightness.
// Scheme 0 must then restore the very palette the system had, and scheme 1 darkens it again.
TEST_F(DesktopAppearanceTest, TurnsDarkWhereThePortalPrefersDarkAndBackWhenItNoLongerDoes) {
    ASSERT_FALSE(themeIsDark());
    offerPortal(1);
    startFollowing();
    EXPECT_TRUE(becomesDark(true));
    EXPECT_LT(QGuiApplication::palette().color(QPalette::Base).lightnessF(), 0.5);
    EXPECT_GT(QGuiApplication::palette().color(QPalette::Text).lightnessF(), 0.5);

    changeScheme(0);
    EXPECT_TRUE(becomesDark(false));
    EXPECT_EQ(QGuiApplication::palette(), systemPalette_);
    changeScheme(1);
    EXPECT_TRUE(becomesDark(true));
}

// The portal refuses ReadOne here, so dark can only have been read through Read's doubly wrapped
// value.
TEST_F(DesktopAppearanceTest, AnOlderPortalIsReadThroughRead) {
    offerPortal(1, false);
    startFollowing();
    EXPECT_TRUE(becomesDark(true));
}

// A palette built from grey 40 makes the theme dark before any portal is offered; the portal's
// scheme 2 must turn it light.
TEST_F(DesktopAppearanceTest, APreferenceForLightLightensADarkSystemPalette) {
    QPalette dark(QColor(40, 40, 40));
    QGuiApplication::setPalette(dark);
    ASSERT_TRUE(themeIsDark());
    offerPortal(2);
    startFollowing();
    EXPECT_TRUE(becomesDark(false));
}

TEST_F(DesktopAppearanceTest, WithoutPreferenceOrPortalTheSystemPaletteStays) {
    // No portal is offered in the loop, so the appearance answers without a preference. The theme
    // must then follow whichever system palette is set, and the palette must stay unchanged. The
    // second pass replaces the first pass's appearance and spy.
    for (const bool systemDark : {false, true}) {
        SCOPED_TRACE(systemDark ? "dark system palette" : "light system palette");
        if (systemDark) {
            QGuiApplication::setPalette(QPalette(QColor(40, 40, 40)));
        }
        const QPalette system = QGuiApplication::palette();
        // No portal on the bus.
        startFollowing();
        awaitAnswer();
        EXPECT_EQ(themeIsDark(), systemDark);
        EXPECT_EQ(QGuiApplication::palette(), system);
    }
    // The dark system palette from the second pass is still set, and scheme 0 states no
    // preference, so the theme must stay dark.
    offerPortal(0);
    startFollowing();
    awaitAnswer();
    EXPECT_TRUE(themeIsDark());
}

}  // namespace
}  // namespace tandor
