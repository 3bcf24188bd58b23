// The shader parameter and render settings components built in code: the
// parameter a graphic object's overrides share and its value, an empty name,
// a type its material declares otherwise, and the blend a render settings
// component puts on the main view's stack.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Basis/oGameReport.h"
#include "Game/AnimationTestGeometry.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Game/Look/oRenderSettingsGo.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/Look/oEntityCpntRenderSettings.h"
#include "GameEntity/Look/oEntityCpntShaderParam.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Logic/LogicTestTypes.h"
#include "PhaseTraceTypes.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Support/SceneRunner.h"
#include "Support/TestReflection.h"

namespace
{
	// Has only a destructor: an owner declares it ahead of whatever uses the render libraries, so
	// that the clearing comes last.
	struct oSRenderLibraries
	{
		~oSRenderLibraries()
		{
			// Cleared from the holder to the held: a geometry lists its meshes, and a mesh refers
			// to its material.
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
			g_oMaterialLibrary.Clear();
		}
	};
	// The triangle's first mesh is handed back to its own geometry as a further entry. The graphic
	// object then has two material overrides, which is what the tests need to see one parameter
	// shared.
	oCTResourcePtr<oCGeometry> oTwoMeshGeometry()
	{
		oCTResourcePtr<oCGeometry> g = oTestTriangleGeometry();
		g->_AddMesh(g->GetMeshes()[0]);
		return g;
	}
	// "Look" shows two meshes; "Tint" drives a parameter of theirs from "Src".
	struct oSTintWorld
	{
		// Declared first and so destroyed last, after the world and the template have dropped
		// their geometry and materials.
		oSRenderLibraries m_oLibraries;
		oSTestTemplate m_oTemplate;
		oCEntityCpnt3dGraphicObjectSettings& m_oLook = oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(m_oTemplate, "Look", true);
		oCEntityCpntShaderParamSettings& m_oTint = oAddLogicEntry<oCEntityCpntShaderParamSettings>(m_oTemplate, "Tint");
		oSEntityWorld m_oWorld;
		oCEntity* m_pEntity = nullptr;

		// The parameter type is left at its default, which makes a colour. Tests change m_oLook
		// and m_oTint after this and before Spawn.
		oSTintWorld()
		{
			m_oTemplate.Add("Src");
			m_oLook.SetGivenGeometry(oTwoMeshGeometry());
			m_oTint.m_oGraphicObject.SetCpntName("Look");
			m_oTint.m_sName = "u_Tint";
		}
		oCEntityCpntShaderParam& Spawn()
		{
			m_pEntity = &m_oWorld.Spawn(m_oTemplate.Register());
			return *static_cast<oCEntityCpntShaderParam*>(oLogicCpnt(*m_pEntity, "Tint"));
		}
		// Valid only after Spawn, which sets m_pEntity.
		oCEntityCpnt3dGraphicObject& Look() const { return *static_cast<oCEntityCpnt3dGraphicObject*>(oLogicCpnt(*m_pEntity, "Look")); }
	};
} // namespace

TEST(LookRender, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntShaderParamSettings", 275989183, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntShaderParam", 275989187, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntRenderSettingsSettings", 279729865, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntRenderSettings", 279729863, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oCEntityCpntShaderParamSettings().GetDisplayPriority(), 1101);
	EXPECT_EQ(oCEntityCpntRenderSettingsSettings().m_oIntensity.GetDefaultValue().GetFloat(), 1.f);
	oCEntityCpntShaderParamSettings tint;
	tint.m_eType = oSEntityCpntShaderParam::Vec3;
	tint.m_sName = "u_Bend";
	oExpectLogicRoundTrip(tint);
	oCEntityCpntRenderSettingsSettings settings;
	settings.m_bInvert = true;
	oExpectLogicRoundTrip(settings);
}

// One colour parameter, lent to both overrides, follows "Src" while active
// and keeps its last value after; Unlink takes it back from both.
TEST(LookRender, ColourParameterFollowsItsSource)
{
	oSTintWorld w;
	// The signal is a base number plus the value type, so this binds the tint to the colour that
	// "Src" publishes.
	w.m_oTint.m_oValue.SetCpntAndSignal("Src", 265472356 + oCEntityValueUnion::Color);
	oCEntityCpntShaderParam& tint = w.Spawn();
	ASSERT_NE(tint.GetColorParam(), nullptr);
	EXPECT_EQ(tint.GetFloatParam(), nullptr);
	EXPECT_EQ(tint.GetVec3Param(), nullptr);
	// A reference to the look's live list, used again after the Unlink below. Only the tint is
	// unlinked, so the overrides themselves remain.
	oCTVector<oCMaterialOverride*> const& overrides = w.Look().GetMaterialOverrides();
	ASSERT_EQ(overrides.GetLength(), 2u);
	// Comparing addresses shows that both overrides hold the same parameter object, so a single
	// write reaches both meshes.
	for (oCMaterialOverride const* o : overrides)
		EXPECT_EQ(o->m_oPxParams._FindParamDirect(oCGfxId("u_Tint")), tint.GetColorParam());
	EXPECT_EQ(tint.GetColorParam()->m_tValue, oCVec4(0.f, 0.f, 0.f, 0.f)) << "created at zero";

	// Red is published while the tint is inactive and is not applied. The activation then picks it
	// up without a second publish.
	oTestCpnt(*w.m_pEntity, "Src")->Publish(oCEntityValueUnion(oCColor(1.f, 0.f, 0.f, 1.f)));
	EXPECT_EQ(tint.GetColorParam()->m_tValue, oCVec4(0.f, 0.f, 0.f, 0.f)) << "inactive";
	oIEntityCpnt::SafeActivate(&tint);
	EXPECT_EQ(tint.GetColorParam()->m_tValue, oCVec4(1.f, 0.f, 0.f, 1.f)) << "the current value at the activation";
	// Cleared by hand, so that the check below proves the next publish raises the flag again.
	tint.GetColorParam()->SetModified(false);
	// No frame runs before the check: an active component writes the value during the publish
	// itself.
	oTestCpnt(*w.m_pEntity, "Src")->Publish(oCEntityValueUnion(oCColor(0.f, 1.f, 0.f, 1.f)));
	EXPECT_EQ(tint.GetColorParam()->m_tValue, oCVec4(0.f, 1.f, 0.f, 1.f));
	EXPECT_TRUE(tint.GetColorParam()->IsModified());
	oIEntityCpnt::SafeDeactivate(&tint);
	oTestCpnt(*w.m_pEntity, "Src")->Publish(oCEntityValueUnion(oCColor(0.f, 0.f, 1.f, 1.f)));
	EXPECT_EQ(tint.GetColorParam()->m_tValue, oCVec4(0.f, 1.f, 0.f, 1.f)) << "the last value stays";

	tint.Unlink();
	for (oCMaterialOverride const* o : overrides)
		EXPECT_EQ(o->m_oPxParams._FindParamDirect(oCGfxId("u_Tint")), nullptr);
	EXPECT_EQ(tint.GetColorParam(), nullptr);
	// Restores the link undone by hand, so the world's teardown meets the component in the linked
	// state that Spawn gave it.
	tint.Link();
}

// Rows: what the type and the name make.
TEST(LookRender, TypesAndNames)
{
	struct oSRow
	{
		// A plain int, so that a row can hold 7, a value outside the list of types.
		int m_eType;
		char const* m_szName;
		// The id to look up, kept apart from the name because an empty name is registered under
		// "Empty".
		char const* m_szId;
		char const* m_szWhy;
	};
	oSRow const rows[] = {
		{oSEntityCpntShaderParam::Float, "u_Fade", "u_Fade", "a float parameter"},
		{oSEntityCpntShaderParam::Vec3, "u_Bend", "u_Bend", "a vector parameter"},
		{oSEntityCpntShaderParam::Color, "", "Empty", "an empty name is created as Empty"},
		{7, "u_Odd", "u_Odd", "a stored type past the list makes a colour, as its zero value is"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSTintWorld w;
		w.m_oTint.m_eType = row.m_eType;
		w.m_oTint.m_sName = row.m_szName;
		oCEntityCpntShaderParam& tint = w.Spawn();
		oIShaderParam const* p = w.Look().GetMaterialOverrides()[0]->m_oPxParams._FindParamDirect(oCGfxId(row.m_szId));
		// Needed before the comparisons: a missing parameter and a getter that returns null would
		// otherwise compare equal and pass.
		ASSERT_NE(p, nullptr);
		if (row.m_eType == oSEntityCpntShaderParam::Float)
			EXPECT_EQ(p, tint.GetFloatParam());
		else if (row.m_eType == oSEntityCpntShaderParam::Vec3)
			EXPECT_EQ(p, tint.GetVec3Param());
		else
			EXPECT_EQ(p, tint.GetColorParam());
		// Both setters are called whatever the row's type, so each must put up with its parameter
		// not existing. For the colour rows that is all these two calls test.
		tint.SetFloat(2.f);
		tint.SetVec3(oCVec3(1.f, 2.f, 3.f));
		if (tint.GetFloatParam())
		{
			EXPECT_EQ(tint.GetFloatParam()->m_tValue, 2.f);
		}
		if (tint.GetVec3Param())
		{
			EXPECT_EQ(tint.GetVec3Param()->m_tValue, oCVec3(1.f, 2.f, 3.f));
		}
	}
}

// A material that declares the name as a float refuses a colour of it; no
// graphic object creates nothing, and the check names it.
TEST(LookRender, InertWithoutAFittingMesh)
{
	{
		// This world has a block of its own because its end clears the shared render libraries,
		// which must not happen while the second world below is using them.
		oSTintWorld w;
		oCTResourcePtr<oCGeometry> g = oTwoMeshGeometry();
		oCTResourcePtr<oCMaterial> m = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		// The tint keeps its default colour type, so this float declaration of the same name is
		// the conflict under test.
		m->GrabParams().AddParamFloat(oCGfxId("u_Tint"));
		g->GetMeshes()[0]->SetMaterial(m);
		// Replaces the geometry given by the constructor. It has to happen before Spawn, with the
		// material already on the mesh.
		w.m_oLook.SetGivenGeometry(g);
		oCEntityCpntShaderParam& tint = w.Spawn();
		EXPECT_EQ(tint.GetColorParam(), nullptr);
		// The refusal covers the whole component: it drops its graphic object too, and the second
		// override is left without the parameter as well.
		EXPECT_EQ(tint.GetGraphicObject(), nullptr);
		EXPECT_EQ(w.Look().GetMaterialOverrides()[1]->m_oPxParams._FindParamDirect(oCGfxId("u_Tint")), nullptr);
		oIEntityCpnt::SafeActivate(&tint); // applies nothing, and does not crash
	}
	oSTintWorld w;
	// No entry of the template has this name, so the link finds no graphic object.
	w.m_oTint.m_oGraphicObject.SetCpntName("Gone");
	oCEntityCpntShaderParam& tint = w.Spawn();
	EXPECT_EQ(tint.GetGraphicObject(), nullptr);
	EXPECT_EQ(tint.GetColorParam(), nullptr);
	oIEntityCpnt::SafeActivate(&tint);
	oCGameReport report;
	// The check runs on the settings, not on the spawned component, and is given the template's
	// entity settings to look the name up in.
	w.m_oTint.GameCheck(oSGameCheck::PreStart, report, w.m_oTemplate.m_oSettings);
	EXPECT_GE(report.GetEntryCount(oSGameReportLevel::Error), 1u);
}

// Clamping comes before the inversion: -3 becomes 0, then 1 - 0 gives 1. NaN needs a row of its
// own because ordered comparisons with it are false, so a simple clamp may let it through; a NaN
// result would also fail EXPECT_EQ, as it equals nothing.
TEST(LookRender, IntensityClampsAndInverts)
{
	struct oSRow
	{
		float m_fSource;
		bool m_bInvert;
		float m_fIntensity;
		char const* m_szWhy;
	};
	float const nan = std::numeric_limits<float>::quiet_NaN();
	oSRow const rows[] = {
		{0.25f, true, 0.75f, "inverted"},
		{-3.f, true, 1.f, "below 0 is 0, inverted 1"},
		{0.4f, false, 0.4f, "as it is"},
		{5.f, false, 1.f, "above 1 is 1"},
		{nan, false, 0.f, "not a number is 0"},
		{nan, true, 1.f, "not a number is 0, inverted 1"},
	};
	// The function is static, so the rows need no entity or world. Exact comparison is fine here:
	// 1 - 0.25 is exact in binary, and the other results are 0, 1 or the source itself.
	for (oSRow const& row : rows)
		EXPECT_EQ(oCEntityCpntRenderSettings::ComputeIntensity(row.m_fSource, row.m_bInvert), row.m_fIntensity) << row.m_szWhy;
}

namespace
{
	oCRenderPipeline* g_pLookPipeline = nullptr;

	// A level of the render settings object "Dusk" and a spawner whose
	// entity blends it from "Src"; the test pipeline is the main view's.
	class LookRenderSettings : public ::testing::Test
	{
	protected:
		// Builds the level but does not start it, so each test can still set the target name and
		// the inversion before it calls Begin.
		void SetUp() override
		{
			g_pLookPipeline = &m_oPipeline;
			oSetMainViewPipelineFinder([]() { return g_pLookPipeline; });
			m_pDusk = oTestAddNamedGo<oCRenderSettingsGo>(m_oLevel, "Dusk");
			m_pSpawner = oNew<oCEntitySpawnerGo>();
			m_pSpawner->SetGoName(oCTStrLiteral<char>("Box"));
			// Makes the entity appear once the level runs; the tests never spawn it by hand.
			m_pSpawner->SetSpawnAtStart(true);
			oCEntitySettings& e = m_pSpawner->GrabEntitySettings();
			oCTestCpntSettings* src = oCTRegisterClass<oCTestCpntSettings>::MetaClass()->CreateObjectPtrT<oCTestCpntSettings>();
			src->SetName(oCTStrLiteral<char>("Src"));
			e.AddEntityCpntSettings(*src);
			m_pSettings = oCTRegisterClass<oCEntityCpntRenderSettingsSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntRenderSettingsSettings>();
			m_pSettings->SetName(oCTStrLiteral<char>("Blend"));
			m_pSettings->m_oIntensity.SetCpntAndSignal("Src", c_iLogicFloat);
			e.AddEntityCpntSettings(*m_pSettings);
			m_oLevel.AddGameObject(*m_pSpawner);
		}
		// Runs before the fixture's members are destroyed, so the finder stops handing out
		// m_oPipeline while that object still exists.
		void TearDown() override
		{
			oSetMainViewPipelineFinder(nullptr);
			g_pLookPipeline = nullptr;
		}
		// Call once, after the settings are final. The single step gives the spawner time to
		// create its entity, and the tests assert that it did before using Entity().
		void Begin()
		{
			m_oWorld.m_bTracePasses = false;
			m_oWorld.m_oRun.AddLevel(m_oLevel);
			m_oWorld.m_oRun.Start();
			m_oWorld.m_oRun.Step(0.1f);
		}
		oCEntity& Entity() const { return *m_pSpawner->GetEntity(); }
		// Needs the component to exist. The unresolved case therefore looks it up with oLogicCpnt
		// and tests the pointer instead.
		oCEntityCpntRenderSettings& Blend() const { return *static_cast<oCEntityCpntRenderSettings*>(oLogicCpnt(Entity(), "Blend")); }
		oCTVector<oCRenderPipelineSettingsUser*> const& Stack() { return m_oPipeline.GrabSettingsStack().GetUsers(); }

		// Declared ahead of the level and the world, so it outlives both. OnTheStackWhileActive
		// ends with its component still active and on this pipeline's stack.
		oCRenderPipeline m_oPipeline;
		oCGameLevel m_oLevel;
		oSPhaseWorld m_oWorld;
		oCRenderSettingsGo* m_pDusk = nullptr;
		oCEntitySpawnerGo* m_pSpawner = nullptr;
		oCEntityCpntRenderSettingsSettings* m_pSettings = nullptr;
	};
} // namespace

TEST_F(LookRenderSettings, OnTheStackWhileActive)
{
	m_pSettings->m_bInvert = true;
	m_pSettings->m_oRenderSettings.SetTargetName(oCTStrLiteral<char>("Dusk"));
	Begin();
	ASSERT_NE(m_pSpawner->GetEntity(), nullptr);
	oCEntityCpntRenderSettings& blend = Blend();
	EXPECT_TRUE(m_pSettings->IsAllResolved());
	// The same address, not merely equal values: the component refers to the settings held by the
	// "Dusk" object.
	EXPECT_EQ(&blend.GetSettings(), &m_pDusk->GetSettings());
	EXPECT_TRUE(Stack().IsEmpty());
	// Published before the activation, which must apply it at once: 0.25 inverted is 0.75.
	oTestCpnt(Entity(), "Src")->Publish(oCEntityValueUnion(0.25f));
	oIEntityCpnt::SafeActivate(&blend);
	ASSERT_EQ(Stack().GetLength(), 1u);
	EXPECT_EQ(Stack()[0], &blend.GetUser());
	EXPECT_EQ(blend.GetUser().GetIntensity(), 0.75f);
	// Followed without a step in between: -3 is clamped to 0, and inverted that is 1.
	oTestCpnt(Entity(), "Src")->Publish(oCEntityValueUnion(-3.f));
	EXPECT_EQ(blend.GetUser().GetIntensity(), 1.f);
	oIEntityCpnt::SafeDeactivate(&blend);
	EXPECT_TRUE(Stack().IsEmpty());
	// The user keeps its 1 while inactive. The activation below reads the source afresh, and 1 -
	// 0.5 gives 0.5.
	oTestCpnt(Entity(), "Src")->Publish(oCEntityValueUnion(0.5f));
	EXPECT_EQ(blend.GetUser().GetIntensity(), 1.f) << "not followed while inactive";
	oIEntityCpnt::SafeActivate(&blend);
	ASSERT_EQ(Stack().GetLength(), 1u);
	EXPECT_EQ(blend.GetUser().GetIntensity(), 0.5f) << "pushed again with the current intensity";
}

// The mend: no object to ask, so nothing reaches the stack (the entity
// leaves such a component out), and the check says so.
TEST_F(LookRenderSettings, UnresolvedPushesNothing)
{
	// The level has no object of this name, so the reference stays unresolved.
	m_pSettings->m_oRenderSettings.SetTargetName(oCTStrLiteral<char>("Nowhere"));
	Begin();
	ASSERT_NE(m_pSpawner->GetEntity(), nullptr);
	EXPECT_FALSE(m_pSettings->IsAllResolved());
	oIEntityCpnt* blend = oLogicCpnt(Entity(), "Blend");
	// Both outcomes are accepted: the component may be absent, or present with empty settings. If
	// it is present, it is activated too, so the empty stack below covers that case.
	if (blend)
	{
		EXPECT_TRUE(static_cast<oCEntityCpntRenderSettings*>(blend)->GetSettings().IsEmpty());
		oIEntityCpnt::SafeActivate(blend);
	}
	EXPECT_TRUE(Stack().IsEmpty());
	oCGameReport report;
	m_pSettings->GameCheck(oSGameCheck::PreStart, report, m_pSpawner->GrabEntitySettings());
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 1u);
}
