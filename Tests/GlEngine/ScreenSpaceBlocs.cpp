#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "GlSceneFixture.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oDistortRenderBloc.h"
#include "Render/PostFx/oDof2RenderBloc.h"
#include "Render/PostFx/oSsaoRenderBloc.h"
#include "Render/PostFx/oSsgiRenderBloc.h"
#include "Render/Scene/oLight.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Serialization/oSerializer.h"
#include "Support/TestPng.h"

// The screen-space blocs on Mesa (320 x 240) over a geometry buffer of a
// floor, a box standing on it and a red wall behind, drawn with the
// geometry-buffer surface shader (a heat-haze pane in front of the wall's
// right edge for the distortion). Each frame is checked against a golden,
// every channel within 2, at most 0.5 % of the pixels off. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGlEngine --gtest_filter='ScreenSpaceBlocs.*'
namespace
{
	constexpr unsigned c_uSsWidth = 320, c_uSsHeight = 240;
	// Rows (from the top) well inside the heat-haze pane.
	constexpr unsigned c_uPaneTop = 52, c_uPaneBottom = 80;

	class ScreenSpaceBlocs : public GlSceneTest
	{
	protected:
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			SetUpScene(oCUInt2(c_uSsWidth, c_uSsHeight));
			Place(Quad(6.f, false), GBufferMaterial(oCColor(0.8f, 0.8f, 0.8f, 1.f), 0.8f, 0.f), oCVec3(0.f, -1.f, -5.f));
			Place(Box(0.5f), GBufferMaterial(oCColor(0.6f, 0.6f, 0.7f, 1.f), 0.8f, 0.f), oCVec3(0.4f, -0.5f, -4.f));
			Place(Quad(3.f, true), GBufferMaterial(oCColor(0.9f, 0.1f, 0.1f, 1.f), 0.8f, 0.f), oCVec3(-1.2f, 2.f, -6.f));
			m_oCamera.SetPosition(oCVec3(0.f, 1.f, 0.f));
			m_oCamera.SetLookAt(oCVec3(0.f, -0.6f, -4.f));
			m_oCamera.SetHeightFovInDegree(60.f);
			m_oCamera.SetNear(0.5f);
			m_oCamera.SetFar(50.f);
			RenderDeferredFrame();
		}
		void TearDown() override
		{
			if (m_pModule)
			{
				m_oSsao.Destroy();
				m_oSsgi.Destroy();
				m_oDof.Destroy();
				m_oDistort.Destroy();
			}
			GlSceneTest::TearDown();
		}

		// A cube of that half size centred on the origin, normals outwards.
		oCMeshBuffer& Box(float half)
		{
			return Mesh([&](oSTriangleMesh& mesh) {
				oCTVector<oSVertex>& v = mesh.SetVertexCount(24);
				oCTVector<oSTriangle>& t = mesh.SetTriangleCount(12);
				oCVec3 const normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
				for (unsigned f = 0; f < 6; ++f)
				{
					oCVec3 const n = normals[f];
					oCVec3 const u = std::fabs(n.m_fY) > 0.5f ? oCVec3(1, 0, 0) : oCVec3(0, 1, 0);
					oCVec3 const w(n.m_fY * u.m_fZ - n.m_fZ * u.m_fY, n.m_fZ * u.m_fX - n.m_fX * u.m_fZ, n.m_fX * u.m_fY - n.m_fY * u.m_fX);
					float const c[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
					for (unsigned i = 0; i < 4; ++i)
					{
						oSVertex& vertex = v[4 * f + i];
						vertex.m_v3Position = oCVec3((n.m_fX + u.m_fX * c[i][0] + w.m_fX * c[i][1]) * half,
							(n.m_fY + u.m_fY * c[i][0] + w.m_fY * c[i][1]) * half, (n.m_fZ + u.m_fZ * c[i][0] + w.m_fZ * c[i][1]) * half);
						vertex.m_v3Normal = n;
						vertex.m_v2TexCoord = oCVec2(c[i][0] > 0 ? 1.f : 0.f, c[i][1] > 0 ? 1.f : 0.f);
					}
					// u × w = n: counter-clockwise seen from outside.
					t[2 * f] = oSTriangle(4 * f, 4 * f + 1, 4 * f + 2);
					t[2 * f + 1] = oSTriangle(4 * f + 2, 4 * f + 3, 4 * f);
				}
			});
		}
		oCTexture* Depth() const { return m_pBase->GetRenderTarget()->GetDepth().Get(); }
		// The layer drawn as an output, the blocs' parameters published, two frames.
		void Draw(oIRenderPipelineBloc& bloc, oIRenderLayer& last)
		{
			last.SetOutput(true);
			m_oPipeline._ComputeLayersOrdering();
			bloc.Update(m_oCamera);
			m_pFrameGraph->_UpdateSceneGraph();
			m_oPipeline.Render(m_oView);
			m_oPipeline.Render(m_oView);
			EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
		}
		// The frame as an image.
		static std::vector<uint8_t> Bytes(std::vector<float> const& image)
		{
			std::vector<uint8_t> rgba(image.size());
			for (size_t i = 0; i < rgba.size(); ++i)
				rgba[i] = uint8_t(std::lround(std::clamp(image[i], 0.f, 1.f) * 255.f));
			return rgba;
		}
		// The mean red of a box of pixels.
		static float Mean(std::vector<float> const& image, unsigned x0, unsigned y0, unsigned x1, unsigned y1)
		{
			double sum = 0.;
			for (unsigned y = y0; y < y1; ++y)
				for (unsigned x = x0; x < x1; ++x)
					sum += image[(size_t(y) * c_uSsWidth + x) * 4];
			return float(sum / double((x1 - x0) * (y1 - y0)));
		}

		// The largest step of green between neighbours of a row segment (y
		// from the image's top; the targets' rows are bottom first).
		static float Edge(std::vector<float> const& image, unsigned x0, unsigned x1, unsigned y)
		{
			float largest = 0.f;
			size_t const row = size_t(c_uSsHeight - 1 - y) * c_uSsWidth;
			for (unsigned x = x0; x + 1 < x1; ++x)
				largest = std::max(largest, std::fabs(image[(row + x + 1) * 4 + 1] - image[(row + x) * 4 + 1]));
			return largest;
		}

		oCSsaoRenderBloc m_oSsao;
		oCSsgiRenderBloc m_oSsgi;
		oCDof2RenderBloc m_oDof;
		oCDistortRenderBloc m_oDistort;
	};
}

TEST_F(ScreenSpaceBlocs, OcclusionDarkensTheContactGolden)
{
	oCSsaoRenderBlocInitParam param{oTTexturePtr(Depth())};
	oIRenderLayer* last = m_oSsao.CreateLayers(m_oView, m_oPipeline, *m_pBase, param);
	ASSERT_NE(last, nullptr);
	m_oSsao.Init();
	oCSsaoRenderBlocSettings settings;
	settings.m_fRadius = 0.5f;
	settings.m_fPower = 1.5f;
	settings.m_fBlurRadius = 1.f;
	m_oSsao.ApplySettings(settings);
	Draw(m_oSsao, *last);
	std::vector<float> const image = ReadFloats(last->GetRenderTarget()->GetColor(0).Get());
	ASSERT_EQ(image.size(), size_t(c_uSsWidth) * c_uSsHeight * 4);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/Ssao.png", Bytes(image), c_uSsWidth, c_uSsHeight, 2, 0.005));
	float const open = Mean(image, 20, 210, 60, 230);
	EXPECT_GT(open, 0.9f) << "open floor near the camera is unoccluded";
	float darkest = 1.f;
	for (unsigned y = 0; y < c_uSsHeight; ++y)
		for (unsigned x = 0; x < c_uSsWidth; ++x)
			darkest = std::min(darkest, image[(size_t(y) * c_uSsWidth + x) * 4]);
	EXPECT_LT(darkest, 0.7f) << "the box's foot on the floor is darkened";

	// Switched off, the target is exactly white.
	oCSsaoRenderBlocSettings off = settings;
	off.m_bActive = false;
	m_oSsao.ApplySettings(off);
	Draw(m_oSsao, *last);
	std::vector<float> const white = ReadFloats(last->GetRenderTarget()->GetColor(0).Get());
	EXPECT_TRUE(std::all_of(white.begin(), white.end(), [](float v) { return v == 1.f; })) << "no occlusion at all";
}

TEST_F(ScreenSpaceBlocs, IndirectLightTintsTheFloorBesideTheWallGolden)
{
	// A white ambient light: the wall's lit colour is its red albedo.
	oC3dAmbientLight& ambient = Light<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f), oCColor(1.f, 1.f, 1.f, 1.f));
	ambient.m_eRenderPipeline = oSLightRenderPipeline::Deferred;
	// The maps and the five shaders the game passes.
	oCSsgiRenderBlocInitParam param{oTTexturePtr(Depth())};
	param.m_pInputMap1 = m_pBase->GetRenderTarget()->GetColor(2);
	param.m_pInputMap2 = m_pLights->GetRenderTarget()->GetColor(0);
	param.m_pInputMap3 = m_pBase->GetRenderTarget()->GetColor(0);
	param.m_oRayShader = oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_SsgiRayFx_RawN.px.ot"));
	param.m_oTemporalFilterShader = oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_SsgiTemporalFilteringFx_RawN.px.ot"));
	param.m_oHistoryShader = oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_History.px.ot"));
	param.m_oBlurShader = oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_EdgeAware_Directional_Gaussian_Blur.px.ot"));
	param.m_oFinalBlurShader = oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_SsgiBlurFx_RawN.px.ot"));
	// The blue-noise tile as the build cooked it: this archive holds sources only.
	std::string const noise = "_Cooking/@shaders/HDR_L_0.png.Texture.gen";
	std::filesystem::create_directories(m_sRoot + "_Cooking/@shaders");
	ASSERT_TRUE(std::filesystem::copy_file(std::string(TARN_RESOURCES "/") + noise, m_sRoot + noise));
	oIRenderLayer* last = m_oSsgi.CreateLayers(m_oView, m_oPipeline, *m_pLights, param, 1.f);
	ASSERT_NE(last, nullptr);
	m_oSsgi.Init();
	oCSsgiRenderBlocSettings settings;
	settings.m_uKernelCount = 4;
	settings.m_uTapsPerRay = 2;
	settings.m_fPower = 1.f;
	settings.m_v2RadiusMinMax = oCVec2(0.1f, 1.5f);
	settings.m_uBlurKernelSize = 4;
	m_oSsgi.ApplySettings(settings);
	// The camera published before every frame: the temporal filter reprojects the last.
	last->SetOutput(true);
	m_oPipeline._ComputeLayersOrdering();
	for (unsigned frame = 0; frame < 3; ++frame)
	{
		m_oSsgi.Update(m_oCamera);
		m_pFrameGraph->_UpdateSceneGraph();
		m_oPipeline.Render(m_oView);
	}
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	std::vector<float> const image = ReadFloats(last->GetRenderTarget()->GetColor(0).Get());
	ASSERT_EQ(image.size(), size_t(c_uSsWidth) * c_uSsHeight * 4);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/Ssgi.png", Bytes(image), c_uSsWidth, c_uSsHeight, 2, 0.005));
	// Red over green of the floor beside the wall's foot, then of the open
	// floor near the camera (rows from the top).
	auto tint = [&](unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
		double red = 0., green = 0.;
		for (unsigned y = y0; y < y1; ++y)
			for (unsigned x = x0; x < x1; ++x)
			{
				size_t const i = (size_t(c_uSsHeight - 1 - y) * c_uSsWidth + x) * 4;
				red += image[i];
				green += image[i + 1];
			}
		return red - green;
	};
	EXPECT_GT(tint(30, 104, 140, 116) / (110. * 12.), 0.02) << "the floor by the wall gathers its red";
	EXPECT_LT(std::fabs(tint(20, 210, 60, 230)) / (40. * 20.), 0.01) << "the open floor near the camera gathers nothing red";
}

TEST_F(ScreenSpaceBlocs, DepthOfFieldBlursPastTheFarRampGolden)
{
	std::vector<float> const sharp = ReadFloats(m_pBase->GetRenderTarget()->GetColor(0).Get());
	oIRenderLayer* last = m_oDof.CreateLayers(m_oView, m_oPipeline, *m_pBase, oTTexturePtr(Depth()), oSTexturePixelFormat::RGBA16F);
	ASSERT_NE(last, nullptr);
	m_oDof.UpdateAutoRenderTargetSizeFactor(1.f);
	m_oDof.Init();
	oCDof2RenderBlocSettings settings;
	settings.m_fNearWeight = 1.f;
	settings.m_fNearBlurryPlaneZ = 0.f;
	settings.m_fNearSharpPlaneZ = 0.5f;
	settings.m_fFarSharpPlaneZ = 5.f;
	settings.m_fFarBlurryPlaneZ = 5.6f;
	settings.m_fMaxBlurSize = 6.f;
	m_oDof.ApplySettings(settings);
	Draw(m_oDof, *last);
	std::vector<float> const image = ReadFloats(last->GetRenderTarget()->GetColor(0).Get());
	ASSERT_EQ(image.size(), sharp.size());
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/Dof.png", Bytes(image), c_uSsWidth, c_uSsHeight, 2, 0.005));
	double drift = 0.;
	for (unsigned y = 100; y < 140; ++y)
		for (unsigned x = 165; x < 195; ++x)
			drift += std::fabs(image[(size_t(c_uSsHeight - 1 - y) * c_uSsWidth + x) * 4] - sharp[(size_t(c_uSsHeight - 1 - y) * c_uSsWidth + x) * 4]);
	EXPECT_LT(drift / (40. * 30.), 0.01) << "the box at 4 m, in the sharp band, stays as it was";
	EXPECT_LT(Edge(image, 200, 245, 40), 0.5f * Edge(sharp, 200, 245, 40)) << "the wall's edge at 6 m, past the far ramp, is blurred";
}

TEST_F(ScreenSpaceBlocs, DistortionWithNothingDistortingGivesTheFrameBack)
{
	oIRenderLayer* last = m_oDistort.CreateLayers(m_oView, m_oPipeline, *m_pBase, oSTexturePixelFormat::RGBA12);
	ASSERT_NE(last, nullptr);
	m_oDistort.SetRenderCamera(&m_oCamera);
	m_oDistort.SetCullingCamera(&m_oCamera);
	m_oDistort.Init();
	// Nothing distorting: an opaque black buffer and the frame as it is.
	Draw(m_oDistort, *last);
	std::vector<float> const sharp = ReadFloats(m_pBase->GetRenderTarget()->GetColor(0).Get());
	std::vector<float> const buffer = ReadFloats(m_oDistort.GetDistortionLayer()->GetRenderTarget()->GetColor(0).Get());
	for (size_t i = 0; i < buffer.size(); ++i)
		ASSERT_EQ(buffer[i], (i & 3) == 3 ? 1.f : 0.f) << i;
	std::vector<float> const same = ReadFloats(last->GetRenderTarget()->GetColor(0).Get());
	ASSERT_EQ(same.size(), sharp.size());
	EXPECT_EQ(Bytes(same), Bytes(sharp)) << "pixel-equal to the input";
}

TEST_F(ScreenSpaceBlocs, DistortionBendsTheWallEdgeThroughAHeatHazePaneGolden)
{
	// The game's heat-haze material: its shader built from the sources, the
	// rest (forced pass, parameters, no shadows) as the content file says.
	oCMaterial* haze = Material(*Build("u_HeatHaze").m_pShader, oCColor(1.f, 1.f, 1.f, 1.f), oCMaterial::AlphaMode::Blend);
	ASSERT_TRUE(oISerializable::LoadContentFromFile(*haze, oCTStrLiteral<char>(TARN_RESOURCES "/Materials/HeatHaze.mat.ot"), false));
	haze->m_pShader = Build("u_HeatHaze").m_pShader;
	EXPECT_EQ(oTestStr(haze->GetForceRenderPassName()), "Distortion");
	// An upright pane between the camera and the wall's right edge.
	Place(Quad(0.6f, true), haze, oCVec3(1.5f, 0.3f, -5.5f));

	oIRenderLayer* last = m_oDistort.CreateLayers(m_oView, m_oPipeline, *m_pBase, oSTexturePixelFormat::RGBA12);
	ASSERT_NE(last, nullptr);
	m_oDistort.SetRenderCamera(&m_oCamera);
	m_oDistort.SetCullingCamera(&m_oCamera);
	m_oDistort.SetSceneGraph(m_pFrameGraph);
	m_oDistort.Init();
	// As in the game pipeline, the distortions come from the base layer's
	// walk of the graph, whose parser then takes forced passes of any layer
	// (its own parser would drop the pane: the pass is another layer's).
	m_oDistort.GetDistortionLayer()->TransferAutoPassExtractionTo(*m_pBase, true);
	Draw(m_oDistort, *last);

	oCRenderPass* pass = m_oDistort.GetDistortionLayer()->FindPassByName(oCTStrLiteral<char>("Distortion"));
	ASSERT_NE(pass, nullptr);
	EXPECT_EQ(haze->GetForceRenderPass(m_oPipeline), pass) << "the material's forced pass is the bloc's";
	std::vector<float> const buffer = ReadFloats(m_oDistort.GetDistortionLayer()->GetRenderTarget()->GetColor(0).Get());
	size_t bent = 0;
	for (size_t i = 0; i < buffer.size(); i += 4)
		bent += buffer[i] != 0.f || buffer[i + 1] != 0.f;
	EXPECT_GT(bent, 1000u) << "the pane wrote its offsets into the buffer";

	std::vector<float> const sharp = ReadFloats(m_pBase->GetRenderTarget()->GetColor(0).Get());
	std::vector<float> const image = ReadFloats(last->GetRenderTarget()->GetColor(0).Get());
	ASSERT_EQ(image.size(), sharp.size());
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/Distortion.png", Bytes(image), c_uSsWidth, c_uSsHeight, 2, 0.005));
	// The column of the wall's right edge on a row (rows from the top), right
	// of the box: the largest colour step between neighbours.
	auto edge = [&](std::vector<float> const& frame, unsigned y) {
		size_t const row = size_t(c_uSsHeight - 1 - y) * c_uSsWidth;
		unsigned at = 0;
		float largest = 0.f;
		for (unsigned x = 212; x + 1 < 300; ++x)
		{
			float step = 0.f;
			for (unsigned c = 0; c < 3; ++c)
				step += std::fabs(frame[(row + x + 1) * 4 + c] - frame[(row + x) * 4 + c]);
			if (step > largest)
				largest = step, at = x;
		}
		return int(at);
	};
	int bend = 0;
	for (unsigned y = c_uPaneTop; y < c_uPaneBottom; ++y)
		bend = std::max(bend, std::abs(edge(image, y) - edge(sharp, y)));
	EXPECT_GE(bend, 4) << "seen through the pane the edge moves";
	// Above and below the pane the frame is the input.
	for (unsigned y : {0u, 10u, 20u, 100u})
		EXPECT_EQ(edge(image, y), edge(sharp, y)) << y;
}
