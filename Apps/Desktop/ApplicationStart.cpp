/*
 * Two start-up steps that must run in order: beforeApplication before the QGuiApplication exists,
 * nameAndStyle after it.
 */
#include "ApplicationStart.hpp"

#include <QGuiApplication>
#include <QQuickStyle>

#include "Support/MemoryRelease.hpp"
#include "TandorDuplicates/ImageLibrary.hpp"

namespace tandor::ApplicationStart {

void beforeApplication() {
    MemoryRelease::returnLargeBlocks();
    startImageLibrary();
}

void nameAndStyle() {
    QGuiApplication::setApplicationName("Tandor");
    QGuiApplication::setOrganizationName("Tandor");
    // A style chosen through the environment wins; Fusion is only the default.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) {
        QQuickStyle::setStyle(QStringLiteral("Fusion"));
    }
}

}  // namespace tandor::ApplicationStart
