#pragma once
// oCDetectorGo: a placed volume that tells when objects enter it. While
// detection is on it is in the scene's detector step (priority 40, id 8220)
// and tests once a frame whether its targets' positions lie inside its
// volume (any one of them, or all with m_bAllTargetsRequired; an empty list
// detects exactly when all are required), firing on the transitions:
//
//     enters then is-in     the frame detection becomes true (then off for
//                           good with m_bStopOnFirstDetection)
//     is-in                 every later frame it stays true
//     leaves                the frame it becomes false
//
// Switching detection off keeps the inside flag, so switching it on again
// with the target still inside fires only is-in. Detection starts as
// m_bDetectOnStart at every start. Other objects also use it as an
// interaction zone (the sample hero aims at it and fires _TargetEnters):
//
//     oCVec3 local = detector.ComputeLocalMatrix().OrthoInvTransformPoint(p);
//     if (detector.GetExtent().ContainsPoint(local)) detector._TargetEnters();
//
// The saved detection state is not built yet.
//
// Stored form (minor 3): the placed-object part, detect on start, the
// entered, inside and left signals, the volume (from minor 1), stop on
// first detection (from 2), the target list and the all-targets switch
// (from 3). Minor 0 held a box after the first field, read and dropped;
// minors up to 2 held one target, read into the list. Main thread only.

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Pointers/oGoPtrList.h"
#include "Game/Objects/oPosRotGo.h"
#include "Math/Geometry/oExtentUnion.h"

class oCDetectorGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCDetectorGo, oCPosRotGo, 8220)
public:
	static constexpr unsigned c_uMinor = 3;

	static constexpr int c_iStepPriority = 40;

	oCDetectorGo();
	~oCDetectorGo() override;
	oCDetectorGo(oCDetectorGo const&) = delete;
	oCDetectorGo& operator=(oCDetectorGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;

	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 GetPos() const override { return m_v3CurPos; }
	void SetPos(oCVec3 const& pos) override { m_v3CurPos = pos; }
	oCQuaternion GetRot() const override { return m_qCurRot; }
	void SetRot(oCQuaternion const& rot) override { m_qCurRot = rot; }
	// The current rotation and position as one matrix.
	oCMatrix4 ComputeLocalMatrix() const;

	// On: joins the step; off: leaves it, the inside flag kept.
	void Sc_EnableDetection();
	void Sc_DisableDetection();
	bool IsDetectionEnabled() const { return m_bDetectionEnabled; }
	// Detection on and a target inside at the last detection.
	bool Sc_ContainsTarget() const { return m_bDetectionEnabled && m_bTargetInside; }
	// Whether the targets are inside now, as the step tests it.
	bool Detect() const;
	void _GameUpdate(oSTime const& time);
	oCExtentUnion const& GetExtent() const { return m_oExtent; }
	oCExtentUnion& GrabExtent() { return m_oExtent; }

	// Each fires its signal once, with this detector as the source.
	void _TargetEnters() { m_oCallTargetEnters.Call(oCGameCallSignalInfo(*this)); }
	void _TargetIsIn() { m_oCallTargetIsIn.Call(oCGameCallSignalInfo(*this)); }
	void _TargetLeaves() { m_oCallTargetLeaves.Call(oCGameCallSignalInfo(*this)); }

	bool m_bDetectOnStart = true;
	bool m_bStopOnFirstDetection = false;
	bool m_bAllTargetsRequired = false;
	oCGameCallSignal m_oCallTargetEnters{*this};
	oCGameCallSignal m_oCallTargetIsIn{*this};
	oCGameCallSignal m_oCallTargetLeaves{*this};
	oCGoPtrList m_oTargets;

private:
	oCExtentUnion m_oExtent{oCVec3(1.f, 0.5f, 1.f)};
	oCVec3 m_v3CurPos = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qCurRot = oCQuaternion::Identity;
	bool m_bDetectionEnabled = false;
	bool m_bTargetInside = false;
	oCGameScene* m_pStepScene = nullptr; // the scene whose step holds us, or null
};
