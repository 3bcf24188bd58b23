/*
 * Checks sets of external values, which hold values for the fields of a target class and write
 * them into an object of that class. A small target class with four registered fields serves all
 * tests, and a helper builds each value from a field id and a typed constant. The tests follow a
 * value from its set, through lookup in parent sets, to ApplyValues, whose result is the number of
 * fields written. They also cover values of the wrong type and saving in both formats.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oExternalValue.h"

// The class external values are applied to.
class oCExtTestTarget : public oISerializable
{
	// The tests pass this class id to SetTargetMetaClassId, and address fields by the ids
	// registered in StaticConstructor.
	oREFLECTED_VIRTUAL_CLASS(oCExtTestTarget, oISerializable, 95701)
public:
	float m_fSpeed = 1.f;
	int m_iLevel = 0;
	bool m_bOn = false;
	oCTString<char> m_sName;
};

void oCExtTestTarget::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCExtTestTarget, m_fSpeed, 95711);
	oREGISTER_ATTRIBUTE(meta, oCExtTestTarget, m_iLevel, 95712);
	oREGISTER_ATTRIBUTE(meta, oCExtTestTarget, m_bOn, 95713);
	oREGISTER_ATTRIBUTE(meta, oCExtTestTarget, m_sName, 95714);
}
oREGISTER_CLASS(oCExtTestTarget)

namespace
{
	oIMetaClass const& oTargetMeta() { return *oCTRegisterClass<oCExtTestTarget>::MetaClass(); }
	// The lookup result is dereferenced unchecked, so the id must be one registered on the target
	// class.
	oIMetaField const& oTargetField(unsigned id) { return *oTargetMeta().FindField(id, false); }

	template <class T>
	oCExternalValue& oAddValue(oCExternalValueSet& set, unsigned fieldId, T value)
	{
		oCExternalValue* external = oNew<oCExternalValue>();
		external->SetMetaField(oTargetField(fieldId), true);
		// The variant is built over the address of a local parameter. Tests read the value after
		// this function has returned, so SetValue has to keep its own copy.
		external->SetValue(oCVariant(&value, *oSTMetaTypeOf<T>::Get(), false));
		set._AddValue(*external);
		return *external;
	}
} // namespace

TEST(ExternalValues, SetWithParentsAppliesOwnValuesAndListsVacantFields)
{
	oCExternalValueSet grand, first, second, set;
	for (oCExternalValueSet* s : {&grand, &first, &second, &set})
		s->SetTargetMetaClassId(95701);
	oAddValue(grand, 95713, true);
	oAddValue(first, 95712, 3);
	oAddValue(second, 95712, 9);
	oAddValue(set, 95711, 4.5f);
	// The resulting chain is set to first to grand, with second as another parent of set. Field
	// 95712 is 3 in first and 9 in second, so the order of the AddParent calls decides which one
	// is found.
	first.AddParent(grand);
	set.AddParent(first);
	set.AddParent(second);

	// The first parent listed wins; a grandparent is an ancestor, not a parent.
	ASSERT_NE(set.FindValueInThisOrParents(95712), nullptr);
	EXPECT_EQ(set.FindValueInThisOrParents(95712)->GetValue().GetRef<int>(), 3);
	EXPECT_NE(set.FindValueInParents(95713), nullptr);
	EXPECT_EQ(set.FindValueInThis(95713), nullptr);
	EXPECT_TRUE(set.HasAncestor(grand));
	EXPECT_FALSE(set.HasParent(grand));
	// Only direct parents can be removed: the call is refused and grand stays reachable through
	// first.
	EXPECT_FALSE(set.RemoveParent(grand));
	EXPECT_TRUE(set.HasAncestor(grand));

	// Overriding an inherited value copies it into the set.
	oCExternalValue* level = set.CreateParentValueOverride(95712);
	ASSERT_NE(level, nullptr);
	EXPECT_EQ(level->GetValue().GetRef<int>(), 3);
	EXPECT_EQ(set.CreateParentValueOverride(95714), nullptr) << "no parent covers the name";

	oCExtTestTarget target;
	EXPECT_TRUE(set.CanApplyToMetaClass(oTargetMeta()));
	// Two fields are written: the speed that set held from the start and the level it gained from
	// the override. The flag exists only in grand, so it is not applied.
	EXPECT_EQ(set.ApplyValues(&target), 2u);
	EXPECT_FLOAT_EQ(target.m_fSpeed, 4.5f);
	EXPECT_EQ(target.m_iLevel, 3);
	EXPECT_FALSE(target.m_bOn) << "own values only";

	oCTVector<oIMetaField const*> vacant;
	// Four fields less the two held by set itself leaves 95713 and 95714. A value in an ancestor
	// does not make a field count as filled.
	set._GetVacantFields(vacant);
	ASSERT_EQ(vacant.GetLength(), 2u);
	for (oIMetaField const* field : vacant)
		EXPECT_TRUE(field->GetId() == 95713 || field->GetId() == 95714);
	oCExternalValueSet none;
	// The vector still holds the two earlier entries, so an unchanged length shows that this call
	// neither adds to it nor clears it.
	none._GetVacantFields(vacant);
	EXPECT_EQ(vacant.GetLength(), 2u) << "no target class: nothing listed";

	EXPECT_TRUE(oCExternalValue::CanHandleField(oTargetField(95711)));
	EXPECT_FALSE(oCExternalValue::CanHandleField(oTargetField(95714))) << "a string is not a plain type";
}

TEST(ExternalValues, ValueOfAnotherTypeIsSkippedNotWritten)
{
	// As after the field changed type: an int stored for the float field.
	oCExternalValueSet set;
	set.SetTargetMetaClassId(95701);
	// Stored first with the matching type, then overwritten with an int while still bound to the
	// float field.
	oCExternalValue& stale = oAddValue(set, 95711, 1.f);
	int wrong = 77;
	stale.SetValue(oCVariant(&wrong, *oSTMetaTypeOf<int>::Get(), false));
	oAddValue(set, 95712, 5);
	EXPECT_FALSE(stale.CanBeApplied());

	oCExtTestTarget target;
	// The count covers only values really written: the mismatched one is skipped without stopping
	// the next.
	EXPECT_EQ(set.ApplyValues(&target), 1u);
	EXPECT_FLOAT_EQ(target.m_fSpeed, 1.f);
	EXPECT_EQ(target.m_iLevel, 5);
	EXPECT_FALSE(stale.ApplyValue(&target));
	EXPECT_FALSE(oCExternalValue().ApplyValue(&target)) << "no field";
}

TEST(ExternalValues, SetRoundTripsThroughBothFormats)
{
	oCExternalValueSet set;
	set.SetTargetMetaClassId(95701);
	oAddValue(set, 95711, 2.25f);
	oAddValue(set, 95713, true);

	oCTString<char> text;
	oCTVector<uint8_t> bytes;
	ASSERT_TRUE(oISerializable::CopyInstanceToString(set, text));
	ASSERT_TRUE(oISerializable::CopyInstanceToMemory(set, bytes));
	for (int binary = 0; binary < 2; ++binary)
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCExternalValueSet loaded;
		// Both the class id and the value set here must be gone after the load; a leftover value
		// would make the length 3.
		loaded.SetTargetMetaClassId(1);
		oAddValue(loaded, 95712, 1); // replaced by the load
		ASSERT_TRUE(binary ? oISerializable::PasteInstanceFromMemory(bytes, loaded) : oISerializable::PasteInstanceFromString(text, loaded));
		EXPECT_EQ(loaded.GetTargetMetaClassId(), 95701u);
		ASSERT_EQ(loaded.GetValues().GetLength(), 2u);
		oCExtTestTarget target;
		EXPECT_EQ(loaded.ApplyValues(&target), 2u);
		EXPECT_FLOAT_EQ(target.m_fSpeed, 2.25f);
		EXPECT_TRUE(target.m_bOn);
	}

	// A record naming a field that no longer exists fails the load.
	std::string damagedText(text.Sz());
	size_t const found = damagedText.find("95711");
	ASSERT_NE(found, std::string::npos);
	// Changes the last of the five digits, turning 95711 into 95719, an id the target class does
	// not register.
	damagedText[found + 4] = '9';
	oCExternalValueSet damaged;
	EXPECT_FALSE(oISerializable::PasteInstanceFromString(oCTStr<char>(damagedText.c_str()), damaged));
}
