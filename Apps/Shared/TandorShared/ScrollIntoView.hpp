#pragma once

class QQuickItem;

// Scrolling a control into view: every Flickable around it (a ScrollView's,
// a list's, a page's) moves the least that shows the control whole.
namespace tandor::ui::scroll_into_view {

// What a Flickable shows along one axis: where it is scrolled to, how much
// it shows, and how far it can scroll each way (its origin less its leading
// margin, its origin and content size and trailing margin less the view).
struct AxisView {
    double position = 0;
    double size = 0;
    double lowest = 0;
    double highest = 0;
};

// Where view should be scrolled to show [start, end] of its content with the
// least scrolling: its own position when it shows it already or cannot
// scroll, the start when it does not fit. A list view estimates its content
// from the rows it has made, so the end may lie past highest: it is reached.
double positionShowing(const AxisView& view, double start, double end);

// The Flickable nearest around item, or null.
QQuickItem* innermostFlickable(const QQuickItem* item);

// The item a Flickable's content lies in.
QQuickItem* contentOf(const QQuickItem* flickable);

// Scrolls every Flickable around item, innermost first, until item shows with
// margin around it.
void reveal(QQuickItem* item, double margin);

}  // namespace tandor::ui::scroll_into_view
