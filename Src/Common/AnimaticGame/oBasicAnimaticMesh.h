#pragma once
// oCBasicAnimaticMesh: a light animated mesh that code (not a level file)
// makes from its settings: a geometry with up to two materials and a uniform
// scale, in the scene graph, animated by an animatics player whose groups
// are lent to it, tinted by "u_color", and raising the named events of its
// animatics' cinematics on a signal.
//
//     settings.OnGameRegister();                      // geometry, materials
//     oCBasicAnimaticMesh* mesh = settings.NewObject();
//     mesh->Init(&scene, &level);                     // graphic object, context
//     mesh->AttachToWorld();
//     mesh->AddAnimatic(idleGroup);                   // lent; loaded by its owner
//     mesh->BlendAnimatic(idleGroup, oCAnimaticPlayParam(), c_fAnimaticDefaultBlend);
//     mesh->UpdateLocalAnimPose(time);                // every frame, in this order
//     mesh->UpdateWorldAnimPose(time);
//     mesh->RemoveAnimatic(idleGroup);
//     mesh->Destroy();
//     oDelete(mesh);
//
// A geometry whose mesh has bones gets an animated graphic object (first in
// its rest pose); any other a plain one, and no geometry none. The settings
// stay registered while meshes made from them exist.
//
// Stored form of the settings (1.3): geometry, material, the second material
// from 2, an old animation dictionary in 1.0 files (read and dropped), the
// scale, the no-shadow-in-low-performance flag from 3. Main thread only.

#include "Animatic/oAnimaticsPlayer.h"
#include "Kernel/Runtime/oSignal.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oSkeleton.h"

class oCBasic3dGraphNode;
class oCBasicAnimaticMesh;
class oCColor;
class oCGameLevel;
class oCGameScene;
class oCGraphic3dObject;
class oCImRenderer;
class oCVec4ShaderParam;

class oCBasicAnimaticMeshSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicAnimaticMeshSettings, oISerializable, 207501310)
public:
	static constexpr unsigned c_uMinor = 3;

	// A new mesh bound to these settings; the caller owns it.
	oCBasicAnimaticMesh* NewObject() const;
	// The geometry and both materials, each unless its reference is empty.
	void OnGameRegister();
	void OnGameUnregister();
	bool Serialize(oISerializer& s) override;

	oCTResourceRef<oCGeometry> m_rGeometry;
	oCTResourceRef<oCMaterial> m_rMaterial;       // empty: no override material
	oCTResourceRef<oCMaterial> m_rSecondMaterial; // empty: no additional pass
	float m_fScale = 1.f;
	bool m_bNoShadowInLowPerf = false;
};

class oCBasicAnimaticMesh
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCBasicAnimaticMesh, 207501313)
	oREFLECTED_ABSTRACT
public:
	// Made by oCBasicAnimaticMeshSettings::NewObject, which these settings outlive.
	explicit oCBasicAnimaticMesh(oCBasicAnimaticMeshSettings const& settings);
	oCBasicAnimaticMesh() = delete;
	oCBasicAnimaticMesh(oCBasicAnimaticMesh const&) = delete;
	oCBasicAnimaticMesh& operator=(oCBasicAnimaticMesh const&) = delete;
	// Destroys what Destroy was not asked to, then the nodes.
	virtual ~oCBasicAnimaticMesh();

	virtual void Init(oCGameScene* scene, oCGameLevel* level);
	virtual void Destroy();
	void AttachToWorld();
	void Detach();

	void SetVisible(bool visible);
	bool IsVisible() const;
	void SetScale(float scale);
	// max(0.001, factor x the settings' scale).
	void MultiplyBaseScale(float factor);
	oCVec3 GetScale() const;
	// Nothing before Init.
	void SetColor(oCColor const& colour);
	void SetDefaultMaterialOverride();

	// The lent group's id.
	unsigned AddAnimatic(oCExternalAnimaticsGroup& group) { return m_oPlayer.AddExternalAnimaticGroup(group); }
	void RemoveAnimatic(oCExternalAnimaticsGroup& group) { m_oPlayer.RemoveExternalAnimaticGroup(group); }
	// Nothing for a group without alternates.
	void BlendAnimatic(oCExternalAnimaticsGroup& group, oCAnimaticPlayParam const& params, float blendTime);
	void SetAnimaticSpeedMultiplier(float speed) { m_oPlayer.GrabBlendNode().SetAnimationSpeed(speed); }
	bool IsCurAnimatic(oCExternalAnimaticsGroup const& group) const;
	bool IsCurAnimaticAndFinished(oCExternalAnimaticsGroup const& group, float margin) const;
	bool IsAnimaticFinished(float margin) const;
	oCAnimaticsGroup* GetCurAnimatic() const { return m_oPlayer.GetCurrentAnimaticsGroup(); }

	// The player advances; its pose becomes the local pose (and the second
	// world pose when asked for).
	void UpdateLocalAnimPose(oSTime const& time);
	// The local pose becomes the world pose the graphic object shows.
	void UpdateWorldAnimPose(oSTime const& time);
	void UpdateShadowSettings();
	void OnAnimaticGroupNamedEvent(oCGameNamedEvent const& event) { m_oNamedEventSignal.Call(event); }
	// What plays, as camera-facing text at the object; only for an animated
	// mesh with a current animation.
	void ImDrawAnimInfo(oCImRenderer const& renderer) const;

	bool IsAnimated() const { return m_bAnimated; }
	oCBasic3dGraphNode* GetRootNode() const { return m_pRootNode; }
	oCBasic3dGraphNode* GetScaledNode() const { return m_pScaledNode; }
	oCGraphic3dObject* GetGraphicObject() const { return m_pGraphic; }
	oCAnimaticsPlayer& GrabPlayer() { return m_oPlayer; }
	oCMaterialOverride& GrabMaterialOverride() { return m_oOverride; }
	oCMaterialOverride& GrabSecondMaterialOverride() { return m_oSecondOverride; }
	oCVec4ShaderParam* GetColorParam() const { return m_pColor; }
	oCLocalAnimPose const& GetLocalPose() const { return m_oLocalPose; }
	oCWorldAnimPose const& GetWorldPose() const { return m_oWorldPose; }
	oCWorldAnimPose const& GetSecondWorldPose() const { return m_oSecondWorldPose; }

	oCTCallSignal1<oCGameNamedEvent const&> m_oNamedEventSignal;
	bool m_bComputeSecondWorldPose = false;
	// The low-performance shadow rule, for every basic animatic mesh.
	static inline bool m_bLowPerfShadowEnable = false;

private:
	oCSkeleton const* _GetSkeleton() const;

	oCGameScene* m_pScene = nullptr;
	oCBasicAnimaticMeshSettings const* m_pSettings; // not owned
	oCBasic3dGraphNode* m_pRootNode;                // owned
	oCBasic3dGraphNode* m_pScaledNode;              // owned, a child of the root once Init ran
	bool m_bAnimated = false;
	oCGraphic3dObject* m_pGraphic = nullptr; // owned
	oCMaterialOverride m_oOverride;
	oCMaterialOverride m_oSecondOverride;
	oCVec4ShaderParam* m_pColor = nullptr; // owned by the first override's parameters
	oCAnimaticsPlayer m_oPlayer;
	oCLocalAnimPose m_oLocalPose;
	oCWorldAnimPose m_oWorldPose;
	oCWorldAnimPose m_oSecondWorldPose;
};
