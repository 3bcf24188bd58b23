target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FirstLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshRecipeCooker.cpp
)
target_link_libraries(TestGame PRIVATE png)
# The recipe tests run the cooker as the build does.
target_compile_definitions(TestGame PRIVATE TARN_COOK_EXE="$<TARGET_FILE:TarnCook>")
