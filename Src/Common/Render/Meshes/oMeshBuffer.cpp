/*
 * Holds the triangle data of a draw and moves it between RAM, the render module and storage. An
 * edit runs Lock, change, mark flags, Unlock: Lock clears the flags, and Unlock recomputes the box
 * and uploads again only if some flag was set in between. Install flattens the meshes, uploads
 * them and may then drop the RAM copy, so the installed counts are kept apart from the live ones.
 */
#include "Render/Meshes/oMeshBuffer.h"

#include "Kernel/Numbers/oColor.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaValueTypes.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderSettings.h"
#include "Serialization/oValueTypeSerialize.h"

oCTLibrary<oCMeshBuffer> g_oMeshBufferLibrary(false);

void oCMeshBuffer::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("MeshBuffer"));
	meta.SetIcon(oIcons::Geometry);
	meta.SetVersion(oCVersion(1, 4));
	g_oMeshBufferLibrary.m_eHardwareContext = EHardwareRessourceContext::Graphics;
}

oCTResourcePtr<oCMeshBuffer> oCMeshBuffer::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oMeshBufferLibrary.Request(ref, request);
}

void oCMeshBuffer::RecomputeBBox() { m_oMeshes.ComputeBBox(m_b3Box); }

void oCMeshBuffer::Lock()
{
	// Remembers the counts as they were before the edit, so that during Unlock they can be
	// compared with the new ones.
	oIResource::Lock();
	m_uLockFlags = 0;
	m_uLockedVertexCount = GetVertexCount();
	m_uLockedTriangleCount = GetTriangleCount();
}

void oCMeshBuffer::InvalidateAllLockFlags()
{
	// Marks everything as changed. The vertex bit is among the set bits, so Unlock also recomputes
	// the box unless it is fixed.
	m_uLockFlags = 0xFFFFFFFFu;
	m_uLockedVertexCount = 0;
	m_uLockedTriangleCount = 0;
}

void oCMeshBuffer::Unlock()
{
	if (m_uLockFlags)
	{
		// The box is renewed before the upload, so a reinstall already works with the new one.
		if ((m_uLockFlags & c_uLockVertices) && !m_bFixedBox)
			RecomputeBBox();
		if (IsInstalled() && m_bUpdateInPlace)
		{
			// A failed upload leaves the buffer as an ordinary reinstall would.
			if (!Install())
			{
				UninstallResource(false);
				InstallResource();
			}
		}
		else if (IsInstalled())
		{
			// An ordinary uninstall: the GL names are still ours to delete.
			UninstallResource(false);
			InstallResource();
		}
		m_uLockedVertexCount = GetVertexCount();
		m_uLockedTriangleCount = GetTriangleCount();
		m_uLockFlags = 0;
	}
	oIResource::Unlock();
}

bool oCMeshBuffer::Install()
{
	FlattenTriMeshInstances();
	oIRenderModule* module = oIRenderModule::GetSingleton();
	bool const ok = module ? module->InstallMeshBuffer(*this) : true;
	if (!ok)
		return false;
	// The counts must be taken before FreeRamData: it clears the meshes, after which the live
	// counts no longer describe what was uploaded.
	m_uInstalledVertexCount = GetVertexCount();
	m_uInstalledTriangleCount = GetTriangleCount();
	oCRscRequest const& request = GetRequest();
	// With the settings not keeping mesh data, a request without the keep bit frees the copy and
	// one with it does not; the free bit wins over both.
	if (request.Has(c_uRequestFreeRamData) || (!oCRenderSettings::Get().m_bKeepMeshData && !request.Has(c_uRequestKeepRamData)))
		FreeRamData();
	return true;
}

bool oCMeshBuffer::Uninstall()
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (module && !module->UninstallMeshBuffer(*this))
		return false;
	m_uInstalledVertexCount = 0;
	m_uInstalledTriangleCount = 0;
	return true;
}

bool oCMeshBuffer::ReinstallAfterHardwareContextRestored()
{
	if (!InstallResource())
		return false;
	return oIResource::ReinstallAfterHardwareContextRestored();
}

void oCMeshBuffer::LoadDefault()
{
	oIResource::LoadDefault();
	m_oMeshes.Clear();
	m_oMeshes.GrabSingle().BuildCenteredBox(oCVec3(1.f, 1.f, 1.f), oColors::White, true);
	RecomputeBBox();
}

void oCMeshBuffer::Unload()
{
	m_oMeshes.Clear();
	oIResource::Unload();
}

void oCMeshBuffer::EstimateMemorySize(unsigned long& ram, unsigned long& vram) const
{
	oIResource::EstimateMemorySize(ram, vram);
	// 100 triangles and 60 vertices count as 1200 + 2880 = 4080 bytes. The RAM part follows the
	// live meshes, the VRAM part the installed counts.
	ram += (unsigned long)GetTriangleCount() * 12u + (unsigned long)GetVertexCount() * 48u;
	if (IsInstalled())
		vram += (unsigned long)m_uInstalledTriangleCount * 12u + (unsigned long)m_uInstalledVertexCount * 48u;
}

oCTString<char> oCMeshBuffer::DumpInfo() const
{
	oCTString<char> text;
	text.Print("%u Vx %u Tri", GetVertexCount(), GetTriangleCount());
	return text;
}

bool oCMeshBuffer::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s))
		return false;
	unsigned const v = s.IsSaving() ? 4u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	bool several = !m_oMeshes.IsFlattened();
	if (v >= 4 && !s.Serialize(several, nullptr))
		return false;
	bool ok;
	if (several)
		ok = m_oMeshes.Serialize(s);
	else if (s.IsSaving() && m_oMeshes.GetMeshes().IsEmpty())
	{
		// An empty buffer is stored as one empty mesh, without growing the set.
		oSTriangleMesh empty;
		ok = empty.Serialize(s);
	}
	else
	{
		// Old content goes first, so the single mesh is read into an empty set.
		if (!s.IsSaving())
			m_oMeshes.Clear();
		ok = m_oMeshes.GrabSingle().Serialize(s);
	}
	if (ok && v >= 1)
		ok = oSTSerialize<oCBox3>::Serialize(s, m_b3Box, nullptr);
	// Saving uses version 4, so this runs only on reading; the value has to be consumed to reach
	// the end of the record.
	if (ok && v == 2)
	{
		float dropped = 0.f;
		ok = s.Serialize(dropped, nullptr);
	}
	if (ok && v >= 3)
		ok = s.Serialize(m_fMaxDistanceBoneToVx, nullptr);
	// A failed read leaves no half-filled meshes behind.
	if (!ok && !s.IsSaving())
		m_oMeshes.Clear();
	return ok;
}

oREGISTER_CLASS(oCMeshBuffer)
