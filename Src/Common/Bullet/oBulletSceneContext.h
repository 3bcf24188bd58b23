#pragma once
// oCBulletSceneContext: the physics context of one scene over Bullet. It owns
// its world, built with a fixed step of 1/60 s and no sub-steps (a frame is
// one step of its own length); the scene sets its stepping when it takes the
// context. Made and destroyed by the physics module.

#include "Bullet/oBulletWorld.h"
#include "Physics/oPhysicSceneContext.h"

class oCBulletSceneContext : public oIPhysicSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletSceneContext, oIPhysicSceneContext, 22044924)
public:
	oCBulletSceneContext();
	~oCBulletSceneContext() override;

	// The world's own debug drawing, with the request's draw options.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	oIPhysicWorld* GetWorld() override { return &m_oWorld; }
	oCBulletWorld& GrabWorld() { return m_oWorld; }

private:
	// Drawing attaches the world's drawer, even from a const request.
	mutable oCBulletWorld m_oWorld;
};
