target_sources(Reflection PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oMetaItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMetaClass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMetaClassLister.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRegisterClass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMetaMember.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMetaTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMetaEnum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMetaCategory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oVariant.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSubject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMetaValueTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMetaCollection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCollectionAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oStringFormatAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oReflectionClipboard.cpp
)
