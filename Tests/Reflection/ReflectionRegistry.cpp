/*
 * Checks the class lister and the metatypes: lookups by id, full id and name, the class tree,
 * object creation, refusal of taken ids, native and pointer types, and enumerations. The tests
 * share one lister, which the start-up hooks have filled before the first of them runs. What a
 * test registers stays there for those after it, so the refusal test compares with counts taken
 * just before each step. Expected ids, names and orders come from the registrations in the sample
 * sources.
 */
#include <gtest/gtest.h>

#include <string>

#include "ReflectionSamples.h"

static oCMetaClassLister& oTestLister() { return *oCMetaClassLister::GrabInstance(); }

TEST(ReflectionRegistry, FindsClassesByIdFullIdAndName)
{
	oIMetaClass* derived = oTestLister().FindMetaClass(91002);
	ASSERT_NE(derived, nullptr);
	EXPECT_EQ(derived, oCTRegisterClass<oCTestDerived>::MetaClass());
	EXPECT_STREQ(derived->GetName().Sz(), "oCTestDerived");
	EXPECT_EQ(oTestLister().TryFindMetaClassByFullId(oCMetaTypeFullId(91002, false)), derived);
	// The flag is part of a full id, so 91002 with the flag set does not name the class found with
	// it clear.
	EXPECT_EQ(oTestLister().TryFindMetaClassByFullId(oCMetaTypeFullId(91002, true)), nullptr);

	// The second argument asks for an exact match of case: the lower-case name is found with false
	// and not with true.
	EXPECT_EQ(oTestLister().TryFindMetaClassByName("octestderived", false), derived);
	EXPECT_EQ(oTestLister().TryFindMetaClassByName("octestderived", true), nullptr);
	EXPECT_EQ(oTestLister().FindMetaClassByName("oCTestDerived"), derived);
	EXPECT_EQ(oTestLister().FindMetaClass(0x7FFFFFF0u), nullptr);
	EXPECT_EQ(oTestLister().TryFindMetaClassByName("", false), nullptr);

	// Names set by static constructors (enumerations) are found too.
	EXPECT_EQ(oTestLister().TryFindMetaClassByName("OETESTMODE", false), oSTMetaTypeOf<oETestMode>::Get());
}

TEST(ReflectionRegistry, TemplateInstancesAreNamedByFullId)
{
	oIMetaClass* ints = oCTRegisterClass<oCTTestHolder<int>>::MetaClass();
	oIMetaClass* pointers = oCTRegisterClass<oCTTestHolder<oCTestBase*>>::MetaClass();
	ASSERT_TRUE(oIsMetaClassReady(ints));
	ASSERT_TRUE(oIsMetaClassReady(pointers));
	// Both instances carry the class id 91010, so that id alone cannot tell them apart; the
	// template argument does.
	EXPECT_NE(ints, pointers);

	// The full id lists the template first and then its argument: 91010 for the holder, 13 for the
	// pointer and 91001 for oCTestBase.
	oCMetaTypeFullId fullId;
	pointers->AppendId(fullId);
	oCTString<char> text;
	fullId.FormatTo(text);
	EXPECT_STREQ(text.Sz(), "91010 13 91001");
	EXPECT_EQ(oTestLister().TryFindMetaClassByFullId(fullId), pointers);

	// The same kind of id put together by hand: the holder followed by 8, the id of oInt. The
	// lookup compares contents, so it finds the registered instance.
	oCMetaTypeFullId intId(91010, false);
	intId.Append(8, false);
	EXPECT_EQ(oTestLister().TryFindMetaClassByFullId(intId), ints);

	// Final names are built from the arguments at hook 3700.
	EXPECT_STREQ(ints->GetName().Sz(), "oCTTestHolder<oInt>");
	EXPECT_STREQ(pointers->GetName().Sz(), "oCTTestHolder<oCTestBase*>");
	// ClassName() of the template answers only "oCTTestHolder<>", so this shows that the name
	// lookup knows the final name too.
	EXPECT_EQ(oTestLister().TryFindMetaClassByName("oCTTestHolder<oCTestBase*>", true), pointers);
}

TEST(ReflectionRegistry, ClassTreeAndDerivedClassQueries)
{
	oIMetaClass* base = oCTRegisterClass<oCTestBase>::MetaClass();
	oIMetaClass* derived = oCTRegisterClass<oCTestDerived>::MetaClass();
	oIMetaClass* other = oCTRegisterClass<oCTestOther>::MetaClass();
	EXPECT_EQ(derived->GetSuperClass(), base);
	EXPECT_TRUE(derived->IsKindOf(*base));
	EXPECT_FALSE(base->IsKindOf(*derived));
	EXPECT_TRUE(derived->IsChildOfClass(*base));
	EXPECT_EQ(base->GetSuperClass(), nullptr);

	// Queued after the derived class, the base was found and not created twice.
	unsigned bases = 0;
	// Each match adds 1, so two entries for the base would show up here as 2.
	for (oIMetaClass const* meta : oTestLister().GetMetaClasses())
		bases += meta->GetName().Equals("oCTestBase");
	EXPECT_EQ(bases, 1u);

	oCTVector<oIMetaClass const*> children;
	oTestLister().ComputeInheritedClasses(*base, children);
	// oCTestClashing also names oCTestBase as its super class. In definition order this test runs
	// before the one that initialises it, so two children are expected here.
	ASSERT_EQ(children.GetLength(), 2u);
	EXPECT_EQ(children[0], derived); // registration order
	EXPECT_EQ(children[1], other);
	// The child list holds them newest first.
	EXPECT_EQ(base->GetChildClasses().m_uCount, 2u);
	EXPECT_EQ(base->GetChildClasses().m_pFirst, other);

	// Siblings meet in their base, and a class compared with its own base gives that base.
	// oSTestInfo shares no such class with oCTestDerived, so the answer is null.
	EXPECT_EQ(oIMetaClass::ComputeBestCommonMetaClass(derived, other), base);
	EXPECT_EQ(oIMetaClass::ComputeBestCommonMetaClass(derived, base), base);
	EXPECT_EQ(oIMetaClass::ComputeBestCommonMetaClass(derived, oCTRegisterClass<oSTestInfo>::MetaClass()), nullptr);

	oIMetaClass* abstract = oCTRegisterClass<oITestAbstract>::MetaClass();
	oIMetaClass* kind = oCTRegisterClass<oITestKind>::MetaClass();
	oCTVector<oIMetaClass const*> all;
	// The last argument decides whether abstract classes are listed. oITestKind is the one class
	// below oITestAbstract and is abstract itself, so false yields nothing and true yields one
	// entry.
	oTestLister().ComputeAllInheritedClasses(*abstract, all, false);
	EXPECT_EQ(all.GetLength(), 0u);
	oTestLister().ComputeAllInheritedClasses(*abstract, all, true);
	ASSERT_EQ(all.GetLength(), 1u);
	EXPECT_EQ(all[0], kind);

	unsigned visited = 0;
	// Answers 1 on the first visit. oCTestBase has two children, so a walk that ignored the answer
	// would raise visited to 2.
	oTestLister().IterateAllInheritedClasses(*base, [&](oIMetaClass const&) { return ++visited == 1 ? 1 : 0; });
	EXPECT_EQ(visited, 1u); // a non-zero answer stops
}

TEST(ReflectionRegistry, CreationFailsCleanlyForAbstractAndKindOnlyClasses)
{
	oIMetaClass* derived = oTestLister().FindMetaClass(91002);
	oCTestDerived* object = derived->CreateObjectPtrT<oCTestDerived>();
	ASSERT_NE(object, nullptr);
	// 2 is the member initialiser of oCTestBase, so the object was really constructed and not just
	// allocated.
	EXPECT_FLOAT_EQ(object->m_fMaxLifeTime, 2.f);
	EXPECT_EQ(object->GetMetaClass(), derived);
	// Goes back through the metaclass that created it, which is the counterpart of
	// CreateObjectPtrT.
	derived->DestroyObject(object);

	oIMetaClass* abstract = oTestLister().FindMetaClass(91030);
	oIMetaClass* kind = oTestLister().FindMetaClass(91031);
	ASSERT_NE(abstract, nullptr);
	ASSERT_NE(kind, nullptr);
	EXPECT_TRUE(abstract->IsAbstract());
	EXPECT_TRUE(kind->IsAbstract());
	// A class registered as a kind only records no object size, and there is nothing it could
	// create.
	EXPECT_EQ(kind->GetObjectSizeAndAlign().m_uSize, 0u);
	// Creation from an abstract class answers null, so callers have to check the result before
	// they use it.
	EXPECT_EQ(abstract->CreateObject(), nullptr);
	EXPECT_EQ(kind->CreateObject(), nullptr);
	EXPECT_EQ(oTestLister().FindMetaClass(2)->CreateObject(), nullptr); // void
	EXPECT_EQ(oCMetaClassLister::_GrabNullMetaClass()->CreateObject(), nullptr);

	// The abstract marker holds for the class that wrote it, not its subclasses.
	oIMetaClass* marked = oTestLister().FindMetaClass(91032);
	oIMetaClass* child = oTestLister().FindMetaClass(91033);
	ASSERT_NE(marked, nullptr);
	ASSERT_NE(child, nullptr);
	EXPECT_TRUE(marked->IsAbstract());
	EXPECT_EQ(marked->CreateObject(), nullptr);
	// oCTestMarkedChild derives from the marked class but does not repeat the marker, so it can be
	// created as usual.
	EXPECT_FALSE(child->IsAbstract());
	oCTestMarkedChild* made = child->CreateObjectPtrT<oCTestMarkedChild>();
	ASSERT_NE(made, nullptr);
	child->DestroyObject(made);
}

namespace
{
	// Declared under oCTestDerived's id: registered only by the test below, so
	// that the start-up check of this program stays clean.
	class oCTestClashing : public oCTestBase
	{
		oREFLECTED_VIRTUAL_CLASS(oCTestClashing, oCTestBase, 91002)
	};
	void oCTestClashing::StaticConstructor(oCMetaClass&) {}
} // namespace

TEST(ReflectionRegistry, RefusesASecondClassWithATakenId)
{
	EXPECT_TRUE(oCMetaClassLister::GetStartUpCheckResult());
	// Both counts are taken first, so the checks below hold whatever was refused or registered
	// earlier in the run.
	unsigned const refused = oTestLister().GetRefusedCount();
	unsigned const count = oTestLister().GetMetaClasses().GetLength();

	oCMetaClass* twin = oNew<oCMetaClass>();
	twin->SetName(oCTStrLiteral<char>("oCTestTwin"));
	twin->SetId(91002);
	EXPECT_FALSE(oTestLister().RegisterMetaClass(*twin, nullptr));
	// A refusal changes the counter alone: the list keeps its length, the id still leads to
	// oCTestDerived, and the new name is not entered.
	EXPECT_EQ(oTestLister().GetRefusedCount(), refused + 1);
	EXPECT_EQ(oTestLister().GetMetaClasses().GetLength(), count);
	EXPECT_EQ(oTestLister().FindMetaClass(91002), oCTRegisterClass<oCTestDerived>::MetaClass());
	EXPECT_EQ(oTestLister().TryFindMetaClassByName("oCTestTwin", true), nullptr);

	// A one-id class may not take a template's id either.
	oCMetaClass* templateTwin = oNew<oCMetaClass>();
	// 91010 is taken as the leading id of the oCTTestHolder instances. A plain class with that id
	// is refused even though no instance has it as its whole full id.
	templateTwin->SetId(91010);
	EXPECT_FALSE(oTestLister().RegisterMetaClass(*templateTwin, nullptr));

	// A fresh id is accepted and found.
	oCMetaClass* fresh = oNew<oCMetaClass>();
	fresh->SetName(oCTStrLiteral<char>("oCTestFresh"));
	// None of the sample classes uses 91900. The class is not removed again, so the lister holds
	// it for the rest of the run.
	fresh->SetId(91900);
	EXPECT_TRUE(oTestLister().RegisterMetaClass(*fresh, nullptr));
	EXPECT_EQ(oTestLister().FindMetaClass(91900), fresh);
	EXPECT_EQ(oTestLister().TryFindMetaClassByName("OCTESTFRESH", false), fresh);
	// A class of the program under a taken id is refused, named in the report
	// with the class holding the id; asking again for a registered class
	// still answers its own metaclass.
	unsigned const beforeClash = oTestLister().GetRefusedCount();
	// Initialising a class a second time is not a clash: it answers the existing metaclass and the
	// refused count stays the same.
	EXPECT_EQ(oCTRegisterClass<oCTestDerived>::InitializeMetaClass(), oCTRegisterClass<oCTestDerived>::MetaClass());
	EXPECT_EQ(oTestLister().GetRefusedCount(), beforeClash);
	// Capturing spans just the one call that reports. GoogleTest allows a single stderr capture at
	// a time, so it has to be ended by GetCapturedStderr before another can start.
	testing::internal::CaptureStderr();
	oIMetaClass* const clashing = oCTRegisterClass<oCTestClashing>::InitializeMetaClass();
	std::string const report = testing::internal::GetCapturedStderr();
	// The refused class still gets a metaclass, one of its own, but the lister does not hold it. A
	// non-null result is therefore no proof that the class was registered.
	EXPECT_NE(clashing, oCTRegisterClass<oCTestDerived>::MetaClass());
	EXPECT_FALSE(oTestLister().HasMetaClass(*clashing));
	EXPECT_EQ(oTestLister().GetRefusedCount(), beforeClash + 1);
	EXPECT_EQ(oTestLister().FindMetaClass(91002), oCTRegisterClass<oCTestDerived>::MetaClass());
	// The report has to name both classes and the id, so that a clash can be found from the
	// message alone.
	EXPECT_NE(report.find("oCTestClashing"), std::string::npos) << report;
	EXPECT_NE(report.find("oCTestDerived"), std::string::npos) << report;
	EXPECT_NE(report.find("91002"), std::string::npos) << report;

	// The registered list itself is still free of clashes; the refusals are reported.
	EXPECT_FALSE(oTestLister().CheckUniqueClassIds());
}

TEST(ReflectionRegistry, NativeTypes)
{
	struct Row
	{
		unsigned id;
		char const* name;
		// The 8 bytes of oPtr hold for a 64-bit target. void has no objects and is listed with
		// size 0.
		size_t size;
	} const rows[] = {{1, "oCNullClass", 1}, {3, "oUInt8", 1}, {7, "oUInt", 4}, {8, "oInt", 4}, {9, "oBool", 1},
		{11, "oSz", 8}, {13, "oPtr", 8}, {15, "oFloat", 4}, {16, "oDouble", 8}, {21, "oCharW", 4}, {22, "oUInt64", 8},
		{23, "oInt64", 8}, {2, "void", 0}};
	for (Row const& row : rows)
	{
		oIMetaClass* meta = oTestLister().FindMetaClass(row.id);
		ASSERT_NE(meta, nullptr) << row.name;
		EXPECT_STREQ(meta->GetName().Sz(), row.name);
		EXPECT_EQ(meta->GetObjectSizeAndAlign().m_uSize, row.size) << row.name;
		EXPECT_TRUE(meta->HasFlags(oSMetaFlags::Plain)) << row.name;
	}
	// Two C++ types of one id share the metaclass.
	EXPECT_EQ(oSTMetaTypeOf<unsigned long>::Get(), oSTMetaTypeOf<unsigned long long>::Get());

	oIMetaType const* f = oSTMetaTypeOf<float>::Get();
	// Equality follows the float operator and not the bytes: a NaN differs from itself although
	// the bits are the same, and 0 equals -0 although the bits differ.
	float nan = __builtin_nanf(""), zero = 0.f, negZero = -0.f;
	EXPECT_FALSE(f->TestObjectsEquality(&nan, &nan));
	EXPECT_TRUE(f->TestObjectsEquality(&zero, &negZero));
	// Two arrays with the same text at different addresses. Pointers are compared as addresses, so
	// they are not equal; the text is not looked at.
	char a[] = "text", b[] = "text";
	char const *pa = a, *pb = b;
	EXPECT_FALSE(oSTMetaTypeOf<char const*>::Get()->TestObjectsEquality(&pa, &pb));
}

TEST(ReflectionRegistry, FullIds)
{
	oCMetaTypeFullId id;
	oCTString<char> text;
	id.FormatTo(text);
	// An id without entries is written as "0" and not as empty text.
	EXPECT_STREQ(text.Sz(), "0");

	oCMetaTypeFullId a, b;
	a.Append(17615495, false);
	a.Append(8185867, false);
	a.Append(1868, false);
	b.Append(17615495, false);
	b.Append(8185867, true);
	b.Append(1868, false);
	// The ids are the same in both; only the flag of the second entry differs, and that is enough
	// to make them unequal.
	EXPECT_NE(a, b);
	// Cleared so that the "0" written above cannot remain in front of the new text.
	text.Clear();
	a.FormatTo(text);
	EXPECT_STREQ(text.Sz(), "17615495 8185867 1868");
	b.Clear();
	b.Append(17615495, false);
	b.Append(8185867, false);
	b.Append(1868, false);
	// Equal after Clear and a refill without the flag, so Clear leaves no trace of the flag set
	// before.
	EXPECT_EQ(a, b);

	// A ninth id does not fit: refused, and the id no longer names a type.
	oCMetaTypeFullId full;
	for (unsigned i = 0; i < 8; ++i)
		EXPECT_TRUE(full.Append(100 + i, false));
	// A copy taken while the id is full but not yet overflowed, to compare with after the ninth
	// Append.
	oCMetaTypeFullId eight = full;
	EXPECT_FALSE(full.Append(999, true));
	EXPECT_EQ(full.GetCount(), 8u);
	EXPECT_TRUE(full.IsOverflowed());
	// Both hold the same eight entries, so the overflow mark itself counts in the comparison.
	// Without that, a cut-off id could pass for a shorter type.
	EXPECT_NE(full, eight);
	EXPECT_EQ(oTestLister().TryFindMetaClassByFullId(full), nullptr);
}

TEST(ReflectionRegistry, SimplifyTypeName)
{
	// A trailing * or & is dropped and the signed and unsigned integers share one word. The whole
	// name has to match: oFloatX merely begins like oFloat and stays as it is, as does a class
	// name.
	struct Row
	{
		char const* from;
		char const* to;
	} const rows[] = {{"oInt*", "int"}, {"oUInt&", "int"}, {"oSz", "string"}, {"oCVec3", "oCVec3"}, {"oFloatX", "oFloatX"},
		{"oBool", "bool"}};
	for (Row const& row : rows)
	{
		oCTString<char> name(row.from);
		// Works in place, which is why the row's text is first put into a string of its own.
		oCMetaClassLister::SimplifyTypeName(name);
		EXPECT_STREQ(name.Sz(), row.to);
	}
}

TEST(ReflectionRegistry, DerivedMetaTypes)
{
	oIMetaType const* base = oSTMetaTypeOf<oCTestBase*>::Get();
	oIMetaType const* derived = oSTMetaTypeOf<oCTestDerived*>::Get();
	oIMetaType const* constBase = oSTMetaTypeOf<oCTestBase const*>::Get();
	ASSERT_NE(base, nullptr);
	EXPECT_EQ(base, oSTMetaTypeOf<oCTestBase*>::Get()); // one per type
	// Pointer types follow the classes they point to: a pointer to the derived class counts as a
	// pointer to the base, but not the other way round.
	EXPECT_TRUE(derived->IsKindOf(*base));
	EXPECT_FALSE(base->IsKindOf(*derived));
	// const makes a separate metatype that is still a kind of the one without const.
	EXPECT_FALSE(constBase->Equals(*base));
	EXPECT_TRUE(constBase->IsKindOf(*base));
	// 13 is the plain pointer type oPtr, which a typed pointer is also a kind of.
	EXPECT_TRUE(base->IsKindOf(*oTestLister().FindMetaClass(13)));
	EXPECT_TRUE(base->IsKindOf(*oSTMetaTypeOf<void*>::Get()));

	// Get() answers a const pointer while building the name changes the object, hence the cast.
	// The second call below shows that repeating it does not add another asterisk.
	const_cast<oIMetaType*>(base)->BuildFinalName();
	EXPECT_STREQ(base->GetName().Sz(), "oCTestBase*");
	// Made from the label "Test base" that oCTestBase sets in its static constructor, not from the
	// class name.
	EXPECT_STREQ(base->GetLabel().Sz(), "Pointer to Test base");
	const_cast<oIMetaType*>(base)->BuildFinalName();
	EXPECT_STREQ(base->GetName().Sz(), "oCTestBase*");

	oIMetaType const* reference = oSTReferenceMetaTypeOf<oCTestBase>::Get();
	oCMetaTypeFullId id;
	reference->AppendId(id);
	// The reference adds an entry of its own, 20 with the flag set, to the one of the class it
	// refers to, which makes two.
	EXPECT_EQ(id.GetCount(), 2u);
	EXPECT_EQ(id.GetId(0), 20u);
	EXPECT_TRUE(id.GetFlag(0));
	EXPECT_EQ(reference->GetObjectSizeAndAlign().m_uSize, sizeof(void*));

	oCTypedPtr typed;
	EXPECT_TRUE(typed.IsNull());
	oIMetaClass* typedMeta = oTestLister().FindMetaClass(17);
	ASSERT_NE(typedMeta, nullptr);
	EXPECT_STREQ(typedMeta->GetName().Sz(), "oCTypedPtr");
	EXPECT_TRUE(typedMeta->HasFlags(oSMetaFlags::Kind2));
}

TEST(ReflectionRegistry, DynamicIdsCountDown)
{
	// Each call uses up an id, so the next one is lower by 1. Counting down from the top of the
	// range keeps these ids far from the small ones written by hand, such as 91002.
	unsigned const first = oIMetaItem::GetNewDynamicId();
	EXPECT_EQ(oIMetaItem::GetNewDynamicId(), first - 1);
	EXPECT_GT(first, 0xF0000000u);
}

TEST(ReflectionRegistry, Enumerations)
{
	oCEnumMetaClass const* meta = static_cast<oCEnumMetaClass const*>(oSTMetaTypeOf<oETestMode>::Get());
	ASSERT_NE(meta, nullptr);
	EXPECT_EQ(meta->GetId(), 91020u);
	EXPECT_STREQ(meta->GetLabel().Sz(), "Test mode");
	ASSERT_EQ(meta->GetEnumValuesCount(), 3u);
	// The search goes by the value of the enumerator, 2 for oETestMode_Fly, and not by its id
	// 91023. A value without an enumerator gives null.
	EXPECT_STREQ(meta->FindEnumValue(2)->GetLabel().Sz(), "Fly");
	EXPECT_EQ(meta->FindEnumValue(7), nullptr);
	oIMetaClass const* super = oCTRegisterClass<oIEnumSuperType>::MetaClass();
	// The enumeration names a super class but is no kind of it and is missing from its child list.
	// GetSuperClass alone therefore does not tell whether IsKindOf holds.
	EXPECT_EQ(meta->GetSuperClass(), super);
	EXPECT_FALSE(meta->IsKindOf(*super));
	EXPECT_EQ(super->GetChildClasses().m_uCount, 0u);
	EXPECT_EQ(meta->GetDefaultAspect(), super->GetDefaultAspect());

	oETestMode mode = oETestMode_Fly;
	EXPECT_EQ(meta->GetInt(&mode), 2);
	meta->SetInt(&mode, 1);
	EXPECT_EQ(mode, oETestMode_Run);

	oCEnumMetaClass narrow(99999);
	// An enumeration metaclass made by hand has no size until it is set, and GetInt needs the size
	// to know how many bytes to read.
	EXPECT_EQ(narrow.GetObjectSizeAndAlign().m_uSize, 0u);
	narrow.SetObjectSizeAndAlign(1, 1);
	unsigned char byte = 0xFF;
	// The single byte 0xFF is read as signed, giving -1 and not 255.
	EXPECT_EQ(narrow.GetInt(&byte), -1);

	oCEnumMetaClass const* ease = static_cast<oCEnumMetaClass const*>(oSTMetaTypeOf<oSEase::EType>::Get());
	ASSERT_NE(ease, nullptr);
	EXPECT_EQ(ease->GetEnumValuesCount(), 31u);
	// GetEnumValue goes by index, unlike FindEnumValue. With 31 values, 30 is the last valid one.
	EXPECT_EQ(ease->GetEnumValue(30)->GetId(), 263398190u);
	EXPECT_STREQ(ease->GetEnumValue(30)->GetName().Sz(), "Linear");
}

TEST(ReflectionRegistry, AClassRegisteredDuringStaticConstructorsGetsNoStaticConstructor)
{
	// oCTestLate has no oREGISTER_CLASS line; the static constructor of oCTestOther registers it.
	// It can be found like any other class, yet its own static constructor is not called.
	oIMetaClass* late = oTestLister().FindMetaClass(91060);
	ASSERT_NE(late, nullptr);
	EXPECT_EQ(late, oCTRegisterClass<oCTestLate>::MetaClass());
	EXPECT_FALSE(oCTestLate::ms_bStaticConstructorCalled);
}

// The placeholder before start-up is an aligned, stable address that is never ready.
TEST(ReflectionRegistry, MetaClassMarkerIsAnAlignedSentinel)
{
	oIMetaClass* marker = oGetMetaClassMarker();
	EXPECT_EQ(marker, oGetMetaClassMarker());
	EXPECT_EQ(reinterpret_cast<uintptr_t>(marker) % alignof(oIMetaClass), 0u);
	EXPECT_FALSE(oIsMetaClassReady(marker));
	EXPECT_FALSE(oIsMetaClassReady(nullptr));
	// Converting to the base type must keep the address, so that the marker is recognised through
	// either pointer type.
	oIMetaType const* asType = marker;
	EXPECT_EQ(static_cast<void const*>(asType), static_cast<void const*>(marker));
}
