/*
 * Fills the History list from the sorting model's moves. setMoves keeps a copy of the newest rows,
 * up to shownLimit, and counts the files and folders sorted across all moves; data turns a shown
 * row into its name, folder and put-back texts. putBack hands the row's move id to the callback
 * the model gave and passes the answer on as putBackEnded.
 */
#include "Sorting/SortingMoveList.hpp"

#include <algorithm>
#include <filesystem>

#include "TandorCore/Paths.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor {

SortingMoveList::SortingMoveList(std::string home, PutBack putBack, QObject* parent)
    : QAbstractListModel(parent), home_(std::move(home)), putBack_(std::move(putBack)) {
}

void SortingMoveList::setMoves(const std::vector<MoveRecord>& moves) {
    beginResetModel();
    // Moves come newest first, so this keeps the newest; for example 120 moves give 50 rows, and
    // 30 moves give all 30.
    shown_.assign(moves.begin(),
                  moves.begin() + std::ptrdiff_t(std::min(moves.size(), shownLimit)));
    isEmpty_ = moves.empty();
    // The counts start again at zero on each call because they are rebuilt from the whole list.
    filesSorted_ = 0;
    foldersSorted_ = 0;
    // Every move that was not put back counts, including those beyond the shown rows, each judged
    // by what lies at its moved path now.
    for (const auto& move : moves) {
        if (!move.undone) {
            ++(isFolder(move.movedPath) ? foldersSorted_ : filesSorted_);
        }
    }
    endResetModel();
    emit movesChanged();
}

bool SortingMoveList::isFolder(const std::string& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link to a folder counts as a file; the error code
    // keeps a missing path from throwing, and that path counts as a file.
    return std::filesystem::symlink_status(path, error).type() ==
           std::filesystem::file_type::directory;
}

QString SortingMoveList::title() const {
    // With no folders this sentence covers files, even when the file count is 0.
    if (foldersSorted_ == 0) {
        return ui::Texts::tr(QStringLiteral("%lld files sorted into folders"), {filesSorted_});
    }
    if (filesSorted_ == 0) {
        return ui::Texts::tr(QStringLiteral("%lld folders sorted into folders"), {foldersSorted_});
    }
    return ui::Texts::tr(QStringLiteral("%lld items sorted into folders"),
                         {filesSorted_ + foldersSorted_});
}

int SortingMoveList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant SortingMoveList::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const MoveRecord& move = shown_[std::size_t(index.row())];
    const auto folder = [&] {
        // The folder text is the parent of the moved path, with home shown as "~".
        return ui::displayPath(ui::tildePath(paths::deletingLastComponent(move.movedPath), home_));
    };
    switch (role) {
        case NameRole:
            return ui::displayPath(move.name());
        case FolderTextRole:
            return ui::Texts::tr(QStringLiteral("→ %@"), {folder()});
        case MovedToTextRole:
            return ui::Texts::tr(QStringLiteral("moved to %@"), {folder()});
        case UndoneRole:
            return move.undone;
        case PutBackTextRole:
            return ui::Texts::tr(QStringLiteral("Put back %@ (%@)."),
                                 {ui::displayPath(move.name()), ui::Texts::byteCount(move.bytes)});
        default:
            return {};
    }
}

QHash<int, QByteArray> SortingMoveList::roleNames() const {
    return {{NameRole, "name"},
            {FolderTextRole, "folderText"},
            {MovedToTextRole, "movedToText"},
            {UndoneRole, "undone"},
            {PutBackTextRole, "putBackText"}};
}

void SortingMoveList::putBack(int row) {
    // Skips a row outside the shown rows and a list built without a callback.
    if (row >= 0 && row < rowCount() && putBack_) {
        // Copied: putting back replaces the rows.
        const UUID id = shown_[std::size_t(row)].id;
        // The answer reaches the view as putBackEnded.
        putBack_(id, [this](bool back) { emit putBackEnded(back); });
    }
}

}  // namespace tandor
