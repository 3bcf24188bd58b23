#pragma once
// Two small level-side users of particle effects. oCGoCptParticleEffect gives
// any level object a particle effect of its own: the description is stored,
// the runtime built at registration with automatic emission off, and the
// object plays, stops or fires single bursts at chosen places:
//
//     component.Play(time);                         // emits until Stop
//     component.EmitInstantAt(hitPoint, time);      // one burst there, no emission after
//
// oCBasicParticleHolderGo shows the particles of a stored particle tank at its
// own place, drawn by a billboard renderer of its own on the default particle
// material. Main thread only.

#include "Engine/Objects/oGoComponent.h"
#include "Game/Objects/oPosRotGo.h"
#include "Render/Particles/oBillboardParticleRenderer.h"
#include "Render/Particles/oParticleEffect.h"
#include "Render/Scene/o3dGraphNode.h"

class oCGoCptParticleEffect : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptParticleEffect, oCGoComponent, 97598990)
public:
	oCGoCptParticleEffect() = default;
	~oCGoCptParticleEffect() override;

	// The component part (minor 0: a bool and a float, dropped), then the
	// description.
	bool Serialize(oISerializer& s) override;
	// A node under the scene graph's root and the effect on it, emission off.
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// Each only while registered.
	void Play(oSTime const& time);
	void Stop();
	void StopImmediate();
	// One burst from that place, emission left off; nothing before registration.
	void EmitInstantAt(oCVec3 const& pos, oCQuaternion const& rot, oSTime const& time) const;
	void EmitInstantAt(oCVec3 const& pos, oSTime const& time) const;
	void UiTestEmitOneFrame();
	void SetTransform(oCMatrix4 const& matrix);
	void SetVisible(bool visible);
	// Empty, then the effect's box.
	void GetWorldBox(oCBox3& box) const;
	void UiOnParticleSettingsListChanged(oIRsSettingsGroup& group);
	void ForceGameUpdate(oSTime const& time) {}
	void ApplyToEmitter() {}

	oC3dParticleEffect* GetEffect() const { return m_pEffect; }

	oC3dParticleEffectSetting m_oParticleSetting;

private:
	void _Place(oCVec3 const& pos, oCQuaternion const& rot) const;

	oCBasic3dGraphNode* m_pNode = nullptr;   // owned, while registered
	oC3dParticleEffect* m_pEffect = nullptr; // owned, while registered
};

class oCBasicParticleHolderGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicParticleHolderGo, oCPosRotGo, 33607181)
public:
	oCBasicParticleHolderGo();
	~oCBasicParticleHolderGo() override;

	// The position-rotation part, the holder with its tank, then the node's
	// rotation, scale and position.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void SetVisible(bool visible) override;
	void GetWorldOBox(oCOBox3& box) const override;
	// Each only while registered.
	void SetPos(oCVec3 const& pos) override;
	void SetRot(oCQuaternion const& rot) override;
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 GetPos() const override { return m_oNode.GetWorldTransform().GetTranslation(); }
	oCQuaternion GetRot() const override { return m_oNode.GetRotation(); }

	oCPartHolder3dObject& GrabHolder() { return m_oHolder; }
	oCBasic3dGraphNode const& GetNode() const { return m_oNode; }

private:
	oCBasic3dGraphNode m_oNode;
	oCPartHolder3dObject m_oHolder;
	// Draws the stored particles: a stored holder names no renderer.
	oI3dBillboardParticleRendererSettings* m_pRendererSettings = nullptr; // owned
	oCTRsRuntimePool<oI3dParticleRenderer> m_oRenderers;
};
