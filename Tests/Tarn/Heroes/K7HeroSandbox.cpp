// The hero sandbox level (HeroSandbox.h) played at 1/60 s: both heroes
// from the level's templates in solo play, the timed test states raising
// the controller's events, the "Platform" ground, the costumes, and the trace (each
// machine's state, each hero's position, the 40 value signals on change)
// the same over two runs of the same inputs.
#include "Heroes/HeroSandbox.h"

#include <map>
#include <memory>
#include <sstream>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Heroes/Character/oK7EntityCpntCharacterMove.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"

// --- the timed test state -------------------------------------------------------------------

void oCK7TestTimedStateSettings::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7TestTimedStateSettings)

oIMetaClass const* oCK7TestTimedStateSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7TestTimedState>::MetaClass(); }

// The base settings go first, then duration, start event and end event. The && chain stops at the
// first call that fails, and that failure becomes the result, so fields after it stay untouched.
bool oCK7TestTimedStateSettings::Serialize(oISerializer& s)
{
	return oCEntityCpntStateSettings::Serialize(s) && s.Serialize(m_fDuration, nullptr) && s.Serialize(m_sStartEvent, nullptr) &&
		   s.Serialize(m_sEndEvent, nullptr);
}

void oCK7TestTimedState::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7TestTimedState)

void oCK7TestTimedState::InternActivate()
{
	oCEntityCpntState::InternActivate();
	// One component can be activated repeatedly, as the dash test does with "Timed". Without this
	// reset a second activation would start from the old total and end on its first update.
	m_fElapsed = 0.f;
	ConnectToPreUpdate(500);
	// Raised inside the activation, so a caller can check the event's effect as soon as
	// SafeActivate returns, before any step.
	_Raise(_Settings().m_sStartEvent);
}

void oCK7TestTimedState::InternDeactivate()
{
	// The 500 has to match the value passed when connecting. The end event is not raised here: a
	// state switched off from outside before its time ends without it.
	if (IsConnectedToPreUpdate())
		DisconnectToPreUpdate(500);
	oCEntityCpntState::InternDeactivate();
}

void oCK7TestTimedState::PreUpdate(oSTime const& time)
{
	m_fElapsed += time.m_fDelta;
	// A duration of zero or less means the state never ends by itself. With 0.5 s at 1/60 s per
	// step, 29 updates give about 0.483 and the state runs on; the 30th reaches the limit.
	if (_Settings().m_fDuration > 0.f && m_fElapsed >= _Settings().m_fDuration)
	{
		// The end event goes out while the component is still active; deactivation follows and
		// disconnects the update, so the event is raised once per activation.
		_Raise(_Settings().m_sEndEvent);
		SafeDeactivate(this);
	}
}

void oCK7TestTimedState::_Raise(oCTString<char> const& name)
{
	// An empty name raises nothing, so either event can be left unset. The event goes to the
	// entity that owns this component, which keeps one hero's timed states apart from the other's.
	if (name.IsNotEmpty())
		GrabEntity().TriggerEvent(oCGameNamedEvent(name));
}

namespace
{
	typedef oCK7EntityCpntHeroController oCHeroCtl;
}

// --- the level --------------------------------------------------------------------------------

TEST_F(K7HeroSandbox, TheLevelsHeroesStartInSoloPlay)
{
	oCHeroCtl& brannic = *m_oBrannic.m_pController;
	oCHeroCtl& gorvald = *m_oGorvald.m_pController;
	EXPECT_FALSE(brannic.IsGorvald());
	EXPECT_TRUE(gorvald.IsGorvald()) << "the second template's settings";
	// Solo play puts one hero on the player machine and the other on the partner machine, so each
	// is asked for a different state name.
	EXPECT_STREQ(brannic.GetPlayerStateName(), "_PlayerStateMove");
	EXPECT_STREQ(gorvald.GetPartnerStateName(), "_AIStateFollow");
	EXPECT_EQ(brannic.CountResolvedStateCpnts(), oCHeroCtl::c_uStateCpntCount) << "every state link picks a component of the level";
	EXPECT_TRUE(Named(m_oBrannic, "MoveState")->IsActivated());
	EXPECT_TRUE(Named(m_oBrannic, "Move")->IsActivated()) << "through the move state";
	EXPECT_TRUE(Named(m_oGorvald, "FollowState")->IsActivated());
	EXPECT_FALSE(Named(m_oGorvald, "Move")->IsActivated());
	ASSERT_NE(m_oBrannic.m_pHitPoint, nullptr);
	EXPECT_EQ(m_oBrannic.m_pHitPoint->GetMaxHitPoint(), 8.f);
	EXPECT_EQ(m_oGorvald.m_pHitPoint->GetMaxHitPoint(), 12.f);
	EXPECT_FLOAT_EQ(brannic.HeroSettings().m_fInvulnerabilityDuration, 1.1f);
	for (int i = 0; i < 60; ++i)
		Step({oSInputKey::Up});
	oCVec3 const p = m_oBrannic.m_pEntity->GetPosition();
	// Height is zeroed so that only walking distance counts; a fall or a landing could not satisfy
	// this check.
	EXPECT_GT(oCVec3(p.m_fX, 0.f, p.m_fZ).GetNorm(), 1.f) << "the keys walk the player's hero";
	EXPECT_NEAR(p.m_fY, 0.f, 0.05f) << "on the ground";
	oCVec3 const partner = m_oGorvald.m_pEntity->GetPosition();
	// Compared exactly, without tolerance: the partner may not drift sideways at all during the 60
	// steps. Height is checked separately because settling on the ground may shift it slightly.
	EXPECT_EQ(oCVec3(partner.m_fX, 0.f, partner.m_fZ), oCVec3(2.f, 0.f, 0.f)) << "the follow state holds the partner still";
	EXPECT_NEAR(partner.m_fY, 0.f, 0.05f) << "landed where it spawned";
}

TEST_F(K7HeroSandbox, TimedStatesRaiseTheFramesEvents)
{
	oCHeroCtl& hero = *m_oBrannic.m_pController;
	Step();
	{
		SCOPED_TRACE("the carry state's component: invulnerable while it runs, ended by its own end event");
		oIEntityCpnt* carry = Named(m_oBrannic, "CarryState");
		oIEntityCpnt::SafeActivate(carry);
		EXPECT_TRUE(hero.m_bInvulnerable) << "its start event";
		// One step short of the 30 that make 0.5 s, so the checks below see the last frame on
		// which the state still runs.
		for (int i = 0; i < 29; ++i)
			Step();
		EXPECT_TRUE(carry->IsActivated());
		EXPECT_TRUE(hero.m_bInvulnerable);
		Step();
		EXPECT_FALSE(carry->IsActivated()) << "off after 0.5 s";
		// The settings' 1.1 s would last about 66 steps. Being vulnerable again after 30 shows
		// that the event ended it and not that timer.
		EXPECT_FALSE(hero.m_bInvulnerable) << "its end event, before the 1.1 s of the settings";
	}
	{
		SCOPED_TRACE("the dash interrupt: allowed by the start only while armed, cleared by the end");
		oIEntityCpnt* timed = Named(m_oBrannic, "Timed");
		// Both flags are cleared first, so a true value read later can only come from the event
		// under test.
		hero.m_abInterrupt[oCHeroCtl::AllowDash] = false; // the move state's entry allowed it
		hero.m_abInterrupt[oCHeroCtl::ArmedDash] = false;
		oIEntityCpnt::SafeActivate(timed);
		EXPECT_FALSE(hero.m_abInterrupt[oCHeroCtl::AllowDash]) << "not armed: nothing";
		// Sixteen steps are about 0.27 s, enough for this state to run out, so the activation
		// below is a fresh one that raises the start event again.
		for (int i = 0; i < 16; ++i)
			Step();
		EXPECT_FALSE(timed->IsActivated());
		hero.m_abInterrupt[oCHeroCtl::ArmedDash] = true;
		oIEntityCpnt::SafeActivate(timed);
		EXPECT_TRUE(hero.m_abInterrupt[oCHeroCtl::AllowDash]);
		for (int i = 0; i < 16; ++i)
			Step();
		EXPECT_FALSE(hero.m_abInterrupt[oCHeroCtl::AllowDash]) << "the disallow event";
	}
	{
		SCOPED_TRACE("on the partner (no player state) the same events change nothing");
		oCHeroCtl& partner = *m_oGorvald.m_pController;
		partner.m_abInterrupt[oCHeroCtl::AllowDash] = false;
		// Armed on purpose: this is the setup that allowed the dash on the player's hero above, so
		// the missing player state is what makes the difference.
		partner.m_abInterrupt[oCHeroCtl::ArmedDash] = true;
		oIEntityCpnt::SafeActivate(Named(m_oGorvald, "Timed"));
		EXPECT_FALSE(partner.m_abInterrupt[oCHeroCtl::AllowDash]);
	}
}

TEST_F(K7HeroSandbox, PlatformGroundIsNoPlaceToSaveTheLastValidPosition)
{
	oCHeroCtl& hero = *m_oBrannic.m_pController;
	Step();
	Step();
	EXPECT_FALSE(hero.IsOnInvalidZoneForSavingTheLastValidPosition()) << "the ground of the \"Ground\" group";
	// Ten units along x is over the platform, and the origin is over the plain ground. Each
	// reading is taken two steps after the move, so the flag need not follow a teleport within a
	// single step.
	m_oBrannic.m_pEntity->Teleport(oCVec3(10.f, 0.f, 0.f), m_oBrannic.m_pEntity->GetOrientation());
	Step();
	Step();
	EXPECT_TRUE(hero.IsOnInvalidZoneForSavingTheLastValidPosition()) << "the platform's group bit, its user flags clear";
	m_oBrannic.m_pEntity->Teleport(oCVec3(0.f, 0.f, 0.f), m_oBrannic.m_pEntity->GetOrientation());
	Step();
	Step();
	// The flag must also drop again, which shows it follows the current ground and is not latched
	// by the first platform touched.
	EXPECT_FALSE(hero.IsOnInvalidZoneForSavingTheLastValidPosition()) << "back on the ground";
}

TEST_F(K7HeroSandbox, CostumesChangeTheLooksGeometry)
{
	oCHeroCtl& hero = *m_oBrannic.m_pController;
	auto* look = static_cast<oCEntityCpnt3dGraphicObject*>(Named(m_oBrannic, "Look"));
	ASSERT_NE(look, nullptr);
	ASSERT_NE(look->GetGraphicObject(), nullptr);
	// Fetches the geometry anew on each call, since a costume change replaces it while the test
	// runs.
	auto geometry = [look]() { return look->GetGraphicObject()->GetGeometry().Get(); };
	auto costume = [&hero](oSK7PlayerCostume::EType c) -> oCTResourceRef<oCGeometry> const& {
		oCK7EntityCpntHeroControllerSettings const& s = hero.HeroSettings();
		return c == 1 ? s.m_rCostumeGeometry1 : s.m_rCostumeGeometry2;
	};
	{
		SCOPED_TRACE("costume 1: its geometry on the picked graphic object, once loaded");
		hero.UpdateCostume(oSK7PlayerCostume::EType(1));
		oCTResourcePtr<oCGeometry> const wanted = oCGeometry::Request(costume(oSK7PlayerCostume::EType(1)), oCRscRequest(oCRscRequest::Default));
		ASSERT_TRUE(wanted);
		int frames = 0;
		// The geometry may arrive some frames after the request. The cap of 600 steps, ten seconds
		// of game time, turns a load that never completes into a failed check and not an endless
		// loop.
		while (geometry() != wanted.Get() && frames < 600)
		{
			Step();
			++frames;
		}
		EXPECT_EQ(geometry(), wanted.Get()) << "after " << frames << " frames";
	}
	{
		SCOPED_TRACE("a costume value of 3 or more keeps the geometry");
		oCGeometry const* before = geometry();
		for (int c : {3, 7})
		{
			hero.UpdateCostume(oSK7PlayerCostume::EType(c));
			// A wrongly accepted value could also take effect late, so some frames pass before the
			// comparison.
			for (int i = 0; i < 10; ++i)
				Step();
			EXPECT_EQ(geometry(), before) << c;
		}
	}
}

// --- two pads ---------------------------------------------------------------------------------

TEST_F(K7HeroSandbox, InCoopEachPadDrivesItsOwnHero)
{
	oCHeroScriptedPad& first = AttachPad();
	oCHeroScriptedPad& second = AttachSecondPad();
	oCHeroCtl& brannic = *m_oBrannic.m_pController;
	oCHeroCtl& gorvald = *m_oGorvald.m_pController;
	brannic.SetCoopModeOfHeroAndPartner(true);
	ASSERT_STREQ(gorvald.GetPlayerStateName(), "_PlayerStateMove") << "co-op: both on the player machine";
	// The input configuration is set on both controllers before ApplyConfigInput, which is what
	// binds the sticks to a pad: index 0 for the first, 1 for the second.
	brannic.m_iInputConfig = 0;
	gorvald.m_iInputConfig = 1; // player two on the second pad
	brannic.ApplyConfigInput();
	gorvald.ApplyConfigInput();
	EXPECT_EQ(gorvald.GetLeftStickState().GetPadIndex(), oCInputVirtualStickState::c_uSecondPad);
	oCVec3 const b0 = m_oBrannic.m_pEntity->GetPosition(), g0 = m_oGorvald.m_pEntity->GetPosition();
	second.m_v2Left = oCVec2(1.f, 0.f);
	for (int i = 0; i < 30; ++i)
		Step();
	// This is a squared length, so 0.5 asks for a stick vector longer than about 0.71.
	EXPECT_GT(gorvald.m_v3LeftStickInput.GetSquareNorm(), 0.5f) << "the second pad's own stick";
	EXPECT_EQ(brannic.m_v3LeftStickInput.GetSquareNorm(), 0.f) << "the first pad rests";
	EXPECT_GT((m_oGorvald.m_pEntity->GetPosition() - g0).GetNorm(), 0.5f);
	EXPECT_LT((m_oBrannic.m_pEntity->GetPosition() - b0).GetNorm(), 0.01f);
	second.m_v2Left = oCVec2(0.f, 0.f);
	first.m_v2Left = oCVec2(0.f, -1.f);
	Step();
	EXPECT_GT(brannic.m_v3LeftStickInput.GetSquareNorm(), 0.5f) << "and the first pad its own";
	EXPECT_EQ(gorvald.m_v3LeftStickInput.GetSquareNorm(), 0.f);
	first.m_v2Left = oCVec2(0.f, 0.f);
	second.m_uButtons = 1u << 2; // QuadLeft: attack, in the second block
	Step();
	EXPECT_NE(gorvald.m_oFrameCalls.Find("_LightAttack"), nullptr) << "the second pad's attack button";
	EXPECT_EQ(brannic.m_oFrameCalls.Find("_LightAttack"), nullptr);
}

// --- the same inputs, the same trace ----------------------------------------------------------

TEST_F(K7HeroSandbox, TwoRunsGiveTheSameTrace)
{
	// Copied before either run, because the runs move the live camera and the second one must
	// start from the same view.
	oCCamera const camera = m_oGame.GrabGameCamera();
	auto run = [this, &camera]() {
		// Each run from the same start: the scene's clock, the view, the swap, the draws.
		Unload();
		m_oTime = oSTime();
		m_oGame.GrabGameCamera() = camera; // the sticks are the camera's
		// The swap key pressed at frame 150 changes who is player one, so the first run would
		// otherwise leak into the second.
		m_oScene.SetBrannicPlayer1(true);
		Load(11);
		std::ostringstream trace;
		// A signal's raise is traced when its value differs from the last one traced.
		struct oSTrace
		{
			std::ostringstream* m_pOut;
			std::string m_sTag;
			std::string m_sLast;
			bool m_bAny = false;
			void On(oCEntityValueUnion const& v)
			{
				std::ostringstream value;
				// All readings of the value are written, whatever type the signal carries. Streams
				// print six significant digits by default, so smaller differences appear neither
				// here nor in the positions.
				value << v.GetFloat() << "," << v.GetInt() << "," << v.GetBool() << "," << v.GetVec3().m_fX << "," << v.GetVec3().m_fY << ","
					  << v.GetVec3().m_fZ;
				if (m_bAny && value.str() == m_sLast)
					return;
				m_bAny = true;
				m_sLast = value.str();
				*m_pOut << m_sTag << "=" << m_sLast << ";";
			}
		};
		// The signals keep raw pointers to the tracers. Holding each through a unique_ptr keeps
		// its address fixed while the vector grows.
		std::vector<std::unique_ptr<oSTrace>> tracers;
		for (oSHero const* hero : {&m_oBrannic, &m_oGorvald})
			for (int id : oCHeroCtl::c_aiValueSignalIds)
			{
				tracers.push_back(std::make_unique<oSTrace>());
				tracers.back()->m_pOut = &trace;
				tracers.back()->m_sTag = (hero == &m_oBrannic ? "B" : "G") + std::to_string(id);
				hero->m_pController->GrabValueSignal(id)->Add(tracers.back().get(), &oSTrace::On);
			}
		// Read from the controller's own binding, so the test keeps working if the swap action
		// moves to another key.
		oSInputKey::EType const swap = m_oBrannic.m_pController->GrabKeyAction(oCHeroCtl::SwitchMainCharacter).GetValue(0).GetKey();
		for (int frame = 0; frame < 240; ++frame)
		{
			if (frame < 60)
				Step({oSInputKey::Up});
			else if (frame < 120)
				Step({oSInputKey::Right, oSInputKey::Up});
			else if (frame == 150)
				Step({swap});
			else if (frame > 160 && frame < 200)
				Step({oSInputKey::Left});
			else
				Step();
			for (oSHero const* hero : {&m_oBrannic, &m_oGorvald})
			{
				oCVec3 const p = hero->m_pEntity->GetPosition();
				// Written after the step, so signals raised during frame 151 stand behind the
				// lines of frame 150. A machine that is not running shows as an empty name before
				// or after the bar.
				trace << "\n"
					  << frame << " " << hero->m_pController->GetPlayerStateName() << "|" << hero->m_pController->GetPartnerStateName()
					  << "|" << p.m_fX << "," << p.m_fY << "," << p.m_fZ << " ";
			}
		}
		// Walks the heroes and ids in the order used for adding, so k pairs each signal with its
		// own tracer. This must happen before the tracers and the stream go out of scope.
		unsigned k = 0;
		for (oSHero const* hero : {&m_oBrannic, &m_oGorvald})
			for (int id : oCHeroCtl::c_aiValueSignalIds)
				hero->m_pController->GrabValueSignal(id)->Remove(tracers[k++].get(), &oSTrace::On);
		return trace.str();
	};
	std::string const first = run();
	std::string const second = run();
	// These three searches guard against two traces that match only because nothing was recorded.
	EXPECT_NE(first.find("\n151 |_AIStateFollow|"), std::string::npos) << "the swap: Brannic follows";
	EXPECT_NE(first.find("G290535441="), std::string::npos) << "the move direction traced";
	EXPECT_NE(first.find("B268144973="), std::string::npos) << "the left stick traced";
	size_t at = 0;
	while (at < first.size() && at < second.size() && first[at] == second[at])
		++at;
	// Catches a trace that is merely the beginning of the other, where no differing character
	// exists.
	EXPECT_EQ(first.size(), second.size());
	// The message shows 300 characters starting 200 before the mismatch: for a difference at 1000,
	// characters 800 to 1099. Nearer the start it begins at 0.
	EXPECT_EQ(at, first.size()) << "first difference near: " << first.substr(at > 200 ? at - 200 : 0, 300) << "\n---\n"
								<< second.substr(at > 200 ? at - 200 : 0, 300);
}
