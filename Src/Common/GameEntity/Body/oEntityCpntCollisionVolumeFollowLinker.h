#pragma once
// The follow linker makes an entity ride what it stands on: while active,
// the first contact group of a step that its collision volume detector
// reports with another entity's collision volume, under the rider (some
// contact normal y below −m_fMinDownNormal: normals point from the rider's
// volume to the touched object), names the carrier. Every MoveTo of the
// carrier moves the rider by the same delta, and every turn of the carrier
// turns the rider's position about the carrier and, for turns up to π/4,
// its heading. A step without a supporting group drops the carrier.
//
// The detector's step runs at 199, the linker's at 198 right after it. Moves
// made by setting the carrier's position directly are not followed. A
// carrier destroyed while ridden is forgotten without touching its signals.
// Main thread only.

#include "GameEntity/Body/oEntityCpntCollisionVolumeDetector.h"
#include "Math/Vectors/oQuaternion.h"

class oCEntityCpntCollisionVolumeFollowLinkerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCollisionVolumeFollowLinkerSettings, oIEntityCpntSettings, 283956788)
public:
	static constexpr unsigned c_uMinor = 1;

	oCEntityCpntCollisionVolumeFollowLinkerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	// The picker; the threshold from minor 1 on.
	bool Serialize(oISerializer& s) override;

	oCEntityCpntPicker m_oDetector; // first found when empty
	float m_fMinDownNormal = 0.5f;
};

class oCEntityCpntCollisionVolumeFollowLinker : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCollisionVolumeFollowLinker, oIEntityCpnt, 283956789)
public:
	static constexpr int c_iStepPriority = 198;
	// Larger heading jumps in one turn move the rider but do not turn it.
	static constexpr float c_fMaxHeadingStep = 0.7853982f;

	oCEntityCpntCollisionVolumeFollowLinkerSettings const& Settings() const
	{
		return GetSettingsAs<oCEntityCpntCollisionVolumeFollowLinkerSettings>();
	}

	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	oCEntity* GetCarrier() const { return m_pCarrier; }
	void _OnCollisionDetect(oCCollisionData const& group);

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _LinkToCarrier(oCEntity& carrier);
	void _UnlinkToCurrentCarrier();
	void _CarrierMoved(oCVec3 const& from, oCVec3& to);
	void _CarrierRotated(oCQuaternion const& q);
	void _CarrierDestroyed(oCEntity&);

	oCEntityCpntCollisionVolumeDetector* m_pDetector = nullptr;
	bool m_bTouchedThisStep = false;
	oCEntity* m_pCarrier = nullptr;
	oCQuaternion m_qCarrierOrientation = oCQuaternion::Identity;
};
