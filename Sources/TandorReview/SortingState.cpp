/*
 * Builds each change to the sorting state as a closure that captures its arguments and is applied
 * to a SortingState later. The changes record, plan, abandon and undo moves, place folders and
 * note announced copies. recordedBy maps each journal line to the same change, so replaying the
 * journal rebuilds the state. Changes find moves and plans by UUID, and applying any of them twice
 * leaves the same state as applying it once. decode and encode carry the whole state as JSON.
 */
#include "TandorReview/SortingState.hpp"

#include <algorithm>
#include <utility>

#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"
#include "TandorCore/Paths.hpp"

namespace tandor {
namespace {

bool isPlanned(const std::vector<SortingPlan>& plans, const UUID& id) {
    return std::any_of(plans.begin(), plans.end(),
                       [&](const SortingPlan& plan) { return plan.record.id == id; });
}

}  // namespace

SortingState::Change SortingState::recording(const MoveRecord& moved,
                                             const std::string& destination) {
    // Captures by value, so the change stays valid after the caller's arguments are gone.
    return [moved, destination](SortingState& state) {
        const auto known =
            std::find_if(state.moves.begin(), state.moves.end(),
                         [&](const MoveRecord& record) { return record.id == moved.id; });
        if (known == state.moves.end()) {
            state.moves.push_back(moved);
        } else if (!known->undone) {
            // The mover's own record is the last word on its move, also over a
            // record another process settled from the disk meanwhile.
            *known = moved;
        }
        // A plan is finished once its move is recorded.
        std::erase_if(state.planned,
                      [&](const SortingPlan& plan) { return plan.record.id == moved.id; });
        // destination moves to the front of recent without a duplicate, and the list is cut to
        // recentLimit, dropping the oldest.
        std::erase(state.recent, destination);
        state.recent.insert(state.recent.begin(), destination);
        if (state.recent.size() > recentLimit) {
            state.recent.resize(recentLimit);
        }
    };
}

SortingState::Change SortingState::planning(const SortingPlan& plan) {
    return [plan](SortingState& state) {
        const UUID& id = plan.record.id;
        // A plan whose move is already recorded or planned is ignored, so replaying a planned line
        // after its move line does not bring the plan back.
        const bool known = std::any_of(state.moves.begin(), state.moves.end(),
                                       [&](const MoveRecord& record) { return record.id == id; }) ||
                           isPlanned(state.planned, id);
        if (!known) {
            state.planned.push_back(plan);
        }
    };
}

SortingState::Change SortingState::abandoning(const UUID& id) {
    return [id](SortingState& state) {
        std::erase_if(state.planned, [&](const SortingPlan& plan) { return plan.record.id == id; });
    };
}

SortingState::Change SortingState::undoing(const UUID& id) {
    return [id](SortingState& state) {
        for (auto& candidate : state.moves) {
            if (candidate.id == id) {
                candidate.undone = true;
                return;
            }
        }
    };
}

SortingState::Change SortingState::placingFolder(const UUID& id, const std::string& path,
                                                 const FileIdentity& identity) {
    return [id, path, identity](SortingState& state) {
        const auto placed =
            std::find_if(state.folders.begin(), state.folders.end(),
                         [&](const SortingFolder& folder) { return folder.id == id; });
        if (placed == state.folders.end()) {
            return;
        }
        const std::string before = std::exchange(placed->path, path);
        // The identity is refreshed even when the path is unchanged.
        placed->identity = identity;
        if (before == path) {
            return;
        }
        placed->name = paths::lastComponent(path);
        // Only this folder's moves that are not undone follow the folder. For example, with before
        // /a/Sort and path /b/Sorted, a record at /a/Sort/x becomes /b/Sorted/x.
        for (auto& record : state.moves) {
            if (record.folderID == id && !record.undone &&
                paths::isInside(record.movedPath, before)) {
                record.movedPath = path + record.movedPath.substr(before.size());
            }
        }
        // If the new path is already in recent, the old one is dropped so no path appears twice;
        // otherwise the old one is renamed in place and keeps its rank.
        if (std::find(state.recent.begin(), state.recent.end(), path) != state.recent.end()) {
            std::erase(state.recent, before);
        }
        std::replace(state.recent.begin(), state.recent.end(), before, path);
    };
}

SortingState::Change SortingState::announcing(const UUID& id, const FileIdentity& copy,
                                              bool complete) {
    return [id, copy, complete](SortingState& state) {
        // Every plan with this id is updated; an announcement for no known plan changes nothing.
        for (auto& plan : state.planned) {
            if (plan.record.id == id) {
                plan.copy = copy;
                plan.copyComplete = complete;
            }
        }
    };
}

namespace {

struct ChangeOfStep {
    SortingState::Change operator()(const SortingJournalLine::Planned& planned) const {
        return SortingState::planning(planned.plan);
    }
    SortingState::Change operator()(const SortingJournalLine::CopyAnnounced& announced) const {
        return SortingState::announcing(announced.id, announced.copy, announced.complete);
    }
    SortingState::Change operator()(const SortingJournalLine::Abandoned& abandoned) const {
        return SortingState::abandoning(abandoned.id);
    }
    SortingState::Change operator()(const SortingJournalLine::Moved& moved) const {
        return SortingState::recording(moved.record, moved.destination);
    }
};

}  // namespace

SortingState::Change SortingState::recordedBy(const SortingJournalLine& line) {
    return std::visit(ChangeOfStep{}, line.step());
}

// folders, moves and recent are required arrays; when any of them is missing, decoding throws.
SortingState SortingState::decode(const nlohmann::json& value) {
    decode::requireObject(value, "sorting store");
    SortingState state;
    for (const auto& folder : decode::requireArray(value, "folders")) {
        state.folders.push_back(folder.get<SortingFolder>());
    }
    for (const auto& move : decode::requireArray(value, "moves")) {
        state.moves.push_back(move.get<MoveRecord>());
    }
    for (const auto& path : decode::requireArray(value, "recent")) {
        state.recent.push_back(decode::toString(path, "recent"));
    }
    // planned may be absent because encode writes it only when there are plans, so an empty list
    // and a missing one read the same.
    if (!decode::isAbsent(value, "planned")) {
        for (const auto& plan : decode::requireArray(value, "planned")) {
            state.planned.push_back(SortingPlan::decode(plan, "move"));
        }
    }
    return state;
}

nlohmann::json SortingState::encode(const SortingState& state) {
    // Paths go through pathToJSON, the same lossless form the folder's paths use.
    auto recent = nlohmann::json::array();
    for (const auto& path : state.recent) {
        recent.push_back(pathToJSON(path));
    }
    nlohmann::json encoded = {
        {"folders", state.folders}, {"moves", state.moves}, {"recent", std::move(recent)}};
    if (!state.planned.empty()) {
        auto& planned = encoded["planned"] = nlohmann::json::array();
        for (const auto& plan : state.planned) {
            planned.push_back(plan.encoded("move"));
        }
    }
    return encoded;
}

}  // namespace tandor
