#pragma once
// External values: a value for one reflected field of a class, kept apart
// from any object of it. A set gathers the values for one target class and
// inherits the values of its parent sets (not owned, not stored; their
// owner links them again after loading).
//
//     oCExternalValueSet set;
//     set.SetTargetMetaClassId(oCFoo::c_uClassId);
//     oCExternalValue* speed = oNew<oCExternalValue>();
//     speed->SetMetaField(*meta.FindField(c_uSpeedId, true), true);  // default value of the field's type
//     speed->SetValue(oCVariant(&fast, *oGetMetaType<float>(), false));
//     set._AddValue(*speed);
//     set.ApplyValues(&foo);  // values of another type than their field are skipped and reported

#include "Reflection/oVariant.h"
#include "Serialization/oSerializer.h"

class oIMetaField;

class oCExternalValue : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCExternalValue, oISerializable, 1868)
public:
	oCExternalValue() = default;
	oCExternalValue(oCExternalValue const& other) : oISerializable(other) { CopyFrom(other); }
	oCExternalValue& operator=(oCExternalValue const&) = delete;

	bool Serialize(oISerializer& s) override;
	void CopyFrom(oCExternalValue const& other);

	unsigned GetMetaFieldId() const;
	oIMetaField const* GetMetaField() const { return m_pField; }
	// The field, and a new default value of its type owned by the variant.
	void SetMetaField(oIMetaField const& field, bool resetValue = true);
	void SetValue(oCVariant const& value);
	oCVariant const& GetValue() const { return m_oValue; }
	// False, writing nothing, unless the value can be applied.
	bool ApplyValue(void* object) const;
	// A field is set and the value holds data of exactly the field's type.
	bool CanBeApplied() const;
	// Not indexed, and of a plain type (native or enumeration).
	static bool CanHandleField(oIMetaField const& field);

private:
	oIMetaField const* m_pField = nullptr;
	oCVariant m_oValue;
};

class oCExternalValueSet : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCExternalValueSet, oISerializable, 1869)
public:
	oCExternalValueSet() = default;
	oCExternalValueSet(oCExternalValueSet const&) = delete;
	oCExternalValueSet& operator=(oCExternalValueSet const&) = delete;
	~oCExternalValueSet() override { _DeleteAllValues(); }

	bool Serialize(oISerializer& s) override;
	void Clear();

	unsigned GetTargetMetaClassId() const { return m_uTargetClassId; }
	void SetTargetMetaClassId(unsigned classId) { m_uTargetClassId = classId; }
	bool CanApplyToMetaClass(oIMetaClass const& meta) const;

	void AddParent(oCExternalValueSet& parent) { m_vpParents.AddCopy(&parent); }
	bool RemoveParent(oCExternalValueSet& parent);
	void RemoveAllParents() { m_vpParents.Clear(); }
	bool HasParent(oCExternalValueSet const& parent) const;
	bool HasAncestor(oCExternalValueSet const& ancestor) const;

	oCExternalValue* FindValueInThis(unsigned fieldId) const;
	oCExternalValue* FindValueInThisOrParents(unsigned fieldId) const;
	oCExternalValue* FindValueInParents(unsigned fieldId) const;
	// A new own value copying the inherited one; null when no parent covers the field.
	oCExternalValue* CreateParentValueOverride(unsigned fieldId);

	void _AddValue(oCExternalValue& value) { m_vpValues.AddCopy(&value); }
	bool _RemoveValue(oCExternalValue& value);
	void _DeleteAllValues();

	// Own values in order; a value that does not fit its field (its type
	// changed since it was stored) is skipped and reported. The number of
	// values written.
	unsigned ApplyValues(void* object) const;
	void _GetVacantFields(oCTVector<oIMetaField const*>& out) const;

	oCTVector<oCExternalValue*> const& GetValues() const { return m_vpValues; }

private:
	unsigned m_uTargetClassId = 0;
	oCTVector<oCExternalValueSet*> m_vpParents;
	oCTVector<oCExternalValue*> m_vpValues;
};
