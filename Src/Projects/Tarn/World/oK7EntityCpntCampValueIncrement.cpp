/*
 * Adds a configured number of points to the current camp when the component is activated. The
 * settings hold the category and two value pickers; Link binds a listener to each picker, and
 * InternActivate reads both listeners and passes their values to the camp area. The camp area does
 * the counting, so no total is kept here.
 */
#include "Tarn/World/oK7EntityCpntCampValueIncrement.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7CampAreaGo.h"

void oCK7EntityCpntCampValueIncrementSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Camp Value Progression"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Quest"), oIcons::K7Game));
}
oREGISTER_CLASS(oCK7EntityCpntCampValueIncrementSettings)

oCK7EntityCpntCampValueIncrementSettings::oCK7EntityCpntCampValueIncrementSettings()
{
	SetAutoDeactivate(true);
	// These defaults make an untouched component add one point to the first count.
	m_oPoints.SetOwnerAndDefaultValue(*this, 1);
	m_oSecondCount.SetOwnerAndDefaultValue(*this, false);
}

oIMetaClass const* oCK7EntityCpntCampValueIncrementSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntCampValueIncrement>::MetaClass();
}

bool oCK7EntityCpntCampValueIncrementSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// The base has just been read and may have changed this; a one-shot has to switch itself off
	// to be activated again.
	SetAutoDeactivate(true); // locked on
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oSerializeEnumInRange(s, m_eCategory, nullptr, 0, int(oSK7CampScoringCategoryType::Count)) || !s.Serialize(m_oPoints, nullptr))
		return false;
	// Data of minor 0 ends before this value, so the second count keeps its default of false.
	return minor < 1 || s.Serialize(m_oSecondCount, nullptr);
}

void oCK7EntityCpntCampValueIncrementSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oPoints.OnGameRegister();
	m_oSecondCount.OnGameRegister();
}

void oCK7EntityCpntCampValueIncrementSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oSecondCount.OnGameUnregister();
	m_oPoints.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntCampValueIncrement::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntCampValueIncrement)

void oCK7EntityCpntCampValueIncrement::Link()
{
	oIEntityCpnt::Link();
	m_oSecondCount.Init(GrabEntity(), Settings().m_oSecondCount);
	m_oPoints.Init(GrabEntity(), Settings().m_oPoints);
}

void oCK7EntityCpntCampValueIncrement::Unlink()
{
	// Listeners go before the base is unlinked, in the reverse order of Link.
	m_oPoints.Destroy();
	m_oSecondCount.Destroy();
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntCampValueIncrement::InternActivate()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	// The values are read at each activation and not cached in Link, so points that change between
	// two activations count with their value at that moment.
	if (scene && scene->m_pCampArea)
		scene->m_pCampArea->AddPointToCategory(Settings().m_eCategory, m_oPoints.GetValue().GetInt(), m_oSecondCount.GetValue().GetBool());
}
