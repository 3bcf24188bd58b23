/*
 * Ties a generator to its terrain and to the height layer its main selector names, and answers
 * point-count and height-buffer queries from that layer, or from the terrain when none is
 * selected. Setup has to run first: until it stores the terrain, queries that fall back on it
 * return zeros or empty buffers, and Invalidate does nothing. Rebuild and ForceRebuildAll pair
 * Destroy with Generate, both supplied by the derived kinds.
 */
#include "Game/Terrain/oHmGenerator.h"

#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

void oIHmGenerator::StaticConstructor(oCMetaClass& meta)
{
	// Minor 2 is also what Serialize assumes when saving; the two numbers move together.
	meta.SetVersion(oCVersion(1, 2));
	meta.SetIcon(oIcons::HeightMap);
}
oREGISTER_CLASS(oIHmGenerator)

void oHmTileLayout(oCUInt2 const& points, unsigned n, unsigned c, unsigned r, oCInt2& origin, oCInt2& size)
{
	// 10 points cut in 4 give a base of 2: tile 0 has origin 0 and size 3, tile 3 has origin 6 and
	// takes the remaining 4. A count n of 0 is treated as 1.
	n = n ? n : 1;
	int32_t const baseX = int32_t(points.m_uX / n), baseZ = int32_t(points.m_uY / n);
	origin = oCInt2(int32_t(c) * baseX, int32_t(r) * baseZ);
	size = oCInt2(c + 1 < n ? baseX + 1 : int32_t(points.m_uX) - origin.m_iX, r + 1 < n ? baseZ + 1 : int32_t(points.m_uY) - origin.m_iY);
}

bool oIHmGenerator::Serialize(oISerializer& s)
{
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oISerializable::Serialize(s) || !s.Serialize(m_bEnabled, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(static_cast<oISerializable&>(m_oMainSelector), nullptr))
		return false;
	return minor < 2 || s.Serialize(m_sName, nullptr);
}

void oIHmGenerator::BuildShortName(oCTString<char>& out) const
{
	if (m_sName.IsNotEmpty())
		out = m_sName;
	else
		oISerializable::BuildShortName(out);
}

void oIHmGenerator::Setup(oCBasicHeightMapGo& hm)
{
	m_pHm = &hm;
	// The list comes first because the main selector registers in it. The class passed next is
	// what makes the cast in GetMainInputLayer valid.
	m_oSelectors.Setup(*this);
	m_oMainSelector.Setup(m_oSelectors, *oCTRegisterClass<oCHmInputLayerHeight>::MetaClass());
}

void oIHmGenerator::Invalidate()
{
	if (!m_pHm)
		return;
	// Invalidation precedes generation: without the force flag, tiled kinds refill only what is
	// reported invalidated.
	m_pHm->InvalidateAll();
	m_pHm->GenMeshes(oCHmGenerationOptions{false, true});
}

void oIHmGenerator::Rebuild()
{
	if (!m_bEnabled)
		return;
	Destroy();
	Generate(oCHmGenerationOptions{false, true});
}

void oIHmGenerator::ForceRebuildAll()
{
	if (!m_bEnabled)
		return;
	Destroy();
	Generate(oCHmGenerationOptions{true, true});
}

oCGameScene* oIHmGenerator::GetScene() const { return m_pHm ? m_pHm->GetScene() : nullptr; }

oCHmInputLayerHeight* oIHmGenerator::GetMainInputLayer() const
{
	// The selector accepts height layers only.
	return static_cast<oCHmInputLayerHeight*>(m_oMainSelector.GetLayer());
}

oCVec2 oIHmGenerator::GetWorldSize() const { return m_pHm ? m_pHm->GetSize() : oCVec2(0.f, 0.f); }

oCUInt2 oIHmGenerator::GetMainInputLayerPointSize() const
{
	if (oCHmInputLayerHeight const* layer = GetMainInputLayer())
		return layer->GetPointCount();
	return m_pHm ? m_pHm->GetPointCount() : oCUInt2(0, 0);
}

oCVec2 oIHmGenerator::GetMainInputLayerSizeByPoint() const
{
	oCUInt2 const count = GetMainInputLayerPointSize();
	if (count.m_uX == 0 || count.m_uY == 0)
		return oCVec2(0.f, 0.f);
	oCVec2 const size = GetWorldSize();
	return oCVec2(size.m_fX / float(count.m_uX), size.m_fY / float(count.m_uY));
}

oCVec2 oIHmGenerator::GetMainInputLayerMinMaxHeights() const
{
	if (oCHmInputLayerHeight* layer = GetMainInputLayer())
		return layer->GetMinMaxHeights();
	return oCVec2(0.f, 0.f);
}

oCTBuffer<float const> oIHmGenerator::GetMainInputLayerHeights() const
{
	if (oCHmInputLayerHeight const* layer = GetMainInputLayer())
		return layer->GetHeights().GetBuffer();
	return m_pHm ? m_pHm->GetHeights().GetBuffer() : oCTBuffer<float const>();
}

oCTBuffer2<float const> oIHmGenerator::GetMainInputLayerHeights2() const
{
	oCTBuffer<float const> const heights = GetMainInputLayerHeights();
	oCUInt2 const count = GetMainInputLayerPointSize();
	// The product is taken in 64 bits: 65536 × 65536 would wrap to 0 in 32 bits and could match an
	// empty buffer.
	if (uint64_t(heights.GetLength()) != uint64_t(count.m_uX) * count.m_uY)
		return oCTBuffer2<float const>();
	return oCTBuffer2<float const>(heights.GetData(), count.m_uX, count.m_uY);
}

oCTBuffer<float> oIHmGenerator::GrabMainInputLayerHeights()
{
	if (oCHmInputLayerHeight* layer = GetMainInputLayer())
		return layer->GrabHeights().GetBuffer();
	return m_pHm ? m_pHm->GrabHeights().GetBuffer() : oCTBuffer<float>();
}
