# The widgets menu screens share: the title, the bottom prompts and the
# category arrows.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7MenuWidgets.cpp
)
