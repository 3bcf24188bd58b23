// The standing stone on a flat Bullet floor of the game scene, driven
// through the heroes' controllers as hero 2 would drive it (its carry and
// element signals, its carry point), their vibration requests recorded:
// activation from the scene's state, the slam's charge and ground probe,
// element requests against the locked upgrades, the scene's availability
// switch, putting the stone down, and the stored forms of the settings.

#include "../K7GameSceneFixture.h"
#include "../Heroes/HeroTestObjects.h"
#include "K7StoneTaps.h"
#include "LegacyForms.h"

#include <cmath>
#include <memory>
#include <string>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "Reflection/oMetaEnum.h"
#include "Support/TestReflection.h"

namespace
{
	using oSStone = oCK7EntityCpntDolmarController;

	// Compares component by component with an absolute tolerance. EXPECT rather than ASSERT lets
	// one call report each axis that is off, and the caller's test goes on.
	void ExpectNear(oCVec3 const& a, oCVec3 const& b, char const* why, float tolerance = 1e-4f)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tolerance) << why;
		EXPECT_NEAR(a.m_fY, b.m_fY, tolerance) << why;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance) << why;
	}

	// Gives each test a started scene with a floor, Rock unlocked and the stone available, but no
	// heroes and no stone. A test calls Heroes() and then Stone(), in that order when the stone
	// should start on hero 2's back.
	class K7DolmarController : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			K7GameSceneFixture::SetUp();
			// A fatal failure in the base SetUp returns only from that function, so it has to be
			// asked for here before the scene is used.
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
			// The floor: its top face at y = 0, in the ground group the rays see.
			m_oBoxes.Add(m_oScene, oCVec3(0.f, -0.5f, 0.f), oCVec3(50.f, 0.5f, 50.f));
			// Rock is the one element unlocked here. Tests that want Ice, Magnetic or Fire unlock
			// them first, and the refusal of a locked Ice request relies on this.
			m_oScene.SetFightingUpgradeUnlocked(oSK7DolmarElementalState::GetUpgrade(oSK7DolmarElementalState::Rock), true, false, true);
			m_oScene.SetDolmarAvailable(true, true);
		}
		void TearDown() override
		{
			// Clearing the boxes takes the scene, so it comes before the base TearDown.
			m_oBoxes.Clear(m_oScene);
			K7GameSceneFixture::TearDown();
		}

		// Hero 2 at (2, 0, 3) facing +X, hero 1 beside him.
		void Heroes()
		{
			// The heroes must be spawned before their entities can be teleported. Hero 2 at (2, 0,
			// 3) facing +X is the base of the positions and directions expected throughout the
			// tests.
			SpawnHeroes();
			m_oHero1.m_pEntity->Teleport(oCVec3(-2.f, 0.f, 3.f), oCQuaternion::Identity);
			m_oHero2.m_pEntity->Teleport(oCVec3(2.f, 0.f, 3.f), FacingX());
		}
		// Null settings mean a fresh set from oNewStoneSettings. A frame runs between the spawn
		// and the lookup, and callers check the result for null before using it.
		oSStone* Stone(oCK7EntityCpntDolmarControllerSettings* settings = nullptr)
		{
			oCEntity* entity = Spawn(Template({settings ? settings : oNewStoneSettings()}));
			Frame();
			return Find<oSStone>(*entity);
		}
		static oCQuaternion FacingX() { return oCQuaternion::FromAtAndUp(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)); }
		static void Reactivate(oSStone& stone)
		{
			oIEntityCpnt::SafeDeactivate(&stone);
			oIEntityCpnt::SafeActivate(&stone);
		}

		oCHeroTestBoxes m_oBoxes;
	};
} // namespace

TEST_F(K7DolmarController, ActivationRegistersTheStoneAndTakesTheRememberedElement)
{
	Heroes();
	// Unlocked before the stone is spawned, because its activation already picks an element, and
	// both Ice and Magnetic are expected below.
	for (unsigned upgrade = 3; upgrade <= 5; ++upgrade)
		m_oScene.SetFightingUpgradeUnlocked(upgrade, true, false, true);
	auto* settings = oNewStoneSettings();
	settings->m_eDefaultElementalState = oSK7DolmarElementalState::Ice;
	oSStone* stone = Stone(settings);
	ASSERT_NE(stone, nullptr);
	EXPECT_EQ(m_oScene.GetDolmar(), stone->GetEntity()) << "the scene's one stone";
	EXPECT_EQ(m_oScene.m_pDolmarController, stone);
	EXPECT_EQ(stone->GetGorvaldController(), m_oHero2.m_pController);
	EXPECT_EQ(stone->GetBrannicController(), m_oHero1.m_pController);
	EXPECT_EQ(stone->GetHandleState(), oSK7DolmarHandleState::Carried) << "available: on hero 2's back";

	struct Row
	{
		char const* m_szWhy;
		unsigned m_uRemembered;
		oSK7DolmarElementalState::EType m_eExpected;
	};
	// The remembered value is an index into the four elements, 0 to 3, so 4 is the first value
	// that names none of them and stands for nothing remembered.
	Row const rows[] = {
		{"none remembered (4): the settings' default", 4, oSK7DolmarElementalState::Ice},
		{"a remembered state wins over the default", unsigned(oSK7DolmarElementalState::Magnetic), oSK7DolmarElementalState::Magnetic},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Each row overwrites the value, since the activation stores its choice back: after the
		// first row the scene holds Ice, not 4.
		m_oScene.m_uDolmarElementalState = row.m_uRemembered;
		// The taps are made before the stone is reactivated so that they catch what the activation
		// itself sends. Being local to the loop, they start from zero for each row.
		K7StoneTap carried(*stone, oSStone::CarriedSignal), magnetic(*stone, oSStone::MagneticSignal), ice(*stone, oSStone::IceSignal);
		K7StoneTap fragment(*stone, oSStone::FireFragmentSignal);
		oIEntityCpnt::SafeDeactivate(stone);
		EXPECT_EQ(m_oScene.GetDolmar(), nullptr) << "its deactivation unregisters it";
		oIEntityCpnt::SafeActivate(stone);
		EXPECT_EQ(stone->GetElementalState(), row.m_eExpected);
		EXPECT_EQ(m_oScene.m_uDolmarElementalState, unsigned(row.m_eExpected)) << "and the scene remembers it";
		// The count covers the deactivation as well as the activation, so a single call also shows
		// that going inactive sends no carried signal.
		ASSERT_EQ(carried.Count(), 1u) << "forced: sent even though unchanged";
		EXPECT_TRUE(carried.Last().GetBool());
		// An element's signal is sent for the elements not chosen too, with false: in the Ice row
		// Magnetic still gets its one call.
		ASSERT_EQ(magnetic.Count(), 1u);
		EXPECT_EQ(magnetic.Last().GetBool(), row.m_eExpected == oSK7DolmarElementalState::Magnetic);
		EXPECT_EQ(ice.Last().GetBool(), row.m_eExpected == oSK7DolmarElementalState::Ice);
		ASSERT_EQ(fragment.Count(), 1u);
		EXPECT_TRUE(fragment.Last().GetBool()) << "the fire upgrade is unlocked";
	}

	// A second stone runs but is not the scene's.
	oSStone* second = Stone();
	// The first stone to register stays the scene's. A later one must neither replace it nor fail
	// to activate.
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(m_oScene.GetDolmar(), stone->GetEntity());
	EXPECT_TRUE(second->IsActivated());
}

TEST_F(K7DolmarController, TheSlamTurnsTheChargeIntoARadiusAndProbesTheGroundAhead)
{
	Heroes();
	oSStone* stone = Stone();
	ASSERT_NE(stone, nullptr);
	// The stone is moved to the carry point by the frame update, so a frame has to pass before its
	// position is checked.
	Frame();
	ExpectNear(stone->GetEntity()->GetPosition(), oCVec3(2.f, 0.f, 3.f), "on hero 2's carry point");
	ExpectNear(stone->GetEntity()->GetOrientation().ComputeAt(), oCVec3(1.f, 0.f, 0.f), "facing his way");

	struct Row
	{
		char const* m_szWhy;
		float m_fCharge;
		// What the signals carry, which may differ from the charge passed in: 5 is sent as 5
		// although the radius is clamped, while 0.2 is sent as 0.
		float m_fChargeSent, m_fRadius;
		oSK7DolmarHandleState::EType m_eState;
		float m_fVibration; // strength, 0: none
	};
	// The radius grows linearly from 1 to 3 while the charge goes from 0.5 to 2. For 1.25 that is
	// (1.25 - 0.5) / (2 - 0.5) = 0.5 of the way, so 1 + 0.5 * 2 = 2. Only at or above the maximum
	// is the state ActivatedFullCharge, with the stronger vibration.
	Row const rows[] = {
		{"the minimum charge: the minimum radius", 0.5f, 0.5f, 1.f, oSK7DolmarHandleState::Activated, 0.5f},
		{"halfway: halfway between the radii", 1.25f, 1.25f, 2.f, oSK7DolmarHandleState::Activated, 0.5f},
		{"above the maximum: clamped, the full charge", 5.f, 5.f, 3.f, oSK7DolmarHandleState::ActivatedFullCharge, 1.f},
		{"below the minimum: 0 and 0, still carried", 0.2f, 0.f, 0.f, oSK7DolmarHandleState::Carried, 0.f},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The previous row's slam left the stone in an activated state, and each row has to start
		// from Carried.
		m_oHero2.m_pController->m_oCarryDolmarSignal.Call(true); // back on his back
		ASSERT_EQ(stone->GetHandleState(), oSK7DolmarHandleState::Carried);
		// Cleared, and the taps made, after the carry signal, so that only what the slam causes is
		// counted.
		m_oHero2.m_pController->m_oCalls.Clear();
		K7StoneTap charge(*stone, oSStone::ChargeTimeSignal), radius(*stone, oSStone::RadiusSignal), normal(*stone, oSStone::GroundNormalSignal);
		K7StoneTap impact(*stone, oSStone::ImpactSignal), direction(*stone, oSStone::DirectionSignal);
		stone->ActivateDolmar(row.m_fCharge);
		ASSERT_EQ(charge.Count(), 1u);
		EXPECT_FLOAT_EQ(charge.Last().GetFloat(), row.m_fChargeSent);
		ASSERT_EQ(radius.Count(), 1u);
		EXPECT_FLOAT_EQ(radius.Last().GetFloat(), row.m_fRadius);
		EXPECT_FLOAT_EQ(stone->GetCurrentRadius(), row.m_fRadius);
		EXPECT_EQ(stone->GetHandleState(), row.m_eState);
		oSK7Call const* vibration = m_oHero2.m_pController->m_oCalls.Find("VibrateController");
		// No recorded call counts as strength 0, which is what the row below the minimum expects.
		EXPECT_EQ(vibration ? vibration->m_fValue : 0.f, row.m_fVibration);
		// A charge below the minimum still sends charge and radius, both 0, but stops before the
		// ground probe. There is then no normal or impact to read, so the row ends here.
		if (row.m_fChargeSent == 0.f)
		{
			EXPECT_EQ(normal.Count(), 0u) << "no probe";
			EXPECT_EQ(direction.Count(), 1u) << "only the plain direction";
			continue;
		}
		// Every ray meets the floor: six normals up plus the start's.
		ASSERT_EQ(normal.Count(), 1u);
		// The expected y is 8 / 6, about 1.33, so a receiver of this signal cannot take it for a
		// unit vector.
		ExpectNear(normal.Last().GetVec3(), oCVec3(0.f, 8.f / 6.f, 0.f), "summed normal, not normalised");
		ASSERT_EQ(impact.Count(), 1u);
		// The wider tolerance is still a tenth of the 0.01 raise, so a hit point that was not
		// raised would fail.
		ExpectNear(impact.Last().GetVec3(), oCVec3(2.f, 0.01f, 3.f), "the first ray's hit, raised 0.01", 1e-3f); // Bullet's ray precision
		ASSERT_EQ(direction.Count(), 2u) << "the plain direction, then the ground-aligned one";
		ExpectNear(direction.Last().GetVec3(), oCVec3(1.f, 0.f, 0.f), "flat ground: the forward axis");
	}
}

// A charge interval whose max is not above its min would divide by zero:
// the slam then sends its direction only and leaves the stone carried.
TEST_F(K7DolmarController, AnEmptyChargeIntervalDisablesTheSlam)
{
	Heroes();
	auto* settings = oNewStoneSettings();
	// Minimum and maximum are both 1, which makes the span the charge is divided by 0.
	settings->m_oChargeTime = oCFloatInterval(1.f, 1.f);
	oSStone* stone = Stone(settings);
	ASSERT_NE(stone, nullptr);
	K7StoneTap charge(*stone, oSStone::ChargeTimeSignal), radius(*stone, oSStone::RadiusSignal), direction(*stone, oSStone::DirectionSignal);
	// Below, at and above the single limit. No carry signal is needed between the slams, since the
	// stone stays carried after each.
	for (float held : {0.5f, 1.f, 5.f})
	{
		stone->ActivateDolmar(held);
		EXPECT_EQ(stone->GetHandleState(), oSK7DolmarHandleState::Carried) << held;
	}
	EXPECT_EQ(charge.Count(), 0u);
	EXPECT_EQ(radius.Count(), 0u);
	EXPECT_EQ(direction.Count(), 3u) << "one direction per slam";
	EXPECT_EQ(m_oHero2.m_pController->m_oCalls.Count("VibrateController"), 0u);
}

// The Magnetic slam draws the stone-attracted collectibles its charge's
// detector sees to hero 2: the partial charge's detector sees 5 m, the full
// charge's 12 m; a collectible not drawn by the stone stays.
TEST_F(K7DolmarController, TheMagneticSlamDrawsCollectiblesItsDetectorSees)
{
	Heroes();
	// Must come before the change to Magnetic further down, as a locked element is refused.
	m_oScene.SetFightingUpgradeUnlocked(oSK7DolmarElementalState::GetUpgrade(oSK7DolmarElementalState::Magnetic), true, false, true);
	auto* settings = oNewStoneSettings();
	// The pickers find their detectors by component name, so these names must match the ones given
	// to the detectors in the template below.
	settings->m_oMagnetDetectorPicker.SetCpntName(oCTStrLiteral<char>("Magnet"));
	settings->m_oFullChargeMagnetDetectorPicker.SetCpntName(oCTStrLiteral<char>("FullMagnet"));
	// Spawned by hand rather than through Stone(), whose template holds the stone's settings
	// alone. The detectors sit on the stone's own entity and so move with it.
	oCEntity* entity = Spawn(Template({settings, oHeroTestDetector("Magnet", 5.f), oHeroTestDetector("FullMagnet", 12.f)}));
	Frame();
	oSStone* stone = Find<oSStone>(*entity);
	ASSERT_NE(stone, nullptr);
	struct Coin
	{
		char const* m_szWhy;
		oCVec3 m_v3At;
		bool m_bByStone;
		bool m_bPartial, m_bFull; // drawn by each slam
	};
	// Distances are from hero 2 at z = 3: z = 6 is 3 m, z = 12 is 9 m and z = 5 is 2 m. The last
	// coin is the nearest and within both detectors, so only its flag can keep it from being
	// drawn.
	Coin const coins[] = {
		{"3 m away: both slams", oCVec3(2.f, 0.f, 6.f), true, true, true},
		{"9 m away: the full charge only", oCVec3(2.f, 0.f, 12.f), true, false, true},
		{"not drawn by the stone", oCVec3(2.f, 0.f, 5.f), false, false, false},
	};
	oCK7EntityCpntCollectible* items[3] = {};
	for (int i = 0; i < 3; ++i)
	{
		auto* s = oNew<oCK7EntityCpntCollectibleSettings>();
		s->SetName(oCTStrLiteral<char>("Pickup"));
		s->m_eType = oSK7CollectibleType::Coin;
		s->m_oLifeTimeValuePicker.GrabDefaultValue().SetValue(false);
		s->m_bAttractedByStone = coins[i].m_bByStone;
		auto* gpn = oHeroTestNew<oCEntityCpntGpnSettings>("Gpn");
		oCEntity* coin = Spawn(Template({s, gpn}));
		coin->Teleport(coins[i].m_v3At, oCQuaternion::Identity);
		items[i] = Find<oCK7EntityCpntCollectible>(*coin);
		ASSERT_NE(items[i], nullptr);
	}
	// The coins were moved into place after their spawn, so frames run before the first slam asks
	// the detectors.
	Frame();
	Frame();
	stone->ChangeElementalState(oSK7DolmarElementalState::Magnetic);
	ASSERT_EQ(stone->GetElementalState(), oSK7DolmarElementalState::Magnetic);
	// The partial slam has to come first. Nothing here clears a coin's target between the passes,
	// so after a full slam the 9 m coin could already be drawn to hero 2.
	for (bool full : {false, true})
	{
		m_oHero2.m_pController->m_oCarryDolmarSignal.Call(true);
		// A charge of 1 lies between 0.5 and 2 and is partial; 2 is the maximum and gives the full
		// charge. The radius for 1 is only about 1.67, yet the coin 3 m away is drawn: the
		// detector sets the reach, not the slam's radius.
		stone->ActivateDolmar(full ? 2.f : 1.f);
		for (int i = 0; i < 3; ++i)
			EXPECT_EQ(items[i]->GetTarget(), (full ? coins[i].m_bFull : coins[i].m_bPartial) ? m_oHero2.m_pController : nullptr)
				<< coins[i].m_szWhy << (full ? ", full charge" : ", partial charge");
	}
}

TEST_F(K7DolmarController, ElementRequestsNeedTheirUpgradeAndTheHudHearsEachOne)
{
	Heroes();
	oSStone* stone = Stone();
	ASSERT_NE(stone, nullptr);
	// The loop writes to and reads from the HUD, so the test stops here if there is none.
	ASSERT_TRUE(m_oScene.IsHudBuilt());
	K7StoneTap ice(*stone, oSStone::IceSignal);
	struct Row
	{
		char const* m_szWhy;
		bool m_bBrannic; // whose request
		// An int rather than the enum, so that a row can hold a value outside the table, such as
		// 7.
		int m_iRequest;
		unsigned m_uUnlock; // an upgrade unlocked first, 0 none
		oSK7DolmarElementalState::EType m_eState;
		// A running total over the rows, because the tap lives outside the loop.
		size_t m_uIceSent;
	};
	// The rows build on each other and cannot be reordered. Ice is refused (0 sent), accepted
	// after the unlock (1), repeated (still 1), 7 is refused (still 1), and Rock switches Ice off,
	// which is a second Ice signal (2).
	Row const rows[] = {
		{"Ice while locked: refused", false, oSK7DolmarElementalState::Ice, 0, oSK7DolmarElementalState::Rock, 0},
		{"hero 1 may ask too, once unlocked", true, oSK7DolmarElementalState::Ice, 3, oSK7DolmarElementalState::Ice, 1},
		{"the same state again: nothing sent", false, oSK7DolmarElementalState::Ice, 0, oSK7DolmarElementalState::Ice, 1},
		{"a value past the table: refused", false, 7, 0, oSK7DolmarElementalState::Ice, 1},
		{"back to rock", true, oSK7DolmarElementalState::Rock, 0, oSK7DolmarElementalState::Rock, 2},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		if (row.m_uUnlock)
			m_oScene.SetFightingUpgradeUnlocked(row.m_uUnlock, true, false, true);
		// No request uses 99, so finding it afterwards means that the request did not reach the
		// wheel.
		m_oScene.GrabHud().SetMenuDolmarStateVisible(99);
		oCK7EntityCpntHeroController& hero = *(row.m_bBrannic ? m_oHero1 : m_oHero2).m_pController;
		hero.m_oDolmarElementalStateSignal.Call(oSK7DolmarElementalState::EType(row.m_iRequest));
		EXPECT_EQ(stone->GetElementalState(), row.m_eState);
		EXPECT_EQ(ice.Count(), row.m_uIceSent);
		// True for the third row alone: the first has sent no Ice signal yet and the second
		// unlocks an upgrade. Only a request for the state already held leaves the wheel
		// untouched.
		bool const same = row.m_iRequest == oSK7DolmarElementalState::Ice && row.m_uIceSent == 1 && !row.m_uUnlock;
		// A refused request is shown as well: the wheel gets 7 while the stone stays on Ice.
		EXPECT_EQ(m_oScene.GrabHud().GetSelectedDolmarState(), same ? 99u : unsigned(row.m_iRequest)) << "the wheel shows the request";
	}
	// The scene keeps the last accepted element, which the next activation of a stone would take
	// up.
	EXPECT_EQ(m_oScene.m_uDolmarElementalState, unsigned(oSK7DolmarElementalState::Rock));
}

TEST_F(K7DolmarController, TheScenesAvailabilityPutsTheStoneAwayAndBack)
{
	Heroes();
	oSStone* stone = Stone();
	ASSERT_NE(stone, nullptr);
	K7StoneTap onGround(*stone, oSStone::OnGroundSignal);
	m_oScene.SetDolmarAvailable(false, false);
	EXPECT_EQ(stone->GetHandleState(), oSK7DolmarHandleState::OnGround);
	ASSERT_EQ(onGround.Count(), 1u);
	EXPECT_TRUE(onGround.Last().GetBool());
	// The frame would pull a carried stone back to hero 2, so the position is checked only after
	// it.
	Frame();
	ExpectNear(stone->GetEntity()->GetPosition(), oCK7GameScene::c_v3DolmarFarFarAwayPosition, "far away, and it stays there");
	// A charge of 1 is above the 0.5 minimum, so availability is the only thing that stops this
	// slam.
	stone->ActivateDolmar(1.f);
	EXPECT_EQ(stone->GetHandleState(), oSK7DolmarHandleState::OnGround) << "no slam while unavailable";
	m_oHero2.m_pController->m_oCarryDolmarSignal.Call(true);
	EXPECT_EQ(stone->GetHandleState(), oSK7DolmarHandleState::OnGround) << "nor carrying";

	// Becoming available again puts the stone straight into Carried, with no carry signal from
	// hero 2.
	m_oScene.SetDolmarAvailable(true, false);
	EXPECT_EQ(stone->GetHandleState(), oSK7DolmarHandleState::Carried);
	Frame();
	ExpectNear(stone->GetEntity()->GetPosition(), oCVec3(2.f, 0.f, 3.f), "back on hero 2's carry point");

	// Put down: ahead of hero 2 by the put-down distance, facing his way.
	m_oHero2.m_pController->m_oCarryDolmarSignal.Call(false);
	EXPECT_EQ(stone->GetHandleState(), oSK7DolmarHandleState::OnGround);
	Frame();
	// Hero 2's position plus the put-down distance along his forward axis: (2, 0, 3) + 0.9 * (1,
	// 0, 0).
	ExpectNear(stone->GetEntity()->GetPosition(), oCVec3(2.9f, 0.f, 3.f), "0.9 m ahead of him");
	ExpectNear(stone->GetEntity()->GetOrientation().ComputeAt(), oCVec3(1.f, 0.f, 0.f), "his orientation");
	// The event goes to the stone's entity, a second way to have it picked up besides hero 2's
	// carry signal.
	stone->GetEntity()->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("CARRY_DOLMAR")));
	EXPECT_EQ(stone->GetHandleState(), oSK7DolmarHandleState::Carried) << "the named event picks it up";
}

TEST_F(K7DolmarController, WithoutHero2TheSlamStillRunsAndNothingFollowsHim)
{
	// Heroes() is left out on purpose, so the stone activates with no hero 2 to link to.
	oSStone* stone = Stone();
	ASSERT_NE(stone, nullptr);
	stone->GetEntity()->Teleport(oCVec3(5.f, 0.f, 5.f), oCQuaternion::Identity);
	Frame();
	ExpectNear(stone->GetEntity()->GetPosition(), oCVec3(5.f, 0.f, 5.f), "no carry point to follow");
	// A charge of 2 is the maximum, so the full-charge state is reached even with no controller to
	// vibrate.
	stone->ActivateDolmar(2.f);
	EXPECT_EQ(stone->GetHandleState(), oSK7DolmarHandleState::ActivatedFullCharge);
	// Called directly, as there is no hero whose carry signal could ask for it.
	stone->ChooseHandleStateCarriedOrOnGround(false);
	EXPECT_EQ(stone->GetHandleState(), oSK7DolmarHandleState::OnGround);
	ExpectNear(stone->GetEntity()->GetPosition(), oCVec3(5.f, 0.f, 5.f), "no hero to put it before: it stays");

	// Hero 2 registering later links him.
	Heroes();
	// No frame runs in between: the link is made when hero 2 registers, not in an update.
	EXPECT_EQ(stone->GetGorvaldController(), m_oHero2.m_pController);
	oCEntity* hero2 = m_oHero2.m_pEntity;
	// The stone holds a pointer to a component of this entity, so it must drop it when the entity
	// goes or it would be left dangling.
	hero2->Despawn(true);
	Frame();
	EXPECT_EQ(stone->GetGorvaldController(), nullptr) << "his entity went";
}

// --- stored forms -------------------------------------------------------------------------------

namespace
{
	using namespace oLegacyForms;

	// The stone settings' rows (after the settings base), from their table.
	std::vector<oSRow> const c_aoStoneRows = {
		{0, 6, 'P', "Old"},
		{0, 6, 'P', "Old"},
		{0, 6, 'P', "Old"},
		{0, 6, 'P', "Old"},
		{0, 5, 'P', "Old"},
		{0, 5, 'P', "Old"},
		{0, 5, 'P', "Old"},
		{0, 4, 'f', "7"}, // a vector of two
		{0, 4, 'f', "7"},
		{0, 3, 'f', "7"},
		{0, 4, 'f', "7"}, // another vector of two
		{0, 4, 'f', "7"},
		{5, c_uLatest, 'f', "0.25"}, // charge time
		{5, c_uLatest, 'f', "1.5"},
		{5, c_uLatest, 'f', "2"}, // effect radius
		{5, c_uLatest, 'f', "6"},
		{0, 8, 'P', "Old"},
		{0, 8, 'P', "Old"},
		{0, 8, 'P', "Old"},
		{0, 8, 'P', "Old"},
		{10, c_uLatest, 'i', "2"},
		{11, c_uLatest, 'f', "0.75"},
		{12, c_uLatest, 'P', "Full"},
		{13, c_uLatest, 'f', "1.25"},
		{14, c_uLatest, 'P', "Magnet"},
		{14, c_uLatest, 'P', "FullMagnet"},
	};

	// Builds a stored settings object as the given minor would have it. The first two numbers of a
	// row are the first and last minor that store it, both included. So minor 6 has 12 stone rows:
	// the four {0, 6} pickers, the four interval values and the four {0, 8} pickers. Minor 9 has
	// only the four interval values.
	oSLegacyFile oStoneFile(unsigned minor)
	{
		oSLegacyFile file;
		file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {"oCK7EntityCpntDolmarControllerSettings", 269700632, minor, 207651625}};
		// The items of the settings base come first and the stone's rows after them, in table
		// order. The order matters, since the fields are stored as a sequence.
		file.m_aoItems = oCpntSettingsItems("Stone");
		oAddRows(file, minor, c_aoStoneRows);
		return file;
	}
} // namespace

TEST(K7DolmarStoredForms, OldMinorsDropTheirObsoleteFieldsAndKeepLaterDefaults)
{
	struct Row
	{
		char const* m_szWhy;
		unsigned m_uMinor;
	};
	// The minors are picked so that each group of fields is seen both absent and present, for
	// instance the default state at 9 and at 13.
	Row const rows[] = {
		{"3: every obsolete field, the charge and radius not yet stored", 3},
		{"6: four obsolete pickers before, four after the intervals", 6},
		{"9: the intervals, no default state yet", 9},
		{"13: all but the two detectors", 13},
		{"14: the current form", 14},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto& text = oTestNewRecord<oCK7EntityCpntDolmarControllerSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntDolmarControllerSettings>();
		oExpectBothFormats(oStoneFile(row.m_uMinor), text, binary);
		oCK7EntityCpntDolmarControllerSettings const& s = binary;
		unsigned const m = row.m_uMinor;
		// A field that the minor does not store keeps its default, here the interval 0 to 1. The
		// obsolete rows hold 7 and "Old", which no check expects, so a dropped field read into a
		// live one would show up.
		EXPECT_FLOAT_EQ(s.m_oChargeTime.m_fMin, m >= 5 ? 0.25f : 0.f);
		EXPECT_FLOAT_EQ(s.m_oChargeTime.m_fMax, m >= 5 ? 1.5f : 1.f);
		EXPECT_FLOAT_EQ(s.m_oEffectRadius.m_fMin, m >= 5 ? 2.f : 0.f);
		EXPECT_FLOAT_EQ(s.m_oEffectRadius.m_fMax, m >= 5 ? 6.f : 1.f);
		// The stored 2 is Magnetic. Before minor 10 the state is not stored and stays Rock.
		EXPECT_EQ(s.m_eDefaultElementalState, m >= 10 ? oSK7DolmarElementalState::Magnetic : oSK7DolmarElementalState::Rock);
		EXPECT_FLOAT_EQ(s.m_fFullChargeHoldTime, m >= 11 ? 0.75f : 0.f);
		EXPECT_EQ(Name(s.m_oFullChargeCpntPicker), m >= 12 ? "Full" : "");
		EXPECT_FLOAT_EQ(s.m_fPutDownDistance, m >= 13 ? 1.25f : 0.9f);
		EXPECT_EQ(Name(s.m_oMagnetDetectorPicker), m >= 14 ? "Magnet" : "");
		EXPECT_EQ(Name(s.m_oFullChargeMagnetDetectorPicker), m >= 14 ? "FullMagnet" : "");
		// The records are made anew for each row, so defaults are not hidden by an earlier row's
		// values, and they have to be deleted here.
		oDelete(&text);
		oDelete(&binary);
	}
}

TEST(K7DolmarStoredForms, ADefaultStatePastTheTableIsRefused)
{
	// The default state is stored from minor 10 on, so the file must be at least that new to hold
	// the bad value.
	oSLegacyFile file = oStoneFile(14);
	// The kind is compared as well as the text, because the minimum effect radius is also stored
	// as "2", but as a float. The new value 4 is the first one past the four elements.
	for (oSItem& item : file.m_aoItems)
		if (item.m_cKind == 'i' && item.m_sValue == "2")
			item.m_sValue = "4";
	auto& settings = oTestNewRecord<oCK7EntityCpntDolmarControllerSettings>();
	EXPECT_FALSE(oTestLoadObject(settings, file.Text(), false));
	EXPECT_FALSE(oTestLoadObject(settings, file.Binary(), true));
	oDelete(&settings);
}

TEST(K7DolmarStoredForms, Registration)
{
	// The 14 is the settings' current minor. It goes together with the newest rows of
	// c_aoStoneRows, so a newly stored field means changing both.
	oExpectClassRegistration({"oCK7EntityCpntDolmarControllerSettings", 269700632, "oIEntityCpntSettings", 1, 14, false});
	oExpectClassRegistration({"oCK7EntityCpntDolmarController", 269700636, "oIEntityCpnt", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7EntityCpntDolmarControllerSettings>::MetaClass()->GetLabel()), "Tarn Dolmar Controller");
	auto const* e = dynamic_cast<oCEnumMetaClass const*>(oSTMetaTypeOf<oSK7DolmarElementalState::EType>::Get());
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(oTestStr(e->GetLabel()), "Dolmar Elemental State");
	// Fatal on a mismatch, because the loop below indexes the values up to 3.
	ASSERT_EQ(e->GetEnumValuesCount(), 4u);
	for (unsigned i = 0; i < 4; ++i)
	{
		// The value ids must run on without gaps from the first one, in the order of the elements.
		EXPECT_EQ(e->GetEnumValue(i)->GetId(), oSK7DolmarElementalState::c_uFirstValueId + i);
		EXPECT_EQ(oTestStr(e->GetEnumValue(i)->GetLabel()), oTestStr(oSK7DolmarElementalState::GetLabel(int(i))));
	}
	// The loop only compares the two label sources with each other. A fixed text here catches a
	// change made to both.
	EXPECT_EQ(oTestStr(oSK7DolmarElementalState::GetLabel(3)), "Fire / Light");
}
