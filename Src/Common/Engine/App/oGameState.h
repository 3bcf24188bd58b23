#pragma once
// oIGameState: a node of the game-state stack (menus, the play state, the
// root state, intro screens, modal messages). oCGameStateStack: the game's
// stack of at most 64 states, bottom first, which owns the states pushed on
// it and drives them once a frame from the bottom up:
//
//     state.DoUpdate: pending child push -> PreUpdate -> child (or pop it)
//                     -> PostUpdate -> own pop
//
// so every PreUpdate runs bottom to top and every PostUpdate top to bottom.
// A state acts (pushes its pending child, is popped) only while it holds
// the focus or the UI window manager has a modal window; a state asked to
// pop stays until it can act. A push beyond 64 states is refused (the state
// is destroyed unentered), so is a push of a state already on the stack (it
// stays where it is) and a pop of an empty stack: each answers false.
//
//     class oCMyMenuGs : public oIGameState { ... OnEnter ... PreUpdate ... };
//     game.GetStateStack().Push(time, *new oCMyMenuGs);
//     ...
//     AskPopThisStateRec(); // popped in this frame's update when it can act
//
// Everything runs on the main thread.

#include "Engine/App/oGameStateInputKeyAction.h"
#include "Kernel/Containers/oList.h"
#include "Math/Geometry/oInterval.h"
#include "Reflection/oRegisterClass.h"

class oIGame;
class oCGameStateStack;
class oCUIWindowMgr;
class oCUIDesktop;
class oIIncomingNetworkMessage;
struct oSTime;

class oIGameState
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIGameState, 0x0000169E)

public:
	oIGameState() = default;
	virtual ~oIGameState();
	oIGameState(oIGameState const&) = delete;
	oIGameState& operator=(oIGameState const&) = delete;

	virtual bool OnAskedBruteExit() { return true; }
	// Adds the state's own key actions to the input module, in list order.
	virtual void OnEnter(oSTime const& time);
	// Removes them.
	virtual void OnExit(oSTime const& time);
	virtual void OnChildPushing(oSTime const&) {}
	virtual void OnChildPushed(oSTime const&) {}
	virtual void OnChildPoping(oSTime const&) {}
	virtual void OnChildPoped(oSTime const&) {}
	// Restores the cursor mode saved when the focus came (when a wish is set).
	virtual void OnLooseFocus(oSTime const& time);
	// Saves the cursor mode and applies the wish: shown for true, hidden for
	// false, untouched while undefined.
	virtual void OnGainFocus(oSTime const& time);
	virtual void PreUpdate(oSTime const&) {}
	virtual void PostUpdate(oSTime const&) {}
	virtual void OnIncomingMessage(oIIncomingNetworkMessage&) {}
	virtual void OnGameStopping() {}

	// One frame of this state and, through it, of every state above.
	void DoUpdate(oSTime const& time);

	// Records the child to push. A later request replaces an earlier one not
	// yet pushed, which is destroyed (nobody else owns it).
	void AskPushChildState(oIGameState& state);
	oIGameState* GetPendingChildState() const { return m_pPendingChild; }
	// At once, with the game's stored time; false when the stack refused it.
	bool PushChildState(oIGameState& state);
	bool PushChildState(oIGameState& state, oSTime const&) { return PushChildState(state); }
	// Every descendant and then this state ask to pop.
	void AskPopThisStateRec();
	// This state alone asks to pop: it goes once it is the top again.
	void AskPopThisState() { m_bPopRequested = true; }
	// The same from the child up.
	void AskPopChildStateRec();
	// Pop requested, or the engine must terminate.
	bool AskedForPop() const;
	// The focus flag; without it and with modal true, whether the UI window
	// manager holds a modal window.
	bool HasFocus(bool modal) const;
	void SetFocus(bool focus, oSTime const& time);

	// Nearest ancestor of exactly / kind of the class; null when none.
	oIGameState* FindFirstParentState(oIMetaClass const& meta) const;
	oIGameState* FindFirstParentStateOfKind(oIMetaClass const& meta) const;

	oIGameState* GetParentState() const { return m_pParent; }
	oIGameState* GetChildState() const { return m_pChild; }
	oCGameStateStack* GetStack() const { return m_pStack; }
	oIGame* GetGame() const { return m_pGame; }
	oCUIWindowMgr* GetUiMgr() const;
	oCUIDesktop* GetDesktop() const;

	// The cursor while the state has the focus: true shown, false hidden.
	void SetCursorWish(oCTriBool wish) { m_oCursorWish = wish; }
	oCTriBool GetCursorWish() const { return m_oCursorWish; }

	// The state's own key actions (each links itself in while it exists).
	oCGameStateInputKeyAction::oCList& GrabKeyActions() { return m_oKeyActions; }

	// Used by the stack.
	void SetChildState(oIGameState* child) { m_pChild = child; }
	void _SetParentState(oIGameState* parent) { m_pParent = parent; }
	void _SetStack(oCGameStateStack* stack, oIGame* game)
	{
		m_pStack = stack;
		m_pGame = game;
	}

protected:
	// Whether the state may act: focus, or a modal window.
	bool _CanAct() const { return HasFocus(true); }

private:
	friend class oCGameStateStack;
	void _AddKeyActions();
	void _RemoveKeyActions();

	oIGameState* m_pParent = nullptr;
	oIGameState* m_pChild = nullptr;
	oCGameStateStack* m_pStack = nullptr;
	oIGame* m_pGame = nullptr;
	oIGameState* m_pPendingChild = nullptr;
	bool m_bPopRequested = false;
	bool m_bHasFocus = false;
	int m_iSavedCursorMode = 1;
	oCTriBool m_oCursorWish;
	oCGameStateInputKeyAction::oCList m_oKeyActions;
};

class oCGameStateStack
{
public:
	static constexpr unsigned int c_uMaxStates = 64;

	explicit oCGameStateStack(oIGame& game) : m_pGame(&game) {}
	// The game empties the stack before it goes (ExitGame); states still on
	// it are destroyed without hearing OnExit.
	~oCGameStateStack();
	oCGameStateStack(oCGameStateStack const&) = delete;
	oCGameStateStack& operator=(oCGameStateStack const&) = delete;

	// Enters the state on top. Refused with false and an error, the stack
	// unchanged: a state already on the stack (it stays there, untouched),
	// and a push beyond 64 states (the state destroyed, unentered).
	bool Push(oSTime const& time, oIGameState& state);
	// With the game's stored time.
	bool Push(oIGameState& state);
	// Exits and destroys the top state; false (with an error) when empty.
	bool Pop(oSTime const& time);
	bool Pop();
	// Top first, until empty.
	void PopAll(oSTime const& time);
	void PopAll();
	void StoppingGame();
	void Update(oSTime const& time);

	oIGameState* FindTopMost(oIMetaClass const& meta) const;
	oIGameState* FindTopMostOfKind(oIMetaClass const& meta) const;

	unsigned int GetCount() const { return m_uCount; }
	bool IsEmpty() const { return m_uCount == 0; }
	oIGameState* GetTop() const { return m_uCount ? m_apStates[m_uCount - 1] : nullptr; }
	oIGameState* GetBottom() const { return m_uCount ? m_apStates[0] : nullptr; }
	oIGameState* GetAt(unsigned int index) const { return index < m_uCount ? m_apStates[index] : nullptr; }
	oIGame& GrabGame() const { return *m_pGame; }

private:
	bool _Contains(oIGameState const& state) const;

	unsigned int m_uCount = 0;
	oIGameState* m_apStates[c_uMaxStates] = {};
	oIGame* m_pGame;
};
