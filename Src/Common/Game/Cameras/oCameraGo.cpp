/*
 * Produces camera views: a base class shares sampling and debug drawing, a plain camera only keeps
 * its placement, and a configurable one turns target, offsets, smoothing and roll into an
 * oCCamera. Once activated, the last runs as a scheduler step and writes to the game camera or to
 * a position modifier under the scene's camera context. ApplyToCamera computes the view for both
 * routes and for SampleView, updating the current position and smoothed look-at as it goes.
 * Registration finds the context and resolves references, so it comes before activation.
 */
#include "Game/Cameras/oCameraGo.h"

#include <algorithm>
#include <cmath>

#include "Basis/oGameReport.h"
#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Lights/oLightGo.h"
#include "Game/Meshes/oGoCptGeometryAnim.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oMetaEnum.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Threading/oScheduler.h"
#include "Ui/oUIWindow.h"
#include "Kernel/Runtime/oConsole.h"
#include <cstdio>

namespace
{
	// _Activate and _Deactivate must use this same step type, so that what one registers the other
	// removes.
	typedef oCTGameAtomArrayScheduleStep<oCCameraGameObject, &oCCameraGameObject::_ApplyToGameCamera,
		oCCameraGameObject::c_iStepPriority, oCCameraGameObject::c_uClassId, false>
		oTCameraStep;

	// Indexed by the enum's value, so the order must match oECameraGoOffsetMode::EType.
	char const* const c_aszOffsetModeNames[] = {"World", "TargetLocal", "CameraLocal"};

	float oSceneNow(oCGameScene const* scene) { return scene ? scene->GetTime().m_fCurrent : 0.f; }
	float oSceneDelta(oCGameScene const* scene) { return scene ? scene->GetTime().m_fDelta : 0.f; }
} // namespace

void oEnumStaticConstructor(oCEnumMetaClass& meta, oECameraGoOffsetMode::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oECameraGoOffsetMode"));
	meta.SetLabel(oCTStrLiteral<char>("Camera Offset Mode"));
	// Each value's id is the base plus the value: CameraLocal is 2 and gets 223989692.
	for (int value = 0; value < 3; ++value)
		meta.AddEnumValue(223989690u + unsigned(value), value, oCTStr<char>(c_aszOffsetModeNames[value]),
			oCTStr<char>(c_aszOffsetModeNames[value]));
}
oREGISTER_ENUM(oECameraGoOffsetMode::EType)

// --- oICameraInterfaceGo ------------------------------------------------------------------

void oICameraInterfaceGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera Interface");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oICameraInterfaceGo)

bool oICameraInterfaceGo::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	return info.HandleNewIntermediateClass(oCGameObject::ClassName(), oICameraInterfaceGo::ClassName(), false, 1, 0) ||
		   oCGameObject::OnLoadingChangedClassHierarchy(info);
}

oCUInt2 oICameraInterfaceGo::ComputeViewportSize(oIGame const* game)
{
	if (oCUIDesktop const* desktop = game ? game->GetDesktop() : nullptr)
	{
		oCInt2 const size = desktop->GetClientSize();
		// A size with a zero or negative side falls through to the default, so the casts to
		// unsigned cannot wrap.
		if (size.m_iX > 0 && size.m_iY > 0)
			return oCUInt2(unsigned(size.m_iX), unsigned(size.m_iY));
	}
	return oCUInt2(1280, 720);
}

void oICameraInterfaceGo::SampleView(oCCamera& camera)
{
	// The earlier value is restored rather than cleared, so a nested SampleView does not end the
	// sampling of the outer one.
	bool const was = m_bSampling;
	m_bSampling = true;
	ApplyToCamera(camera);
	m_bSampling = was;
}

void oICameraInterfaceGo::DebugDrawCamera(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oCVec3 const& pos,
	oCVec3 const& dir, float fov, float nearZ, float farZ, bool highlighted, bool full) const
{
	// The icon is drawn for hidden cameras too; visibility only decides about the frustum.
	if (!info.m_bNoIcons)
		renderer.DrawIcon(*GetMetaClass(), GetInitialPos(), 1.f, oEMetaIconType::Type(0), false);
	if (!IsVisible())
		return;
	bool const shown = info.m_bSelected || info.m_bPreSelected;
	if (!shown && !highlighted && !full)
	{
		nearZ = 0.2f;
		farZ = 1.f;
	}
	oSImDrawFrustum const frustum(pos, dir, fov, 0.f, nearZ, farZ);
	renderer.DrawFrustum(frustum, oCImDrawOpt(highlighted ? oColors::Select : oColors::Blue));
}

// --- oCBasicCameraGo ----------------------------------------------------------------------

void oCBasicCameraGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic Camera");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCBasicCameraGo)

bool oCBasicCameraGo::Serialize(oISerializer& s)
{
	return oICameraInterfaceGo::Serialize(s) && oSTSerialize<oCVec3>::Serialize(s, m_v3InitialPos, "m_v3InitialPos") &&
		   oSTSerialize<oCQuaternion>::Serialize(s, m_qInitialRot, "m_qInitialRot");
}

void oCBasicCameraGo::OnGameRegister()
{
	oICameraInterfaceGo::OnGameRegister();
	m_v3Pos = m_v3InitialPos;
	m_qRot = m_qInitialRot;
}

void oCBasicCameraGo::GameStart()
{
	// A start returns the camera to its initial placement, dropping moves made since registration.
	oICameraInterfaceGo::GameStart();
	m_v3Pos = m_v3InitialPos;
	m_qRot = m_qInitialRot;
}

void oCBasicCameraGo::GameStop()
{
	m_v3Pos = m_v3InitialPos;
	m_qRot = m_qInitialRot;
	oICameraInterfaceGo::GameStop();
}

void oCBasicCameraGo::OnGameUnregister()
{
	m_v3Pos = m_v3InitialPos;
	m_qRot = m_qInitialRot;
	// The context is looked up through the scene before the base class unregisters the object, and
	// there may be none.
	if (oCCameraSceneContext* context = oCCameraSceneContext::FindInScene(GetScene()))
		context->NofyCameraRemoved(*this);
	oICameraInterfaceGo::OnGameUnregister();
}

// --- oCCameraGameObject -------------------------------------------------------------------

void oCCameraGameObject::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oDescribe(oREGISTER_METHOD(meta, oCCameraGameObject, Sc_GetCameraIsActive, c_uIsActiveMethodId),
		"Returns true if camera is the currently used one");
}
oREGISTER_CLASS(oCCameraGameObject)

oCCameraGameObject::oCCameraGameObject()
{
	// Data of minors 0 to 2 holds no fog, so cameras loaded from it keep these distances.
	m_oFog.m_fNear = 10.f;
	m_oFog.m_fFar = 100.f;
}

// The position modifier leaves the root modifier by itself.
oCCameraGameObject::~oCCameraGameObject() = default;

bool oCCameraGameObject::Serialize(oISerializer& s)
{
	if (!oICameraInterfaceGo::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Saving writes every current field; loading reads a field only when the data's minor reaches
	// the one that added it. The statements below follow the stream order, which is not sorted by
	// minor: the fog of 11 comes before the start flag of 4. Moving one would misread existing
	// data.
	auto from = [&](unsigned minor) { return saving || m >= minor; };
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3Pos, "m_v3Pos") || !oSTSerialize<oCVec3>::Serialize(s, m_v3TargetPos, "m_v3TargetPos"))
		return false;
	if (!saving && m >= 1 && m <= 4)
	{
		// The animation track of old cameras: read whole, then dropped.
		oCGoCptAnimTrack* track = nullptr;
		// The track has to be consumed to reach the fields behind it, and it is deleted even when
		// the read fails.
		bool const read = s.SerializeOwnedPtr(track, "m_pAnimTrack");
		oDelete(track);
		if (!read)
			return false;
	}
	if (from(2) && (!m_oTarget.Serialize(s, "m_oTarget") || !oSTSerialize<oCVec3>::Serialize(s, m_v3TargetOffset, "m_v3TargetOffset")))
		return false;
	if (from(3) && !s.Serialize(m_fFov, "m_fFov"))
		return false;
	// From minor 3 on exactly one fog form is present: minor 10 holds these four fields, minor 11
	// the record read next.
	if (!saving && m >= 3 && m <= 10)
	{
		if (!s.Serialize(m_oFog.m_bEnabled, "m_bFogEnabled") || !s.Serialize(m_oFog.m_fNear, "m_fFogNear") ||
			!s.Serialize(m_oFog.m_fFar, "m_fFogFar") || !oSTSerialize<oCColor>::Serialize(s, m_oFog.m_cColor, "m_cFogColor"))
			return false;
	}
	if (from(11) && !m_oFog.Serialize(s, "m_oFog"))
		return false;
	if (from(4))
	{
		if (!s.Serialize(m_bStartActive, "m_bStartActive"))
			return false;
	}
	else
		m_bStartActive = true;
	if (from(6) && !s.Serialize(m_bFollowTarget, "m_bFollowTarget"))
		return false;
	// The old flag only tells World from TargetLocal. Data before minor 7 has neither flag nor
	// mode and keeps the mode the object already had.
	if (!saving && m >= 7 && m <= 18)
	{
		bool targetLocal = false;
		if (!s.Serialize(targetLocal, "m_bOffsetInTargetSpace"))
			return false;
		m_eOffsetMode = targetLocal ? oECameraGoOffsetMode::TargetLocal : oECameraGoOffsetMode::World;
	}
	if (from(8) && (!s.Serialize(m_fLookAtSmoothing, "m_fLookAtSmoothing") || !s.Serialize(m_fReserved, "m_fReserved")))
		return false;
	if (from(9))
		for (unsigned i = 0; i < 4; ++i)
			if (!m_aLightOn[i].Serialize(s, "m_aLightOn"))
				return false;
	if (from(10) && !s.Serialize(m_fRoll, "m_fRoll"))
		return false;
	if (from(12))
		for (oCTGoPtr<oCBaseLightGo>& light : m_aLightOff)
			if (!light.Serialize(s, "m_aLightOff"))
				return false;
	if (from(13) && !s.Serialize(m_bDisableAllLights, "m_bDisableAllLights"))
		return false;
	if (from(14) && !oSTSerialize<oCVec2>::Serialize(s, m_v2ScreenDeadZone, "m_v2ScreenDeadZone"))
		return false;
	// Minor 9 stored four lights and the rest were added here, so the array is split in the
	// stream; one loop over all eight would misread it.
	if (from(15))
		for (unsigned i = 4; i < c_uLightOnCount; ++i)
			if (!m_aLightOn[i].Serialize(s, "m_aLightOn"))
				return false;
	if (from(16) && !oSTSerialize<oCVec3>::Serialize(s, m_v3FollowOffset, "m_v3FollowOffset"))
		return false;
	if (from(17) && !oSTSerialize<oCFloatInterval>::Serialize(s, m_oNearFar, "m_oNearFar"))
		return false;
	if (from(18) && !s.Serialize(m_bApplyDirectly, "m_bApplyDirectly"))
		return false;
	if (from(19))
	{
		// Read as a plain number first, so a value such as 3 is reported and refused before it can
		// become an enum value.
		unsigned mode = unsigned(m_eOffsetMode);
		if (!s.Serialize(mode, "m_eOffsetMode"))
			return false;
		if (mode > unsigned(oECameraGoOffsetMode::CameraLocal))
		{
			oCTStr<char> const source = s.GetDebugDataSourceName();
			oReportError("Camera", "%.*s: camera offset mode %u out of range", int(source.GetLength()), source.GetPtr(), mode);
			return false;
		}
		m_eOffsetMode = oECameraGoOffsetMode::EType(mode);
	}
	if (!saving)
	{
		// One NaN or infinite component makes the sum of the three non-finite, opposite infinities
		// included, so one test covers a vector. Components so large that their sum overflows are
		// refused as well.
		bool const finite = std::isfinite(m_fFov) && std::isfinite(m_fRoll) && std::isfinite(m_fLookAtSmoothing) &&
							std::isfinite(m_oNearFar.m_fMin) && std::isfinite(m_oNearFar.m_fMax) &&
							std::isfinite(m_v3Pos.m_fX + m_v3Pos.m_fY + m_v3Pos.m_fZ) &&
							std::isfinite(m_v3TargetPos.m_fX + m_v3TargetPos.m_fY + m_v3TargetPos.m_fZ) &&
							std::isfinite(m_v3FollowOffset.m_fX + m_v3FollowOffset.m_fY + m_v3FollowOffset.m_fZ) &&
							std::isfinite(m_v3TargetOffset.m_fX + m_v3TargetOffset.m_fY + m_v3TargetOffset.m_fZ);
		if (!finite)
		{
			oCTStr<char> const source = s.GetDebugDataSourceName();
			oReportError("Camera", "%.*s: camera with a value that is not a finite number", int(source.GetLength()), source.GetPtr());
			return false;
		}
		// The current position is not stored and starts at the initial one.
		m_v3CurPos = m_v3Pos;
	}
	return true;
}

// Handles the lights only; OnGameRegister resolves the target itself, while _UnresolveReferences
// covers both.
void oCCameraGameObject::_ResolveReferences(oSGoPtrResolvingChangeReason::EType reason)
{
	for (oCTGoPtr<oCBaseLightGo>& light : m_aLightOn)
		light._TryToResolve(reason);
	for (oCTGoPtr<oCBaseLightGo>& light : m_aLightOff)
		light._TryToResolve(reason);
}

void oCCameraGameObject::_UnresolveReferences()
{
	m_oTarget.Unresolve();
	for (oCTGoPtr<oCBaseLightGo>& light : m_aLightOn)
		light.Unresolve();
	for (oCTGoPtr<oCBaseLightGo>& light : m_aLightOff)
		light.Unresolve();
}

void oCCameraGameObject::OnGameRegister()
{
	oICameraInterfaceGo::OnGameRegister();
	// Kept until unregistration and null when the scene has no camera context, so each use tests
	// it.
	m_pContext = oCCameraSceneContext::FindInScene(GetScene());
	m_oTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	_ResolveReferences(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCCameraGameObject::OnPostGameRegister()
{
	oICameraInterfaceGo::OnPostGameRegister();
	m_oTarget.SceneChanged();
	for (oCTGoPtr<oCBaseLightGo>& light : m_aLightOn)
		light.SceneChanged();
	for (oCTGoPtr<oCBaseLightGo>& light : m_aLightOff)
		light.SceneChanged();
	// Switching skips lights that are not resolved, so a camera already in use repeats it once the
	// references have been updated.
	if (m_bStageActive)
		_ApplyLightSettings();
}

void oCCameraGameObject::OnGameUnregister()
{
	// Deactivating comes first because it needs the scene's scheduler and the context. The context
	// then hears of the removal, and its pointer is cleared last.
	if (m_bActivated)
		_Deactivate();
	if (m_pContext)
		m_pContext->NofyCameraRemoved(*this);
	// Cleared directly, so OnCameraStageActiveChange is not called for a camera leaving the scene.
	m_bStageActive = false;
	oICameraInterfaceGo::OnGameUnregister();
	_UnresolveReferences();
	m_pContext = nullptr;
}

void oCCameraGameObject::GameStart()
{
	oICameraInterfaceGo::GameStart();
	m_v3CurPos = m_v3Pos;
	m_bStageActive = false;
	m_fLastApplyTime = 0.f;
	// With 0 here, a first frame at scene time 0 would count as already smoothed.
	m_fLastSmoothingTime = -1.f;
	// Starting on the target keeps the view from panning in from the previous run's look-at point.
	m_v3SmoothedLookAt = ComputeTargetPosition();
	// _Activate returns at once when this is set, so it is cleared first.
	m_bActivated = false;
	if (m_bStartActive)
		_Activate();
}

void oCCameraGameObject::GameStop()
{
	if (m_bActivated)
		_Deactivate();
	oICameraInterfaceGo::GameStop();
}

oCVec3 oCCameraGameObject::ComputeTargetPosition() const
{
	oCGameObject const* target = m_oTarget.Get();
	if (!target)
		return m_v3TargetPos;
	switch (m_eOffsetMode)
	{
	case oECameraGoOffsetMode::World:
		return target->GetPos() + m_v3TargetOffset;
	case oECameraGoOffsetMode::TargetLocal:
		return target->GetPos() + target->GetRot().TransformVector(m_v3TargetOffset);
	// CameraLocal leaves the offset out, because turning it needs a view and the view needs this
	// point first; ComputePostOffset supplies it. With a target at (10, 0, 0) and an offset of (0,
	// 2, 0), World gives (10, 2, 0) and CameraLocal (10, 0, 0).
	default:
		return target->GetPos();
	}
}

oCVec3 oCCameraGameObject::ComputePostOffset(oCVec3 const& lookAt) const
{
	if (m_eOffsetMode != oECameraGoOffsetMode::CameraLocal)
		return oCVec3(0.f, 0.f, 0.f);
	// The view runs from the current position, so the result changes when the camera moves.
	oCQuaternion const view = oCQuaternion::FromAtAndUp(lookAt - m_v3CurPos, oCVec3(0.f, 1.f, 0.f));
	return view.TransformVector(m_v3TargetOffset);
}

// Discards the lag of the smoothing, so the next view starts on the target.
void oCCameraGameObject::_ForceCameraLookAtCut() { m_v3SmoothedLookAt = ComputeTargetPosition(); }

// The exact comparison works because ApplyToCamera stores this same clock value. Views made
// through SampleView do not count, and the answer stays true while the scene's time stands still.
bool oCCameraGameObject::Sc_GetCameraIsActive() const { return GetScene() && m_fLastApplyTime == oSceneNow(GetScene()); }

oCVec3 oCCameraGameObject::_ComputeLookAt(oCVec3 const& target, oCCamera const& camera)
{
	if (m_fLookAtSmoothing <= 0.f)
	{
		// Kept up to date even without smoothing, so GetCurLookAt stays right and smoothing
		// switched on later starts from here.
		m_v3SmoothedLookAt = target;
		return target;
	}
	// The smoothing advances once per scene frame: a blend or a comparison
	// that evaluates the camera again in the same frame sees the same point.
	float const now = oSceneNow(GetScene());
	if (m_fLastSmoothingTime == now)
		return m_v3SmoothedLookAt;
	m_fLastSmoothingTime = now;
	oCUInt2 const viewport = ComputeViewportSize(GetGame());
	oCMatrix4 viewProjection;
	// The camera already has its new position and lens but still its previous look-at, so the
	// projection shows how far the target has drifted from the old view.
	camera.ComputeViewProjectionMatrix(viewport, viewProjection, false, false);
	oCVec3 const screen = viewProjection.TransformPointH(target);
	// Measures how far the target lies outside the dead zone on each axis: 0 inside it, at most 1.
	// A screen x of 0.5 with a zone of 0.2 gives 0.3.
	float const ex = std::clamp(std::fabs(screen.m_fX) - m_v2ScreenDeadZone.m_fX, 0.f, 1.f);
	float const ey = std::clamp(std::fabs(screen.m_fY) - m_v2ScreenDeadZone.m_fY, 0.f, 1.f);
	// NaN passes through the clamp; it counts as the full error, so the look-at still moves to the
	// target.
	float const e = std::isfinite(ex) && std::isfinite(ey) ? std::max(ex, ey) : 1.f;
	// Stays within 0 and 1, so the point never overshoots. An error of 0.3, a frame of 0.02 s and
	// a smoothing of 5 give 0.3 * 0.1 = 0.03, which moves the point 3% of the way; inside the dead
	// zone it rests.
	float const k = e * std::clamp(oSceneDelta(GetScene()) * m_fLookAtSmoothing, 0.f, 1.f);
	m_v3SmoothedLookAt = target * k + m_v3SmoothedLookAt * (1.f - k);
	return m_v3SmoothedLookAt;
}

void oCCameraGameObject::ApplyToCamera(oCCamera& camera)
{
	// A sampled view must not make the camera look like the one in use.
	if (!IsSampling())
		m_fLastApplyTime = oSceneNow(GetScene());
	camera.SetHeightFovInDegree(m_fFov);
	camera.SetNear(m_oNearFar.m_fMin);
	camera.SetFar(m_oNearFar.m_fMax);
	oCVec3 const target = ComputeTargetPosition();
	oCVec3 position = m_v3Pos;
	if (m_bFollowTarget && m_oTarget.Get())
	{
		// Never straight above or below the target: the view would have no up.
		oCVec3 const offset = m_v3FollowOffset.m_fX == 0.f && m_v3FollowOffset.m_fZ == 0.f ? oCVec3(1.f, 0.f, 0.f) : m_v3FollowOffset;
		// The target point already includes its own World or TargetLocal offset, and the follow
		// offset adds to it. An object at (10, 0, 0) with a World offset of (0, 1, 0) and a follow
		// offset of (0, 3, -6) puts the camera at (10, 4, -6).
		position = target + offset;
		// Moves the current position only; the stored initial one is kept for the next start.
		SetPos(position);
	}
	else
		position = m_v3CurPos;
	// The position is set before the look-at, since the smoothing projects the target through this
	// camera.
	camera.SetPos(position);
	camera.SetLookAt(_ComputeLookAt(target, camera), true);
	oCVec3 up(0.f, 1.f, 0.f);
	if (m_fRoll != 0.f)
	{
		oCVec3 axis = target - position;
		// With the camera almost on its target, nearer than about 0.0017 units, there is no usable
		// axis, so the roll is skipped and up stays vertical.
		if (axis.GetSquareNorm() > 3e-6f)
		{
			axis.Normalize();
			oCQuaternion roll;
			roll.SetFromAxisAngle(axis, m_fRoll);
			up = roll.TransformVector(up);
		}
	}
	camera.SetRequiredUp(up);
	camera.SetFog(m_oFog.m_bEnabled, m_oFog.m_fNear, m_oFog.m_fFar);
	camera.SetFogColor(m_oFog.m_cColor);
}

void oCCameraGameObject::SetCameraStageActive(bool active)
{
	if (active == m_bStageActive)
		return;
	// Called before the flag changes, so an override still reads the old state from
	// IsCameraStageActive.
	OnCameraStageActiveChange(active);
	m_bStageActive = active;
}

void oCCameraGameObject::OnCameraStageActiveChange(bool active)
{
	// Nothing is undone when the camera stops being in use: its lights stay as it set them.
	if (!active)
		return;
	m_v3SmoothedLookAt = ComputeTargetPosition();
	_ApplyLightSettings();
}

void oCCameraGameObject::_ApplyLightSettings()
{
	// Lights go off first and on afterwards, so a light in both lists ends up on, and with all
	// lights disabled the on list names the exceptions.
	if (m_bDisableAllLights)
	{
		if (oCGameScene const* scene = GetScene())
		{
			oIMetaClass const& lightClass = *oCTRegisterClass<oCBaseLightGo>::MetaClass();
			// The list may hold null entries and objects of other classes; the class test is what
			// makes the static_cast valid.
			for (oCGameObject* object : scene->GetGameObjects())
				if (object && object->GetMetaClass()->IsKindOf(lightClass))
					static_cast<oCBaseLightGo*>(object)->SetCameraEnabled(false);
		}
	}
	else
		for (oCTGoPtr<oCBaseLightGo> const& light : m_aLightOff)
			if (oCBaseLightGo* go = light.Get())
				go->SetCameraEnabled(false);
	for (oCTGoPtr<oCBaseLightGo> const& light : m_aLightOn)
		if (oCBaseLightGo* go = light.Get())
			go->SetCameraEnabled(true);
}

void oCCameraGameObject::_Activate()
{
	if (m_bActivated || !GetScene())
		return;
	oTCameraStep::Register(GetScene()->GrabScheduler(), *this);
	m_bActivated = true;
	// The modifier is used only in the indirect mode and with a context; the membership test
	// prevents a second start.
	if (!m_bApplyDirectly && m_pContext && !m_pContext->GrabRootModifier().HasModifier(m_oPositionModifier))
		m_oPositionModifier.Start(m_pContext->GrabRootModifier(), true);
}

void oCCameraGameObject::_Deactivate()
{
	if (!m_bActivated)
		return;
	if (GetScene())
		oTCameraStep::Unregister(GetScene()->GrabScheduler(), *this);
	m_bActivated = false;
	// Tests membership instead of m_bApplyDirectly, so the modifier is removed even if that flag
	// changed while the camera was active.
	if (m_pContext && m_pContext->GrabRootModifier().HasModifier(m_oPositionModifier))
		m_pContext->GrabRootModifier().RemoveModifier(m_oPositionModifier);
}

void oCCameraGameObject::_ApplyToGameCamera(oSTime const& time)
{
	oIGame* game = GetGame();
	if (m_bApplyDirectly)
	{
		// While the scene's time stands still the game camera is left untouched, so a view set by
		// something else remains.
		if (time.m_fDelta > 0.f && game)
			ApplyToCamera(game->GrabGameCamera());
		return;
	}
	// The view is built in a temporary camera, and only position, look-at, up and field of view go
	// on to the modifier.
	oCCamera view;
	ApplyToCamera(view);
	m_oPositionModifier.m_fWeight = 1.f;
	m_oPositionModifier.m_v3Position = view.GetPosition();
	m_oPositionModifier.m_v3LookAt = view.GetTarget();
	m_oPositionModifier.m_v3Up = view.GetRequiredUp();
	m_oPositionModifier.m_fFov = view.GetHeightFovInDegree();
}

void oCCameraGameObject::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oICameraInterfaceGo::GameCheck(type, report);
	oCTString<char> name;
	BuildShortName(name);
	if (m_oFog.m_bEnabled)
	{
		oCTString<char> text("Camera '");
		text += name;
		text += "' uses FOG settings, not supported, specially on PS4";
		report.AddEntry(oSGameReportLevel::Warn, text, 0, this);
	}
	// An empty target name is valid, since the camera then uses its fixed look-at point; only a
	// name that cannot be resolved is reported.
	if (!m_oTarget.GetTargetName().IsEmpty() && !m_oTarget.TestResolve())
	{
		oCTString<char> text("Camera '");
		text += name;
		text += "' can't resolve target '";
		text += m_oTarget.GetTargetName();
		text += "'";
		report.AddEntry(oSGameReportLevel::Warn, text, 0, this);
	}
	// The longest label, "Unknown light off ptr4", takes 23 characters with its terminator. Slots
	// are numbered from 1, so index 0 is reported as ptr1.
	char label[32];
	for (unsigned i = 0; i < c_uLightOnCount; ++i)
	{
		std::snprintf(label, sizeof label, "Unknown light on ptr%u", i + 1);
		oWarnIfGoPtrNotFound(report, m_aLightOn[i], oCTStr<char>(label), 0, this);
	}
	for (unsigned i = 0; i < c_uLightOffCount; ++i)
	{
		std::snprintf(label, sizeof label, "Unknown light off ptr%u", i + 1);
		oWarnIfGoPtrNotFound(report, m_aLightOff[i], oCTStr<char>(label), 0, this);
	}
}

void oCCameraGameObject::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	bool const shown = info.m_bSelected || info.m_bPreSelected;
	if (!shown && !info.HasFlag(c_iDebugDrawFlagId))
		return;
	// DebugDrawCamera takes radians: 70 degrees become about 1.22.
	float const fov = m_fFov * 3.14159265f / 180.f;
	oCVec3 const dir = m_v3TargetPos - m_v3CurPos;
	bool highlighted = shown;
	// In the running game the highlight means a view in use within the last 0.2 s of scene time
	// and replaces the selection state.
	if (info.m_bInGame)
		highlighted = GetScene() && oSceneNow(GetScene()) - m_fLastApplyTime <= 0.2f;
	float const distance = dir.GetNorm();
	// A highlighted frustum reaches to the look-at point and starts at a hundredth of the way: a
	// distance of 50 gives near 0.5 and far 50.
	DebugDrawCamera(renderer, info, m_v3CurPos, dir, fov, highlighted ? distance * 0.01f : 0.2f, highlighted ? distance : 1.f,
		highlighted, false);
}
