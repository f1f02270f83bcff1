#include "Pile/PileText.hpp"

#include "TandorShared/Texts.hpp"

namespace tandor::PileText {

QString offThePile(const QStringList& names, std::int64_t bytes) {
    return ui::Texts::tr(QStringLiteral("%@, %@, off the pile"),
                         {names.join(QStringLiteral(", ")), ui::Texts::byteCount(bytes)});
}

}  // namespace tandor::PileText
