#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "ApplicationStart.hpp"
#include "CommitWindow/BenchHome.hpp"
#include "CommitWindow/Children.hpp"
#include "CommitWindow/WindowSteps.hpp"
#include "Pile/PileModel.hpp"
#include "TandorCore/SupportFolder.hpp"

namespace tandor::bench {

namespace {

// The row of the first record that can be put back; 0, the newest session's
// header, when there is none.
int firstRestorableRow(const HistoryModel& history) {
    for (int row = 0; row < history.rowCount(); ++row) {
        if (history.data(history.index(row), HistoryModel::StatusRole).toString() ==
            QLatin1String("restorable")) {
            return row;
        }
    }
    return 0;
}

}  // namespace

// The history child: the window drawing all the time on the History screen
// in the home the parent made, and the steps of a history run on the files.
int historyInWindow(int argc, char** argv, int files) {
    ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    prepareApplication();
    const std::vector<ReviewPile::Entry> entries = writeFiles(homeFolderPath(), files);

    DrawingWindow window;
    HistoryModel* history = window.openOnHistory();
    if (history == nullptr) {
        return 1;
    }
    PileModel& pile = *window.model().pile();
    const auto add = [&] { pile.add(entries); };
    const auto isBack = [&] { return !history->isRestoring(); };
    // The history read on the pool after a commit and by Refresh ends its
    // step when the screen shows it.
    int shown = 0;
    int awaited = 0;
    QObject::connect(history, &HistoryModel::historyChanged, [&] { ++shown; });
    const auto awaitHistory = [&] { awaited = shown + 1; };
    const auto historyShows = [&] { return shown >= awaited; };
    std::vector<HistoryStep> steps;
    for (std::size_t cycle = 0; cycle < historyCycles; ++cycle) {
        steps.push_back({"add", add});
        steps.push_back({"take-off", [&] { pile.undoLastAddition(); }});
        steps.push_back({"add", add});
        steps.push_back({"commit",
                         [&] {
                             awaitHistory();
                             pile.commit();
                         },
                         historyShows});
        steps.push_back({"refresh",
                         [&] {
                             awaitHistory();
                             history->refresh();
                         },
                         historyShows});
        // A cycle's commit joins the session of the cycle before, whose
        // records are put back already.
        steps.push_back(
            {"put-back-one", [&] { history->restoreRow(firstRestorableRow(*history)); }, isBack});
        steps.push_back({"restore-all", [&] { history->restoreRow(0); }, isBack});
    }
    if (!stepsRanToTheEnd(window, std::move(steps)) || pile.count() != 0) {
        std::fprintf(stderr, "commit-window-bench: the history run stopped: %s\n",
                     qPrintable(history->message()));
        return 1;
    }
    std::_Exit(0);
}

}  // namespace tandor::bench
