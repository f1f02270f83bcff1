/*
 * Shows DuplicatesModel's groups of identical files as a flat QML list with one row per group. It
 * reads the groups from search() on every call instead of holding a copy. resultsChanged resets
 * the whole list and rebuilds rows_, which maps the copies' paths to rows. A change of the scan's
 * pile updates pile_ and redraws only the pile roles of the rows it touched. Actions from QML name
 * a copy by row and index, are checked through groupAt and fileAt, and hand their work to
 * DuplicatePile, which changes the scan's pile.
 */
#include "Duplicates/IdenticalFilesListModel.hpp"

#include "Duplicates/DuplicatePile.hpp"
#include "Duplicates/DuplicatesModel.hpp"
#include "Duplicates/DuplicatesText.hpp"
#include "Shell/ScanModel.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor {

namespace {

const std::vector<DuplicateGroup>& groupsOf(const DuplicatesModel& model) {
    return model.search().groups();
}

QString sizeHelp(bool partlyShared) {
    return partlyShared
               ? ui::Texts::tr(QStringLiteral(
                     "Partly shared with a copy-on-write clone: only this much comes back."))
               : ui::Texts::tr(QStringLiteral("Space freed by moving this copy"));
}

}  // namespace

IdenticalFilesListModel::IdenticalFilesListModel(DuplicatesModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(model) {
    // pile_ is seeded here, so the flags are right before the pile's first change arrives.
    pile_.update(model_.scan().pile()->entries());
    connect(&model_, &DuplicatesModel::resultsChanged, this, &IdenticalFilesListModel::reset);
    connect(model_.scan().pile(), &PileModel::changed, this, &IdenticalFilesListModel::followPile);
}

QString IdenticalFilesListModel::header() const {
    return ui::Texts::tr(
        QStringLiteral("%lld groups · %@ in extra copies"),
        {QVariant::fromValue<qlonglong>(static_cast<qlonglong>(groupsOf(model_).size())),
         reclaimableText()});
}

QString IdenticalFilesListModel::reclaimableText() const {
    return ui::Texts::byteCount(model_.search().duplicateBytes());
}

bool IdenticalFilesListModel::isEmpty() const {
    return groupsOf(model_).empty();
}

int IdenticalFilesListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(groupsOf(model_).size());
}

// Returns null for any row outside the current groups, such as a row QML still holds after a
// reset. Every caller checks for null.
const DuplicateGroup* IdenticalFilesListModel::groupAt(int row) const {
    const auto& groups = groupsOf(model_);
    return row >= 0 && static_cast<std::size_t>(row) < groups.size()
               ? &groups[static_cast<std::size_t>(row)]
               : nullptr;
}

const DuplicateFile* IdenticalFilesListModel::fileAt(int row, int file) const {
    const DuplicateGroup* group = groupAt(row);
    // The file index is checked against this group's copies, not any other group's.
    if (group == nullptr || file < 0 || static_cast<std::size_t>(file) >= group->files().size()) {
        return nullptr;
    }
    return &group->files()[static_cast<std::size_t>(file)];
}

QVariantList IdenticalFilesListModel::files(const DuplicateGroup& group) const {
    QVariantList list;
    list.reserve(static_cast<qsizetype>(group.files().size()));
    // The home folder is read once per call and used to shorten each path to its tilde form.
    const std::string home = homeFolderPath();
    for (const auto& file : group.files()) {
        // A copy counts as shared only when it has a clone and frees less than it allocates. For
        // example, 10 MB allocated with 4 MB reclaimable gives the partly-shared help. A clone
        // that frees all it allocates gets the plain help.
        const bool shared = file.clone.has_value() && file.reclaimableBytes() < file.allocatedSize;
        list.append(QVariantMap{
            {QStringLiteral("path"), ui::displayPath(ui::tildePath(file.path, home))},
            {QStringLiteral("bytes"), static_cast<double>(file.reclaimableBytes())},
            {QStringLiteral("isKeeper"), file.path == group.keeperPath()},
            {QStringLiteral("sizeText"), ui::Texts::byteCount(file.reclaimableBytes())},
            {QStringLiteral("sizeHelp"), sizeHelp(shared)},
            {QStringLiteral("dateText"),
             file.modificationDate ? DuplicatesText::day(*file.modificationDate) : QString()},
        });
    }
    return list;
}

// Static because it needs no model state. It is sent whether the row is open or closed.
QVariantList IdenticalFilesListModel::copyBytes(const DuplicateGroup& group) {
    QVariantList bytes;
    bytes.reserve(static_cast<qsizetype>(group.files().size()));
    for (const auto& file : group.files()) {
        bytes.append(static_cast<double>(file.reclaimableBytes()));
    }
    return bytes;
}

QVariant IdenticalFilesListModel::data(const QModelIndex& index, int role) const {
    const DuplicateGroup* group = groupAt(index.row());
    // An invalid index has row -1, so groupAt already returns null for it.
    if (!index.isValid() || group == nullptr) {
        return {};
    }
    switch (role) {
        case GroupIDRole:
            return ui::displayPath(group->id());
        case KeeperNameRole:
            return ui::displayPath(group->keeper().name());
        case SummaryRole:
            return ui::Texts::tr(
                QStringLiteral("%lld copies of %@ · %@"),
                {QVariant::fromValue<qlonglong>(static_cast<qlonglong>(group->files().size())),
                 ui::Texts::byteCount(group->logicalSize()),
                 ui::Texts::localized(ui::fromEngine(group->keeperReason()))});
        case ReclaimableTextRole:
            return ui::Texts::byteCount(group->reclaimableBytes());
        case AllExtrasInPileRole:
            return pile_.containsAllBut(group->files(), group->keeperPath());
        case ExpandedRole:
            return expanded_.contains(group->id());
        case FilesRole:
            // The per-copy maps are built only for open rows. Closed rows get an empty list.
            return expanded_.contains(group->id()) ? files(*group) : QVariantList();
        case InPileRole:
            return pile_.flagsOf(group->files());
        case CopyBytesRole:
            return copyBytes(*group);
        default:
            return {};
    }
}

QHash<int, QByteArray> IdenticalFilesListModel::roleNames() const {
    return {
        {GroupIDRole, "groupID"},
        {KeeperNameRole, "keeperName"},
        {SummaryRole, "summary"},
        {ReclaimableTextRole, "reclaimableText"},
        {AllExtrasInPileRole, "allExtrasInPile"},
        {ExpandedRole, "expanded"},
        {FilesRole, "files"},
        {InPileRole, "inPile"},
        {CopyBytesRole, "copyBytes"},
    };
}

void IdenticalFilesListModel::setExpanded(int row, bool expanded) {
    const DuplicateGroup* group = groupAt(row);
    // Does nothing for a bad row or an unchanged state, so no empty dataChanged is sent.
    if (group == nullptr || expanded_.contains(group->id()) == expanded) {
        return;
    }
    if (expanded) {
        expanded_.insert(group->id());
    } else {
        expanded_.erase(group->id());
    }
    // FilesRole changes along with ExpandedRole, because its content depends on the open state.
    emit dataChanged(index(row), index(row), {ExpandedRole, FilesRole});
}

QString IdenticalFilesListModel::addCopies(int row) {
    const DuplicateGroup* group = groupAt(row);
    if (group == nullptr) {
        return {};
    }
    // The label is the kept copy's name. Only a refusal is returned, and the words describing what
    // went are dropped.
    return DuplicatePile::addExtraCopies({*group}, ui::displayPath(group->keeper().name()),
                                         model_.scan())
        .refusal.value_or(QString());
}

QString IdenticalFilesListModel::addAll() {
    const DuplicatePile::BulkAddition added = DuplicatePile::addExtraCopies(
        groupsOf(model_), ui::Texts::tr(QStringLiteral("Identical files")), model_.scan());
    // words is absent when nothing went on the pile, which gives "".
    return added.words ? PileText::onThePile(*added.words) : QString();
}

void IdenticalFilesListModel::takeCopiesOut(int row) {
    if (const DuplicateGroup* group = groupAt(row)) {
        DuplicatePile::takeExtraCopiesOut(*group, pile_, model_.scan());
    }
}

QString IdenticalFilesListModel::toggle(int row, int file) {
    const DuplicateFile* copy = fileAt(row, file);
    if (copy == nullptr) {
        return {};
    }
    // groupAt cannot be null here, because fileAt just succeeded for the same row.
    return DuplicatePile::toggle(*copy, *groupAt(row), pile_, model_.scan()).value_or(QString());
}

QString IdenticalFilesListModel::keep(int row, int file) {
    const DuplicateFile* copy = fileAt(row, file);
    if (copy == nullptr) {
        return {};
    }
    // The refusal is checked before anything changes, so a refused keep leaves the pile and the
    // groups as they were.
    if (auto refused = DuplicatePile::keepRefusal(copy->path, model_.scan())) {
        return *refused;
    }
    // The path and id are copied because copy and the group point into the search's groups, which
    // keep then changes. The copy leaves the pile before it becomes the kept one.
    const std::string path = copy->path;
    const std::string groupID = groupAt(row)->id();
    model_.scan().pile()->remove(path);
    if (model_.keep(path, groupID)) {
        // The whole row is refreshed, since the kept copy, the summary and the copies' maps can
        // all change.
        emit dataChanged(index(row), index(row));
        emit contentChanged();
    }
    return {};
}

void IdenticalFilesListModel::showInFileManager(int row, int file) {
    if (const DuplicateFile* copy = fileAt(row, file)) {
        actions_.reveal(copy->path);
    }
}

void IdenticalFilesListModel::followPile() {
    // pile_.update gives what changed, and rows_ turns it into [first, last] row ranges. Changes
    // in rows 3, 4, 5 and 9 would send two signals, for rows 3 to 5 and for row 9, each limited to
    // the two pile roles.
    for (const auto& [first, last] : rows_.runsOf(pile_.update(model_.scan().pile()->entries()))) {
        emit dataChanged(index(first), index(last), {AllExtrasInPileRole, InPileRole});
    }
}

void IdenticalFilesListModel::reset() {
    beginResetModel();
    // rows_ is rebuilt inside the reset, so later pile changes map to the new rows. expanded_ is
    // kept, because it is keyed by group id.
    rows_.rebuild(
        groupsOf(model_), [](const DuplicateGroup& group) -> const auto& { return group.files(); });
    endResetModel();
    // Refreshes the header, reclaimableText and isEmpty, which all depend on the groups.
    emit contentChanged();
}

}  // namespace tandor
