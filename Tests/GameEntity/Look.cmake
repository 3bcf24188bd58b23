# The look and the body of entities.
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Look/LookFrames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Look/LookGraphicObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Look/LookGrassProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Look/LookRender.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Look/LookScale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Body/BodyDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Body/BodyExtraction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Body/BodyFollowLinker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Body/BodyVolume.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Body/BodyLevel.cpp
)
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Look/LookFx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Look/LookLights.cpp
)
