/*
 * Turns the bool, int or float result of a level object's method into a yes/no answer. Callers
 * enter through Call, which runs the class's _Call and then applies the negate flag; _Call invokes
 * the method through m_oDelegate and, for numbers, compares the value with the bounds in use. The
 * int and float tests share their range, label and check code through templates. GameCheck looks
 * at the same delegate and bounds before the start and at a save, and the selector functions
 * decide which methods suit which test.
 */
#include "Engine/Calls/oGameTest.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Calls/oGameProbe.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oRegisterMember.h"

namespace
{
	// The return type is tested for null before isValidType gets a reference to it, so a method
	// without one is refused rather than dereferenced. Keep that test ahead of the call.
	bool _oIsGameTestMethodOf(oIMetaMethod const& method, bool (*isValidType)(oIMetaType const&))
	{
		return method.HasFlags(4) && method.GetArgumentsCount() == 0 && method.GetReturnValue().GetType() &&
			   isValidType(*method.GetReturnValue().GetType());
	}
} // namespace

void oIGameTest::StaticConstructor(oCMetaClass& meta)
{
	// Minor version 1 is what Serialize checks before it reads the negate flag; the two must
	// change together.
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_ATTRIBUTE(meta, oIGameTest, m_bNegate, c_uNegateAttributeId);
}
oREGISTER_CLASS(oIGameTest)

bool oIGameTest::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// Data older than 1.1 holds no flag, so nothing is read for it and the derived class goes on
	// with its own members. The flag is reset because the object may have held true before the
	// load.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
	{
		m_bNegate = false;
		return true;
	}
	return s.Serialize(m_bNegate, "m_bNegate");
}

// Example with m_bNegate set: a _Call that answers true gives true != true, so false. One that
// cannot answer leaves local false, and answer becomes true while the return value is false.
// Callers must therefore look at the return value before they use answer.
bool oIGameTest::Call(bool& answer) const
{
	bool local = false;
	bool const answered = _Call(local);
	answer = local != m_bNegate;
	return answered;
}

bool oIGameTest::IsGameRegistered() const
{
	return m_pProbe && m_pProbe->IsRegistered();
}

oIGoPtrOwner* oIGameTest::_GetGoPtrOwner() const
{
	return m_pProbe ? &m_pProbe->GetOwner() : nullptr;
}

// --- boolean delegate test ---------------------------------------------------------

void oCBoolGoDelegateGameTest::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Invoke GO boolean method");
	meta.SetIcon(oIcons::Actor);
	oREGISTER_ATTRIBUTE(meta, oCBoolGoDelegateGameTest, m_oDelegate, c_uDelegateAttributeId);
}
oREGISTER_CLASS(oCBoolGoDelegateGameTest)

bool oCBoolGoDelegateGameTest::Serialize(oISerializer& s)
{
	// The base part comes first, and a failure there stops the chain before the delegate is
	// touched.
	return oIGameTest::Serialize(s) && m_oDelegate.Serialize(s, "m_oDelegate");
}

void oCBoolGoDelegateGameTest::BuildShortName(oCTString<char>& text) const
{
	if (!m_bNegate)
	{
		m_oDelegate.BuildLabel(text);
		return;
	}
	// The label is built in a string of its own so that it can be put between the brackets: a
	// label L is added as NOT(L).
	oCTString<char> label;
	m_oDelegate.BuildLabel(label);
	text += "NOT(";
	text += label;
	text += ")";
}

bool oCBoolGoDelegateGameTest::_Call(bool& answer) const
{
	// The method id comes from data: InvokeBool calls nothing unless the
	// method takes no argument and answers a bool, so a result of another
	// type is never read as one. No variant is built: tests are asked every
	// frame.
	bool value = false;
	if (!m_oDelegate.InvokeBool(value))
		return false;
	// Reached only after a successful invoke; a refused one leaves the false that Call passed in.
	answer = value;
	return true;
}

void oCBoolGoDelegateGameTest::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const
{
	// The two check types ask different things: pre-start looks at the delegate itself, save game
	// at the object it finds. Other types add nothing to the report.
	if (type == oSGameCheck::PreStart)
	{
		m_oDelegate.GameCheck(type, report, source, oCTStrLiteral<char>("Bool Game Test"));
		return;
	}
	if (type == oSGameCheck::SaveGame)
		_WarnIfTestedButNotSaved(m_oDelegate, report, source, "Bool Game Test");
}

// Filters from cheap to costly: an empty or global target is dropped before the look-up, then a
// target that is not found, then one registered for save. Only what is left is reported.
void oIGameTest::_WarnIfTestedButNotSaved(oCGoDelegate const& delegate, oCGameReport& report, oIGameAtom const* source, char const* prefix)
{
	oIGoPtr const& target = delegate.GetTarget();
	if (target.IsEmpty() || oGoPtrIsGlobal(target, nullptr))
		return;
	oCGameObject const* object = target.TestResolve();
	if (!object || object->UiIsRegisteredForSave())
		return;
	oCTString<char> text;
	// With prefix "Int Game Test" and target "level:Door" the entry reads "Int Game Test :
	// level:Door is tested but not saved".
	oStringBlindFormat(text, "{0} : {1} is tested but not saved", oCTStr<char>(prefix), target.GetTargetName());
	report.AddEntry(oSGameReportLevel::Warn, text, 0, source);
}

bool _oIsValidBoolGameTestReturnType(oIMetaType const& type)
{
	// Compares addresses, so only the meta type object of bool itself passes; a type that merely
	// converts to bool, such as int, is refused.
	return &type == oSTMetaTypeOf<bool>::Get();
}

bool _oGameTestBoolMethodSelector(oIMetaMethod const& method)
{
	return _oIsGameTestMethodOf(method, &_oIsValidBoolGameTestReturnType);
}

// --- int and float delegate tests --------------------------------------------------

namespace
{
	// Inclusive; a bound that is off passes everything. Written as negated
	// comparisons so that a NaN fails every bound in use.
	template <class T>
	bool _oIsInGameTestRange(T value, bool useMin, T min, bool useMax, T max)
	{
		// With both bounds on and a range of 0 to 1, the value 1 passes both comparisons, while 2
		// passes the first and fails 2 <= 1. If min is above max, say 5 and 1, no value passes: 3
		// fails the first comparison and 7 the second.
		if (useMin && !(value >= min))
			return false;
		return !useMax || value <= max;
	}

	// With a single bound the wording states the opposite of the range, because negation flips the
	// answer. An int test with only min 5 accepts 5 and up, so its negated form holds for 4 and
	// below: " lower than 5".
	template <class T>
	void _oBuildRangeShortName(oCGoDelegate const& delegate, bool negate, bool useMin, T min, bool useMax, T max, oCTString<char>& text)
	{
		delegate.BuildLabel(text);
		if (!negate)
			return;
		if (useMin && useMax)
			oStringBlindFormat(text, " between {0} and {1}", min, max);
		else if (useMin)
			oStringBlindFormat(text, " lower than {0}", min);
		else if (useMax)
			oStringBlindFormat(text, " greater than {0}", max);
		else
			text += " not tested";
	}

	// Runs the delegate's own check first, then looks at the bounds. Delegate findings are filed
	// with source, bound findings with the test itself, which is why both pointers are passed.
	template <class T>
	void _oRangeGameCheck(oCGoDelegate const& delegate, bool useMin, T min, bool useMax, T max, oCGameReport& report,
		oIGameAtom const* source, char const* prefix, void const* test)
	{
		delegate.GameCheck(oSGameCheck::PreStart, report, source, oCTStr<char>(prefix));
		oCTString<char> text;
		// The comparison is strict, so equal bounds such as 3 and 3 stay a valid range of one
		// value. Min 5 with max 1 gives "Min (5) is greater than max (1)". The two conditions
		// exclude each other, so at most one entry about the bounds is added.
		if (useMin && useMax && max < min)
			oStringBlindFormat(text, "Min ({0}) is greater than max ({1})", min, max);
		else if (!useMin && !useMax)
			text = "Min and max are both disabled";
		if (!text.IsEmpty())
			report.AddEntry(oSGameReportLevel::Warn, text, 0, test);
	}
} // namespace

void oCIntGoDelegateGameTest::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Invoke GO Int method");
	meta.SetIcon(oIcons::Actor);
	oREGISTER_ATTRIBUTE(meta, oCIntGoDelegateGameTest, m_oDelegate, c_uDelegateAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCIntGoDelegateGameTest, m_iMin, c_uMinAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCIntGoDelegateGameTest, m_iMax, c_uMaxAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCIntGoDelegateGameTest, m_bUseMin, c_uUseMinAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCIntGoDelegateGameTest, m_bUseMax, c_uUseMaxAttributeId);
}
oREGISTER_CLASS(oCIntGoDelegateGameTest)

bool oCIntGoDelegateGameTest::Serialize(oISerializer& s)
{
	// Both limits come before both flags here, unlike the flag and limit pairs that the range
	// helpers take. Saving and loading share this one chain, so a change of order affects data
	// already written.
	return oIGameTest::Serialize(s) && m_oDelegate.Serialize(s, "m_oDelegate") && s.Serialize(m_iMin, "m_iMin") &&
		   s.Serialize(m_iMax, "m_iMax") && s.Serialize(m_bUseMin, "m_bUseMin") && s.Serialize(m_bUseMax, "m_bUseMax");
}

void oCIntGoDelegateGameTest::BuildShortName(oCTString<char>& text) const
{
	_oBuildRangeShortName(m_oDelegate, m_bNegate, m_bUseMin, m_iMin, m_bUseMax, m_iMax, text);
}

bool oCIntGoDelegateGameTest::_Call(bool& answer) const
{
	int value = 0;
	// A refused invoke must not reach the range test: the initial 0 would lie inside the default
	// range of 0 to 1 and pass for a real answer.
	if (!m_oDelegate.InvokeInt(value))
		return false;
	answer = _oIsInGameTestRange(value, m_bUseMin, m_iMin, m_bUseMax, m_iMax);
	return true;
}

void oCIntGoDelegateGameTest::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const
{
	if (type == oSGameCheck::PreStart)
		_oRangeGameCheck(m_oDelegate, m_bUseMin, m_iMin, m_bUseMax, m_iMax, report, source, "Int Game Test", this);
	else if (type == oSGameCheck::SaveGame)
		_WarnIfTestedButNotSaved(m_oDelegate, report, source, "Int Game Test");
}

void oCFloatGoDelegateGameTest::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Invoke GO float method");
	meta.SetIcon(oIcons::Actor);
	oREGISTER_ATTRIBUTE(meta, oCFloatGoDelegateGameTest, m_oDelegate, c_uDelegateAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCFloatGoDelegateGameTest, m_fMin, c_uMinAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCFloatGoDelegateGameTest, m_fMax, c_uMaxAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCFloatGoDelegateGameTest, m_bUseMin, c_uUseMinAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCFloatGoDelegateGameTest, m_bUseMax, c_uUseMaxAttributeId);
}
oREGISTER_CLASS(oCFloatGoDelegateGameTest)

bool oCFloatGoDelegateGameTest::Serialize(oISerializer& s)
{
	return oIGameTest::Serialize(s) && m_oDelegate.Serialize(s, "m_oDelegate") && s.Serialize(m_fMin, "m_fMin") &&
		   s.Serialize(m_fMax, "m_fMax") && s.Serialize(m_bUseMin, "m_bUseMin") && s.Serialize(m_bUseMax, "m_bUseMax");
}

void oCFloatGoDelegateGameTest::BuildShortName(oCTString<char>& text) const
{
	_oBuildRangeShortName(m_oDelegate, m_bNegate, m_bUseMin, m_fMin, m_bUseMax, m_fMax, text);
}

bool oCFloatGoDelegateGameTest::_Call(bool& answer) const
{
	float value = 0.0f;
	if (!m_oDelegate.InvokeFloat(value))
		return false;
	// A NaN fails the default range of 0 to 1, so answer is false here; a negated test then
	// reports true from Call.
	answer = _oIsInGameTestRange(value, m_bUseMin, m_fMin, m_bUseMax, m_fMax);
	return true;
}

void oCFloatGoDelegateGameTest::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const
{
	if (type == oSGameCheck::PreStart)
		_oRangeGameCheck(m_oDelegate, m_bUseMin, m_fMin, m_bUseMax, m_fMax, report, source, "Float Game Test", this);
	else if (type == oSGameCheck::SaveGame)
		_WarnIfTestedButNotSaved(m_oDelegate, report, source, "Float Game Test");
}

bool _oIsValidIntGameTestReturnType(oIMetaType const& type)
{
	// The match is exact, as for bool: a method that returns another integer type, such as
	// unsigned, is not offered.
	return &type == oSTMetaTypeOf<int>::Get();
}

bool _oIsValidFloatGameTestReturnType(oIMetaType const& type)
{
	return &type == oSTMetaTypeOf<float>::Get();
}

bool _oGameTestIntMethodSelector(oIMetaMethod const& method)
{
	return _oIsGameTestMethodOf(method, &_oIsValidIntGameTestReturnType);
}

bool _oGameTestFloatMethodSelector(oIMetaMethod const& method)
{
	return _oIsGameTestMethodOf(method, &_oIsValidFloatGameTestReturnType);
}
