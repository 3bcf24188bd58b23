#Cinematic blocks : the block bases that every action of a timeline derives from.
target_sources(Cinematic PRIVATE
				   ${CMAKE_CURRENT_LIST_DIR} /
			   oCineBloc.cpp)
