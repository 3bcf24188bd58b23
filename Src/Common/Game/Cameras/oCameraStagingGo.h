#pragma once
// Camera staging volumes: an oriented box placed with a camera and an
// activator (as a rule a hero). While the activator's sphere stands inside
// the box the volume registers with the scene's camera context; the winning
// volume's camera is the camera of the scene, for a blend of the volume's
// duration.
//
//     staging.m_oCamera.SetTargetName(oCTStrLiteral<char>("level:Cam"));
//     staging.m_oActivator.SetTargetName(oCTStrLiteral<char>("level:Hero"));
//     staging.m_fTransitionDuration = 1.5f;   // seconds of blend; 0 cuts
//     staging.m_iPriority = 2;                // outranks volumes below 2
//
// Entering needs the whole sphere inside and leaving the whole sphere
// outside (a hysteresis of twice the radius). Volumes nest through a parent
// (a volume never overrides its own descendant) and are ranked by priority;
// equal ranks keep the first activated in charge. Parent chains are followed
// for 21 links at most, so a cycle ends. Main thread only.
//
// Stored form (minor 8), after the game-object part: 0 to 5 an axis-aligned
// box (the oriented box's local box); the activator, the camera; 0 an integer
// (dropped); 1 the parent; 2 the activator radius; 3 the duration; 4 the
// priority; 5 detection at start; 6 the oriented box; 7 only while the master
// level is active; 8 the transition-specific volume and its duration.

#include "Engine/Objects/oGameObject.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Cameras/oCameraGo.h"
#include "Kernel/Containers/oList.h"
#include "Math/Geometry/oBox.h"

struct oSTime;

class oCCameraStagingGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCCameraStagingGoState, oIGoState, 5638)
public:
	oCCameraStagingGoState() = default;
	// The base part, then the detection flag.
	bool Serialize(oISerializer& s) override;

	bool m_bDetectionEnabled = true;
};

class oCCameraStagingGO : public oCGameObject, public oCTNodeListNode<oCCameraStagingGO, 0>
{
	oREFLECTED_VIRTUAL_CLASS(oCCameraStagingGO, oCGameObject, 42242567)
public:
	static constexpr unsigned c_uMinor = 8;
	static constexpr int c_iStepPriority = 80;
	// Parent links followed at most.
	static constexpr unsigned c_uMaxAncestors = 21;
	static constexpr int c_iDebugDrawFlagId = 302440771;

	struct oSForcedActivation
	{
		enum EType
		{
			None,
			Activated,
			Deactivated,
		};
	};

	oCCameraStagingGO();
	oCCameraStagingGO(oCCameraStagingGO const&) = delete;
	oCCameraStagingGO& operator=(oCCameraStagingGO const&) = delete;
	~oCCameraStagingGO() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void BuildShortName(oCTString<char>& out) const override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;

	// The box's placement is the object's: translation, rotation (axis
	// lengths kept) and half the local box's size as scale (each clamped to
	// [0.1, 10000] around the box's centre).
	oCVec3 GetInitialPos() const override { return m_oBox.m_m4Transform.GetTranslation(); }
	void SetInitialPos(oCVec3 const& pos) override { m_oBox.m_m4Transform.SetTranslation(pos); }
	oCVec3 GetPos() const override { return GetInitialPos(); }
	oCQuaternion GetInitialRot() const override;
	void SetInitialRot(oCQuaternion const& rot) override;
	oCQuaternion GetRot() const override { return GetInitialRot(); }
	oCVec3 GetInitialScale() const;
	void SetInitialScale(oCVec3 const& scale);
	oCOBox3 const& GetWorldOBox() const { return m_oBox; }

	// The view between two cameras: positions and ups linearly, the view
	// direction along the shorter arc, the look distance, focus and lens
	// linearly.
	virtual void CameraLerp(oCCamera const& from, oCCamera const& to, float w, oCCamera& out) const;
	virtual void _Activate();
	virtual void _Deactivate();

	// False when this volume is among other's ancestors; else other ranks
	// strictly lower.
	bool Overrides(oCCameraStagingGO const& other) const;
	bool IsStagingParent(oCCameraStagingGO const& other) const { return m_oParentStaging.Get() == &other; }
	bool IsStagingParentRec(oCCameraStagingGO const& other) const;
	oCCameraStagingGO* GetTransitionSpecificStaging() const { return m_oTransitionSpecificStaging.Get(); }
	oICameraInterfaceGo* GetCamera() const { return m_oCamera.Get(); }
	void SetActivatorPtrName(oCTStr<char> const& name) { m_oActivator.SetTargetName(name); }
	void SetActivationForced(oSForcedActivation::EType mode);
	bool IsActivated() const { return m_bActivated; }
	bool IsUpdating() const { return m_bUpdating; }
	bool IsDetectionEnabled() const { return m_bDetection; }

	void Sc_ForceActivated() { SetActivationForced(oSForcedActivation::Activated); }
	void Sc_ForceDeactivated() { SetActivationForced(oSForcedActivation::Deactivated); }
	void Sc_NoForcedActivation() { SetActivationForced(oSForcedActivation::None); }
	void Sc_EnableDetection() { _SetDetection(true); }
	void Sc_DisableDetection() { _SetDetection(false); }

	// Per-class step: the activator's sphere against the box.
	void _GameUpdate(oSTime const& time);
	bool _ShouldUpdate() const;
	void _RefreshUpdating();
	void _MasterLevelStateChange(bool master);

	oCTGoPtr<oCGameObject> m_oActivator{*this, oSGoPtrContext::Default};
	oCTGoPtr<oICameraInterfaceGo> m_oCamera{*this, oSGoPtrContext::Default};
	oCTGoPtr<oCCameraStagingGO> m_oParentStaging{*this, oSGoPtrContext::Default};
	float m_fActivatorRadius = 0.5f;   // metres
	float m_fTransitionDuration = 0.f; // seconds
	int m_iPriority = 0;
	bool m_bDetectionOnStart = true;
	oCOBox3 m_oBox;
	bool m_bOnlyWhenMasterLevelActive = false;
	oCTGoPtr<oCCameraStagingGO> m_oTransitionSpecificStaging{*this, oSGoPtrContext::Default};
	float m_fTransitionSpecificDuration = 0.f; // seconds

private:
	void _SetDetection(bool on);
	void _ResolveReferences(oSGoPtrResolvingChangeReason::EType reason);

	oCCameraSceneContext* m_pContext = nullptr;
	oCGameLevel* m_pSignalLevel = nullptr; // the level whose master signal we hear
	bool m_bActivated = false;
	bool m_bUpdating = false;
	bool m_bDetection = false;
	bool m_bMasterLevelActive = false;
	oSForcedActivation::EType m_eForcedActivation = oSForcedActivation::None;
};
