#pragma once
// The four emitters the effect editor offers with their own properties: at a
// point, in a box, on or in a sphere, on or in a vertical cylinder. Each does
// what one shape of the shape emitter (Render/Particles/oShapeEmitter.h) does,
// with smaller settings, and shares its samplers, so the draws come in the
// same order:
//
//     oC3dParticleEmitterCylinderSettings& s = ...;
//     s.m_fRadius = 2.f;
//     s.m_fHeight = 4.f;
//     s.m_bCorrolarPosition = true;                 // on the rim
//     s.m_v3ShapeSpeed = oCVec3(3.f, 0.f, 1.f);     // outwards, and up by the height
//
// Only the point emitter keeps state of its own (the position recorded for
// frame interpolation). The sphere's and the cylinder's speeds take no random
// spread; the point's and the box's are drawn around a mean.

#include "Render/Particles/oParticleBases.h"

// --- point -------------------------------------------------------------------------------------

class oC3dParticleEmitterPointSettings : public oI3dParticleEmitterSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEmitterPointSettings, oI3dParticleEmitterSetting, 79481082)
public:
	static constexpr unsigned c_uMinor = 4;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base; a dropped vector (minor 0); the jitter radius; the speed mean
	// and bias (from 2); the offset (from 3); the interpolation flag (from 4).
	bool Serialize(oISerializer& s) override;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const override;

	// The spawn point in emitter space: the offset, jittered in the cube.
	void ComputeLocalSpawnPosition(oCVec3& position, oCRandom& random) const;

	float GetRandomRadius() const { return m_fRandomRadius; }
	void UiSetRandomRadius(float radius) { m_fRandomRadius = radius; }
	oCVec3 GetSpeedMean() const { return m_v3SpeedMean; }
	void UiSetSpeedMean(oCVec3 const& mean) { m_v3SpeedMean = mean; }
	oCVec3 GetSpeedBias() const { return m_v3SpeedBias; }
	// The editor's: a negative component becomes 0.
	void UiSetSpeedBias(oCVec3 const& bias);
	void SetSpeedBias(oCVec3 const& bias) { m_v3SpeedBias = bias; }
	oCVec3 GetLocalOffset() const { return m_v3LocalOffset; }
	void UiSetLocalOffset(oCVec3 const& offset) { m_v3LocalOffset = offset; }
	bool GetInterpolateBetweenFrames() const { return m_bInterpolateBetweenFrames; }
	void UiSetInterpolateBetweenFrames(bool on) { m_bInterpolateBetweenFrames = on; }

	float m_fRandomRadius = 0.f;                    // metres: half side of the jitter cube about the offset
	oCVec3 m_v3SpeedMean = oCVec3(0.f, 0.f, 0.f);   // metres per second, emitter space
	oCVec3 m_v3SpeedBias = oCVec3(0.f, 0.f, 0.f);   // half range about the mean, per component
	oCVec3 m_v3LocalOffset = oCVec3(0.f, 0.f, 0.f); // metres, emitter space
	bool m_bInterpolateBetweenFrames = false;       // a frame's particles spread along the emitter's motion
};

class oC3dParticleEmitterPoint : public oI3dParticleEmitter
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEmitterPoint, oI3dParticleEmitter, 79481044)
public:
	oCParticleTankSprite* Emit(oCPartEmitterParams const& params, oSEmitLerp const* lerp) override;
	// The emit matrix's translation, widened by the jitter radius.
	void GetLocalBox(oCBox3& box, oCMatrix4 const& emit) const override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const override;

	// The emitter's position at the last particle of the last interpolated
	// frame; unset (all FLT_MAX) until then, kept through Stop and settings changes.
	oCVec3 m_v3LastPos = oCVec3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
};

// --- box ---------------------------------------------------------------------------------------

class oC3dParticleEmitterBoxSettings : public oI3dParticleEmitterSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEmitterBoxSettings, oI3dParticleEmitterSetting, 114617859)
public:
	static constexpr unsigned c_uMinor = 0;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base, the extent, the speed mean and bias.
	bool Serialize(oISerializer& s) override;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const override;

	oCBox3 GetExtent() const { return m_oExtent; }
	void UiSetExtent(oCBox3 const& extent) { m_oExtent = extent; }
	oCVec3 GetSpeedMean() const { return m_v3SpeedMean; }
	void UiSetSpeedMean(oCVec3 const& mean) { m_v3SpeedMean = mean; }
	oCVec3 GetSpeedBias() const { return m_v3SpeedBias; }
	// The editor's: a negative component becomes 0.
	void UiSetSpeedBias(oCVec3 const& bias);
	void SetSpeedBias(oCVec3 const& bias) { m_v3SpeedBias = bias; }

	oCBox3 m_oExtent = {oCVec3(-1.f, -1.f, -1.f), oCVec3(1.f, 1.f, 1.f)}; // emitter space
	oCVec3 m_v3SpeedMean = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3SpeedBias = oCVec3(0.f, 0.f, 0.f);
};

class oC3dParticleEmitterBox : public oI3dParticleEmitter
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEmitterBox, oI3dParticleEmitter, 114617852)
public:
	oCParticleTankSprite* Emit(oCPartEmitterParams const& params, oSEmitLerp const* lerp) override;
	// The box enclosing the extent under the emit matrix.
	void GetLocalBox(oCBox3& box, oCMatrix4 const& emit) const override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const override;
	void OnSettingsChanged() override {}
};

// --- sphere ------------------------------------------------------------------------------------

class oC3dParticleEmitterSphereSettings : public oI3dParticleEmitterSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEmitterSphereSettings, oI3dParticleEmitterSetting, 79622928)
public:
	static constexpr unsigned c_uMinor = 1;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base; a dropped vector (minor 0); the speed, the radius, the surface flag.
	bool Serialize(oISerializer& s) override;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const override;
	// A second sampler no emission uses: three draws in [-1, 1] normalised
	// (on the surface) or repeated until inside the unit ball, times the radius.
	void ComputeSpawnPosition(oCVec3& position, oCVec3& normal, oCRandom& random) const;

	oCVec3 GetSpeed() const { return m_v3ShapeSpeed; }
	void UiSetSpeed(oCVec3 const& speed) { m_v3ShapeSpeed = speed; }
	float GetRadius() const { return m_fRadius; }
	void UiSetRadius(float radius) { m_fRadius = radius; }
	bool GetOnSurface() const { return m_bOnSurface; }
	void UiSetOnSurface(bool on) { m_bOnSurface = on; }

	// Metres per second along the normal (x), sideways in the horizontal
	// plane (y), along the normal's vertical part (z).
	oCVec3 m_v3ShapeSpeed = oCVec3(0.f, 0.f, 0.f);
	float m_fRadius = 1.f; // metres
	bool m_bOnSurface = true;
};

class oC3dParticleEmitterSphere : public oI3dParticleEmitter
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEmitterSphere, oI3dParticleEmitter, 79622919)
public:
	oCParticleTankSprite* Emit(oCPartEmitterParams const& params, oSEmitLerp const* lerp) override;
	// The emit matrix's translation, widened by the radius.
	void GetLocalBox(oCBox3& box, oCMatrix4 const& emit) const override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const override;
	// The spawn point and its unit normal in emitter space.
	void ComputeSpawnPosition(oCVec3& position, oCVec3& normal, oCRandom& random, bool onSurface) const;
};

// --- cylinder ----------------------------------------------------------------------------------

class oC3dParticleEmitterCylinderSettings : public oI3dParticleEmitterSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEmitterCylinderSettings, oI3dParticleEmitterSetting, 190544151)
public:
	static constexpr unsigned c_uMinor = 0;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base, the speed, the radius, the height (radius first), the rim flag.
	bool Serialize(oISerializer& s) override;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const override;
	// The spawn point in emitter space and its normal: horizontal part unit
	// on the rim, shorter inside; vertical part the relative height.
	void ComputeSpawnPosition(oCVec3& position, oCVec3& normal, oCRandom& random) const;

	oCVec3 GetSpeed() const { return m_v3ShapeSpeed; }
	void UiSetSpeed(oCVec3 const& speed) { m_v3ShapeSpeed = speed; }
	float GetHeight() const { return m_fHeight; }
	void UiSetHeight(float height) { m_fHeight = height; }
	float GetRadius() const { return m_fRadius; }
	void UiSetRadius(float radius) { m_fRadius = radius; }
	bool GetCorrolarPosition() const { return m_bCorrolarPosition; }
	void UiSetCorrolarPosition(bool on) { m_bCorrolarPosition = on; }

	// Metres per second along the horizontal normal (x), along the tangent
	// (y), vertically times the relative height (z).
	oCVec3 m_v3ShapeSpeed = oCVec3(0.f, 0.f, 0.f);
	float m_fHeight = 1.f;            // metres, centred on the emitter
	float m_fRadius = 1.f;            // metres
	bool m_bCorrolarPosition = false; // on the rim (true) or inside the disc
};

class oC3dParticleEmitterCylinder : public oI3dParticleEmitter
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEmitterCylinder, oI3dParticleEmitter, 190544154)
public:
	oCParticleTankSprite* Emit(oCPartEmitterParams const& params, oSEmitLerp const* lerp) override;
	// The emit matrix's translation, widened by the radius.
	void GetLocalBox(oCBox3& box, oCMatrix4 const& emit) const override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const override;
};
