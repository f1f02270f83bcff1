#pragma once

#include <cstddef>
#include <functional>

namespace tandor {

// Runs body(i) once for every i below count on the worker threads and the
// calling thread, and returns when every call has finished. What the caller
// wrote before the loop is visible to every call, and what every call wrote is
// visible to the caller afterwards. Loops nest: a body may run a loop of its
// own. An exception thrown by a body reaches the caller.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body);

// As parallelFor, except that while the calling thread waits for the other
// threads it runs only this loop's bodies, never work of an enclosing loop: for
// a caller in the middle of using state that belongs to its thread.
void isolatedParallelFor(std::size_t count, const std::function<void(std::size_t)>& body);

}  // namespace tandor
