#pragma once
// Frame time and schedulers.
//
// A scheduler holds update steps in one list ordered by signed priority and
// runs them, higher priority first, with the frame time. Steps added with
// equal priorities run in the order they were added. The engine runs the main
// scheduler once per frame; scenes own further schedulers.
//
// The per-class array step updates every registered object of a class:
//
//     class oCCrate { public: void Update(oSTime const&); ... };
//     typedef oCTGameAtomArrayScheduleStep<oCCrate, &oCCrate::Update, 40, 0x4352u, true> oTCrateStep;
//     oTCrateStep::Register(scheduler, crate);   // on spawn
//     oTCrateStep::Unregister(scheduler, crate); // on despawn
//
// Marked multi-threaded, it cuts its objects into a task set on the main job
// scheduler; the main thread helps until every range is done.

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oCall.h"
#include "Kernel/Runtime/oMutex.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Containers/oVector.h"
#include "Threading/oTaskScheduler.h"

// The frame time handed to every update.
struct oSTime
{
	float m_fDelta = 0.0f;   // seconds since the previous frame
	float m_fCurrent = 0.0f; // running time in seconds

	void SetCurrent(float t)
	{
		m_fDelta = t - m_fCurrent;
		m_fCurrent = t;
	}
	float Increment(float dt)
	{
		m_fDelta = dt;
		m_fCurrent = m_fCurrent + dt;
		return m_fCurrent;
	}
};

class oCScheduler;

class oIScheduleStep
{
public:
	oIScheduleStep(int priority, oCTStr<char> const& name);
	explicit oIScheduleStep(oCTStr<char> const& name);
	oIScheduleStep(oIScheduleStep const& other); // priority and id; unlinked
	oIScheduleStep& operator=(oIScheduleStep const&) = delete;
	// Owners remove their steps first; a step still linked unlinks itself.
	virtual ~oIScheduleStep();

	virtual void StepRun(oSTime const& time) = 0;
	virtual void AddingToScheduler() {}
	virtual void RemovedFromScheduler() {}
	virtual bool CanBeRemoved() { return false; }

	void SetDeleteOnRemove(bool b) { m_bDeleteOnRemove = b; }
	bool IsDeleteOnRemove() const { return m_bDeleteOnRemove; }
	// Takes effect when the step is next added to a scheduler.
	void SetPriority(int priority) { m_iPriority = priority; }
	int GetPriority() const { return m_iPriority; }
	unsigned int GetId() const { return m_uId; }
	bool IsRunning() const { return m_bRunning; }
	oCScheduler* GetScheduler() const { return m_pScheduler; }
	oIScheduleStep* GetNext() const { return m_pNext; }

protected:
	unsigned int m_uId;

private:
	friend class oCScheduler;

	oIScheduleStep* m_pNext;
	oIScheduleStep* m_pPrevious;
	oCScheduler* m_pScheduler;
	int m_iPriority;
	bool m_bDeleteOnRemove;
	bool m_bRunning;
};

class oCScheduler
{
public:
	constexpr oCScheduler()
		: m_pHead(nullptr), m_pTail(nullptr), m_uLength(0), m_pCurrentStep(nullptr), m_bRemoveAtRunEnd(false),
		  m_bDeleteAtRunEnd(false)
	{
	}
	// Must be empty by then: it neither removes nor deletes steps.
	~oCScheduler();
	oCScheduler(oCScheduler const&) = delete;
	oCScheduler& operator=(oCScheduler const&) = delete;

	// Inserts before the first step of lower priority; returns the new count.
	unsigned int AddStep(oIScheduleStep& step);
	// Unlinks without deleting. The running step uses RemoveStepAtRunEnd; asked
	// here, it is removed (not deleted) once its run returns.
	void RemoveStep(oIScheduleStep& step);
	// From inside the running step: remove it once its run returns, and
	// destroy it when deleteStep is true.
	void RemoveStepAtRunEnd(oIScheduleStep& step, bool deleteStep);

	oIScheduleStep* FindFirstStepById(unsigned int id) const;
	oIScheduleStep* FindFirstStepByPriorityAndId(int priority, unsigned int id) const;
	oIScheduleStep* FindSingleStepByPriorityAndId(int priority, unsigned int id) const;

	void Run(oSTime const& time);

	unsigned int GetStepsCount() const { return m_uLength; }
	oIScheduleStep* GetFirstStep() const { return m_pHead; }
	oIScheduleStep* GetCurrentStep() const { return m_pCurrentStep; }

	// Destroys a step allocated through the basic allocator (oNew).
	static void DestroyStep(oIScheduleStep* step);

private:
	void _Unlink(oIScheduleStep& step);

	oIScheduleStep* m_pHead;
	oIScheduleStep* m_pTail;
	unsigned int m_uLength;
	oIScheduleStep* m_pCurrentStep;
	bool m_bRemoveAtRunEnd;
	bool m_bDeleteAtRunEnd;
};

class oCCallScheduleStep : public oIScheduleStep
{
public:
	oCCallScheduleStep(int priority, oCTStr<char> const& name) : oIScheduleStep(priority, name) {}
	void StepRun(oSTime const& time) override
	{
		if (m_oCall.IsValid())
			m_oCall.Call(time);
	}

	oCTCall1<oSTime const&> m_oCall;
};

class oCSignalScheduleStep : public oIScheduleStep
{
public:
	oCSignalScheduleStep(int priority, oCTStr<char> const& name) : oIScheduleStep(priority, name) {}
	~oCSignalScheduleStep() override { m_oSignal.Clear(); }
	// Calls connected during the invocation wait for the next frame.
	void StepRun(oSTime const& time) override { m_oSignal.Call(time); }

	oCTCallSignal1<oSTime const&> m_oSignal;
};

// The engine-wide scheduler, run once per frame by the engine application.
// The one instance is a constant-initialised static (steps may be added from
// any static initialiser); oCTSingleton<oCMainScheduler> points at it from
// static initialisation to exit.
class oCMainScheduler : public oCScheduler
{
public:
	static oCMainScheduler& GetInstance();
	// The "Pre modules update" step (priority 300); null outside the life of
	// its start-up hook.
	static oCSignalScheduleStep* GrabPreModulesUpdateStep();
};

// The start-up hook (priority 3000) that creates the "Pre modules update"
// step on start and deletes it on stop.
void oScheduler_PreModulesUpdateHook(bool start);

// The objects of an array step in registration order. Removal leaves a hole
// that later compaction closes, and an index finds an object's slot, so
// registering and unregistering cost O(1) amortised however many objects the
// step holds.
class _oCScheduleObjectList
{
public:
	_oCScheduleObjectList();
	~_oCScheduleObjectList();
	_oCScheduleObjectList(_oCScheduleObjectList const&) = delete;
	_oCScheduleObjectList& operator=(_oCScheduleObjectList const&) = delete;

	void Add(void* object);
	// Empties the first slot holding the object; false when it holds none.
	bool Remove(void* object);
	unsigned int GetLiveCount() const { return m_uLive; }
	// Slots, holes (null) included.
	unsigned int GetSlotsCount() const { return m_aSlots.GetLength(); }
	void* const* GetSlots() const { return m_aSlots.GetData(); }
	void* GetSlot(unsigned int i) const { return m_aSlots[i]; }
	void Compact();
	// Compacts once the holes outnumber the objects.
	void CompactIfSparse();

private:
	struct _oSIndex;

	oCTVector<void*> m_aSlots;
	_oSIndex* m_pIndex; // object -> its first live slot
	unsigned int m_uLive;
	unsigned int m_uDuplicates; // objects registered more than once
};

template <class T, void (T::*M)(oSTime const&)>
class oCTArrayScheduleStep : public oIScheduleStep
{
public:
	oCTArrayScheduleStep(int priority, oCTStr<char> const& name)
		: oIScheduleStep(priority, name), m_pMutex(nullptr), m_iCursor(-1), m_bMultiThreaded(false)
	{
		SetDeleteOnRemove(true);
	}
	~oCTArrayScheduleStep() override { SetMultiThreaded(false); }

	// Finds the step of that priority and id, or allocates and adds one, and
	// appends the object. During a parallel run of the step the object is
	// queued and joins the list (and the updates) from the next run; other
	// changes to the scheduler stay on the main thread.
	static oCTArrayScheduleStep* RegisterToScheduler(oCScheduler& scheduler, T& object, oCTStr<char> const& name,
		int priority, unsigned int id, bool multiThreaded)
	{
		oCTArrayScheduleStep* step =
			static_cast<oCTArrayScheduleStep*>(scheduler.FindSingleStepByPriorityAndId(priority, id));
		if (!step)
		{
			step = oNew<oCTArrayScheduleStep>(priority, name);
			step->m_uId = id;
			step->SetMultiThreaded(multiThreaded);
			step->AddObject(object);
			scheduler.AddStep(*step);
			return step;
		}
		step->AddObject(object);
		return step;
	}

	// Removes the object; an empty step that is not running leaves the
	// scheduler and is destroyed (a running one after its run).
	static void UnregisterFromScheduler(oCScheduler& scheduler, T& object, int priority, unsigned int id, bool = false)
	{
		oCTArrayScheduleStep* step =
			static_cast<oCTArrayScheduleStep*>(scheduler.FindSingleStepByPriorityAndId(priority, id));
		if (!step)
			return;
		step->RemoveObject(object);
		if (!step->IsRunning() && step->IsEmpty())
		{
			scheduler.RemoveStep(*step);
			oCScheduler::DestroyStep(step);
		}
	}

	void SetMultiThreaded(bool multiThreaded)
	{
		if (multiThreaded == m_bMultiThreaded || m_iCursor != -1)
			return;
		m_bMultiThreaded = multiThreaded;
		if (multiThreaded)
			m_pMutex = oNew<oCMutex>(false, "oCTArrayScheduleStep");
		else
		{
			oDelete(m_pMutex);
			m_pMutex = nullptr;
		}
	}
	bool IsMultiThreaded() const { return m_bMultiThreaded; }

	void AddObject(T& object)
	{
		if (m_iCursor == -2)
		{
			oCMutexLock lock(*m_pMutex);
			m_aAddedDuringRun.AddCopy(&object);
			return;
		}
		m_oObjects.Add(&object);
	}

	// Idle: the object leaves at once. Serial run: its slot empties, so no
	// other object is skipped or visited twice. Parallel run: recorded under
	// the mutex; the object leaves when the run ends (it may still be updated
	// in this run, so it must stay alive until then).
	void RemoveObject(T& object)
	{
		if (m_iCursor == -2)
		{
			oCMutexLock lock(*m_pMutex);
			m_aRemovedDuringRun.AddCopy(&object);
			return;
		}
		m_oObjects.Remove(&object);
		if (m_iCursor == -1)
			m_oObjects.CompactIfSparse();
	}

	bool IsEmpty() const
	{
		if (m_iCursor == -2 && IsRunning())
		{
			oCMutexLock lock(*m_pMutex);
			return m_aRemovedDuringRun.GetLength() >= m_oObjects.GetLiveCount() + m_aAddedDuringRun.GetLength();
		}
		return m_oObjects.GetLiveCount() == 0;
	}
	bool CanBeRemoved() override { return IsEmpty(); }

	unsigned int GetObjectsCount() const { return m_oObjects.GetLiveCount(); }

	void StepRun(oSTime const& time) override
	{
		if (!m_bMultiThreaded)
		{
			// Objects appended during the pass are updated in the same pass:
			// the count and the slots are read afresh after every call.
			m_iCursor = 0;
			for (unsigned int i = 0; i < m_oObjects.GetSlotsCount(); ++i)
			{
				void* const* const slots = m_oObjects.GetSlots();
				_Prefetch(slots, i, m_oObjects.GetSlotsCount());
				if (T* const object = static_cast<T*>(slots[i]))
					(object->*M)(time);
			}
			m_iCursor = -1;
			m_oObjects.Compact();
			return;
		}
		m_iCursor = -2;
		_oCTaskSet set(*this, time);
		g_oMainTaskScheduler.AddTaskSetToPipe(set);
		g_oMainTaskScheduler.WaitforTaskSet(set);
		// Every range is done: the records are ours again without the lock.
		m_iCursor = -1;
		for (void* added : m_aAddedDuringRun)
			m_oObjects.Add(added);
		m_aAddedDuringRun.Clear();
		for (void* removed : m_aRemovedDuringRun)
			m_oObjects.Remove(removed);
		m_aRemovedDuringRun.Clear();
		m_oObjects.Compact();
	}

	class _oCTaskSet : public oITaskSet
	{
	public:
		_oCTaskSet(oCTArrayScheduleStep& step, oSTime const& time)
			: oITaskSet(step.m_oObjects.GetSlotsCount()), m_rStep(step), m_rTime(time)
		{
		}
		void ExecuteRange(oCTaskSetPartition range, unsigned int) override
		{
			void* const* objects = m_rStep.m_oObjects.GetSlots();
			for (unsigned int i = range.m_uStart; i < range.m_uEnd; ++i)
			{
				_Prefetch(objects, i, range.m_uEnd);
				if (objects[i])
					(static_cast<T*>(objects[i])->*M)(m_rTime);
			}
		}

	private:
		oCTArrayScheduleStep& m_rStep;
		oSTime const& m_rTime;
	};

private:
	// Objects are scattered in memory and an update is short: the object a
	// few slots ahead is fetched while this one runs, so a pass does not wait
	// on memory once per object. A hole prefetches nothing harmful.
	static constexpr unsigned int c_uPrefetchDistance = 8;
	static void _Prefetch(void* const* slots, unsigned int i, unsigned int end)
	{
		if (i + c_uPrefetchDistance < end)
			__builtin_prefetch(slots[i + c_uPrefetchDistance]);
	}

	_oCScheduleObjectList m_oObjects;     // registration order
	oCTVector<void*> m_aRemovedDuringRun; // removals asked during a parallel run
	oCTVector<void*> m_aAddedDuringRun;   // registrations asked during a parallel run
	oCMutex* m_pMutex;                    // only while multi-threaded
	int m_iCursor;                        // -1 idle, -2 parallel run, 0 serial run
	bool m_bMultiThreaded;
};

// The step class each game class instantiates with its fixed priority, id and
// default multi-threading.
template <class T, void (T::*M)(oSTime const&), int Priority, unsigned int Id, bool MultiThreaded>
class oCTGameAtomArrayScheduleStep : public oCTArrayScheduleStep<T, M>
{
public:
	typedef oCTArrayScheduleStep<T, M> oTBase;
	static constexpr int c_iPriority = Priority;
	static constexpr unsigned int c_uId = Id;
	static constexpr bool c_bMultiThreaded = MultiThreaded;

	static oTBase* Register(oCScheduler& scheduler, T& object, oCTStr<char> const& name = oCTStr<char>())
	{
		return oTBase::RegisterToScheduler(scheduler, object, name, Priority, Id, MultiThreaded);
	}
	static void Unregister(oCScheduler& scheduler, T& object)
	{
		oTBase::UnregisterFromScheduler(scheduler, object, Priority, Id, MultiThreaded);
	}
};
