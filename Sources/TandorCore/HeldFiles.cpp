/*
 * Gathers held files for the life of a scope, keeping instances on one thread as a stack: holder
 * points at the innermost, and each keeps the one it hid in outer_. hold gives a file to the
 * innermost, letting the oldest go at the cap. letGoOf copies what arrived and files the copy's
 * path as whole or in part.
 */
#include "TandorCore/HeldFiles.hpp"

#include <cstdio>
#include <utility>

namespace tandor {
namespace {

thread_local HeldFiles* holder = nullptr;

// Each held file keeps two descriptors open, three once something arrived.
constexpr std::size_t mostHeld = 256;

}  // namespace

// Takes the place of any enclosing instance until it ends.
HeldFiles::HeldFiles() : outer_(holder) {
    holder = this;
}

HeldFiles::~HeldFiles() {
    // Restored first, so files held after this point go to the outer instance.
    holder = outer_;
    const Kept kept = letGo();
    for (const auto& path : kept.whole) {
        std::fprintf(stderr, "tandor: what another program wrote was kept at %s\n", path.c_str());
    }
    for (const auto& path : kept.inPart) {
        std::fprintf(stderr, "tandor: part of what another program wrote was kept at %s\n",
                     path.c_str());
    }
}

HeldFiles::Kept HeldFiles::letGo() {
    while (!held_.empty()) {
        letGoOf(held_.front());
        held_.pop_front();
    }
    return std::exchange(kept_, {});
}

bool HeldFiles::hold(HeldFile& file) {
    if (holder == nullptr) {
        return false;
    }
    // At the cap the oldest file is looked at and closed before the new one is added.
    if (holder->held_.size() == mostHeld) {
        holder->letGoOf(holder->held_.front());
        holder->held_.pop_front();
    }
    holder->held_.push_back(std::move(file));
    return true;
}

void HeldFiles::letGoOf(HeldFile& file) {
    file.keepWhatArrived();
    if (const auto kept = file.keptAt()) {
        (file.isKeptWhole() ? kept_.whole : kept_.inPart).push_back(*kept);
    }
}

}  // namespace tandor
