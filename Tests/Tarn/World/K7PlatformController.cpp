// The moving platform in a level of the game scene: its end snapping, the
// pause before each move, the rotating steps and their angle's range, going
// home when deactivated, the curve kind moving while inactive, the heroes'
// detection box of dynamic mode and the sub-steps of a frame, and the stored
// forms of its settings.

#include "K7WorldFixture.h"
#include "LegacyForms.h"

#include <cmath>
#include <vector>

#include "Game/Cameras/oCurve3dGo.h"
#include "Support/SceneRunner.h"
#include "Support/TestReflection.h"
#include "Tarn/World/oK7EntityCpntPlatformController.h"

namespace
{
	using oCPlatformCpnt = oCK7EntityCpntPlatformController;
	using oSKind = oSK7EntityCpntPlatformKind;
	constexpr float c_fPlatformTestPi = 3.1415927f;
	// Twenty frames a second. At the 1 m/s these tests expect of a platform, one frame moves it
	// 0.05 m, which is the scale for the position tolerances below.
	constexpr float c_fPlatformDt = 0.05f;

	// The three checks are non-fatal, so one call can report more than one axis. A failure names a
	// line of this helper, so `why` is what tells which call it came from.
	void ExpectNear(oCVec3 const& a, oCVec3 const& b, char const* why, float tolerance = 1e-3f)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tolerance) << why;
		EXPECT_NEAR(a.m_fY, b.m_fY, tolerance) << why;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance) << why;
	}

	// Each test builds settings with NewSettings, hands them to Place, then advances time with Run
	// or Frame and reads the result from the component or from Where. m_pSpawner holds the latest
	// platform placed; a test that places several removes the level and the spawner itself between
	// two rounds.
	class K7PlatformController : public K7WorldFixture
	{
	protected:
		// Fields not set here keep the class's defaults, so a test states just what it depends on.
		// Activation on start lets the platform run without a further call.
		static oCK7EntityCpntPlatformControllerSettings* NewSettings(oSKind::EType kind)
		{
			auto* s = oNew<oCK7EntityCpntPlatformControllerSettings>();
			s->SetName(oCTStrLiteral<char>("Platform"));
			s->SetActivateOnStart(true);
			s->m_eKind = kind;
			return s;
		}
		// The platform placed at `at`, the level added and one frame run.
		oCPlatformCpnt* Place(oCK7EntityCpntPlatformControllerSettings* s, oCVec3 const& at = oCVec3(0.f, 0.f, 0.f))
		{
			m_pSpawner = &AddSpawner("Board", {s}, at);
			AddLevel();
			return FindOn<oCPlatformCpnt>(*m_pSpawner);
		}
		// Needs a successful Place first: neither the spawner nor its entity is checked for null.
		oCVec3 Where() const { return m_pSpawner->GetEntity()->GetPosition(); }
		void Run(float seconds)
		{
			// The margin absorbs the rounding of the summed steps. Run(0.5f) makes ten frames;
			// without it, a sum just under 0.5 after the tenth would add an eleventh and move the
			// platform 0.05 m too far.
			for (float t = 0.f; t < seconds - 1e-4f; t += c_fPlatformDt)
				Frame(c_fPlatformDt);
		}
		// The name "Path" is what a test gives to the settings' m_oCurve to find this curve. Call
		// it before Place, which adds the level. The curve belongs to the level rather than to the
		// platform, so it survives the removal of a spawner.
		oCCurve3dGo* AddCurve(std::initializer_list<oCVec3> points)
		{
			oCCurve3dGo* curve = oTestAddNamedGo<oCCurve3dGo>(m_oLevel, "Path");
			oCLine3d line;
			for (oCVec3 const& p : points)
				line.AddPoint(p);
			curve->_ControlLineModified(line);
			return curve;
		}

		oCEntitySpawnerGo* m_pSpawner = nullptr;
	};
} // namespace

TEST_F(K7PlatformController, TargetsWithinATenthOfTheStartOnXOrZAreSnapped)
{
	struct Row
	{
		char const* m_szWhy;
		oCVec3 m_v3Target, m_v3End;
	};
	// No coordinate is zero and X differs from Z, so an end snapped to the origin or to the wrong
	// axis would show.
	oCVec3 const start(2.f, 1.f, 3.f);
	Row const rows[] = {
		{"X 0.09 off: snapped, Z kept", oCVec3(2.09f, 1.f, 8.f), oCVec3(2.f, 1.f, 8.f)},
		{"Z 0.05 off: snapped, X kept", oCVec3(6.f, 1.f, 2.95f), oCVec3(6.f, 1.f, 3.f)},
		{"both 0.2 off: kept", oCVec3(2.2f, 4.f, 3.2f), oCVec3(2.2f, 4.f, 3.2f)},
		{"Y is never snapped", oCVec3(2.01f, 1.05f, 3.01f), oCVec3(2.f, 1.05f, 3.f)},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = NewSettings(oSKind::GoBackAndForth);
		s->m_v3WorldTarget = row.m_v3Target;
		oCPlatformCpnt* platform = Place(s, start);
		ASSERT_NE(platform, nullptr);
		ExpectNear(platform->GetStart(), start, "the placed position");
		// Much tighter than the default tolerance: a snapped coordinate must equal the start's,
		// and one left alone must come through unchanged.
		ExpectNear(platform->GetEnd(), row.m_v3End, "the end", 1e-6f);
		// The round is undone in order: the level leaves the scene, the spawner leaves the level,
		// then it is deleted. The flag is reset by hand because the level was removed here
		// directly, and the next Place adds it again. Until then m_pSpawner must not be used.
		m_oScene.RemoveLevel(m_oLevel);
		m_bLevelAdded = false;
		m_oLevel.RemoveGameObject(*m_pSpawner);
		oDelete(m_pSpawner);
	}
}

TEST_F(K7PlatformController, BackAndForthPausesThenTravelsAndHeadsHomeWhenDeactivated)
{
	struct Row
	{
		char const* m_szWhy;
		bool m_bWaitFirst, m_bReturn;
		float m_fAfterHalf;  // x after 0.5 s
		float m_fAfterThree; // x after 3 s
		float m_fAfterOff;   // x 1 s after deactivating at 3 s
	};
	Row const rows[] = {
		// Default: 2 s of pause, then 1 m/s towards x = 4; at 3 s it is at 1.
		{"wait first, return", true, true, 0.f, 1.f, 0.f},
		// Without the wait it leaves in the first frame: at 3 s it has arrived (4).
		{"no wait first: leaves at once", false, true, 0.5f, 3.f, 2.f},
		{"no return: freezes where it is", true, false, 0.f, 1.f, 1.f},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = NewSettings(oSKind::GoBackAndForth);
		s->m_v3WorldTarget = oCVec3(4.f, 0.f, 0.f);
		s->m_oWaitBeforeFirstMove.GrabDefaultValue().SetValue(row.m_bWaitFirst);
		s->m_oReturnWhenDeactivated.GrabDefaultValue().SetValue(row.m_bReturn);
		oCPlatformCpnt* platform = Place(s);
		ASSERT_NE(platform, nullptr);
		ASSERT_TRUE(platform->IsActivated());
		Run(0.5f);
		// 0.06 is a little more than one frame's travel of 0.05 m, so starting a frame sooner or
		// later passes and two frames do not.
		EXPECT_NEAR(Where().m_fX, row.m_fAfterHalf, 0.06f) << "after 0.5 s";
		Run(2.5f);
		// With the wait, 2 s of pause leave 1 s of travel: x = 1. Without it, 3 s of travel give x
		// = 3, still a metre short of the target, so the deactivation below catches the platform
		// under way in each row.
		EXPECT_NEAR(Where().m_fX, row.m_fAfterThree, 0.06f) << "after 3 s";
		oIEntityCpnt::SafeDeactivate(platform);
		Run(1.f);
		EXPECT_NEAR(Where().m_fX, row.m_fAfterOff, 0.06f) << "1 s after the deactivation";
		// Taken after the deactivation has had its second, so the freezing row is compared with
		// where it really stopped, not with the table's rounded value.
		float const off = Where().m_fX;
		// Long enough for the longest way home: the row without a wait has 2 m left, 2 s at 1 m/s.
		// The tight tolerance that follows would catch even a single frame of creep.
		Run(4.f);
		EXPECT_NEAR(Where().m_fX, row.m_bReturn ? 0.f : off, 1e-4f) << "and it stays";
		m_oScene.RemoveLevel(m_oLevel);
		m_bLevelAdded = false;
		m_oLevel.RemoveGameObject(*m_pSpawner);
		oDelete(m_pSpawner);
	}
}

TEST_F(K7PlatformController, RotatingTurnsByMinusAQuarterAboutYWithItsAngleInRange)
{
	oCPlatformCpnt* platform = Place(NewSettings(oSKind::Rotating));
	ASSERT_NE(platform, nullptr);
	EXPECT_TRUE(platform->IsForward()) << "no alternation: forward from the activation";
	std::vector<float> targets;
	// A step shows as a change of the target angle across one frame. The limit of 600 frames, 30
	// s, ends the loop if the platform stops stepping.
	for (int i = 0; i < 600 && targets.size() < 6; ++i)
	{
		float const before = platform->GetTargetAngle();
		Frame(c_fPlatformDt);
		if (platform->GetTargetAngle() != before)
			targets.push_back(platform->GetTargetAngle());
		// The range is checked in each frame, not just at the steps, since the angle wraps on its
		// way. The slack for rounding would let -π itself pass here; the Wrap check below settles
		// that π is the end that belongs to the range.
		EXPECT_GT(platform->GetAngle(), -c_fPlatformTestPi - 1e-6f);
		EXPECT_LE(platform->GetAngle(), c_fPlatformTestPi + 1e-6f);
	}
	// -π/2, -π ≡ π, π/2, 0, -π/2, π: each step a quarter less, wrapped.
	float const expected[] = {-c_fPlatformTestPi / 2.f, c_fPlatformTestPi, c_fPlatformTestPi / 2.f, 0.f, -c_fPlatformTestPi / 2.f, c_fPlatformTestPi};
	// Fatal, because the loop below indexes six entries and would read past the vector if the
	// frames ran out first.
	ASSERT_EQ(targets.size(), 6u);
	for (size_t i = 0; i < 6; ++i)
		EXPECT_NEAR(targets[i], expected[i], 1e-5f) << "step " << i;
	// The orientation follows the angle about +Y.
	oCQuaternion turn;
	turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), platform->GetAngle());
	ExpectNear(m_pSpawner->GetEntity()->GetOrientation().ComputeAt(), turn.ComputeAt(), "about +Y");

	// One whole turn comes off: 3π - 2π = π.
	EXPECT_NEAR(oCPlatformCpnt::Wrap(3.f * c_fPlatformTestPi), c_fPlatformTestPi, 1e-5f) << "π stays π";
	EXPECT_NEAR(oCPlatformCpnt::Wrap(-c_fPlatformTestPi), c_fPlatformTestPi, 1e-5f) << "-π is brought to π";
	// Comparisons with a NaN are false, so range tests alone could let it through into the
	// orientation.
	EXPECT_EQ(oCPlatformCpnt::Wrap(std::nanf("")), 0.f) << "not a number: 0";
}

TEST_F(K7PlatformController, CurveFollowKeepsMovingWhileInactive)
{
	// Added once for both rounds: the cleanup at the end of a round takes away the spawner and
	// leaves the curve.
	AddCurve({oCVec3(0.f, 0.f, 0.f), oCVec3(10.f, 0.f, 0.f)});
	for (bool ret : {true, false})
	{
		SCOPED_TRACE(ret ? "with return: back along the curve" : "without: on towards its end");
		auto* s = NewSettings(oSKind::CurveFollow);
		s->m_oCurve.SetTargetName(oCTStrLiteral<char>("Path"));
		s->m_oWaitBeforeFirstMove.GrabDefaultValue().SetValue(false);
		s->m_oReturnWhenDeactivated.GrabDefaultValue().SetValue(ret);
		// Placed off the curve on purpose, so that the start at (0, 0, 0) can come only from the
		// curve.
		oCPlatformCpnt* platform = Place(s, oCVec3(5.f, 0.f, 5.f));
		ASSERT_NE(platform, nullptr);
		ASSERT_TRUE(platform->IsActivated());
		ExpectNear(platform->GetStart(), oCVec3(0.f, 0.f, 0.f), "placed at the curve's start");
		Run(2.f);
		float const x = Where().m_fX;
		EXPECT_GT(x, 1.5f) << "it left";
		oIEntityCpnt::SafeDeactivate(platform);
		Run(1.f);
		// At about x = 2 on a 10 m curve there is more than a metre free on either side, so
		// neither end cuts the move short. Unlike the back-and-forth kind, the platform without
		// return goes on instead of freezing.
		EXPECT_NEAR(Where().m_fX, ret ? x - 1.f : x + 1.f, 0.06f) << "inactive, it still moves";
		m_oScene.RemoveLevel(m_oLevel);
		m_bLevelAdded = false;
		m_oLevel.RemoveGameObject(*m_pSpawner);
		oDelete(m_pSpawner);
	}
}

TEST_F(K7PlatformController, ACurveFollowWithoutCurveDeactivatesItself)
{
	auto* s = NewSettings(oSKind::CurveFollow);
	// No object of the level bears this name, so the curve cannot be resolved.
	s->m_oCurve.SetTargetName(oCTStrLiteral<char>("Missing"));
	// Away from the origin, so a platform thrown to (0, 0, 0) would not pass for one that stayed.
	oCPlatformCpnt* platform = Place(s, oCVec3(1.f, 0.f, 1.f));
	ASSERT_NE(platform, nullptr);
	Frame(c_fPlatformDt);
	EXPECT_FALSE(platform->IsActivated());
	Run(1.f);
	ExpectNear(Where(), oCVec3(1.f, 0.f, 1.f), "nothing moves");
}

TEST_F(K7PlatformController, ACurveOfNoLengthStopsAtItsEnd)
{
	// Two equal points make a line of length 0. A fraction got by dividing the distance travelled
	// by that length would be infinite or NaN, and would spoil the position too.
	AddCurve({oCVec3(3.f, 0.f, 0.f), oCVec3(3.f, 0.f, 0.f)});
	auto* s = NewSettings(oSKind::CurveFollow);
	s->m_oCurve.SetTargetName(oCTStrLiteral<char>("Path"));
	s->m_oWaitBeforeFirstMove.GrabDefaultValue().SetValue(false);
	oCPlatformCpnt* platform = Place(s);
	ASSERT_NE(platform, nullptr);
	Run(5.f);
	EXPECT_TRUE(std::isfinite(platform->GetCurveFraction()));
	ExpectNear(Where(), oCVec3(3.f, 0.f, 0.f), "on its one point");
}

TEST_F(K7PlatformController, DynamicModeTellsAHeroOnBoardAndRidesInSubSteps)
{
	m_oScene.GameStart();
	SpawnHeroes();
	// Both heroes are sent far off before the platform exists, so its first frames find nobody in
	// the box and the first change recorded is a hero's arrival.
	m_oHero1.m_pEntity->Teleport(oCVec3(50.f, 0.f, 0.f), oCQuaternion::Identity);
	m_oHero2.m_pEntity->Teleport(oCVec3(60.f, 0.f, 0.f), oCQuaternion::Identity);
	auto* s = NewSettings(oSKind::GoBackAndForth);
	s->m_v3WorldTarget = oCVec3(10.f, 0.f, 0.f);
	s->m_oWaitBeforeFirstMove.GrabDefaultValue().SetValue(false);
	s->m_bMovingBoardDynamicCollisionMode = true;
	// By the sub-step table further down, 0 counts as 1 ms, which cuts this 0.05 s frame into
	// about 50 sub-steps, below the bound of 64.
	s->m_fMovingBoardSubStep = 0.f; // stored as nothing: clamped, the frame still ends
	oCPlatformCpnt* platform = Place(s);
	ASSERT_NE(platform, nullptr);
	std::vector<bool> sent;
	struct Tap
	{
		std::vector<bool>* m_pOut;
		void On(oCEntityValueUnion const& v) { m_pOut->push_back(v.GetBool()); }
	} tap{&sent};
	// Connected after Place has run its frame, so anything sent during that frame is not recorded.
	platform->GrabValueSignal(oCPlatformCpnt::c_iHeroOnBoardSignal)->Add(&tap, &Tap::On);
	Frame(c_fPlatformDt);
	EXPECT_FALSE(platform->IsHeroNear());
	m_oHero2.m_pEntity->Teleport(oCVec3(1.f, 0.5f, 0.f), oCQuaternion::Identity);
	float const x = Where().m_fX;
	Frame(c_fPlatformDt);
	EXPECT_TRUE(platform->IsHeroNear());
	EXPECT_NEAR(Where().m_fX, x + 0.05f, 1e-4f) << "the sub-steps add up to the frame";
	// He was put at x = 1 and the board moved 0.05 m in the frame. Being carried once per frame as
	// well as per sub-step would take him further.
	EXPECT_NEAR(m_oHero2.m_pEntity->GetPosition().m_fX, 1.05f, 1e-4f) << "the hero on board rides along";
	m_oHero2.m_pEntity->Teleport(oCVec3(1.f, 5.f, 0.f), oCQuaternion::Identity);
	Frame(c_fPlatformDt);
	EXPECT_FALSE(platform->IsHeroNear()) << "above the box";
	// Three frames gave false, true, false. The first is no change and sends nothing, which leaves
	// two values.
	EXPECT_EQ(sent, (std::vector<bool>{true, false})) << "each change once";
	// The signal holds the address of a local, so it is disconnected before `tap` and `sent` go
	// out of scope; the platform outlives them.
	platform->GrabValueSignal(oCPlatformCpnt::c_iHeroOnBoardSignal)->Remove(&tap, &Tap::On);
}

TEST_F(K7PlatformController, ATurningBoardTurnsTheHeroOnBoardAboutItsCentre)
{
	m_oScene.GameStart();
	SpawnHeroes();
	// A facing other than the identity, so that a hero off board whose orientation was reset would
	// be noticed.
	oCQuaternion const northEast = oCQuaternion::FromAtAndUp(oCVec3(1.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f));
	m_oHero1.m_pEntity->Teleport(oCVec3(50.f, 0.f, 0.f), northEast);
	m_oHero2.m_pEntity->Teleport(oCVec3(60.f, 0.f, 0.f), oCQuaternion::Identity);
	auto* s = NewSettings(oSKind::Rotating);
	s->m_oWaitBeforeFirstMove.GrabDefaultValue().SetValue(false);
	s->m_bMovingBoardDynamicCollisionMode = true;
	// Off the origin, to tell a turn about the board's centre from one about the world's: the
	// latter would take the hero from (3, 0.5, 3) to (-3, 0.5, 3) instead of (2, 0.5, 4).
	oCPlatformCpnt* platform = Place(s, oCVec3(2.f, 0.f, 3.f));
	ASSERT_NE(platform, nullptr);
	// On board 1 m east of the centre, facing north (+Z).
	m_oHero2.m_pEntity->Teleport(oCVec3(3.f, 0.5f, 3.f), oCQuaternion::Identity);
	Frame(c_fPlatformDt);
	// Guards the loop below: on a board still waiting it would end at once, and the check for a
	// stop would pass without any turn.
	ASSERT_FALSE(platform->IsStopped()) << "it left at once";
	for (int i = 0; i < 200 && !platform->IsStopped(); ++i)
		Frame(c_fPlatformDt);
	ASSERT_TRUE(platform->IsStopped());
	ASSERT_NEAR(platform->GetAngle(), -c_fPlatformTestPi / 2.f, 1e-5f) << "one step: -π/2 about +Y";
	// -π/2 about +Y takes east (+X) to north (+Z) and north to west; the
	// height stays.
	ExpectNear(m_oHero2.m_pEntity->GetPosition(), oCVec3(2.f, 0.5f, 4.f), "carried round the centre");
	ExpectNear(m_oHero2.m_pEntity->GetOrientation().ComputeAt(), oCVec3(-1.f, 0.f, 0.f), "turned with the board");
	ExpectNear(m_oHero2.m_pEntity->GetOrientation().ComputeUp(), oCVec3(0.f, 1.f, 0.f), "still upright");
	ExpectNear(m_oHero1.m_pEntity->GetPosition(), oCVec3(50.f, 0.f, 0.f), "the hero off board stays");
	ExpectNear(m_oHero1.m_pEntity->GetOrientation().ComputeAt(), northEast.ComputeAt(), "and keeps facing north-east");
}

TEST(K7MovingBoard, AFrameIsCutIntoBoundedSubSteps)
{
	struct Row
	{
		char const* m_szWhy;
		float m_fDelta, m_fSubStep;
		unsigned m_uCount;
		float m_fLast;
	};
	Row const rows[] = {
		{"a 60th at most: 0.05 s in three", 0.05f, 1.f / 60.f, 3, 0.05f - 2.f / 60.f},
		{"a shorter frame: one", 0.01f, 1.f / 60.f, 1, 0.01f},
		{"the last one shorter", 0.05f, 0.02f, 3, 0.01f},
		{"a sub-step of 0 is clamped to 1 ms", 0.005f, 0.f, 5, 0.001f},
		{"a negative one as well", 0.003f, -1.f, 3, 0.001f},
		{"a long frame is bounded: they lengthen", 10.f, 0.001f, oCK7MovingBoard::c_uMaxSubSteps, 10.f / 64.f},
		{"no time: none", 0.f, 1.f / 60.f, 0, 0.f},
		{"time going back: none", -0.1f, 1.f / 60.f, 0, 0.f},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSTime time;
		// The frame's time is its end: a frame of 0.05 s runs from 99.95 to 100, and the last
		// sub-step has to arrive at 100.
		time.m_fCurrent = 100.f;
		time.m_fDelta = row.m_fDelta;
		float sum = 0.f, last = 0.f, end = 0.f;
		// With a sub-step of 0.02, a frame of 0.05 s gives 0.02, 0.02 and 0.01. Ten seconds at 1
		// ms would need 10000 calls, so the count stops at 64 and each lasts 0.15625 s.
		unsigned const count = oCK7MovingBoard::RunSubSteps(time, row.m_fSubStep, [&](oSTime const& t) {
			sum += t.m_fDelta;
			last = t.m_fDelta;
			end = t.m_fCurrent;
		});
		EXPECT_EQ(count, row.m_uCount);
		// The callback has not run, so sum, last and end still hold their initial zeros and say
		// nothing about the frame.
		if (count == 0)
			continue;
		EXPECT_NEAR(sum, row.m_fDelta, 1e-4f) << "the whole frame";
		EXPECT_NEAR(last, row.m_fLast, 1e-4f);
		EXPECT_NEAR(end, 100.f, 1e-3f) << "the last one ends at the frame's time";
	}
}

// --- stored forms -------------------------------------------------------------------------------

namespace
{
	using namespace oLegacyForms;

	// Builds the settings as a given minor stored them. Kind and axis are text so that a test can
	// store values outside their ranges; the defaults stand for Rotating and Z.
	oSLegacyFile oPlatformFile(unsigned minor, char const* kind = "1", char const* axis = "2")
	{
		oSLegacyFile file;
		// The base classes keep their own versions; just the settings' entry takes the minor under
		// test. Its class id has to match the one checked in the Registration test.
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oValuePicker,
			{"oCK7EntityCpntPlatformControllerSettings", 282987347, minor, 207651625}};
		file.m_aoItems = oCpntSettingsItems("Platform");
		// The first two numbers are the first and last minor that hold the row: the local target
		// ends at 3, the world target begins at 4. The values differ from the class's defaults
		// where the test compares them, so a field read can be told from one left alone.
		std::vector<oSRow> const rows = {
			{0, 3, 'f', "1"}, // legacy local target
			{0, 3, 'f', "2"},
			{0, 3, 'f', "3"},
			{0, c_uLatest, 'V', "Speed", 7}, // speed to alternation
			{2, c_uLatest, 'i', kind},
			{3, c_uLatest, 'i', "2"}, // the curve: its pointer's version, then name
			{3, c_uLatest, 's', "Path"},
			{3, c_uLatest, 'P', "Moving"},
			{3, c_uLatest, 'P', "Stopped"},
			{4, c_uLatest, 'f', "7"}, // world target
			{4, c_uLatest, 'f', "8"},
			{4, c_uLatest, 'f', "9"},
			{5, c_uLatest, 'i', axis},
			{6, c_uLatest, 'b', "1"},
			{7, c_uLatest, 'b', "1"},
			{7, c_uLatest, 'f', "0.01"},
			{7, c_uLatest, 'f', "5"},
			{7, c_uLatest, 'f', "-2"},
			{7, c_uLatest, 'f', "4"},
			{8, c_uLatest, 'b', "1"},
		};
		oAddRows(file, minor, rows);
		return file;
	}
} // namespace

TEST(K7PlatformStoredForms, EachMinorReadsItsFieldsAndKeepsLaterDefaults)
{
	// The minors stand on both sides of each change: 1 and 3 around the kind, which came with 2; 3
	// and 4 around the switch of targets; 5 and 7 around the orientation along the curve, which
	// came with 6.
	for (unsigned m : {1u, 3u, 4u, 5u, 7u, 8u})
	{
		SCOPED_TRACE(m);
		auto& text = oTestNewRecord<oCK7EntityCpntPlatformControllerSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntPlatformControllerSettings>();
		oExpectBothFormats(oPlatformFile(m), text, binary);
		oCK7EntityCpntPlatformControllerSettings const& s = binary;
		EXPECT_EQ(s.m_bLegacyTargetLoaded, m <= 3);
		if (m <= 3)
		{
			EXPECT_EQ(s.m_v3LegacyLocalTarget.m_fZ, 3.f);
		}
		// Speed and alternation are the two ends of the run of value pickers, so a run read too
		// short or too long would show in the second or in the fields after it.
		EXPECT_EQ(s.m_oSpeed.GetSignalId(), 5) << "the value pickers read";
		EXPECT_EQ(s.m_oAlternateRotation.GetSignalId(), 5);
		EXPECT_EQ(s.m_eKind, m >= 2 ? oSKind::Rotating : oSKind::GoBackAndForth);
		EXPECT_EQ(oTestStr(s.m_oCurve.GetTargetName()), m >= 3 ? "Path" : "");
		EXPECT_EQ(s.m_v3WorldTarget.m_fX, m >= 4 ? 7.f : 0.f);
		EXPECT_EQ(s.m_iRotationAxis, m >= 5 ? 2 : 1);
		EXPECT_EQ(s.m_bOrientAlongCurve, m >= 6);
		EXPECT_EQ(s.m_bMovingBoardDynamicCollisionMode, m >= 7);
		EXPECT_FLOAT_EQ(s.m_fMovingBoardSubStep, m >= 7 ? 0.01f : 1.f / 60.f);
		// The lower bound is stored after the sub-step and one more float; finding -2 here shows
		// that those before it were read in order.
		EXPECT_FLOAT_EQ(s.m_fHeroNearMinY, m >= 7 ? -2.f : -1.f);
		EXPECT_EQ(s.m_bVibratePadsWhileMoving, m >= 8);
		oDelete(&text);
		oDelete(&binary);
	}
}

// The two fields treat bad input differently: an unknown kind fails the whole load, while an axis
// out of range is brought to the nearest of 0 to 2 and the load succeeds.
TEST(K7PlatformStoredForms, AKindPastTheTableIsRefusedAndAnAxisIsClamped)
{
	struct Row
	{
		char const* m_szWhy;
		char const* m_szKind;
		char const* m_szAxis;
		bool m_bLoads;
		int m_iAxis;
	};
	Row const rows[] = {
		{"kind 3: past the three kinds", "3", "1", false, 0},
		{"kind -1", "-1", "1", false, 0},
		{"axis 3: clamped to Z", "0", "3", true, 2},
		{"axis -4: clamped to X", "0", "-4", true, 0},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Minor 8 holds both fields; a file older than 5 would have no axis to clamp.
		oSLegacyFile const file = oPlatformFile(8, row.m_szKind, row.m_szAxis);
		for (bool binary : {false, true})
		{
			auto& s = oTestNewRecord<oCK7EntityCpntPlatformControllerSettings>();
			EXPECT_EQ(oTestLoadObject(s, binary ? file.Binary() : file.Text(), binary), row.m_bLoads);
			// After a refused load the fields are not looked at, so the axis in those rows of the
			// table is a mere filler.
			if (row.m_bLoads)
			{
				EXPECT_EQ(s.m_iRotationAxis, row.m_iAxis);
			}
			oDelete(&s);
		}
	}
}

TEST(K7PlatformStoredForms, Registration)
{
	// The 8 is the newest minor the stored forms above cover. A new minor changes this line and
	// needs a row in oPlatformFile and an entry in the list of minors tested.
	oExpectClassRegistration({"oCK7EntityCpntPlatformControllerSettings", 282987347, "oIEntityCpntSettings", 1, 8, false});
	oExpectClassRegistration({"oCK7EntityCpntPlatformController", 282987346, "oIEntityCpnt", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7EntityCpntPlatformControllerSettings>::MetaClass()->GetLabel()), "Tarn Platform Controller");
	EXPECT_EQ(oTestStr(oSKind::GetLabel(0)), "Go back & Forth");
	EXPECT_EQ(oTestStr(oSKind::GetLabel(2)), "Curve Follow");
	// Index 3 is the first past the three kinds, the same value the loader refuses.
	EXPECT_EQ(oTestStr(oSKind::GetLabel(3)), "");
}
