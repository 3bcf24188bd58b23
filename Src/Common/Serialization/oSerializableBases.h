#pragma once
// Small abstract bases of the serializable hierarchy.

#include "Serialization/oSerializer.h"

class oCVariant;

// The stored-name target of data that named it "oIObject".
class oIApiObject : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIApiObject, oISerializable, 126890)
	oREFLECTED_ABSTRACT
public:
	void* m_pApiData = nullptr;
};

class oICollection : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oICollection, oISerializable, 6728412)
	oREFLECTED_ABSTRACT
public:
	virtual unsigned GetCollectionLength() const { return 0; }
	virtual oIMetaClass const* TryGetCollectionElementClass() const { return nullptr; }
	virtual oIMetaType const* GetCollectionElementType() const = 0;
	virtual void GetCollectionElement(int index, oCVariant& out) const {}
	// Data stored before the collection base existed names oISerializable 1.0 here.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
};

// Resolves string pointers by name; what it offers is up to the owner.
class oIStringPtrOwner
{
public:
	virtual ~oIStringPtrOwner() = default;
};

// A reference to a named object, resolved through an owner. Stored as the
// version 1 (read and not used) and the name, both unnamed.
class oIStringPtr
{
public:
	void Initialize(oIStringPtrOwner& owner) { m_pOwner = &owner; }
	oIStringPtrOwner* GetOwner() const { return m_pOwner; }
	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = name; }
	bool operator==(oIStringPtr const& o) const { return m_sName == o.m_sName; }
	bool operator!=(oIStringPtr const& o) const { return !(*this == o); }
	bool Serialize(oISerializer& s, char const* name);

private:
	oIStringPtrOwner* m_pOwner = nullptr;
	void* m_pResolved = nullptr;
	oCTString<char> m_sName;
	bool m_bFlag = false;
};
