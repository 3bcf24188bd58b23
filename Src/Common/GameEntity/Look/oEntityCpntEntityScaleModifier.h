#pragma once
// The entity scale modifier: while active it scales its entity uniformly by
// a float taken live from a sibling's value (a gauge or a curve can grow or
// shrink an entity), and puts the entity's own scale back when deactivated.
// The base scale is the entity's at Link; without a source the factor is
// the picker's default 1. No update phase: it reacts to value changes.
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Math/Vectors/oVec.h"

class oCEntityCpntEntityScaleModifierSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntEntityScaleModifierSettings, oIEntityCpntSettings, 290524539)
public:
	oCEntityCpntEntityScaleModifierSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultAutoDeactivate() const override { return false; }
	bool IsAutoDeactivateLocked() const override { return true; }
	int GetDisplayPriority() const override { return 1000; }
	// The base, then the scale picker.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntValuePicker m_oScaleValuePicker; // float factor, default 1
};

class oCEntityCpntEntityScaleModifier : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntEntityScaleModifier, oIEntityCpnt, 290524540)
public:
	oCEntityCpntEntityScaleModifier() = default;
	void Link() override;
	void Unlink() override;

	oCVec3 const& GetBaseScale() const { return m_v3BaseScale; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _UpdateEntityScale(oCEntityValueUnion const&);

	oCVec3 m_v3BaseScale = oCVec3(1.f, 1.f, 1.f);
	oCEntityCpntValueListener m_oScale;
};
