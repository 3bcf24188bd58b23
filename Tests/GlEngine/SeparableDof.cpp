/*
 * Draws a near board and a far wall through one view layer, lets the depth-of-field bloc append
 * its own layers behind it, and reads the last layer back as floats. That image is judged twice:
 * by the contrast of red along the middle row, which tells sharp from blurred, and then, converted
 * to bytes, against the golden. The fixture owns the bloc and the checker textures and lets go of
 * both before the base fixture tears down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "GlSceneFixture.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/PostFx/oDofRenderBloc.h"
#include "Render/Shaders/oShaderParam.h"
#include "Support/TestPng.h"

// The separable depth of field on Mesa (320 x 240): a checkered board 3 m
// ahead stays sharp while a finely checkered wall 40 m away, past the far blurry
// plane, is blurred over the bloc's largest radius. The frame is checked
// against a golden, every channel within 2, at most 0.5 % of the pixels
// off. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGlEngine --gtest_filter='SeparableDof.*'
namespace
{
	constexpr unsigned c_uDofWidth = 320, c_uDofHeight = 240;

	class SeparableDof : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			// A fatal failure inside the base SetUp only returns from that function, so it has to
			// be asked for here before the scene is built.
			if (HasFatalFailure())
				return;
			SetUpScene(oCUInt2(c_uDofWidth, c_uDofHeight));
		}
		void TearDown() override
		{
			// TearDown also runs after a failed SetUp, when there may be no module. The bloc and
			// the textures are members and would otherwise outlive the base teardown.
			if (m_pModule)
			{
				m_oDof.Destroy();
				m_apCheckers.clear();
			}
			GlSceneTest::TearDown();
		}

		// A side × side checker of one-texel squares, nearest filtered.
		oCTexture* Checker(unsigned side)
		{
			oCTResourcePtr<oCTexture> checker = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
			checker->Lock();
			checker->SetDimensions(oCUInt2(side, side));
			checker->SetFilterMode(oSTextureFilterMode::Nearest, oSTextureFilterMode::Nearest);
			uint8_t* pixels = static_cast<uint8_t*>(checker->GetOrAllocPixelsRaw(4, 4));
			for (unsigned i = 0; i < side * side; ++i)
			{
				// Column plus row parity: texel (0,0) is light, (1,0) and (0,1) are dark, (1,1) is
				// light again.
				bool const light = ((i % side) + (i / side)) % 2 == 0;
				pixels[4 * i + 0] = light ? 240 : 20;
				pixels[4 * i + 1] = light ? 230 : 40;
				pixels[4 * i + 2] = light ? 200 : 90;
				pixels[4 * i + 3] = 255;
			}
			checker->Unlock();
			// The vector's reference keeps the texture alive once the local one is gone, so the
			// raw pointer returned stays valid until TearDown.
			m_apCheckers.push_back(checker);
			return checker.Get();
		}
		oCMaterial* CheckerMaterial(unsigned side)
		{
			oCMaterial* m = Material(*Build("u_TexturedUnlit").m_pShader, oCColor(1.f, 1.f, 1.f, 1.f), oCMaterial::AlphaMode::Opaque);
			// The cast is unchecked: u_DiffuseMap has to be a texture parameter of this shader.
			static_cast<oCTextureShaderParam*>(m->GrabParams()._FindParam(oCGfxId("u_DiffuseMap")))->SetValue(oTTexturePtr(Checker(side)));
			return m;
		}

		oCDofRenderBloc m_oDof;
		std::vector<oCTResourcePtr<oCTexture>> m_apCheckers;
	};
}

TEST_F(SeparableDof, AFarWallBlursWhileANearBoardStaysSharpGolden)
{
	// At 3 m a 60 degree view shows 1.73 m either side of the axis, about 69 pixels per metre, so
	// the board's centre lands near column 84 and leaves the right half to the wall.
	Place(Quad(1.f, true), CheckerMaterial(16), oCVec3(-1.1f, 0.f, -3.f));
	Place(Quad(20.f, true), CheckerMaterial(64), oCVec3(0.f, 0.f, -40.f));
	m_oCamera.SetPosition(oCVec3(0.f, 0.f, 0.f));
	m_oCamera.SetLookAt(oCVec3(0.f, 0.f, -1.f));
	m_oCamera.SetHeightFovInDegree(60.f);
	m_oCamera.SetNear(0.5f);
	m_oCamera.SetFar(100.f);
	m_oCamera.SetClearColor(oCColor(0.f, 0.f, 0.f, 1.f));

	oCViewRenderLayer* scene = new oCViewRenderLayer;
	scene->SetName(oCTStrLiteral<char>("Scene"));
	scene->AddDefaultOpaquePass();
	scene->SetCamera(&m_oCamera);
	scene->SetSceneGraph(&m_oGraph);
	oSTexturePixelFormat::Type const format = oSTexturePixelFormat::RGBA8;
	ASSERT_NE(scene->CreateColorsAndDepthRt(m_oView, &format, 1), nullptr);
	m_oPipeline.AddLayer(*scene);
	oIRenderLayer* last = m_oDof.CreateLayers(m_oView, m_oPipeline, *scene, false, oSTexturePixelFormat::RGBA16F);
	ASSERT_NE(last, nullptr);
	// The bloc's last layer is the output, not the scene layer that feeds it.
	last->SetOutput(true);
	m_oDof.Init();
	oCDofRenderBlocSettings settings;
	// The near sharp plane equals the camera's near plane, so no visible surface falls in the near
	// blur. The board at 3 m sits between 0.5 and 10, the wall at 40 m beyond 30.
	settings.m_fNearBlurryPlaneZ = 0.f;
	settings.m_fNearSharpPlaneZ = 0.5f;
	settings.m_fFarSharpPlaneZ = 10.f;
	settings.m_fFarBlurryPlaneZ = 30.f;
	settings.m_fMaxCocRadius = 0.03f; // 7 pixels of 240
	m_oDof.ApplySettings(settings);
	m_oPipeline._ComputeLayersOrdering();
	m_oGraph._UpdateSceneGraph();
	m_oDof.Update(m_oCamera);
	m_oPipeline.Render(m_oView);
	m_oPipeline.Render(m_oView);
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));

	std::vector<float> const image = ReadFloats(static_cast<oCPostFxRenderLayer*>(last)->GetRenderTarget()->GetColor(0).Get());
	// The size must hold before the lambda below indexes four floats per pixel without a bounds
	// check.
	ASSERT_EQ(image.size(), size_t(c_uDofWidth) * c_uDofHeight * 4);
	// The spread of red along a row segment: the checks' contrast there.
	auto contrast = [&](unsigned x0, unsigned x1, unsigned y) {
		float low = 1e9f, high = -1e9f;
		for (unsigned x = x0; x < x1; ++x)
		{
			float const v = image[(size_t(y) * c_uDofWidth + x) * 4];
			low = std::min(low, v);
			high = std::max(high, v);
		}
		return high - low;
	};
	// Red alternates between 240 and 20, a full contrast of 220 / 255 = 0.86, so 0.8 leaves little
	// room for any blur.
	EXPECT_GT(contrast(90, 130, 120), 0.8f) << "the board at 3 m, between the sharp planes, keeps its checks";
	EXPECT_LT(contrast(170, 250, 120), 0.25f) << "the wall at 40 m is blurred to an even grey";
	// The black clear colour alone would pass the upper bound with a contrast of 0; this one rules
	// that out.
	EXPECT_GT(contrast(170, 250, 120), 0.f) << "not a flat fill: the blur follows the checks";

	std::vector<uint8_t> rgba(image.size());
	// Float values may lie outside 0 to 1, and clamping first keeps the cast to a byte from
	// wrapping.
	for (size_t i = 0; i < rgba.size(); ++i)
		rgba[i] = uint8_t(std::lround(std::clamp(image[i], 0.f, 1.f) * 255.f));
	// 0.5 % of 320 x 240 allows 384 differing pixels.
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/SeparableDof.png", rgba, c_uDofWidth, c_uDofHeight, 2, 0.005));
}
