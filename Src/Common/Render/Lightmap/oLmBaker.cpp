/*
 * Bakes lighting for placed meshes into RGBA pictures. Each instance turns the valid lumels of its
 * map into world-space patches in one shared array, which clusters and emitter lists refer to by
 * index. ComputeLightmaps then lights the patches, packs the clusters into lightmaps and copies
 * the patch colours to bytes, so triangles, instances and lights have to be in place before it
 * runs. Lighting has a fixed order: lights and shadows, then ambient occlusion, then the global
 * illumination passes, each working on the colour the step before left. Sampling draws from
 * rand(), so a result repeats only with the same seed and the same order of calls.
 */
#include "Render/Lightmap/oLmBaker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "Render/Lightmap/oLmGeometry.h"
#include "Render/Lightmap/oLmLumelMap.h"
#include "Render/Meshes/oLmSettings.h"

namespace
{
	constexpr unsigned c_uShadowRays = 1000;
	constexpr float c_fShadowRadius = 10.f; // of the ball sampled around an omni light
	constexpr float c_fDirectShadowLength = 10000.f;
	// With an emissive factor of 1, two patches squarely facing each other have a factor of 0.0005
	// times the falloff, so they link only while the falloff stays above 0.02.
	constexpr float c_fEmitterThreshold = 0.00001f;

	// Steps of 0.001 from -0.5 to 0.499; callers double it to span about -1 to 1.
	float SampleCoordinate()
	{
		return float(rand() % 1000) * 0.001f - 0.5f;
	}

	// NaN fails the first comparison and gives 0.
	float Clamp01(float v)
	{
		return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
	}

	// The integer part of v · 255, saturated; NaN and negative values give 0.
	uint8_t ChannelByte(float v)
	{
		float const b = v * 255.f;
		// Written as a negated test so that NaN also leaves here; converting NaN or an
		// out-of-range float to uint8_t is undefined.
		if (!(b > 0.f))
			return 0;
		return b >= 255.f ? 255 : uint8_t(b);
	}
}

// The share of q's colour that p receives. The vector d is not normalised: dividing cp * cq by d2
// leaves the product of the two cosines, so distance weakens light through the falloff alone.
// Facing patches 2 apart give cp 2, cq -2 and d2 4, hence -1, and the negative constant turns the
// result positive. Swapping p and q gives the same value up to rounding.
float oComputeFormFactor(oCLmPatch const& p, oCLmPatch const& q, float falloffScale, float emissive, float, float cutOff2)
{
	oCVec3 const d = q.m_v3Position - p.m_v3Position;
	float const d2 = d.GetSquareNorm();
	if (!(d2 > 0.f) || d2 > cutOff2)
		return 0.f;
	float const cp = p.m_v3Normal.Dot(d);
	float const cq = q.m_v3Normal.Dot(d);
	if (!(cp > 0.f) || !(cq < 0.f))
		return 0.f;
	// A larger falloffScale fades more slowly: at half the cut-off distance, scale 1 gives x 0.25
	// and a falloff of 0.75, scale 4 gives 0.0625 and 0.9375.
	float const x = d2 / (falloffScale * cutOff2);
	float const fall = x <= 0.f ? 1.f : 1.f - std::min(x, 1.f);
	return fall * cp * cq * emissive / d2 * -0.0005f;
}

// Draws points in a cube and keeps those inside the unit ball on the normal's side, so directions
// do not crowd towards the cube's corners. The 0.0001 bound also rejects the zero vector, which
// has no direction to normalise.
oCVec3 oGetHemiSphereSample(oCVec3 const& normal)
{
	// About one draw in four lands in the half ball: 1000 failures mean a
	// normal without a hemisphere (null or not finite).
	for (unsigned attempt = 0; attempt < 1000; ++attempt)
	{
		float const x = 2.f * SampleCoordinate(), y = 2.f * SampleCoordinate(), z = 2.f * SampleCoordinate();
		oCVec3 const v(x, y, z);
		if (v.GetSquareNorm() <= 1.f && normal.Dot(v) >= 0.0001f)
			return oLmNormalize(v);
	}
	return normal;
}

oCVec3 oGetSphereSample(oCVec3 const& centre, float radius)
{
	for (;;)
	{
		oCVec3 const o(2.f * radius * SampleCoordinate(), 2.f * radius * SampleCoordinate(), 2.f * radius * SampleCoordinate());
		// Negated so that a NaN radius ends the loop; with a plain <= it would never return. A
		// radius of 0 returns the centre.
		if (!(o.GetSquareNorm() > radius * radius))
			return centre + o;
	}
}

// Nothing is clamped here: sums above 1 are kept through all lighting steps and saturate only in
// ChannelByte.
void oSelfAdd(oCColor& c, oCColor const& add)
{
	c.m_fR += add.m_fR;
	c.m_fG += add.m_fG;
	c.m_fB += add.m_fB;
	c.m_fA += add.m_fA;
}

float oGetMaxIntensity(oCColor const& c)
{
	return std::max(c.m_fR, std::max(c.m_fG, c.m_fB));
}

oCLmLightmap::oCLmLightmap(unsigned width, unsigned height) : m_uWidth(width), m_uHeight(height)
{
	m_oRegion.SetBounds(oCIntRect(0, 0, int(width), int(height)));
}

// Claims a free rectangle for the cluster. The rectangle is excluded at once so that the next
// cluster cannot land on it; on failure the cluster's fields stay as they were.
bool oCLmLightmap::AddCluster(oCLmLightmapCluster& cluster)
{
	oCInt2 at;
	if (!m_oRegion.FindPlace(cluster.m_pLumelMap->m_iWidth, cluster.m_pLumelMap->m_iHeight, at))
		return false;
	m_oRegion.ExcludeRect(oCIntRect(at, oCInt2(cluster.m_pLumelMap->m_iWidth, cluster.m_pLumelMap->m_iHeight)));
	cluster.m_i2Position = at;
	// Offsets are fractions of the lightmap: column 256 of 1024 gives 0.25.
	cluster.m_fUOffset = float(at.m_iX) / float(m_uWidth);
	cluster.m_fVOffset = float(at.m_iY) / float(m_uHeight);
	m_oClusters.AddCopy(&cluster);
	return true;
}

oCLmPicture::oCLmPicture(unsigned width, unsigned height, unsigned bytesPerTexel)
	: m_uWidth(width), m_uHeight(height), m_uBytesPerTexel(bytesPerTexel)
{
	// Texels that no valid lumel covers keep these zeros, alpha included, while baked ones get
	// alpha 255.
	m_oBytes.SetLength(width * height * bytesPerTexel);
	for (uint8_t& b : m_oBytes)
		b = 0;
}

oCLmLightmapManager::oCLmLightmapManager() : m_oOctreeCaster(m_oOctree) {}

oCLmLightmapManager::~oCLmLightmapManager()
{
	for (oCLmLightmapCluster* c : m_oClusters)
		delete c;
	for (oCLmPicture* p : m_oPictures)
		delete p;
}

void oCLmLightmapManager::SetTriangles(oCTVector<oCLmTriangleObject> const& triangles)
{
	m_oTriangles = triangles;
	m_oOctree.Create(m_oTriangles, nullptr);
}

// Returns null, with nothing added, for a null map, a matrix that cannot be inverted or a patch
// that is not finite. The manager owns the returned cluster; the map is only pointed to and must
// live as long as it, since baking reads it again.
oCLmLightmapCluster* oCLmLightmapManager::AddInstance(oCLmLumelMap const* map, oCMatrix4 const& matrix)
{
	if (!map)
		return nullptr;
	oCMatrix4 inverse;
	if (!inverse.TryInvert(matrix))
		return nullptr;
	oCMatrix4 normals;
	// Normals need the inverse transpose to stay perpendicular under uneven scale. Scaling x by 2
	// takes the tangent (1, -1, 0) to (2, -1, 0); the normal (1, 1, 0) becomes (0.5, 1, 0), and
	// their dot product is still 0.
	normals.InvertTranspose3x3(matrix);
	// Every patch is made before anything is added, so a refused instance
	// leaves no patch behind.
	oCTVector<oCLmPatch> patches;
	patches.Reserve(map->ComputeValidLumelsCount());
	for (oCLmLumel const& l : map->m_oLumels)
	{
		if (!l.m_bValid)
			continue;
		oCLmPatch& p = patches.Add();
		p.m_v3Position = matrix.TransformPoint(l.m_v3Position);
		// Renormalised: a scaled instance lights like an unscaled one.
		p.m_v3Normal = oLmNormalize(normals.TransformVector(l.m_v3Normal));
		p.m_fPlaneDistance = p.m_v3Normal.Dot(p.m_v3Position);
		p.m_iTriangle = l.m_iTriangle;
		if (!oLmIsFinite(p.m_v3Position) || !oLmIsFinite(p.m_v3Normal) || !std::isfinite(p.m_fPlaneDistance))
			return nullptr;
	}
	oCLmLightmapCluster* cluster = new oCLmLightmapCluster;
	cluster->m_pLumelMap = map;
	cluster->m_m4Matrix = matrix;
	// Patches go in by ascending valid lumel, the order BakeLightmapCluster counts on. The index
	// is read before the patch is appended, so it is the patch's own.
	for (oCLmPatch const& p : patches)
	{
		cluster->m_oPatches.AddCopy(m_oPatches.GetLength());
		m_oPatches.AddCopy(p);
	}
	m_oClusters.AddCopy(cluster);
	return cluster;
}

void oCLmLightmapManager::ComputeLightmaps(oCLmSettings const& settings)
{
	// The pointer remains set after the call, so the settings must outlive any later call that
	// reads them.
	m_pSettings = &settings;
	// Pictures of an earlier bake die here, along with any pointer a caller kept to them. Clusters
	// go back to -1, which remains the mark of one that fits in no lightmap.
	for (oCLmPicture* p : m_oPictures)
		delete p;
	m_oPictures.Clear();
	for (oCLmLightmapCluster* c : m_oClusters)
		c->m_iPicture = -1;
	IlluminsPatchs();
	oCTVector<oCLmLightmap*> lightmaps;
	PlaceClustersToLightMaps(m_oClusters, lightmaps);
	BakeLightmapsToPictures(lightmaps, m_oPictures);
	// Lightmaps serve only for packing; the clusters keep their position, offsets and picture
	// index.
	for (oCLmLightmap* l : lightmaps)
		delete l;
}

void oCLmLightmapManager::IlluminsPatchs()
{
	for (oCLmPatch& p : m_oPatches)
		IlluminPatch(p);
	if (!m_pSettings)
		return;
	// Occlusion comes before the bounces, so it darkens the light a patch passes on but not the
	// light it gathers.
	if (m_pSettings->m_bAmbientOc)
		for (oCLmPatch& p : m_oPatches)
			ComputeAmbientOcclusion(p);
	if (!m_pSettings->m_bGlobalIllum)
		return;
	// Links depend on positions, normals and geometry, not on colours, so one build serves every
	// pass.
	BuildPatchsEmitters();
	for (unsigned pass = 0; pass < m_pSettings->m_uGiPassCount; ++pass)
	{
		for (oCLmPatch& p : m_oPatches)
			ComputeGlobalIllum(p, pass);
		// A pass reads the colours of the previous one only.
		for (oCLmPatch& p : m_oPatches)
			p.m_oColor = p.m_oGiColor;
	}
}

void oCLmLightmapManager::IlluminPatch(oCLmPatch& patch) const
{
	// A scene without lights bakes white, which lets ambient occlusion show on its own instead of
	// multiplying black.
	if (m_oOmniLights.IsEmpty() && m_oDirectLights.IsEmpty())
	{
		patch.m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
		return;
	}
	patch.m_oColor = oCColor(0.f, 0.f, 0.f, 1.f);
	for (oCLmOmniLight const& l : m_oOmniLights)
		Illumin(patch, l);
	for (oCLmDirectLight const& l : m_oDirectLights)
		Illumin(patch, l);
}

// Soft shadows come from aiming each ray at a random point of a ball around the light: 250 open
// rays of 1000 give a visibility of 0.25. A fully hidden patch returns early and so gets no bias
// either.
void oCLmLightmapManager::Illumin(oCLmPatch& patch, oCLmOmniLight const& light) const
{
	float visibility = 1.f;
	if (light.m_bCastShadows)
	{
		unsigned open = 0;
		for (unsigned i = 0; i < c_uShadowRays; ++i)
		{
			oLmIntersectData q(patch.m_v3Position, oGetSphereSample(light.m_v3Position, c_fShadowRadius), unsigned(patch.m_iTriangle));
			open += RayCast(q) ? 0u : 1u;
		}
		visibility = float(open) / float(c_uShadowRays);
		if (visibility <= 0.f)
			return;
	}
	oCVec3 const l = light.m_v3Position - patch.m_v3Position;
	float const d = l.GetNorm();
	// A patch exactly at the light has no direction to it and receives the bias alone.
	float const c = d > 0.f ? std::max(0.f, patch.m_v3Normal.Dot(l * (1.f / d))) : 0.f;
	// 1 up to the start, 0 from the end on, linear between (a step at the
	// end when the range is empty).
	float const s = light.m_fAttenuationStart, e = light.m_fAttenuationEnd;
	// The division is reached only when s < d < e, so e - s is never 0 there. With a range of 100
	// to 300, a distance of 150 gives 0.75.
	float const a = d <= s ? 1.f : (d >= e ? 0.f : (e - d) / (e - s));
	float const f = (c * light.m_fDiffuseFactor + light.m_fBias) * a * visibility;
	oSelfAdd(patch.m_oColor, light.m_oColor * f);
}

void oCLmLightmapManager::Illumin(oCLmPatch& patch, oCLmDirectLight const& light) const
{
	if (light.m_bCastShadows)
	{
		// The direction points away from the light, so the ray runs against it. One ray gives a
		// hard shadow, and the direction is not normalised here: its length scales both the ray
		// and the diffuse term.
		oLmIntersectData q(patch.m_v3Position, patch.m_v3Position - light.m_v3Direction * c_fDirectShadowLength,
			unsigned(patch.m_iTriangle));
		if (RayCast(q))
			return;
	}
	float const c = std::max(0.f, -patch.m_v3Normal.Dot(light.m_v3Direction));
	oSelfAdd(patch.m_oColor, light.m_oColor * (c * light.m_fDiffuseFactor + light.m_fBias));
}

void oCLmLightmapManager::ComputeAmbientOcclusion(oCLmPatch& patch) const
{
	unsigned const n = m_pSettings ? m_pSettings->m_uAoRaysCount : 0;
	// No ray measures nothing: the colour stays.
	if (n == 0)
		return;
	float const dMax = m_pSettings->m_fAoDistanceMax;
	float occlusion = 0.f;
	for (unsigned i = 0; i < n; ++i)
	{
		oCVec3 const s = oGetHemiSphereSample(patch.m_v3Normal);
		// The sample has length 1, so rays reach twice the maximum distance. Rays that hit nothing
		// add 0 but still count in the average.
		oLmIntersectData q(patch.m_v3Position, patch.m_v3Position + s * (2.f * dMax), unsigned(patch.m_iTriangle));
		if (!RayCast(q))
			continue;
		float const h = (q.m_v3Hit - patch.m_v3Position).GetNorm();
		// Near hits weigh more. With dMax 4, a head-on hit at distance 1 has w 0.25 and adds 0.75;
		// from distance 2 on, w is 1 and it adds 0.
		float const w = dMax > 0.f ? std::min(h * h, dMax) / dMax : 0.f;
		oCVec3 nh = s;
		q.ComputeNormal(nh);
		occlusion += 1.f - Clamp01(patch.m_v3Normal.Dot(s)) * w * Clamp01(-nh.Dot(s));
	}
	patch.m_oColor.Multiply(1.f - occlusion / float(n));
}

void oCLmLightmapManager::ComputeAmbientOcclusion2(oCLmPatch& patch) const
{
	// A contrast of 0 would divide by zero, so it yields x 0 and leaves the colour unchanged.
	float const contrast = m_pSettings ? m_pSettings->m_fAoContrast : 0.f;
	float const x = contrast != 0.f ? patch.m_fOccluderDistance / contrast : 0.f;
	patch.m_oColor.Multiply(x > 0.f ? 1.f - std::min(x, 1.f) : 1.f);
}

// Links each pair of patches that see each other, both ways. A grid replaces the test of every
// pair.
void oCLmLightmapManager::BuildPatchsEmitters()
{
	if (!m_pSettings || !m_pSettings->m_bGlobalIllum)
		return;
	// Cleared before the early exit below, so a new bake neither doubles links nor keeps old ones
	// when the distance is 0.
	for (oCLmPatch& p : m_oPatches)
		p.m_oEmitters.Clear();
	float const e = m_pSettings->m_fGiEmissiveFactor;
	float const dMax = m_pSettings->m_fGiDistanceMax;
	float const c = dMax * dMax;
	unsigned const n = m_oPatches.GetLength();
	// Only pairs closer than the GI distance exchange light.
	if (!(c > 0.f) || n == 0)
		return;

	// Cells of the GI distance: a patch's partners lie in the 27 cells
	// around its own. A distance too large for the scene gives one cell.
	oCVec3 low = m_oPatches[0].m_v3Position;
	for (oCLmPatch const& p : m_oPatches)
		low = oCVec3(std::min(low.m_fX, p.m_v3Position.m_fX), std::min(low.m_fY, p.m_v3Position.m_fY),
			std::min(low.m_fZ, p.m_v3Position.m_fZ));
	float const inv = std::isfinite(dMax) ? 1.f / dMax : 0.f;
	constexpr int c_iCells = 1 << 20; // per axis; farther cells share the last
	// Subtracting the lowest corner keeps cells from going negative: with a distance of 10, an
	// offset of 25 falls in cell 2. The limit is tested on the float, before a huge value could
	// overflow the int.
	auto const cellOf = [&](oCVec3 const& p, int axis) {
		float const k = std::floor((p[axis] - low[axis]) * inv);
		return k < float(c_iCells - 1) ? int(k) : c_iCells - 1;
	};
	// Cell numbers stay below 2^20, so each fits its 21-bit field and no two cells share a key.
	auto const key = [](int x, int y, int z) { return (uint64_t(x) << 42) | (uint64_t(y) << 21) | uint64_t(z); };
	std::unordered_map<uint64_t, std::vector<unsigned>> cells;
	for (unsigned i = 0; i < n; ++i)
	{
		oCVec3 const& p = m_oPatches[i].m_v3Position;
		cells[key(cellOf(p, 0), cellOf(p, 1), cellOf(p, 2))].push_back(i);
	}

	std::vector<unsigned> candidates;
	for (unsigned i = 0; i < n; ++i)
	{
		oCVec3 const& p = m_oPatches[i].m_v3Position;
		int const cx = cellOf(p, 0), cy = cellOf(p, 1), cz = cellOf(p, 2);
		candidates.clear();
		for (int x = cx - 1; x <= cx + 1; ++x)
			for (int y = cy - 1; y <= cy + 1; ++y)
				for (int z = cz - 1; z <= cz + 1; ++z)
				{
					// Must come before key(): a -1 widened to 64 bits would set the bits of the
					// other axes too.
					if (x < 0 || y < 0 || z < 0 || x >= c_iCells || y >= c_iCells || z >= c_iCells)
						continue;
					auto const it = cells.find(key(x, y, z));
					if (it == cells.end())
						continue;
					// Each cell lists its patches ascending: take those after
					// i and within the distance (fewer to sort).
					std::vector<unsigned> const& list = it->second;
					for (auto j = std::upper_bound(list.begin(), list.end(), i); j != list.end(); ++j)
						if ((m_oPatches[*j].m_v3Position - p).GetSquareNorm() <= c)
							candidates.push_back(*j);
				}
		// Ascending j, as the walk over every pair meets them.
		std::sort(candidates.begin(), candidates.end());
		// Float sums depend on their order, so sorted links keep the gathered light independent of
		// how the grid was walked.
		for (unsigned j : candidates)
		{
			oCLmPatch& a = m_oPatches[i];
			oCLmPatch& b = m_oPatches[j];
			if (!(oComputeFormFactor(a, b, 1.f, e, 0.f, c) > c_fEmitterThreshold))
				continue;
			oLmIntersectData q(a.m_v3Position, b.m_v3Position, unsigned(a.m_iTriangle));
			if (RayCast(q))
				continue;
			// The form factor is symmetric, so one test and one ray serve both directions.
			a.m_oEmitters.AddCopy(j);
			b.m_oEmitters.AddCopy(i);
		}
	}
}

void oCLmLightmapManager::ComputeGlobalIllum(oCLmPatch& patch, unsigned pass)
{
	patch.m_oGiColor = patch.m_oColor;
	if (!m_pSettings)
		return;
	float const e = m_pSettings->m_fGiEmissiveFactor;
	float const c = m_pSettings->m_fGiDistanceMax * m_pSettings->m_fGiDistanceMax;
	// Scales run 1, 4, 9 and so on, so later passes fade less with distance over the same links.
	float const scale = float(pass + 1) * float(pass + 1);
	for (unsigned k : patch.m_oEmitters)
	{
		oCLmPatch const& other = m_oPatches[k];
		float const f = oComputeFormFactor(patch, other, scale, e, 0.f, c);
		if (f > 0.f)
			oSelfAdd(patch.m_oGiColor, other.m_oColor * f);
	}
}

void oCLmLightmapManager::PlaceClustersToLightMaps(oCTVector<oCLmLightmapCluster*> const& clusters,
	oCTVector<oCLmLightmap*>& lightmaps) const
{
	unsigned const width = m_pSettings ? m_pSettings->m_uLightmapWidth : 1024;
	unsigned const height = m_pSettings ? m_pSettings->m_uLightmapHeight : 1024;
	for (oCLmLightmapCluster* cluster : clusters)
	{
		bool placed = false;
		// First fit: every open lightmap is tried in order, so a small cluster can still fill a
		// gap in an early one.
		for (oCLmLightmap* l : lightmaps)
			if (l->AddCluster(*cluster))
			{
				placed = true;
				break;
			}
		if (placed)
			continue;
		// A cluster larger than an empty lightmap is left out, and so is the
		// lightmap opened for it: no blank picture.
		oCLmLightmap* fresh = new oCLmLightmap(width, height);
		if (fresh->AddCluster(*cluster))
			lightmaps.AddCopy(fresh);
		else
			delete fresh;
	}
}

void oCLmLightmapManager::BakeLightmapsToPictures(oCTVector<oCLmLightmap*> const& lightmaps, oCTVector<oCLmPicture*>& pictures) const
{
	for (oCLmLightmap const* l : lightmaps)
	{
		// Taken before the append, so it is the index the new picture will have.
		int const index = int(pictures.GetLength());
		oCLmPicture* picture = new oCLmPicture(l->m_uWidth, l->m_uHeight, 4);
		pictures.AddCopy(picture);
		for (oCLmLightmapCluster* cluster : l->m_oClusters)
		{
			cluster->m_iPicture = index;
			BakeLightmapCluster(*cluster, *picture);
		}
	}
}

// Walks the lumels as AddInstance did, with next counting valid ones to find each patch. In a map
// 8 wide, lumel 19 is column 3, row 2; a cluster placed at (16, 4) puts it at texel (19, 6).
void oCLmLightmapManager::BakeLightmapCluster(oCLmLightmapCluster const& cluster, oCLmPicture& picture) const
{
	oCLmLumelMap const& map = *cluster.m_pLumelMap;
	unsigned const bpt = picture.m_uBytesPerTexel;
	unsigned next = 0;
	for (unsigned j = 0; j < map.m_oLumels.GetLength(); ++j)
	{
		if (!map.m_oLumels[j].m_bValid)
			continue;
		if (next >= cluster.m_oPatches.GetLength())
			return;
		// next advances before the bounds check, so a texel that is skipped does not shift the
		// colours after it.
		oCColor const& colour = m_oPatches[cluster.m_oPatches[next++]].m_oColor;
		unsigned const x = unsigned(cluster.m_i2Position.m_iX) + j % unsigned(map.m_iWidth);
		unsigned const y = unsigned(cluster.m_i2Position.m_iY) + j / unsigned(map.m_iWidth);
		if (x >= picture.m_uWidth || y >= picture.m_uHeight)
			continue;
		uint8_t* texel = picture.m_oBytes.GetData() + (size_t(y) * picture.m_uWidth + x) * bpt;
		float const channels[4] = {colour.m_fR, colour.m_fG, colour.m_fB, colour.m_fA};
		for (unsigned c = 0; c < bpt && c < 4; ++c)
			texel[c] = ChannelByte(channels[c]);
		// Replaces the alpha written by the loop, which the lights have added to.
		if (bpt >= 4)
			texel[3] = 255;
	}
}
