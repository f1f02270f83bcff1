/*
 * Reads the desktop's colour-scheme preference from the Settings portal over D-Bus. It swaps the
 * application palette when that preference and the system palette's lightness disagree. The
 * constructor subscribes to SettingChanged, then sends an asynchronous ReadOne and falls back to
 * Read where ReadOne is unknown. The reply and later signals all end in follow, which undoes its
 * own palette before deciding again. answered fires once the first read is settled, whether it
 * succeeded or not.
 */
#include "Shell/DesktopAppearance.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QVariant>

namespace tandor {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString readOne = QStringLiteral("ReadOne");
// An answer later than this would turn the window dark long after it showed.
constexpr int answerTimeout = 2000;

// A palette of the given colours, the shades of frames and bevels worked out
// from the window's colour.
QPalette paletteOf(const QColor& window, const QColor& base, const QColor& text,
                   const QColor& disabledText) {
    QPalette palette(window);
    // Each text role gets the given text colour when active and the dimmer one when disabled.
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(role, text);
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, window.darker(120));
    return palette;
}

QPalette darkPalette() {
    return paletteOf(QColor(45, 40, 42), QColor(30, 26, 28), QColor(236, 232, 233),
                     QColor(128, 122, 124));
}

QPalette lightPalette() {
    return paletteOf(QColor(239, 239, 239), Qt::white, Qt::black, QColor(140, 140, 140));
}

bool isDark(const QPalette& palette) {
    // Judged by the Window role alone: a lightness below one half counts as dark.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

}  // namespace

DesktopAppearance::DesktopAppearance(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    // Listening first, so that no change between the question and its answer
    // is missed.
    bus_.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                 this, SLOT(settingChanged(QDBusMessage)));
    read(readOne);
}

void DesktopAppearance::read(const QString& method) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << appearanceGroup << colorSchemeKey;
    // The watcher is parented to this object, so it goes with the object if no answer ever comes.
    // The timeout is in milliseconds.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, answerTimeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher* finished) {
                // deleteLater, because the watcher is still emitting finished.
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                    // Skipped once settingChanged has run, since the palette then already reflects
                    // the later value.
                    if (!changed_) {
                        follow(reply.arguments().constFirst());
                    }
                } else if (method == readOne &&
                           reply.errorName() ==
                               QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
                    // Portals older than ReadOne answer Read alone.
                    read(QStringLiteral("Read"));
                    // No answered yet: the Read reply will emit it.
                    return;
                }
                // Any other failure, a timeout included, still ends here, so a missing portal
                // leaves the system palette and never holds the caller waiting.
                emit answered();
            });
}

void DesktopAppearance::settingChanged(const QDBusMessage& signal) {
    const QVariantList arguments = signal.arguments();
    // Other portal settings arrive on the same signal and are ignored.
    if (arguments.size() == 3 && arguments.at(0).toString() == appearanceGroup &&
        arguments.at(1).toString() == colorSchemeKey) {
        changed_ = true;
        follow(arguments.at(2));
    }
}

void DesktopAppearance::follow(const QVariant& value) {
    // Read wraps the value in a variant twice, ReadOne and the signal once.
    QVariant unwrapped = value;
    while (unwrapped.metaType() == QMetaType::fromType<QDBusVariant>()) {
        unwrapped = unwrapped.value<QDBusVariant>().variant();
    }
    bool isNumber = false;
    const uint scheme = unwrapped.toUInt(&isNumber);
    // Anything that is not a number, or a number other than 1 or 2, counts as no preference.
    const Preference preference = !isNumber     ? Preference::none
                                  : scheme == 1 ? Preference::dark
                                  : scheme == 2 ? Preference::light
                                                : Preference::none;
    if (overridden_) {
        // Back to the system palette, whose lightness decides anew.
        QGuiApplication::setPalette(QPalette());
        overridden_ = false;
    }
    // Measured after any reset, so it is the system's own lightness. For example, 1 on a light
    // system palette installs darkPalette, and a later 0 only restores the system palette.
    const bool systemDark = isDark(QGuiApplication::palette());
    if (preference == Preference::dark && !systemDark) {
        QGuiApplication::setPalette(darkPalette());
        overridden_ = true;
    } else if (preference == Preference::light && systemDark) {
        QGuiApplication::setPalette(lightPalette());
        overridden_ = true;
    }
}

}  // namespace tandor
