// The character physics in its ray mode and inert mode: resting, falling at
// the terminal speed, the gravity and step-down switches, bumps, the forward
// test ray, the margin-safe ray, and refused settings.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Character/CharacterWorld.h"
#include "Engine/Objects/oGameNamedEvent.h"

using namespace oCharacterTest;

namespace
{
	// Delivery is synchronous as far as these tests rely on it: the gravity row reads the fall
	// speed and the switch directly after the call, with no frame in between.
	void oSend(oCEntity& entity, char const* name) { entity.TriggerEvent(oCGameNamedEvent(oCTStr<char>(name))); }
} // namespace

// Each row builds its world and checks one behaviour of the ray mode (0) or
// the inert mode (1).
TEST(K7EntityCpntPhysic, SimpleAndInertModes)
{
	// A row's check receives a world of its own, so no row depends on the order of the table.
	// ASSERT macros inside a check leave only that lambda, so the remaining rows still run after a
	// failure.
	struct oSRow
	{
		char const* m_szWhy;
		std::function<void(oCCharacterWorld&)> m_fCheck;
	} const rows[] = {
		{"resting on a plane: 0.02 above the ground point, on ground, no fall speed, every frame",
			[](oCCharacterWorld& w) {
				w.Plane();
				// The character settings are chosen before Spawn, because the component is spawned
				// from them; every row keeps this order.
				w.Character(oSK7PhysicMode::SimpleRaycast, false);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(1.f, 0.f, 2.f));
				// Thirty frames rather than one, so a slow sink, a jitter or a fall speed that
				// builds up between ground hits would show.
				for (int i = 0; i < 30; ++i)
				{
					w.Frame();
					ASSERT_NEAR(w.Entity().GetPosition().m_fY, 0.02f, 1e-5f) << "frame " << i;
					ASSERT_TRUE(p.m_bOnGround);
					ASSERT_EQ(p.m_fFallSpeed, 0.f);
					ASSERT_EQ(p.m_fFallHeight, 0.f);
				}
				oCVec3 n;
				EXPECT_TRUE(p.IsOnGround(n));
				EXPECT_NEAR(n.m_fY, 1.f, 1e-5f);
				EXPECT_EQ(p.m_oGroundFilter, c_oGround);
			}},
		{"a long fall: the fall speed never goes below -30, the fall height is measured",
			[](oCCharacterWorld& w) {
				// The plane lies so deep that after 300 frames it is still more than 100 below the
				// entity. The fall height therefore stays at the float maximum, the value for no
				// ground found.
				w.Plane(-1000.f);
				w.Character(oSK7PhysicMode::SimpleRaycast, false);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 0.f, 0.f));
				float y = w.Entity().GetPosition().m_fY;
				for (int i = 0; i < 300; ++i)
				{
					w.Frame();
					ASSERT_GE(p.m_fFallSpeed, -30.f);
					ASSERT_LT(w.Entity().GetPosition().m_fY, y);
					y = w.Entity().GetPosition().m_fY;
				}
				// An exact comparison, because the speed is clamped to the limit and does not
				// merely approach it.
				EXPECT_EQ(p.m_fFallSpeed, -30.f);
				EXPECT_FALSE(p.m_bOnGround);
				EXPECT_EQ(p.m_fFallHeight, std::numeric_limits<float>::max()) << "nothing within 100 below";
				EXPECT_EQ(p.m_iGroundSurfaceFlag, -1);
			}},
		{"gravity off zeroes the fall speed at once; with step-down off the ray still reaches 0.0201 below the feet",
			[](oCCharacterWorld& w) {
				w.Character(oSK7PhysicMode::SimpleRaycast, false);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 5.f, 0.f));
				for (int i = 0; i < 10; ++i)
					w.Frame();
				// The entity must already be falling here, otherwise the zero speed after the
				// event would prove nothing.
				ASSERT_LT(p.m_fFallSpeed, 0.f);
				oSend(w.Entity(), "K7_PHYSIC_DEACTIVATE_GRAVITY");
				EXPECT_EQ(p.m_fFallSpeed, 0.f);
				EXPECT_FALSE(p.m_bGravityActive);
				oSend(w.Entity(), "K7_PHYSIC_DEACTIVATE_STEP_DOWN");
				float const y = w.Entity().GetPosition().m_fY;
				w.Frame();
				EXPECT_EQ(w.Entity().GetPosition().m_fY, y) << "no fall";
				oCVec3 top, bottom;
				oCVec3 const feet(0.f, 3.f, 0.f);
				// Feet at 3 give a ray from 4.5, which is 1.5 above them, down to 3 - 0.0201 =
				// 2.9799. That is slightly more than the 0.02 resting gap, so a standing entity
				// still finds its ground with step-down off.
				p._ComputeSimpleStaticVerticalRaycastStartAndEndFromPosition(feet, 0.f, 0.f, top, bottom);
				EXPECT_NEAR(top.m_fY, 4.5f, 1e-5f);
				EXPECT_NEAR(bottom.m_fY, 3.f - 0.0201f, 1e-5f);
			}},
		{"the six events switch gravity, step-down and move-along-slope; other names do nothing",
			[](oCCharacterWorld& w) {
				w.Character(oSK7PhysicMode::SimpleRaycast, false);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 0.f, 0.f));
				// The event table holds a pair for each switch in this order, the one switching
				// off first. Event 3 thus belongs to switch 3 / 2 = 1, step-down, and being odd it
				// switches on. Reordering either list breaks the pairing.
				bool const* switches[3] = {&p.m_bGravityActive, &p.m_bStepDownActive, &p.m_bMoveAlongSlopeActive};
				for (unsigned i = 0; i < 6; ++i)
				{
					oSend(w.Entity(), oCK7EntityCpntPhysic::c_aszEvents[i]);
					EXPECT_EQ(*switches[i / 2], (i & 1) != 0) << oCK7EntityCpntPhysic::c_aszEvents[i];
					// This matters most for event 1, which has just switched gravity on: matching
					// the name by its beginning would switch it off again.
					oSend(w.Entity(), "K7_PHYSIC_DEACTIVATE_GRAVITY_");
					EXPECT_EQ(*switches[i / 2], (i & 1) != 0) << "a longer name is another event";
				}
			}},
		{"two bumps without deceleration sum 10 + 8 + 8; the end of the bump resets it",
			[](oCCharacterWorld& w) {
				w.Plane();
				w.Character(oSK7PhysicMode::SimpleRaycast, false);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 0.f, 0.f));
				// The speed of a bump is its distance over its duration, 4 / 0.5 = 8. With 0 as
				// the last argument that speed is added to the deceleration, which starts at 10.
				// The second bump has a direction of length 2 and still leaves a velocity of 8,
				// neither 16 nor a sum.
				p.BumpImpulse(oCVec3(1.f, 0.f, 0.f), 4.f, 0.5f, 0.f);
				p.BumpImpulse(oCVec3(2.f, 0.f, 0.f), 4.f, 0.5f, 0.f);
				EXPECT_NEAR(p.m_fBumpDeceleration, 26.f, 1e-5f);
				EXPECT_NEAR(p.m_v3BumpVelocity.m_fX, 8.f, 1e-5f);
				// The first frame moves by the full 8, so the deceleration takes effect only after
				// that move.
				w.Frame();
				EXPECT_NEAR(w.Entity().GetPosition().m_fX, 8.f * c_fDt, 1e-5f) << "moved by the bump";
				// The frame limit turns a bump that never ends into a failed check instead of an
				// endless loop.
				for (int i = 0; i < 30 && !p.m_v3BumpVelocity.IsNull(); ++i)
					w.Frame();
				EXPECT_TRUE(p.m_v3BumpVelocity.IsNull());
				EXPECT_EQ(p.m_fBumpDeceleration, 10.f) << "knock-backs do not fade faster after each hit";
				p.BumpImpulse(oCVec3(1.f, 0.f, 0.f), 4.f, 0.f, 0.f);
				p.BumpImpulse(oCVec3(1.f, 0.f, 0.f), 4.f, -1.f, 0.f);
				p.BumpImpulse(oCVec3(1.f, 0.f, 0.f), std::numeric_limits<float>::quiet_NaN(), 1.f, 0.f);
				EXPECT_TRUE(p.m_v3BumpVelocity.IsNull()) << "no duration, a negative one or NaN: ignored";
				// A deceleration that is given replaces the accumulated one: exactly 3, not 10 +
				// 3.
				p.BumpImpulse(oCVec3(1.f, 0.f, 0.f), 4.f, 0.5f, 3.f);
				EXPECT_EQ(p.m_fBumpDeceleration, 3.f);
			}},
		{"the forward test into a wall moves the entity back from it and ends the bump",
			[](oCCharacterWorld& w) {
				w.Plane();
				// The box is centred at x = 1.5 with a half size of 0.5, so the face toward the
				// entity is at x = 1.
				w.Box(oCVec3(1.5f, 1.f, 0.f), oCVec3(0.5f, 1.f, 2.f));
				w.Character(oSK7PhysicMode::SimpleRaycast, false);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 0.f, 0.f));
				w.Frame();
				p.ActivateTestMoveWithRayInSimpleRaycastMode(0.2f, false, 0.f);
				// A speed of 30 / 1 = 30 that fades by only 1 cannot run out within ten frames, so
				// the null velocity checked below comes from the wall.
				p.BumpImpulse(oCVec3(1.f, 0.f, 0.f), 30.f, 1.f, 1.f);
				for (int i = 0; i < 10; ++i)
					w.Frame();
				EXPECT_LT(w.Entity().GetPosition().m_fX, 1.f - 0.2f) << "held back by the ray distance and 0.05";
				EXPECT_GT(w.Entity().GetPosition().m_fX, 0.5f);
				EXPECT_TRUE(p.m_v3BumpVelocity.IsNull());
				EXPECT_NEAR(w.Entity().GetPosition().m_fY, 0.02f, 1e-4f);
			}},
		{"the margin-safe ray reports a surface crossing its start, never one only behind it",
			[](oCCharacterWorld& w) {
				w.Plane();
				w.Character(oSK7PhysicMode::SimpleRaycast, false);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 5.f, 0.f));
				oCPhysicFilter const& f = p.Settings().m_oPhysicFilter;
				oCVec3 hit;
				// Spawning may already have cast rays, so the count starts again here. The three
				// calls below share a limit of 7, less than 3 x 3 = 9.
				p.ResetQueryCount();
				EXPECT_TRUE(p._SafeRaycastDespiteBulletMargins(f, oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, -1.f, 0.f), &hit, nullptr, nullptr));
				EXPECT_NEAR(hit.m_fY, 0.f, 1e-5f);
				EXPECT_FALSE(p._SafeRaycastDespiteBulletMargins(f, oCVec3(0.f, 0.03f, 0.f), oCVec3(0.f, 1.f, 0.f), &hit, nullptr, nullptr))
					<< "the plane lies only behind the start";
				// Start and end coincide, so the ray has no direction; it reports no hit although
				// the plane is only 0.01 away.
				EXPECT_FALSE(p._SafeRaycastDespiteBulletMargins(f, oCVec3(0.f, 0.01f, 0.f), oCVec3(0.f, 0.01f, 0.f), &hit, nullptr, nullptr));
				EXPECT_LE(p.GetQueryCount(), 7u) << "at most three casts a ray";
			}},
		{"mode 1 never moves the entity, not by gravity, not by bumps",
			[](oCCharacterWorld& w) {
				w.Plane();
				w.Character(oSK7PhysicMode::Inert, false);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 3.f, 0.f));
				oCVec3 const start = w.Entity().GetPosition();
				EXPECT_NEAR(start.m_fY, 3.02f, 1e-5f) << "re-seated on activation";
				p.BumpImpulse(oCVec3(1.f, 0.f, 0.f), 4.f, 0.5f, 0.f);
				for (int i = 0; i < 20; ++i)
					w.Frame();
				EXPECT_EQ(w.Entity().GetPosition(), start);
				EXPECT_FALSE(p.m_bOnGround);
			}},
		{"a teleport re-seats the entity 0.02 above and clears the ground state",
			[](oCCharacterWorld& w) {
				w.Plane();
				w.Character(oSK7PhysicMode::SimpleRaycast, false);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 0.f, 0.f));
				// One frame puts the entity on the ground first, so the cleared flag after the
				// teleport is a real change. No frame follows the teleport: the component reacts
				// within the call.
				w.Frame();
				ASSERT_TRUE(p.m_bOnGround);
				w.Entity().Teleport(oCVec3(3.f, 4.f, 0.f), oCQuaternion::Identity);
				EXPECT_FALSE(p.m_bOnGround);
				EXPECT_NEAR(p.m_v3LastValidPosition.m_fY, 4.02f, 1e-5f);
				EXPECT_EQ(w.Entity().GetPosition(), p.m_v3LastValidPosition);
			}},
		{"settings with a NaN leave the component inert, reported",
			[](oCCharacterWorld& w) {
				// The reference returned by Character is altered before Spawn, so the component
				// meets the bad value when it is created.
				w.Character(oSK7PhysicMode::SimpleRaycast, false).m_fGravity = std::numeric_limits<float>::quiet_NaN();
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 3.f, 0.f));
				EXPECT_FALSE(p.IsUsable());
				for (int i = 0; i < 5; ++i)
					w.Frame();
				EXPECT_EQ(w.Entity().GetPosition().m_fY, 3.f) << "not even re-seated";
			}},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCharacterWorld world;
		row.m_fCheck(world);
	}
}

// Something lifting the entity a little each frame (less than the step-down
// and the probe under the feet): uncarried, the ground snap takes the rise
// back every frame; carried, the rise is kept, the fall speed stays at 0,
// and once the carrying stops gravity brings the entity back to the ground.
TEST(K7EntityCpntPhysic, ACarriedEntityKeepsItsRise)
{
	struct oSRow
	{
		char const* m_szWhy;
		uint32_t m_eMode;
		bool m_bCarried;
		// Carried, the height is the resting 0.02 plus 30 x 0.01 = 0.32; otherwise the snap
		// returns it to 0.02.
		float m_fHeight; // after 30 frames of 0.01 m rises
	} const rows[] = {
		{"the sweep mover, carried: 30 rises of 0.01 kept", oSK7PhysicMode::SweepTest, true, 0.32f},
		{"the sweep mover, not carried: snapped back each frame", oSK7PhysicMode::SweepTest, false, 0.02f},
		{"the simple ray, carried: kept too", oSK7PhysicMode::SimpleRaycast, true, 0.32f},
		{"the simple ray, not carried: snapped back", oSK7PhysicMode::SimpleRaycast, false, 0.02f},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCharacterWorld w;
		w.Plane();
		w.Character(row.m_eMode, row.m_eMode == oSK7PhysicMode::SweepTest);
		oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 0.f, 0.f));
		w.Frame();
		ASSERT_TRUE(p.m_bOnGround);
		for (int i = 0; i < 30; ++i)
		{
			// The carry lasts for one post-update, so it has to be requested again before each
			// step.
			if (row.m_bCarried)
				p.CarryUp();
			w.Walk(oCVec3(0.f, 0.01f, 0.f));
			ASSERT_FALSE(p.IsCarriedUp()) << "one post-update only";
			if (row.m_bCarried)
			{
				ASSERT_EQ(p.m_fFallSpeed, 0.f) << "gravity does not pull against the carrier";
			}
		}
		// The tolerance of 0.002 is below a single rise of 0.01, so losing even one rise fails the
		// row.
		EXPECT_NEAR(w.Entity().GetPosition().m_fY, row.m_fHeight, 2e-3f);
		EXPECT_EQ(p.m_bOnGround, !row.m_bCarried);
		for (int i = 0; i < 60; ++i)
			w.Frame();
		EXPECT_NEAR(w.Entity().GetPosition().m_fY, 0.02f, 1e-3f) << "back on the ground";
		EXPECT_TRUE(p.m_bOnGround);
	}
}
