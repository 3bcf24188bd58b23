// The sweep mover (mode 2) with a capsule: standing still, a kerb, a tall
// wall, a ledge, a step rim, "Force Slide" and "No slide" ground, the caps on
// its searches, and a volume it cannot sweep (missing or not convex).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Character/CharacterWorld.h"

using namespace oCharacterTest;

namespace
{
	// The enum gives bit positions; the boxes and m_uGroundUserFlags work with the shifted masks.
	constexpr uint32_t c_uNoSlide = 1u << oSK7PhysicsUserFlags::NoSlide;
	constexpr uint32_t c_uForceSlide = 1u << oSK7PhysicsUserFlags::ForceSlide;
	constexpr float c_fDeg = 3.14159265f / 180.f;

	// A slope of the angle rising towards -Z, its surface through the origin.
	void oAddSlope(oCCharacterWorld& w, float degrees, uint32_t flags)
	{
		float const a = degrees * c_fDeg;
		// The box's top face passes through the origin: its centre lies one
		// half-thickness below along the tilted normal.
		oCVec3 const normal(0.f, std::cos(a), std::sin(a));
		// The 0.5 along the normal must equal the half-thickness in the box's half sizes, or the
		// surface leaves the origin. At 70 degrees the centre is at about (0, -0.17, -0.47).
		w.Box(normal * -0.5f, oCVec3(5.f, 0.5f, 10.f), flags, a);
	}
} // namespace

TEST(K7CharacterSweep, Moves)
{
	struct oSRow
	{
		char const* m_szWhy;
		std::function<void(oCCharacterWorld&)> m_fCheck;
	} const rows[] = {
		{"standing still: each frame sweeps 0.1201 down, lands 0.02 above and keeps its position",
			[](oCCharacterWorld& w) {
				w.Plane();
				w.Character(oSK7PhysicMode::SweepTest);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 0.f, 0.f));
				w.Frame();
				// The first frame settles the character; from then on the position must be exactly
				// equal, not just near, since a tiny error per frame would add up to a drift.
				oCVec3 const rest = w.Entity().GetPosition();
				EXPECT_NEAR(rest.m_fY, 0.02f, 1e-4f);
				for (int i = 0; i < 20; ++i)
				{
					w.Frame();
					ASSERT_EQ(w.Entity().GetPosition(), rest) << "anti-jitter, frame " << i;
					ASSERT_TRUE(p.m_bOnGround);
					ASSERT_EQ(p.m_fFallSpeed, 0.f);
				}
				EXPECT_NEAR(p.m_v3GroundNormal.m_fY, 1.f, 1e-4f);
			}},
		{"a kerb 0.2 high is climbed in one frame",
			[](oCCharacterWorld& w) {
				w.Plane();
				w.Box(oCVec3(2.f, 0.1f, 0.f), oCVec3(1.f, 0.1f, 5.f)); // from x = 1, top at 0.2
				w.Character(oSK7PhysicMode::SweepTest);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 0.f, 0.f));
				w.Frame();
				float y = w.Entity().GetPosition().m_fY;
				int climbs = 0;
				for (int i = 0; i < 8; ++i)
				{
					w.Walk(oCVec3(0.25f, 0.f, 0.f));
					float const now = w.Entity().GetPosition().m_fY;
					// The limit is half the kerb's height, so a climb spread evenly over two or
					// more frames is not counted and the total of 1 fails. The landing height is
					// the top at 0.2 plus the 0.02 gap.
					if (now > y + 0.1f)
					{
						++climbs;
						EXPECT_NEAR(now, 0.22f, 2e-3f) << "from the floor onto the kerb at once";
					}
					y = now;
					ASSERT_TRUE(p.m_bOnGround) << "frame " << i;
				}
				EXPECT_EQ(climbs, 1);
				EXPECT_GT(w.Entity().GetPosition().m_fX, 1.f);
			}},
		{"a wall taller than a step blocks; the character slides along it",
			[](oCCharacterWorld& w) {
				w.Plane();
				w.Box(oCVec3(1.5f, 1.f, 0.f), oCVec3(0.5f, 1.f, 20.f)); // face at x = 1, 2 high
				w.Character(oSK7PhysicMode::SweepTest);
				w.Spawn(oCVec3(0.5f, 0.f, 0.f));
				w.Frame();
				float z = w.Entity().GetPosition().m_fZ;
				for (int i = 0; i < 20; ++i)
				{
					// Without the wall, 20 steps of 0.1 would carry the character from 0.5 to 2.5.
					// The part of the move along the wall must survive the blocking in each frame.
					w.Walk(oCVec3(0.1f, 0.f, 0.05f));
					oCVec3 const p = w.Entity().GetPosition();
					ASSERT_LT(p.m_fX, 1.f - c_fRadius + 0.01f) << "frame " << i;
					ASSERT_GE(p.m_fZ - z, 0.01f) << "slides along, frame " << i;
					z = p.m_fZ;
				}
			}},
		{"off a ledge: 0.1201 lower, airborne, the fall height from a sweep",
			[](oCCharacterWorld& w) {
				w.Box(oCVec3(-4.f, -1.f, 0.f), oCVec3(5.f, 1.f, 5.f));   // top at 0 up to x = 1
				w.Box(oCVec3(0.f, -41.f, 0.f), oCVec3(50.f, 1.f, 50.f)); // ground 40 below
				w.Character(oSK7PhysicMode::SweepTest);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 0.f, 0.f));
				w.Frame();
				// The capsule's round foot rolls over the edge while it touches it.
				float y = w.Entity().GetPosition().m_fY;
				for (int i = 0; i < 40 && p.m_bOnGround; ++i)
				{
					// Taken before each step, so when the loop ends y is the height before the
					// first airborne frame, the one the step-down is measured from.
					y = w.Entity().GetPosition().m_fY;
					w.Walk(oCVec3(0.05f, 0.f, 0.f));
				}
				ASSERT_FALSE(p.m_bOnGround);
				EXPECT_NEAR(w.Entity().GetPosition().m_fY, y - 0.1201f, 1e-4f) << "the step-down sweep found nothing";
				EXPECT_EQ(p.m_iGroundSurfaceFlag, -1);
				EXPECT_EQ(p.m_uGroundUserFlags, 0u);
				w.Walk(oCVec3(0.05f, 0.f, 0.f), 10);
				// The lower ground's top is at -41 + 1 = -40 and the sweep starts 0.1201 above the
				// entity, so the height is y + 0.1201 - (-40).
				EXPECT_NEAR(p.m_fFallHeight, w.Entity().GetPosition().m_fY + 0.1201f + 40.f, 1e-2f)
					<< "swept, up to 100, from above the step-down";
			}},
		{"resting on the rim of a step it slides off",
			[](oCCharacterWorld& w) {
				w.Plane();
				w.Box(oCVec3(-1.f, 0.25f, 0.f), oCVec3(1.f, 0.25f, 5.f)); // top at 0.5 up to x = 0
				w.Character(oSK7PhysicMode::SweepTest);
				// The centre is 0.25 past the box's edge at x = 0, so the capsule's round foot
				// meets the rim and not the flat top.
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.25f, 0.6f, 0.f));
				for (int i = 0; i < 120; ++i)
					w.Frame();
				EXPECT_GT(w.Entity().GetPosition().m_fX, 0.29f);
				EXPECT_LT(w.Entity().GetPosition().m_fY, 0.05f) << "down on the floor";
				EXPECT_TRUE(p.m_bOnGround);
			}},
		{"\"Force Slide\" under a slide-down that finds nothing lands the entity",
			[](oCCharacterWorld& w) {
				w.Plane();
				w.Box(oCVec3(-1.f, 0.25f, 0.f), oCVec3(1.f, 0.25f, 5.f), c_uForceSlide);
				w.Character(oSK7PhysicMode::SweepTest);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.25f, 0.6f, 0.f));
				bool slidLanded = false;
				for (int i = 0; i < 120; ++i)
				{
					float const x = w.Entity().GetPosition().m_fX;
					w.Frame();
					// All three must hold in the same frame: grounded, moved away from the box,
					// and standing on ground with the flag. Only the box is given the flag here,
					// so reaching the floor later does not count.
					slidLanded = slidLanded || (p.m_bOnGround && w.Entity().GetPosition().m_fX > x && (p.m_uGroundUserFlags & c_uForceSlide));
				}
				EXPECT_TRUE(slidLanded);
			}},
		{"ground at 70 degrees flagged \"No slide\" is walked up; without the flag it is not",
			[](oCCharacterWorld& w) {
				float climbs[2] = {};
				for (uint32_t flags : {c_uNoSlide, 0u})
				{
					// Each flag gets a world of its own, so the second run does not inherit the
					// first one's slope or character; the world passed in stays unused.
					oCCharacterWorld world;
					oAddSlope(world, 70.f, flags);
					world.Plane(-3.f);
					world.Character(oSK7PhysicMode::SweepTest);
					oCK7EntityCpntPhysic& p = world.Spawn(oCVec3(0.f, 0.5f, 0.f));
					// Lets the character land and settle first, so the height measured next
					// excludes the drop from the spawn.
					for (int i = 0; i < 30; ++i)
						world.Frame();
					float const y = world.Entity().GetPosition().m_fY;
					// 20 steps of 0.02 make 0.4 towards the slope. At 70 degrees the ground rises
					// about 2.75 per unit, so a climb of more than 0.4 needs only part of that
					// move to succeed.
					world.Walk(oCVec3(0.f, 0.f, -0.02f), 20);
					float const climbed = world.Entity().GetPosition().m_fY - y;
					climbs[flags ? 0 : 1] = climbed;
					EXPECT_TRUE(p.m_bOnGround);
				}
				EXPECT_GT(climbs[0], 0.4f) << "up along the slope with the flag";
				EXPECT_LT(climbs[1], 0.f) << "without it the character slides down";
				(void)w;
			}},
		{"into a corner every frame ends: at most 10 iterations and 10 slide-downs",
			[](oCCharacterWorld& w) {
				w.Plane();
				w.Box(oCVec3(1.5f, 1.f, 0.f), oCVec3(0.5f, 1.f, 5.f));
				w.Box(oCVec3(0.f, 1.f, 1.5f), oCVec3(5.f, 1.f, 0.5f));
				w.Character(oSK7PhysicMode::SweepTest);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 0.f, 0.f));
				for (int i = 0; i < 30; ++i)
				{
					// Reset before each step, so the limit of 300 applies to a single frame and
					// not to the whole run.
					p.ResetQueryCount();
					w.Walk(oCVec3(0.2f, 0.f, 0.2f));
					ASSERT_LT(p.GetQueryCount(), 300u) << "frame " << i;
				}
				EXPECT_LT(w.Entity().GetPosition().m_fX, 1.f - c_fRadius + 0.01f);
				EXPECT_LT(w.Entity().GetPosition().m_fZ, 1.f - c_fRadius + 0.01f);
			}},
		{"without a volume: the bump and the fall speed still run, no move is resolved",
			[](oCCharacterWorld& w) {
				w.Plane();
				w.Character(oSK7PhysicMode::SweepTest, false);
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 3.f, 0.f));
				EXPECT_TRUE(p.IsUsable());
				p.BumpImpulse(oCVec3(1.f, 0.f, 0.f), 4.f, 0.5f, 0.f);
				for (int i = 0; i < 10; ++i)
					w.Frame();
				EXPECT_LT(p.m_fFallSpeed, -1.f);
				// Moving first and then losing 18 / 60 = 0.3 m/s per frame gives (4 + 3.7 + ... +
				// 1.3) / 60 = 26.5 / 60 = 0.44.
				EXPECT_NEAR(w.Entity().GetPosition().m_fX, 0.44f, 0.02f) << "the bump moved it: 4 m/s slowed by 18 m/s² for 1/6 s";
				// The spawn height of 3 plus the 0.02 gap: the fall speed grows, yet it is not
				// turned into a move without a volume to sweep.
				EXPECT_FLOAT_EQ(w.Entity().GetPosition().m_fY, 3.02f) << "no fall resolved";
				EXPECT_FALSE(p.m_bOnGround);
			}},
		{"a shape-list volume is not convex: refused, never swept",
			[](oCCharacterWorld& w) {
				w.Plane();
				w.Character(oSK7PhysicMode::SweepTest);
				oCEntitySettings const& t = *w.m_aoTemplates.back();
				auto const* volume = static_cast<oCEntityCpntCollisionVolumeSettings const*>(t.FindFirstEntityCpntSettings(
					oCHashId(), *oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass(), false));
				ASSERT_NE(volume, nullptr);
				// The type is changed in the template and before the spawn, so the character is
				// created with the shape list. The lookup returns const settings, hence the cast.
				const_cast<oCEntityCpntCollisionVolumeSettings*>(volume)->m_eType = oSCollisionVolumeType::ShapeList;
				oCK7EntityCpntPhysic& p = w.Spawn(oCVec3(0.f, 3.f, 0.f));
				// Clears whatever the spawn may have counted, so the zero below speaks for the ten
				// frames alone.
				p.ResetQueryCount();
				for (int i = 0; i < 10; ++i)
					w.Frame();
				EXPECT_EQ(p.GetQueryCount(), 0u);
				EXPECT_FLOAT_EQ(w.Entity().GetPosition().m_fY, 3.02f);
			}},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCharacterWorld world;
		// Every row gets a fresh world. A failed ASSERT returns only from that row's lambda, so
		// the remaining rows still run.
		row.m_fCheck(world);
	}
}
