#pragma once
// What the roads share to fight enemies on the keys as a player fights them:
// Brannic runs (RoadWalk.h) to the nearest standing enemy of those given
// and, while one stands within his reach, strikes (the heroes' attack key,
// L) once a period: his swipe takes the nearest enemy its detector finds,
// whatever he faces. When his hit points fall to a share of his maximum he
// drinks his potion (R) if a portion is left.
//
//     std::vector<oCEntity*> enemies = ...;             // the wave's living
//     m_oFight.Frame(scene, frame, enemies, m_oKeys);   // once a frame
//     if (!m_oFight.GetTarget()) ...;                   // none stands

#include <SDL.h>

#include <cmath>
#include <vector>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntity.h"
#include "GameHarness.h"
#include "RoadWalk.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

class oCRoadFight
{
public:
	struct oSStyle
	{
		// He strikes with an enemy under this (m), the swipe's detector
		// reaching 2.7 m; he runs until the nearest is this near.
		float m_fReach = 2.4f;
		float m_fClose = 1.6f;
		// Frames between blows (a chain's three blows follow each other at
		// about this pace).
		unsigned m_uBlowPeriod = 6;
		// The share of his maximum at which he drinks, and the frames
		// between drinks.
		float m_fLowShare = 0.5f;
		unsigned m_uDrinkPeriod = 100;
	};

	oCRoadFight() = default;
	explicit oCRoadFight(oSStyle const& style) : m_oStyle(style) {}

	// Not dead and with hit points left: a blow can still take it.
	static bool IsStanding(oCEntity const& enemy)
	{
		auto const* brain = static_cast<oCK7EntityCpntCrazyEnemyController const*>(
			enemy.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntCrazyEnemyController>::MetaClass(), oCHashId(), false));
		if (!brain || !brain->IsActivated() || brain->IsStateDead())
			return false;
		oCEntityCpntHitPoint const* points = brain->GetHitPoint();
		return points && points->GetHitPoint() > 0.f;
	}
	static oCEntityCpntHitPoint* HitPointsOf(oCEntity const& entity)
	{
		return static_cast<oCEntityCpntHitPoint*>(entity.FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false));
	}

	// Once a frame: the keys towards the target or its blow, the potion
	// when low. Enemies may be null or dead (skipped).
	void Frame(oCK7GameScene& scene, unsigned frame, std::vector<oCEntity*> const& enemies, oCGameHarnessKeys& keys)
	{
		oCEntity* hero = oCRoadWalk::Hero(scene);
		if (!hero)
		{
			m_oWalk.Stop();
			return;
		}
		oCVec3 const at = hero->GetPosition();
		_Drink(scene, *hero, frame, keys);
		// The nearest standing enemy.
		m_pTarget = nullptr;
		float best = 1e9f;
		for (oCEntity* enemy : enemies)
		{
			if (!enemy || !IsStanding(*enemy))
				continue;
			float const d = _Flat(enemy->GetPosition() - at);
			if (d < best)
				best = d, m_pTarget = enemy;
		}
		if (!m_pTarget)
		{
			m_oWalk.Stop();
			return;
		}
		// Run to it until it is close; strike while it is in reach.
		if (best > (m_bNear ? m_oStyle.m_fReach : m_oStyle.m_fClose))
		{
			m_bNear = false;
			m_oWalk.Restart({m_pTarget->GetPosition()}, m_oStyle.m_fClose * 0.9f);
			m_oWalk.Frame(scene);
			return;
		}
		m_bNear = true;
		m_oWalk.Stop();
		if (!m_uLastBlow || frame >= m_uLastBlow + m_oStyle.m_uBlowPeriod)
		{
			keys.Press(frame + 1, SDL_SCANCODE_L, SDLK_l);
			m_uLastBlow = frame;
			++m_uBlows;
		}
	}
	void Stop() { m_oWalk.Stop(); }

	oCEntity* GetTarget() const { return m_pTarget; }
	unsigned GetBlows() const { return m_uBlows; }
	unsigned GetDrinks() const { return m_uDrinks; }

private:
	static float _Flat(oCVec3 const& v) { return std::hypot(v.m_fX, v.m_fZ); }
	void _Drink(oCK7GameScene& scene, oCEntity const& hero, unsigned frame, oCGameHarnessKeys& keys)
	{
		oCK7EntityCpntHeroController const* brannic = scene.GrabBrannic().m_pController;
		oCEntityCpntHitPoint const* points = HitPointsOf(hero);
		if (!brannic || !points || brannic->GetPotionPortionCount() == 0 || (m_uLastDrink && frame < m_uLastDrink + m_oStyle.m_uDrinkPeriod))
			return;
		if (points->GetHitPoint() > 0.f && points->GetHitPoint() <= points->GetMaxHitPoint() * m_oStyle.m_fLowShare)
		{
			keys.Press(frame + 1, SDL_SCANCODE_R, SDLK_r);
			m_uLastDrink = frame;
			++m_uDrinks;
		}
	}

	oSStyle m_oStyle;
	oCRoadWalk m_oWalk;
	oCEntity* m_pTarget = nullptr;
	bool m_bNear = false; // came close to the nearest; strikes until it is out of reach
	unsigned m_uLastBlow = 0, m_uLastDrink = 0;
	unsigned m_uBlows = 0, m_uDrinks = 0;
};
