// The emitter, effector and renderer bases: rate, duration and burst
// emission with their per-pass cap, the half-size margin, activation, and
// the emitter settings stored at every minor version from 0 to 14 (typed
// from the stored field order).

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ParticleTestSupport.h"
#include "Support/TestSerialization.h"

namespace
{
	// One emitter of the test kind on a holder of its own, at the origin.
	struct oSEmitterRig
	{
		// The rig makes this record itself and holds it by reference, so its destructor must
		// destroy it. The record is declared first because members are initialised in declaration
		// order and the constructor body needs it to create the runtime.
		oCTestEmitterSettings& m_oSettings = oTestNewRecord<oCTestEmitterSettings>();
		oCTestEmitter* m_pEmitter = nullptr;
		oCPartHolder3dObject m_oHolder;
		oCMatrix4 m_m4Emit;
		oCTVector<unsigned> m_auNew;

		// The runtime is created before a test fills in the settings. Tests then change rate,
		// duration or burst through m_oSettings and expect the next Frame or Start to follow, so
		// the emitter has to read its settings at emission time, not copy them here.
		oSEmitterRig() { m_pEmitter = static_cast<oCTestEmitter*>(m_oSettings.CreateRuntimeInstance()); }
		// The runtime goes first, then the settings it was created from.
		~oSEmitterRig()
		{
			oIRsRuntime::Destroy(m_pEmitter);
			oISerializable::DestroyObject(&m_oSettings);
		}
		oCPartEmitterParams Params(float dt)
		{
			// The pointers lead into the rig, so these parameters must not outlive it. Fields not
			// set here keep their defaults.
			oCPartEmitterParams p;
			p.m_oTime.m_fDelta = dt;
			p.m_pHolder = &m_oHolder;
			p.m_pEmitMatrix = &m_m4Emit;
			return p;
		}
		// The particles of one rate-driven frame.
		unsigned Frame(float dt)
		{
			// The list and the recorded ratios are both emptied, so the returned count and
			// m_aLerps describe this frame alone. The holder is not emptied: particles of earlier
			// frames stay in it.
			m_auNew.Truncate(0);
			m_pEmitter->m_aLerps.clear();
			m_pEmitter->EmitIfNeeded(Params(dt), m_auNew);
			return m_auNew.GetLength();
		}
		// A start is passed a zero time step, so the returned count is that of the burst without
		// any share from the rate. Unlike Frame, it leaves m_aLerps as it was.
		unsigned Start()
		{
			m_auNew.Truncate(0);
			m_pEmitter->StartEmitIfNeeded(Params(0.f), m_auNew);
			return m_auNew.GetLength();
		}
	};
} // namespace

class ParticleBases : public oCParticleTest
{
};

// At 10 a second the period is 0.1 s, or three frames of 1/30 s, so 30 frames should give about 10
// particles. The bounds 9 to 11 and the minimum gap of two frames leave room for float rounding to
// move a birth by one frame.
TEST_F(ParticleBases, RateTenAtThirtyFramesASecond)
{
	oSEmitterRig rig;
	rig.m_oSettings.m_fRate = 10.f;
	unsigned total = 0, lastEmitting = 0;
	for (unsigned frame = 1; frame <= 30; ++frame)
	{
		unsigned const n = rig.Frame(1.f / 30.f);
		ASSERT_LE(n, 1u) << "at most one particle a frame";
		if (n == 1)
		{
			EXPECT_TRUE(rig.m_pEmitter->m_aLerps[0].m_bLast) << "the frame's last particle";
			// Frames count from 1, so 0 can stand for "nothing emitted yet" and the first birth
			// has no gap to check.
			if (lastEmitting)
			{
				EXPECT_GE(frame - lastEmitting, 2u) << "one particle every third frame or so";
			}
			lastEmitting = frame;
		}
		total += n;
		EXPECT_GE(rig.m_pEmitter->m_fEmitAccumulator, 0.f);
		// The accumulator holds seconds not yet turned into particles. A remainder of a full
		// period, 0.1 s, would mean that a particle was owed and not emitted.
		EXPECT_LT(rig.m_pEmitter->m_fEmitAccumulator, 0.1f) << "the remainder carries over";
	}
	EXPECT_GE(total, 9u);
	EXPECT_LE(total, 11u);

	// Several particles a frame: ratios min((k + 1) * step, 1), only the last marked.
	oSEmitterRig dense;
	dense.m_oSettings.m_fRate = 90.f;
	ASSERT_EQ(dense.Frame(1.f / 30.f), 3u);
	// The emission period as a fraction of the frame: 1/90 s over 1/30 s is one third, hence three
	// particles in this frame.
	float const step = (1.f / 90.f) / (1.f / 30.f);
	for (unsigned k = 0; k < 3; ++k)
	{
		EXPECT_EQ(dense.m_pEmitter->m_aLerps[k].m_bLast, k == 2);
		EXPECT_NEAR(dense.m_pEmitter->m_aLerps[k].m_fRatio, std::min((k + 2) * step, 1.f), 1e-6f);
	}
	EXPECT_EQ(dense.m_auNew[0], 0u) << "slot indices of the tank";
	EXPECT_EQ(dense.m_auNew[2], 2u);
}

// The tiny positive rate counts as no rate. Its period would be 1e7 s, so the particle count alone
// could not show this; the accumulator does, because an active rate would have added the 0.1 s
// frame to it.
TEST_F(ParticleBases, NoRateEmitsNothingAndKeepsTheAccumulator)
{
	for (float rate : {0.f, 1e-7f, -3.f})
	{
		oSEmitterRig rig;
		rig.m_oSettings.m_fRate = rate;
		rig.m_pEmitter->m_fEmitAccumulator = 0.0125f;
		EXPECT_EQ(rig.Frame(0.1f), 0u) << rate;
		EXPECT_EQ(rig.m_pEmitter->m_fEmitAccumulator, 0.0125f);
	}
}

// The step 0.125 is exact in binary, so four frames add up to exactly 0.5. Frames 0 to 3 start at
// 0, 0.125, 0.25 and 0.375 s and emit; frame 4 starts at 0.5 s, which is already outside. Each
// emitting frame has about 12 particles to give (100 × 0.125), so a zero cannot come from
// rounding.
TEST_F(ParticleBases, ADurationEndsRateEmissionAndAStartRearmsIt)
{
	oSEmitterRig rig;
	rig.m_oSettings.m_fRate = 100.f;
	rig.m_oSettings.m_fDuration = 0.5f;
	EXPECT_EQ(rig.Frame(0.125f), 0u) << "a duration emitter emits nothing rate-driven before its first start";
	rig.Start();
	for (int i = 0; i < 6; ++i)
		EXPECT_EQ(rig.Frame(0.125f) > 0, i < 4) << "frame " << i << ": only the frames starting within 0.5 s of the start emit";
	rig.Start();
	EXPECT_GT(rig.Frame(0.125f), 0u) << "a new start re-arms the duration";
}

TEST_F(ParticleBases, StartBursts)
{
	oSEmitterRig rig;
	rig.m_oSettings.m_uBurstCount = 5;
	EXPECT_EQ(rig.Start(), 5u) << "bias 0: exactly the burst";
	rig.m_oSettings.SetEmissionBurstBias(3);
	// Both starting values lie outside the possible 5 to 8, on the far side, so the first draw
	// replaces them.
	unsigned low = 99, high = 0;
	// The bias is inclusive, which leaves four possible counts. With evenly spread draws, 200
	// starts make it practically impossible to miss 5 or 8, so both ends can be checked exactly.
	for (int i = 0; i < 200; ++i)
	{
		unsigned const n = rig.Start();
		low = std::min(low, n);
		high = std::max(high, n);
	}
	EXPECT_EQ(low, 5u);
	EXPECT_EQ(high, 8u) << "bias 3: 5 to 8";
	// Start empties the list first, so these are the slots of the last burst only.
	for (unsigned slot : rig.m_auNew)
		EXPECT_EQ(rig.m_oHolder.GetParticle(slot)->m_fSubImage, c_fParticleNoFrame) << "initialised by the base";
}

TEST_F(ParticleBases, APassEmitsAtMostTheCapReportedOnce)
{
	oSEmitterRig rig;
	rig.m_oSettings.m_uBurstCount = 200000;
	// Both starts run under one capture so that their output can be searched together. A capture
	// has to be collected before the next one begins, since googletest allows one stderr capturer
	// at a time.
	testing::internal::CaptureStderr();
	EXPECT_EQ(rig.Start(), oI3dParticleEmitter::c_uMaxParticlesPerPass);
	EXPECT_EQ(rig.Start(), oI3dParticleEmitter::c_uMaxParticlesPerPass);
	std::string const reports = testing::internal::GetCapturedStderr();
	EXPECT_NE(reports.find("65536"), std::string::npos);
	// The first and the last occurrence coincide only if the number was printed once over both
	// starts.
	EXPECT_EQ(reports.find("65536"), reports.rfind("65536")) << "reported once";

	oSEmitterRig rate;
	// This asks for 1e11 particles in one frame, more than a 32-bit count can hold, so the cap has
	// to take effect before the number is narrowed.
	rate.m_oSettings.m_fRate = 1e12f;
	testing::internal::CaptureStderr();
	EXPECT_EQ(rate.Frame(0.1f), oI3dParticleEmitter::c_uMaxParticlesPerPass);
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(rate.m_pEmitter->m_fEmitAccumulator, 0.f) << "the backlog goes with the dropped particles";
}

// The size interval is used as a half size: 2 gives a margin of 2. Once a quad may turn, its
// corner can point along any direction, and the margin grows to 2 × √2 = 2.828427.
TEST_F(ParticleBases, HalfSizeMargins)
{
	oCTestEmitterSettings& s = oTestNewRecord<oCTestEmitterSettings>();
	s.m_oSize = oCFloatInterval(2.f, 2.f);
	EXPECT_EQ(s.ComputeParticlesHalfSizeMargin(), 2.f) << "no rotation, no rotation speed";
	s.m_oRotationSpeed = oCFloatInterval(0.f, 1.f);
	EXPECT_FLOAT_EQ(s.ComputeParticlesHalfSizeMargin(), 2.828427f) << "a turning quad reaches its half diagonal";
	// The speed goes back to zero so that the larger margin below can come only from the roll
	// interval.
	s.m_oRotationSpeed = oCFloatInterval(0.f, 0.f);
	s.m_oRotation.m_oUniform = oCFloatInterval(-1.f, 1.f);
	EXPECT_FLOAT_EQ(s.ComputeParticlesHalfSizeMargin(), 2.828427f) << "a rolled quad too";
	oISerializable::DestroyObject(&s);
}

TEST_F(ParticleBases, EffectorsAndRenderersTakeTheirSettingsActiveFlag)
{
	oCTestRendererSettings& settings = oTestNewRecord<oCTestRendererSettings>();
	settings.m_bActive = false;
	oCTestRenderer* renderer = static_cast<oCTestRenderer*>(settings.CreateRuntimeInstance());
	EXPECT_FALSE(renderer->m_bActive);
	renderer->SetActive(true);
	renderer->SetActive(true);
	// The first hook comes from creation with inactive settings, the second from the first
	// SetActive(true). The repeated call changes nothing and adds no hook.
	EXPECT_EQ(renderer->m_asHooks, (std::vector<std::string>{"deactivated", "activated"})) << "one hook a change";
	oIRsRuntime::Destroy(renderer);
	oISerializable::DestroyObject(&settings);

	oCTestEffectorSettings& effectorSettings = oTestNewRecord<oCTestEffectorSettings>();
	effectorSettings.UiSetActive(false);
	oIRsRuntime* effector = effectorSettings.CreateRuntimeInstance();
	EXPECT_FALSE(static_cast<oCTestEffector*>(effector)->m_bActive);
	oIRsRuntime::Destroy(effector);
	oISerializable::DestroyObject(&effectorSettings);
}

namespace
{
	// The stored form of the test emitter's settings at a minor version of
	// the emitter base, field after field as that version stores them.
	std::string EmitterText(unsigned v)
	{
		std::ostringstream o;
		// From minor 12 the colour is a nested object, so two more classes join the table. The
		// same limit governs the C4 object written further down, which refers to that table by
		// index; the two must change together.
		bool const compute = v >= 12;
		o << "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=" << (compute ? 6 : 4) << "\n"
		  << "*Class0=oCTestEmitterSettings[2083587842](1.0)<[79480026]\n"
		  << "*Class1=oI3dParticleEmitterSetting[79480026](1." << v << ")<[79609644]\n"
		  << "*Class2=oIRsSettings[79609644](1.0)<[1941868]\n"
		  << "*Class3=oISerializable[1941868](1.0)\n";
		if (compute)
			o << "*Class4=oCColorValueCompute[283161140](1.0)<[283169428]\n*Class5=oIValueCompute[283169428](1.0)<[1941868]\n";
		o << "*Objects=0\nObject=C0\n{\n";
		// These helpers write one typed value per line without a real name, so a value is
		// recognised by its type and place alone. The order of the calls below is therefore the
		// format itself.
		auto f = [&](float x) { o << "f|(null)=" << x << "\n"; };
		auto u = [&](unsigned x) { o << "u|(null)=" << x << "\n"; };
		auto b = [&](bool x) { o << "b|(null)=" << (x ? 1 : 0) << "\n"; };
		f(20.f);  // rate
		b(false); // pre-warm source
		if (v >= 1)
			u(4); // burst
		if (v >= 2)
			f(2.f), f(6.f); // life
		// The 9s match no value expected by the test, so if this vector were not skipped, the
		// fields after it would show it.
		if (v == 3)
			f(9.f), f(9.f), f(9.f); // a dropped vector
		// Here a = 0.5, b = 2 and c = 1. They should load as a roll of -0.5 to 0.5 and a rotation
		// speed of 1 to 3.
		if (v >= 5 && v <= 7)
			f(0.5f), f(2.f), f(1.f); // the old roll a and roll speed b ± c
		if (v >= 6)
			u(40000); // burst bias
		if (v >= 7)
			f(1.5f), b(true); // duration, automatic emission
		if (v >= 8 && v <= 10)
			f(0.2f), f(0.4f), f(0.6f), f(0.8f); // one colour
		if (v >= 8)
			f(0.5f), f(1.5f), f(0.25f), f(0.75f); // size, rotation speed
		if (v >= 9 && v <= 12)
			f(-0.3f), f(0.3f); // the roll interval
		if (v >= 13)
			o << "i|(null)=1\n", f(-1.f), f(-2.f), f(-3.f), f(1.f), f(2.f), f(3.f); // separate Euler intervals
		if (v == 11)
			f(0.f), f(0.f), f(0.f), f(1.f), f(1.f), f(1.f), f(0.f), f(1.f); // a colour interval
		if (v >= 12)
		{
			o << "(null)=C4\n{\nu|(null)=0\ni|(null)=2\nu|(null)=2\n";
			f(0.f), f(1.f), f(0.f), f(1.f), f(0.f), f(0.f), f(1.f), f(1.f);
			o << "u|(null)=0\nf|(null)=0\nf|(null)=1\nu|Vector.Length=0\n}\n";
		}
		if (v >= 14)
			b(true); // user flag
		o << "}\n";
		return o.str();
	}
} // namespace

TEST_F(ParticleBases, EmitterSettingsOfEveryStoredMinorVersion)
{
	oCColor const white(1.f, 1.f, 1.f, 1.f), one(0.2f, 0.4f, 0.6f, 0.8f);
	for (unsigned v = 0; v <= 14; ++v)
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << v);
		oCTestEmitterSettings& s = oTestNewRecord<oCTestEmitterSettings>();
		ASSERT_TRUE(oTestLoadObject(s, EmitterText(v), false));
		EXPECT_EQ(s.m_fRate, 20.f);
		EXPECT_FALSE(s.m_bPreWarmSource);
		EXPECT_EQ(s.m_uBurstCount, v >= 1 ? 4u : 0u);
		EXPECT_EQ(s.m_oLife, v >= 2 ? oCFloatInterval(2.f, 6.f) : oCFloatInterval(1.f, 2.f));
		// The stored bias is 40000. Minors 0 to 5 have no such field and give 0, minors 6 to 9
		// limit it to 32766, and from 10 on it is kept whole.
		EXPECT_EQ(s.m_uEmissionBurstBias, v < 6 ? 0u : v <= 9 ? 32766u
															  : 40000u)
			<< "minor 9 and before: 32766 at most";
		EXPECT_EQ(s.m_fDuration, v >= 7 ? 1.5f : 0.f);
		EXPECT_EQ(s.m_bAutoEmit, v >= 7) << "minor 6 and before: no automatic emission";
		EXPECT_EQ(s.m_oSize, v >= 8 ? oCFloatInterval(0.5f, 1.5f) : oCFloatInterval(1.f, 1.f));
		oCFloatInterval const speed = v >= 8 ? oCFloatInterval(0.25f, 0.75f) : v >= 5 ? oCFloatInterval(1.f, 3.f)
																					  : oCFloatInterval(0.f, 0.f);
		EXPECT_EQ(s.m_oRotationSpeed, speed) << "before 8: b - c to b + c from the old floats";
		// Minor 8 has neither the old floats nor the interval that arrives with 9, so its roll
		// stays at the default of zero.
		oCFloatInterval const roll = v >= 13  ? oCFloatInterval(-1.f, 1.f)
									 : v >= 9 ? oCFloatInterval(-0.3f, 0.3f)
									 : v == 8 ? oCFloatInterval(0.f, 0.f)
									 : v >= 5 ? oCFloatInterval(-0.5f, 0.5f)
											  : oCFloatInterval(0.f, 0.f);
		EXPECT_EQ(s.m_oRotation.m_oUniform.m_fMin, roll.m_fMin);
		EXPECT_EQ(s.m_oRotation.m_oUniform.m_fMax, roll.m_fMax);
		EXPECT_EQ(s.m_oRotation.m_oPerAxis.m_v3Max.m_fX, roll.m_fMax) << "the x parts mirror the single interval";
		EXPECT_EQ(s.m_oRotation.m_eMode, v >= 13 ? oSAxisValueComputeMode::Separate : oSAxisValueComputeMode::Single);
		if (v >= 13)
		{
			EXPECT_EQ(s.m_oRotation.m_oPerAxis.m_v3Min, oCVec3(-1.f, -2.f, -3.f));
		}
		oCColorInterval const colours = v >= 12   ? oCColorInterval(oCColor(0.f, 1.f, 0.f, 1.f), oCColor(0.f, 0.f, 1.f, 1.f))
										: v == 11 ? oCColorInterval(oCColor(0.f, 0.f, 0.f, 1.f), oCColor(1.f, 1.f, 0.f, 1.f))
										: v == 10 ? oCColorInterval(one, one)
												  : oCColorInterval(white, white);
		EXPECT_EQ(s.m_oColor.m_oColors, colours) << "minor 10: the one colour twice; 8 and 9 drop it";
		EXPECT_EQ(s.m_oColor.m_eMode, v >= 12 ? oSValueComputeMode::RandomBetweenTwoConstant : oSValueComputeMode::Constant);
		EXPECT_EQ(s.m_bUserFlag, v >= 14);

		// Written back at the current version, it reads the same.
		oCTestEmitterSettings& back = oTestNewRecord<oCTestEmitterSettings>();
		// The round trip compares the fields that older versions convert or limit, which shows
		// that the converted value is what gets saved.
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(s, true), true));
		EXPECT_EQ(back.m_uEmissionBurstBias, s.m_uEmissionBurstBias);
		EXPECT_EQ(back.m_oRotationSpeed, s.m_oRotationSpeed);
		EXPECT_EQ(back.m_oColor.m_oColors, s.m_oColor.m_oColors);
		EXPECT_EQ(back.m_bUserFlag, s.m_bUserFlag);
		oISerializable::DestroyObject(&back);
		oISerializable::DestroyObject(&s);
	}
}

TEST_F(ParticleBases, EmitterSettingsOfLivesOrSizesThatAreNotNumbersAreRefused)
{
	for (char const* bad : {"f|(null)=nan\nf|(null)=6\n", "f|(null)=2\nf|(null)=inf\n"})
	{
		std::string text = EmitterText(14);
		// The life minimum and maximum are searched as a pair, since the line for 2 alone also
		// occurs among the Euler values. The pair is 22 characters long, two lines of 11 with
		// their line ends, which is the length replaced below.
		size_t const at = text.find("f|(null)=2\nf|(null)=6\n");
		ASSERT_NE(at, std::string::npos);
		text.replace(at, 22, bad);
		oCTestEmitterSettings& s = oTestNewRecord<oCTestEmitterSettings>();
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(s, text, false)) << bad;
		testing::internal::GetCapturedStderr();
		// A refused load leaves the record to the test, which still has to destroy it.
		oISerializable::DestroyObject(&s);
	}
}
