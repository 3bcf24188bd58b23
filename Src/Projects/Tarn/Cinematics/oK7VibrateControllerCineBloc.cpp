/*
 * On entry, passes one vibration request with the stored strength, length and radius to the
 * controller of each hero whose flag is set.
 */
#include "Tarn/Cinematics/oK7VibrateControllerCineBloc.h"

#include "Cinematic/oCinematic.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7VibrateControllerCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 Vibrate Controller");
	meta.SetHelp("Asks the heroes' controllers for a vibration; their request has no effect yet, so no pad moves.");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::GameEntityCategory);
}
oREGISTER_CLASS(oCK7VibrateControllerCineBloc)

bool oCK7VibrateControllerCineBloc::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s) || !s.Serialize(m_bVibrateBrannic, nullptr) || !s.Serialize(m_bVibrateGorvald, nullptr) ||
		!s.Serialize(m_fStrength, nullptr) || !s.Serialize(m_fDuration, nullptr))
		return false;
	// Data of minor 0 has neither of the last two fields, so it stays non-positional with a radius
	// of 20.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return minor < 1 || (s.Serialize(m_bPositional, nullptr) && s.Serialize(m_fRadius, nullptr));
}

void oCK7VibrateControllerCineBloc::Entering(oSTime const& time)
{
	oIInstantCineBloc::Entering(time);
	oCK7GameScene* scene = dynamic_cast<oCK7GameScene*>(GetCinematicScene());
	// A request that falls before the scene has started is dropped, not kept for later.
	if (!scene || !scene->IsStarted())
		return;
	// The position is passed even when the request is not positional; the flag beside it tells the
	// two apart.
	oCVec3 const position = GetCinematicContext()->m_m4Transform.GetTranslation();
	// The table refers to the scene's hero slots without copying them, and its order is the order
	// of the requests.
	struct
	{
		bool m_bAsked;
		oSK7HeroSlot const& m_rHero;
	} const heroes[] = {{m_bVibrateGorvald, scene->GrabGorvald()}, {m_bVibrateBrannic, scene->GrabBrannic()}};
	for (auto const& hero : heroes)
		if (hero.m_bAsked && hero.m_rHero.m_pController)
			hero.m_rHero.m_pController->VibrateController(m_fStrength, m_fDuration, 1, m_bPositional, position, m_fRadius);
}
