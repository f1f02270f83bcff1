#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>

namespace tandor {

// What became of an entry that was to be removed in one step.
struct StepRemoval {
    enum class Result {
        // The entry judged was removed.
        removed,
        // Nothing was at the name.
        absent,
        // The entry was not the one sought, or could not be removed, and is
        // back at its name (error says why when it failed).
        kept,
        // The entry could not be put back because its name was taken again:
        // it stays in the same folder under strandedName.
        stranded,
    };
    Result result = Result::absent;
    int error = 0;
    std::string strandedName;
};

// Removes the entry at name in folder only when isTheOne accepts it, so that
// whatever takes the name meanwhile is never removed in its place. The entry
// is first renamed, in one step, to a fresh private name in the same folder;
// only the renamed entry is then judged (it must still be the one
// isTheOne saw at name, same size and modification time) and removed, or put
// back. A folder is removed only when it is empty. A save that renames a new
// version over name either lands before the rename, and is put back, or
// after, and stays where it landed. afterJudging, when given, is called once
// isTheOne has accepted the entry, right before it is set aside. The private
// name is privatePrefix and a fresh random part: a caller that must find the
// entry again after a kill gives a prefix of its own.
StepRemoval removeInOneStep(int folder, const std::string& name,
                            const std::function<bool(const struct stat&)>& isTheOne,
                            const std::function<void()>& afterJudging = {},
                            const std::string& privatePrefix = ".tandor-removing-");

}  // namespace tandor
