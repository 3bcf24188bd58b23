/*
 * Draws whole frames through a render pipeline and checks the pixels and camera values that come
 * out. Two small layers supply the content: one clears a square to white, the other clears to a
 * colour worked out from the camera and records each frame it draws. A test adds layers to the
 * view's pipeline, has their ordering computed and then renders, in that order. Results are read
 * back from video memory as RGBA8 bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "GlTestTarget.h"
#include "GlslModuleFixture.h"
#include "Basis/oCamera.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"

// The render pipeline's own frames on Mesa: the bloom graph over a scene
// target, and the six faces of a cube map. Regenerate the golden with
//     TARN_REGENERATE_GOLDENS=1 ./TestGlEngine --gtest_filter='GlRenderPipeline.*'
namespace
{
	// Black with one white square (left, bottom, side in pixels, GL rows).
	class oCSquareLayer : public oIRenderLayer
	{
	public:
		oCSquareLayer(int x, int y, int side) : oIRenderLayer(oCTStrLiteral<char>("scene")), m_iX(x), m_iY(y), m_iSide(side) { SetOutput(true); }
		void Render(oCRenderPipeline&, oCGfxView const& view) override
		{
			oIRenderModule& module = *oIRenderModule::GetSingleton();
			module.PrepareRender(*this, view);
			module.Clear(oCColor(0.f, 0.f, 0.f, 1.f), true, true, false);
			// The scissor box confines the second clear to the square, over the black that the
			// full clear has just laid down. It comes off again at the end so that it does not
			// outlive this layer.
			g_pCurrentGlStates->EnableScisors(m_iX, m_iY, m_iSide, m_iSide);
			g_pCurrentGlStates->SetClearColor(oCColor(1.f, 1.f, 1.f, 1.f));
			g_oGl.Clear(GL_COLOR_BUFFER_BIT);
			g_pCurrentGlStates->DisableScisors();
		}
		int m_iX, m_iY, m_iSide;
	};

	// Without a target of its own: clears the view's output to the colour of
	// where the camera looks (each axis from -1..1 to 0..1) and keeps what
	// each frame saw.
	class oCCameraProbeLayer : public oIRenderLayer
	{
	public:
		explicit oCCameraProbeLayer(oCCamera& camera) : oIRenderLayer(oCTStrLiteral<char>("probe")), m_rCamera(camera) { SetOutput(true); }
		void Render(oCRenderPipeline&, oCGfxView const& view) override
		{
			oIRenderModule& module = *oIRenderModule::GetSingleton();
			module.PrepareRender(*this, view);
			// Not normalised: for the cube faces it is a unit axis, while a target three units
			// away gives a component of 3 and a colour outside 0..1, which the RGBA8 output
			// clamps.
			oCVec3 const at = m_rCamera.GetTarget() - m_rCamera.GetPosition();
			module.Clear(oCColor(0.5f + 0.5f * at.m_fX, 0.5f + 0.5f * at.m_fY, 0.5f + 0.5f * at.m_fZ, 1.f), true, true, false);
			m_aFrames.push_back({at, m_rCamera.GetRequiredUp(), m_rCamera.GetHeightFovInDegree(), m_rCamera.GetAspectRatio(), view.GetSize()});
		}
		struct oSFrame
		{
			oCVec3 m_vAt, m_vUp;
			float m_fFov, m_fAspect;
			oCUInt2 m_oViewSize;
		};
		oCCamera& m_rCamera;
		std::vector<oSFrame> m_aFrames;
	};

	class GlRenderPipeline : public GlslModuleTest
	{
	protected:
		void TearDown() override
		{
			// Without a module there is nothing to take apart. Otherwise the module and the view
			// let go of the target before m_pOutput drops its reference, and the flush runs while
			// the module still exists.
			if (m_pModule)
			{
				m_pModule->SetRenderTarget(nullptr);
				m_oView.SetRenderTarget(nullptr);
				m_oView.GrabPipeline().ClearLayers();
				m_oView.GrabPipeline().ReleaseCubemap();
				m_pOutput.Clear();
				oFlushGraphicLibraries();
			}
			GlslModuleTest::TearDown();
		}

		// A colour-only target of that size as the view's output.
		void SetOutput(oCUInt2 const& size)
		{
			m_pOutput = oCRenderTarget::Request(c_rrDynamicResourceRef, oCRscRequest::Default);
			m_pOutput->Lock();
			m_pOutput->Create(size);
			m_pOutput->CreateColor(oSTexturePixelFormat::RGBA8, 0, nullptr);
			m_pOutput->Unlock();
			m_oView.SetSize(size);
			// The view gets the bare pointer and m_pOutput keeps the fixture's reference, so the
			// target has to stay in m_pOutput while the view draws into it.
			m_oView.SetRenderTarget(m_pOutput.Get());
		}

		std::vector<uint8_t> ReadBack(oCTexture& texture)
		{
			oCUInt2 const size = texture.GetSize();
			std::vector<uint8_t> rgba(size_t(size.m_uX) * size.m_uY * 4);
			EXPECT_TRUE(Module().GetTextureBufferFromVideoMemory(texture, rgba.data(), size));
			return rgba;
		}

		oCGfxView m_oView;
		oCTResourcePtr<oCRenderTarget> m_pOutput;
	};
} // namespace

TEST_F(GlRenderPipeline, BloomOfOneBrightSquareMatchesTheGolden)
{
	constexpr unsigned c_uW = 1280, c_uH = 720;
	SetOutput(oCUInt2(c_uW, c_uH));
	oCRenderPipeline& pipeline = m_oView.GrabPipeline();
	// On the quarter grid: each quarter pixel is either all white or all
	// black, so that a glow leaning to one side shows taps off their texels.
	oCSquareLayer* scene = new oCSquareLayer(400, 296, 64);
	// The square covers quarter pixels 100..115 across and 74..89 up, since 400, 296 and 64 all
	// divide by 4. The pipeline owns the layer from here on; the pointer is used until TearDown
	// clears the layers.
	pipeline.AddLayer(*scene);
	pipeline.CreateBloomPostFxGraph(m_oView);
	pipeline._ComputeLayersOrdering();
	ASSERT_EQ(pipeline.GetOrderedLayers().GetLength(), 8u) << "the scene and the seven bloom layers";
	pipeline.Render(m_oView);

	ASSERT_NE(scene->GetRenderTarget(), nullptr);
	EXPECT_EQ(scene->GetRenderTarget()->GetSize(), oCUInt2(c_uW, c_uH)) << "the scene draws at the view's size";
	// The scene and CombineFx are left out of the quarter-size check; the remaining bloom layers
	// must be 320 x 180.
	for (oIRenderLayer const* layer : pipeline.GetLayers())
		if (layer != scene && layer->GetName().Equals(oCTStrLiteral<char>("CombineFx")) == false)
		{
			EXPECT_EQ(layer->GetRenderTarget()->GetSize(), oCUInt2(c_uW / 4, c_uH / 4)) << oTestStr(layer->GetName());
		}

	std::vector<uint8_t> const rgba = ReadBack(*m_pOutput->GetColor(0));
	ASSERT_FALSE(rgba.empty());
	auto pixel = [&](unsigned x, unsigned y, unsigned c) { return int(rgba[(size_t(y) * c_uW + x) * 4 + c]); };
	struct
	{
		unsigned m_uX, m_uY;
		int m_iMin, m_iMax;
		char const* m_szWhy;
	} const probes[] = {
		{432, 328, 255, 255, "inside the square: the scene, saturated"},
		{470, 328, 8, 254, "just right of the square: glow only"},
		{432, 366, 8, 254, "just above it: the vertical blur reached it as well"},
		{1000, 600, 0, 0, "far away: black"},
	};
	// The square fills x 400..463 and y 296..359, so (432, 328) lies at its middle and 470 is the
	// seventh pixel past its right edge. For the glow, the lower bound of 8 catches a blur that
	// never arrived and the upper bound of 254 a square that grew.
	for (auto const& p : probes)
		for (unsigned c = 0; c < 3; ++c)
		{
			EXPECT_GE(pixel(p.m_uX, p.m_uY, c), p.m_iMin) << p.m_szWhy;
			EXPECT_LE(pixel(p.m_uX, p.m_uY, c), p.m_iMax) << p.m_szWhy;
		}
	// 6.5 pixels out from each edge.
	EXPECT_NEAR(pixel(470, 328, 0), pixel(393, 328, 0), 1) << "the glow spreads evenly left and right";
	EXPECT_NEAR(pixel(432, 366, 0), pixel(432, 289, 0), 1) << "and up and down";
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/BloomSquare.png", rgba, c_uW, c_uH, 2, 0.001));
}

TEST_F(GlRenderPipeline, CubemapFacesGetTheSixViews)
{
	// Not square, so that a face drawn at the view's own size would show: the faces must be 48 x
	// 48.
	SetOutput(oCUInt2(48, 32));
	oCCamera camera;
	camera.SetPosition(oCVec3(3.f, 1.f, -2.f));
	camera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
	// Differs from the 90 degrees of a face, so the check after the faces can tell whether the
	// camera got its own angle back.
	camera.SetHeightFovInDegree(50.f);
	oCCameraProbeLayer* probe = new oCCameraProbeLayer(camera);
	oCRenderPipeline& pipeline = m_oView.GrabPipeline();
	pipeline.AddLayer(*probe);
	pipeline._ComputeLayersOrdering();
	pipeline.RenderCubemap(m_oView, camera, oCTString<char>("Probes/"), oCTString<char>("Hall"));

	struct
	{
		oCVec3 m_vAt, m_vUp;
		char const* m_szFace;
	} const faces[] = {
		{oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f), "+X"},
		{oCVec3(-1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f), "-X"},
		{oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 0.f, -1.f), "+Y"},
		{oCVec3(0.f, -1.f, 0.f), oCVec3(0.f, 0.f, 1.f), "-Y"},
		{oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f), "+Z"},
		{oCVec3(0.f, 0.f, -1.f), oCVec3(0.f, 1.f, 0.f), "-Z"},
	};
	ASSERT_EQ(probe->m_aFrames.size(), 6u) << "one frame per face";
	for (unsigned face = 0; face < 6; ++face)
	{
		SCOPED_TRACE(faces[face].m_szFace);
		oCCameraProbeLayer::oSFrame const& frame = probe->m_aFrames[face];
		EXPECT_EQ(frame.m_vAt, faces[face].m_vAt);
		EXPECT_EQ(frame.m_vUp, faces[face].m_vUp);
		EXPECT_EQ(frame.m_fFov, 90.f);
		EXPECT_EQ(frame.m_fAspect, 1.f);
		EXPECT_EQ(frame.m_oViewSize, oCUInt2(48, 48)) << "square, of the view's width";
		oCTexture* colour = pipeline.GetCubemapFace(face);
		ASSERT_NE(colour, nullptr);
		ASSERT_EQ(colour->GetSize(), oCUInt2(48, 48));
		std::vector<uint8_t> const rgba = ReadBack(*colour);
		ASSERT_FALSE(rgba.empty());
		float const expected[3] = {faces[face].m_vAt.m_fX, faces[face].m_vAt.m_fY, faces[face].m_vAt.m_fZ};
		// First, middle and last pixel, each offset a multiple of 4: 0, 4608 and 9212 in 9216
		// bytes. For +X the expected values are 255, 127.5 and 127.5, and the tolerance of 1
		// accepts either rounding of the half.
		for (size_t p : {size_t(0), rgba.size() / 2, rgba.size() - 4})
			for (unsigned c = 0; c < 3; ++c)
				EXPECT_NEAR(rgba[p + c], 127.5f + 127.5f * expected[c], 1.f) << "the face holds its own view";
	}
	EXPECT_EQ(pipeline.GetCubemapFace(6), nullptr);

	// Everything given back: the next frame draws the camera's own view into
	// the view's output.
	EXPECT_EQ(m_oView.GetSize(), oCUInt2(48, 32));
	EXPECT_EQ(m_oView.GetRenderTarget(), m_pOutput.Get());
	EXPECT_EQ(camera.GetHeightFovInDegree(), 50.f);
	EXPECT_EQ(camera.GetTarget(), oCVec3(0.f, 0.f, 0.f));
	// Frame seven comes from an ordinary Render, with the camera at (3, 1, -2) looking at the
	// origin, so the direction is (-3, -1, 2).
	pipeline.Render(m_oView);
	ASSERT_EQ(probe->m_aFrames.size(), 7u);
	EXPECT_EQ(probe->m_aFrames.back().m_vAt, oCVec3(-3.f, -1.f, 2.f));
	EXPECT_EQ(probe->m_aFrames.back().m_oViewSize, oCUInt2(48, 32));
	std::vector<uint8_t> const rgba = ReadBack(*m_pOutput->GetColor(0));
	ASSERT_FALSE(rgba.empty());
	// Red is 0.5 - 1.5 = -1, stored as 0; blue is 0.5 + 1 = 1.5, stored as 255.
	EXPECT_EQ(rgba[0], 0) << "x and y look backwards";
	EXPECT_EQ(rgba[2], 255) << "z forwards, past 1";
}
