// The game's light-type materials on the recording render module: their
// registration, the parameters each declares in order, and the values one
// light gives them, with the shadow inputs taken from the game pipeline of
// the first render window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderWindow.h"
#include "Render/Pipeline/oShadowRenderSettings.h"
#include "Render/RecordingRenderModule.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Views/oShadowSurface.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestReflection.h"
#include "Support/TestRenderWindow.h"
#include "Support/TestStrings.h"
#include "Tarn/Render/oK7LightTypeMaterials.h"
#include "Tarn/Render/oK7RenderPipeline.h"

namespace
{
	// Reads the set by index, so the names come back in the order the set holds its parameters.
	// Comparing two such lists therefore checks order as well as presence.
	std::vector<std::string> oParamNames(oCShaderParamSet const& set)
	{
		std::vector<std::string> names;
		for (unsigned i = 0; i < set.GetParamCount(); ++i)
			names.push_back(oTestStr(set.GetParam(i)->GetId().GetName()));
		return names;
	}
	// Copies the sixteen floats that start at m_af[0][0]. As vectors, EXPECT_EQ compares element
	// by element without tolerance and prints both sides on a mismatch.
	std::vector<float> oLightFloats(oCMatrix4 const& m) { return std::vector<float>(&m.m_af[0][0], &m.m_af[0][0] + 16); }
	std::vector<float> oLightFloats(oCVec3 const& v) { return {v.m_fX, v.m_fY, v.m_fZ}; }

	// The one render window of the test, with a view.
	class oCLightTestWindows : public oIRenderWindowMgr
	{
	public:
		// The view has to be given here because the shadow test dereferences GetGfxView() without
		// checking it. Nothing in these tests checks the 64 x 32 size.
		oCLightTestWindows() : m_oWindow(64, 32) { m_oWindow.GiveGfxView(); }
		oIRenderWindow* AddRenderWindow(oCUIWindowMgr&, oCUInt2 const&, bool, oCTStr<char> const&, bool, bool) override { return nullptr; }
		void RemoveRenderWindow(oIRenderWindow&) override {}
		void AsyncRemoveRenderWindow(oIRenderWindow&) override {}
		unsigned int GetRenderWindowCount() const override { return 1; }
		// The getter is const but must return a window that can be modified, hence the cast. It
		// agrees with the count of 1 above: callers that ask for the first window get this one.
		oIRenderWindow* GetFirstRenderWindow() const override { return const_cast<oCTestRenderWindow*>(&m_oWindow); }
		oIRenderWindow* FindRenderWindowFromDesktop(oCUIDesktop&) const override { return nullptr; }
		oCTestRenderWindow m_oWindow;
	};

	class K7LightTypeMaterials : public oCGraphicResourceTest
	{
	protected:
		// The shadow switch lives in a settings object shared through Grab(), and one test turns
		// it off; without this line later tests would run without sun shadows. The libraries are
		// flushed while m_oModule still exists, since the fixture's members are destroyed after
		// TearDown.
		void TearDown() override
		{
			oCRenderSettings::Grab().m_bShadows = true;
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		oCRecordingRenderModule m_oModule;
	};
}

TEST_F(K7LightTypeMaterials, RegisteredUnderTheEnginesBaseWithTheirLabels)
{
	// Names, ids and base class are written out here instead of being read from the classes, so a
	// change to a registration fails the test.
	oExpectClassRegistration({"oCK7PbrDirLightTypeMaterial", 278519826, "oILightTypeMaterial", 1, 0, false});
	oExpectClassRegistration({"oCK7PbrOmniLightTypeMaterial", 278519833, "oILightTypeMaterial", 1, 0, false});
	oExpectClassRegistration({"oCK7PbrSpotLightTypeMaterial", 283099032, "oILightTypeMaterial", 1, 0, false});
	oExpectClassRegistration({"oCK7PbrAmbLightTypeMaterial", 283625207, "oILightTypeMaterial", 1, 0, false});
	EXPECT_EQ(oTestStr(oCK7PbrDirLightTypeMaterial().GetLabel()), "K7 Directional");
	EXPECT_EQ(oTestStr(oCK7PbrOmniLightTypeMaterial().GetLabel()), "K7 Omni");
	EXPECT_EQ(oTestStr(oCK7PbrSpotLightTypeMaterial().GetLabel()), "K7 Spot");
	EXPECT_EQ(oTestStr(oCK7PbrAmbLightTypeMaterial().GetLabel()), "K7 Ambient");
	// Construction creates neither parameters nor a material. Both pointers stay null until Init,
	// so Init has to come before any use of the parameter members.
	oCK7PbrDirLightTypeMaterial uninitialised;
	EXPECT_EQ(uninitialised.m_pLightDirection, nullptr);
	EXPECT_EQ(uninitialised.GetMaterial(), nullptr);
}

// The parameters in the order each class makes them, the shader named, the
// fog permutation off.
TEST_F(K7LightTypeMaterials, ParametersInCreationOrderAndTheShader)
{
	// These four parameters come first in every material. The lambda below copies the list on each
	// call, so a row's own names are appended to a fresh copy and do not pile up from row to row.
	std::vector<std::string> const base = {"u_InvViewProj", "u_InvProj", "u_InvView", "u_EyePos"};
	auto with = [&](std::vector<std::string> const& own) {
		std::vector<std::string> all = base;
		all.insert(all.end(), own.begin(), own.end());
		return all;
	};
	// The rows hold plain pointers to these four objects, so they are declared before the table
	// and outlive it.
	oCK7PbrDirLightTypeMaterial sun;
	oCK7PbrOmniLightTypeMaterial omni;
	oCK7PbrSpotLightTypeMaterial spot;
	oCK7PbrAmbLightTypeMaterial ambient;
	struct
	{
		oILightTypeMaterial* m_pMaterial;
		std::vector<std::string> m_asParams;
		char const* m_szShader;
	} const rows[] = {
		{&sun,
			with({"lightDirection", "lightColor", "lightIntensity", "lightMatrix", "MRT1", "MRT2", "MRT3", "RawDepth", "PCFPreCompute", "nearFar", "range",
				"computeShadow", "shadowMap", "shadowMatrix", "shadowFilteringLevel", "lightOnlyInExtent"}),
			"K7_PBR_DirectionnalLight"},
		{&omni, with({"lightMatrix", "lightPosition", "lightColor", "lightIntensity", "lightRadius", "MRT1", "MRT2", "MRT3", "RawDepth"}), "K7_PBR_OmniLight"},
		{&spot,
			with({"u_MRT1", "u_MRT2", "u_MRT3", "u_RawDepth", "u_LightPosition", "u_LightDirection", "u_LightColor", "u_LightIntensity", "u_LightRadius",
				"u_LightMaxDist", "u_computeShadow", "u_ShadowMap", "u_ShadowMatrix", "u_shadowFilteringLevel"}),
			"K7_PBR_SpotLight"},
		{&ambient, with({"u_MRT1", "u_MRT2", "u_MRT3", "u_RawDepth", "u_lightColor", "u_lightIntensity"}), "K7_PBR_AmbLight"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szShader);
		// Parameters and material come into being here. The null check two lines down is an ASSERT
		// because the lines after it dereference the material; if it fails, the remaining rows are
		// not run.
		row.m_pMaterial->Init();
		EXPECT_EQ(oParamNames(row.m_pMaterial->GetParams()), row.m_asParams);
		ASSERT_NE(row.m_pMaterial->GetMaterial(), nullptr);
		// The expected path is the shader name plus the pixel shader suffix, for example
		// "K7_PBR_OmniLight.px.ot".
		EXPECT_EQ(oTestStr(row.m_pMaterial->GetMaterial()->GetShaderRef().GetPath()), std::string(row.m_szShader) + ".px.ot");
		EXPECT_FALSE(row.m_pMaterial->GetMaterial()->m_bFog);
	}
}

// The values one light gives, the Part's edge cases among them.
TEST_F(K7LightTypeMaterials, ValuesOfOneLight)
{
	oCK7PbrDirLightTypeMaterial sunMaterial;
	sunMaterial.Init();
	oC3dDirectionalLight sun;
	sun.m_cColor = oCColor(1.f, 0.5f, 0.25f, 1.f);
	sun.m_fDiffuseIntensity = 1.5f;
	sun.m_fRange = 30.f;
	// Two very different sides: the box expected further down is 0.1 in both directions, so
	// neither the 100 nor the bare 0.05 reaches the projection as it stands.
	sun.SetExtent(oCVec2(100.f, 0.05f));
	sun.m_bBounded = true;
	oSLightRenderSettings record(sun);
	record.m_v3Position = oCVec3(1.f, 2.f, 3.f);
	// A forward axis of square 2e-6: negated, not normalised.
	record.m_qRotation = oCQuaternion(0.5f, 0.5f, 0.f, 0.001f);
	// With x = y = 0.5, z = 0 and w = 0.001 the forward axis has two components of size 0.001 and
	// a third of 1 - 2 * (0.25 + 0.25) = 0, which gives the square of 2e-6.
	oCVec3 const at = record.m_qRotation.ComputeAt();
	// Guards the premise: with a longer axis the material would normalise, and the comparison with
	// the plain negated axis would no longer test the short case.
	ASSERT_LE(at.Dot(at), 3.0e-6f);
	sunMaterial.ApplyLightParam(record);
	EXPECT_EQ(oLightFloats(sunMaterial.m_pLightDirection->m_tValue), oLightFloats(at * -1.f));
	EXPECT_EQ(sunMaterial.m_pLightIntensity->m_tValue, 1.5f);
	EXPECT_EQ(sunMaterial.m_pNearFar->m_tValue.m_fX, 1.f) << "the shadow near and far defaults";
	EXPECT_EQ(sunMaterial.m_pNearFar->m_tValue.m_fY, 100.f);
	EXPECT_EQ(sunMaterial.m_pRange->m_tValue, 30.f);
	EXPECT_TRUE(sunMaterial.m_pLightOnlyInExtent->m_tValue);
	oCMatrix4 box, expected;
	box.OrthographicRH(0.1f, 0.1f, 1.f, 100.f);
	// Projection times view, in that order. The test goes through the same matrix functions with
	// near 1 and far 100, the values checked in m_pNearFar, so exact equality can be asked for.
	expected.Mul(box, oK7LightViewMatrix(record));
	EXPECT_EQ(oLightFloats(sunMaterial.m_pLightMatrix->m_tValue), oLightFloats(expected)) << "extent (100, 0.05): a box of 0.1 x 0.1";
	// The default extent and a unit rotation: 100 x 100, a normalised direction.
	oC3dDirectionalLight wide;
	oSLightRenderSettings wideRecord(wide);
	wideRecord.m_qRotation = oCQuaternion::Identity;
	// The same material takes a second light, so this also shows that direction and matrix are
	// overwritten and do not keep the first light's values.
	sunMaterial.ApplyLightParam(wideRecord);
	box.OrthographicRH(100.f, 100.f, 1.f, 100.f);
	expected.Mul(box, oK7LightViewMatrix(wideRecord));
	EXPECT_EQ(oLightFloats(sunMaterial.m_pLightMatrix->m_tValue), oLightFloats(expected));
	// A squared length of 1 means the direction was normalised. The comparison allows a few units
	// of rounding, unlike the exact ones around it.
	EXPECT_FLOAT_EQ(sunMaterial.m_pLightDirection->m_tValue.Dot(sunMaterial.m_pLightDirection->m_tValue), 1.f);

	oCK7PbrOmniLightTypeMaterial omniMaterial;
	omniMaterial.Init();
	oC3dOmniLight omni;
	omni.m_fRange = 7.f;
	omni.m_fDiffuseIntensity = 2.f;
	oSLightRenderSettings omniRecord(omni);
	omniRecord.m_v3Position = oCVec3(4.f, 5.f, 6.f);
	omniMaterial.ApplyLightParam(omniRecord);
	EXPECT_EQ(omniMaterial.m_pLightRadius->m_tValue, 7.f) << "an omni light's radius is its range";
	EXPECT_EQ(omniMaterial.m_pLightIntensity->m_tValue, 2.f);
	EXPECT_EQ(oLightFloats(omniMaterial.m_pLightPosition->m_tValue), (std::vector<float>{4.f, 5.f, 6.f}));
	EXPECT_EQ(oLightFloats(omniMaterial.m_pLightMatrix->m_tValue), oLightFloats(oK7LightViewMatrix(omniRecord)));

	oCK7PbrSpotLightTypeMaterial spotMaterial;
	spotMaterial.Init();
	oC3dSpotLight spot;
	spot.m_fRange = 12.f;
	oSLightRenderSettings spotRecord(spot);
	spotMaterial.ApplyLightParam(spotRecord);
	// The same parameter name carries different things: for an omni light the radius is the range,
	// for a spot it is the angle, and the spot's range goes to m_pLightMaxDist.
	EXPECT_EQ(spotMaterial.m_pLightRadius->m_tValue, oC3dSpotLight::c_fDefaultAngle) << "a spot light's radius is its angle";
	EXPECT_EQ(spotMaterial.m_pLightMaxDist->m_tValue, 12.f);
	// A spot light as constructed casts no shadow, so the flag is false and the matrix is reset to
	// identity.
	EXPECT_FALSE(spotMaterial.m_pComputeShadow->m_tValue);
	EXPECT_EQ(oLightFloats(spotMaterial.m_pShadowMatrix->m_tValue), oLightFloats(oCMatrix4::Identity));

	oCK7PbrAmbLightTypeMaterial ambientMaterial;
	ambientMaterial.Init();
	oC3dAmbientLight ambient;
	ambient.m_cColor = oCColor(0.25f, 0.5f, 0.75f, 1.f);
	ambient.m_fDiffuseIntensity = 0.5f;
	oSLightRenderSettings ambientRecord(ambient);
	ambientMaterial.ApplyLightParam(ambientRecord);
	EXPECT_EQ(ambientMaterial.m_pLightIntensity->m_tValue, 0.5f);
	// Blue arrives as 0.75 and not as 0.375: colour and intensity are handed over separately,
	// without multiplying one by the other.
	EXPECT_EQ(ambientMaterial.m_pLightColor->GetValueColor().m_fB, 0.75f);

	// A light of another class is left to its own material.
	oSLightRenderSettings wrong(omni);
	// The omni light's intensity is 2, so a material that accepted the record would show 2 here
	// and not the 0.5 it already had.
	ambientMaterial.ApplyLightParam(wrong);
	EXPECT_EQ(ambientMaterial.m_pLightIntensity->m_tValue, 0.5f);
}

// The shadow inputs: from the shadow layer the game pipeline's base layer
// lent the light; kept without a game pipeline, without a render light or a
// shadow layer; reset without shadow unless the light holds them; the
// render settings' switch counts for the sun only.
TEST_F(K7LightTypeMaterials, ShadowInputsFromTheGamePipeline)
{
	// The materials receive nothing but a light record, so this window manager is their way to the
	// pipeline. It is declared first and so destroyed last, after the surface, lights and
	// materials below.
	oCLightTestWindows windows;
	oCGfxView& view = *windows.m_oWindow.GetGfxView();
	// A texture that no code under test would pick. Finding it in a shadow map parameter
	// afterwards proves that the parameter was not written; the maps are compared by pointer.
	oCTResourcePtr<oCTexture> const sentinel = oCTexture::RequestEmpty(oCUInt2(2, 2), oCRscRequest(0));
	oCTResourcePtr<oCTexture> const map = oCTexture::RequestEmpty(oCUInt2(4, 4), oCRscRequest(0));

	oCK7PbrDirLightTypeMaterial sunMaterial;
	sunMaterial.Init();
	oCK7PbrSpotLightTypeMaterial spotMaterial;
	spotMaterial.Init();
	oC3dDirectionalLight sun;
	sun.m_bCastsShadows = true;
	oC3dSpotLight spot;
	spot.m_bCastsShadows = true;
	oSLightRenderSettings sunRecord(sun), spotRecord(spot);
	auto reset = [&] {
		sunMaterial.m_pShadowMap->SetValue(sentinel);
		spotMaterial.m_pShadowMap->SetValue(sentinel);
	};

	// The view's pipeline is not the game's: the shadow inputs keep their values.
	reset();
	sunMaterial.ApplyLightParam(sunRecord);
	spotMaterial.ApplyLightParam(spotRecord);
	// The flag is written even though the map is not: it depends on the light and the render
	// settings, and needs no pipeline.
	EXPECT_TRUE(sunMaterial.m_pComputeShadow->m_tValue);
	EXPECT_EQ(sunMaterial.m_pShadowMap->m_tValue.Get(), sentinel.Get()) << "no game pipeline: kept";
	EXPECT_EQ(spotMaterial.m_pShadowMap->m_tValue.Get(), sentinel.Get());

	// The game pipeline without a render light for them: kept too.
	oCK7RenderPipeline* pipeline = oK7SetupRenderPipeline(view, 0);
	reset();
	sunMaterial.ApplyLightParam(sunRecord);
	spotMaterial.ApplyLightParam(spotRecord);
	EXPECT_EQ(sunMaterial.m_pShadowMap->m_tValue.Get(), sentinel.Get()) << "no render light: kept";
	EXPECT_EQ(spotMaterial.m_pShadowMap->m_tValue.Get(), sentinel.Get());

	// Render lights served by a shadow layer this frame.
	oCShadowRenderSettings level;
	// A value of 2 lets the later checks see that the level came through the pipeline's settings
	// to both materials.
	level.m_iFilteringLevel = 2;
	pipeline->ApplySettings(level);
	oCShadowSurface surface;
	surface.m_pDepthTexture = map;
	surface.m_m4Matrix = oCMatrix4::Identity;
	// One element differs from identity, so a copied matrix can be told apart from the identity
	// that a reset writes.
	surface.m_m4Matrix.m_af[3][0] = 5.f;
	oCRenderLightConfig& config = pipeline->GetBaseLayer()->GrabLightConfig();
	oCRenderLight* sunLight = config.AddLight(sun);
	oCRenderLight* spotLight = config.AddLight(spot);
	ASSERT_TRUE(sunLight && spotLight);
	reset();
	sunMaterial.ApplyLightParam(sunRecord);
	spotMaterial.ApplyLightParam(spotRecord);
	EXPECT_EQ(sunMaterial.m_pShadowMap->m_tValue.Get(), sentinel.Get()) << "no shadow layer: kept";
	sunLight->m_pShadow = &surface;
	spotLight->m_pShadow = &surface;
	// There is no reset before this call. The sentinel is still in place from the case above, so
	// finding the surface's texture shows that this call wrote it.
	sunMaterial.ApplyLightParam(sunRecord);
	spotMaterial.ApplyLightParam(spotRecord);
	EXPECT_EQ(sunMaterial.m_pShadowMap->m_tValue.Get(), map.Get());
	EXPECT_EQ(sunMaterial.m_pShadowMatrix->m_tValue.m_af[3][0], 5.f);
	EXPECT_EQ(sunMaterial.m_pShadowFilteringLevel->m_tValue, 2);
	EXPECT_EQ(spotMaterial.m_pShadowMap->m_tValue.Get(), map.Get());
	EXPECT_EQ(spotMaterial.m_pShadowFilteringLevel->m_tValue, 2);

	// Shadows off in the render settings: the sun gets none and the default
	// texture, the spot still computes its own.
	oCRenderSettings::Grab().m_bShadows = false;
	sunMaterial.ApplyLightParam(sunRecord);
	spotMaterial.ApplyLightParam(spotRecord);
	EXPECT_FALSE(sunMaterial.m_pComputeShadow->m_tValue);
	EXPECT_EQ(sunMaterial.m_pShadowMap->m_tValue.Get(), m_oModule.GetDefaultTexture());
	EXPECT_EQ(oLightFloats(sunMaterial.m_pShadowMatrix->m_tValue), oLightFloats(oCMatrix4::Identity));
	EXPECT_TRUE(spotMaterial.m_pComputeShadow->m_tValue);
	EXPECT_EQ(spotMaterial.m_pShadowMap->m_tValue.Get(), map.Get());
	// A sun that holds its shadow inputs keeps them.
	sun.m_bHoldShadowParams = true;
	// Shadows are still off in the settings, so without the hold flag the sun would get the
	// default texture, as it did just above. The flag was set on the light after sunRecord was
	// made, yet it takes effect: the record refers to the light.
	reset();
	sunMaterial.ApplyLightParam(sunRecord);
	EXPECT_EQ(sunMaterial.m_pShadowMap->m_tValue.Get(), sentinel.Get());
	// A spot without shadow: identity and the default texture.
	spot.m_bCastsShadows = false;
	oSLightRenderSettings dark(spot);
	// This case uses a record made after the light stopped casting shadows. The map held the
	// surface's texture before, so the default texture shows a real reset.
	spotMaterial.ApplyLightParam(dark);
	EXPECT_FALSE(spotMaterial.m_pComputeShadow->m_tValue);
	EXPECT_EQ(spotMaterial.m_pShadowMap->m_tValue.Get(), m_oModule.GetDefaultTexture());
	// The render lights point to the local surface and were made from local lights, while the
	// pipeline belongs to the window that is destroyed last. Clearing them keeps those pointers
	// from outliving their targets.
	config.Clear();
	oCK7RenderPipeline::m_oOpaqueZColorParam.InitWithoutCreating(oCMaterial::ms_oGlobalParams, oCGfxId("g_OpaqueZ"));
	// Setting up the pipeline put "g_OpaqueZ" into a static parameter set shared by the tests, and
	// this pipeline was never started or destroyed. Taking the entry out here keeps it from
	// leaking into the next test.
	oCK7RenderPipeline::m_oOpaqueZColorParam.Destroy(oCMaterial::ms_oGlobalParams);
}
