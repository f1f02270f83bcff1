#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>

#include "TandorCore/NoReplaceRename.hpp"

namespace tandor {

// What became of an entry that was to be removed in one step.
struct StepRemoval {
    enum class Result {
        // The entry judged was removed.
        removed,
        // Nothing was at the name.
        absent,
        // The entry was not the one sought, or could not be set aside or
        // removed, and is at its name (error says why when it failed).
        kept,
        // The entry stays in the same folder under strandedName: it could not
        // be put back because its name was taken again, or it was to be kept
        // aside (see WhenItStays). error says why when something failed.
        stranded,
    };
    Result result = Result::absent;
    int error = 0;
    std::string strandedName;
};

// What the entry set aside must still share with the one judged at its name
// for it to go.
enum class Sameness {
    // Its device and inode.
    entry,
    // Its device and inode, size and modification time: unwritten since.
    unwrittenEntry,
};

// What becomes of the entry set aside that is still the one judged but
// cannot be removed, or cannot be looked at to tell.
enum class WhenItStays {
    // It goes back to its name.
    putBack,
    // It stays under its private name: for an entry that has just been given
    // its place under another name, where the name it had is no longer its own.
    keepAside,
};

// How removeSetAside sets an entry aside and judges it there.
struct SetAside {
    Sameness sameness = Sameness::unwrittenEntry;
    WhenItStays whenItStays = WhenItStays::putBack;
    // The key of its private name (see setAsideName).
    std::string key;
    // The rename and unlink it makes.
    RenameCalls calls = RenameCalls::system();
};

// Removes the entry at name in folder, judged there as judged, so that
// whatever takes the name meanwhile is never removed in its place. The entry
// is first renamed, in one step, to a fresh private name in the same folder;
// only the renamed entry is then judged (it must still be the one judged, see
// Sameness) and removed, or put back. A folder is removed only when it is
// empty. A save that renames a new version over name either lands before the
// rename, and is put back, or after, and stays where it landed. name may lead
// through folders below folder; the private name is then beside it there.
StepRemoval removeSetAside(int folder, const std::string& name, const struct stat& judged,
                           const SetAside& how);

// Removes the entry at name in folder only when isTheOne accepts it, through
// removeSetAside: the entry set aside must be the one isTheOne saw at name,
// unwritten since, and is put back otherwise. afterJudging, when given, is
// called once isTheOne has accepted the entry, right before it is set aside. A
// caller that must find the entry again after a kill gives a key of its own
// for its private name.
StepRemoval removeInOneStep(int folder, const std::string& name,
                            const std::function<bool(const struct stat&)>& isTheOne,
                            const std::function<void()>& afterJudging = {},
                            const std::string& key = {});

}  // namespace tandor
