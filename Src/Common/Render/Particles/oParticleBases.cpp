/*
 * Implements what the particle kinds share: choice of random source, versioned loading, emission,
 * activation and group bounds. An emission pass runs from StartEmitIfNeeded or EmitIfNeeded to the
 * kind's own Emit, which can call CommonInitPart, and each result goes through _Append, which
 * records slot indices and enforces the cap. Random numbers come from the runtime's own generator
 * if one is set, else from the thread's sources while a worker scope is open, else from the
 * globals. Settings reach effectors and renderers through OnSettingsChanged, which copies the
 * active flag.
 */
#include "Render/Particles/oParticleBases.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oQuaternion.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Scene/oEffect3dObjects.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

// --- random sources ----------------------------------------------------------------------------

oCRandom g_oI3dParticleEmitterRandomGen(1);
oCRandom g_oI3dParticleEffectorRandomGen(1);
oCRandVec3 g_oC3dParticlesEmitterRandV3MinusUnitUnit(-1.f, 1.f, 1);

namespace
{
	// One thread's replacements for the three global generators.
	struct oSWorkerRandom
	{
		oCRandom m_oEmitter;
		oCRandom m_oEffector;
		oCRandVec3 m_oUnitVectors;
	};

	// A worker's sources, each worker seeded apart so that unseeded effects
	// on two workers do not repeat each other.
	oSWorkerRandom MakeWorkerRandom()
	{
		// The counter starts at 1 and the multiplier is odd, so workers get different seeds until
		// the 32-bit count wraps: worker 1 gets 0x9E3779B9, worker 2 0x3C6EF372. The XORs then
		// keep the three sources of one worker apart. Relaxed order is enough, since only the
		// uniqueness of the number matters.
		static std::atomic<uint32_t> s_uWorkers{0};
		uint32_t const k = s_uWorkers.fetch_add(1, std::memory_order_relaxed) + 1;
		uint32_t const seed = k * 0x9E3779B9u;
		return {oCRandom(seed), oCRandom(seed ^ 0x5BD1E995u), oCRandVec3(-1.f, 1.f, seed ^ 0x2545F491u)};
	}

	// Null outside a scope, which selects the global generators.
	thread_local oSWorkerRandom* t_pWorkerRandom = nullptr;
} // namespace

oCParticleWorkerRandomScope::oCParticleWorkerRandomScope()
{
	// Built at the thread's first scope and kept until the thread ends, so later scopes continue
	// the sequence instead of repeating it.
	thread_local oSWorkerRandom t_oOwn = MakeWorkerRandom();
	t_pWorkerRandom = &t_oOwn;
}

// Closing clears the pointer rather than restoring an earlier one, so scopes on one thread must
// follow each other and not nest.
oCParticleWorkerRandomScope::~oCParticleWorkerRandomScope() { t_pWorkerRandom = nullptr; }

// The source is chosen at each call, so a caller should not keep the reference past the end of the
// scope.
oCRandom& oParticleSharedEmitterRandom() { return t_pWorkerRandom ? t_pWorkerRandom->m_oEmitter : g_oI3dParticleEmitterRandomGen; }
oCRandom& oParticleSharedEffectorRandom() { return t_pWorkerRandom ? t_pWorkerRandom->m_oEffector : g_oI3dParticleEffectorRandomGen; }
oCRandVec3& oParticleSharedUnitVectors() { return t_pWorkerRandom ? t_pWorkerRandom->m_oUnitVectors : g_oC3dParticlesEmitterRandV3MinusUnitUnit; }

// --- emitter settings ----------------------------------------------------------------------------

void oI3dParticleEmitterSetting::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 14)); }
oREGISTER_CLASS(oI3dParticleEmitterSetting)

oI3dParticleEmitterSetting::oI3dParticleEmitterSetting() : m_oColor(oCColor(1.f, 1.f, 1.f, 1.f), oCColor(1.f, 1.f, 1.f, 1.f)) {}

namespace
{
	bool IsFinite(oCFloatInterval const& i) { return std::isfinite(i.m_fMin) && std::isfinite(i.m_fMax); }

	template <class T>
	bool Field(oISerializer& s, T& value)
	{
		return oSTSerialize<T>::Serialize(s, value, nullptr);
	}
} // namespace

// Fields are read in exactly the order they are written, and each old layout is consumed in its
// place, because a skipped or moved read would shift everything after it. Fields a record lacks
// keep their present values unless a conversion below sets them.
bool oI3dParticleEmitterSetting::Serialize(oISerializer& s)
{
	if (!oIRsSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const v = saving ? 14u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Tells whether a field that entered at the given minor is in the stream; saving writes the
	// newest layout and so passes every such test.
	auto from = [&](unsigned minor) { return saving || v >= minor; };
	if (!s.Serialize(m_fRate, nullptr) || !s.Serialize(m_bPreWarmSource, nullptr))
		return false;
	if (from(1) && !s.Serialize(m_uBurstCount, nullptr))
		return false;
	if (from(2) && !Field(s, m_oLife))
		return false;
	// Only minor 3 stored this vector; it is read to get past it.
	if (!saving && v == 3)
	{
		oCVec3 dropped;
		if (!Field(s, dropped))
			return false;
	}
	// Before minor 8 the roll and its speed were three floats.
	float a = 0.f, b = 0.f, c = 0.f;
	if (!saving && v >= 5 && v <= 7 && (!s.Serialize(a, nullptr) || !s.Serialize(b, nullptr) || !s.Serialize(c, nullptr)))
		return false;
	if (from(6) && !s.Serialize(m_uEmissionBurstBias, nullptr))
		return false;
	// Older data may hold a larger bias: 40000 becomes 32766.
	if (!saving && v <= 9 && m_uEmissionBurstBias >= c_uMaxBurstBias)
		m_uEmissionBurstBias = c_uMaxBurstBias - 1;
	if (from(7) && (!s.Serialize(m_fDuration, nullptr) || !s.Serialize(m_bAutoEmit, nullptr)))
		return false;
	// Records before minor 7 have no flag, and they load with it off rather than with the member's
	// default of true.
	if (!saving && v <= 6)
		m_bAutoEmit = false;
	// Minors 8 to 10 all store a single colour, but only that of minor 10 is kept, as an interval
	// with equal ends.
	if (!saving && v >= 8 && v <= 10)
	{
		oCColor colour;
		if (!Field(s, colour))
			return false;
		if (v == 10)
			m_oColor.m_oColors = oCColorInterval(colour, colour);
	}
	if (from(8) && (!Field(s, m_oSize) || !Field(s, m_oRotationSpeed)))
		return false;
	if (from(13))
	{
		if (!Field(s, m_oRotation))
			return false;
	}
	else if (v >= 9)
	{
		// Minors 9 to 12 store one roll interval. It goes into the uniform range and into the X
		// axis, so the roll is there in either mode.
		oCFloatInterval roll;
		if (!Field(s, roll))
			return false;
		m_oRotation.m_oUniform = roll;
		m_oRotation.m_oPerAxis.m_v3Min.m_fX = roll.m_fMin;
		m_oRotation.m_oPerAxis.m_v3Max.m_fX = roll.m_fMax;
	}
	// Here a is the largest roll either way, b the mean speed and c its spread: a = 0.3, b = 2, c
	// = 0.5 give a roll in [-0.3, 0.3] and a speed in [1.5, 2.5]. Minors below 5 read none of the
	// three, so the zeros give quads that do not turn.
	if (!saving && v <= 7)
	{
		m_oRotationSpeed = oCFloatInterval(b - c, b + c);
		m_oRotation.m_oUniform = oCFloatInterval(-a, a);
		m_oRotation.m_oPerAxis.m_v3Min.m_fX = -a;
		m_oRotation.m_oPerAxis.m_v3Max.m_fX = a;
	}
	if (from(12))
	{
		if (!s.Serialize(static_cast<oISerializable&>(m_oColor), nullptr))
			return false;
	}
	else if (v == 11 && !Field(s, m_oColor.m_oColors))
		return false;
	if (from(14) && !s.Serialize(m_bUserFlag, nullptr))
		return false;
	// Infinite bounds are refused as well as NaN, before any particle can draw its life or size
	// from them.
	if (!saving && (!IsFinite(m_oLife) || !IsFinite(m_oSize)))
	{
		oReportError("Particles", "'%s': an emitter's life [%g, %g] or size [%g, %g] is not a number", s.GetDebugDataSourceName().GetPtr(),
			double(m_oLife.m_fMin), double(m_oLife.m_fMax), double(m_oSize.m_fMin), double(m_oSize.m_fMax));
		return false;
	}
	return true;
}

float oI3dParticleEmitterSetting::ComputeParticlesHalfSizeMargin() const
{
	// A speed interval with just one zero end still counts as turning. A largest size of 2 gives 2
	// for a still quad and about 2.83 for a turning one.
	bool const turns = !(m_oRotationSpeed.m_fMin == 0.f && m_oRotationSpeed.m_fMax == 0.f) || !m_oRotation.IsNull();
	return turns ? m_oSize.m_fMax * 1.4142135f : m_oSize.m_fMax;
}

unsigned oI3dParticleEmitterSetting::ComputeExpectedParticleCount() const
{
	// Summed as double so that large counts cannot wrap. Burst 5, bias 3, rate 10 and a longest
	// life of 2 s give 8 + 20 = 28.
	double count = double(m_uBurstCount) + double(m_uEmissionBurstBias);
	double const byRate = double(m_fRate) * double(m_oLife.m_fMax);
	if (m_bAutoEmit && byRate > 0.0)
		count += std::ceil(byRate);
	// Written so that a sum that is infinite or not a number also ends at the cap, never in the
	// conversion to unsigned.
	return count < double(c_uMaxExpectedParticles) ? unsigned(count) : c_uMaxExpectedParticles;
}

// --- emitter runtime -----------------------------------------------------------------------------

void oI3dParticleEmitter::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oI3dParticleEmitter)

bool oI3dParticleEmitter::_Append(oCPartEmitterParams const& params, oCParticleTankSprite* particle, oCTVector<unsigned>& newParticles,
	unsigned& count)
{
	// Indices, not pointers: a later request may move the tank's array.
	if (particle)
		newParticles.AddCopy(unsigned(particle - params.m_pHolder->GrabTank().GetData()));
	// A null particle counts too, so a pass also ends when no tank takes any. The particle that
	// reaches the cap has already been appended.
	if (++count < c_uMaxParticlesPerPass)
		return true;
	if (!m_bCapReported)
	{
		m_bCapReported = true;
		oReportError("Particles", "an emitter asked for more than %u particles in one pass: the rest are dropped", c_uMaxParticlesPerPass);
	}
	return false;
}

void oI3dParticleEmitter::EmitIfNeeded(oCPartEmitterParams const& params, oCTVector<unsigned>& newParticles)
{
	oI3dParticleEmitterSetting const* settings = GetEmitterSettings();
	if (!settings || !params.m_pHolder)
		return;
	float const dt = params.m_oTime.m_fDelta;
	if (settings->m_fDuration != 0.f)
	{
		// The time left is tested before it is reduced, so the frame in which it runs out still
		// emits in full: with 0.1 s left and dt 0.25 it emits, then stops at -0.15.
		if (!(m_fRemainingDuration > 0.f))
			return;
		m_fRemainingDuration -= dt;
	}
	// Keeps the interval below finite and of usable size; the negated test also turns away a rate
	// that is not a number.
	if (!(settings->m_fRate > 1e-7f))
		return;
	float const interval = 1.f / settings->m_fRate;
	// With dt zero this is infinite but goes unused, as the loop does not run for an accumulator
	// of zero or more, which is what each pass leaves behind.
	float const step = interval / dt;
	float ratio = step;
	float acc = m_fEmitAccumulator;
	unsigned count = 0;
	while (dt > acc)
	{
		acc += interval;
		// The ratio is raised before its first use and held at 1: with a step of 0.4 the particles
		// get 0.8, 1 and 1.
		ratio = std::min(ratio + step, 1.f);
		oSEmitLerp lerp;
		lerp.m_bLast = acc >= dt;
		lerp.m_fRatio = ratio;
		if (!_Append(params, Emit(params, &lerp), newParticles, count))
		{
			// The backlog goes with the dropped particles.
			acc = dt;
			break;
		}
	}
	m_fEmitAccumulator = acc - dt;
}

void oI3dParticleEmitter::StartEmitIfNeeded(oCPartEmitterParams const& params, oCTVector<unsigned>& newParticles)
{
	oI3dParticleEmitterSetting const* settings = GetEmitterSettings();
	if (!settings || !params.m_pHolder)
		return;
	if (settings->m_fDuration != 0.f)
		m_fRemainingDuration = settings->m_fDuration;
	// The 64-bit sum keeps a huge burst plus its bias from wrapping to a small number, and the
	// minimum keeps the bias within the range of int.
	uint64_t const n = uint64_t(settings->m_uBurstCount) +
					   uint64_t(GetRandom().GetInt(int(std::min<uint32_t>(settings->m_uEmissionBurstBias, oI3dParticleEmitterSetting::c_uMaxBurstBias))));
	unsigned count = 0;
	// The null lerp tells Emit that the particle belongs to a start burst and has no place within
	// a frame.
	for (uint64_t i = 0; i < n; ++i)
		if (!_Append(params, Emit(params, nullptr), newParticles, count))
			break;
}

// Needs settings to be present; both emission methods check that before they call Emit. The order
// of the draws must stay as it is, or every effect with a seeded generator would change its look.
void oI3dParticleEmitter::CommonInitPart(oCParticleTankSprite& p, oCMatrix4 const& emit)
{
	oI3dParticleEmitterSetting const& settings = *GetEmitterSettings();
	oCRandom& random = GetRandom();
	// One draw sizes both sides, so the quad is square before the emit matrix scales it: size 2
	// with row norms of 3 (row 2) and 1 (row 1) gives half sizes (3, 1).
	float const s = random.GetFloat(settings.m_oSize.m_fMin, settings.m_oSize.m_fMax) * 0.5f;
	p.m_v2HalfSize = oCVec2(s * emit.GetRow(2).GetNorm(), s * emit.GetRow(1).GetNorm());
	float const life = random.GetFloat(settings.m_oLife.m_fMin, settings.m_oLife.m_fMax);
	// Equal values mark the particle as not yet aged.
	p.m_fLife = p.m_fTotalLife = life;
	p.m_bUserFlag = settings.m_bUserFlag;
	p.m_oColor = settings.m_oColor.ComputeColor();
	p.m_v2Pivot = oCVec2(0.f, 0.f);
	p.m_fRotSpeed = random.GetFloat(settings.m_oRotationSpeed.m_fMin, settings.m_oRotationSpeed.m_fMax);
	p.m_v2UvOffset = oCVec2(0.f, 0.f);
	p.m_fRandom = random.GetUnit();
	p.m_fSubImage = c_fParticleNoFrame;
	oCVec3ValueCompute const& rotation = settings.m_oRotation;
	// This mode asks the generator for four numbers and the other for one, so a change of mode
	// also shifts what a seeded effect draws for its later particles.
	if (rotation.m_eMode == oSAxisValueComputeMode::Separate)
	{
		oCVec3 const& lo = rotation.m_oPerAxis.m_v3Min;
		oCVec3 const& hi = rotation.m_oPerAxis.m_v3Max;
		float const x = random.GetFloat(lo.m_fX, hi.m_fX);
		float const y = random.GetFloat(lo.m_fY, hi.m_fY);
		float const z = random.GetFloat(lo.m_fZ, hi.m_fZ);
		oCQuaternion q;
		q.SetFromEuler(oCVec3(x, y, z));
		p.m_v3Up = emit.TransformVector(q.ComputeUp());
		p.m_v3At = emit.TransformVector(q.ComputeAt());
		p.m_fRot = random.GetFloat(lo.m_fX, hi.m_fX);
	}
	else
	{
		p.m_v3Up = emit.GetRow(1);
		p.m_v3At = emit.GetRow(2);
		p.m_fRot = random.GetFloat(rotation.m_oUniform.m_fMin, rotation.m_oUniform.m_fMax);
	}
}

// --- effectors -----------------------------------------------------------------------------------

void oI3dParticleEffectorSetting::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_PROPERTY(meta, oI3dParticleEffectorSetting, GetActive, UiSetActive, 79642782)
	->SetLabel(oCTStrLiteral<char>("Active"));
}
oREGISTER_CLASS(oI3dParticleEffectorSetting)

bool oI3dParticleEffectorSetting::Serialize(oISerializer& s) { return oIRsSettings::Serialize(s) && s.Serialize(m_bActive, nullptr); }

void oI3dParticleEffector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oI3dParticleEffector)

void oI3dParticleEffector::OnSettingsChanged()
{
	// Without settings the runtime keeps the flag it has.
	if (oI3dParticleEffectorSetting const* settings = static_cast<oI3dParticleEffectorSetting const*>(GetSettings()))
		m_bActive = settings->m_bActive;
}

// --- renderers -----------------------------------------------------------------------------------

void oI3dParticleRendererSetting::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_PROPERTY(meta, oI3dParticleRendererSetting, IsActive, UiSetActive, 79644856)
	->SetLabel(oCTStrLiteral<char>("Active"));
}
oREGISTER_CLASS(oI3dParticleRendererSetting)

bool oI3dParticleRendererSetting::Serialize(oISerializer& s) { return oIRsSettings::Serialize(s) && s.Serialize(m_bActive, nullptr); }

void oI3dParticleRenderer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oI3dParticleRenderer)

void oI3dParticleRenderer::OnSettingsChanged()
{
	// Goes through SetActive, not straight to the member, so that a change runs the activation
	// hooks.
	if (oI3dParticleRendererSetting const* settings = static_cast<oI3dParticleRendererSetting const*>(GetSettings()))
		SetActive(settings->m_bActive);
}

void oI3dParticleRenderer::SetActive(bool active)
{
	// The flag starts true, so settings that are active from the beginning do not trigger
	// OnActivated.
	if (active == m_bActive)
		return;
	// Set before the hook runs, so the hook already sees the new state.
	m_bActive = active;
	if (active)
		OnActivated();
	else
		OnDeactivated();
}

// --- groups --------------------------------------------------------------------------------------

void oCParticleEmittersSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Emitters"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-emit-part.png"));
}
oREGISTER_CLASS(oCParticleEmittersSettings)

void oCParticleModifiersSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Effectors"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-mod-part.png"));
}
oREGISTER_CLASS(oCParticleModifiersSettings)

void oCParticleRenderersSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Renderers"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-rend-part.png"));
}
oREGISTER_CLASS(oCParticleRenderersSettings)

void oComputeSettingsWorldBoxAt(
	void const* group, unsigned count, oFSettingBoxAt boxAt, oCMatrix4 const& matrix, oCMatrix4 const& seed, oCOBox3& box)
{
	// A lone setting writes straight into the caller's box, which keeps its orientation; the seed
	// is not used, and a setting that writes nothing leaves the box as it came.
	if (count == 1)
	{
		boxAt(group, 0, matrix, box);
		return;
	}
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_b3Box = oCBox3::Empty;
	oCBox3 const zero{oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
	for (unsigned i = 0; i < count; ++i)
	{
		// Each setting starts from a fresh point box at the seed transform, so one that writes
		// nothing adds only the seed's position and not the box of the setting before it.
		oCOBox3 own;
		own.m_m4Transform = seed;
		own.m_b3Box = zero;
		boxAt(group, i, matrix, own);
		oCBox3 world;
		own.ComputeWorldBox(world);
		// A union that is exactly the zero box is replaced, not extended.
		if (box.m_b3Box == zero)
			box.m_b3Box = world;
		else
			box.m_b3Box.Extend(world);
	}
}

void oCParticleEmittersSettings::ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const
{
	// The emit matrix is also the seed, so an emitter without a volume counts as a point at the
	// emit position when there are several.
	oTComputeSettingsWorldBoxAt(*this, matrix, matrix, box);
}
