/*
 * Keeps game states on a stack where each one is the child of the state below it. The stack
 * updates only the bottom state, and DoUpdate passes the update on from parent to child. The Ask
 * methods merely record a wish, which DoUpdate carries out once _CanAct allows it, whereas Push
 * and Pop act at once. The stack owns its states: a popped state is destroyed, so pointers to it
 * must not be kept.
 */
#include "Engine/App/oGameState.h"

#include "Engine/App/oGame.h"
#include "Engine/App/oIEngine.h"
#include "Kernel/Platform/oPlatform.h"

#include <cstdio>

oREGISTER_CLASS(oIGameState)

void oIGameState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/state.png"));
	// Abstract: only the concrete state classes below it are made.
	meta.AddFlags(oSMetaFlags::Abstract);
}

namespace
{
	bool oEngineMustTerminate()
	{
		oIEngine const* engine = oIEngine::GetSingleton();
		return engine && engine->MustTerminate();
	}

	// States are created through their metaclass; so they go.
	void oDestroyGameState(oIGameState& state) { state.GetMetaClass()->DestroyObject(&state); }
}

// --- state ---------------------------------------------------------------------------

oIGameState::~oIGameState()
{
	// Actions normally go before their state; one left behind is unlinked so
	// that it never reaches a dead list.
	while (oCGameStateInputKeyAction* action = m_oKeyActions.GetFirst())
		m_oKeyActions.Remove(action);
	// A child that was asked for but never pushed still belongs to this state.
	if (m_pPendingChild)
		oDestroyGameState(*m_pPendingChild);
}

void oIGameState::AskPushChildState(oIGameState& state)
{
	// Takes ownership, and only one child can wait: a second request destroys the first. Asking
	// again with the same state must not destroy it, hence the comparison.
	if (m_pPendingChild && m_pPendingChild != &state)
		oDestroyGameState(*m_pPendingChild);
	m_pPendingChild = &state;
}

void oIGameState::OnEnter(oSTime const&) { _AddKeyActions(); }

void oIGameState::OnExit(oSTime const&) { _RemoveKeyActions(); }

void oIGameState::OnGainFocus(oSTime const&)
{
	// Saved at each gain of focus, so the loss of focus brings back the mode that was in force
	// just before.
	m_iSavedCursorMode = int(oPlatform::GetCursorVisibilityMode());
	if (!m_oCursorWish.IsUndefined())
		oPlatform::SetCursorVisibilityMode(m_oCursorWish.IsTrue() ? oPlatform::oCursorVisibilityMode::Normal : oPlatform::oCursorVisibilityMode::Fixed);
}

void oIGameState::OnLooseFocus(oSTime const&)
{
	if (!m_oCursorWish.IsUndefined())
		oPlatform::SetCursorVisibilityMode(oPlatform::oCursorVisibilityMode::EType(m_iSavedCursorMode));
}

bool oIGameState::PushChildState(oIGameState& state)
{
	if (m_pStack == nullptr)
	{
		fprintf(stderr, "Game state: a child was pushed on a state that is not on a stack\n");
		// The caller has handed the state over, so it is destroyed here rather than leaked.
		oDestroyGameState(state);
		return false;
	}
	return m_pStack->Push(state);
}

// Only marks this state and its descendants; the pops follow in later DoUpdate calls.
void oIGameState::AskPopThisStateRec()
{
	AskPopChildStateRec();
	m_bPopRequested = true;
}

void oIGameState::AskPopChildStateRec()
{
	// The descendants, nearest first; none of them asks again for its own child.
	for (oIGameState* state = m_pChild; state; state = state->m_pChild)
		state->m_bPopRequested = true;
}

// Once the engine must terminate, every state counts as asking for its pop, which empties the
// stack without separate requests.
bool oIGameState::AskedForPop() const { return m_bPopRequested || oEngineMustTerminate(); }

// With modal set, a state without focus also counts as focused while the engine has a top modal
// window.
bool oIGameState::HasFocus(bool modal) const
{
	if (m_bHasFocus || !modal)
		return m_bHasFocus;
	oIEngine const* engine = oIEngine::GetSingleton();
	return engine && engine->HasTopModalWindow();
}

void oIGameState::SetFocus(bool focus, oSTime const& time)
{
	if (m_bHasFocus == focus)
		return;
	// Stored before the callbacks, so HasFocus already gives the new value inside them.
	m_bHasFocus = focus;
	if (focus)
		OnGainFocus(time);
	else
		OnLooseFocus(time);
}

void oIGameState::DoUpdate(oSTime const& time)
{
	if (m_pPendingChild && _CanAct())
	{
		oIGameState* const child = m_pPendingChild;
		// Cleared before the push: the child may be destroyed by it, and this state must not still
		// hold it as its own.
		m_pPendingChild = nullptr;
		PushChildState(*child);
	}
	PreUpdate(time);
	if (oIGameState* const child = m_pChild)
	{
		// Pop removes the top of the stack, which need not be this child. With A, B and C stacked
		// and only B asking, A's update first pops C, and the next one pops B.
		if (child->AskedForPop() && child->_CanAct())
			m_pStack->Pop(time);
		else
			child->DoUpdate(time);
	}
	PostUpdate(time);
	// This may destroy the state itself, so nothing after it may touch a member. It is also how
	// the bottom state goes, having no parent to pop it.
	if (_CanAct() && AskedForPop() && m_pStack)
		m_pStack->Pop(time);
}

oIGameState* oIGameState::FindFirstParentState(oIMetaClass const& meta) const
{
	// The search starts at the parent, never at this state, and wants exactly this class;
	// FindFirstParentStateOfKind also accepts derived ones.
	for (oIGameState* state = m_pParent; state; state = state->m_pParent)
		if (state->GetMetaClass() == &meta)
			return state;
	return nullptr;
}

oIGameState* oIGameState::FindFirstParentStateOfKind(oIMetaClass const& meta) const
{
	for (oIGameState* state = m_pParent; state; state = state->m_pParent)
		if (state->GetMetaClass() && state->GetMetaClass()->IsKindOf(meta))
			return state;
	return nullptr;
}

oCUIWindowMgr* oIGameState::GetUiMgr() const { return m_pGame ? m_pGame->GetUiMgr() : nullptr; }

oCUIDesktop* oIGameState::GetDesktop() const { return m_pGame ? m_pGame->GetDesktop() : nullptr; }

// --- stack ----------------------------------------------------------------------------------

oCGameStateStack::~oCGameStateStack()
{
	while (m_uCount > 0)
	{
		// States go from the top down but without losing focus or OnExit. Call PopAll beforehand
		// where those callbacks matter.
		oIGameState* const state = m_apStates[--m_uCount];
		m_apStates[m_uCount] = nullptr;
		oDestroyGameState(*state);
	}
}

bool oCGameStateStack::Push(oIGameState& state) { return Push(m_pGame->GetTime(), state); }

bool oCGameStateStack::Push(oSTime const& time, oIGameState& state)
{
	// A state is on the stack once: pushing it again would link it as its
	// own descendant and destroy it twice. It stays where it is.
	if (state.m_pStack == this && _Contains(state))
	{
		fprintf(stderr, "Game-state stack: a push of a state already on the stack was refused\n");
		return false;
	}
	if (m_uCount >= c_uMaxStates)
	{
		fprintf(stderr, "Game-state stack: a push beyond %u states was refused\n", c_uMaxStates);
		// A full stack destroys the refused state, unlike the duplicate above, which is still in
		// use.
		oDestroyGameState(state);
		return false;
	}
	if (oIGameState* const top = GetTop())
	{
		// The old top gives up focus before it gets its child. In OnChildPushed the links are set,
		// but the new state is not yet on the stack and has not been entered.
		top->OnChildPushing(time);
		top->SetFocus(false, time);
		top->SetChildState(&state);
		state._SetParentState(top);
		top->OnChildPushed(time);
	}
	m_apStates[m_uCount++] = &state;
	// Set before OnEnter, so that the new state can already reach its stack and game there.
	state._SetStack(this, m_pGame);
	state.OnEnter(time);
	// A state that asks for its pop while entering goes without ever gaining focus. Push still
	// returns true, so the caller must not assume that the state is alive.
	if (state.AskedForPop())
		Pop(time);
	else
		state.SetFocus(true, time);
	return true;
}

bool oCGameStateStack::_Contains(oIGameState const& state) const
{
	for (unsigned int i = 0; i < m_uCount; ++i)
		if (m_apStates[i] == &state)
			return true;
	return false;
}

bool oCGameStateStack::Pop() { return Pop(m_pGame->GetTime()); }

bool oCGameStateStack::Pop(oSTime const& time)
{
	if (m_uCount == 0)
	{
		fprintf(stderr, "Game-state stack: a pop of an empty stack was refused\n");
		return false;
	}
	oIGameState* const top = m_apStates[m_uCount - 1];
	oIGameState* const below = m_uCount > 1 ? m_apStates[m_uCount - 2] : nullptr;
	if (below)
		below->OnChildPoping(time);
	// Focus and OnExit come first, while the state still has its parent, stack and game; only then
	// is it unlinked and destroyed.
	top->SetFocus(false, time);
	top->OnExit(time);
	m_apStates[--m_uCount] = nullptr;
	top->_SetParentState(nullptr);
	top->_SetStack(nullptr, nullptr);
	oDestroyGameState(*top);
	if (below)
	{
		// During termination the state below is about to be popped too, so it is not given focus.
		if (!oEngineMustTerminate())
			below->SetFocus(true, time);
		below->SetChildState(nullptr);
		below->OnChildPoped(time);
	}
	return true;
}

void oCGameStateStack::PopAll() { PopAll(m_pGame->GetTime()); }

void oCGameStateStack::PopAll(oSTime const& time)
{
	// Runs the full Pop for each state, so unless the engine is terminating, each lower state
	// briefly gains focus before it goes.
	while (m_uCount > 0)
		Pop(time);
}

void oCGameStateStack::StoppingGame()
{
	for (unsigned int i = 0; i < m_uCount; ++i)
		m_apStates[i]->OnGameStopping();
}

void oCGameStateStack::Update(oSTime const& time)
{
	if (m_uCount > 0)
		m_apStates[0]->DoUpdate(time);
}

oIGameState* oCGameStateStack::FindTopMost(oIMetaClass const& meta) const
{
	// Tests and then decrements, so the unsigned index never wraps inside the loop: a count of 3
	// visits 2, 1 and 0. Only the exact class matches here.
	for (unsigned int i = m_uCount; i-- > 0;)
		if (m_apStates[i]->GetMetaClass() == &meta)
			return m_apStates[i];
	return nullptr;
}

oIGameState* oCGameStateStack::FindTopMostOfKind(oIMetaClass const& meta) const
{
	for (unsigned int i = m_uCount; i-- > 0;)
		if (m_apStates[i]->GetMetaClass() && m_apStates[i]->GetMetaClass()->IsKindOf(meta))
			return m_apStates[i];
	return nullptr;
}
