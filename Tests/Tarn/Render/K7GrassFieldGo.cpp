// The grass field on the recording render module (no GL): the blades it
// scatters, its stored forms, its wind, the one scene step all fields share
// and the hero's position it hands the material.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/RecordingRenderModule.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShaderParam.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oTriangleMeshInstances.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Tarn/Objects/oK7GrassFieldGo.h"
#include "Tarn/Scene/oK7Heroes.h"
#include "Threading/oScheduler.h"

namespace
{
	// Where the test's hero 1 stands; no hero while unset.
	bool s_bHero = false;
	oCVec3 s_v3Hero;
	bool oTestHero1(oCGameScene const&, oCVec3& position)
	{
		position = s_v3Hero;
		return s_bHero;
	}

	class K7GrassFieldGo : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			m_pLevel = &m_oScene.GrabStreamer().AddStreamedLevel("Meadow", oCResourceRef("Game", "Levels/Meadow.level.ot")).GrabLevel();
			oK7SetHero1PositionSource(&oTestHero1);
			s_bHero = false;
		}
		void TearDown() override
		{
			if (m_bAdded)
				m_oScene.RemoveLevel(*m_pLevel);
			oK7SetHero1PositionSource(nullptr);
			oCGraphicResourceTest::TearDown();
		}
		oCK7GrassFieldGo& Add(char const* name)
		{
			oCK7GrassFieldGo* grass = oNew<oCK7GrassFieldGo>();
			grass->SetGoName(name);
			m_pLevel->AddGameObject(*grass);
			return *grass;
		}
		void Register()
		{
			m_oScene.AddLevel(*m_pLevel, true);
			m_bAdded = true;
		}
		void Unregister()
		{
			m_oScene.RemoveLevel(*m_pLevel);
			m_bAdded = false;
		}
		oIScheduleStep* Step() const
		{
			return const_cast<oCGameScene&>(m_oScene).GrabScheduler().FindSingleStepByPriorityAndId(-2147483647 - 1, 275303599u);
		}
		static oSTriangleMesh const& Blades(oCK7GrassFieldGo const& grass) { return grass.m_pMeshBuffer->GetMeshes().GetSingle(); }
		template <class TParam>
		static typename TParam::ValueType Value(oIShaderParam const* param)
		{
			EXPECT_NE(param, nullptr);
			return param ? static_cast<TParam const*>(param)->m_tValue : typename TParam::ValueType();
		}

		oCRecordingRenderModule m_oModule;
		oCGameScene m_oScene;
		oCGameLevel* m_pLevel = nullptr;
		bool m_bAdded = false;
	};
} // namespace

// The class as the level editor and the stored levels know it.
TEST_F(K7GrassFieldGo, IsRegisteredAsTheGamesGrassField)
{
	oIMetaClass const* meta = oCTRegisterClass<oCK7GrassFieldGo>::MetaClass();
	ASSERT_NE(meta, nullptr);
	EXPECT_EQ(oCK7GrassFieldGo::c_uClassId, 275303599u);
	EXPECT_EQ(oStr(meta->GetLabel()), "Tarn Grass Field");
	EXPECT_TRUE(meta->GetVersion() == oCVersion(1, 1));
	EXPECT_TRUE(meta->HasFlags(4)) << "a level object";
}

// The defaults: 20 x 20 m at 40 a square metre, one point a blade from the
// fixed generator (outputs 38 and 7719 first), no triangles; the mesh hangs
// at the origin under the scene's root, the override carries the values.
TEST_F(K7GrassFieldGo, DefaultFieldScattersItsBladesAndHandsTheMaterialItsValues)
{
	oCK7GrassFieldGo& grass = Add("Grass");
	Register();
	ASSERT_NE(grass.m_pMeshBuffer.Get(), nullptr);
	oSTriangleMesh const& blades = Blades(grass);
	ASSERT_EQ(blades.GetNbVertices(), 16000u);
	EXPECT_EQ(blades.GetNbTriangles(), 0u) << "a point set";
	oSVertex const& first = blades.m_aVertices[0];
	EXPECT_NEAR(first.m_v3Position.m_fX, -10.f + 38.f / 32767.f * 20.f, 1e-5f);
	EXPECT_NEAR(first.m_v3Position.m_fX, -9.9768f, 1e-4f);
	EXPECT_EQ(first.m_v3Position.m_fY, 0.f);
	EXPECT_NEAR(first.m_v3Position.m_fZ, -5.2886f, 1e-4f);
	EXPECT_NEAR(first.m_v2TexCoord.m_fX, 38.f / 32767.f, 1e-6f);
	EXPECT_NEAR(first.m_v2TexCoord.m_fY, 7719.f / 32767.f, 1e-6f);
	EXPECT_TRUE(grass.m_oLocalBox.m_v3Min == oCVec3(-10.f, 0.f, -10.f));
	EXPECT_TRUE(grass.m_oLocalBox.m_v3Max == oCVec3(10.f, 0.8f, 10.f));
	EXPECT_TRUE(grass.m_pMeshBuffer->GetBBox().m_v3Max == grass.m_oLocalBox.m_v3Max);

	ASSERT_NE(grass.m_pNode, nullptr);
	EXPECT_EQ(grass.m_pNode->GetParent(), &m_oScene.GrabSceneGraph().GrabRootNode());
	EXPECT_TRUE(grass.m_pNode->IsVisible());
	ASSERT_NE(grass.m_pGraphicObject, nullptr);
	EXPECT_EQ(grass.m_pGraphicObject->GrabBaseOverrides().m_apOverrides[0], &grass.m_oMaterialOverride);
	oCShaderParamSet const& params = grass.m_oMaterialOverride.m_oVxParams;
	EXPECT_EQ(Value<oCFloatShaderParam>(params._FindParam(oCGfxId("u_GrassHeight"))), 0.8f);
	EXPECT_EQ(Value<oCFloatShaderParam>(params._FindParam(oCGfxId("u_GrassWidth"))), 0.1f);
	EXPECT_TRUE(Value<oCVec2ShaderParam>(params._FindParam(oCGfxId("u_WindDirection"))) == oCVec2(1.f, 0.f));
	EXPECT_EQ(Value<oCFloatShaderParam>(params._FindParam(oCGfxId("u_WindStrength"))), 0.05f);
	EXPECT_EQ(Value<oCFloatShaderParam>(params._FindParam(oCGfxId("u_WindFrequency"))), 1.f);
	EXPECT_EQ(params._FindParam(oCGfxId("u_forcedCollision")), grass.m_pForcedCollisionParam);

	// Unregistered: nothing of the mesh or its parameters is left.
	oI3dGraphNode& root = m_oScene.GrabSceneGraph().GrabRootNode();
	Unregister();
	EXPECT_EQ(grass.m_pNode, nullptr);
	EXPECT_TRUE(root.GetChildren().IsEmpty());
	EXPECT_EQ(grass.m_pMeshBuffer.Get(), nullptr);
	EXPECT_EQ(grass.m_pForcedCollisionParam, nullptr);
	EXPECT_EQ(grass.m_pHeightParam, nullptr);
	EXPECT_TRUE(grass.m_oMaterialOverride.IsEmpty());
}

// Area x density, truncated: none for what is not a positive number, cut
// at the named limit (the level's data is not trusted to stay small).
TEST_F(K7GrassFieldGo, BladeCountIsBoundedAndNeverUndefined)
{
	float const nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
	struct
	{
		float m_fArea, m_fDensity;
		uint32_t m_uCount;
		bool m_bClipped;
		char const* m_szWhy;
	} const rows[] = {
		{400.f, 40.f, 16000u, false, "the default rectangle"},
		{2.9f, 1.f, 2u, false, "truncated"},
		{0.5f, 1.f, 0u, false, "less than one blade"},
		{0.f, 40.f, 0u, false, "an empty rectangle"},
		{-400.f, 40.f, 0u, false, "inverted on one axis"},
		{400.f, -1.f, 0u, false, "a negative density"},
		{nan, 40.f, 0u, false, "not a number"},
		{400.f, inf, oCK7GrassFieldGo::c_uMaxBladeCount, true, "an infinite density"},
		{1e6f, 400.f, oCK7GrassFieldGo::c_uMaxBladeCount, true, "past the limit"},
	};
	for (auto const& row : rows)
	{
		bool clipped = !row.m_bClipped;
		EXPECT_EQ(oCK7GrassFieldGo::ComputeBladeCount(row.m_fArea, row.m_fDensity, clipped), row.m_uCount) << row.m_szWhy;
		EXPECT_EQ(clipped, row.m_bClipped) << row.m_szWhy;
	}

	// Registered, an inverted rectangle builds a mesh without blades.
	oCK7GrassFieldGo& grass = Add("Inverted");
	grass.m_v2Max = oCVec2(-20.f, 10.f);
	Register();
	EXPECT_EQ(Blades(grass).GetNbVertices(), 0u);
}

// A 1.1 object reads back whole in both formats; a 1.0 one (six fields
// after the base) keeps the wind angle and the last two values' defaults;
// a cut one is refused.
TEST_F(K7GrassFieldGo, StoredFormsOfBothVersions)
{
	oCK7GrassFieldGo stored;
	stored.m_v2Min = oCVec2(-3.f, -2.f);
	stored.m_v2Max = oCVec2(4.f, 5.f);
	stored.m_fDensity = 12.f;
	stored.m_fMaxHeight = 0.5f;
	stored.m_fShaderValue1 = 0.2f;
	stored.m_fWindAngle = 1.25f;
	stored.m_fShaderValue2 = 0.3f;
	stored.m_fShaderValue3 = 2.5f;
	for (bool binary : {false, true})
	{
		oCK7GrassFieldGo read;
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(stored, binary), binary)) << binary;
		EXPECT_TRUE(read.m_v2Min == stored.m_v2Min && read.m_v2Max == stored.m_v2Max) << binary;
		EXPECT_EQ(read.m_fDensity, 12.f);
		EXPECT_EQ(read.m_fMaxHeight, 0.5f);
		EXPECT_EQ(read.m_fShaderValue1, 0.2f);
		EXPECT_EQ(read.m_fWindAngle, 1.25f);
		EXPECT_EQ(read.m_fShaderValue2, 0.3f);
		EXPECT_EQ(read.m_fShaderValue3, 2.5f);
	}

	// The text form as version 1.0 wrote it: the class line says 1.0 and the
	// object ends after the first value.
	std::string text = oTestSaveObject(stored, false);
	std::string const classLine = "oCK7GrassFieldGo[275303599](1.1)";
	size_t const at = text.find(classLine);
	ASSERT_NE(at, std::string::npos) << text;
	text.replace(at, classLine.size(), "oCK7GrassFieldGo[275303599](1.0)");
	size_t end = text.rfind('}');
	for (int i = 0; i < 3; ++i)
		end = text.rfind('\n', end - 2) + 1;
	ASSERT_NE(text.find("f|(null)=0.200000003\n", end - 40), std::string::npos) << "the first value before the cut: " << text.substr(end - 40);
	std::string const old = text.substr(0, end) + "}\n";
	oCK7GrassFieldGo read;
	ASSERT_TRUE(oTestLoadObject(read, old, false)) << old;
	EXPECT_EQ(read.m_fShaderValue1, 0.2f);
	EXPECT_EQ(read.m_fWindAngle, 0.f);
	EXPECT_EQ(read.m_fShaderValue2, 0.05f);
	EXPECT_EQ(read.m_fShaderValue3, 1.f);

	std::string const binary = oTestSaveObject(stored, true);
	oCK7GrassFieldGo cut;
	EXPECT_FALSE(oTestLoadObject(cut, binary.substr(0, binary.size() - 12), true));
}

// The wind direction is (cos, sin) of the angle, kept and written.
TEST_F(K7GrassFieldGo, WindDirectionOfTheAngle)
{
	oCK7GrassFieldGo grass;
	grass.m_fWindAngle = float(M_PI / 2.0);
	grass._ComputeWindDirection();
	EXPECT_NEAR(grass.m_v2WindDirection.m_fX, -4.371139e-08f, 1e-12f);
	EXPECT_EQ(grass.m_v2WindDirection.m_fY, 1.f);
}

// Every field of the scene is updated by one step, after every other one;
// the last field to go takes the step with it.
TEST_F(K7GrassFieldGo, FieldsShareOneStepThatGoesWithTheLast)
{
	Add("North");
	Add("South");
	EXPECT_EQ(Step(), nullptr);
	Register();
	oIScheduleStep* step = Step();
	ASSERT_NE(step, nullptr);
	EXPECT_EQ(step->GetPriority(), -2147483647 - 1);
	EXPECT_EQ(step->GetId(), 275303599u);
	EXPECT_EQ(step->GetNext(), nullptr) << "the scene's last step";
	using oTStep = oCTArrayScheduleStep<oCK7GrassFieldGo, &oCK7GrassFieldGo::_GameUpdate>;
	EXPECT_EQ(static_cast<oTStep*>(step)->GetObjectsCount(), 2u);
	Unregister();
	EXPECT_EQ(Step(), nullptr);
}

// Each frame "u_forcedCollision" is hero 1's position; without a hero it
// keeps the last one.
TEST_F(K7GrassFieldGo, ForcedCollisionFollowsHeroOne)
{
	oCK7GrassFieldGo& grass = Add("Grass");
	Register();
	oIScheduleStep* step = Step();
	ASSERT_NE(step, nullptr);
	oSTime time;
	step->StepRun(time);
	EXPECT_TRUE(Value<oCVec3ShaderParam>(grass.m_pForcedCollisionParam) == oCVec3(0.f, 0.f, 0.f)) << "no hero yet";
	s_bHero = true;
	s_v3Hero = oCVec3(1.f, 0.5f, -2.f);
	step->StepRun(time);
	EXPECT_TRUE(Value<oCVec3ShaderParam>(grass.m_pForcedCollisionParam) == s_v3Hero);
	EXPECT_TRUE(grass.m_pForcedCollisionParam->IsModified());
	s_bHero = false;
	s_v3Hero = oCVec3(9.f, 9.f, 9.f);
	step->StepRun(time);
	EXPECT_TRUE(Value<oCVec3ShaderParam>(grass.m_pForcedCollisionParam) == oCVec3(1.f, 0.5f, -2.f)) << "kept without a hero";
	// Without a source (the game scene's registry not there) no hero is found.
	oK7SetHero1PositionSource(nullptr);
	oCVec3 at;
	EXPECT_FALSE(oK7FindHero1Position(&m_oScene, at));
	EXPECT_FALSE(oK7FindHero1Position(nullptr, at));
}
