// The static mesh's animation requests and the animated mesh object: what a
// request that cannot play reports, the script methods and their play
// parameters, start, stop and reset, cinematic control, onion skins, the
// stored form and the saved state through both formats and a game save. The
// meshes are dynamic skinned geometries; the walk is the shipped one, read
// from a copy of the cooked Animations archive.
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "Engine/Objects/oAnimDictionnary.h"
#include "Engine/Saves/oStateSave.h"
#include "Engine/Scene/oGameLevel.h"
#include "AnimationTestGeometry.h"
#include "Game/Animation/oAnimatedMeshGo.h"
#include "Math/GeometryRecorder.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Meshes/oSkeleton.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Support/SceneRunner.h"
#include "Support/TestCook.h"
#include "Support/TestResourceRoot.h"
#include "Support/TestSerialization.h"
#include "Support/TestFiles.h"

namespace
{
	oCTResourceRef<oCAnimation> oAnimRef(char const* path) { return oCTResourceRef<oCAnimation>(oCTStrLiteral<char>("Animations"), oCTStr<char>(path)); }

	// Skinned to two bones for bones > 0, plain for 0.
	oCTResourcePtr<oCGeometry> oTestGeometry(unsigned bones)
	{
		return bones ? oTestChainGeometry({"Walker:Hips", "Walker:Spine"}, oCMatrix4::Identity) : oTestTriangleGeometry();
	}

	// The shipped animations as the resource root.
	class AnimatedMeshGo : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			std::filesystem::path const root = std::filesystem::temp_directory_path() / ("TarnAnimatedMesh-" + std::to_string(getpid()));
			std::filesystem::remove_all(root);
			std::filesystem::create_directories(root);
			oTestCopyShippedArchive(root, "Animations");
			ASSERT_TRUE(oOpenResourceRoot((root.string() + "/").c_str()));
			m_pWalk = oCAnimation::Request(oAnimRef("WalkerWalk.animsrc"), oCRscRequest(oCRscRequest::Default));
			ASSERT_FALSE(m_pWalk->IsDefaultLoaded());
		}
		void TearDown() override
		{
			m_pWalk.Clear();
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
		}
		oCTResourcePtr<oCAnimation> m_pWalk;
	};

	// An animated mesh registered in a headless scene while it lives.
	class oCPlacedAnimMesh
	{
	public:
		explicit oCPlacedAnimMesh(unsigned bones, bool registered = true)
		{
			m_oGo.Ui_GetGeoCpt().SetGeometry(oTestGeometry(bones));
			m_oLevel.AddGameObject(m_oGo);
			if (registered)
				Register();
		}
		void Register()
		{
			m_oRunner.AddLevel(m_oLevel);
			m_bIn = true;
		}
		~oCPlacedAnimMesh()
		{
			if (m_bIn)
				m_oRunner.RemoveLevel(m_oLevel);
			m_oLevel.RemoveGameObject(m_oGo);
		}
		oCAnimBlendNode& Node() { return m_oGo._GetAnimObject()->GrabBlendNode(); }
		oCAnimatedMeshGo m_oGo;
		oCGameLevel m_oLevel;
		oCSceneRunner m_oRunner;
		bool m_bIn = false;
	};

	// The game's reports a run writes (the resource layer's own are left out).
	std::string oCaptured(std::function<void()> const& run)
	{
		testing::internal::CaptureStderr();
		run();
		std::string const all = testing::internal::GetCapturedStderr();
		std::string game;
		for (size_t at = 0, end; at < all.size(); at = end + 1)
		{
			end = all.find('\n', at);
			end = end == std::string::npos ? all.size() : end;
			if (all.compare(at, 11, "Game error:") == 0)
				game += all.substr(at, end - at) + "\n";
		}
		return game;
	}
} // namespace

// Each request that cannot play says why, in its own words, and the mesh
// keeps what it played.
TEST_F(AnimatedMeshGo, PlayRequestsThatCannotPlayReportAndChangeNothing)
{
	oCPlacedAnimMesh plain(0), skinned(2), unregistered(2, false);
	skinned.m_oGo._PlayAnim(oCAnimationPlay(m_pWalk), 0.f);
	ASSERT_EQ(skinned.Node().GetCurrentAnimation().Get(), m_pWalk.Get());
	oCAnimPlayParam const once(false, oSRootMotion::None, 0.f, 1.f, -FLT_MAX);
	struct oSCase
	{
		oCStaticMeshGO* m_pGo;
		char const* m_szPath;
		std::string m_sReport;
	} const cases[] = {
		{&skinned.m_oGo, "WalkerWalk.animsrc", "Game error: Anim 'WalkerWalk.animsrc' could not be loaded\n"}, // no folder: no reference
		{&skinned.m_oGo, "", "Game error: Anim '' could not be loaded\n"},
		{&skinned.m_oGo, "Animations/Gone.animsrc", "Game error: Anim 'Gone.animsrc' had error while loading\n"},
		{&unregistered.m_oGo, "Animations/WalkerWalk.animsrc", "Game error: Can't play anim 'WalkerWalk.animsrc', no graphic object\n"},
		{&plain.m_oGo, "Animations/WalkerWalk.animsrc",
			"Game error: Can't play anim 'WalkerWalk.animsrc', graphic object is not animated\n"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_sReport);
		bool played = true;
		EXPECT_EQ(oCaptured([&] { played = c.m_pGo->_PlayAnim(c.m_szPath, once, 0.f); }), c.m_sReport);
		EXPECT_FALSE(played);
	}
	EXPECT_EQ(skinned.Node().GetCurrentAnimation().Get(), m_pWalk.Get()) << "the walk plays on";
	EXPECT_TRUE(skinned.Node().GetCurrentParam().m_bLoop);
	EXPECT_EQ(plain.m_oGo._GetAnimObject(), nullptr);
	EXPECT_EQ(oCaptured([&] { EXPECT_FALSE(skinned.m_oGo._PlayAnim(oCAnimationPlay(oCAnimation::NullPtr), 0.f)); }), "")
		<< "a play without animation does nothing, silently";
	skinned.m_oGo._ClearAnim();
	EXPECT_EQ(skinned.Node().GetCurrentAnimation().Get(), nullptr);
	plain.m_oGo._ClearAnim(); // nothing to clear
}

// The three script methods: ids, argument names, and the play each asks for
// (loop as named, root motion none, start 0, the speed, the lowest float).
TEST_F(AnimatedMeshGo, ScriptPlayMethodsLoadAndPlayWithTheirParameters)
{
	oIMetaClass const* meta = oCTRegisterClass<oCStaticMeshGO>::MetaClass();
	struct oSCase
	{
		unsigned m_uId;
		char const* m_szName;
		void (oCStaticMeshGO::*m_pMethod)(char const*, float, float);
		bool m_bLoop;
	} const cases[] = {
		{61484805, "Sc_PlayAnim", &oCStaticMeshGO::Sc_PlayAnim, true},
		{61484806, "Sc_PlayAnimLoop", &oCStaticMeshGO::Sc_PlayAnimLoop, true},
		{61484807, "Sc_PlayAnimOnce", &oCStaticMeshGO::Sc_PlayAnimOnce, false},
	};
	oCPlacedAnimMesh placed(2);
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szName);
		oIMetaMethod const* method = meta->FindMethod(c.m_uId, false);
		ASSERT_NE(method, nullptr);
		EXPECT_EQ(oCTString<char>(method->GetName()), c.m_szName);
		ASSERT_EQ(method->GetArguments().GetLength(), 3u);
		char const* const names[] = {"Anim file name", "Blend time", "Speed"};
		for (unsigned i = 0; i < 3; ++i)
			EXPECT_EQ(oCTString<char>(method->GetArguments()[i].GetName()), names[i]);
		placed.m_oGo._ClearAnim();
		(placed.m_oGo.*c.m_pMethod)("Animations/WalkerWalk.animsrc", 0.f, 1.5f);
		oCAnimBlendNode& node = placed.Node();
		ASSERT_EQ(node.GetCurrentAnimation().Get(), m_pWalk.Get()) << "the same loaded animation";
		EXPECT_EQ(node.GetCurrentParam().m_bLoop, c.m_bLoop);
		EXPECT_EQ(node.GetCurrentParam().m_eRootMotion, oSRootMotion::None);
		EXPECT_EQ(node.GetCurrentParam().m_fStartTime, 0.f);
		EXPECT_EQ(node.GetCurrentParam().m_fSpeed, 1.5f);
		EXPECT_EQ(node.GetCurrentParam().m_fNotificationTime, -FLT_MAX);
	}
	// A blend time fades from the walk.
	placed.m_oGo.Sc_PlayAnimOnce("Animations/WalkerIdle.animsrc", 0.25f, 1.f);
	EXPECT_TRUE(placed.Node().IsFading());
	EXPECT_EQ(placed.Node().GetBlendDuration(), 0.25f);
}

// Backwards from the end, the start speed at every start, play on start.
TEST_F(AnimatedMeshGo, PlaysFromTheEndBackwardsAndStartsAtTheStartSpeed)
{
	oCPlacedAnimMesh placed(2);
	oCAnimatedMeshGo& go = placed.m_oGo;
	oCTResourcePtr<oCAnimation> three = g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	three->SetDuration(3.f);
	three->SetResourceState(oIResource::ELoadState::Loaded);
	go.PlayAnim(three, 1.f, 0.f, false, -1.f);
	EXPECT_EQ(placed.Node().GetCurrentAnimation().Get(), three.Get());
	EXPECT_EQ(placed.Node().GetCurrentTime(), 2.f) << "3 s − 1 s";
	EXPECT_EQ(placed.Node().GetCurrentParam().m_fSpeed, -1.f);
	placed.m_oRunner.Step(0.5f);
	EXPECT_NEAR(placed.Node().GetCurrentTime(), 1.5f, 1e-5f) << "backwards";
	go.PlayAnim(three, 1.f, 0.f, false, 2.f);
	EXPECT_EQ(placed.Node().GetCurrentTime(), 1.f) << "forwards from time";

	// The start speed comes back at each start.
	go.m_fStartSpeed = 0.75f;
	for (unsigned start = 0; start < 2; ++start)
	{
		go.SetCurAnimSpeed(2.f);
		EXPECT_EQ(placed.Node().GetCurrentParam().m_fSpeed, 2.f);
		go.GameStart();
		EXPECT_EQ(go.GetCurAnimSpeed(), 0.75f) << "start " << start;
		go.GameStop();
	}
	// Play on start with an empty reference: nothing.
	go.m_bPlayOnStart = true;
	go.GameStart();
	EXPECT_EQ(placed.Node().GetCurrentAnimation().Get(), nullptr);
	go.GameStop();
	// With the walk: a looping cut at the start speed, cleared at stop.
	placed.m_oRunner.RemoveLevel(placed.m_oLevel);
	go.m_rAnimation = oAnimRef("WalkerWalk.animsrc");
	placed.m_oRunner.AddLevel(placed.m_oLevel);
	ASSERT_EQ(go.m_rAnimation.Get(), m_pWalk.Get()) << "loaded at registration";
	go.GameStart();
	EXPECT_EQ(placed.Node().GetCurrentAnimation().Get(), m_pWalk.Get());
	EXPECT_TRUE(placed.Node().GetCurrentParam().m_bLoop);
	EXPECT_EQ(placed.Node().GetCurrentParam().m_fSpeed, 0.75f);
	go.SetCurAnimSpeed(1.f);
	go.Sc_PlayAnimationOnce();
	EXPECT_FALSE(placed.Node().GetCurrentParam().m_bLoop);
	go.Sc_PlayAnimationLoop();
	EXPECT_TRUE(placed.Node().GetCurrentParam().m_bLoop);
	go.UiResetObjectToInitState();
	EXPECT_EQ(placed.Node().GetCurrentAnimation().Get(), nullptr) << "the editor's reset clears it";
	go.Sc_PlayAnimationLoop();
	go.GameStop();
	EXPECT_EQ(placed.Node().GetCurrentAnimation().Get(), nullptr);
	placed.m_oRunner.RemoveLevel(placed.m_oLevel);
	EXPECT_EQ(go.m_rAnimation.Get(), nullptr) << "released at unregistration";
	placed.m_oRunner.AddLevel(placed.m_oLevel);
}

// A pose held by a controller, and which controller holds it.
TEST_F(AnimatedMeshGo, ControllersTakeAndLeaveThePose)
{
	oCPlacedAnimMesh placed(2);
	oCAnimatedMeshGo& go = placed.m_oGo;
	go.SetAnimPose(m_pWalk, 0.5f, true);
	EXPECT_EQ(placed.Node().GetCurrentTime(), 0.5f);
	EXPECT_EQ(placed.Node().GetCurrentParam().m_fSpeed, 0.f);
	placed.m_oRunner.Step(0.25f);
	EXPECT_EQ(placed.Node().GetCurrentTime(), 0.5f) << "frozen";

	oCAnimDictionnary a, b; // any serializable stands for a controller block
	struct
	{
		oISerializable* m_pController;
		bool m_bActive;
		oISerializable* m_pExpected;
		char const* m_szWhy;
	} const steps[] = {
		{&a, true, &a, "A takes the mesh"},
		{&b, false, &a, "B letting go keeps A"},
		{&a, false, nullptr, "A lets go"},
		{&b, true, &b, "B takes it"},
		{&a, true, &a, "A takes it from B"},
	};
	for (auto const& s : steps)
	{
		go.SetControllerActive(s.m_pController, s.m_bActive);
		EXPECT_EQ(go.m_pActiveController, s.m_pExpected) << s.m_szWhy;
	}
	oIMetaType const* pointer = oSTMetaTypeOf<oCTGoPtrImpl<oCAnimatedMeshGo>>::Get();
	ASSERT_NE(pointer, nullptr);
	oCMetaTypeFullId id;
	pointer->AppendId(id);
	ASSERT_EQ(id.GetCount(), 2u);
	EXPECT_EQ(id.GetId(0), 17615506u);
	EXPECT_EQ(id.GetId(1), 112459610u) << "the typed pointer the cinematic block holds";
}

// Onion skins when selected only, under the node, from 0 to the duration.
TEST_F(AnimatedMeshGo, DrawsOnionSkinsOnlyWhenSelected)
{
	oCPlacedAnimMesh placed(2);
	placed.m_oRunner.RemoveLevel(placed.m_oLevel);
	placed.m_oGo.m_rAnimation = oAnimRef("WalkerWalk.animsrc");
	placed.m_oRunner.AddLevel(placed.m_oLevel);
	placed.m_oRunner.GrabScene().GrabSceneGraph()._UpdateSceneGraph();
	for (int selected = 0; selected < 3; ++selected)
	{
		oCDebugDrawInfo info;
		info.m_bPreSelected = selected == 1;
		info.m_bSelected = selected == 2;
		CGeometryRecorder recorder;
		placed.m_oGo.DebugDraw(recorder, info);
		if (selected < 2)
			EXPECT_TRUE(recorder.m_aCalls.empty()) << (selected ? "pre-selected" : "neither");
		else
		{
			ASSERT_FALSE(recorder.m_aCalls.empty());
			for (SGeometryDrawCall const& call : recorder.m_aCalls)
				EXPECT_EQ(call.m_oColor, oColors::Purple);
		}
	}
}

// The stored form keeps the reference, the start speed and play on start.
TEST_F(AnimatedMeshGo, StoredFormRoundTripsAndRefusesDamage)
{
	oCAnimatedMeshGo go;
	go.m_rAnimation = oAnimRef("WalkerWalk.animsrc");
	go.m_fStartSpeed = 1.25f;
	go.m_bPlayOnStart = true;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(go, binary);
		oCAnimatedMeshGo back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		EXPECT_EQ(oTestStr(back.m_rAnimation.GetPath()), "WalkerWalk.animsrc");
		EXPECT_EQ(back.m_fStartSpeed, 1.25f);
		EXPECT_TRUE(back.m_bPlayOnStart);
		if (!binary)
		{
			std::string broken = saved;
			size_t const at = broken.find("f|m_fStartSpeed=1.25");
			ASSERT_NE(at, std::string::npos);
			broken.replace(at, 20, "f|m_fStartSpeed=nan");
			oCAnimatedMeshGo bad;
			EXPECT_FALSE(oTestLoadObject(bad, broken, false)) << "a start speed that is not a number";
		}
		else
			for (size_t cut : {saved.size() / 2, saved.size() - 2})
			{
				oCAnimatedMeshGo bad;
				EXPECT_FALSE(oTestLoadObject(bad, saved.substr(0, cut), true)) << "cut at " << cut;
			}
	}
}

// The playing animation, its time, speed and loop go through a game save
// and come back; older states keep their defaults; an animation that no
// longer loads is left out while the rest returns.
TEST_F(AnimatedMeshGo, SavedStateRestoresThePlayingAnimation)
{
	oCPlacedAnimMesh source(2);
	source.m_oGo.Sc_PlayAnimLoop("Animations/WalkerWalk.animsrc", 0.f, 0.5f);
	source.m_oRunner.Step(0.5f);
	source.m_oGo.SetVisible(false);
	oCGameObject* sources[] = {&source.m_oGo};
	oCGoStateBuffer saved;
	saved.Synchronize(oCTBuffer<oCGameObject* const>(sources, 1));
	saved.Save(oCTBuffer<oCGameObject* const>(sources, 1));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCGoStateBuffer loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(saved, binary), binary));
		ASSERT_EQ(loaded.GetStates().GetLength(), 1u);
		oCAnimatedMeshGoState const* state = dynamic_cast<oCAnimatedMeshGoState const*>(loaded.GetStates()[0]);
		ASSERT_NE(state, nullptr);
		EXPECT_EQ(oTestStr(state->m_rrAnim.GetPath()), "WalkerWalk.animsrc");
		EXPECT_NEAR(state->m_fCurAnimTime, 0.25f, 1e-5f);
		EXPECT_EQ(state->m_fCurAnimSpeed, 0.5f);
		EXPECT_TRUE(state->m_bCurAnimLoop);

		oCPlacedAnimMesh target(2);
		oCGameObject* targets[] = {&target.m_oGo};
		loaded.Load(oCTBuffer<oCGameObject* const>(targets, 1));
		EXPECT_FALSE(target.m_oGo.IsVisible());
		oCAnimBlendNode& node = target.Node();
		EXPECT_EQ(node.GetCurrentAnimation().Get(), m_pWalk.Get());
		EXPECT_NEAR(node.GetCurrentTime(), 0.25f, 1e-5f);
		EXPECT_EQ(node.GetCurrentParam().m_fSpeed, 0.5f);
		EXPECT_TRUE(node.GetCurrentParam().m_bLoop) << "a looping mesh loops on after a load";
	}

	// Minors written before the speed (0) and the loop flag (1).
	oCAnimatedMeshGoState state;
	state.m_rrAnim = oAnimRef("WalkerWalk.animsrc");
	state.m_fCurAnimTime = 0.5f;
	state.m_fCurAnimSpeed = 2.f;
	state.m_bCurAnimLoop = true;
	std::string const current = oTestSaveObject(state, false);
	for (unsigned minor : {0u, 1u})
	{
		SCOPED_TRACE("minor " + std::to_string(minor));
		std::string older = current;
		size_t at = older.find("oCAnimatedMeshGoState[47116](1.2)");
		ASSERT_NE(at, std::string::npos);
		older.replace(at, 33, "oCAnimatedMeshGoState[47116](1." + std::to_string(minor) + ")");
		at = older.find("b|m_bCurAnimLoop=1\n");
		ASSERT_NE(at, std::string::npos);
		older.erase(at, 19);
		if (minor == 0)
		{
			at = older.find("f|m_fCurAnimSpeed=2\n");
			ASSERT_NE(at, std::string::npos);
			older.erase(at, 20);
		}
		oCAnimatedMeshGoState back;
		ASSERT_TRUE(oTestLoadObject(back, older, false));
		EXPECT_EQ(back.m_fCurAnimTime, 0.5f);
		EXPECT_EQ(back.m_fCurAnimSpeed, minor == 0 ? 1.f : 2.f);
		EXPECT_FALSE(back.m_bCurAnimLoop) << "plays once";
	}
	{
		std::string broken = current;
		size_t const at = broken.find("f|m_fCurAnimTime=0.5");
		ASSERT_NE(at, std::string::npos);
		broken.replace(at, 20, "f|m_fCurAnimTime=inf");
		oCAnimatedMeshGoState back;
		EXPECT_FALSE(oTestLoadObject(back, broken, false)) << "a time that is not finite";
		std::string const binary = oTestSaveObject(state, true);
		EXPECT_FALSE(oTestLoadObject(back, binary.substr(0, binary.size() - 3), true)) << "a truncated state";
	}

	// Gone: visibility returns, the animation does not, with its report.
	oCAnimatedMeshGoState gone;
	gone.m_rrAnim = oAnimRef("Gone.animsrc");
	gone.m_bVisible = false;
	oCPlacedAnimMesh target(2);
	target.m_oGo.SetAnimPose(m_pWalk, 0.1f, false);
	EXPECT_EQ(oCaptured([&] { target.m_oGo.LoadGoState(gone); }), "Game error: Anim 'Gone.animsrc' had error while loading\n");
	EXPECT_FALSE(target.m_oGo.IsVisible());
	EXPECT_EQ(target.Node().GetCurrentAnimation().Get(), m_pWalk.Get()) << "left as it was";
}
