/*
 * Feeds the browser's list with the children of the folder BrowseState lists, ordered by
 * childrenBySize, and keeps the hovered row and pile flags in step with BrowseState and PileModel.
 * rebuild runs on stackChanged and treeChanged and resets the model only when the listed folder
 * changes; it then recomputes the hover and starts loading last-opened dates. Dates are read on
 * the background pool by a LastUsedReader from readerFactory_, cached once per scanned tree, and
 * each load bumps generation_ so that late answers for an older folder are dropped. Row actions
 * map an index back to its FileNode and call BrowseState, PileModel or FileManagerReveal.
 */
#include "Browse/FolderListModel.hpp"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <utility>

#include "Browse/BrowseState.hpp"
#include "Pile/PileModel.hpp"
#include "Support/BackgroundPool.hpp"
#include "Support/FileManagerReveal.hpp"
#include "Support/WhenFinished.hpp"
#include "TandorScanner/LastUsedText.hpp"
#include "TandorScanner/RecentListOrAccessTimeReader.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {
namespace {

// Files and ".app" folders get a date; other folders never do.
bool showsLastOpened(const FileNode& node) {
    return !node.isDirectory() || node.name().ends_with(".app");
}

// Carries the reader back with the dates so the main thread can cache it for later loads.
struct LastOpenedAnswer {
    std::shared_ptr<const LastUsedReader> reader;
    std::vector<std::optional<Date>> dates;
};

}  // namespace

// Defaults to the standard reader and the system clock; setLastUsedSource replaces both.
FolderListModel::FolderListModel(BrowseState* browse)
    : QAbstractListModel(browse),
      browse_(browse),
      readerFactory_(
          [](const FileNodePtr& tree) { return RecentListOrAccessTimeReader::standard(tree); }),
      now_([] { return std::chrono::system_clock::now(); }) {
    connect(browse, &BrowseState::stackChanged, this, &FolderListModel::rebuild);
    connect(browse, &BrowseState::treeChanged, this, &FolderListModel::rebuild);
    // A hover change only refreshes the highlighted rows and never resets the model.
    connect(browse, &BrowseState::hoveredChanged, this, &FolderListModel::refreshHovered);
}

FolderListModel::~FolderListModel() = default;

int FolderListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(children_.size());
}

const FileNode* FolderListModel::childAt(int row) const {
    // Out-of-range rows give null, so the invokable row actions ignore stale indices.
    if (row < 0 || static_cast<std::size_t>(row) >= children_.size()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(row)].get();
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const {
    const FileNode* child = index.isValid() ? childAt(index.row()) : nullptr;
    if (child == nullptr) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
        case NameRole:
        case Qt::DisplayRole:
            return ui::displayPath(child->name());
        case IsDirectoryRole:
            return child->isDirectory();
        case CanOpenRole:
            return child->isDirectory() && !child->children().empty();
        case SizeTextRole:
            return ui::Texts::byteCount(child->allocatedSize());
        case ShareRole: {
            // children_ is ordered largest first, so the front child is the largest. A largest
            // size below 2 is replaced by 1 to avoid dividing by zero: with a largest of 1000, a
            // 250-byte child gives 0.25, and with a largest of 0 every share is 0.
            const std::int64_t first = children_.front()->allocatedSize();
            const double largest = first > 1 ? static_cast<double>(first) : 1.0;
            return static_cast<double>(child->allocatedSize()) / largest;
        }
        case HoveredRole:
            return index.row() == hoveredRow_;
        case ShowsLastOpenedRole:
            return showsLastOpened(*child);
        case LastOpenedRole:
            // Until dates arrive, each entry is nullopt and the row shows an empty string. The
            // text is worded against now_() on every call, so it ages without a reload.
            if (row < lastOpened_.size() && lastOpened_[row]) {
                return ui::Texts::localized(
                    QString::fromStdString(LastUsedText::describe(lastOpened_[row], now_())));
            }
            return QString();
        case InPileRole:
            // pileSource_ is a QPointer and reads as null once the pile is gone; only an exact
            // path match counts.
            return pileSource_ != nullptr && pileSource_->entries().contains(child->path());
        case IsProtectedRole:
            return PileModel::isProtected(child->path());
        default:
            return {};
    }
}

QHash<int, QByteArray> FolderListModel::roleNames() const {
    return {{NameRole, "name"},
            {IsDirectoryRole, "isDirectory"},
            {CanOpenRole, "canOpen"},
            {SizeTextRole, "sizeText"},
            {ShareRole, "share"},
            {HoveredRole, "isHovered"},
            {ShowsLastOpenedRole, "showsLastOpened"},
            {LastOpenedRole, "lastOpened"},
            {InPileRole, "inPile"},
            {IsProtectedRole, "isProtected"}};
}

QString FolderListModel::title() const {
    return node_ != nullptr ? ui::displayPath(node_->name()) : QString();
}

QString FolderListModel::subtitle() const {
    if (node_ == nullptr) {
        return {};
    }
    // Gives, for example, "12 MB · 340 files".
    return ui::Texts::tr(QStringLiteral("%@ \u00B7 %lld files"),
                         {ui::Texts::byteCount(node_->allocatedSize()),
                          QVariant::fromValue<qint64>(node_->fileCount())});
}

bool FolderListModel::folderMissing() const {
    // True only when a tree is loaded but listFolder found no node; before any scan it is false.
    return browse_->root() != nullptr && node_ == nullptr;
}

// Drops the cached reader so the next load builds one with the new factory, then reloads the dates
// at once.
void FolderListModel::setLastUsedSource(ReaderFactory factory, std::function<Date()> now) {
    readerFactory_ = std::move(factory);
    now_ = std::move(now);
    reader_.reset();
    loadLastOpened();
}

void FolderListModel::watchPile(PileModel* pile) {
    // Cuts the old pile's connection before switching. refreshPile afterwards updates every row's
    // InPileRole for the new source, or for no source at all.
    disconnect(pileConnection_);
    pileSource_ = pile;
    if (pile != nullptr) {
        pileConnection_ = connect(pile, &PileModel::changed, this, &FolderListModel::refreshPile);
    }
    refreshPile();
}

void FolderListModel::rebuild() {
    if (browse_->root() != treeRoot_) {
        // Dates are read once per scanned tree.
        treeRoot_ = browse_->root();
        reader_.reset();
    }
    auto node = browse_->listFolder();
    // The same folder node causes no reset and no new date load.
    if (node == node_) {
        return;
    }
    beginResetModel();
    node_ = std::move(node);
    children_ = node_ != nullptr ? node_->childrenBySize() : std::vector<FileNodePtr>{};
    // lastOpened_ matches children_ in length, which data relies on and which the answer's size
    // check compares against.
    lastOpened_.assign(children_.size(), std::nullopt);
    hoveredRow_ = -1;
    endResetModel();
    emit folderChanged();
    // Runs after the reset because hoveredRow_ was cleared to -1 and must be found again in the
    // new children.
    refreshHovered();
    loadLastOpened();
}

void FolderListModel::refreshHovered() {
    int row = -1;
    if (const auto& hovered = browse_->hovered()) {
        // Linear search for the hovered path among the current children.
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (children_[i]->path() == *hovered) {
                row = static_cast<int>(i);
                break;
            }
        }
    }
    if (row != hoveredRow_) {
        // Both the old row and the new row are told, and -1 is skipped, so only rows that change
        // are repainted.
        const int old = std::exchange(hoveredRow_, row);
        for (const int changed : {old, row}) {
            if (changed >= 0) {
                emit dataChanged(index(changed), index(changed), {HoveredRole});
            }
        }
    }
    // Scrolls only when the hover came from the map, so hovering the list itself does not move it.
    if (row >= 0 && browse_->hoveredFromMap()) {
        emit scrollToRow(row);
    }
}

void FolderListModel::refreshPile() {
    if (!children_.empty()) {
        // Every row is refreshed, since the pile's signal does not say which paths changed.
        emit dataChanged(index(0), index(rowCount() - 1), {InPileRole});
    }
}

void FolderListModel::loadLastOpened() {
    // The generation is taken before any early return, so every call, even one with nothing to
    // read, invalidates loads still pending.
    const quint64 generation = ++generation_;
    std::vector<std::string> paths;
    for (const auto& child : children_) {
        // An empty path marks a row without a date and keeps indices aligned with children_.
        paths.push_back(showsLastOpened(*child) ? child->path() : std::string());
    }
    bool wanted = false;
    for (const auto& path : paths) {
        wanted = wanted || !path.empty();
    }
    if (!wanted) {
        return;
    }
    // The lambda works only on copies of the reader, factory, tree and paths, never on members;
    // when no reader is cached yet, it builds one off the main thread.
    auto reading = QtConcurrent::run(
        BackgroundPool::shared(), [reader = reader_, factory = readerFactory_, tree = treeRoot_,
                                   paths = std::move(paths)]() mutable {
            if (reader == nullptr) {
                reader = factory(tree);
            }
            LastOpenedAnswer answer{reader, {}};
            for (const auto& path : paths) {
                answer.dates.push_back(path.empty() ? std::nullopt : reader->lastUsedDate(path));
            }
            return answer;
        });
    // The answer comes back through whenFinished with this as context, together with the tree the
    // load was started for.
    whenFinished(std::move(reading), this,
                 [this, generation, tree = treeRoot_](LastOpenedAnswer answer) {
                     // A reader made for an older tree would answer from its dates.
                     if (reader_ == nullptr && tree == treeRoot_) {
                         reader_ = answer.reader;
                     }
                     // The reader has already been cached even for a stale answer. The dates are
                     // applied only for the latest generation and a folder of the same size.
                     if (generation != generation_ || answer.dates.size() != lastOpened_.size()) {
                         return;
                     }
                     lastOpened_ = std::move(answer.dates);
                     if (!children_.empty()) {
                         emit dataChanged(index(0), index(rowCount() - 1), {LastOpenedRole});
                     }
                     emit lastOpenedLoaded();
                 });
}

void FolderListModel::open(int row) {
    const FileNode* child = childAt(row);
    // Uses the same test as CanOpenRole, so a folder that cannot be opened ignores the request.
    if (child != nullptr && child->isDirectory() && !child->children().empty()) {
        browse_->push(child->path());
    }
}

void FolderListModel::hoverEnter(int row) {
    if (const FileNode* child = childAt(row)) {
        // Rows out of range are ignored; BrowseState receives the child's path, not the row.
        browse_->hoverFromList(child->path());
    }
}

void FolderListModel::hoverLeave(int row) {
    if (const FileNode* child = childAt(row)) {
        // Rows out of range are ignored; the leave event passes the child's path as well.
        browse_->leaveFromList(child->path());
    }
}

bool FolderListModel::addToPile(int row) {
    const FileNode* child = childAt(row);
    if (child == nullptr || pileSource_ == nullptr) {
        return false;
    }
    // False for a bad row or without a pile; otherwise the pile's own answer. The entry carries
    // the allocated size and no rule.
    return pileSource_->add({child->path(), child->allocatedSize(), std::nullopt});
}

void FolderListModel::showInFileManager(int row) {
    if (const FileNode* child = childAt(row)) {
        // Rows out of range are ignored.
        FileManagerReveal::reveal(child->path());
    }
}

}  // namespace tandor
