/*
 * Readies a QML engine before it loads any view: the scan model becomes the QML singleton, button
 * keys are installed, qrc:/ joins the import paths, and four image providers register under their
 * own names.
 */
#include "ApplicationEngine.hpp"

#include <QQmlEngine>

#include "Shell/ScanModel.hpp"
#include "Smart/AppIconProvider.hpp"
#include "Support/ButtonKeys.hpp"
#include "Swipe/SwipeThumbnailProvider.hpp"

namespace tandor::ApplicationEngine {

void prepare(QQmlEngine& engine, ScanModel& model) {
    ScanModel::registerForQml(&model);
    ButtonKeys::install();
    // The module's resources lie under qrc:/Tandor/, outside the default
    // import paths.
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Each provider is made with new and handed to the engine, which takes ownership of it.
    engine.addImageProvider(QLatin1String(SwipeThumbnailProvider::name),
                            new SwipeThumbnailProvider);
    engine.addImageProvider(QLatin1String(SwipeIconProvider::name), new SwipeIconProvider);
    engine.addImageProvider(QLatin1String(AppIconProvider::name), new AppIconProvider);
    engine.addImageProvider(QLatin1String(AppThemeIconProvider::name), new AppThemeIconProvider);
}

}  // namespace tandor::ApplicationEngine
