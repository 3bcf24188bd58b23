#pragma once
// Serial types: descriptions of types for serialization kept apart from the
// metaclasses. A type has a numeric id and belongs to one type set (which
// owns it); a serial class lists its serial fields; an instance pairs a
// type with an object.
//
//     oCSerialTypeSet types;
//     oCSerialClass* point = oNew<oCSerialClass>(7u);
//     types._AddType(*point);          // the set now owns it
//     point->AddField(x);              // fields are linked, not owned
//     types.FindType(7) == point;

#include "Serialization/oSerializer.h"

class oCSerialTypeSet;
class oCSerialClass;

// An interface of tree-shaped serialization; nothing implements it.
class oITreeSerializationAccess
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oITreeSerializationAccess, 1856089)
	oREFLECTED_KIND_ONLY public : virtual ~oITreeSerializationAccess() = default;
};

class oISerialItem
{
public:
	explicit oISerialItem(unsigned id) : m_uId(id) {}
	unsigned GetId() const { return m_uId; }

private:
	unsigned m_uId;
	void* m_pReserved = nullptr;
};

class oISerialType : public oISerialItem
{
public:
	explicit oISerialType(unsigned id) : oISerialItem(id) {}
	virtual ~oISerialType() = default;
	oISerialType(oISerialType const&) = delete;
	oISerialType& operator=(oISerialType const&) = delete;

	virtual bool Serialize(oISerializer&, char const*) { return true; }
	oCSerialTypeSet* GetTypeSet() const { return m_pTypeSet; }

private:
	friend class oCSerialTypeSet;
	oCSerialTypeSet* m_pTypeSet = nullptr;
	unsigned m_uWord = 0;
};

class oCSerialField
{
public:
	oCSerialField() = default;
	~oCSerialField();
	oCSerialField(oCSerialField const&) = delete;
	oCSerialField& operator=(oCSerialField const&) = delete;

	oCSerialClass* GetOwner() const { return m_pOwner; }
	oCSerialField* GetNext() const { return m_pNext; }

private:
	friend class oCSerialClass;
	oCSerialField* m_pNext = nullptr;
	oCSerialField* m_pPrevious = nullptr;
	unsigned* m_puCount = nullptr;
	oCSerialClass* m_pOwner = nullptr;
};

class oCSerialClass : public oISerialType
{
public:
	explicit oCSerialClass(unsigned id) : oISerialType(id) {}
	~oCSerialClass() override;

	bool Serialize(oISerializer&, char const*) override { return true; }
	// Inserts at the head (a field already in a list leaves it first); the new count.
	unsigned AddField(oCSerialField& field);
	void RemoveField(oCSerialField& field);
	unsigned GetFieldsCount() const { return m_uCount; }
	oCSerialField* GetFirstField() const { return m_pFirst; }

private:
	unsigned m_uCount = 0;
	oCSerialField* m_pFirst = nullptr;
	oCSerialField* m_pLast = nullptr;
};

class oCSerialTypeSet
{
public:
	oCSerialTypeSet() = default;
	~oCSerialTypeSet() { Clear(); }
	oCSerialTypeSet(oCSerialTypeSet const&) = delete;
	oCSerialTypeSet& operator=(oCSerialTypeSet const&) = delete;

	// The set takes ownership (a type in another set leaves it first).
	void _AddType(oISerialType& type);
	// Gives ownership back; false when the type is not in the set.
	bool _RemoveType(oISerialType& type);
	oISerialType* FindType(unsigned id) const;
	void Clear();
	unsigned GetCount() const { return m_vpTypes.GetLength(); }

private:
	oCTVector<oISerialType*> m_vpTypes;
};

struct oCSerialInstance
{
	oISerialType* m_pType = nullptr;
	void* m_pObject = nullptr;
};

class oCSerialInstanceSet
{
public:
	explicit oCSerialInstanceSet(oCSerialTypeSet const& types) : m_rTypes(types) {}
	oCSerialTypeSet const& GetTypes() const { return m_rTypes; }
	oCTVector<oCSerialInstance>& GrabInstances() { return m_voInstances; }

private:
	oCSerialTypeSet const& m_rTypes;
	oCTVector<oCSerialInstance> m_voInstances;
};
