// The shape emitter: each shape's draws in their fixed order (recomputed
// here from a copy of the generator), samples inside their volumes, the
// edge cases of radii, angles, speeds, frame interpolation and bounds, and
// the stored form with its versions.

#include <cfloat>
#include <cmath>
#include <string>

#include "Kernel/Numbers/oMath.h"
#include "Math/Vectors/oNoise.h"
#include "Math/Vectors/oQuaternion.h"
#include "ParticleTestSupport.h"
#include "Render/Particles/oShapeEmitter.h"
#include "Support/TestSerialization.h"

namespace
{
	// One shape emitter on a holder of its own, seeded, under an emit matrix
	// that turns and moves (so every point and speed goes through it).
	struct oSShapeRig
	{
		// The settings record comes from the class registry and belongs to the rig. The emitter is
		// created from it in the constructor and reads it live: the tests change the settings
		// after the rig is made.
		oC3dParticleEmitterSettings& m_oSettings = oTestNewRecord<oC3dParticleEmitterSettings>();
		oC3dParticleEmitter* m_pEmitter = nullptr;
		oCPartHolder3dObject m_oHolder;
		oCMatrix4 m_m4Emit;
		oCRandom m_oRandom = oCRandom(12345);

		oSShapeRig()
		{
			m_pEmitter = static_cast<oC3dParticleEmitter*>(m_oSettings.CreateRuntimeInstance());
			// The emitter draws from the rig's own generator, so a copy of m_oRandom taken just
			// before Emit yields the same numbers the emitter is about to use.
			m_pEmitter->SetRandom(&m_oRandom);
			m_m4Emit.SetRotation(oCVec3(0.3f, 1.1f, -0.4f));
			m_m4Emit.SetTranslation(oCVec3(1.f, 2.f, 3.f));
		}
		~oSShapeRig()
		{
			// The runtime object goes first, since it was made from the settings and may still
			// refer to them.
			oIRsRuntime::Destroy(m_pEmitter);
			oISerializable::DestroyObject(&m_oSettings);
		}
		// The result refers to a record inside the holder's tank; the tests read it before they
		// emit again on the same rig.
		oCParticleTankSprite const& Emit(oI3dParticleEmitter::oSEmitLerp const* lerp = nullptr)
		{
			oCPartEmitterParams p;
			p.m_oTime.m_fDelta = 1.f / 30.f;
			p.m_pHolder = &m_oHolder;
			p.m_pEmitMatrix = &m_m4Emit;
			oCParticleTankSprite* particle = m_pEmitter->Emit(p, lerp);
			EXPECT_NE(particle, nullptr);
			return *particle;
		}
		// The spawn point in emitter space.
		oCVec3 Local(oCParticleTankSprite const& p) const { return m_m4Emit.OrthoNormInvTransformPoint(p.m_v3Pos); }
	};

	void ExpectNear(oCVec3 const& a, oCVec3 const& b, float tolerance, char const* what)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tolerance) << what;
		EXPECT_NEAR(a.m_fY, b.m_fY, tolerance) << what;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance) << what;
	}

	oCQuaternion Turn(oCVec3 const& axis, float angle)
	{
		oCQuaternion q;
		q.SetFromAxisAngle(axis, angle);
		return q;
	}

	// Vectors of a squared length up to 3e-6 (length about 0.0017) come back unchanged, which
	// avoids dividing by something close to zero; a zero vector stays zero.
	oCVec3 Unit(oCVec3 v)
	{
		float const sq = v.GetSquareNorm();
		return sq > 3e-6f ? v * (1.f / std::sqrt(sq)) : v;
	}
} // namespace

// Takes over the base fixture's TearDown, which empties the tank, material and shader libraries
// after each test.
class ShapeEmitter : public oCParticleTest
{
};

// Every particle's position and speed are the draws of its shape in the
// stated order, computed here on a copy of the generator taken before the
// particle; later particles show the base's draws come after the shape's.
TEST_F(ShapeEmitter, SeededDrawsComeInTheShapesOrder)
{
	struct oSCase
	{
		char const* m_szWhy;
		oSShapeType::EType m_eShape;
		bool m_bOnSurface;
	};
	oSCase const cases[] = {
		{"box: three coordinates, then the speed", oSShapeType::Box, false},
		{"plain cone: three Euler draws, then the speed", oSShapeType::Cone, false},
		{"cylinder side: x, z, the height, then the speed", oSShapeType::Cylinder, true},
		{"cylinder volume: rejection in the square", oSShapeType::Cylinder, false},
		{"point: the cube jitter, then the speed", oSShapeType::Point, false},
		{"hemisphere volume: the direction, the distance", oSShapeType::Hemisphere, false},
		{"sphere surface: the direction only", oSShapeType::Sphere, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSShapeRig rig;
		oC3dParticleEmitterSettings& s = rig.m_oSettings;
		s.m_eShape = c.m_eShape;
		// Cylinder and spheres have a flag of their own; setting both lets one column of the table
		// serve every shape.
		s.m_bCylinderOnSurface = s.m_bSphereOnSurface = c.m_bOnSurface;
		s.m_oBox = {oCVec3(-1.f, 0.f, 2.f), oCVec3(1.f, 3.f, 4.f)};
		s.m_v3SpeedMean = oCVec3(2.f, 0.5f, 1.5f);
		s.m_v3SpeedBias = oCVec3(0.25f, 0.5f, 1.f);
		s.m_v3LocalOffset = oCVec3(0.5f, -0.5f, 0.25f);
		s.m_fRandomRadius = 0.75f;
		// Radius 0 selects the plain cone, whose particles start at one point and draw nothing for
		// the position. Another radius would give the truncated cone and other draws.
		s.m_fRadius = c.m_eShape == oSShapeType::Cone ? 0.f : 2.f;
		s.m_fHeight = 3.f;
		s.m_fConeAngle = 60.f;
		s.m_qRotation = Turn(oCVec3(0.f, 1.f, 0.f), 0.7f);
		oCMatrix4 const& m = rig.m_m4Emit;
		for (int n = 0; n < 3; ++n)
		{
			// Copied anew for each particle, so it starts where the last Emit stopped, the base's
			// draws included. Drawing from r does not advance the rig's generator.
			oCRandom r = rig.m_oRandom;
			oCVec3 p, v(0.f, 0.f, 0.f);
			// Turns a mean speed g into one relative to the direction d: g's X goes along d in the
			// XZ plane, its Y sideways in that plane, and its Z scales d's height. For d = (0, 0,
			// 1) and g = (2, 0.5, 1.5) the result is (0.5, 0, 2). With X and Z equal and Y at 0 it
			// is simply d times X.
			auto shaped = [](oCVec3 const& d, oCVec3 const& g) { return oCVec3(d.m_fX * g.m_fX + d.m_fZ * g.m_fY, d.m_fY * g.m_fZ, d.m_fZ * g.m_fX - d.m_fX * g.m_fY); };
			switch (c.m_eShape)
			{
			case oSShapeType::Box:
			{
				// The draws go into named variables because initialisers run from left to right,
				// while C++ leaves the order of function arguments open. Written straight into the
				// vector's constructor, x, y and z could swap their numbers.
				float const x = r.GetFloat(-1.f, 1.f), y = r.GetFloat(0.f, 3.f), z = r.GetFloat(2.f, 4.f);
				p = m.TransformPoint(oCVec3(x, y, z));
				// Drawn after the position; the other way round, both would use the wrong numbers.
				v = m.TransformVector(oCRandVec3::GetAround(r, s.m_v3SpeedMean, s.m_v3SpeedBias));
				break;
			}
			case oSShapeType::Cone:
			{
				p = m.TransformPoint(s.m_v3LocalOffset);
				// The setting is the full opening in degrees: 60 gives h = 30 degrees, about 0.524
				// radians, and each Euler angle then lies between -h and h.
				float const h = 60.f * 0.5f * c_fPi / 180.f;
				float const e1 = r.GetFloat(-1.f, 1.f), e2 = r.GetFloat(-1.f, 1.f), e3 = r.GetFloat(-1.f, 1.f);
				oCMatrix4 turn;
				turn.SetRotation(oCVec3(e1 * h, e2 * h, e3 * h));
				// The random turn is applied to the rotation's At axis, still in emitter space;
				// the emit matrix comes last.
				oCVec3 const d = Unit(turn.TransformVector(s.m_qRotation.ComputeAt()));
				v = m.TransformVector(shaped(d, oCRandVec3::GetAround(r, s.m_v3SpeedMean, s.m_v3SpeedBias)));
				break;
			}
			case oSShapeType::Cylinder:
			{
				// The side takes one pair and pushes it out to the unit circle. The volume repeats
				// pairs until one falls inside the circle, so the number of draws varies, and this
				// loop has to reject exactly what the emitter rejects or the height and speed
				// would be read from the wrong place.
				float x, z;
				if (c.m_bOnSurface)
				{
					x = r.GetFloat(-1.f, 1.f), z = r.GetFloat(-1.f, 1.f);
					float const l = std::sqrt(x * x + z * z);
					x /= l, z /= l;
				}
				else
					do
						x = r.GetFloat(-1.f, 1.f), z = r.GetFloat(-1.f, 1.f);
					while (std::sqrt(x * x + z * z) > 1.f);
				float const y = r.GetFloatAround(0.f, 0.5f);
				// The draws are for a unit shape: x and z are scaled by the radius 2, and y, from
				// -0.5 to 0.5, by the height 3, which gives -1.5 to 1.5 before the offset.
				p = m.TransformPoint(oCVec3(x * 2.f, y * 3.f, z * 2.f) + s.m_v3LocalOffset);
				// The speed uses the unscaled x, y and z, so radius and height do not change how
				// fast particles leave.
				v = m.TransformVector(shaped(oCVec3(x, y, z), oCRandVec3::GetAround(r, s.m_v3SpeedMean, s.m_v3SpeedBias)));
				break;
			}
			case oSShapeType::Point:
			{
				// The jitter is a cube around the offset, up to 0.75 on each axis, not a ball.
				float const x = r.GetFloat(-0.75f, 0.75f), y = r.GetFloat(-0.75f, 0.75f), z = r.GetFloat(-0.75f, 0.75f);
				p = m.TransformPoint(s.m_v3LocalOffset + oCVec3(x, y, z));
				v = m.TransformVector(oCRandVec3::GetAround(r, s.m_v3SpeedMean, s.m_v3SpeedBias));
				break;
			}
			default:
			{
				oCSpherical d;
				if (c.m_eShape == oSShapeType::Hemisphere)
					d.RandomizeOnHemisphere(r);
				else
					d.RandomizeOnSphere(r);
				oCVec3 nrm;
				nrm.Set(d);
				// On the surface the distance is not drawn at all. One extra draw there would
				// leave this particle right but shift the start of the next one.
				p = m.TransformPoint(nrm * (c.m_bOnSurface ? 2.f : 2.f * r.GetFloat(0.f, 1.f)));
				oCVec3 const& g = s.m_v3SpeedMean;
				// Unlike the shaped form above, Y takes the mean's X and Z together, and the bias
				// is not drawn. For the normal (0, 1, 0) and the mean (2, 0.5, 1.5) the upward
				// speed is 2 + 1.5 = 3.5.
				v = m.TransformVector(oCVec3(nrm.m_fX * g.m_fX + nrm.m_fZ * g.m_fY, nrm.m_fY * g.m_fZ + nrm.m_fY * g.m_fX, nrm.m_fZ * g.m_fX - nrm.m_fX * g.m_fY));
				break;
			}
			}
			oCParticleTankSprite const& particle = rig.Emit();
			ExpectNear(particle.m_v3Pos, p, 1e-4f, "position");
			ExpectNear(particle.m_v3Speed, v, 1e-4f, "speed");
		}
	}
}

// 10,000 particles of each shape, brought back into emitter space, lie in
// the shape's volume (or on its surface).
TEST_F(ShapeEmitter, SamplesLieInsideTheirShape)
{
	struct oSCase
	{
		char const* m_szWhy;
		oSShapeType::EType m_eShape;
		bool m_bOnSurface;
		float m_fRadius;
	};
	oSCase const cases[] = {
		{"box", oSShapeType::Box, false, 1.f},
		{"cone from a point", oSShapeType::Cone, false, 0.f},
		{"truncated cone: a disc across the axis", oSShapeType::Cone, false, 1.5f},
		{"truncated cone of a negative radius: still a disc", oSShapeType::Cone, false, -1.5f},
		{"cylinder side", oSShapeType::Cylinder, true, 2.f},
		{"cylinder volume", oSShapeType::Cylinder, false, 2.f},
		{"point cube: up to sqrt(3) r from the offset", oSShapeType::Point, false, 1.f},
		{"hemisphere surface: the upper half", oSShapeType::Hemisphere, true, 2.f},
		{"hemisphere volume", oSShapeType::Hemisphere, false, 2.f},
		{"sphere surface", oSShapeType::Sphere, true, 2.f},
		{"sphere volume", oSShapeType::Sphere, false, 2.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSShapeRig rig;
		oC3dParticleEmitterSettings& s = rig.m_oSettings;
		s.m_eShape = c.m_eShape;
		s.m_bCylinderOnSurface = s.m_bSphereOnSurface = c.m_bOnSurface;
		// The negative radius checks that its sign does not matter; the bounds below use the
		// absolute value.
		s.m_fRadius = c.m_fRadius;
		s.m_fHeight = 3.f;
		s.m_fRandomRadius = 0.5f;
		s.m_oBox = {oCVec3(-1.f, 0.f, 2.f), oCVec3(1.f, 3.f, 4.f)};
		// Box, hemisphere and sphere do not add the local offset to their points, as the draws
		// test shows, so it is zero for them.
		s.m_v3LocalOffset = c.m_eShape == oSShapeType::Hemisphere || c.m_eShape == oSShapeType::Sphere || c.m_eShape == oSShapeType::Box
								? oCVec3(0.f, 0.f, 0.f)
								: oCVec3(0.5f, -0.5f, 0.25f);
		s.m_qRotation = Turn(oCVec3(1.f, 0.f, 0.f), 0.5f);
		// Slack for rounding, since each point went through the emit matrix and back.
		float const e = 1e-4f;
		bool everyInside = true;
		// Stops at the first particle outside, so a broken shape reports one position instead of
		// thousands.
		for (int n = 0; n < 10000 && everyInside; ++n)
		{
			oCVec3 const p = rig.Local(rig.Emit());
			oCVec3 const q = p - s.m_v3LocalOffset;
			float const r = std::fabs(c.m_fRadius);
			switch (c.m_eShape)
			{
			case oSShapeType::Box:
				everyInside = p.m_fX >= -1.f - e && p.m_fX <= 1.f + e && p.m_fY >= -e && p.m_fY <= 3.f + e && p.m_fZ >= 2.f - e && p.m_fZ <= 4.f + e;
				break;
			case oSShapeType::Cone:
			{
				// Back in the rotation's frame the disc is the plane z = 0.
				oCVec3 const d = s.m_qRotation.InvTransformVector(q);
				// The rotated At axis is the disc's normal, so z must vanish and x and y stay
				// within the radius. For the cone from a point r is 0, and the test asks for a
				// point within 0.01 of the offset.
				everyInside = std::fabs(d.m_fZ) <= e && d.m_fX * d.m_fX + d.m_fY * d.m_fY <= r * r + e;
				break;
			}
			case oSShapeType::Cylinder:
			{
				float const rr = q.m_fX * q.m_fX + q.m_fZ * q.m_fZ;
				// The height is centred on the offset, so 3 allows 1.5 either way. The side
				// compares squared radii, hence the wider slack.
				everyInside = std::fabs(q.m_fY) <= 1.5f + e && (c.m_bOnSurface ? std::fabs(rr - r * r) <= 1e-3f : rr <= r * r + e);
				break;
			}
			// The bound is per axis, so a corner lies up to 0.5 * sqrt(3), about 0.87, from the
			// offset.
			case oSShapeType::Point: everyInside = std::fabs(q.m_fX) <= 0.5f + e && std::fabs(q.m_fY) <= 0.5f + e && std::fabs(q.m_fZ) <= 0.5f + e; break;
			default:
			{
				float const l = std::sqrt(p.GetSquareNorm());
				// Hemisphere and sphere are centred on the emitter's origin. The hemisphere must
				// also keep to y of 0 or more in emitter space, whatever way the emit matrix turns
				// it.
				everyInside = (c.m_bOnSurface ? std::fabs(l - r) <= 1e-3f : l <= r + e) && (c.m_eShape == oSShapeType::Sphere || p.m_fY >= -e);
				break;
			}
			}
			if (!everyInside)
				ADD_FAILURE() << "particle " << n << " at (" << p.m_fX << ", " << p.m_fY << ", " << p.m_fZ << ")";
		}
	}
}

TEST_F(ShapeEmitter, EdgeCases)
{
	oCVec3 const zero(0.f, 0.f, 0.f);
	{
		SCOPED_TRACE("a cone of angle 0 emits along its rotation's At axis");
		oSShapeRig rig;
		rig.m_oSettings.m_eShape = oSShapeType::Cone;
		rig.m_oSettings.m_fRadius = 0.f;
		rig.m_oSettings.m_fConeAngle = 0.f;
		rig.m_oSettings.m_qRotation = Turn(oCVec3(0.f, 1.f, 0.f), 1.f);
		// With X and Z both 4 and Y at 0 the speed is the direction times 4, so it can be compared
		// with the axis directly.
		rig.m_oSettings.m_v3SpeedMean = oCVec3(4.f, 0.f, 4.f);
		for (int n = 0; n < 5; ++n)
		{
			oCParticleTankSprite const& p = rig.Emit();
			ExpectNear(rig.Local(p), zero, 1e-5f, "at the offset");
			oCVec3 const at = rig.m_oSettings.m_qRotation.ComputeAt();
			ExpectNear(rig.m_m4Emit.OrthoNormInvTransformVector(p.m_v3Speed), oCVec3(at.m_fX * 4.f, at.m_fY * 4.f, at.m_fZ * 4.f), 1e-4f, "along the axis");
		}
	}
	{
		SCOPED_TRACE("a cone of 180 degrees turns each Euler angle by up to 90 degrees");
		oSShapeRig rig;
		rig.m_oSettings.m_eShape = oSShapeType::Cone;
		rig.m_oSettings.m_fRadius = 0.f;
		rig.m_oSettings.m_fConeAngle = 180.f;
		rig.m_oSettings.m_v3SpeedMean = oCVec3(1.f, 0.f, 1.f);
		// Taken before the emission, as the three Euler draws are the first numbers this shape
		// uses.
		oCRandom r = rig.m_oRandom;
		float const e1 = r.GetFloat(-1.f, 1.f), e2 = r.GetFloat(-1.f, 1.f), e3 = r.GetFloat(-1.f, 1.f);
		oCMatrix4 turn;
		// Half of 180 degrees is pi / 2, the factor for each draw between -1 and 1.
		turn.SetRotation(oCVec3(e1, e2, e3) * (c_fPi * 0.5f));
		oCVec3 const d = Unit(turn.TransformVector(oCVec3(0.f, 0.f, 1.f)));
		ExpectNear(rig.m_m4Emit.OrthoNormInvTransformVector(rig.Emit().m_v3Speed), d, 1e-4f, "the turned axis");
	}
	for (oSShapeType::EType shape : {oSShapeType::Cylinder, oSShapeType::Hemisphere, oSShapeType::Sphere})
	{
		SCOPED_TRACE(testing::Message() << oSShapeType::GetLabel(shape) << " of radius 0: at the origin, the speed along a random unit normal");
		oSShapeRig rig;
		rig.m_oSettings.m_eShape = shape;
		rig.m_oSettings.m_fRadius = 0.f;
		rig.m_oSettings.m_v3LocalOffset = oCVec3(0.f, 1.f, 0.f);
		// Both means amount to 3 times the normal. The spheres' Y already takes X and Z together,
		// so Z stays 0 there; the cylinder's Y takes Z alone and needs the 3 in both.
		rig.m_oSettings.m_v3SpeedMean = oCVec3(3.f, 0.f, shape == oSShapeType::Cylinder ? 3.f : 0.f);
		oCParticleTankSprite const& p = rig.Emit();
		ExpectNear(rig.Local(p), shape == oSShapeType::Cylinder ? oCVec3(0.f, 1.f, 0.f) : zero, 1e-5f, "the origin (the cylinder's offset)");
		EXPECT_NEAR(std::sqrt(p.m_v3Speed.GetSquareNorm()), 3.f, 1e-4f) << "3 along a unit normal";
	}
	for (oSShapeType::EType shape : {oSShapeType::Hemisphere, oSShapeType::Sphere})
	{
		SCOPED_TRACE(testing::Message() << oSShapeType::GetLabel(shape) << " without a mean speed: motionless whatever the bias");
		oSShapeRig rig;
		rig.m_oSettings.m_eShape = shape;
		// The spheres scale their normal by the mean alone. With a mean of zero every term is
		// zero, so the comparison can be exact.
		rig.m_oSettings.m_v3SpeedBias = oCVec3(5.f, 5.f, 5.f);
		EXPECT_EQ(rig.Emit().m_v3Speed, zero);
	}
	{
		SCOPED_TRACE("None emits as Point but leaves the bounds as they were");
		// Both rigs start from the same seed, so equal draws give bit-equal results. The first
		// keeps the settings' default shape, which is None.
		oSShapeRig none, point;
		for (oSShapeRig* rig : {&none, &point})
		{
			rig->m_oSettings.m_fRandomRadius = 0.5f;
			rig->m_oSettings.m_v3SpeedMean = oCVec3(1.f, 2.f, 3.f);
		}
		point.m_oSettings.m_eShape = oSShapeType::Point;
		oCParticleTankSprite const &a = none.Emit(), &b = point.Emit();
		EXPECT_EQ(a.m_v3Pos, b.m_v3Pos);
		EXPECT_EQ(a.m_v3Speed, b.m_v3Speed);
		// A box no emitter would produce here, so that one left untouched can be recognised. Point
		// then yields (1, 2, 3) less 0.5 on each axis.
		oCBox3 box{oCVec3(7.f, 7.f, 7.f), oCVec3(8.f, 8.f, 8.f)};
		none.m_pEmitter->GetLocalBox(box, none.m_m4Emit);
		EXPECT_EQ(box.m_v3Min, oCVec3(7.f, 7.f, 7.f));
		point.m_pEmitter->GetLocalBox(box, point.m_m4Emit);
		EXPECT_EQ(box.m_v3Min, oCVec3(0.5f, 1.5f, 2.5f)) << "the translation less the jitter";
	}
	{
		SCOPED_TRACE("interpolation between frames");
		oSShapeRig rig;
		rig.m_oSettings.m_eShape = oSShapeType::Point;
		rig.m_oSettings.m_bInterpolateBetweenFrames = true;
		oCVec3 const first = rig.m_m4Emit.GetTranslation();
		// The flag marks the frame's last particle, after which the emitter's position is
		// recorded. The ratio says how far back towards the recorded position a particle is
		// placed.
		oI3dParticleEmitter::oSEmitLerp const last{true, 1.f}, half{false, 0.5f};
		EXPECT_EQ(rig.Emit(&last).m_v3Pos, first) << "nothing recorded: no offset";
		EXPECT_EQ(rig.m_pEmitter->m_v3LastPos, first) << "recorded at the frame's last particle";
		rig.m_m4Emit.SetTranslation(oCVec3(5.f, 2.f, 3.f));
		// The recorded position is (1, 2, 3) and the emitter now stands at x = 5, so half way back
		// is x = 3. This has to come before the next call, which replaces the record.
		ExpectNear(rig.Emit(&half).m_v3Pos, oCVec3(3.f, 2.f, 3.f), 1e-5f, "half way back");
		// The old record is used first and overwritten afterwards: the particle lands at x = 1,
		// and x = 5 is recorded for the next frame.
		ExpectNear(rig.Emit(&last).m_v3Pos, first, 1e-5f, "ratio 1: the previous frame's position");
		rig.m_m4Emit.SetTranslation(oCVec3(7.f, 2.f, 3.f));
		// Without a lerp the particle goes all the way back to the record, to x = 5 and not to the
		// emitter's 7.
		ExpectNear(rig.Emit().m_v3Pos, oCVec3(5.f, 2.f, 3.f), 1e-5f, "a burst after a run: the last recorded position");
	}
}

namespace
{
	// The stored form of a shape emitter's settings, written by the current
	// version, with its own class at another version and the rotation's
	// line (the last four floats) left out when asked.
	std::string StoredAt(oC3dParticleEmitterSettings& s, char const* version, bool withRotation)
	{
		std::string text = oTestSaveObject(s, false);
		size_t const cls = text.find("[282566515](1.1)");
		EXPECT_NE(cls, std::string::npos);
		// 16 is the length of the tag searched for: 11 characters for the bracketed class number
		// and 5 for "(1.1)".
		text.replace(cls, 16, std::string("[282566515](") + version + ")");
		if (!withRotation)
			for (int n = 0; n < 4; ++n)
			{
				// Finds the start of the last float line and removes it up to and including its
				// line break. Four rounds take away exactly the rotation as long as it is the last
				// thing stored in floats; a float field added behind it would be cut instead.
				size_t const end = text.rfind("f|(null)=");
				text.erase(end, text.find('\n', end) + 1 - end);
			}
		return text;
	}
} // namespace

TEST_F(ShapeEmitter, StoredFormsAndVersions)
{
	oC3dParticleEmitterSettings& s = oTestNewRecord<oC3dParticleEmitterSettings>();
	s.m_eShape = oSShapeType::Cone;
	s.m_v3SpeedMean = oCVec3(1.f, 2.f, 3.f);
	s.m_oBox = {oCVec3(-1.f, -2.f, -3.f), oCVec3(1.f, 2.f, 3.f)};
	s.m_fConeAngle = 45.f;
	s.m_fRadius = 0.5f;
	s.m_bSphereOnSurface = false;
	s.m_qRotation = Turn(oCVec3(0.f, 1.f, 0.f), 0.7f);
	for (bool binary : {false, true})
	{
		// A new record for each form, so nothing read from the text can hide a field the binary
		// form lost.
		oC3dParticleEmitterSettings& back = oTestNewRecord<oC3dParticleEmitterSettings>();
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(s, binary), binary));
		EXPECT_EQ(back.m_eShape, oSShapeType::Cone);
		EXPECT_EQ(back.m_v3SpeedMean, s.m_v3SpeedMean);
		EXPECT_EQ(back.m_oBox.m_v3Min, s.m_oBox.m_v3Min);
		EXPECT_EQ(back.m_fConeAngle, 45.f);
		EXPECT_EQ(back.m_fRadius, 0.5f);
		EXPECT_FALSE(back.m_bSphereOnSurface);
		EXPECT_EQ(back.m_qRotation.ComputeAt(), s.m_qRotation.ComputeAt());
		oISerializable::DestroyObject(&back);
	}

	oC3dParticleEmitterSettings& old = oTestNewRecord<oC3dParticleEmitterSettings>();
	// The version decides whether the four floats are expected. This load and the next get the
	// same shortened data and differ in the tag alone: 1.0 must load and 1.1 must fail.
	ASSERT_TRUE(oTestLoadObject(old, StoredAt(s, "1.0", false), false));
	EXPECT_EQ(old.m_fRadius, 0.5f) << "the fields before the rotation";
	EXPECT_EQ(old.m_qRotation.ComputeAt(), oCVec3(0.f, 0.f, 1.f)) << "1.0 has no rotation: the cone's axis is +Z";
	oISerializable::DestroyObject(&old);

	oC3dParticleEmitterSettings& cut = oTestNewRecord<oC3dParticleEmitterSettings>();
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(cut, StoredAt(s, "1.1", false), false)) << "1.1 without its rotation is short";
	testing::internal::GetCapturedStderr();
	// A refused load does not free the record; it still belongs to the test.
	oISerializable::DestroyObject(&cut);
	oISerializable::DestroyObject(&s);
}

TEST_F(ShapeEmitter, AnUnknownShapeIsRefused)
{
	oC3dParticleEmitterSettings& s = oTestNewRecord<oC3dParticleEmitterSettings>();
	s.m_eShape = oSShapeType::Sphere;
	std::string text = oTestSaveObject(s, false);
	std::string const six = oTestSaveObject(s, false);
	// Saving the same settings with a neighbouring shape lets the test find the shape's line by
	// comparison, without knowing the field's place in the format.
	s.m_eShape = oSShapeType::Hemisphere;
	std::string const five = oTestSaveObject(s, false);
	// The one line where the two forms differ holds the shape.
	size_t at = 0;
	while (at < six.size() && six[at] == five[at])
		++at;
	// The search goes back from the first difference to the line break before it. If there is
	// none, npos + 1 wraps to 0, the start of the text.
	size_t const line = six.rfind('\n', at) + 1;
	std::string const shapeLine = six.substr(line, six.find('\n', line) - line);
	ASSERT_NE(shapeLine.find('6'), std::string::npos) << shapeLine;
	// The last 6 on the line is the value, so a 6 in what precedes it is left alone. One character
	// replaces one, and the rest of the text stays as it was.
	text.replace(line + shapeLine.rfind('6'), 1, "9");
	oC3dParticleEmitterSettings& back = oTestNewRecord<oC3dParticleEmitterSettings>();
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(back, text, false));
	// Being refused is not enough: the report must name the shape, which rules out a failure for
	// some other reason.
	EXPECT_NE(testing::internal::GetCapturedStderr().find("shape"), std::string::npos) << "said why";
	oISerializable::DestroyObject(&back);
	oISerializable::DestroyObject(&s);
}
