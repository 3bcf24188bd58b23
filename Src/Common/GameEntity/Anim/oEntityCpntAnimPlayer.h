#pragma once
// The components that make an entity's animation components one playable
// whole.
//
// - oCEntityCpntAnimPlayer: the root of the tree. Animation components that
//   name it hand themselves over when activated and it cross-fades from the
//   current one to the newest over the newcomer's blend time, stopping the
//   one it leaves (its cinematic exits) and starting the new one. Outside
//   code (a cinematic block playing its own animation) locks it meanwhile:
//   hand-overs while locked are dropped, not queued.
// - oCEntityCpntAnimLayerNode: two animation components mixed by a ratio,
//   per bone with a weight mask when asked (an upper-body layer over a
//   locomotion cycle); the ratio follows a float value at once, or moves to
//   0 or 1 over the auto-lerp time when a bool value flips.
// - oCEntityCpntAnimClip: in, loop, out: activates three animation
//   components in turn (each hands itself to its player), the loop ending
//   after a duration or a number of cycles, then activates a follow-up
//   component and deactivates itself.
//
//     player.BlendAnimNode(run, 0.3f);  // started: fade, walk stops, run starts
//                                       // not started: only remembered
//
// Main thread only.

#include "GameEntity/Anim/oEntityCpntAnimNode.h"
#include "Render/Animation/oAnimLerpNode.h"

class oCEntityCpntAnimPlayerSettings : public oIEntityCpntAnimNodeSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntAnimPlayerSettings, oIEntityCpntAnimNodeSettings, 262778041)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 900; }
	// "oCEntityCpntAnimaticPlayerSettings" reads as these settings.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
};

class oCEntityCpntAnimPlayer : public oIEntityCpntAnimNode
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntAnimPlayer, oIEntityCpntAnimNode, 262778039)
public:
	// Dropped while locked. Started: the blend node fades to the tree of b
	// over duration, the previous blendable stops and b starts; otherwise b
	// is only remembered, and starts with the player.
	void BlendAnimNode(oIEntityCpntBlendable& b, float duration);
	// The current blendable's tree leaves the blend node; it is forgotten
	// and the lock cleared.
	void ClearAnimNode();
	oIAnimNode& GrabAnimNode() override { return m_oBlendNode; }
	// The current blendable shown at once and started.
	void PlayerStart() override;
	void PlayerStop() override;
	void PlayerUpdate(oSTime const& time) override;

	void SetBlendLocked(bool on) { m_bBlendLocked = on; }
	bool IsBlendLocked() const { return m_bBlendLocked; }
	oIEntityCpntBlendable* GetCurBlendable() const { return m_pCurBlendable; }
	oCAnimMultiBlendNode const& GetBlendNode() const { return m_oBlendNode; }

protected:
	// The animation node's activation, then unlocked.
	void InternActivate() override;

private:
	oIEntityCpntBlendable* m_pCurBlendable = nullptr; // a sibling, or outside code's
	bool m_bBlendLocked = false;
	oCAnimMultiBlendNode m_oBlendNode;
};

class oCEntityCpntAnimLayerNodeSettings : public oIEntityCpntAnimNodeSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntAnimLayerNodeSettings, oIEntityCpntAnimNodeSettings, 262781183)
public:
	static constexpr unsigned c_uMinor = 6;

	oCEntityCpntAnimLayerNodeSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 900; }
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntPicker m_oBaseLayer; // shown at ratio 0
	oCEntityCpntPicker m_oTopLayer;  // shown at ratio 1
	bool m_bUseBoneMask = false;
	oCTString<char> m_sMaskName;              // editor data
	oCTVector<float> m_afBoneWeights;         // one per skeleton bone [Limit: 0 to 1]
	oCTVector<oCTString<char>> m_asBoneNames; // the bone of each weight (editor data)
	bool m_bAutoLerp = true;
	float m_fAutoLerpTime = 0.2f;               // [Limit: >= 0] [Units: s] from 0 to 1
	oCEntityCpntValuePicker m_oAutoLerpLayerOn; // bool: the top layer's target
	oCEntityCpntValuePicker m_oLerp;            // float: the ratio, clamped to [0, 1]
};

class oCEntityCpntAnimLayerNode : public oIEntityCpntAnimNode
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntAnimLayerNode, oIEntityCpntAnimNode, 262781181)
public:
	oCEntityCpntAnimLayerNodeSettings const& Settings() const { return GetSettingsAs<oCEntityCpntAnimLayerNodeSettings>(); }

	// Layers missing, the same, or this node itself: no layers at all, and
	// the lerp node plays nothing. A mask whose length is not the skeleton's
	// bone count is ignored (uniform mix).
	void Link() override;
	void Unlink() override;
	oIAnimNode& GrabAnimNode() override { return m_oLerpNode; }
	// The initial ratio, clamped to [0, 1], at once; both layers start.
	void PlayerStart() override;
	void PlayerStop() override;
	void PlayerUpdate(oSTime const& time) override;

	oIEntityCpntAnimNode* GetBaseLayer() const { return m_pBaseLayer; }
	oIEntityCpntAnimNode* GetTopLayer() const { return m_pTopLayer; }
	oCAnimAutoLerpNode const& GetLerpNode() const { return m_oLerpNode; }

private:
	bool _HasLayers() const { return m_pBaseLayer && m_pTopLayer; }
	void _OnAutoLerpOn(oCEntityValueUnion const& value);
	void _OnLerp(oCEntityValueUnion const& value);
	void _SetRatioNow(float ratio);

	oIEntityCpntAnimNode* m_pBaseLayer = nullptr;
	oIEntityCpntAnimNode* m_pTopLayer = nullptr;
	oCAnimAutoLerpNode m_oLerpNode;
	oCEntityCpntValueListener m_oAutoLerpOnListener;
	oCEntityCpntValueListener m_oLerpListener;
};

class oCEntityCpntAnimClipSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntAnimClipSettings, oIEntityCpntSettings, 265213113)
public:
	static constexpr unsigned c_uMinor = 7;

	oCEntityCpntAnimClipSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	// "oCEntityCpntBasicAttackSettings" reads as these settings.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntPicker m_oNextCpnt; // activated when the clip ends
	oCEntityCpntPicker m_oInAnim;
	oCEntityCpntPicker m_oLoopAnim;
	oCEntityCpntPicker m_oOutAnim;
	oCEntityCpntValuePicker m_oCountLoops;   // bool: end after a number of cycles
	oCEntityCpntValuePicker m_oLoopCount;    // float: cycles [Limit: >= 0]
	oCEntityCpntValuePicker m_oLoopDuration; // float [Units: s]; 0 or less: until deactivated
};

class oCEntityCpntAnimClip : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntAnimClip, oIEntityCpnt, 210606682)
public:
	static constexpr int c_iPostUpdatePriority = 900;

	enum class EState
	{
		None,
		In,
		Loop,
		Out,
	};

	oCEntityCpntAnimClipSettings const& Settings() const { return GetSettingsAs<oCEntityCpntAnimClipSettings>(); }
	void Link() override;
	void Unlink() override;
	void PostUpdate(oSTime const& time) override;

	EState GetState() const { return m_eState; }
	float GetLoopTotal() const { return m_fLoopTotal; }

protected:
	// Joins PostUpdate, the loop timer from its value, then "in".
	void InternActivate() override;
	// The state exits without activating the follow-up.
	void InternDeactivate() override;

private:
	void _ChangeState(EState state);
	void _Enter(EState state);
	void _Update(float dt);
	// After an animation that ended: the next one there is, else finish.
	void _After(EState state);
	void _Finish();
	bool _LoopEnded(float dt);

	EState m_eState = EState::None;
	bool m_bFinishing = false;
	oIEntityCpnt* m_pNextCpnt = nullptr;
	oIEntityCpntAnimNode* m_pInAnim = nullptr;
	oIEntityCpntAnimNode* m_pLoopAnim = nullptr;
	oIEntityCpntAnimNode* m_pOutAnim = nullptr;
	oCEntityCpntValueListener m_oCountLoopsListener;
	oCEntityCpntValueListener m_oLoopCountListener;
	oCEntityCpntValueListener m_oLoopDurationListener;
	float m_fLoopTimer = 0.f; // seconds left
	float m_fLoopTotal = 0.f; // loop time played
};
