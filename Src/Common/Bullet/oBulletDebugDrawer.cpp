/*
 * Turns Bullet's debug drawing callbacks into calls of the engine's renderer. The world's
 * debugDrawObject filters by shape type and draws the object's frame, then Bullet's base version
 * breaks the shape into primitives that come back through the drawer's overrides. Without a
 * renderer, before Initialize or after Terminate, these draw nothing. One stored set of options
 * serves all primitives, and its colour is rewritten for each.
 */
#include "Bullet/oBulletDebugDrawer.h"

#include <cmath>

#include "Bullet/oBulletCommon.h"
#include "Math/Geometry/oSolidShapes.h"

void oCBulletDebugDrawer::Initialize(oCImRenderer const& renderer, oCImDrawOpt const& options)
{
	// The renderer is kept by address and must outlive its use here, up to Terminate; the options
	// are copied.
	m_pRenderer = &renderer;
	m_oOptions = options;
	_RefreshMode();
}

void oCBulletDebugDrawer::SetFlags(bool drawNormals, bool drawFrames, bool drawBoxes)
{
	m_bDrawNormals = drawNormals;
	m_bDrawFrames = drawFrames;
	m_bDrawBoxes = drawBoxes;
	_RefreshMode();
}

void oCBulletDebugDrawer::SetShapeTypeHidden(unsigned shapeType, bool hidden)
{
	// The bound protects the array. A negative type turned unsigned is large and is ignored here,
	// and IsShapeTypeHidden reports it as visible.
	if (shapeType < c_uShapeTypeCount)
		m_abHiddenShapeTypes[shapeType] = hidden;
}

void oCBulletDebugDrawer::_RefreshMode()
{
	// Built from zero each time, so a switch turned off loses its bit. Wireframe (1) with boxes
	// (2) gives 3.
	int mode = m_oOptions.m_bWireframe ? DBG_DrawWireframe : 0;
	if (m_bDrawNormals)
		mode |= DBG_DrawNormals;
	if (m_bDrawFrames)
		mode |= DBG_DrawFrames;
	if (m_bDrawBoxes)
		mode |= DBG_DrawAabb;
	m_iDebugMode = mode;
}

oCImDrawOpt const& oCBulletDebugDrawer::_Colour(btVector3 const& colour)
{
	// The returned reference is to the shared options, so its colour holds only until the next
	// call.
	m_oOptions.m_oColor = oCColor(colour.x(), colour.y(), colour.z(), 1.f);
	return m_oOptions;
}

static oCMatrix4 oBtMatrix(btTransform const& t)
{
	oCMatrix4 m;
	oBtGetMatrix(t, m);
	return m;
}

static bool oBtIsNumber(btVector3 const& v)
{
	// Only NaN is caught; infinite components pass, unlike in oBtIsFinite.
	return !std::isnan(v.x()) && !std::isnan(v.y()) && !std::isnan(v.z());
}

void oCBulletDebugDrawer::drawLine(btVector3 const& from, btVector3 const& to, btVector3 const& colour)
{
	if (!m_pRenderer || !oBtIsNumber(from) || !oBtIsNumber(to))
		return;
	m_pRenderer->DrawLine(oBtVec3(from), oBtVec3(to), _Colour(colour));
}

void oCBulletDebugDrawer::drawLine(btVector3 const& from, btVector3 const& to, btVector3 const& fromColour, btVector3 const&)
{
	drawLine(from, to, fromColour);
}

void oCBulletDebugDrawer::drawSphere(btScalar radius, btTransform const& transform, btVector3 const& colour)
{
	if (m_pRenderer)
		m_pRenderer->DrawSphere(oBtMatrix(transform), float(radius), _Colour(colour));
}

void oCBulletDebugDrawer::drawSphere(btVector3 const& centre, btScalar radius, btVector3 const& colour)
{
	if (m_pRenderer)
		m_pRenderer->DrawSphere(oBtVec3(centre), float(radius), _Colour(colour));
}

void oCBulletDebugDrawer::drawCapsule(btScalar radius, btScalar halfHeight, int, btTransform const& transform, btVector3 const& colour)
{
	if (!m_pRenderer)
		return;
	// A copy, because the matrix is set on it: written to the shared options, it would stay there
	// and displace later primitives.
	oCImDrawOpt placed(_Colour(colour));
	placed.m_m4Matrix = oBtMatrix(transform);
	m_pRenderer->DrawCapsule(float(radius), 2.f * float(halfHeight), placed);
}

void oCBulletDebugDrawer::drawCylinder(btScalar radius, btScalar halfHeight, int, btTransform const& transform, btVector3 const& colour)
{
	// The cylinder is centred on the transform's origin: a half height of 0.5 gives ends at 0.5
	// and -0.5.
	if (m_pRenderer)
		m_pRenderer->DrawCylinder(oCCylinder(oCVec3(), float(radius), float(halfHeight), -float(halfHeight)), oBtMatrix(transform),
			_Colour(colour));
}

void oCBulletDebugDrawer::drawTriangle(btVector3 const& a, btVector3 const& b, btVector3 const& c, btVector3 const& colour, btScalar)
{
	if (!m_pRenderer)
		return;
	oCImVx const va{oBtVec3(a), {}}, vb{oBtVec3(b), {}}, vc{oBtVec3(c), {}};
	m_pRenderer->DrawTriangle(va, vb, vc, _Colour(colour));
}

void oCBulletDebugDrawer::drawContactPoint(btVector3 const& point, btVector3 const& normal, btScalar distance, int, btVector3 const& colour)
{
	// Bullet's distance is negative for penetrating contacts, so the line then runs against the
	// normal.
	drawLine(point, point + normal * distance, colour);
}

void oCBulletDebugDrawer::drawAabb(btVector3 const& from, btVector3 const& to, btVector3 const& colour)
{
	drawBox(from, to, colour);
}

void oCBulletDebugDrawer::drawBox(btVector3 const& min, btVector3 const& max, btVector3 const& colour)
{
	if (m_pRenderer)
		m_pRenderer->DrawAABox(oBtVec3(min), oBtVec3(max), _Colour(colour));
}

void oCBulletDebugDrawer::drawBox(btVector3 const& min, btVector3 const& max, btTransform const& transform, btVector3 const& colour)
{
	if (m_pRenderer)
		m_pRenderer->DrawOBox(oBtVec3(min), oBtVec3(max), oBtMatrix(transform), _Colour(colour));
}

void oCBulletDynamicsWorld::debugDrawObject(btTransform const& transform, btCollisionShape const* shape, btVector3 const& colour)
{
	if (!m_pDrawer)
	{
		btDiscreteDynamicsWorld::debugDrawObject(transform, shape, colour);
		return;
	}
	// Compound children come back through here, so they are tested too.
	if (m_pDrawer->IsShapeTypeHidden(unsigned(shape->getShapeType())))
		return;
	// Bullet's own frame is a tenth as long and comes again for every
	// compound child: the object's frame is drawn here, once.
	bool const object = !m_pDrawer->_AreFramesHeld();
	// Tested before the hold below, which would mask DBG_DrawFrames out of getDebugMode.
	if (object && (m_pDrawer->getDebugMode() & btIDebugDraw::DBG_DrawFrames))
		m_pDrawer->drawTransform(transform, 1);
	m_pDrawer->_HoldFrames(true);
	btDiscreteDynamicsWorld::debugDrawObject(transform, shape, colour);
	// Only the outermost call releases the hold. A compound with three children thus shows one
	// frame, not four, as the nested calls find the hold set and leave it.
	if (object)
		m_pDrawer->_HoldFrames(false);
}
