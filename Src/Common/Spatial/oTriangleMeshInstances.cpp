/*
 * Keeps a set of owned meshes and a list of instances, each pairing a mesh pointer with a matrix.
 * Meshes enter through AddMesh, which stores a pointer once but adds an instance per call; the
 * counts, the box and the flattening walk the instances, so a mesh weighs in once per placement.
 * Instance pointers must refer to meshes in m_apMeshes, because saving writes them as indices into
 * that list and Clear deletes the meshes along with the instances.
 */
#include "Spatial/oTriangleMeshInstances.h"

#include "Math/Geometry/oBox.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

#include <cstring>

void oCTriangleMeshInstances::Clear()
{
	for (oSTriangleMesh* mesh : m_apMeshes)
		oDelete(mesh);
	ClearDontFreeMeshes();
}

void oCTriangleMeshInstances::ClearDontFreeMeshes()
{
	m_apMeshes.Clear();
	m_aInstances.Clear();
}

// The set deletes the mesh in Clear, so it must come from oNew and have no other owner.
void oCTriangleMeshInstances::AddMesh(oSTriangleMesh& mesh, oCMatrix4 const& matrix)
{
	oSTriangleMesh* p = &mesh;
	m_apMeshes.AddCopyIfNotFound(p);
	m_aInstances.AddCopy(oSInstance{p, matrix});
}

oSTriangleMesh* oCTriangleMeshInstances::AddNewMesh(oCMatrix4 const& matrix)
{
	oSTriangleMesh* mesh = oNew<oSTriangleMesh>();
	AddMesh(*mesh, matrix);
	return mesh;
}

oSTriangleMesh const& oCTriangleMeshInstances::GetSingle() const
{
	// A const set may be shared: it is not changed to answer.
	static oSTriangleMesh const s_oEmpty;
	return m_apMeshes.IsEmpty() ? s_oEmpty : *m_apMeshes[0];
}

oSTriangleMesh& oCTriangleMeshInstances::GrabSingle()
{
	if (m_apMeshes.IsEmpty())
		AddNewMesh(oCMatrix4::Identity);
	return *m_apMeshes[0];
}

// The matrix is compared byte by byte: one that holds -0 where the identity holds +0 counts as not
// flattened. An empty set counts as flattened.
bool oCTriangleMeshInstances::IsFlattened() const
{
	if (m_aInstances.IsEmpty())
		return true;
	return m_aInstances.GetLength() == 1 &&
		   std::memcmp(&m_aInstances[0].m_oMatrix, &oCMatrix4::Identity, sizeof(oCMatrix4)) == 0;
}

void oCTriangleMeshInstances::FlattenTo(oSTriangleMesh& target) const
{
	for (oSInstance const& instance : m_aInstances)
		target.AddMeshN(*instance.m_pMesh, &instance.m_oMatrix, 1, false);
}

void oCTriangleMeshInstances::SelfFlatten()
{
	if (IsFlattened())
		return;
	// The result goes into a new mesh, since Clear deletes the meshes FlattenTo reads from.
	oSTriangleMesh* flat = oNew<oSTriangleMesh>();
	FlattenTo(*flat);
	Clear();
	AddMesh(*flat, oCMatrix4::Identity);
}

unsigned oCTriangleMeshInstances::GetTriangleCount() const
{
	unsigned n = 0;
	for (oSInstance const& instance : m_aInstances)
		n += instance.m_pMesh->GetNbTriangles();
	return n;
}

unsigned oCTriangleMeshInstances::GetVertexCount() const
{
	unsigned n = 0;
	for (oSInstance const& instance : m_aInstances)
		n += instance.m_pMesh->GetNbVertices();
	return n;
}

size_t oCTriangleMeshInstances::GetAllocatedBuffersSize() const
{
	if (GetTriangleCount() == 0)
		return 0;
	// Vertex and triangle bytes count once per mesh, however often it is placed.
	size_t size = size_t(m_aInstances.GetCapacity()) * sizeof(oSInstance);
	for (oSTriangleMesh const* mesh : m_apMeshes)
		size += size_t(mesh->GetNbVertices()) * sizeof(oSVertex) + size_t(mesh->GetNbTriangles()) * sizeof(oSTriangle);
	return size;
}

void oCTriangleMeshInstances::ComputeBBox(oCBox3& box) const
{
	box.SetEmpty();
	for (oSInstance const& instance : m_aInstances)
		for (oSVertex const& v : instance.m_pMesh->m_aVertices)
			box.Extend(instance.m_oMatrix.TransformPoint(v.m_v3Position));
}

bool oCTriangleMeshInstances::Serialize(oISerializer& s)
{
	if (s.IsSaving())
		return _Serialize(s);
	Clear();
	if (_Serialize(s))
		return true;
	// The layers this read handed to the meshes are the reader's to destroy.
	for (oSTriangleMesh* mesh : m_apMeshes)
		mesh->_ForgetVertexLayers();
	Clear();
	return false;
}

bool oCTriangleMeshInstances::_Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned version = 1;
	unsigned count = m_apMeshes.GetLength();
	if (!s.Serialize(version, nullptr) || !s.Serialize(count, nullptr))
		return false;
	// Every stored mesh takes at least its version and two format bytes.
	if (!saving && (count > oSTriangleMesh::c_uMaxStoredCount || uint64_t(count) * 6 > s.GetBytesLeftHint()))
		return false;
	for (unsigned i = 0; i < count; ++i)
	{
		if (!saving)
			m_apMeshes.AddCopy(oNew<oSTriangleMesh>());
		if (!m_apMeshes[i]->Serialize(s))
			return false;
	}
	unsigned instances = m_aInstances.GetLength();
	if (!s.Serialize(instances, nullptr))
		return false;
	// An instance takes 68 bytes, 4 for the mesh index and 64 for the matrix, so a count of 100
	// needs at least 6800 bytes left. A damaged count is refused here, before the loop.
	if (!saving && (instances > oSTriangleMesh::c_uMaxStoredCount || uint64_t(instances) * 68 > s.GetBytesLeftHint()))
		return false;
	for (unsigned i = 0; i < instances; ++i)
	{
		unsigned index = 0;
		oSInstance instance{nullptr, oCMatrix4::Identity};
		if (saving)
		{
			instance = m_aInstances[i];
			m_apMeshes.Find(instance.m_pMesh, &index);
		}
		if (!s.Serialize(index, nullptr) || !oSTSerialize<oCMatrix4>::Serialize(s, instance.m_oMatrix, nullptr))
			return false;
		if (!saving)
		{
			// With 3 meshes read, index 3 is refused here, before it is used to fetch a pointer.
			if (index >= m_apMeshes.GetLength())
				return false;
			instance.m_pMesh = m_apMeshes[index];
			m_aInstances.AddCopy(instance);
		}
	}
	return true;
}
