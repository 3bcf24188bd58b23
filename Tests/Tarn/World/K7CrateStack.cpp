// The crate stack on the game scene with a level: the pile its spawner
// makes, which crate a blow picks, the fall of the crates above, the last
// crate, the events raised on the crates and the turn of each crate.

#include "K7WorldFixture.h"
#include "K7HazardTaps.h"
#include "../Heroes/HeroTestObjects.h"
#include "../LegacyForms.h"
#include "../Heroes/HeroTestObjects.h"

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Support/TestSerialization.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/World/Hazards/oK7EntityCpntCrateStack.h"

namespace
{
	using oSStack = oCK7EntityCpntCrateStack;

	// The named events a crate was sent.
	struct oSCrateEvents
	{
		// The name is copied into a string, so the record doesn't depend on the event once the
		// call is over.
		void On(oCGameNamedEvent const& e) { m_asNames.emplace_back(e.GetName().GetPtr()); }
		std::vector<std::string> m_asNames;
	};

	// Yaw of a turn about +Y, in [0, 2 pi).
	float oCrateYaw(oCQuaternion const& q)
	{
		// Holds for a turn purely about Y, where y = sin(a/2) and w = cos(a/2). A quarter turn has
		// y = w = 0.707, atan2 gives pi/4 and the doubling pi/2. The negated quaternion, the same
		// turn, comes out 2 pi away and the loops below fold it back.
		float a = 2.f * std::atan2(q.m_fY, q.m_fW);
		while (a < 0.f)
			a += 2.f * float(M_PI);
		while (a >= 2.f * float(M_PI))
			a -= 2.f * float(M_PI);
		return a;
	}

	class K7CrateStack : public K7WorldFixture
	{
	protected:
		// A stack of count crates "Crate" at at, with an empty component
		// "Empty"; spawner: whether the stack names its spawner.
		oCEntitySpawnerGo& AddStack(char const* name, int count, oCVec3 const& at, bool spawner = true)
		{
			// All stacks of a test share one model. It is added only once, so the level holds a
			// single object named "Crate" for the spawners to find.
			if (!m_bModel)
			{
				auto* model = oNew<oCEntitySettingsGo>();
				model->SetGoName(oCTStrLiteral<char>("Crate"));
				model->GrabEntitySettings().AddEntityCpntSettings(*oHeroTestNew<oCEntityCpntStateSettings>("Look"));
				m_oLevel.AddGameObject(*model);
				m_bModel = true;
			}
			auto* stack = oHeroTestNew<oCK7EntityCpntCrateStackSettings>("Stack");
			stack->SetActivateOnStart(true);
			// Without this line the component "Crates" still exists on the entity, but the stack
			// doesn't know of it.
			if (spawner)
				stack->m_oCrateSpawnerCpnt.SetCpntName(oCTStrLiteral<char>("Crates"));
			stack->m_oEmptyCpnt.SetCpntName(oCTStrLiteral<char>("Empty"));
			auto* crates = oHeroTestNew<oCK7EntityCpntEnemySpawnerSettings>("Crates");
			crates->m_oEntityModel.SetTargetName(oCTStrLiteral<char>("Crate"));
			crates->m_oSpawnCount.GrabDefaultValue().SetValue(count);
			auto* empty = oHeroTestNew<oCEntityCpntStateSettings>("Empty");
			empty->SetAutoDeactivate(true);
			// Nothing is spawned yet: crates exist only after AddLevel, so a test adds all its
			// stacks first and tracks them afterwards.
			return AddSpawner(name, {stack, crates, empty}, at);
		}
		// The stack of a spawned level object; its crates and their events
		// tracked from here.
		oSStack* Track(oCEntitySpawnerGo& go)
		{
			// Call it after AddLevel. The records are started anew each time, so Height and
			// Destroyed speak of the stack tracked last.
			oSStack* s = FindOn<oSStack>(go);
			if (!s)
				return nullptr;
			s->GrabEntity().FindFirstEntityCpnt(oCHashId("Empty"), false)->m_oActivatedSignal.Add(&m_oEmpty, &K7HazardCount::On);
			m_apCrates.clear();
			m_aoEvents.clear();
			// Sized in full before any address is handed out: the signals keep pointers to the
			// elements, and growing the vector in the loop would move them.
			m_aoEvents.resize(s->GetCrates().GetLength());
			for (unsigned i = 0; i < s->GetCrates().GetLength(); ++i)
			{
				// These indices stay those of the first stacking. When the stack drops a crate its
				// own list closes up, but m_apCrates[2] remains the crate that began on top.
				m_apCrates.push_back(s->GetCrates()[i].m_pEntity);
				m_apCrates.back()->m_oNamedEventSignal.Add(&m_aoEvents[i], &oSCrateEvents::On);
			}
			return s;
		}
		// Three default crates on the ground at (2, 0, 3).
		oSStack* Three()
		{
			oCEntitySpawnerGo& go = AddStack("Stack", 3, oCVec3(2.f, 0.f, 3.f));
			AddLevel();
			return Track(go);
		}
		static void Strike(oSStack& stack, float height, int element = oSK7Element::Rock)
		{
			oCK7Damage damage;
			damage.m_eElement = element;
			oCEntityHitData hit;
			hit.m_pDamage = &damage;
			// x and z are those of the stack made by Three; the height alone decides which crate
			// is taken.
			hit.m_v3Position = oCVec3(2.f, height, 3.f);
			stack.Hit(hit);
		}
		// Reads the entity itself, so it is for crates that still exist.
		float Height(unsigned crate) const { return m_apCrates[crate]->GetPosition().m_fY; }
		// The crate (as first stacked) that was sent an event; -1 for none.
		int Destroyed() const
		{
			// Gives the lowest crate with any event, not the latest: after blows on crate 2 and
			// then crate 0 it returns 0. It is therefore meaningful after a single blow.
			for (size_t i = 0; i < m_aoEvents.size(); ++i)
				if (!m_aoEvents[i].m_asNames.empty())
					return int(i);
			return -1;
		}

		bool m_bModel = false;
		std::vector<oCEntity*> m_apCrates; // as stacked, bottom first
		std::vector<oSCrateEvents> m_aoEvents;
		K7HazardCount m_oEmpty;
	};
} // namespace

TEST_F(K7CrateStack, StacksTheSpawnedCrates)
{
	struct Row
	{
		char const* m_szWhy;
		int m_iCount;
		float m_fBottom;
		float m_fCentre, m_fHalfY;
	};
	// A default crate is 1.2 high, so three make 3.6 with a half height of 1.8. On a bottom at 2
	// the centre is 2 + 1.8 = 3.8.
	Row const rows[] = {
		{"three default crates on 0: centred at 1.8", 3, 0.f, 1.8f, 1.8f},
		{"three on a bottom at 2", 3, 2.f, 3.8f, 1.8f},
		{"one crate", 1, 0.f, 0.6f, 0.6f},
	};
	std::vector<oCEntitySpawnerGo*> gos;
	// The size is read before the push, so it is the row's own index: the stacks stand at x = 2,
	// 12 and 22.
	for (Row const& row : rows)
		gos.push_back(&AddStack(row.m_szWhy, row.m_iCount, oCVec3(2.f + float(gos.size()) * 10.f, row.m_fBottom, 3.f)));
	AddLevel();
	for (size_t r = 0; r < gos.size(); ++r)
	{
		Row const& row = rows[r];
		SCOPED_TRACE(row.m_szWhy);
		oSStack* stack = Track(*gos[r]);
		ASSERT_NE(stack, nullptr);
		ASSERT_EQ(stack->GetCrates().GetLength(), unsigned(row.m_iCount));
		// The entity is moved up to the centre of the pile, so the base height has to be
		// remembered from before that move.
		EXPECT_FLOAT_EQ(stack->GetBaseHeight(), row.m_fBottom) << "the bottom taken at link";
		EXPECT_FLOAT_EQ(stack->GrabEntity().GetPosition().m_fY, row.m_fCentre);
		EXPECT_FLOAT_EQ(stack->GetHalfHeight(), row.m_fHalfY);
		float const x = 2.f + float(r) * 10.f;
		for (unsigned i = 0; i < m_apCrates.size(); ++i)
		{
			oCVec3 const p = m_apCrates[i]->GetPosition();
			// A crate's position is its underside, unlike the stack's, which is its centre: three
			// crates on 0 stand at 0, 1.2 and 2.4.
			EXPECT_FLOAT_EQ(p.m_fY, row.m_fBottom + 1.2f * float(i)) << "crate " << i;
			EXPECT_FLOAT_EQ(p.m_fX, x);
			EXPECT_FLOAT_EQ(p.m_fZ, 3.f);
		}
	}
}

TEST_F(K7CrateStack, ABlowPicksTheCrateAtItsHeight)
{
	struct Row
	{
		char const* m_szWhy;
		float m_fHeight;
		unsigned m_uIndex; // 3, the count: the top crate
		int m_iCrate;
	};
	// The index is the height above the base divided by 1.2, cut towards zero: 1.5 gives 1.25 and
	// crate 1, -0.5 gives -0.42 and crate 0, -1.5 gives -1.25, so -1, which ends at the count. The
	// last two rows matter because converting a float outside the range of int, or not a number,
	// is undefined in C++ and has to be caught before the conversion.
	Row const rows[] = {
		{"1.5: the middle crate", 1.5f, 1u, 1},
		{"0.1: the bottom crate", 0.1f, 0u, 0},
		{"2.5: the top crate by its height", 2.5f, 2u, 2},
		{"above the top: the top crate", 5.f, 3u, 2},
		{"less than one crate below the bottom: the bottom crate (truncated to 0)", -0.5f, 0u, 0},
		{"more than one crate below the bottom: the top crate (wraps past the top)", -1.5f, 3u, 2},
		{"far below, past any int: the top crate", -1e30f, 3u, 2},
		{"not a number: the top crate", std::nanf(""), 3u, 2},
	};
	std::vector<oCEntitySpawnerGo*> gos;
	for (Row const& row : rows)
		gos.push_back(&AddStack(row.m_szWhy, 3, oCVec3(2.f, 0.f, 3.f + float(gos.size()) * 10.f)));
	AddLevel();
	for (size_t r = 0; r < gos.size(); ++r)
	{
		Row const& row = rows[r];
		SCOPED_TRACE(row.m_szWhy);
		oSStack* stack = Track(*gos[r]);
		ASSERT_NE(stack, nullptr);
		// Asked before the hit, which shortens the stack and would change the answer.
		EXPECT_EQ(stack->ComputeCrateIndex(row.m_fHeight), row.m_uIndex);
		oCK7Damage damage;
		oCEntityHitData hit;
		hit.m_pDamage = &damage;
		hit.m_v3Position = oCVec3(2.f, row.m_fHeight, 3.f + float(r) * 10.f);
		stack->Hit(hit);
		EXPECT_EQ(Destroyed(), row.m_iCrate);
		ASSERT_EQ(stack->GetCrates().GetLength(), 2u);
		// Stops the test before the element is read if the crate received nothing.
		ASSERT_EQ(m_aoEvents[size_t(row.m_iCrate)].m_asNames.size(), 1u);
		EXPECT_EQ(m_aoEvents[size_t(row.m_iCrate)].m_asNames[0], "OBJECT_DESTROYED");
	}
}

TEST_F(K7CrateStack, TheCratesAboveFallIntoTheFreedPlace)
{
	oSStack* stack = Three();
	ASSERT_NE(stack, nullptr);
	// Connected before the blow, because the new size is signalled within the Hit call itself.
	K7HazardTap extents(*stack, oSStack::c_iExtentSignalId);
	Strike(*stack, 1.5f);
	ASSERT_EQ(Destroyed(), 1);
	ASSERT_EQ(extents.m_aValues.size(), 1u);
	// Half sizes: two crates of 1.2 are 2.4 high, so y is 1.2, and x is half of one crate's width.
	oCVec3 const half = extents.m_aValues[0].GetVec3();
	EXPECT_FLOAT_EQ(half.m_fX, 0.6f);
	EXPECT_FLOAT_EQ(half.m_fY, 1.2f) << "two crates";
	EXPECT_FLOAT_EQ(half.m_fZ, 0.6f);
	EXPECT_FLOAT_EQ(stack->GrabEntity().GetPosition().m_fY, 1.2f) << "centred on two crates";
	EXPECT_TRUE(stack->IsFalling());
	EXPECT_FLOAT_EQ(Height(2), 2.4f) << "the top crate has not moved yet";
	// 29 frames are 0.483 s, and half of 9.81 times 0.483 squared is about 1.15 m, just short of
	// the 1.2 m to fall.
	for (int i = 0; i < 29; ++i)
		Frame(1.f / 60.f);
	EXPECT_TRUE(stack->IsFalling()) << "0.483 s";
	EXPECT_GT(Height(2), 1.2f);
	EXPECT_LT(Height(2), 2.4f);
	Frame(1.f / 60.f);
	EXPECT_FALSE(stack->IsFalling()) << "0.5 s: landed (1.2 m under 9.81 m/s² takes 0.49 s)";
	// At 0.5 s the free fall would be about 1.23 m, so the crate must be stopped at its place and
	// not carried past it.
	EXPECT_FLOAT_EQ(Height(2), 1.2f);
	EXPECT_FLOAT_EQ(Height(0), 0.f) << "the crate below never moved";
}

TEST_F(K7CrateStack, TheLastCrateEmptiesTheStack)
{
	// A lambda used as the random source can't capture, so the draws and their position are
	// static. The 1 is one quarter turn and the 500 the middle of the jitter range.
	static int s_aiDraws[] = {1, 500};
	static unsigned s_uNext = 0;
	oSStack* stack = Three();
	ASSERT_NE(stack, nullptr);
	Strike(*stack, 0.1f, oSK7Element::Magnetic);
	EXPECT_EQ(m_aoEvents[0].m_asNames, std::vector<std::string>{"OBJECT_DESTROYED_BY_MAGNETIC"}) << "a magnetic blow";
	// No frame has run since the first blow, so the upper crates are still in the air. The choice
	// goes by place in the list, and 0.1 now takes the former middle crate.
	Strike(*stack, 0.1f);
	EXPECT_EQ(m_oEmpty.m_uCount, 0u);
	s_uNext = 0;
	// Installed around the last blow alone, so that the two draws go to the turn of the emptied
	// stack, and put back at once for later tests.
	oTK7RandomSource previous = oK7SetRandomSource([] { return s_aiDraws[s_uNext++ % 2]; });
	Strike(*stack, 0.1f);
	oK7SetRandomSource(previous);
	EXPECT_TRUE(stack->GetCrates().IsEmpty());
	EXPECT_EQ(m_aoEvents[2].m_asNames, std::vector<std::string>{"OBJECT_DESTROYED"});
	EXPECT_FLOAT_EQ(stack->GrabEntity().GetPosition().m_fY, 0.f) << "down to the base height";
	EXPECT_NEAR(oCrateYaw(stack->GrabEntity().GetOrientation()), float(M_PI) * 0.5f, 1e-5f) << "turned a quarter turn, no jitter at 500";
	EXPECT_EQ(m_oEmpty.m_uCount, 1u) << "the empty component";
	Strike(*stack, 0.1f);
	EXPECT_EQ(m_oEmpty.m_uCount, 1u) << "later hits do nothing";
}

TEST_F(K7CrateStack, WithoutASpawnerItSwitchesOff)
{
	oCEntitySpawnerGo& go = AddStack("Stack", 3, oCVec3(2.f, 0.f, 3.f), false);
	AddLevel();
	oSStack* stack = FindOn<oSStack>(go);
	ASSERT_NE(stack, nullptr);
	// The stack is on after the level is added and finds out in its first frame that it has
	// nothing to stack.
	Frame();
	EXPECT_FALSE(stack->IsActivated());
	EXPECT_TRUE(stack->GetCrates().IsEmpty());
	Strike(*stack, 1.f);
	EXPECT_TRUE(stack->GetCrates().IsEmpty()) << "a hit on an empty stack does nothing";
}

// Each crate faces one of the quarter turns, give or take the jitter.
TEST_F(K7CrateStack, CratesAreTurnedAQuarterTurnWithJitter)
{
	struct Row
	{
		char const* m_szWhy;
		int m_iTurn, m_iJitter; // the two draws
		float m_fYaw;
	};
	// Each crate draws its quarter turns first, then its jitter, which maps 0 to 999 onto -0.1 to
	// just under 0.1 with 500 in the middle: (999 - 500) / 500 * 0.1 = 0.0998. 6 mod 4 is 2, a
	// half turn, and 1500 mod 1000 is 500.
	Row const rows[] = {
		{"no turn, the largest jitter", 0, 999, 0.0998f},
		{"three quarters, the jitter the other way", 3, 0, 1.5f * float(M_PI) - 0.1f},
		{"draws taken mod 4 and mod 1000: a half turn, no jitter", 6, 1500, float(M_PI)},
	};
	static int s_aiDraws[6];
	static unsigned s_uNext = 0;
	for (unsigned i = 0; i < 3; ++i)
	{
		s_aiDraws[2 * i] = rows[i].m_iTurn;
		s_aiDraws[2 * i + 1] = rows[i].m_iJitter;
	}
	oCEntitySpawnerGo& go = AddStack("Stack", 3, oCVec3(2.f, 0.f, 3.f));
	// The crates are turned while they spawn, so the source must be in place during AddLevel and
	// can go straight after it.
	s_uNext = 0;
	oTK7RandomSource previous = oK7SetRandomSource([] { return s_aiDraws[s_uNext++ % 6]; });
	AddLevel();
	oK7SetRandomSource(previous);
	ASSERT_NE(Track(go), nullptr);
	for (unsigned i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(rows[i].m_szWhy);
		EXPECT_NEAR(oCrateYaw(m_apCrates[i]->GetOrientation()), rows[i].m_fYaw, 1e-4f);
	}
}

// A crate that goes by other means leaves the list; the others keep their
// places.
TEST_F(K7CrateStack, ACrateDestroyedElsewhereLeavesTheList)
{
	oSStack* stack = Three();
	ASSERT_NE(stack, nullptr);
	m_apCrates[1]->DestroyEntity();
	Frame();
	ASSERT_EQ(stack->GetCrates().GetLength(), 2u);
	// The list has closed up: the former top crate is now second, although it still hangs at 2.4.
	EXPECT_EQ(stack->GetCrates()[1].m_pEntity, m_apCrates[2]);
	EXPECT_FLOAT_EQ(Height(2), 2.4f) << "no fall";
	EXPECT_FLOAT_EQ(stack->GetHalfHeight(), 1.8f) << "the size is left as it was";
	EXPECT_FALSE(stack->IsFalling());
	// The stack goes first: its crates stay and no longer call it.
	stack->GrabEntity().Despawn(true);
	Frame();
	// The stack was listening for the end of its crates. Had it not let go when it was despawned,
	// this would call into an object that no longer exists.
	m_apCrates[0]->DestroyEntity();
	Frame();
}

TEST(K7CrateStackSettings, StoredFormRoundTrips)
{
	auto& current = oTestNewRecord<oCK7EntityCpntCrateStackSettings>();
	current.m_fGravity = 5.f;
	current.m_v3CrateSize = oCVec3(1.f, 0.8f, 1.f);
	current.m_fRotationJitter = 0.3f;
	current.m_oEmptyCpnt.SetCpntName(oCTStrLiteral<char>("Empty"));
	std::string const text = oTestSaveObject(current, false);
	for (bool asBinary : {false, true})
	{
		auto& loaded = oTestNewRecord<oCK7EntityCpntCrateStackSettings>();
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(current, asBinary), asBinary));
		// Both passes are compared with the one text form, so a field lost in either format shows
		// up as a difference.
		EXPECT_EQ(oTestSaveObject(loaded, false), text) << "every field back";
		oDelete(&loaded);
	}
	oDelete(&current);
}

// The first files stored the stack straight on the component settings,
// without the hittable between: they load, the hittable at its defaults.
TEST(K7CrateStackSettings, OldDirectBaseFilesLoad)
{
	using namespace oLegacyForms;
	oSLegacyFile old;
	// The list of classes has no hittable entry, which is how the loader can tell this older
	// layout.
	old.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {"oCK7EntityCpntCrateStackSettings", 293554338, 0, 207651625}};
	old.m_aoItems = oCpntSettingsItems("Stack");
	oAddPicker(old.m_aoItems, "", "Box", "Box");
	// Gravity first, then the crate's size in x, y and z. Items carry no names here, so their
	// order is what assigns them to fields.
	for (char const* f : {"5", "1", "0.8", "1"})
		old.m_aoItems.push_back({'f', "", f});
	oAddPicker(old.m_aoItems, "", "Crates", "Crates");
	for (bool asBinary : {false, true})
	{
		SCOPED_TRACE(asBinary ? "binary" : "text");
		auto& loaded = oTestNewRecord<oCK7EntityCpntCrateStackSettings>();
		ASSERT_TRUE(oTestLoadObject(loaded, asBinary ? old.Binary() : old.Text(), asBinary));
		EXPECT_EQ(loaded.GetCpntId(), oCHashId("Stack"));
		EXPECT_EQ(loaded.m_oCollisionVolumeCpnt.GetHashId(), oCHashId("Box"));
		EXPECT_FLOAT_EQ(loaded.m_fGravity, 5.f);
		EXPECT_FLOAT_EQ(loaded.m_v3CrateSize.m_fY, 0.8f);
		EXPECT_EQ(loaded.m_oCrateSpawnerCpnt.GetHashId(), oCHashId("Crates"));
		// The file ends before this field, so the loader must leave it as constructed.
		EXPECT_FLOAT_EQ(loaded.m_fRotationJitter, 0.1f) << "a later field at its default";
		EXPECT_FLOAT_EQ(loaded.m_fComboIncrementMultiplier, 1.f) << "the hittable at its defaults";
		oDelete(&loaded);
	}
}
