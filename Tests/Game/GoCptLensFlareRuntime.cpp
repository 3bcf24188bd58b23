// The lens-flare runtime: the helper's place in the shared default layers
// of the main view's pipeline (shared requests, looked up again when none
// was found or the layer left), the occlusion toggle, the component that
// takes its settings from a settings object, its stored minors, and the
// settings object's stored form.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Scene/oGameLevel.h"
#include "Game/Lights/oGoCptLensFlareRuntime.h"
#include "Game/Lights/oLightGo.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Support/SceneRunner.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

// One flare element of the test program and its runtime.
class oCTestFlareRuntime : public oILensFlareRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oCTestFlareRuntime, oILensFlareRsRuntime, 95611)
};
class oCTestFlareSettings : public oILensFlareRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTestFlareSettings, oILensFlareRsSettings, 95612)
public:
	oIMetaClass const* GetRuntimeClass() const override
	{
		return oCTRegisterClass<oCTestFlareRuntime>::MetaClass();
	}
};
// clang-format off
void oCTestFlareRuntime::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestFlareRuntime)
void oCTestFlareSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestFlareSettings)
// clang-format on

namespace
{
	oCRenderPipeline* g_pTestPipeline = nullptr;

	// A main-view pipeline the helpers find, with or without a lens layer and
	// a query layer; a group of one element.
	class GoCptLensFlareRuntime : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			g_pTestPipeline = &m_oPipeline;
			oCLensFlareRuntimeHelper::ms_pfFindMainPipeline = [] { return g_pTestPipeline; };
			m_oGroup.AddSetting(*oNew<oCTestFlareSettings>());
		}
		void TearDown() override
		{
			m_oPipeline.ClearLayers();
			oCLensFlareRuntimeHelper::ms_pfFindMainPipeline = nullptr;
			g_pTestPipeline = nullptr;
			oFlushGraphicLibraries();
		}
		oCLensRenderLayer* AddLens()
		{
			oCLensRenderLayer* layer = new oCLensRenderLayer(); // the pipeline deletes it
			m_oPipeline.AddLayer(*layer);
			return layer;
		}
		oCQueryRenderLayer* AddQuery()
		{
			oCQueryRenderLayer* layer = new oCQueryRenderLayer();
			m_oPipeline.AddLayer(*layer);
			return layer;
		}
		void DropLayer(oIRenderLayer* layer)
		{
			m_oPipeline.RemoveLayer(*layer);
			delete layer;
		}

		oCRenderPipeline m_oPipeline;
		oCLensFlareSettingsGroup m_oGroup;
	};
} // namespace

TEST_F(GoCptLensFlareRuntime, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCLensFlareRuntimeHelper", 0xBADA33A, nullptr, 1, 0, false},
		{"oCLensFlareSettingsGo", 0xD6003, "oIImmaterialGo", 1, 0, false},
		{"oCGoCptLensFlareRuntime", 0xD6005, "oCGoComponent", 1, 5, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oIMetaClass const* settings = oCTRegisterClass<oCLensFlareSettingsGo>::MetaClass();
	EXPECT_TRUE(settings->GetLabel() == "Lens flare settings");
}

// Two helpers share one request of the default layer; hiding both lets the
// next show look it up again, which finds a layer that replaced the old.
TEST_F(GoCptLensFlareRuntime, SharedDefaultLensLayer)
{
	oCLensRenderLayer* lens = AddLens();
	oCLensFlareRuntimeHelper a, b;
	a.SetOccluded(false);
	b.SetOccluded(false);
	a.SetSettings(&m_oGroup);
	b.SetSettings(&m_oGroup);
	EXPECT_TRUE(a.IsInLayer());
	EXPECT_EQ(a.GetPool().GetLayer(), lens);
	EXPECT_EQ(b.GetPool().GetLayer(), lens);
	EXPECT_EQ(oCLensFlareRuntimeHelper::GetDefaultLensLayerRequestCount(), 2u);
	EXPECT_EQ(lens->GetQuadCount(), 2u);
	a.SetVisible(false);
	EXPECT_FALSE(a.IsInLayer());
	EXPECT_TRUE(b.IsInLayer()) << "the other request holds";
	EXPECT_EQ(oCLensFlareRuntimeHelper::GetDefaultLensLayerRequestCount(), 1u);
	EXPECT_EQ(a.GetPool().GetLength(), 1u) << "hiding keeps the runtimes";
	b.SetVisible(false);
	EXPECT_EQ(oCLensFlareRuntimeHelper::GetDefaultLensLayerRequestCount(), 0u);

	// The pipeline is rebuilt: the old layer goes, a new one comes.
	DropLayer(lens);
	oCLensRenderLayer* rebuilt = AddLens();
	a.SetVisible(true);
	EXPECT_EQ(a.GetPool().GetLayer(), rebuilt);
	// A layer that leaves while held: its holders are let go, and the next
	// request finds the layer now there.
	DropLayer(rebuilt);
	EXPECT_FALSE(a.IsInLayer());
	oCLensRenderLayer* third = AddLens();
	b.SetVisible(true);
	EXPECT_EQ(b.GetPool().GetLayer(), third);
	EXPECT_EQ(oCLensFlareRuntimeHelper::GetDefaultLensLayerRequestCount(), 1u);
	a.SetVisible(false);
	EXPECT_EQ(oCLensFlareRuntimeHelper::GetDefaultLensLayerRequestCount(), 1u) << "the stale hold counts no more";
	b.Unregister();
	EXPECT_EQ(oCLensFlareRuntimeHelper::GetDefaultLensLayerRequestCount(), 0u);
	EXPECT_EQ(b.GetPool().GetLength(), 0u);
}

// With no layer to be found the flare stays out and holds nothing; the next
// visibility update looks again. An explicit layer needs no look-up.
TEST_F(GoCptLensFlareRuntime, NoLayerIsLookedUpAgain)
{
	oCLensFlareRuntimeHelper helper;
	helper.SetSettings(&m_oGroup);
	EXPECT_FALSE(helper.IsInLayer());
	EXPECT_EQ(oCLensFlareRuntimeHelper::GetDefaultLensLayerRequestCount(), 0u);
	oCLensRenderLayer* lens = AddLens();
	helper.SetVisible(false);
	helper.SetVisible(true);
	EXPECT_EQ(helper.GetPool().GetLayer(), lens);
	oCLensRenderLayer own;
	helper.SetLensLayer(&own);
	EXPECT_EQ(helper.GetPool().GetLayer(), &own);
	EXPECT_EQ(oCLensFlareRuntimeHelper::GetDefaultLensLayerRequestCount(), 0u);
	EXPECT_EQ(lens->GetQuadCount(), 0u);
	helper.Unregister();
	EXPECT_EQ(own.GetQuadCount(), 0u);
}

// Toggling occlusion while shown moves the quads to the other depth-test
// group and registers or unregisters the primitive in the same call; a
// query layer that was missing is looked for again.
TEST_F(GoCptLensFlareRuntime, OcclusionToggle)
{
	oCLensRenderLayer* lens = AddLens();
	oCLensFlareRuntimeHelper helper;
	helper.SetOcclusionRadius(0.3f);
	helper.SetSettings(&m_oGroup);
	ASSERT_TRUE(helper.IsInLayer());
	EXPECT_EQ(helper.GetQueryPrim().GetLayer(), nullptr) << "no query layer yet";
	EXPECT_EQ(helper.GetPool().m_pQueryPrim, &helper.GetQueryPrim()) << "the flare stays dark without results";
	oCQueryRenderLayer* query = AddQuery();
	struct oSStep
	{
		char const* m_szWhy;
		bool m_bOcclusion;
		bool m_bRegistered;
	};
	oSStep const steps[] = {
		{"off: no depth test, no primitive", false, false},
		{"on again: the query layer now found", true, true},
		{"off once more", false, false},
	};
	for (oSStep const& step : steps)
	{
		SCOPED_TRACE(step.m_szWhy);
		helper.SetOccluded(step.m_bOcclusion);
		ASSERT_TRUE(helper.IsInLayer());
		ASSERT_EQ(lens->GetGroups().GetLength(), 1u);
		EXPECT_EQ(lens->GetGroups()[0]->m_bOcclusionCheck, step.m_bOcclusion);
		EXPECT_EQ(helper.GetQueryPrim().GetLayer(), step.m_bRegistered ? query : nullptr);
		EXPECT_EQ(query->GetPrimitives().GetLength(), step.m_bRegistered ? 1u : 0u);
		EXPECT_EQ(helper.GetPool().m_pQueryPrim != nullptr, step.m_bOcclusion);
	}
	helper.SetOccluded(true);
	EXPECT_EQ(helper.GetQueryPrim().m_fRadius, 0.3f);
	// The query layer goes first: the primitive forgets it.
	DropLayer(query);
	EXPECT_EQ(helper.GetQueryPrim().GetLayer(), nullptr);
	helper.Unregister();
	EXPECT_FALSE(helper.IsInLayer());
}

// A light's flare takes the group of its settings object once registered,
// leaves the layer while the light is dark, and goes with the level.
TEST_F(GoCptLensFlareRuntime, ComponentFollowsItsSettingsObject)
{
	oCLensRenderLayer* lens = AddLens();
	oCGameLevel level;
	oCSceneRunner run;
	oCLensFlareSettingsGo* settings = oNew<oCLensFlareSettingsGo>();
	settings->SetGoName(oCTStrLiteral<char>("Flare"));
	level.AddGameObject(*settings);
	oCOmniLightGo* light = oNew<oCOmniLightGo>();
	light->GrabLensFlare().m_pSettings.SetTargetName(oCTStrLiteral<char>("Flare"));
	level.AddGameObject(*light);
	run.AddLevel(level);
	oCLensFlareRuntimeHelper const& helper = light->GetLensFlare().GetHelper();
	ASSERT_EQ(helper.GetSettings(), &settings->m_oSettingsGroup);
	EXPECT_TRUE(helper.IsInLayer()) << "an empty group is in the layer with no quads";
	EXPECT_EQ(lens->GetQuadCount(), 0u);
	settings->m_oSettingsGroup.AddSetting(*oNew<oCTestFlareSettings>());
	settings->m_oSettingsGroup.SynchronizeRuntimePool(light->GrabLensFlare().GrabHelper().GrabPool());
	EXPECT_EQ(lens->GetQuadCount(), 1u) << "filled and synchronised, the quad joins";
	light->SetVisible(false);
	EXPECT_FALSE(helper.IsInLayer());
	light->SetVisible(true);
	EXPECT_EQ(lens->GetQuadCount(), 1u);
	run.RemoveLevel(level);
	EXPECT_FALSE(helper.IsInLayer());
	EXPECT_EQ(helper.GetPool().GetLength(), 0u);
	EXPECT_EQ(helper.GetSettings(), nullptr);
	EXPECT_EQ(oCLensFlareRuntimeHelper::GetDefaultLensLayerRequestCount(), 0u);
}

// Hand-written components of each stored minor: 1.2 to 1.4 hold a retired
// bool after the visibility; before 1.3 occlusion stays on with 0.1 m.
TEST_F(GoCptLensFlareRuntime, StoredMinorsRead)
{
	struct oSCase
	{
		unsigned m_uMinor;
		char const* m_szFields;
		bool m_bOcclusion;
		float m_fRadius;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{0, "", true, 0.1f, "the name only"},
		{1, "b|(null)=0\n", true, 0.1f, "the visibility"},
		{2, "b|(null)=0\nb|(null)=1\n", true, 0.1f, "the retired bool"},
		{3, "b|(null)=0\nb|(null)=1\nb|(null)=0\n", false, 0.1f, "occlusion after the retired bool"},
		{4, "b|(null)=0\nb|(null)=1\nb|(null)=0\nf|(null)=0.5\n", false, 0.5f, "and the radius"},
		{5, "b|(null)=0\nb|(null)=0\nf|(null)=0.5\n", false, 0.5f, "no retired bool"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string const file = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=5\n"
								 "*Class0=oIGameAtom[45428](1.1)<[836570]\n*Class1=oISynchronizable[836570](1.1)<[1941868]\n"
								 "*Class2=oISerializable[1941868](1.0)\n*Class3=oCGoComponent[3845428](1.3)<[45428]\n"
								 "*Class4=oCGoCptLensFlareRuntime[876549](1." +
								 std::to_string(c.m_uMinor) + ")<[3845428]\n*Objects=0\nObject=C4\n{\nb|(null)=0\ni|(null)=2\ns|(null)=Flares\n" +
								 c.m_szFields + "}\n";
		oCGoCptLensFlareRuntime flare;
		ASSERT_TRUE(oTestLoadObject(flare, file, false));
		EXPECT_EQ(flare.GetOccluded(), c.m_bOcclusion);
		EXPECT_EQ(flare.GetOcclusionRadius(), c.m_fRadius);
		EXPECT_TRUE(flare.m_pSettings.GetTargetName() == oCTStrLiteral<char>("Flares"));
		// A file that breaks off before its last field is refused.
		if (c.m_uMinor > 0)
		{
			std::string cut = file;
			cut.erase(cut.rfind("\n", cut.size() - 4) + 1, cut.size());
			oCGoCptLensFlareRuntime broken;
			EXPECT_FALSE(oTestLoadObject(broken, cut + "}\n", false));
		}
	}
}

// The settings object keeps its group in both formats; the group reads back
// as the plain settings group it is saved as.
TEST_F(GoCptLensFlareRuntime, SettingsObjectRoundTrips)
{
	oCLensFlareSettingsGo settings;
	settings.SetGoName(oCTStrLiteral<char>("Flare"));
	settings.m_oSettingsGroup.AddSetting(*oNew<oCTestFlareSettings>());
	settings.m_oSettingsGroup.AddSetting(*oNew<oCTestFlareSettings>());
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const data = oTestSaveObject(settings, binary);
		if (!binary)
		{
			EXPECT_NE(data.find("oIRsSettingsGroup[79610629]"), std::string::npos);
		}
		oCLensFlareSettingsGo back;
		ASSERT_TRUE(oTestLoadObject(back, data, binary));
		EXPECT_EQ(back.m_oSettingsGroup.GetSettings().GetLength(), 2u);
		EXPECT_TRUE(back.GetGoName() == oCTStrLiteral<char>("Flare"));
	}
}
