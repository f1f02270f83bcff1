#pragma once

#include <string_view>

// Trimming the ends of a text. The Unicode ones read UTF-8 and never trim a
// byte that is not part of valid UTF-8.
namespace tandor {

// text without the white space and line breaks at both ends (Unicode
// White_Space: the space separators, line and paragraph separators, tab, line
// feed to carriage return, next line).
std::string_view trimmingWhiteSpace(std::string_view text);

// text without the spaces at both ends (tab and the Unicode space separators);
// line breaks stay.
std::string_view trimmingSpaces(std::string_view text);

// text without any of these bytes at both ends, for formats whose blanks are
// a few ASCII characters.
std::string_view trimmingBytes(std::string_view text, std::string_view bytes);

}  // namespace tandor
