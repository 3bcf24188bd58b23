#pragma once
// oIPhysicTerrain: a static height field. Point (ix, iz) of a grid of nx
// points per row and nz rows is height[ix + iz x nx]: X runs fastest, rows
// follow +Z. The terrain reads the caller's array in place: it stays alive
// and unchanged while the terrain is in use.
//
//     oIPhysicTerrain* t = world.CreateTerrainCol(filter, heights, 11, 11, lo, hi, param);
//     t->SetPrecision(oCVec2(1.f, 1.f));                  // spacing along X and Z
//     t->SetPosition(oCVec3(cx, (lo + hi) * 0.5f, cz));   // every height at its own Y
//     t->Activate(true);
//
// The grid is centred on the terrain's position in X and Z, and a height h
// lies at h - (lo + hi) / 2 in its own frame. Heights are never scaled.
// Main thread only.

#include "Math/Vectors/oVec.h"
#include "Physics/oPhysicObject.h"

class oCBox3;

class oIPhysicTerrain : public oIRigidObject
{
	oREFLECTED_VIRTUAL_CLASS(oIPhysicTerrain, oIRigidObject, 246990146)
public:
	int _GetKind() const override { return oSPhysicObjectKind::Terrain; }

	// Distances between neighbouring points along X and Z; a spacing that is
	// not finite and above 0 is refused.
	virtual void SetPrecision(oCVec2 const& spacing) = 0;
	// Every grid triangle overlapping box (in the terrain's own frame, as
	// the vertices are), each facing up.
	virtual void ComputeTerrainMeshInBounds(oCBox3 const& box, oSTriangleMesh& mesh) const = 0;
	virtual oCVec2 GetPrecision() const = 0;
	// (lowest, highest) height the field was built with.
	virtual oCVec2 GetMinMaxY() const = 0;
	// (points per row, rows).
	virtual oCUInt2 GetPointCount() const = 0;
};
