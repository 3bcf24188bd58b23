#pragma once
// oSTriangleMesh: the editable CPU-side indexed triangle mesh that cooked
// mesh data, procedural primitives and terrain generators produce and that
// physics, navigation, debug drawing and render geometry consume.
//
//     oSTriangleMesh mesh;
//     mesh.AddBox(oCVec3(-1.f), oCVec3(1.f), oColors::White, false);
//     mesh.GenerateNormals();
//     oCVec3 hit;
//     if (mesh.RayCastClosest(from, to, &hit, 1.f)) ...   // a segment, nearest hit
//
// A mesh holds vertices, triangles, the bone names that skinning indices
// refer to and owned vertex layers (oVertexLayer.h), each holding exactly one
// element per vertex: every operation that changes the vertex count resizes
// the layers with it. Builders append (indices are offset by the former
// vertex count) and start new vertices and triangles as zero bytes; those
// named Build first empty the mesh.
//
// Stored form (Serialize, inside an owner's object data): version 3, the
// triangles ("Plain", "SmallestInteger": 8, 16 or 32-bit indices by vertex
// count, "MinimumBits": the fewest bits that hold any index), the vertices
// ("Plain" or one of the two packed forms, which only follow a compact
// triangle form since they take its vertex count), the bone names, a
// reserved string and the layers as owned objects. Readers take versions 0
// to 3. A read checks every count against what the stream holds, every
// index against the vertex count and every layer against the vertex count;
// a refused read leaves the mesh empty.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"
#include "Math/Curves/oVertexFormat.h"
#include "Spatial/oVertexLayer.h"

#include <cstdint>

struct oSTriangleMeshRayTree;
class oCBox2;
class oCBox3;
class oCCylinder;
class oCLine3d;
class oCRandom;
class oISerializer;

struct oSTriangleMeshTriangleSerializationFormat
{
	enum EType : uint8_t
	{
		Plain,
		SmallestInteger,
		MinimumBits
	};
	static oCTStr<char> GetName(unsigned value);
};

struct oSTriangleMeshVertexSerializationFormat
{
	enum EType : uint8_t
	{
		Plain,
		P3F16_N3F16_T2F16_C4U8,
		P3F16_NA16B15_T2F16_C4U8
	};
	static oCTStr<char> GetName(unsigned value);
};

// Ray hits of the casts: the hit point and the triangle.
struct oSTriangleMeshHit
{
	oCVec3 m_v3Point;
	float m_fFraction = 0.f; // along start -> end
	unsigned m_uTriangle = 0xFFFFFFFFu;
};

struct oSTriangleMesh
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oSTriangleMesh, 1941987)
public:
	// Counts a stored compact form may announce.
	static constexpr unsigned c_uMaxStoredCount = 1u << 22;
	static constexpr unsigned c_uCurrentVersion = 3;

	enum EExtrudeType
	{
		Extrude_Translate = 0,
		Extrude_Radial = 1,
		Extrude_AlongPath = 2
	};

	oSTriangleMesh() = default;
	oSTriangleMesh(oSTriangleMesh const&) = delete;
	oSTriangleMesh& operator=(oSTriangleMesh const&) = delete;
	virtual ~oSTriangleMesh();

	// --- lifetime ---------------------------------------------------------------------
	// Frees vertices and triangles and deletes every layer; bone names and the
	// formats stay.
	void ClearContent();
	// Counts to 0 keeping the storage; deletes every layer.
	void ClearContentKeepAlloc();
	void DeleteAllVertexLayers();

	// --- counts and raw access --------------------------------------------------------
	unsigned GetNbVertices() const { return m_aVertices.GetLength(); }
	unsigned GetNbTriangles() const { return m_aTriangles.GetLength(); }
	// n zero vertices (and n zero elements in every layer); the first new one.
	oSVertex* AddVertices(unsigned n);
	oCTVector<oSVertex>& SetVertexCount(unsigned n);
	oCTVector<oSTriangle>& SetTriangleCount(unsigned n);
	// Keeps the first vertices (and layer elements) and triangles, and the
	// storage, for a mesh refilled soon; larger counts change nothing.
	void Truncate(unsigned vertices, unsigned triangles);

	// --- vertex layers ----------------------------------------------------------------
	oIVertexLayer* FindVertexLayer(oCTStr<char> const& name);
	oIVertexLayer const* FindVertexLayer(oCTStr<char> const& name) const;
	// The first layer of that name when it is of class T, else null.
	template <class T>
	T* FindVertexLayerT(oCTStr<char> const& name)
	{
		oIVertexLayer* layer = FindVertexLayer(name);
		return layer && layer->GetClassId() == T::c_uClassId ? static_cast<T*>(layer) : nullptr;
	}
	template <class T>
	T const* FindVertexLayerT(oCTStr<char> const& name) const
	{
		oIVertexLayer const* layer = FindVertexLayer(name);
		return layer && layer->GetClassId() == T::c_uClassId ? static_cast<T const*>(layer) : nullptr;
	}
	// A new layer of class T, named, sized to the vertex count (zero elements).
	template <class T>
	T* AddVertexLayerT(oCTStr<char> const& name)
	{
		T* layer = oCreateVertexLayerT<T>();
		if (!layer)
			return nullptr;
		layer->SetName(name);
		layer->SetVerticesCount(GetNbVertices());
		m_apVertexLayers.AddCopy(layer);
		return layer;
	}
	// The layer of that name and class, added when missing (null when a layer
	// of that name has another class).
	template <class T>
	T* FindOrAddVertexLayerT(oCTStr<char> const& name)
	{
		if (FindVertexLayer(name))
			return FindVertexLayerT<T>(name);
		return AddVertexLayerT<T>(name);
	}
	// Ownership passes to the mesh.
	void _AddVertexLayer(oIVertexLayer& layer);
	void DeleteVertexLayer(oIVertexLayer& layer);
	// Nothing when no layer has the name.
	void DeleteVertexLayer(oCTStr<char> const& name);
	unsigned GetNbVertexLayers() const { return m_apVertexLayers.GetLength(); }
	oIVertexLayer* GetVertexLayer(unsigned i) const { return m_apVertexLayers[i]; }

	// --- vertex copies and comparison -------------------------------------------------
	void CopyVertexByIndex(unsigned dst, unsigned src);
	// Layers are paired by position: both meshes must have the same layers in
	// the same order.
	void CopyVertexByIndex(unsigned dst, oSTriangleMesh const& other, unsigned src);
	bool CompateVertexByIndex(unsigned a, unsigned b) const;

	// --- whole-mesh copies ------------------------------------------------------------
	// The formats are not copied. geometryOnly leaves the layers as they are.
	void CopyFrom(oSTriangleMesh const& other, bool geometryOnly);
	// Takes the other mesh's four arrays; the other is left empty.
	void TransferFrom(oSTriangleMesh& other);

	// --- stored form ------------------------------------------------------------------
	void SetTrianglesSerializationFormat(oSTriangleMeshTriangleSerializationFormat::EType format) { m_eTriangleFormat = format; }
	void SetVertexSerializationFormat(oSTriangleMeshVertexSerializationFormat::EType format) { m_eVertexFormat = format; }
	oSTriangleMeshTriangleSerializationFormat::EType GetTrianglesSerializationFormat() const { return m_eTriangleFormat; }
	oSTriangleMeshVertexSerializationFormat::EType GetVertexSerializationFormat() const { return m_eVertexFormat; }
	bool Serialize(oISerializer& s);
	// Whether every index is below the vertex count, every layer holds one
	// element per vertex and, with bone names, every weighted skinning slot
	// names one of them.
	bool IsConsistent() const;
	// Drops the layer pointers without destroying the layers: for an owner
	// whose read failed, as the reader destroys what it created.
	void _ForgetVertexLayers() { m_apVertexLayers.Clear(); }

	// --- index patterns (oTriangleMeshBuild.cpp) --------------------------------------
	unsigned AddFan(unsigned n);
	unsigned AddQuads(unsigned n);
	unsigned AddBackfaceQuads(unsigned n);
	unsigned AddStrip(unsigned n, bool doubleSided);
	oCTVector<oSVertex>& SetAsStrip(unsigned n, bool doubleSided);
	static void _FillStripTriangles(oSTriangle* out, unsigned base, unsigned n, bool doubleSided);
	unsigned AddTriangleAndVertices();
	unsigned AddTriangleAndVertices(oCVec3 const& p0, oCVec3 const& p1, oCVec3 const& p2);
	void AddTrianglesAndVertices(oCTBuffer<oSVertex const> const& vertices);
	void SetAllVerticesColor(oCColor const& colour);
	void SetAllVerticesTexCoord(oCVec2 const& uv);

	// --- primitives -------------------------------------------------------------------
	void AddIcosahedron(oCVec3 const& centre, float radius, oCColor const& colour);
	void BuildIcosahedron(oCVec3 const& centre, float radius, oCColor const& colour);
	void AddSphere(oCVec3 const& centre, float radius, unsigned segments, unsigned rings);
	void BuildSphere(oCVec3 const& centre, float radius, unsigned segments, unsigned rings);
	// The extent comes from the axes; the radius is not used.
	void BuildDisk(oCVec3 const& centre, float radius, oCVec3 normal, unsigned segments);
	void BuildDisk(oCVec3 const& centre, float radius, oCVec3 const& axisU, oCVec3 const& axisV, unsigned segments);
	void AddBox(oCVec3 const& min, oCVec3 const& max, oCColor const& colour, bool worldUV);
	void AddBox(oCMatrix4 const& matrix, oCVec3 const& min, oCVec3 const& max, oCColor const& colour, bool worldUV);
	void BuildBox(oCVec3 const& min, oCVec3 const& max, oCColor const& colour, bool worldUV);
	void AddCenteredBox(oCVec3 const& size, oCColor const& colour, bool worldUV);
	void BuildCenteredBox(oCVec3 const& size, oCColor const& colour, bool worldUV);
	// At most 48 segments; the last argument is not used.
	void AddCylinder(oCCylinder const& cylinder, oCMatrix4 const& matrix, oCColor const& colour, unsigned segments, unsigned);
	void AddTube(float radius, float halfHeight, unsigned segments, oCColor const& colour);
	unsigned Add2dQuadXY(oCVec2 const& centre, oCVec2 const& halfSize, float angle);
	unsigned Add2dQuadXY(oCVec2 const& centre, oCVec2 const& halfSize, oCBox2 const& uv, float angle);
	// Rewrites the vertices and triangles from index 0 (layers are kept).
	void CreateExtrusion(oCLine3d const& profile, oCLine3d const& path, EExtrudeType type, oCVec3 const& centre);

	// --- merging ----------------------------------------------------------------------
	void AddMesh(oSTriangleMesh const& other, bool geometryOnly);
	void AddMesh(oSTriangleMesh const& other, oCMatrix4 const& matrix, bool geometryOnly);
	void AddMeshN(oSTriangleMesh const& other, unsigned n, bool geometryOnly);
	void AddMeshN(oSTriangleMesh const& other, oCMatrix4 const* matrices, unsigned n, bool geometryOnly);
	// Vertices and triangles only; normals by the inverse transpose.
	void FastAddMesh(oSTriangleMesh const& other, oCMatrix4 const& matrix);

	// --- normals and colours (oTriangleMeshProcess.cpp) -------------------------------
	// A zero-area triangle adds nothing; a vertex whose sum is zero gets (0, 1, 0).
	void GenerateNormals();
	void ComputeTangentBinormals();
	void ApplyVertexColorLighting(oCColor const& colour1, oCColor const& colour2, oCVec3 const& direction);

	// --- repairs ----------------------------------------------------------------------
	// Hashed; the first kept vertex absorbs its equals (-0 equals +0, NaN never
	// merges, skinning elements compared bytewise).
	unsigned WeldCoincident();
	unsigned RemoveUnusedVertices();
	unsigned RemoveEmptyFaces(float minArea);
	void SplitEdgesAtPoint(oCVec3 const& point);
	void SplitEdge(unsigned a, unsigned b, oCVec3 const& point);
	void SplitEdge(unsigned a, unsigned b, unsigned c);

	// --- queries ----------------------------------------------------------------------
	float GetTriangleArea(unsigned triangle) const;
	oCVec3 GetRandomPointOnTriangle(unsigned triangle) const;
	oCVec3 GetRandomPointOnTriangle(unsigned triangle, oCRandom& random) const;
	// The box stays empty without vertices.
	void ComputeVerticesBoundingBox(oCBox3& box) const;
	// Ray casts and height probes of a mesh of at least c_uRayTreeMinTriangles
	// triangles go through a bounding-volume hierarchy from its second cast
	// on (built by that cast, about 20 ms for 100,000 triangles; the answers
	// are those of the scan). Every function of the mesh that changes its
	// positions or triangles drops the tree, as does a change of the arrays'
	// storage or counts; code that writes positions or indices in place
	// calls DropRayCastTree before the next cast. Casts of an unchanged mesh
	// may run on several threads at once.
	static constexpr unsigned c_uRayTreeMinTriangles = 64;
	void DropRayCastTree() const;
	bool HasRayCastTree() const { return m_pRayTree != nullptr; }
	// The tree for a cast (null: scan), built when its turn has come.
	oSTriangleMeshRayTree const* _GrabRayTree() const;
	// Half-lines from start through end; RayCast and the front-face form take
	// the first triangle in index order, RayCastClosest the nearest.
	bool RayCastFrontFaceCulling(oCVec3 const& start, oCVec3 const& end, oCVec3* hit) const;
	bool RayCast(oCVec3 const& start, oCVec3 const& end, oCVec3* hit) const;
	bool RayCastClosest(oCVec3 const& start, oCVec3 const& end, oCVec3* hit) const;
	// Segment forms: hits up to maxFraction along start -> end (1: the segment),
	// the nearest one; the front-face form skips triangles seen from the back.
	bool RayCastClosest(oCVec3 const& start, oCVec3 const& end, float maxFraction, oSTriangleMeshHit* hit) const;
	bool RayCastClosestFrontFace(oCVec3 const& start, oCVec3 const& end, float maxFraction, oSTriangleMeshHit* hit) const;
	bool RayCastY(oCVec2 const& xz, oCMatrix4 const& matrix, bool keepHighest, oCVec3* hit, oCColor* colour) const;

	// --- skinning tools ---------------------------------------------------------------
	unsigned RemoveUnusedBones(bool);
	void CheckSkinningIndices() const;
	bool SplitMaxBones(unsigned maxBones, oCTVector<oSTriangleMesh*>& out) const;
	bool ComputeIsMeshFullySplitted() const;
	void SplitVertices();
	// A vertex on a bone takes that bone alone; with fewer bones than
	// influences the missing slots stay 0.
	void SoftSkin(oCTBuffer<oCVec3 const> const& bonePositions, float power, int influences);

	oCTVector<oSVertex> m_aVertices;
	oCTVector<oSTriangle> m_aTriangles;
	oCTVector<oCTString<char>> m_asBoneNames;
	oCTVector<oIVertexLayer*> m_apVertexLayers;
	oSTriangleMeshTriangleSerializationFormat::EType m_eTriangleFormat = oSTriangleMeshTriangleSerializationFormat::Plain;
	oSTriangleMeshVertexSerializationFormat::EType m_eVertexFormat = oSTriangleMeshVertexSerializationFormat::Plain;

private:
	mutable oSTriangleMeshRayTree* m_pRayTree = nullptr;
	mutable unsigned m_uRayCasts = 0; // casts since the last change, up to the tree
	// Shrinks to the first kept vertices (already moved into place) and
	// renumbers the triangles through remap.
	void _KeepRemappedVertices(oCTVector<unsigned> const& remap, unsigned kept);
	bool _Serialize(oISerializer& s);
	bool _SerializeTriangles(oISerializer& s, unsigned version, unsigned& vertexCount, bool& hasVertexCount);
	bool _SerializeVertices(oISerializer& s, unsigned version, unsigned vertexCount, bool hasVertexCount, oCTVector<oSVertex_V0>& legacy);
};

// Normalizes v when its squared length is above 3e-6; shorter vectors stay.
inline void oMeshRenormalize(oCVec3& v)
{
	if (v.GetSquareNorm() > c_fVecNormalizeSqEpsilon)
		v.Normalize();
}

// The fraction of p along a-b, or -1 when p is not on the segment.
float PointOnSegment(oCVec3 const& p, oCVec3 const& a, oCVec3 const& b);
