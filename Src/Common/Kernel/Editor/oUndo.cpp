/*
 * Runs editor actions, keeps the successful ones in order and takes them back a step at a time.
 * The history owns its actions: an entry leaves through _RemoveAt, which tells the listeners and
 * then deletes it. Execute runs an action, then closes the step with a stop point and trims old
 * steps; ExecuteNoStopPoint leaves the step open so that several actions can form one. Undo drops
 * what it takes back, so there is no redo.
 */
#include "Kernel/Editor/oUndo.h"

oCTString<char> oIUndoAction::Stringize()
{
	return oCTString<char>(GetActionName());
}

oCTStr<char> oIUndoAction::GetActionIcon() const
{
	return IsStopPoint() ? oCTStr<char>("Editor/Icon/16-square-red.png") : oCTStr<char>("Editor/Icon/info-16.png");
}

oCUndoActionProcessor::~oCUndoActionProcessor()
{
	ClearActions();
}

template <class F>
void oCUndoActionProcessor::_Notify(F notify, oIUndoAction& action)
{
	// A listener may leave the list from its notification: take the next one first.
	for (oIUndoProcessorListener* p = m_oListeners.GetFirst(); p;)
	{
		oIUndoProcessorListener* next = oCTNodeList<oIUndoProcessorListener>::GetNext(p);
		(p->*notify)(*this, action);
		p = next;
	}
}

void oCUndoActionProcessor::AddListener(oIUndoProcessorListener& listener)
{
	if (!listener.IsInList())
		m_oListeners.InsertLast(&listener);
}

void oCUndoActionProcessor::RemoveListener(oIUndoProcessorListener& listener)
{
	if (m_oListeners.Contains(&listener))
		m_oListeners.Remove(&listener);
}

void oCUndoActionProcessor::_RemoveAt(unsigned index)
{
	oIUndoAction* action = m_apHistory[index];
	// Listeners get the action while it is still in the history and alive; it is deleted last.
	_Notify(&oIUndoProcessorListener::OnActionRemoving, *action);
	m_apHistory.Remove(index);
	delete action;
}

// Oldest first.
void oCUndoActionProcessor::_RemoveRange(unsigned first, unsigned count)
{
	for (unsigned i = 0; i < count; ++i)
		_RemoveAt(first);
}

void oCUndoActionProcessor::RemoveAction(oIUndoAction& action)
{
	unsigned index = 0;
	if (m_apHistory.Find(&action, &index))
		_RemoveAt(index);
}

bool oCUndoActionProcessor::ExecuteNoStopPoint(oIUndoAction* action)
{
	if (!action)
		return false;
	action->m_pProcessor = this;
	unsigned const n = m_apHistory.GetLength();
	// In the history before Do runs, so actions that Do itself executes land after it and are
	// undone before it.
	m_apHistory.AddCopy(action);
	_Notify(&oIUndoProcessorListener::OnActionAdded, *action);

	bool const ok = action->Do();
	_Notify(&oIUndoProcessorListener::OnActionDone, *action);

	if (ok)
	{
		if (n > 0 && action->TryIntegrate(*m_apHistory[n - 1]))
		{
			_RemoveAt(n - 1);
			_Notify(&oIUndoProcessorListener::OnActionModified, *action);
		}
	}
	else
	{
		// The action and whatever its Do added, newest first.
		while (m_apHistory.GetLength() > n)
			_RemoveAt(m_apHistory.GetLength() - 1);
	}
	return ok;
}

bool oCUndoActionProcessor::Execute(oIUndoAction* action)
{
	// Restored rather than cleared, so a nested Execute does not end the executing state of the
	// outer one.
	bool const wasExecuting = m_bExecuting;
	m_bExecuting = true;
	bool const ok = ExecuteNoStopPoint(action);
	if (ok)
		AddStopPoint();
	m_bExecuting = wasExecuting;
	return ok;
}

void oCUndoActionProcessor::AddStopPoint()
{
	if (m_apHistory.IsEmpty() || m_apHistory.GetLast()->IsStopPoint())
		return;
	ExecuteNoStopPoint(new oCStopPointUndoAction);
	RemoveSurplusHistory();
}

bool oCUndoActionProcessor::Undo()
{
	if (m_apHistory.IsEmpty())
		return false;
	oIUndoAction* last = m_apHistory.GetLast();
	// With A, stop, B, C, stop this removes the last stop, then C and B, and ends at the stop
	// after A.
	if (last->IsStopPoint())
	{
		last->Undo();
		_Notify(&oIUndoProcessorListener::OnActionUndone, *last);
		_RemoveAt(m_apHistory.GetLength() - 1);
	}
	while (!m_apHistory.IsEmpty() && !m_apHistory.GetLast()->IsStopPoint())
	{
		last = m_apHistory.GetLast();
		last->Undo();
		_Notify(&oIUndoProcessorListener::OnActionUndone, *last);
		_RemoveAt(m_apHistory.GetLength() - 1);
	}
	return true;
}

void oCUndoActionProcessor::ClearActions()
{
	while (!m_apHistory.IsEmpty())
		_RemoveAt(m_apHistory.GetLength() - 1);
}

void oCUndoActionProcessor::RemoveSurplusHistory()
{
	unsigned uSteps = 0;
	uint64_t uSize = 0;
	for (unsigned i = m_apHistory.GetLength(); i-- > 0;)
	{
		oIUndoAction const* action = m_apHistory[i];
		uSize += action->GetMemorySize();
		// Limits are tested at stop points, so whole steps go. With a depth of 2 and A, stop, B,
		// stop, C, stop, the third stop from the end exceeds it and A goes with its stop. A step's
		// own actions are added after its stop is tested, so a big newest step does not remove
		// itself.
		if (!action->IsStopPoint())
			continue;
		++uSteps;
		if (uSteps > m_uHistoryDepthMax || uSize > m_uHistorySizeMax)
		{
			_RemoveRange(0, i + 1);
			return;
		}
	}
}

void oCUndoActionProcessor::SetHistoryDepthMax(unsigned depth)
{
	bool const smaller = depth < m_uHistoryDepthMax;
	m_uHistoryDepthMax = depth;
	if (smaller)
		RemoveSurplusHistory();
}

void oCUndoActionProcessor::SetHistorySizeMax(uint64_t bytes)
{
	bool const smaller = bytes < m_uHistorySizeMax;
	m_uHistorySizeMax = bytes;
	if (smaller)
		RemoveSurplusHistory();
}
