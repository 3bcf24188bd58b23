#pragma once
// Whether either hero stands in an axis-aligned box around the entity, asked
// of the scene's hero positions each frame (no physics volume). On each
// change of the answer it switches two pairs of components and sends the
// answer on 300035500 and its negation on 300036549 (bools). The first
// update after each activation always switches and sends, so listeners
// learn the answer even when it did not change meanwhile.
//
//     test 0: |dx| <= XZ half and |dz| <= XZ half (any other value too)
//     test 1: and |dy| <= Y half
//     test 2: and min Y <= dy <= max Y
//
// Bounds are inclusive; a hero the scene has not registered fails every
// test. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"

struct oSEntityCpntHeroDetectorTestEnum
{
	static constexpr unsigned c_uFirstValueId = 300038775;
	enum EType : unsigned
	{
		XZ = 0,
		XZAndY = 1,
		XZAndMinMaxY = 2,
	};
	static oCTStr<char> GetLabel(unsigned test);
};

// Stored (1.0) after the settings base: the test (32 bits), the XZ and Y
// half sizes, min and max Y, then the four pickers (detected: activate,
// deactivate; lost: activate, deactivate).
class oCK7EntityCpntHeroDetectorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntHeroDetectorSettings, oIEntityCpntSettings, 300036831)
public:
	oCK7EntityCpntHeroDetectorSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	int GetDisplayPriority() const override { return 980; }
	bool GetDefaultActivateOnStart() const override { return true; }

	uint32_t m_eTestType = oSEntityCpntHeroDetectorTestEnum::XZ;
	float m_fXZHalfSize = 15.f; // [Units: m]
	float m_fYHalfSize = 10.f;  // [Units: m] test 1
	float m_fMinY = -2.f;       // [Units: m] test 2, from the entity
	float m_fMaxY = 10.f;       // [Units: m] test 2, from the entity
	oCEntityCpntPicker m_oOnDetectedActivateCpnt;
	oCEntityCpntPicker m_oOnDetectedDeactivateCpnt;
	oCEntityCpntPicker m_oOnLostActivateCpnt;
	oCEntityCpntPicker m_oOnLostDeactivateCpnt;
};

class oCK7GameScene;

class oCK7EntityCpntHeroDetector : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntHeroDetector, oIEntityCpnt, 300036805)
public:
	static constexpr int c_iDetectedSignalId = 300035500;
	static constexpr int c_iNotDetectedSignalId = 300036549;

	oCK7EntityCpntHeroDetector() = default;
	oCK7EntityCpntHeroDetectorSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntHeroDetectorSettings>(); }
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	bool IsDetected() const { return m_bDetected; }

	bool m_bForceSignal = true;
	bool m_bDetected = false;
	oIEntityCpnt* m_pOnDetectedActivateCpnt = nullptr;
	oIEntityCpnt* m_pOnDetectedDeactivateCpnt = nullptr;
	oIEntityCpnt* m_pOnLostActivateCpnt = nullptr;
	oIEntityCpnt* m_pOnLostDeactivateCpnt = nullptr;
	oTEntityValueSignal m_oDetectedSignal;
	oTEntityValueSignal m_oNotDetectedSignal;
	oCK7GameScene* m_pScene = nullptr; // while active

protected:
	void InternActivate() override;
	void InternDeactivate() override;
};
