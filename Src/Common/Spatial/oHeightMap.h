#pragma once
// oCHeightMap: a regular grid of height samples over the XZ plane, placed by
// the world position of its grid point (0, 0), with bilinear height, slope,
// tangent and normal queries. Heights are relative to the corner's y.
//
//     oCHeightMap map(oCVec2(2.f, 2.f), oCUInt2(8, 8)); // 16 m by 16 m, flat at 0
//     map.m_vfHeights[map.GetIndex(oCUInt2(3, 4))] = 1.5f;
//     oCHeightMapPosition at;
//     bool const outside = map.UpdatePosition(at, oCVec2(x, z));
//     float const h = map.ComputeHeight(at);            // clamped to the edge when outside
//     oCVec3 const n = map.ComputeNormal(at);
//
// Point (i, j) (i along X, j along Z) is element i + j * (count x + 1); the
// height vector always holds (count x + 1) * (count y + 1) elements. A point
// outside the grid is clamped to its edge on that axis (the far edge itself
// counts as outside) and reported by UpdatePosition. Queries never read past
// the height vector: a missing sample reads as 0.
//
// Stored form: corner, extent, tile size, tile count, then the element count
// and one raw block "Bytes" of the floats (a minor version 0 holds them in
// the generic vector form). A read that fails, or whose tile count is 0 on an
// axis or whose heights do not match the count, is false and keeps nothing
// it read.
//
// Editor adapters (oHeightMapAdapters.h) pick, draw and move the whole map
// under the class's default aspect and single grid points under its
// "Points" aspect. Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"

class oCBox3;
class oCVariant;

// Where an XZ point lies on the grid: its tile, the fractions inside the
// tile (0 to 1) and the element indices of the tile's four corners.
struct oCHeightMapPosition
{
	uint32_t m_uColumn = 0;
	uint32_t m_uRow = 0;
	float m_fFractionX = 0.f;
	float m_fFractionZ = 0.f;
	uint32_t m_uNearLeft = 0;
	uint32_t m_uNearRight = 0;
	uint32_t m_uFarLeft = 0;
	uint32_t m_uFarRight = 0;
};

class oCHeightMap : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCHeightMap, oISerializable, 2376392)
public:
	static constexpr float c_fMinTileSize = 0.1f;

	// Tile size (1, 1), tile count (4, 4), flat at 0.
	oCHeightMap() : oCHeightMap(oCVec2(1.f, 1.f), oCUInt2(4, 4)) {}
	// Both stored as given; heights all 0, corner at the origin.
	oCHeightMap(oCVec2 const& tileSize, oCUInt2 const& tilesCount);

	bool Serialize(oISerializer& s) override;

	virtual void CopyFrom(oCHeightMap const& other);
	// Each component raised to at least 1; every height, old ones included,
	// becomes height.
	virtual void SetTilesCount(oCUInt2 const& count, float height);

	oCVec2 const& GetTileSize() const { return m_v2TileSize; }
	// Each component raised to at least 0.1; heights untouched.
	void SetTileSize(oCVec2 const& size);
	oCUInt2 const& GetTilesCount() const { return m_u2TilesCount; }
	// The editor's setter: SetTilesCount(count, 0).
	void _UiSetTilesCount(oCUInt2 const& count) { SetTilesCount(count, 0.f); }
	oCVec2 const& GetExtent() const { return m_v2Extent; }

	unsigned GetIndex(oCUInt2 const& ij) const { return ij.m_uX + ij.m_uY * (m_u2TilesCount.m_uX + 1); }
	oCVec3 GetPoint(oCUInt2 const& ij) const;
	oCVec3 GetPoint(unsigned index) const;
	oCVec2 GetPointXZ(oCUInt2 const& ij) const;

	// xz.y is world Z. True when the point lies outside on either axis.
	bool UpdatePosition(oCHeightMapPosition& position, oCVec2 const& xz) const;
	oCVec2 ComputePositionXZ(oCHeightMapPosition const& position) const;
	// World heights (the corner's y added).
	float ComputeHeight(oCHeightMapPosition const& position) const;
	float ComputeHeight(oCVec2 const& xz) const;
	// (dh/dx, dh/dz).
	oCVec2 ComputeSlope(oCHeightMapPosition const& position) const;
	void ComputeTangents(oCHeightMapPosition const& position, oCVec3& tangent, oCVec3& binormal) const;
	oCVec3 ComputeNormal(oCHeightMapPosition const& position) const;
	void ComputeBoundingBox(oCBox3& box) const;

	// The grid points of the height map the variant holds (0 for anything else).
	static unsigned _PointsCount(oCVariant const& value);
	// The height map a variant holds, or null.
	static oCHeightMap* FromVariant(oCVariant const& value);
	// The aspect under which the point adapters are found.
	static oIMetaAspect const* GetPointsAspect();

	oCVec3 m_v3Corner;

private:
	void _UpdateExtent();
	float _HeightAt(uint32_t index) const { return index < m_vfHeights.GetLength() ? m_vfHeights[index] : 0.f; }

	oCVec2 m_v2Extent;
	oCVec2 m_v2TileSize;
	oCUInt2 m_u2TilesCount;

public:
	// Resized by SetTilesCount and reads only; editors write single heights.
	oCTVector<float> m_vfHeights;
};
