/*
 * Holds a set of meshes with an optional skeleton, named locators and a bounding box, and moves
 * them between storage, memory and the render module. Content arrives by import, by a cooked read
 * into a temporary whose content is then taken over, or as a single default mesh. Serialize embeds
 * meshes and skeleton in the geometry's own data, so reading creates them as dynamic resources.
 * Installing handles the meshes first, then the geometry.
 */
#include "Render/Meshes/oGeometry.h"

#include <algorithm>
#include <cfloat>

#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oSz.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaValueTypes.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Meshes/oSkeleton.h"
#include "Resource/oResourceImporter.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"

oCTLibrary<oCGeometry> g_oGeometryLibrary(true);

namespace
{
	// The fewest bytes one stored mesh takes in the binary form (its flags,
	// an empty reference, an empty buffer): a count beyond bytes left / this
	// cannot be honest.
	constexpr uint64_t c_u64MinStoredMeshBytes = 8;
}

// Serialize writes its data as minor version 1 and tests that number on reading, so a layout
// change has to alter both places together.
void oCGeometry::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Geometry"));
	meta.SetIcon(oIcons::Geometry);
	meta.SetVersion(oCVersion(1, 1));
}

oCGeometry::oCGeometry() = default;
oCGeometry::~oCGeometry() = default;

oCTResourcePtr<oCGeometry> oCGeometry::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oGeometryLibrary.Request(ref, request);
}

// Returns the first match in stored order, or null. The pointer aims into m_aLocators, so it lasts
// only until that vector changes or is released.
oCLocator const* oCGeometry::FindLocatorByName(oCTStr<char> const& name, bool ignoreCase) const
{
	for (oCLocator const& locator : m_aLocators)
		if (ignoreCase ? locator.m_sName.EqualsInsensitive(name) : locator.m_sName.Equals(name))
			return &locator;
	return nullptr;
}

// Takes the largest value over the mesh buffers; meshes without a buffer are skipped, and with no
// buffer the result is 0.
float oCGeometry::GetMaxDistanceBoneToVx() const
{
	float best = 0.f;
	for (oCTResourcePtr<oCMesh> const& mesh : m_apMeshes)
		if (oCMeshBuffer const* buffer = mesh.Get() ? mesh->GetMeshBuffer().Get() : nullptr)
			best = std::max(best, buffer->GetMaxDistanceBoneToVx());
	return best;
}

bool oCGeometry::ContainsBuffer(oCMeshBuffer const& buffer) const
{
	for (oCTResourcePtr<oCMesh> const& mesh : m_apMeshes)
		if (mesh.Get() && mesh->GetMeshBuffer().Get() == &buffer)
			return true;
	return false;
}

// Pairs names[i] with mesh i and sorts an index list, so the names themselves stay in the caller's
// order and no longer line up with the meshes afterwards.
void oCGeometry::SortMeshesByName(oCTBuffer<oCTString<char> const> const& names)
{
	unsigned const n = m_apMeshes.GetLength();
	// One name per mesh, or nothing to pair them with.
	if (names.GetLength() != n || n < 2)
		return;
	oCTVector<unsigned> order;
	order.SetLength(n);
	for (unsigned i = 0; i < n; ++i)
		order[i] = i;
	// Case is ignored and ties keep their order: names "b", "A", "a" give the order 1, 2, 0.
	std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) {
		return oCTSz<char>(names[a].GetPtr()).CompareInsensitive(names[b].GetPtr()) < 0;
	});
	oCTVector<oCTResourcePtr<oCMesh>> sorted;
	sorted.Reserve(n);
	for (unsigned i = 0; i < n; ++i)
		sorted.AddCopy(m_apMeshes[order[i]]);
	m_apMeshes = static_cast<oCTVector<oCTResourcePtr<oCMesh>>&&>(sorted);
}

void oCGeometry::_AddMesh(oCTResourcePtr<oCMesh> const& mesh)
{
	m_apMeshes.AddCopy(mesh);
	RecomputeBBox();
}

void oCGeometry::RecomputeBBox()
{
	m_b3Box = oCBox3::Empty;
	bool first = true;
	for (oCTResourcePtr<oCMesh> const& mesh : m_apMeshes)
	{
		oCMeshBuffer const* buffer = mesh.Get() ? mesh->GetMeshBuffer().Get() : nullptr;
		if (!buffer)
			continue;
		// The first box found replaces the empty one and later boxes extend it: x ranges 0 to 2
		// and 5 to 6 give 0 to 6. Without a buffer the box stays oCBox3::Empty.
		if (first)
			m_b3Box = buffer->GetBBox();
		else
			m_b3Box.Extend(buffer->GetBBox().m_v3Min, buffer->GetBBox().m_v3Max);
		first = false;
	}
}

void oCGeometry::SetSkeleton(oCTResourcePtr<oCSkeleton> const& skeleton) { m_pSkeleton = skeleton; }

bool oCGeometry::Install()
{
	for (oCTResourcePtr<oCMesh> const& mesh : m_apMeshes)
		if (mesh.Get() && !mesh->IsInstalled())
			g_oMeshLibrary._InstallResourceNow(*mesh.Get());
	oIRenderModule* module = oIRenderModule::GetSingleton();
	// Without a render module there is nothing more to install, which counts as success.
	return module ? module->InstallGeometry(*this) : true;
}

bool oCGeometry::Uninstall()
{
	for (oCTResourcePtr<oCMesh> const& mesh : m_apMeshes)
		if (mesh.Get() && mesh->IsInstalled())
			g_oMeshLibrary._UnInstallResourceNow(*mesh.Get());
	oIRenderModule* module = oIRenderModule::GetSingleton();
	return module ? module->UninstallGeometry(*this) : true;
}

// Drops the references and locators but leaves m_b3Box alone; callers that need another box set it
// themselves.
void oCGeometry::_Release()
{
	m_pSkeleton.Clear();
	m_apMeshes.Clear();
	m_aLocators.Clear();
}

bool oCGeometry::LoadFromEntry()
{
	// The old content goes before the import starts, so unlike in LoadFromCooking a failed import
	// does not bring it back.
	_Release();
	oCResourceImportParams params;
	params.m_oRef = oCResourceRef(GetArchiveId(), GetStreamId(), GetMetaClass());
	oIMetaClass const* meta = GetMetaClass();
	return meta && oIResourceImporter::_TryImport(params, *meta, *this);
}

bool oCGeometry::LoadFromCooking(oCTStr<char> const& path)
{
	// Reading into a separate object keeps this geometry's content unchanged when the read fails.
	oCGeometry read;
	if (!oISerializable::LoadContentFromFile(read, path, true))
	{
		oReportError("Geometry", "'%s' could not be read", path.GetPtr());
		return false;
	}
	_TakeContentFrom(read);
	return true;
}

// The other geometry must be a different object, because this one's content is released first. The
// swaps then hand it empty vectors, and it ends up without content.
void oCGeometry::_TakeContentFrom(oCGeometry& other)
{
	_Release();
	m_b3Box = other.m_b3Box;
	m_pSkeleton = other.m_pSkeleton;
	oSTTypeSwap<decltype(m_apMeshes)>::Swap(m_apMeshes, other.m_apMeshes);
	oSTTypeSwap<decltype(m_aLocators)>::Swap(m_aLocators, other.m_aLocators);
	other._Release();
}

void oCGeometry::LoadDefault()
{
	oIResource::LoadDefault();
	oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDefaultResourceRef, g_oMeshLibrary.GetDefaultRscRequest());
	// A mesh that is not loaded, or is itself only a default, is not added, so the geometry then
	// stays empty.
	if (mesh.Get() && mesh->GetResourceState() == ELoadState::Loaded && !mesh->IsDefaultLoaded())
		_AddMesh(mesh);
}

void oCGeometry::Unload()
{
	_Release();
	m_b3Box = {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
	oIResource::Unload();
}

void oCGeometry::GetDependantResources(oCTVector<oCResourceRef>& out)
{
	oIResource::GetDependantResources(out);
	// Meshes are stored inside the geometry, so this gathers what they depend on.
	for (oCTResourcePtr<oCMesh> const& mesh : m_apMeshes)
		if (mesh.Get())
			mesh->GetDependantResources(out);
}

void oCGeometry::EstimateMemorySize(unsigned long& ram, unsigned long& vram) const
{
	oIResource::EstimateMemorySize(ram, vram);
	for (oCTResourcePtr<oCMesh> const& mesh : m_apMeshes)
		if (mesh.Get())
			mesh->EstimateMemorySize(ram, vram);
}

oCTString<char> oCGeometry::DumpInfo() const
{
	oCTString<char> text;
	text.Print("%u Meshes", m_apMeshes.GetLength());
	return text;
}

void oCGeometry::DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer& renderer, oCImDrawOpt const& options) const
{
	for (oCTResourcePtr<oCMesh> const& mesh : m_apMeshes)
		if (mesh.Get())
			mesh->DebugDrawAt(matrix, renderer, options);
}

bool oCGeometry::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const v = saving ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oSTSerialize<oCTVector<oCLocator>>::Serialize(s, m_aLocators, nullptr))
		return false;
	unsigned count = m_apMeshes.GetLength();
	// A skeleton without bones is saved as if there were none.
	bool hasSkeleton = m_pSkeleton.Get() && m_pSkeleton->GetBoneCount() > 0;
	if (!s.Serialize(count, nullptr) || !s.Serialize(hasSkeleton, nullptr))
		return false;
	if (saving)
	{
		// The count is already written, so an empty mesh reference fails the save instead of being
		// skipped.
		for (oCTResourcePtr<oCMesh> const& mesh : m_apMeshes)
			if (!mesh.Get() || !s.Serialize(static_cast<oISerializable&>(*mesh.Get()), nullptr))
				return false;
		if (hasSkeleton && !s.Serialize(static_cast<oISerializable&>(*m_pSkeleton.Get()), nullptr))
			return false;
		return oSTSerialize<oCBox3>::Serialize(s, m_b3Box, nullptr);
	}

	// Resources are made per mesh: a count the stream cannot hold makes none.
	uint64_t const left = s.GetBytesLeftHint();
	// With 80 bytes left at most 80 / 8 = 10 meshes pass, and 11 are refused. A hint of all ones
	// skips this test and leaves only the c_uMaxVectorLength limit.
	if (count > oISerializer::c_uMaxVectorLength || (left != ~uint64_t(0) && count > left / c_u64MinStoredMeshBytes))
	{
		oReportError("Geometry", "%u meshes announced, more than the data can hold", count);
		_Release();
		return false;
	}
	m_apMeshes.Clear();
	unsigned const keep = oCRenderSettings::Get().m_bKeepMeshData ? oCMeshBuffer::c_uRequestKeepRamData : 0u;
	for (unsigned i = 0; i < count; ++i)
	{
		oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(keep));
		if (!mesh.Get())
			return false;
		// The mesh joins the list before it is read, so that _FailRead can reach its buffer if the
		// read stops halfway.
		m_apMeshes.AddCopy(mesh);
		if (!s.Serialize(static_cast<oISerializable&>(*mesh.Get()), nullptr))
			return _FailRead();
	}
	m_pSkeleton.Clear();
	if (hasSkeleton)
	{
		oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, g_oSkeletonLibrary.GetDefaultRscRequest());
		if (!skeleton.Get() || !s.Serialize(static_cast<oISerializable&>(*skeleton.Get()), nullptr))
			return _FailRead();
		m_pSkeleton = skeleton;
	}
	// The box is present from minor version 1 on; reading it from older data would consume bytes
	// that are not there.
	if (v >= 1 && !oSTSerialize<oCBox3>::Serialize(s, m_b3Box, nullptr))
		return _FailRead();
	return true;
}

bool oCGeometry::_FailRead()
{
	// The meshes read so far outlive this read in their libraries until they
	// are flushed, but the vertex layers in their buffers are objects the
	// failed read created, and the reader destroys them: the buffers must not
	// free them a second time.
	for (oCTResourcePtr<oCMesh> const& mesh : m_apMeshes)
		if (oCMeshBuffer* buffer = mesh ? mesh->UiGetMeshBuffer() : nullptr)
			for (oSTriangleMesh* triangles : buffer->GrabMeshes().GetMeshes())
				triangles->_ForgetVertexLayers();
	// This must come after the loop, which reaches the buffers through the mesh references cleared
	// here.
	_Release();
	return false;
}

oREGISTER_CLASS(oCGeometry)
