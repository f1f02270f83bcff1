#pragma once

#include <QString>
#include <QStringList>

// What a screen reader is given to say for a text that the screen shows
// with signs: it reads the signs by their Unicode names ("middle dot", "left
// arrow"), which break the sentence.
namespace tandor::ui {

// The text with "·" between parts as a comma, a "·" that opens it dropped,
// the arrow keys and Backspace by their names in the current language, and a
// sentence's full stop no longer doubled ("first.." as "first.").
QString spokenText(const QString& text);

// The parts that are not empty as sentences in a row, each part's own full
// stop kept and none doubled, each spoken as spokenText says.
QString spokenSentences(const QStringList& parts);

}  // namespace tandor::ui
