#pragma once

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Duplicates/DuplicateFinders.hpp"
#include "Duplicates/DuplicateSearch.hpp"
#include "Duplicates/IdenticalFilesListModel.hpp"
#include "Duplicates/PhotoIDs.hpp"
#include "Duplicates/SimilarPhotosListModel.hpp"

class QQmlEngine;
class QJSEngine;

namespace tandor {

class ScanModel;

// Threads: every member runs on the main thread. Each search runs on a worker
// thread of its own that holds the tree by its shared pointer and posts its
// progress and outcome back tagged with its generation (see DuplicateSearch).
// A new search asks the older one to stop without waiting for it; destroying
// the model stops and joins every worker.
//
// The Duplicates tab's model, one for the whole run beside the scan model:
// searches the tree of the last scan for identical files and then for similar
// photos, publishes what it found, and follows what Tandor moves on disk so
// that moved files leave the groups whichever tab is shown. It searches the
// tree as the disk is now: a file sorted elsewhere is read where it lies. QML reaches it as the
// singleton DuplicatesModel.
class DuplicatesModel : public QObject {
    Q_OBJECT

    // "working", "failed", "idle" or "ready".
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    // The progress line while working, the error's description once failed.
    Q_PROPERTY(QString phaseText READ phaseText NOTIFY phaseChanged)
    // The results come from the tree of the current scan.
    Q_PROPERTY(bool resultsAreCurrent READ resultsAreCurrent NOTIFY resultsAreCurrentChanged)
    Q_PROPERTY(QStringList footnotes READ footnotes NOTIFY resultsChanged)
    Q_PROPERTY(tandor::IdenticalFilesListModel* identical READ identical CONSTANT)
    Q_PROPERTY(tandor::SimilarPhotosListModel* similar READ similar CONSTANT)

  public:
    explicit DuplicatesModel(ScanModel& scan, QObject* parent = nullptr);
    DuplicatesModel(ScanModel& scan, DuplicateFinders finders, QObject* parent = nullptr);
    ~DuplicatesModel() override;

    // Makes model the singleton "DuplicatesModel" and adds the photo
    // thumbnails ("image://photo/<id>") to engine. The model must outlive the
    // engine.
    static void prepare(QQmlEngine& engine, DuplicatesModel* model);

    const DuplicateSearch& search() const { return search_; }
    ScanModel& scan() const { return scan_; }
    const std::shared_ptr<PhotoIDs>& photoIDs() const { return photoIDs_; }
    IdenticalFilesListModel* identical() const { return identical_; }
    SimilarPhotosListModel* similar() const { return similar_; }

    QString phaseName() const;
    QString phaseText() const { return search_.phaseText(); }
    bool resultsAreCurrent() const;
    QStringList footnotes() const { return search_.footnotes(); }

    // Starts a search over the current scan's tree, stopping the running one;
    // nothing happens without a tree.
    Q_INVOKABLE void run();
    // Asks the running search to stop; the phase turns idle when it has.
    Q_INVOKABLE void cancel();
    // Each returns whether the group changed.
    bool keep(const std::string& path, const std::string& groupID);
    bool keepPhoto(const std::string& path, const std::string& groupID);
    // Shows the results as the record of changes has the disk now: without
    // what went to the Trash or was sorted away, with what came back.
    void followChanges();

  signals:
    void phaseChanged();
    void resultsChanged();
    void resultsAreCurrentChanged();
    // A search's end has reached the model: found, stopped or failed, shown
    // or dropped as superseded.
    void searchEnded();

  private:
    struct Worker {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    // Searches tree, the scan's root as the disk is now; the results are
    // known as root's.
    void searchOn(FileNodePtr root, const FileNodePtr& tree, const HomePlaces& places,
                  std::uint64_t generation, std::stop_token stop);
    void finish(std::uint64_t generation, DuplicateSearch::Outcome outcome, FileNodePtr root);
    void joinFinishedWorkers();

    ScanModel& scan_;
    DuplicateFinders finders_;
    DuplicateSearch search_;
    std::shared_ptr<PhotoIDs> photoIDs_ = std::make_shared<PhotoIDs>();
    IdenticalFilesListModel* identical_;
    SimilarPhotosListModel* similar_;
    bool lastCurrent_ = false;
    // Declared last: stopped and joined before the other members go.
    std::vector<Worker> workers_;
};

// Registers the model given to DuplicatesModel::prepare as the QML singleton
// "DuplicatesModel" of the "Tandor" module.
struct DuplicatesModelForeign {
    Q_GADGET
    QML_FOREIGN(tandor::DuplicatesModel)
    QML_NAMED_ELEMENT(DuplicatesModel)
    QML_SINGLETON

  public:
    static DuplicatesModel* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};

}  // namespace tandor
