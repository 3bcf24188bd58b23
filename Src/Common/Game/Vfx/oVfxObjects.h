#pragma once
// The level objects of composite effects. A settings object (oCVFxSettingsGo,
// "VFX Settings") holds one scheduled-effect description that others use by
// reference: instances (oCVFxGo, "VFX Instance") point to it and play their
// own effect at their place, and code that wants short-lived effects at
// arbitrary places starts them from its pool:
//
//     oCScheduledVfx* vfx = settingsGo.StartNewFromPool(pos, rot, scale, time, nullptr);
//     vfx->m_uTag = myTag;                            // owned by the pool
//     vfx->m_oStoppedSignal.Add(this, &oCMine::OnVfxStopped);
//
// An instance plays on game start when asked, or from level logic (Sc_Start,
// Sc_Stop, Sc_StopImmediate), and passes named events to its timeline. The
// effects follow their nodes, read every frame. Main thread only.

#include "Game/Vfx/oScheduledVfx.h"
#include "Game/Objects/oPosRotGo.h"
#include "Render/Scene/o3dGraphNode.h"

class oCVFxSettingsGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCVFxSettingsGo, oCPosRotGo, 5413161)
public:
	oCVFxSettingsGo() = default;

	// The position-rotation part (minor 0: the game-object part only), then
	// the description.
	bool Serialize(oISerializer& s) override;
	// Files from when the parent was "oIImmaterialGo" gain oCPosRotGo.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The pool under the scene graph's root; the timeline blocks' data.
	void OnGameRegister() override;
	// Every pooled effect stopped (its subscribers told) and freed.
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GetWorldOBox(oCOBox3& box) const override {}
	void UiDefaultObjectSetup() override { m_oVfxSettings.CreateDefaultParticleSetup(); }

	oCScheduledVfx* StartNewFromPool(oCVec3 const& pos, oCQuaternion const& rot, oCVec3 const& scale, oSTime const& time,
		oIRsRuntimeTraverser* traverser);
	void StopAllInPool(bool immediate) { m_oPool.StopAll(immediate); }
	void SynchroniseVfx(oCScheduledVfx& vfx) const { m_oVfxSettings.SynchronizeRuntime(vfx); }
	// The caller's effect gets the level and this object's scene, the
	// description, and the scene graph's root as its node.
	void SetupAttachSynchroniseVfx(oCScheduledVfx& vfx, oCGameLevel* level) const;

	oCScheduledVfxPool const& GetPool() const { return m_oPool; }

	oCScheduledVfxSettings m_oVfxSettings;

private:
	oCScheduledVfxPool m_oPool;
};

class oCVFxGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCVFxGo, oCPosRotGo, 5413162)
public:
	oCVFxGo();

	// The position-rotation part, the settings pointer, play-on-start (from
	// minor 1; minor 2 has one more bool, dropped).
	bool Serialize(oISerializer& s) override;
	// "VFXi-" and the settings object's name.
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	// Back to the initial place, the description taken again, started when
	// asked to play on start.
	void GameStart() override;
	void GameStop() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void SetVisible(bool visible) override;
	// Both at the initial placement, when the settings object is resolved.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void GetWorldOBox(oCOBox3& box) const override;
	// To the effect's timeline.
	void OnGameNamedEvent(oCGameNamedEvent const& event) override { m_oVfx.SendNamedEvent(event); }
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 GetPos() const override { return m_oNode.GetTranslation(); }
	void SetPos(oCVec3 const& pos) override { m_oNode.SetTranslation(pos); }
	oCQuaternion GetRot() const override { return m_oNode.GetRotation(); }
	void SetRot(oCQuaternion const& rot) override { m_oNode.SetRotation(rot); }

	void Sc_Start() { StartFx(); }
	void Sc_Stop() { m_oVfx.Stop(false); }
	void Sc_StopImmediate() { m_oVfx.Stop(true); }
	// With the scene's current time.
	void StartFx();
	void StopFx(bool immediate) { m_oVfx.Stop(immediate); }

	oCScheduledVfx& GrabVfx() { return m_oVfx; }
	oCBasic3dGraphNode const& GetNode() const { return m_oNode; }

	oCTGoPtr<oCVFxSettingsGo> m_pSettings;
	bool m_bPlayOnStart = false;

private:
	void _InitialMatrix(oCMatrix4& out) const;

	oCBasic3dGraphNode m_oNode;
	oCScheduledVfx m_oVfx; // after the node: it leaves it first
};
