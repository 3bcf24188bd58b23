// The game's move-to steering on an entity of a small world: straight moves
// without a profile (arrival at exactly its distance, the height, the
// slow-down, the straight-move switch, a zero speed), the idle after an
// arrival and its restart distance, paths on a navigation mesh built here
// (the last leg brakes, corners are taken at full speed), and its stored
// form, typed here, in both object formats.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "Character/CharacterWorld.h"
#include "Detour/oDetourWorld.h"
#include "GameEntity/Logic/oEntityCpntConstants.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/oEntityModifiers.h"
#include "LegacyForms.h"
#include "Support/TestFiles.h"
#include "Support/TestNavCorner.h"
#include "Support/TestSerialization.h"
#include "Tarn/Heroes/Character/oK7EntityCpntMoveToSteering.h"

using namespace oLegacyForms;

namespace
{
	typedef oCK7EntityCpntMoveToSteering oCMoveToCpnt;
	// The constant component has one signal per value type, numbered from a first id, so the Vec3
	// signal is that id plus the type's index.
	constexpr int c_iMoveToConstVec3 = oCEntityCpntConstantValue::c_iFirstValueSignalId + oCEntityValueUnion::Vec3;

	// An entity with a target constant ("Target") and the move-to
	// steering on it ("MoveTo", speed 4, off at start); a profile
	// ("Profile") when asked, and the navigation corner (TestNavCorner.h)
	// when asked.
	struct oSMoveToWorld
	{
		explicit oSMoveToWorld(bool profile = false, bool mesh = false)
		{
			// The navigation context joins the scene before a mesh is built in it and before an
			// entity is spawned, so a steering that looks for a mesh at activation finds it.
			m_oWorld.Scene().AddSceneContext(m_oNavigation);
			if (mesh)
			{
				m_pCorner = std::make_unique<oSTestNavCorner>(m_oNavigation.GrabWorld());
				EXPECT_TRUE(m_pCorner->m_bBuilt);
			}
			// The template belongs to the world's list and SpawnEntity builds the entity from it.
			// Nothing is spawned here, which leaves the test free to change the settings first.
			m_oWorld.m_aoTemplates.push_back(std::make_unique<oCEntitySettings>());
			oCEntitySettings& t = *m_oWorld.m_aoTemplates.back();
			auto* target = oNew<oCEntityCpntConstantValueSettings>();
			target->SetName(oCTStrLiteral<char>("Target"));
			target->m_oValue = oCEntityValueUnion(oCVec3(0.f, 0.f, 0.f));
			t.AddEntityCpntSettings(*target);
			if (profile)
			{
				auto* p = oNew<oCEntityCpntPathfindingProfileSettings>();
				p->SetName(oCTStrLiteral<char>("Profile"));
				p->m_oRadius.GrabDefaultValue().SetValue(0.3f);
				p->m_fPolySearchSize = 2.f;
				t.AddEntityCpntSettings(*p);
			}
			m_pSettings = oNew<oCK7EntityCpntMoveToSteeringSettings>();
			m_pSettings->SetName(oCTStrLiteral<char>("MoveTo"));
			// Off at start, so a test decides when the first step happens and can set the target
			// or attach spies before it.
			m_pSettings->SetActivateOnStart(false);
			m_pSettings->m_oSpeed.GrabDefaultValue().SetValue(4.f);
			// The steering finds its target by component name and signal id, so the name has to
			// equal the one given to the constant above.
			m_pSettings->m_oTargetPosition.SetCpntAndSignal(oCTStrLiteral<char>("Target"), c_iMoveToConstVec3);
			if (profile)
				m_pSettings->m_oPathfindingProfile.SetCpntName(oCTStrLiteral<char>("Profile"));
			t.AddEntityCpntSettings(*m_pSettings);
		}
		// Entities go first, as their steering may still hold a path request on the mesh, then the
		// mesh, then the context leaves the scene. Left to the members alone, the navigation
		// context would be destroyed before the world, which is declared first, while the scene
		// still listed it.
		~oSMoveToWorld()
		{
			m_oWorld.m_oEntities.GrabOwnSpawner().DespawnAll();
			m_pCorner.reset();
			m_oWorld.Scene().RemoveSceneContext(m_oNavigation);
		}
		// Spawned at p with the target t; the steering activated, one frame
		// without time.
		oCMoveToCpnt& Start(oCVec3 const& p, oCVec3 const& t)
		{
			// The target is set between the two frames, after the components exist and before the
			// steering is activated, so the first active step already reads it. Both frames have
			// no duration, so the entity is still at p on return.
			m_pEntity = &m_oWorld.SpawnEntity(p);
			m_oWorld.Frame(0.f);
			Target(t);
			oIEntityCpnt::SafeActivate(&MoveTo());
			m_oWorld.Frame(0.f);
			return MoveTo();
		}
		oCMoveToCpnt& MoveTo() { return *static_cast<oCMoveToCpnt*>(_Cpnt("MoveTo")); }
		void Target(oCVec3 const& t) { static_cast<oCEntityCpntConstantValue*>(_Cpnt("Target"))->SetValue(oCEntityValueUnion(t)); }

		// Looks through the components of the spawned entity for the first one with this name.
		// m_pEntity must be set, so MoveTo and Target may be called only after a spawn.
		oIEntityCpnt* _Cpnt(char const* name)
		{
			for (oIEntityCpnt* c : m_pEntity->GetComponents())
				if (c->GetCpntId().GetName().Equals(oCTStr<char>(name)))
					return c;
			ADD_FAILURE() << "no component " << name;
			return m_pEntity->GetComponents()[0];
		}
		oCCharacterWorld m_oWorld;
		oCDetourSceneContext m_oNavigation;
		std::unique_ptr<oSTestNavCorner> m_pCorner;
		// Points at the settings inside the template; the tests change them before they spawn the
		// entity.
		oCK7EntityCpntMoveToSteeringSettings* m_pSettings = nullptr;
		oCEntity* m_pEntity = nullptr;
	};

	// Leaves out the height, as the steering is flat.
	float oFlatLength(oCVec3 const& v) { return std::sqrt(v.m_fX * v.m_fX + v.m_fZ * v.m_fZ); }
} // namespace

// Without a profile: straight for the target, flat; arrival needs each axis
// and the distance within the arrival distance, the height included.
TEST(K7MoveToSteering, StraightMovesAndArrival)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct oSRow
	{
		// The expected steering is the wanted velocity minus the current one, divided by the
		// speed. Moving at 2 with a speed of 4 gives (4 - 2) / 4 = 0.5, and braking gives (0 - 2)
		// / 4 = -0.5. Slowing within 2 at a distance of 1 wants 4 x 1 / 2 = 2, so 2 / 4 = 0.5. For
		// the target 0.1 aside and 0.15 above, the distance is about 0.18, below 0.2.
		oCVec3 m_v3Target;
		float m_fSlowDown;
		float m_fSpeed;     // the picker's speed
		bool m_bStraight;   // straight moves without a path
		float m_fVelocityX; // the entity's current velocity along +X
		float m_fSteerX;    // the published steering, along +X
		bool m_bArrived;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(0.2f, 0.f, 0.f), 0.f, 4.f, true, 0.f, 0.f, true, "exactly at the arrival distance: arrived, no steering"},
		{oCVec3(0.21f, 0.f, 0.f), 0.f, 4.f, true, 0.f, 1.f, false, "just beyond it: full speed over the speed"},
		{oCVec3(0.1f, 0.15f, 0.f), 0.f, 4.f, true, 0.f, 0.f, true, "0.15 above, 0.1 aside: the height within the distance, arrived"},
		{oCVec3(0.f, 0.3f, 0.f), 0.f, 4.f, true, 0.f, 0.f, false, "0.3 straight above: not arrived, nothing to steer flat"},
		{oCVec3(3.f, -2.f, 0.f), 0.f, 4.f, true, 0.f, 1.f, false, "3 away and 2 below: approached horizontally"},
		{oCVec3(1.f, 0.f, 0.f), 2.f, 4.f, true, 0.f, 0.5f, false, "1 away, slowing within 2: half the speed"},
		{oCVec3(3.f, 0.f, 0.f), 2.f, 4.f, true, 0.f, 1.f, false, "3 away, slowing within 2: full speed"},
		{oCVec3(3.f, 0.f, 0.f), 0.f, 4.f, true, 2.f, 0.5f, false, "moving at 2 toward it: the change of velocity over the speed"},
		{oCVec3(3.f, 0.f, 0.f), 0.f, 4.f, false, 2.f, -0.5f, false, "no path, straight moves off: it brakes where it stands"},
		{oCVec3(3.f, 0.f, 0.f), 0.f, 0.f, true, 2.f, 0.f, false, "a speed of 0: zero steering, no division by it"},
		{oCVec3(nan, 0.f, 0.f), 0.f, 4.f, true, 0.f, 0.f, false, "a target that is not a number: zero steering, never arrived"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSMoveToWorld w;
		w.m_pSettings->m_fSlowDownDistance = row.m_fSlowDown;
		w.m_pSettings->m_bGoStraightWithoutPath = row.m_bStraight;
		w.m_pSettings->m_oSpeed.GrabDefaultValue().SetValue(row.m_fSpeed);
		// Start is not used here because it would activate the steering before the spies are
		// attached, and the values published by the activation would be missed.
		w.m_pEntity = &w.m_oWorld.SpawnEntity(oCVec3(0.f, 0.f, 0.f));
		w.m_oWorld.Frame(0.f);
		// Gives the entity a current velocity without moving it, since the frames have no
		// duration.
		oCEntityVec3Modifier velocity;
		velocity.m_v3Value = oCVec3(row.m_fVelocityX, 0.f, 0.f);
		w.m_pEntity->GrabVelocityModifiers().AddMod(velocity);
		oSCharacterSpy steer(w.MoveTo(), oCMoveToCpnt::c_iSteeringSignalId);
		oSCharacterSpy arrived(w.MoveTo(), oCMoveToCpnt::c_iArrivedSignalId);
		w.Target(row.m_v3Target);
		oIEntityCpnt::SafeActivate(&w.MoveTo());
		EXPECT_EQ(steer.m_oValue.GetVec3(), oCVec3(0.f, 0.f, 0.f)) << "the activation publishes zero steering";
		EXPECT_FALSE(arrived.m_oValue.GetBool()) << "and not arrived";
		w.m_oWorld.Frame(0.f); // no time: the entity stays where it is
		oCVec3 const s = steer.m_oValue.GetVec3();
		EXPECT_NEAR(s.m_fX, row.m_fSteerX, 1e-4f);
		EXPECT_EQ(s.m_fY, 0.f) << "flat";
		EXPECT_EQ(s.m_fZ, 0.f);
		EXPECT_EQ(arrived.m_oValue.GetBool(), row.m_bArrived);
		// The step publishes even when the value is unchanged: a row that has not arrived sends
		// false twice and still counts 2.
		EXPECT_EQ(arrived.m_uCount, 2u) << "at activation, then every step";
		// The modifier is a local declared after the world, so it is destroyed first and has to be
		// taken out of the entity before the pass ends.
		w.m_pEntity->GrabVelocityModifiers().RemoveMod(velocity);
	}
}

// After an arrival the entity idles until the target is beyond the restart
// distance; once moving again it goes on until it arrives.
TEST(K7MoveToSteering, IdleAfterArrivalUntilBeyondTheRestartDistance)
{
	// The rows are successive states of one entity that stays at the origin, so their order
	// matters. The target at 0.8 appears twice with opposite results: idle after an arrival,
	// moving once the approach has restarted at 1.2.
	struct oSRow
	{
		float m_fTargetX;
		bool m_bMoving;
		float m_fSteerX;
		char const* m_szWhy;
	} const rows[] = {
		{0.1f, false, 0.f, "arrived"},
		{0.8f, false, 0.f, "moved below the restart distance 1: still idle, zero steering"},
		{1.f, false, 0.f, "at exactly the restart distance: idle"},
		{1.2f, true, 1.f, "beyond it: the approach restarts"},
		{0.8f, true, 1.f, "back below it while moving: it goes on to arrive"},
		{0.15f, false, 0.f, "arrived again"},
		{-0.9f, false, 0.f, "the other side, below the restart distance: idle"},
	};
	oSMoveToWorld w;
	oCMoveToCpnt& m = w.Start(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f));
	EXPECT_FALSE(m.IsMoving()) << "started on the target: arrived at once";
	oSCharacterSpy steer(m, oCMoveToCpnt::c_iSteeringSignalId);
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		w.Target(oCVec3(row.m_fTargetX, 0.f, 0.f));
		// Without time the entity does not follow its steering, so the distance in each row is
		// simply the absolute value of the target's x.
		w.m_oWorld.Frame(0.f);
		EXPECT_EQ(m.IsMoving(), row.m_bMoving);
		EXPECT_NEAR(steer.m_oValue.GetVec3().m_fX, row.m_fSteerX, 1e-4f);
	}

	// A second world, as this part needs the setting that switches the steering off on arrival.
	oSMoveToWorld off;
	off.m_pSettings->m_bDeactivateOnArrival = true;
	oCMoveToCpnt& once = off.Start(oCVec3(0.f, 0.f, 0.f), oCVec3(2.f, 0.f, 0.f));
	ASSERT_TRUE(once.IsActivated());
	oSCharacterSpy arrived(once, oCMoveToCpnt::c_iArrivedSignalId);
	// Places the entity 0.1 from the target at 2, inside the arrival distance of 0.2, without
	// simulating the approach.
	off.m_pEntity->SetPosition(oCVec3(1.9f, 0.f, 0.f));
	off.m_oWorld.Frame(0.f);
	EXPECT_FALSE(once.IsActivated()) << "deactivated on arrival";
	EXPECT_TRUE(arrived.m_oValue.GetBool()) << "arrival published first";
	// Kept to show that a component that is off publishes nothing, not even its old value again.
	unsigned const count = arrived.m_uCount;
	off.m_oWorld.Frame(0.f);
	EXPECT_EQ(arrived.m_uCount, count) << "off: nothing more";
	// 2.6 - 1.9 = 0.7 lies beyond the arrival distance but below the restart distance of 1. An
	// idle steering would stay put, so the activation must clear the idle state.
	off.Target(oCVec3(2.6f, 0.f, 0.f));
	oIEntityCpnt::SafeActivate(&once);
	off.m_oWorld.Frame(0.f);
	EXPECT_TRUE(once.IsMoving()) << "sent again 0.7 away, below the restart distance: it goes";
	EXPECT_NEAR(once.GetSteering().m_fX, 1.f, 1e-4f);
}

// On the mesh: a path of two points slows toward its end, a path around
// the corner keeps full speed to each corner however near it is; the path
// is replanned every frame, and a profile without a mesh goes straight.
TEST(K7MoveToSteering, PathsOnTheNavigationMesh)
{
	struct oSRow
	{
		oCVec3 m_v3At, m_v3Target;
		// For the corner rows 12 is more than the straight distance to the target: about 11.3 from
		// the first position and 8.5 from the second. Slowing by that distance would give about
		// 0.94 and 0.71, so the expected 1 shows that a path with corners does not slow down.
		float m_fSlowDown;
		bool m_bCorners; // three points or more
		float m_fSpeed;  // the steering's length from rest
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(2.f, 0.f, 9.f), oCVec3(2.f, 0.f, 10.f), 2.f, false, 0.5f, "two points, 1 to go, slowing within 2: half the speed"},
		{oCVec3(2.f, 0.f, 7.f), oCVec3(2.f, 0.f, 10.f), 2.f, false, 1.f, "two points, 3 to go: full speed"},
		{oCVec3(10.f, 0.f, 2.f), oCVec3(2.f, 0.f, 10.f), 12.f, true, 1.f, "around the corner, slowing within 12: full speed"},
		{oCVec3(5.f, 0.f, 2.f), oCVec3(2.f, 0.f, 10.f), 12.f, true, 1.f, "the corner near: still full speed"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSMoveToWorld w(true, true);
		w.m_pSettings->m_fSlowDownDistance = row.m_fSlowDown;
		oCMoveToCpnt& m = w.Start(row.m_v3At, row.m_v3Target);
		ASSERT_TRUE(m.GetRequest().IsAvailable()) << "attached to the profile's mesh";
		ASSERT_GE(m.GetRequest().GetPointCount(), 2u) << "a path";
		EXPECT_EQ(m.GetRequest().GetPointCount() >= 3, row.m_bCorners);
		// The entity is at rest, so the length of the steering is the wanted speed as a share of
		// the full speed.
		EXPECT_NEAR(m.GetSteering().GetNorm(), row.m_fSpeed, 1e-3f);
		EXPECT_EQ(m.GetSteering().m_fY, 0.f);
		if (row.m_bCorners)
		{
			// Point 0 is where the path starts, so point 1 is the first corner. The steering has
			// length 1 here, which makes the quotient below the cosine of the angle to the corner;
			// above 0.99 means within about 8 degrees.
			oCVec3 const corner = m.GetRequest().GetPoint(1);
			oCVec3 const to = corner - row.m_v3At;
			EXPECT_GT((m.GetSteering().m_fX * to.m_fX + m.GetSteering().m_fZ * to.m_fZ) / oFlatLength(to), 0.99f) << "toward the first corner";
		}
	}
	{
		SCOPED_TRACE("the path is searched anew from where the entity stands");
		oSMoveToWorld w(true, true);
		w.m_pSettings->m_fSlowDownDistance = 2.f;
		oCMoveToCpnt& m = w.Start(oCVec3(10.f, 0.f, 2.f), oCVec3(2.f, 0.f, 10.f));
		ASSERT_GE(m.GetRequest().GetPointCount(), 3u);
		// From here the target is 1 away in a straight line, so a new search gives two points and
		// a speed of 1 / 2 = 0.5. A path kept from the start would still have its corners and full
		// speed.
		w.m_pEntity->SetPosition(oCVec3(2.f, 0.f, 9.f));
		w.m_oWorld.Frame(0.f);
		EXPECT_EQ(m.GetRequest().GetPointCount(), 2u);
		EXPECT_NEAR(m.GetSteering().GetNorm(), 0.5f, 1e-3f) << "the last leg now";
		// Switching off releases the request on the mesh but does not clear the steering, so
		// whoever reads it later still gets the last value.
		oIEntityCpnt::SafeDeactivate(&m);
		EXPECT_FALSE(m.GetRequest().IsAvailable()) << "detached when off";
		EXPECT_NEAR(m.GetSteering().GetNorm(), 0.5f, 1e-3f) << "the published values stay";
	}
	{
		SCOPED_TRACE("a profile without a mesh: straight, no path");
		oSMoveToWorld w(true, false);
		w.m_pSettings->m_fSlowDownDistance = 2.f;
		// The distance of 1 within a slow-down of 2 gives 0.5, just as on a path of two points.
		oCMoveToCpnt& m = w.Start(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f));
		EXPECT_FALSE(m.GetRequest().IsAvailable());
		EXPECT_NEAR(m.GetSteering().m_fZ, 0.5f, 1e-4f) << "the last leg's slowing applies";
	}
}

TEST(K7MoveToSteering, StoredFormAtOneZero)
{
	oSLegacyFile file;
	file.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, c_oValuePicker,
		{"oCK7EntityCpntMoveToSteeringSettings", 288175912, 0, 207651625}};
	// The items follow the order in which the record is read: the common component settings,
	// profile, speed, target, three distances and two switches. The signal ids 31 and 32 and the
	// three distances all differ, so two fields read in the wrong order would show.
	file.m_aoItems = oCpntSettingsItems("MoveTo");
	std::vector<oSItem>& items = file.m_aoItems;
	oAddPicker(items, "", "Profile", "Profile");
	oAddValuePicker(items, "", "Speed", 31);
	oAddValuePicker(items, "", "Target", 32);
	for (char const* f : {"0.3", "1.5", "2.5"})
		items.push_back({'f', "", f});
	items.push_back({'b', "", "1"});
	items.push_back({'b', "", "0"});
	// Two separate records, one for each format, so neither load can lean on values left by the
	// other. Both are deleted by hand at the end of these checks.
	auto& fromText = oTestNewRecord<oCK7EntityCpntMoveToSteeringSettings>();
	auto& fromBinary = oTestNewRecord<oCK7EntityCpntMoveToSteeringSettings>();
	oExpectBothFormats(file, fromText, fromBinary);
	oCK7EntityCpntMoveToSteeringSettings const& s = fromBinary;
	EXPECT_EQ(oTestStr(s.m_oPathfindingProfile.GetSelectedName().GetName()), "Profile");
	EXPECT_EQ(s.m_oSpeed.GetSignalId(), 31) << "speed before target";
	EXPECT_EQ(s.m_oTargetPosition.GetSignalId(), 32);
	EXPECT_EQ(s.m_fArrivalDistance, 0.3f) << "arrival, restart, slow-down";
	EXPECT_EQ(s.m_fRestartDistance, 1.5f);
	EXPECT_EQ(s.m_fSlowDownDistance, 2.5f);
	EXPECT_TRUE(s.m_bDeactivateOnArrival);
	EXPECT_FALSE(s.m_bGoStraightWithoutPath);
	oDelete(&fromText);
	oDelete(&fromBinary);

	// A record that was never loaded. The stored values above differ from these defaults, so a
	// field skipped by the load could not pass unnoticed there.
	oCK7EntityCpntMoveToSteeringSettings defaults;
	EXPECT_EQ(defaults.m_oSpeed.GetDefaultValue().GetFloat(), 5.f);
	EXPECT_EQ(defaults.m_fArrivalDistance, 0.2f);
	EXPECT_EQ(defaults.m_fRestartDistance, 1.f);
	EXPECT_EQ(defaults.m_fSlowDownDistance, 0.f);
	EXPECT_TRUE(defaults.m_bGoStraightWithoutPath);
	EXPECT_EQ(defaults.GetDisplayPriority(), 350);
}
