# The game's own cinematic blocks: the cinematic UI screen.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7ShowWindowDescCineBloc.cpp
)
