#pragma once
// oCTStateObject<T, Arg, N>: the small state machine that controllers and
// states inherit. Each state is a member function of the owner T taking
// the event and an argument (the frame time); the machine remembers only
// which function is current, or none. N tells apart several machines
// inherited by one owner; they are independent.
//
//     class oCMyGs : public oIGameState, public oCTStateObject<oCMyGs, oSTime const&>
//     {
//         void _StateIdle(oStateEvent::EType event, oSTime const& time);
//     };
//     StartState(&oCMyGs::_StateIdle, time);      // entered, nothing left
//     ChangeState(&oCMyGs::_StateMoving, time);   // idle leaves, moving enters
//     UpdateState(time);                          // the current one, with Update
//     ClearState(time);                           // leaves; no state
//
// A change to the current state does nothing unless forced (then it leaves
// and enters again). A change asked from an enter step takes effect at once:
// the state asked last wins. Leave steps must not ask for a change. Main
// thread only.

#include <cstdint>

struct oStateEvent
{
	enum EType : uint32_t
	{
		Enter = 0,
		Exit = 1,
		Update = 2,
	};
};

template <class T, class Arg, unsigned N = 0u>
class oCTStateObject
{
public:
	typedef void (T::*oTState)(oStateEvent::EType, Arg);

	// The current state leaves (when there is one), the new one becomes
	// current and enters; nothing when it is current already, unless forced.
	void ChangeState(oTState state, Arg arg, bool force = false)
	{
		if (state == m_pCurrentState && !force)
			return;
		if (m_pCurrentState != nullptr)
			(_Owner().*m_pCurrentState)(oStateEvent::Exit, arg);
		m_pCurrentState = state;
		if (state != nullptr)
			(_Owner().*state)(oStateEvent::Enter, arg);
	}
	// The first state: current at once and entered, with no leave step.
	void StartState(oTState state, Arg arg)
	{
		m_pCurrentState = state;
		if (state != nullptr)
			(_Owner().*state)(oStateEvent::Enter, arg);
	}
	// The current state's update step; nothing without a state.
	void UpdateState(Arg arg)
	{
		if (m_pCurrentState != nullptr)
			(_Owner().*m_pCurrentState)(oStateEvent::Update, arg);
	}
	// The current state leaves; then there is none.
	void ClearState(Arg arg)
	{
		oTState const leaving = m_pCurrentState;
		if (leaving != nullptr)
			(_Owner().*leaving)(oStateEvent::Exit, arg);
		m_pCurrentState = nullptr;
	}

	oTState GetCurrentState() const { return m_pCurrentState; }
	bool IsCurrentState(oTState state) const { return m_pCurrentState == state; }

private:
	T& _Owner() { return static_cast<T&>(*this); }

	oTState m_pCurrentState = nullptr;
};
