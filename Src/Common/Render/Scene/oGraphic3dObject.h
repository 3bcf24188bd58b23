#pragma once
// oCGraphic3dObject: a scene-graph object that shows a geometry (meshes with
// their materials). Its local bounds are the geometry's box; a view layer
// has it insert one draw primitive per mesh, once per override set.
//
//     oCGraphic3dObject* crate = oNew<oCGraphic3dObject>();
//     crate->SetGeometry(geometry);                  // bounds from the geometry
//     node->AttachObject(*crate);                    // into the graph's list 2
//     crate->GrabBaseOverrides().m_apOverrides[0] = &glow;  // mesh 0 only
//
// The base override set is made on the first grab, or is a caller's
// (ShareBaseOverrides): an object that never gets one stays three cache
// lines, which is what building thousands of them touches.
//
// Each emission of a mesh starts from the handler's light configuration and
// the mesh's material; an override entry of the set then replaces the light
// configuration, and its replacement material the material. Without any
// material the handler's error material is drawn. Meshes from index 32 on
// get no override entry.
//
// Insertion runs on one worker range of the main job scheduler: it reads the
// geometry and the node, and writes only the handler's buffer (plain
// pointers, no counted reference taken). Everything else: main thread.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Render/Scene/o3dObject.h"
#include "Render/Materials/oMaterial.h"
#include "Resource/oLibrary.h"

class oCGeometry;
class oCMeshToSkeletonMapping;
class oCSkeleton;
class oCWorldAnimPose;
class oIDrawPrimitiveHandler;
struct oSResourceExportNode;

class oCGraphic3dObject : public oI3dObject
{
	oREFLECTED_VIRTUAL_CLASS(oCGraphic3dObject, oI3dObject, 5803)
public:
	oCGraphic3dObject();
	~oCGraphic3dObject() override;

	// Stores it and takes the bounds from it.
	virtual void SetGeometry(oCTResourcePtr<oCGeometry> const& geometry);
	// Releases the geometry; the bounds become empty.
	virtual void RemoveGeometry();
	// Releases the current one first, stores a non-null new one, recomputes.
	virtual void ForceReplaceGeometry(oCTResourcePtr<oCGeometry> const& geometry);
	// The geometry's box, or the inverted box without geometry.
	virtual void RecomputeGfxObjectBBox();
	virtual void InsertToPipeline(oIDrawPrimitiveHandler& handler);
	// The skeleton and current model-space pose of an animated (skinned)
	// object, the one place world locators read bones from; null, pose left
	// alone, for an object that shows no pose.
	virtual oCSkeleton const* GetBonePose(oCWorldAnimPose const*& pose) const { return nullptr; }

	// Buffers the primitives of every mesh for node; with bones, mapping k of
	// mappings goes to the k-th mesh drawn.
	void _InsertToPipeline(oIDrawPrimitiveHandler& handler, oI3dGraphNode const& node, oCMatrix4 const* bones,
		unsigned boneCount, oCSkeleton const* skeleton, oCMeshToSkeletonMapping const* mappings);

	oCTResourcePtr<oCGeometry> const& GetGeometry() const { return m_pGeometry; }
	// The set in use; an object without one makes its own, all entries empty.
	oCMaterialOverrideSet& GrabBaseOverrides();
	// An object without a set reads as one whose entries are all empty.
	oCMaterialOverrideSet const& GetBaseOverrides() const { return m_pBaseOverrides ? *m_pBaseOverrides : s_oNoOverrides; }
	// Null while the object has none.
	oCMaterialOverrideSet* FindBaseOverrides() const { return m_pBaseOverrides; }
	// Uses the caller's set from now on, which must outlive its use here
	// (null: none, every entry empty). The entries of the set used so far
	// are copied into it first, so nothing shown changes.
	void ShareBaseOverrides(oCMaterialOverrideSet* set);
	// Each set adds one more emission of every mesh, in order.
	oCTVector<oCMaterialOverrideSet>& GrabExtraOverrideSets() { return m_aExtraOverrides; }

	// Unlit when the node is, or the material's setting is not false.
	static bool ComputeUnlit(oI3dGraphNode const& node, oCMaterial const& material);
	// The node's flag and the material's setting (default: opaque only).
	static bool ComputeCastsShadows(oI3dGraphNode const& node, oCMaterial const& material);
	// The node's flag and the material's setting (default: true).
	static bool ComputeReceivesShadows(oI3dGraphNode const& node, oCMaterial const& material);

	uint8_t m_u8Reserved = 1;
	// Whether decal objects project onto this object.
	bool m_bReceivesDecals = true;

private:
	void _ReleaseOwnSet();

	static oCMaterialOverrideSet const s_oNoOverrides;
	bool m_bOwnsBaseOverrides = false;
	oCTResourcePtr<oCGeometry> m_pGeometry;
	oCMaterialOverrideSet* m_pBaseOverrides = nullptr;
	oCTVector<oCMaterialOverrideSet> m_aExtraOverrides;
};

// The tools' export of meshes (nothing in the game calls it). One node per
// mesh of the object's geometry: named after the geometry's file (with
// "_M<index>" when it has several meshes, "DYNA" for a dynamic one), the
// material's file name ("DYNAMIC_<address>" for a dynamic one), its first
// texture as "archive/stream", a copy of the mesh's triangle mesh and the
// node's world matrix. The material is the base override's for meshes 0 to
// 31 when it names one, else the mesh's. The caller owns the nodes (Release
// or oIResourceExporter::ExportAll frees them).
void oResourceExportGraphic3dObject(oCGraphic3dObject const& object, oCTVector<oSResourceExportNode>& out, oCTStr<char> const& prefix);
// The first texture parameter's texture of the material as "archive/stream",
// empty without one.
oCTString<char> oResourceExportTextureName(oCMaterial const& material);
// Every graphic object of the node, then of each child whose own visibility
// is set, depth first.
void oResourceExportGraphRec(oI3dGraphNode const& node, oCTVector<oSResourceExportNode>& out);
