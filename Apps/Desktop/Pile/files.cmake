# The review pile: what waits to go to the Trash, the commit that moves it
# there, and the pile pane. Every screen that adds to the pile sits above it.
list(APPEND TANDOR_UI_SOURCES
  Pile/PileCommit.hpp
  Pile/PileCommit.cpp
  Pile/PileListModel.hpp
  Pile/PileListModel.cpp
  Pile/PileModel.hpp
  Pile/PileModel.cpp
  Pile/PileText.hpp
  Pile/PileText.cpp
)
list(APPEND TANDOR_UI_QML
  Pile/PileAddedLine.qml
  Pile/PilePanel.qml
)
