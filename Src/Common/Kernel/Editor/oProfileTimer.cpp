/*
 * Measures spans in ticks, keeps count, total, minimum and maximum per timer, and reports the
 * means of a whole tree of timers. Start stores a tick reading and Stop adds the difference to the
 * statistics, so the two come in pairs on the same ticker. Linking, unlinking and renaming go up
 * to the topmost timer and, when that is a root, on to its listeners; a tree without a root
 * changes silently. Reports and the recorder read the accumulated means and leave the measures as
 * they are.
 */
#include "Kernel/Editor/oProfileTimer.h"

#include "Kernel/Runtime/oTime.h"

#include <cinttypes>

// Shared by all timers of the process, not kept per tree: starting any root begins the numbering
// again.
unsigned oCTimer2::ms_uExecutionCounter = 0;

oCTimer2::oCTimer2() : m_sName("Unnamed"), m_pTicker(&oCTicker::Main) {}

oCTimer2::oCTimer2(oCTStr<char> const& name) : m_sName(name), m_pTicker(&oCTicker::Main) {}

oCTimer2::oCTimer2(oCTStr<char> const& name, oCTimer2& parent) : m_sName(name), m_pTicker(&oCTicker::Main)
{
	parent.AddChild(*this);
}

oCTimer2::~oCTimer2()
{
	// Leaving through RemoveChild announces the whole subtree while it is still linked, so
	// listeners hear of the children before they are detached below.
	if (oCTimer2* parent = GetParent())
		parent->RemoveChild(*this);
	// The children were announced as leaving with this timer; unlink them quietly.
	while (oCTimer2* child = GetLastChild())
		_Unlink(child);
}

oCTimer2 const* oCTimer2::_GetTop() const
{
	oCTimer2 const* t = this;
	while (t->GetParent())
		t = t->GetParent();
	return t;
}

oCRootTimer const* oCTimer2::GetRootTimer() const
{
	oCTimer2 const* top = _GetTop();
	return top->m_bRoot ? static_cast<oCRootTimer const*>(top) : nullptr;
}

oCRootTimer* oCTimer2::GrabRootTimer()
{
	return const_cast<oCRootTimer*>(GetRootTimer());
}

void oCTimer2::_Announce(oCTimer2& timer, bool added)
{
	oCRootTimer* root = GrabRootTimer();
	if (!root)
		return;
	timer.Walk([root, added](oCTimer2& t) {
		if (added)
			root->_NotifyAdded(t);
		else
			root->_NotifyRemoving(t);
		return oRecursiveIteration::Continue;
	});
}

void oCTimer2::AddChild(oCTimer2& child)
{
	if (&child == this || child.GetParent() == this)
		return;
	// A timer has one parent, so it leaves the old one first, and listeners get a removal followed
	// by an addition.
	if (oCTimer2* old = child.GetParent())
		old->RemoveChild(child);
	_LinkLast(&child);
	_Announce(child, true);
}

void oCTimer2::RemoveChild(oCTimer2& child)
{
	if (child.GetParent() != this)
		return;
	// Announced before unlinking, so a listener can still ask the timer for its parent and its
	// full name.
	_Announce(child, false);
	_Unlink(&child);
}

void oCTimer2::SetName(oCTStr<char> const& name)
{
	m_sName = name;
	if (oCRootTimer* root = GrabRootTimer())
		root->_NotifyNameChanged(*this);
}

oCTimer2* oCTimer2::FindByName(oCTStr<char> const& name)
{
	oCTimer2* found = nullptr;
	Walk([&found, &name](oCTimer2& t) {
		if (!t.m_sName.Equals(name))
			return oRecursiveIteration::Continue;
		found = &t;
		return oRecursiveIteration::Stop;
	});
	return found;
}

void oCTimer2::Start()
{
	// A root starts a new round: it gets index 0 and the timers started after it get 1, 2 and so
	// on, which records their start order.
	if (m_bRoot)
		ms_uExecutionCounter = 0;
	m_uExecutionIndex = ms_uExecutionCounter++;
	m_uStart = m_pTicker->Measure();
}

uint64_t oCTimer2::Stop()
{
	uint64_t const elapsed = m_pTicker->Measure() - m_uStart;
	++m_uCount;
	m_uTotal += elapsed;
	if (elapsed < m_uMin)
		m_uMin = elapsed;
	if (elapsed > m_uMax)
		m_uMax = elapsed;
	return elapsed;
}

void oCTimer2::Clear()
{
	m_uCount = 0;
	m_uTotal = 0;
	m_uMin = ~uint64_t(0);
	m_uMax = 0;
}

void oCTimer2::ClearAll()
{
	Walk([](oCTimer2& t) {
		t.Clear();
		return oRecursiveIteration::Continue;
	});
}

void oCTimer2::SetMeasuresFromMean(uint64_t mean, unsigned count)
{
	if (count == 0)
	{
		Clear();
		return;
	}
	m_uCount = count;
	m_uTotal = mean * count;
	m_uMin = m_uMax = mean;
}

void oCTimer2::SetMeasuresFromSum(uint64_t total, unsigned count)
{
	// No measures have no mean.
	if (count == 0)
	{
		Clear();
		return;
	}
	m_uCount = count;
	m_uTotal = total;
	// Single measures are unknown here, so both ends take the mean, rounded down: a total of 10
	// over 4 gives 2.
	m_uMin = m_uMax = total / count;
}

double oCTimer2::GetTicksMicroSeconds(uint64_t ticks) const
{
	return m_pTicker->TicksToSeconds(ticks) * 1000000.0;
}

double oCTimer2::GetMeanTimeMicroSeconds() const
{
	return GetTicksMicroSeconds(GetMeanTicks());
}

void oCTimer2::GetHierarchicalName(oCTString<char>& text) const
{
	if (GetParent())
	{
		GetParent()->GetHierarchicalName(text);
		text += ">";
		text += m_sName;
	}
	else
		text = m_sName;
}

void oCTimer2::BuildString(oCTString<char>& text, oCTimer2ReportFormat const& format) const
{
	oCTimer2* self = const_cast<oCTimer2*>(this);
	if (format.m_bCsv)
	{
		text += "Name;Time (us);Percent;Count\n";
		// Cut to whole microseconds; a top mean below 1 us gives 0, and the shares are then
		// written as 0. Otherwise a timer of 250 us under a top of 1000 us gets 0.25.
		int const topUs = int(GetMeanTimeMicroSeconds());
		oCTString<char> name;
		self->Walk([&text, &name, topUs](oCTimer2& t) {
			t.GetHierarchicalName(name);
			text += name;
			text += ";";
			double const us = t.GetMeanTimeMicroSeconds();
			double const share = topUs != 0 ? us / double(topUs) : 0.0;
			text.AddPrint("%5d;%f;%4d\n", int(us), share, int(t.m_uCount));
			return oRecursiveIteration::Continue;
		});
		return;
	}
	self->Walk([&text, this](oCTimer2& t) {
		unsigned depth = 0;
		// Depth counts from the reporting timer, not from the root, so the report of a subtree
		// starts at the left edge.
		for (oCTimer2 const* p = &t; p != this; p = p->GetParent())
			++depth;
		for (unsigned i = 0; i < depth; ++i)
			text += "    ";
		if (oCTimer2 const* parent = t.GetParent())
		{
			// Taken from the direct parent: a mean of 50 ticks under 200 gives 25. A parent mean
			// of 0 would divide by zero, so the number is left blank.
			uint64_t const parentMean = parent->GetMeanTicks();
			if (parent->m_uCount == 0 || parentMean < 1)
				text += "(   %)";
			else
				text.AddPrint("(% 3d%%)", int(t.GetMeanTicks() * 100 / parentMean));
		}
		text += t.m_sName;
		text.AddPrint("(% 5d us)(% 4d) : ", int(t.GetMeanTimeMicroSeconds()), int(t.m_uCount));
		text += "\r\n";
		return oRecursiveIteration::Continue;
	});
}

// --- root ---------------------------------------------------------------------

oCRootTimer::oCRootTimer() : oCTimer2("Root")
{
	m_bRoot = true;
}

oCRootTimer::~oCRootTimer()
{
	// From here on the tree has no root to announce anything to.
	m_bRoot = false;
	m_oListeners.RemoveAll();
}

void oCRootTimer::AddListener(oIRootTimerListener& listener)
{
	// Asks the listener itself, so one that already sits in a list is not linked a second time.
	if (!listener.IsInList())
		m_oListeners.InsertLast(&listener);
}

void oCRootTimer::RemoveListener(oIRootTimerListener& listener)
{
	if (m_oListeners.Contains(&listener))
		m_oListeners.Remove(&listener);
}

void oCRootTimer::_NotifyAdded(oCTimer2& timer)
{
	for (oIRootTimerListener* p = m_oListeners.GetFirst(); p; p = oCTNodeList<oIRootTimerListener>::GetNext(p))
		p->OnTimerAdded(timer);
}

void oCRootTimer::_NotifyRemoving(oCTimer2& timer)
{
	for (oIRootTimerListener* p = m_oListeners.GetFirst(); p; p = oCTNodeList<oIRootTimerListener>::GetNext(p))
		p->OnTimerRemoving(timer);
}

void oCRootTimer::_NotifyNameChanged(oCTimer2& timer)
{
	for (oIRootTimerListener* p = m_oListeners.GetFirst(); p; p = oCTNodeList<oIRootTimerListener>::GetNext(p))
		p->OnTimerNameChanged(timer);
}

// --- recorder -------------------------------------------------------------------

oCTimerSnapshot oCTimerRecorder::record(oCTStr<char> const& name) const
{
	oCTimerSnapshot snapshot;
	snapshot.m_sName = name;
	for (oCTVector<oITimer*> const* list : {&m_apCpuTimers, &m_apGpuTimers})
		for (oITimer* timer : *list)
		{
			oCTimerRecording& r = snapshot.m_aRecordings.Add();
			timer->GetHierarchicalName(r.m_sName);
			r.m_dMeanMicroSeconds = timer->GetMeanTimeMicroSeconds();
		}
	return snapshot;
}
