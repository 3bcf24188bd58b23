// The stop plane and the constraint zone on particle records: which
// particles stop or bounce back, again on every update, in both spaces;
// the physic collision without a physics world, and its effect kept on
// the main thread.

#include <cmath>
#include <limits>

#include "ParticleTestSupport.h"
#include "Render/Particles/Motion/oParticleCollisionEffectors.h"
#include "Render/Particles/oParticleEffectorHelpers.h"

TEST(ParticleCollisionEffectors, StopPlane)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	// The default plane: through the origin, normal +Z.
	struct oSCase
	{
		char const* m_szWhy;
		oCVec3 m_v3Pos;
		bool m_bStopped;
	} const cases[] = {
		{"above the plane moves on", oCVec3(5.f, 5.f, 0.01f), false},
		{"on the plane is stopped", oCVec3(5.f, 5.f, 0.f), true},
		{"behind the plane is stopped", oCVec3(0.f, 0.f, -3.f), true},
		{"a position of no number is stopped", oCVec3(0.f, 0.f, nan), true},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorCollisionPlaneSettings> rig;
		unsigned const i = rig.Add(1.f, 1.f);
		for (int update = 0; update < 3; ++update)
		{
			SCOPED_TRACE(testing::Message() << c.m_szWhy << ", update " << update);
			rig.P(i).m_v3Pos = c.m_v3Pos;
			rig.P(i).m_v3Speed = oCVec3(1.f, 2.f, -3.f); // as a later effector may give it
			rig.P(i).m_fRotSpeed = 4.f;
			rig.Update();
			EXPECT_EQ(rig.P(i).m_v3Speed, c.m_bStopped ? oCVec3(0.f) : oCVec3(1.f, 2.f, -3.f));
			EXPECT_EQ(rig.P(i).m_fRotSpeed, c.m_bStopped ? 0.f : 4.f);
			EXPECT_EQ(rig.P(i).m_v3Pos.m_fX, c.m_v3Pos.m_fX) << "never moved";
		}
	}
}

TEST(ParticleCollisionEffectors, StopPlaneTurnedAndPlaced)
{
	oSTEffectorRig<oC3dParticleEffectorCollisionPlaneSettings> rig;
	// A quarter turn about X: the normal +Z becomes -Y; the plane through y = 2,
	// then the emit matrix lifts it by 1 more.
	rig.m_oSettings.m_qOrientation = oCQuaternion(0.70710678f, 0.f, 0.f, 0.70710678f);
	rig.m_oSettings.m_v3Position = oCVec3(0.f, 2.f, 0.f);
	rig.m_m4Emit.SetTranslation(oCVec3(0.f, 1.f, 0.f));
	unsigned const below = rig.Add(1.f, 1.f), above = rig.Add(1.f, 1.f);
	rig.P(below).m_v3Pos = oCVec3(0.f, 2.5f, 0.f); // in front of a normal pointing down
	rig.P(above).m_v3Pos = oCVec3(0.f, 3.5f, 0.f);
	rig.P(below).m_v3Speed = rig.P(above).m_v3Speed = oCVec3(0.f, 1.f, 0.f);
	rig.Update();
	EXPECT_EQ(rig.P(below).m_v3Speed, oCVec3(0.f, 1.f, 0.f));
	EXPECT_EQ(rig.P(above).m_v3Speed, oCVec3(0.f)) << "behind the turned plane";
}

TEST(ParticleCollisionEffectors, ConstraintZone)
{
	struct oSCase
	{
		char const* m_szWhy;
		oCVec3 m_v3Pos;
		float m_fDelta;
		oCVec3 m_v3Translation;
		bool m_bReversed;
	} const cases[] = {
		{"inside the default sphere is left alone", oCVec3(0.5f, 0.f, 0.f), 0.1f, oCVec3(0.f), false},
		{"at 1.5 from the origin it is reversed", oCVec3(1.5f, 0.f, 0.f), 0.1f, oCVec3(0.f), true},
		{"the zone follows the emit matrix", oCVec3(10.5f, 0.f, 0.f), 0.1f, oCVec3(10.f, 0.f, 0.f), false},
		{"outside with dt 0 it stays and flips", oCVec3(0.f, 2.f, 0.f), 0.f, oCVec3(0.f), true},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorConstraintZoneSettings> rig;
		rig.m_m4Emit.SetTranslation(c.m_v3Translation);
		rig.m_oContext.m_oTime.m_fDelta = c.m_fDelta;
		unsigned const i = rig.Add(1.f, 1.f);
		rig.P(i).m_v3Pos = c.m_v3Pos;
		oCVec3 const v(1.f, 2.f, 0.f);
		rig.P(i).m_v3Speed = v;
		for (int update = 1; update <= 3; ++update)
		{
			SCOPED_TRACE(testing::Message() << c.m_szWhy << ", update " << update);
			rig.Update();
			oCVec3 const want = c.m_bReversed && update % 2 == 1 ? -v : v;
			EXPECT_EQ(rig.P(i).m_v3Speed, c.m_bReversed ? want : v);
			if (c.m_bReversed)
			{
				// Stepped back by the motion of each update: -v dt, then +v dt, ...
				oCVec3 const back = c.m_v3Pos - v * (update % 2 == 1 ? c.m_fDelta : 0.f);
				EXPECT_NEAR(rig.P(i).m_v3Pos.m_fX, back.m_fX, 1e-6f);
				EXPECT_NEAR(rig.P(i).m_v3Pos.m_fY, back.m_fY, 1e-6f);
			}
			else
			{
				EXPECT_EQ(rig.P(i).m_v3Pos, c.m_v3Pos);
			}
		}
	}
}

TEST(ParticleCollisionEffectors, ConstraintBoxInScaledSpace)
{
	oSTEffectorRig<oC3dParticleEffectorConstraintZoneSettings> rig;
	rig.m_oSettings.m_oExtent.SetBox(oCVec3(1.f));
	rig.m_m4Emit.m_af[0][0] = 4.f; // the box reaches x = ±4 in the particles' space
	unsigned const in = rig.Add(1.f, 1.f), out = rig.Add(1.f, 1.f);
	rig.P(in).m_v3Pos = oCVec3(3.f, 0.f, 0.f);
	rig.P(out).m_v3Pos = oCVec3(0.f, 1.5f, 0.f);
	rig.P(in).m_v3Speed = rig.P(out).m_v3Speed = oCVec3(1.f, 0.f, 0.f);
	rig.Update();
	EXPECT_EQ(rig.P(in).m_v3Speed, oCVec3(1.f, 0.f, 0.f));
	EXPECT_EQ(rig.P(out).m_v3Speed, oCVec3(-1.f, 0.f, 0.f));
}

TEST(ParticleCollisionEffectors, PhysicCollisionWithoutAWorldDoesNothing)
{
	oSTEffectorRig<oC3dParticleEffectorPhysicCollisionSettings> rig;
	unsigned const i = rig.Add(1.f, 1.f);
	rig.P(i).m_v3Speed = oCVec3(0.f, -5.f, 0.f);
	rig.Update();
	EXPECT_EQ(rig.P(i).m_v3Speed, oCVec3(0.f, -5.f, 0.f)) << "no scene";
	EXPECT_FALSE(rig.m_pEffector->UpdateCanBeMultithreaded());
	oSTEffectorRig<oC3dParticleEffectorCollisionPlaneSettings> plane;
	oSTEffectorRig<oC3dParticleEffectorConstraintZoneSettings> zone;
	EXPECT_TRUE(plane.m_pEffector->UpdateCanBeMultithreaded());
	EXPECT_TRUE(zone.m_pEffector->UpdateCanBeMultithreaded());
}
