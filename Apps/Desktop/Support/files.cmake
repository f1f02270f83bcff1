# What every screen shares: the pool of background work, the keys that press
# a focused button, pooled image responses, the file manager reveal and what
# it says when nothing answered, what a move or load left behind, and the
# record of what Tandor changed on disk since the tree was made, and the
# return to the system of the memory that large jobs freed.
list(APPEND TANDOR_UI_SOURCES
  Support/BackgroundPool.hpp
  Support/BackgroundPool.cpp
  Support/ButtonKeys.hpp
  Support/ButtonKeys.cpp
  Support/DesktopThumbnailCache.hpp
  Support/DesktopThumbnailCache.cpp
  Support/DesktopThumbnails.hpp
  Support/DesktopThumbnails.cpp
  Support/DiskChanges.hpp
  Support/DiskChanges.cpp
  Support/FileManagerReveal.hpp
  Support/FileManagerReveal.cpp
  Support/InstalledThumbnailers.hpp
  Support/InstalledThumbnailers.cpp
  Support/KeptText.hpp
  Support/KeptText.cpp
  Support/MemoryRelease.hpp
  Support/MemoryRelease.cpp
  Support/PictureFile.hpp
  Support/PictureFile.cpp
  Support/PngText.hpp
  Support/PngText.cpp
  Support/PooledImageResponse.hpp
  Support/PooledImageResponse.cpp
  Support/RevealNotice.hpp
  Support/RevealNotice.cpp
  Support/Thumbnailer.hpp
  Support/Thumbnailer.cpp
  Support/WhenFinished.hpp
)
