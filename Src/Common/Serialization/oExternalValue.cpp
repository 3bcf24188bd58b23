/*
 * Keeps values for reflected fields apart from the objects they will be written to. A value pairs
 * a field pointer with a variant; it is stored as field id, class id and variant, and the ids are
 * resolved to a registered field again on loading. A set owns its values and destroys them, but
 * only points at its parents. Lookups try the set's own values first and then climb the parents,
 * whereas ApplyValues writes own values alone, so an inherited value reaches an object only
 * through its own set or an override made by CreateParentValueOverride.
 */
#include "Serialization/oExternalValue.h"

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oReflectionSerialization.h"

void oCExternalValue::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCExternalValue, m_oValue, 1877)
	->AddFlags(oSMetaFlags::ReadOnly);
}

void oCExternalValueSet::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCExternalValueSet, m_vpValues, 1871);
}

oREGISTER_CLASS(oCExternalValue)
oREGISTER_CLASS(oCExternalValueSet)

// --- one value ------------------------------------------------------------------------

void oCExternalValue::CopyFrom(oCExternalValue const& other)
{
	m_pField = other.m_pField;
	// The old value is destroyed before the source is read, so other must be a different object.
	// An empty source leaves this value empty.
	m_oValue.Destruct();
	if (!other.m_oValue.IsEmpty())
		m_oValue.ConstructCopy(other.m_oValue);
}

unsigned oCExternalValue::GetMetaFieldId() const { return m_pField ? m_pField->GetId() : 0u; }

void oCExternalValue::SetMetaField(oIMetaField const& field, bool)
{
	m_pField = &field;
	m_oValue.Destruct();
	// A field without a type leaves the value empty, and CanBeApplied then answers false.
	if (field.GetType())
		m_oValue.ConstructDefault(*field.GetType());
}

void oCExternalValue::SetValue(oCVariant const& value)
{
	// The argument must not be this object's own GetValue(), which is destroyed here before the
	// copy is made.
	m_oValue.Destruct();
	if (!value.IsEmpty())
		m_oValue.ConstructCopy(value);
}

bool oCExternalValue::CanBeApplied() const
{
	// Types are compared by address and nothing is converted: an int value does not fit a float
	// field.
	return m_pField && !m_oValue.IsEmpty() && m_oValue.GetType() == m_pField->GetType();
}

bool oCExternalValue::ApplyValue(void* object) const
{
	return object && CanBeApplied() && m_pField->SetValue(object, m_oValue, oIMetaField::c_uWholeField, 0);
}

bool oCExternalValue::CanHandleField(oIMetaField const& field)
{
	oIMetaType const* type = field.GetType();
	return !field._IsIndexed() && type && type->GetItemType() == oSMetaItemType::Class && type->HasFlags(oSMetaFlags::Plain);
}

bool oCExternalValue::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// A field id is looked up within a class, so the class id is stored beside it. The order is
	// field id, class id, variant.
	unsigned fieldId = 0, classId = 0;
	if (s.IsSaving())
	{
		if (!m_pField || !m_pField->GetClass())
			return false;
		fieldId = m_pField->GetId();
		classId = m_pField->GetClass()->GetId();
	}
	if (!s.Serialize(fieldId, "") || !s.Serialize(classId, ""))
		return false;
	if (!s.IsSaving())
	{
		oIMetaClass const* owner = oCMetaClassLister::GrabInstance()->TryFindMetaClass(classId);
		oIMetaField const* field = owner ? owner->FindField(fieldId, true) : nullptr;
		// An unknown class or field fails the load before m_pField is touched.
		if (!field)
		{
			oReportError("Serialization", "external value of unknown field %u of class %u", fieldId, classId);
			return false;
		}
		m_pField = field;
	}
	return oSTSerialize<oCVariant>::Serialize(s, m_oValue, "");
}

// --- sets -------------------------------------------------------------------------------

// Takes the first occurrence of item out of list; false when absent.
template <class T>
static bool oRemoveFirst(oCTVector<T*>& list, T const* item)
{
	for (unsigned i = 0; i < list.GetLength(); ++i)
		if (list[i] == item)
		{
			list.Remove(i);
			return true;
		}
	return false;
}

bool oCExternalValueSet::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	if (!s.Serialize(m_uTargetClassId, ""))
		return false;
	// The vector owns its values, so the old ones are destroyed before new ones are read. Parent
	// links are left as they are.
	if (!s.IsSaving())
		_DeleteAllValues();
	return oSerializeOwnedPtrVector(s, m_vpValues, "");
}

void oCExternalValueSet::Clear()
{
	// Parents stay linked; RemoveAllParents drops them.
	m_uTargetClassId = 0;
	_DeleteAllValues();
}

bool oCExternalValueSet::CanApplyToMetaClass(oIMetaClass const& meta) const
{
	// Climbs from meta to its root: a set targeting a base class fits a derived class, but not the
	// reverse.
	for (oIMetaClass const* cls = &meta; cls; cls = cls->GetSuperClass())
		if (cls->GetId() == m_uTargetClassId)
			return true;
	return false;
}

// AddParent does not look for duplicates, so a parent added twice is still linked after one
// removal.
bool oCExternalValueSet::RemoveParent(oCExternalValueSet& parent) { return oRemoveFirst(m_vpParents, &parent); }

bool oCExternalValueSet::HasParent(oCExternalValueSet const& parent) const
{
	for (oCExternalValueSet const* p : m_vpParents)
		if (p == &parent)
			return true;
	return false;
}

bool oCExternalValueSet::HasAncestor(oCExternalValueSet const& ancestor) const
{
	// The recursion ends only if the parent links form no cycle; the same holds for
	// FindValueInParents.
	for (oCExternalValueSet const* p : m_vpParents)
		if (p == &ancestor || p->HasAncestor(ancestor))
			return true;
	return false;
}

oCExternalValue* oCExternalValueSet::FindValueInThis(unsigned fieldId) const
{
	// A value without a field reports id 0, so it is passed over rather than matched by a search
	// for 0.
	for (oCExternalValue* value : m_vpValues)
		if (value->GetMetaField() && value->GetMetaFieldId() == fieldId)
			return value;
	return nullptr;
}

oCExternalValue* oCExternalValueSet::FindValueInThisOrParents(unsigned fieldId) const
{
	oCExternalValue* own = FindValueInThis(fieldId);
	return own ? own : FindValueInParents(fieldId);
}

oCExternalValue* oCExternalValueSet::FindValueInParents(unsigned fieldId) const
{
	// Depth first, in the order parents were added: with parents A and B, a value from A's own
	// parent wins over one held by B.
	for (oCExternalValueSet const* parent : m_vpParents)
		if (oCExternalValue* found = parent->FindValueInThisOrParents(fieldId))
			return found;
	return nullptr;
}

oCExternalValue* oCExternalValueSet::CreateParentValueOverride(unsigned fieldId)
{
	// Meant for a field without an own value: a second one would go behind the first, which
	// FindValueInThis would keep returning.
	oCExternalValue const* inherited = FindValueInParents(fieldId);
	if (!inherited)
		return nullptr;
	oCExternalValue* own = oNew<oCExternalValue>();
	own->CopyFrom(*inherited);
	_AddValue(*own);
	return own;
}

// Only unlinks the value; destroying it falls to the caller.
bool oCExternalValueSet::_RemoveValue(oCExternalValue& value) { return oRemoveFirst(m_vpValues, &value); }

void oCExternalValueSet::_DeleteAllValues()
{
	for (oCExternalValue* value : m_vpValues)
		oISerializable::DestroyObject(value);
	m_vpValues.Clear();
}

unsigned oCExternalValueSet::ApplyValues(void* object) const
{
	unsigned applied = 0;
	for (oCExternalValue const* value : m_vpValues)
	{
		if (!value->CanBeApplied())
		{
			oIMetaField const* field = value->GetMetaField();
			oReportError("Reflection", "external value for field %u skipped: its type is not the field's type", field ? field->GetId() : 0u);
			continue;
		}
		// A null object makes each call return false, so the result is then 0.
		if (value->ApplyValue(object))
			++applied;
	}
	return applied;
}

void oCExternalValueSet::_GetVacantFields(oCTVector<oIMetaField const*>& out) const
{
	// Appends to out without clearing it. Fields covered only by a parent still count as vacant.
	if (!m_uTargetClassId)
		return;
	oIMetaClass const* target = oCMetaClassLister::GrabInstance()->TryFindMetaClass(m_uTargetClassId);
	if (!target)
		return;
	target->IterateFields(
		[&](oIMetaField const& field) {
			if (!FindValueInThis(field.GetId()))
				out.AddCopy(&field);
		},
		false);
}
