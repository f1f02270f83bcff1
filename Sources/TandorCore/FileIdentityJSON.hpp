#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "TandorCore/FileIdentity.hpp"

namespace tandor {

// The one JSON form of a file's identity, in every store and journal: the
// members "device" and "inode", each an unsigned integer that fits 64 bits.
// Both are read or neither; one alone, a negative number, a fraction, a
// number beyond 64 bits or any other type throws DecodingError.
struct FileIdentityJSON {
    static constexpr std::string_view deviceKey = "device";
    static constexpr std::string_view inodeKey = "inode";

    // Adds the identity's two members to object, which must be an object;
    // adds nothing for an absent identity.
    static void addMembers(nlohmann::json& object, const std::optional<FileIdentity>& identity);

    // The identity object's own members hold; absent when both are missing
    // or null. Throws DecodingError.
    static std::optional<FileIdentity> fromMembers(const nlohmann::json& object);
};

// As a value of its own: {"device": 2049, "inode": 131}. Decoding requires
// both members and throws DecodingError.
void to_json(nlohmann::json& value, const FileIdentity& identity);
void from_json(const nlohmann::json& value, FileIdentity& identity);

}  // namespace tandor
