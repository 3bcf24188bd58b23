// The light components on a spawned entity: the stored forms of the
// directional settings, the shadow box fitted to a cinematic camera and
// snapped to texels, the point light driven by its sibling's values, and
// the node shown and hidden with the component.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Scene/oGameScene.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "GameEntity/Look/oEntityCpntLights.h"
#include "Logic/LogicTestTypes.h"
#include "SpawnerTestTypes.h"
#include "Render/Module/oRenderSettings.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	constexpr float c_fLightFrame = 1.f / 60.f;

	// A spawned entity with "Src" and the light under test.
	template <class S>
	class oCLightWorld
	{
	public:
		oCLightWorld()
		{
			m_pSpawner = &oAddTestSpawner(m_oLevel);
			oAddSpawnerCpnt<oCTestCpntSettings>(*m_pSpawner, "Src");
			m_pSettings = &oAddSpawnerCpnt<S>(*m_pSpawner, "Light");
		}
		void Begin() { oBeginSpawnerLevel(m_oWorld, m_oLevel, c_fLightFrame); }
		void Frames(unsigned n) { m_oWorld.m_oRun.Steps(n, c_fLightFrame); }
		oCEntity& Entity() const { return *m_pSpawner->GetEntity(); }
		oIEntityCpnt& Cpnt() const { return *oLogicCpnt(Entity(), "Light"); }
		void Publish(oCEntityValueUnion const& v) { oTestCpnt(Entity(), "Src")->Publish(v); }
		oCGameScene& Scene() { return m_oWorld.m_oRun.GrabScene(); }

		oCGameLevel m_oLevel;
		oSPhaseWorld m_oWorld;
		oCEntitySpawnerGo* m_pSpawner = nullptr;
		S* m_pSettings = nullptr;
	};

	// The program-wide switches and the shadow-map size, put back.
	struct oSLightSwitches
	{
		oSLightSwitches() : m_uMapSize(oCRenderSettings::Get().m_uShadowMapSize) {}
		~oSLightSwitches()
		{
			oCRenderSettings::Grab().m_uShadowMapSize = m_uMapSize;
			oCCameraSceneContext::s_bForceExtentValues = false;
			oCCameraSceneContext::s_v2Extent = oCVec2(50.f, 50.f);
			oCCameraSceneContext::s_v2NearFar = oCVec2(1.f, 100.f);
		}
		unsigned m_uMapSize;
	};
} // namespace

TEST(LookLightClasses, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oIEntityCpntLightSettings", 280596504, "oIEntityCpntSettings", 1, 5, true},
		{"oIEntityCpntLight", 280596505, "oIEntityCpnt", 1, 0, true},
		{"oCEntityCpntDirectionalLightSettings", 280659815, "oIEntityCpntLightSettings", 1, 11, false},
		{"oCEntityCpntDirectionalLight", 280659816, "oIEntityCpntLight", 1, 0, false},
		{"oCEntityCpntOmniLightSettings", 286623723, "oIEntityCpntLightSettings", 1, 0, false},
		{"oCEntityCpntOmniLight", 286623883, "oIEntityCpntLight", 1, 0, false},
		{"oCEntityCpntAmbientLightSettings", 285762285, "oIEntityCpntLightSettings", 1, 0, false},
		{"oCEntityCpntAmbientLight", 285762348, "oIEntityCpntLight", 1, 0, false},
		{"oCEntityCpntPointLightSettings", 261823390, "oIEntityCpntSettings", 1, 2, false},
		{"oCEntityCpntPointLight", 261823391, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntDirectionalLightSettings sun;
	oC3dDirectionalLight const node;
	EXPECT_EQ(sun.m_fNear, node.m_fNear) << "a new object's shadow distances are the node's";
	EXPECT_EQ(sun.m_fFar, node.m_fFar);
	EXPECT_EQ(sun.GetDisplayPriority(), 500);
	sun.m_v2Extent = oCVec2(12.f, 8.f);
	sun.m_eShadowMapBorderColor = oSColor::White;
	sun.m_bUseRangeAsFar = true;
	oExpectLogicRoundTrip(sun);
	oCEntityCpntOmniLightSettings lamp;
	lamp.m_fRadius = 6.f;
	lamp.m_oLocator.m_sLocatorName = "Chest";
	oExpectLogicRoundTrip(lamp);
	oCEntityCpntPointLightSettings point;
	point.m_uMaterialSortGroup = 3;
	oExpectLogicRoundTrip(point);
}

TEST(LookLightClasses, DirectionalStoredMinorsRead)
{
	struct oSCase
	{
		char const* m_szFile;
		char const* m_szReason;
		oCVec2 m_v2Extent;
		oSColor::EType m_eBorder;
		bool m_bLightOnlyInExtent;
		float m_fRange;
	} const cases[] = {
		{"DirectionalLight.minor6.ot", "one float for both sides; the old flag off: black, light only in the box", oCVec2(30.f, 30.f),
			oSColor::Black, true, 100.f},
		{"DirectionalLight.minor9.ot", "the old flag on: a white border, light everywhere", oCVec2(40.f, 20.f), oSColor::White, false, 150.f},
		{"DirectionalLight.minor10.ot", "both stored", oCVec2(40.f, 20.f), oSColor::Black, true, 150.f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		auto& s = oTestNewRecord<oCEntityCpntDirectionalLightSettings>();
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Look/" + c.m_szFile), false));
		EXPECT_EQ(s.m_v2Extent, c.m_v2Extent);
		EXPECT_EQ(s.m_eShadowMapBorderColor, c.m_eBorder);
		EXPECT_EQ(s.m_bLightOnlyInExtent, c.m_bLightOnlyInExtent);
		EXPECT_EQ(s.m_fRange, c.m_fRange);
		EXPECT_EQ(s.m_fNear, 0.5f);
		EXPECT_EQ(s.m_fFar, 300.f);
		EXPECT_TRUE(s.m_bFollowCamera);
		EXPECT_EQ(s.m_fIntensity, 2.f);
		EXPECT_TRUE(s.m_bCastShadow);
		oExpectLogicRoundTrip(s);
		oISerializable::DestroyObject(&s);
	}
}

// A cinematic camera far above the ground: the box is as large as the
// context allows on both sides, unless forcing hands over the context's own
// box and distances. Following snaps the centre to whole texels of
// 64 / 1024 toward zero and moves the entity there.
TEST(LookLightDirectional, ShadowBoxFollowsTheCamera)
{
	oSLightSwitches const restore;
	oCRenderSettings::Grab().m_uShadowMapSize = 1024;
	oCLightWorld<oCEntityCpntDirectionalLightSettings> w;
	w.m_pSettings->m_bDynamicExtent = true;
	w.m_pSettings->m_fNear = 2.f;
	w.m_pSettings->m_fFar = 400.f;
	w.Begin();
	oCCamera& camera = w.Scene().GetGame()->GrabGameCamera();
	camera.SetPos(oCVec3(0.f, 100.f, -100.f));
	camera.SetLookAt(oCVec3(-1.03f, 2.5f, 0.f));
	camera.SetNear(1.f);
	camera.SetFar(1000.f);
	camera.SetHeightFovInDegree(60.f);
	w.Scene().SetIsInCinematic(true);
	oCCameraSceneContext::s_v2Extent = oCVec2(64.f, 32.f);
	oCEntityCpntDirectionalLight& sun = static_cast<oCEntityCpntDirectionalLight&>(w.Cpnt());
	oIEntityCpnt::SafeActivate(&sun);
	w.Frames(1);
	EXPECT_EQ(sun.GetNode().GetExtent(), oCVec2(64.f, 64.f)) << "the larger side of the context's extent bounds the box";
	EXPECT_EQ(sun.GetNode().m_fNear, 2.f);
	EXPECT_EQ(sun.GetNode().m_fFar, 400.f);

	w.m_pSettings->m_bFollowCamera = true;
	w.Frames(1);
	oCVec3 const p = w.Entity().GetPosition();
	EXPECT_FLOAT_EQ(p.m_fX, -1.f) << "-1.03 snaps toward zero to a multiple of 0.0625";
	EXPECT_FLOAT_EQ(p.m_fZ, -50.f) << "50 back along the light, not snapped";
	EXPECT_EQ(sun.GetNode().GetTranslation(), p);

	oCCameraSceneContext::s_bForceExtentValues = true;
	oCCameraSceneContext::s_v2NearFar = oCVec2(3.f, 70.f);
	w.Frames(1);
	EXPECT_EQ(sun.GetNode().GetExtent(), oCVec2(64.f, 32.f)) << "forced: the context's box";
	EXPECT_EQ(sun.GetNode().m_fNear, 3.f);
	EXPECT_EQ(sun.GetNode().m_fFar, 70.f);
	w.Scene().SetIsInCinematic(false);
}

// The entity's orientation reaches the node only when the entity turned: a
// rotation another writer gave the node stays, and the node stays clean.
TEST(LookLightDirectional, TheEntitysRotationIsWrittenOnlyWhenItTurns)
{
	oCLightWorld<oCEntityCpntDirectionalLightSettings> w;
	w.Begin();
	oCEntityCpntDirectionalLight& sun = static_cast<oCEntityCpntDirectionalLight&>(w.Cpnt());
	oIEntityCpnt::SafeActivate(&sun);
	oCQuaternion turn;
	turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 0.5f);
	w.Entity().SetOrientation(turn);
	w.Frames(1);
	EXPECT_EQ(sun.GetNode().GetRotation(), turn) << "a turn is written";
	oCQuaternion other;
	other.SetFromAxisAngle(oCVec3(1.f, 0.f, 0.f), 1.f);
	sun.GrabLightNode().SetRotation(other);
	sun.GrabLightNode()._UpdateWorldTransform(true);
	sun._UpdateDatas();
	EXPECT_EQ(sun.GetNode().GetRotation(), other) << "the entity did not turn: the node keeps its rotation";
	EXPECT_FALSE(sun.GetNode().IsWorldTransformDirty()) << "and stays clean";
	oCQuaternion again;
	again.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), -0.5f);
	w.Entity().SetOrientation(again);
	sun._UpdateDatas();
	EXPECT_EQ(sun.GetNode().GetRotation(), again) << "turned: written again";
}

// The sibling's intensity of 0 leaves a black light of the same range;
// deactivation hides the node, reactivation shows it with the values of
// the next update.
TEST(LookLightPoint, ValuesDriveTheNodeWhileActive)
{
	oCLightWorld<oCEntityCpntPointLightSettings> w;
	w.m_pSettings->m_oIntensity.SetCpntAndSignal("Src", c_iLogicFloat);
	w.m_pSettings->m_oRange.GrabDefaultValue().SetValue(6.f);
	w.m_pSettings->m_oColor.GrabDefaultValue().SetValue(oCColor(1.f, 0.5f, 0.25f, 1.f));
	w.Begin();
	oCEntityCpntPointLight& light = static_cast<oCEntityCpntPointLight&>(w.Cpnt());
	EXPECT_FALSE(light.GetNode().IsVisible()) << "hidden until active";
	EXPECT_NE(light.GetNode().GetParent(), nullptr) << "under the graph's root";
	w.Entity().SetPosition(oCVec3(2.f, 1.f, 0.f));
	oIEntityCpnt::SafeActivate(&light);
	EXPECT_TRUE(light.GetNode().IsVisible());
	EXPECT_EQ(light.GetNode().GetTranslation(), oCVec3(2.f, 1.f, 0.f));
	EXPECT_EQ(light.GetNode().m_cColor, oCColor(1.f, 0.5f, 0.25f, 1.f));

	w.Publish(oCEntityValueUnion(0.f));
	w.Frames(1);
	EXPECT_EQ(light.GetNode().m_cColor.m_fR, 0.f);
	EXPECT_EQ(light.GetNode().m_cColor.m_fG, 0.f);
	EXPECT_EQ(light.GetNode().m_cColor.m_fB, 0.f);
	EXPECT_EQ(light.GetNode().m_fRange, 6.f) << "the range stays";
	EXPECT_EQ(light.GetNode().m_fDistMax, 6.f);

	oIEntityCpnt::SafeDeactivate(&light);
	EXPECT_FALSE(light.GetNode().IsVisible());
	w.Publish(oCEntityValueUnion(2.f));
	w.Frames(1);
	EXPECT_EQ(light.GetNode().m_cColor.m_fR, 0.f) << "inactive: the last values stay";
	oIEntityCpnt::SafeActivate(&light);
	EXPECT_TRUE(light.GetNode().IsVisible());
	EXPECT_EQ(light.GetNode().m_cColor.m_fR, 2.f) << "shown with the current values";
}

// The omni light sits on its locator (the entity's node without a look),
// with the radius as range; its node hides with the component. A light
// material that does not load is reported and the light goes without.
TEST(LookLightOmni, RadiusAndPlaceReachTheNode)
{
	oCLightWorld<oCEntityCpntOmniLightSettings> w;
	w.m_pSettings->m_rLightMaterial = oCResourceRef(oCTStrLiteral<char>("Materials"), oCTStrLiteral<char>("Missing.mat.ot"));
	w.m_pSettings->m_fRadius = 6.f;
	w.m_pSettings->m_cColor = oCColor(1.f, 0.7f, 0.4f, 1.f);
	w.m_pSettings->m_iPriority = 0x1FF;
	w.Begin();
	oCEntityCpntOmniLight& lamp = static_cast<oCEntityCpntOmniLight&>(w.Cpnt());
	EXPECT_EQ(lamp.GetNode().m_fRange, 6.f) << "pushed at link";
	w.Entity().SetPosition(oCVec3(0.f, 0.f, 3.f));
	oIEntityCpnt::SafeActivate(&lamp);
	w.Frames(1);
	EXPECT_TRUE(lamp.GetNode().IsVisible());
	EXPECT_EQ(lamp.GetNode().GetTranslation(), oCVec3(0.f, 0.f, 3.f));
	EXPECT_EQ(lamp.GetNode().m_fDistMax, 6.f);
	EXPECT_EQ(lamp.GetNode().m_cColor, oCColor(1.f, 0.7f, 0.4f, 1.f));
	EXPECT_EQ(lamp.GetNode().m_u8Priority, 0xFF) << "the low 8 bits";
	EXPECT_EQ(lamp.GetNode().m_fSmallThreshold, oIEntityCpntLight::c_fShadowBiasBase);
	EXPECT_EQ(lamp.GetNode().GetLightMaterial(), nullptr) << "the missing material";
	oIEntityCpnt::SafeDeactivate(&lamp);
	EXPECT_FALSE(lamp.GetNode().IsVisible());
}
