#pragma once

#include <deque>
#include <string>
#include <vector>

#include "TandorCore/HeldFile.hpp"

namespace tandor {

// Keeps open, on this thread and while it lives, the files renames onto a
// reservation held at the names they took (see HeldFile), so that what
// another program writes into one after its rename is still seen when a batch
// of moves ends: letGo looks at each again and keeps what arrived. Without
// one on the thread, a held file is looked at right after its rename and let
// go. An inner one gathers alone until it ends.
class HeldFiles {
  public:
    // Where what other programs wrote at the names was kept.
    struct Kept {
        std::vector<std::string> whole;
        // Copies that may lack some of what was written: it kept coming.
        std::vector<std::string> inPart;
    };

    HeldFiles();
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;
    // Lets go of what is still held, saying on the standard error where what
    // arrived was kept.
    ~HeldFiles();

    // Looks at every file held once more, keeps what arrived since its last
    // look, and closes it.
    Kept letGo();

    // Hands the file to the one gathering on this thread, which holds no more
    // than a few hundred at once and lets the oldest go first; false, the file
    // untouched, when none gathers.
    static bool hold(HeldFile& file);

  private:
    void letGoOf(HeldFile& file);

    HeldFiles* outer_;
    std::deque<HeldFile> held_;
    Kept kept_;
};

}  // namespace tandor
