/*
 * Changes the speed or position of every trail point once per update, with one rule per effector.
 * Each settings class holds and serializes the values and names its runtime class; the runtime's
 * UpdateTank fetches those settings, does nothing without them, works out what is common to all
 * points, then visits the points. The runtimes work on the same point speeds, so their order
 * matters: constant speed overwrites what earlier effectors added, while the forces add to what
 * they find. Matrix, time step and random generator come from outside; the two gravity effectors
 * can also draw themselves for debugging.
 */
#include "Render/Trails/oTrailMotionEffectors.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Vectors/oNoise.h"
#include "Reflection/oMetaClass.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{

	// Wraps the static vector serializer as a plain bool call, so that vectors chain with && like
	// the other fields and a failed read stops the rest.
	bool SerializeTrailVec(oISerializer& s, oCVec3& v) { return oSTSerialize<oCVec3>::Serialize(s, v, nullptr); }


	// Gives a direction of length 1, or +Z when the vector is too short to divide by its length.
	// (0, 3, 4) has a square norm of 25 and becomes (0, 0.6, 0.8). The gravity effectors subtract
	// the result, which turns the fallback into a push along -Z.
	oCVec3 TrailUnitOrZ(oCVec3 const& d)
	{
		float const sq = d.GetSquareNorm();
		return sq > c_fVecNormalizeSqEpsilon ? d * (1.f / std::sqrt(sq)) : oCVec3(0.f, 0.f, 1.f);
	}

	// The node's world matrix, then the given one.
	oCMatrix4 TrailNodeThen(oI3dGraphNode const& node, oCMatrix4 const& matrix)
	{
		oCMatrix4 w;
		w.Mul(matrix, node.GetWorldTransform());
		return w;
	}
} // namespace

// --- constant speed ------------------------------------------------------------------------------

void oC3dTrailEffectorConstantSpeedSetting::StaticConstructor(oCMetaClass& meta)
{
	// Minor 1 is the version that Serialize tests for the relative flag; the two must change
	// together.
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Constant speed"));
}
oREGISTER_CLASS(oC3dTrailEffectorConstantSpeedSetting)
void oC3dTrailEffectorConstantSpeed::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorConstantSpeed)

oIMetaClass const* oC3dTrailEffectorConstantSpeedSetting::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dTrailEffectorConstantSpeed>::MetaClass();
}

bool oC3dTrailEffectorConstantSpeedSetting::Serialize(oISerializer& s)
{
	if (!oI3dTrailEffectorSetting::Serialize(s) || !SerializeTrailVec(s, m_v3Speed))
		return false;
	// Saving is tested first, so the loaded version is looked up only on a read. Data of minor 0
	// leaves the flag as it was, false on a new record.
	if ((s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1) && !s.Serialize(m_bRelativeToEmitMatrix, nullptr))
		return false;
	return oRefuseTrailValueNotFinite(s, oIsFiniteTrailVec(m_v3Speed), "speed");
}

bool oC3dTrailEffectorConstantSpeedSetting::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// The former name speaks of a speed norm, yet its data belongs to this class and not to the
	// speed norm settings below. Names not handled here go on to the base class.
	return info.HandleClassNameChange("oC3dTrailEffectorForceSpeedNormSetting", "oC3dTrailEffectorConstantSpeedSetting") ||
		   oI3dTrailEffectorSetting::OnLoadingChangedClassHierarchy(info);
}

void oC3dTrailEffectorConstantSpeed::UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context)
{
	auto const* settings = GetSettingsAs<oC3dTrailEffectorConstantSpeedSetting>();
	if (!settings)
		return;
	oCVec3 const speed = settings->m_bRelativeToEmitMatrix ? context.m_pMatrix->TransformVector(settings->m_v3Speed) : settings->m_v3Speed;
	// The speed is assigned, not added: whatever damping or earlier effectors did to it is lost.
	oTForEachTrailPoint(tank, [&](oCTrail&, oCTrailPoint& p, float) { p.m_v3Speed = speed; });
}

// --- speed norm ----------------------------------------------------------------------------------

void oC3dTrailEffectorSpeedNormSetting::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Speed norm")); }
oREGISTER_CLASS(oC3dTrailEffectorSpeedNormSetting)
void oC3dTrailEffectorSpeedNorm::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorSpeedNorm)

oIMetaClass const* oC3dTrailEffectorSpeedNormSetting::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailEffectorSpeedNorm>::MetaClass(); }

bool oC3dTrailEffectorSpeedNormSetting::Serialize(oISerializer& s)
{
	return oI3dTrailEffectorSetting::Serialize(s) && s.Serialize(m_fNorm, nullptr) && oRefuseTrailValueNotFinite(s, std::isfinite(m_fNorm), "norm");
}

void oC3dTrailEffectorSpeedNorm::UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const&)
{
	auto const* settings = GetSettingsAs<oC3dTrailEffectorSpeedNormSetting>();
	if (!settings)
		return;
	float const norm = settings->m_fNorm;
	oTForEachTrailPoint(tank, [&](oCTrail&, oCTrailPoint& p, float) {
		// Scaling keeps the direction: a speed of (0, 3, 4) with a norm of 10 is multiplied by 10
		// / 5 and becomes (0, 6, 8). A norm of 0 stops the point, and it then stays below the
		// threshold until something else gives it speed.
		float const sq = p.m_v3Speed.GetSquareNorm();
		if (sq > c_fVecNormalizeSqEpsilon)
			p.m_v3Speed = p.m_v3Speed * (norm / std::sqrt(sq));
	});
}

// --- random force --------------------------------------------------------------------------------

void oC3dTrailEffectorRandomForceSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Random force")); }
oREGISTER_CLASS(oC3dTrailEffectorRandomForceSettings)
void oC3dTrailEffectorRandomForce::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorRandomForce)

oIMetaClass const* oC3dTrailEffectorRandomForceSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dTrailEffectorRandomForce>::MetaClass();
}

bool oC3dTrailEffectorRandomForceSettings::Serialize(oISerializer& s)
{
	// The time is tested for NaN alone: an infinite one loads, and ComputeThreshold turns it into
	// 0, so no point is kicked.
	return oI3dTrailEffectorSetting::Serialize(s) && s.Serialize(m_fAverageTime, nullptr) && SerializeTrailVec(s, m_v3Force) && SerializeTrailVec(s, m_v3ForceBias) &&
		   oRefuseTrailValueNotFinite(s, !std::isnan(m_fAverageTime) && oIsFiniteTrailVec(m_v3Force) && oIsFiniteTrailVec(m_v3ForceBias), "time, force or bias");
}

// Negative components become 0, so (-1, 2, 0) is stored as (0, 2, 0); a NaN fails the comparison
// and becomes 0 as well.
void oC3dTrailEffectorRandomForceSettings::_UiSetForceBias(oCVec3 bias)
{
	m_v3ForceBias = oCVec3(bias.m_fX > 0.f ? bias.m_fX : 0.f, bias.m_fY > 0.f ? bias.m_fY : 0.f, bias.m_fZ > 0.f ? bias.m_fZ : 0.f);
}

oCVec3 oC3dTrailEffectorRandomForceSettings::ComputeForce(oCRandom& random) const
{
	oCVec3 const& b = m_v3ForceBias;
	// The bias is clamped again because the field is public and a read checks only that it is
	// finite, so a negative value can get here without passing through _UiSetForceBias.
	oCVec3 const bias(b.m_fX > 0.f ? b.m_fX : 0.f, b.m_fY > 0.f ? b.m_fY : 0.f, b.m_fZ > 0.f ? b.m_fZ : 0.f);
	return oCRandVec3::GetAround(random, m_v3Force, bias);
}

// Turns an average time between kicks into a limit for a 15-bit draw. A step of 0.016 and an
// average of 0.25 give 0.064 * 32767, cut to 2097: about one draw in 15.6 falls below it, which is
// one kick per 0.25 seconds. The negated comparisons also send a NaN to 0.
unsigned oC3dTrailEffectorRandomForce::ComputeThreshold(float dt, float averageTime)
{
	// An average of 0 (or below) would divide into infinity: nothing is kicked.
	if (!(averageTime > 0.f) || !(dt > 0.f))
		return 0;
	// The value stays a double until it is compared, since converting one too large for unsigned
	// is undefined. An average time tiny enough to make the quotient infinite ends at 32768 too.
	double const k = double(dt / averageTime * 32767.f);
	// Above 32768 every draw is below: no need to go further.
	return k >= 32768.0 ? 32768u : unsigned(k);
}

void oC3dTrailEffectorRandomForce::UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context)
{
	auto const* settings = GetSettingsAs<oC3dTrailEffectorRandomForceSettings>();
	if (!settings)
		return;
	unsigned const k = ComputeThreshold(context.m_pTime->m_fDelta, settings->m_fAverageTime);
	oCRandom& random = *m_pRandom;
	oTForEachTrailPoint(tank, [&](oCTrail&, oCTrailPoint& p, float) {
		// The kick is not multiplied by the time step because the threshold already grows with it:
		// half the step means half the chance. On average a force of 1 with a time of 0.25 adds 4
		// to the speed per second. The draw comes before the test, so the generator advances for
		// each point even at a threshold of 0.
		if (random.GetValue() < k)
			p.m_v3Speed += settings->ComputeForce(random);
	});
}

// --- noise ---------------------------------------------------------------------------------------

void oC3dTrailEffectorNoiseSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Noise")); }
oREGISTER_CLASS(oC3dTrailEffectorNoiseSettings)
void oC3dTrailEffectorNoise::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorNoise)

oIMetaClass const* oC3dTrailEffectorNoiseSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailEffectorNoise>::MetaClass(); }

bool oC3dTrailEffectorNoiseSettings::Serialize(oISerializer& s)
{
	// The settings' own base part, then the factor: the active flag is skipped.
	if (!oIRsSettings::Serialize(s) || !s.Serialize(m_fFactor, nullptr))
		return false;
	// The stored data holds no active flag, so a record that was inactive before the read would
	// otherwise stay so. Calling the usual trail settings base here instead would change the
	// stored layout.
	if (!s.IsSaving())
		m_bActive = true;
	return oRefuseTrailValueNotFinite(s, std::isfinite(m_fFactor), "noise factor");
}

void oC3dTrailEffectorNoise::UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context)
{
	auto const* settings = GetSettingsAs<oC3dTrailEffectorNoiseSettings>();
	if (!settings)
		return;
	// The factor scales the noise values, not the coordinates: it makes the drift stronger without
	// changing the size of its pattern.
	float const f = settings->m_fFactor, dt = context.m_pTime->m_fDelta;
	oTForEachTrailPoint(tank, [&](oCTrail&, oCTrailPoint& p, float) {
		// The coordinates are copied first, so the three samples are taken at the same place. The
		// offsets of 100 make one noise function serve as three different fields.
		float const x = p.m_v3Pos.m_fX, y = p.m_v3Pos.m_fY, z = p.m_v3Pos.m_fZ;
		float const nx = oCPerlinNoise3d::Noise(x + 100.f, y, z) * f;
		float const ny = oCPerlinNoise3d::Noise(x, y + 100.f, z) * f;
		float const nz = oCPerlinNoise3d::Noise(x, y, z) * f;
		// The displacement uses differences between the samples themselves, not their derivatives.
		// With nx = 0.2, ny = 0.1, nz = 0.4 and a step of 0.1 it is (0.03, -0.02, -0.01); the
		// three components always cancel out in sum. As speed is not touched, a still point drifts
		// too, and damping does not slow the drift.
		p.m_v3Pos += oCVec3((nz - ny) * dt, (nx - nz) * dt, (ny - nx) * dt);
	});
}

// --- force field ---------------------------------------------------------------------------------

void oC3dTrailEffectorForceFieldSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Force field"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-mod-force.png"));
}
oREGISTER_CLASS(oC3dTrailEffectorForceFieldSettings)
void oC3dTrailEffectorForceField::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorForceField)

oIMetaClass const* oC3dTrailEffectorForceFieldSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailEffectorForceField>::MetaClass(); }

bool oC3dTrailEffectorForceFieldSettings::Serialize(oISerializer& s)
{
	// The relative flag is read without a version test, unlike in the constant speed settings, so
	// it has to be present in the data.
	return oI3dTrailEffectorSetting::Serialize(s) && SerializeTrailVec(s, m_v3ForceDir) && s.Serialize(m_bRelativeToEmitMatrix, nullptr) &&
		   oRefuseTrailValueNotFinite(s, oIsFiniteTrailVec(m_v3ForceDir), "force direction");
}

void oC3dTrailEffectorForceField::UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context)
{
	auto const* settings = GetSettingsAs<oC3dTrailEffectorForceFieldSettings>();
	if (!settings)
		return;
	oCVec3 const f = settings->m_bRelativeToEmitMatrix ? context.m_pMatrix->TransformVector(settings->m_v3ForceDir) : settings->m_v3ForceDir;
	// The change is the same for all points and is worked out once: a force of (0, 0, -10) over
	// 0.02 seconds adds -0.2 to the Z speed.
	oCVec3 const step = f * context.m_pTime->m_fDelta;
	oTForEachTrailPoint(tank, [&](oCTrail&, oCTrailPoint& p, float) { p.m_v3Speed += step; });
}

// --- gravity point -------------------------------------------------------------------------------

void oC3dTrailEffectorGravityPointSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Gravity point")); }
oREGISTER_CLASS(oC3dTrailEffectorGravityPointSettings)
void oC3dTrailEffectorGravityPoint::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorGravityPoint)

oC3dTrailEffectorGravityPointSettings::oC3dTrailEffectorGravityPointSettings() { m_oForceOverTime.LinearTop(); }

oIMetaClass const* oC3dTrailEffectorGravityPointSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dTrailEffectorGravityPoint>::MetaClass();
}

bool oC3dTrailEffectorGravityPointSettings::Serialize(oISerializer& s)
{
	// The stored order is factor, position, curve, which differs from the order of the members.
	// The finite test covers factor and position; the curve goes through its own serializer.
	return oI3dTrailEffectorSetting::Serialize(s) && s.Serialize(m_fForceFactor, nullptr) && SerializeTrailVec(s, m_v3PointPosition) &&
		   oSTSerialize<oCControlPointCurve>::Serialize(s, m_oForceOverTime, nullptr) &&
		   oRefuseTrailValueNotFinite(s, std::isfinite(m_fForceFactor) && oIsFiniteTrailVec(m_v3PointPosition), "factor or position");
}

void oC3dTrailEffectorGravityPoint::UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context)
{
	auto const* settings = GetSettingsAs<oC3dTrailEffectorGravityPointSettings>();
	if (!settings)
		return;
	oCMatrix4 const& m = *context.m_pMatrix;
	oCVec3 const c = m.TransformPoint(settings->m_v3PointPosition);
	// The length of the matrix's Z axis stands for its scale: an emit matrix scaled by 2 doubles
	// the pull.
	float const scaleDt = m.GetAt().GetNorm() * context.m_pTime->m_fDelta;
	oTForEachTrailPoint(tank, [&](oCTrail&, oCTrailPoint& p, float a) {
		// The direction has length 1, so the pull does not depend on distance; only the factor,
		// the curve at the point's age ratio and the scale change it. With an identity matrix, a
		// point at (0, 0, 5), a centre at (0, 0, 2), a force of 3 and a step of 0.02, the Z speed
		// drops by 0.06. A negative factor pushes away.
		p.m_v3Speed -= TrailUnitOrZ(p.m_v3Pos - c) * (settings->ForceAtLife(a) * scaleDt);
	});
}

void oC3dTrailEffectorGravityPoint::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&, oI3dGraphNode const& node, oCMatrix4 const& matrix) const
{
	// The star is placed from the node and matrix passed in, not from an update's context, so it
	// can be drawn without a prior UpdateTank.
	if (auto const* settings = GetSettingsAs<oC3dTrailEffectorGravityPointSettings>())
		renderer.DrawLightStar(TrailNodeThen(node, matrix).TransformPoint(settings->m_v3PointPosition), oColors::White, 0.1f, 0.2f, oCImDrawOpt());
}

// --- gravity axis --------------------------------------------------------------------------------

void oC3dTrailEffectorGravityAxisSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Gravity axis")); }
oREGISTER_CLASS(oC3dTrailEffectorGravityAxisSettings)
void oC3dTrailEffectorGravityAxis::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oC3dTrailEffectorGravityAxis)

oC3dTrailEffectorGravityAxisSettings::oC3dTrailEffectorGravityAxisSettings() { m_oForceOverTime.LinearTop(); }

oIMetaClass const* oC3dTrailEffectorGravityAxisSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dTrailEffectorGravityAxis>::MetaClass(); }

bool oC3dTrailEffectorGravityAxisSettings::Serialize(oISerializer& s)
{
	// The axis is stored before its position, although the members are declared the other way
	// round; changing this order would make existing data load into the wrong fields.
	return oI3dTrailEffectorSetting::Serialize(s) && s.Serialize(m_fForceFactor, nullptr) && SerializeTrailVec(s, m_v3Axis) && SerializeTrailVec(s, m_v3AxisPosition) &&
		   oSTSerialize<oCControlPointCurve>::Serialize(s, m_oForceOverTime, nullptr) &&
		   oRefuseTrailValueNotFinite(s, std::isfinite(m_fForceFactor) && oIsFiniteTrailVec(m_v3Axis) && oIsFiniteTrailVec(m_v3AxisPosition), "factor, axis or position");
}

void oC3dTrailEffectorGravityAxis::UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context)
{
	auto const* settings = GetSettingsAs<oC3dTrailEffectorGravityAxisSettings>();
	if (!settings)
		return;
	oCMatrix4 const& m = *context.m_pMatrix;
	// The position is transformed as a point and the axis as a vector, so moving the emit matrix
	// shifts the line without altering its direction.
	oCVec3 const origin = m.TransformPoint(settings->m_v3AxisPosition);
	oCVec3 const axis = m.TransformVector(settings->m_v3Axis);
	float const scaleDt = m.GetAt().GetNorm() * context.m_pTime->m_fDelta;
	oTForEachTrailPoint(tank, [&](oCTrail&, oCTrailPoint& p, float a) {
		oCVec3 const d = p.m_v3Pos - origin;
		// With an axis of length 1 this takes away the part of d that runs along the line and
		// leaves the offset at right angles to it. For the axis (0, 1, 0) and d = (3, 7, 4), the
		// dot product is 7 and r is (3, 0, 4), so the pull runs along (0.6, 0, 0.8) whatever the
		// height.
		oCVec3 const r = d - axis * d.Dot(axis);
		p.m_v3Speed -= TrailUnitOrZ(r) * (settings->ForceAtLife(a) * scaleDt);
	});
}

void oC3dTrailEffectorGravityAxis::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&, oI3dGraphNode const& node, oCMatrix4 const& matrix) const
{
	auto const* settings = GetSettingsAs<oC3dTrailEffectorGravityAxisSettings>();
	if (!settings)
		return;
	oCMatrix4 const w = TrailNodeThen(node, matrix);
	oCVec3 const from = w.TransformPoint(settings->m_v3AxisPosition);
	// The axis is added at its transformed length, so the arrow grows with both the axis setting
	// and the scale of the matrices.
	renderer.DrawArrow(from, from + w.TransformVector(settings->m_v3Axis), 0.3f, oCImDrawOpt());
}
