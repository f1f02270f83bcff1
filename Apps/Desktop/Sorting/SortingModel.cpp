/*
 * Holds the desktop's view of the sorting store: the folders in display order, how many moved
 * items each folder still holds, what each folder's listing holds, which folders are gone, and the
 * move history with the newest first. Each view comes from read, which builds one Lists snapshot,
 * and publish, which swaps that snapshot in and emits foldersChanged and movesChanged. Changes
 * made on the main thread reload at once. Moves and undos run the store on a background pool and
 * publish what the worker read. The destination id is kept in QSettings and cleared whenever a
 * publication no longer holds its folder.
 */
#include "Sorting/SortingModel.hpp"

#include <QCollator>
#include <QPointer>
#include <QSettings>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <limits>
#include <variant>

#include "Sorting/DialogFolderChooser.hpp"
#include "Sorting/SortingText.hpp"
#include "Support/BackgroundPool.hpp"
#include "Support/KeptText.hpp"
#include "Support/WhenFinished.hpp"
#include "TandorCore/FolderListing.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/SupportFolder.hpp"
#include "TandorReview/SortingFolderChoice.hpp"
#include "TandorReview/SortingItemPresence.hpp"
#include "TandorShared/DisplayText.hpp"
#include "TandorShared/Texts.hpp"

namespace tandor {

// One reading of the store. It is built on the worker as well, by runOnWorker, and then moved into
// the model's fields by publish.
struct SortingModel::Lists {
    std::vector<SortingFolder> folders;
    // Per folder id, the number of present moves whose record names that folder.
    std::map<UUID, int> counts;
    // Per folder id, what a listing of the folder found, as files and folders.
    std::map<UUID, Held> held;
    // Ids of folders that SortingStore::isThere reports as absent.
    std::set<UUID> missing;
    // Newest first once read has finished.
    std::vector<MoveRecord> moves;
};

namespace {

// Recently used destinations first, in the recent list's order; then by name
// as a file browser sorts names (digits by value, case and accents as the
// language orders them); equal names keep the store's order.
void sortForDisplay(std::vector<SortingFolder>& folders, const std::vector<std::string>& recent) {
    QCollator collator(ui::Texts::locale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct Keyed {
        std::size_t recency;
        QString name;
        SortingFolder folder;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(folders.size());
    for (auto& folder : folders) {
        // Only an exact path match in recent counts. Its position gives the rank, and folders not
        // in recent rank last.
        const auto found = std::find(recent.begin(), recent.end(), folder.path);
        const std::size_t recency = found == recent.end() ? std::numeric_limits<std::size_t>::max()
                                                          : std::size_t(found - recent.begin());
        keyed.push_back({recency, ui::displayPath(folder.name), std::move(folder)});
    }
    // stable_sort keeps the store's order among equal names of equal recency.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.recency != b.recency) {
            return a.recency < b.recency;
        }
        return collator.compare(a.name, b.name) < 0;
    });
    // Each folder was moved out into keyed, so the vector is refilled wholly from keyed.
    folders.clear();
    for (auto& each : keyed) {
        folders.push_back(std::move(each.folder));
    }
}

// The names in the folder, each with whether it is a folder itself (a link
// is not); nothing when the folder cannot be listed.
std::optional<std::vector<SortingModel::Listed>> listing(const std::string& folder) {
    const auto names = folderNames(folder);
    if (!names) {
        return std::nullopt;
    }
    std::vector<SortingModel::Listed> listed;
    listed.reserve(names->size());
    for (const auto& name : *names) {
        std::error_code error;
        // symlink_status does not follow links, so a link to a folder counts as a file. An error
        // gives a type other than directory, so that name counts as a file too.
        const auto type = std::filesystem::symlink_status(folder + "/" + name, error).type();
        listed.push_back({name, type == std::filesystem::file_type::directory});
    }
    return listed;
}

}  // namespace

SortingModel::Services SortingModel::Services::standard() {
    // The store at its default place, the user's home, the system clock and a dialog chooser.
    return {SortingStore::defaultURL(), homeFolderPath(),
            [] { return std::chrono::system_clock::now(); },
            std::make_shared<DialogFolderChooser>()};
}

SortingModel::SortingModel(Services services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      moveList_(services_.home,
                [this](const UUID& id, UndoDone done) { undo(id, std::move(done)); }) {
    // A store that fails to open leaves store_ null. reload, setFate, forget, finish, move, undo
    // and createTemporary then return early, and the message below says why.
    try {
        store_ = std::make_shared<SortingStore>(services_.storeURL);
    } catch (const std::exception&) {
        store_ = nullptr;
    }
    const QSettings settings;
    if (settings.contains(destinationKey)) {
        // Strictly the engine's form: braces or other text are not an id.
        setDestinationID(UUID::fromString(settings.value(destinationKey).toString().toStdString()));
    }
    // reload publishes the folders; if the saved destination names none of them, publish clears it
    // again.
    reload();
    if (!store_) {
        setMessage(ui::Texts::tr(QStringLiteral("Could not open the list of sorting folders.")));
    } else {
        setMessage(KeptText::keptByLoad(store_->keptBySettling()));
    }
}

SortingModel::~SortingModel() = default;

QObject* SortingModel::folderChooserObject() const {
    // Null without a chooser, or when the chooser is not also a QObject.
    return dynamic_cast<QObject*>(services_.chooser.get());
}

// The setting is written or removed on every call, but destinationChanged fires only when the id
// differs.
void SortingModel::setDestinationID(std::optional<UUID> id) {
    QSettings settings;
    if (id) {
        settings.setValue(destinationKey, QString::fromStdString(id->string()));
    } else {
        settings.remove(destinationKey);
    }
    const bool changed = destinationID_ != id;
    destinationID_ = id;
    if (changed) {
        emit destinationChanged();
    }
}

// Looked up in the published folders, so an id that is absent from them gives no destination.
std::optional<SortingFolder> SortingModel::destination() const {
    if (!destinationID_) {
        return std::nullopt;
    }
    for (const auto& folder : folders_) {
        if (folder.id == *destinationID_) {
            return folder;
        }
    }
    return std::nullopt;
}

// Also runs inside runOnWorker's job, on the worker, so it reads nothing but the store it is
// given.
SortingModel::Lists SortingModel::read(const SortingStore& store) {
    Lists lists{store.folders(), {}, {}, {}, store.moves()};
    sortForDisplay(lists.folders, store.recentDestinations());
    // A file listing one id twice counts it once; the first folder holds it.
    for (const auto& folder : lists.folders) {
        lists.counts.try_emplace(folder.id, 0);
        if (!SortingStore::isThere(folder)) {
            lists.missing.insert(folder.id);
        }
    }
    // present[index] decides whether moves[index] counts for its folder, both here and in held.
    const std::vector<char> present = itemsStillInTheirFolders(lists.moves);
    for (std::size_t index = 0; index < lists.moves.size(); ++index) {
        if (!present[index]) {
            continue;
        }
        // A move whose folder is not in the list counts for no folder.
        const auto counted = lists.counts.find(*lists.moves[index].folderID);
        if (counted != lists.counts.end()) {
            ++counted->second;
        }
    }
    Listings listings;
    // Missing folders, and those that cannot be listed, get no listing, so the folder list falls
    // back to the moved count for them.
    for (const auto& folder : lists.folders) {
        if (!lists.missing.contains(folder.id)) {
            if (auto listed = listing(folder.path)) {
                listings.try_emplace(folder.id, std::move(*listed));
            }
        }
    }
    lists.held = held(listings, lists.moves, present);
    // Reversed only after held, which pairs moves with present by index in the store's order.
    std::reverse(lists.moves.begin(), lists.moves.end());
    return lists;
}

// Names starting with a dot are left out of a folder's count, unless a present move into that
// folder put an item of that name there. Every listed folder gets an entry, {0, 0} when it is
// empty or holds only hidden names. Example: a listing of "a.txt", "sub" and ".cache", with no
// move named ".cache", gives 1 file and 1 folder.
std::map<UUID, SortingModel::Held> SortingModel::held(const Listings& listings,
                                                      const std::vector<MoveRecord>& moves,
                                                      const std::vector<char>& present) {
    std::map<UUID, std::set<std::string>> movedHidden;
    for (std::size_t index = 0; index < moves.size(); ++index) {
        const MoveRecord& move = moves[index];
        const std::string name = paths::lastComponent(move.movedPath);
        if (present[index] && move.folderID && name.starts_with('.')) {
            movedHidden[*move.folderID].insert(name);
        }
    }
    std::map<UUID, Held> held;
    for (const auto& [id, listing] : listings) {
        Held& counted = held[id];
        const auto moved = movedHidden.find(id);
        for (const Listed& item : listing) {
            if (item.name.starts_with('.') &&
                (moved == movedHidden.end() || !moved->second.contains(item.name))) {
                continue;
            }
            ++(item.isFolder ? counted.folders : counted.files);
        }
    }
    return held;
}

void SortingModel::reload() {
    if (!store_) {
        return;
    }
    try {
        store_->followFolders();
    } catch (const std::exception& error) {
        // A failure to follow the folders is shown, but the store is still read and published.
        setMessage(SortingText::couldNotSave(error.what()));
    }
    publish(read(*store_));
}

void SortingModel::publish(Lists lists) {
    // Counts publications, so runOnWorker can tell whether anything was published while its worker
    // ran.
    ++publications_;
    folders_ = std::move(lists.folders);
    counts_ = std::move(lists.counts);
    held_ = std::move(lists.held);
    missing_ = std::move(lists.missing);
    moves_ = std::move(lists.moves);
    emit foldersChanged();
    moveList_.setMoves(moves_);
    emit movesChanged();
    // A destination whose folder has left the list is dropped, which also removes its setting.
    if (destinationID_ && !destination()) {
        setDestinationID(std::nullopt);
    }
}

void SortingModel::setMessage(const QString& message) {
    if (message_ != message) {
        message_ = message;
        emit messageChanged();
    }
}

void SortingModel::setMoveMessage(const QString& message) {
    // Remembered so that forgetMoveMessage clears the message only while it is still the one
    // shown.
    moveMessage_ = message;
    setMessage(message);
}

void SortingModel::forgetMoveMessage() {
    if (!moveMessage_.isEmpty() && message_ == moveMessage_) {
        setMessage({});
    }
    moveMessage_.clear();
}

void SortingModel::failWith(const std::exception& error) {
    setMessage(SortingText::failure(error, services_.home));
    // Reloads so that the lists show the store as it now stands after the failure.
    reload();
}

void SortingModel::setMoving(bool moving) {
    if (moving_ != moving) {
        // moving_ blocks finish, move and undo until runOnWorker's reply sets it back.
        moving_ = moving;
        emit movingChanged();
    }
}

void SortingModel::chooseOwnFolder(FolderDone done) {
    if (!services_.chooser) {
        return;
    }
    const QPointer<SortingModel> guard(this);
    services_.chooser->choose(
        ui::Texts::tr(QStringLiteral("Use This Folder")),
        [this, guard, done = std::move(done)](std::optional<std::string> path) {
            std::optional<SortingFolder> chosen;
            // A link is never registered: the user is told where it leads, to
            // choose that folder itself.
            const auto choice = path ? SortingFolderChoice::at(*path) : SortingFolderChoice{};
            // The model, its store and a path must all still be there. An answer that is neither a
            // link nor a folder changes nothing.
            if (guard && store_ && path && choice.kind == SortingFolderChoice::Kind::link) {
                setMessage(SortingText::linkRefused(*path, choice.linkedFolder, services_.home));
            } else if (guard && store_ && path &&
                       choice.kind == SortingFolderChoice::Kind::folder) {
                try {
                    chosen = store_->addFolder(*path, services_.now());
                    setDestinationID(chosen->id);
                    setMessage({});
                    reload();
                } catch (const std::exception& error) {
                    failWith(error);
                }
            }
            // done is called in every case, and gets the new folder only when it was added.
            if (done) {
                done(chosen);
            }
        });
}

void SortingModel::chooseTarget(const SortingFolder& folder, TargetDone done) {
    if (!services_.chooser) {
        return;
    }
    const QPointer<SortingModel> guard(this);
    services_.chooser->choose(
        ui::Texts::tr(QStringLiteral("Choose")),
        [guard, folder, done = std::move(done)](std::optional<std::string> path) {
            if (path && guard) {
                try {
                    // A target the store rejects has its message shown and is dropped, so done
                    // never receives a refused path.
                    SortingStore::checkMoveOnTarget(folder, *path);
                } catch (const std::exception& error) {
                    guard->setMessage(ui::fromEngine(error.what()));
                    path.reset();
                }
            }
            if (done) {
                // Once the model is gone, done still runs, with no path.
                done(guard ? std::move(path) : std::nullopt);
            }
        });
}

std::optional<SortingFolder> SortingModel::createTemporary(const std::string& name,
                                                           const SortingFate& fate) {
    if (!store_) {
        return std::nullopt;
    }
    try {
        SortingFolder created = store_->createTemporaryFolder(
            name, fate, SortingStore::defaultBase(services_.home), services_.now());
        // The new folder becomes the destination straight away.
        setDestinationID(created.id);
        setMessage({});
        reload();
        return created;
    } catch (const std::exception& error) {
        failWith(error);
        return std::nullopt;
    }
}

void SortingModel::finish(const SortingFolder& folder, ReviewPile& pile) {
    // Refused while a move or undo runs on the worker.
    if (!store_ || moving_) {
        return;
    }
    SortingStore::FinishResult result;
    try {
        result = store_->finish(folder.id, services_.now());
    } catch (const std::exception& error) {
        failWith(error);
        return;
    }
    // Reloaded before the signals, so listeners to itemMoved see the lists as they are after the
    // finish.
    reload();
    for (const auto& record : result.moved) {
        emit itemMoved(record.originalPath, record.movedPath);
    }
    // Pile entries are added only after the store's finish has succeeded.
    for (const auto& entry : result.forPile) {
        pile.add(entry);
    }
    setMessage(SortingText::finishMessage(result, folder.name));
}

template <typename Result>
void SortingModel::runOnWorker(std::function<Result(SortingStore&)> work,
                               std::function<void(Outcome<Result>&)> finished) {
    // Stays true until the reply on the main thread, so finish, move and undo refuse new work in
    // between.
    setMoving(true);
    // The store's result or its error, and the lists as they stand
    // afterwards, read on the worker too.
    using Published = std::pair<Outcome<Result>, Lists>;
    // The job holds its own copy of the shared store pointer, so the store stays alive for the
    // worker even if store_ changes meanwhile.
    auto job = [store = store_, work = std::move(work)]() -> Published {
        try {
            Result result = work(*store);
            return {std::move(result), read(*store)};
        } catch (const std::exception&) {
            // An error comes back as an exception_ptr. The lists are still read, so the view shows
            // what the failed work left behind.
            return {std::current_exception(), read(*store)};
        }
    };
    whenFinished(QtConcurrent::run(BackgroundPool::shared(), std::move(job)), this,
                 [this, finished = std::move(finished),
                  publishedBefore = publications_](Published published) {
                     setMoving(false);
                     // A change made here meanwhile is newer than what the
                     // worker read.
                     if (publications_ == publishedBefore) {
                         publish(std::move(published.second));
                     } else {
                         reload();
                     }
                     // finished runs after the publish or reload, so it sees the lists as they are
                     // after the work.
                     finished(published.first);
                 });
}

// Returns false when the outcome holds no error. Otherwise the error's text becomes the move
// message and the result is true.
bool SortingModel::showFailure(const std::exception_ptr* error) {
    if (error == nullptr) {
        return false;
    }
    try {
        std::rethrow_exception(*error);
    } catch (const std::exception& thrown) {
        setMoveMessage(SortingText::failure(thrown, services_.home));
    }
    return true;
}

void SortingModel::move(const std::string& path, std::int64_t bytes, MoveDone done) {
    // done is always called: here at once and with nothing when there is no destination, no store,
    // or a move already running.
    if (!destinationID_ || !store_ || moving_) {
        done(std::nullopt);
        return;
    }
    runOnWorker<SortingStore::MoveResult>(
        [path, bytes, id = *destinationID_, now = services_.now()](SortingStore& store) {
            return store.move(path, bytes, id, now);
        },
        [this, done = std::move(done)](Outcome<SortingStore::MoveResult>& outcome) {
            if (showFailure(std::get_if<std::exception_ptr>(&outcome))) {
                done(std::nullopt);
                return;
            }
            auto& moved = std::get<SortingStore::MoveResult>(outcome);
            setMoveMessage(SortingText::doneMessage(moved.record.leftBehind, moved.keptFromOthers,
                                                    moved.keptInPart, moved.saveError));
            emit itemMoved(moved.record.originalPath, moved.record.movedPath);
            done(std::move(moved.record));
        });
}

void SortingModel::undo(const UUID& id, UndoDone done) {
    if (!store_ || moving_) {
        if (done) {
            done(false);
        }
        return;
    }
    // The record is copied before the work starts, because the publication after the undo replaces
    // moves_. An id that is not in the list still runs the undo, only without the itemMoved
    // signal.
    const auto found = std::find_if(moves_.begin(), moves_.end(),
                                    [&](const MoveRecord& move) { return move.id == id; });
    const std::optional<MoveRecord> record =
        found == moves_.end() ? std::nullopt : std::optional<MoveRecord>(*found);
    runOnWorker<SortingStore::UndoResult>(
        [id](SortingStore& store) { return store.undo(id); },
        [this, record, done = std::move(done)](Outcome<SortingStore::UndoResult>& outcome) {
            const bool back = !showFailure(std::get_if<std::exception_ptr>(&outcome));
            if (back) {
                const auto& undone = std::get<SortingStore::UndoResult>(outcome);
                setMoveMessage(SortingText::doneMessage(undone.leftBehind, undone.keptFromOthers,
                                                        undone.keptInPart, undone.saveError));
                if (record) {
                    // Paths in reverse: the item goes from where it was moved back to where it
                    // came from.
                    emit itemMoved(record->movedPath, record->originalPath);
                }
            }
            if (done) {
                done(back);
            }
        });
}

void SortingModel::setFate(const SortingFate& fate, const SortingFolder& folder) {
    if (!store_) {
        return;
    }
    try {
        store_->setFate(fate, folder.id);
        // A success clears any message before the reload; a failure goes to failWith, which
        // reloads as well.
        setMessage({});
        reload();
    } catch (const std::exception& error) {
        failWith(error);
    }
}

void SortingModel::forget(const SortingFolder& folder) {
    if (!store_) {
        return;
    }
    try {
        store_->forget(folder.id);
        // As with setFate, success clears the message and reloads, and failWith handles errors.
        setMessage({});
        reload();
    } catch (const std::exception& error) {
        failWith(error);
    }
}

}  // namespace tandor
