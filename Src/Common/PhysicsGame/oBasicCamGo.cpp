/*
 * Two game cameras. The first follows a target: each scheduled step turns the target's pose, the
 * stick and two ray casts into an eye and a look-at point, smooths them and writes them to a
 * weighted modifier under the scene's root camera modifier. That modifier is also its memory,
 * since the next step smooths from the pose stored there. GameStart registers the step and the
 * modifier, and GameStop must undo both. The second camera orbits its look-at point by longitude
 * and latitude and shortens its radius while geometry blocks the view.
 */
#include "PhysicsGame/oBasicCamGo.h"

#include <algorithm>
#include <cmath>

#include "Audio/oAudioModule.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Input/oInputModule.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Threading/oScheduler.h"

namespace
{
	// GameStart and GameStop both go through this one type, so the step that is unregistered is
	// the one that was registered.
	typedef oCTGameAtomArrayScheduleStep<oCBasicCamGo, &oCBasicCamGo::_GameUpdate, oCBasicCamGo::c_iStepPriority, oCBasicCamGo::c_uClassId, false>
		oTBasicCamStep;

	constexpr float c_fCamTwoPi = 6.2831855f;
	constexpr float c_fCamHalfPi = 1.5707964f;
	// The swings stop 0.1 rad short of straight up and down.
	constexpr float c_fMaxSwingPitch = 1.4707963f;
	// The ground ray spans this far above and below the wanted eye, 20 units in all.
	constexpr float c_fRayHalfLength = 10.f;
	constexpr float c_fGroundClearance = 1.f;
	// Change of m_fPitchOffset per second while the view is blocked. The swings multiply it by
	// their Y amplitude, so with an amplitude of 2 the eye climbs 0.5 rad per second.
	constexpr float c_fBlockedPitchSpeed = 0.25f;
	constexpr float c_fManualMoveLimit = 0.2f;
	constexpr float c_fManualTurnLimit = 0.3926991f; // π/8

	// Farther than limit from b on some axis or in distance.
	bool oCamIsAway(oCVec3 const& a, oCVec3 const& b, float limit)
	{
		// The distance test catches diagonals: with a limit of 0.2, an offset of (0.15, 0.15, 0)
		// passes each axis test, but its square 0.045 exceeds 0.04.
		oCVec3 const d = a - b;
		return std::fabs(d.m_fX) > limit || std::fabs(d.m_fY) > limit || std::fabs(d.m_fZ) > limit || d.GetSquareNorm() > limit * limit;
	}

	oCVec3 oCamFromSpherical(oCSpherical const& s)
	{
		oCVec3 v;
		v.Set(s);
		return v;
	}

	// The point around centre, turned by the yaw and pitch swings, kept off the poles.
	oCVec3 oCamSwing(oCVec3 const& point, oCVec3 const& centre, float yaw, float pitch)
	{
		oCSpherical s;
		s.Set(point - centre);
		// fmod keeps the sign of its input, so the longitude lies between -2π and 2π, not between
		// 0 and 2π. 6.2 + 0.2 wraps to about 0.117.
		s.m_fLongitude = std::fmod(s.m_fLongitude + yaw, c_fCamTwoPi);
		// The radius is left alone, so a swing keeps the distance to centre. A point that is
		// already steeper than the limit is pulled back to it even when pitch is 0.
		s.m_fLatitude = std::clamp(s.m_fLatitude + pitch, -c_fMaxSwingPitch, c_fMaxSwingPitch);
		return centre + oCamFromSpherical(s);
	}

	// Without an input module every key reads as up, so a true result also tells the caller that
	// input is not null.
	bool oCamKeyDown(oCInputModule const* input, oSInputKey::EType key) { return input && input->GetKeyState(key).IsPressed(); }

	bool oCamAllFinite(std::initializer_list<float> values)
	{
		for (float v : values)
			if (!std::isfinite(v))
				return false;
		return true;
	}
} // namespace

// --- oCBasicCamGo --------------------------------------------------------------------------

void oCBasicCamGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic cam");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGoClassIcon::Set(meta, oIcons::Camera);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_pTarget, 0x28BE9B6);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_fTargetRadius, 0xA54131F);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_v3CamPosOffset, 0x27C7A37);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_v3CamTgtOffset, 0x27C7A38);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_fCamPosSmooth, 0x27C7A39);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_fCamTgtSmooth, 0x27C7A3A);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_fSmoothIntensity, 0xB41352A);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_fCamHeightFov, 0x27C7E87);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_fFreeLookSmooth, 0x27C7C94);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_v2FreeLookTgtAmplitude, 0x27C7C95);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_v2FreeLookPosAmplitude, 0x27C802E);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_bEnableManualOrientation, 0x27C802F);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_fManualOrientationFadeOutTime, 0xA540805);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_bMoveWithLeftPad, 0x27C8030);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_bAssignAudioListener, 0xA540919);
	oREGISTER_ATTRIBUTE(meta, oCBasicCamGo, m_bUsePhysicCollision, 0xA54091A);
}
oREGISTER_CLASS(oCBasicCamGo)

oCBasicCamGo::~oCBasicCamGo()
{
	// The scheduler and the root modifier were handed references to this object's step and
	// modifier, so a camera destroyed while started has to withdraw them first.
	if (IsGameStarted())
		GameStop();
}

bool oCBasicCamGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Each later group of fields is read only from data of at least its minor version. Data of
	// minor 3 loads up to m_bEnableManualOrientation, and the fields after it keep the values they
	// already had. A new field needs a higher c_uMinor and its own guard after the existing ones.
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3CamPosOffset, "m_v3CamPosOffset") || !oSTSerialize<oCVec3>::Serialize(s, m_v3CamTgtOffset, "m_v3CamTgtOffset") ||
		!s.Serialize(m_fCamPosSmooth, "m_fCamPosSmooth") || !s.Serialize(m_fCamTgtSmooth, "m_fCamTgtSmooth") ||
		!s.Serialize(m_fFreeLookSmooth, "m_fFreeLookSmooth") ||
		!oSTSerialize<oCVec2>::Serialize(s, m_v2FreeLookTgtAmplitude, "m_v2FreeLookTgtAmplitude") ||
		!oSTSerialize<oCVec2>::Serialize(s, m_v2FreeLookPosAmplitude, "m_v2FreeLookPosAmplitude") || !m_pTarget.Serialize(s, "m_pTarget"))
		return false;
	if ((saving || m >= 1) && !s.Serialize(m_fCamHeightFov, "m_fCamHeightFov"))
		return false;
	if ((saving || m >= 2) && !s.Serialize(m_bMoveWithLeftPad, "m_bMoveWithLeftPad"))
		return false;
	if ((saving || m >= 3) && !s.Serialize(m_bEnableManualOrientation, "m_bEnableManualOrientation"))
		return false;
	if ((saving || m >= 4) &&
		(!s.Serialize(m_fManualOrientationFadeOutTime, "m_fManualOrientationFadeOutTime") || !s.Serialize(m_bUsePhysicCollision, "m_bUsePhysicCollision") ||
			!s.Serialize(m_fTargetRadius, "m_fTargetRadius")))
		return false;
	if ((saving || m >= 5) && !s.Serialize(m_fSmoothIntensity, "m_fSmoothIntensity"))
		return false;
	if ((saving || m >= 6) && !s.Serialize(m_bAssignAudioListener, "m_bAssignAudioListener"))
		return false;
	// Checked on load only. By now the members already hold the loaded values, so after a false
	// return the object must not be used as if it were unchanged.
	if (!saving &&
		!oCamAllFinite({m_v3CamPosOffset.m_fX, m_v3CamPosOffset.m_fY, m_v3CamPosOffset.m_fZ, m_v3CamTgtOffset.m_fX, m_v3CamTgtOffset.m_fY,
			m_v3CamTgtOffset.m_fZ, m_fCamPosSmooth, m_fCamTgtSmooth, m_fFreeLookSmooth, m_v2FreeLookTgtAmplitude.m_fX, m_v2FreeLookTgtAmplitude.m_fY,
			m_v2FreeLookPosAmplitude.m_fX, m_v2FreeLookPosAmplitude.m_fY, m_fCamHeightFov, m_fManualOrientationFadeOutTime, m_fTargetRadius,
			m_fSmoothIntensity}))
	{
		oReportError("PhysicsGame", "Basic camera: a stored value is not finite");
		return false;
	}
	return true;
}

void oCBasicCamGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCBasicCamGo::OnGameUnregister()
{
	oCPosRotGo::OnGameUnregister();
	m_pTarget.Unresolve();
}

void oCBasicCamGo::GameStart()
{
	oCPosRotGo::GameStart();
	m_v3CurPos = GetInitialPos();
	m_qCurRot = GetInitialRot();
	if (oCGameScene* scene = GetScene())
		oTBasicCamStep::Register(scene->GrabScheduler(), *this);
	m_bManualOrientation = false;
	m_fFadeTimer = 0.f;
	m_fPitchOffset = 0.f;
	// Without a camera context the modifier is not started, and m_bModifierStarted stays false so
	// that GameStop leaves it alone.
	if (oCCameraSceneContext* context = oCCameraSceneContext::FindInScene(GetScene()))
	{
		m_oModifier.Start(context->GrabRootModifier(), true);
		m_bModifierStarted = true;
	}
	// Starting from zero lets _GameUpdate fade the camera in at m_fSmoothIntensity.
	m_fWeight = 0.f;
	m_oModifier.m_fWeight = 0.f;
}

void oCBasicCamGo::GameStop()
{
	// The step goes first, so no further update writes to the modifier once it is stopped.
	if (oCGameScene* scene = GetScene())
		oTBasicCamStep::Unregister(scene->GrabScheduler(), *this);
	if (m_bModifierStarted)
	{
		m_oModifier.StopAndRemove(true);
		// The context is looked up again instead of being kept from GameStart, and may be null;
		// the modifier itself has been stopped either way.
		if (oCCameraSceneContext* context = oCCameraSceneContext::FindInScene(GetScene()))
			context->GrabRootModifier().RemoveModifier(m_oModifier);
		m_bModifierStarted = false;
	}
	oCPosRotGo::GameStop();
}

void oCBasicCamGo::SetVisible(bool visible)
{
	oCPosRotGo::SetVisible(visible);
	// Hiding cuts the weight to 0 at once, while showing is left to _GameUpdate, which may fade
	// in. Both copies are cleared, because the next update continues from m_fWeight.
	if (!visible && GetScene() && GetScene()->IsStarted())
		m_oModifier.m_fWeight = m_fWeight = 0.f;
}

void oCBasicCamGo::_GameUpdate(oSTime const& time)
{
	oCGameObject const* target = m_pTarget.Get();
	// Without a target the modifier keeps its last pose and weight.
	if (!target)
		return;
	float const dt = time.m_fDelta;
	oCVec3 const t = target->GetPos();
	oCQuaternion const q = target->GetRot();
	oCVec3 const at = q.ComputeAt(), right = q.ComputeRight();
	// X and Z follow the target's own axes, but Y is world up, so a tilted target does not tilt
	// the height. An offset of (0, 2, -5) lies 2 above the target and 5 against its at direction.
	auto const place = [&](oCVec3 const& offset) { return t + right * offset.m_fX + oCVec3(0.f, offset.m_fY, 0.f) + at * offset.m_fZ; };
	oCVec3 p = place(m_v3CamPosOffset);
	oCVec3 l = place(m_v3CamTgtOffset);

	oCVec2 stick(0.f, 0.f);
	if (oCInputModule const* input = oCInputModule::GetSingleton())
		stick = (m_bMoveWithLeftPad ? input->GetFirstPadState().m_oLeftStick : input->GetFirstPadState().m_oRightStick).GetPosition();
	// m_v2FreeLook is built from its own previous value, so a single NaN let in here would stay in
	// it.
	if (!std::isfinite(stick.m_fX) || !std::isfinite(stick.m_fY))
		stick = oCVec2(0.f, 0.f);

	// In this mode the stick is a position: the free look eases towards it and returns to the
	// centre on release.
	if (!m_bEnableManualOrientation)
		m_v2FreeLook = oSmoothTimeLerp(m_v2FreeLook, stick, m_fFreeLookSmooth, dt, 0.01f);
	else
	{
		// A manual view holds until the target leaves the pose saved at the last stick input; then
		// the fade timer starts and the free look eases back to zero.
		if (m_bManualOrientation &&
			(oCamIsAway(t, m_v3SavedTargetPos, c_fManualMoveLimit) || m_qSavedTargetRot.ComputeAngleWith(q) > c_fManualTurnLimit))
		{
			m_bManualOrientation = false;
			m_fFadeTimer = m_fManualOrientationFadeOutTime;
		}
		if (stick.m_fX != 0.f || stick.m_fY != 0.f)
		{
			// In this mode the stick is a speed: held at 1 for half a second, it adds 0.5. X may
			// grow without limit, as oCamSwing wraps the yaw.
			m_v2FreeLook.m_fX += stick.m_fX * dt;
			m_v2FreeLook.m_fY = std::clamp(m_v2FreeLook.m_fY + stick.m_fY * dt, -m_v2FreeLookPosAmplitude.m_fY, m_v2FreeLookPosAmplitude.m_fY);
			m_bManualOrientation = true;
			// Saved again on each step with stick input, so the move and turn limits count from
			// the last such step.
			m_v3SavedTargetPos = t;
			m_qSavedTargetRot = q;
		}
		else if (!m_bManualOrientation)
			m_v2FreeLook = oSmoothTimeLerp(m_v2FreeLook, oCVec2(0.f, 0.f), m_fFreeLookSmooth, dt, 0.01f);
	}
	if (m_fFadeTimer > 0.f)
		m_fFadeTimer -= dt;

	// A null world switches off both the ground ray and the line-of-sight ray below.
	oIPhysicWorld* world = m_bUsePhysicCollision && GetScene() ? GetScene()->GetPhysicWorld() : nullptr;
	oCVec3 hit;
	// Only ever raises the eye: at height 3, ground at 2.5 lifts it to 3.5, while ground at 1
	// leaves it at 3. hit is written only when the cast returns true.
	if (world && world->RayCast(oCPhysicFilter::All, p + oCVec3(0.f, c_fRayHalfLength, 0.f), p - oCVec3(0.f, c_fRayHalfLength, 0.f), &hit, nullptr, nullptr))
		p.m_fY = std::max(p.m_fY, hit.m_fY + c_fGroundClearance);

	bool const freeLook = m_v2FreeLook.m_fX != 0.f || m_v2FreeLook.m_fY != 0.f;
	bool const tgtAmplitude = m_v2FreeLookTgtAmplitude.m_fX != 0.f || m_v2FreeLookTgtAmplitude.m_fY != 0.f;
	bool const posAmplitude = m_v2FreeLookPosAmplitude.m_fX != 0.f || m_v2FreeLookPosAmplitude.m_fY != 0.f;
	// The look-at point swings against the eye for the stick, but m_fPitchOffset moves both the
	// same way. With no free look, an offset of -0.2 and amplitudes of 1.5 raise both by 0.3 rad
	// around the target. Skipping an idle swing also spares a steep pose the latitude clamp.
	if ((tgtAmplitude && freeLook) || m_fPitchOffset != 0.f)
		l = oCamSwing(l, t, -m_v2FreeLook.m_fX * m_v2FreeLookTgtAmplitude.m_fX, -(m_v2FreeLook.m_fY + m_fPitchOffset) * m_v2FreeLookTgtAmplitude.m_fY);
	if ((posAmplitude && freeLook) || m_fPitchOffset != 0.f)
		p = oCamSwing(p, t, m_v2FreeLook.m_fX * m_v2FreeLookPosAmplitude.m_fX, (m_v2FreeLook.m_fY - m_fPitchOffset) * m_v2FreeLookPosAmplitude.m_fY);

	// A hit within m_fTargetRadius of the target's position counts as the target itself; one
	// farther out blocks the view. The offset changed here takes effect in the next step, since
	// the swings are already done, and it eases back to 0 once the view is clear.
	if (world && world->RayCast(oCPhysicFilter::All, p, t, &hit, nullptr, nullptr) && oCamIsAway(hit, t, m_fTargetRadius))
		m_fPitchOffset -= c_fBlockedPitchSpeed * dt;
	else
		m_fPitchOffset = oSmoothTimeLerp(m_fPitchOffset, 0.f, 1.f, dt, 0.001f);

	// After a manual view ends, k scales both smoothing factors from 0 up to 1. With a fade of 2 s
	// and 0.5 s left, k is 0.75. A fade time of 0 never sets the timer above 0, so the division is
	// skipped.
	float k = 1.f;
	if (m_fFadeTimer > 0.f)
		k = std::clamp(1.f - m_fFadeTimer / m_fManualOrientationFadeOutTime, 0.f, 1.f);
	// Both lines start from the pose the modifier got in the last step, so they must run before it
	// is overwritten below.
	l = oSmoothTimeLerp(m_oModifier.m_v3LookAt, l, m_fCamTgtSmooth * k, dt, 0.001f);
	p = oSmoothTimeLerp(m_oModifier.m_v3Position, p, m_fCamPosSmooth * k, dt, 0.001f);

	// Zero intensity switches the weight at once; otherwise it is the change per second, so 2
	// takes half a second from 0 to 1.
	if (m_fSmoothIntensity == 0.f)
		m_fWeight = IsVisible() ? 1.f : 0.f;
	else
		m_fWeight = std::clamp(m_fWeight + (IsVisible() ? 1.f : -1.f) * m_fSmoothIntensity * dt, 0.f, 1.f);
	m_oModifier.m_fWeight = m_fWeight;
	m_oModifier.m_v3Position = p;
	m_oModifier.m_v3LookAt = l;
	m_oModifier.m_v3Up = oCVec3::UnitY;
	m_oModifier.m_fFov = m_fCamHeightFov;

	if (m_bAssignAudioListener)
		if (oIAudioModule* audio = oCTSingleton<oIAudioModule>::GetSingleton())
		{
			// The listener hears along the view, not along the target's side.
			oCVec3 const view = l - p;
			// When eye and look-at point all but coincide, the view has no usable direction to
			// normalize, so the target's at direction stands in.
			audio->Set3dListenner(p, view.GetSquareNorm() > 1e-12f ? view.GetNormalized() : at, oCVec3::UnitY, oCVec3::Null);
		}
}

// --- oCSphericalCameraGo -------------------------------------------------------------------

void oCSphericalCameraGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Spherical camera");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGoClassIcon::Set(meta, oIcons::Camera);
	// The category is a global, so it is put back after the last attribute; otherwise later
	// registrations would find this camera's category still set.
	oCTStr<char> const previous = g_sCurrentCategory;
	g_sCurrentCategory = "Spherical Camera";
	oREGISTER_ATTRIBUTE(meta, oCSphericalCameraGo, m_fSphericalRadiusNormal, 51702178);
	oREGISTER_ATTRIBUTE(meta, oCSphericalCameraGo, m_fSphericalRadiusMin, 51702179);
	oREGISTER_ATTRIBUTE(meta, oCSphericalCameraGo, m_fSphericalSpeedX, 191164547);
	oREGISTER_ATTRIBUTE(meta, oCSphericalCameraGo, m_fSphericalSpeedY, 191164548);
	oREGISTER_ATTRIBUTE(meta, oCSphericalCameraGo, m_fLatitudeMinMax, 44513000)
	->SetLabel(oCTStrLiteral<char>("Latitude Min Max"));
	g_sCurrentCategory = previous;
}
oREGISTER_CLASS(oCSphericalCameraGo)

bool oCSphericalCameraGo::Serialize(oISerializer& s)
{
	if (!oCCameraGameObject::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Same scheme as the follow camera: data of minor 1 holds both radii, and the speeds and the
	// latitude margin keep their present values.
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_fSphericalRadiusNormal, "m_fSphericalRadiusNormal") || ((saving || m >= 1) && !s.Serialize(m_fSphericalRadiusMin, "m_fSphericalRadiusMin")) ||
		((saving || m >= 2) && (!s.Serialize(m_fSphericalSpeedX, "m_fSphericalSpeedX") || !s.Serialize(m_fSphericalSpeedY, "m_fSphericalSpeedY"))) ||
		((saving || m >= 3) && !s.Serialize(m_fLatitudeMinMax, "m_fLatitudeMinMax")))
		return false;
	if (!saving && !oCamAllFinite({m_fSphericalRadiusNormal, m_fSphericalRadiusMin, m_fSphericalSpeedX, m_fSphericalSpeedY, m_fLatitudeMinMax}))
	{
		oReportError("PhysicsGame", "Spherical camera: a stored value is not finite");
		return false;
	}
	return true;
}

void oCSphericalCameraGo::GameStart()
{
	oCCameraGameObject::GameStart();
	// The orbit starts from where the object stands relative to its target, so its placement sets
	// the first longitude and latitude.
	m_oSpherical.Set(GetPos() - ComputeTargetPosition());
	// std::clamp needs its lower bound not above its upper one, hence the inner min. With a
	// minimum of 8 and a normal radius of 5, the radius becomes 5.
	m_oSpherical.m_fRadius = std::clamp(m_oSpherical.m_fRadius, std::min(m_fSphericalRadiusMin, m_fSphericalRadiusNormal), m_fSphericalRadiusNormal);
}

void oCSphericalCameraGo::ApplyToCamera(oCCamera& camera)
{
	oCCameraGameObject::ApplyToCamera(camera);
	oCVec3 const c = GetCurLookAt();
	oCInputModule const* input = oCInputModule::GetSingleton();
	oCVec2 in(0.f, 0.f);
	if (input)
		in = input->GetFirstPadState().m_oRightStick.GetPosition();
	in.m_fX += (oCamKeyDown(input, oSInputKey::EType(4)) ? 1.f : 0.f) - (oCamKeyDown(input, oSInputKey::EType(17)) ? 1.f : 0.f); // D, Q
	in.m_fY += (oCamKeyDown(input, oSInputKey::Z) ? 1.f : 0.f) - (oCamKeyDown(input, oSInputKey::EType(19)) ? 1.f : 0.f);        // S
	// Stick and keys are speeds and get scaled by the frame time. The mouse delta is already a
	// movement, so it is added after the scaling. Without a scene, only the mouse turns the
	// camera.
	float const dt = GetScene() ? GetScene()->GetTime().m_fDelta : 0.f;
	in = in * dt;
	if (oCamKeyDown(input, oSInputKey::MouseButtonRight))
		in = in + input->GetMousePosState().m_v2Delta;
	// The angles accumulate from call to call, so a bad input is dropped whole and the last ones
	// stay.
	if (std::isfinite(in.m_fX) && std::isfinite(in.m_fY))
	{
		m_oSpherical.m_fLongitude = std::fmod(m_fSphericalSpeedX * in.m_fX + m_oSpherical.m_fLongitude, c_fCamTwoPi);
		// m_fLatitudeMinMax is a margin kept from both poles: 0.3 limits the latitude to about
		// ±1.27.
		float const pitch = std::clamp(m_fSphericalSpeedY * in.m_fY + m_oSpherical.m_fLatitude, m_fLatitudeMinMax - c_fCamHalfPi, c_fCamHalfPi - m_fLatitudeMinMax);
		// A negative margin would widen that range past the poles; -0.2 gives ±1.77, which is
		// brought back to ±1.57 here.
		m_oSpherical.m_fLatitude = std::clamp(pitch, -c_fCamHalfPi, c_fCamHalfPi);
	}

	// Eight equal steps from the normal radius to the minimum; a minimum not
	// below the normal radius leaves one try, where a step of 0 or less would
	// never end.
	oIPhysicWorld* world = GetScene() ? GetScene()->GetPhysicWorld() : nullptr;
	// With radii of 6 and 2 the step is 0.5, and the tries run 6, 5.5, 5 and so on down to 2.
	float const step = (m_fSphericalRadiusNormal - m_fSphericalRadiusMin) / float(c_uPullInSteps);
	unsigned const tries = step > 0.f ? c_uPullInSteps + 1 : 1;
	oCPhysicFilter const staticOnly(0xFFFF, oCPhysicFilter::DefaultStatic.GetGroup());
	oCVec3 e = c;
	for (unsigned i = 0; i < tries; ++i)
	{
		oCSpherical s = m_oSpherical;
		// The last try takes the minimum itself, so rounding in the steps cannot miss it.
		s.m_fRadius = i == c_uPullInSteps ? m_fSphericalRadiusMin : m_fSphericalRadiusNormal - step * float(i);
		// The stored radius is rewritten on each call and is not read back as input, so the camera
		// returns to the normal radius as soon as the view clears.
		m_oSpherical.m_fRadius = s.m_fRadius;
		e = c + oCamFromSpherical(s);
		// Any hit between eye and look-at point rejects the radius. If every try is blocked, e
		// stays at the last one; without a world the first is taken unchecked.
		if (!world || !world->RayCast(staticOnly, e, c, nullptr, nullptr, nullptr))
			break;
	}
	camera.SetLookAt(c, true);
	camera.SetPos(e);
	// Moves the game object along with the camera, so its own position matches the eye just used.
	SetCurPos(e);
}
