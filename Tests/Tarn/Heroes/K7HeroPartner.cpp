// The partner machine on the sandbox level (HeroSandbox.h): Gorvald, the
// computer-driven hero of solo play, follows Brannic, whom the tests place
// where each case needs him: the target at his position from the start,
// the far signal's hysteresis, the waiting animations (none for Gorvald
// without the standing stone), and the protection against staying too far
// for too long, retried a quarter of a second apart while no teleport
// succeeds (no navigation mesh here).
#include "Heroes/HeroSandbox.h"

#include <vector>

#include "GameEntity/oEntity.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCHeroCtl;

	struct oSBools
	{
		std::vector<bool> m_abValues;
		void On(oCEntityValueUnion const& v) { m_abValues.push_back(v.GetBool()); }
	};
} // namespace

class K7HeroPartner : public K7HeroSandbox
{
protected:
	oCHeroCtl& Partner() { return *m_oGorvald.m_pController; }
	// Brannic where the case needs him, relative to Gorvald at (2, 0, 0).
	void PlaceBrannic(float dx)
	{
		m_oBrannic.m_pEntity->Teleport(oCVec3(2.f + dx, 0.f, 0.f), m_oBrannic.m_pEntity->GetOrientation());
	}
};

TEST_F(K7HeroPartner, TheTargetIsThePartnersPositionFromTheStart)
{
	Step();
	oCVec3 const target = Partner().GetAITargetPosition();
	oCVec3 const brannic = m_oBrannic.m_pEntity->GetPosition();
	EXPECT_NEAR(target.m_fX, brannic.m_fX, 1e-4f);
	EXPECT_NEAR(target.m_fZ, brannic.m_fZ, 1e-4f);
	EXPECT_FLOAT_EQ(Partner().GetAIPositionErrorTimer(), 15.f) << "the settings' teleport delay";
	oCVec3 raised;
	struct oSCatch
	{
		oCVec3* m_pOut;
		void On(oCEntityValueUnion const& v) { *m_pOut = v.GetVec3(); }
	} catcher{&raised};
	Partner().GrabValueSignal(274004688)->Add(&catcher, &oSCatch::On);
	PlaceBrannic(-4.f);
	m_oGorvald.m_pEntity->Teleport(oCVec3(1.f, 0.f, 1.f), m_oGorvald.m_pEntity->GetOrientation());
	Partner().GrabValueSignal(274004688)->Remove(&catcher, &oSCatch::On);
	EXPECT_NEAR(raised.m_fX, -2.f, 1e-4f) << "a teleport of the hero takes the partner's position again";
	EXPECT_EQ(Partner().GetAITargetPosition(), raised);
}

TEST_F(K7HeroPartner, TheFarSignalRisesBeyondTheMaximumAndFallsWithinTheMinimum)
{
	oSBools far;
	Partner().GrabValueSignal(303311519)->Add(&far, &oSBools::On);
	struct oSRow
	{
		float m_fDistance;
		bool m_bFar;
		char const* m_szWhy;
	} const rows[] = {
		{5.f, false, "near: not far"},
		{6.f, false, "at 6: not beyond the maximum"},
		{6.5f, true, "beyond 6: far"},
		{6.f, true, "back at 6: still far"},
		{3.5f, true, "between 3 and 6: still far"},
		{3.f, false, "at 3: near again"},
		{5.f, false, "between 3 and 6: still near"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		PlaceBrannic(-row.m_fDistance);
		Step();
		EXPECT_EQ(Partner().IsFarFromPartner(), row.m_bFar);
	}
	Partner().GrabValueSignal(303311519)->Remove(&far, &oSBools::On);
	EXPECT_EQ(far.m_abValues, (std::vector<bool>{true, false})) << "raised on each change only";
}

TEST_F(K7HeroPartner, WaitingAnimationsNeedTheStoneForGorvald)
{
	oSBools waiting;
	Partner().GrabValueSignal(oCHeroCtl::Idle)->Add(&waiting, &oSBools::On);
	float const delay = Partner().GetAIWaitingDelay();
	EXPECT_GE(delay, 4.f);
	EXPECT_LE(delay, 7.f);
	m_oScene.SetDolmarAvailable(false, true);
	for (int i = 0; i < 60 * 8; ++i)
		Step();
	EXPECT_TRUE(waiting.m_abValues.empty()) << "no waiting animation without the stone";
	m_oScene.SetDolmarAvailable(true, true);
	int frames = 0;
	while (waiting.m_abValues.empty() && frames < 60 * 8)
	{
		Step();
		++frames;
	}
	ASSERT_FALSE(waiting.m_abValues.empty());
	EXPECT_TRUE(waiting.m_abValues.back()) << "standing still the drawn delay: a waiting animation";
	EXPECT_NEAR(frames / 60.f, delay, 0.05f);
	Step();
	Step();
	EXPECT_FALSE(waiting.m_abValues.back()) << "the next frame starts a new wait";
	EXPECT_NE(Partner().GetAIWaitingDelay(), delay) << "with a new delay drawn";
	Partner().GrabValueSignal(oCHeroCtl::Idle)->Remove(&waiting, &oSBools::On);
}

TEST_F(K7HeroPartner, TooFarForTooLongTriesTheTeleportsAQuarterSecondApart)
{
	// No navigation mesh here: every teleport fails, the hero stays.
	PlaceBrannic(-14.f);
	for (int i = 0; i < 60 * 16; ++i)
		Step();
	EXPECT_FLOAT_EQ(Partner().GetAIPositionErrorTimer(), 15.f) << "below 15 away: never";
	PlaceBrannic(-20.f);
	int frames = 0;
	// Until the countdown's end brings the first try (the timer then rises).
	for (float before = 16.f; Partner().GetAIPositionErrorTimer() <= before && frames < 60 * 20; ++frames)
	{
		before = Partner().GetAIPositionErrorTimer();
		Step();
	}
	EXPECT_NEAR(frames / 60.f, 15.f, 0.05f) << "after 15 s at 20 away";
	EXPECT_FLOAT_EQ(Partner().GetAIPositionErrorTimer(), oCHeroCtl::c_fTeleportRetryDelay) << "failed: the next try later";
	EXPECT_NEAR(m_oGorvald.m_pEntity->GetPosition().m_fX, 2.f, 1e-3f) << "the hero stays";
	for (int i = 0; i < 14; ++i)
		Step();
	EXPECT_GT(Partner().GetAIPositionErrorTimer(), 0.f) << "not every frame";
	EXPECT_LT(Partner().GetAIPositionErrorTimer(), 0.05f);
	Step();
	Step();
	EXPECT_GT(Partner().GetAIPositionErrorTimer(), 0.2f) << "tried again 0.25 s later";
	PlaceBrannic(-10.f);
	Step();
	EXPECT_FLOAT_EQ(Partner().GetAIPositionErrorTimer(), 15.f) << "back within 15: the delay again";
}
