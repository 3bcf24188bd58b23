/*
 * Drives objects over a timeline span: one block poses an animated mesh, the other has an embedded
 * bone attachment move an object. For the mesh, Entering resolves the pointers, places the mesh if
 * asked and makes the block its controller; Update then sets the pose, and Exiting gives up
 * control before it restores the transform and lets the pointers go. The bone block asks its
 * attachment once, on entry, and keeps the answer in a flag that Update tests.
 */
#include "CinematicGame/Objects/oAnimatedMeshCineBlocs.h"

#include <cmath>

#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Game/Animation/oAnimatedMeshGo.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRefSerialize.h"

// --- animated-mesh controller -----------------------------------------------------------------

void oCAnimatedMeshGoControllerCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Animated mesh controller");
	meta.SetVersion(oCVersion(1, 4));
	meta.SetIcon(oIcons::Animation);
	oSTMetaTypeOf<oCTGoPtrImpl<oCAnimatedMeshGo>>::Get();
	oREGISTER_ATTRIBUTE(meta, oCAnimatedMeshGoControllerCineBloc, m_pTarget, 27086055);
	oREGISTER_ATTRIBUTE(meta, oCAnimatedMeshGoControllerCineBloc, m_pStartTransform, 27086056);
	oREGISTER_ATTRIBUTE(meta, oCAnimatedMeshGoControllerCineBloc, m_bApplyStartRotation, 27086060);
	oREGISTER_ATTRIBUTE(meta, oCAnimatedMeshGoControllerCineBloc, m_bRestoreTransform, 27086061);
	oREGISTER_PROPERTY(meta, oCAnimatedMeshGoControllerCineBloc, UiGetAnimRef, UiSetAnimRef, 20520783)
	->SetLabel(oCTStrLiteral<char>("Animation"));
	oREGISTER_ATTRIBUTE(meta, oCAnimatedMeshGoControllerCineBloc, m_fAnimSpeed, 27086057)
	->SetUnit(oCUnit::Ratio);
	oREGISTER_ATTRIBUTE(meta, oCAnimatedMeshGoControllerCineBloc, m_fStartTime, 27086058)
	->SetUnit(oCUnit::S);
	oREGISTER_ATTRIBUTE(meta, oCAnimatedMeshGoControllerCineBloc, m_bLoop, 27086059);
}
oREGISTER_CLASS(oCAnimatedMeshGoControllerCineBloc)

oCAnimatedMeshGoControllerCineBloc::oCAnimatedMeshGoControllerCineBloc()
	: oIDurationCineBloc(1.f), m_pTarget(*this, oSGoPtrContext::Default), m_pStartTransform(*this, oSGoPtrContext::Default)
{
}

bool oCAnimatedMeshGoControllerCineBloc::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s) || !m_pTarget.Serialize(s, nullptr) ||
		!oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rAnimation, nullptr) || !s.Serialize(m_fAnimSpeed, nullptr) ||
		!s.Serialize(m_bLoop, nullptr))
		return false;
	// Saving takes the newest minor, so every field is written; loading takes the file's, and a
	// field newer than the file keeps its current value. A minor 2 file fills the start time and
	// start transform and leaves both flags alone. The tests must stay in this order, as it is the
	// stored order.
	unsigned const minor = s.IsSaving() ? 4u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !s.Serialize(m_fStartTime, nullptr))
		return false;
	if (minor >= 2 && !m_pStartTransform.Serialize(s, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(m_bApplyStartRotation, nullptr))
		return false;
	if (minor >= 4 && !s.Serialize(m_bRestoreTransform, nullptr))
		return false;
	// A pose time that is not a number would freeze the mesh nowhere.
	return s.IsSaving() || (std::isfinite(m_fAnimSpeed) && std::isfinite(m_fStartTime));
}

void oCAnimatedMeshGoControllerCineBloc::BuildShortName(oCTString<char>& out) const
{
	out += m_pTarget.GetTargetName();
	out += " : ";
	out += m_rAnimation.GetFileName();
}

void oCAnimatedMeshGoControllerCineBloc::UiSetAnimRef(oCResourceRef const& ref)
{
	// Released while the reference still names the old animation, before the assignment replaces
	// it.
	m_rAnimation.Unload();
	m_rAnimation = ref;
	if (!m_rAnimation.IsEmpty())
		oLoadTypedResourceRef(m_rAnimation);
}

void oCAnimatedMeshGoControllerCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	if (!m_rAnimation.IsEmpty())
		oLoadTypedResourceRef(m_rAnimation);
}

void oCAnimatedMeshGoControllerCineBloc::OnPostGameRegister()
{
	// The result is not needed here: whether control is taken again depends on the target alone.
	m_pStartTransform.SceneChanged();
	if (!m_pTarget.SceneChanged())
		return;
	// The former mesh may be gone: it is not told.
	m_pControlled = nullptr;
	// Takes the mesh without moving it; the start transform is applied only in Entering.
	if (oCAnimatedMeshGo* mesh = m_pTarget.Get())
		_ActivateControl(*mesh);
}

void oCAnimatedMeshGoControllerCineBloc::UnloadData()
{
	// A block unloaded in mid-span runs its exit first, so the mesh lets go of it as controller
	// while the pointers and the animation are still there.
	if (IsEntered())
		Exiting(oSTime());
	m_rAnimation.Unload();
	oIDurationCineBloc::UnloadData();
}

void oCAnimatedMeshGoControllerCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	if (m_rAnimation.IsEmpty())
		return;
	oLoadTypedResourceRef(m_rAnimation);
	// Stops before the mesh is moved or taken, so an entry with the default resource leaves it
	// alone.
	if (m_rAnimation.IsDefault())
		return;
	oCAnimatedMeshGo* const mesh = m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration) ? m_pTarget.Get() : nullptr;
	if (!mesh)
		return;
	if (oCGameObject* const start = m_pStartTransform._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration))
	{
		// Saved before SetCurPos and SetCurRot below overwrite the pose that Exiting is to put
		// back.
		if (m_bRestoreTransform)
		{
			m_v3SavedPos = mesh->GetPos();
			m_qSavedRot = mesh->GetRot();
		}
		mesh->SetCurPos(start->GetPos());
		if (m_bApplyStartRotation)
			mesh->SetCurRot(start->GetRot());
	}
	_ActivateControl(*mesh);
}

void oCAnimatedMeshGoControllerCineBloc::Update(oSTime const& time)
{
	// An animation that did not load poses nothing; the mesh stays held.
	if (m_pControlled && m_pControlled->m_pActiveController == this && m_rAnimation.Get())
		m_pControlled->SetAnimPose(m_rAnimation.m_pResource, time.m_fCurrent * m_fAnimSpeed + m_fStartTime, m_bLoop);
}

void oCAnimatedMeshGoControllerCineBloc::Exiting(oSTime const& time)
{
	if (m_pControlled)
	{
		if (m_pControlled->m_pActiveController == this)
			m_pControlled->SetControllerActive(this, false);
		m_pControlled = nullptr;
	}
	oCAnimatedMeshGo* const mesh = m_pTarget.Get();
	// Has to come before the Unresolve calls, since it needs both pointers resolved. Position and
	// rotation both go back, even if m_bApplyStartRotation was off.
	if (mesh && m_pStartTransform.IsResolved() && m_bRestoreTransform)
	{
		mesh->SetCurPos(m_v3SavedPos);
		mesh->SetCurRot(m_qSavedRot);
	}
	m_pTarget.Unresolve();
	m_pStartTransform.Unresolve();
	oIDurationCineBloc::Exiting(time);
}

void oCAnimatedMeshGoControllerCineBloc::_ActivateControl(oCAnimatedMeshGo& mesh)
{
	// Kept apart from m_pTarget, so that Update and Exiting deal with the mesh that was taken, not
	// with whatever the pointer names by then.
	m_pControlled = &mesh;
	mesh.SetControllerActive(this, true);
}

void oCAnimatedMeshGoControllerCineBloc::_DeactivateControl()
{
	// Releases only a control this block still holds, but forgets the mesh either way, so a second
	// call does nothing.
	if (m_pControlled && m_pControlled->m_pActiveController == this)
		m_pControlled->SetControllerActive(this, false);
	m_pControlled = nullptr;
}

// --- bone attach ------------------------------------------------------------------------------

void oCGoBoneAttachCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("GO bone attach");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::BoneFollow);
	oREGISTER_ATTRIBUTE(meta, oCGoBoneAttachCineBloc, m_oAttach, 119975347);
}
oREGISTER_CLASS(oCGoBoneAttachCineBloc)

oCGoBoneAttachCineBloc::oCGoBoneAttachCineBloc() : oIDurationCineBloc(1.f) { m_oAttach.Initialize(*this); }

// Pairs with Initialize in the constructor, which gave the attachment a reference to this block.
oCGoBoneAttachCineBloc::~oCGoBoneAttachCineBloc() { m_oAttach.Terminate(); }

bool oCGoBoneAttachCineBloc::Serialize(oISerializer& s) { return oIDurationCineBloc::Serialize(s) && m_oAttach.Serialize(s); }

void oCGoBoneAttachCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	// The attachment expects the events of a game object, so loading the block stands for its
	// registration and UnloadData for its unregistration.
	m_oAttach.OnGameRegister();
}

void oCGoBoneAttachCineBloc::OnPostGameRegister() { m_oAttach.OnPostGameRegister(); }

void oCGoBoneAttachCineBloc::UnloadData()
{
	// Cleared first, so that no later Update applies an attachment that is already unregistered.
	m_bActive = false;
	m_oAttach.OnGameUnregister();
	oIDurationCineBloc::UnloadData();
}

void oCGoBoneAttachCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	m_bActive = m_oAttach.CanApplyTransform();
}

void oCGoBoneAttachCineBloc::Update(oSTime const& time)
{
	if (m_bActive)
		m_oAttach.ApplyTransform(false);
}

void oCGoBoneAttachCineBloc::Exiting(oSTime const& time)
{
	m_bActive = false;
	oIDurationCineBloc::Exiting(time);
}
