#pragma once

#include <string>
#include <vector>

namespace tandor {

// Gathers, on this thread and while it lives, the private names under which
// a rename without replacing kept a moved file's old name (see
// renameWithoutReplacing), so that the caller can say where they are with the
// rest of its outcome. Each name is relative to the folder the rename's from
// was, as from is. Without one on the thread, they are said on the standard
// error. An inner one gathers alone until it ends.
class KeptAsideNames {
  public:
    KeptAsideNames();
    KeptAsideNames(const KeptAsideNames&) = delete;
    KeptAsideNames& operator=(const KeptAsideNames&) = delete;
    ~KeptAsideNames();

    const std::vector<std::string>& names() const { return names_; }

    // Hands name to the one gathering on this thread; false when none does.
    static bool keep(const std::string& name);

  private:
    KeptAsideNames* outer_;
    std::vector<std::string> names_;
};

}  // namespace tandor
