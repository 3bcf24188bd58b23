#include "Bullet/oBulletSceneContext.h"

#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"

void oCBulletSceneContext::StaticConstructor(oCMetaClass& meta)
{
	meta.SetIcon(oIcons::Bullet);
}
oREGISTER_CLASS(oCBulletSceneContext)

oCBulletSceneContext::oCBulletSceneContext() : m_oWorld(1.f / 60.f, 0)
{}

oCBulletSceneContext::~oCBulletSceneContext()
{
	// Before the world goes, so that the scene's slots never name it.
	_LeaveScene();
}

void oCBulletSceneContext::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	m_oWorld.DebugDraw(renderer, info.m_oOptions);
}
