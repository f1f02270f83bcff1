#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "TandorCore/FileIdentity.hpp"

namespace tandor {

// The one JSON form of a file's identity, in every store and journal: the
// members "device" and "inode", each an unsigned integer that fits 64 bits,
// and with its look "itemSize" and "itemModified" (nanoseconds), each a
// signed integer that fits 64 bits, and with its file system's identity
// "volume", an unsigned integer that fits 64 bits. Both of a pair are read or
// neither, and the look and the volume only with the numbers; one alone, a
// number out of range, a fraction or any other type throws DecodingError.
struct FileIdentityJSON {
    static constexpr std::string_view deviceKey = "device";
    static constexpr std::string_view inodeKey = "inode";
    static constexpr std::string_view sizeKey = "itemSize";
    static constexpr std::string_view modifiedKey = "itemModified";
    static constexpr std::string_view volumeKey = "volume";

    // Adds the identity's members to object, which must be an object; adds
    // nothing for an absent identity.
    static void addMembers(nlohmann::json& object, const std::optional<FileIdentity>& identity);

    // The identity object's own members hold; absent when both are missing
    // or null. Throws DecodingError.
    static std::optional<FileIdentity> fromMembers(const nlohmann::json& object);
};

// As a value of its own: {"device": 2049, "inode": 131, "itemModified": …,
// "itemSize": 12, "volume": …}. Decoding requires both numbers and throws DecodingError.
void to_json(nlohmann::json& value, const FileIdentity& identity);
void from_json(const nlohmann::json& value, FileIdentity& identity);

}  // namespace tandor
