/*
 * Places level objects from a timeline by writing their current position and rotation: between two
 * markers, once towards another object, or along an animation track. The move block freezes both
 * end poses in Entering, and its Update only interpolates between them. The look-at block does all
 * its work in Entering. The track block builds a reference matrix from the target's initial
 * transform in Entering, and Update passes each sampled key through it; GetTrack decides which
 * track counts, for the duration as well as for the motion.
 */
#include "CinematicGame/Objects/oObjectMoveCineBlocs.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "Kernel/Numbers/oUnit.h"
#include "Cinematic/oEase.h"
#include "Engine/Objects/oGameObject.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oEaseSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Exact, a coordinate that is not a number counting as different.
	bool Differs(oCVec3 const& a, oCVec3 const& b) { return !(a.m_fX == b.m_fX) || !(a.m_fY == b.m_fY) || !(a.m_fZ == b.m_fZ); }
	// Compares components, so q and -q count as different although they are the same rotation; the
	// rotation is then simply written on every update.
	bool Differs(oCQuaternion const& a, oCQuaternion const& b)
	{
		return !(a.m_fX == b.m_fX) || !(a.m_fY == b.m_fY) || !(a.m_fZ == b.m_fZ) || !(a.m_fW == b.m_fW);
	}

	// Positive values capped at 1; 0, negatives and NaN give 0.
	float ClampUnit(float v) { return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }
} // namespace

// --- object move ------------------------------------------------------------------------------

void oCCineBlocDummyAnim::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Object move cinematic bloc");
	meta.SetVersion(oCVersion(1, 4));
	meta.SetIcon(oIcons::Geometry);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocDummyAnim, m_fDuration, 27091056)
	->SetUnit(oCUnit::S);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocDummyAnim, m_pTarget, 27091057);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocDummyAnim, m_pPoint1, 27091058);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocDummyAnim, m_pPoint2, 27091059);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocDummyAnim, m_eEase, 27091060);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocDummyAnim, m_v3WorldOffset, 146405530);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocDummyAnim, m_qWorldRotationOffset, 146405532);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocDummyAnim, m_v3LocalOffset, 146405531);
}
oREGISTER_CLASS(oCCineBlocDummyAnim)

oCCineBlocDummyAnim::oCCineBlocDummyAnim()
	: m_pTarget(*this, oSGoPtrContext::Default), m_pPoint1(*this, oSGoPtrContext::Default), m_pPoint2(*this, oSGoPtrContext::Default)
{
}

bool oCCineBlocDummyAnim::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s) || !s.Serialize(m_fDuration, nullptr) || !m_pTarget.Serialize(s, nullptr) ||
		!m_pPoint1.Serialize(s, nullptr) || !m_pPoint2.Serialize(s, nullptr))
		return false;
	// Saving writes the newest form; loading follows the file's minor, and fields the file lacks
	// keep their current values.
	unsigned const minor = s.IsSaving() ? 4u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The old bool and the later ease share one place in the stream, and exactly one of them is
	// read. That is why the minor 4 test stands before those for 1 to 3: the tests follow the
	// stored order. A minor 2 file gives the bool, the world offset and the local offset, and no
	// rotation offset.
	if (minor <= 3)
	{
		bool eased = false;
		if (!s.Serialize(eased, nullptr))
			return false;
		m_eEase = eased ? oSEase::InOutSine : oSEase::Linear;
	}
	if (minor >= 4 && !oSTSerialize<oSEase::EType>::Serialize(s, m_eEase, nullptr))
		return false;
	if (minor >= 1 && !oSTSerialize<oCVec3>::Serialize(s, m_v3WorldOffset, nullptr))
		return false;
	if (minor >= 2 && !oSTSerialize<oCVec3>::Serialize(s, m_v3LocalOffset, nullptr))
		return false;
	if (minor >= 3 && !oSTSerialize<oCQuaternion>::Serialize(s, m_qWorldRotationOffset, nullptr))
		return false;
	// What a damaged file would carry into every pose written.
	return s.IsSaving() || (std::isfinite(m_fDuration) && oIsFinitePlacement(m_v3WorldOffset, m_qWorldRotationOffset) &&
							   oIsFinitePlacement(m_v3LocalOffset, oCQuaternion::Identity));
}

void oCCineBlocDummyAnim::BuildShortName(oCTString<char>& out) const { out += m_pTarget.GetTargetName(); }

void oCCineBlocDummyAnim::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (type != oSGameCheck::PreStart)
		return;
	m_pTarget.GameCheck(0, report, atom, 0);
	m_pPoint1.GameCheck(0, report, atom, 0);
	m_pPoint2.GameCheck(0, report, atom, 0);
	oWarnIfGoPtrNotFound(report, m_pTarget, oCTStrLiteral<char>("CineBloc Obj Anim: Unknown animated object"), 0, atom);
	oWarnIfGoPtrNotFound(report, m_pPoint1, oCTStrLiteral<char>("CineBloc Obj Anim: Unknown P1"), 0, atom);
	oWarnIfGoPtrNotFound(report, m_pPoint2, oCTStrLiteral<char>("CineBloc Obj Anim: Unknown P2"), 0, atom);
	// Entering refuses such an ease, so this warns of a block that will move nothing.
	if (m_eEase >= oSEase::Count)
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("CineBloc Obj Anim: Unknown ease"), 0, atom);
}

void oCCineBlocDummyAnim::UnloadData()
{
	// Cleared along with the pointers, so Update cannot go on with end poses from an earlier
	// entry.
	m_bValid = false;
	m_pTarget.Unresolve();
	m_pPoint1.Unresolve();
	m_pPoint2.Unresolve();
	oICineBloc::UnloadData();
}

void oCCineBlocDummyAnim::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	oCGameObject* const target = m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	oCGameObject* const p1 = m_pPoint1._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	oCGameObject* const p2 = m_pPoint2._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	if (p1 && p2)
	{
		// The world offset shifts both ends alike: a marker at (1, 0, 0) with an offset of (0, 2,
		// 0) gives (1, 2, 0). Markers that move later have no effect until the next entry.
		m_v3StartPos = p1->GetPos() + m_v3WorldOffset;
		m_v3EndPos = p2->GetPos() + m_v3WorldOffset;
		// The offset multiplies from the left, and the order matters because quaternion products
		// do not commute. It turns the marker's rotation only; the positions above are not swung
		// around by it.
		m_qStartRot = m_qWorldRotationOffset * p1->GetRot();
		m_qEndRot = m_qWorldRotationOffset * p2->GetRot();
		m_bPosDiffers = Differs(m_v3StartPos, m_v3EndPos);
		m_bRotDiffers = Differs(m_qStartRot, m_qEndRot);
		// Makes the first Update write both rotation and position, so the target reaches the
		// marker pose even when the two ends are equal.
		m_bFirstUpdate = true;
	}
	// An ease set by code past the known kinds has no curve: nothing moves.
	m_bValid = target && p1 && p2 && m_eEase < oSEase::Count;
}

void oCCineBlocDummyAnim::Update(oSTime const& time)
{
	oCGameObject* const target = m_pTarget.Get();
	if (!m_bValid || !target)
		return;
	// A block without length stands at its end.
	float const u = m_fDuration > 0.f ? ClampUnit(time.m_fCurrent / m_fDuration) : 1.f;
	// Clamped again after the ease, so a curve that overshoots stays between the markers and a NaN
	// gives the start pose. With a linear ease, a duration of 4 and time 1, u and e are both 0.25.
	float const e = ClampUnit(_oEaseValue(m_eEase, u));
	// Must come before the position, whose local offset is turned by the rotation read back from
	// the target.
	if (m_bRotDiffers || m_bFirstUpdate)
		target->SetCurRot(oCQuaternion::Slerp(m_qStartRot, m_qEndRot, e));
	if (m_bPosDiffers || m_bFirstUpdate)
	{
		// In the axes the rotation just written gives.
		oCVec3 const local = m_v3LocalOffset == oCVec3::Null ? oCVec3::Null : target->GetRot().TransformVector(m_v3LocalOffset);
		// Between x = 0 and x = 8, an e of 0.25 gives 2. The local offset is added whole, not
		// scaled by e, so it already applies at the start pose.
		target->SetCurPos(m_v3StartPos * (1.f - e) + m_v3EndPos * e + local);
	}
	// The early return above does not get here, so the full first write stays pending while there
	// is no target.
	m_bFirstUpdate = false;
}

// --- look-at ----------------------------------------------------------------------------------

void oCObjectLookAtCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Look-at cinematic bloc");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::Show);
	oREGISTER_ATTRIBUTE(meta, oCObjectLookAtCineBloc, m_pTarget, 27086858);
	oREGISTER_ATTRIBUTE(meta, oCObjectLookAtCineBloc, m_pFrom, 27086857);
	oREGISTER_ATTRIBUTE(meta, oCObjectLookAtCineBloc, m_pAt, 27086856);
}
oREGISTER_CLASS(oCObjectLookAtCineBloc)

oCObjectLookAtCineBloc::oCObjectLookAtCineBloc()
	: m_pTarget(*this, oSGoPtrContext::Default), m_pFrom(*this, oSGoPtrContext::Default), m_pAt(*this, oSGoPtrContext::Default)
{
}

bool oCObjectLookAtCineBloc::Serialize(oISerializer& s)
{
	return oICineBloc::Serialize(s) && m_pTarget.Serialize(s, nullptr) && m_pFrom.Serialize(s, nullptr) && m_pAt.Serialize(s, nullptr);
}

void oCObjectLookAtCineBloc::BuildShortName(oCTString<char>& out) const { out += m_pTarget.GetTargetName(); }

void oCObjectLookAtCineBloc::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (type != oSGameCheck::PreStart)
		return;
	m_pTarget.GameCheck(0, report, atom, 0);
	m_pFrom.GameCheck(0, report, atom, 0);
	m_pAt.GameCheck(0, report, atom, 0);
	oWarnIfGoPtrNotFound(report, m_pTarget, oCTStrLiteral<char>("Invalid target"), 0, atom);
	oWarnIfGoPtrNotFound(report, m_pFrom, oCTStrLiteral<char>("Invalid from"), 0, atom);
	oWarnIfGoPtrNotFound(report, m_pAt, oCTStrLiteral<char>("Invalid to"), 0, atom);
	// An empty from falls back to the target, as it does in Entering. Names are compared, not
	// objects, so this works before anything is resolved: target "Lamp", no from and at "Lamp"
	// gives the warning.
	if (m_pTarget.IsEmpty())
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("No target assigned"), 0, this);
	else if ((m_pFrom.IsNotEmpty() ? m_pFrom : m_pTarget).GetTargetName() == m_pAt.GetTargetName())
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("At is equal to From, no direction could be determined"), 0, this);
}

void oCObjectLookAtCineBloc::UnloadData()
{
	m_pTarget.Unresolve();
	m_pFrom.Unresolve();
	m_pAt.Unresolve();
	oIInstantCineBloc::UnloadData();
}

void oCObjectLookAtCineBloc::Entering(oSTime const& time)
{
	oIInstantCineBloc::Entering(time);
	oCGameObject* const target = m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	oCGameObject* const from = m_pFrom._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	oCGameObject* const at = m_pAt._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	// A from that cannot be found does not stop the block, because the target's own place stands
	// in for it.
	if (!target || !at)
		return;
	oCVec3 d = at->GetPos() - (from ? from : target)->GetPos();
	// The threshold below is on the square: 3.0e-6 is a distance of about 0.0017. At or under it
	// there is no usable direction and +X is taken, which also avoids dividing by zero. An offset
	// of (0, 3, 4) has the square 25 and becomes (0, 0.6, 0.8).
	float const square = d.Dot(d);
	// Also refuses a NaN length.
	d = square > 3.0e-6f ? d * (1.f / std::sqrt(square)) : oCVec3(1.f, 0.f, 0.f);
	oCMatrix4 m = oCMatrix4::Identity;
	// d must have unit length here, which both outcomes above ensure; world Y is only the
	// preferred up.
	m.SetRotationFromAtBestUp(d, oCVec3(0.f, 1.f, 0.f));
	oCQuaternion q;
	q.SetFromMatrix(m);
	target->SetCurRot(q);
}

// --- track animation --------------------------------------------------------------------------

void oCObjectTrackAnimCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Object track animation");
	meta.SetVersion(oCVersion(1, 2));
	meta.SetIcon(oIcons::Geometry);
}
oREGISTER_CLASS(oCObjectTrackAnimCineBloc)

oCObjectTrackAnimCineBloc::oCObjectTrackAnimCineBloc() : m_pTarget(*this, oSGoPtrContext::Default) {}

bool oCObjectTrackAnimCineBloc::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s) || !oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rAnimation, nullptr) ||
		!m_pTarget.Serialize(s, nullptr))
		return false;
	// The newest form is written when saving. The speed is stored at every minor, after the flags,
	// so the flags have to be read in the right form for it to be found.
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor <= 1)
	{
		bool relative = true;
		if (!s.Serialize(relative, nullptr))
			return false;
		// The single bool of older files governed position and rotation together, so both flags
		// take its value.
		m_bRelativePosition = m_bRelativeRotation = relative;
	}
	else if (!s.Serialize(m_bRelativePosition, nullptr) || !s.Serialize(m_bRelativeRotation, nullptr))
		return false;
	if (!s.Serialize(m_fSpeed, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(static_cast<oISerializable&>(m_oTrack), nullptr))
		return false;
	// A speed that is not finite would spoil every track time Update computes.
	return s.IsSaving() || std::isfinite(m_fSpeed);
}

oCAnimationTrack const* oCObjectTrackAnimCineBloc::GetTrack() const
{
	oCAnimation const* const animation = m_rAnimation.Get();
	// Also covers an animation that is named but not loaded: the own track is used until it is
	// there.
	if (!animation || animation->GetTrackCount() == 0)
		return &m_oTrack;
	// Single-key tracks are passed over: with key counts 1, 1 and 12 the third track is returned.
	// A track without keys is not skipped.
	for (oCAnimationTrack const& track : animation->GetTracks())
		if (track.GetKeyCount() != 1)
			return &track;
	// An animation with nothing but single-key tracks gives null, not the own track. Callers must
	// allow for it: GetDuration then returns 0 and Update writes nothing.
	return nullptr;
}

float oCObjectTrackAnimCineBloc::GetDuration() const
{
	oCAnimationTrack const* const track = GetTrack();
	// Written as a negated test so that a NaN speed also ends here; it keeps a zero or tiny speed
	// out of the division below.
	if (!(std::fabs(m_fSpeed) >= c_fMinSpeed) || !track)
		return 0.f;
	// A track whose last key is at 6 lasts 3 seconds at speed 2.
	return track->GetKeyCount() == 0 ? 1.f : track->GetDuration() / m_fSpeed;
}

void oCObjectTrackAnimCineBloc::SetDuration(float seconds)
{
	if (m_oTrack.GetKeyCount() > 0)
	{
		m_oTrack.ChangeLastTimeKey(seconds);
		return;
	}
	// Two equal rest keys give an empty track a length without any motion. SetDuration(4) puts
	// keys at 0 and 4, and at speed 2 GetDuration then returns 2.
	oCAnimKeyTr const rest(oCQuaternion::Identity, oCVec3::Null);
	m_oTrack.AddEndKey(0.f, rest, false);
	m_oTrack.AddEndKey(seconds, rest, false);
}

void oCObjectTrackAnimCineBloc::GetUiPoints(oCTVector<oCVec2>& points) const
{
	if (GetTrack() != &m_oTrack)
		return;
	for (float t : m_oTrack.GetKeyTimes())
		points.AddCopy(oCVec2(t, 1.f));
}

void oCObjectTrackAnimCineBloc::LoadData()
{
	oICineBloc::LoadData();
	if (!m_rAnimation.IsEmpty())
		oLoadTypedResourceRef(m_rAnimation);
	// An early attempt whose result is not checked; Entering tries again and copes with a missing
	// target.
	m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCObjectTrackAnimCineBloc::UnloadData()
{
	m_pTarget.Unresolve();
	m_rAnimation.Unload();
	oICineBloc::UnloadData();
}

void oCObjectTrackAnimCineBloc::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	oCGameObject* const target = m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	// With both flags off, Update writes the keys as they are and never reads the reference, so
	// none is built.
	if (!target || (!m_bRelativePosition && !m_bRelativeRotation))
		return;
	// Always from the initial pose, wherever an earlier block left the object.
	m_m4Reference = oCMatrix4::Identity;
	// With only the position relative, the track runs along world axes from the initial place: an
	// initial position of (10, 0, 0) and a key at (0, 0, 2) give (10, 0, 2). With only the
	// rotation relative, key positions are turned about the world origin.
	m_m4Reference.SetOrientation(m_bRelativeRotation ? target->GetInitialRot() : oCQuaternion::Identity);
	if (m_bRelativePosition)
		m_m4Reference.SetTranslation(target->GetInitialPos());
}

void oCObjectTrackAnimCineBloc::Update(oSTime const& time)
{
	oCAnimationTrack const* const track = GetTrack();
	oCGameObject* const target = m_pTarget.Get();
	if (!track || !target)
		return;
	float u = time.m_fCurrent * m_fSpeed;
	// A negative speed plays back from the animation's end; one without
	// length has no end to wrap to.
	if (u < 0.f)
		if (oCAnimation const* const animation = m_rAnimation.Get())
		{
			float const length = animation->GetDuration();
			if (length > 0.f)
			{
				// fmod keeps the sign of u, so a negative remainder is lifted by one length: with
				// a length of 4, -5 becomes -1 and then 3. The length is that of the whole
				// animation, not of the chosen track.
				u = std::fmod(u, length);
				if (u < 0.f)
					u += length;
			}
		}
	oCAnimKeyTr key(oCQuaternion::Identity, oCVec3::Null);
	if (!track->ComputeValueAtTime(u, key, true))
		return; // no keys: nothing to follow
	// The same condition under which Entering builds the reference, so a matrix left from an
	// earlier entry is not used. Keep the two in step.
	if (m_bRelativePosition || m_bRelativeRotation)
	{
		target->SetCurPos(m_m4Reference.TransformPoint(key.m_v3Translation));
		target->SetCurRot(m_m4Reference.TransformRotation(key.m_qRotation));
		return;
	}
	target->SetCurPos(key.m_v3Translation);
	target->SetCurRot(key.m_qRotation);
}

void oCObjectTrackAnimCineBloc::Exiting(oSTime const& time)
{
	// Update does nothing once the target is let go; the next entry resolves it again and rebuilds
	// the reference.
	m_pTarget.Unresolve();
	oICineBloc::Exiting(time);
}
