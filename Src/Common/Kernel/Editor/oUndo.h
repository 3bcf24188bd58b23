#pragma once
// Undo history of the editor tools.
//
// An oIUndoAction does and undoes one change. oCUndoActionProcessor executes
// actions, owns them from then on, groups them into undo steps separated by
// stop points, merges an action into the previous one when the action
// accepts it (TryIntegrate), keeps the history within a depth (in steps) and
// a memory budget, and tells its listeners about every change.

#include "Kernel/Containers/oList.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

#include <cstdint>

class oCUndoActionProcessor;

inline constexpr oCTStr<char> c_sStopPointUndoActionName{"oCStopPointUndoAction", "", 21, true, true};

class oIUndoAction
{
public:
	oIUndoAction() = default;
	oIUndoAction(oIUndoAction const&) = delete;
	oIUndoAction& operator=(oIUndoAction const&) = delete;
	virtual ~oIUndoAction() = default;

	// Default: the action name.
	virtual oCTString<char> Stringize();
	virtual oCTStr<char> GetActionName() const = 0;
	virtual oCTStr<char> GetActionIcon() const;
	virtual uint64_t GetMemorySize() const { return 16; }
	virtual bool Do() = 0;
	virtual void Undo() = 0;
	// True when this action absorbs the previous one, which is then removed.
	virtual bool TryIntegrate(oIUndoAction const& previous) { return false; }

	bool IsStopPoint() const { return GetActionName().Equals(c_sStopPointUndoActionName); }
	oCUndoActionProcessor* GetProcessor() const { return m_pProcessor; }

private:
	friend class oCUndoActionProcessor;
	oCUndoActionProcessor* m_pProcessor = nullptr;
};

class oCStopPointUndoAction final : public oIUndoAction
{
public:
	oCTString<char> Stringize() override { return oCTString<char>("StopPoint"); }
	oCTStr<char> GetActionName() const override { return c_sStopPointUndoActionName; }
	bool Do() override { return true; }
	void Undo() override {}
};

class oIUndoProcessorListener : public oCTNodeListNode<oIUndoProcessorListener>
{
public:
	virtual ~oIUndoProcessorListener() = default;
	virtual void OnActionAdded(oCUndoActionProcessor& processor, oIUndoAction& action) {}
	// Before the action is deleted.
	virtual void OnActionRemoving(oCUndoActionProcessor& processor, oIUndoAction& action) {}
	virtual void OnActionDone(oCUndoActionProcessor& processor, oIUndoAction& action) {}
	virtual void OnActionUndone(oCUndoActionProcessor& processor, oIUndoAction& action) {}
	virtual void OnActionModified(oCUndoActionProcessor& processor, oIUndoAction& action) {}
};

class oCUndoActionProcessor
{
public:
	static constexpr unsigned c_uDefaultHistoryDepthMax = 20;
	static constexpr uint64_t c_uDefaultHistorySizeMax = 209715200; // 200 MiB

	oCUndoActionProcessor() = default;
	oCUndoActionProcessor(oCUndoActionProcessor const&) = delete;
	oCUndoActionProcessor& operator=(oCUndoActionProcessor const&) = delete;
	// Removes and deletes every remaining action; listeners should have left.
	~oCUndoActionProcessor();

	// Both take ownership of the action; a failed action is deleted. Execute
	// closes the undo step with a stop point when the action succeeds.
	bool Execute(oIUndoAction* action);
	bool ExecuteNoStopPoint(oIUndoAction* action);
	void AddStopPoint();
	// Undoes one step; false when the history is empty.
	bool Undo();
	void ClearActions();
	void RemoveSurplusHistory();
	void SetHistoryDepthMax(unsigned depth);
	void SetHistorySizeMax(uint64_t bytes);
	unsigned GetHistoryDepthMax() const { return m_uHistoryDepthMax; }
	uint64_t GetHistorySizeMax() const { return m_uHistorySizeMax; }
	bool IsExecuting() const { return m_bExecuting; }

	oCTVector<oIUndoAction*> const& GetHistory() const { return m_apHistory; }

	// Listeners are not owned.
	void AddListener(oIUndoProcessorListener& listener);
	void RemoveListener(oIUndoProcessorListener& listener);
	oCTNodeList<oIUndoProcessorListener> const& GetListeners() const { return m_oListeners; }

	// The action must be in the history.
	void RemoveAction(oIUndoAction& action);

private:
	void _RemoveAt(unsigned index);
	void _RemoveRange(unsigned first, unsigned count);
	template <class F> void _Notify(F notify, oIUndoAction& action);

	oCTNodeList<oIUndoProcessorListener> m_oListeners;
	oCTVector<oIUndoAction*> m_apHistory;
	unsigned m_uHistoryDepthMax = c_uDefaultHistoryDepthMax;
	uint64_t m_uHistorySizeMax = c_uDefaultHistorySizeMax;
	bool m_bExecuting = false;
};
