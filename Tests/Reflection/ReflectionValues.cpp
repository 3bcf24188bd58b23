/*
 * Exercises reflection on live objects: variants that refer to or own a value, subjects that lead
 * from an object to its members, text forms, categories, adapters and the registered math types.
 * Several tests wrap an object in a root subject, build children under it, read or write through
 * them and then look at the C++ object itself to see where the write landed. The metaclasses are
 * reached through global registration and shared by the tests, so anything attached to one can be
 * seen outside the test that attached it.
 */
#include <gtest/gtest.h>

#include "Reflection/oMetaAdapter.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oReflectionFormat.h"
#include "Reflection/oSubject.h"
#include "ReflectionSamples.h"

static oIMetaClass const& oTestDerivedMetaClass() { return *oCTRegisterClass<oCTestDerived>::MetaClass(); }

TEST(ReflectionValues, VariantCopiesReferencesAndOwnedValues)
{
	oIMetaType const& floatType = *oSTMetaTypeOf<float>::Get();
	float value = 1.f;
	// The false makes this a reference: the variant points at value and doesn't own it. Copying it
	// copies the pointer, so the 4 written through second is also what reference reads.
	oCVariant reference(&value, floatType, false);
	oCVariant second(reference);
	EXPECT_EQ(second.GetData(), &value);
	second.GetRef<float>() = 4.f;
	EXPECT_FLOAT_EQ(reference.GetRef<float>(), 4.f);

	oCVariant owned;
	ASSERT_TRUE(owned.ConstructCopy(reference));
	EXPECT_TRUE(owned.IsOwned());
	oCVariant copy(owned);
	// Copying an owning variant duplicates the value. That is why copy still reads 4 after owned
	// has been destructed.
	EXPECT_NE(copy.GetData(), owned.GetData());
	owned.Destruct();
	EXPECT_FLOAT_EQ(copy.GetRef<float>(), 4.f);

	// Assigning an empty variant clears the type as well as the data, and the text form changes to
	// {empty} with it.
	copy = oCVariant();
	EXPECT_TRUE(copy.IsEmpty());
	EXPECT_EQ(copy.GetType(), nullptr);

	oCTString<char> text;
	reference.FormatTo(text);
	EXPECT_STREQ(text.Sz(), "{oFloat}");
	text.Clear();
	copy.FormatTo(text);
	EXPECT_STREQ(text.Sz(), "{empty}");

	// A string value owned by a variant is freed with it (checked by the leak checker).
	oCTString<char> name("a string longer than the small buffer");
	oCVariant s;
	ASSERT_TRUE(s.ConstructCopy(oCVariant(&name, *oSTMetaTypeOf<oCTString<char>>::Get(), false)));
	EXPECT_STREQ(s.GetRef<oCTString<char>>().Sz(), name.Sz());
}

TEST(ReflectionValues, RecordSubjectWriteIntoACopyLandsInItsOwner)
{
	oCTestDerived object;
	oIMetaClass const& meta = oTestDerivedMetaClass();
	oCRecSubject root(oCVariant(&object, meta, false), nullptr, 0, nullptr, 0xFFFFFFFFu);

	// "Info" is a property: its value is an owned copy of the struct.
	oCRecSubject info(oCVariant(), nullptr, 0, meta.FindField(91304, false), 0xFFFFFFFFu);
	// A child starts with an empty variant and gets its value from the parent here, so parents
	// have to be built before their children: root, then info, then speed.
	root.BuildFieldChild(info);
	ASSERT_FALSE(info.GetValue().IsEmpty());
	EXPECT_TRUE(info.GetValue().IsOwned());

	oIMetaClass const& infoMeta = *oCTRegisterClass<oSTestInfo>::MetaClass();
	oCRecSubject speed(oCVariant(), nullptr, 0, infoMeta.FindField(91101, false), 0xFFFFFFFFu);
	info.BuildFieldChild(speed);
	ASSERT_FALSE(speed.GetValue().IsEmpty());
	EXPECT_FLOAT_EQ(speed.GetValue().GetRef<float>(), 1.f);

	float newSpeed = 8.5f;
	// speed points into the copy held by info, not into object. The write therefore has to travel
	// back up through the Info property; if it stopped at the copy, object.m_oInfo.m_fSpeed would
	// still be 1 instead of 8.5.
	EXPECT_TRUE(speed.TrySetValue(oCVariant(&newSpeed, *oSTMetaTypeOf<float>::Get(), false)));
	EXPECT_FLOAT_EQ(object.m_oInfo.m_fSpeed, 8.5f);

	oCVariant read;
	// Reading into a separate variant gives the new value as well, so the subject doesn't keep
	// answering the old 1.
	EXPECT_TRUE(speed.GetValue(read));
	EXPECT_FLOAT_EQ(read.GetRef<float>(), 8.5f);

	oCTString<char> text;
	speed.FormatTo(text);
	// The text is the path from the root down: the class name, then the label of each field,
	// joined with dots.
	EXPECT_STREQ(text.Sz(), "{oCTestDerived.Info.Speed}");

	// Attributes held in place are written directly.
	oCRecSubject position(oCVariant(), nullptr, 0, meta.FindField(91301, false), 0xFFFFFFFFu);
	root.BuildFieldChild(position);
	EXPECT_FALSE(position.GetValue().IsOwned());
	EXPECT_EQ(root.GetChildrenCount(), 2u);
	// Children are linked in the order they were built, so info stays first and position follows
	// it.
	EXPECT_EQ(root.GetFirstChild(), &info);
	EXPECT_EQ(info.GetNextSibling(), &position);
}

TEST(ReflectionValues, RecordSubjectRefusesReadOnlyFieldsAndCallsMethods)
{
	oCUniqueId id(1, 2, 3, 4);
	oIMetaClass const& meta = *oCTRegisterClass<oCUniqueId>::MetaClass();
	EXPECT_STREQ(meta.GetLabel().Sz(), "Unique identifier");
	oCRecSubject root(oCVariant(&id, meta, false), nullptr, 0, nullptr, 0xFFFFFFFFu);
	oCRecSubject first(oCVariant(), nullptr, 0, g_pUniqueIdVal1MetaField, 0xFFFFFFFFu);
	root.BuildFieldChild(first);
	EXPECT_EQ(first.GetValue().GetRef<uint32_t>(), 1u);
	uint32_t other = 9;
	// The value has the right type, so the refusal is down to the field and not to a mismatch. The
	// 9 is dropped and the object keeps its 1.
	EXPECT_FALSE(first.TrySetValue(oCVariant(&other, *oSTMetaTypeOf<unsigned>::Get(), false)));
	EXPECT_EQ(id.m_u32Val1, 1u);
	EXPECT_STREQ(first.GetLabel().Sz(), " ");

	oCTestDerived object;
	oCRecSubject owner(oCVariant(&object, oTestDerivedMetaClass(), false), nullptr, 0, nullptr, 0xFFFFFFFFu);
	oCRecSubject method;
	method.SetAsMethod(*oTestDerivedMetaClass().FindMethod(91401, false));
	// The method subject has no object of its own; its parent supplies the one to call on. It must
	// be built under owner before it is invoked.
	owner.BuildFieldChild(method);
	int add = 2;
	float scale = 1.f;
	// The arguments are references in parameter order, the int first and then the float. They
	// point at the locals above, which have to live through the call.
	oCVariant args[2] = {oCVariant(&add, *oSTMetaTypeOf<int>::Get(), false), oCVariant(&scale, *oSTMetaTypeOf<float>::Get(), false)};
	EXPECT_TRUE(method.InvokeMethod(oCTBuffer<oCVariant const>(args, 2), nullptr));
	EXPECT_EQ(object.m_iCount, 2);
	// The method takes two arguments. Offering one is answered with false, and the call isn't made
	// with a missing value.
	EXPECT_FALSE(method.InvokeMethod(oCTBuffer<oCVariant const>(args, 1), nullptr));
}

TEST(ReflectionValues, HashIdNameProperty)
{
	oCTestDerived object;
	oIMetaClass const& hashMeta = *oCTRegisterClass<oCHashId>::MetaClass();
	oIMetaProperty const* name = hashMeta.FindProperty(272726271, false);
	ASSERT_NE(name, nullptr);
	EXPECT_STREQ(name->GetLabel().Sz(), "Name");
	EXPECT_EQ(name->GetType(), oSTMetaTypeOf<oCTString<char>>::Get());
	EXPECT_STREQ(name->GetType()->GetLabel().Sz(), "ASCII string");

	oCTString<char> text("Hero");
	// Setting the name hashes the text: the tag ends up with the same id as a hash id built
	// directly from "Hero".
	EXPECT_TRUE(name->SetValue(&object.m_oTag, oCVariant(&text, *name->GetType(), false), 0xFFFFFFFFu, 0));
	EXPECT_EQ(object.m_oTag.GetId(), oCHashId(oCTStr<char>("Hero")).GetId());
	EXPECT_NE(object.m_oTag.GetId(), 0u);
	oCVariant read;
	EXPECT_TRUE(name->_GetValue(&object.m_oTag, read, 0xFFFFFFFFu, 0));
	// The text can be read back after the write, so the property works in both directions and not
	// just from name to id.
	EXPECT_STREQ(read.GetRef<oCTString<char>>().Sz(), "Hero");
	EXPECT_STREQ(oSTMetaTypeOf<oCTString<wchar_t>>::Get()->GetLabel().Sz(), "Wide string");
}

TEST(ReflectionValues, ItemTextForm)
{
	oIMetaClass const& meta = oTestDerivedMetaClass();
	oCTString<char> text;
	// Without a format code the text is the label followed by the id in brackets. The base class
	// shows the difference between label and name: it is oCTestBase in code and prints as "Test
	// base".
	meta.FormatTo(text);
	EXPECT_STREQ(text.Sz(), "oCTestDerived(91002)");
	text.Clear();
	oCTRegisterClass<oCTestBase>::MetaClass()->FormatTo(text);
	EXPECT_STREQ(text.Sz(), "Test base(91001)");
	text.Clear();
	// In a format code n stands for the name and i for the id, while the dash is copied as it is.
	meta.FormatTo(text, oCTStrLiteral<char>("n-i"));
	EXPECT_STREQ(text.Sz(), "oCTestDerived-91002");
}

TEST(ReflectionValues, CategoriesAndIcons)
{
	oIMetaClass& base = *oCTRegisterClass<oCTestBase>::MetaClass();
	oIMetaClass& derived = *oCTRegisterClass<oCTestDerived>::MetaClass();
	// No category has been set yet, so GetOrDefault answers a stand-by category instead of null.
	// Get, used further down, does answer null in that case.
	EXPECT_STREQ(oCMetaClassCategory::GetOrDefault(derived).GetName().Sz(), "Default");
	EXPECT_TRUE(oCMetaClassCategory::GetOrDefault(derived).GetIcon().Equals(oIcons::Class));
	oCMetaClassCategory::Set(base, oCMetaClassCategory(oCTStrLiteral<char>("Actors"), oIcons::Actor));
	// A second Set on the same class doesn't displace the first: Get still answers "Actors". The
	// lookup is made on derived, which has no category of its own and finds the one of its base.
	oCMetaClassCategory::Set(base, oCMetaClassCategory(oCTStrLiteral<char>("Later"), oIcons::Actor));
	ASSERT_NE(oCMetaClassCategory::Get(derived), nullptr);
	EXPECT_STREQ(oCMetaClassCategory::Get(derived)->GetName().Sz(), "Actors");
	EXPECT_TRUE(oIcons::GetLogLevelIcon(5).Equals(oIcons::Error));
	EXPECT_TRUE(oIcons::GetLogLevelIcon(3).Equals(oIcons::Warning));
	EXPECT_TRUE(oIcons::GetLogLevelIcon(0).Equals(oIcons::Info));
	// One removal for each of the two Set calls above. After both, derived finds nothing again,
	// and the shared metaclass is left without the test's categories.
	base.RemoveUserDataValue(oCMetaClassCategory::c_uUserDataId);
	base.RemoveUserDataValue(oCMetaClassCategory::c_uUserDataId);
	EXPECT_EQ(oCMetaClassCategory::Get(derived), nullptr);
}

// An access interface attached through adapters.
class oITestAccess
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oITestAccess, 91500)
public:
	virtual ~oITestAccess() = default;
	// The number tells the test which adapter was found, so each adapter in this test needs an
	// answer of its own.
	virtual int Answer() const = 0;
};
// The interface has no members to register, so the body is empty; the macro still declares the
// function and a definition is needed.
void oITestAccess::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oITestAccess)

template <int N>
class oCTTestAccessImpl : public oITestAccess
{
public:
	int Answer() const override { return N; }
};

// Pairs the interface with an implementation that answers N, so oCTTestAdapter<2> leads to an
// access object answering 2.
template <int N>
using oCTTestAdapter = oCTMetaAdapterImpl<oITestAccess, oCTTestAccessImpl<N>>;

// An adapter that is its own access object.
class oCTestSelfAdapter : public oITMetaAdapterImpl<oITestAccess>
{
public:
	int Answer() const override { return 4; }
};

TEST(ReflectionValues, AdaptersOnClassesAndFields)
{
	// GrabMetaClass gives the modifiable metaclass, which is needed to attach adapters. MetaClass
	// is enough where the test just looks things up.
	oCMetaClass& base = *oCTRegisterClass<oCTestBase>::GrabMetaClass();
	oCMetaClass& derived = *oCTRegisterClass<oCTestDerived>::GrabMetaClass();
	oIMetaClass const& api = *oCTRegisterClass<oITestAccess>::MetaClass();
	oIMetaAspect const* aspect = base.GetDefaultAspect();
	ASSERT_NE(aspect, nullptr);
	// The derived class has the very same default aspect object as its base, not an equal one.
	// Adapters added to either class with a null aspect can so be found under one aspect.
	EXPECT_EQ(derived.GetDefaultAspect(), aspect);
	EXPECT_TRUE(aspect->IsDefault());
	EXPECT_STREQ(aspect->GetName().Sz(), "Default aspect");

	base.AddMetaAdapter(*oNew<oCTTestAdapter<1>>(), nullptr, 0, c_sEmpty);
	oCTestDerived object;
	oCSubject subject(oCVariant(&object, derived, false), nullptr, 0);
	// The adapter sits on the base while the subject is a derived object. With true the search
	// goes on to the base and finds it; with false it stops at the derived class, which has no
	// adapter yet.
	ASSERT_NE(subject.FindApi(api, true), nullptr);
	EXPECT_EQ(static_cast<oITestAccess*>(subject.FindApi(api, true))->Answer(), 1);
	EXPECT_EQ(subject.FindApi(api, false), nullptr);

	oCTTestAdapter<2>* own = oNew<oCTTestAdapter<2>>();
	derived.AddMetaAdapter(*own, nullptr, 0, c_sEmpty);
	EXPECT_STREQ(own->GetName().Sz(), "<unnamed meta adapter>");
	// The derived class is searched before its base, so its own adapter hides the inherited one.
	// Asking the base directly still gives 1.
	EXPECT_EQ(static_cast<oITestAccess*>(subject.FindApi(api, true))->Answer(), 2);
	EXPECT_EQ(static_cast<oITestAccess*>(base.FindAdaptedApi(api, *aspect, true))->Answer(), 1);

	oCTVector<oIMetaAspect const*> aspects;
	// Adapters now sit on both classes, but under the same default aspect, so one aspect is
	// counted and not two.
	EXPECT_EQ(derived.GetAllAdaptedAspects(aspects), 1u);

	// The adapter added last to a class wins within that class.
	oCTestSelfAdapter* self = oNew<oCTestSelfAdapter>();
	// This adapter gets an id and a name, unlike the earlier ones with 0 and an empty name. The id
	// is what FindAdapter looks for below.
	derived.AddMetaAdapter(*self, nullptr, 91501, oCTStrLiteral<char>("Self"));
	EXPECT_EQ(static_cast<oITestAccess*>(subject.FindApi(api, true))->Answer(), 4);
	// The qualified call selects the version declared in oIMetaClass, whatever oCMetaClass
	// declares under the same name.
	EXPECT_EQ(derived.oIMetaClass::FindAdapter(91501u, false), self);

	// A field's own adapter is found through the field, not the class.
	oIMetaField* clamped = const_cast<oIMetaField*>(derived.FindField(91305, false));
	clamped->AddAdapter(*oNew<oCTTestAdapter<3>>(), nullptr);
	ASSERT_NE(clamped->FindAdaptedApi(api.GetId()), nullptr);
	EXPECT_EQ(static_cast<oITestAccess*>(clamped->FindAdaptedApi(api.GetId()))->Answer(), 3);
	// Nothing was attached to the float type itself, so the search ends in null even in its wider
	// form.
	EXPECT_EQ(oSTMetaTypeOf<float>::Get()->FindAdaptedApi(api, *oSTMetaTypeOf<float>::Get()->GetDefaultAspect(), true), nullptr);

	oCCustomMetaAspect custom;
	// The getter decides how many subjects the aspect produces. Four are made for the one object,
	// and the fourth carries the aspect word 3, its position counted from zero.
	custom.SetAdaptersCountGetter(&oCCustomMetaAspect::GetFourAdapters);
	oCTVector<oCSubject> subjects;
	custom.GetAdapters(oCVariant(&object, derived, false), subjects);
	ASSERT_EQ(subjects.GetLength(), 4u);
	EXPECT_EQ(subjects[3].GetAspectWord(), 3u);

	oIMetaValueSupplier supplier;
	EXPECT_FALSE(supplier.CanGetValue());
	// A supplier with no source reports that it can't give a value; binding it to a field is
	// enough to change that.
	supplier._SetField(*clamped, 0, 0);
	EXPECT_TRUE(supplier.CanGetValue());
}

TEST(ReflectionValues, MathVectorsAreRegistered)
{
	struct Row
	{
		unsigned id;
		char const* name;
		size_t size;
	} const rows[] = {{0x001CBAD2, "oCVec2", 8}, {0x001CBAD1, "oCVec3", 12}, {0x001CBADB, "oCVec3f", 16}, {0x027EFC2A, "oCVec4", 16},
		{0x001CBAD4, "oCInt2", 8}, {0x001CBAEA, "oCUInt2", 8}, {17615402, "oCUniqueId", 16}, {280155349, "oCUnitConvert", 16},
		{272726144, "oCHashId", sizeof(oCHashId)}, {0x0066E2BA, "oCMatrix4", 64}, {0x0150FB20, "oCQuaternion", 16},
		{0x001CBADD, "oCSpherical", 12}, {0x001CBAE3, "oCCylindrical", 12}, {0x04DE8660, "oCFloatInterval", 8},
		{0x11355E9D, "oCIntInterval", 8}, {0x114F80B2, "oCUIntInterval", 8}, {0x10E76116, "oCVec3Interval", 24},
		{0x10DE29FF, "oCColorInterval", 32}, {0x05B17385, "oCTriBool", 4}, {0x001CBAD5, "oCIntRect", 16},
		{0x0002E1AE, "oCUIntRect", 16}, {0x0CB975C5, "oCFloatRect", 16}};
	// Looks the classes up by id instead of by C++ type, so a class that was not registered or
	// whose id changed is caught here. The size guards the layout: oCVec3 has 12 bytes and oCVec3f
	// 16, although their names differ by one letter.
	for (Row const& row : rows)
	{
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->FindMetaClass(row.id);
		ASSERT_NE(meta, nullptr) << row.name;
		EXPECT_STREQ(meta->GetName().Sz(), row.name);
		EXPECT_EQ(meta->GetObjectSizeAndAlign().m_uSize, row.size) << row.name;
	}
	oIMetaClass const* quaternion = oCTRegisterClass<oCQuaternion>::MetaClass();
	oIMetaProperty const* angles = quaternion->FindProperty(0x0150FC03, false);
	ASSERT_NE(angles, nullptr);
	EXPECT_STREQ(angles->GetLabel().Sz(), "Angles");
	EXPECT_EQ(angles->GetType(), oSTMetaTypeOf<oCVec3>::Get());
	// The property shows the rotation as a three-part vector and states its unit, so a caller
	// knows the angles are radians.
	EXPECT_EQ(angles->GetUnit().GetComputeUnit(), &oCUnit::Rad);

	// Setting a tri-state through its "True" property.
	oCTriBool tri;
	bool any = false;
	oIMetaProperty const* isTrue = oCTRegisterClass<oCTriBool>::MetaClass()->FindProperty(0x05B175ED, false);
	// The value passed in is false and the tri-state still becomes true. Writing the property is
	// what sets the state; the value plays no part.
	EXPECT_TRUE(isTrue->SetValue(&tri, oCVariant(&any, *oSTMetaTypeOf<bool>::Get(), false), 0xFFFFFFFFu, 0));
	EXPECT_TRUE(tri.IsTrue());

	// Units are found from the nearest field up the record subjects.
	oCSpherical spherical;
	oIMetaClass const& sphericalMeta = *oCTRegisterClass<oCSpherical>::MetaClass();
	oCRecSubject root(oCVariant(&spherical, sphericalMeta, false), nullptr, 0, nullptr, 0xFFFFFFFFu);
	oCRecSubject radius(oCVariant(), nullptr, 0, sphericalMeta.FindField(0x001CBAE0, false), 0xFFFFFFFFu);
	root.BuildFieldChild(radius);
	// The radius field has metres as its own unit. The root was built without a field and has no
	// parent to ask, so its unit is empty and the compute unit is null.
	EXPECT_EQ(radius.FindFieldUnits().GetComputeUnit(), &oCUnit::M);
	EXPECT_EQ(root.FindFieldUnits().GetComputeUnit(), nullptr);

	oIMetaClass const* vec2 = oCTRegisterClass<oCVec2>::MetaClass();
	EXPECT_STREQ(vec2->FindAttribute(0x0E41D3F1, false)->GetLabel().Sz(), "Y");
	EXPECT_FALSE(vec2->FindAttribute(0x0E41D3F1, false)->HasFlags(oSMetaFlags::Saved));
	// An object made by the metaclass goes back to DestroyObject of the same metaclass, not to a
	// plain delete.
	oCVec2* created = static_cast<oCVec2*>(vec2->CreateObject());
	ASSERT_NE(created, nullptr);
	EXPECT_EQ(created->m_fX, 0.f);
	vec2->DestroyObject(created);
}

TEST(ReflectionValues, ColorIsRegisteredAndDefaultsToWhite)
{
	oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->FindMetaClass(17615398);
	ASSERT_NE(meta, nullptr);
	EXPECT_STREQ(meta->GetName().Sz(), "oCColor");
	EXPECT_STREQ(meta->GetLabel().Sz(), "Color");
	oCColor* color = meta->CreateObjectPtrT<oCColor>();
	ASSERT_NE(color, nullptr);
	// A new colour is opaque white, not zeroed like the vector above.
	EXPECT_EQ(color->m_fR, 1.f);
	EXPECT_EQ(color->m_fA, 1.f);
	meta->DestroyObject(color);
	oIMetaAttribute const* alpha = meta->FindAttribute(17845, false);
	ASSERT_NE(alpha, nullptr);
	EXPECT_STREQ(alpha->GetName().Sz(), "m_fA");
	EXPECT_FALSE(alpha->HasFlags(oSMetaFlags::Kind1));
	EXPECT_STREQ(alpha->GetLabel().Sz(), "A");
}

TEST(ReflectionValues, TypedFormatting)
{
	oCTString<char> text;
	oCTTextTypeFormatParam<char> defaults;
	// Default parameters give the same label and id as FormatTo without a code. With the code "n"
	// the name alone is written.
	oSTStringFormat<oIMetaItem, char>::Format(*oCTRegisterClass<oCTestBase>::MetaClass(), text, defaults);
	EXPECT_STREQ(text.Sz(), "Test base(91001)");
	text.Clear();
	oCTStr<char> const code("n");
	oCTTextTypeFormatParam<char> name(code);
	oSTStringFormat<oIMetaItem, char>::Format(*oCTRegisterClass<oCTestBase>::MetaClass(), text, name);
	EXPECT_STREQ(text.Sz(), "oCTestBase");

	text.Clear();
	// The address is made up and is just printed, in decimal; nothing may read through this
	// pointer.
	oCTypedPtr typed(reinterpret_cast<void*>(uintptr_t(4096)), *oCTRegisterClass<oCTestBase>::MetaClass());
	oSTStringFormat<oCTypedPtr, char>::Format(typed, text, defaults);
	EXPECT_STREQ(text.Sz(), "(TypePtr 4096 Type oCTypedPtr)");

	oCTString<wchar_t> wide;
	float f = 0.f;
	oCTTextTypeFormatParam<wchar_t> wideDefaults;
	// The wide form must give the same text as the narrow one, since both come from one value.
	oSTStringFormat<oCVariant, wchar_t>::Format(oCVariant(&f, *oSTMetaTypeOf<float>::Get(), false), wide, wideDefaults);
	EXPECT_TRUE(wide.Equals(L"{oFloat}"));
}

TEST(ReflectionValues, EveryMetaTypeIsOnTheGlobalList)
{
	auto* list = oCTGlobalListNode<oIMetaType, 0u>::GetGlobalList();
	ASSERT_NE(list, nullptr);
	unsigned const before = list->GetLength();
	{
		// A meta type puts itself on the global list when constructed and takes itself off when
		// destroyed. The inner scope ends its life before the second count; an entry left behind
		// would point at a dead object.
		oCEnumMetaClass scratch(99998);
		EXPECT_EQ(list->GetLength(), before + 1);
	}
	EXPECT_EQ(list->GetLength(), before);
	// The list also holds types that are not classes, such as float, so it can be longer than the
	// lister's but not shorter.
	EXPECT_GE(before, oCMetaClassLister::GrabInstance()->GetMetaClasses().GetLength());
}
