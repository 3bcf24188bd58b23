/*
 * Draws the debug shapes of objects that ask for them, between a Start that adds a pass and
 * connects Draw and a Stop that undoes both.
 */
#include "Tarn/Render/oK7DebugDraw.h"

#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Math/Geometry/oImRenderer.h"
#include "Render/Module/oImRenderModule.h"
#include "Tarn/Render/oK7RenderPipeline.h"

bool oCK7SceneDebugDraw::Start(oCGameScene const& scene, oCK7RenderPipeline* pipeline)
{
	// Ends any earlier run first, so Draw is not connected twice.
	Stop(pipeline);
	if (!pipeline)
		return false;
	bool asked = false;
	for (oCGameObject const* object : scene.GetGameObjects())
		if (object && object->IsDebugDrawRequested())
		{
			asked = true;
			break;
		}
	if (!asked || !pipeline->AddDebugDrawPass())
		return false;
	// Set only once the pass exists: a non-null scene marks a run that Stop must undo.
	m_pScene = &scene;
	oCImRenderModule::Grab().Get3dDrawSignal().Add(this, &oCK7SceneDebugDraw::Draw);
	return true;
}

void oCK7SceneDebugDraw::Stop(oCK7RenderPipeline* pipeline)
{
	if (!m_pScene)
		return;
	oCImRenderModule::Grab().Get3dDrawSignal().Remove(this, &oCK7SceneDebugDraw::Draw);
	// The destructor passes null, which disconnects the signal but leaves the pass.
	if (pipeline)
		pipeline->RemoveDebugDrawPass();
	m_pScene = nullptr;
}

void oCK7SceneDebugDraw::Draw(oCImRenderer const& renderer)
{
	if (!m_pScene)
		return;
	oCDebugDrawInfo info;
	info.m_bInGame = true;
	for (oCGameObject const* object : m_pScene->GetGameObjects())
		if (object && object->IsVisible() && object->IsDebugDrawRequested())
			object->DebugDraw(renderer, info);
}
