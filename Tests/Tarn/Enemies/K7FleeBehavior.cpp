// Fleeing from the alert position, on the entity scene fixture of the enemy
// controller's tests; a recording flee stands in for the navigation mesh.

#include <cmath>
#include <vector>

#include "K7EnemyFight.h"
#include "Tarn/Enemies/Behaviors/oK7FleePlayerBehavior.h"

// Meshes present; every candidate asked is recorded as its angle about +y
// from straight away, the one at m_iAccept (or none) accepted.
class oCK7RecordingFleeSettings : public oCK7EntityCpntFleePlayerEnemyBehaviorSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7RecordingFleeSettings, oCK7EntityCpntFleePlayerEnemyBehaviorSettings, 0x7E5A11A0)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
};

class oCK7RecordingFlee : public oCK7EntityCpntFleePlayerEnemyBehavior
{
	oREFLECTED_VIRTUAL_CLASS(oCK7RecordingFlee, oCK7EntityCpntFleePlayerEnemyBehavior, 0x7E5A11A1)
public:
	std::vector<oCVec3> m_av3Asked;
	int m_iAccept = -1;

protected:
	bool _HasNavMeshes() const override { return true; }
	bool _HasPath(oCVec3 const&, oCVec3 const& to) override
	{
		m_av3Asked.push_back(to);
		return int(m_av3Asked.size()) - 1 == m_iAccept;
	}
};

void oCK7RecordingFleeSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7RecordingFleeSettings)
oIMetaClass const* oCK7RecordingFleeSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7RecordingFlee>::MetaClass(); }
void oCK7RecordingFlee::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7RecordingFlee)

namespace
{
	void Place(oCEntity& entity, oCVec3 const& at) { entity.Teleport(at, entity.GetOrientation()); }

	// In combat with the threat (the known target, so the alert position) at t.
	template <class TCpnt>
	TCpnt* StartFleeing(K7Fighter& f, oCVec3 const& t)
	{
		f.Spawn();
		f.Frames(1);
		f.m_pAttacker->Report(true, t);
		f.m_pBrain->SetStateAsTargetFound();
		f.Frames(1);
		EXPECT_TRUE(f.m_pBrain->IsInCombat());
		auto* flee = K7EnemyWorld::Find<TCpnt>(*f.m_pEntity, "Flee");
		oIEntityCpnt::SafeActivate(flee);
		return flee;
	}

	// Safe 8, alarm 5, no navigation mesh: the straight-away point 8.5 m
	// from the threat every frame, safe from 8 m facing away until the
	// threat is under 5 m again.
	TEST(K7FleePlayer, FleesPastTheSafeDistanceAndStaysUntilTheThreatIsUnderTheAlarmDistance)
	{
		K7Fighter f;
		auto& s = f.m_oWorld.Add<oCK7EntityCpntFleePlayerEnemyBehaviorSettings>(*f.m_pModel, "Flee");
		s.m_fReachDistance = 8.f;
		s.m_fLeaveDistance = 5.f;
		oCVec3 const threat(1.f, 0.f, 10.f);
		auto* flee = StartFleeing<oCK7EntityCpntFleePlayerEnemyBehavior>(f, threat);
		ASSERT_TRUE(flee && flee->IsActivated());
		struct oSRow
		{
			float m_fZ; // the enemy at (1, 0, z)
			bool m_bSafe;
			float m_fTargetZ;
			char const* m_szWhy;
		} const rows[] = {
			{7.f, false, 1.5f, "3 m: flees to 8.5 m straight away"},
			{5.f, false, 1.5f, "5 m: the same point, every frame"},
			{1.9f, true, 1.9f, "8.1 m: safe where it stands"},
			{4.f, true, 4.f, "6 m: still safe"},
			{5.1f, false, 1.5f, "4.9 m: flees again"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			Place(*f.m_pEntity, oCVec3(1.f, 0.f, row.m_fZ));
			f.Frames(1);
			ASSERT_TRUE(flee->IsActivated());
			EXPECT_EQ(flee->IsTargetReached(), row.m_bSafe);
			EXPECT_NEAR(flee->GetPosToMove().m_fZ, row.m_fTargetZ, 0.05f);
			if (row.m_bSafe)
			{
				EXPECT_LT(flee->GetDirectionToLook().m_fZ, 0.f) << "faces away from the threat";
			}
		}
	}

	// The default step: 0, then -π/6, +π/6, ... both signs up to the seventh
	// angle just under π: 13 candidates, none accepted; then no search for
	// the replan delay. A step past π: straight away only.
	TEST(K7FleePlayer, CandidatesTurnAlternatelyAwayFromStraightAndSearchesWaitTheReplanDelay)
	{
		struct oSRow
		{
			float m_fStep;
			int m_iAccept;
			unsigned m_uAsked;
			char const* m_szWhy;
		} const rows[] = {
			{0.5235988f, -1, 13, "no path anywhere: all 13"},
			{0.5235988f, 2, 3, "the third (+π/6) accepted: the search ends"},
			{4.f, -1, 1, "a step past π: the straight-away candidate only"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			K7Fighter f;
			auto& s = f.m_oWorld.Add<oCK7RecordingFleeSettings>(*f.m_pModel, "Flee");
			s.m_fReachDistance = 8.f;
			s.m_fLeaveDistance = 5.f;
			s.m_fAngleStep = row.m_fStep;
			oCVec3 const threat(1.f, 0.f, 4.f);
			auto* flee = StartFleeing<oCK7RecordingFlee>(f, threat);
			ASSERT_TRUE(flee && flee->IsActivated());
			flee->m_iAccept = row.m_iAccept;
			f.Frames(1);
			ASSERT_EQ(flee->m_av3Asked.size(), row.m_uAsked);
			oCVec3 const at = f.m_pEntity->GetPosition();
			float const straight = std::atan2(at.m_fX - threat.m_fX, at.m_fZ - threat.m_fZ);
			for (unsigned i = 0; i < row.m_uAsked; ++i)
			{
				oCVec3 const k = flee->m_av3Asked[i] - threat;
				float const expected = i == 0 ? 0.f : (i % 2 ? -1.f : 1.f) * float((i + 1) / 2) * row.m_fStep;
				float turn = std::atan2(k.m_fX, k.m_fZ) - straight;
				turn = std::remainder(turn, 6.2831853f);
				EXPECT_NEAR(std::fabs(turn), std::fabs(std::remainder(expected, 6.2831853f)), 1e-3f) << i;
				EXPECT_NEAR(std::hypot(k.m_fX, k.m_fZ), 8.5f, 1e-2f) << "on the safe circle plus 0.5 m";
			}
			if (row.m_iAccept >= 0)
			{
				EXPECT_NEAR(flee->GetPosToMove().m_fX, flee->m_av3Asked[unsigned(row.m_iAccept)].m_fX, 1e-4f);
			}
			EXPECT_FLOAT_EQ(flee->GetReplanTimer(), 1.f);
			flee->m_av3Asked.clear();
			f.Frames(59);
			EXPECT_TRUE(flee->m_av3Asked.empty()) << "under a second: no search";
			f.Frames(3);
			EXPECT_FALSE(flee->m_av3Asked.empty()) << "after a second: the next search";
		}
	}

	// Exactly on the threat: the facing (+z) is the way out, a finite point.
	TEST(K7FleePlayer, OnTheThreatItselfItFleesAlongItsFacing)
	{
		K7Fighter f;
		auto& s = f.m_oWorld.Add<oCK7EntityCpntFleePlayerEnemyBehaviorSettings>(*f.m_pModel, "Flee");
		s.m_fReachDistance = 8.f;
		s.m_fLeaveDistance = 5.f;
		auto* flee = StartFleeing<oCK7EntityCpntFleePlayerEnemyBehavior>(f, oCVec3(1.f, 0.f, 4.f));
		ASSERT_TRUE(flee && flee->IsActivated());
		oCVec3 const alert = f.m_pBrain->GetAlertPos();
		f.m_pEntity->Teleport(alert, oCQuaternion::Identity);
		f.Frames(1);
		oCVec3 const target = flee->GetPosToMove();
		EXPECT_TRUE(std::isfinite(target.m_fX) && std::isfinite(target.m_fZ));
		EXPECT_NEAR(target.m_fZ - alert.m_fZ, 8.5f, 0.05f);
	}
} // namespace
