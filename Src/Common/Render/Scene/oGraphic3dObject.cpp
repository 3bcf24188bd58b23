/*
 * Turns a geometry into draw primitives, and into export records. The geometry sets the local
 * bounds, and through them whether the object is renderable. When drawn, every existing mesh is
 * emitted once with the base override set and once more for each extra set, with material, lights
 * and shadow flags settled per emission. The export walks a node tree instead and writes one
 * record per mesh slot, using the base overrides alone.
 */
#include "Render/Scene/oGraphic3dObject.h"

#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Kernel/Platform/oPath.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Draw/oDrawPrimitiveHandler.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Meshes/oSkeleton.h"
#include "Resource/oResourceImporter.h"
#include "Spatial/oTriangleMesh.h"

void oCGraphic3dObject::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCGraphic3dObject)

oCMaterialOverrideSet const oCGraphic3dObject::s_oNoOverrides;

oCGraphic3dObject::oCGraphic3dObject() = default;

oCGraphic3dObject::~oCGraphic3dObject() { _ReleaseOwnSet(); }

void oCGraphic3dObject::_ReleaseOwnSet()
{
	// Only a set made by GrabBaseOverrides is deleted; a shared one belongs to the caller and is
	// merely forgotten.
	if (m_bOwnsBaseOverrides)
		oDelete(m_pBaseOverrides);
	m_pBaseOverrides = nullptr;
	m_bOwnsBaseOverrides = false;
}

oCMaterialOverrideSet& oCGraphic3dObject::GrabBaseOverrides()
{
	if (!m_pBaseOverrides)
	{
		m_pBaseOverrides = oNew<oCMaterialOverrideSet>();
		m_bOwnsBaseOverrides = m_pBaseOverrides != nullptr;
	}
	if (m_pBaseOverrides)
		return *m_pBaseOverrides;
	// Out of memory: what the caller writes goes nowhere, and the object
	// keeps drawing without overrides.
	oReportError("Render", "Graphic object: no memory for its override set");
	static oCMaterialOverrideSet s_oLost;
	// The fallback is shared by all objects, so it is emptied on each call, or one caller's lost
	// writes would show up in the next caller's set.
	s_oLost = oCMaterialOverrideSet();
	return s_oLost;
}

void oCGraphic3dObject::ShareBaseOverrides(oCMaterialOverrideSet* set)
{
	// This test also protects an owned set: going on with the same pointer would delete the set
	// and then keep its address.
	if (set == m_pBaseOverrides)
		return;
	// The shared set loses its former content and takes over the current overrides. The copy must
	// come before the release, which may free its source. A null set drops the overrides.
	if (set)
		*set = m_pBaseOverrides ? *m_pBaseOverrides : s_oNoOverrides;
	_ReleaseOwnSet();
	m_pBaseOverrides = set;
}

void oCGraphic3dObject::SetGeometry(oCTResourcePtr<oCGeometry> const& geometry)
{
	m_pGeometry = geometry;
	RecomputeGfxObjectBBox();
}

void oCGraphic3dObject::RemoveGeometry()
{
	m_pGeometry = nullptr;
	RecomputeGfxObjectBBox();
}

void oCGraphic3dObject::ForceReplaceGeometry(oCTResourcePtr<oCGeometry> const& geometry)
{
	m_pGeometry = nullptr;
	if (geometry)
		m_pGeometry = geometry;
	RecomputeGfxObjectBBox();
}

void oCGraphic3dObject::RecomputeGfxObjectBBox()
{
	// The box is copied, so this must run again whenever the geometry's box changes. Without a
	// geometry the empty box makes the object non-renderable.
	SetLocalBounds(m_pGeometry ? m_pGeometry->GetBBox() : oCBox3::Empty);
}

void oCGraphic3dObject::InsertToPipeline(oIDrawPrimitiveHandler& handler)
{
	if (oI3dGraphNode const* node = GetNode())
		_InsertToPipeline(handler, *node, nullptr, 0, nullptr, nullptr);
}

bool oCGraphic3dObject::ComputeUnlit(oI3dGraphNode const& node, oCMaterial const& material)
{
	return node.IsSelfIlluminated() || !material.m_oUnlit.IsFalse();
}

bool oCGraphic3dObject::ComputeCastsShadows(oI3dGraphNode const& node, oCMaterial const& material)
{
	// The node can only withhold shadows, not force them. A material that leaves the choice open
	// casts them when its alpha mode is opaque, and not otherwise.
	return node.CastsShadow() &&
		   material.GetCastsShadows().GetOrDefault(material.GetAlphaMode() == oCMaterial::AlphaMode::Opaque);
}

bool oCGraphic3dObject::ComputeReceivesShadows(oI3dGraphNode const& node, oCMaterial const& material)
{
	return node.ReceivesShadow() && material.GetReceivesShadow().GetOrDefault(true);
}

void oCGraphic3dObject::_InsertToPipeline(oIDrawPrimitiveHandler& handler, oI3dGraphNode const& node,
	oCMatrix4 const* bones, unsigned boneCount, oCSkeleton const* skeleton, oCMeshToSkeletonMapping const* mappings)
{
	// Empty world bounds: not placed in the world, nothing to draw.
	if (!m_pGeometry || IsBoxEmpty(GetWorldBounds()))
		return;
	oCRenderLightConfig const* const lights = handler.GetLightConfig();
	oCTVector<oCTResourcePtr<oCMesh>> const& meshes = m_pGeometry->GetMeshes();
	unsigned const extraSets = m_aExtraOverrides.GetLength();
	// Counts only the meshes that exist, because the mappings have no entry for a null one: with
	// meshes A, null, C, mesh C has i = 2 but k = 1. Overrides are looked up by i, mappings by k.
	unsigned k = 0;
	for (unsigned i = 0; i < meshes.GetLength(); ++i)
	{
		oCMesh const* mesh = meshes[i].Get();
		if (!mesh)
			continue;
		// Pass 0 is the base set, so two extra sets draw each mesh three times.
		for (unsigned s = 0; s <= extraSets; ++s)
		{
			oCMaterialOverrideSet const& set = s == 0 ? GetBaseOverrides() : m_aExtraOverrides[s - 1];
			// Every emission is a fresh record: an entry of one set never
			// leaks its lights or material into the next set's emission.
			oCDrawPrimitive& p = handler._BufferPrimitive();
			p.m_pMeshBuffer = mesh->UiGetMeshBuffer();
			p.m_pGeometry = p.m_pMeshBuffer;
			p.SetWorldBounds(&GetWorldBounds());
			p.m_m4World = node.GetWorldTransform();
			p.m_pLightConfig = lights;
			// A mesh that names no bone is not skinned: its slots would
			// mean nothing.
			oCMeshToSkeletonMapping const* const mapping = mappings ? mappings + k : nullptr;
			// Bones given without any mappings still skin the mesh, with its slots used unmapped.
			if (bones && (!mapping || !mapping->m_auMeshToSkeleton.IsEmpty()))
			{
				p.m_pBoneData = bones;
				p.m_uBoneCount = boneCount;
				p.m_pSkeleton = skeleton;
				p.m_pSkinMapping = mapping;
				// The mesh's skinning slots are its own bones: the binding
				// turns each into the skeleton's (none: identity).
				if (mapping)
				{
					// The remap points into the mapping's own array, so the mapping must stay
					// alive and unchanged as long as the primitive is used.
					p.m_pBoneRemap = mapping->m_auMeshToSkeleton.GetData();
					p.m_uBoneRemapCount = mapping->m_auMeshToSkeleton.GetLength();
				}
			}
			oCMaterial* material = nullptr;
			// Meshes at or past c_uCount have no override entry and draw with their own material.
			if (oCMaterialOverride* entry = i < oCMaterialOverrideSet::c_uCount ? set.m_apOverrides[i] : nullptr)
			{
				p.m_pMaterialOverride = entry;
				// The entry's light config replaces the handler's as it stands, a null one
				// included.
				p.m_pLightConfig = entry->m_pLightConfig;
				material = entry->m_pReplacementMaterial.Get();
			}
			// The material is the first found of three: the entry's replacement, the mesh's own,
			// the handler's error material. If all are null, the node's flags alone decide below.
			if (!material)
				material = mesh->UiGetMaterial();
			if (!material)
				material = handler.GetErrorMaterial();
			p.m_pMaterial = material;
			if (material)
			{
				p.m_bUnlit = ComputeUnlit(node, *material);
				p.m_bCastsShadows = ComputeCastsShadows(node, *material);
				p.m_bReceivesShadows = ComputeReceivesShadows(node, *material);
			}
			else
			{
				p.m_bUnlit = node.IsSelfIlluminated();
				p.m_bCastsShadows = node.CastsShadow();
				p.m_bReceivesShadows = node.ReceivesShadow();
			}
		}
		++k;
	}
}

// --- export ----------------------------------------------------------------------------

namespace
{
	oCTString<char> oExportFileName(oIResource const& resource) { return oFilePath::GetFileNameWithoutAllExtensions(resource.GetStreamId()); }

}

// Gives "archive/stream" for the first texture parameter that holds a texture, in parameter order,
// and an empty string when there is none. Parameters of other types fail the cast and are passed
// over.
oCTString<char> oResourceExportTextureName(oCMaterial const& material)
{
	oCShaderParamSet const& params = material.GetParams();
	for (unsigned i = 0; i < params.GetParamCount(); ++i)
	{
		oCTextureShaderParam const* param = dynamic_cast<oCTextureShaderParam const*>(params.GetParam(i));
		if (!param || !param->m_tValue.Get())
			continue;
		oCTString<char> name(param->m_tValue->GetArchiveId());
		name += "/";
		name += param->m_tValue->GetStreamId();
		return name;
	}
	return oCTString<char>();
}

void oResourceExportGraphic3dObject(oCGraphic3dObject const& object, oCTVector<oSResourceExportNode>& out, oCTStr<char> const& prefix)
{
	oCGeometry const* geometry = object.GetGeometry().Get();
	if (!geometry)
		return;
	oCTVector<oCTResourcePtr<oCMesh>> const& meshes = geometry->GetMeshes();
	// A geometry without an archive entry has no file to be named after, so it gets a fixed base
	// name.
	oCTString<char> const base = geometry->GetArchiveEntryPtr() ? oExportFileName(*geometry) : oCTString<char>("DYNA");
	for (unsigned i = 0; i < meshes.GetLength(); ++i)
	{
		oCMesh const* mesh = meshes[i].Get();
		// A null mesh still gets its record, with a name and transform but no triangle mesh, so
		// record numbers match mesh slots.
		oSResourceExportNode& node = out.Add();
		// A geometry "rock" with two meshes gives rock_M0 and rock_M1; with one mesh, plain rock.
		if (meshes.GetLength() > 1)
			oStringBlindFormat(node.m_sName, "{0}_M{1}", base, i);
		else
			node.m_sName = base;
		node.m_sPrefix = prefix;
		oCMaterial const* material = nullptr;
		if (oCMaterialOverride const* entry = i < oCMaterialOverrideSet::c_uCount ? object.GetBaseOverrides().m_apOverrides[i] : nullptr)
			material = entry->m_pReplacementMaterial.Get();
		if (!material && mesh)
			material = mesh->UiGetMaterial();
		if (material)
		{
			if (material->GetArchiveEntryPtr())
				node.m_sMaterialName = oExportFileName(*material);
			else
				oStringBlindFormat(node.m_sMaterialName, "DYNAMIC_{0}", static_cast<void const*>(material));
			node.m_sTexture = oResourceExportTextureName(*material);
		}
		if (oCMeshBuffer const* buffer = mesh ? mesh->UiGetMeshBuffer() : nullptr)
		{
			node.m_pTriangleMesh = oNew<oSTriangleMesh>();
			node.m_pTriangleMesh->CopyFrom(buffer->GetMeshes().GetSingle(), false);
		}
		// An object on no node leaves the record's transform as it was constructed.
		if (oI3dGraphNode const* owner = object.GetNode())
			node.m_mTransform = owner->GetWorldTransform();
	}
}

// Exports the node's own objects before its children, newest first in both lists. Visibility is
// tested on children only: the starting node is exported even when hidden, while a hidden child
// cuts off its whole subtree.
void oResourceExportGraphRec(oI3dGraphNode const& node, oCTVector<oSResourceExportNode>& out)
{
	for (oI3dObject* object = node.GetObjects().GetFirst(); object; object = object->GetNext())
		if (oCGraphic3dObject const* graphic = dynamic_cast<oCGraphic3dObject const*>(object))
			oResourceExportGraphic3dObject(*graphic, out, oCTStr<char>());
	for (oI3dGraphNode* child = node.GetChildren().GetFirst(); child; child = child->GetNext())
		if (child->IsVisible())
			oResourceExportGraphRec(*child, out);
}
