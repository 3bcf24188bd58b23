// The wind zone on the game scene over a Bullet world: who drifts how fast,
// when the wind is still, the shelter of a wall seen from the upwind face,
// and the pushing-hero component.

#include "K7HazardFixture.h"


#include <cmath>
#include <string>

#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Support/TestSerialization.h"
#include "Tarn/World/oK7EntityCpntWindController.h"

namespace
{
	using oSWind = oCK7EntityCpntWindController;

	class K7WindZone : public K7HazardFixture
	{
	protected:
		// The wind over a box 10 m wide and long about its origin, blowing +Z;
		// a state component "Pushing" off at start (picked unless told not).
		oSWind* Place(float strength = 2.f, oCEntityCpntCollisionVolumeSettings* volume = nullptr, bool pickPushing = true)
		{
			auto* s = oHeroTestNew<oCK7EntityCpntWindControllerSettings>("Wind");
			s->m_oCollisionVolumeCpnt.SetCpntName(oCTStrLiteral<char>("Zone"));
			if (pickPushing)
				s->m_oPushingHeroCpnt.SetCpntName(oCTStrLiteral<char>("Pushing"));
			s->m_oStrengthValuePicker.GrabDefaultValue().SetValue(strength);
			auto* pushing = oHeroTestNew<oCEntityCpntStateSettings>("Pushing");
			oCEntity* entity = Spawn(Template({s, volume ? volume : Ghost("Zone", oCVec3(5.f, 3.f, 5.f)), pushing}, {pushing}));
			entity->Teleport(oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity);
			m_pPushing = Find<oCEntityCpntState>(*entity);
			return Find<oSWind>(*entity);
		}
		// Z moved over one frame of 0.1 s, once contacts are gathered.
		float Drift(oCEntity& who)
		{
			Frames(2, 0.1f);
			float const z = who.GetPosition().m_fZ;
			Frame(0.1f);
			return who.GetPosition().m_fZ - z;
		}
		oCEntityCpntState* m_pPushing = nullptr;
	};
} // namespace

TEST_F(K7WindZone, WhoDriftsHowFast)
{
	struct Row
	{
		char const* m_szWhy;
		bool m_bHero, m_bPartner;
		float m_fSpeed; // [Units: m/s]
		bool m_bPushingHero;
	};
	Row const rows[] = {
		{"a player-driven hero: the full strength", true, false, 2.f, true},
		{"a computer-driven partner: the partner share", true, true, 0.2f, true},
		{"an enemy (a character without hero controller): full strength, not counted", false, false, 2.f, false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSWind* wind = Place();
		ASSERT_NE(wind, nullptr);
		oCEntity* who = Character(oCVec3(0.f, 0.f, 0.f), row.m_bHero, false, row.m_bPartner);
		EXPECT_NEAR(Drift(*who), row.m_fSpeed * 0.1f, 1e-4f);
		EXPECT_NEAR(who->GetPosition().m_fX, 0.f, 1e-5f) << "along the entity's Z only";
		EXPECT_EQ(wind->IsPushingHero(), row.m_bPushingHero);
		EXPECT_EQ(m_pPushing->IsActivated(), row.m_bPushingHero);
		Remove(*who);
		wind->GrabEntity().Despawn(true);
		Frame(0.f);
	}
}

// No pushing-hero component picked: a blown hero switches nothing on (and
// nothing crashes) as he comes and goes.
TEST_F(K7WindZone, WithoutAPushingHeroComponentAHeroIsStillBlown)
{
	oSWind* wind = Place(2.f, nullptr, false);
	ASSERT_NE(wind, nullptr);
	oCEntity* hero = Character(oCVec3(0.f, 0.f, 0.f), true);
	EXPECT_NEAR(Drift(*hero), 0.2f, 1e-4f);
	EXPECT_TRUE(wind->IsPushingHero());
	EXPECT_FALSE(m_pPushing->IsActivated()) << "not picked";
	hero->Teleport(oCVec3(0.f, 0.f, 40.f), oCQuaternion::Identity);
	Frames(2, 0.1f);
	EXPECT_FALSE(wind->IsPushingHero()) << "out of the box";
}

// Two characters and a crate in the box: once the first frames have grown
// its list, a frame of the wind allocates nothing. (Without hero
// controllers: theirs record each vibration request the wind makes.)
TEST_F(K7WindZone, ItsFramesAllocateNothingOnceWarm)
{
	oSWind* wind = Place(0.2f);
	ASSERT_NE(wind, nullptr);
	oCEntity* first = Character(oCVec3(0.f, 0.f, 0.f), false);
	Character(oCVec3(2.f, 0.f, 0.f), false);
	ASSERT_NE(Crate(oCVec3(-2.f, 1.f, 0.f)), nullptr);
	Frames(3, 0.05f);
	float const z = first->GetPosition().m_fZ;
	EXPECT_EQ(AllocatedByPreUpdates(*wind, 10, 0.05f), 0u);
	EXPECT_NEAR(first->GetPosition().m_fZ - z, 0.1f, 1e-4f) << "blown all the while";
}

TEST_F(K7WindZone, ACrateGetsAnImpulseAlongTheWind)
{
	ASSERT_NE(Place(3.f, Ghost("Zone", oCVec3(1.f, 3.f, 1.f))), nullptr);
	oCEntityCpntPhysicVolume* inside = Crate(oCVec3(0.f, 1.f, 0.f));
	oCEntityCpntPhysicVolume* outside = Crate(oCVec3(20.f, 1.f, 0.f));
	float const dt = 1.f / 60.f;
	Frames(3, dt);
	float const before = inside->GetBody()->GetSpeed().m_fZ - outside->GetBody()->GetSpeed().m_fZ;
	Frame(dt);
	float const after = inside->GetBody()->GetSpeed().m_fZ - outside->GetBody()->GetSpeed().m_fZ;
	EXPECT_NEAR(after - before, 3.f * dt / 2.f, 1e-3f) << "direction × strength × dt over the mass, once a frame";
	EXPECT_FALSE(m_pPushing->IsActivated()) << "a crate is no hero";
}

TEST_F(K7WindZone, AStillWindMovesNothingAndKeepsThePushingState)
{
	struct Row
	{
		char const* m_szWhy;
		float m_fStrength;
	};
	Row const rows[] = {
		{"at the minimum strength", 0.1f},
		{"below it", 0.f},
		{"not a number", std::nanf("")},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSWind* wind = Place(row.m_fStrength);
		ASSERT_NE(wind, nullptr);
		oCEntity* hero = Character(oCVec3(0.f, 0.f, 0.f), true);
		EXPECT_EQ(Drift(*hero), 0.f);
		EXPECT_FALSE(wind->IsPushingHero());
		Remove(*hero);
		wind->GrabEntity().Despawn(true);
		Frame(0.f);
	}
	// Blowing with a hero in it, then with none.
	oSWind* wind = Place(2.f);
	ASSERT_NE(wind, nullptr);
	oCEntity* hero = Character(oCVec3(0.f, 0.f, 0.f), true);
	Frames(3, 0.1f);
	ASSERT_TRUE(m_pPushing->IsActivated());
	Remove(*hero);
	Frames(2, 0.1f);
	EXPECT_FALSE(m_pPushing->IsActivated()) << "no hero blown any more";
}

TEST_F(K7WindZone, AWallShieldsWhatIsBehindItFromTheUpwindFace)
{
	// A wall 4 m wide across the wind, 1 m in front of the heroes' line.
	m_oBoxes.Add(m_oScene, oCVec3(0.f, 1.f, -1.f), oCVec3(2.f, 3.f, 0.2f));
	oSWind* wind = Place();
	ASSERT_NE(wind, nullptr);
	oCEntity* sheltered = Character(oCVec3(0.f, 0.f, 2.f), true);
	EXPECT_EQ(Drift(*sheltered), 0.f) << "behind the wall";
	EXPECT_FALSE(m_pPushing->IsActivated()) << "not counted";
	oCEntity* exposed = Character(oCVec3(3.5f, 0.f, 2.f), true, true);
	float const z = sheltered->GetPosition().m_fZ;
	EXPECT_NEAR(Drift(*exposed), 0.2f, 1e-4f) << "beside the wall";
	EXPECT_EQ(sheltered->GetPosition().m_fZ, z);
	EXPECT_TRUE(m_pPushing->IsActivated()) << "two heroes in, one blown";
	Remove(*exposed);
	Frames(2, 0.1f);
	EXPECT_FALSE(m_pPushing->IsActivated()) << "only the sheltered hero left";
	Remove(*sheltered);
}

TEST_F(K7WindZone, WithoutAGhostBoxTheUpwindFaceIsThePlaneThroughTheOrigin)
{
	auto* sphere = Ghost("Zone", oCVec3(1.f, 1.f, 1.f));
	sphere->m_oExtent.SetSphere(5.f);
	sphere->m_oRadius.GrabDefaultValue().SetValue(5.f);
	oSWind* wind = Place(2.f, sphere);
	ASSERT_NE(wind, nullptr);
	oCBox3 const box = wind->ComputeLocalBox();
	EXPECT_EQ(box.m_v3Min, oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(box.m_v3Max, oCVec3(0.f, 0.f, 0.f));
	struct Row
	{
		char const* m_szWhy;
		float m_fWallZ;
		float m_fDrift;
	};
	Row const rows[] = {
		{"a wall upwind of the origin does not shelter", -1.f, 0.2f},
		{"a wall between the origin's plane and the hero does", 1.f, 0.f},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oBoxes.RemoveBoxes();
		m_oBoxes.Add(m_oScene, oCVec3(0.f, 1.f, row.m_fWallZ), oCVec3(2.f, 3.f, 0.2f));
		oCEntity* hero = Character(oCVec3(0.f, 0.f, 2.f), true);
		EXPECT_NEAR(Drift(*hero), row.m_fDrift, 1e-4f);
		Remove(*hero);
		Frame(0.f);
	}
}

TEST(K7WindZoneSettings, StoredFormRoundTripsAndLaterMinorsAreRefused)
{
	auto& current = oTestNewRecord<oCK7EntityCpntWindControllerSettings>();
	current.m_oStrengthValuePicker.GrabDefaultValue().SetValue(4.f);
	current.m_oPartnerFactorValuePicker.GrabDefaultValue().SetValue(0.5f);
	current.m_oPushingHeroCpnt.SetCpntName(oCTStrLiteral<char>("Pushing"));
	std::string const text = oTestSaveObject(current, false);
	for (bool asBinary : {false, true})
	{
		auto& loaded = oTestNewRecord<oCK7EntityCpntWindControllerSettings>();
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(current, asBinary), asBinary));
		EXPECT_EQ(oTestSaveObject(loaded, false), text) << "every field back";
		oDelete(&loaded);
	}
	// Minor 3 written, the class entry turned into a later minor: refused.
	auto& later = oTestNewRecord<oCK7EntityCpntWindControllerSettings>();
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(later, oTestReplaced(text, "[290253482](1.3)", "[290253482](1.4)"), false)) << "a later minor: not read in part";
	testing::internal::GetCapturedStderr();
	oDelete(&later);
	oDelete(&current);
}
