#pragma once
// oCK7EntityCpntDisplayedLifeBar: shows its entity's hit points as a small
// gauge on the HUD, floating m_fLifeBarHeight over the entity. It holds no
// picture: active, it registers with the scene's HUD, which builds one bar
// per registration (oCK7BasicHud::AddDisplayedLifeBar), places it at the
// entity's projection every pre-update and fills it from the entity's first
// hit-point component (current / maximum, 0 for a maximum of 0).
//
//     activate      -> hud.AddDisplayedLifeBar(*this), pre-update joined (1001)
//     pre-update    -> hud.UpdateDisplayedLifeBarPosition(*this)
//     hit points    -> hud.UpdateDisplayedLifeBar(*this)
//     deactivate    -> pre-update left, hud.RemoveDisplayedLifeBar(*this)
//
// Every HUD call is skipped while the scene's HUD is not created: a bar
// activated before the HUD exists shows only after a new activation. An
// entity without a hit-point component shows an empty gauge.
//
// Stored settings (1.1) after the base: the height, from minor 1.
// Main thread only.

#include "GameEntity/oEntityCpnt.h"

class oCEntityCpntHitPoint;
class oCK7BasicHud;

class oCK7EntityCpntDisplayedLifeBarSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDisplayedLifeBarSettings, oIEntityCpntSettings, 303231749)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7EntityCpntDisplayedLifeBarSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultAutoDeactivate() const override { return false; }
	bool IsAutoDeactivateLocked() const override { return true; }

	float m_fLifeBarHeight = 0.f; // [Units: m] over the entity's position
};

class oCK7EntityCpntDisplayedLifeBar : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDisplayedLifeBar, oIEntityCpnt, 303231763)
public:
	static constexpr int c_iPreUpdatePriority = 1001;

	oCK7EntityCpntDisplayedLifeBar() = default;
	oCK7EntityCpntDisplayedLifeBarSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntDisplayedLifeBarSettings>(); }
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;

	oCEntityCpntHitPoint* GetHitPoint() const { return m_pHitPoint; }
	// current / maximum within [0, 1]; 0 without hit points or for a
	// maximum that is not above 0.
	float ComputeRatio() const;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnHitPointChange(oCEntityCpntHitPoint&);
	// The scene's HUD when it is created, else null.
	oCK7BasicHud* _Hud() const;

	oCEntityCpntHitPoint* m_pHitPoint = nullptr; // not owned
};
