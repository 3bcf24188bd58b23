#pragma once
// Blocks that pose animated objects from a timeline:
//
// - oCAnimatedMeshGoControllerCineBloc ("Animated mesh controller") becomes
//   the active controller of an animated mesh for its span and freezes it,
//   every update, at animation time block time × m_fAnimSpeed +
//   m_fStartTime. It may first put the mesh on a start-transform object (and
//   take its rotation) and, with m_bRestoreTransform, put it back at exit.
// - oCGoBoneAttachCineBloc ("GO bone attach") writes the transform of a bone
//   of one object, through an embedded bone attachment, into another
//   object's current transform at every update of its span.
//
//     oCAnimatedMeshGoControllerCineBloc& pose = ...;
//     pose.m_pTarget.SetTargetName("Villager");
//     pose.UiSetAnimRef(oCResourceRef("Animations", "WalkerWave.animsrc"));
//
// Two controller blocks on one mesh: the later entry takes it, the earlier's
// updates then leave it alone and its exit does not release a control it no
// longer holds. The restore needs a start-transform object and happens also
// after a skip (one update at the block's end, then the exit). The bone
// attach decides at entry whether its attachment applies: a bone owner, bone
// or attached object missing then leaves the block inert until its next
// entry. Neither block does anything without its objects. Main thread only.

#include "Cinematic/oCineBloc.h"
#include "Game/Attach/oBoneAttach.h"
#include "Math/Vectors/oQuaternion.h"
#include "Render/Animation/oAnimation.h"

class oCAnimatedMeshGo;

class oCAnimatedMeshGoControllerCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCAnimatedMeshGoControllerCineBloc, oIDurationCineBloc, 27086058)
public:
	oCAnimatedMeshGoControllerCineBloc();
	oCAnimatedMeshGoControllerCineBloc(oCAnimatedMeshGoControllerCineBloc const&) = delete;

	// The duration block part, the target, the animation reference, speed,
	// loop, then by stored minor: start time (1), start transform (2), apply
	// start rotation (3), restore transform (4). Non-finite times refused.
	bool Serialize(oISerializer& s) override;
	// "<target> : <animation file>".
	void BuildShortName(oCTString<char>& out) const override;
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	oCResourceRef UiGetAnimRef() const { return m_rAnimation; }
	// Releases the loaded animation and requests the new one.
	void UiSetAnimRef(oCResourceRef const& ref);
	oCAnimation const* GetAnimation() const { return m_rAnimation.Get(); }
	oCAnimatedMeshGo* GetControlledMesh() const { return m_pControlled; }

	oCTGoPtr<oCAnimatedMeshGo> m_pTarget;
	oCTGoPtr<oCGameObject> m_pStartTransform;
	float m_fStartTime = 0.f; // [Units: s] animation time at the block's start
	float m_fAnimSpeed = 1.f; // animation seconds per block second
	bool m_bLoop = true;
	bool m_bApplyStartRotation = false;
	bool m_bRestoreTransform = true;

private:
	void _ActivateControl(oCAnimatedMeshGo& mesh);
	void _DeactivateControl();

	oCTResourceRef<oCAnimation> m_rAnimation;
	oCAnimatedMeshGo* m_pControlled = nullptr; // not owned
	oCVec3 m_v3SavedPos = oCVec3::Null;
	oCQuaternion m_qSavedRot = oCQuaternion::Identity;
};

class oCGoBoneAttachCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCGoBoneAttachCineBloc, oIDurationCineBloc, 119975289)
public:
	oCGoBoneAttachCineBloc();
	oCGoBoneAttachCineBloc(oCGoBoneAttachCineBloc const&) = delete;
	~oCGoBoneAttachCineBloc() override;

	// The duration block part, then the attachment's own stored form.
	bool Serialize(oISerializer& s) override;
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	bool IsActive() const { return m_bActive; }

	oCGoBoneAttach m_oAttach;

private:
	bool m_bActive = false;
};
