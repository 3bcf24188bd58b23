#pragma once
// Profiling timers. oCTimer2 accumulates the count, total, minimum and
// maximum of its measures in ticks of a ticker; timers form a tree under an
// oCRootTimer, which tells its listeners when timers join, leave or are
// renamed. Reports come as indented text or CSV. oCTimerRecorder takes
// snapshots of the mean times of selected CPU and GPU timers.
//
// Children are linked in insertion order; every traversal visits a timer's
// children from the newest to the oldest. Nothing is locked: a tree is used
// from one thread at a time.

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Containers/oIteration.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

#include <cstdint>

class oCTicker;

// Intrusive tree links. T derives from oCTHierarchyNode<T, N>.
template <class T, unsigned N = 0>
class oCTHierarchyNode
{
public:
	oCTHierarchyNode() = default;
	oCTHierarchyNode(oCTHierarchyNode const&) = delete;
	oCTHierarchyNode& operator=(oCTHierarchyNode const&) = delete;

	T* GetParent() const { return m_pParent; }
	T* GetFirstChild() const { return m_pFirstChild; }
	T* GetLastChild() const { return m_pLastChild; }
	T* GetPrevSibling() const { return m_pPrevSibling; }
	T* GetNextSibling() const { return m_pNextSibling; }
	unsigned GetChildCount() const { return m_uChildCount; }

	// Calls f(T&) on this node, then on each child subtree (newest first);
	// f answers an oRecursiveIteration::EType. Answers Stop when stopped.
	template <class F>
	oRecursiveIteration::EType Walk(F&& f)
	{
		oRecursiveIteration::EType const e = f(_Self());
		if (e == oRecursiveIteration::Stop)
			return e;
		if (e == oRecursiveIteration::SkipChildren)
			return oRecursiveIteration::Continue;
		for (T* c = m_pLastChild; c;)
		{
			oCTHierarchyNode* node = c;
			c = node->m_pPrevSibling;
			if (node->Walk(f) == oRecursiveIteration::Stop)
				return oRecursiveIteration::Stop;
		}
		return oRecursiveIteration::Continue;
	}
	oRecursiveIteration::EType WalkCall(oCTCall1<T&, oRecursiveIteration::EType> const& call)
	{
		return Walk([&call](T& t) { return call.Call(t); });
	}

protected:
	void _LinkLast(T* child)
	{
		oCTHierarchyNode* c = child;
		c->m_pParent = &_Self();
		c->m_pPrevSibling = m_pLastChild;
		c->m_pNextSibling = nullptr;
		if (m_pLastChild)
			static_cast<oCTHierarchyNode*>(m_pLastChild)->m_pNextSibling = child;
		else
			m_pFirstChild = child;
		m_pLastChild = child;
		++m_uChildCount;
	}
	void _Unlink(T* child)
	{
		oCTHierarchyNode* c = child;
		if (c->m_pPrevSibling)
			static_cast<oCTHierarchyNode*>(c->m_pPrevSibling)->m_pNextSibling = c->m_pNextSibling;
		else
			m_pFirstChild = c->m_pNextSibling;
		if (c->m_pNextSibling)
			static_cast<oCTHierarchyNode*>(c->m_pNextSibling)->m_pPrevSibling = c->m_pPrevSibling;
		else
			m_pLastChild = c->m_pPrevSibling;
		c->m_pParent = c->m_pPrevSibling = c->m_pNextSibling = nullptr;
		--m_uChildCount;
	}

private:
	T& _Self() { return *oListOwnerOf<T>(this); }

	T* m_pPrevSibling = nullptr;
	T* m_pNextSibling = nullptr;
	T* m_pParent = nullptr;
	unsigned m_uChildCount = 0;
	T* m_pFirstChild = nullptr;
	T* m_pLastChild = nullptr;
};

class oITimer
{
public:
	virtual void GetHierarchicalName(oCTString<char>& text) const = 0;
	virtual double GetMeanTimeMicroSeconds() const = 0;

protected:
	~oITimer() = default;
};

class oCTimer2ReportFormat
{
public:
	bool m_bCsv = false;
};

class oCRootTimer;

class oCTimer2 : public oITimer, public oCTHierarchyNode<oCTimer2, 0u>
{
public:
	oCTimer2();
	explicit oCTimer2(oCTStr<char> const& name);
	// Joins the parent as its newest child.
	oCTimer2(oCTStr<char> const& name, oCTimer2& parent);
	// Leaves the parent; the children are detached, not destroyed.
	virtual ~oCTimer2();

	void AddChild(oCTimer2& child);
	void RemoveChild(oCTimer2& child);
	oCRootTimer const* GetRootTimer() const;
	oCRootTimer* GrabRootTimer();

	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name);
	oCTimer2* FindByName(oCTStr<char> const& name);

	void SetTicker(oCTicker const& ticker) { m_pTicker = &ticker; }
	oCTicker const& GetTicker() const { return *m_pTicker; }

	void Start();
	// Elapsed ticks of the measure.
	uint64_t Stop();
	void Clear();
	void ClearAll();
	// With a count of 0 the timer is cleared: no measures.
	void SetMeasuresFromMean(uint64_t mean, unsigned count);
	void SetMeasuresFromSum(uint64_t total, unsigned count);

	unsigned GetCount() const { return m_uCount; }
	uint64_t GetTotal() const { return m_uTotal; }
	uint64_t GetMin() const { return m_uMin; }
	uint64_t GetMax() const { return m_uMax; }
	uint64_t GetMeanTicks() const { return m_uCount ? m_uTotal / m_uCount : 0; }
	unsigned GetExecutionIndex() const { return m_uExecutionIndex; }
	bool IsRootTimer() const { return m_bRoot; }

	double GetTicksMicroSeconds(uint64_t ticks) const;
	double GetMeanTimeMicroSeconds() const override;
	// Sets text to the names from the top down, joined by '>' (Root>Frame>Render).
	void GetHierarchicalName(oCTString<char>& text) const override;

	// Appends the report of this timer and every timer below it.
	void BuildString(oCTString<char>& text, oCTimer2ReportFormat const& format) const;
	void LogString(oCTimer2ReportFormat const& format) const {}

	static unsigned ms_uExecutionCounter;

protected:
	bool m_bRoot = false;

private:
	oCTimer2 const* _GetTop() const;
	void _Announce(oCTimer2& timer, bool added);

	oCTString<char> m_sName;
	oCTicker const* m_pTicker;
	unsigned m_uCount = 0;
	uint64_t m_uTotal = 0;
	uint64_t m_uMin = ~uint64_t(0);
	uint64_t m_uMax = 0;
	uint64_t m_uStart = 0;
	unsigned m_uExecutionIndex = 0;
};

class oIRootTimerListener : public oCTNodeListNode<oIRootTimerListener>
{
public:
	virtual ~oIRootTimerListener() = default;
	virtual void OnTimerAdded(oCTimer2& timer) {}
	virtual void OnTimerRemoving(oCTimer2& timer) {}
	virtual void OnTimerNameChanged(oCTimer2& timer) {}
};

class oCRootTimer : public oCTimer2
{
public:
	oCRootTimer();
	~oCRootTimer() override;

	// Listeners are not owned.
	void AddListener(oIRootTimerListener& listener);
	void RemoveListener(oIRootTimerListener& listener);

	void _NotifyAdded(oCTimer2& timer);
	void _NotifyRemoving(oCTimer2& timer);
	void _NotifyNameChanged(oCTimer2& timer);

private:
	oCTNodeList<oIRootTimerListener> m_oListeners;
};

struct oCTimerRecording
{
	oCTString<char> m_sName;
	double m_dMeanMicroSeconds = 0.0;
};

struct oCTimerSnapshot
{
	oCTString<char> m_sName;
	oCTVector<oCTimerRecording> m_aRecordings;
	void debugLog() const {}
};

class oCTimerRecorder
{
public:
	// Timers are not owned.
	void addCpuTimer(oITimer& timer) { m_apCpuTimers.AddCopy(&timer); }
	void addGpuTimer(oITimer& timer) { m_apGpuTimers.AddCopy(&timer); }
	// One recording per CPU timer, then per GPU timer, in insertion order.
	oCTimerSnapshot record(oCTStr<char> const& name) const;

private:
	oCTVector<oITimer*> m_apCpuTimers;
	oCTVector<oITimer*> m_apGpuTimers;
};
