// The heroes' controller vibration block: the flagged heroes' (empty)
// requests with the block's values, hero 2 first, none under a skip that
// passes over the block, and its stored forms.
#include <gtest/gtest.h>

#include "Cinematic/oCinematic.h"
#include "K7GameSceneFixture.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Tarn/Cinematics/oK7VibrateControllerCineBloc.h"

namespace
{
	class K7VibrateControllerCineBloc : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			K7GameSceneFixture::SetUp();
			m_oCine.SetScene(&m_oScene);
		}
		void TearDown() override
		{
			// Stopped and unloaded first: the cinematic points to the scene, which the base
			// fixture takes down.
			m_oCine.GrabPlayer().Stop();
			m_oCine.UnloadBlocsData();
			K7GameSceneFixture::TearDown();
		}
		// No duration is set, so the block is instant and acts as the player passes its start.
		oCK7VibrateControllerCineBloc& Add(float start)
		{
			oCK7VibrateControllerCineBloc& bloc = *oNew<oCK7VibrateControllerCineBloc>();
			bloc.SetStartTime(start);
			m_oCine.AddBloc(bloc);
			return bloc;
		}
		// Reads the call log of the hero's controller, so the heroes have to be spawned first.
		static unsigned Requests(oSHero const& hero) { return hero.m_pController->m_oCalls.Count("VibrateController"); }

		oCCinematic m_oCine;
	};
} // namespace

TEST(K7VibrateControllerCineBlocForms, RegistrationAndStoredForms)
{
	oExpectClassRegistration({"oCK7VibrateControllerCineBloc", 302085066, "oICineBloc", 1, 1, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7VibrateControllerCineBloc>::MetaClass()->GetLabel()), "K7 Vibrate Controller");
	oCK7VibrateControllerCineBloc bloc;
	EXPECT_TRUE(bloc.IgnoreBlocOnSkip());
	EXPECT_EQ(bloc.GetDuration(), 0.f) << "instant";
	bloc.m_bVibrateGorvald = true;
	bloc.m_fStrength = 0.5f;
	bloc.m_fDuration = 0.25f;
	bloc.m_bPositional = true;
	bloc.m_fRadius = 8.f;
	std::string text = oTestSaveObject(bloc, false);
	oCK7VibrateControllerCineBloc back;
	ASSERT_TRUE(oTestLoadObject(back, text, false));
	EXPECT_TRUE(back.m_bVibrateGorvald && back.m_bPositional);
	EXPECT_EQ(back.m_fRadius, 8.f);
	// Minor 0: no positional flag nor radius; they keep their defaults.
	for (char const* line : {"b|(null)=1\nf|(null)=8\n"})
	{
		// Takes the last such pair in the text: the positional flag, 1, and the radius, 8, as
		// written above.
		size_t const at = text.rfind(line);
		ASSERT_NE(at, std::string::npos) << text;
		text.erase(at, std::string(line).size());
	}
	// The header has to change along with the fields: left at minor 1, it would announce the two
	// lines just erased.
	text.replace(text.find("[302085066](1.1)"), 16, "[302085066](1.0)");
	oCK7VibrateControllerCineBloc old;
	ASSERT_TRUE(oTestLoadObject(old, text, false)) << text;
	EXPECT_EQ(old.m_fStrength, 0.5f);
	EXPECT_FALSE(old.m_bPositional);
	// 8 was written and 20 comes back: the default, since the old form has no radius to read.
	EXPECT_EQ(old.m_fRadius, 20.f);
}

TEST_F(K7VibrateControllerCineBloc, AsksTheFlaggedHeroesWhileTheGameIsStarted)
{
	m_oScene.GameStart();
	SpawnHeroes();
	oCK7VibrateControllerCineBloc& both = Add(0.5f);
	both.m_bVibrateBrannic = both.m_bVibrateGorvald = true;
	both.m_fStrength = 0.7f;
	oCK7VibrateControllerCineBloc& second = Add(1.f);
	second.m_bVibrateGorvald = true;
	m_oCine.LoadBlocsData();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	// One step of 1.5 s passes both starts, 0.5 and 1: Brannic is asked by the first block alone,
	// Gorvald by both.
	m_oCine.GrabPlayer()._ForceUpdate(1.5f);
	ASSERT_EQ(Requests(m_oHero1), 1u);
	ASSERT_EQ(Requests(m_oHero2), 2u) << "only the flagged heroes";
	oSK7Call const* first1 = m_oHero1.m_pController->m_oCalls.Find("VibrateController");
	oSK7Call const* first2 = m_oHero2.m_pController->m_oCalls.Find("VibrateController");
	EXPECT_EQ(first1->m_fValue, 0.7f) << "the block's strength";
	// The sequence numbers are compared across the two controllers' logs; the lower one is the
	// earlier call.
	EXPECT_LT(first2->m_uSeq, first1->m_uSeq) << "hero 2 first";

	// A skip passes over blocks it has not entered.
	m_oHero1.m_pController->m_oCalls.Clear();
	// Both logs are emptied, so that the counts after the skip start from 0 and not from 1 and 2.
	m_oHero2.m_pController->m_oCalls.Clear();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	m_oCine.GrabPlayer().SkipTo(m_oCine.GetDuration());
	EXPECT_EQ(Requests(m_oHero1) + Requests(m_oHero2), 0u);
}
