/*
 * Wraps TBB's parallel_for. The caller sends on thread_hand_off before the loop and receives after
 * it, and each body receives first and sends last.
 */
#include "TandorScanner/ParallelLoop.hpp"

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "TandorScanner/ThreadHandOff.hpp"

namespace tandor {

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) {
    thread_hand_off::send(&body);
    tbb::parallel_for(std::size_t{0}, count, [&body](std::size_t index) {
        thread_hand_off::receive(&body);
        body(index);
        thread_hand_off::send(&body);
    });
    thread_hand_off::receive(&body);
}

void isolatedParallelFor(std::size_t count, const std::function<void(std::size_t)>& body) {
    // Isolation keeps the waiting thread from taking tasks of an enclosing loop.
    tbb::this_task_arena::isolate([&] { parallelFor(count, body); });
}

}  // namespace tandor
