/*
 * A thread-local pointer names the innermost gatherer. Each constructor saves it in outer_ and
 * takes its place, and the destructor puts it back.
 */
#include "TandorCore/KeptAsideNames.hpp"

namespace tandor {
namespace {

thread_local KeptAsideNames* gathering = nullptr;

}  // namespace

KeptAsideNames::KeptAsideNames() : outer_(gathering) {
    gathering = this;
}

KeptAsideNames::~KeptAsideNames() {
    gathering = outer_;
}

bool KeptAsideNames::keep(const std::string& name) {
    if (gathering == nullptr) {
        return false;
    }
    gathering->names_.push_back(name);
    return true;
}

}  // namespace tandor
