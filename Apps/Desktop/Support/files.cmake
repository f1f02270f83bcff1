list(APPEND TANDOR_UI_SOURCES
  Support/BackgroundPool.hpp
  Support/BackgroundPool.cpp
  Support/DesktopThumbnailCache.hpp
  Support/DesktopThumbnailCache.cpp
  Support/DesktopThumbnails.hpp
  Support/DesktopThumbnails.cpp
  Support/FileManagerReveal.hpp
  Support/FileManagerReveal.cpp
  Support/InstalledThumbnailers.hpp
  Support/InstalledThumbnailers.cpp
  Support/PictureFile.hpp
  Support/PictureFile.cpp
  Support/PooledImageResponse.hpp
  Support/PooledImageResponse.cpp
  Support/Thumbnailer.hpp
  Support/Thumbnailer.cpp
)
