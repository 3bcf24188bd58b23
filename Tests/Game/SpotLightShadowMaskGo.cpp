// The spot-light shadow mask: its registrations and stored form, the cone it
// computes, how masks and other owners stack on a light, activation by
// script, start, camera change and cinematic block, and that a mask never
// leaves its entry on a light after it stopped, left or lost the light.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Lights/oSpotLightShadowMaskGo.h"
#include "PlacedGoTestTypes.h"
#include "Reflection/oMetaClass.h"
#include "Support/SceneRunner.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// A level with a spot light "Lamp" at the origin, masks "Mask" and
	// "Mask2" 10 m ahead on +Z (not yet resolving their light) and cameras
	// "CamA" and "CamB"; the camera context joins the scene first.
	struct oSMaskScene
	{
		oCGameLevel m_oLevel;
		oCCameraSceneContext m_oCameras;
		oCSceneRunner m_oRun;
		oCSpotLightGo* m_pLamp = nullptr;
		oCSpotLightShadowMaskGo* m_pMask = nullptr;
		oCSpotLightShadowMaskGo* m_pMask2 = nullptr;
		oCCameraGameObject* m_pCamA = nullptr;
		oCCameraGameObject* m_pCamB = nullptr;

		oSMaskScene()
		{
			m_oRun.GrabScene().AddSceneContext(m_oCameras);
			m_pLamp = Add<oCSpotLightGo>("Lamp");
			m_pMask = Add<oCSpotLightShadowMaskGo>("Mask");
			m_pMask->SetInitialPos(oCVec3(0.f, 0.f, 10.f));
			m_pMask2 = Add<oCSpotLightShadowMaskGo>("Mask2");
			m_pMask2->SetInitialPos(oCVec3(0.f, 0.f, 100.f));
			m_pCamA = Add<oCCameraGameObject>("CamA");
			m_pCamB = Add<oCCameraGameObject>("CamB");
		}
		template <class T>
		T* Add(char const* name)
		{
			return oTestAddNamedGo<T>(m_oLevel, name);
		}
		// The light and camera references named, then the level registered.
		void Register(bool withCamera)
		{
			for (oCSpotLightShadowMaskGo* mask : {m_pMask, m_pMask2})
			{
				oCTGoPtr<oCBaseLightGo> light;
				light.SetTargetName(oCTStrLiteral<char>("Lamp"));
				mask->Ui_SetLightPtr(light);
			}
			if (withCamera)
			{
				oCTGoPtr<oCCameraGameObject> camera;
				camera.SetTargetName(oCTStrLiteral<char>("CamA"));
				m_pMask->Ui_SetCamPtr(camera);
			}
			m_oRun.AddLevel(m_oLevel);
		}
		// The angle in force on the lamp's node, 0 when no override is.
		float NodeAngle()
		{
			oC3dLightBase const* node = m_pLamp->GrabLightComponent().GetLight();
			return node && node->m_bShadowFrustumOverride ? node->m_fOverrideAngle : 0.f;
		}
		unsigned Entries() { return m_pLamp->GrabLightComponent().GetShadowOverrideCount(); }
		// One frame in which the camera (or none) is asked for.
		void Frame(oCCameraGameObject* camera)
		{
			oSTime time;
			m_oCameras._ClearCurrentCamera(time);
			if (camera)
				m_oCameras.SetActiveCamera(*camera);
			m_oCameras._FinalCameraUpdate(time);
		}
	};
} // namespace

TEST(SpotLightShadowMask, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCSpotLightShadowMaskGo", 27108611, "oCMatrixGo", 1, 0, false},
		{"oCSpotLightShadowMaskCineBloc", 133890105, "oIDurationCineBloc", 1, 0, false},
		{"oICameraInterfaceGo", 278954308, "oCGameObject", 1, 0, true},
		{"oCCameraGameObject", 5710, "oICameraInterfaceGo", 1, 19, false},
		{"oCBasicCameraGo", 279023367, "oICameraInterfaceGo", 1, 0, false},
		{"oCCameraStagingGO", 42242567, "oCGameObject", 1, 8, false},
		{"oCCameraSceneContextDebugObject", 134830117, "oISerializable", 1, 0, false},
		{"oCVisualEffectCameraShakeSetting", 276423096, "oIVisualEffectSetting", 1, 0, false},
		{"oCVisualEffectCameraShake", 276422593, "oIVisualEffect", 1, 0, false},
		{"oCCameraShakeCall", 131451729, "oIGameCall", 1, 2, false},
		{"oCCameraSceneContext", 56892339, "oIGameSceneContext", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_TRUE(oCTRegisterClass<oCSpotLightShadowMaskGo>::MetaClass()->GetLabel() == "Spot shadow mask");
	EXPECT_TRUE(oCTRegisterClass<oCSpotLightShadowMaskCineBloc>::MetaClass()->GetLabel() == "Activate light shadow mask");
	EXPECT_EQ(oCSpotLightShadowMaskCineBloc().GetDuration(), 1.f);
}

// The nearest corners decide the cone; a box reaching the light's plane or
// behind it, or a corner on the light, gives the limit.
TEST(SpotLightShadowMask, HalfAngles)
{
	struct oSCase
	{
		char const* m_szWhy;
		oCVec3 m_v3Centre, m_v3HalfExtent;
		float m_fAngle, m_fTolerance;
	};
	oSCase const cases[] = {
		{"unit box 10 m ahead", oCVec3(0.f, 0.f, 10.f), oCVec3(1.f, 1.f, 1.f), 0.1559f, 1e-4f},
		{"unit box 100 m ahead", oCVec3(0.f, 0.f, 100.f), oCVec3(1.f, 1.f, 1.f), 0.01428f, 1e-5f},
		{"corners level with the light", oCVec3(0.f, 0.f, 1.f), oCVec3(1.f, 1.f, 1.f), 1.5607964f, 0.f},
		{"corners behind the light", oCVec3(0.f, 0.f, 0.5f), oCVec3(1.f, 1.f, 1.f), 1.5607964f, 0.f},
		{"a corner on the light", oCVec3(1.f, 1.f, 1.f), oCVec3(1.f, 1.f, 1.f), 1.5607964f, 0.f},
	};
	oSMaskScene scene;
	scene.Register(false);
	oCSpotLightShadowMaskGo& mask = *scene.m_pMask;
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		mask.SetInitialPos(c.m_v3Centre);
		mask.Ui_SetHalfExtent(c.m_v3HalfExtent);
		EXPECT_NEAR(mask.ComputeHalfAngle(), c.m_fAngle, c.m_fTolerance);
	}
	// Without a light: a quarter of pi.
	EXPECT_EQ(oCSpotLightShadowMaskGo().ComputeHalfAngle(), 0.7853982f);
}

// What the lamp holds after each step: masks and other owners stack, the
// last applied in force, and a mask keeps one entry at most.
TEST(SpotLightShadowMask, StackOnTheLight)
{
	oSMaskScene scene;
	scene.Register(false);
	oCSpotLightShadowMaskGo& near = *scene.m_pMask; // 0.1559
	oCSpotLightShadowMaskGo& far = *scene.m_pMask2; // 0.01428
	oCGoCptSpotLight other;                         // any serializable owner
	oC3dLightBaseShadow cone;
	cone.m_fHalfAngle = 0.5f;
	struct oSStep
	{
		char const* m_szWhy;
		std::function<void()> m_fnDo;
		unsigned m_uEntries;
		float m_fAngle;
	};
	oSStep const steps[] = {
		{"the near mask", [&] { near.Activate(); }, 1, 0.1559f},
		{"activated again: still one entry", [&] { near.Activate(); }, 1, 0.1559f},
		{"the far mask on top", [&] { far.Activate(); }, 2, 0.01428f},
		{"deactivating it brings the near one back", [&] { far.Deactivate(); }, 1, 0.1559f},
		{"another owner on top", [&] { scene.m_pLamp->SetShadowOverride(cone, &other); }, 2, 0.5f},
		{"resizing re-applies the mask on top", [&] { near.Ui_SetHalfExtent(oCVec3(2.f, 2.f, 2.f)); }, 2, 0.3398f},
		{"one deactivation leaves no entry of the mask", [&] { near.Deactivate(); }, 1, 0.5f},
		{"moving an inactive mask applies it", [&] { near.SetInitialPos(oCVec3(0.f, 0.f, 20.f)); }, 2, 0.1559f},
		{"a mask on the light applies nothing", [&] { near.SetInitialPos(oCVec3(0.05f, 0.f, 0.f)); }, 1, 0.5f},
	};
	for (oSStep const& step : steps)
	{
		SCOPED_TRACE(step.m_szWhy);
		step.m_fnDo();
		EXPECT_EQ(scene.Entries(), step.m_uEntries);
		EXPECT_NEAR(scene.NodeAngle(), step.m_fAngle, 0.02f);
	}
	// The override points from the light at the mask.
	far.Activate();
	oC3dLightBase const* node = scene.m_pLamp->GrabLightComponent().GetLight();
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(oTestVec(node->m_v3OverrideDirection), oTestVec(oCVec3(0.f, 0.f, 1.f)));
	EXPECT_EQ(oTestVec(node->m_v3OverridePosition), oTestVec(oCVec3(0.f, 0.f, 0.f)));
}

// A camera switches its mask in and out whatever the active flag says, and
// an entry so applied leaves with the stop and the unregistration.
TEST(SpotLightShadowMask, CameraChanges)
{
	oSMaskScene scene;
	scene.Register(true);
	oCSpotLightShadowMaskGo& mask = *scene.m_pMask;
	ASSERT_EQ(mask.GetCamera(), scene.m_pCamA);
	scene.m_oRun.Start();
	struct oSStep
	{
		char const* m_szWhy;
		oCCameraGameObject* m_pCamera;
		bool m_bApplied;
	};
	oSStep const steps[] = {
		{"the mask's camera applies it, inactive as it is", scene.m_pCamA, true},
		{"the same camera again changes nothing", scene.m_pCamA, true},
		{"another camera withdraws it", scene.m_pCamB, false},
		{"back to the mask's camera", scene.m_pCamA, true},
		{"no camera at all withdraws it", nullptr, false},
		{"and back", scene.m_pCamA, true},
	};
	for (oSStep const& step : steps)
	{
		SCOPED_TRACE(step.m_szWhy);
		scene.Frame(step.m_pCamera);
		EXPECT_FALSE(mask.IsActive());
		EXPECT_EQ(mask.IsApplied(), step.m_bApplied);
		EXPECT_EQ(scene.Entries(), step.m_bApplied ? 1u : 0u);
	}
	EXPECT_TRUE(scene.m_pCamA->IsCameraStageActive());
	// The context's own steps run in a scene frame: a camera asked for before
	// the frame is forgotten at its start, so the frame ends on none.
	scene.m_oCameras.SetActiveCamera(*scene.m_pCamB);
	scene.m_oRun.Step(1.f / 60.f);
	EXPECT_EQ(scene.m_oCameras.GetWantedCamera(), nullptr);
	EXPECT_FALSE(mask.IsApplied());
	scene.Frame(scene.m_pCamA);
	ASSERT_TRUE(mask.IsApplied());

	// Stopping withdraws an entry a camera applied.
	scene.m_oRun.Stop();
	EXPECT_EQ(scene.Entries(), 0u);
	scene.m_oRun.Start();
	scene.Frame(scene.m_pCamB);
	scene.Frame(scene.m_pCamA);
	ASSERT_EQ(scene.Entries(), 1u);
	// Unregistering does too, and the mask hears no camera after it.
	scene.m_oRun.RemoveLevel(scene.m_oLevel);
	EXPECT_FALSE(mask.IsApplied());
	EXPECT_EQ(scene.Entries(), 0u);
	EXPECT_EQ(scene.m_oCameras.GrabCameraChangedSignal().GetLength(), 0u);
}

// Activation before the light exists is applied as the light resolves; a
// light taken away takes the entry with it.
TEST(SpotLightShadowMask, LightResolvesLater)
{
	oSMaskScene scene;
	oCSpotLightShadowMaskGo& mask = *scene.m_pMask;
	mask.Activate();
	EXPECT_FALSE(mask.IsApplied());
	scene.Register(false);
	EXPECT_TRUE(mask.IsApplied());
	EXPECT_EQ(scene.Entries(), 1u);
	oCTGoPtr<oCBaseLightGo> none;
	none.SetTargetName(oCTStrLiteral<char>("NoSuchLamp"));
	mask.Ui_SetLightPtr(none);
	EXPECT_FALSE(mask.IsApplied());
	EXPECT_EQ(scene.Entries(), 0u);
}

TEST(SpotLightShadowMask, ActiveOnStart)
{
	oSMaskScene scene;
	scene.m_pMask->SetActiveOnStart(true);
	scene.Register(false);
	EXPECT_FALSE(scene.m_pMask->IsApplied());
	scene.m_oRun.Start();
	EXPECT_TRUE(scene.m_pMask->IsActive());
	EXPECT_EQ(scene.Entries(), 1u);
	scene.m_oRun.Stop();
	EXPECT_FALSE(scene.m_pMask->IsActive());
	EXPECT_EQ(scene.Entries(), 0u);
	// Scripts act only on a change of state.
	scene.m_pMask->Sc_Activate();
	scene.m_pMask->Sc_Activate();
	EXPECT_EQ(scene.Entries(), 1u);
	scene.m_pMask->Sc_Deactivate();
	EXPECT_EQ(scene.Entries(), 0u);
}

// The block activates its mask on entering and deactivates it on exiting;
// an unresolved reference does nothing.
TEST(SpotLightShadowMask, CinematicBlock)
{
	oSMaskScene scene;
	scene.Register(false);
	for (char const* target : {"Mask", "NoSuchMask"})
	{
		SCOPED_TRACE(target);
		bool const found = std::string(target) == "Mask";
		oCSpotLightShadowMaskCineBloc bloc;
		bloc._SetGoPtrHost(scene.m_pCamA); // resolves in the host's level
		bloc.m_pShadowMask.SetTargetName(oCTStr<char>(target));
		oSTime time;
		bloc._LoadData();
		EXPECT_EQ(bloc.m_pShadowMask.IsResolved(), found);
		bloc._Entering(time);
		EXPECT_TRUE(bloc.IsEntered());
		EXPECT_EQ(scene.m_pMask->IsActive(), found);
		EXPECT_EQ(scene.Entries(), found ? 1u : 0u);
		bloc._Exiting(time);
		EXPECT_FALSE(bloc.IsEntered());
		EXPECT_FALSE(scene.m_pMask->IsActive());
		EXPECT_EQ(scene.Entries(), 0u);
		bloc._UnloadData();
		EXPECT_FALSE(bloc.m_pShadowMask.IsResolved());
		oCTString<char> name;
		bloc.BuildShortName(name);
		EXPECT_TRUE(name == oCTStr<char>(target));
	}
}

// The stored form in both formats, and files that break off or hold no
// number are refused whole.
TEST(SpotLightShadowMask, StoredForm)
{
	oCSpotLightShadowMaskGo mask;
	mask.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	mask.Ui_SetHalfExtent(oCVec3(2.f, 3.f, 4.f));
	mask.SetActiveOnStart(true);
	oCTGoPtr<oCBaseLightGo> light;
	light.SetTargetName(oCTStrLiteral<char>("Lamp"));
	mask.Ui_SetLightPtr(light);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const data = oTestSaveObject(mask, binary);
		oCSpotLightShadowMaskGo back;
		ASSERT_TRUE(oTestLoadObject(back, data, binary));
		EXPECT_EQ(oTestVec(back.GetHalfExtent()), oTestVec(oCVec3(2.f, 3.f, 4.f)));
		EXPECT_EQ(oTestVec(back.GetInitialPos()), oTestVec(oCVec3(1.f, 2.f, 3.f)));
		EXPECT_TRUE(back.GetActiveOnStart());
		oCSpotLightShadowMaskGo cut;
		EXPECT_FALSE(oTestLoadObject(cut, data.substr(0, data.size() - (binary ? 6 : 8)), binary));
	}
	std::string text = oTestSaveObject(mask, false);
	size_t const at = text.rfind("f|(null)=4");
	ASSERT_NE(at, std::string::npos);
	text.replace(at, 10, "f|(null)=nan");
	oCSpotLightShadowMaskGo bad;
	EXPECT_FALSE(oTestLoadObject(bad, text, false));
	EXPECT_EQ(oTestVec(bad.GetHalfExtent()), oTestVec(oCVec3(1.f, 1.f, 1.f)));
}
