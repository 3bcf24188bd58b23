#pragma once
// The bridge through which the Bullet world draws its debug view with the
// engine's immediate-mode renderer. It chooses no colours: every primitive is
// drawn in the colour Bullet passes, fully opaque, with the other settings of
// the options given to Initialize.
//
//     drawer.SetFlags(normals, frames, boxes);
//     drawer.Initialize(renderer, options);   // the world attaches it to Bullet
//     dynamicsWorld.debugDrawWorld();
//     drawer.Terminate();
//
// Bullet is told DBG_DrawNormals and DBG_DrawFrames exactly when those
// switches are on (DBG_DrawFrames not while the world draws an object's
// frame itself). Shape types can be hidden: oCBulletDynamicsWorld skips their
// objects and compound children. A line with a NaN end is dropped.

#include <btBulletDynamicsCommon.h>

#include "Math/Geometry/oImRenderer.h"

class oCBulletDebugDrawer : public btIDebugDraw
{
public:
	static constexpr unsigned c_uShapeTypeCount = 36;

	void Initialize(oCImRenderer const& renderer, oCImDrawOpt const& options);
	void Terminate() { m_pRenderer = nullptr; }
	void SetFlags(bool drawNormals, bool drawFrames, bool drawBoxes);
	void SetShapeTypeHidden(unsigned shapeType, bool hidden);
	bool IsShapeTypeHidden(unsigned shapeType) const { return shapeType < c_uShapeTypeCount && m_abHiddenShapeTypes[shapeType]; }

	void drawLine(btVector3 const& from, btVector3 const& to, btVector3 const& colour) override;
	void drawLine(btVector3 const& from, btVector3 const& to, btVector3 const& fromColour, btVector3 const& toColour) override;
	void drawSphere(btScalar radius, btTransform const& transform, btVector3 const& colour) override;
	void drawSphere(btVector3 const& centre, btScalar radius, btVector3 const& colour) override;
	void drawCapsule(btScalar radius, btScalar halfHeight, int upAxis, btTransform const& transform, btVector3 const& colour) override;
	void drawCylinder(btScalar radius, btScalar halfHeight, int upAxis, btTransform const& transform, btVector3 const& colour) override;
	void drawTriangle(btVector3 const& a, btVector3 const& b, btVector3 const& c, btVector3 const& colour, btScalar alpha) override;
	// One line of the contact's distance along its normal.
	void drawContactPoint(btVector3 const& point, btVector3 const& normal, btScalar distance, int lifeTime, btVector3 const& colour) override;
	void reportErrorWarning(char const*) override {}
	void draw3dText(btVector3 const&, char const*) override {}
	// The mode is always derived from the options and the switches.
	void setDebugMode(int) override {}
	int getDebugMode() const override { return m_bFramesHeld ? m_iDebugMode & ~int(DBG_DrawFrames) : m_iDebugMode; }
	// While held, Bullet is not told to draw frames: the world draws each
	// object's frame itself.
	void _HoldFrames(bool held) { m_bFramesHeld = held; }
	bool _AreFramesHeld() const { return m_bFramesHeld; }
	void drawAabb(btVector3 const& from, btVector3 const& to, btVector3 const& colour) override;
	void drawBox(btVector3 const& min, btVector3 const& max, btVector3 const& colour) override;
	void drawBox(btVector3 const& min, btVector3 const& max, btTransform const& transform, btVector3 const& colour) override;

	using btIDebugDraw::drawTriangle;

private:
	void _RefreshMode();
	oCImDrawOpt const& _Colour(btVector3 const& colour);

	bool m_abHiddenShapeTypes[c_uShapeTypeCount] = {};
	int m_iDebugMode = 0;
	bool m_bDrawNormals = false;
	bool m_bDrawFrames = false;
	bool m_bDrawBoxes = false;
	bool m_bFramesHeld = false;
	oCImRenderer const* m_pRenderer = nullptr;
	oCImDrawOpt m_oOptions;
};

// The dynamics world whose debug drawing skips hidden shape types and draws
// one frame per object (not one more per compound child), its three axes 1
// long.
class oCBulletDynamicsWorld : public btDiscreteDynamicsWorld
{
public:
	using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
	void debugDrawObject(btTransform const& transform, btCollisionShape const* shape, btVector3 const& colour) override;

	oCBulletDebugDrawer* m_pDrawer = nullptr;
};
