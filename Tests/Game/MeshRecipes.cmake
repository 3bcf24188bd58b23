target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MeshRecipeCooker.cpp
)
# The recipe tests run the cooker as the build does.
target_compile_definitions(TestGame PRIVATE TARN_COOK_EXE="$<TARGET_FILE:TarnCook>")
