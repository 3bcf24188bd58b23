target_sources(TestNimbo PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NimboApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VelatroOffline.cpp
)
