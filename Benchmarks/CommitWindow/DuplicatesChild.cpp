#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <string>

#include "ApplicationStart.hpp"
#include "CommitWindow/BenchHome.hpp"
#include "CommitWindow/Children.hpp"
#include "CommitWindow/WindowSteps.hpp"
#include "TandorCore/SupportFolder.hpp"

namespace tandor::bench {

// The duplicates child: the window drawing all the time in the home the
// parent made, with that many identical copies of a file of a megabyte: a
// scan and the search on the Duplicates tab.
int duplicatesInWindow(int argc, char** argv, int copies) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    for (int folder = 0; folder * 500 < copies; ++folder) {
        writeFolder(homeFolderPath() + "/Copies/" + std::to_string(folder), "copy.dat",
                    std::min(500, copies - folder * 500), 1'100'000);
    }
    ::sync();
    DrawingWindow window;
    if (!window.open()) {
        return 1;
    }
    return runStepsInWindow(window, {scanStep(window), duplicatesSearchStep(window)});
}

}  // namespace tandor::bench
