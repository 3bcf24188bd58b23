#pragma once
// The hero sandbox, "HeroSandbox.level.ot" typed in Tests/Tarn/Data: flat
// ground with collision (group "Ground") to x = 6, a "Platform" strip from
// x = 6 to 14, both heroes spawned at start (Brannic at the origin with 8
// hit points, Gorvald at x = 2 with 12), each with its controller settings,
// hit points, character physics, pad steering, character move and a look
// ("Look", the costumes' graphic object: Hero, Crate, Column). The
// controller's state links pick "MoveState" (switching steering and move
// on), "FollowState", "CarryState" and, for every other state, "Timed";
// the last two are timed test states (oCK7TestTimedState) that raise a
// named event of the controller when they start and another when they
// switch themselves off: CarryState "START_INVULNERABILITY_FRAME" then,
// after 0.5 s, "END_INVULNERABILITY_FRAME"; Timed "ALLOW_INTERRUPT_BY_DASH"
// then, after 0.25 s, "DISALLOW_INTERRUPT_BY_DASH".
//
// The fixture loads the level into the game scene, starts it and steps it
// at 1/60 s with keys held in the input module; a scripted pad can be
// attached, and a second one.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Input/oInputModule.h"
#include "HeroScriptedPad.h"
#include "K7GameSceneFixture.h"

// A state that raises a named event on its entity when it starts and
// another when, after its duration in entity time, it switches itself off
// (0: it stays on). Test data only.
class oCK7TestTimedStateSettings : public oCEntityCpntStateSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TestTimedStateSettings, oCEntityCpntStateSettings, 0x7E6A0D80)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
	// The state's fields, the duration, the start and end events.
	bool Serialize(oISerializer& s) override;

	float m_fDuration = 0.f; // [Units: s]
	oCTString<char> m_sStartEvent;
	oCTString<char> m_sEndEvent;
};

class oCK7TestTimedState : public oCEntityCpntState
{
	oREFLECTED_VIRTUAL_CLASS(oCK7TestTimedState, oCEntityCpntState, 0x7E6A0D81)
public:
	void PreUpdate(oSTime const& time) override;
	float GetElapsed() const { return m_fElapsed; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCK7TestTimedStateSettings const& _Settings() const { return GetSettingsAs<oCK7TestTimedStateSettings>(); }
	void _Raise(oCTString<char> const& name);
	float m_fElapsed = 0.f;
};

class K7HeroSandbox : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		K7GameSceneFixture::SetUp();
		if (HasFatalFailure())
			return;
		m_oInput.SetKeyActionSingleActiveFlag(4, true); // play's group, as the play state sets it
		Load();
	}
	void TearDown() override
	{
		Unload();
		if (m_pSecondPad)
			m_oInput._ChangeSecondPadDriver(nullptr);
		if (m_pPad)
			m_oInput._ChangePadDriver(nullptr);
		K7GameSceneFixture::TearDown();
	}
	// The level read and added, the scene started, the heroes found.
	void Load(uint32_t seed = 7)
	{
		oCK7HeroRandom::Seed(seed);
		m_pLevel = std::make_unique<oCGameLevel>();
		ASSERT_TRUE(m_oScene.LoadLevel(m_oGame, *m_pLevel, oCTStr<char>(TARN_TEST_DATA "/HeroSandbox.level.ot"), true));
		m_oScene.GameStart();
		m_oBrannic = Hero(m_oScene.GrabBrannic().m_pController);
		m_oGorvald = Hero(m_oScene.GrabGorvald().m_pController);
		ASSERT_NE(m_oBrannic.m_pController, nullptr);
		ASSERT_NE(m_oGorvald.m_pController, nullptr);
		// The scene registers a hero where its slot last saw one: back to the spawners.
		for (oSHero const* hero : {&m_oBrannic, &m_oGorvald})
			if (oCPosRotGo const* spawner = static_cast<oCPosRotGo const*>(m_oScene.FindGameObjectByNameAndType(
					oCTStr<char>(hero == &m_oBrannic ? "Brannic" : "Gorvald"), oCEntitySpawnerGo::c_uClassId)))
				hero->m_pEntity->Teleport(spawner->GetInitialPos(), spawner->GetInitialRot());
	}
	void Unload()
	{
		if (m_oScene.IsStarted())
			m_oScene.GameStop();
		if (m_pLevel)
			m_oScene.RemoveLevel(*m_pLevel);
		m_pLevel.reset();
	}
	oSHero Hero(oCK7EntityCpntHeroController* controller)
	{
		oSHero hero;
		hero.m_pController = controller;
		hero.m_pEntity = controller ? controller->GetEntity() : nullptr;
		hero.m_pHitPoint = hero.m_pEntity ? Find<oCEntityCpntHitPoint>(*hero.m_pEntity) : nullptr;
		return hero;
	}
	oCHeroScriptedPad& AttachPad()
	{
		m_pPad = new oCHeroScriptedPad(); // owned by the input module
		m_oInput._ChangePadDriver(m_pPad);
		return *m_pPad;
	}
	oCHeroScriptedPad& AttachSecondPad()
	{
		m_pSecondPad = new oCHeroScriptedPad(); // owned by the input module
		m_oInput._ChangeSecondPadDriver(m_pSecondPad);
		return *m_pSecondPad;
	}
	// One frame at 1/60 s with these keys held.
	void Step(std::initializer_list<oSInputKey::EType> held = {}, float dt = 1.f / 60.f)
	{
		for (oSInputKey::EType k : m_aeHeld)
			m_oInput._SetKeyUp(k);
		m_aeHeld.assign(held.begin(), held.end());
		for (oSInputKey::EType k : m_aeHeld)
			m_oInput._SetKeyDown(k);
		m_oTime.Increment(dt);
		m_oInput.StepRun(m_oTime);
		m_oUi.CallWindowUpdates(m_oTime);
		m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
	}
	oIEntityCpnt* Named(oSHero const& hero, char const* name) const
	{
		for (oIEntityCpnt* c : hero.m_pEntity->GetComponents())
			if (c->GetCpntId().GetName().Equals(oCTStr<char>(name)))
				return c;
		return nullptr;
	}

	std::unique_ptr<oCGameLevel> m_pLevel;
	oSHero m_oBrannic, m_oGorvald;
	oCHeroScriptedPad* m_pPad = nullptr;
	oCHeroScriptedPad* m_pSecondPad = nullptr;
	std::vector<oSInputKey::EType> m_aeHeld;
};
