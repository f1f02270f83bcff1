/*
 * Runs a dbus-daemon of the test's own and hands out Qt connections to it. The constructor writes
 * a session-type configuration that listens on a unix socket in a temporary folder, starts the
 * daemon and reads the address it prints. connect records each connection name, so the destructor
 * can close every connection before it kills the daemon.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include "TestSupport/TemporaryFolder.hpp"

namespace tandor::testing {

// A message bus of the test's own, as a session would give, that starts no
// service of the machine when asked for one.
class PrivateSessionBus {
  public:
    PrivateSessionBus() {
        const QString configuration = QString::fromStdString(folder_ / "bus.conf");
        QFile file(configuration);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The policy lets any connection own any name and send anywhere, so one test can act as
        // both service and client.
        file.write(QStringLiteral(R"(<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                       .arg(QString::fromStdString(folder_.path()))
                       .toUtf8());
        file.close();
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + configuration,
                       QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        EXPECT_TRUE(daemon_.waitForStarted(10'000));
        // With --print-address the daemon writes its address as one line on stdout, so waiting for
        // a whole line avoids reading it half-written.
        EXPECT_TRUE(QTest::qWaitFor([&] { return daemon_.canReadLine(); }, 10'000));
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    ~PrivateSessionBus() {
        // Connections are closed by name before the daemon dies.
        for (const QString& name : names_) {
            QDBusConnection::disconnectFromBus(name);
        }
        daemon_.kill();
        daemon_.waitForFinished();
    }

    const QString& address() const { return address_; }

    // Qt gives back the open connection when the name is already in use.
    QDBusConnection connect(const QString& name) {
        names_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }

  private:
    testing::TemporaryFolder folder_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

}  // namespace tandor::testing
