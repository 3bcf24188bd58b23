#pragma once
// A sentry: holds the place it was activated at and turns, every look
// period, to the next of its angles about the facing it had when linked.
// Without any angle every activation is undone at once.

#include "Tarn/Enemies/oK7EnemyBehavior.h"
#include "Math/Vectors/oQuaternion.h"

class oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 292323070)
public:
	static constexpr unsigned c_uMinor = 1;
	oIMetaClass const* GetCpntMetaClass() const override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The base, then (minor 1 on) the period and the angles. A negative
	// period or one that is not a number is reported and taken as 0; angles
	// that are not numbers are reported and dropped.
	bool Serialize(oISerializer& s) override;
	// out[i] = the frame's forward axis turned about +y by angle i.
	void ComputeLookAtDirection(oCQuaternion const& frame, oCTVector<oCVec3>& out) const;
	oCTVector<float> m_afLookAngles; // [Units: rad] about +y, from the link-time facing
	float m_fLookPeriod = 2.f;       // [Limit: >= 0] [Units: s]
};

class oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehavior, oIK7EntityCpntEnemyBehavior, 292323069)
public:
	oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehaviorSettings const& Settings() const
	{
		return GetSettingsAs<oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehaviorSettings>();
	}
	void Link() override;
	void PreUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	unsigned GetLookIndex() const { return m_uLookIndex; }

protected:
	void InternActivate() override;

private:
	oCVec3 m_v3HomePosition = oCVec3(0.f, 0.f, 0.f);
	oCTVector<oCVec3> m_av3LookDirections;
	unsigned m_uLookIndex = 0;
	float m_fLookTimer = 0.f; // [Units: s]
};
