/*
 * Checks the order in which a scheduler runs its steps, and what becomes of steps added, removed
 * or destroyed while a run is under way. Most tests add logging steps, run one frame and compare
 * the resulting string of letters with the expected order. Steps made with SchedulerNewStep are
 * destroyed by the scheduler or through DestroyStep, while steps on the stack have to be unlinked
 * before they go out of scope. The remaining tests cover time arithmetic, lookup by id and
 * priority, signal connections made during a call, and the main scheduler's start and stop hook.
 */
#include "Threading/oScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	std::string g_sSchedulerLog;

	// Each run appends the step's letter and then calls the optional m_fnOnRun, through which a
	// test changes the scheduler in the middle of a run. The callback is a plain function pointer,
	// so its lambdas can't capture: they reach other steps through m_pOther.
	class oCSchedulerLogStep : public oIScheduleStep
	{
	public:
		oCSchedulerLogStep(int priority, char name) : oIScheduleStep(priority, oCTStr<char>("log")), m_cName(name) {}
		~oCSchedulerLogStep() override { ++ms_uDestroyed; }
		void StepRun(oSTime const& time) override
		{
			// Logged before the callback, so a step that removes itself there still shows in the
			// string.
			g_sSchedulerLog += m_cName;
			if (m_fnOnRun)
				m_fnOnRun(*this, time);
		}
		bool CanBeRemoved() override { return m_bCanBeRemoved; }

		char m_cName;
		bool m_bCanBeRemoved = false;
		void (*m_fnOnRun)(oCSchedulerLogStep&, oSTime const&) = nullptr;
		oIScheduleStep* m_pOther = nullptr;
		static unsigned int ms_uDestroyed;
	};
	// Never reset between tests, so a test has to compare against the value it read at its start.
	unsigned int oCSchedulerLogStep::ms_uDestroyed = 0;

	oCSchedulerLogStep* SchedulerNewStep(int priority, char name)
	{
		return oNew<oCSchedulerLogStep>(priority, name);
	}

	std::string SchedulerRunOnce(oCScheduler& scheduler)
	{
		g_sSchedulerLog.clear();
		oSTime time;
		time.Increment(0.016f);
		scheduler.Run(time);
		return g_sSchedulerLog;
	}

	// Destroys whatever is still linked, so steps living on the stack must be removed before this
	// is called. The first step is fetched anew each time because the previous one is gone.
	void SchedulerClear(oCScheduler& scheduler)
	{
		while (oIScheduleStep* step = scheduler.GetFirstStep())
		{
			scheduler.RemoveStep(*step);
			oCScheduler::DestroyStep(step);
		}
	}
}

TEST(ThreadingScheduler, TimeSetCurrentAndIncrement)
{
	oSTime time;
	time.SetCurrent(2.0f);
	time.SetCurrent(2.5f);
	EXPECT_FLOAT_EQ(time.m_fDelta, 0.5f);
	EXPECT_FLOAT_EQ(time.m_fCurrent, 2.5f);
	// Increment returns the new current time, 2.5 + 0.25, and leaves the step just taken in
	// m_fDelta.
	EXPECT_FLOAT_EQ(time.Increment(0.25f), 2.75f);
	EXPECT_FLOAT_EQ(time.m_fDelta, 0.25f);
}

TEST(ThreadingScheduler, HigherPriorityFirstEqualInInsertionOrder)
{
	oCScheduler scheduler;
	EXPECT_EQ(scheduler.AddStep(*SchedulerNewStep(10, 'A')), 1u);
	scheduler.AddStep(*SchedulerNewStep(5, 'B'));
	scheduler.AddStep(*SchedulerNewStep(10, 'C'));
	EXPECT_EQ(scheduler.AddStep(*SchedulerNewStep(-3, 'D')), 4u);
	scheduler.AddStep(*SchedulerNewStep(2147483647, 'T'));
	// The two ends of the int range: ordering priorities by subtracting them would overflow here.
	scheduler.AddStep(*SchedulerNewStep(-2147483647 - 1, 'Z'));
	EXPECT_EQ(SchedulerRunOnce(scheduler), "TACBDZ");
	EXPECT_EQ(SchedulerRunOnce(scheduler), "TACBDZ");
	EXPECT_EQ(scheduler.GetCurrentStep(), nullptr);
	SchedulerClear(scheduler);
}

TEST(ThreadingScheduler, FindStepsByIdAndPriority)
{
	oCScheduler scheduler;
	struct oCIdStep : oCSchedulerLogStep
	{
		oCIdStep(int priority, char name, unsigned int id) : oCSchedulerLogStep(priority, name) { m_uId = id; }
	};
	oCIdStep a(10, 'a', 7), b(5, 'b', 7), c(5, 'c', 8);
	scheduler.AddStep(a);
	scheduler.AddStep(b);
	scheduler.AddStep(c);
	EXPECT_EQ(scheduler.FindFirstStepById(7), &a);
	// Step a has id 7 too and comes earlier, but its priority is 10, so the search must pass over
	// it.
	EXPECT_EQ(scheduler.FindFirstStepByPriorityAndId(5, 7), &b);
	EXPECT_EQ(scheduler.FindSingleStepByPriorityAndId(5, 8), &c);
	EXPECT_EQ(scheduler.FindSingleStepByPriorityAndId(4, 8), nullptr);
	EXPECT_EQ(scheduler.FindFirstStepById(9), nullptr);
	scheduler.RemoveStep(a);
	scheduler.RemoveStep(b);
	scheduler.RemoveStep(c);
	EXPECT_EQ(scheduler.GetStepsCount(), 0u);
}

TEST(ThreadingScheduler, StepsAddedDuringARunRunByTheirPlace)
{
	oCScheduler scheduler;
	oCSchedulerLogStep* spawner = SchedulerNewStep(50, 'S');
	spawner->m_fnOnRun = [](oCSchedulerLogStep& self, oSTime const&) {
		// m_pOther doubles as the mark that the two steps were already added, so the second run
		// adds nothing.
		if (self.m_pOther)
			return;
		oCSchedulerLogStep* later = SchedulerNewStep(10, 'l');
		oCSchedulerLogStep* earlier = SchedulerNewStep(90, 'e');
		self.GetScheduler()->AddStep(*later);
		self.GetScheduler()->AddStep(*earlier);
		self.m_pOther = later;
	};
	scheduler.AddStep(*SchedulerNewStep(100, 'T'));
	scheduler.AddStep(*spawner);
	scheduler.AddStep(*SchedulerNewStep(0, 'B'));
	// While S runs at 50, l at 10 is still ahead and runs in this frame. The place of e at 90 has
	// already been passed, so it first runs in the next frame, between T and S.
	EXPECT_EQ(SchedulerRunOnce(scheduler), "TSlB");
	EXPECT_EQ(SchedulerRunOnce(scheduler), "TeSlB");
	SchedulerClear(scheduler);
}

TEST(ThreadingScheduler, RemovedAndDeletedStepsLeaveAfterTheirRun)
{
	oCScheduler scheduler;
	unsigned int const destroyed = oCSchedulerLogStep::ms_uDestroyed;

	// CanBeRemoved turning true: removed after the run, destroyed when delete-on-remove.
	oCSchedulerLogStep* once = SchedulerNewStep(30, 'o');
	once->SetDeleteOnRemove(true);
	once->m_bCanBeRemoved = true;
	oCSchedulerLogStep keep(25, 'k');
	keep.m_bCanBeRemoved = true; // not delete-on-remove: only unlinked

	// RemoveStepAtRunEnd(false) removes without destroying even a delete-on-remove step.
	oCSchedulerLogStep* quitter = SchedulerNewStep(20, 'q');
	quitter->SetDeleteOnRemove(true);
	quitter->m_fnOnRun = [](oCSchedulerLogStep& self, oSTime const&) { self.GetScheduler()->RemoveStepAtRunEnd(self, false); };

	// RemoveStepAtRunEnd(true) removes and destroys.
	oCSchedulerLogStep* deleter = SchedulerNewStep(15, 'd');
	deleter->m_fnOnRun = [](oCSchedulerLogStep& self, oSTime const&) { self.GetScheduler()->RemoveStepAtRunEnd(self, true); };

	// A step removing the step after it: that one does not run.
	oCSchedulerLogStep* remover = SchedulerNewStep(10, 'r');
	oCSchedulerLogStep victim(5, 'v');
	remover->m_pOther = &victim;
	remover->m_fnOnRun = [](oCSchedulerLogStep& self, oSTime const&) {
		if (self.m_pOther)
			self.GetScheduler()->RemoveStep(*self.m_pOther);
		self.m_pOther = nullptr;
	};
	// A step asking RemoveStep on itself is removed after its run, not deleted.
	oCSchedulerLogStep selfRemover(1, 's');
	selfRemover.m_fnOnRun = [](oCSchedulerLogStep& self, oSTime const&) { self.GetScheduler()->RemoveStep(self); };

	// Added in falling priority, 30 down to 1, so the run order is the order of this list.
	for (oIScheduleStep* step : std::vector<oIScheduleStep*>{once, &keep, quitter, deleter, remover, &victim, &selfRemover})
		scheduler.AddStep(*step);
	oCSchedulerLogStep tail(-5, 't');
	scheduler.AddStep(tail);

	// The missing v was removed by r just before its turn, and the t at the end shows that the run
	// carries on after s removed itself.
	EXPECT_EQ(SchedulerRunOnce(scheduler), "okqdrst");
	EXPECT_EQ(oCSchedulerLogStep::ms_uDestroyed - destroyed, 2u); // once and deleter
	EXPECT_EQ(keep.GetScheduler(), nullptr);
	EXPECT_EQ(quitter->GetScheduler(), nullptr);
	EXPECT_EQ(victim.GetScheduler(), nullptr);
	EXPECT_EQ(selfRemover.GetScheduler(), nullptr);
	// Only the remover and the tail are still linked. The remover cleared m_pOther in the first
	// run, so it doesn't remove the victim twice.
	EXPECT_EQ(SchedulerRunOnce(scheduler), "rt");
	// It was unlinked without being destroyed, which leaves this test to free it.
	oCScheduler::DestroyStep(quitter);
	scheduler.RemoveStep(tail);
	SchedulerClear(scheduler); // the remover, the last step allocated here
}

TEST(ThreadingScheduler, SignalStepCallsConnectedDuringARunWaitForTheNextFrame)
{
	struct oCListener
	{
		void Update(oSTime const&)
		{
			++m_iCalls;
			if (m_pStep && m_pLate)
			{
				// Connects the late listener while the signal is calling this one. Clearing
				// m_pStep afterwards keeps later frames from connecting it again.
				m_pStep->m_oSignal.Add(m_pLate, &oCListener::Update);
				m_pStep = nullptr;
			}
		}
		int m_iCalls = 0;
		oCSignalScheduleStep* m_pStep = nullptr;
		oCListener* m_pLate = nullptr;
	};
	oCScheduler scheduler;
	oCSignalScheduleStep step(300, oCTStr<char>("signal"));
	oCListener first, late;
	first.m_pStep = &step;
	first.m_pLate = &late;
	step.m_oSignal.Add(&first, &oCListener::Update);
	scheduler.AddStep(step);
	SchedulerRunOnce(scheduler);
	EXPECT_EQ(first.m_iCalls, 1);
	EXPECT_EQ(late.m_iCalls, 0);
	SchedulerRunOnce(scheduler);
	EXPECT_EQ(late.m_iCalls, 1);
	scheduler.RemoveStep(step);
}

TEST(ThreadingScheduler, PreModulesUpdateHookOwnsItsStep)
{
	// Holds only if nothing earlier in the process has left the hook's step in place.
	EXPECT_EQ(oCMainScheduler::GrabPreModulesUpdateStep(), nullptr);
	oScheduler_PreModulesUpdateHook(true);
	oCSignalScheduleStep* step = oCMainScheduler::GrabPreModulesUpdateStep();
	ASSERT_NE(step, nullptr);
	EXPECT_EQ(step->GetPriority(), 300);
	EXPECT_EQ(step->GetScheduler(), &oCMainScheduler::GetInstance());
	EXPECT_EQ(oCTSingleton<oCMainScheduler>::GetSingleton(), &oCMainScheduler::GetInstance());
	oScheduler_PreModulesUpdateHook(false);
	EXPECT_EQ(oCMainScheduler::GrabPreModulesUpdateStep(), nullptr);
	// The step must also be gone from the scheduler's own list, not just from what
	// GrabPreModulesUpdateStep returns.
	EXPECT_EQ(oCMainScheduler::GetInstance().FindFirstStepByPriorityAndId(300, 0), nullptr);
}
