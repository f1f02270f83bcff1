# The result screens (suggestions, categories) and the feature tips.
list(APPEND TANDOR_UI_SOURCES
  Results/CategoryListModel.cpp
  Results/CategoryListModel.hpp
  Results/FeatureTip.cpp
  Results/FeatureTip.hpp
  Results/KindDetailModel.cpp
  Results/KindDetailModel.hpp
  Results/ResultsText.cpp
  Results/ResultsText.hpp
  Results/SuggestionListModel.cpp
  Results/SuggestionListModel.hpp
)
list(APPEND TANDOR_UI_QML
  Results/CategoriesView.qml
  Results/FeatureTipPopup.qml
  Results/SafetyIcon.qml
  Results/SuggestionCard.qml
  Results/SuggestionsView.qml
)
