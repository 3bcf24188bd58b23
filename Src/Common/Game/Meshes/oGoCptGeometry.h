#pragma once
// oCGoCptGeometry: the game-object component that shows one geometry for its
// owner. While registered it owns a scene-graph node under the scene graph's
// root and one graphic object on it, keeps the node on the owner's transform
// and publishes its per-mesh material overrides into the graphic object.
// Unregistration destroys both; their memory stays with the component, and
// the next registration builds new ones in it.
//
//     oCGoCptGeometry& geo = ...;                 // embedded in a level object
//     geo.GrabMatOverride(1) = glassRef;          // mesh 1 draws with glass
//     geo.SetSlidingUvSpeed(oCVec2(0.5f, 0.f));   // "UvSlide" = speed x time
//     owner.OnGameRegister();                     // node + graphic object built
//     geo.OverrideShaderParam(0, "Tint", oCVec4(1.f, 0.f, 0.f, 1.f));
//
// Scale, shadow and self-illumination switches are stored and passed to the
// node when it exists; every node setter is a no-op without one. The 16
// override records are made when first needed (a parameter, a forced pass, a
// replacement material, or a caller's grab), then outlive registration and
// are reused by the next one: most components never make one, and stay small.
// A shader-parameter id keeps the kind it was first given: a second kind is
// refused (false) rather than written through the wrong type.
//
// A geometry whose skeleton has bones gets an animated graphic object
// (oCAnimGraphic3dObject, in its bind pose until an animation plays on it)
// and the animated flag; any other a plain one.
//
// Stored form (minor 13): component part, geometry reference, scale (vec3),
// casts/receives shadow, self-illumination, render pass name, sliding-UV
// speed, material overrides (vector, trailing empty entries dropped),
// constrained, restricted and reserved flags. Older minors are read as they
// were written. Main thread only; the sliding-UV step is single-threaded.

#include "Engine/Objects/oGoComponent.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"
#include "Render/Materials/oMaterial.h"
#include "Resource/oLibrary.h"

class oCGeometry;
class oCGraphic3dObject;
class oCAnimGraphic3dObject;
class oCBasic3dGraphNode;
class oI3dGraphNode;
class oCSceneGraph;
class oCVec2ShaderParam;
class oCTexture;
class oCGfxId;
class oCColor;
class oCOBox3;
class oCBox3;
class oCVec4;
class oCFrustum;
struct oCRscEvent;
struct oSTime;

class oCGoCptGeometry : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptGeometry, oCGoComponent, 3862826)
public:
	static constexpr unsigned c_uMinor = 13;
	static constexpr unsigned c_uOverrideCount = 16;
	static constexpr int c_iSlidingUvPriority = 20;

	oCGoCptGeometry();
	~oCGoCptGeometry() override;

	bool Serialize(oISerializer& s) override;
	// The geometry's file name without ".fbx" (any case), else the default.
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	// Only asks for the memory the pass reads of later components, from a
	// list of the last run of registrations: nothing of this one is read.
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	// "Geometry {0} not found" (Warn) when the file gives default content.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	// Pre-selected or selected with the "Graphic" debug-draw flag on: each
	// sub-mesh in wireframe under the node, in the draw info's colour.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// Builds the node and graphic object for the loaded geometry (once while
	// registered), applies the overrides and places the node.
	void HandleGeometryLoad();
	// A geometry's "loading done" (status 0) runs HandleGeometryLoad.
	void OnGeometryStatusChanged(oCRscEvent& event);

	// --- settings ---------------------------------------------------------------------
	oCTResourceRef<oCGeometry> const& GetGeometryRef() const { return m_rGeometry; }
	void SetGeometryRef(oCResourceRef const& ref);
	// A geometry built by code, used at registration instead of loading the
	// reference (kept across registrations until replaced or cleared).
	void SetGeometry(oCTResourcePtr<oCGeometry> const& geometry);

	oCVec3 const& GetScale() const { return m_v3Scale; }
	// Nothing when equal; else stored, passed to the node, and the
	// scale-changed call run.
	void SetScale(oCVec3 const& scale);
	void SetUniformScale(float s) { SetScale(oCVec3(s, s, s)); }
	float GetUniformScale() const { return m_v3Scale.m_fX; }
	void SetConstrainedToUniformScale(bool on);
	bool IsConstrainedToUniformScale() const { return m_bConstrainedToUniformScale; }
	void SetRestrictedToUniformScale(bool on);
	bool IsRestrictedToUniformScale() const { return m_bRestrictedToUniformScale; }
	void SetScaleChangedCall(oCTCall1<oCGoCptGeometry&> const& call) { m_cScaleChanged = call; }

	void SetCastsShadow(bool on);
	bool GetCastsShadow() const { return m_bCastsShadow; }
	void SetReceivesShadow(bool on);
	bool GetReceivesShadow() const { return m_bReceivesShadow; }
	void SetSelfIllum(bool on);
	bool GetSelfIllum() const { return m_bSelfIllum; }
	// Decals gather from the graphic object while the flag is on.
	void SetReceivesDecals(bool on);
	bool GetReceivesDecals() const { return m_bReceivesDecals; }
	void SetVisible(bool visible);
	bool IsVisible() const { return m_bVisible; }

	oCTString<char> const& GetRenderPassName() const { return m_sRenderPassName; }
	void SetRenderPassName(oCTStr<char> const& name) { m_sRenderPassName = name; }
	oCVec2 const& GetSlidingUvSpeed() const { return m_v2SlidingUvSpeed; }
	// Reaches the sliding-UV step at once while registered.
	void SetSlidingUvSpeed(oCVec2 const& speed);
	bool IsAnimated() const { return m_bAnimated; }

	// --- transform --------------------------------------------------------------------
	// No-ops without a node.
	void SetTranslation(oCVec3 const& t);
	void SetRotation(oCQuaternion const& q);
	void SetFollowGoTransform(bool follow);
	void Reparent(oI3dGraphNode* parent);
	oCSceneGraph* GetSceneGraph() const;

	// --- material overrides -----------------------------------------------------------
	oCTResourceRef<oCMaterial> const& GetMatOverride(unsigned i) const;
	// The reference is good until the next registration, which may resize the list.
	oCTResourceRef<oCMaterial>& GrabMatOverride(unsigned i);
	void _EnsureOverrideLength(unsigned n);
	unsigned _GetMaxOverrideLength() const { return m_aMatOverrides.GetLength(); }
	// Record i (0-15), made empty on first use.
	oCMaterialOverride& GrabMaterialOverride(unsigned i);
	// Null until record i is first needed.
	oCMaterialOverride const* FindMaterialOverride(unsigned i) const { return m_pRecords && i < c_uOverrideCount ? m_pRecords->m_apRecords[i] : nullptr; }
	// Reads count entries (at most 16) of the caller's table, which must live
	// while set; null clears it. The overrides are applied again.
	void SetExternalMaterialOverrides(oCTResourceRef<oCMaterial> const* refs, unsigned count);
	// Index above 15, or an id already present with another kind: false,
	// nothing written.
	bool OverrideShaderParam(unsigned i, oCGfxId const& id, int value);
	bool OverrideShaderParam(unsigned i, oCGfxId const& id, float value);
	bool OverrideShaderParam(unsigned i, oCGfxId const& id, oCVec2 const& value);
	bool OverrideShaderParam(unsigned i, oCGfxId const& id, oCVec3 const& value);
	bool OverrideShaderParam(unsigned i, oCGfxId const& id, oCVec4 const& value);
	bool OverrideShaderParam(unsigned i, oCGfxId const& id, oCColor const& value);
	bool OverrideShaderParam(unsigned i, oCGfxId const& id, oCTResourcePtr<oCTexture> const& value);
	void ApplyOverrideToMaterial();

	// --- queries ----------------------------------------------------------------------
	unsigned GetMeshCount() const;
	oCBox3 GetGeometryBox() const;
	oCBox3 GetWorldBox() const;
	void GetWorldOBox(oCOBox3& box) const;
	bool IsEmpty() const { return !m_pNode && !m_pGeometry; }
	bool IsNotEmpty() const { return !IsEmpty(); }
	bool IntersectsFunctionsAvailable() const { return m_pNode && m_pGeometry; }
	// Editor picking along start -> end: the nearest front-face hit on the
	// segment over every sub-mesh, as a fraction of the segment. Callers
	// check IntersectsFunctionsAvailable first.
	bool IntersectsRay(oCVec3 const& start, oCVec3 const& end, float& distance) const;
	// Editor picking by a frustum: a non-empty world box not outside it, and
	// a vertex of some sub-mesh, placed by the node, not outside its planes.
	bool IntersectsFrustum(oCFrustum const& frustum) const;
	oCGraphic3dObject* GetGraphicObject() const { return m_pGraphic; }
	// The graphic object while the geometry is skinned (its animated kind), else null.
	oCAnimGraphic3dObject* GetAnim3dObject() const;
	oCAnimGraphic3dObject* GrabAnim3dObject() { return GetAnim3dObject(); }
	oCBasic3dGraphNode* GetNode() const { return m_pNode; }
	oCTResourcePtr<oCGeometry> const& GetLoadedGeometry() const { return m_pGeometry; }
	oCVec2ShaderParam* GetUvSlideParam() const { return m_pUvSlide; }

	// "UvSlide" = speed x scene time (absolute), as the scene's sliding-UV
	// step writes it for every registered component.
	void _UpdateSlidingUvs(oSTime const& time);

private:
	oCMaterialOverride* _FindRecord(unsigned i) const { return m_pRecords ? m_pRecords->m_apRecords[i] : nullptr; }
	// The one place that picks the graphic object's class.
	oCGraphic3dObject* _CreateGraphicObject();
	template <class P, class V>
	bool _OverrideParam(unsigned i, oCGfxId const& id, V const& value, P* (oCShaderParamSet::*add)(oCGfxId const&));
	void _PublishSlot(unsigned i);
	void _GoInitTransformChanged(unsigned int mask);
	void _GoCurTransformChanged(unsigned int mask);
	void _SubscribeTransform(bool add);
	enum class EPass
	{
		Register,
		Unregister,
	};
	void _PrefetchAhead(EPass pass) const;

	// What the hooks read comes first, by pass, so that a level of many
	// components misses few cache lines: the graphic object and node (every
	// hook), then all that unregistration reads, then what registration reads
	// beyond it. The rest is read only by settings, overrides and sliding.
	oCGraphic3dObject* m_pGraphic = nullptr; // owned while registered
	oCBasic3dGraphNode* m_pNode = nullptr;   // owned while registered
	oCTResourcePtr<oCGeometry> m_pGeometry;  // loaded, while registered
	// The records, owned, in a table made with the first one: a component
	// without any carries one pointer, and a registration checks only it.
	// The graphic object shows its overrides from m_oSlots, kept here with
	// the records rather than in each graphic object built: one without any
	// is three lines smaller, and registering publishes nothing.
	struct oSRecords
	{
		oCMaterialOverride* m_apRecords[c_uOverrideCount] = {};
		oCMaterialOverrideSet m_oSlots;
	};
	oSRecords* m_pRecords = nullptr;
	// Where the component registered a few registrations after this one,
	// last time, lies, with its blocks. A level's hooks run in its order
	// both ways, so this one's registration and unregistration ask for those
	// lines while they work: a level too large for the caches waits less.
	// Only ever prefetched, never read through: that component may be gone.
	struct oSAheadHint
	{
		void const* m_pComponent = nullptr;
		void const* m_pOwnerComponents = nullptr; // the owner's component table
		void const* m_pNodeBlock = nullptr;
		void const* m_pGraphicBlock = nullptr;
	};
	oSAheadHint m_oAheadHint;
	unsigned m_uLoadedCount = 0;
	unsigned m_uSlidingUvIndex = 0; // of this component's entry in the step
	bool m_bAnimated = false;
	bool m_bGraphicBlockAnimated = false; // the kept block fits an animated object
	bool m_bInSlidingUvStep = false;
	bool m_bTransformSubscribed = false;
	// m_apLoadedMaterials holds an entry: only then is it read.
	bool m_bAnyLoadedMaterial = false;
	// Registration only.
	oCTResourcePtr<oCGeometry> m_pGivenGeometry;
	oCRenderPass* m_pRenderPass = nullptr;
	oCTResourceRef<oCMaterial> const* m_pExternalOverrides = nullptr;
	// The blocks of the node and graphic object, made at the first
	// registration and kept until destruction: registering again builds in
	// them instead of going through the heap, and keeps them where they were.
	void* m_pNodeBlock = nullptr;
	void* m_pGraphicBlock = nullptr;
	oCVec3 m_v3Scale = oCVec3(1.f, 1.f, 1.f);
	oCVec2 m_v2SlidingUvSpeed = oCVec2(0.f, 0.f);
	bool m_bCastsShadow = true;
	bool m_bReceivesShadow = true;
	bool m_bSelfIllum = false;
	bool m_bConstrainedToUniformScale = true;
	bool m_bRestrictedToUniformScale = false;
	bool m_bReserved = true;
	bool m_bReceivesDecals = true;
	bool m_bVisible = true;
	bool m_bFollowGoTransform = false;
	// False when every entry of the override list is known empty (a grab or a
	// load sets it; a registration that finds none clears it).
	bool m_bOverrideListMaybeSet = false;
	oCTVector<oCTResourceRef<oCMaterial>> m_aMatOverrides;
	oCTString<char> m_sRenderPassName;
	// Read by neither pass of a level's components built by code.
	oCTResourceRef<oCGeometry> m_rGeometry;
	// While registered: the materials of the non-empty override entries, up to
	// the last one (empty when none is), for the first m_uLoadedCount meshes.
	oCTVector<oCTResourcePtr<oCMaterial>> m_apLoadedMaterials;
	oCVec2ShaderParam* m_pUvSlide = nullptr; // owned by record 0's vertex parameters
	unsigned m_uExternalOverrideCount = 0;
	oCTCall1<oCGoCptGeometry&> m_cScaleChanged;
};
