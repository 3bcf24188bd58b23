#pragma once
// One running event instance and its wrappers. oCFModEventInstance holds an
// instance of the runtime's event level (AudioRuntime/oAudioEvents.h) and
// tells whoever listens when it ends: its finished signal, then its one
// finished call, each with (wrapper, true). An instance ends when it stops
// (at once, or after its fade-out), when its start fails, when its bank goes,
// or when it is stopped immediately through the wrapper; the runtime reports
// the first three inside the audio module's step.
//
//     oCFModEvent2dInstance music;
//     if (event.TryStart2dInstance(music))          // false: unresolved event
//         music.TryApplyParameter(oCTStrLiteral<char>("music_sequence"), 1.0f);
//     music.TryStop(false);                           // fades out, then tells
//
// A wrapper holds at most one instance: _Init on a wrapper that holds one
// cuts the old one at once, telling no one. Destroying a wrapper stops and
// releases its instance the same way, so no callback ever reaches a wrapper
// that is gone. A copy of a wrapper holds nothing. The Try forms do nothing
// and answer false without an instance; the plain forms expect one.
//
// The oFMod helpers work on the runtime's handles directly. Main thread only.

#include "AudioRuntime/oAudioEvents.h"
#include "Kernel/Runtime/oCall.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"

class oCFModEvent;

// How a 2D-or-3D wrapper plays.
struct oSFModXdMode
{
	enum EType : int
	{
		FromDescription = 0, // 2D when the event is not 3D
		Force2d = 1,
		Force3d = 2,
	};
};

// A parameter of an event description, by name.
class oCFModEventParameter
{
public:
	oCFModEventParameter() = default;
	oCFModEventParameter(oCAudioEventDesc* description, oCTStr<char> const& name) : m_pDescription(description), m_sName(name) {}

	oCTString<char> const& GetFModName() const { return m_sName; }
	// False, and both left as they are, when the description has no such parameter.
	bool GetFModRange(float& min, float& max) const;
	// The mean of the range; 0 without the parameter.
	float GetFModRangeMedian() const;

	oCAudioEventDesc* m_pDescription = nullptr;
	oCTString<char> m_sName;
};

// A runtime instance held by a wrapper, on the program's list of held
// instances: a released event system takes them all back at once.
struct oSFModHeldInstance
{
	oSFModHeldInstance() = default;
	oSFModHeldInstance(oSFModHeldInstance const&) = delete;
	oSFModHeldInstance& operator=(oSFModHeldInstance const&) = delete;
	~oSFModHeldInstance() { Drop(); }

	void Hold(oCAudioEventInstance* instance);
	// Forgets the instance (nothing is asked of it).
	void Drop();
	// Releases the instance with no callback and no notice, and forgets it;
	// false when none was held.
	bool ReleaseSilently();
	// The same, stopping the instance at once first.
	void Cut();
	// Every held instance forgets its handle; no callback, no notice.
	static void _ForgetAll();

	oCAudioEventInstance* m_pInstance = nullptr;
	oSFModHeldInstance* m_pPrev = nullptr;
	oSFModHeldInstance* m_pNext = nullptr;
};

class oCFModEventInstance
{
public:
	typedef oCTCall2<oCFModEventInstance&, bool> oTFinishedCall;
	typedef oCTCallSignal2<oCFModEventInstance&, bool> oTFinishedSignal;

	oCFModEventInstance() = default;
	oCFModEventInstance(oCFModEventInstance const&) {}
	oCFModEventInstance& operator=(oCFModEventInstance const&) { return *this; }
	~oCFModEventInstance();

	void Start();
	// Immediate: silent and told now. Otherwise the event fades out and the
	// wrapper is told when the runtime reports it stopped.
	void Stop(bool immediate);
	bool TryStop(bool immediate);
	void SetPaused(bool paused);
	bool TrySetPaused(bool paused);
	void SetVolume(float volume);
	bool TrySetVolume(float volume);
	void ApplyParameter(oCTStr<char> const& name, float value);
	// True when the runtime takes the value (the event has the parameter).
	bool TryApplyParameter(oCTStr<char> const& name, float value);
	// For each name the description has, out[i] gets the description and the
	// name; true only when every name was found. out holds names.GetLength() entries.
	bool FindParameters(oCTBuffer<oCTString<char> const> const& names, oCFModEventParameter* out) const;
	// One entry per parameter of the description, in its order, appended.
	void GetAllParameters(oCTVector<oCFModEventParameter>& out) const;
	oCAudioEventDesc* GetFModDescFromInstance() const;

	bool HasInstance() const { return m_oHeld.m_pInstance != nullptr; }
	oCAudioEventInstance* GetInstance() const { return m_oHeld.m_pInstance; }
	oTFinishedSignal& GrabFinishedSignal() { return m_oFinishedSignal; }
	oTFinishedCall& GrabFinishedCall() { return m_oFinishedCall; }

	// Takes the new instance (cutting a held one without telling anyone),
	// becomes its user data and listens to its end.
	void _Init(oCAudioEventInstance* instance, oCFModEvent const* event);
	// The instance ended: released, forgotten, then the listeners are told.
	void _Finished();
	void _Stolen() { _Finished(); }

protected:
	static void _OnEvent(uint32_t kind, oCAudioEventInstance* instance, void* wrapper);

	oSFModHeldInstance m_oHeld;
	oTFinishedSignal m_oFinishedSignal;
	oTFinishedCall m_oFinishedCall;
};

class oCFModEvent2dInstance : public oCFModEventInstance
{
public:
	void Start() { oCFModEventInstance::Start(); }
};

class oCFModEvent3dInstance : public oCFModEventInstance
{
public:
	void Start() { oCFModEventInstance::Start(); }
	void Start(oCVec3 const& position);
	void Start(oCVec3 const& position, oCVec3 const& velocity);
	void Update3d(oCVec3 const& position);
	void Update3d(oCVec3 const& position, oCVec3 const& velocity);
	bool TryUpdate3d(oCVec3 const& position);
	bool TryUpdate3d(oCVec3 const& position, oCVec3 const& velocity);
};

// Plays as 2D or 3D, decided when it takes its instance; as 2D every
// position and velocity is ignored.
class oCFModEventXdInstance : public oCFModEventInstance
{
public:
	void _InitXd(oCAudioEventInstance* instance, oCFModEvent const* event, oSFModXdMode::EType mode);
	bool IsPlaying2d() const { return m_b2d; }

	void Start() { oCFModEventInstance::Start(); }
	void Start(oCVec3 const& position);
	void Start(oCVec3 const& position, oCVec3 const& velocity);
	void Update3d(oCVec3 const& position);
	void Update3d(oCVec3 const& position, oCVec3 const& velocity);
	bool TryUpdate3d(oCVec3 const& position);
	bool TryUpdate3d(oCVec3 const& position, oCVec3 const& velocity);

private:
	bool m_b2d = false;
};

namespace oFMod
{
	// True when the description is not 3D (a null handle counts as 2D).
	bool IsEvent2d(oCAudioEventInstance const* instance);
	bool IsEvent2d(oCAudioEventDesc const* description);
	inline void SetEvent2d(oCAudioEventInstance*) {}
	inline void SetEvent3d(oCAudioEventInstance*) {}
	// The path without "event:/" when it has it; "<ERROR>" without a description.
	oCTString<char> GetEventName(oCAudioEventInstance const* instance);
	oCTString<char> GetEventName(oCAudioEventDesc const* description);
	void GetEventFullName(oCAudioEventInstance const* instance, oCTString<char>& out);
	void GetEventFullName(oCAudioEventDesc const* description, oCTString<char>& out);
	bool HaveEventsSameGuid(oCAudioEventDesc const* a, oCAudioEventDesc const* b);
	// Forward (0, 0, 1) and up (0, 1, 0) are the runtime's own.
	void SetEvent3dAttributes(oCAudioEventInstance* instance, oCVec3 const& position);
	void SetEvent3dAttributes(oCAudioEventInstance* instance, oCVec3 const& position, oCVec3 const& velocity);
	bool GetEvent3dAttributes(oCAudioEventInstance const* instance, oCVec3& position);
	bool GetEvent3dAttributes(oCAudioEventInstance const* instance, oCVec3& position, oCVec3& velocity);
	// -3.4028235e38 without a description.
	float GetEvent3dMinDistance(oCAudioEventDesc const* description);
	float GetEvent3dMaxDistance(oCAudioEventDesc const* description);
	void SetEventUserData(oCAudioEventInstance* instance, void* data);
	void* GetEventUserData(oCAudioEventInstance const* instance);
	bool StartEvent(oCAudioEventInstance* instance);
	// A new instance, started; null when none could be made.
	oCAudioEventInstance* StartEventFromDesc(oCAudioEventDesc* description);
	bool StopEvent(oCAudioEventInstance* instance, bool immediate);
	void ReleaseEvent(oCAudioEventInstance* instance);
	// One update of the event level (the loading screen calls it while it draws).
	void UpdateEventSystem(oCAudioEventSystem* system);
	oSAudioVec ToAudioVec(oCVec3 const& v);
}
