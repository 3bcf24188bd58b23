// The memory-layout report of a metaclass, checked as wiki text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Kernel/Editor/oDocWriter.h"
#include "Reflection/oRegisterMember.h"

// A struct without a virtual table: a bool, three bytes of padding, an int.
struct oSLayoutPlain
{
	oREFLECTED_CLASS(oSLayoutPlain, oCNullClass, 91080)
public:
	bool m_bOn = false;
	int m_iCount = 0;
};
void oSLayoutPlain::StaticConstructor(oCMetaClass& meta)
{
	meta.AddFlags(oSMetaFlags::Plain);
	oREGISTER_ATTRIBUTE(meta, oSLayoutPlain, m_bOn, 91081);
	oREGISTER_ATTRIBUTE(meta, oSLayoutPlain, m_iCount, 91082);
}
oREGISTER_CLASS(oSLayoutPlain)

class oCLayoutBase
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCLayoutBase, 91083)
public:
	virtual ~oCLayoutBase() = default;
	int m_iA = 0;
};
void oCLayoutBase::StaticConstructor(oCMetaClass& meta) { oREGISTER_ATTRIBUTE(meta, oCLayoutBase, m_iA, 91084); }
oREGISTER_CLASS(oCLayoutBase)

// Its first float may sit in the base's tail padding; the second cannot.
class oCLayoutDerived : public oCLayoutBase
{
	oREFLECTED_VIRTUAL_CLASS(oCLayoutDerived, oCLayoutBase, 91085)
public:
	float m_fB = 0.f;
	float m_fC = 0.f;
	double m_dUnreflected = 0.0;
};
void oCLayoutDerived::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCLayoutDerived, m_fB, 91086);
	oREGISTER_ATTRIBUTE(meta, oCLayoutDerived, m_fC, 91087);
}
oREGISTER_CLASS(oCLayoutDerived)

static oCTString<char> oLayoutReport(oIMetaClass const& meta)
{
	oCTString<char> out;
	oCWikiDocWriter writer(out);
	meta.WriteMemoryLayout(writer);
	return out;
}

// Every byte has a row; bytes no attribute covers count as padding.
TEST(ReflectionLayout, PlainStructReport)
{
	oCTString<char> const report = oLayoutReport(*oCTRegisterClass<oSLayoutPlain>::MetaClass());
	EXPECT_STREQ(report.Sz(),
		"==== oSLayoutPlain ====\n"
		"Size : 8\n"
		"Align : 4\n"
		"Padding : 3\n"
		"^ Address ^ Class ^ Attribute ^ Type ^ Id ^\n"
		"| 000 | oSLayoutPlain | m_bOn : oBool | oBool | 91081 |\n"
		"| 001 | oSLayoutPlain | --padding-- |\n"
		"| 002 | oSLayoutPlain | --padding-- |\n"
		"| 003 | oSLayoutPlain | --padding-- |\n"
		"| 004 | oSLayoutPlain | m_iCount : oInt | oInt | 91082 |\n"
		"| 005 | oSLayoutPlain | m_iCount : oInt | oInt | 91082 |\n"
		"| 006 | oSLayoutPlain | m_iCount : oInt | oInt | 91082 |\n"
		"| 007 | oSLayoutPlain | m_iCount : oInt | oInt | 91082 |\n");
}

// The root's first eight bytes are the virtual-table pointer; each level owns
// the bytes past its super class's size, while an attribute placed in the
// base's tail padding keeps its own name; unreflected members show as padding.
TEST(ReflectionLayout, DerivedClassReport)
{
	oCTString<char> const report = oLayoutReport(*oCTRegisterClass<oCLayoutDerived>::MetaClass());
	std::string const text = report.Sz();
	size_t const size = sizeof(oCLayoutDerived);
	ASSERT_EQ(size, 32u);
	ASSERT_EQ(oCTRegisterClass<oCLayoutDerived>::MetaClass()->FindAttribute(91086, false)->GetOffset(), 12u);
	EXPECT_EQ(text.rfind("==== oCLayoutDerived ====\nSize : 32\nAlign : 8\nPadding : 12\n"
						 "^ Address ^ Class ^ Attribute ^ Type ^ Id ^\n"
						 "| 000 | oCLayoutBase | vftp |\n",
				  0),
		0u)
		<< text;
	for (char const* row : {"| 007 | oCLayoutBase | vftp |\n", "| 008 | oCLayoutBase | m_iA : oInt | oInt | 91084 |\n",
			 "| 015 | oCLayoutBase | m_fB : oFloat | oFloat | 91086 |\n",
			 "| 016 | oCLayoutDerived | m_fC : oFloat | oFloat | 91087 |\n", "| 020 | oCLayoutDerived | --padding-- |\n",
			 "| 031 | oCLayoutDerived | --padding-- |\n"})
		EXPECT_NE(text.find(row), std::string::npos) << row;
	EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5 + 32);

	// The HTML writer gets the same report.
	oCTString<char> html;
	oCHtmlDocWriter writer(html);
	oCTRegisterClass<oCLayoutDerived>::MetaClass()->WriteMemoryLayout(writer);
	EXPECT_NE(strstr(html.Sz(), "m_fC : oFloat"), nullptr);
	EXPECT_NE(strstr(html.Sz(), "Padding : 12"), nullptr);
}
