// A level that names what is not there, as the gate's zone and cutscene are
// written, in a started game scene: a zone whose target resolves to
// nothing, a zone whose call names a cinematic object the level lacks, and
// a cutscene file holding a block of a class this build does not have.
// Each fault is told in the log, nothing crashes, no cutscene plays from
// them, and the level plays on (a sound zone's cutscene still plays).
#include <gtest/gtest.h>

#include <string>

#include "CinematicGame/oCineGoBlocs.h"
#include "CinematicGame/oCinematicGo.h"
#include "Engine/Calls/oGameCallSignal.h"
#include "Game/Logic/oGoDelegateCall.h"
#include "Game/Objects/oDetectorGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "K7GameSceneFixture.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"
#include "Tarn/Cinematics/oK7InputControlCineBloc.h"

namespace
{
	constexpr unsigned c_uPlayCinematic = 38939285; // oCCinematicGo::Sc_PlayCinematic

	oCDetectorGo& oBadZone(oCGameLevel& level, char const* name, char const* target, char const* cinematic)
	{
		oCDetectorGo& zone = *oTestAddNamedGo<oCDetectorGo>(level, name);
		zone.m_oTargets.AddTargetName(oCTStr<char>(target));
		oCGoDelegateCall& call = *oNew<oCGoDelegateCall>();
		zone.m_oCallTargetEnters.AddCall(call, false);
		call.GrabDelegate().GrabTarget().SetTargetName(oCTStr<char>(cinematic));
		call.GrabDelegate().SetMethodId(c_uPlayCinematic);
		return zone;
	}

	oCCinematicGo& oBadCinematic(oCGameLevel& level, char const* name)
	{
		oCCinematicGo& go = *oTestAddNamedGo<oCCinematicGo>(level, name);
		oCCinematic& cine = go.GrabCpt().GrabCinematic();
		cine.SetDuration(1.f);
		go.GrabCpt().m_bPlayOnlyOnce = true;
		oCK7InputControlCineBloc& control = *oNew<oCK7InputControlCineBloc>();
		control.SetDuration(1.f);
		cine.AddBloc(control);
		return go;
	}

	class K7CinematicBadInput : public K7GameSceneFixture
	{
	protected:
		void TearDown() override
		{
			if (m_pLevel)
				m_oScene.RemoveLevel(*m_pLevel);
			m_pLevel.reset();
			K7GameSceneFixture::TearDown();
		}
		std::unique_ptr<oCGameLevel> m_pLevel;
	};
} // namespace

TEST_F(K7CinematicBadInput, ZonesNamingWhatIsNotThereTellAndTheLevelPlaysOn)
{
	m_pLevel = std::make_unique<oCGameLevel>();
	oCGameLevel& level = *m_pLevel;
	oCDynPosRotGo& visitor = *oTestAddNamedGo<oCDynPosRotGo>(level, "Visitor");
	visitor.SetInitialPos(oCVec3(0.f, 0.1f, 0.f));
	oBadZone(level, "LostZone", "level:Nobody", "level:LostCinematic");
	oBadZone(level, "EmptyZone", "level:Visitor", "level:NoSuchCinematic");
	oBadZone(level, "GoodZone", "level:Visitor", "level:GoodCinematic");
	oCCinematicGo& lost = oBadCinematic(level, "LostCinematic");
	oCCinematicGo& good = oBadCinematic(level, "GoodCinematic");
	::testing::internal::CaptureStderr();
	m_oScene.AddLevel(level, true);
	m_oScene.GameStart();
	for (int i = 0; i < 10; ++i)
		Frame();
	std::string const errors = ::testing::internal::GetCapturedStderr();
	struct oSRow
	{
		char const* m_szText;
		char const* m_szWhy;
	} const rows[] = {
		{"Detector LostZone: its target #0 'level:Nobody' resolves to nothing and is never detected", "a target that does not resolve"},
		{"Invoke GO method: its target 'level:NoSuchCinematic' resolves to nothing: nothing is called", "a cinematic object the level lacks"},
	};
	for (oSRow const& row : rows)
		EXPECT_NE(errors.find(row.m_szText), std::string::npos) << row.m_szWhy << "; the log:\n"
																<< errors;
	EXPECT_FALSE(lost.Sc_HasEverPlayed()) << "its zone never fires";
	EXPECT_TRUE(good.Sc_HasEverPlayed()) << "the level plays on";
	EXPECT_TRUE(m_oScene.IsStarted());
}

// A cutscene whose file holds a block of a class this build lacks is
// refused as a whole, with the error, and its object is left as it was:
// never a cinematic with a block silently missing.
TEST_F(K7CinematicBadInput, ABlockOfAClassTheBuildLacksRefusesTheCutscene)
{
	oCCinematicGo written;
	oCCinematic& cine = written.GrabCpt().GrabCinematic();
	cine.SetDuration(2.f);
	cine.AddBloc(*oNew<oCK7InputControlCineBloc>());
	oCCineBlocDelegate& call = *oNew<oCCineBlocDelegate>();
	call.SetStartTime(0.5f);
	cine.AddBloc(call);
	std::string text = oTestSaveObject(written, false);
	ASSERT_FALSE(text.empty());
	for (size_t at; (at = text.find("oCCineBlocDelegate[111025162]")) != std::string::npos;)
		text.replace(at, 29, "oCGoneCineBlocDel[111025999]");
	oCCinematicGo read;
	::testing::internal::CaptureStderr();
	bool const loaded = oTestLoadObject(read, text, false);
	std::string const errors = ::testing::internal::GetCapturedStderr();
	EXPECT_FALSE(loaded);
	EXPECT_EQ(read.GrabCpt().GrabCinematic().GetBlocs().GetLength(), 0u) << "nothing half read";
	EXPECT_NE(errors.find("cannot be created: this build lacks the class oCGoneCineBlocDel (111025999); the load fails"), std::string::npos)
		<< errors;
}
