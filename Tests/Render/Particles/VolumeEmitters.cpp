// The point, box, sphere and cylinder emitters: samples inside their
// volumes, the edge cases of degenerate extents, zero speeds, rim and inner
// normals, relative heights and zero radii, the editor's speed bias, and
// their stored forms, typed field by field.

#include <cmath>
#include <string>

#include "ParticleRecordText.h"
#include "ParticleTestSupport.h"
#include "Render/Particles/oParticleVolumeEmitters.h"
#include "Support/TestSerialization.h"

namespace
{
	// One emitter of settings class TSettings on a holder of its own, seeded,
	// under an emit matrix that turns and moves.
	template <class TSettings>
	struct oSTVolumeRig
	{
		// Declared before the emitter, whose initialiser uses it; members are initialised in the
		// order of their declaration.
		TSettings& m_oSettings = oTestNewRecord<TSettings>();
		oI3dParticleEmitter* m_pEmitter = static_cast<oI3dParticleEmitter*>(m_oSettings.CreateRuntimeInstance());
		oCPartHolder3dObject m_oHolder;
		oCMatrix4 m_m4Emit;
		// A fixed seed, so a failing sample comes back on the next run. The emitter is given the
		// address of this member, so a rig must stay where it was built.
		oCRandom m_oRandom = oCRandom(777);

		oSTVolumeRig()
		{
			// With a matrix that turns and moves, emitter space and world space differ everywhere.
			// A test that passes in emitter space thus also shows that the emitter applied the
			// matrix.
			m_pEmitter->SetRandom(&m_oRandom);
			m_m4Emit.SetRotation(oCVec3(0.3f, 1.1f, -0.4f));
			m_m4Emit.SetTranslation(oCVec3(1.f, 2.f, 3.f));
		}
		~oSTVolumeRig()
		{
			// The emitter goes before the settings it was made from.
			oIRsRuntime::Destroy(m_pEmitter);
			oISerializable::DestroyObject(&m_oSettings);
		}
		oCParticleTankSprite const& Emit(oI3dParticleEmitter::oSEmitLerp const* lerp = nullptr)
		{
			oCPartEmitterParams p;
			p.m_pHolder = &m_oHolder;
			p.m_pEmitMatrix = &m_m4Emit;
			oCParticleTankSprite* particle = m_pEmitter->Emit(p, lerp);
			EXPECT_NE(particle, nullptr);
			return *particle;
		}
		// Position and speed back in emitter space.
		oCVec3 Local(oCParticleTankSprite const& p) const { return m_m4Emit.OrthoNormInvTransformPoint(p.m_v3Pos); }
		// A speed is turned back but not moved back; as a point it would lose the translation (1,
		// 2, 3) too. Both inverses are the simple orthonormal kind, so the emit matrix must hold
		// no scale.
		oCVec3 LocalSpeed(oCParticleTankSprite const& p) const { return m_m4Emit.OrthoNormInvTransformVector(p.m_v3Speed); }
	};

	// The length across the Y axis, which is the axis of the cylinder: its distance for a
	// position, its radial part for a speed.
	float Horizontal(oCVec3 const& v) { return std::sqrt(v.m_fX * v.m_fX + v.m_fZ * v.m_fZ); }

	// Leaves room for the rounding of a trip through the emit matrix and back.
	constexpr float c_fEps = 1e-4f;
	constexpr unsigned c_uSpawns = 10000;
} // namespace

class VolumeEmitters : public oCParticleTest
{
};

// Ten thousand spawns of each emitter stay inside its volume (and on the
// surface when asked), in emitter space.
TEST_F(VolumeEmitters, TenThousandSpawnsStayInsideTheirVolume)
{
	{
		SCOPED_TRACE("point: the cube of the jitter radius about the offset");
		oSTVolumeRig<oC3dParticleEmitterPointSettings> rig;
		rig.m_oSettings.m_fRandomRadius = 0.5f;
		rig.m_oSettings.m_v3LocalOffset = oCVec3(1.f, -2.f, 0.5f);
		for (unsigned i = 0; i < c_uSpawns; ++i)
		{
			// The jitter is a cube and not a ball, so each axis is checked alone: an offset of
			// (0.5, 0.5, 0.5) has length 0.87 and is still valid.
			oCVec3 const d = rig.Local(rig.Emit()) - rig.m_oSettings.m_v3LocalOffset;
			ASSERT_LE(std::fabs(d.m_fX), 0.5f + c_fEps);
			ASSERT_LE(std::fabs(d.m_fY), 0.5f + c_fEps);
			ASSERT_LE(std::fabs(d.m_fZ), 0.5f + c_fEps);
		}
	}
	{
		SCOPED_TRACE("box: inside the extent");
		oSTVolumeRig<oC3dParticleEmitterBoxSettings> rig;
		// The three axes have different ranges, so swapped axes would put samples outside.
		rig.m_oSettings.m_oExtent = {oCVec3(-1.f, 0.f, 2.f), oCVec3(1.f, 3.f, 4.f)};
		for (unsigned i = 0; i < c_uSpawns; ++i)
		{
			oCVec3 const p = rig.Local(rig.Emit());
			ASSERT_TRUE(p.m_fX >= -1.f - c_fEps && p.m_fX <= 1.f + c_fEps && p.m_fY >= -c_fEps && p.m_fY <= 3.f + c_fEps && p.m_fZ >= 2.f - c_fEps &&
						p.m_fZ <= 4.f + c_fEps);
		}
	}
	for (bool surface : {true, false})
	{
		SCOPED_TRACE(surface ? "sphere surface: at the radius" : "sphere volume: within the radius");
		oSTVolumeRig<oC3dParticleEmitterSphereSettings> rig;
		rig.m_oSettings.m_fRadius = 2.f;
		rig.m_oSettings.m_bOnSurface = surface;
		// Starts at the largest distance a sample may have and only shrinks.
		float nearest = 2.f;
		for (unsigned i = 0; i < c_uSpawns; ++i)
		{
			float const r = rig.Local(rig.Emit()).GetNorm();
			// An ASSERT ends the test at the first bad sample, where an EXPECT could report ten
			// thousand failures.
			ASSERT_LE(r, 2.f + c_fEps);
			if (surface)
			{
				ASSERT_NEAR(r, 2.f, c_fEps);
			}
			nearest = std::min(nearest, r);
		}
		if (!surface)
		{
			// No matter of luck: were the samples spread evenly by volume, (0.5 / 2)^3 = 1/64 of
			// them, about 156 of the 10000, would lie this close to the centre.
			EXPECT_LT(nearest, 0.5f) << "the inside is filled, not only the shell";
		}
	}
	for (bool rim : {true, false})
	{
		SCOPED_TRACE(rim ? "cylinder rim: at the radius, within the height" : "cylinder volume: within the radius and the height");
		oSTVolumeRig<oC3dParticleEmitterCylinderSettings> rig;
		rig.m_oSettings.m_fRadius = 2.f;
		rig.m_oSettings.m_fHeight = 3.f;
		// Set, this flag puts the samples on the rim; cleared, they fill the disc.
		rig.m_oSettings.m_bCorrolarPosition = rim;
		for (unsigned i = 0; i < c_uSpawns; ++i)
		{
			oCVec3 const p = rig.Local(rig.Emit());
			ASSERT_LE(Horizontal(p), 2.f + c_fEps);
			if (rim)
			{
				ASSERT_NEAR(Horizontal(p), 2.f, c_fEps);
			}
			// The height is centred on the emitter's origin: 3 reaches from -1.5 to 1.5.
			ASSERT_LE(std::fabs(p.m_fY), 1.5f + c_fEps);
		}
	}
}

TEST_F(VolumeEmitters, EdgeCases)
{
	{
		SCOPED_TRACE("a degenerate box spawns at its one point");
		oSTVolumeRig<oC3dParticleEmitterBoxSettings> rig;
		// Minimum and maximum are equal, so each random range has no width and has to give back
		// its own bound.
		rig.m_oSettings.m_oExtent = {oCVec3(0.5f, -1.f, 2.f), oCVec3(0.5f, -1.f, 2.f)};
		for (int i = 0; i < 20; ++i)
		{
			oCVec3 const p = rig.Local(rig.Emit());
			EXPECT_NEAR(p.m_fX, 0.5f, c_fEps);
			EXPECT_NEAR(p.m_fY, -1.f, c_fEps);
			EXPECT_NEAR(p.m_fZ, 2.f, c_fEps);
		}
	}
	{
		SCOPED_TRACE("sphere and cylinder of no speed emit resting particles");
		oSTVolumeRig<oC3dParticleEmitterSphereSettings> sphere;
		oSTVolumeRig<oC3dParticleEmitterCylinderSettings> cylinder;
		for (int i = 0; i < 20; ++i)
		{
			EXPECT_EQ(sphere.Emit().m_v3Speed, oCVec3(0.f, 0.f, 0.f));
			EXPECT_EQ(cylinder.Emit().m_v3Speed, oCVec3(0.f, 0.f, 0.f));
		}
	}
	{
		SCOPED_TRACE("sphere speed has no spread: along the unit normal, times the speed");
		oSTVolumeRig<oC3dParticleEmitterSphereSettings> rig;
		rig.m_oSettings.m_v3ShapeSpeed = oCVec3(3.f, 0.f, 0.f);
		rig.m_oSettings.m_fRadius = 2.f;
		for (int i = 0; i < 50; ++i)
		{
			oCParticleTankSprite const& p = rig.Emit();
			// The speed is 3 along the normal, and the normal is the position over the radius 2,
			// so the factor is 3 / 2. A particle at (2, 0, 0) leaves at (3, 0, 0).
			oCVec3 const expected = rig.Local(p) * 1.5f; // position is the normal times 2
			oCVec3 const v = rig.LocalSpeed(p);
			EXPECT_NEAR(v.m_fX, expected.m_fX, 1e-3f);
			EXPECT_NEAR(v.m_fY, expected.m_fY, 1e-3f);
			EXPECT_NEAR(v.m_fZ, expected.m_fZ, 1e-3f);
		}
	}
	for (bool rim : {true, false})
	{
		SCOPED_TRACE(rim ? "cylinder rim: the horizontal normal is unit" : "cylinder inside: the horizontal normal is shorter");
		oSTVolumeRig<oC3dParticleEmitterCylinderSettings> rig;
		rig.m_oSettings.m_fRadius = 2.f;
		rig.m_oSettings.m_bCorrolarPosition = rim;
		rig.m_oSettings.m_v3ShapeSpeed = oCVec3(1.f, 0.f, 0.f); // the radial speed is the horizontal normal
		float shortest = 1.f;
		for (int i = 0; i < 200; ++i)
		{
			oCParticleTankSprite const& p = rig.Emit();
			// The horizontal normal is the horizontal position over the radius, not made unit. A
			// particle 0.5 from the axis gets 0.5 / 2 = 0.25, one at the rim gets 1.
			float const radial = Horizontal(rig.LocalSpeed(p));
			EXPECT_NEAR(radial, Horizontal(rig.Local(p)) / 2.f, 1e-3f) << "the speed shrinks with the distance to the axis";
			if (rim)
			{
				EXPECT_NEAR(radial, 1.f, 1e-3f);
			}
			else
			{
				EXPECT_LE(radial, 1.f + 1e-3f);
			}
			shortest = std::min(shortest, radial);
		}
		if (!rim)
		{
			// Needs one particle within 1 of the axis, half the radius. With an even spread over
			// the disc a quarter of them are, so 200 are plenty.
			EXPECT_LT(shortest, 0.5f);
		}
	}
	{
		SCOPED_TRACE("cylinder vertical speed: the speed's z times the relative height");
		oSTVolumeRig<oC3dParticleEmitterCylinderSettings> rig;
		rig.m_oSettings.m_fHeight = 4.f;
		// Only z is set, so a particle at the top, y = 2, rises at 2 * 0.5 = 1, one at the bottom
		// sinks at 1, one at mid height rests, and none moves sideways.
		rig.m_oSettings.m_v3ShapeSpeed = oCVec3(0.f, 0.f, 2.f);
		for (int i = 0; i < 200; ++i)
		{
			oCParticleTankSprite const& p = rig.Emit();
			float const relative = rig.Local(p).m_fY / 4.f; // -0.5 at the bottom, +0.5 at the top
			oCVec3 const v = rig.LocalSpeed(p);
			EXPECT_NEAR(v.m_fY, 2.f * relative, 1e-3f);
			EXPECT_NEAR(Horizontal(v), 0.f, 1e-3f);
		}
	}
	{
		SCOPED_TRACE("radius 0: at the emitter's origin, with a random unit normal");
		oSTVolumeRig<oC3dParticleEmitterSphereSettings> sphere;
		// With no radius the position says nothing about a direction, and dividing by the radius
		// would divide by 0. The normal has to come from the random source instead.
		sphere.m_oSettings.m_fRadius = 0.f;
		sphere.m_oSettings.m_v3ShapeSpeed = oCVec3(1.f, 0.f, 0.f); // speed = the normal
		oSTVolumeRig<oC3dParticleEmitterCylinderSettings> cylinder;
		cylinder.m_oSettings.m_fRadius = 0.f;
		// x scales the horizontal part and z the vertical one. With both at 1 the normal comes
		// through unchanged whichever way it points, so its length can be checked as a whole.
		cylinder.m_oSettings.m_v3ShapeSpeed = oCVec3(1.f, 0.f, 1.f); // speed = the normal
		// A generic lambda, because the two rigs are different types.
		auto check = [](auto& rig, char const* what) {
			SCOPED_TRACE(what);
			// No unit vector equals zero, so the first particle cannot fail the comparison with
			// the previous one.
			oCVec3 previous(0.f, 0.f, 0.f);
			for (int i = 0; i < 20; ++i)
			{
				oCParticleTankSprite const& p = rig.Emit();
				oCVec3 const v = rig.LocalSpeed(p);
				// Compared exactly: the local position is zero, so the rotation adds nothing and
				// only the translation is left.
				EXPECT_EQ(p.m_v3Pos, rig.m_m4Emit.GetTranslation());
				EXPECT_NEAR(v.GetNorm(), 1.f, 1e-3f);
				EXPECT_FALSE(v == previous) << "a new direction each particle";
				previous = v;
			}
		};
		check(sphere, "sphere");
		check(cylinder, "cylinder");
	}
	{
		SCOPED_TRACE("the editor's speed bias stores no negative component; the plain setter stores it as given");
		oC3dParticleEmitterPointSettings& point = oTestNewRecord<oC3dParticleEmitterPointSettings>();
		oC3dParticleEmitterBoxSettings& box = oTestNewRecord<oC3dParticleEmitterBoxSettings>();
		// Each component is cut at 0 on its own: -1 and -0.5 become 0 while 2 stays. The same
		// vector goes through the plain setter below to show that it keeps the signs.
		point.UiSetSpeedBias(oCVec3(-1.f, 2.f, -0.5f));
		box.UiSetSpeedBias(oCVec3(3.f, -2.f, 0.f));
		EXPECT_EQ(point.m_v3SpeedBias, oCVec3(0.f, 2.f, 0.f));
		EXPECT_EQ(box.m_v3SpeedBias, oCVec3(3.f, 0.f, 0.f));
		point.SetSpeedBias(oCVec3(-1.f, 2.f, -0.5f));
		EXPECT_EQ(point.m_v3SpeedBias, oCVec3(-1.f, 2.f, -0.5f));
		oISerializable::DestroyObject(&point);
		oISerializable::DestroyObject(&box);
	}
	{
		SCOPED_TRACE("point speed spreads about the mean within the bias; the offset is in emitter space");
		oSTVolumeRig<oC3dParticleEmitterPointSettings> rig;
		rig.m_oSettings.m_v3SpeedMean = oCVec3(0.f, 5.f, 0.f);
		// The bias is the reach to either side of the mean, not the full width: x lies in -1 to 1,
		// y in 4.5 to 5.5, and z, with no bias, stays at its mean.
		rig.m_oSettings.m_v3SpeedBias = oCVec3(1.f, 0.5f, 0.f);
		rig.m_oSettings.m_v3LocalOffset = oCVec3(0.f, 1.f, 0.f);
		for (int i = 0; i < 200; ++i)
		{
			oCParticleTankSprite const& p = rig.Emit();
			oCVec3 const v = rig.LocalSpeed(p);
			EXPECT_LE(std::fabs(v.m_fX), 1.f + c_fEps);
			EXPECT_NEAR(v.m_fY, 5.f, 0.5f + c_fEps);
			EXPECT_NEAR(v.m_fZ, 0.f, c_fEps);
			// The jitter radius is left at its default, so each particle sits on the offset
			// itself.
			EXPECT_NEAR((rig.Local(p) - oCVec3(0.f, 1.f, 0.f)).GetNorm(), 0.f, c_fEps);
		}
	}
	{
		SCOPED_TRACE("bounds: the emit translation widened by the radius; the box under the matrix");
		oSTVolumeRig<oC3dParticleEmitterCylinderSettings> cylinder;
		cylinder.m_oSettings.m_fRadius = 2.f;
		oCBox3 box;
		cylinder.m_pEmitter->GetLocalBox(box, cylinder.m_m4Emit);
		// The translation (1, 2, 3) less and plus the radius 2 on each axis. The rotation of the
		// emit matrix has no part in this box.
		EXPECT_EQ(box.m_v3Min, oCVec3(-1.f, 0.f, 1.f));
		EXPECT_EQ(box.m_v3Max, oCVec3(3.f, 4.f, 5.f));
		oSTVolumeRig<oC3dParticleEmitterBoxSettings> degenerate;
		// A box shrunk to the emitter's origin lands on the translation however the matrix turns
		// it, so the result can be compared exactly.
		degenerate.m_oSettings.m_oExtent = {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
		degenerate.m_pEmitter->GetLocalBox(box, degenerate.m_m4Emit);
		EXPECT_EQ(box.m_v3Min, oCVec3(1.f, 2.f, 3.f));
	}
}

namespace
{
	// The body holds the fields of the emitter class itself, in stored order. Base fields such as
	// the rate are not in it.
	std::string EmitterRecord(char const* name, unsigned id, unsigned minor, std::string const& body)
	{
		return oTestParticleRecord(name, id, minor, false, body);
	}
	using oParticleRecordText::oSTLoaded;
} // namespace

TEST_F(VolumeEmitters, PointRecordsOfEveryMinor)
{
	// The body grows with the minor as the format did: 0 has a vector before the radius, 1 the
	// radius alone, 2 adds mean and bias, 3 the offset, 4 the flag. A field that its minor lacks
	// must come out as zero or false.
	for (unsigned v = 0; v <= 4; ++v)
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << v);
		std::string body;
		// The nines are expected in no field. If the reader did not skip this vector, the radius
		// would read 9 and not 0.75.
		if (v == 0)
			body += oTestV(9.f, 9.f, 9.f); // the dropped vector
		body += oTestF(0.75f);             // the jitter radius
		if (v >= 2)
			body += oTestV(1.f, 2.f, 3.f) + oTestV(0.5f, 0.25f, 0.f); // speed mean, bias
		if (v >= 3)
			body += oTestV(-1.f, 0.f, 4.f); // offset
		if (v >= 4)
			body += oTestB(true); // interpolation
		oSTLoaded<oC3dParticleEmitterPointSettings> l(EmitterRecord("oC3dParticleEmitterPointSettings", 79481082, v, body));
		ASSERT_TRUE(l.m_bLoaded);
		oC3dParticleEmitterPointSettings const& s = l.m_oSettings;
		EXPECT_EQ(s.m_fRate, 20.f) << "the base part comes first";
		EXPECT_EQ(s.m_fRandomRadius, 0.75f);
		EXPECT_EQ(s.m_v3SpeedMean, v >= 2 ? oCVec3(1.f, 2.f, 3.f) : oCVec3(0.f, 0.f, 0.f));
		EXPECT_EQ(s.m_v3SpeedBias, v >= 2 ? oCVec3(0.5f, 0.25f, 0.f) : oCVec3(0.f, 0.f, 0.f));
		EXPECT_EQ(s.m_v3LocalOffset, v >= 3 ? oCVec3(-1.f, 0.f, 4.f) : oCVec3(0.f, 0.f, 0.f));
		EXPECT_EQ(s.m_bInterpolateBetweenFrames, v >= 4);
	}
}

TEST_F(VolumeEmitters, BoxSphereAndCylinderRecords)
{
	{
		// Stored as extent minimum, extent maximum, speed mean and speed bias. The four vectors
		// all differ, so a swapped pair would show.
		oSTLoaded<oC3dParticleEmitterBoxSettings> l(
			EmitterRecord("oC3dParticleEmitterBoxSettings", 114617859, 0, oTestV(-1.f, -2.f, -3.f) + oTestV(1.f, 2.f, 3.f) + oTestV(0.f, 4.f, 0.f) + oTestV(1.f, 0.f, 1.f)));
		ASSERT_TRUE(l.m_bLoaded);
		EXPECT_EQ(l.m_oSettings.m_oExtent.m_v3Min, oCVec3(-1.f, -2.f, -3.f));
		EXPECT_EQ(l.m_oSettings.m_oExtent.m_v3Max, oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(l.m_oSettings.m_v3SpeedMean, oCVec3(0.f, 4.f, 0.f));
		EXPECT_EQ(l.m_oSettings.m_v3SpeedBias, oCVec3(1.f, 0.f, 1.f));
	}
	for (unsigned v : {0u, 1u})
	{
		SCOPED_TRACE(v == 0 ? "sphere minor 0: a leading vector dropped" : "sphere minor 1");
		// Again a vector of nines that must not reach the shape speed. After it come the shape
		// speed, the radius and the surface flag in both minors.
		std::string const body = (v == 0 ? oTestV(9.f, 9.f, 9.f) : std::string()) + oTestV(2.f, 1.f, 0.5f) + oTestF(3.f) + oTestB(false);
		oSTLoaded<oC3dParticleEmitterSphereSettings> l(EmitterRecord("oC3dParticleEmitterSphereSettings", 79622928, v, body));
		ASSERT_TRUE(l.m_bLoaded);
		EXPECT_EQ(l.m_oSettings.m_v3ShapeSpeed, oCVec3(2.f, 1.f, 0.5f));
		EXPECT_EQ(l.m_oSettings.m_fRadius, 3.f);
		EXPECT_FALSE(l.m_oSettings.m_bOnSurface);
	}
	{
		SCOPED_TRACE("cylinder: the radius before the height");
		oSTLoaded<oC3dParticleEmitterCylinderSettings> l(
			EmitterRecord("oC3dParticleEmitterCylinderSettings", 190544151, 0, oTestV(1.f, 2.f, 3.f) + oTestF(0.5f) + oTestF(6.f) + oTestB(true)));
		ASSERT_TRUE(l.m_bLoaded);
		EXPECT_EQ(l.m_oSettings.m_v3ShapeSpeed, oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(l.m_oSettings.m_fRadius, 0.5f);
		EXPECT_EQ(l.m_oSettings.m_fHeight, 6.f);
		EXPECT_TRUE(l.m_oSettings.m_bCorrolarPosition);
	}
}

// Every record round-trips through both formats; a newer minor and a cut
// record are refused.
TEST_F(VolumeEmitters, RoundTripsAndRefusals)
{
	oC3dParticleEmitterPointSettings& point = oTestNewRecord<oC3dParticleEmitterPointSettings>();
	point.m_fRandomRadius = 0.25f;
	point.m_v3SpeedMean = oCVec3(1.f, 2.f, 3.f);
	point.m_v3LocalOffset = oCVec3(0.f, 1.f, 0.f);
	point.m_bInterpolateBetweenFrames = true;
	oC3dParticleEmitterCylinderSettings& cylinder = oTestNewRecord<oC3dParticleEmitterCylinderSettings>();
	cylinder.m_fRadius = 0.5f;
	cylinder.m_fHeight = 6.f;
	for (bool binary : {false, true})
	{
		// Each format loads into a new record, so values left by the text pass cannot make the
		// binary pass succeed.
		oC3dParticleEmitterPointSettings& back = oTestNewRecord<oC3dParticleEmitterPointSettings>();
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(point, binary), binary));
		EXPECT_EQ(back.m_fRandomRadius, 0.25f);
		EXPECT_EQ(back.m_v3SpeedMean, point.m_v3SpeedMean);
		EXPECT_EQ(back.m_v3LocalOffset, point.m_v3LocalOffset);
		EXPECT_TRUE(back.m_bInterpolateBetweenFrames);
		oISerializable::DestroyObject(&back);
		oC3dParticleEmitterCylinderSettings& cyl = oTestNewRecord<oC3dParticleEmitterCylinderSettings>();
		ASSERT_TRUE(oTestLoadObject(cyl, oTestSaveObject(cylinder, binary), binary));
		EXPECT_EQ(cyl.m_fRadius, 0.5f);
		EXPECT_EQ(cyl.m_fHeight, 6.f);
		oISerializable::DestroyObject(&cyl);
	}
	oISerializable::DestroyObject(&point);
	oISerializable::DestroyObject(&cylinder);

	struct oSCase
	{
		char const* m_szWhy;
		// The class travels as data, so one loop can create an object of the right type for each
		// case.
		oIMetaClass const* m_pClass;
		std::string m_sText;
	};
	// The point case has the full body of minor 4, so its number 5 is the only reason to refuse
	// it. The other two have a known minor but end too soon: the sphere has speed and radius
	// without the flag, the box one of its two extent vectors.
	oSCase const cases[] = {
		{"a point record of a newer minor", oCTRegisterClass<oC3dParticleEmitterPointSettings>::MetaClass(),
			EmitterRecord("oC3dParticleEmitterPointSettings", 79481082, 5, oTestF(1.f) + oTestV(0, 0, 0) + oTestV(0, 0, 0) + oTestV(0, 0, 0) + oTestB(false))},
		{"a sphere record cut before its flag", oCTRegisterClass<oC3dParticleEmitterSphereSettings>::MetaClass(),
			EmitterRecord("oC3dParticleEmitterSphereSettings", 79622928, 1, oTestV(1.f, 1.f, 1.f) + oTestF(2.f))},
		{"a box record cut in its extent", oCTRegisterClass<oC3dParticleEmitterBoxSettings>::MetaClass(),
			EmitterRecord("oC3dParticleEmitterBoxSettings", 114617859, 0, oTestV(1.f, 1.f, 1.f))},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oISerializable* made = oISerializable::CreateObjectOfClass(*c.m_pClass);
		ASSERT_NE(made, nullptr);
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(*made, c.m_sText, false));
		testing::internal::GetCapturedStderr();
		// A refused load does not destroy its target, so the object is released here as after a
		// good one.
		oISerializable::DestroyObject(made);
	}
}
