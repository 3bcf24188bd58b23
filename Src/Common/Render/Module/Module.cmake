# The render-module chain, render windows seen without a graphics API, graphics views, the shared
# render settings, states, contexts and names, GPU timers, reflected-item icons and the per-frame side
# of the debug renderer.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o3dRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGfxView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGpuTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oImRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMetaItemIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderWindow.cpp
)
