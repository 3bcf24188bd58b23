// The magnet-movable object in a level of the game scene, pushed by hits as
// the standing stone's Magnetic slam sends them (from an entity holding a
// stone controller, radius 1 to 3 m): the speed against the stone's
// distance and the object's axis, which hits count, the analog kind's wall
// probe and bounces, the line kind's points, and its stored forms.

#include "K7WorldFixture.h"
#include "../Heroes/HeroTestObjects.h"
#include "K7StoneTaps.h"
#include "LegacyForms.h"

#include <cmath>
#include <vector>

#include "Game/Cameras/oCurve3dGo.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Body/oEntityCpntCollisionVolumeDetector.h"
#include "Physics/oPhysicObject.h"
#include "Support/SceneRunner.h"
#include "Support/TestReflection.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/World/oK7EntityCpntMetallicMovableController.h"

namespace
{
	using oSMovable = oCK7EntityCpntMetallicMovableController;
	using oSMovableKind = oSK7EntityCpntMetallicMovableKind;

	// Each test follows one path: fill settings with NewSettings, Place them as a cart, Push it
	// with a component from StoneAt as the attacker, then step Frame and read the component's
	// state or Where().
	class K7MetallicMovable : public K7WorldFixture
	{
	protected:
		void SetUp() override
		{
			K7WorldFixture::SetUp();
			// An ASSERT that fails in the base SetUp only leaves that function, so without this
			// check the game would be started on a half-built fixture.
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
		}
		void TearDown() override
		{
			// The boxes were added to m_oScene, so they are taken out of it before the base
			// fixture is torn down.
			m_oBoxes.Clear(m_oScene);
			K7WorldFixture::TearDown();
		}
		// Sets only the name, activation and kind. Everything else keeps its default, and the
		// tests count on those defaults for speeds of 1 to 2 m/s and a slowdown of 0.5 m/s².
		static oCK7EntityCpntMetallicMovableControllerSettings* NewSettings(oSMovableKind::EType kind)
		{
			auto* s = oNew<oCK7EntityCpntMetallicMovableControllerSettings>();
			s->SetName(oCTStrLiteral<char>("Metal"));
			s->SetActivateOnStart(true);
			s->m_eKind = kind;
			return s;
		}
		// Adds the level as its last step, so whatever the object looks up by name, such as a
		// curve, must already be in m_oLevel. Only one cart is tracked: call Remove before placing
		// another. The result can be null, hence the ASSERT in each caller.
		oSMovable* Place(std::initializer_list<oIEntityCpntSettings*> cpnts, oCVec3 const& at = oCVec3(0.f, 0.f, 0.f))
		{
			m_pSpawner = &AddSpawner("Cart", cpnts, at);
			AddLevel();
			return FindOn<oSMovable>(*m_pSpawner);
		}
		// Valid only between Place and Remove, since it reads through m_pSpawner.
		oCVec3 Where() const { return m_pSpawner->GetEntity()->GetPosition(); }
		// Undoes Place in reverse: the level leaves the scene first, then the spawner leaves the
		// level, and only then is it deleted. Other objects in m_oLevel stay there, and so do the
		// entities made by StoneAt.
		void Remove()
		{
			m_oScene.RemoveLevel(m_oLevel);
			m_bLevelAdded = false;
			m_oLevel.RemoveGameObject(*m_pSpawner);
			oDelete(m_pSpawner);
		}
		// An entity holding an inactive stone controller, at the position.
		oIEntityCpnt* StoneAt(oCVec3 const& at, oCK7EntityCpntDolmarControllerSettings* settings = nullptr)
		{
			oIEntityCpntSettings* stone = settings ? settings : oNewStoneSettings();
			oCEntity* entity = Spawn(Template(std::vector<oIEntityCpntSettings*>{stone}, std::vector<oIEntityCpntSettings*>{stone}));
			entity->Teleport(at, oCQuaternion::Identity);
			return Find<oCK7EntityCpntDolmarController>(*entity);
		}
		// Calls Hit directly, so no slam has to be played. The damage and the hit live on this
		// stack frame, so the pointer to the damage is good only during the call.
		static void Push(oSMovable& movable, oIEntityCpnt* attacker, int element = oSK7Element::Magnetic)
		{
			oCK7Damage damage;
			damage.m_eElement = element;
			oCEntityHitData hit;
			hit.m_pDamage = &damage;
			hit.m_pAttacker = attacker;
			movable.Hit(hit);
		}

		oCEntitySpawnerGo* m_pSpawner = nullptr;
		oCHeroTestBoxes m_oBoxes;
	};
} // namespace

TEST_F(K7MetallicMovable, TheSpeedFollowsTheStonesDistanceAndTheAxis)
{
	// The expected speed is 1 + strength × |cos| × (2 − 1), where strength falls from 1 at 1 m to
	// 0 at 3 m. At 2 m that is 1 − 1/2, so 1.5 m/s. For the 45° row the distance is 1.414 m, the
	// strength 0.793 and the cosine 0.707, so about 1.56 m/s.
	struct Row
	{
		char const* m_szWhy;
		oCVec3 m_v3Stone;
		float m_fSpeed;
		// True only when the stone lies ahead along the axis. At exactly 90° the projection is
		// zero, which counts as not ahead.
		bool m_bTowardsEnd;
	};
	// Axis +X (target 10 m ahead); speeds 1 to 2 m/s.
	Row const rows[] = {
		{"inside the minimum radius: the maximum", oCVec3(0.5f, 0.f, 0.f), 2.f, true},
		{"at the minimum radius", oCVec3(1.f, 0.f, 0.f), 2.f, true},
		{"halfway between the radii", oCVec3(2.f, 0.f, 0.f), 1.5f, true},
		{"at the maximum radius: the minimum", oCVec3(3.f, 0.f, 0.f), 1.f, true},
		{"beyond it", oCVec3(7.f, 0.f, 0.f), 1.f, true},
		{"height does not count", oCVec3(1.f, 9.f, 0.f), 2.f, true},
		{"behind: towards the first position", oCVec3(-1.f, 0.f, 0.f), 2.f, false},
		{"across the axis at 45°: scaled by cos", oCVec3(1.f, 0.f, 1.f), 1.f + std::cos(0.785398f) * (1.f - (std::sqrt(2.f) - 1.f) / 2.f), true},
		{"exactly across: the minimum, to the first position", oCVec3(0.f, 0.f, 1.f), 1.f, false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = NewSettings(oSMovableKind::BinaryMonoDirectional);
		s->m_v3LocalTarget = oCVec3(10.f, 0.f, 0.f);
		oSMovable* movable = Place({s});
		ASSERT_NE(movable, nullptr);
		Push(*movable, StoneAt(row.m_v3Stone));
		// Holds for the rows of zero strength too: a counted hit starts the object at the minimum
		// speed at least.
		EXPECT_TRUE(movable->IsMoving());
		EXPECT_NEAR(movable->GetSpeed(), row.m_fSpeed, 1e-4f);
		EXPECT_EQ(movable->IsTowardsEnd(), row.m_bTowardsEnd);
		// The next row needs a fresh object, at rest on the origin.
		Remove();
	}
}

TEST_F(K7MetallicMovable, OnlyMagneticHitsFromTheStonesHolderMoveIt)
{
	auto* s = NewSettings(oSMovableKind::BinaryMonoDirectional);
	s->m_v3LocalTarget = oCVec3(10.f, 0.f, 0.f);
	oSMovable* movable = Place({s});
	ASSERT_NE(movable, nullptr);
	// One metre ahead gives full strength, so a hit refused below is refused for its element or
	// its attacker and not for its distance.
	oIEntityCpnt* stone = StoneAt(oCVec3(1.f, 0.f, 0.f));
	struct Row
	{
		char const* m_szWhy;
		oIEntityCpnt* m_pAttacker;
		int m_iElement;
	};
	// A checkpoint serves as a component whose entity has no stone controller, so the attacker is
	// not null and yet does not qualify.
	auto* plain = oNew<oCK7EntityCpntCheckpointSettings>();
	oCEntity* bare = Spawn(Template(std::vector<oIEntityCpntSettings*>{plain}, std::vector<oIEntityCpntSettings*>{plain}));
	Row const rows[] = {
		{"Rock from the stone", stone, oSK7Element::Rock},
		{"Ice from the stone", stone, oSK7Element::Ice},
		{"no attacker", nullptr, oSK7Element::Magnetic},
		{"an entity holding no stone", Find<oCK7EntityCpntCheckpoint>(*bare), oSK7Element::Magnetic},
	};
	// All rows share one object, so a single accepted hit would also show as moving in the rows
	// after it.
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		Push(*movable, row.m_pAttacker, row.m_iElement);
		EXPECT_FALSE(movable->IsMoving());
	}
	// A damage of the engine's own kind is no game damage.
	oCBasicDamage basic;
	// Built by hand because Push can only send an oCK7Damage.
	oCEntityHitData hit;
	hit.m_pDamage = &basic;
	hit.m_pAttacker = stone;
	movable->Hit(hit);
	EXPECT_FALSE(movable->IsMoving());
	// The control: the same object and stone do move once element and attacker both fit, so the
	// refusals above were not due to a dead setup.
	Push(*movable, stone);
	EXPECT_TRUE(movable->IsMoving()) << "the stone's Magnetic hit";
}

TEST_F(K7MetallicMovable, ABinaryObjectSlowsToItsMinimumArrivesAndComesBack)
{
	auto* s = NewSettings(oSMovableKind::BinaryMonoDirectional);
	// The target is relative to where the object is placed: from x = 1 it ends at x = 4.
	s->m_v3LocalTarget = oCVec3(3.f, 0.f, 0.f);
	s->m_oReturnTime.GrabDefaultValue().SetValue(1.5f);
	oSMovable* movable = Place({s}, oCVec3(1.f, 0.f, 0.f));
	ASSERT_NE(movable, nullptr);
	Push(*movable, StoneAt(oCVec3(2.f, 0.f, 0.f)));
	ASSERT_NEAR(movable->GetSpeed(), 2.f, 1e-4f);
	for (int i = 0; i < 10; ++i)
		Frame(0.1f);
	EXPECT_NEAR(movable->GetSpeed(), 1.5f, 1e-3f) << "0.5 m/s² over 1 s";
	// Slowing from 2 to 1 m/s at 0.5 m/s² takes 2 s and covers 3 m, so the object arrives about at
	// the end of these ten frames. The loop stops on the frame that turns it round, so the speed
	// read next is that of the return.
	for (int i = 0; i < 10 && movable->IsTowardsEnd(); ++i)
		Frame(0.1f);
	EXPECT_FALSE(movable->IsTowardsEnd()) << "arrived, it heads back";
	EXPECT_NEAR(movable->GetSpeed(), 2.f, 1e-4f) << "3 m in 1.5 s, at constant speed";
	// At 2 m/s the way back takes 15 frames of 0.2 m; the bound of 20 keeps a stuck object from
	// hanging the test.
	for (int i = 0; i < 20 && movable->IsMoving(); ++i)
		Frame(0.1f);
	EXPECT_FALSE(movable->IsMoving());
	EXPECT_NEAR(Where().m_fX, 1.f, 1e-4f) << "home";
}

TEST_F(K7MetallicMovable, AnEmptyRadiusIntervalGivesFullOrNoStrength)
{
	// With both radii at 2 m, the interpolation (distance − min) / (max − min) would divide by
	// zero, and on the radius it would be 0/0. The expected result is a step: full strength up to
	// and on the radius, none past it.
	struct Row
	{
		char const* m_szWhy;
		float m_fDistance, m_fSpeed;
	};
	Row const rows[] = {
		{"inside the radius", 1.5f, 2.f},
		{"on it", 2.f, 2.f},
		{"past it", 2.5f, 1.f},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* s = NewSettings(oSMovableKind::BinaryMonoDirectional);
		s->m_v3LocalTarget = oCVec3(10.f, 0.f, 0.f);
		oSMovable* movable = Place({s});
		ASSERT_NE(movable, nullptr);
		auto* stone = oNewStoneSettings();
		stone->m_oEffectRadius = oCFloatInterval(2.f, 2.f);
		Push(*movable, StoneAt(oCVec3(row.m_fDistance, 0.f, 0.f), stone));
		// Checked apart from the value, so a division by zero is told from a merely wrong speed.
		EXPECT_TRUE(std::isfinite(movable->GetSpeed()));
		EXPECT_NEAR(movable->GetSpeed(), row.m_fSpeed, 1e-5f);
		Remove();
	}
}

TEST_F(K7MetallicMovable, AnAnalogObjectStopsPastTheWallAndItsContactsReflectIt)
{
	// A wall whose face is at x = 0.55; the object's box half a metre each way.
	m_oBoxes.Add(m_oScene, oCVec3(1.05f, 1.f, 0.f), oCVec3(0.5f, 2.f, 5.f));
	auto* volume = oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntCollisionVolumeSettings>();
	volume->SetName(oCTStrLiteral<char>("Box"));
	volume->m_oExtent.SetBox(oCVec3(0.5f, 0.5f, 0.5f));
	volume->m_oFilter = oCPhysicFilter(uint16_t(64), uint16_t(128)); // not in the probe's groups
	volume->m_bKinematic = true;
	volume->m_oLocator.m_m4Offset = oCMatrix4::Identity;
	volume->SetActivateOnStart(true);
	auto* detector = oNew<oCEntityCpntCollisionVolumeDetectorSettings>();
	detector->SetName(oCTStrLiteral<char>("Touch"));
	detector->SetActivateOnStart(true);
	auto* s = NewSettings(oSMovableKind::Analog);
	// Must match the detector's name above: an analog object that finds no detector deactivates
	// itself.
	s->m_oCollisionDetectorPicker.SetCpntName(oCTStrLiteral<char>("Touch"));
	// Without slowdown the speed stays at 2 m/s, so the 0.05 s frame asks for exactly 0.1 m.
	s->m_oDeceleration.GrabDefaultValue().SetValue(0.f);
	oSMovable* movable = Place({volume, detector, s}, oCVec3(0.f, 1.f, 0.f));
	ASSERT_NE(movable, nullptr);
	ASSERT_TRUE(movable->IsActivated()) << "its detector found";
	// The half extent comes from the box volume on the same entity. With the object at x = 0 its
	// edge is at 0.5, which leaves 0.05 m to the wall.
	EXPECT_NEAR(movable->GetHalfExtent().m_fX, 0.5f, 1e-5f);
	// The analog kind has no fixed axis: the direction is the one from the object to the stone,
	// and a later push replaces it.
	Push(*movable, StoneAt(oCVec3(-1.f, 1.f, 0.f)));
	EXPECT_NEAR(movable->GetPushDirection().m_fX, -1.f, 1e-5f) << "towards the stone";
	// Turned round: pushed towards +X, the wall, at 2 m/s.
	Push(*movable, StoneAt(oCVec3(1.f, 1.f, 0.f)));
	ASSERT_NEAR(movable->GetSpeed(), 2.f, 1e-5f);
	Frame(0.05f);
	// 0.1 m would cross the face at 0.55; the probe stops the edge 0.025 past it.
	EXPECT_NEAR(Where().m_fX, 0.075f, 2e-3f);

	// Contacts: a floor and an ungrouped wall do not count; the first wall
	// facing the push reflects it, the speed damped once.
	float const speed = movable->GetSpeed();
	// The push goes towards +X, and a normal counts as facing it when it points the same way.
	// Entry 0 is upright, entry 1 has a group that does not count, and entry 2 is the one used:
	// the direction becomes 1 − 2 × 1 = −1 and the speed 2 × 0.3 = 0.6 m/s.
	oCGhostCollisionData contacts[4];
	contacts[0].m_v3Normal = oCVec3(0.f, 1.f, 0.f);
	contacts[0].m_u16OtherGroup = 1;
	contacts[1].m_v3Normal = oCVec3(1.f, 0.f, 0.f);
	contacts[1].m_u16OtherGroup = 64;
	contacts[2].m_v3Normal = oCVec3(1.f, 0.f, 0.f);
	contacts[2].m_u16OtherGroup = 2;
	contacts[3].m_v3Normal = oCVec3(0.f, 0.f, 1.f);
	contacts[3].m_u16OtherGroup = 1;
	movable->OnContacts(contacts, 4);
	EXPECT_NEAR(movable->GetSpeed(), speed * 0.3f, 1e-5f);
	EXPECT_NEAR(movable->GetPushDirection().m_fX, -1.f, 1e-5f) << "reflected";
	// No Frame runs between the two calls, so they fall in the same frame. The push is now −X, so
	// entry 0 turns it to +X. Entry 1 would then face it and turn it back, but only the first
	// match in a call reflects. A second damping would give 0.18 m/s instead of 0.6.
	oCGhostCollisionData again[2];
	again[0].m_v3Normal = oCVec3(-1.f, 0.f, 0.f);
	again[0].m_u16OtherGroup = 1;
	again[1].m_v3Normal = oCVec3(1.f, 0.f, 0.f);
	again[1].m_u16OtherGroup = 1;
	movable->OnContacts(again, 2);
	EXPECT_NEAR(movable->GetSpeed(), speed * 0.3f, 1e-5f) << "a second contact the same frame: reflected, not damped again";
	EXPECT_NEAR(movable->GetPushDirection().m_fX, 1.f, 1e-5f);
}

TEST_F(K7MetallicMovable, ALineFollowObjectTravelsOneSegmentPerPushAndClampsAtItsFirstPoint)
{
	// Has to be in the level before Place adds it; the settings find it by the name "Line".
	oCCurve3dGo* curve = oTestAddNamedGo<oCCurve3dGo>(m_oLevel, "Line");
	oCLine3d line;
	for (float x : {0.f, 4.f, 8.f})
		line.AddPoint(oCVec3(x, 0.f, 0.f));
	curve->_ControlLineModified(line);
	auto* s = NewSettings(oSMovableKind::LineFollow);
	s->m_oCurve.SetTargetName(oCTStrLiteral<char>("Line"));
	s->m_oDeceleration.GrabDefaultValue().SetValue(0.f);
	// Placed off the line on purpose, to show that the start point and not the spawn position
	// decides where it begins.
	oSMovable* movable = Place({s}, oCVec3(3.f, 0.f, 3.f));
	ASSERT_NE(movable, nullptr);
	EXPECT_NEAR(Where().m_fX, 0.f, 1e-4f) << "placed on its start point";

	// The stone is 1 m behind the first point, where the object now stands, so the push is a full
	// one back past the line's start.
	Push(*movable, StoneAt(oCVec3(-1.f, 0.f, 0.f)));
	for (int i = 0; i < 10; ++i)
		Frame(0.1f);
	EXPECT_NEAR(Where().m_fX, 0.f, 1e-4f) << "towards the start: it stays";
	EXPECT_FALSE(movable->IsMoving());
	EXPECT_EQ(movable->GetCurveFraction(), 0.f);

	// 4 m at a steady 2 m/s take about 20 frames, half of the loop's bound. An index of 1 and not
	// 2 afterwards shows that one push does not run on to the end of the line.
	Push(*movable, StoneAt(oCVec3(1.f, 0.f, 0.f)));
	for (int i = 0; i < 40 && movable->IsMoving(); ++i)
		Frame(0.1f);
	EXPECT_NEAR(Where().m_fX, 4.f, 1e-3f) << "one segment, then it rests on the next point";
	EXPECT_EQ(movable->GetLinePointIndex(), 1);
}

TEST_F(K7MetallicMovable, InDynamicModeTheHeroOnBoardRidesAlong)
{
	SpawnHeroes();
	m_oHero1.m_pEntity->Teleport(oCVec3(50.f, 0.f, 0.f), oCQuaternion::Identity);
	m_oHero2.m_pEntity->Teleport(oCVec3(0.2f, 1.f, 0.f), oCQuaternion::Identity);
	auto* s = NewSettings(oSMovableKind::BinaryMonoDirectional);
	s->m_v3LocalTarget = oCVec3(10.f, 0.f, 0.f);
	s->m_bMovingBoardDynamicCollisionMode = true;
	// Hero 2, at 0.2 m, is within this distance and hero 1, at 50 m, is not.
	s->m_fHeroNearXZ = 1.f;
	oSMovable* movable = Place({s});
	ASSERT_NE(movable, nullptr);
	Push(*movable, StoneAt(oCVec3(1.f, 0.f, 0.f)));
	Frame(0.1f);
	EXPECT_TRUE(movable->IsHeroNear());
	EXPECT_GT(Where().m_fX, 0.1f);
	// Compares the offset between hero and object, so the test does not depend on how far the
	// frame moved them.
	EXPECT_NEAR(m_oHero2.m_pEntity->GetPosition().m_fX - Where().m_fX, 0.2f, 1e-4f) << "on board: carried by the object's move";
	EXPECT_NEAR(m_oHero1.m_pEntity->GetPosition().m_fX, 50.f, 1e-5f) << "outside the box: left where he is";
}

TEST_F(K7MetallicMovable, AStartPointPastTheLineIsClampedAndAMissingCurveDeactivates)
{
	oCCurve3dGo* curve = oTestAddNamedGo<oCCurve3dGo>(m_oLevel, "Line");
	oCLine3d line;
	for (float x : {0.f, 4.f, 8.f})
		line.AddPoint(oCVec3(x, 0.f, 0.f));
	curve->_ControlLineModified(line);
	auto* s = NewSettings(oSMovableKind::LineFollow);
	s->m_oCurve.SetTargetName(oCTStrLiteral<char>("Line"));
	// The line has three points, so the highest valid index is 2, at x = 8.
	s->m_uLineStartPointIndex = 7;
	oSMovable* movable = Place({s});
	ASSERT_NE(movable, nullptr);
	EXPECT_EQ(movable->GetLinePointIndex(), 2) << "the last point";
	EXPECT_NEAR(Where().m_fX, 8.f, 1e-4f);
	Remove();

	// The curve kind fails for its curve, as no object is named "Nowhere" although "Line" is still
	// in the level. The analog kind fails because its picker names no detector.
	for (oSMovableKind::EType kind : {oSMovableKind::CurveFollow, oSMovableKind::Analog})
	{
		SCOPED_TRACE(int(kind));
		auto* lone = NewSettings(kind);
		lone->m_oCurve.SetTargetName(oCTStrLiteral<char>("Nowhere"));
		oSMovable* m = Place({lone});
		// The component still exists when its setup fails; it is only deactivated.
		ASSERT_NE(m, nullptr);
		Frame();
		EXPECT_FALSE(m->IsActivated()) << "no curve, no detector";
		Remove();
	}
}

// --- stored forms -------------------------------------------------------------------------------

TEST(K7MetallicMovableStoredForms, ItsFieldsComeBackAndAKindPastTheTableIsRefused)
{
	// These tests run without a scene or level, so each record is deleted by hand.
	auto& s = oTestNewRecord<oCK7EntityCpntMetallicMovableControllerSettings>();
	s.m_eKind = oSMovableKind::LineFollow;
	s.m_uLineStartPointIndex = 4;
	s.m_fHeroNearMaxY = 5.f;
	s.m_oCurve.SetTargetName(oCTStrLiteral<char>("Line"));
	// Both stored forms, text and binary, must give the same fields back.
	for (bool binary : {false, true})
	{
		std::string const saved = oTestSaveObject(s, binary);
		auto& back = oTestNewRecord<oCK7EntityCpntMetallicMovableControllerSettings>();
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(back.m_eKind, oSMovableKind::LineFollow);
		EXPECT_EQ(back.m_uLineStartPointIndex, 4u);
		EXPECT_EQ(back.m_fHeroNearMaxY, 5.f);
		EXPECT_EQ(oTestStr(back.m_oCurve.GetTargetName()), "Line");
		oDelete(&back);
	}
	// The kind is the word stored right after the detector's picker.
	s.m_oCollisionDetectorPicker.SetCpntName(oCTStrLiteral<char>("Touch"));
	// Naming the detector gives the saved text a landmark to find the kind by. The 3 in the
	// searched text is LineFollow.
	std::string const text = oTestSaveObject(s, false);
	std::string const kind = "Touch\n}\ni|(null)=3\n";
	size_t const at = text.find(kind);
	// Stops here if the text layout has changed, since the replace below needs a valid position.
	ASSERT_NE(at, std::string::npos) << text;
	// Kinds run from 0 to 3, so these are the nearest values outside on either side. Only the
	// number is altered, so the refusal is due to the kind and not to broken text.
	for (char const* bad : {"4", "-1"})
	{
		SCOPED_TRACE(bad);
		std::string damaged = text;
		damaged.replace(at, kind.size(), std::string("Touch\n}\ni|(null)=") + bad + "\n");
		auto& back = oTestNewRecord<oCK7EntityCpntMetallicMovableControllerSettings>();
		EXPECT_FALSE(oTestLoadObject(back, damaged, false));
		oDelete(&back);
	}
	oDelete(&s);
}

TEST(K7MetallicMovableStoredForms, Registration)
{
	oExpectClassRegistration(
		{"oCK7EntityCpntMetallicMovableControllerSettings", 286128767, "oCK7EntityCpntHittableSettings", 1, 9, false});
	oExpectClassRegistration({"oCK7EntityCpntMetallicMovableController", 286128775, "oCK7EntityCpntHittable", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7EntityCpntMetallicMovableControllerSettings>::MetaClass()->GetLabel()),
		"Tarn Metallic Movable Controller");
	// Labels are looked up by the kind's stored value, so the first and the last entry are
	// checked.
	EXPECT_EQ(oTestStr(oSMovableKind::GetLabel(0)), "Binary Mono Directional");
	EXPECT_EQ(oTestStr(oSMovableKind::GetLabel(3)), "Line Follow");
}
