#pragma once

#include <QString>

#include "TandorCore/Date.hpp"

namespace tandor::DuplicatesText {

// Year, abbreviated month and day in the interface's locale.
QString day(Date date);
// The same with the hour and minute.
QString dayAndTime(Date date);

}  // namespace tandor::DuplicatesText
