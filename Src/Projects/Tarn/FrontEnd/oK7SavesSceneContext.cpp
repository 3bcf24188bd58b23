/*
 * Fits the general saves context to this game: it names the reflected classes of the profile,
 * settings and slot objects, and resets the game's own content after a clear or a failed load. The
 * static casts that reach those objects rely on the metaclass getters naming the same classes, so
 * a getter and its cast change together.
 */
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7SettingsProfile.h"

void oCK7SavesSceneContext::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7SavesSceneContext)

oCK7SavesSceneContext::~oCK7SavesSceneContext()
{
	// Leave while this class's choices still hold.
	if (GetScene())
		GetScene()->RemoveSceneContext(*this);
}

oIMetaClass const* oCK7SavesSceneContext::GetProfileMetaClass() const { return oCTRegisterClass<oCK7PlayerProfile>::MetaClass(); }
oIMetaClass const* oCK7SavesSceneContext::GetSettingsMetaClass() const { return oCTRegisterClass<oCK7SettingsProfile>::MetaClass(); }
oIMetaClass const* oCK7SavesSceneContext::GetProgressionSlotsMetaClass() const { return oCTRegisterClass<oCK7GameSave>::MetaClass(); }

oCK7SettingsProfile* oCK7SavesSceneContext::GetSettingsProfile() const { return static_cast<oCK7SettingsProfile*>(GetSettingsObject()); }

void oCK7SavesSceneContext::ClearAllSave()
{
	m_uClearCount++;
	oCSavesSceneContext::ClearAllSave();
	for (unsigned slot = 0; slot < GetSlotCount(); ++slot)
		static_cast<oCK7GameSave*>(GetSlotSave(slot))->m_oPlayerProgression.Reset();
	// The settings profile is left out: this override resets only progression and player profile.
	if (oCK7PlayerProfile* profile = GetPlayerProfile())
		profile->Reset();
}

void oCK7SavesSceneContext::_OnLoadFailed(oSK7SaveRequest const& request)
{
	// A failed load must not leave an object half read.
	oCSavesSceneContext::_OnLoadFailed(request);
	// Only the failed request's object is reset; a target that is neither Settings nor Slot counts
	// as the player profile.
	if (request.m_eTarget == oSK7SaveRequest::Settings)
	{
		if (oCK7SettingsProfile* settings = GetSettingsProfile())
			settings->Reset();
	}
	else if (request.m_eTarget == oSK7SaveRequest::Slot)
	{
		if (oCK7GameSave* save = static_cast<oCK7GameSave*>(GetSlotSave(request.m_uSlot)))
			save->m_oPlayerProgression.Reset();
	}
	else if (oCK7PlayerProfile* profile = GetPlayerProfile())
		profile->Reset();
}
