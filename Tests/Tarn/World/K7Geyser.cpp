// The geyser on the game scene over a Bullet world: the column's cycle and
// its four signals, the impulse a dynamic body in the column gets, and the
// lift of the heroes (who is taken, how the speed builds and decays, when
// an entry ends).

#include "K7HazardFixture.h"

#include <cmath>
#include <vector>

#include "Tarn/World/oK7Geyser.h"

namespace
{
	using oSGeyser = oCK7EntityCpntGeyserController;

	// Keeps every value received, so the size of the list is the number of emissions and back() is
	// the latest one.
	struct oSSignalLog
	{
		void OnValue(oCEntityValueUnion const& v) { m_aValues.push_back(v); }
		std::vector<oCEntityValueUnion> m_aValues;
	};

	class K7Geyser : public K7HazardFixture
	{
	protected:
		static oCK7EntityCpntGeyserControllerSettings* NewGeyser()
		{
			auto* s = oHeroTestNew<oCK7EntityCpntGeyserControllerSettings>("Geyser");
			// The name must match the ghost volume that Place puts on the same entity.
			s->m_oCollisionVolumeCpnt.SetCpntName(oCTStrLiteral<char>("Column"));
			return s;
		}
		// The geyser with a ghost column 2 m wide and 6 m high about its origin.
		oSGeyser* Place(oCK7EntityCpntGeyserControllerSettings* s, oCVec3 const& at = oCVec3(0.f, 0.f, 0.f))
		{
			// The box is given in half sizes about the entity: at the origin it spans x and z from
			// -1 to 1 and y from -3 to 3. A hero at y = 1 is inside; one at x = 10 is not.
			oCEntity* entity = Spawn(Template({s, Ghost("Column", oCVec3(1.f, 3.f, 1.f))}));
			entity->Teleport(at, oCQuaternion::Identity);
			return Find<oSGeyser>(*entity);
		}
	};
} // namespace

TEST_F(K7Geyser, TheColumnFollowsItsCycle)
{
	struct Row
	{
		char const* m_szWhy;
		float m_fStart, m_fPeriod;
		int m_iFrames; // of 0.1 s
		// The height climbs evenly to 2 over one period: time 0.2 of a period of 0.5 gives 0.2 /
		// 0.5 × 2 = 0.8. In the row starting at 1e8 the expected time is 0, not 0.1, because
		// floats of that size are 8 apart: adding 0.1 changes nothing, and 1e8 is a whole number
		// of periods.
		float m_fTime, m_fHeight;
	};
	Row const rows[] = {
		{"defaults: a quarter of the way up", 0.f, 2.f, 5, 0.5f, 0.5f},
		{"defaults: near the top", 0.f, 2.f, 19, 1.9f, 1.9f},
		{"defaults: past the period it starts again from 0", 0.f, 2.f, 25, 0.5f, 0.5f},
		{"start 3 with period 2: the cycle starts at 1 s", 3.f, 2.f, 1, 1.1f, 1.1f},
		{"a start far beyond the period still wraps (no endless loop)", 1e8f, 2.f, 1, 0.f, 0.f},
		{"a short period: wrapped by it", 0.f, 0.5f, 7, 0.2f, 0.8f},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = NewGeyser();
		s->m_oStartTimeValuePicker.GrabDefaultValue().SetValue(row.m_fStart);
		s->m_oPeriodValuePicker.GrabDefaultValue().SetValue(row.m_fPeriod);
		// Away from the origin on purpose: the top position must include the entity's x = 50 and y
		// = 1, while the offset holds the height alone.
		oSGeyser* geyser = Place(s, oCVec3(50.f, 1.f, 0.f));
		ASSERT_NE(geyser, nullptr);
		oSSignalLog heights, offsets, tops, ratios;
		// All four logs are connected before the first frame, so the number of values can be
		// compared with the number of frames.
		geyser->GrabValueSignal(oSGeyser::c_iHeightSignalId)->Add(&heights, &oSSignalLog::OnValue);
		geyser->GrabValueSignal(oSGeyser::c_iHeightOffsetSignalId)->Add(&offsets, &oSSignalLog::OnValue);
		geyser->GrabValueSignal(oSGeyser::c_iTopPositionSignalId)->Add(&tops, &oSSignalLog::OnValue);
		geyser->GrabValueSignal(oSGeyser::c_iHeightRatioSignalId)->Add(&ratios, &oSSignalLog::OnValue);
		Frames(row.m_iFrames, 0.1f);
		EXPECT_NEAR(geyser->GetCurrentTime(), row.m_fTime, 1e-4f);
		EXPECT_NEAR(geyser->GetCurrentHeight(), row.m_fHeight, 1e-4f);
		// ASSERT rather than EXPECT, since back() on an empty vector is undefined.
		ASSERT_EQ(heights.m_aValues.size(), size_t(row.m_iFrames)) << "every frame";
		ASSERT_EQ(ratios.m_aValues.size(), size_t(row.m_iFrames));
		EXPECT_NEAR(heights.m_aValues.back().GetFloat(), row.m_fHeight, 1e-4f);
		EXPECT_NEAR(offsets.m_aValues.back().GetVec3().m_fY, row.m_fHeight, 1e-4f);
		EXPECT_NEAR(tops.m_aValues.back().GetVec3().m_fY, 1.f + row.m_fHeight, 1e-4f) << "the entity's position plus the height";
		EXPECT_NEAR(tops.m_aValues.back().GetVec3().m_fX, 50.f, 1e-4f);
		EXPECT_NEAR(ratios.m_aValues.back().GetFloat(), row.m_fHeight / 2.f, 1e-4f);
		// The signals point at this row's local logs, so the geyser is despawned, with a frame of
		// zero length, before they go out of scope.
		geyser->GrabEntity().Despawn(true);
		Frame(0.f);
	}
}

TEST_F(K7Geyser, AnUnusablePeriodSwitchesItOff)
{
	struct Row
	{
		char const* m_szWhy;
		float m_fPeriod;
	};
	// NaN needs its own row: every ordered comparison with it is false, so a test such as "period
	// <= 0" would let it through.
	Row const rows[] = {
		{"zero", 0.f},
		{"negative", -1.f},
		{"not a number", std::nanf("")},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = NewGeyser();
		s->m_oPeriodValuePicker.GrabDefaultValue().SetValue(row.m_fPeriod);
		oSGeyser* geyser = Place(s, oCVec3(50.f, 0.f, 0.f));
		ASSERT_NE(geyser, nullptr);
		oSSignalLog heights;
		geyser->GrabValueSignal(oSGeyser::c_iHeightSignalId)->Add(&heights, &oSSignalLog::OnValue);
		// The geyser is placed normally, and one frame is enough for it to switch itself off.
		Frame(0.1f);
		EXPECT_FALSE(geyser->IsActivated());
		EXPECT_TRUE(heights.m_aValues.empty()) << "no signal";
		EXPECT_EQ(geyser->GetCurrentTime(), 0.f) << "the cycle not advanced";
		geyser->GrabEntity().Despawn(true);
		Frame(0.f);
	}
}

TEST_F(K7Geyser, ABodyInTheColumnGetsAnUpwardImpulseEachFrame)
{
	auto* s = NewGeyser();
	s->m_oPushStrengthValuePicker.GrabDefaultValue().SetValue(30.f);
	ASSERT_NE(Place(s), nullptr);
	oCEntityCpntPhysicVolume* inside = Crate(oCVec3(0.f, 1.f, 0.f));
	// The reference crate: both fall alike, so the difference of their speeds cancels gravity and
	// leaves the geyser's push.
	oCEntityCpntPhysicVolume* outside = Crate(oCVec3(10.f, 1.f, 0.f));
	ASSERT_NE(inside->GetBody(), nullptr);
	ASSERT_NE(outside->GetBody(), nullptr);
	float const dt = 1.f / 60.f;
	// Lets the contacts settle, so the frame measured afterwards is one with a full push.
	Frames(3, dt);
	float const before = inside->GetBody()->GetSpeed().m_fY - outside->GetBody()->GetSpeed().m_fY;
	Frame(dt);
	float const after = inside->GetBody()->GetSpeed().m_fY - outside->GetBody()->GetSpeed().m_fY;
	// With the fixture's crate of 2 kg: 30 × (1/60) / 2 = 0.25 m/s gained in one frame.
	EXPECT_NEAR(after - before, 30.f * dt / 2.f, 1e-3f) << "up × strength × dt over the mass, one frame";
	EXPECT_NEAR(inside->GetBody()->GetSpeed().m_fX, 0.f, 1e-4f);
}

TEST_F(K7Geyser, WhoIsLifted)
{
	struct Row
	{
		char const* m_szWhy;
		bool m_bHero, m_bGorvald, m_bLiftGorvald;
		bool m_bLifted;
	};
	Row const rows[] = {
		{"hero 1", true, false, false, true},
		{"hero 2 where the level does not allow it", true, true, false, false},
		{"hero 2 where it does", true, true, true, true},
		{"an enemy (a character without hero controller)", false, false, false, false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = NewGeyser();
		s->m_oLiftGorvaldValuePicker.GrabDefaultValue().SetValue(row.m_bLiftGorvald);
		oSGeyser* geyser = Place(s);
		ASSERT_NE(geyser, nullptr);
		// The character's own physic and hero controller are off, so a rise above y = 1 can only
		// come from the geyser.
		oCEntity* who = Character(oCVec3(0.f, 1.f, 0.f), row.m_bHero, row.m_bGorvald);
		Frames(3, 0.1f);
		EXPECT_EQ(geyser->GetEffects().GetLength(), row.m_bLifted ? 1u : 0u);
		EXPECT_EQ(who->GetPosition().m_fY > 1.f + 1e-4f, row.m_bLifted);
		// The enemy row has no hero controller, so only its position and the number of entries are
		// checked.
		if (auto* controller = Find<oCK7EntityCpntHeroController>(*who))
		{
			EXPECT_EQ(controller->IsInGeyser(), row.m_bLifted);
		}
		// Remove also unregisters a hero from the scene, which a plain despawn would skip, so the
		// next row can register its own.
		Remove(*who);
		geyser->GrabEntity().Despawn(true);
		Frame(0.f);
	}
}

TEST_F(K7Geyser, TheLiftBuildsUpInTheColumnAndDecaysOutOfIt)
{
	oSGeyser* geyser = Place(NewGeyser()); // strength 2, max lift 5, deceleration 2
	ASSERT_NE(geyser, nullptr);
	oCEntity* hero = Character(oCVec3(0.f, 1.f, 0.f), true);
	auto* physic = Find<oCK7EntityCpntPhysic>(*hero);
	auto* controller = Find<oCK7EntityCpntHeroController>(*hero);
	Frame(0.1f);
	Frame(0.1f);
	ASSERT_EQ(geyser->GetEffects().GetLength(), 1u);
	float speed = geyser->GetEffects()[0].m_fSpeed;
	EXPECT_GT(speed, 0.f);
	EXPECT_FALSE(physic->m_bMoveAlongSlopeActive) << "cleared while in the column";
	float const y = hero->GetPosition().m_fY;
	Frame(0.1f);
	// Strength 2 over 0.1 s adds 0.2. The next check shows that the hero moves by the already
	// raised speed, not by the one before it.
	EXPECT_NEAR(geyser->GetEffects()[0].m_fSpeed, speed + 0.2f, 1e-4f) << "push strength per second";
	EXPECT_NEAR(hero->GetPosition().m_fY - y, (speed + 0.2f) * 0.1f, 1e-4f);
	// The limit falls to 0.1, below the current speed, so the lift is cut down to it at once
	// instead of merely ceasing to grow.
	physic->m_fFallSpeed = 4.9f; // rising fast already: the limit is 5 - 4.9
	Frame(0.1f);
	EXPECT_NEAR(geyser->GetEffects()[0].m_fSpeed, 0.1f, 1e-4f);
	physic->m_fFallSpeed = -1.f;
	// A negative fall speed does not raise the limit above 5: from 0.1, two frames of 0.2 give
	// 0.5.
	Frames(2, 0.1f);
	EXPECT_NEAR(geyser->GetEffects()[0].m_fSpeed, 0.5f, 1e-4f) << "falling: the full limit again";
	// The hero's physic is off, so the fall speed of -1 set above stays as it is and keeps the
	// entry alive outside the column.
	hero->Teleport(oCVec3(10.f, 1.f, 0.f), oCQuaternion::Identity); // out of the column, still falling
	Frame(0.1f);
	Frame(0.1f);
	ASSERT_EQ(geyser->GetEffects().GetLength(), 1u) << "lifted on while it falls";
	speed = geyser->GetEffects()[0].m_fSpeed;
	EXPECT_TRUE(physic->m_bMoveAlongSlopeActive);
	// The bound of 10 only guards against a lift that does not end: at 0.2 a frame, a speed below
	// 1 is used up in five frames.
	for (int i = 0; i < 10 && !geyser->GetEffects().IsEmpty(); ++i)
	{
		Frame(0.1f);
		if (!geyser->GetEffects().IsEmpty())
		{
			// The expected speed is lowered inside the macro's argument, which gtest evaluates
			// once, so it drops by 0.2 per pass.
			EXPECT_NEAR(geyser->GetEffects()[0].m_fSpeed, speed -= 0.2f, 1e-4f) << "deceleration per second";
		}
	}
	EXPECT_TRUE(geyser->GetEffects().IsEmpty()) << "ended at 0";
	EXPECT_FALSE(controller->IsInGeyser());

	// Back in, then on the ground out of it: the entry ends at once.
	hero->Teleport(oCVec3(0.f, 1.f, 0.f), oCQuaternion::Identity);
	Frames(3, 0.1f);
	ASSERT_EQ(geyser->GetEffects().GetLength(), 1u);
	EXPECT_TRUE(controller->IsInGeyser());
	// Zero stands for a hero on the ground; with the -1 used earlier, the entry would have decayed
	// slowly instead of ending.
	physic->m_fFallSpeed = 0.f;
	hero->Teleport(oCVec3(10.f, 1.f, 0.f), oCQuaternion::Identity);
	Frames(2, 0.1f);
	EXPECT_TRUE(geyser->GetEffects().IsEmpty());
	EXPECT_FALSE(controller->IsInGeyser());
}

// A hero and a crate in the column, touching at several points each: once
// the first frames have grown its lists, a frame of the geyser allocates
// nothing.
TEST_F(K7Geyser, ItsFramesAllocateNothingOnceWarm)
{
	auto* s = NewGeyser();
	s->m_oPushStrengthValuePicker.GrabDefaultValue().SetValue(0.01f); // a slow lift: the hero stays in the column
	oSGeyser* geyser = Place(s);
	ASSERT_NE(geyser, nullptr);
	Character(oCVec3(0.f, 0.f, 0.f), true);
	oCEntityCpntPhysicVolume* crate = Crate(oCVec3(0.5f, 1.f, 0.5f));
	ASSERT_NE(crate, nullptr);
	Frames(3, 0.05f);
	// Without a lifted hero the measurement below would cover an idle geyser and prove little.
	ASSERT_EQ(geyser->GetEffects().GetLength(), 1u);
	// Calls the component's PreUpdate directly, so allocations by the rest of the scene do not
	// count.
	EXPECT_EQ(AllocatedByPreUpdates(*geyser, 10, 0.05f), 0u);
	EXPECT_EQ(geyser->GetEffects().GetLength(), 1u) << "the hero still lifted";
}

TEST_F(K7Geyser, LeavingHeroesAreReleased)
{
	oSGeyser* geyser = Place(NewGeyser());
	ASSERT_NE(geyser, nullptr);
	oCEntity* hero = Character(oCVec3(0.f, 1.f, 0.f), true);
	auto* controller = Find<oCK7EntityCpntHeroController>(*hero);
	Frames(3, 0.1f);
	ASSERT_EQ(geyser->GetEffects().GetLength(), 1u);
	// Checked without a Frame in between: the release happens during the deactivation itself.
	oIEntityCpnt::SafeDeactivate(geyser);
	EXPECT_TRUE(geyser->GetEffects().IsEmpty()) << "deactivation releases every hero";
	EXPECT_FALSE(controller->IsInGeyser());
	oIEntityCpnt::SafeActivate(geyser);
	// Activated again, the geyser picks up the hero still in the column and starts a new entry.
	Frames(3, 0.1f);
	ASSERT_EQ(geyser->GetEffects().GetLength(), 1u);
	Remove(*hero);
	EXPECT_TRUE(geyser->GetEffects().IsEmpty()) << "a destroyed hero's entry goes at once";
	// Runs the geyser on after the hero is gone, so a pointer left over to it would be used here.
	Frames(2, 0.1f);
}
