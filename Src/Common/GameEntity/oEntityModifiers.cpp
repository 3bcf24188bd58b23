/*
 * Registers the modifier classes and implements the computers that fold them and the holder that
 * stores them. ComputeModValue hands each stored modifier to a computer's Apply, which adds it to
 * a running result or skips it when its type does not fit. Timed entries are owned by the holder
 * and counted down by a scheduler step that is joined with the first entry and left with the last.
 * Each change of the content ends in the changed signal, whose listeners may call back into the
 * holder.
 */
#include "GameEntity/oEntityModifiers.h"

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oValueTypeSerialize.h"

void oIEntityModifier::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Modifier"); }
oREGISTER_CLASS(oIEntityModifier)
void oCEntityFloatModifier::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Float Modifier"); }
oREGISTER_CLASS(oCEntityFloatModifier)
void oCEntityVec3Modifier::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Vec3 Modifier"); }
oREGISTER_CLASS(oCEntityVec3Modifier)
void oIEntityModifierComputer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIEntityModifierComputer)
void oCEntityModifierFloatAddComputer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityModifierFloatAddComputer)
void oCEntityModifierFloatMulComputer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityModifierFloatMulComputer)
void oCEntityModifierFloatMinComputer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityModifierFloatMinComputer)
void oCEntityModifierFloatMaxComputer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityModifierFloatMaxComputer)
void oCEntityModifierVec3AddComputer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityModifierVec3AddComputer)
void oCEntityModifierSliceCountComputer::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityModifierSliceCountComputer)
void oCEntityTempModifier::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityTempModifier)
void oCEntityModifiersHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityModifiersHolder)

bool oCEntityVec3Modifier::Serialize(oISerializer& s)
{
	// The base part comes first; if it fails, the vector is neither read nor written.
	return oISerializable::Serialize(s) && oSTSerialize<oCVec3>::Serialize(s, m_v3Value, "m_v3Value");
}

namespace
{
	// Modifiers of another kind than the computer expects add nothing.
	float const* oFloatOf(oIEntityModifier const& m)
	{
		// The pointer form of dynamic_cast yields null for another type instead of throwing, and
		// that null is what makes the float computers skip it.
		oCEntityFloatModifier const* f = dynamic_cast<oCEntityFloatModifier const*>(&m);
		return f ? &f->m_fValue : nullptr;
	}
} // namespace

void oCEntityModifierFloatAddComputer::Apply(oIEntityModifier const& m)
{
	// The result is never reset here, so a computer used for a second fold goes on from the first.
	// From 0, values 2 and -0.5 give 1.5.
	if (float const* v = oFloatOf(m))
		m_fResult += *v;
}

void oCEntityModifierFloatMulComputer::Apply(oIEntityModifier const& m)
{
	// The start value 1 is neutral, so without float modifiers the result stays 1. A single 0
	// forces the product to 0.
	if (float const* v = oFloatOf(m))
		m_fResult *= *v;
}

void oCEntityModifierFloatMinComputer::Apply(oIEntityModifier const& m)
{
	// Without a float modifier the result stays at the largest float, which the reader must be
	// ready for. A NaN value compares false and is ignored.
	if (float const* v = oFloatOf(m))
		m_fResult = *v < m_fResult ? *v : m_fResult;
}

void oCEntityModifierFloatMaxComputer::Apply(oIEntityModifier const& m)
{
	if (float const* v = oFloatOf(m))
		m_fResult = *v > m_fResult ? *v : m_fResult;
}

void oCEntityModifierVec3AddComputer::Apply(oIEntityModifier const& m)
{
	if (oCEntityVec3Modifier const* v = dynamic_cast<oCEntityVec3Modifier const*>(&m))
	{
		m_v3Result.m_fX += v->m_v3Value.m_fX;
		m_v3Result.m_fY += v->m_v3Value.m_fY;
		m_v3Result.m_fZ += v->m_v3Value.m_fZ;
	}
}

void oCEntityModifierSliceCountComputer::Apply(oIEntityModifier const& m)
{
	float const* v = oFloatOf(m);
	// The test also keeps zero out of the division. With an amount of 10, values 3 and 4 give 3 +
	// 2 = 5 slices, since each quotient is truncated before it is added.
	if (v && *v > 0.f)
		m_fCount += float(static_cast<long long>(m_fAmount / *v));
}

oCEntityModifiersHolder::~oCEntityModifiersHolder()
{
	// Quietly: nobody listens to a holder going away.
	m_oChangedSignal.Clear();
	// Only timed entries are deleted, as permanent modifiers belong to others. If the step is
	// still joined, the scheduler is used here and must still exist.
	_ClearTempMods();
}

void oCEntityModifiersHolder::Initialize(oCScheduler& scheduler, oCTStr<char> const& name, int priority)
{
	// Call this before the first timed entry, because _Connect does nothing without a scheduler
	// and is tried only when the count goes from 0 to 1. Do not call it while connected:
	// _Disconnect must pass the scheduler and priority used to join.
	m_pScheduler = &scheduler;
	m_sName = name;
	m_iPriority = priority;
}

void oCEntityModifiersHolder::AddMod(oIEntityModifier const& modifier)
{
	// Only the pointer is stored, so the modifier must stay alive until it is removed. Changing
	// its value later sends no signal, but the next ComputeModValue sees it.
	m_apModifiers.AddCopy(&modifier);
	_Changed();
}

void oCEntityModifiersHolder::RemoveMod(oIEntityModifier const& modifier)
{
	m_apModifiers.FindAndRemove(&modifier);
	_Changed();
}

bool oCEntityModifiersHolder::HasMod(oIEntityModifier const& modifier) const { return m_apModifiers.Find(&modifier); }

bool oCEntityModifiersHolder::HasTempMod(oIEntityModifier const& modifier) const
{
	for (oCEntityTempModifier const* entry : m_apTempModifiers)
		if (entry->m_pModifier == &modifier)
			return true;
	return false;
}

void oCEntityModifiersHolder::AddNewTempMod(oIEntityModifier const& modifier, float duration)
{
	oCEntityTempModifier* entry = oNew<oCEntityTempModifier>();
	entry->Init(modifier, duration);
	m_apTempModifiers.AddCopy(entry);
	if (++m_iTempCount == 1)
		_Connect();
	// Signalled last, so listeners find the entry stored and counted.
	_Changed();
}

float oCEntityModifiersHolder::GetTempModActualTime(oIEntityModifier const& modifier) const
{
	for (oCEntityTempModifier const* entry : m_apTempModifiers)
		if (entry->m_pModifier == &modifier)
			return entry->m_fRemaining;
	return 0.f;
}

void oCEntityModifiersHolder::RemoveTempMod(oIEntityModifier const& modifier)
{
	for (unsigned i = 0; i < m_apTempModifiers.GetLength(); ++i)
		if (m_apTempModifiers[i]->m_pModifier == &modifier)
		{
			oDelete(m_apTempModifiers[i]);
			m_apTempModifiers.Remove(i);
			--m_iTempCount;
			_Changed();
			// The count is read after the signal on purpose: a listener may have added a timed
			// entry, and the step must then stay joined.
			if (m_iTempCount == 0)
				_Disconnect();
			return;
		}
}

void oCEntityModifiersHolder::ComputeModValue(oIEntityModifierComputer& computer) const
{
	for (oIEntityModifier const* modifier : m_apModifiers)
		computer.Apply(*modifier);
	for (oCEntityTempModifier const* entry : m_apTempModifiers)
		computer.Apply(*entry->m_pModifier);
}

void oCEntityModifiersHolder::_UpdateTempMods(oSTime const& time)
{
	// Walking backwards means that removing entry i shifts only entries already updated.
	for (unsigned i = m_apTempModifiers.GetLength(); i-- > 0;)
	{
		// A listener may have removed entries meanwhile.
		if (i >= m_apTempModifiers.GetLength())
			continue;
		oCEntityTempModifier* entry = m_apTempModifiers[i];
		entry->UpdateTimer(time);
		// An entry ends on the first update that brings it to 0 or below: 0.5 s with steps of 0.2
		// s goes 0.3, 0.1, -0.1 and is removed on the third.
		if (entry->m_fRemaining > 0.f)
			continue;
		oDelete(entry);
		m_apTempModifiers.Remove(i);
		--m_iTempCount;
		_Changed();
		if (m_iTempCount == 0)
		{
			m_apTempModifiers.Clear();
			_Disconnect();
			return;
		}
	}
}

void oCEntityModifiersHolder::_ClearTempMods()
{
	// With nothing to drop, a repeated Terminate sends no changed signal.
	if (m_apTempModifiers.IsEmpty() && !m_bConnected)
		return;
	for (unsigned i = m_apTempModifiers.GetLength(); i-- > 0;)
		oDelete(m_apTempModifiers[i]);
	m_apTempModifiers.Clear();
	m_iTempCount = 0;
	_Changed();
	_Disconnect();
}

void oCEntityModifiersHolder::_Connect()
{
	if (m_bConnected || !m_pScheduler)
		return;
	oCTString<char> name(m_sName);
	name += " TempModUpdate";
	oTStep::RegisterToScheduler(*m_pScheduler, *this, name, m_iPriority, c_uClassId, false);
	m_bConnected = true;
}

void oCEntityModifiersHolder::_Disconnect()
{
	if (!m_bConnected)
		return;
	// The scheduler is not null here, since m_bConnected is set only after joining one.
	oTStep::UnregisterFromScheduler(*m_pScheduler, *this, m_iPriority, c_uClassId);
	m_bConnected = false;
}
