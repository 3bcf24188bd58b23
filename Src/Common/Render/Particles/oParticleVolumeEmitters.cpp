/*
 * Implements point, box, sphere and cylinder particle emitters, each as a pair: a settings class
 * with the reflected, serialized values, and a runtime class that spawns one particle per Emit
 * call. A settings class names its partner through GetRuntimeClass, and the runtime object fetches
 * the settings again on each call, so edits show at the next particle. Emit checks its inputs,
 * samples a position in emitter space, works out a speed, carries both through the emit matrix and
 * hands them to oParticleEmitAt. Random numbers come from the emitter's own generator, so the
 * order of the draws decides what a given sequence produces.
 */
#include "Render/Particles/oParticleVolumeEmitters.h"

#include <algorithm>
#include <cmath>

#include "Kernel/Numbers/oMath.h"
#include "Kernel/Numbers/oUnit.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Vectors/oNoise.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaGeometryTypes.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Particles/oParticleEffectorHelpers.h"
#include "Render/Particles/oShapeEmitter.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	constexpr float c_fArrowHead = 0.3f;

	// Scales v to length 1, but returns it unchanged when its squared length is at or below the
	// epsilon, which avoids a division by zero. For (3, 0, 4) the square is 25, the factor 0.2 and
	// the result (0.6, 0, 0.8). A caller that needs a true unit vector has to test the length
	// first.
	oCVec3 VolumeUnit(oCVec3 v)
	{
		float const sq = v.GetSquareNorm();
		return sq > c_fVecNormalizeSqEpsilon ? v * (1.f / std::sqrt(sq)) : v;
	}

	// Clamps each component on its own: (-1, 2, -0.5) becomes (0, 2, 0).
	oCVec3 NoNegative(oCVec3 const& v) { return oCVec3(std::max(v.m_fX, 0.f), std::max(v.m_fY, 0.f), std::max(v.m_fZ, 0.f)); }

	// An axis-aligned cube with half side r, so r must not be negative or the minimum would lie
	// above the maximum. Centre (1, 2, 3) with r = 0.5 gives (0.5, 1.5, 2.5) to (1.5, 2.5, 3.5); r
	// = 0 collapses to the centre.
	oCBox3 Around(oCVec3 const& centre, float r) { return oCBox3{centre - oCVec3(r), centre + oCVec3(r)}; }

	void Icon(oCImRenderer const& renderer, oCVec3 const& at)
	{
		renderer.DrawIcon(oIcons::Particle, at, 0.f, oCColor(1.f, 1.f, 1.f, 1.f), false);
	}

	// The settings' drawing with a point through the node's world matrix
	// first, then through the emit matrix.
	void DrawAtNode(oI3dParticleEmitterSetting const* settings, oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node,
		oCMatrix4 const& emit)
	{
		// An emitter without settings draws nothing, not even the icon.
		if (!settings)
			return;
		oCMatrix4 m;
		m.Mul(emit, node.GetWorldTransform());
		settings->DebugDrawAt(m, renderer, info);
	}

	// A property of metres (or metres per second) at least 0.
	void Metres(oIMetaProperty* property, char const* label, oCUnit& unit, bool atLeastZero)
	{
		property->SetLabel(oCTStr<char>(label));
		property->SetUnit(unit);
		// The bound is attached to the property only. Setters such as UiSetRadius store what they
		// are given, so code that calls them directly gets no clamping.
		if (atLeastZero)
			property->AddConstraint(*oNew<oCTMinMetaConstraint<float>>(0.f));
	}

	// A vector of a minor-0 record no later version keeps.
	bool SkipVector(oISerializer& s)
	{
		// Reading into a local moves the stream past the old vector so that the next field is read
		// from its own place; the value itself is discarded.
		oCVec3 dropped;
		return oSTSerialize<oCVec3>::Serialize(s, dropped, nullptr);
	}

	bool Vec3(oISerializer& s, oCVec3& v) { return oSTSerialize<oCVec3>::Serialize(s, v, nullptr); }

	// The cast is unchecked: it holds only while an emitter is given the settings type that names
	// it in GetRuntimeClass. A null pointer stays null through the cast, so callers test the
	// result.
	template <class TSettings>
	TSettings const* SettingsOf(oI3dParticleEmitter const& emitter)
	{
		return static_cast<TSettings const*>(emitter.GetSettings());
	}

	// Every Emit calls this before it dereferences the emit matrix or the settings. On failure
	// Emit returns nullptr before any random draw, so a refused particle does not advance the
	// generator.
	bool CanEmit(oCPartEmitterParams const& params, oIRsSettings const* settings)
	{
		return params.m_pHolder && params.m_pEmitMatrix && settings;
	}
} // namespace

// --- point -------------------------------------------------------------------------------------

void oC3dParticleEmitterPointSettings::StaticConstructor(oCMetaClass& meta)
{
	// The same c_uMinor is passed to oParticleEffectorMinor in Serialize. A new serialized field
	// needs a higher minor and a matching guard there, or older records would be read past their
	// end.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Point emitter"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-emit-point.png"));
	Metres(oREGISTER_PROPERTY(meta, oC3dParticleEmitterPointSettings, GetRandomRadius, UiSetRandomRadius, 239193980), "Random radius", oCUnit::M,
		true);
	Metres(oREGISTER_PROPERTY(meta, oC3dParticleEmitterPointSettings, GetSpeedMean, UiSetSpeedMean, 239193979), "Speed mean", oCUnit::M_S, false);
	// No minimum constraint is needed here, since UiSetSpeedBias does the clamping itself.
	Metres(oREGISTER_PROPERTY(meta, oC3dParticleEmitterPointSettings, GetSpeedBias, UiSetSpeedBias, 239193978), "Speed bias", oCUnit::M_S, false);
	Metres(oREGISTER_PROPERTY(meta, oC3dParticleEmitterPointSettings, GetLocalOffset, UiSetLocalOffset, 239193981), "Local offset", oCUnit::M,
		false);
	oREGISTER_PROPERTY(meta, oC3dParticleEmitterPointSettings, GetInterpolateBetweenFrames, UiSetInterpolateBetweenFrames, 239193189)
	->SetLabel(oCTStrLiteral<char>("Interpolate between frames"));
}
oREGISTER_CLASS(oC3dParticleEmitterPointSettings)

void oC3dParticleEmitterPoint::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEmitterPoint)

oIMetaClass const* oC3dParticleEmitterPointSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dParticleEmitterPoint>::MetaClass(); }

// The bias is a half range, so values below 0 carry no meaning. SetSpeedBias stores its argument
// without this clamp.
void oC3dParticleEmitterPointSettings::UiSetSpeedBias(oCVec3 const& bias) { m_v3SpeedBias = NoNegative(bias); }

// The order of the calls is the record's layout and must not change. Fields newer than the record
// are skipped and keep their current values: a minor 2 record supplies the radius, the speed mean
// and the bias, while the offset and the interpolation flag stay as they were.
bool oC3dParticleEmitterPointSettings::Serialize(oISerializer& s)
{
	unsigned minor = 0;
	// The base part comes first in the record, and the minor has to be known before any of the
	// guards below can be evaluated.
	if (!oI3dParticleEmitterSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor))
		return false;
	// Applies to loading only; saving never writes the dropped vector.
	if (!s.IsSaving() && minor == 0 && !SkipVector(s))
		return false;
	if (!s.Serialize(m_fRandomRadius, nullptr))
		return false;
	if (minor >= 2 && (!Vec3(s, m_v3SpeedMean) || !Vec3(s, m_v3SpeedBias)))
		return false;
	if (minor >= 3 && !Vec3(s, m_v3LocalOffset))
		return false;
	// A record below minor 4 ends here successfully, without touching the flag.
	return minor < 4 || s.Serialize(m_bInterpolateBetweenFrames, nullptr);
}

// Emit takes its position from here. With offset (0, 1, 0) and radius 0.5, x and z fall within
// -0.5 to 0.5 and y within 0.5 to 1.5.
void oC3dParticleEmitterPointSettings::ComputeLocalSpawnPosition(oCVec3& position, oCRandom& random) const
{
	position = oParticleSpawnJittered(m_v3LocalOffset, m_fRandomRadius, random);
}

void oC3dParticleEmitterPointSettings::ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const
{
	box.m_m4Transform = matrix;
	box.m_b3Box = Around(oCVec3(0.f, 0.f, 0.f), m_fRandomRadius);
}

void oC3dParticleEmitterPointSettings::DebugDrawAt(oCMatrix4 const& m, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCVec3 const anchor = m.TransformPoint(m_v3LocalOffset);
	Icon(renderer, anchor);
	if (m_fRandomRadius > 0.f)
		renderer.DrawSphereCircle(anchor, m_fRandomRadius, info.m_oOptions);
	// The arrow shows direction, not magnitude: means of (0, 1, 0) and (0, 10, 0) draw the same
	// arrow. A mean of about zero has no direction, so no arrow is drawn.
	if (m_v3SpeedMean.GetSquareNorm() > c_fVecNormalizeSqEpsilon)
		renderer.DrawArrow(anchor, anchor + m.TransformVector(VolumeUnit(m_v3SpeedMean)), c_fArrowHead, info.m_oOptions);
}

oCParticleTankSprite* oC3dParticleEmitterPoint::Emit(oCPartEmitterParams const& params, oSEmitLerp const* lerp)
{
	oC3dParticleEmitterPointSettings const* s = SettingsOf<oC3dParticleEmitterPointSettings>(*this);
	if (!CanEmit(params, s))
		return nullptr;
	oCMatrix4 const& m = *params.m_pEmitMatrix;
	oCRandom& random = GetRandom();
	// The emitter's own origin, without offset or jitter, so that the motion followed between
	// frames is not disturbed by a particle's random shift.
	oCVec3 const centre = m.GetTranslation();
	oCVec3 local;
	// The position is drawn before the speed. Swapping the two would give different particles for
	// the same random sequence.
	s->ComputeLocalSpawnPosition(local, random);
	oCVec3 position = m.TransformPoint(local);
	oCVec3 const speed = m.TransformVector(oCRandVec3::GetAround(random, s->m_v3SpeedMean, s->m_v3SpeedBias));
	// Has to come after the transform, because the position must be in the same space as centre
	// and m_v3LastPos. With the flag off, this method leaves m_v3LastPos as it was.
	if (s->m_bInterpolateBetweenFrames)
		oParticleInterpolateSpawn(position, m_v3LastPos, centre, lerp);
	return oParticleEmitAt(*this, params, position, speed);
}

void oC3dParticleEmitterPoint::GetLocalBox(oCBox3& box, oCMatrix4 const& emit) const
{
	// Without settings the box keeps whatever the caller put in it, so it should be initialised
	// beforehand. The other three emitters behave the same way.
	if (auto const* s = SettingsOf<oC3dParticleEmitterPointSettings>(*this))
		box = Around(emit.GetTranslation(), s->m_fRandomRadius);
}

// The virtual DebugDrawAt of the settings picks the shape, which is why the four DebugDraw methods
// can share one helper.
void oC3dParticleEmitterPoint::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const
{
	DrawAtNode(GetEmitterSettings(), renderer, info, node, emit);
}

// --- box ---------------------------------------------------------------------------------------

void oC3dParticleEmitterBoxSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Box emitter"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-emit-box.png"));
	oREGISTER_PROPERTY(meta, oC3dParticleEmitterBoxSettings, GetExtent, UiSetExtent, 114618374)
	->SetLabel(oCTStrLiteral<char>("Extent"));
	Metres(oREGISTER_PROPERTY(meta, oC3dParticleEmitterBoxSettings, GetSpeedMean, UiSetSpeedMean, 114618376), "Speed mean", oCUnit::M_S, false);
	Metres(oREGISTER_PROPERTY(meta, oC3dParticleEmitterBoxSettings, GetSpeedBias, UiSetSpeedBias, 114618378), "Speed bias", oCUnit::M_S, false);
}
oREGISTER_CLASS(oC3dParticleEmitterBoxSettings)

void oC3dParticleEmitterBox::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEmitterBox)

oIMetaClass const* oC3dParticleEmitterBoxSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dParticleEmitterBox>::MetaClass(); }

void oC3dParticleEmitterBoxSettings::UiSetSpeedBias(oCVec3 const& bias) { m_v3SpeedBias = NoNegative(bias); }

// Each step runs only if the one before succeeded. A failure midway returns false but leaves the
// fields already read overwritten.
bool oC3dParticleEmitterBoxSettings::Serialize(oISerializer& s)
{
	unsigned minor = 0;
	return oI3dParticleEmitterSetting::Serialize(s) && oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) &&
		   oSTSerialize<oCBox3>::Serialize(s, m_oExtent, nullptr) && Vec3(s, m_v3SpeedMean) && Vec3(s, m_v3SpeedBias);
}

// The extent stays in emitter space with the matrix beside it, so this box turns with the emitter.
// GetLocalBox instead folds the matrix in and yields an axis-aligned box.
void oC3dParticleEmitterBoxSettings::ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const
{
	box.m_m4Transform = matrix;
	box.m_b3Box = m_oExtent;
}

void oC3dParticleEmitterBoxSettings::DebugDrawAt(oCMatrix4 const& m, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	// The icon and the arrow sit at the middle of the extent, which need not be the emitter's
	// origin: an extent from (0, 0, 0) to (2, 4, 2) puts them at (1, 2, 1) before the transform.
	oCVec3 const anchor = m.TransformPoint(m_oExtent.GetCenter());
	Icon(renderer, anchor);
	renderer.DrawOBox(m_oExtent, m, info.m_oOptions);
	if (m_v3SpeedMean.GetSquareNorm() > c_fVecNormalizeSqEpsilon)
		renderer.DrawArrow(anchor, anchor + m.TransformVector(VolumeUnit(m_v3SpeedMean)), c_fArrowHead, info.m_oOptions);
}

// The interpolation argument is ignored, so each particle spawns from the current emit matrix
// alone.
oCParticleTankSprite* oC3dParticleEmitterBox::Emit(oCPartEmitterParams const& params, oSEmitLerp const*)
{
	oC3dParticleEmitterBoxSettings const* s = SettingsOf<oC3dParticleEmitterBoxSettings>(*this);
	if (!CanEmit(params, s))
		return nullptr;
	oCMatrix4 const& m = *params.m_pEmitMatrix;
	oCRandom& random = GetRandom();
	// As for the point emitter, the position is drawn before the speed, and this order fixes the
	// outcome of a random sequence.
	oCVec3 const position = m.TransformPoint(oParticleSpawnInBox(s->m_oExtent, random));
	oCVec3 const speed = m.TransformVector(oCRandVec3::GetAround(random, s->m_v3SpeedMean, s->m_v3SpeedBias));
	return oParticleEmitAt(*this, params, position, speed);
}

void oC3dParticleEmitterBox::GetLocalBox(oCBox3& box, oCMatrix4 const& emit) const
{
	// The result encloses the transformed extent and can be larger than it: an extent of -1 to 1
	// turned 45 degrees about Y reaches about 1.414 in X and Z, and still 1 in Y.
	if (auto const* s = SettingsOf<oC3dParticleEmitterBoxSettings>(*this))
		box.Transform(emit, s->m_oExtent.m_v3Min, s->m_oExtent.m_v3Max);
}

void oC3dParticleEmitterBox::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const
{
	DrawAtNode(GetEmitterSettings(), renderer, info, node, emit);
}

// --- sphere ------------------------------------------------------------------------------------

void oC3dParticleEmitterSphereSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Sphere emitter"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-emit-sphere.png"));
	Metres(oREGISTER_PROPERTY(meta, oC3dParticleEmitterSphereSettings, GetSpeed, UiSetSpeed, 79624633), "Speed *(N,XZ,Y)", oCUnit::M_S, false);
	Metres(oREGISTER_PROPERTY(meta, oC3dParticleEmitterSphereSettings, GetRadius, UiSetRadius, 79624634), "Radius", oCUnit::M, true);
	oREGISTER_PROPERTY(meta, oC3dParticleEmitterSphereSettings, GetOnSurface, UiSetOnSurface, 79624635)
	->SetLabel(oCTStrLiteral<char>("On surface"));
}
oREGISTER_CLASS(oC3dParticleEmitterSphereSettings)

void oC3dParticleEmitterSphere::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEmitterSphere)

oIMetaClass const* oC3dParticleEmitterSphereSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dParticleEmitterSphere>::MetaClass(); }

bool oC3dParticleEmitterSphereSettings::Serialize(oISerializer& s)
{
	unsigned minor = 0;
	if (!oI3dParticleEmitterSetting::Serialize(s) || !oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor))
		return false;
	// In a minor 0 record the dropped vector stands before the speed. Minor 1 adds no field; it
	// only marks that this vector is gone.
	if (!s.IsSaving() && minor == 0 && !SkipVector(s))
		return false;
	return Vec3(s, m_v3ShapeSpeed) && s.Serialize(m_fRadius, nullptr) && s.Serialize(m_bOnSurface, nullptr);
}

void oC3dParticleEmitterSphereSettings::ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const
{
	box.m_m4Transform = matrix;
	box.m_b3Box = Around(oCVec3(0.f, 0.f, 0.f), m_fRadius);
}

void oC3dParticleEmitterSphereSettings::DebugDrawAt(oCMatrix4 const& m, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	Icon(renderer, m.GetTranslation());
	if (m_fRadius > 0.f)
		renderer.DrawSphereCircle(m.GetTranslation(), m_fRadius, info.m_oOptions);
}

void oC3dParticleEmitterSphereSettings::ComputeSpawnPosition(oCVec3& position, oCVec3& normal, oCRandom& random) const
{
	// Written as a negated comparison so that a NaN radius takes this branch too, along with zero
	// and negative ones.
	if (!(m_fRadius > 0.f))
	{
		oParticleSpawnInBall(m_fRadius, false, m_bOnSurface, position, normal, random);
		return;
	}
	oCVec3 v;
	if (m_bOnSurface)
		v = VolumeUnit(oCRandVec3::GetBetween(random, oCVec3(-1.f), oCVec3(1.f)));
	else
		// Rejection in the cube: about one try in two lands in the ball; the
		// cap only guards against a generator that never does.
		for (unsigned tries = 0; tries < 256; ++tries)
		{
			v = oCRandVec3::GetBetween(random, oCVec3(-1.f), oCVec3(1.f));
			// For example (0.5, 0.5, 0.5) has square 0.75 and is kept, while (0.9, 0.9, 0) has
			// 1.62 and is drawn again.
			if (v.GetSquareNorm() <= 1.f)
				break;
			// Clears the rejected point, so that running out of tries yields the centre and not a
			// point outside the ball.
			v = oCVec3(0.f, 0.f, 0.f);
		}
	// The normal has length 1 on the surface but is shorter inside: v = (0.5, 0, 0) with radius 2
	// gives position (1, 0, 0) and a normal of length 0.5.
	normal = v;
	position = v * m_fRadius;
}

// The surface choice comes from the argument, not from the settings; Emit passes the settings'
// flag. Missing settings count as radius 0.
void oC3dParticleEmitterSphere::ComputeSpawnPosition(oCVec3& position, oCVec3& normal, oCRandom& random, bool onSurface) const
{
	auto const* s = SettingsOf<oC3dParticleEmitterSphereSettings>(*this);
	oParticleSpawnInBall(s ? s->m_fRadius : 0.f, false, onSurface, position, normal, random);
}

oCParticleTankSprite* oC3dParticleEmitterSphere::Emit(oCPartEmitterParams const& params, oSEmitLerp const*)
{
	oC3dParticleEmitterSphereSettings const* s = SettingsOf<oC3dParticleEmitterSphereSettings>(*this);
	if (!CanEmit(params, s))
		return nullptr;
	oCMatrix4 const& m = *params.m_pEmitMatrix;
	oCVec3 local, normal, speed(0.f, 0.f, 0.f);
	ComputeSpawnPosition(local, normal, GetRandom(), s->m_bOnSurface);
	// A shape speed of exactly zero skips the work and leaves the speed at zero. Otherwise the
	// speed is built from the normal in emitter space and only then turned by the matrix, since
	// its horizontal and vertical parts refer to the emitter's own axes.
	if (!(s->m_v3ShapeSpeed == oCVec3(0.f, 0.f, 0.f)))
		speed = m.TransformVector(oParticleBallSpeed(normal, s->m_v3ShapeSpeed));
	return oParticleEmitAt(*this, params, m.TransformPoint(local), speed);
}

void oC3dParticleEmitterSphere::GetLocalBox(oCBox3& box, oCMatrix4 const& emit) const
{
	if (auto const* s = SettingsOf<oC3dParticleEmitterSphereSettings>(*this))
		box = Around(emit.GetTranslation(), s->m_fRadius);
}

void oC3dParticleEmitterSphere::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const
{
	DrawAtNode(GetEmitterSettings(), renderer, info, node, emit);
}

// --- cylinder ----------------------------------------------------------------------------------

void oC3dParticleEmitterCylinderSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Cylinder emitter"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-emit-cylinder.png"));
	Metres(oREGISTER_PROPERTY(meta, oC3dParticleEmitterCylinderSettings, GetSpeed, UiSetSpeed, 239195210), "Speed *(N,T,Y)", oCUnit::M_S, false);
	Metres(oREGISTER_PROPERTY(meta, oC3dParticleEmitterCylinderSettings, GetHeight, UiSetHeight, 239195212), "Height", oCUnit::M, true);
	Metres(oREGISTER_PROPERTY(meta, oC3dParticleEmitterCylinderSettings, GetRadius, UiSetRadius, 239195211), "Radius", oCUnit::M, true);
	oREGISTER_PROPERTY(meta, oC3dParticleEmitterCylinderSettings, GetCorrolarPosition, UiSetCorrolarPosition, 79624636);
}
oREGISTER_CLASS(oC3dParticleEmitterCylinderSettings)

void oC3dParticleEmitterCylinder::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEmitterCylinder)

oIMetaClass const* oC3dParticleEmitterCylinderSettings::GetRuntimeClass() const
{
	return oCTRegisterClass<oC3dParticleEmitterCylinder>::MetaClass();
}

// The radius is stored before the height, the reverse of their declaration. Both are floats, so
// swapping the calls would still load without an error but exchange the two values.
bool oC3dParticleEmitterCylinderSettings::Serialize(oISerializer& s)
{
	unsigned minor = 0;
	return oI3dParticleEmitterSetting::Serialize(s) && oParticleEffectorMinor(s, c_uClassId, c_uMinor, minor) && Vec3(s, m_v3ShapeSpeed) &&
		   s.Serialize(m_fRadius, nullptr) && s.Serialize(m_fHeight, nullptr) && s.Serialize(m_bCorrolarPosition, nullptr);
}

void oC3dParticleEmitterCylinderSettings::ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const
{
	box.m_m4Transform = matrix;
	box.m_b3Box = Around(oCVec3(0.f, 0.f, 0.f), m_fRadius);
}

void oC3dParticleEmitterCylinderSettings::DebugDrawAt(oCMatrix4 const& m, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	Icon(renderer, m.GetTranslation());
	// The cylinder is centred on the emitter: height 4 spans 2 down to -2 along its axis. With
	// radius 0 only the icon is drawn.
	if (m_fRadius > 0.f)
		renderer.DrawCylinder(m_fRadius, 0.5f * m_fHeight, -0.5f * m_fHeight, m, info.m_oOptions);
}

// Emit samples through this method, unlike the sphere, whose runtime class has its own. A change
// here therefore changes the particles.
void oC3dParticleEmitterCylinderSettings::ComputeSpawnPosition(oCVec3& position, oCVec3& normal, oCRandom& random) const
{
	oParticleSpawnInCylinder(m_fRadius, m_fHeight, m_bCorrolarPosition, position, normal, random);
}

oCParticleTankSprite* oC3dParticleEmitterCylinder::Emit(oCPartEmitterParams const& params, oSEmitLerp const*)
{
	oC3dParticleEmitterCylinderSettings const* s = SettingsOf<oC3dParticleEmitterCylinderSettings>(*this);
	if (!CanEmit(params, s))
		return nullptr;
	oCMatrix4 const& m = *params.m_pEmitMatrix;
	oCVec3 local, normal, speed(0.f, 0.f, 0.f);
	s->ComputeSpawnPosition(local, normal, GetRandom());
	// The normal is still in emitter space here, as it must be: its vertical part is the relative
	// height along the emitter's axis. The matrix is applied to the finished speed.
	if (!(s->m_v3ShapeSpeed == oCVec3(0.f, 0.f, 0.f)))
		speed = m.TransformVector(oParticleShapedSpeed(normal, s->m_v3ShapeSpeed));
	return oParticleEmitAt(*this, params, m.TransformPoint(local), speed);
}

void oC3dParticleEmitterCylinder::GetLocalBox(oCBox3& box, oCMatrix4 const& emit) const
{
	if (auto const* s = SettingsOf<oC3dParticleEmitterCylinderSettings>(*this))
		box = Around(emit.GetTranslation(), s->m_fRadius);
}

void oC3dParticleEmitterCylinder::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const
{
	DrawAtNode(GetEmitterSettings(), renderer, info, node, emit);
}
