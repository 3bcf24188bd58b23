/*
 * Checks which lights of a configuration are chosen for a primitive, and the values then written
 * for the shader. A test places lights in a graph, adds them to m_oConfig and calls Select; the
 * returned word holds the count and the type of each slot, and the primitive's oCLightsParams
 * holds the lights themselves. ComputeParams writes those lights into one parameter set reached
 * through static calls, so a test clears its modified marks before each write. After a change to
 * the lights, bounds or settings, Select is called again before the result is read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RecordingRenderModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Scene/oLight.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Render/Views/oShadowSurface.h"

namespace
{
	typedef oCShaderCompileParam P;

	class LightsParams : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			// The settings are shared beyond this test, and one test switches the stop at light
			// overflow off, so TearDown puts the saved copy back.
			m_oSaved = oCRenderSettings::Get();
			m_pShader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pMaterial = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pMaterial->m_pShader = m_pShader;
			m_oPrimitive.m_pMaterial = m_pMaterial.Get();
			// Bounds and configuration are given by address, so a test changes the members in
			// place and the next Select works with the new values.
			m_oPrimitive.SetWorldBounds(&m_b3Bounds);
			m_oPrimitive.m_pLightConfig = &m_oConfig;
		}
		void TearDown() override
		{
			oCRenderSettings::Grab() = m_oSaved;
			// The set is static and would outlive the test, along with a shadow texture written
			// into it, so it is freed before the base is torn down.
			oCLightsParams::_FreeParamSet();
			m_pMaterial.Clear();
			m_pShader.Clear();
			oCGraphicResourceTest::TearDown();
		}

		// A light of the graph at that position; the graph owns it.
		template <class T>
		T& Place(oCVec3 const& position)
		{
			T* light = oNew<T>();
			m_oGraph.AttachToRootNode(*light);
			light->SetTranslation(position);
			m_oGraph._UpdateSceneGraph();
			return *light;
		}
		// Besides returning the word, this makes the selection that GetLightsParams shows
		// afterwards.
		oCShaderCompileParam Select() { return m_oPrimitive.ComputePermutation(m_oContext, false); }
		template <class T>
		T const& Param(char const* name) const
		{
			oIShaderParam const* p = oCLightsParams::GrabParamSet()._FindParam(oCGfxId(name));
			EXPECT_NE(p, nullptr) << name;
			// The cast is not checked at run time, so T has to be the class the parameter was
			// really created with.
			return *static_cast<T const*>(p);
		}

		oCRenderSettings m_oSaved;
		oCSceneGraph m_oGraph;
		oCTResourcePtr<oCShader> m_pShader;
		oCTResourcePtr<oCMaterial> m_pMaterial;
		// The box ends at 1 on each axis, so a light at x = 6 is 5 away from it.
		oCBox3 m_b3Bounds{oCVec3(-1.f, -1.f, -1.f), oCVec3(1.f, 1.f, 1.f)};
		oCRenderLightConfig m_oConfig{128};
		oCDrawPrimitiveEx m_oPrimitive;
		oCRenderContext m_oContext;
	};
}

TEST_F(LightsParams, TwoOmniOneSpotAndAnAmbientFillTheFourSlots)
{
	oC3dOmniLight& a = Place<oC3dOmniLight>(oCVec3(3.f, 0.f, 0.f));
	oC3dOmniLight& far = Place<oC3dOmniLight>(oCVec3(30.f, 0.f, 0.f));
	oC3dOmniLight& b = Place<oC3dOmniLight>(oCVec3(0.f, 0.f, 4.f));
	// Looks along +Z (its third axis) at the box from 10 m behind it.
	oC3dSpotLight& spot = Place<oC3dSpotLight>(oCVec3(0.f, 0.f, -10.f));
	oC3dAmbientLight& ambient = Place<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f));
	for (oC3dOmniLight* omni : {&a, &far, &b})
		omni->m_fDistMax = 5.f;
	m_oConfig.AddLight(a);
	// Added between the two omni lights in reach: the box ends at 1, so a is 2 away, b is 3 and
	// this one 29, against a range of 5. That b is found in slot 1 shows that a light left out
	// leaves no gap.
	m_oConfig.AddLight(far);
	m_oConfig.AddLight(b);
	m_oConfig.AddLight(spot);
	m_oConfig.AddLight(ambient);
	P const word = Select();
	oCLightsParams const& lights = m_oPrimitive.GetLightsParams();
	EXPECT_EQ(word.Get(P::LightCount), 4u);
	EXPECT_EQ(lights.GetLight(0)->m_pLight, &a);
	EXPECT_EQ(lights.GetLight(1)->m_pLight, &b) << "the omni light 25 m beyond the box is left out";
	P::EField const fields[4] = {P::LightType0, P::LightType1, P::LightType2, P::LightType3};
	// The type codes in the word are 0 for omni, 1 for spot and 6 for ambient; a directional light
	// has 2, as the next test shows.
	unsigned const types[4] = {0, 0, 1, 6};
	for (unsigned i = 0; i < 4; ++i)
		EXPECT_EQ(word.Get(fields[i]), types[i]) << "slot " << i;
	EXPECT_TRUE(lights.HasDirectedLight()) << "bit 31 from the spot";

	// A fifth light touching the box overflows; without the stop setting it is ignored.
	oC3dOmniLight& fifth = Place<oC3dOmniLight>(oCVec3(0.f, 0.f, 0.f));
	m_oConfig.AddLight(fifth);
	// There are four type fields, so a count of 5 does not stand for a fifth slot but reports the
	// overflow itself.
	EXPECT_EQ(Select().Get(P::LightCount), 5u);
	oCRenderSettings::Grab().m_bStopAtLightOverflow = false;
	EXPECT_EQ(Select().Get(P::LightCount), 4u);
}

TEST_F(LightsParams, ReachOfEachKind)
{
	// Reach is measured from the nearest point of the box, and the limit is included: 6 - 1 = 5
	// still reaches. For (4, 4, 4) each axis is 3 off, and the square root of 27 is about 5.2, so
	// a test axis by axis would wrongly accept it.
	struct
	{
		oCVec3 m_v3Position;
		float m_fRange; // omni max distance
		bool m_bReaches;
		char const* m_szWhy;
	} const omniRows[] = {
		{oCVec3(6.f, 0.f, 0.f), 5.f, true, "5 m from the box's face"},
		{oCVec3(6.1f, 0.f, 0.f), 5.f, false, "just beyond"},
		{oCVec3(4.f, 4.f, 4.f), 5.f, false, "each axis within 5, but the corner 5.2 m away"},
		{oCVec3(0.f, 0.f, 0.f), 0.f, true, "inside the box: distance 0 reaches even with range 0"},
	};
	for (auto const& row : omniRows)
	{
		// Lights of earlier rows stay in the graph, but the selection reads the configuration, so
		// clearing that is enough to keep the rows apart.
		m_oConfig.Clear();
		oC3dOmniLight& omni = Place<oC3dOmniLight>(row.m_v3Position);
		omni.m_fDistMax = row.m_fRange;
		m_oConfig.AddLight(omni);
		EXPECT_EQ(Select().Get(P::LightCount), row.m_bReaches ? 1u : 0u) << row.m_szWhy;
	}
	// A directional light without a box reaches a box anywhere; with a box only inside it.
	m_oConfig.Clear();
	oC3dDirectionalLight& sun = Place<oC3dDirectionalLight>(oCVec3(0.f, 0.f, 0.f));
	m_b3Bounds = oCBox3(oCVec3(1000.f, 1000.f, 1000.f), oCVec3(1001.f, 1001.f, 1001.f));
	m_oConfig.AddLight(sun);
	EXPECT_EQ(Select().Get(P::LightCount), 1u);
	EXPECT_EQ(Select().Get(P::LightType0), 2u);
	// Emptied first so that the same light is not entered twice.
	m_oConfig.Clear();
	sun.m_bBounded = true;
	m_oConfig.AddLight(sun);
	EXPECT_EQ(Select().Get(P::LightCount), 0u) << "the 100 x 100 box from z 1 to 100 misses (1000, 1000, 1000)";
}

TEST_F(LightsParams, ComputeParamsAgainstHandValues)
{
	oC3dOmniLight& omni = Place<oC3dOmniLight>(oCVec3(1.f, 2.f, 3.f));
	omni.m_cColor = oCColor(0.5f, 0.25f, 1.f, 1.f);
	omni.m_fDistMin = 5.f;
	omni.m_fDistMax = 3.f; // not above the minimum: sent as 5.01
	omni.m_fAmbientIntensity = 0.2f;
	omni.m_fDiffuseIntensity = 0.7f;
	omni.m_fSpecularIntensity = 2.f;
	oC3dSpotLight& spot = Place<oC3dSpotLight>(oCVec3(0.f, 0.f, -10.f));
	spot.m_fAngle = 0.5f;
	spot.m_fDistMin = 1.f;
	m_pMaterial->m_fSpecExponentMul = 3.f;
	m_pMaterial->m_fSpecIntensityMul = 0.5f;
	m_oPrimitive.m_bReceivesShadows = true;
	m_oConfig.AddLight(omni);
	oCRenderLight* spotRecord = m_oConfig.AddLight(spot);
	// The spot's shadow map this frame: 256 x 128.
	oCShadowSurface surface;
	surface.m_pDepthTexture = oCTexture::RequestEmpty(oCUInt2(256, 128), oCRscRequest(0));
	// A marker in one cell, by which this matrix is recognised in shadowMatrix1 below.
	surface.m_m4Matrix.m_af[3][0] = 7.f;
	// The record returned by AddLight is filled in by hand here, doing what a shadow pass would
	// do, and before Select runs.
	spotRecord->m_pShadow = &surface;
	spotRecord->m_bCastsShadowsNow = true;
	Select();
	oCLightsParams const& lights = m_oPrimitive.GetLightsParams();
	ASSERT_EQ(lights.GetLightCount(), 2u);
	// The marks are cleared so that IsModified afterwards speaks for this one ComputeParams call.
	oCLightsParams::GrabParamSet().SetAllClear();
	lights.ComputeParams(*m_pMaterial);

	auto const& positions = Param<oCVec3ArrayShaderParam>("lightsPosArray");
	EXPECT_EQ(positions.GetUsedCount(), 2u);
	EXPECT_EQ(positions.m_aValues[0], oCVec3(1.f, 2.f, 3.f));
	EXPECT_EQ(positions.m_aValues[1], oCVec3(0.f, 0.f, -10.f));
	EXPECT_EQ(Param<oCVec4ArrayShaderParam>("lightsColorArray").m_aValues[0], oCVec4(0.5f, 0.25f, 1.f, 1.f));
	auto const& config = Param<oCVec4ArrayShaderParam>("lightsConfigArray").m_aValues;
	EXPECT_EQ(config[0], oCVec4(5.f, 5.01f, 0.2f, 0.7f)) << "minimum, maximum (5 + 0.01), ambient, diffuse";
	// The test sets the spot's angle and minimum distance only; the range of 20, ambient 0 and
	// diffuse 1 are the light's defaults.
	EXPECT_EQ(config[1], oCVec4(1.f, 20.f, 0.f, 1.f)) << "the spot's minimum distance and range";
	auto const& config2 = Param<oCVec4ArrayShaderParam>("lightsConfig2Array");
	EXPECT_TRUE(config2.IsModified()) << "a specular light";
	EXPECT_EQ(config2.m_aValues[0], oCVec4(3.f, 1.f, 0.f, 0.f)) << "exponent 1 x 3, intensity 2 x 0.5";
	auto const& directions = Param<oCVec4ArrayShaderParam>("lightsDirArray");
	EXPECT_TRUE(directions.IsModified()) << "a spot light selected";
	// The spot is not rotated, so its third axis is still +Z. The fourth component is the cosine
	// of m_fAngle itself and not of half of it.
	EXPECT_EQ(directions.m_aValues[1], oCVec4(0.f, 0.f, 1.f, std::cos(0.5f)));
	auto const& mapSizes = Param<oCVec4ArrayShaderParam>("shadowMapSizeArray");
	EXPECT_TRUE(mapSizes.IsModified());
	// The map's width and height, followed by the size of one texel in texture coordinates. Index
	// 1 is the spot's slot, the same number that ends the names shadowMatrix1 and shadowTexture1.
	EXPECT_EQ(mapSizes.m_aValues[1], oCVec4(256.f, 128.f, 1.f / 256.f, 1.f / 128.f));
	EXPECT_EQ(mapSizes.m_aValues[0], oCVec4(0.f, 0.f, 0.f, 0.f)) << "the omni light has no map";
	EXPECT_TRUE(Param<oCMatrix4ShaderParam>("shadowMatrix1").IsModified());
	EXPECT_EQ(Param<oCMatrix4ShaderParam>("shadowMatrix1").m_tValue.m_af[3][0], 7.f);
	EXPECT_EQ(Param<oCTextureShaderParam>("shadowTexture1").m_tValue.Get(), surface.m_pDepthTexture.Get());
	EXPECT_FALSE(Param<oCMatrix4ShaderParam>("shadowMatrix0").IsModified());

	// Without shadows allowed (the primitive receives none) no shadow value is written.
	m_oPrimitive.m_bReceivesShadows = false;
	Select();
	oCLightsParams::GrabParamSet().SetAllClear();
	m_oPrimitive.GetLightsParams().ComputeParams(*m_pMaterial);
	EXPECT_FALSE(Param<oCVec4ArrayShaderParam>("shadowMapSizeArray").IsModified());
	EXPECT_FALSE(Param<oCMatrix4ShaderParam>("shadowMatrix1").IsModified());

	// No light selected: nothing is written.
	m_oConfig.Clear();
	Select();
	oCLightsParams::GrabParamSet().SetAllClear();
	m_oPrimitive.GetLightsParams().ComputeParams(*m_pMaterial);
	EXPECT_FALSE(Param<oCVec3ArrayShaderParam>("lightsPosArray").IsModified());
}

TEST_F(LightsParams, AReferenceReadsTheOtherConfiguration)
{
	oC3dOmniLight& omni = Place<oC3dOmniLight>(oCVec3(0.f, 0.f, 0.f));
	oC3dDirectionalLight& sun = Place<oC3dDirectionalLight>(oCVec3(0.f, 0.f, 0.f));
	m_oConfig.AddLight(omni);
	m_oConfig.AddLight(sun)->m_bCastsShadowsNow = true;
	// Counted once so that the number read through the reference differs from the 0 of a fresh
	// configuration.
	m_oConfig.Reject();
	oCRenderLightConfig shared(4);
	shared.SetRef(m_oConfig);
	EXPECT_TRUE(shared.IsRef());
	EXPECT_EQ(shared.GetTotalLightsCount(), 2u);
	EXPECT_EQ(shared.GetRejectedCount(), 1u);
	// The capacity of 4 given to `shared` is hidden while it refers to the other configuration,
	// whose 128 is reported.
	EXPECT_EQ(shared.GetCapacity(), 128u);
	EXPECT_EQ(&shared.GetLight(oCRenderLightConfig::Omni, 0), &m_oConfig.GetLight(oCRenderLightConfig::Omni, 0)) << "the same arrays";
	EXPECT_EQ(shared.FindDirectionalLight(sun), &m_oConfig.GetLight(oCRenderLightConfig::Directional, 0));
	EXPECT_EQ(shared.FindDirectionalLightCastingShadows(), shared.FindDirectionalLight(sun));
	EXPECT_EQ(shared.FindSpotLight(sun), nullptr);
	EXPECT_EQ(shared.AddLight(omni), nullptr) << "a reference writes nothing into arrays it does not own";
	// The copy of a render light lands in the directional array.
	oCRenderLightConfig own(1);
	// There is room for one light, so this copy fits and the second attempt below gets null.
	oCRenderLight const* copy = own.AddDirectionalRenderLight(m_oConfig.GetLight(oCRenderLightConfig::Directional, 0));
	ASSERT_NE(copy, nullptr);
	// The copied record still points at the same scene light; the light itself is not duplicated.
	EXPECT_EQ(copy->m_pLight, &sun);
	EXPECT_EQ(own.AddDirectionalRenderLight(*copy), nullptr) << "full";
}
