// Hit points: losing, earning, the maximum, death once per death, the values
// they publish, the save record and the stored forms.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Combat/CombatTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// An entity with a hittable, hit points of 100 and the siblings they
	// activate: "Dead", "Lose", "Earn"; the change and death signals write
	// "@changed" and "@death" into the trace.
	struct oSHitPointEntity
	{
		// The records go straight to Spawn, so a saved value is already in force when the hit
		// points start. The listeners and spies can join only after that: a death during the spawn
		// shows as "Dead*" in the trace but never as "@death".
		explicit oSHitPointEntity(oCTestRecords const* records = nullptr, bool savable = false)
		{
			oAddLogicEntry<oCEntityCpntHittableSettings>(m_oTemplate, "Hit", true);
			auto& hp = oAddHitPoint(m_oTemplate, "HP", 100.f);
			hp.m_oActivateOnDeath.SetCpntName(oCTStr<char>("Dead"));
			hp.m_oActivateOnLose.SetCpntName(oCTStr<char>("Lose"));
			hp.m_oActivateOnEarn.SetCpntName(oCTStr<char>("Earn"));
			hp.SetSavable(savable);
			m_oTemplate.Add("Dead");
			m_oTemplate.Add("Lose");
			m_oTemplate.Add("Earn");
			m_pEntity = &m_oWorld.Spawn(m_oTemplate.Register(), records);
			HitPoint().m_oChangedSignal.Add(this, &oSHitPointEntity::_Changed);
			HitPoint().m_oDeathSignal.Add(this, &oSHitPointEntity::_Death);
			m_pLose = std::make_unique<oCLogicValueSpy>(HitPoint(), oCEntityCpntHitPoint::c_iLoseSignalId, "lose");
			m_pEarn = std::make_unique<oCLogicValueSpy>(HitPoint(), oCEntityCpntHitPoint::c_iEarnSignalId, "earn");
		}
		// The spies listen to a component inside the world, so they are released before the world
		// goes.
		~oSHitPointEntity()
		{
			m_pLose.reset();
			m_pEarn.reset();
		}
		// Looked up by name on each call; the constructor already relies on it, so it works only
		// once m_pEntity is set.
		oCEntityCpntHitPoint& HitPoint() const { return oCombatCpnt<oCEntityCpntHitPoint>(*m_pEntity, "HP"); }
		void _Changed(oCEntityCpntHitPoint&) { oSEntityTrace::Add("@changed"); }
		void _Death(oCEntityCpntHitPoint&) { oSEntityTrace::Add("@death"); }

		oSTestTemplate m_oTemplate;
		oSEntityWorld m_oWorld;
		oCEntity* m_pEntity = nullptr;
		std::unique_ptr<oCLogicValueSpy> m_pLose, m_pEarn;
	};
} // namespace

// Each row sets the current value and the maximum, applies one operation, then compares the
// returned value, both values afterwards and the exact trace.
TEST(CombatHitPoint, Operations)
{
	// The last two both call SetMaxHitPoint and differ only in its flag. With the ratio kept, 50
	// of 100 becomes 100 of 200; without it, the value is only cut down to a smaller maximum, as
	// 50 becomes 40 under 40.
	enum EOp
	{
		Lose,
		Earn,
		MaxKeepRatio,
		MaxHold,
	};
	struct oSCase
	{
		char const* m_szReason;
		float m_fCurrent, m_fMax;
		EOp m_eOp;
		float m_fAmount;
		// For a loss or a gain, m_fReturned is the change really made, while the signal carries
		// the amount asked: losing 50 from 20 returns 20 and publishes 50. For a new maximum it is
		// the maximum taken.
		float m_fReturned, m_fAfter, m_fMaxAfter;
		char const* m_szTrace;
	} const cases[] = {
		{"a loss: changed once, then the lose signal and sibling", 100.f, 100.f, Lose, 30.f, 30.f, 70.f, 100.f, "@changed lose=30 Lose*"},
		{"a loss past 0 returns what was left; death before the change", 20.f, 100.f, Lose, 50.f, 20.f, 0.f, 100.f,
			"@death Dead* @changed lose=50 Lose*"},
		{"a dead entity losing more does not die again", 0.f, 100.f, Lose, 10.f, 0.f, 0.f, 100.f, "lose=10 Lose*"},
		{"a negative loss changes nothing and returns 0", 50.f, 100.f, Lose, -5.f, 0.f, 50.f, 100.f, ""},
		{"a loss of 0 changes nothing", 50.f, 100.f, Lose, 0.f, 0.f, 50.f, 100.f, ""},
		{"a gain stops at the maximum and returns the gain", 90.f, 100.f, Earn, 50.f, 10.f, 100.f, 100.f, "@changed earn=50 Earn*"},
		{"a negative gain returns 0", 90.f, 100.f, Earn, -1.f, 0.f, 90.f, 100.f, ""},
		{"a new maximum keeping the ratio", 50.f, 100.f, MaxKeepRatio, 200.f, 200.f, 100.f, 200.f, "@changed"},
		{"a new maximum only holding the value", 50.f, 100.f, MaxHold, 40.f, 40.f, 40.f, 40.f, "@changed"},
		{"keeping the ratio of an old maximum of 0 only holds the value", 0.f, 0.f, MaxKeepRatio, 50.f, 50.f, 0.f, 50.f, ""},
		{"a NaN maximum is 0", 50.f, 100.f, MaxHold, std::nanf(""), 0.f, 0.f, 0.f, "@death Dead* @changed"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		// A new entity for each row: an activated sibling stays active, so on a shared entity a
		// second "Lose*" would not show.
		oSHitPointEntity e;
		oCEntityCpntHitPoint& hp = e.HitPoint();
		hp.ResetHitPoint(c.m_fCurrent, c.m_fMax);
		// The reset may itself publish or kill, as in the rows that start at 0. Clearing after it
		// leaves only the operation in the trace.
		oSEntityTrace::Clear();
		float returned = 0.f;
		switch (c.m_eOp)
		{
		case Lose: returned = hp.LoseHitPoints(c.m_fAmount); break;
		case Earn: returned = hp.EarnHitPoints(c.m_fAmount); break;
		case MaxKeepRatio: returned = hp.SetMaxHitPoint(c.m_fAmount, true); break;
		case MaxHold: returned = hp.SetMaxHitPoint(c.m_fAmount, false); break;
		}
		// EXPECT_FLOAT_EQ fails on any NaN, so the last row also proves that the NaN maximum
		// reaches neither the result nor the stored values.
		EXPECT_FLOAT_EQ(returned, c.m_fReturned);
		EXPECT_FLOAT_EQ(hp.GetHitPoint(), c.m_fAfter);
		EXPECT_FLOAT_EQ(hp.GetMaxHitPoint(), c.m_fMaxAfter);
		EXPECT_EQ(oCombatTrace(), c.m_szTrace);
	}
}

// What a gauge and a text read: the ratio, the whole value, the maximum
// and "{}/{}" of the whole value and the maximum.
TEST(CombatHitPoint, Values)
{
	oSHitPointEntity e;
	oCEntityCpntHitPoint& hp = e.HitPoint();
	// These spies have no name and are read through Text(), which lists the published values in
	// order.
	oCLogicValueSpy ratio(hp, oCEntityCpntHitPoint::c_iRatioSignalId);
	oCLogicValueSpy whole(hp, oCEntityCpntHitPoint::c_iWholeSignalId);
	oCLogicValueSpy max(hp, oCEntityCpntHitPoint::c_iMaxSignalId);
	oCLogicValueSpy text(hp, oCEntityCpntHitPoint::c_iTextSignalId);
	hp.LoseHitPoints(30.f);
	// 100 - 30 = 70, then 70 - 32.1 = 37.9, hence the ratio 0.379.
	hp.LoseHitPoints(32.1f);
	EXPECT_EQ(ratio.Text(), "0.7 0.379");
	EXPECT_EQ(whole.Text(), "70 37") << "37.9 cut to 37";
	// The maximum is published again with each change, even though it stayed at 100.
	EXPECT_EQ(max.Text(), "100 100");
	EXPECT_EQ(text.Text(), "\"70/100\" \"37/100\"");
	hp.ResetHitPoint(0.f, 0.f);
	// The reset adds two entries to the ratio, both 0.
	EXPECT_EQ(ratio.Text(), "0.7 0.379 0 0") << "a maximum of 0 gives a ratio of 0, never NaN";
}

// Hits: the feedback reports the points lost and a kill, the kill only once
// per death, until the points rise again.
TEST(CombatHitPoint, HitsAndDeath)
{
	oSHitPointEntity e;
	oCEntityCpntHitPoint& hp = e.HitPoint();
	// With 20 points left, a hit of 50 takes only 20 and kills.
	hp.ResetHitPoint(20.f, 100.f);
	oSTestHit first(50.f);
	e.m_pEntity->OnHit(first.m_oHit);
	EXPECT_FLOAT_EQ(first.m_oFeedback.m_fLostHitPoints, 20.f);
	EXPECT_TRUE(first.m_oFeedback.m_bKilled);
	oSEntityTrace::Clear();
	oSTestHit corpse(50.f);
	e.m_pEntity->OnHit(corpse.m_oHit);
	// The hittable stays active after the death, so the hit counts as taken although there is
	// nothing left to lose.
	EXPECT_TRUE(corpse.m_oFeedback.m_bHit);
	EXPECT_FLOAT_EQ(corpse.m_oFeedback.m_fLostHitPoints, 0.f);
	EXPECT_FALSE(corpse.m_oFeedback.m_bKilled) << "no second kill reward";
	// The siblings stay active from the first hit: only the signals show.
	EXPECT_EQ(oCombatTrace(), "lose=50") << "no second death";
	// Rising from 0 to 10 is what allows another death. Without it the next hit would report no
	// kill, just like the one before.
	hp.EarnHitPoints(10.f);
	oSEntityTrace::Clear();
	oSTestHit again(50.f);
	e.m_pEntity->OnHit(again.m_oHit);
	EXPECT_TRUE(again.m_oFeedback.m_bKilled) << "revived, then killed again";
	// "Dead*" and "Lose*" are absent because both siblings are still active from the first hit.
	EXPECT_EQ(oCombatTrace(), "@death @changed lose=50");
}

// The save record keeps the held value and the maximum; a saved 0 dies
// again on activation; its reset refills to the starting maximum.
TEST(CombatHitPoint, SaveRecord)
{
	// First the way a new game takes: the settings create the record and then fill it, so both
	// values come from the starting maximum of 80.
	auto& settings = oTestNewRecord<oCEntityCpntHitPointSettings>();
	settings.m_oMaxHitPoint.GrabDefaultValue().SetValue(80.f);
	oCEntityCpntPersistentData* made = settings.NewPersistentData();
	// The factory returns the base type. The cast checks that it made the hit point record and
	// gives access to its fields.
	auto* record = dynamic_cast<oCEntityCpntHitPointPersistentData*>(made);
	ASSERT_NE(record, nullptr);
	settings.InitPersistentData(*record);
	EXPECT_FLOAT_EQ(record->m_fCurrentHitPoint, 80.f);
	EXPECT_FLOAT_EQ(record->m_fMaxHitPoint, 80.f);
	oISerializable::DestroyObject(made);
	oISerializable::DestroyObject(&settings);

	// Then the way a loaded game takes. The records are declared before the entity and so outlive
	// it, and the saved record carries the component's name "HP".
	oCTestRecords records;
	auto& saved = oTestNewRecord<oCEntityCpntHitPointPersistentData>();
	saved.SetName(oCHashId(oCTStr<char>("HP")));
	saved.SetActivated(true);
	saved.m_fCurrentHitPoint = 0.f;
	saved.m_fMaxHitPoint = 60.f;
	records.m_ap.AddCopy(&saved);
	// Cleared before the entity is built, not after, because the death being looked for happens
	// during the spawn.
	oSEntityTrace::Clear();
	oSHitPointEntity e(&records, true);
	oCEntityCpntHitPoint& hp = e.HitPoint();
	// The component works on this very record, not on a copy, so the later checks on the record
	// see each change at once.
	ASSERT_EQ(hp.GetPersistentData(), &saved);
	// The saved 60 wins over the 100 in the settings.
	EXPECT_FLOAT_EQ(hp.GetMaxHitPoint(), 60.f);
	EXPECT_TRUE(hp.IsDead());
	EXPECT_NE(oCombatTrace().find("Dead*"), std::string::npos) << "a saved 0 dies again";

	hp.EarnHitPoints(500.f);
	EXPECT_FLOAT_EQ(saved.m_fCurrentHitPoint, 60.f) << "the held value, not the one asked";
	hp.LoseHitPoints(100.f);
	EXPECT_FLOAT_EQ(saved.m_fCurrentHitPoint, 0.f) << "never negative";
	hp.SetMaxHitPoint(120.f, false);
	EXPECT_FLOAT_EQ(saved.m_fMaxHitPoint, 120.f);
	// Called on the record, the reset acts on the component bound to it. It goes back to the 100
	// of the settings, not to the saved 60 or the 120 set just above.
	saved.Sc_ResetHitPoint();
	EXPECT_FLOAT_EQ(hp.GetHitPoint(), 100.f) << "the starting maximum";
	EXPECT_FLOAT_EQ(hp.GetMaxHitPoint(), 100.f);
	oExpectLogicRoundTrip(saved);
	oIEntityCpnt::SafeDeactivate(&hp);
	saved.Sc_ResetHitPoint(); // unbound: nothing
	EXPECT_FLOAT_EQ(hp.GetHitPoint(), 100.f);
}

// The three texts differ in where the maximum comes from and in whether an earn pick is stored.
// The other three picks must read the same from all of them.
TEST(CombatHitPoint, StoredForms)
{
	struct oSCase
	{
		char const* m_szFile;
		char const* m_szReason;
		float m_fMax;
		char const* m_szEarn;
	} const cases[] = {
		{"HitPoint.minor2.ot", "the legacy maximum, then a dropped bool and value picker", 40.f, ""},
		{"HitPoint.minor3.ot", "no earn picker; the maximum from the legacy float", 30.f, ""},
		{"HitPoint.minor4.ot", "the earn picker; the maximum from the legacy float", 25.f, "Earn"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		auto& s = oTestNewRecord<oCEntityCpntHitPointSettings>();
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Combat/" + c.m_szFile), false));
		EXPECT_EQ(oTestStr(s.m_oHittableCpnt.GetHashId().GetName()), "Hit");
		EXPECT_EQ(oTestStr(s.m_oActivateOnDeath.GetHashId().GetName()), "Dead");
		EXPECT_EQ(oTestStr(s.m_oActivateOnLose.GetHashId().GetName()), "Lose");
		EXPECT_EQ(oTestStr(s.m_oActivateOnEarn.GetHashId().GetName()), c.m_szEarn);
		// Read through the default of the maximum value, so a number stored as the legacy float
		// must have ended up there.
		EXPECT_FLOAT_EQ(s.GetDefaultMaxHitPoint(), c.m_fMax);
		oExpectLogicRoundTrip(s);
		oISerializable::DestroyObject(&s);
	}
}
