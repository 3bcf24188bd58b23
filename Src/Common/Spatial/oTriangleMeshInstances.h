#pragma once
// oCTriangleMeshInstances: triangle meshes placed by matrices, each mesh
// stored once and placed any number of times. Geometry resources and the
// physics and navigation builders keep their CPU geometry in this form;
// users that want one mesh take GrabSingle, or flatten the set.
//
//     oCTriangleMeshInstances set;
//     oSTriangleMesh* rock = set.AddNewMesh(placeA);
//     rock->AddIcosahedron(oCVec3::Null, 1.f, oColors::Gray);
//     set.AddMesh(*rock, placeB);          // the same mesh, placed twice
//     set.SelfFlatten();                   // one mesh, matrices baked in
//
// The set owns its meshes. Stored form: version 1, the meshes inline, then
// per instance the index of its mesh and its matrix; a read clears the set
// first, refuses an index beyond the stored meshes and leaves the set empty
// when it fails.

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"
#include "Spatial/oTriangleMesh.h"

class oCBox3;
class oISerializer;

class oCTriangleMeshInstances
{
public:
	struct oSInstance
	{
		oSTriangleMesh* m_pMesh;
		oCMatrix4 m_oMatrix;
	};

	oCTriangleMeshInstances() = default;
	oCTriangleMeshInstances(oCTriangleMeshInstances const&) = delete;
	oCTriangleMeshInstances& operator=(oCTriangleMeshInstances const&) = delete;
	~oCTriangleMeshInstances() { Clear(); }

	void Clear();
	// For a caller that took the meshes over.
	void ClearDontFreeMeshes();
	// The set takes the mesh (once, however often it is placed).
	void AddMesh(oSTriangleMesh& mesh, oCMatrix4 const& matrix);
	oSTriangleMesh* AddNewMesh(oCMatrix4 const& matrix);
	// The first mesh; an empty set gives a shared empty mesh and stays as it is.
	oSTriangleMesh const& GetSingle() const;
	// The first mesh, added with the identity matrix when the set is empty.
	oSTriangleMesh& GrabSingle();
	bool IsFlattened() const;
	void FlattenTo(oSTriangleMesh& target) const;
	void SelfFlatten();
	// Sums over the instances: a mesh placed twice counts twice.
	unsigned GetTriangleCount() const;
	unsigned GetVertexCount() const;
	size_t GetAllocatedBuffersSize() const;
	void ComputeBBox(oCBox3& box) const;
	bool Serialize(oISerializer& s);

	oCTVector<oSTriangleMesh*> const& GetMeshes() const { return m_apMeshes; }
	oCTVector<oSInstance> const& GetInstances() const { return m_aInstances; }

private:
	bool _Serialize(oISerializer& s);

	oCTVector<oSTriangleMesh*> m_apMeshes;
	oCTVector<oSInstance> m_aInstances;
};
