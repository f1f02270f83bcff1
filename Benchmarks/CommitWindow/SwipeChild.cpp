#include <unistd.h>

#include <QGuiApplication>
#include <QSettings>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ApplicationStart.hpp"
#include "CommitWindow/BenchHome.hpp"
#include "CommitWindow/Children.hpp"
#include "CommitWindow/WindowSteps.hpp"
#include "Sorting/SortingModel.hpp"
#include "Swipe/SwipeModel.hpp"
#include "Swipe/SwipeReview.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/SortingStore.hpp"

namespace tandor::bench {

// The swipe child: the window drawing all the time in the home the parent
// made, with a folder of files small files in Downloads and the sorting
// folder the parent made on the other disk as the Move destination: a scan,
// Swipe's decks, the Downloads deck, Swipe up on the folder, which moves it to
// the other disk, and its undo, which moves it back.
int swipeInWindow(int argc, char** argv, int files) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    const char* away = std::getenv(awayVariable);
    if (away == nullptr) {
        return 1;
    }
    const std::string downloads = homeFolderPath() + "/Downloads";
    writeFolder(downloads + "/Big folder", "file", files, 1000);
    ::sync();
    const SortingFolder destination =
        SortingStore(SortingStore::defaultURL()).addFolder(away, std::chrono::system_clock::now());
    QSettings().setValue(SortingModel::destinationKey,
                         QString::fromStdString(destination.id.string()));

    DrawingWindow window;
    if (!window.open()) {
        return 1;
    }
    SwipeModel& swipe = *window.model().swipe();
    SwipeReview* review = nullptr;
    const auto isAt = [&](const std::string& folder) {
        return !swipe.isBusy() && std::filesystem::exists(folder + "/Big folder");
    };
    return runStepsInWindow(
        window, {scanStep(window),
                 {"swipe-deal", [&] { window.showTab(QStringLiteral("Swipe")); },
                  [&] {
                      review = window.find<SwipeReview>(QStringLiteral("swipeReview"));
                      return review != nullptr && !swipe.decks().empty() &&
                             swipe.decks().front().count > 0;
                  }},
                 {"swipe-start", [&] { review->start(0); }},
                 {"swipe-move", [&] { review->decide(QStringLiteral("move")); },
                  [&] { return isAt(away); }, std::chrono::seconds(1)},
                 {"swipe-put-back", [&] { review->undo(); }, [&] { return isAt(downloads); },
                  std::chrono::seconds(1)}});
}

}  // namespace tandor::bench
