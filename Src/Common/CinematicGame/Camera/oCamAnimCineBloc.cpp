/*
 * Moves a camera along an animation while the playhead is inside the block. ComputeCamValues turns
 * the block time into eye, target and up, from a bone's matrix, from two bones or from the block's
 * own key track, then carries them through a reference transform. Update sends them to one of
 * three places: the named camera object, modifiers on the camera host, or the game camera itself.
 * LoadData finds the length, the host and the object references; Entering and Exiting attach and
 * detach the modifiers. Once m_bInvalid is set, the block neither attaches nor updates.
 */
#include "CinematicGame/Camera/oCamAnimCineBloc.h"

#include <cmath>

#include "Cinematic/oCinematic.h"
#include "CinematicGame/Camera/oCamRootCineBlocs.h"
#include "Engine/App/oGame.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Cameras/oCameraGo.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	void oReportCamAnim(oISerializer* s, char const* what, double value)
	{
		// Without a serializer a fixed label stands in for the data source.
		oCTStr<char> const source = s ? s->GetDebugDataSourceName() : oCTStrLiteral<char>("camera animation");
		oReportError("Cinematic", "%.*s: camera animation %s %g", int(source.GetLength()), source.GetPtr(), what, value);
	}
} // namespace

void oCCineBlocCamAnim::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera animation");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Camera);
	oSTMetaTypeOf<oCTGoPtrImpl<oCCameraGameObject>>::Get();
	oSTMetaTypeOf<oCTGoPtrImpl<oCGameObject>>::Get();
}
oREGISTER_CLASS(oCCineBlocCamAnim)

oCCineBlocCamAnim::oCCineBlocCamAnim() : m_oCamera(*this, oSGoPtrContext::Default), m_oRefGo(*this, oSGoPtrContext::Default) {}

// Stored minors: 0 and 1 hold a float after the animation (dropped); the
// mode and bones from 13, the track from 1, start and end cut from 2, a
// spare float at 3 to 10 (copied into both spares), intensity 4, field of
// view 5, speed 6, roll 7, reference 8, its rotation flag 9, near and far
// 10, the spares 11, the target distance 12, the loop flag 14.
bool oCCineBlocCamAnim::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s))
		return false;
	// Saving takes the current minor, so each from() test passes and the whole current layout is
	// written.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// A minor 5 block, for example, reads the animation, camera, track, cuts, one spare, intensity
	// and field of view, and keeps its present values for the rest. The reads follow the stored
	// order, not the order in which fields were added, so they must not be rearranged by minor.
	auto from = [minor](unsigned first) { return minor >= first; };
	if (!oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rAnim, nullptr))
		return false;
	if (!s.IsSaving() && minor <= 1)
	{
		float dropped = 0.f;
		if (!s.Serialize(dropped, nullptr))
			return false;
	}
	if (!m_oCamera.Serialize(s, nullptr))
		return false;
	if (from(13))
	{
		// Read as an int, so that a negative or too large value is refused before it becomes the
		// mode.
		int mode = int(m_eMode);
		if (!s.Serialize(mode, nullptr) || !s.Serialize(m_iBone, nullptr) || !s.Serialize(m_iTarget, nullptr))
			return false;
		if (!s.IsSaving())
		{
			if (mode < 0 || mode >= int(oSCineCamAnimMode::Count))
			{
				oReportCamAnim(&s, "mode out of range:", double(mode));
				return false;
			}
			m_eMode = unsigned(mode);
		}
	}
	if (from(1) && !oSTSerialize<oCAnimationTrack>::Serialize(s, m_oTrack, nullptr))
		return false;
	if (from(2) && (!s.Serialize(m_fAnimStart, nullptr) || !s.Serialize(m_fEndCut, nullptr)))
		return false;
	if (!s.IsSaving() && minor >= 3 && minor <= 10)
	{
		float spare = 0.f;
		if (!s.Serialize(spare, nullptr))
			return false;
		m_afSpare[0] = m_afSpare[1] = spare;
	}
	if (from(4) && !s.Serialize(m_fIntensity, nullptr))
		return false;
	if (from(5) && !s.Serialize(m_fFov, nullptr))
		return false;
	if (from(6) && !s.Serialize(m_fSpeed, nullptr))
		return false;
	if (from(7) && !s.Serialize(m_fRoll, nullptr))
		return false;
	if (from(8) && !m_oRefGo.Serialize(s, nullptr))
		return false;
	if (from(9) && !s.Serialize(m_bUseRefRotation, nullptr))
		return false;
	if (from(10) && (!s.Serialize(m_fNear, nullptr) || !s.Serialize(m_fFar, nullptr)))
		return false;
	if (from(11) && (!s.Serialize(m_afSpare[0], nullptr) || !s.Serialize(m_afSpare[1], nullptr)))
		return false;
	if (from(12) && !s.Serialize(m_fTargetDistance, nullptr))
		return false;
	if (from(14) && !s.Serialize(m_bLoop, nullptr))
		return false;
	if (s.IsSaving())
		return true;
	// The span divides by the speed.
	if (!(m_fSpeed >= c_fMinSpeed))
	{
		// The negated test also catches a speed that is not a number.
		oReportCamAnim(&s, "speed raised to 0.01 from", double(m_fSpeed));
		m_fSpeed = c_fMinSpeed;
	}
	m_bInvalid = !std::isfinite(m_fFov) || !std::isfinite(m_fAnimStart) || !std::isfinite(m_fEndCut) || !std::isfinite(m_fTargetDistance) ||
				 !std::isfinite(m_fRoll) || !std::isfinite(m_fIntensity);
	// The load still succeeds: only this block goes quiet and the data after it is read as usual.
	if (m_bInvalid)
		oReportCamAnim(&s, "value is not a number: the block is left out, field of view", double(m_fFov));
	return true;
}

void oCCineBlocCamAnim::BuildShortName(oCTString<char>& out) const
{
	if (!m_rAnim.IsEmpty())
		out += m_rAnim.GetPath();
	else
		oICineBloc::BuildShortName(out);
}

// In seconds of the cinematic: a length of 10 with 1 cut at the start, 2 at the end and a speed of
// 2 lasts 3.5.
float oCCineBlocCamAnim::GetDuration() const { return (m_fAnimLength - (m_fAnimStart + m_fEndCut)) / m_fSpeed; }

void oCCineBlocCamAnim::SetDuration(float seconds)
{
	if (!(seconds >= 0.f))
		return;
	// The inverse of GetDuration, with start and speed kept: 3.5 seconds in that example gives 10
	// - 1 - 7 = 2. Asking for more than the animation has makes the cut negative: 6 seconds gives
	// -3.
	m_fEndCut = m_fAnimLength - m_fAnimStart - seconds * m_fSpeed;
}

void oCCineBlocCamAnim::OffsetBloc3dPosition(oCVec3 const& offset)
{
	// Works on a copy of the keys and sets them back in one go with their times unchanged. Bone
	// tracks of the animation are not moved.
	oCTVector<oCAnimKeyTr> keys = m_oTrack.GetKeys();
	for (oCAnimKeyTr& key : keys)
		key.m_v3Translation = key.m_v3Translation + offset;
	oCTVector<float> const times = m_oTrack.GetKeyTimes();
	m_oTrack.SetAllKeys(times, keys);
}

// Also false while no animation is loaded, so a caller that passed this test can use m_rAnim.Get()
// without a test of its own.
bool oCCineBlocCamAnim::_IsTrackIndex(int index) const
{
	oCAnimation const* anim = m_rAnim.Get();
	return anim && index >= 0 && unsigned(index) < anim->GetTrackCount();
}

void oCCineBlocCamAnim::ComputeMatrixFromTrack(oCAnimationTrack const& track, float t, oCMatrix4& matrix) const
{
	oCAnimKeyTr key;
	track.ComputeValueAtTime(ComputeAnimTimeFromLocalTime(t), key, m_bLoop);
	key.ToMatrix(matrix);
}

void oCCineBlocCamAnim::ComputeCamValuesFromMatrix(oCMatrix4 const& matrix, oCVec3& eye, oCVec3& target, oCVec3& up) const
{
	eye = matrix.GetTranslation();
	// The target has no key of its own here; it lies along the matrix's forward axis at the target
	// distance.
	target = eye + matrix.GetAt() * m_fTargetDistance;
	up = matrix.GetUp();
}

void oCCineBlocCamAnim::ComputeCamValues(float t, oCVec3& eye, oCVec3& target, oCVec3& up) const
{
	// These defaults, a view along z from the origin, remain wherever a bone is not chosen, is out
	// of range or has fewer than two keys.
	eye = oCVec3(0.f, 0.f, 0.f);
	target = oCVec3(0.f, 0.f, m_fTargetDistance);
	up = oCVec3(0.f, 1.f, 0.f);
	oCMatrix4 matrix;
	switch (m_eMode)
	{
	case oSCineCamAnimMode::BoneMatrix:
		if (_IsTrackIndex(m_iBone) && m_rAnim.Get()->GetTrack(unsigned(m_iBone)).GetKeyCount() >= 2)
		{
			ComputeMatrixFromTrack(m_rAnim.Get()->GetTrack(unsigned(m_iBone)), t, matrix);
			ComputeCamValuesFromMatrix(matrix, eye, target, up);
		}
		break;
	case oSCineCamAnimMode::BonePositionAndBoneTarget:
		// Eye and target fall back to their defaults separately. Up is not read from either bone,
		// so before the reference transform it stays the y axis.
		if (_IsTrackIndex(m_iBone) && _IsTrackIndex(m_iTarget))
		{
			oCAnimationTrack const& eyeTrack = m_rAnim.Get()->GetTrack(unsigned(m_iBone));
			oCAnimationTrack const& targetTrack = m_rAnim.Get()->GetTrack(unsigned(m_iTarget));
			if (eyeTrack.GetKeyCount() >= 2)
			{
				ComputeMatrixFromTrack(eyeTrack, t, matrix);
				eye = matrix.GetTranslation();
			}
			if (targetTrack.GetKeyCount() >= 2)
			{
				ComputeMatrixFromTrack(targetTrack, t, matrix);
				target = matrix.GetTranslation();
			}
		}
		break;
	default:
		matrix.SetIdentity();
		ComputeMatrixFromTrack(m_oTrack, t, matrix);
		ComputeCamValuesFromMatrix(matrix, eye, target, up);
		break;
	}
	// A resolved reference object wins over the context's transform, and identity serves when
	// there is neither. m_m4Ref is the pose taken in Entering, so the path does not follow an
	// object that moves afterwards.
	oCMatrix4 const& R = m_oRefGo.Get() ? m_m4Ref : (GetCinematicContext() ? GetCinematicContext()->m_m4Transform : oCMatrix4::Identity);
	eye = R.TransformPoint(eye);
	target = R.TransformPoint(target);
	oCVec3 const turned = R.TransformVector(up);
	// A transform that flattens up to zero length would leave nothing to normalise, so the y axis
	// is used.
	up = turned.GetSquareNorm() > 0.f ? turned.GetNormalized() : oCVec3(0.f, 1.f, 0.f);
}

void oCCineBlocCamAnim::LoadData()
{
	oICineBloc::LoadData();
	// The block's own track gives the length first; an animation with at least one track then
	// replaces it with the duration of its track 0, whatever the mode.
	m_fAnimLength = m_oTrack.GetDuration();
	if (!m_rAnim.IsEmpty())
	{
		oLoadTypedResourceRef(m_rAnim);
		if (oCAnimation const* anim = m_rAnim.Get(); anim && anim->GetTrackCount() >= 1)
			m_fAnimLength = anim->GetTrack(0).GetDuration();
	}
	// A bone chosen past the animation's tracks is an error of the data;
	// no bone chosen yet shows the default camera.
	if (oCAnimation const* anim = m_rAnim.Get(); anim && m_eMode != oSCineCamAnimMode::Manual)
	{
		auto bad = [&](int index) { return index != c_iNoBone && !_IsTrackIndex(index); };
		// The target bone matters only in the two-bone mode, so a stale index there does no harm
		// in the others.
		if (bad(m_iBone) || (m_eMode == oSCineCamAnimMode::BonePositionAndBoneTarget && bad(m_iTarget)))
		{
			oCTStr<char> const path = m_rAnim.GetPath();
			oReportError("Cinematic", "camera animation %.*s: bone %d or %d past its %u tracks: the block is left out", int(path.GetLength()), path.GetPtr(), m_iBone, m_iTarget, anim->GetTrackCount());
			m_bInvalid = true;
		}
	}
	m_pHost = oCineCameraHostOf(*this);
	m_oCamera._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_oRefGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

// The modifiers must come off while m_pHost is still known, so detaching goes first.
void oCCineBlocCamAnim::UnloadData()
{
	_Detach();
	m_pHost = nullptr;
	m_oCamera.Unresolve();
	m_oRefGo.Unresolve();
	oICineBloc::UnloadData();
}

// Can be called repeatedly: both Exiting and UnloadData do, and the flag lets only the first after
// an attach remove the modifiers.
void oCCineBlocCamAnim::_Detach()
{
	if (m_bAttached && m_pHost)
	{
		m_pHost->RemoveModifier(m_oPositionModifier);
		m_pHost->RemoveModifier(m_oNearFarModifier);
	}
	m_bAttached = false;
}

void oCCineBlocCamAnim::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	if (oCGameObject const* ref = m_oRefGo.Get())
	{
		m_m4Ref.SetIdentity();
		// Without the rotation flag the path is only moved to the object's position and keeps its
		// own axes.
		m_m4Ref.SetOrientation(m_bUseRefRotation ? ref->GetRot() : oCQuaternion::Identity);
		m_m4Ref.SetTranslation(ref->GetPos());
	}
	// A block that names a camera drives that object and needs no modifiers, even if the name does
	// not resolve. The attached flag prevents adding them twice.
	if (m_bInvalid || !m_oCamera.IsEmpty() || !m_pHost || m_bAttached)
		return;
	m_oPositionModifier.m_eTransitionMode = oECameraTransitionMode::None;
	// Weight 0 keeps the previous run's position from showing until Update has filled in the new
	// values.
	m_oPositionModifier.m_fWeight = 0.f;
	m_pHost->AddModifier(m_oPositionModifier);
	m_pHost->AddModifier(m_oNearFarModifier);
	m_bAttached = true;
}

void oCCineBlocCamAnim::Exiting(oSTime const& time)
{
	_Detach();
	oICineBloc::Exiting(time);
}

void oCCineBlocCamAnim::Update(oSTime const& time)
{
	if (m_bInvalid)
		return;
	oCVec3 eye, target, up;
	ComputeCamValues(time.m_fCurrent, eye, target, up);
	// The test is on the reference being set, not resolved: while the named camera is absent
	// nothing is driven, and the game camera is not taken instead.
	if (!m_oCamera.IsEmpty())
	{
		if (oCCameraGameObject* camera = m_oCamera.Get())
		{
			camera->SetCurPos(eye);
			camera->SetTargetPosition(target);
			camera->m_fFov = m_fFov;
			camera->m_fRoll = m_fRoll;
		}
		return;
	}
	// The camera object above takes the roll as a number; the other two paths need it worked into
	// the up vector, which replaces the one from the track.
	if (m_fRoll != 0.f)
		up = oCCamera::ComputeRollUp(m_fRoll, eye, target);
	if (m_pHost)
	{
		// The intensity is used only here, as the modifier's weight. The direct path below sets
		// the camera outright.
		m_oPositionModifier.m_fWeight = GetIntensityAt(time.m_fCurrent);
		m_oPositionModifier.m_v3Position = eye;
		m_oPositionModifier.m_v3LookAt = target;
		m_oPositionModifier.m_v3Up = up;
		m_oPositionModifier.m_fFov = m_fFov;
		m_oNearFarModifier.m_oNearFar = oCFloatInterval(m_fNear, m_fFar);
		return;
	}
	if (oCCamera* camera = oCineGameCameraOf(*this))
	{
		camera->SetPos(eye);
		camera->SetLookAt(target, true);
		camera->SetRequiredUp(up);
		camera->SetHeightFovInDegree(m_fFov);
		camera->SetNear(m_fNear);
		camera->SetFar(m_fFar);
	}
}

// --- editor ----------------------------------------------------------------------------------

void oCCineBlocCamAnim::UiSetAnimRef(oCResourceRef const& ref)
{
	m_rAnim.Unload();
	m_rAnim = ref;
	// Cleared before LoadData, which judges the new animation's bones and may set it again.
	m_bInvalid = false;
	LoadData();
}

void oCCineBlocCamAnim::UiSetCamera(oCTStr<char> const& cameraName)
{
	m_oCamera.SetTargetName(cameraName);
	// Loading again resolves the new name.
	LoadData();
}

// Ten passes of pulling each inner key onto the line between its neighbours; the first and last
// keys stay fixed, so fewer than three keys leave nothing to do.
void oCCineBlocCamAnim::_SmoothKeys(bool rotation, bool position)
{
	unsigned const count = m_oTrack.GetKeyCount();
	if (count < 3)
		return;
	oCTVector<float> const times = m_oTrack.GetKeyTimes();
	oCTVector<oCAnimKeyTr> keys = m_oTrack.GetKeys();
	for (unsigned pass = 0; pass < 10; ++pass)
	{
		// Each pass reads from this copy, so a key already moved in the pass does not affect the
		// next one.
		oCTVector<oCAnimKeyTr> const copy = keys;
		for (unsigned i = 1; i + 1 < count; ++i)
		{
			float const span = times[i + 1] - times[i - 1];
			// Weighted by time: keys at 0, 1 and 4 give f = 0.25 for the middle one. Neighbours at
			// the same time would divide by zero, so the midpoint is used.
			float const f = span > 0.f ? (times[i] - times[i - 1]) / span : 0.5f;
			if (rotation)
				keys[i].m_qRotation = oCQuaternion::Slerp(copy[i - 1].m_qRotation, copy[i + 1].m_qRotation, f);
			if (position)
				keys[i].m_v3Translation = oCVec3::Lerp(copy[i - 1].m_v3Translation, copy[i + 1].m_v3Translation, f);
		}
	}
	m_oTrack.SetAllKeys(times, keys);
}

// Both ends are sampled before the keys are cleared, since the samples come from those same keys.
// The motion between them is lost.
void oCCineBlocCamAnim::ConvertTo2PointsCurve()
{
	float const duration = GetDuration();
	oCAnimKeyTr first, last;
	m_oTrack.ComputeValueAtTime(0.f, first, false);
	m_oTrack.ComputeValueAtTime(duration, last, false);
	m_oTrack.ClearKeys();
	m_oTrack.AddEndKey(0.f, first, false);
	m_oTrack.AddEndKey(duration, last, false);
}

void oCCineBlocCamAnim::_SetPointFromView(unsigned index)
{
	// Leaves a start key and an end key, so index is 0 for the first and 1 for the last.
	ConvertTo2PointsCurve();
	oCGameScene* scene = static_cast<oCGameScene*>(GetCinematicScene());
	oIGame* game = scene ? scene->GetGame() : nullptr;
	if (!game)
		return;
	// The free camera, when enabled, is the view being looked through, so its pose is the one
	// taken.
	oCCamera const& view = game->IsFreeCamEnabled() ? game->GrabFreeCamera() : game->GrabGameCamera();
	oCTVector<float> const times = m_oTrack.GetKeyTimes();
	oCTVector<oCAnimKeyTr> keys = m_oTrack.GetKeys();
	// Built with the y axis as up, so a roll of the view is not stored in the key.
	keys[index] = oCAnimKeyTr(oCQuaternion::FromAtAndUp(view.GetTarget() - view.GetPosition(), oCVec3(0.f, 1.f, 0.f)), view.GetPosition());
	m_oTrack.SetAllKeys(times, keys);
}
