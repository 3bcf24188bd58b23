#pragma once
// Subjects: a value seen under one aspect of its type; record subjects: a
// subject reached by walking into an object, named by the member and the
// element index inside its parent, so that writes go through the member on
// the parent's object and edits of values held by copy travel back up to
// the stored object.

#include "Reflection/oVariant.h"

class oIMetaAspect;
class oIMetaField;
class oIMetaItem;
class oIMetaMethod;
class oCUnitConvert;

class oISelected
{
public:
	virtual ~oISelected() = default;
};

class oCSubject : public oISelected
{
public:
	oCSubject() = default;
	oCSubject(oCSubject const& other) : m_oValue(other.m_oValue), m_pAspect(other.m_pAspect), m_uAspectWord(other.m_uAspectWord) {}
	oCSubject(oCVariant const& value, oIMetaAspect const* aspect, unsigned aspectWord);
	oCSubject& operator=(oCSubject const& other);

	// The interface object of the value type's adapter for api under the
	// subject's aspect; null for an empty value or when none is attached.
	virtual void* FindApi(oIMetaClass const& api, bool recursive) const;

	oCVariant const& GetValue() const { return m_oValue; }
	oCVariant& GrabValue() { return m_oValue; }
	oIMetaAspect const* GetAspect() const { return m_pAspect; }
	unsigned GetAspectWord() const { return m_uAspectWord; }

protected:
	oCVariant m_oValue;
	oIMetaAspect const* m_pAspect = nullptr;
	unsigned m_uAspectWord = 0;
};

class oCRecSubject : public oCSubject
{
public:
	static constexpr unsigned c_uWholeField = 0xFFFFFFFFu;

	oCRecSubject() = default;
	// Copies the subject part, the item, the field and the index, not the tree links.
	oCRecSubject(oCRecSubject const& other);
	oCRecSubject(oCSubject const& subject, oIMetaField const* field, unsigned index);
	oCRecSubject(oCVariant const& value, oIMetaAspect const* aspect, unsigned aspectWord, oIMetaField const* field, unsigned index);
	oCRecSubject& operator=(oCRecSubject const& other)
	{
		Copy(other);
		return *this;
	}
	~oCRecSubject() override;

	void Set(void* data, oIMetaType const& type, oIMetaAspect const* aspect, unsigned aspectWord, oIMetaField const* field, unsigned index);
	void Set(oCVariant const& value, oIMetaAspect const* aspect, unsigned aspectWord, oIMetaField const* field, unsigned index);
	void Copy(oCRecSubject const& other);

	void SetAsMethod(oIMetaMethod const& method);
	oIMetaMethod const* GetMethod() const;
	// Invokes the method on the parent's object; false when there is no
	// method, no parent object, or the arguments do not fit.
	bool InvokeMethod(oCTBuffer<oCVariant const> const& arguments, oCVariant* result) const;

	// Appends child as the last child and reads its value through its field
	// from this subject's value.
	void BuildFieldChild(oCRecSubject& child);
	// Takes child out of this subject's children (tools that build trees
	// undo them with it).
	void RemoveChild(oCRecSubject& child);

	bool GetValue(oCVariant& out) const;
	using oCSubject::GetValue;
	// Writes through the field into the parent's object, then carries the
	// change up through every ancestor that holds its value as an owned copy.
	bool SetValue(oCVariant const& value);
	bool TrySetValue(oCVariant const& value);
	bool CanSetValue() const;
	void PreNotifyChange(void const*) {}

	void* FindApi(oIMetaClass const& api, bool recursive) const override;

	oCTStr<char> GetLabel() const;
	void ComputeLabelRec(oCTString<char>& out, oCTStr<char> const& separator) const;
	oCTStr<char> GetIcon() const;
	oIMetaItemUserData* GetIconData() const;
	oCUnitConvert const& FindFieldUnits() const;
	void FormatTo(oCTString<char>& out) const;
	void FormatTo(oCTString<wchar_t>& out) const;

	oIMetaItem const* GetItem() const { return m_pItem; }
	oIMetaField const* GetField() const { return m_pField; }
	unsigned GetIndex() const { return m_uIndex; }
	oCRecSubject* GetParent() const { return m_pParent; }
	oCRecSubject* GetFirstChild() const { return m_pFirstChild; }
	oCRecSubject* GetNextSibling() const { return m_pNextSibling; }
	unsigned GetChildrenCount() const { return m_uChildrenCount; }

private:
	// Tree links.
	oCRecSubject* m_pPreviousSibling = nullptr;
	oCRecSubject* m_pNextSibling = nullptr;
	oCRecSubject* m_pParent = nullptr;
	unsigned m_uChildrenCount = 0;
	oCRecSubject* m_pLastChild = nullptr;
	oCRecSubject* m_pFirstChild = nullptr;

	oIMetaItem const* m_pItem = nullptr;
	oIMetaField const* m_pField = nullptr;
	unsigned m_uIndex = c_uWholeField;
};

// One child of a subject under a custom aspect.
struct oSAdapterChild
{
	oCVariant m_oValue;
	oIMetaAspect const* m_pAspect = nullptr;
	unsigned m_uIndex = 0;
};
