// Level logic on the game scene: the notched lever's travel, the player and
// hero detectors, the scene selector, the difficulty-based value and
// selector, the game vars.

#include "../K7GameSceneFixture.h"

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Support/TestReflection.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHealthStatus.h"
#include "Tarn/World/Logic/oK7EntityCpntDifficultyBasedValue.h"
#include "Tarn/World/Logic/oK7EntityCpntDifficultySelector.h"
#include "Tarn/World/Logic/oK7EntityCpntGameVars.h"
#include "Tarn/World/Logic/oK7EntityCpntHeroDetector.h"
#include "Tarn/World/Logic/oK7EntityCpntNotchedLeverController.h"
#include "Tarn/World/Logic/oK7EntityCpntPlayerDetector.h"
#include "Tarn/World/Logic/oK7EntityCpntSceneSelector.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Makes a settings object through its registered class and gives it a name. The name is what
	// links, pickers and Named later find the component by.
	template <class T>
	T* oLogicNew(char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		return s;
	}

	// Every value a signal sent.
	struct oSValues
	{
		std::vector<oCEntityValueUnion> m_a;
		void On(oCEntityValueUnion const& v) { m_a.push_back(v); }
		// Gives the number of values since the last call and forgets them, so each check sees only
		// its own step. A check that needs the values themselves must read m_a first.
		size_t Take()
		{
			size_t const n = m_a.size();
			m_a.clear();
			return n;
		}
	};

	// "+A -B ..." as components switch on and off.
	struct oSSwitches
	{
		std::string m_s;
		// The components keep a pointer to this tracker, so it must still exist whenever one of
		// them may switch, even after the test's body (see Keep).
		void Watch(oIEntityCpnt* cpnt)
		{
			cpnt->m_oActivatedSignal.Add(this, &oSSwitches::On);
			cpnt->m_oDeactivatedSignal.Add(this, &oSSwitches::Off);
		}
		void On(oIEntityCpnt& c) { Add("+", c); }
		void Off(oIEntityCpnt& c) { Add("-", c); }
		void Add(char const* sign, oIEntityCpnt& c)
		{
			// Entries stand in the order of the switches with single spaces between them, so a
			// comparison also checks the order: "+In -Out" is not "-Out +In".
			m_s += std::string(m_s.empty() ? "" : " ") + sign + c.GetCpntId().GetName().GetPtr();
		}
		std::string Take()
		{
			std::string out;
			// The swap with an empty string hands out the record and leaves the tracker empty in
			// one step.
			out.swap(m_s);
			return out;
		}
	};

	class K7LevelLogic : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			K7GameSceneFixture::SetUp();
			// A fatal assertion in the base SetUp only returns from that function. Without this
			// check the scene would be started half set up.
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
		}

		// State components, off at start.
		std::vector<oIEntityCpntSettings*> States(std::initializer_list<char const*> names)
		{
			// Nothing here switches the states off; that is done by the caller, who also lists
			// them as inactive in the template, as SpawnWith does.
			std::vector<oIEntityCpntSettings*> out;
			for (char const* name : names)
				out.push_back(oLogicNew<oCEntityCpntStateSettings>(name));
			return out;
		}
		oCEntity* SpawnWith(oIEntityCpntSettings* cpnt, std::vector<oIEntityCpntSettings*> const& states, bool active = true)
		{
			std::vector<oIEntityCpntSettings*> all = {cpnt};
			all.insert(all.end(), states.begin(), states.end());
			std::vector<oIEntityCpntSettings*> inactive = states;
			// With active false the tested component starts off as well, so that a test can attach
			// its listeners first and miss nothing the activation sends.
			if (!active)
				inactive.push_back(cpnt);
			return Spawn(Template(all, inactive));
		}
		// A tracker that outlives the test's body: the components it listens
		// to still switch while the scene stops.
		template <class T>
		T& Keep()
		{
			// The list holds trackers of different types as void pointers. The deleter casts back
			// to T, so the right destructor runs, and it runs when the fixture is destroyed, after
			// the test's body and TearDown.
			m_aoKept.push_back(std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); }));
			return *static_cast<T*>(m_aoKept.back().get());
		}
		std::vector<std::shared_ptr<void>> m_aoKept;
		static oIEntityCpnt* Named(oCEntity& entity, char const* name) { return entity.FindFirstEntityCpnt(oCHashId(name), false); }
	};
} // namespace

// --- notched lever ---------------------------------------------------------------------------

TEST_F(K7LevelLogic, TheLeverTravelsInItsDurationsFromWhereItStands)
{
	auto* s = oLogicNew<oCK7EntityCpntNotchedLeverControllerSettings>("Lever");
	oCEntity* entity = SpawnWith(s, {}, false);
	auto* lever = Find<oCK7EntityCpntNotchedLeverController>(*entity);
	ASSERT_NE(lever, nullptr);
	EXPECT_EQ(lever->GrabValueSignal(295714575), &lever->m_oTravelSignal);
	oSValues sent;
	lever->m_oTravelSignal.Add(&sent, &oSValues::On);
	Frame(0.1f);
	EXPECT_EQ(sent.Take(), 0u) << "inactive at 0: at rest, nothing sent";

	oIEntityCpnt::SafeActivate(lever);
	for (int i = 0; i < 10; ++i)
		Frame(0.1f);
	// The default rise takes one second, so each frame of 0.1 s adds 0.1 and the fifth value is
	// 0.5.
	ASSERT_EQ(sent.m_a.size(), 10u) << "one second of frames, one value each";
	EXPECT_NEAR(sent.m_a[4].GetFloat(), 0.5f, 1e-5f);
	EXPECT_NEAR(lever->GetTravel(), 1.f, 1e-5f);
	Frame(0.1f);
	Frame(0.1f);
	EXPECT_NEAR(lever->GetTravel(), 1.f, 1e-6f);
	// Ten steps of 0.1f need not add up to exactly 1, so one more value may follow the ten that
	// are still in the list. More than 11 would mean that the lever keeps sending at its end.
	EXPECT_LE(sent.Take(), 11u) << "at the top: at most the last step to exactly 1";
	Frame(0.1f);
	EXPECT_EQ(sent.Take(), 0u) << "at rest";

	// Half-way down, then up again from there.
	oIEntityCpnt::SafeDeactivate(lever);
	// The fall takes one second by default too: five frames bring it from 1 to 0.5. A lever that
	// started over from the bottom would read 0.1 and not 0.6 after the next rise.
	for (int i = 0; i < 5; ++i)
		Frame(0.1f);
	EXPECT_NEAR(lever->GetTravel(), 0.5f, 1e-4f);
	oIEntityCpnt::SafeActivate(lever);
	Frame(0.1f);
	EXPECT_NEAR(lever->GetTravel(), 0.6f, 1e-4f) << "reversed from the current value";
}

TEST_F(K7LevelLogic, ALeverOfNoDurationGoesToItsEndInOneFrameAndFramesOfNoTimeMoveNothing)
{
	// Each row runs one frame up and one frame down. First row: a rise of 0 reaches 1, then 0.1 s
	// of a fall of 1 s leaves 0.9. Second: 0.5 s of a rise of 1 s gives 0.5, then a fall of 0 ends
	// at 0. Third: without time the lever stays at 0 both ways, though both durations are 0.
	struct oSRow
	{
		char const* m_szWhy;
		float m_fRise, m_fFall;
		float m_fDt;
		float m_fAfterRise, m_fAfterFall; // one frame each way
	} const rows[] = {
		{"a rise of 0: at the top at once", 0.f, 1.f, 0.1f, 1.f, 0.9f},
		{"a fall of 0: at the bottom at once", 1.f, 0.f, 0.5f, 0.5f, 0.f},
		{"a frame of no time: no move, not 0/0 with a duration of 0", 0.f, 0.f, 0.f, 0.f, 0.f},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = oLogicNew<oCK7EntityCpntNotchedLeverControllerSettings>("Lever");
		s->m_oRiseTimeValuePicker.GrabDefaultValue().SetValue(row.m_fRise);
		s->m_oFallTimeValuePicker.GrabDefaultValue().SetValue(row.m_fFall);
		oCEntity* entity = SpawnWith(s, {}, false);
		auto* lever = Find<oCK7EntityCpntNotchedLeverController>(*entity);
		ASSERT_NE(lever, nullptr);
		oIEntityCpnt::SafeActivate(lever);
		Frame(row.m_fDt);
		EXPECT_NEAR(lever->GetTravel(), row.m_fAfterRise, 1e-5f);
		oIEntityCpnt::SafeDeactivate(lever);
		Frame(row.m_fDt);
		EXPECT_NEAR(lever->GetTravel(), row.m_fAfterFall, 1e-5f);
		EXPECT_FALSE(std::isnan(lever->GetTravel()));
	}
	// Mid-travel, a frame of no time leaves the lever where it is.
	auto* s = oLogicNew<oCK7EntityCpntNotchedLeverControllerSettings>("Lever");
	// The last row above cannot tell staying from snapping to the bottom, as both give 0. Here the
	// lever stands at 0.5 when the frame of no time comes with a fall of 0.
	s->m_oFallTimeValuePicker.GrabDefaultValue().SetValue(0.f);
	oCEntity* entity = SpawnWith(s, {}, false);
	auto* lever = Find<oCK7EntityCpntNotchedLeverController>(*entity);
	oIEntityCpnt::SafeActivate(lever);
	Frame(0.5f);
	oIEntityCpnt::SafeDeactivate(lever);
	Frame(0.f);
	EXPECT_NEAR(lever->GetTravel(), 0.5f, 1e-5f) << "not snapped to 0";
}

// --- player detector -------------------------------------------------------------------------

namespace
{
	class K7PlayerDetector : public K7LevelLogic
	{
	protected:
		void SetUp() override
		{
			K7LevelLogic::SetUp();
			if (HasFatalFailure())
				return;
			// Both heroes are made to go down, not only hero 1, and start 20 away on either side,
			// far outside a box that reaches 2.
			m_oHero1 = DownableHero(false);
			m_oHero2 = DownableHero(true);
			m_oScene.Set2PlayersMode(true);
			Place(m_oHero1, oCVec3(20.f, 0.f, 0.f));
			Place(m_oHero2, oCVec3(-20.f, 0.f, 0.f));
			auto* s = oLogicNew<oCK7EntityCpntPlayerDetectorSettings>("Detector");
			// The box is longer on x (2) than on y and z (1), so that a turn of the entity can be
			// seen.
			s->m_oBox.m_v3Min = oCVec3(-2.f, -1.f, -1.f);
			s->m_oBox.m_v3Max = oCVec3(2.f, 1.f, 1.f);
			s->m_oInsideCpnt.SetCpntName(oCTStrLiteral<char>("Inside"));
			s->m_oEnterCpnt.SetCpntName(oCTStrLiteral<char>("Enter"));
			// Placed before its link: the box is taken there.
			m_pSettings = s;
		}
		oCK7EntityCpntPlayerDetector* Detector(oCVec3 const& at)
		{
			std::vector<oIEntityCpntSettings*> const states = States({"Inside", "Enter"});
			// Because of this, entering the box shows in the record as "+Enter -Enter".
			states[1]->SetAutoDeactivate(true); // a one-shot reaction, as a wave's start
			// The detector is not in the inactive list, so it runs from the spawn on, while its
			// two reactions wait for it.
			m_oEntity = Spawn(Template({m_pSettings, states[0], states[1]}, {states[0], states[1]}));
			// A spawned entity links at once: move it, then recompute as at link.
			m_oEntity->Teleport(at, oCQuaternion::Identity);
			auto* d = Find<oCK7EntityCpntPlayerDetector>(*m_oEntity);
			// The detector keeps its world box and does not follow a later move of the entity.
			// After the teleport the box has to be stored by hand, or it would stay where the
			// entity was spawned.
			d->m_oWorldBox = d->ComputeWorldBox();
			m_oSwitches.Watch(Named(*m_oEntity, "Inside"));
			m_oSwitches.Watch(Named(*m_oEntity, "Enter"));
			return d;
		}
		static void Place(oSHero const& hero, oCVec3 const& at) { hero.m_pEntity->Teleport(at, oCQuaternion::Identity); }
		// A hero whose health status, down and dead states are linked: it
		// goes down at no hit points while its partner stands.
		oSHero DownableHero(bool gorvald)
		{
			// The names given to the links must match those of the components made below.
			auto* controller = oLogicNew<oCK7EntityCpntHeroControllerSettings>("Controller");
			controller->m_bIsGorvald = gorvald;
			controller->m_oLinkToHitPoint.SetCpntName(oCTStrLiteral<char>("HP"));
			controller->m_oLinkToDownState.SetCpntName(oCTStrLiteral<char>("Down"));
			controller->m_oLinkToDeadState.SetCpntName(oCTStrLiteral<char>("Dead"));
			auto* hp = oLogicNew<oCK7EntityCpntHealthStatusSettings>("HP");
			// Few enough that one blow of 100 empties them.
			hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(10.f);
			std::vector<oIEntityCpntSettings*> const states = States({"Down", "Dead"});
			oSHero hero;
			hero.m_pEntity = Spawn(Template({controller, hp, states[0], states[1]}, {states[0], states[1]}));
			hero.m_pController = Find<oCK7EntityCpntHeroController>(*hero.m_pEntity);
			return hero;
		}

		// Made in SetUp and used in Detector, so a test can change the box between the two. After
		// Detector a change would come too late for the stored box.
		oCK7EntityCpntPlayerDetectorSettings* m_pSettings = nullptr;
		oCEntity* m_oEntity = nullptr;
		// A member of the fixture, so it still exists when the scene stops with "Inside" switched
		// on, as at the end of some tests.
		oSSwitches m_oSwitches;
	};
} // namespace

TEST_F(K7PlayerDetector, OneHeroLeavingWhileTheOtherStaysSwitchesNothing)
{
	oCK7EntityCpntPlayerDetector* d = Detector(oCVec3(0.f, 0.f, 0.f));
	ASSERT_NE(d, nullptr);
	Frame();
	EXPECT_EQ(m_oSwitches.Take(), "");
	// Inside on both axes: 1.5 of 2 on x and 0.5 of 1 on z.
	Place(m_oHero1, oCVec3(1.5f, 0.f, 0.5f));
	Frame();
	EXPECT_EQ(m_oSwitches.Take(), "+Inside +Enter -Enter") << "empty to occupied";
	// The switches are not read after this entry. The empty record checked further down therefore
	// covers both steps: the second hero coming in and the first one leaving.
	Place(m_oHero2, oCVec3(-1.5f, 0.f, -0.5f));
	Frame();
	Place(m_oHero1, oCVec3(20.f, 0.f, 0.f));
	Frame();
	EXPECT_EQ(m_oSwitches.Take(), "") << "the other still inside";
	EXPECT_TRUE(d->IsOccupied());
	Place(m_oHero2, oCVec3(-20.f, 0.f, 0.f));
	Frame();
	// Leaving switches off the inside component only; the enter component has no part in it.
	EXPECT_EQ(m_oSwitches.Take(), "-Inside");
}

TEST_F(K7PlayerDetector, OnlyPlayerDrivenHeroesThatAreUpOccupyIt)
{
	oCK7EntityCpntPlayerDetector* d = Detector(oCVec3(0.f, 0.f, 0.f));
	ASSERT_NE(d, nullptr);
	// Hero 2 stands in the middle of the box and is not down, so this flag is the only thing that
	// keeps him from being counted.
	m_oHero2.m_pController->m_bPlayerMachineActive = false;
	Place(m_oHero2, oCVec3(0.f, 0.f, 0.f));
	Frame();
	EXPECT_EQ(m_oSwitches.Take(), "") << "the computer-driven partner is not counted";
	m_oHero2.m_pController->m_bPlayerMachineActive = true;
	// He is moved out before the next frame runs. The entry recorded below is therefore hero 1's
	// alone.
	Place(m_oHero2, oCVec3(-20.f, 0.f, 0.f));
	Place(m_oHero1, oCVec3(0.f, 0.f, 0.f));
	Frame();
	EXPECT_EQ(m_oSwitches.Take(), "+Inside +Enter -Enter");
	// 100 against 10 hit points takes him down, while his partner is up. He does not move, so the
	// box empties by his state and not by his place.
	m_oHero1.m_pController->Damage(100.f, false);
	Frame();
	ASSERT_TRUE(m_oHero1.m_pController->IsDeadOrDown());
	EXPECT_EQ(m_oSwitches.Take(), "-Inside") << "down inside: the box empties";
	ASSERT_TRUE(m_oHero1.m_pController->RevivePlayer(true));
	Frame();
	EXPECT_EQ(m_oSwitches.Take(), "+Inside +Enter -Enter") << "up again inside: entered again";
	EXPECT_TRUE(d->IsOccupied());
}

TEST_F(K7PlayerDetector, TheBoxStaysWhereTheEntityWasAtLink)
{
	// A box of 1 each way at x 5 covers 4 to 6. Hero 1 at 5.5 is inside it, and at 50 he is inside
	// only if the box had moved along with the entity.
	m_pSettings->m_oBox.m_v3Min = oCVec3(-1.f, -1.f, -1.f);
	m_pSettings->m_oBox.m_v3Max = oCVec3(1.f, 1.f, 1.f);
	oCK7EntityCpntPlayerDetector* d = Detector(oCVec3(5.f, 0.f, 0.f));
	ASSERT_NE(d, nullptr);
	m_oEntity->Teleport(oCVec3(50.f, 0.f, 0.f), oCQuaternion::Identity);
	Place(m_oHero1, oCVec3(50.f, 0.f, 0.f));
	Frame();
	EXPECT_FALSE(d->IsOccupied()) << "not at the new place";
	Place(m_oHero1, oCVec3(5.5f, 0.f, 0.f));
	Frame();
	EXPECT_TRUE(d->IsOccupied()) << "at the old one";
}

TEST_F(K7PlayerDetector, TheBoxIsTurnedAndScaledWithTheEntity)
{
	oCK7EntityCpntPlayerDetector* d = Detector(oCVec3(0.f, 0.f, 0.f));
	ASSERT_NE(d, nullptr);
	// A quarter turn about +Y: the long side (x, 2) now lies along z.
	m_oEntity->Teleport(oCVec3(0.f, 0.f, 0.f), oCQuaternion(0.f, std::sin(0.785398f), 0.f, std::cos(0.785398f)));
	// The quaternion takes half the angle, so 0.785398 (a quarter of pi) turns by 90 degrees. The
	// box is computed afresh and not read from the stored one. The point 1.9 on z lies within the
	// turned length of 2, while 1.9 on x is beyond the width of 1.
	oCOBox3 const box = d->ComputeWorldBox();
	EXPECT_TRUE(box.ContainsPoint(oCVec3(0.f, 0.f, 1.9f)));
	EXPECT_FALSE(box.ContainsPoint(oCVec3(1.9f, 0.f, 0.f)));
}

// --- hero detector ---------------------------------------------------------------------------

namespace
{
	class K7HeroDetector : public K7LevelLogic
	{
	protected:
		void SetUp() override
		{
			K7LevelLogic::SetUp();
			if (HasFatalFailure())
				return;
			SpawnHeroes();
			// Both heroes wait 100 away, beyond the reach of 15, so a test brings in only those it
			// needs.
			Place(m_oHero1, oCVec3(100.f, 0.f, 0.f));
			Place(m_oHero2, oCVec3(-100.f, 0.f, 0.f));
		}
		oCK7EntityCpntHeroDetector* Detector(oCK7EntityCpntHeroDetectorSettings* s, oCVec3 const& at)
		{
			// The four links mirror each other: found switches "In" on and "Out" off, lost does
			// the reverse. One wrong link shows at once in the record.
			s->m_oOnDetectedActivateCpnt.SetCpntName(oCTStrLiteral<char>("In"));
			s->m_oOnDetectedDeactivateCpnt.SetCpntName(oCTStrLiteral<char>("Out"));
			s->m_oOnLostActivateCpnt.SetCpntName(oCTStrLiteral<char>("Out"));
			s->m_oOnLostDeactivateCpnt.SetCpntName(oCTStrLiteral<char>("In"));
			// Starts off, because the first update already sends and switches. The entity is put
			// in place and the listeners attached before the activation below.
			oCEntity* entity = SpawnWith(s, States({"In", "Out"}), false);
			entity->Teleport(at, oCQuaternion::Identity);
			auto* d = Find<oCK7EntityCpntHeroDetector>(*entity);
			d->m_oDetectedSignal.Add(&m_oDetected, &oSValues::On);
			d->m_oNotDetectedSignal.Add(&m_oNotDetected, &oSValues::On);
			m_oSwitches.Watch(Named(*entity, "In"));
			m_oSwitches.Watch(Named(*entity, "Out"));
			oIEntityCpnt::SafeActivate(d);
			return d;
		}
		static void Place(oSHero const& hero, oCVec3 const& at) { hero.m_pEntity->Teleport(at, oCQuaternion::Identity); }

		oSValues m_oDetected, m_oNotDetected;
		oSSwitches m_oSwitches;
	};
} // namespace

TEST_F(K7HeroDetector, TheBoundsAreInclusiveForEachTest)
{
	struct oSRow
	{
		char const* m_szWhy;
		// By the rows, 0 looks at x and z only, 1 also limits the height to 10 up and down, and 2
		// allows 10 above but only 2 below. Other values act as 0.
		uint32_t m_uTest;
		oCVec3 m_v3Hero; // from the detector at (10, 5, 10)
		bool m_bDetected;
	} const rows[] = {
		{"defaults: 15 away on x and z is inside", 0, oCVec3(15.f, 0.f, -15.f), true},
		{"defaults: 15.01 on x is out", 0, oCVec3(15.01f, 0.f, 0.f), false},
		{"test 0 ignores the height", 0, oCVec3(0.f, 500.f, 0.f), true},
		{"test 1: 10 above is inside", 1, oCVec3(0.f, 10.f, 0.f), true},
		{"test 1: 10.01 below is out", 1, oCVec3(0.f, -10.01f, 0.f), false},
		{"test 2: 2 below is inside", 2, oCVec3(0.f, -2.f, 0.f), true},
		{"test 2: 2.01 below is out", 2, oCVec3(0.f, -2.01f, 0.f), false},
		{"test 2: 10 above is inside", 2, oCVec3(0.f, 10.f, 0.f), true},
		{"another test value acts as test 0", 7, oCVec3(0.f, 500.f, 15.f), true},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = oLogicNew<oCK7EntityCpntHeroDetectorSettings>("Detector");
		s->m_eTestType = row.m_uTest;
		// Away from the origin on all axes, so a test that took the hero's own position instead of
		// the distance would fail.
		oCVec3 const at(10.f, 5.f, 10.f);
		oCK7EntityCpntHeroDetector* d = Detector(s, at);
		// Only hero 2 moves while hero 1 stays 100 away, so one hero in reach is enough.
		Place(m_oHero2, at + row.m_v3Hero);
		Frame();
		EXPECT_EQ(d->IsDetected(), row.m_bDetected);
		ASSERT_EQ(m_oDetected.m_a.size(), 1u) << "the first update always sends";
		EXPECT_EQ(m_oDetected.m_a[0].GetBool(), row.m_bDetected);
		EXPECT_EQ(m_oNotDetected.m_a[0].GetBool(), !row.m_bDetected);
		m_oDetected.Take();
		m_oNotDetected.Take();
		// The entity is not despawned, so its detector is switched off; otherwise it would go on
		// sending into the trackers that the next row shares.
		oIEntityCpnt::SafeDeactivate(d);
		Place(m_oHero2, oCVec3(-100.f, 0.f, 0.f));
	}
}

TEST_F(K7HeroDetector, ChangesAndReactivationsSwitchAndSendOnce)
{
	oCK7EntityCpntHeroDetector* d = Detector(oLogicNew<oCK7EntityCpntHeroDetectorSettings>("Detector"), oCVec3(0.f, 0.f, 0.f));
	Frame();
	// "In" was off already and is not switched again, so no "-In" appears. The record shows real
	// changes only, not every request.
	EXPECT_EQ(m_oSwitches.Take(), "+Out") << "not detected at first: the lost switches";
	EXPECT_EQ(m_oDetected.Take(), 1u);
	Frame();
	EXPECT_EQ(m_oDetected.Take(), 0u) << "no change, nothing";
	// Both heroes come in within the same frame, and the detector still answers once, not once for
	// each hero.
	Place(m_oHero1, oCVec3(1.f, 0.f, 1.f));
	Place(m_oHero2, oCVec3(-1.f, 0.f, 1.f));
	Frame();
	EXPECT_EQ(m_oSwitches.Take(), "+In -Out");
	EXPECT_EQ(m_oDetected.Take(), 1u);
	Place(m_oHero1, oCVec3(100.f, 0.f, 0.f));
	Frame();
	EXPECT_EQ(m_oSwitches.Take(), "") << "both in, one leaves: no change";
	EXPECT_EQ(m_oDetected.Take(), 0u);
	// Not read since the start, so the two are the first answer and the one change.
	EXPECT_EQ(m_oNotDetected.Take(), 2u) << "with each detected value, its negation";
	oIEntityCpnt::SafeDeactivate(d);
	oIEntityCpnt::SafeDeactivate(Named(d->GrabEntity(), "In")); // meanwhile, by something else
	EXPECT_EQ(m_oSwitches.Take(), "-In");
	oIEntityCpnt::SafeActivate(d);
	Frame();
	Frame();
	EXPECT_EQ(m_oDetected.Take(), 1u) << "reactivated: the unchanged answer sent again, once";
	EXPECT_EQ(m_oNotDetected.Take(), 1u);
	// Only "In" has to be switched: it was turned off from outside, while "Out" has been off since
	// the heroes came in.
	EXPECT_EQ(m_oSwitches.Take(), "+In") << "the switches applied again";
}

// --- scene selector --------------------------------------------------------------------------

TEST_F(K7LevelLogic, TheSceneSelectorFollowsTheStreamedLevelsThenTheMaster)
{
	oCResourceRef const road(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot"));
	oCResourceRef const arena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot"));
	oCResourceRef const quarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));
	// Road and Arena are streamed and Quarry is not, so its entry shows that being listed is not
	// enough.
	oCStreamedGameLevel& roadLevel = m_oScene.GrabStreamer().AddStreamedLevel(oCTStrLiteral<char>("Road"), road);
	oCStreamedGameLevel& arenaLevel = m_oScene.GrabStreamer().AddStreamedLevel(oCTStrLiteral<char>("Arena"), arena);
	auto* s = oLogicNew<oCK7EntityCpntSceneSelectorSettings>("Selector");
	s->AddEntry(road, oCTStrLiteral<char>("RoadA"));
	s->AddEntry(road, oCTStrLiteral<char>("RoadB"));
	s->AddEntry(arena, oCTStrLiteral<char>("Arena"));
	s->AddEntry(quarry, oCTStrLiteral<char>("Quarry"));
	// No component has this name. The entry still takes its place in the list, so the length below
	// is 5 and not 4.
	s->AddEntry(arena, oCTStrLiteral<char>("NotThere"));
	oCEntity* entity = SpawnWith(s, States({"RoadA", "RoadB", "Arena", "Quarry"}), false);
	oSSwitches switches;
	for (char const* name : {"RoadA", "RoadB", "Arena", "Quarry"})
		switches.Watch(Named(*entity, name));
	auto* selector = Find<oCK7EntityCpntSceneSelector>(*entity);
	ASSERT_NE(selector, nullptr);
	ASSERT_EQ(selector->m_aEntries.GetLength(), 5u);
	EXPECT_EQ(selector->m_aEntries[4].m_pCpnt, nullptr) << "a component not found: the entry does nothing";

	oIEntityCpnt::SafeActivate(selector);
	// The switches come in the order of the entries, and the two entries that name the road both
	// answer.
	EXPECT_EQ(switches.Take(), "+RoadA +RoadB +Arena") << "both streamed levels count; the quarry is not streamed";
	m_oScene.m_oMasterLevelChanged.Call(arena);
	// "Arena" was on and stays on, so it is not in the record. Going over to a new level does not
	// switch off what both need.
	EXPECT_EQ(switches.Take(), "-RoadA -RoadB") << "then only the master's";
	m_oScene.m_oMasterLevelChanged.Call(road);
	EXPECT_EQ(switches.Take(), "+RoadA +RoadB -Arena") << "two entries of one level together";
	m_oScene.m_oMasterLevelChanged.Call(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Other.level.ot")));
	// This level is in no entry, so the last two go off. When the selector is deactivated next,
	// nothing is on any more.
	EXPECT_EQ(switches.Take(), "-RoadA -RoadB") << "no entry matches: all off";
	oIEntityCpnt::SafeDeactivate(selector);
	m_oScene.m_oMasterLevelChanged.Call(road);
	EXPECT_EQ(switches.Take(), "") << "deactivated: no longer follows";
	m_oScene.GrabStreamer().DestroyStreamedLevel(roadLevel);
	m_oScene.GrabStreamer().DestroyStreamedLevel(arenaLevel);
}

TEST_F(K7LevelLogic, ASceneSelectorOfMinor0HasNoEntries)
{
	// The settings base of minor 6, then nothing (the entries came in 1.1).
	auto* s = oLogicNew<oCK7EntityCpntSceneSelectorSettings>("Selector");
	// No entry was added, and the selector runs from the spawn on. The state "A" is there but
	// nothing refers to it.
	oCEntity* entity = SpawnWith(s, States({"A"}));
	EXPECT_EQ(Find<oCK7EntityCpntSceneSelector>(*entity)->m_aEntries.GetLength(), 0u);
	EXPECT_FALSE(Named(*entity, "A")->IsActivated());
}

TEST_F(K7LevelLogic, ASceneSelectorEntryWithoutALevelIsReportedAndNeverSwitchesOn)
{
	auto* s = oLogicNew<oCK7EntityCpntSceneSelectorSettings>("Selector");
	// The component exists, so what is missing is the level alone.
	s->AddEntry(oCResourceRef(), oCTStrLiteral<char>("A"));
	oCEntity* entity = SpawnWith(s, States({"A"}), false);
	oCGameReport report;
	// The check is called directly, before the selector is activated, and takes its settings and
	// those of the entity.
	s->GameCheck(oSGameCheck::PreStart, report, entity->GetEntitySettings());
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Warn), 1u) << "the entry names no level";
	auto* selector = Find<oCK7EntityCpntSceneSelector>(*entity);
	oIEntityCpnt::SafeActivate(selector);
	// An empty reference must not match a real level, neither on activation nor when the master
	// changes.
	m_oScene.m_oMasterLevelChanged.Call(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot")));
	EXPECT_FALSE(Named(*entity, "A")->IsActivated());
}

// --- difficulty ------------------------------------------------------------------------------

TEST_F(K7LevelLogic, TheDifficultyValueGivesTheCurrentDifficultysValue)
{
	m_oScene.SetGameDifficulty(oSK7GameDifficulty::Hard);
	auto* hp = oLogicNew<oCEntityCpntHitPointSettings>("Hp");
	// The signal id is a base number plus the type of the value. The hit points ask for the int
	// form here, so the values below must be ints.
	hp->m_oMaxHitPoint.SetCpntAndSignal(oCTStrLiteral<char>("Toughness"), 265472356 + oCEntityValueUnion::Int);
	auto* s = oLogicNew<oCK7EntityCpntDifficultyBasedValueSettings>("Toughness");
	// Index 0 is Easy, 1 Medium and 2 Hard, as the row tables further down confirm.
	s->m_aoDifficultyValues[0].SetValue(100);
	s->m_aoDifficultyValues[1].SetValue(150);
	s->m_aoDifficultyValues[2].SetValue(200);
	oCEntity* entity = Spawn(Template({hp, s}));
	auto* value = Find<oCK7EntityCpntDifficultyBasedValue>(*entity);
	ASSERT_NE(value, nullptr);
	EXPECT_EQ(value->GrabValueSignal(265472356 + oCEntityValueUnion::Int), &value->m_oValueSignal);
	// The float id goes unanswered while the current value is an int; a listener that asks for the
	// wrong type does not get this signal.
	EXPECT_NE(value->GrabValueSignal(265472356 + oCEntityValueUnion::Float), &value->m_oValueSignal);
	oSValues sent;
	value->m_oValueSignal.Add(&sent, &oSValues::On);
	m_oScene.SetGameDifficulty(oSK7GameDifficulty::Easy);
	ASSERT_EQ(sent.m_a.size(), 1u) << "an active value follows the change";
	EXPECT_EQ(sent.m_a[0].GetInt(), 100);
	value->SetValue(oCEntityValueUnion(7));
	value->SetValue(oCEntityValueUnion(7.f));
	// The two are the 100 from the change to Easy and the 7. The 7.f is dropped because its type
	// is not that of the current difficulty's value.
	EXPECT_EQ(sent.Take(), 2u) << "an int is sent, a float is not";
	oIEntityCpnt::SafeDeactivate(value);
	m_oScene.SetGameDifficulty(oSK7GameDifficulty::Medium);
	EXPECT_EQ(sent.Take(), 0u) << "inactive: nothing";
}

TEST_F(K7LevelLogic, HitPointsLinkedBeforeTheValueStartFromIt)
{
	struct oSRow
	{
		char const* m_szWhy;
		oSK7GameDifficulty::EType m_eDifficulty;
		float m_fMax;
	} const rows[] = {
		{"Easy", oSK7GameDifficulty::Easy, 60.f},
		{"Medium", oSK7GameDifficulty::Medium, 100.f},
		{"Hard", oSK7GameDifficulty::Hard, 140.f},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Set before the spawn, since the maximum is expected to be right as soon as the entity
		// exists; no frame runs in this test.
		m_oScene.SetGameDifficulty(row.m_eDifficulty);
		auto* hp = oLogicNew<oCEntityCpntHitPointSettings>("Hp");
		hp->m_oMaxHitPoint.SetCpntAndSignal(oCTStrLiteral<char>("Toughness"), 265472356 + oCEntityValueUnion::Float);
		auto* s = oLogicNew<oCK7EntityCpntDifficultyBasedValueSettings>("Toughness");
		for (int i = 0; i < 3; ++i)
			s->m_aoDifficultyValues[i].SetValue(60.f + 40.f * float(i));
		// The hit points come first in the template, ahead of the component that their maximum is
		// read from. The order is the point of this test and must stay.
		oCEntity* entity = Spawn(Template({hp, s}));
		auto* hitPoint = Find<oCEntityCpntHitPoint>(*entity);
		ASSERT_NE(hitPoint, nullptr);
		EXPECT_FLOAT_EQ(hitPoint->GetMaxHitPoint(), row.m_fMax);
		// Not only the maximum but also the present hit points start from the value. With 60 + 40
		// * i they are 60, 100 and 140.
		EXPECT_FLOAT_EQ(hitPoint->GetHitPoint(), row.m_fMax);
	}
}

TEST_F(K7LevelLogic, MixedTypesChangeTheAnsweredIdAndAnUnknownDifficultyAnswersNone)
{
	auto* s = oLogicNew<oCK7EntityCpntDifficultyBasedValueSettings>("Value");
	// Three types on purpose: a change of difficulty then changes not only the value but also the
	// id it is published under.
	s->m_aoDifficultyValues[0].SetValue(1.5f);
	s->m_aoDifficultyValues[1].SetValue(2);
	s->m_aoDifficultyValues[2].SetValue(true);
	oCEntity* entity = Spawn(Template({s}));
	auto* value = Find<oCK7EntityCpntDifficultyBasedValue>(*entity);
	struct oSRow
	{
		char const* m_szWhy;
		int m_iDifficulty;
		int m_iType;
	} const rows[] = {
		{"Easy: a float", 0, oCEntityValueUnion::Float},
		{"Medium: an int", 1, oCEntityValueUnion::Int},
		{"Hard: a bool", 2, oCEntityValueUnion::Bool},
		{"a difficulty a bad save could hold: no value, no id", 7, -1},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// 7 lies outside the three values. The type is then -1, and as the loop below starts at 0,
		// no id may lead to the signal.
		m_oScene.SetGameDifficulty(oSK7GameDifficulty::EType(row.m_iDifficulty));
		EXPECT_EQ(value->GetValueType(), row.m_iType);
		for (int type = 0; type < oCEntityValueUnion::Count; ++type)
			EXPECT_EQ(value->GrabValueSignal(265472356 + type) == &value->m_oValueSignal, type == row.m_iType) << type;
	}
	// The last row left an impossible difficulty in the scene, so a real one is put back before
	// the test ends.
	m_oScene.SetGameDifficulty(oSK7GameDifficulty::Medium);
}

TEST_F(K7LevelLogic, AOneShotSelectorKeepsItsChoiceAPermanentOneFollows)
{
	// The one-shot selector switches its choice on and then itself off, without taking the choice
	// back. It no longer hears the change, and deactivating it again does nothing. The permanent
	// one switches the old choice off before the new one on, and its last choice off when it is
	// deactivated.
	struct oSRow
	{
		char const* m_szWhy;
		bool m_bAutoDeactivate;
		oSK7GameDifficulty::EType m_eFirst, m_eThen;
		std::string m_sAtStart, m_sAtChange, m_sAtEnd;
	} const rows[] = {
		{"one-shot on Medium: the medium component stays", true, oSK7GameDifficulty::Medium, oSK7GameDifficulty::Hard, "+Medium", "", ""},
		{"permanent on Easy, to Hard: easy off, then hard on", false, oSK7GameDifficulty::Easy, oSK7GameDifficulty::Hard, "+Easy", "-Easy +Hard",
			"-Hard"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oScene.SetGameDifficulty(row.m_eFirst);
		auto* s = oLogicNew<oCK7EntityCpntDifficultySelectorSettings>("Selector");
		EXPECT_TRUE(s->IsAutoDeactivate()) << "a one-shot by default";
		s->SetAutoDeactivate(row.m_bAutoDeactivate);
		s->m_oEasyCpnt.SetCpntName(oCTStrLiteral<char>("Easy"));
		s->m_oMediumCpnt.SetCpntName(oCTStrLiteral<char>("Medium"));
		s->m_oHardCpnt.SetCpntName(oCTStrLiteral<char>("Hard"));
		oCEntity* entity = SpawnWith(s, States({"Easy", "Medium", "Hard"}), false);
		// In the one-shot row "Medium" is still on when the body ends and switches off later,
		// while the scene stops. A local tracker would be gone by then.
		oSSwitches& switches = Keep<oSSwitches>();
		for (char const* name : {"Easy", "Medium", "Hard"})
			switches.Watch(Named(*entity, name));
		auto* selector = Find<oCK7EntityCpntDifficultySelector>(*entity);
		oIEntityCpnt::SafeActivate(selector);
		EXPECT_EQ(switches.Take(), row.m_sAtStart);
		EXPECT_EQ(selector->IsActivated(), !row.m_bAutoDeactivate);
		m_oScene.SetGameDifficulty(row.m_eThen);
		EXPECT_EQ(switches.Take(), row.m_sAtChange);
		oIEntityCpnt::SafeDeactivate(selector);
		EXPECT_EQ(switches.Take(), row.m_sAtEnd);
	}
}

// --- game vars -------------------------------------------------------------------------------

TEST_F(K7LevelLogic, GameVarsPublishEachChangeOnTheirOwnSignals)
{
	oCK7AudioSettingsGo audio;
	auto* first = oLogicNew<oCK7EntityCpntGameVarsSettings>("Vars");
	// Both components have the same name but sit on different entities, so the test can tell what
	// is kept for each component from what would be shared.
	auto* second = oLogicNew<oCK7EntityCpntGameVarsSettings>("Vars");
	oCEntity* a = Spawn(Template({first}));
	oCEntity* b = Spawn(Template({second}));
	auto* varsA = Find<oCK7EntityCpntGameVars>(*a);
	auto* varsB = Find<oCK7EntityCpntGameVars>(*b);
	EXPECT_EQ(varsA->GrabValueSignal(293868599), &varsA->m_oHealthRatioSignal);
	oSValues healthA, healthB, intensityA;
	varsA->m_oHealthRatioSignal.Add(&healthA, &oSValues::On);
	varsB->m_oHealthRatioSignal.Add(&healthB, &oSValues::On);
	varsA->m_oCombatIntensitySignal.Add(&intensityA, &oSValues::On);
	// Changed while the object is not yet registered with the scene, so the components cannot see
	// it.
	audio.m_fHealthRatio = 0.5f;
	Frame();
	EXPECT_EQ(healthA.Take() + healthB.Take(), 0u) << "no audio settings object: silent";

	m_oScene.RegisterAudioSettings(&audio);
	audio.m_fHealthRatio = 1.f;
	Frame();
	// A ratio of 1 counts as already known, which is why the first value a listener gets is the
	// first one that differs from full health.
	EXPECT_EQ(healthA.Take(), 0u) << "full health at start: nothing until the first damage";
	audio.m_fHealthRatio = 0.75f;
	Frame();
	// The second frame has nothing new to report, so each listener below must have one value and
	// not two.
	Frame();
	EXPECT_EQ(healthA.Take(), 1u) << "one per changed frame";
	EXPECT_EQ(healthB.Take(), 1u) << "the second has its own last value";
	EXPECT_EQ(intensityA.Take(), 0u) << "the intensity did not move";
	audio.m_fCombatIntensity = std::numeric_limits<float>::quiet_NaN();
	Frame();
	Frame();
	// Because a NaN is unequal even to itself, the comparison with the last value finds a change
	// in each of the two frames.
	EXPECT_EQ(intensityA.Take(), 2u) << "a NaN never equals the last one";
	audio.m_fCombatIntensity = 0.f;
	Frame();
	Frame();
	// The intensity is 0 as it was before the NaN, yet it is sent, since the last value is the
	// NaN. The second frame compares 0 with 0 and stays silent.
	EXPECT_EQ(intensityA.Take(), 1u) << "back to a number: once";
	// The scene was given the address of a local object, so it must let go of it before the test
	// returns.
	m_oScene.RegisterAudioSettings(nullptr);
}

// --- registration ----------------------------------------------------------------------------

TEST(K7LevelLogicForms, ClassesAreRegisteredUnderTheirIdsAndVersions)
{
	// Stored objects carry the id and version of their class, as the icicle's "[289746822](1.2)"
	// shows. A number changed here therefore concerns files already saved, not just this table.
	// The scene selector's settings stand at 1.1, the version that brought the entries.
	oSTestClassRegistration const rows[] = {
		{"oCK7EntityCpntActivableSettings", 294497159, "oIEntityCpntSettings", 1, 8, false},
		{"oCK7EntityCpntActivable", 294497160, "oIEntityCpnt", 1, 0, false},
		{"oCK7EntityCpntNotchedLeverControllerSettings", 295715575, "oIEntityCpntSettings", 1, 0, false},
		{"oCK7EntityCpntNotchedLeverController", 295715576, "oIEntityCpnt", 1, 0, false},
		{"oCK7EntityCpntPlayerDetectorSettings", 299950461, "oIEntityCpntSettings", 1, 2, false},
		{"oCK7EntityCpntPlayerDetector", 299950460, "oIEntityCpnt", 1, 0, false},
		{"oCK7EntityCpntHeroDetectorSettings", 300036831, "oIEntityCpntSettings", 1, 0, false},
		{"oCK7EntityCpntHeroDetector", 300036805, "oIEntityCpnt", 1, 0, false},
		{"oCK7EntitySceneSelectorEntrySettings", 297596066, "oISerializable", 1, 0, false},
		{"oCK7EntityCpntSceneSelectorSettings", 297591986, "oIEntityCpntSettings", 1, 1, false},
		{"oCK7EntityCpntSceneSelector", 297591987, "oIEntityCpnt", 1, 0, false},
		{"oCK7EntityCpntDifficultyBasedValueSettings", 296663671, "oIEntityCpntSettings", 1, 0, false},
		{"oCK7EntityCpntDifficultyBasedValue", 296663672, "oIEntityCpnt", 1, 0, false},
		{"oCK7EntityCpntDifficultySelectorSettings", 303742356, "oIEntityCpntSettings", 1, 0, false},
		{"oCK7EntityCpntDifficultySelector", 303742357, "oIEntityCpnt", 1, 0, false},
		{"oCK7EntityCpntGameVarsSettings", 293868532, "oIEntityCpntSettings", 1, 0, false},
		{"oCK7EntityCpntGameVars", 293868533, "oIEntityCpnt", 1, 0, false},
	};
	for (oSTestClassRegistration const& row : rows)
		oExpectClassRegistration(row);
	// Defaults the stored forms leave to the constructors.
	oCK7EntityCpntHeroDetectorSettings hero;
	// These objects are built directly and nothing is loaded into them, so what is read here comes
	// from the constructors alone.
	EXPECT_EQ(hero.GetDisplayPriority(), 980);
	EXPECT_TRUE(hero.IsActivateOnStart());
	oCK7EntityCpntDifficultySelectorSettings selector;
	EXPECT_TRUE(selector.IsAutoDeactivate()) << "a one-shot";
	oCK7EntityCpntPlayerDetectorSettings player;
	// The default box is half a unit each way, sampled at one coordinate of each corner. The
	// detector tests above set their own box and would not notice a change.
	EXPECT_FLOAT_EQ(player.m_oBox.m_v3Min.m_fX, -0.5f);
	EXPECT_FLOAT_EQ(player.m_oBox.m_v3Max.m_fZ, 0.5f);
}
