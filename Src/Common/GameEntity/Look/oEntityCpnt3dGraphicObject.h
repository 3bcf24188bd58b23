#pragma once
// The 3D graphic-object component: the look of an entity. While activated
// it shows one geometry in the scene graph with the materials its settings
// choose, an optional extra draw layer, a uniform scale, a visibility and a
// position override driven by sibling values, and (for a skinned mesh) the
// pose its owner hands it. Other components find it by picker to place
// things on its mesh (locators), to learn its skeleton or its bounds, and
// listen to its pose and root-motion signals.
//
// Node chain of one component:
//     locator's node (the entity's by default)
//       -> attachment node (placement, visibility)
//         -> scale node (uniform scale, shadow flag)
//           -> graphic object
// The scene graph carries the entity's movement down the chain; only a bone
// attachment is recomputed here, once a frame in the post-update phase.
//
// The graphic object has 32 override slots per layer: slots of a geometry
// past the 32nd are not wired (the level check names such geometries).
// Node transforms are written only when they change. Main thread only.

#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Geometry/oBox.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oWorldLocator.h"
#include "Resource/oLibrary.h"

class oCGraphic3dObject;
class oIEntityCpntAnimNode;
class oCVec4ShaderParam;
class oIShaderParam;

class oCEntityCpnt3dGraphicObjectSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpnt3dGraphicObjectSettings, oIEntityCpntSettings, 262619161)
public:
	static constexpr unsigned c_uMinor = 8;
	static constexpr float c_fMinScale = 0.01f;

	// Activated on start; value pickers default to scale 1, white, visible
	// and no offset.
	oCEntityCpnt3dGraphicObjectSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultActivateOnStart() const override { return true; }
	int GetDisplayPriority() const override { return 1100; }

	// By position. Minor 3 and below hold one material per layer, which
	// fills every slot at registration; minor 4 has no same-material flag.
	bool Serialize(oISerializer& s) override;
	// Registers the pickers, loads; a same-material flag copies slot 0 into
	// every slot once and is cleared.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// The base check, then a warning for slots past the 32 wired ones.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	// The geometry when set; with n > 0 slots both material lists take n
	// entries and their materials are requested. A geometry that does not
	// load is reported and leaves no geometry and the lists as stored.
	void Load();
	void Unload();
	oCTResourcePtr<oCGeometry> const& GetLoadedGeometry() const { return m_pGeometry; }
	// A geometry built in code, shown instead of the reference (tools and
	// procedural looks); null goes back to the reference at the next Load.
	void SetGivenGeometry(oCTResourcePtr<oCGeometry> const& geometry) { m_pGivenGeometry = geometry; }

	oCTResourceRef<oCGeometry> m_rGeometry;
	oCTVector<oCTResourceRef<oCMaterial>> m_arMaterials;
	oCTVector<oCTResourceRef<oCMaterial>> m_arExtraLayerMaterials;
	bool m_bSameMaterialForAll = false;
	float m_fScale = 1.f;
	bool m_bNoShadowOnLowPerf = false;
	oC3dGraphicObjectCpntLocator m_oLocator;
	oCEntityCpntValuePicker m_oScale;
	oCEntityCpntValuePicker m_oColor;
	oCEntityCpntValuePicker m_oVisibility;
	oCEntityCpntPicker m_oAnimNode;
	oCEntityCpntValuePicker m_oPosOverride;
	bool m_bReceiveDecals = true;
	bool m_bAnimateNode = false;

private:
	oCTResourcePtr<oCGeometry> m_pGeometry;
	oCTResourcePtr<oCGeometry> m_pGivenGeometry;
};

class oCEntityCpnt3dGraphicObject : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpnt3dGraphicObject, oIEntityCpnt, 262619173)
public:
	static constexpr int c_iPostUpdatePriority = 100;

	oCEntityCpnt3dGraphicObject();
	~oCEntityCpnt3dGraphicObject() override;

	oCEntityCpnt3dGraphicObjectSettings const& Settings() const { return GetSettingsAs<oCEntityCpnt3dGraphicObjectSettings>(); }

	void Init(oCEntity& entity) override;
	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void PostUpdate(oSTime const& time) override;

	// The object shown for the entity; null without a geometry.
	oCGraphic3dObject* GetGraphicObject() const { return m_pGraphicObject; }
	bool IsAnimated() const { return m_bAnimated; }
	bool IsAnimateNode() const { return m_bAnimateNode; }
	// The animation component that drives the mesh's pose, or null.
	oIEntityCpntAnimNode* GetAnimNode() const { return m_pAnimNode; }
	// The animated object's skeleton; empty when not animated.
	oCTResourcePtr<oCSkeleton> GetSkeleton() const;
	// The geometry's box through the scale and attachment nodes (the frame of
	// the node it hangs from); unchanged without a loaded geometry.
	void GetLocalGraphicObjectOBox(oCBox3& box) const;

	// Slot i of the object points at override i again.
	void SetDefaultMaterialOverride();

	void SetVisible(bool on);
	bool IsVisible() const;
	// Under the node; a node already in a graph brings the chain up to date.
	void AttachTo(oI3dGraphNode& node);
	void Detach();
	// max(0.01, f × base scale); not cumulative.
	void MultiplyBaseScale(float f) { _ApplyScale(f * Settings().m_fScale); }
	float GetScale() const { return m_oScaleNode.GetScale().m_fX; }
	void SetColor(oCColor const& color);
	// Takes the parameter (null ignored) and lends it to the pixel set of
	// every material override that has none of its id; the component keeps
	// ownership, so one write reaches every mesh.
	void AddShaderParam(oIShaderParam* param);
	// Takes a parameter given by AddShaderParam back from the overrides and
	// destroys it; null or one not given here is ignored.
	void FreeShaderParam(oIShaderParam* param);
	void SetAnimSpeedMultiplier(float f) { m_fAnimSpeedMultiplier = f; }
	float GetAnimSpeedMultiplier() const { return m_fAnimSpeedMultiplier; }
	void ManualRootMotion(oCMatrix4 const& m) { m_oRootMotionSignal.Call(m); }
	// The animation component's tree advanced by the time (its step times
	// the speed multiplier) and computed into the local pose.
	void UpdateLocalAnimPose(oSTime const& time);
	// The animation component's player update.
	void UpdateAnimPlayer(oSTime const& time);
	// The local pose to the graphic object: with the animate-node flag, key 0
	// places the attachment node; otherwise a skinned mesh shows the pose
	// (none: back to unanimated), and a root motion other than identity is
	// raised.
	void UpdateWorldAnimPose();
	void UpdateShadowSettings();

	oCBasic3dGraphNode* GetAttachNode() const { return m_pAttachNode; }
	oCBasic3dGraphNode const& GetScaleNode() const { return m_oScaleNode; }
	oCWorldLocator const& GetWorldLocator() const { return m_oWorldLocator; }
	// One per material slot (overrides are not copyable: each is owned here).
	oCTVector<oCMaterialOverride*> const& GetMaterialOverrides() const { return m_apMaterialOverrides; }
	oCTVector<oCMaterialOverride*> const& GetExtraLayerOverrides() const { return m_apExtraLayerOverrides; }

	oCLocalAnimPose m_oLocalPose;
	oCWorldAnimPose m_oWorldPose;
	oCVec4ShaderParam* m_pColorParam = nullptr; // owned; nothing here makes one

	oCTCallSignal1<oCLocalAnimPose&> m_oLocalPoseSignal;
	oCTCallSignal1<oCWorldAnimPose&> m_oWorldPoseSignal;
	oCTCallSignal1<oCMatrix4 const&> m_oRootMotionSignal;
	oCTCallSignal1<oCEntityCpnt3dGraphicObject&> m_oAttachmentUpdatedSignal;

	// No low-performance mode sets it yet.
	static inline bool m_bLowPerfShadowEnable = false;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	// Animated (skinned or node) with an animation component to drive it.
	bool _DrivesAnimation() const { return (m_bAnimated || m_bAnimateNode) && m_pAnimNode; }
	void _Reinit3dNode(bool positionOnly);
	void _ApplyScale(float s);
	void _UpdateAttachement();
	void _SetPosFromValuePicker();
	void _OnScale(oCEntityValueUnion const& value);
	void _OnColor(oCEntityValueUnion const& value);
	void _OnVisibility(oCEntityValueUnion const& value);
	void _OnPosOverride(oCEntityValueUnion const& value);

	oCBasic3dGraphNode* m_pAttachNode = nullptr; // owned
	oCBasic3dGraphNode m_oScaleNode;
	oCGraphic3dObject* m_pGraphicObject = nullptr;          // owned
	oCTVector<oCMaterialOverride*> m_apMaterialOverrides;   // owned
	oCTVector<oCMaterialOverride*> m_apExtraLayerOverrides; // owned
	oCTVector<oIShaderParam*> m_apLentParams;               // owned, lent to the overrides
	oCWorldLocator m_oWorldLocator;
	oIEntityCpntAnimNode* m_pAnimNode = nullptr; // sibling
	oCEntityCpntValueListener m_oScaleListener;
	oCEntityCpntValueListener m_oColorListener;
	oCEntityCpntValueListener m_oVisibilityListener;
	oCEntityCpntValueListener m_oPosOverrideListener;
	float m_fAnimSpeedMultiplier = 1.f;
	bool m_bPositionOnlyNode = false;
	bool m_bAnimated = false;
	bool m_bAnimateNode = false;
};
