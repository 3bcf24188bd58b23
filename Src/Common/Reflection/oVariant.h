#pragma once
// oCVariant: the value carrier of reflection: a meta type, a pointer to the
// value and whether the variant owns (allocated, and destroys) the value or
// only refers to a value that lives elsewhere.

#include "Reflection/oMetaClass.h"

class oCTypedPtr;
class oIMetaField;

class oCVariant
{
public:
	oCVariant() = default;
	oCVariant(oCTypedPtr const& pointer);
	oCVariant(void* data, oIMetaType const& type, bool owned) { Construct(data, type, owned); }
	// Copying: an owned value is copied into a new owned value, a referred
	// value is referred to again.
	oCVariant(oCVariant const& other) { *this = other; }
	oCVariant(oCVariant&& other) noexcept : m_pType(other.m_pType), m_pData(other.m_pData), m_bOwned(other.m_bOwned)
	{
		other.m_pType = nullptr;
		other.m_pData = nullptr;
		other.m_bOwned = false;
	}
	oCVariant& operator=(oCVariant const& other);
	oCVariant& operator=(oCVariant&& other) noexcept
	{
		if (this != &other)
		{
			Destruct();
			m_pType = other.m_pType;
			m_pData = other.m_pData;
			m_bOwned = other.m_bOwned;
			other.m_pType = nullptr;
			other.m_pData = nullptr;
			other.m_bOwned = false;
		}
		return *this;
	}
	~oCVariant() { Destruct(); }

	// Takes the data as it is; owned: the variant takes over an already built value.
	void Construct(void* data, oIMetaType const& type, bool owned);
	// An owned copy of the source's value (the source must not be empty);
	// false, leaving the variant empty, when the type cannot copy.
	bool ConstructCopy(oCVariant const& source);
	// Allocates and default-constructs an owned value; false when the type cannot.
	bool ConstructDefault(oIMetaType const& type);
	void Destruct();

	bool IsEmpty() const { return m_pData == nullptr; }
	bool IsOwned() const { return m_bOwned; }
	oIMetaType const* GetType() const { return m_pType; }
	void* GetData() const { return m_pData; }

	// The value as T when the variant holds exactly the meta type given
	// (null otherwise); no conversion.
	template <class T>
	T* GetPtrAs(oIMetaType const* type) const { return (m_pData && m_pType == type) ? static_cast<T*>(m_pData) : nullptr; }
	// Unchecked access: the caller knows the type.
	template <class T>
	T& GetRef() const { return *static_cast<T*>(m_pData); }

	void FormatTo(oCTString<char>& out) const;
	void FormatTo(oCTString<wchar_t>& out) const;

	static oIMetaClass* MetaClass();

private:
	oIMetaType const* m_pType = nullptr;
	void* m_pData = nullptr;
	bool m_bOwned = false;
};

// A record-field value holder: reads its held variant, never writes.
class oCRecVariant
{
public:
	oCRecVariant() = default;
	oCRecVariant(oCVariant const& value, oIMetaField const* field) : m_oValue(value), m_pField(field) {}

	void GetValue(oCVariant& out) const { out = m_oValue; }
	void SetValue(oCVariant const&) {}
	bool CanSetValue() const;
	bool TrySetValue(oCVariant const&) const { return CanSetValue(); }

private:
	oCVariant m_oValue;
	oIMetaField const* m_pField = nullptr;
};
