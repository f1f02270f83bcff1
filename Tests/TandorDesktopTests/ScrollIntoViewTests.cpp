/*
 * Tests positionShowing, which picks the scroll position along one axis that shows a span from
 * start to end while moving as little as possible. Each case gives a view, a span and the position
 * expected, and the case's label is printed on a mismatch.
 */
#include <gtest/gtest.h>

#include "TandorShared/ScrollIntoView.hpp"

namespace tandor {
namespace {

using ui::scroll_into_view::AxisView;
using ui::scroll_into_view::positionShowing;

TEST(ScrollIntoView, ScrollsTheLeastThatShowsTheSpan) {
    struct Case {
        const char* what;
        AxisView view;
        double start;
        double end;
        double position;
    };
    const AxisView page{100, 200, 0, 1000};
    // Worked through the cases: a span already inside 100 to 300 keeps position 100. A span below
    // the view brings its end to the far edge, 420 − 200 = 220. A span longer than 200 lines up
    // its start, 350. The margin case stops at -8.
    const Case cases[] = {
        {"shown already", page, 150, 250, 100},
        {"above the view", page, 40, 80, 40},
        {"below the view", page, 350, 420, 220},
        {"taller than the view: its start", page, 350, 700, 350},
        {"before the leading margin", {10, 200, -8, 1000}, -20, 30, -8},
        {"at the content's end", page, 1150, 1180, 980},
        {"past a list's estimate of its rows", {0, 200, 0, 300}, 580, 620, 420},
        {"a view that cannot scroll", {50, 200, 0, 0.4}, 400, 450, 50},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(positionShowing(c.view, c.start, c.end), c.position) << c.what;
    }
}

}  // namespace
}  // namespace tandor
