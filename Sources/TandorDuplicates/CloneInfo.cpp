/*
 * Encodes CloneInfo as an object with cloneID and privateSize, decodes it with both fields
 * required and typed, and hashes the same two fields for std::hash.
 */
#include "TandorDuplicates/CloneInfo.hpp"

#include "TandorCore/HashCombiner.hpp"
#include "TandorCore/JSONDecoding.hpp"

namespace tandor {

void to_json(nlohmann::json& value, const CloneInfo& clone) {
    value = nlohmann::json::object();
    value["cloneID"] = clone.cloneID;
    value["privateSize"] = clone.privateSize;
}

void from_json(const nlohmann::json& value, CloneInfo& clone) {
    // A value that is not an object fails here, under the name "clone", before any field is read.
    decode::requireObject(value, "clone");
    clone = CloneInfo{decode::requireUInt64(value, "cloneID"),
                      decode::requireInt64(value, "privateSize")};
}

}  // namespace tandor

std::size_t std::hash<tandor::CloneInfo>::operator()(
    const tandor::CloneInfo& clone) const noexcept {
    return tandor::HashCombiner().add(clone.cloneID).add(clone.privateSize).value();
}
