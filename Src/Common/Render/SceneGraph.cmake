target_sources(Render PRIVATE
				   ${CMAKE_CURRENT_LIST_DIR} /
			   o3dObject.cpp
				   ${CMAKE_CURRENT_LIST_DIR} /
			   o3dGraphNode.cpp
				   ${CMAKE_CURRENT_LIST_DIR} /
			   oSceneGraph.cpp)
