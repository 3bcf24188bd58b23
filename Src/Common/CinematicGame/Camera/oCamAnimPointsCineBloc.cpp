/*
 * Plays a camera move between a start and an end eye and target, or along curves, and hands the
 * result to a camera modifier host or, without one, straight to the game camera. Serialize fills
 * the fields and settles whether the block is inert; LoadData finds the host and resolves the
 * object pointers. Entering attaches the modifiers, Update turns time into eased progress, a shot,
 * a fade weight and a camera, and Exiting or UnloadData detaches. A static counter shared through
 * oCCameraSceneContext is raised and lowered in step with m_bCounted. The editor functions at the
 * end write the current view back into the block.
 */
#include "CinematicGame/Camera/oCamAnimPointsCineBloc.h"

#include <cmath>

#include "Cinematic/oCinematic.h"
#include "Cinematic/oEase.h"
#include "CinematicGame/Camera/oCamRootCineBlocs.h"
#include "Engine/App/oGame.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "Game/Cameras/oCurve3dGo.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Vectors/oQuaternion.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Fades of this length or shorter count as absent, which also keeps them from being used as a
	// divisor.
	constexpr float c_fNoFade = 1e-7f;
	// Compared with a squared length, so vectors shorter than about 0.0017 have no usable
	// direction.
	constexpr float c_fShortSquare = 3e-6f;

	// Falls back to +Z for a vector too short to normalise; one that is not a number fails the
	// comparison and takes the same path.
	oCVec3 oShotDir(oCVec3 const& v) { return v.GetSquareNorm() > c_fShortSquare ? v * (1.f / v.GetNorm()) : oCVec3(0.f, 0.f, 1.f); }
	oCQuaternion oShotRot(oCVec3 const& v) { return oCQuaternion::FromAtAndUp(oShotDir(v), oCVec3(0.f, 1.f, 0.f)); }
	float oLerpF(float a, float b, float x) { return a * (1.f - x) + b * x; }
	// Overshooting curves and values that are not numbers end in [0, 1].
	float oClampEased(float e) { return e > 0.f ? (e < 1.f ? e : 1.f) : 0.f; }
	// Update tests each vector with this before anything reaches a camera.
	bool oFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }

	// A stored value the block cannot play: reported, the block left inert.
	void oRefuse(oISerializer& s, char const* what, int value, bool& invalid)
	{
		// The name is printed with an explicit length, so the format does not rely on a
		// terminating zero.
		oCTStr<char> const source = s.GetDebugDataSourceName();
		oReportError("Cinematic", "%.*s: camera point animation %s (%d): the block is left out", int(source.GetLength()), source.GetPtr(), what, value);
		// Only ever set, never cleared, so one refusal survives the valid fields read after it.
		invalid = true;
	}

	// An easing stored as an int: one out of range is kept out and reported.
	bool oReadEase(oISerializer& s, oSEase::EType& ease, bool& invalid, char const* what)
	{
		// Starts from the present value, so the same call writes it when saving and replaces it
		// when loading.
		int value = int(ease);
		if (!s.Serialize(value, nullptr))
			return false;
		if (!s.IsSaving())
		{
			// A refused value leaves the previous ease in place, so the enum never holds an index
			// outside its range.
			if (value < 0 || value >= int(oSEase::Count))
				oRefuse(s, what, value, invalid);
			else
				ease = oSEase::EType(value);
		}
		// A refusal still counts as a successful read: the stream stays aligned and the fields
		// behind it load normally.
		return true;
	}
} // namespace

char const* oSCamAnimShot::GetLabel(unsigned value)
{
	// Indexed by the enum's value, so the order here must follow oSCamAnimShot; a new entry
	// without a label would leave a null pointer in the array.
	static char const* const s_aszLabels[Count] = {"Linear", "Orbit", "Rotation", "Lateral Tracking Shot", "Distance Tracking Shot", "Static", "Orbit With Target Movement", "Spline"};
	return value < Count ? s_aszLabels[value] : "";
}

void oCCamAnimPointsCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera point animation");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Camera);
	oSTMetaTypeOf<oCTGoPtrImpl<oCGameObject>>::Get();
	oSTMetaTypeOf<oCTGoPtrImpl<oCCurve3dGo>>::Get();
}
oREGISTER_CLASS(oCCamAnimPointsCineBloc)

oCCamAnimPointsCineBloc::oCCamAnimPointsCineBloc()
	: oIDurationCineBloc(1.f), m_oRefGo(*this, oSGoPtrContext::Default), m_oStartEyeGo(*this, oSGoPtrContext::Default),
	  m_oStartTargetGo(*this, oSGoPtrContext::Default), m_oEndEyeGo(*this, oSGoPtrContext::Default), m_oEndTargetGo(*this, oSGoPtrContext::Default),
	  m_oEyeCurveGo(*this, oSGoPtrContext::Default), m_oTargetCurveGo(*this, oSGoPtrContext::Default)
{
}

// Gives back the count of a block destroyed while still entered; otherwise the shared counter
// would stay raised for good.
oCCamAnimPointsCineBloc::~oCCamAnimPointsCineBloc()
{
	if (m_bCounted)
		--oCCameraSceneContext::s_iForceExtentValuesCounter;
}

// Stored minors: 0 holds the two eyes each followed by a quaternion (read,
// dropped) and no targets; up to 7 one bool for the ease (true InOutSine,
// false Linear); up to 8 the end field of view is the start one; up to 12
// the forced near/far is the near/far.
bool oCCamAnimPointsCineBloc::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s))
		return false;
	// Saving writes the current layout; loading follows the minor stored with the data, and each
	// from() test below opens the fields that minor introduced. The order of the reads is the file
	// format.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	auto from = [minor](unsigned first) { return minor >= first; };
	bool invalid = false;
	if (minor == 0)
	{
		// Both quaternions are read into the same throwaway variable just to move the stream past
		// them.
		oCQuaternion dropped;
		if (!oSTSerialize<oCVec3>::Serialize(s, m_v3StartEye, nullptr) || !oSTSerialize<oCQuaternion>::Serialize(s, dropped, nullptr) ||
			!oSTSerialize<oCVec3>::Serialize(s, m_v3EndEye, nullptr) || !oSTSerialize<oCQuaternion>::Serialize(s, dropped, nullptr))
			return false;
	}
	else if (!oSTSerialize<oCVec3>::Serialize(s, m_v3StartEye, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3StartTarget, nullptr) ||
			 !oSTSerialize<oCVec3>::Serialize(s, m_v3EndEye, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, m_v3EndTarget, nullptr))
		return false;
	if (from(8))
	{
		if (!oReadEase(s, m_eEase, invalid, "ease out of range"))
			return false;
	}
	else
	{
		bool smooth = true;
		if (!s.Serialize(smooth, nullptr))
			return false;
		m_eEase = smooth ? oSEase::InOutSine : oSEase::Linear;
	}
	if (!s.Serialize(m_fStartFov, nullptr) || !s.Serialize(m_fStartRoll, nullptr) || !s.Serialize(m_fEndRoll, nullptr))
		return false;
	if (from(2) && (!s.Serialize(m_bOverrideNearFar, nullptr) || !oSTSerialize<oCFloatInterval>::Serialize(s, m_oNearFar, nullptr)))
		return false;
	if (from(3) && !s.Serialize(m_fFadeIn, nullptr))
		return false;
	if (from(4) && (!oSTSerialize<oCTriBool>::Serialize(s, m_bFog, nullptr) || !oSTSerialize<oCFloatInterval>::Serialize(s, m_oFogRange, nullptr) ||
					   !oSTSerialize<oCColor>::Serialize(s, m_oFogColor, nullptr)))
		return false;
	if (from(5) && !s.Serialize(m_fFadeOut, nullptr))
		return false;
	if (from(6) && !s.Serialize(m_bRelativeToCinematic, nullptr))
		return false;
	if (from(7) && !m_oRefGo.Serialize(s, nullptr))
		return false;
	if (from(9))
	{
		// Goes through an int, so a stored value can be checked before it becomes an enum.
		int shot = int(m_eShot);
		if (!m_oStartEyeGo.Serialize(s, nullptr) || !m_oStartTargetGo.Serialize(s, nullptr) || !m_oEndEyeGo.Serialize(s, nullptr) ||
			!m_oEndTargetGo.Serialize(s, nullptr) || !s.Serialize(shot, nullptr) || !s.Serialize(m_bKeepStartDistance, nullptr) ||
			!s.Serialize(m_fDistance, nullptr) || !s.Serialize(m_fEndFov, nullptr) || !s.Serialize(m_bUseGoPositions, nullptr))
			return false;
		if (!s.IsSaving())
		{
			// The shot keeps its previous value when refused, as with the eases.
			if (shot < 0 || shot >= int(oSCamAnimShot::Count))
				oRefuse(s, "shot out of range", shot, invalid);
			else
				m_eShot = oSCamAnimShot::EType(shot);
		}
	}
	else if (!s.IsSaving())
		m_fEndFov = m_fStartFov;
	if (from(10) && (!oReadEase(s, m_eFadeInEase, invalid, "fade-in ease out of range") || !oReadEase(s, m_eFadeOutEase, invalid, "fade-out ease out of range") ||
						!s.Serialize(m_bFadeInFromGameCamera, nullptr)))
		return false;
	if (from(12) && (!s.Serialize(m_bForceExtentValues, nullptr) || !oSTSerialize<oCVec2>::Serialize(s, m_v2Extent, nullptr)))
		return false;
	if (from(13))
	{
		if (!oSTSerialize<oCFloatInterval>::Serialize(s, m_oExtentNearFar, nullptr))
			return false;
	}
	else if (!s.IsSaving())
		m_oExtentNearFar = m_oNearFar;
	if (from(14) && (!m_oEyeCurveGo.Serialize(s, nullptr) || !m_oTargetCurveGo.Serialize(s, nullptr)))
		return false;
	if (from(15) && (!s.Serialize(m_bEyeFollowsTargetCurve, nullptr) || !s.Serialize(m_bOrbitToEndEye, nullptr)))
		return false;
	// The checks below concern loaded data, so saving leaves m_bInvalid as it was.
	if (s.IsSaving())
		return true;
	// The 0 only fills the value slot of the message.
	if (!std::isfinite(m_fStartFov) || !std::isfinite(m_fEndFov))
		oRefuse(s, "field of view that is not a number", 0, invalid);
	// Assigned rather than accumulated, so loading good data again makes a refused block playable.
	m_bInvalid = invalid;
	return true;
}

bool oCCamAnimPointsCineBloc::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oIDurationCineBloc::OnLoadingChangedClassHierarchy(info))
		return true;
	// Only data stored as version 1.1 gets the rename below; other versions are left unhandled
	// here.
	if (info.m_oVersion != oSClassInfo(1, 1))
		return false;
	return info.HandleClassNameChange("oCCineBlocCamAnimPoints", ClassName());
}

// Moves the four stored points only; assigned objects and curves stay where they are.
void oCCamAnimPointsCineBloc::OffsetBloc3dPosition(oCVec3 const& offset)
{
	m_v3StartEye = m_v3StartEye + offset;
	m_v3StartTarget = m_v3StartTarget + offset;
	m_v3EndEye = m_v3EndEye + offset;
	m_v3EndTarget = m_v3EndTarget + offset;
}

// --- positions -------------------------------------------------------------------------------

oCVec3 oCCamAnimPointsCineBloc::_ComputePos(oCVec3 const& local) const
{
	// The reference object wins over the cinematic's transform, and a point with neither is taken
	// as a world position. A block marked relative but without a context also keeps the point as
	// stored.
	if (oCGameObject const* ref = m_oRefGo.Get())
		return ref->ComputeCurWorldPosition(local);
	if (m_bRelativeToCinematic)
		if (oCCinematicContext const* context = GetCinematicContext())
			return context->m_m4Transform.TransformPoint(local);
	return local;
}

oCVec3 oCCamAnimPointsCineBloc::_BasePos(oCTGoPtr<oCGameObject> const& go, oCVec3 const& stored) const
{
	if (!m_bUseGoPositions)
		return _ComputePos(stored);
	// In this mode an unassigned object stands for the local origin, not for the stored vector.
	// Either way the point is still placed by _ComputePos.
	oCGameObject const* object = go.Get();
	return _ComputePos(object ? object->GetPos() : oCVec3(0.f, 0.f, 0.f));
}

// These four are evaluated again at every call, so a shot follows objects that move while it
// plays.
oCVec3 oCCamAnimPointsCineBloc::GetCamStartEye() const { return _BasePos(m_oStartEyeGo, m_v3StartEye); }
oCVec3 oCCamAnimPointsCineBloc::GetCamStartTgt() const { return _BasePos(m_oStartTargetGo, m_v3StartTarget); }
oCVec3 oCCamAnimPointsCineBloc::GetCamEndEye() const { return _BasePos(m_oEndEyeGo, m_v3EndEye); }
oCVec3 oCCamAnimPointsCineBloc::GetCamEndTgt() const { return _BasePos(m_oEndTargetGo, m_v3EndTarget); }

// --- the shot --------------------------------------------------------------------------------

float oCCamAnimPointsCineBloc::ComputeProgress(float t) const
{
	float const x = t / GetDuration();
	// Written so that a NaN falls to 0. With a zero duration, t = 0 gives 0/0 and so progress 0,
	// while a later t gives infinity and so 1. With a duration of 4, t = 1 gives 0.25 before
	// easing.
	float const u = x > 0.f ? (x < 1.f ? x : 1.f) : 0.f;
	return oClampEased(_oEaseValue(m_eEase, u));
}

// W is the eased progress from ComputeProgress, 0 at the start and 1 at the end. Both outputs are
// in placed coordinates.
void oCCamAnimPointsCineBloc::ComputeShot(float W, oCVec3& eye, oCVec3& target) const
{
	oCVec3 const SE = GetCamStartEye(), ST = GetCamStartTgt();
	oCVec3 EE = GetCamEndEye(), ET = GetCamEndTgt();
	// Here a and b point from the eye to the centre at the start and the end. The direction is
	// slerped and the length handled apart, so the eye swings round instead of cutting through.
	// With lengths 4 and 8 at W = 0.5 the eye is 6 away, or 4 when the start distance is kept.
	auto orbit = [&](oCVec3 const& a, oCVec3 const& b, oCVec3 const& centre) {
		oCQuaternion const q = oCQuaternion::Slerp(oShotRot(a), oShotRot(b), W);
		float const L = m_bKeepStartDistance ? a.GetNorm() : oLerpF(a.GetNorm(), b.GetNorm(), W);
		target = centre;
		eye = centre - q.ComputeAt() * L;
	};
	switch (m_eShot)
	{
	// Both ends look at the start target, so the end target plays no part.
	case oSCamAnimShot::Orbit: orbit(ST - SE, ST - EE, ST); break;
	case oSCamAnimShot::Rotation:
	{
		oCQuaternion const q = oCQuaternion::Slerp(oShotRot(ST - SE), oShotRot(ET - SE), W);
		eye = SE;
		// Only the direction matters here, so the target sits one unit from a fixed eye, and the
		// end eye is unused.
		target = SE + q.ComputeAt();
		break;
	}
	case oSCamAnimShot::LateralTrackingShot:
		// Replaces the end eye so that the eye-to-target offset stays constant. With the start eye
		// at (0,0,0), start target (0,0,5) and end target (3,0,5), the eye ends at (3,0,0) and the
		// view never turns.
		EE = SE - ST + ET;
		eye = oCVec3::Lerp(SE, EE, W);
		target = oCVec3::Lerp(ST, ET, W);
		break;
	case oSCamAnimShot::DistanceTrackingShot:
	{
		// A positive distance moves towards the start target, a negative one away. The target is
		// carried one unit ahead of the eye, so the view does not flip when the eye passes the
		// start target.
		oCVec3 const d = oShotDir(ST - SE);
		eye = SE + d * (m_fDistance * W);
		target = eye + d;
		break;
	}
	case oSCamAnimShot::Static:
		eye = SE;
		target = ST;
		break;
	// The centre itself travels, and b is measured at the end pair, so the eye arrives at the end
	// eye unless the start distance is kept.
	case oSCamAnimShot::OrbitWithTargetMovement: orbit(ST - SE, ET - EE, oCVec3::Lerp(ST, ET, W)); break;
	case oSCamAnimShot::Spline:
	{
		// Without the curves it needs, the shot leaves eye and target at the origin. The eye curve
		// is needed only when the eye does not follow the target curve.
		eye = target = oCVec3(0.f, 0.f, 0.f);
		oCCurve3dGo const* targetCurve = m_oTargetCurveGo.Get();
		oCCurve3dGo const* eyeCurve = m_oEyeCurveGo.Get();
		if (!targetCurve || (!eyeCurve && !m_bEyeFollowsTargetCurve))
			break;
		oCLine3d const& line = targetCurve->GetCurveLine();
		target = line.LerpPositionOnLine(W);
		if (!m_bEyeFollowsTargetCurve)
		{
			eye = eyeCurve->GetCurveLine().LerpPositionOnLine(W);
			break;
		}
		// Offset from the start eye to the curve's first point, so that at W = 0 the eye stands
		// exactly on the start eye.
		oCVec3 const a = line.LerpPositionOnLine(0.f) - SE;
		if (!m_bOrbitToEndEye)
		{
			// The eye keeps that offset unturned and runs parallel to the curve.
			eye = target - a;
			break;
		}
		// The same offset at the curve's end; blending from a to b brings the eye to the end eye,
		// unless the start distance is kept.
		oCVec3 const b = line.LerpPositionOnLine(1.f) - EE;
		oCQuaternion const q = oCQuaternion::Slerp(oShotRot(a), oShotRot(b), W);
		float const L = m_bKeepStartDistance ? a.GetNorm() : oLerpF(a.GetNorm(), b.GetNorm(), W);
		eye = target - q.ComputeAt() * L;
		break;
	}
	default:
		eye = oCVec3::Lerp(SE, EE, W);
		target = oCVec3::Lerp(ST, ET, W);
		break;
	}
}

float oCCamAnimPointsCineBloc::ComputeFadeWeight(float t) const
{
	float const D = GetDuration();
	float w = 1.f;
	// A fade-in from the game camera is left out because Update blends the camera values
	// themselves; fading the weight too would apply it twice.
	if (m_fFadeIn > c_fNoFade && t < m_fFadeIn && !m_bFadeInFromGameCamera)
		w = oClampEased(_oEaseValue(m_eFadeInEase, std::min(t / m_fFadeIn, 1.f)));
	if (m_fFadeOut > c_fNoFade && t > D - m_fFadeOut)
	{
		// Share of the fade-out still to run. With a duration of 10, a fade-out of 2 and t = 9 it
		// is 0.5, and a linear ease gives a weight of 0.5. Where the two fades overlap, this
		// weight replaces the fade-in's.
		float const x = std::min((D - t) / m_fFadeOut, 1.f);
		float const e = _oEaseValue(m_eFadeOutEase, 1.f - x);
		// An ease that is not a number fails the comparison and leaves the full weight.
		w = e > 0.f ? 1.f - std::min(e, 1.f) : 1.f;
	}
	return w;
}

// --- play ------------------------------------------------------------------------------------

void oCCamAnimPointsCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	m_pHost = oCineCameraHostOf(*this);
	// The same seven pointers are released in UnloadData; a new one has to join both lists.
	for (oIGoPtr* ptr : {static_cast<oIGoPtr*>(&m_oRefGo), static_cast<oIGoPtr*>(&m_oStartEyeGo), static_cast<oIGoPtr*>(&m_oStartTargetGo),
			 static_cast<oIGoPtr*>(&m_oEndEyeGo), static_cast<oIGoPtr*>(&m_oEndTargetGo), static_cast<oIGoPtr*>(&m_oEyeCurveGo),
			 static_cast<oIGoPtr*>(&m_oTargetCurveGo)})
		ptr->_TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

// Can be called repeatedly: the two flags make each part run once per Entering, so Exiting
// followed by UnloadData does not lower the counter twice.
void oCCamAnimPointsCineBloc::_Detach()
{
	if (m_bCounted)
	{
		--oCCameraSceneContext::s_iForceExtentValuesCounter;
		m_bCounted = false;
	}
	if (m_bAttached && m_pHost)
	{
		m_pHost->RemoveModifier(m_oPositionModifier);
		// Near/far and fog are optional, so the host is asked. The settings may have been edited
		// since Entering and would not tell what was really added.
		if (m_pHost->HasModifier(m_oNearFarModifier))
			m_pHost->RemoveModifier(m_oNearFarModifier);
		if (m_pHost->HasModifier(m_oFogModifier))
			m_pHost->RemoveModifier(m_oFogModifier);
	}
	m_bAttached = false;
}

void oCCamAnimPointsCineBloc::UnloadData()
{
	// A block unloaded while entered would leave the shadows forced.
	_Detach();
	for (oIGoPtr* ptr : {static_cast<oIGoPtr*>(&m_oRefGo), static_cast<oIGoPtr*>(&m_oStartEyeGo), static_cast<oIGoPtr*>(&m_oStartTargetGo),
			 static_cast<oIGoPtr*>(&m_oEndEyeGo), static_cast<oIGoPtr*>(&m_oEndTargetGo), static_cast<oIGoPtr*>(&m_oEyeCurveGo),
			 static_cast<oIGoPtr*>(&m_oTargetCurveGo)})
		ptr->Unresolve();
	// Cleared only after _Detach, which needs the host to remove the modifiers.
	m_pHost = nullptr;
	oIDurationCineBloc::UnloadData();
}

void oCCamAnimPointsCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	// The base has already been entered, so an inert block still follows the normal enter and exit
	// sequence.
	if (m_bInvalid)
		return;
	// The flag keeps a second Entering without an Exiting from counting twice.
	if (m_bForceExtentValues && !m_bCounted)
	{
		++oCCameraSceneContext::s_iForceExtentValuesCounter;
		m_bCounted = true;
	}
	if (m_pHost && !m_bAttached)
	{
		// The weight is exactly what Update writes: no transition of its own.
		m_oPositionModifier.m_eTransitionMode = oECameraTransitionMode::None;
		// Stays without effect until the first Update has written a real position.
		m_oPositionModifier.m_fWeight = 0.f;
		m_pHost->AddModifier(m_oPositionModifier);
		if (m_bOverrideNearFar)
		{
			// Copied once on entry, so with a host later changes to near/far or fog show only
			// after the block is entered again.
			m_oNearFarModifier.m_oNearFar = m_oNearFar;
			m_pHost->AddModifier(m_oNearFarModifier);
		}
		// Three states: undefined adds no fog modifier, while true and false both add one, false
		// to switch fog off.
		if (!m_bFog.IsUndefined())
		{
			m_oFogModifier.m_oFogRange = m_oFogRange;
			m_oFogModifier.m_oFogColor = m_oFogColor;
			m_oFogModifier.m_bEnabled = m_bFog.IsTrue();
			m_pHost->AddModifier(m_oFogModifier);
		}
		m_bAttached = true;
	}
	if (oCCamera const* camera = oCineGameCameraOf(*this))
	{
		// The view at entry is the fixed starting point that Update blends from when fading in
		// from the game camera.
		m_v3SavedEye = camera->GetPosition();
		m_v3SavedTarget = camera->GetTarget();
		m_fSavedFov = camera->GetHeightFovInDegree();
	}
}

void oCCamAnimPointsCineBloc::Exiting(oSTime const& time)
{
	_Detach();
	oIDurationCineBloc::Exiting(time);
}

void oCCamAnimPointsCineBloc::Update(oSTime const& time)
{
	if (m_bInvalid)
		return;
	float const t = time.m_fCurrent;
	float const W = ComputeProgress(t);
	float const roll = oLerpF(m_fStartRoll, m_fEndRoll, W);
	float fov = oLerpF(m_fStartFov, m_fEndFov, W);
	oCVec3 eye, target;
	ComputeShot(W, eye, target);
	if (m_bForceExtentValues)
	{
		// These statics are shared by all blocks and rewritten at each update, so with several
		// forcing blocks the last one updated decides.
		oCCameraSceneContext::s_v2NearFar = oCVec2(m_oExtentNearFar.m_fMin, m_oExtentNearFar.m_fMax);
		oCCameraSceneContext::s_v2Extent = m_v2Extent;
	}
	if (m_pHost)
	{
		if (m_bFadeInFromGameCamera && m_fFadeIn > c_fNoFade && t < m_fFadeIn)
		{
			// Blends from the saved view to the live shot. With a 2 s fade-in and a linear ease, t
			// = 0.5 gives a quarter of the way, with the modifier at full weight unless a fade-out
			// has begun.
			float const i = oClampEased(_oEaseValue(m_eFadeInEase, std::min(t / m_fFadeIn, 1.f)));
			eye = oCVec3::Lerp(m_v3SavedEye, eye, i);
			target = oCVec3::Lerp(m_v3SavedTarget, target, i);
			fov = oLerpF(m_fSavedFov, fov, i);
		}
		// Computed after the blend because the up vector depends on the final eye and target.
		oCVec3 const up = oCCamera::ComputeRollUp(roll, eye, target);
		// A shot that is not a number (a reference object gone wild) writes
		// nothing rather than a camera that cannot draw.
		float const w = ComputeFadeWeight(t);
		bool const finite = oFinite(eye) && oFinite(target) && oFinite(up) && std::isfinite(fov);
		// Weight 0 takes the modifier out of play for this update, while its last good values stay
		// in place.
		m_oPositionModifier.m_fWeight = finite ? w : 0.f;
		if (finite)
		{
			m_oPositionModifier.m_v3Position = eye;
			m_oPositionModifier.m_v3LookAt = target;
			m_oPositionModifier.m_v3Up = up;
			m_oPositionModifier.m_fFov = fov;
		}
		return;
	}
	// Without a host there is no weight to blend with, so the fades do nothing here and the shot
	// is written to the camera in full.
	oCCamera* camera = oCineGameCameraOf(*this);
	oCVec3 const up = oCCamera::ComputeRollUp(roll, eye, target);
	if (!camera || !oFinite(eye) || !oFinite(target) || !oFinite(up) || !std::isfinite(fov))
		return;
	camera->SetPos(eye);
	camera->SetLookAt(target, true);
	camera->SetRequiredUp(up);
	camera->SetHeightFovInDegree(fov);
	// No modifier carries these in direct mode, so they are set again at each update.
	if (m_bOverrideNearFar)
	{
		camera->SetNear(m_oNearFar.m_fMin);
		camera->SetFar(m_oNearFar.m_fMax);
	}
	if (!m_bFog.IsUndefined())
	{
		camera->SetFog(m_bFog.IsTrue(), m_oFogRange.m_fMin, m_oFogRange.m_fMax);
		camera->SetFogColor(m_oFogColor);
	}
}

// --- editor ----------------------------------------------------------------------------------

namespace
{
	// The view the designer is looking through: the free camera while it is enabled, otherwise the
	// game camera. Null without a scene or a game, and the callers then change nothing.
	oCCamera const* oViewCameraOf(oICineBloc const& bloc)
	{
		oCGameScene* scene = static_cast<oCGameScene*>(bloc.GetCinematicScene());
		oIGame* game = scene ? scene->GetGame() : nullptr;
		if (!game)
			return nullptr;
		return game->IsFreeCamEnabled() ? &game->GrabFreeCamera() : &game->GrabGameCamera();
	}
} // namespace

void oCCamAnimPointsCineBloc::_WriteCameraPoint(bool start)
{
	oCCamera const* view = oViewCameraOf(*this);
	if (!view)
		return;
	oCVec3 const eye = view->GetPosition(), target = view->GetTarget();
	// An orbit's end keeps its start target; a lateral shot's end keeps its
	// start eye's offset.
	bool const writeEye = start || m_eShot != oSCamAnimShot::LateralTrackingShot;
	bool const writeTarget = start || m_eShot != oSCamAnimShot::Orbit;
	// References, so the code below serves both ends without repeating itself.
	oCTGoPtr<oCGameObject>& eyeGo = start ? m_oStartEyeGo : m_oEndEyeGo;
	oCTGoPtr<oCGameObject>& targetGo = start ? m_oStartTargetGo : m_oEndTargetGo;
	oCVec3& eyeV = start ? m_v3StartEye : m_v3EndEye;
	oCVec3& targetV = start ? m_v3StartTarget : m_v3EndTarget;
	if (writeEye)
	{
		// When object positions are in use the assigned object is moved and the stored vector left
		// alone; with no object assigned nothing is written.
		if (!m_bUseGoPositions)
			eyeV = eye;
		else if (oCGameObject* go = eyeGo.Get())
			go->SetInitPos(eye);
	}
	if (writeTarget)
	{
		if (!m_bUseGoPositions)
			targetV = target;
		else if (oCGameObject* go = targetGo.Get())
			go->SetInitPos(target);
	}
}

void oCCamAnimPointsCineBloc::UiSetStartEyeAndTarget()
{
	if (m_eShot == oSCamAnimShot::Spline)
	{
		oPlatform::MessageBoxOk("UiSetStartEyeAndTarget not implemented for Spline", "Message");
		return;
	}
	_WriteCameraPoint(true);
}

void oCCamAnimPointsCineBloc::UiSetEndEyeAndTarget()
{
	// Shots whose end is not a plain eye and target pair are handled apart or refused with a
	// message.
	switch (m_eShot)
	{
	case oSCamAnimShot::Rotation: oPlatform::MessageBoxOk("SetEndEyeAndTarget not implemented for Rotation", "Message"); return;
	case oSCamAnimShot::Spline: oPlatform::MessageBoxOk("SetEndEyeAndTarget not implemented for Spline", "Message"); return;
	// This shot stores a travel distance instead of an end point. If the start eye is 10 from its
	// target and the view is 4 from its own, the result is 6, which ComputeShot plays as a move
	// forward.
	case oSCamAnimShot::DistanceTrackingShot:
		if (oCCamera const* view = oViewCameraOf(*this))
			m_fDistance = (GetCamStartEye() - GetCamStartTgt()).GetNorm() - (view->GetPosition() - view->GetTarget()).GetNorm();
		return;
	default: _WriteCameraPoint(false); return;
	}
}

void oCCamAnimPointsCineBloc::UiCopyPositionV3ToGo()
{
	// The platform's box asks the designer in a window (yes without a window
	// in command-line mode, no without a display).
	if (!oPlatform::MessageBoxYesNo("The V3 positions will be set on the assigned game objects, are you sure?", "Confirm"))
		return;
	// Pairs each object with its stored vector, in a fixed order, so one loop can copy all four.
	struct
	{
		oCTGoPtr<oCGameObject>* m_pGo;
		oCVec3 const* m_pValue;
	} const pairs[] = {{&m_oStartEyeGo, &m_v3StartEye}, {&m_oStartTargetGo, &m_v3StartTarget}, {&m_oEndEyeGo, &m_v3EndEye}, {&m_oEndTargetGo, &m_v3EndTarget}};
	// Points without an assigned object are skipped, and the stored vectors stay unchanged.
	for (auto const& pair : pairs)
		if (oCGameObject* go = pair.m_pGo->Get())
			go->SetInitPos(*pair.m_pValue);
}

void oCCamAnimPointsCineBloc::UiSetStartFov()
{
	// Takes only the field of view; eye and target are left as they are.
	if (oCCamera const* view = oViewCameraOf(*this))
		m_fStartFov = view->GetHeightFovInDegree();
}

void oCCamAnimPointsCineBloc::UiSetEndFov()
{
	if (oCCamera const* view = oViewCameraOf(*this))
		m_fEndFov = view->GetHeightFovInDegree();
}
