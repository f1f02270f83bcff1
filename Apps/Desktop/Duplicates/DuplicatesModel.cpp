/*
 * Runs duplicate searches on worker threads and brings what they send back to the main thread. run
 * asks older workers to stop, takes a new generation from search_, and starts a jthread that runs
 * searchOn. searchOn posts progress, the outcome, a stop or a failure back as queued calls, each
 * tagged with that generation, so search_ can drop whatever a superseded search sends. finish
 * publishes an outcome and then replays the disk changes recorded meanwhile, as followChanges does
 * whenever the scan's change record fires. A function-local static slot hands the model given to
 * prepare to the QML singleton factory.
 */
#include "Duplicates/DuplicatesModel.hpp"

#include <QQmlEngine>
#include <exception>
#include <utility>

#include "Duplicates/PhotoThumbnailProvider.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorDuplicates/CancellationError.hpp"
#include "TandorShared/DisplayText.hpp"

namespace tandor {

namespace {

// The slot is shared by prepare and the QML factory. The destructor clears it only while it still
// points to the dying model.
DuplicatesModel*& registeredModel() {
    static DuplicatesModel* model = nullptr;
    return model;
}

}  // namespace

DuplicatesModel::DuplicatesModel(ScanModel& scan, QObject* parent)
    : DuplicatesModel(scan, DuplicateFinders::standard(), parent) {
}

DuplicatesModel::DuplicatesModel(ScanModel& scan, DuplicateFinders finders, QObject* parent)
    : QObject(parent),
      scan_(scan),
      finders_(std::move(finders)),
      identical_(new IdenticalFilesListModel(*this, this)),
      similar_(new SimilarPhotosListModel(*this, this)) {
    connect(scan_.changes(), &DiskChanges::changed, this, &DuplicatesModel::followChanges);
    connect(&scan_, &ScanModel::resultsChanged, this, [this] {
        // lastCurrent_ holds the value last announced. The signal fires only when a new scan flips
        // the answer, and since the value is a bool, negating it is enough.
        if (resultsAreCurrent() != lastCurrent_) {
            lastCurrent_ = !lastCurrent_;
            emit resultsAreCurrentChanged();
        }
    });
}

DuplicatesModel::~DuplicatesModel() {
    if (registeredModel() == this) {
        registeredModel() = nullptr;
    }
    // All stops are requested before any join. The workers then wind down together, instead of one
    // after another as clear destroys each jthread and joins it.
    for (auto& worker : workers_) {
        worker.thread.request_stop();
    }
    workers_.clear();
}

void DuplicatesModel::prepare(QQmlEngine& engine, DuplicatesModel* model) {
    registeredModel() = model;
    engine.addImageProvider(QStringLiteral("photo"), new PhotoThumbnailProvider(model->photoIDs()));
}

DuplicatesModel* DuplicatesModelForeign::create(QQmlEngine* /*engine*/,
                                                QJSEngine* /*scriptEngine*/) {
    // Returns null when prepare has not run. CppOwnership keeps the QML engine from deleting a
    // model it did not create.
    DuplicatesModel* model = registeredModel();
    if (model != nullptr) {
        QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    }
    return model;
}

QString DuplicatesModel::phaseName() const {
    switch (search_.phase()) {
        case DuplicateSearch::Phase::working:
            return QStringLiteral("working");
        case DuplicateSearch::Phase::failed:
            return QStringLiteral("failed");
        case DuplicateSearch::Phase::idle:
            return QStringLiteral("idle");
        case DuplicateSearch::Phase::ready:
            return QStringLiteral("ready");
    }
    // Reached only for a phase value outside the four named ones, which gives an empty string.
    return {};
}

bool DuplicatesModel::resultsAreCurrent() const {
    return search_.isFrom(scan_.root());
}

void DuplicatesModel::run() {
    FileNodePtr root = scan_.root();
    FileNodePtr tree = scan_.currentRoot();
    // Without both trees, nothing starts and no signal is emitted.
    if (root == nullptr || tree == nullptr) {
        return;
    }
    // Older workers are only asked to stop. joinFinishedWorkers then drops only those whose body
    // has already returned, so the main thread never waits on a running search.
    for (auto& worker : workers_) {
        worker.thread.request_stop();
    }
    joinFinishedWorkers();
    const std::uint64_t generation = search_.start();
    emit phaseChanged();
    // done is shared by the thread's body and its Worker entry. It lets the main thread see that
    // the body ended without blocking on a join.
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back(
        {std::jthread([this, root = std::move(root), tree = std::move(tree),
                       places = scan_.homePlaces(), generation, done](std::stop_token stop) {
             searchOn(root, tree, places, generation, std::move(stop));
             done->store(true);
         }),
         done});
}

// On the worker. Posts to the model, which outlives the worker (its
// destructor joins it), so the posts reach a living object or are dropped
// with it.
void DuplicatesModel::searchOn(FileNodePtr root, const FileNodePtr& tree, const HomePlaces& places,
                               std::uint64_t generation, std::stop_token stop) {
    try {
        auto outcome = DuplicateSearch::search(
            finders_, places, *tree,
            [&](const QString& line) {
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, line] {
                        // search_ judges by generation whether the line still belongs to the
                        // current search. phaseChanged fires only when it says so.
                        if (search_.updateProgress(generation, line)) {
                            emit phaseChanged();
                        }
                    },
                    Qt::QueuedConnection);
            },
            stop);
        // root travels with the outcome, so the published results are tied to the tree they were
        // found in.
        QMetaObject::invokeMethod(
            this,
            [this, generation, outcome = std::move(outcome), root]() mutable {
                finish(generation, std::move(outcome), root);
            },
            Qt::QueuedConnection);
    } catch (const CancellationError&) {
        // searchEnded fires even when stopped turns the generation down, so listeners hear the end
        // of every search.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (search_.stopped(generation)) {
                    emit phaseChanged();
                }
                emit searchEnded();
            },
            Qt::QueuedConnection);
    } catch (const std::exception& error) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, message = ui::fromEngine(error.what())] {
                if (search_.fail(generation, message)) {
                    emit phaseChanged();
                }
                emit searchEnded();
            },
            Qt::QueuedConnection);
    }
}

void DuplicatesModel::finish(std::uint64_t generation, DuplicateSearch::Outcome outcome,
                             FileNodePtr root) {
    // publish turns down an outcome from a superseded generation. The outcome is dropped, but
    // searchEnded still fires.
    if (!search_.publish(generation, std::move(outcome), root)) {
        emit searchEnded();
        return;
    }
    // The search may have read a file before Tandor moved it.
    search_.follow(scan_.changes()->goneFromTree(),
                   scan_.homePlaces().foldersOf(HomePlaces::UserFolder::download), scan_.root());
    emit resultsChanged();
    emit phaseChanged();
    // The new results may belong to a different tree than before, so the flag is resynced and the
    // signal is sent unconditionally.
    lastCurrent_ = resultsAreCurrent();
    emit resultsAreCurrentChanged();
    emit searchEnded();
}

void DuplicatesModel::joinFinishedWorkers() {
    // Erasing a Worker destroys its jthread. The join returns at once, because storing done is the
    // body's last step.
    std::erase_if(workers_, [](const Worker& worker) { return worker.done->load(); });
}

// Only requests the stop. The phase and searchEnded follow later, from whatever the worker posts.
void DuplicatesModel::cancel() {
    for (auto& worker : workers_) {
        worker.thread.request_stop();
    }
}

bool DuplicatesModel::keep(const std::string& path, const std::string& groupID) {
    return search_.keep(path, groupID);
}

bool DuplicatesModel::keepPhoto(const std::string& path, const std::string& groupID) {
    return search_.keepPhoto(path, groupID);
}

void DuplicatesModel::followChanges() {
    // follow reports whether the groups changed. resultsChanged makes both list models reset.
    if (search_.follow(scan_.changes()->goneFromTree(),
                       scan_.homePlaces().foldersOf(HomePlaces::UserFolder::download),
                       scan_.root())) {
        emit resultsChanged();
    }
}

}  // namespace tandor
