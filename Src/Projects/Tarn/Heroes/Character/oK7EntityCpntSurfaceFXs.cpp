/*
 * Maps kinds of ground to effect components of the same entity and activates the one that matches.
 * The settings own a list of entries, each pairing a surface kind with a picker; the component
 * looks up the picker by kind, resolves it on its entity and then plays or inspects the effect
 * found. A footstep takes the kind from the ground state that the character physics stored when it
 * landed. Pickers are registered and unregistered together with the settings, and entries added or
 * removed in between are brought into line one by one.
 */
#include "Tarn/Heroes/Character/oK7EntityCpntSurfaceFXs.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"

// --- entry ------------------------------------------------------------------------------------

void oCK7SurfaceFx::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Surface FX");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7SurfaceFx)

bool oCK7SurfaceFx::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	return oSerializeEnumInRange(s, m_eSurfaceFlag, nullptr, 0, oSSurfaceFlag::Count) && s.Serialize(m_oFxPicker, nullptr);
}

void oCK7SurfaceFx::SetOwner(oIEntityCpntSettings& owner)
{
	m_oFxPicker.SetOwner(owner);
	// Restricts the choice to effect components, which is what the cast in _FindFx relies on.
	m_oFxPicker.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntFxSettings>::MetaClass(), false);
}

// --- settings ---------------------------------------------------------------------------------

void oCK7EntityCpntSurfaceFXsSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Surface FXs");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7EntityCpntSurfaceFXsSettings)

oCK7EntityCpntSurfaceFXsSettings::~oCK7EntityCpntSurfaceFXsSettings()
{
	for (unsigned i = m_aSurfaceFxs.GetLength(); i-- > 0;)
		if (m_aSurfaceFxs[i])
			oISerializable::DestroyObject(m_aSurfaceFxs[i]);
}

oIMetaClass const* oCK7EntityCpntSurfaceFXsSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntSurfaceFXs>::MetaClass();
}

bool oCK7EntityCpntSurfaceFXsSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	if (!s.IsSaving())
		for (oCK7SurfaceFx* entry : m_aSurfaceFxs)
			if (entry)
				oISerializable::DestroyObject(entry);
	bool const ok = oSerializeOwnedPtrVector(s, m_aSurfaceFxs, nullptr);
	for (oCK7SurfaceFx* entry : m_aSurfaceFxs)
		if (entry)
			entry->SetOwner(*this);
	return ok;
}

void oCK7EntityCpntSurfaceFXsSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCK7SurfaceFx* entry : m_aSurfaceFxs)
		if (entry)
		{
			// The entry gets its actual owner before its picker registers; OnGameUnregister undoes
			// the two in the opposite order and leaves the base for last.
			entry->SetActualOwner(this);
			entry->m_oFxPicker.OnGameRegister();
		}
}

void oCK7EntityCpntSurfaceFXsSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCK7SurfaceFx* entry : m_aSurfaceFxs)
		if (entry)
		{
			entry->m_oFxPicker.OnGameUnregister();
			entry->SetActualOwner(nullptr);
		}
	oIEntityCpntSettings::OnGameUnregister(owner);
}

oCEntityCpntPicker const* oCK7EntityCpntSurfaceFXsSettings::GrabCpntPicker(oSSurfaceFlag::EType kind) const
{
	for (oCK7SurfaceFx const* entry : m_aSurfaceFxs)
		if (entry && entry->m_eSurfaceFlag == kind)
			return &entry->m_oFxPicker;
	return nullptr;
}

// The new entry goes to the end of the list, so an earlier entry of the same kind keeps winning
// the lookup.
oCK7SurfaceFx* oCK7EntityCpntSurfaceFXsSettings::Ui_AddEntryClass(oIMetaClass const& cls)
{
	if (!cls.IsKindOf(*oCTRegisterClass<oCK7SurfaceFx>::MetaClass()))
		return nullptr;
	oCK7SurfaceFx* entry = cls.CreateObjectPtrT<oCK7SurfaceFx>();
	if (!entry)
		return nullptr;
	entry->SetOwner(*this);
	// Settings that already have an owner are past OnGameRegister, so the entry catches up here on
	// what that call did for the others.
	if (GetOwnerSettings())
	{
		entry->SetActualOwner(this);
		entry->m_oFxPicker.OnGameRegister();
	}
	m_aSurfaceFxs.AddCopy(entry);
	return entry;
}

void oCK7EntityCpntSurfaceFXsSettings::Ui_RemoveIndexedGenerator(unsigned index)
{
	if (index >= m_aSurfaceFxs.GetLength())
		return;
	oCK7SurfaceFx* entry = m_aSurfaceFxs[index];
	// Taken out of the list before it is destroyed, so no lookup can meet a dead entry. An index
	// past the end is ignored, and a null entry is just removed.
	m_aSurfaceFxs.Remove(index);
	if (!entry)
		return;
	if (GetOwnerSettings())
		entry->m_oFxPicker.OnGameUnregister();
	oISerializable::DestroyObject(entry);
}

// --- component --------------------------------------------------------------------------------

void oCK7EntityCpntSurfaceFXs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntSurfaceFXs)

oCEntityCpntFx* oCK7EntityCpntSurfaceFXs::_FindFx(oSSurfaceFlag::EType kind) const
{
	oCEntityCpntPicker const* picker = Settings().GrabCpntPicker(kind);
	if (!picker || !GetEntity())
		return nullptr;
	return static_cast<oCEntityCpntFx*>(picker->GetCpnt(*GetEntity(), *oCTRegisterClass<oCEntityCpntFx>::MetaClass()));
}

bool oCK7EntityCpntSurfaceFXs::PlayFx(oSSurfaceFlag::EType kind)
{
	oCEntityCpntFx* fx = _FindFx(kind);
	if (!fx)
		return false;
	SafeActivate(fx);
	return true;
}

oCScheduledVfx* oCK7EntityCpntSurfaceFXs::GrabVfxPtr(oSSurfaceFlag::EType kind) const
{
	oCEntityCpntFx const* fx = _FindFx(kind);
	if (!fx)
		return nullptr;
	// Set-ups with nothing running are skipped: with 0, 2 and 1 running effects, the first effect
	// of the second set-up is returned.
	for (oCEntityCpntFxSetupRt const* rt : fx->GetSetupRts())
		if (!rt->GetRunning().IsEmpty())
			return rt->GetRunning()[0];
	return nullptr;
}

oCTVector<oCEntityCpntFxSetupRt*> const* oCK7EntityCpntSurfaceFXs::GrabFxSetupRts(oSSurfaceFlag::EType kind) const
{
	oCEntityCpntFx const* fx = _FindFx(kind);
	// Points at the component's own list, not a copy, so it must not be kept longer than the
	// component.
	return fx ? &fx->GetSetupRts() : nullptr;
}

bool oCK7EntityCpntSurfaceFXs::PlayFootStepFx(oCEntity& entity)
{
	oCK7EntityCpntPhysic const* physic = static_cast<oCK7EntityCpntPhysic const*>(
		entity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntPhysic>::MetaClass(), oCHashId(), false));
	// A negative surface flag means no known kind of ground, so it must be turned away before the
	// cast to the enumeration.
	if (!physic || !physic->m_bOnGround || physic->m_iGroundSurfaceFlag < 0)
		return false;
	oCK7EntityCpntSurfaceFXs* fxs = static_cast<oCK7EntityCpntSurfaceFXs*>(
		entity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntSurfaceFXs>::MetaClass(), oCHashId(), false));
	return fxs && fxs->PlayFx(oSSurfaceFlag::EType(physic->m_iGroundSurfaceFlag));
}
