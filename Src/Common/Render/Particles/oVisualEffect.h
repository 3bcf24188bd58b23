#pragma once
// Visual effects: the playable ingredients of a composite effect (a particle
// effect, a trail, a sound, a camera shake). Each kind is a settings class
// (oIVisualEffectSetting, saved with the composite) naming its runtime class
// (oIVisualEffect). A composite keeps its ingredients' settings in one
// oCVisualEffectSettings group and their runtimes in one oCVisualEffectRtPool,
// index for index, and drives them together through the pool:
//
//     oCVisualEffectSettings group;                // edited, saved
//     oCVisualEffectRtPool pool;
//     pool.Attach(node);                           // before or after: runtimes made
//     pool.SetContextScene(scene);                 // later are attached and get the scene
//     group.SynchronizeRuntimePool(pool);          // one runtime per setting
//     pool.Start(time); ... pool.Stop(false);      // emission ends, particles live out
//     while (pool.IsActive()) ...                  // until the last one is gone
//     group.StopSynchronizeRuntimePool(pool);      // runtimes detached and destroyed
//
// A timeline block may drive a single runtime (the one at its setting's
// index). The base operations do nothing, so kinds override only what they
// play. Main thread only (the thread that updates the owning scene).

#include "Basis/oSettingsGroup.h"
#include "Kernel/Strings/oString.h"
#include "Threading/oScheduler.h"

class oCDebugDrawInfo;
class oCImRenderer;
class oCMatrix4;
class oCOBox3;
class oI3dGraphNode;
class oIGameScene;

class oIVisualEffect : public oIRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oIVisualEffect, oIRsRuntime, 136134277)
	oREFLECTED_ABSTRACT
public:
	oIVisualEffect() = default;

	// Binds the effect to the node it follows.
	virtual void Attach(oI3dGraphNode& node) {}
	virtual void Detach() {}
	// A separate node to emit from.
	virtual void SetEmissionNode(oI3dGraphNode& node) {}
	virtual void Start(oSTime const& time) {}
	// True suspends, false resumes.
	virtual void Pause(bool paused) {}
	// Immediate kills what is alive; otherwise what was emitted lives out.
	virtual void Stop(bool immediate) {}
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const {}
	virtual void SetContextScene(oIGameScene* scene) {}
	// This runtime, then whatever runtimes the kind holds; false at the
	// first refusal.
	virtual bool TraverseRuntimes(oIRsRuntimeTraverser& traverser) { return traverser.OnRuntime(*this); }
	// While anything of the effect still plays or lives.
	virtual bool IsActive() const { return false; }
};

class oIVisualEffectSetting : public oIRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oIVisualEffectSetting, oIRsSettings, 136134186)
	oREFLECTED_ABSTRACT
public:
	oIVisualEffectSetting() = default;

	// The settings part, then the name (absent at minor 0: it stays empty).
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { out += m_sName; }

	// The setting as if placed at the matrix.
	virtual void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const = 0;
	virtual void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const = 0;

	// Timeline blocks find the setting by it.
	oCTString<char> m_sName;
};

// The runtimes of one composite effect, index for index with its settings.
class oCVisualEffectRtPool : public oCTRsRuntimePool<oIVisualEffect>
{
public:
	oCVisualEffectRtPool() = default;
	// The hooks are gone by the base destructor.
	~oCVisualEffectRtPool() override { Clear(); }

	// A runtime joining an attached pool is attached; one joining a pool
	// with a scene gets it.
	void RuntimeAdd(oIRsRuntime& runtime) override;
	// A runtime leaving an attached pool is detached.
	void RuntimeRemove(oIRsRuntime& runtime) override;

	// Remembers the node, then attaches every runtime.
	void Attach(oI3dGraphNode& node);
	// Detaches every runtime, then forgets the node.
	void Detach();
	void Start(oSTime const& time);
	void Pause(bool paused);
	void Stop(bool immediate);
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;
	void SetContextScene(oIGameScene* scene);
	// Each runtime's own traversal; false at the first refusal.
	bool TraverseRuntimes(oIRsRuntimeTraverser& traverser);
	// True at the first active runtime.
	bool IsActive() const;

	oI3dGraphNode* GetAttachNode() const { return m_pAttachNode; }
	oIGameScene* GetContextScene() const { return m_pContextScene; }

private:
	oI3dGraphNode* m_pAttachNode = nullptr;
	oIGameScene* m_pContextScene = nullptr;
};

class oCVisualEffectSettings : public oCTRsSettingsGroup<oIVisualEffectSetting>
{
	oREFLECTED_VIRTUAL_CLASS(oCVisualEffectSettings, oIRsSettingsGroup, 136134221)
public:
	oCVisualEffectSettings() = default;

	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;
	// One setting: its own box, orientation kept; otherwise the axis-aligned
	// union of the settings' world boxes under the identity (none: the empty
	// box).
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const;
	// The index of the first setting of that name, or -1 (an empty name
	// matches nothing).
	int FindSettingIndex(oCTStr<char> const& name) const;
};
