#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TandorCore/AtomicFile.hpp"

namespace tandor {

// A text known by its length and SHA-256 digest instead of a copy: what a
// store last read or wrote of a long file, to tell later whether the file
// still holds it without keeping megabytes in memory.
class TextDigest {
  public:
    static TextDigest of(std::string_view text);
    // The digest of the regular file at path, read a piece at a time; nothing
    // when no file is there. Throws FileError as readFileIfPresent does.
    static std::optional<TextDigest> ofFile(const std::string& path,
                                            LinkAtPath link = LinkAtPath::follow);

    friend bool operator==(const TextDigest&, const TextDigest&) = default;

  private:
    std::uint64_t size_ = 0;
    std::array<unsigned char, 32> sha256_{};
};

// The digest of text, or nothing for no text.
std::optional<TextDigest> digestOf(const std::optional<std::string>& text);

}  // namespace tandor
