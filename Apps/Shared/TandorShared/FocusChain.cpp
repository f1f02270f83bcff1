#include "TandorShared/FocusChain.hpp"

#include <QMetaObject>
#include <QQuickItem>
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace tandor::ui::focus_chain {

QQuickItem* innermostAncestor(const QQuickItem* item, const char* className) {
    for (QQuickItem* parent = item->parentItem(); parent != nullptr;
         parent = parent->parentItem()) {
        if (parent->inherits(className)) {
            return parent;
        }
    }
    return nullptr;
}

namespace {

constexpr int noSlot = INT_MIN;
// ListView.Contain: the least scroll that shows the row.
constexpr int containMode = 4;
// Bounds a walk along Qt's chain, which wraps round the window.
constexpr int longestWalk = 100'000;

bool isView(const QQuickItem* item) {
    return item->inherits("QQuickItemView");
}

QQuickItem* itemProperty(const QQuickItem* item, const char* name) {
    return item->property(name).value<QQuickItem*>();
}

QQuickItem* innermostView(const QQuickItem* item) {
    return innermostAncestor(item, "QQuickItemView");
}

// The outermost view that holds item, within `within` when one is given.
QQuickItem* outermostView(const QQuickItem* item, const QQuickItem* within = nullptr) {
    QQuickItem* outermost = nullptr;
    for (QQuickItem* view = innermostView(item);
         view != nullptr && (within == nullptr || within->isAncestorOf(view));
         view = innermostView(view)) {
        outermost = view;
    }
    return outermost;
}

// The row of the view that holds item: a delegate, the header or the footer.
QQuickItem* rowOf(const QQuickItem* view, QQuickItem* item) {
    const QQuickItem* content = itemProperty(view, "contentItem");
    for (QQuickItem* row = item; row != nullptr; row = row->parentItem()) {
        if (row->parentItem() == content) {
            return row;
        }
    }
    return nullptr;
}

int rowCount(const QQuickItem* view) {
    return view->property("count").toInt();
}

// A row's place: -1 for the header, the count for the footer, else its
// model index; noSlot for what is none of these (a section heading).
int slotOf(QQuickItem* view, const QQuickItem* row) {
    if (row == itemProperty(view, "headerItem")) {
        return -1;
    }
    if (row == itemProperty(view, "footerItem")) {
        return rowCount(view);
    }
    int index = -1;
    QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index),
                              Q_ARG(qreal, row->x() + row->width() / 2),
                              Q_ARG(qreal, row->y() + row->height() / 2));
    return index >= 0 ? index : noSlot;
}

// The row at this place, made and scrolled to when the view had not made it.
QQuickItem* rowAt(QQuickItem* view, int slot) {
    if (slot < 0) {
        return itemProperty(view, "headerItem");
    }
    if (slot >= rowCount(view)) {
        return itemProperty(view, "footerItem");
    }
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                              Q_ARG(int, slot));
    if (row == nullptr) {
        QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, slot),
                                  Q_ARG(int, containMode));
        QMetaObject::invokeMethod(view, "forceLayout");
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                                  Q_ARG(int, slot));
    }
    return row;
}

QList<QQuickItem*> rowsInOrder(QQuickItem* view) {
    std::vector<std::pair<int, QQuickItem*>> rows;
    for (QQuickItem* row : itemProperty(view, "contentItem")->childItems()) {
        if (const int slot = slotOf(view, row); slot != noSlot) {
            rows.emplace_back(slot, row);
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QQuickItem*> ordered;
    for (const auto& [slot, row] : rows) {
        ordered.append(row);
    }
    return ordered;
}

void collect(QQuickItem* item, QList<QQuickItem*>& stops) {
    if (!item->isVisible() || !item->isEnabled()) {
        return;
    }
    if (item->activeFocusOnTab()) {
        stops.append(item);
    }
    const QQuickItem* content = isView(item) ? itemProperty(item, "contentItem") : nullptr;
    for (QQuickItem* child : item->childItems()) {
        if (child != content) {
            collect(child, stops);
            continue;
        }
        for (QQuickItem* row : rowsInOrder(item)) {
            collect(row, stops);
        }
    }
}

// The first (forward) or last Tab stop in the view's rows, making rows as
// needed; none when the rows made hold none, as in a list whose rows the
// arrows reach, so that a long list is not made row by row for nothing.
QQuickItem* edgeOfRows(QQuickItem* view, bool forward) {
    const QList<QQuickItem*> made = rowsInOrder(view);
    if (std::none_of(made.cbegin(), made.cend(),
                     [](QQuickItem* row) { return !tabStops(row).isEmpty(); })) {
        return nullptr;
    }
    const int count = rowCount(view);
    for (int slot = forward ? -1 : count; slot >= -1 && slot <= count; slot += forward ? 1 : -1) {
        if (QQuickItem* stop = edgeStop(rowAt(view, slot), forward)) {
            return stop;
        }
    }
    return nullptr;
}

// Where Tab goes once Qt's chain has reached candidate from outside the views
// that hold it: into the outermost of them, at its first or last row.
QQuickItem* entering(QQuickItem* candidate, bool forward) {
    QQuickItem* view = outermostView(candidate);
    if (view == nullptr) {
        return candidate;
    }
    QQuickItem* edge = edgeStop(view, forward);
    return edge != nullptr ? edge : candidate;
}

// The position of `from` in stops when it is a control that holds another
// (a group's header and its action button); else of the last (forward) or
// first stop that is `from` or inside it, such as a view and its rows; -1
// when none is.
qsizetype positionOf(const QList<QQuickItem*>& stops, const QQuickItem* from, bool forward) {
    if (const qsizetype own = stops.indexOf(from); own >= 0 && !isView(from)) {
        return own;
    }
    qsizetype found = -1;
    for (qsizetype index = 0; index < stops.size(); ++index) {
        if (stops[index] == from || from->isAncestorOf(stops[index])) {
            found = index;
            if (!forward) {
                break;
            }
        }
    }
    return found;
}

QQuickItem* stepInView(QQuickItem* view, QQuickItem* from, bool forward) {
    QQuickItem* row = rowOf(view, from);
    const int slot = row == nullptr ? noSlot : slotOf(view, row);
    if (slot == noSlot) {
        return nullptr;
    }
    const int step = forward ? 1 : -1;
    const QList<QQuickItem*> stops = tabStops(row);
    if (const qsizetype at = positionOf(stops, from, forward); at >= 0) {
        const qsizetype next = at + step;
        if (next >= 0 && next < stops.size()) {
            return stops[next];
        }
    }
    for (int other = slot + step; other >= -1 && other <= rowCount(view); other += step) {
        if (QQuickItem* next = edgeStop(rowAt(view, other), forward)) {
            return next;
        }
    }
    // Before the first row of a view that is a Tab stop itself: the view.
    if (!forward && isTabStop(view)) {
        return view;
    }
    // Past the view's last row (or before its first): what Qt's chain reaches
    // first outside the view.
    QQuickItem* outside = from;
    for (int walked = 0; walked < longestWalk; ++walked) {
        outside = outside->nextItemInFocusChain(forward);
        if (outside == nullptr || outside == from) {
            return nullptr;
        }
        if (!view->isAncestorOf(outside)) {
            break;
        }
    }
    if (QQuickItem* outer = innermostView(view)) {
        return stepInView(outer, view, forward);
    }
    return entering(outside, forward);
}

}  // namespace

bool isTabStop(const QQuickItem* item) {
    return item != nullptr && item->window() != nullptr && item->activeFocusOnTab() &&
           item->isVisible() && item->isEnabled();
}

QList<QQuickItem*> tabStops(QQuickItem* root) {
    QList<QQuickItem*> stops;
    if (root != nullptr) {
        collect(root, stops);
    }
    return stops;
}

QQuickItem* nextStop(QQuickItem* from, bool forward) {
    if (isView(from) && forward) {
        if (QQuickItem* inRows = edgeOfRows(from, forward)) {
            return inRows;
        }
    }
    if (QQuickItem* view = innermostView(from)) {
        return stepInView(view, from, forward);
    }
    QQuickItem* natural = from->nextItemInFocusChain(forward);
    return natural == nullptr || natural == from ? nullptr : entering(natural, forward);
}

QQuickItem* edgeStop(QQuickItem* root, bool forward) {
    if (root == nullptr || !root->isVisible() || !root->isEnabled()) {
        return nullptr;
    }
    if (isView(root)) {
        // A view that is a Tab stop itself comes before its rows.
        const bool isStop = root->activeFocusOnTab();
        if (forward && isStop) {
            return root;
        }
        QQuickItem* inRows = edgeOfRows(root, forward);
        return inRows != nullptr ? inRows : isStop ? root : nullptr;
    }
    if (forward && root->activeFocusOnTab()) {
        return root;
    }
    const QList<QQuickItem*> children = root->childItems();
    for (qsizetype index = 0; index < children.size(); ++index) {
        if (QQuickItem* stop =
                edgeStop(children[forward ? index : children.size() - 1 - index], forward)) {
            return stop;
        }
    }
    return !forward && root->activeFocusOnTab() ? root : nullptr;
}

}  // namespace tandor::ui::focus_chain
