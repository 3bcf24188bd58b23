/*
 * Keeps a grid of heights in step with its tile count and size, answers spatial queries on it, and
 * saves and loads it. Queries run in two stages: UpdatePosition turns a world XZ into a tile,
 * fractions and four sample indices, and the height, slope, tangent and normal methods then
 * interpolate from those alone. A position therefore stays usable only until the tile count
 * changes, because its indices contain the row length. StaticConstructor ties the class to the
 * adapters through which the editor reaches the whole map or one point.
 */
#include "Spatial/oHeightMap.h"

#include <cmath>

#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oHeightMapAdapters.h"

namespace
{
	// The single points of a map, one subject each.
	class oCHeightMapPointsAspect : public oIMetaAspect
	{
	public:
		unsigned GetAdaptersCount(oCVariant const& value) const override { return oCHeightMap::_PointsCount(value); }
	};

	oIMetaAspect const* g_pHeightMapPointsAspect = nullptr;

	// Saturated, so that no stored 32-bit length can match a count that wraps.
	uint64_t oHeightMapPointCount(oCUInt2 const& count)
	{
		// Below this limit each factor is at most 2^32 - 1, so the 64-bit product cannot overflow.
		// With both counts at 0xFFFFFFFF it would be 2^64 and wrap to 0.
		if (count.m_uX == 0xFFFFFFFFu || count.m_uY == 0xFFFFFFFFu)
			return ~uint64_t(0);
		return (uint64_t(count.m_uX) + 1) * (uint64_t(count.m_uY) + 1);
	}

	// One axis of UpdatePosition: the tile index and the fraction; true when
	// outside. The index stays below count, whatever d holds (NaN included).
	bool oLocateOnAxis(float d, float tile, float extent, uint32_t count, uint32_t& index, float& fraction)
	{
		// A count of 0 must not wrap to a huge last index.
		uint32_t const last = count ? count - 1 : 0;
		if (d < 0.f)
		{
			index = 0;
			fraction = 0.f;
			return true;
		}
		// With 8 tiles of size 2 the extent is 16: d = 5 gives t = 2.5, so index 2 and fraction
		// 0.5, while d = 16 gives index 7, fraction 1 and true.
		if (d >= extent)
		{
			index = last;
			fraction = 1.f;
			return true;
		}
		float const t = d / tile;
		float const whole = std::floor(t);
		// A NaN fails both range tests above and ends here, before the conversion to an integer,
		// which is undefined for NaN.
		if (!(whole >= 0.f))
		{
			index = 0;
			fraction = 0.f;
			return false;
		}
		// Compared as floats first, so the conversion only sees values that fit, and a quotient
		// rounded up to the tile count still gives the last tile.
		index = whole >= float(last) ? last : uint32_t(whole);
		fraction = t - whole;
		return false;
	}
} // namespace

void oCHeightMap::StaticConstructor(oCMetaClass& meta)
{
	// Serialize tests the minor number to choose the stored form of the heights, so a change of
	// format has to touch both places.
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Heightmap"));
	oREGISTER_ATTRIBUTE(meta, oCHeightMap, m_v3Corner, 2376394);
	oREGISTER_ATTRIBUTE(meta, oCHeightMap, m_v2TileSize, 2376395)
	->RemoveFlags(oSMetaFlags::Kind1);
	oREGISTER_ATTRIBUTE(meta, oCHeightMap, m_u2TilesCount, 2376396)
	->RemoveFlags(oSMetaFlags::Kind1);
	oREGISTER_ATTRIBUTE(meta, oCHeightMap, m_vfHeights, 2376397)
	->RemoveFlags(oSMetaFlags::Kind1);
	oREGISTER_PROPERTY(meta, oCHeightMap, GetTileSize, SetTileSize, 2376398)
	->SetLabel(oCTStrLiteral<char>("Tile size"));
	// Editing this property goes through _UiSetTilesCount and so flattens the whole map to 0.
	oREGISTER_PROPERTY(meta, oCHeightMap, GetTilesCount, _UiSetTilesCount, 2376399)
	->SetLabel(oCTStrLiteral<char>("Tiles count"));

	meta.AddMetaAdapter(*oNew<oCHeightMapPick3dAdapter>(), nullptr, 0, c_sEmpty);
	meta.AddMetaAdapter(*oNew<oCHeightMapDraw3dAdapter>(), nullptr, 0, c_sEmpty);
	meta.AddMetaAdapter(*oNew<oCHeightMapMove3dAdapter>(), nullptr, 0, c_sEmpty);
	// The aspect has to exist before the three point adapters, which are registered under its
	// pointer. GetPointsAspect hands out the same pointer, and null until this has run.
	oIMetaAspect* points = oNew<oCHeightMapPointsAspect>();
	meta.RegisterAspect(*points, 0, oCTStrLiteral<char>("Points"));
	g_pHeightMapPointsAspect = points;
	meta.AddMetaAdapter(*oNew<oCHeightMapPtPick3dAdapter>(), points, 0, c_sEmpty);
	meta.AddMetaAdapter(*oNew<oCHeightMapPtDraw3dAdapter>(), points, 0, c_sEmpty);
	meta.AddMetaAdapter(*oNew<oCHeightMapPtMove3dAdapter>(), points, 0, c_sEmpty);
}
oREGISTER_CLASS(oCHeightMap)

oIMetaAspect const* oCHeightMap::GetPointsAspect() { return g_pHeightMapPointsAspect; }

oCHeightMap::oCHeightMap(oCVec2 const& tileSize, oCUInt2 const& tilesCount) : m_v2TileSize(tileSize), m_u2TilesCount(tilesCount)
{
	_UpdateExtent();
	// There is one more point than tiles on each axis: 4 by 4 tiles need 5 * 5 = 25 heights.
	m_vfHeights.SetLength(unsigned(oHeightMapPointCount(tilesCount)));
	for (float& h : m_vfHeights)
		h = 0.f;
}

// The extent is a cached product that UpdatePosition uses to decide what is outside, so this must
// follow each change of tile size or count.
void oCHeightMap::_UpdateExtent()
{
	m_v2Extent = oCVec2(float(m_u2TilesCount.m_uX) * m_v2TileSize.m_fX, float(m_u2TilesCount.m_uY) * m_v2TileSize.m_fY);
}

void oCHeightMap::CopyFrom(oCHeightMap const& other)
{
	m_v3Corner = other.m_v3Corner;
	m_v2Extent = other.m_v2Extent;
	m_v2TileSize = other.m_v2TileSize;
	m_u2TilesCount = other.m_u2TilesCount;
	m_vfHeights = other.m_vfHeights;
}

void oCHeightMap::SetTilesCount(oCUInt2 const& count, float height)
{
	// The raised count is stored first because the extent and the vector length are both derived
	// from it: 3 by 0 becomes 3 by 1, with 4 * 2 = 8 heights.
	m_u2TilesCount = oCUInt2(count.m_uX < 1 ? 1 : count.m_uX, count.m_uY < 1 ? 1 : count.m_uY);
	_UpdateExtent();
	m_vfHeights.SetLength(unsigned(oHeightMapPointCount(m_u2TilesCount)));
	for (float& h : m_vfHeights)
		h = height;
}

void oCHeightMap::SetTileSize(oCVec2 const& size)
{
	// Written so that NaN also becomes the minimum.
	m_v2TileSize = oCVec2(size.m_fX >= c_fMinTileSize ? size.m_fX : c_fMinTileSize, size.m_fY >= c_fMinTileSize ? size.m_fY : c_fMinTileSize);
	_UpdateExtent();
}

// The X index must not exceed the X tile count, as the flat index would run on into the next row:
// with 4 tiles, (5, 0) is element 5, the height of (0, 1).
oCVec3 oCHeightMap::GetPoint(oCUInt2 const& ij) const
{
	oCVec2 const xz = GetPointXZ(ij);
	return oCVec3(xz.m_fX, m_v3Corner.m_fY + _HeightAt(GetIndex(ij)), xz.m_fY);
}

// Inverse of GetIndex: with 4 tiles a row holds 5 points, so index 7 is point (2, 1).
oCVec3 oCHeightMap::GetPoint(unsigned index) const
{
	unsigned const row = m_u2TilesCount.m_uX + 1;
	return GetPoint(oCUInt2(index % row, index / row));
}

oCVec2 oCHeightMap::GetPointXZ(oCUInt2 const& ij) const
{
	return oCVec2(m_v3Corner.m_fX + float(ij.m_uX) * m_v2TileSize.m_fX, m_v3Corner.m_fZ + float(ij.m_uY) * m_v2TileSize.m_fY);
}

bool oCHeightMap::UpdatePosition(oCHeightMapPosition& position, oCVec2 const& xz) const
{
	// Both axes are evaluated into variables before they are combined; calling them inside the ||
	// would skip Z, and leave the row and its fraction stale, whenever X is outside.
	bool const outsideX = oLocateOnAxis(xz.m_fX - m_v3Corner.m_fX, m_v2TileSize.m_fX, m_v2Extent.m_fX, m_u2TilesCount.m_uX,
		position.m_uColumn, position.m_fFractionX);
	bool const outsideZ = oLocateOnAxis(xz.m_fY - m_v3Corner.m_fZ, m_v2TileSize.m_fY, m_v2Extent.m_fY, m_u2TilesCount.m_uY,
		position.m_uRow, position.m_fFractionZ);
	// For 8 tiles along X the row length is 9, so column 2, row 3 gives near points 29 and 30 and
	// far points 38 and 39.
	uint32_t const row = m_u2TilesCount.m_uX + 1;
	position.m_uNearLeft = position.m_uColumn + position.m_uRow * row;
	position.m_uNearRight = position.m_uNearLeft + 1;
	position.m_uFarLeft = position.m_uNearLeft + row;
	position.m_uFarRight = position.m_uNearLeft + row + 1;
	return outsideX || outsideZ;
}

// Undoes UpdatePosition for a point inside the grid. A point outside comes back as its clamped
// place: x = 20 on 8 tiles of size 2 from corner 0 returns 16.
oCVec2 oCHeightMap::ComputePositionXZ(oCHeightMapPosition const& p) const
{
	return oCVec2(m_v3Corner.m_fX + (float(p.m_uColumn) + p.m_fFractionX) * m_v2TileSize.m_fX,
		m_v3Corner.m_fZ + (float(p.m_uRow) + p.m_fFractionZ) * m_v2TileSize.m_fY);
}

float oCHeightMap::ComputeHeight(oCHeightMapPosition const& p) const
{
	float const fx = p.m_fFractionX, fz = p.m_fFractionZ;
	float const h00 = _HeightAt(p.m_uNearLeft), h10 = _HeightAt(p.m_uNearRight);
	float const h01 = _HeightAt(p.m_uFarLeft), h11 = _HeightAt(p.m_uFarRight);
	// Blends along X on the near and far edges, then along Z between them. Heights 0, 2 (near) and
	// 4, 6 (far) with fx = 0.5, fz = 0.25 give 1 and 5, then 0.75 * 1 + 0.25 * 5 = 2 above the
	// corner.
	return (1.f - fz) * ((1.f - fx) * h00 + fx * h10) + fz * ((1.f - fx) * h01 + fx * h11) + m_v3Corner.m_fY;
}

float oCHeightMap::ComputeHeight(oCVec2 const& xz) const
{
	oCHeightMapPosition p;
	UpdatePosition(p, xz);
	return ComputeHeight(p);
}

// Partial derivatives of the bilinear surface in ComputeHeight: each is the height difference
// across the tile, blended along the other axis and divided by the tile size. Heights 0, 2 (near)
// and 4, 6 (far) on tiles of size 2 give (1, 2) at any fraction. The corner's y cancels out.
oCVec2 oCHeightMap::ComputeSlope(oCHeightMapPosition const& p) const
{
	float const fx = p.m_fFractionX, fz = p.m_fFractionZ;
	float const h00 = _HeightAt(p.m_uNearLeft), h10 = _HeightAt(p.m_uNearRight);
	float const h01 = _HeightAt(p.m_uFarLeft), h11 = _HeightAt(p.m_uFarRight);
	float const sx = ((1.f - fz) * (h10 - h00) + fz * (h11 - h01)) / m_v2TileSize.m_fX;
	float const sz = ((1.f - fx) * (h01 - h00) + fx * (h11 - h10)) / m_v2TileSize.m_fY;
	return oCVec2(sx, sz);
}

void oCHeightMap::ComputeTangents(oCHeightMapPosition const& p, oCVec3& tangent, oCVec3& binormal) const
{
	oCVec2 const slope = ComputeSlope(p);
	tangent = oCVec3(1.f, slope.m_fX, 0.f).GetNormalized();
	binormal = oCVec3(0.f, slope.m_fY, 1.f).GetNormalized();
}

oCVec3 oCHeightMap::ComputeNormal(oCHeightMapPosition const& p) const
{
	oCVec2 const slope = ComputeSlope(p);
	// This is the cross product of the unnormalized binormal and tangent of ComputeTangents, in
	// that order, which makes y positive; a flat tile gives (0, 1, 0).
	return oCVec3(-slope.m_fX, 1.f, -slope.m_fY).GetNormalized();
}

void oCHeightMap::ComputeBoundingBox(oCBox3& box) const
{
	float low = 0.f, high = 0.f;
	for (unsigned i = 0; i < m_vfHeights.GetLength(); ++i)
	{
		float const h = m_vfHeights[i];
		// The first sample seeds both limits, so heights from 3 to 5 do not stretch the box down
		// to 0. The initial zeros remain only for an empty vector.
		if (i == 0 || h < low)
			low = h;
		if (i == 0 || h > high)
			high = h;
	}
	box.m_v3Min = oCVec3(m_v3Corner.m_fX, m_v3Corner.m_fY + low, m_v3Corner.m_fZ);
	box.m_v3Max = oCVec3(m_v3Corner.m_fX + float(m_u2TilesCount.m_uX) * m_v2TileSize.m_fX, m_v3Corner.m_fY + high,
		m_v3Corner.m_fZ + float(m_u2TilesCount.m_uY) * m_v2TileSize.m_fY);
}

oCHeightMap* oCHeightMap::FromVariant(oCVariant const& value)
{
	oIMetaType const* type = value.GetType();
	oIMetaClass const* meta = oCTRegisterClass<oCHeightMap>::MetaClass();
	// The kind test must come before the static_cast, which checks nothing itself; it also lets
	// derived classes through.
	return value.GetData() && type && meta && type->IsKindOf(*meta) ? static_cast<oCHeightMap*>(value.GetData()) : nullptr;
}

unsigned oCHeightMap::_PointsCount(oCVariant const& value)
{
	oCHeightMap const* map = FromVariant(value);
	// Counting stored heights rather than tiles keeps each index below this count a valid element
	// of the vector.
	return map ? map->m_vfHeights.GetLength() : 0;
}

bool oCHeightMap::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Only loading depends on this value: the saving branch returns before it is tested and writes
	// the raw block form.
	unsigned const minor = saving ? 1 : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Read into locals: a failed or inconsistent read leaves the map whole.
	oCVec3 corner = m_v3Corner;
	oCVec2 extent = m_v2Extent;
	oCVec2 tileSize = m_v2TileSize;
	oCUInt2 count = m_u2TilesCount;
	// The same calls read and write, so their order is the stored layout. The tile count has to
	// come before the heights, whose length is checked against it.
	if (!oSTSerialize<oCVec3>::Serialize(s, corner, "m_v3Corner") || !oSTSerialize<oCVec2>::Serialize(s, extent, "m_v2Extent") ||
		!oSTSerialize<oCVec2>::Serialize(s, tileSize, "m_v2TileSize") || !oSTSerialize<oCUInt2>::Serialize(s, count, "m_u2TilesCount"))
		return false;
	if (saving)
	{
		s.AddDebug("typeof(oCTVector<t_Object>)");
		unsigned length = m_vfHeights.GetLength();
		return s.Serialize(length, "Count") &&
			   (length == 0 || s.Serialize(static_cast<void*>(m_vfHeights.GetData()), length * unsigned(sizeof(float)), "Bytes"));
	}
	oCTVector<float> heights;
	if (minor >= 1)
	{
		s.AddDebug("typeof(oCTVector<t_Object>)");
		unsigned length = 0;
		if (!s.Serialize(length, "Count"))
			return false;
		// Computed in 64 bits, since a length of 0x40000000 times 4 would wrap to 0 in 32 bits and
		// pass the size test below.
		uint64_t const bytes = uint64_t(length) * sizeof(float);
		if (length != oHeightMapPointCount(count))
		{
			oReportError("HeightMap", "%u stored heights for %u x %u tiles", length, count.m_uX, count.m_uY);
			return false;
		}
		// Tested before SetLength, so a length beyond the reported remaining bytes allocates
		// nothing.
		if (bytes > s.GetBytesLeftHint())
			return false;
		heights.SetLength(length);
		if (length && !s.Serialize(static_cast<void*>(heights.GetData()), unsigned(bytes), "Bytes"))
			return false;
	}
	else if (!oSTSerialize<oCTVector<float>>::Serialize(s, heights, "m_vfHeights"))
		return false;
	// For minor version 0 this is the first check of the length against the count; for the block
	// form it adds the rejection of zero counts.
	if (count.m_uX == 0 || count.m_uY == 0 || heights.GetLength() != oHeightMapPointCount(count))
	{
		oReportError("HeightMap", "%u stored heights for %u x %u tiles", heights.GetLength(), count.m_uX, count.m_uY);
		return false;
	}
	// Members change only from here on, after the last possible failure, so the count and the
	// heights are replaced together.
	m_v3Corner = corner;
	m_v2Extent = extent;
	m_v2TileSize = tileSize;
	m_u2TilesCount = count;
	m_vfHeights = static_cast<oCTVector<float>&&>(heights);
	return true;
}
