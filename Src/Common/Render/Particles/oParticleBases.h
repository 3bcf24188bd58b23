#pragma once
// The three parts of a particle effect, each a settings/runtime pair
// (Basis/oRsSettings.h): emitters create particles, effectors change them
// every frame, renderers draw them. This header holds the six abstract
// bases, the call records the effect hands them, the emission logic every
// emitter kind shares and the random sources of unseeded effects.
//
// The effect calls, per frame (Render/Particles/oParticleEffect.h):
//
//     emitter.EmitIfNeeded(params, newParticles);   // rate-driven, appends slot indices
//     effector.InitNewParticle(particle);            // each new particle, after every emitter
//     effector.UpdateTank(tank, context);            // before the tank moves the particles
//     renderer.Update(tank, time);                   // after the effectors
//     renderer.RenderToSceneGraph(holder);           // after the tank update
//
// and renderer.Render(handler, holder) when the scene graph draws the holder.
// Only runtimes whose m_bActive is set are called (Stop and the merge flag
// excepted). A kind derives a settings class (naming its runtime class in
// GetRuntimeClass) and a runtime class:
//
//     class oCPuffEmitter : public oI3dParticleEmitter
//     {   oCParticleTankSprite* Emit(oCPartEmitterParams const& p, oSEmitLerp const*) override
//         {   oCParticleTank& tank = p.m_pHolder->GrabTank();
//             oCParticleTankSprite& s = tank.GrabParticle(tank.RequestParticle());
//             CommonInitPart(s, *p.m_pEmitMatrix);
//             s.m_v3Pos = p.m_pEmitMatrix->GetTranslation();
//             return &s; }  ... };
//
// Runtimes run inside their effect's update, which may be on a job worker;
// a kind that must stay on the main thread answers false to
// UpdateCanBeMultithreaded.

#include <cstdint>

#include "Basis/oSettingsGroup.h"
#include "Kernel/Numbers/oRandom.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Curves/oSmoothing.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oNoise.h"
#include "Render/Particles/oParticleTank.h"
#include "Render/Particles/oValueCompute.h"
#include "Threading/oScheduler.h"

class oCDebugDrawInfo;
class oCImRenderer;
class oCOBox3;
class oCPartHolder3dObject;
class oI3dGraphNode;
class oIDrawPrimitiveHandler;
class oIGameScene;

// What every emitter call is given.
class oCPartEmitterParams
{
public:
	oSTime m_oTime;
	oCPartHolder3dObject* m_pHolder = nullptr; // its tank takes the particles
	oCMatrix4 const* m_pEmitMatrix = nullptr;  // the emit matrix of this pass
};

// What every effector's UpdateTank is given.
class oCPartEffectorCtx
{
public:
	oSTime m_oTime;
	oCParticleTankSprite const* m_pParentParticle = nullptr; // the particle carrying the effect, if any
	oIGameScene* m_pContextScene = nullptr;
	oI3dGraphNode* m_pNode = nullptr; // the node the holder hangs under
	oCMatrix4 const* m_pEmitMatrix = nullptr;
};

// --- random sources ----------------------------------------------------------------------------

// The generators of unseeded effects: the shared ones below (state 1 at
// start), used by the effects updated one after the other on the main
// thread; while an effect updates in the parallel step, the worker that
// runs it opens a scope and its runtimes draw from that thread's own
// sources instead (one state per worker), so no generator is shared
// between threads. Seeded effects draw from their own generator.
extern oCRandom g_oI3dParticleEmitterRandomGen;
extern oCRandom g_oI3dParticleEffectorRandomGen;
// Nearly-zero-radius spawn directions of the shape emitters ([-1, 1] per
// component, seed 1).
extern oCRandVec3 g_oC3dParticlesEmitterRandV3MinusUnitUnit;

class oCParticleWorkerRandomScope
{
public:
	oCParticleWorkerRandomScope();
	~oCParticleWorkerRandomScope();
	oCParticleWorkerRandomScope(oCParticleWorkerRandomScope const&) = delete;
	oCParticleWorkerRandomScope& operator=(oCParticleWorkerRandomScope const&) = delete;
};
// The calling thread's shared sources (see above).
oCRandom& oParticleSharedEmitterRandom();
oCRandom& oParticleSharedEffectorRandom();
oCRandVec3& oParticleSharedUnitVectors();

// --- emitters ------------------------------------------------------------------------------------

class oI3dParticleEmitterSetting : public oIRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oI3dParticleEmitterSetting, oIRsSettings, 79480026)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uMaxBurstBias = 32767;

	oI3dParticleEmitterSetting();

	// The stored minor version gates the fields (see the source); a read
	// refuses lives and sizes that are not finite.
	bool Serialize(oISerializer& s) override;
	virtual void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const {}
	virtual void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const {}
	// The size maximum, times √2 unless the quad never turns (no rotation
	// speed, no rotation): a turning quad reaches its half diagonal.
	virtual float ComputeParticlesHalfSizeMargin() const;
	// The most particles it keeps alive at once as far as its settings tell:
	// its burst with the largest bias, plus the rate over the longest life
	// while it emits by rate (at most c_uMaxExpectedParticles).
	unsigned ComputeExpectedParticleCount() const;
	static constexpr unsigned c_uMaxExpectedParticles = 65536;

	bool GetAutoEmit() const { return m_bAutoEmit; }
	void SetEmissionBurstBias(uint32_t bias) { m_uEmissionBurstBias = bias; }

	oCFloatInterval m_oLife = oCFloatInterval(1.f, 2.f); // seconds, drawn per particle
	bool m_bUserFlag = false;
	float m_fRate = 10.f; // particles per second of rate-driven emission
	uint32_t m_uBurstCount = 0;
	uint32_t m_uEmissionBurstBias = 0; // random extra start particles, up to c_uMaxBurstBias
	bool m_bPreWarmSource = true;      // its average life counts for the pre-warm duration
	bool m_bAutoEmit = true;
	oCColorValueCompute m_oColor;
	oCFloatInterval m_oSize = oCFloatInterval(1.f, 1.f); // full size, drawn per particle
	oCFloatInterval m_oRotationSpeed;                    // radians per second
	oCVec3ValueCompute m_oRotation;                      // Single: the roll; Separate: Euler angles
	float m_fDuration = 0.f;                             // seconds of rate-driven emission; 0 unlimited
};

class oI3dParticleEmitter : public oIRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oI3dParticleEmitter, oIRsRuntime, 79480131)
	oREFLECTED_ABSTRACT
public:
	// The most particles one emitter makes in one pass, whatever its rate or
	// burst: more is dropped, reported once.
	static constexpr unsigned c_uMaxParticlesPerPass = 65536;

	struct oSEmitLerp
	{
		bool m_bLast = false; // the frame's last particle
		float m_fRatio = 0.f; // how far back towards the previous emitter position
	};

	oI3dParticleEmitter() = default;

	// One particle requested from the holder's tank, placed and initialised;
	// null when there is no tank to take it.
	virtual oCParticleTankSprite* Emit(oCPartEmitterParams const& params, oSEmitLerp const* lerp) = 0;
	virtual void Stop(bool immediate) {}
	virtual bool UpdateCanBeMultithreaded() const { return true; }
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const {}
	// The emission volume in the emit matrix's space; a kind without one
	// leaves the box as it is.
	virtual void GetLocalBox(oCBox3& box, oCMatrix4 const& emit) const = 0;

	// Rate-driven emission of one frame; the new particles' slot indices are appended.
	void EmitIfNeeded(oCPartEmitterParams const& params, oCTVector<unsigned>& newParticles);
	// The start burst, and the duration re-armed.
	void StartEmitIfNeeded(oCPartEmitterParams const& params, oCTVector<unsigned>& newParticles);
	// Every field but the position, the speed and the size factor, drawing
	// from GetRandom() in a fixed order (see the source).
	void CommonInitPart(oCParticleTankSprite& particle, oCMatrix4 const& emit);

	// The effect's seeded generator, or null for the shared one.
	void SetRandom(oCRandom* random) { m_pRandom = random; }
	oCRandom& GetRandom() const { return m_pRandom ? *m_pRandom : oParticleSharedEmitterRandom(); }
	oI3dParticleEmitterSetting const* GetEmitterSettings() const { return static_cast<oI3dParticleEmitterSetting const*>(GetSettings()); }

	bool m_bActive = true;
	float m_fEmitAccumulator = 0.f; // from the next frame's start to the next rate-driven particle
	// Emission time left of a duration; nothing rate-driven before the first start.
	float m_fRemainingDuration = 0.f;

private:
	// Appends a particle Emit made; false (the pass ends) at the cap.
	bool _Append(oCPartEmitterParams const& params, oCParticleTankSprite* particle, oCTVector<unsigned>& newParticles, unsigned& count);

	oCRandom* m_pRandom = nullptr;
	bool m_bCapReported = false;
};

// --- effectors -----------------------------------------------------------------------------------

class oI3dParticleEffectorSetting : public oIRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oI3dParticleEffectorSetting, oIRsSettings, 79442090)
	oREFLECTED_ABSTRACT
public:
	// The base part, then the active flag.
	bool
	Serialize(oISerializer& s) override;
	virtual void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const {}
	// The half-size margin after this effector (it may grow particles).
	virtual float ModifyParticlesHalfSizeMargin(float margin) const { return margin; }

	bool GetActive() const { return m_bActive; }
	void UiSetActive(bool active) { m_bActive = active; }

	bool m_bActive = true;
};

class oI3dParticleEffector : public oIRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oI3dParticleEffector, oIRsRuntime, 1941972)
	oREFLECTED_ABSTRACT
public:
	// Takes the setting's active flag.
	void
	OnSettingsChanged() override;
	virtual void InitNewParticle(oCParticleTankSprite& particle) {}
	virtual void UpdateTank(oCParticleTank& tank, oCPartEffectorCtx const& context) = 0;
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node, oCMatrix4 const& emit) const {}
	virtual void Stop(bool immediate) {}
	virtual bool UpdateCanBeMultithreaded() const { return true; }

	void SetRandom(oCRandom* random) { m_pRandom = random; }
	oCRandom& GetRandom() const { return m_pRandom ? *m_pRandom : oParticleSharedEffectorRandom(); }

	bool m_bActive = true;

private:
	oCRandom* m_pRandom = nullptr;
};

// --- renderers -----------------------------------------------------------------------------------

class oI3dParticleRendererSetting : public oIRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oI3dParticleRendererSetting, oIRsSettings, 79644801)
	oREFLECTED_ABSTRACT
public:
	// The base part, then the active flag.
	bool
	Serialize(oISerializer& s) override;
	virtual void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const {}
	virtual float ModifyParticlesHalfSizeMargin(float margin) const { return margin; }

	bool IsActive() const { return m_bActive; }
	void UiSetActive(bool active) { m_bActive = active; }

	bool m_bActive = true;
};

class oI3dParticleRenderer : public oIRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oI3dParticleRenderer, oIRsRuntime, 79644799)
	oREFLECTED_ABSTRACT
public:
	// Takes the setting's active flag (SetActive).
	void
	OnSettingsChanged() override;
	// Inserts the holder's draw primitives; true when it drew them itself
	// (the holder's rendered signal then names it), false when it drew
	// nothing or handed them on.
	virtual bool Render(oIDrawPrimitiveHandler& handler, oCPartHolder3dObject& holder) = 0;
	virtual bool RenderToSceneGraph(oCPartHolder3dObject& holder) { return false; }
	virtual void Update(oCParticleTank const& tank, oSTime const& time) {}
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node) const {}
	virtual void Stop(bool immediate) {}
	virtual bool UpdateCanBeMultithreaded() const { return true; }
	virtual void OnActivated() {}
	virtual void OnDeactivated() {}
	// The effect's expected count of living particles, given when it binds
	// its renderers, before the first births: a renderer that keeps
	// something per particle sizes it then, so that steady frames allocate
	// nothing.
	virtual void ReserveParticles(unsigned count) {}

	// A change of the flag runs OnActivated or OnDeactivated.
	void SetActive(bool active);

	bool m_bMergeAllowed = true;            // written by the effect every frame
	oIGameScene* m_pContextScene = nullptr; // the effect's, written with the merge flag
	bool m_bActive = true;
};

// The world box of a group of settings placed at one matrix: with one
// setting its own oriented box; otherwise the axis-aligned union of each
// setting's world box (each filled from a zero box under the seed
// transform), with the identity orientation; none gives the empty box.
// boxAt(group, i, matrix, box) fills the oriented box of setting i.
using oFSettingBoxAt = void (*)(void const* group, unsigned index, oCMatrix4 const& matrix, oCOBox3& box);
void oComputeSettingsWorldBoxAt(
	void const* group, unsigned count, oFSettingBoxAt boxAt, oCMatrix4 const& matrix, oCMatrix4 const& seed, oCOBox3& box);
template <class TGroup>
void oTComputeSettingsWorldBoxAt(TGroup const& group, oCMatrix4 const& matrix, oCMatrix4 const& seed, oCOBox3& box)
{
	oComputeSettingsWorldBoxAt(
		&group, group.GetSettings().GetLength(),
		[](void const* g, unsigned i, oCMatrix4 const& m, oCOBox3& b) { static_cast<TGroup const*>(g)->GetSetting(i)->ComputeWorldBoxAt(m, b); },
		matrix, seed, box);
}

// The three ordered groups of an effect's description.
class oCParticleEmittersSettings : public oCTRsSettingsGroup<oI3dParticleEmitterSetting>
{
	oREFLECTED_VIRTUAL_CLASS(oCParticleEmittersSettings, oIRsSettingsGroup, 79479851)
public:
	// One emitter: its own box at the matrix; several: the union of their
	// world boxes under an identity matrix; none: an empty box.
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const;
};

class oCParticleModifiersSettings : public oCTRsSettingsGroup<oI3dParticleEffectorSetting>
{
	oREFLECTED_VIRTUAL_CLASS(oCParticleModifiersSettings, oIRsSettingsGroup, 79443520)
};

class oCParticleRenderersSettings : public oCTRsSettingsGroup<oI3dParticleRendererSetting>
{
	oREFLECTED_VIRTUAL_CLASS(oCParticleRenderersSettings, oIRsSettingsGroup, 79644586)
};
