/*
 * Fills the pile's translated announcement templates with a name and its figures; the list
 * overload first joins the names with ", " and formats the bytes.
 */
#include "Pile/PileText.hpp"

#include "TandorShared/Texts.hpp"

namespace tandor::PileText {

QString onThePile(const Words& words) {
    return ui::Texts::tr(QStringLiteral("%@, %@, on the pile"), {words.name, words.figures});
}

QString offThePile(const Words& words) {
    return ui::Texts::tr(QStringLiteral("%@, %@, off the pile"), {words.name, words.figures});
}

QString offThePile(const QStringList& names, std::int64_t bytes) {
    return offThePile(Words{names.join(QStringLiteral(", ")), ui::Texts::byteCount(bytes)});
}

}  // namespace tandor::PileText
