target_sources(TestCinematicGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CinematicGameEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CinematicGameTestTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CinematicGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CineGoBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CineBlackBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CinePictureFades.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cine2dElements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CineScreenFrames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CineSceneBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CinePadVibration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CineObjectBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CineMeshBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CineCameraTrace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CineCameraBlocs.cpp
  ${TARN_ROOT}/Tests/Engine/EngineTestSupport.cpp
)
# The walker's blocks copy shipped archives into a root of their own.
target_compile_definitions(TestCinematicGame PRIVATE TARN_COOK_EXE="$<TARGET_FILE:TarnCook>")
