#pragma once
// The effect component: plays visual effects for an entity. Each setup names
// a visual-effect level object and a place on the entity's look (a locator),
// whose position, orientation or scale sibling values may replace. Each
// activation starts one instance per setup from the object's pool; running
// instances follow their place (unless detached) and the component
// deactivates itself in the first last update in which none runs.
// Deactivation and unlinking stop them at once, or send "end" to those whose
// timeline waits for it and let them finish. Main thread only.
//
//     oCEntityCpntFxSetup* setup = ...;        // level data
//     setup->m_oVfxSettings names "Sparks", setup->m_oLocator a mesh locator
//     SafeActivate(fx);                        // one "Sparks" per setup
//     ...                                      // follows; deactivates at the end

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"
#include "Render/Scene/oWorldLocator.h"

class oCScheduledVfx;
class oCVFxSettingsGo;
class oCEntityCpntFx;
class oCEntityCpntFxSettings;

struct oSFxPositionOverride
{
	enum EType : int
	{
		None = 0,
		WorldPositionValue = 1,
		Count = 2,
	};
	static constexpr unsigned c_uFirstValueId = 277912861;
	static oCTStr<char> GetLabel(int value);
};
oDECLARE_ENUM(oSFxPositionOverride::EType, 277912851)

struct oSFxOrientationOverride
{
	enum EType : int
	{
		None = 0,
		LocatorOrientation = 1,
		WorldAtValue = 2,
		Count = 3,
	};
	static constexpr unsigned c_uFirstValueId = 277912862;
	static oCTStr<char> GetLabel(int value);
};
oDECLARE_ENUM(oSFxOrientationOverride::EType, 277912852)

struct oSFxScaleOverride
{
	enum EType : int
	{
		None = 0,
		ScaleValue = 1,
		Count = 2,
	};
	static constexpr unsigned c_uFirstValueId = 278841552;
	static oCTStr<char> GetLabel(int value);
};
oDECLARE_ENUM(oSFxScaleOverride::EType, 278841542)

class oCEntityCpntFxSetup : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFxSetup, oISerializable, 214760588)
public:
	static constexpr unsigned c_uMinor = 4;
	// An at or up value shorter than this (squared) counts as none.
	static constexpr float c_fMinLengthSq = 0.000003f;
	// A normalised at value with y at least this points straight up.
	static constexpr float c_fStraightUpY = 0.9999999f;
	static constexpr float c_fMinScale = 0.01f;

	oCEntityCpntFxSetup();
	~oCEntityCpntFxSetup() override;
	oCEntityCpntFxSetup(oCEntityCpntFxSetup const&) = delete;
	oCEntityCpntFxSetup& operator=(oCEntityCpntFxSetup const&) = delete;

	// By position; minors 0 and 1 in their own layout (one locator of a
	// list, no scale), minor 2 on the current one growing by minor.
	bool Serialize(oISerializer& s) override;
	bool GetHasPostLoad() const override { return true; }
	// The first layout's first locator becomes the locator.
	void OnPostLoad(oISerializerPostLoad& postLoad) override;
	void OnGameRegister(oIEntityCpntSettings& owner);
	void OnGameUnregister();
	// The effect object's name, or "(Empty FX)".
	void BuildShortName(oCTString<char>& out) const override;
	// Pre-start: the pointer's check, and a warning when it names nothing
	// or an object not found.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const;

	// The resolved effect object when it is registered; null otherwise.
	oCVFxSettingsGo* GetRegisteredVfx() const;
	oIEntityCpntSettings* GetOwner() const { return m_pOwner; }

	oCTGoPtr<oCVFxSettingsGo> m_oVfxSettings;
	oC3dGraphicObjectCpntLocator m_oLocator;
	bool m_bDetached = false; // instances stay where they started
	oSFxPositionOverride::EType m_ePositionOverride = oSFxPositionOverride::None;
	oCEntityCpntValuePicker m_oPositionValue; // vector, (0, 0, 0) [Units: m, world]
	oSFxOrientationOverride::EType m_eOrientationOverride = oSFxOrientationOverride::None;
	oC3dGraphicObjectCpntLocator m_oOrientationLocator;
	oCEntityCpntValuePicker m_oAtValue; // vector, (0, 0, 1), world direction
	bool m_bUseUpValue = false;
	oCEntityCpntValuePicker m_oUpValue; // vector, (0, 1, 0), preferred up
	oSFxScaleOverride::EType m_eScaleOverride = oSFxScaleOverride::None;
	oCEntityCpntValuePicker m_oScaleValue; // float, 1 [Limit: >= 0.01 once applied]

private:
	void _DestroyOldLocators();

	oIEntityCpntSettings* m_pOwner = nullptr;                 // not owned
	oCTVector<oC3dGraphicObjectCpntLocator*> m_apOldLocators; // owned; the first layout's list, kept for the reader
};

class oCEntityCpntFxSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFxSettings, oIEntityCpntSettings, 214760590)
public:
	static constexpr unsigned c_uMinor = 3;

	oCEntityCpntFxSettings() = default;
	~oCEntityCpntFxSettings() override;
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return -100; }

	// The base; minors 0 and 1 hold the auto-deactivate flag; the
	// stop-at-once-on-deactivate flag (minor 1 on), the setups, then the
	// stop-at-once-on-unlink flag (minor 3 on).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	// Effect objects of levels registered after the entity's are found now.
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	// Takes ownership.
	oCEntityCpntFxSetup& AddSetup(oCEntityCpntFxSetup* setup);

	bool m_bStopAtOnceOnDeactivate = false;
	bool m_bStopAtOnceOnUnlink = false;
	oCTVector<oCEntityCpntFxSetup*> m_aSetups; // owned
};

// The run-time half of one setup: its bound locators and values and the
// instances it started that have not stopped.
class oCEntityCpntFxSetupRt
{
public:
	oCEntityCpntFxSetupRt(oCEntityCpntFx& fx, oCEntityCpntFxSetup const& setup);
	oCEntityCpntFxSetupRt(oCEntityCpntFxSetupRt const&) = delete;
	oCEntityCpntFxSetupRt& operator=(oCEntityCpntFxSetupRt const&) = delete;
	~oCEntityCpntFxSetupRt() { Release(); }

	void Bind(oCEntity& entity);
	// Forgets the instances still listed (they play on), unbinds.
	void Release();
	// Nothing when the effect object is missing or not registered.
	void StartNewFx(oSTime const& time);
	// Last to first: at once; else "end" to those whose timeline waits for
	// it (they stay listed until they stop), a plain stop for the others.
	void StopAllFx(bool atOnce);
	// Running instances follow the effect matrix; whether any runs.
	bool Update();
	// The locator's matrix, then the setup's overrides.
	void ComputeFxMatrix(oCMatrix4& out) const;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;

	oCEntityCpntFxSetup const& GetSetup() const { return *m_pSetup; }
	oCTVector<oCScheduledVfx*> const& GetRunning() const { return m_aRunning; }

private:
	void _OnStopped(oCScheduledVfx& vfx);

	oCEntityCpntFx* m_pFx;
	oCEntityCpntFxSetup const* m_pSetup;
	oCWorldLocator m_oLocator;
	oCWorldLocator m_oOrientationLocator;
	oCEntityCpntValueListener m_oScaleListener;
	oCEntityCpntValueListener m_oPositionListener;
	oCEntityCpntValueListener m_oAtListener;
	oCEntityCpntValueListener m_oUpListener;
	oCTVector<oCScheduledVfx*> m_aRunning; // the pools own them
};

class oCEntityCpntFx : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFx, oIEntityCpnt, 214760978)
public:
	static constexpr int c_iLastUpdatePriority = 90;
	static constexpr int c_iDebugDrawFlag = 278977177; // "Fx"

	oCEntityCpntFx() = default;
	~oCEntityCpntFx() override;
	oCEntityCpntFxSettings const& Settings() const { return GetSettingsAs<oCEntityCpntFxSettings>(); }

	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void LastUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	oCTVector<oCEntityCpntFxSetupRt*> const& GetSetupRts() const { return m_aSetupRts; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _ReleaseRts();

	oCTVector<oCEntityCpntFxSetupRt*> m_aSetupRts; // owned, one per setup
};
