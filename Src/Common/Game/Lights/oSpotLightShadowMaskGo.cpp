/*
 * Keeps one shadow override on a light in step with a box, and lets a cinematic block switch it.
 * Activation, game start, edits, camera changes and the resolving of the light reference lead to
 * _ApplySettingsToLight, which measures the box with ComputeHalfAngle and registers the result
 * under the mask's own pointer. m_bApplied records that the entry exists, and
 * _UnApplySettingsToLight acts only when it is set. Withdrawal needs the light reference to be
 * still resolved, so teardown goes through GoPtrUnresolving before the light is let go.
 */
#include "Game/Lights/oSpotLightShadowMaskGo.h"

#include <cmath>

#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	char const* const c_szMaskIcon = "Editor/Icon/shadowmask.png";
}

void oCSpotLightShadowMaskGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Spot shadow mask");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oCTStr<char>(c_szMaskIcon));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Render());
	oREGISTER_METHOD(meta, oCSpotLightShadowMaskGo, Sc_Activate, 107641297);
	oREGISTER_METHOD(meta, oCSpotLightShadowMaskGo, Sc_Deactivate, 107641298);
}
oREGISTER_CLASS(oCSpotLightShadowMaskGo)

oCSpotLightShadowMaskGo::oCSpotLightShadowMaskGo()
	: m_pLight(*this, oSGoPtrContext::Default), m_pCamera(*this, oSGoPtrContext::Default)
{
}

oCSpotLightShadowMaskGo::~oCSpotLightShadowMaskGo()
{
	// A mask destroyed while registered still leaves the light and the signal.
	if (m_bApplied || m_pCameraContext)
		OnGameUnregister();
}

bool oCSpotLightShadowMaskGo::Serialize(oISerializer& s)
{
	// These two values are read into locals, so a failed load leaves both members as they were.
	// When saving, the locals are written out and copied back unchanged.
	bool activeOnStart = m_bActiveOnStart;
	oCVec3 halfExtent = m_v3HalfExtent;
	if (!oCMatrixGo::Serialize(s) || !m_pLight.Serialize(s, nullptr) || !s.Serialize(activeOnStart, nullptr) ||
		!m_pCamera.Serialize(s, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, halfExtent, nullptr))
		return false;
	// A size that is not a number would reach the light's cone.
	if (!s.IsSaving() && !(halfExtent == halfExtent))
		return false;
	m_bActiveOnStart = activeOnStart;
	m_v3HalfExtent = halfExtent;
	return true;
}

void oCSpotLightShadowMaskGo::OnGameRegister()
{
	oCMatrixGo::OnGameRegister();
	// The context is kept so that OnGameUnregister disconnects from the very signal joined here.
	// Without a context the mask gets no camera changes and depends on its other triggers.
	m_pCameraContext = oCCameraSceneContext::FindInScene(GetScene());
	if (m_pCameraContext)
		m_pCameraContext->GrabCameraChangedSignal().Add(this, &oCSpotLightShadowMaskGo::OnCameraChange);
	m_pLight._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_pCamera._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCSpotLightShadowMaskGo::OnPostGameRegister()
{
	oCMatrixGo::OnPostGameRegister();
	m_pLight.SceneChanged();
	m_pCamera.SceneChanged();
}

void oCSpotLightShadowMaskGo::OnGameUnregister()
{
	oCMatrixGo::OnGameUnregister();
	// Withdrawing happens as the light reference lets go.
	if (m_pLight.IsResolved())
		m_pLight.Unresolve();
	m_pCamera.Unresolve();
	if (m_pCameraContext)
		m_pCameraContext->GrabCameraChangedSignal().Remove(this, &oCSpotLightShadowMaskGo::OnCameraChange);
	// Cleared so that the destructor does not take the mask for one that is still registered and
	// run this a second time.
	m_pCameraContext = nullptr;
}

void oCSpotLightShadowMaskGo::GameStart()
{
	oCMatrixGo::GameStart();
	if (m_bActiveOnStart)
	{
		// Set before the light is tested: if the light is still missing, GoPtrResolved finds the
		// flag and applies the mask later.
		m_bActive = true;
		if (m_pLight.IsResolved())
			_ApplySettingsToLight();
	}
}

void oCSpotLightShadowMaskGo::GameStop()
{
	oCMatrixGo::GameStop();
	// Cleared first, so a light that resolves after the stop is not given an entry by
	// GoPtrResolved.
	m_bActive = false;
	// Also an entry a camera change put on while the mask was inactive.
	if (m_pLight.IsResolved())
		_UnApplySettingsToLight();
}

void oCSpotLightShadowMaskGo::GoPtrResolved(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr)
{
	// Both references report here and are told apart by address; a camera that resolves applies
	// nothing by itself.
	oCMatrixGo::GoPtrResolved(reason, ptr);
	// An activation made while the light was missing takes effect now.
	if (&ptr == &m_pLight && m_bActive)
		_ApplySettingsToLight();
}

void oCSpotLightShadowMaskGo::GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr)
{
	// Done ahead of the base call, while m_pLight still yields the light that
	// _UnApplySettingsToLight has to reach.
	if (&ptr == &m_pLight)
		_UnApplySettingsToLight();
	oCMatrixGo::GoPtrUnresolving(reason, ptr);
}

void oCSpotLightShadowMaskGo::SetInitialPos(oCVec3 const& pos)
{
	// The base call goes first because the direction and the cone are computed from the mask's
	// position.
	oCMatrixGo::SetInitialPos(pos);
	if (m_pLight.IsResolved())
		_ApplySettingsToLight();
}

// Calling this on an active mask is not idle: the entry is withdrawn and rebuilt from the current
// positions. Sc_Activate skips that when the mask is already active.
void oCSpotLightShadowMaskGo::Activate()
{
	m_bActive = true;
	if (m_pLight.IsResolved())
		_ApplySettingsToLight();
}

void oCSpotLightShadowMaskGo::Deactivate()
{
	m_bActive = false;
	if (m_pLight.IsResolved())
		_UnApplySettingsToLight();
}

void oCSpotLightShadowMaskGo::Sc_Activate()
{
	if (!m_bActive)
		Activate();
}

void oCSpotLightShadowMaskGo::Sc_Deactivate()
{
	if (m_bActive)
		Deactivate();
}

void oCSpotLightShadowMaskGo::Ui_SetHalfExtent(oCVec3 const& halfExtent)
{
	m_v3HalfExtent = halfExtent;
	if (m_pLight.IsResolved())
		_ApplySettingsToLight();
}

void oCSpotLightShadowMaskGo::Ui_SetLightPtr(oCTGoPtr<oCBaseLightGo> const& light)
{
	// The old light loses this mask's entry before the reference moves on.
	if (m_pLight.IsResolved())
		m_pLight.Unresolve();
	// Only the target name is taken from the argument; this mask's own reference then resolves it.
	// If the mask is active, GoPtrResolved puts the entry on the new light.
	m_pLight.SetTargetName(light.GetTargetName());
	m_pLight._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCSpotLightShadowMaskGo::Ui_SetCamPtr(oCTGoPtr<oCCameraGameObject> const& camera)
{
	m_pCamera.SetTargetName(camera.GetTargetName());
	m_pCamera._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCSpotLightShadowMaskGo::OnCameraChange(oICameraInterfaceGo* current)
{
	// A mask with no resolved camera ignores camera changes, so its entry stays as activation left
	// it.
	if (!m_pCamera.IsResolved() || !m_pLight.IsResolved())
		return;
	if (current == m_pCamera.Get())
		_ApplySettingsToLight();
	else
		_UnApplySettingsToLight();
}

bool oCSpotLightShadowMaskGo::_IsAtLight(oCVec3 const& light) const
{
	oCVec3 const d = light - GetPos();
	// The squared length narrows the cube of the axis tests to a ball of radius 0.1. An offset of
	// (0.08, 0.08, 0) passes each axis, but its square, 0.0128, exceeds 0.01, so it counts as
	// apart.
	return std::fabs(d.m_fX) <= 0.1f && std::fabs(d.m_fY) <= 0.1f && std::fabs(d.m_fZ) <= 0.1f && d.GetSquareNorm() <= 0.010000001f;
}

void oCSpotLightShadowMaskGo::_ApplySettingsToLight()
{
	oCBaseLightGo* light = m_pLight.Get();
	if (!light)
		return;
	// One entry per mask on a light.
	if (m_bApplied)
		_UnApplySettingsToLight();
	oCVec3 const at = light->GetPos();
	// The former entry is already gone at this point, so a box moved onto its light leaves the
	// light without one and m_bApplied false.
	if (_IsAtLight(at))
		return;
	oC3dLightBaseShadow shadow;
	shadow.m_bFlag = false;
	shadow.m_v3Direction = (GetPos() - at).GetNormalized();
	shadow.m_v3Position = at;
	shadow.m_fHalfAngle = ComputeHalfAngle();
	// The mask's pointer is the key of the entry: ClearShadowOverride must be given the same one
	// to withdraw it.
	light->SetShadowOverride(shadow, this);
	m_bApplied = true;
}

void oCSpotLightShadowMaskGo::_UnApplySettingsToLight()
{
	if (!m_bApplied)
		return;
	// Dropped even when the light can no longer be reached, so the next apply starts clean instead
	// of trying to withdraw an entry that went with its light.
	m_bApplied = false;
	if (oCBaseLightGo* light = m_pLight.Get())
		light->ClearShadowOverride(this);
}

// The widest angle belongs to the smallest cosine, so the loop compares cosines and a single acos
// follows. With the light at the origin and an unrotated box of half extent 1 centred 10 along z,
// the near corners (±1, ±1, 9) give 9/√83, about 0.988, and the far ones 0.992; the near ones
// decide, at about 0.156 radians.
float oCSpotLightShadowMaskGo::ComputeHalfAngle() const
{
	oCBaseLightGo const* light = m_pLight.Get();
	if (!light)
		return c_fDefaultHalfAngle;
	oCVec3 const at = light->GetPos();
	oCVec3 const toCentre = GetPos() - at;
	// No axis to measure from: the widest cone.
	if (toCentre.GetSquareNorm() <= c_fVecNormalizeSqEpsilon)
		return c_fMaxHalfAngle;
	oCVec3 const axis = toCentre.GetNormalized();
	// Starting at 1 also bounds the value from above: a cosine rounded to just over 1 never
	// replaces it, so only the lower end needs a clamp.
	float smallest = 1.f;
	for (unsigned i = 0; i < 8; ++i)
	{
		// The three low bits of i pick the signs of x, y and z: i = 5, binary 101, gives (+x, -y,
		// +z).
		oCVec3 const local((i & 1) ? m_v3HalfExtent.m_fX : -m_v3HalfExtent.m_fX, (i & 2) ? m_v3HalfExtent.m_fY : -m_v3HalfExtent.m_fY,
			(i & 4) ? m_v3HalfExtent.m_fZ : -m_v3HalfExtent.m_fZ);
		oCVec3 const toCorner = m_m4InitialMatrix.TransformPoint(local) - at;
		// A corner at the light has no direction; it counts as level with it.
		float const c = toCorner.GetSquareNorm() <= c_fVecNormalizeSqEpsilon ? 0.f : toCorner.GetNormalized().Dot(axis);
		if (c < smallest)
			smallest = c;
	}
	// Rounding may leave a cosine just past -1; acos would give no number.
	if (smallest < -1.f)
		smallest = -1.f;
	float const angle = std::acos(smallest);
	// A cosine of 0 gives about 1.5708, which is over the limit, so a corner level with the light
	// already yields c_fMaxHalfAngle.
	return angle < c_fMaxHalfAngle ? angle : c_fMaxHalfAngle;
}

void oCSpotLightShadowMaskGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_b3Box.m_v3Min = oCVec3(0.f, 0.f, 0.f) - m_v3HalfExtent;
	box.m_b3Box.m_v3Max = m_v3HalfExtent;
	// The same matrix and extent that ComputeHalfAngle uses for its corners, so the box reported
	// here is the one the cone encloses.
	box.m_m4Transform = m_m4InitialMatrix;
}

// --- oCSpotLightShadowMaskCineBloc ------------------------------------------------------

void oCSpotLightShadowMaskCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Activate light shadow mask");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oCTStr<char>(c_szMaskIcon));
}
oREGISTER_CLASS(oCSpotLightShadowMaskCineBloc)

oCSpotLightShadowMaskCineBloc::oCSpotLightShadowMaskCineBloc()
	: oIDurationCineBloc(1.f), m_pShadowMask(*this, oSGoPtrContext::Default)
{
}

bool oCSpotLightShadowMaskCineBloc::Serialize(oISerializer& s)
{
	return oIDurationCineBloc::Serialize(s) && m_pShadowMask.Serialize(s, nullptr);
}

// Appends to whatever out already holds, and works from the stored name, so the mask need not be
// resolved.
void oCSpotLightShadowMaskCineBloc::BuildShortName(oCTString<char>& out) const { out += m_pShadowMask.GetTargetName(); }

void oCSpotLightShadowMaskCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	// Entering and Exiting depend on this reference; while it is unresolved both leave every mask
	// alone.
	m_pShadowMask._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCSpotLightShadowMaskCineBloc::UnloadData()
{
	oIDurationCineBloc::UnloadData();
	m_pShadowMask.Unresolve();
}

void oCSpotLightShadowMaskCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	if (oCSpotLightShadowMaskGo* mask = m_pShadowMask.Get())
		mask->Activate();
}

void oCSpotLightShadowMaskCineBloc::Exiting(oSTime const& time)
{
	// Activations are not counted: when two blocks overlap on one mask, the first to exit switches
	// it off for both. The base call comes last here and first in Entering, so the mask changes
	// inside the base block's span.
	if (oCSpotLightShadowMaskGo* mask = m_pShadowMask.Get())
		mask->Deactivate();
	oIDurationCineBloc::Exiting(time);
}
