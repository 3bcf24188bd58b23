/*
 * Feeds one entity's hit points to a gauge on the scene's HUD. Link finds the hit-point component
 * and listens to its change signal, and activation registers the bar and joins the pre-update.
 * From then on position and fill take separate paths: the pre-update moves the bar, the signal
 * refreshes its fill. The bar itself keeps no value, since ComputeRatio works it out from the
 * component on request.
 */
#include "Tarn/FrontEnd/oK7EntityCpntDisplayedLifeBar.h"

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntDisplayedLifeBarSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Displayed Life Bar"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Tarn Controller"), oCTStrLiteral<char>("")));
}
oREGISTER_CLASS(oCK7EntityCpntDisplayedLifeBarSettings)

oIMetaClass const* oCK7EntityCpntDisplayedLifeBarSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntDisplayedLifeBar>::MetaClass();
}

bool oCK7EntityCpntDisplayedLifeBarSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// Saving writes the current layout; loading follows the stored minor, and data of minor 0 ends
	// after the base, leaving the height untouched.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return minor < 1 || s.Serialize(m_fLifeBarHeight, nullptr);
}

void oCK7EntityCpntDisplayedLifeBar::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntDisplayedLifeBar)

oCK7BasicHud* oCK7EntityCpntDisplayedLifeBar::_Hud() const
{
	oCK7GameScene* scene = oK7GetScene(*this);
	return scene && scene->GrabHud().IsCreated() ? &scene->GrabHud() : nullptr;
}

float oCK7EntityCpntDisplayedLifeBar::ComputeRatio() const
{
	if (m_pHitPoint == nullptr)
		return 0.f;
	float const max = m_pHitPoint->GetMaxHitPoint();
	// The negated test also catches a NaN maximum, which a plain "max <= 0" would let through to
	// the division.
	if (!(max > 0.f))
		return 0.f;
	float const ratio = m_pHitPoint->GetHitPoint() / max;
	// 150 of 100 gives 1.5 and returns 1; -20 of 100 returns 0, and so does a NaN ratio, which
	// fails the first comparison.
	return ratio > 0.f ? (ratio < 1.f ? ratio : 1.f) : 0.f;
}

void oCK7EntityCpntDisplayedLifeBar::Link()
{
	oIEntityCpnt::Link();
	m_pHitPoint = static_cast<oCEntityCpntHitPoint*>(
		GrabEntity().FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false));
	if (m_pHitPoint)
		m_pHitPoint->m_oChangedSignal.Add(this, &oCK7EntityCpntDisplayedLifeBar::_OnHitPointChange);
}

void oCK7EntityCpntDisplayedLifeBar::Unlink()
{
	// The listener goes first, while the pointer still leads to the signal.
	if (m_pHitPoint)
		m_pHitPoint->m_oChangedSignal.Remove(this, &oCK7EntityCpntDisplayedLifeBar::_OnHitPointChange);
	m_pHitPoint = nullptr;
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntDisplayedLifeBar::InternActivate()
{
	if (oCK7BasicHud* hud = _Hud())
		hud->AddDisplayedLifeBar(*this);
	ConnectToPreUpdate(c_iPreUpdatePriority);
}

void oCK7EntityCpntDisplayedLifeBar::InternDeactivate()
{
	// Must name the priority used to connect.
	DisconnectToPreUpdate(c_iPreUpdatePriority);
	if (oCK7BasicHud* hud = _Hud())
		hud->RemoveDisplayedLifeBar(*this);
}

void oCK7EntityCpntDisplayedLifeBar::PreUpdate(oSTime const&)
{
	if (oCK7BasicHud* hud = _Hud())
		hud->UpdateDisplayedLifeBarPosition(*this);
}

void oCK7EntityCpntDisplayedLifeBar::_OnHitPointChange(oCEntityCpntHitPoint&)
{
	// The listener lasts from Link to Unlink, so this can also run while the bar is inactive.
	if (oCK7BasicHud* hud = _Hud())
		hud->UpdateDisplayedLifeBar(*this);
}
