/*
 * Stores reflected objects as self-describing field lists, so that data survives fields being
 * added, removed or reordered. Accesses attached to metaclasses at start-up do the work for single
 * values; oFindTextSerializationAccess picks one by type. SaveFields writes a count and one record
 * per saved field, and LoadFields matches each record to a present field by id or reads it into a
 * temporary that is dropped. Variants use the same accesses, preceded by the full id of their
 * type. Saving and loading must visit the same items in the same order, as the stream is read
 * strictly forward.
 */
#include "Serialization/oReflectionSerialization.h"

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oSubject.h"
#include "Reflection/oVariant.h"
#include "Serialization/oValueTypeSerialize.h"

void oITextSerializationAccess::StaticConstructor(oCMetaClass&) {}
void oIBinarySerializationAccess::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oITextSerializationAccess)
oREGISTER_CLASS(oIBinarySerializationAccess)

oITextSerializationAccess const* oFindTextSerializationAccess(oIMetaType const& type)
{
	// Non-class types have no access, and the check also makes the cast to oIMetaClass valid. The
	// search starts at the type itself and climbs its superclasses, so an access on a derived
	// class hides one on its base, and a class without its own uses the inherited one.
	oIMetaClass const* api = oCTRegisterClass<oITextSerializationAccess>::MetaClass();
	if (!api || type.GetItemType() != oSMetaItemType::Class)
		return nullptr;
	// Adapters installed under no aspect carry the type's default aspect or none.
	for (oIMetaClass const* meta = static_cast<oIMetaClass const*>(&type); meta; meta = meta->GetSuperClass())
		for (oIMetaAdapter const* adapter = meta->GetAdapters().m_pFirst; adapter; adapter = adapter->GetNextAdapter())
			if (adapter->GetApiMetaClass() == api)
				return static_cast<oITextSerializationAccess const*>(adapter->GetApiPtr());
	return nullptr;
}

// --- the native accesses ---------------------------------------------------------------

template <class T>
class oCTProcessTextSerializationAccess : public oITextSerializationAccess
{
public:
	bool Serialize(oISerializer& s, oCSubject const& subject, char const* name) const override
	{
		T* value = static_cast<T*>(subject.GetValue().GetData());
		return value && oSTSerialize<T>::Serialize(s, *value, name);
	}
};

// Stores a value as a nested field list, with its own count and records, instead of a compact
// form.
class oCMetaFieldsTextSerializationAccess : public oITextSerializationAccess
{
public:
	bool Serialize(oISerializer& s, oCSubject const& subject, char const*) const override
	{
		return oReflectionSerialization::SerializeFields(s, subject);
	}
};

template <class Impl>
static void _oAddTextSerializationAccess(oIMetaType const* type)
{
	// A null or non-class type is skipped without a report; its fields then find no access and
	// cannot be saved.
	if (!type || type->GetItemType() != oSMetaItemType::Class)
		return;
	oCMetaClass* meta = static_cast<oCMetaClass*>(const_cast<oIMetaType*>(type));
	meta->AddMetaAdapter(*oNew<oCTMetaAdapterImpl<oITextSerializationAccess, Impl>>(), nullptr, oIMetaItem::GetNewDynamicId(),
		oCTStr<char>());
}

static void _oCreateNativeTextSerializationAccesses(bool starting)
{
	if (!starting)
		return;
	// A saved field whose type has no access, directly or through a superclass, makes SaveField
	// fail and with it the whole object. A new native field type therefore needs a line here.
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<bool>>(oSTMetaTypeOf<bool>::Get());
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<int>>(oSTMetaTypeOf<int>::Get());
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<unsigned int>>(oSTMetaTypeOf<unsigned int>::Get());
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<long long>>(oSTMetaTypeOf<long long>::Get());
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<unsigned long long>>(oSTMetaTypeOf<unsigned long long>::Get());
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<float>>(oSTMetaTypeOf<float>::Get());
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<oCTString<char>>>(oSTMetaTypeOf<oCTString<char>>::Get());
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<oCTString<wchar_t>>>(oSTMetaTypeOf<oCTString<wchar_t>>::Get());
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<unsigned char>>(oSTMetaTypeOf<unsigned char>::Get());
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<unsigned short>>(oSTMetaTypeOf<unsigned short>::Get());
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<short>>(oSTMetaTypeOf<short>::Get());
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<oCVec2>>(oCTRegisterClass<oCVec2>::MetaClass());
	_oAddTextSerializationAccess<oCTProcessTextSerializationAccess<oCVec3>>(oCTRegisterClass<oCVec3>::MetaClass());
	// oCColor goes through its reflected fields, so those fields need accesses too.
	_oAddTextSerializationAccess<oCMetaFieldsTextSerializationAccess>(oCTRegisterClass<oCColor>::MetaClass());
}

static oCGlobalFunction g_oCreateNativeTextSerializationAccesses(&_oCreateNativeTextSerializationAccesses, oStartup::c_uNativeAccesses,
	"_oCreateNativeTextSerializationAccesses");

// --- the self-describing field list ---------------------------------------------------------

namespace
{
	// Guards the casts to oIMetaClass in SaveFields and LoadFields: only a non-empty subject of a
	// class type passes.
	bool oReflSerIsClass(oCSubject const& subject)
	{
		oIMetaType const* type = subject.GetValue().GetType();
		return type && !subject.GetValue().IsEmpty() && type->GetItemType() == oSMetaItemType::Class;
	}
} // namespace

bool oReflectionSerialization::SerializeFields(oISerializer& s, oCSubject const& subject)
{
	return s.IsSaving() ? SaveFields(s, subject) : LoadFields(s, subject);
}

bool oReflectionSerialization::SaveFields(oISerializer& s, oCSubject const& subject)
{
	if (!oReflSerIsClass(subject))
		return false;
	oIMetaClass const* meta = static_cast<oIMetaClass const*>(subject.GetValue().GetType());
	oCTVector<oIMetaField const*> fields;
	meta->GetFields(fields, true);
	// The count precedes the records, so the fields are gone through twice with the same Saved
	// test. With five fields of which three are saved, 3 is written and then three records follow.
	unsigned count = 0;
	for (oIMetaField const* f : fields)
		if (f->HasFlags(oSMetaFlags::Saved))
			++count;
	if (!s.Serialize(count, "Fields count"))
		return false;
	for (oIMetaField const* f : fields)
		if (f->HasFlags(oSMetaFlags::Saved) && !SaveField(s, subject, *f))
			return false;
	return true;
}

bool oReflectionSerialization::SaveField(oISerializer& s, oCSubject const& subject, oIMetaField const& field)
{
	oIMetaType const* type = field.GetType();
	oITextSerializationAccess const* access = type ? oFindTextSerializationAccess(*type) : nullptr;
	if (!access)
		return false;
	void* object = subject.GetValue().GetData();
	unsigned id = field.GetId();
	oCMetaTypeFullId fullId;
	type->AppendId(fullId);
	bool indexed = field._IsIndexed();
	// A record is the field id, the full type id, the indexed flag, a count for indexed fields
	// only, and then the values. LoadField reads the same sequence.
	if (!s.Serialize(id, "Field id") || !oSTSerialize<oCMetaTypeFullId>::Serialize(s, fullId, "Field type full id") ||
		!s.Serialize(indexed, "Field indexed"))
		return false;
	unsigned count = 1;
	if (indexed)
	{
		// The count comes from the object itself: an indexed field with three entries writes 3 and
		// three values, an empty one writes 0 and no value.
		count = field._GetIndexMax(object);
		if (!s.Serialize(count, "Field index max"))
			return false;
	}
	for (unsigned i = 0; i < count; ++i)
	{
		oCVariant value;
		// Values are fetched through the field's getter, whereas loading writes to the attribute's
		// address.
		if (!field._GetValue(object, value, indexed ? i : oIMetaField::c_uWholeField, 0) || value.IsEmpty())
			return false;
		oCSubject const element(value, type->GetDefaultAspect(), 0);
		if (!access->Serialize(s, element, "Field value"))
			return false;
	}
	return true;
}

bool oReflectionSerialization::LoadFields(oISerializer& s, oCSubject const& subject)
{
	if (!oReflSerIsClass(subject))
		return false;
	unsigned count = 0;
	if (!s.Serialize(count, "Fields count"))
		return false;
	// Stops at the first bad record; fields loaded before it keep their new values. A field that
	// has no record in the stream keeps the value the object already had.
	for (unsigned i = 0; i < count; ++i)
		if (!LoadField(s, subject))
			return false;
	return true;
}

bool oReflectionSerialization::LoadField(oISerializer& s, oCSubject const& subject)
{
	// The count starts at 1 because a field that is not indexed stores one value and no count.
	unsigned id = 0, count = 1;
	oCMetaTypeFullId fullId;
	bool indexed = false;
	if (!s.Serialize(id, "Field id") || !oSTSerialize<oCMetaTypeFullId>::Serialize(s, fullId, "Field type full id") ||
		!s.Serialize(indexed, "Field indexed"))
		return false;
	if (indexed && !s.Serialize(count, "Field index max"))
		return false;
	// Each stored value takes at least one byte.
	if (uint64_t(count) > s.GetBytesLeftHint() || count > oISerializer::c_uMaxVectorLength)
		return false;
	// Matching goes by id, so the order of records does not matter. For an attribute that still
	// exists its present type decides how values are read; the stored type id is consulted only
	// once the field is gone, so a changed type must keep the same stored form.
	oIMetaClass const* meta = static_cast<oIMetaClass const*>(subject.GetValue().GetType());
	oIMetaField const* field = meta->FindField(id, true);
	if (field && field->GetItemType() == oSMetaItemType::Attribute)
		return LoadAttributeValues(s, *static_cast<oIMetaAttribute const*>(field), subject.GetValue().GetData(), count);
	if (field)
		return true;
	// A removed field: read into a temporary of its stored type and dropped.
	oIMetaClass const* stored = oCMetaClassLister::GrabInstance()->TryFindMetaClassByFullId(fullId);
	// Without the stored type the length of the record is unknown and the next one cannot be
	// found, so the load fails.
	return stored && LoadDummyValues(s, *stored, count);
}

bool oReflectionSerialization::LoadAttributeValues(oISerializer& s, oIMetaAttribute const& attribute, void* object, unsigned storedCount)
{
	oIMetaType const* type = attribute.GetType();
	oITextSerializationAccess const* access = type ? oFindTextSerializationAccess(*type) : nullptr;
	if (!access)
		return false;
	if (attribute._IsIndexed())
	{
		// Reads what both sides have. With 4 entries in the object and 6 stored, 4 are read and 2
		// dropped; with 2 stored, the last 2 entries keep their values.
		unsigned const n = attribute._GetIndexMax(object);
		unsigned const read = n < storedCount ? n : storedCount;
		for (unsigned i = 0; i < read; ++i)
		{
			// The false makes the variant a reference to the element, so the access writes
			// directly into the object.
			oCVariant element(attribute.GetAddress(object, i), *type, false);
			if (!access->Serialize(s, oCSubject(element, nullptr, 0), "Field value"))
				return false;
		}
		return storedCount <= read || LoadDummyValues(s, *type, storedCount - read);
	}
	// An array stored empty has nothing for a field that is now single; its value stays.
	if (storedCount == 0)
		return true;
	oCVariant value(attribute.GetAddress(object, 0), *type, false);
	if (!access->Serialize(s, oCSubject(value, nullptr, 0), "Field value"))
		return false;
	// Covers a field that used to be indexed: of 3 stored values the first goes into the field and
	// 2 are read and dropped. Normally the remainder is 0 and nothing is read.
	return LoadDummyValues(s, *type, storedCount - 1);
}

bool oReflectionSerialization::LoadDummyValues(oISerializer& s, oIMetaType const& type, unsigned count)
{
	if (count == 0)
		return true;
	oITextSerializationAccess const* access = oFindTextSerializationAccess(type);
	if (!access)
		return false;
	void* temporary = type.CreateObject();
	if (!temporary)
		return false;
	// One temporary receives all the values in turn. The variant only refers to it, so
	// DestroyObject below is its single release, reached after a failed read as well.
	oCVariant value(temporary, type, false);
	bool ok = true;
	for (unsigned i = 0; ok && i < count; ++i)
		ok = access->Serialize(s, oCSubject(value, nullptr, 0), "Field value");
	type.DestroyObject(temporary);
	return ok;
}

// --- full type ids and variants -----------------------------------------------------------------

bool oSTSerialize<oCMetaTypeFullId>::Serialize(oISerializer& s, oCMetaTypeFullId& id, char const*)
{
	if (s.IsSaving())
	{
		unsigned count = id.GetCount();
		if (!s.Serialize(count, nullptr))
			return false;
		for (unsigned i = 0; i < count; ++i)
		{
			unsigned element = id.GetId(i);
			bool flag = id.GetFlag(i);
			if (!s.Serialize(element, nullptr) || !s.Serialize(flag, nullptr))
				return false;
		}
		return true;
	}
	// Cleared first because Append adds to what is there. A failure part-way leaves the ids read
	// so far, so callers must not use the id after false.
	id.Clear();
	unsigned count = 0;
	// The stored count is checked against the capacity before the loop runs.
	if (!s.Serialize(count, nullptr) || count > oCMetaTypeFullId::c_uMaxIds)
		return false;
	for (unsigned i = 0; i < count; ++i)
	{
		unsigned element = 0;
		bool flag = false;
		if (!s.Serialize(element, nullptr) || !s.Serialize(flag, nullptr) || !id.Append(element, flag))
			return false;
	}
	return true;
}

bool oSTSerialize<oCVariant>::Serialize(oISerializer& s, oCVariant& v, char const*)
{
	unsigned version = 0;
	if (s.IsSaving())
	{
		// An empty variant is stored as the version and a false flag, with no type or value.
		bool has = !v.IsEmpty() && v.GetType();
		if (!s.Serialize(version, nullptr) || !s.Serialize(has, nullptr))
			return false;
		if (!has)
			return true;
		oCMetaTypeFullId fullId;
		v.GetType()->AppendId(fullId);
		// Resolves the type through its full id just as loading does, so a type that could not be
		// found again already fails here.
		oIMetaType const* type = oCMetaClassLister::GrabInstance()->TryFindMetaClassByFullId(fullId);
		oITextSerializationAccess const* access = type ? oFindTextSerializationAccess(*type) : nullptr;
		if (!access || !oSTSerialize<oCMetaTypeFullId>::Serialize(s, fullId, ""))
			return false;
		return access->Serialize(s, oCSubject(v, type->GetDefaultAspect(), 0), "Value");
	}
	bool has = false;
	if (!s.Serialize(version, nullptr) || !s.Serialize(has, nullptr))
		return false;
	if (!has)
		return true;
	oCMetaTypeFullId fullId;
	if (!oSTSerialize<oCMetaTypeFullId>::Serialize(s, fullId, ""))
		return false;
	oIMetaType const* type = oCMetaClassLister::GrabInstance()->TryFindMetaClassByFullId(fullId);
	oITextSerializationAccess const* access = type ? oFindTextSerializationAccess(*type) : nullptr;
	if (!access)
		return false;
	// Reads into a local variant and moves it into v only at the end, so a failed read leaves v as
	// it was. The default value must exist first, because the access fills existing data and does
	// not create any.
	oCVariant value;
	if (!value.ConstructDefault(*type))
		return false;
	// A subject copies an owned variant: it is handed a reference instead.
	oCVariant const target(value.GetData(), *type, false);
	if (!access->Serialize(s, oCSubject(target, type->GetDefaultAspect(), 0), "Value"))
		return false;
	v = static_cast<oCVariant&&>(value);
	return true;
}
