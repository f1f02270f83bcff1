#pragma once

#include <QList>

class QQuickItem;

// The order in which Tab visits the controls of a window. Qt's own chain
// follows the order in which items were made, which a list or grid view
// breaks: its delegates are made as they scroll in, in any order, and the
// ones out of view do not exist. Here a view's rows come in model order, and
// a step past the last row made asks the view to make the next one.
namespace tandor::ui::focus_chain {

// The nearest item above `item` that inherits the class named, or null.
QQuickItem* innermostAncestor(const QQuickItem* item, const char* className);

// Whether Tab stops at the item: in a window, shown, enabled and taking
// focus on Tab.
bool isTabStop(const QQuickItem* item);

// The Tab stops inside root (root included) in Tab order, with the rows of
// every view in model order; only the rows a view has made.
QList<QQuickItem*> tabStops(QQuickItem* root);

// The Tab stop Tab (forward) or Shift+Tab goes to from `from`, when a view
// changes where Qt's own chain would go; null when Qt's chain is right.
QQuickItem* nextStop(QQuickItem* from, bool forward);

// The first (forward) or last Tab stop inside root in Tab order, making the
// rows of its views as needed; null when it has none.
QQuickItem* edgeStop(QQuickItem* root, bool forward);

}  // namespace tandor::ui::focus_chain
