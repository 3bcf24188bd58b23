/*
 * Places light objects in the level, keeps each one's light component in step with it, and stores
 * and restores both. Values flow one way: setters, loading and registration write the object's
 * initial placement and visibility, then push them to the component, which owns the scene node.
 * For the spot, omni and directional kinds the component also holds the current position, so
 * registration copies the initial one over it. A visibility change goes through
 * UpdateLightVisibility, where a resolved controller takes the decision over. Loading reads fields
 * in a fixed order chosen by the stored minor version, so new fields can go only at the end.
 */
#include "Game/Lights/oLightGo.h"

#include <cmath>

#include "Engine/App/oGame.h"
#include "Engine/Objects/oGoCategory.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Vectors/oAxisFreedom.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Rejects infinities as well as not-a-number in each coordinate. Both Serialize methods use it
	// before a loaded position reaches a component.
	bool oIsFiniteVec(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
} // namespace

// --- oCGoStateBaseLight ---------------------------------------------------------------

void oCGoStateBaseLight::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Base Light State");
	// Minor 1 is the version that adds the camera flag, and Serialize tests for it by number.
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_ATTRIBUTE(meta, oCGoStateBaseLight, m_bVisible, 112034428);
	oREGISTER_ATTRIBUTE(meta, oCGoStateBaseLight, m_bCameraEnabled, 112034429);
}
oREGISTER_CLASS(oCGoStateBaseLight)

bool oCGoStateBaseLight::Serialize(oISerializer& s)
{
	if (!oIGoState::Serialize(s) || !s.Serialize(m_bVisible, "m_bVisible"))
		return false;
	// A state of minor 0 ends after the visible flag, so reading on would take bytes that belong
	// to whatever follows. The camera flag is set explicitly because the state object may hold an
	// earlier value.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
	{
		m_bCameraEnabled = true;
		return true;
	}
	return s.Serialize(m_bCameraEnabled, "m_bCameraEnabled");
}

// --- oCLightControllerGo --------------------------------------------------------------

void oCLightControllerGo::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Light controller"); }
oREGISTER_CLASS(oCLightControllerGo)

// --- oCBaseLightGo --------------------------------------------------------------------

void oCBaseLightGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Light base");
	// The minor must match the 6 passed to oLightStoredMinor in Serialize. A new stored field
	// raises both and gets its own minor test after the present ones.
	meta.SetVersion(oCVersion(1, 6));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Render());
	oDescribe(oREGISTER_METHOD(meta, oCBaseLightGo, Sc_IsLightVisible, 107621295), "Get whether this light is currently visible");
	oDescribe(oREGISTER_METHOD(meta, oCBaseLightGo, Sc_SetLightVisible, 107621296, "Visible"), "Show/hide this light ");
	oDescribe(oREGISTER_METHOD(meta, oCBaseLightGo, Sc_ToggleLightVisibility, 107621299), "Invert this light  visibility");
	oDescribe(oREGISTER_METHOD(meta, oCBaseLightGo, Sc_HideLight, 107621297), "Hide this light", "Editor/Icon/icon_disable.png");
	oDescribe(oREGISTER_METHOD(meta, oCBaseLightGo, Sc_ShowLight, 107621298), "Show this light", "Editor/Icon/icon_eye.png");
	oREGISTER_METHOD(meta, oCBaseLightGo, Sc_SetDiffuseIntensity, 119979730, "Intensity");
	oREGISTER_METHOD(meta, oCBaseLightGo, Sc_SetAmbientIntensity, 119979731, "Intensity");
	oREGISTER_METHOD(meta, oCBaseLightGo, Sc_SetSpecularIntensity, 119979732, "Intensity");
	oREGISTER_METHOD(meta, oCBaseLightGo, Sc_SetSpecularPower, 119979733, "Power");
}
oREGISTER_CLASS(oCBaseLightGo)

oCBaseLightGo::oCBaseLightGo(oCGoCptLightBase& light)
	: m_pLensFlarePosGo(*this, oSGoPtrContext::Default), m_pController(*this, oSGoPtrContext::Default), m_rLight(light)
{
	AddExistingComponent(m_oLensFlare, oCTStrLiteral<char>("Lens flare"));
	m_oLensFlare.SetVisible(IsVisible());
	// The flare asks for its position, direction and intensity through this call instead of being
	// told of every change. The call is bound to this object's address; the flare is a member, so
	// both end together.
	m_oLensFlare.GrabEmissionCall() = oCTCall1<oSLensFlareEmissionParam&>(this, &oCBaseLightGo::_ComputeLensFlareEmissionParam);
}

bool oCBaseLightGo::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving yields 6, so every branch below is written. Loading minor 3, for example, reads the
	// flare, its offset and the offset flag, then stops, leaving both object pointers and the
	// camera-independent flag as they were.
	unsigned const minor = oLightStoredMinor(s, c_uClassId, 6);
	// Plain values go into locals that start from the current ones. A field absent from an older
	// file therefore keeps its value, and a failed read leaves these members untouched.
	oCVec3 pos = m_v3InitialPos, offset = m_v3LensFlareOffset;
	oCQuaternion rot = m_qInitialRot;
	bool offsetEnabled = m_bLensFlareOffsetEnabled, independent = m_bCameraIndependent;
	if (!oSTSerialize<oCVec3>::Serialize(s, pos, nullptr) || !oSTSerialize<oCQuaternion>::Serialize(s, rot, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(static_cast<oISerializable&>(m_oLensFlare), nullptr))
		return false;
	if (minor >= 2 && !oSTSerialize<oCVec3>::Serialize(s, offset, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(offsetEnabled, nullptr))
		return false;
	if (minor >= 4 && !m_pLensFlarePosGo.Serialize(s, nullptr))
		return false;
	if (minor >= 5 && !m_pController.Serialize(s, nullptr))
		return false;
	if (minor >= 6 && !s.Serialize(independent, nullptr))
		return false;
	if (saving)
		return true;
	// A single bad coordinate refuses the load before any setter runs, so it cannot spread to the
	// component's transform or the flare position.
	if (!oIsFiniteVec(pos) || !oIsFiniteVec(offset) || !std::isfinite(rot.m_fX) || !std::isfinite(rot.m_fY) ||
		!std::isfinite(rot.m_fZ) || !std::isfinite(rot.m_fW))
	{
		oReportError("Light", "a stored position, rotation or flare offset is not a finite number");
		return false;
	}
	// Through the setters: the kinds keep their component in step.
	SetInitialPos(pos);
	SetInitialRot(rot);
	m_v3LensFlareOffset = offset;
	m_bLensFlareOffsetEnabled = offsetEnabled;
	m_bCameraIndependent = independent;
	return true;
}

void oCBaseLightGo::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	// The object's flags win over the visible-on-start flag that the component loaded for itself.
	// Showing the component creates its node when there is none, while hiding it creates nothing.
	m_rLight.SetVisibleOnStart(IsVisibleOnStart());
	m_rLight.SetVisible(IsVisible());
	m_pLensFlarePosGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_pController._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCBaseLightGo::OnPostGameRegister()
{
	oCGameObject::OnPostGameRegister();
	m_pLensFlarePosGo.SceneChanged();
	m_pController.SceneChanged();
}

void oCBaseLightGo::OnGameUnregister()
{
	m_pLensFlarePosGo.Unresolve();
	m_pController.Unresolve();
	oCGameObject::OnGameUnregister();
}

void oCBaseLightGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCGameObject::GameCheck(type, report);
	// The pointer checks belong to check type 0 alone; other types get just the base object's
	// checks.
	if (type != 0)
		return;
	m_pLensFlarePosGo.GameCheck(type, report, this, 0);
	m_pController.GameCheck(type, report, this, 0);
	oWarnIfGoPtrNotFound(report, m_pLensFlarePosGo, oCTStrLiteral<char>("Cannot resolve lens flare position"), 0, this);
	oWarnIfGoPtrNotFound(report, m_pController, oCTStrLiteral<char>("Cannot resolve controller"), 0, this);
}

void oCBaseLightGo::GameStart()
{
	// The controller hears the start before the object's own start and, in GameStop, the stop
	// after the object's own stop, so its two calls enclose the object's running time.
	if (oCLightControllerGo* controller = m_pController.Get())
		controller->OnLightGameStart(*this);
	oCGameObject::GameStart();
}

void oCBaseLightGo::GameStop()
{
	oCGameObject::GameStop();
	if (oCLightControllerGo* controller = m_pController.Get())
		controller->OnLightGameStop(*this);
}

void oCBaseLightGo::SetVisible(bool visible)
{
	// Without this test a repeated call would notify the controller again although nothing
	// changed.
	if (visible == IsVisible())
		return;
	oCGameObject::SetVisible(visible);
	UpdateLightVisibility();
}

void oCBaseLightGo::SetVisibleOnStart(bool visible)
{
	if (visible != m_rLight.GetVisibleOnStart())
		m_rLight.SetVisibleOnStart(visible);
	oCGameObject::SetVisibleOnStart(visible);
}

void oCBaseLightGo::SetCameraEnabled(bool enabled)
{
	// The flag keeps its last value here, so making a light independent while its camera flag is
	// off leaves it unlit.
	if (m_bCameraIndependent)
		return;
	m_bCameraEnabled = enabled;
	// Unlike SetVisible this does not compare with the old value, so a controller is called on
	// each accepted call, even a repeated one.
	UpdateLightVisibility();
}

void oCBaseLightGo::UpdateLightVisibility()
{
	if (oCLightControllerGo* controller = m_pController.Get())
	{
		// The controller must set the component and the flare itself, since the rule below is
		// skipped. The base class hook is empty, so a controller that does not override it leaves
		// both as they are.
		controller->OnLightVisibilityUpdate(*this);
		return;
	}
	bool const lit = IsVisible() && m_bCameraEnabled;
	m_rLight.SetVisible(lit);
	m_oLensFlare.SetVisible(lit);
}

void oCBaseLightGo::ForceLensFlareWorldPosition(oCVec3 const& position)
{
	// From here on the forced position wins over the reference object and the offset, and no
	// longer follows the light.
	m_bLensFlarePosForced = true;
	m_v3ForcedLensFlarePos = position;
}

oCVec3 oCBaseLightGo::ComputeLensFlarePosition() const
{
	if (m_bLensFlarePosForced)
		return m_v3ForcedLensFlarePos;
	// An unset or unresolved reference falls back to the light itself.
	oCGameObject const* reference = m_pLensFlarePosGo.Get();
	if (!reference)
		reference = this;
	oCVec3 position = reference->GetPos();
	// The offset is in the reference's own axes. With the reference at (10, 0, 0), no rotation and
	// an offset of (0, 0, 2), the flare sits at (10, 0, 2); turning the reference swings it around
	// that point.
	if (m_bLensFlareOffsetEnabled)
		position = position + reference->GetRot().TransformVector(m_v3LensFlareOffset);
	return position;
}

void oCBaseLightGo::_ComputeLensFlareEmissionParam(oSLensFlareEmissionParam& param) const
{
	param.m_v3Position = ComputeLensFlarePosition();
	// The direction is the light's own even when another object supplies the position.
	param.m_v3Direction = GetRot().ComputeAt();
	// Only the diffuse intensity counts, limited to 0..1: 2.5 gives 1, 0.4 stays 0.4 and -1 gives
	// 0.
	float const intensity = m_rLight.GetDiffuseIntensity();
	// Not a number fails the comparison and gives 0.
	param.m_fIntensity = intensity > 0.f ? (intensity < 1.f ? intensity : 1.f) : 0.f;
}

void oCBaseLightGo::GetWorldOBox(oCOBox3& box) const
{
	float distance = 0.f;
	if (oIGame* game = GetGame())
		distance = (game->GrabGameCamera().GetPosition() - m_v3InitialPos).GetNorm();
	// The box grows with distance from 12.5 m on, where 0.02 x 12.5 = 0.25. At 50 m the half size
	// is 1 m; without a game the distance is 0 and the minimum applies.
	float const half = 0.02f * distance > 0.25f ? 0.02f * distance : 0.25f;
	// The caller's transform would place the corners anywhere: the box is in
	// world coordinates, so its transform is the identity.
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_b3Box.m_v3Min = m_v3InitialPos - oCVec3(half, half, half);
	box.m_b3Box.m_v3Max = m_v3InitialPos + oCVec3(half, half, half);
}

void oCBaseLightGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	// Tests the two flags and not the component, so a controller's decision does not show here. An
	// unlit light gets an icon instead: disabled when only the camera flag is off, black when the
	// object itself is hidden.
	if (IsVisible() && m_bCameraEnabled)
	{
		oCGameObject::DebugDraw(renderer, info);
		return;
	}
	if (oIMetaClass const* meta = m_rLight.GetMetaClass())
		renderer.DrawIcon(*meta, GetPos(), 0.f, IsVisible() ? oEMetaIconType::Disabled : oEMetaIconType::Black, false);
}

oIMetaType const* oCBaseLightGo::GetGoStateType() const { return oCTRegisterClass<oCGoStateBaseLight>::MetaClass(); }

void oCBaseLightGo::SaveGoState(oIGoState& state) const
{
	// A state of another class is left alone, as in LoadGoState.
	if (oCGoStateBaseLight* light = dynamic_cast<oCGoStateBaseLight*>(&state))
	{
		light->m_bVisible = IsVisible();
		light->m_bCameraEnabled = m_bCameraEnabled;
	}
}

void oCBaseLightGo::LoadGoState(oIGoState const& state)
{
	oCGoStateBaseLight const* light = dynamic_cast<oCGoStateBaseLight const*>(&state);
	if (!light)
		return;
	// This may already update the light with the old camera flag, so the update at the end is
	// needed even when visibility changed. Restoring visible and camera off onto a hidden light
	// with its camera on first lights it, then turns it off.
	SetVisible(light->m_bVisible);
	// Written directly because SetCameraEnabled would ignore the saved value on a
	// camera-independent light.
	m_bCameraEnabled = light->m_bCameraEnabled;
	if (oCLightControllerGo* controller = m_pController.Get())
		controller->OnLightStateLoaded(*this);
	else
		UpdateLightVisibility();
}

// --- the kinds ------------------------------------------------------------------------

void oCSpotLightGo::StaticConstructor(oCMetaClass& meta)
{
	oMarkObsoleteLightClass(meta, "Spot light", oIcons::SpotLight);
	oREGISTER_METHOD(meta, oCSpotLightGo, Sc_SetDistanceFalloff, 134399046, "Distance");
	oREGISTER_METHOD(meta, oCSpotLightGo, Sc_SetDistance, 119974736, "Distance");
	// Scripts pass degrees and the method converts them, 45 becoming about 0.785 radians;
	// SetAngleMax called from C++ takes radians.
	oDescribe(oREGISTER_METHOD(meta, oCSpotLightGo, Sc_SetAngleMin, 119979740, "Angle"), "In degrees");
	oDescribe(oREGISTER_METHOD(meta, oCSpotLightGo, Sc_SetAngleMax, 119979741, "Angle"), "In degrees");
}
oREGISTER_CLASS(oCSpotLightGo)

oCSpotLightGo::oCSpotLightGo()
	: oCBaseLightGo(m_oSpot)
{
	AddExistingComponent(m_oSpot, oCTStrLiteral<char>("Spot"));
}

void oCSpotLightGo::OnGameRegister()
{
	// The base goes first, as it may create the node. The placement that follows also resets the
	// current position and rotation, which GetPos and GetRot read from the component, so an
	// earlier SetPos does not survive registration.
	oCBaseLightGo::OnGameRegister();
	m_oSpot.SetTranslation(m_v3InitialPos);
	m_oSpot.SetOrientation(m_qInitialRot);
}

void oCSpotLightGo::SetInitialPos(oCVec3 const& pos)
{
	m_v3InitialPos = pos;
	m_oSpot.SetTranslation(pos);
}

void oCSpotLightGo::SetInitialRot(oCQuaternion const& rot)
{
	m_qInitialRot = rot;
	m_oSpot.SetOrientation(rot);
}

void oCOmniLightGo::StaticConstructor(oCMetaClass& meta) { oMarkObsoleteLightClass(meta, "Omni light", oIcons::OmniLight); }
oREGISTER_CLASS(oCOmniLightGo)

oCOmniLightGo::oCOmniLightGo()
	: oCBaseLightGo(m_oOmni)
{
	AddExistingComponent(m_oOmni, oCTStrLiteral<char>("Omni"));
}

void oCOmniLightGo::OnGameRegister()
{
	oCBaseLightGo::OnGameRegister();
	m_oOmni.SetTranslation(m_v3InitialPos);
}

void oCOmniLightGo::SetInitialPos(oCVec3 const& pos)
{
	m_v3InitialPos = pos;
	m_oOmni.SetTranslation(pos);
}

// No axis may turn, which agrees with GetRot returning the identity and SetRot doing nothing.
oCAxisFreedom oCOmniLightGo::GetRotFreedom() const { return oCAxisFreedom(false, false, false); }

void oCDirectionnalLightGo::StaticConstructor(oCMetaClass& meta) { oMarkObsoleteLightClass(meta, "Directional light", oIcons::DirLight); }
oREGISTER_CLASS(oCDirectionnalLightGo)

oCDirectionnalLightGo::oCDirectionnalLightGo()
	: oCBaseLightGo(m_oDirectional)
{
	AddExistingComponent(m_oDirectional, oCTStrLiteral<char>("Directional"));
}

void oCDirectionnalLightGo::OnGameRegister()
{
	oCBaseLightGo::OnGameRegister();
	m_oDirectional.SetTranslation(m_v3InitialPos);
	m_oDirectional.SetOrientation(m_qInitialRot);
}

void oCDirectionnalLightGo::SetInitialPos(oCVec3 const& pos)
{
	m_v3InitialPos = pos;
	m_oDirectional.SetTranslation(pos);
}

void oCDirectionnalLightGo::SetInitialRot(oCQuaternion const& rot)
{
	m_qInitialRot = rot;
	m_oDirectional.SetOrientation(rot);
}

void oCAmbientLightGo::StaticConstructor(oCMetaClass& meta) { oMarkObsoleteLightClass(meta, "Ambient light", oIcons::AmbientLight); }
oREGISTER_CLASS(oCAmbientLightGo)

oCAmbientLightGo::oCAmbientLightGo()
	: oCBaseLightGo(m_oAmbient)
{
	// The ambient component has no translation or orientation, so this kind overrides none of the
	// placement methods.
	AddExistingComponent(m_oAmbient, oCTStrLiteral<char>("Ambient"));
}

// --- oCLightGo ------------------------------------------------------------------------

void oCLightGo::StaticConstructor(oCMetaClass& meta)
{
	oMarkObsoleteLightClass(meta, "Engine light", oIcons::OmniLight);
	meta.SetVersion(oCVersion(1, 3));
}
oREGISTER_CLASS(oCLightGo)

oCLightGo::oCLightGo()
{
	AddExistingComponent(m_oOmni, oCTStrLiteral<char>("Omni light"));
	AddExistingComponent(m_oSpot, oCTStrLiteral<char>("Spot light"));
	AddExistingComponent(m_oDirectional, oCTStrLiteral<char>("Directional light"));
	// A new engine light shows only its omni light.
	m_oSpot.SetVisibleOnStart(false);
	m_oDirectional.SetVisibleOnStart(false);
}

bool oCLightGo::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s))
		return false;
	// The rotation is stored between the spot and the directional light, and this order must stay.
	// A file of minor 1 holds the position, omni and spot; the rotation then keeps its current
	// value and the directional light its defaults.
	unsigned const minor = oLightStoredMinor(s, c_uClassId, 3);
	oCVec3 pos = m_v3InitialPos;
	oCQuaternion rot = m_qInitialRot;
	if (!oSTSerialize<oCVec3>::Serialize(s, pos, nullptr) || !s.Serialize(static_cast<oISerializable&>(m_oOmni), nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(static_cast<oISerializable&>(m_oSpot), nullptr))
		return false;
	if (minor >= 2 && !oSTSerialize<oCQuaternion>::Serialize(s, rot, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(static_cast<oISerializable&>(m_oDirectional), nullptr))
		return false;
	if (s.IsSaving())
		return true;
	if (!oIsFiniteVec(pos) || !std::isfinite(rot.m_fX) || !std::isfinite(rot.m_fY) || !std::isfinite(rot.m_fZ) || !std::isfinite(rot.m_fW))
	{
		oReportError("Engine light", "a stored position or rotation is not a finite number");
		return false;
	}
	// The setters run after all components are read and hand the placement to each of them, even
	// when the file held no rotation.
	SetInitialPos(pos);
	SetInitialRot(rot);
	return true;
}

void oCLightGo::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	// All three components share one placement; the omni takes only the position. No visibility is
	// passed on, unlike in oCBaseLightGo.
	m_oOmni.SetTranslation(m_v3InitialPos);
	m_oSpot.SetTranslation(m_v3InitialPos);
	m_oSpot.SetOrientation(m_qInitialRot);
	m_oDirectional.SetTranslation(m_v3InitialPos);
	m_oDirectional.SetOrientation(m_qInitialRot);
}

void oCLightGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_b3Box.m_v3Min = m_v3InitialPos - oCVec3(0.25f, 0.25f, 0.25f);
	box.m_b3Box.m_v3Max = m_v3InitialPos + oCVec3(0.25f, 0.25f, 0.25f);
}

void oCLightGo::SetInitialPos(oCVec3 const& pos)
{
	m_v3InitialPos = pos;
	m_oOmni.SetTranslation(pos);
	m_oSpot.SetTranslation(pos);
	m_oDirectional.SetTranslation(pos);
}

void oCLightGo::SetInitialRot(oCQuaternion const& rot)
{
	// Reaches the spot and the directional light only, as an omni component has no orientation to
	// set.
	m_qInitialRot = rot;
	m_oSpot.SetOrientation(rot);
	m_oDirectional.SetOrientation(rot);
}
