// Hits given and taken by the game's characters, on a game scene's entities
// (hit points, the game hittable, its siblings) and, where a body matters,
// on a small Bullet world with the character physics: the hit decision, the
// elements, the bump's dead band, burning, the attack damage component's
// record and signals, and the heroes' health bars. Hits go through the
// engine's hit entry (oCEntity::OnHit), as an attack delivers them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Character/CharacterWorld.h"
#include "Basis/oGameReport.h"
#include "GameEntity/Logic/oEntityCpntConstants.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "K7GameSceneFixture.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHealthStatus.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"

namespace
{
	// One game hit on the test's stack.
	struct oSK7Hit
	{
		explicit oSK7Hit(float amount, int element = oSK7Element::None)
		{
			m_oDamage.m_fDamage = amount;
			m_oDamage.m_eElement = element;
			m_oHit.m_pDamage = &m_oDamage;
			m_oHit.m_pFeedback = &m_oFeedback;
			m_oHit.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
		}
		oSK7Hit(oSK7Hit const&) = delete;
		oSK7Hit& operator=(oSK7Hit const&) = delete;

		oCK7Damage m_oDamage;
		oCK7DamageFeedback m_oFeedback;
		oCEntityHitData m_oHit;
	};

	oCK7EntityCpntHittableSettings* NewHittable(std::initializer_list<unsigned> filterTrue = {oSK7EntityCpntHittableFilter::Enemy})
	{
		auto* s = oNew<oCK7EntityCpntHittableSettings>();
		s->SetName(oCTStrLiteral<char>("Hittable"));
		for (unsigned i : filterTrue)
			s->m_aoHittableFilter[i].GrabDefaultValue().SetValue(true);
		return s;
	}

	oCEntityCpntHitPointSettings* NewHitPoint(float max, bool healthStatus = false)
	{
		oCEntityCpntHitPointSettings* hp =
			healthStatus ? oNew<oCK7EntityCpntHealthStatusSettings>() : oNew<oCEntityCpntHitPointSettings>();
		hp->SetName(oCTStrLiteral<char>("HP"));
		hp->m_oMaxHitPoint.GrabDefaultValue().SetValue(max);
		return hp;
	}

	// A counter of a component's activations.
	struct oSActivations
	{
		unsigned m_uCount = 0;
		void On(oIEntityCpnt&) { ++m_uCount; }
	};
} // namespace

class K7Hits : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		m_oScene.GameStart();
	}
	// An entity of a hittable (the settings given), 100 hit points and the
	// extra siblings; one frame run so the components have seen the time.
	oCEntity& Target(oCK7EntityCpntHittableSettings* hittable, std::initializer_list<oIEntityCpntSettings*> extra = {})
	{
		std::vector<oIEntityCpntSettings*> all = {hittable, NewHitPoint(100.f)};
		all.insert(all.end(), extra.begin(), extra.end());
		m_aoTemplates2.push_back(std::make_unique<oCEntitySettings>());
		oCEntitySettings& settings = *m_aoTemplates2.back();
		for (oIEntityCpntSettings* cpnt : all)
		{
			if (!oK7As<oCEntityCpntConstantValueSettings>(cpnt))
				cpnt->SetActivateOnStart(true);
			settings.AddEntityCpntSettings(*cpnt);
		}
		settings.OnGameRegister();
		oCEntity* entity = Spawn(settings);
		Frame();
		return *entity;
	}
	void TearDown() override
	{
		K7GameSceneFixture::TearDown();
		for (auto& t : m_aoTemplates2)
			t->OnGameUnregister();
	}
	static oCK7EntityCpntHittable& HittableOf(oCEntity& e) { return *Find<oCK7EntityCpntHittable>(e); }
	static float HitPointsOf(oCEntity& e) { return Find<oCEntityCpntHitPoint>(e)->GetHitPoint(); }

	std::vector<std::unique_ptr<oCEntitySettings>> m_aoTemplates2;
};

// The decision over one hit of 10 points: what counts loses them.
TEST_F(K7Hits, HitDecision)
{
	struct oSCase
	{
		char const* m_szReason;
		std::function<void(oCK7EntityCpntHittableSettings&)> m_fnHittable;
		std::function<void(oCK7Damage&)> m_fnDamage;
		bool m_bSelfAttack;
		bool m_bCounts;
	} const cases[] = {
		{"a matching hit counts", [](auto&) {}, [](oCK7Damage& d) { d.SetFilter(oSK7EntityCpntHittableFilter::Enemy, true); }, false, true},
		{"the entity's own attack is ignored though every filter passes", [](auto&) {},
			[](oCK7Damage& d) { d.SetFilter(oSK7EntityCpntHittableFilter::Enemy, true); }, true, false},
		{"all entries false: a damage with a filter is ignored",
			[](auto& s) { s.m_aoHittableFilter[oSK7EntityCpntHittableFilter::Enemy].GrabDefaultValue().SetValue(false); },
			[](oCK7Damage& d) { d.SetFilter(oSK7EntityCpntHittableFilter::Enemy, true); }, false, false},
		{"all entries false: a damage without a filter still counts",
			[](auto& s) { s.m_aoHittableFilter[oSK7EntityCpntHittableFilter::Enemy].GrabDefaultValue().SetValue(false); },
			[](oCK7Damage&) {}, false, true},
		{"an explicit false on an entry true here rejects whatever else says true",
			[](auto& s) { s.m_aoHittableFilter[oSK7EntityCpntHittableFilter::Hero].GrabDefaultValue().SetValue(true); },
			[](oCK7Damage& d) {
				d.SetFilter(oSK7EntityCpntHittableFilter::Hero, false);
				d.SetFilter(oSK7EntityCpntHittableFilter::Enemy, true);
			},
			false, false},
		{"only undefined entries where this one is true: no match",
			[](auto&) {}, [](oCK7Damage& d) { d.SetFilter(oSK7EntityCpntHittableFilter::Hero, true); }, false, false},
		{"restricted with no accept option ignores every hit", [](auto& s) { s.m_bRestrictAcceptedHits = true; }, [](oCK7Damage&) {}, false, false},
		{"restricted, fire accepted: a fire hit counts",
			[](auto& s) {
				s.m_bRestrictAcceptedHits = true;
				s.m_bAcceptFire = true;
				s.m_bCanBurn = false;
			},
			[](oCK7Damage& d) { d.m_eElement = oSK7Element::Fire; }, false, true},
		{"restricted, non-fire accepted: a fire hit is ignored",
			[](auto& s) {
				s.m_bRestrictAcceptedHits = true;
				s.m_bAcceptNonFire = true;
			},
			[](oCK7Damage& d) { d.m_eElement = oSK7Element::Fire; }, false, false},
		{"restricted, fixed amounts accepted: a fixed-amount hit counts",
			[](auto& s) {
				s.m_bRestrictAcceptedHits = true;
				s.m_bAcceptFixedAmountDamage = true;
			},
			[](oCK7Damage& d) { d.m_bFixedAmount = true; }, false, true},
		{"invulnerable ignores every hit", [](auto& s) { s.m_oInvulnerable.GrabDefaultValue().SetValue(true); }, [](oCK7Damage&) {}, false, false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCK7EntityCpntHittableSettings* settings = NewHittable();
		c.m_fnHittable(*settings);
		oCEntity& target = Target(settings);
		oSK7Hit hit(10.f);
		c.m_fnDamage(hit.m_oDamage);
		if (c.m_bSelfAttack)
			hit.m_oHit.m_pAttacker = Find<oCEntityCpntHitPoint>(target);
		target.OnHit(hit.m_oHit);
		EXPECT_FLOAT_EQ(HitPointsOf(target), c.m_bCounts ? 90.f : 100.f);
		EXPECT_EQ(hit.m_oFeedback.m_bHit, c.m_bCounts);
		EXPECT_FLOAT_EQ(hit.m_oDamage.m_fDamage, 10.f) << "the attacker's record is never changed";
	}
}

// A damage that is not the game's record is ignored; the minimum time
// between hits: 0 lets two hits of one frame count, 1 s keeps the second out
// until the time has passed.
TEST_F(K7Hits, RecordKindAndMinimumTime)
{
	oCEntity& plain = Target(NewHittable());
	oCBasicDamage basic;
	basic.m_fDamage = 10.f;
	oCEntityHitData hit;
	hit.m_pDamage = &basic;
	plain.OnHit(hit);
	EXPECT_FLOAT_EQ(HitPointsOf(plain), 100.f);

	oCEntity& quick = Target(NewHittable());
	oSK7Hit a(10.f), b(10.f);
	quick.OnHit(a.m_oHit);
	quick.OnHit(b.m_oHit);
	EXPECT_FLOAT_EQ(HitPointsOf(quick), 80.f) << "minimum time 0: both hits of the frame count";

	oCK7EntityCpntHittableSettings* slowSettings = NewHittable();
	slowSettings->m_oMinTimeBetweenHits.GrabDefaultValue().SetValue(1.f);
	oCEntity& slow = Target(slowSettings);
	for (int i = 0; i < 70; ++i) // past the 1 s after the start
		Frame();
	oSK7Hit c(10.f), d(10.f), e(10.f);
	slow.OnHit(c.m_oHit);
	slow.OnHit(d.m_oHit);
	EXPECT_FLOAT_EQ(HitPointsOf(slow), 90.f) << "the second hit of the frame is too close";
	for (int i = 0; i < 61; ++i)
		Frame();
	slow.OnHit(e.m_oHit);
	EXPECT_FLOAT_EQ(HitPointsOf(slow), 80.f);
}

// The six element signals (types 0-5), each called once per hit, true for
// the hit's type only; the element reactions' components.
TEST_F(K7Hits, ElementSignalsAndReactions)
{
	oCK7EntityCpntHittableSettings* settings = NewHittable();
	settings->m_oRockCpnt.SetCpntName(oCTStrLiteral<char>("OnRock"));
	settings->m_oNoElementCpnt.SetCpntName(oCTStrLiteral<char>("OnOther"));
	auto* rock = oNew<oCEntityCpntStateSettings>();
	rock->SetName(oCTStrLiteral<char>("OnRock"));
	auto* other = oNew<oCEntityCpntStateSettings>();
	other->SetName(oCTStrLiteral<char>("OnOther"));
	oCEntity& target = Target(settings, {rock, other});
	oCK7EntityCpntHittable& hittable = HittableOf(target);
	// The states activated on start: switch them off to see the hits.
	oIEntityCpnt* rockCpnt = target.FindFirstEntityCpnt(oCHashId(oCTStrLiteral<char>("OnRock")), false);
	oIEntityCpnt* otherCpnt = target.FindFirstEntityCpnt(oCHashId(oCTStrLiteral<char>("OnOther")), false);
	oIEntityCpnt::SafeDeactivate(rockCpnt);
	oIEntityCpnt::SafeDeactivate(otherCpnt);

	std::string seen;
	struct oSSpy
	{
		std::string* m_pOut;
		int m_iType;
		void On(oCEntityValueUnion const& v) { *m_pOut += std::to_string(m_iType) + (v.GetBool() ? "T" : "f"); }
	};
	std::vector<std::unique_ptr<oSSpy>> spies;
	for (int i = 0; i < 6; ++i)
	{
		spies.push_back(std::make_unique<oSSpy>(oSSpy{&seen, i}));
		hittable.GrabValueSignal(oCK7EntityCpntHittable::c_aiElementSignalIds[i])->Add(spies.back().get(), &oSSpy::On);
	}
	oSK7Hit hit(1.f, oSK7Element::Rock);
	target.OnHit(hit.m_oHit);
	EXPECT_EQ(seen, "0T1f2f3f4f5f");
	EXPECT_TRUE(rockCpnt->IsActivated());
	EXPECT_FALSE(otherCpnt->IsActivated());
	seen.clear();
	oSK7Hit uppercut(1.f, oSK7Element::Uppercut);
	target.OnHit(uppercut.m_oHit);
	EXPECT_EQ(seen, "0f1f2f3f4f5f") << "no signal is true for a type past 5";
	EXPECT_TRUE(otherCpnt->IsActivated()) << "every other type takes the no-element reaction";
	for (int i = 0; i < 6; ++i)
		hittable.GrabValueSignal(oCK7EntityCpntHittable::c_aiElementSignalIds[i])->Remove(spies[i].get(), &oSSpy::On);
}

// Two fire hits keep the longer burn and the larger tick; a burning entity
// does not switch its fire state on again; ticks go past invulnerability
// and the minimum time, raise no element signal, and stop with the fire.
TEST_F(K7Hits, Burning)
{
	oCK7EntityCpntHittableSettings* settings = NewHittable();
	settings->m_oFireEffectState.SetCpntName(oCTStrLiteral<char>("Burning"));
	settings->m_oInvulnerable.SetCpntAndSignal(oCTStrLiteral<char>("Shield"), oCEntityCpntConstantValue::c_iFirstValueSignalId + oCEntityValueUnion::Bool);
	settings->m_oMinTimeBetweenHits.GrabDefaultValue().SetValue(0.f);
	auto* burning = oNew<oCEntityCpntStateSettings>();
	burning->SetName(oCTStrLiteral<char>("Burning"));
	auto* shield = oNew<oCEntityCpntConstantValueSettings>();
	shield->SetName(oCTStrLiteral<char>("Shield"));
	shield->m_oValue.SetValue(false);
	oCEntity& target = Target(settings, {burning, shield});
	oCK7EntityCpntHittable& hittable = HittableOf(target);
	oIEntityCpnt* state = target.FindFirstEntityCpnt(oCHashId(oCTStrLiteral<char>("Burning")), false);
	oIEntityCpnt::SafeDeactivate(state);
	oSActivations activations;
	state->m_oActivatingSignal.Add(&activations, &oSActivations::On);

	oSK7Hit first(0.f, oSK7Element::Fire);
	first.m_oDamage.m_fFireDuration = 5.f;
	first.m_oDamage.m_fFireTickDamage = 1.f;
	first.m_oDamage.m_fFireTickPeriod = 2.f;
	target.OnHit(first.m_oHit);
	oSK7Hit second(0.f, oSK7Element::Fire);
	second.m_oDamage.m_fFireDuration = 3.f;
	second.m_oDamage.m_fFireTickDamage = 4.f;
	second.m_oDamage.m_fFireTickPeriod = 1.f;
	target.OnHit(second.m_oHit);
	EXPECT_TRUE(hittable.IsOnFire());
	EXPECT_FLOAT_EQ(hittable.GetFireTimeLeft(), 5.f) << "the longer burn";
	EXPECT_FLOAT_EQ(hittable.GetFireDamagePerTick(), 4.f) << "the larger tick";
	EXPECT_EQ(activations.m_uCount, 1u) << "burning already: the state is not switched on again";

	static_cast<oCEntityCpntConstantValue*>(target.FindFirstEntityCpnt(oCHashId(oCTStrLiteral<char>("Shield")), false))
		->SetValue(oCEntityValueUnion(true));
	EXPECT_FALSE(hittable.CanBeHit());
	int signals = 0;
	struct oSCount
	{
		int* m_pCount;
		void On(oCEntityValueUnion const&) { ++*m_pCount; }
	} count{&signals};
	hittable.GrabValueSignal(oCK7EntityCpntHittable::c_aiElementSignalIds[3])->Add(&count, &oSCount::On);
	for (int i = 0; i < 6 * 60; ++i)
		Frame();
	hittable.GrabValueSignal(oCK7EntityCpntHittable::c_aiElementSignalIds[3])->Remove(&count, &oSCount::On);
	// Ticks at 2 s and 4 s of the 5 s burn (period 2, the larger of the
	// two periods and the time left to the next tick).
	EXPECT_FLOAT_EQ(HitPointsOf(target), 92.f) << "two ticks of 4, through the shield";
	EXPECT_EQ(signals, 0) << "ticks raise no element signal";
	EXPECT_FALSE(hittable.IsOnFire());
	EXPECT_FALSE(state->IsActivated());
	state->m_oActivatingSignal.Remove(&activations, &oSActivations::On);
}

// A computer-driven partner hero takes no damage from its burns.
TEST_F(K7Hits, PartnerTakesNoBurnTicks)
{
	oCK7EntityCpntHittableSettings* settings = NewHittable();
	auto* controller = oNew<oCK7EntityCpntHeroControllerSettings>();
	controller->m_bIsGorvald = true;
	oCEntity& target = Target(settings, {controller});
	ASSERT_EQ(m_oScene.GrabGorvald().m_pEntity, &target);
	oCK7EntityCpntHeroController* partner = Find<oCK7EntityCpntHeroController>(target);
	partner->m_bPlayerMachineActive = false;
	oSK7Hit fire(0.f, oSK7Element::Fire);
	fire.m_oDamage.m_fFireDuration = 5.f;
	fire.m_oDamage.m_fFireTickDamage = 3.f;
	fire.m_oDamage.m_fFireTickPeriod = 1.f;
	target.OnHit(fire.m_oHit);
	for (int i = 0; i < 3 * 60; ++i)
		Frame();
	EXPECT_FLOAT_EQ(HitPointsOf(target), 100.f) << "computer-driven: no tick";
	partner->m_bPlayerMachineActive = true;
	for (int i = 0; i < 61; ++i)
		Frame();
	EXPECT_LT(HitPointsOf(target), 100.f) << "player-driven: the ticks burn";
}

// The combo multiplier handed back: only while the apply value is true.
TEST_F(K7Hits, ComboMultiplierHandedBack)
{
	oCK7EntityCpntHittableSettings* settings = NewHittable();
	settings->m_fComboIncrementMultiplier = 2.5f;
	oCEntity& off = Target(settings);
	oSK7Hit a(1.f);
	off.OnHit(a.m_oHit);
	EXPECT_FLOAT_EQ(a.m_oFeedback.m_fComboIncrementMultiplier, 0.f);
	oCK7EntityCpntHittableSettings* on = NewHittable();
	on->m_fComboIncrementMultiplier = 2.5f;
	on->m_oApplyComboMultiplier.GrabDefaultValue().SetValue(true);
	oCEntity& target = Target(on);
	oSK7Hit b(1.f);
	target.OnHit(b.m_oHit);
	EXPECT_FLOAT_EQ(b.m_oFeedback.m_fComboIncrementMultiplier, 2.5f);
}

// --- on a physics world ----------------------------------------------------------------------------

namespace
{
	// A character (capsule, game physics) standing on a plane, with a game
	// hittable and hit points.
	struct oSBodyTarget
	{
		explicit oSBodyTarget(bool magneticFilter, bool physic = true)
		{
			m_oWorld.Plane();
			oCEntitySettings* t = nullptr;
			if (physic)
			{
				m_oWorld.Character(0);
				t = m_oWorld.m_aoTemplates.back().get();
			}
			else
			{
				m_oWorld.m_aoTemplates.push_back(std::make_unique<oCEntitySettings>());
				t = m_oWorld.m_aoTemplates.back().get();
			}
			std::initializer_list<unsigned> filter = {oSK7EntityCpntHittableFilter::Enemy};
			std::initializer_list<unsigned> magnetic = {oSK7EntityCpntHittableFilter::Enemy, oSK7EntityCpntHittableFilter::Metalic};
			oCK7EntityCpntHittableSettings* hittable = NewHittable(magneticFilter ? magnetic : filter);
			hittable->SetActivateOnStart(true);
			t->AddEntityCpntSettings(*hittable);
			oCEntityCpntHitPointSettings* hp = NewHitPoint(100.f);
			hp->SetActivateOnStart(true);
			t->AddEntityCpntSettings(*hp);
			m_pEntity = &m_oWorld.SpawnEntity(oCVec3(0.f, 0.f, 0.f));
			m_oWorld.Frame();
		}
		oCK7EntityCpntHittable& Hittable() { return *static_cast<oCK7EntityCpntHittable*>(m_pEntity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntHittable>::MetaClass(), oCHashId(), false)); }
		oCK7EntityCpntPhysic* Physic()
		{
			return static_cast<oCK7EntityCpntPhysic*>(m_pEntity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntPhysic>::MetaClass(), oCHashId(), false));
		}

		oCCharacterWorld m_oWorld;
		oCEntity* m_pEntity = nullptr;
	};
} // namespace

// The bump: forces within the +-0.01 dead band do nothing, beyond it the
// character is pushed away from the hit point, never downward.
TEST(K7HitsBody, BumpDeadBand)
{
	struct oSCase
	{
		char const* m_szReason;
		float m_fForce;
		bool m_bBumped;
	} const cases[] = {
		{"exactly 0.01 is in the dead band", 0.01f, false},
		{"exactly -0.01 too", -0.01f, false},
		{"0.02 bumps", 0.02f, true},
		{"-0.5 bumps, toward the hit", -0.5f, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSBodyTarget target(false);
		oSK7Hit hit(0.f);
		hit.m_oDamage.m_fPushForce = c.m_fForce;
		hit.m_oDamage.m_fBumpDuration = 0.5f;
		hit.m_oHit.m_v3Position = oCVec3(-1.f, -3.f, 0.f);
		target.m_pEntity->OnHit(hit.m_oHit);
		oCVec3 const v = target.Physic()->m_v3BumpVelocity;
		EXPECT_EQ(v.GetSquareNorm() > 0.f, c.m_bBumped);
		if (c.m_bBumped)
		{
			EXPECT_GT(v.m_fX * c.m_fForce, 0.f) << "away from the hit point for a positive force";
			EXPECT_GE(v.m_fY * c.m_fForce, 0.f) << "the direction's height was raised to 0";
		}
	}
}

// A magnetic hit pulls only a "Metalic (Magnetic)" entity with an active
// body; either way it bumps nothing. The pull moves the entity toward the
// attack's position at the bump force's speed for the bump duration.
TEST(K7HitsBody, MagneticPull)
{
	struct oSCase
	{
		char const* m_szReason;
		bool m_bFilter;
		bool m_bPhysic;
		bool m_bPulled;
	} const cases[] = {
		{"no magnetic filter: nothing pulled", false, true, false},
		{"no body: nothing pulled", true, false, false},
		{"a magnetic character is pulled", true, true, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSBodyTarget target(c.m_bFilter, c.m_bPhysic);
		oSK7Hit hit(0.f, oSK7Element::Magnetic);
		hit.m_oDamage.m_fPushForce = -3.f; // the speed is its size
		hit.m_oDamage.m_fBumpDuration = 0.5f;
		hit.m_oHit.m_m4AttackMatrix.SetRow(3, oCVec3(5.f, 2.f, 0.f));
		target.m_pEntity->OnHit(hit.m_oHit);
		EXPECT_EQ(target.Hittable().IsPulled(), c.m_bPulled);
		if (oCK7EntityCpntPhysic* physic = target.Physic())
		{
			EXPECT_FLOAT_EQ(physic->m_v3BumpVelocity.GetSquareNorm(), 0.f) << "a magnetic hit bumps nothing";
		}
		if (!c.m_bPulled)
			continue;
		for (int i = 0; i < 60; ++i)
			target.m_oWorld.Frame();
		EXPECT_FALSE(target.Hittable().IsPulled()) << "the pull ends with its time";
		EXPECT_NEAR(target.m_pEntity->GetPosition().m_fX, 1.5f, 0.1f) << "3 m/s for 0.5 s toward x = 5";
	}
}

// --- the attack damage component -------------------------------------------------------------------

namespace
{
	// Every entry's text of the report, one per line.
	std::string ReportText(oCGameReport const& report)
	{
		std::string text;
		for (oCGameReportEntry const* e : report.GetEntries())
			text += std::string(e->GetText().GetPtr()) + "\n";
		return text;
	}
	struct oSSignalLog
	{
		std::string m_s;
		void Dealt(float v) { m_s += "dealt=" + std::to_string(int(v * 100.f)) + " "; }
		void Combo(float v) { m_s += "combo=" + std::to_string(int(v * 100.f)) + " "; }
	};
} // namespace

// The record: listened values, flags, a copied filter, the fixed amount
// winning over the amount value.
TEST_F(K7Hits, DamageRecord)
{
	auto* settings = oNew<oCK7EntityCpntDamageSettings>();
	settings->SetName(oCTStrLiteral<char>("Damage"));
	settings->m_oAmount.GrabDefaultValue().SetValue(7.f);
	settings->m_eElement = oSK7Element::Ice;
	settings->m_bThrowTarget = true;
	settings->m_fFixedAmount = 3.f;
	oCEntity& attacker = Target(NewHittable(), {settings});
	auto* damage = Find<oCK7EntityCpntDamage>(attacker);
	ASSERT_NE(damage, nullptr);
	EXPECT_EQ(settings->m_aFilter.GetLength(), 8u) << "registration makes 8 entries";
	settings->m_aFilter[oSK7EntityCpntHittableFilter::Enemy] = oCTriBool(true);

	oCBasicDamage* record = damage->NewDamage();
	oCK7Damage* k7 = oK7As<oCK7Damage>(record);
	ASSERT_NE(k7, nullptr);
	EXPECT_FLOAT_EQ(k7->m_fDamage, 7.f);
	EXPECT_EQ(k7->m_eElement, int(oSK7Element::Ice));
	EXPECT_TRUE(k7->m_bThrowTarget);
	EXPECT_FALSE(k7->m_bFixedAmount);
	EXPECT_FLOAT_EQ(k7->m_fFireDuration, 5.f);
	EXPECT_FLOAT_EQ(k7->m_fHitReactionValue, 0.22f);
	EXPECT_TRUE(k7->GetFilter(oSK7EntityCpntHittableFilter::Enemy).IsTrue());
	// The record owns its filter: a copy outlives the settings' vector.
	oCK7Damage copy = *k7;
	settings->m_aFilter[oSK7EntityCpntHittableFilter::Enemy] = oCTriBool(false);
	EXPECT_TRUE(copy.GetFilter(oSK7EntityCpntHittableFilter::Enemy).IsTrue());
	damage->DeleteDamage(*record);

	// Fixed amount: the listener's value is read at link.
	oIEntityCpnt::SafeDeactivate(damage);
	settings->m_oUseFixedAmount.GrabDefaultValue().SetValue(true);
	damage->Unlink();
	damage->Link();
	record = damage->NewDamage();
	k7 = oK7As<oCK7Damage>(record);
	EXPECT_FLOAT_EQ(k7->m_fDamage, 3.f) << "the fixed amount wins over the amount value";
	EXPECT_TRUE(k7->m_bFixedAmount);
	damage->DeleteDamage(*record);
}

// The feedback's signals: damage dealt only when points were removed, combo
// gain when the damage gives combo and the target handed a multiplier back.
TEST_F(K7Hits, DamageFeedbackSignals)
{
	struct oSCase
	{
		char const* m_szReason;
		float m_fRemoved;
		float m_fMultiplier;
		bool m_bGivesCombo;
		char const* m_szSignals;
	} const cases[] = {
		{"a hit removing no points: combo gain only", 0.f, 2.f, true, "combo=100 "},
		{"a target without multiplier: damage dealt only", 4.f, 0.f, true, "dealt=400 "},
		{"both", 4.f, 2.f, true, "dealt=400 combo=100 "},
		{"a damage that gives no combo", 4.f, 2.f, false, "dealt=400 "},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		auto* settings = oNew<oCK7EntityCpntDamageSettings>();
		settings->SetName(oCTStrLiteral<char>("Damage"));
		settings->m_bGivesCombo = c.m_bGivesCombo;
		settings->m_fComboGainFactor = 0.5f;
		oCEntity& attacker = Target(NewHittable(), {settings});
		auto* damage = Find<oCK7EntityCpntDamage>(attacker);
		oSSignalLog log;
		damage->m_oDamageDealtSignal.Add(&log, &oSSignalLog::Dealt);
		damage->m_oComboGainSignal.Add(&log, &oSSignalLog::Combo);
		oCK7DamageFeedback feedback;
		feedback.m_fLostHitPoints = c.m_fRemoved;
		feedback.m_fComboIncrementMultiplier = c.m_fMultiplier;
		damage->ProcessDamageFeedback(feedback);
		EXPECT_EQ(log.m_s, c.m_szSignals);
		damage->m_oDamageDealtSignal.Remove(&log, &oSSignalLog::Dealt);
		damage->m_oComboGainSignal.Remove(&log, &oSSignalLog::Combo);
	}
}

// A full attack: the attacker's record through the target's game hittable,
// whose multiplier comes back as combo gain.
TEST_F(K7Hits, AttackThroughTheHittable)
{
	auto* settings = oNew<oCK7EntityCpntDamageSettings>();
	settings->SetName(oCTStrLiteral<char>("Damage"));
	settings->m_oAmount.GrabDefaultValue().SetValue(6.f);
	settings->m_bGivesCombo = true;
	settings->m_fComboGainFactor = 2.f;
	settings->m_aFilter.Add() = oCTriBool();     // Hero
	settings->m_aFilter.Add() = oCTriBool(true); // Enemy; registration adds the other six
	oCEntity& attacker = Target(NewHittable(), {settings});
	oCK7EntityCpntHittableSettings* targetSettings = NewHittable();
	targetSettings->m_oApplyComboMultiplier.GrabDefaultValue().SetValue(true);
	targetSettings->m_fComboIncrementMultiplier = 1.5f;
	oCEntity& target = Target(targetSettings);
	auto* damage = Find<oCK7EntityCpntDamage>(attacker);
	oSSignalLog log;
	damage->m_oDamageDealtSignal.Add(&log, &oSSignalLog::Dealt);
	damage->m_oComboGainSignal.Add(&log, &oSSignalLog::Combo);
	oCBasicDamage* record = damage->NewDamage();
	oCBasicDamageFeedback* feedback = damage->NewDamageFeedback();
	oCEntityHitData hit;
	hit.m_pDamage = record;
	hit.m_pFeedback = feedback;
	hit.m_pAttacker = damage;
	target.OnHit(hit);
	damage->ProcessDamageFeedback(*feedback);
	EXPECT_EQ(log.m_s, "dealt=600 combo=300 ");
	EXPECT_FLOAT_EQ(HitPointsOf(target), 94.f);
	damage->DeleteDamageFeedback(*feedback);
	damage->DeleteDamage(*record);
	damage->m_oDamageDealtSignal.Remove(&log, &oSSignalLog::Dealt);
	damage->m_oComboGainSignal.Remove(&log, &oSSignalLog::Combo);
}

// The 19 element labels, the 8 filter labels, and the level check's texts.
TEST_F(K7Hits, LabelsAndLevelChecks)
{
	char const* const elements[] = {"Rock", "Ice", "Magnetic", "Fire", "None", "Alert", "Gorvald Dash", "Uppercut", "Uppercut Loading",
		"Brannic Combo Power Charge", "Brannic Combo Hammer Kick", "Brannic Combo Hook", "Brannic Combo 360", "Gorvald Combo Power Charge",
		"Gorvald Combo Swing", "Gorvald Combo Body Slam", "Gorvald Combo 360", "Enemy Attack", "ExplosiveBarrel"};
	for (int i = 0; i < 19; ++i)
		EXPECT_EQ(std::string(oSK7Element::GetLabel(i).GetPtr()), elements[i]) << i;
	EXPECT_TRUE(oSK7Element::GetLabel(19).IsEmpty());
	EXPECT_EQ(std::string(oSK7EntityCpntHittableFilter::GetLabel(5).GetPtr()), "Metalic (Magnetic)");

	oCEntitySettings owner;
	oCK7EntityCpntDamageSettings damage;
	damage.SetName(oCTStrLiteral<char>("Punch"));
	oCGameReport report;
	damage.GameCheck(oSGameCheck::PreStart, report, owner);
	std::string const text = ReportText(report);
	EXPECT_NE(text.find("No Damage filter flag set."), std::string::npos) << text;
	oCGameReport later;
	damage.GameCheck(oSGameCheck::PostStart, later, owner);
	EXPECT_EQ(ReportText(later).find("No Damage filter"), std::string::npos);
	damage.m_aFilter.Add() = oCTriBool(true);
	oCGameReport set;
	damage.GameCheck(oSGameCheck::PreStart, set, owner);
	EXPECT_EQ(ReportText(set).find("No Damage filter"), std::string::npos);

	oCK7EntityCpntHittableSettings hittable;
	oCGameReport warn;
	hittable.GameCheck(oSGameCheck::PreStart, warn, owner);
	EXPECT_NE(ReportText(warn).find("No Hittable filter flag set."), std::string::npos);
}

// --- health status -----------------------------------------------------------------------------------

// Health in the heart bars: a hero's bar follows its pad, at activation and
// after each hit, in whole hit points; anything else fills player 1's at
// activation and leaves the HUD alone on hits.
TEST_F(K7Hits, HealthStatusBars)
{
	oCK7BasicHud& hud = m_oScene.GrabHud();
	ASSERT_TRUE(hud.IsCreated());
	// Hero 1 on the second pad: its controller must be registered before
	// its health activates, so it comes first in the template.
	auto* controller = oNew<oCK7EntityCpntHeroControllerSettings>();
	auto* health = NewHitPoint(2.9f, true);
	m_aoTemplates2.push_back(std::make_unique<oCEntitySettings>());
	oCEntitySettings& t = *m_aoTemplates2.back();
	oCK7EntityCpntHittableSettings* hittable = NewHittable();
	for (oIEntityCpntSettings* s : std::initializer_list<oIEntityCpntSettings*>{controller, hittable, health})
	{
		s->SetActivateOnStart(true);
		t.AddEntityCpntSettings(*s);
	}
	t.OnGameRegister();
	// The pads are swapped before the health activates: the controller
	// copies its pad from the settings at construction.
	oCEntity* hero = Spawn(t);
	Frame();
	ASSERT_EQ(m_oScene.GrabBrannic().m_pEntity, hero);
	oCK7EntityCpntHeroController* c = Find<oCK7EntityCpntHeroController>(*hero);
	c->m_bHasFirstPad = false;
	// Player 1's bar set apart, so that what reaches it shows.
	hud.SetPlayerMaxHealth(true, 40);
	hud.SetPlayerHealth(true, 40, false);
	oIEntityCpnt* hp = Find<oCK7EntityCpntHealthStatus>(*hero);
	oIEntityCpnt::SafeDeactivate(hp);
	oIEntityCpnt::SafeActivate(hp);
	EXPECT_EQ(hud.GetPlayer(false).m_oHealth.m_uMax, 2u) << "2.9 hit points send 2, to player 2's bar";
	EXPECT_EQ(hud.GetPlayer(false).m_oHealth.m_uTarget, 2u);
	EXPECT_EQ(hud.GetPlayer(true).m_oHealth.m_uMax, 40u) << "player 1's bar untouched";

	hud.SetPlayerHealth(false, 9, false);
	oSK7Hit hit(1.5f);
	hero->OnHit(hit.m_oHit);
	EXPECT_EQ(hud.GetPlayer(false).m_oHealth.m_uTarget, 1u) << "after the hit too: 1.4 sends 1";
	EXPECT_EQ(hud.GetPlayer(true).m_oHealth.m_uTarget, 40u);

	// Not a hero: player 1's bar at activation, nothing on hits.
	oCEntity& other = Target(NewHittable(), {NewHitPoint(50.f, true)});
	EXPECT_EQ(hud.GetPlayer(true).m_oHealth.m_uMax, 50u);
	EXPECT_EQ(hud.GetPlayer(true).m_oHealth.m_uTarget, 50u);
	oSK7Hit otherHit(5.f);
	other.OnHit(otherHit.m_oHit);
	EXPECT_FLOAT_EQ(Find<oCK7EntityCpntHealthStatus>(other)->GetHitPoint(), 45.f);
	EXPECT_EQ(hud.GetPlayer(true).m_oHealth.m_uTarget, 50u) << "hits on a non-hero change nothing";
	EXPECT_EQ(hud.GetPlayer(false).m_oHealth.m_uTarget, 1u);
}

// --- the hero's persistent values ------------------------------------------------------------------

namespace
{
	struct oSRecords
	{
		oCTVector<oCEntityCpntPersistentData*> m_ap;
		oCTVector<oCEntityCpntPersistentData*> const& Get() { return m_ap; }
	};
} // namespace

// Without a record the controller starts with its construction's values,
// the potion portions as a new record holds them (the settings' initial
// count), and the gauge at the regeneration ceiling; with one, from the
// record, and its setters write through to it.
TEST_F(K7Hits, ControllerPersistentValues)
{
	{
		SCOPED_TRACE("no record");
		auto* settings = oNew<oCK7EntityCpntHeroControllerSettings>();
		oCEntity& hero = Target(NewHittable(), {settings});
		auto* c = Find<oCK7EntityCpntHeroController>(hero);
		EXPECT_FLOAT_EQ(c->GetComboGauge(), 20.f);
		EXPECT_FLOAT_EQ(c->GetPipkinGauge(), 1.f);
		EXPECT_EQ(c->GetPotionPortionCount(), settings->m_uPotionInitialCount) << "a new game's heroes have no record";
		EXPECT_EQ(c->GetPotionPortionCount(), 3u);
		EXPECT_EQ(c->GetPotionMax(), 3u);
		EXPECT_FLOAT_EQ(c->GetComboGaugeMax(), 120.f);
		EXPECT_FLOAT_EQ(c->GetComboGaugeAutoRegenMax(), 20.f);
	}
	SCOPED_TRACE("a record");
	auto* settings = oNew<oCK7EntityCpntHeroControllerSettings>();
	settings->SetName(oCTStrLiteral<char>("Hero"));
	settings->SetActivateOnStart(true);
	settings->m_bIsGorvald = true;
	m_aoTemplates2.push_back(std::make_unique<oCEntitySettings>());
	oCEntitySettings& t = *m_aoTemplates2.back();
	t.AddEntityCpntSettings(*settings);
	t.OnGameRegister();
	oCEntityCpntPersistentData* base = settings->NewPersistentData();
	settings->InitPersistentData(*base);
	auto* record = oK7As<oCK7EntityCpntHeroControllerPersistentData>(base);
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->m_uPotionPortionCount, 3u) << "the settings' initial count";
	record->m_uPotionPortionCount = 2;
	record->m_fComboGauge = 30.f;
	record->m_fPipkinGauge = 0.5f;
	record->m_uPotionMaxCount = 5;
	record->m_fComboGaugeMaxBonus = 10.f;
	record->m_fComboGaugeAutoRegenBonus = 4.f;
	oSRecords records;
	records.m_ap.AddCopy(base);
	oCEntitySceneContext& context = *m_oScene.GetEntityContext();
	oCEntity* entity = context.CreateNewEntity(t);
	oCEntitySpawnData data;
	data.m_oRecordProvider = oCEntitySpawnData::oTRecordProvider(&records, &oSRecords::Get);
	context.GrabOwnSpawner().AddSpawnableObject(*entity, data);
	Frame();
	auto* c = Find<oCK7EntityCpntHeroController>(*entity);
	ASSERT_TRUE(c->IsActivated());
	EXPECT_FLOAT_EQ(c->GetComboGauge(), 30.f);
	EXPECT_NEAR(c->GetPipkinGauge(), 0.5f + (1.f / 60.f) / 5.f, 1e-5f) << "the record's, then one frame of refill";
	EXPECT_EQ(c->GetPotionPortionCount(), 2u);
	EXPECT_EQ(c->GetPotionMax(), 5u);
	EXPECT_FLOAT_EQ(c->GetComboGaugeAutoRegenMax(), 24.f);
	EXPECT_FLOAT_EQ(c->GetComboGaugeMax(), 134.f) << "24 + 100 + 10";
	c->SetComboGauge(7.f);
	c->SetPotionPortionCount(1);
	c->SetPipkinGauge(0.25f);
	EXPECT_FLOAT_EQ(record->m_fComboGauge, 7.f);
	EXPECT_EQ(record->m_uPotionPortionCount, 1u);
	EXPECT_FLOAT_EQ(record->m_fPipkinGauge, 0.25f);
	context.GrabOwnSpawner().DespawnAll();
	oDelete(base);
}
