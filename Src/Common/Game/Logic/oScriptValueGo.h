#pragma once
// Script values: immaterial level objects that each hold one typed variable
// (bool, 32-bit int, float) for level scripting, and the counter built on the
// integer kind.
//
//     oCIntScriptValueGO& doors = ...;     // initial value from the level file
//     doors.Sc_Increment(2);               // by a delegate call, by id
//     bool open = doors.Sc_GetCurrentIsHigherThanInitial();
//
// The level stores the initial value; GameStart copies it into the current
// value. Nothing here fires anything except the counter, and only when
// counting up by one lands exactly on its threshold. The current value goes
// into the saved object state; it is restored only for savable values.
//
// The template layers have no registration of their own: the concrete
// classes name oIScriptValueGO as their super class, and the three states
// name oCTScriptValueGOState. Stored form: the game object, m_bSavable (read
// from minor 1 of oIScriptValueGO), the initial value; the counter adds its
// threshold and its signal. Main thread only.

#include <cstdint>
#include <limits>
#include <type_traits>

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Saves/oStateSave.h"

class oIScriptValueGO : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oIScriptValueGO, oIImmaterialGo, 44127313)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr unsigned c_uSavableAttributeId = 44108707;

	bool Serialize(oISerializer& s) override;

	// Whether a loaded saved state gives the current value back.
	bool m_bSavable = true;
};

// --- saved states --------------------------------------------------------------------------------

class oCTScriptValueGOState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCTScriptValueGOState, oIGoState, 236447326)
	oREFLECTED_ABSTRACT
};

template <class T>
class oCTScriptValueState : public oCTScriptValueGOState
{
public:
	bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && s.Serialize(m_tValue, nullptr); }
	T& GrabValue() { return m_tValue; }
	T const& GetValue() const { return m_tValue; }
	T m_tValue = T();
};

class oCBoolScriptValueGOState : public oCTScriptValueState<bool>
{
	oREFLECTED_VIRTUAL_CLASS(oCBoolScriptValueGOState, oCTScriptValueGOState, 236448340)
};
class oCIntScriptValueGOState : public oCTScriptValueState<int32_t>
{
	oREFLECTED_VIRTUAL_CLASS(oCIntScriptValueGOState, oCTScriptValueGOState, 236450181)
};
class oCFloatScriptValueGOState : public oCTScriptValueState<float>
{
	oREFLECTED_VIRTUAL_CLASS(oCFloatScriptValueGOState, oCTScriptValueGOState, 236450232)
};

// --- the typed layers ----------------------------------------------------------------------------

// TState: the state class of the concrete kind.
template <class T, class TState>
class oCTScriptValueGO : public oIScriptValueGO
{
public:
	bool Serialize(oISerializer& s) override { return oIScriptValueGO::Serialize(s) && s.Serialize(m_tInitialValue, nullptr); }
	void GameStart() override
	{
		oIScriptValueGO::GameStart();
		m_tCurrentValue = m_tInitialValue;
	}
	oIMetaType const* GetGoStateType() const override { return oCTRegisterClass<TState>::MetaClass(); }
	// Always written, whatever m_bSavable says: the save keeps the record.
	void SaveGoState(oIGoState& state) const override { static_cast<TState&>(state).GrabValue() = m_tCurrentValue; }
	void LoadGoState(oIGoState const& state) override
	{
		if (m_bSavable)
			m_tCurrentValue = static_cast<TState const&>(state).GetValue();
	}

	T Sc_GetInitial() const { return m_tInitialValue; }
	T Sc_GetCurrent() const { return m_tCurrentValue; }
	void Sc_SetCurrent(T value) { m_tCurrentValue = value; }
	void Sc_Reset() { m_tCurrentValue = m_tInitialValue; }
	bool Sc_GetCurrentIsInitial() const { return m_tCurrentValue == m_tInitialValue; }

	T m_tInitialValue = T();

protected:
	T m_tCurrentValue = T();
};

// Ints wrap in two's complement; floats follow IEEE (NaN compares false).
template <class T, class TState>
class oCTScalarScriptValueGO : public oCTScriptValueGO<T, TState>
{
public:
	void Sc_Increment(T amount) { this->m_tCurrentValue = _Add(this->m_tCurrentValue, amount); }
	void Sc_Decrement(T amount) { this->m_tCurrentValue = _Sub(this->m_tCurrentValue, amount); }
	// Raises by one; an int already at its largest value stays there.
	void Sc_IncrementByOne()
	{
		if constexpr (std::is_integral_v<T>)
		{
			if (this->m_tCurrentValue != std::numeric_limits<T>::max())
				++this->m_tCurrentValue;
		}
		else
			this->m_tCurrentValue += T(1);
	}
	// Lowers by one; an int already at its smallest value stays there.
	void Sc_DecrementByOne()
	{
		if constexpr (std::is_integral_v<T>)
		{
			if (this->m_tCurrentValue != std::numeric_limits<T>::min())
				--this->m_tCurrentValue;
		}
		else
			this->m_tCurrentValue -= T(1);
	}
	// The smallest int has no opposite and is kept; a float flips its sign bit.
	void Sc_Negate()
	{
		if constexpr (std::is_integral_v<T>)
			this->m_tCurrentValue = _Sub(T(0), this->m_tCurrentValue);
		else
			this->m_tCurrentValue = -this->m_tCurrentValue;
	}
	bool Sc_GetCurrentIsLowerThanInitial() const { return this->m_tCurrentValue < this->m_tInitialValue; }
	bool Sc_GetCurrentIsLowerOrEqualThanInitial() const { return this->m_tCurrentValue <= this->m_tInitialValue; }
	bool Sc_GetCurrentIsHigherThanInitial() const { return this->m_tCurrentValue > this->m_tInitialValue; }
	bool Sc_GetCurrentIsHigherOrEqualThanInitial() const { return this->m_tCurrentValue >= this->m_tInitialValue; }

protected:
	static T _Add(T a, T b)
	{
		if constexpr (std::is_integral_v<T>)
			return T(uint32_t(a) + uint32_t(b));
		else
			return a + b;
	}
	static T _Sub(T a, T b)
	{
		if constexpr (std::is_integral_v<T>)
			return T(uint32_t(a) - uint32_t(b));
		else
			return a - b;
	}
};

// --- the concrete kinds --------------------------------------------------------------------------

class oCBoolScriptValueGO : public oCTScriptValueGO<bool, oCBoolScriptValueGOState>
{
	oREFLECTED_VIRTUAL_CLASS(oCBoolScriptValueGO, oIScriptValueGO, 5488624)
public:
	void Sc_SetTrue() { m_tCurrentValue = true; }
	void Sc_SetFalse() { m_tCurrentValue = false; }
	void Sc_Toggle() { m_tCurrentValue = !m_tCurrentValue; }
};

class oCIntScriptValueGO : public oCTScalarScriptValueGO<int32_t, oCIntScriptValueGOState>
{
	oREFLECTED_VIRTUAL_CLASS(oCIntScriptValueGO, oIScriptValueGO, 5488625)
};

class oCFloatScriptValueGO : public oCTScalarScriptValueGO<float, oCFloatScriptValueGOState>
{
	oREFLECTED_VIRTUAL_CLASS(oCFloatScriptValueGO, oIScriptValueGO, 5488626)
};

// --- the counter ---------------------------------------------------------------------------------

class oCCounterGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCCounterGoState, oIGoState, 135538471)
public:
	bool Serialize(oISerializer& s) override;
	int32_t& GrabValue() { return m_iCurrentValue; }
	int32_t const& GetValue() const { return m_iCurrentValue; }
	int32_t m_iCurrentValue = 0;
};

// Counting up by one onto the threshold fires the threshold signal; no other
// change fires. Follows m_bSavable on load as the other script values do.
class oCCounterGo : public oCTScalarScriptValueGO<int32_t, oCCounterGoState>
{
	oREFLECTED_VIRTUAL_CLASS(oCCounterGo, oIScriptValueGO, 135538472)
public:
	oCCounterGo() = default;
	oCCounterGo(oCCounterGo const&) = delete;
	oCCounterGo& operator=(oCCounterGo const&) = delete;

	// The script value's part, the initial value, the threshold, the signal.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;

	// Wraps past the largest int, unlike the plain integer value: a
	// threshold below the initial value is reached after the wrap.
	void Sc_IncrementByOne();
	void Sc_DecrementByOne() { m_tCurrentValue = _Sub(m_tCurrentValue, 1); }
	bool Sc_IsGreaterOrEqualThreshold() const { return m_tCurrentValue >= m_iThreshold; }
	bool Sc_IsGreaterThreshold() const { return m_tCurrentValue > m_iThreshold; }
	bool Sc_IsLowerOrEqualThreshold() const { return m_tCurrentValue <= m_iThreshold; }
	bool Sc_IsLowerThreshold() const { return m_tCurrentValue < m_iThreshold; }
	bool Sc_IsEqualThreshold() const { return m_tCurrentValue == m_iThreshold; }
	bool Sc_IsNotEqualThreshold() const { return m_tCurrentValue != m_iThreshold; }

	int32_t m_iThreshold = 5;
	oCGameCallSignal m_oThresholdSignal{*this};
};
