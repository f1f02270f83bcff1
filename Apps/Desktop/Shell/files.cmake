# The application's spine: the scan model, the main view with its tab strip,
# header and empty state, the window and the settings.
list(APPEND TANDOR_UI_SOURCES
  Shell/CategoryBarModel.hpp
  Shell/CategoryBarModel.cpp
  Shell/ContentView.hpp
  Shell/ContentView.cpp
  Shell/ContentViewModel.hpp
  Shell/ContentViewModel.cpp
  Shell/DesktopAppearance.hpp
  Shell/DesktopAppearance.cpp
  Shell/FollowedScan.hpp
  Shell/FollowedScan.cpp
  Shell/HomeScan.hpp
  Shell/HomeScan.cpp
  Shell/ScanMemoryRelease.hpp
  Shell/ScanMemoryRelease.cpp
  Shell/ScanModel.hpp
  Shell/ScanModel.cpp
  Shell/ScreenReaderArrival.hpp
  Shell/ScreenReaderArrival.cpp
  Shell/ShellSettings.hpp
  Shell/ShellSettings.cpp
  Shell/ViewTabBarEdges.hpp
  Shell/ViewTabBarEdges.cpp
  Shell/WindowIcon.hpp
  Shell/WindowIcon.cpp
)
list(APPEND TANDOR_UI_QML
  Shell/CategoryBar.qml
  Shell/ContentView.qml
  Shell/EmptyStateView.qml
  Shell/LanguageMenu.qml
  Shell/LanguagePicker.qml
  Shell/Main.qml
  Shell/RelaunchDialog.qml
  Shell/ScreenArea.qml
  Shell/SettingsWindow.qml
  Shell/SummaryHeader.qml
  Shell/TabIcon.qml
  Shell/TitledMenu.qml
  Shell/ViewTabBar.qml
  Shell/WindowToolBar.qml
)
