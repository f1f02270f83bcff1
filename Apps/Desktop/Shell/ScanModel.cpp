/*
 * Runs the home scan on a std::jthread worker and applies what it posts back. The worker calls
 * HomeScan::run and sends each progress report, the outcome or a failure to the main thread as
 * queued calls tagged with the generation of the scan. applyProgress, publishResults and
 * publishFailure drop any call whose generation is no longer current or that arrives after the
 * phase has left scanning. Every change DiskChanges reports recomputes the shown suggestions from
 * the scanned ones. A static QPointer hands QML engines the one registered model. The getters
 * blank their values outside the phase they belong to.
 */
#include "Shell/ScanModel.hpp"

#include <QtQml/qqml.h>

#include <QJSEngine>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QSettings>
#include <chrono>
#include <exception>
#include <memory>

#include "Pile/PileCommit.hpp"
#include "Shell/HomeScan.hpp"
#include "TandorCore/CheckedMath.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorScanner/ScanError.hpp"
#include "TandorScanner/ScanEstimate.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {
namespace {

// Written by publishResults after each finished scan and read by previousFileCount for the next
// scan's progress estimate.
constexpr auto lastScanFileCountKey = "lastScanFileCount";

// The previous scan's file count; absent when none is stored or it is not
// positive.
std::optional<std::int64_t> previousFileCount() {
    bool ok = false;
    // ok is false when the stored value does not convert to a number.
    const qlonglong stored = QSettings().value(lastScanFileCountKey, 0).toLongLong(&ok);
    if (!ok || stored <= 0) {
        return std::nullopt;
    }
    return stored;
}

}  // namespace

// The members are built in declaration order: changes_ comes before the pile and swipe models,
// which take it, and sorting_ comes before swipe_.
ScanModel::ScanModel(QObject* parent)
    : QObject(parent),
      scanStarted_(std::chrono::system_clock::now()),
      changes_(new DiskChanges(this)),
      pile_(new PileModel(*changes_, this)),
      sorting_(new SortingModel(SortingModel::Services::standard(), this)),
      swipe_(new SwipeModel(SwipeModel::Services::standard(), sorting_, pile_, changes_, this)) {
    // Each move the sorting model makes is recorded as a disk change.
    connect(sorting_, &SortingModel::itemMoved, changes_, &DiskChanges::moved);
    // Each recorded change rebuilds suggestions_ from scannedSuggestions_ before views are told.
    connect(changes_, &DiskChanges::changed, this, [this] {
        pruneSuggestions();
        emit suggestionsChanged();
    });
}

ScanModel::~ScanModel() {
    // Joined in the destructor body, before any member is destroyed, so the worker never posts to
    // a half-destroyed model.
    stopWorker();
}

namespace {
QPointer<ScanModel>& registeredModel() {
    // A QPointer reads as null once the model is destroyed, so create never hands out a dangling
    // pointer.
    static QPointer<ScanModel> model;
    return model;
}
}  // namespace

void ScanModel::registerForQml(ScanModel* model) {
    registeredModel() = model;
}

ScanModel* ScanModelForeign::create(QQmlEngine* /*engine*/, QJSEngine* /*scriptEngine*/) {
    ScanModel* model = registeredModel();
    if (model != nullptr) {
        // C++ ownership keeps the JavaScript engine's garbage collector from deleting the model.
        QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    }
    return model;
}

void ScanModel::stopWorker() {
    if (worker_.joinable()) {
        // join waits until HomeScan::run reaches its next stop check or finishes.
        worker_.request_stop();
        worker_.join();
    }
}

ScanModel::Phase ScanModel::phase() const {
    return phase_;
}

QString ScanModel::phaseName() const {
    switch (phase_) {
        case Phase::scanning:
            return QStringLiteral("scanning");
        case Phase::failed:
            return QStringLiteral("failed");
        case Phase::idle:
            return QStringLiteral("idle");
        case Phase::ready:
            return QStringLiteral("ready");
    }
    // Reached only for a value outside the enum's cases.
    return QStringLiteral("idle");
}

QString ScanModel::failureMessage() const {
    return phase_ == Phase::failed ? failureMessage_ : QString();
}

QString ScanModel::currentPath() const {
    return phase_ == Phase::scanning ? ui::displayPath(progress_.currentPath) : QString();
}

qint64 ScanModel::filesSeen() const {
    return phase_ == Phase::scanning ? progress_.filesSeen : 0;
}

qint64 ScanModel::bytesSeen() const {
    return phase_ == Phase::scanning ? progress_.bytesSeen : 0;
}

Date ScanModel::scanStarted() const {
    return scanStarted_;
}

std::optional<std::int64_t> ScanModel::diskUsedBytes() const {
    return diskUsedBytes_;
}

const ScanProgress& ScanModel::progress() const {
    return progress_;
}

const FileNodePtr& ScanModel::root() const {
    return root_;
}

HomePlaces ScanModel::homePlaces() const {
    // Before any scan, the places are read live from home_, or from the home folder path when
    // home_ is still empty.
    return homePlaces_ ? *homePlaces_ : HomePlaces::read(home_.empty() ? homeFolderPath() : home_);
}

const std::vector<Suggestion>& ScanModel::suggestions() const {
    return suggestions_;
}

const std::optional<StorageBreakdown>& ScanModel::breakdown() const {
    return breakdown_;
}

int ScanModel::inaccessibleCount() const {
    return inaccessibleCount_;
}

qint64 ScanModel::recoverableBytes() const {
    std::int64_t total = 0;
    for (const auto& suggestion : suggestions_) {
        // saturatingAdd holds the total at the maximum instead of overflowing.
        total = saturatingAdd(total, suggestion.totalBytes());
    }
    return total;
}

FileNodePtr ScanModel::currentRoot() const {
    return changes_->applied(root_);
}

void ScanModel::pruneSuggestions() {
    // With no changes recorded, the scanned list is used as it is.
    suggestions_ = changes_->isEmpty()
                       ? scannedSuggestions_
                       : PileCommit::pruned(scannedSuggestions_, changes_->goneFromTree());
}

bool ScanModel::scanHome() {
    if (phase_ == Phase::scanning) {
        return false;
    }
    // The previous worker has posted its result already; it is at most
    // returning from its function.
    stopWorker();

    home_ = homeFolderPath();
    // Bumping the generation makes every call still queued from an earlier scan stale.
    const std::uint64_t generation = ++generation_;
    // Reset to zero so the check in applyProgress that drops reports counting fewer files starts
    // fresh.
    progress_ = ScanProgress{home_, 0, 0};
    phase_ = Phase::scanning;
    scanStarted_ = std::chrono::system_clock::now();
    changes_->scanStarted();
    pile_->clearLastCommitMessage();
    // Overwritten only when the read succeeds; otherwise an earlier value stays.
    if (const auto used = HomeScan::diskUsedBytes(home_)) {
        diskUsedBytes_ = used;
    }

    // The worker holds `this` only to post to it: the destructor joins the
    // worker before the object goes, and Qt drops posted calls of a
    // destroyed object.
    worker_ = std::jthread([this, generation, home = home_](const std::stop_token& stop) {
        // The report is captured by value because the queued call runs after the scanner's
        // callback returns.
        const auto onProgress = [this, generation](const ScanProgress& progress) {
            QMetaObject::invokeMethod(
                this, [this, generation, progress] { applyProgress(generation, progress); },
                Qt::QueuedConnection);
        };
        try {
            // Held in a shared pointer so the posted lambda copies a pointer rather than the
            // outcome, which is moved out on the main thread.
            auto outcome =
                std::make_shared<HomeScan::Outcome>(HomeScan::run(home, onProgress, stop));
            QMetaObject::invokeMethod(
                this,
                [this, generation, outcome] { publishResults(generation, std::move(*outcome)); },
                Qt::QueuedConnection);
        } catch (const ScanError& error) {
            // A cancelled scan posts nothing, so the phase is left as it is.
            if (error.kind() == ScanError::Kind::cancelled) {
                return;
            }
            const QString message = ui::fromEngine(error.description());
            QMetaObject::invokeMethod(
                this, [this, generation, message] { publishFailure(generation, message); },
                Qt::QueuedConnection);
        } catch (const std::exception& error) {
            const QString message = ui::fromEngine(error.what());
            QMetaObject::invokeMethod(
                this, [this, generation, message] { publishFailure(generation, message); },
                Qt::QueuedConnection);
        }
    });
    emit phaseChanged();
    return true;
}

void ScanModel::applyProgress(std::uint64_t generation, const ScanProgress& progress) {
    // The scanner reports from several threads, so reports may arrive out of
    // order: one that counts fewer files than the one shown is older.
    if (generation != generation_ || phase_ != Phase::scanning ||
        progress.filesSeen < progress_.filesSeen) {
        return;
    }
    progress_ = progress;
    emit phaseChanged();
}

void ScanModel::publishResults(std::uint64_t generation, HomeScan::Outcome outcome) {
    if (generation != generation_ || phase_ != Phase::scanning) {
        return;
    }
    // The tree and places are replaced before treeMade and pruneSuggestions, which work on the new
    // tree.
    root_ = std::move(outcome.root);
    homePlaces_ = std::move(outcome.places);
    // The scan may have read items before a change made while it ran.
    changes_->treeMade();
    scannedSuggestions_ = std::move(outcome.suggestions);
    pruneSuggestions();
    breakdown_ = std::move(outcome.breakdown);
    inaccessibleCount_ = outcome.inaccessibleCount;
    if (root_) {
        // Saved only when a tree exists, for the next scan's progress fraction.
        QSettings().setValue(lastScanFileCountKey, qlonglong{root_->fileCount()});
    }
    phase_ = Phase::ready;
    // A running swipe session was dealt from the tree just replaced; the Swipe
    // screen may not be there to end it, as it is not shown during a scan.
    swipe_->endSession();
    // homePlaces() now returns the places this scan read, because homePlaces_ was just set.
    swipe_->setTree(root_, homePlaces());
    emit resultsChanged();
    emit suggestionsChanged();
    emit phaseChanged();
}

void ScanModel::publishFailure(std::uint64_t generation, const QString& message) {
    if (generation != generation_ || phase_ != Phase::scanning) {
        return;
    }
    failureMessage_ = message;
    phase_ = Phase::failed;
    emit phaseChanged();
}

bool ScanModel::isScanning() const {
    return phase_ == Phase::scanning;
}

bool ScanModel::hasRoot() const {
    return root_ != nullptr;
}

QDateTime ScanModel::scanStartedTime() const {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(scanStarted_.time_since_epoch());
    // The system_clock time point becomes milliseconds since the epoch for QDateTime.
    return QDateTime::fromMSecsSinceEpoch(milliseconds.count());
}

qint64 ScanModel::diskUsedBytesOrNone() const {
    return diskUsedBytes_.value_or(-1);
}

double ScanModel::progressFraction() const {
    if (phase_ != Phase::scanning) {
        return -1;
    }
    // The estimate uses the previous scan's file count and the disk usage read at start; -1 when
    // it gives none.
    return ScanEstimate::fraction(progress_, previousFileCount(), diskUsedBytes_).value_or(-1);
}

QString ScanModel::progressFolder() const {
    if (phase_ != Phase::scanning) {
        return {};
    }
    // Shortened relative to home_; empty when ScanEstimate returns no folder.
    const auto folder = ScanEstimate::shortFolder(progress_.currentPath, home_);
    return folder ? ui::displayPath(*folder) : QString();
}

QString ScanModel::filesSeenText() const {
    return QLocale().toString(filesSeen());
}

QString ScanModel::bytesSeenText() const {
    return ui::Texts::byteCount(bytesSeen());
}

QString ScanModel::recoverableText() const {
    return ui::Texts::byteCount(recoverableBytes());
}

}  // namespace tandor
