#pragma once

#include <string>
#include <string_view>

namespace tandor {

// The user's home folder: $HOME when it is an absolute path, else the password
// database's entry for this user.
std::string homeFolderPath();

// ${XDG_DATA_HOME:-$HOME/.local/share}, the folder of the user's program data
// (Tandor's support folder, the home Trash), as HomePlaces resolves it: an
// XDG_DATA_HOME that is empty or relative is ignored, as the XDG rules say.
std::string dataHomePath();

// The freedesktop.org home Trash kept in the data home folder dataHome:
// dataHome/Trash. Computed only.
std::string homeTrashPath(std::string_view dataHome);

// This user's home Trash: homeTrashPath(dataHomePath()).
std::string homeTrashPath();

// Where every store keeps its file: dataHomePath()/Tandor. One function, used
// by the application and by the assistant server alike.
std::string supportFolderPath();

}  // namespace tandor
