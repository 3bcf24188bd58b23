#pragma once
// oCDetectorGo: a placed volume that tells when its targets enter it, stay
// in it and leave it. While detection is on it sits in the scene's detector
// step (priority 40, id 8220) and tests its target list once a frame:
//
//     detector.m_oTargets.AddTargetName("level:Hero");
//     detector.m_bAllTargetsRequired = false;      // any one target is enough
//     oTestAddLog(detector.m_oCallTargetEnters, "in");
//     ...                                          // enters + is-in on the entry frame,
//                                                  // is-in every frame, leaves on exit
//
// A target counts as inside when it resolves, its GetPos expressed on the
// current axes lies inside the volume (strictly, for a box) and the
// additional condition, when the process-wide getter gave one, accepts it.
// With all targets required an empty list detects at once; without, never.
// Stop on first detection turns detection off after the first entry.
//
// Other objects use it as an interaction zone too (the sample hero aims at
// visible detectors whose detection is on and fires _TargetEnters), reading
// the current transform and the volume.
//
// The saved state holds whether detection is on and (from 1.1) whether a
// target was inside, so a load with the target inside does not enter again.
//
// Stored form (minor 3): the placed-object part, detect on start, the
// entered, inside and left signals, the volume (from minor 1), stop on
// first detection (from 2), the target list and the all-targets switch
// (from 3). Minor 0 held a box after the first field, read and dropped;
// minors up to 2 held one target, read into the list. A volume whose kind
// is unknown or whose sizes are not finite is refused. Main thread only.

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Pointers/oGoPtrList.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Logic/oSceneStepSeat.h"
#include "Game/Objects/oPosRotGo.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Reflection/oMetaTypes.h"

struct oSTime;
class oCDetectorGo;

class oCGoStateDetectorGo : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCGoStateDetectorGo, oIGoState, 115760500)
public:
	static constexpr unsigned c_uMinor = 1;
	bool Serialize(oISerializer& s) override;

	bool m_bActive = false;
	bool m_bTargetInside = false; // from 1.1
};

class oCDetectorGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCDetectorGo, oCPosRotGo, 8220)
public:
	static constexpr unsigned c_uMinor = 3;
	static constexpr int c_iStepPriority = 40;

	// Whether the candidate counts (given the detector and the candidate).
	typedef bool (*oTDetectCondition)(oCDetectorGo const& detector, oCGameObject const& candidate);
	// Gives a detector its additional condition at start (null: none).
	typedef oTDetectCondition (*oTDetectConditionGetter)(oCDetectorGo const& detector);

	oCDetectorGo();
	~oCDetectorGo() override;
	oCDetectorGo(oCDetectorGo const&) = delete;
	oCDetectorGo& operator=(oCDetectorGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GameStart() override;
	void GameStop() override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;
	// The volume at the current transform: green with a target inside,
	// yellow without, grey while off; orange outside the game.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// The current frame, the volume's local bounds.
	void GetWorldOBox(oCOBox3& box) const override;

	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 GetPos() const override { return m_v3CurPos; }
	void SetPos(oCVec3 const& pos) override { m_v3CurPos = pos; }
	oCQuaternion GetRot() const override { return m_qCurRot; }
	void SetRot(oCQuaternion const& rot) override;
	void SetCurrentPosition(oCVec3 const& pos) { SetPos(pos); }
	void SetCurrentRotation(oCQuaternion const& rot) { SetRot(rot); }
	// The current rotation and position as one matrix.
	oCMatrix4 ComputeLocalMatrix() const;
	void Scale(oCVec3 const& factor) { m_oExtent.Scale(factor); }

	void Sc_EnableDetection();
	void Sc_DisableDetection();
	bool Sc_ContainsTarget() const { return m_bDetectionEnabled && m_bTargetInside; }
	// The first entry of the list, inside or not; null when the list is not
	// resolved, empty, or its first entry finds nothing.
	oCTypedPtr Sc_GetFirstTarget() const;
	bool IsDetectionEnabled() const { return m_bDetectionEnabled; }
	bool IsTargetInside() const { return m_bTargetInside; }
	bool IsInStep() const { return m_oSeat.IsSeated(); }
	oCExtentUnion const& GetExtent() const { return m_oExtent; }
	oCExtentUnion& GrabExtent() { return m_oExtent; }

	// One test of the target list, firing nothing.
	bool Detect() const;
	// The step's update.
	void _GameUpdate(oSTime const& time);

	// Each fires its signal once, with this detector as the source.
	void _TargetEnters() { _Fire(m_oCallTargetEnters); }
	void _TargetIsIn() { _Fire(m_oCallTargetIsIn); }
	void _TargetLeaves() { _Fire(m_oCallTargetLeaves); }

	static void SetAdditionalDetectConditionGetter(oTDetectConditionGetter getter) { ms_pfConditionGetter = getter; }
	static oTDetectConditionGetter GetAdditionalDetectConditionGetter() { return ms_pfConditionGetter; }

	bool m_bDetectOnStart = true;
	bool m_bStopOnFirstDetection = false;
	bool m_bAllTargetsRequired = false;
	oCGameCallSignal m_oCallTargetEnters{*this};
	oCGameCallSignal m_oCallTargetIsIn{*this};
	oCGameCallSignal m_oCallTargetLeaves{*this};
	oCGoPtrList m_oTargets;

private:
	bool _Counts(oIGoPtr const& target) const;
	// A signal without calls has nothing to queue: no record is built (the
	// is-in signal fires every frame a target stays in).
	void _Fire(oCGameCallSignal& signal)
	{
		if (!signal.GetGameCalls().IsEmpty())
			signal.Call(oCGameCallSignalInfo(*this));
	}
	// The scene's mode asks level objects for more debug drawing.
	bool _SceneDrawsMore() const;
	void _ResetCurrentTransform();
	void _TurnOn();
	void _TurnOff();

	static inline oTDetectConditionGetter ms_pfConditionGetter = nullptr;

	oCExtentUnion m_oExtent{oCVec3(1.f, 0.5f, 1.f)};
	oCVec3 m_v3CurPos = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qCurRot = oCQuaternion::Identity;
	oCVec3 m_v3AxisX = oCVec3(1.f, 0.f, 0.f);
	oCVec3 m_v3AxisY = oCVec3(0.f, 1.f, 0.f);
	oCVec3 m_v3AxisZ = oCVec3(0.f, 0.f, 1.f);
	oTDetectCondition m_pfCondition = nullptr;
	bool m_bDetectionEnabled = false;
	bool m_bTargetInside = false;
	oCSceneStepSeat m_oSeat;
};
