#include "TandorReview/SortingPlan.hpp"

#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/PathJSON.hpp"
#include "TandorReview/IdentityJSON.hpp"

namespace tandor {

nlohmann::json SortingPlan::encoded(std::string_view recordKey) const {
    nlohmann::json encoded = {{recordKey, record}, {"recent", pathToJSON(destination)}};
    if (copy) {
        encoded["copy"] = encodeIdentity(*copy);
        encoded["copyComplete"] = copyComplete;
    }
    return encoded;
}

SortingPlan SortingPlan::decode(const nlohmann::json& value, std::string_view recordKey) {
    decode::requireObject(value, "planned move");
    SortingPlan plan{decode::requireKey(value, recordKey).get<MoveRecord>(),
                     decode::requireString(value, "recent"), std::nullopt, false};
    if (!decode::isAbsent(value, "copy")) {
        plan.copy = decodeIdentity(value, "copy");
        plan.copyComplete =
            !decode::isAbsent(value, "copyComplete") && decode::requireBool(value, "copyComplete");
    }
    return plan;
}

}  // namespace tandor
