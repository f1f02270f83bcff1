#pragma once

#include <string_view>

namespace tandor {

// What the arguments after the program path ask of the window mode, read
// before any Qt object exists (the assistant mode is chosen before, by its
// own argument alone). Qt's own options, such as -platform or -session,
// which a session manager passes back on restart, are left to Qt; their
// values are remembered where they decide whether a display is needed.
struct CommandLine {
    enum class Request { window, help, version, misuse };

    Request request = Request::window;
    // For a misuse: the first argument neither Tandor nor Qt knows, or Qt's
    // option that ends the line without its value.
    std::string_view misused;
    bool valueMissing = false;
    // The value of Qt's -platform and -display options, empty when absent.
    std::string_view platform;
    std::string_view display;

    // The first of -h/--help and -v/--version anywhere among the arguments
    // decides; otherwise an unknown argument, or an option without its
    // value, is a misuse.
    static CommandLine read(int argc, char** argv);

    // Whether the window can open: a display is named (DISPLAY,
    // WAYLAND_DISPLAY or -display), or the platform asked for (-platform,
    // else QT_QPA_PLATFORM) draws without one, as offscreen does.
    bool hasGraphicalSession() const;
};

}  // namespace tandor
