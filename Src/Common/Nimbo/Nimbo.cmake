# The store's game-services glue (start, sign-in, per-frame pump, achievements, rich presence)
# and the offline stand-in of the SDK it calls.
target_sources(Nimbo PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oNimboApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oVelatroOffline.cpp
)
