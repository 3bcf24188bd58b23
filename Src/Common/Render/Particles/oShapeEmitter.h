#pragma once
// The shape emitter: the general particle emitter. Its settings pick one of
// seven spawn shapes and hold the parameters of every shape at once;
// whenever the emission logic of the base decides that a particle is due,
// Emit computes a spawn position and a speed from the shape, requests a
// particle from the holder's tank, lets the base initialise the common
// fields and writes the position and the speed.
//
//     oC3dParticleEmitterSettings& s = ...;
//     s.m_eShape = oSShapeType::Sphere;
//     s.m_fRadius = 2.f;
//     s.m_bSphereOnSurface = false;      // inside the ball
//     s.m_v3SpeedMean = oCVec3(3.f, 0.f, 0.f); // 3 units a second along the normal
//
// With a seeded effect the draws come in a fixed order: the shape's
// position, its direction, the speed, then the base's. Two draws do not come
// from the effect's generator: the truncated cone's disc point (rand()) and
// the fallback directions of shapes of no radius (a shared vector source).

#include "Math/Vectors/oQuaternion.h"
#include "Render/Particles/oParticleBases.h"

struct oSShapeType
{
	enum EType : int
	{
		None = 0,       // emits as Point; no bounds, no debug drawing
		Box = 1,        // uniform in a box of emitter space
		Cone = 2,       // from a point or a disc across the axis, into a cone of directions
		Cylinder = 3,   // on the side or inside a vertical cylinder
		Point = 4,      // at the offset, jittered in a cube
		Hemisphere = 5, // on or inside the upper half of a sphere
		Sphere = 6,     // on or inside a sphere
		Count = 7
	};
	static char const* GetLabel(unsigned index);
};

// --- spawn samplers ------------------------------------------------------------------------------
// What the shape emitter and the dedicated point, box, sphere and cylinder
// emitters share, in emitter space. Each draws from the generator in the
// order given; a cylinder or ball of no radius spawns at the origin with a
// normal from the calling thread's shared vector source instead.

// The offset, plus one draw in [-jitter, jitter] on x, y, z in turn when jitter > 0.
oCVec3 oParticleSpawnJittered(oCVec3 const& offset, float jitter, oCRandom& random);
// One draw per axis, x, y, z, within the box.
oCVec3 oParticleSpawnInBox(oCBox3 const& box, oCRandom& random);
// A vertical cylinder about the origin: x then z on the rim (normalised) or
// inside the unit disc (rejection), then the relative height y in
// [-0.5, 0.5]; the normal is (x, y, z).
void oParticleSpawnInCylinder(float radius, float height, bool onRim, oCVec3& position, oCVec3& normal, oCRandom& random);
// A direction on the whole sphere or its upper half, then, inside the ball,
// one distance draw in [0, 1]; the normal is the unit direction.
void oParticleSpawnInBall(float radius, bool upperHalf, bool onSurface, oCVec3& position, oCVec3& normal, oCRandom& random);
// A speed from a direction d: s.x along it, s.y sideways in the horizontal
// plane, s.z times its vertical part.
oCVec3 oParticleShapedSpeed(oCVec3 const& d, oCVec3 const& s);
// The ball's form of it: s.x also feeds the vertical part.
oCVec3 oParticleBallSpeed(oCVec3 const& d, oCVec3 const& s);
// Frame interpolation: with a recorded last position, the offset back to it
// (times the lerp ratio when given) is added; the frame's last particle
// records the emitter's position.
void oParticleInterpolateSpawn(oCVec3& position, oCVec3& lastPos, oCVec3 const& centre, oI3dParticleEmitter::oSEmitLerp const* lerp);
// A particle requested from the holder's tank, initialised by the emitter's
// common part under the emit matrix, then placed and launched.
oCParticleTankSprite* oParticleEmitAt(
	oI3dParticleEmitter& emitter, oCPartEmitterParams const& params, oCVec3 const& position, oCVec3 const& speed);

class oC3dParticleEmitterSettings : public oI3dParticleEmitterSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEmitterSettings, oI3dParticleEmitterSetting, 282566515)
public:
	oC3dParticleEmitterSettings() = default;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base, the speed mean and bias, the shape (a read refuses an unknown
	// one), the box, the cone angle, the height, the cylinder flag, the
	// jitter radius, the offset, the interpolation flag, the radius, the
	// sphere flag and the rotation (read from minor 1 on).
	bool Serialize(oISerializer& s) override;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const override;

	oSShapeType::EType m_eShape = oSShapeType::None;
	oCVec3 m_v3SpeedMean = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3SpeedBias = oCVec3(0.f, 0.f, 0.f); // half range around the mean (Box, Cone, Cylinder, Point)
	oCBox3 m_oBox = {oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f)};
	oCQuaternion m_qRotation;  // the cone's axis is its At
	float m_fConeAngle = 90.f; // full opening, degrees
	float m_fHeight = 1.f;     // the cylinder's; the cone's for drawing
	bool m_bCylinderOnSurface = true;
	oCVec3 m_v3LocalOffset = oCVec3(0.f, 0.f, 0.f);
	float m_fRandomRadius = 0.f; // half side of the Point shape's jitter cube
	bool m_bInterpolateBetweenFrames = false;
	float m_fRadius = 1.f;
	bool m_bSphereOnSurface = true;
};

class oC3dParticleEmitter : public oI3dParticleEmitter
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEmitter, oI3dParticleEmitter, 282566514)
public:
	static constexpr float c_fUnsetPosition = 3.4028235e38f;

	oCParticleTankSprite* Emit(oCPartEmitterParams const& params, oSEmitLerp const* lerp) override;
	// The shape's bounds placed by the emit matrix; None leaves the box.
	void GetLocalBox(oCBox3& box, oCMatrix4 const& emit) const override;
	// The settings' drawing at the node's world matrix, then the emit matrix.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const override;

	// The emitter's position at the last particle of the last interpolated frame.
	oCVec3 m_v3LastPos = oCVec3(c_fUnsetPosition, c_fUnsetPosition, c_fUnsetPosition);

private:
	oC3dParticleEmitterSettings const& _Settings() const { return *static_cast<oC3dParticleEmitterSettings const*>(GetSettings()); }
	void _ComputeConeSpawnDirection(oCVec3 const& axis, float const& angle, oCVec3& direction, oCRandom& random) const;
	void _ComputeTruncatedConeSpawnPosition(oCVec3& position, float radius, oCRandom& random) const;
};
