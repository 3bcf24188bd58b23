#include "GameEntity/Cinematic/oDisableShadowCineBloc.h"

#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oRenderSettings.h"

void oCDisableShadowCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Disable shadows");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::EntitySector);
}
oREGISTER_CLASS(oCDisableShadowCineBloc)

// A block destroyed while entered (its cinematic torn down mid-play) still
// gives its hold back, so shadows cannot stay off for good.
oCDisableShadowCineBloc::~oCDisableShadowCineBloc() { _Release(); }

void oCDisableShadowCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	if (m_bHolding)
		return;
	m_bHolding = true;
	oCRenderSettings& settings = oCRenderSettings::Grab();
	if (ms_uHolds++ == 0)
		ms_bShadowsBefore = settings.m_bShadows;
	settings.m_bShadows = false;
}

void oCDisableShadowCineBloc::Exiting(oSTime const& time)
{
	oIDurationCineBloc::Exiting(time);
	_Release();
}

void oCDisableShadowCineBloc::_Release()
{
	if (!m_bHolding)
		return;
	m_bHolding = false;
	if (--ms_uHolds == 0)
		oCRenderSettings::Grab().m_bShadows = ms_bShadowsBefore;
}
