/*
 * Picks a spawn position and a launch speed for each new particle from the shape held in the
 * settings, and draws and bounds those same shapes for tools. Emit calls the free samplers, which
 * work in emitter space, carries the results through the emit matrix and ends in oParticleEmitAt,
 * where the tank supplies the particle. The samplers draw from the emitter's generator one
 * statement at a time, because the order and number of draws decide what a seeded effect looks
 * like. The one state kept between calls is the last recorded position, used to spread spawns
 * along the emitter's path.
 */
#include "Render/Particles/oShapeEmitter.h"

#include <cfloat>
#include <cmath>

#include "Kernel/Numbers/oMath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oSolidShapes.h"
#include "Math/Vectors/oQuaternion.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oEffect3dObjects.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Indexed by the enum value, so the order must follow EType. The array is sized by Count: a
	// new enumerator without a label here would leave a null pointer in the last slot.
	char const* const c_asShapeTypeLabels[oSShapeType::Count] = {"None", "Box", "Cone", "Cylinder", "Point", "Hemisphere", "Sphere"};

	// A vector at or under the threshold comes back unchanged, not unit length. This avoids
	// dividing by zero, and callers must accept a zero vector as a result.
	oCVec3 Normalised(oCVec3 v)
	{
		float const sq = v.GetSquareNorm();
		return sq > c_fVecNormalizeSqEpsilon ? v * (1.f / std::sqrt(sq)) : v;
	}
} // namespace

// The index is unsigned, so a negative value converted to it becomes huge and yields the empty
// string too.
char const* oSShapeType::GetLabel(unsigned index) { return index < Count ? c_asShapeTypeLabels[index] : ""; }

void oC3dParticleEmitterSettings::StaticConstructor(oCMetaClass& meta)
{
	// Minor version 1 is what tells Serialize that a rotation is stored. Another field at the end
	// needs a higher minor and its own test there.
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Emitter"));
	meta.SetIcon(oIcons::Emitter);
}
oREGISTER_CLASS(oC3dParticleEmitterSettings)

void oC3dParticleEmitter::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oC3dParticleEmitter)

oIMetaClass const* oC3dParticleEmitterSettings::GetRuntimeClass() const { return oCTRegisterClass<oC3dParticleEmitter>::MetaClass(); }

// The stored layout is the order of these calls, shared by reading and writing. Reads go straight
// into the members, so a failure part way leaves the earlier fields already replaced.
bool oC3dParticleEmitterSettings::Serialize(oISerializer& s)
{
	if (!oI3dParticleEmitterSetting::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// The shape passes through a plain int so that an out-of-range stored value is refused before
	// it can reach m_eShape.
	int shape = m_eShape;
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3SpeedMean, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3SpeedBias, nullptr))
		return false;
	if (saving ? !_oSaveEnumValue(s, shape, nullptr, 0, oSShapeType::Count) : !_oLoadEnumValue(s, shape, nullptr, 0, oSShapeType::Count))
	{
		if (!saving)
			oReportError("Particles", "'%s': an emitter's shape is none of the seven", s.GetDebugDataSourceName().GetPtr());
		return false;
	}
	m_eShape = oSShapeType::EType(shape);
	if (!oSTSerialize<oCBox3>::Serialize(s, m_oBox, nullptr) || !s.Serialize(m_fConeAngle, nullptr) || !s.Serialize(m_fHeight, nullptr) ||
		!s.Serialize(m_bCylinderOnSurface, nullptr) || !s.Serialize(m_fRandomRadius, nullptr) ||
		!oSTSerialize<oCVec3>::Serialize(s, m_v3LocalOffset, nullptr) || !s.Serialize(m_bInterpolateBetweenFrames, nullptr) ||
		!s.Serialize(m_fRadius, nullptr) || !s.Serialize(m_bSphereOnSurface, nullptr))
		return false;
	// Saving short-circuits the version test, since loaded class information matters to a read
	// alone. Data of minor 0 ends before this field and m_qRotation keeps the value it had.
	if ((saving || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1) && !oSTSerialize<oCQuaternion>::Serialize(s, m_qRotation, nullptr))
		return false;
	return true;
}

// The matrix becomes the box's transform and the extents stay in local space. A Point with a
// jitter of 0.5 gives a cube from -0.5 to 0.5 on each axis.
void oC3dParticleEmitterSettings::ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const
{
	box.m_m4Transform = matrix;
	auto around = [](float r) { return oCBox3{oCVec3(-r, -r, -r), oCVec3(r, r, r)}; };
	switch (m_eShape)
	{
	case oSShapeType::None: box.m_b3Box = around(0.f); break;
	case oSShapeType::Box: box.m_b3Box = m_oBox; break;
	case oSShapeType::Cone: box.m_b3Box = around(m_fHeight); break;
	case oSShapeType::Point: box.m_b3Box = around(m_fRandomRadius); break;
	default: box.m_b3Box = around(m_fRadius); break;
	}
}

void oC3dParticleEmitterSettings::DebugDrawAt(oCMatrix4 const& m, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCImDrawOpt const& options = info.m_oOptions;
	constexpr float c_fHead = 0.3f;
	oCColor const white(1.f, 1.f, 1.f, 1.f);
	auto icon = [&](oCVec3 const& at) { renderer.DrawIcon(oIcons::Particle, at, 0.f, white, false); };
	switch (m_eShape)
	{
	case oSShapeType::Box:
	{
		oCVec3 const anchor = m.TransformPoint(m_oBox.GetCenter());
		icon(anchor);
		renderer.DrawOBox(m_oBox, m, options);
		oCVec3 const euler = m_qRotation.ComputeEuler();
		if (euler.GetSquareNorm() > c_fVecNormalizeSqEpsilon)
			renderer.DrawArrow(anchor, anchor + m.TransformVector(Normalised(euler)), c_fHead, options);
		break;
	}
	case oSShapeType::Cone:
	{
		// Written as negated comparisons so that a NaN height or angle is skipped along with zero
		// and negative ones.
		if (!(m_fHeight > 0.f) || !(m_fConeAngle > 0.f))
			break;
		icon(m.GetTranslation());
		oCVec3 const base = m.TransformPoint(m_v3LocalOffset);
		oCVec3 const axis = m.TransformVector(m_qRotation.ComputeAt());
		// The setting is the full opening in degrees and the cone shapes take half of it in
		// radians: 90 becomes about 0.785.
		float const half = m_fConeAngle * 0.5f * c_fPi / 180.f;
		if (m_fRadius != 0.f)
			renderer.DrawTruncatedCone(oCTruncatedCone(base, axis, m_fRadius, m_fHeight, half), options, false);
		else
			renderer.DrawCone(oCCone(base, axis, m_fHeight, half), options, false);
		break;
	}
	case oSShapeType::Cylinder:
	{
		oCVec3 const anchor = m.TransformPoint(m_v3LocalOffset);
		icon(anchor);
		if (m_fRadius > 0.f && m_fHeight > 0.f)
		{
			// The copy keeps the matrix's rotation and scale and moves just its origin to the
			// offset point. The cylinder then runs half the height up and down from there, the
			// same span the sampler uses.
			oCMatrix4 placed = m;
			placed.SetTranslation(anchor);
			renderer.DrawCylinder(m_fRadius, 0.5f * m_fHeight, -0.5f * m_fHeight, placed, options);
		}
		break;
	}
	case oSShapeType::Point:
	{
		oCVec3 const anchor = m.TransformPoint(m_v3LocalOffset);
		icon(anchor);
		if (m_fRandomRadius > 0.f)
			renderer.DrawSphereCircle(anchor, m_fRandomRadius, options);
		// The arrow has unit length before the matrix is applied, so it shows the direction of the
		// mean speed and not its size.
		if (m_v3SpeedMean.GetSquareNorm() > c_fVecNormalizeSqEpsilon)
			renderer.DrawArrow(anchor, anchor + m.TransformVector(Normalised(m_v3SpeedMean)), c_fHead, options);
		break;
	}
	case oSShapeType::Hemisphere:
		icon(m.GetTranslation());
		if (m_fRadius > 0.f)
			renderer.DrawHemiSphere(m.GetTranslation(), m_fRadius, options);
		break;
	case oSShapeType::Sphere:
		icon(m.GetTranslation());
		if (m_fRadius > 0.f)
			renderer.DrawSphereCircle(m.GetTranslation(), m_fRadius, options);
		break;
	default: break;
	}
}

// --- spawn samplers --------------------------------------------------------------------------

oCVec3 oParticleSpawnJittered(oCVec3 const& offset, float jitter, oCRandom& random)
{
	oCVec3 position = offset;
	// Without jitter nothing is drawn from the generator, so switching jitter on shifts the later
	// draws of a seeded effect by three.
	if (jitter > 0.f)
	{
		position.m_fX += random.GetFloat(-jitter, jitter);
		position.m_fY += random.GetFloat(-jitter, jitter);
		position.m_fZ += random.GetFloat(-jitter, jitter);
	}
	return position;
}

oCVec3 oParticleSpawnInBox(oCBox3 const& box, oCRandom& random)
{
	// One statement a draw: x, y, z in that order whatever the compiler.
	float const x = random.GetFloat(box.m_v3Min.m_fX, box.m_v3Max.m_fX);
	float const y = random.GetFloat(box.m_v3Min.m_fY, box.m_v3Max.m_fY);
	float const z = random.GetFloat(box.m_v3Min.m_fZ, box.m_v3Max.m_fZ);
	return oCVec3(x, y, z);
}

void oParticleSpawnInCylinder(float radius, float height, bool onRim, oCVec3& position, oCVec3& normal, oCRandom& random)
{
	// This path takes nothing from the random parameter; the normal comes from the shared vector
	// source, so it does not follow the effect's seed.
	if (!(radius > 0.f))
	{
		position = oCVec3(0.f, 0.f, 0.f);
		normal = Normalised(oParticleSharedUnitVectors().Get());
		return;
	}
	float x = 0.f, z = 0.f;
	if (onRim)
	{
		// The rim costs exactly two draws, while the rejection loop below costs two per try. Draws
		// of 0.3 and 0.4 give a squared length of 0.25, a factor of 2 and the rim point (0.6,
		// 0.8).
		x = random.GetFloat(-1.f, 1.f);
		z = random.GetFloat(-1.f, 1.f);
		float const sq = x * x + z * z;
		if (sq > c_fVecNormalizeSqEpsilon)
		{
			float const inv = 1.f / std::sqrt(sq);
			x *= inv;
			z *= inv;
		}
		else
			x = z = 0.f;
	}
	else
	{
		// Rejection in the unit square: three tries in four land in the disc;
		// the cap only guards against a generator that never does.
		for (unsigned tries = 0; tries < 256; ++tries)
		{
			x = random.GetFloat(-1.f, 1.f);
			z = random.GetFloat(-1.f, 1.f);
			if (std::sqrt(x * x + z * z) <= 1.f)
				break;
			// Clears the rejected point, so running out of tries leaves the axis of the cylinder
			// and not a point outside the disc.
			x = z = 0.f;
		}
	}
	// The height is relative until it is scaled below: 0.25 with a height of 4 ends at 1 above the
	// centre.
	float const y = random.GetFloatAround(0.f, 0.5f);
	// The normal keeps the relative height and is not renormalised, so a rim point with y at 0.5
	// has a length of about 1.12 and its speed scales with that.
	normal = oCVec3(x, y, z);
	position = oCVec3(x * radius, y * height, z * radius);
}

void oParticleSpawnInBall(float radius, bool upperHalf, bool onSurface, oCVec3& position, oCVec3& normal, oCRandom& random)
{
	if (!(radius > 0.f))
	{
		position = oCVec3(0.f, 0.f, 0.f);
		normal = Normalised(oParticleSharedUnitVectors().Get());
		return;
	}
	oCSpherical direction;
	if (upperHalf)
		direction.RandomizeOnHemisphere(random);
	else
		direction.RandomizeOnSphere(random);
	normal.Set(direction);
	// The distance is uniform along the radius, not over the volume: about half the particles land
	// within half the radius, which holds an eighth of the ball.
	position = normal * (onSurface ? radius : radius * random.GetFloat(0.f, 1.f));
}

oCVec3 oParticleShapedSpeed(oCVec3 const& d, oCVec3 const& s)
{
	// With d = (1, 0, 0) and s = (3, 2, 5) this gives (3, 0, -2): 3 outwards and 2 sideways. The
	// vertical part comes from s.z alone, so a purely vertical d with s.z at 0 yields no speed.
	return oCVec3(d.m_fX * s.m_fX + d.m_fZ * s.m_fY, d.m_fY * s.m_fZ, d.m_fZ * s.m_fX - d.m_fX * s.m_fY);
}

oCVec3 oParticleBallSpeed(oCVec3 const& d, oCVec3 const& s)
{
	// With s = (3, 0, 0) the result is exactly three times d, so particles leave along the normal
	// in every direction, straight up included.
	return oCVec3(d.m_fX * s.m_fX + d.m_fZ * s.m_fY, d.m_fY * s.m_fZ + d.m_fY * s.m_fX, d.m_fZ * s.m_fX - d.m_fX * s.m_fY);
}

void oParticleInterpolateSpawn(oCVec3& position, oCVec3& lastPos, oCVec3 const& centre, oI3dParticleEmitter::oSEmitLerp const* lerp)
{
	constexpr float unset = oC3dParticleEmitter::c_fUnsetPosition;
	// The position counts as unset only while all three components still hold the sentinel. Exact
	// comparison works because they are initialised from the same constant.
	bool const recorded = lastPos.m_fX != unset || lastPos.m_fY != unset || lastPos.m_fZ != unset;
	// With the last position at the origin, the centre at (10, 0, 0) and a ratio of 0.25, the
	// spawn moves by (-2.5, 0, 0). A ratio of 1 goes the whole way back.
	if (recorded)
		position += (lastPos - centre) * (lerp ? lerp->m_fRatio : 1.f);
	// Recording waits for the frame's last particle so that the earlier ones measure from the same
	// starting point. Without a lerp nothing is recorded.
	if (lerp && lerp->m_bLast)
		lastPos = centre;
}

// The holder and the emit matrix are dereferenced unchecked, so the caller must have tested them,
// as Emit does. Position and speed are written after the common initialisation so that the shape's
// values are the ones that remain.
oCParticleTankSprite* oParticleEmitAt(oI3dParticleEmitter& emitter, oCPartEmitterParams const& params, oCVec3 const& position, oCVec3 const& speed)
{
	oCParticleTank& tank = params.m_pHolder->GrabTank();
	oCParticleTankSprite& particle = tank.GrabParticle(tank.RequestParticle());
	emitter.CommonInitPart(particle, *params.m_pEmitMatrix);
	particle.m_v3Pos = position;
	particle.m_v3Speed = speed;
	return &particle;
}

// --- runtime ---------------------------------------------------------------------------------

void oC3dParticleEmitter::_ComputeConeSpawnDirection(oCVec3 const& axis, float const& angle, oCVec3& direction, oCRandom& random) const
{
	float const half = angle * 0.5f * c_fPi / 180.f;
	// Three separate statements fix the order of the draws; as arguments of one call they could be
	// evaluated in a different order by another compiler.
	float const e1 = random.GetFloat(-1.f, 1.f);
	float const e2 = random.GetFloat(-1.f, 1.f);
	float const e3 = random.GetFloat(-1.f, 1.f);
	oCMatrix4 turn;
	// The half opening bounds the turn about each axis separately, so it is not a limit on the
	// combined tilt.
	turn.SetRotation(oCVec3(e1 * half, e2 * half, e3 * half));
	direction = Normalised(turn.TransformVector(axis));
}

void oC3dParticleEmitter::_ComputeTruncatedConeSpawnPosition(oCVec3& position, float radius, oCRandom&) const
{
	// The disc point follows the C library generator, not the effect's.
	int const k1 = oRand();
	int const k2 = oRand();
	// The remainder runs from 0 to 999, so the distance moves in thousandths of the radius and
	// stays below it. With a radius of 2, 500 gives a distance of 1, and 250 for the angle gives a
	// quarter turn.
	float const r = float(k1 % 1000) * 0.001f * radius;
	float const t = float(k2 % 1000) * 0.001f * 2.f * c_fPi;
	oC3dParticleEmitterSettings const& s = _Settings();
	// The disc is turned to lie across the cone's axis before the offset is added, so the offset
	// itself is not rotated.
	position = s.m_qRotation.TransformVector(oCVec3(r * std::cos(t), r * std::sin(t), 0.f)) + s.m_v3LocalOffset;
}

// Each case finishes its position draws before its speed draws; swapping them would change seeded
// effects. Positions go through TransformPoint and speeds through TransformVector, which leaves
// out the translation. A missing holder, matrix or settings returns null before anything is drawn.
oCParticleTankSprite* oC3dParticleEmitter::Emit(oCPartEmitterParams const& params, oSEmitLerp const* lerp)
{
	if (!params.m_pHolder || !params.m_pEmitMatrix || !GetSettings())
		return nullptr;
	oC3dParticleEmitterSettings const& s = _Settings();
	oCMatrix4 const& m = *params.m_pEmitMatrix;
	oCRandom& random = GetRandom();
	// Speed starts at zero because the cone and ball cases may leave it unwritten.
	oCVec3 position, speed(0.f, 0.f, 0.f);
	switch (s.m_eShape)
	{
	case oSShapeType::Box:
		position = m.TransformPoint(oParticleSpawnInBox(s.m_oBox, random));
		speed = m.TransformVector(oCRandVec3::GetAround(random, s.m_v3SpeedMean, s.m_v3SpeedBias));
		break;
	case oSShapeType::Cone:
	{
		oCVec3 const axis = s.m_qRotation.ComputeAt();
		oCVec3 local = s.m_v3LocalOffset;
		// A radius of 0 keeps the apex at the offset. Otherwise the call overwrites local with a
		// disc point that already includes the offset.
		if (s.m_fRadius != 0.f)
			_ComputeTruncatedConeSpawnPosition(local, s.m_fRadius, random);
		position = m.TransformPoint(local);
		oCVec3 direction;
		_ComputeConeSpawnDirection(axis, s.m_fConeAngle, direction, random);
		oCVec3 const drawn = oCRandVec3::GetAround(random, s.m_v3SpeedMean, s.m_v3SpeedBias);
		if (!(drawn == oCVec3(0.f, 0.f, 0.f)))
			speed = m.TransformVector(oParticleShapedSpeed(direction, drawn));
		break;
	}
	case oSShapeType::Cylinder:
	{
		oCVec3 local, normal;
		oParticleSpawnInCylinder(s.m_fRadius, s.m_fHeight, s.m_bCylinderOnSurface, local, normal, random);
		position = m.TransformPoint(local + s.m_v3LocalOffset);
		speed = m.TransformVector(oParticleShapedSpeed(normal, oCRandVec3::GetAround(random, s.m_v3SpeedMean, s.m_v3SpeedBias)));
		break;
	}
	case oSShapeType::Hemisphere:
	case oSShapeType::Sphere:
	{
		oCVec3 local, normal;
		oParticleSpawnInBall(s.m_fRadius, s.m_eShape == oSShapeType::Hemisphere, s.m_bSphereOnSurface, local, normal, random);
		position = m.TransformPoint(local);
		// The ball shapes use the mean as it stands, without the bias, so no speed draw is made
		// for them.
		if (!(s.m_v3SpeedMean == oCVec3(0.f, 0.f, 0.f)))
			speed = m.TransformVector(oParticleBallSpeed(normal, s.m_v3SpeedMean));
		break;
	}
	// Point and None both land here.
	default:
	{
		// The centre is the emitter's own origin, without offset or jitter, so interpolation
		// follows the emitter's movement and each particle keeps its own scatter.
		oCVec3 const centre = m.GetTranslation();
		position = m.TransformPoint(oParticleSpawnJittered(s.m_v3LocalOffset, s.m_fRandomRadius, random));
		speed = m.TransformVector(oCRandVec3::GetAround(random, s.m_v3SpeedMean, s.m_v3SpeedBias));
		if (s.m_bInterpolateBetweenFrames)
			oParticleInterpolateSpawn(position, m_v3LastPos, centre, lerp);
		break;
	}
	}
	return oParticleEmitAt(*this, params, position, speed);
}

void oC3dParticleEmitter::GetLocalBox(oCBox3& box, oCMatrix4 const& emit) const
{
	oC3dParticleEmitterSettings const& s = _Settings();
	oCVec3 const centre = emit.GetTranslation();
	switch (s.m_eShape)
	{
	// The stored corners are passed with the matrix so that the result bounds the box after it is
	// placed.
	case oSShapeType::Box: box.Transform(emit, s.m_oBox.m_v3Min, s.m_oBox.m_v3Max); break;
	case oSShapeType::Cone:
	case oSShapeType::Cylinder:
	case oSShapeType::Hemisphere:
	case oSShapeType::Sphere: box = oCBox3{centre - oCVec3(s.m_fRadius), centre + oCVec3(s.m_fRadius)}; break;
	case oSShapeType::Point: box = oCBox3{centre - oCVec3(s.m_fRandomRadius), centre + oCVec3(s.m_fRandomRadius)}; break;
	default: break;
	}
}

void oC3dParticleEmitter::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const
{
	if (!GetSettings())
		return;
	oCMatrix4 m;
	// A point goes through the node's world matrix first, then the emit matrix.
	m.Mul(emit, node.GetWorldTransform());
	_Settings().DebugDrawAt(m, renderer, info);
}
