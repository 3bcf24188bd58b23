// The cinematic level object in a running scene: play requests (play only
// once, the scene's refusal), script queries, pause and replay, the time set
// from outside, named events reaching its blocks, its stored forms by
// minor and its saved play state.
#include <cmath>

#include "Cinematic/oTimeControlBlocs.h"
#include "CinematicGameTestTypes.h"
#include "Support/TestSerialization.h"

namespace
{
	// A scene that refuses every cinematic.
	class oCRefusingScene : public oCGameScene
	{
	public:
		bool CanPlayCinematic(oCCinematic const&) const override { return false; }
	};
	struct oSEnds
	{
		unsigned m_uCount = 0;
		void OnEnd(oCCinematicPlayer const&) { ++m_uCount; }
	};
} // namespace

TEST_F(CinematicGameScene, PlayOnlyOnceRefusesUntilTheGameRestarts)
{
	// With 1 s to play, the second of the three 0.5 s steps reaches the end and the third is the
	// update in which the component leaves its step. Two steps would not be enough for the
	// IsInUpdateStep check.
	Cine().SetDuration(1.f);
	m_pCine->GrabCpt().m_bPlayOnlyOnce = true;
	Enter();
	EXPECT_EQ(m_pCine->Sc_GetCinematicCurrentTime(), -1.f) << "stopped";
	m_pCine->Sc_PlayCinematic();
	EXPECT_TRUE(m_pCine->Sc_IsPlayingCinematic()) << "an empty cinematic is playable";
	EXPECT_TRUE(m_pCine->GrabCpt().IsInUpdateStep());
	m_oRun.Steps(3, 0.5f);
	EXPECT_FALSE(m_pCine->Sc_IsPlayingCinematic()) << "ended";
	EXPECT_FALSE(m_pCine->GrabCpt().IsInUpdateStep()) << "left its step at the update after the end";
	EXPECT_TRUE(m_pCine->Sc_HasEverPlayed());
	m_pCine->Sc_PlayCinematic();
	EXPECT_FALSE(m_pCine->Sc_IsPlayingCinematic()) << "played once already";
	// Restarting the scene is what clears the played mark. Without it the loop request below would
	// be refused like the second play above, since play only once is still set.
	m_oRun.Stop();
	m_oRun.Start();
	EXPECT_FALSE(m_pCine->Sc_HasEverPlayed());
	m_pCine->Sc_PlayCinematicLoop();
	EXPECT_TRUE(m_pCine->Sc_IsPlayingCinematic()) << "a new game plays it again";
	EXPECT_TRUE(Player().IsLooping());
}

TEST_F(CinematicGameScene, ScriptTimeAndPauseThenReplay)
{
	// A covers 0 to 3 s and B 1 to 4 s, so both are entered when the pause comes at 2.5 s.
	oCineTestBloc<oCGoTraceBloc>(Cine(), "A", 0.f, 3.f);
	oCineTestBloc<oCGoTraceBloc>(Cine(), "B", 1.f, 3.f);
	Enter();
	m_pCine->Sc_PlayCinematic();
	m_oRun.Steps(5, 0.5f);
	EXPECT_FLOAT_EQ(m_pCine->Sc_GetCinematicCurrentTime(), 2.5f);
	m_pCine->Sc_Pause();
	// The pause itself does not take the component out of its step; this update does. From then on
	// the script time reads -1, the same value as for a stopped cinematic, so a script cannot tell
	// the two apart by time.
	m_oRun.Step(0.5f);
	EXPECT_FALSE(m_pCine->GrabCpt().IsInUpdateStep()) << "a paused cinematic leaves its step";
	EXPECT_EQ(m_pCine->Sc_GetCinematicCurrentTime(), -1.f);
	ASSERT_TRUE(Cine().GetBlocs()[1]->IsEntered()) << "its blocks stay entered";
	// Cleared so that the comparison holds only what the play request does. No scene step follows
	// it: the request itself runs the zero-length update at time 0, in which B is updated once
	// more before it is left.
	oCineGameTrace().clear();
	m_pCine->Sc_PlayCinematic();
	EXPECT_EQ(oCineGameTrace(), "A~(0.00,0.00) B~(0.00,0.00) B<(0.00,0.00) ")
		<< "restarted at 0 without a stop: the block starting after 0 is left, the one at 0 kept";
	EXPECT_TRUE(Cine().GetBlocs()[0]->IsEntered());
}

TEST_F(CinematicGameScene, TimeSetPastTheEndStopsAndSignals)
{
	// The block runs from 4 to 6 s in a 5 s cinematic, so it is still unfinished when the
	// cinematic ends.
	oCineTestBloc<oCGoTraceBloc>(Cine(), "A", 4.f, 2.f);
	Enter();
	oSEnds ends;
	Player().m_oEndSignal.Add(&ends, &oSEnds::OnEnd);
	m_pCine->Sc_PlayCinematic();
	m_oRun.Step(0.25f);
	oCineGameTrace().clear();
	m_pCine->SetCinematicTime(100.f);
	// The requested 100 is limited to the duration of 5. Block time counts from the block's start,
	// so the entry and the update show 5 - 4 = 1.00, with the last frame's 0.25 as delta. The exit
	// made by the stop carries a different pair, 5.00 and 0.00.
	EXPECT_EQ(oCineGameTrace(), "A>(0.25,1.00) A~(0.25,1.00) A<(5.00,0.00) ")
		<< "one step of the frame delta (from 4.75) ending at 5; the stop exits the block spanning the end";
	EXPECT_FALSE(m_pCine->IsPlayingCinematic());
	EXPECT_EQ(ends.m_uCount, 1u);
	EXPECT_TRUE(m_pCine->GrabCpt().IsInUpdateStep()) << "still in the step until its next update";
	m_oRun.Step(0.25f);
	EXPECT_FALSE(m_pCine->GrabCpt().IsInUpdateStep());
}

TEST_F(CinematicGameScene, NamedEventToTheObjectReleasesAStick)
{
	// The block's name is what a named event is matched against, so "Open" here must equal the
	// event name sent below.
	oCStickTimeBloc& stick = oCineTestBloc<oCStickTimeBloc>(Cine(), "Open", 1.f);
	Enter();
	m_pCine->Sc_PlayCinematic();
	// Time goes 0.6, then 1.2, which passes the block's start at 1 and sticks. The third step adds
	// nothing, otherwise the time would read 1.8.
	m_oRun.Steps(3, 0.6f);
	EXPECT_TRUE(Player().IsStuck());
	EXPECT_FLOAT_EQ(Player().GetTime(), 1.2f) << "held where the step that reached it ended";
	m_pCine->OnGameNamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("Other")));
	EXPECT_TRUE(Player().IsStuck()) << "another name";
	m_pCine->OnGameNamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("Open")));
	EXPECT_FALSE(Player().IsStuck());
	// The event only releases the player; time moves again with the next step, from 1.2 to 1.7.
	m_oRun.Step(0.5f);
	EXPECT_FALSE(stick.IsEntered()) << "exited in the next step";
	EXPECT_FLOAT_EQ(Player().GetTime(), 1.7f);
	m_pCine->Sc_Stick();
	m_oRun.Step(0.5f);
	EXPECT_FLOAT_EQ(Player().GetTime(), 1.7f) << "scripts hold it too";
	m_pCine->Sc_Unstick();
	m_oRun.Step(0.5f);
	EXPECT_FLOAT_EQ(Player().GetTime(), 2.2f);
}

TEST(CinematicGo, ASceneThatRefusesKeepsItStopped)
{
	// Built by hand because the fixture's runner brings its own scene, and the refusal needs an
	// override of CanPlayCinematic.
	oCSceneRunnerGame game;
	oCRefusingScene scene;
	scene._SetGame(game);
	oCGameLevel level;
	oCCinematicGo& go = *oTestAddNamedGo<oCCinematicGo>(level, "Cine");
	scene.AddLevel(level, true);
	scene.GameStart();
	go.Sc_PlayCinematic();
	EXPECT_FALSE(go.IsPlayingCinematic());
	EXPECT_FALSE(go.Sc_HasEverPlayed()) << "a refused request marks nothing";
	// Undone in reverse order before the locals die. The level is declared last and so destroyed
	// first, and must be out of the scene by then.
	scene.GameStop();
	scene.RemoveLevel(level);
	scene._ClearGame();
}

// Saved games: the state record through the binary form, applied with save
// play state on; with it off, a play-only-once cinematic that had played and
// that play on start started again is stopped.
TEST_F(CinematicGameScene, PlayStateThroughASave)
{
	oCGoTraceBloc& a = oCineTestBloc<oCGoTraceBloc>(Cine(), "A", 3.f, 1.f);
	m_pCine->GrabCpt().m_bSavePlayState = true;
	Enter();
	m_pCine->Sc_PlayCinematicLoop();
	// Seven steps of 0.5 s put the time at 3.5, inside block A, which runs from 3 to 4 s.
	m_oRun.Steps(7, 0.5f);
	oCCinematicGoState saved;
	m_pCine->SaveGoState(saved);
	oCCinematicGoState back;
	ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(saved, true), true));
	EXPECT_TRUE(back.m_oState.m_bHasEverPlayed);
	EXPECT_TRUE(back.m_oState.m_bIsPlaying);
	EXPECT_TRUE(back.m_oState.m_bIsLooping);
	EXPECT_FLOAT_EQ(back.m_oState.m_fCurTime, 3.5f);

	// Stopped and stepped once so that the component is out of its update step; the load then has
	// to bring back both the playing state and the step.
	m_pCine->Sc_StopCinematic();
	m_oRun.Step(0.5f);
	m_pCine->LoadGoState(back);
	EXPECT_TRUE(m_pCine->IsPlayingCinematic());
	EXPECT_TRUE(m_pCine->GrabCpt().IsInUpdateStep());
	EXPECT_FLOAT_EQ(Player().GetTime(), 3.5f) << "restarted there without a step";
	// Although 3.5 lies inside A, loading only places the time. Blocks are entered by the next
	// step, which moves to 3.75.
	EXPECT_FALSE(a.IsEntered());
	m_oRun.Step(0.25f);
	EXPECT_TRUE(a.IsEntered());

	// Save play state off: the time is not kept, and the reload stops what
	// play on start started again.
	oCGoCptCinematic& cpt = m_pCine->GrabCpt();
	// The flags are changed before saving because the record depends on them: with the play state
	// off, SaveGoState writes the lowest float in place of a time.
	cpt.m_bSavePlayState = false;
	cpt.m_bPlayOnlyOnce = true;
	cpt.m_bPlayOnStart = true;
	m_pCine->SaveGoState(saved);
	EXPECT_EQ(saved.m_oState.m_fCurTime, -3.4028235e38f);
	m_oRun.Stop();
	// Play on start was set while the scene was running, so it takes effect only with this new
	// start. That gives the load below a playing cinematic to stop.
	m_oRun.Start();
	ASSERT_TRUE(m_pCine->IsPlayingCinematic()) << "play on start";
	m_pCine->LoadGoState(saved);
	EXPECT_FALSE(m_pCine->IsPlayingCinematic());
	EXPECT_TRUE(m_pCine->Sc_HasEverPlayed());
}

namespace
{
	// One component stored at the given minor; its super class is the plain
	// component below minor 6.
	std::string oCptFile(unsigned minor, std::string const& tail)
	{
		// Four things change together from minor 6 on: the class count, the component's super
		// class id, the additional class row and the follow flag. The additional row goes last so
		// that the component remains C5, the index the object line refers to.
		bool const transformed = minor >= 6;
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=") + (transformed ? "7" : "6") +
			   "\n*Class0=oIGameAtom[45428](1.1)<[836570]\n*Class1=oISynchronizable[836570](1.1)<[1941868]\n"
			   "*Class2=oISerializable[1941868](1.0)\n*Class3=oCGoComponent[3845428](1.3)<[45428]\n"
			   "*Class4=oCCinematic[20520020](1.2)<[1941868]\n*Class5=oCGoCptCinematic[23534660](1." +
			   std::to_string(minor) + ")<[" + (transformed ? "194963452" : "3845428") + "]\n" +
			   (transformed ? "*Class6=oITransformedGoCpt[194963452](1.1)<[3845428]\n" : "") + "*Objects=0\nObject=C5\n{\nb|(null)=0\n" +
			   (transformed ? "b|m_bFollowGoTransform=1\n" : "") + "(null)=C4\n{\nu|Vector.Length=0\nf|(null)=2.5\nb|(null)=0\n}\n" + tail +
			   "}\n";
	}
} // namespace

TEST(CinematicGo, StoredMinorsOfTheComponent)
{
	// One stored component: the minor and the flags to write, then the four values expected after
	// loading.
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uMinor;
		char const* m_szTail;
		bool m_bPlayOnStart, m_bLoop, m_bOnce, m_bSave;
	};
	// A tail lists its flags in the order play on start, loop, play only once, save play state, as
	// far as the minor stores them. In the first row the two ones give play on start and loop, and
	// play only once copies the first. The 1.7 row's 0, 0, 1, 1 sets just the last two.
	oSCase const cases[] = {
		{"1.3 keeps no play-only-once: it follows play on start", 3, "b|(null)=1\nb|(null)=1\n", true, true, true, false},
		{"1.3 without play on start", 3, "b|(null)=0\nb|(null)=1\n", false, true, false, false},
		{"1.4 stores play only once", 4, "b|(null)=1\nb|(null)=0\nb|(null)=0\n", true, false, false, false},
		{"1.7: every flag", 7, "b|(null)=0\nb|(null)=0\nb|(null)=1\nb|(null)=1\n", false, false, true, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCGoCptCinematic cpt;
		ASSERT_TRUE(oTestLoadObject(cpt, oCptFile(c.m_uMinor, c.m_szTail), false));
		EXPECT_EQ(cpt.GetCinematic().GetDuration(), 2.5f);
		EXPECT_EQ(cpt.m_bPlayOnStart, c.m_bPlayOnStart);
		EXPECT_EQ(cpt.m_bLoop, c.m_bLoop);
		EXPECT_EQ(cpt.m_bPlayOnlyOnce, c.m_bOnce);
		EXPECT_EQ(cpt.m_bSavePlayState, c.m_bSave);
	}
	// A decided process-wide setting overrides the stored flag of old files.
	g_bCinematicDefaultSaveState = oCTriBool(true);
	// Loaded from the same 1.4 file as the third case, which gave false while the setting was
	// undecided. The cases above therefore have to run before the setting is changed.
	oCGoCptCinematic old;
	ASSERT_TRUE(oTestLoadObject(old, oCptFile(4, "b|(null)=1\nb|(null)=0\nb|(null)=0\n"), false));
	EXPECT_TRUE(old.m_bSavePlayState);
	oCGoCptCinematic fresh;
	EXPECT_TRUE(fresh.m_bSavePlayState) << "and gives new components their default";
	// Back to undecided: the setting is global, and would otherwise change the defaults that later
	// tests see.
	g_bCinematicDefaultSaveState = oCTriBool();

	// Broken: a truncated component and a state whose time is not a number.
	oCGoCptCinematic truncated;
	// A 1.7 component needs four flags after its cinematic; this one ends after the first.
	EXPECT_FALSE(oTestLoadObject(truncated, oCptFile(7, "b|(null)=0\n"), false));
	oCCinematicGoState state;
	std::string text = oTestSaveObject(state, false);
	// A fresh state holds the lowest float as its time, written in text as these 15 characters. If
	// that spelling ever changes, find returns npos and replace throws, so the test cannot go on
	// with an unmodified text.
	text.replace(text.find("-3.40282347e+38"), 15, "nan");
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(state, text, false));
	testing::internal::GetCapturedStderr();
}

TEST(CinematicGo, RoundTripAndEditorMoves)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCCinematicGo go;
		go.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
		go.GrabCpt().m_bPlayOnStart = true;
		go.GrabCpt().m_bLoop = true;
		go.GrabCpt().GrabCinematic().SetDuration(7.f);
		// One block, so that the nested cinematic's list goes through both forms too, not only its
		// duration.
		go.GrabCpt().GrabCinematic().AddBloc(*oNew<oCGoTraceBloc>());
		oCCinematicGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(go, binary), binary));
		EXPECT_EQ(back.GetInitialPos().m_fZ, 3.f);
		EXPECT_TRUE(back.GetCpt().m_bPlayOnStart);
		EXPECT_TRUE(back.GetCpt().m_bLoop);
		EXPECT_EQ(back.GetCpt().GetCinematic().GetDuration(), 7.f);
		EXPECT_EQ(back.GetCpt().GetCinematic().GetBlocs().GetLength(), 1u);
	}
	oCCinematicGo go;
	oCOBox3 box;
	go.GetWorldOBox(box);
	EXPECT_EQ(box.m_b3Box.m_v3Max.m_fX, 1.f);
	EXPECT_EQ(go.GetRotFreedom(), oCAxisFreedom::None);
}
