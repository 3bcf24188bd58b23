/*
 * Checks the steering forces, the heading controller, the interception helpers and the integration
 * step with numbers worked out by hand. The force cases build positioning nodes or plain vectors,
 * call a function and compare the returned force, while the controller is stepped frame by frame
 * next to a reference with the same settings. Bad input, such as NaN or a zero speed, is expected
 * to give a zero result or leave the state unchanged. Later cases send settings through save and
 * load and read back what the debug drawing recorded.
 */
#include "Spatial/Steering/oSteering.h"

#include "Math/GeometryRecorder.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Support/TestSerialization.h"
#include "Threading/oScheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
	constexpr float c_fTestPi = 3.1415927f;
	float const c_fNaN = std::numeric_limits<float>::quiet_NaN();

	oSTime SteerTime(float dt)
	{
		oSTime t;
		t.Increment(dt);
		return t;
	}

	void SteerNear(oCVec3 const& a, oCVec3 const& b, float tol = 1e-5f) { GeometryRecorderNear(a, b, tol); }

	// The controller's step as the behaviour is described, to compare against.
	struct SSteerReferenceAngle
	{
		float m_fCurrent, m_fSpeed, m_fTarget;
		void Step(oCSteeringAngleSettings const& s, float dt)
		{
			// Both angles lie within one turn, so one correction is enough: from 3 to -3 the gap
			// of -6 becomes 0.283, the short way through pi.
			float d = m_fTarget - m_fCurrent;
			if (d < -c_fTestPi)
				d += 2.f * c_fTestPi;
			else if (d > c_fTestPi)
				d -= 2.f * c_fTestPi;
			float const a = std::fabs(d);
			// Inside the brake distance the desired speed falls in proportion to the gap. The
			// strict comparison keeps a brake distance of 0 from being divided by.
			float ds = s.m_fBrakeDist > a ? a / s.m_fBrakeDist * s.m_fMaxSpeed : s.m_fMaxSpeed;
			if (d < 0.f)
				ds = -ds;
			// The ratio turns the speed error into an acceleration, which is limited before dt is
			// applied.
			float const step = std::fmax(-s.m_fMaxAcc, std::fmin(s.m_fMaxAcc, s.m_fSteeringRatio * (ds - m_fSpeed))) * dt;
			// A step that would pass the desired speed ends exactly on it, so a long frame does
			// not overshoot.
			m_fSpeed = std::fabs(ds - m_fSpeed) < std::fabs(step) ? ds : m_fSpeed + step;
			m_fSpeed = std::fmax(-s.m_fMaxSpeed, std::fmin(s.m_fMaxSpeed, m_fSpeed));
			// The move is compared with the gap from before it. Landing on the target leaves the
			// speed as it is.
			if (std::fabs(dt * m_fSpeed) > a && s.m_bClampToTarget)
				m_fCurrent = m_fTarget;
			else
				m_fCurrent = oWrapGroundHeading(m_fCurrent + dt * m_fSpeed);
		}
	};

	// The caller owns the returned node. A negative radius leaves the radius flag unset.
	oCGlobalPositioningNode* SteerNode(oCVec3 const& p, float radius = -1.f)
	{
		oCGlobalPositioningNode* n = new oCGlobalPositioningNode;
		n->m_bHasPosition = true;
		n->m_v3Position = p;
		if (radius >= 0.f)
		{
			n->m_bHasRadius = true;
			n->m_fRadius = radius;
		}
		return n;
	}

	// A neighbour list that owns its nodes.
	struct SSteerNeighbours
	{
		oTSteeringNodes m_aNodes;
		// The list holds plain pointers and each node is deleted once here, so the struct is used
		// in place and not copied.
		~SSteerNeighbours()
		{
			for (oCGlobalPositioningNode const* n : m_aNodes)
				delete n;
		}
		oCGlobalPositioningNode& Add(oCVec3 const& p, float radius = -1.f)
		{
			oCGlobalPositioningNode* n = SteerNode(p, radius);
			m_aNodes.AddCopy(n);
			return *n;
		}
	};

	// The saved text of the settings turned into data of an older minor.
	std::string SteerAsMinor(oCSteeringAngleSettings& settings, unsigned minor)
	{
		// The saved text carries the version (1.2); only that number is rewritten and, below minor
		// 2, the line of the clamp flag cut out. The other values stay, so adapting older data is
		// left to the loader.
		std::string text = oTestSaveObject(settings, false);
		size_t const at = text.find("(1.2)");
		EXPECT_NE(at, std::string::npos);
		text.replace(at, 5, "(1." + std::to_string(minor) + ")");
		if (minor < 2)
		{
			size_t const field = text.find("m_bClampToTarget");
			EXPECT_NE(field, std::string::npos);
			size_t const begin = text.rfind('\n', field) + 1, end = text.find('\n', field) + 1;
			text.erase(begin, end - begin);
		}
		return text;
	}
} // namespace

TEST(Steering, AngleTurnsTheShortWayAndWraps)
{
	oCSteeringAngleSettings settings;
	oCSteeringAngle angle(settings);
	angle.InitCurAngle(3.f);
	angle.SetTargetAngle(-3.f);
	EXPECT_NEAR(angle.ComputeAngleDistToTarget(), 2.f * c_fTestPi - 6.f, 1e-5f);
	SSteerReferenceAngle ref{3.f, 0.f, -3.f};
	bool wrapped = false;
	for (int frame = 0; frame < 120; ++frame)
	{
		float const before = angle.GetCurAngle();
		angle.UpdateCurAngle(SteerTime(1.f / 60.f));
		ref.Step(settings, 1.f / 60.f);
		ASSERT_FLOAT_EQ(angle.GetCurAngle(), ref.m_fCurrent) << frame;
		ASSERT_FLOAT_EQ(angle.GetSpeed(), ref.m_fSpeed) << frame;
		EXPECT_GE(angle.GetSpeed(), 0.f) << "the positive way";
		if (before > 3.f && angle.GetCurAngle() < -3.f)
			wrapped = true;
		EXPECT_GE(angle.GetCurAngle(), -c_fTestPi);
		EXPECT_LT(angle.GetCurAngle(), c_fTestPi);
	}
	EXPECT_TRUE(wrapped);
	// The speed shrinks with the gap, so the heading closes in ever more slowly; hence the wide
	// tolerance after two seconds.
	EXPECT_NEAR(angle.GetCurAngle(), -3.f, 1e-2f) << "braking into the target";
}

TEST(Steering, ClampToTargetLandsOnItOtherwiseOvershoots)
{
	oCSteeringAngleSettings settings;
	settings.m_fBrakeDist = 0.f; // full speed until the target
	oCSteeringAngle angle(settings);
	angle.InitCurAngle(0.f);
	angle.SetTargetAngle(0.2f);
	// The speed reaches pi within this step, and 0.1 x pi = 0.314 is more than the 0.2 left, so
	// the heading lands on the target.
	angle.UpdateCurAngle(SteerTime(0.1f));
	EXPECT_EQ(angle.GetCurAngle(), angle.GetTargetAngle());
	EXPECT_FLOAT_EQ(angle.GetSpeed(), c_fTestPi) << "the speed stays";

	// The controller reads these settings live, so the change takes effect without building a new
	// one.
	settings.m_bClampToTarget = false;
	angle.InitCurAngle(0.f);
	angle.SetTargetAngle(0.2f);
	angle.UpdateCurAngle(SteerTime(0.1f));
	EXPECT_NEAR(angle.GetCurAngle(), 0.1f * c_fTestPi, 1e-6f) << "past the target";
	float const over = angle.GetCurAngle();
	// The gap is now -0.114, so the speed turns to -pi and the heading comes back to about 0.
	angle.UpdateCurAngle(SteerTime(0.1f));
	EXPECT_LT(angle.GetCurAngle(), over) << "and back";
	EXPECT_LT(angle.GetSpeed(), 0.f);
}

TEST(Steering, AngleWithTurnIgnoresTheTarget)
{
	oCSteeringAngleSettings settings;
	oCSteeringAngle angle(settings);
	angle.InitCurAngle(0.f);
	angle.SetTargetAngle(-1.f);
	angle.UpdateCurAngleWithTurn(SteerTime(0.1f), 1.f);
	// acc = 50 (pi - 0) = 157 within 200 pi; speed 15.7 clamped to pi.
	EXPECT_FLOAT_EQ(angle.GetSpeed(), c_fTestPi);
	EXPECT_NEAR(angle.GetCurAngle(), 0.1f * c_fTestPi, 1e-6f);
	// The speed ends at -pi and not at the requested -pi / 2: the step is 50 x (-pi / 2 - pi) x
	// 0.1 = -23.6, and this form limits the speed only to the maximum, without stopping at the
	// desired one as UpdateCurAngle does.
	angle.UpdateCurAngleWithTurn(SteerTime(0.1f), -0.5f);
	EXPECT_FLOAT_EQ(angle.GetSpeed(), -c_fTestPi);
	EXPECT_NEAR(angle.GetCurAngle(), 0.f, 1e-6f);
	settings.m_fMaxAcc = 10.f; // now the acceleration limits
	angle.UpdateCurAngleWithTurn(SteerTime(0.1f), 0.f);
	EXPECT_NEAR(angle.GetSpeed(), -c_fTestPi + 1.f, 1e-5f);
}

TEST(Steering, AngleKeepsItsStateOnBadInput)
{
	oCSteeringAngleSettings settings;
	oCSteeringAngle angle(settings);
	angle.InitCurAngle(1.f);
	angle.InitCurAngle(c_fNaN);
	angle.SetTargetAngle(c_fNaN);
	EXPECT_EQ(angle.GetCurAngle(), 1.f);
	// InitCurAngle also sets the target, which is why it is 1 here before any valid
	// SetTargetAngle.
	EXPECT_EQ(angle.GetTargetAngle(), 1.f);
	angle.SetTargetAngle(2.f);
	angle.UpdateCurAngle(SteerTime(c_fNaN));
	angle.UpdateCurAngleWithTurn(SteerTime(0.1f), c_fNaN);
	EXPECT_EQ(angle.GetCurAngle(), 1.f);
	EXPECT_EQ(angle.GetSpeed(), 0.f);
	angle.InitCurAngle(7.f); // wrapped
	EXPECT_NEAR(angle.GetCurAngle(), 7.f - 2.f * c_fTestPi, 1e-5f);
}

TEST(Steering, SteeringToOneValue)
{
	struct
	{
		// Ratio x dt is 1, so a speed error is closed in one step as long as ten times the error
		// stays within the acceleration of 100. The value then moves by the new speed x 0.1.
		float m_fValue, m_fSpeed, m_fTarget, m_fDesired, m_fBrake;
		float m_fNewValue, m_fNewSpeed;
		char const* m_szWhy;
	} const rows[] = {
		// maximum speed 5, acceleration 100, ratio 10, dt 0.1
		{0.f, 0.f, 10.f, 5.f, 2.f, 0.5f, 5.f, "far: the desired speed, reached at once"},
		{9.f, 5.f, 10.f, 5.f, 2.f, 9.25f, 2.5f, "within the brake distance: 5 x 1 / 2, half way there"},
		{10.f, 0.f, 0.f, 5.f, 2.f, 9.5f, -5.f, "the desired speed takes the sign of the distance"},
		{3.f, 0.f, 3.f, 5.f, 0.f, 3.5f, 5.f, "a zero brake distance at the target does not brake (no 0 / 0)"},
		{3.f, 0.f, 3.f, 5.f, 1.f, 3.f, 0.f, "at the target with a brake distance: stops"},
	};
	for (auto const& r : rows)
	{
		SCOPED_TRACE(r.m_szWhy);
		float value = r.m_fValue, speed = r.m_fSpeed;
		oComputeSteeringTo(value, speed, r.m_fTarget, r.m_fDesired, r.m_fBrake, 5.f, 100.f, 10.f, SteerTime(0.1f));
		EXPECT_NEAR(value, r.m_fNewValue, 1e-5f);
		EXPECT_NEAR(speed, r.m_fNewSpeed, 1e-5f);
	}
	// The shorter form desires the maximum speed.
	float value = 0.f, speed = 0.f;
	oComputeSteeringTo(value, speed, 10.f, 2.f, 4.f, 100.f, 10.f, SteerTime(0.1f));
	EXPECT_NEAR(speed, 4.f, 1e-5f);
}

TEST(Steering, SeekFleeArrival)
{
	oCSteeringDef def; // radius 10, weight 1
	oCVec3 const p(0, 0, 0), v(1, 0, 0), far(10, 0, 0), near(5, 0, 0);
	// The force is the desired velocity less the current one, divided by the speed: (2 - 1) / 2 =
	// 0.5. Fleeing gives (-2 - 1) / 2 = -1.5.
	SteerNear(oSteeringSeek(def, p, v, far, 2.f), oCVec3(0.5f, 0, 0));
	SteerNear(oSteeringFlee(def, p, v, far, 2.f), oCVec3(-1.5f, 0, 0));
	SteerNear(oSteeringArrival(def, p, v, far, 2.f), oCVec3(0.5f, 0, 0));
	// 5 m inside a 10 m radius: half speed, which the agent already has.
	SteerNear(oSteeringArrival(def, p, v, near, 2.f), oCVec3(0, 0, 0));
	SteerNear(oSteeringArrivalAtSpeed(def, p, v, near, 2.f, oCVec3(0, 0, 1)), oCVec3(0, 0, 0.5f));
	// Half way into the radius this is half the speed 2 along X plus half the target's velocity
	// along Z. The force expected above equals this less v, (0, 0, 0.5).
	SteerNear(oComputeArrivalSpeedToAtSpeed(p, near, 2.f, 10.f, oCVec3(0, 0, 1)), oCVec3(1, 0, 0.5f));
	// Speeds at or near 0 give no force, since seek and arrival divide by the speed.
	for (float speed : {0.f, 1e-8f, c_fNaN})
	{
		EXPECT_EQ(oSteeringSeek(def, p, v, far, speed), oCVec3::Null) << speed;
		EXPECT_EQ(oSteeringArrival(def, p, v, far, speed), oCVec3::Null) << speed;
	}
	EXPECT_EQ(oSteeringSeek(def, oCVec3(c_fNaN, 0, 0), v, far, 2.f), oCVec3::Null);
	EXPECT_EQ(oSteeringFlee(def, p, oCVec3(0, c_fNaN, 0), far, 2.f), oCVec3::Null);
	// No slowing radius: full speed instead of a division by 0.
	def.m_fRadius = 0.f;
	SteerNear(oSteeringArrival(def, p, v, near, 2.f), oCVec3(0.5f, 0, 0));
	// The node forms read the node's position and velocity.
	oCGlobalPositioningNode node;
	node.m_bHasVelocity = true;
	node.m_v3Velocity = v;
	def.m_fRadius = 10.f;
	SteerNear(oSteeringSeek(def, node, far, 2.f), oCVec3(0.5f, 0, 0));
}

TEST(Steering, SecurityCapsEveryForceButIsNotStored)
{
	oCSteeringDef def;
	def.m_fWeight = 10.f;
	def.m_fSecurity = 2.f;
	SteerNear(oSteeringSeek(def, oCVec3(), oCVec3(), oCVec3(0, 0, 10), 1.f), oCVec3(0, 0, 2));
	SSteerNeighbours n;
	n.Add(oCVec3(0, 1, 0)); // under the agent
	oCGlobalPositioningNode self;
	self.m_bHasPosition = true;
	// With both nodes at the same XZ the push has no direction of its own and goes along +Z, at 10
	// before the cap.
	SteerNear(oSteeringSeparation(def, self, n.m_aNodes), oCVec3(0, 0, 2));
	def.m_bFullCircle = false;
	def.m_fAngle = 1.f;
	def.m_fRadius = 4.f;
	for (bool binary : {false, true})
	{
		oCSteeringDef loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(def, binary), binary));
		EXPECT_FALSE(loaded.m_bFullCircle);
		EXPECT_EQ(loaded.m_fAngle, 1.f);
		EXPECT_EQ(loaded.m_fRadius, 4.f);
		EXPECT_EQ(loaded.m_fWeight, 10.f);
		// A security of 0 means no cap, as the full 10 below shows.
		EXPECT_EQ(loaded.m_fSecurity, 0.f);
		SteerNear(oSteeringSeek(loaded, oCVec3(), oCVec3(), oCVec3(0, 0, 10), 1.f), oCVec3(0, 0, 10));
	}
}

TEST(Steering, SeparationBands)
{
	oCSteeringDef def;
	def.m_fRadius = 1.f; // the margin
	oCGlobalPositioningNode* self = SteerNode(oCVec3(0, 0, 0), 0.5f);
	struct
	{
		oCVec3 m_v3Other;
		float m_fOtherRadius;
		oCVec3 m_v3Force;
		char const* m_szWhy;
	} const rows[] = {
		{{0, 3, 0}, 0.5f, {0, 0, 1}, "right under: (0, 0, 1)"},
		{{0.8f, 0, 0}, 0.5f, {-1, 0, 0}, "inside the inner band (radii 1): full unit push"},
		{{1.5f, 0, 0}, 0.5f, {-0.5f, 0, 0}, "in the margin band: (2 - 1.5) / (2 - 1)"},
		{{2.5f, 0, 0}, 0.5f, {0, 0, 0}, "beyond radii and margin: nothing"},
		{{0, 0, 1.25f}, -1.f, {0, 0, -0.25f}, "a neighbour without radius counts 0: (1.5 - 1.25) / (1.5 - 0.5)"},
	};
	// The push falls from 1 at the sum of the radii to 0 at that sum plus the margin, so from 1 m
	// to 2 m for a neighbour of radius 0.5. Height plays no part in the distance.
	for (auto const& r : rows)
	{
		SCOPED_TRACE(r.m_szWhy);
		SSteerNeighbours n;
		n.Add(r.m_v3Other, r.m_fOtherRadius);
		SteerNear(oSteeringSeparation(def, *self, n.m_aNodes), r.m_v3Force);
	}
	def.m_fWeight = 0.f;
	SSteerNeighbours n;
	n.Add(oCVec3(0.1f, 0, 0));
	EXPECT_EQ(oSteeringSeparation(def, *self, n.m_aNodes), oCVec3::Null);
	delete self;
}

TEST(Steering, EvadeFollowsTheNearestNeighbourOnly)
{
	oCSteeringDef def; // radius 10, full circle
	oCGlobalPositioningNode self;
	self.m_bHasPosition = true;
	self.m_bHasDirection = true; // facing +Z
	// The force for one neighbour without radius, step by step.
	auto expected = [&](oCVec3 const& q) {
		oCVec3 d = self.m_v3Position - q;
		float const length = d.GetNorm();
		d /= length;
		// d points from the neighbour to the agent, so -d is the way to the neighbour and theta
		// its angle off the facing.
		float const theta = std::acos(-d.Dot(self.m_v3Direction));
		// The weight is 1 straight ahead and 0 straight behind. Rounding can take the cosine just
		// above 1, where acos gives NaN; the comparison then fails and the weight is 1.
		float const w = theta > 0.f ? 1.f - theta / c_fTestPi : 1.f;
		oCVec3 const side(-1, 0, 0);
		// A sideways push that fades to 0 at the radius of 10, with the sign that leads away from
		// the neighbour. For (1, 0, 5), 0.490 x 0.937 gives about -0.459 along X.
		return side * ((1.f - length / 10.f) * w * (d.Dot(side) >= 0.f ? 1.f : -1.f));
	};
	SSteerNeighbours one;
	one.Add(oCVec3(1, 0, 5));
	oCVec3 const nearest = oSteeringEvade(def, self, one.m_aNodes);
	SteerNear(nearest, expected(oCVec3(1, 0, 5)));
	EXPECT_LT(nearest.m_fX, 0.f) << "away from a neighbour ahead on the right";

	SSteerNeighbours two;
	two.Add(oCVec3(1, 0, 5));
	two.Add(oCVec3(-1, 0, 8));
	// The farther node stands on the other side, so adding its force would change the result.
	SteerNear(oSteeringEvade(def, self, two.m_aNodes), nearest);
	SSteerNeighbours farOnly;
	farOnly.Add(oCVec3(-1, 0, 8));
	SteerNear(oSteeringEvade(def, self, farOnly.m_aNodes), expected(oCVec3(-1, 0, 8)));
	SSteerNeighbours outside;
	outside.Add(oCVec3(0, 0, 12));
	EXPECT_EQ(oSteeringEvade(def, self, outside.m_aNodes), oCVec3::Null);
}

TEST(Steering, CohesionAndAlignment)
{
	oCSteeringDef def; // radius 10
	oCGlobalPositioningNode self;
	self.m_bHasPosition = true;
	self.m_bHasVelocity = true;
	self.m_v3Velocity = oCVec3(1, 0, 0);
	SSteerNeighbours n;
	oCGlobalPositioningNode& first = n.Add(oCVec3(2, 0, 0));
	first.m_bHasVelocity = true;
	first.m_v3Velocity = oCVec3(1, 0, 0);
	oCGlobalPositioningNode& second = n.Add(oCVec3(0, 0, -4));
	second.m_bHasVelocity = true;
	second.m_v3Velocity = oCVec3(3, 0, 0);
	n.Add(oCVec3(0, 0, 1)); // no velocity: not averaged
	// (2, 0, 0) x 2 / 10 + (0, 0, -4) x 4 / 10 + (0, 0, 1) x 1 / 10
	SteerNear(oSteeringCohesion(def, self, n.m_aNodes), oCVec3(0.4f, 0, -1.6f + 0.1f));
	// The mean of the two known velocities is 2, less the agent's own 1. Counting the third node
	// as 0 would lower the mean to 4 / 3.
	SteerNear(oSteeringAlignement(def, self, n.m_aNodes), oCVec3(1, 0, 0));
	SSteerNeighbours still;
	still.Add(oCVec3(1, 0, 0));
	// No neighbour has a velocity, so there is no mean to take and the force is zero.
	EXPECT_EQ(oSteeringAlignement(def, self, still.m_aNodes), oCVec3::Null);
	def.m_fRadius = 0.f;
	EXPECT_EQ(oSteeringCohesion(def, self, n.m_aNodes), oCVec3::Null);
	// The forms for one other node do nothing.
	EXPECT_EQ(oSteeringEvade(def, self, second, nullptr), oCVec3::Null);
	EXPECT_EQ(oSteeringSeparation(def, self, second, 0), oCVec3::Null);
}

TEST(Steering, Interception)
{
	// A time of 0 is the answer for a target that needs no lead and also for one that cannot be
	// met, so a caller cannot tell these apart by the time alone.
	EXPECT_EQ(oGetTimeToIntercept(oCVec3(), 2.f, oCVec3(10, 0, 0), oCVec3()), 0.f) << "still target";
	EXPECT_EQ(oGetTimeToIntercept(oCVec3(), 2.f, oCVec3(), oCVec3(0, 0, 1)), 0.f) << "at the shooter";
	// Law of sines: A = pi / 2, sin B = 0.5, sin C = sin(pi / 3).
	EXPECT_NEAR(oGetTimeToIntercept(oCVec3(), 2.f, oCVec3(10, 0, 0), oCVec3(0, 0, 1)), 5.7735f, 1e-3f);
	// In 5.7735 s at speed 2 the shooter covers 11.547, which is the length of (10, 0, 5.7735).
	SteerNear(oGetPositionToIntercept(oCVec3(), 2.f, oCVec3(10, 0, 0), oCVec3(0, 0, 1)), oCVec3(10, 0, 5.7735f), 1e-3f);
	oCGlobalPositioningNode target;
	target.m_v3Position = oCVec3(10, 0, 0);
	target.m_v3Velocity = oCVec3(0, 0, 1); // without the flag: still
	SteerNear(oGetPositionToInterceptGpn(oCVec3(), 2.f, target), oCVec3(10, 0, 0));
	target.m_bHasVelocity = true;
	SteerNear(oGetPositionToInterceptGpn(oCVec3(), 2.f, target), oCVec3(10, 0, 5.7735f), 1e-3f);
	// Running straight away: no meeting point.
	EXPECT_EQ(oGetTimeToIntercept(oCVec3(), 2.f, oCVec3(10, 0, 0), oCVec3(10, 0, 0)), 0.f);
	EXPECT_EQ(oGetTimeToIntercept(oCVec3(c_fNaN, 0, 0), 2.f, oCVec3(10, 0, 0), oCVec3(0, 0, 1)), 0.f);
}

TEST(Steering, ForceIntegration)
{
	oCVec3 position, velocity(1, 0, 0);
	oComputeNewPosVelocityFromForce(position, velocity, oCVec3(0, 0, 100), 2.f, 10.f, 100.f, SteerTime(0.5f));
	SteerNear(velocity, oCVec3(1, 0, 2.5f)); // force limited to 10, / 2 x 0.5
	// The new velocity moves the position: 2.5 x 0.5 = 1.25. The old one would leave Z at 0.
	SteerNear(position, oCVec3(0.5f, 0, 1.25f));
	oComputeNewPosVelocityFromForce(position, velocity, oCVec3(0, 0, 100), 2.f, 10.f, 1.f, SteerTime(0.5f));
	EXPECT_NEAR(velocity.GetNorm(), 1.f, 1e-5f);
	oCVec3 const kept = position;
	oComputeNewPosVelocityFromForce(position, velocity, oCVec3(c_fNaN, 0, 0), 2.f, 10.f, 1.f, SteerTime(0.5f));
	EXPECT_EQ(position, kept);
	oTSteeringNodes none;
	EXPECT_EQ(oComputeSpeedToAvoid(oCVec3(), oCVec3(1, 2, 3), none), oCVec3(1, 2, 3));
	EXPECT_EQ(oComputeSpeedTo(oCVec3(), oCVec3(0, 0.001f, 0), 5.f), oCVec3::Null);
}

TEST(Steering, AngleSettingsOfEveryMinor)
{
	oCSteeringAngleSettings stored;
	stored.m_fMaxSpeed = 2.f;
	stored.m_fMaxAcc = 100.f;
	stored.m_fBrakeDist = 0.5f;
	stored.m_fSteeringRatio = 80.f;
	stored.m_bClampToTarget = false;
	struct
	{
		unsigned m_uMinor;
		float m_fAcc, m_fRatio;
		bool m_bClamp;
		char const* m_szWhy;
	} const rows[] = {
		{0, 628.3185f, 50.f, true, "minor 0: the ratio limited to 50, the acceleration reset, no clamp flag"},
		{1, 628.3185f, 80.f, true, "minor 1: the acceleration reset"},
		{2, 100.f, 80.f, false, "minor 2: everything stored"},
	};
	for (auto const& r : rows)
	{
		SCOPED_TRACE(r.m_szWhy);
		oCSteeringAngleSettings loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, SteerAsMinor(stored, r.m_uMinor), false));
		EXPECT_EQ(loaded.m_fMaxSpeed, 2.f);
		EXPECT_EQ(loaded.m_fBrakeDist, 0.5f);
		EXPECT_FLOAT_EQ(loaded.m_fMaxAcc, r.m_fAcc);
		EXPECT_EQ(loaded.m_fSteeringRatio, r.m_fRatio);
		EXPECT_EQ(loaded.m_bClampToTarget, r.m_bClamp);
	}
	oCSteeringAngleSettings binary;
	ASSERT_TRUE(oTestLoadObject(binary, oTestSaveObject(stored, true), true));
	EXPECT_EQ(binary.m_fMaxAcc, 100.f);
	EXPECT_FALSE(binary.m_bClampToTarget);
}

TEST(Steering, DebugDrawing)
{
	CGeometryRecorder recorder;
	oCSteeringDef def;
	def.m_fRadius = 3.f;
	oCDebugDrawInfo info;
	oCGlobalPositioningNode node;
	node.m_v3Position = oCVec3(1, 0, 2);
	node.m_bHasRadius = true;
	node.m_fRadius = 0.5f;
	def.DebugDraw(recorder, info, node, oColors::Blue);
	auto circles = recorder.Named("Circle");
	ASSERT_EQ(circles.size(), 1u);
	SteerNear(circles[0].m_aPoints[0], oCVec3(1, 0, 2));
	// The radius of 3 is measured from the node's edge, so its own 0.5 is added.
	EXPECT_EQ(circles[0].m_aValues[0], 3.5f);
	EXPECT_EQ(circles[0].m_oOptions.m_oColor, oColors::Blue);

	recorder.m_aCalls.clear();
	def.m_bFullCircle = false;
	def.m_fAngle = 1.f;
	def.DebugDraw(recorder, info, oCVec3(), oCVec3(0, 0, 1), oColors::Red);
	EXPECT_TRUE(recorder.Named("Circle").empty());
	auto lines = recorder.Named("Line");
	ASSERT_EQ(lines.size(), 18u) << "the flat cone: two sides and 16 arc segments";
	// The angle is the full opening, so the first side lies half of it, 0.5, off the direction.
	SteerNear(lines[0].m_aPoints[1], oCVec3(std::sin(-0.5f), 0, std::cos(-0.5f)) * 3.f);

	recorder.m_aCalls.clear();
	oCSteeringAngleSettings settings;
	oCSteeringAngle angle(settings);
	angle.InitCurAngle(0.f);
	angle.SetTargetAngle(c_fTestPi / 2.f);
	angle.DebugDraw(recorder, oCVec3(0, 1, 0), 2.f);
	lines = recorder.Named("Line");
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0].m_oColor, oColors::Green);
	// Heading 0 is +Z and pi / 2 is +X, so the green line marks the target and the red one the
	// current heading.
	SteerNear(lines[0].m_aPoints[1], oCVec3(2, 1, 0));
	EXPECT_EQ(lines[1].m_oColor, oColors::Red);
	SteerNear(lines[1].m_aPoints[1], oCVec3(0, 1, 2));
}
