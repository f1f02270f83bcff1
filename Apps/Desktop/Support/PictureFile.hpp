#pragma once

#include <QImage>
#include <optional>
#include <string>

namespace tandor {

// The picture in the regular file at path (PNG, or any format Qt reads by its
// content), when its header claims at most maximumSide pixels a side; absent
// for anything else. A pipe or a device is refused without blocking.
std::optional<QImage> readPictureFile(const std::string& path, int maximumSide);

}  // namespace tandor
