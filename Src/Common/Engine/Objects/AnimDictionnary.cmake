# Animation dictionaries: logical names of animations, resolved directly or
# through an animation set.
target_sources(Engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oAnimDictionnary.cpp)
