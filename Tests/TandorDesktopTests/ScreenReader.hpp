#pragma once

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace tandor::testing {

// Qt 6.4 turns accessibility on only from a platform's bridge, when a screen
// reader asks for it, and offers no public call that does what the bridge does
// (QAccessible::setActive only tells the observers, while isActive() still
// answers false to everything made afterwards). The bridge's own calls are in
// Qt's private headers. This does what the bus bridge does when a screen
// reader starts or stops.
inline void setAccessibilityActive(bool active) {
    QGuiApplicationPrivate::platform_integration->accessibility()->setActive(active);
}

}  // namespace tandor::testing
