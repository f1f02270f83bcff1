#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tandor {

// Where a freedesktop.org Trash keeps things: each item under its name in
// files/, and beside it in info/ the file "<name>.trashinfo" that says where
// the item came from. Computed only: nothing here looks at the disk.
class TrashPaths {
  public:
    static constexpr std::string_view filesName = "files";
    static constexpr std::string_view infoName = "info";
    // What an info file's name adds to the name of its item in files/.
    static constexpr std::string_view infoSuffix = ".trashinfo";

    explicit TrashPaths(std::string trash);

    const std::string& path() const { return trash_; }
    std::string files() const;
    std::string info() const;

    // The item called name in files/, and its info file in info/.
    std::string item(std::string_view name) const;
    std::string infoFile(std::string_view name) const;

    // "<name>.trashinfo", the name of the info file of the item called name.
    static std::string infoFileName(std::string_view name);

    // The name of the item that the info file called infoFileName describes:
    // nothing for a name that does not end in ".trashinfo", or is nothing more.
    static std::optional<std::string> itemName(std::string_view infoFileName);

    // The info file of the item at itemPath when that lies right inside a
    // folder named files/ (of the Trash that folder's folder would be), else
    // nothing.
    static std::optional<std::string> infoPathOf(std::string_view itemPath);

  private:
    std::string trash_;
};

}  // namespace tandor
