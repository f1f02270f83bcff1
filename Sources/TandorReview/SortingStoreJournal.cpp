/*
 * Builds the changes that journal lines replay onto the sorting store's saved state, and reads and
 * writes both those lines and the whole saved file. Each change method captures its arguments by
 * value and returns a closure that edits a Saved. decodeLine turns a line into one of these
 * closures by the keys it holds. Applying any of the closures a second time leaves Saved as it
 * was. encodeSaved and decodeSaved carry the folded state, and leave "planned" out when there are
 * no plans.
 */
#include <algorithm>

#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"
#include "TandorReview/IdentityJSON.hpp"
#include "TandorReview/SortingStore.hpp"

// The sorting store's saved form: the changes its journal lines record, and
// the file they are folded into.
namespace tandor {
namespace {

// True when some plan carries a record with this id; a linear scan.
bool isPlanned(const std::vector<SortingPlan>& plans, const UUID& id) {
    return std::any_of(plans.begin(), plans.end(),
                       [&](const SortingPlan& plan) { return plan.record.id == id; });
}

}  // namespace

StoreChanges<SortingStore::Saved>::Change SortingStore::recording(const MoveRecord& moved,
                                                                  const std::string& destination) {
    return [moved, destination](Saved& saved) {
        const auto known =
            std::find_if(saved.moves.begin(), saved.moves.end(),
                         [&](const MoveRecord& record) { return record.id == moved.id; });
        // A move not yet known is appended. An undone one stays undone, so replaying its record
        // line cannot bring it back.
        if (known == saved.moves.end()) {
            saved.moves.push_back(moved);
        } else if (!known->undone) {
            // The mover's own record is the last word on its move, also over a
            // record another process settled from the disk meanwhile.
            *known = moved;
        }
        // Once recorded, the move is no longer planned.
        std::erase_if(saved.planned,
                      [&](const Planned& planned) { return planned.record.id == moved.id; });
        // Moves the destination to the front without duplicating it: recent [a, b, c] with
        // destination b becomes [b, a, c].
        std::erase(saved.recent, destination);
        saved.recent.insert(saved.recent.begin(), destination);
        // Drops the oldest destinations past recentLimit.
        if (saved.recent.size() > recentLimit) {
            saved.recent.resize(recentLimit);
        }
    };
}

StoreChanges<SortingStore::Saved>::Change SortingStore::planning(const Planned& planned) {
    return [planned](Saved& saved) {
        const UUID& id = planned.record.id;
        // A plan whose id is already moved or planned is ignored, so a replayed planning line
        // neither duplicates a plan nor revives a finished move.
        const bool known = std::any_of(saved.moves.begin(), saved.moves.end(),
                                       [&](const MoveRecord& record) { return record.id == id; }) ||
                           isPlanned(saved.planned, id);
        if (!known) {
            saved.planned.push_back(planned);
        }
    };
}

StoreChanges<SortingStore::Saved>::Change SortingStore::abandoning(const UUID& id) {
    return [id](Saved& saved) {
        std::erase_if(saved.planned,
                      [&](const Planned& planned) { return planned.record.id == id; });
    };
}

// Marks only the first move with this id; an unknown id changes nothing.
StoreChanges<SortingStore::Saved>::Change SortingStore::undoing(const UUID& id) {
    return [id](Saved& saved) {
        for (auto& candidate : saved.moves) {
            if (candidate.id == id) {
                candidate.undone = true;
                return;
            }
        }
    };
}

StoreChanges<SortingStore::Saved>::Change SortingStore::announcing(const UUID& id,
                                                                   const FileIdentity& copy,
                                                                   bool complete) {
    return [id, copy, complete](Saved& saved) {
        // Updates every plan with this id; without one the announcement is dropped.
        for (auto& planned : saved.planned) {
            if (planned.record.id == id) {
                planned.copy = copy;
                planned.copyComplete = complete;
            }
        }
    };
}

nlohmann::json SortingStore::encodeAnnouncement(const UUID& id, const FileIdentity& copy,
                                                bool complete) {
    // The key names the state: complete false gives {"copying": id, "copy": ...}, complete true
    // uses "copied".
    return {{complete ? "copied" : "copying", id.string()}, {"copy", encodeIdentity(copy)}};
}

StoreChanges<SortingStore::Saved>::Change SortingStore::decodeLine(const nlohmann::json& line) {
    decode::requireObject(line, "sorting journal line");
    // Keys are tried in order: "planned", then "copying" and "copied", then "abandoned". Any other
    // line is read as a recorded move under "move".
    if (line.contains("planned")) {
        return planning(decodePlanned(line, "planned"));
    }
    for (const bool complete : {false, true}) {
        const char* key = complete ? "copied" : "copying";
        if (line.contains(key)) {
            return announcing(decode::requireUUID(line, key), decodeIdentity(line, "copy"),
                              complete);
        }
    }
    if (line.contains("abandoned")) {
        return abandoning(decode::requireUUID(line, "abandoned"));
    }
    const Planned moved = decodePlanned(line, "move");
    return recording(moved.record, moved.destination);
}

SortingStore::Planned SortingStore::decodePlanned(const nlohmann::json& value,
                                                  std::string_view key) {
    decode::requireObject(value, "planned move");
    // Starts with no copy and copyComplete false, as a plan holds before any announcement.
    Planned planned{decode::requireKey(value, key).get<MoveRecord>(),
                    decode::requireString(value, "recent"), std::nullopt, false};
    if (!decode::isAbsent(value, "copy")) {
        planned.copy = decodeIdentity(value, "copy");
        // A missing copyComplete counts as false, and it is read only when a copy is present.
        planned.copyComplete =
            !decode::isAbsent(value, "copyComplete") && decode::requireBool(value, "copyComplete");
    }
    return planned;
}

nlohmann::json SortingStore::encodePlanned(const Planned& planned, std::string_view key) {
    // The destination is written under "recent", the key decodePlanned reads it back from.
    nlohmann::json encoded = {{key, planned.record}, {"recent", pathToJSON(planned.destination)}};
    if (planned.copy) {
        encoded["copy"] = encodeIdentity(*planned.copy);
        encoded["copyComplete"] = planned.copyComplete;
    }
    return encoded;
}

SortingStore::Saved SortingStore::decodeSaved(const nlohmann::json& value) {
    decode::requireObject(value, "sorting store");
    Saved saved;
    for (const auto& folder : decode::requireArray(value, "folders")) {
        saved.folders.push_back(folder.get<SortingFolder>());
    }
    for (const auto& move : decode::requireArray(value, "moves")) {
        saved.moves.push_back(move.get<MoveRecord>());
    }
    for (const auto& path : decode::requireArray(value, "recent")) {
        saved.recent.push_back(decode::toString(path, "recent"));
    }
    // A file without "planned" decodes with no plans, matching encodeSaved, which omits the key
    // when the list is empty.
    if (!decode::isAbsent(value, "planned")) {
        for (const auto& planned : decode::requireArray(value, "planned")) {
            // Saved plans use the "move" key, the same one a record line uses.
            saved.planned.push_back(decodePlanned(planned, "move"));
        }
    }
    return saved;
}

nlohmann::json SortingStore::encodeSaved(const Saved& saved) {
    auto recent = nlohmann::json::array();
    for (const auto& path : saved.recent) {
        recent.push_back(pathToJSON(path));
    }
    nlohmann::json encoded = {
        {"folders", saved.folders}, {"moves", saved.moves}, {"recent", std::move(recent)}};
    if (!saved.planned.empty()) {
        // Binds to the array just placed in encoded, so the pushes below fill the stored value.
        auto& planned = encoded["planned"] = nlohmann::json::array();
        for (const auto& each : saved.planned) {
            planned.push_back(encodePlanned(each, "move"));
        }
    }
    return encoded;
}

}  // namespace tandor
