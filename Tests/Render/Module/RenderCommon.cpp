/*
 * Checks that the particle orientation enum is registered with its name, labels and consecutive
 * ids, and that the shared shader parameter names keep their spelling.
 */
#include "Render/Module/oRenderCommon.h"

#include <gtest/gtest.h>

#include <string>

TEST(RenderCommon, ParticleOrientTypeIsRegistered)
{
	oCEnumMetaClass const* meta = static_cast<oCEnumMetaClass const*>(oGetMetaType<oSParticleOrientType::Type>());
	ASSERT_NE(meta, nullptr);
	EXPECT_EQ(std::string(meta->GetName().GetPtr()), "oSParticleOrientType");
	EXPECT_EQ(std::string(meta->GetLabel().GetPtr(), meta->GetLabel().GetLength()), "Particle Orient Type");
	// Entry v is the label of enum value v, so the order here matters. The ids run in step: value
	// 4 has 278935804 + 4 = 278935808.
	char const* const labels[] = {"Face Camera", "UpFaceCamera", "AtFaceCamera", "Fix", "LookAtCamera"};
	for (int v = 0; v < 5; ++v)
	{
		oCMetaEnumValue const* value = meta->FindEnumValue(v);
		ASSERT_NE(value, nullptr) << v;
		EXPECT_EQ(value->GetId(), 278935804u + unsigned(v)) << "ids follow the values";
		EXPECT_EQ(std::string(value->GetLabel().GetPtr(), value->GetLabel().GetLength()), labels[v]);
	}
	EXPECT_EQ(std::string(oRenderCommon::c_szDiffuseVxColorParam), "u_DiffuseVxColor");
	EXPECT_EQ(std::string(oRenderCommon::c_szDiffuseParam), "u_diffuse");
	EXPECT_EQ(std::string(oRenderCommon::c_szUserParamPrefix), "u_");
}
