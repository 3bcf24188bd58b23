// The trail emitter and effector bases: the start of emission, the stick's
// and the point's heads, the point's corners with and without mitres, the
// curve filling of long segments, and the emitter settings at every minor
// version with bad values refused.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Particles/ParticleTestSupport.h"
#include "Render/Trails/oTrailBases.h"
#include "Render/Trails/oTrailGraphic3dObject.h"
#include "ShaderTestSupport.h"
#include "Support/TestSerialization.h"
#include "TrailTestSupport.h"

namespace
{
	// One emitter of settings class S on a trail object of its own (in no
	// graph: the test runs the object's frame itself).
	template <class S>
	struct oSEmitterRig
	{
		S& m_oSettings = oTestNewRecord<S>();
		oI3dTrailEmitter* m_pEmitter = nullptr;
		// The emit point used by the emitter lives in this object. The rig's destructor body runs
		// before its members are destroyed, so the emitter is gone while the object still exists.
		oCTrailGraphic3dObject m_oObject;
		oCMatrix4 m_oMatrix = oCMatrix4::Identity;
		oSTime m_oTime;

		~oSEmitterRig()
		{
			oIRsRuntime::Destroy(m_pEmitter);
			oISerializable::DestroyObject(&m_oSettings);
		}
		oI3dTrailEmitter& Start()
		{
			// The settings must be filled in before Start(), since the runtime and its first emit
			// point are both made from them here.
			m_pEmitter = static_cast<oI3dTrailEmitter*>(m_oSettings.CreateRuntimeInstance());
			m_pEmitter->StartEmitIfNeeded(Params());
			return *m_pEmitter;
		}
		oCTrailEmitterParams Params() { return oCTrailEmitterParams(m_oTime, &m_oObject, &m_oMatrix); }
		// The emitter's update, then the object's (as the two steps run).
		void Frame(oCVec3 const& pos, float dt = 1.f / 60.f)
		{
			// The emitter is moved through its settings: the update reads the position again and
			// passes it through the matrix.
			m_oSettings.m_v3Pos = pos;
			m_oTime.Increment(dt);
			// The order matters: the emitter moves the head and fills older segments, then the
			// object feeds the moved head into the trail. The other way round, the trail would lag
			// one frame behind the head.
			m_pEmitter->Update(Params());
			m_oObject._UpdateNodeCallback(m_oTime);
		}
		// Head() and Trail() follow the emit point without a check, so they may be used only while
		// the emitter holds one.
		oCTrailPoint& Head() { return m_pEmitter->m_pEmitPoint->m_oPoint; }
		oCTrail& Trail() { return *m_pEmitter->m_pEmitPoint->m_pTrail; }
	};

	oCTrailPoint At(float x, float y = 0.f, float life = 1.f)
	{
		oCTrailPoint p;
		p.m_v3Pos = oCVec3(x, y, 0.f);
		p.m_fLife = life;
		return p;
	}
} // namespace

class TrailBases : public oCParticleTest
{
protected:
	void TearDown() override
	{
		g_oMeshBufferLibrary.Clear();
		oCParticleTest::TearDown();
	}
};

TEST_F(TrailBases, TheStartTakesTheSettingsAndAZeroDirectionEmitsAlongY)
{
	oSEmitterRig<oC3dTrailEmitterStickSettings> rig;
	rig.m_oSettings.m_v3Direction = oCVec3(0.f, 0.f, 0.f);
	rig.m_oSettings.m_fLife = 0.75f;
	rig.m_oSettings.m_fSize = 2.f;
	rig.m_oSettings.m_fSegmentLength = 0.5f;
	rig.m_oSettings.m_v3Pos = oCVec3(1.f, 0.f, 0.f);
	// With the settings position (1, 0, 0), this translation puts the start at (1, 0, 4), so a
	// start that skipped the matrix would be seen.
	rig.m_oMatrix.SetTranslation(oCVec3(0.f, 0.f, 4.f));
	oI3dTrailEmitter& e = rig.Start();
	ASSERT_NE(e.m_pEmitPoint, nullptr);
	EXPECT_TRUE(e.m_bEmitting);
	EXPECT_EQ(e.m_v3Direction, oCVec3(0.f, 1.f, 0.f));
	// A stick's half-width follows its direction, here the Y that replaces the zero vector. The
	// size of 2 is kept apart and does not stretch it.
	EXPECT_EQ(rig.Head().m_v3HalfWidth, oCVec3(0.f, 1.f, 0.f));
	EXPECT_EQ(rig.Head().m_fSize, 2.f);
	EXPECT_EQ(rig.Head().m_fInitSize, 2.f);
	EXPECT_EQ(rig.Head().m_fLife, 0.75f);
	EXPECT_EQ(rig.Trail().m_fLifeTime, 0.75f);
	EXPECT_EQ(e.m_pEmitPoint->m_fSegmentLength, 0.5f);
	EXPECT_EQ(e.m_pEmitPoint->m_v3StartPos, oCVec3(1.f, 0.f, 4.f)) << "the position through the emit matrix";
	EXPECT_EQ(e.m_v3LastPos, oCVec3(1.f, 0.f, 4.f));

	oCTrailEmitPoint* point = e.m_pEmitPoint;
	e.StartEmitIfNeeded(rig.Params());
	EXPECT_EQ(e.m_pEmitPoint, point) << "a second start keeps the emit point";

	// The head goes from (1, 0, 4) to (1, 0.5, 4) because only the settings position changes.
	rig.Frame(oCVec3(1.f, 0.5f, 0.f), 0.5f);
	EXPECT_FLOAT_EQ(e.m_fSpeed, 1.f) << "0.5 units in 0.5 s";
	// A zero time step yields zero instead of a division by zero. A paused effect relies on this
	// to bring its emitters below the minimum speed.
	rig.m_pEmitter->UpdateSpeed(oCVec3(0.f), oCVec3(1.f), 0.f);
	EXPECT_EQ(e.m_fSpeed, 0.f) << "no time, no speed";

	e.Clear();
	EXPECT_EQ(e.m_pEmitPoint, nullptr);
	EXPECT_FALSE(e.m_bEmitting);
	// Changing the record is enough here: the next start reads the flag again and refuses before
	// taking an emit point.
	rig.m_oSettings.m_bActive = false;
	e.StartEmitIfNeeded(rig.Params());
	EXPECT_FALSE(e.m_bActive);
	EXPECT_EQ(e.m_pEmitPoint, nullptr) << "an inactive emitter takes no emit point";
}

TEST_F(TrailBases, TheStickNeverInterpolatesUnderFivePointsAndFillsLongSegmentsAfter)
{
	oSEmitterRig<oC3dTrailEmitterStickSettings> rig;
	rig.m_oSettings.m_bInterpolate = true;
	// A life this long keeps every point alive for the few frames of the test, so the counts
	// change by feeding and filling alone.
	rig.m_oSettings.m_fLife = 10.f;
	rig.Start();
	// Jumps of 3.5 segment lengths: a new fixed point every frame.
	for (int i = 1; i <= 2; ++i)
		rig.Frame(oCVec3(3.5f * float(i), 0.f, 0.f));
	// The starting point and one more for each of the two frames.
	ASSERT_EQ(rig.Trail().GetPointCount(), 3u);
	rig.Frame(oCVec3(10.5f, 0.f, 0.f));
	// This update sees four points; the fifth is fed only afterwards, by the object's step.
	rig.Frame(oCVec3(14.f, 0.f, 0.f));
	ASSERT_EQ(rig.Trail().GetPointCount(), 5u);
	for (oCTrailPoint const& p : rig.Trail().GetPoints())
		EXPECT_FALSE(p.m_bInterpolated) << "4 points at each update: nothing filled";
	// The points before this update lie at 0, 3.5, 7, 10.5 and 14. The segment filled is not the
	// newest one, because the curve needs a neighbour on both sides of it.
	rig.Frame(oCVec3(17.5f, 0.f, 0.f));
	// The update saw 5 points: the segment from 3.5 to 7 got two points, then the head was fed.
	ASSERT_EQ(rig.Trail().GetPointCount(), 8u);
	EXPECT_TRUE(rig.Trail().m_aPoints[2].m_bInterpolated);
	EXPECT_TRUE(rig.Trail().m_aPoints[3].m_bInterpolated);
	// Supports: s = 10.5, q = 7, r = 3.5, p = 0; x = -7u^3 + 10.5u^2 - 7u + 7.
	EXPECT_NEAR(rig.Trail().m_aPoints[2].m_v3Pos.m_fX, -7.f * 8.f / 27.f + 10.5f * 4.f / 9.f - 14.f / 3.f + 7.f, 1e-4f) << "u = 2/3";
	EXPECT_NEAR(rig.Trail().m_aPoints[3].m_v3Pos.m_fX, -7.f / 27.f + 10.5f / 9.f - 7.f / 3.f + 7.f, 1e-4f) << "u = 1/3";
	EXPECT_EQ(rig.Trail().m_oBounds.m_v3Max.m_fX, 17.5f);
}

// A segment of 3.5 lengths between two fixed points of a longer trail: two
// new points at u = 1/3 and 2/3 (the lives show u: q's is 0 and r's 3),
// ordered from r to q; the segment is never filled again.
TEST_F(TrailBases, CurveFillingOfOneSegment)
{
	oC3dTrailEmitterStick emitter;
	oCTVector<oCTrailPoint> points;
	for (oCTrailPoint const& p : {At(-2.f, 1.f), At(0.f, 0.f, 3.f), At(3.5f, 0.f, 0.f), At(5.f, 1.f), At(6.f)})
		points.AddCopy(p);
	points[1].m_oColor = oCColor(0.f, 0.f, 0.f, 0.f);
	// Index 3 names s, and q, r and p are the three points before it. The length of 3.5 holds
	// three whole steps of 1, which leaves two points between the ends.
	EXPECT_EQ(emitter.InterpolatePoint(3, points, 1.f), 2u);
	ASSERT_EQ(points.GetLength(), 7u);
	EXPECT_EQ(points[1].m_v3Pos.m_fX, 0.f) << "r";
	EXPECT_EQ(points[4].m_v3Pos.m_fX, 3.5f) << "q";
	// Values run from q at u = 0 to r at u = 1, so the life is 3 * u: 2 at u = 2/3 and 1 at u =
	// 1/3. The array runs the other way, which puts the larger u first.
	EXPECT_FLOAT_EQ(points[2].m_fLife, 2.f) << "u = 2/3, next to r";
	EXPECT_FLOAT_EQ(points[3].m_fLife, 1.f) << "u = 1/3, next to q";
	// Red goes from 1 at q to 0 at r, so a third of the way along it is 2/3.
	EXPECT_FLOAT_EQ(points[3].m_oColor.m_fR, 2.f / 3.f);
	for (unsigned i : {2u, 3u})
	{
		EXPECT_TRUE(points[i].m_bInterpolated);
		EXPECT_EQ(points[i].m_fUOffset, 0.f);
	}
	oCVec3 const s(5.f, 1.f, 0.f), q(3.5f, 0.f, 0.f), r(0.f, 0.f, 0.f), p(-2.f, 1.f, 0.f);
	// Exact equality is fair here because both sides come from the same function with the same
	// arguments.
	EXPECT_EQ(points[3].m_v3Pos, emitter.CubicInterpolate(s, q, r, p, 1.f / 3.f));
	EXPECT_EQ(points[2].m_v3Pos, emitter.CubicInterpolate(s, q, r, p, 2.f / 3.f));
	// The two new points pushed s from index 3 to index 5. The point two places before it is now
	// an interpolated one, and that is what stops a second filling.
	EXPECT_EQ(emitter.InterpolatePoint(5, points, 1.f), 0u) << "its older end is interpolated now";
	EXPECT_EQ(points.GetLength(), 7u);

	// The number of new points is the whole steps in the segment, limited to ten, minus one: 9.5 /
	// 1 gives nine steps and eight points, and 30 / 1 is cut to ten and gives nine. A step of zero
	// goes straight to the limit, so nothing is divided by it.
	struct
	{
		float m_fLength;
		float m_fStep;
		unsigned m_uNew;
		char const* m_szWhy;
	} const counts[] = {
		{1.9f, 1.f, 0u, "under two steps: nothing"},
		{2.f, 1.f, 1u, "two steps: one point"},
		{9.5f, 1.f, 8u, "nine steps: eight points"},
		{30.f, 1.f, 9u, "ten steps and more: nine"},
		{0.5f, 0.f, 9u, "no step: nine"},
	};
	for (auto const& c : counts)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCTVector<oCTrailPoint> line;
		// The segment under test runs from 0 to the given length. The other points only serve as
		// the outer supports and the fifth point.
		for (oCTrailPoint const& pt : {At(-1.f), At(0.f), At(c.m_fLength), At(c.m_fLength + 1.f), At(c.m_fLength + 2.f)})
			line.AddCopy(pt);
		EXPECT_EQ(emitter.InterpolatePoint(3, line, c.m_fStep), c.m_uNew);
	}
}

TEST_F(TrailBases, TheCubicRunsThroughItsTwoInnerSupports)
{
	oC3dTrailEmitterStick e;
	oCVec3 const y0(0.f, 5.f, 1.f), y1(1.f, 1.f, 2.f), y2(2.f, 1.f, 3.f), y3(0.f, 0.f, 4.f);
	// The outer supports bend the curve but do not lie on it. Meeting the inner two exactly is
	// what lets filled segments join at their fixed points.
	EXPECT_EQ(e.CubicInterpolate(y0, y1, y2, y3, 0.f), y1);
	EXPECT_EQ(e.CubicInterpolate(y0, y1, y2, y3, 1.f), y2);
	// x of (0, 1, 1, 0) is -mu^2 + mu + 1.
	oCVec3 const h = e.CubicInterpolate(oCVec3(0.f), oCVec3(1.f), oCVec3(1.f), oCVec3(0.f), 0.5f);
	EXPECT_FLOAT_EQ(h.m_fX, 1.25f);
	// The coefficient is the ratio on the first usable axis: X of d is 0, so Y decides with 3 / 2.
	// Z would give 7 and is not looked at.
	EXPECT_FLOAT_EQ(e.FindColinearCoeff(oCVec3(0.f, 2.f, 1.f), oCVec3(5.f, 3.f, 7.f)), 1.5f) << "the first axis where d is not zero";
	// With no axis left to divide by, the result is 0.
	EXPECT_EQ(e.FindColinearCoeff(oCVec3(0.f), oCVec3(1.f)), 0.f);
}

TEST_F(TrailBases, ThePointEmitterOrientsItsHeadAndCorners)
{
	{
		SCOPED_TRACE("moving along its own direction keeps the head's half-width");
		oSEmitterRig<oC3dTrailEmitterPointSettings> rig;
		// The direction has length 3, yet the half-widths below have length 1, so its length does
		// not carry over into the head.
		rig.m_oSettings.m_v3Direction = oCVec3(0.f, 0.f, 3.f);
		rig.Start();
		EXPECT_EQ(rig.Head().m_v3HalfWidth, oCVec3(0.f, 1.f, 0.f)) << "D x Z is zero: (0, 1, 0)";
		// The head moved by +X, and Z x X is +Y.
		rig.Frame(oCVec3(1.f, 0.f, 0.f));
		EXPECT_EQ(rig.Head().m_v3HalfWidth, oCVec3(0.f, 1.f, 0.f)) << "D x motion";
		// This unit vector matches none of the computed results. The next move runs along Z,
		// parallel to the direction, so the cross product vanishes and the head must keep what it
		// has.
		rig.Head().m_v3HalfWidth = oCVec3(0.6f, 0.8f, 0.f);
		rig.Frame(oCVec3(1.f, 0.f, 2.f));
		EXPECT_EQ(rig.Head().m_v3HalfWidth, oCVec3(0.6f, 0.8f, 0.f));
	}
	{
		SCOPED_TRACE("a point emitter's head lies across its direction");
		oSEmitterRig<oC3dTrailEmitterPointSettings> rig;
		rig.m_oSettings.m_v3Direction = oCVec3(1.f, 0.f, 0.f);
		rig.Start();
		EXPECT_EQ(rig.Head().m_v3HalfWidth, oCVec3(0.f, -1.f, 0.f)) << "X x Z";
	}
	// A 90-degree turn to the left about +Z: the corner's half-width lies on
	// the inner bisector, √2 long with mitres, 1 without; a straight run
	// gives D x b.
	struct
	{
		bool m_bMiter;
		oCVec3 m_v3Next;
		oCVec3 m_v3Width;
		char const* m_szWhy;
	} const corners[] = {
		{true, oCVec3(0.f, 1.f, 0.f), oCVec3(-1.f, 1.f, 0.f), "mitred"},
		{false, oCVec3(0.f, 1.f, 0.f), oCVec3(-std::sqrt(0.5f), std::sqrt(0.5f), 0.f), "plain"},
		{false, oCVec3(0.f, -1.f, 0.f), oCVec3(std::sqrt(0.5f), std::sqrt(0.5f), 0.f), "plain, turning right: the outer side"},
		{true, oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f), "a straight run: D x b, widened by nothing"},
	};
	for (auto const& c : corners)
	{
		SCOPED_TRACE(c.m_szWhy);
		oC3dTrailEmitterPoint e;
		e.m_v3Direction = oCVec3(0.f, 0.f, 1.f);
		oCTVector<oCTrailPoint> points;
		for (oCTrailPoint const& p : {At(-2.f), At(-1.f), At(0.f), At(c.m_v3Next.m_fX, c.m_v3Next.m_fY)})
			points.AddCopy(p);
		// Point 2 is the corner: its neighbours at -1 and at the next position give the arriving
		// and the leaving segment.
		e.OrientPoint(2, points, c.m_bMiter);
		EXPECT_NEAR(points[2].m_v3HalfWidth.m_fX, c.m_v3Width.m_fX, 1e-5f);
		EXPECT_NEAR(points[2].m_v3HalfWidth.m_fY, c.m_v3Width.m_fY, 1e-5f);
		EXPECT_NEAR(points[2].m_v3HalfWidth.m_fZ, 0.f, 1e-5f);
	}
	{
		SCOPED_TRACE("a corner collinear with D keeps its half-width");
		oC3dTrailEmitterPoint e;
		e.m_v3Direction = oCVec3(0.f, 0.f, 1.f);
		oCTVector<oCTrailPoint> points;
		for (oCTrailPoint const& p : {At(-1.f), At(0.f), At(0.f)})
			points.AddCopy(p);
		// The leaving segment now runs along D, so it has no cross product from which to take a
		// half-width.
		points[2].m_v3Pos = oCVec3(0.f, 0.f, 1.f);
		// Any cross product with this D has a zero Z, so a Z of 7 can remain only if the point was
		// left alone.
		points[1].m_v3HalfWidth = oCVec3(0.f, 0.f, 7.f);
		e.OrientPoint(1, points, true);
		EXPECT_EQ(points[1].m_v3HalfWidth, oCVec3(0.f, 0.f, 7.f));
	}
}

TEST_F(TrailBases, SettingsOfEveryMinorLoadAndBadValuesAreRefused)
{
	{
		SCOPED_TRACE("1.0: the direction after the base fields");
		oC3dTrailEmitterPointSettings& point = oTestNewRecord<oC3dTrailEmitterPointSettings>();
		ASSERT_TRUE(oTestLoadObject(point, ShaderTestReadData("TrailPointEmitter.minor0.ot"), false));
		EXPECT_TRUE(point.m_bActive);
		EXPECT_EQ(point.m_v3Pos, oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(point.m_fLife, 0.75f);
		EXPECT_EQ(point.m_fSegmentLength, 0.25f);
		EXPECT_TRUE(point.m_bInterpolate);
		EXPECT_EQ(point.m_fSize, 2.f);
		// The length of 4 survives loading: the record keeps the direction as written.
		EXPECT_EQ(point.m_v3Direction, oCVec3(0.f, 0.f, 4.f));
		EXPECT_FALSE(point.m_bMiterCorners);
		oISerializable::DestroyObject(&point);
		oC3dTrailEmitterStickSettings& stick = oTestNewRecord<oC3dTrailEmitterStickSettings>();
		ASSERT_TRUE(oTestLoadObject(stick, ShaderTestReadData("TrailStickEmitter.minor0.ot"), false));
		EXPECT_FALSE(stick.m_bActive);
		EXPECT_EQ(stick.m_fSegmentLength, 2.f);
		EXPECT_EQ(stick.m_v3Direction, oCVec3(3.f, 0.f, 0.f));
		oISerializable::DestroyObject(&stick);
	}
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "1.1 binary round trip" : "1.1 text round trip");
		oC3dTrailEmitterPointSettings& a = oTestNewRecord<oC3dTrailEmitterPointSettings>();
		a.m_v3Direction = oCVec3(0.f, 0.f, 2.f);
		a.m_fLife = 1.5f;
		a.m_bMiterCorners = false;
		// A fresh record for every pass, so nothing loaded from the text format can hide a field
		// missing from the binary one.
		oC3dTrailEmitterPointSettings& b = oTestNewRecord<oC3dTrailEmitterPointSettings>();
		ASSERT_TRUE(oTestLoadObject(b, oTestSaveObject(a, binary), binary));
		EXPECT_EQ(b.m_v3Direction, a.m_v3Direction);
		EXPECT_EQ(b.m_fLife, 1.5f);
		EXPECT_FALSE(b.m_bMiterCorners);
		oISerializable::DestroyObject(&a);
		oISerializable::DestroyObject(&b);
	}
	std::string const text = ShaderTestReadData("TrailPointEmitter.minor0.ot");
	// All the fields carry the same name in this text, so an edit finds its line by the value:
	// 0.75 is the life and 4 is the direction's Z. The value 2 is both the size and the position's
	// Y, so that edit matches the following 3 as well.
	oSTestTextEdit const bad[] = {
		{"f|(null)=0.75\n", "f|(null)=0\n", "a life of zero, which would divide U"},
		{"f|(null)=0.75\n", "f|(null)=nan\n", "a life that is not a number"},
		{"f|(null)=4\n", "f|(null)=inf\n", "a direction that is not finite"},
		{"f|(null)=2\nf|(null)=3\n", "f|(null)=2\nf|(null)=nan\n", "a position that is not a number"},
	};
	// The function supplies the record to load into, so an edit need not reuse one that a refused
	// load has touched.
	oTestRefuseEditedText(text, bad, []() -> oISerializable& { return oTestNewRecord<oC3dTrailEmitterPointSettings>(); });
}

class oCTestTrailEffector : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oCTestTrailEffector, oI3dTrailEffector, 0x7C310801)
public:
	// Updates do nothing here, since the test is about what the base class provides.
	void UpdateTank(oCTrailTank&, oCTrailEffectorCtx const&) override {}
};
class oCTestTrailEffectorSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oCTestTrailEffectorSettings, oI3dTrailEffectorSetting, 0x7C310802)
public:
	// CreateRuntimeInstance() makes an object of the class named here, which is why its result can
	// be cast to an effector.
	oIMetaClass const* GetRuntimeClass() const override { return oCTRegisterClass<oCTestTrailEffector>::MetaClass(); }
};
void oCTestTrailEffector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestTrailEffector)
void oCTestTrailEffectorSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestTrailEffectorSettings)

TEST_F(TrailBases, AnEffectorTakesItsActiveFlagAndTheSharedGeneratorByDefault)
{
	oCTestTrailEffectorSettings& settings = oTestNewRecord<oCTestTrailEffectorSettings>();
	// Set before the runtime exists, so the effector has to pick the flag up at creation, without
	// a call to OnSettingsChanged().
	settings.m_bActive = false;
	oI3dTrailEffector* effector = static_cast<oI3dTrailEffector*>(settings.CreateRuntimeInstance());
	ASSERT_NE(effector, nullptr);
	EXPECT_FALSE(effector->m_bActive);
	EXPECT_EQ(effector->GetRandom(), &g_oI3dTrailEffectorRandomGen);
	oCRandom own(5);
	// The effector keeps the address and not a copy, so the generator must live as long as it is
	// in use.
	effector->SetRandom(&own);
	EXPECT_EQ(effector->GetRandom(), &own);
	// Null does not leave the effector without a generator: it goes back to the shared one.
	effector->SetRandom(nullptr);
	EXPECT_EQ(effector->GetRandom(), &g_oI3dTrailEffectorRandomGen);
	oCTestTrailEffectorSettings& back = oTestNewRecord<oCTestTrailEffectorSettings>();
	ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(settings, true), true));
	EXPECT_FALSE(back.m_bActive) << "the active flag is stored";
	// The effector is destroyed before the settings it was made from.
	oIRsRuntime::Destroy(effector);
	oISerializable::DestroyObject(&settings);
	oISerializable::DestroyObject(&back);
}
