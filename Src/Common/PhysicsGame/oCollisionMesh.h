#pragma once
// oCCollisionMesh: the cooked collision of a piece of level geometry, a list
// of placed boxes, spheres, upright cylinders and triangle meshes
// (Spatial/o3dShapeList.h). Installing it hands the list to the physics
// module, which builds the physics shapes once for every object that uses
// the mesh; static shape-list components (oGoCptStaticShapeList.h) build
// their objects from it.
//
//     oCTResourcePtr<oCCollisionMesh> mesh = oCCollisionMesh::Request(ref, oCRscRequest::Default);
//     void* shapes = mesh->GetInstalledShapeList();   // null outside Install
//     oCBox3 bounds;
//     mesh->ComputeBounding(bounds);
//
// Stored form (the cooked file): the resource part, the shape count, then
// per shape its kind (887 cylinder, 1882830 sphere, 48514439 triangle mesh,
// anything else a box; boxes are written as 42244338), its matrix and its
// geometry. Shapes are written in walking order and each read one is linked
// at the head of the list, so a list read back walks in the reverse of the
// stored order. A read refuses a count the bytes left cannot hold, a part
// that does not read (a mesh included: the stream would be out of step
// after it), a value that is not finite and a mesh index beyond its
// vertices; a refused read gives the one-metre default cube.
//
// A request carrying c_uRequestInstallAsBox installs one box around the
// shapes instead of the shapes themselves. Without a physics module (the
// cooker) Install keeps no shapes and succeeds. Main thread only.

#include "Math/Geometry/oBox.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"
#include "Spatial/o3dShapeList.h"

class oCCylinder;
class oCUInt2;

class oCCollisionMesh : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCCollisionMesh, oIResource, 3184747)
public:
	static constexpr unsigned c_uRequestInstallAsBox = oCRscRequest::ClassBit0;
	// The stored kind of a box.
	static constexpr uint32_t c_uBoxKind = oCBox3dShape::c_uKind;

	oCCollisionMesh() = default;
	~oCCollisionMesh() override;

	static oCTResourcePtr<oCCollisionMesh> Request(oCResourceRef const& ref, oCRscRequest const& request);
	// No picture of a collision mesh is made: always empty.
	static oCTResourcePtr<oCCollisionMesh> TakeCollisionMeshScreenShot(oCResourceRef const& ref, oCUInt2 const& size);

	bool Serialize(oISerializer& s) override;
	// 48 bytes a mesh vertex and 12 a triangle beyond the base's estimate.
	void EstimateMemorySize(unsigned long& ram, unsigned long& vram) const override;
	// "{count} Shapes".
	oCTString<char> DumpInfo() const override;
	bool Install() override;
	bool Uninstall() override;
	// The resource importers' answer for the source file.
	bool LoadFromEntry() override;
	// The one-metre cube around the origin.
	void LoadDefault() override;
	void Unload() override;
	bool UsesCooking() const override { return true; }

	// The empty box extended by every shape.
	void ComputeBounding(oCBox3& box) const;
	// The empty cylinder (radius and top the lowest float, bottom the
	// highest) without shapes; else centred on the bounding box, with the
	// largest horizontal distance and the heights relative to that centre.
	void ComputeBoundingCylinder(oCCylinder& cylinder) const;
	void Clear() { m_oShapes.Clear(); }

	oC3dShapeList const& GetShapes() const { return m_oShapes; }
	oC3dShapeList& GrabShapes() { return m_oShapes; }
	// The physics module's handle of the installed shapes.
	void* GetInstalledShapeList() const { return m_pApiData; }

private:
	bool _ReadShapes(oISerializer& s);

	oC3dShapeList m_oShapes;
};

extern oCTLibrary<oCCollisionMesh> g_oCollisionMeshLibrary;
