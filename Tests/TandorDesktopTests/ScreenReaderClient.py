# A client of the accessibility bus that follows a program as a screen reader
# does: it listens for the events a screen reader hears, asks who sent each,
# and reads the whole tree of the program's windows once they show. Prints
# "ready" once it has read the tree, then keeps listening until it is ended.
#
#   ScreenReaderClient.py PID    the program's process
import sys
import time

import pyatspi

LISTENED = ["object:state-changed", "object:children-changed", "object:property-change",
            "object:text-changed", "object:bounds-changed", "focus:", "window:activate",
            "window:deactivate", "window:create", "window:destroy"]


def ask(event):
    try:
        event.source.name
        event.source.getRoleName()
        event.source.getState()
    except Exception:
        pass


def read(node, depth=0):
    if node is None or depth > 60:
        return 0
    try:
        node.name
        node.getRoleName()
        node.getState()
        count = node.childCount
    except Exception:
        return 0
    read_count = 1
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        read_count += read(child, depth + 1)
    return read_count


# Known by its process: its name, read before the program has set it, would
# stay empty in the bus library's cache.
def application_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        try:
            if application is not None and application.get_process_id() == pid:
                return application
        except Exception:
            pass
    return None


def main():
    pid = int(sys.argv[1])
    for event in LISTENED:
        pyatspi.Registry.registerEventListener(ask, event)
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        application = application_of(pid)
        # The window is read once its content shows, more than the window alone.
        if application is not None and read(application) > 20:
            print("ready", flush=True)
            pyatspi.Registry.start()
            return 0
        time.sleep(0.2)
    print("the program never showed a window on the accessibility bus", file=sys.stderr, flush=True)
    return 1


sys.exit(main())
