/*
 * Drives runtime event instances for their wrappers and carries the end of an instance back to the
 * wrapper's listeners. An instance enters through _Init, which links it into a program-wide list
 * and makes the wrapper its user data. The runtime's stopped and start-failed reports come back
 * through _OnEvent to _Finished, which releases the instance first and tells the listeners after.
 * An immediate stop takes the same way without waiting for a report. The 3D forms write the
 * position before they start. The free functions at the end work on bare handles and accept null
 * ones.
 */
#include "AudioFMod/oFModEventInstance.h"

#include <cfloat>
#include <cstring>

#include "AudioFMod/oFModInternal.h"
#include "Kernel/Runtime/oAssert.h"

// The engine's words for the runtime's event values, in one place:
//
//     engine word                       runtime
//     stop mode 1 / 0                   oEAudioStopMode::Immediate / FadeOut
//     callback kinds 0x20 / 0x40        oAudioEventKind::c_uStopped / c_uStartFailed
//     callback mask 0xFFFFFFFF          every kind the runtime reports
//     properties 3 / 4                  oEAudioEventProperty::MinDistance / MaxDistance
namespace
{
	constexpr uint32_t c_uEveryEventKind = 0xFFFFFFFFu;
	// The kinds that end an instance. _Init listens with the full mask, and _OnEvent lets through
	// a kind that shares a bit with this one: 0x20 and 0x40 make 0x60, so 0x20 passes and 0x01 is
	// dropped.
	constexpr uint32_t c_uEndKinds = oAudioEventKind::c_uStopped | oAudioEventKind::c_uStartFailed;

	oEAudioStopMode oFModStopMode(bool immediate) { return immediate ? oEAudioStopMode::Immediate : oEAudioStopMode::FadeOut; }

	// The head of the program's held instances.
	oSFModHeldInstance* g_pFModHeldFirst = nullptr;

}

// --- held instances --------------------------------------------------------------

void oSFModHeldInstance::Hold(oCAudioEventInstance* instance)
{
	// Drop only unlinks a former instance; it neither stops nor releases it. An owner that wants
	// the old one ended calls Cut before Hold, as _Init does.
	Drop();
	if (!instance)
		return;
	m_pInstance = instance;
	m_pPrev = nullptr;
	m_pNext = g_pFModHeldFirst;
	if (g_pFModHeldFirst)
		g_pFModHeldFirst->m_pPrev = this;
	g_pFModHeldFirst = this;
}

void oSFModHeldInstance::Drop()
{
	// A holder is linked exactly while m_pInstance is set. Without this test an empty holder,
	// whose null m_pPrev looks like the head's, would overwrite g_pFModHeldFirst with null and
	// lose the list.
	if (!m_pInstance)
		return;
	if (m_pPrev)
		m_pPrev->m_pNext = m_pNext;
	else
		g_pFModHeldFirst = m_pNext;
	if (m_pNext)
		m_pNext->m_pPrev = m_pPrev;
	m_pInstance = nullptr;
	m_pPrev = m_pNext = nullptr;
}

bool oSFModHeldInstance::ReleaseSilently()
{
	oCAudioEventInstance* instance = m_pInstance;
	if (!instance)
		return false;
	// Callback and user data go before Release, so that a report made while releasing finds no
	// wrapper.
	instance->SetCallback(nullptr, 0);
	instance->SetUserData(nullptr);
	instance->Release();
	Drop();
	return true;
}

void oSFModHeldInstance::Cut()
{
	if (!m_pInstance)
		return;
	// Deaf first, so that the stop reaches no one.
	m_pInstance->SetCallback(nullptr, 0);
	m_pInstance->SetUserData(nullptr);
	m_pInstance->Stop(oEAudioStopMode::Immediate);
	ReleaseSilently();
}

void oSFModHeldInstance::_ForgetAll()
{
	// Dropping the head moves g_pFModHeldFirst to the next holder, so the loop ends with an empty
	// list. The handles themselves are not used.
	while (g_pFModHeldFirst)
		g_pFModHeldFirst->Drop();
}

// --- parameters ------------------------------------------------------------------

bool oCFModEventParameter::GetFModRange(float& min, float& max) const
{
	if (!m_pDescription)
		return false;
	int const count = m_pDescription->GetParameterCount();
	for (int i = 0; i < count; ++i)
	{
		oSAudioParameterInfo info;
		if (m_pDescription->GetParameter(i, info) == oEAudioResult::Ok && m_sName.Equals(info.m_pName))
		{
			min = info.m_fMin;
			max = info.m_fMax;
			return true;
		}
	}
	return false;
}

float oCFModEventParameter::GetFModRangeMedian() const
{
	float min = 0.0f, max = 0.0f;
	// A range of 0 to 10 gives 5. A range of -1 to 1 gives 0, the same as a missing parameter, so
	// a caller that must tell the two apart asks GetFModRange.
	return GetFModRange(min, max) ? 0.5f * (min + max) : 0.0f;
}

// --- the wrapper -----------------------------------------------------------------

oCFModEventInstance::~oCFModEventInstance() { m_oHeld.Cut(); }

void oCFModEventInstance::_Init(oCAudioEventInstance* instance, oCFModEvent const*)
{
	// The cut comes before the null test, so _Init with null empties the wrapper.
	m_oHeld.Cut();
	if (!instance)
		return;
	m_oHeld.Hold(instance);
	// _OnEvent gets this pointer back as void* and casts it to oCFModEventInstance*, the very type
	// it has here, also for the derived wrappers. It is set before the callback, so that the first
	// report already finds it.
	instance->SetUserData(this);
	instance->SetCallback(&oCFModEventInstance::_OnEvent, c_uEveryEventKind);
}

void oCFModEventInstance::_OnEvent(uint32_t kind, oCAudioEventInstance* instance, void* wrapper)
{
	if ((kind & c_uEndKinds) == 0 || !wrapper)
		return;
	oCFModEventInstance& self = *static_cast<oCFModEventInstance*>(wrapper);
	// A report about an instance that the wrapper no longer holds is ignored; otherwise it would
	// release the one that took its place.
	if (self.m_oHeld.m_pInstance == instance)
		self._Finished();
}

void oCFModEventInstance::_Finished()
{
	// This answers false when nothing is held, so an end is told once even if an immediate stop
	// and a runtime report both arrive. The listeners below see a wrapper that is already empty.
	if (!m_oHeld.ReleaseSilently())
		return;
	m_oFinishedSignal.Call(*this, true);
	// The call may destroy this wrapper (the bank sets' pools do): it goes last.
	if (m_oFinishedCall.IsValid())
	{
		// The call is copied to the stack, because a wrapper destroyed by it takes the member
		// along while the call still runs.
		oTFinishedCall const call = m_oFinishedCall;
		call.Call(*this, true);
	}
}

void oCFModEventInstance::Start()
{
	oASSERT(HasInstance());
	if (HasInstance())
		m_oHeld.m_pInstance->Start();
}

void oCFModEventInstance::Stop(bool immediate)
{
	oASSERT(HasInstance());
	oCAudioEventInstance* instance = m_oHeld.m_pInstance;
	if (!instance)
		return;
	instance->Stop(oFModStopMode(immediate));
	// A pooled wrapper may be gone after this, so no member is touched from here on. TryStop
	// likewise returns a constant once Stop is back.
	if (immediate)
		_Finished();
}

bool oCFModEventInstance::TryStop(bool immediate)
{
	if (!HasInstance())
		return false;
	Stop(immediate);
	return true;
}

void oCFModEventInstance::SetPaused(bool paused)
{
	oASSERT(HasInstance());
	TrySetPaused(paused);
}

bool oCFModEventInstance::TrySetPaused(bool paused)
{
	// False has two causes: no instance is held, or the runtime refused. The other Try setters
	// that pass on a runtime result answer the same way.
	return HasInstance() && m_oHeld.m_pInstance->SetPaused(paused) == oEAudioResult::Ok;
}

void oCFModEventInstance::SetVolume(float volume)
{
	oASSERT(HasInstance());
	TrySetVolume(volume);
}

bool oCFModEventInstance::TrySetVolume(float volume)
{
	return HasInstance() && m_oHeld.m_pInstance->SetVolume(volume) == oEAudioResult::Ok;
}

void oCFModEventInstance::ApplyParameter(oCTStr<char> const& name, float value)
{
	oASSERT(HasInstance());
	TryApplyParameter(name, value);
}

bool oCFModEventInstance::TryApplyParameter(oCTStr<char> const& name, float value)
{
	return HasInstance() && m_oHeld.m_pInstance->SetParameter(oCFModSz(name).Get(), value) == oEAudioResult::Ok;
}

oCAudioEventDesc* oCFModEventInstance::GetFModDescFromInstance() const
{
	return HasInstance() ? m_oHeld.m_pInstance->GetDescription() : nullptr;
}

bool oCFModEventInstance::FindParameters(oCTBuffer<oCTString<char> const> const& names, oCFModEventParameter* out) const
{
	oCAudioEventDesc* description = GetFModDescFromInstance();
	if (!description)
		return false;
	int const count = description->GetParameterCount();
	unsigned found = 0;
	// Entries of out whose name is not found stay as they were, and a name given twice is counted
	// twice. With no names at all the answer is true (0 equals 0), provided there is a
	// description.
	for (unsigned n = 0; n < names.GetLength(); ++n)
		for (int i = 0; i < count; ++i)
		{
			oSAudioParameterInfo info;
			if (description->GetParameter(i, info) == oEAudioResult::Ok && names[n].Equals(info.m_pName))
			{
				out[n] = oCFModEventParameter(description, names[n]);
				++found;
				break;
			}
		}
	return found == names.GetLength();
}

void oCFModEventInstance::GetAllParameters(oCTVector<oCFModEventParameter>& out) const
{
	oCAudioEventDesc* description = GetFModDescFromInstance();
	if (!description)
		return;
	int const count = description->GetParameterCount();
	out.Reserve(out.GetLength() + unsigned(count));
	for (int i = 0; i < count; ++i)
	{
		oSAudioParameterInfo info;
		if (description->GetParameter(i, info) == oEAudioResult::Ok)
			out.Add() = oCFModEventParameter(description, oCTStr<char>(info.m_pName));
	}
}

// --- 3D and either kind ----------------------------------------------------------

void oCFModEvent3dInstance::Start(oCVec3 const& position)
{
	// The position goes in before the start, so that the event does not begin at the place its
	// attributes held before.
	Update3d(position);
	oCFModEventInstance::Start();
}

void oCFModEvent3dInstance::Start(oCVec3 const& position, oCVec3 const& velocity)
{
	Update3d(position, velocity);
	oCFModEventInstance::Start();
}

void oCFModEvent3dInstance::Update3d(oCVec3 const& position)
{
	oASSERT(HasInstance());
	TryUpdate3d(position);
}

void oCFModEvent3dInstance::Update3d(oCVec3 const& position, oCVec3 const& velocity)
{
	oASSERT(HasInstance());
	TryUpdate3d(position, velocity);
}

bool oCFModEvent3dInstance::TryUpdate3d(oCVec3 const& position)
{
	if (!HasInstance())
		return false;
	oFMod::SetEvent3dAttributes(m_oHeld.m_pInstance, position);
	return true;
}

bool oCFModEvent3dInstance::TryUpdate3d(oCVec3 const& position, oCVec3 const& velocity)
{
	if (!HasInstance())
		return false;
	oFMod::SetEvent3dAttributes(m_oHeld.m_pInstance, position, velocity);
	return true;
}

void oCFModEventXdInstance::_InitXd(oCAudioEventInstance* instance, oCFModEvent const* event, oSFModXdMode::EType mode)
{
	_Init(instance, event);
	// With a null instance FromDescription gives 2D, since IsEvent2d takes a null handle as 2D.
	m_b2d = mode == oSFModXdMode::Force2d || (mode == oSFModXdMode::FromDescription && oFMod::IsEvent2d(instance));
}

void oCFModEventXdInstance::Start(oCVec3 const& position)
{
	Update3d(position);
	oCFModEventInstance::Start();
}

void oCFModEventXdInstance::Start(oCVec3 const& position, oCVec3 const& velocity)
{
	Update3d(position, velocity);
	oCFModEventInstance::Start();
}

void oCFModEventXdInstance::Update3d(oCVec3 const& position)
{
	oASSERT(HasInstance());
	TryUpdate3d(position);
}

void oCFModEventXdInstance::Update3d(oCVec3 const& position, oCVec3 const& velocity)
{
	oASSERT(HasInstance());
	TryUpdate3d(position, velocity);
}

bool oCFModEventXdInstance::TryUpdate3d(oCVec3 const& position)
{
	if (!HasInstance())
		return false;
	// Playing as 2D still answers true: the result tells whether an instance is held, not whether
	// a position was written.
	if (!m_b2d)
		oFMod::SetEvent3dAttributes(m_oHeld.m_pInstance, position);
	return true;
}

bool oCFModEventXdInstance::TryUpdate3d(oCVec3 const& position, oCVec3 const& velocity)
{
	if (!HasInstance())
		return false;
	if (!m_b2d)
		oFMod::SetEvent3dAttributes(m_oHeld.m_pInstance, position, velocity);
	return true;
}

// --- helpers ---------------------------------------------------------------------

oSAudioVec oFMod::ToAudioVec(oCVec3 const& v) { return {v.m_fX, v.m_fY, v.m_fZ}; }

bool oFMod::IsEvent2d(oCAudioEventInstance const* instance) { return IsEvent2d(instance ? instance->GetDescription() : nullptr); }

bool oFMod::IsEvent2d(oCAudioEventDesc const* description) { return !description || !description->Is3d(); }

oCTString<char> oFMod::GetEventName(oCAudioEventInstance const* instance) { return GetEventName(instance ? instance->GetDescription() : nullptr); }

oCTString<char> oFMod::GetEventName(oCAudioEventDesc const* description)
{
	if (!description)
		return oCTString<char>("<ERROR>");
	oCTStr<char> path(description->GetPath());
	// "event:/music/theme" becomes "music/theme"; a path without the prefix is returned whole.
	if (path.StartsWith(c_sFModEventPrefix))
		path += c_sFModEventPrefix.GetLength();
	return oCTString<char>(path);
}

// Appends to out without clearing it: "Now: " becomes "Now: music/theme".
void oFMod::GetEventFullName(oCAudioEventInstance const* instance, oCTString<char>& out) { out += GetEventName(instance); }

void oFMod::GetEventFullName(oCAudioEventDesc const* description, oCTString<char>& out) { out += GetEventName(description); }

bool oFMod::HaveEventsSameGuid(oCAudioEventDesc const* a, oCAudioEventDesc const* b) { return a && b && a->GetId() == b->GetId(); }

void oFMod::SetEvent3dAttributes(oCAudioEventInstance* instance, oCVec3 const& position)
{
	// The form without velocity writes a zero velocity, so it wipes one that was set earlier.
	SetEvent3dAttributes(instance, position, oCVec3(0.0f, 0.0f, 0.0f));
}

void oFMod::SetEvent3dAttributes(oCAudioEventInstance* instance, oCVec3 const& position, oCVec3 const& velocity)
{
	if (instance)
		instance->Set3dAttributes(ToAudioVec(position), ToAudioVec(velocity));
}

bool oFMod::GetEvent3dAttributes(oCAudioEventInstance const* instance, oCVec3& position)
{
	oCVec3 velocity;
	return GetEvent3dAttributes(instance, position, velocity);
}

bool oFMod::GetEvent3dAttributes(oCAudioEventInstance const* instance, oCVec3& position, oCVec3& velocity)
{
	oSAudioVec p, v;
	// On failure position and velocity keep the caller's values, as they are written only after
	// this test.
	if (!instance || instance->Get3dAttributes(p, v) != oEAudioResult::Ok)
		return false;
	position = oCVec3(p.x, p.y, p.z);
	velocity = oCVec3(v.x, v.y, v.z);
	return true;
}

float oFMod::GetEvent3dMinDistance(oCAudioEventDesc const* description) { return description ? description->GetMinDistance() : -FLT_MAX; }

float oFMod::GetEvent3dMaxDistance(oCAudioEventDesc const* description) { return description ? description->GetMaxDistance() : -FLT_MAX; }

void oFMod::SetEventUserData(oCAudioEventInstance* instance, void* data)
{
	if (instance)
		instance->SetUserData(data);
}

void* oFMod::GetEventUserData(oCAudioEventInstance const* instance) { return instance ? instance->GetUserData() : nullptr; }

bool oFMod::StartEvent(oCAudioEventInstance* instance) { return instance && instance->Start() == oEAudioResult::Ok; }

oCAudioEventInstance* oFMod::StartEventFromDesc(oCAudioEventDesc* description)
{
	oCAudioEventInstance* instance = nullptr;
	if (!description || description->CreateInstance(instance) != oEAudioResult::Ok)
		return nullptr;
	// The result of the start is not looked at, so the caller gets the instance even when the
	// start was refused. The instance is on no holder's list: the caller has to release it, and
	// _ForgetAll does not reach it.
	instance->Start();
	return instance;
}

bool oFMod::StopEvent(oCAudioEventInstance* instance, bool immediate)
{
	return instance && instance->Stop(oFModStopMode(immediate)) == oEAudioResult::Ok;
}

void oFMod::ReleaseEvent(oCAudioEventInstance* instance)
{
	if (instance)
		instance->Release();
}

void oFMod::UpdateEventSystem(oCAudioEventSystem* system)
{
	if (system)
		system->Update();
}
