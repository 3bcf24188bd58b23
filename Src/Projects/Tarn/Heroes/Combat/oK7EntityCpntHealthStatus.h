#pragma once
// oCK7EntityCpntHealthStatus: the heroes' hit points, shown in the HUD's
// heart bars. At activation it fills its bar with the maximum and the
// current health, after every hit it pushes the new current health; both
// are whole hit points (truncated). The bar is player 1's when the hero's
// controller holds the first pad, player 2's otherwise; an entity that is
// neither hero fills player 1's bar at activation and leaves the HUD alone
// on hits. Gains (healing, collectibles) update the bar where they happen.
//
// Nothing reaches the HUD while the scene has none or has not started.
// Main thread only.

#include "GameEntity/Combat/oEntityCpntHitPoint.h"

class oCK7EntityCpntHealthStatusSettings : public oCEntityCpntHitPointSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntHealthStatusSettings, oCEntityCpntHitPointSettings, 275329642)
public:
	oCK7EntityCpntHealthStatusSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	oCEntityCpntPersistentData* NewPersistentData() const override;
};

class oCK7EntityCpntHealthStatusPersistentData : public oCEntityCpntHitPointPersistentData
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntHealthStatusPersistentData, oCEntityCpntHitPointPersistentData, 275329748)
public:
	oCK7EntityCpntHealthStatusPersistentData() = default;
};

class oCK7EntityCpntHealthStatus : public oCEntityCpntHitPoint
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntHealthStatus, oCEntityCpntHitPoint, 275329641)
public:
	void OnHit(oCEntityHitData const& hit) override;

protected:
	void InternActivate() override;
};
