/*
 * Registers the metaclasses of the basic value types, from strings, ids and enums to vectors,
 * variants, colours, rotations, intervals and rectangles. The two string classes are built by hand
 * in _oInitializeStringMetaClass, which a static object queues with the lister. The others provide
 * a StaticConstructor that receives the metaclass and adds labels, attributes, properties or
 * methods under fixed numeric ids. Registration calls return the new field, and its label, flags
 * and unit are set on it afterwards. Methods are chosen by id from level data, so ids have to stay
 * as they are.
 */
#include "Reflection/oMetaValueTypes.h"

#include "Reflection/oRegisterMember.h"

// --- strings ------------------------------------------------------------------------

oCStringMetaClass::oCStringMetaClass(unsigned classId)
{
	// Any id but the narrow one yields the wide names, so the caller must pass one of the two
	// class constants.
	bool const narrow = classId == c_uNarrowClassId;
	m_sName = narrow ? oCTStrLiteral<char>("oCTString<oCharA>") : oCTStrLiteral<char>("oCTString<oCharW>");
	m_sLabel = narrow ? oCTStrLiteral<char>("ASCII string") : oCTStrLiteral<char>("Wide string");
	// The qualified call runs the base version of SetId, without virtual dispatch.
	oIMetaClass::SetId(classId);
}

// Both stay null until _oInitializeStringMetaClass has run for that width, and the two getters
// below return them as they are.
static oIMetaClass* g_pStringMetaClass = nullptr;
static oIMetaClass* g_pWideStringMetaClass = nullptr;

// Both addresses must point to live strings of the same character type: they are read without a
// null test. Equality is by content, through oCTString::Equals.
template <class T>
static bool oStringMetaClassEquals(void const* a, void const* b)
{
	return static_cast<oCTString<T> const*>(a)->Equals(*static_cast<oCTString<T> const*>(b));
}

oIMetaClass* _oInitializeStringMetaClass(bool wide)
{
	unsigned const id = wide ? oCStringMetaClass::c_uWideClassId : oCStringMetaClass::c_uNarrowClassId;
	// A reference to the global of the chosen width, so the assignments below fill the right one.
	oIMetaClass*& meta = wide ? g_pWideStringMetaClass : g_pStringMetaClass;
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	// A class already registered under this id is reused and only the global is refreshed, so
	// calling again doesn't create a second metaclass.
	if (oIMetaClass* found = lister->TryFindMetaClassByFullId(oCMetaTypeFullId(id, false)))
		return meta = found;
	oCStringMetaClass* string = oNew<oCStringMetaClass>(id);
	string->AddFlags(oSMetaFlags::Kind1);
	if (wide)
	{
		string->oCMetaClass::SetObjectSizeAndAlign(sizeof(oCTString<wchar_t>), alignof(oCTString<wchar_t>));
		// These functions let code that knows only the metaclass and a raw address build, copy and
		// destroy a real string. They must match the character type used for the size above.
		string->SetObjectFunctions(&_oTDefaultConstructObject<oCTString<wchar_t>>, &_oTCopyConstructObject<oCTString<wchar_t>>,
			&_oTDestructObject<oCTString<wchar_t>>);
		string->SetEqualityFunction(&oStringMetaClassEquals<wchar_t>);
	}
	else
	{
		string->oCMetaClass::SetObjectSizeAndAlign(sizeof(oCTString<char>), alignof(oCTString<char>));
		string->SetObjectFunctions(&_oTDefaultConstructObject<oCTString<char>>, &_oTCopyConstructObject<oCTString<char>>,
			&_oTDestructObject<oCTString<char>>);
		string->SetEqualityFunction(&oStringMetaClassEquals<char>);
	}
	// Set before registration, so that anything run by RegisterMetaClass can already get the class
	// from the getter.
	meta = string;
	lister->RegisterMetaClass(*string, nullptr);
	return string;
}

oIMetaClass* oGetStringMetaClass() { return g_pStringMetaClass; }
oIMetaClass* oGetWideStringMetaClass() { return g_pWideStringMetaClass; }

// Wrappers without parameters, each fixing the width, because the lister is given plain function
// addresses.
static void oQueueStringMetaClasses() { _oInitializeStringMetaClass(false); }
static void oQueueWideStringMetaClasses() { _oInitializeStringMetaClass(true); }
// Exists for its constructor, which runs during static initialization and hands both functions to
// the lister.
struct oSStringMetaClassesQueue
{
	oSStringMetaClassesQueue()
	{
		oCMetaClassLister::GrabInstance()->RegisterMetaClassInit(&oQueueStringMetaClasses);
		oCMetaClassLister::GrabInstance()->RegisterMetaClassInit(&oQueueWideStringMetaClasses);
	}
};
static oSStringMetaClassesQueue g_oStringMetaClassesQueue;

// --- hash ids, unique ids, units ------------------------------------------------------------

void oSTClassTraits<oCHashId>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("HashId"));
	// The id is shown through its name text: reads call GetNameString and writes call
	// SetNameString, so no raw value is exposed as an attribute.
	oRegisterPropertyT(meta, 272726271, oCTStrLiteral<char>("GetNameString/SetNameString"), &oCHashId::GetNameString,
		&oCHashId::SetNameString)
		->SetLabel(oCTStrLiteral<char>("Name"));
}
oREGISTER_CLASS(oCHashId)

oIMetaAttribute* g_pUniqueIdVal1MetaField = nullptr;
// The four field pointers have external linkage and are null until the static constructor of
// oCUniqueId has run.
oIMetaAttribute* g_pUniqueIdVal2MetaField = nullptr;
oIMetaAttribute* g_pUniqueIdVal3MetaField = nullptr;
oIMetaAttribute* g_pUniqueIdVal4MetaField = nullptr;
oCTStr<char> const c_sUniqueIdValLabel(" ", 1, true, true);

void oSTClassTraits<oCUniqueId>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Unique identifier"));
	// Collects the addresses of the globals, so that the registrations fill them and the loop can
	// then treat them alike. The parts use ids 17852 to 17855 in order.
	oIMetaAttribute** fields[4] = {&g_pUniqueIdVal1MetaField, &g_pUniqueIdVal2MetaField, &g_pUniqueIdVal3MetaField, &g_pUniqueIdVal4MetaField};
	*fields[0] = oREGISTER_ATTRIBUTE(meta, oCUniqueId, m_u32Val1, 17852);
	*fields[1] = oREGISTER_ATTRIBUTE(meta, oCUniqueId, m_u32Val2, 17853);
	*fields[2] = oREGISTER_ATTRIBUTE(meta, oCUniqueId, m_u32Val3, 17854);
	*fields[3] = oREGISTER_ATTRIBUTE(meta, oCUniqueId, m_u32Val4, 17855);
	// Every part gets the same one-blank label and is marked read-only.
	for (oIMetaAttribute** field : fields)
	{
		(*field)->SetLabel(c_sUniqueIdValLabel);
		(*field)->AddFlags(oSMetaFlags::ReadOnly);
	}
}
oREGISTER_CLASS(oCUniqueId)

void oSTClassTraits<oCUnitConvert>::StaticConstructor(oCMetaClass& meta)
{
	// A label and no field, so a unit is reflected as a whole value.
	meta.SetLabel(oCTStrLiteral<char>("Unit"));
}
oREGISTER_CLASS(oCUnitConvert)

// --- easing ----------------------------------------------------------------------------------

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSEase::EType*)
{
	// The position in this table is the enum value, so the order must follow oSEase::EType: InSine
	// is 0 and Linear, the last of 31, is 30.
	static char const* const s_aszEaseNames[] = {"InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic",
		"OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint", "InExpo", "OutExpo",
		"InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InBack", "OutBack", "InOutBack", "InElastic", "OutElastic", "InOutElastic",
		"InBounce", "OutBounce", "InOutBounce", "Linear"};
	// Catches a missing or extra name at build time, but not two names that changed places.
	static_assert(sizeof(s_aszEaseNames) / sizeof(s_aszEaseNames[0]) == oSEase::Count);
	meta.SetName(oCTStrLiteral<char>("oSEase::EType"));
	// The id of a value is the base plus its position: InSine gets 263398160 and Linear 263398190.
	// Inserting a name in the middle would shift the id of each one after it. The names come from
	// the table, the labels from oSEase::GetLabel.
	for (unsigned v = 0; v < oSEase::Count; ++v)
		meta.AddEnumValue(263398160u + v, int(v), oCTStr<char>(s_aszEaseNames[v]), oCTStr<char>(oSEase::GetLabel(v)));
}
oREGISTER_ENUM(oSEase::EType)

// --- vectors ---------------------------------------------------------------------------------

// Vector members are not saved field by field: they keep flag 0x10 clear.
static void oMetaVectorAttribute(oIMetaAttribute* attribute, char const* label)
{
	// Attributes are constructed as saved, so the flag has to be taken off once the field exists.
	attribute->RemoveFlags(oSMetaFlags::Saved);
	attribute->SetLabel(oCTStr<char>(label));
}

void oSTClassTraits<oCVec2>::StaticConstructor(oCMetaClass& meta)
{
	oMetaVectorAttribute(oREGISTER_ATTRIBUTE(meta, oCVec2, m_fX, 0x0E41D3F0), "X");
	oMetaVectorAttribute(oREGISTER_ATTRIBUTE(meta, oCVec2, m_fY, 0x0E41D3F1), "Y");
}
oREGISTER_CLASS(oCVec2)

void oSTClassTraits<oCVec3>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("3D vector"));
	meta.AddFlags(oSMetaFlags::Kind2);
	// The components are offered as methods and not as fields, so IterateFields finds none added
	// here for this class. GetNorm has no matching setter.
	oREGISTER_METHOD(meta, oCVec3, GetX, 0x0164F597);
	oREGISTER_METHOD(meta, oCVec3, GetY, 0x0164F5AA);
	oREGISTER_METHOD(meta, oCVec3, GetZ, 0x0164F5AC);
	oREGISTER_METHOD(meta, oCVec3, SetX, 0x0164F597, oCTStrLiteral<char>("X"));
	oREGISTER_METHOD(meta, oCVec3, SetY, 0x0164F5AA, oCTStrLiteral<char>("Y"));
	oREGISTER_METHOD(meta, oCVec3, SetZ, 0x0164F5AC, oCTStrLiteral<char>("Z"));
	oREGISTER_METHOD(meta, oCVec3, GetNorm, 0x0164F5AD);
}
oREGISTER_CLASS(oCVec3)

void oSTClassTraits<oCVec3f>::StaticConstructor(oCMetaClass& meta)
{
	// Properties are constructed as not saved, so these need no flag removed, unlike the
	// attributes of oCVec2.
	oREGISTER_PROPERTY(meta, oCVec3f, _GetX, _SetX, 0x00641528)
	->SetLabel(oCTStrLiteral<char>("X"));
	oREGISTER_PROPERTY(meta, oCVec3f, _GetY, _SetY, 0x00641529)
	->SetLabel(oCTStrLiteral<char>("Y"));
	oREGISTER_PROPERTY(meta, oCVec3f, _GetZ, _SetZ, 0x0064152A)
	->SetLabel(oCTStrLiteral<char>("Z"));
}
oREGISTER_CLASS(oCVec3f)

void oSTClassTraits<oCVec4>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Vec4"));
	// Registered without oMetaVectorAttribute: the saved flag is not taken off these four as it is
	// for oCVec2, oCInt2 and oCUInt2.
	oREGISTER_ATTRIBUTE(meta, oCVec4, m_fX, 0x027EFC52)
	->SetLabel(oCTStrLiteral<char>("X"));
	oREGISTER_ATTRIBUTE(meta, oCVec4, m_fY, 0x027EFC53)
	->SetLabel(oCTStrLiteral<char>("Y"));
	oREGISTER_ATTRIBUTE(meta, oCVec4, m_fZ, 0x027EFC54)
	->SetLabel(oCTStrLiteral<char>("Z"));
	oREGISTER_ATTRIBUTE(meta, oCVec4, m_fW, 0x027EFC55)
	->SetLabel(oCTStrLiteral<char>("W"));
}
oREGISTER_CLASS(oCVec4)

void oSTClassTraits<oCInt2>::StaticConstructor(oCMetaClass& meta)
{
	oMetaVectorAttribute(oREGISTER_ATTRIBUTE(meta, oCInt2, m_iX, 0x006414C8), "X");
	oMetaVectorAttribute(oREGISTER_ATTRIBUTE(meta, oCInt2, m_iY, 0x006414C9), "Y");
}
oREGISTER_CLASS(oCInt2)

void oSTClassTraits<oCUInt2>::StaticConstructor(oCMetaClass& meta)
{
	oMetaVectorAttribute(oREGISTER_ATTRIBUTE(meta, oCUInt2, m_uX, 0x001CBAEB), "X");
	oMetaVectorAttribute(oREGISTER_ATTRIBUTE(meta, oCUInt2, m_uY, 0x001CBAEC), "Y");
}
oREGISTER_CLASS(oCUInt2)

// --- variants ----------------------------------------------------------------------------------

// "Value": reading gives an owned copy of the variant's value, writing
// replaces it by an owned copy of the given one.
class oCVariantValueMetaProperty : public oIMetaProperty
{
public:
	// Both answers are fixed because _GetValue and _SetValue do the work themselves, with no bound
	// getter or setter function.
	bool HasGetter() const override { return true; }
	bool HasSetter() const override { return true; }
	bool _GetValue(void* object, oCVariant& value, unsigned, unsigned) const override
	{
		// The object is the variant itself, not the value inside it.
		oCVariant const* variant = static_cast<oCVariant const*>(object);
		// A null or empty variant has nothing to give: the result is false and the output is left
		// as it was.
		if (!variant || variant->IsEmpty())
			return false;
		return value.ConstructCopy(*variant);
	}
	bool _SetValue(void* object, oCVariant const& value, unsigned, unsigned) const override
	{
		oCVariant* variant = static_cast<oCVariant*>(object);
		// An empty value is refused, so this property can replace the content of a variant but not
		// clear it.
		if (!variant || value.IsEmpty())
			return false;
		// The copy is completed before the target changes. If it fails, the old value stays, and a
		// given value that refers to the content of this same variant is still intact while it is
		// copied.
		oCVariant copy;
		if (!copy.ConstructCopy(value))
			return false;
		*variant = static_cast<oCVariant&&>(copy);
		return true;
	}
};

void oSTClassTraits<oCVariant>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Variant"));
	// Registered through the lower-level call with a hand-made object, because this property has
	// no getter and setter pair to name.
	__oRegisterProperty(0, meta, *oNew<oCVariantValueMetaProperty>(), 1810, oCTStrLiteral<char>("Value"), c_sEmpty);
}
oREGISTER_CLASS(oCVariant)

oIMetaClass* oCVariant::MetaClass()
{
	return oCTRegisterClass<oCVariant>::MetaClass();
}

// --- colours -----------------------------------------------------------------------------------

void oSTClassTraits<oCColor>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Color"));
	// The four channels lose Kind1 after registration; nothing here touches their saved flag.
	oREGISTER_ATTRIBUTE(meta, oCColor, m_fR, 17842)
	->RemoveFlags(oSMetaFlags::Kind1);
	oREGISTER_ATTRIBUTE(meta, oCColor, m_fG, 17843)
	->RemoveFlags(oSMetaFlags::Kind1);
	oREGISTER_ATTRIBUTE(meta, oCColor, m_fB, 17844)
	->RemoveFlags(oSMetaFlags::Kind1);
	oREGISTER_ATTRIBUTE(meta, oCColor, m_fA, 17845)
	->RemoveFlags(oSMetaFlags::Kind1);
}
oREGISTER_CLASS(oCColor)

// --- matrices, rotations, angular coordinates ---------------------------------------------------

void oSTClassTraits<oCMatrix4>::StaticConstructor(oCMetaClass&)
{}
// The static constructor above adds nothing, so a matrix is reflected as a whole, without fields.
oREGISTER_CLASS(oCMatrix4)

void oSTClassTraits<oCQuaternion>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Quaternion"));
	// Shown as angles instead of its four raw components. A read goes through Ui_ComputeEuler and
	// a write through SetFromEuler, so the components are not written one by one.
	oIMetaProperty* angles = oREGISTER_PROPERTY(meta, oCQuaternion, Ui_ComputeEuler, SetFromEuler, 0x0150FC03);
	angles->SetLabel(oCTStrLiteral<char>("Angles"));
	// The unit belongs to the property, so it must agree with the angles that the getter returns
	// and the setter takes.
	angles->SetUnit(oCUnit::Rad);
}
oREGISTER_CLASS(oCQuaternion)

static void oMetaUnitAttribute(oIMetaAttribute* attribute, char const* label, oCUnit const& unit)
{
	// A field has no unit until SetUnit is called, so this is applied to the attribute that
	// registration returned.
	attribute->SetLabel(oCTStr<char>(label));
	attribute->SetUnit(unit);
}

void oSTClassTraits<oCSpherical>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Spherical"));
	// The two angles are in Rad and the radius in M; the unit has to match how the member is
	// stored.
	oMetaUnitAttribute(oREGISTER_ATTRIBUTE(meta, oCSpherical, m_fLongitude, 0x001CBADE), "Longitude", oCUnit::Rad);
	oMetaUnitAttribute(oREGISTER_ATTRIBUTE(meta, oCSpherical, m_fLatitude, 0x001CBADF), "Latitude", oCUnit::Rad);
	oMetaUnitAttribute(oREGISTER_ATTRIBUTE(meta, oCSpherical, m_fRadius, 0x001CBAE0), "Radius", oCUnit::M);
}
oREGISTER_CLASS(oCSpherical)

void oSTClassTraits<oCCylindrical>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Cylindrical"));
	// Only the longitude is an angle here; the height and the radius are both lengths in M.
	oMetaUnitAttribute(oREGISTER_ATTRIBUTE(meta, oCCylindrical, m_fLongitude, 0x001CBAE4), "Longitude", oCUnit::Rad);
	oMetaUnitAttribute(oREGISTER_ATTRIBUTE(meta, oCCylindrical, m_fHeight, 0x001CBAE5), "Height", oCUnit::M);
	oMetaUnitAttribute(oREGISTER_ATTRIBUTE(meta, oCCylindrical, m_fRadius, 0x001CBAE6), "Radius", oCUnit::M);
}
oREGISTER_CLASS(oCCylindrical)

// --- intervals, tri-state bools, rectangles ------------------------------------------------------

// Intervals are stored through their own Serialize: no attributes.
void oSTClassTraits<oCFloatInterval>::StaticConstructor(oCMetaClass&)
{}
void oSTClassTraits<oCIntInterval>::StaticConstructor(oCMetaClass&) {}
void oSTClassTraits<oCUIntInterval>::StaticConstructor(oCMetaClass&) {}
void oSTClassTraits<oCVec3Interval>::StaticConstructor(oCMetaClass&) {}
void oSTClassTraits<oCColorInterval>::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCFloatInterval)
oREGISTER_CLASS(oCIntInterval)
oREGISTER_CLASS(oCUIntInterval)
oREGISTER_CLASS(oCVec3Interval)
oREGISTER_CLASS(oCColorInterval)

void oSTClassTraits<oCTriBool>::StaticConstructor(oCMetaClass& meta)
{
	// Three yes/no properties look at one three-way value, so writing one of them can change what
	// the other two read.
	oREGISTER_PROPERTY(meta, oCTriBool, UiGetIsDefault, UiSetIsDefault, 0x05B175C1)
	->SetLabel(oCTStrLiteral<char>("Default"));
	oREGISTER_PROPERTY(meta, oCTriBool, UiGetIsTrue, UiSetIsTrue, 0x05B175ED)
	->SetLabel(oCTStrLiteral<char>("True"));
	oREGISTER_PROPERTY(meta, oCTriBool, UiGetIsFalse, UiSetIsFalse, 0x05B175EF)
	->SetLabel(oCTStrLiteral<char>("False"));
}
oREGISTER_CLASS(oCTriBool)

void oSTClassTraits<oCIntRect>::StaticConstructor(oCMetaClass& meta)
{
	// A position and a size are exposed, not two corners: top left (10, 20) with size (30, 40)
	// puts the opposite corner at (40, 60).
	oREGISTER_ATTRIBUTE(meta, oCIntRect, m_i2TopLeft, 0x001CBAD6)
	->SetLabel(oCTStrLiteral<char>("Top left"));
	oREGISTER_ATTRIBUTE(meta, oCIntRect, m_i2Size, 0x001CBAD7)
	->SetLabel(oCTStrLiteral<char>("Size"));
}
oREGISTER_CLASS(oCIntRect)

void oSTClassTraits<oCUIntRect>::StaticConstructor(oCMetaClass& meta)
{
	// The same two fields as oCIntRect, on unsigned members and under ids of their own.
	oREGISTER_ATTRIBUTE(meta, oCUIntRect, m_u2TopLeft, 0x0002E1AF)
	->SetLabel(oCTStrLiteral<char>("Top left"));
	oREGISTER_ATTRIBUTE(meta, oCUIntRect, m_u2Size, 0x0002E1B0)
	->SetLabel(oCTStrLiteral<char>("Size"));
}
oREGISTER_CLASS(oCUIntRect)

void oSTClassTraits<oCFloatRect>::StaticConstructor(oCMetaClass& meta)
{
	// Only the top left and the size are attributes; the other corner is added below as a
	// property.
	oREGISTER_ATTRIBUTE(meta, oCFloatRect, m_v2TopLeft, 0x0E41CF5B)
	->SetLabel(oCTStrLiteral<char>("Left / Top"));
	oREGISTER_ATTRIBUTE(meta, oCFloatRect, m_v2Size, 0x0E41CF5C)
	->SetLabel(oCTStrLiteral<char>("Size"));
	// A third view of the same rectangle. Being a property it is constructed as not saved, so the
	// corner is not stored beside the two attributes it depends on. The setter must be spelled
	// exactly as the member function is.
	oREGISTER_PROPERTY(meta, oCFloatRect, GetBottomRight, Ui_SetBootomRight, 0x0E41CF5D)
	->SetLabel(oCTStrLiteral<char>("Right / Bottom"));
}
oREGISTER_CLASS(oCFloatRect)
