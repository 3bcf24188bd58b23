#pragma once
// The attack position computer: an attacker's one target among the nodes
// its detector sees and, every entity step, where to stand to hit it: the
// attack position (in front of the target at the approach offset plus the
// target's radius), the target position, the flat direction to it, whether
// the attacker is within range (horizontal distance from the target's edge)
// and can reach it on its mesh. With a mesh, the attack position is where a
// walk over the mesh from the target towards it ends: never beyond a wall
// from the target. The base keeps the first detected node until
// that node's component is deactivated; derived components choose otherwise
// through _UpdateCurrentTarget. Main thread, entity step phase (priority
// 100).

#include "Detour/Requests/oDetourRequest.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"

class oCEntityCpntPathfindingProfile;
class oCEntityCpntGpn;
class oCDetourNavMeshByTiles;

class oCEntityCpntAttackPosComputerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntAttackPosComputerSettings, oIEntityCpntSettings, 272380811)
public:
	static constexpr unsigned c_uMinor = 1;

	oCEntityCpntAttackPosComputerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// Detector, min range, approach offset, max range, then (minor 1 on) the
	// profile.
	bool Serialize(oISerializer& s) override;

	oCEntityCpntPicker m_oProfilePicker;  // path-finding profile settings; empty: always reachable
	oCEntityCpntPicker m_oDetectorPicker; // positioning-node detector settings
	float m_fMinRange = 0.f;              // [Limit: >= 0] [Units: m] from the target's edge
	float m_fApproachOffset = 1.f;        // [Units: m] from the target's edge
	float m_fMaxRange = 2.f;              // [Limit: >= min] [Units: m] from the target's edge
};

class oCEntityCpntAttackPosComputer : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntAttackPosComputer, oIEntityCpnt, 272380812)
public:
	static constexpr int c_iStepPriority = 100;
	static constexpr int c_iAttackPosSignalId = 272381004;
	static constexpr int c_iTargetPosSignalId = 272381005;
	static constexpr int c_iDirectionSignalId = 272381006;
	static constexpr int c_iHasTargetSignalId = 272381007;
	static constexpr int c_iInRangeSignalId = 272381008;
	static constexpr int c_iReachableSignalId = 279638134;

	oCEntityCpntAttackPosComputerSettings const& Settings() const { return GetSettingsAs<oCEntityCpntAttackPosComputerSettings>(); }

	~oCEntityCpntAttackPosComputer() override;
	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	virtual void _UpdateCurrentTarget();
	void _DetectTarget(oCTVector<oCEntityCpntGpn*>& out, oTGpnFilter* filter);
	void _SetCurrentTarget(oCEntityCpntGpn* target);
	void _UpdateTargetPosValues();
	bool _FindPath(oCVec3 const& from, oCVec3 const& to);
	// The attack position as a walker from the target reaches it on the mesh.
	void _ProjectAttackPosition(oCVec3 const& target);
	void _ClearPath();

	oCEntityCpntGpn* GetTarget() const { return m_pTarget; }
	oCEntityCpntGpnDetector* GetDetector() const { return m_pDetector; }
	oCVec3 const& GetAttackPosition() const { return m_v3AttackPos; }
	float GetEdgeDistance() const { return m_fEdgeDistance; }
	bool IsInRange() const { return m_bInRange; }
	bool IsReachable() const { return m_bReachable; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnNavMeshChange(oCDetourNavMeshByTiles const* mesh);
	void _OnTargetDeactivated(oIEntityCpnt& target);

	oTEntityValueSignal m_oAttackPosSignal;
	oTEntityValueSignal m_oTargetPosSignal;
	oTEntityValueSignal m_oDirectionSignal;
	oTEntityValueSignal m_oHasTargetSignal;
	oTEntityValueSignal m_oInRangeSignal;
	oTEntityValueSignal m_oReachableSignal;
	oCEntityCpntGpnDetector* m_pDetector = nullptr;
	oCEntityCpntGpn* m_pTarget = nullptr;
	oCEntityCpntPathfindingProfile* m_pProfile = nullptr;
	oCDetourRequest m_oRequest;
	oCEntityCpntGpnDetector::oTNodes m_aDetected; // reused: nothing allocated per step once grown
	oCTVector<oCEntityCpntGpn*> m_aCandidates;    // reused
	oCVec3 m_v3AttackPos;
	float m_fEdgeDistance = 0.f;
	bool m_bInRange = false;
	bool m_bReachable = false;
};
