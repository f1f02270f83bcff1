#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

class QQuickItem;

namespace tandor {

// Tab visits items in the order of their parent's children. A view makes its
// delegates after its header and footer, and as they scroll into sight, so a
// delegate is put back where it reads: before the next one, or the footer.
class TabOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    explicit TabOrder(QObject* parent = nullptr);

    // Nothing happens unless both share a parent.
    Q_INVOKABLE static void placeBefore(QQuickItem* item, QQuickItem* sibling);
};

}  // namespace tandor
