#pragma once
// oCGeometry: what a renderable object shows: meshes in draw order, an
// optional skeleton for skinned geometry, named locators and the union box.
// A cooked geometry file holds the whole tree inline; reading it makes every
// nested mesh, material, buffer and skeleton a dynamic resource of its
// library, and installing the geometry installs its meshes.
//
//     oCTResourcePtr<oCGeometry> geometry = oCGeometry::Request(ref, oCRscRequest::Default);
//     oCLocator const* hand = geometry->FindLocatorByName("Hand_R", true);
//
// Stored form: the locators, the mesh count, the has-skeleton flag, the
// meshes inline, the skeleton inline when flagged, the box (v1). A mesh count
// larger than the bytes left could hold is refused before any mesh is made.
// Main thread only.

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oBox.h"
#include "Render/Meshes/oLocator.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"

class oCMesh;
class oCMeshBuffer;
class oCSkeleton;
class oCImRenderer;
class oCImDrawOpt;

class oCGeometry : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCGeometry, oIResource, 0x16B8)
public:
	static oCTResourcePtr<oCGeometry> Request(oCResourceRef const& ref,
		oCRscRequest const& request);

	oCGeometry();
	~oCGeometry() override;

	oCLocator const* FindLocatorByName(oCTStr<char> const& name, bool ignoreCase) const;
	// The largest of the buffers' distances (negative ones ignored), 0 without meshes.
	float GetMaxDistanceBoneToVx() const;
	bool ContainsBuffer(oCMeshBuffer const& buffer) const;
	// One name per mesh in mesh order; with more than one, meshes are reordered
	// by their names without case. Any other name count leaves the order.
	void SortMeshesByName(oCTBuffer<oCTString<char> const> const& names);
	void _AddMesh(oCTResourcePtr<oCMesh> const& mesh);
	// Empty box without meshes; else the union of the buffers' boxes.
	void RecomputeBBox();

	oCTVector<oCTResourcePtr<oCMesh>> const& GetMeshes() const { return m_apMeshes; }
	oCTVector<oCLocator> const& GetLocators() const { return m_aLocators; }
	oCTVector<oCLocator>& GrabLocators() { return m_aLocators; }
	oCTResourcePtr<oCSkeleton> const& GetSkeleton() const { return m_pSkeleton; }
	void SetSkeleton(oCTResourcePtr<oCSkeleton> const& skeleton);
	oCBox3 const& GetBBox() const { return m_b3Box; }

	bool UsesCooking() const override { return true; }
	// Read into a stand-alone geometry first: a failed read resets the object
	// it reads into, which a library's resource must never be.
	bool LoadFromCooking(oCTStr<char> const& path) override;
	bool Install() override;
	bool Uninstall() override;
	bool LoadFromEntry() override;
	// The mesh library's default mesh when it is loaded and not itself default content.
	void LoadDefault() override;
	void Unload() override;
	void GetDependantResources(oCTVector<oCResourceRef>& out) override;
	void EstimateMemorySize(unsigned long& ram, unsigned long& vram) const override;
	// "{meshes} Meshes".
	oCTString<char> DumpInfo() const override;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer& renderer, oCImDrawOpt const& options) const;
	bool Serialize(oISerializer& s) override;

private:
	void _Release();
	// Releases what a failed read made; always false.
	bool _FailRead();
	void _TakeContentFrom(oCGeometry& other);

	oCBox3 m_b3Box = {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
	oCTResourcePtr<oCSkeleton> m_pSkeleton;
	oCTVector<oCTResourcePtr<oCMesh>> m_apMeshes;
	oCTVector<oCLocator> m_aLocators;
};

extern oCTLibrary<oCGeometry> g_oGeometryLibrary;
