#pragma once
// Slowing time down, for hit pauses and slow motion.
//
// The time scale multiplies the scene's time scale by its factor for a hold
// time, then blends the factor back to 1 over a blend time, both in the
// game's unscaled time: each activation adds (or restarts) a modifier of the
// entity context's time-scale modifiers and joins the scene's pre-update
// scheduler (priority 1000, which runs with the unscaled frame time before
// the scene's time advances); the first update at or after hold + blend
// removes it. It deactivates itself after each activation; the effect runs
// on by itself. Effects multiply: two at 0.2 give 0.04.
//
// The entity time freeze, while active, blends its entity's time scale to
// its factor, and back to 1 once deactivated, at 1 / (blend time) scale
// units per unscaled second (its pre-update, priority 1100, with the frame
// time the phase got), reaching the target exactly. Two freezes on one
// entity overwrite each other. It is made by its settings only: the class
// registry cannot make one. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityModifiers.h"

class oCEntityCpntTimeScaleSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntTimeScaleSettings, oIEntityCpntSettings, 276961428)
public:
	static constexpr unsigned c_uMinor = 2;

	// Auto-deactivate on.
	oCEntityCpntTimeScaleSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base; minor 1 and older: a flag read into auto-deactivate; the
	// scale (minor 1 on); the hold and blend times. A NaN fails the read.
	bool Serialize(oISerializer& s) override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }

	float m_fScale = 0.2f;
	float m_fHoldTime = 0.2f;  // unscaled seconds
	float m_fBlendTime = 0.2f; // unscaled seconds
};

class oCEntityCpntTimeScale : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntTimeScale, oIEntityCpnt, 276961424)
public:
	static constexpr int c_iUpdatePriority = 1000;

	oCEntityCpntTimeScale() = default;
	// Leaves the scheduler and releases the modifier when running.
	void Destroy() override;
	bool IsRunning() const { return m_bRunning; }
	float GetModifierValue() const { return m_oModifier.m_fValue; }

	void _UnscaledUpdate(oSTime const& time);

protected:
	void InternActivate() override;

private:
	void _ConnectToUnscaledUpdate();
	void _DisconnectToUnscaledUpdate();
	// The game's unscaled current time, 0 without a game.
	float _GetUnscaledTime() const;

	bool m_bRunning = false;
	float m_fStartTime = 0.f;
	oCEntityFloatModifier m_oModifier{0.f};
	oCScheduler* m_pScheduler = nullptr;          // the scene's pre-update scheduler while running
	oCEntityModifiersHolder* m_pHolder = nullptr; // the context's time-scale modifiers while running
};

class oCEntityCpntEntityTimeFreezeSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntEntityTimeFreezeSettings, oIEntityCpntSettings, 285770000)
public:
	oCEntityCpntEntityTimeFreezeSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	oIEntityCpnt* NewCpnt() const override;
	// The base, the scale, the blend-in and blend-out times. A NaN fails the read.
	bool Serialize(oISerializer& s) override;
	int GetDisplayPriority() const override { return 1000; }
	bool IsAutoDeactivateLocked() const override { return true; }

	float m_fScale = 0.2f;
	float m_fBlendInTime = 0.5f;  // seconds from 1 to the scale
	float m_fBlendOutTime = 0.5f; // seconds back to 1
};

class oCEntityCpntEntityTimeFreeze : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntEntityTimeFreeze, oIEntityCpnt, 285770001)
public:
	static constexpr int c_iUpdatePriority = 1100;

	// Only from its settings: no default construction for the registry.
	explicit oCEntityCpntEntityTimeFreeze(oCEntityCpntEntityTimeFreezeSettings const& settings) : oIEntityCpnt(settings) {}
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	// Into the entity's time scale and the current scale at once.
	void UpdateEntityScale(float scale);
	float GetCurrentScale() const { return m_fCurrentScale; }

protected:
	void InternActivate() override { _Join(); }
	void InternDeactivate() override { _Join(); }

private:
	void _Join();

	float m_fCurrentScale = 1.f;
};
