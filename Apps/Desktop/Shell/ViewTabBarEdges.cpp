/*
 * Keeps the tab row's scroll offset, its width and the viewport's width, and derives from these
 * three the hidden edges, the fade stops and the scroll targets the QML strip binds to. Each
 * setter emits edgesChanged only on a real change, and every derived property is recomputed from
 * the stored fields on read. The static overloads take the geometry as arguments, and each
 * instance overload passes its stored fields to them.
 */
#include "Shell/ViewTabBarEdges.hpp"

#include <algorithm>

namespace tandor {
namespace {

// The largest contentX: the row's end at the viewport's end (0 when it fits).
double maximumContentX(double contentWidth, double viewportWidth) {
    // For example, a row 500 wide in a 300 viewport can scroll to 200; a row 200 wide gives 0, so
    // the row never scrolls past its start.
    return std::max(0.0, contentWidth - viewportWidth);
}

}  // namespace

ViewTabBarEdges::ViewTabBarEdges(QObject* parent) : QObject(parent) {
}

void ViewTabBarEdges::setContentX(double value) {
    // The equality check keeps bindings from re-evaluating when QML writes back the same value.
    if (value != contentX_) {
        contentX_ = value;
        emit edgesChanged();
    }
}

void ViewTabBarEdges::setContentWidth(double value) {
    if (value != contentWidth_) {
        contentWidth_ = value;
        emit edgesChanged();
    }
}

void ViewTabBarEdges::setViewportWidth(double value) {
    if (value != viewportWidth_) {
        viewportWidth_ = value;
        emit edgesChanged();
    }
}

bool ViewTabBarEdges::leadingHidden(double minX) {
    // minX is -contentX: a row scrolled by 1 point still counts as showing its start, but one
    // scrolled by 3 points hides it.
    return minX < -tolerance;
}

bool ViewTabBarEdges::trailingHidden(double maxX, double viewportWidth) {
    // For example, a row 500 wide at contentX 0 in a 300 viewport has maxX 500, beyond 302, so the
    // trailing side hides buttons.
    return maxX > viewportWidth + tolerance;
}

bool ViewTabBarEdges::leadingHidden() const {
    return leadingHidden(-contentX_);
}

bool ViewTabBarEdges::trailingHidden() const {
    return trailingHidden(contentWidth_ - contentX_, viewportWidth_);
}

double ViewTabBarEdges::leadingFadeEnd() const {
    return leadingHidden() ? fadeShare : 0;
}

double ViewTabBarEdges::trailingFadeStart() const {
    return trailingHidden() ? 1 - fadeShare : 1;
}

double ViewTabBarEdges::chevronTarget(bool leading, double contentX, double contentWidth,
                                      double viewportWidth) {
    // For example, with a 400 viewport the step is 300: from contentX 100 the leading chevron
    // gives -200, clamped to 0, and with a 1000 row the trailing one gives 400, within the maximum
    // of 600.
    const double step = viewportWidth * 0.75;
    const double target = leading ? contentX - step : contentX + step;
    return std::clamp(target, 0.0, maximumContentX(contentWidth, viewportWidth));
}

double ViewTabBarEdges::chevronTarget(bool leading) const {
    return chevronTarget(leading, contentX_, contentWidth_, viewportWidth_);
}

double ViewTabBarEdges::revealTarget(double x, double width, double margin, double contentX,
                                     double contentWidth, double viewportWidth) {
    // Within the margin of an edge, a button lies under that edge's chevron.
    double target = contentX;
    // For example, with margin 40, contentX 100 and viewport 300, a button at x 110 gives 70; one
    // at 350, 50 wide, ends at 440, past 400, so the target is 140. The leading test comes first
    // and wins when both edges fail.
    if (x - margin < contentX) {
        target = x - margin;
    } else if (x + width + margin > contentX + viewportWidth) {
        target = x + width + margin - viewportWidth;
    }
    return std::clamp(target, 0.0, maximumContentX(contentWidth, viewportWidth));
}

double ViewTabBarEdges::revealTarget(double x, double width) const {
    // The chevrons (26 points and padding) cover the edges: keep clear of them.
    return revealTarget(x, width, 40, contentX_, contentWidth_, viewportWidth_);
}

}  // namespace tandor
