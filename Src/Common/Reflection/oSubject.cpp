/*
 * Pairs a reflected value with an aspect, and arranges such pairs in a tree that mirrors an object
 * and its fields. A record subject reads and writes through its field on the object held by its
 * parent, so most operations need both a field and a parent with a value. The value stored in a
 * subject may refer to the real data or be an owned copy; writing below an owned copy therefore
 * has to be carried back up the tree. Labels and units are also found by walking towards the root.
 */
#include "Reflection/oSubject.h"

#include "Kernel/Containers/oList.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaMember.h"

// --- subjects -----------------------------------------------------------------------

oCSubject::oCSubject(oCVariant const& value, oIMetaAspect const* aspect, unsigned aspectWord)
	: m_oValue(value), m_pAspect(aspect), m_uAspectWord(aspectWord)
{
	// Without an aspect FindApi finds nothing, so the type's default one is filled in; a value
	// without a type leaves it null.
	if (!m_pAspect && m_oValue.GetType())
		m_pAspect = m_oValue.GetType()->GetDefaultAspect();
}

oCSubject& oCSubject::operator=(oCSubject const& other)
{
	m_oValue = other.m_oValue;
	m_pAspect = other.m_pAspect;
	m_uAspectWord = other.m_uAspectWord;
	return *this;
}

void* oCSubject::FindApi(oIMetaClass const& api, bool recursive) const
{
	if (m_oValue.IsEmpty() || !m_oValue.GetType() || !m_pAspect)
		return nullptr;
	return m_oValue.GetType()->FindAdaptedApi(api, *m_pAspect, recursive);
}

// --- record subjects ----------------------------------------------------------------

oCRecSubject::oCRecSubject(oCRecSubject const& other)
	: oCSubject(other), m_pItem(other.m_pItem), m_pField(other.m_pField), m_uIndex(other.m_uIndex)
{
}

oCRecSubject::oCRecSubject(oCSubject const& subject, oIMetaField const* field, unsigned index)
	: oCSubject(subject), m_pItem(field), m_pField(field), m_uIndex(index)
{
}

oCRecSubject::oCRecSubject(oCVariant const& value, oIMetaAspect const* aspect, unsigned aspectWord, oIMetaField const* field, unsigned index)
	: oCSubject(value, aspect, aspectWord), m_pItem(field), m_pField(field), m_uIndex(index)
{
}

oCRecSubject::~oCRecSubject()
{
	// A subject leaving its tree takes itself out, so the tree never points
	// at freed memory; its own children are cut loose.
	if (m_pParent)
		m_pParent->RemoveChild(*this);
	for (oCRecSubject* child = m_pFirstChild; child;)
	{
		oCRecSubject* next = child->m_pNextSibling;
		child->m_pParent = nullptr;
		child->m_pPreviousSibling = child->m_pNextSibling = nullptr;
		child = next;
	}
}

void oCRecSubject::Set(void* data, oIMetaType const& type, oIMetaAspect const* aspect, unsigned aspectWord, oIMetaField const* field,
	unsigned index)
{
	// The subject refers to the caller's data without owning it, so data must stay alive as long
	// as this value is used. The tree links are not changed.
	m_oValue.Construct(data, type, false);
	m_pAspect = aspect ? aspect : type.GetDefaultAspect();
	m_uAspectWord = aspectWord;
	m_pItem = field;
	m_pField = field;
	m_uIndex = index;
}

void oCRecSubject::Set(oCVariant const& value, oIMetaAspect const* aspect, unsigned aspectWord, oIMetaField const* field, unsigned index)
{
	m_oValue = value;
	m_pAspect = aspect ? aspect : (value.GetType() ? value.GetType()->GetDefaultAspect() : nullptr);
	m_uAspectWord = aspectWord;
	m_pItem = field;
	m_pField = field;
	m_uIndex = index;
}

// Takes over value and field but not the place in the tree: parent, siblings and children stay as
// they are.
void oCRecSubject::Copy(oCRecSubject const& other)
{
	if (this == &other)
		return;
	oCSubject::operator=(other);
	m_pItem = other.m_pItem;
	m_pField = other.m_pField;
	m_uIndex = other.m_uIndex;
}

// A method subject has no value or field of its own, so GetValue and SetValue return false. Its
// item is the method, and InvokeMethod calls it on the parent's object.
void oCRecSubject::SetAsMethod(oIMetaMethod const& method)
{
	m_oValue.Destruct();
	m_pAspect = nullptr;
	m_uAspectWord = 0;
	m_pItem = &method;
	m_pField = nullptr;
	m_uIndex = c_uWholeField;
}

oIMetaMethod const* oCRecSubject::GetMethod() const
{
	return m_pItem && m_pItem->GetItemType() == oSMetaItemType::Method ? static_cast<oIMetaMethod const*>(m_pItem) : nullptr;
}

bool oCRecSubject::InvokeMethod(oCTBuffer<oCVariant const> const& arguments, oCVariant* result) const
{
	oIMetaMethod const* method = GetMethod();
	if (!method || !m_pParent || m_pParent->m_oValue.IsEmpty())
		return false;
	// The method runs on the parent's value, because this subject's own is empty. The answer is
	// that of Invoke, so wrong arguments also give false.
	return method->Invoke(m_pParent->m_oValue.GetData(), arguments, result);
}

// Appends child as the last one and fills its value from this object. The links are overwritten
// without leaving an earlier list, so child must not belong to a parent yet. If the field can't be
// read, child stays linked with the value it had.
void oCRecSubject::BuildFieldChild(oCRecSubject& child)
{
	child.m_pParent = this;
	child.m_pPreviousSibling = m_pLastChild;
	child.m_pNextSibling = nullptr;
	if (m_pLastChild)
		m_pLastChild->m_pNextSibling = &child;
	else
		m_pFirstChild = &child;
	m_pLastChild = &child;
	++m_uChildrenCount;
	if (child.m_pField && !m_oValue.IsEmpty())
	{
		oCVariant value;
		if (child.m_pField->_GetValue(m_oValue.GetData(), value, c_uWholeField, 0))
		{
			// An aspect chosen beforehand survives; the default of the type just read is used when
			// there was none.
			oIMetaAspect const* aspect = child.m_pAspect;
			child.m_oValue = value;
			child.m_pAspect = aspect ? aspect : (value.GetType() ? value.GetType()->GetDefaultAspect() : nullptr);
		}
	}
}

void oCRecSubject::RemoveChild(oCRecSubject& child)
{
	// A subject of another parent is ignored; unlinking it here would damage this list and its
	// count.
	if (child.m_pParent != this)
		return;
	oListUnlink(child, m_pFirstChild, m_pLastChild, &oCRecSubject::m_pPreviousSibling, &oCRecSubject::m_pNextSibling);
	child.m_pParent = nullptr;
	--m_uChildrenCount;
}

bool oCRecSubject::GetValue(oCVariant& out) const
{
	// Without a field the stored value is the answer. With one, the value is read afresh from the
	// parent's object and m_oValue is not consulted.
	if (!m_pField)
	{
		out = m_oValue;
		return !out.IsEmpty();
	}
	if (!m_pParent || m_pParent->m_oValue.IsEmpty())
		return false;
	return m_pField->_GetValue(m_pParent->m_oValue.GetData(), out, m_uIndex, m_uAspectWord);
}

// Writes through the field into the parent's object. Example: X lies under Position, an owned copy
// that a property getter returned for Car. Setting X changes just that copy, so Position is then
// written to Car through its setter. If Position refuses, the result is false although the copy
// has already changed.
bool oCRecSubject::SetValue(oCVariant const& value)
{
	if (!m_pField || !m_pParent || m_pParent->m_oValue.IsEmpty())
		return false;
	if (!m_pField->SetValue(m_pParent->m_oValue.GetData(), value, m_uIndex, m_pParent->m_uAspectWord))
		return false;
	// Carry the change up: the nearest ancestor holding its value as an owned
	// copy writes it back into its own parent (which carries it further).
	for (oCRecSubject* ancestor = m_pParent; ancestor && ancestor->m_pParent && ancestor->m_pField; ancestor = ancestor->m_pParent)
		if (ancestor->m_oValue.IsOwned())
			return ancestor->TrySetValue(ancestor->m_oValue);
	return true;
}

// SetValue does not look at the ReadOnly flag; TrySetValue does, by asking here first. The
// write-back to ancestors goes through TrySetValue and so respects the flag at each level it
// reaches.
bool oCRecSubject::CanSetValue() const
{
	return m_pField && !m_pField->HasFlags(oSMetaFlags::ReadOnly) && m_pField->_CanSetValue();
}

bool oCRecSubject::TrySetValue(oCVariant const& value)
{
	if (!CanSetValue())
		return false;
	return SetValue(value);
}

void* oCRecSubject::FindApi(oIMetaClass const& api, bool recursive) const
{
	// Adapters registered on the field come before those of the value's type, so a single field
	// can override how its type is handled. The recursive flag matters just to the fallback.
	if (m_pField && m_pAspect)
		if (void* found = m_pField->FindAdaptedApi(api.GetId(), *m_pAspect))
			return found;
	return oCSubject::FindApi(api, recursive);
}

oCTStr<char> oCRecSubject::GetLabel() const
{
	if (m_pItem)
		return m_pItem->GetLabel();
	if (!m_oValue.IsEmpty() && m_oValue.GetType())
		return m_oValue.GetType()->GetLabel();
	return c_sEmpty;
}

void oCRecSubject::ComputeLabelRec(oCTString<char>& out, oCTStr<char> const& separator) const
{
	// The parent writes first, so labels come out from the root down: Car, Wheel and Radius with
	// "." give "Car.Wheel.Radius". An empty label still gets its separator.
	if (m_pParent)
	{
		m_pParent->ComputeLabelRec(out, separator);
		out += separator;
	}
	out += GetLabel();
}

oCTStr<char> oCRecSubject::GetIcon() const
{
	if (m_pField)
	{
		oCTStr<char> const icon = m_pField->GetIcon();
		// The general field icon counts as "none set", so the type's icon is tried. If that is in
		// turn the general class icon, the field icon is the better answer and is returned after
		// all.
		if (!icon.Equals(oIcons::Field))
			return icon;
		oCTStr<char> const typeIcon = m_pField->GetType() ? m_pField->GetType()->GetIcon() : c_sEmpty;
		return typeIcon.Equals(oIcons::Class) ? oIcons::Field : typeIcon;
	}
	// Without a field, an aspect other than the default may replace the type's icon, provided it
	// has one.
	if (m_pAspect && !m_pAspect->IsDefault() && m_pAspect->GetIcon().IsNotEmpty())
		return m_pAspect->GetIcon();
	return m_oValue.GetType() ? m_oValue.GetType()->GetIcon() : c_sEmpty;
}

// Follows the order of GetIcon: field, then the field's type; without a field, a non-default
// aspect, then the value's type. Null means that none has any data.
oIMetaItemUserData* oCRecSubject::GetIconData() const
{
	if (m_pField)
	{
		if (oIMetaItemUserData* data = m_pField->GetIconData())
			return data;
		return m_pField->GetType() ? m_pField->GetType()->GetIconData() : nullptr;
	}
	if (m_pAspect && !m_pAspect->IsDefault())
		if (oIMetaItemUserData* data = m_pAspect->GetIconData())
			return data;
	return m_oValue.GetType() ? m_oValue.GetType()->FindIconDataRec() : nullptr;
}

// FindFieldUnits returns a reference, so its "no unit" answer needs an object that outlives the
// call.
static oCUnitConvert const g_oNoSubjectUnit;

oCUnitConvert const& oCRecSubject::FindFieldUnits() const
{
	// The nearest unit wins: a component without one takes that of the field it lies in. The walk
	// ends at the first subject without a field, usually the root object.
	for (oCRecSubject const* subject = this; subject && subject->m_pField; subject = subject->m_pParent)
		if (subject->m_pField->HasUnit() && subject->m_pField->GetUnit().GetComputeUnit())
			return subject->m_pField->GetUnit();
	return g_oNoSubjectUnit;
}

// Appends the full path in braces, such as "{Car.Wheel.Radius}", keeping what out already holds.
void oCRecSubject::FormatTo(oCTString<char>& out) const
{
	out += '{';
	ComputeLabelRec(out, oCTStrLiteral<char>("."));
	out += '}';
}

void oCRecSubject::FormatTo(oCTString<wchar_t>& out) const
{
	oCTString<char> text;
	FormatTo(text);
	out += text;
}
