/*
 * Registers the script values, their saved states and the counter, and holds the counter's own
 * behaviour. The arithmetic and the copying between initial value, current value and saved state
 * sit in the header's templates; here each concrete class gives its methods the ids by which
 * delegate calls find them. The counter adds a threshold and a signal, which it stores after the
 * shared part and registers after the base. Only its count up by one fires that signal.
 */
#include "Game/Logic/oScriptValueGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"

// --- oIScriptValueGO ---------------------------------------------------------------------------

void oIScriptValueGO::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Script value");
	// This minor covers the shared part alone. The concrete kinds carry their own version, so a
	// change to m_bSavable's storage is counted here and not in them.
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
	oSGoClassIcon::Set(meta, "Editor/Icon/16-file-page-box.png");
	oREGISTER_ATTRIBUTE(meta, oIScriptValueGO, m_bSavable, c_uSavableAttributeId);
}
oREGISTER_CLASS(oIScriptValueGO)

bool oIScriptValueGO::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s))
		return false;
	// Files of minor 0 have no flag: such values stay savable.
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
		return s.Serialize(m_bSavable, nullptr);
	return true;
}

// --- states --------------------------------------------------------------------------------------

void oCTScriptValueGOState::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCTScriptValueGOState)

void oCBoolScriptValueGOState::StaticConstructor(oCMetaClass& meta)
{
	// m_tValue has no attribute here; the Serialize of the oCTScriptValueState template stores it
	// without one.
	meta.SetLabel("Boolean script value state");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCBoolScriptValueGOState)

void oCIntScriptValueGOState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Integer script value state");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCIntScriptValueGOState)

void oCFloatScriptValueGOState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Float script value state");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCFloatScriptValueGOState)

// --- concrete values -----------------------------------------------------------------------------

namespace
{
	// The methods the int and float kinds share, in registration order; the
	// float kind's four comparisons sit below its other ids.
	struct oSScalarIds
	{
		unsigned m_uFirst;        // Sc_GetInitial; the next nine follow one apart
		unsigned m_uCompareFirst; // Sc_GetCurrentIsLowerThanInitial; three more follow
	};

	template <class C>
	void _RegisterScalarMethods(oCMetaClass& meta, oSScalarIds const& ids)
	{
		// Ids follow from the order of these lines, and calls name methods by id. Moving or
		// inserting a line would make existing ids mean other methods, so a new method needs an id
		// outside the run.
		unsigned id = ids.m_uFirst;
		oREGISTER_METHOD(meta, C, Sc_GetInitial, id++);
		oREGISTER_METHOD(meta, C, Sc_GetCurrent, id++);
		oREGISTER_METHOD(meta, C, Sc_SetCurrent, id++, "NewValue");
		oREGISTER_METHOD(meta, C, Sc_Reset, id++);
		oREGISTER_METHOD(meta, C, Sc_Increment, id++, "Amount");
		oREGISTER_METHOD(meta, C, Sc_Decrement, id++, "Amount");
		oREGISTER_METHOD(meta, C, Sc_IncrementByOne, id++);
		oREGISTER_METHOD(meta, C, Sc_DecrementByOne, id++);
		oREGISTER_METHOD(meta, C, Sc_Negate, id++);
		oREGISTER_METHOD(meta, C, Sc_GetCurrentIsInitial, id++);
		// For the int kind this changes nothing, as ten steps from 44108813 already give 44108823.
		// For the float kind it jumps from 44108930 back to 44108830.
		id = ids.m_uCompareFirst;
		oREGISTER_METHOD(meta, C, Sc_GetCurrentIsLowerThanInitial, id++);
		oREGISTER_METHOD(meta, C, Sc_GetCurrentIsLowerOrEqualThanInitial, id++);
		oREGISTER_METHOD(meta, C, Sc_GetCurrentIsHigherThanInitial, id++);
		oREGISTER_METHOD(meta, C, Sc_GetCurrentIsHigherOrEqualThanInitial, id++);
	}
} // namespace

void oCBoolScriptValueGO::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Boolean script value");
	meta.SetVersion(oCVersion(1, 0));
	// The bool kind has no arithmetic or ordering, so it lists its own methods instead of using
	// the shared helper.
	oREGISTER_METHOD(meta, oCBoolScriptValueGO, Sc_GetInitial, 44108708);
	oREGISTER_METHOD(meta, oCBoolScriptValueGO, Sc_GetCurrent, 44108709);
	oREGISTER_METHOD(meta, oCBoolScriptValueGO, Sc_SetCurrent, 44108710, "NewValue");
	oREGISTER_METHOD(meta, oCBoolScriptValueGO, Sc_Reset, 44108711);
	oREGISTER_METHOD(meta, oCBoolScriptValueGO, Sc_SetTrue, 44108712);
	oREGISTER_METHOD(meta, oCBoolScriptValueGO, Sc_SetFalse, 44108713);
	oREGISTER_METHOD(meta, oCBoolScriptValueGO, Sc_Toggle, 44108714);
	oREGISTER_METHOD(meta, oCBoolScriptValueGO, Sc_GetCurrentIsInitial, 44108715);
}
oREGISTER_CLASS(oCBoolScriptValueGO)

void oCIntScriptValueGO::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Integer script value");
	meta.SetVersion(oCVersion(1, 0));
	// Sc_GetInitial gets 44108813, Sc_GetCurrentIsInitial 44108822, and the four comparisons
	// 44108823 to 44108826.
	_RegisterScalarMethods<oCIntScriptValueGO>(meta, {44108813, 44108823});
}
oREGISTER_CLASS(oCIntScriptValueGO)

void oCFloatScriptValueGO::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Float script value");
	meta.SetVersion(oCVersion(1, 0));
	// The first ten methods take 44108920 to 44108929, the comparisons 44108830 to 44108833.
	_RegisterScalarMethods<oCFloatScriptValueGO>(meta, {44108920, 44108830});
}
oREGISTER_CLASS(oCFloatScriptValueGO)

// --- counter -------------------------------------------------------------------------------------

void oCCounterGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Counter state");
	meta.SetVersion(oCVersion(1, 0));
	// This state derives from oIGoState directly, not from the script value states. The template's
	// SaveGoState and LoadGoState still work with it because it offers the same GrabValue and
	// GetValue.
	oREGISTER_ATTRIBUTE(meta, oCCounterGoState, m_iCurrentValue, 135538470);
}
oREGISTER_CLASS(oCCounterGoState)

bool oCCounterGoState::Serialize(oISerializer& s) { return oISerializable::Serialize(s) && s.Serialize(m_iCurrentValue, nullptr); }

void oCCounterGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Counter");
	meta.SetVersion(oCVersion(1, 0));
	// Written out because the set differs from the scalar kinds: Sc_Negate and the comparisons
	// with the initial value are inherited but not registered for the counter.
	oREGISTER_METHOD(meta, oCCounterGo, Sc_GetInitial, 135538475);
	oREGISTER_METHOD(meta, oCCounterGo, Sc_GetCurrent, 135538476);
	oREGISTER_METHOD(meta, oCCounterGo, Sc_SetCurrent, 135538477, "NewValue");
	oREGISTER_METHOD(meta, oCCounterGo, Sc_Reset, 135538478);
	oREGISTER_METHOD(meta, oCCounterGo, Sc_Increment, 135538479, "Amount");
	oREGISTER_METHOD(meta, oCCounterGo, Sc_Decrement, 135538480, "Amount");
	// Names the counter's own version, which hides the template's. Neither is virtual, so a call
	// through a reference to the template base would stop at the largest int and never fire.
	oREGISTER_METHOD(meta, oCCounterGo, Sc_IncrementByOne, 135538481);
	oREGISTER_METHOD(meta, oCCounterGo, Sc_DecrementByOne, 135538482);
	oREGISTER_METHOD(meta, oCCounterGo, Sc_IsGreaterOrEqualThreshold, 135538483);
	oREGISTER_METHOD(meta, oCCounterGo, Sc_IsGreaterThreshold, 137236771);
	oREGISTER_METHOD(meta, oCCounterGo, Sc_IsLowerOrEqualThreshold, 137236774);
	oREGISTER_METHOD(meta, oCCounterGo, Sc_IsLowerThreshold, 137236776);
	oREGISTER_METHOD(meta, oCCounterGo, Sc_IsEqualThreshold, 137201517);
	oREGISTER_METHOD(meta, oCCounterGo, Sc_IsNotEqualThreshold, 137201531);
}
oREGISTER_CLASS(oCCounterGo)

bool oCCounterGo::Serialize(oISerializer& s)
{
	// The order is the stored form: savable flag, initial value, threshold, signal. No minor is
	// tested for the last two, so a field added later needs a higher minor and a test on loading.
	return oCTScalarScriptValueGO::Serialize(s) && s.Serialize(m_iThreshold, nullptr) && m_oThresholdSignal.Serialize(s, nullptr);
}

void oCCounterGo::OnGameRegister()
{
	oCTScalarScriptValueGO::OnGameRegister();
	// The scene is dereferenced, so the counter must have one by the time the base call returns.
	m_oThresholdSignal.OnGameRegister(*GetScene());
}

void oCCounterGo::OnPostGameRegister()
{
	oCTScalarScriptValueGO::OnPostGameRegister();
	m_oThresholdSignal.OnPostGameRegister();
}

void oCCounterGo::OnGameUnregister()
{
	// The signal goes first, while the base part is still registered.
	m_oThresholdSignal.OnGameUnregister();
	oCTScalarScriptValueGO::OnGameUnregister();
}

void oCCounterGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCTScalarScriptValueGO::GameCheck(type, report);
	m_oThresholdSignal.GameCheck(type, report, this);
}

void oCCounterGo::Sc_IncrementByOne()
{
	// The new value is stored before the signal fires, so its calls read the threshold value, and
	// a Sc_Reset among them is not overwritten. At 2147483647 the sum wraps to -2147483648.
	m_tCurrentValue = _Add(m_tCurrentValue, 1);
	// Equality, not greater or equal, makes this fire on arrival only. With threshold 5 and a
	// start of 0 the fifth call fires and the sixth, reaching 6, does not. Sc_SetCurrent(5) fires
	// nothing, and the next count up goes past; the value must drop below 5 and be counted up
	// again.
	if (m_tCurrentValue == m_iThreshold)
		m_oThresholdSignal.Call(oCGameCallSignalInfo(*this));
}
