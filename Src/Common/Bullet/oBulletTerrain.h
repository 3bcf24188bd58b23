#pragma once
// oCBulletPhysicTerrain: the height field over Bullet's height-field terrain
// shape (float heights, up axis Y, height scale 1, no flipped quad edges, no
// diamond subdivision). Bullet centres the field on its own origin: the grid
// in X and Z, and a height h at h - (minHeight + maxHeight) / 2.
//
//     oCBulletPhysicTerrain terrain(heights, 11, 11, 0.f, 3.f, param);
//     terrain.SetPrecision(oCVec2(2.f, 2.f));    // shape scaling (2, 1, 2)
//
// The caller's height array is read in place. Entering the world does not
// put the terrain into the simulation; activation does. The world creates
// and destroys terrains. Main thread only.

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "Bullet/oBulletObjects.h"
#include "Physics/oPhysicTerrain.h"

class oCBulletPhysicTerrain : public oIPhysicTerrain
{
	oREFLECTED_VIRTUAL_CLASS(oCBulletPhysicTerrain, oIPhysicTerrain, 246990747)
public:
	oCBulletPhysicTerrain(float const* heights, unsigned int pointsPerRow, unsigned int rows, float minHeight, float maxHeight,
		oSBulletCollisionObjectParam const& param);
	oCBulletPhysicTerrain(oCBulletPhysicTerrain const&) = delete;

	void _AddedToWorld(oIPhysicWorld& world) override { m_oBinding.AddedToWorld(world, m_oFilter); }
	void _RemovingFromWorld() override { m_oBinding.RemovingFromWorld(*m_pWorld); }
	void _Activate(bool on) override;
	// Draws the field at its transform in the options' colour.
	void DebugDraw(oCImRenderer const& renderer, oCImDrawOpt const& options) const override;

	void SetPosition(oCVec3 const& p) override;
	void SetTransform(oCMatrix4 const& m) override;
	void GetTransform(oCMatrix4& m) const override { m_oBinding.GetTransform(m); }
	// The spacing (s.x, s.z); the Y scale is ignored.
	void SetLocalScaling(oCVec3 const& s) override { SetPrecision(oCVec2(s.m_fX, s.m_fZ)); }
	void SetFriction(float f) override { m_oObject.setFriction(f); }
	float GetFriction() const override { return float(m_oObject.getFriction()); }
	void SetRestitution(float r) override { m_oObject.setRestitution(r); }
	float GetRestitution() const override { return float(m_oObject.getRestitution()); }
	void* _GetApiCollisionObject() override { return &m_oObject; }

	void SetPrecision(oCVec2 const& spacing) override;
	void ComputeTerrainMeshInBounds(oCBox3 const& box, oSTriangleMesh& mesh) const override;
	oCVec2 GetPrecision() const override { return m_v2Spacing; }
	oCVec2 GetMinMaxY() const override { return oCVec2(m_fMinHeight, m_fMaxHeight); }
	oCUInt2 GetPointCount() const override { return oCUInt2(m_uPointsPerRow, m_uRows); }

	btHeightfieldTerrainShape const& GetShape() const { return m_oShape; }

private:
	oCVec2 m_v2Spacing = oCVec2(1.f, 1.f);
	unsigned int m_uPointsPerRow;
	unsigned int m_uRows;
	float m_fMinHeight;
	float m_fMaxHeight;
	btHeightfieldTerrainShape m_oShape;
	btCollisionObject m_oObject;
	oCBulletCollisionObject m_oBinding;
};
