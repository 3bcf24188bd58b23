// The player over blocks that trace every hook with the time it got (frame
// delta, current time): the cases a host relies on, one row each, then the
// loop remainder for durations a designer should not set, the editing of a
// timeline, and what a cinematic leaves entered when it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Cinematic/oCineBloc.h"
#include "Cinematic/oCinematic.h"
#include "Cinematic/oTimeControlBlocs.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameScene.h"
#include "Support/TestSerialization.h"

namespace
{
	// Shared by all trace blocks and by the end listener, so the order between blocks and the end
	// signal shows in one text. Tests clear it before the part they compare.
	std::string& PlayerTrace()
	{
		static std::string s_s;
		return s_s;
	}
	// Appends the block's name, the hook's sign and, if there is a time, the delta and current
	// time. OnSkip gets no time and passes null.
	void Note(oICineBloc const& bloc, char const* hook, oSTime const* time)
	{
		// snprintf cuts a longer note at 63 characters and still ends it with a zero. Two decimals
		// keep float noise such as 0.6999998 out of the comparisons.
		char text[64];
		if (time)
			std::snprintf(text, sizeof text, "%s%s(%.2f,%.2f) ", bloc.GetBlocName().GetPtr(), hook, time->m_fDelta, time->m_fCurrent);
		else
			std::snprintf(text, sizeof text, "%s%s ", bloc.GetBlocName().GetPtr(), hook);
		PlayerTrace() += text;
	}
} // namespace

// ">" entering, "~" update, "<" exiting, "!" told it was skipped.
class oCTraceDurationBloc : public oIDurationCineBloc
{
	// The number is the class id that the hand-typed file in BrokenStoredCinematicsAreRefused
	// gives in brackets after this class name. Changing it here means changing it there.
	oREFLECTED_VIRTUAL_CLASS(oCTraceDurationBloc, oIDurationCineBloc, 95511)
public:
	oCTraceDurationBloc() : oIDurationCineBloc(1.f) {}
	void Entering(oSTime const& t) override
	{
		oIDurationCineBloc::Entering(t);
		Note(*this, ">", &t);
	}
	void Update(oSTime const& t) override { Note(*this, "~", &t); }
	void Exiting(oSTime const& t) override
	{
		// Noted before the base class exits, the mirror of Entering, where the base class goes
		// first.
		Note(*this, "<", &t);
		oIDurationCineBloc::Exiting(t);
	}
	void OnSkip() override { Note(*this, "!", nullptr); }
	// When this gives true, a fast-forward over the block leaves it out: no enter, no update, no
	// exit and no OnSkip.
	bool IgnoreBlocOnSkip() const override { return m_bIgnoreOnSkip; }
	bool m_bIgnoreOnSkip = false;
};
class oCTraceInstantBloc : public oIInstantCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCTraceInstantBloc, oICineBloc, 95512)
public:
	void Entering(oSTime const& t) override
	{
		oIInstantCineBloc::Entering(t);
		Note(*this, ">", &t);
	}
	void Update(oSTime const& t) override { Note(*this, "~", &t); }
	void Exiting(oSTime const& t) override
	{
		Note(*this, "<", &t);
		oIInstantCineBloc::Exiting(t);
	}
	void OnSkip() override { Note(*this, "!", nullptr); }
};
// clang-format off
void oCTraceDurationBloc::StaticConstructor(oCMetaClass&) {}
// Registration also puts the class into the list that GetAllBlocClasses fills, which
// TimelineEditing checks.
oREGISTER_CLASS(oCTraceDurationBloc)
void oCTraceInstantBloc::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTraceInstantBloc)
// clang-format on

namespace
{
	// A block of the table: duration below 0 makes an instant block.
	struct oSBloc
	{
		char const* m_szName;
		float m_fStart;
		float m_fDuration;
		unsigned m_uLine = 0;
		// Used for duration blocks only; MakeBloc drops it for an instant block.
		bool m_bIgnoreOnSkip = false;
	};
	// Builds a block from a table row and returns it without an owner. The caller gives it to a
	// cinematic, or frees it with oDelete to match oNew.
	oICineBloc& MakeBloc(oSBloc const& b)
	{
		oICineBloc* bloc = nullptr;
		// Only a negative duration selects the instant class; 0 would still make a duration block.
		if (b.m_fDuration < 0.f)
			bloc = oNew<oCTraceInstantBloc>();
		else
		{
			oCTraceDurationBloc* d = oNew<oCTraceDurationBloc>();
			d->SetDuration(b.m_fDuration);
			d->m_bIgnoreOnSkip = b.m_bIgnoreOnSkip;
			bloc = d;
		}
		bloc->SetBlocName(oCTStr<char>(b.m_szName));
		bloc->SetStartTime(b.m_fStart);
		bloc->SetLine(b.m_uLine);
		return *bloc;
	}
	// The name given here is the event that releases the stick block.
	oICineBloc& MakeStick(char const* name, float start)
	{
		oCStickTimeBloc& stick = *oNew<oCStickTimeBloc>();
		stick.SetBlocName(oCTStr<char>(name));
		stick.SetStartTime(start);
		return stick;
	}
	// Each call starts from a fresh clock, which works because the player moves by the delta. A
	// delta of 0 leaves the playhead alone but still carries out a requested fast-forward.
	void Step(oCCinematicPlayer& player, float delta)
	{
		oSTime time;
		time.Increment(delta);
		player.Update(time);
	}
	struct oSEndTrace
	{
		// Writes into the same trace as the blocks, so a row also shows that the last exits come
		// before the end signal.
		void OnEnd(oCCinematicPlayer const&) { PlayerTrace() += "end "; }
	};
} // namespace

TEST(CinematicPlayer, TraceOfBlockTimes)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fDuration;
		std::vector<oSBloc> m_aBlocs;
		bool m_bStick; // a stick block "Go" at 2 s
		std::function<void(oCCinematicPlayer&)> m_fnRun;
		char const* m_szTrace;
		float m_fTime; // the playhead after the run
	};
	// In the traces a block gets its own share of the step as delta, and the time since its own
	// start as current time. A block [1, 2] inside a step from 0 to 3 gets (1.00,1.00), not 3.
	oSCase const cases[] = {
		{"a 3 s step passes a whole block [1, 2]: its share in one step; the next step ends", 5.f, {{"A", 1.f, 1.f}}, false,
			[](oCCinematicPlayer& p) {
				p.Restart(false, 0.f, false);
				Step(p, 3.f);
				// 3 + 3 passes the duration of 5, so the player stops and the playhead goes back
				// to 0.
				Step(p, 3.f);
			},
			"A>(1.00,1.00) A~(1.00,1.00) A<(1.00,1.00) end ", 0.f},
		{"looping 4.5 + 1.2: the first part reaches 5, a new step of 0.7 runs from 0; a block entered at the end and starting "
		 "after the remainder gets one update and its exit with time 0",
			5.f, {{"A", 4.4f, 0.6f}, {"B", 0.5f, 0.5f}}, false,
			[](oCCinematicPlayer& p) {
				p.Restart(true, 4.5f, false);
				// The first part covers 4.5 to 5. A gets delta 0.5 but current time 0.6, because
				// it started at 4.4, before the playhead's first position. In the remainder B gets
				// 0.7 - 0.5 = 0.2.
				Step(p, 1.2f);
			},
			"A>(0.50,0.60) A~(0.50,0.60) B>(0.20,0.20) B~(0.20,0.20) A~(0.00,0.00) A<(0.00,0.00) ", 0.7f},
		{"looping, one step of 12: one lap then the remainder 2 (12 - 5 - 5), not a lap per 5 s", 5.f, {{"C", 1.f, 0.5f}}, false,
			[](oCCinematicPlayer& p) {
				p.Restart(true, 0.f, false);
				// The part from 0 to 5 passes C once. Of the 7 s left, the whole lap is dropped
				// and the run from 0 to 2 passes C again, so the trace shows two passes and not
				// three.
				Step(p, 12.f);
			},
			"C>(0.50,0.50) C~(0.50,0.50) C<(0.50,0.50) C>(0.50,0.50) C~(0.50,0.50) C<(0.50,0.50) ", 2.f},
		{"an instant block at a step's end is entered and updated, exited (after one more update) only in the next step", 5.f, {{"I", 2.f, -1.f}}, false,
			[](oCCinematicPlayer& p) {
				p.Restart(false, 0.f, false);
				Step(p, 2.f);
				// The bar separates the steps in the trace: what follows it comes from the later
				// step.
				PlayerTrace() += "| ";
				Step(p, 0.5f);
			},
			"I>(0.00,0.00) I~(0.00,0.00) | I~(0.00,0.00) I<(0.00,0.00) ", 2.5f},
		{"a stick block holds: a block [2, 2.1] later in the same step is entered, its exit waits for the release", 5.f,
			{{"B", 2.f, 0.1f, 1}}, true,
			[](oCCinematicPlayer& p) {
				p.Restart(false, 0.f, false);
				Step(p, 2.5f);
				// The player is held, so the playhead stays at 2.5 whatever the delta. B is past
				// its end but only gets an update with delta 0.
				Step(p, 1.f);
				PlayerTrace() += "| ";
				p.SendNamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("Go")));
				// After the release the playhead moves again, from 2.5 to 3, and B gets the exit
				// that was due.
				Step(p, 0.5f);
			},
			"B>(0.10,0.10) B~(0.10,0.10) B~(0.00,0.10) | B~(0.00,0.10) B<(0.00,0.10) ", 3.f},
		{"a fast-forward from 2 to a target inside [3, 6]: entered, updated once at target - 3, left entered", 10.f, {{"P", 3.f, 3.f}},
			false,
			[](oCCinematicPlayer& p) {
				p.Restart(false, 2.f, false);
				p.FastForwardToTimeAsap(4.5f);
				// The request alone runs nothing; this step carries it out. P gets delta 0 and
				// current time 4.5 - 3 = 1.5, and stays entered because its end at 6 lies beyond
				// the target.
				Step(p, 0.f);
			},
			"P>(0.00,0.00) P~(0.00,1.50) ", 4.5f},
		{"a fast-forward to the end: the entered block and those starting after the playhead run in time order, are exited and "
		 "told; a block that ignores skips and one already past are left alone",
			5.f,
			{{"E", 0.f, 4.f}, {"K", 0.1f, 0.2f}, {"F", 1.f, 1.f}, {"H", 2.f, 1.f, 0, true}, {"G", 3.f, -1.f}}, false,
			[](oCCinematicPlayer& p) {
				p.Restart(false, 0.f, false);
				// Enters E and passes K, which covers [0.1, 0.3]. K is over before the skip
				// begins, so it does not show up after the bar.
				Step(p, 0.5f);
				PlayerTrace() += "| ";
				p.FastForwardToTimeAsap(5.f);
				// The step first moves normally by 0.25, which gives E its (0.25,0.75), and then
				// skips from 0.75. Blocks finish in order of their ends: F at 2, G at 3, E at 4.
				// Each is updated at its full duration before its exit.
				Step(p, 0.25f);
			},
			"E>(0.50,0.50) E~(0.50,0.50) K>(0.20,0.20) K~(0.20,0.20) K<(0.20,0.20) | E~(0.25,0.75) F>(0.00,0.00) F~(0.00,1.00) "
			"F<(0.00,1.00) F! G>(0.00,0.00) G~(0.00,0.00) G<(0.00,0.00) G! E~(0.00,4.00) E<(0.00,4.00) E! end ",
			0.f},
		{"equal times in a fast-forward: the lower line first, and a block's enter before its run", 5.f,
			{{"L0", 4.f, -1.f, 0}, {"L2", 4.f, 1.f, 2}}, false,
			[](oCCinematicPlayer& p) {
				p.Restart(false, 3.f, false);
				p.FastForwardToTimeAsap(5.f);
				Step(p, 0.f);
			},
			"L0>(0.00,0.00) L0~(0.00,0.00) L0<(0.00,0.00) L0! L2>(0.00,0.00) L2~(0.00,1.00) L2<(0.00,1.00) L2! end ", 0.f},
		{"equal line and start keep the order the blocks were added in, in steps and in a fast-forward", 5.f,
			{{"Y", 1.f, 1.f}, {"X", 1.f, 1.f}}, false,
			[](oCCinematicPlayer& p) {
				p.Restart(false, 0.f, false);
				Step(p, 1.5f);
				p.FastForwardToTimeAsap(5.f);
				// The zero step updates both entered blocks first, at 0.50, then the skip finishes
				// them at 1.00. Y leads X in both passes because it was added first.
				Step(p, 0.f);
			},
			"Y>(0.50,0.50) Y~(0.50,0.50) X>(0.50,0.50) X~(0.50,0.50) Y~(0.00,0.50) X~(0.00,0.50) Y~(0.00,1.00) Y<(0.00,1.00) Y! "
			"X~(0.00,1.00) X<(0.00,1.00) X! end ",
			0.f},
		{"a saved state (playing, looping, 3.2) on a stopped player: restarted there without a step; the next update goes on "
		 "from 3.2",
			5.f, {{"X", 3.f, 1.f}}, false,
			[](oCCinematicPlayer& p) {
				oSCinematicPlayState state;
				state.m_bIsPlaying = true;
				state.m_bIsLooping = true;
				state.m_fCurTime = 3.2f;
				// Puts the playhead at 3.2, inside X, but calls no hook: nothing stands before the
				// bar. X is entered in the next step, with 3.7 - 3 = 0.7 as its current time.
				p.ApplyState(state);
				PlayerTrace() += "| ";
				Step(p, 0.5f);
			},
			"| X>(0.50,0.70) X~(0.50,0.70) ", 3.7f},
		{"a fast-forward whose target is not after the playhead does nothing, and is not kept for later", 5.f, {{"A", 3.f, 1.f}}, false,
			[](oCCinematicPlayer& p) {
				p.Restart(false, 2.f, false);
				// The target 1 lies behind the playhead at 2, so the request is dropped. The steps
				// that follow only add 0 and 0.5, which ends at 2.5, before A starts.
				p.FastForwardToTimeAsap(1.f);
				Step(p, 0.f);
				Step(p, 0.5f);
			},
			"", 2.5f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		PlayerTrace().clear();
		oCCinematic cine;
		cine.SetDuration(c.m_fDuration);
		// Blocks go in by row order, which the rows with equal line and start depend on.
		for (oSBloc const& b : c.m_aBlocs)
			cine.AddBloc(MakeBloc(b));
		if (c.m_bStick)
			cine.AddBloc(MakeStick("Go", 2.f));
		cine.SortBlocsByLine();
		cine.LoadBlocsData();
		oSEndTrace ends;
		cine.GrabPlayer().m_oEndSignal.Add(&ends, &oSEndTrace::OnEnd);
		c.m_fnRun(cine.GrabPlayer());
		EXPECT_EQ(PlayerTrace(), c.m_szTrace);
		EXPECT_NEAR(cine.GetPlayer().GetTime(), c.m_fTime, 1e-5f);
		// No row may leave a request pending, whether it was carried out or dropped.
		EXPECT_FALSE(cine.GetPlayer().IsFastForwardRequested());
	}
}

// Durations the editor keeps out: the loop ends whatever the step, and a
// duration not above 0 never ends.
TEST(CinematicPlayer, LoopRemainderForAnyDuration)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fDuration;
		float m_fStep;
		bool m_bPlaying;
	};
	oSCase const cases[] = {
		{"tiny against the step: fmod, not 1e10 subtractions", 1e-6f, 1e4f, true},
		{"a remainder that falls on the end wraps once more to 0", 5.f, 15.f, true},
		{"0: time stays at 0, neither stops nor loops", 0.f, 3.f, true},
		{"below 0: never ends instead of wrapping forever", -1.f, 3.f, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCCinematic cine;
		cine.SetDuration(c.m_fDuration);
		// Looping is on, so a step past the end has to wrap instead of stopping the player.
		cine.GrabPlayer().Restart(true, 0.f, false);
		Step(cine.GrabPlayer(), c.m_fStep);
		EXPECT_EQ(cine.GetPlayer().IsPlaying(), c.m_bPlaying);
		float const t = cine.GetPlayer().GetTime();
		// The bound includes the duration itself. For a duration of -1 it is 0, not -1, because
		// the playhead does not follow a negative duration.
		EXPECT_LE(t, std::max(c.m_fDuration, 0.f));
	}
}

TEST(CinematicPlayer, FirstStartInAGameSceneProcessesOnTheFlyOnce)
{
	struct oSCount
	{
		unsigned m_uCalls = 0;
		void On(oCCinematic&) { ++m_uCalls; }
	} count;
	// The signal is static, shared by all players in the process, so the listener has to be taken
	// off again at the end of the test.
	oCCinematicPlayer::ms_oProcessOnTheFly.Add(&count, &oSCount::On);
	oCCinematic cine;
	// This start without a scene does not use up the one call: the first start with a scene still
	// makes it.
	cine.GrabPlayer().Restart(false, 0.f, false);
	EXPECT_EQ(count.m_uCalls, 0u) << "no scene: nothing to retime for";
	oCGameScene scene;
	cine.SetScene(&scene);
	cine.GrabPlayer().Restart(false, 0.f, false);
	cine.GrabPlayer().Restart(false, 0.f, false);
	EXPECT_EQ(count.m_uCalls, 1u);
	// The scene was declared after the cinematic and is destroyed first, so the cinematic lets go
	// of it here.
	cine.SetScene(nullptr);
	// count lives on this function's stack, and the static signal outlives it.
	oCCinematicPlayer::ms_oProcessOnTheFly.Remove(&count, &oSCount::On);
}

TEST(CinematicPlayer, TimelineEditing)
{
	PlayerTrace().clear();
	oCCinematic cine;
	EXPECT_EQ(cine.GetMaxBlocLine(), 0u);
	oICineBloc& first = MakeBloc({"same", 2.f, 1.f, 1});
	oICineBloc& top = MakeBloc({"top", 5.f, 1.f, 0});
	oICineBloc& second = MakeBloc({"same", 0.5f, 1.f, 1});
	cine.AddBloc(first);
	cine.AddBloc(top);
	cine.AddBloc(second);
	cine.SortBlocsByLine();
	EXPECT_EQ(cine.GetBlocs()[0], &top);
	EXPECT_EQ(cine.FindBlocByName(oCTStrLiteral<char>("same")), &second) << "the first in sorted order, not in adding order";
	EXPECT_EQ(cine.GetMaxBlocLine(), 1u);
	cine.MoveBlocUp(top);
	EXPECT_EQ(top.GetLine(), 0u) << "line 0 is the top";
	EXPECT_EQ(cine.GetBlocs()[0], &top);
	cine.MoveBlocUp(first);
	EXPECT_EQ(cine.GetBlocs()[0], &first) << "now on line 0, before the later start there";
	EXPECT_EQ(cine.GetBlocs()[1], &top);
	cine.MoveBlocDown(top);
	cine.MoveBlocDown(top);
	EXPECT_EQ(cine.GetBlocs()[2], &top);
	EXPECT_EQ(cine.GetMaxBlocLine(), 2u);

	// Fade points.
	oCTVector<oCVec2> points;
	// A marker point, so that a call which touches the list can be told from one that leaves it.
	points.AddCopy(oCVec2(9.f, 9.f));
	first.GetFadeInOutPoints(points, 0.f);
	ASSERT_EQ(points.GetLength(), 1u) << "no fade: left as it was";
	// The block lasts 1 s: the fade-in ends at 0.25, the fade-out begins at 1 - 0.25 = 0.75, and
	// the last point lies at 1 with height 0.
	first.GetFadeInOutPoints(points, 0.25f);
	ASSERT_EQ(points.GetLength(), 4u);
	EXPECT_EQ(points[1].m_fX, 0.25f);
	EXPECT_EQ(points[2].m_fX, 0.75f);
	EXPECT_EQ(points[3].m_fX, 1.f);
	EXPECT_EQ(points[3].m_fY, 0.f);

	// An entered block leaves with a zero time and comes back to the caller.
	cine.LoadBlocsData();
	// second starts at exactly 0.5, and the start belongs to the block, so the first step enters
	// it.
	cine.GrabPlayer().Restart(false, 0.5f, true);
	ASSERT_TRUE(second.IsEntered());
	// Drops the notes of the entry, so that only what RemoveBloc causes is compared.
	PlayerTrace().clear();
	EXPECT_TRUE(cine.RemoveBloc(second));
	EXPECT_EQ(PlayerTrace(), "same<(0.00,0.00) ");
	EXPECT_FALSE(second.IsDataLoaded());
	// RemoveBloc gave the block back, so the test frees it, with oDelete to match the oNew in
	// MakeBloc.
	oDelete(&second);

	// The registry lists the test blocks among what a cinematic can hold.
	oCTVector<oIMetaClass const*> classes;
	oCCinematic::GetAllBlocClasses(classes);
	EXPECT_TRUE(classes.Find(oCTRegisterClass<oCTraceDurationBloc>::MetaClass()));
	EXPECT_TRUE(classes.Find(oCTRegisterClass<oCStickTimeBloc>::MetaClass()));
}

// A paused cinematic still has entered blocks; whatever ends it (unloading
// its data, its destruction) exits them, so blocks that undo global state on
// exit always do.
TEST(CinematicPlayer, EnteredBlocksExitWhenTheCinematicGoes)
{
	for (bool unloadFirst : {true, false})
	{
		SCOPED_TRACE(unloadFirst ? "unload" : "destruction without loaded data");
		PlayerTrace().clear();
		{
			// The inner scope destroys the cinematic before the trace is compared. In the second
			// pass that destruction is the only thing that can exit the block.
			oCCinematic cine;
			cine.AddBloc(MakeBloc({"A", 0.f, 2.f}));
			if (unloadFirst)
				cine.LoadBlocsData();
			// Enters A at once, also in the pass that loads no data: entering does not depend on
			// LoadBlocsData.
			cine.GrabPlayer().Restart(false, 0.f, true);
			cine.GrabPlayer().Pause();
			// Cleared after the pause, so the trace holds only what comes from unloading or
			// destruction.
			PlayerTrace().clear();
			if (unloadFirst)
				cine.UnloadBlocsData();
		}
		EXPECT_EQ(PlayerTrace(), "A<(0.00,0.00) ");
	}
}

// Stored cinematics that cannot be played as written: the read fails, with
// an error, and leaves no block behind.
TEST(CinematicPlayer, BrokenStoredCinematicsAreRefused)
{
	// Types a stored file around the parts a case supplies. Three classes are fixed, so extra
	// class lines start at Class3. Their number is counted from the line ends: one extra line
	// gives 4. Each extra line must therefore end in exactly one line break.
	auto file = [](std::string const& classes, std::string const& objects, unsigned singles) {
		return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=" + std::to_string(3 + std::count(classes.begin(), classes.end(), '\n')) +
			   "\n*Class0=oISerializable[1941868](1.0)\n*Class1=oCCinematic[20520020](1.2)<[1941868]\n"
			   "*Class2=oICineBloc[20520188](1.4)<[1941868]\n" +
			   classes + "*Objects=" + std::to_string(singles) + "\n" + objects;
	};
	struct oSCase
	{
		char const* m_szWhy;
		std::string m_sFile;
	};
	// The two block cases store the bad block as object 0 and point the cinematic's single slot at
	// it. The other two have no blocks and fail in the cinematic's own fields.
	oSCase const cases[] = {
		{"a block class nobody registered",
			file("*Class3=oCNoSuchBloc[95599](1.0)<[20520188]\n",
				"*SingleObject0=C3\nSingleObject0=C3\n{\nf|(null)=1\nb|(null)=1\ns|(null)=X\nu|(null)=0\n}\nObject=C1\n{\n"
				"u|Vector.Length=1\nVector[0]=&0\nf|(null)=5\nb|(null)=0\n}\n",
				1)},
		{"a block whose start is not a number",
			file("*Class3=oIDurationCineBloc[20520189](1.0)<[20520188]\n*Class4=oCTraceDurationBloc[95511](1.0)<[20520189]\n",
				"*SingleObject0=C4\nSingleObject0=C4\n{\nf|(null)=nan\nb|(null)=1\ns|(null)=X\nu|(null)=0\nf|(null)=1\n}\nObject=C1\n{\n"
				"u|Vector.Length=1\nVector[0]=&0\nf|(null)=5\nb|(null)=0\n}\n",
				1)},
		{"truncated after the blocks", file("", "Object=C1\n{\nu|Vector.Length=0\n}\n", 0)},
		{"a duration that is not a number", file("", "Object=C1\n{\nu|Vector.Length=0\nf|(null)=nan\nb|(null)=0\n}\n", 0)},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCCinematic cine;
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(cine, c.m_sFile, false));
		testing::internal::GetCapturedStderr();
		// An empty list passes as well as one with null slots; only a block that can be reached
		// counts as left behind.
		for (oICineBloc const* b : cine.GetBlocs())
			EXPECT_EQ(b, nullptr) << "no half-read block stays playable";
		cine.GrabPlayer().Restart(false, 0.f, true); // and playing what is left does not crash
	}
}

// A skip that runs through a stick block that holds the player (entered by
// the skip, or entered before it) leaves the player free: only a stop would
// release it otherwise. A looping cinematic holds again on its next lap.
TEST(CinematicPlayer, SkipThroughAStickBlockReleasesThePlayer)
{
	for (bool heldBefore : {false, true})
	{
		SCOPED_TRACE(heldBefore ? "held before the skip" : "entered by the skip");
		oCCinematic cine;
		cine.AddBloc(MakeStick("Go", 2.f));
		cine.LoadBlocsData();
		oCCinematicPlayer& player = cine.GrabPlayer();
		player.Restart(true, 0.f, false);
		// The stick block starts at 2: a step of 2.5 enters it and holds the player there, while a
		// step of 1 stops short of it.
		Step(player, heldBefore ? 2.5f : 1.f);
		EXPECT_EQ(player.IsStuck(), heldBefore);
		player.FastForwardToTimeAsap(3.f);
		// Both passes end at the target 3, beyond the stick block. The delta is 0, so the movement
		// comes from the skip alone.
		Step(player, 0.f);
		EXPECT_FALSE(player.IsStuck());
		EXPECT_FLOAT_EQ(player.GetTime(), 3.f);
		Step(player, 2.5f); // wraps to 0.5
		// From 0.5 to 2.5, over the block's start at 2 again. The release by the skip did not
		// carry over to this lap.
		Step(player, 2.f);
		EXPECT_TRUE(player.IsStuck()) << "the next lap holds again";
	}
}
