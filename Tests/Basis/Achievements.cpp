// Achievements, their managers and the achieved values that ask them for
// completion: against a recording manager installed as the global one, and
// against the null manager.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Basis/oAchievedValue.h"
#include "Basis/oAchievement.h"
#include "Support/TestSerialization.h"

namespace
{
	// Records every back-end question; answers as configured.
	class oCRecordingAchievementsManager : public oIAchievementsManager
	{
	public:
		oCRecordingAchievementsManager() : oIAchievementsManager(true) {}
		std::vector<std::string> m_aCalls;
		bool m_bAnswers = true;    // _IsAchievementCompleted has an answer
		bool m_bCompleted = false; // ... and it is this
		bool m_bAccepts = true;    // _CompleteAchievement accepts

	protected:
		bool _IsAchievementCompleted(oCAchievement const& a, bool& completed) override
		{
			m_aCalls.push_back("ask " + std::string(a.GetName().GetPtr(), a.GetName().GetLength()));
			completed = m_bCompleted;
			return m_bAnswers;
		}
		bool _CompleteAchievement(oCAchievement const& a) override
		{
			m_aCalls.push_back("complete " + std::string(a.GetName().GetPtr(), a.GetName().GetLength()));
			return m_bAccepts;
		}
	};

	// Each test gets its own recording manager as the global one, and the
	// former global back afterwards.
	struct Achievements : ::testing::Test
	{
		void SetUp() override
		{
			m_pFormer = oIAchievementsManager::GetGlobal();
			m_pManager = new oCRecordingAchievementsManager();
		}
		void TearDown() override
		{
			delete m_pManager;
			oIAchievementsManager::SetGlobal(m_pFormer);
		}
		std::vector<std::string> Take()
		{
			std::vector<std::string> calls;
			calls.swap(m_pManager->m_aCalls);
			return calls;
		}
		oIAchievementsManager* m_pFormer = nullptr;
		oCRecordingAchievementsManager* m_pManager = nullptr;
	};

	typedef std::vector<std::string> oTCalls;
	oCTStrLiteral<char> const c_sHunter("HUNTER");
} // namespace

TEST_F(Achievements, CounterReportsAtTheGoalOnce)
{
	oCAchievement achievement(c_sHunter);
	achievement.Register();
	oCAchievedUInt kills(achievement, 10);
	kills.SetCurrent(8);
	kills.GrabAchievement().Register();
	achievement.Unregister();
	Take();
	m_pManager->m_bCompleted = false;

	struct
	{
		unsigned m_uIncrement;
		unsigned m_uCurrent;
		oTCalls m_aCalls;
		char const* m_sReason;
	} const steps[] = {
		{1, 9, {"ask HUNTER"}, "below the goal: the state is asked, nothing reported"},
		{1, 10, {"complete HUNTER"}, "the goal: reported (the state is known: not asked again)"},
		{1, 10, {}, "completed: increments leave the count"},
	};
	for (auto const& step : steps)
	{
		kills.Increment(step.m_uIncrement);
		EXPECT_EQ(kills.GetCurrent(), step.m_uCurrent) << step.m_sReason;
		EXPECT_EQ(Take(), step.m_aCalls) << step.m_sReason;
	}
	EXPECT_EQ(kills.GetAchievement().GetState(), oCAchievement::Completed);
	// SetCurrent completes without asking; the state says completed already.
	kills.SetCurrent(10);
	EXPECT_EQ(Take(), oTCalls{});
	EXPECT_TRUE(kills.GetAchievement().IsCompletedLocally());
	// Clear forgets the state: the next question goes to the manager.
	kills.Clear();
	EXPECT_EQ(kills.GetCurrent(), 0u);
	EXPECT_FALSE(kills.GetAchievement().IsCompletedLocally());
	kills.Increment(3);
	EXPECT_EQ(Take(), oTCalls{"ask HUNTER"});
}

TEST_F(Achievements, FloatReportsAgainOnlyAfterMoving)
{
	oCAchievedFloat distance(oCAchievement(oCTStrLiteral<char>("RUNNER")), 100.0f);
	distance.GrabAchievement().Register();
	m_pManager->m_bAccepts = false; // stays not completed: every report reaches the manager
	struct
	{
		float m_fValue;
		oTCalls m_aCalls;
		char const* m_sReason;
	} const steps[] = {
		{50.0f, {}, "below the goal"},
		{120.0f, {"ask RUNNER", "complete RUNNER"}, "above the goal: the state asked once, then reports"},
		{120.0f, {}, "the same value: not again"},
		{130.0f, {"complete RUNNER"}, "moved by more than the tolerance: again"},
		{std::nanf(""), {}, "not a number never reports"},
	};
	for (auto const& step : steps)
	{
		distance.SetCurrent(step.m_fValue);
		EXPECT_EQ(Take(), step.m_aCalls) << step.m_sReason;
	}

	// A read restores the amount and forgets the last report.
	distance.SetCurrent(130.0f);
	Take();
	for (bool binary : {false, true})
	{
		oCAchievedFloat read(oCAchievement(oCTStrLiteral<char>("RUNNER")), 100.0f);
		read.GrabAchievement().Register();
		read.SetCurrent(130.0f);
		Take();
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(distance, binary), binary));
		EXPECT_EQ(read.GetCurrent(), 130.0f);
		EXPECT_EQ(read.GetLastReported(), 0.0f);
		read.SetCurrent(130.0f);
		EXPECT_EQ(Take(), oTCalls{"complete RUNNER"}) << "the next value above the goal reports";
	}
}

TEST_F(Achievements, FlagAndDefaults)
{
	oCAchievedBool flag(oCAchievement(oCTStrLiteral<char>("FLAG")));
	flag.GrabAchievement().Register();
	flag.SetCurrent(false);
	EXPECT_EQ(Take(), oTCalls{});
	EXPECT_EQ(flag.GetAchievement().GetState(), oCAchievement::Unknown) << "false leaves the state as it was";
	flag.SetCurrent(true);
	EXPECT_EQ(Take(), (oTCalls{"ask FLAG", "complete FLAG"}));
	flag.SetCurrent(true);
	EXPECT_EQ(Take(), oTCalls{}) << "known completed: neither asked nor reported";
	EXPECT_TRUE(flag.TryCompleteIfAchieved());

	// The default counter's goal is the top of the range.
	oCAchievedUInt counter;
	counter.GrabAchievement().SetName(oCTStrLiteral<char>("DEFAULT"));
	counter.GrabAchievement().Register();
	counter.Increment(1000000);
	EXPECT_EQ(Take(), oTCalls{"ask DEFAULT"});
	EXPECT_FALSE(counter.TryCompleteIfAchieved());
	counter.Increment(0xFFFFFFFFu - 1000000);
	EXPECT_EQ(Take(), oTCalls{"complete DEFAULT"});
	EXPECT_TRUE(counter.IsAchieved());
	oCAchievedFloat amount;
	EXPECT_EQ(amount.GetGoal(), 3.4028235e38f);
}

TEST_F(Achievements, RefusalsAndMissingAnswersAskAgain)
{
	oCAchievement a(oCTStrLiteral<char>("A"));
	a.Register();
	m_pManager->m_bAnswers = false;
	EXPECT_EQ(a.IsCompletedInMgr(), oCAchievement::Unknown);
	EXPECT_EQ(a.IsCompletedInMgr(), oCAchievement::Unknown);
	EXPECT_EQ(Take(), (oTCalls{"ask A", "ask A"})) << "no answer: asked again next time";
	m_pManager->m_bAccepts = false;
	// TryComplete asks the state first, then for the completion.
	EXPECT_FALSE(a.TryComplete());
	EXPECT_FALSE(a.TryComplete());
	EXPECT_EQ(Take(), (oTCalls{"ask A", "complete A", "ask A", "complete A"})) << "refused: asked again next time";
	EXPECT_TRUE(a.HasLocalMark());
	EXPECT_EQ(a.GetState(), oCAchievement::Unknown) << "a refusal leaves the cached answer";
	EXPECT_TRUE(a.IsCompletedLocally()) << "the local mark, though the manager refused";
	Take();
	m_pManager->m_bAccepts = true;
	EXPECT_TRUE(a.TryComplete());
	EXPECT_TRUE(a.TryComplete());
	EXPECT_EQ(Take(), (oTCalls{"ask A", "complete A"}));
}

TEST_F(Achievements, ListSearchesNewestFirst)
{
	oCAchievement a(oCTStrLiteral<char>("A")), b(oCTStrLiteral<char>("B")), c(oCTStrLiteral<char>("C")), a2(oCTStrLiteral<char>("A"));
	for (oCAchievement* x : {&a, &b, &c})
		x->Register();
	EXPECT_EQ(m_pManager->GetCount(), 3u);
	EXPECT_EQ(m_pManager->GetFirst(), &c);
	EXPECT_EQ(oIAchievementsManager::GetNext(c), &b);
	EXPECT_EQ(oIAchievementsManager::GetNext(b), &a);
	EXPECT_EQ(oIAchievementsManager::GetNext(a), nullptr);
	EXPECT_EQ(m_pManager->GetLast(), &a);
	a2.Register();
	EXPECT_EQ(m_pManager->FindAchievementByName(oCTStrLiteral<char>("A")), &a2) << "the later of two of one name";
	EXPECT_EQ(m_pManager->FindAchievementByName(oCTStrLiteral<char>("Z")), nullptr);

	// Out of the middle, the front and the back: the neighbours meet.
	b.Unregister();
	EXPECT_EQ(oIAchievementsManager::GetNext(c), &a);
	a2.Unregister();
	EXPECT_EQ(m_pManager->GetFirst(), &c);
	a.Unregister();
	EXPECT_EQ(m_pManager->GetLast(), &c);
	EXPECT_EQ(m_pManager->GetCount(), 1u);
	c.Unregister();
	EXPECT_EQ(m_pManager->GetCount(), 0u);
	EXPECT_EQ(m_pManager->GetFirst(), nullptr);
	EXPECT_EQ(m_pManager->GetLast(), nullptr);
	EXPECT_EQ(c.GetManager(), nullptr);
}

// A manager that goes first leaves no achievement pointing at it.
TEST_F(Achievements, DestroyedManagerUnlinksItsAchievements)
{
	oCAchievement a(oCTStrLiteral<char>("A")), b(oCTStrLiteral<char>("B"));
	a.Register();
	b.Register();
	delete m_pManager;
	m_pManager = nullptr;
	EXPECT_EQ(oIAchievementsManager::GetGlobal(), nullptr);
	EXPECT_EQ(a.GetManager(), nullptr);
	EXPECT_EQ(b.GetManager(), nullptr);
	EXPECT_EQ(a.IsCompletedInMgr(), oCAchievement::Unknown);
	EXPECT_FALSE(b.TryComplete());
	m_pManager = new oCRecordingAchievementsManager();
	a.Register();
	EXPECT_EQ(m_pManager->GetCount(), 1u) << "unlinked achievements register again";
}

TEST_F(Achievements, NullManager)
{
	oCNullAchievementsManager null;
	null.SetAsSingleAchievementManager();
	oCAchievement a(oCTStrLiteral<char>("A")), b(oCTStrLiteral<char>("B"));
	a.Register();
	b.Register();
	EXPECT_EQ(a.GetManager(), &null);
	bool completed = true;
	EXPECT_TRUE(null.IsAchievementCompleted(b, completed));
	EXPECT_FALSE(completed);
	EXPECT_EQ(b.GetState(), oCAchievement::NotCompleted);
	EXPECT_TRUE(null.CompleteAchievementByName(oCTStrLiteral<char>("A")));
	EXPECT_EQ(a.GetState(), oCAchievement::Completed);
	EXPECT_FALSE(null.CompleteAchievementByName(oCTStrLiteral<char>("Z")));
	EXPECT_FALSE(null.CanResetProfile());
	a.Unregister();
	b.Unregister();
	EXPECT_EQ(null.GetCount(), 0u);
}

// The start-up hook installs the null manager only when none is global.
TEST_F(Achievements, HookInstallsTheNullManagerOnlyWhenNoneIsGlobal)
{
	_oInitTermNullAchievementsManager(true);
	EXPECT_EQ(oIAchievementsManager::GetGlobal(), m_pManager);
	oIAchievementsManager::SetGlobal(nullptr);
	_oInitTermNullAchievementsManager(false);
	EXPECT_EQ(oIAchievementsManager::GetGlobal(), nullptr);
	_oInitTermNullAchievementsManager(true);
	EXPECT_EQ(oIAchievementsManager::GetGlobal(), &oCNullAchievementsManager::GetInstance());
}

TEST_F(Achievements, CompleteAndTheBoolForm)
{
	oCAchievement a(oCTStrLiteral<char>("A"));
	a.Register();
	bool completed = true;
	m_pManager->m_bAnswers = false;
	EXPECT_FALSE(a.IsCompletedInMgr(completed)) << "no answer";
	m_pManager->m_bAnswers = true;
	m_pManager->m_bCompleted = true;
	EXPECT_TRUE(a.IsCompletedInMgr(completed));
	EXPECT_TRUE(completed);
	Take();
	// A cached true: Complete does not ask the manager.
	EXPECT_TRUE(a.Complete());
	EXPECT_EQ(Take(), oTCalls{});
	EXPECT_TRUE(a.HasLocalMark());
}

namespace
{
	// An achievement and a list manager travel inside an owner's record.
	class oCAchievementHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCAchievementHolder, oISerializable, 95131)
	public:
		bool Serialize(oISerializer& s) override
		{
			return oISerializable::Serialize(s) && m_oAchievement.Serialize(s, "Achievement") && (!m_bWithList || m_oList.Serialize(s, "List"));
		}
		oCAchievement m_oAchievement{oCTStrLiteral<char>("A")};
		oCLocalAchievementsManager m_oList;
		bool m_bWithList = true;
	};

	std::string oAchievementText(unsigned version, unsigned state, char const* rest)
	{
		return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oISerializable[1941868](1.0)\n"
			   "*Class1=oCAchievementHolder[95131](1.0)<[1941868]\n*Objects=0\nObject=C1\n{\nu|Version=" +
			   std::to_string(version) + "\nu|CompletedInMgr=" + std::to_string(state) + "\n" + rest + "}\n";
	}
} // namespace

void oCAchievementHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCAchievementHolder)

TEST_F(Achievements, StoredStateLocalMarkAndList)
{
	oCAchievementHolder from;
	from.m_oAchievement.SetState(oCAchievement::NotCompleted);
	from.m_oAchievement.Complete();
	oCAchievement first(oCTStrLiteral<char>("FIRST")), again(oCTStrLiteral<char>("FIRST"));
	from.m_oList.RegisterAchievement(first);
	from.m_oList.RegisterAchievement(again);
	EXPECT_TRUE(first.Complete());
	EXPECT_TRUE(again.Complete());
	ASSERT_EQ(from.m_oList.GetCompletedNames().GetLength(), 1u) << "one entry per name";
	bool completed = false;
	EXPECT_TRUE(from.m_oList.IsAchievementCompleted(first, completed));
	EXPECT_TRUE(completed);
	from.m_oList.UnregisterAchievement(first);
	from.m_oList.UnregisterAchievement(again);
	for (bool binary : {false, true})
	{
		oCAchievementHolder back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(from, binary), binary)) << binary;
		EXPECT_EQ(back.m_oAchievement.GetState(), oCAchievement::NotCompleted);
		EXPECT_TRUE(back.m_oAchievement.HasLocalMark());
		ASSERT_EQ(back.m_oList.GetCompletedNames().GetLength(), 1u);
		EXPECT_EQ(back.m_oList.GetCompletedNames()[0], oCTStrLiteral<char>("FIRST"));
	}

	// Typed records: version 1 keeps the mark as it was; bad ones are refused.
	struct
	{
		unsigned m_uVersion, m_uState;
		bool m_bLoads;
		char const* m_szWhy;
	} const rows[] = {
		{1, 1, true, "version 1: the state, no mark"},
		{3, 1, false, "a later version"},
		{2, 7, false, "a state that is none of the three"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCAchievementHolder back;
		back.m_bWithList = false;
		back.m_oAchievement.Complete(); // the mark set before the load
		::testing::internal::CaptureStderr();
		bool const loaded = oTestLoadObject(back, oAchievementText(row.m_uVersion, row.m_uState, row.m_uVersion >= 2 ? "b|CompletedLocally=0\n" : ""), false);
		::testing::internal::GetCapturedStderr();
		EXPECT_EQ(loaded, row.m_bLoads);
		if (loaded)
		{
			EXPECT_EQ(back.m_oAchievement.GetState(), oCAchievement::Completed);
			EXPECT_TRUE(back.m_oAchievement.HasLocalMark()) << "left as it was";
		}
	}
	EXPECT_TRUE(from.m_oList.CanResetProfile());
	from.m_oList.ResetProfile();
	EXPECT_EQ(from.m_oList.GetCompletedNames().GetLength(), 0u);
}
