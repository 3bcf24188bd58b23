// A terrain on Mesa through the deferred path: hills of 256 × 256 points
// over 64 × 64 m in 16 tiles of the tiled height mesh with the cooked test
// terrain material (two floors blended by a painted path of ground colour),
// a limiter cutting one tile out, cooked stones scattered where a mask layer
// is painted, lit by placed ambient and directional lights at 320 × 240.
// The frame matches Terrain.png within 2 per channel on all but 0.5 % of
// the pixels; a painted stroke refills only the tile it touches. The same
// terrain with grass among the stones matches Grass.png alike; frames half
// a second apart differ only where grass stands in the wind, and not at all
// without wind; a box in the top view bends the blades around it.
// Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestGame --gtest_filter='TerrainFrames.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Lights/oLightGo.h"
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oBasicHeightMapLimiterGo.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Game/Terrain/oHmGrassTiledGenerator.h"
#include "Game/Terrain/oHmTileGenerators.h"
#include "Basis/oWeatherSceneContext.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Views/oViewRenderLayer.h"
#include "GlEngine/GlSceneFixture.h"
#include "Resource/oArchive.h"
#include "Spatial/oTriangleMesh.h"
#include "PlacedLights.h"
#include "Support/SceneRunner.h"
#include "Support/TestPng.h"
#include "HmTestParts.h"

namespace
{
	constexpr unsigned c_uTerrainWidth = 320;
	constexpr unsigned c_uTerrainHeight = 240;
	constexpr unsigned c_uPoints = 256;
	constexpr float c_fSize = 64.f;

	float oTerrainHeight(unsigned x, unsigned z)
	{
		float const fx = float(x), fz = float(z);
		// Rolling hills rising toward the back (low z).
		return 2.5f * std::sin(fx * 0.045f) * std::cos(fz * 0.038f) + 1.5f * std::sin((fx + fz) * 0.02f) + 0.03f * float(c_uPoints - z);
	}

	class TerrainFrames : public GlSceneTest
	{
	protected:
		// The cooked tree beside the shader sources the fixture copies.
		void WriteProbes() override
		{
			std::filesystem::path const from(TARN_RESOURCES);
			std::filesystem::create_directories(m_sRoot + "_Cooking");
			for (char const* folder : {"Meshes", "Materials", "Textures", "Levels"})
			{
				std::filesystem::copy(from / folder, m_sRoot + folder, std::filesystem::copy_options::recursive);
				std::filesystem::copy(from / "_Cooking" / folder, m_sRoot + "_Cooking/" + folder, std::filesystem::copy_options::recursive);
			}
		}
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			g_oLibraryManager.Init(g_oArchiveManager);
			SetUpScene(oCUInt2(c_uTerrainWidth, c_uTerrainHeight));
			m_pLevel = std::make_unique<oCGameLevel>();
			m_pRun = std::make_unique<oCSceneRunner>();
			m_pFrameGraph = &m_pRun->GrabScene().GrabSceneGraph();
		}
		void TearDown() override
		{
			m_oPipeline.ClearLayers();
			m_pRun.reset();
			m_pLevel.reset();
			g_oLibraryManager.ShutDown();
			GlSceneTest::TearDown();
		}

		// Heights, a red path of ground colour, a mask of stones on the
		// left half; the surface and the stones as generators.
		oCBasicHeightMapGo& Terrain(oIHmGenerator* extra = nullptr)
		{
			oCBasicHeightMapGo* hm = oNew<oCBasicHeightMapGo>();
			hm->SetGoName(oCTStrLiteral<char>("Terrain"));
			hm->SetInitialPos(oCVec3(-32.f, -2.f, -32.f));
			EXPECT_TRUE(hm->SetSize(oCVec2(c_fSize, c_fSize)));
			size_t const n = size_t(c_uPoints) * c_uPoints;
			std::vector<float> heights(n);
			std::vector<oCColor4u> ground(n);
			std::vector<unsigned char> mask(n);
			for (unsigned z = 0; z < c_uPoints; ++z)
				for (unsigned x = 0; x < c_uPoints; ++x)
				{
					size_t const i = x + size_t(c_uPoints) * z;
					heights[i] = oTerrainHeight(x, z);
					float const path = std::fabs(float(x) - 0.6f * float(z) - 60.f);
					ground[i] = oCColor4u(path < 14.f ? 255 : path < 20.f ? 128
																		  : 0,
						0, 0, 0);
					mask[i] = x < 110 && path > 20.f ? 255 : 0;
				}
			oCHmInputLayerHeight* h = oHmNewOwned<oCHmInputLayerHeight>();
			EXPECT_TRUE(h->SetHeights(oCUInt2(c_uPoints, c_uPoints), oCTBuffer<float const>(heights.data(), unsigned(n))));
			oCHmInputLayerColor* c = oHmNewOwned<oCHmInputLayerColor>();
			EXPECT_TRUE(c->SetColors(oCUInt2(c_uPoints, c_uPoints), oCTBuffer<oCColor4u const>(ground.data(), unsigned(n))));
			oCHmInputLayerByteColorChannel* m = oHmNewOwned<oCHmInputLayerByteColorChannel>();
			EXPECT_TRUE(m->SetBytes(oCUInt2(c_uPoints, c_uPoints), oCTBuffer<unsigned char const>(mask.data(), unsigned(n))));
			hm->GrabInputLayers().AddCopy(h);
			hm->GrabInputLayers().AddCopy(c);
			hm->GrabInputLayers().AddCopy(m);
			m_pSurface = oHmNewOwned<oCHmGeneratorTileMesh>();
			m_pSurface->SetName(oCTStrLiteral<char>("Surface"));
			m_pStones = oHmNewOwned<oCHmGeneratorTileGeom>();
			m_pStones->SetName(oCTStrLiteral<char>("Stones"));
			m_pStones->m_rGeometry = oCResourceRef(oCTStrLiteral<char>("Meshes"), oCTStrLiteral<char>("Stone.meshsrc"));
			m_pStones->m_fDensity = 0.06f;
			m_pStones->m_oScale = oCFloatInterval(0.6f, 1.4f);
			m_pStones->m_oYaw = oCFloatInterval(0.f, 6.2831853f);
			m_pStones->GrabMaskSelector() = oCHmInputLayerSelector(2, 0);
			hm->GrabGenerators().AddCopy(m_pSurface);
			hm->GrabGenerators().AddCopy(m_pStones);
			if (extra)
				hm->GrabGenerators().AddCopy(extra);
			hm->SetupAll();
			m_pLevel->AddGameObject(*hm);
			return *hm;
		}

		// An ambient light and a low sun placed in the level, which then joins
		// the scene.
		void RegisterUnderPlacedLights()
		{
			oCAmbientLightGo& ambient = oTestPlacedLight<oCAmbientLightGo>(*m_pLevel, "Ambient", oCVec3(0.f, 10.f, 0.f), oCColor(0.45f, 0.5f, 0.6f, 1.f), 1.2f);
			oCDirectionnalLightGo& sun = oTestPlacedLight<oCDirectionnalLightGo>(*m_pLevel, "Sun", oCVec3(0.f, 30.f, 0.f), oCColor(1.f, 0.95f, 0.85f, 1.f), 3.5f);
			sun.SetInitialRot(oCQuaternion::FromAtAndUp(oCVec3(-0.5f, -1.f, -0.4f) * (1.f / std::sqrt(1.41f)), oCVec3(0.f, 0.f, -1.f)));
			m_pRun->AddLevel(*m_pLevel);
			ambient.SetVisible(true);
			sun.SetVisible(true);
		}
		void LookAtTheHills()
		{
			m_oCamera.SetPosition(oCVec3(0.f, 22.f, 42.f));
			m_oCamera.SetLookAt(oCVec3(0.f, 0.f, -4.f));
			m_oCamera.SetHeightFovInDegree(50.f);
			m_oCamera.SetNear(0.5f);
			m_oCamera.SetFar(200.f);
		}

		std::unique_ptr<oCGameLevel> m_pLevel; // outlives the run, which takes it out
		std::unique_ptr<oCSceneRunner> m_pRun;
		oCHmGeneratorTileMesh* m_pSurface = nullptr; // owned by the terrain
		oCHmGeneratorTileGeom* m_pStones = nullptr;
	};
} // namespace

TEST_F(TerrainFrames, HillsGroundColoursHoleAndStonesUnderPlacedLights)
{
	oCBasicHeightMapGo& hm = Terrain();
	// Tile (2, 1) spans x 0 to 16.25 and z -16 to 0.25 in the world.
	oCBasicHeightMapLimiterGo* hole = oNew<oCBasicHeightMapLimiterGo>();
	hole->SetInitialPos(oCVec3(8.f, 0.f, -8.f));
	hole->Scale(oCVec3(1.8f, 1.f, 1.8f));
	m_pLevel->AddGameObject(*hole);
	RegisterUnderPlacedLights();

	ASSERT_EQ(m_pSurface->GetTiles().GetLength(), 16u);
	ASSERT_NE(m_pSurface->GetMaterialInstance(0).Get(), nullptr) << "the cooked test terrain material";
	ASSERT_NE(m_pStones->GetSourceMesh(), nullptr) << "the cooked stone";
	EXPECT_FALSE(m_pSurface->GetTiles()[6].m_pNode->IsVisible()) << "the limiter's tile";
	unsigned stones = 0;
	for (oSHmGeneratorMeshInfo const& t : m_pStones->GetTiles())
		stones += t.m_pMeshBuffer->GetMeshes().GetSingle().GetNbVertices() / m_pStones->GetSourceMesh()->GetNbVertices();
	EXPECT_GT(stones, 20u);

	LookAtTheHills();
	RenderDeferredFrame();
	std::string const golden = std::string(TARN_TEST_DATA) + "/Terrain.png";
	EXPECT_TRUE(oTestMatchGoldenPngWithin(golden, LitImage(), c_uTerrainWidth, c_uTerrainHeight, 2, 0.005));
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));

	// A stroke of 16 × 16 points inside tile (1, 1), then the terrain told:
	// a mark left in every filled tile shows which were filled again (the
	// cut tile 6 was never filled).
	for (oSHmGeneratorMeshInfo const& t : m_pSurface->GetTiles())
		if (t.m_pMeshBuffer->GetMeshes().GetSingle().GetNbVertices())
			t.m_pMeshBuffer->GrabMeshes().GrabSingle().m_aVertices[0].m_v2TexCoord = oCVec2(-7.f, -7.f);
	oCHmInputLayerHeight& heights = *static_cast<oCHmInputLayerHeight*>(hm.GrabInputLayers()[0]);
	for (unsigned z = 72; z < 88; ++z)
		for (unsigned x = 72; x < 88; ++x)
			heights.GrabHeights()[x + c_uPoints * z] += 3.f;
	heights.InvalidateRect(oCIntRect(72, 72, 16, 16));
	hm.InputModified(0);
	for (unsigned i = 0; i < 16; ++i)
	{
		if (i == 6)
		{
			EXPECT_EQ(m_pSurface->GetTiles()[i].m_pMeshBuffer->GetMeshes().GetSingle().GetNbVertices(), 0u);
			continue;
		}
		oCVec2 const mark = m_pSurface->GetTiles()[i].m_pMeshBuffer->GetMeshes().GetSingle().m_aVertices[0].m_v2TexCoord;
		EXPECT_EQ(mark == oCVec2(-7.f, -7.f), i != 5) << "tile " << i;
	}
	EXPECT_FLOAT_EQ(m_pSurface->GetTiles()[5].m_pMeshBuffer->GetMeshes().GetSingle().m_aVertices[65 * 16 + 16].m_v3Position.m_fY,
		oTerrainHeight(80, 80) + 3.f)
		<< "the raised point";
	// The marks go before the frame.
	hm.GenMeshes(oCHmGenerationOptions{true, false});
	RenderDeferredFrame();
	std::vector<uint8_t> const raised = LitImage();
	std::vector<uint8_t> before;
	unsigned w = 0, h = 0;
	ASSERT_TRUE(oTestReadPng(golden, before, w, h));
	ASSERT_EQ(before.size(), raised.size());
	size_t changed = 0;
	for (size_t i = 0; i < raised.size(); ++i)
		changed += std::abs(int(raised[i]) - int(before[i])) > 8;
	EXPECT_GT(changed, 50u) << "the raised patch shows";
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}

namespace
{
	oCRenderPipeline* s_pGrassFramesPipeline = nullptr;
	oCRenderPipeline* oGrassFramesPipeline() { return s_pGrassFramesPipeline; }

	// Pixels that differ between two frames by more than 8 on a channel.
	std::vector<bool> oChangedPixels(std::vector<uint8_t> const& a, std::vector<uint8_t> const& b)
	{
		std::vector<bool> changed(a.size() / 4, false);
		for (size_t i = 0; i < a.size() && i < b.size(); ++i)
			if (std::abs(int(a[i]) - int(b[i])) > 8)
				changed[i / 4] = true;
		return changed;
	}
	size_t oCount(std::vector<bool> const& v) { return size_t(std::count(v.begin(), v.end(), true)); }
} // namespace

TEST_F(TerrainFrames, GrassInTheWindAndUnderTheTopView)
{
	oCHeightMapGrassTiledGenerator* grass = oHmNewOwned<oCHeightMapGrassTiledGenerator>();
	grass->SetName(oCTStrLiteral<char>("Grass"));
	grass->GrabMaterialRef(0) = oCTResourceRef<oCMaterial>(oCTStrLiteral<char>("Materials"), oCTStrLiteral<char>("TerrainGrass.mat.ot"));
	grass->GrabMaskSelector() = oCHmInputLayerSelector(2, 0); // among the stones
	grass->GrabSettings().SetDensity(24.f);
	grass->m_fBladeHeight = 0.6f;
	grass->m_fWidthRatio = 0.12f;
	grass->m_uNbQuad = 2;
	oCWeatherSceneContext weather;
	m_pRun->GrabScene().AddSceneContext(weather);
	Terrain(grass);
	RegisterUnderPlacedLights();
	ASSERT_NE(grass->GetMaterialInstance(0).Get(), nullptr) << "the cooked grass material";
	ASSERT_EQ(grass->GetTiles().GetLength(), 1u) << "⌊√(64² · 24 / 32000)⌋";
	EXPECT_GT(grass->GetTiles()[0].m_pMeshBuffer->GetMeshes().GetSingle().GetNbVertices(), 20000u);

	// The top view: a camera straight down over the terrain, drawing a graph
	// of its own, cleared to the grey that means "nothing".
	oCSceneGraph topGraph;
	oCCamera topCamera;
	topCamera.SetPosition(oCVec3(0.f, 60.f, 0.f));
	topCamera.SetLookAt(oCVec3(0.f, 0.f, -8.f)); // nearly down: a vertical view has no side
	topCamera.SetHeightFovInDegree(60.f);
	topCamera.SetNear(1.f);
	topCamera.SetFar(120.f);
	topCamera.SetClearColor(oCColor(0.5f, 0.5f, 0.5f, 1.f));
	oCViewRenderLayer* top = new oCViewRenderLayer;
	top->SetName(oCTStrLiteral<char>("Top View Layer"));
	top->AddDefaultOpaquePass();
	top->SetCamera(&topCamera);
	top->SetSceneGraph(&topGraph);
	ASSERT_NE(top->CreateColorAndDepthRt(oCUInt2(256, 256), oSTexturePixelFormat::RGBA8, 1), nullptr);
	m_oPipeline.AddLayer(*top);
	s_pGrassFramesPipeline = &m_oPipeline;
	oSetMainViewPipelineFinder(&oGrassFramesPipeline);
	oCFloatShaderParam* time = oIRenderModule::GetSingleton() ? oIRenderModule::GetSingleton()->GetTimeParam() : nullptr;
	ASSERT_NE(time, nullptr);
	LookAtTheHills();
	auto frame = [&](float seconds, bool wind) {
		weather.m_oEnvironment = {oCVec3(1.f, 0.f, 0.4f), 0.7f, 3.f, wind};
		time->SetValue(seconds);
		grass->Update(oSTime());
		RenderDeferredFrame();
		return LitImage();
	};

	std::vector<uint8_t> still = frame(0.f, false);
	// The top view is drawn before the geometry buffer that reads it.
	m_pBase->AddInputDependency(*top);
	m_oPipeline._ComputeLayersOrdering();
	still = frame(0.f, false);
	std::string const golden = std::string(TARN_TEST_DATA) + "/Grass.png";
	EXPECT_TRUE(oTestMatchGoldenPngWithin(golden, still, c_uTerrainWidth, c_uTerrainHeight, 2, 0.005));
	EXPECT_EQ(frame(0.5f, false), still) << "without wind the blades stand still";

	std::vector<uint8_t> const windy0 = frame(0.f, true), windy1 = frame(0.5f, true);
	grass->SetVisible(false);
	std::vector<uint8_t> const bare = frame(0.f, true);
	grass->SetVisible(true);
	std::vector<bool> const moved = oChangedPixels(windy0, windy1);
	std::vector<bool> const grass0 = oChangedPixels(windy0, bare), grass1 = oChangedPixels(windy1, bare);
	EXPECT_GT(oCount(moved), 200u) << "the wind moves the blades";
	size_t outside = 0;
	for (size_t i = 0; i < moved.size(); ++i)
		outside += moved[i] && !grass0[i] && !grass1[i];
	EXPECT_EQ(outside, 0u) << "only where grass stands";

	// A box in the top view over the grass west of the path: the blades
	// around it bend, the rest stays.
	oCMeshBuffer& cube = Mesh([](oSTriangleMesh& mesh) {
		mesh.BuildBox(oCVec3(-1.5f, -1.5f, -1.5f), oCVec3(1.5f, 1.5f, 1.5f), oCColor(1.f, 1.f, 1.f, 1.f), true);
	});
	oCGraphic3dObject* box = oNew<oCGraphic3dObject>();
	box->SetGeometry(Geometry(cube, GBufferMaterial(oCColor(1.f, 1.f, 1.f, 1.f), 1.f, 0.f)));
	oCBasic3dGraphNode* boxNode = oNew<oCBasic3dGraphNode>();
	boxNode->AttachObject(*box);
	boxNode->SetTranslation(oCVec3(-20.f, 0.f, 4.f));
	topGraph.AttachToRootNode(*boxNode);
	topGraph._UpdateSceneGraph();
	std::vector<uint8_t> const pushed = frame(0.f, false);
	std::vector<bool> const bent = oChangedPixels(still, pushed);
	EXPECT_GT(oCount(bent), 30u) << "the blades around the box bend";
	unsigned x0 = c_uTerrainWidth, x1 = 0, y0 = c_uTerrainHeight, y1 = 0;
	for (size_t i = 0; i < bent.size(); ++i)
		if (bent[i])
		{
			unsigned const x = unsigned(i % c_uTerrainWidth), y = unsigned(i / c_uTerrainWidth);
			x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
		}
	EXPECT_LT(x1 - x0, c_uTerrainWidth / 4) << "around the box only";
	EXPECT_LT(y1 - y0, c_uTerrainHeight / 4);
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));

	oSetMainViewPipelineFinder(nullptr);
	s_pGrassFramesPipeline = nullptr;
	topGraph.GrabRootNode().DestroyAllChildren();
	m_pRun->RemoveLevel(*m_pLevel);
	m_pRun->GrabScene().RemoveSceneContext(weather);
}
