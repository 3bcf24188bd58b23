/*
 * Tests the nodes that pick walking cycles by direction, and the one that mixes two such nodes as
 * a slow and a fast gait. An angle selects a main cycle and a neighbour with a ratio between them;
 * the two-speed node adds a gait ratio and keeps both gaits at the same fraction of their cycles.
 * The cycles are built so that the child bone's x tells both which clip is playing and at what
 * time. Angles and ratios take effect in Update, so the tests set them, update, and then read the
 * players or compute a pose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnimationTestSupport.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Animation/oAnimQuadDirBlendNode.h"
#include "Threading/oScheduler.h"

namespace
{
	constexpr float c_fQuadTolerance = 1e-4f;

	// A cycle moving the child along x from offset by its play time.
	oCTResourcePtr<oCAnimation> QuadCycle(float duration, float offset)
	{
		// The child's x is offset + time, so a pose names its source: 20.3 is the cycle with
		// offset 20 at 0.3 s.
		oCTResourcePtr<oCAnimation> animation = AnimTestAnimation(duration);
		AnimTestAddTrack(*animation, "Child", {0.f, duration}, {AnimTestKey(offset), AnimTestKey(offset + duration)});
		return animation;
	}

	float QuadChildX(oIAnimNode& node)
	{
		oCLocalAnimPose pose;
		node.Compute(pose);
		// NAN for a pose of the wrong size: it compares unequal to everything, so the equality and
		// nearness checks on it fail instead of reading a missing key.
		return pose.m_aKeys.GetLength() == 2 ? pose.m_aKeys[1].m_v3Translation.m_fX : NAN;
	}

	// Distance between two cycle fractions, across the wrap.
	float PhaseGap(float a, float b)
	{
		// Takes fractions from 0 to 1. For 0.98 and 0.01 the plain difference is 0.97, but across
		// the wrap they are just 0.03 apart.
		float const d = std::fabs(a - b);
		return d > 0.5f ? 1.f - d : d;
	}

	// The node is declared last: the skeleton and cycles exist before the constructor hands them
	// to it, and it is destroyed before they are released.
	struct CQuadDirTest : ::testing::Test
	{
		CQuadDirTest()
		{
			quad.SetSkeleton(skeleton);
			quad.SetAnims(forward, backward, positive, negative);
		}
		// Faces the angle at once and picks the cycles for it.
		void Face(float angle)
		{
			// With current and target equal there is nothing to turn through, so a zero step is
			// enough to choose the cycles and leaves the play time alone.
			quad.m_fTargetAngle = quad.m_fCurAngle = angle;
			quad.Update(AnimTestStep(0.f));
		}
		oCTResourcePtr<oCSkeleton> const skeleton = AnimTestSkeleton({{"Root", c_uNoBone}, {"Child", 0}});
		oCTResourcePtr<oCAnimation> const forward = QuadCycle(1.f, 0.f);
		oCTResourcePtr<oCAnimation> const backward = QuadCycle(1.f, 10.f);
		oCTResourcePtr<oCAnimation> const positive = QuadCycle(1.f, 20.f);
		oCTResourcePtr<oCAnimation> const negative = QuadCycle(1.f, 30.f);
		oCAnimQuadDirBlendNode quad;
	};
}

TEST_F(CQuadDirTest, TheAngleChoosesTwoCyclesAndTheirRatio)
{
	float const quarter = 0.7853982f, pi = 3.1415927f;
	struct
	{
		float m_fAngle;
		oCAnimation const* m_pMain;
		oCAnimation const* m_pSecondary;
		float m_fRatio;
		char const* m_szWhy;
	} const rows[] = {
		{0.f, forward.Get(), positive.Get(), 0.f, "straight ahead"},
		{quarter, forward.Get(), positive.Get(), 0.5f, "π/4 exactly: still forward's quarter, halfway"},
		{-quarter, forward.Get(), negative.Get(), 0.5f, "−π/4: toward the negative side"},
		{1.5707964f, positive.Get(), forward.Get(), 0.f, "+π/2: the positive side alone"},
		{2.f, positive.Get(), backward.Get(), (2.f - 1.5707964f) / 1.5707964f, "past +π/2: leaning backward"},
		{-1.f, negative.Get(), forward.Get(), (1.5707964f - 1.f) / 1.5707964f, "−1: the negative side leaning forward"},
		{-2.f, negative.Get(), backward.Get(), (2.f - 1.5707964f) / 1.5707964f, "−2: leaning backward"},
		{pi, backward.Get(), positive.Get(), 0.f, "π: backward alone"},
		{-pi, backward.Get(), positive.Get(), 0.f, "−π too: the difference wraps to 0"},
		{2.5f, backward.Get(), positive.Get(), (pi - 2.5f) / 1.5707964f, "2.5: backward leaning to the positive side"},
		{-2.5f, backward.Get(), negative.Get(), (pi - 2.5f) / 1.5707964f, "−2.5: across the seam, to the negative side"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// All rows turn the same node, so each starts from the cycles the row before it chose.
		Face(row.m_fAngle);
		EXPECT_EQ(quad.GetMainPlayer().GetAnimation().Get(), row.m_pMain);
		EXPECT_EQ(quad.GetSecondaryPlayer().GetAnimation().Get(), row.m_pSecondary);
		EXPECT_NEAR(quad.GetLerp().m_fRatio, row.m_fRatio, 1e-5f);
	}

	// Just above π/4 the roles swap and the pose does not jump.
	quad.SetCurTime(0.3f);
	Face(quarter);
	float const at = QuadChildX(quad);
	// The next float above π/4 is the smallest possible crossing. Main and neighbour swap and the
	// ratio is measured from the other side, so the mix stays at 0.5 × 0.3 + 0.5 × 20.3 = 10.3,
	// provided the new main player takes over the time.
	Face(std::nextafter(quarter, 1.f));
	EXPECT_EQ(quad.GetMainPlayer().GetAnimation(), positive);
	EXPECT_EQ(quad.GetSecondaryPlayer().GetAnimation(), forward);
	EXPECT_LT(quad.GetLerp().m_fRatio, 0.5f);
	EXPECT_GT(quad.GetLerp().m_fRatio, 0.4999f);
	EXPECT_NEAR(QuadChildX(quad), at, c_fQuadTolerance);
	EXPECT_NEAR(at, 0.5f * 0.3f + 0.5f * 20.3f, c_fQuadTolerance);
}

TEST_F(CQuadDirTest, TheAngleTurnsTheShortWayAndPlayersShareTheTime)
{
	// From 3 to −3 is 0.283 through π but 6 through 0. At one full turn per second, 0.01 s adds
	// 0.0628; the next 0.02 s reaches 3.1885, which wraps to −3.0947. The last step is longer than
	// the way left and stops on the target.
	quad.m_fCurAngle = 3.f;
	quad.m_fTargetAngle = -3.f;
	quad.Update(AnimTestStep(0.01f));
	EXPECT_NEAR(quad.m_fCurAngle, 3.f + 0.01f * 6.2831855f, 1e-5f) << "up through π, not down through 0";
	quad.Update(AnimTestStep(0.02f));
	EXPECT_LT(quad.m_fCurAngle, -3.f) << "across the seam";
	quad.Update(AnimTestStep(1.f));
	EXPECT_EQ(quad.m_fCurAngle, -3.f);

	// The turning updates above also advanced the play time, so it is set back before times are
	// compared.
	quad.SetCurTime(0.f);
	Face(0.3f);
	quad.Update(AnimTestStep(0.25f));
	EXPECT_NEAR(quad.GetCurTime(), 0.25f, 1e-5f);
	EXPECT_NEAR(quad.GetSecondaryPlayer().GetCurTime(), 0.25f, 1e-5f) << "the neighbour runs on the main time";
	quad.SetSpeed(2.f);
	quad.SetLoop(false);
	EXPECT_EQ(quad.GetSpeed(), 2.f);
	EXPECT_FALSE(quad.GetLoop());
	EXPECT_EQ(quad.GetDuration(), 1.f);
	// 0.25 + 2 × 0.5 = 1.25 passes the 1 s cycle, so without a loop the time stops at 1.
	quad.Update(AnimTestStep(0.5f));
	EXPECT_EQ(quad.GetCurTime(), 1.f) << "clamped without loop";
}

namespace
{
	// The walk cycles last 1 s and the run cycles 0.5 s, so equal fractions mean different times.
	// Offsets from 100 up keep run poses apart from walk poses.
	struct CTwoSpeedTest : ::testing::Test
	{
		CTwoSpeedTest()
		{
			gaits.SetSkeleton(skeleton);
			gaits.SetLowSpeedAnims(walk[0], walk[1], walk[2], walk[3]);
			gaits.SetHighSpeedAnims(run[0], run[1], run[2], run[3]);
		}
		oCTResourcePtr<oCSkeleton> const skeleton = AnimTestSkeleton({{"Root", c_uNoBone}, {"Child", 0}});
		oCTResourcePtr<oCAnimation> const walk[4] = {QuadCycle(1.f, 0.f), QuadCycle(1.f, 10.f), QuadCycle(1.f, 20.f), QuadCycle(1.f, 30.f)};
		oCTResourcePtr<oCAnimation> const run[4] = {QuadCycle(0.5f, 100.f), QuadCycle(0.5f, 110.f), QuadCycle(0.5f, 120.f), QuadCycle(0.5f, 130.f)};
		oCAnimQuadDirTwoSpeedBlendNode gaits;
	};
}

// The gait ratio reaches 1 after 1 / rate seconds; the slow gait leads the
// phase and angle until the ratio (before the frame's move) passes 0.5.
TEST_F(CTwoSpeedTest, TheLeadingGaitChangesOnceTheRatioPassesHalf)
{
	gaits.SetLerpSpeed(2.f);
	gaits.SetLerpRatio(1.f);
	// Each gait facing its own way, so that the follower shows who led.
	auto update = [this](float dt) {
		oCAnimQuadDirBlendNode& slow = gaits.GrabSlowNode();
		oCAnimQuadDirBlendNode& fast = gaits.GrabFastNode();
		// Set again before each update, because the previous one gave both gaits the same angle.
		// Current and target are equal, so neither turns by itself and the result is the leader's:
		// −1 for slow, 1 for fast.
		slow.m_fCurAngle = slow.m_fTargetAngle = -1.f;
		fast.m_fCurAngle = fast.m_fTargetAngle = 1.f;
		gaits.Update(AnimTestStep(dt));
		EXPECT_EQ(slow.m_fCurAngle, fast.m_fCurAngle) << "the follower takes the leader's angle";
		return slow.m_fCurAngle;
	};
	// The ratio goes 0, 0.5, 1 in steps of 0.25 s × 2. The leader is chosen from the value before
	// each move, so the second update still sees 0.5 and the change comes only in the third.
	EXPECT_EQ(update(0.25f), -1.f) << "ratio 0 before: the slow gait leads";
	EXPECT_EQ(gaits.GetGaitRatio().m_fCurrent, 0.5f);
	EXPECT_EQ(update(0.25f), -1.f) << "0.5 is not past half";
	EXPECT_EQ(gaits.GetGaitRatio().m_fCurrent, 1.f) << "reached after 0.5 s at rate 2";
	EXPECT_EQ(update(0.1f), 1.f) << "now the fast gait leads";
}

TEST_F(CTwoSpeedTest, BothGaitsStayAtTheSameFractionOfTheirCycles)
{
	// 0.4 s is 0.4 of the walk and so 0.2 s of the run. Setting the run to 0.1 s is a fraction of
	// 0.2, which puts the walk at 0.2 s.
	gaits.SetLowSpeedCurTime(0.4f);
	EXPECT_NEAR(gaits.GetFastNode().GetCurTime(), 0.2f, 1e-6f) << "the same fraction of the fast cycle";
	gaits.SetHighSpeedCurTime(0.1f);
	EXPECT_NEAR(gaits.GetSlowNode().GetCurTime(), 0.2f, 1e-6f);
	gaits.SetLerpSpeed(0.5f);
	// At rate 0.5 the ratio needs 0.6 s to reach 0.3 and 1.2 s more to reach 0.9. Each target gets
	// 40 frames, or 1.33 s, so both moving and settled ratios are covered, and the second run
	// passes the change of leader at 0.5.
	for (float target : {0.3f, 0.9f})
	{
		gaits.SetLerpRatio(target);
		for (int i = 0; i < 40; ++i)
		{
			gaits.Update(AnimTestStep(1.f / 30.f));
			float const slow = gaits.GetSlowNode().GetCurTime() / 1.f, fast = gaits.GetFastNode().GetCurTime() / 0.5f;
			ASSERT_LT(PhaseGap(slow, fast), 1e-4f) << "frame " << i << " toward " << target;
		}
	}
	float const r = gaits.GetGaitRatio().m_fCurrent;
	// Cycle length mixed by the gait ratio: at 0.9 it is 0.1 × 1 + 0.9 × 0.5 = 0.55 s. Each gait
	// plays at its own length divided by this, about 1.82 and 0.91, so both finish a cycle
	// together.
	float const common = (1.f - r) * 1.f + r * 0.5f;
	EXPECT_NEAR(gaits.GetSlowNode().GetSpeed(), 1.f / common, 1e-5f) << "the walk quickens toward the run's cadence";
	EXPECT_NEAR(gaits.GetFastNode().GetSpeed(), 0.5f / common, 1e-5f) << "and the run slows toward the walk's";
}

TEST_F(CTwoSpeedTest, SpeedZeroFreezesEverything)
{
	// The forced values are the present state and the set values the targets, so ratio, angle and
	// time all have somewhere to go, and each must stop at speed 0.
	gaits.ForceLerpRatio(0.5f);
	gaits.SetLerpRatio(1.f);
	gaits.ForceAngle(0.5f);
	gaits.SetAngle(-2.f);
	gaits.Update(AnimTestStep(0.2f));
	float const x = QuadChildX(gaits), slowTime = gaits.GetSlowNode().GetCurTime(), ratio = gaits.GetGaitRatio().m_fCurrent;
	float const angle = gaits.GetSlowNode().m_fCurAngle;
	gaits.SetSpeed(0.f);
	gaits.Update(AnimTestStep(0.5f));
	EXPECT_EQ(gaits.GetSlowNode().GetCurTime(), slowTime);
	EXPECT_EQ(gaits.GetGaitRatio().m_fCurrent, ratio);
	EXPECT_EQ(gaits.GetSlowNode().m_fCurAngle, angle);
	EXPECT_EQ(QuadChildX(gaits), x) << "the last pose stays";
	gaits.SetSpeed(2.f);
	gaits.Update(AnimTestStep(0.1f));
	EXPECT_NE(gaits.GetSlowNode().GetCurTime(), slowTime) << "the node's speed scales the step";
}

// A gait without a cycle length divides by nothing: it keeps its time,
// plays at speed 1, and no key comes out as a NaN.
TEST_F(CTwoSpeedTest, AGaitWithoutCycleLengthStaysSound)
{
	oCTResourcePtr<oCAnimation> const still = QuadCycle(0.f, 50.f);
	gaits.SetHighSpeedAnims(still, still, still, still);
	// Above 0.5, the side where the fast gait would lead. It has no cycle to take a fraction of,
	// so the walk has to keep its own time: 0.25 + 10 × 0.05 = 0.75.
	gaits.ForceLerpRatio(0.6f);
	gaits.SetLowSpeedCurTime(0.25f);
	for (int i = 0; i < 10; ++i)
		gaits.Update(AnimTestStep(0.05f));
	EXPECT_EQ(gaits.GetFastNode().GetCurTime(), 0.f);
	EXPECT_EQ(gaits.GetFastNode().GetSpeed(), 1.f);
	EXPECT_NEAR(gaits.GetSlowNode().GetSpeed(), 1.f, 1e-6f) << "the common length is the walk's alone";
	EXPECT_NEAR(gaits.GetSlowNode().GetCurTime(), 0.75f, 1e-4f);
	oCLocalAnimPose pose;
	gaits.Compute(pose);
	ASSERT_EQ(pose.m_aKeys.GetLength(), 2u);
	for (oCAnimKeyTr const& key : pose.m_aKeys)
	{
		EXPECT_TRUE(std::isfinite(key.m_v3Translation.m_fX));
		EXPECT_TRUE(std::isfinite(key.m_qRotation.m_fW));
	}
}

// Turning and changing gait every frame allocates nothing once every
// buffer has held a pose: a second round of the same frames.
TEST_F(CTwoSpeedTest, SteadyUpdatesAllocateNothing)
{
	// Kept outside the loop so its key buffer is reused; a new pose per frame would allocate by
	// itself.
	oCLocalAnimPose pose;
	auto frames = [&]() {
		for (int i = 0; i < 100; ++i)
		{
			// The angle sweeps between −3 and 3 and the gait target flips every 20 frames, so
			// cycles, neighbours and leader keep changing.
			gaits.SetAngle(std::sin(0.3f * float(i)) * 3.f);
			gaits.SetLerpRatio(i % 40 < 20 ? 1.f : 0.f);
			gaits.Update(AnimTestStep(1.f / 60.f));
			gaits.Compute(pose);
		}
	};
	// The first round lets every buffer grow to its size. The counter is read after it, so any
	// allocation in the second round shows as a difference.
	frames();
	uint64_t const before = oCBasicAllocator::GetTotalAlloc();
	frames();
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), before);
	EXPECT_EQ(pose.m_aKeys.GetLength(), 2u);
}
