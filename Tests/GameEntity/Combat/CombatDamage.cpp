// Damage records, the basic-damage component and the hittable: the order in
// which one hit is delivered, what a switched-off hittable and a refused
// record leave alone, the self-hit of a basic damage, the stored forms.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Combat/CombatTypes.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// A target: its hittable (on-hit sibling "Flinch"), hit points of 100
	// and the sibling.
	struct oSTarget
	{
		// The template is complete before Register, and Spawn builds the entity from the
		// registered result, so whatever a test needs from the target must be added here. "Hit"
		// and "HP" are the names the accessors below look up, and "Flinch" must match the on-hit
		// pick.
		oSTarget()
		{
			auto& hittable = oAddLogicEntry<oCEntityCpntHittableSettings>(m_oTemplate, "Hit", true);
			hittable.m_oActivateOnHit.SetCpntName(oCTStr<char>("Flinch"));
			oAddHitPoint(m_oTemplate, "HP", 100.f);
			m_oTemplate.Add("Flinch");
			m_pEntity = &m_oWorld.Spawn(m_oTemplate.Register());
		}
		oCEntityCpntHittable& Hittable() const { return oCombatCpnt<oCEntityCpntHittable>(*m_pEntity, "Hit"); }
		oCEntityCpntHitPoint& HitPoint() const { return oCombatCpnt<oCEntityCpntHitPoint>(*m_pEntity, "HP"); }

		// Members are destroyed in reverse order, so the world and its entity go before the
		// template they were built from.
		oSTestTemplate m_oTemplate;
		oSEntityWorld m_oWorld;
		oCEntity* m_pEntity = nullptr;
	};
} // namespace

// The hittable publishes the place and the two hit values, calls its
// listeners in the order they joined (hit points first: they joined at
// their activation), publishes the damage, marks the feedback and
// activates its on-hit sibling last.
TEST(CombatDamage, DeliveryOrder)
{
	oSTarget target;
	oCEntityCpntHittable& hittable = target.Hittable();
	// This listener joins after the hit points, which joined during the spawn. Its trace entry can
	// therefore only come after the lose signal.
	oSTestHitListener late("late");
	hittable.m_oHitSignal.Add(&late, &oSTestHitListener::OnHit);
	oCLogicValueSpy position(hittable, oCEntityCpntHittable::c_iHitPositionSignalId, "pos");
	oCLogicValueSpy normal(hittable, oCEntityCpntHittable::c_iHitNormalSignalId, "nrm");
	oCLogicValueSpy value1(hittable, oCEntityCpntHittable::c_iHitValue1SignalId, "v1");
	oCLogicValueSpy value2(hittable, oCEntityCpntHittable::c_iHitValue2SignalId, "v2");
	oCLogicValueSpy damage(hittable, oCEntityCpntHittable::c_iDamageSignalId, "dmg");
	oCLogicValueSpy lose(target.HitPoint(), oCEntityCpntHitPoint::c_iLoseSignalId, "lose");
	// Drops what the spawn and the set-up wrote, so the expected trace holds this one hit alone.
	oSEntityTrace::Clear();

	oSTestHit hit(30.f, oCVec3(1.f, 2.f, 3.f), oCVec3(0.f, 0.f, 1.f));
	target.m_pEntity->OnHit(hit.m_oHit);
	// The damage appears twice. "lose=30" comes from the hit points while the listeners run, and
	// "dmg=30" from the hittable once they are all done. "not yet" from the late listener means
	// the feedback was still unmarked at that moment.
	EXPECT_EQ(oCombatTrace(), "pos=(1, 2, 3) nrm=(0, 0, 1) v1=10 v2=5 lose=30 @late(not yet) dmg=30 Flinch*");
	EXPECT_TRUE(hit.m_oFeedback.m_bHit);
	EXPECT_FLOAT_EQ(hit.m_oFeedback.m_fLostHitPoints, 30.f);
	EXPECT_FALSE(hit.m_oFeedback.m_bKilled);
	// The listener is declared after the target and so is destroyed before it. It has to leave the
	// signal first, or the hittable would keep a pointer to a dead object.
	hittable.m_oHitSignal.Remove(&late, &oSTestHitListener::OnHit);

	// Switched off: nothing is published, the feedback stays cleared.
	oIEntityCpnt::SafeDeactivate(&hittable);
	// Cleared after the deactivation, so only the ignored hit could write to the trace.
	oSEntityTrace::Clear();
	oSTestHit ignored(30.f);
	target.m_pEntity->OnHit(ignored.m_oHit);
	EXPECT_EQ(oCombatTrace(), "");
	EXPECT_FALSE(ignored.m_oFeedback.m_bHit);
	EXPECT_FLOAT_EQ(ignored.m_oFeedback.m_fLostHitPoints, 0.f);
	// Still the 100 - 30 = 70 left by the first hit.
	EXPECT_FLOAT_EQ(target.HitPoint().GetHitPoint(), 70.f);
}

// Records a hit cannot be delivered with: refused with an error, nothing
// published, nothing lost; a hit without feedback is delivered.
TEST(CombatDamage, RefusedRecords)
{
	// m_fLeft decides two checks: the points that remain, and whether an error is expected. A
	// value of 100 means refused.
	struct oSCase
	{
		char const* m_szReason;
		float m_fDamage;
		bool m_bRecord;
		bool m_bFeedback;
		float m_fLeft;
	} const cases[] = {
		{"a NaN damage is refused", std::numeric_limits<float>::quiet_NaN(), true, true, 100.f},
		{"a hit without damage record is refused", 10.f, false, true, 100.f},
		{"a hit without feedback is delivered", 10.f, true, false, 90.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSTarget target;
		oSTestHit hit(c.m_fDamage);
		// Only the pointers inside the hit are cut. The test hit keeps its own feedback object,
		// which can still be read after the call.
		if (!c.m_bRecord)
			hit.m_oHit.m_pDamage = nullptr;
		if (!c.m_bFeedback)
			hit.m_oHit.m_pFeedback = nullptr;
		testing::internal::CaptureStderr();
		target.m_pEntity->OnHit(hit.m_oHit);
		std::string const errors = testing::internal::GetCapturedStderr();
		EXPECT_FLOAT_EQ(target.HitPoint().GetHitPoint(), c.m_fLeft);
		// A NaN is unequal to itself, so the last comparison is false for the NaN row. Each of the
		// three rows fails one of the conditions, so the flag is expected false throughout. In the
		// last row the hit does land, but no feedback was attached to be marked.
		EXPECT_EQ(hit.m_oFeedback.m_bHit, c.m_bFeedback && c.m_bRecord && c.m_fDamage == c.m_fDamage);
		// Compares two truths: the error text must be present when the points stayed at 100 and
		// absent when the hit took 10 of them.
		EXPECT_EQ(errors.find("not delivered") != std::string::npos, c.m_fLeft == 100.f) << errors;
	}
}

// A hit raised on an entity while a hit is delivered to it is dropped, and a
// development build says so.
TEST(CombatDamage, NestedHitDropped)
{
	oSTarget target;
	// Answers any hit by raising the second one on the same entity, from inside the delivery of
	// the first. It holds bare pointers, so the entity and the second hit must outlive it.
	struct oSRelay
	{
		oCEntity* m_pEntity;
		oCEntityHitData const* m_pSecond;
		void OnHit(oCEntityHitData const&) { m_pEntity->OnHit(*m_pSecond); }
	};
	oSTestHit second(50.f);
	oSRelay relay{target.m_pEntity, &second.m_oHit};
	// The relay joins behind the hit points, so the first hit has already taken its 10 when the
	// second is raised.
	target.Hittable().m_oHitSignal.Add(&relay, &oSRelay::OnHit);
	oSTestHit first(10.f);
	testing::internal::CaptureStdout();
	target.m_pEntity->OnHit(first.m_oHit);
	// Ends the capture before the checks, because gtest prints its failures to stdout as well and
	// they would be swallowed.
	std::string const out = testing::internal::GetCapturedStdout();
	// 100 - 10 = 90. Had the nested hit of 50 been delivered too, 40 would be left.
	EXPECT_FLOAT_EQ(target.HitPoint().GetHitPoint(), 90.f) << "the second hit went nowhere";
	EXPECT_FALSE(second.m_oFeedback.m_bHit);
#if oDEV_ASSERTS
	EXPECT_NE(out.find("dropped"), std::string::npos) << out;
#endif
	target.Hittable().m_oHitSignal.Remove(&relay, &oSRelay::OnHit);
}

// A basic damage component fills a record from its settings. "Pushed" sets only the force and the
// damage, so the scale of 100 and the hit values 10 and 5 checked below are the defaults. "Still"
// sets nothing.
TEST(CombatDamage, SetupBasicDamage)
{
	oSTestTemplate t;
	auto& pushed = oAddLogicEntry<oCEntityCpntBasicDamageSettings>(t, "Pushed");
	pushed.m_fPushForce = 2.f;
	pushed.m_fDamage = 4.f;
	oAddLogicEntry<oCEntityCpntBasicDamageSettings>(t, "Still");
	oSEntityWorld world;
	oCEntity& entity = world.Spawn(t.Register());
	oCBasicDamage record;
	oCombatCpnt<oCEntityCpntBasicDamage>(entity, "Pushed").SetupBasicDamage(record);
	EXPECT_FLOAT_EQ(record.m_fPushForce, 200.f) << "force 2 times the scale 100";
	EXPECT_FLOAT_EQ(record.m_fDamage, 4.f);
	EXPECT_FLOAT_EQ(record.m_fHitValue1, 10.f);
	EXPECT_FLOAT_EQ(record.m_fHitValue2, 5.f);
	oCBasicDamage* fresh = oCombatCpnt<oCEntityCpntBasicDamage>(entity, "Still").NewDamage();
	EXPECT_FLOAT_EQ(fresh->m_fPushForce, 0.f) << "no force, no push";
	// The record goes back to the component that made it, not to a plain delete.
	oCombatCpnt<oCEntityCpntBasicDamage>(entity, "Still").DeleteDamage(*fresh);
}

// The self-hit of a basic damage goes through the entity's hit entry: only
// an active hittable takes it, with all its signals.
TEST(CombatDamage, SelfHit)
{
	struct oSCase
	{
		char const* m_szReason;
		bool m_bHittable;
		bool m_bHittableOn;
		float m_fLeft;
		char const* m_szTrace;
	} const cases[] = {
		{"no hittable: nothing happens", false, false, 100.f, ""},
		{"a switched-off hittable takes nothing", true, false, 100.f, ""},
		{"an active hittable takes it and publishes the entity's place, +Y", true, true, 75.f, "pos=(0, 0, 0) nrm=(0, 1, 0) Dealt*"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSTestTemplate t;
		if (c.m_bHittable)
			oAddLogicEntry<oCEntityCpntHittableSettings>(t, "Hit", c.m_bHittableOn);
		// The hit points are there in all three rows, so an untouched 100 shows that a self-hit
		// reaches them only through an active hittable.
		oAddHitPoint(t, "HP", 100.f);
		auto& self = oAddLogicEntry<oCEntityCpntBasicDamageSettings>(t, "Self");
		self.m_fDamage = 25.f;
		self.m_oActivateOnDamageDealt.SetCpntName(oCTStr<char>("Dealt"));
		t.Add("Dealt");
		oSEntityWorld world;
		oCEntity& entity = world.Spawn(t.Register());
		// Pointers, because the first row has no hittable to listen to. Declared after the world,
		// they are destroyed before the component they watch.
		std::unique_ptr<oCLogicValueSpy> position, normal;
		if (c.m_bHittable)
		{
			position = std::make_unique<oCLogicValueSpy>(*oLogicCpnt(entity, "Hit"), oCEntityCpntHittable::c_iHitPositionSignalId, "pos");
			normal = std::make_unique<oCLogicValueSpy>(*oLogicCpnt(entity, "Hit"), oCEntityCpntHittable::c_iHitNormalSignalId, "nrm");
		}
		oSEntityTrace::Clear();
		// The hit is delivered inside this call, so the checks follow without a frame being run.
		oIEntityCpnt::SafeActivate(oLogicCpnt(entity, "Self"));
		// Only the place and the normal have spies here, so the other values the hittable
		// publishes leave no entry. "Dealt*" is missing from the first two rows because no damage
		// was dealt.
		EXPECT_EQ(oCombatTrace(), c.m_szTrace);
		EXPECT_FLOAT_EQ(oCombatCpnt<oCEntityCpntHitPoint>(entity, "HP").GetHitPoint(), c.m_fLeft);
		EXPECT_FALSE(oLogicCpnt(entity, "Self")->IsActivated()) << "one hit per activation";
	}
}

// The lookup goes from the node to its owner and from there to the owner's entity. It gives null
// when there is no owner or when the owner is of another kind.
TEST(CombatDamage, GpnEntity)
{
	oSTarget target;
	oCGlobalPositioningNode node;
	EXPECT_EQ(oGetGpnEntity(node), nullptr) << "no owner";
	oCBasicDamage record;
	// The typed pointer carries the run-time class beside the address, which is how a damage
	// record can be told apart from an entity component.
	node.m_oOwner = oCTypedPtr(&record, *record.GetMetaClass());
	EXPECT_EQ(oGetGpnEntity(node), nullptr) << "an owner that is no entity component";
	oCEntityCpntHittable& hittable = target.Hittable();
	node.m_oOwner = oCTypedPtr(&hittable, *hittable.GetMetaClass());
	EXPECT_EQ(oGetGpnEntity(node), target.m_pEntity);
}

// Each row loads a stored text into a fresh settings record and checks both the values read and
// the defaults kept for what the text lacks. The damage of 7 and the second hit value of 5 are the
// same in both rows, so they are not in the table.
TEST(CombatDamage, StoredForms)
{
	struct oSCase
	{
		char const* m_szFile;
		char const* m_szReason;
		float m_fScale, m_fForce, m_fRatio, m_fValue1;
		char const* m_szKill;
	} const cases[] = {
		{"BasicDamage.minor1.ot", "the damage only: the scale 100, the hit values 10 and 5, no pickers", 100.f, 0.f, 0.f, 10.f, ""},
		{"BasicDamage.minor6.ot", "the picker after the kill picker is read and dropped", 50.f, 3.f, 0.25f, 10.f, "Killed"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		auto& s = oTestNewRecord<oCEntityCpntBasicDamageSettings>();
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Combat/" + c.m_szFile), false));
		EXPECT_FLOAT_EQ(s.m_fDamage, 7.f);
		EXPECT_FLOAT_EQ(s.m_fPushScale, c.m_fScale);
		EXPECT_FLOAT_EQ(s.m_fPushForce, c.m_fForce);
		EXPECT_FLOAT_EQ(s.m_fPushAttackerDirRatio, c.m_fRatio);
		EXPECT_FLOAT_EQ(s.m_fHitValue1, c.m_fValue1);
		EXPECT_FLOAT_EQ(s.m_fHitValue2, 5.f);
		EXPECT_EQ(oTestStr(s.m_oActivateOnKill.GetHashId().GetName()), c.m_szKill);
		EXPECT_TRUE(s.IsAutoDeactivate()) << "locked on";
		oExpectLogicRoundTrip(s);
		oISerializable::DestroyObject(&s);
	}
	// The hittable has no stored file here. A set on-hit pick gives its round trip something other
	// than defaults to carry.
	auto& hittable = oTestNewRecord<oCEntityCpntHittableSettings>();
	hittable.m_oActivateOnHit.SetCpntName(oCTStr<char>("Flinch"));
	oExpectLogicRoundTrip(hittable);
	oISerializable::DestroyObject(&hittable);
}
