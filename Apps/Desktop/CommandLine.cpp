/*
 * Classifies the program's arguments before Qt starts and tells whether a display is reachable.
 * read makes two passes: a help or version flag anywhere wins outright; otherwise every argument
 * must be a Qt option with a value, a Qt switch or a joined Qt option, and each valued option
 * consumes the next argument. The -platform and -display values are kept for hasGraphicalSession,
 * which weighs them against DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM. The string_views point
 * into argv and the environment, so a CommandLine must not outlive them.
 */
#include "CommandLine.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tandor {
namespace {

// Qt's documented options for every graphical application (and Qt Quick
// Controls' -style), without their leading dash. Qt takes each with one dash
// or two.
constexpr std::array<std::string_view, 12> qtOptionsWithValue = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
// Qt options that take no value.
constexpr std::array<std::string_view, 1> qtSwitches = {"reverse"};
// Options Qt reads only as "-name=value".
constexpr std::array<std::string_view, 2> qtOptionsJoined = {"qmljsdebugger=", "style="};

template <std::size_t size>
bool contains(const std::array<std::string_view, size>& names, std::string_view name) {
    // Linear search, which is enough for these short lists.
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The option's name without its one or two leading dashes; empty for an
// argument that is no option.
std::string_view optionName(std::string_view argument) {
    // A lone "-", or any argument without a leading dash, gives an empty name, which matches no
    // list and so counts as a misuse.
    if (argument.size() < 2 || argument[0] != '-') {
        return {};
    }
    // "-style" and "--style" both give "style"; a third dash stays in the name.
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument;
}

bool isQtJoinedOption(std::string_view name) {
    // Prefix match, so "-style=fusion" and "--style=fusion" both pass.
    return std::any_of(qtOptionsJoined.begin(), qtOptionsJoined.end(),
                       [&](std::string_view prefix) { return name.starts_with(prefix); });
}

std::string_view environment(const char* name) {
    // An unset variable reads as empty, just like one set to an empty value.
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// Whether every platform of a list such as "wayland;xcb" needs a display
// server to draw on.
bool needsDisplayServer(std::string_view platforms) {
    while (!platforms.empty()) {
        // Each ';'-separated entry is checked, and anything after a ':' is dropped. For
        // "wayland;xcb" both entries need a server and the result is true; "offscreen" returns
        // false at once.
        const std::size_t end = std::min(platforms.find(';'), platforms.size());
        std::string_view platform = platforms.substr(0, end);
        platform = platform.substr(0, platform.find(':'));
        if (platform != "xcb" && !platform.starts_with("wayland")) {
            return false;
        }
        // Clamped removal: the last entry, which has no ';', empties the view and ends the loop.
        platforms.remove_prefix(std::min(end + 1, platforms.size()));
    }
    return true;
}

}  // namespace

CommandLine CommandLine::read(int argc, char** argv) {
    CommandLine line;
    // The first pass runs before any misuse check, so "--bogus --help" still asks for help.
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument(argv[index]);
        if (argument == "--help" || argument == "-h") {
            line.request = Request::help;
            return line;
        }
        if (argument == "--version" || argument == "-v") {
            line.request = Request::version;
            return line;
        }
    }
    for (int index = 1; index < argc; ++index) {
        const std::string_view name = optionName(argv[index]);
        if (contains(qtOptionsWithValue, name)) {
            // A valued option at the end of the line is a misuse with valueMissing set.
            if (index + 1 == argc) {
                line.request = Request::misuse;
                line.misused = argv[index];
                line.valueMissing = true;
                return line;
            }
            // The value is consumed, so the loop skips it as an argument.
            const std::string_view value(argv[++index]);
            if (name == "platform") {
                line.platform = value;
            } else if (name == "display") {
                line.display = value;
            }
        } else if (!contains(qtSwitches, name) && !isQtJoinedOption(name)) {
            line.request = Request::misuse;
            line.misused = argv[index];
            return line;
        }
    }
    return line;
}

bool CommandLine::hasGraphicalSession() const {
    // Any named display is enough, whatever platform was asked for.
    if (!environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty() ||
        !display.empty()) {
        return true;
    }
    // -platform overrides QT_QPA_PLATFORM. If neither is given, there is no session.
    const std::string_view asked = platform.empty() ? environment("QT_QPA_PLATFORM") : platform;
    return !asked.empty() && !needsDisplayServer(asked);
}

}  // namespace tandor
