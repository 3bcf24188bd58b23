/*
 * Builds the meta types that wrap another type (a plain class value, a pointer, a reference) and
 * registers the class of oCTypedPtr. A wrapper keeps a reference to its target and makes its id,
 * name and label by adding its own mark to what the target appends, so nested types are described
 * layer by layer. Pointer and reference objects go through the same three slot helpers. The grab
 * functions look in g_oDerivedMetaTypes before creating a type, and that object owns and deletes
 * what they return.
 */
#include "Reflection/oMetaTypes.h"

#include "Reflection/oRegisterMember.h"

// The blank is part of the suffix and counts in the length of 6, so a const value named Foo reads
// "Foo const".
static oCTStr<char> const g_sMetaTypeConstSuffix(" const", 6, true, true);

// --- plain meta type --------------------------------------------------------------

oCPlainMetaType::oCPlainMetaType(oIMetaClass const& cls, bool isConst)
	: oIMetaType(oSMetaTypeIds::PlainMetaType, isConst, true, false), m_rClass(cls)
{
	SetName(oCTStrLiteral<char>("oCPlainMetaType"));
	SetLabel(oCTStrLiteral<char>("Plain meta type"));
}

// A const and a non-const value of one class append the same class id and differ by the flag
// alone.
void oCPlainMetaType::AppendId(oCMetaTypeFullId& fullId) const { fullId.Append(m_rClass.GetId(), HasFlags(oSMetaFlags::Const)); }

void oCPlainMetaType::AppendName(oCTString<char>& out) const
{
	m_rClass.AppendName(out);
	if (HasFlags(oSMetaFlags::Const))
		out += g_sMetaTypeConstSuffix;
}

void oCPlainMetaType::AppendLabel(oCTString<char>& out) const
{
	m_rClass.AppendLabel(out);
	if (HasFlags(oSMetaFlags::Const))
		out += g_sMetaTypeConstSuffix;
}

// The item type is tested first because the static_cast relies on it. Const is not compared, so a
// const value passes as a kind of its non-const form and the reverse.
bool oCPlainMetaType::IsKindOf(oIMetaType const& other) const
{
	return other.GetItemType() == oSMetaItemType::PlainType && m_rClass.IsKindOf(static_cast<oCPlainMetaType const&>(other).m_rClass);
}

// Compares the metaclass objects by address, so a derived class is not equal to its base. Const is
// left out here, whereas oCPointerMetaType::Equals compares it.
bool oCPlainMetaType::Equals(oIMetaType const& other) const
{
	return other.GetItemType() == oSMetaItemType::PlainType && &static_cast<oCPlainMetaType const&>(other).m_rClass == &m_rClass;
}

// --- pointer-sized slots -----------------------------------------------------------
//
// A pointer and a reference are both held as one pointer: their meta types
// construct, copy and compare objects the same way.

static bool oMetaTypeClearPointerSlot(void* object)
{
	// The argument is the address of the slot, not the pointer stored in it.
	if (!object)
		return false;
	*static_cast<void**>(object) = nullptr;
	return true;
}

static bool oMetaTypeCopyPointerSlot(void* object, void const* source)
{
	// A null source means there is no slot to read and is refused. A slot that holds null is
	// copied like any other, and the pointee is shared, not duplicated.
	if (!object || !source)
		return false;
	*static_cast<void**>(object) = *static_cast<void* const*>(source);
	return true;
}

static bool oMetaTypePointerSlotsEqual(void const* a, void const* b)
{
	// Two slots that both hold null are equal, but a null slot address on either side gives false.
	// The pointees are not compared.
	return a && b && *static_cast<void* const*>(a) == *static_cast<void* const*>(b);
}

// --- pointer meta type --------------------------------------------------------------

oCPointerMetaType::oCPointerMetaType(oIMetaType const& target, bool isConst)
	: oIMetaType(oSMetaTypeIds::PointerMetaType, isConst, true, false), m_rTarget(target)
{
	// A generic name that stands until BuildFinalName replaces it with one made from the target.
	m_sName = oCTStrLiteral<char>("oCPointerMetaType");
	m_sLabel = oCTStrLiteral<char>("Pointer meta type");
}

void oCPointerMetaType::AppendId(oCMetaTypeFullId& fullId) const
{
	// The pointer layer comes before its target and is written as VoidPtr, not as PointerMetaType.
	// A pointer to a const target gives (13, true), followed by whatever the target appends.
	fullId.Append(oSMetaTypeIds::VoidPtr, HasFlags(oSMetaFlags::Const));
	m_rTarget.AppendId(fullId);
}

void oCPointerMetaType::AppendName(oCTString<char>& out) const
{
	m_rTarget.AppendName(out);
	// The flag says that the target is const, not the pointer, so the suffix goes before the star:
	// "Foo const*".
	if (HasFlags(oSMetaFlags::Const))
		out += g_sMetaTypeConstSuffix;
	out += '*';
}

void oCPointerMetaType::AppendLabel(oCTString<char>& out) const
{
	m_rTarget.AppendLabel(out);
	if (HasFlags(oSMetaFlags::Const))
		out += g_sMetaTypeConstSuffix;
	out += '*';
}

void oCPointerMetaType::BuildFinalName()
{
	if (m_bFinalName)
		return;
	// Set before the target is visited, so that a repeated or nested call returns at once.
	m_bFinalName = true;
	// The target is held as const, yet its own name is finished first, before its name and label
	// are read below.
	const_cast<oIMetaType&>(m_rTarget).BuildFinalName();
	oCTString<char> name;
	m_rTarget.AppendName(name);
	if (HasFlags(oSMetaFlags::Const))
		name += g_sMetaTypeConstSuffix;
	name += '*';
	// The stored label differs from the text AppendLabel makes: a const target labelled Foo gives
	// "Pointer to constant Foo" here and "Foo const*" there.
	oCTString<char> label(oCTStrLiteral<char>("Pointer to "));
	if (HasFlags(oSMetaFlags::Const))
		label += oCTStrLiteral<char>("constant ");
	m_rTarget.AppendLabel(label);
	SetName(name);
	SetLabel(label);
}

bool oCPointerMetaType::IsKindOf(oIMetaType const& other) const
{
	// Any pointer is a kind of the untyped pointer class.
	if (other.GetId() == oSMetaTypeIds::VoidPtr)
		return true;
	// Both tests must pass before the cast below can be made.
	if (other.GetId() != oSMetaTypeIds::PointerMetaType || other.GetItemType() != oSMetaItemType::PointerType)
		return false;
	oIMetaType const& otherTarget = static_cast<oCPointerMetaType const&>(other).m_rTarget;
	// A pointer to void accepts every pointer too. When the void metaclass is not available this
	// shortcut is skipped and the targets are compared.
	if (oIMetaClass const* voidMeta = oGetVoidMetaClass())
		if (otherTarget.Equals(*voidMeta))
			return true;
	// Follows the class hierarchy of the targets: with Derived below Base, "Derived*" is a kind of
	// "Base*" but not the reverse. Const is ignored at this level, unlike in Equals.
	return m_rTarget.IsKindOf(otherTarget);
}

bool oCPointerMetaType::Equals(oIMetaType const& other) const
{
	return other.GetItemType() == oSMetaItemType::PointerType && other.HasFlags(oSMetaFlags::Const) == HasFlags(oSMetaFlags::Const) &&
		   m_rTarget.Equals(static_cast<oCPointerMetaType const&>(other).m_rTarget);
}

oIMetaAspect const* oCPointerMetaType::GetDefaultAspect() const
{
	// Pointers take their aspect from the VoidPtr class, whatever their target, and have none when
	// that class is not found. FindAdapter follows the same rule.
	oIMetaClass const* voidPtr = oGetNativeMetaClass(oSMetaTypeIds::VoidPtr);
	return voidPtr ? voidPtr->GetDefaultAspect() : nullptr;
}

oIMetaAdapter const* oCPointerMetaType::FindAdapter(oIMetaClass const& api, oIMetaAspect const& aspect, bool recursive) const
{
	oIMetaClass const* voidPtr = oGetNativeMetaClass(oSMetaTypeIds::VoidPtr);
	return voidPtr ? voidPtr->FindAdapter(api, aspect, recursive) : nullptr;
}

bool oCPointerMetaType::DefaultConstructObject(void* object) const { return oMetaTypeClearPointerSlot(object); }
bool oCPointerMetaType::CopyConstructObject(void* object, void const* source) const { return oMetaTypeCopyPointerSlot(object, source); }
bool oCPointerMetaType::TestObjectsEquality(void const* a, void const* b) const { return oMetaTypePointerSlotsEqual(a, b); }

// --- reference meta type ---------------------------------------------------------------

oCReferenceMetaType::oCReferenceMetaType(oIMetaType const& target)
	: oIMetaType(oSMetaTypeIds::ReferenceMetaType, true, true, false), m_rTarget(target)
{
	m_sName = oCTStrLiteral<char>("oCReferenceMetaType");
	m_sLabel = oCTStrLiteral<char>("Reference meta type");
}

void oCReferenceMetaType::AppendId(oCMetaTypeFullId& fullId) const
{
	// The flag is fixed to true because a reference has no const variant of its own; a const
	// target shows in the entry that the target appends next.
	fullId.Append(oSMetaTypeIds::Reference, true);
	m_rTarget.AppendId(fullId);
}

void oCReferenceMetaType::AppendName(oCTString<char>& out) const
{
	m_rTarget.AppendName(out);
	out += '&';
}

void oCReferenceMetaType::AppendLabel(oCTString<char>& out) const
{
	m_rTarget.AppendLabel(out);
	out += '&';
}

bool oCReferenceMetaType::IsKindOf(oIMetaType const& other) const
{
	// A value or a pointer over the same class does not qualify: both sides must be references
	// before their targets are compared.
	return other.GetItemType() == oSMetaItemType::ReferenceType && m_rTarget.IsKindOf(static_cast<oCReferenceMetaType const&>(other).m_rTarget);
}

bool oCReferenceMetaType::Equals(oIMetaType const& other) const
{
	return other.GetItemType() == oSMetaItemType::ReferenceType && m_rTarget.Equals(static_cast<oCReferenceMetaType const&>(other).m_rTarget);
}

// A default-constructed reference is a null slot, which a C++ reference cannot be, so it needs a
// copy into it before use.
bool oCReferenceMetaType::DefaultConstructObject(void* object) const { return oMetaTypeClearPointerSlot(object); }
bool oCReferenceMetaType::CopyConstructObject(void* object, void const* source) const { return oMetaTypeCopyPointerSlot(object, source); }
bool oCReferenceMetaType::TestObjectsEquality(void const* a, void const* b) const { return oMetaTypePointerSlotsEqual(a, b); }

// --- single derived types ------------------------------------------------------------------
//
// One object per (target, const) pair, kept until exit. The few calls come
// from the per-type caches of oSTMetaTypeOf, so a short list is enough.

struct oSDerivedMetaTypes
{
	// The lists own their types, so callers of the grab functions must not delete what they get.
	oCTVector<oCPointerMetaType*> m_vpPointers;
	oCTVector<oCReferenceMetaType*> m_vpReferences;
	~oSDerivedMetaTypes()
	{
		for (oCPointerMetaType* type : m_vpPointers)
			oDelete(type);
		for (oCReferenceMetaType* type : m_vpReferences)
			oDelete(type);
	}
};
// Destroyed with the other statics at program end; types handed out earlier stop being valid then.
static oSDerivedMetaTypes g_oDerivedMetaTypes;

oCPointerMetaType const* _oGrabPointerMetaType(oIMetaType const& target, bool isConst)
{
	// Targets are matched by address, not with Equals. A second request for (Foo, true) returns
	// the first object, while (Foo, false) gets one of its own.
	for (oCPointerMetaType* type : g_oDerivedMetaTypes.m_vpPointers)
		if (&type->GetTarget() == &target && type->IsConstTarget() == isConst)
			return type;
	// The new type stores a reference to the target, which therefore has to live as long as the
	// type.
	oCPointerMetaType* type = oNew<oCPointerMetaType>(target, isConst);
	g_oDerivedMetaTypes.m_vpPointers.AddCopy(type);
	return type;
}

oCReferenceMetaType const* _oGrabReferenceMetaType(oIMetaType const& target)
{
	for (oCReferenceMetaType* type : g_oDerivedMetaTypes.m_vpReferences)
		if (&type->GetTarget() == &target)
			return type;
	oCReferenceMetaType* type = oNew<oCReferenceMetaType>(target);
	g_oDerivedMetaTypes.m_vpReferences.AddCopy(type);
	return type;
}

// The first metaclass plays no part in the answer.
bool __oCheckIsKindOf(oIMetaClass const&, oIMetaClass const& type, oIMetaClass const& base) { return type.IsKindOf(base); }

// --- typed pointers ---------------------------------------------------------------------------

void oCTypedPtr::FormatTo(oCTString<char>& out) const
{
	// The address is printed in decimal, so 0x1000 reads "(TypePtr 4096 Type oCTypedPtr)". The
	// type text is fixed and does not name the metaclass of the target. The cast makes the
	// argument match %llu whatever the pointer size.
	out.AddPrint("(TypePtr %llu Type oCTypedPtr)", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(m_pTarget)));
}

// Has to stand above the registration below, since a template must be specialised before its first
// use for that type.
template <>
struct oSTClassTraits<oCTypedPtr>
{
	static constexpr unsigned c_uClassId = oSMetaTypeIds::TypedPtr;
	typedef oCNullClass Super;
	static char const* ClassName() { return "oCTypedPtr"; }
	static void StaticConstructor(oCMetaClass& meta) { meta.AddFlags(oSMetaFlags::Kind2); }
	static constexpr bool c_bHasStaticConstructor = true;
	static constexpr bool c_bKindOnly = false;
	static constexpr bool c_bAbstract = false;
};
oREGISTER_CLASS(oCTypedPtr)

oIMetaClass* oCTypedPtr::MetaClass()
{
	return oCTRegisterClass<oCTypedPtr>::MetaClass();
}
