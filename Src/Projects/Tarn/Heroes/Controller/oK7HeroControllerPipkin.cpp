// Gorvald's orders to the dog: each costs a share of a gauge that refills
// over time; the dog barks when the gauge is full again.
#include "Basis/oGameReport.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCPipkinCtl;
	// Three orders of a third each leave a rounding short of the third cost
	// in float: a gauge this close to the cost still pays it.
	constexpr float c_fPipkinCostTolerance = 1e-4f;
	// Owned upgrade item that makes the gauge refill faster.
	constexpr unsigned c_uPipkinRefillUpgradeItem = 18;

	float oPipkinOrderCost(float orderCount) { return orderCount > 0.f ? 1.f / orderCount : 0.f; }
} // namespace

bool oCPipkinCtl::_PipkinCanBeUsed() const
{
	float const count = HeroSettings().m_fPipkinOrderCount;
	// No order count: no order is ever paid for.
	if (!(count > 0.f))
		return false;
	return m_fPipkinGauge + c_fPipkinCostTolerance >= oPipkinOrderCost(count);
}

void oCPipkinCtl::_PipkinOnUse()
{
	float const count = HeroSettings().m_fPipkinOrderCount;
	if (count == 0.f)
		return;
	float const gauge = m_fPipkinGauge - oPipkinOrderCost(count);
	SetPipkinGauge(gauge > 0.f ? gauge : 0.f);
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().UpdatePipkinPanel(m_bHasFirstPad, m_fPipkinGauge);
}

void oCPipkinCtl::_GiveOrderToPipkin()
{
	if (!m_bIsGorvald || !_PipkinCanBeUsed())
		return;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene || !scene->IsStarted())
		return;
	oCK7EntityCpntPipkinController* dog = scene->GetPipkinController();
	if (!dog)
	{
		oReportError("Tarn", "hero controller: an order to the dog, but the scene has no dog; the order is dropped");
		return;
	}
	if (dog->ExecuteOrder())
		_PipkinOnUse();
}

void oCPipkinCtl::_PipkinGaugeUpdate(oSTime const&)
{
	if (!m_bIsGorvald)
		return;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (m_fPipkinGauge != 1.f)
	{
		auto const& s = HeroSettings();
		float const dt = _SceneTimeRecord().m_fDelta;
		bool const inScene = scene && scene->GetProgression().m_bFullProgressionMode;
		float const fill = inScene ? s.m_fPipkinGaugeFillTimeInScene : s.m_fPipkinGaugeFillTime;
		float growth = fill > 0.f ? dt / fill : 1.f; // no fill time: full at once
		if (!inScene && scene && scene->GetUpgradeItemOwned(c_uPipkinRefillUpgradeItem))
			growth *= s.m_fPipkinGaugeUpgradeMultiplier;
		float gauge = m_fPipkinGauge + growth;
		gauge = gauge < 0.f ? 0.f : (gauge > 1.f || !(gauge == gauge) ? 1.f : gauge);
		SetPipkinGauge(gauge);
		if (gauge == 1.f && scene && scene->IsStarted() && scene->GetPipkinController())
			scene->GetPipkinController()->RequestBark();
	}
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().UpdatePipkinPanel(m_bHasFirstPad, m_fPipkinGauge);
}
