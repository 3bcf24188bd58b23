/*
 * Checks the depth of field bloc that turns depth into a circle of confusion, blurs in two passes
 * and composites, together with its settings class. A test calls Build to create the layers in the
 * pipeline and Init their parameters; ApplySettings then writes planes, radius and mix, while
 * Update writes the camera's near and far. The blur radius is a fraction of the target height
 * turned into whole pixels, so it depends on both settings and target. The settings tests cover
 * blending, reset and loading from text and binary, where refused input must leave the object at
 * its defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Basis/oCamera.h"
#include "RecordingRenderModule.h"
#include "RenderPipelineTestSupport.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oDofRenderBloc.h"
#include "Render/Shaders/oShaderParam.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Gives null for a null layer as well as for a missing parameter, which lets the last checks
	// of the parameter test ask whether Destroy removed one. The cast is unchecked, so T has to be
	// the parameter's real class.
	template <class T>
	T* Param(oCPostFxRenderLayer const* layer, char const* name)
	{
		return layer ? static_cast<T*>(layer->m_oParams._FindParam(oCGfxId(name))) : nullptr;
	}
	// The odd fallback keeps a missing parameter apart from real values: 0 and 1 are both expected
	// results in these tests, so neither could signal an absence.
	float Float(oCPostFxRenderLayer const* layer, char const* name)
	{
		oCFloatShaderParam const* p = Param<oCFloatShaderParam>(layer, name);
		return p ? p->m_tValue : -1234.f;
	}
	int Int(oCPostFxRenderLayer const* layer, char const* name)
	{
		oCIntShaderParam const* p = Param<oCIntShaderParam>(layer, name);
		return p ? p->m_tValue : -1234;
	}

	class DofRenderBloc : public oCGraphicResourceTest
	{
	protected:
		// Called by the tests instead of SetUp, because the view size and the number of blur
		// outputs differ between them. Init comes after CreateLayers, as it adds the parameters to
		// the layers made there.
		void Build(unsigned w, unsigned h, bool twoOutputs)
		{
			m_oView.SetSize(oCUInt2(w, h));
			m_pLast = m_oDof.CreateLayers(m_oView, m_oPipeline, m_oSource, twoOutputs, oSTexturePixelFormat::RGBA16F);
			m_oDof.Init();
		}
		void TearDown() override
		{
			// Destroy may already have been called by the test itself, so it has to accept a
			// second call.
			m_oDof.Destroy();
			m_oPipeline.ClearLayers();
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		std::string Name(oIRenderLayer const* layer) const { return layer ? oTestStr(layer->GetName()) : "<null>"; }
		// A null layer gives an empty list, so the comparison fails with readable names instead of
		// crashing.
		std::vector<std::string> Inputs(oCPostFxRenderLayer const* layer) const
		{
			std::vector<std::string> names;
			for (unsigned i = 0; layer && i < layer->GetInputDependencyCount(); ++i)
				names.push_back(Name(layer->GetInputDependency(i)));
			return names;
		}
		std::string Shader(oCPostFxRenderLayer const* layer) const { return oTestStr(layer->GetMaterial()->GetShaderRef().GetPath()); }

		oCRecordingRenderModule m_oModule;
		// Stays above m_oSource: members are constructed in declaration order, and the source's
		// constructor is handed this vector.
		std::vector<std::string> m_asTrace;
		oCRecordingRenderLayer m_oSource{"Source", m_asTrace};
		oCGfxView m_oView;
		oCRenderPipeline m_oPipeline;
		oCDofRenderBloc m_oDof;
		oIRenderLayer* m_pLast = nullptr;
	};
}

TEST_F(DofRenderBloc, FourLayersWithTheirFormatsInputsAndMaps)
{
	for (bool two : {false, true})
	{
		SCOPED_TRACE(two ? "two outputs" : "one output");
		// On the first round nothing has been built yet, so Destroy must also accept a fresh bloc.
		// On the second round ClearLayers removes the earlier four layers; the count of 4 below
		// depends on it.
		m_oDof.Destroy();
		m_oPipeline.ClearLayers();
		Build(640, 360, two);
		oCPostFxRenderLayer const* coc = m_oDof.GetCocLayer();
		oCPostFxRenderLayer const* first = m_oDof.GetFirstBlurLayer();
		oCPostFxRenderLayer const* second = m_oDof.GetSecondBlurLayer();
		oCPostFxRenderLayer const* composite = m_oDof.GetCompositeLayer();
		// Stops the test here on null, since the checks below dereference the layers.
		ASSERT_NE(composite, nullptr);
		EXPECT_EQ(m_pLast, composite);
		EXPECT_EQ(m_oDof.GrabLastLayer(), composite);
		EXPECT_EQ(m_oPipeline.GetLayers().GetLength(), 4u);
		EXPECT_EQ(Name(coc), "Dof-DepthToCoc PostFx");
		EXPECT_EQ(Name(first), "Dof-FirstPassBlur PostFx");
		EXPECT_EQ(Name(second), "Dof-SecondPassBlur PostFx");
		EXPECT_EQ(Name(composite), "Dof-Composite PostFx");
		EXPECT_EQ(Shader(coc), "DepthToCoC.px.ot");
		EXPECT_EQ(Shader(first), "DoFBlurPassHorizontal.px.ot");
		EXPECT_EQ(Shader(second), "DoFBlurPassVertical.px.ot");
		EXPECT_EQ(Shader(composite), "DoFComposite.px.ot");

		EXPECT_EQ(Inputs(coc), std::vector<std::string>{"Source"});
		EXPECT_TRUE(coc->m_bUseDepthInputs);
		EXPECT_EQ(Inputs(first), std::vector<std::string>{"Dof-DepthToCoc PostFx"});
		EXPECT_EQ(Inputs(second), std::vector<std::string>{"Dof-FirstPassBlur PostFx"});
		// The order matters, because an input's position is its slot: the circle of confusion
		// comes first, the blurred image second.
		EXPECT_EQ(Inputs(composite), (std::vector<std::string>{"Dof-DepthToCoc PostFx", "Dof-SecondPassBlur PostFx"}));

		unsigned const outputs = two ? 2 : 1;
		// The blur targets use RGBA12 although Build asks for RGBA16F; the requested format
		// applies to the first and last layers only. The count is asserted first because GetColor
		// is then indexed up to it.
		for (oCPostFxRenderLayer const* blur : {first, second})
		{
			ASSERT_EQ(blur->GetRenderTarget()->GetColorCount(), outputs) << Name(blur);
			EXPECT_EQ(blur->GetRenderTarget()->GetSize(), oCUInt2(640, 360));
			for (unsigned i = 0; i < outputs; ++i)
				EXPECT_EQ(blur->GetRenderTarget()->GetColor(i)->GetPixelFormat(), oSTexturePixelFormat::RGBA12) << Name(blur);
		}
		for (oCPostFxRenderLayer const* full : {coc, composite})
		{
			EXPECT_EQ(full->GetRenderTarget()->GetColor(0)->GetPixelFormat(), oSTexturePixelFormat::RGBA16F) << Name(full);
			EXPECT_EQ(full->GetAutoRenderTargetSizeFactor(), 1.f);
		}
		// The second blur reads the first's buffers, the composite the second's from slot 1.
		oCRenderTarget const* a = first->GetRenderTarget();
		oCRenderTarget const* b = second->GetRenderTarget();
		// Both lengths are asserted before the loop indexes the maps. The composite has one more
		// entry, for the empty slot 0: with two outputs its slots 1 and 2 hold the second blur's
		// colours 0 and 1.
		ASSERT_EQ(second->GetCustomColorMaps().GetLength(), outputs);
		ASSERT_EQ(composite->GetCustomColorMaps().GetLength(), outputs + 1);
		EXPECT_EQ(composite->GetCustomColorMaps()[0].Get(), nullptr) << "slot 0 stays the circle of confusion layer";
		for (unsigned i = 0; i < outputs; ++i)
		{
			EXPECT_EQ(second->GetCustomColorMaps()[i].Get(), a->GetColor(i).Get());
			EXPECT_EQ(composite->GetCustomColorMaps()[i + 1].Get(), b->GetColor(i).Get());
		}
	}
}

TEST_F(DofRenderBloc, ParametersAtCreationAfterSettingsAndAfterAViewChange)
{
	// The height of 1080 drives the pixel radii below: the default radius 0.001 gives 1.08,
	// rounded to 1.
	Build(1920, 1080, false);
	oCPostFxRenderLayer const* coc = m_oDof.GetCocLayer();
	// These values must be present after Init alone, before any settings are applied. They equal
	// the first row of the settings table further down.
	struct
	{
		char const* m_szName;
		float m_fValue;
	} const defaults[] = {{"g_fNearBlurryPlaneZ", 0.f}, {"g_fNearSharpPlaneZ", 1.f}, {"g_fFarSharpPlaneZ", 100.f}, {"g_fFarBlurryPlaneZ", 200.f},
		{"g_fNearNormalize", 1.f}, {"g_fFarNormalize", 0.01f}};
	for (auto const& row : defaults)
		EXPECT_FLOAT_EQ(Float(coc, row.m_szName), row.m_fValue) << row.m_szName;
	EXPECT_EQ(Int(m_oDof.GetFirstBlurLayer(), "g_iMaxCoCRadiusPixels"), 1) << "round(1.08)";
	EXPECT_EQ(Int(m_oDof.GetSecondBlurLayer(), "g_iMaxCoCRadiusPixels"), 1);
	EXPECT_FLOAT_EQ(Float(m_oDof.GetCompositeLayer(), "g_fFarMixFactor"), 10.f);

	oCCamera camera;
	camera.SetNear(0.5f);
	camera.SetFar(300.f);
	m_oDof.Update(camera);
	EXPECT_EQ(Param<oCVec2ShaderParam>(coc, "v2NearFar")->m_tValue, oCVec2(0.5f, 300.f));

	// Normalisations are reciprocals of the ramp widths: planes 2 and 6 give 1/4 = 0.25, planes 20
	// and 25 give 1/5 = 0.2. Widths below 0.001 count as 0.001, so equal planes (0) and inverted
	// ones (2 - 6 = -4) both end at 1000. Pixels are the radius times 1080, rounded to nearest:
	// 10.8 becomes 11, so truncating would fail, and a radius of 0 stays 0 with no minimum of one
	// pixel.
	struct
	{
		float m_fPlanes[4];
		float m_fRadius, m_fFarMix;
		float m_fNearNormalize, m_fFarNormalize;
		int m_iPixels;
		char const* m_szWhy;
	} const rows[] = {
		{{0.f, 1.f, 100.f, 200.f}, 0.001f, 10.f, 1.f, 0.01f, 1, "the defaults"},
		{{0.f, 1.f, 100.f, 200.f}, 0.01f, 10.f, 1.f, 0.01f, 11, "round(10.8)"},
		{{2.f, 6.f, 20.f, 25.f}, 0.f, 3.f, 0.25f, 0.2f, 0, "reciprocal ramp widths"},
		{{4.f, 4.f, 50.f, 50.f}, 0.001f, 10.f, 1000.f, 1000.f, 1, "equal planes: the narrowest ramp, not infinity"},
		{{6.f, 2.f, 50.f, 40.f}, 0.001f, 10.f, 1000.f, 1000.f, 1, "inverted planes: the narrowest ramp"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCDofRenderBlocSettings settings;
		settings.m_fNearBlurryPlaneZ = row.m_fPlanes[0];
		settings.m_fNearSharpPlaneZ = row.m_fPlanes[1];
		settings.m_fFarSharpPlaneZ = row.m_fPlanes[2];
		settings.m_fFarBlurryPlaneZ = row.m_fPlanes[3];
		settings.m_fMaxCocRadius = row.m_fRadius;
		settings.m_fFarMixFactor = row.m_fFarMix;
		m_oDof.ApplySettings(settings);
		// The planes themselves are passed on unchanged, even when inverted; only the
		// normalisations are limited.
		EXPECT_EQ(Float(coc, "g_fNearBlurryPlaneZ"), row.m_fPlanes[0]);
		EXPECT_EQ(Float(coc, "g_fNearSharpPlaneZ"), row.m_fPlanes[1]);
		EXPECT_EQ(Float(coc, "g_fFarSharpPlaneZ"), row.m_fPlanes[2]);
		EXPECT_EQ(Float(coc, "g_fFarBlurryPlaneZ"), row.m_fPlanes[3]);
		EXPECT_FLOAT_EQ(Float(coc, "g_fNearNormalize"), row.m_fNearNormalize);
		EXPECT_FLOAT_EQ(Float(coc, "g_fFarNormalize"), row.m_fFarNormalize);
		EXPECT_EQ(Int(m_oDof.GetFirstBlurLayer(), "g_iMaxCoCRadiusPixels"), row.m_iPixels);
		EXPECT_EQ(Int(m_oDof.GetSecondBlurLayer(), "g_iMaxCoCRadiusPixels"), row.m_iPixels);
		EXPECT_EQ(Float(m_oDof.GetCompositeLayer(), "g_fFarMixFactor"), row.m_fFarMix);
	}

	// A new view size: the radius waits for the next settings.
	oCDofRenderBlocSettings settings;
	settings.m_fMaxCocRadius = 0.01f;
	m_oDof.ApplySettings(settings);
	// Resizes the first blur's target directly and leaves the view at 1920×1080, so the later
	// change from 11 to 5 shows that the height is taken from the target: 540 × 0.01 = 5.4.
	oCRenderTarget* target = m_oDof.GetFirstBlurLayer()->GetRenderTarget();
	target->Lock();
	target->Create(oCUInt2(960, 540));
	target->Unlock();
	m_oDof.Update(camera);
	EXPECT_EQ(Int(m_oDof.GetFirstBlurLayer(), "g_iMaxCoCRadiusPixels"), 11) << "unchanged until ApplySettings";
	m_oDof.ApplySettings(settings);
	EXPECT_EQ(Int(m_oDof.GetFirstBlurLayer(), "g_iMaxCoCRadiusPixels"), 5) << "round(5.4)";

	// Another class, and the active flag, change nothing.
	oCTestFogSettings fog;
	// Settings of an unrelated class must be ignored, not cast to this bloc's own class, so the
	// radius of 5 from the previous call survives.
	m_oDof.ApplySettings(fog);
	EXPECT_EQ(Int(m_oDof.GetFirstBlurLayer(), "g_iMaxCoCRadiusPixels"), 5);
	settings.m_bActive = false;
	m_oDof.ApplySettings(settings);
	EXPECT_TRUE(m_oDof.IsActive()) << "always on";
	m_oDof.ForceDefinitiveDeactivation();
	m_oDof.DisableDefinitiveDeactivationAndReactivate();
	// The pipeline holds just this bloc's four layers, so walking it covers the whole chain.
	for (oIRenderLayer const* layer : m_oPipeline.GetLayers())
		EXPECT_TRUE(layer->IsEnabled()) << "the activation operations leave the layers alone";

	m_oDof.UpdateAutoRenderTargetSizeFactor(0.5f);
	for (oIRenderLayer const* layer : m_oPipeline.GetLayers())
		EXPECT_EQ(layer->GetAutoRenderTargetSizeFactor(), 0.5f) << Name(layer);

	// The pointer is fetched before Destroy, after which the bloc no longer hands out its last
	// layer. The layer objects remain alive in the pipeline until ClearLayers, which is why
	// composite and coc can still be queried below.
	oCPostFxRenderLayer* composite = m_oDof.GetCompositeLayer();
	m_oDof.Destroy();
	EXPECT_EQ(Param<oCFloatShaderParam>(composite, "g_fFarMixFactor"), nullptr) << "Destroy takes back what Init added";
	EXPECT_EQ(Param<oCFloatShaderParam>(coc, "g_fFarNormalize"), nullptr);
	EXPECT_EQ(m_oDof.GrabLastLayer(), nullptr);
}

TEST(DofRenderBlocSettings, BlendAndReset)
{
	// The object a starts from the defaults, so each result is the midpoint between a default and
	// b's value: the far blurry plane is (200 + 100) / 2 = 150 and the mix is (10 + 20) / 2 = 15.
	oCDofRenderBlocSettings a, b;
	b.m_fNearBlurryPlaneZ = 2.f;
	b.m_fNearSharpPlaneZ = 3.f;
	b.m_fFarSharpPlaneZ = 50.f;
	b.m_fFarBlurryPlaneZ = 100.f;
	b.m_fMaxCocRadius = 0.003f;
	b.m_fFarMixFactor = 20.f;
	a.LerpTo(b, 0.5f);
	EXPECT_FLOAT_EQ(a.m_fNearBlurryPlaneZ, 1.f);
	EXPECT_FLOAT_EQ(a.m_fNearSharpPlaneZ, 2.f);
	EXPECT_FLOAT_EQ(a.m_fFarSharpPlaneZ, 75.f);
	EXPECT_FLOAT_EQ(a.m_fFarBlurryPlaneZ, 150.f);
	EXPECT_FLOAT_EQ(a.m_fMaxCocRadius, 0.002f);
	EXPECT_FLOAT_EQ(a.m_fFarMixFactor, 15.f);
	a.LerpTo(b, std::nanf(""));
	EXPECT_FLOAT_EQ(a.m_fFarMixFactor, 15.f) << "a NaN moves nothing";
	// The object holds blended values at this point, so finding the defaults again proves that the
	// reset wrote them.
	a.ResetToDefault();
	EXPECT_EQ(a.m_fNearSharpPlaneZ, 1.f);
	EXPECT_EQ(a.m_fFarBlurryPlaneZ, 200.f);
	EXPECT_EQ(a.m_fMaxCocRadius, 0.001f);
	EXPECT_EQ(a.m_fFarMixFactor, 10.f);
}

// Typed from the saved form: the base's two flags, then the four planes,
// the radius and, from minor version 1, the far mix.
TEST(DofRenderBlocSettings, SavedByPositionWithTheFarMixFromMinorOne)
{
	oExpectClassRegistration({"oCDofRenderBlocSettings", 257681285, "oIRenderPipelineSettings", 1, 1, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCDofRenderBlocSettings>::MetaClass()->GetLabel()), "Dof Settings");
	// Builds the saved text up to and including the base's two flags, with the given version
	// placed on the settings class alone. The object is left open: the caller appends the floats
	// in their saved order and then the closing brace.
	auto head = [](char const* version) {
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oCDofRenderBlocSettings[257681285](") + version +
			   ")<[256747207]\n*Class1=oIRenderPipelineSettings[256747207](1.2)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
			   "*Objects=0\nObject=C0\n{\nb|=1\nb|=1\n";
	};
	oCDofRenderBlocSettings old;
	// Five floats and no sixth: a 1.0 file ends with the radius, so the loader must not try to
	// read a mix, and the member keeps its default of 10.
	ASSERT_TRUE(oTestLoadObject(old, head("1.0") + "f|=2\nf|=3\nf|=40\nf|=80\nf|=0.005\n}\n", false));
	EXPECT_EQ(old.m_fNearBlurryPlaneZ, 2.f);
	EXPECT_EQ(old.m_fFarBlurryPlaneZ, 80.f);
	EXPECT_EQ(old.m_fMaxCocRadius, 0.005f);
	EXPECT_EQ(old.m_fFarMixFactor, 10.f) << "minor 0 keeps the far mix";
	oCDofRenderBlocSettings current;
	// Version 1.1 adds the sixth float, chosen as 4 so that it differs from the default 10.
	ASSERT_TRUE(oTestLoadObject(current, head("1.1") + "f|=2\nf|=3\nf|=40\nf|=80\nf|=0.005\nf|=4\n}\n", false));
	EXPECT_EQ(current.m_fFarMixFactor, 4.f);

	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		// Loads into a fresh object whose defaults (1, 100 and 10) differ from the saved 3, 40 and
		// 4, so fields the loader skipped would be noticed.
		oCDofRenderBlocSettings again;
		ASSERT_TRUE(oTestLoadObject(again, oTestSaveObject(current, binary), binary));
		EXPECT_EQ(again.m_fNearSharpPlaneZ, 3.f);
		EXPECT_EQ(again.m_fFarSharpPlaneZ, 40.f);
		EXPECT_EQ(again.m_fFarMixFactor, 4.f);
		std::string cut = oTestSaveObject(current, binary);
		// The cut object held 40 for the far sharp plane, so finding 100 afterwards shows that a
		// failed load leaves the target's own value in place.
		cut.resize(cut.size() / 2);
		oCDofRenderBlocSettings kept;
		EXPECT_FALSE(oTestLoadObject(kept, cut, binary)) << "half a file is refused";
		EXPECT_EQ(kept.m_fFarSharpPlaneZ, 100.f);

		// Saving accepts the negative radius; the refusal happens on loading. The plane value 7
		// comes before the radius in the stream and has already been read when the radius is
		// rejected, so the 100 expected below means that values are not kept from a load that
		// fails.
		oCDofRenderBlocSettings bad;
		bad.m_fMaxCocRadius = -1.f;
		bad.m_fFarSharpPlaneZ = 7.f;
		oCDofRenderBlocSettings refused;
		// The capture has to begin before the load and is ended by GetCapturedStderr, so the two
		// calls must stay paired in each round of the loop.
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(refused, oTestSaveObject(bad, binary), binary)) << "a negative radius";
		EXPECT_NE(testing::internal::GetCapturedStderr().find("Dof settings"), std::string::npos) << "a clear error";
		EXPECT_EQ(refused.m_fFarSharpPlaneZ, 100.f) << "the defaults kept";
		EXPECT_EQ(refused.m_fMaxCocRadius, 0.001f);
	}
}
