/*
 * Checks what the metadata of the sample classes reports and does: lookups by id, names and
 * labels, calls through variants, and constrained writes. Most tests start at the metaclass of
 * oCTestDerived, fetch a member by the id it was registered under, and then act on a local object
 * through it. The ids, names, order and defaults expected here mirror the StaticConstructor bodies
 * and the member initialisers of the samples, so the two sides have to change together. The
 * metaclasses are shared by the tests, while the objects are local to each test.
 */
#include <gtest/gtest.h>

#include "ReflectionSamples.h"

// Dereferences the metaclass unchecked, so it may be called only after the start-up hooks have
// run. Inside a test body that holds, because the global environment is set up first.
static oIMetaClass const& oTestDerivedMeta() { return *oCTRegisterClass<oCTestDerived>::MetaClass(); }

TEST(ReflectionMembers, FieldsOfADerivedClassInRegistrationOrder)
{
	// With true the list also takes in the super class, whose two fields come first. A property
	// has no single member behind it, so its name is the getter and the setter joined by a slash.
	oCTVector<oIMetaField const*> fields;
	oTestDerivedMeta().GetFields(fields, true);
	char const* const expected[] = {"m_fMaxLifeTime", "m_iCount", "m_v3Position", "GetMaxSpeed/SetMaxSpeed", "m_eMode",
		"GetInfo/SetInfo", "m_fClamped", "m_oTag"};
	// Fatal, because the loop runs to the length of fields and would read past the end of expected
	// if that list were longer.
	ASSERT_EQ(fields.GetLength(), sizeof(expected) / sizeof(expected[0]));
	for (unsigned i = 0; i < fields.GetLength(); ++i)
		EXPECT_STREQ(fields[i]->GetName().Sz(), expected[i]) << i;

	// Attributes and properties keep their own lists; the chain runs newest first.
	EXPECT_EQ(oTestDerivedMeta().GetAttributes().GetLength(), 4u);
	EXPECT_EQ(oTestDerivedMeta().GetProperties().GetLength(), 2u);
	EXPECT_STREQ(oTestDerivedMeta().GetFields()->GetName().Sz(), "m_oTag");

	// 91201 belongs to oCTestBase, so it is found only when the second argument lets the search go
	// on to the super class.
	EXPECT_EQ(oTestDerivedMeta().FindField(91201, false), nullptr);
	EXPECT_STREQ(oTestDerivedMeta().FindField(91201, true)->GetName().Sz(), "m_fMaxLifeTime");
	EXPECT_EQ(oTestDerivedMeta().FindProperty(91302, false)->GetType(), oSTMetaTypeOf<float>::Get());
	EXPECT_EQ(oTestDerivedMeta().FindAttribute(91301, false)->GetType(), oSTMetaTypeOf<oCVec3>::Get());
	EXPECT_EQ(oTestDerivedMeta().FindAttribute(91303, false)->GetType(), oSTMetaTypeOf<oETestMode>::Get());
	size_t const clampedOffset = oMEMBER_OFFSET(oCTestDerived, m_fClamped);
	EXPECT_EQ(oTestDerivedMeta().FindAttributeByOffset(clampedOffset, false)->GetId(), 91305u);
	// m_v3Position was registered while g_sCurrentCategory held "Motion". m_oTag was registered
	// after the reset, so it has no category.
	EXPECT_STREQ(oTestDerivedMeta().FindAttribute(91301, false)->GetCategory().Sz(), "Motion");
	EXPECT_TRUE(oTestDerivedMeta().FindAttribute(91306, false)->GetCategory().IsEmpty());
	// The class sets its version as 0xC0001: the low half gives 1 and the high half, 0xC, gives
	// 12. oCTestBase sets none and reads as 1.0.
	EXPECT_EQ(oTestDerivedMeta().GetVersion(), oCVersion(1, 12));
	EXPECT_EQ(oCTRegisterClass<oCTestBase>::MetaClass()->GetVersion(), oCVersion(1, 0));
	EXPECT_EQ(oVersionToWord(oVersionFromWord(0x20001u)), 0x20001u);

	// Attributes are saved, properties are not.
	EXPECT_TRUE(oTestDerivedMeta().FindAttribute(91301, false)->HasFlags(oSMetaFlags::Saved | oSMetaFlags::Kind1));
	EXPECT_FALSE(oTestDerivedMeta().FindProperty(91302, false)->HasFlags(oSMetaFlags::Saved));
}

// Labels are built from names: m_fMaxLifeTime loses its prefix and is split at the capitals into
// "Max life time". A property also loses Get and Set, so 91302 gives "Max speed". 91305 has its
// label set by hand, to the same text the rule would give.
TEST(ReflectionMembers, LabelsOfUnlabelledMembers)
{
	struct Row
	{
		unsigned id;
		char const* label;
	} const rows[] = {{91201, "Max life time"}, {91202, "Count"}, {91301, "Position"}, {91302, "Max speed"}, {91303, "Mode"},
		{91304, "Info"}, {91305, "Clamped"}};
	for (Row const& row : rows)
	{
		oIMetaField const* field = oTestDerivedMeta().FindField(row.id, true);
		// Fatal, since the next line dereferences the field.
		ASSERT_NE(field, nullptr) << row.id;
		EXPECT_STREQ(field->GetLabel().Sz(), row.label);
	}
	EXPECT_STREQ(oTestDerivedMeta().FindMethod(91401, false)->GetLabel().Sz(), "Add to count");
	EXPECT_STREQ(oTestDerivedMeta().FindMethod(91401, false)->GetCleanName().Sz(), "AddToCount");
	// Argument names are given to oREGISTER_METHOD in parameter order, here Add and Scale, so
	// index 1 is the second one.
	EXPECT_STREQ(oTestDerivedMeta().FindMethod(91401, false)->GetArguments()[1].GetName().Sz(), "Scale");
}

TEST(ReflectionMembers, CleanNamesAndDummyLabels)
{
	// Prefixes are stripped one after another, even when they are part of a word: UiScale loses
	// Ui, the remaining Scale loses Sc, and "ale" is left. A name that is nothing but a prefix
	// ends up empty, and so does its label. In labels a digit starts a new word, as in "Player 2
	// score".
	struct Row
	{
		char const* name;
		char const* clean;
		char const* label;
	} const rows[] = {{"Sc_GetGoName", "GetGoName", "Get go name"}, {"_Ui_SetTargetPtr", "SetTargetPtr", "Set target ptr"},
		{"UiScale", "ale", "Ale"}, {"MaxLifeTime", "MaxLifeTime", "Max life time"}, {"Player2Score", "Player2Score", "Player 2 score"},
		{"Sc", "", ""}};
	for (Row const& row : rows)
	{
		oCTStr<char> const clean = oIMetaItem::GetCleanName(oCTStr<char>(row.name));
		EXPECT_TRUE(clean.Equals(row.clean)) << row.name;
		// A new string for each row, so that no text of the row before can remain in it.
		oCTString<char> label;
		oIMetaItem::BuildDummyLabel(clean, label);
		EXPECT_STREQ(label.Sz(), row.label) << row.name;
	}
}

TEST(ReflectionMembers, GuessPropertyNameAndLabel)
{
	oIMetaProperty const* property = oTestDerivedMeta().FindProperty(91302, false);
	// Built by hand and not added to the class, so guessing names on it leaves the registered
	// property as it was.
	oCTMetaProperty<oCTestDerived, float (oCTestDerived::*)() const, void (oCTestDerived::*)(float)> guess(
		&oCTestDerived::GetMaxSpeed, &oCTestDerived::SetMaxSpeed);
	guess.GuessPropertyNameAndLabel(oCTStrLiteral<char>("GetMaxSpeed"), oCTStrLiteral<char>("SetMaxSpeed"));
	// The name is taken from the setter. The label drops Get and Set, which works because both
	// accessors then leave the same text, MaxSpeed.
	EXPECT_STREQ(guess.GetName().Sz(), "SetMaxSpeed");
	EXPECT_STREQ(guess.GetLabel().Sz(), "Max speed");
	// Speed and Pace differ, so there is no common text and the label falls back to the full
	// setter name. The second call also replaces the label of the first.
	guess.GuessPropertyNameAndLabel(oCTStrLiteral<char>("GetSpeed"), oCTStrLiteral<char>("SetPace"));
	EXPECT_STREQ(guess.GetLabel().Sz(), "SetPace");
	EXPECT_TRUE(property->HasGetter() && property->HasSetter());
}

TEST(ReflectionMembers, InvokeThroughABufferOfVariants)
{
	oCTestDerived object;
	object.m_iCount = 1;
	oIMetaMethod const* add = oTestDerivedMeta().FindMethod(91401, true);
	ASSERT_NE(add, nullptr);
	ASSERT_EQ(add->GetArgumentsCount(), 2u);

	int a = 3;
	float scale = 2.f;
	// These variants refer to a and scale in place, as the same form does further down where Apply
	// changes low. Both locals must therefore outlive the calls.
	oCVariant args[2] = {oCVariant(&a, *oSTMetaTypeOf<int>::Get(), false), oCVariant(&scale, *oSTMetaTypeOf<float>::Get(), false)};
	oCVariant result;
	EXPECT_TRUE(add->Invoke(&object, oCTBuffer<oCVariant const>(args, 2), &result));
	// 3 * 2.0 is 6, added to the starting count of 1.
	EXPECT_EQ(object.m_iCount, 7);
	ASSERT_EQ(result.GetType(), oSTMetaTypeOf<int>::Get());
	// The method returns an int by value, so the variant has to hold storage of its own to stay
	// readable after the call.
	EXPECT_TRUE(result.IsOwned());
	EXPECT_EQ(result.GetRef<int>(), 7);

	// A null result drops the returned value.
	EXPECT_TRUE(add->Invoke(&object, oCTBuffer<oCVariant const>(args, 2), nullptr));
	EXPECT_EQ(object.m_iCount, 13);

	// Level data picks methods by id: a wrong count or type is refused, nothing is read.
	EXPECT_FALSE(add->Invoke(&object, oCTBuffer<oCVariant const>(args, 1), &result));
	EXPECT_FALSE(add->Invoke(&object, oCTBuffer<oCVariant const>(), &result));
	// The count is right but each type stands in the other's place: types are matched by position.
	oCVariant swapped[2] = {args[1], args[0]};
	EXPECT_FALSE(add->Invoke(&object, oCTBuffer<oCVariant const>(swapped, 2), &result));
	oCVariant withEmpty[2] = {args[0], oCVariant()};
	EXPECT_FALSE(add->Invoke(&object, oCTBuffer<oCVariant const>(withEmpty, 2), &result));
	EXPECT_FALSE(add->Invoke(nullptr, oCTBuffer<oCVariant const>(args, 2), &result));
	// Still 13, so none of the refused calls reached the method.
	EXPECT_EQ(object.m_iCount, 13);
	EXPECT_EQ(result.GetRef<int>(), 7); // the earlier result is untouched

	oIMetaMethod const* reset = oTestDerivedMeta().FindMethod(91402, false);
	// The count has to match exactly; a surplus argument is refused, not ignored.
	EXPECT_FALSE(reset->Invoke(&object, oCTBuffer<oCVariant const>(args, 1), nullptr));
	EXPECT_TRUE(reset->Invoke(&object, oCTBuffer<oCVariant const>(), nullptr));
	EXPECT_EQ(object.m_iCount, 0);
	EXPECT_EQ(reset->GetReturnValue().GetType(), oGetNullClassMetaClass());
}

TEST(ReflectionMembers, InvokeBoolAnswersOnlyForABoolMethodWithoutArguments)
{
	struct oSCase
	{
		unsigned m_uMethodId;
		bool m_bWithObject;
		// Stands for three things at once: the return value of InvokeBool, the answer written, and
		// whether Sc_IsCountEven ran.
		bool m_bCalled;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{91405, true, true, "bool () const: called, answer written"},
		{91405, false, false, "no object: nothing called"},
		{91401, true, false, "takes arguments: refused"},
		{91402, true, false, "answers void: refused"},
		{91403, true, false, "answers a reference: refused, never read as a bool"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCTestDerived object;
		// 4 is even, so a real call answers true, which differs from the initial false of answer.
		// With an odd count a call and a refusal would leave the same answer.
		object.m_iCount = 4;
		oIMetaMethod const* method = oTestDerivedMeta().FindMethod(c.m_uMethodId, false);
		ASSERT_NE(method, nullptr);
		bool answer = false;
		EXPECT_EQ(method->InvokeBool(c.m_bWithObject ? &object : nullptr, answer), c.m_bCalled);
		EXPECT_EQ(answer, c.m_bCalled);
		EXPECT_EQ(object.m_iAsked, c.m_bCalled ? 1 : 0);
		// An unchanged count shows that the refused Sc_AddToCount and Sc_Reset were not run.
		EXPECT_EQ(object.m_iCount, 4);
	}
}

TEST(ReflectionMembers, ReferenceArgumentsAndResults)
{
	oCTestDerived object;
	object.m_v3Position = oCVec3(1.f, 2.f, 3.f);
	oCVec3 offset(1.f, 1.f, 1.f);

	oIMetaMethod const* move = oTestDerivedMeta().FindMethod(91404, false);
	ASSERT_NE(move, nullptr);
	// The referred object itself, or its address typed as the reference.
	oCVariant direct(&offset, *oSTMetaTypeOf<oCVec3>::Get(), false);
	EXPECT_TRUE(move->Invoke(&object, oCTBuffer<oCVariant const>(&direct, 1), nullptr));
	// A reference is stored as a pointer, so this variant is given the address of a pointer and
	// not that of the vector.
	oCVec3* address = &offset;
	oCVariant byReference(&address, *oSTReferenceMetaTypeOf<oCVec3>::Get(), false);
	EXPECT_TRUE(move->Invoke(&object, oCTBuffer<oCVariant const>(&byReference, 1), nullptr));
	// X starts at 1 and both accepted calls add 1, so both ways of passing the argument reached
	// the method.
	EXPECT_FLOAT_EQ(object.m_v3Position.m_fX, 3.f);
	float wrong = 1.f;
	oCVariant wrongType(&wrong, *oSTMetaTypeOf<float>::Get(), false);
	EXPECT_FALSE(move->Invoke(&object, oCTBuffer<oCVariant const>(&wrongType, 1), nullptr));

	oIMetaMethod const* get = oTestDerivedMeta().FindMethod(91403, false);
	EXPECT_TRUE(get->IsConst());
	oCVariant result;
	EXPECT_TRUE(get->Invoke(&object, oCTBuffer<oCVariant const>(), &result));
	ASSERT_EQ(result.GetType(), oSTReferenceMetaTypeOf<oCVec3>::Get());
	// The result holds the address of the member itself, not a copy, so it is valid only as long
	// as object lives.
	EXPECT_EQ(result.GetRef<oCVec3 const*>(), &object.m_v3Position);
}

TEST(ReflectionMembers, ValueTypeMethods)
{
	oIMetaClass const* vec = oSTMetaTypeOf<oCVec3>::Get() ? oCTRegisterClass<oCVec3>::MetaClass() : nullptr;
	ASSERT_NE(vec, nullptr);
	EXPECT_STREQ(vec->GetLabel().Sz(), "3D vector");
	EXPECT_TRUE(vec->HasFlags(oSMetaFlags::Kind2));
	oCVec3 v(1.f, 2.f, 3.f);
	float z = 7.f;
	oCVariant arg(&z, *oSTMetaTypeOf<float>::Get(), false);
	// The getter and the setter share an id; the getter is found first.
	oIMetaMethod const* getZ = vec->FindMethod(0x0164F5AC, false);
	oCVariant result;
	EXPECT_TRUE(getZ->Invoke(&v, oCTBuffer<oCVariant const>(), &result));
	EXPECT_FLOAT_EQ(result.GetRef<float>(), 3.f);
	// A search by the shared id would answer the getter, so the setter is taken by index. The 5
	// depends on the order in which the methods of oCVec3 are registered.
	oIMetaMethod const* setZ = vec->GetMethods()[5];
	EXPECT_TRUE(setZ->Invoke(&v, oCTBuffer<oCVariant const>(&arg, 1), nullptr));
	EXPECT_FLOAT_EQ(v.m_fZ, 7.f);
	EXPECT_STREQ(setZ->GetArguments()[0].GetName().Sz(), "Z");
}

TEST(ReflectionMembers, WritesApplyConstraintsAndRefuseOtherTypes)
{
	oCTestDerived object;
	oIMetaField const* clamped = oTestDerivedMeta().FindField(91305, false);
	struct Row
	{
		float in, out;
	} const rows[] = {{1.5f, 1.f}, {-2.f, 0.f}, {0.25f, 0.25f}};
	for (Row const& row : rows)
	{
		float value = row.in;
		EXPECT_TRUE(clamped->SetValue(&object, oCVariant(&value, *oSTMetaTypeOf<float>::Get(), false), 0xFFFFFFFFu, 0));
		EXPECT_FLOAT_EQ(object.m_fClamped, row.out);
		EXPECT_FLOAT_EQ(value, row.in); // constraints work on a copy
	}
	int notAFloat = 3;
	// An int is not converted to a float. The write is refused and the 0.25 from the last row
	// stays.
	EXPECT_FALSE(clamped->SetValue(&object, oCVariant(&notAFloat, *oSTMetaTypeOf<int>::Get(), false), 0xFFFFFFFFu, 0));
	EXPECT_FLOAT_EQ(object.m_fClamped, 0.25f);

	oCTString<char> text;
	clamped->GetConstraints()[0]->AppendText(text);
	EXPECT_STREQ(text.Sz(), "clamp to range [0..1]");

	oCTMinMetaConstraint<float> minimum(0.f);
	float low = -2.f;
	// Called directly, a constraint changes the value the variant refers to, whereas SetValue
	// above left its input alone.
	minimum.Apply(oCVariant(&low, *oSTMetaTypeOf<float>::Get(), false));
	EXPECT_FLOAT_EQ(low, 0.f);

	oIMetaAttribute const* count = oTestDerivedMeta().FindAttribute(91202, true);
	EXPECT_EQ(count->GetAttributeOffset(0), count->GetOffset());
	// The index 0xFFFFFFFF adds nothing to the offset, just like 0, while 2 adds two ints. Only
	// offsets are computed here; no memory is read at them.
	EXPECT_EQ(count->GetAttributeOffset(0xFFFFFFFFu), count->GetOffset());
	EXPECT_EQ(count->GetAttributeOffset(2), count->GetOffset() + 2 * sizeof(int));
}

TEST(ReflectionMembers, AValueThatCannotBeCopiedIsLeftIntact)
{
	oIMetaClass const* meta = oCTRegisterClass<oSTestNoCopy>::MetaClass();
	oIMetaAttribute field;
	field.SetType(meta);
	oSTestNoCopy stored, other;
	other.m_iValue = 9;
	// The types match, so it is the missing copy function that makes the write fail. stored keeps
	// its initial 3 and does not become 9.
	EXPECT_FALSE(field.SetValue(&stored, oCVariant(&other, *meta, false), 0xFFFFFFFFu, 0));
	EXPECT_EQ(stored.m_iValue, 3);
	EXPECT_EQ(meta->CopyCreateObject(&other), nullptr);
	oCVariant copy;
	// A failed copy has to leave the variant empty, not holding a type without a value.
	EXPECT_FALSE(copy.ConstructCopy(oCVariant(&other, *meta, false)));
	EXPECT_TRUE(copy.IsEmpty());
}
