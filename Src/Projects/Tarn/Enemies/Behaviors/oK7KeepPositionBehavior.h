#pragma once
// A guard: holds the place where it was linked, faces the way it faced
// then, and walks home only once pushed farther than the leave distance.

#include "Tarn/Enemies/oK7EnemyBehavior.h"


class oCK7EntityCpntKeepPositionEnemyBehaviorSettings : public oIK7EntityCpntEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntKeepPositionEnemyBehaviorSettings, oIK7EntityCpntEnemyBehaviorSettings, 274530596)
public:
	static constexpr unsigned c_uMinor = 0;
	oIMetaClass const* GetCpntMetaClass() const override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The base, then the stored position.
	bool Serialize(oISerializer& s) override;
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f); // drawn only: the guard holds where it is linked
};

class oCK7EntityCpntKeepPositionEnemyBehavior : public oIK7EntityCpntEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntKeepPositionEnemyBehavior, oIK7EntityCpntEnemyBehavior, 274530600)
public:
	void Link() override;
	void PreUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	oCK7EntityCpntKeepPositionEnemyBehaviorSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntKeepPositionEnemyBehaviorSettings>(); }
	oCVec3 const& GetHomePosition() const { return m_v3HomePosition; }
	oCVec3 const& GetHomeDirection() const { return m_v3HomeDirection; }

protected:
	void InternActivate() override;

private:
	oCVec3 m_v3HomePosition = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3HomeDirection = oCVec3(0.f, 0.f, 0.f);
};
