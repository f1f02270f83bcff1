#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

class QVariant;

namespace tandor {

// Follows the desktop's choice of a light or a dark appearance, which the
// freedesktop Settings portal gives as org.freedesktop.appearance
// color-scheme (1 prefers dark, 2 prefers light, 0 no preference). Qt 6.4
// reads no such hint: on a desktop without a Qt platform theme its palette
// stays light whatever the user chose. Where the portal prefers one and the
// system palette is the other, the application palette becomes one of the
// preferred lightness; with no preference, or no portal, the system palette
// stays. The theme and the controls follow the application palette.
class DesktopAppearance final : public QObject {
    Q_OBJECT

  public:
    // Asks the portal on bus without waiting for its answer, which a missing
    // portal must never hold back, and follows its changes from then on.
    explicit DesktopAppearance(QDBusConnection bus = QDBusConnection::sessionBus(),
                               QObject* parent = nullptr);

  signals:
    // The first answer, or the lack of one, has been followed.
    void answered();

  private slots:
    // SettingChanged(group, key, value), taken whole: QtDBus 6.4 would not
    // connect the signal to a slot of its three arguments.
    void settingChanged(const QDBusMessage& signal);

  private:
    enum class Preference { none, dark, light };

    void read(const QString& method);
    void follow(const QVariant& value);

    QDBusConnection bus_;
    // Whether the application palette is ours rather than the system's.
    bool overridden_ = false;
    // A change seen before the first answer arrived is newer than the answer.
    bool changed_ = false;
};

}  // namespace tandor
