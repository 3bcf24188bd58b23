// The game pipeline on the recording render module (no GL): the chains it
// builds, the parameters it owns and their values from a known camera, its
// mapping of settings, its bloc switches and the top view's camera.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <tuple>
#include <string>
#include <vector>

#include "Support/TestFiles.h"
#include "Basis/oCamera.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Pipeline/oShadowRenderSettings.h"
#include "Render/PostFx/oColorGradingSettings.h"
#include "Render/PostFx/oGammaRenderSettings.h"
#include "Render/RecordingRenderModule.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Views/oDeferredPbrLightsLayer.h"
#include "Render/Views/oRenderPass.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/Render/oK7LightTypeMaterials.h"
#include "Tarn/Render/oK7RenderPipeline.h"
#include "Tarn/Render/oK7DebugDraw.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Math/Geometry/oImRenderer.h"
#include "Render/Module/oImRenderModule.h"

namespace
{
	// Returns the float's bit pattern. EXPECT_EQ on floats treats -0.0 and 0.0 as equal, so checks
	// that care about the sign of a zero compare these bits: -0.0 is 0x80000000, 0.0 is 0.
	uint32_t oPipelineBits(float f)
	{
		uint32_t u = 0;
		std::memcpy(&u, &f, 4);
		return u;
	}
	// This and the overloads below turn each value type into a plain vector, so one EXPECT_EQ
	// compares the components exactly and prints them when they differ.
	std::vector<float> oPipelineFloats(oCMatrix4 const& m) { return std::vector<float>(&m.m_af[0][0], &m.m_af[0][0] + 16); }
	std::vector<float> oPipelineFloats(oCVec4 const& v) { return {v.m_fX, v.m_fY, v.m_fZ, v.m_fW}; }
	std::vector<float> oPipelineFloats(oCColor const& c) { return {c.m_fR, c.m_fG, c.m_fB, c.m_fA}; }
	std::vector<float> oPipelineFloats(oCVec3 const& v) { return {v.m_fX, v.m_fY, v.m_fZ}; }
	std::vector<float> oPipelineFloats(oCVec2 const& v) { return {v.m_fX, v.m_fY}; }

	// The value of the parameter of that name in a set (a failure when absent).
	template <class TParam>
	typename TParam::ValueType ParamValue(oCShaderParamSet const& set, char const* name)
	{
		// The cast below is unchecked, so TParam has to be the class the parameter was created
		// with. A missing name records a failure and yields a default value, which lets the rest
		// of the test go on without a null access.
		oIShaderParam const* param = set._FindParam(oCGfxId(name));
		EXPECT_NE(param, nullptr) << name;
		return param ? static_cast<TParam const*>(param)->m_tValue : typename TParam::ValueType();
	}
	// For checks where absence is a valid answer; unlike ParamValue it records no failure.
	bool HasParam(oCShaderParamSet const& set, char const* name) { return set._FindParam(oCGfxId(name)) != nullptr; }

	// "name" for an automatic pass "*name", then the depth test, depth
	// writes, the blend of the first three targets and a polygon offset
	// when there is one.
	std::string Describe(oCRenderPass const& pass, bool automatic)
	{
		oCRenderStates const& s = pass.m_oStates;
		// The blend modes are read from the finished render state, not from the pass's own fields,
		// so the text shows what each of the three targets would be drawn with.
		oCRenderState const blocks = s.GetRenderState();
		std::string d = (automatic ? "*" : "") + oTestStr(pass.GetName()) + " z" + std::to_string(s.m_uZTest) + " w" + (s.m_bDepthWrite ? "1" : "0") +
						" b" + std::to_string(blocks.m_aTargets[0].m_uBlendMode) + std::to_string(blocks.m_aTargets[1].m_uBlendMode) +
						std::to_string(blocks.m_aTargets[2].m_uBlendMode);
		// A pass without an offset gets no suffix; one with factor and units of -1 ends in "
		// o-1,-1". The values are cut to integers, so a fraction would not show.
		if (s.m_fPolygonOffsetFactor != 0.f || s.m_fPolygonOffsetUnits != 0.f)
			d += " o" + std::to_string(int(s.m_fPolygonOffsetFactor)) + "," + std::to_string(int(s.m_fPolygonOffsetUnits));
		return d;
	}
	std::vector<std::string> Passes(oCViewRenderLayer const* layer)
	{
		std::vector<std::string> out;
		// Keeps the layer's own pass order, which the tests compare as well. The dynamic_cast
		// finds the automatic passes, which Describe marks with a star.
		for (oCRenderPass const* pass : layer->GetPasses())
			out.push_back(Describe(*pass, dynamic_cast<oCAutoMaterialRenderPass const*>(pass) != nullptr));
		return out;
	}

	class K7RenderPipeline : public oCGraphicResourceTest
	{
	public:
		// These four accessors are public because the checks in the settings table are lambdas
		// without captures and reach the fixture from outside. This set is static and shared by
		// all pipelines; the other three belong to layers of the current one.
		oCShaderParamSet const& Globals() const { return oCMaterial::ms_oGlobalParams; }
		// The environment chain has no shadow filtering layer, so this must not be called after
		// building that chain.
		oCShaderParamSet const& Pcf() const { return m_pPipeline->GetPcfLayer()->m_oParams; }
		oCShaderParamSet const& Lighting() const { return m_pPipeline->GetLightingFxLayer()->m_oParams; }
		oCShaderParamSet const& Colour() const { return m_pPipeline->GetColorFxLayer()->m_oParams; }

	protected:
		// Can be called several times in one test, with the latest pipeline kept in m_pPipeline.
		// Init is left to the caller, because several tests check what exists before it.
		oCK7RenderPipeline& Build(oCUInt2 const& size = oCUInt2(1280, 720), bool environment = false)
		{
			// The size is set first, since the pipeline creates its targets from the size of the
			// view.
			m_oView.SetSize(size);
			m_pPipeline = oK7SetupRenderPipeline(m_oView, environment ? 2 : 0);
			// No frame is rendered in these tests, so the order that Order() reads has to be
			// computed by hand.
			m_pPipeline->_ComputeLayersOrdering();
			return *m_pPipeline;
		}
		void TearDown() override
		{
			// The pointer is null if a test ended before it built anything. A test may already
			// have called Destroy itself, so Destroy has to bear being called twice.
			if (m_pPipeline)
				m_pPipeline->Destroy();
			// The view gets a plain pipeline in place of the game's. From here on m_pPipeline is
			// not used again, only cleared.
			m_oView.SetPipeline(new oCRenderPipeline);
			// The opaque depth outlives pipelines that never started (the
			// module's resources go with it in the game).
			oCK7RenderPipeline::m_oOpaqueZColorParam.InitWithoutCreating(oCMaterial::ms_oGlobalParams, oCGfxId("g_OpaqueZ"));
			oCK7RenderPipeline::m_oOpaqueZColorParam.Destroy(oCMaterial::ms_oGlobalParams);
			m_pPipeline = nullptr;
			// Flushed after the pipeline has let go of its resources and while m_oModule still
			// exists.
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		std::vector<std::string> Order() const
		{
			// Names in the computed render order, which is not the order in which the layers were
			// created.
			std::vector<std::string> names;
			for (oIRenderLayer const* layer : m_pPipeline->GetOrderedLayers())
				names.push_back(oTestStr(layer->GetName()));
			return names;
		}
		// Declared before the view so that it is destroyed after it: the view and what it holds
		// can still reach the module while they go.
		oCRecordingRenderModule m_oModule;
		oCGfxView m_oView;
		oCK7RenderPipeline* m_pPipeline = nullptr;
	};
}

// The full chain: every layer in render order, the view layers' passes with
// their states, the targets and the blocs' places.
TEST_F(K7RenderPipeline, FullChainLayersAndPasses)
{
	oCK7RenderPipeline& p = Build();
	// The order follows the dependencies between layers, not their grouping: SSGI, glow and
	// depth-of-field steps are interleaved with other layers. The filtered shadow comes before the
	// deferred lights, which read it, and the lighting pass comes after the lights, SSAO and SSGI
	// that feed it.
	EXPECT_EQ(Order(), (std::vector<std::string>{"Top View Layer", "Base Layer", "Ssao PostFx", "Ssao Blur PostFx", "Ssao Copy PostFx", "Base Layer - Post SSAO", "PCF computation", "Deferred Light Layer", "Ssgi PostFx", "Ssgi TF PostFx", "SSGI History", "SSGI Horizontal Blur", "Pre Lighting Transparent Layer", "SSGI Vertical Blur", "SSGI final blur", "Lighting PostFx", "Transparent Layer", "Query Layer", "Lens Layer", "Distortions", "Distort Post Fx", "Ib/NormalizeSize_0", "Ib/DownSample16_1", "Ib/DownSample16_2", "glowHBlur0", "Dof-InfoPass", "glowHBlur1", "glowVBlur0", "Dof-MaskPass", "glowVBlur1", "glowHBlur2", "Dof Post Fx", "Ib/CombinePass16_1", "glowVBlur2", "DoF composite", "Ib/CombinePass16_2", "Color PostFx", "Copy PostFx"}));
	EXPECT_EQ(Passes(p.GetTopViewLayer()), (std::vector<std::string>{"Top View Pass z0 w0 b000"}));
	// "HerosSilhouette" is drawn before "Heros", writes no depth and blends on all three targets,
	// while the other blended passes of this layer blend on the first one alone.
	EXPECT_EQ(Passes(p.GetBaseLayer()), (std::vector<std::string>{"*Opaque z1 w1 b000", "OpaqueTransparent z1 w1 b100", "Transparent z1 w0 b100",
											"Opaque HM z1 w1 b000", "HerosSilhouette z3 w0 b111", "Heros z1 w1 b000", "OpaqueShadow z1 w0 b100"}));
	EXPECT_EQ(Passes(p.GetPostSsaoLayer()), (std::vector<std::string>{"Opaque z1 w1 b000"}));
	EXPECT_EQ(Passes(p.GetPreLightingLayer()), (std::vector<std::string>{"PreLightTransparent z1 w0 b100", "PreLightAdditive z1 w0 b200"}));
	EXPECT_EQ(Passes(p.GetTransparentLayer()),
		(std::vector<std::string>{"AdditionalOpaque z1 w1 b000", "OpaquePatch z1 w0 b100", "*Transparent z1 w0 b100", "*Additive z1 w0 b200",
			"Shadows z1 w0 b100 o-1,-1", "Transparent2 z1 w0 b100", "DepthOveride z1 w1 b100", "Transparent3 z1 w0 b100", "Additive2 z1 w0 b200"}));

	// Targets: the top view fixed, the geometry buffer's three formats, the
	// lit frame in half floats, the output the view's own (here the window).
	oCRenderTarget const* top = p.GetTopViewLayer()->GetRenderTarget();
	ASSERT_NE(top, nullptr);
	EXPECT_EQ(top->GetSize(), oCUInt2(512, 512));
	// The factor of 0 goes with a target that stays at 512 x 512 under a view of 1280 x 720.
	EXPECT_EQ(p.GetTopViewLayer()->GetAutoRenderTargetSizeFactor(), 0.f);
	EXPECT_TRUE(p.GetTopViewLayer()->HasOwnClearColor() && p.GetTopViewLayer()->IsPreventingShadows() && !p.GetTopViewLayer()->HasOwnExtraction());
	oCRenderTarget const* base = p.GetBaseLayer()->GetRenderTarget();
	ASSERT_NE(base, nullptr);
	EXPECT_EQ(base->GetSize(), oCUInt2(1280, 720));
	ASSERT_EQ(base->GetColorCount(), 3u);
	EXPECT_EQ(base->GetColor(0)->GetPixelFormat(), oSTexturePixelFormat::RGBA12);
	EXPECT_EQ(base->GetColor(1)->GetPixelFormat(), oSTexturePixelFormat::RGBA8);
	EXPECT_EQ(base->GetColor(2)->GetPixelFormat(), oSTexturePixelFormat::RGBA16F);
	EXPECT_TRUE(base->GetDepth().Get());
	oCViewRenderLayer const* baseLayer = p.GetBaseLayer();
	EXPECT_TRUE(baseLayer->m_bDecompressDepth && !baseLayer->m_bUseLights && baseLayer->m_bHarvestLights && baseLayer->m_bShadowOption);
	// The three layers checked next have no extraction of their own, so they depend on what the
	// base layer gathered.
	EXPECT_TRUE(baseLayer->HasOwnExtraction()) << "the one walk of the scene";
	for (oCViewRenderLayer const* layer : {p.GetPostSsaoLayer(), p.GetPreLightingLayer(), p.GetTransparentLayer()})
		EXPECT_FALSE(layer->HasOwnExtraction()) << oTestStr(layer->GetName());
	// The mirror image of the base layer, which harvests lights without using them: this layer
	// uses lights without harvesting any.
	EXPECT_TRUE(p.GetTransparentLayer()->m_bUseLights && !p.GetTransparentLayer()->m_bHarvestLights && p.GetTransparentLayer()->IsPreventingShadows());
	oCRenderTarget const* post = p.GetPostSsaoLayer()->GetRenderTarget();
	ASSERT_NE(post, nullptr);
	ASSERT_EQ(post->GetColorCount(), 4u);
	for (unsigned i = 0; i < 3; ++i)
		EXPECT_EQ(post->GetColor(i).Get(), base->GetColor(i).Get()) << "linked " << i;
	// The three geometry colours are the base layer's own textures, compared by pointer, and the
	// fourth is the final SSAO result. Objects drawn after SSAO can therefore write to the
	// occlusion too.
	EXPECT_EQ(post->GetColor(3).Get(), p.GrabSsaoBloc().GrabLastLayer()->GetRenderTarget()->GetColor(0).Get());
	EXPECT_EQ(post->GetDepth().Get(), base->GetDepth().Get());
	EXPECT_EQ(p.GetPcfLayer()->GetRenderTarget()->GetColor(0)->GetPixelFormat(), oSTexturePixelFormat::R8);
	oCRenderTarget const* lights = p.GetDeferredLightLayer()->GetRenderTarget();
	ASSERT_EQ(lights->GetColorCount(), 2u);
	EXPECT_EQ(lights->GetColor(1)->GetPixelFormat(), oSTexturePixelFormat::RGBA16F);
	// The lights are drawn against the base layer's own depth texture, not a copy. The environment
	// chain differs here and has no depth on this target.
	EXPECT_EQ(lights->GetDepth().Get(), base->GetDepth().Get());
	EXPECT_EQ(p.GetLightingFxLayer()->GetRenderTarget()->GetColor(0)->GetPixelFormat(), oSTexturePixelFormat::RGBA16F);
	// Transparent objects are drawn straight into the lit frame, so the lighting pass has to be
	// finished before this layer.
	EXPECT_EQ(p.GetTransparentLayer()->GetRenderTarget()->GetColor(0).Get(), p.GetLightingFxLayer()->GetRenderTarget()->GetColor(0).Get());
	EXPECT_EQ(p.GetColorFxLayer()->GetRenderTarget()->GetColor(0)->GetPixelFormat(), oSTexturePixelFormat::RGBA8);
	EXPECT_EQ(p.GetCopyFxLayer()->GetRenderTarget(), nullptr) << "the window: the view has no target";
	EXPECT_TRUE(p.GetCopyFxLayer()->IsOutput());
	// The lighting pass reads the lights, the occlusion, the indirect light and the albedo.
	oCPostFxRenderLayer const* lighting = p.GetLightingFxLayer();
	// An ASSERT, because the indexed reads below would run past the end of a shorter list. The
	// position of each dependency is part of what is checked.
	ASSERT_EQ(lighting->GetInputDependencyCount(), 4u);
	EXPECT_EQ(lighting->GetInputDependency(0), p.GetPreLightingLayer());
	EXPECT_EQ(lighting->GetInputDependency(1), p.GetDeferredLightLayer());
	EXPECT_EQ(lighting->GetInputDependency(2), p.GrabSsaoBloc().GrabLastLayer());
	EXPECT_EQ(lighting->GetInputDependency(3), p.GrabSsgiBloc().GrabLastLayer());
	ASSERT_EQ(lighting->GetCustomColorMaps().GetLength(), 5u);
	EXPECT_EQ(lighting->GetCustomColorMaps()[0].Get(), lights->GetColor(0).Get());
	EXPECT_EQ(lighting->GetCustomColorMaps()[1].Get(), lights->GetColor(1).Get());
	// Slot 2 is empty but still counts: without it the albedo would not sit at index 4.
	EXPECT_EQ(lighting->GetCustomColorMaps()[2].Get(), nullptr);
	EXPECT_EQ(lighting->GetCustomColorMaps()[4].Get(), base->GetColor(0).Get());
	EXPECT_TRUE(lighting->m_bUseDepthInputs);
	// The game's light materials, labelled, on the geometry buffer.
	oCDeferredPbrLightsRenderLayer const* deferred = p.GetDeferredLightLayer();
	// The cast proves that the layer's directional material is the game's own class and not
	// another one registered for that light type. It is asserted because the next lines read its
	// members.
	auto* sun = dynamic_cast<oCK7PbrDirLightTypeMaterial*>(deferred->GetLightTypeMaterials(oSLightType::Directional)[0]);
	ASSERT_NE(sun, nullptr);
	EXPECT_EQ(oTestStr(sun->GetLabel()), "K7 Directional");
	// Index 2 is the third geometry colour, so the material's inputs and the base target's colours
	// run in step.
	EXPECT_EQ(sun->m_apMrt[2]->m_tValue.Get(), base->GetColor(2).Get());
	EXPECT_EQ(sun->m_pRawDepth->m_tValue.Get(), base->GetDepth().Get());
	// The sun reads its filtered shadow from the output of the shadow filtering layer, which ties
	// these two layers together.
	EXPECT_EQ(sun->m_pPcfPreCompute->m_tValue.Get(), p.GetPcfLayer()->GetRenderTarget()->GetColor(0).Get());
	EXPECT_NE(dynamic_cast<oCK7PbrOmniLightTypeMaterial*>(deferred->GetLightTypeMaterials(oSLightType::Omni)[0]), nullptr);
	EXPECT_NE(dynamic_cast<oCK7PbrSpotLightTypeMaterial*>(deferred->GetLightTypeMaterials(oSLightType::Spot)[0]), nullptr);
	EXPECT_NE(dynamic_cast<oCK7PbrAmbLightTypeMaterial*>(deferred->GetLightTypeMaterials(oSLightType::Ambient)[0]), nullptr);
	// The blocs at the game's factors, the colour pass with the grading material.
	EXPECT_EQ(p.GrabSsaoBloc().GetInitParam().m_fScale, 0.5f);
	// The copy layer belongs to the full chain; the environment chain creates the bloc without it.
	EXPECT_TRUE(p.GrabSsaoBloc().GetInitParam().m_bCreateCopyLayer && p.GrabSsaoBloc().GetInitParam().m_bUseInputMap1);
	EXPECT_EQ(p.GrabSsgiBloc().GrabLastLayer()->GetAutoRenderTargetSizeFactor(), 0.5f);
	EXPECT_EQ(p.GrabDofBloc().GetAutoRenderTargetSizeFactor(), 0.5f);
	// Both requests name the same resource and are expected to give the same object, so comparing
	// pointers identifies the material file.
	EXPECT_EQ(p.GetColorFxLayer()->GetMaterial(), oCMaterial::Request(oCResourceRef("PostFx", "PostFx.mat.ot"), oCRscRequest(oCRscRequest::DefaultMaterial)).Get());
}

// The environment chain lacks the top view, the shadow filtering and the
// heroes' passes, has "AdditiveOverlay" and no "Additive2", and grades
// nothing.
TEST_F(K7RenderPipeline, EnvironmentChainIsReduced)
{
	oCK7RenderPipeline& p = Build(oCUInt2(256, 256), true);
	EXPECT_TRUE(p.IsEnvironment());
	// Both getters return null in this chain, so code that serves both chains has to check them
	// before use.
	EXPECT_EQ(p.GetTopViewLayer(), nullptr);
	EXPECT_EQ(p.GetPcfLayer(), nullptr);
	std::vector<std::string> const order = Order();
	for (char const* absent : {"Top View Layer", "PCF computation"})
		EXPECT_EQ(std::count(order.begin(), order.end(), absent), 0) << absent;
	EXPECT_EQ(order.front(), "Base Layer");
	EXPECT_EQ(order.back(), "Copy PostFx");
	EXPECT_EQ(Passes(p.GetBaseLayer()),
		(std::vector<std::string>{"*Opaque z1 w1 b000", "OpaqueTransparent z1 w1 b100", "Transparent z1 w0 b100", "OpaqueShadow z1 w0 b100"}));
	// "AdditiveOverlay" sits between the automatic additive pass and "Shadows" and has the same
	// polygon offset as "Shadows".
	EXPECT_EQ(Passes(p.GetTransparentLayer()),
		(std::vector<std::string>{"AdditionalOpaque z1 w1 b000", "OpaquePatch z1 w0 b100", "*Transparent z1 w0 b100", "*Additive z1 w0 b200",
			"AdditiveOverlay z1 w0 b200 o-1,-1", "Shadows z1 w0 b100 o-1,-1", "Transparent2 z1 w0 b100", "DepthOveride z1 w1 b100",
			"Transparent3 z1 w0 b100"}));
	EXPECT_EQ(p.GetDeferredLightLayer()->GetRenderTarget()->GetDepth().Get(), nullptr) << "colours only";
	// Half of the four inputs the lighting pass has in the full chain is not what is counted here:
	// this is the deferred light layer, which reads two layers in the environment.
	EXPECT_EQ(p.GetDeferredLightLayer()->GetInputDependencyCount(), 2u);
	EXPECT_FALSE(p.GrabSsaoBloc().GetInitParam().m_bCreateCopyLayer);
	// The creation scale is 1 here against 0.5 in the full chain, yet the last layer ends at 0.5,
	// because the factor is applied in a second step after creation.
	EXPECT_EQ(p.GrabSsaoBloc().GetInitParam().m_fScale, 1.f);
	EXPECT_EQ(p.GrabSsaoBloc().GrabLastLayer()->GetAutoRenderTargetSizeFactor(), 0.5f) << "the game's factor applied after creation";
	EXPECT_EQ(p.GetColorFxLayer()->GetMaterial(),
		oCMaterial::Request(oCResourceRef("PostFx", "K7_PostFx_NoColorGrading.mat.ot"), oCRscRequest(oCRscRequest::DefaultMaterial)).Get());
	// Its blocs live without Init, registered SSGI, SSAO, bloom, distortion, depth of field.
	ASSERT_EQ(p.GetBlocs().GetLength(), 5u);
	EXPECT_EQ(p.GetBlocs()[0], &p.GrabSsgiBloc());
	EXPECT_EQ(p.GetBlocs()[1], &p.GrabSsaoBloc());
	EXPECT_EQ(p.GetBlocs()[2], &p.GrabBloomBloc());
	EXPECT_EQ(p.GetBlocs()[3], &p.GrabDistortBloc());
	EXPECT_EQ(p.GetBlocs()[4], &p.GrabDofBloc());
	// Init was not called in this test, so the environment binds these two while it is being
	// built. In the full chain the lighting parameters appear with Init.
	EXPECT_TRUE(HasParam(Lighting(), "g_InvViewProj") && HasParam(Lighting(), "g_CameraNearFar"));
	EXPECT_FALSE(HasParam(Lighting(), "g_SsaoMix")) << "the environment binds only the camera's";
}

// The camera's values, as the test computes them from the camera, after
// Init and UpdateRenderCam; before Init and after Destroy nothing is there
// to write.
TEST_F(K7RenderPipeline, CameraParametersFollowTheRenderCamera)
{
	oCK7RenderPipeline& p = Build();
	// Taken after Build, so "g_OpaqueZ" is already counted. That is why the count after Destroy is
	// expected to be one lower than this.
	unsigned const globalsBefore = Globals().GetParamCount();
	oCCamera camera;
	camera.SetPosition(oCVec3(1.f, 2.f, 3.f));
	camera.SetLookAt(oCVec3(4.f, 1.f, -2.f));
	camera.SetNear(0.25f);
	camera.SetFar(300.f);
	camera.SetHeightFovInDegree(60.f);
	// The fog ends at 120 while the far plane is at 300. The two distances differ so that a matrix
	// built with one can be told from a matrix built with the other.
	camera.SetFog(true, 10.f, 120.f);
	// This write and the next come before the parameters exist. They are dropped, not stored:
	// after Init the fog intensity is 1 and not 2, and the saturation 1 and not 0.5.
	p.SetFogRatio(2.f);
	p.SetSaturation(0.5f);
	p.UpdateRenderCam(camera);
	EXPECT_EQ(Globals().GetParamCount(), globalsBefore) << "before Init only the opaque depth exists";
	EXPECT_FALSE(HasParam(Lighting(), "g_FogIntensity"));
	EXPECT_FALSE(HasParam(Colour(), "g_Saturation"));

	p.Init();
	p.UpdateRenderCam(camera);
	oCUInt2 const size(1280, 720);
	oCMatrix4 view, projection, viewProjection, inverse, plain;
	camera.ComputeViewMatrix(view);
	// Two projections are needed. This one, with the first flag set, goes into "g_ViewProjMat";
	// the one computed below with both flags off is inverted for the shaders. "g_InvViewProj" is
	// therefore not the inverse of "g_ViewProjMat" while fog is on.
	camera.ComputeProjectionMatrix(size, projection, true, false);
	viewProjection.Mul(projection, view);
	camera.ComputeViewProjectionMatrix(size, plain, false, false);
	inverse.Invert(plain);
	EXPECT_EQ(oPipelineFloats(ParamValue<oCMatrix4ShaderParam>(Globals(), "g_ViewMat")), oPipelineFloats(view));
	EXPECT_EQ(oPipelineFloats(ParamValue<oCMatrix4ShaderParam>(Globals(), "g_ViewProjMat")), oPipelineFloats(viewProjection)) << "the fog's far plane";
	EXPECT_EQ(oPipelineFloats(ParamValue<oCVec3ShaderParam>(Globals(), "g_ViewPos")), (std::vector<float>{1.f, 2.f, 3.f}));
	EXPECT_EQ(oPipelineFloats(ParamValue<oCVec2ShaderParam>(Globals(), "g_CameraNearFar")), (std::vector<float>{0.25f, 300.f}));
	EXPECT_EQ(oPipelineFloats(ParamValue<oCVec2ShaderParam>(Globals(), "g_RenderTargetResolution")), (std::vector<float>{1280.f, 720.f}));
	// The lighting pass and the shadow filtering get the same inverse matrix under different
	// names, "g_InvViewProj" here and "u_InvViewProj" there.
	EXPECT_EQ(oPipelineFloats(ParamValue<oCMatrix4ShaderParam>(Lighting(), "g_InvViewProj")), oPipelineFloats(inverse));
	EXPECT_EQ(oPipelineFloats(ParamValue<oCVec2ShaderParam>(Lighting(), "g_CameraNearFar")), (std::vector<float>{0.25f, 300.f}));
	EXPECT_EQ(oPipelineFloats(ParamValue<oCMatrix4ShaderParam>(Pcf(), "u_InvViewProj")), oPipelineFloats(inverse));
	EXPECT_EQ(ParamValue<oCTextureShaderParam>(Globals(), "g_OpaqueZ").Get(), p.GetBaseLayer()->GetRenderTarget()->GetDepth().Get());
	// The layers hold the camera by address, not a copy, so it has to stay alive for as long as
	// they use it.
	for (oCViewRenderLayer* layer : {p.GetBaseLayer(), p.GetPostSsaoLayer(), p.GetPreLightingLayer(), p.GetTransparentLayer()})
		EXPECT_EQ(layer->GetCamera(), &camera) << oTestStr(layer->GetName());
	EXPECT_EQ(p.GetDeferredLightLayer()->GetCamera(), &camera);
	EXPECT_EQ(p.GrabDistortBloc().GetRenderCamera(), &camera);
	// What Init gave the others.
	EXPECT_EQ(oPipelineFloats(ParamValue<oCVec4ShaderParam>(Globals(), "g_AmbientTop")), oPipelineFloats(oColors::White));
	EXPECT_EQ(oPipelineFloats(ParamValue<oCVec4ShaderParam>(Globals(), "g_AmbientSunColor")), oPipelineFloats(oColors::TransparentBlack));
	// This default is the direction that oK7ComputeSunDirection gives for azimuth 0 and elevation
	// pi/2, straight up. The tiny z is the cosine of pi/2 rounded to a float.
	oCVec3 const sun = ParamValue<oCVec3ShaderParam>(Globals(), "g_AmbientSunDirection");
	EXPECT_EQ(oPipelineBits(sun.m_fX), 0x80000000u) << "-0.0";
	EXPECT_EQ(sun.m_fY, 1.f);
	EXPECT_EQ(sun.m_fZ, -4.371139e-08f);
	EXPECT_EQ(ParamValue<oCIntShaderParam>(Pcf(), "shadowFilteringLevel"), 1);
	// Until a shadow map is supplied the filtering pass samples the module's default texture, so
	// the input is not left empty.
	EXPECT_EQ(ParamValue<oCTextureShaderParam>(Pcf(), "shadowMap").Get(), m_oModule.GetDefaultTexture());
	EXPECT_EQ(ParamValue<oCTextureShaderParam>(Pcf(), "RawDepth").Get(), p.GetBaseLayer()->GetRenderTarget()->GetDepth().Get());
	EXPECT_EQ(ParamValue<oCFloatShaderParam>(Lighting(), "g_FogIntensity"), 1.f) << "the write before Init was lost";
	EXPECT_EQ(oPipelineFloats(ParamValue<oCVec2ShaderParam>(Lighting(), "g_FogRange")), (std::vector<float>{5000.f, 10000.f}));
	EXPECT_EQ(oPipelineFloats(ParamValue<oCVec4ShaderParam>(Lighting(), "g_SsaoColor")), oPipelineFloats(oColors::Black));
	EXPECT_EQ(ParamValue<oCFloatShaderParam>(Lighting(), "g_SsdoMix"), 0.f);
	EXPECT_EQ(ParamValue<oCFloatShaderParam>(Colour(), "g_Saturation"), 1.f);
	// Compared by bits to pin the constant 0.4545 itself; the more exact quotient 1 / 2.2 would
	// give a different float.
	EXPECT_EQ(oPipelineBits(ParamValue<oCFloatShaderParam>(Colour(), "g_GammaFactor")), 0x3EE8B439u) << "0.4545";
	EXPECT_EQ(ParamValue<oCFloatShaderParam>(Colour(), "g_GlowMix"), 0.f);

	p.Destroy();
	EXPECT_EQ(Globals().GetParamCount(), globalsBefore - 1) << "every global parameter gone, the opaque depth too";
	EXPECT_EQ(Lighting().GetParamCount(), 0u);
	EXPECT_EQ(Colour().GetParamCount(), 0u);
	EXPECT_EQ(Pcf().GetParamCount(), 0u);
	// The layers and their parameter sets still exist after Destroy, but the parameters are gone.
	// These calls must neither crash nor create them again.
	p.SetFogRatio(3.f);
	p.UpdateRenderCam(camera);
	EXPECT_EQ(Lighting().GetParamCount(), 0u) << "writes after Destroy change nothing";
}

// ApplySettings: every settings kind onto its parameters, after the blocs;
// a kind outside the table only reaches the blocs.
TEST_F(K7RenderPipeline, SettingsMapOntoTheirParameters)
{
	oCK7RenderPipeline& p = Build();
	p.Init();
	// The settings below use values that differ from field to field and from the defaults, so two
	// swapped fields or a missed write show up in the checks.
	oCSsaoRenderBlocSettings ssao;
	ssao.m_fMix = 0.25f;
	ssao.m_cColor = oCColor(1.f, 0.f, 0.f, 1.f);
	oCSsgiRenderBlocSettings ssgi;
	ssgi.m_fMix = 0.5f;
	oCBloomRenderBlocSettings bloom;
	bloom.m_fGlowMix = 0.75f;
	oCK7AmbientLightingSettings ambient;
	ambient.m_cSkyColor = oCColor(0.1f, 0.2f, 0.3f, 1.f);
	ambient.m_cGroundColor = oCColor(0.4f, 0.5f, 0.6f, 1.f);
	ambient.m_fAmbientRatio = 2.f;
	ambient.m_cSunColor = oCColor(1.f, 0.9f, 0.8f, 1.f);
	ambient.m_fSunSpecPower = 3.f;
	ambient.m_fSunAnglePower = 4.f;
	ambient.m_fSunAzimuth = 1.57079637f;
	ambient.m_fSunElevation = 0.f;
	oCXDeferredLightingSettings deferred;
	deferred.m_fDeferredValue = 10.f;
	deferred.m_fMaxLightDistance = 20.f;
	oCShadowRenderSettings shadow;
	shadow.m_iFilteringLevel = 3;
	oCK7FogSettings fog;
	fog.m_cFogColor = oCColor(0.5f, 0.5f, 0.5f, 1.f);
	fog.m_v2FogRange = oCVec2(6.f, 26.f);
	fog.m_v2FogHeightRange = oCVec2(1.f, 2.f);
	fog.m_v2FogWorldHeightRange = oCVec2(3.f, 4.f);
	fog.m_cNearColor = oCColor(0.f, 0.f, 1.f, 1.f);
	fog.m_v2NearRange = oCVec2(5.f, 7.f);
	oCColorGradingSettings grading;
	oCTResourcePtr<oCTexture> const table = oCTexture::RequestEmpty(oCUInt2(256, 16), oCRscRequest(oCColorGradingSettings::c_uWorkingRequest));
	grading.m_pWorkingTexture = table;
	oCK7GameRenderSettings game;
	game.m_fValue1 = 1.f;
	game.m_fSsaoRtScaleFactor = 0.25f;
	game.m_fSsgiRtScaleFactor = 0.375f;
	game.m_fDofRtScaleFactor = 0.25f;
	game.m_bActive = false;
	oCGammaRenderSettings gamma;
	gamma.m_fGamma = 0.8f;
	// A static factor, put back to 1 at the end of the test so that later tests see the normal
	// gamma. With the gamma of 0.8 it gives 0.8 * 1.25 = 1.
	oCGammaRenderSettings::s_fPowerMultiplicator = 1.25f;
	oIRenderLayer const* dofLayer = p.GrabDofBloc().GrabLastLayer();
	// Remembered before any settings are applied, to show after the loop that the new
	// depth-of-field factor of 0.25 did not reach the existing layer.
	float const dofLayerFactor = dofLayer->GetAutoRenderTargetSizeFactor();

	struct
	{
		// Each row pairs a settings object with its check. The checks are plain function pointers,
		// so their lambdas cannot capture and receive the pipeline and the fixture as arguments.
		oIRenderPipelineSettings const* m_pSettings;
		void (*m_pCheck)(oCK7RenderPipeline&, K7RenderPipeline&);
		char const* m_szWhy;
	} const rows[] = {
		{&ssao,
			[](oCK7RenderPipeline&, K7RenderPipeline& t) {
				// This value also serves later: the rows run on one pipeline and their effects add
				// up, so the end of the test expects the 0.25 to be still there.
				EXPECT_EQ(ParamValue<oCFloatShaderParam>(t.Lighting(), "g_SsaoMix"), 0.25f);
				EXPECT_EQ(oPipelineFloats(ParamValue<oCVec4ShaderParam>(t.Lighting(), "g_SsaoColor")), (std::vector<float>{1.f, 0.f, 0.f, 1.f}));
			},
			"SSAO: mix and colour"},
		{&ssgi, [](oCK7RenderPipeline&, K7RenderPipeline& t) { EXPECT_EQ(ParamValue<oCFloatShaderParam>(t.Lighting(), "g_SsdoMix"), 0.5f); },
			"SSGI: its mix"},
		{&bloom, [](oCK7RenderPipeline&, K7RenderPipeline& t) { EXPECT_EQ(ParamValue<oCFloatShaderParam>(t.Colour(), "g_GlowMix"), 0.75f); },
			"bloom: the glow mix"},
		{&ambient,
			[](oCK7RenderPipeline&, K7RenderPipeline& t) {
				EXPECT_EQ(oPipelineFloats(ParamValue<oCVec4ShaderParam>(t.Globals(), "g_AmbientTop")), (std::vector<float>{0.1f, 0.2f, 0.3f, 1.f}));
				EXPECT_EQ(oPipelineFloats(ParamValue<oCVec4ShaderParam>(t.Globals(), "g_AmbientBottom")), (std::vector<float>{0.4f, 0.5f, 0.6f, 1.f}));
				EXPECT_EQ(ParamValue<oCFloatShaderParam>(t.Globals(), "g_AmbientRatio"), 2.f);
				EXPECT_EQ(oPipelineFloats(ParamValue<oCVec4ShaderParam>(t.Globals(), "g_AmbientSunColor")), (std::vector<float>{1.f, 0.9f, 0.8f, 1.f}));
				EXPECT_EQ(ParamValue<oCFloatShaderParam>(t.Globals(), "g_AmbientSunSpecPower"), 3.f);
				EXPECT_EQ(ParamValue<oCFloatShaderParam>(t.Globals(), "g_AmbientSunAnglePower"), 4.f);
				oCVec3 const d = ParamValue<oCVec3ShaderParam>(t.Globals(), "g_AmbientSunDirection");
				// With azimuth pi/2 and elevation 0 the direction is the x axis. The z component
				// is the rounding rest of a cosine and is compared with a tolerance.
				EXPECT_EQ(d.m_fX, 1.f);
				EXPECT_EQ(d.m_fY, 0.f);
				EXPECT_NEAR(d.m_fZ, -4.371139e-08f, 1e-14) << "azimuth π/2, elevation 0";
			},
			"ambient: seven parameters, the sun's direction from its angles"},
		{&deferred,
			[](oCK7RenderPipeline& p, K7RenderPipeline&) {
				EXPECT_EQ(p.GetDeferredLightLayer()->m_fUnused, 10.f);
				EXPECT_EQ(p.GetDeferredLightLayer()->m_fMaxLightDistance, 20.f);
			},
			"deferred lighting: the layer's two values in field order"},
		{&shadow,
			[](oCK7RenderPipeline& p, K7RenderPipeline& t) {
				// The level is kept in two places: on the pipeline, where the light materials read
				// it, and in the parameter of the shadow filtering pass. Both have to change
				// together.
				EXPECT_EQ(p.GetShadowFilteringLevel(), 3);
				EXPECT_EQ(ParamValue<oCIntShaderParam>(t.Pcf(), "shadowFilteringLevel"), 3);
			},
			"shadows: the filtering level"},
		{&fog,
			[](oCK7RenderPipeline&, K7RenderPipeline& t) {
				EXPECT_EQ(oPipelineFloats(ParamValue<oCVec4ShaderParam>(t.Lighting(), "g_FogColor")), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.f}));
				EXPECT_EQ(oPipelineFloats(ParamValue<oCVec2ShaderParam>(t.Lighting(), "g_FogRange")), (std::vector<float>{6.f, 26.f}));
				EXPECT_EQ(oPipelineFloats(ParamValue<oCVec2ShaderParam>(t.Lighting(), "g_FogHeightRange")), (std::vector<float>{1.f, 2.f}));
				EXPECT_EQ(oPipelineFloats(ParamValue<oCVec2ShaderParam>(t.Lighting(), "g_FogWorldHeightRange")), (std::vector<float>{3.f, 4.f}));
				EXPECT_EQ(oPipelineFloats(ParamValue<oCVec4ShaderParam>(t.Lighting(), "g_NearColor")), (std::vector<float>{0.f, 0.f, 1.f, 1.f}));
				EXPECT_EQ(oPipelineFloats(ParamValue<oCVec2ShaderParam>(t.Lighting(), "g_NearRange")), (std::vector<float>{5.f, 7.f}));
			},
			"fog: its six fields"},
		{&grading,
			[](oCK7RenderPipeline&, K7RenderPipeline& t) {
				oCTexture* const table = ParamValue<oCTextureShaderParam>(t.Colour(), "g_ColorGrading").Get();
				EXPECT_NE(table, nullptr);
				// The lambda cannot see the texture made above, so the unusual size of 256 x 16
				// serves to recognise it.
				EXPECT_EQ(table->GetSize(), oCUInt2(256, 16));
			},
			"grading: its table"},
		{&game,
			[](oCK7RenderPipeline& p, K7RenderPipeline&) {
				EXPECT_EQ(p.GetRenderSettings().m_fValue1, 1.f);
				EXPECT_FALSE(p.GetRenderSettings().m_bActive) << "the base flags copied";
				EXPECT_EQ(p.GetRenderSettings().m_fDofRtScaleFactor, 0.25f) << "stored";
				// The same settings object acts at different times: SSAO and SSGI take their
				// factors at once, while the depth-of-field factor is just stored and its bloc
				// stays at 0.5.
				EXPECT_EQ(p.GrabSsaoBloc().GetAutoRenderTargetSizeFactor(), 0.25f);
				EXPECT_EQ(p.GrabSsgiBloc().GetAutoRenderTargetSizeFactor(), 0.375f);
				EXPECT_EQ(p.GrabSsgiBloc().GrabLastLayer()->GetAutoRenderTargetSizeFactor(), 0.375f) << "at once";
				EXPECT_EQ(p.GrabDofBloc().GetAutoRenderTargetSizeFactor(), 0.5f) << "depth of field: at the next CreateLayers";
			},
			"game render: stored, SSAO and SSGI follow"},
		{&gamma,
			[](oCK7RenderPipeline& p, K7RenderPipeline& t) {
				EXPECT_EQ(p.GetGamma(), 0.8f);
				EXPECT_FLOAT_EQ(ParamValue<oCFloatShaderParam>(t.Colour(), "g_GammaFactor"), 1.f);
			},
			"gamma: times the brightness multiplier"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Runs in table order without resetting the pipeline in between, so a later row must not
		// disturb a value that is checked after the loop.
		p.ApplySettings(*row.m_pSettings);
		row.m_pCheck(p, *this);
	}
	EXPECT_EQ(dofLayer->GetAutoRenderTargetSizeFactor(), dofLayerFactor) << "the depth-of-field target unchanged";

	// A kind of none of the rows: only its bloc hears of it.
	std::vector<float> before;
	for (oCShaderParamSet const* set : {&Globals(), &Lighting(), &Colour(), &Pcf()})
		before.push_back(float(set->GetParamCount()));
	oCDof2RenderBlocSettings dof;
	dof.m_bActive = false;
	// Makes sure the bloc starts active; otherwise the inactive state expected below would prove
	// nothing.
	ASSERT_TRUE(p.GrabDofBloc().IsActive());
	p.ApplySettings(dof);
	EXPECT_FALSE(p.GrabDofBloc().IsActive()) << "the bloc toggles";
	EXPECT_EQ(ParamValue<oCFloatShaderParam>(Colour(), "g_GlowMix"), 0.75f) << "no parameter moves";
	EXPECT_EQ(ParamValue<oCFloatShaderParam>(Lighting(), "g_SsaoMix"), 0.25f);
	oCGammaRenderSettings::s_fPowerMultiplicator = 1.f;
}

// SetGammaFactor writes the shader parameter directly and leaves the stored gamma alone, so the
// next UpdateGammaSettings replaces it. The result is 0.5 * 1.5 = 0.75, from the stored gamma, and
// not 2 * 1.5 = 3.
TEST_F(K7RenderPipeline, GammaFactorKeepsTheGammaForTheNextUpdate)
{
	oCK7RenderPipeline& p = Build();
	p.Init();
	oCGammaRenderSettings gamma;
	gamma.m_fGamma = 0.5f;
	p.ApplySettings(gamma);
	p.SetGammaFactor(2.f);
	EXPECT_EQ(ParamValue<oCFloatShaderParam>(Colour(), "g_GammaFactor"), 2.f);
	EXPECT_EQ(p.GetGamma(), 0.5f) << "SetGammaFactor leaves the gamma";
	oCGammaRenderSettings::s_fPowerMultiplicator = 1.5f;
	p.UpdateGammaSettings();
	EXPECT_EQ(ParamValue<oCFloatShaderParam>(Colour(), "g_GammaFactor"), 0.75f);
	oCGammaRenderSettings::s_fPowerMultiplicator = 1.f;
}

// The bloom's reference: (base width × 1080 ÷ base height, 1080) in
// unsigned division.
TEST_F(K7RenderPipeline, BloomReferenceFollowsTheBaseTarget)
{
	// The rows cover an exact fit, a narrower view and a cut remainder: 1280 * 1080 / 1024 is
	// exactly 1350, while 1366 * 1080 / 768 is 1920.94 and becomes 1920. Multiplying before
	// dividing matters, since 1280 / 1024 alone would already be cut to 1.
	struct
	{
		oCUInt2 m_oView, m_oReference;
	} const rows[] = {
		{oCUInt2(1920, 1080), oCUInt2(1920, 1080)},
		{oCUInt2(1280, 1024), oCUInt2(1350, 1080)},
		{oCUInt2(1366, 768), oCUInt2(1920, 1080)},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_oView.m_uX);
		EXPECT_EQ(Build(row.m_oView).GrabBloomBloc().GetReferenceSize(), row.m_oReference);
	}
}

// The player's switches: off stays off against settings; on again by the
// same family; a switch to the state the bloc is in changes nothing.
TEST_F(K7RenderPipeline, BlocSwitchedOffStaysOff)
{
	oCK7RenderPipeline& p = Build();
	p.Init();
	// The switch clears two states: active, which settings may also change, and allowed, which
	// settings leave alone. A bloc that is not allowed ignores settings that would activate it.
	p.DeactivateSSAO();
	EXPECT_FALSE(p.GrabSsaoBloc().IsActive());
	EXPECT_FALSE(p.GrabSsaoBloc().IsAllowed());
	oCSsaoRenderBlocSettings on;
	on.m_bActive = true;
	oCSsaoRenderBlocSettings off;
	off.m_bActive = false;
	// Off comes before on, so that the second call is a real change from inactive to active and
	// not a repeat of the same state.
	p.ApplySettings(off);
	p.ApplySettings(on);
	EXPECT_FALSE(p.GrabSsaoBloc().IsActive()) << "settings do not turn it on";
	p.SetActivateSSAO(true);
	EXPECT_TRUE(p.GrabSsaoBloc().IsActive() && p.GrabSsaoBloc().IsAllowed());
	p.SetActivateBloom(true);
	EXPECT_TRUE(p.GrabBloomBloc().IsActive() && p.GrabBloomBloc().IsAllowed()) << "on an active bloc: nothing";
	oCBloomRenderBlocSettings bloomOff;
	bloomOff.m_bActive = false;
	p.ApplySettings(bloomOff);
	// The settings cleared the active state alone, so the bloc is inactive but still allowed. That
	// is the starting point the next call needs.
	ASSERT_FALSE(p.GrabBloomBloc().IsActive());
	p.SetActivateBloom(false);
	EXPECT_TRUE(p.GrabBloomBloc().IsAllowed()) << "off on an inactive bloc: nothing (still allowed)";
	// SSGI and depth of field run through the same off and on cycle. The blocs are cast to their
	// common base because both tuples in the list must have the same type.
	for (auto const& [off, on, bloc] : {std::make_tuple(&oCK7RenderPipeline::DeactivateSSGI, &oCK7RenderPipeline::ActivateSSGI,
											static_cast<oIRenderPipelineBloc*>(&p.GrabSsgiBloc())),
			 std::make_tuple(&oCK7RenderPipeline::DeactivateDof, &oCK7RenderPipeline::ActivateDof, static_cast<oIRenderPipelineBloc*>(&p.GrabDofBloc()))})
	{
		(p.*off)();
		EXPECT_FALSE(bloc->IsActive() || bloc->IsAllowed());
		(p.*on)();
		EXPECT_TRUE(bloc->IsActive() && bloc->IsAllowed());
	}
}

// The top view: the first main camera parks on it, the same camera again
// turns it off; its own camera turns it on; none turns it off and lets the
// main camera park again, still off.
TEST_F(K7RenderPipeline, TopViewCameraStates)
{
	oCK7RenderPipeline& p = Build();
	oCViewRenderLayer* top = p.GetTopViewLayer();
	// The cameras are told apart by address and their contents play no part, so default ones are
	// enough.
	oCCamera main, above;
	EXPECT_EQ(top->GetCamera(), nullptr);
	EXPECT_TRUE(top->IsEnabled());
	p.SetMainRenderCamera(&main);
	EXPECT_EQ(top->GetCamera(), &main);
	EXPECT_TRUE(top->IsEnabled());
	// The layer already holds this camera, which is how the second call differs from the first:
	// the camera stays and the layer is turned off.
	p.SetMainRenderCamera(&main);
	EXPECT_FALSE(top->IsEnabled());
	p.SetTopViewCameraToLayer(&above);
	EXPECT_EQ(top->GetCamera(), &above);
	EXPECT_TRUE(top->IsEnabled());
	p.SetMainRenderCamera(&main);
	EXPECT_EQ(top->GetCamera(), &above) << "its own camera stays";
	p.SetTopViewCameraToLayer(nullptr);
	EXPECT_EQ(top->GetCamera(), nullptr);
	EXPECT_FALSE(top->IsEnabled());
	// Parking sets the camera but does not enable the layer. After the very first call the layer
	// was on because it had started out enabled; here it was turned off and stays off.
	p.SetMainRenderCamera(&main);
	EXPECT_EQ(top->GetCamera(), &main);
	EXPECT_FALSE(top->IsEnabled());
	EXPECT_EQ(oCK7RenderPipeline::GetTopViewRtSize(), oCUInt2(512, 512));
}

// The results fit x = sin(azimuth) * cos(elevation), y = sin(elevation), z = cos(azimuth) *
// cos(elevation). The rounded cosine of pi/2 is slightly negative, so at azimuth 0 the x component
// is 0 times a negative number, which is -0.0, and z is that small number itself.
TEST_F(K7RenderPipeline, SunDirectionsOfTheAmbientAngles)
{
	oCVec3 const up = oK7ComputeSunDirection(0.f, 1.57079637f);
	EXPECT_EQ(oPipelineBits(up.m_fX), 0x80000000u);
	EXPECT_EQ(up.m_fY, 1.f);
	EXPECT_EQ(up.m_fZ, -4.371139e-08f);
	// The other corner: on the horizon the elevation's cosine is 1, so x becomes exactly 1 and the
	// rounding rest comes from the azimuth.
	oCVec3 const side = oK7ComputeSunDirection(1.57079637f, 0.f);
	EXPECT_EQ(side.m_fX, 1.f);
	EXPECT_EQ(side.m_fY, 0.f);
	EXPECT_NEAR(side.m_fZ, -4.371139e-08f, 1e-14);
}

// The render ratio reaches the view-sized layers of the chain.
TEST_F(K7RenderPipeline, RenderRatioScalesTheViewLayers)
{
	oCK7RenderPipeline& p = Build();
	// Applied after the chain was built, so existing layers have to take the new ratio. The casts
	// below are needed because the layers have different classes and the list needs one type.
	p.SetRenderRatio(0.75f);
	for (oIRenderLayer const* layer : {static_cast<oIRenderLayer const*>(p.GetBaseLayer()), static_cast<oIRenderLayer const*>(p.GetPostSsaoLayer()),
			 static_cast<oIRenderLayer const*>(p.GetDeferredLightLayer()), static_cast<oIRenderLayer const*>(p.GetPreLightingLayer()),
			 static_cast<oIRenderLayer const*>(p.GetLightingFxLayer()), static_cast<oIRenderLayer const*>(p.GetTransparentLayer()),
			 static_cast<oIRenderLayer const*>(p.GetColorFxLayer())})
		EXPECT_EQ(layer->GetAutoRenderTargetSizeFactor(), 0.75f) << oTestStr(layer->GetName());
	// The shadow filtering layer is left out of the scaling and keeps its full size.
	EXPECT_EQ(p.GetPcfLayer()->GetAutoRenderTargetSizeFactor(), 1.f);
}

// The game object installs the game pipeline on a view: mode 0 the full
// chain, any other mode the environment one.
TEST_F(K7RenderPipeline, GameObjectBuildsTheFullOrTheEnvironmentChainByMode)
{
	oCK7Game game;
	m_oView.SetSize(oCUInt2(640, 360));
	for (unsigned mode : {0u, 1u})
	{
		// In the second round the first pipeline is still there. It is destroyed before the game
		// sets up the next one, because both use the same static global parameters.
		if (m_pPipeline)
			m_pPipeline->Destroy();
		game.SetupRenderPipeline(m_oView, mode);
		// The pipeline is fetched from the view, which shows that the game installed it there, and
		// stored in the fixture so that TearDown destroys the last one.
		m_pPipeline = dynamic_cast<oCK7RenderPipeline*>(&m_oView.GrabPipeline());
		ASSERT_NE(m_pPipeline, nullptr) << "mode " << mode;
		EXPECT_EQ(m_pPipeline->IsEnvironment(), mode != 0) << "mode " << mode;
		EXPECT_NE(m_pPipeline->GetBaseLayer(), nullptr);
	}
}

namespace
{
	// A level object that asks for debug drawing (or not) and counts its draws.
	class DebugDrawAsker : public oCGameObject
	{
	public:
		explicit DebugDrawAsker(bool asks) : m_bAsks(asks) {}
		bool IsDebugDrawRequested() const override { return m_bAsks; }
		// The method is const, so the counter and the flag it writes are mutable members.
		void DebugDraw(oCImRenderer const&, oCDebugDrawInfo const& info) const override
		{
			++m_iDraws;
			m_bInGame = info.m_bInGame;
		}
		bool m_bAsks;
		mutable int m_iDraws = 0;
		mutable bool m_bInGame = false;
	};
}

// The debug pass exists only for a scene holding an object that asks: a
// scene without one adds no pass and connects nothing (the shipped levels'
// chain as built); with one, a single "~DebugDraw" at the end of the
// transparent layer draws the visible asking objects, and stopping takes
// both away again.
TEST_F(K7RenderPipeline, DebugDrawPassMadeOnDemand)
{
	oCK7RenderPipeline& p = Build();
	std::vector<std::string> const built = Passes(p.GetTransparentLayer());
	// The draw signal belongs to a shared module and may already have listeners, so the test
	// compares with this count and not with zero.
	unsigned const listeners = oCImRenderModule::Grab().Get3dDrawSignal().GetLength();
	oCGameScene scene;
	oCGameLevel level;
	auto* plain = oNew<DebugDrawAsker>(false);
	level.AddGameObject(*plain);
	scene.AddLevel(level, true);

	oCK7SceneDebugDraw draw;
	// Start reports whether debug drawing is running. On false it must leave pass list, pass
	// pointer and signal as they were, which the next checks confirm.
	EXPECT_FALSE(draw.Start(scene, &p)) << "no object asks";
	EXPECT_EQ(Passes(p.GetTransparentLayer()), built);
	EXPECT_EQ(p.GetDebugDrawPass(), nullptr);
	EXPECT_EQ(oCImRenderModule::Grab().Get3dDrawSignal().GetLength(), listeners) << "nothing connected";
	EXPECT_FALSE(draw.Start(scene, nullptr)) << "no pipeline";

	// The level is taken out, filled and added again, so its objects are in place before it joins
	// the scene, as in the first half. The plain object stays in the level and takes part in the
	// second half too.
	scene.RemoveLevel(level);
	auto* shown = oNew<DebugDrawAsker>(true);
	auto* hidden = oNew<DebugDrawAsker>(true);
	hidden->SetVisible(false);
	level.AddGameObject(*shown);
	level.AddGameObject(*hidden);
	scene.AddLevel(level, true);
	ASSERT_TRUE(draw.Start(scene, &p));
	EXPECT_EQ(oCImRenderModule::Grab().Get3dDrawSignal().GetLength(), listeners + 1);
	// A repeated Start succeeds but adds no second pass; the comparison below expects the built
	// list plus exactly one entry.
	EXPECT_TRUE(draw.Start(scene, &p)) << "started again: still one pass";
	std::vector<std::string> with = built;
	with.push_back("~DebugDraw z1 w1 b000 o-1,-1");
	EXPECT_EQ(Passes(p.GetTransparentLayer()), with);
	EXPECT_EQ(p.AddDebugDrawPass(), p.GetDebugDrawPass()) << "asked again, the same pass";
	oCNullImRenderer renderer;
	// The signal is fired by hand in place of a rendered frame, once, so an object that draws is
	// expected to count exactly one.
	oCImRenderModule::Grab().Get3dDrawSignal().Call(renderer);
	EXPECT_EQ(shown->m_iDraws, 1);
	EXPECT_TRUE(shown->m_bInGame);
	EXPECT_EQ(hidden->m_iDraws, 0) << "hidden";
	EXPECT_EQ(plain->m_iDraws, 0) << "does not ask";

	draw.Stop(&p);
	EXPECT_EQ(Passes(p.GetTransparentLayer()), built);
	EXPECT_EQ(oCImRenderModule::Grab().Get3dDrawSignal().GetLength(), listeners);
	// A second Stop finds nothing to take away and has to be harmless.
	draw.Stop(&p);
	// The level leaves the scene before the two local objects are destroyed at the end of the
	// test.
	scene.RemoveLevel(level);
}
