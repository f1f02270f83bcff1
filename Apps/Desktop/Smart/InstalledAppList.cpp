/*
 * Lists installed applications on the background pool and serves them to QML as a filtered list.
 * startListing hands the places, an optional scan tree and the locale to a worker that lists and
 * measures. publish, back on the main thread, replaces apps_ and builds the shown texts in vectors
 * parallel to it, and then applyFilter rebuilds shown_. shown_ maps rows to indices into apps_, so
 * those indices stay valid across filtering. moved_ grows from the scan model's changes and hides
 * covered applications from both the rows and app().
 */
#include "Smart/InstalledAppList.hpp"

#include <QCollator>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "Pile/PileCommit.hpp"
#include "Shell/ScanModel.hpp"
#include "Smart/AppIconProvider.hpp"
#include "Support/BackgroundPool.hpp"
#include "Support/WhenFinished.hpp"
#include "TandorApps/MeasuredBytes.hpp"
#include "TandorCore/FileNode.hpp"
#include "TandorCore/HomePlaces.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor {
namespace {

// Lists on the calling thread, ordered by a collator of the interface
// language (one per call: a collator is not shared between threads).
std::vector<AppBundle> listed(const InstalledApps::Places& places, const QLocale& locale) {
    // A new collator per call, because the listing runs on a worker thread.
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names are compared in the interface language with letter case ignored, so "atlas" and
    // "Atlas" sort together.
    return InstalledApps::list(places, [&collator](const std::string& a, const std::string& b) {
        return collator.compare(ui::fromEngine(a), ui::fromEngine(b)) < 0;
    });
}

// One byte count per application, in the same order, so publish can pair bytes[i] with apps[i].
std::vector<std::int64_t> measured(const std::vector<AppBundle>& apps) {
    std::vector<std::int64_t> bytes;
    bytes.reserve(apps.size());
    for (const auto& app : apps) {
        bytes.push_back(measuredBytes(app.path));
    }
    return bytes;
}

}  // namespace

InstalledAppList::InstalledAppList(QObject* parent)
    : QAbstractListModel(parent), places_([] {
          return InstalledApps::defaultPlaces(
              HomePlaces::read(FileNode::normalize(homeFolderPath())));
      }) {
}

InstalledAppList::InstalledAppList(Places places, QObject* parent)
    : QAbstractListModel(parent), places_(std::move(places)) {
    startListing(nullptr);
}

void InstalledAppList::componentComplete() {
    // Uses the scan model's tree only if the property was set before the component completed.
    startListing(scanModel_ ? scanModel_->currentRoot() : nullptr);
}

void InstalledAppList::startListing(FileNodePtr tree) {
    whenFinished(
        QtConcurrent::run(BackgroundPool::shared(),
                          [places = places_, tree = std::move(tree), locale = ui::Texts::locale()] {
                              InstalledApps::Places where = places();
                              if (tree) {
                                  where.tree = tree;
                              }
                              std::vector<AppBundle> apps = listed(where, locale);
                              std::vector<std::int64_t> bytes = measured(apps);
                              return Listing{std::move(apps), std::move(bytes)};
                          }),
        this, [this](Listing listing) { publish(std::move(listing)); });
}

void InstalledAppList::publish(Listing listing) {
    beginResetModel();
    apps_ = std::move(listing.apps);
    names_.clear();
    names_.reserve(apps_.size());
    sizeTexts_.clear();
    sizeTexts_.reserve(apps_.size());
    placeTexts_.clear();
    placeTexts_.reserve(apps_.size());
    iconSources_.clear();
    iconSources_.reserve(apps_.size());
    const std::string home = homeFolderPath();
    for (std::size_t index = 0; index < apps_.size(); ++index) {
        const AppBundle& app = apps_[index];
        names_.push_back(ui::displayName(app.name));
        sizeTexts_.push_back(ui::Texts::byteCount(listing.bytes[index]));
        placeTexts_.push_back(
            ui::displayPath(ui::tildePath(paths::deletingLastComponent(app.path), home)));
        iconSources_.push_back(AppIconProvider::sourceFor(app));
    }
    loading_ = false;
    // shown_ is cleared inside this reset, so no row can hold an index past the new apps_ before
    // applyFilter fills it again.
    shown_.clear();
    endResetModel();
    applyFilter();
    // loading turns false only after rows exist, so a view never sees "loaded" with an empty list.
    emit loadingChanged();
}

void InstalledAppList::setFilter(const QString& filter) {
    if (filter_ == filter) {
        return;
    }
    filter_ = filter;
    applyFilter();
    emit filterChanged();
}

ScanModel* InstalledAppList::scanModel() const {
    return scanModel_.get();
}

void InstalledAppList::setScanModel(ScanModel* model) {
    const bool followed = scanModel_.follow(model, [this](ScanModel& scan) {
        connect(scan.changes(), &DiskChanges::changed, this, &InstalledAppList::forgetMoved);
    });
    if (followed) {
        emit scanModelChanged();
    }
}

void InstalledAppList::forgetMoved() {
    const std::set<std::string> gone = scanModel_->changes()->goneFromTree();
    // Both sets are sorted, as std::includes needs; if every gone path is already in moved_, as
    // with moved_ {a, b} and gone {a}, the list is not reset.
    if (std::includes(moved_.begin(), moved_.end(), gone.begin(), gone.end())) {
        return;
    }
    // moved_ only grows; an application once moved stays hidden until the list is made again.
    moved_.insert(gone.begin(), gone.end());
    applyFilter();
}

bool InstalledAppList::wasMoved(const AppBundle& app) const {
    // The emptiness check avoids the coverage test when nothing has been moved.
    return !moved_.empty() && PileCommit::isCovered(app.path, moved_);
}

void InstalledAppList::applyFilter() {
    beginResetModel();
    shown_.clear();
    for (std::size_t index = 0; index < names_.size(); ++index) {
        if (wasMoved(apps_[index])) {
            continue;
        }
        // An empty filter shows every application not moved; otherwise the shown name must contain
        // the filter as a substring, case ignored.
        if (filter_.isEmpty() || names_[index].contains(filter_, Qt::CaseInsensitive)) {
            shown_.push_back(static_cast<int>(index));
        }
    }
    endResetModel();
    // countChanged fires on every refilter, even when the count stays the same.
    emit countChanged();
}

const AppBundle* InstalledAppList::app(int appIndex) const {
    // appIndex is checked against all applications, not against the shown rows.
    if (appIndex < 0 || std::size_t(appIndex) >= apps_.size()) {
        return nullptr;
    }
    const AppBundle& found = apps_[std::size_t(appIndex)];
    // A moved application stays in apps_ so indices held by QML do not shift, but it answers null
    // here.
    return wasMoved(found) ? nullptr : &found;
}

int InstalledAppList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant InstalledAppList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    // The row is translated to its index among all applications before any role is read.
    const int appIndex = shown_[std::size_t(index.row())];
    switch (role) {
        case NameRole:
            return names_[std::size_t(appIndex)];
        case AppIndexRole:
            return appIndex;
        case IsProtectedRole:
            return apps_[std::size_t(appIndex)].isProtected();
        case IconSourceRole:
            return iconSources_[std::size_t(appIndex)];
        case SizeTextRole:
            return sizeTexts_[std::size_t(appIndex)];
        case PlaceRole:
            return placeTexts_[std::size_t(appIndex)];
        default:
            return {};
    }
}

QHash<int, QByteArray> InstalledAppList::roleNames() const {
    return {{NameRole, "name"},
            {AppIndexRole, "appIndex"},
            {IsProtectedRole, "isProtected"},
            {IconSourceRole, "iconSource"},
            {SizeTextRole, "sizeText"},
            {PlaceRole, "place"}};
}

}  // namespace tandor
