#pragma once
// A particle effect: one description (oC3dParticleEffectSetting, saved in
// levels, settings and effect files) of three ordered groups, emitters,
// effectors ("modifiers") and renderers, and any number of running
// instances (oC3dParticleEffect) built from it. A runtime keeps one runtime
// per sub-description in three pools, owns its particles through an
// embedded holder (Scene/oEffect3dObjects.h) and updates once per frame in
// the scheduler of the scene graph it is attached to.
//
//     oC3dParticleEffectSetting settings;
//     settings.CreateDefaultSphereBillboardSetup();   // a point emitter, a billboard renderer
//     oC3dParticleEffect effect;
//     settings.SynchronizeRuntime(effect);            // pools built
//     effect.Attach(node);                            // holder in the graph
//     effect.SetAllowAutoEmit(true);
//     effect.StartEmit(time);                         // start burst, per-frame update registered
//     ...
//     effect.StopAutoEmit(false);                     // lets the particles die out
//     effect.Detach();
//
// Every frame the update emits (rate-driven), lets the effectors change the
// particles, the renderers take them, ages and moves them in the tank and
// draws them; an effect whose tank is empty and whose emission is off stops
// and unregisters itself. Effects whose runtimes all allow it update in a
// second, parallel step on the main job scheduler; everything else (attach,
// detach, start, stop, settings changes, drawing) is on the main thread.

#include "Render/Particles/oParticleBases.h"
#include "Render/Scene/oEffect3dObjects.h"

class oC3dParticleEffect;
class oIRenderModule;

struct oS3dParticleEffectSimulationSpace
{
	enum EType : int
	{
		World = 0, // particles stay where they were emitted
		Local = 1, // particles follow the emission node
		Count = 2
	};
};
oDECLARE_ENUM(oS3dParticleEffectSimulationSpace::EType, 277912876)

class oC3dParticleEffectSetting : public oIRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffectSetting, oIRsSettings, 81621757)
public:
	oC3dParticleEffectSetting() = default;

	oIMetaClass const* GetRuntimeClass() const override;
	// A dropped bool (minor 0), the effectors, the emitters, the renderers,
	// the pre-warm flag (from 2), the seed (from 3), the simulation space (a
	// bool at minor 4, the enumeration from 5; Local before), the merge flag
	// (from 6).
	bool Serialize(oISerializer& s) override;

	// Binds the runtime to this description and brings its pools in step:
	// effectors, emitters, renderers; then the holder's tank (up to
	// c_uMaxReservedSlots) and the renderers reserve for the expected count
	// of particles. False when a pool could not be built (it is left empty).
	bool SynchronizeRuntime(oC3dParticleEffect& effect) const;
	// The largest half size a particle can reach: the emitters' largest
	// margin, then each effector and each renderer in turn.
	float ComputeParticlesHalfSizeMargin() const;
	static constexpr unsigned c_uMaxReservedSlots = 4096;
	// The emitters' expected counts of living particles, summed (at most
	// oI3dParticleEmitterSetting::c_uMaxExpectedParticles).
	unsigned ComputeExpectedParticleCount() const;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const;
	// A point emitter (radius 0.25, size 0.25 to 0.5, speed (0, 0, 5) ± 1) and
	// a face-camera billboard renderer of "samples"/"Materials/default_particle.mat.ot".
	void CreateDefaultSphereBillboardSetup();
	void RebuildParticleEffect() { m_oRebuildSignal.Call(*this); }

	oCTCallSignal1<oC3dParticleEffectSetting&> m_oRebuildSignal;
	oCParticleEmittersSettings m_oEmitters;
	oCParticleModifiersSettings m_oModifiers;
	oCParticleRenderersSettings m_oRenderers;
	// Pre-warmed when its update starts, asleep while not drawn, never merged.
	bool m_bPreWarm = false;
	bool m_bAllowMerge = true;
	oS3dParticleEffectSimulationSpace::EType m_eSimulationSpace = oS3dParticleEffectSimulationSpace::Local;
	// 0: the shared generators; else the effect's own, seeded at every start.
	uint32_t m_uRandomSeed = 0;
};

class oC3dParticleEffect : public oIRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oC3dParticleEffect, oIRsRuntime, 81621784)
public:
	static constexpr int c_iUpdatePriority = -12000;
	// The sequential step; the parallel one is this id plus 1.
	static constexpr unsigned c_uUpdateStepId = 250691913;
	// Render frames without a draw after which a pre-warmed effect sleeps.
	static constexpr unsigned c_uSleepFrames = 5;
	static constexpr float c_fPreWarmStep = 0.06666667f;

	oC3dParticleEffect() = default;
	oC3dParticleEffect(oC3dParticleEffect const&) = delete;
	oC3dParticleEffect& operator=(oC3dParticleEffect const&) = delete;
	// Detached and unregistered, then the pools emptied (renderers,
	// effectors, emitters).
	~oC3dParticleEffect() override;

	// A playing effect restarts empty and stays registered.
	void OnSettingsChanged() override;
	virtual void StartEmit(oSTime const& time);
	// One rate-driven pass of every emitter, then the update is registered.
	virtual void ManualEmit(oSTime const& time);
	// Emission off; immediate also empties the tank.
	virtual void StopAutoEmit(bool immediate);
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;
	// The emitters' volumes under the emission node.
	virtual void GetWorldBox(oCBox3& box) const;

	// The holder goes under the node (Local) or the root of its scene graph
	// (World: a node in no graph leaves the holder out, and the effect does
	// not update); the tank takes the settings' margin.
	void Attach(oI3dGraphNode& node);
	void Detach();
	void SetAllowAutoEmit(bool allow);
	bool GetAllowAutoEmit() const { return m_bAutoEmit; }
	// Every emitter, effector and renderer.
	void Stop(bool immediate);
	void Pause(bool paused) { m_bPaused = paused; }
	void SetParentParticle(oCParticleTankSprite const* particle) { m_pParentParticle = particle; }

	// Nothing when registered already or when the holder hangs in no graph
	// with a scheduler; pre-warms a pre-warmed effect.
	void RegisterUpdate(oSTime const& time);
	void UnregisterUpdate();
	bool IsUpdateRegistered() const { return m_bUpdateRegistered; }
	bool IsUpdateMultiThreaded() const { return m_bMultiThreaded; }
	bool IsSleeping() const;
	void _WakeUp();
	void _OnParticleRendered(oI3dParticleRenderer& renderer) { _WakeUp(); }
	bool UpdateCanBeMultithreaded() const;
	bool TraverseRuntimes(oIRsRuntimeTraverser& traverser) const;
	void RenderToSceneGraph();
	void ComputeEmitMatrix(oCMatrix4& matrix) const;
	void InitPartEmitterParam(oCPartEmitterParams& params, oSTime const& time, oCMatrix4& matrix);

	// The per-frame update, run by the update step.
	void _UpdateStep(oSTime const& time);
	// Effectors, renderers, the tank's ageing and motion, drawing; the
	// effect stops and unregisters once its tank is empty and emission off.
	void UpdateTank(oSTime const& time);
	// As if the effect had been playing for the emitters' average life.
	void PreWarm(oSTime const& time);
	void Emit(oSTime const& time);
	void AutoEmit(oSTime const& time);

	oC3dParticleEffectSetting const* GetEffectSettings() const { return static_cast<oC3dParticleEffectSetting const*>(GetSettings()); }
	oCPartHolder3dObject& GrabHolder() { return m_oHolder; }
	oCPartHolder3dObject const& GetHolder() const { return m_oHolder; }
	oI3dGraphNode* GetEmissionNode() const { return m_pEmissionNode; }

	oIGameScene* m_pContextScene = nullptr; // set by the owner; handed to effectors
	oCTRsRuntimePool<oI3dParticleEmitter> m_oEmitterPool;
	oCTRsRuntimePool<oI3dParticleEffector> m_oEffectorPool;
	oCTRsRuntimePool<oI3dParticleRenderer> m_oRendererPool;
	oCRandom m_oRandom = oCRandom(1);

private:
	enum class oEPass
	{
		Start,
		Emit,
		Auto
	};
	// The emitters of the pass, then every active effector on each new particle.
	void _EmissionPass(oSTime const& time, oEPass pass);
	void _InitNewParticles();
	void _Update(oSTime const& time);
	oIRenderModule* _Module() const;

	oCParticleTankSprite const* m_pParentParticle = nullptr;
	oCPartHolder3dObject m_oHolder;
	oI3dGraphNode* m_pEmissionNode = nullptr;
	oCScheduler* m_pScheduler = nullptr; // where the update is registered
	bool m_bAutoEmit = false;
	bool m_bUpdateRegistered = false;
	bool m_bMultiThreaded = false;
	bool m_bPaused = false;
	unsigned m_uLastRenderedFrame = 0;
	// The slots of the particles of one emission pass (kept from pass to pass).
	oCTVector<unsigned> m_auNewParticles;
};
