/*
 * Publishes a level's wind to the scene's weather context. While registered, each object has an
 * entry in a scheduler step that the scene's weather objects share, and its update converts the
 * authored values and overwrites the context's whole environment. With several objects the one
 * updated last therefore decides. When the last one leaves, the environment goes back to its
 * defaults.
 */
#include "Game/Look/oWeatherSettingsGo.h"

#include "Engine/Scene/oGameScene.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Threading/oScheduler.h"

namespace
{
	typedef oCTArrayScheduleStep<oCWeatherSettingsGo, &oCWeatherSettingsGo::GameUpdate> oTWeatherStep;
	constexpr float c_fTwoPi = 6.2831855f;
} // namespace

void oCWeatherSettingsGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Weather settings");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Weather);
}
oREGISTER_CLASS(oCWeatherSettingsGo)

bool oCWeatherSettingsGo::Serialize(oISerializer& s)
{
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Objects stored at minor 0 have no game-object part.
	if (minor >= 1 && !oCGameObject::Serialize(s))
		return false;
	return s.Serialize(m_bWind, nullptr) && oSTSerialize<oCVec3>::Serialize(s, m_v3WindDirection, nullptr) &&
		   s.Serialize(m_fWindForce, nullptr) && s.Serialize(m_fWindFrequency, nullptr);
}

void oCWeatherSettingsGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	if (oCGameScene* scene = GetScene())
		oTWeatherStep::RegisterToScheduler(scene->GrabScheduler(), *this, oCTStrLiteral<char>("WeatherSettings"), c_iStepPriority, c_uStepId, false);
}

void oCWeatherSettingsGo::OnGameUnregister()
{
	if (oCGameScene* scene = GetScene())
	{
		oCScheduler& scheduler = scene->GrabScheduler();
		oTWeatherStep::UnregisterFromScheduler(scheduler, *this, c_iStepPriority, c_uStepId);
		// The wind stays with the weather objects that remain.
		oIScheduleStep const* step = scheduler.FindSingleStepByPriorityAndId(c_iStepPriority, c_uStepId);
		// This object has already been taken out, so an absent or empty step means that no
		// registered weather object is left in the scene.
		if (!step || static_cast<oTWeatherStep const*>(step)->IsEmpty())
			if (oCWeatherSceneContext* weather = oCWeatherSceneContext::Find(*scene))
				weather->m_oEnvironment = oCWeatherSceneContext::oSEnvironmentDatas();
	}
	oIImmaterialGo::OnGameUnregister();
}

void oCWeatherSettingsGo::GameUpdate(oSTime const&)
{
	m_oPublished.m_v3WindDirection = m_v3WindDirection;
	// The authored force is a percentage: 50 is published as 0.5. A frequency of 0.5 becomes an
	// angular frequency of about 3.14 below.
	m_oPublished.m_fWindForce = m_fWindForce / 100.f;
	m_oPublished.m_fWindAngularFrequency = m_fWindFrequency * c_fTwoPi;
	m_oPublished.m_bWindActive = m_bWind;
	oCGameScene* scene = GetScene();
	// The scene or its context may be absent; the values then stay in m_oPublished alone.
	if (oCWeatherSceneContext* weather = scene ? oCWeatherSceneContext::Find(*scene) : nullptr)
		weather->m_oEnvironment = m_oPublished;
}
