#pragma once
// The terrain collision level object and its component: a height field in
// the scene's physics world, its heights sampled from the visible geometry of
// another level object by vertical rays.
//
//     oCPhysicTerrainGo& t = ...;                          // the component follows it
//     t.GrabTerrainCpt().Ui_SetBox(box);                   // relative to the object
//     t.GrabTerrainCpt().m_oSourceGo.SetTargetName(name);  // a mesh object
//     t.Sc_RecomputeHeightMapFromGo();                     // sampled, then rebuilt
//
// The world box's X and Z extent is the sampled area; grid point (ix, iz)
// samples (min X + ix x spacing.x, min Z + iz x spacing.y) and keeps the
// highest hit, never below the box's minimum Y. The terrain puts each height
// at its own world Y and each point where it was sampled: a box whose width
// is not a whole number of spacings keeps its points from its minimum
// corner. Moving the object moves the box, not a built terrain: it stays
// until it is built again (registration or sampling). The grid is owned
// here and read in place by the terrain.
//
// Stored form of the component (minor 4): the transformed-component part,
// the world box, the source pointer, the spacing, the grid (from minor 2:
// points per row, rows, the values), the filter (from 3), the local box
// (from 4; older data gets the world box less the object's position). Non-
// finite values and a grid whose counts do not match its values are refused.
// Main thread only.

#include "Engine/Objects/oGoComponent.h"
#include "Game/Objects/oPosRotGo.h"
#include "Kernel/Containers/oVector2.h"
#include "Math/Geometry/oBox.h"
#include "Physics/oPhysicFilter.h"

class oIPhysicTerrain;

class oCPhysicTerrainGoCpt : public oITransformedGoCpt
{
	oREFLECTED_VIRTUAL_CLASS(oCPhysicTerrainGoCpt, oITransformedGoCpt, 246978425)
public:
	static constexpr unsigned c_uMinor = 4;
	// Beyond this many points a sampling is refused: the grid is built in
	// one call and read in place.
	static constexpr unsigned c_uMaxPoints = 1u << 24;

	oCPhysicTerrainGoCpt();
	~oCPhysicTerrainGoCpt() override;

	bool Serialize(oISerializer& s) override;
	// Resolves the source, then builds the terrain from the stored grid.
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// The world box; when selected, the grid's cell edges in blue.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void GoTransformChanged(unsigned int mask, bool initial) override { ComputeWorldBox(); }

	// Nothing without heights; refused (with an error) without a world or
	// with a spacing that is not finite and above 0.
	void CreateTerrain();
	void DestroyTerrain();
	void RecomputeHeightMapFromGo() { ComputeHeightMapFromGo(); }
	// False, grid and terrain unchanged, with an error: no source, no
	// geometry component on it, or a box or spacing that samples nothing.
	bool ComputeHeightMapFromGo();
	// The local box moved by the object's position (no rotation or scale).
	void ComputeWorldBox();
	void GetWorldOBox(oCOBox3& box) const;
	void Ui_SetBox(oCBox3 const& localBox);

	oIPhysicTerrain* GetTerrain() const { return m_pTerrain; }
	oCTVector2<float> const& GetHeights() const { return m_aHeights; }
	oCTVector2<float>& GrabHeights() { return m_aHeights; }

	oCPhysicFilter m_oFilter = oCPhysicFilter::DefaultStatic;
	oCBox3 m_oWorldBox{oCVec3::Null, oCVec3::Null};
	oCBox3 m_oLocalBox{oCVec3::Null, oCVec3::Null};
	oCVec2 m_v2Precision = oCVec2(1.f, 1.f);
	oCTGoPtr<oCGameObject> m_oSourceGo;

private:
	oCTVector2<float> m_aHeights;
	oIPhysicTerrain* m_pTerrain = nullptr;
};

class oCPhysicTerrainGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCPhysicTerrainGo, oCPosRotGo, 246976292)
public:
	oCPhysicTerrainGo();
	~oCPhysicTerrainGo() override;

	// The placed-object part, then the component as an embedded object.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void GetWorldOBox(oCOBox3& box) const override { m_oTerrain.GetWorldOBox(box); }

	void Sc_RecomputeHeightMapFromGo() { m_oTerrain.RecomputeHeightMapFromGo(); }

	oCPhysicTerrainGoCpt& GrabTerrainCpt() { return m_oTerrain; }
	oCPhysicTerrainGoCpt const& GetTerrainCpt() const { return m_oTerrain; }

private:
	oCPhysicTerrainGoCpt m_oTerrain;
};
