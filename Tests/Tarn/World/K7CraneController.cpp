// The crane boss over a flat Bullet floor of the game scene, with both
// heroes, the standing stone and a tower of 10 hit points: its cycle logged
// over rounds (the attack drawn against the stone's availability, durations
// and lying times moving to their floors), the grab's miss, hero 2 taking
// the stone back, hits while hunting and on the ground, and the bad inputs:
// no tower, no stone, no ground.

#include "K7WorldFixture.h"
#include "../Heroes/HeroTestObjects.h"
#include "K7StoneTaps.h"

#include <cmath>
#include <vector>

#include "Engine/Objects/oGameNamedEvent.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/World/oK7EntityCpntCraneController.h"

namespace
{
	using oSCrane = oCK7EntityCpntCraneController;
	// The random source is a plain function pointer and can't carry state, so the value lives in a
	// static that CraneDraw reads. Every draw made while it is installed gives the same 499.
	int s_iCraneDraw = 499;
	int CraneDraw() { return s_iCraneDraw; }

	// Place builds the crane and its tower in the fixture's level, while the heroes and the stone
	// are spawned outside it. A test can therefore drop the level and place a second crane against
	// the same heroes.
	class K7CraneController : public K7WorldFixture
	{
	protected:
		void SetUp() override
		{
			K7WorldFixture::SetUp();
			// A fatal failure in the base SetUp only returns from that function, so it has to be
			// asked for here before the scene is used.
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
			// The box is centred at y = -0.5 with a half height of 0.5, so its top face lies at 0,
			// the height where the fall test expects the crane to land.
			m_oBoxes.Add(m_oScene, oCVec3(0.f, -0.5f, 0.f), oCVec3(50.f, 0.5f, 50.f));
			// The flag is set whether or not a stone entity exists, which is why the test without
			// a stone can still expect it to be true at the end.
			m_oScene.SetDolmarAvailable(true, true);
			SpawnHeroes();
			m_oHero1.m_pEntity->Teleport(oCVec3(-3.f, 0.f, 0.f), oCQuaternion::Identity);
			// Hero 2 stands at x = 3, and that number is repeated in the tests that measure the
			// push away from him or put him back. Change them together.
			m_oHero2.m_pEntity->Teleport(oCVec3(3.f, 0.f, 0.f), oCQuaternion::Identity);
		}
		void TearDown() override
		{
			// The source outlives the fixture, so a constant draw left installed would reach the
			// tests that run afterwards.
			oK7SetRandomSource(nullptr);
			m_oBoxes.Clear(m_oScene);
			K7WorldFixture::TearDown();
		}
		void Stone()
		{
			// Tests that need a stone call this before Place, because a crane told to start with
			// the stone takes nothing when none is registered.
			oCEntity* stone = Spawn(Template({oNewStoneSettings()}));
			m_pStone = Find<oCK7EntityCpntDolmarController>(*stone);
		}
		// Short times so that a round takes a few seconds.
		static oCK7EntityCpntCraneControllerSettings* NewSettings()
		{
			auto* s = oNew<oCK7EntityCpntCraneControllerSettings>();
			s->SetName(oCTStrLiteral<char>("Crane"));
			s->SetActivateOnStart(true);
			// This must match the name Place gives the tower's spawner. With no spawner of that
			// name the crane stays in None.
			s->m_oTowerSpawner.SetTargetName(oCTStrLiteral<char>("Tower"));
			// With the random parts at zero the times are fixed. This one starts below the idle
			// floor of 1 s, so over the rounds it rises to 1 instead of shrinking.
			s->m_fIdleTime = 0.2f;
			s->m_fIdleTimeRandom = 0.f;
			s->m_fSearchDuration = 0.5f;
			s->m_fSearchDurationRandom = 0.f;
			s->m_fFollowSpeed = 50.f;
			s->m_fRaiseSpeed = 40.f;
			s->m_fOnGroundTime = s->m_fOnGroundDolmarTime = 0.5f;
			return s;
		}
		// Builds the level in the order the spawning needs: the tower, the crane, the extra
		// components on the crane's entity, and only then AddLevel. The result may be null, so
		// callers assert on it. With tower false, m_pTower keeps whatever it held before.
		oSCrane* Place(oCK7EntityCpntCraneControllerSettings* s, bool tower = true, std::vector<oIEntityCpntSettings*> const& beside = {})
		{
			if (tower)
			{
				auto* hittable = oNew<oCK7EntityCpntHittableSettings>();
				hittable->SetName(oCTStrLiteral<char>("Body"));
				hittable->SetActivateOnStart(true);
				auto* hp = oNew<oCEntityCpntHitPointSettings>();
				// Ten points against the 1 point of damage in Strike: one hit that reaches the
				// tower leaves 9.
				hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
				hp->SetActivateOnStart(true);
				m_pTower = &AddSpawner("Tower", {hittable, hp}, oCVec3(20.f, 0.f, 20.f));
			}
			// The start height of 10 is what the tests compare with when they claim that the crane
			// never moved down.
			m_pSpawner = &AddSpawner("Crane", {s}, oCVec3(0.f, 10.f, 0.f));
			// The order of the list is kept, and it matters to a picker that takes the first
			// component found.
			for (oIEntityCpntSettings* cpnt : beside)
				m_pSpawner->GrabEntitySettings().AddEntityCpntSettings(*cpnt);
			AddLevel();
			return FindOn<oSCrane>(*m_pSpawner);
		}
		oCVec3 Where() const { return m_pSpawner->GetEntity()->GetPosition(); }
		// Frames until the state is reached (true) or the time runs out.
		bool RunTo(oSCrane& crane, oSCrane::EState state, float seconds = 20.f)
		{
			// At 0.05 s a frame the default 20 s are about 400 frames. The state is tested before
			// stepping, so a state already reached costs no frame, and once more after the loop
			// for the last frame. A state entered and left within one frame is missed.
			for (float t = 0.f; t < seconds; t += 0.05f)
			{
				if (crane.GetState() == state)
					return true;
				Frame(0.05f);
			}
			return crane.GetState() == state;
		}
		// The states entered over that many frames, each once per entry.
		std::vector<oSCrane::EState> Log(oSCrane& crane, unsigned frames)
		{
			std::vector<oSCrane::EState> log;
			for (unsigned i = 0; i < frames; ++i)
			{
				Frame(0.05f);
				// Only a change is written down, so ten frames of Idle give one entry. The log
				// opens with the state after the first frame, not the one held when Log was
				// called.
				if (log.empty() || log.back() != crane.GetState())
					log.push_back(crane.GetState());
			}
			return log;
		}
		// Counts the rounds that chose this attack by looking for it directly behind a search.
		// Idle, SearchTarget, GrabAttack, Raise, Idle, SearchTarget, FallAttack gives 1 for the
		// grab and 1 for the fall. An attack that opens the log has no entry before it and is not
		// counted.
		static unsigned After(std::vector<oSCrane::EState> const& log, oSCrane::EState state)
		{
			unsigned n = 0;
			for (size_t i = 1; i < log.size(); ++i)
				n += log[i] == state && log[i - 1] == oSCrane::SearchTarget;
			return n;
		}
		void Strike(oIEntityCpnt& target)
		{
			// The hit only points at this local damage, so both are good for the length of the Hit
			// call and no longer.
			oCK7Damage damage;
			damage.m_fDamage = 1.f;
			damage.m_eElement = oSK7Element::Rock;
			oCEntityHitData hit;
			hit.m_pDamage = &damage;
			hit.m_pAttacker = m_oHero1.m_pController;
			hit.m_v3Position = Where();
			// The cast is unchecked: the caller must pass a component that really is a hittable,
			// as the crane controller is.
			static_cast<oCEntityCpntHittable&>(target).Hit(hit);
		}

		oCHeroTestBoxes m_oBoxes;
		// Place sets these pointers. Tests that delete the spawners themselves must not use them
		// again until the next Place.
		oCEntitySpawnerGo* m_pSpawner = nullptr;
		oCEntitySpawnerGo* m_pTower = nullptr;
		oCK7EntityCpntDolmarController* m_pStone = nullptr;
	};
} // namespace

TEST_F(K7CraneController, TheAttackIsDrawnAgainstTheStonesAvailability)
{
	Stone();
	auto* s = NewSettings();
	s->m_fGrabRadius = 0.f; // every grab misses: the stone stays on hero 2
	oSCrane* crane = Place(s);
	ASSERT_NE(crane, nullptr);
	ASSERT_EQ(crane->GetState(), oSCrane::Idle);
	EXPECT_EQ(m_oScene.GrabHud().m_oCalls.Count("ShowBossBar"), 1u) << "the tower's hit points";

	// 2400 frames of 0.05 s are 120 s of play.
	std::vector<oSCrane::EState> log = Log(*crane, 2400);
	unsigned const grabs = After(log, oSCrane::GrabAttack), falls = After(log, oSCrane::FallAttack);
	ASSERT_GT(grabs + falls, 20u) << "rounds played";
	float const ratio = float(grabs) / float(grabs + falls);
	// No fixed source is installed here, so the bounds are wide. With the smallest accepted count
	// of 21 rounds, 6 to 15 grabs pass (0.286 to 0.714), while 5 or 16 fail.
	EXPECT_GT(ratio, 0.25f) << grabs << " grabs, " << falls << " falls";
	EXPECT_LT(ratio, 0.75f);
	EXPECT_EQ(After(log, oSCrane::CrushDolmarAttack), 0u);
	// Each grab rises; each fall lies on the ground first.
	for (size_t i = 1; i < log.size(); ++i)
	{
		if (log[i - 1] == oSCrane::GrabAttack)
		{
			EXPECT_EQ(log[i], oSCrane::Raise);
		}
		if (log[i - 1] == oSCrane::FallAttack)
		{
			EXPECT_EQ(log[i], oSCrane::OnGround);
		}
	}

	m_oScene.SetDolmarAvailable(false, true);
	// An attack drawn before the stone left may still come: the rounds
	// counted start at the crane's next Idle.
	for (unsigned i = 0; i < 600 && crane->GetState() == oSCrane::Idle; ++i)
		Frame(0.05f);
	// The loop before this one walks out of an Idle already under way, and this one runs up to the
	// next. Without the first, a crane caught in Idle would end the wait at once. Each gives up
	// after 30 s.
	for (unsigned i = 0; i < 600 && crane->GetState() != oSCrane::Idle; ++i)
		Frame(0.05f);
	ASSERT_EQ(crane->GetState(), oSCrane::Idle);
	log = Log(*crane, 1200);
	EXPECT_EQ(After(log, oSCrane::GrabAttack), 0u) << "the stone unavailable: always the fall";
	EXPECT_GT(After(log, oSCrane::FallAttack), 2u);

	// Durations shrink and lying times grow, each to its floor.
	EXPECT_FLOAT_EQ(crane->GetFallDuration(), 0.4f);
	EXPECT_FLOAT_EQ(crane->GetGrabDuration(), 0.3f);
	EXPECT_FLOAT_EQ(crane->GetIdleTime(), std::max(1.f, 0.2f)) << "the idle floor above the start";
	// It began at 0.5 s, so more than 5 s shows growth over many falls. This relies on the rounds
	// of both logs, and the check has to stay behind them.
	EXPECT_GT(crane->GetOnGroundTime(), 5.f);
}

TEST_F(K7CraneController, HoldingTheStoneAlwaysLeadsToTheCrush)
{
	Stone();
	auto* s = NewSettings();
	s->m_oStartWithDolmar.GrabDefaultValue().SetValue(true);
	oSCrane* crane = Place(s);
	ASSERT_NE(crane, nullptr);
	// The stone is taken in the first frame, not while the level is added, so the tap has to be
	// connected between the two to see the signal.
	K7StoneTap held(*crane, oSCrane::c_iHoldsDolmarSignal);
	Frame(0.05f);
	EXPECT_TRUE(crane->HoldsDolmar());
	ASSERT_EQ(held.Count(), 1u);
	EXPECT_TRUE(held.Last().GetBool());
	EXPECT_FALSE(m_oScene.IsDolmarAvailable()) << "taken from hero 2";
	std::vector<oSCrane::EState> log = Log(*crane, 600);
	EXPECT_GT(After(log, oSCrane::CrushDolmarAttack), 2u);
	EXPECT_EQ(After(log, oSCrane::GrabAttack) + After(log, oSCrane::FallAttack), 0u);
	EXPECT_FLOAT_EQ(crane->GetCrushDuration(), 0.4f) << "shrunk to its floor";
	EXPECT_NEAR(m_pStone->GetEntity()->GetPosition().m_fX, Where().m_fX, 1e-4f) << "it hangs on the crane";
}

TEST_F(K7CraneController, AGrabMissesATargetThatSteppedAMetreAway)
{
	Stone();
	oK7SetRandomSource(&CraneDraw); // the grab, no offsets, hero 2
	// The miss comes first on purpose: it leaves the stone available for the second pass. A
	// successful grab first would make the stone unavailable, and the crane would then draw only
	// falls.
	for (float step : {1.f, 0.f})
	{
		SCOPED_TRACE(step);
		oSCrane* crane = Place(NewSettings());
		ASSERT_NE(crane, nullptr);
		ASSERT_TRUE(RunTo(*crane, oSCrane::GrabAttack));
		EXPECT_EQ(crane->GetTarget(), m_oHero2.m_pEntity);
		oCVec3 const at = m_oHero2.m_pEntity->GetPosition();
		// The step is made once the grab has begun, since during the search the crane could still
		// follow the hero.
		m_oHero2.m_pEntity->Teleport(at + oCVec3(0.f, 0.f, step), oCQuaternion::Identity);
		ASSERT_TRUE(RunTo(*crane, oSCrane::Raise));
		EXPECT_EQ(crane->HoldsDolmar(), step == 0.f) << "a metre off: missed";
		EXPECT_EQ(m_oScene.IsDolmarAvailable(), step != 0.f);
		// The level leaves the scene before its spawners are taken out and deleted, so nothing
		// running refers to them. The flag is cleared by hand because the next Place adds the same
		// level again.
		m_oScene.RemoveLevel(m_oLevel);
		m_bLevelAdded = false;
		m_oLevel.RemoveGameObject(*m_pSpawner);
		m_oLevel.RemoveGameObject(*m_pTower);
		oDelete(m_pSpawner);
		oDelete(m_pTower);
		m_oHero2.m_pEntity->Teleport(oCVec3(3.f, 0.f, 0.f), oCQuaternion::Identity);
	}
}

TEST_F(K7CraneController, TenTriesOfHero2TakeTheStoneBackAndPushTheCraneAway)
{
	Stone();
	auto* s = NewSettings();
	s->m_oStartWithDolmar.GrabDefaultValue().SetValue(true);
	// With 100 s on the ground, the Raise at the end of the test can't come from the time running
	// out, only from losing the stone.
	s->m_fOnGroundDolmarTime = 100.f;
	oSCrane* crane = Place(s);
	ASSERT_NE(crane, nullptr);
	ASSERT_TRUE(RunTo(*crane, oSCrane::OnGroundDolmar));
	// Connected after the crane took the stone, so the single signal counted below is the loss.
	K7StoneTap held(*crane, oSCrane::c_iHoldsDolmarSignal);
	oCGameNamedEvent const tryGrab(oCTStrLiteral<char>("TRY_GRAB_DOLMAR"));
	for (int i = 0; i < 9; ++i)
		m_oScene.GetEntityContext()->TriggerEvent(tryGrab);
	EXPECT_TRUE(crane->HoldsDolmar()) << "nine tries";
	EXPECT_EQ(crane->GetTryCount(), 9u);
	float const before = std::fabs(Where().m_fX - 3.f);
	// The nine tries before went through the scene's context, this one through the crane's entity.
	// Both feed one count: 9 + 1 reaches ten.
	m_pSpawner->GetEntity()->TriggerEvent(tryGrab); // on its own entity too
	EXPECT_FALSE(crane->HoldsDolmar()) << "the tenth";
	ASSERT_EQ(held.Count(), 1u);
	EXPECT_FALSE(held.Last().GetBool());
	EXPECT_TRUE(m_oScene.IsDolmarAvailable()) << "back on hero 2";
	EXPECT_EQ(m_oHero2.m_pController->m_oCalls.Count("ChangeStateToGrabDolmar"), 1u);
	EXPECT_GT(crane->GetBumpTimer(), 0.f);
	// The tenth try only starts the bump timer; the crane is moved by the next frame.
	Frame(0.05f);
	EXPECT_GT(std::fabs(Where().m_fX - 3.f), before) << "pushed away from hero 2";
	EXPECT_EQ(crane->GetState(), oSCrane::Raise) << "the stone lost, it rises";
}

TEST_F(K7CraneController, HitsWhileHuntingAreIgnoredOnTheGroundTheyHurtTheTower)
{
	oSCrane* crane = Place(NewSettings());
	ASSERT_NE(crane, nullptr);
	auto* towerHp = FindOn<oCEntityCpntHitPoint>(*m_pTower);
	ASSERT_NE(towerHp, nullptr);
	ASSERT_NE(crane->GetTower(), nullptr);
	ASSERT_TRUE(RunTo(*crane, oSCrane::SearchTarget));
	Strike(*crane);
	EXPECT_FLOAT_EQ(towerHp->GetHitPoint(), 10.f) << "hunting";
	EXPECT_EQ(crane->GetBumpTimer(), 0.f);
	ASSERT_TRUE(RunTo(*crane, oSCrane::OnGround)) << "no stone in the scene: the fall";
	EXPECT_NEAR(Where().m_fY, 0.f, 1e-3f) << "on the floor";
	Strike(*crane);
	EXPECT_FLOAT_EQ(towerHp->GetHitPoint(), 9.f) << "passed to the tower";
	EXPECT_GT(crane->GetBumpTimer(), 0.f) << "knocked back";

	// The tower's death raises the end; the boss bar leaves with the crane.
	EXPECT_EQ(m_oScene.GrabHud().m_oCalls.Count("HideBossBar"), 0u) << "up while the crane lives";
	// Raised by hand: the tower still has 9 points. The crane must change state inside this call,
	// as no frame runs before the check.
	m_oScene.GetEntityContext()->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("BOSS_DESTROYED")));
	EXPECT_EQ(crane->GetState(), oSCrane::Death);
	EXPECT_EQ(m_oScene.GrabHud().m_oCalls.Count("HideBossBar"), 1u) << "hidden at its death";
	Frame(0.05f);
	EXPECT_EQ(crane->GetState(), oSCrane::Death);
	oIEntityCpnt::SafeDeactivate(crane);
	EXPECT_EQ(m_oScene.GrabHud().m_oCalls.Count("HideBossBar"), 1u) << "once: switching the dead crane off hides nothing more";
}

// A save keeps the crane's death state component (the level's state store
// lists the crane): on at the first frame, the crane is beaten already.
TEST_F(K7CraneController, ItsDeathStateOnAtItsFirstFrameKeepsTheCraneBeaten)
{
	struct Row
	{
		char const* m_sCase;
		bool m_bBeaten;
	};
	for (Row const& row : {Row{"a fresh game: it hunts, and its fall switches the death state on for the save", false},
			 Row{"a save written after its fall: beaten at once, its bar gone", true}})
	{
		auto* s = NewSettings();
		s->m_oDeathStatePicker.SetCpntName(oCTStrLiteral<char>("Beaten"));
		auto* beaten = oHeroTestNew<oCEntityCpntStateSettings>("Beaten");
		// Starting the component switched on stands in for a save that stored it as on.
		beaten->SetActivateOnStart(row.m_bBeaten);
		// Found first by the empty pickers of the other states.
		auto* living = oHeroTestNew<oCEntityCpntStateSettings>("Living");
		oSCrane* crane = Place(s, true, {living, beaten});
		ASSERT_NE(crane, nullptr) << row.m_sCase;
		oIEntityCpnt* state = m_pSpawner->GetEntity()->FindFirstEntityCpnt(oCHashId("Beaten"), false);
		ASSERT_NE(state, nullptr) << row.m_sCase;
		// The call log belongs to the scene and runs through both rows, so the hides are counted
		// as a difference. Taken after Place, it ties the hide of the beaten row to the first
		// frame.
		unsigned const hidden = m_oScene.GrabHud().m_oCalls.Count("HideBossBar");
		Frame(0.05f);
		EXPECT_EQ(crane->GetState() == oSCrane::Death, row.m_bBeaten) << row.m_sCase;
		EXPECT_EQ(m_oScene.GrabHud().m_oCalls.Count("HideBossBar") - hidden, row.m_bBeaten ? 1u : 0u) << row.m_sCase;
		if (!row.m_bBeaten)
		{
			EXPECT_FALSE(state->IsActivated()) << row.m_sCase;
			m_oScene.GetEntityContext()->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("BOSS_DESTROYED")));
		}
		// 40 frames are 2 s, well past the 0.2 s idle and 0.5 s search after which a living crane
		// would attack.
		for (int i = 0; i < 40; ++i)
			Frame(0.05f);
		EXPECT_EQ(crane->GetState(), oSCrane::Death) << row.m_sCase;
		EXPECT_TRUE(state->IsActivated()) << row.m_sCase;
		EXPECT_NEAR(Where().m_fY, 10.f, 1e-4f) << row.m_sCase << ": it never fell on anyone";
		m_oScene.RemoveLevel(m_oLevel);
		m_bLevelAdded = false;
		for (oCEntitySpawnerGo* spawner : {m_pSpawner, m_pTower})
		{
			m_oLevel.RemoveGameObject(*spawner);
			oDelete(spawner);
		}
	}
}

TEST_F(K7CraneController, ACraneWithoutTowerStaysInertAndNoStoneMeansNothingTaken)
{
	auto* s = NewSettings();
	oSCrane* crane = Place(s, false);
	ASSERT_NE(crane, nullptr);
	Frame(0.05f);
	EXPECT_EQ(crane->GetState(), oSCrane::None) << "no tower: inert";
	for (int i = 0; i < 40; ++i)
		Frame(0.05f);
	EXPECT_NEAR(Where().m_fY, 10.f, 1e-4f);
	EXPECT_EQ(m_oScene.GrabHud().m_oCalls.Count("ShowBossBar"), 0u);
	m_oScene.RemoveLevel(m_oLevel);
	m_bLevelAdded = false;
	// Only the crane's spawner is removed, as no tower was placed.
	m_oLevel.RemoveGameObject(*m_pSpawner);
	oDelete(m_pSpawner);

	auto* holding = NewSettings();
	holding->m_oStartWithDolmar.GrabDefaultValue().SetValue(true);
	oSCrane* second = Place(holding);
	ASSERT_NE(second, nullptr);
	K7StoneTap held(*second, oSCrane::c_iHoldsDolmarSignal);
	Frame(0.05f);
	EXPECT_FALSE(second->HoldsDolmar()) << "no stone registered";
	EXPECT_EQ(held.Count(), 0u);
	EXPECT_TRUE(m_oScene.IsDolmarAvailable()) << "left as it was";
}

TEST_F(K7CraneController, OverAHoleTheFallAndTheRiseKeepTheHeight)
{
	m_oBoxes.RemoveBoxes();
	oSCrane* crane = Place(NewSettings());
	ASSERT_NE(crane, nullptr);
	ASSERT_TRUE(RunTo(*crane, oSCrane::FallAttack));
	float const y = Where().m_fY;
	ASSERT_TRUE(RunTo(*crane, oSCrane::OnGround));
	EXPECT_NEAR(Where().m_fY, y, 1e-4f) << "no ground found: it stays";
	// No ground height was found to build the end of the move from, yet the end must still be a
	// real number, or the crane's position would be lost with it.
	EXPECT_TRUE(std::isfinite(crane->GetMoveEnd().m_fY));
	ASSERT_TRUE(RunTo(*crane, oSCrane::Raise));
	// Start and end of the rise are the same height, so one frame is enough to finish it.
	Frame(0.05f);
	EXPECT_EQ(crane->GetState(), oSCrane::Idle) << "the rise ends at once";
	EXPECT_NEAR(Where().m_fY, y, 1e-4f);
}

TEST(K7CraneStoredForms, ItsFieldsComeBack)
{
	auto& s = oTestNewRecord<oCK7EntityCpntCraneControllerSettings>();
	s.m_fHoverHeight = 4.5f;
	s.m_uTryGrabCount = 3;
	s.m_fOnGroundTimeMin = 2.f;
	s.m_oTowerSpawner.SetTargetName(oCTStrLiteral<char>("Tower"));
	s.m_oHitWithDolmarPicker.SetCpntName(oCTStrLiteral<char>("Ouch"));
	for (bool binary : {false, true})
	{
		std::string const saved = oTestSaveObject(s, binary);
		auto& back = oTestNewRecord<oCK7EntityCpntCraneControllerSettings>();
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(back.m_fHoverHeight, 4.5f);
		EXPECT_EQ(back.m_uTryGrabCount, 3u);
		EXPECT_EQ(back.m_fOnGroundTimeMin, 2.f);
		EXPECT_EQ(oTestStr(back.m_oTowerSpawner.GetTargetName()), "Tower");
		// Comparing the text forms covers the fields not checked by name, and works for the binary
		// pass too, since both objects are saved again as text.
		EXPECT_EQ(oTestSaveObject(back, false), oTestSaveObject(s, false));
		// Half a file must be refused. It is loaded into the object already checked, whose
		// contents no longer matter after this.
		EXPECT_FALSE(oTestLoadObject(back, saved.substr(0, saved.size() / 2), binary)) << "cut";
		oDelete(&back);
	}
	oDelete(&s);
	oExpectClassRegistration({"oCK7EntityCpntCraneControllerSettings", 298281920, "oCK7EntityCpntHittableSettings", 1, 8, false});
	oExpectClassRegistration({"oCK7EntityCpntCraneController", 298281921, "oCK7EntityCpntHittable", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7EntityCpntCraneControllerSettings>::MetaClass()->GetLabel()), "Tarn Crane Controller");
}
