#pragma once

#include <QByteArray>
#include <cstdint>
#include <utility>
#include <vector>

namespace tandor {

// A keyword and its Latin-1 text.
using PngText = std::pair<QByteArray, QByteArray>;

// The PNG with these texts as uncompressed tEXt chunks right after its header
// chunk. Qt's writer stores a text of 40 characters or more as a compressed
// zTXt chunk, which readers of the desktop's thumbnail cache do not read.
// Empty when png is not a PNG.
QByteArray withPngTexts(const QByteArray& png, const std::vector<PngText>& texts);

// The checksum a PNG chunk ends with: the CRC-32 of its type and data.
std::uint32_t pngChecksum(const QByteArray& typeAndData);

}  // namespace tandor
