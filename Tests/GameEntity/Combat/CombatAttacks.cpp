// The collision and swipe attacks: once per entity and activation, the
// contact they publish, stop-after-first-hit, the miss, the two named
// events, the stored forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Body/BodyTypes.h"
#include "Combat/CombatTypes.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Combat/oEntityCpntAttacks.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Positioning/PositioningTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// The attacker's named events: "ATTACK" or "ATTACK_HIT(hit)" /
	// "ATTACK_HIT(missed)" by the feedback, and the last hit's place.
	struct oSEventSpy
	{
		// The signal keeps the address of this object, so a spy must stay where it was built. The
		// entity must outlive it, which holds when the spy is declared after the scene or world.
		explicit oSEventSpy(oCEntity& entity) : m_pEntity(&entity) { entity.m_oNamedEventSignal.Add(this, &oSEventSpy::On); }
		~oSEventSpy() { m_pEntity->m_oNamedEventSignal.Remove(this, &oSEventSpy::On); }
		void On(oCGameNamedEvent const& e)
		{
			std::string name = oTestStr(e.GetName());
			// Only events with a hit payload get a suffix and a recorded place. "ATTACK" is
			// expected as plain text, so it adds a word but no point.
			if (oCGameNamedHitEvent const* hit = e.GetPayload<oCGameNamedHitEvent>())
			{
				// The && binds before the ?:, so a hit event without feedback counts as missed,
				// the same as feedback whose hit flag is false.
				name += hit->m_pFeedback && hit->m_pFeedback->m_bHit ? "(hit)" : "(missed)";
				// Missed hits are recorded too, so the index into the points and normals counts
				// hit events, not words in the text.
				m_aPoints.push_back(hit->m_v3Point);
				m_aNormals.push_back(hit->m_v3Normal);
			}
			m_sText += (m_sText.empty() ? "" : " ") + name;
		}
		oCEntity* m_pEntity;
		std::string m_sText;
		std::vector<oCVec3> m_aPoints, m_aNormals;
	};

	oCTestCpntSettings& oAddPulse(oSTestTemplate& t, char const* name)
	{
		oCTestCpntSettings& s = t.Add(name);
		s.m_bPulse = true;
		return s;
	}

	// An attacker with a ghost blade, a damage of 10 and a collision attack
	// ("Touch" and "Struck" pulse on touch and hit); enemies with two
	// volumes, a hittable and hit points, 0.9 to either side.
	struct oSCollisionScene
	{
		// Fills both templates before registering them, then spawns the attacker once and the
		// enemy template twice. The attack itself is not activated here: each test sets up its
		// spies first and then does so.
		explicit oSCollisionScene(bool stopAfterFirstHit)
		{
			oAddGhostBox(m_oAttackerT, "Blade", oCVec3(0.5f, 0.5f, 0.5f));
			oAddLogicEntry<oCEntityCpntBasicDamageSettings>(m_oAttackerT, "Damage").m_fDamage = 10.f;
			auto& attack = oAddLogicEntry<oCEntityCpntCollisionAttackSettings>(m_oAttackerT, "Attack");
			attack.m_bStopAfterFirstHit = stopAfterFirstHit;
			attack.m_oActivateOnTouch.SetCpntName(oCTStr<char>("Touch"));
			attack.m_oActivateOnHit.SetCpntName(oCTStr<char>("Struck"));
			oAddPulse(m_oAttackerT, "Touch");
			oAddPulse(m_oAttackerT, "Struck");
			oAddGhostBox(m_oEnemyT, "Body1", oCVec3(0.5f, 0.5f, 0.5f), false);
			oAddGhostBox(m_oEnemyT, "Body2", oCVec3(0.3f, 0.5f, 0.3f), false);
			oAddLogicEntry<oCEntityCpntHittableSettings>(m_oEnemyT, "Hit", true);
			oAddHitPoint(m_oEnemyT, "HP", 100.f);
			m_pAttacker = &m_oWorld.Spawn(m_oAttackerT.Register());
			// Registered once, outside the loop, since both enemies are spawned from the same
			// settings.
			m_oEnemyT.Register();
			for (float x : {0.9f, -0.9f})
			{
				oCEntity& enemy = m_oWorld.Spawn(m_oEnemyT.m_oSettings);
				enemy.SetPosition(oCVec3(x, 0.f, 0.f));
				m_apEnemies.push_back(&enemy);
			}
		}
		oCEntityCpntCollisionAttack& Attack() const { return oCombatCpnt<oCEntityCpntCollisionAttack>(*m_pAttacker, "Attack"); }
		// Index 0 is the enemy at x = 0.9 and index 1 the one at -0.9, by the order of spawning.
		// The collision order may differ, so tests go through IndexOf.
		float HitPoints(unsigned i) const { return oCombatCpnt<oCEntityCpntHitPoint>(*m_apEnemies[i], "HP").GetHitPoint(); }
		// The blade's groups now: the first group of each entity in order.
		std::vector<oCCollisionData> FirstGroups() const
		{
			auto& blade = oCombatCpnt<oCEntityCpntCollisionVolume>(*m_pAttacker, "Blade");
			// Run by hand because the groups are wanted outside a world frame, with the enemies at
			// the places just given to them.
			blade.ProcessCollisions();
			oCTVector<oCCollisionData> groups;
			blade.ComputeSortedCollisionData(groups);
			std::vector<oCCollisionData> firsts;
			std::vector<oCEntity*> seen;
			for (oCCollisionData const& g : groups)
			{
				// Assumes that each group's owner is an entity component, which holds for the
				// volumes in this scene.
				oCEntity* e = static_cast<oIEntityCpnt*>(g.m_pOwner)->GetEntity();
				// Keeps the first group of an entity and skips its later ones. Groups in the order
				// A.Body2, B.Body1, A.Body1 give A.Body2 and B.Body1.
				if (std::find(seen.begin(), seen.end(), e) == seen.end())
				{
					seen.push_back(e);
					firsts.push_back(g);
				}
			}
			return firsts;
		}
		// Turns a group into the index used by m_apEnemies and HitPoints. Anything that is not
		// enemy 0 is taken for enemy 1, so a third enemy would need a real search.
		unsigned IndexOf(oCCollisionData const& group) const
		{
			oCEntity* e = static_cast<oIEntityCpnt*>(group.m_pOwner)->GetEntity();
			return e == m_apEnemies[0] ? 0u : 1u;
		}

		oSBodyWorld m_oWorld;
		oSTestTemplate m_oAttackerT, m_oEnemyT;
		oCEntity* m_pAttacker = nullptr;
		// Borrowed from the world, in spawning order. IndexOf and HitPoints rely on that order.
		std::vector<oCEntity*> m_apEnemies;
	};
} // namespace

// Each enemy is hit once per activation although two of its volumes touch,
// at the mean of the contacts of the first of them the pass met; "ATTACK"
// follows the pass.
TEST(CombatAttacks, CollisionOncePerEntity)
{
	oSCollisionScene scene(false);
	// Taken before the activation, so the expected contacts come from the blade and not from the
	// attack under test.
	std::vector<oCCollisionData> const firsts = scene.FirstGroups();
	ASSERT_EQ(firsts.size(), 2u);
	oSEventSpy events(*scene.m_pAttacker);
	oCLogicValueSpy points(scene.Attack(), oCEntityCpntCollisionAttack::c_iContactPointSignalId);
	struct oSHitEntities
	{
		std::vector<void*> m_ap;
		void On(oCEntityValueUnion const& v)
		{
			// The target is handed over as an untyped pointer, so its metaclass is checked before
			// the address is compared with an entity.
			EXPECT_EQ(v.GetPtr().GetMetaClass(), oCTRegisterClass<oCEntity>::MetaClass());
			m_ap.push_back(v.GetPtr().GetTarget());
		}
	} hitEntities;
	scene.Attack().GrabValueSignal(oCEntityCpntCollisionAttack::c_iHitEntitySignalId)->Add(&hitEntities, &oSHitEntities::On);
	// Drops what the trace holds from building the scene, so that only activations caused by the
	// attack are compared.
	oSEntityTrace::Clear();
	// No frame runs between this call and the checks after it, so the first pass has to happen
	// inside the activation.
	oIEntityCpnt::SafeActivate(&scene.Attack());
	// An ASSERT, because the loop below indexes two entries.
	ASSERT_EQ(hitEntities.m_ap.size(), 2u);
	EXPECT_EQ(events.m_sText, "ATTACK_HIT(hit) ATTACK_HIT(hit) ATTACK");
	EXPECT_EQ(oCombatActivations(), "Touch* Struck* Touch* Struck*");
	for (unsigned i = 0; i < 2; ++i)
	{
		// The same index serves both lists because the attack is expected to hit in the order of
		// the sorted groups. The small tolerance allows for rounding in the averages.
		oCVec3 const mean = firsts[i].GetAverageContactPoint();
		EXPECT_NEAR(events.m_aPoints[i].m_fX, mean.m_fX, 1e-5f);
		EXPECT_NEAR(events.m_aPoints[i].m_fY, mean.m_fY, 1e-5f);
		EXPECT_NEAR(events.m_aNormals[i].m_fX, firsts[i].GetAverageNormal().m_fX, 1e-5f);
		EXPECT_EQ(scene.Attack().GetHitEntities()[i], scene.m_apEnemies[scene.IndexOf(firsts[i])]);
		EXPECT_EQ(hitEntities.m_ap[i], scene.Attack().GetHitEntities()[i]) << "the hit-entity value names each target";
	}
	EXPECT_EQ(points.Text().empty(), false);
	// The receiver is a local declared after the scene, so it would be gone before the signal that
	// holds its address.
	scene.Attack().GrabValueSignal(oCEntityCpntCollisionAttack::c_iHitEntitySignalId)->Remove(&hitEntities, &oSHitEntities::On);
	// The volumes still touch during these two frames. Hitting again in each would leave 80 or
	// less instead of 100 - 10 = 90.
	scene.m_oWorld.Frame(0.02f);
	scene.m_oWorld.Frame(0.02f);
	EXPECT_FLOAT_EQ(scene.HitPoints(0), 90.f) << "once for the whole activation";
	EXPECT_FLOAT_EQ(scene.HitPoints(1), 90.f);
	// Only a deactivation followed by an activation starts a new round of hits, which takes the
	// points from 90 to 80.
	oIEntityCpnt::SafeDeactivate(&scene.Attack());
	oIEntityCpnt::SafeActivate(&scene.Attack());
	EXPECT_FLOAT_EQ(scene.HitPoints(0), 80.f) << "a new activation hits again";
	EXPECT_FLOAT_EQ(scene.HitPoints(1), 80.f);
}

// Stop-after-first-hit ends the activation's hitting at the first target
// whose hittable took the hit; a target that took nothing does not stop it.
TEST(CombatAttacks, CollisionStopAfterFirstHit)
{
	struct oSCase
	{
		char const* m_szReason;
		bool m_bFirstHittable;
		float m_fFirst, m_fSecond;
		char const* m_szEvents;
	} const cases[] = {
		{"the first target takes the hit: nothing after it", true, 90.f, 100.f, "ATTACK_HIT(hit) ATTACK"},
		{"the first target has no active hittable: the second is hit", false, 100.f, 90.f, "ATTACK_HIT(missed) ATTACK_HIT(hit) ATTACK"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSCollisionScene scene(true);
		std::vector<oCCollisionData> const firsts = scene.FirstGroups();
		ASSERT_EQ(firsts.size(), 2u);
		// Which enemy is met first is decided by the sorting, so it is looked up instead of being
		// assumed to be enemy 0.
		unsigned const first = scene.IndexOf(firsts[0]);
		// Switched off before the attack starts, so the first target is still touched but cannot
		// take the hit.
		if (!c.m_bFirstHittable)
			oIEntityCpnt::SafeDeactivate(oLogicCpnt(*scene.m_apEnemies[first], "Hit"));
		oSEventSpy events(*scene.m_pAttacker);
		oSEntityTrace::Clear();
		oIEntityCpnt::SafeActivate(&scene.Attack());
		// The frame gives the attack a chance to go on to the other enemy. The untouched 100 below
		// shows that the stop lasts beyond the first pass.
		scene.m_oWorld.Frame(0.02f);
		EXPECT_EQ(events.m_sText, c.m_szEvents);
		// Touching pulses "Touch" whether or not the hit is taken, so the second case has two
		// touches but a single "Struck".
		EXPECT_EQ(oCombatActivations(), c.m_bFirstHittable ? "Touch* Struck*" : "Touch* Touch* Struck*") << "on-hit only for a taken hit";
		EXPECT_FLOAT_EQ(scene.HitPoints(first), c.m_fFirst);
		// With two enemies, 1 - first is the other one: 0 gives 1 and 1 gives 0.
		EXPECT_FLOAT_EQ(scene.HitPoints(1 - first), c.m_fSecond);
		EXPECT_TRUE(scene.Attack().IsStopped());
	}
}

// Missing damage or an inactive volume: the passes do nothing, "ATTACK" is
// still raised.
TEST(CombatAttacks, CollisionWithoutParts)
{
	oSCollisionScene scene(false);
	oIEntityCpnt::SafeDeactivate(oLogicCpnt(*scene.m_pAttacker, "Blade"));
	oSEventSpy events(*scene.m_pAttacker);
	oIEntityCpnt::SafeActivate(&scene.Attack());
	// The spy would have added a word for each hit event, so this text also shows that no hit was
	// reported, taken or missed.
	EXPECT_EQ(events.m_sText, "ATTACK");
	EXPECT_FLOAT_EQ(scene.HitPoints(0), 100.f);
}

// The swipe hits what its detector finds, at the node's circle point facing
// the attacker; with nothing found its own pass activates on-miss, the
// later empty steps do not.
TEST(CombatAttacks, Swipe)
{
	oSGpnWorld world;
	oSTestTemplate& attackerT = world.NewTemplate();
	oAddLogicEntry<oCEntityCpntGpnDetectorSettings>(attackerT, "Detect", true);
	// The detector is entry 0 because it was added first. An entry added before it would make this
	// unchecked cast wrong. The distance of 3 covers the target placed later at 2.
	oAddTraverser<oCGpnDetectorAroundPositionTraverserSettings>(
		*static_cast<oCEntityCpntGpnDetectorSettings*>(attackerT.m_oSettings.GetOwnEntityCpntSettings()[0]))
		.m_oMaxDistance.GrabDefaultValue()
		.SetValue(3.f);
	oAddLogicEntry<oCEntityCpntBasicDamageSettings>(attackerT, "Damage").m_fDamage = 10.f;
	auto& swipe = oAddLogicEntry<oCEntityCpntSwipeAttackSettings>(attackerT, "Swipe");
	swipe.m_oActivateOnTouch.SetCpntName(oCTStr<char>("Touch"));
	swipe.m_oActivateOnMiss.SetCpntName(oCTStr<char>("Miss"));
	oAddPulse(attackerT, "Touch");
	oAddPulse(attackerT, "Miss");
	oCEntity& attacker = world.Spawn(attackerT.Register(), oCVec3(0.f, 0.f, 0.f));
	auto& attack = oCombatCpnt<oCEntityCpntSwipeAttack>(attacker, "Swipe");
	// Checked first so that the miss below comes from finding nothing and not from having no
	// detector.
	ASSERT_NE(attack.GetDetector(), nullptr);

	oSEventSpy events(attacker);
	oSEntityTrace::Clear();
	oIEntityCpnt::SafeActivate(&attack);
	// Two frames, so that a miss repeated by a later step would show as a second "Miss*".
	world.Frame();
	world.Frame();
	EXPECT_EQ(oCombatActivations(), "Miss*") << "once, on the activation's pass";
	EXPECT_EQ(events.m_sText, "ATTACK");
	// Ends the first activation. Without this the next one would not be a new start with its own
	// pass and its own hits.
	oIEntityCpnt::SafeDeactivate(&attack);

	// Created only now, so that the first half of the test had nothing to find.
	oSTestTemplate& targetT = world.NewTemplate();
	// With the centre at x = 2 and a radius of 0.5, the point facing the attacker at the origin is
	// 2 - 0.5 = 1.5, and the normal there points along -x.
	oAddLogicEntry<oCEntityCpntGpnSettings>(targetT, "Gpn", true).m_oRadius.GrabDefaultValue().SetValue(0.5f);
	oAddLogicEntry<oCEntityCpntHittableSettings>(targetT, "Hit", true);
	oAddHitPoint(targetT, "HP", 100.f);
	oCEntity& target = world.Spawn(targetT.Register(), oCVec3(2.f, 0.f, 0.f));
	world.Frame();
	oCLogicValueSpy point(attack, oCEntityCpntSwipeAttack::c_iContactPointSignalId);
	oCLogicValueSpy normal(attack, oCEntityCpntSwipeAttack::c_iContactNormalSignalId);
	oSEntityTrace::Clear();
	// The spy has been listening since the first activation and still holds its "ATTACK", which
	// would otherwise stand in front of the new text.
	events.m_sText.clear();
	oIEntityCpnt::SafeActivate(&attack);
	world.Frame();
	EXPECT_EQ(oCombatActivations(), "Touch*");
	EXPECT_EQ(events.m_sText, "ATTACK_HIT(hit) ATTACK");
	EXPECT_EQ(point.Text(), "(1.5, 0, 0)") << "the circle's point facing the attacker";
	// Negative zero equals zero as a number but prints with a sign, so both texts are accepted.
	EXPECT_TRUE(normal.Text() == "(-1, 0, 0)" || normal.Text() == "(-1, -0, -0)") << normal.Text();
	EXPECT_FLOAT_EQ(oCombatCpnt<oCEntityCpntHitPoint>(target, "HP").GetHitPoint(), 90.f) << "once per activation";
}

TEST(CombatAttacks, StoredForms)
{
	struct oSCase
	{
		char const* m_szFile;
		char const* m_szReason;
		bool m_bAutoDeactivate, m_bStop;
		char const* m_szOnHit;
	} const cases[] = {
		{"CollisionAttack.minor0.ot", "the old auto-deactivate flag after the volume picker", true, false, ""},
		{"CollisionAttack.minor1.ot", "neither stop flag nor on-hit picker", false, false, ""},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		// The record is not a local object: each pass of the loop ends by handing it to
		// DestroyObject, after the last check that reads it.
		auto& s = oTestNewRecord<oCEntityCpntCollisionAttackSettings>();
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Combat/" + c.m_szFile), false));
		// The pickers are compared by name, which shows that the fields around the old or absent
		// ones were still read into their own places.
		EXPECT_EQ(oTestStr(s.m_oActivateOnTouch.GetHashId().GetName()), "Touch");
		EXPECT_EQ(oTestStr(s.m_oDamage.GetHashId().GetName()), "Damage");
		EXPECT_EQ(oTestStr(s.m_oCollisionVolume.GetHashId().GetName()), "Blade");
		EXPECT_EQ(s.IsAutoDeactivate(), c.m_bAutoDeactivate);
		EXPECT_EQ(s.m_bStopAfterFirstHit, c.m_bStop);
		// Made on the record as loaded from the older text, so the converted values must survive
		// the round trip too, not just values set by code.
		oExpectLogicRoundTrip(s);
		oISerializable::DestroyObject(&s);
	}
	struct oSSwipeCase
	{
		char const* m_szFile;
		char const* m_szReason;
		bool m_bAutoDeactivate;
		char const* m_szDetector;
		char const* m_szMiss;
	} const swipes[] = {
		{"SwipeAttack.minor0.ot", "node-id pickers, an old float, the old sensor: no detector", false, "", ""},
		{"SwipeAttack.minor1.ot", "node-id pickers, then the old sensor: no detector", false, "", ""},
		{"SwipeAttack.minor3.ot", "the old auto-deactivate flag first; a detector", true, "Detect", ""},
	};
	for (oSSwipeCase const& c : swipes)
	{
		SCOPED_TRACE(c.m_szReason);
		auto& s = oTestNewRecord<oCEntityCpntSwipeAttackSettings>();
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Combat/" + c.m_szFile), false));
		EXPECT_EQ(oTestStr(s.m_oActivateOnTouch.GetHashId().GetName()), "Touch");
		EXPECT_EQ(oTestStr(s.m_oDamage.GetHashId().GetName()), "Damage");
		// Compared in each row, so a name wrongly taken over from the old sensor would fail here.
		EXPECT_EQ(oTestStr(s.m_oDetector.GetHashId().GetName()), c.m_szDetector);
		EXPECT_EQ(s.IsAutoDeactivate(), c.m_bAutoDeactivate);
		oExpectLogicRoundTrip(s);
		oISerializable::DestroyObject(&s);
	}
}
