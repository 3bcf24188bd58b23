#pragma once
// Game variables: small values a game element declares as members. The
// designer sets the initial value in the level data; at run time the
// variable carries a current value that Reset brings back to the initial one.
// Only the initial value is stored.
//
//     oCDelayGameVar m_oCoolDown{this, 2.0f};    // two seconds between shots
//     if (m_oCoolDown.TryStart(scene.GetTime().m_fTime))
//         Fire();                                // next success at now + 2 s
//
// Variables are created by class id and filled by reading; they are never
// copied. Main thread only.

#include "Serialization/oSerializer.h"

class oIGameAtom;

class oIGameVar : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIGameVar, oISerializable, 45512958)
public:
	oIGameVar() = default;
	explicit oIGameVar(oIGameAtom* owner) : m_pOwner(owner) {}
	oIGameVar(oIGameVar const&) = delete;
	oIGameVar& operator=(oIGameVar const&) = delete;
	~oIGameVar() override { m_pOwner = nullptr; }

	// Stored data names no other class.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo&) override { return false; }
	// Current value back to the initial one (the concrete kinds).
	virtual void Reset() {}

	oIGameAtom* GetOwner() const { return m_pOwner; }

	// A link an owner may chain variables by; the end marker (all bits set)
	// while unused.
	oIGameVar* m_pNextVar = reinterpret_cast<oIGameVar*>(~uintptr_t(0));

private:
	oIGameAtom* m_pOwner = nullptr;
};

// An initial and a current value of T (float or unsigned).
template <class T>
class oCTGameVar : public oIGameVar
{
public:
	oCTGameVar() = default;
	explicit oCTGameVar(T value) : m_tInitial(value), m_tCurrent(value) {}
	oCTGameVar(oIGameAtom* owner, T value) : oIGameVar(owner), m_tInitial(value), m_tCurrent(value) {}

	T GetInitialValue() const { return m_tInitial; }
	void SetInitialValue(T value) { m_tInitial = value; }
	T GetCurrentValue() const { return m_tCurrent; }
	void SetCurrentValue(T value) { m_tCurrent = value; }
	void Reset() override { m_tCurrent = m_tInitial; }

	// The base part, then the initial value; the current value is kept.
	bool Serialize(oISerializer& s) override { return oIGameVar::Serialize(s) && s.Serialize(m_tInitial, "InitialValue"); }

protected:
	T m_tInitial{};
	T m_tCurrent{};
};

class oCFloatGameVar : public oCTGameVar<float>
{
	oREFLECTED_VIRTUAL_CLASS(oCFloatGameVar, oIGameVar, 45513959)
public:
	oCFloatGameVar() : oCTGameVar<float>(0.0f) {}
	explicit oCFloatGameVar(float value) : oCTGameVar<float>(value) {}
	oCFloatGameVar(oIGameAtom* owner, float value) : oCTGameVar<float>(owner, value) {}
};

// Registered below oISerializable (not oIGameVar), as stored data names it.
class oCUIntGameVar : public oCTGameVar<unsigned>
{
	oREFLECTED_VIRTUAL_CLASS(oCUIntGameVar, oISerializable, 45513961)
public:
	oCUIntGameVar() : oCTGameVar<unsigned>(0u) {}
	explicit oCUIntGameVar(unsigned value) : oCTGameVar<unsigned>(value) {}
	oCUIntGameVar(oIGameAtom* owner, unsigned value) : oCTGameVar<unsigned>(owner, value) {}

	// min(current + step, limit) and max(current - step, limit), never
	// wrapping; a current value already beyond the limit comes back to it.
	// Answer the new current value.
	unsigned IncrementValue(unsigned step, unsigned limit);
	unsigned DecrementValue(unsigned step, unsigned limit);
};

// A cool-down measured against the caller's clock (seconds). The initial
// value is the delay d; the next-ready time n is the lowest float while
// stopped, so that every time counts as ready.
class oCDelayGameVar : public oCTGameVar<float>
{
	oREFLECTED_VIRTUAL_CLASS(oCDelayGameVar, oIGameVar, 45512978)
public:
	static constexpr uint32_t c_uStoppedBits = 0xFF7FFFFFu;
	static float StoppedTime();

	oCDelayGameVar() : oCTGameVar<float>(1.0f) {}
	explicit oCDelayGameVar(float delay) : oCTGameVar<float>(delay) {}
	oCDelayGameVar(oIGameAtom* owner, float delay) : oCTGameVar<float>(owner, delay) {}

	// d back to the initial delay; stopped.
	void Reset() override;
	bool IsStarted(float t) const { return m_fNextReady > t; }
	bool IsStopped(float t) const { return !(m_fNextReady > t); }
	// When ready (t >= n): n = t + d and true; otherwise false, unchanged.
	bool TryStart(float t);
	void ForceStart(float t) { m_fNextReady = t + m_tCurrent; }
	// While running (t < n): the delay and the wait both grow by extra.
	void PostponeNextReady(float t, float extra);
	void Stop() { m_fNextReady = StoppedTime(); }
	float GetTimeLeftToNextReady(float t) const { return t < m_fNextReady ? m_fNextReady - t : 0.0f; }
	float GetNextReadyTime() const { return m_fNextReady; }

private:
	float m_fNextReady = StoppedTime();
};
