target_sources(Resource PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCooking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCookingConfigItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLibrary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oResource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oResourceApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oResourceImporter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oResourceRef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oResourceRefMetaClass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oResourceRefSerialize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTextStream.cpp)
