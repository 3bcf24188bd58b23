/*
 * Scales an entity by a live float: the settings hold the value picker, and the component
 * multiplies the scale it captured at Link by what its listener reports. Link opens the listener
 * and Unlink closes it, while the change callback is hooked only between activation and
 * deactivation, so an inactive component leaves the entity alone.
 */
#include "GameEntity/Look/oEntityCpntEntityScaleModifier.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"

void oCEntityCpntEntityScaleModifierSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entity Scale Modifier");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCEntityCpntEntityScaleModifierSettings)

oCEntityCpntEntityScaleModifierSettings::oCEntityCpntEntityScaleModifierSettings() { m_oScaleValuePicker.SetOwnerAndDefaultValue(*this, 1.f); }

oIMetaClass const* oCEntityCpntEntityScaleModifierSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntEntityScaleModifier>::MetaClass();
}

bool oCEntityCpntEntityScaleModifierSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oScaleValuePicker, "m_oScaleValuePicker");
}

void oCEntityCpntEntityScaleModifierSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oScaleValuePicker.OnGameRegister();
}

void oCEntityCpntEntityScaleModifierSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oScaleValuePicker.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component --------------------------------------------------------------------------------

void oCEntityCpntEntityScaleModifier::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntEntityScaleModifier)

void oCEntityCpntEntityScaleModifier::Link()
{
	oIEntityCpnt::Link();
	// Captured here and not on activation, so factors never compound: with a base of 2 and a
	// factor of 3 the entity shows 6, and a second activation gives 6 again.
	m_v3BaseScale = GrabEntity().GetScale();
	m_oScale.Init(GrabEntity(), GetSettingsAs<oCEntityCpntEntityScaleModifierSettings>().m_oScaleValuePicker);
}

void oCEntityCpntEntityScaleModifier::Unlink()
{
	m_oScale.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oScale.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntEntityScaleModifier::InternActivate()
{
	m_oScale.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntEntityScaleModifier::_UpdateEntityScale));
	// The callback reports later changes only, so the current value is applied by hand.
	_UpdateEntityScale(m_oScale.GetValue());
}

void oCEntityCpntEntityScaleModifier::InternDeactivate()
{
	// Unhooked before the restore, otherwise a later value change would rescale an entity whose
	// modifier is off.
	m_oScale.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	GrabEntity().SetScale(m_v3BaseScale);
}

// The listener holds the new value already; only its float counts.
void oCEntityCpntEntityScaleModifier::_UpdateEntityScale(oCEntityValueUnion const&)
{
	GrabEntity().SetScale(m_v3BaseScale * m_oScale.GetValue().GetFloat());
}
