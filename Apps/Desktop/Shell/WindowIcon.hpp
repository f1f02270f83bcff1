#pragma once

#include <QIcon>

namespace tandor {

// The icon the window hands the desktop: the installed one, or the balloon
// built in where none is installed, as one square picture at each size that
// window managers and task bars draw (16 to 128 pixels). Qt sends every
// picture of a window's icon to the display server at start, and the theme
// holds sizes up to 512 pixels, ten times as many bytes.
QIcon windowIcon();

}  // namespace tandor
