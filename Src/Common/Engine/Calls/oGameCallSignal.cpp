/*
 * Schedules a list of game calls on the scene's delayed-call step. The base class holds and stores
 * the calls, while m_oGameCalls links game calls for the walks at registration, firing and
 * checking. Registration sets the scene and a flag, and both must be there before anything reaches
 * the step. The hooks for joining and leaving calls keep later changes in line with that state.
 * Unregister while the scene still exists, since cancelling goes through it.
 */
#include "Engine/Calls/oGameCallSignal.h"

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Serialization/oSynchronizable.h"

void oCGameCallSignal::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Game signal");
	// Calls are level data: nothing of a signal is synchronized.
	oSetSyncMode(meta, 0);
}
oREGISTER_CLASS(oCGameCallSignal)

oCGameCallSignal::oCGameCallSignal(oIGoPtrOwner& owner)
	: m_pOwner(&owner)
{
}

oCGameCallSignal::~oCGameCallSignal()
{
	// Emptied here and not left to the base destructor: a virtual call reaches this class's
	// RemovingCall only while this destructor runs.
	Clear();
	// A call still linked is one whose place an aborted read cleared: the
	// reader destroys it after this signal, so it must not come back here.
	while (oIGameCall* call = m_oGameCalls.GetFirst())
		_UnlinkCall(*call);
}

oCGameCallSignal& oCGameCallSignal::operator=(oCGameCallSignal const& other)
{
	// Without this test, assigning a signal to itself would destroy the calls before they are
	// cloned.
	if (&other == this)
		return *this;
	Clear();
	for (oISerializableCall0* call : other.GetCalls())
	{
		if (!call)
			continue;
		oISerializable* copy = nullptr;
		if (!oISerializable::CloneObject(*call, copy) || !copy)
		{
			oCTString<char> name;
			call->BuildShortName(name);
			oReportError("GameCall", "the call '%s' could not be copied: it is left out of the copy", name.GetPtr());
			continue;
		}
		AddCall(*static_cast<oISerializableCall0*>(copy), false);
	}
	return *this;
}

bool oCGameCallSignal::Serialize(oISerializer& s, char const* name)
{
	if (!s.IsSaving())
		Clear();
	if (!oCSerializableCallSignal0::Serialize(s, name))
		return false;
	if (!s.IsSaving())
	{
		// Only game calls can be fired from a game signal.
		oIMetaClass const* gameCall = oCTRegisterClass<oIGameCall>::MetaClass();
		// Without the metaclass no call can be checked, so any stored call then fails the read.
		for (oISerializableCall0* call : GetCalls())
			if (!gameCall || !call->GetMetaClass()->IsKindOf(*gameCall))
			{
				oReportError("GameCall", "a game signal holds '%s', which is not a game call: the signal is not read",
					call->GetMetaClass()->GetName().GetPtr());
				// The failed read destroys what it created: only let go.
				while (!GetCalls().IsEmpty())
					_RemoveCall(GetCalls().GetLength() - 1);
				return false;
			}
		PostLoad();
		// Data of minor 7 is complete here; minor 8 goes on with the two values below.
		if (s.GetFileVersion().m_u16Minor < c_uExtraValuesMinFormatMinor)
			return true;
	}
	// Two values of the format that nothing gives a meaning: written as 1
	// and false, read and dropped.
	unsigned extra = 1;
	if (!s.Serialize(extra, nullptr))
		return false;
	bool flag = false;
	// The flag follows only a first value other than 0; a stored 0 ends the signal here.
	return extra == 0 || s.Serialize(flag, nullptr);
}

void oCGameCallSignal::AddedCall(oISerializableCall0& call, bool)
{
	// Before registration there is nothing to do: OnGameRegister walks the linked calls later.
	if (m_bRegistered)
		if (oIGameCall* game = static_cast<oIGameCall*>(&call); game->GetSignal() == this)
			game->_GameRegister();
}

void oCGameCallSignal::RemovingCall(oISerializableCall0& call)
{
	if (!m_bRegistered)
		return;
	oIMetaClass const* gameCall = oCTRegisterClass<oIGameCall>::MetaClass();
	if (gameCall && call.GetMetaClass()->IsKindOf(*gameCall))
	{
		oIGameCall& game = static_cast<oIGameCall&>(call);
		// Cancelled before it is unregistered, so no occurrence outlives the call's registration.
		_CancelOccurrences(game);
		game._GameUnregister();
	}
}

void oCGameCallSignal::_UnlinkCall(oIGameCall& call)
{
	// Also reached from a call's destructor: nothing may run it afterwards.
	_CancelOccurrences(call);
	m_oGameCalls.Remove(&call);
	call._ForgetSignal();
}

void oCGameCallSignal::_CancelOccurrences(oIGameCall& call)
{
	// Call schedules only with both of these set, so otherwise nothing is pending.
	if (m_bRegistered && m_pScene)
		m_pScene->GrabGameCallStep().RemoveAnyCallOccurence(call);
}

void oCGameCallSignal::Call(oCGameCallSignalInfo const& info)
{
	// No scene, no delayed-call step: the firing has nowhere to go.
	if (!m_bRegistered || !m_pScene)
		return;
	oCGameCallScheduleStep& step = m_pScene->GrabGameCallStep();
	// Read once for the whole firing: at clock 10, delays of 0 and 0.5 fall due at 10 and 10.5.
	float const now = m_pScene->GetTime().m_fCurrent;
	for (oIGameCall* call = m_oGameCalls.GetLast(); call; call = m_oGameCalls.GetPrev(call))
		if (call->m_bEnable)
			step.AddCallOccurrence(*call, info, now + call->m_fDelay);
}

void oCGameCallSignal::OnGameRegister(oCGameScene& scene)
{
	// Set before the calls are registered, because a call with signals of its own asks this one
	// for its scene while registering.
	m_pScene = &scene;
	m_bRegistered = true;
	for (oIGameCall* call = m_oGameCalls.GetFirst(); call; call = m_oGameCalls.GetNext(call))
		call->_GameRegister();
}

void oCGameCallSignal::OnPostGameRegister()
{
	for (oIGameCall* call = m_oGameCalls.GetFirst(); call; call = m_oGameCalls.GetNext(call))
		call->_PostGameRegister();
}

void oCGameCallSignal::OnGameUnregister()
{
	// Must come before the scene is forgotten below; the calls, too, can still reach it while they
	// unregister.
	if (m_bRegistered && m_pScene && !m_oGameCalls.IsEmpty())
		m_pScene->GrabGameCallStep().RemoveSignalOccurrences(*this);
	for (oIGameCall* call = m_oGameCalls.GetFirst(); call; call = m_oGameCalls.GetNext(call))
		call->_GameUnregister();
	m_bRegistered = false;
	m_pScene = nullptr;
}

void oCGameCallSignal::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	for (oIGameCall* call = m_oGameCalls.GetFirst(); call; call = m_oGameCalls.GetNext(call))
		call->GameCheck(type, report, atom);
}

float oCGameCallSignal::GetMaxCallDelay() const
{
	float delay = 0.0f;
	// Starting from 0 keeps negative delays out: enabled delays of 0.5 and 2 beside a disabled 5
	// give 2.
	for (oIGameCall* call = m_oGameCalls.GetFirst(); call; call = m_oGameCalls.GetNext(call))
		if (call->m_bEnable && call->m_fDelay > delay)
			delay = call->m_fDelay;
	return delay;
}

oIGameAtom const* oCGameCallSignal::TryGetGoPtrOwnerAsGameAtom() const
{
	return m_pOwner ? dynamic_cast<oIGameAtom const*>(m_pOwner) : nullptr;
}

void oCGameCallSignal::BuildShortName(oCTString<char>& out) const
{
	unsigned const count = GetCalls().GetLength();
	if (count == 0)
		out += "empty";
	else if (count == 1)
		out += "1 call";
	else
		oStringBlindFormat(out, "{0} calls", count);
}
