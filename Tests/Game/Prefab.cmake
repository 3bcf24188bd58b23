# The prefab object over the fixture folder Data/Prefabs/, cooked at build
# time by TarnCook as the build cooks TarnResources/.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Prefab/MultiGameObject.cpp
)
tarn_cook_folder(TestGameCookPrefabs TarnCook ${CMAKE_CURRENT_LIST_DIR}/Data/Prefabs)
add_dependencies(TestGame TestGameCookPrefabs)
