/*
 * Puts the settings of named level objects on the main view for a timeline span. Entering builds
 * one user per list entry at intensity 0, each Update applies them all with one common fade
 * weight, and _ClearData takes them off at exit, unload, destruction and before a new entry.
 */
#include "CinematicGame/Scene/oRenderSettingsCineBloc.h"

#include "Game/Look/oMainViewPipeline.h"
#include "Game/Look/oRenderSettingsGo.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oRenderPipeline.h"

void oCCineBlocRenderSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Render settings bloc");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::RenderSettings);
}
oREGISTER_CLASS(oCCineBlocRenderSettings)

oCCineBlocRenderSettings::oCCineBlocRenderSettings() : oIDurationCineBloc(1.f)
{
	// The list is set up for this class, which the static_cast in Entering relies on.
	m_oSettings.Initialize(*this, *oCTRegisterClass<oCRenderSettingsGo>::MetaClass());
}

oCCineBlocRenderSettings::~oCCineBlocRenderSettings() { _ClearData(); }

bool oCCineBlocRenderSettings::Serialize(oISerializer& s)
{
	return oIDurationCineBloc::Serialize(s) && s.Serialize(m_fFadeIn, nullptr) && s.Serialize(m_fFadeOut, nullptr) &&
		   s.Serialize(static_cast<oISerializable&>(m_oSettings), nullptr);
}

void oCCineBlocRenderSettings::LoadData()
{
	oIDurationCineBloc::LoadData();
	m_oSettings.ResolveAllGo();
}

void oCCineBlocRenderSettings::OnPostGameRegister() { m_oSettings.SceneChange(); }

void oCCineBlocRenderSettings::UnloadData()
{
	// Before the pointers unresolve, as the users still refer to the resolved objects.
	_ClearData();
	m_oSettings.UnresolveAllGo();
	oIDurationCineBloc::UnloadData();
}

void oCCineBlocRenderSettings::_ClearData() { oClearMainViewSettingsUsers(m_aUsers); }

void oCCineBlocRenderSettings::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	// Must precede SetLength: resizing could move users whose addresses the pipeline still holds.
	_ClearData();
	m_aUsers.SetLength(m_oSettings.GetLength(), true);
	for (unsigned i = 0; i < m_aUsers.GetLength(); ++i)
	{
		oCGameObject* target = m_oSettings[i].GetResolved();
		m_aUsers[i].SetSource(target ? static_cast<oCRenderSettingsGo*>(target) : nullptr);
		m_aUsers[i].SetIntensity(0.f);
	}
}

// For a 4 s block with a 2 s fade-in and a 1 s fade-out, 1 s gives 0.5 and 3.75 s gives 0.25.
float oCCineBlocRenderSettings::ComputeIntensity(float t) const { return ComputeFadeInOutWeight(t, GetDuration(), m_fFadeIn, m_fFadeOut); }

void oCCineBlocRenderSettings::Update(oSTime const& time)
{
	oIDurationCineBloc::Update(time);
	if (oCRenderPipeline* pipeline = oFindMainViewPipeline())
		pipeline->ApplySettingsUsers(m_aUsers, true, ComputeIntensity(time.m_fCurrent));
}

void oCCineBlocRenderSettings::Exiting(oSTime const& time)
{
	_ClearData();
	oIDurationCineBloc::Exiting(time);
}
