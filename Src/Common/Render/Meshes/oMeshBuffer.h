#pragma once
// oCMeshBuffer: the triangle data of a draw (one or more triangle meshes
// placed by matrices, with their vertex layers), its box, and what the back
// end needs to upload it once or again after a change.
//
//     oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0x4));
//     buffer->Lock();
//     buffer->GrabMeshes().GrabSingle().BuildCenteredBox(oCVec3(1.f), oColors::White, true);
//     buffer->AddLockFlags(oCMeshBuffer::c_uLockVertices);
//     buffer->Unlock();                       // new box; an installed buffer uploads again
//
// Install flattens the meshes into one (one set of GPU streams) and hands the
// buffer to the render module; the RAM copy is then freed unless the request
// (bit 0x4) or the render settings keep it, and always with request bit 0x20.
// Main thread only.

#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oBox.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"
#include "Spatial/oTriangleMeshInstances.h"

class oCMeshBuffer : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCMeshBuffer, oIResource, 0x16C1)
public:
	// Lock flag 1: the vertices moved (Unlock recomputes the box); the
	// other bits name the streams the back end refreshes.
	static constexpr unsigned c_uLockVertices = 0x1;
	static constexpr unsigned c_uRequestKeepRamData = oCRscRequest::KeepRamData;
	static constexpr unsigned c_uRequestFreeRamData = oCRscRequest::ClassBit0;

	static oCTResourcePtr<oCMeshBuffer> Request(oCResourceRef const& ref, oCRscRequest const& request);

	oCMeshBuffer() = default;

	unsigned GetVertexCount() const { return m_oMeshes.GetVertexCount(); }
	unsigned GetTriangleCount() const { return m_oMeshes.GetTriangleCount(); }
	void RecomputeBBox();
	void FlattenTriMeshInstances() { m_oMeshes.SelfFlatten(); }

	oCTriangleMeshInstances const& GetMeshes() const { return m_oMeshes; }
	oCTriangleMeshInstances& GrabMeshes() { return m_oMeshes; }
	oCBox3 const& GetBBox() const { return m_b3Box; }
	void SetBBox(oCBox3 const& box) { m_b3Box = box; }
	void SetFixedBox(bool fixed) { m_bFixedBox = fixed; }
	void AddLockFlags(unsigned flags) { m_uLockFlags |= flags; }
	unsigned GetLockFlags() const { return m_uLockFlags; }
	unsigned GetLockedVertexCount() const { return m_uLockedVertexCount; }
	unsigned GetLockedTriangleCount() const { return m_uLockedTriangleCount; }
	unsigned GetInstalledVertexCount() const { return m_uInstalledVertexCount; }
	unsigned GetInstalledTriangleCount() const { return m_uInstalledTriangleCount; }
	float GetMaxDistanceBoneToVx() const { return m_fMaxDistanceBoneToVx; }
	void SetMaxDistanceBoneToVx(float distance) { m_fMaxDistanceBoneToVx = distance; }

	// --- resource ---------------------------------------------------------------
	void Lock() override;
	void InvalidateAllLockFlags() override;
	void ClearSpecificLockFlags(unsigned flags) override { m_uLockFlags &= ~flags; }
	void Unlock() override;
	bool Install() override;
	bool Uninstall() override;
	void FreeRamData() override { m_oMeshes.Clear(); }
	bool ReinstallAfterHardwareContextRestored() override;
	// A unit box centred on the origin, white.
	void LoadDefault() override;
	void Unload() override;
	void EstimateMemorySize(unsigned long& ram, unsigned long& vram) const override;
	// "{vertices} Vx {triangles} Tri".
	oCTString<char> DumpInfo() const override;
	// Several-meshes flag (v4), the triangle data, the box (v1), a dropped
	// float (v2 only), the bone-to-vertex distance (v3).
	bool Serialize(oISerializer& s) override;

	unsigned char m_u8SkipUpload = 0;      // the back end installs without GPU data
	unsigned m_uChannelMask = 0xFFFFFFFFu; // streams the back end uploads
	// Refilled every frame: an installed buffer uploads into its streams again
	// at Unlock instead of being uninstalled and made anew.
	bool m_bUpdateInPlace = false;

private:
	oCTriangleMeshInstances m_oMeshes;
	oCBox3 m_b3Box = {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
	bool m_bFixedBox = false;
	unsigned m_uLockFlags = 0;
	unsigned m_uLockedVertexCount = 0;
	unsigned m_uLockedTriangleCount = 0;
	float m_fMaxDistanceBoneToVx = 0.f; // largest distance of a skinned vertex from its bones
	unsigned m_uInstalledVertexCount = 0;
	unsigned m_uInstalledTriangleCount = 0;
};

extern oCTLibrary<oCMeshBuffer> g_oMeshBufferLibrary;
