/*
 * Ties one mesh buffer to one material and carries the pair through installation, default content
 * and storage. Install brings up the buffer and the material before the render module sees the
 * mesh; without a render module, installing and uninstalling still succeed. Serialize chooses
 * between writing the material inline and writing a reference to it, and on reading it requests
 * the nested resources first and then fills them from the stream.
 */
#include "Render/Meshes/oMesh.h"

#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaValueTypes.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderSettings.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRefSerialize.h"

oCTLibrary<oCMesh> g_oMeshLibrary(false);

namespace
{
	// A material made in code or read inline has no file of its own.
	bool HasNoFile(oIResource const& resource) { return !resource.GetArchiveEntryPtr() || resource.GetStreamId().IsEmpty(); }
}

void oCMesh::StaticConstructor(oCMetaClass& meta)
{
	// The minor version set below goes together with the 2u that Serialize assumes when saving: a
	// new stored field raises both.
	meta.SetLabel(oCTStrLiteral<char>("Mesh"));
	meta.SetIcon(oIcons::Geometry);
	meta.SetVersion(oCVersion(1, 2));
}

oCMesh::oCMesh() = default;
oCMesh::~oCMesh() = default;

oCTResourcePtr<oCMesh> oCMesh::Request(oCResourceRef const& ref, oCRscRequest const& request) { return g_oMeshLibrary.Request(ref, request); }

void oCMesh::SetMaterial(oCTResourcePtr<oCMaterial> const& material) { m_pMaterial = material; }
void oCMesh::SetMeshBuffer(oCTResourcePtr<oCMeshBuffer> const& buffer) { m_pMeshBuffer = buffer; }

bool oCMesh::Install()
{
	// The parts come first, so the module is handed a mesh whose buffer and material have already
	// been through installation.
	if (oCMeshBuffer* buffer = m_pMeshBuffer.Get(); buffer && !buffer->IsInstalled())
		g_oMeshBufferLibrary._InstallResourceNow(*buffer);
	if (oCMaterial* material = m_pMaterial.Get(); material && !material->IsInstalled())
		g_oMaterialLibrary._InstallResourceNow(*material);
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return module ? module->InstallMesh(*this) : true;
}

bool oCMesh::Uninstall()
{
	// Takes down the buffer but leaves the material installed.
	if (oCMeshBuffer* buffer = m_pMeshBuffer.Get(); buffer && buffer->IsInstalled())
		g_oMeshBufferLibrary._UnInstallResourceNow(*buffer);
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return module ? module->UninstallMesh(*this) : true;
}

void oCMesh::Unlock()
{
	// An installed mesh is installed again here, so a buffer or material set between Lock and
	// Unlock reaches the render module.
	if (IsInstalled())
		InstallResource();
	oIResource::Unlock();
}

void oCMesh::LoadDefault()
{
	oIResource::LoadDefault();
	m_pMeshBuffer = g_oMeshBufferLibrary.Request(c_rrDefaultResourceRef, g_oMeshBufferLibrary.GetDefaultRscRequest());
}

void oCMesh::GetDependantResources(oCTVector<oCResourceRef>& out)
{
	oIResource::GetDependantResources(out);
	if (m_pMeshBuffer.Get())
		m_pMeshBuffer->GetDependantResources(out);
	if (m_pMaterial.Get())
		m_pMaterial->GetDependantResources(out);
}

void oCMesh::EstimateMemorySize(unsigned long& ram, unsigned long& vram) const
{
	// Adds the buffer's share to the totals; the material is not counted.
	oIResource::EstimateMemorySize(ram, vram);
	if (m_pMeshBuffer.Get())
		m_pMeshBuffer->EstimateMemorySize(ram, vram);
}

void oCMesh::DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer& renderer, oCImDrawOpt const& options) const
{
	if (m_pMeshBuffer.Get())
		renderer.DrawMeshBuffer(m_pMeshBuffer, matrix, options);
}

bool oCMesh::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const v = saving ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Files of minor version 0 carry no flag and hold the material inline, so true must stand when
	// the read below is skipped.
	bool embedded = true;
	if (saving)
		embedded = m_pMaterial.Get() && HasNoFile(*m_pMaterial.Get());
	if (v >= 1 && !s.Serialize(embedded, nullptr))
		return false;
	if (embedded)
	{
		// The material must exist before its content can be read into it, hence a dynamic one is
		// requested first.
		if (!saving)
			m_pMaterial = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::DefaultMaterial));
		if (!m_pMaterial.Get() || !s.Serialize(static_cast<oISerializable&>(*m_pMaterial.Get()), nullptr))
			return false;
	}
	else
	{
		// A mesh without a material stores an empty reference and reads back without one.
		oCResourceRef ref;
		if (saving && m_pMaterial.Get())
			ref = m_pMaterial->ComputeResourceRef();
		if (!ref.Serialize(s, nullptr))
			return false;
		if (!saving)
		{
			if (ref.IsEmpty())
				m_pMaterial.Clear();
			else
				m_pMaterial = oCMaterial::Request(ref, oCRscRequest(oCRscRequest::DefaultMaterial));
		}
	}
	if (!saving)
	{
		// The keep bit has to be in the request when the buffer is made, because the buffer's
		// Install consults it when deciding whether to free the RAM copy.
		unsigned const keep = oCRenderSettings::Get().m_bKeepMeshData ? oCMeshBuffer::c_uRequestKeepRamData : 0u;
		m_pMeshBuffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(keep));
	}
	if (!m_pMeshBuffer.Get() || !s.Serialize(static_cast<oISerializable&>(*m_pMeshBuffer.Get()), nullptr))
		return false;
	if (v >= 2 && !s.Serialize(m_sName, nullptr))
		return false;
	return true;
}

oREGISTER_CLASS(oCMesh)
