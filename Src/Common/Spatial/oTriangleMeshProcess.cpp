// Processing and queries of oSTriangleMesh: normals, tangent frames, vertex
// lighting, welding and clean-up, edge splits, ray casts, height probes and
// the skinning tools.

#include "Kernel/Numbers/oRandom.h"
#include "Math/Geometry/oBox.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oTriangleMeshRayTree.h"

#include <cmath>
#include <cstring>

namespace
{
	constexpr float c_fMaxFloat = 3.4028235e38f;


	// The process-wide draw of GetRandomPointOnTriangle (main thread).
	oCRandom g_oMeshRandom;

	inline float oMeshMin3(float a, float b, float c)
	{
		float const m = a < b ? a : b;
		return m < c ? m : c;
	}
	inline float oMeshMax3(float a, float b, float c)
	{
		float const m = a > b ? a : b;
		return m > c ? m : c;
	}

	// How a cast picks its triangle: with m_bClosest the smallest fraction wins, otherwise the
	// lowest triangle index, whatever its distance.
	struct oSMeshCast
	{
		bool m_bFrontOnly;
		bool m_bClosest;
		float m_fMaxFraction;
	};

	// Casts through the mesh's ray tree when there is one and scans the triangles otherwise. Both
	// paths must answer alike, so a change to the tie or limit rules here needs the same change in
	// oRayTreeCast. On a miss hit stays as it was.
	bool oMeshCast(oSTriangleMesh const& mesh, oCVec3 const& start, oCVec3 const& end, oSMeshCast const& how, oSTriangleMeshHit* hit)
	{
		oCVec3 const dir = end - start;
		float best = how.m_bClosest ? (how.m_fMaxFraction < c_fMaxFloat ? how.m_fMaxFraction : c_fMaxFloat) : how.m_fMaxFraction;
		unsigned found = 0xFFFFFFFFu;
		if (oSTriangleMeshRayTree const* tree = mesh._GrabRayTree())
		{
			if (!oRayTreeCast(*tree, mesh, start, dir, {how.m_bFrontOnly, how.m_bClosest, how.m_fMaxFraction}, best, found))
				return false;
		}
		else
		{
			oSVertex const* v = mesh.m_aVertices.GetData();
			unsigned const count = mesh.GetNbTriangles();
			oSTriangle const* tris = mesh.m_aTriangles.GetData();
			for (unsigned i = 0; i < count; ++i)
			{
				oSTriangle const& tri = tris[i];
				float t;
				if (!oMeshRayTriangle(start, dir, v[tri.m_auIndex[0]].m_v3Position, v[tri.m_auIndex[1]].m_v3Position,
						v[tri.m_auIndex[2]].m_v3Position, how.m_bFrontOnly, best, t))
					continue;
				// best starts as the limit, so the first hit is taken even when it lies exactly on
				// it. After that only a strictly smaller fraction wins, and among equals the lower
				// index stays.
				if (how.m_bClosest && found != 0xFFFFFFFFu && !(t < best))
					continue;
				best = t;
				found = i;
				if (!how.m_bClosest)
					break;
			}
		}
		if (found == 0xFFFFFFFFu)
			return false;
		if (hit)
		{
			hit->m_fFraction = best;
			hit->m_uTriangle = found;
			// A fraction is 0 at start and 1 at end: from height 10 to height 0, a fraction of
			// 0.25 gives 7.5.
			hit->m_v3Point = end * best + start * (1.f - best);
		}
		return true;
	}

	bool oMeshCastPoint(oSTriangleMesh const& mesh, oCVec3 const& start, oCVec3 const& end, oSMeshCast const& how, oCVec3* point)
	{
		oSTriangleMeshHit hit;
		if (!oMeshCast(mesh, start, end, how, &hit))
			return false;
		if (point)
			*point = hit.m_v3Point;
		return true;
	}

	// Hash of a vertex for welding: -0 hashes as +0.
	inline uint32_t oMeshMixFloat(uint32_t h, float f)
	{
		uint32_t bits;
		if (f == 0.f)
			f = 0.f;
		std::memcpy(&bits, &f, 4);
		h ^= bits;
		h *= 0x9E3779B1u;
		return h ^ (h >> 15);
	}
} // namespace

// --- normals and colours -----------------------------------------------------------------

void oSTriangleMesh::GenerateNormals()
{
	for (oSVertex& v : m_aVertices)
		v.m_v3Normal = oCVec3::Null;
	for (oSTriangle const& t : m_aTriangles)
	{
		oCVec3 const& p0 = m_aVertices[t.m_auIndex[0]].m_v3Position;
		oCVec3 n = (m_aVertices[t.m_auIndex[1]].m_v3Position - p0).Cross(m_aVertices[t.m_auIndex[2]].m_v3Position - p0);
		float const len = n.GetNorm();
		// A triangle without area has no direction to give.
		if (!(len > 0.f))
			continue;
		// Each triangle adds a unit vector, so a small face pulls a shared vertex as strongly as a
		// large one. Faces that share no vertices keep a hard edge between them.
		n = n / len;
		for (unsigned k = 0; k < 3; ++k)
			m_aVertices[t.m_auIndex[k]].m_v3Normal += n;
	}
	for (oSVertex& v : m_aVertices)
	{
		float const len = v.m_v3Normal.GetNorm();
		// Vertices of no triangle, or whose face normals cancel out, point up.
		v.m_v3Normal = len > 0.f ? v.m_v3Normal / len : oCVec3::UnitY;
	}
}

void oSTriangleMesh::ComputeTangentBinormals()
{
	oCVec3VertexLayer* tangent = FindOrAddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
	oCVec3VertexLayer* binormal = FindOrAddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameBinormal);
	if (!tangent || !binormal)
		return;
	for (oCVec3& v : tangent->m_aData)
		v = oCVec3::Null;
	for (oCVec3& v : binormal->m_aData)
		v = oCVec3::Null;
	for (oSTriangle const& t : m_aTriangles)
	{
		oSVertex const& v0 = m_aVertices[t.m_auIndex[0]];
		oSVertex const& v1 = m_aVertices[t.m_auIndex[1]];
		oSVertex const& v2 = m_aVertices[t.m_auIndex[2]];
		oCVec3 const e1 = v1.m_v3Position - v0.m_v3Position, e2 = v2.m_v3Position - v0.m_v3Position;
		// Example: e1 = (1,0,0) with texture step (1,0) and e2 = (0,0,1) with step (0,1) give tan
		// = (-1,0,0) and bin = (0,0,1). Their lengths grow with the texture area, hence the
		// renormalizing before they are summed.
		oCVec3 tan = e2 * (v1.m_v2TexCoord.m_fY - v0.m_v2TexCoord.m_fY) - e1 * (v2.m_v2TexCoord.m_fY - v0.m_v2TexCoord.m_fY);
		oCVec3 bin = e2 * (v1.m_v2TexCoord.m_fX - v0.m_v2TexCoord.m_fX) - e1 * (v2.m_v2TexCoord.m_fX - v0.m_v2TexCoord.m_fX);
		oMeshRenormalize(tan);
		oMeshRenormalize(bin);
		for (unsigned k = 0; k < 3; ++k)
		{
			tangent->m_aData[t.m_auIndex[k]] += tan;
			binormal->m_aData[t.m_auIndex[k]] += bin;
		}
	}
	for (oCVec3& v : tangent->m_aData)
		oMeshRenormalize(v);
	for (oCVec3& v : binormal->m_aData)
		oMeshRenormalize(v);
}

// c1 scales the existing colour, and c2 adds to it where the normal faces against direction. With
// colour 1, c1 0.3, c2 0.8 and d -0.5 a channel becomes 0.3 + 0.4 = 0.7. The result replaces the
// colour, so repeated calls build on each other.
void oSTriangleMesh::ApplyVertexColorLighting(oCColor const& c1, oCColor const& c2, oCVec3 const& direction)
{
	for (oSVertex& v : m_aVertices)
	{
		float const d = v.m_v3Normal.Dot(direction);
		float* channel[3] = {&v.m_oColor.m_fR, &v.m_oColor.m_fG, &v.m_oColor.m_fB};
		float const f1[3] = {c1.m_fR, c1.m_fG, c1.m_fB};
		float const f2[3] = {c2.m_fR, c2.m_fG, c2.m_fB};
		for (unsigned k = 0; k < 3; ++k)
		{
			float const r = *channel[k];
			float value = f1[k] * r;
			if (d < 0.f)
			{
				value = f1[k] * r - r * f2[k] * d;
				if (value > 1.f)
					value = 1.f;
			}
			*channel[k] = value;
		}
	}
}

// --- repairs -----------------------------------------------------------------------------

unsigned oSTriangleMesh::WeldCoincident()
{
	// One pass hashes each vertex, looks for an equal one among those kept so far, and either maps
	// to it or moves the vertex down to the next free place. The first of several equals survives;
	// of the layers only the skin is compared.
	unsigned const n = GetNbVertices();
	if (n == 0)
		return 0;
	oCSkinningVertexLayer const* skin = FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	// A power of two lets a mask pick the slot, and at least two slots per vertex leave empty ones
	// to end each probe: 9 vertices give 32 slots.
	unsigned size = 16;
	while (size < n * 2)
		size *= 2;
	oCTVector<unsigned> table;
	table.SetLength(size);
	std::memset(table.GetData(), 0xFF, size_t(size) * sizeof(unsigned));
	oCTVector<unsigned> remap;
	remap.SetLength(n);
	unsigned kept = 0;
	for (unsigned j = 0; j < n; ++j)
	{
		oSVertex const& v = m_aVertices[j];
		float const* f = &v.m_v3Position.m_fX;
		bool nan = false;
		uint32_t h = 0x811C9DC5u;
		for (unsigned k = 0; k < 12; ++k)
		{
			nan |= f[k] != f[k];
			h = oMeshMixFloat(h, f[k]);
		}
		if (skin)
		{
			uint8_t const* bytes = reinterpret_cast<uint8_t const*>(&skin->m_aData[j]);
			for (unsigned k = 0; k < sizeof(oSSkinningWeights); ++k)
				h = (h ^ bytes[k]) * 0x01000193u;
		}
		unsigned slot = h & (size - 1);
		unsigned match = 0xFFFFFFFFu;
		// A NaN component never compares equal: such a vertex is always kept.
		if (!nan)
			for (; table[slot] != 0xFFFFFFFFu; slot = (slot + 1) & (size - 1))
			{
				unsigned const k = table[slot];
				if (m_aVertices[k] == v &&
					(!skin || std::memcmp(&skin->m_aData[k], &skin->m_aData[j], sizeof(oSSkinningWeights)) == 0))
				{
					match = k;
					break;
				}
			}
		if (match != 0xFFFFFFFFu)
		{
			remap[j] = match;
			continue;
		}
		// kept never exceeds j, so the copy only overwrites a vertex already dealt with. It has to
		// carry the skin weights too, because later compares read them at the new index.
		if (kept != j)
			CopyVertexByIndex(kept, j);
		if (!nan)
			table[slot] = kept;
		remap[j] = kept++;
	}
	_KeepRemappedVertices(remap, kept);
	return n - kept;
}

// Last step of welding and clean-up, after the survivors have moved to the front. remap is read by
// old index and must cover each index the triangles name. The ray tree is dropped because
// oRayTreeIsFor compares only buffer addresses and counts, not contents.
void oSTriangleMesh::_KeepRemappedVertices(oCTVector<unsigned> const& remap, unsigned kept)
{
	DropRayCastTree();
	SetVertexCount(kept);
	for (oSTriangle& t : m_aTriangles)
		for (unsigned k = 0; k < 3; ++k)
			t.m_auIndex[k] = remap[t.m_auIndex[k]];
}

unsigned oSTriangleMesh::RemoveUnusedVertices()
{
	unsigned const n = GetNbVertices();
	oCTVector<unsigned> remap;
	remap.SetLength(n);
	// remap first serves as a used flag and is then overwritten with the new index. With 5
	// vertices and one triangle 0, 2, 4 those entries become 0, 1, 2 and the call returns 2.
	std::memset(remap.GetData(), 0, size_t(n) * sizeof(unsigned));
	for (oSTriangle const& t : m_aTriangles)
		for (unsigned k = 0; k < 3; ++k)
			remap[t.m_auIndex[k]] = 1;
	unsigned used = 0;
	for (unsigned i = 0; i < n; ++i)
		if (remap[i])
		{
			if (used != i)
				CopyVertexByIndex(used, i);
			remap[i] = used++;
		}
	_KeepRemappedVertices(remap, used);
	return n - used;
}

unsigned oSTriangleMesh::RemoveEmptyFaces(float minArea)
{
	DropRayCastTree();
	unsigned const before = GetNbTriangles();
	unsigned count = before;
	for (unsigned i = 0; i < count;)
	{
		// The last triangle fills the gap and i stays put, so that the moved one is tested too;
		// triangle order is not kept. A minArea of 0 removes nothing.
		if (GetTriangleArea(i) < minArea)
			m_aTriangles[i] = m_aTriangles[--count];
		else
			++i;
	}
	m_aTriangles.SetLength(count);
	return before - count;
}

// Gives the distance from a to p as a share of the segment's length, or -1 when p is an end point
// or not near the segment. For a = (0,0,0), b = (10,0,0), p = (4,0.1,0) the result is about 0.4.
float PointOnSegment(oCVec3 const& p, oCVec3 const& a, oCVec3 const& b)
{
	float const length = (b - a).GetNorm();
	float const da = (p - a).GetNorm(), db = (p - b).GetNorm();
	if (!(da < length && db < length) || da == 0.f || db == 0.f)
		return -1.f;
	// Seen from a point between them, a and b lie in opposite directions and the cosine nears -1.
	// The bound allows about 8 degrees, so the sideways tolerance grows with the segment.
	float const cosine = (p - a).Dot(p - b) / (da * db);
	if (!(std::fabs(cosine) > 0.99f))
		return -1.f;
	return da / length;
}

void oSTriangleMesh::SplitEdgesAtPoint(oCVec3 const& point)
{
	unsigned const count = GetNbTriangles();
	for (unsigned i = 0; i < count; ++i)
	{
		// The corners are copied because SplitEdge rewrites this triangle and may move the array
		// as it appends. The appended halves lie past count and are not visited.
		unsigned const corner[3] = {m_aTriangles[i].m_auIndex[0], m_aTriangles[i].m_auIndex[1], m_aTriangles[i].m_auIndex[2]};
		for (unsigned e = 0; e < 3; ++e)
		{
			unsigned const a = corner[e], b = corner[(e + 1) % 3];
			float const t = PointOnSegment(point, m_aVertices[a].m_v3Position, m_aVertices[b].m_v3Position);
			if (t > 0.f)
			{
				// Within 1 % of an end nothing is split, which avoids slivers, and the triangle's
				// remaining edges are not tried either.
				if (t > 0.01f && t < 0.99f)
					SplitEdge(a, b, point);
				break;
			}
		}
	}
}

void oSTriangleMesh::SplitEdge(unsigned a, unsigned b, oCVec3 const& point)
{
	unsigned const c = GetNbVertices();
	AddVertices(1)->m_v3Position = point;
	SplitEdge(a, b, c);
}

void oSTriangleMesh::SplitEdge(unsigned a, unsigned b, unsigned c)
{
	DropRayCastTree();
	unsigned const count = GetNbTriangles();
	for (unsigned i = 0; i < count; ++i)
	{
		for (unsigned k = 0; k < 3; ++k)
		{
			unsigned const first = m_aTriangles[i].m_auIndex[k], second = m_aTriangles[i].m_auIndex[(k + 1) % 3];
			if (!((first == a && second == b) || (first == b && second == a)))
				continue;
			unsigned const o = m_aTriangles[i].m_auIndex[(k + 2) % 3];
			// Both halves keep the winding: cutting edge 1-2 of triangle (1,2,3) at vertex 9
			// leaves (3,1,9) and adds (3,9,2). The edge is matched in both directions because
			// neighbours usually run it the opposite way.
			m_aTriangles[i].Set(o, first, c);
			m_aTriangles.AddCopy(oSTriangle(o, c, second));
			break;
		}
	}
}

// --- queries -----------------------------------------------------------------------------

float oSTriangleMesh::GetTriangleArea(unsigned i) const
{
	oSTriangle const& t = m_aTriangles[i];
	oCVec3 const& p0 = m_aVertices[t.m_auIndex[0]].m_v3Position;
	return (m_aVertices[t.m_auIndex[1]].m_v3Position - p0).Cross(m_aVertices[t.m_auIndex[2]].m_v3Position - p0).GetNorm() * 0.5f;
}

oCVec3 oSTriangleMesh::GetRandomPointOnTriangle(unsigned i) const
{
	return GetRandomPointOnTriangle(i, g_oMeshRandom);
}

oCVec3 oSTriangleMesh::GetRandomPointOnTriangle(unsigned i, oCRandom& random) const
{
	float const r1 = float(random.GetValue() % 1000) * 0.001f;
	float const r2 = float(random.GetValue() % 1000) * 0.001f;
	// The square root spreads the points evenly over the area; without it they would crowd towards
	// corner 0. The three factors sum to 1: s = 0.5 and r2 = 0.5 give 0.5, 0.25 and 0.25.
	float const s = std::sqrt(r1);
	oSTriangle const& t = m_aTriangles[i];
	return m_aVertices[t.m_auIndex[0]].m_v3Position * (1.f - s) + m_aVertices[t.m_auIndex[1]].m_v3Position * (s * (1.f - r2)) +
		   m_aVertices[t.m_auIndex[2]].m_v3Position * (s * r2);
}

void oSTriangleMesh::ComputeVerticesBoundingBox(oCBox3& box) const
{
	box.SetEmpty();
	for (oSVertex const& v : m_aVertices)
		box.Extend(v.m_v3Position);
}

bool oSTriangleMesh::RayCastFrontFaceCulling(oCVec3 const& start, oCVec3 const& end, oCVec3* hit) const
{
	return oMeshCastPoint(*this, start, end, {true, false, c_fMaxFloat}, hit);
}

// Answers with the lowest-indexed triangle hit, which need not be the nearest; RayCastClosest
// finds that one.
bool oSTriangleMesh::RayCast(oCVec3 const& start, oCVec3 const& end, oCVec3* hit) const
{
	return oMeshCastPoint(*this, start, end, {false, false, c_fMaxFloat}, hit);
}

bool oSTriangleMesh::RayCastClosest(oCVec3 const& start, oCVec3 const& end, oCVec3* hit) const
{
	return oMeshCastPoint(*this, start, end, {false, true, c_fMaxFloat}, hit);
}

bool oSTriangleMesh::RayCastClosest(oCVec3 const& start, oCVec3 const& end, float maxFraction, oSTriangleMeshHit* hit) const
{
	return oMeshCast(*this, start, end, {false, true, maxFraction}, hit);
}

bool oSTriangleMesh::RayCastClosestFrontFace(oCVec3 const& start, oCVec3 const& end, float maxFraction, oSTriangleMeshHit* hit) const
{
	return oMeshCast(*this, start, end, {true, true, maxFraction}, hit);
}

// Shared by RayCastY and oRayTreeProbe, so that scan and tree agree on each height. xz.m_fY holds
// a Z coordinate, and height is measured after the matrix is applied.
bool oMeshProbeTriangle(oSTriangleMesh const& mesh, unsigned triangle, oCMatrix4 const& matrix, bool identity, oCVec2 const& xz,
	float& height)
{
	oSVertex const* vertices = mesh.m_aVertices.GetData();
	oSTriangle const& t = mesh.m_aTriangles.GetData()[triangle];
	oCVec3 p0 = vertices[t.m_auIndex[0]].m_v3Position;
	oCVec3 p1 = vertices[t.m_auIndex[1]].m_v3Position;
	oCVec3 p2 = vertices[t.m_auIndex[2]].m_v3Position;
	if (!identity)
	{
		p0 = matrix.TransformPoint(p0);
		p1 = matrix.TransformPoint(p1);
		p2 = matrix.TransformPoint(p2);
	}
	// A hit lies within 1 % of the edges outside the triangle, so a point
	// beyond 3 % of its extent in X or Z cannot hit it.
	float const minX = oMeshMin3(p0.m_fX, p1.m_fX, p2.m_fX), maxX = oMeshMax3(p0.m_fX, p1.m_fX, p2.m_fX);
	float const marginX = (maxX - minX) * 0.03f + 1e-6f;
	if (xz.m_fX < minX - marginX || xz.m_fX > maxX + marginX)
		return false;
	float const minZ = oMeshMin3(p0.m_fZ, p1.m_fZ, p2.m_fZ), maxZ = oMeshMax3(p0.m_fZ, p1.m_fZ, p2.m_fZ);
	float const marginZ = (maxZ - minZ) * 0.03f + 1e-6f;
	if (xz.m_fY < minZ - marginZ || xz.m_fY > maxZ + marginZ)
		return false;
	oCVec3 const n = (p1 - p0).Cross(p2 - p0);
	if (n.IsNull())
		return false;
	// The length of n is twice the triangle's area, so the first bound also drops triangles
	// smaller than 0.05. The second drops slopes steeper than about 84 degrees.
	float const len = n.GetNorm();
	// Walls and near-vertical faces are no ground.
	if (len < 0.1f || std::fabs(n.m_fY) / len < 0.1f)
		return false;
	if (!oCVec2::IsPointInTriangle(xz, p0.GetXZ(), p1.GetXZ(), p2.GetXZ()))
		return false;
	// One unit of room above and below gives the ray a length even for a level triangle: at height
	// 5 it runs from 6 to 4, f is 0.5 and the height 5.
	float const top = oMeshMax3(p0.m_fY, p1.m_fY, p2.m_fY) + 1.f;
	float const bottom = oMeshMin3(p0.m_fY, p1.m_fY, p2.m_fY) - 1.f;
	oCVec3 const start(xz.m_fX, top, xz.m_fY), end(xz.m_fX, bottom, xz.m_fY);
	float f;
	if (!oMeshRayTriangle(start, end - start, p0, p1, p2, false, c_fMaxFloat, f))
		return false;
	height = top + (bottom - top) * f;
	return true;
}

// With keepHighest false the first triangle in index order answers, not the highest. hit is
// written on a miss too, with -c_fMaxFloat as its height, so callers must go by the return value.
bool oSTriangleMesh::RayCastY(oCVec2 const& xz, oCMatrix4 const& matrix, bool keepHighest, oCVec3* hit, oCColor* colour) const
{
	oCVec3 best(xz.m_fX, -c_fMaxFloat, xz.m_fY);
	bool any = false;
	bool const identity = std::memcmp(&matrix, &oCMatrix4::Identity, sizeof(oCMatrix4)) == 0;
	unsigned found = 0xFFFFFFFFu;
	if (oSTriangleMeshRayTree const* tree = _GrabRayTree())
		any = oRayTreeProbe(*tree, *this, xz, matrix, identity, keepHighest, best.m_fY, found);
	else
		for (unsigned i = 0, n = GetNbTriangles(); i < n; ++i)
		{
			float height;
			if (!oMeshProbeTriangle(*this, i, matrix, identity, xz, height) || !(height > best.m_fY))
				continue;
			best.m_fY = height;
			found = i;
			any = true;
			if (!keepHighest)
				break;
		}
	if (any && colour)
		*colour = m_aVertices[m_aTriangles[found].m_auIndex[0]].m_oColor;
	if (hit)
		*hit = best;
	return any;
}

// --- skinning tools ----------------------------------------------------------------------

unsigned oSTriangleMesh::RemoveUnusedBones(bool)
{
	// Drops bones that no positive weight refers to and closes the gaps in order: with bones 0 to
	// 3 and only 0 and 3 in use, 3 becomes 1 and the call returns 2.
	oCSkinningVertexLayer* skin = FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	unsigned const bones = m_asBoneNames.GetLength();
	if (!bones || !skin)
		return 0;
	unsigned used[256] = {};
	for (oSSkinningWeights const& w : skin->m_aData)
		for (unsigned k = 0; k < 4; ++k)
			if (w.m_afWeight[k] > 0.f)
				++used[w.m_auBone[k]];
	// Entries of unused bones stay unset; they are not read, as the renumbering visits only the
	// positive weights counted above.
	uint8_t renumber[256];
	oCTVector<oCTString<char>> names;
	for (unsigned b = 0; b < bones && b < 256; ++b)
		if (used[b])
		{
			renumber[b] = uint8_t(names.GetLength());
			names.AddCopy(m_asBoneNames[b]);
		}
	unsigned const removed = bones - names.GetLength();
	if (!removed)
		return 0;
	for (oSSkinningWeights& w : skin->m_aData)
		for (unsigned k = 0; k < 4; ++k)
			if (w.m_afWeight[k] > 0.f && w.m_auBone[k] < bones)
				w.m_auBone[k] = renumber[w.m_auBone[k]];
	m_asBoneNames.TransferFrom(names);
	return removed;
}

void oSTriangleMesh::CheckSkinningIndices() const
{
	// A debugging walk: nothing is changed or reported.
	oCSkinningVertexLayer const* skin = FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	if (!skin)
		return;
	unsigned outOfRange = 0;
	for (oSSkinningWeights const& w : skin->m_aData)
		for (unsigned k = 0; k < 4; ++k)
			outOfRange += w.m_afWeight[k] > 0.f && w.m_auBone[k] >= m_asBoneNames.GetLength();
	(void)outOfRange;
}

// Greedy split: each triangle joins the first group with room for its bones, else opens a new one.
// Group g fills out[first + g], since out may hold meshes already. The new meshes are left to the
// caller; false means none were added.
bool oSTriangleMesh::SplitMaxBones(unsigned maxBones, oCTVector<oSTriangleMesh*>& out) const
{
	oCSkinningVertexLayer const* skin = FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	if (m_asBoneNames.GetLength() < maxBones || !skin)
		return false;
	oCTVector<oCTVector<uint8_t>> groups;
	unsigned const first = out.GetLength();
	for (oSTriangle const& t : m_aTriangles)
	{
		uint8_t bones[12];
		unsigned nb = 0;
		for (unsigned c = 0; c < 3; ++c)
		{
			oSSkinningWeights const& w = skin->m_aData[t.m_auIndex[c]];
			for (unsigned k = 0; k < 4; ++k)
			{
				if (!(w.m_afWeight[k] > 0.f))
					continue;
				bool seen = false;
				for (unsigned q = 0; q < nb; ++q)
					seen |= bones[q] == w.m_auBone[k];
				if (!seen)
					bones[nb++] = w.m_auBone[k];
			}
		}
		unsigned chosen = 0xFFFFFFFFu;
		for (unsigned g = 0; g < groups.GetLength() && chosen == 0xFFFFFFFFu; ++g)
		{
			unsigned missing = 0;
			for (unsigned q = 0; q < nb; ++q)
				missing += !groups[g].Find(bones[q]);
			// The limit is strict. With maxBones 4, a group of bones 1 and 2 takes a triangle
			// using 2 and 3, as 2 + 1 < 4. A triangle that opens a group is not tested.
			if (groups[g].GetLength() + missing < maxBones)
			{
				chosen = g;
				for (unsigned q = 0; q < nb; ++q)
					groups[g].AddCopyIfNotFound(bones[q]);
			}
		}
		if (chosen == 0xFFFFFFFFu)
		{
			chosen = groups.GetLength();
			oCTVector<uint8_t>& group = groups.Add();
			for (unsigned q = 0; q < nb; ++q)
				group.AddCopy(bones[q]);
			oSTriangleMesh* mesh = oNew<oSTriangleMesh>();
			for (oIVertexLayer const* layer : m_apVertexLayers)
				if (oIVertexLayer* clone = layer->CloneVertexLayer(false))
					mesh->m_apVertexLayers.AddCopy(clone);
			out.AddCopy(mesh);
		}
		oSTriangleMesh& mesh = *out[first + chosen];
		// Each triangle gets three vertices of its own, as a vertex used in two groups may need
		// different bone numbers in each.
		unsigned const a = mesh.AddTriangleAndVertices();
		for (unsigned c = 0; c < 3; ++c)
			mesh.CopyVertexByIndex(a + c, *this, t.m_auIndex[c]);
		if (oCSkinningVertexLayer* outSkin = mesh.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning))
			for (unsigned c = 0; c < 3; ++c)
			{
				oSSkinningWeights& w = outSkin->m_aData[a + c];
				for (unsigned k = 0; k < 4; ++k)
					if (w.m_afWeight[k] > 0.f)
					{
						unsigned position = 255;
						// The weight now names the bone's position in its group. Groups only grow
						// at the end, so earlier positions stay right.
						groups[chosen].Find(w.m_auBone[k], &position);
						w.m_auBone[k] = uint8_t(position);
					}
			}
	}
	// Names are written last, when the groups are complete. A bone without a name gets an empty
	// one to keep positions aligned.
	for (unsigned g = 0; g < groups.GetLength(); ++g)
	{
		oSTriangleMesh& mesh = *out[first + g];
		for (uint8_t b : groups[g])
			mesh.m_asBoneNames.AddCopy(b < m_asBoneNames.GetLength() ? m_asBoneNames[b] : oCTString<char>());
	}
	return true;
}

// True when no vertex is named twice, neither by two triangles nor within one; unused vertices do
// not matter.
bool oSTriangleMesh::ComputeIsMeshFullySplitted() const
{
	oCTVector<uint8_t> used;
	used.SetLength(GetNbVertices());
	std::memset(used.GetData(), 0, used.GetLength());
	for (oSTriangle const& t : m_aTriangles)
		for (unsigned k = 0; k < 3; ++k)
		{
			if (used[t.m_auIndex[k]])
				return false;
			used[t.m_auIndex[k]] = 1;
		}
	return true;
}

void oSTriangleMesh::SplitVertices()
{
	DropRayCastTree();
	// Corners are read from a copy, as writing in place could overwrite a vertex that a later
	// triangle still needs. Two triangles sharing an edge go from 4 vertices to 6.
	oSTriangleMesh source;
	source.CopyFrom(*this, false);
	unsigned const t = GetNbTriangles();
	SetVertexCount(3 * t);
	for (unsigned i = 0; i < t; ++i)
		for (unsigned k = 0; k < 3; ++k)
		{
			CopyVertexByIndex(3 * i + k, source, source.m_aTriangles[i].m_auIndex[k]);
			m_aTriangles[i].m_auIndex[k] = 3 * i + k;
		}
}

// Weights each vertex to its nearest bones by the inverse of distance raised to power, scaled to
// sum to 1. Distances 1 and 3 with power 2 give 1 and 1/9, so 0.9 and 0.1.
void oSTriangleMesh::SoftSkin(oCTBuffer<oCVec3 const> const& bones, float power, int influences)
{
	oCSkinningVertexLayer* skin = FindOrAddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	if (!skin)
		return;
	unsigned const nb = bones.GetLength();
	unsigned const slots = influences < 1 ? 1u : influences > 4 ? 4u
																: unsigned(influences);
	unsigned const used = slots < nb ? slots : nb;
	for (unsigned i = 0; i < GetNbVertices(); ++i)
	{
		oSSkinningWeights& w = skin->m_aData[i];
		w = oSSkinningWeights();
		oCVec3 const& p = m_aVertices[i].m_v3Position;
		// The nearest bones, ascending (selection of at most four).
		unsigned index[4];
		float distance[4];
		for (unsigned k = 0; k < used; ++k)
		{
			distance[k] = c_fMaxFloat;
			index[k] = 0;
		}
		for (unsigned b = 0; b < nb; ++b)
		{
			float const d = p.GetDistance(bones[b]);
			// Inserts into a sorted list: farther entries shift down and the last falls out. The
			// strict compare keeps the lower bone index first among equal distances.
			for (unsigned k = 0; k < used; ++k)
				if (d < distance[k])
				{
					for (unsigned m = used - 1; m > k; --m)
					{
						distance[m] = distance[m - 1];
						index[m] = index[m - 1];
					}
					distance[k] = d;
					index[k] = b;
					break;
				}
		}
		if (used == 0)
			continue;
		// A vertex on a bone belongs to that bone alone.
		if (!(distance[0] > 0.f))
		{
			w.m_auBone[0] = uint8_t(index[0]);
			w.m_afWeight[0] = 1.f;
			continue;
		}
		float sum = 0.f;
		float weight[4];
		for (unsigned k = 0; k < used; ++k)
		{
			weight[k] = 1.f / std::pow(distance[k], power);
			sum += weight[k];
		}
		for (unsigned k = 0; k < used; ++k)
		{
			w.m_auBone[k] = uint8_t(index[k]);
			// If the weights overflow or all vanish to 0, dividing gives no usable numbers, so the
			// nearest bone takes the full weight.
			w.m_afWeight[k] = sum > 0.f && std::isfinite(sum) ? weight[k] / sum : (k == 0 ? 1.f : 0.f);
		}
	}
}
