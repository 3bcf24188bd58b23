#pragma once
// Whether a player-driven hero stands in an oriented box around the entity:
// while one does, the inside component is kept active; each time the box
// goes from empty to occupied, the enter component is activated. Heroes
// driven by the computer (the partner in solo play) and heroes that are
// dead or down are not counted. The box is taken in the world once, at
// Link: an entity moved afterwards keeps detecting at its old place.
// Occupancy survives a deactivation. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Math/Geometry/oBox.h"

class oCEntity;

// A local box placed in the world by the entity: its orientation and
// position, the corners scaled by its scale (the detectors' boxes).
oCOBox3 oK7ComputeEntityWorldBox(oCEntity const& entity, oCBox3 const& local);

// Stored (1.2) after the settings base: the enter picker, the box, since
// 1.2 the inside picker.
class oCK7EntityCpntPlayerDetectorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPlayerDetectorSettings, oIEntityCpntSettings, 299950461)
public:
	static constexpr unsigned c_uMinor = 2;

	oCK7EntityCpntPlayerDetectorSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;

	oCBox3 m_oBox; // entity space, scaled by the entity's scale
	oCEntityCpntPicker m_oInsideCpnt;
	oCEntityCpntPicker m_oEnterCpnt;
};

class oCK7EntityCpntPlayerDetector : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPlayerDetector, oIEntityCpnt, 299950460)
public:
	oCK7EntityCpntPlayerDetector() = default;
	oCK7EntityCpntPlayerDetectorSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntPlayerDetectorSettings>(); }
	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// The box from the entity's transform now.
	oCOBox3 ComputeWorldBox() const;
	// Green while occupied, orange otherwise.
	void DebugDrawDetector(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;
	bool IsOccupied() const { return m_bOccupied; }
	oCOBox3 const& GetWorldBox() const { return m_oWorldBox; }

	oCOBox3 m_oWorldBox;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oIEntityCpnt* m_pEnterCpnt = nullptr;
	oIEntityCpnt* m_pInsideCpnt = nullptr;
	bool m_bOccupied = false;
};
