#pragma once
// oCBasicAnimatedMesh: a light animated mesh a game object owns without the
// component machinery. Its settings (geometry, material, animation
// dictionary, uniform scale) load with their owner and make the mesh; the
// owner attaches it, drives its blend node and asks it for its poses every
// frame:
//
//     settings.OnGameRegister();                    // geometry, material, animations
//     oCBasicAnimatedMesh* mesh = settings.NewObject();
//     mesh->Init(scene);                            // "Static", or the bind pose
//     mesh->AttachToWorld();
//     mesh->BlendAnimation(run, 0.2f, true, 1.f);
//     mesh->UpdateLocalAnimPose(time);              // every frame, in this order
//     mesh->UpdateWorldAnimPose(time);
//     mesh->Detach();
//     mesh->Destroy();
//     oDelete(mesh);
//
// A geometry whose skeleton has bones gets an animated graphic object that
// shows the mesh's own pose; any other a plain one, and no geometry none
// (the nodes exist; the animation calls work on the blend node alone). The
// mesh node carries the uniform scale, the root node the owner's placement.
// Steady frames allocate nothing. Main thread only.

#include "Engine/Objects/oAnimDictionnary.h"
#include "Render/Animation/oAnimBlendNode.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oSkeleton.h"

class oCBasic3dGraphNode;
class oCBasicAnimatedMesh;
class oCGameScene;
class oCGraphic3dObject;
class oCImRenderer;
class oIShaderParam;

class oCBasicAnimatedMeshSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicAnimatedMeshSettings, oISerializable, 205162755)
public:
	oCBasicAnimatedMeshSettings();

	// A new mesh made from these settings; the caller owns it.
	oCBasicAnimatedMesh* NewObject() const;
	// Unless empty, the geometry and the material load; then the
	// dictionary's animations. Unregistration releases all three.
	void OnGameRegister();
	void OnGameUnregister();
	// Nothing when the name is there already (added) or absent (removed).
	void AddAnimEntry(oCTStr<char> const& name);
	void RemoveAnimEntry(oCTStr<char> const& name);

	// The base part, the geometry and material references, the dictionary,
	// the uniform scale; a scale that is not finite is refused.
	bool Serialize(oISerializer& s) override;

	oCTResourceRef<oCGeometry> m_rGeometryRef; // its pointer holds the loaded geometry
	oCTResourceRef<oCMaterial> m_rMaterialRef; // its pointer holds the loaded material
	oCAnimDictionnary m_oAnimDictionary;
	float m_fUniformScale = 1.f;
};

class oCBasicAnimatedMesh
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCBasicAnimatedMesh, 205162758)
	oREFLECTED_ABSTRACT
public:
	// Made by oCBasicAnimatedMeshSettings::NewObject, which these settings outlive.
	explicit oCBasicAnimatedMesh(oCBasicAnimatedMeshSettings const& settings) : m_pSettings(&settings) {}
	oCBasicAnimatedMesh() = delete;
	oCBasicAnimatedMesh(oCBasicAnimatedMesh const&) = delete;
	oCBasicAnimatedMesh& operator=(oCBasicAnimatedMesh const&) = delete;
	// Destroys what Destroy was not asked to.
	virtual ~oCBasicAnimatedMesh();

	// The nodes, the graphic object and the first pose; see the header.
	void Init(oCGameScene& scene);
	// The root under the scene graph's root, the graphic object on the mesh
	// node, both world transforms brought up to date.
	void AttachToWorld();
	void Detach();
	// Hides and destroys the graphic object and both nodes; forgets the scene.
	void Destroy();

	void SetVisible(bool visible);
	bool IsVisible() const;
	// Override slot 0 of the graphic object is the mesh's own again.
	void SetDefaultMaterialOverride();

	// A cut (speed 1) or a fade to the animation from its start; nothing
	// without an animation.
	void SetAnimation(oCTResourcePtr<oCAnimation> const& anim, bool loop);
	void BlendAnimation(oCTResourcePtr<oCAnimation> const& anim, float blendTime, bool loop, float speed);
	void SetStaticAnimation() { SetAnimation(m_pStaticAnim, true); }
	void BlendStaticAnimation(float blendTime) { BlendAnimation(m_pStaticAnim, blendTime, true, 1.f); }
	bool IsCurAnimationStatic() const { return m_oBlendNode.GetCurrentAnimation() == m_pStaticAnim.Get(); }
	void SetAnimSpeedMultiplier(float speed) { m_oBlendNode.SetAnimationSpeed(speed); }
	void SetAnimTime(float time) { m_oBlendNode.SetAnimationTime(time); }
	oCTResourcePtr<oCAnimation> const& GetCurAnimation() const { return m_oBlendNode.GetCurrentAnimation(); }
	bool IsCurAnimation(oCTResourcePtr<oCAnimation> const& anim) const { return GetCurAnimation() == anim.Get(); }
	bool IsCurAnimationAndFinished(oCTResourcePtr<oCAnimation> const& anim, float margin) const;
	bool IsAnimationFinished(float margin) const;

	// The blend node advances and its pose becomes the local pose (and the
	// second world pose, when asked for).
	void UpdateLocalAnimPose(oSTime const& time);
	// The local pose becomes the world pose the graphic object shows;
	// nothing without an animated graphic object.
	void UpdateWorldAnimPose(oSTime const& time);
	// Out of the override's pixel parameters and destroyed; a parameter the
	// override does not hold is left alone.
	void _FreeShaderParam(oIShaderParam* param);
	// The playing (and faded-out) animations as camera-facing text at the
	// root, for an animated mesh with a current animation.
	void ImDrawAnimInfo(oCImRenderer const& renderer) const;

	bool IsAnimated() const { return m_bAnimated; }
	oCBasic3dGraphNode* GetRootNode() const { return m_pRootNode; }
	oCBasic3dGraphNode* GetMeshNode() const { return m_pMeshNode; }
	oCGraphic3dObject* GetGraphicObject() const { return m_pGraphic; }
	oCAnimBlendNode& GrabBlendNode() { return m_oBlendNode; }
	oCAnimBlendNode const& GetBlendNode() const { return m_oBlendNode; }
	oCMaterialOverride& GrabMaterialOverride() { return m_oOverride; }
	oCLocalAnimPose const& GetLocalPose() const { return m_oLocalPose; }
	oCWorldAnimPose const& GetWorldPose() const { return m_oWorldPose; }
	oCWorldAnimPose const& GetSecondWorldPose() const { return m_oSecondWorldPose; }
	// Nothing in this system asks for the second pose every frame.
	void SetSecondWorldPoseRequested(bool on) { m_bSecondPoseRequested = on; }

private:
	oCSkeleton const* _GetSkeleton() const;

	oCGameScene* m_pScene = nullptr;
	oCBasicAnimatedMeshSettings const* m_pSettings; // not owned
	oCBasic3dGraphNode* m_pRootNode = nullptr;      // owned
	oCBasic3dGraphNode* m_pMeshNode = nullptr;      // owned, a child of the root
	bool m_bAnimated = false;
	bool m_bSecondPoseRequested = false;
	oCGraphic3dObject* m_pGraphic = nullptr; // owned
	oCMaterialOverride m_oOverride;
	oCAnimBlendNode m_oBlendNode;
	oCLocalAnimPose m_oLocalPose;
	oCWorldAnimPose m_oWorldPose;
	oCWorldAnimPose m_oSecondWorldPose;
	oCTResourcePtr<oCAnimation> m_pStaticAnim;
};

// Whether the geometry's skeleton has bones: its graphic object animates.
bool oIsSkinned(oCGeometry const& geometry);
// A new graphic object showing the geometry, of the animated kind when asked;
// the caller owns it.
oCGraphic3dObject* oNewGraphicObject(oCTResourcePtr<oCGeometry> const& geometry, bool animated);
// The local pose sized to the skeleton, each key its bone's rest transform.
void oSetLocalPoseToRest(oCLocalAnimPose& pose, oCSkeleton const& skeleton);
// The blend node's current (and faded-out) animation with speed, time and
// length, and the fade's progress, as white camera-facing text of size 0.2
// at position; nothing without a current animation.
void oImDrawBlendNodeInfo(oCImRenderer const& renderer, oCAnimBlendNode const& node, oCVec3 const& position);
