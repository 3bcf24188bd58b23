// The walker on Mesa: its cooked geometry and walk from the TarnResources/
// tree, placed by a level (Data/Walker.level.ot: a floor and the walker as
// static meshes), drawn through the first level's deferred pipeline at
// 320 x 240 under a placed ambient and directional light. The composed frame
// is read back at 0.25 s and 0.5 s of the walk loop and matches its golden
// within 2 per channel on all but 0.5 % of the pixels; each frame matches
// the same pose skinned on the CPU and drawn as a static mesh. An animated
// mesh object of the same geometry and walk shows the same two frames, one
// played on start, one asked for backwards. Regenerate
// with
//     TARN_REGENERATE_GOLDENS=1 ./TestGame --gtest_filter='WalkerFrames.*'
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "FirstLevelSetup.h"
#include "Game/Animation/oAnimatedMeshGo.h"
#include "Game/Animation/oBasicAnimatedMesh.h"
#include "Game/Attach/oBoneAttach.h"
#include "Game/Lights/oLightGo.h"
#include "Game/Meshes/oStaticMeshGo.h"
#include "GlEngine/GlSceneFixture.h"
#include "GlEngine/oGlFunctions.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Animation/oAnimation.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oVertexLayer.h"
#include "PlacedLights.h"
#include "Support/SceneRunner.h"
#include "Support/TestPng.h"

namespace
{
	constexpr unsigned c_uWalkerWidth = 320;
	constexpr unsigned c_uWalkerHeight = 240;
	constexpr float c_fWalkerNear = 0.3f, c_fWalkerFar = 40.f;

	class WalkerFrames : public GlSceneTest
	{
	protected:
		// The cooked tree beside the shader sources the fixture copies.
		void WriteProbes() override { oFirstLevelCopyCooked(m_sRoot, {"Meshes", "Materials", "Textures", "Animations"}); }
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			g_oLibraryManager.Init(g_oArchiveManager);
			SetUpScene(oCUInt2(c_uWalkerWidth, c_uWalkerHeight));
			oFirstLevelBuildPipeline(m_oView, oEFirstLevelPost::None);
			m_oView.GrabPipeline()._ComputeLayersOrdering();
			m_pRun = std::make_unique<oCSceneRunner>();
			ASSERT_TRUE(m_pRun->LoadLevel(m_oLevel, TARN_TEST_DATA "/Walker.level.ot"));
			m_pLights = std::make_unique<oCGameLevel>();
			oCAmbientLightGo* ambient = &oTestPlacedLight<oCAmbientLightGo>(*m_pLights, "Ambient", oCVec3(0.f, 3.f, 0.f), oCColor(0.45f, 0.5f, 0.6f, 1.f), 0.6f);
			oCDirectionnalLightGo* sun = &oTestPlacedLight<oCDirectionnalLightGo>(*m_pLights, "Sun", oCVec3(0.f, 6.f, 0.f), oCColor(1.f, 0.95f, 0.85f, 1.f), 1.4f);
			sun->SetInitialRot(oCQuaternion::FromAtAndUp(oCVec3(-0.5f, -1.f, -0.6f) * (1.f / std::sqrt(1.61f)), oCVec3(0.f, 0.f, -1.f)));
			m_pRun->AddLevel(*m_pLights);
			ambient->SetVisible(true);
			sun->SetVisible(true);

			m_oCamera.SetPosition(oCVec3(1.5f, 1.3f, 2.3f));
			m_oCamera.SetLookAt(oCVec3(0.f, 0.9f, 0.f));
			m_oCamera.SetHeightFovInDegree(45.f);
			m_oCamera.SetNear(c_fWalkerNear);
			m_oCamera.SetFar(c_fWalkerFar);
			m_oCamera.SetClearColor(oCColor(0.f, 0.f, 0.f, 0.f));
			oFirstLevelSetLayersScene(m_oView.GrabPipeline(), &m_oCamera, &m_pRun->GrabScene().GrabSceneGraph());
			// No fog; the sky a plain blue-grey.
			if (oCPostFxRenderLayer* compose = Compose())
			{
				compose->m_aPixelParams[0] = oCVec4(c_fWalkerNear, c_fWalkerFar, 0.f, 0.f);
				compose->m_aPixelParams[1] = oCVec4(1.f, 1.f, 1.f, 0.f);
				compose->m_aPixelParams[2] = oCVec4(0.35f, 0.4f, 0.5f, 1.f);
			}
			m_pWalk = oCAnimation::Request(oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerWalk.animsrc")), oCRscRequest(0));
			m_pIdle = oCAnimation::Request(oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerIdle.animsrc")), oCRscRequest(0));
		}
		void TearDown() override
		{
			m_pWalk.Clear();
			m_pIdle.Clear();
			if (m_pRun)
				oFirstLevelSetLayersScene(m_oView.GrabPipeline(), nullptr, nullptr);
			// The level's objects hold the geometries, and through them the materials.
			m_pRun.reset();
			m_pLights.reset();
			m_pAnimated.reset();
			// The first level's layers hold render targets: gone while the module is.
			m_oView.SetPipeline(new oCRenderPipeline);
			g_oLibraryManager.ShutDown();
			GlSceneTest::TearDown();
		}

		oCPostFxRenderLayer* Compose()
		{
			return static_cast<oCPostFxRenderLayer*>(m_oView.GrabPipeline().FindLayerByName(oCTStrLiteral<char>("compose")));
		}
		oCGoCptGeometry& WalkerGeometry()
		{
			oCStaticMeshGO* walker = static_cast<oCStaticMeshGO*>(m_pRun->GrabScene().FindGameObjectByName(oCTStrLiteral<char>("Walker")));
			EXPECT_NE(walker, nullptr);
			return walker->Ui_GetGeoCpt();
		}
		oCAnimGraphic3dObject* Walker() { return dynamic_cast<oCAnimGraphic3dObject*>(WalkerGeometry().GetGraphicObject()); }

		// The pipeline draws the scene's graph as it stands.
		std::vector<uint8_t> Frame()
		{
			m_oView.GrabPipeline().Render(m_oView);
			oCPostFxRenderLayer* compose = Compose();
			return oFirstLevelToRgba8(ReadFloats(compose && compose->GetRenderTarget() ? compose->GetRenderTarget()->GetColor(0).Get() : nullptr));
		}

		// The walker's pose skinned on the CPU into static meshes of the same
		// materials, drawn in its place while it is hidden.
		std::vector<uint8_t> CpuSkinnedFrame(oCAnimGraphic3dObject const& walker)
		{
			oCGeometry const& source = *walker.GetGeometry();
			oCTResourcePtr<oCGeometry> posed = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			oCWorldAnimPose const& pose = walker.GetPoseInUse();
			for (unsigned i = 0; i < source.GetMeshes().GetLength(); ++i)
			{
				oCMesh const& mesh = *source.GetMeshes()[i];
				oSTriangleMesh const& skinned = mesh.GetMeshBuffer()->GetMeshes().GetSingle();
				oCMeshBuffer& buffer = GlSceneTest::Mesh([&](oSTriangleMesh& m) {
					m.CopyFrom(skinned, true);
					walker.GetSkeleton()->SoftSkinMesh(skinned, m, pose.m_amMatrices.GetBuffer(), walker.GetMeshBindings()[i]);
					m.m_asBoneNames.Clear();
					m.DeleteVertexLayer(oIVertexLayer::c_sNameSkinning);
				});
				buffer.RecomputeBBox();
				oCTResourcePtr<oCMesh> copy = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
				copy->SetMeshBuffer(oCTResourcePtr<oCMeshBuffer>(&buffer));
				copy->SetMaterial(mesh.GetMaterial());
				posed->_AddMesh(copy);
			}
			posed->RecomputeBBox();
			oCSceneGraph& graph = m_pRun->GrabScene().GrabSceneGraph();
			oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
			graph.AttachToRootNode(*node);
			node->SetTranslation(walker.GetNode()->GetWorldTransform().GetTranslation());
			oCGraphic3dObject* object = oNew<oCGraphic3dObject>();
			object->SetGeometry(posed);
			node->AttachObject(*object);
			WalkerGeometry().SetVisible(false);
			graph._UpdateSceneGraph();
			std::vector<uint8_t> frame = Frame();
			WalkerGeometry().SetVisible(true);
			oDelete(node);
			graph._UpdateSceneGraph();
			return frame;
		}

		// An animated mesh of the walker's geometry and walk in its place
		// (the level's walker hidden), playing on start when asked.
		oCAnimatedMeshGo& AnimatedWalker(bool playOnStart)
		{
			m_pAnimated = std::make_unique<oCGameLevel>();
			oCAnimatedMeshGo* walker = oNew<oCAnimatedMeshGo>();
			walker->SetGoName(oCTStrLiteral<char>("AnimatedWalker"));
			walker->Ui_GetGeoCpt().SetGeometryRef(WalkerGeometry().GetGeometryRef());
			walker->m_rAnimation = oCTResourceRef<oCAnimation>(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerWalk.animsrc"));
			walker->m_bPlayOnStart = playOnStart;
			m_pAnimated->AddGameObject(*walker);
			m_pRun->AddLevel(*m_pAnimated);
			WalkerGeometry().SetVisible(false);
			return *walker;
		}

		static size_t PixelsOff(std::vector<uint8_t> const& a, std::vector<uint8_t> const& b)
		{
			size_t off = 0;
			for (size_t p = 0; p + 3 < a.size() && p + 3 < b.size(); p += 4)
				for (size_t c = 0; c < 3; ++c)
					if (std::abs(int(a[p + c]) - int(b[p + c])) > 2)
					{
						++off;
						break;
					}
			return off;
		}

		oCGameLevel m_oLevel; // outlives the run, which takes it out
		std::unique_ptr<oCGameLevel> m_pLights;
		std::unique_ptr<oCGameLevel> m_pAnimated;
		std::unique_ptr<oCSceneRunner> m_pRun;
		oCTResourcePtr<oCAnimation> m_pWalk, m_pIdle;
	};
} // namespace

// The level's walker gets an animated object, in its bind pose until an
// animation plays; the floor keeps a plain one.
TEST_F(WalkerFrames, TheLevelsWalkerIsAnimatedAndStandsInItsBindPose)
{
	oCGoCptGeometry& walker = WalkerGeometry();
	EXPECT_TRUE(walker.IsAnimated());
	oCAnimGraphic3dObject* object = Walker();
	ASSERT_NE(object, nullptr);
	oCStaticMeshGO* floor = static_cast<oCStaticMeshGO*>(m_pRun->GrabScene().FindGameObjectByName(oCTStrLiteral<char>("Floor")));
	ASSERT_NE(floor, nullptr);
	EXPECT_FALSE(floor->Ui_GetGeoCpt().IsAnimated());
	ASSERT_NE(floor->Ui_GetGeoCpt().GetGraphicObject(), nullptr);
	EXPECT_EQ(floor->Ui_GetGeoCpt().GetGraphicObject()->GetMetaClass(), oCTRegisterClass<oCGraphic3dObject>::MetaClass());

	m_pRun->Steps(2, 1.f / 60.f);
	ASSERT_NE(object->GetSkeleton().Get(), nullptr);
	oCWorldAnimPose bind;
	object->GetSkeleton()->GetBindPose(bind);
	ASSERT_EQ(object->GetPoseInUse().m_amMatrices.GetLength(), bind.m_amMatrices.GetLength());
	for (unsigned i = 0; i < bind.m_amMatrices.GetLength(); ++i)
		EXPECT_EQ(std::memcmp(&object->GetPoseInUse().m_amMatrices[i], &bind.m_amMatrices[i], sizeof(oCMatrix4)), 0) << "bone " << i;
	EXPECT_FALSE(oI3dObject::IsBoxEmpty(object->GetWorldBounds()));

	// Drawn in that pose: the frame is the bind pose skinned on the CPU, and
	// not the frame without the walker.
	std::vector<uint8_t> const shown = Frame();
	EXPECT_TRUE(oTestMatchFramesWithin(CpuSkinnedFrame(*object), shown, c_uWalkerWidth, c_uWalkerHeight, 2, 0.005));
	walker.SetVisible(false);
	m_pRun->GrabScene().GrabSceneGraph()._UpdateSceneGraph();
	EXPECT_GT(double(PixelsOff(Frame(), shown)), 0.01 * c_uWalkerWidth * c_uWalkerHeight) << "the walker shows";
	walker.SetVisible(true);
}

// The walk at a quarter and at half of its loop: each frame its golden, the
// two different, and each the pose skinned on the CPU.
TEST_F(WalkerFrames, WalksInTheFirstLevelPipelineAsTheCpuSkinsIt)
{
	oCAnimGraphic3dObject* walker = Walker();
	ASSERT_NE(walker, nullptr);
	ASSERT_FALSE(m_pWalk->IsDefaultLoaded());
	walker->SetAnimation(m_pWalk, true, oSRootMotion::None);
	struct
	{
		float m_fTime;
		char const* m_szGolden;
	} const frames[] = {{0.25f, "WalkerWalk025.png"}, {0.5f, "WalkerWalk050.png"}};
	std::vector<uint8_t> shown[2];
	float time = 0.f;
	for (unsigned f = 0; f < 2; ++f)
	{
		SCOPED_TRACE(frames[f].m_szGolden);
		while (time < frames[f].m_fTime - 1e-4f)
		{
			m_pRun->Step(0.125f);
			time += 0.125f;
		}
		EXPECT_NEAR(walker->GetBlendNode().GetCurrentTime(), frames[f].m_fTime, 1e-4f);
		shown[f] = Frame();
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA "/") + frames[f].m_szGolden, shown[f], c_uWalkerWidth,
			c_uWalkerHeight, 2, 0.005));
		EXPECT_TRUE(oTestMatchFramesWithin(CpuSkinnedFrame(*walker), shown[f], c_uWalkerWidth, c_uWalkerHeight, 2, 0.005))
			<< "GPU and CPU skinning agree";
	}
	EXPECT_GT(double(PixelsOff(shown[0], shown[1])), 0.01 * c_uWalkerWidth * c_uWalkerHeight) << "the walker moved";
}

// From idle to walk over 0.25 s at 60 frames a second: no bone moves
// much farther in one frame of the fade than the walk itself moves it,
// where a cut from idle to walk jumps.
TEST_F(WalkerFrames, ACrossFadeFromIdleToWalkHasNoJump)
{
	oCAnimGraphic3dObject* walker = Walker();
	ASSERT_NE(walker, nullptr);
	oCWorldAnimPose last;
	// The largest move of a bone over frames of 1/60 s.
	auto largestMove = [&](unsigned frames) {
		float largest = 0.f;
		for (unsigned frame = 0; frame < frames; ++frame)
		{
			m_pRun->Step(1.f / 60.f);
			oCWorldAnimPose const& now = walker->GetPoseInUse();
			EXPECT_EQ(now.m_amMatrices.GetLength(), last.m_amMatrices.GetLength());
			for (unsigned b = 0; b < now.m_amMatrices.GetLength() && b < last.m_amMatrices.GetLength(); ++b)
			{
				float const d = std::sqrt((now.m_amMatrices[b].GetTranslation() - last.m_amMatrices[b].GetTranslation()).GetSquareNorm());
				largest = d > largest ? d : largest;
			}
			last = now;
		}
		return largest;
	};
	walker->SetAnimation(m_pIdle, true, oSRootMotion::None);
	m_pRun->Steps(3, 1.f / 60.f);
	last = walker->GetPoseInUse();
	walker->BlendAnimation(m_pWalk, 0.25f, true, oSRootMotion::None);
	float const fade = largestMove(20);
	EXPECT_FALSE(walker->GetBlendNode().IsFading());
	float const walk = largestMove(60); // a whole cycle
	EXPECT_LT(fade, 1.5f * walk) << "the fade's largest move in a frame against the walk's";

	// A cut, for scale.
	walker->SetAnimation(m_pIdle, true, oSRootMotion::None);
	m_pRun->Step(1.f / 60.f);
	last = walker->GetPoseInUse();
	walker->SetAnimation(m_pWalk, true, oSRootMotion::None);
	EXPECT_GT(largestMove(1), 2.f * fade) << "a cut jumps";
}

// Steady frames of a walking character: the scene's steps (the animation
// step among them) allocate nothing, and the frames create no GL object and
// look up no uniform location.
TEST_F(WalkerFrames, SteadyFramesAllocateNothingAndMakeNoGlObject)
{
	oCAnimGraphic3dObject* walker = Walker();
	ASSERT_NE(walker, nullptr);
	walker->BlendAnimation(m_pIdle, 0.f, true, oSRootMotion::None);
	walker->BlendAnimation(m_pWalk, 0.25f, true, oSRootMotion::None);
	for (unsigned i = 0; i < 30; ++i)
	{
		m_pRun->Step(1.f / 60.f);
		Frame();
	}
	uint64_t const allocated = oCBasicAllocator::GetTotalAlloc();
	g_oGl.ResetCounts();
	for (unsigned i = 0; i < 100; ++i)
	{
		m_pRun->Step(1.f / 60.f);
		if (i % 25 == 0)
			Frame();
	}
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - allocated, 0u) << "bytes the steady steps and frames allocated";
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindCreate), 0u) << "GL objects made";
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eGetUniformLocation), 0u) << "uniform locations looked up";
	EXPECT_GT(g_oGl.GetCount(oCGlFunctions::eUniformMatrix4fv), 0u) << "the skinned draws uploaded their matrices";
}

// An animated mesh of the walker playing its walk on start shows the walk's
// half-way golden after 0.5 s; asked to play backwards from a quarter of the
// loop, it shows the quarter golden before any time passes.
TEST_F(WalkerFrames, AnAnimatedMeshPlaysTheWalkOnStartAndBackwardsOnRequest)
{
	oCAnimatedMeshGo& walker = AnimatedWalker(true);
	m_pRun->Start();
	oCAnimGraphic3dObject* object = walker._GetAnimObject();
	ASSERT_NE(object, nullptr);
	ASSERT_EQ(object->GetBlendNode().GetCurrentAnimation().Get(), walker.m_rAnimation.Get());
	for (unsigned i = 0; i < 4; ++i)
		m_pRun->Step(0.125f);
	EXPECT_NEAR(object->GetBlendNode().GetCurrentTime(), 0.5f, 1e-4f);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/WalkerWalk050.png", Frame(), c_uWalkerWidth, c_uWalkerHeight, 2, 0.005));

	float const duration = walker.m_rAnimation.Get()->GetDuration();
	walker.PlayAnim(walker.m_rAnimation.m_pResource, duration - 0.25f, 0.f, true, -1.f);
	EXPECT_NEAR(object->GetBlendNode().GetCurrentTime(), 0.25f, 1e-5f);
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/WalkerWalk025.png", Frame(), c_uWalkerWidth, c_uWalkerHeight, 2, 0.005));
	m_pRun->Step(0.125f);
	EXPECT_NEAR(object->GetBlendNode().GetCurrentTime(), 0.125f, 1e-4f) << "backwards";
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	m_pRun->Stop();
}

// Steady frames of a playing animated mesh and of a basic animated mesh its
// test owner updates allocate nothing.
TEST_F(WalkerFrames, SteadyAnimatedMeshesAllocateNothing)
{
	oCAnimatedMeshGo& walker = AnimatedWalker(true);
	m_pRun->Start();
	ASSERT_NE(walker._GetAnimObject(), nullptr);
	oCBasicAnimatedMeshSettings settings;
	settings.m_rGeometryRef = WalkerGeometry().GetGeometryRef();
	settings.m_oAnimDictionary.GrabEntry(oCTStrLiteral<char>("Static"))->m_rAnim = walker.m_rAnimation;
	settings.m_fUniformScale = 0.5f;
	settings.OnGameRegister();
	oCBasicAnimatedMesh* small = settings.NewObject();
	small->Init(m_pRun->GrabScene());
	small->AttachToWorld();
	small->GetRootNode()->SetTranslation(oCVec3(0.8f, 0.f, 0.f));
	ASSERT_TRUE(small->IsAnimated());
	ASSERT_TRUE(small->IsCurAnimationStatic());
	oSTime time;
	auto frame = [&]() {
		m_pRun->Step(1.f / 60.f);
		time.Increment(1.f / 60.f);
		small->UpdateLocalAnimPose(time);
		small->UpdateWorldAnimPose(time);
	};
	for (unsigned i = 0; i < 30; ++i)
		frame();
	Frame();
	uint64_t const allocated = oCBasicAllocator::GetTotalAlloc();
	for (unsigned i = 0; i < 100; ++i)
	{
		frame();
		if (i % 25 == 0)
			Frame();
	}
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - allocated, 0u) << "bytes the steady frames allocated";
	EXPECT_NEAR(small->GetBlendNode().GetCurrentTime(), std::fmod(130.f / 60.f, 1.f), 1e-3f);
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
	small->Detach();
	small->Destroy();
	oDelete(small);
	settings.OnGameUnregister();
	m_pRun->Stop();
}

// A crate rides the walker's left hand through the bone-attach step: at
// half of the walk loop the frame matches its golden within 3 per channel on
// all but 0.5 % of the pixels, and the crate is where the bone puts it.
TEST_F(WalkerFrames, APropRidesTheHandBone)
{
	oCAnimatedMeshGo& walker = AnimatedWalker(true);
	oCGameLevel props;
	oCStaticMeshGO* crate = oNew<oCStaticMeshGO>();
	crate->SetGoName(oCTStrLiteral<char>("Crate"));
	crate->Ui_GetGeoCpt().SetGeometryRef(oCResourceRef(oCTStrLiteral<char>("Meshes"), oCTStrLiteral<char>("Crate.meshsrc")));
	crate->SetInitialScale(oCVec3(0.2f, 0.2f, 0.2f));
	props.AddGameObject(*crate);
	oCBoneAttachGo* rider = oNew<oCBoneAttachGo>();
	rider->SetGoName(oCTStrLiteral<char>("Rider"));
	rider->m_oBoneAttach.GrabOwner().SetTargetName(oCTStrLiteral<char>("AnimatedWalker"));
	rider->m_oBoneAttach.m_sBoneName = "LowerArm_L";
	rider->m_oBoneAttach.GrabAttached().SetTargetName(oCTStrLiteral<char>("Crate"));
	rider->m_oBoneAttach.m_v3LocalOffsetPos = oCVec3(0.f, -0.3f, 0.f);
	props.AddGameObject(*rider);
	m_pRun->AddLevel(props);
	m_pRun->Start();
	ASSERT_TRUE(rider->Sc_IsAttached());
	for (unsigned i = 0; i < 4; ++i)
		m_pRun->Step(0.125f);
	oCAnimGraphic3dObject* object = walker._GetAnimObject();
	ASSERT_NE(object, nullptr);
	EXPECT_NEAR(object->GetBlendNode().GetCurrentTime(), 0.5f, 1e-4f);
	oCMatrix4 hand;
	rider->m_oBoneAttach.EvaluateWorldTransform(hand, rider->m_oBoneAttach.m_v3LocalOffsetPos, oCQuaternion::Identity);
	EXPECT_NEAR((crate->GetPos() - hand.GetTranslation()).GetNorm(), 0.f, 1e-5f);
	// The crate's node follows its object at the graph update of the next frame.
	m_pRun->GrabScene().GrabSceneGraph()._UpdateSceneGraph();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/WalkerProp050.png", Frame(), c_uWalkerWidth, c_uWalkerHeight, 3, 0.005));
	m_pRun->Stop();
	m_pRun->RemoveLevel(props);
}
