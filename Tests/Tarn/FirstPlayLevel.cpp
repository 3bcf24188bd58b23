// The first play level, "Levels/Road/Road.level.ot", played as TarnGame
// plays it: the game harness (GameHarness.h) runs the game object headless
// on a copy of the cooked TarnResources/, a root state loads the level into
// the game scene and hands the scene graph to the game pipeline, whose
// camera the game object takes every frame from the level's arena camera.
// Brannic stands where the first checkpoint spawns, is left alone for a
// moment on the floor's collision, then runs north with the Up arrow held
// through the input module's key injection: he climbs the step, comes
// down and stops against the north wall. The frame read back while it stands on the
// step, the arena camera behind it, the terrain's hills beyond the walls and
// the grass beyond the gate, matches a golden PNG: every channel within 3, at
// most 0.5 % of the pixels off. Against the wall, the frame drawn without the
// walls' quad occluders draws the woodpile hidden beyond the north wall,
// which they cull. Then the arrow keys run him along the wall into the
// gate and out of it (the gate's cutscene holding him a while), north up the slope on the terrain's height field, where
// its feet follow the terrain's heights; downward rays hit the terrain at its
// heights and find its surface kinds (grass, and dirt where the ground layer
// paints red). The level's decals, sign, gate zone, grass and wind are
// checked as built. Regenerate it with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='FirstPlayLevel.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "Basis/oWeatherSceneContext.h"
#include "Game/Look/o3dTextGo.h"
#include "Game/Objects/oDetectorGo.h"
#include "Game/Look/oDecalGo.h"
#include "Game/Look/oRenderSettingsGo.h"
#include "Game/Occlusion/oOcclusionSceneContext.h"
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Game/Terrain/oBasicHeightMapLimiterGo.h"
#include "Game/Terrain/oHmGeneratorTiled.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "GlEngine/oGlFunctions.h"
#include "Kernel/Platform/oPlatform.h"
#include "Physics/oPhysicObject.h"
#include "Physics/oPhysicWorld.h"
#include "RoadWalk.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Render/oK7RenderPipeline.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"
#include "Tarn/World/oK7WorldObjects.h"

namespace
{
	// The game's window at a quarter of 1280 x 720: the frames' full-screen
	// passes are most of the run's cost.
	constexpr unsigned c_uRoadWidth = 640;
	constexpr unsigned c_uRoadHeight = 360;
	// Frames of 1/20 s, in each of which the game scene steps its world
	// three times at its fixed 1/60 s: drawing the frames is what costs.
	constexpr long long c_iRoadFrameMicroseconds = 50000;
	// Frames counted from 1 as the harness counts them: the level loads in
	// the first; Up goes down after the standing check and stays down until
	// the hero stands against the wall, drawn without the occluders in the
	// wall frame. The move orders then take it out of the gate; the run ends
	// some frames after it came to rest where it arrived (let go of the
	// keys, it runs on a little as it slows down), or at the last frame
	// whatever happened.
	constexpr unsigned c_uRoadStandFrame = 5;
	constexpr unsigned c_uRoadCaptureFrame = 20;
	constexpr unsigned c_uRoadWallFrame = 60;
	constexpr unsigned c_uRoadRestFrames = 6;
	constexpr unsigned c_uRoadLastFrame = 420;

	// Where the first checkpoint spawns, Brannic's feet there (the scene's
	// offset for hero 1, his body resting its landing lift above the
	// floor), and the step's top.
	oCVec3 const c_v3RoadSpawn(5.5f, 0.f, 0.f);
	oCVec3 const c_v3RoadBrannic =
		c_v3RoadSpawn + oCK7GameScene::c_v3BrannicDeltaPos + oCVec3(0.f, oCK7EntityCpntPhysic::c_fLandingLift, 0.f);
	constexpr float c_fRoadStepTop = 0.3f;
	// The step's near and far edges, the north wall's inner face and
	// Brannic's radius.
	constexpr float c_fRoadStepNear = 1.5f;
	constexpr float c_fRoadStepFar = 5.5f;
	constexpr float c_fRoadNorthWall = 8.f;
	constexpr float c_fRoadHeroRadius = 0.35f;
	// The character rests this far into what it stands on.
	constexpr float c_fRoadSink = 0.05f;
	// In the gate, and up the slope beyond it (where the terrain has risen
	// about 1 m above the floor under the gate).
	constexpr float c_fRoadGateX = 0.f, c_fRoadGateZ = 7.f;
	constexpr float c_fRoadSlopeZ = 22.f;
	// The terrain beyond the trodden ground, where the hero's feet are
	// checked against its heights: from there on it rises.
	constexpr float c_fRoadTerrainFromZ = 10.f;
	// Feet against the terrain: the sink, and a capsule's lowest point lying
	// off its centre on a slope.
	constexpr float c_fRoadOnTerrain = 0.1f;

	// Downward rays onto the terrain at points of its 2 m grid, where the
	// height field's heights are the layer's own; x, z in the world; the
	// game's surface kind there (dirt where the ground layer paints red:
	// the road and the trodden ground by the walls, grass elsewhere).
	struct oSRoadRay
	{
		float m_fX, m_fZ;
		int m_iSurface;
		char const* m_szWhere;
	};
	constexpr oSRoadRay c_aRoadRays[] = {
		{0.f, 12.f, oSSurfaceFlag::Dirt, "beyond the gate, below the courtyard's floor"},
		{0.f, 30.f, oSSurfaceFlag::Grass, "up the slope north of the gate"},
		{40.f, 10.f, oSSurfaceFlag::Grass, "on the eastern hills"},
		{2.f, -60.f, oSSurfaceFlag::Grass, "by the road south"},
		{-6.f, -40.f, oSSurfaceFlag::Dirt, "on the road south"},
		{-120.f, 120.f, oSSurfaceFlag::Grass, "near the terrain's far corner"},
	};

	struct oSRoadSeen
	{
		bool m_bLoaded = false;
		bool m_bHero = false;
		bool m_bBody = false;
		bool m_bCheckpoint = false;
		oCVec3 m_v3CheckpointAt, m_v3CheckpointFacing;
		oCVec3 m_v3HeroStart;
		// The hero's feet, one a frame from the first, and the terrain's
		// height under them.
		std::vector<oCVec3> m_av3Hero;
		std::vector<float> m_afTerrainUnder;
		// The frames in which the move orders were given, the last ended and
		// the hero then came to rest.
		unsigned m_uGateOrder = 0, m_uSlopeOrder = 0, m_uArrived = 0, m_uAtRest = 0;
		// The downward rays: hit, where, on the terrain's body, and the
		// terrain's height there.
		struct oSRay
		{
			bool m_bHit = false, m_bOnTerrain = false;
			float m_fHitY = 0.f, m_fHeight = 0.f;
			int m_iSurface = -2;
		};
		std::vector<oSRay> m_aRays;
		// The scene's wind as the grass read it.
		bool m_bWind = false;
		float m_fWindForce = 0.f;
		unsigned m_uGrassBlades = 0;
		// The game camera at the frame read back.
		oCVec3 m_v3Camera, m_v3CameraTarget;
		bool m_bGamePipeline = false;
		// The terrain's generators: tiles, and those shown.
		std::vector<std::string> m_asTiles;
		unsigned m_uLimiters = 0;
		// GL draws a frame, from the first; the occluders registered with the
		// scene's occlusion context before they were taken out.
		std::vector<uint64_t> m_aDraws;
		unsigned m_uOccluders = 0;
		// The look objects: the decals' triangles, the sign's width, the gate
		// zone's users and whether the camera was in it.
		std::vector<unsigned> m_auDecalTriangles;
		float m_fSignWidth = 0.f;
		unsigned m_uZoneUsers = 0;
		bool m_bInZone = true;
		// The gate's detector: found, the frames it held the hero, where the
		// hero was when it entered, and the entries.
		bool m_bGateZone = false;
		unsigned m_uGateFramesIn = 0, m_uGateEntries = 0;
		oCVec3 m_v3GateEnteredAt;
	};
	oSRoadSeen s_oRoadSeen;

	oCK7RenderPipeline* oRoadPipeline()
	{
		oIRenderWindow* window = oIEngine::GetSingleton() ? oIEngine::GetSingleton()->GetMainRenderWindow() : nullptr;
		oCGfxView* view = window ? window->GetGfxView() : nullptr;
		return view ? dynamic_cast<oCK7RenderPipeline*>(&view->GrabPipeline()) : nullptr;
	}
} // namespace

oROAD_TEST_GAME(oCFirstPlayTestGame, 0x7E5A0B00, c_uRoadWidth, c_uRoadHeight)

// Loads the level into the game scene and plays it, as the play state will.
class oCFirstPlayTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCFirstPlayTestRootGs, oCK7RootGs, 0x7E5A0B01)
public:
	// The scene alone: this test loads the level itself.
	oCFirstPlayTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oCK7GameScene& scene = GrabK7Scene();
		s_oRoadSeen.m_bLoaded = scene.GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot")), m_pLevel, true);
		if (oCK7RenderPipeline* pipeline = oRoadPipeline())
			pipeline->SetDefaultSceneGraph(&scene.GrabSceneGraph());
		// A new game starts at the first checkpoint.
		scene.SetFirstCheckPoint();
		if (oCK7EntityCpntCheckpoint const* checkpoint = scene.GetCurrentCheckpoint())
		{
			oCMatrix4 spawn = oCMatrix4::Identity;
			checkpoint->ComputeCheckPointSpawnPos(spawn);
			s_oRoadSeen.m_bCheckpoint = true;
			s_oRoadSeen.m_v3CheckpointAt = spawn.GetTranslation();
			s_oRoadSeen.m_v3CheckpointFacing = spawn.GetAt();
		}
		// An offscreen window never gets the focus the keys need; the
		// gameplay keys on, as the play state puts them.
		oPlatform::SetHasFocusFunction(nullptr);
		if (oCInputModule* input = oCInputModule::GetSingleton())
			input->SetKeyActionSingleActiveFlag(4, true);
	}
	void PreUpdate(oSTime const& time) override
	{
		oCInputModule* input = oCInputModule::GetSingleton();
		// Keys set now are down from the next input step.
		if (input && m_uFrame == c_uRoadStandFrame)
			input->_SetKeyDown(oSInputKey::Up);
		if (m_uFrame == c_uRoadCaptureFrame)
			_RecordCapture();
		// The hero stands against the wall: the wall frame is drawn without
		// the quad occluders, the one before with them.
		if (m_uFrame == c_uRoadWallFrame - 1)
			_TakeOccludersOut();
		if (m_uFrame == c_uRoadWallFrame)
		{
			if (input)
				input->_SetKeyUp(oSInputKey::Up);
			_Order(c_fRoadGateX, c_fRoadGateZ, s_oRoadSeen.m_uGateOrder);
		}
		else if (m_uFrame > c_uRoadWallFrame && m_pHero && m_oWalk.IsDone())
		{
			if (!s_oRoadSeen.m_uSlopeOrder)
				_Order(c_fRoadGateX, c_fRoadSlopeZ, s_oRoadSeen.m_uSlopeOrder);
			else if (!s_oRoadSeen.m_uArrived)
				s_oRoadSeen.m_uArrived = m_uFrame;
			else if (!s_oRoadSeen.m_uAtRest && _Still())
				s_oRoadSeen.m_uAtRest = m_uFrame;
		}
		if (m_uFrame == c_uRoadLastFrame || (s_oRoadSeen.m_uAtRest && m_uFrame == s_oRoadSeen.m_uAtRest + c_uRoadRestFrames))
		{
			_CastRays();
			AskPopThisStateRec();
			return;
		}
		++m_uFrame;
		oCK7RootGs::PreUpdate(time);
		m_pHero = oCRoadWalk::Hero(GrabK7Scene());
		s_oRoadSeen.m_bHero = s_oRoadSeen.m_bHero || m_pHero;
		// Registered, the heroes go to the checkpoint at the scene's next step.
		if (m_pHero && m_uFrame == 3)
			s_oRoadSeen.m_v3HeroStart = m_pHero->GetPosition();
		if (m_uFrame > c_uRoadWallFrame)
			m_oWalk.Frame(GrabK7Scene());
		_WatchGateZone();
		if (m_pHero)
		{
			oCVec3 const at = m_pHero->GetPosition();
			s_oRoadSeen.m_av3Hero.push_back(at);
			oCBasicHeightMapGo const* terrain = _Find<oCBasicHeightMapGo>("Terrain");
			s_oRoadSeen.m_afTerrainUnder.push_back(terrain ? terrain->GetHeightAt(oCVec2(at.m_fX, at.m_fZ)) : -1000.f);
			oIEntityCpnt const* body = m_pHero->FindFirstEntityCpnt(oCHashId(oCTStrLiteral<char>("Body")), false);
			s_oRoadSeen.m_bBody = s_oRoadSeen.m_bBody || (body && body->IsActivated());
		}
	}
	void OnExit(oSTime const& time) override
	{
		if (oCK7RenderPipeline* pipeline = oRoadPipeline())
			pipeline->SetDefaultSceneGraph(nullptr);
		GrabK7Scene().GrabStreamer().RemoveAllMasterLevels();
		oCK7RootGs::OnExit(time);
	}

private:
	// The hero moved less than a millimetre over the last frame.
	static bool _Still()
	{
		std::vector<oCVec3> const& at = s_oRoadSeen.m_av3Hero;
		return at.size() >= 2 && (at.back() - at[at.size() - 2]).GetNorm() < 1e-3f;
	}
	// Runs Brannic to (x, z) on the arrow keys.
	void _Order(float x, float z, unsigned& frame)
	{
		if (!m_pHero)
			return;
		m_oWalk.Restart({oCVec3(x, 0.f, z)});
		frame = m_uFrame;
	}
	void _CastRays()
	{
		oCBasicHeightMapGo const* terrain = _Find<oCBasicHeightMapGo>("Terrain");
		oIPhysicWorld* world = GrabK7Scene().GetPhysicWorld();
		if (!terrain || !world)
			return;
		for (oSRoadRay const& ray : c_aRoadRays)
		{
			oSRoadSeen::oSRay seen;
			oCVec3 hit;
			oIPhysicObject* object = nullptr;
			seen.m_bHit = world->RayCast(oCPhysicFilter::All, oCVec3(ray.m_fX, 60.f, ray.m_fZ), oCVec3(ray.m_fX, -60.f, ray.m_fZ), &hit, nullptr, &object);
			seen.m_fHitY = hit.m_fY;
			seen.m_bOnTerrain = object && object->m_oUserData.GetTarget() == static_cast<void const*>(terrain);
			seen.m_fHeight = terrain->GetHeightAt(oCVec2(ray.m_fX, ray.m_fZ));
			if (object)
				seen.m_iSurface = oK7PhysicsUtils::GetSurfaceFlag(*object, hit);
			s_oRoadSeen.m_aRays.push_back(seen);
		}
	}
	void _TakeOccludersOut()
	{
		oCOcclusionSceneContext* occlusion = GrabK7Scene().GetOcclusionContext();
		if (!occlusion)
			return;
		oCTVector<oCQuadOccluderGo*> const occluders = occlusion->GetOccluders();
		s_oRoadSeen.m_uOccluders = occluders.GetLength();
		for (oCQuadOccluderGo* occluder : occluders)
			occluder->_UnregisterFromContext();
	}
	// The detector's transitions as its per-frame step saw them.
	void _WatchGateZone()
	{
		oCDetectorGo const* zone = _Find<oCDetectorGo>("GateZone");
		if (!zone)
			return;
		s_oRoadSeen.m_bGateZone = true;
		bool const in = zone->Sc_ContainsTarget();
		if (in && !m_bGateIn && m_pHero)
		{
			++s_oRoadSeen.m_uGateEntries;
			s_oRoadSeen.m_v3GateEnteredAt = m_pHero->GetPosition();
		}
		s_oRoadSeen.m_uGateFramesIn += in ? 1u : 0u;
		m_bGateIn = in;
	}
	template <class T>
	T* _Find(char const* name)
	{
		return static_cast<T*>(GrabK7Scene().FindGameObjectByNameAndType(oCTStr<char>(name), T::c_uClassId));
	}
	void _RecordCapture()
	{
		for (char const* name : {"GateMark", "StepMark"})
			if (oCDecalGo const* decal = _Find<oCDecalGo>(name))
				s_oRoadSeen.m_auDecalTriangles.push_back(decal->GetTriangleCount());
		if (oC3dTextGo const* sign = _Find<oC3dTextGo>("GateSign"))
			s_oRoadSeen.m_fSignWidth = sign->GetTextWidth();
		if (oCRenderSettingsZoneGo const* zone = _Find<oCRenderSettingsZoneGo>("GateLookZone"))
		{
			s_oRoadSeen.m_uZoneUsers = zone->GetUsers().GetLength();
			s_oRoadSeen.m_bInZone = zone->IsInside();
		}
		oCCamera const& camera = GetGame()->GrabGameCamera();
		s_oRoadSeen.m_v3Camera = camera.GetPosition();
		s_oRoadSeen.m_v3CameraTarget = camera.GetTarget();
		s_oRoadSeen.m_bGamePipeline = oRoadPipeline() != nullptr;
		if (oCWeatherSceneContext const* weather = GrabK7Scene().GetWeatherContext())
		{
			s_oRoadSeen.m_bWind = weather->m_oEnvironment.m_bWindActive;
			s_oRoadSeen.m_fWindForce = weather->m_oEnvironment.m_fWindForce;
		}
		oCBasicHeightMapGo const* terrain = _Find<oCBasicHeightMapGo>("Terrain");
		if (!terrain)
			return;
		s_oRoadSeen.m_uLimiters = terrain->GetLimiters().GetLength();
		for (oIHmGenerator const* generator : terrain->GetGenerators())
			if (oIHmGeneratorTiledGeometry const* tiled = dynamic_cast<oIHmGeneratorTiledGeometry const*>(generator))
			{
				unsigned shown = 0;
				bool const grass = std::string(tiled->GetName().GetPtr()) == "Grass";
				for (oSHmGeneratorMeshInfo const& tile : tiled->GetTiles())
				{
					shown += tile.m_pNode && tile.m_pNode->IsVisible() ? 1 : 0;
					if (grass && tile.m_pMeshBuffer)
						s_oRoadSeen.m_uGrassBlades += tile.m_pMeshBuffer->GetMeshes().GetSingle().GetNbVertices();
				}
				s_oRoadSeen.m_asTiles.push_back(std::string(tiled->GetName().GetPtr()) + " " + std::to_string(tiled->GetTiles().GetLength()) + " tiles, " +
												std::to_string(shown) + " shown");
			}
	}

	oCStreamedGameLevel* m_pLevel = nullptr;
	oCEntity* m_pHero = nullptr;
	oCRoadWalk m_oWalk;
	unsigned m_uFrame = 0;
	bool m_bGateIn = false;
};
oREGISTER_CLASS(oCFirstPlayTestRootGs)
void oCFirstPlayTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void RoadExpectNear(oCVec3 const& a, oCVec3 const& b, float within, char const* what)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, within) << what;
		EXPECT_NEAR(a.m_fY, b.m_fY, within) << what;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, within) << what;
	}

	void FirstPlayLevelRun()
	{
		s_oRoadSeen = oSRoadSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("FirstPlayLevel"), oCFirstPlayTestGame::c_uClassId, oCFirstPlayTestRootGs::c_uClassId);
		harness.m_uCaptureFrame = c_uRoadCaptureFrame;
		harness.m_iFrameMicroseconds = c_iRoadFrameMicroseconds;
		// The walk after the frame read back is drawn small.
		harness.m_oDraftSize = oCUInt2(160, 90);
		harness.m_oBeforeSwap = [](unsigned) {
			s_oRoadSeen.m_aDraws.push_back(g_oGl.GetCount(oCGlFunctions::eDrawElements) + g_oGl.GetCount(oCGlFunctions::eDrawArrays) +
										   g_oGl.GetCount(oCGlFunctions::eDrawElementsInstanced) +
										   g_oGl.GetCount(oCGlFunctions::eDrawArraysInstanced));
			g_oGl.ResetCounts();
		};
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oRoadSeen.m_bLoaded);
		ASSERT_TRUE(s_oRoadSeen.m_bHero);
		EXPECT_TRUE(s_oRoadSeen.m_bGamePipeline);

		// The hero stands where the game's first checkpoint spawns, facing
		// the way it does.
		ASSERT_TRUE(s_oRoadSeen.m_bCheckpoint) << "the scene found CheckPoint_Start and its checkpoint";
		RoadExpectNear(s_oRoadSeen.m_v3CheckpointAt, c_v3RoadSpawn, 1e-4f, "the checkpoint's spawn");
		RoadExpectNear(s_oRoadSeen.m_v3CheckpointFacing, oCVec3(0.f, 0.f, 1.f), 1e-4f, "the checkpoint faces +Z");
		RoadExpectNear(s_oRoadSeen.m_v3HeroStart, c_v3RoadBrannic, 1e-4f, "Brannic at the checkpoint");

		std::vector<oCVec3> const& at = s_oRoadSeen.m_av3Hero;
		ASSERT_GE(at.size(), size_t(c_uRoadWallFrame));
		ASSERT_EQ(s_oRoadSeen.m_afTerrainUnder.size(), at.size());
		EXPECT_TRUE(s_oRoadSeen.m_bBody) << "Brannic has his physics character";
		// Left alone, it stands on the floor's collision where it spawned.
		oCVec3 const standing = at[c_uRoadStandFrame - 1];
		RoadExpectNear(standing, c_v3RoadBrannic, c_fRoadSink, "standing on the floor");
		EXPECT_NEAR(at[c_uRoadStandFrame - 3].m_fY, standing.m_fY, 1e-3f) << "not falling";
		// Where it rests on the floor against the wall.
		oCVec3 const last = at[c_uRoadWallFrame - 1];
		// Running north it climbs the step: on its top at the frame read back.
		oCVec3 const onStep = at[c_uRoadCaptureFrame - 1];
		EXPECT_NEAR(onStep.m_fY - last.m_fY, c_fRoadStepTop, 0.01f) << "on the step";
		EXPECT_GT(onStep.m_fZ, c_fRoadStepNear);
		EXPECT_LT(onStep.m_fZ, c_fRoadStepFar);
		EXPECT_NEAR(onStep.m_fX, c_v3RoadSpawn.m_fX, 0.2f) << "straight ahead";
		// Then it comes down and runs into the north wall, which stops it.
		EXPECT_NEAR(last.m_fY, c_v3RoadSpawn.m_fY, c_fRoadSink) << "back on the floor";
		EXPECT_NEAR(last.m_fZ, c_fRoadNorthWall - c_fRoadHeroRadius, 0.15f) << "against the wall";
		EXPECT_NEAR(at[c_uRoadWallFrame - 8].m_fZ, last.m_fZ, 0.01f) << "held there";

		// The arena camera is behind the hero and above him, looking at him.
		EXPECT_LT(s_oRoadSeen.m_v3Camera.m_fZ, onStep.m_fZ - 3.f);
		EXPECT_GT(s_oRoadSeen.m_v3Camera.m_fY, onStep.m_fY + 1.5f);
		EXPECT_NEAR(s_oRoadSeen.m_v3Camera.m_fX, onStep.m_fX, 0.5f);
		EXPECT_NEAR(s_oRoadSeen.m_v3CameraTarget.m_fZ, onStep.m_fZ, 1.f);

		// The terrain's four surface tiles all show; the limiter about the
		// courtyard hides the four stone tiles it contains, and none of the
		// grass's 128 m tiles (⌊√(256² · 3 / 32000)⌋ a side), whose mask
		// layer lets some ten thousands of blades grow.
		EXPECT_EQ(s_oRoadSeen.m_uLimiters, 1u);
		EXPECT_EQ(s_oRoadSeen.m_asTiles,
			(std::vector<std::string>{"Surface 4 tiles, 4 shown", "Stones 64 tiles, 60 shown", "Grass 4 tiles, 4 shown"}));
		EXPECT_GT(s_oRoadSeen.m_uGrassBlades, 10000u);
		EXPECT_LT(s_oRoadSeen.m_uGrassBlades, 100000u);
		// The level's wind reaches the scene's weather context: 60 %.
		EXPECT_TRUE(s_oRoadSeen.m_bWind);
		EXPECT_FLOAT_EQ(s_oRoadSeen.m_fWindForce, 0.6f);

		// The walls' four occluders cull the woodpile beyond the north wall
		// from the base view, which draws each of its two crates twice: the
		// frame without them draws four more.
		EXPECT_EQ(s_oRoadSeen.m_uOccluders, 4u);
		ASSERT_GE(s_oRoadSeen.m_aDraws.size(), size_t(c_uRoadWallFrame));
		uint64_t const drawsWith = s_oRoadSeen.m_aDraws[c_uRoadWallFrame - 2], drawsWithout = s_oRoadSeen.m_aDraws[c_uRoadWallFrame - 1];
		EXPECT_EQ(drawsWithout, drawsWith + 4) << "the woodpile's two crates";

		// The look: both decals found their surface and built a mesh; the
		// sign is laid out within its 3.6 m; the gate zone resolved its
		// settings and the camera stayed out of it.
		ASSERT_EQ(s_oRoadSeen.m_auDecalTriangles.size(), 2u);
		EXPECT_GE(s_oRoadSeen.m_auDecalTriangles[0], 2u) << "GateMark";
		EXPECT_GE(s_oRoadSeen.m_auDecalTriangles[1], 2u) << "StepMark";
		EXPECT_GT(s_oRoadSeen.m_fSignWidth, 0.f);
		EXPECT_LE(s_oRoadSeen.m_fSignWidth, 360.f);
		EXPECT_EQ(s_oRoadSeen.m_uZoneUsers, 1u);
		EXPECT_FALSE(s_oRoadSeen.m_bInZone);

		// Out of the gate: sent into it, then up the slope, where it arrived.
		EXPECT_EQ(s_oRoadSeen.m_uGateOrder, c_uRoadWallFrame);
		ASSERT_GT(s_oRoadSeen.m_uSlopeOrder, c_uRoadWallFrame) << "the hero reached the gate";
		ASSERT_GT(s_oRoadSeen.m_uArrived, s_oRoadSeen.m_uSlopeOrder) << "the hero reached the slope";
		ASSERT_GT(s_oRoadSeen.m_uAtRest, s_oRoadSeen.m_uArrived) << "the hero came to rest there";
		// Through the gate, between its jambs at x = ±2.
		size_t through = 0;
		for (size_t i = c_uRoadWallFrame; i < at.size(); ++i)
			if (at[i].m_fZ > c_fRoadNorthWall && at[i].m_fZ < c_fRoadNorthWall + 0.5f)
			{
				++through;
				EXPECT_LT(std::fabs(at[i].m_fX), 2.f - c_fRoadHeroRadius) << "in the gate at frame " << i + 1;
			}
		EXPECT_GT(through, 0u) << "it walked through the gate";
		// The gate's detector (a box 4 m wide and 2 m deep about the wall's
		// plane) held it while it crossed, entered once, between the jambs.
		ASSERT_TRUE(s_oRoadSeen.m_bGateZone);
		EXPECT_EQ(s_oRoadSeen.m_uGateEntries, 1u);
		EXPECT_GT(s_oRoadSeen.m_uGateFramesIn, 0u);
		EXPECT_LT(std::fabs(s_oRoadSeen.m_v3GateEnteredAt.m_fX), 2.f);
		EXPECT_NEAR(s_oRoadSeen.m_v3GateEnteredAt.m_fZ, c_fRoadNorthWall, 1.f) << "within a metre of the wall's plane";
		// On the terrain its feet follow the terrain's heights, up the
		// slope; where it arrived it stands.
		size_t onTerrain = 0;
		float highest = -1000.f;
		for (size_t i = c_uRoadWallFrame; i < at.size(); ++i)
			if (at[i].m_fZ > c_fRoadTerrainFromZ)
			{
				++onTerrain;
				highest = std::max(highest, at[i].m_fY);
				EXPECT_NEAR(at[i].m_fY, s_oRoadSeen.m_afTerrainUnder[i], c_fRoadOnTerrain) << "on the terrain at frame " << i + 1;
			}
		EXPECT_GT(onTerrain, 20u);
		EXPECT_GT(highest, s_oRoadSeen.m_afTerrainUnder[c_uRoadWallFrame] + 0.7f) << "up the slope";
		oCVec3 const arrived = at.back();
		EXPECT_NEAR(arrived.m_fZ, c_fRoadSlopeZ, 1.f);
		EXPECT_NEAR(at[at.size() - c_uRoadRestFrames].m_fY, arrived.m_fY, 1e-3f) << "standing, not sliding or falling";
		// Rays from 60 m down hit the terrain's body, at its heights.
		ASSERT_EQ(s_oRoadSeen.m_aRays.size(), std::size(c_aRoadRays));
		for (size_t i = 0; i < std::size(c_aRoadRays); ++i)
		{
			oSRoadSeen::oSRay const& ray = s_oRoadSeen.m_aRays[i];
			EXPECT_TRUE(ray.m_bHit && ray.m_bOnTerrain) << c_aRoadRays[i].m_szWhere;
			EXPECT_NEAR(ray.m_fHitY, ray.m_fHeight, 1e-3f) << c_aRoadRays[i].m_szWhere;
			EXPECT_EQ(ray.m_iSurface, c_aRoadRays[i].m_iSurface) << c_aRoadRays[i].m_szWhere;
		}

		ASSERT_EQ(run.m_uWidth, c_uRoadWidth);
		ASSERT_EQ(run.m_uHeight, c_uRoadHeight);
		EXPECT_EQ(run.m_uGlErrors, 0u);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/FirstPlayLevel.png", run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005));
		// A frame of play allocates nothing once the level is in, the grass
		// in the wind with it, in the courtyard or out on the terrain.
		EXPECT_EQ(run.AllocatedInFrame(c_uRoadCaptureFrame), 0u);
		EXPECT_EQ(run.AllocatedInFrame(c_uRoadWallFrame - 2), 0u);
		EXPECT_EQ(run.AllocatedInFrame(unsigned(at.size()) - 1), 0u);
	}
} // namespace

TEST(FirstPlayLevel, TheHeroClimbsTheStepStopsAtTheWallAndWalksOutOfTheGateOntoTheTerrain)
{
	oGAME_HARNESS_ISOLATED(FirstPlayLevelRun);
}
