#pragma once

#include <QString>
#include <string>
#include <vector>

namespace tandor::KeptText {

// "Some of it stayed where it was: %@" with the paths a move or put-back left
// behind (not empty).
QString stayed(const std::vector<std::string>& paths);

// "Another program wrote at an item's name as the item arrived; what it wrote
// is kept at %@" with the paths it was kept under (not empty).
QString fromOthers(const std::vector<std::string>& paths);

// "Another program was still writing at an item's name as the item arrived;
// only part of what it wrote may be kept at %@" with the paths of copies that
// may be short (not empty).
QString fromOthersInPart(const std::vector<std::string>& paths);

// "A move was cut short. Tandor kept what it left at %@" with the paths a
// load's settling kept; empty when it kept nothing.
QString keptByLoad(const std::vector<std::string>& paths);

}  // namespace tandor::KeptText
