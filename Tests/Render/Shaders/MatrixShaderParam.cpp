/*
 * Checks the 4x4 matrix shader parameter, its array form and its holder: the reflection data, the
 * text format, saving and loading in both encodings, and the link between a holder and a parameter
 * set. The tests share only the identity text and the formatting helper and build their own
 * objects, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "Reflection/oMetaMember.h"
#include "Render/Shaders/o2dGraph.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "ShaderTestSupport.h"

namespace
{
	// The matrix text form of the identity, typed by hand: four rows.
	char const* const c_szIdentityText = "[[1|0|0]|[0|1|0]|[0|0|1]|[0|0|0]]";

	std::string oFormatOf(oIShaderParam const& param)
	{
		oCTString<char> text;
		param.FormatValue(text);
		return std::string(text.GetPtr(), text.GetLength());
	}
} // namespace

TEST(MatrixShaderParam, ValueAttributeAndPlugAreRegistered)
{
	oIMetaClass const* meta = oCTRegisterClass<oCMatrix4ShaderParam>::MetaClass();
	ASSERT_NE(meta, nullptr);
	oIMetaField const* value = meta->FindField(0x027EFB0F, false);
	ASSERT_NE(value, nullptr) << "the stored value is an attribute of its own id";
	EXPECT_TRUE(value->GetLabel() == oCTStrLiteral<char>("Value"));
	EXPECT_EQ(oIShaderParam::Get2dGraphPlugType(*meta), oCTRegisterClass<oC2dGraphPlugMatrix4>::MetaClass());
	// The array has neither.
	EXPECT_EQ(oIShaderParam::Get2dGraphPlugType(*oCTRegisterClass<oCMatrix4ArrayShaderParam>::MetaClass()), nullptr);
}

TEST(MatrixShaderParam, TextForms)
{
	oCMatrix4ShaderParam fresh;
	// The text form writes three of the four columns, so the identity's last row reads 0|0|0 and
	// its final 1 is not shown.
	EXPECT_EQ(oFormatOf(fresh), c_szIdentityText);

	oCMatrix4ArrayShaderParam bones(4);
	// Capacity and use are separate: all four slots exist from construction, but the formatter
	// stops at the used count, which starts at 0.
	EXPECT_EQ(bones.GetCapacity(), 4u);
	EXPECT_EQ(bones.m_aValues[3], oCMatrix4::Identity);
	EXPECT_EQ(oFormatOf(bones), "[]") << "nothing in use yet";
	bones.m_uUsed = 2;
	EXPECT_EQ(oFormatOf(bones), std::string("[") + c_szIdentityText + ", " + c_szIdentityText + "]");
	bones.m_aValues[0].m_af[0][0] = 3.f;
	// Lowered by hand so that the check at the end shows ZeroValue does not raise it, although it
	// resets the used count and the first matrix.
	bones.m_bModified = false;
	bones.ZeroValue();
	EXPECT_EQ(bones.GetUsedCount(), 0u);
	EXPECT_EQ(bones.m_aValues[0], oCMatrix4::Identity);
	EXPECT_FALSE(bones.IsModified());
}

TEST(MatrixShaderParam, StoredFormsRestoreNameAndValue)
{
	// The non-zero elements differ from each other, so a swapped row, column or element breaks the
	// comparison after loading.
	oCMatrix4 const shadow(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCShaderParamSet set;
		oCMatrix4ShaderParam* param = set.AddParamMatrix4(oCGfxId("u_shadowMatrix"));
		ASSERT_NE(param, nullptr);
		param->SetValue(shadow);
		std::string data;
		ASSERT_TRUE(ShaderTestSave(*param, binary, data));
		oCMatrix4ShaderParam loaded;
		ASSERT_TRUE(ShaderTestLoad(loaded, binary, data));
		EXPECT_EQ(loaded.m_tValue, shadow);
		EXPECT_STREQ(loaded.GetId().GetName().GetPtr(), "u_shadowMatrix");
		EXPECT_TRUE(loaded.IsModified()) << "a loaded value is uploaded again";
		// Cut inside the sixteen floats: the read fails.
		oCMatrix4ShaderParam cut;
		EXPECT_FALSE(ShaderTestLoad(cut, binary, data.substr(0, data.size() - 12)));

		oCMatrix4ArrayShaderParam array(4);
		EXPECT_FALSE(ShaderTestSave(array, binary, data)) << "an array is never stored";
	}
}

TEST(MatrixShaderParam, HolderKeepsTheSetsParameter)
{
	oCMatrix4ShaderParamHolder never;
	never.SetValue(oCMatrix4(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1));
	EXPECT_EQ(never.GetParam(), nullptr);
	EXPECT_EQ(never.GetValue(), oCMatrix4()) << "an uninitialised holder changes nothing";

	oCShaderParamSet set;
	oCMatrix4 world;
	world.SetTranslation(oCVec3(1, 2, 3));
	oCMatrix4ShaderParamHolder holder;
	holder.Init(set, oCGfxId("u_world"), world);
	ASSERT_NE(holder.GetParam(), nullptr);
	EXPECT_EQ(set._FindParam(oCGfxId("u_world")), holder.GetParam());
	EXPECT_EQ(holder.GetParam()->m_tValue, world);
	EXPECT_TRUE(holder.GetParam()->IsModified());
	// Init leaves the flag raised, so it is lowered here; otherwise the next check would pass even
	// if SetValue did not raise it.
	holder.GetParam()->SetModified(false);
	holder.SetValue(oCMatrix4::Identity);
	EXPECT_TRUE(holder.GetParam()->IsModified());
	EXPECT_EQ(holder.GetValue(), oCMatrix4::Identity);
}
