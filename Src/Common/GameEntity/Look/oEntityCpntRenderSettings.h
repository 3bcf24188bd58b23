#pragma once
// The render settings component: while active it blends the settings of a
// render settings level object onto the main view pipeline's settings stack,
// weighted by a sibling's float clamped to [0, 1] (a NaN gives 0), or by one
// minus it when inverted; an entity can so darken the screen or grade the
// colours as a gauge rises. The stack's order is the order of activation.
// An unresolved level object puts nothing on the stack (the level check
// says so). The level object must stay registered while the component is
// linked. Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Render/Pipeline/oRenderPipelineSettings.h"

class oCRenderPipeline;
class oCRenderSettingsGo;

class oCEntityCpntRenderSettingsSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntRenderSettingsSettings, oIEntityCpntSettings, 279729865)
public:
	oCEntityCpntRenderSettingsSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the intensity source, invert, the level object.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// The base's pre-start check reports an unresolved object as an error.
	bool IsAllResolved() const override { return m_oRenderSettings.IsResolved(); }

	oCEntityCpntValuePicker m_oIntensity; // float, default 1 [Limit: 0 to 1 once clamped]
	bool m_bInvert = false;
	oCTGoPtr<oCRenderSettingsGo> m_oRenderSettings;
};

class oCEntityCpntRenderSettings : public oIEntityCpnt, public oIRenderPipelineSettingsOwner
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntRenderSettings, oIEntityCpnt, 279729863)
public:
	oCEntityCpntRenderSettings() = default;
	void Link() override;
	void Unlink() override;
	// The resolved level object's settings; none while it is unresolved.
	oCTVector<oIRenderPipelineSettings*> const& GetSettings() const override;

	oCRenderPipelineSettingsUser const& GetUser() const { return m_oUser; }
	// x clamped to [0, 1] (NaN: 0), then 1 - x when inverted.
	static float ComputeIntensity(float x, bool invert);

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntRenderSettingsSettings const& _Settings() const { return GetSettingsAs<oCEntityCpntRenderSettingsSettings>(); }
	void _OnIntensity(oCEntityValueUnion const&);

	oCEntityCpntValueListener m_oIntensity;
	oCRenderPipelineSettingsUser m_oUser;
	oCRenderPipeline* m_pPipeline = nullptr; // whose stack holds the user while active
};
