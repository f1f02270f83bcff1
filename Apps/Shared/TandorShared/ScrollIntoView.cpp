/*
 * Translates the index of the control's place into scroll positions. viewAlong reads a Flickable's
 * scroll position, origin, content size and margins along one axis by property name.
 * positionShowing picks the least scroll that shows a span, and scrollToShow writes the result
 * back. reveal walks outward from the item through each enclosing Flickable, innermost first, and
 * scrolls each one vertically, then horizontally.
 */
#include "TandorShared/ScrollIntoView.hpp"

#include <QQuickItem>
#include <algorithm>
#include <cmath>

#include "TandorShared/FocusChain.hpp"

namespace tandor::ui::scroll_into_view {
namespace {

// The names of one axis of a Flickable's properties.
struct Axis {
    const char* position;
    const char* origin;
    const char* contentSize;
    const char* leadingMargin;
    const char* trailingMargin;
};
constexpr Axis vertical{"contentY", "originY", "contentHeight", "topMargin", "bottomMargin"};
constexpr Axis horizontal{"contentX", "originX", "contentWidth", "leftMargin", "rightMargin"};

// The range runs from the origin less the leading margin up to the content's far end less the view
// size. Example: origin 0, contentHeight 1000, no margins, height 300 gives lowest 0 and highest
// 700.
AxisView viewAlong(const QQuickItem* flickable, const Axis& axis, double size) {
    const double origin = flickable->property(axis.origin).toDouble();
    return {flickable->property(axis.position).toDouble(), size,
            origin - flickable->property(axis.leadingMargin).toDouble(),
            origin + flickable->property(axis.contentSize).toDouble() +
                flickable->property(axis.trailingMargin).toDouble() - size};
}

void scrollToShow(QQuickItem* flickable, const Axis& axis, double size, double start, double end) {
    const AxisView view = viewAlong(flickable, axis, size);
    const double wanted = positionShowing(view, start, end);
    // A move of half a pixel or less is not written, so a control already in place does not cause
    // a position change on every call.
    if (std::abs(wanted - view.position) > 0.5) {
        flickable->setProperty(axis.position, wanted);
    }
}

}  // namespace

double positionShowing(const AxisView& view, double start, double end) {
    // Content no longer than the view cannot scroll, so the position is kept.
    if (view.highest <= view.lowest + 0.5) {
        return view.position;
    }
    double wanted = view.position;
    // Example: position 100, size 300, span 450–500. The end passes 400, so wanted is min(450,
    // 200) = 200. A span taller than the view yields its start, so its top shows.
    if (start < view.position) {
        wanted = start;
    } else if (end > view.position + view.size) {
        wanted = std::min(start, end - view.size);
    }
    return std::clamp(wanted, view.lowest, std::max(view.highest, end - view.size));
}

QQuickItem* innermostFlickable(const QQuickItem* item) {
    return focus_chain::innermostAncestor(item, "QQuickFlickable");
}

QQuickItem* contentOf(const QQuickItem* flickable) {
    return flickable->property("contentItem").value<QQuickItem*>();
}

void reveal(QQuickItem* item, double margin) {
    for (QQuickItem* flickable = innermostFlickable(item); flickable != nullptr;
         flickable = innermostFlickable(flickable)) {
        // The item is mapped into this Flickable's content item, the coordinates its content
        // position measures. It is mapped again for each outer Flickable, after the inner ones
        // have scrolled.
        const QRectF place = contentOf(flickable)
                                 ->mapRectFromItem(item, item->boundingRect())
                                 .adjusted(-margin, -margin, margin, margin);
        scrollToShow(flickable, vertical, flickable->height(), place.top(), place.bottom());
        scrollToShow(flickable, horizontal, flickable->width(), place.left(), place.right());
    }
}

}  // namespace tandor::ui::scroll_into_view
