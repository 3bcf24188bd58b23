/*
 * Pins down how shader parameters behave: the ids they are registered under, their zero values,
 * their text, their array limits, the holders that wrap them, and their stored form. Most tests
 * create parameters through a local oCShaderParamSet, change them through the returned pointers,
 * then check both the value and the modified flag. The flag matters as much as the value, since
 * operations differ in whether they raise it. Storing is tested by a round trip and by text typed
 * by hand. The first test changes the float class's meta object, which is not local to it, so it
 * restores that at the end.
 */
#include <gtest/gtest.h>

#include "Kernel/Strings/oFormat.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "ShaderTestSupport.h"

TEST(ShaderParam, ClassesKeepTheirIdsAndBase)
{
	// The ids are literals because stored text names classes by them. 0x16BB, for the float class,
	// is the decimal 5819 that StoredIdByClassVersion has in its header, so a changed id would
	// stop such text from matching its class.
	struct
	{
		oIMetaClass const* m_pMeta;
		unsigned m_uId;
	} const cases[] = {
		{oCTRegisterClass<oCFloatShaderParam>::MetaClass(), 0x16BB},
		{oCTRegisterClass<oCIntShaderParam>::MetaClass(), 0x16BC},
		{oCTRegisterClass<oCBoolShaderParam>::MetaClass(), 0x10A85015},
		{oCTRegisterClass<oCVec2ShaderParam>::MetaClass(), 0x26465D7},
		{oCTRegisterClass<oCVec3ShaderParam>::MetaClass(), 0x16BD},
		{oCTRegisterClass<oCVec4ShaderParam>::MetaClass(), 0x263BBD3},
		{oCTRegisterClass<oCMatrix4ShaderParam>::MetaClass(), 0x263B91B},
		{oCTRegisterClass<oCTextureShaderParam>::MetaClass(), 0x26349D7},
		{oCTRegisterClass<oCCubeMapTextureShaderParam>::MetaClass(), 0xCB8FDF0},
		{oCTRegisterClass<oCFloatArrayShaderParam>::MetaClass(), 0x27EF805},
		{oCTRegisterClass<oCIntArrayShaderParam>::MetaClass(), 0x27EFA6F},
		{oCTRegisterClass<oCVec2ArrayShaderParam>::MetaClass(), 0x27EFA91},
		{oCTRegisterClass<oCVec3ArrayShaderParam>::MetaClass(), 0x27EFAA8},
		{oCTRegisterClass<oCVec4ArrayShaderParam>::MetaClass(), 0x27EFADE},
		{oCTRegisterClass<oCMatrix4ArrayShaderParam>::MetaClass(), 0x27EFAFB},
		{oCTRegisterClass<oCTextureArrayShaderParam>::MetaClass(), 0x27EFB2B},
	};
	// The same holds for the base: 0x1DA1DD is the 1941981 of the stored headers.
	oIMetaClass const* base = oCTRegisterClass<oIShaderParam>::MetaClass();
	ASSERT_NE(base, nullptr);
	EXPECT_EQ(base->GetId(), 0x1DA1DDu);
	for (auto const& c : cases)
	{
		// Checked first because the next lines dereference the pointer; the id in hex tells which
		// row failed.
		ASSERT_NE(c.m_pMeta, nullptr) << std::hex << c.m_uId;
		EXPECT_EQ(c.m_pMeta->GetId(), c.m_uId);
		EXPECT_TRUE(c.m_pMeta->IsKindOf(*base)) << std::hex << c.m_uId;
		// No plug classes are registered by the parameters themselves, but
		// for the single matrix (MatrixShaderParam.cpp).
		if (c.m_uId != 0x263B91B)
		{
			EXPECT_EQ(oIShaderParam::Get2dGraphPlugType(*c.m_pMeta), nullptr);
		}
	}
	// The write goes through GrabMetaClass and the read through the pointer in the table, so both
	// must lead to the same meta object. The base class serves here just as a pointer that is not
	// null.
	oIShaderParam::Set2dGraphPlugType(*oCTRegisterClass<oCFloatShaderParam>::GrabMetaClass(), base);
	EXPECT_EQ(oIShaderParam::Get2dGraphPlugType(*cases[0].m_pMeta), base);
	// Back to null, or the loop above would fail for the float class if the test ran again in the
	// same process.
	oIShaderParam::Set2dGraphPlugType(*oCTRegisterClass<oCFloatShaderParam>::GrabMetaClass(), nullptr);
}

TEST(ShaderParam, ZeroValueAndModifiedFlag)
{
	oCShaderParamSet set;
	oCMatrix4ShaderParam* m = set.AddParamMatrix4(oCGfxId("world"));
	oCFloatShaderParam* f = set.AddParamFloat(oCGfxId("gloss"));
	oCMatrix4ArrayShaderParam* bones = set.AddParamMatrix4Array(oCGfxId("boneMatrix"), 3);
	// The pointers are used without further checks, so a refused creation has to stop the test
	// here.
	ASSERT_TRUE(m && f && bones);
	// Fresh parameters hold their zero value and are not modified.
	EXPECT_FALSE(m->IsModified());
	EXPECT_EQ(m->m_tValue, oCMatrix4::Identity);
	EXPECT_EQ(f->m_tValue, 0.f);
	// Writing an element straight into m_tValue leaves the flag alone, so the flag found raised
	// below comes from ZeroValue.
	m->m_tValue.m_af[0][0] = 5.f;
	m->ZeroValue();
	EXPECT_EQ(m->m_tValue, oCMatrix4::Identity) << "a matrix zeroes to the identity";
	EXPECT_TRUE(m->IsModified());
	// A scale by 2 comes first, so that element 0 differs from the identity before the array is
	// zeroed.
	oCMatrix4 const two[2] = {oCMatrix4(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1), oCMatrix4()};
	bones->SetValue(oCTBuffer<oCMatrix4 const>(two, 2));
	// Lowered by hand after SetValue, so that a raised flag further down could come only from
	// ZeroValue.
	bones->m_bModified = false;
	bones->ZeroValue();
	// Zeroing drops the used count from 2 to 0 but keeps the storage: element 0 can still be read
	// and has gone from the scale to the identity.
	EXPECT_EQ(bones->GetUsedCount(), 0u);
	EXPECT_EQ(bones->m_aValues[0], oCMatrix4::Identity);
	EXPECT_FALSE(bones->IsModified()) << "an array's zero leaves its flag";
}

TEST(ShaderParam, FormatValue)
{
	oCShaderParamSet set;
	oCFloatArrayShaderParam* floats = set.AddParamFloatArray(oCGfxId("f"), 4);
	oCTextureShaderParam* texture = set.AddParamTexture(oCGfxId("t"));
	oCBoolShaderParam* flag = set.AddParamBool(oCGfxId("b"));
	ASSERT_TRUE(floats && texture && flag);
	// Both rows are parameters as they were created, with no value given; FormatValue must still
	// produce text for them.
	struct
	{
		oIShaderParam const* m_pParam;
		char const* m_szText;
		char const* m_szWhy;
	} cases[] = {
		{floats, "[]", "an array with nothing used"},
		{texture, "<NULL>", "no texture"},
	};
	for (auto const& c : cases)
	{
		oCTString<char> text;
		c.m_pParam->FormatValue(text);
		EXPECT_STREQ(text.GetPtr(), c.m_szText) << c.m_szWhy;
	}
	// Two of the four places are filled, so the text must list the used elements and not the
	// capacity.
	float const values[2] = {1.f, 2.f};
	floats->SetValue(oCTBuffer<float const>(values, 2));
	oCTString<char> text, one, two;
	floats->FormatValue(text);
	// The numbers go through the same formatter as the parameter's own text. The test thus fixes
	// the brackets and the separator, not how a float is printed.
	oStringFormat(1.f, one);
	oStringFormat(2.f, two);
	EXPECT_EQ(std::string(text.GetPtr()), "[" + std::string(one.GetPtr()) + ", " + two.GetPtr() + "]");
}

TEST(ShaderParam, ArraySettersStopAtTheCapacity)
{
	oCShaderParamSet set;
	oCVec4ArrayShaderParam* colors = set.AddParamVec4Array(oCGfxId("u_colors"), 2);
	oCIntArrayShaderParam* ints = set.AddParamIntArray(oCGfxId("u_ints"), 2);
	ASSERT_TRUE(colors && ints);
	int const three[3] = {7, 8, 9};
	// One more element than the capacity: the two that fit are kept.
	EXPECT_FALSE(ints->SetValue(oCTBuffer<int const>(three, 3)));
	EXPECT_EQ(ints->GetUsedCount(), 2u);
	// The storage did not grow to take the third value; 9 is dropped while 7 and 8 stay.
	EXPECT_EQ(ints->m_aValues.GetLength(), 2u);
	EXPECT_EQ(ints->m_aValues[1], 8);
	// The setter of the set passes on the refusal of the array it finds by id.
	EXPECT_FALSE(set.SetParamIntArray(oCGfxId("u_ints"), oCTBuffer<int const>(three, 3)));
	// A shorter value shrinks the used count from 2 to 1, so elements left from an earlier call
	// are no longer counted.
	EXPECT_TRUE(set.SetParamIntArray(oCGfxId("u_ints"), oCTBuffer<int const>(three, 1)));
	EXPECT_EQ(ints->GetUsedCount(), 1u);
	// Nothing was used so far. Writing index 1 makes the count 1 + 1 = 2, which also takes in
	// element 0, never set here.
	EXPECT_TRUE(colors->SetValueColor(1, oCColor(1, 0, 0, 1)));
	EXPECT_EQ(colors->GetUsedCount(), 2u) << "used grows to cover the index";
	// Index 2 equals the capacity, the first one out of range.
	EXPECT_FALSE(colors->SetValueColor(2, oCColor(0, 1, 0, 1))) << "past the capacity writes nothing";
	EXPECT_EQ(colors->GetUsedCount(), 2u);
	EXPECT_EQ(colors->GetValueColor(1).m_fR, 1.f);
}

TEST(ShaderParam, StoredSingleValuesAreModifiedArraysRefuse)
{
	oCShaderParamSet set;
	oCVec3ShaderParam* v = set.AddParamVec3(oCGfxId("u_dir"));
	ASSERT_NE(v, nullptr);
	v->m_tValue = oCVec3(1, 2, 3);
	std::string text;
	// The second argument picks the form: false for text, true for binary.
	ASSERT_TRUE(ShaderTestSave(*v, false, text));
	// Created without an id, so the id checked below can only have come from the stored text.
	oCVec3ShaderParam loaded;
	ASSERT_TRUE(ShaderTestLoad(loaded, false, text));
	EXPECT_TRUE(loaded.IsModified()) << "loaded values are uploaded";
	EXPECT_EQ(loaded.m_tValue, oCVec3(1, 2, 3));
	EXPECT_EQ(loaded.GetId().GetId(), oCGfxId("u_dir").GetId());
	// Arrays refuse both forms, even when empty and outside a set.
	oCFloatArrayShaderParam array;
	EXPECT_FALSE(ShaderTestSave(array, false, text));
	EXPECT_FALSE(ShaderTestSave(array, true, text));
}

TEST(ShaderParam, Holders)
{
	oCShaderParamSet set;
	// Never initialised, so there is no parameter behind it: the 3 is dropped and reading gives
	// zero instead of failing.
	oCFloatShaderParamHolder never;
	never.SetValue(3.f);
	EXPECT_EQ(never.GetValue(), 0.f) << "an empty holder ignores values";
	oCIntShaderParamHolder emptyInt;
	EXPECT_EQ(emptyInt.GetValue(), 0);

	oCFloatShaderParamHolder held;
	// Init creates the parameter in the set and stores the first value with the flag raised.
	held.Init(set, oCGfxId("shadowBias"), 0.25f);
	ASSERT_NE(held.GetParam(), nullptr);
	EXPECT_TRUE(held.GetParam()->IsModified());
	EXPECT_EQ(held.GetValue(), 0.25f);
	oCVec4ShaderParamHolder color;
	// The colour lands in the vector as red, green, blue, alpha.
	color.Init(set, oCGfxId("fogColor"), oCColor(0.5f, 0.25f, 1.f, 1.f));
	EXPECT_EQ(color.GetParam()->m_tValue, oCVec4(0.5f, 0.25f, 1.f, 1.f));

	// InitWithoutCreating attaches to a parameter that exists and otherwise leaves the holder
	// empty, so two holders can share one parameter.
	oCFloatShaderParamHolder found, missing;
	found.InitWithoutCreating(set, oCGfxId("shadowBias"));
	missing.InitWithoutCreating(set, oCGfxId("absent"));
	EXPECT_EQ(found.GetParam(), held.GetParam());
	EXPECT_EQ(missing.GetParam(), nullptr);

	// Destroy needs the set because the parameter is removed from it as well; fogColor is then the
	// one left.
	held.Destroy(set);
	EXPECT_EQ(held.GetParam(), nullptr);
	EXPECT_EQ(set._FindParam(oCGfxId("shadowBias")), nullptr) << "the index saw the removal";
	EXPECT_EQ(set.GetParamCount(), 1u);
}

TEST(ShaderParam, StoredIdByClassVersion)
{
	// Typed by hand: a parameter stored before the id record (class version
	// 1.0, the name alone) and one stored after it with an id that does not
	// match its name.
	struct
	{
		char const* m_szVersion;
		// The lines are read in order and carry no field names, so the class version alone decides
		// which of them are expected.
		char const* m_szIdFields;
		uint32_t m_uId;
		char const* m_szWhy;
	} const cases[] = {
		{"1.0", "s|(null)=u_gloss\n", oCGfxId("u_gloss").GetId(), "minor 0: the id is computed from the name"},
		{"1.1", "u|(null)=0\ns|(null)=u_gloss\nu|(null)=77\n", 77u, "minor 1: the stored id is kept"},
	};
	for (auto const& c : cases)
	{
		// Only the version of oIShaderParam and its id fields change between the rows; the header
		// and the value 0.5 stay the same.
		std::string const text = std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n") +
								 "*Class0=oISerializable[1941868](1.0)\n" + "*Class1=oIShaderParam[1941981](" + c.m_szVersion +
								 ")<[1941868]\n" + "*Class2=oCFloatShaderParam[5819](1.0)<[1941981]\n*Objects=0\nObject=C2\n{\n" +
								 c.m_szIdFields + "f|(null)=0.5\n}\n";
		oCFloatShaderParam loaded;
		ASSERT_TRUE(ShaderTestLoad(loaded, false, text)) << c.m_szWhy;
		// In the second row 77 has to survive although the name would give another id.
		EXPECT_EQ(loaded.GetId().GetId(), c.m_uId) << c.m_szWhy;
		EXPECT_STREQ(loaded.GetId().GetName().GetPtr(), "u_gloss") << c.m_szWhy;
		EXPECT_EQ(loaded.m_tValue, 0.5f) << c.m_szWhy;
	}
	// Cut before the value: the read fails.
	oCFloatShaderParam cut;
	// Version 1.1 has an id after the name, but the text ends at the name, with neither id, value
	// nor closing brace.
	EXPECT_FALSE(ShaderTestLoad(cut, false,
		"//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oISerializable[1941868](1.0)\n"
		"*Class1=oIShaderParam[1941981](1.1)<[1941868]\n*Class2=oCFloatShaderParam[5819](1.0)<[1941981]\n*Objects=0\n"
		"Object=C2\n{\nu|(null)=0\ns|(null)=u_gloss\n"));
}
