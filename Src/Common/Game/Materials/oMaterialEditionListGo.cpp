/*
 * Connects material files to editable definitions inside a level. Setting an entry's reference and
 * reading it from a level both end in _LoadAndShow, which requests the material and hands it to
 * the definition; Ui_Save later writes that definition out through the same reference. The list
 * object owns its entries through raw pointers, so its destructor and each read that gets past the
 * base part go through DestroyEntries.
 */
#include "Game/Materials/oMaterialEditionListGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRefSerialize.h"

// --- entry ---------------------------------------------------------------------------------

void oCMaterialEditionListEntry::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Material entry"));
	meta.SetIcon(oIcons::Material);
	// Registered through the setter, not the member, so a change made by way of the property also
	// loads the material.
	oREGISTER_PROPERTY(meta, oCMaterialEditionListEntry, GetMaterialRef, SetMaterialRef, 81777647)
	->SetLabel(oCTStrLiteral<char>("Material entry"));
	oREGISTER_METHOD(meta, oCMaterialEditionListEntry, Ui_Save, 81777649);
}
oREGISTER_CLASS(oCMaterialEditionListEntry)

void oCMaterialEditionListEntry::_LoadAndShow()
{
	m_pMaterial = oCMaterial::Request(m_rMaterial, oCRscRequest::DefaultMaterial);
	m_oDefinition.SetDisplayedMaterial(m_pMaterial);
}

void oCMaterialEditionListEntry::SetMaterialRef(oCTResourceRef<oCMaterial> const& ref)
{
	m_rMaterial = ref;
	// An empty reference is stored without a load: m_pMaterial and the definition keep what they
	// held.
	if (!m_rMaterial.IsEmpty())
		_LoadAndShow();
}

bool oCMaterialEditionListEntry::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rMaterial, "m_rMaterial"))
		return false;
	// Saving leaves the reference as it was, so only a read has to load.
	if (!s.IsSaving() && !m_rMaterial.IsEmpty())
		_LoadAndShow();
	return true;
}

bool oCMaterialEditionListEntry::Ui_Save()
{
	m_oDefinition.SaveMaterialToDisk(m_rMaterial);
	return false;
}

// --- list object ---------------------------------------------------------------------------

void oCMaterialEditionListGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Material edition list"));
	meta.SetIcon(oIcons::Materials);
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Render());
	oIGameObject::SetMetaClassEdition(meta, oCGameObjectEdition::Internal());
	oREGISTER_ATTRIBUTE(meta, oCMaterialEditionListGo, m_vpMaterials, 81777650);
	oREGISTER_METHOD(meta, oCMaterialEditionListGo, Ui_AddMaterial, 81777651);
}
oREGISTER_CLASS(oCMaterialEditionListGo)

oCMaterialEditionListGo::oCMaterialEditionListGo() { SetGameUpdatable(false); }

oCMaterialEditionListGo::~oCMaterialEditionListGo() { DestroyEntries(); }

void oCMaterialEditionListGo::DestroyEntries()
{
	// Entries come from CreateObjectOfClass, hence DestroyObject here. Clearing afterwards lets a
	// second call, such as the destructor's, find nothing to destroy.
	for (oCMaterialEditionListEntry* entry : m_vpMaterials)
		oISerializable::DestroyObject(entry);
	m_vpMaterials.Clear();
}

bool oCMaterialEditionListGo::Serialize(oISerializer& s)
{
	// If the base part fails, the current entries are still intact.
	if (!oCGameObject::Serialize(s))
		return false;
	// A read replaces the entries: the old ones are this object's to destroy.
	if (!s.IsSaving())
		DestroyEntries();
	return oSerializeOwnedPtrVector(s, m_vpMaterials, "m_vpMaterials");
}

bool oCMaterialEditionListGo::Ui_AddMaterial()
{
	oISerializable* object = oISerializable::CreateObjectOfClass(*oCTRegisterClass<oCMaterialEditionListEntry>::MetaClass());
	if (!object)
		return false;
	// AddCopy copies the pointer, not the entry; DestroyEntries frees it later.
	m_vpMaterials.AddCopy(static_cast<oCMaterialEditionListEntry*>(object));
	return true;
}
