/*
 * Converts between JSON text, nlohmann::json trees and JSONValue, and gives JSONValue its equality
 * and hashing. Decoding reads a text twice. First BoundsCheck walks it as SAX events without
 * building anything, and refuses it at the first piece past the depth or count bound. Only a text
 * within the bounds is then parsed into an nlohmann tree and turned into a JSONValue by converted.
 * Writing goes the other way through written, which writes integral doubles as integers and throws
 * NotWritable for non-finite numbers so that text gives "null". Equality and hashValue both treat
 * strings by canonical form and -0 as 0, so equal values hash alike.
 */
#include "TandorAssistant/JSONValue.hpp"

#include <bit>
#include <cmath>
#include <nlohmann/json.hpp>

#include "TandorAssistant/JSONBoundExceeded.hpp"
#include "TandorCore/HashCombiner.hpp"
#include "TandorCore/JSONDecoding.hpp"
#include "TandorCore/UnicodeText.hpp"

namespace tandor {
namespace {

// Integral numbers below this magnitude are written without a fraction.
constexpr double largestWrittenInteger = 9'000'000'000'000'000.0;
// 2^63: the first double outside the signed 64-bit range.
constexpr double int64Limit = 9'223'372'036'854'775'808.0;

// Finiteness is tested first because trunc returns an infinity unchanged, so an infinity would
// otherwise count as integral; NaN fails both tests.
bool isIntegral(double value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

// The top value is at depth 0 and each element or member is one level deeper; a value past
// maximumDepth throws DecodingError. This check also guards from(), where no BoundsCheck runs.
// Every number kind becomes a double, so the integer 3 and the float 3.0 convert alike.
JSONValue converted(const nlohmann::json& value, int depth) {
    if (depth > JSONValue::maximumDepth) {
        throw DecodingError("JSON nested too deeply");
    }
    switch (value.type()) {
        case nlohmann::json::value_t::boolean:
            return value.get<bool>();
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return JSONValue::number(value.get<double>());
        case nlohmann::json::value_t::string:
            return value.get_ref<const std::string&>();
        case nlohmann::json::value_t::array: {
            JSONValue::Array elements;
            elements.reserve(value.size());
            for (const auto& element : value) {
                elements.push_back(converted(element, depth + 1));
            }
            return elements;
        }
        case nlohmann::json::value_t::object: {
            JSONValue::Object members;
            for (const auto& [key, member] : value.items()) {
                members.insert_or_assign(key, converted(member, depth + 1));
            }
            return members;
        }
        // Null, and any other nlohmann type such as binary, becomes JSON null.
        default:
            return nullptr;
    }
}

// Reads a JSON text without building anything, and stops at the first value
// or key past the bounds, so that what a hostile text costs stays small: the
// text is built only once it is known to be within them.
class BoundsCheck {
  public:
    using Json = nlohmann::json;

    // Why the text was refused, once the reading stopped.
    const std::string& failure() const { return failure_; }
    // Whether it was refused for going past a bound rather than for its syntax.
    bool isPastABound() const { return isPastABound_; }

    // Each scalar and each key is one piece; returning false makes sax_parse stop at once.
    bool null() { return piece(); }
    bool boolean(bool) { return piece(); }
    bool number_integer(Json::number_integer_t) { return piece(); }
    bool number_unsigned(Json::number_unsigned_t) { return piece(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return piece(); }
    bool string(Json::string_t&) { return piece(); }
    bool binary(Json::binary_t&) { return piece(); }
    bool key(Json::string_t&) { return piece(); }
    bool start_object(std::size_t) { return open(); }
    bool start_array(std::size_t) { return open(); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    // A syntax error: the message is recorded but isPastABound_ stays false, so decode throws a
    // plain DecodingError.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        failure_ = error.what();
        return false;
    }

  private:
    // Depth is checked before the count, so a piece past both bounds is reported for its depth.
    // Keys and containers count as well as scalars: {"a":[1]} is four pieces (the object, the key,
    // the array and 1).
    bool piece() {
        if (depth_ > JSONValue::maximumDepth) {
            failure_ = "a message is nested more than " + std::to_string(JSONValue::maximumDepth) +
                       " levels deep";
        } else if (++pieces_ > JSONValue::maximumPieces) {
            failure_ = "a message holds more than " + std::to_string(JSONValue::maximumPieces) +
                       " values and keys";
        }
        isPastABound_ = !failure_.empty();
        return failure_.empty();
    }
    // A container is counted at its parent's depth, and only then raises the depth for what it
    // holds. Inside 256 nested arrays a scalar sits at depth 256 and passes; one more level fails.
    bool open() {
        const bool isWithin = piece();
        ++depth_;
        return isWithin;
    }
    // Closing never fails; the bounds are checked only when something new appears.
    bool close() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    std::size_t pieces_ = 0;
    std::string failure_;
    bool isPastABound_ = false;
};

// Thrown from anywhere inside written to abandon the whole text.
struct NotWritable {};

nlohmann::json written(const JSONValue& value) {
    return std::visit(
        [](const auto& payload) -> nlohmann::json {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, double>) {
                if (!std::isfinite(payload)) {
                    throw NotWritable{};
                }
                // Integral values below 9e15 in magnitude are written as integers, so 3.0 is
                // written 3, while 2.5 and 1e16 stay doubles.
                if (isIntegral(payload) && std::fabs(payload) < largestWrittenInteger) {
                    return static_cast<std::int64_t>(payload);
                }
                return payload;
            } else if constexpr (std::is_same_v<Payload, JSONValue::Array>) {
                nlohmann::json array = nlohmann::json::array();
                for (const auto& element : payload) {
                    array.push_back(written(element));
                }
                return array;
            } else if constexpr (std::is_same_v<Payload, JSONValue::Object>) {
                nlohmann::json object = nlohmann::json::object();
                for (const auto& [key, member] : payload) {
                    object[key] = written(member);
                }
                return object;
            } else {
                return payload;
            }
        },
        value.storage());
}

std::size_t numberHash(double value) {
    // -0 equals 0, so both hash as 0.
    return std::hash<std::uint64_t>{}(value == 0 ? 0 : std::bit_cast<std::uint64_t>(value));
}

}  // namespace

// The integer constructor template accepts only integral types, so a double gets no constructor of
// its own and is put into storage_ directly.
JSONValue JSONValue::number(double value) {
    JSONValue result;
    result.storage_ = value;
    return result;
}

JSONValue JSONValue::array(std::initializer_list<JSONValue> elements) {
    return Array(elements);
}

JSONValue JSONValue::object(std::initializer_list<std::pair<std::string, JSONValue>> members) {
    Object object;
    for (const auto& [key, value] : members) {
        object.insert_or_assign(key, value);
    }
    return object;
}

// The SAX pass runs first so that a text past a bound is refused before any tree is built.
// JSONBoundExceeded derives from DecodingError, so a caller that catches only DecodingError still
// catches both.
JSONValue JSONValue::decode(std::string_view text) {
    BoundsCheck check;
    if (!nlohmann::json::sax_parse(text, &check)) {
        if (check.isPastABound()) {
            throw JSONBoundExceeded(check.failure());
        }
        throw DecodingError(check.failure());
    }
    nlohmann::json parsed;
    // An error from this second parse is reported as DecodingError too.
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw DecodingError(error.what());
    }
    return converted(parsed, 0);
}

JSONValue JSONValue::from(const nlohmann::json& value) {
    return converted(value, 0);
}

// The map's keys are std::string, so the view is copied into one for the lookup; the returned
// pointer points into this value's own map.
const JSONValue* JSONValue::operator[](std::string_view key) const {
    const auto* object = std::get_if<Object>(&storage_);
    if (object == nullptr) {
        return nullptr;
    }
    const auto found = object->find(std::string(key));
    return found == object->end() ? nullptr : &found->second;
}

std::optional<bool> JSONValue::boolValue() const {
    const auto* value = std::get_if<bool>(&storage_);
    return value ? std::optional<bool>(*value) : std::nullopt;
}

// The accepted range is [-2^63, 2^63). -2^63 is exactly a double that fits, while 2^63 is already
// past the largest int64. So 9.3e18 gives nothing, as do 1.5 and infinities.
std::optional<std::int64_t> JSONValue::intValue() const {
    const auto* value = std::get_if<double>(&storage_);
    if (value == nullptr || !isIntegral(*value) || *value < -int64Limit || *value >= int64Limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

std::string JSONValue::text(bool pretty) const {
    try {
        return written(*this).dump(pretty ? 2 : -1, ' ', false,
                                   nlohmann::json::error_handler_t::replace);
    } catch (const NotWritable&) {
        return "null";
    }
}

// Two strings are equal byte for byte or by canonical equivalence. Every other pair falls to the
// variant's ==, which compares the case first; for arrays and objects it compares elements and
// members with this same operator, so nested strings are compared canonically too.
bool operator==(const JSONValue& a, const JSONValue& b) {
    const auto* left = std::get_if<std::string>(&a.storage_);
    const auto* right = std::get_if<std::string>(&b.storage_);
    if (left != nullptr && right != nullptr) {
        return *left == *right || unicode::canonicallyEqual(*left, *right);
    }
    return a.storage_ == b.storage_;
}

// The case index goes in first, so payloads of different cases start from different states.
// Strings are hashed in composed form, so canonically equivalent strings, which == calls equal,
// hash alike.
std::size_t JSONValue::hashValue() const {
    HashCombiner hash;
    hash.add(storage_.index());
    std::visit(
        [&hash](const auto& payload) {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, bool>) {
                hash.add(payload);
            } else if constexpr (std::is_same_v<Payload, double>) {
                hash.add(numberHash(payload));
            } else if constexpr (std::is_same_v<Payload, std::string>) {
                hash.add(unicode::composed(payload));
            } else if constexpr (std::is_same_v<Payload, JSONValue::Array>) {
                // The length goes in first, then each element's hash in order, so [1,2] and [2,1]
                // hash differently.
                hash.add(payload.size());
                for (const auto& element : payload) {
                    hash.add(element.hashValue());
                }
            } else if constexpr (std::is_same_v<Payload, JSONValue::Object>) {
                // Members are combined by a sum, so their order cannot matter.
                std::size_t members = 0;
                for (const auto& [key, member] : payload) {
                    members += HashCombiner().add(key).add(member.hashValue()).value();
                }
                hash.add(members);
            }
        },
        storage_);
    return hash.value();
}

}  // namespace tandor
