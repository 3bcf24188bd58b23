#pragma once
// The leaves of an entity's animation tree: animatics, each of which fills
// one blend tree from its settings and plays its cinematic on the tree's
// clock (GameEntity/Anim/oEntityCpntAnimNode.h).
//
// - oCEntityCpntAnimatic: one animation (or an alternative one, chosen by a
//   bool value at activation) at a speed driven by a value, or with its
//   time driven by a value (a ratio of the duration); optional root motion.
// - oCEntityCpntQuadDirAnimatic: four directional cycles (front, back,
//   left, right) mixed by a direction angle value, at a speed value.
// - oCEntityCpntQuadDirTwoSpeedAnimatic: a slow and a fast such set, mixed
//   by a third value (0 slow, 1 fast): walk to run.
//
// A tree is filled at Link only for a mesh it can pose (a plain animatic:
// an animated graphic object driven by an animation node; the directional
// ones: a skinned one); otherwise it stays empty and poses nothing. An
// animation that does not load is reported at registration, one that names
// no bone of the skeleton when it is given to the node; either leaves its
// slot empty and the mesh in its pose. Main thread only.

#include "GameEntity/Anim/oEntityCpntAnimNode.h"
#include "Render/Animation/oAnimQuadDirBlendNode.h"
#include "Render/Animation/oAnimation.h"

class oCAnimatic;

class oCEntityCpntAnimaticSettings : public oIEntityCpntAnimaticNodeSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntAnimaticSettings, oIEntityCpntAnimaticNodeSettings, 262773781)
public:
	static constexpr unsigned c_uMinor = 11;

	oCEntityCpntAnimaticSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 900; }
	// By position; streams of minor 1 or less hold the animation node part
	// only and an embedded animatic in place of the speed and animation.
	bool Serialize(oISerializer& s) override;
	// The base, then both animations are requested.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// The base check; at pre-start a warning per animation whose file is
	// missing.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	bool m_bLoop = true;
	oSRootMotion::EType m_eRootMotion = oSRootMotion::None;
	float m_fRootMotionScale = 1.f; // [Limit: >= 0] multiplies the extracted move
	float m_fPlaySpeed = 1.f;       // ratio; only its sign is used: below 0 plays the cinematic from the end
	oCTResourceRef<oCAnimation> m_rAnimation;
	oCEntityCpntValuePicker m_oUseAltAnimation; // bool, read at activation
	oCTResourceRef<oCAnimation> m_rAltAnimation;
	oCEntityCpntValuePicker m_oPlaySpeed; // float: the node's speed
	bool m_bTimeControlled = false;
	oCEntityCpntValuePicker m_oTimeControl; // float: a ratio of the duration

private:
	// The legacy embedded animatic's cinematic, animation and speed.
	void _TakeLegacyAnimatic(oCAnimatic& animatic);
};

class oCEntityCpntAnimatic : public oIEntityCpntAnimaticNode
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntAnimatic, oIEntityCpntAnimaticNode, 262773778)
public:
	oCEntityCpntAnimaticSettings const& Settings() const { return GetSettingsAs<oCEntityCpntAnimaticSettings>(); }

	void Link() override;
	void Unlink() override;
	oIAnimNode& GrabAnimNode() override { return m_oPlayNode; }
	float GetAnimTime() const override { return m_oPlayNode.m_fCurTime; }
	bool IsAnimFinished(float dt) const override;
	bool IsAnimLoop() const override { return Settings().m_bLoop; }
	bool IsAnimReverse() const override { return Settings().m_fPlaySpeed < 0.f; }
	void SetCurAnimTime(float t) override;
	// The play node takes the animation when it is not already its own.
	void SetAnimationFromExternal(oCTResourcePtr<oCAnimation> const& animation);

	oCAnimPlayNode const& GetPlayNode() const { return m_oPlayNode; }

protected:
	// The animation (or the alternative) first, then the animation node's
	// activation; a root-motion mode restarts its accumulation.
	void InternActivate() override;

private:
	void _OnPlaySpeedValueChange(oCEntityValueUnion const& value) { m_oPlayNode.m_fSpeed = value.GetFloat(); }
	void _OnTimeControlChange(oCEntityValueUnion const& value);

	oCAnimPlayNode m_oPlayNode;
	oCAnimation const* m_pRefused = nullptr; // the last animation refused for its skeleton
	oCEntityCpntValueListener m_oUseAltListener;
	oCEntityCpntValueListener m_oPlaySpeedListener;
	oCEntityCpntValueListener m_oTimeControlListener;
};

class oCEntityCpntQuadDirAnimaticSettings : public oIEntityCpntAnimaticNodeSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntQuadDirAnimaticSettings, oIEntityCpntAnimaticNodeSettings, 263029962)
public:
	static constexpr unsigned c_uMinor = 5;
	enum : unsigned
	{
		Front,
		Back,
		Left,
		Right,
		DirCount
	};

	oCEntityCpntQuadDirAnimaticSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 900; }
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntValuePicker m_oDirection; // float [Units: rad] about the facing
	oCEntityCpntValuePicker m_oPlaySpeed; // float
	bool m_bLoop = true;
	float m_fAngleSpeed = 6.2831855f; // [Limit: >= 0] [Units: rad/s]
	oCTResourceRef<oCAnimation> m_arAnims[DirCount];
	float m_fReserved = 0.f; // stored, not read
};

class oCEntityCpntQuadDirAnimatic : public oIEntityCpntAnimaticNode
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntQuadDirAnimatic, oIEntityCpntAnimaticNode, 263029959)
public:
	oCEntityCpntQuadDirAnimaticSettings const& Settings() const { return GetSettingsAs<oCEntityCpntQuadDirAnimaticSettings>(); }

	void Link() override;
	void Unlink() override;
	oIAnimNode& GrabAnimNode() override { return m_oBlendNode; }
	float GetAnimTime() const override { return m_oBlendNode.GetCurTime(); }
	bool IsAnimFinished(float dt) const override;
	bool IsAnimLoop() const override { return Settings().m_bLoop; }
	bool IsAnimReverse() const override { return m_oPlaySpeedListener.GetValue().GetFloat() < 0.f; }
	void SetCurAnimTime(float t) override;
	// Starts facing the current direction: no turn from the last angle.
	void PlayerStart() override;

	oCAnimQuadDirBlendNode const& GetBlendNode() const { return m_oBlendNode; }

private:
	void _OnDirection(oCEntityValueUnion const& value) { m_oBlendNode.m_fTargetAngle = value.GetFloat(); }
	void _OnPlaySpeed(oCEntityValueUnion const& value) { m_oBlendNode.SetSpeed(value.GetFloat()); }

	oCAnimQuadDirBlendNode m_oBlendNode;
	oCEntityCpntValueListener m_oDirectionListener;
	oCEntityCpntValueListener m_oPlaySpeedListener;
};

class oCEntityCpntQuadDirTwoSpeedAnimaticSettings : public oIEntityCpntAnimaticNodeSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntQuadDirTwoSpeedAnimaticSettings, oIEntityCpntAnimaticNodeSettings, 263234796)
public:
	static constexpr unsigned c_uMinor = 3;
	enum : unsigned
	{
		SlowFront,
		SlowBack,
		SlowLeft,
		SlowRight,
		FastFront,
		FastBack,
		FastLeft,
		FastRight,
		AnimCount
	};

	oCEntityCpntQuadDirTwoSpeedAnimaticSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 900; }
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntValuePicker m_oPlaySpeed; // float
	oCEntityCpntValuePicker m_oDirection; // float [Units: rad]
	oCEntityCpntValuePicker m_oSpeedLerp; // float: 0 the slow set, 1 the fast one
	bool m_bLoop = true;
	float m_fAngleSpeed = 6.2831855f;  // [Limit: >= 0] [Units: rad/s]
	float m_fSpeedLerpDuration = 0.2f; // [Limit: >= 0] [Units: s] slow to fast; 1e-7 or less keeps the node's rate
	oCTResourceRef<oCAnimation> m_arAnims[AnimCount];
	float m_afReserved[2] = {0.f, 0.f}; // stored, not read
};

class oCEntityCpntQuadDirTwoSpeedAnimatic : public oIEntityCpntAnimaticNode
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntQuadDirTwoSpeedAnimatic, oIEntityCpntAnimaticNode, 263234799)
public:
	oCEntityCpntQuadDirTwoSpeedAnimaticSettings const& Settings() const
	{
		return GetSettingsAs<oCEntityCpntQuadDirTwoSpeedAnimaticSettings>();
	}

	void Link() override;
	void Unlink() override;
	oIAnimNode& GrabAnimNode() override { return m_oBlendNode; }
	// The fast set's clock.
	float GetAnimTime() const override { return m_oBlendNode.GetFastNode().GetCurTime(); }
	bool IsAnimFinished(float dt) const override;
	bool IsAnimLoop() const override { return Settings().m_bLoop; }
	bool IsAnimReverse() const override { return m_oPlaySpeedListener.GetValue().GetFloat() < 0.f; }
	void SetCurAnimTime(float t) override;
	// Only the direction is forced; the slow-to-fast ratio keeps moving.
	void PlayerStart() override;

	oCAnimQuadDirTwoSpeedBlendNode const& GetBlendNode() const { return m_oBlendNode; }

private:
	void _OnPlaySpeed(oCEntityValueUnion const& value) { m_oBlendNode.SetSpeed(value.GetFloat()); }
	void _OnDirection(oCEntityValueUnion const& value) { m_oBlendNode.SetAngle(value.GetFloat()); }
	void _OnSpeedLerp(oCEntityValueUnion const& value) { m_oBlendNode.SetLerpRatio(value.GetFloat()); }

	oCAnimQuadDirTwoSpeedBlendNode m_oBlendNode;
	oCEntityCpntValueListener m_oPlaySpeedListener;
	oCEntityCpntValueListener m_oDirectionListener;
	oCEntityCpntValueListener m_oSpeedLerpListener;
};
