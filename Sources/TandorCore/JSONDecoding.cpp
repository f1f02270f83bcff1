/*
 * Implements the strict JSON readers. Each require function finds the key with requireKey, which
 * throws when it is missing, and passes the value to a to function that checks its type and throws
 * DecodingError naming the key and what was expected. The optional readers return nullopt for a
 * missing or null key and otherwise apply the same checks. Strings are decoded by pathFromJSON and
 * dates by parseISO8601.
 */
#include "TandorCore/JSONDecoding.hpp"

#include <limits>

#include "TandorCore/PathJSON.hpp"

namespace tandor::decode {
namespace {

// Gives messages such as: Expected an integer for "size". Being [[noreturn]], it lets
// requireUInt64 end without a return statement.
[[noreturn]] void fail(std::string_view key, std::string_view expected) {
    throw DecodingError("Expected " + std::string(expected) + " for \"" + std::string(key) + "\"");
}

}  // namespace

const nlohmann::json& requireObject(const nlohmann::json& value, std::string_view what) {
    if (!value.is_object()) {
        fail(what, "an object");
    }
    return value;
}

const nlohmann::json& requireKey(const nlohmann::json& object, std::string_view key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        throw DecodingError("Missing key \"" + std::string(key) + "\"");
    }
    return *found;
}

const nlohmann::json& requireArray(const nlohmann::json& object, std::string_view key) {
    const auto& value = requireKey(object, key);
    if (!value.is_array()) {
        fail(key, "an array");
    }
    return value;
}

bool isAbsent(const nlohmann::json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null();
}

std::int64_t toInt64(const nlohmann::json& value, std::string_view key) {
    // An unsigned value above the int64 maximum, such as 2^63, is refused rather than wrapped to a
    // negative number. A floating value fails both checks and is reported as not an integer.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            fail(key, "a 64-bit integer");
        }
        return static_cast<std::int64_t>(number);
    }
    if (!value.is_number_integer()) {
        fail(key, "an integer");
    }
    return value.get<std::int64_t>();
}

bool toBool(const nlohmann::json& value, std::string_view key) {
    if (!value.is_boolean()) {
        fail(key, "a boolean");
    }
    return value.get<bool>();
}

std::string toString(const nlohmann::json& value, std::string_view key) {
    if (!value.is_string()) {
        fail(key, "a string");
    }
    // The type is checked here, and the content is decoded by pathFromJSON.
    return pathFromJSON(value);
}

Date toDate(const nlohmann::json& value, std::string_view key) {
    if (!value.is_string()) {
        fail(key, "a date");
    }
    // A string that does not parse as a date fails with its own message.
    const auto date = parseISO8601(value.get_ref<const std::string&>());
    if (!date) {
        fail(key, "an ISO 8601 date");
    }
    return *date;
}

std::int64_t requireInt64(const nlohmann::json& object, std::string_view key) {
    return toInt64(requireKey(object, key), key);
}

std::uint64_t requireUInt64(const nlohmann::json& object, std::string_view key) {
    const auto& value = requireKey(object, key);
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>();
    }
    // A non-negative number built in memory from a signed integer; any such
    // number parsed from text is unsigned already.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    }
    fail(key, "an unsigned 64-bit integer");
}

bool requireBool(const nlohmann::json& object, std::string_view key) {
    return toBool(requireKey(object, key), key);
}

std::string requireString(const nlohmann::json& object, std::string_view key) {
    return toString(requireKey(object, key), key);
}

Date requireDate(const nlohmann::json& object, std::string_view key) {
    return toDate(requireKey(object, key), key);
}

std::optional<std::string> optionalString(const nlohmann::json& object, std::string_view key) {
    if (isAbsent(object, key)) {
        return std::nullopt;
    }
    // isAbsent has just found the key, so at does not throw here, while a present value of the
    // wrong type still does.
    return toString(object.at(key), key);
}

std::optional<Date> optionalDate(const nlohmann::json& object, std::string_view key) {
    if (isAbsent(object, key)) {
        return std::nullopt;
    }
    return toDate(object.at(key), key);
}

}  // namespace tandor::decode
