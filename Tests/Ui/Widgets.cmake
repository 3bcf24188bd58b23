target_sources(TestUi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiGauges.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiPictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiSkin.cpp
)
