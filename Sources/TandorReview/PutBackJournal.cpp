#include "TandorReview/PutBackJournal.hpp"

#include <cerrno>
#include <map>
#include <set>

#include "TandorCore/FileError.hpp"
#include "TandorCore/FileIdentityJSON.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"
#include "TandorCore/Paths.hpp"
#include "TandorCore/StoreLock.hpp"
#include "TandorReview/CopyUndo.hpp"
#include "TandorReview/CrossDeviceMove.hpp"
#include "TandorReview/FileMover.hpp"
#include "TandorReview/PlanLock.hpp"
#include "TandorReview/SourceRemoval.hpp"
#include "TandorReview/StoreJournal.hpp"

namespace tandor {
namespace {

// One put-back as its lines tell it.
struct Written {
    std::optional<UUID> recordID;
    std::string from;
    std::string to;
    std::optional<FileIdentity> item;
    std::optional<FileIdentity> copy;
    bool isCopyComplete = false;
    bool isDone = false;
};

// Adds what line tells to the put-backs by key. Throws DecodingError.
void readLine(const nlohmann::json& line, std::map<std::string, Written>& written) {
    decode::requireObject(line, "put-back journal line");
    if (line.contains("putBack")) {
        Written& putBack = written[decode::requireUUID(line, "putBack").string()];
        putBack.recordID = decode::requireUUID(line, "record");
        putBack.from = decode::requireString(line, "from");
        putBack.to = decode::requireString(line, "to");
        putBack.item = decode::requireKey(line, "item").get<FileIdentity>();
    } else if (line.contains("copying") || line.contains("copied")) {
        const bool isComplete = line.contains("copied");
        Written& putBack =
            written[decode::requireUUID(line, isComplete ? "copied" : "copying").string()];
        putBack.copy = decode::requireKey(line, "copy").get<FileIdentity>();
        putBack.isCopyComplete = putBack.isCopyComplete || isComplete;
    } else {
        written[decode::requireUUID(line, "done").string()].isDone = true;
    }
}

std::map<std::string, Written> readAll(const StoreJournal& journal, const std::string& text) {
    std::map<std::string, Written> written;
    for (const auto& line : journal.lines(text).decoded) {
        try {
            readLine(line, written);
        } catch (const DecodingError&) {
            // A damaged line tells nothing; the disk tells the rest.
        }
    }
    return written;
}

// Whether the put-back with key reached its place, and what stayed; removes
// what it left hidden on the way.
PutBackJournal::Settled settleOne(const std::string& key, const Written& putBack) {
    PutBackJournal::Settled settled{*putBack.recordID, false, key, putBack.from, putBack.to, {}};
    const bool isItemWhole = putBack.item && putBack.item->isAt(putBack.from);
    // Within one disk: the item itself took its name, and is no longer where
    // it was (on a disk that renumbers, a whole copy looks alike).
    if (!putBack.copy && putBack.item && putBack.item->isAt(putBack.to) && !isItemWhole) {
        settled.isBack = true;
        return settled;
    }
    const bool isCopyThere = putBack.copy && putBack.copy->isAt(putBack.to);
    // A copy an earlier version made straight at its name, cut short before
    // it was complete: the item is still whole where it was.
    if (isCopyThere && !putBack.isCopyComplete && isItemWhole) {
        if (auto copy = removeCopyCutShortAt(putBack.to, *putBack.copy)) {
            settled.kept.push_back(std::move(*copy));
        }
    } else if (isCopyThere) {
        settled.isBack = true;
        settled.kept = finishCutRemoval(putBack.from, putBack.item, putBack.to, key);
        for (const auto& path : settled.kept) {
            tellKept(path);
        }
        return settled;
    } else if (isItemWhole) {
        // Stopped with the name held by an empty file or folder, which the
        // journal says was ours, before the rename onto it.
        removeUnannouncedCopy(paths::deletingLastComponent(putBack.to),
                              paths::lastComponent(putBack.to));
        if (auto copy = removeCopyRenumberedAt(putBack.to, putBack.copy, putBack.from)) {
            settled.kept.push_back(std::move(*copy));
        }
    }
    if (auto copy = removeCopyLeftByAKill(paths::deletingLastComponent(putBack.to),
                                          CrossDeviceMove::temporaryName(key), putBack.copy,
                                          putBack.from)) {
        settled.kept.push_back(std::move(*copy));
    }
    return settled;
}

}  // namespace

std::string PutBackJournal::pathFor(const std::string& storePath) {
    return paths::join(paths::deletingLastComponent(storePath),
                       paths::nameWithoutExtension(storePath) + ".putback");
}

PutBackJournal::PutBackJournal(const std::string& storePath) : path_(pathFor(storePath)) {
}

MoveOutcome PutBackJournal::putBack(const UUID& recordID, const std::string& from,
                                    const std::string& to,
                                    const std::function<void()>& recordBack) const {
    const UUID id = UUID::random();
    const std::string key = id.string();
    const auto item = FileIdentity::of(from);
    if (!item) {
        throw FileError("Cannot move", from, ENOENT);
    }
    // Announced within one disk too: a kill between the rename and the
    // store's save would leave the record saying the item is still away.
    const PlanLock underWay(path_, id);
    append(StoreJournal::line({{"putBack", key},
                               {"record", recordID.string()},
                               {"from", pathToJSON(from)},
                               {"to", pathToJSON(to)},
                               {"item", *item}}));
    bool isCopyStarted = false;
    const auto announce = [&](const char* step, const FileIdentity& copy) {
        isCopyStarted = true;
        append(StoreJournal::line({{step, key}, {"copy", copy}}));
    };
    const CrossDeviceMove::Witness witness{
        key,
        {},
        [&](const FileIdentity& copy) { announce("copying", copy); },
        [&](const FileIdentity& copy) { announce("copied", copy); },
        {}};
    MoveOutcome outcome;
    try {
        outcome = FileMover::moveItem(from, to, witness);
    } catch (const std::exception&) {
        // Refused before any copy: nothing of this put-back is left to settle,
        // and whatever took the name meanwhile is not ours to remove.
        if (!isCopyStarted) {
            release({Settled{recordID, false, key, from, to, {}}});
        }
        throw;
    }
    recordBack();
    try {
        append(StoreJournal::line({{"done", key}}));
    } catch (const FileError&) {
        // The next load finds the item back, as recorded.
    }
    return outcome;
}

std::vector<PutBackJournal::Settled> PutBackJournal::settle() const {
    std::vector<Settled> settled;
    // Nothing is made for a store that never put anything back.
    if (!FileMover::exists(path_)) {
        return {};
    }
    try {
        const StoreLock lock(path_);
        const StoreJournal journal(path_);
        const auto text = journal.read();
        if (!text) {
            return {};
        }
        bool isAnyPending = false;
        for (const auto& [key, putBack] : readAll(journal, *text)) {
            const auto id = UUID::fromString(key);
            if (putBack.isDone || !putBack.recordID || !id) {
                continue;
            }
            isAnyPending = true;
            if (!PlanLock::isHeld(path_, *id)) {
                settled.push_back(settleOne(key, putBack));
            }
        }
        if (!isAnyPending) {
            journal.remove();
        }
    } catch (const FileError&) {
        // Left for the next load.
    }
    return settled;
}

void PutBackJournal::release(const std::vector<Settled>& settled) const {
    std::set<std::string> released;
    for (const auto& each : settled) {
        released.insert(each.key);
    }
    letGo(released);
}

void PutBackJournal::letGo(const std::set<std::string>& keys) const {
    try {
        const StoreLock lock(path_);
        const StoreJournal journal(path_);
        const auto text = journal.read();
        if (!text) {
            return;
        }
        std::string lines;
        bool isEverythingReleased = true;
        for (const auto& [key, putBack] : readAll(journal, *text)) {
            if (putBack.isDone) {
                continue;
            }
            if (keys.contains(key)) {
                lines += StoreJournal::line({{"done", key}});
            } else {
                isEverythingReleased = false;
            }
        }
        if ((!isEverythingReleased || !journal.remove()) && !lines.empty()) {
            journal.append(lines);
        }
    } catch (const FileError&) {
        // Settled again by the next load.
    }
}

PutBackJournal::Batch PutBackJournal::announce(const std::vector<Item>& items) const {
    std::vector<Batch::Announced> announced;
    announced.reserve(items.size());
    std::string lines;
    for (const auto& item : items) {
        const UUID key = UUID::random();
        const auto identity = FileIdentity::of(item.from);
        if (identity) {
            const nlohmann::json line = {{"putBack", key.string()},
                                         {"record", item.recordID.string()},
                                         {"from", pathToJSON(item.from)},
                                         {"to", pathToJSON(item.to)},
                                         {"item", *identity}};
            lines += StoreJournal::line(line);
        }
        announced.push_back({item, key, identity});
    }
    Batch batch(*this, std::move(announced));
    if (!lines.empty()) {
        append(lines);
    }
    return batch;
}

PutBackJournal::Batch::Batch(const PutBackJournal& journal, std::vector<Announced> announced)
    : journal_(&journal), announced_(std::move(announced)) {
    std::vector<UUID> keys;
    keys.reserve(announced_.size());
    for (const auto& each : announced_) {
        keys.push_back(each.key);
    }
    lock_ = std::make_unique<PlanLock>(journal.path_, keys);
}

MoveOutcome PutBackJournal::Batch::putBack(std::size_t index) const {
    const Announced& announced = announced_.at(index);
    const std::string& from = announced.item.from;
    const auto isAnnounced = [&] {
        return announced.identity && FileIdentity::of(from) == announced.identity;
    };
    if (!isAnnounced()) {
        throw FileError("Cannot move", from, ENOENT);
    }
    const auto announce = [&](const char* step, const FileIdentity& copy) {
        journal_->append(StoreJournal::line({{step, announced.key.string()}, {"copy", copy}}));
    };
    // Its line is written: before a copy or a reservation, the item need only
    // still be the one it names.
    const auto stillAnnounced = [&] {
        if (!isAnnounced()) {
            throw FileError("Cannot move", from, ENOENT);
        }
    };
    const CrossDeviceMove::Witness witness{
        announced.key.string(), stillAnnounced,
        [&](const FileIdentity& copy) { announce("copying", copy); },
        [&](const FileIdentity& copy) { announce("copied", copy); }, stillAnnounced};
    return FileMover::moveItem(from, announced.item.to, witness);
}

void PutBackJournal::Batch::release() const {
    std::set<std::string> keys;
    for (const auto& each : announced_) {
        keys.insert(each.key.string());
    }
    journal_->letGo(keys);
}

void PutBackJournal::append(const std::string& line) const {
    const StoreLock lock(path_);
    StoreJournal(path_).append(line);
}

}  // namespace tandor
