/*
 * Builds, copies and releases the type, pointer and ownership flag that make up a variant. The
 * construct methods run Destruct first, so an old owned value is destroyed before a new one is
 * stored. Copying, creating and destroying objects is left to the meta type.
 */
#include "Reflection/oVariant.h"

#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaTypes.h"

oCVariant::oCVariant(oCTypedPtr const& pointer)
{
	if (pointer.GetTarget() && pointer.GetMetaClass())
		Construct(pointer.GetTarget(), *pointer.GetMetaClass(), false);
}

oCVariant& oCVariant::operator=(oCVariant const& other)
{
	if (this == &other)
		return *this;
	Destruct();
	if (other.IsEmpty())
		return *this;
	// Ownership decides the copy: an owned source is duplicated, while a referred one shares its
	// pointer and must outlive this variant too.
	if (other.m_bOwned)
		ConstructCopy(other);
	else
		Construct(other.m_pData, *other.m_pType, false);
	return *this;
}

void oCVariant::Construct(void* data, oIMetaType const& type, bool owned)
{
	Destruct();
	m_pData = data;
	m_pType = &type;
	// A null pointer is never marked as owned.
	m_bOwned = owned && data;
}

bool oCVariant::ConstructCopy(oCVariant const& source)
{
	if (&source == this)
	{
		// Destruct would wipe the source here, so a referred value is first held by a second
		// reference and then copied from that; an owned value already is its own copy.
		if (m_bOwned || IsEmpty())
			return !IsEmpty();
		oCVariant copy(source);
		return ConstructCopy(copy);
	}
	Destruct();
	if (source.IsEmpty() || !source.m_pType)
		return false;
	void* copy = source.m_pType->CopyCreateObject(source.m_pData);
	if (!copy)
		return false;
	m_pData = copy;
	m_pType = source.m_pType;
	m_bOwned = true;
	return true;
}

bool oCVariant::ConstructDefault(oIMetaType const& type)
{
	Destruct();
	void* object = type.CreateObject();
	if (!object)
		return false;
	Construct(object, type, true);
	return true;
}

void oCVariant::Destruct()
{
	if (m_pData && m_bOwned && m_pType)
		m_pType->DestroyObject(m_pData);
	m_pData = nullptr;
	m_pType = nullptr;
	m_bOwned = false;
}

void oCVariant::FormatTo(oCTString<char>& out) const
{
	if (IsEmpty() || !m_pType)
	{
		out += oCTStrLiteral<char>("{empty}");
		return;
	}
	out += '{';
	m_pType->AppendLabel(out);
	out += '}';
}

void oCVariant::FormatTo(oCTString<wchar_t>& out) const
{
	if (IsEmpty() || !m_pType)
	{
		out += oCTStrLiteral<wchar_t>(L"{empty}");
		return;
	}
	out += L'{';
	m_pType->AppendLabel(out);
	out += L'}';
}

bool oCRecVariant::CanSetValue() const
{
	if (!m_pField || m_pField->HasFlags(oSMetaFlags::ReadOnly))
		return false;
	return m_pField->_CanSetValue();
}
