/*
 * Keeps update steps in a doubly linked list sorted by falling priority and runs them in that
 * order. A step may ask for its own removal while it runs; the request is held in flags and
 * carried out by Run after the step returns, so the walk keeps its place. The object list used by
 * array steps lives here too, pairing a slot array that may have holes with a hash index. The main
 * scheduler is a static object, and a start-up hook gives it its signal step.
 */
#include "Threading/oScheduler.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Containers/oList.h"

#include <unordered_map>

oIScheduleStep::oIScheduleStep(int priority, oCTStr<char> const&)
	: m_uId(0), m_pNext(nullptr), m_pPrevious(nullptr), m_pScheduler(nullptr), m_iPriority(priority),
	  m_bDeleteOnRemove(false), m_bRunning(false)
{
}

oIScheduleStep::oIScheduleStep(oCTStr<char> const& name) : oIScheduleStep(0, name) {}

// The copy belongs to no scheduler and starts without the delete-on-remove flag, even if the
// source has it.
oIScheduleStep::oIScheduleStep(oIScheduleStep const& other)
	: m_uId(other.m_uId), m_pNext(nullptr), m_pPrevious(nullptr), m_pScheduler(nullptr),
	  m_iPriority(other.m_iPriority), m_bDeleteOnRemove(false), m_bRunning(false)
{
}

// By now the derived part is already destroyed, so a RemovedFromScheduler override is not reached
// from here. A step that relies on it must be removed before its destruction.
oIScheduleStep::~oIScheduleStep()
{
	if (m_pScheduler)
		m_pScheduler->RemoveStep(*this);
}

oCScheduler::~oCScheduler() {}

unsigned int oCScheduler::AddStep(oIScheduleStep& step)
{
	if (step.m_bRunning)
		return m_uLength; // a running step cannot move; it stays where it is
	// A step has one pair of links, so it can be in one list at a time. Adding it again to the
	// same scheduler re-sorts it by its current priority.
	if (step.m_pScheduler)
		step.m_pScheduler->RemoveStep(step);
	step.AddingToScheduler();
	oIScheduleStep* before = m_pHead;
	// Equal priorities are passed over, which keeps the order of adding. With 300, 40, 40 in the
	// list, a new 40 goes to the end and a new 100 goes before the first 40.
	while (before && before->m_iPriority >= step.m_iPriority)
		before = before->m_pNext;
	step.m_pNext = before;
	step.m_pPrevious = before ? before->m_pPrevious : m_pTail;
	if (step.m_pPrevious)
		step.m_pPrevious->m_pNext = &step;
	else
		m_pHead = &step;
	if (before)
		before->m_pPrevious = &step;
	else
		m_pTail = &step;
	step.m_pScheduler = this;
	return ++m_uLength;
}

void oCScheduler::_Unlink(oIScheduleStep& step)
{
	oListUnlink(step, m_pHead, m_pTail, &oIScheduleStep::m_pPrevious, &oIScheduleStep::m_pNext);
	step.m_pScheduler = nullptr;
	--m_uLength;
}

void oCScheduler::RemoveStep(oIScheduleStep& step)
{
	if (step.m_pScheduler != this)
		return;
	if (&step == m_pCurrentStep && step.m_bRunning)
	{
		// Unlinking the running step would lose the walk's place.
		m_bRemoveAtRunEnd = true;
		return;
	}
	_Unlink(step);
	step.RemovedFromScheduler();
}

// Ignored unless the step is the one Run is working on, because the two flags do not record which
// step they are for.
void oCScheduler::RemoveStepAtRunEnd(oIScheduleStep& step, bool deleteStep)
{
	if (&step != m_pCurrentStep)
		return;
	m_bRemoveAtRunEnd = true;
	m_bDeleteAtRunEnd = deleteStep;
}

oIScheduleStep* oCScheduler::FindFirstStepById(unsigned int id) const
{
	for (oIScheduleStep* step = m_pHead; step; step = step->m_pNext)
		if (step->m_uId == id)
			return step;
	return nullptr;
}

oIScheduleStep* oCScheduler::FindFirstStepByPriorityAndId(int priority, unsigned int id) const
{
	// The list is sorted by descending priority: stop once below it.
	for (oIScheduleStep* step = m_pHead; step && step->m_iPriority >= priority; step = step->m_pNext)
		if (step->m_iPriority == priority && step->m_uId == id)
			return step;
	return nullptr;
}

oIScheduleStep* oCScheduler::FindSingleStepByPriorityAndId(int priority, unsigned int id) const
{
	// At most one step has a given priority and id (the application keeps it so).
	return FindFirstStepByPriorityAndId(priority, id);
}

void oCScheduler::DestroyStep(oIScheduleStep* step)
{
	if (!step)
		return;
	// The cast gives the start of the complete object, which is the address that was allocated
	// even if the step base lies further inside. It needs the live object, so it comes before the
	// destructor.
	void* const block = dynamic_cast<void*>(step);
	step->~oIScheduleStep();
	oCBasicAllocator::Deallocate(block);
}

void oCScheduler::Run(oSTime const& time)
{
	oIScheduleStep* step = m_pHead;
	while (step)
	{
		m_pCurrentStep = step;
		step->m_bRunning = true;
		step->StepRun(time);
		step->m_bRunning = false;
		oIScheduleStep* const next = step->m_pNext; // after the run: it may have changed
		if (m_bRemoveAtRunEnd)
		{
			bool const destroy = m_bDeleteAtRunEnd;
			m_bRemoveAtRunEnd = m_bDeleteAtRunEnd = false;
			// The step may be destroyed below, so the pointer to it is dropped first.
			m_pCurrentStep = nullptr;
			RemoveStep(*step);
			if (destroy)
				DestroyStep(step);
		}
		else if (step->CanBeRemoved())
		{
			m_pCurrentStep = nullptr;
			RemoveStep(*step);
			if (step->IsDeleteOnRemove())
				DestroyStep(step);
		}
		step = next;
	}
	m_pCurrentStep = nullptr;
}

struct _oCScheduleObjectList::_oSIndex
{
	std::unordered_map<void*, unsigned int> m_oSlots;
};

_oCScheduleObjectList::_oCScheduleObjectList() : m_pIndex(oNew<_oSIndex>()), m_uLive(0), m_uDuplicates(0) {}

_oCScheduleObjectList::~_oCScheduleObjectList()
{
	oDelete(m_pIndex);
}

// Adding the same object again gives it another slot, while the index keeps pointing to the first.
// After A, B, A the slots are A, B, A, the index has A at 0, and the duplicate count is 1.
void _oCScheduleObjectList::Add(void* object)
{
	unsigned int const slot = m_aSlots.GetLength();
	m_aSlots.AddCopy(object);
	++m_uLive;
	if (!m_pIndex->m_oSlots.emplace(object, slot).second)
		++m_uDuplicates;
}

bool _oCScheduleObjectList::Remove(void* object)
{
	auto const found = m_pIndex->m_oSlots.find(object);
	if (found == m_pIndex->m_oSlots.end())
		return false;
	unsigned int const slot = found->second;
	// The slot is emptied rather than closed up, so a pass that is walking the slots by number
	// skips or repeats no other object.
	m_aSlots[slot] = nullptr;
	--m_uLive;
	if (m_uDuplicates != 0)
	{
		// A second registration of the same object takes over.
		for (unsigned int i = slot + 1; i < m_aSlots.GetLength(); ++i)
		{
			if (m_aSlots[i] == object)
			{
				found->second = i;
				--m_uDuplicates;
				return true;
			}
		}
	}
	m_pIndex->m_oSlots.erase(found);
	return true;
}

// Closes the holes and keeps the order. Slot numbers change, so it must not run while a pass is
// walking the slots.
void _oCScheduleObjectList::Compact()
{
	unsigned int const slots = m_aSlots.GetLength();
	if (m_uLive == slots)
		return;
	unsigned int kept = 0;
	for (unsigned int i = 0; i < slots; ++i)
	{
		void* const object = m_aSlots[i];
		if (!object)
			continue;
		if (kept != i)
		{
			auto const found = m_pIndex->m_oSlots.find(object);
			// For an object with several slots, just the indexed one is updated; moving a later
			// one must not redirect the index.
			if (found->second == i)
				found->second = kept;
		}
		m_aSlots[kept++] = object;
	}
	m_aSlots.SetLength(kept);
}

void _oCScheduleObjectList::CompactIfSparse()
{
	// With 10 slots, 4 live objects leave 6 holes and trigger compaction, while 5 live objects do
	// not. The cost of moving slots is thus spread over many removals.
	if (m_aSlots.GetLength() - m_uLive > m_uLive)
		Compact();
}

namespace
{
	constinit oCMainScheduler g_oSchedulerMain;
	oCSignalScheduleStep* g_pSchedulerPreModulesUpdateStep = nullptr;

	// Fills the singleton slot the way an instance's constructor would; the
	// scheduler itself cannot derive from the singleton and stay constant-
	// initialised.
	struct oSSchedulerMainSingleton
	{
		oSSchedulerMainSingleton() { *oCTSingleton<oCMainScheduler>::_GrabPointer() = &g_oSchedulerMain; }
		~oSSchedulerMainSingleton() { *oCTSingleton<oCMainScheduler>::_GrabPointer() = nullptr; }
	} g_oSchedulerMainSingleton;
}

// A second start or stop does nothing. Stop must be called outside the step's own run, since
// RemoveStep would then only mark the step while DestroyStep frees it at once.
void oScheduler_PreModulesUpdateHook(bool start)
{
	if (start)
	{
		if (g_pSchedulerPreModulesUpdateStep)
			return;
		g_pSchedulerPreModulesUpdateStep = oNew<oCSignalScheduleStep>(300, oCTStr<char>("Pre modules update"));
		g_oSchedulerMain.AddStep(*g_pSchedulerPreModulesUpdateStep);
	}
	else if (g_pSchedulerPreModulesUpdateStep)
	{
		g_oSchedulerMain.RemoveStep(*g_pSchedulerPreModulesUpdateStep);
		oCScheduler::DestroyStep(g_pSchedulerPreModulesUpdateStep);
		g_pSchedulerPreModulesUpdateStep = nullptr;
	}
}

static oCGlobalFunction s_oSchedulerPreModulesUpdateHook(&oScheduler_PreModulesUpdateHook, oStartup::c_uServices, "Pre modules update");

// Returns the static object directly instead of going through the singleton pointer, so it also
// works before that pointer is set.
oCMainScheduler& oCMainScheduler::GetInstance()
{
	return g_oSchedulerMain;
}

oCSignalScheduleStep* oCMainScheduler::GrabPreModulesUpdateStep()
{
	return g_pSchedulerPreModulesUpdateStep;
}
