#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ApplicationStart.hpp"
#include "CommitWindow/BenchHome.hpp"
#include "CommitWindow/Children.hpp"
#include "CommitWindow/DrawingWindow.hpp"
#include "Pile/PileModel.hpp"
#include "TandorCore/SupportFolder.hpp"

namespace tandor::bench {

// The commit child: the application's window in the home the parent made,
// drawing all the time, and one commit of the files. Prints "<gap ms> <commit s>".
int commitInWindow(int argc, char** argv, int files) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    std::vector<ReviewPile::Entry> entries = writeFiles(homeFolderPath(), files);

    DrawingWindow window;
    if (!window.open()) {
        return 1;
    }
    PileModel& pile = *window.model().pile();
    pile.add(std::move(entries));

    Clock::time_point start;
    Clock::time_point end;
    QObject::connect(&pile, &PileModel::committed, [&] {
        end = Clock::now();
        // A second of frames after the commit closes its last gap.
        QTimer::singleShot(1000, [&] { application.quit(); });
    });
    QTimer::singleShot(1000, [&] {
        start = Clock::now();
        pile.commit();
    });
    QGuiApplication::exec();
    if (pile.count() != 0) {
        std::fprintf(stderr, "commit-window-bench: the commit left %d of %d files on the pile\n",
                     pile.count(), files);
        return 1;
    }
    printRun(window, start, end);
    // Tearing down is not part of the figures.
    std::_Exit(0);
}

}  // namespace tandor::bench
