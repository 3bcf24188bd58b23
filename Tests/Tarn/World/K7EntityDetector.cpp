// The entity detector over spawners of a level on the game scene, and the
// activate-on-despawn component.

#include "../K7GameSceneFixture.h"
#include "../LegacyForms.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Spawning/oEntityCpntEntitySpawner.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Support/TestReflection.h"
#include "Tarn/World/Zones/oK7EntityCpntActivateOnDespawn.h"
#include "Tarn/World/Zones/oK7EntityCpntEntityDetector.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// Creates the object through the class's registered meta class and names it, because pickers
	// and lookups in these tests find components by name. The raw pointer is not deleted here;
	// callers hand it on to AddEntityCpntSettings.
	template <class T>
	T* oZoneNew(char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		return s;
	}

	// Counts the activations of the components it watches, by name.
	struct oSPulses
	{
		// Names in order of activation, joined by single spaces, so a test can compare both which
		// components fired and in what order.
		std::string m_s;
		// cpnt must not be null. The signal is given this object's address, so the log has to
		// outlive the connection or the component.
		void Watch(oIEntityCpnt* cpnt) { cpnt->m_oActivatedSignal.Add(this, &oSPulses::On); }
		// The separator goes in only when something is already logged: OneEnter, then AllEnter,
		// gives "OneEnter AllEnter" with no leading space.
		void On(oIEntityCpnt& c) { m_s += std::string(m_s.empty() ? "" : " ") + c.GetCpntId().GetName().GetPtr(); }
		// The swap leaves the log empty, so each call returns just the pulses since the previous
		// one, and "" means nothing fired in between.
		std::string Take()
		{
			std::string out;
			out.swap(m_s);
			return out;
		}
	};

	class K7EntityDetector : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			K7GameSceneFixture::SetUp();
			// A fatal assertion in the base SetUp returns from that function only; without this
			// check the code below would go on with a half-built scene.
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
			m_pLevel = std::make_unique<oCGameLevel>();
		}
		void TearDown() override
		{
			// The level leaves the scene while m_pLevel still owns it; the unique_ptr frees it
			// later, when the fixture is destroyed. The flag covers tests that stopped before
			// adding the level, and a SetUp that returned early with m_pLevel still null.
			if (m_bAdded)
				m_oScene.RemoveLevel(*m_pLevel);
			K7GameSceneFixture::TearDown();
		}
		// A spawner of an entity with one state "Body" (on), not spawned at start.
		oCEntitySpawnerGo* AddWatched(char const* name, oCVec3 const& at)
		{
			// The name given here is what AddDetector's list refers to. The spawner goes into
			// m_pLevel, so call this before the level is added to the scene.
			oCEntitySpawnerGo* spawner = oNew<oCEntitySpawnerGo>();
			spawner->SetGoName(oCTStr<char>(name));
			// The test decides when the entity appears, either through Start's spawnFirst or by
			// calling Spawn itself, which allows a spawner that is still empty when the detector
			// is activated.
			spawner->SetSpawnAtStart(false);
			spawner->SetPos(at);
			auto* body = oZoneNew<oCEntityCpntStateSettings>("Body");
			body->SetActivateOnStart(true);
			spawner->GrabEntitySettings().AddEntityCpntSettings(*body);
			m_pLevel->AddGameObject(*spawner);
			return spawner;
		}
		// The detector (box of half size 2 at the origin) over the named
		// spawners, with one-shot "OneEnter", "OneExit", "AllEnter".
		oCEntitySpawnerGo* AddDetector(std::vector<char const*> const& spawners, char const* event = "")
		{
			oCEntitySpawnerGo* spawner = oNew<oCEntitySpawnerGo>();
			spawner->SetGoName(oCTStrLiteral<char>("Detector"));
			// Start reads this spawner's entity right after adding the level, so it must have
			// spawned by then.
			spawner->SetSpawnAtStart(true);
			spawner->SetPos(oCVec3(0.f, 0.f, 0.f));
			auto* detector = oZoneNew<oCK7EntityCpntEntityDetectorSettings>("Detect");
			// Left off so that Start can first spawn the watched entities and connect the
			// listeners; Start then activates it by hand.
			detector->SetActivateOnStart(false);
			detector->m_oBox.m_v3Min = oCVec3(-2.f, -2.f, -2.f);
			detector->m_oBox.m_v3Max = oCVec3(2.f, 2.f, 2.f);
			// These three names must match the states created in the loop below and the ones Start
			// looks up; a change to one has to be made in all three places.
			detector->m_oOnOneEnterCpnt.SetCpntName(oCTStrLiteral<char>("OneEnter"));
			detector->m_oOnOneExitCpnt.SetCpntName(oCTStrLiteral<char>("OneExit"));
			detector->m_oOnAllEnterCpnt.SetCpntName(oCTStrLiteral<char>("AllEnter"));
			detector->m_sEnterEvent = oCTStr<char>(event);
			// Targets are stored as names, so an entry may name a spawner that does not exist. The
			// order of the list is the order of the slots: for {"A", "B"}, GetWatched()[0] belongs
			// to A.
			for (char const* name : spawners)
				detector->m_oSpawners.AddTargetName(oCTStr<char>(name));
			spawner->GrabEntitySettings().AddEntityCpntSettings(*detector);
			for (char const* name : {"OneEnter", "OneExit", "AllEnter"})
			{
				auto* state = oZoneNew<oCEntityCpntStateSettings>(name);
				state->SetAutoDeactivate(true); // each activation a pulse
				spawner->GrabEntitySettings().AddEntityCpntSettings(*state);
			}
			m_pLevel->AddGameObject(*spawner);
			return spawner;
		}
		// The level in, the detector switched on (after the watched spawned
		// ones), its pulses watched.
		oCK7EntityCpntEntityDetector* Start(oCEntitySpawnerGo* detectorGo, std::vector<oCEntitySpawnerGo*> const& spawnFirst = {})
		{
			// The order of steps matters: level in, watched entities spawned, listeners connected,
			// detector activated last. Objects must already be in m_pLevel; calls such as
			// Start(AddDetector(...), {a, b}) ensure it, since arguments are evaluated before the
			// body runs.
			m_oScene.AddLevel(*m_pLevel, true);
			m_bAdded = true;
			for (oCEntitySpawnerGo* s : spawnFirst)
				s->Spawn();
			// A null result, here or when the component is not found below, is turned into a test
			// failure by the callers' ASSERT_NE.
			if (!detectorGo->GetEntity())
				return nullptr;
			oCEntity& e = *detectorGo->GetEntity();
			for (char const* name : {"OneEnter", "OneExit", "AllEnter"})
				m_oPulses.Watch(e.FindFirstEntityCpnt(oCHashId(name), false));
			auto* detector = Find<oCK7EntityCpntEntityDetector>(e);
			if (detector)
			{
				// Connected before the activation, so a count sent from the first step on is
				// received.
				detector->m_oInsideCountSignal.Add(this, &K7EntityDetector::OnCount);
				oIEntityCpnt::SafeActivate(detector);
			}
			return detector;
		}
		// Keeps the latest value only; tests read it after a Frame.
		void OnCount(oCEntityValueUnion const& v) { m_iCount = v.GetInt(); }
		// Moves the entity, not the spawner, so a later respawn does not start from this place.
		// Without an entity it does nothing. The detector reacts in the next Frame.
		static void Place(oCEntitySpawnerGo* s, oCVec3 const& at)
		{
			if (s->GetEntity())
				s->GetEntity()->SetPosition(at);
		}

		std::unique_ptr<oCGameLevel> m_pLevel;
		bool m_bAdded = false;
		oSPulses m_oPulses;
		// Starts at -1, which no count can be, so an expected 0 proves that the detector really
		// sent a 0.
		int m_iCount = -1;
	};

	// Measured against the detector's box of -2 to 2 on each axis: x = 0.5 is inside, x = 10 is
	// well outside.
	oCVec3 const c_vIn(0.5f, 0.f, 0.f);
	oCVec3 const c_vOut(10.f, 0.f, 0.f);
} // namespace

// Two spawners' entities entering one after the other: one-enter twice,
// all-enter once, when the second arrives; the count follows every step.
TEST_F(K7EntityDetector, TwoEntitiesEnteringOneAfterTheOther)
{
	oCEntitySpawnerGo* a = AddWatched("A", c_vOut);
	oCEntitySpawnerGo* b = AddWatched("B", c_vOut);
	oCK7EntityCpntEntityDetector* detector = Start(AddDetector({"A", "B"}), {a, b});
	ASSERT_NE(detector, nullptr);
	// A baseline step with both entities outside: no pulse, yet the count 0 is sent.
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "");
	EXPECT_EQ(m_iCount, 0);
	Place(a, c_vIn);
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "OneEnter");
	EXPECT_EQ(m_iCount, 1);
	// The second arrival makes 2 of 2 inside, so the same step fires OneEnter and then AllEnter.
	Place(b, c_vIn);
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "OneEnter AllEnter");
	EXPECT_EQ(m_iCount, 2);
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "") << "inside, nothing new";
	EXPECT_EQ(m_iCount, 2) << "sent every step";
	EXPECT_TRUE(detector->IsAllInside());
}

// Leaving and re-entering: one exit, one enter; all-enter again only after
// all inside was lost and regained.
TEST_F(K7EntityDetector, LeavingAndReentering)
{
	oCEntitySpawnerGo* a = AddWatched("A", c_vIn);
	oCEntitySpawnerGo* b = AddWatched("B", c_vIn);
	ASSERT_NE(Start(AddDetector({"A", "B"}), {a, b}), nullptr);
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "OneEnter OneEnter AllEnter") << "spawned inside: enters at the first step";
	// Losing "all inside" has no pulse of its own; the single OneExit is all that is logged.
	Place(a, c_vOut);
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "OneExit");
	// B stayed inside throughout, so only A enters, yet AllEnter fires again because A's absence
	// had ended the all-inside state.
	Place(a, c_vIn);
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "OneEnter AllEnter") << "all inside lost and regained";
}

// A watched entity destroyed inside is no exit; its spawner's next entity,
// spawned inside, is one enter. Spawners absent at activation are waited for.
TEST_F(K7EntityDetector, DestroyedInsideThenRespawned)
{
	oCEntitySpawnerGo* a = AddWatched("A", c_vIn);
	oCEntitySpawnerGo* b = AddWatched("B", c_vIn);
	// Only A is spawned up front. B's slot has no entity when the detector is activated and counts
	// as outside, which holds AllEnter back.
	oCK7EntityCpntEntityDetector* detector = Start(AddDetector({"A", "B"}), {a});
	ASSERT_NE(detector, nullptr);
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "OneEnter") << "B waits for its spawn: outside";
	EXPECT_EQ(m_iCount, 1);
	b->Spawn();
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "OneEnter AllEnter");
	a->Despawn();
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "") << "destroyed: no exit";
	EXPECT_EQ(m_iCount, 1);
	// Slot 0 is A's. It stays in the list with a null entity, so the next entity from the same
	// spawner can fill it.
	EXPECT_EQ(detector->GetWatched()[0], nullptr);
	// B never left, but A's empty slot had ended the all-inside state, hence AllEnter as well as
	// OneEnter.
	a->Spawn();
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "OneEnter AllEnter") << "respawned inside: one enter";
}

// A watched entity that spawns others brings what it spawns in: each
// spawned entity takes a slot of its own, counts in and out like the
// spawners' entities and goes with its entity (no exit, no waiting slot);
// the spawner's entity despawned and spawned again listens again.
TEST_F(K7EntityDetector, WhatAWatchedEntitySpawnsIsWatchedToo)
{
	// The template for the spawned entities. It sits in the level as an object of its own, and the
	// Drop component finds it by the name "Pickup".
	auto* model = oNew<oCEntitySettingsGo>();
	model->SetGoName(oCTStrLiteral<char>("Pickup"));
	auto* body = oZoneNew<oCEntityCpntStateSettings>("Body");
	body->SetActivateOnStart(true);
	model->GrabEntitySettings().AddEntityCpntSettings(*body);
	m_pLevel->AddGameObject(*model);
	oCEntitySpawnerGo* thrower = AddWatched("Thrower", c_vOut);
	auto* drop = oZoneNew<oCEntityCpntEntitySpawnerSettings>("Drop");
	drop->SetActivateOnStart(false);
	drop->m_bDespawnOnDeactivate = true; // kept: switching it off takes the batch
	drop->m_oEntitySettingsGo.SetTargetName(oCTStrLiteral<char>("Pickup"));
	thrower->GrabEntitySettings().AddEntityCpntSettings(*drop);
	oCK7EntityCpntEntityDetector* detector = Start(AddDetector({"Thrower"}), {thrower});
	ASSERT_NE(detector, nullptr);
	ASSERT_NE(thrower->GetEntity(), nullptr);
	oCEntity* spawned = nullptr;
	// Looked up afresh on each call, because the thrower is despawned and spawned again between
	// rows and a stored component pointer would belong to the old entity.
	auto const dropCpnt = [&]() { return thrower->GetEntity()->FindFirstEntityCpnt(oCHashId("Drop"), false); };
	// Expects Drop to be off when called: it starts off, the row "it goes inside" switches it off,
	// and a respawned thrower brings a new one that is off.
	auto const dropOne = [&]() {
		auto* cpnt = static_cast<oCEntityCpntEntitySpawner*>(dropCpnt());
		oIEntityCpnt::SafeActivate(cpnt);
		// The new entity is taken from the last slot, as spawned entities are listed after the
		// thrower's slot 0. It is read straight after the activation, before a Frame has run.
		spawned = cpnt->GetOwnSpawner().IsEmpty() ? nullptr : detector->GetWatched()[detector->GetWatched().GetLength() - 1];
	};
	// The rows form one continuous story: each starts from the state the previous one left, so
	// they cannot be reordered or run alone.
	struct oSRow
	{
		char const* m_sWhy;
		std::function<void()> m_fDo;
		char const* m_sPulses;
		int m_iCount;
		// Length of the whole watched list: the thrower's slot, which stays even while empty, plus
		// one for each living spawned entity. With the thrower and one pickup it is 2; with the
		// thrower gone it is 1.
		unsigned m_uSlots;
	} const rows[] = {
		{"the thrower outside, nothing spawned", [] {}, "", 0, 1},
		{"a spawn outside: a slot of its own, outside", dropOne, "", 0, 2},
		{"the spawned one walks in", [&] { spawned->SetPosition(c_vIn); }, "OneEnter", 1, 2},
		{"the thrower in too: all in", [&] { Place(thrower, c_vIn); }, "OneEnter AllEnter", 2, 2},
		{"the spawned one out: one exit", [&] { spawned->SetPosition(c_vOut); }, "OneExit", 1, 2},
		{"back in: all in again", [&] { spawned->SetPosition(c_vIn); }, "OneEnter AllEnter", 2, 2},
		{"it goes inside: no exit, its slot gone", [&] { oIEntityCpnt::SafeDeactivate(dropCpnt()); }, "", 1, 1},
		{"a second spawn, at the thrower: in, all still in", dropOne, "OneEnter", 2, 2},
		{"the thrower goes: its slot waits, its spawn goes with it", [&] { thrower->Despawn(); }, "", 0, 1},
		{"the thrower again, inside", [&] {
			 // The spawner itself still stands at c_vOut, so the new entity is moved inside before
			 // the next Frame and its arrival is seen as a single enter.
			 thrower->Spawn();
			 Place(thrower, c_vIn);
		 },
			"OneEnter AllEnter", 1, 1},
		{"it spawns again: heard again", dropOne, "OneEnter", 2, 2},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_sWhy);
		row.m_fDo();
		// The pulses of both frames end up in the same Take, so an event wrongly repeated in the
		// second one would show as an extra word.
		Frame();
		Frame();
		EXPECT_EQ(m_oPulses.Take(), row.m_sPulses);
		EXPECT_EQ(m_iCount, row.m_iCount);
		EXPECT_EQ(detector->GetWatched().GetLength(), row.m_uSlots);
		// Stays 1 while the watched list grows to 2: spawned entities are not counted as spawner
		// slots.
		EXPECT_EQ(detector->GetSpawnerSlotCount(), 1u);
	}
}

// Rows of lists: an empty list holds all inside from the first step; an
// entry naming no spawner waits forever (outside), the rest still count.
TEST_F(K7EntityDetector, EmptyAndUnresolvedLists)
{
	oCEntitySpawnerGo* a = AddWatched("A", c_vIn);
	// No object in the level is called "Nobody", so that entry stays unresolved for the whole
	// test.
	oCK7EntityCpntEntityDetector* detector = Start(AddDetector({"A", "Nobody"}), {a});
	ASSERT_NE(detector, nullptr);
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "OneEnter") << "the unresolved entry keeps all-enter off";
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "");
	// The level check names the entry that never resolves, and only it.
	oCGameReport report;
	// The check is called directly on the detector's settings with a local report, apart from the
	// run of the scene.
	detector->Settings().GameCheck(oSGameCheck::PreStart, report, detector->GrabEntity().GetEntitySettings());
	std::vector<std::string> said;
	for (unsigned i = 0; i < report.GetEntries().GetLength(); ++i)
	{
		std::string const text = report.GetEntries()[i]->GetText().GetPtr();
		// The report may hold other entries, so only texts with this phrase are collected.
		if (text.find("Entity detector: the spawners") != std::string::npos)
			said.push_back(text);
	}
	// An ASSERT, because the next line indexes said[0].
	ASSERT_EQ(said.size(), 1u);
	EXPECT_NE(said[0].find("Nobody"), std::string::npos) << said[0];
}

TEST_F(K7EntityDetector, AnEmptyListIsAllInsideAtTheFirstStep)
{
	ASSERT_NE(Start(AddDetector({})), nullptr);
	Frame();
	// Zero of zero watched entities counts as all, so AllEnter fires while the count is 0 and no
	// OneEnter comes with it.
	EXPECT_EQ(m_oPulses.Take(), "AllEnter");
	EXPECT_EQ(m_iCount, 0);
	Frame();
	EXPECT_EQ(m_oPulses.Take(), "") << "once";
}

// The enter event reaches each entity that came in, once.
TEST_F(K7EntityDetector, TheEnterEventIsRaisedOnEachEnteredEntity)
{
	oCEntitySpawnerGo* a = AddWatched("A", c_vIn);
	oCEntitySpawnerGo* b = AddWatched("B", c_vOut);
	ASSERT_NE(Start(AddDetector({"A", "B"}, "IN_THE_RING"), {a, b}), nullptr);
	struct oSHeard
	{
		std::vector<std::string> m_a;
		void On(oCGameNamedEvent const& e) { m_a.push_back(e.GetName().GetPtr()); }
	} heardA, heardB;
	// Both entities already exist, since Start spawned them, and the enter is detected in a Frame,
	// so connecting here is early enough.
	a->GetEntity()->m_oNamedEventSignal.Add(&heardA, &oSHeard::On);
	b->GetEntity()->m_oNamedEventSignal.Add(&heardB, &oSHeard::On);
	// A stays inside for both frames; exactly one entry in its list shows that the event follows
	// the entering, not the being inside.
	Frame();
	Frame();
	EXPECT_EQ(heardA.m_a, std::vector<std::string>{"IN_THE_RING"});
	EXPECT_TRUE(heardB.m_a.empty());
	// The listeners are locals while the entities live on until TearDown, so they are disconnected
	// before they go out of scope.
	a->GetEntity()->m_oNamedEventSignal.Remove(&heardA, &oSHeard::On);
	b->GetEntity()->m_oNamedEventSignal.Remove(&heardB, &oSHeard::On);
}

// Activate on despawn: the picked component comes on once, while the
// entity's other components still run; by a despawn request and by a
// destruction alike.
TEST_F(K7EntityDetector, ActivateOnDespawnFiresOnceBeforeTheComponentsStop)
{
	struct oSRow
	{
		char const* m_szWhy;
		bool m_bRequest; // a despawn request processed by the scene, else the spawner destroys
	} const rows[] = {{"despawned at the next despawn pass", true}, {"destroyed by its spawner", false}};
	std::vector<oCEntitySpawnerGo*> spawners;
	for (oSRow const& row : rows)
	{
		oCEntitySpawnerGo* s = AddWatched(row.m_bRequest ? "Crate" : "Coin", c_vIn);
		auto* onDespawn = oZoneNew<oCK7EntityCpntActivateOnDespawnSettings>("OnDespawn");
		onDespawn->SetActivateOnStart(true);
		onDespawn->m_oOnDespawnCpnt.SetCpntName(oCTStrLiteral<char>("Drop"));
		s->GrabEntitySettings().AddEntityCpntSettings(*onDespawn);
		// Drop is not set to activate on start, so OnDespawn's picker is what brings it on; the
		// check for 0 while alive relies on this.
		s->GrabEntitySettings().AddEntityCpntSettings(*oZoneNew<oCEntityCpntStateSettings>("Drop"));
		spawners.push_back(s);
	}
	// There is no detector in this test, so the level is added without Start; the flag must be set
	// by hand for TearDown to remove it.
	m_oScene.AddLevel(*m_pLevel, true);
	m_bAdded = true;
	for (size_t i = 0; i < std::size(rows); ++i)
	{
		SCOPED_TRACE(rows[i].m_szWhy);
		oCEntitySpawnerGo* s = spawners[i];
		ASSERT_NE(s->Spawn(), nullptr);
		oCEntity& e = *s->GetEntity();
		// Samples Body inside the callback, at the moment Drop comes on. After the despawn the
		// entity can no longer be asked, so the result is kept here.
		struct oSDrop
		{
			oIEntityCpnt* m_pBody = nullptr;
			unsigned m_uDrops = 0;
			bool m_bBodyOn = false;
			void On(oIEntityCpnt&)
			{
				++m_uDrops;
				m_bBodyOn = m_pBody->IsActivated();
			}
		} drop;
		drop.m_pBody = e.FindFirstEntityCpnt(oCHashId("Body"), false);
		e.FindFirstEntityCpnt(oCHashId("Drop"), false)->m_oActivatedSignal.Add(&drop, &oSDrop::On);
		Frame();
		EXPECT_EQ(drop.m_uDrops, 0u) << "alive: nothing";
		if (rows[i].m_bRequest)
		{
			// This only files the request; the Frame that follows carries it out. The other branch
			// acts at once, so it is checked without a Frame.
			e.Despawn(false);
			Frame();
		}
		else
			s->Despawn();
		EXPECT_EQ(drop.m_uDrops, 1u);
		EXPECT_TRUE(drop.m_bBodyOn) << "before the components stop";
	}
}

// Registration and the stored forms typed from the field tables: files of
// minor 1 and older have no enter event.
TEST(K7EntityDetectorForms, RegistrationAndStoredForms)
{
	oSTestClassRegistration const rows[] = {
		{"oCK7EntityCpntEntityDetectorSettings", 288462636, "oIEntityCpntSettings", 1, 2, false},
		{"oCK7EntityCpntEntityDetector", 288462635, "oIEntityCpnt", 1, 0, false},
		{"oCK7EntityCpntActivateOnDespawnSettings", 307296107, "oIEntityCpntSettings", 1, 0, false},
		{"oCK7EntityCpntActivateOnDespawn", 307296108, "oIEntityCpnt", 1, 0, false},
	};
	for (oSTestClassRegistration const& row : rows)
		oExpectClassRegistration(row);
	oCK7EntityCpntEntityDetectorSettings defaults;
	EXPECT_FLOAT_EQ(defaults.m_oBox.m_v3Min.m_fY, -0.5f);
	EXPECT_FLOAT_EQ(defaults.m_oBox.m_v3Max.m_fY, 0.5f);
	EXPECT_EQ(oCK7EntityCpntActivateOnDespawnSettings().GetDisplayPriority(), 1000);

	using namespace oLegacyForms;
	oSClass const list{"oCGoPtrList", 286099591, 0, 1941868};
	// Each pass builds the same record as stored by that minor; the trailing enter event is the
	// only item that differs.
	for (unsigned minor : {0u, 1u, 2u})
	{
		SCOPED_TRACE("detector 1." + std::to_string(minor));
		oSLegacyFile f;
		// The class list with its versions comes first, and the items must then follow in the
		// order of the stored fields: list, three pickers, box, event.
		f.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, list, {"oCK7EntityCpntEntityDetectorSettings", 288462636, minor, 207651625}};
		f.m_aoItems = oCpntSettingsItems("Ring");
		for (oSItem const& item : std::vector<oSItem>{{'{', "", "3"}, {'u', "Vector.Length", "2"}, {'i', "", "2"}, {'s', "", "Wave1"}, {'i', "", "2"},
				 {'s', "", "Wave2"}, {'}', "", ""}})
			f.m_aoItems.push_back(item);
		for (char const* name : {"Enter", "Exit", "All"})
			oAddPicker(f.m_aoItems, "", name, "");
		// The box minimum as x, y, z, then the maximum: -4 is the minimum's z and 2 the maximum's
		// y, the two values checked below.
		for (char const* v : {"-3", "-1", "-4", "3", "2", "4"})
			f.m_aoItems.push_back({'f', "", v});
		if (minor >= 2)
			f.m_aoItems.push_back({'s', "", "IN_RING"});
		auto& text = oTestNewRecord<oCK7EntityCpntEntityDetectorSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntEntityDetectorSettings>();
		// Handles the same content in the text and the binary format; the field checks after it
		// look at the binary record.
		oExpectBothFormats(f, text, binary);
		oCK7EntityCpntEntityDetectorSettings const& s = binary;
		ASSERT_EQ(s.m_oSpawners.GetLength(), 2u);
		EXPECT_EQ(std::string(s.m_oSpawners[1].GetTargetName().GetPtr()), "Wave2");
		EXPECT_EQ(Name(s.m_oOnOneEnterCpnt), "Enter");
		EXPECT_EQ(Name(s.m_oOnAllEnterCpnt), "All");
		EXPECT_FLOAT_EQ(s.m_oBox.m_v3Min.m_fZ, -4.f);
		EXPECT_FLOAT_EQ(s.m_oBox.m_v3Max.m_fY, 2.f);
		EXPECT_EQ(std::string(s.m_sEnterEvent.GetPtr()), minor >= 2 ? "IN_RING" : "") << "no enter event before 1.2";
		oDelete(&text);
		oDelete(&binary);
	}
	// This class has one stored form, with a single picker after the common settings items, so no
	// loop over minors is needed.
	oSLegacyFile f;
	f.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {"oCK7EntityCpntActivateOnDespawnSettings", 307296107, 0, 207651625}};
	f.m_aoItems = oCpntSettingsItems("OnDespawn");
	oAddPicker(f.m_aoItems, "", "Drop", "");
	auto& text = oTestNewRecord<oCK7EntityCpntActivateOnDespawnSettings>();
	auto& binary = oTestNewRecord<oCK7EntityCpntActivateOnDespawnSettings>();
	oExpectBothFormats(f, text, binary);
	EXPECT_EQ(Name(binary.m_oOnDespawnCpnt), "Drop");
	oDelete(&text);
	oDelete(&binary);
}
