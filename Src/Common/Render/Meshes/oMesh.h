#pragma once
// oCMesh: the unit a draw uses, one mesh buffer with one material and a
// sub-mesh name. Installing a mesh installs its buffer and its material.
//
//     oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
//     mesh->SetMeshBuffer(buffer);
//     mesh->SetMaterial(material);
//
// Stored form: the embedded-material flag (v1; always embedded before), the
// material inline or by reference, the mesh buffer inline, the name (v2). A
// mesh without a material is written with an empty reference and reads back
// without one. Main thread only.

#include "Kernel/Strings/oString.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"

class oCMaterial;
class oCMeshBuffer;
class oCImRenderer;
class oCImDrawOpt;
class oCMatrix4;

class oCMesh : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCMesh, oIResource, 0x16C0)
public:
	static oCTResourcePtr<oCMesh> Request(oCResourceRef const& ref,
		oCRscRequest const& request);

	oCMesh();
	~oCMesh() override;

	oCMaterial* UiGetMaterial() const { return m_pMaterial.Get(); }
	oCMeshBuffer* UiGetMeshBuffer() const { return m_pMeshBuffer.Get(); }
	oCTResourcePtr<oCMaterial> const& GetMaterial() const { return m_pMaterial; }
	oCTResourcePtr<oCMeshBuffer> const& GetMeshBuffer() const { return m_pMeshBuffer; }
	void SetMaterial(oCTResourcePtr<oCMaterial> const& material);
	void SetMeshBuffer(oCTResourcePtr<oCMeshBuffer> const& buffer);
	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = name; }

	bool Install() override;
	bool Uninstall() override;
	void Unlock() override;
	// The mesh-buffer library's default buffer; no material.
	void LoadDefault() override;
	void GetDependantResources(oCTVector<oCResourceRef>& out) override;
	void EstimateMemorySize(unsigned long& ram, unsigned long& vram) const override;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer& renderer, oCImDrawOpt const& options) const;
	bool Serialize(oISerializer& s) override;

private:
	// Out-of-line construction and destruction keep both classes out of this header.
	oCTResourcePtr<oCMaterial> m_pMaterial;
	oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
	oCTString<char> m_sName;
};

extern oCTLibrary<oCMesh> g_oMeshLibrary;
