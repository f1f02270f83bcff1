/*
 * Keeps the shell's flags in QSettings: tutorial open, onboarding finished, reduced motion and the
 * chosen language. Setters emit their signal only on a real change. Relaunching saves the main
 * window's geometry and starts a detached copy of the process. The new process's placeMainWindow
 * takes that geometry once and applies it if it fits inside a screen. Tests can swap the relaunch
 * action and the source of screen areas for functions of their own; an empty function restores the
 * default.
 */
#include "Shell/ShellSettings.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QVariantMap>
#include <QWindow>
#include <algorithm>

#include "TandorShared/Texts.hpp"

namespace tandor {
namespace {

void relaunchApplication() {
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) {
        // The first argument is the program path, which startDetached gets separately.
        arguments.removeFirst();
    }
    // The app quits only once the new process has started; if starting fails, this one keeps
    // running.
    if (QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments)) {
        QCoreApplication::quit();
    }
}

// Function-local statics that setRelauncher and setScreenAreas replace.
ShellSettings::Relauncher& currentRelauncher() {
    static ShellSettings::Relauncher relauncher = relaunchApplication;
    return relauncher;
}

QList<QRect> presentScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.append(screen->geometry());
    }
    return areas;
}

ShellSettings::ScreenAreas& currentScreenAreas() {
    static ShellSettings::ScreenAreas areas = presentScreenAreas;
    return areas;
}

const QStringList& languageCodes() {
    // The empty code means following the system language.
    static const QStringList codes = {QString(), QStringLiteral("en"), QStringLiteral("it")};
    return codes;
}

}  // namespace

ShellSettings::ShellSettings(QObject* parent) : QObject(parent) {
}

bool ShellSettings::tutorialOpen() const {
    return QSettings().value(tutorialOpenKey, false).toBool();
}

void ShellSettings::setTutorialOpen(bool open) {
    // Writing true while it is true changes nothing.
    const bool changed = open != tutorialOpen();
    QSettings().setValue(tutorialOpenKey, open);
    if (changed) {
        emit tutorialOpenChanged();
    }
}

bool ShellSettings::didFinishOnboarding() const {
    return QSettings().value(didFinishOnboardingKey, false).toBool();
}

void ShellSettings::setDidFinishOnboarding(bool finished) {
    // Compared before writing, so an unchanged value emits nothing.
    if (finished != didFinishOnboarding()) {
        QSettings settings;
        settings.setValue(didFinishOnboardingKey, finished);
        // Written through at once: quitting right after the first scan starts
        // must not bring the onboarding back.
        settings.sync();
        emit didFinishOnboardingChanged();
    }
}

QString ShellSettings::language() const {
    const QString stored = QSettings().value(languageKey).toString();
    // A stored code not in the list reads as the empty code, the system language.
    return languageCodes().contains(stored) ? stored : QString();
}

bool ShellSettings::reduceMotion() const {
    return QSettings().value(reduceMotionKey, false).toBool();
}

void ShellSettings::setReduceMotion(bool reduce) {
    if (reduce != reduceMotion()) {
        QSettings().setValue(reduceMotionKey, reduce);
        emit reduceMotionChanged();
    }
}

bool ShellSettings::restartNeeded() const {
    // True when the language the settings now resolve to differs from the one the texts were
    // loaded in, e.g. "it" chosen while running in English.
    return ui::Texts::resolveLanguage(language(), QLocale::system().uiLanguages()) !=
           ui::Texts::language();
}

QVariantList ShellSettings::languages() {
    return {
        QVariantMap{{QStringLiteral("code"), QString()},
                    {QStringLiteral("title"), QStringLiteral("System language")}},
        QVariantMap{{QStringLiteral("code"), QStringLiteral("en")},
                    {QStringLiteral("title"), QStringLiteral("English")}},
        QVariantMap{{QStringLiteral("code"), QStringLiteral("it")},
                    {QStringLiteral("title"), QStringLiteral("Italiano")}},
    };
}

bool ShellSettings::chooseLanguage(const QString& code) {
    // An unknown code, or the one already chosen, is refused without writing anything.
    if (!languageCodes().contains(code) || code == language()) {
        return false;
    }
    QSettings settings;
    if (code.isEmpty()) {
        // The key is removed rather than set empty, so language() reads the system choice.
        settings.remove(languageKey);
    } else {
        settings.setValue(languageKey, code);
    }
    // Written through so a process started right after, such as a relaunch, reads the new choice.
    settings.sync();
    emit languageChanged();
    return true;
}

void ShellSettings::relaunch() {
    if (mainWindow_) {
        QSettings settings;
        settings.setValue(relaunchGeometryKey, mainWindow_->geometry());
        // The new process reads it at once, before this one has quit.
        settings.sync();
    }
    currentRelauncher()();
}

void ShellSettings::placeMainWindow(QWindow* window) {
    mainWindow_ = window;
    QSettings settings;
    const QVariant stored = settings.value(relaunchGeometryKey);
    // Only the launch right after a relaunch takes the place.
    settings.remove(relaunchGeometryKey);
    if (window == nullptr || !stored.canConvert<QRect>()) {
        return;
    }
    const QRect geometry = stored.toRect();
    // The saved rectangle must be valid and lie wholly within one screen; if that screen is gone,
    // the window keeps its default place.
    if (geometry.isValid() && fitsOnAScreen(geometry, currentScreenAreas()())) {
        window->setGeometry(geometry);
    }
}

bool ShellSettings::fitsOnAScreen(const QRect& geometry, const QList<QRect>& screens) {
    // QRect::contains with a rectangle needs it entirely inside, so a window spanning two screens
    // does not fit.
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QRect& screen) { return screen.contains(geometry); });
}

void ShellSettings::setRelauncher(Relauncher relauncher) {
    // An empty function resets to relaunching this application.
    currentRelauncher() = relauncher ? std::move(relauncher) : Relauncher(relaunchApplication);
}

void ShellSettings::setScreenAreas(ScreenAreas areas) {
    currentScreenAreas() = areas ? std::move(areas) : ScreenAreas(presentScreenAreas);
}

}  // namespace tandor
