/*
 * Writes and reads a file identity as a JSON object holding its device and inode numbers.
 */
#include "TandorReview/IdentityJSON.hpp"

#include "TandorCore/JSONDecoding.hpp"

namespace tandor {
namespace {

std::uint64_t unsignedNumber(const nlohmann::json& object, std::string_view key) {
    const auto& value = decode::requireKey(object, key);
    // nlohmann reads a non-negative integer as unsigned, so a negative, fractional or non-numeric
    // value is refused here.
    if (!value.is_number_unsigned()) {
        throw DecodingError("Expected an unsigned integer for \"" + std::string(key) + "\"");
    }
    return value.get<std::uint64_t>();
}

}  // namespace

FileIdentity decodeIdentity(const nlohmann::json& object, std::string_view key) {
    const auto& value = decode::requireObject(decode::requireKey(object, key), key);
    return {unsignedNumber(value, "device"), unsignedNumber(value, "inode")};
}

nlohmann::json encodeIdentity(const FileIdentity& identity) {
    return {{"device", identity.device}, {"inode", identity.inode}};
}

}  // namespace tandor
