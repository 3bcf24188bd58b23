/*
 * Adds to the velocity of living particles: a pull towards a point or an axis, a constant force,
 * or random kicks in speed and spin. Each effector pairs a settings class, which loads and checks
 * the values, with a runtime class whose UpdateTank applies them. Both gravity effectors hand a
 * direction function to the shared Pull, which scales it by the factor, the emit matrix, the time
 * step and a curve over the particle's life. The pulls and the constant force grow with the time
 * step; for the random kicks it sets only how likely a kick is. Positions are left for other code
 * to move.
 */
#include "Render/Particles/Motion/oParticleForceEffectors.h"

#include <cmath>
#include <limits>

#include "Kernel/Numbers/oUnit.h"
#include "Math/Curves/oRamp.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Serialization/oMathCurvesMeta.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Away from the centre, or along +Z (so the pull is -Z) within the core.
	oCVec3 AwayOrUp(oCVec3 const& d)
	{
		float const sq = d.GetSquareNorm();
		// The result has length 1 in both cases. The limit is on the square, so the core has a
		// radius of about 0.0017 and the division never comes near zero. A distance of no number
		// fails the comparison as well and gives +Z.
		return sq > 3e-6f ? d / std::sqrt(sq) : oCVec3(0.f, 0.f, 1.f);
	}

	// velocity -= away(p) * factor * curve(t) * scale * dt over the tank;
	// nothing when a number of the pull is not finite.
	template <class FAway>
	void Pull(oCParticleTank& tank, oCControlPointCurve const& curve, float factor, oCPartEffectorCtx const& context, FAway&& away)
	{
		// What is the same for the whole tank is folded into one number. The length of the emit
		// matrix's At axis makes the pull grow with the emitter's scale: factor 5, scale 2 and dt
		// 0.02 give 0.2, and a particle whose curve reads 0.5 changes speed by 0.1. A negative
		// factor pushes away instead.
		float const k = factor * oParticleEmitMatrix(context).GetAt().GetNorm() * context.m_oTime.m_fDelta;
		if (!std::isfinite(k) || !oParticleCurveIsFinite(curve))
			return;
		// The reader is made once for the tank and asked once per particle, with the part of its
		// life that particle has spent.
		oCCurveReader const c(curve);
		oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) { p.m_v3Speed -= away(p.m_v3Pos) * (k * c(oParticleLifeFraction(p))); });
	}

	// Sets a minimum on the reflected attribute only. The Serialize methods here read the field
	// directly and do not apply it, so code that uses the value must cope with smaller ones.
	void AtLeast(oIMetaAttribute* attribute, float minimum) { attribute->AddConstraint(*oNew<oCTMinMetaConstraint<float>>(minimum)); }
} // namespace

// --- gravity point -------------------------------------------------------------------------------

void oC3dParticleEffectorGravityPointSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Gravity point"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorGravityPointSettings, m_fForceFactor, 23919401);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorGravityPointSettings, m_v3PointPosition, 239194012);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorGravityPointSettings, m_oForceOverTime, 239194014);
}
oREGISTER_CLASS(oC3dParticleEffectorGravityPointSettings)

void oC3dParticleEffectorGravityPoint::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorGravityPoint)

oC3dParticleEffectorGravityPointSettings::oC3dParticleEffectorGravityPointSettings() : m_oForceOverTime(oParticleLinearCurve(1.f, 1.f)) {}

oIMetaClass const* oC3dParticleEffectorGravityPointSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorGravityPoint>::MetaClass();
}

bool oC3dParticleEffectorGravityPointSettings::Serialize(oISerializer& s)
{
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) ||
			!s.Serialize(m_fForceFactor, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3PointPosition, nullptr))
			return false;
		// Checked on loading only, and before the curve is read, so bad numbers end the load
		// early.
		if (!s.IsSaving() && !(std::isfinite(m_fForceFactor) && oParticleIsFinite(m_v3PointPosition)))
			return false;
		// Minor 0 has no curve. The object keeps its own, which the constructor sets from 1 to 1,
		// so older data pulls with the same strength over the whole life.
		return minor < 1 || oSerializeParticleCurve(s, m_oForceOverTime, false);
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorGravityPoint::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	auto const& settings = *static_cast<oC3dParticleEffectorGravityPointSettings const*>(GetSettings());
	oCVec3 const centre = oParticleEmitMatrix(context).TransformPoint(settings.m_v3PointPosition);
	// With a centre of no number each distance would fall into AwayOrUp's core case, and the whole
	// tank would be pulled along -Z.
	if (!oParticleIsFinite(centre))
		return;
	// Only the direction depends on the particle's place: one 100 units from the centre is pulled
	// as hard as one 1 unit away. Strength varies through the curve alone.
	Pull(tank, settings.m_oForceOverTime, settings.m_fForceFactor, context, [&](oCVec3 const& p) { return AwayOrUp(p - centre); });
}

void oC3dParticleEffectorGravityPoint::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&, oI3dGraphNode& node, oCMatrix4 const& emit) const
{
	if (!GetSettings())
		return;
	auto const& settings = *static_cast<oC3dParticleEffectorGravityPointSettings const*>(GetSettings());
	renderer.DrawLightStar(oParticleGizmoMatrix(node, emit).TransformPoint(settings.m_v3PointPosition), oColors::White, 0.1f, 0.2f,
		oCImDrawOpt::DefaultValues);
}

// --- gravity axis --------------------------------------------------------------------------------

void oC3dParticleEffectorGravityAxisSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Gravity axis"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorGravityAxisSettings, m_fForceFactor, 23919401);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorGravityAxisSettings, m_v3Axis, 239194012);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorGravityAxisSettings, m_v3AxisPosition, 239194014);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorGravityAxisSettings, m_oForceOverTime, 239194016);
}
oREGISTER_CLASS(oC3dParticleEffectorGravityAxisSettings)

void oC3dParticleEffectorGravityAxis::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorGravityAxis)

oC3dParticleEffectorGravityAxisSettings::oC3dParticleEffectorGravityAxisSettings() : m_oForceOverTime(oParticleLinearCurve(1.f, 1.f)) {}

oIMetaClass const* oC3dParticleEffectorGravityAxisSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorGravityAxis>::MetaClass();
}

bool oC3dParticleEffectorGravityAxisSettings::Serialize(oISerializer& s)
{
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) ||
			!s.Serialize(m_fForceFactor, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3Axis, nullptr) ||
			!oSTSerialize<oCVec3>::Serialize(s, m_v3AxisPosition, nullptr))
			return false;
		// Both the axis and its position must be finite, since either would spoil the pull on the
		// whole tank.
		if (!s.IsSaving() && !(std::isfinite(m_fForceFactor) && oParticleIsFinite(m_v3Axis) && oParticleIsFinite(m_v3AxisPosition)))
			return false;
		return minor < 1 || oSerializeParticleCurve(s, m_oForceOverTime, false);
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorGravityAxis::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	auto const& settings = *static_cast<oC3dParticleEffectorGravityAxisSettings const*>(GetSettings());
	oCMatrix4 const& m = oParticleEmitMatrix(context);
	// The position is a point and takes the matrix's translation; the axis is a direction and does
	// not.
	oCVec3 const a = m.TransformPoint(settings.m_v3AxisPosition);
	oCVec3 const axis = m.TransformVector(settings.m_v3Axis);
	if (!oParticleIsFinite(a) || !oParticleIsFinite(axis))
		return;
	Pull(tank, settings.m_oForceOverTime, settings.m_fForceFactor, context, [&](oCVec3 const& p) {
		oCVec3 const d = p - a;
		// Takes out the part of d along the axis, so the pull is square to it; this holds for an
		// axis of length 1. With the axis (0, 0, 1) through the origin and a particle at (3, 4,
		// 7), (3, 4, 0) is left, which becomes (0.6, 0.8, 0), and the pull is the opposite. A
		// particle on the axis has nothing left and is pulled along -Z.
		return AwayOrUp(d - axis * d.Dot(axis));
	});
}

void oC3dParticleEffectorGravityAxis::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&, oI3dGraphNode& node, oCMatrix4 const& emit) const
{
	if (!GetSettings())
		return;
	auto const& settings = *static_cast<oC3dParticleEffectorGravityAxisSettings const*>(GetSettings());
	oCMatrix4 const w = oParticleGizmoMatrix(node, emit);
	oCVec3 const from = w.TransformPoint(settings.m_v3AxisPosition);
	// The arrow is as long as the transformed axis, so it shows the scale of the node and emitter
	// as well as the direction.
	renderer.DrawArrow(from, from + w.TransformVector(settings.m_v3Axis), 0.3f, oCImDrawOpt(oColors::White));
}

// --- force field ---------------------------------------------------------------------------------

void oC3dParticleEffectorForceFieldSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Force field"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-mod-force.png"));
	oREGISTER_PROPERTY(meta, oC3dParticleEffectorForceFieldSettings, GetForceDir, UiSetForceDir, 79445770)
	->SetLabel(oCTStrLiteral<char>("Force"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorForceFieldSettings, m_bRelativeToEmitMatrix, 79445771)
	->SetHelp(oCTStrLiteral<char>("Only when using world simulation space"));
}
oREGISTER_CLASS(oC3dParticleEffectorForceFieldSettings)

void oC3dParticleEffectorForceField::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorForceField)

oIMetaClass const* oC3dParticleEffectorForceFieldSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorForceField>::MetaClass();
}

bool oC3dParticleEffectorForceFieldSettings::Serialize(oISerializer& s)
{
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) ||
			!oSTSerialize<oCVec3>::Serialize(s, m_v3ForceDir, nullptr))
			return false;
		if (!s.IsSaving() && !oParticleIsFinite(m_v3ForceDir))
			return false;
		// The tail after the force differs by minor: 0 has a ramp, 1 a bool, 2 nothing, 3 the emit
		// matrix flag. The ramp and the old bool are read only to move past them, so that whatever
		// follows in the stream is read from the right place.
		if (minor == 0)
		{
			oCFloatRamp dropped;
			if (!oSTSerialize<oCFloatRamp>::Serialize(s, dropped, nullptr))
				return false;
		}
		if (minor == 1)
		{
			bool dropped = false;
			if (!s.Serialize(dropped, nullptr))
				return false;
		}
		// Before minor 3 the flag is not in the data and stays as the object had it.
		return minor < 3 || s.Serialize(m_bRelativeToEmitMatrix, nullptr);
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorForceField::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	auto const& settings = *static_cast<oC3dParticleEffectorForceFieldSettings const*>(GetSettings());
	oCVec3 force = settings.m_v3ForceDir;
	// The matrix turns and scales the force but does not translate it. Without the flag the vector
	// is added as it is, in the space the particles' speeds are kept in.
	if (settings.m_bRelativeToEmitMatrix)
		force = oParticleEmitMatrix(context).TransformVector(force);
	// Computed once, as it is the same for the whole tank. A force of (0, 0, -10) with dt 0.02
	// adds -0.2 to z each update, or -10 over fifty such updates. The single finite test below
	// covers force, matrix and dt together.
	oCVec3 const step = force * context.m_oTime.m_fDelta;
	if (!oParticleIsFinite(step))
		return;
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) { p.m_v3Speed += step; });
}

// --- random force --------------------------------------------------------------------------------

void oC3dParticleEffectorRandomForceSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Random force"));
	oIMetaAttribute* average = oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorRandomForceSettings, m_fAverageTime, 143407411);
	average->SetUnit(oCUnit::S);
	// Keeps an editor from choosing an average so short that particles are kicked nearly every
	// update.
	AtLeast(average, 0.1f);
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorRandomForceSettings, m_v3Force, 143407423);
	// Registered through a getter and setter, not as a plain field, so that edited values pass
	// through the clamp in _UiSetForceBias.
	oREGISTER_PROPERTY(meta, oC3dParticleEffectorRandomForceSettings, _UiGetForceBias, _UiSetForceBias, 143407424)
	->SetLabel(oCTStrLiteral<char>("Force bias"));
	oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorRandomForceSettings, m_fRotationSpeed, 143407425)
	->SetUnit(oCUnit::Rad_S);
	oIMetaAttribute* spinBias = oREGISTER_ATTRIBUTE(meta, oC3dParticleEffectorRandomForceSettings, m_fRotationSpeedBias, 143407426);
	spinBias->SetUnit(oCUnit::Rad_S);
	AtLeast(spinBias, 0.f);
}
oREGISTER_CLASS(oC3dParticleEffectorRandomForceSettings)

void oC3dParticleEffectorRandomForce::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEffectorRandomForce)

oIMetaClass const* oC3dParticleEffectorRandomForceSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEffectorRandomForce>::MetaClass();
}

void oC3dParticleEffectorRandomForceSettings::_UiSetForceBias(oCVec3 bias)
{
	m_v3ForceBias = oCVec3(std::max(bias.m_fX, 0.f), std::max(bias.m_fY, 0.f), std::max(bias.m_fZ, 0.f));
}

oCVec3 oC3dParticleEffectorRandomForceSettings::ComputeForce(oCRandom& random) const
{
	// Clamped again here because loading checks the bias only for being finite: a negative
	// component can still arrive from data, and it counts as 0, leaving that component without
	// spread.
	oCVec3 const h(std::max(m_v3ForceBias.m_fX, 0.f), std::max(m_v3ForceBias.m_fY, 0.f), std::max(m_v3ForceBias.m_fZ, 0.f));
	return oCRandVec3::GetAround(random, m_v3Force, h);
}

float oC3dParticleEffectorRandomForceSettings::ComputeRotation(oCRandom& random) const
{
	return random.GetFloatAround(m_fRotationSpeed, std::max(m_fRotationSpeedBias, 0.f));
}

bool oC3dParticleEffectorRandomForceSettings::Serialize(oISerializer& s)
{
	auto body = [&]() {
		unsigned minor = 0;
		if (!oI3dParticleEffectorSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) ||
			!s.Serialize(m_fAverageTime, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3Force, nullptr) ||
			!oSTSerialize<oCVec3>::Serialize(s, m_v3ForceBias, nullptr))
			return false;
		// Minor 0 has no rotation values; the object keeps its own.
		if (minor >= 1 && (!s.Serialize(m_fRotationSpeed, nullptr) || !s.Serialize(m_fRotationSpeedBias, nullptr)))
			return false;
		// An average time of 0 (or of no number) is kept: it kicks nothing.
		return s.IsSaving() || (oParticleIsFinite(m_v3Force) && oParticleIsFinite(m_v3ForceBias) && std::isfinite(m_fRotationSpeed) &&
								   std::isfinite(m_fRotationSpeedBias));
	};
	return oParticleEffectorLoaded(s, *this, body());
}

void oC3dParticleEffectorRandomForce::UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context)
{
	auto const& settings = *static_cast<oC3dParticleEffectorRandomForceSettings const*>(GetSettings());
	// The chance of a kick grows with dt over the average time: dt 0.02 and an average of 0.5 give
	// 0.04 x 32767 = 1310.68, so the threshold is 1310. An average of 0 gives an infinity, or no
	// number when dt is 0 too, and both are caught below. Working in double keeps the range test
	// exact.
	double const quotient = double(context.m_oTime.m_fDelta) / double(settings.m_fAverageTime) * 32767.0;
	// Not a number, or beyond a 32-bit threshold: no particle is kicked.
	if (!std::isfinite(quotient) || quotient >= double(std::numeric_limits<int32_t>::max()) + 1.0 ||
		quotient <= double(std::numeric_limits<int32_t>::min()) - 1.0)
		return;
	// The cast cuts off the fraction, which is why the limits above lie one beyond the 32-bit
	// range: 2147483647.5 still fits. Without that test the conversion would be undefined for
	// larger values.
	int32_t const threshold = int32_t(quotient);
	// Loading has tested these already, but the fields can be changed afterwards, and one bad
	// value would stay in the speed of each kicked particle.
	if (!oParticleIsFinite(settings.m_v3Force) || !oParticleIsFinite(settings.m_v3ForceBias) || !std::isfinite(settings.m_fRotationSpeed) ||
		!std::isfinite(settings.m_fRotationSpeedBias))
		return;
	// One generator serves the whole tank. A kicked particle draws more numbers than one that is
	// passed over, so a change in the number or order of draws changes the outcome for the
	// particles after it.
	oCRandom& random = GetRandom();
	oTForEachLivingParticle(tank, [&](oCParticleTankSprite& p) {
		if (int32_t(random.GetValue()) >= threshold)
			return;
		// The kick is added whole, not multiplied by dt. Time already went into the threshold, and
		// scaling here too would make the effect depend on the frame rate twice.
		p.m_v3Speed += settings.ComputeForce(random);
		p.m_fRotSpeed += settings.ComputeRotation(random);
	});
}
