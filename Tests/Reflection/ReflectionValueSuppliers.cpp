/*
 * Checks where a value supplier gets its answer: a constant, a field or a function, with a default
 * when the source can't deliver. The tests build a small chain of subjects, an object and its
 * "value" member, and hand the member to the supplier. A field source goes from there up to the
 * parent object and reads the sibling field, so the chain has to be built before a value is asked
 * for.
 */
#include <gtest/gtest.h>

#include "Reflection/oRegisterMember.h"
#include "Reflection/oValueSupplier.h"

struct oSTestSupplied
{
	oREFLECTED_CLASS(oSTestSupplied, oCNullClass, 91801)
public:
	bool m_bEnabled = false;
	float m_fValue = 0.f;
	oCTString<char> m_sName;
};

void oSTestSupplied::StaticConstructor(oCMetaClass& meta)
{
	// These ids are the handles the tests use: FindField(91812, false) gives m_fValue. A changed
	// id has to change in the lookups too.
	oREGISTER_ATTRIBUTE(meta, oSTestSupplied, m_bEnabled, 91811);
	oREGISTER_ATTRIBUTE(meta, oSTestSupplied, m_fValue, 91812);
	oREGISTER_ATTRIBUTE(meta, oSTestSupplied, m_sName, 91813);
}
oREGISTER_CLASS(oSTestSupplied)

namespace
{
	oIMetaClass const& oSuppliedMeta() { return *oCTRegisterClass<oSTestSupplied>::MetaClass(); }

	// The "value" member of one object, as an editor sees it.
	struct oSTestSubject
	{
		explicit oSTestSubject(oSTestSupplied& object)
			: m_oRoot(oCVariant(&object, oSuppliedMeta(), false), oSuppliedMeta().GetDefaultAspect(), 0, nullptr, oCRecSubject::c_uWholeField),
			  m_oValue(oCVariant(), nullptr, 0, oSuppliedMeta().FindField(91812, false), oCRecSubject::c_uWholeField)
		{
			// m_oValue starts with an empty variant; this call ties it to m_oRoot and fills it.
			// Both refer to the caller's object without owning it, so the object must outlive the
			// subject.
			m_oRoot.BuildFieldChild(m_oValue);
		}
		oCRecSubject m_oRoot;
		oCRecSubject m_oValue;
	};

	oCTString<char> oTestName(oCRecSubject const&) { return oCTString<char>(oCTStrLiteral<char>("from function")); }
	// Leaves the output as the supplier prepared it, which makes the default colour visible.
	void oTestWriteNothing(oCRecSubject const&, oCColor&) {}
	void oTestWriteRed(oCRecSubject const&, oCColor& out) { out = oCColor(1.f, 0.f, 0.f); }
} // namespace

TEST(ReflectionValueSuppliers, SourcesFieldFunctionAndConstant)
{
	oSTestSupplied object;
	object.m_sName = oCTStrLiteral<char>("sibling");
	oSTestSubject subject(object);

	oCStringMetaValueSupplier none;
	EXPECT_FALSE(none.CanGetValue());
	oCStringMetaValueSupplier constant(oCTStrLiteral<char>("fixed"));
	EXPECT_EQ(constant.GetSource(), 4u);
	oCStringMetaValueSupplier field;
	field.SetField(*oSuppliedMeta().FindField(91813, false), oCRecSubject::c_uWholeField, 0);
	oCStringMetaValueSupplier function;
	function.SetFunction(&oTestName);
	// A field of another type answers the default, not a reinterpreted value.
	oCStringMetaValueSupplier mistyped;
	mistyped.SetField(*oSuppliedMeta().FindField(91812, false), oCRecSubject::c_uWholeField, 0);

	struct
	{
		char const* m_szWhy;
		oCStringMetaValueSupplier const* m_pSupplier;
		char const* m_szExpected;
	} const rows[] = {
		{"constant", &constant, "fixed"},
		{"sibling field", &field, "sibling"},
		{"function", &function, "from function"},
		{"field of another type", &mistyped, ""},
	};
	for (auto const& row : rows)
		EXPECT_STREQ(row.m_pSupplier->GetValue(subject.m_oValue).Sz(), row.m_szExpected) << row.m_szWhy;
	// Without a parent object the field source answers the default.
	EXPECT_STREQ(field.GetValue(subject.m_oRoot).Sz(), "");

	oCColorMetaValueSupplier white;
	white.SetFunction(&oTestWriteNothing);
	oCColor const color = white.GetValue(subject.m_oValue);
	EXPECT_EQ(color.m_fR + color.m_fG + color.m_fB + color.m_fA, 4.f) << "opaque white when the function writes nothing";
	white.SetFunction(&oTestWriteRed);
	// White has green 1, so a 0 here can come from the function's red but not from the default.
	EXPECT_EQ(white.GetValue(subject.m_oValue).m_fG, 0.f);
	EXPECT_EQ(oCUnitConvertMetaValueSupplier(oCUnitConvert(oCUnit::CM)).GetValue(subject.m_oValue).GetComputeUnit(), &oCUnit::CM);
}

TEST(ReflectionValueSuppliers, BooleansOverSelections)
{
	oSTestSupplied off, on;
	on.m_bEnabled = true;
	oSTestSubject offSubject(off), onSubject(on);
	oIMetaField const& enabled = *oSuppliedMeta().FindField(91811, false);

	// The argument is the field value that counts as a yes: with false, an object whose m_bEnabled
	// is false answers true.
	oCBoolMetaValueSupplier whenOff(false);
	whenOff.SetField(enabled, oCRecSubject::c_uWholeField, 0);
	EXPECT_TRUE(whenOff.GetValue(offSubject.m_oValue));
	EXPECT_FALSE(whenOff.GetValue(onSubject.m_oValue));

	oCBoolMetaValueSupplier whenOn;
	whenOn.SetField(enabled, oCRecSubject::c_uWholeField, 0);
	oCRecSubject const* both[] = {&onSubject.m_oValue, &offSubject.m_oValue};
	oCRecSubject const* onlyOn[] = {&onSubject.m_oValue};
	// The enabled object comes first in the mixed selection, which matters for GetValue below.
	oCTBuffer<oCRecSubject const*const> mixed(both, 2), allOn(onlyOn, 1), empty;
	EXPECT_FALSE(whenOn.AreAllTrue(mixed));
	EXPECT_FALSE(whenOn.AreAllFalse(mixed));
	EXPECT_TRUE(whenOn.AreAllTrue(allOn));
	// With no subject to contradict it, an empty selection is both all true and all false.
	EXPECT_TRUE(whenOn.AreAllTrue(empty));
	EXPECT_TRUE(whenOn.AreAllFalse(empty));

	// The first subject decides; an empty selection answers the default instead of reading past it.
	EXPECT_TRUE(whenOn.GetValue(mixed));
	EXPECT_FALSE(whenOn.GetValue(empty));
	oCStringMetaValueSupplier text(oCTStrLiteral<char>("x"));
	EXPECT_STREQ(text.GetValue(oCTBuffer<oCRecSubject const* const>()).Sz(), "");
}
