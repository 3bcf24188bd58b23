/*
 * Keeps a mesh's vertices, triangles, bone names and owned layers in step, hands out the ray tree
 * for its casts, and reads and writes the versioned stored form. Count changes go through the
 * setters, which drop the tree and resize the layers along with the vertices. The tree and its
 * cast counter are mutable state shared by casting threads, so _GrabRayTree uses atomics, while
 * the mutating functions expect to be alone with the mesh. A load runs in stream order: version,
 * triangles, vertices, bone names, a reserved string, layers. The triangle step passes the vertex
 * count on to the vertex step, and IsConsistent then checks the result before it is accepted.
 */
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oTriangleMeshRayTree.h"

#include "Reflection/oRegisterMember.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oSerializer.h"

#include <cstring>

namespace
{
	// Sets the length and zeroes just the added tail, so existing elements keep their values.
	// Growing from 4 to 6 clears elements 4 and 5 and returns a pointer to element 4; shrinking to
	// 3 clears nothing and returns the end.
	template <class T>
	T* oMeshGrowZero(oCTVector<T>& v, unsigned n)
	{
		unsigned const old = v.GetLength();
		v.SetLength(n);
		if (n > old)
			std::memset(static_cast<void*>(v.GetData() + old), 0, size_t(n - old) * sizeof(T));
		return v.GetData() + (old < n ? old : n);
	}

	// Significant bits of count - 1; 0 below two vertices.
	unsigned oMeshIndexBits(unsigned vertexCount)
	{
		// The largest index is count - 1, so 5 vertices need 3 bits (4 is 100 in binary), 256 need
		// 8 and 257 need 9.
		unsigned w = 0;
		if (vertexCount >= 2)
			for (unsigned v = vertexCount - 1; v; v >>= 1)
				++w;
		return w;
	}

	// Stores the triangle count, then one raw block of count x 3 indices of type I. The width is
	// not stored here; reader and writer both derive it from the vertex count written before.
	template <class I>
	bool oMeshSerializeSmallIndices(oISerializer& s, oCTVector<oSTriangle>& triangles)
	{
		unsigned count = triangles.GetLength();
		if (!s.Serialize(count, nullptr))
			return false;
		unsigned bytes = 0;
		// Checked before count * 3 is computed in 32 bits: at the limit of 2^22 triangles the
		// product is about 12.6 million and cannot wrap.
		if (!s.IsSaving() && count > oSTriangleMesh::c_uMaxStoredCount)
			return false;
		// The size test comes before the allocation, so a count it refuses never gets a block.
		if (!oCurvesSer::RawBlockFits(s, uint64_t(count) * 3, sizeof(I), bytes))
			return false;
		oCTVector<I> block;
		block.SetLength(count * 3);
		if (s.IsSaving())
			for (unsigned i = 0; i < count * 3; ++i)
				block[i] = I(triangles[i / 3].m_auIndex[i % 3]);
		if (!s.Serialize(static_cast<void*>(block.GetData()), bytes, "Tris"))
			return false;
		if (!s.IsSaving())
		{
			// The triangles are resized only once the block has been read, so a failed read leaves
			// them untouched here.
			triangles.SetLength(count);
			for (unsigned i = 0; i < count * 3; ++i)
				triangles[i / 3].m_auIndex[i % 3] = unsigned(block[i]);
		}
		return true;
	}

	// Indices of w bits, three per triangle, least significant bit first.
	bool oMeshSerializeIndexBits(oISerializer& s, oCTVector<oSTriangle>& triangles, unsigned w)
	{
		bool const saving = s.IsSaving();
		uint64_t const totalBits = uint64_t(triangles.GetLength()) * 3 * w;
		// The bit count is stored in 32 bits, so a larger total is refused instead of being
		// written truncated.
		if (saving && totalBits > 0xFFFFFFFFu)
			return false;
		unsigned bits = unsigned(totalBits);
		if (!s.Serialize(bits, "BitsCount"))
			return false;
		unsigned count = 0;
		if (!saving)
		{
			// No triangle count is stored: it follows from the bit count.
			if (w == 0)
			{
				if (bits != 0)
					return false;
			}
			else
			{
				// A valid total is a whole number of triangles. With 3-bit indices a triangle
				// takes 9 bits, so 18 bits give 2 triangles and 20 are refused.
				if (bits % (3 * w) != 0)
					return false;
				count = bits / (3 * w);
				if (count > oSTriangleMesh::c_uMaxStoredCount)
					return false;
			}
		}
		// Covers a mesh without triangles as well as w == 0, so w is at least 1 in the packing
		// below.
		if (bits == 0)
		{
			if (!saving)
				triangles.SetLength(0);
			return true;
		}
		unsigned bytes = 0;
		if (!oCurvesSer::RawBlockFits(s, (uint64_t(bits) + 7) / 8, 1, bytes))
			return false;
		oCTVector<uint8_t> block;
		block.SetLength(bytes + 8);
		std::memset(block.GetData(), 0, bytes + 8);
		// The shift is done in 64 bits because w can reach 32 when saving, where a 32-bit shift
		// would be undefined.
		uint64_t const mask = (uint64_t(1) << w) - 1;
		if (saving)
		{
			uint64_t acc = 0;
			unsigned filled = 0, out = 0;
			for (oSTriangle const& t : triangles)
				for (unsigned k = 0; k < 3; ++k)
				{
					// Indices 1, 2, 4 at 3 bits build up 0x111: byte 0x11 leaves once 9 bits are
					// in, and the remaining bit goes out as 0x01 after the loop. At most 7 bits
					// wait between indices, so the accumulator holds no more than 39.
					acc |= (uint64_t(t.m_auIndex[k]) & mask) << filled;
					filled += w;
					while (filled >= 8)
					{
						block[out++] = uint8_t(acc);
						acc >>= 8;
						filled -= 8;
					}
				}
			if (filled)
				block[out++] = uint8_t(acc);
		}
		if (!s.Serialize(static_cast<void*>(block.GetData()), bytes, "Bytes"))
			return false;
		if (!saving)
		{
			triangles.SetLength(count);
			uint64_t acc = 0;
			unsigned filled = 0, in = 0;
			for (oSTriangle& t : triangles)
				for (unsigned k = 0; k < 3; ++k)
				{
					// Bytes are fetched only when the next index needs them, so the reader stops
					// within the bytes stored. From 0x11, 0x01 at 3 bits it takes 1 and 2, then
					// has 2 bits left and fetches the second byte to complete 4.
					while (filled < w)
					{
						acc |= uint64_t(block[in++]) << filled;
						filled += 8;
					}
					t.m_auIndex[k] = unsigned(acc & mask);
					acc >>= w;
					filled -= w;
				}
		}
		return true;
	}
} // namespace

// The names stand in the order of the enum values, so a new format needs its name at the same
// position and a higher bound; a value outside the table gives an empty string.
oCTStr<char> oSTriangleMeshTriangleSerializationFormat::GetName(unsigned value)
{
	static char const* const s_aNames[] = {"Plain", "SmallestInteger", "MinimumBits"};
	return value < 3 ? oCTStr<char>(s_aNames[value]) : oCTStr<char>();
}

oCTStr<char> oSTriangleMeshVertexSerializationFormat::GetName(unsigned value)
{
	static char const* const s_aNames[] = {"Plain", "P3F16_N3F16_T2F16_C4U8", "P3F16_NA16B15_T2F16_C4U8"};
	return value < 3 ? oCTStr<char>(s_aNames[value]) : oCTStr<char>();
}

void oSTriangleMesh::StaticConstructor(oCMetaClass& meta)
{
	// This class version is separate from c_uCurrentVersion, the number that _Serialize writes and
	// branches on.
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Triangle Mesh"));
	oREGISTER_READ_ONLY_PROPERTY(meta, oSTriangleMesh, GetNbVertices, 23033764)
	->SetLabel(oCTStrLiteral<char>("Vertex count"));
	oREGISTER_READ_ONLY_PROPERTY(meta, oSTriangleMesh, GetNbTriangles, 23033789)
	->SetLabel(oCTStrLiteral<char>("Triangle count"));
}

oSTriangleMesh::~oSTriangleMesh()
{
	DropRayCastTree();
	DeleteAllVertexLayers();
}

// Also restarts the cast count, so after a change the next cast scans again and the one after it
// builds. The pointer is cleared with a plain write, so no other thread may be casting meanwhile.
void oSTriangleMesh::DropRayCastTree() const
{
	oRayTreeDestroy(m_pRayTree);
	m_pRayTree = nullptr;
	m_uRayCasts = 0;
}

// Returns null when the caller has to scan: for a small mesh, for the first cast, or when the
// build fails. After a failed build the count stays at 2 or more, so the next cast tries again.
oSTriangleMeshRayTree const* oSTriangleMesh::_GrabRayTree() const
{
	if (GetNbTriangles() < c_uRayTreeMinTriangles)
		return nullptr;
	// The acquire load pairs with the releasing exchange below, so a thread that sees the pointer
	// also sees the finished tree.
	oSTriangleMeshRayTree* const tree = __atomic_load_n(&m_pRayTree, __ATOMIC_ACQUIRE);
	if (tree && oRayTreeIsFor(*tree, *this))
		return tree;
	// Arrays changed behind the mesh's functions: only their writer, alone
	// with the mesh, gets here.
	if (tree)
		DropRayCastTree();
	// A mesh cast once may never be cast again: the scan answers its first
	// cast, the second builds the tree.
	if (__atomic_add_fetch(&m_uRayCasts, 1u, __ATOMIC_RELAXED) < 2)
		return nullptr;
	oSTriangleMeshRayTree* const built = oRayTreeBuild(*this);
	if (!built)
		return nullptr;
	// Several threads may build at once, but only one exchange from null succeeds. A loser
	// destroys its own tree and returns the winner's, which the failed exchange has put in
	// expected.
	oSTriangleMeshRayTree* expected = nullptr;
	if (__atomic_compare_exchange_n(&m_pRayTree, &expected, built, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
		return built;
	// Another thread's cast built it first.
	oRayTreeDestroy(built);
	return expected;
}

void oSTriangleMesh::ClearContent()
{
	DropRayCastTree();
	m_aVertices.Clear();
	m_aTriangles.Clear();
	DeleteAllVertexLayers();
}

void oSTriangleMesh::ClearContentKeepAlloc()
{
	DropRayCastTree();
	m_aVertices._Grow(0);
	m_aTriangles._Grow(0);
	DeleteAllVertexLayers();
}

void oSTriangleMesh::DeleteAllVertexLayers()
{
	// Entries may be null after a failed read cleared them.
	for (oIVertexLayer* layer : m_apVertexLayers)
		oISerializable::DestroyObject(layer);
	m_apVertexLayers.Clear();
}

oSVertex* oSTriangleMesh::AddVertices(unsigned n)
{
	// The old count is read before the resize because it is the index of the first new vertex. The
	// returned pointer lasts only until the vertex array is next reallocated.
	unsigned const old = GetNbVertices();
	SetVertexCount(old + n);
	return m_aVertices.GetData() + old;
}

oCTVector<oSVertex>& oSTriangleMesh::SetVertexCount(unsigned n)
{
	DropRayCastTree();
	oMeshGrowZero(m_aVertices, n);
	for (oIVertexLayer* layer : m_apVertexLayers)
		layer->SetVerticesCount(n);
	return m_aVertices;
}

oCTVector<oSTriangle>& oSTriangleMesh::SetTriangleCount(unsigned n)
{
	DropRayCastTree();
	oMeshGrowZero(m_aTriangles, n);
	return m_aTriangles;
}

void oSTriangleMesh::Truncate(unsigned vertices, unsigned triangles)
{
	// Triangles are not renumbered, so the caller must make sure that those kept only use vertices
	// below the new count.
	DropRayCastTree();
	if (vertices < m_aVertices.GetLength())
	{
		m_aVertices.Truncate(vertices);
		for (oIVertexLayer* layer : m_apVertexLayers)
			layer->SetVerticesCount(vertices);
	}
	m_aTriangles.Truncate(triangles);
}

oIVertexLayer* oSTriangleMesh::FindVertexLayer(oCTStr<char> const& name)
{
	for (oIVertexLayer* layer : m_apVertexLayers)
		if (layer && layer->m_sName.Equals(name))
			return layer;
	return nullptr;
}

oIVertexLayer const* oSTriangleMesh::FindVertexLayer(oCTStr<char> const& name) const
{
	// The cast is harmless because the lookup changes nothing; it only avoids a second copy of the
	// loop.
	return const_cast<oSTriangleMesh*>(this)->FindVertexLayer(name);
}

void oSTriangleMesh::_AddVertexLayer(oIVertexLayer& layer)
{
	// The layer is taken as it is, without resizing: it must already hold one element per vertex,
	// or IsConsistent will fail.
	m_apVertexLayers.AddCopy(&layer);
}

void oSTriangleMesh::DeleteVertexLayer(oIVertexLayer& layer)
{
	oIVertexLayer* p = &layer;
	// Only a layer found in this mesh's list is destroyed, so one that belongs elsewhere is left
	// alone. After a removal the caller's reference is dead.
	if (m_apVertexLayers.FindAndRemove(p))
		oISerializable::DestroyObject(p);
}

void oSTriangleMesh::DeleteVertexLayer(oCTStr<char> const& name)
{
	if (oIVertexLayer* layer = FindVertexLayer(name))
		DeleteVertexLayer(*layer);
}

void oSTriangleMesh::CopyVertexByIndex(unsigned dst, unsigned src)
{
	m_aVertices[dst] = m_aVertices[src];
	for (oIVertexLayer* layer : m_apVertexLayers)
		layer->CopyElementFrom(dst, *layer, src, 1);
}

void oSTriangleMesh::CopyVertexByIndex(unsigned dst, oSTriangleMesh const& other, unsigned src)
{
	m_aVertices[dst] = other.m_aVertices[src];
	for (unsigned i = 0; i < m_apVertexLayers.GetLength(); ++i)
		m_apVertexLayers[i]->CopyElementFrom(dst, *other.m_apVertexLayers[i], src, 1);
}

bool oSTriangleMesh::CompateVertexByIndex(unsigned a, unsigned b) const
{
	if (!(m_aVertices[a] == m_aVertices[b]))
		return false;
	for (oIVertexLayer const* layer : m_apVertexLayers)
		if (!layer->CompareElementsByIndex(a, b))
			return false;
	return true;
}

void oSTriangleMesh::CopyFrom(oSTriangleMesh const& other, bool geometryOnly)
{
	DropRayCastTree();
	// Without this test a full self-copy would delete the layers before cloning them.
	if (&other == this)
		return;
	m_aVertices.CopyFrom(other.m_aVertices.GetData(), other.m_aVertices.GetLength());
	m_aTriangles.CopyFrom(other.m_aTriangles.GetData(), other.m_aTriangles.GetLength());
	m_asBoneNames = other.m_asBoneNames;
	if (geometryOnly)
		return;
	DeleteAllVertexLayers();
	// Layers are cloned rather than shared, since each mesh destroys its own.
	for (oIVertexLayer const* layer : other.m_apVertexLayers)
		if (oIVertexLayer* clone = layer->CloneVertexLayer(true))
			m_apVertexLayers.AddCopy(clone);
}

void oSTriangleMesh::TransferFrom(oSTriangleMesh& other)
{
	DropRayCastTree();
	other.DropRayCastTree();
	if (&other == this)
		return;
	// This mesh's own layers are destroyed first, because the array taken over below holds plain
	// pointers and would not free them.
	ClearContent();
	m_asBoneNames.Clear();
	m_aVertices.TransferFrom(other.m_aVertices);
	m_aTriangles.TransferFrom(other.m_aTriangles);
	m_asBoneNames.TransferFrom(other.m_asBoneNames);
	m_apVertexLayers.TransferFrom(other.m_apVertexLayers);
}

bool oSTriangleMesh::IsConsistent() const
{
	unsigned const n = GetNbVertices();
	for (oSTriangle const& t : m_aTriangles)
		if (t.m_auIndex[0] >= n || t.m_auIndex[1] >= n || t.m_auIndex[2] >= n)
			return false;
	for (oIVertexLayer const* layer : m_apVertexLayers)
		if (!layer || layer->GetDataCount() != n)
			return false;
	// With bone names, a weighted slot names one of them.
	oCSkinningVertexLayer const* skin = FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
	// Slots without weight may hold any bone number. With 3 names, bone 3 at weight 0.5 is
	// refused, but at weight 0 it passes; without names no bone is checked.
	unsigned const bones = m_asBoneNames.GetLength();
	if (skin && bones)
		for (oSSkinningWeights const& w : skin->m_aData)
			for (unsigned k = 0; k < 4; ++k)
				if (w.m_afWeight[k] > 0.f && w.m_auBone[k] >= bones)
					return false;
	return true;
}

// --- stored form -----------------------------------------------------------------------

bool oSTriangleMesh::Serialize(oISerializer& s)
{
	if (!s.IsSaving())
		DropRayCastTree();
	if (s.IsSaving())
		return _Serialize(s);
	// A load replaces the whole content. Bone names are cleared separately because ClearContent
	// keeps them.
	ClearContent();
	m_asBoneNames.Clear();
	if (_Serialize(s))
		return true;
	// Layers this read handed over still belong to the reader, which destroys
	// what it created when the load fails: only the pointers are dropped.
	m_apVertexLayers.Clear();
	m_aVertices.Clear();
	m_aTriangles.Clear();
	m_asBoneNames.Clear();
	return false;
}

// Stores the triangles and, in the compact forms, the vertex count ahead of them, since the index
// width depends on it. hasVertexCount tells _SerializeVertices whether that count was stored.
bool oSTriangleMesh::_SerializeTriangles(oISerializer& s, unsigned version, unsigned& vertexCount, bool& hasVertexCount)
{
	bool const saving = s.IsSaving();
	if (version < 3)
		return oSTSerialize<oCTVector<oSTriangle>>::Serialize(s, m_aTriangles, nullptr);
	// A local copy, so that the fallback below alters what is written but not the format chosen
	// for the mesh.
	uint8_t format = m_eTriangleFormat;
	// Below two vertices an index has no bits, and with triangles their count
	// would be lost: such a mesh is written with the smallest integers.
	if (saving && format == oSTriangleMeshTriangleSerializationFormat::MinimumBits && GetNbVertices() < 2 && GetNbTriangles())
		format = oSTriangleMeshTriangleSerializationFormat::SmallestInteger;
	if (!s.Serialize(format, nullptr))
		return false;
	if (!saving)
		m_eTriangleFormat = oSTriangleMeshTriangleSerializationFormat::EType(format);
	if (format != oSTriangleMeshTriangleSerializationFormat::SmallestInteger &&
		format != oSTriangleMeshTriangleSerializationFormat::MinimumBits)
		return oSTSerialize<oCTVector<oSTriangle>>::Serialize(s, m_aTriangles, nullptr);
	vertexCount = GetNbVertices();
	if (!s.Serialize(vertexCount, nullptr))
		return false;
	// The limit also keeps the width at 22 bits or less when reading, so the 3 * w used to check
	// the bit count stays small.
	if (!saving && vertexCount > c_uMaxStoredCount)
		return false;
	hasVertexCount = true;
	if (format == oSTriangleMeshTriangleSerializationFormat::MinimumBits)
		return oMeshSerializeIndexBits(s, m_aTriangles, oMeshIndexBits(vertexCount));
	// These limits are part of the stored form: changing one would make existing data read at the
	// wrong width. 255 vertices use one byte per index, 256 already use two.
	if (vertexCount <= 0xFFu)
		return oMeshSerializeSmallIndices<uint8_t>(s, m_aTriangles);
	if (vertexCount <= 0xFFFFu)
		return oMeshSerializeSmallIndices<uint16_t>(s, m_aTriangles);
	return oMeshSerializeSmallIndices<uint32_t>(s, m_aTriangles);
}

bool oSTriangleMesh::_SerializeVertices(oISerializer& s, unsigned version, unsigned vertexCount, bool hasVertexCount,
	oCTVector<oSVertex_V0>& legacy)
{
	bool const saving = s.IsSaving();
	// The old records go back to the caller as well, because their skinning and tangent data can
	// only become layers once the bone names are read.
	if (version <= 1)
	{
		if (!oSTSerialize<oCTVector<oSVertex_V0>>::Serialize(s, legacy, nullptr))
			return false;
		m_aVertices.SetLength(legacy.GetLength());
		for (unsigned i = 0; i < legacy.GetLength(); ++i)
			m_aVertices[i] = legacy[i].ToVertex();
		return true;
	}
	if (version == 2)
		return oSTSerialize<oCTVector<oSVertex>>::Serialize(s, m_aVertices, nullptr);
	uint8_t format = m_eVertexFormat;
	// The packed forms take the count the triangle form stored; without one
	// the plain form is written, and a reader refuses the pair.
	if (saving && !hasVertexCount)
		format = oSTriangleMeshVertexSerializationFormat::Plain;
	if (!s.Serialize(format, nullptr))
		return false;
	if (!saving)
		m_eVertexFormat = oSTriangleMeshVertexSerializationFormat::EType(format);
	// Any other format value takes the plain path.
	bool const packed = format == oSTriangleMeshVertexSerializationFormat::P3F16_N3F16_T2F16_C4U8 ||
						format == oSTriangleMeshVertexSerializationFormat::P3F16_NA16B15_T2F16_C4U8;
	if (!packed)
		return oSTSerialize<oCTVector<oSVertex>>::Serialize(s, m_aVertices, nullptr);
	if (!hasVertexCount)
		return false;
	if (format == oSTriangleMeshVertexSerializationFormat::P3F16_N3F16_T2F16_C4U8)
		return oMathCurvesSerialize::SerializeP3F16_N3F16_T2F16_C4U8(s, m_aVertices, vertexCount);
	return oMathCurvesSerialize::SerializeP3F16_NA16B15_T2F16_C4U8(s, m_aVertices, vertexCount);
}

bool oSTriangleMesh::_Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned version = c_uCurrentVersion;
	if (!s.Serialize(version, nullptr))
		return false;
	if (!saving && version > c_uCurrentVersion)
		return false;
	unsigned vertexCount = 0;
	bool hasVertexCount = false;
	oCTVector<oSVertex_V0> legacy;
	if (!_SerializeTriangles(s, version, vertexCount, hasVertexCount) ||
		!_SerializeVertices(s, version, vertexCount, hasVertexCount, legacy) ||
		!oSTSerialize<oCTVector<oCTString<char>>>::Serialize(s, m_asBoneNames, nullptr))
		return false;
	// Keeps its place in the stream so that the layers after it are found; what is read is not
	// kept.
	oCTString<char> reserved;
	if (!s.Serialize(reserved, ""))
		return false;
	if (version >= 2 && !oSerializeOwnedPtrVector(s, m_apVertexLayers, nullptr))
		return false;
	if (saving)
		return true;
	// Physics, navigation and drawing index the arrays without checks.
	if (!IsConsistent())
		return false;
	// Version 1 stores no layers, so these are created here, sized to the vertex count, which
	// equals the number of legacy records. Skinning is added only when there are bone names to
	// refer to.
	if (version == 1)
	{
		// Skinning, tangents and binormals lived in the legacy vertex.
		oCSkinningVertexLayer* skin = m_asBoneNames.IsEmpty() ? nullptr : FindOrAddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
		oCVec3VertexLayer* tangent = FindOrAddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
		oCVec3VertexLayer* binormal = FindOrAddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameBinormal);
		for (unsigned i = 0; i < legacy.GetLength(); ++i)
		{
			if (skin)
				skin->m_aData[i] = legacy[i].m_oSkin;
			// The legacy record keeps binormal first, then tangent.
			if (binormal)
				binormal->m_aData[i] = legacy[i].m_av3Unused[0];
			if (tangent)
				tangent->m_aData[i] = legacy[i].m_av3Unused[1];
		}
	}
	return true;
}

oREGISTER_CLASS(oSTriangleMesh)
