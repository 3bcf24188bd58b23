target_sources(GameEntity PRIVATE
				   ${CMAKE_CURRENT_LIST_DIR} /
			   oEntityDefinitions.cpp)
