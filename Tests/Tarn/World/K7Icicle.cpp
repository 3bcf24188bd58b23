// The icicle on the game scene: how it falls and where it lands, what
// drops it (only the stone among the hits), the wait before the fall, the
// shatter, regrowth and arming, and its stored forms.

#include "K7HazardFixture.h"
#include "K7HazardTaps.h"

#include <cmath>
#include <string>
#include <vector>

#include "GameEntity/Combat/oEntityCpntAttacks.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "Support/TestSerialization.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/World/Hazards/oK7EntityCpntIcicleController.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"

// Publishes, every pre-update before the icicle's, the vector from its
// entity down to a floor at a fixed height (signal 1).
class oCK7TestFloorOffsetSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TestFloorOffsetSettings, oIEntityCpntSettings, 0x7E5A12E0)
public:
	// The body comes after both classes, because the component class this returns is declared only
	// further down.
	oIMetaClass const* GetCpntMetaClass() const override;
	float m_fFloor = 0.f;
};

class oCK7TestFloorOffset : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TestFloorOffset, oIEntityCpnt, 0x7E5A12E1)
public:
	static constexpr int c_iSignalId = 1;
	// Only id 1 is answered here; other ids go to the base class. Place binds the icicle's ground
	// offset picker to this same constant, so the two cannot drift apart.
	oTEntityValueSignal* GrabValueSignal(int id) override { return id == c_iSignalId ? &m_oSignal : oIEntityCpnt::GrabValueSignal(id); }
	void PreUpdate(oSTime const&) override
	{
		// The offset is worked out again from the present height in each pre-update, so it shrinks
		// as the icicle falls. With the floor at 5 it is -5 at height 10 and -0.25 at height 5.25.
		float const floor = GetSettingsAs<oCK7TestFloorOffsetSettings>().m_fFloor;
		m_oSignal.Call(oCEntityValueUnion(oCVec3(0.f, floor - GrabEntity().GetPosition().m_fY, 0.f)));
	}

protected:
	void InternActivate() override
	{
		oIEntityCpnt::InternActivate();
		// Connected after the base has activated and disconnected before the base deactivates. The
		// 2000 must be the same in both calls.
		ConnectToPreUpdate(2000);
	}
	void InternDeactivate() override
	{
		DisconnectToPreUpdate(2000);
		oIEntityCpnt::InternDeactivate();
	}

private:
	oTEntityValueSignal m_oSignal;
};

oIMetaClass const* oCK7TestFloorOffsetSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7TestFloorOffset>::MetaClass(); }
void oCK7TestFloorOffsetSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7TestFloorOffsetSettings)
void oCK7TestFloorOffset::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7TestFloorOffset)

namespace
{
	// The main object's items of a text form, each a line or a nested
	// object with its block; head and tail around them.
	bool oIcicleSplitItems(std::string const& text, std::string& head, std::vector<std::string>& items, std::string& tail)
	{
		// The last object that starts a line is taken as the main one. If none is found, open is
		// npos and is passed on as body, so the single check below covers both a missing object
		// and a missing block.
		size_t const open = text.rfind("\nObject=C");
		size_t const body = open == std::string::npos ? open : text.find("{\n", open);
		if (body == std::string::npos)
			return false;
		// The two extra characters are the brace and its newline, so they belong to the head and
		// the first item starts right after them.
		head = text.substr(0, body + 2);
		size_t at = body + 2;
		int depth = 0;
		std::string item;
		while (at < text.size())
		{
			// Each line keeps its newline, so joined items give the text back unchanged. A last
			// line without one runs to the end of the text, and setting at to the size ends the
			// loop.
			size_t const end = text.find('\n', at);
			std::string const line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
			at = end == std::string::npos ? text.size() : end + 1;
			// A closing brace at depth 0 can only be the main object's own, as nested blocks have
			// brought the depth back to 0 by then. It goes into the tail with whatever follows.
			if (depth == 0 && line == "}\n")
			{
				tail = line + text.substr(at);
				return true;
			}
			item += line;
			depth += line == "{\n" ? 1 : line == "}\n" ? -1
													   : 0;
			// A line with "=C" at depth 0 heads a nested object, so it is held until its block has
			// closed. Header, "{" (depth 1), fields, "}" (depth 0) become one item, while a plain
			// field line becomes an item by itself.
			if (depth == 0 && line.find("=C") == std::string::npos)
			{
				items.push_back(item);
				item.clear();
			}
		}
		// The text ran out before the main object closed. Items may already be partly filled, so
		// the caller must look at the result first.
		return false;
	}

	using oSIcicle = oCK7EntityCpntIcicleController;
	using EIcicle = oCK7EntityCpntIcicleController::EState;

	class K7Icicle : public K7HazardFixture
	{
	protected:
		static constexpr float c_fDt = 0.125f; // exact in binary: fall steps add up exactly

		static oCK7EntityCpntIcicleControllerSettings* NewIcicle()
		{
			auto* s = oHeroTestNew<oCK7EntityCpntIcicleControllerSettings>("Icicle");
			// The links are by name, and these names must match the components Place puts on the
			// entity. The detector and the floor are linked by Place itself, as only some tests
			// have them.
			s->m_oCollisionAttackCpnt.SetCpntName(oCTStrLiteral<char>("Attack"));
			s->m_oDropCpnt.SetCpntName(oCTStrLiteral<char>("Drop"));
			s->m_oTouchGroundCpnt.SetCpntName(oCTStrLiteral<char>("Ground"));
			s->m_oTouchEntityCpnt.SetCpntName(oCTStrLiteral<char>("Touch"));
			s->m_oRespawnCpnt.SetCpntName(oCTStrLiteral<char>("Respawn"));
			return s;
		}
		// floor: a sibling publishing the offset down to that height (else the
		// settings' constant offset). At height 10.
		oSIcicle* Place(oCK7EntityCpntIcicleControllerSettings* s, float const* floor = nullptr, float eye = 0.f)
		{
			auto* attack = oHeroTestNew<oCEntityCpntCollisionAttackSettings>("Attack");
			std::vector<oIEntityCpntSettings*> cpnts{s, attack};
			if (eye > 0.f)
			{
				// A detector of every node within eye of the icicle.
				cpnts.push_back(oHeroTestDetector("Eye", eye));
				s->m_oGpnDetectorCpnt.SetCpntName(oCTStrLiteral<char>("Eye"));
			}
			// The attack and the four states start switched off, while the icicle, the detector
			// and the floor publisher start on.
			std::vector<oIEntityCpntSettings*> off{attack};
			for (char const* name : {"Drop", "Ground", "Touch", "Respawn"})
			{
				auto* state = oHeroTestNew<oCEntityCpntStateSettings>(name);
				// Each state switches itself off again after it is switched on, so a second
				// activation is a new event that the counters see.
				state->SetAutoDeactivate(true);
				cpnts.push_back(state);
				off.push_back(state);
			}
			if (floor)
			{
				auto* publisher = oHeroTestNew<oCK7TestFloorOffsetSettings>("Floor");
				publisher->m_fFloor = *floor;
				// From here the picker reads the publisher's signal, and the constant offset a
				// test has set as default value no longer decides the landing.
				s->m_oGroundOffsetValuePicker.SetCpntAndSignal(oCTStrLiteral<char>("Floor"), oCK7TestFloorOffset::c_iSignalId);
				cpnts.push_back(publisher);
			}
			oCEntity* entity = SpawnAt(Template(cpnts, off), oCVec3(3.f, 10.f, 0.f));
			oSIcicle* icicle = Find<oSIcicle>(*entity);
			for (unsigned i = 0; i < 4; ++i)
			{
				char const* name = i == 0 ? "Drop" : i == 1 ? "Ground"
												 : i == 2   ? "Touch"
															: "Respawn";
				// The index order must match m_aoCounts. The counters belong to the fixture, so
				// they add up over all icicles a test places until the test sets them to 0.
				entity->FindFirstEntityCpnt(oCHashId(name), false)->m_oActivatedSignal.Add(&m_aoCounts[i], &K7HazardCount::On);
			}
			return icicle;
		}
		// A blow on the icicle from a component of an entity with (stone) or
		// without the standing stone's controller.
		void Strike(oSIcicle& icicle, bool stone)
		{
			auto* blow = oHeroTestNew<oCEntityCpntStateSettings>("Blow");
			std::vector<oIEntityCpntSettings*> cpnts{blow};
			if (stone)
				cpnts.push_back(oHeroTestNew<oCK7EntityCpntDolmarControllerSettings>("Stone"));
			// The same list is passed as parts and as switched-off parts, so neither the blow nor
			// the stone's controller runs. The controller only has to be present on the entity.
			oCEntity* attacker = Spawn(Template(cpnts, cpnts));
			oCK7Damage damage;
			damage.m_fDamage = 5.f;
			oCEntityHitData hit;
			hit.m_pDamage = &damage;
			// The attacker is the "Blow" component in both cases. What tells the stone from a hero
			// is therefore the controller beside it on the same entity, not the component that
			// struck.
			hit.m_pAttacker = attacker->FindFirstEntityCpnt(oCHashId("Blow"), false);
			hit.m_v3Position = icicle.GrabEntity().GetPosition();
			icicle.Hit(hit);
			// Despawned only after Hit has returned, because the hit data points at a component of
			// this entity.
			attacker->Despawn(true);
		}
		static void Touch(oSIcicle& icicle)
		{
			auto* attack = Find<oCEntityCpntCollisionAttack>(icicle.GrabEntity());
			// Sends a contact point on the attack's signal by hand, so no body has to collide and
			// the attack need not be active. What the icicle does with it depends on its state
			// alone.
			attack->GrabValueSignal(oCEntityCpntCollisionAttack::c_iContactPointSignalId)->Call(oCEntityValueUnion(oCVec3(3.f, 9.f, 0.f)));
		}
		float Height(oSIcicle& icicle) { return icicle.GrabEntity().GetPosition().m_fY; }

		K7HazardCount m_aoCounts[4]; // drop, ground, touch, respawn
	};
} // namespace

TEST_F(K7Icicle, FallsToTheGroundItIsGiven)
{
	struct Row
	{
		char const* m_szWhy;
		bool m_bFloor;    // a sibling publishes the offset to a floor at 5
		float m_fOffsetY; // else this constant offset
		float m_fSpeed;
		int m_iFrames; // of 0.125 s after the drop
		EIcicle m_eState;
		float m_fHeight;
	};
	// At speed 2 a frame of 0.125 s moves it 0.25: 19 frames make 4.75 (height 5.25) and 20 make
	// 5. A constant offset is measured anew from where the icicle is, so -5 stays 5 away however
	// far it falls, and 40 frames take it 10 down to height 0. With -0.1 the ground lies within
	// the first step, so it stops at 9.9 and not at 9.75.
	Row const rows[] = {
		{"default offset: the first falling frame lands it where it hangs", false, 0.f, 2.f, 1, EIcicle::Destroyed, 10.f},
		{"a floor 5 below at speed 2: still falling after 2.375 s", true, 0.f, 2.f, 19, EIcicle::Dropping, 5.25f},
		{"a floor 5 below at speed 2: lands after 2.5 s", true, 0.f, 2.f, 20, EIcicle::Destroyed, 5.f},
		{"a constant offset deeper than a frame's fall never lands", false, -5.f, 2.f, 40, EIcicle::Dropping, 0.f},
		{"a constant offset within a frame's fall lands on it", false, -0.1f, 2.f, 1, EIcicle::Destroyed, 9.9f},
		{"a fall speed that is not a number: shatters where it hangs", false, -5.f, std::nanf(""), 1, EIcicle::Destroyed, 10.f},
	};
	float const floor = 5.f;
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = NewIcicle();
		// In the rows with a floor this value is set too but not used, since Place links the
		// picker to the publisher.
		s->m_oGroundOffsetValuePicker.GrabDefaultValue().SetValue(oCVec3(0.f, row.m_fOffsetY, 0.f));
		s->m_oFallSpeedValuePicker.GrabDefaultValue().SetValue(row.m_fSpeed);
		oSIcicle* icicle = Place(s, row.m_bFloor ? &floor : nullptr);
		ASSERT_NE(icicle, nullptr);
		EXPECT_EQ(icicle->GetState(), EIcicle::WaitingToDrop) << "armed at start";
		Frame(c_fDt);
		EXPECT_EQ(icicle->GetState(), EIcicle::WaitingToDrop) << "nothing drops it by itself";
		icicle->StartDrop();
		// What the frames write to stderr is swallowed and not checked. Only one capture can be
		// open at a time, so it is closed before the next row starts.
		testing::internal::CaptureStderr();
		Frames(row.m_iFrames, c_fDt);
		testing::internal::GetCapturedStderr();
		EXPECT_EQ(icicle->GetState(), row.m_eState);
		EXPECT_FLOAT_EQ(Height(*icicle), row.m_fHeight);
		EXPECT_EQ(m_aoCounts[0].m_uCount, 1u) << "the drop component once";
		EXPECT_EQ(m_aoCounts[1].m_uCount, row.m_eState == EIcicle::Destroyed ? 1u : 0u) << "touch-ground on landing";
		EXPECT_FLOAT_EQ(icicle->GrabEntity().GetPosition().m_fX, 3.f) << "straight down";
		icicle->GrabEntity().Despawn(true);
		Frame(0.f);
		// All rows share one fixture. Without the reset the second row would find a drop count of
		// 2 instead of 1.
		for (K7HazardCount& c : m_aoCounts)
			c.m_uCount = 0;
	}
}

// Only the stone's blow drops it, in any state; a hero's attack does
// nothing (no damage: the icicle has no reaction of its own).
TEST_F(K7Icicle, OnlyTheStoneDropsIt)
{
	struct Row
	{
		char const* m_szWhy;
		int m_iBefore; // frames of 0.125 s after a first drop (-1: none)
		bool m_bStone;
		EIcicle m_eBefore, m_eAfter;
	};
	// With the default offset of 0 the first falling frame lands it. Two frames are thus 0.125 s
	// into the regrowth of 1.0 s. It is back after 1 + 8 = 9 frames and armed after 17, so 10
	// frames find it Inactive.
	Row const rows[] = {
		{"a hero's attack on a hanging icicle", -1, false, EIcicle::WaitingToDrop, EIcicle::WaitingToDrop},
		{"the stone on a hanging icicle", -1, true, EIcicle::WaitingToDrop, EIcicle::Dropping},
		{"the stone while shattered and regrowing", 2, true, EIcicle::Destroyed, EIcicle::Dropping},
		{"the stone while grown back but not armed", 10, true, EIcicle::Inactive, EIcicle::Dropping},
		{"a hero's attack while regrowing", 2, false, EIcicle::Destroyed, EIcicle::Destroyed},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSIcicle* icicle = Place(NewIcicle());
		ASSERT_NE(icicle, nullptr);
		if (row.m_iBefore >= 0)
		{
			icicle->StartDrop();
			Frames(row.m_iBefore, c_fDt);
		}
		// Guards the frame counts of the table: if a default delay changes, the row stops here
		// instead of striking in the wrong state.
		ASSERT_EQ(icicle->GetState(), row.m_eBefore);
		Strike(*icicle, row.m_bStone);
		// No frame runs between the blow and this check, so the state has to change inside Hit.
		EXPECT_EQ(icicle->GetState(), row.m_eAfter);
		icicle->GrabEntity().Despawn(true);
		Frame(0.f);
	}
}

TEST_F(K7Icicle, ARandomWaitBeforeTheFall)
{
	struct Row
	{
		char const* m_szWhy;
		bool m_bRandom;
		int m_iDraw;
		float m_fDelay;
	};
	// The wait is (draw mod 1000) / 1000 of the largest delay, 0.15 by default: 999 gives 0.999 *
	// 0.15 = 0.14985, and 1999 leaves 999 again. The full 0.15 is never reached.
	Row const rows[] = {
		{"off: no wait", false, 999, 0.f},
		{"on, draw 0: the minimum", true, 0, 0.f},
		{"on, draw 999: the largest wait", true, 999, 0.14985f},
		{"on, draw 1999: taken mod 1000", true, 1999, 0.14985f},
	};
	// Static, so that the lambdas below can read it without a capture.
	static int s_iDraw = 0;
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = NewIcicle();
		s->m_oRandomDelayValuePicker.GrabDefaultValue().SetValue(row.m_bRandom);
		// A floor far below is needed here: with the default offset the icicle would land at 10 in
		// its first falling frame, and a fall could not be told from a wait.
		float const floor = 0.f;
		oSIcicle* icicle = Place(s, &floor);
		ASSERT_NE(icicle, nullptr);
		s_iDraw = row.m_iDraw;
		// The source is replaced only around StartDrop, because the draw is made there, and put
		// back at once so that nothing else gets the fixed number.
		oTK7RandomSource previous = oK7SetRandomSource([] { return s_iDraw; });
		icicle->StartDrop();
		oK7SetRandomSource(previous);
		EXPECT_NEAR(icicle->GetDropDelay(), row.m_fDelay, 1e-6f);
		Frame(0.1f);
		// The frame of 0.1 s is shorter than the wait of 0.14985 s. Without a wait the default
		// speed of 2 takes it 0.2 down, to 9.8.
		EXPECT_FLOAT_EQ(Height(*icicle), row.m_fDelay > 0.f ? 10.f : 9.8f) << "nothing moves while it waits";
		icicle->GrabEntity().Despawn(true);
		Frame(0.f);
	}
	// Touched during the wait: shattered all the same.
	auto* s = NewIcicle();
	s->m_oRandomDelayValuePicker.GrabDefaultValue().SetValue(true);
	oSIcicle* icicle = Place(s);
	// A draw of 500 gives a wait of 0.075 s. No frame runs before the touch, so the icicle is
	// still waiting when it comes.
	s_iDraw = 500;
	oTK7RandomSource previous = oK7SetRandomSource([] { return s_iDraw; });
	icicle->StartDrop();
	oK7SetRandomSource(previous);
	Touch(*icicle);
	EXPECT_EQ(icicle->GetState(), EIcicle::Destroyed);
	// The counters were not reset after the rows above. None of those icicles was touched or got
	// near the floor at 0, so the counts here come from this one.
	EXPECT_EQ(m_aoCounts[2].m_uCount, 1u) << "touch-entity played";
	EXPECT_EQ(m_aoCounts[1].m_uCount, 0u) << "not touch-ground";
}

// Defaults: shatter, regrow after 1.0 s where it hung, armed 1.0 s later;
// a touch counts only while falling.
TEST_F(K7Icicle, ShattersRegrowsAndIsArmedAgain)
{
	float const floor = 7.f;
	oSIcicle* icicle = Place(NewIcicle(), &floor);
	ASSERT_NE(icicle, nullptr);
	EXPECT_FLOAT_EQ(icicle->GetInitialPosition().m_fY, 10.f) << "taken at link";
	Touch(*icicle);
	EXPECT_EQ(icicle->GetState(), EIcicle::WaitingToDrop) << "a touch while hanging does nothing";
	icicle->StartDrop();
	// Four frames at 0.25 take it from 10 to 9, still above the floor at 7, so the shatter that
	// follows can only come from the touch.
	Frames(4, c_fDt);
	ASSERT_EQ(icicle->GetState(), EIcicle::Dropping);
	Touch(*icicle);
	ASSERT_EQ(icicle->GetState(), EIcicle::Destroyed) << "a touch while falling shatters it";
	EXPECT_FLOAT_EQ(Height(*icicle), 9.f) << "where it was touched";
	Frames(7, c_fDt);
	EXPECT_EQ(icicle->GetState(), EIcicle::Destroyed) << "0.875 s";
	Frame(c_fDt);
	EXPECT_EQ(icicle->GetState(), EIcicle::Inactive) << "1.0 s: grown back";
	EXPECT_FLOAT_EQ(Height(*icicle), 10.f) << "where it hung";
	EXPECT_EQ(m_aoCounts[3].m_uCount, 1u) << "the respawn component";
	Touch(*icicle);
	EXPECT_EQ(icicle->GetState(), EIcicle::Inactive) << "a touch while regrown does nothing";
	Frames(7, c_fDt);
	EXPECT_EQ(icicle->GetState(), EIcicle::Inactive);
	Frame(c_fDt);
	EXPECT_EQ(icicle->GetState(), EIcicle::WaitingToDrop) << "1.0 s later: armed";
	// One activation for three touches: those while hanging and while regrown left no trace.
	EXPECT_EQ(m_aoCounts[2].m_uCount, 1u);
}

// No ground below (a constant offset deeper than a frame's fall): the fall
// is bounded 100 m below where it hung; there the attack stops, nothing
// shatters, and it grows back as after a shatter.
TEST_F(K7Icicle, WithNoGroundBelowItIsLostAndGrowsBack)
{
	struct Row
	{
		char const* m_szWhy;
		float m_fSpeed;
		int m_iFrames; // of 0.125 s after the drop
		EIcicle m_eState;
		float m_fHeight;
	};
	// Speed 8 makes 1 m a frame, speed 200 makes 25 m: four frames end at 10 - 100 = -90, the
	// fifth at -115. The limit is tested after the step and the height is not pulled back to -90.
	// 13 frames are those 5 plus 8 for the delay of 1.0 s.
	Row const rows[] = {
		{"10 m down: still falling", 8.f, 10, EIcicle::Dropping, 0.f},
		{"exactly 100 m down: still falling", 200.f, 4, EIcicle::Dropping, -90.f},
		{"past 100 m: lost", 200.f, 5, EIcicle::Destroyed, -115.f},
		{"lost, then the destroyed delay: grown back where it hung", 200.f, 13, EIcicle::Inactive, 10.f},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = NewIcicle();
		s->m_oGroundOffsetValuePicker.GrabDefaultValue().SetValue(oCVec3(0.f, -1000.f, 0.f));
		s->m_oFallSpeedValuePicker.GrabDefaultValue().SetValue(row.m_fSpeed);
		oSIcicle* icicle = Place(s);
		ASSERT_NE(icicle, nullptr);
		auto* attack = Find<oCEntityCpntCollisionAttack>(icicle->GrabEntity());
		icicle->StartDrop();
		// The drop component here is a plain state that switches nothing on, so the test activates
		// the attack itself. Otherwise it would be off in all rows, and the check for a lost
		// icicle would prove nothing.
		oIEntityCpnt::SafeActivateCpnt(attack); // as the drop switches it on
		Frames(row.m_iFrames, c_fDt);
		EXPECT_EQ(icicle->GetState(), row.m_eState);
		EXPECT_FLOAT_EQ(Height(*icicle), row.m_fHeight);
		EXPECT_EQ(attack->IsActivated(), row.m_eState == EIcicle::Dropping) << "the attack stops once it is lost";
		EXPECT_EQ(m_aoCounts[1].m_uCount + m_aoCounts[2].m_uCount, 0u) << "no shatter: it touched nothing";
		EXPECT_EQ(m_aoCounts[3].m_uCount, row.m_eState == EIcicle::Inactive ? 1u : 0u) << "the respawn component";
		icicle->GrabEntity().Despawn(true);
		Frame(0.f);
		for (K7HazardCount& c : m_aoCounts)
			c.m_uCount = 0;
	}
}

TEST_F(K7Icicle, ACountdownDropsItAndArmingRestartsIt)
{
	auto* s = NewIcicle();
	s->m_oRandomDropValuePicker.GrabDefaultValue().SetValue(true);
	s->m_oRandomDropTimeValuePicker.GrabDefaultValue().SetValue(0.5f);
	oSIcicle* icicle = Place(s);
	ASSERT_NE(icicle, nullptr);
	Frames(3, c_fDt);
	EXPECT_EQ(icicle->GetState(), EIcicle::WaitingToDrop) << "0.375 s";
	Frame(c_fDt);
	// The default offset would land it in its first falling frame. That it is still Dropping shows
	// that the frame in which the countdown ends starts the fall but does not yet land it.
	EXPECT_EQ(icicle->GetState(), EIcicle::Dropping) << "0.5 s";
	oIEntityCpnt::SafeDeactivate(icicle);
	oIEntityCpnt::SafeActivate(icicle);
	EXPECT_EQ(icicle->GetState(), EIcicle::WaitingToDrop) << "reactivation arms it where it stands";
	// Three frames again, one short of the four that 0.5 s takes. A fourth would drop it.
	Frames(3, c_fDt);
	EXPECT_EQ(icicle->GetState(), EIcicle::WaitingToDrop) << "the countdown starts again";
}

// Its detector drops it when it finds anything, alone or in the same frame
// as the countdown (then the drop plays once).
TEST_F(K7Icicle, ItsDetectorDropsIt)
{
	struct Row
	{
		char const* m_szWhy;
		bool m_bDetect;
		float m_fNodeAt; // x of a positioning node; the icicle hangs at x 3
		bool m_bCountdown;
		EIcicle m_eAfter;
		unsigned m_uDrops; // times the drop component was switched on
	};
	// The icicle hangs at (3, 10, 0) and the detector reaches 10. A node at (3.5, 8, 0) is about
	// 2.1 away, one at x 30 more than 27.
	Row const rows[] = {
		{"detect drop on, a node within reach", true, 3.5f, false, EIcicle::Dropping, 1},
		{"detect drop on, the node out of reach", true, 30.f, false, EIcicle::WaitingToDrop, 0},
		{"detect drop off: the detector is not asked", false, 3.5f, false, EIcicle::WaitingToDrop, 0},
		{"the detector and the countdown in one frame: one drop", true, 3.5f, true, EIcicle::Dropping, 1},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = NewIcicle();
		s->m_oDetectDropValuePicker.GrabDefaultValue().SetValue(row.m_bDetect);
		s->m_oRandomDropValuePicker.GrabDefaultValue().SetValue(row.m_bCountdown);
		// One frame long, so in the last row the countdown ends in the very frame in which the
		// detector finds the node. In the other rows the countdown is off and the time has no
		// effect.
		s->m_oRandomDropTimeValuePicker.GrabDefaultValue().SetValue(c_fDt);
		oSIcicle* icicle = Place(s, nullptr, 10.f);
		ASSERT_NE(icicle, nullptr);
		auto* gpn = oHeroTestNew<oCEntityCpntGpnSettings>("Gpn");
		gpn->m_oRadius.GrabDefaultValue().SetValue(0.3f);
		oCEntity* node = SpawnAt(Template({gpn}), oCVec3(row.m_fNodeAt, 8.f, 0.f));
		Frame(c_fDt);
		EXPECT_EQ(icicle->GetState(), row.m_eAfter);
		EXPECT_EQ(m_aoCounts[0].m_uCount, row.m_uDrops) << "the drop component with the drop";
		icicle->GrabEntity().Despawn(true);
		// The node must go with its icicle, or it would still be in reach of the next row's
		// detector.
		node->Despawn(true);
		Frame(0.f);
		for (K7HazardCount& c : m_aoCounts)
			c.m_uCount = 0;
	}
}

TEST(K7IcicleSettings, StoredFormsOldAndNew)
{
	auto& current = oTestNewRecord<oCK7EntityCpntIcicleControllerSettings>();
	// Values other than the defaults, so that a field lost on the way shows up: one early picker,
	// one of the later pickers and the last component link before those.
	current.m_oFallSpeedValuePicker.GrabDefaultValue().SetValue(3.f);
	current.m_oMaxDelayValuePicker.GrabDefaultValue().SetValue(0.5f);
	current.m_oRespawnCpnt.SetCpntName(oCTStrLiteral<char>("Respawn"));
	std::string const text = oTestSaveObject(current, false);
	for (bool asBinary : {false, true})
	{
		auto& loaded = oTestNewRecord<oCK7EntityCpntIcicleControllerSettings>();
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(current, asBinary), asBinary));
		// Both stored forms are compared as text after loading, so one reference covers every
		// field the text holds.
		EXPECT_EQ(oTestSaveObject(loaded, false), text) << "every field back";
		oDelete(&loaded);
	}
	// Minor 0: without the six later pickers, with the first files' own
	// random drop (a bool, an interval, a bool) after the inactive delay.
	std::vector<std::string> items;
	std::string head, tail;
	ASSERT_TRUE(oIcicleSplitItems(text, head, items, tail));
	// Makes sure that the resize and the index below cannot run under zero.
	ASSERT_GE(items.size(), 17u);
	items.resize(items.size() - 6);
	// Counted after the resize. With 17 items 11 remain, the old fields go in at index 6, and the
	// five links move up behind them.
	size_t const afterInactive = items.size() - 5; // the detector and the four components follow
	items.insert(items.begin() + long(afterInactive), {"b|(null)=1\n", "f|(null)=2\n", "f|(null)=5\n", "b|(null)=1\n"});
	std::string old = head;
	for (std::string const& item : items)
		old += item;
	old += tail;
	auto& loaded = oTestNewRecord<oCK7EntityCpntIcicleControllerSettings>();
	// Only the version in the header tells the loader which fields to expect, so it has to be
	// lowered together with the change to the items.
	ASSERT_TRUE(oTestLoadObject(loaded, oTestReplaced(old, "[289746822](1.2)", "[289746822](1.0)"), false));
	EXPECT_EQ(loaded.m_oFallSpeedValuePicker.GetDefaultValue().GetFloat(), 3.f) << "the fields before the old ones";
	EXPECT_EQ(loaded.m_oRespawnCpnt.GetHashId(), oCHashId("Respawn")) << "the fields after them";
	// The saved object held 0.5 here. Reading the default of 0.15 shows that this picker was among
	// the six items taken out.
	EXPECT_EQ(loaded.m_oMaxDelayValuePicker.GetDefaultValue().GetFloat(), 0.15f) << "later fields keep their defaults";
	oDelete(&loaded);
	// A later minor is refused, not read in part.
	auto& later = oTestNewRecord<oCK7EntityCpntIcicleControllerSettings>();
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(later, oTestReplaced(text, "[289746822](1.2)", "[289746822](1.3)"), false));
	testing::internal::GetCapturedStderr();
	oDelete(&later);
	oDelete(&current);
}
