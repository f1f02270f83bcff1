#pragma once

namespace tandor {

// Raises this process's soft limit of open files to its hard limit, as far as
// the system allows, and leaves it as it is otherwise. A move walks a tree
// through one open folder a level on each side, so the common soft limit of
// 1,024 stops it at about 510 levels; past the hard limit, opening fails with
// "Too many open files" and the move is refused cleanly. Called once at start.
void raiseDescriptorLimit();

}  // namespace tandor
