#pragma once
// Modifiers: contributions that components make to one shared quantity
// (an entity's velocity, a scene's time scale), permanent or for a time,
// folded by a computer.
//
//     oCEntityVec3Modifier push;            // owned by the contributing component
//     push.m_v3Value = oCVec3(0, 0, 2);
//     holder.AddMod(push);                  // changed signal
//     holder.AddNewTempMod(push, 0.5f);     // also counts for half a second
//     oCEntityModifierVec3AddComputer sum;
//     holder.ComputeModValue(sum);          // sum.m_v3Result == (0, 0, 4)
//     holder.RemoveMod(push);
//
// Holders keep references and compare modifiers by identity; the same
// modifier may be added more than once and then counts each time. Timed
// entries count down in a shared per-class step "<name> TempModUpdate" on
// the holder's scheduler, joined while any timed entry lives. Main thread.

#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Serialization/oSerializer.h"
#include "Threading/oScheduler.h"

class oIEntityModifier : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIEntityModifier, oISerializable, 274696935)
	oREFLECTED_ABSTRACT
public:
	oIEntityModifier() = default;
	oIEntityModifier(oIEntityModifier const&) = delete;
	oIEntityModifier& operator=(oIEntityModifier const&) = delete;
};

class oCEntityFloatModifier : public oIEntityModifier
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityFloatModifier, oIEntityModifier, 274696937)
public:
	oCEntityFloatModifier() = default;
	explicit oCEntityFloatModifier(float value) : m_fValue(value) {}
	bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && s.Serialize(m_fValue, "m_fValue"); }

	float m_fValue = 0.f;
};

class oCEntityVec3Modifier : public oIEntityModifier
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityVec3Modifier, oIEntityModifier, 276532031)
public:
	oCEntityVec3Modifier() = default;
	explicit oCEntityVec3Modifier(oCVec3 const& value) : m_v3Value(value) {}
	bool Serialize(oISerializer& s) override;

	oCVec3 m_v3Value = oCVec3(0.f, 0.f, 0.f);
};

// Folds modifiers: Apply once per modifier, then read the result.
class oIEntityModifierComputer
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIEntityModifierComputer, 294068015)
	oREFLECTED_ABSTRACT
public:
	virtual ~oIEntityModifierComputer() = default;
	virtual void Apply(oIEntityModifier const& modifier) = 0;
};

// Float computers skip modifiers of another kind, and so does the vector one.
class oCEntityModifierFloatAddComputer : public oIEntityModifierComputer
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityModifierFloatAddComputer, oIEntityModifierComputer, 294072016)
public:
	void Apply(oIEntityModifier const& modifier) override;
	float m_fResult = 0.f;
};

class oCEntityModifierFloatMulComputer : public oIEntityModifierComputer
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityModifierFloatMulComputer, oIEntityModifierComputer, 294070263)
public:
	void Apply(oIEntityModifier const& modifier) override;
	float m_fResult = 1.f;
};

class oCEntityModifierFloatMinComputer : public oIEntityModifierComputer
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityModifierFloatMinComputer, oIEntityModifierComputer, 295865878)
public:
	void Apply(oIEntityModifier const& modifier) override;
	float m_fResult = 3.4028235e38f;
};

class oCEntityModifierFloatMaxComputer : public oIEntityModifierComputer
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityModifierFloatMaxComputer, oIEntityModifierComputer, 295865973)
public:
	void Apply(oIEntityModifier const& modifier) override;
	float m_fResult = -3.4028235e38f;
};

class oCEntityModifierVec3AddComputer : public oIEntityModifierComputer
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityModifierVec3AddComputer, oIEntityModifierComputer, 294070769)
public:
	void Apply(oIEntityModifier const& modifier) override;
	oCVec3 m_v3Result = oCVec3(0.f, 0.f, 0.f);
};

// How many slices of m_fAmount each positive value cuts (truncated).
class oCEntityModifierSliceCountComputer : public oIEntityModifierComputer
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityModifierSliceCountComputer, oIEntityModifierComputer, 294072289)
public:
	void Apply(oIEntityModifier const& modifier) override;
	float m_fAmount = 0.f; // set by the user first
	float m_fCount = 0.f;
};

// One timed contribution.
class oCEntityTempModifier
{
	oREFLECTED_CLASS(oCEntityTempModifier, oCNullClass, 274696961)
public:
	void Init(oIEntityModifier const& modifier, float duration)
	{
		m_pModifier = &modifier;
		m_fRemaining = duration;
	}
	void UpdateTimer(oSTime const& time) { m_fRemaining -= time.m_fDelta; }

	oIEntityModifier const* m_pModifier = nullptr; // not owned
	float m_fRemaining = 0.f;                      // seconds
};

class oCEntityModifiersHolder
{
	oREFLECTED_CLASS(oCEntityModifiersHolder, oCNullClass, 274696950)
public:
	oCEntityModifiersHolder() = default;
	oCEntityModifiersHolder(oCEntityModifiersHolder const&) = delete;
	oCEntityModifiersHolder& operator=(oCEntityModifiersHolder const&) = delete;
	// Terminate().
	~oCEntityModifiersHolder();

	// Where timed entries count down; no step is joined yet.
	void Initialize(oCScheduler& scheduler, oCTStr<char> const& name, int priority);
	// Drops every timed entry (and the step).
	void Terminate() { _ClearTempMods(); }

	void AddMod(oIEntityModifier const& modifier);
	// The first occurrence; the changed signal in every case.
	void RemoveMod(oIEntityModifier const& modifier);
	bool HasMod(oIEntityModifier const& modifier) const;
	bool HasTempMod(oIEntityModifier const& modifier) const;
	bool HasAnyMod() const { return !m_apModifiers.IsEmpty() || m_iTempCount > 0; }
	// A new timed entry; the first one joins the step.
	void AddNewTempMod(oIEntityModifier const& modifier, float duration);
	// The remaining time of the modifier's first entry, 0 without one.
	float GetTempModActualTime(oIEntityModifier const& modifier) const;
	// The first entry of the modifier; nothing when it has none.
	void RemoveTempMod(oIEntityModifier const& modifier);
	// Permanent ones in order, then the timed ones in order.
	void ComputeModValue(oIEntityModifierComputer& computer) const;

	oCTString<char> const& GetName() const { return m_sName; }
	bool IsConnected() const { return m_bConnected; }
	unsigned GetModCount() const { return m_apModifiers.GetLength(); }
	int GetTempModCount() const { return m_iTempCount; }

	// Called after every change of the content.
	oCTCallSafeSignal1<oCEntityModifiersHolder const&> m_oChangedSignal;

	void _TempModUpdate(oSTime const& time) { _UpdateTempMods(time); }

private:
	typedef oCTArrayScheduleStep<oCEntityModifiersHolder, &oCEntityModifiersHolder::_TempModUpdate> oTStep;
	void _UpdateTempMods(oSTime const& time);
	void _ClearTempMods();
	void _Connect();
	void _Disconnect();
	void _Changed() { m_oChangedSignal.Call(*this); }

	oCTString<char> m_sName;
	oCScheduler* m_pScheduler = nullptr; // not owned
	int m_iPriority = 0;
	bool m_bConnected = false;
	oCTVector<oCEntityTempModifier*> m_apTempModifiers; // owned, in order
	int m_iTempCount = 0;
	oCTVector<oIEntityModifier const*> m_apModifiers;
};
