// Lens flares placed on their own: the flare component with its own group,
// the light lens-flare objects' shared layer (made by the first, kept while
// any is registered, forgotten when its pipeline goes first), their light's
// unclamped intensity, the spawner's script visibility and its editor
// drawing, and the stored forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameLevel.h"
#include "Game/Flares/oLensFlareObjects.h"
#include "Game/Lights/oLightGo.h"
#include "Math/GeometryRecorder.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Support/SceneRunner.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "TestFlareKind.h"

// clang-format off
void oCOneQuadFlareRuntime::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCOneQuadFlareRuntime)
void oCOneQuadFlareSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCOneQuadFlareSettings)
// clang-format on

namespace
{
	oCRenderPipeline* g_pMainPipeline = nullptr;

	// A main-view pipeline the objects find (replaceable), a level run in a
	// scene, and a light lens-flare object of one element.
	class LensFlareObjects : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			g_pMainPipeline = &m_oPipeline;
			oCLensFlareRuntimeHelper::ms_pfFindMainPipeline = [] { return g_pMainPipeline; };
		}
		void TearDown() override
		{
			m_oPipeline.ClearLayers();
			oCLensFlareRuntimeHelper::ms_pfFindMainPipeline = nullptr;
			g_pMainPipeline = nullptr;
			oFlushGraphicLibraries();
		}
		static oCLightLensFlareGo* NewLightFlare(char const* light)
		{
			oCLightLensFlareGo* flare = oNew<oCLightLensFlareGo>();
			flare->GrabFlare().GrabSettingsGroup().AddSetting(*oNew<oCOneQuadFlareSettings>());
			if (light)
				flare->m_pLight.SetTargetName(oCTStr<char>(light));
			return flare;
		}

		oCRenderPipeline m_oPipeline;
	};

	bool oHasLayer(oCRenderPipeline const& pipeline, oIRenderLayer const* layer)
	{
		for (oIRenderLayer const* in : pipeline.GetLayers())
			if (in == layer)
				return true;
		return false;
	}
} // namespace

TEST_F(LensFlareObjects, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCGoCptLensFlare", 0x155FA, "oCGoComponent", 1, 4, false},
		{"oCLightLensFlareGo", 0xD6001, "oIImmaterialGo", 1, 0, false},
		{"oCLensFlareSpawner", 0x1949A64C, "oCPosRotGo", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oIMetaClass const* light = oCTRegisterClass<oCLightLensFlareGo>::MetaClass();
	EXPECT_TRUE(light->GetLabel() == "Light lens flare");
	EXPECT_NE(light->GetFlags() & oSMetaFlags::Obsolete, 0u) << "stored ones load; the editor makes no new one";
	oIMetaClass const* spawner = oCTRegisterClass<oCLensFlareSpawner>::MetaClass();
	EXPECT_NE(spawner->FindMethod(0xC62007D, false), nullptr) << "Sc_Show";
	EXPECT_NE(spawner->FindMethod(0xC62007E, false), nullptr) << "Sc_Hide";
}

// The first registration makes the shared layer and adds it to the main
// pipeline, the second shares it, the first leaving keeps it, the last
// leaving takes it out and destroys it, and the next one makes a new one.
TEST_F(LensFlareObjects, SharedLayerFollowsRegistrations)
{
	oCGameLevel level;
	oCSceneRunner run;
	oCLightLensFlareGo* a = NewLightFlare(nullptr);
	oCLightLensFlareGo* b = NewLightFlare(nullptr);
	level.AddGameObject(*a);
	level.AddGameObject(*b);
	run.AddLevel(level);
	oCLensRenderLayer* shared = oCLightLensFlareGo::GetSharedLayer();
	ASSERT_NE(shared, nullptr);
	EXPECT_TRUE(oHasLayer(m_oPipeline, shared));
	EXPECT_EQ(oCLightLensFlareGo::GetRegisteredCount(), 2u);
	EXPECT_EQ(a->GetFlare().GetLayer(), shared);
	EXPECT_EQ(b->GetFlare().GetLayer(), shared);
	EXPECT_EQ(shared->GetQuadCount(), 2u) << "one element each";
	EXPECT_EQ(shared->m_pCamera, &run.GrabGame().GrabGameCamera());

	a->OnGameUnregister();
	EXPECT_EQ(oCLightLensFlareGo::GetSharedLayer(), shared) << "the second still holds it";
	EXPECT_EQ(shared->GetQuadCount(), 1u);
	EXPECT_EQ(a->GetFlare().GetLayer(), nullptr);
	b->OnGameUnregister();
	EXPECT_EQ(oCLightLensFlareGo::GetSharedLayer(), nullptr);
	EXPECT_EQ(m_oPipeline.GetLayers().GetLength(), 0u) << "taken out of the pipeline";
	a->OnGameRegister();
	EXPECT_NE(oCLightLensFlareGo::GetSharedLayer(), nullptr) << "a new one";
	EXPECT_EQ(m_oPipeline.GetLayers().GetLength(), 1u);
	EXPECT_EQ(a->GetFlare().GetLayer(), oCLightLensFlareGo::GetSharedLayer());
	a->OnGameUnregister();
	b->OnGameRegister(); // the level unregisters both
	a->OnGameRegister();
	run.RemoveLevel(level);
	EXPECT_EQ(oCLightLensFlareGo::GetRegisteredCount(), 0u);
	EXPECT_EQ(oCLightLensFlareGo::GetSharedLayer(), nullptr);
}

// The shared layer leaves the pipeline it joined, even when another is main
// by then; a pipeline destroyed first takes the layer, which is forgotten
// and made again on the next registration.
TEST_F(LensFlareObjects, SharedLayerOutlivedOrOutlivingItsPipeline)
{
	oCLightLensFlareGo* flare = NewLightFlare(nullptr);
	oCGameLevel level;
	oCSceneRunner run;
	level.AddGameObject(*flare);
	run.AddLevel(level);
	oCRenderPipeline other;
	g_pMainPipeline = &other;
	flare->OnGameUnregister();
	EXPECT_EQ(m_oPipeline.GetLayers().GetLength(), 0u) << "out of the pipeline it joined";

	{
		oCRenderPipeline* doomed = new oCRenderPipeline();
		g_pMainPipeline = doomed;
		flare->OnGameRegister();
		ASSERT_NE(oCLightLensFlareGo::GetSharedLayer(), nullptr);
		delete doomed; // the pipeline goes first, with its layers
		g_pMainPipeline = &m_oPipeline;
	}
	EXPECT_EQ(oCLightLensFlareGo::GetSharedLayer(), nullptr) << "no dangling layer";
	EXPECT_FALSE(flare->GetFlare().IsInLayer());
	flare->OnGameUnregister();
	flare->OnGameRegister();
	EXPECT_TRUE(oHasLayer(m_oPipeline, oCLightLensFlareGo::GetSharedLayer()));
	EXPECT_EQ(oCLightLensFlareGo::GetRegisteredCount(), 1u) << "the count started again";
	EXPECT_TRUE(flare->GetFlare().IsInLayer());
	run.RemoveLevel(level);
	EXPECT_EQ(m_oPipeline.GetLayers().GetLength(), 0u);
}

// The light lens-flare object follows its light unclamped; the light's own
// flare clamps to 1; a reference that does not resolve to a light leaves
// the pre-filled parameters.
TEST_F(LensFlareObjects, LightIntensityAndUnresolvedLight)
{
	oCGameLevel level;
	oCSceneRunner run;
	oCOmniLightGo* light = oNew<oCOmniLightGo>();
	light->SetGoName(oCTStrLiteral<char>("Lamp"));
	light->SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	light->GrabLightComponent().SetDiffuseIntensity(2.5f);
	level.AddGameObject(*light);
	oCLensFlareSettingsGo* notLight = oNew<oCLensFlareSettingsGo>();
	notLight->SetGoName(oCTStrLiteral<char>("NotALight"));
	level.AddGameObject(*notLight);
	struct oSCase
	{
		char const* m_szLight;
		bool m_bResolved;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{"Lamp", true, "the light's place and its unclamped 2.5"},
		{"Missing", false, "no such object: pre-filled"},
		{"NotALight", false, "an object of another class: pre-filled"},
		{nullptr, false, "no reference: pre-filled"},
	};
	std::vector<oCLightLensFlareGo*> flares;
	for (oSCase const& c : cases)
	{
		flares.push_back(NewLightFlare(c.m_szLight));
		level.AddGameObject(*flares.back());
	}
	run.AddLevel(level);
	for (size_t i = 0; i < flares.size(); ++i)
	{
		SCOPED_TRACE(cases[i].m_szWhy);
		oSLensFlareEmissionParam const param = flares[i]->GetFlare().ComputeEmission();
		EXPECT_EQ(flares[i]->m_pLight.Get() != nullptr, cases[i].m_bResolved);
		EXPECT_FLOAT_EQ(param.m_fIntensity, cases[i].m_bResolved ? 2.5f : 1.f);
		GeometryRecorderNear(param.m_v3Position, cases[i].m_bResolved ? oCVec3(1.f, 2.f, 3.f) : oCVec3(0.f, 0.f, 0.f));
		GeometryRecorderNear(param.m_v3Direction, oCVec3(0.f, 0.f, 1.f));
		EXPECT_TRUE(flares[i]->GetFlare().IsInLayer()) << "it draws all the same";
	}
	EXPECT_FLOAT_EQ(light->GetLensFlare().ComputeEmission().m_fIntensity, 1.f) << "the light's own flare clamps";
	light->GrabLightComponent().SetDiffuseIntensity(std::nanf(""));
	EXPECT_EQ(flares[0]->GetFlare().ComputeEmission().m_fIntensity, 0.f) << "not a number emits nothing";
}

// Without a layer the component warns and stays out; an assigned layer
// takes it while visible, hiding takes it out and keeps the runtimes.
TEST_F(LensFlareObjects, ComponentLayerAndVisibility)
{
	oCGoCptLensFlare flare;
	flare.GrabSettingsGroup().AddSetting(*oNew<oCOneQuadFlareSettings>());
	oCGameReport report;
	flare.GameCheck(oSGameCheck::EType(0), report);
	ASSERT_EQ(report.GetEntries().GetLength(), 1u);
	EXPECT_TRUE(report.GetEntries()[0]->GetText() == "No lens flare layer assigned");
	EXPECT_EQ(report.GetEntries()[0]->GetLevel(), oSGameReportLevel::Warn);

	oCLensRenderLayer first, second;
	flare.m_bDepthOcclusion = true;
	flare.SetLayer(&first);
	ASSERT_EQ(first.GetQuadCount(), 1u);
	EXPECT_TRUE(first.GetGroups()[0]->m_bOcclusionCheck) << "depth occlusion is the depth-test flag";
	oIRsRuntime const* runtime = flare.GetPool().GetLength() ? flare.GetPool().GetRuntimes()[0] : nullptr;
	flare.SetVisible(false);
	EXPECT_EQ(first.GetQuadCount(), 0u);
	flare.SetLayer(&second);
	EXPECT_EQ(second.GetQuadCount(), 0u) << "hidden: only remembered";
	flare.SetVisible(true);
	EXPECT_EQ(second.GetQuadCount(), 1u);
	EXPECT_EQ(flare.GetPool().GetRuntimes()[0], runtime) << "the same runtime";
	flare.SetLayer(nullptr);
	EXPECT_EQ(second.GetQuadCount(), 0u);
	oCGameReport none;
	flare.SetLayer(&first);
	flare.GameCheck(oSGameCheck::EType(0), none);
	EXPECT_EQ(none.GetEntries().GetLength(), 0u);
}

// Hiding a spawner by script takes its quads and its query primitive out;
// showing it brings both back with the same runtimes. It emits from its
// place along its forward axis at full intensity.
TEST_F(LensFlareObjects, SpawnerScriptVisibility)
{
	oCLensRenderLayer* lens = new oCLensRenderLayer(); // the pipeline deletes them
	oCQueryRenderLayer* query = new oCQueryRenderLayer();
	m_oPipeline.AddLayer(*query);
	m_oPipeline.AddLayer(*lens);
	oCGameLevel level;
	oCSceneRunner run;
	oCLensFlareSettingsGo* settings = oNew<oCLensFlareSettingsGo>();
	settings->SetGoName(oCTStrLiteral<char>("Flare"));
	settings->m_oSettingsGroup.AddSetting(*oNew<oCOneQuadFlareSettings>());
	level.AddGameObject(*settings);
	oCLensFlareSpawner* spawner = oNew<oCLensFlareSpawner>();
	spawner->SetInitialPos(oCVec3(4.f, 5.f, 6.f));
	spawner->GrabFlare().m_pSettings.SetTargetName(oCTStrLiteral<char>("Flare"));
	level.AddGameObject(*spawner);
	run.AddLevel(level);
	run.Start();
	ASSERT_EQ(lens->GetQuadCount(), 1u);
	ASSERT_EQ(query->GetPrimitives().GetLength(), 1u);
	oIRsRuntime const* runtime = spawner->GetFlare().GetHelper().GetPool().GetRuntimes()[0];
	oCLensFlareRuntimePool const& pool = spawner->GetFlare().GetHelper().GetPool();
	oSLensFlareEmissionParam param;
	param.m_fIntensity = 0.5f;
	pool.m_oEmissionCall.Call(param);
	GeometryRecorderNear(param.m_v3Position, oCVec3(4.f, 5.f, 6.f));
	GeometryRecorderNear(param.m_v3Direction, oCVec3(0.f, 0.f, 1.f));
	EXPECT_EQ(param.m_fIntensity, 1.f);

	struct oSStep
	{
		char const* m_szMethod;
		unsigned m_uQuads;
		bool m_bVisible;
	};
	oSStep const steps[] = {{"Sc_Hide", 0u, false}, {"Sc_Show", 1u, true}, {"Sc_Hide", 0u, false}, {"Sc_Show", 1u, true}};
	for (oSStep const& step : steps)
	{
		SCOPED_TRACE(step.m_szMethod);
		if (step.m_bVisible)
			spawner->Sc_Show();
		else
			spawner->Sc_Hide();
		EXPECT_EQ(spawner->IsVisible(), step.m_bVisible);
		EXPECT_EQ(lens->GetQuadCount(), step.m_uQuads);
		EXPECT_EQ(query->GetPrimitives().GetLength(), step.m_uQuads);
		ASSERT_EQ(pool.GetLength(), 1u) << "the runtimes stay";
		EXPECT_EQ(pool.GetRuntimes()[0], runtime);
	}
}

// The spawner draws its sphere, arrow and icon in the editor, none in play.
TEST_F(LensFlareObjects, SpawnerDebugDrawing)
{
	oCLensFlareSpawner spawner;
	spawner.SetInitialPos(oCVec3(1.f, 0.f, 0.f));
	struct oSCase
	{
		bool m_bInGame;
		size_t m_uCalls;
		char const* m_szWhy;
	};
	oSCase const cases[] = {{false, 1u, "the editor"}, {true, 0u, "in play: nothing"}};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		CGeometryRecorder recorder;
		oCDebugDrawInfo info;
		info.m_bInGame = c.m_bInGame;
		spawner.DebugDraw(recorder, info);
		ASSERT_EQ(recorder.Named("Sphere").size(), c.m_uCalls);
		ASSERT_EQ(recorder.Named("IconPath").size(), c.m_uCalls);
		if (!c.m_uCalls)
		{
			EXPECT_TRUE(recorder.m_aCalls.empty());
			continue;
		}
		EXPECT_FLOAT_EQ(recorder.Named("Sphere")[0].m_aValues[0], 0.1f) << "the occlusion radius";
		GeometryRecorderNear(recorder.Named("Sphere")[0].m_m4Matrix.GetTranslation(), oCVec3(1.f, 0.f, 0.f));
		GeometryRecorderNear(recorder.Named("IconPath")[0].m_aPoints[0], oCVec3(1.f, 0.f, 0.f));
	}
}

// The component's stored form by minor: 1.0 holds no group and draws
// nothing; later minors add the group, the reserved flag, depth occlusion
// and the reserved radius. Files of 1.1 to 1.3 are a 1.4 save with its last
// fields cut and its minor lowered.
TEST_F(LensFlareObjects, ComponentStoredMinors)
{
	oCGoCptLensFlare saved;
	saved.GrabSettingsGroup().AddSetting(*oNew<oCOneQuadFlareSettings>());
	saved.m_bDepthOcclusion = true;
	std::string const full = oTestSaveObject(saved, false);
	size_t const classAt = full.find("oCGoCptLensFlare[");
	ASSERT_NE(classAt, std::string::npos) << full;
	size_t const versionAt = full.find("(1.4)", classAt);
	ASSERT_NE(versionAt, std::string::npos) << full;
	struct oSCase
	{
		unsigned m_uMinor;
		unsigned m_uCut; // trailing fields removed
		unsigned m_uRuntimes;
		bool m_bDepth;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{4, 0, 1, true, "every field"},
		{3, 1, 1, true, "no reserved radius"},
		{2, 2, 1, false, "no depth occlusion: off"},
		{1, 3, 1, false, "the group only"},
		{0, 3, 0, false, "no group: nothing to draw"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string file = full;
		file[versionAt + 3] = char('0' + c.m_uMinor);
		// The object's fields end at its closing brace; the last ones go.
		for (unsigned i = 0; i < c.m_uCut; ++i)
		{
			size_t const close = file.rfind("\n}");
			size_t const lineStart = file.rfind('\n', close - 1);
			file.erase(lineStart + 1, close - lineStart);
		}
		// A 1.0 component stores no group: a file typed as such.
		if (c.m_uMinor == 0)
			file = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=5\n"
				   "*Class0=oIGameAtom[45428](1.1)<[836570]\n*Class1=oCGoCptLensFlare[87546](1.0)<[3845428]\n"
				   "*Class2=oISynchronizable[836570](1.1)<[1941868]\n*Class3=oISerializable[1941868](1.0)\n"
				   "*Class4=oCGoComponent[3845428](1.3)<[45428]\n"
				   "*Objects=0\nObject=C1\n{\nb|(null)=0\n}\n";
		oCGoCptLensFlare back;
		ASSERT_TRUE(oTestLoadObject(back, file, false)) << file;
		EXPECT_EQ(back.GetPool().GetLength(), c.m_uRuntimes);
		EXPECT_EQ(back.m_bDepthOcclusion, c.m_bDepth);
		oCLensRenderLayer layer;
		back.SetLayer(&layer);
		EXPECT_EQ(layer.GetQuadCount(), c.m_uRuntimes);
		back.SetLayer(nullptr);
	}
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCGoCptLensFlare back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(saved, binary), binary));
		EXPECT_EQ(back.GetPool().GetLength(), 1u);
		EXPECT_TRUE(back.m_bDepthOcclusion);
	}
}
