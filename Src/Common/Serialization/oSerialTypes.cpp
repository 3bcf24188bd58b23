/*
 * Keeps two kinds of membership consistent: fields in a class's doubly linked list and types in a
 * set's vector. Each member points back to its container, so adding it elsewhere first detaches it
 * from the old one. A destroyed field unlinks itself, and a destroyed class merely unlinks its
 * fields, while a set deletes the types it still holds.
 */
#include "Serialization/oSerialTypes.h"

#include "Kernel/Containers/oAlloc.h"

void oITreeSerializationAccess::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oITreeSerializationAccess)

oCSerialField::~oCSerialField()
{
	if (m_pOwner)
		m_pOwner->RemoveField(*this);
}

oCSerialClass::~oCSerialClass()
{
	while (m_pFirst)
		RemoveField(*m_pFirst);
}

unsigned oCSerialClass::AddField(oCSerialField& field)
{
	if (field.m_pOwner)
		field.m_pOwner->RemoveField(field);
	field.m_pPrevious = nullptr;
	// Head insertion reverses the order: adding a, then b, lists b, a.
	field.m_pNext = m_pFirst;
	if (m_pFirst)
		m_pFirst->m_pPrevious = &field;
	else
		m_pLast = &field;
	m_pFirst = &field;
	field.m_puCount = &m_uCount;
	field.m_pOwner = this;
	return ++m_uCount;
}

void oCSerialClass::RemoveField(oCSerialField& field)
{
	if (field.m_pOwner != this)
		return;
	(field.m_pPrevious ? field.m_pPrevious->m_pNext : m_pFirst) = field.m_pNext;
	(field.m_pNext ? field.m_pNext->m_pPrevious : m_pLast) = field.m_pPrevious;
	--m_uCount;
	field.m_pNext = field.m_pPrevious = nullptr;
	field.m_puCount = nullptr;
	field.m_pOwner = nullptr;
}

void oCSerialTypeSet::_AddType(oISerialType& type)
{
	// Adding a type twice keeps one entry, so Clear deletes it once.
	if (type.m_pTypeSet == this)
		return;
	if (type.m_pTypeSet)
		type.m_pTypeSet->_RemoveType(type);
	type.m_pTypeSet = this;
	m_vpTypes.AddCopy(&type);
}

bool oCSerialTypeSet::_RemoveType(oISerialType& type)
{
	for (unsigned i = 0; i < m_vpTypes.GetLength(); ++i)
		if (m_vpTypes[i] == &type)
		{
			m_vpTypes.Remove(i);
			type.m_pTypeSet = nullptr;
			return true;
		}
	return false;
}

oISerialType* oCSerialTypeSet::FindType(unsigned id) const
{
	for (oISerialType* type : m_vpTypes)
		if (type->GetId() == id)
			return type;
	return nullptr;
}

void oCSerialTypeSet::Clear()
{
	for (oISerialType* type : m_vpTypes)
	{
		type->m_pTypeSet = nullptr;
		oDelete(type);
	}
	m_vpTypes.Clear();
}
