#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The pile's own words, for every screen that says what left it.
namespace tandor::PileText {

// "%@, %@, off the pile": the names shown, joined, and their bytes.
QString offThePile(const QStringList& names, std::int64_t bytes);

}  // namespace tandor::PileText
