#pragma once
// oCLocalTransformGo: a movable frame that drives another object, its
// target, at a local offset. Whenever the frame moves or the offset changes,
// the target's current transform becomes the frame's current transform
// combined with the offset, written in the scene's lowest-priority step
// (after the scene graph and the bone attachments of the same frame):
//
//     frame.m_pLocalTransformedGo.SetTargetName("Lantern");
//     frame.m_v3InitLocalTranslation = oCVec3(0, 0, 2);
//     frame.Sc_Activate();                   // joins the step once resolved
//     frame.SetCurPos(oCVec3(1, 0, 0));      // the target follows at the step
//     frame.Sc_SetLocalRotationY(90);        // degrees; X and Z kept
//
// Only what changed is written: a move of the frame marks the target's
// position, a turn both its rotation and its position (the offset turns
// with the frame), a new offset what it changes. Start and stop put the
// offset back to the stored one; the target is written through its current
// transform, so a dynamic target falls back to its own place when it stops.
//
// Stored form (1.0): the dynamic position-rotation part, the target pointer,
// the local translation (m), the local rotation, activate-on-start; an
// offset that is not finite makes the read fail.
// Main thread only.

#include "Game/Objects/oPosRotGo.h"

class oCLocalTransformGo : public oCDynPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCLocalTransformGo, oCDynPosRotGo, 120071812)
public:
	static constexpr int c_iStepPriority = -2147483647 - 1;
	static constexpr unsigned c_uStepId = 120071812;
	// Script-method ids, as stored calls name them.
	static constexpr unsigned c_uScIsActiveId = 120071900;
	static constexpr unsigned c_uScToggleActivationId = 120071901;
	static constexpr unsigned c_uScSetActiveId = 120071902;
	static constexpr unsigned c_uScActivateId = 120071903;
	static constexpr unsigned c_uScDeactivateId = 120071904;
	static constexpr unsigned c_uScSetLocalTranslationXId = 120071905;
	static constexpr unsigned c_uScSetLocalTranslationYId = 120071906;
	static constexpr unsigned c_uScSetLocalTranslationZId = 120071907;
	static constexpr unsigned c_uScSetLocalRotationXId = 120071908;
	static constexpr unsigned c_uScSetLocalRotationYId = 120071909;
	static constexpr unsigned c_uScSetLocalRotationZId = 120071910;

	oCLocalTransformGo();
	~oCLocalTransformGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// A change marks the target's position.
	void SetPos(oCVec3 const& pos) override;
	// A change marks the target's rotation, and its position, which turns
	// with the frame.
	void SetRot(oCQuaternion const& rot) override;

	// --- script methods ---------------------------------------------------------
	bool Sc_IsActive() const { return m_bActive; }
	void Sc_ToggleActivation();
	void Sc_SetActive(bool active);
	void Sc_Activate();
	void Sc_Deactivate();
	// Metres.
	void Sc_SetLocalTranslationX(float distance);
	void Sc_SetLocalTranslationY(float distance);
	void Sc_SetLocalTranslationZ(float distance);
	// Degrees; the two other Euler angles are kept.
	void Sc_SetLocalRotationX(float angle);
	void Sc_SetLocalRotationY(float angle);
	void Sc_SetLocalRotationZ(float angle);

	// --- offset in use ----------------------------------------------------------
	// A value that differs in any component is stored and marked.
	void SetCurLocalTranslation(oCVec3 const& translation);
	void SetCurLocalRotation(oCQuaternion const& rotation);
	// Euler angles in radians.
	void SetCurLocalRotation(oCVec3 const& angles);
	oCVec3 const& GetCurLocalTranslation() const { return m_v3CurLocalTranslation; }
	oCQuaternion const& GetCurLocalRotation() const { return m_qCurLocalRotation; }
	bool IsTranslationDirty() const { return m_bTranslationDirty; }
	bool IsRotationDirty() const { return m_bRotationDirty; }

	// Frame position + frame rotation applied to the local translation.
	oCVec3 _CompteTransformedPos() const;
	// Frame rotation × local rotation.
	oCQuaternion _CompteTransformedRot() const;
	// The step's call: writes what is marked into a resolved target.
	void _ApplyTransform(oSTime const& time);

	oCTGoPtr<oCGameObject> m_pLocalTransformedGo;
	oCVec3 m_v3InitLocalTranslation = oCVec3::Null;
	oCQuaternion m_qInitLocalRotation = oCQuaternion::Identity;
	bool m_bActiveOnStart = false;

private:
	void _TryToActivate();
	void _Deactivate();
	void _ResetLocal();
	void _SetLocalAngle(unsigned axis, float degrees);

	bool m_bActive = false;
	// The scene whose scheduler holds the step while active.
	oCGameScene* m_pStepScene = nullptr;
	oCVec3 m_v3CurLocalTranslation = oCVec3::Null;
	oCQuaternion m_qCurLocalRotation = oCQuaternion::Identity;
	bool m_bTranslationDirty = false;
	bool m_bRotationDirty = false;
};
