// The input-control block in a started game scene under a play state, with
// the cinematic-character double as both heroes and the skip key injected
// into the input module: the hold to skip (short, long, through a pause),
// the key over a skippable bubble, the HUD kept or hidden, two overlapping
// blocks, an unload and a destruction while entered, the pause menu's skip,
// the additional characters' checks, and the stored forms of every minor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Basis/oGameReport.h"
#include "Cinematics/K7CineCharacterDouble.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/Cinematics/oK7DialogLineCineBloc.h"
#include "Tarn/Cinematics/oK7InputControlCineBloc.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUIWindow.h"

namespace
{
	using oCBloc = oCK7InputControlCineBloc;
	bool TestFocus() { return true; }

	class K7InputControlCineBloc : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			oPlatform::SetHasFocusFunction(&TestFocus);
			m_oInput.InitializeModule();
			K7GameSceneFixture::SetUp();
			if (HasFatalFailure())
				return;
			m_oCine.SetScene(&m_oScene);
			m_oCine.SetDuration(10.f);
			m_oCine.GrabPlayer().m_oEndSignal.Add(this, &K7InputControlCineBloc::_Ended);
		}
		void TearDown() override
		{
			m_oCine.GrabPlayer().Stop();
			m_oCine.UnloadBlocsData();
			if (m_pLevel)
				m_oScene.RemoveLevel(*m_pLevel);
			m_oGame.GetStateStack().PopAll(m_oTime);
			K7GameSceneFixture::TearDown();
			m_oInput.TerminateModule();
			oPlatform::SetHasFocusFunction(nullptr);
		}
		// The scene started under a play state, both heroes the double.
		void Start()
		{
			m_pPlay = oNew<oCK7PlayGs>();
			m_pPlay->m_pScene = &m_oScene;
			m_oGame.GetStateStack().Push(m_oTime, *m_pPlay);
			if (!m_oScene.IsStarted())
				m_oScene.GameStart();
			for (bool gorvald : {false, true})
			{
				auto* settings = oNew<oCK7CineHeroDoubleSettings>();
				settings->m_bIsGorvald = gorvald;
				oCEntity* entity = Spawn(Template({settings}));
				m_apHeroes[gorvald ? 1 : 0] = Find<oCK7CineHeroDouble>(*entity);
			}
		}
		oCBloc& Add(float start, float duration)
		{
			oCBloc& bloc = *oNew<oCBloc>();
			bloc.SetStartTime(start);
			bloc.SetDuration(duration);
			m_oCine.AddBloc(bloc);
			return bloc;
		}
		void Play()
		{
			m_oCine.LoadBlocsData();
			m_oCine.GrabPlayer().Restart(false, 0.f, true);
		}
		// One row of a table: a fresh play state and an 8 s block playing
		// from 0, then all of it gone again.
		oCBloc& StartRow()
		{
			m_uEnds = 0;
			Start();
			oCBloc& bloc = Add(0.f, 8.f);
			Play();
			return bloc;
		}
		void EndRow(oCBloc& bloc)
		{
			m_oCine.GrabPlayer().Stop();
			m_oCine.UnloadBlocsData();
			m_oCine.RemoveBloc(bloc);
			oDelete(&bloc);
			m_oGame.GetStateStack().PopAll(m_oTime);
		}
		// One game frame: input, the scene, then its cinematic as the
		// cinematic step runs it (not while the scene is paused).
		void Step(float dt = 1.f / 60.f)
		{
			oSTime next = m_oTime;
			next.SetCurrent(m_oTime.m_fCurrent + dt);
			m_oInput.StepRun(next);
			m_oGame.GetStateStack().Update(next);
			Frame(dt);
			if (!m_oScene.IsPaused())
				m_oCine.GrabPlayer().Update(m_oScene.GetTime());
		}
		void Steps(float seconds)
		{
			for (int i = 0, n = int(seconds * 60.f + 0.5f); i < n; ++i)
				Step();
		}
		void Press(oSInputKey::EType key = oSInputKey::Return) { m_oInput._SetKeyDown(key); }
		void Release(oSInputKey::EType key = oSInputKey::Return) { m_oInput._SetKeyUp(key); }
		oCK7BasicHud& Hud() { return m_oScene.GrabHud(); }
		bool InGameShown() const
		{
			oCUIWindow* layer = m_oGame.GetUiLayer(oSK7GameUiLayer::InGame);
			return layer && layer->IsVisible();
		}
		bool Ended() const { return m_uEnds > 0; }

		void _Ended(oCCinematicPlayer const&) { ++m_uEnds; }

		oCInputModule m_oInput;
		oCCinematic m_oCine;
		oCK7PlayGs* m_pPlay = nullptr;
		oCK7CineHeroDouble* m_apHeroes[2] = {};
		unsigned m_uEnds = 0;
		std::unique_ptr<oCGameLevel> m_pLevel;
	};
} // namespace

// Rows: the key held from 1 s for a time, then released; the cinematic is
// skipped only by a full 1.5 s hold, and a short hold starts again from 0.
TEST_F(K7InputControlCineBloc, OnlyAFullHoldSkipsAndAShortOneStartsAgain)
{
	struct oSRow
	{
		float m_fHold;
		bool m_bSkipped;
		char const* m_szWhy;
	} const rows[] = {
		{1.4f, false, "released before 1.5 s"},
		{1.55f, true, "held past 1.5 s: fast-forwarded to the end"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCBloc& bloc = StartRow();
		Steps(1.f);
		Press();
		float maxProgress = 0.f;
		for (int i = 0, n = int(row.m_fHold * 60.f + 0.5f); i < n && !Ended(); ++i)
		{
			Step();
			maxProgress = std::max(maxProgress, Hud().GetSkipProgress());
		}
		Release();
		Step();
		EXPECT_EQ(Ended(), row.m_bSkipped);
		EXPECT_FALSE(bloc.IsSkipping());
		EXPECT_EQ(bloc.GetSkipHeldTime(), 0.f);
		EXPECT_GT(maxProgress, row.m_bSkipped ? 0.98f : 0.9f);
		if (row.m_bSkipped)
		{
			EXPECT_EQ(Hud().GetSkipProgress(), 0.f) << "a completed hold empties the gauge";
		}
		if (!row.m_bSkipped)
		{
			// The next press starts from 0: 1.4 s more does not skip either.
			Press();
			Step();
			EXPECT_TRUE(bloc.IsSkipping());
			EXPECT_LT(bloc.GetSkipHeldTime(), 0.02f) << "started afresh";
			EXPECT_LT(Hud().GetSkipProgress(), 0.02f);
			Steps(1.3f);
			Release();
			Step();
			EXPECT_FALSE(Ended());
		}
		else
			EXPECT_FALSE(bloc.IsEntered());
		EndRow(bloc);
	}
}

// Rows: the key held for a time from 1 s in; the HUD's circular gauge shows
// the held share of 1.5 s while its frame is up; the release takes the frame
// down and the next press starts the ring from empty; a full hold skips.
TEST_F(K7InputControlCineBloc, TheCircularGaugeFollowsTheHeldKey)
{
	struct oSRow
	{
		float m_fHold;
		float m_fFraction;
		bool m_bSkipped;
		char const* m_szWhy;
	} const rows[] = {
		{0.3f, 0.2f, false, "a short hold: a fifth of the ring"},
		{0.75f, 0.5f, false, "half the hold time: half the ring"},
		{1.2f, 0.8f, false, "most of the hold: the ring nearly closed"},
		{1.6f, 0.f, true, "past 1.5 s: skipped, the gauge emptied"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCBloc& bloc = StartRow();
		ASSERT_NE(Hud().GetSkipGauge(), nullptr) << "the HUD's skip gauge is a circular gauge";
		oCUICircularGauge const& gauge = *Hud().GetSkipGauge();
		Steps(1.f);
		Press();
		Steps(row.m_fHold);
		EXPECT_EQ(Ended(), row.m_bSkipped);
		EXPECT_NEAR(gauge.GetValue(), row.m_fFraction, 0.012f) << "one 1/60 s frame of tolerance";
		EXPECT_EQ(Hud().GetSkipFrame()->IsVisible(), !row.m_bSkipped);
		Release();
		Step();
		EXPECT_FALSE(Hud().GetSkipFrame()->IsVisible()) << "released: the frame goes";
		if (!row.m_bSkipped)
		{
			Press();
			Step();
			EXPECT_LT(gauge.GetValue(), 0.012f) << "the next press starts from an empty ring";
			Release();
			Step();
		}
		EndRow(bloc);
	}
}

TEST_F(K7InputControlCineBloc, HoldingThroughAPauseDoesNotAdvance)
{
	Start();
	oCBloc& bloc = Add(0.f, 8.f);
	Play();
	Steps(0.5f);
	Press();
	Steps(1.f);
	float const held = bloc.GetSkipHeldTime();
	ASSERT_NEAR(held, 1.f, 0.02f);
	m_oScene.GamePause(true);
	Steps(2.f);
	EXPECT_EQ(bloc.GetSkipHeldTime(), held) << "no scene time while paused";
	m_oScene.GamePause(false);
	Steps(0.3f);
	EXPECT_FALSE(Ended());
	EXPECT_NEAR(bloc.GetSkipHeldTime(), held + 0.3f, 0.02f);
	Steps(0.3f);
	EXPECT_TRUE(Ended()) << "the hold goes on after the pause";
	Release();
}

// A skippable bubble line on [1, 4]: the key 0.5 s into it does nothing, at
// 0.8 s it jumps to the line's end; neither starts a hold.
TEST_F(K7InputControlCineBloc, TheKeyOverASkippableBubbleJumpsToItsEndOnlyAfterAWhile)
{
	Start();
	oCBloc& bloc = Add(0.f, 8.f);
	oCK7DialogLineCineBloc& line = *oNew<oCK7DialogLineCineBloc>();
	line.m_oSentence.Set(oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Cinematics~GAM.csv")), oCTStrLiteral<char>("QUEST_INTRO_GATE_GOR"));
	line.SetStartTime(1.f);
	line.SetDuration(3.f);
	line.m_bKeepAuthoredTiming = true;
	m_oCine.AddBloc(line);
	ASSERT_TRUE(line._GetFinalIsBubbleSkippable());
	Play();
	Steps(1.5f);
	Press();
	Step();
	Release();
	Step();
	EXPECT_FALSE(bloc.IsSkipping()) << "no hold over a bubble";
	EXPECT_NEAR(m_oCine.GrabPlayer().GetTime(), 1.53f, 0.02f) << "0.5 s in: nothing";
	Steps(0.25f);
	Press();
	Step();
	Step();
	Release();
	EXPECT_FALSE(bloc.IsSkipping());
	EXPECT_NEAR(m_oCine.GrabPlayer().GetTime(), 4.f, 0.02f) << "0.8 s in: the line's end";
	EXPECT_FALSE(Ended());
}

TEST_F(K7InputControlCineBloc, TheHudStaysUnderItsFlagButTheInGameLayerGoes)
{
	for (bool hide : {true, false})
	{
		SCOPED_TRACE(hide ? "hiding the HUD" : "keeping the HUD");
		Start();
		ASSERT_TRUE(Hud().IsCreated());
		Hud().SetRootVisible(true, true);
		oCBloc& bloc = Add(0.f, 2.f);
		bloc.m_bHideHud = hide;
		Play();
		Step();
		EXPECT_EQ(Hud().IsRootVisible(), !hide);
		EXPECT_FALSE(InGameShown());
		EXPECT_TRUE(m_pPlay->m_bInputControlCinematic);
		EXPECT_EQ(m_oScene.GetCinematicCount(), 1);
		Steps(2.2f);
		EXPECT_TRUE(Hud().IsRootVisible());
		EXPECT_TRUE(InGameShown());
		EXPECT_FALSE(m_pPlay->m_bInputControlCinematic);
		EXPECT_EQ(m_oScene.GetCinematicCount(), 0);
		EXPECT_EQ(Hud().m_oCalls.Count("ShowQuestPanel"), hide ? 1u : 0u) << "shown again only by a block that hid the HUD";
		Hud().m_oCalls = oCK7CallRecord();
		m_oCine.UnloadBlocsData();
		m_oCine.RemoveBloc(bloc);
		oDelete(&bloc);
		m_oGame.GetStateStack().PopAll(m_oTime);
	}
}

// A on [0, 4], B on [2, 6]: every count balances, the HUD never shows
// between the two exits, and each exit clears the play state's block only
// when it is its own.
TEST_F(K7InputControlCineBloc, OverlappingBlocksBalanceAndTheHudStaysHiddenBetween)
{
	Start();
	oCK7CineHeroDouble& hero = *m_apHeroes[0];
	oCBloc& a = Add(0.f, 4.f);
	oCBloc& b = Add(2.f, 4.f);
	Play();
	Steps(1.f);
	EXPECT_EQ(m_pPlay->GetCurrentInputControlCineBloc(), &a);
	EXPECT_EQ(hero.m_iInputActivation, 0);
	Steps(2.f);
	EXPECT_EQ(m_pPlay->GetCurrentInputControlCineBloc(), &b) << "the later entry is current";
	EXPECT_EQ(hero.m_iInputActivation, -1);
	EXPECT_EQ(hero.m_iHitPermission, -1);
	EXPECT_EQ(hero.m_iSlipPermission, -1);
	EXPECT_EQ(hero.m_iAggroTargetCounter, -1);
	EXPECT_EQ(m_pPlay->GetGameplayInputHold(), 2);
	EXPECT_EQ(m_oScene.GetCinematicCount(), 2);
	EXPECT_TRUE(hero.m_bCinematicState);
	// A's exit, frame by frame: nothing shows, B stays current.
	while (a.IsEntered())
	{
		Step();
		EXPECT_FALSE(Hud().IsRootVisible());
		EXPECT_FALSE(InGameShown());
		EXPECT_TRUE(m_pPlay->m_bInputControlCinematic);
	}
	EXPECT_EQ(m_pPlay->GetCurrentInputControlCineBloc(), &b);
	EXPECT_EQ(hero.m_iInputActivation, 0) << "inputs still off";
	EXPECT_TRUE(b.GetSkipKeyAction().IsAddedToModule());
	EXPECT_EQ(b.GetSkipKeyAction().GetValue(0).GetKey(), oSInputKey::FirstPadButton0) << "the first pad's button 0";
	EXPECT_EQ(b.GetSkipKeyAction().GetValue(1).GetKey(), oSInputKey::Return);
	EXPECT_FALSE(a.GetSkipKeyAction().IsAddedToModule());
	EXPECT_FALSE(a.GetSkipKeyAction().HasAnyValidKey()) << "no keys outside the span";
	Steps(2.5f);
	EXPECT_FALSE(b.IsEntered());
	EXPECT_EQ(m_pPlay->GetCurrentInputControlCineBloc(), nullptr);
	for (oCK7CineHeroDouble* h : m_apHeroes)
	{
		EXPECT_EQ(h->m_iInputActivation, 1);
		EXPECT_EQ(h->m_iHitPermission, 1);
		EXPECT_EQ(h->m_iSlipPermission, 1);
		EXPECT_EQ(h->m_iAggroTargetCounter, 1);
		EXPECT_FALSE(h->m_bCinematicState) << "forced out on exit";
	}
	EXPECT_EQ(m_pPlay->GetGameplayInputHold(), 0);
	EXPECT_EQ(m_oScene.GetCinematicCount(), 0);
	EXPECT_TRUE(Hud().IsRootVisible());
	EXPECT_TRUE(InGameShown());
	EXPECT_FALSE(m_pPlay->m_bInputControlCinematic);
}

// Rows: how the block goes while entered; either way nothing stays shifted.
TEST_F(K7InputControlCineBloc, AnUnloadOrADestructionWhileEnteredUndoesTheEntry)
{
	for (bool destroy : {false, true})
	{
		SCOPED_TRACE(destroy ? "destroyed" : "unloaded");
		Start();
		oCBloc& bloc = Add(0.f, 8.f);
		Play();
		Steps(0.5f);
		ASSERT_EQ(m_apHeroes[1]->m_iInputActivation, 0);
		if (destroy)
		{
			m_oCine.RemoveBloc(bloc);
			oDelete(&bloc);
		}
		else
			bloc._UnloadData();
		for (oCK7CineHeroDouble* h : m_apHeroes)
			EXPECT_EQ(h->m_iInputActivation + h->m_iHitPermission + h->m_iSlipPermission + h->m_iAggroTargetCounter, 4);
		EXPECT_EQ(m_oScene.GetCinematicCount(), 0);
		EXPECT_EQ(m_pPlay->GetCurrentInputControlCineBloc(), nullptr);
		EXPECT_EQ(m_pPlay->GetGameplayInputHold(), 0);
		EXPECT_TRUE(InGameShown());
		if (!destroy)
		{
			EXPECT_FALSE(bloc.GetSkipKeyAction().IsAddedToModule());
			EXPECT_FALSE(bloc.IsEntered());
		}
		m_oCine.GrabPlayer().Stop();
		if (!destroy)
		{
			m_oCine.RemoveBloc(bloc);
			oDelete(&bloc);
		}
		m_oGame.GetStateStack().PopAll(m_oTime);
	}
}

// Rows: the block's skippable flag; the pause menu's skip acts only with it,
// and closes the menu either way.
TEST_F(K7InputControlCineBloc, ThePauseMenuSkipsThroughThePlayStatesBlock)
{
	for (bool skippable : {true, false})
	{
		SCOPED_TRACE(skippable ? "skippable" : "not skippable");
		m_uEnds = 0;
		Start();
		oCBloc& bloc = Add(0.f, 8.f);
		bloc.m_bSkippable = skippable;
		Play();
		Steps(0.5f);
		oCK7PauseMenuGs* pause = oNew<oCK7PauseMenuGs>();
		pause->m_pScene = &m_oScene;
		m_pPlay->PushChildState(*pause);
		pause->SkipKinematic();
		EXPECT_TRUE(pause->AskedForPop());
		m_oCine.GrabPlayer().Update(m_oScene.GetTime());
		EXPECT_EQ(Ended(), skippable);
		EXPECT_EQ(m_oScene.GetTeleportCameraFlag(), skippable) << "a skip cuts the camera";
		m_oScene.SetTeleportCameraFlag(false);
		EndRow(bloc);
	}
}

// The additional characters: a hero's spawner is reported and ignored; an
// object of another class does not resolve in the list of spawners.
TEST_F(K7InputControlCineBloc, TheCheckReportsAdditionalCharactersAndTheRunIgnoresThem)
{
	Start();
	m_pLevel = std::make_unique<oCGameLevel>();
	oCGameLevel& level = *m_pLevel;
	// A spawner whose entity is a hero (not activated: the scene's heroes stay).
	oCEntitySpawnerGo* spawner = oNew<oCEntitySpawnerGo>();
	spawner->SetGoName(oCTStrLiteral<char>("Extra"));
	auto* settings = oNew<oCK7CineHeroDoubleSettings>();
	settings->SetActivateOnStart(false);
	spawner->GrabEntitySettings().AddEntityCpntSettings(*settings);
	level.AddGameObject(*spawner);
	oCK7CineMarkGo* mark = oNew<oCK7CineMarkGo>();
	mark->SetGoName(oCTStrLiteral<char>("Mark"));
	level.AddGameObject(*mark);
	m_oScene.AddLevel(level, true);
	m_oCine.GrabContext().m_pGoPtrOwner = spawner;
	ASSERT_NE(spawner->GetEntity(), nullptr);
	oCK7CineHeroDouble* extra = Find<oCK7CineHeroDouble>(*spawner->GetEntity());
	ASSERT_NE(extra, nullptr);
	oCBloc& bloc = Add(0.f, 2.f);
	for (char const* name : {"Extra", "Mark", "Nobody"})
		bloc.m_aAdditionalCinematicCharacters.AddTargetName(oCTStr<char>(name));
	m_oCine.LoadBlocsData();
	oCGameReport report;
	bloc.GameCheck(oSGameCheck::PreStart, report, nullptr);
	ASSERT_EQ(report.GetEntries().GetLength(), 3u);
	struct oSRow
	{
		char const* m_szText;
		char const* m_szWhy;
	} const rows[] = {
		{"oCK7InputControlCineBloc Tarn input and control : the additionnal cinematic characters #0 'Extra' should not be Brannic, Gorvald or Pipkin.",
			"the heroes are the block's already"},
		{"oCK7InputControlCineBloc Tarn input and control : the additionnal cinematic characters #1 is unresolved (it should be resolved).",
			"the list resolves spawners only"},
		{"oCK7InputControlCineBloc Tarn input and control : the additionnal cinematic characters #2 is unresolved (it should be resolved).", "no such object"},
	};
	for (unsigned i = 0; i < 3; ++i)
	{
		EXPECT_EQ(oTestStr(report.GetEntries()[i]->GetText()), rows[i].m_szText) << rows[i].m_szWhy;
		EXPECT_EQ(report.GetEntries()[i]->GetLevel(), oSGameReportLevel::Error);
	}
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	Step();
	EXPECT_FALSE(extra->m_bCinematicState) << "ignored at run time";
}

// The stored minors, typed from the class's field table: the fields a minor
// lacks keep their defaults; the full form goes through both formats.
TEST(K7InputControlCineBlocForms, RegistrationAndStoredForms)
{
	oExpectClassRegistration({"oCK7InputControlCineBloc", 288599028, "oIDurationCineBloc", 1, 7, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCBloc>::MetaClass()->GetLabel()), "Tarn input and control");
	oCBloc fresh;
	EXPECT_EQ(fresh.GetDuration(), 1.f);
	EXPECT_EQ(oTestStr(fresh.GetSkipKeyAction().GetName()), "Cinematic Skip");
	EXPECT_EQ(fresh.GetSkipKeyAction().GetFlags(), 4u);
	oCBloc all;
	all.SetDuration(3.f);
	bool* const flags[] = {&all.m_bDeactivateHeroInputs, &all.m_bHideHud, &all.m_bSkippable, &all.m_bPipkinStayStill, &all.m_bHeroesInvulnerable,
		&all.m_bDeactivateAggroTarget, &all.m_bPreventHeroesSlip, &all.m_bStayInCinematicState, &all.m_bQuitCinematicStateOnExit,
		&all.m_bShowQuestPanelOnExit, &all.m_bTeleportCameraOnSkip};
	for (bool* flag : flags)
		*flag = false;
	all.m_aAdditionalCinematicCharacters.AddTargetName(oCTStrLiteral<char>("Extra"));
	for (bool binary : {false, true})
	{
		oCBloc back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(all, binary), binary));
		EXPECT_EQ(back.GetDuration(), 3.f);
		EXPECT_FALSE(back.m_bDeactivateHeroInputs || back.m_bHideHud || back.m_bSkippable || back.m_bPipkinStayStill || back.m_bHeroesInvulnerable ||
					 back.m_bDeactivateAggroTarget || back.m_bPreventHeroesSlip || back.m_bStayInCinematicState || back.m_bQuitCinematicStateOnExit ||
					 back.m_bShowQuestPanelOnExit || back.m_bTeleportCameraOnSkip);
		ASSERT_EQ(back.m_aAdditionalCinematicCharacters.GetLength(), 1u);
		EXPECT_EQ(oTestStr(back.m_aAdditionalCinematicCharacters[0].GetTargetName()), "Extra");
	}
	// Minor by minor: how many of the twelve fields it stores (all false).
	struct oSRow
	{
		unsigned m_uMinor;
		unsigned m_uFields;
	} const rows[] = {{0, 1}, {1, 2}, {2, 3}, {3, 7}, {4, 9}, {5, 10}, {6, 11}, {7, 12}};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_uMinor);
		std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=5\n*Class0=oISerializable[1941868](1.0)\n"
						   "*Class1=oICineBloc[20520188](1.4)<[1941868]\n*Class2=oIDurationCineBloc[20520189](1.0)<[20520188]\n"
						   "*Class3=oCK7InputControlCineBloc[288599028](1." +
						   std::to_string(row.m_uMinor) + ")<[20520189]\n*Class4=oCGoPtrList[286099591](1.0)<[1941868]\n*Objects=0\nObject=C3\n{\n"
														  "f|(null)=0\nb|(null)=1\ns|(null)=\nu|(null)=0\nf|(null)=2\n";
		for (unsigned field = 1; field <= row.m_uFields; ++field)
			text += field == 10 ? "(null)=C4\n{\nu|Vector.Length=0\n}\n" : "b|(null)=0\n";
		text += "}\n";
		oCBloc old;
		ASSERT_TRUE(oTestLoadObject(old, text, false)) << text;
		EXPECT_EQ(old.GetDuration(), 2.f);
		bool const* const read[] = {&old.m_bDeactivateHeroInputs, &old.m_bHideHud, &old.m_bSkippable, &old.m_bPipkinStayStill, &old.m_bHeroesInvulnerable,
			&old.m_bDeactivateAggroTarget, &old.m_bPreventHeroesSlip, &old.m_bStayInCinematicState, &old.m_bQuitCinematicStateOnExit, nullptr,
			&old.m_bShowQuestPanelOnExit, &old.m_bTeleportCameraOnSkip};
		for (unsigned field = 1; field <= 12; ++field)
			if (read[field - 1])
			{
				EXPECT_EQ(*read[field - 1], field > row.m_uFields) << "field " << field;
			}
	}
}
