// The real tandor quit while a screen reader follows its window: the window's
// items were torn down under the accessibility bridge, which asked about items
// half destroyed, and the process ended in a segmentation fault.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTest>
#include <string>

#include "AccessibleDesktop.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor {
namespace {

constexpr int quitWaitMilliseconds = testing::AccessibleDesktop::waitMilliseconds;

void endQuitHelper(QProcess& process) {
    process.kill();
    process.waitForFinished();
}

std::string everythingSaid(QProcess& process) {
    return (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
}

// What xdotool prints, run on the desktop with these arguments.
QString xdotool(const testing::AccessibleDesktop& desktop, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(desktop.environment(std::string()));
    process.start(QStringLiteral("xdotool"), arguments);
    const bool ran = process.waitForFinished(quitWaitMilliseconds) &&
                     process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const std::string said = everythingSaid(process);
    EXPECT_TRUE(ran) << "xdotool " << arguments.join(' ').toStdString() << ": " << said;
    return QString::fromStdString(said).trimmed();
}

// Packages xvfb, at-spi2-core, python3-pyatspi and xdotool.
TEST(Quit, QuittingWhileAScreenReaderFollowsTheWindowEndsCleanlyWithTheSettingsOnDisk) {
    testing::AccessibleDesktop desktop;
    ASSERT_TRUE(desktop.failure().empty()) << desktop.failure();
    const testing::TemporaryFolder home;
    const QString settingsFile = QString::fromStdString(home / ".config/Tandor/Tandor.conf");
    {
        QSettings settings(settingsFile, QSettings::IniFormat);
        settings.setValue("didFinishOnboarding", true);
        // Left by a relaunch: the next window takes the place and forgets it.
        settings.setValue("relaunchWindowGeometry", QRect(40, 30, 1000, 640));
    }
    QProcess tandor;
    QProcessEnvironment environment = desktop.environment(home.path());
    // The sanitized build's leak check would end even a clean quit with a
    // failure: Qt keeps what its scene graph drew until the process ends
    // (DesktopTestMain.cpp). How the process ends is what counts here.
    environment.insert(
        QStringLiteral("ASAN_OPTIONS"),
        environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    tandor.setProcessEnvironment(environment);
    tandor.start(QStringLiteral(TANDOR_EXECUTABLE), QStringList());
    ASSERT_TRUE(tandor.waitForStarted(quitWaitMilliseconds));

    QProcess reader;
    reader.setProcessEnvironment(desktop.environment(home.path()));
    reader.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(TANDOR_SOURCE_DIR "/Tests/TandorDesktopTests/ScreenReaderClient.py"),
         QString::number(tandor.processId())});
    const bool followed = QTest::qWaitFor(
        [&] { return reader.canReadLine() || reader.state() == QProcess::NotRunning; },
        2 * quitWaitMilliseconds);
    if (!followed || reader.readLine().trimmed() != "ready") {
        endQuitHelper(reader);
        endQuitHelper(tandor);
        FAIL() << "the screen reader's stand-in never read the window: " << everythingSaid(reader)
               << "\ntandor: " << everythingSaid(tandor);
    }

    // Ctrl+Q in the window, as a person quits.
    const QString window =
        xdotool(desktop, {QStringLiteral("search"), QStringLiteral("--sync"),
                          QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(tandor.processId())})
            .split('\n')
            .constFirst();
    EXPECT_FALSE(window.isEmpty()) << "no window of tandor on the display";
    xdotool(desktop, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window,
                      QStringLiteral("key"), QStringLiteral("ctrl+q")});
    const bool ended = tandor.waitForFinished(2 * quitWaitMilliseconds);
    endQuitHelper(reader);
    if (!ended) {
        endQuitHelper(tandor);
    }
    const std::string said = everythingSaid(tandor);
    ASSERT_TRUE(ended) << "tandor did not quit: " << said;
    EXPECT_EQ(tandor.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(tandor.exitCode(), 0) << said;

    const QSettings settings(settingsFile, QSettings::IniFormat);
    EXPECT_TRUE(settings.value("didFinishOnboarding").toBool());
    EXPECT_FALSE(settings.contains("relaunchWindowGeometry"));
}

}  // namespace
}  // namespace tandor
