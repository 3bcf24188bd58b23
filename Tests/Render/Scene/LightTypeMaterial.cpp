/*
 * Checks the materials that draw each kind of light in the deferred passes: which shader and
 * parameters they use, and what is written into them. Init comes first, as it fills the parameter
 * list; ApplyLightParam then turns a light's render record into parameter values, and
 * BindGeometryBuffers points the texture parameters at a render target. The tests read the results
 * back from the parameters. The fixture supplies a recording render module and empties the
 * resource libraries after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "RecordingRenderModule.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oLightTypeMaterial.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Materials/oTexture.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"

namespace
{
	// Walks the set by index, so the names keep the order of the parameters and a comparison with
	// an expected list also fails on a wrong order.
	std::vector<std::string> Names(oCShaderParamSet const& set)
	{
		std::vector<std::string> out;
		for (unsigned i = 0; i < set.GetParamCount(); ++i)
			out.push_back(oTestStr(set.GetParam(i)->GetId().GetName()));
		return out;
	}

	std::string ShaderOf(oCMaterial const& material)
	{
		return oTestStr(oCTStr<char>(material.GetShaderRef().GetPath()));
	}

	class LightTypeMaterial : public oCGraphicResourceTest
	{
	protected:
		// The geometry-buffer targets and their textures go too: a target
		// left to the end of the program would outlive the texture library.
		void TearDown() override
		{
			// The targets are cleared before the textures because they refer to them.
			oCGraphicResourceTest::TearDown();
			g_oRenderTargetLibrary.Clear();
			g_oTextureLibrary.Clear();
		}
		// As a fixture member it is built before SetUp and destroyed after TearDown, so it is
		// still there while the libraries are cleared.
		oCRecordingRenderModule m_oModule;
	};
}

TEST_F(LightTypeMaterial, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oILightTypeMaterial", 277312614, nullptr, 1, 0, true},
		{"oCGenPbrDirLightTypeMaterial", 278264957, "oILightTypeMaterial", 1, 0, false},
		{"oCGenPbrAmbLightTypeMaterial", 278264958, "oILightTypeMaterial", 1, 0, false},
		{"oCGenPbrOmniLightTypeMaterial", 277312661, "oILightTypeMaterial", 1, 0, false},
		{"oCGenPbrSpotLightTypeMaterial", 283097828, "oILightTypeMaterial", 1, 0, false},
	};
	for (oSTestClassRegistration const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTStr<char>(g_rrDefaultPbrLightsOmni.m_oRef.GetPath())), "DeferredPbrLightOmni.px.ot");
	EXPECT_EQ(oTestStr(oCTStr<char>(g_rrDefaultPbrLightsSpot.m_oRef.GetArchiveId())), "shaders");
}

TEST_F(LightTypeMaterial, ParameterListsInOrderAndNoFog)
{
	std::vector<std::string> const common = {"u_InvViewProj", "u_InvProj", "u_InvView", "u_EyePos"};
	// Puts the four shared names in front of a kind's own: the ambient kind has five of its own,
	// so its full list is nine long.
	auto with = [&](std::vector<std::string> own) {
		std::vector<std::string> all = common;
		all.insert(all.end(), own.begin(), own.end());
		return all;
	};
	oCGenPbrDirLightTypeMaterial dir;
	oCGenPbrAmbLightTypeMaterial amb;
	oCGenPbrOmniLightTypeMaterial omni;
	oCGenPbrSpotLightTypeMaterial spot;
	struct
	{
		oILightTypeMaterial* m_pKind;
		std::vector<std::string> m_asParams;
		char const* m_szShader;
	} const rows[] = {
		{&dir, with({"u_lightDirection", "u_lightColor", "u_lightIntensity", "u_MRT1", "u_MRT2", "u_MRT3", "u_RawDepth"}), "DeferredPbrLightDir"},
		{&amb, with({"u_lightColor", "u_lightIntensity", "u_MRT1", "u_MRT2", "u_MRT3"}), "DeferredPbrLightAmb"},
		{&omni, with({"u_lightPosition", "u_lightColor", "u_lightIntensity", "u_lightRadius", "u_MRT1", "u_MRT2", "u_MRT3", "u_RawDepth"}),
			"DeferredPbrLightOmni"},
		// The spot's light parameters start with a capital L.
		{&spot,
			with({"u_MRT1", "u_MRT2", "u_MRT3", "u_RawDepth", "u_LightPosition", "u_LightDirection", "u_LightColor", "u_LightIntensity",
				"u_LightRadius", "u_LightConeCos", "u_LightMinDist"}),
			"DeferredPbrLightSpot"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szShader);
		row.m_pKind->Init();
		EXPECT_EQ(Names(row.m_pKind->GetParams()), row.m_asParams);
		// Stops the whole test, not just this row, because the checks below dereference the
		// material.
		ASSERT_NE(row.m_pKind->GetMaterial(), nullptr);
		EXPECT_FALSE(row.m_pKind->GetMaterial()->m_bFog) << "light passes never take the fog permutation";
		// The path has a suffix, as in DeferredPbrLightOmni.px.ot, so the name is looked for at
		// position 0 instead of compared whole. A name that is not found gives npos and fails.
		EXPECT_EQ(ShaderOf(*row.m_pKind->GetMaterial()).find(row.m_szShader), 0u) << ShaderOf(*row.m_pKind->GetMaterial());
	}
}

TEST_F(LightTypeMaterial, ApplyLightParam)
{
	oC3dDirectionalLight directional;
	directional.m_cColor = oCColor(1.f, 0.5f, 0.25f);
	directional.m_fDiffuseIntensity = 3.f;
	oSLightRenderSettings record(directional);
	oCGenPbrDirLightTypeMaterial dir;
	dir.Init();
	// The light is in no graph, so the test sets the rotation on the record, which is where
	// ApplyLightParam reads it.
	record.m_qRotation = oCQuaternion::Identity;
	dir.ApplyLightParam(record);
	EXPECT_EQ(dir.m_pDirection->m_tValue, oCVec3(0.f, 0.f, -1.f)) << "the negated at-axis";
	EXPECT_TRUE(dir.m_pDirection->IsModified());
	EXPECT_EQ(dir.m_pIntensity->m_tValue, 3.f);
	EXPECT_EQ(dir.m_pColor->GetValueColor().m_fB, 0.25f);
	// This rotation has no at-axis: the zero vector goes unnormalised.
	record.m_qRotation = oCQuaternion(0.5f, 0.5f, 0.f, 0.f);
	// With x = y = 0.5 and z = w = 0 the z part of the at-axis is 1 - 2 (0.25 + 0.25) = 0, and the
	// x and y parts are 0 as well. Dividing by that length would give NaN, so the vector has to
	// pass through as it is.
	dir.ApplyLightParam(record);
	EXPECT_EQ(dir.m_pDirection->m_tValue, oCVec3(0.f, 0.f, 0.f));
	// A scaled rotation is normalised.
	record.m_qRotation = oCQuaternion(0.f, 0.f, 0.f, 2.f);
	dir.ApplyLightParam(record);
	// The dot product of the vector with itself is its squared length, 1 for a unit vector.
	EXPECT_NEAR(dir.m_pDirection->m_tValue.Dot(dir.m_pDirection->m_tValue), 1.f, 1e-6f);

	oC3dOmniLight omniLight;
	omniLight.m_fRange = 10.f;
	omniLight.m_fDiffuseIntensity = 7.f;
	oSLightRenderSettings omniRecord(omniLight);
	omniRecord.m_v3Position = oCVec3(1.f, 2.f, 3.f);
	oCGenPbrOmniLightTypeMaterial omni;
	omni.Init();
	omni.ApplyLightParam(omniRecord);
	EXPECT_EQ(omni.m_pRadius->m_tValue, 10.f);
	// Range 10 gives 10 x 10 = 100. The light's diffuse intensity of 7 plays no part here, unlike
	// in the other three kinds.
	EXPECT_EQ(omni.m_pIntensity->m_tValue, 100.f) << "the range squared, as the omni shader reads it";
	EXPECT_EQ(omni.m_pPosition->m_tValue, oCVec3(1.f, 2.f, 3.f));

	oC3dAmbientLight ambientLight;
	ambientLight.m_fDiffuseIntensity = 0.5f;
	oSLightRenderSettings ambientRecord(ambientLight);
	oCGenPbrAmbLightTypeMaterial amb;
	amb.Init();
	amb.ApplyLightParam(ambientRecord);
	EXPECT_EQ(amb.m_pIntensity->m_tValue, 0.5f);
	EXPECT_EQ(amb.GetParams()._FindParam(oCGfxId("u_RawDepth")), nullptr) << "no depth";
	EXPECT_EQ(amb.GetParams()._FindParam(oCGfxId("u_lightPosition")), nullptr) << "no position";

	oC3dSpotLight spotLight;
	spotLight.m_fDiffuseIntensity = 2.f;
	oSLightRenderSettings spotRecord(spotLight);
	oCGenPbrSpotLightTypeMaterial spot;
	spot.Init();
	spot.ApplyLightParam(spotRecord);
	// The default range of a spot, passed on as the radius.
	EXPECT_EQ(spot.m_pRadius->m_tValue, 20.f);
	EXPECT_EQ(spot.m_pIntensity->m_tValue, 2.f) << "the spot sends its diffuse intensity";
	EXPECT_EQ(spot.m_pDirection->m_tValue, oCVec3(0.f, 0.f, -1.f));
	EXPECT_EQ(spot.m_pConeCos->m_tValue, std::cos(oC3dSpotLight::c_fDefaultAngle));
	EXPECT_EQ(spot.m_pMinDistance->m_tValue, 0.f);
	// The node's own cone and lit range.
	spotLight.m_fAngle = 0.39269909f;
	spotLight.m_fDistMin = 3.f;
	// The same record is applied again after the node has changed, and the new values arrive. The
	// cone angle and the minimum distance are thus read through the record's light pointer at this
	// moment, so the light has to be alive whenever its record is applied.
	spot.ApplyLightParam(spotRecord);
	EXPECT_EQ(spot.m_pConeCos->m_tValue, std::cos(0.39269909f));
	EXPECT_EQ(spot.m_pMinDistance->m_tValue, 3.f);
	// A record without its node gets the node's defaults.
	oSLightRenderSettings bare;
	spot.ApplyLightParam(bare);
	EXPECT_EQ(spot.m_pConeCos->m_tValue, std::cos(oC3dSpotLight::c_fDefaultAngle));

	oCGenPbrOmniLightTypeMaterial uninitialised;
	// There is no expectation here: the test passes if the call returns without writing through
	// the parameter pointers that Init would have set.
	uninitialised.ApplyLightParam(omniRecord); // no parameters yet: nothing to write
}

TEST_F(LightTypeMaterial, BindGeometryBuffersPointsTheFourTexturesAtTheTargets)
{
	oCTResourcePtr<oCRenderTarget> gbuffer = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	gbuffer->Create(oCUInt2(8, 8));
	for (unsigned i = 0; i < 3; ++i)
		gbuffer->CreateColor(oSTexturePixelFormat::RGBA16F, i, nullptr);
	gbuffer->CreateDepth(oSTexturePixelFormat::Depth, false);
	// Same order as the names below. The parameter names count from 1 and the colour slots from 0,
	// so u_MRT1 takes colour 0 and u_MRT3 colour 2; the depth comes last.
	oCTexture* const expected[4] = {gbuffer->GetColor(0).Get(), gbuffer->GetColor(1).Get(), gbuffer->GetColor(2).Get(), gbuffer->GetDepth().Get()};
	char const* const names[4] = {"u_MRT1", "u_MRT2", "u_MRT3", "u_RawDepth"};
	// Null means either no such parameter or a parameter without a texture. The cast does not
	// check the type, so ask only for names known to be texture parameters, not for the float
	// u_RawDepth added to the ambient kind below.
	auto textureOf = [](oILightTypeMaterial const& m, char const* name) {
		oIShaderParam* p = m.GetParams()._FindParam(oCGfxId(name));
		return p ? static_cast<oCTextureShaderParam*>(p)->m_tValue.Get() : nullptr;
	};

	oCGenPbrSpotLightTypeMaterial spot;
	spot.Init();
	EXPECT_EQ(spot.BindGeometryBuffers(*gbuffer), 4u);
	for (unsigned i = 0; i < 4; ++i)
	{
		// Without this, a target that failed to create a texture would match an unset parameter,
		// null against null.
		ASSERT_NE(expected[i], nullptr);
		EXPECT_EQ(textureOf(spot, names[i]), expected[i]) << names[i];
		EXPECT_TRUE(spot.GetParams()._FindParam(oCGfxId(names[i]))->IsModified()) << names[i];
	}

	// The ambient kind has no depth; a game kind that names a float
	// "u_RawDepth" keeps its float.
	oCGenPbrAmbLightTypeMaterial amb;
	amb.Init();
	// Added after Init under the name of the depth texture. Binding has to check the parameter's
	// type as well as its name: it counts 3 and leaves 0.5 in place.
	oCFloatShaderParam* notATexture = amb.GrabParams().AddParamFloat(oCGfxId("u_RawDepth"));
	notATexture->SetValue(0.5f);
	EXPECT_EQ(amb.BindGeometryBuffers(*gbuffer), 3u);
	EXPECT_EQ(notATexture->m_tValue, 0.5f);
	EXPECT_EQ(textureOf(amb, "u_MRT3"), expected[2]);

	// A target of two colours and no depth leaves the third and the depth empty.
	oCTResourcePtr<oCRenderTarget> two = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	two->Create(oCUInt2(8, 8));
	two->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
	two->CreateColor(oSTexturePixelFormat::RGBA8, 1, nullptr);
	// The spot still holds the textures of the first target, so the null results below show that
	// binding overwrites old textures even where the new target has none. The return value counts
	// the parameters that were set, not the textures found, so it is 4 again.
	EXPECT_EQ(spot.BindGeometryBuffers(*two), 4u);
	EXPECT_EQ(textureOf(spot, "u_MRT2"), two->GetColor(1).Get());
	EXPECT_EQ(textureOf(spot, "u_MRT3"), nullptr);
	EXPECT_EQ(textureOf(spot, "u_RawDepth"), nullptr);
}
