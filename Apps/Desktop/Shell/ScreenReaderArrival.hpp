#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QTimer>

namespace tandor {

// Tells a screen reader that starts while Tandor runs which control has the
// keyboard focus. Started after the window, a screen reader looks for the
// focused object itself and takes the first it finds: the screen around the
// focused control, which holds the focus too. It reads the screen and never
// names the control. Once a screen reader listens for focus changes on the
// session's accessibility bus, the focus is told again, as if the control had
// just taken it.
class ScreenReaderArrival final : public QObject {
    Q_OBJECT

  public:
    // Asks the session bus for the accessibility bus without waiting for the
    // answer, and follows the registry there once it comes; without either,
    // it does nothing.
    explicit ScreenReaderArrival(QDBusConnection session = QDBusConnection::sessionBus(),
                                 QObject* parent = nullptr);
    ~ScreenReaderArrival() override;
    ScreenReaderArrival(const ScreenReaderArrival&) = delete;
    ScreenReaderArrival& operator=(const ScreenReaderArrival&) = delete;

    // Whether a client listening to event (an AT-SPI event type, as
    // "object:state-changed:focused") hears a control take the focus.
    static bool hearsFocus(const QString& event);

  signals:
    // The registry of the accessibility bus is followed.
    void listening();
    // The focused control of the focused window was told again.
    void told();

  public slots:
    // EventListenerRegistered(client, event, properties) of the registry,
    // taken whole: only the event type is read.
    void listenerRegistered(const QDBusMessage& signal);

  private:
    void follow(const QString& address);
    void tellFocus();

    QDBusConnection accessibilityBus_{QString()};
    // A screen reader registers its listeners in a burst: told once after
    // it, when Qt's own bridge has heard of them too and passes the focus on.
    QTimer settle_;
};

}  // namespace tandor
