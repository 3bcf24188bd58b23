// The blocks that act on level objects and on time, in a running scene:
// float ramps and noise handed to a method, the cine controller driving a
// second cinematic, named events, game calls and method calls in normal play
// and under a skip, the level-load block, and their old stored forms.
#include <cmath>
#include <filesystem>

#include "Cinematic/oFloatRampCineBlocs.h"
#include "Cinematic/oTimeControlBlocs.h"
#include "CinematicGame/oCineGoBlocs.h"
#include "CinematicGameTestTypes.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Math/Curves/oRamp.h"
#include "Math/Vectors/oNoise.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Support/TestFiles.h"
#include "Support/TestResourceRoot.h"
#include "Support/TestSerialization.h"

namespace
{
	// Fills in both halves a delegate needs, the name of the object to call and the id of the
	// method. The object is given by name, so a block can be aimed before the level has entered
	// the scene.
	void Aim(oCGoDelegate& delegate, unsigned methodId)
	{
		delegate.GrabTarget().SetTargetName(oCTStrLiteral<char>("Counter"));
		delegate.SetMethodId(methodId);
	}
} // namespace

// --- float ramps ------------------------------------------------------------------------------

TEST_F(CinematicGameScene, RampMethodPassesTheScaledCurve)
{
	// The block spans 0 to 2 s and keeps its default curve, which climbs from 0 to 1, so the
	// values handed on run from 0 to the magnitude.
	oCFloatRampMethodCineBloc& ramp = oCineTestBloc<oCFloatRampMethodCineBloc>(Cine(), "Ramp", 0.f, 2.f);
	ramp.m_fMagnitude = 3.f;
	Aim(ramp.m_oDelegate, oCCountTestGo::c_uSetId);
	Enter();
	m_pCine->Sc_PlayCinematic();
	// Playing already hands over one value at time 0. The four steps then add those for 0.5, 1.0,
	// 1.5 and 2.0, so index 2 is half of the curve times 3, or 1.5, and index 4 is the whole 3.
	m_oRun.Steps(4, 0.5f);
	ASSERT_EQ(m_pCounter->m_afValues.size(), 5u) << "the entering step and four more";
	EXPECT_FLOAT_EQ(m_pCounter->m_afValues[2], 1.5f) << "block time 1.0";
	EXPECT_FLOAT_EQ(m_pCounter->m_afValues[4], 3.f) << "block time 2.0";
}

// Methods named by stored ids: only one taking exactly one float is called.
TEST_F(CinematicGameScene, MethodBlocksRefuseAnotherSignature)
{
	// The text of a row is also the name of its block, so the checks on the error output can tell
	// which block a message came from.
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uMethod;
		bool m_bCalled;
	};
	oSCase const cases[] = {
		{"one float: called", oCCountTestGo::c_uSetId, true},
		{"no argument: refused", oCCountTestGo::c_uCountId, false},
		{"two floats: refused", oCCountTestGo::c_uPairId, false},
		{"an id no method has: silent", 1234u, false},
	};
	std::vector<oCFloatNoiseMethodCineBloc*> blocs;
	for (oSCase const& c : cases)
	{
		// All four blocks cover the same second and aim at the same object. A call that gets
		// through therefore shows in the shared counters, whichever block made it.
		oCFloatNoiseMethodCineBloc& noise = oCineTestBloc<oCFloatNoiseMethodCineBloc>(Cine(), c.m_szWhy, 0.f, 1.f);
		Aim(noise.m_oDelegate, c.m_uMethod);
		blocs.push_back(&noise);
	}
	Enter();
	// Capturing starts after the level has entered, so only what is printed while the cinematic
	// plays is judged.
	testing::internal::CaptureStderr();
	m_pCine->Sc_PlayCinematic();
	m_oRun.Steps(2, 0.25f);
	std::string const errors = testing::internal::GetCapturedStderr();
	EXPECT_EQ(m_pCounter->m_uCalls, 0u);
	EXPECT_EQ(m_pCounter->m_afValues.size(), 3u) << "only the one-float block, in each of three steps";
	EXPECT_NE(errors.find("no argument: refused"), std::string::npos) << errors;
	EXPECT_NE(errors.find("two floats: refused"), std::string::npos);
	EXPECT_EQ(errors.find("silent"), std::string::npos);
	// The search resumes one character past the first hit, so finding nothing means the message
	// was printed a single time although the block was updated in several steps. It relies on the
	// check two lines up: with no first hit the start would wrap round to 0 and this line would
	// pass as well.
	EXPECT_EQ(errors.find("two floats: refused", errors.find("two floats: refused") + 1), std::string::npos) << "once, not per frame";
}

TEST(FloatRampBlocs, CurveNoiseAndFades)
{
	// No scene is needed here, as the blocks are evaluated directly from a time. The ramp block
	// lies at 10 to 12 s, so 11 s is half-way.
	oCBasicFloatRampCineBloc basic;
	basic.SetStartTime(10.f);
	basic.SetDuration(2.f);
	EXPECT_EQ(basic.EvaluateAtCinematicTime(9.f), 0.f) << "before: the value at the start";
	EXPECT_EQ(basic.EvaluateAtCinematicTime(13.f), 1.f) << "after: the value at the end";
	EXPECT_FLOAT_EQ(basic.EvaluateAtCinematicTime(11.f), 0.5f);

	oCFloatNoiseMethodCineBloc noise;
	noise.SetDuration(0.5f);
	noise.m_fMean = 2.f;
	noise.m_fMagnitude = 4.f;
	// Rebuilds the noise without mean or fades, for comparison with the block. The factor 4 must
	// match the magnitude passed as the second argument of the calls below, and the frequency and
	// phase are read from the block at the time of the call.
	auto raw = [&](float t) { return oCPerlinNoise1d::InterpolatedNoise25(noise.m_fFrequency * t - noise.m_fPhase) * 4.f; };
	EXPECT_EQ(noise._EvaluateAt(0.f, 4.f, 2.f), 2.f) << "faded in from the mean exactly";
	EXPECT_EQ(noise._EvaluateAt(0.5f, 4.f, 2.f), 2.f) << "faded out to the mean exactly";
	// The block lasts 0.5 s with fades of 0.3 s, so the two overlap between 0.2 and 0.3 s. At 0.25
	// s both could apply, yet only the fade-in factor 0.25 / 0.3 is expected, not the product of
	// the two.
	EXPECT_FLOAT_EQ(noise._EvaluateAt(0.25f, 4.f, 2.f), raw(0.25f) * 0.25f / 0.3f + 2.f) << "below the fade-in: that rule only";
	// At 0.4 s the fade-in is over and 0.1 s is left, which gives the factor 0.1 / 0.3.
	EXPECT_FLOAT_EQ(noise._EvaluateAt(0.4f, 4.f, 2.f), raw(0.4f) * (0.5f - 0.4f) / 0.3f + 2.f) << "past 0.2 and the fade-in: fade-out";
	oCTVector<oCVec2> points;
	noise.GetUiPoints(points);
	EXPECT_EQ(points.GetLength(), 6u) << "floor(0.5 / 0.1) + 1";
	noise.m_fFadeInDuration = 0.f;
	EXPECT_TRUE(std::isfinite(noise._EvaluateAt(0.f, 4.f, 2.f))) << "no fade: no division by it";

	// A noise block of version 1.0 stores no fades: they keep 0.3 s.
	noise.m_fFadeInDuration = 0.7f;
	// The fades get two different values that are not the default, so each has its own
	// recognisable line in the text, and a result of 0.3 can't come from what was saved.
	noise.m_fFadeOutDuration = 0.8f;
	std::string text = oTestSaveObject(noise, false);
	for (char const* line : {"f|(null)=0.699999988\n", "f|(null)=0.800000012\n"})
	{
		// The whole line goes, with its line break, so the following fields move up into the place
		// they had in the older layout.
		size_t const at = text.find(line);
		ASSERT_NE(at, std::string::npos) << text;
		text.erase(at, std::string(line).size());
	}
	// Only the version digits differ, and both strings are 16 characters long. Without this change
	// the reader would expect the two erased fields.
	text.replace(text.find("[119976522](1.1)"), 16, "[119976522](1.0)");
	oCFloatNoiseMethodCineBloc old;
	ASSERT_TRUE(oTestLoadObject(old, text, false)) << text;
	EXPECT_EQ(old.m_fFadeInDuration, 0.3f);
	EXPECT_EQ(old.m_fFadeOutDuration, 0.3f);
	EXPECT_EQ(old.m_fMean, 2.f);
}

// Writes what a float ramp block of minor 0 stored: the duration block part,
// then an old float ramp.
class oCOldRampBlocWriter : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCOldRampBlocWriter, oIDurationCineBloc, 95595)
public:
	oCOldRampBlocWriter() : oIDurationCineBloc(2.f) {}
	bool Serialize(oISerializer& s) override
	{
		// The order of the two parts is the stored layout. If the base part fails, the ramp is not
		// processed and the failure is returned.
		return oIDurationCineBloc::Serialize(s) && oSTSerialize<oCFloatRamp>::Serialize(s, m_oRamp, nullptr);
	}
	oCFloatRamp m_oRamp;
};
// clang-format off
void oCOldRampBlocWriter::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCOldRampBlocWriter)
// clang-format on

TEST(FloatRampBlocs, AVersion10RampPlaysItsConvertedCurve)
{
	oCOldRampBlocWriter writer;
	writer.m_oRamp.SetOrInsertAt(0.f, 4.f);
	writer.m_oRamp.SetOrInsertAt(1.f, 2.f);
	std::string text = oTestSaveObject(writer, false);
	// The writer's class becomes the two ramp classes at version 1.0; the
	// concrete one takes the next class index.
	size_t const count = text.find("*Classes=") + 9;
	// The number after "*Classes=" is cut out as text, from just behind the nine characters of the
	// label to the end of the line.
	size_t const countEnd = text.find('\n', count);
	// Class indices count from 0, so the old class count is also the first free index. With five
	// classes, 0 to 4, the text "5" serves both as the old count and as the index of the class
	// added below.
	std::string const next = text.substr(count, countEnd - count);
	text.replace(count, next.size(), std::to_string(std::stoi(next) + 1));
	std::string const row = "oCOldRampBlocWriter[95595](1.0)<[20520189]";
	size_t const at = text.find(row);
	ASSERT_NE(at, std::string::npos) << text;
	size_t const lineStart = text.rfind("*Class", at);
	// Takes the digits between "*Class" and the equals sign before the class name. For "*Class3="
	// the name starts 8 characters into the line, and 8 - 7 leaves one digit.
	std::string const index = text.substr(lineStart + 6, at - lineStart - 7);
	// The writer's own row turns into the intermediate ramp class at the same index, so what the
	// writer stored is now read as that class's part.
	text.replace(at, row.size(), "oIFloatRampCineBloc[119975288](1.0)<[20520189]");
	// The concrete class goes in right before the objects section, as the last row of the table,
	// and names the row changed above as its base.
	text.insert(text.find("*Objects="), "*Class" + next + "=oCBasicFloatRampCineBloc[231608989](1.0)<[119975288]\n");
	// The object must now be of the concrete class. The line break in the search text keeps index
	// 1 from matching 10, and it stays in place because only 8 characters plus the digits are
	// replaced.
	text.replace(text.find("Object=C" + index + "\n"), 8 + index.size(), "Object=C" + next);
	oCBasicFloatRampCineBloc old;
	ASSERT_TRUE(oTestLoadObject(old, text, false)) << text;
	EXPECT_EQ(old.GetDuration(), 2.f);
	// The old ramp was keyed from 0 to 1 and the block lasts 2 s, so the curve is spread over the
	// block: block time 1 is ramp time 0.5, midway between 4 and 2.
	EXPECT_FLOAT_EQ(old.EvaluateRampAt(0.f), 4.f);
	EXPECT_FLOAT_EQ(old.EvaluateRampAt(1.f), 3.f) << "half-way";
	EXPECT_FLOAT_EQ(old.EvaluateRampAt(2.f), 2.f);
}

// --- cine controller --------------------------------------------------------------------------

TEST(CineControlerBloc, TargetTimes)
{
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bStretch, m_bLoop;
		float m_fBlocDuration, m_fTargetDuration, m_fBlocTime, m_fExpected;
	};
	// Stretching scales by the ratio of the durations: 0.5 / 2 x 8 = 2. Looping keeps the
	// remainder: 7.5 less two rounds of 3 s is 1.5. The two zero rows guard the division and the
	// remainder.
	oSCase const cases[] = {
		{"stretch 2 s over 8 s: a quarter in", true, false, 2.f, 8.f, 0.5f, 2.f},
		{"stretch: the block's end is the target's end", true, false, 2.f, 8.f, 2.f, 8.f},
		{"stretch clamps past the block", true, false, 2.f, 8.f, 3.f, 8.f},
		{"loop over 3 s: 7.5 is 1.5", false, true, 1.f, 3.f, 7.5f, 1.5f},
		{"neither: the block time as it stands", false, false, 1.f, 3.f, 7.5f, 7.5f},
		{"stretch over a zero block duration: 0, not a playhead that is not a number", true, false, 0.f, 8.f, 0.f, 0.f},
		{"loop over a zero target duration: 0, not a NaN remainder", false, true, 1.f, 0.f, 7.5f, 0.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCCineControlerCineBloc bloc;
		bloc.m_bStretch = c.m_bStretch;
		bloc.m_bLoop = c.m_bLoop;
		bloc.SetDuration(c.m_fBlocDuration);
		EXPECT_FLOAT_EQ(bloc.ComputeTargetTime(c.m_fBlocTime, c.m_fTargetDuration), c.m_fExpected);
	}
}

TEST_F(CinematicGameScene, CineControlerDrivesAnotherCinematic)
{
	// The second cinematic sits in the same level and is found by its name. Nothing in this test
	// plays it, so the time it shows comes from the controller.
	oCCinematicGo& target = *oTestAddNamedGo<oCCinematicGo>(m_oLevel, "Target");
	oCCinematic& targetCine = target.GrabCpt().GrabCinematic();
	targetCine.SetDuration(3.f);
	// The traced block covers 1.0 to 1.5 s of the target's time, so after three steps the trace
	// holds its entering and update at 1.0 and one more update at 1.5.
	oCineTestBloc<oCGoTraceBloc>(targetCine, "T", 1.f, 0.5f);
	oCCineControlerCineBloc& ctl = oCineTestBloc<oCCineControlerCineBloc>(Cine(), "Ctl", 0.f, 4.f);
	ctl.m_pCineGo.SetTargetName(oCTStrLiteral<char>("Target"));
	struct oSEnds
	{
		unsigned m_uCount = 0;
		void OnEnd(oCCinematicPlayer const&) { ++m_uCount; }
	} ends;
	// The listener is a local object, registered before the run so that no end signal is missed.
	targetCine.GrabPlayer().m_oEndSignal.Add(&ends, &oSEnds::OnEnd);
	Enter();
	m_pCine->Sc_PlayCinematic();
	m_oRun.Steps(3, 0.5f);
	EXPECT_FLOAT_EQ(targetCine.GetPlayer().GetTime(), 1.5f) << "driven, though it does not play";
	EXPECT_EQ(oCineGameTrace(), "T>(0.00,0.00) T~(0.00,0.00) T~(0.50,0.50) ") << "each frame one step of the frame delta";
	m_oRun.Steps(3, 0.5f);
	EXPECT_EQ(ends.m_uCount, 1u) << "its step reached its end at 3 s";
	// Nine steps make 4.5 s, past the controller's own end at 4 s.
	m_oRun.Steps(3, 0.5f);
	EXPECT_FALSE(ctl.IsEntered());
	EXPECT_EQ(targetCine.GetPlayer().GetTime(), 0.f) << "stopped when the controller exits";
}

// --- named events, game calls, method calls ------------------------------------------------------

TEST_F(CinematicGameScene, NamedEventsReachTheirTargetAndAMissingOneIsSkipped)
{
	// The block with the missing target comes first in time. Had it stopped the cinematic, neither
	// the event at 1 s nor the traced block at 1.5 s would be reached.
	oCGoNamedEventCineBloc& missing = oCineTestBloc<oCGoNamedEventCineBloc>(Cine(), "Lost", 0.5f);
	missing.m_pTarget.SetTargetName(oCTStrLiteral<char>("Nobody"));
	missing.m_sEventName = "Hello";
	oCGoNamedEventCineBloc& event = oCineTestBloc<oCGoNamedEventCineBloc>(Cine(), "Say", 1.f);
	event.m_pTarget.SetTargetName(oCTStrLiteral<char>("Counter"));
	event.m_sEventName = "Open";
	oCineTestBloc<oCGoTraceBloc>(Cine(), "After", 1.5f, 0.5f);
	Enter();
	m_pCine->Sc_PlayCinematic();
	m_oRun.Steps(4, 0.5f);
	ASSERT_EQ(m_pCounter->m_asEvents.size(), 1u);
	EXPECT_EQ(m_pCounter->m_asEvents[0], "Open");
	EXPECT_NE(oCineGameTrace().find("After>"), std::string::npos) << "the cinematic went on";
}

TEST_F(CinematicGameScene, GameCallsFireDuringASkipUnlessIgnored)
{
	oCCineBlocGameCall& fired = oCineTestBloc<oCCineBlocGameCall>(Cine(), "Fired", 2.f);
	fired.m_oGameSignal.CreateCall(*oCTRegisterClass<oCCountTestCall>::MetaClass());
	oCCineBlocGameCall& ignored = oCineTestBloc<oCCineBlocGameCall>(Cine(), "Ignored", 2.5f);
	ignored.m_bIgnoreOnSkip = true;
	ignored.m_oGameSignal.CreateCall(*oCTRegisterClass<oCCountTestCall>::MetaClass());
	Enter();
	// The counter is static and so shared by all calls of this class, and has to start from a
	// known value.
	oCCountTestCall::ms_uCalls = 0;
	m_pCine->Sc_PlayCinematic();
	// One second in, both blocks are still ahead, so it is the skip that passes over them.
	m_oRun.Step(1.f);
	Player().FastForwardToTimeAsap(Cine().GetDuration());
	m_oRun.Step(0.1f);
	EXPECT_FALSE(m_pCine->IsPlayingCinematic()) << "skipped to the end";
	m_oRun.Step(0.1f); // the delayed-call step runs the queued call
	EXPECT_EQ(oCCountTestCall::ms_uCalls, 1u);
	// Played normally, both fire.
	m_pCine->Sc_PlayCinematic();
	// Six seconds cover both blocks. The counter is not reset, so the one call from the skip and
	// two more give 3.
	m_oRun.Steps(30, 0.2f);
	EXPECT_EQ(oCCountTestCall::ms_uCalls, 3u);
}

TEST_F(CinematicGameScene, DelegateFlagsOnSkipAndOnEveryUpdate)
{
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bDuration, m_bIgnore, m_bSkipOnly, m_bEveryUpdate, m_bSkip;
		unsigned m_uCalls;
	};
	// Played rows run through the block in 0.25 s steps, skipped rows jump over it from 0.5 s. The
	// seven calls of the row with every update are one for the entering and six for updates, the
	// first of them in the entering step itself.
	oSCase const cases[] = {
		{"instant, played: called on entering", false, false, false, false, false, 1},
		{"instant, skipped: called once, on entering", false, false, false, false, true, 1},
		{"call on skip only, played: never", false, false, true, false, false, 0},
		{"call on skip only, skipped: once, after the skip", false, false, true, false, true, 1},
		{"ignore on skip, played: called", false, true, false, false, false, 1},
		{"ignore on skip, skipped: left out", false, true, false, false, true, 0},
		{"ignore and skip only, skipped: left out", false, true, true, false, true, 0},
		{"duration, played: on entering only", true, false, false, false, false, 1},
		{"duration, every update in 0.25 s steps over [1, 2]: entering, then each update from the entering step to the exit",
			true, false, false, true, false, 7},
		{"duration, skipped: entered, once", true, false, false, false, true, 1},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// Stops the previous row's run before its blocks are replaced, so no block is exchanged
		// while the cinematic is playing it.
		m_pCine->Sc_StopCinematic();
		oCCinematic fresh;
		Cine().CopyFrom(fresh); // no block left from the previous row
		// The two block classes have different flags, so each branch sets its own, and the shared
		// steps go on through the base class.
		oICineBloc* bloc = nullptr;
		if (c.m_bDuration)
		{
			oCCineBlocDelegateDuration& d = *oNew<oCCineBlocDelegateDuration>();
			d.SetDuration(1.f);
			d.m_bIgnoreOnSkip = c.m_bIgnore;
			d.m_bCallOnEveryUpdate = c.m_bEveryUpdate;
			Aim(d.m_oDelegate, oCCountTestGo::c_uCountId);
			bloc = &d;
		}
		else
		{
			oCCineBlocDelegate& d = *oNew<oCCineBlocDelegate>();
			d.m_bIgnoreOnSkip = c.m_bIgnore;
			d.m_bCallOnSkipOnly = c.m_bSkipOnly;
			Aim(d.m_oDelegate, oCCountTestGo::c_uCountId);
			bloc = &d;
		}
		bloc->SetStartTime(1.f);
		// The level enters the scene on the first row only. Later rows find it there already and
		// must not add it a second time.
		if (!m_oLevel.IsInList())
			Enter();
		Cine().AddBloc(*bloc);
		m_pCounter->m_uCalls = 0;
		m_pCine->Sc_PlayCinematic();
		// Stops at 0.5 s, before the block starts at 1 s, so a skip asked for now passes over all
		// of it.
		m_oRun.Steps(2, 0.25f);
		if (c.m_bSkip)
			Player().FastForwardToTimeAsap(Cine().GetDuration());
		m_oRun.Steps(24, 0.25f);
		EXPECT_EQ(m_pCounter->m_uCalls, c.m_uCalls);
	}
}

TEST(CineGoBlocs, StoredFormOfVersion10DelegateHasBothFlagsOff)
{
	oCCineBlocDelegate bloc;
	// Both flags are saved as true, the opposite of what is expected after loading, and give two
	// identical lines to cut out.
	bloc.m_bIgnoreOnSkip = true;
	bloc.m_bCallOnSkipOnly = true;
	std::string text = oTestSaveObject(bloc, false);
	// The two flags are the last fields of the object.
	for (int i = 0; i < 2; ++i)
	{
		// Searching from the back finds the last such line, so fields of the same form further up
		// stay. The line has 11 characters with its break.
		size_t const at = text.rfind("b|(null)=1\n");
		ASSERT_NE(at, std::string::npos);
		text.erase(at, 11);
	}
	text.replace(text.find("[111025162](1.2)"), 16, "[111025162](1.0)");
	oCCineBlocDelegate old;
	ASSERT_TRUE(oTestLoadObject(old, text, false)) << text;
	EXPECT_FALSE(old.m_bIgnoreOnSkip);
	EXPECT_FALSE(old.m_bCallOnSkipOnly);
}

// --- level load -------------------------------------------------------------------------------

// A resource root holding one level "Extra" with a counter object.
class LevelLoadBloc : public CinematicGameScene
{
protected:
	void SetUp() override
	{
		CinematicGameScene::SetUp();
		std::filesystem::create_directories(m_oDir.File("Levels"));
		ASSERT_TRUE(m_oDir.Write("EngineSettings.ini", "[Debug]\nUseRscCache = 0\n"));
		ASSERT_TRUE(m_oDir.Write("Levels/Archive.ini", "[Updates]\nWatchUpdates = 0\nLoadOnDemand = 1\n"));
		{
			// A separate scene writes the level file and is gone at the end of this scope, before
			// the resource root is opened.
			oCGameScene scene;
			oCStreamedGameLevel& streamed = scene.GrabStreamer().AddStreamedLevel(oCTStrLiteral<char>("Extra"), Ref());
			oTestAddNamedGo<oCCountTestGo>(streamed.GrabLevel(), "Streamed");
			ASSERT_TRUE(streamed.GrabLevel().SaveToTextFile(
				oCTStr<char>(m_oDir.File("Levels/Extra.level.ot").c_str()), false, &streamed.GrabIdentifier(), &streamed.GrabLinks()));
			scene.GrabStreamer().DestroyStreamedLevel(streamed);
		}
		// The settings and the level must be on disk by now, as this is where the root is opened.
		ASSERT_TRUE(oOpenResourceRoot(m_oDir.c_str()));
		// Only the text form of the level was written above, so the request rules out a cooked
		// one.
		m_oRun.GrabScene().GrabStreamer().SetRequest(oCRscRequest(oCRscRequest::Default | oCRscRequest::NeverCooked));
	}
	void TearDown() override
	{
		// Taken down from the user to the provider: the run stops, the streamed levels go, and
		// only then are the library and archive managers shut down.
		m_oRun.Stop();
		m_oRun.GrabScene().GrabStreamer().RemoveAllMasterLevels();
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
	}
	static oCResourceRef Ref() { return oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Extra.level.ot")); }
	// Counts the levels the streamer holds. The block under test adds one and takes it away, so
	// the count shows whether it is in.
	unsigned Masters() { return m_oRun.GrabScene().GetStreamer().GetMasterLevels().GetLength(); }

	oCTestTempDir m_oDir;
};

TEST_F(LevelLoadBloc, StreamedWhileInsideAndInOneFrameWhenSkippedOver)
{
	oCLevelLoadBloc& load = oCineTestBloc<oCLevelLoadBloc>(Cine(), "Load", 1.f, 1.f);
	load.m_rrStream = Ref();
	Enter();
	m_pCine->Sc_PlayCinematic();
	// The block covers 1 to 2 s. Three steps end at 1.5 s inside it, two more at 2.5 s behind it.
	m_oRun.Steps(3, 0.5f);
	EXPECT_EQ(Masters(), 1u) << "inside the block";
	EXPECT_NE(m_oRun.GrabScene().FindGameObjectByName(oCTStrLiteral<char>("Streamed")), nullptr);
	m_oRun.Steps(2, 0.5f);
	EXPECT_EQ(Masters(), 0u) << "left with the block";
	EXPECT_EQ(m_oRun.GrabScene().FindGameObjectByName(oCTStrLiteral<char>("Streamed")), nullptr);

	// Skipped over from 0.5 to the end: added and removed within the skip.
	m_pCine->Sc_PlayCinematic();
	m_oRun.Step(0.5f);
	Player().FastForwardToTimeAsap(Cine().GetDuration());
	// A skip adds and removes the level within one step, so the count alone would look the same if
	// loading had failed. An empty error output tells the two apart.
	testing::internal::CaptureStderr();
	m_oRun.Step(0.1f);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the level loaded";
	EXPECT_EQ(Masters(), 0u);
	EXPECT_FALSE(m_pCine->IsPlayingCinematic());
	// A skip that ends inside the block leaves the level in.
	m_pCine->Sc_PlayCinematic();
	Player().FastForwardToTimeAsap(1.5f);
	m_oRun.Step(0.1f);
	EXPECT_EQ(Masters(), 1u);
	EXPECT_TRUE(load.IsEntered());
}
