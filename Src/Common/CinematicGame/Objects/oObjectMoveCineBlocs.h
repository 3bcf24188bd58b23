#pragma once
// Blocks that place a level object from a timeline:
//
// - oCCineBlocDummyAnim ("Object move cinematic bloc") moves its target from
//   the pose of one marker to that of a second over its duration, along an
//   ease curve, with a world offset, an offset in the target's own axes and a
//   world rotation offset. The markers are read once, at entry.
// - oCObjectLookAtCineBloc ("Look-at cinematic bloc") turns its target once,
//   on entry, to face another object (from a third object's place, or from
//   its own). An at-vector along ±Y takes world Z as its up hint (the math
//   layer's fall-back), so the rotation stays defined.
// - oCObjectTrackAnimCineBloc ("Object track animation") drives its target
//   from an animation track (the animation's first track that is not a single
//   key, else the block's own track), in world space or relative to the
//   target's initial transform; its duration is the track's over the speed.
//
//     oCCineBlocDummyAnim& move = ...;
//     move.m_pTarget.SetTargetName("Cart");
//     move.m_pPoint1.SetTargetName("Start"); move.m_pPoint2.SetTargetName("End");
//     move.m_eEase = oSEase::InOutSine;
//
// None restores anything at its exit or after a skip: the target keeps the
// last pose written (a skip updates once at the block's end). A block whose
// objects are missing at entry, whose ease is not a known kind or whose track
// has no keys writes nothing for that entry; GameCheck names what is missing.
// Stored forms read back refuse offsets, durations and speeds that are not
// finite. Main thread only.

#include "Cinematic/oCineBloc.h"
#include "Kernel/Numbers/oMath.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oQuaternion.h"
#include "Render/Animation/oAnimation.h"

class oCCineBlocDummyAnim : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocDummyAnim, oICineBloc, 27086958)
public:
	oCCineBlocDummyAnim();
	oCCineBlocDummyAnim(oCCineBlocDummyAnim const&) = delete;

	// The block part, the duration, the three pointers, then by stored minor:
	// the old ease bool (3 and below: true "InOutSine", false "Linear"), the
	// ease (4), the world offset (1), the local offset (2), the world
	// rotation offset (3).
	bool Serialize(oISerializer& s) override;
	// The target's name.
	void BuildShortName(oCTString<char>& out) const override;
	bool CanSetDuration() const override { return true; }
	void SetDuration(float seconds) override { m_fDuration = seconds; }
	float GetDuration() const override { return m_fDuration; }
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	// The pointers let go: their objects may leave with their levels.
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;

	bool IsValid() const { return m_bValid; }

	oCTGoPtr<oCGameObject> m_pTarget;
	oCTGoPtr<oCGameObject> m_pPoint1;
	oCTGoPtr<oCGameObject> m_pPoint2;
	float m_fDuration = 5.f; // [Limit: >= 0.01] [Units: s]
	oSEase::EType m_eEase = oSEase::Linear;
	oCVec3 m_v3LocalOffset = oCVec3::Null; // [Units: m] in the target's axes
	oCVec3 m_v3WorldOffset = oCVec3::Null; // [Units: m]
	oCQuaternion m_qWorldRotationOffset = oCQuaternion::Identity;

private:
	oCVec3 m_v3StartPos = oCVec3::Null;
	oCVec3 m_v3EndPos = oCVec3::Null;
	oCQuaternion m_qStartRot = oCQuaternion::Identity;
	oCQuaternion m_qEndRot = oCQuaternion::Identity;
	bool m_bValid = false;
	bool m_bRotDiffers = false;
	bool m_bPosDiffers = false;
	bool m_bFirstUpdate = false;
};

class oCObjectLookAtCineBloc : public oIInstantCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCObjectLookAtCineBloc, oICineBloc, 27086858)
public:
	oCObjectLookAtCineBloc();
	oCObjectLookAtCineBloc(oCObjectLookAtCineBloc const&) = delete;

	// The block part, the target, from, at.
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;

	oCTGoPtr<oCGameObject> m_pTarget;
	oCTGoPtr<oCGameObject> m_pFrom;
	oCTGoPtr<oCGameObject> m_pAt;
};

class oCObjectTrackAnimCineBloc : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCObjectTrackAnimCineBloc, oICineBloc, 110991498)
public:
	// Below this magnitude the speed gives the block no length.
	static constexpr float c_fMinSpeed = 0.01f;

	oCObjectTrackAnimCineBloc();
	oCObjectTrackAnimCineBloc(oCObjectTrackAnimCineBloc const&) = delete;

	// The block part, the animation reference, the target, then by stored
	// minor: one bool for both relative flags (0 and 1) or the two flags (2),
	// the speed, the own track (1).
	bool Serialize(oISerializer& s) override;
	// The track in use, or null.
	oCAnimationTrack const* GetTrack() const;
	// 0 for a speed below c_fMinSpeed or without a track in use, 1 for a
	// track without keys, else the last key time over the speed.
	float GetDuration() const override;
	// Only when the own track is in use.
	bool CanSetDuration() const override { return GetTrack() == &m_oTrack; }
	// On the own track: its last key time becomes seconds (the speed is not
	// applied), or keys at 0 and seconds when it has none.
	void SetDuration(float seconds) override;
	// (key time, 1) per key of the own track when it is in use.
	void GetUiPoints(oCTVector<oCVec2>& points) const override;
	void LoadData() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	oCMatrix4 const& GetReferenceMatrix() const { return m_m4Reference; }

	oCTGoPtr<oCGameObject> m_pTarget;
	oCTResourceRef<oCAnimation> m_rAnimation;
	bool m_bRelativePosition = true;
	bool m_bRelativeRotation = true;
	float m_fSpeed = 1.f; // track seconds per block second; expected > 0
	oCAnimationTrack m_oTrack;

private:
	oCMatrix4 m_m4Reference = oCMatrix4::Identity;
};
