import QtQuick
import QtQuick.Controls
import Tandor
import Tandor.Shared

// The area the current screen shows in, and where the keyboard's focus goes
// when a tab switch or a scan replaces the screen, so that a screen reader
// says where the keys are. Focus that went with the screen it replaced rests
// on the new screen, a panel named by its tab, and Tab goes on into it; focus
// that rests outside the screens (on a tab, on the pile's message, say) goes
// to the new screen's first control, or, when it has none, rests on this
// area, named by the tab; focus the new screen placed itself stays.
Loader {
    id: area

    // The window's focus ring, which finds a screen's first control.
    property FocusRing focusRing: null
    // The tab strip, whose current tab takes the focus from a screen without
    // a control.
    property ViewTabBar tabBar: null
    // The summary above the screens, which a scan's results focus first.
    property Item header: null
    // The current tab's name, in the current language.
    property string title
    // What fills the area: see ContentView::Route.
    property string route
    // The System Data screen's measurements while that screen shows, for the
    // toolbar's Measure Again.
    readonly property SystemDataModel systemData:
        item !== null && item.objectName === "systemDataView" ? item.model : null

    // Set while a scan runs until its results have focus.
    property bool scanned: false

    // When a scan replaces the screen holding the focus, or a switch by keys
    // comes from outside the screens, the focus rests here until the new
    // screen takes it: a screen reader then says the tab's name, where it
    // would read all the text of the nameless panel around, or, left on the
    // destroyed control, nothing at all.
    Accessible.role: Accessible.Pane
    Accessible.name: named && !backFromPopup ? title : ""
    // Unset from the moment the focus goes from this area itself to the
    // screen, or to a place waiting for one (see enterTab), until it leaves
    // the area: a screen reader holds on to the object it last spoke of, and
    // would take a panel of this area's name and place for it, saying nothing
    // as the focus goes there.
    property bool named: true
    property Item lastFocused: null

    // Where the focus waits while a switch by keys replaces the screen it was
    // in (see enterTab): a panel of the screen's place and size, named by the
    // tab it brings, made anew for each switch and gone once the focus leaves
    // it. A screen reader says nothing when the object it last spoke of takes
    // the focus again, even under a new name, and takes two panels of one
    // name and place for one: through this area itself, switches a moment
    // apart went unsaid, the last one too.
    Component {
        id: waitingPlace
        Item {
            required property string title
            width: area.width
            height: area.height
            Accessible.role: Accessible.Pane
            Accessible.name: title
            onActiveFocusChanged: {
                if (!activeFocus)
                    destroy()
            }
        }
    }

    // Tab from the screen the focus rests on, or from this area around it
    // (see enterTab), goes to its first control, and Shift+Tab to its tab,
    // where the window's order of items would lead it into the pile.
    Keys.onTabPressed: event => {
        event.accepted = area.resting() && area.focusRing.focusFirstIn(area.item)
    }
    Keys.onBacktabPressed: event => {
        event.accepted = area.resting() && area.tabBar !== null
            && area.focusRing.focusFirstIn(area.tabBar.buttonOf(area.tabBar.selection))
    }
    function resting() {
        const on = area.Window.activeFocusItem
        return area.item !== null && (on === area.item || on === area) && area.focusRing !== null
    }

    // A panel named by its tab while the focus rests on it (see enterTab, or
    // when the control that had it went); nameless once the focus moves in,
    // so that the name is not read twice, with the area's, on the way to a
    // control within.
    Connections {
        target: area
        function onLoaded() {
            const screen = area.item
            screen.Accessible.role = Accessible.Pane
            screen.activeFocusChanged.connect(() => {
                screen.Accessible.name = screen.activeFocus ? area.title : ""
            })
        }
    }

    // A popup the screen made (a tip, a menu) lies outside the area, and the
    // focus coming back from it would enter the area anew, which a screen
    // reader says with the screen's name as if the screen had changed. The
    // name is withheld from the moment the focus goes into such a popup until
    // it leaves the screen, or another screen shows.
    property bool backFromPopup: false
    onTitleChanged: backFromPopup = false
    Connections {
        target: area.Window.window
        function onActiveFocusItemChanged() {
            // The window's root holds the focus for a moment as a popup
            // closes: no control, and no leaving.
            const focused = area.Window.activeFocusItem
            if (focused === null || focused.parent === null)
                return
            if (focused === area || !area.holds(focused))
                area.named = true
            else if (area.lastFocused === area && focused.parent === area)
                area.named = false
            area.lastFocused = focused
            if (area.overlaid(focused) && FocusPlace.isInside(area, focused))
                area.backFromPopup = true
            else if (!area.holds(focused))
                area.backFromPopup = false
        }
    }

    // Whether the item lies in a popup over the window.
    function overlaid(item) {
        for (let inner = item; inner !== null; inner = inner.parent) {
            if (inner === area.Overlay.overlay)
                return true
        }
        return false
    }

    // Whether the item lies within the area.
    function holds(item) {
        let inside = item
        while (inside !== null && inside !== area)
            inside = inside.parent
        return inside !== null
    }

    // A scan replaces the screen the user was on, and the control that had
    // focus with it: focus goes on to how much the scan found, or, without
    // the summary, to the first control of the results, or to the current tab
    // when they have none, as a desktop application moves focus into the
    // content that replaced it. Focus the user has taken elsewhere in the
    // meantime stays there.
    function focusResults() {
        area.scanned = false
        const window = area.Window.window
        const focused = window === null ? null : window.activeFocusItem
        if (area.focusRing === null
                || (focused !== null && focused.activeFocusOnTab && !area.holds(focused)
                    && focused.objectName !== "scanButton"))
            return
        if (!(area.header !== null && area.header.visible && area.focusRing.focusFirstIn(area.header))
                && !area.focusRing.focusFirstIn(area.item))
            area.focusRing.focusFirstIn(area.tabBar.buttonOf(area.tabBar.selection))
    }

    // Shows the tab of this title, chosen by keys, through show(), and moves
    // the focus as this file's opening says.
    function enterTab(title, show) {
        const before = area.Window.activeFocusItem
        const fromScreen = before !== null && area.holds(before)
        const screenBefore = area.item
        // A control within the screen is not destroyed with it at once: the
        // focus it would leave as it goes reaches a screen reader from an
        // object half gone, and nothing is said of the new screen. The focus
        // waits on a place named already by the new tab instead: a screen
        // reader says it with the new screen in it, and nothing more as the
        // focus goes on to the screen of that name. Waiting on the tab, it
        // read the tab out first.
        if (fromScreen)
            waitingPlace.createObject(area, { title: title }).forceActiveFocus(Qt.OtherFocusReason)
        show()
        const focused = area.Window.activeFocusItem
        // What the new screen opened over itself as it came (a tour) holds
        // the keys: taken from it, they would rest behind it, out of reach.
        if (focused !== null && focused !== before && area.overlaid(focused))
            return
        // Before a scan and while one runs, every tab shows one screen: the
        // focus left on it is no news of the tab.
        const screenStayed = area.item === screenBefore
        if (area.focusRing === null
                || (!(fromScreen && screenStayed) && focused !== null && focused.activeFocusOnTab
                    && area.holds(focused)))
            return
        // From within the screen, whose focused control went, a screen reader
        // says no more than the next control it is told of: the focus rests on
        // the screen itself, named by its tab, and Tab goes on into it.
        if (fromScreen && area.item !== null) {
            area.item.Accessible.name = area.title
            area.item.forceActiveFocus(Qt.OtherFocusReason)
            return
        }
        // From elsewhere, the area named by the tab is new around the first
        // control, and a screen reader says it with the control. A screen
        // that stayed is laid out: the focus goes straight to its first
        // control, where the area would hand it on to the control the screen
        // last had focused, which a screen reader said on the way (a bare
        // "panel" for a nameless one).
        if (screenStayed) {
            area.focusFirstInScreen()
            return
        }
        if (focused === null || !area.holds(focused))
            area.forceActiveFocus(Qt.OtherFocusReason)
        area.focusFirstOnceLaidOut()
    }

    // A screen without a control leaves the focus on the area that waited
    // for it, which a screen reader said by the tab's name: the tab, taking
    // the focus from there, said it again.
    function focusFirstInScreen() {
        if (!area.focusRing.focusFirstIn(area.item) && area.Window.activeFocusItem !== area)
            area.focusRing.focusFirstIn(area.tabBar.buttonOf(area.tabBar.selection))
    }

    // A screen just made is laid out in the next frame: until then its lists
    // have made no row, and the first control Tab reaches would be one deep
    // in the page. The focus the area took meanwhile goes on then, unless it
    // went elsewhere.
    function focusFirstOnceLaidOut() {
        const window = area.Window.window
        if (window === null) {
            area.focusFirstInScreen()
            return
        }
        const screen = area.item
        const resting = area.Window.activeFocusItem
        const focusFirst = () => {
            window.afterAnimating.disconnect(focusFirst)
            if (area.item === screen && area.Window.activeFocusItem === resting)
                area.focusFirstInScreen()
        }
        window.afterAnimating.connect(focusFirst)
        window.requestUpdate()
    }
}
