#pragma once

#include <string>

namespace tandor::TrashName {

// The names an item gets in a Trash's files/ folder. Pure: which of them is
// free is found out elsewhere, by reserving its info file.

// The item called name's candidate with this number: "name" for 1, then
// "stem 2.ext", "stem 3.ext", ... A name that leaves no room for its info
// file's ".trashinfo" loses the end of its stem, cut between UTF-8
// characters, so that the counter and the extension stay; an extension that
// would take more than half of the room is no real extension and is cut with
// the rest of the name.
std::string candidate(const std::string& name, unsigned long long number);

// Whether candidate(name, number) gives trashed for some number.
bool isCandidate(const std::string& trashed, const std::string& name);

}  // namespace tandor::TrashName
