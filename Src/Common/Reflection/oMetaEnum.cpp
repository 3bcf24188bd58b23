/*
 * Implements the metaclass of enumerations, which treats an object as a signed integer of the
 * registered width and keeps a list of named values. _oInitializeEnumClass creates the metaclass
 * for a class id and sets its width before registering it. Construction, copying and comparison
 * all go through GetInt and SetInt, so they depend on that width.
 */
#include "Reflection/oMetaEnum.h"

#include "Reflection/oMetaMember.h"

oCEnumMetaClass::oCEnumMetaClass(unsigned id) : oIMetaClass(id, true, false, true, false) {}

oCEnumMetaClass::~oCEnumMetaClass()
{
	for (oCMetaEnumValue* value : m_vpValues)
		oDelete(value);
}

void oCEnumMetaClass::Clear()
{
	oIMetaItem::Clear();
	// The registry is told while the values are still in the list. Values flagged Foreign are then
	// cleared but not deleted.
	_NotifyRegistryChange(false);
	for (oCMetaEnumValue* value : m_vpValues)
	{
		value->Clear();
		if (!value->HasFlags(oSMetaFlags::Foreign))
			oDelete(value);
	}
	m_vpValues.Clear();
}

oIMetaAspect const* oCEnumMetaClass::GetDefaultAspect() const
{
	oIMetaClass const* super = GetSuperClass();
	return super ? super->GetDefaultAspect() : nullptr;
}

bool oCEnumMetaClass::DefaultConstructObject(void* object) const
{
	if (!object)
		return false;
	// A new object holds 0 even if no named value equals 0.
	SetInt(object, 0);
	return true;
}

bool oCEnumMetaClass::CopyConstructObject(void* object, void const* source) const
{
	if (!object || !source)
		return false;
	SetInt(object, GetInt(source));
	return true;
}

oIMetaClass const* oCEnumMetaClass::GetSuperClass() const
{
	// Null until the shared super class is ready, so callers must test it as GetDefaultAspect
	// does.
	oIMetaClass const* super = oCTRegisterClass<oIEnumSuperType>::MetaClass();
	return oIsMetaClassReady(super) ? super : nullptr;
}

oCMetaEnumValue* oCEnumMetaClass::AddEnumValue(unsigned valueId, int value, oCTStr<char> const& name)
{
	oCMetaEnumValue* item = oNew<oCMetaEnumValue>(valueId, value);
	item->SetName(name);
	m_vpValues.AddCopy(item);
	return item;
}

oCMetaEnumValue* oCEnumMetaClass::AddEnumValue(unsigned valueId, int value, oCTStr<char> const& name, oCTStr<char> const& label)
{
	oCMetaEnumValue* item = AddEnumValue(valueId, value, name);
	item->SetLabel(label);
	return item;
}

oCMetaEnumValue const* oCEnumMetaClass::FindEnumValue(int value) const
{
	// If two names share a value, the one added first is returned.
	for (oCMetaEnumValue const* item : m_vpValues)
		if (item->GetValue() == value)
			return item;
	return nullptr;
}

int oCEnumMetaClass::GetInt(void const* object) const
{
	// Sign-extends: a one-byte 0xFF comes back as -1.
	switch (m_uSize)
	{
	case 2: return *static_cast<int16_t const*>(object);
	case 4: return *static_cast<int32_t const*>(object);
	default: return *static_cast<int8_t const*>(object);
	}
}

void oCEnumMetaClass::SetInt(void* object, int value) const
{
	// Narrowing keeps the low bits: 300 stored in one byte becomes 44.
	switch (m_uSize)
	{
	case 2: *static_cast<int16_t*>(object) = int16_t(value); break;
	case 4: *static_cast<int32_t*>(object) = int32_t(value); break;
	default: *static_cast<int8_t*>(object) = int8_t(value); break;
	}
}

oIMetaClass* _oInitializeEnumClass(oIMetaClass*& meta, unsigned classId, size_t size, size_t align, void (*staticConstructor)(oIMetaClass&))
{
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	if (oIMetaClass* found = lister->TryFindMetaClass(classId))
		return meta = found;
	// The shared super class exists before any enumeration asks for it.
	oCTRegisterClass<oIEnumSuperType>::InitializeMetaClass();
	oCEnumMetaClass* enumMeta = oNew<oCEnumMetaClass>(classId);
	enumMeta->SetObjectSizeAndAlign(size, align);
	// Set before registration, so MetaClass() already answers while registration runs.
	meta = enumMeta;
	lister->RegisterMetaClass(*enumMeta, staticConstructor);
	return enumMeta;
}

void oIEnumSuperType::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Enum super type")); }
oREGISTER_CLASS(oIEnumSuperType)
