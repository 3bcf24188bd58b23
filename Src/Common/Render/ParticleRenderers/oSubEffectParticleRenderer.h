#pragma once
// The sub-effect renderer: every particle carries a whole particle effect of
// its own (a rocket's sparks, a torch's embers). It draws nothing itself. One
// child effect serves each particle, found again by the particle's id when
// the tank moves it to another slot; the child's node follows its particle's
// frame, the child emits while its particle lives and stops when it dies
// (cleared at once or left to fade). Children are kept and reused: an idle
// one (its particles gone) starts again for a newborn particle.
//
//     oC3dSubParticleRendererSettings& s = ...;
//     s.m_oSubEffect.CreateDefaultSphereBillboardSetup(); // what every particle carries
//     s.m_bClearOnParentDeath = true;
//
// Render only notes that the holder was collected for drawing: children are
// made, attached, started and stopped at the end of the parent's next update
// (RenderToSceneGraph), never while the pipeline walks the render cache. An
// effect that is not drawn leaves its children where they were. Children take
// the parent's context scene. Main thread only.

#include "Render/ParticleRenderers/oParticleIdIndex.h"
#include "Render/Particles/oParticleEffect.h"
#include "Render/Scene/o3dGraphNode.h"

class oC3dSubParticleRendererSettings : public oI3dParticleRendererSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dSubParticleRendererSettings, oI3dParticleRendererSetting, 114442595)
public:
	static constexpr unsigned c_uMinor = 3;

	oIMetaClass const* GetRuntimeClass() const override;
	// The base; a dropped bool (exactly minor 1); the effect, embedded; the
	// clear flag (from 3). An effect that cannot be read fails the read.
	bool Serialize(oISerializer& s) override;

	oC3dParticleEffectSetting m_oSubEffect; // what every particle carries
	bool m_bClearOnParentDeath = false;     // a dying particle's child is emptied at once
};

// One child effect on a node of its own.
class oCSubParticleEmitter
{
public:
	oCSubParticleEmitter() = default;
	oCSubParticleEmitter(oCSubParticleEmitter const&) = delete;
	oCSubParticleEmitter& operator=(oCSubParticleEmitter const&) = delete;
	// The effect off its node first: the node must not take the holder with it.
	virtual ~oCSubParticleEmitter();

	oC3dParticleEffect m_oEffect;
	oCBasic3dGraphNode m_oNode;
	uint32_t m_uParticleId = 0; // the particle served; 0: free
	uint32_t m_uSeen = 0;       // the synchronisation that last found its particle
};

class oC3dSubParticleRenderer : public oI3dParticleRenderer
{
	oREFLECTED_VIRTUAL_CLASS(oC3dSubParticleRenderer, oI3dParticleRenderer, 114442598)
public:
	oC3dSubParticleRenderer() = default;
	~oC3dSubParticleRenderer() override;

	// The base's, then every child bound to the settings' effect (none for null).
	void SetSettings(oIRsSettings const* settings) override;
	// Notes the holder was drawn; inserts nothing; true.
	bool Render(oIDrawPrimitiveHandler& handler, oCPartHolder3dObject& holder) override;
	// After the parent's update: the children in step with its particles
	// when it was drawn since the last time (or has no living particle left);
	// otherwise only the parent particles the children read are refreshed.
	bool RenderToSceneGraph(oCPartHolder3dObject& holder) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode& node) const override;
	void Stop(bool immediate) override;
	bool UpdateCanBeMultithreaded() const override { return false; }
	void OnDeactivated() override { ClearAll(); }

	// Every child stopped, detached, unbound and destroyed.
	void ClearAll();
	unsigned GetChildCount() const { return m_apChildren.GetLength(); }
	oCSubParticleEmitter& GrabChild(unsigned i) { return *m_apChildren[i]; }
	// The child serving a particle id, or null.
	oCSubParticleEmitter* FindChild(uint32_t id) const;

private:
	oC3dSubParticleRendererSettings const* _Settings() const { return static_cast<oC3dSubParticleRendererSettings const*>(GetSettings()); }
	void _Synchronise(oCPartHolder3dObject& holder);
	void _SynchroniseEmitter(oCParticleTankSprite const& particle, oI3dGraphNode& node);
	static constexpr unsigned c_uNoChild = ~0u;
	// The index of an idle child (free, its particles gone) or of a new one,
	// started; c_uNoChild when none can be made.
	unsigned _TakeChild(oI3dGraphNode& node);
	void _RefreshParents(oCParticleTank const& tank);

	oCTVector<oCSubParticleEmitter*> m_apChildren; // owned
	oCTParticleIdIndex<unsigned> m_oIndex;         // particle id to child index
	oCTVector<unsigned> m_auIdle;                  // idle children of this pass
	bool m_bIdleGathered = false;
	bool m_bDrawn = false;
	uint32_t m_uPass = 0;
};
