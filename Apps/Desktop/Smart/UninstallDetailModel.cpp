/*
 * Backs the Apps pane's detail of one application. setApps and setAppIndex pick the application,
 * and each change clears the plan and starts a new one on the background pool. When the plan comes
 * back for the application still shown, its default selection becomes chosen_, the leftover list
 * shows it, and refreshFooter builds the footer from the plan, the chosen paths, the scan's pile
 * and whether the application runs. setChosen keeps chosen_ and the leftover list in step, and
 * addToPile checks the footer again before it puts the suggestion on the pile. A pile change
 * refreshes the footer, and a disk change rebuilds the plan.
 */
#include "Smart/UninstallDetailModel.hpp"

#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>

#include "Pile/PileModel.hpp"
#include "Pile/PileText.hpp"
#include "Shell/ScanModel.hpp"
#include "Smart/AppIconProvider.hpp"
#include "Support/BackgroundPool.hpp"
#include "Support/WhenFinished.hpp"
#include "TandorApps/LeftoverFinder.hpp"
#include "TandorCore/FileNode.hpp"
#include "TandorCore/HomePlaces.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorScanner/LastUsedText.hpp"
#include "TandorScanner/RecentListOrAccessTimeReader.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor {
namespace {

using ui::Texts;

Date now() {
    return std::chrono::system_clock::now();
}

// The reader is made on the first call and then shared by every detail model; C++ makes the
// initialization of a function-local static happen once.
std::shared_ptr<const RunningApps> machineRunningApps() {
    static const auto shared = std::make_shared<ProcRunningApps>();
    return shared;
}

}  // namespace

UninstallDetailModel::UninstallDetailModel(QObject* parent)
    : QObject(parent), running_(machineRunningApps()) {
}

void UninstallDetailModel::setScanModel(ScanModel* model) {
    // The connections are set up for the scan model being followed, and the footer is refreshed
    // only when follow returns true.
    const bool followed = scanModel_.follow(model, [this](ScanModel& scan) {
        connect(scan.pile(), &PileModel::changed, this, &UninstallDetailModel::refreshFooter);
        // What Tandor moved is gone from its place: the plan is made again
        // from what is left, or cleared with the application itself.
        connect(scan.changes(), &DiskChanges::changed, this, [this] {
            emit appChanged();
            buildPlan();
        });
    });
    if (followed) {
        refreshFooter();
    }
}

void UninstallDetailModel::setApps(InstalledAppList* apps) {
    if (apps_ == apps) {
        return;
    }
    apps_ = apps;
    emit appChanged();
    buildPlan();
}

void UninstallDetailModel::setAppIndex(int appIndex) {
    if (appIndex_ == appIndex) {
        return;
    }
    appIndex_ = appIndex;
    emit appChanged();
    buildPlan();
}

const AppBundle* UninstallDetailModel::app() const {
    return apps_ ? apps_->app(appIndex_) : nullptr;
}

void UninstallDetailModel::buildPlan() {
    // Everything is cleared before the application is looked up, so an index with no application
    // leaves planReady false and the leftover list empty.
    plan_.reset();
    chosen_.clear();
    leftovers_.show({}, chosen_);
    emit planChanged();
    const AppBundle* shown = app();
    if (shown == nullptr) {
        return;
    }
    // The bundle is copied into the task, so the worker never reads the list, which may change
    // before the worker finishes.
    const auto planning = QtConcurrent::run(BackgroundPool::shared(), [app = *shown] {
        return UninstallPlan::make(
            app, LeftoverFinder(HomePlaces::read(FileNode::normalize(homeFolderPath()))),
            *RecentListOrAccessTimeReader::standard());
    });
    // The path is captured so that the result can be matched against the application shown when it
    // arrives, not against the one shown when it was asked for.
    whenFinished(planning, this, [this, path = shown->path](UninstallPlan plan) {
        // A plan for an application no longer shown is dropped.
        if (app() == nullptr || app()->path != path) {
            return;
        }
        // The plan's default selection replaces any earlier choice; from here on, setChosen edits
        // it path by path.
        chosen_ = plan.defaultSelection();
        plan_ = std::move(plan);
        leftovers_.show(plan_->leftovers, chosen_);
        emit planChanged();
        refreshFooter();
    });
}

QString UninstallDetailModel::name() const {
    const AppBundle* shown = app();
    return shown ? ui::displayName(shown->name) : QString();
}

QString UninstallDetailModel::iconSource() const {
    const AppBundle* shown = app();
    return shown ? AppIconProvider::sourceFor(*shown) : QString();
}

QString UninstallDetailModel::subtitle() const {
    const AppBundle* shown = app();
    if (shown == nullptr) {
        return {};
    }
    QStringList parts;
    // Without a version, the subtitle is the identifier or path alone, with no separator.
    if (shown->version) {
        parts.append(ui::fromEngine(*shown->version));
    }
    // An AppImage's identifier is its desktop entry's file name, which tells
    // the user nothing; where the file lies tells two of one name apart.
    parts.append(shown->kind == AppBundle::Kind::appImage
                     ? ui::displayPath(ui::tildePath(shown->path, homeFolderPath()))
                     : ui::fromEngine(shown->bundleID));
    return parts.join(QStringLiteral(" · "));
}

QString UninstallDetailModel::factsText() const {
    if (!plan_) {
        return {};
    }
    // The two %@ are filled in order: first the bundle's byte count, then the localized
    // last-opened text relative to now.
    return Texts::tr(
        QStringLiteral("App %@ · %@"),
        {ui::Texts::byteCount(plan_->appBytes),
         Texts::localized(ui::fromEngine(LastUsedText::describe(plan_->lastOpened, now())))});
}

void UninstallDetailModel::setChosen(int row, bool chosen) {
    // A row is ignored before a plan arrives or when it is outside the leftovers. Because chosen_
    // is keyed by path, choosing the same row twice keeps one entry.
    if (!plan_ || row < 0 || std::size_t(row) >= plan_->leftovers.size()) {
        return;
    }
    const std::string& path = plan_->leftovers[std::size_t(row)].path;
    if (chosen) {
        chosen_.insert(path);
    } else {
        chosen_.erase(path);
    }
    leftovers_.setChosen(row, chosen);
    refreshFooter();
}

void UninstallDetailModel::refreshFooter() {
    const AppBundle* shown = app();
    if (!plan_ || shown == nullptr) {
        footer_ = {};
    } else {
        // A missing running-apps reader counts as not running.
        const bool running = running_ && running_->isRunning(*shown);
        footer_ = UninstallFooter::make(*plan_, chosen_,
                                        scanModel_ ? scanModel_->pile()->entries() : ReviewPile(),
                                        running, now());
    }
    emit footerChanged();
}

QString UninstallDetailModel::addToPile() {
    // Refreshed first so that canAdd reflects the pile and the running state as they are now, not
    // as they were when the footer was last built.
    refreshFooter();
    if (!footer_.canAdd || !scanModel_) {
        return {};
    }
    const Suggestion suggestion = *footer_.suggestion;
    const PileText::Words words{name(), Texts::tr(QStringLiteral("%lld items, %@"),
                                                  {QVariant(qlonglong(suggestion.items.size())),
                                                   ui::Texts::byteCount(suggestion.totalBytes())})};
    // The addition is named right after it is made, with the same words that are returned for the
    // screen reader.
    scanModel_->pile()->addSuggestion(suggestion);
    scanModel_->pile()->nameLastAddition(words);
    return PileText::onThePile(words);
}

QString UninstallDetailModel::noteKind() const {
    // Note::none leaves the switch and gives the empty string.
    switch (footer_.note) {
        case UninstallFooter::Note::appleApp:
            return QStringLiteral("apple");
        case UninstallFooter::Note::quitFirst:
            return QStringLiteral("quit");
        case UninstallFooter::Note::none:
            break;
    }
    return {};
}

QString UninstallDetailModel::noteText() const {
    switch (footer_.note) {
        case UninstallFooter::Note::appleApp:
            return Texts::tr(QStringLiteral("This is an Apple app. Tandor does not uninstall it."));
        case UninstallFooter::Note::quitFirst:
            return Texts::tr(QStringLiteral("Quit %@ first."), {name()});
        case UninstallFooter::Note::none:
            break;
    }
    return {};
}

QString UninstallDetailModel::buttonText() const {
    return footer_.inPile ? Texts::tr(QStringLiteral("In pile"))
                          : Texts::tr(QStringLiteral("Add to pile"));
}

QString UninstallDetailModel::countText() const {
    // Without a suggestion there is nothing to count, so the text is empty.
    if (!footer_.suggestion) {
        return {};
    }
    return Texts::tr(QStringLiteral("%lld items · %@"),
                     {QVariant(qlonglong(footer_.suggestion->items.size())),
                      ui::Texts::byteCount(footer_.suggestion->totalBytes())});
}

}  // namespace tandor
