// Render settings objects and zones: the zone's weight at points about its
// box, how a zone's users follow the camera on the main view's stack, the
// self-applying object and the platform profile, the stored forms, and that
// nothing on the stack names a settings object that left.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "Kernel/Containers/oAlloc.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Game/Look/oRenderSettingsGo.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oShadowRenderSettings.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Keeps the shadow level of every blend the stack hands over.
	class oCLookTestPipeline : public oCRenderPipeline
	{
	public:
		void ApplySettings(oIRenderPipelineSettings const& settings) override
		{
			if (settings.GetClassId() == oCShadowRenderSettings::c_uClassId)
				m_aiShadowLevels.push_back(static_cast<oCShadowRenderSettings const&>(settings).m_iFilteringLevel);
			oCRenderPipeline::ApplySettings(settings);
		}
		// What the next frame's re-blend hands over.
		void Reblend()
		{
			m_aiShadowLevels.clear();
			GrabSettingsStack().ApplyToPipeline(*this);
			GrabSettingsStack().SetDirty(false);
		}
		std::vector<int> m_aiShadowLevels;
	};
	oCLookTestPipeline* g_pLookPipeline = nullptr;

	// A level whose settings objects "Dusk" (shadow level 4) and "Night" and a
	// zone "Gate" naming both; the main view is a pipeline of the test's.
	struct oSZoneScene
	{
		oCLookTestPipeline m_oPipeline;
		oCGameLevel m_oLevel;
		oCSceneRunner m_oRun;
		oCRenderSettingsGo* m_pDusk = nullptr;
		oCRenderSettingsGo* m_pNight = nullptr;
		oCRenderSettingsZoneGo* m_pZone = nullptr;

		oSZoneScene()
		{
			g_pLookPipeline = &m_oPipeline;
			oSetMainViewPipelineFinder([]() -> oCRenderPipeline* { return g_pLookPipeline; });
			m_pDusk = Add<oCRenderSettingsGo>("Dusk");
			oCShadowRenderSettings* shadow = oNew<oCShadowRenderSettings>();
			shadow->m_iFilteringLevel = 4;
			m_pDusk->AddSettings(*shadow);
			m_pNight = Add<oCRenderSettingsGo>("Night");
			m_pZone = Add<oCRenderSettingsZoneGo>("Gate");
			m_pZone->m_oRenderSettings.AddTargetName(oCTStrLiteral<char>("Dusk"));
			m_pZone->m_oRenderSettings.AddTargetName(oCTStrLiteral<char>("Night"));
		}
		~oSZoneScene()
		{
			if (m_oRun.GrabScene().IsStarted())
				m_oRun.Stop();
			m_oRun.RemoveLevel(m_oLevel);
			oSetMainViewPipelineFinder(nullptr);
			g_pLookPipeline = nullptr;
		}
		template <class T>
		T* Add(char const* name)
		{
			return oTestAddNamedGo<T>(m_oLevel, name);
		}
		void Start()
		{
			m_oRun.AddLevel(m_oLevel);
			m_oRun.Start();
		}
		void CameraAt(oCVec3 const& p)
		{
			m_oRun.GrabGame().GrabGameCamera().SetPosition(p);
			m_oRun.Step(1.f / 60.f);
		}
		oCTVector<oCRenderPipelineSettingsUser*> const& Stack() { return m_oPipeline.GrabSettingsStack().GetUsers(); }
	};

	float Weight(oCVec3 const& size, float fade, oCVec3 const& point, oCVec3 const& at = oCVec3(0.f, 0.f, 0.f),
		oCQuaternion const& rot = oCQuaternion::Identity)
	{
		oCRenderSettingsZoneGo zone;
		zone.m_v3Size = size;
		zone.m_fFadeDistance = fade;
		zone.SetInitialRot(rot);
		zone.SetInitialPos(at);
		return zone.Contains(point);
	}
} // namespace

TEST(RenderSettingsGo, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCRenderSettingsGo", 256747219, "oIImmaterialGo", 1, 2, false},
		{"oCRenderSettingsZoneGo", 289050013, "oCDynPosRotGo", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCRenderSettingsGo>::MetaClass()->GetLabel()), "Render settings");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCRenderSettingsZoneGo>::MetaClass()->GetLabel()), "Render Settings Zone");
	EXPECT_TRUE(oCRenderSettingsZoneGo().IsGameUpdatable());
}

TEST(RenderSettingsGo, ZoneWeights)
{
	oCQuaternion quarter;
	quarter.SetFromEuler(oCVec3(0.f, 1.5707964f, 0.f));
	oCVec3 const flat(10.f, 3.f, 10.f), deep(10.f, 6.f, 10.f), far(20.f, 0.f, 0.f);
	struct
	{
		char const* m_szWhy;
		oCVec3 m_v3Size;
		float m_fFade;
		oCVec3 m_v3Point, m_v3At;
		oCQuaternion m_qRot;
		float m_fWeight;
	} const rows[] = {
		{"inside, fading out over 2 m", flat, 2.f, oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity, 1.f},
		{"1 m past the face at x = 5", flat, 2.f, oCVec3(6.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity, 0.5f},
		{"the whole fade past the face", flat, 2.f, oCVec3(7.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity, 0.f},
		{"fade in deeper than half the height: nothing anywhere", flat, -2.f, oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f),
			oCQuaternion::Identity, 0.f},
		{"fade in: 1 m out of the inner box -3..3", deep, -2.f, oCVec3(4.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity, 0.5f},
		{"fade in: inside the inner box", deep, -2.f, oCVec3(1.f, 0.f, 1.f), oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity, 1.f},
		{"fade in: on the outer face", deep, -2.f, oCVec3(5.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity, 0.f},
		{"hard edge: inside a turned, moved box", oCVec3(10.f, 3.f, 2.f), 0.f, oCVec3(20.f, 0.f, 4.f), far, quarter, 1.f},
		{"hard edge: where the unturned box would be", oCVec3(10.f, 3.f, 2.f), 0.f, oCVec3(24.f, 0.f, 0.f), far, quarter, 0.f},
		{"hard edge: bounds included", flat, 0.f, oCVec3(5.f, 1.5f, -5.f), oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity, 1.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		EXPECT_NEAR(Weight(row.m_v3Size, row.m_fFade, row.m_v3Point, row.m_v3At, row.m_qRot), row.m_fWeight, 1e-5f);
	}
}

// Scaling keeps every axis at 0.5 at least and moves the box with it.
TEST(RenderSettingsGo, ScaleKeepsHalfAMetre)
{
	oCRenderSettingsZoneGo zone;
	zone.Scale(oCVec3(0.01f, 1.f, 2.f));
	EXPECT_FLOAT_EQ(zone.m_v3Size.m_fX, 0.5f);
	EXPECT_FLOAT_EQ(zone.m_v3Size.m_fY, 3.f);
	EXPECT_FLOAT_EQ(zone.m_v3Size.m_fZ, 20.f);
	oCOBox3 box;
	zone.GetWorldOBox(box);
	EXPECT_FLOAT_EQ(box.m_b3Box.m_v3Max.m_fZ, 10.f);
	EXPECT_FLOAT_EQ(box.m_b3Box.m_v3Min.m_fX, -0.25f);
}

// Moving the current pose alone leaves the box; the initial pose moves it.
TEST(RenderSettingsGo, TheBoxFollowsTheInitialPose)
{
	oCRenderSettingsZoneGo zone;
	zone.SetPos(oCVec3(100.f, 0.f, 0.f));
	EXPECT_EQ(zone.Contains(oCVec3(0.f, 0.f, 0.f)), 1.f) << "SetPos leaves the box";
	zone.SetInitialPos(oCVec3(100.f, 0.f, 0.f));
	EXPECT_EQ(zone.Contains(oCVec3(0.f, 0.f, 0.f)), 0.f);
	EXPECT_EQ(zone.Contains(oCVec3(100.f, 0.f, 0.f)), 1.f);
}

// Two referenced objects: two users with the zone's weight while the camera
// is in, both off the stack once it leaves; the shadow level reaches the
// pipeline blended by the weight.
TEST(RenderSettingsGo, ZoneUsersFollowTheCamera)
{
	oSZoneScene scene;
	scene.Start();
	ASSERT_EQ(scene.m_pZone->GetUsers().GetLength(), 2u);
	scene.CameraAt(oCVec3(0.f, 0.f, 0.f));
	EXPECT_TRUE(scene.m_pZone->IsInside());
	ASSERT_EQ(scene.Stack().GetLength(), 2u);
	for (oCRenderPipelineSettingsUser const& user : scene.m_pZone->GetUsers())
		EXPECT_EQ(user.GetIntensity(), 1.f);
	scene.m_oPipeline.Reblend();
	EXPECT_EQ(scene.m_oPipeline.m_aiShadowLevels, std::vector<int>{4});

	scene.CameraAt(oCVec3(6.f, 0.f, 0.f));
	ASSERT_EQ(scene.Stack().GetLength(), 2u);
	EXPECT_FLOAT_EQ(scene.m_pZone->GetUsers()[0].GetIntensity(), 0.5f);
	EXPECT_FLOAT_EQ(scene.m_pZone->GetUsers()[1].GetIntensity(), 0.5f);
	scene.m_oPipeline.Reblend();
	EXPECT_EQ(scene.m_oPipeline.m_aiShadowLevels, std::vector<int>{2}) << "level 4 at half weight";

	uint64_t const allocated = oCBasicAllocator::GetTotalAlloc();
	for (int i = 0; i < 10; ++i)
		scene.m_pZone->GameUpdate(oSTime());
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), allocated) << "steady frames allocate nothing";

	scene.CameraAt(oCVec3(9.f, 0.f, 0.f));
	EXPECT_FALSE(scene.m_pZone->IsInside());
	EXPECT_EQ(scene.Stack().GetLength(), 0u);

	// The free camera decides while it is enabled.
	scene.m_oRun.GrabGame().GrabFreeCamera().SetPosition(oCVec3(0.f, 0.f, 0.f));
	scene.m_oRun.GrabGame().EnableFreeCam(true, false, false);
	scene.m_oRun.Step(1.f / 60.f);
	EXPECT_EQ(scene.Stack().GetLength(), 2u);
	scene.m_oRun.GrabGame().EnableFreeCam(false, false, false);

	scene.m_oRun.Stop();
	EXPECT_EQ(scene.Stack().GetLength(), 0u);
	EXPECT_EQ(scene.m_pZone->GetUsers().GetLength(), 0u);
}

// An unresolved reference gives a user without settings, which no apply
// puts on the stack.
TEST(RenderSettingsGo, AnUnresolvedReferenceIsSkipped)
{
	oSZoneScene scene;
	scene.m_pZone->m_oRenderSettings.AddTargetName(oCTStrLiteral<char>("Nowhere"));
	scene.Start();
	ASSERT_EQ(scene.m_pZone->GetUsers().GetLength(), 3u);
	EXPECT_EQ(scene.m_pZone->GetUsers()[2].GetSource(), nullptr);
	scene.CameraAt(oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(scene.Stack().GetLength(), 2u);
}

// A settings object that leaves takes the zone's users of it off the stack
// (they would blend settings that are gone); the other stays.
TEST(RenderSettingsGo, AnUnregisteredObjectLeavesNoZoneUserBehind)
{
	oSZoneScene scene;
	scene.Start();
	scene.CameraAt(oCVec3(0.f, 0.f, 0.f));
	ASSERT_EQ(scene.Stack().GetLength(), 2u);
	scene.m_pDusk->OnGameUnregister();
	ASSERT_EQ(scene.Stack().GetLength(), 1u);
	EXPECT_EQ(scene.Stack()[0]->GetSource(), scene.m_pNight);
	EXPECT_EQ(scene.m_pZone->GetUsers()[0].GetSource(), nullptr);
	scene.CameraAt(oCVec3(0.5f, 0.f, 0.f));
	EXPECT_EQ(scene.Stack().GetLength(), 1u) << "the next frame does not bring it back";
	scene.m_pDusk->OnGameRegister();
}

// Self-application: on the stack at full intensity exactly when the flag is
// set and the current profile is in the mask; a profile change moves it.
TEST(RenderSettingsGo, SelfApplicationFollowsTheProfile)
{
	oSPlatformProfile::EType const start = oPlatform::GetCurrentPcProfile();
	oPlatform::SetCurrentPcProfile(oSPlatformProfile::PcMedium);
	{
		oSZoneScene scene;
		scene.m_pDusk->m_bApplyByItself = true;
		scene.m_pDusk->m_oProfiles.m_u16Mask = uint16_t(1u << oSPlatformProfile::PcHigh);
		scene.m_pNight->m_bApplyByItself = true;
		scene.Start();
		ASSERT_EQ(scene.Stack().GetLength(), 1u) << "Night only: Dusk's mask leaves out the current profile";
		EXPECT_EQ(scene.Stack()[0]->GetSource(), scene.m_pNight);
		EXPECT_EQ(scene.m_pNight->GetUser().GetIntensity(), 1.f);
		oPlatform::SetCurrentPcProfile(oSPlatformProfile::PcHigh);
		ASSERT_EQ(scene.Stack().GetLength(), 2u);
		EXPECT_EQ(scene.Stack()[1]->GetSource(), scene.m_pDusk);
		oPlatform::SetCurrentPcProfile(oSPlatformProfile::PcMedium);
		EXPECT_EQ(scene.Stack().GetLength(), 1u);
		scene.m_oRun.RemoveLevel(scene.m_oLevel);
		EXPECT_EQ(scene.Stack().GetLength(), 0u) << "unregistration takes it off";
		oPlatform::SetCurrentPcProfile(oSPlatformProfile::PcHigh);
		EXPECT_EQ(scene.Stack().GetLength(), 0u) << "no call is left behind";
		scene.m_oRun.AddLevel(scene.m_oLevel);
	}
	oPlatform::SetCurrentPcProfile(start);
}

TEST(RenderSettingsGo, ShortNames)
{
	struct
	{
		char const* m_szWhy;
		char const* m_szName;
		char const* m_szTarget;
		char const* m_szExpected;
	} const rows[] = {
		{"its own name", "Gate", "Dusk", "Gate"},
		{"no name: the first referenced object", "", "Dusk", "Dusk"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCRenderSettingsZoneGo zone;
		zone.SetGoName(oCTStr<char>(row.m_szName));
		zone.m_oRenderSettings.AddTargetName(oCTStr<char>(row.m_szTarget));
		oCTString<char> name;
		zone.BuildShortName(name);
		EXPECT_EQ(oTestStr(name), row.m_szExpected);
	}
}

// The settings object's stored form: the settings as owned objects and the
// profiles; minor 0 carries one more bool, read and dropped.
TEST(RenderSettingsGo, StoredForms)
{
	oCRenderSettingsGo source;
	source.m_bApplyByItself = true;
	source.m_oProfiles.m_u16Mask = 0x0004;
	oCShadowRenderSettings* shadow = oNew<oCShadowRenderSettings>();
	shadow->m_iFilteringLevel = 2;
	source.AddSettings(*shadow);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCRenderSettingsGo loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(source, binary), binary));
		EXPECT_TRUE(loaded.m_bApplyByItself);
		EXPECT_EQ(loaded.m_oProfiles.m_u16Mask, 0x0004);
		ASSERT_EQ(loaded.GetSettings().GetLength(), 1u);
		EXPECT_EQ(static_cast<oCShadowRenderSettings*>(loaded.GetSettings()[0])->m_iFilteringLevel, 2);
	}
	// Minor 0: one more bool after the flag; no selector (every profile).
	std::string text = oTestSaveObject(source, false);
	auto const edit = [&text](std::string const& from, std::string const& to) {
		size_t const at = text.find(from);
		ASSERT_NE(at, std::string::npos) << from;
		text.replace(at, from.size(), to);
	};
	edit("oCRenderSettingsGo[256747219](1.2)", "oCRenderSettingsGo[256747219](1.0)");
	edit("b|m_bApplyByItself=1\n", "b|m_bApplyByItself=1\nb|(null)=0\n");
	edit("m_oPlatformProfiles=C9\n{\nu|(null)=4\n}\n", "");
	oCRenderSettingsGo old;
	ASSERT_TRUE(oTestLoadObject(old, text, false));
	EXPECT_TRUE(old.m_bApplyByItself);
	EXPECT_EQ(old.m_oProfiles.m_u16Mask, oCPlatformProfileSelector::c_uAll);
	ASSERT_EQ(old.GetSettings().GetLength(), 1u) << "the dropped bool is not read as the vector's length";
}

TEST(RenderSettingsGo, ZoneStoredForm)
{
	oCRenderSettingsZoneGo source;
	source.m_v3Size = oCVec3(4.f, 5.f, 6.f);
	source.m_fFadeDistance = -1.f;
	source.m_oRenderSettings.AddTargetName(oCTStrLiteral<char>("Dusk"));
	oCRenderSettingsZoneGo loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(source, true), true));
	EXPECT_EQ(loaded.m_v3Size, oCVec3(4.f, 5.f, 6.f));
	EXPECT_EQ(loaded.m_fFadeDistance, -1.f);
	ASSERT_EQ(loaded.m_oRenderSettings.GetLength(), 1u);
	EXPECT_EQ(oTestStr(loaded.m_oRenderSettings[0].GetTargetName()), "Dusk");
	// A fade that is not a number: read, reported, and the zone weighs nothing.
	source.m_fFadeDistance = std::nanf("");
	oCRenderSettingsZoneGo broken;
	ASSERT_TRUE(oTestLoadObject(broken, oTestSaveObject(source, true), true));
	broken._RecomputeBoxes();
	EXPECT_EQ(broken.Contains(oCVec3(0.f, 0.f, 0.f)), 0.f);
}
