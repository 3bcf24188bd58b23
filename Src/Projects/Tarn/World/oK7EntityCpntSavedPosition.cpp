/*
 * Keeps a place for an entity in its persistent record and puts the entity there when the
 * component is initialised. SetSavePosition and ClearSavePosition change the position, the
 * orientation and the recorded flag together, Serialize stores them, and Init reads them back
 * through GetPersistentData. The settings create the record in NewPersistentData, with the same
 * type that Init checks for.
 */
#include "Tarn/World/oK7EntityCpntSavedPosition.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

void oCK7EntityCpntSavedPositionPersistentData::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("SavedPosition Persistent Data"));
}
oREGISTER_CLASS(oCK7EntityCpntSavedPositionPersistentData)

bool oCK7EntityCpntSavedPositionPersistentData::Serialize(oISerializer& s)
{
	if (!oCEntityCpntPersistentData::Serialize(s) || !oSTSerialize<oCVec3>::Serialize(s, m_v3SavedPos, nullptr))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor < 1)
	{
		// The old form: no orientation, and the origin meant "unset".
		m_qSavedRot = oCQuaternion::Identity;
		// Derives the flag that Init relies on: (0, 2, 0) counts as recorded, (0, 0, 0) does not.
		m_bRecorded = !(m_v3SavedPos == oCVec3(0.f, 0.f, 0.f));
		return true;
	}
	return oSTSerialize<oCQuaternion>::Serialize(s, m_qSavedRot, nullptr) && s.Serialize(m_bRecorded, nullptr);
}

void oCK7EntityCpntSavedPositionPersistentData::SetSavePosition(oCVec3 const& position, oCQuaternion const& orientation)
{
	m_v3SavedPos = position;
	m_qSavedRot = orientation;
	m_bRecorded = true;
}

void oCK7EntityCpntSavedPositionPersistentData::ClearSavePosition()
{
	m_v3SavedPos = oCVec3(0.f, 0.f, 0.f);
	m_qSavedRot = oCQuaternion::Identity;
	// This is what stops Init from teleporting; the zero position alone would not, as a place at
	// the origin is valid.
	m_bRecorded = false;
}

void oCK7EntityCpntSavedPositionSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Saved Position"));
}
oREGISTER_CLASS(oCK7EntityCpntSavedPositionSettings)

oIMetaClass const* oCK7EntityCpntSavedPositionSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntSavedPosition>::MetaClass(); }

oCEntityCpntPersistentData* oCK7EntityCpntSavedPositionSettings::NewPersistentData() const
{
	return oCTRegisterClass<oCK7EntityCpntSavedPositionPersistentData>::MetaClass()->CreateObjectPtrT<oCK7EntityCpntSavedPositionPersistentData>();
}

void oCK7EntityCpntSavedPosition::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntSavedPosition)

void oCK7EntityCpntSavedPosition::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	oCEntityCpntPersistentData* record = GetPersistentData();
	// The kind test is what allows the static_cast below. With no record, or one of another kind,
	// the entity stays where it is.
	if (!record || !record->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntSavedPositionPersistentData>::MetaClass()))
		return;
	auto const& place = static_cast<oCK7EntityCpntSavedPositionPersistentData const&>(*record);
	if (place.HasSavedPosition())
		entity.Teleport(place.m_v3SavedPos, place.m_qSavedRot);
}
