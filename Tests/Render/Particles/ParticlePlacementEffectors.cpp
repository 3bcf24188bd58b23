// The placement effectors on particle records: the force position (with
// the tank's own step after it, and the particles it keeps young), the move
// to origin, the noise displacement, and the wind read from the scene's
// weather.

#include <cmath>
#include <limits>

#include "Basis/oWeatherSceneContext.h"
#include "Math/Vectors/oNoise.h"
#include "ParticleTestSupport.h"
#include "Render/Particles/Motion/oParticlePlacementEffectors.h"

namespace
{
	// The weather of a bare scene, added for the test's life.
	struct oSWindyScene
	{
		oIGameScene m_oScene;
		// The context comes from oNew and is not deleted here by hand: the destructor gives it
		// back through the scene. References to it hold only as long as this object lives.
		oCWeatherSceneContext& m_oWeather = *oNew<oCWeatherSceneContext>();
		oSWindyScene() { m_oScene.AddSceneContext(m_oWeather); }
		~oSWindyScene() { m_oScene.DestroySceneContext(m_oWeather); }
	};
} // namespace

TEST(ParticlePlacementEffectors, ForcePositionThenTheTankStep)
{
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bHeal;
		// The third life, 0.10005, lies 5e-5 above one step of 0.1 s, inside the 1e-4 margin its
		// label names, so keeping the particle young does not save it.
		float m_fLife;
		bool m_bLives; // after 20 updates of 0.1 s
	} const cases[] = {
		{"healing (the default), it dies at its time", true, 0.5f, false},
		{"kept young it never dies of age", false, 0.5f, true},
		{"kept young, a life of one frame plus 1e-4 still ends", false, 0.1f + 5e-5f, false},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorForcePositionSettings> rig;
		rig.m_oSettings.m_v3PointPosition = oCVec3(1.f, 2.f, 3.f);
		rig.m_oSettings.m_bHealWhileUpdated = c.m_bHeal;
		// The point is given in the emitter's space: x becomes 1 + 10 = 11, while y and z pass
		// through unchanged.
		rig.m_m4Emit.SetTranslation(oCVec3(10.f, 0.f, 0.f));
		rig.Add(c.m_fLife, c.m_fLife);
		rig.P(0).m_v3Speed = oCVec3(0.f, 6.f, 0.f);
		oSTime const time{0.1f, 0.f};
		int update = 0;
		// Twenty steps make 2 s, four times the life of 0.5, so a particle still there at the end
		// has outlived its age. The loop stops as soon as the tank is empty, because there is then
		// no record 0 to read.
		for (; update < 20 && rig.m_oTank.GetParticleCount() != 0; ++update)
		{
			// The effector sets the position first and the tank then moves it by speed times dt, 2
			// + 6 * 0.1 = 2.6. As the point is written anew in each round, y stays at 2.6 and does
			// not climb to 3.2 in the second.
			rig.Update();
			rig.m_oTank.UpdateParticlePositionAndLife(time);
			// The step just made may have removed the particle, so the count is asked again before
			// the record is read.
			if (rig.m_oTank.GetParticleCount() != 0)
			{
				EXPECT_NEAR(rig.P(0).m_v3Pos.m_fY, 2.6f, 1e-5f) << c.m_szWhy << ": the point, then its velocity times dt";
				EXPECT_NEAR(rig.P(0).m_v3Pos.m_fX, 11.f, 1e-5f) << c.m_szWhy << ": through the emit matrix";
			}
		}
		EXPECT_EQ(rig.m_oTank.GetParticleCount() != 0, c.m_bLives) << c.m_szWhy << " (" << update << " updates)";
	}
}

TEST(ParticlePlacementEffectors, MoveToOrigin)
{
	oSTEffectorRig<oC3dParticleEffectorMoveToOriginSettings> rig;
	// The offset of 5 is there to be ignored: were the emit matrix applied, the particle would
	// land on (5, 5, 5).
	rig.m_m4Emit.SetTranslation(oCVec3(5.f, 5.f, 5.f));
	unsigned const i = rig.Add(1.f, 1.f);
	rig.P(i).m_v3Pos = oCVec3(3.f, -2.f, 1.f);
	rig.Update();
	EXPECT_EQ(rig.P(i).m_v3Pos, oCVec3(0.f)) << "no matrix applied";
	oCMatrix4 placed;
	placed.SetTranslation(oCVec3(1.f, 2.f, 3.f));
	// SetTransform is reached through the concrete effector class. The cast has no check at run
	// time and relies on the rig having built its effector from the move to origin settings.
	static_cast<oC3dParticleEffectorMoveToOrigin*>(rig.m_pEffector)->SetTransform(placed);
	rig.Update();
	EXPECT_EQ(rig.P(i).m_v3Pos, oCVec3(1.f, 2.f, 3.f)) << "a caller's origin";
}

TEST(ParticlePlacementEffectors, Noise)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fFactor, m_fDelta;
		bool m_bMoves;
	} const cases[] = {
		{"factor 1 over 1/60 s", 1.f, 1.f / 60.f, true},
		{"factor -3 over 0.5 s", -3.f, 0.5f, true},
		{"factor 0 moves nothing", 0.f, 0.1f, false},
		{"dt 0 moves nothing", 1.f, 0.f, false},
		{"a factor of no number moves nothing", std::numeric_limits<float>::quiet_NaN(), 0.1f, false},
	};
	// Perlin noise is 0 where all coordinates are whole numbers. These starts lie between the
	// lattice points, so the samples have something to give.
	oCVec3 const starts[] = {oCVec3(0.3f, 1.7f, -2.2f), oCVec3(10.1f, 0.4f, 3.9f), oCVec3(-5.5f, -0.25f, 0.75f)};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorNoiseSettings> rig;
		rig.m_oSettings.m_fFactor = c.m_fFactor;
		rig.m_oContext.m_oTime.m_fDelta = c.m_fDelta;
		// The particles are added in the order of the starts, which lets index k below stand for
		// both the record and its start.
		for (oCVec3 const& p : starts)
			rig.P(rig.Add(1.f, 1.f)).m_v3Pos = p;
		rig.Update();
		for (unsigned k = 0; k < 3; ++k)
		{
			SCOPED_TRACE(testing::Message() << c.m_szWhy << ", particle " << k);
			// The noise is sampled at the position before the move, so the expected values are
			// worked out from the start and not from the record.
			oCVec3 const& p = starts[k];
			oCVec3 const d = rig.P(k).m_v3Pos - p;
			if (!c.m_bMoves)
			{
				// The comparison is exact, and a position turned into a NaN would fail it too,
				// since a NaN equals nothing.
				EXPECT_EQ(rig.P(k).m_v3Pos, p);
				continue;
			}
			float const a = oCPerlinNoise3d::Noise(p.m_fX + 100.f, p.m_fY, p.m_fZ) * c.m_fFactor;
			float const b = oCPerlinNoise3d::Noise(p.m_fX, p.m_fY + 100.f, p.m_fZ) * c.m_fFactor;
			float const n = oCPerlinNoise3d::Noise(p.m_fX, p.m_fY, p.m_fZ) * c.m_fFactor;
			// The move is built from differences of three samples: with n 0.1, a 0.3 and b -0.2 it
			// is (0.3, 0.2, -0.5) times dt. Each sample enters once with plus and once with minus,
			// which is why the components add up to 0.
			EXPECT_NEAR(d.m_fX, (n - b) * c.m_fDelta, 1e-5f);
			EXPECT_NEAR(d.m_fY, (a - n) * c.m_fDelta, 1e-5f);
			EXPECT_NEAR(d.m_fZ, (b - a) * c.m_fDelta, 1e-5f);
			EXPECT_NEAR(d.m_fX + d.m_fY + d.m_fZ, 0.f, 1e-5f) << "perpendicular to (1, 1, 1)";
			// A noise of 0 everywhere would satisfy all the checks above, so the particle must
			// also have moved.
			EXPECT_GT(d.GetSquareNorm(), 0.f);
		}
	}
}

TEST(ParticlePlacementEffectors, Wind)
{
	float const pi = 3.14159265f;
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bScene, m_bWeather, m_bActive;
		oCVec3 m_v3Direction;
		float m_fDelta;
		// A direction of length 3 gives the same push as one of length 1, because it is normalised
		// before use, except below the small threshold that one case tries.
		oCVec3 m_v3Want; // the move of a particle at the origin, time pi/2, force 0.5, w 1, factor 2
	} const cases[] = {
		// A = -pi/2: ux = 1 * 0.5 * ((sin(-pi/2) + 1) / 2 + (sin(-pi/2) + 1) / 2) = 0; with dz: B = -pi/2, cos 0 -> 0 too.
		{"along +X at phase -pi/2: no push", true, true, true, oCVec3(1.f, 0.f, 0.f), 1.f / 60.f, oCVec3(0.f)},
		// A = +pi/2 (dx <= 0): ux = -1 * 0.5 * (1 + 1) = -1; times S 0.5, factor 2, dt*60 = 1.
		{"along -X pushes along -X", true, true, true, oCVec3(-3.f, 0.f, 0.f), 1.f / 60.f, oCVec3(-1.f, 0.f, 0.f)},
		{"half the frame time, half the push", true, true, true, oCVec3(-3.f, 0.f, 0.f), 1.f / 120.f, oCVec3(-0.5f, 0.f, 0.f)},
		{"dt 0 blows nothing", true, true, true, oCVec3(-3.f, 0.f, 0.f), 0.f, oCVec3(0.f)},
		{"straight up moves nothing", true, true, true, oCVec3(0.f, 1.f, 0.f), 1.f / 60.f, oCVec3(0.f)},
		// |d|^2 = 1e-6: used as it is; B = pi/2 (dz <= 0) gives uz = dz * 0.5 * (cos(pi/2) + cos(pi/2)) = 0,
		// A = pi/2 gives ux = dx * 0.5 * 2 = dx.
		{"a direction below the threshold is used unnormalised", true, true, true, oCVec3(-0.001f, 0.f, 0.f), 1.f / 60.f,
			oCVec3(-0.001f, 0.f, 0.f)},
		{"wind off", true, true, false, oCVec3(-3.f, 0.f, 0.f), 1.f / 60.f, oCVec3(0.f)},
		{"no weather", true, false, true, oCVec3(-3.f, 0.f, 0.f), 1.f / 60.f, oCVec3(0.f)},
		{"no scene", false, true, true, oCVec3(-3.f, 0.f, 0.f), 1.f / 60.f, oCVec3(0.f)},
	};
	for (oSCase const& c : cases)
	{
		oSWindyScene windy;
		oIGameScene bare;
		oSTEffectorRig<oC3dParticleEffectorWindSettings> rig;
		rig.m_oSettings.m_fFactor = 2.f;
		// The rows without a scene or without weather still fill in an active wind below, so the
		// missing link alone is what stops the push.
		rig.m_oContext.m_pContextScene = c.m_bScene ? (c.m_bWeather ? &windy.m_oScene : &bare) : nullptr;
		rig.m_oContext.m_oTime.m_fDelta = c.m_fDelta;
		rig.m_oContext.m_oTime.m_fCurrent = pi / 2.f;
		// This refers into the context that the scene holds, so the values written here are the
		// ones the effector finds when it goes through the scene.
		oCWeatherSceneContext::oSEnvironmentDatas& wind = windy.m_oWeather.m_oEnvironment;
		wind.m_v3WindDirection = c.m_v3Direction;
		wind.m_fWindForce = 0.5f;
		wind.m_fWindAngularFrequency = 1.f;
		wind.m_bWindActive = c.m_bActive;
		unsigned const i = rig.Add(1.f, 1.f);
		rig.Update();
		EXPECT_NEAR(rig.P(i).m_v3Pos.m_fX, c.m_v3Want.m_fX, 1e-5f) << c.m_szWhy;
		// The height is compared exactly: the wind has no vertical part, even when its direction
		// points straight up.
		EXPECT_EQ(rig.P(i).m_v3Pos.m_fY, 0.f) << c.m_szWhy;
		EXPECT_NEAR(rig.P(i).m_v3Pos.m_fZ, c.m_v3Want.m_fZ, 1e-5f) << c.m_szWhy;
	}
}

TEST(ParticlePlacementEffectors, WindAlongZSwingsBothWays)
{
	oSWindyScene windy;
	oCWeatherSceneContext::oSEnvironmentDatas& wind = windy.m_oWeather.m_oEnvironment;
	wind.m_v3WindDirection = oCVec3(0.f, 0.f, 2.f);
	wind.m_fWindForce = 1.f;
	// A frequency of 0 takes the time out of the phase, so the position alone decides the push.
	wind.m_fWindAngularFrequency = 0.f;
	wind.m_bWindActive = true;
	// Factor and time step keep their defaults. The expected move of 1 needs factor * dt * 60 to
	// be 1, so a change to either default shows up here.
	oSTEffectorRig<oC3dParticleEffectorWindSettings> rig;
	rig.m_oContext.m_pContextScene = &windy.m_oScene;
	unsigned const at0 = rig.Add(1.f, 1.f), atPi = rig.Add(1.f, 1.f);
	// The second particle differs from the first in z alone, where the cosine has gone from 1 to
	// -1.
	rig.P(atPi).m_v3Pos = oCVec3(0.f, 0.f, 3.14159265f);
	rig.Update();
	// dz 1: uz = 0.5 (cos z + cos 2x): 1 at the origin, (-1 + 1) / 2 = 0 at z = pi.
	EXPECT_NEAR(rig.P(at0).m_v3Pos.m_fZ, 1.f, 1e-5f);
	// The start is taken off again, so what is compared is the move and not the position.
	EXPECT_NEAR(rig.P(atPi).m_v3Pos.m_fZ - 3.14159265f, 0.f, 1e-5f);
	EXPECT_EQ(rig.P(at0).m_v3Pos.m_fX, 0.f) << "no X in the direction";
}
