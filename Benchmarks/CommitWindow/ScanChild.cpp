#include <QGuiApplication>

#include "ApplicationStart.hpp"
#include "CommitWindow/BenchHome.hpp"
#include "CommitWindow/Children.hpp"
#include "CommitWindow/WindowSteps.hpp"
#include "TandorCore/SupportFolder.hpp"

namespace tandor::bench {

// The scan child: the window drawing all the time on the Results screen in
// the home the parent made, and a scan of a home of about files files.
int scanInWindow(int argc, char** argv, int files) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    writeHome(homeFolderPath(), files);
    DrawingWindow window;
    if (!window.open()) {
        return 1;
    }
    return runStepsInWindow(window, {scanStep(window)});
}

}  // namespace tandor::bench
