# Pixel formats, images and their gamma readers, textures and cube maps, and
# the replay of the image-reader fuzz corpus.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImageTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Materials/PixelFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Materials/Image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Materials/ImageProcessor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Materials/ImageFileInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Materials/Texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Materials/CubeMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Materials/ImageCorpus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fuzz/ImageFuzzEntry.cpp
)
# A texture test reads the cooked resources.
if(TARGET TarnCookResources)
  add_dependencies(TestRender TarnCookResources)
endif()

# libFuzzer target of the three gamma readers (clang): -DTARN_FUZZ=ON.
if(TARN_FUZZ)
  add_executable(FuzzImageReaders
    ${CMAKE_CURRENT_LIST_DIR}/Fuzz/ImageFuzzReaders.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Fuzz/ImageFuzzEntry.cpp)
  target_include_directories(FuzzImageReaders PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${TARN_ROOT}/Tests)
  target_compile_options(FuzzImageReaders PRIVATE -fsanitize=fuzzer)
  target_link_options(FuzzImageReaders PRIVATE -fsanitize=fuzzer)
  tarn_link_modules(FuzzImageReaders Render)
endif()
