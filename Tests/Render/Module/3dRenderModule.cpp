/*
 * Checks which parameter sets a 3D render module sends for one primitive, in which order and with
 * which values. The fixture ties a shader, a material, one omni light and a context to a recording
 * module; Apply() runs ApplyPrimitiveParams and returns the recorded calls as text, which the
 * tests compare with expected lists. Matrices, eye and fog are then read back from the module's
 * own per-object and view sets, so such a read belongs after a call to Apply(). Both sets exist
 * between _AddPerDrawParams and _ClearPerDrawParams, and without them nothing is sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recording3dRenderModule.h"
#include "RecordingRenderModule.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Scene/oLight.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderStates.h"

namespace
{
	class ThreeDRenderModule : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			m_oModule._AddPerDrawParams();
			m_pShader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pMaterial = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pMaterial->m_pShader = m_pShader;
			m_oEffect.SetVariant(*m_pMaterial, oCShaderCompileParam());
			m_oPrimitive.m_pMaterial = m_pMaterial.Get();
			// One omni light at the origin reaches the primitive.
			m_oConfig.AddLight(m_oLight);
			m_oPrimitive.m_pLightConfig = &m_oConfig;
			// The light configuration has to be set before this call, because the lights are
			// selected from it. The assertion below pins the count of one that c_sOneLight is
			// written for.
			m_oPrimitive.ComputePermutation(m_oContext, false);
			ASSERT_EQ(m_oPrimitive.GetLightsParams().GetLightCount(), 1u);
			// Distinct numbers in distinct cells make a mixed-up matrix show: world x scale 2 must
			// turn into 0.5 in the normal matrix, world translation 4 must survive the product,
			// and 3 can come from the view-projection alone.
			m_oPrimitive.m_m4World.m_af[3][0] = 4.f;
			m_oPrimitive.m_m4World.m_af[0][0] = 2.f;
			m_oContext.m_m4ViewProjection.m_af[1][1] = 3.f;
			m_oContext.m_m4InvView.m_af[3][2] = 9.f; // the eye at z = 9
		}
		void TearDown() override
		{
			m_oModule._ClearPerDrawParams();
			m_pMaterial.Clear();
			m_pShader.Clear();
			oCGraphicResourceTest::TearDown();
		}

		// The trace is emptied first, so the result covers this run alone and the table tests can
		// call it once a row. It is returned by copy and stays valid when the next run clears the
		// module's list.
		std::vector<std::string> Apply()
		{
			m_oModule.m_asCalls.clear();
			m_oModule.ApplyPrimitiveParams(*m_pMaterial, m_oPrimitive, m_oContext, m_oEffect);
			return m_oModule.m_asCalls;
		}
		oCVec2 FogNearInvRange() const
		{
			// The static cast relies on the id naming a two-component parameter, and the view set
			// must still hold it.
			return static_cast<oCVec2ShaderParam const*>(m_oModule.GetViewParams()._FindParam(oI3dRenderModule::GetFogNearInvRangeId()))->m_tValue;
		}
		// The reference leads into the module's parameter, so a later Apply() changes what it
		// shows.
		oCMatrix4 const& Matrix(oCGfxId const& id) const
		{
			return static_cast<oCMatrix4ShaderParam const*>(m_oModule.GetPerObjectParams()._FindParam(id))->m_tValue;
		}

		oCRecording3dRenderModule m_oModule;
		oC3dOmniLight m_oLight;
		oCRenderLightConfig m_oConfig{4};
		oCTResourcePtr<oCShader> m_pShader;
		oCTResourcePtr<oCMaterial> m_pMaterial;
		oCRenderEffect m_oEffect;
		oCDrawPrimitiveEx m_oPrimitive;
		oCRenderContext m_oContext;
	};

	// In a trace line the number is the stage, 1 for vertex and 0 for pixel, and the names after
	// the colon are the parameters sent. A set with nothing modified leaves the bare "Apply 0:".
	std::string const c_sPerObject = "Apply 1: world normalWorld modelViewProj viewProj";
	// One light, specular (the material's multiplier and the light's are 1), not directed.
	std::string const c_sOneLight = "Apply 0: lightsPosArray lightsColorArray lightsConfigArray lightsConfig2Array";
}

// The missing shader stops the whole send: not even the matrices go out.
TEST_F(ThreeDRenderModule, AMaterialWithoutShaderSendsNothing)
{
	m_pMaterial->m_pShader.Clear();
	EXPECT_TRUE(Apply().empty());
}

TEST_F(ThreeDRenderModule, MatricesThenLightsThenTheViewSet)
{
	EXPECT_EQ(Apply(), (std::vector<std::string>{c_sPerObject, c_sOneLight, "Apply 0: viewPos"})) << "no fog on the context: fog is not sent";
	oCMatrix4 expected;
	expected.Mul(m_oContext.m_m4ViewProjection, m_oPrimitive.m_m4World);
	EXPECT_EQ(Matrix(g_ModelViewProjGfxId), expected) << "Mul(viewProj, world)";
	// The view-projection leaves x alone, so the world translation stays 4 * 1 = 4; on y the world
	// scale is 1, which gives 1 * 3 = 3.
	EXPECT_EQ(Matrix(g_ModelViewProjGfxId).m_af[3][0], 4.f);
	EXPECT_EQ(Matrix(g_ModelViewProjGfxId).m_af[1][1], 3.f);
	EXPECT_EQ(Matrix(g_WorldGfxId), m_oPrimitive.m_m4World);
	EXPECT_EQ(Matrix(g_ViewProjGfxId), m_oContext.m_m4ViewProjection);
	EXPECT_EQ(Matrix(g_NormalWorldGfxId).m_af[0][0], 0.5f) << "the inverse transpose of the 3x3 part";
	EXPECT_EQ(Matrix(g_NormalWorldGfxId).m_af[3][0], 0.f) << "no translation";
	oCVec3 const eye = static_cast<oCVec3ShaderParam const*>(m_oModule.GetViewParams()._FindParam(g_ViewPosGfxId))->m_tValue;
	EXPECT_EQ(eye, oCVec3(0.f, 0.f, 9.f));
}

// Fog needs both the global setting and the context's flag. The value sent is (near, 1 / (far -
// near)): 200 and 400 give 1 / 200 = 0.005, while 50 and 50 give 0 for the second part.
TEST_F(ThreeDRenderModule, FogFromTheContext)
{
	struct
	{
		float m_fNear, m_fFar;
		bool m_bSetting, m_bContext;
		bool m_bSent;
		oCVec2 m_v2Value;
		char const* m_szWhy;
	} const rows[] = {
		{200.f, 400.f, true, true, true, oCVec2(200.f, 0.005f), "the context's defaults"},
		{50.f, 50.f, true, true, true, oCVec2(50.f, 0.f), "far equal to near: no division by zero"},
		{200.f, 400.f, false, true, false, oCVec2(0.f, 0.f), "the fog setting off"},
		{200.f, 400.f, true, false, false, oCVec2(0.f, 0.f), "the context's fog off"},
	};
	// The settings are shared by the whole process, so the old value is kept here and written back
	// after the table.
	bool const saved = oCRenderSettings::Get().m_bFog;
	for (auto const& row : rows)
	{
		oCRenderSettings::Grab().m_bFog = row.m_bSetting;
		m_oContext.m_bFog = row.m_bContext;
		m_oContext.m_fFogNear = row.m_fNear;
		m_oContext.m_fFogFar = row.m_fFar;
		m_oContext.m_cFogColor = oCColor(0.f, 1.f, 0.f);
		std::vector<std::string> const calls = Apply();
		// Matrices, lights and view set make three calls; the check comes before calls[2] is read.
		ASSERT_EQ(calls.size(), 3u) << row.m_szWhy;
		EXPECT_EQ(calls[2], row.m_bSent ? "Apply 0: viewPos f2FogNearInvRange f4FogColor" : "Apply 0: viewPos") << row.m_szWhy;
		if (row.m_bSent)
		{
			// The near distance passes through unchanged and is compared exactly; the second part
			// is a quotient and may be rounded.
			EXPECT_EQ(FogNearInvRange().m_fX, row.m_v2Value.m_fX) << row.m_szWhy;
			EXPECT_FLOAT_EQ(FogNearInvRange().m_fY, row.m_v2Value.m_fY) << row.m_szWhy;
		}
	}
	oCRenderSettings::Grab().m_bFog = saved;
}

TEST_F(ThreeDRenderModule, LightsOverrideSetsAndTheLightingFlag)
{
	oCMaterialOverride override;
	override.m_oVxParams.AddParamFloat(oCGfxId("u_vx"))->SetModified();
	override.m_oPxParams.AddParamFloat(oCGfxId("u_px"))->SetModified();
	m_oPrimitive.m_pMaterialOverride = &override;
	struct
	{
		unsigned m_uLights;
		bool m_bLighting, m_bOverride;
		std::vector<std::string> m_asCalls;
		char const* m_szWhy;
	} const rows[] = {
		{1, true, false, {c_sPerObject, c_sOneLight, "Apply 0: viewPos"}, "one light: the lights set, then the view set"},
		{5, true, false, {c_sPerObject, "Apply 0: viewPos"}, "five lights skip the lights set, not the view set"},
		{6, true, false, {c_sPerObject, "Apply 0: viewPos"}, "no lights (6) sends no lights set"},
		{0, true, false, {c_sPerObject, "Apply 0:", "Apply 0: viewPos"}, "no light selected: the set goes with nothing modified"},
		{1, false, false, {c_sPerObject}, "an unlit pass sends the matrices alone"},
		{1, true, true, {c_sPerObject, c_sOneLight, "Apply 0: viewPos", "Apply 1: u_vx", "Apply 0: u_px"}, "override with lighting"},
		{1, false, true, {c_sPerObject, "Apply 1: u_vx"}, "override without lighting: the per-object set only"},
	};
	for (auto const& row : rows)
	{
		// The count is written straight into the primitive, past the light selection, so 0, 5 and
		// 6 can be tried with a single light in the configuration. All three inputs are set again
		// for each row, so no row leans on the one before.
		m_oPrimitive.GrabLightsParams()._SetLightCount(row.m_uLights);
		m_oContext.m_bLighting = row.m_bLighting;
		m_oContext.m_bOverride = row.m_bOverride;
		EXPECT_EQ(Apply(), row.m_asCalls) << row.m_szWhy;
	}
	m_oContext.m_bOverride = true;
	m_oPrimitive.m_pMaterialOverride = nullptr;
	// With lighting off the matrices are the one set expected, so any further line would have to
	// come from the absent override.
	m_oContext.m_bLighting = false;
	EXPECT_EQ(Apply(), std::vector<std::string>{c_sPerObject}) << "no override on the primitive";
}

TEST_F(ThreeDRenderModule, FreeingForgetsTheParameters)
{
	m_oModule._ClearPerDrawParams();
	EXPECT_EQ(m_oModule.GetPerObjectParams().GetParamCount(), 0u);
	EXPECT_EQ(m_oModule.GetViewParams().GetParamCount(), 0u);
	EXPECT_TRUE(Apply().empty()) << "without its resources the module sends nothing";
	// Adding again restores four per-object parameters, the names in c_sPerObject, and three view
	// parameters: the eye position and the two for fog.
	m_oModule._AddPerDrawParams();
	EXPECT_EQ(m_oModule.GetPerObjectParams().GetParamCount(), 4u);
	EXPECT_EQ(m_oModule.GetViewParams().GetParamCount(), 3u);
}
