/*
 * Keeps the folder browser's navigation over a scan tree: the published tree decides whether
 * browsing restarts, and the current tree is what is shown. A stack of open folder paths sets the
 * focus, and refreshFocus rebuilds the crumb chain and the map cells from it. The highlight is
 * kept by cell id or path, together with whether the map set it. Changes go through setRoot,
 * setStack or setHovered, and setStack and setHovered emit only when something differs.
 */
#include "Browse/BrowseState.hpp"

#include <QFile>
#include <QSettings>
#include <algorithm>
#include <cmath>

#include "Browse/FolderListModel.hpp"
#include "Shell/ScanModel.hpp"
#include "Support/FileManagerReveal.hpp"
#include "TandorCore/IcicleLayout.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {
namespace {

const QString showMapKey = QStringLiteral("browse.showDiskMap");

// Four rows below the focus; bars under 0.4 % of the width join "Smaller items".
const IcicleLayout mapLayout{4, 0.004};

}  // namespace

// The map is shown unless the settings hold false under showMapKey.
BrowseState::BrowseState(QObject* parent)
    : QObject(parent),
      showMap_(QSettings().value(showMapKey, true).toBool()),
      folder_(new FolderListModel(this)) {
}

BrowseState::~BrowseState() = default;

void BrowseState::setScanModel(ScanModel* model) {
    // A new scan result and a change on disk both lead to takeTreeFromScan; when follow reports no
    // change of model, nothing below runs.
    const bool followed = scanModel_.follow(model, [this](ScanModel& scan) {
        connect(&scan, &ScanModel::resultsChanged, this, &BrowseState::takeTreeFromScan);
        connect(scan.changes(), &DiskChanges::changed, this, &BrowseState::takeTreeFromScan);
    });
    if (!followed) {
        return;
    }
    // A null model detaches the folder list from any pile.
    folder_->watchPile(model != nullptr ? model->pile() : nullptr);
    takeTreeFromScan();
    emit scanModelChanged();
}

void BrowseState::takeTreeFromScan() {
    FileNodePtr tree = scanModel_ ? scanModel_->root() : nullptr;
    // The tree is shared with background work and stays as scanned; what is
    // shown is the disk as it is now, after what Tandor moved since.
    FileNodePtr shown = scanModel_ ? scanModel_->currentRoot() : nullptr;
    // Same published tree: items were only moved away, so navigation is kept; a new tree restarts
    // from the top.
    if (tree == scanTree_) {
        keepBrowsing(std::move(shown));
    } else {
        scanTree_ = std::move(tree);
        setRoot(std::move(shown));
    }
}

void BrowseState::keepBrowsing(FileNodePtr root) {
    if (root == root_) {
        return;
    }
    root_ = std::move(root);
    // An open folder that went to the Trash closes with the folders below it.
    auto stack = stack_;
    // Each stack entry lies below the previous one, so everything from the first missing path on
    // is cut; [/a, /a/b, /a/b/c] with /a/b gone becomes [/a].
    const auto gone = std::find_if(stack.begin(), stack.end(), [this](const std::string& path) {
        return root_ == nullptr || root_->nodeAt(path) == nullptr;
    });
    stack.erase(gone, stack.end());
    if (hovered_ && (root_ == nullptr || root_->nodeAt(*hovered_) == nullptr)) {
        setHovered(std::nullopt);
    }
    const bool stackChanges = stack != stack_;
    stack_ = std::move(stack);
    // focus_ is reset so that refreshFocus rebuilds the cells even when the focus path is
    // unchanged.
    focus_.reset();
    emit treeChanged();
    if (stackChanges) {
        emit stackChanged();
    }
    refreshFocus();
}

void BrowseState::setShowMap(bool show) {
    if (show == showMap_) {
        return;
    }
    showMap_ = show;
    // Persisted at once under showMapKey.
    QSettings().setValue(showMapKey, show);
    emit showMapChanged();
}

void BrowseState::setRoot(FileNodePtr root) {
    if (root == root_) {
        return;
    }
    root_ = std::move(root);
    stack_.clear();
    hovered_.reset();
    // A fresh tree forgets everything and emits every signal, even when the stack was already
    // empty.
    hoveredFromMap_ = false;
    focus_.reset();
    emit treeChanged();
    emit stackChanged();
    emit hoveredChanged();
    refreshFocus();
}

QStringList BrowseState::crumbs() const {
    QStringList names;
    for (const auto& node : chain_) {
        names.append(ui::displayPath(node->name()));
    }
    return names;
}

FileNodePtr BrowseState::focus() const {
    if (root_ == nullptr) {
        return nullptr;
    }
    if (!stack_.empty()) {
        // A stale last path falls back to the root here, whereas listFolder returns null for it.
        if (auto node = root_->nodeAt(stack_.back())) {
            return node;
        }
    }
    return root_;
}

FileNodePtr BrowseState::listFolder() const {
    if (root_ == nullptr || stack_.empty()) {
        return root_;
    }
    return root_->nodeAt(stack_.back());
}

void BrowseState::openFolder(std::string_view path) {
    if (root_ == nullptr) {
        return;
    }
    const auto chain = IcicleLayout::chain(root_, path);
    std::vector<std::string> stack;
    // The root is skipped and only folders with children are opened, so a file or empty folder
    // leaves the focus on its nearest opened ancestor: /r/a/f.txt under root /r gives [/r/a] when
    // a has children.
    for (auto it = chain.begin() + 1; it < chain.end(); ++it) {
        if ((*it)->isDirectory() && !(*it)->children().empty()) {
            stack.push_back((*it)->path());
        }
    }
    setStack(std::move(stack));
}

void BrowseState::push(const std::string& path) {
    auto stack = stack_;
    stack.push_back(path);
    setStack(std::move(stack));
}

void BrowseState::goBack() {
    if (stack_.empty()) {
        return;
    }
    auto stack = stack_;
    stack.pop_back();
    setStack(std::move(stack));
}

void BrowseState::openCrumb(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < chain_.size()) {
        // Crumb 0 is the root, whose chain has nothing after it, so it empties the stack.
        openFolder(chain_[static_cast<std::size_t>(index)]->path());
    }
}

void BrowseState::tap(const IcicleCell& cell) {
    // Checked in order: a smaller-items cell opens its path, the depth-0 cell (the focus) goes up,
    // an openable cell opens, and anything else is only highlighted.
    if (cell.kind.isSmallerItems) {
        openFolder(cell.path);
    } else if (cell.depth == 0) {
        goBack();
    } else if (cell.canOpen) {
        openFolder(cell.path);
    } else {
        setHovered(cell.id);
    }
}

const IcicleCell* BrowseState::itemCell(int cell) const {
    if (cell < 0 || static_cast<std::size_t>(cell) >= cells_.size()) {
        return nullptr;
    }
    const IcicleCell& found = cells_[static_cast<std::size_t>(cell)];
    // Smaller-items cells give null, so the menu actions ignore them just like out-of-range
    // indexes.
    return found.kind.isSmallerItems ? nullptr : &found;
}

bool BrowseState::cellInPile(int cell) const {
    const IcicleCell* item = itemCell(cell);
    return item != nullptr && scanModel_ && scanModel_->pile()->entries().contains(item->path);
}

bool BrowseState::cellIsProtected(int cell) const {
    const IcicleCell* item = itemCell(cell);
    return item != nullptr && PileModel::isProtected(item->path);
}

bool BrowseState::addCellToPile(int cell) {
    const IcicleCell* item = itemCell(cell);
    if (item == nullptr || !scanModel_) {
        return false;
    }
    // The third field is left empty here, where assistant proposals pass "assistant".
    return scanModel_->pile()->add({item->path, item->bytes, std::nullopt});
}

void BrowseState::showCellInFileManager(int cell) {
    if (const IcicleCell* item = itemCell(cell)) {
        FileManagerReveal::reveal(item->path);
    }
}

void BrowseState::hoverFromMap(const std::optional<IcicleCell>& cell) {
    hoveredFromMap_ = true;
    setHovered(cell ? std::optional<std::string>(cell->id) : std::nullopt);
}

void BrowseState::hoverFromList(const std::string& path) {
    hoveredFromMap_ = false;
    setHovered(path);
}

void BrowseState::leaveFromList(const std::string& path) {
    // The pointer may already be over the next row, or on the map: keep theirs.
    if (hovered_ == path) {
        setHovered(std::nullopt);
    }
}

void BrowseState::setStack(std::vector<std::string> stack) {
    // Equal stacks change nothing and emit nothing.
    if (stack == stack_) {
        return;
    }
    stack_ = std::move(stack);
    emit stackChanged();
    refreshFocus();
}

void BrowseState::setHovered(std::optional<std::string> id) {
    // Both signals fire because hoveredDetails depends on the hovered id.
    if (id == hovered_) {
        return;
    }
    hovered_ = std::move(id);
    emit hoveredChanged();
    emit hoveredDetailsChanged();
}

void BrowseState::refreshFocus() {
    auto focus = this->focus();
    // A null focus never returns early, so clearing the tree still clears chain_ and cells_ and
    // emits.
    if (focus == focus_ && focus != nullptr) {
        return;
    }
    focus_ = std::move(focus);
    if (focus_ != nullptr) {
        chain_ = IcicleLayout::chain(root_, focus_->path());
        cells_ = mapLayout.cells(*focus_);
    } else {
        chain_.clear();
        cells_.clear();
    }
    emit focusChanged();
    emit cellsChanged();
    emit hoveredDetailsChanged();
}

QString BrowseState::hoveredDetails() const {
    if (!hovered_ || focus_ == nullptr) {
        return {};
    }
    // Only map cells match, so a hovered list row with no cell in the map shows no details.
    const auto found = std::find_if(cells_.begin(), cells_.end(), [this](const IcicleCell& cell) {
        return cell.id == *hovered_;
    });
    return found == cells_.end() ? QString() : details(*found, focus_->allocatedSize());
}

QString BrowseState::shareText(std::int64_t bytes, std::int64_t focusBytes) {
    if (focusBytes > 0) {
        // Example: 5 of 1000 bytes is 0.5 % and gives "<1%"; 15 of 1000 is 1.5 %, rounded to "2%".
        const double percent = static_cast<double>(bytes) / static_cast<double>(focusBytes) * 100;
        if (percent >= 1) {
            return QString::number(std::round(percent), 'f', 0) + QLatin1Char('%');
        }
    }
    return QStringLiteral("<1%");
}

QString BrowseState::details(const IcicleCell& cell, std::int64_t focusBytes) {
    // A smaller-items cell with a count is named by that count, any other cell by its display
    // name; the parts are joined by a middle dot.
    const QString name =
        cell.kind.isSmallerItems && cell.kind.count > 0
            ? ui::Texts::tr(QStringLiteral("%lld smaller items"), {qint64{cell.kind.count}})
            : ui::displayPath(cell.name);
    const QString separator = QStringLiteral(" \u00B7 ");
    return name + separator + ui::Texts::byteCount(cell.bytes) + separator +
           shareText(cell.bytes, focusBytes);
}

}  // namespace tandor
