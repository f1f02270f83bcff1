#include <QtQml/qqmlextensionplugin.h>

#include <QGuiApplication>
#include <cstdio>
#include <string_view>

#include "ApplicationStart.hpp"
#include "CommandLine.hpp"
#include "MainWindowStart.hpp"
#include "Shell/DesktopAppearance.hpp"
#include "Shell/ScreenReaderArrival.hpp"
#include "Shell/WindowIcon.hpp"
#include "TandorAssistant/AssistantLaunch.hpp"
#include "TandorCore/DescriptorLimit.hpp"
#include "TandorShared/Texts.hpp"

Q_IMPORT_QML_PLUGIN(TandorPlugin)
Q_IMPORT_QML_PLUGIN(Tandor_SharedPlugin)

namespace {

constexpr std::string_view help = R"(Usage: tandor [--mcp | --help | --version]

Tandor helps you free disk space in your home folder. Without an option it
opens its window.

  --mcp          serve AI assistants over the Model Context Protocol on
                 standard input and output, without a window
  -h, --help     print this help and exit
  -v, --version  print the version and exit
)";

constexpr std::string_view version = "Tandor " TANDOR_VERSION "\n";

constexpr std::string_view noGraphicalSession =
    "Tandor needs a graphical session (DISPLAY or WAYLAND_DISPLAY is not set); use --mcp for the "
    "assistant server\n";

int print(std::string_view text, std::FILE* stream) {
    std::fwrite(text.data(), 1, text.size(), stream);
    return std::fflush(stream) == 0 ? 0 : 1;
}

// An argument tandor cannot use: what was wrong, then the usage, on standard
// error; status 2, as for any command's misuse.
int refuse(const tandor::CommandLine& line) {
    const int length = static_cast<int>(line.misused.size());
    if (line.valueMissing) {
        std::fprintf(stderr, "tandor: the option '%.*s' needs a value\n", length,
                     line.misused.data());
    } else {
        std::fprintf(stderr, "tandor: unknown option '%.*s'\n", length, line.misused.data());
    }
    print(help, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Moves across disks keep a folder open per level of the tree moved.
    tandor::raiseDescriptorLimit();
    // The assistant mode is chosen before any Qt object exists: it needs no
    // display and must run on a headless machine. Only the exact argument
    // counts, at any position (the program path included).
    for (int index = 0; index < argc; ++index) {
        if (std::string_view(argv[index]) == "--mcp") {
            tandor::AssistantLaunch::run();
        }
    }
    // Answered before any Qt object exists too, so that they need no display;
    // without one, Qt would abort where the window opens.
    const tandor::CommandLine line = tandor::CommandLine::read(argc, argv);
    switch (line.request) {
        case tandor::CommandLine::Request::help:
            return print(help, stdout);
        case tandor::CommandLine::Request::version:
            return print(version, stdout);
        case tandor::CommandLine::Request::misuse:
            return refuse(line);
        case tandor::CommandLine::Request::window:
            break;
    }
    if (!line.hasGraphicalSession()) {
        print(noGraphicalSession, stderr);
        return 1;
    }

    // Qt reads whether a screen reader runs only once, at start, so a screen
    // reader turned on later would never see the window. Registering with the
    // session's accessibility bus whenever it has one, as other desktop
    // applications do, lets it find Tandor at any time.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }
    tandor::ApplicationStart::beforeApplication();
    QGuiApplication application(argc, argv);
    tandor::ApplicationStart::nameAndStyle();
    QGuiApplication::setApplicationVersion(TANDOR_VERSION);
    QGuiApplication::setDesktopFileName(QStringLiteral(TANDOR_APP_ID));
    // The installed icon, so the task bar shows the menu entry's.
    QGuiApplication::setWindowIcon(tandor::windowIcon());
    // Dark where the desktop prefers dark, before the first frame if the
    // portal answers in time.
    tandor::DesktopAppearance appearance;
    tandor::ui::Texts::installQtTranslations();

    const tandor::MainWindowStart start;
    if (start.window() == nullptr) {
        return 1;
    }
    // A screen reader started later hears which control has the focus.
    const tandor::ScreenReaderArrival screenReaderArrival;
    return QGuiApplication::exec();
}
