/*
 * Shows DuplicatesModel's groups of similar photos as a flat QML list with one row per group, read
 * from photoGroups() on every call. resultsChanged resets the list and rebuilds rows_. A change of
 * the scan's pile updates pile_ and redraws only the pile roles of the touched rows. Unlike the
 * identical-files list, there is no open state: a group's photos are always sent in full, each
 * with a thumbnail source built from the shared PhotoIDs. Actions name a photo by row and index
 * and hand their work to DuplicatePile or the file actions.
 */
#include "Duplicates/SimilarPhotosListModel.hpp"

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

const std::vector<SimilarPhotoGroup>& groupsOf(const DuplicatesModel& model) {
    return model.search().photoGroups();
}

}  // namespace

SimilarPhotosListModel::SimilarPhotosListModel(DuplicatesModel& model, QObject* parent)
    : QAbstractListModel(parent), model_(model) {
    // pile_ is seeded here, so the flags are right before the pile's first change arrives.
    pile_.update(model_.scan().pile()->entries());
    connect(&model_, &DuplicatesModel::resultsChanged, this, &SimilarPhotosListModel::reset);
    connect(model_.scan().pile(), &PileModel::changed, this, &SimilarPhotosListModel::followPile);
}

QString SimilarPhotosListModel::header() const {
    return ui::Texts::tr(
        QStringLiteral("%lld groups · %@ besides the best shots"),
        {QVariant::fromValue<qlonglong>(static_cast<qlonglong>(groupsOf(model_).size())),
         reclaimableText()});
}

QString SimilarPhotosListModel::reclaimableText() const {
    return ui::Texts::byteCount(model_.search().similarBytes());
}

bool SimilarPhotosListModel::isEmpty() const {
    return groupsOf(model_).empty();
}

QString SimilarPhotosListModel::leftOut() const {
    const std::int64_t count = model_.search().photosTooSmall();
    // A zero count gives "", which leaves the note out.
    if (count == 0) {
        return {};
    }
    return ui::Texts::tr(QStringLiteral("%lld photos under 100 KB were not compared."),
                         {QVariant::fromValue<qlonglong>(static_cast<qlonglong>(count))});
}

int SimilarPhotosListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(groupsOf(model_).size());
}

const SimilarPhotoGroup* SimilarPhotosListModel::groupAt(int row) const {
    const auto& groups = groupsOf(model_);
    // Returns null for any row outside the current groups. Every caller checks for null.
    return row >= 0 && static_cast<std::size_t>(row) < groups.size()
               ? &groups[static_cast<std::size_t>(row)]
               : nullptr;
}

const SimilarPhoto* SimilarPhotosListModel::photoAt(int row, int photo) const {
    const SimilarPhotoGroup* group = groupAt(row);
    // The photo index is checked against this group's photos only.
    if (group == nullptr || photo < 0 ||
        static_cast<std::size_t>(photo) >= group->photos().size()) {
        return nullptr;
    }
    return &group->photos()[static_cast<std::size_t>(photo)];
}

QVariantList SimilarPhotosListModel::photos(const SimilarPhotoGroup& group) const {
    QVariantList list;
    list.reserve(static_cast<qsizetype>(group.photos().size()));
    const std::string home = homeFolderPath();
    for (const auto& photo : group.photos()) {
        list.append(QVariantMap{
            {QStringLiteral("source"),
             QStringLiteral("image://photo/%1").arg(model_.photoIDs()->idOf(photo.path))},
            {QStringLiteral("name"), ui::displayPath(photo.name())},
            {QStringLiteral("path"), ui::displayPath(ui::tildePath(photo.path, home))},
            {QStringLiteral("details"),
             // The size kept whole where the tile's narrow line wraps.
             ui::Texts::tr(
                 QStringLiteral("%@×%@ · %@"),
                 {QString::number(photo.pixelWidth), QString::number(photo.pixelHeight),
                  ui::Texts::byteCount(photo.bytes).replace(QLatin1Char(' '), QChar::Nbsp)})},
            {QStringLiteral("bytes"), static_cast<double>(photo.bytes)},
            {QStringLiteral("isBest"), photo.path == group.bestPath()},
        });
    }
    return list;
}

QVariant SimilarPhotosListModel::data(const QModelIndex& index, int role) const {
    const SimilarPhotoGroup* group = groupAt(index.row());
    if (!index.isValid() || group == nullptr) {
        return {};
    }
    switch (role) {
        case GroupIDRole:
            return ui::displayPath(group->id());
        case TitleRole:
            return ui::Texts::tr(
                QStringLiteral("%lld photos"),
                {QVariant::fromValue<qlonglong>(static_cast<qlonglong>(group->photos().size()))});
        case DateTextRole:
            // The row shows when the group's best shot was taken, with the hour and minute.
            return DuplicatesText::dayAndTime(group->best().captureDate);
        case ReasonRole:
            return ui::Texts::tr(QStringLiteral("· %@"),
                                 {ui::Texts::localized(ui::fromEngine(group->bestReason()))});
        case ReclaimableTextRole:
            return ui::Texts::byteCount(group->reclaimableBytes());
        case AllOthersInPileRole:
            return pile_.containsAllBut(group->photos(), group->bestPath());
        case PhotosRole:
            // Built on every read of the role, since every row shows its photos.
            return photos(*group);
        case InPileRole:
            return pile_.flagsOf(group->photos());
        default:
            return {};
    }
}

QHash<int, QByteArray> SimilarPhotosListModel::roleNames() const {
    return {
        {GroupIDRole, "groupID"},
        {TitleRole, "title"},
        {DateTextRole, "dateText"},
        {ReasonRole, "reason"},
        {ReclaimableTextRole, "reclaimableText"},
        {AllOthersInPileRole, "allOthersInPile"},
        {PhotosRole, "photos"},
        {InPileRole, "inPile"},
    };
}

QString SimilarPhotosListModel::addOthers(int row) {
    const SimilarPhotoGroup* group = groupAt(row);
    if (group == nullptr) {
        return {};
    }
    // One group has no label. Only a refusal is returned, and the words describing what went are
    // dropped.
    return DuplicatePile::addOthers({*group}, std::nullopt, model_.scan())
        .refusal.value_or(QString());
}

QString SimilarPhotosListModel::addAll() {
    const DuplicatePile::BulkAddition added = DuplicatePile::addOthers(
        groupsOf(model_), ui::Texts::tr(QStringLiteral("Similar photos")), model_.scan());
    // words is absent when nothing went on the pile, which gives "".
    return added.words ? PileText::onThePile(*added.words) : QString();
}

QString SimilarPhotosListModel::toggle(int row, int photo) {
    const SimilarPhoto* shot = photoAt(row, photo);
    if (shot == nullptr) {
        return {};
    }
    // groupAt cannot be null here, because photoAt just succeeded for the same row.
    return DuplicatePile::toggle(*shot, *groupAt(row), pile_, model_.scan()).value_or(QString());
}

QString SimilarPhotosListModel::keepBest(int row, int photo) {
    const SimilarPhoto* shot = photoAt(row, photo);
    if (shot == nullptr) {
        return {};
    }
    // The refusal is checked before anything changes.
    if (auto refused = DuplicatePile::keepRefusal(shot->path, model_.scan())) {
        return *refused;
    }
    // The path and id are copied because shot and the group point into the search's groups, which
    // keepPhoto changes. The photo leaves the pile first, so the new best shot is never on it.
    const std::string path = shot->path;
    const std::string groupID = groupAt(row)->id();
    model_.scan().pile()->remove(path);
    if (model_.keepPhoto(path, groupID)) {
        // The whole row is refreshed, since the best shot, the reason and every photo's isBest can
        // change.
        emit dataChanged(index(row), index(row));
        emit contentChanged();
    }
    return {};
}

void SimilarPhotosListModel::open(int row, int photo) {
    if (const SimilarPhoto* shot = photoAt(row, photo)) {
        // open hands the photo to the file actions to open. showInFileManager reveals it instead.
        actions_.open(shot->path);
    }
}

void SimilarPhotosListModel::showInFileManager(int row, int photo) {
    if (const SimilarPhoto* shot = photoAt(row, photo)) {
        actions_.reveal(shot->path);
    }
}

void SimilarPhotosListModel::followPile() {
    // Only the two pile roles are redrawn, one dataChanged for each consecutive run of touched
    // rows.
    for (const auto& [first, last] : rows_.runsOf(pile_.update(model_.scan().pile()->entries()))) {
        emit dataChanged(index(first), index(last), {AllOthersInPileRole, InPileRole});
    }
}

void SimilarPhotosListModel::reset() {
    beginResetModel();
    // rows_ is rebuilt inside the reset, so later pile changes map to the new rows.
    rows_.rebuild(
        groupsOf(model_),
        [](const SimilarPhotoGroup& group) -> const auto& { return group.photos(); });
    endResetModel();
    emit contentChanged();
}

}  // namespace tandor
