/*
 * Mirrors the pile model's pile as list rows for a QML pile pane, with a summary line, a
 * confirmation title and per-row reasons from the last commit. Each changed() from the pile model
 * runs followPile, which hands the new pile to setPile; setPile keeps the longest prefix of
 * identical rows, then either removes the rows that left and inserts the rows that joined, or
 * resets the model when the surviving rows changed order. remove and undo only forward to the pile
 * model, whose changed() then updates rows_.
 */
#include "Pile/PileListModel.hpp"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "Pile/PileCommit.hpp"
#include "Pile/PileText.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor {

PileListModel::PileListModel(QObject* parent) : QAbstractListModel(parent) {
}

void PileListModel::setPileModel(PileModel* model) {
    if (pileModel_ == model) {
        return;
    }
    if (pileModel_) {
        disconnect(pileModel_, nullptr, this, nullptr);
    }
    pileModel_ = model;
    if (model) {
        // Clearing the pointer here keeps later reads null instead of pointing at a destroyed
        // model.
        connect(model, &QObject::destroyed, this, [this] { pileModel_ = nullptr; });
        connect(model, &PileModel::changed, this, &PileListModel::followPile);
        connect(model, &PileModel::lastCommitMessageChanged, this,
                &PileListModel::lastCommitMessageChanged);
    }
    // Without a model the view shows an empty pile.
    setPile(model ? model->entries() : ReviewPile());
    emit lastCommitMessageChanged();
    emit pileModelChanged();
}

void PileListModel::followPile() {
    if (pileModel_) {
        setPile(pileModel_->entries());
        // A commit that moves nothing changes no row, only the reasons.
        if (!rows_.empty()) {
            emit dataChanged(index(0), index(rowCount() - 1), {ReasonRole});
        }
    }
}

namespace {

using PathSet = std::unordered_set<std::string_view>;

// The last component of a path, for display; the root shows as itself.
QString displayName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // "/" has its slash at its only byte; it shows whole rather than as an empty name.
    if (slash == std::string::npos || (slash + 1 == path.size() && path.size() == 1)) {
        return ui::displayPath(path);
    }
    return ui::displayPath(path.substr(slash + 1));
}

// The views point into entries, so the set is valid only while that vector is left unchanged.
PathSet pathsOf(const std::vector<ReviewPile::Entry>& entries, std::size_t from) {
    PathSet paths;
    paths.reserve(entries.size() - from);
    for (std::size_t i = from; i < entries.size(); ++i) {
        paths.insert(entries[i].path);
    }
    return paths;
}

}  // namespace

void PileListModel::setPile(const ReviewPile& pile) {
    const std::vector<ReviewPile::Entry>& next = pile.entries();
    // The number of leading rows equal in full to the new entries; with rows [a,b,c] and next
    // [a,x,c], from is 1.
    const std::size_t from = std::size_t(
        std::mismatch(rows_.begin(), rows_.end(), next.begin(), next.end()).first - rows_.begin());
    // Rows that stayed but moved cannot be expressed as removals and insertions, so only then does
    // the model reset.
    if (keepsOrder(next, from)) {
        removeRowsNotIn(next, from);
        insertAndRefreshRows(next, from);
    } else {
        beginResetModel();
        rows_ = next;
        endResetModel();
    }
    totalBytes_ = pile.totalBytes();
    emit pileChanged();
}

// For [a,b,c] to [a,x,c] from 1: b left and is skipped, x is new and skipped, c matches, giving
// true; for [a,b,c] to [a,c,b] next[1] is c where b was expected, giving false.
bool PileListModel::keepsOrder(const std::vector<ReviewPile::Entry>& next, std::size_t from) const {
    const PathSet nextPaths = pathsOf(next, from);
    const PathSet rowPaths = pathsOf(rows_, from);
    std::size_t n = from;
    for (std::size_t row = from; row < rows_.size(); ++row) {
        if (!nextPaths.contains(rows_[row].path)) {
            continue;
        }
        while (n < next.size() && !rowPaths.contains(next[n].path)) {
            ++n;
        }
        if (n == next.size() || next[n].path != rows_[row].path) {
            return false;
        }
        ++n;
    }
    // An old path still lying after the last matched survivor means the order changed.
    return std::none_of(
        next.begin() + std::ptrdiff_t(n), next.end(),
        [&](const ReviewPile::Entry& entry) { return rowPaths.contains(entry.path); });
}

void PileListModel::removeRowsNotIn(const std::vector<ReviewPile::Entry>& next, std::size_t from) {
    const PathSet nextPaths = pathsOf(next, from);
    const auto leaves = [&](std::size_t row) { return !nextPaths.contains(rows_[row].path); };
    // From the end, so that the rows still to visit keep their numbers.
    for (std::size_t end = rows_.size(); end > from;) {
        if (!leaves(end - 1)) {
            --end;
            continue;
        }
        // Widens the removal over the whole run of leaving rows, so each run costs one
        // beginRemoveRows.
        std::size_t first = end - 1;
        while (first > from && leaves(first - 1)) {
            --first;
        }
        beginRemoveRows({}, int(first), int(end) - 1);
        rows_.erase(rows_.begin() + std::ptrdiff_t(first), rows_.begin() + std::ptrdiff_t(end));
        endRemoveRows();
        end = first;
    }
}

// After removal rows_[from..] is an ordered subsequence of next[from..]; with rows [a,c] and next
// [a,x,y,c], row 1 finds c where x belongs, end stops at 3, and x and y go in at rows 1 and 2.
void PileListModel::insertAndRefreshRows(const std::vector<ReviewPile::Entry>& next,
                                         std::size_t from) {
    for (std::size_t row = from; row < next.size();) {
        if (row < rows_.size() && rows_[row].path == next[row].path) {
            if (rows_[row] != next[row]) {
                rows_[row] = next[row];
                const QModelIndex changed = index(int(row));
                emit dataChanged(changed, changed);
            }
            ++row;
            continue;
        }
        std::size_t end = row + 1;
        // The run of new entries ends at the next surviving row, or runs to the end once every old
        // row is passed.
        while (end < next.size() && (row >= rows_.size() || next[end].path != rows_[row].path)) {
            ++end;
        }
        beginInsertRows({}, int(row), int(end) - 1);
        rows_.insert(rows_.begin() + std::ptrdiff_t(row), next.begin() + std::ptrdiff_t(row),
                     next.begin() + std::ptrdiff_t(end));
        endInsertRows();
        row = end;
    }
}

QString PileListModel::summary() const {
    if (rows_.empty()) {
        return ui::Texts::tr(QStringLiteral("Add suggestions or single items here."));
    }
    return ui::Texts::tr(QStringLiteral("%lld items · %@"),
                         {qlonglong(rows_.size()), ui::Texts::byteCount(totalBytes_)});
}

QString PileListModel::confirmationTitle() const {
    return ui::Texts::tr(QStringLiteral("Move %lld items (%@) to the Trash?"),
                         {qlonglong(rows_.size()), ui::Texts::byteCount(totalBytes_)});
}

QString PileListModel::lastCommitMessage() const {
    return pileModel_ ? pileModel_->lastCommitMessage() : QString();
}

int PileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant PileListModel::data(const QModelIndex& index, int role) const {
    // Only top-level rows of this flat list answer.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const ReviewPile::Entry& entry = rows_[std::size_t(index.row())];
    switch (role) {
        case NameRole:
            return displayName(entry.path);
        case PathRole:
            return ui::displayPath(entry.path);
        case FolderRole:
            // The parent folder, with the home folder shortened by tildePath.
            return ui::displayPath(
                ui::tildePath(paths::deletingLastComponent(entry.path), homeFolderPath()));
        case SizeTextRole:
            return ui::Texts::byteCount(entry.bytes);
        case ReasonRole:
            return reason(entry.path);
        default:
            return {};
    }
}

QString PileListModel::reason(const std::string& path) const {
    const CommitResult::Failure* failure = pileModel_ ? pileModel_->failure(path) : nullptr;
    return failure ? PileCommit::failureReason(*failure) : QString();
}

QHash<int, QByteArray> PileListModel::roleNames() const {
    return {{NameRole, "name"},
            {PathRole, "path"},
            {FolderRole, "folder"},
            {SizeTextRole, "sizeText"},
            {ReasonRole, "reason"}};
}

void PileListModel::remove(int row) {
    if (pileModel_ && row >= 0 && row < rowCount()) {
        // Copied: the call replaces the pile this entry lives in.
        const std::string path = rows_[std::size_t(row)].path;
        pileModel_->remove(path);
    }
}

QString PileListModel::undo() {
    if (!pileModel_ || rows_.empty()) {
        return {};
    }
    // A copy, since the undo below replaces rows_ through followPile.
    const std::vector<ReviewPile::Entry> before = rows_;
    // Read before the undo, which erases the words of the action it takes back.
    const std::optional<PileText::Words> named = pileModel_->lastAdditionWords();
    pileModel_->undoLastAddition();
    // rows_ already holds the new pile here: both objects live on the main thread, so changed()
    // reaches followPile directly during undoLastAddition.
    const PathSet after = pathsOf(rows_, 0);
    QStringList names;
    std::int64_t bytes = 0;
    for (const auto& entry : before) {
        if (!after.contains(entry.path)) {
            names.append(displayName(entry.path));
            bytes += entry.bytes;
        }
    }
    // Nothing left, for example when the change record held the undo back during a commit.
    if (names.isEmpty()) {
        return {};
    }
    return named ? PileText::offThePile(*named) : PileText::offThePile(names, bytes);
}

}  // namespace tandor
