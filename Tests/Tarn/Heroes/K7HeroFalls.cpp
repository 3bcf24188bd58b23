// The heroes' falls, slides, slippery ground, swimming and geyser shadow on
// a started game scene whose physics world the tests build: flat ground,
// ledges 0.4 and 4 high, slopes of 40° and 65°, slippery ground, water (a
// dead-zone stand-in that starts the swim as a water volume would) and a
// geyser (an entity with the geyser marker and a collision volume). The
// hero is made in code: controller, character physics (a vertical ray, or
// inert when a test sets the ground state itself), plain state components
// and, for the shadow, an entity spawner whose first entity is the shadow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Heroes/HeroScriptedPad.h"
#include "Input/oInputModule.h"
#include "K7GameSceneFixture.h"
#include "LegacyForms.h"
#include "Physics/oPhysicSceneContext.h"
#include "Physics/oPhysicWorld.h"
#include "Spatial/oTriangleMesh.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Scene/oK7PhysicsUtils.h"
#include "Tarn/World/oK7Geyser.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCFallHero;
	constexpr float c_fFallsDt = 1.f / 60.f;
	constexpr float c_fFallsPi = 3.14159265f;
	// The game's presets: "Ground" and "Hero K7-Physic".
	oCPhysicFilter const c_oFallsGround(uint16_t((1u << 0) | (1u << 10) | (1u << 12)), uint16_t((1u << 3) | (1u << 4) | (1u << 5)));
	// The first value is the group, the second the mask. The two presets meet because each one's
	// mask holds the other's group: the hero's bit 4 is in the ground's mask, and the ground's bit
	// 0 is in the hero's.
	oCPhysicFilter const c_oFallsHero(uint16_t(1u << 4), uint16_t((1u << 0) | (1u << 1) | (1u << 13)));
	// What the shadow's ray (group 128, mask 64) meets.
	oCPhysicFilter const c_oFallsShadowTarget(uint16_t(64), uint16_t(128));
	// Single bits, so a row can combine them, as No slide with Force Slide.
	constexpr uint32_t c_uFallsNoSlide = 1u << 0, c_uFallsForceSlide = 1u << 1, c_uFallsSlip = 1u << 2;

	float FallsRadians(float degrees) { return degrees * c_fFallsPi / 180.f; }
	// The face's normal for a slope that rises towards +Z, so it leans back towards -Z: 0° gives
	// (0, 1, 0), 40° about (0, 0.766, -0.643).
	oCVec3 FallsSlopeNormal(float degrees) { return oCVec3(0.f, std::cos(FallsRadians(degrees)), -std::sin(FallsRadians(degrees))); }
	// Angle about the vertical in radians: 0 when facing +Z, growing towards +X.
	float FallsHeading(oCEntity const& entity)
	{
		oCVec3 const at = entity.GetOrientation().ComputeAt();
		return std::atan2(at.m_fX, at.m_fZ);
	}
	// Brings an angle into [-pi, pi). A heading that passes from 3.1 to -3.1 differs by -6.2,
	// which becomes about 0.08, the small turn really made.
	float FallsWrapAngle(float a)
	{
		while (a >= c_fFallsPi)
			a -= 2.f * c_fFallsPi;
		while (a < -c_fFallsPi)
			a += 2.f * c_fFallsPi;
		return a;
	}

	// The water volume's part, as the dead zone plays it: a hero whose feet
	// go below the surface starts swimming unless it swims already.
	struct oSFallsTestWater
	{
		float m_fSurface = 0.f;
		void Touch(oCFallHero& hero) const
		{
			// The swimming check makes repeated calls harmless: the tests call this every frame,
			// and a swim under way is not started again.
			if (hero.GetEntity()->GetPosition().m_fY < m_fSurface && !hero.IsSwimming())
				hero.StartSwimming(m_fSurface);
		}
	};
} // namespace

// The bench shared by the hero tests. A test builds its ground, calls Hero() once, then alternates
// between changing the world (SetGround, SetPosition, the pad's stick) and Step(). With inert
// physics the ground is whatever SetGround last wrote; with the ray it comes from the boxes.
// Whatever is created here is recorded in members so that TearDown can take it apart.
class K7HeroFalls : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		// A fatal assertion leaves only the function it is in, so a failed base SetUp still
		// returns here and the scene must not be started on it.
		if (HasFatalFailure())
			return;
		m_oScene.GameStart();
	}
	// Undone from the inside out: the game stops, the spawned entities go, then the level whose
	// settings they were spawned from, then the static shapes, and last the fixture with its scene
	// and physics world. Each step is guarded, since a test may have made no hero, and SetUp may
	// have stopped early.
	void TearDown() override
	{
		if (m_oScene.IsStarted())
			m_oScene.GameStop();
		if (m_oScene.GetEntityContext())
			m_oScene.GetEntityContext()->GrabOwnSpawner().DespawnAll();
		if (m_bLevelAdded)
			m_oScene.RemoveLevel(m_oLevel);
		for (oIStaticBox* box : m_apBoxes)
			World().DestroyStaticBox(*box);
		for (oIStaticTriangleMesh* sheet : m_apSheets)
			World().DestroyStaticTriangleMesh(*sheet);
		// Only a test that called Hero() has installed a pad. The input module owns it, so it is
		// taken out through the module and not deleted here.
		if (m_pPad)
			m_oInput._ChangePadDriver(nullptr);
		K7GameSceneFixture::TearDown();
	}

	oIPhysicWorld& World() { return *m_oScene.GetPhysicsContext()->GetWorld(); }

	// A static box whose axes are right, up (the top face's normal) and
	// forward, centred at c, with the user flags.
	oIStaticBox& Box(oCVec3 const& c, oCVec3 const& half, uint32_t flags = 0, oCVec3 const& up = oCVec3(0.f, 1.f, 0.f),
		oCPhysicFilter const& filter = c_oFallsGround)
	{
		// The half extents follow the box's own axes, so half.z is measured along the face of a
		// tilted box and half.y along its normal.
		oIStaticBox* box = World().CreateStaticBox(filter, half, {});
		oCMatrix4 m = oCMatrix4::Identity;
		oCVec3 const right(1.f, 0.f, 0.f);
		m.SetRow(0, right);
		m.SetRow(1, up);
		// Right x up gives forward: (1, 0, 0) x (0, 1, 0) = (0, 0, 1). With a slope's normal it
		// gives the direction up the face, so the axes stay orthogonal as long as up is a unit
		// vector with no x part.
		m.SetRow(2, right.Cross(up));
		m.SetRow(3, c);
		box->SetTransform(m);
		box->m_oSurfaceFlags.SetValue(flags);
		// Activated last, when the transform and the flags are already in place.
		box->Activate(true);
		m_apBoxes.push_back(box);
		return *box;
	}
	// A level sheet of two triangles at y over x and z in [-2, 2], what the ray's filter meets.
	void Sheet(float y)
	{
		oSTriangleMesh mesh;
		// Both triangles run in the order that makes their normal point up, and they share the
		// diagonal from (-2, 2) to (2, -2).
		mesh.AddTriangleAndVertices(oCVec3(-2.f, y, -2.f), oCVec3(-2.f, y, 2.f), oCVec3(2.f, y, -2.f));
		mesh.AddTriangleAndVertices(oCVec3(2.f, y, -2.f), oCVec3(-2.f, y, 2.f), oCVec3(2.f, y, 2.f));
		oIStaticTriangleMesh* sheet = World().CreateStaticTriangleMesh(c_oFallsShadowTarget, mesh, {});
		sheet->Activate(true);
		m_apSheets.push_back(sheet);
	}
	// Ground whose top is at y over x and z in [-20, 20], z up to zEnd.
	void Ground(float y, uint32_t flags = 0, float zEnd = 20.f)
	{
		// The centre lies half a unit under y so that the top face is at y. In z the near end
		// stays at -20: zEnd = 0 gives centre -10 and half length 10, so [-20, 0].
		Box(oCVec3(0.f, y - 0.5f, 0.5f * (zEnd - 20.f)), oCVec3(20.f, 0.5f, 0.5f * (zEnd + 20.f)), flags);
	}
	// A slope rising towards +Z from its foot at (0, 0, 0), 12 long on the face.
	void Slope(float degrees, uint32_t flags = 0)
	{
		oCVec3 const n = FallsSlopeNormal(degrees);
		oCVec3 const along(0.f, std::sin(FallsRadians(degrees)), std::cos(FallsRadians(degrees)));
		// From the foot, 6 along the face and half the thickness inwards puts the box's lower top
		// edge exactly on the origin. At 40° the face ends at about y = 7.7, z = 9.2.
		Box(along * 6.f - n * 0.5f, oCVec3(20.f, 0.5f, 6.f), flags, n);
	}

	// The hero's model: a controller picking the physics and the state
	// components by name, the physics (a vertical ray, or inert), and with
	// a shadow an entity spawner of the "Shadow" model.
	oSHero MakeHero(bool gorvald, bool inert, bool shadow = false)
	{
		// The model must be complete before Spawn at the end, because the entity is built from
		// these settings.
		oCEntitySettingsGo& model = Model(gorvald ? "Gorvald" : "Brannic");
		auto& c = Add<oCK7EntityCpntHeroControllerSettings>(model, "Controller", true);
		c.m_bIsGorvald = gorvald;
		c.m_fGeyserShadowScaleFactor = m_fShadowScaleFactor;
		c.m_oLinkToPhysic.SetCpntName(oCTStrLiteral<char>("Physic"));
		// Each row's name is used twice, for the controller's picker and for the component it has
		// to find, so the two cannot drift apart. Tests look the components up by the same names
		// through Named().
		struct
		{
			oCEntityCpntPicker oCK7EntityCpntHeroControllerSettings::*m_pPicker;
			char const* m_szName;
		} const states[] = {{&oCK7EntityCpntHeroControllerSettings::m_oLinkToMoveState, "Move"},
			{&oCK7EntityCpntHeroControllerSettings::m_oLinkToSlideState, "Slide"},
			{&oCK7EntityCpntHeroControllerSettings::m_oLinkToFallState, "Fall"},
			{&oCK7EntityCpntHeroControllerSettings::m_oLinkToFallReceptionState, "Landing"},
			{&oCK7EntityCpntHeroControllerSettings::m_oLinkToSwimState, "Swim"},
			{&oCK7EntityCpntHeroControllerSettings::m_oLinkToDashState, "Dash"},
			{&oCK7EntityCpntHeroControllerSettings::m_oLinkToAIFollowState, "Follow"},
			{&oCK7EntityCpntHeroControllerSettings::m_oLinkToAISlideState, "AISlide"},
			{&oCK7EntityCpntHeroControllerSettings::m_oLinkToAIFallState, "AIFall"},
			{&oCK7EntityCpntHeroControllerSettings::m_oLinkToAIFallReceptionState, "AILanding"},
			{&oCK7EntityCpntHeroControllerSettings::m_oLinkToAISwimState, "AISwim"}};
		for (auto const& state : states)
		{
			(c.*state.m_pPicker).SetCpntName(oCTStr<char>(state.m_szName));
			// Not active on start: the controller switches a state's component on when it enters
			// the state, which is what the tests read with IsActivated().
			Add<oCEntityCpntStateSettings>(model, state.m_szName, false);
		}
		auto& p = Add<oCK7EntityCpntPhysicSettings>(model, "Physic", true);
		p.m_eMode = inert ? oSK7PhysicMode::Inert : oSK7PhysicMode::SimpleRaycast;
		p.m_oPhysicFilter = c_oFallsHero;
		if (shadow)
		{
			Add<oCEntityCpntStateSettings>(Model("Shadow"), "Look", true);
			auto& spawner = Add<oCK7EntityCpntEnemySpawnerSettings>(model, "Shadow", false);
			spawner.m_oEntityModel.SetTargetName(oCTStrLiteral<char>("Shadow"));
			// One spawned entity, which the controller then hands out as its shadow.
			spawner.m_oSpawnCount.GrabDefaultValue().SetValue(1);
			spawner.m_bOwnSpawner = true;
			c.m_oLinkToEntitySpawner.SetCpntName(oCTStrLiteral<char>("Shadow"));
		}
		// A test may make two heroes. The level goes into the scene with the first, and the second
		// hero's model is added to a level already there.
		if (!m_bLevelAdded)
		{
			m_oScene.AddLevel(m_oLevel, true);
			m_bLevelAdded = true;
		}
		oSHero hero;
		hero.m_pEntity = Spawn(model.GrabEntitySettings());
		hero.m_pController = Find<oCFallHero>(*hero.m_pEntity);
		// Follows the hero made last, so after a second MakeHero the ground set by SetGround
		// belongs to that one.
		m_pPhysic = Find<oCK7EntityCpntPhysic>(*hero.m_pEntity);
		return hero;
	}
	// Brannic on the first pad at p, facing +Z.
	oCFallHero& Hero(oCVec3 const& p, bool inert = false, bool shadow = false)
	{
		m_oHero1 = MakeHero(false, inert, shadow);
		oCFallHero& hero = *m_oHero1.m_pController;
		m_oHero1.m_pEntity->Teleport(p, oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f)));
		m_pPad = new oCHeroScriptedPad(); // owned by the input module
		// The pad has to be in place and the config index set before ApplyConfigInput binds the
		// hero to its input.
		m_oInput._ChangePadDriver(m_pPad);
		hero.m_iInputConfig = 0;
		hero.ApplyConfigInput();
		return hero;
	}
	// Valid only after Hero(), as are State() and Walk().
	oCEntity& Entity() { return *m_oHero1.m_pEntity; }

	// The inert physics' ground state, as the physics would publish it.
	void SetGround(bool onGround, oCVec3 const& normal = oCVec3(0.f, 1.f, 0.f), uint32_t flags = 0, float fallHeight = 0.f)
	{
		// Inert physics makes no probe of its own, so the result is marked as present by hand.
		m_pPhysic->m_bGroundProbed = true;
		m_pPhysic->m_bOnGround = onGround;
		m_pPhysic->m_v3GroundNormal = normal;
		m_pPhysic->m_uGroundUserFlags = flags;
		// On the ground the height is forced to 0 and the argument ignored, so a caller may pass
		// the same height for grounded and airborne rows.
		m_pPhysic->m_fFallHeight = onGround ? 0.f : fallHeight;
	}

	// One frame in game order: the clock first, then input, the windows and the scene. Input runs
	// before the scene, so a stick value set before Step() acts in that same frame.
	void Step(float dt = c_fFallsDt)
	{
		m_oTime.Increment(dt);
		m_oInput.StepRun(m_oTime);
		m_oUi.CallWindowUpdates(m_oTime);
		m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
	}
	// A step with the entity moved by d first (as locomotion would).
	void Walk(oCVec3 const& d)
	{
		// Moved before the update, so the frame's logic already runs at the new place.
		Entity().MoveTo(Entity().GetPosition() + d);
		Step();
	}
	// Callers use the result without a null check, so the name must be one that MakeHero gave to a
	// component.
	oIEntityCpnt* Named(oCEntity& entity, char const* name) const { return entity.FindFirstEntityCpnt(oCHashId(name), false); }
	// The first hero's player machine only; the partner test reads its hero's state names
	// directly.
	std::string State() const { return m_oHero1.m_pController->GetPlayerStateName(); }

	oCEntitySettingsGo& Model(char const* name)
	{
		oCEntitySettingsGo* go = oNew<oCEntitySettingsGo>();
		go->SetGoName(oCTStr<char>(name));
		m_oLevel.AddGameObject(*go);
		return *go;
	}
	template <class T>
	T& Add(oCEntitySettingsGo& model, char const* name, bool onStart)
	{
		// Made through the class's registered meta class, as the engine makes its settings. The
		// word template is needed because T makes the call a dependent name.
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		s->SetActivateOnStart(onStart);
		model.GrabEntitySettings().AddEntityCpntSettings(*s);
		return *s;
	}

	oCGameLevel m_oLevel;
	bool m_bLevelAdded = false;
	// Copied into the settings by MakeHero, so a test has to change it before calling Hero().
	float m_fShadowScaleFactor = 1.f;
	std::vector<oIStaticBox*> m_apBoxes;
	std::vector<oIStaticTriangleMesh*> m_apSheets;
	oCHeroScriptedPad* m_pPad = nullptr;
	oCK7EntityCpntPhysic* m_pPhysic = nullptr;
};

// --- falls ----------------------------------------------------------------------------------

TEST_F(K7HeroFalls, FallHeightAndDropChooseTheStates)
{
	// Inert physics lets each row give the probed height below the hero and the height actually
	// lost separately; a real ray would tie them together.
	oCFallHero& hero = Hero(oCVec3(0.f, 10.f, 0.f), true);
	struct
	{
		char const* m_szWhy;
		// The fall height decides whether a fall begins (over 0.5); start minus landing decides
		// how it ends (4 or more plays the landing). In the fifth row 14 - 10.1 = 3.9, so no
		// landing although the probe said 10.
		float m_fFallHeight, m_fStart, m_fLanding;
		char const* m_szAirborne; // the state while above the ground
		char const* m_szLanded;
	} const rows[] = {
		{"0.4 above the ground: within the minimum, no fall", 0.4f, 0.4f, 0.f, "_PlayerStateMove", "_PlayerStateMove"},
		{"exactly 0.5: still no fall", 0.5f, 0.5f, 0.f, "_PlayerStateMove", "_PlayerStateMove"},
		{"a drop of 4 plays the landing", 10.f, 4.f, 0.f, "_PlayerStateFall", "_PlayerStateFallReception"},
		{"a drop of 3.9 goes straight to moving", 10.f, 3.9f, 0.f, "_PlayerStateFall", "_PlayerStateMove"},
		{"the drop counts from where the fall began, not the ground below", 10.f, 14.f, 10.1f, "_PlayerStateFall", "_PlayerStateMove"},
		{"nothing below at all (the probe's largest float)", 3.4e38f, 6.f, 0.f, "_PlayerStateFall", "_PlayerStateFallReception"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Clears the landing or fall left by the row before, so each row starts from moving.
		hero.ChangeStateToDefault();
		Entity().SetPosition(oCVec3(0.f, row.m_fStart, 0.f));
		SetGround(false, oCVec3(0.f, 1.f, 0.f), 0, row.m_fFallHeight);
		Step();
		EXPECT_EQ(State(), row.m_szAirborne);
		if (State() == "_PlayerStateFall")
		{
			EXPECT_FLOAT_EQ(hero.GetFallStartHeight(), row.m_fStart);
			EXPECT_TRUE(Named(Entity(), "Fall")->IsActivated());
			EXPECT_TRUE(hero.m_abInterrupt[oCFallHero::AllowDash] && hero.m_abInterrupt[oCFallHero::AllowUppercutLoading]);
		}
		// The hero is put straight at the landing height; the next grounded step compares it with
		// the height at which the fall began.
		Entity().SetPosition(oCVec3(0.f, row.m_fLanding, 0.f));
		SetGround(true);
		Step();
		EXPECT_EQ(State(), row.m_szLanded);
		EXPECT_FALSE(Named(Entity(), "Fall")->IsActivated());
	}
	// The landing ends with its component.
	ASSERT_EQ(State(), "_PlayerStateFallReception");
	// The rows' last case must be one that ends in a landing, since this part goes on from it.
	// Stopping the component stands in for the end of its animation.
	oIEntityCpnt::SafeDeactivate(Named(Entity(), "Landing"));
	Step();
	EXPECT_EQ(State(), "_PlayerStateMove");
}

// The same two limits, now with the ray probing real boxes: a drop under 0.5 that must not start a
// fall, and one over 4 that must end in a landing.
TEST_F(K7HeroFalls, LedgesOnTheRealGround)
{
	// Ground at 0, a 0.4 step for z in [-4, 2], a 4.1 ledge for z in [7, 13].
	Ground(0.f);
	Box(oCVec3(0.f, 0.2f, -1.f), oCVec3(20.f, 0.2f, 3.f));
	Box(oCVec3(0.f, 2.05f, 10.f), oCVec3(20.f, 2.05f, 3.f));
	// The ray physics holds the hero 0.02 above the ground, hence 0.42 on the 0.4 step, and later
	// 0.02 on the ground and 4.12 on the ledge.
	oCFallHero& hero = Hero(oCVec3(0.f, 0.42f, 0.f));
	for (int i = 0; i < 10; ++i)
		Step();
	ASSERT_TRUE(m_pPhysic->m_bOnGround);
	ASSERT_NEAR(Entity().GetPosition().m_fY, 0.42f, 1e-3f);
	m_pPad->m_v2Left = oCVec2(0.f, 1.f);
	bool fell = false;
	// 60 moves of 0.1 take the hero from z = 0 to 6: past the step's end at 2, but short of the
	// ledge that begins at 7.
	for (int i = 0; i < 60; ++i)
	{
		Walk(oCVec3(0.f, 0.f, 0.1f));
		fell = fell || State() != "_PlayerStateMove";
	}
	EXPECT_FALSE(fell) << "off the 0.4 step: the fall height stays within 0.5";
	EXPECT_NEAR(Entity().GetPosition().m_fY, 0.02f, 1e-3f);

	// From the 4.1 ledge: a fall, then the landing.
	Entity().Teleport(oCVec3(0.f, 4.12f, 8.f), Entity().GetOrientation());
	for (int i = 0; i < 5; ++i)
		Step();
	ASSERT_NEAR(Entity().GetPosition().m_fY, 4.12f, 1e-3f);
	bool falling = false;
	// The edge is at z = 7, ten moves back from 8. Walking stops once the fall begins, because on
	// the 0.4 step the drop would be only 3.7 and no landing would play. On the ground it is 4.12
	// - 0.02 = 4.1.
	for (int i = 0; i < 120 && State() != "_PlayerStateFallReception"; ++i)
	{
		if (falling)
			Step(); // a drop straight down, well off the step
		else
			Walk(oCVec3(0.f, 0.f, -0.1f));
		falling = falling || State() == "_PlayerStateFall";
	}
	EXPECT_TRUE(falling);
	EXPECT_EQ(State(), "_PlayerStateFallReception");
	EXPECT_GE(hero.GetFallStartHeight() - Entity().GetPosition().m_fY, 4.f);
}

// --- sliding slopes -------------------------------------------------------------------------

TEST_F(K7HeroFalls, WhichGroundMustBeSlidOn)
{
	oCFallHero& hero = Hero(oCVec3(0.f, 0.f, 0.f), true);
	struct
	{
		char const* m_szWhy;
		float m_fDegrees;
		uint32_t m_uFlags;
		bool m_bSlide;
	} const rows[] = {
		{"40°: steeper than 30°", 40.f, 0, true},
		{"25°: walkable", 25.f, 0, false},
		{"30° exactly: slid on", 30.f + 1e-3f, 0, true},
		{"level ground flagged Force Slide", 0.f, c_uFallsForceSlide, true},
		{"40° flagged No slide: never", 40.f, c_uFallsNoSlide, false},
		{"65° flagged No slide: never", 65.f, c_uFallsNoSlide, false},
		{"No slide and Force Slide together: slid on, even level", 0.f, c_uFallsNoSlide | c_uFallsForceSlide, true},
		{"slippery ground is no slide", 40.f, c_uFallsSlip | c_uFallsNoSlide, false},
	};
	for (auto const& row : rows)
	{
		SetGround(true, FallsSlopeNormal(row.m_fDegrees), row.m_uFlags);
		// The question is put to the controller directly, without a step, so a row depends only on
		// the ground state just set and the rows may stand in any order.
		EXPECT_EQ(hero._SlideMustSlideOnCurrentSlope(), row.m_bSlide) << row.m_szWhy;
	}
	// Force Slide wins over every slope and over No slide, yet contact with the ground comes
	// before it.
	SetGround(false, FallsSlopeNormal(40.f), c_uFallsForceSlide, 0.3f);
	EXPECT_FALSE(hero._SlideMustSlideOnCurrentSlope()) << "no ground contact: nothing to slide on";

	// In the game: on No slide ground the hero stands with the stick released.
	SetGround(true, FallsSlopeNormal(65.f), c_uFallsNoSlide);
	// Half a second with no stick: on an ordinary 65° slope a single step would be enough to
	// slide.
	for (int i = 0; i < 30; ++i)
		Step();
	EXPECT_EQ(State(), "_PlayerStateMove");
	SetGround(true, FallsSlopeNormal(65.f), c_uFallsNoSlide | c_uFallsForceSlide);
	Step();
	EXPECT_EQ(State(), "_PlayerStateSlide");
}

// On a sliding slope the hero may still walk a little. Two limits end that walk: the height
// gained, which also slows the hero, and the distance covered. Releasing the stick or too steep a
// slope ends it at once.
TEST_F(K7HeroFalls, WalkingUpASlidingSlope)
{
	oCFallHero& hero = Hero(oCVec3(0.f, 0.f, -1.f), true);
	SetGround(true);
	m_pPad->m_v2Left = oCVec2(0.f, 1.f);
	// The hero first stands on level ground, since the walk's height and distance are measured
	// from where the slope begins.
	Step();
	Step();
	// Taken after the level steps, so it is the same point the controller measures from.
	oCVec3 const foot = Entity().GetPosition();
	float const t = std::tan(FallsRadians(40.f));
	// Straight up the 40° slope: the coefficient falls with the height.
	SetGround(true, FallsSlopeNormal(40.f));
	struct
	{
		// The coefficient is 1 - height: 0.5 up leaves 0.5, and 0.85 leaves 0.15. At 0.95 only
		// 0.05 would be left, under the limit of 0.1, so the hero slides and the coefficient
		// returns to 1.
		float m_fHeight;
		float m_fCoeff;
		char const* m_szState;
	} const up[] = {{0.1f, 0.9f, "_PlayerStateMove"}, {0.5f, 0.5f, "_PlayerStateMove"}, {0.85f, 0.15f, "_PlayerStateMove"},
		{0.95f, 1.f, "_PlayerStateSlide"}};
	for (auto const& row : up)
	{
		// Height over tan(40°) = 0.839 gives the matching run, so the point stays on the face: 0.5
		// up goes with about 0.6 forward.
		Entity().SetPosition(foot + oCVec3(0.f, row.m_fHeight, row.m_fHeight / t));
		Step();
		EXPECT_EQ(State(), row.m_szState) << "height " << row.m_fHeight;
		if (State() == "_PlayerStateMove")
		{
			EXPECT_TRUE(hero.IsWalkingOnSlidingSlope());
			EXPECT_NEAR(hero.GetSlopeWalkHeight(), row.m_fHeight, 1e-4f);
			EXPECT_NEAR(hero.GetPublishedMoveCoeff(), row.m_fCoeff, 1e-4f) << "height " << row.m_fHeight;
		}
	}
	EXPECT_FALSE(hero.IsWalkingOnSlidingSlope()) << "the coefficient under 0.1 (height above 0.9) ends the walk";
	EXPECT_FLOAT_EQ(hero.GetPublishedMoveCoeff(), 1.f);

	// Across the slope (no height): 2.5 units of walk end it.
	struct
	{
		char const* m_szWhy;
		float m_fDegrees;
		float m_fAcross;
		oCVec2 m_v2Stick;
		char const* m_szState;
	} const rows[] = {
		{"across, 2.4 walked: still walking", 40.f, 2.4f, oCVec2(1.f, 0.f), "_PlayerStateMove"},
		{"across, 2.5 walked: sliding", 40.f, 2.5f, oCVec2(1.f, 0.f), "_PlayerStateSlide"},
		{"the stick released: sliding at once", 40.f, 0.1f, oCVec2(0.f, 0.f), "_PlayerStateSlide"},
		{"65°: sliding at once, stick held", 65.f, 0.1f, oCVec2(1.f, 0.f), "_PlayerStateSlide"},
		{"25°: not a sliding slope", 25.f, 4.f, oCVec2(1.f, 0.f), "_PlayerStateMove"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		hero.ChangeStateToDefault();
		SetGround(true);
		Entity().SetPosition(foot);
		m_pPad->m_v2Left = row.m_v2Stick;
		// Back to level ground at the foot, so that the distance walked in the row before does not
		// count in this one.
		Step();
		Step();
		SetGround(true, FallsSlopeNormal(row.m_fDegrees));
		for (int i = 1; i <= 10; ++i)
		{
			// The distance is covered in ten equal parts, so 2.5 is reached only at the tenth
			// step. The 65° row must slide before its 0.1 is used up, and the 25° row passes 2.5
			// and goes on walking.
			Entity().SetPosition(foot + oCVec3(row.m_fAcross * float(i) / 10.f, 0.f, 0.f));
			Step();
			// Stops at the first change, so that the check sees that state and not one that
			// followed it.
			if (State() != "_PlayerStateMove")
				break;
		}
		EXPECT_EQ(State(), row.m_szState);
	}
}

TEST_F(K7HeroFalls, TheSlideOnARealSlope)
{
	// Flat ground below the foot of a long 40° slope (rising towards +Z).
	Ground(0.f, 0, 0.f);
	Slope(40.f);
	// On the face: 7.15 x tan(40°) is 6.0. The flat ground ends at z = 0, where the slope's foot
	// begins, so the two do not overlap.
	oCFallHero& hero = Hero(oCVec3(0.f, 6.f, 7.15f));
	for (int i = 0; i < 20 && State() != "_PlayerStateSlide"; ++i)
		Step();
	ASSERT_EQ(State(), "_PlayerStateSlide") << "the stick released on the slope";
	ASSERT_TRUE(Named(Entity(), "Slide")->IsActivated());
	// The unit vector up the face; a slide speed with a positive part along it would climb.
	oCVec3 const up = oCVec3(0.f, std::sin(FallsRadians(40.f)), std::cos(FallsRadians(40.f)));
	float fastest = 0.f;
	int frames = 0;
	// Until the hero has crossed the foot at z = 0; the 600 frames only keep a stuck slide from
	// looping for ever.
	for (; frames < 600 && State() == "_PlayerStateSlide" && Entity().GetPosition().m_fZ > 0.f; ++frames)
	{
		Step();
		oCVec3 const& v = hero.GetSlideSpeed();
		fastest = std::max(fastest, v.GetNorm());
		ASSERT_LE(v.GetNorm(), 6.f + 1e-4f) << "frame " << frames;
		ASSERT_LE(v.Dot(up), 1e-4f) << "never up the slope, frame " << frames;
	}
	EXPECT_NEAR(fastest, 6.f, 1e-3f) << "the cap reached";
	// Off the slope: the speed kept, the step scaled down over 0.2 s.
	ASSERT_EQ(State(), "_PlayerStateSlide");
	// Negative means no earlier step to compare with.
	float last = -1.f;
	int slowing = 0;
	for (; slowing < 30 && State() == "_PlayerStateSlide"; ++slowing)
	{
		// Timer and position are read before the step, because the step changes both.
		float const timer = hero.GetSlideEndTimer();
		float const z = Entity().GetPosition().m_fZ;
		Step();
		// Frames still on the slope (normal about 0.766 up) and the frame that leaves the slide
		// are counted but not measured, since the slow-down rule holds only for slide frames on
		// level ground.
		if (State() != "_PlayerStateSlide" || m_pPhysic->m_v3GroundNormal.m_fY < 0.999f)
			continue;
		float const step = z - Entity().GetPosition().m_fZ;
		EXPECT_NEAR(hero.GetSlideEndTimer(), std::max(0.f, timer - c_fFallsDt), 1e-5f);
		// The step uses the timer after its decrease. With a z speed of -6 and 0.1 s left, it is 6
		// x 0.1 / 0.2 / 60 = 0.05.
		EXPECT_NEAR(step, -hero.GetSlideSpeed().m_fZ * hero.GetSlideEndTimer() / 0.2f * c_fFallsDt, 1e-3f) << "linear in the timer";
		if (last >= 0.f)
		{
			EXPECT_LT(step, last);
		}
		last = step;
	}
	EXPECT_EQ(State(), "_PlayerStateMove");
	// 0.2 s is 12 frames; the margin covers rounding and the frames in which the foot of the slope
	// is still under the hero.
	EXPECT_GE(slowing, 11);
	EXPECT_LE(slowing, 16) << "0.2 s at 1/60 s, from the foot of the slope";
}

TEST_F(K7HeroFalls, SlidingOffAnEdgeFalls)
{
	// A 40° slope ending in the air above the ground, 5 below its foot.
	Ground(-5.f);
	Slope(40.f);
	// 2.4 x tan(40°) is about 2, so the hero starts on the face, with the foot some 2.4 away in z.
	Hero(oCVec3(0.f, 2.f, 2.4f));
	for (int i = 0; i < 3; ++i)
		Step(); // spawned before the physics' first ground probe: a frame of fall, then the slope
	// Keeps each state once per run of equal frames, so a single frame of moving between slide and
	// fall would show as a third entry.
	std::vector<std::string> states;
	for (int i = 0; i < 240 && State() != "_PlayerStateFall"; ++i)
	{
		Step();
		if (states.empty() || states.back() != State())
			states.push_back(State());
	}
	std::vector<std::string> const expected = {"_PlayerStateSlide", "_PlayerStateFall"};
	EXPECT_EQ(states, expected) << "the slide's leave switched its component off: the fall stays, no move state between";
	for (int i = 0; i < 240 && State() == "_PlayerStateFall"; ++i)
		Step();
	// The fall begins near the foot at 0 and ends on ground at -5, more than the 4 a landing
	// needs.
	EXPECT_EQ(State(), "_PlayerStateFallReception");
}

TEST_F(K7HeroFalls, ADashTurnsIntoASlideOrAFall)
{
	oCFallHero& hero = Hero(oCVec3(0.f, 0.f, 0.f), true);
	struct
	{
		char const* m_szWhy;
		float m_fDegrees;
		bool m_bDashEnds, m_bAirborne;
		// The state expected after exactly one step on the new ground. A slope interrupts a
		// running dash, while a drop is heeded only once the dash's component has stopped.
		char const* m_szState;
	} const rows[] = {
		{"dashing on level ground", 0.f, false, false, "_PlayerStateDashBrannic"},
		{"onto a 40° slope: a slide at once", 40.f, false, false, "_PlayerStateSlide"},
		{"ended on level ground: moving", 0.f, true, false, "_PlayerStateMove"},
		{"ended above a drop: falling", 0.f, true, true, "_PlayerStateFall"},
		{"in the air, still dashing: the dash goes on", 0.f, false, true, "_PlayerStateDashBrannic"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		hero.ChangeStateToDefault();
		SetGround(true);
		Step();
		// Called directly, so no button press or input timing is involved.
		hero._Dash();
		ASSERT_EQ(State(), "_PlayerStateDashBrannic");
		if (row.m_bDashEnds)
			oIEntityCpnt::SafeDeactivate(Named(Entity(), "Dash"));
		// The height of 10 matters only for the airborne rows; SetGround drops it for the others.
		SetGround(!row.m_bAirborne, FallsSlopeNormal(row.m_fDegrees), 0, 10.f);
		Step();
		EXPECT_EQ(State(), row.m_szState);
	}
}

// --- slippery ground ------------------------------------------------------------------------

TEST_F(K7HeroFalls, SlipperyGroundDriftsAndSpins)
{
	Ground(0.f, c_uFallsSlip);
	oCFallHero& hero = Hero(oCVec3(0.f, 0.02f, 0.f));
	Step();
	// A starting drift of 3 towards +X; with no stick held, the drift must keep that direction.
	hero._SlipChangeInertiaDirection(oCVec3(3.f, 0.f, 0.f));
	// A fixed seed, so that each run draws the same random numbers.
	oCK7HeroRandom::Seed(11);
	float heading = FallsHeading(Entity());
	// Starts above the speeds expected here, so the first measured frame replaces it.
	float slowest = 10.f;
	for (int i = 0; i < 300; ++i)
	{
		oCVec3 const p = Entity().GetPosition();
		// The inertia changes during the step, so its old size is kept to allow a tolerance of a
		// tenth of the turn.
		float const inertia = hero.m_v3SlipInertiaDirection.GetNorm();
		Step();
		oCVec3 const d = Entity().GetPosition() - p;
		float const speed = std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ) / c_fFallsDt;
		// The first two seconds are left out, while the drift is still losing its starting speed.
		if (i > 120)
			slowest = std::min(slowest, speed);
		EXPECT_GT(d.m_fX, 0.f) << "along the last direction, frame " << i;
		float const spin = hero.GetSlipSpinSpeed();
		EXPECT_LE(std::fabs(spin), 0.02f * (1.f + c_fFallsDt) + 1e-6f) << "capped, then raised by it x dt";
		// Without the wrap, a turn across the ±pi line would read as nearly a full circle.
		float const turned = FallsWrapAngle(FallsHeading(Entity()) - heading);
		heading = FallsHeading(Entity());
		EXPECT_NEAR(std::fabs(turned), hero.m_v3SlipInertiaDirection.GetNorm() * std::fabs(spin), 2e-3f + 0.1f * inertia * std::fabs(spin))
			<< "the turn is the inertia speed times the spin, frame " << i;
	}
	EXPECT_GE(slowest, 0.98f) << "the drift keeps at least the minimum speed of 1";
	EXPECT_NEAR(std::fabs(hero.GetSlipSpinSpeed()), 0.02f * (1.f + c_fFallsDt), 1e-5f);

	// Slipping off: the inertia follows the averaged velocity and moves nothing.
	--hero.m_iSlipPermission;
	// The permission is a count, lowered by one just above. One step passes before measuring, so
	// the measured one lies wholly after the change.
	Step();
	oCVec3 const p = Entity().GetPosition();
	Step();
	EXPECT_LT((Entity().GetPosition() - p).GetNorm(), 1e-4f) << "no drift";
	EXPECT_NEAR(hero.m_v3SlipInertiaDirection.m_fX, hero.GetAveragedVelocity().m_fX, 1e-5f);
	// Puts back the count lowered above, so that the hero's additions and removals balance at
	// teardown.
	++hero.m_iSlipPermission;
}

// --- swimming -------------------------------------------------------------------------------

TEST_F(K7HeroFalls, TheSwimmerRespawnsOnceAfterTwoAndAHalfSeconds)
{
	oCFallHero& hero = Hero(oCVec3(0.f, 0.5f, 0.f), true);
	m_oScene.GrabBrannic().m_v3LastValidPos = oCVec3(5.f, 0.f, 0.f);
	// Airborne and well above the minimum fall height, so the hero is falling when it meets the
	// water and the swim has to switch the fall's component off.
	SetGround(false, oCVec3(0.f, 1.f, 0.f), 0, 10.f);
	oSFallsTestWater const water{-1.f};
	unsigned requests = 0;
	bool requested = false;
	float entered = -1.f, first = -1.f, yAtRequest = 0.f;
	// About 6.7 s: some 16 frames to sink from 0.5 to the surface at -1, then the 2.5 s swim and
	// the scene's respawn.
	for (int i = 0; i < 400; ++i)
	{
		if (entered < 0.f)
			Entity().MoveTo(Entity().GetPosition() - oCVec3(0.f, 0.1f, 0.f)); // falling in
		water.Touch(hero);
		if (entered < 0.f && hero.IsSwimming())
		{
			// Read before Step() advances the clock, while the request's time is read after it;
			// the tolerance of one frame takes this in.
			entered = m_oTime.m_fCurrent;
			EXPECT_FLOAT_EQ(hero.GetSwimSurface(), -1.5f) << "0.5 below the surface";
			EXPECT_TRUE(Named(Entity(), "Swim")->IsActivated());
			EXPECT_FALSE(Named(Entity(), "Fall")->IsActivated());
		}
		Step();
		bool const now = m_oScene.GrabBrannic().m_bRespawn;
		// Counts the flag's change from false to true, so a request that stays up for several
		// frames is one, and a second request would be seen.
		if (now && !requested)
		{
			++requests;
			if (first < 0.f)
			{
				first = m_oTime.m_fCurrent;
				yAtRequest = Entity().GetPosition().m_fY;
			}
		}
		if (requested && !now)
			break; // the scene has respawned the hero
		requested = now;
	}
	ASSERT_GE(entered, 0.f);
	EXPECT_FALSE(hero.IsBusy()) << "out of the water";
	EXPECT_EQ(requests, 1u) << "exactly once, the fade's frames swimming on";
	EXPECT_NEAR(first - entered, 2.5f, c_fFallsDt + 1e-4f);
	EXPECT_NEAR(yAtRequest, -1.5f, 0.5f) << "floating near the swim height";
	EXPECT_FALSE(hero.IsSwimming()) << "the scene's respawn resets the state";
	EXPECT_NE(hero.m_oCalls.Find("ChangeStateToDefault"), nullptr);

	// A swim whose component stops ends at once.
	Entity().SetPosition(oCVec3(0.f, -2.f, 0.f));
	// At -2 the hero is under the surface and no longer swimming, so this one call starts a new
	// swim, with no step between.
	water.Touch(hero);
	ASSERT_EQ(State(), "_PlayerStateSwim");
	EXPECT_TRUE(hero.IsBusy()) << "a swimmer takes no actions";
	oIEntityCpnt::SafeDeactivate(Named(Entity(), "Swim"));
	Step();
	EXPECT_EQ(State(), "_PlayerStateMove");
}

// --- the partner machine --------------------------------------------------------------------

TEST_F(K7HeroFalls, ThePartnerFallsSlidesAndSwimsInItsOwnStates)
{
	// The first hero holds the pad, which leaves the second to the computer. Both sit in the same
	// scene and are stepped together.
	Hero(oCVec3(0.f, 0.f, 0.f), true);
	m_oHero2 = MakeHero(true, true);
	oCFallHero& partner = *m_oHero2.m_pController;
	ASSERT_FALSE(partner.m_bPlayerMachineActive) << "solo: the computer's hero";
	// From here SetGround writes to the partner's physics.
	m_pPhysic = Find<oCK7EntityCpntPhysic>(*m_oHero2.m_pEntity);
	oCEntity& entity = *m_oHero2.m_pEntity;
	SetGround(false, oCVec3(0.f, 1.f, 0.f), 0, 10.f);
	Step();
	EXPECT_STREQ(partner.GetPartnerStateName(), "_AIStateFall");
	EXPECT_TRUE(Named(entity, "AIFall")->IsActivated());
	// Only one of the two machines is in a state: the player's stays empty while the partner's
	// runs.
	EXPECT_EQ(partner.GetPlayerState(), nullptr);
	SetGround(true, FallsSlopeNormal(50.f));
	Step();
	EXPECT_STREQ(partner.GetPartnerStateName(), "_AIStateSlide") << "landing on a sliding slope";
	SetGround(true);
	// Half a second, well beyond the 0.2 s a slide takes to slow down on level ground.
	for (int i = 0; i < 30; ++i)
		Step();
	EXPECT_STREQ(partner.GetPartnerStateName(), "_AIStateFollow") << "the slow-down over, back to following";
	// The state changes within the call; no step is needed before the checks.
	partner.StartSwimming(-2.f);
	EXPECT_STREQ(partner.GetPartnerStateName(), "_AIStateSwim");
	EXPECT_TRUE(partner.IsSwimming());
	EXPECT_TRUE(partner.IsBusy());
	oIEntityCpnt::SafeDeactivate(Named(entity, "AISwim"));
	Step();
	EXPECT_STREQ(partner.GetPartnerStateName(), "_AIStateFollow");
	EXPECT_FALSE(partner.IsBusy());
}

// --- the geyser shadow ----------------------------------------------------------------------

class K7HeroGeyserShadow : public K7HeroFalls
{
protected:
	// A geyser (or, without the marker, a rock): a collision volume whose top is at top.
	oCEntity* Geyser(oCVec3 const& at, float top, bool marker = true)
	{
		auto* volume = oCTRegisterClass<oCEntityCpntCollisionVolumeSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntCollisionVolumeSettings>();
		volume->SetName(oCTStrLiteral<char>("Column"));
		volume->m_oExtent.SetBox(oCVec3(1.f, 0.25f, 1.f));
		volume->m_oRadius.GrabDefaultValue().SetValue(1.f);
		volume->m_oFilter = c_oFallsShadowTarget;
		volume->m_bKinematic = true;
		volume->m_oLocator.m_m4Offset = oCMatrix4::Identity;
		std::vector<oIEntityCpntSettings*> cpnts = {volume};
		if (marker)
			cpnts.push_back(oCTRegisterClass<oCK7EntityCpntGeyserControllerSettings>::MetaClass()->CreateObjectPtrT<oCK7EntityCpntGeyserControllerSettings>());
		oCEntity* entity = Spawn(Template(cpnts, {}));
		// The box is 0.25 high on either side of its centre, so the centre goes 0.25 under the
		// wanted top.
		entity->Teleport(oCVec3(at.m_fX, top - 0.25f, at.m_fZ), oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f)));
		return entity;
	}
	void Watch(oCEntity& shadow)
	{
		shadow.m_oNamedEventSignal.Add(this, &K7HeroGeyserShadow::_OnEvent);
		m_pWatched = &shadow;
	}
	void TearDown() override
	{
		// Has to run before the base TearDown, which despawns the entities. The pointer is first
		// compared with the controller's current shadow, so the signal is touched only if that
		// entity is still the hero's.
		if (m_pWatched && m_oHero1.m_pController && m_oHero1.m_pController->GetShadowEntity() == m_pWatched)
			m_pWatched->m_oNamedEventSignal.Remove(this, &K7HeroGeyserShadow::_OnEvent);
		K7HeroFalls::TearDown();
	}
	// Stores a copy of the name as a string, which stays valid after the event has gone.
	void _OnEvent(oCGameNamedEvent const& event) { m_asEvents.push_back(event.GetName().GetPtr()); }

	oCEntity* m_pWatched = nullptr;
	std::vector<std::string> m_asEvents;
};

// The shadow is sought by a ray from 3 above the hero to 1 below it. Where it meets a geyser, the
// scale is (top + 2 - hero's height) x factor, kept within 0.5 and 1. With the top at 1 and the
// hero at 0 that is 3 x 0.25 = 0.75.
TEST_F(K7HeroGeyserShadow, ShowsUnderAFallingHeroAboveAGeyserAndHides)
{
	// The ray reaches the top only if the hero is at most 1 above it, so the bracket is then at
	// least 1. The smaller factor brings the results into the range where they differ. It must be
	// set before Hero() copies it.
	m_fShadowScaleFactor = 0.25f; // with the default 1 the scale is 1 wherever the ray reaches
	oCFallHero& hero = Hero(oCVec3(0.f, 1.5f, 0.f), true, true);
	ASSERT_NE(hero.GetShadowEntity(), nullptr) << "the spawner's first entity";
	oCEntity& shadow = *hero.GetShadowEntity();
	Watch(shadow);
	Geyser(oCVec3(0.f, 0.f, 0.f), 1.f);
	SetGround(true);
	Step();
	struct
	{
		char const* m_szWhy;
		// At -1.9 the ray starts at 1.1, just over the top at 1, and still hits. At 2.5 it covers
		// 5.5 down to 1.5, and at -3 it starts at 0, under the volume's bottom at 0.5: both miss.
		float m_fHeroY;
		bool m_bFalling;
		char const* m_szEvent;
		float m_fScale;
	} const rows[] = {
		{"standing: hidden", 1.5f, false, "HIDE_SHADOW", 0.f},
		{"falling 0.8 above the top: (1 + 2 - 1.8) x 0.25 kept at 0.5", 1.8f, true, "SHOW_SHADOW", 0.5f},
		{"falling level with the top: 0.5", 1.f, true, "SHOW_SHADOW", 0.5f},
		{"falling 1 below the top: 0.75", 0.f, true, "SHOW_SHADOW", 0.75f},
		{"falling 1.5 below: 0.875", -0.5f, true, "SHOW_SHADOW", 0.875f},
		{"falling 3 below: up to 1", -1.9f, true, "SHOW_SHADOW", 1.f},
		{"1.5 above: the ray (3 up, 4 long) ends above the top", 2.5f, true, "HIDE_SHADOW", 0.f},
		{"4 below: the ray starts under the geyser", -3.f, true, "HIDE_SHADOW", 0.f},
		{"standing again: hidden", 2.f, false, "HIDE_SHADOW", 0.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		hero.ChangeStateToDefault();
		Entity().SetPosition(oCVec3(0.f, row.m_fHeroY, 0.f));
		if (row.m_bFalling)
			SetGround(false, oCVec3(0.f, 1.f, 0.f), 0, 10.f);
		else
			SetGround(true);
		// Emptied after the reset to the default state and before the step, so the last event can
		// come only from this step, even in rows where the shadow was already hidden.
		m_asEvents.clear();
		Step();
		ASSERT_EQ(State(), row.m_bFalling ? "_PlayerStateFall" : "_PlayerStateMove");
		ASSERT_FALSE(m_asEvents.empty());
		EXPECT_EQ(m_asEvents.back(), row.m_szEvent);
		if (std::string(row.m_szEvent) == "SHOW_SHADOW")
		{
			EXPECT_NEAR(shadow.GetPosition().m_fY, 1.f, 1e-3f) << "on the geyser's top";
			EXPECT_NEAR(shadow.GetScale().m_fX, row.m_fScale, 1e-3f);
		}
	}
}

// The ray runs from 8 down to 4 and gives one hit per cast, so what is not a geyser has to be
// passed by casting again from below it. The first half checks that the search gets through, the
// second that it gives up at a fixed number of casts.
TEST_F(K7HeroGeyserShadow, TheSearchStepsPastEachHitAndStops)
{
	oCFallHero& hero = Hero(oCVec3(0.f, 5.f, 0.f), true, true);
	ASSERT_NE(hero.GetShadowEntity(), nullptr);
	Watch(*hero.GetShadowEntity());
	// Sheets exactly at the ray's start (5 + 3) and under it, a rock, the geyser below.
	Sheet(8.f);
	Sheet(7.f);
	// This box's top is at 8 as well, so it shares the starting height with the first sheet and
	// must not be lost or hit for ever.
	Box(oCVec3(0.f, 7.9f, 0.f), oCVec3(2.f, 0.1f, 2.f), 0, oCVec3(0.f, 1.f, 0.f), c_oFallsShadowTarget);
	Geyser(oCVec3(0.f, 0.f, 0.f), 6.f, false);
	Geyser(oCVec3(0.f, 0.f, 0.f), 4.5f);
	SetGround(true);
	Step(); // the volumes placed
	SetGround(false, oCVec3(0.f, 1.f, 0.f), 0, 10.f);
	Step();
	ASSERT_EQ(State(), "_PlayerStateFall");
	ASSERT_FALSE(m_asEvents.empty());
	EXPECT_EQ(m_asEvents.back(), "SHOW_SHADOW") << "past the sheet at the start, once, and what lies under it";
	EXPECT_NEAR(hero.GetShadowEntity()->GetPosition().m_fY, 4.5f, 1e-3f);
	// Five things lie on the way (two sheets, the box, the rock, the geyser), so six casts leave
	// room for only one repeated hit.
	EXPECT_LE(hero.GetGeyserShadowRayCount(), 6u);

	// Layers every 0.1 down the whole ray: the casts stop at the cap.
	for (int i = 0; i < 40; ++i)
		Box(oCVec3(3.f, 7.95f - 0.1f * float(i), 3.f), oCVec3(1.f, 0.01f, 1.f), 0, oCVec3(0.f, 1.f, 0.f), c_oFallsShadowTarget);
	// At x = z = 3 the ray clears the sheets and columns, which end at 2 or less, and meets just
	// the layers, from about 7.95 to 4.05: far more than the cap allows.
	Entity().SetPosition(oCVec3(3.f, 5.f, 3.f));
	m_asEvents.clear();
	Step();
	EXPECT_EQ(hero.GetGeyserShadowRayCount(), oCFallHero::c_uGeyserShadowMaxRays);
	ASSERT_FALSE(m_asEvents.empty());
	EXPECT_EQ(m_asEvents.back(), "HIDE_SHADOW");
}

// --- bad input ------------------------------------------------------------------------------

TEST_F(K7HeroFalls, NaNPositionsAndNoGroundDoNotBreakTheHero)
{
	// The ray physics this time, with the shadow, so that the probe and the geyser search also run
	// on the NaN position.
	oCFallHero& hero = Hero(oCVec3(0.f, 0.f, 0.f), false, true);
	// No ground anywhere: the hero falls, and keeps falling.
	for (int i = 0; i < 30; ++i)
		Step();
	EXPECT_EQ(State(), "_PlayerStateFall");
	float const nan = std::nanf("");
	// Tried while the position is still finite, so the refusal is due to the level alone.
	hero.StartSwimming(nan);
	EXPECT_FALSE(hero.IsSwimming()) << "a NaN water level is refused";
	Entity().Teleport(oCVec3(nan, nan, nan), Entity().GetOrientation());
	for (int i = 0; i < 10; ++i)
		Step();
	hero._SlipChangeInertiaDirection(oCVec3(nan, 0.f, nan));
	oCVec3 speed(nan, nan, nan);
	// The same vector goes through both clamps in turn, so the second gets whatever the first made
	// of the NaNs.
	oCFallHero::_SlideClampSpeedDownwardOnFace(oCVec3(nan, nan, nan), speed);
	hero._SlideClampSpeedValue(speed);
	// A finite level, but a hero whose position was set to NaN: the swim's own steps now run on
	// it.
	hero.StartSwimming(-1.f);
	for (int i = 0; i < 10; ++i)
		Step();
	// Nothing is asserted about the state after the NaN teleport; reaching this line is the
	// result.
	SUCCEED() << "no crash";
}

// --- the geyser's marker --------------------------------------------------------------------

TEST(K7GeyserMarker, StoredFormRoundTripsAndLaterMinorsRefused)
{
	using namespace oLegacyForms;
	auto& current = oTestNewRecord<oCK7EntityCpntGeyserControllerSettings>();
	// Values set by hand in three fields, so that a field lost on the way would show as a
	// difference.
	current.m_oPeriodValuePicker.GrabDefaultValue().SetValue(3.f);
	current.m_oLiftGorvaldValuePicker.GrabDefaultValue().SetValue(true);
	current.m_oCollisionVolumeCpnt.SetCpntName(oCTStrLiteral<char>("Column"));
	for (bool asBinary : {false, true})
	{
		auto& loaded = oTestNewRecord<oCK7EntityCpntGeyserControllerSettings>();
		ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(current, asBinary), asBinary));
		EXPECT_FLOAT_EQ(loaded.m_oPeriodValuePicker.GrabDefaultValue().GetFloat(), 3.f);
		EXPECT_TRUE(loaded.m_oLiftGorvaldValuePicker.GrabDefaultValue().GetBool());
		// Both passes compare the text form, so the binary pass is also checked field by field
		// without listing the fields here.
		EXPECT_EQ(oTestSaveObject(loaded, false), oTestSaveObject(current, false)) << "every field back";
		oDelete(&loaded);
	}
	oDelete(&current);
	auto file = [](unsigned minor) {
		oSLegacyFile f;
		// Builds a stored file by hand with the class's minor version as given, so a version later
		// than the present one can be offered to the loader.
		f.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {"oCK7EntityCpntGeyserControllerSettings", 289818201, minor, 207651625}};
		f.m_aoItems = oCpntSettingsItems("Geyser");
		f.m_aoItems.push_back({'f', "", "2"}); // fields of a minor not known here
		return f;
	};
	for (bool asBinary : {false, true})
	{
		auto& later = oTestNewRecord<oCK7EntityCpntGeyserControllerSettings>();
		// Keeps what the loader may print out of the test's output. Google Test allows one stderr
		// capture at a time, so each is ended below before the next pass begins.
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(later, asBinary ? file(5).Binary() : file(5).Text(), asBinary)) << "a geyser of minor 5: refused, not read in part";
		testing::internal::GetCapturedStderr();
		oDelete(&later);
	}
}
