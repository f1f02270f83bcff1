#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TandorReview/HistoryRecord.hpp"

namespace tandor {

// Decodes the history file's array of records one record at a time, as the
// parser goes through the text, so that only one record's JSON is ever held.
// The JSON of the whole array takes many times the records it decodes into,
// and what is left of it once freed lies between the records, which the
// allocator can then give back to the system only in part.
//
// Errors are those of parsing the whole text first and decoding it after:
// text that is not JSON, then a value that is not an array, then the first
// element that is not a record, each thrown as DecodingError naming path.
class HistoryArrayReader {
  public:
    static std::vector<HistoryRecord> read(const std::string& text, const std::string& path);

    // The parser's events.
    bool null();
    bool boolean(bool value);
    bool number_integer(std::int64_t value);
    bool number_unsigned(std::uint64_t value);
    bool number_float(double value, const std::string& text);
    bool string(std::string& value);
    bool binary(nlohmann::json::binary_t& value);
    bool start_object(std::size_t elements);
    bool key(std::string& value);
    bool end_object();
    bool start_array(std::size_t elements);
    bool end_array();
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

  private:
    // Puts a value into the element being built; opened values go on open_.
    void add(nlohmann::json value, bool opens);
    // Closes the innermost open value.
    void close();
    // Decodes the element once it is complete; the first failure is kept.
    void finishElement();

    std::vector<HistoryRecord> records_;
    // Whether the text's value is an array, once its first event came.
    bool isArray_ = false;
    bool hasStarted_ = false;
    // The element being built, its values still open, innermost last, and
    // the key of the member that comes next.
    nlohmann::json element_;
    std::vector<nlohmann::json*> open_;
    std::string key_;
    std::exception_ptr decodingError_;
};

}  // namespace tandor
