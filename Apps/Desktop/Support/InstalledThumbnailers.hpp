#pragma once

#include <QHash>
#include <QString>
#include <string>
#include <vector>

#include "Support/Thumbnailer.hpp"

namespace tandor {

// The thumbnailers installed on this system, by the MIME types they make
// thumbnails of: the "*.thumbnailer" files of the "thumbnailers" folder in
// each data folder. Read once, when made; safe to use from several threads.
class InstalledThumbnailers {
  public:
    // dataFolders come most important first ($XDG_DATA_HOME, then the folders
    // of $XDG_DATA_DIRS): a file name found in one hides the same name in the
    // later ones. A thumbnailer whose program is missing is left out.
    InstalledThumbnailers(const std::vector<std::string>& dataFolders,
                          const std::vector<std::string>& programFolders);

    // The thumbnailer for a MIME type, given by its canonical name: the first,
    // by folder and then by file name, that lists the type or an alias of it.
    // Null when none does.
    const Thumbnailer* forType(const QString& mimeType) const;

  private:
    std::vector<Thumbnailer> thumbnailers_;
    // Canonical MIME type name to index in thumbnailers_.
    QHash<QString, std::size_t> byType_;
};

}  // namespace tandor
