/*
 * Inserts uncompressed text chunks into a PNG just after its fixed-size header chunk, each chunk
 * built as length, type plus data, and the checksum of type plus data.
 */
#include "Support/PngText.hpp"

#include <QtEndian>
#include <cstdint>

namespace tandor {
namespace {

constexpr char signature[] = "\x89PNG\r\n\x1a\n";
// The signature, then the header chunk: length, "IHDR", 13 bytes, checksum.
constexpr qsizetype headerEnd = 8 + 4 + 4 + 13 + 4;

QByteArray bigEndian(std::uint32_t value) {
    const std::uint32_t big = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char*>(&big), sizeof big);
}

// For keyword "abc" and text "hello", typed is 4+3+1+5 = 13 bytes. The length field holds 9,
// because it counts only the data, not the type. The whole chunk is 4+13+4 = 21 bytes.
QByteArray textChunk(const PngText& text) {
    const QByteArray typed = QByteArrayLiteral("tEXt") + text.first + '\0' + text.second;
    return bigEndian(static_cast<std::uint32_t>(typed.size() - 4)) + typed +
           bigEndian(pngChecksum(typed));
}

}  // namespace

std::uint32_t pngChecksum(const QByteArray& typeAndData) {
    std::uint32_t crc = 0xffffffffu;
    for (const char byte : typeAndData) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so
            // the constant is XORed in only for odd values, without a branch.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

QByteArray withPngTexts(const QByteArray& png, const std::vector<PngText>& texts) {
    // The type is read at offset 12: the 8 signature bytes plus the 4-byte length of the first
    // chunk.
    if (png.size() < headerEnd || !png.startsWith(QByteArray(signature, 8)) ||
        png.mid(12, 4) != "IHDR") {
        return {};
    }
    QByteArray chunks;
    for (const auto& text : texts) {
        chunks += textChunk(text);
    }
    // The texts go between the header chunk (bytes 0 to 32) and every chunk after it. An empty
    // texts list returns the PNG unchanged.
    return png.left(headerEnd) + chunks + png.mid(headerEnd);
}

}  // namespace tandor
