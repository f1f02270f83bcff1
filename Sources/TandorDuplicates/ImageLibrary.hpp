#pragma once

namespace tandor {

// Starts the image library for the process, as the first decode would. It
// writes to the environment as it starts, and a thread reading the environment
// meanwhile can read freed memory, so a program that reads images on workers
// starts it before any other thread runs. False when it cannot start: images
// are then reported as unreadable.
bool startImageLibrary();

}  // namespace tandor
