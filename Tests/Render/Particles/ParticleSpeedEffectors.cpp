// The speed effectors on particle records: damping by a rate over life on
// the chosen axes, the speed norm (at rest too), the parent speed handed
// only to particles of this update, and updates that must change nothing.

#include <cmath>
#include <limits>

#include "ParticleTestSupport.h"
#include "Render/Particles/Motion/oParticleSpeedEffectors.h"
#include "Render/Particles/oParticleEffectorHelpers.h"

TEST(ParticleSpeedEffectors, Damping)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct oSCase
	{
		char const* m_szWhy;
		// The speed is multiplied by 1 - rate * dt, held at 0 from below. Rate 1 over 0.25 s
		// leaves 0.75, so 2 becomes 1.5. Rate 50 over 0.1 s would give -4 and turn 2 into -8, so
		// it stops the axis instead.
		float m_fRate, m_fDelta;
		bool m_bX, m_bY, m_bZ;
		oCVec3 m_v3Want; // from (2, 4, -6)
	} const cases[] = {
		{"a rate of 0 leaves the speed", 0.f, 0.1f, true, true, true, oCVec3(2.f, 4.f, -6.f)},
		{"a rate of 1 takes the share dt", 1.f, 0.25f, true, true, true, oCVec3(1.5f, 3.f, -4.5f)},
		{"50 with dt 0.1 stops the damped axes, never reverses", 50.f, 0.1f, true, false, true, oCVec3(0.f, 4.f, 0.f)},
		{"only the flagged axis", 1.f, 0.5f, false, true, false, oCVec3(2.f, 2.f, -6.f)},
		{"dt 0 changes nothing", 50.f, 0.f, true, true, true, oCVec3(2.f, 4.f, -6.f)},
		{"a rate of no number changes nothing", nan, 0.1f, true, true, true, oCVec3(2.f, 4.f, -6.f)},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorDampingSettings> rig;
		rig.m_oContext.m_oTime.m_fDelta = c.m_fDelta;
		// Both ends of the curve have the same value, so the rate does not depend on the particle
		// being halfway through its life.
		rig.m_oSettings.m_oForceOverTime = oParticleLinearCurve(c.m_fRate, c.m_fRate);
		rig.m_oSettings.m_bApplyX = c.m_bX;
		rig.m_oSettings.m_bApplyY = c.m_bY;
		rig.m_oSettings.m_bApplyZ = c.m_bZ;
		unsigned const i = rig.Add(1.f, 2.f);
		rig.P(i).m_v3Speed = oCVec3(2.f, 4.f, -6.f);
		rig.Update();
		// An exact comparison works because the shares 0.25 and 0.5 have exact binary forms. It
		// would also catch a NaN that had reached the speed.
		EXPECT_EQ(rig.P(i).m_v3Speed, c.m_v3Want) << c.m_szWhy;
	}
	// The cases above set all three flags, so the defaults need a record that nothing has written
	// to.
	oC3dParticleEffectorDampingSettings& fresh = oTestNewRecord<oC3dParticleEffectorDampingSettings>();
	EXPECT_TRUE(fresh.m_bApplyX && fresh.m_bApplyY && fresh.m_bApplyZ) << "every axis damped by default";
	oISerializable::DestroyObject(&fresh);
}

TEST(ParticleSpeedEffectors, SpeedNorm)
{
	struct oSCase
	{
		char const* m_szWhy;
		oCVec3 m_v3Speed;
		// The direction is kept by scaling: (0, 3, 4) has length 5, and a norm of 10 doubles it to
		// (0, 6, 8).
		float m_fNorm;
		// The 3e-6 is a limit on the squared length. A speed of 0.001 has the square 1e-6 and
		// falls inside it, so its own direction along X is dropped for +Z.
		oCVec3 m_v3Want;
	} const cases[] = {
		{"keeps the direction", oCVec3(0.f, 3.f, 4.f), 10.f, oCVec3(0.f, 6.f, 8.f)},
		{"at rest goes along +Z", oCVec3(0.f), 2.f, oCVec3(0.f, 0.f, 2.f)},
		{"within the 3e-6 core counts as at rest", oCVec3(0.001f, 0.f, 0.f), 2.f, oCVec3(0.f, 0.f, 2.f)},
		{"a norm of no number changes nothing", oCVec3(0.f, 3.f, 4.f), std::numeric_limits<float>::quiet_NaN(), oCVec3(0.f, 3.f, 4.f)},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorForceSpeedNormSettings> rig;
		rig.m_oSettings.m_fNorm = c.m_fNorm;
		unsigned const i = rig.Add(1.f, 1.f);
		rig.P(i).m_v3Speed = c.m_v3Speed;
		rig.Update();
		EXPECT_NEAR(rig.P(i).m_v3Speed.m_fX, c.m_v3Want.m_fX, 1e-5f) << c.m_szWhy;
		EXPECT_NEAR(rig.P(i).m_v3Speed.m_fY, c.m_v3Want.m_fY, 1e-5f) << c.m_szWhy;
		EXPECT_NEAR(rig.P(i).m_v3Speed.m_fZ, c.m_v3Want.m_fZ, 1e-5f) << c.m_szWhy;
	}
}

TEST(ParticleSpeedEffectors, ParentSpeedOnlyAtBirth)
{
	// The parent is a plain record outside any tank. It is declared before the loop because the
	// context holds just a pointer to it.
	oCParticleTankSprite parent;
	parent.m_v3Speed = oCVec3(1.f, 0.f, 2.f);
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bParent, m_bAdd;
		// The parent's speed comes in times the factor 2, (2, 0, 4). Replacing drops the
		// particle's own 5 on Y, while adding keeps it and gives (2, 5, 4).
		oCVec3 m_v3WantNew, m_v3WantOld; // from (0, 5, 0) each
	} const cases[] = {
		{"replaces the speed of a new particle", true, false, oCVec3(2.f, 0.f, 4.f), oCVec3(0.f, 5.f, 0.f)},
		{"or adds to it", true, true, oCVec3(2.f, 5.f, 4.f), oCVec3(0.f, 5.f, 0.f)},
		{"nothing without a parent", false, false, oCVec3(0.f, 5.f, 0.f), oCVec3(0.f, 5.f, 0.f)},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorApplyParentSpeedSettings> rig;
		rig.m_oContext.m_pParentParticle = c.m_bParent ? &parent : nullptr;
		rig.m_oSettings.m_bAddToSpeed = c.m_bAdd;
		rig.m_oSettings.m_fSpeedFactor = 2.f;
		// A particle with 0.9 left of 1 is hardly older, but its life no longer equals its total,
		// and that is enough to leave it out.
		unsigned const born = rig.Add(1.f, 1.f), older = rig.Add(0.9f, 1.f);
		// Both start from the same speed, so any difference afterwards comes from their age alone.
		rig.P(born).m_v3Speed = rig.P(older).m_v3Speed = oCVec3(0.f, 5.f, 0.f);
		rig.Update();
		EXPECT_EQ(rig.P(born).m_v3Speed, c.m_v3WantNew) << c.m_szWhy;
		EXPECT_EQ(rig.P(older).m_v3Speed, c.m_v3WantOld) << c.m_szWhy << ": a particle of an earlier update keeps its speed";
	}
}
