/*
 * Decodes the history array as nlohmann's SAX parser reports events, with this object as the
 * handler. The first start_array marks the text as the records' array. Each element of that array
 * is then built in element_ through add and close, with open_ holding pointers to its containers
 * that are still open. finishElement decodes each finished element into records_ and frees it.
 * Decoding failures are kept rather than thrown, so read can report them only after parsing has
 * finished.
 */
#include "TandorReview/HistoryArrayReader.hpp"

#include <utility>

#include "TandorCore/JSONDecoding.hpp"

namespace tandor {

std::vector<HistoryRecord> HistoryArrayReader::read(const std::string& text,
                                                    const std::string& path) {
    HistoryArrayReader reader;
    try {
        // parse_error rethrows the parser's exception, so syntax errors surface here as nlohmann
        // exceptions.
        nlohmann::json::sax_parse(text, &reader);
    } catch (const nlohmann::json::exception& error) {
        // Not only parse_error: a number beyond a double's range (1e400) is
        // reported as out_of_range, and is undecodable content all the same.
        throw DecodingError("Cannot decode " + path + ": " + error.what());
    }
    try {
        // A text that is not an array never adds elements, so this check comes first. A syntax
        // error anywhere has already been thrown, ahead of any stored record error.
        if (!reader.isArray_) {
            throw DecodingError("Expected an array of history records");
        }
        if (reader.decodingError_) {
            // Only the first record that failed to decode is reported, because finishElement stops
            // decoding once an error is kept.
            std::rethrow_exception(reader.decodingError_);
        }
    } catch (const DecodingError& error) {
        throw DecodingError("Cannot decode " + path + ": " + error.what());
    }
    // Grown by doubling: the rest of its room would stay with the records.
    reader.records_.shrink_to_fit();
    return std::move(reader.records_);
}

bool HistoryArrayReader::null() {
    add(nullptr, false);
    return true;
}

bool HistoryArrayReader::boolean(bool value) {
    add(value, false);
    return true;
}

bool HistoryArrayReader::number_integer(std::int64_t value) {
    add(value, false);
    return true;
}

bool HistoryArrayReader::number_unsigned(std::uint64_t value) {
    add(value, false);
    return true;
}

bool HistoryArrayReader::number_float(double value, const std::string&) {
    add(value, false);
    return true;
}

bool HistoryArrayReader::string(std::string& value) {
    add(std::move(value), false);
    return true;
}

bool HistoryArrayReader::binary(nlohmann::json::binary_t& value) {
    add(nlohmann::json::binary(std::move(value)), false);
    return true;
}

bool HistoryArrayReader::start_object(std::size_t) {
    add(nlohmann::json::object(), true);
    return true;
}

bool HistoryArrayReader::key(std::string& value) {
    key_ = std::move(value);
    return true;
}

bool HistoryArrayReader::end_object() {
    close();
    return true;
}

bool HistoryArrayReader::start_array(std::size_t) {
    // Only the text's first event can mark the array. For '{"a":[1]}', start_object sets
    // hasStarted_ first, so the inner array reaches add, which ignores it.
    if (!hasStarted_) {
        hasStarted_ = true;
        isArray_ = true;
        return true;
    }
    add(nlohmann::json::array(), true);
    return true;
}

bool HistoryArrayReader::end_array() {
    // With open_ empty, no element is open, so this end_array can only close the top array.
    if (isArray_ && open_.empty()) {
        // The end of the records' array.
        return true;
    }
    close();
    return true;
}

void HistoryArrayReader::add(nlohmann::json value, bool opens) {
    hasStarted_ = true;
    if (!isArray_) {
        // Not the records' array: its content is never looked at.
        return;
    }
    nlohmann::json* placed = nullptr;
    // With nothing open, the value starts a new element. A scalar element such as 5 is decoded at
    // once and fails as not a record.
    if (open_.empty()) {
        element_ = std::move(value);
        placed = &element_;
    } else if (nlohmann::json& container = *open_.back(); container.is_array()) {
        container.push_back(std::move(value));
        placed = &container.back();
    } else {
        // A key given twice keeps its last value, as the whole text's JSON does.
        placed = &(container[key_] = std::move(value));
    }
    if (opens) {
        open_.push_back(placed);
    } else if (open_.empty()) {
        // A scalar that opens nothing and sits directly in the array is a whole element.
        finishElement();
    }
}

void HistoryArrayReader::close() {
    if (!isArray_) {
        return;
    }
    // Popping the last open container means the element is complete.
    open_.pop_back();
    if (open_.empty()) {
        finishElement();
    }
}

void HistoryArrayReader::finishElement() {
    // After the first failure, later elements are no longer decoded but are still built and freed.
    if (!decodingError_) {
        try {
            records_.push_back(element_.get<HistoryRecord>());
        } catch (...) {
            decodingError_ = std::current_exception();
        }
    }
    // Resetting to null frees the element's JSON before the next one, so at most one element is
    // held.
    element_ = nullptr;
}

}  // namespace tandor
