/*
 * Blends a set of render pipeline settings into the main view pipeline while the component is
 * active, at a strength that follows an entity value. Link binds the value listener and makes the
 * component the source of m_oUser at intensity 0; activation sets the real intensity, listens for
 * changes and applies m_oUser to the pipeline. m_pPipeline records where it was applied, and both
 * deactivation and Unlink use it to take m_oUser out again.
 */
#include "GameEntity/Look/oEntityCpntRenderSettings.h"

#include "Game/Look/oMainViewPipeline.h"
#include "Game/Look/oRenderSettingsGo.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oRenderPipeline.h"

void oCEntityCpntRenderSettingsSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Render Settings");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::RenderSettings);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Graphic());
}
oREGISTER_CLASS(oCEntityCpntRenderSettingsSettings)

oCEntityCpntRenderSettingsSettings::oCEntityCpntRenderSettingsSettings()
	: m_oRenderSettings(*this, static_cast<oCRenderSettingsGo*>(nullptr), oSGoPtrContext::Default)
{
	m_oIntensity.SetOwnerAndDefaultValue(*this, 1.f);
}

oIMetaClass const* oCEntityCpntRenderSettingsSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntRenderSettings>::MetaClass();
}

bool oCEntityCpntRenderSettingsSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oIntensity, "m_oIntensity") && s.Serialize(m_bInvert, "m_bInvert") &&
		   m_oRenderSettings.Serialize(s, "m_oRenderSettings");
}

void oCEntityCpntRenderSettingsSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oIntensity.OnGameRegister();
	m_oRenderSettings._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCEntityCpntRenderSettingsSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oRenderSettings.SceneChanged();
}

void oCEntityCpntRenderSettingsSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Undone in the reverse order of OnGameRegister, the base last.
	m_oRenderSettings.Unresolve();
	m_oIntensity.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component --------------------------------------------------------------------------------

void oCEntityCpntRenderSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntRenderSettings)

float oCEntityCpntRenderSettings::ComputeIntensity(float x, bool invert)
{
	// 1.7 becomes 1, or 0 when inverted; 0.3 inverted gives 0.7. NaN ends as 0, inverted as 1.
	float const clamped = x > 0.f ? (x < 1.f ? x : 1.f) : 0.f; // NaN fails x > 0
	return invert ? 1.f - clamped : clamped;
}

void oCEntityCpntRenderSettings::Link()
{
	oIEntityCpnt::Link();
	m_oIntensity.Init(GrabEntity(), _Settings().m_oIntensity);
	m_oUser.SetSource(this);
	m_oUser.SetIntensity(0.f);
}

void oCEntityCpntRenderSettings::Unlink()
{
	// Null once InternDeactivate has run, so the removal is not done twice.
	if (m_pPipeline)
		m_oUser.ApplyToPipeline(*m_pPipeline, false);
	m_pPipeline = nullptr;
	m_oUser.SetSource(nullptr);
	// The callback points at this object, so it goes before the listener is destroyed.
	m_oIntensity.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oIntensity.Destroy();
	oIEntityCpnt::Unlink();
}

oCTVector<oIRenderPipelineSettings*> const& oCEntityCpntRenderSettings::GetSettings() const
{
	// A reference is returned, so the empty list must outlive the call.
	static oCTVector<oIRenderPipelineSettings*> const s_aNone;
	oCRenderSettingsGo const* go = _Settings().m_oRenderSettings.Get();
	return go ? go->GetSettings() : s_aNone;
}

void oCEntityCpntRenderSettings::InternActivate()
{
	// Pushed before the pipeline gets m_oUser, which would otherwise enter with Link's 0 or the
	// last intensity it was given.
	m_oUser.SetIntensity(ComputeIntensity(m_oIntensity.GetValue().GetFloat(), _Settings().m_bInvert));
	m_oIntensity.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntRenderSettings::_OnIntensity));
	// Nothing to blend without the level object: the stack is left alone.
	if (!_Settings().IsAllResolved())
		return;
	// Remembered so that removal reaches the pipeline that was joined, even if another is the main
	// one by then.
	m_pPipeline = oFindMainViewPipeline();
	if (m_pPipeline)
		m_oUser.ApplyToPipeline(*m_pPipeline, true);
}

void oCEntityCpntRenderSettings::InternDeactivate()
{
	if (m_pPipeline)
		m_oUser.ApplyToPipeline(*m_pPipeline, false);
	m_pPipeline = nullptr;
	m_oIntensity.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
}

void oCEntityCpntRenderSettings::_OnIntensity(oCEntityValueUnion const& value)
{
	// The invert flag is read anew here, so an edit to it shows with the next value or activation.
	m_oUser.SetIntensity(ComputeIntensity(value.GetFloat(), _Settings().m_bInvert));
}
