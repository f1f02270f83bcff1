#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>
#include <string>

#include "PrivateSessionBus.hpp"
#include "TestSupport/TemporaryFolder.hpp"

namespace tandor::testing {

// A desktop of the test's own on which a screen reader can follow a program:
// an X server that draws into memory, a session bus, and the accessibility bus
// with its registry as the session's launcher starts them. Packages xvfb and
// at-spi2-core. Check under ASSERT that failure() is empty.
class AccessibleDesktop {
  public:
    AccessibleDesktop() {
        // Xvfb picks a free display itself and writes its number here.
        display_.start(
            QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
             QStringLiteral("tcp")});
        if (!display_.waitForStarted(waitMilliseconds) ||
            !QTest::qWaitFor([&] { return display_.canReadLine(); }, waitMilliseconds)) {
            failure_ = "no X server (Xvfb) started: " + display_.errorString().toStdString();
            return;
        }
        displayName_ = QStringLiteral(":") + QString::fromUtf8(display_.readLine().trimmed());
        launcher_.setProcessEnvironment(environment(runtime_.path()));
        launcher_.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                        {QStringLiteral("--launch-immediately")});
        QDBusConnection session = bus_.connect(QStringLiteral("accessible desktop"));
        if (!launcher_.waitForStarted(waitMilliseconds) ||
            !QTest::qWaitFor(
                [&] {
                    return session.interface()
                        ->isServiceRegistered(QStringLiteral("org.a11y.Bus"))
                        .value();
                },
                waitMilliseconds)) {
            failure_ = "the accessibility bus (at-spi-bus-launcher) did not start: " +
                       launcher_.errorString().toStdString();
        }
    }
    AccessibleDesktop(const AccessibleDesktop&) = delete;
    AccessibleDesktop& operator=(const AccessibleDesktop&) = delete;
    ~AccessibleDesktop() {
        // The launcher ends the accessibility bus it started, and the registry
        // ends with that bus.
        for (QProcess* process : {&launcher_, &display_}) {
            process->terminate();
            if (!process->waitForFinished(waitMilliseconds)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    // Empty once the desktop runs, else what failed.
    const std::string& failure() const { return failure_; }

    // What a program of this desktop runs with: its display and session bus,
    // and home as its home, its settings and caches inside; no platform chosen
    // for it and no setting of the accessibility bridge taken from the test.
    QProcessEnvironment environment(const std::string& home) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"QT_QPA_PLATFORM", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "WAYLAND_DISPLAY",
              "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("DISPLAY"), displayName_);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           QString::fromStdString(runtime_.path()));
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home));
        // The launcher's settings from memory, not from the machine's.
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        return environment;
    }

    // Generous: a busy machine with two cores starts an X server slowly.
    static constexpr int waitMilliseconds = 60'000;

  private:
    TemporaryFolder runtime_;
    PrivateSessionBus bus_;
    QProcess display_;
    QString displayName_;
    QProcess launcher_;
    std::string failure_;
};

}  // namespace tandor::testing
