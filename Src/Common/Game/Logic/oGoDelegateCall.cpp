/*
 * Invokes a method of another game object when the signal holding this call fires. Joining a
 * signal ties the delegate to the signal's owner, registration resolves its target, and Call
 * passes copies of the stored arguments and keeps the outcome for HasInvoked.
 */
#include "Game/Logic/oGoDelegateCall.h"

#include "Basis/oGameReport.h"
#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Objects/oGameObject.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Serialization/oSerializer.h"

void oCGoDelegateCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Invoke GO method");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCGoDelegateCall)

bool oCGoDelegateCall::Serialize(oISerializer& s) { return oIGameCall::Serialize(s) && m_oDelegate.Serialize(s, nullptr); }

void oCGoDelegateCall::BuildShortName(oCTString<char>& out) const
{
	oCTString<char> label;
	m_oDelegate.BuildLabel(label);
	if (label.IsEmpty())
		oIGameCall::BuildShortName(out);
	else
		out = label;
}

void oCGoDelegateCall::Call()
{
	// Cleared first, so that the early return does not leave the result of an earlier call
	// standing.
	m_bInvoked = false;
	if (!m_oDelegate.CanInvoke())
	{
		// A named target that is not there (an object missing from the
		// level) is told when the call fires; no sub-object or no such
		// method is the check's to say.
		oCTGoPtr<oCGameObject> const& target = m_oDelegate.GetTarget();
		if (!target.GetTargetName().IsEmpty() && target.GetResolved() == nullptr)
			oReportError("Game", "Invoke GO method: its target '%s' resolves to nothing: nothing is called", target.GetTargetName().GetPtr());
		return;
	}
	// Invoke takes plain variants, not argument records, so the values are copied out in order. No
	// records give an empty list.
	oCTVector<oCVariant> values;
	for (oCGoDelegateArgument const& argument : m_oDelegate.GetArguments())
		values.AddCopy(argument.GetValue());
	oCTBuffer<oCVariant const> const arguments = values.GetBuffer();
	m_bInvoked = m_oDelegate.Invoke(arguments, nullptr);
	if (!m_bInvoked)
	{
		// Two records for a method of one argument end here, reported as 1 taken and 2 given.
		oIMetaMethod const* method = m_oDelegate.GetMethod();
		oReportError("Game", "Invoke GO method: %s takes %u arguments, not the %u given", method->GetName().GetPtr(),
			method->GetArguments().GetLength(), values.GetLength());
	}
}

void oCGoDelegateCall::AddedToSignal(oCSerializableCallSignal0 const& signal)
{
	oIGameCall::AddedToSignal(signal);
	// The signal is looked up after the base call here and before it in RemovingFromSignal, so the
	// delegate is set up and ended while the base still has the link.
	if (GetSignal())
		m_oDelegate.Initialize(*GetSignal()->GetOwner());
}

void oCGoDelegateCall::RemovingFromSignal(oCSerializableCallSignal0 const& signal)
{
	if (GetSignal())
		m_oDelegate.Terminate();
	oIGameCall::RemovingFromSignal(signal);
}

void oCGoDelegateCall::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (type != oSGameCheck::EType(0))
		return;
	// The caller's atom has precedence; the signal's owner stands in only when none was given.
	if (!atom && GetSignal())
		atom = GetSignal()->TryGetGoPtrOwnerAsGameAtom();
	m_oDelegate.GameCheck(type, report, atom, oCTStr<char>());
}
