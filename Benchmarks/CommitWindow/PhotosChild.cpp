#include <unistd.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <chrono>
#include <string>

#include "ApplicationStart.hpp"
#include "CommitWindow/Children.hpp"
#include "CommitWindow/WindowSteps.hpp"
#include "PhotoBursts.hpp"
#include "TandorCore/SupportFolder.hpp"

namespace tandor::bench {

namespace {

// Writes photos 3000 × 2250 JPEGs into folder, in bursts of five shots of one
// scene taken seconds apart.
void writePhotos(const std::string& folder, int photos) {
    bench::writePhotoBursts(folder, photos, 3000, 2250);
    ::sync();
}

}  // namespace

// The photos child: the window drawing all the time in the home the parent
// made, a scan of its photos, their search on the Duplicates tab, and the
// first open of Similar photos until its first picture shows.
int photosInWindow(int argc, char** argv, int photos) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    writePhotos(homeFolderPath() + "/Pictures/Camera", photos);
    DrawingWindow window;
    if (!window.open()) {
        return 1;
    }
    const auto isShown = [&] {
        const QQuickItem* picture = window.findItem(QStringLiteral("photoImage"));
        return picture != nullptr && picture->property("status").toInt() == 1;
    };
    return runStepsInWindow(
        window,
        {scanStep(window),
         duplicatesSearchStep(window),
         {"similar-photos-open",
          [&] { window.findItem(QStringLiteral("duplicatesView"))->setProperty("mode", 1); },
          isShown, std::chrono::seconds(1)}});
}

}  // namespace tandor::bench
