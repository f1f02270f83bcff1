/*
 * Writes a sorting plan as one JSON object and reads it back. The caller names the record's key,
 * so journal lines use "planned" or "move" and the saved state uses "move".
 */
#include "TandorReview/SortingPlan.hpp"

#include "TandorCore/FileIdentityJSON.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"

namespace tandor {

nlohmann::json SortingPlan::encoded(std::string_view recordKey) const {
    nlohmann::json encoded = {{recordKey, record}, {"recent", pathToJSON(destination)}};
    // Without a copy both copy keys are left out, and decode then gives an empty copy and false.
    if (copy) {
        encoded["copy"] = *copy;
        encoded["copyComplete"] = copyComplete;
    }
    return encoded;
}

SortingPlan SortingPlan::decode(const nlohmann::json& value, std::string_view recordKey) {
    decode::requireObject(value, "planned move");
    SortingPlan plan{decode::requireKey(value, recordKey).get<MoveRecord>(),
                     decode::requireString(value, "recent"), std::nullopt, false};
    if (!decode::isAbsent(value, "copy")) {
        plan.copy = decode::requireKey(value, "copy").get<FileIdentity>();
        // copyComplete is read only beside copy; when it is missing it counts as false, so the
        // copy is taken as incomplete.
        plan.copyComplete =
            !decode::isAbsent(value, "copyComplete") && decode::requireBool(value, "copyComplete");
    }
    return plan;
}

}  // namespace tandor
