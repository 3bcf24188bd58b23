#pragma once
// A trail effect: one description (oC3dTrailEffectSetting, saved in levels
// and effect files) of two ordered groups, emitters and effectors
// ("modifiers"), and the running instances (oC3dTrailEffect) built from it.
// A runtime keeps one runtime per record in two pools and owns the trail
// object that holds the tank, the emit points and the drawn mesh.
//
//     oC3dTrailEffectSetting settings;
//     settings.m_oEmitters.AddSetting(stick);        // a record the group owns
//     oC3dTrailEffect effect;
//     settings.SynchronizeRuntime(effect);           // pools built
//     effect.Attach(node);                           // the trail object in the graph
//     effect.StartEmit(time);                        // needs the settings' material
//     ...
//     effect.Stop(false);                            // the ribbons fade out
//     effect.Detach();
//
// Every frame the effect's step (-12090) lets each emitter move its head and
// starts or stops it by its speed, with hysteresis between the speed
// interval's ends, then lets the effectors change the tank; the trail
// object's step (-12100) then ages, feeds and meshes in the same frame. In
// World space the trail object hangs under the graph's root and points are
// placed by the node's world matrix, so ribbons stay where they were drawn;
// in Local space it hangs under the node and the ribbons follow it. Main
// thread only.

#include "Math/Geometry/oInterval.h"
#include "Reflection/oMetaEnum.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Trails/oTrailBases.h"
#include "Render/Trails/oTrailGraphic3dObject.h"

class oC3dTrailEffect;
class oIGameScene;

struct oS3dTrailEffectSimulationSpace
{
	enum EType : int
	{
		World = 0, // ribbons stay where they were drawn
		Local = 1, // ribbons follow the node
		Count = 2
	};
};
oDECLARE_ENUM(oS3dTrailEffectSimulationSpace::EType, 290416984)

class oC3dTrailEffectSetting : public oIRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffectSetting, oIRsSettings, 290417004)
public:
	oC3dTrailEffectSetting() = default;

	oIMetaClass const* GetRuntimeClass() const override;
	// The effectors, the emitters, the simulation space, the seed, the
	// material (resolved at once, the default material for a missing one),
	// then the speed interval from minor 1 (older files keep (1, 5)). A read
	// refuses a space out of range and an interval that is not finite.
	bool Serialize(oISerializer& s) override;

	// Binds the runtime and brings its pools in step: effectors, then
	// emitters. False when a pool could not be built (it is left empty).
	bool SynchronizeRuntime(oC3dTrailEffect& effect) const;
	void RebuildParticleEffect() { m_oRebuildSignal.Call(*this); }
	// The effectors, then the emitters.
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const { m_oEmitters.ComputeWorldBoxAt(matrix, box); }
	// Sets the reference and loads the material (none for an empty one).
	void SetMaterialRef(oCResourceRef const& ref);

	oCTCallSignal1<oC3dTrailEffectSetting&> m_oRebuildSignal;
	oCTrailEmittersSettings m_oEmitters;
	oCTrailModifiersSettings m_oModifiers;
	oS3dTrailEffectSimulationSpace::EType m_eSimulationSpace = oS3dTrailEffectSimulationSpace::World;
	// 0: the shared generators; else the effect's own, seeded at every start.
	uint32_t m_uRandomSeed = 0;
	oCTResourceRef<oCMaterial> m_rMaterial;
	oCTResourcePtr<oCMaterial> m_pMaterial; // not saved
	// Units per second of an emitter: below the minimum it stops, above the
	// maximum it starts; in between it keeps its state.
	oCFloatInterval m_oSpeedInterval = oCFloatInterval(1.f, 5.f);
};

class oC3dTrailEffect : public oIRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEffect, oIRsRuntime, 290416989)
public:
	static constexpr int c_iUpdatePriority = -12090;
	static constexpr unsigned c_uUpdateStepId = 290596793;

	oC3dTrailEffect() = default;
	// Unregistered and detached, the trails and emit points freed, then the
	// pools emptied.
	~oC3dTrailEffect() override;

	// A running effect loses every trail at once, rebuilds its pools and
	// stays registered; its emitters start again once they move fast enough.
	void OnSettingsChanged() override;
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;
	// Left as it is.
	virtual void GetWorldBox(oCBox3& box) const {}

	// The trail object goes under the node (Local) or under the root of the
	// node's graph (World; a node in no graph leaves it out).
	void Attach(oI3dGraphNode& node);
	void Detach();
	void SetGameScene(oIGameScene* scene) { m_pGameScene = scene; }
	// Nothing without the settings' material; otherwise every emitter starts
	// (the effect's generator seeded when the settings have a seed) and the
	// update registers.
	void StartEmit(oSTime const& time);
	// Immediate: every trail gone at once; otherwise the ribbons fade out.
	// Both unregister the update.
	void Stop(bool immediate);
	// The emitter's emit point removed (its trail fades), then Clear.
	void StopEmit(unsigned index);
	void Pause(bool paused) { m_bPaused = paused; }
	bool IsPaused() const { return m_bPaused; }

	// Nothing when registered already or when the trail object hangs in no
	// graph with a scheduler.
	void RegisterUpdate(oSTime const& time);
	void UnregisterUpdate();
	bool IsUpdateRegistered() const { return m_bUpdateRegistered; }
	bool UpdateCanBeMultithreaded() const { return false; }
	bool TraverseRuntimes(oIRsRuntimeTraverser& traverser) const;
	// Local: the identity; World: the node's world matrix, brought up to date.
	void ComputeEmitMatrix(oCMatrix4& matrix) const;

	// The per-frame update, run by the step (a zero time while paused).
	void _UpdateStep(oSTime const& time);
	void UpdateTank(oSTime const& time);

	oC3dTrailEffectSetting const* GetEffectSettings() const { return static_cast<oC3dTrailEffectSetting const*>(GetSettings()); }
	oCTrailGraphic3dObject& GrabGraphicObject() { return m_oGraphicObject; }
	oCTrailGraphic3dObject const& GetGraphicObject() const { return m_oGraphicObject; }
	oI3dGraphNode* GetNode() const { return m_pNode; }

	oCTRsRuntimePool<oI3dTrailEmitter> m_oEmitters;
	oCTRsRuntimePool<oI3dTrailEffector> m_oEffectors;
	oCRandom m_oRandom = oCRandom(1);

private:
	// The emitter starts; once active, the active effectors give its head
	// its first values.
	void _StartEmit(unsigned index, oCTrailEmitterParams const& params);

	oCTrailGraphic3dObject m_oGraphicObject;
	oIGameScene* m_pGameScene = nullptr; // recorded for the owner
	oI3dGraphNode* m_pNode = nullptr;
	oCScheduler* m_pScheduler = nullptr; // where the update is registered
	bool m_bUpdateRegistered = false;
	bool m_bPaused = false;
};
