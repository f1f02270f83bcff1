/*
 * Formats dates for the duplicate lists in the interface's locale. Each Date is first turned into
 * a local QDateTime at whole seconds.
 */
#include "Duplicates/DuplicatesText.hpp"

#include <QDateTime>
#include <QLocale>
#include <chrono>

#include "TandorShared/Texts.hpp"

namespace tandor::DuplicatesText {

namespace {

QDateTime localTime(Date date) {
    // duration_cast truncates any part of a second. The epoch seconds are then shifted into the
    // machine's time zone.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
}

}  // namespace

QString day(Date date) {
    return ui::Texts::locale().toString(localTime(date).date(), QStringLiteral("d MMM yyyy"));
}

QString dayAndTime(Date date) {
    const QDateTime local = localTime(date);
    // The date and time are formatted apart and joined with ", ". The time uses the locale's short
    // format.
    return ui::Texts::locale().toString(local.date(), QStringLiteral("d MMM yyyy")) +
           QStringLiteral(", ") + ui::Texts::locale().toString(local.time(), QLocale::ShortFormat);
}

}  // namespace tandor::DuplicatesText
