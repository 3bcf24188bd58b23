#pragma once
// oCAnimatedMeshGo: a static mesh whose skinned geometry plays one animation,
// from script methods, on game start, or frozen at a pose by a cinematic
// controller. Without an animated graphic object (no geometry, or one
// without skeleton) every animation call does nothing beyond the static
// mesh's reports. It has no per-frame update: the graph's animation step
// advances its graphic object.
//
//     oCAnimatedMeshGo& gate = ...;               // reference, play on start
//     gate.GameStart();                           // loops from 0 at the start speed
//     gate.PlayAnim(open, 1.f, 0.f, false, -1.f); // from 1 s before the end, backwards
//     gate.SetControllerActive(block, true);      // a cinematic block takes it
//
// Stored form (version 1.0): the static mesh's, the animation reference, the
// start speed, play on start. Its state adds the playing animation, its time,
// its speed and (minor 2) whether it loops. Main thread only.

#include "Game/Meshes/oStaticMeshGo.h"
#include "Render/Animation/oAnimation.h"

class oCAnimGraphic3dObject;

// The saved animation of an animated mesh.
class oCAnimatedMeshGoState : public oCGoStateStaticMesh
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimatedMeshGoState, oCGoStateStaticMesh, 47116)
public:
	static constexpr unsigned c_uMinor = 2;
	// The static mesh state, the reference, the time, the highlight flag,
	// the speed (minor 1), the loop flag (minor 2); refused when the time
	// or the speed is not finite.
	bool Serialize(oISerializer& s) override;

	oCTResourceRef<oCAnimation> m_rrAnim;
	float m_fCurAnimTime = 0.f; // seconds
	float m_fCurAnimSpeed = 1.f;
	bool m_bHilightActive = false; // stored; nothing sets it
	// States of minor 0 and 1 hold none: their animation plays once.
	bool m_bCurAnimLoop = false;
};

class oCAnimatedMeshGo : public oCStaticMeshGO
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimatedMeshGo, oCStaticMeshGO, 112459610)
public:
	oCAnimatedMeshGo();
	~oCAnimatedMeshGo() override;

	bool Serialize(oISerializer& s) override;
	// The static mesh's, then the animation loads.
	void OnGameRegister() override;
	// The animation is released, then the static mesh's.
	void OnGameUnregister() override;
	// The current speed takes the start speed; with play on start, a
	// reference and an animated object, a looping cut to the animation.
	void GameStart() override;
	// The static mesh's, then the animation is cleared.
	void GameStop() override;
	// Selected, animated and loaded: the animation's onion skins, in purple.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void UiResetObjectToInitState() override;

	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	// A saved animation that no longer loads is not restored; the rest is.
	void LoadGoState(oIGoState const& state) override;

	void Sc_PlayAnimationOnce();
	void Sc_PlayAnimationLoop();
	void Sc_SetCurAnimSpeed(float speed) { SetCurAnimSpeed(speed); }
	void SetCurAnimSpeed(float speed);
	float GetCurAnimSpeed() const { return m_fCurSpeed; }

	// From time when speed > 0, else from the duration − time (backwards).
	// The third argument has no effect.
	void PlayAnim(oCTResourcePtr<oCAnimation> const& anim, float time, float unused, bool loop, float speed);
	void StopAnim() { _ClearAnim(); }
	// Frozen at time: a cut to the animation at speed 0.
	void SetAnimPose(oCTResourcePtr<oCAnimation> const& anim, float time, bool loop) { _SetAnimPose(anim, time, loop); }
	void _SetAnimPose(oCTResourcePtr<oCAnimation> const& anim, float time, bool loop);
	// Active: the controller becomes the active one; inactive: cleared only
	// when it is the active one.
	void SetControllerActive(oISerializable* controller, bool active);
	// Null when the graphic object is not animated.
	oCAnimGraphic3dObject* _GetAnimObject() const;

	oCTResourceRef<oCAnimation> m_rAnimation;
	float m_fStartSpeed = 1.f;
	bool m_bPlayOnStart = false;
	// The controller (a cinematic block) driving the pose; it compares
	// itself with this.
	oISerializable* m_pActiveController = nullptr;

private:
	float m_fCurSpeed = 1.f;
};
