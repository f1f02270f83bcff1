/*
 * Writes and reads each step of the sorting journal as one JSON object, telling the steps apart by
 * which key they hold. encoded visits the step with LineEncoder. decode checks the keys in a fixed
 * order and falls back to a moved record.
 */
#include "TandorReview/SortingJournalLine.hpp"

#include "TandorCore/FileIdentityJSON.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"

namespace tandor {
namespace {

// copying and copied differ only in the completeness flag, so one mapping serves both encoding and
// decoding.
const char* announcementKey(bool complete) {
    return complete ? "copied" : "copying";
}

struct LineEncoder {
    nlohmann::json operator()(const SortingJournalLine::Planned& planned) const {
        // A planned step uses the plan's own encoding under "planned", so its copy and
        // copyComplete go along.
        return planned.plan.encoded("planned");
    }
    nlohmann::json operator()(const SortingJournalLine::CopyAnnounced& announced) const {
        return {{announcementKey(announced.complete), announced.id.string()},
                {"copy", announced.copy}};
    }
    nlohmann::json operator()(const SortingJournalLine::Abandoned& abandoned) const {
        return {{"abandoned", abandoned.id.string()}};
    }
    nlohmann::json operator()(const SortingJournalLine::Moved& moved) const {
        return {{"move", moved.record}, {"recent", pathToJSON(moved.destination)}};
    }
};

}  // namespace

nlohmann::json SortingJournalLine::encoded() const {
    return std::visit(LineEncoder{}, step_);
}

SortingJournalLine SortingJournalLine::decode(const nlohmann::json& line) {
    decode::requireObject(line, "sorting journal line");
    if (line.contains("planned")) {
        return SortingJournalLine(Planned{SortingPlan::decode(line, "planned")});
    }
    // copying is tried before copied, so a line holding both reads as an incomplete copy.
    for (const bool complete : {false, true}) {
        const char* key = announcementKey(complete);
        if (line.contains(key)) {
            return SortingJournalLine(
                CopyAnnounced{decode::requireUUID(line, key),
                              decode::requireKey(line, "copy").get<FileIdentity>(), complete});
        }
    }
    if (line.contains("abandoned")) {
        return SortingJournalLine(Abandoned{decode::requireUUID(line, "abandoned")});
    }
    // The form of a plan, of which only the record and destination count here.
    SortingPlan moved = SortingPlan::decode(line, "move");
    return SortingJournalLine(Moved{std::move(moved.record), std::move(moved.destination)});
}

}  // namespace tandor
