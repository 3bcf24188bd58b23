#pragma once
// Scheduled visual effects: a composite effect played along a timeline. The
// description (oCScheduledVfxSettings, saved inside level objects) is a group
// of visual-effect settings plus a timeline whose control blocks start and
// stop single effects of the group and whose event blocks send named events
// (oVfxCineBlocs.h). An oCScheduledVfx plays one: it owns the runtime pool
// and its own copy of the timeline, and advances it in a per-frame step of
// its node's scene graph (priority -11000, one thread).
//
//     oCScheduledVfx vfx;
//     vfx.SetContext(level, scene);
//     vfx.Attach(node);                        // the place it follows
//     settings.SynchronizeRuntime(vfx);        // runtimes, timeline copy, resolved blocks
//     vfx.m_oStoppedSignal.Add(this, &oCMine::OnVfxStopped);
//     vfx.Start(time);                         // the timeline from 0
//     ...                                      // ends by itself unless it loops
//     vfx.Stop(false);                         // signal now; particles live out
//     vfx.Detach();
//
// Started means the timeline plays; active means started or any runtime
// still alive. The stopped signal fires once per start (at the end or at the
// stop) and is then emptied. oCScheduledVfxPool hands out reusable effects
// started at arbitrary places. Main thread only.

#include <cstdint>

#include "Cinematic/oCinematic.h"
#include "Engine/Objects/oGameObject.h"
#include "Kernel/Runtime/oCall.h"
#include "Kernel/Runtime/oSignal.h"
#include "Render/Particles/oVisualEffect.h"

class oCBasic3dGraphNode;
class oCGameLevel;
class oCGameScene;
class oCQuaternion;
class oCScheduledVfx;
class oCVec3;

class oCScheduledVfxSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCScheduledVfxSettings, oISerializable, 5413163)
public:
	oCScheduledVfxSettings() = default;
	oCScheduledVfxSettings(oCScheduledVfxSettings const&) = delete;

	// The group, the timeline, the loop flag (from minor 1), the random
	// spread (from 2).
	bool Serialize(oISerializer& s) override;

	// Binds the effect (an effect bound to other settings is stopped at once
	// and restarted when it was playing), then brings its runtimes, its
	// timeline copy and its blocks in step with this description.
	void SynchronizeRuntime(oCScheduledVfx& vfx) const;
	void StopSynchronizeRuntime(oCScheduledVfx& vfx) const;
	// A looping 1 s timeline with one control block over a default particle
	// effect named "Particle1".
	void CreateDefaultParticleSetup();
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
	{
		m_oSetting.DebugDrawAt(matrix, renderer, info);
	}
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const { m_oSetting.ComputeWorldBoxAt(matrix, box); }
	void GameRegister() { m_oCine.LoadBlocsData(); }
	void GameUnregister() { m_oCine.UnloadBlocsData(); }
	// The timeline's check, then "VFX Scheduler : '<name>' not found in the
	// VFX list" for each control block naming no setting.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const& atom) const;

	oCVisualEffectSettings m_oSetting;
	oCCinematic m_oCine;
	bool m_bLoop = false;
	// Seconds: above 0, each start varies the timeline's length by up to this
	// much either way, so that effects started together drift apart.
	float m_fRandBetweenLoop = 0.f;
};

class oCScheduledVfx : public oIGameNamedEventReceiver
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCScheduledVfx, 51414162)
public:
	static constexpr int c_iUpdatePriority = -11000;
	static constexpr unsigned c_uUpdateStepId = 51414162;
	// The shortest timeline a random lengthening leaves, in seconds.
	static constexpr float c_fShortestRandomDuration = 1.f / 60.f;

	oCScheduledVfx();
	oCScheduledVfx(oCScheduledVfx const&) = delete;
	oCScheduledVfx& operator=(oCScheduledVfx const&) = delete;
	// Leaves its update step; the runtimes go with the pool.
	~oCScheduledVfx() override;

	// Nothing when unchanged; other settings stop it at once, rebuild it and
	// start it again when it was playing.
	void SetSettings(oCScheduledVfxSettings const* settings);
	oCScheduledVfxSettings const* GetSettings() const { return m_pSettings; }
	void OnVfxSettingsModified(oCScheduledVfxSettings const& settings);
	// Forgets the settings and destroys the runtimes.
	void UnregisterFromSettings();
	void SetContext(oCGameLevel* level, oCGameScene* scene);
	void Attach(oI3dGraphNode& node);
	// Stops at once, detaches the runtimes, unloads the timeline's blocks.
	void Detach();

	// The timeline from 0 (lengthened at random when the settings ask) and
	// the per-frame update registered; the time is not used.
	void Start(oSTime const& time);
	// When started: the timeline stops, the update leaves, the stopped signal
	// fires. Always: the runtimes stop (immediate kills what lives).
	void Stop(bool immediate);
	void StartStop(bool start, oSTime const& time, bool immediate);
	// A paused timeline gets zero-length steps.
	void Pause(bool paused);
	bool IsStarted() const { return m_oTimeline.GetPlayer().IsPlaying(); }
	bool IsActive() const { return IsStarted() || m_oPool.IsActive(); }
	bool IsPaused() const { return m_bPaused; }

	// To every block of the timeline (a stick-time block of that name lets go).
	void SendNamedEvent(oCGameNamedEvent const& event) { m_oTimeline.GrabPlayer().SendNamedEvent(event); }
	// Events of the timeline's event blocks: to the relay when set.
	void OnGameNamedEvent(oCGameNamedEvent const& event) override;
	bool ContainsBlocEvent(oCTStr<char> const& name) const;
	bool ContainsStickTimeBlocEvent(oCTStr<char> const& name) const;
	// The first runtime of exactly that class (derived classes do not match).
	oIVisualEffect* FindRuntimeByType(oIMetaClass const& cls);
	bool TraverseRuntimes(oIRsRuntimeTraverser& traverser) { return m_oPool.TraverseRuntimes(traverser); }
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;

	oCVisualEffectRtPool& GrabPool() { return m_oPool; }
	oCVisualEffectRtPool const& GetPool() const { return m_oPool; }
	oCCinematic const& GetTimeline() const { return m_oTimeline; }
	bool IsUpdateRegistered() const { return m_bUpdateRegistered; }
	// The order of starts, for pools that take back the oldest.
	uint64_t GetStartSerial() const { return m_uStartSerial; }

	// The per-frame step.
	void _UpdateCallback(oSTime const& time);

	oCTCallSignal1<oCScheduledVfx&> m_oStoppedSignal;
	oCTCall1<oCGameNamedEvent const&> m_oEventRelay;
	uint64_t m_uTag = 0; // the owner's, for StopByTag
	bool m_bLoop = false;

private:
	void _Rebuild(oCScheduledVfxSettings const& settings);
	void _Unregister();
	void _Ended();

	oCScheduledVfxSettings const* m_pSettings = nullptr;
	oCScheduler* m_pScheduler = nullptr;
	bool m_bUpdateRegistered = false;
	bool m_bPaused = false;
	float m_fRandomSpread = 0.f;
	float m_fBaseDuration = 1.f;
	uint64_t m_uStartSerial = 0;
	// Before the timeline: its blocks stop pool runtimes when it goes.
	oCVisualEffectRtPool m_oPool;
	oCCinematic m_oTimeline;
};

// Reusable effects of one description, each on a node of its own under the
// attach node. A pool holds at most c_uMaxEffects: past them the effect
// started longest ago is stopped at once and reused.
class oCScheduledVfxPool
{
	oREFLECTED_CLASS(oCScheduledVfxPool, oCNullClass, 51424163)
public:
	static constexpr unsigned c_uMaxEffects = 64;

	oCScheduledVfxPool() = default;
	oCScheduledVfxPool(oCScheduledVfxPool const&) = delete;
	oCScheduledVfxPool& operator=(oCScheduledVfxPool const&) = delete;
	~oCScheduledVfxPool() { StopAndFreeAll(); }

	void Setup(oCScheduledVfxSettings const* settings, oI3dGraphNode* attachNode, oCGameLevel* level, oCGameScene* scene);
	void Teardown();
	// A free effect (or a new one) placed at pos, rot and scale, traversed
	// when a traverser is given, started, with tag 0; owned by the pool.
	oCScheduledVfx* StartNew(oCVec3 const& pos, oCQuaternion const& rot, oCVec3 const& scale, oSTime const& time, oIRsRuntimeTraverser* traverser);
	void StopAll(bool immediate);
	void StopByTag(uint64_t tag, bool immediate);
	// Each effect stopped at once, detached and destroyed; then the nodes.
	void StopAndFreeAll();
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;

	unsigned GetEffectCount() const { return m_vpEffects.GetLength(); }
	oCTVector<oCScheduledVfx*> const& GetEffects() const { return m_vpEffects; }

private:
	oCScheduledVfx* _TakeEffect();

	oCScheduledVfxSettings const* m_pSettings = nullptr;
	oI3dGraphNode* m_pAttachNode = nullptr;
	oCGameLevel* m_pLevel = nullptr;
	oCGameScene* m_pScene = nullptr;
	oCTVector<oCBasic3dGraphNode*> m_vpNodes; // owned, one per effect
	oCTVector<oCScheduledVfx*> m_vpEffects;   // owned, in creation order
	bool m_bCapReported = false;
};
