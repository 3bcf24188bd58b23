/*
 * Builds a wall's collision along a control line: an upright cylinder at each point and an upright
 * box between neighbouring points, so the cylinders round off the joints. The points are in world
 * space, and changing the object's initial position or rotation moves the points themselves. A
 * registered wall is changed by destroying all its shapes and building them anew. A shape is
 * destroyed through the world that holds it, or deleted directly when that world has gone first.
 */
#include "PhysicsGame/oStaticWallGo.h"

#include <cmath>

#include "Engine/Scene/oGameScene.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicWorld.h"
#include "PhysicsGame/oPhysicsGameDefinitions.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

void oCStaticWallGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Static wall");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCStaticWallGo)

oCStaticWallGo::oCStaticWallGo()
{
	m_oControlLine.AddPoint(oCVec3(1.f, 0.f, 0.f));
	m_oControlLine.AddPoint(oCVec3(-1.f, 0.f, 0.f));
}

oCStaticWallGo::~oCStaticWallGo()
{
	_DestroyObjects();
}

bool oCStaticWallGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s) || !oSTSerialize<oCLine3d>::Serialize(s, m_oControlLine, nullptr) || !s.Serialize(m_fHeight, nullptr) ||
		!s.Serialize(m_fThickness, nullptr) || !m_oFilter.Serialize(s, nullptr))
		return false;
	if (s.IsSaving())
		return true;
	bool finite = std::isfinite(m_fHeight) && std::isfinite(m_fThickness);
	for (oCVec3 const& p : m_oControlLine.GetPoints())
		finite = finite && oPhysicsIsFinite(p);
	if (!finite)
	{
		oReportError("PhysicsGame", "Static wall: a control point, the height or the thickness is not finite");
		return false;
	}
	return true;
}

void oCStaticWallGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	_CreateObjects();
}

void oCStaticWallGo::OnGameUnregister()
{
	_DestroyObjects();
	oCPosRotGo::OnGameUnregister();
}

void oCStaticWallGo::_ControlLineModified(oCLine3d const&)
{
	// The old shapes go first, because _CreateObjects only appends to the list.
	_DestroyObjects();
	_CreateObjects();
}

// The box is turned about Y only and never tilted, its local Z running along the segment; a slope
// makes it taller instead. With a = (0, 0, 0), b = (3, 2, 4), height 2 and thickness 0.5, the
// centre is (1.5, 1, 2) and the half extent (0.25, 2, 2.5): Y runs from -1 to 3, which covers the
// cylinders at both ends.
void oCStaticWallGo::_GetBoxValues(oCVec3 const& a, oCVec3 const& b, float height, float thickness, oCMatrix4& matrix, oCVec3& halfExtent)
{
	oCVec3 const d = b - a;
	float yaw;
	// A segment along X gets a quarter turn, its sign taken from X; two points with the same X and
	// Z fall in the positive case and get a half length of 0.
	if (std::fabs(d.m_fZ) < 0.000001f)
		yaw = d.m_fX >= 0.f ? 1.57079633f : -1.57079633f;
	else
		yaw = std::atan2(d.m_fX, d.m_fZ);
	matrix = oCMatrix4::Identity;
	matrix.SetOrientation(oCQuaternion(0.f, std::sin(yaw * 0.5f), 0.f, std::cos(yaw * 0.5f)));
	matrix.SetTranslation((a + b) * 0.5f);
	halfExtent = oCVec3(thickness * 0.5f, (std::fabs(d.m_fY) + height) * 0.5f, std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ) * 0.5f);
}

void oCStaticWallGo::_CreateObjects()
{
	oIPhysicWorld* world = GetScene() ? GetScene()->GetPhysicWorld() : nullptr;
	if (!world)
		return;
	oSBulletCollisionObjectParam const param;
	oCTVector<oCVec3> const& points = m_oControlLine.GetPoints();
	m_apObjects.Reserve(points.GetLength() * 2);
	for (unsigned i = 0; i < points.GetLength(); ++i)
	{
		// A size the world refuses (reported there) leaves out that shape.
		if (oIStaticCylinder* cylinder = world->CreateStaticCylinder(m_oFilter, m_fThickness * 0.5f, m_fHeight * 0.5f, param))
		{
			cylinder->SetPosition(points[i]);
			cylinder->Activate(true);
			m_apObjects.AddCopy(cylinder);
		}
		if (i + 1 == points.GetLength())
			break;
		oCMatrix4 matrix;
		oCVec3 half;
		_GetBoxValues(points[i], points[i + 1], m_fHeight, m_fThickness, matrix, half);
		if (oIStaticBox* box = world->CreateStaticBox(m_oFilter, half, param))
		{
			box->SetTransform(matrix);
			box->Activate(true);
			m_apObjects.AddCopy(box);
		}
	}
}

void oCStaticWallGo::_DestroyObjects()
{
	// Shapes are told apart by kind alone: whatever is not a cylinder is cast to a box, so a third
	// kind built in _CreateObjects needs its own branch here.
	for (oIRigidObject* object : m_apObjects)
	{
		oIPhysicWorld* world = object->GetWorld();
		if (!world)
			delete object; // its world went first and took it out
		else if (object->GetKind() == oSPhysicObjectKind::StaticCylinder)
			world->DestroyStaticCylinder(static_cast<oIStaticCylinder&>(*object));
		else
			world->DestroyStaticBox(static_cast<oIStaticBox&>(*object));
	}
	// Emptying the list lets the destructor call this again after unregistering without touching
	// destroyed shapes.
	m_apObjects.Clear();
}

void oCStaticWallGo::SetInitialPos(oCVec3 const& pos)
{
	// Read before the base call replaces it. The points move by the difference: from (0, 0, 0) to
	// (5, 0, 0), points at x = 1 and -1 go to 6 and 4.
	oCVec3 const old = m_v3InitialPos;
	oCPosRotGo::SetInitialPos(pos);
	m_oControlLine.Translate(pos - old);
	if (IsGameRegistered())
		_ControlLineModified(m_oControlLine);
}

void oCStaticWallGo::SetInitialRot(oCQuaternion const& q)
{
	oCQuaternion const o = m_qInitialRot;
	oCPosRotGo::SetInitialRot(q);
	// conj(o) * q: the turn from the old rotation to the new one.
	oCQuaternion const delta(q.m_fX * o.m_fW - q.m_fW * o.m_fX - q.m_fZ * o.m_fY + q.m_fY * o.m_fZ,
		q.m_fY * o.m_fW - q.m_fW * o.m_fY - q.m_fX * o.m_fZ + q.m_fZ * o.m_fX, q.m_fZ * o.m_fW - q.m_fW * o.m_fZ - q.m_fY * o.m_fX + q.m_fX * o.m_fY,
		q.m_fW * o.m_fW + q.m_fX * o.m_fX + q.m_fY * o.m_fY + q.m_fZ * o.m_fZ);
	m_oControlLine.Rotate(m_v3InitialPos, delta);
	if (IsGameRegistered())
		_ControlLineModified(m_oControlLine);
}

void oCStaticWallGo::GetWorldOBox(oCOBox3& box) const
{
	m_oControlLine.ComputeBoundingBox(box.m_b3Box);
}

void oCStaticWallGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCPosRotGo::DebugDraw(renderer, info);
	renderer.DrawLine3d(m_oControlLine, oCImDrawOpt(info.m_oOptions, oColors::Green));
	if (!oPhysicsGameDrawsShapes(info))
		return;
	oCImDrawOpt wire, fill;
	g_oDefaultPhysicFlagsMgr.ComputeDebugDrawOptions(m_oFilter.GetGroup(), info.m_oOptions, wire, fill);
	oCTVector<oCVec3> const& points = m_oControlLine.GetPoints();
	// Drawn from the present fields rather than the built shapes, so a shape the world refused is
	// still passed to the renderer.
	for (unsigned i = 0; i < points.GetLength(); ++i)
	{
		oCMatrix4 at = oCMatrix4::Identity;
		at.SetTranslation(points[i]);
		float const r = m_fThickness * 0.5f, h = m_fHeight * 0.5f;
		renderer.DrawCylinder(r, h, -h, at, fill);
		renderer.DrawCylinder(r, h, -h, at, wire);
		if (i + 1 == points.GetLength())
			break;
		oCMatrix4 matrix;
		oCVec3 half;
		_GetBoxValues(points[i], points[i + 1], m_fHeight, m_fThickness, matrix, half);
		renderer.DrawOBox(-half, half, matrix, fill);
		renderer.DrawOBox(-half, half, matrix, wire);
	}
}
