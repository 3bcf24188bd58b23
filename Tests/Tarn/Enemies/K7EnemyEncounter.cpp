// A scripted encounter on the game scene with its combat arbiter: one hero
// with an aggro target on a flat Bullet floor and three Grunts with the
// real aggro attacker beside their controller. Each Grunt goes Base,
// Alert, Surprised, TargetFound, Aggro, MoveToAttack, Attack, Aggro; the arbiter hands the turns out one at a time, the first
// in the queue going to the back. The test stands in for the
// animations (a played clip switches its state component off) and for the
// steering (an enemy moving to attack is put where its attacker asks).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Enemies/K7AggroFixture.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Bullet/oBulletSceneContext.h"
#include "Tarn/Enemies/oK7Random.h"

namespace
{
	constexpr char const* c_aszEncounterStates[] = {"Surprised", "Alert", "TargetFound", "Aggro", "MoveToAttack", "Attack"};
	// Every draw 999: no multi-attack, the longest idle period.
	int EncounterDraw() { return 999; }
}

class K7EnemyEncounter : public K7AggroFixture
{
protected:
	struct oSGrunt
	{
		std::string m_sName;
		oSEnemy m_oEnemy;
		std::vector<std::string> m_asLog{"Base"};
		unsigned m_auStarted[2] = {}; // the frames the attack and the surprise began
	};
	struct oSTap
	{
		K7EnemyEncounter* m_pOwner;
		oSGrunt* m_pGrunt;
		std::string m_sState;
		void On(oIEntityCpnt&)
		{
			m_pGrunt->m_asLog.push_back(m_sState);
			if (m_sState == "Attack" || m_sState == "Surprised")
				m_pGrunt->m_auStarted[m_sState == "Surprised"] = m_pOwner->m_uFrame;
			m_pOwner->m_asAll.push_back(m_pGrunt->m_sName + ":" + m_sState + "@" + std::to_string(m_pOwner->m_uFrame));
		}
	};
	void TearDown() override
	{
		if (m_pFloor)
			m_oScene.GetPhysicWorld()->DestroyStaticBox(*m_pFloor);
		if (m_pBullet)
			m_oScene.RemoveSceneContext(*m_pBullet);
		K7AggroFixture::TearDown();
		oDelete(m_pBullet);
	}
	void Floor()
	{
		m_pBullet = oNew<oCBulletSceneContext>();
		m_oScene.AddSceneContext(*m_pBullet);
		m_pFloor = m_oScene.GetPhysicWorld()->CreateStaticBox(oCPhysicFilter::All, oCVec3(20.f, 0.5f, 20.f), {});
		oCMatrix4 m = oCMatrix4::Identity;
		m.SetRow(3, oCVec3(0.f, -0.5f, 0.f));
		m_pFloor->SetTransform(m);
		m_pFloor->Activate(true);
	}
	static oIEntityCpnt* Named(oCEntity& e, char const* name) { return e.FindFirstEntityCpnt(oCHashId(name), false); }
	oCBulletSceneContext* m_pBullet = nullptr;
	oIStaticBox* m_pFloor = nullptr;
	std::vector<std::string> m_asAll;
	unsigned m_uFrame = 0;
	std::vector<std::unique_ptr<oSTap>> m_aoTaps;
};

TEST_F(K7EnemyEncounter, ThreeGruntsAttackOneAtATime)
{
	oTK7RandomSource const previous = oK7SetRandomSource(&EncounterDraw);
	Floor();
	[[maybe_unused]] oSHeroTarget const hero = SpawnHeroTarget(false, oCVec3(0.f, 0.f, 0.f)); // what the Grunts go for
	std::vector<std::unique_ptr<oSGrunt>> grunts;
	char const* const names[] = {"A", "B", "C"};
	for (unsigned i = 0; i < 3; ++i)
	{
		auto g = std::make_unique<oSGrunt>();
		g->m_sName = names[i];
		float const a = float(i) * 2.1f;
		g->m_oEnemy = SpawnEnemy(oEK7AttackerType::Melee, oCVec3(4.f * std::sin(a), 0.f, 4.f * std::cos(a)), nullptr, {}, true, false,
			[](oCK7EntityCpntCrazyEnemyControllerSettings& s, std::vector<oIEntityCpntSettings*>& more) {
				s.m_oBaseStateCpnt.SetCpntName(oCTStrLiteral<char>("Idle"));
				auto* idle = oNew<oCEntityCpntStateSettings>();
				idle->SetName(oCTStrLiteral<char>("Idle"));
				more.push_back(idle);
				s.m_oAttackCooldown.GrabDefaultValue().SetValue(0.f);
				s.m_oAttackCountBeforeCooldown.GrabDefaultValue().SetValue(1);
				oCEntityCpntPicker* const pickers[] = {&s.m_oSurprisedStateCpnt, &s.m_oAlertStateCpnt, &s.m_oTargetFoundStateCpnt,
					&s.m_oAggroStateCpnt, &s.m_oMoveToAttackStateCpnt, &s.m_oAttackStateCpnt};
				for (unsigned k = 0; k < std::size(c_aszEncounterStates); ++k)
				{
					pickers[k]->SetCpntName(oCTStr<char>(c_aszEncounterStates[k]));
					auto* state = oNew<oCEntityCpntStateSettings>();
					state->SetName(oCTStr<char>(c_aszEncounterStates[k]));
					more.push_back(state);
				}
			});
		ASSERT_TRUE(g->m_oEnemy.m_pBrain && g->m_oEnemy.m_pBrain->IsStateBase());
		for (char const* state : c_aszEncounterStates)
		{
			m_aoTaps.push_back(std::make_unique<oSTap>(oSTap{this, g.get(), state}));
			Named(*g->m_oEnemy.m_pEntity, state)->m_oActivatedSignal.Add(m_aoTaps.back().get(), &oSTap::On);
		}
		grunts.push_back(std::move(g));
	}
	// The clips: Surprised plays 18 frames, an attack 30; an enemy moving
	// to attack is put at its attack position.
	for (unsigned frame = 0; frame < 60 * 20; ++frame)
	{
		m_uFrame = frame;
		Frame();
		for (auto& g : grunts)
		{
			oCEntity& e = *g->m_oEnemy.m_pEntity;
			for (char const* state : {"Surprised", "Attack"})
			{
				oIEntityCpnt* c = Named(e, state);
				if (c->IsActivated() && frame + 1 >= g->m_auStarted[state[0] == 'S'] + (state[0] == 'S' ? 18u : 30u))
					oIEntityCpnt::SafeDeactivate(c);
			}
			if (g->m_oEnemy.m_pBrain->IsStateMoveToAttack())
				Place(e, g->m_oEnemy.m_pBrain->GetPosToMove());
		}
		bool done = true;
		for (auto& g : grunts)
			done = done && g->m_asLog.size() >= 8;
		if (done)
			break;
	}
	oK7SetRandomSource(previous);
	std::string all;
	for (std::string const& line : m_asAll)
		all += line + " ";
	SCOPED_TRACE(all);
	// Each goes the whole way. B, asked in the first frame while still in
	// Base, lost that request when entering Alert took it off the hero's
	// queue (a turn is held on a target); attached again it waits for a turn
	// of its own, so its first attack is not cut short by a second request.
	std::vector<std::string> const path = {"Base", "Alert", "Surprised", "TargetFound", "Aggro", "MoveToAttack", "Attack", "Aggro"};
	for (auto& g : grunts)
	{
		SCOPED_TRACE(g->m_sName);
		EXPECT_EQ(g->m_asLog, path);
	}
	// One at a time: nobody starts to approach while another is between
	// its approach and its return to Aggro.
	std::string holder;
	unsigned approaches = 0;
	for (std::string const& line : m_asAll)
	{
		std::string const who = line.substr(0, 1), what = line.substr(2, line.find('@') - 2);
		if (what == "MoveToAttack")
		{
			EXPECT_TRUE(holder.empty() || holder == who) << line << " while " << holder << " holds the turn";
			if (holder.empty())
				++approaches;
			holder = who;
		}
		else if (what == "Aggro" && holder == who)
			holder.clear();
	}
	EXPECT_EQ(approaches, 3u) << "each Grunt had its turn";
	EXPECT_EQ(m_asAll.back().substr(0, 1), "A") << "A, first in the queue, went to the back: its turn comes last";
}
