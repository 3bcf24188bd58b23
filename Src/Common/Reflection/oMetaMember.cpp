/*
 * Carries out the work behind reflected members: fields read and write values through variants,
 * methods check their arguments, and registration helpers fill members in. A write through
 * SetValue checks the value's type, lets the constraints adjust a copy and passes the result to
 * _SetValue, which for attributes replaces the object at the member's offset. Fields own their
 * constraints and unit, and hold adapters as user data keyed by the class id of the adapter's API.
 * The registration helpers set id and name first and, for attributes and properties, hand the
 * member to its class last.
 */
#include "Reflection/oMetaMember.h"

#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oRegisterMember.h"
#include "Reflection/oSubject.h"

oCTStr<char> const oIMetaMember::mc_sDefaultCategory;

// The id stays 0 until a registration helper sets the real one.
oIMetaMember::oIMetaMember(bool flag1, bool flag2) : oIMetaItem(flag1, flag2, 0) {}

// --- fields ---------------------------------------------------------------------------

oIMetaField::oIMetaField(bool flag1, bool flag2, bool saved) : oIMetaMember(flag1, flag2)
{
	if (saved)
		AddFlags(oSMetaFlags::Saved);
	else
		RemoveFlags(oSMetaFlags::Const | oSMetaFlags::Saved | oSMetaFlags::ReadOnly);
	// Const and ReadOnly start cleared in both cases; of the flags handled here, only Saved
	// follows the argument.
	RemoveFlags(oSMetaFlags::Const | oSMetaFlags::ReadOnly);
}

oIMetaField::~oIMetaField()
{
	for (oIMetaConstraint* constraint : m_vpConstraints)
		oDelete(constraint);
	oDelete(m_pUnit);
}

// Clears and deletes the constraints but keeps the unit, which goes only with the destructor.
void oIMetaField::Clear()
{
	oIMetaMember::Clear();
	for (oIMetaConstraint* constraint : m_vpConstraints)
	{
		constraint->Clear();
		oDelete(constraint);
	}
	m_vpConstraints.Clear();
}

bool oIMetaField::AcceptsValueType(oIMetaType const* type) const
{
	if (!type)
		return false;
	oIMetaType const* own = GetType();
	// A field without a type of its own takes a value of any type. Otherwise the same type object,
	// a derived type or a type that compares equal will do.
	return !own || type == own || type->IsKindOf(*own) || type->Equals(*own);
}

bool oIMetaField::SetValue(void* object, oCVariant const& value, unsigned index, unsigned extra) const
{
	if (!object || value.IsEmpty() || !AcceptsValueType(value.GetType()))
		return false;
	// Without constraints the caller's value can be passed on directly, which saves a copy.
	if (m_vpConstraints.IsEmpty())
		return _SetValue(object, value, index, extra);
	// Constraints write into the variant they are given, although it is const, so they work on a
	// copy. With a minimum of 0, a caller passing -2 stores 0 and still holds -2. If the copy
	// fails, the field is left unchanged.
	oCVariant temporary;
	if (!temporary.ConstructCopy(value))
		return false;
	ApplyConstraints(temporary);
	return _SetValue(object, temporary, index, extra);
}

bool oIMetaField::ApplyConstraints(oCVariant const& value) const
{
	// Constraints run in list order, each on the value the previous one left, and the first that
	// returns false ends the run.
	for (oIMetaConstraint const* constraint : m_vpConstraints)
		if (!constraint->Apply(value))
			return false;
	return true;
}

// Subjects without a value are skipped, so a list with nothing to compare gives true. The value
// must be of the field's type: its data is compared by the current value's type, with no type
// check here.
bool oIMetaField::AreAllValuesEqualTo(oCTBuffer<oCRecSubject const> const& subjects, oCVariant const& value) const
{
	for (oCRecSubject const& subject : subjects)
	{
		if (subject.GetValue().IsEmpty())
			continue;
		oCVariant current;
		if (!_GetValue(subject.GetValue().GetData(), current, c_uWholeField, 0) || current.IsEmpty() || value.IsEmpty())
			return false;
		if (!current.GetType()->TestObjectsEquality(current.GetData(), value.GetData()))
			return false;
	}
	return true;
}

// Shared by fields and arguments without a unit, so that GetUnit can return a reference in every
// case.
static oCUnitConvert const g_oNoFieldUnit;

void oIMetaField::SetUnit(oCUnit const& unit)
{
	if (!m_pUnit)
		m_pUnit = oNew<oCUnitConvert>();
	m_pUnit->Set(unit);
}

oCUnitConvert const& oIMetaField::GetUnit() const { return m_pUnit ? *m_pUnit : g_oNoFieldUnit; }

// Takes ownership of the adapter: the user data record deletes it. The record's type id is the
// API's class id, or 0 without an API class. Without a given aspect, the default aspect of the
// field's type is used, if there is one.
void oIMetaField::AddAdapter(oIMetaAdapter& adapter, oIMetaAspect const* aspect)
{
	oIMetaClass const* api = adapter.GetApiMetaClass();
	adapter.SetAspect(aspect ? aspect : (GetType() ? GetType()->GetDefaultAspect() : nullptr));
	AddUserData(*oNew<oCTOwnPointerMetaItemUserData<oIMetaAdapter>>(api ? api->GetId() : 0u, &adapter));
}

static oIMetaAdapter const* oMetaFieldAdapterOf(oIMetaItemUserData const* data)
{
	// The cast holds only for records made by AddAdapter, so other user data on a field must not
	// use an API class id as its type id.
	return data ? static_cast<oCTOwnPointerMetaItemUserData<oIMetaAdapter> const*>(data)->GetValue() : nullptr;
}

oIMetaAdapter const* oIMetaField::FindAdapter(unsigned apiClassId) const
{
	oIMetaAdapter const* adapter = oMetaFieldAdapterOf(FindUserData(apiClassId));
	// Without a named aspect, only an adapter bound to a default aspect counts; one with no aspect
	// gives null.
	return adapter && adapter->GetAspect() && adapter->GetAspect()->IsDefault() ? adapter : nullptr;
}

oIMetaAdapter const* oIMetaField::FindAdapter(unsigned apiClassId, oIMetaAspect const& aspect) const
{
	oIMetaAdapter const* adapter = oMetaFieldAdapterOf(FindUserData(apiClassId));
	// Aspects are compared by address, so the caller must pass the very object the adapter was
	// bound to.
	return adapter && adapter->GetAspect() == &aspect ? adapter : nullptr;
}

void* oIMetaField::FindAdaptedApi(unsigned apiClassId) const
{
	oIMetaAdapter const* adapter = FindAdapter(apiClassId);
	return adapter ? adapter->GetApiPtr() : nullptr;
}

void* oIMetaField::FindAdaptedApi(unsigned apiClassId, oIMetaAspect const& aspect) const
{
	oIMetaAdapter const* adapter = FindAdapter(apiClassId, aspect);
	return adapter ? adapter->GetApiPtr() : nullptr;
}

// --- attributes -----------------------------------------------------------------------

// The value at address is destroyed in place and copy-constructed from the
// source. The copy is made first, so a type that cannot copy leaves the
// stored value intact instead of destroyed.
bool _oReplaceObject(oIMetaType const& type, void* address, void const* source)
{
	if (address == source)
		return true;
	// This copy is the source from here on; the caller's object is not read again after the stored
	// value is destroyed.
	void* copy = type.CopyCreateObject(source);
	if (!copy)
		return false;
	type.DestructObject(address);
	bool const ok = type.CopyConstructObject(address, copy);
	type.DestroyObject(copy);
	return ok;
}

size_t oIMetaAttribute::GetAttributeOffset(unsigned index) const
{
	// The whole-field marker must be caught here, or it would be multiplied as an index. With
	// offset 16 and an element size of 12, index 2 gives 16 + 24 = 40. The index is not checked
	// against the number of elements.
	if (index == 0 || index == c_uWholeField || !GetType())
		return m_uOffset;
	return m_uOffset + size_t(index) * GetType()->GetObjectSizeAndAlign().m_uSize;
}

bool oIMetaAttribute::_GetValue(void* object, oCVariant& value, unsigned index, unsigned) const
{
	if (!object || !GetType())
		return false;
	value.Construct(GetAddress(object, index), *GetType(), false);
	return true;
}

bool oIMetaAttribute::_SetValue(void* object, oCVariant const& value, unsigned index, unsigned) const
{
	oIMetaType const* type = GetType();
	if (!object || !type || value.IsEmpty())
		return false;
	return _oReplaceObject(*type, GetAddress(object, index), value.GetData());
}

void oIMetaAttribute::GetChildren(void* object, oCTVector<oCRecSubject>& out) const
{
	oIMetaType const* type = GetType();
	if (!object || !type)
		return;
	void* address = GetAddress(object, c_uWholeField);
	// A value that is not a class has no aspects to ask for, so it gives a single child without
	// one. A class gives one child per adapted aspect, and none if it has no such aspect.
	if (type->GetItemType() != oSMetaItemType::Class)
	{
		out.AddEmplace().Set(address, *type, nullptr, 0, this, c_uWholeField);
		return;
	}
	oIMetaAspect const* aspects[16];
	oCTBuffer<oIMetaAspect const*> buffer(aspects, 16);
	// The item type was checked above, which makes the cast to a class valid. The buffer has 16
	// places, and the loop relies on the count staying within them.
	unsigned const count = static_cast<oIMetaClass const*>(type)->GetAllAdaptedAspects(buffer);
	for (unsigned i = 0; i < count; ++i)
		out.AddEmplace().Set(address, *type, aspects[i], 0, this, c_uWholeField);
}

// --- properties -------------------------------------------------------------------------

void oIMetaProperty::GuessPropertyNameAndLabel(oCTStr<char> const& getterName, oCTStr<char> const& setterName)
{
	oCTStr<char> getter = getterName, setter = setterName;
	// The forms with an underscore come before the short ones; otherwise 'UI_GetSpeed' would keep
	// '_GetSpeed' and the 'Get' test below would fail.
	static char const* const s_aszPrefixes[] = {"UI_", "Ui_", "UI", "Ui", "Sc_"};
	for (char const* prefix : s_aszPrefixes)
	{
		oCTStr<char> const p(prefix);
		if (getter.StartsWith(p))
			getter += p.GetLength();
		if (setter.StartsWith(p))
			setter += p.GetLength();
	}
	if (getter.StartsWith(oCTStrLiteral<char>("Get")))
		getter += 3u;
	else if (getter.StartsWith(oCTStrLiteral<char>("Is")))
		getter += 2u;
	if (setter.StartsWith(oCTStrLiteral<char>("Set")))
		setter += 3u;
	// The name keeps its prefixes, and the setter's name wins. 'UI_GetMaxSpeed' with
	// 'UI_SetMaxSpeed' gives the name 'UI_SetMaxSpeed' and the label 'Max speed'.
	oCTStr<char> const name = setterName.IsNotEmpty() ? setterName : getterName;
	SetName(name);
	// Getter and setter must agree once stripped, as 'IsActive' and 'SetActive' do. A property
	// with only 'GetSpeed' compares 'Speed' with an empty text, so its label is the full name.
	if (getter.Equals(setter))
	{
		m_sLabelBuffer.Clear();
		for (uint32_t i = 0; i < getter.GetLength(); ++i)
		{
			char const c = getter[i];
			if (i > 0 && c >= 'A' && c <= 'Z')
			{
				m_sLabelBuffer += ' ';
				m_sLabelBuffer += char(c - 'A' + 'a');
			}
			else
				m_sLabelBuffer += c;
		}
		SetLabel(m_sLabelBuffer);
	}
	else
		SetLabel(name);
}

bool _oSetOwnedPropertyValue(oCVariant& out, oIMetaType const* type, void* built)
{
	// The object may be of a more derived type than the declared one, so the variant gets the best
	// type found and falls back to the declared type, which must not be null.
	oIMetaType const* best = type->GetObjectBestMetaType(built);
	out.Construct(built, best ? *best : *type, true);
	return true;
}

// --- arguments and calls ----------------------------------------------------------------------

oCMetaArgument::oCMetaArgument() : oIMetaItem(true, true, GetNewDynamicId()) {}

// The copy keeps the id of the source. The unit is duplicated because each argument deletes its
// own; the type is only pointed to.
oCMetaArgument::oCMetaArgument(oCMetaArgument const& other)
	: oIMetaItem(other), m_pType(other.m_pType), m_pUnit(other.m_pUnit ? oNew<oCUnitConvert>(*other.m_pUnit) : nullptr),
	  m_szText(other.m_szText)
{
}

oCMetaArgument::~oCMetaArgument() { oDelete(m_pUnit); }

// Unit and text survive; only the base data and the type are reset.
void oCMetaArgument::Clear()
{
	oIMetaItem::Clear();
	m_pType = nullptr;
}

void oCMetaArgument::SetUnit(oCUnit const& unit)
{
	if (!m_pUnit)
		m_pUnit = oNew<oCUnitConvert>();
	m_pUnit->Set(unit);
}

oCUnitConvert const& oCMetaArgument::GetUnit() const { return m_pUnit ? *m_pUnit : g_oNoFieldUnit; }

oIMetaCall::oIMetaCall() : oIMetaMember(false, true) { m_oReturn.SetName(oCTStrLiteral<char>("return")); }

void oIMetaCall::Clear()
{
	oIMetaMember::Clear();
	m_voArguments.Clear();
	m_oReturn.Clear();
	m_sCleanName.Clear();
}

void oIMetaCall::SetName(oCTStr<char> const& name)
{
	oIMetaMember::SetName(name);
	// Works from the stored m_sName and not the parameter, so the clean name does not depend on
	// the caller's text.
	m_sCleanName = oIMetaItem::GetCleanName(m_sName);
}

bool oIMetaMethod::CheckArguments(void const* object, oCTBuffer<oCVariant const> const& arguments) const
{
	// The count must match exactly: a call with one value for two arguments fails, as no defaults
	// are filled in.
	if (!object || arguments.GetLength() != m_voArguments.GetLength())
		return false;
	for (unsigned i = 0; i < arguments.GetLength(); ++i)
	{
		oCVariant const& value = arguments[i];
		oIMetaType const* expected = m_voArguments[i].GetType();
		oIMetaType const* given = value.GetType();
		if (value.IsEmpty() || !given || !expected)
			return false;
		if (given == expected || given->IsKindOf(*expected))
			continue;
		// A reference argument also takes the referred object itself.
		if (expected->GetItemType() == oSMetaItemType::ReferenceType)
		{
			// Only one level of reference is looked through, and the item type just tested makes
			// the cast valid.
			oIMetaType const& target = static_cast<oCReferenceMetaType const*>(expected)->GetTarget();
			if (given == &target || given->IsKindOf(target))
				continue;
		}
		return false;
	}
	return true;
}

// --- constraints -------------------------------------------------------------------------------

bool oCTMinMetaConstraint<float>::Apply(oCVariant const& value) const
{
	// The variant must hold a float, which is changed in place. A value that is too small is
	// raised and not refused, so the result is true. NaN fails the comparison and passes
	// unchanged.
	float& f = value.GetRef<float>();
	if (f < m_fMin)
		f = m_fMin;
	return true;
}
void oCTMinMetaConstraint<float>::AppendText(oCTString<char>& out) const { out.AddPrint("minimum %g", double(m_fMin)); }

bool oCTMaxMetaConstraint<float>::Apply(oCVariant const& value) const
{
	float& f = value.GetRef<float>();
	if (f > m_fMax)
		f = m_fMax;
	return true;
}
void oCTMaxMetaConstraint<float>::AppendText(oCTString<char>& out) const { out.AddPrint("maximum %g", double(m_fMax)); }

bool oCTClampMetaConstraint<float>::Apply(oCVariant const& value) const
{
	float& f = value.GetRef<float>();
	// The range [0..1] turns 1.5 into 1 and -3 into 0. The minimum is tested first, so it must not
	// exceed the maximum: with 5 and 2, a value of 3 would become 5.
	if (f <= m_fMin)
		f = m_fMin;
	else if (f >= m_fMax)
		f = m_fMax;
	return true;
}
void oCTClampMetaConstraint<float>::AppendText(oCTString<char>& out) const
{
	out.AddPrint("clamp to range [%g..%g]", double(m_fMin), double(m_fMax));
}

// --- aspects and adapters ------------------------------------------------------------------------

void oIMetaAspect::GetAdapters(oCVariant const& value, oCTVector<oCSubject>& out) const
{
	unsigned const n = GetAdaptersCount(value);
	for (unsigned i = 0; i < n; ++i)
		out.AddEmplace(value, this, i);
}

void oIMetaAspect::GetAdapterChildren(oCSubject const& subject, oCTVector<oCSubject>& out) const
{
	oCTVector<oSAdapterChild> children;
	// The vector's element type selects the other overload, which lists plain child records; these
	// are then appended to out as subjects.
	GetAdapterChildren(subject, children);
	for (oSAdapterChild const& child : children)
		out.AddEmplace(child.m_oValue, child.m_pAspect, child.m_uIndex);
}

oIMetaAdapter::~oIMetaAdapter() = default;

void oIMetaAdapter::Clear()
{
	oIMetaMember::Clear();
	// The aspect is not owned, so it is dropped and not deleted.
	m_pAspect = nullptr;
}

// --- registration helpers -----------------------------------------------------------------------

void __oRegisterMember(unsigned long, oIMetaMember& member, unsigned id, oCTStr<char> const& name)
{
	member.SetId(id);
	member.SetName(name);
}

void __oRegisterField(unsigned long, oIMetaField& field, unsigned id, oCTStr<char> const& name, oCTStr<char> const& category)
{
	field.SetId(id);
	field.SetName(name);
	// An empty category leaves the one the field already has.
	if (category.IsNotEmpty())
		field.SetCategory(category);
}

void __oRegisterAttribute(unsigned long, oCMetaClass& meta, oIMetaAttribute& attribute, unsigned id, oCTStr<char> const& name,
	oCTStr<char> const& category, size_t offset)
{
	__oRegisterField(0, attribute, id, name, category);
	attribute.SetOffset(offset);
	// Comes last so that the class receives the attribute with its id, name and offset in place.
	meta.RegisterAttribute(attribute);
}

void __oRegisterProperty(unsigned long, oCMetaClass& meta, oIMetaProperty& property, unsigned id, oCTStr<char> const& name,
	oCTStr<char> const& category)
{
	__oRegisterField(0, property, id, name, category);
	meta.RegisterProperty(property);
}

static void oMetaCallNameArguments(oIMetaCall& call, oCTStr<char> const* names, unsigned count)
{
	oCTVector<oCMetaArgument>& arguments = call.GrabArguments();
	// The limit of 4 is the size of the callers' name arrays. Arguments past it, or past the given
	// count, keep the name they have.
	for (unsigned i = 0; i < count && i < 4 && i < arguments.GetLength(); ++i)
		arguments[i].SetName(names[i]);
}

void __oRegisterMethod(unsigned long, oIMetaMethod& method, unsigned id, oCTStr<char> const& name, oCTStr<char> const& argument1,
	oCTStr<char> const& argument2, oCTStr<char> const& argument3, oCTStr<char> const& argument4, unsigned argumentCount)
{
	method.SetId(id);
	method.SetName(name);
	oCTStr<char> const names[4] = {argument1, argument2, argument3, argument4};
	oMetaCallNameArguments(method, names, argumentCount);
}

void __oRegisterFunction(unsigned long, oIMetaFunction& function, unsigned id, oCTStr<char> const& name,
	oCTStr<char> const& argument1, oCTStr<char> const& argument2, oCTStr<char> const& argument3,
	oCTStr<char> const& argument4, unsigned argumentCount)
{
	function.SetId(id);
	function.SetName(name);
	oCTStr<char> const names[4] = {argument1, argument2, argument3, argument4};
	oMetaCallNameArguments(function, names, argumentCount);
}

void _oSetMethodReferenceResult(oCVariant* result, oIMetaType const* type, void* address)
{
	// The value passed on is the pointer itself, hence &address. That parameter ends with this
	// call, so the result must take a copy and not refer to it. Without a result or a type,
	// nothing is stored.
	if (result && type)
		result->ConstructCopy(oCVariant(&address, *type, false));
}
