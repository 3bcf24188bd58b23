// The canopy light on the game scene with a level: it takes its source's
// direction and colour, behaves as a plain directional light without a
// spawned source, and leaves its node clean while the source stands still.

#include "K7WorldFixture.h"
#include "../Heroes/HeroTestObjects.h"

#include <string>

#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Support/TestSerialization.h"
#include "Tarn/World/Hazards/oK7EntityCpntCanopyLight.h"

namespace
{
	using oSCanopy = oCK7EntityCpntCanopyLight;

	oCQuaternion oCanopyTurn(oCVec3 const& axis, float angle)
	{
		oCQuaternion q;
		q.SetFromAxisAngle(axis, angle);
		return q;
	}

	// The tests add their suns and canopies first and call AddLevel afterwards, so the settings
	// and rotations are in place on the spawners before the level is.
	class K7CanopyLight : public K7WorldFixture
	{
	protected:
		// A sun (a red directional light, or only a state when light is off)
		// turned down about X.
		oCEntitySpawnerGo& AddSun(char const* name, bool light)
		{
			oIEntityCpntSettings* cpnt = nullptr;
			if (light)
			{
				auto* sun = oHeroTestNew<oCEntityCpntDirectionalLightSettings>("Sun");
				// Green is 0.2 both here and in AddCanopy, so it is the red and blue channels that
				// tell which of the two colours reached the node.
				sun->m_cColor = oCColor(1.f, 0.2f, 0.1f, 1.f);
				cpnt = sun;
			}
			else
				cpnt = oHeroTestNew<oCEntityCpntStateSettings>("Look");
			cpnt->SetActivateOnStart(true);
			oCEntitySpawnerGo& go = AddSpawner(name, {cpnt}, oCVec3(0.f, 50.f, 0.f));
			go.SetRot(c_qSun);
			return go;
		}
		// A blue canopy light turned about Y, its source named source (none when null).
		oCEntitySpawnerGo& AddCanopy(char const* name, char const* source, float x)
		{
			auto* canopy = oHeroTestNew<oCK7EntityCpntCanopyLightSettings>("Canopy");
			canopy->SetActivateOnStart(true);
			canopy->m_cColor = oCColor(0.1f, 0.2f, 1.f, 1.f);
			canopy->m_fRange = 12.f;
			if (source)
				canopy->m_oSourceLightGo.SetTargetName(oCTStr<char>(source));
			oCEntitySpawnerGo& go = AddSpawner(name, {canopy}, oCVec3(x, 2.f, 0.f));
			go.SetRot(c_qOwn);
			return go;
		}

		// The two rotations turn about different axes, 1 rad about X and 0.5 rad about Y, so a
		// node that kept its own rotation cannot pass for one that took the source's.
		oCQuaternion const c_qSun = oCanopyTurn(oCVec3(1.f, 0.f, 0.f), 1.f);
		oCQuaternion const c_qOwn = oCanopyTurn(oCVec3(0.f, 1.f, 0.f), 0.5f);
	};
} // namespace

TEST_F(K7CanopyLight, FollowsItsSpawnedSource)
{
	struct Row
	{
		char const* m_szWhy;
		char const* m_szSource;
		bool m_bDespawned; // the source's spawner holds no entity
		bool m_bTurn, m_bColour;
	};
	Row const rows[] = {
		{"no source: a plain directional light", nullptr, false, false, false},
		{"a source that names nothing: the same", "Nowhere", false, false, false},
		{"a spawner whose entity is not spawned: the same", "SunGone", true, false, false},
		{"a source without a light: the orientation only", "Rock", false, true, false},
		{"a source with a light: orientation and colour", "SunA", false, true, true},
	};
	AddSun("SunA", true);
	oCEntitySpawnerGo& gone = AddSun("SunGone", true);
	AddSun("Rock", false);
	std::vector<oCEntitySpawnerGo*> gos;
	for (Row const& row : rows)
		gos.push_back(&AddCanopy(row.m_szWhy, row.m_szSource, float(gos.size()) * 5.f));
	AddLevel();
	// This comes after AddLevel, so the name SunGone still finds a spawner but that spawner has no
	// entity to follow.
	gone.Despawn();
	Frame();
	Frame();
	for (size_t r = 0; r < gos.size(); ++r)
	{
		Row const& row = rows[r];
		SCOPED_TRACE(row.m_szWhy);
		oSCanopy* canopy = FindOn<oSCanopy>(*gos[r]);
		ASSERT_NE(canopy, nullptr);
		oC3dDirectionalLight const& node = canopy->GetNode();
		EXPECT_EQ(node.GetRotation(), row.m_bTurn ? c_qSun : c_qOwn);
		EXPECT_EQ(node.m_cColor, row.m_bColour ? oCColor(1.f, 0.2f, 0.1f, 1.f) : oCColor(0.1f, 0.2f, 1.f, 1.f));
		EXPECT_EQ(node.m_fRange, 12.f) << "its own range either way";
		// The suns stand at x = 0, so from the second row on, a node that took its source's
		// position as well as its rotation would fail here.
		EXPECT_FLOAT_EQ(node.GetTranslation().m_fX, float(r) * 5.f) << "its own place";
	}
}

TEST_F(K7CanopyLight, AStillSourceLeavesTheNodeClean)
{
	oCEntitySpawnerGo& sun = AddSun("Sun", true);
	oCEntitySpawnerGo& go = AddCanopy("Canopy", "Sun", 0.f);
	AddLevel();
	Frame();
	oSCanopy* canopy = FindOn<oSCanopy>(go);
	ASSERT_NE(canopy, nullptr);
	// Brings the world transform up to date first, so a dirty flag seen afterwards can only come
	// from the _UpdateDatas call that follows.
	canopy->GrabLightNode()._UpdateWorldTransform(true);
	canopy->_UpdateDatas();
	EXPECT_FALSE(canopy->GetNode().IsWorldTransformDirty()) << "the source did not turn";
	oCQuaternion const later = oCanopyTurn(oCVec3(1.f, 0.f, 0.f), 1.2f);
	sun.GetEntity()->SetOrientation(later);
	// Called directly instead of through Frame, so nothing else runs between the turn from 1 to
	// 1.2 rad and the look at the flag.
	canopy->_UpdateDatas();
	EXPECT_TRUE(canopy->GetNode().IsWorldTransformDirty()) << "the source turned";
	EXPECT_EQ(canopy->GetNode().GetRotation(), later);
}

TEST(K7CanopyLightSettings, StoredFormRoundTrips)
{
	auto& current = oTestNewRecord<oCK7EntityCpntCanopyLightSettings>();
	current.m_fRange = 7.f;
	current.m_oSourceLightGo.SetTargetName(oCTStrLiteral<char>("Sun"));
	// The text form is the yardstick for both passes: the object loaded from binary is also saved
	// as text, so one string comparison covers whichever form it came from.
	std::string const text = oTestSaveObject(current, false);
	EXPECT_NE(text.find("Sun"), std::string::npos);
	for (bool asBinary : {false, true})
	{
		auto& loaded = oTestNewRecord<oCK7EntityCpntCanopyLightSettings>();
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(current, asBinary), asBinary));
		EXPECT_EQ(oTestSaveObject(loaded, false), text) << "every field back";
		oDelete(&loaded);
	}
	oDelete(&current);
}
