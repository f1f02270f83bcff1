/*
 * Turns the sorting model's folders into rows for QML, and carries the views' row-numbered actions
 * back to that model, to the pile model for finishing, and to a reveal function. Every action
 * looks its folder up again by row through folderAt, so any row without a model, or a row beyond
 * the model's current list, does nothing. The model's folder and destination signals are passed on
 * as changed, so folders and destinationName are built again on each read. The new-folder sheet's
 * target is held here between chooseSheetTarget and create. Chooser replies arrive later, and a
 * QPointer guard drops them once this list is gone.
 */
#include "Sorting/SortingFolderList.hpp"

#include <chrono>

#include "Sorting/SortingFolderText.hpp"
#include "Support/FileManagerReveal.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/SortingStore.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"
#include "TandorShared/TildePath.hpp"

namespace tandor {

// reveal_ starts as the desktop's FileManagerReveal::reveal until setRevealer replaces it.
SortingFolderList::SortingFolderList(QObject* parent)
    : QObject(parent), reveal_(&FileManagerReveal::reveal) {
}

// Setting the model already held does nothing and emits nothing.
void SortingFolderList::setSorting(SortingModel* model) {
    if (sorting_ == model) {
        return;
    }
    if (sorting_) {
        // Drops every connection from the old model to this list, so its signals no longer reach
        // changed here.
        disconnect(sorting_, nullptr, this, nullptr);
    }
    sorting_ = model;
    if (sorting_) {
        connect(sorting_, &SortingModel::foldersChanged, this, &SortingFolderList::changed);
        connect(sorting_, &SortingModel::destinationChanged, this, &SortingFolderList::changed);
    }
    emit sortingChanged();
    // changed follows as well, because folders and destinationName now read another model, or
    // none.
    emit changed();
}

void SortingFolderList::setPile(PileModel* pile) {
    if (pile_ != pile) {
        pile_ = pile;
        emit pileChanged();
    }
}

namespace {

// The fate as the folder menu names its choices: "keep", "moveTo", or "pile"
// followed by its days.
QString fateChoice(const SortingFate& fate) {
    // Example: a pile fate of 7 days gives "pile7".
    switch (fate.fateCase()) {
        case SortingFate::Case::keep:
            return QStringLiteral("keep");
        case SortingFate::Case::moveTo:
            return QStringLiteral("moveTo");
        case SortingFate::Case::pileAfter:
            return QStringLiteral("pile%1").arg(fate.days());
    }
    // Reached only for a case outside the three, and gives an empty string.
    return {};
}

}  // namespace

// Returns a copy of the folder, so a later reload of the model leaves what the caller holds as it
// was. Example: with three folders, rows 0 to 2 give a folder, while -1 or 3 give nothing.
std::optional<SortingFolder> SortingFolderList::folderAt(int row) const {
    const SortingModel* model = sorting();
    if (model == nullptr || row < 0 || row >= int(model->folders().size())) {
        return std::nullopt;
    }
    return model->folders()[std::size_t(row)];
}

namespace {

// What the folder holds, named as files, as folders, or as items where it
// holds both, then its fate; for one of the user's own folders also where it
// is, which its name alone does not say (two folders of one name, or one on
// another disk).
QString detail(const SortingFolder& folder, SortingModel::Held held, Date now) {
    const QString fate = SortingFolderText::fate(folder, now);
    const qlonglong files = held.files;
    const qlonglong folders = held.folders;
    // A temporary folder's place is not shown; it gets only its count and its fate. Example: 3
    // files and no folders give "3 files · …", and 3 files with 2 folders give "5 items · …".
    if (folder.isTemporary) {
        // An empty folder has 0 folders, so it reads "0 files".
        if (folders == 0) {
            return ui::Texts::tr(QStringLiteral("%lld files · %@"), {files, fate});
        }
        if (files == 0) {
            return ui::Texts::tr(QStringLiteral("%lld folders · %@"), {folders, fate});
        }
        return ui::Texts::tr(QStringLiteral("%lld items · %@"), {files + folders, fate});
    }
    // The user's own folder also names its path, with the home folder written as "~".
    const QString where = ui::displayPath(ui::tildePath(folder.path, homeFolderPath()));
    if (folders == 0) {
        return ui::Texts::tr(QStringLiteral("%lld files · %@ · %@"), {files, fate, where});
    }
    if (files == 0) {
        return ui::Texts::tr(QStringLiteral("%lld folders · %@ · %@"), {folders, fate, where});
    }
    return ui::Texts::tr(QStringLiteral("%lld items · %@ · %@"), {files + folders, fate, where});
}

}  // namespace

QVariantList SortingFolderList::folders() const {
    QVariantList rows;
    const SortingModel* model = sorting();
    if (model == nullptr) {
        return rows;
    }
    // One time for every row, so due and the days left agree across the list.
    const Date now = std::chrono::system_clock::now();
    const auto destination = model->destinationID();
    for (const auto& folder : model->folders()) {
        const auto counted = model->counts().find(folder.id);
        // A folder that has no entry in counts counts 0.
        const int count = counted == model->counts().end() ? 0 : counted->second;
        const auto listed = model->held().find(folder.id);
        // Without a listing of the folder, the moved count stands in for its files and no folders
        // are counted.
        const SortingModel::Held held =
            listed == model->held().end() ? SortingModel::Held{count, 0} : listed->second;
        const auto finish = SortingFolderText::finishButton(folder, count);
        // A folder the model marks missing shows where it was, in place of its detail.
        rows.append(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(folder.id.string())},
            {QStringLiteral("name"), ui::displayPath(folder.name)},
            {QStringLiteral("detail"),
             model->missing().contains(folder.id)
                 ? ui::Texts::tr(QStringLiteral("No longer at %@"),
                                 {ui::displayPath(ui::tildePath(folder.path, homeFolderPath()))})
                 : detail(folder, held, now)},
            {QStringLiteral("temporary"), folder.isTemporary},
            {QStringLiteral("fate"), fateChoice(folder.fate)},
            {QStringLiteral("destination"), destination == folder.id},
            {QStringLiteral("due"), folder.isDue(now)},
            {QStringLiteral("finishTitle"), finish.title},
            {QStringLiteral("finishEnabled"), finish.enabled},
        });
    }
    return rows;
}

// Empty without a model, without a destination id, or when the id names no folder in the published
// list.
QString SortingFolderList::destinationName() const {
    const auto destination = sorting() ? sorting()->destination() : std::nullopt;
    return destination ? ui::displayPath(destination->name) : QString();
}

QString SortingFolderList::sheetTarget() const {
    return sheetTarget_ ? ui::displayPath(ui::tildePath(*sheetTarget_, homeFolderPath()))
                        : QString();
}

void SortingFolderList::reload() {
    if (sorting() != nullptr) {
        sorting()->reload();
    }
}

void SortingFolderList::useForMove(int row) {
    if (const auto folder = folderAt(row)) {
        sorting()->setDestinationID(folder->id);
    }
}

void SortingFolderList::chooseOwnFolder() {
    if (sorting() != nullptr) {
        sorting()->chooseOwnFolder(
            [guard = QPointer<SortingFolderList>(this)](std::optional<SortingFolder> folder) {
                if (guard) {
                    // false when the chooser gave no folder or the model did not add one, for
                    // instance a refused link or a failed save.
                    emit guard->ownFolderChosen(folder.has_value());
                }
            });
    }
}

void SortingFolderList::clearSheetTarget() {
    // Emitted even when there was no target to clear.
    sheetTarget_.reset();
    emit sheetTargetChanged();
}

void SortingFolderList::chooseSheetTarget(const QString& name) {
    if (sorting() == nullptr) {
        return;
    }
    // The folder to be made, where the model will put it, for the target check.
    SortingFolder prospective;
    // The path the new folder will get under the store's default base, so the target can be
    // checked against the folder before it exists.
    prospective.path = SortingStore::defaultBase(homeFolderPath()) + "/" +
                       SortingFolderText::newFolderName(name).toStdString();
    sorting()->chooseTarget(
        prospective, [guard = QPointer<SortingFolderList>(this)](std::optional<std::string> path) {
            SortingFolderList* list = guard;
            // A cancelled or refused choice leaves the previous target in place.
            if (list && path) {
                list->sheetTarget_ = std::move(path);
                emit list->sheetTargetChanged();
            }
        });
}

bool SortingFolderList::create(const QString& name, const QString& choice, int days) {
    if (sorting() == nullptr) {
        return false;
    }
    std::optional<SortingFate> fate;
    if (choice == QStringLiteral("keep")) {
        fate = SortingFate::keep();
    } else if (choice == QStringLiteral("moveTo") && sheetTarget_) {
        fate = SortingFate::moveTo(*sheetTarget_);
    } else if (choice == QStringLiteral("pile")) {
        fate = SortingFate::pileAfter(days);
    }
    // An unknown choice also leaves fate empty and nothing is created. The result is true only
    // when createTemporary gives a folder back.
    return fate &&
           sorting()->createTemporary(SortingFolderText::newFolderName(name).toStdString(), *fate);
}

void SortingFolderList::finish(int row) {
    // Does nothing without a pile model. The model's finish receives the pile from inside
    // pile_->change.
    if (const auto folder = folderAt(row); folder && pile_) {
        pile_->change([&](ReviewPile& pile) { sorting()->finish(*folder, pile); });
    }
}

// Any choice other than "keep" or "pile", "moveTo" included, is ignored here; move-on targets come
// through chooseMoveOnTarget.
void SortingFolderList::setFate(int row, const QString& choice, int days) {
    const auto folder = folderAt(row);
    if (!folder) {
        return;
    }
    if (choice == QStringLiteral("keep")) {
        sorting()->setFate(SortingFate::keep(), *folder);
    } else if (choice == QStringLiteral("pile")) {
        sorting()->setFate(SortingFate::pileAfter(days), *folder);
    }
}

void SortingFolderList::chooseMoveOnTarget(int row) {
    const auto folder = folderAt(row);
    SortingModel* model = sorting();
    if (!folder || model == nullptr) {
        return;
    }
    // The folder is copied into the reply, because the row may name another folder by the time the
    // chooser answers.
    model->chooseTarget(*folder, [guard = QPointer<SortingFolderList>(this),
                                  folder = *folder](std::optional<std::string> path) {
        const SortingFolderList* list = guard;
        // The model is read again when the reply comes, so a list that was destroyed or has lost
        // its model sets no fate.
        SortingModel* chosenIn = list != nullptr ? list->sorting() : nullptr;
        if (path && chosenIn != nullptr) {
            chosenIn->setFate(SortingFate::moveTo(*path), folder);
        }
    });
}

void SortingFolderList::forget(int row) {
    if (const auto folder = folderAt(row)) {
        sorting()->forget(*folder);
    }
}

void SortingFolderList::reveal(int row) {
    // Does nothing when the revealer is empty, for example after setRevealer with an empty
    // function.
    if (const auto folder = folderAt(row); folder && reveal_) {
        reveal_(folder->path);
    }
}

}  // namespace tandor
