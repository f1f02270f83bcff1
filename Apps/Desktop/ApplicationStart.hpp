#pragma once

namespace tandor {

// How every program that shows the application's views starts: main(), the
// desktop tests, the screenshot driver and the window benchmarks alike.
namespace ApplicationStart {

// Before the QGuiApplication and any other thread: starts the image library
// on this thread. Thumbnails and photo fingerprints start it on a worker
// otherwise, where its change to the environment raced the window's thread
// reading it: a crash in getenv. Without the library images read as
// unreadable, so its failure stops nothing. Also sets how the C library
// gives memory back (MemoryRelease::returnLargeBlocks).
void beforeApplication();

// Once the QGuiApplication exists: the names the settings are kept under, and
// a desktop style that follows the application palette, light or dark, unless
// QT_QUICK_CONTROLS_STYLE chose another.
void nameAndStyle();

}  // namespace ApplicationStart
}  // namespace tandor
