/*
 * Reads, writes, measures and installs a list of placed collision shapes. Loading fills the list
 * through Serialize and _ReadShapes, or with a single cube through LoadDefault; Install then
 * passes it to the physics module and keeps the returned handle in m_pApiData until Uninstall
 * gives it back. Writer and reader must agree on the order of kind, matrix and geometry for each
 * shape. The finite and size tests at the top guard what a read accepts and also tell Install
 * whether there is a box to add.
 */
#include "PhysicsGame/oCollisionMesh.h"

#include <cfloat>
#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Physics/oPhysicModule.h"
#include "Reflection/oIcons.h"
#include "Resource/oResourceImporter.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

oCTLibrary<oCCollisionMesh> g_oCollisionMeshLibrary(true);

namespace
{
	// The fewest bytes one stored shape takes in the binary form: its kind,
	// its matrix and the smallest geometry (a sphere's five floats).
	constexpr uint64_t c_u64MinStoredShapeBytes = 4 + 16 * 4 + 5 * 4;

	bool oIsFinite(float v) { return std::isfinite(v); }
	bool oIsFinite(oCVec3 const& v) { return oIsFinite(v.m_fX) && oIsFinite(v.m_fY) && oIsFinite(v.m_fZ); }
	bool oIsFinite(oCMatrix4 const& m)
	{
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 4; ++c)
				if (!oIsFinite(m.m_af[r][c]))
					return false;
		return true;
	}

	// Sizes that physics shapes can be built from: finite and not negative.
	bool oIsBuildable(oCBox3 const& b)
	{
		// Equal limits pass, so a flat box is accepted. An inverted box, which is what an empty
		// list measures as, fails.
		return oIsFinite(b.m_v3Min) && oIsFinite(b.m_v3Max) && b.m_v3Min.m_fX <= b.m_v3Max.m_fX && b.m_v3Min.m_fY <= b.m_v3Max.m_fY &&
			   b.m_v3Min.m_fZ <= b.m_v3Max.m_fZ;
	}
	bool oIsBuildable(oCSphere const& s) { return oIsFinite(s.m_v3Center) && oIsFinite(s.m_fRadius) && s.m_fRadius >= 0.f; }
	bool oIsBuildable(oCCylinder const& c)
	{
		return oIsFinite(c.m_v3Center) && oIsFinite(c.m_fRadius) && oIsFinite(c.m_fTop) && oIsFinite(c.m_fBottom) && c.m_fRadius >= 0.f &&
			   c.m_fTop >= c.m_fBottom;
	}
	bool oIsBuildable(oSTriangleMesh const& m)
	{
		// Indices are not looked at here because the mesh's own read has already checked them. A
		// mesh without vertices passes.
		for (oSVertex const& v : m.m_aVertices)
			if (!oIsFinite(v.m_v3Position))
				return false;
		return true;
	}
} // namespace

void oCCollisionMesh::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Collision mesh"));
	meta.SetIcon(oIcons::ColMesh);
	RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.colsrc"));
}
oREGISTER_CLASS(oCCollisionMesh)

oCCollisionMesh::~oCCollisionMesh()
{
	// The library uninstalls before it destroys; a resource made by hand may not have.
	if (m_pApiData)
		Uninstall();
}

oCTResourcePtr<oCCollisionMesh> oCCollisionMesh::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oCollisionMeshLibrary.Request(ref, request);
}

oCTResourcePtr<oCCollisionMesh> oCCollisionMesh::TakeCollisionMeshScreenShot(oCResourceRef const&, oCUInt2 const&)
{
	return oCTResourcePtr<oCCollisionMesh>();
}

bool oCCollisionMesh::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s))
		return false;
	if (!s.IsSaving())
		return _ReadShapes(s);
	unsigned count = m_oShapes.GetLength();
	if (!s.Serialize(count, nullptr))
		return false;
	for (oI3dShape* shape = m_oShapes.GetFirst(); shape; shape = shape->GetNext())
	{
		unsigned kind = shape->GetKind();
		// The writer names three kinds and treats the rest as boxes, which mirrors the reader's
		// default case. A new shape class needs a case in both switches, since the default branch
		// casts to a box.
		bool const known = kind == oCCylinder3dShape::c_uKind || kind == oCSphere3dShape::c_uKind || kind == oCMesh3dShape::c_uKind;
		if (!known)
			kind = c_uBoxKind;
		oCMatrix4 matrix = shape->GetMatrix();
		if (!s.Serialize(kind, nullptr) || !oSTSerialize<oCMatrix4>::Serialize(s, matrix, nullptr))
			return false;
		bool written = false;
		switch (kind)
		{
		case oCCylinder3dShape::c_uKind:
			written = oSTSerialize<oCCylinder>::Serialize(s, static_cast<oCCylinder3dShape*>(shape)->m_oCylinder, nullptr);
			break;
		case oCSphere3dShape::c_uKind:
			written = oSTSerialize<oCSphere>::Serialize(s, static_cast<oCSphere3dShape*>(shape)->m_oSphere, nullptr);
			break;
		case oCMesh3dShape::c_uKind:
			written = static_cast<oCMesh3dShape*>(shape)->m_oMesh.Serialize(s);
			break;
		default:
			written = oSTSerialize<oCBox3>::Serialize(s, static_cast<oCBox3dShape*>(shape)->m_oBox, nullptr);
			break;
		}
		if (!written)
			return false;
	}
	return true;
}

bool oCCollisionMesh::_ReadShapes(oISerializer& s)
{
	// A read gives the stored shapes, not those along with what was there.
	m_oShapes.Clear();
	unsigned count = 0;
	if (!s.Serialize(count, nullptr))
		return false;
	// The division of labour is a cheap test before any shape is allocated. One shape takes at
	// least 4 + 64 + 20 = 88 bytes, so with 880 bytes left a count of 10 passes and 11 is refused.
	// The product is 64-bit and cannot wrap for a 32-bit count.
	if (count > oISerializer::c_uMaxVectorLength || uint64_t(count) * c_u64MinStoredShapeBytes > s.GetBytesLeftHint())
	{
		oReportError("PhysicsGame", "Collision mesh: %u shapes announced, more than the file holds", count);
		return false;
	}
	for (unsigned i = 0; i < count; ++i)
	{
		unsigned kind = 0;
		oCMatrix4 matrix;
		if (!s.Serialize(kind, nullptr) || !oSTSerialize<oCMatrix4>::Serialize(s, matrix, nullptr))
			return false;
		bool read = false, buildable = false;
		oI3dShape* shape = nullptr;
		switch (kind)
		{
		case oCCylinder3dShape::c_uKind:
		{
			// In each case the shape joins the list before its geometry is read, so a refused read
			// leaves it there half filled. LoadDefault clears the list before it adds its cube.
			oCCylinder3dShape* cylinder = m_oShapes.AddCylinder();
			shape = cylinder;
			read = oSTSerialize<oCCylinder>::Serialize(s, cylinder->m_oCylinder, nullptr);
			buildable = oIsBuildable(cylinder->m_oCylinder);
			break;
		}
		case oCSphere3dShape::c_uKind:
		{
			oCSphere3dShape* sphere = m_oShapes.AddSphere();
			shape = sphere;
			read = oSTSerialize<oCSphere>::Serialize(s, sphere->m_oSphere, nullptr);
			sphere->m_oSphere.SetRadius(sphere->m_oSphere.m_fRadius);
			buildable = oIsBuildable(sphere->m_oSphere);
			break;
		}
		case oCMesh3dShape::c_uKind:
		{
			// The mesh's own read checks its counts and every index against
			// its vertices.
			oCMesh3dShape* mesh = m_oShapes.AddEmptyMesh();
			shape = mesh;
			read = mesh->m_oMesh.Serialize(s);
			buildable = oIsBuildable(mesh->m_oMesh);
			break;
		}
		default:
		{
			oCBox3dShape* box = m_oShapes.AddBox();
			shape = box;
			read = oSTSerialize<oCBox3>::Serialize(s, box->m_oBox, nullptr);
			buildable = oIsBuildable(box->m_oBox);
			break;
		}
		}
		shape->SetMatrix(matrix);
		// Tested before the values: after a failed read the geometry may be partly filled, and a
		// complaint about its size would mislead.
		if (!read)
		{
			oReportError("PhysicsGame", "Collision mesh: shape %u of %u (kind %u) does not read", i + 1, count, kind);
			return false;
		}
		if (!buildable || !oIsFinite(matrix))
		{
			oReportError("PhysicsGame", "Collision mesh: shape %u of %u (kind %u) has a value that is not finite or a negative size", i + 1,
				count, kind);
			return false;
		}
	}
	return true;
}

void oCCollisionMesh::EstimateMemorySize(unsigned long& ram, unsigned long& vram) const
{
	oIResource::EstimateMemorySize(ram, vram);
	for (oI3dShape const* shape = m_oShapes.GetFirst(); shape; shape = shape->GetNext())
		if (shape->GetKind() == oCMesh3dShape::c_uKind)
		{
			oSTriangleMesh const& mesh = static_cast<oCMesh3dShape const*>(shape)->m_oMesh;
			// A mesh of 1000 vertices and 2000 triangles adds 48000 + 24000 = 72000 bytes. Boxes,
			// spheres and cylinders add nothing.
			ram += 48ul * mesh.GetNbVertices() + 12ul * mesh.GetNbTriangles();
		}
}

oCTString<char> oCCollisionMesh::DumpInfo() const
{
	return oCTFormat<char>(oCTStrLiteral<char>("{0} Shapes"), m_oShapes.GetLength());
}

bool oCCollisionMesh::Install()
{
	// Installed twice, the first shapes would be lost to the module.
	if (m_pApiData && !Uninstall())
		return false;
	if (m_oRequest.Has(c_uRequestInstallAsBox))
	{
		// Measured before the list is cleared, as the bounds come from the shapes being replaced.
		// The box takes their place in m_oShapes itself, so GetShapes and later measurements see
		// the box too.
		oCBox3 box;
		ComputeBounding(box);
		m_oShapes.Clear();
		// No shapes give no box: an inverted one would be a negative size.
		if (oIsBuildable(box))
			m_oShapes.AddBox(oCMatrix4::Identity, box);
	}
	oIPhysicModule* module = oIPhysicModule::GetSingleton();
	if (!module)
		return true;
	// The module fills a local handle, so a failed install leaves m_pApiData null and a later
	// Uninstall has nothing to release.
	void* handle = nullptr;
	if (!module->InstallShapeList(m_oShapes, handle))
		return false;
	m_pApiData = handle;
	return true;
}

bool oCCollisionMesh::Uninstall()
{
	// The member is cleared before the module is called, so a second call finds no handle and
	// succeeds. A module that is already gone also counts as success.
	void* handle = m_pApiData;
	m_pApiData = nullptr;
	oIPhysicModule* module = oIPhysicModule::GetSingleton();
	return !handle || !module || module->UninstallShapeList(handle);
}

bool oCCollisionMesh::LoadFromEntry()
{
	oCResourceImportParams params;
	// The importer is pointed at this resource's own archive, stream and class, and fills this
	// object in place.
	params.m_oRef = oCResourceRef(GetArchiveId(), GetStreamId(), GetMetaClass());
	oIMetaClass const* meta = GetMetaClass();
	return meta && oIResourceImporter::_TryImport(params, *meta, *this);
}

void oCCollisionMesh::LoadDefault()
{
	oIResource::LoadDefault();
	m_oShapes.Clear();
	m_oShapes.AddBox(oCMatrix4::Identity, oCBox3{oCVec3(-0.5f), oCVec3(0.5f)});
}

void oCCollisionMesh::Unload()
{
	oIResource::Unload();
	m_oShapes.Clear();
}

void oCCollisionMesh::ComputeBounding(oCBox3& box) const
{
	// Starting from the empty box drops whatever the caller had in it. Without shapes it stays
	// inverted, which callers test for.
	box = oCBox3::Empty;
	m_oShapes.ExtendBoundingBox(box);
}

void oCCollisionMesh::ComputeBoundingCylinder(oCCylinder& cylinder) const
{
	// Lowest radius and top with highest bottom, so the first shape measured replaces all three.
	cylinder = oCCylinder(oCVec3::Null, -FLT_MAX, -FLT_MAX, FLT_MAX);
	oCBox3 box;
	ComputeBounding(box);
	if (box.m_v3Min.m_fX > box.m_v3Max.m_fX || box.m_v3Min.m_fY > box.m_v3Max.m_fY || box.m_v3Min.m_fZ > box.m_v3Max.m_fZ)
		return;
	// The centre has to be set before the shapes are walked, because radius and heights are taken
	// from it. Bounds from (0, 0, 0) to (2, 4, 2) give the centre (1, 2, 1), and the heights then
	// run from -2 to 2 rather than from 0 to 4.
	cylinder.m_v3Center = box.GetCenter();
	m_oShapes.ExtendBoundingCylinder(cylinder);
}
