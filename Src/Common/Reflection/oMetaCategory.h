#pragma once
// Editor categories of classes (kept as user data) and the names of editor icons.

#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

class oCMetaClassCategory
{
public:
	static constexpr unsigned c_uUserDataId = 13245;

	oCMetaClassCategory(oCTStr<char> const& name, oCTStr<char> const& icon) : m_sName(name), m_sIcon(icon) {}
	bool operator==(oCMetaClassCategory const& o) const { return m_sName.Equals(o.m_sName) && m_sIcon.Equals(o.m_sIcon); }
	bool operator!=(oCMetaClassCategory const& o) const { return !(*this == o); }

	oCTString<char> const& GetName() const { return m_sName; }
	oCTString<char> const& GetIcon() const { return m_sIcon; }

	// "Default", with the class icon.
	static oCMetaClassCategory const& Default();
	// The category of the class or of its nearest super class that has one.
	static oCMetaClassCategory const* Get(oIMetaClass const& meta);
	static oCMetaClassCategory const& GetOrDefault(oIMetaClass const& meta);
	// Appends a record; a class keeps the first one set.
	static void Set(oIMetaClass& meta, oCMetaClassCategory const& category);

private:
	oCTString<char> m_sName;
	oCTString<char> m_sIcon;
};
