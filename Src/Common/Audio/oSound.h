#pragma once
// Plain sounds, streamed music and sound instances. oCSound is loaded whole
// into memory; oCMusic is streamed from disk and opened on its first play.
// A sound plays through an instance (oCSoundInstance, or oC3dSoundInstance
// for a positioned one) that holds the channel and the parameters of that
// play. Every device action goes through the audio module (oAudioModule.h).
//
// Names and request flags decide a sound's kind at load time:
//
//     looping  request flag 0x40, or "~L" in the file name
//     2D       request flag 0x20, or "~2D" in the file name
//
//     oCTResourcePtr<oCSound> door = oCSound::Request(ref, oCSound::Default2d);
//     oCSoundInstance play(door);
//     play.SetLoopCount(-1);
//     play.Play2d();          // playing only when a channel was had
//     play.Stop();            // true, also when it never played
//
// Sound animations attach to a handle and change a playing sound every frame
// from the main scheduler's "Pre modules update" step; a fade that ended
// leaves the step and is destroyed.

#include "Audio/oAudioModule.h"
#include "Resource/oLibrary.h"

inline constexpr oCTStrLiteral<char> g_oAudioLoopTag("~L");
inline constexpr oCTStrLiteral<char> g_oAudio2dTag("~2D");

namespace oSoundRequest
{
	constexpr unsigned int c_u2d = 0x20;
	constexpr unsigned int c_uLoop = 0x40;
}

struct oCSoundPcmBuffer
{
	uint32_t m_uBytes = 0;
	int16_t const* m_pData = nullptr;
	uint32_t m_uRate = 0;
	uint32_t m_uChannels = 0;
};

class oCSound : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCSound, oIResource, 5670)
public:
	oCSound() = default;
	~oCSound() override;

	static oCRscRequest const Default2d;     // 0x21
	static oCRscRequest const Default2dLoop; // 0x61
	static oCRscRequest const DefaultLoop;   // 0x41

	static oCTResourcePtr<oCSound> Request(oCResourceRef const& ref, oCRscRequest const& request);
	// The whole sound once in 2D; it plays on to its end after the call.
	void Play2d();
	bool FillWithPcmBuffer(oCSoundPcmBuffer const& buffer);
	float ComputeSecondsDuration() const;

	// Sound files are not cooked: they load from their source file.
	bool LoadFromEntry() override;
	bool LoadFromCooking(oCTStr<char> const& path) override;
	void LoadDefault() override;
	void Unload() override;

	// Decides loop and 2D from the request and a name, as a load does.
	void _DecideKind(oCTStr<char> const& name);
	bool IsLooping() const { return m_bLoop; }
	bool Is2d() const { return m_b2d; }

	bool m_bLoop = false;
	bool m_b2d = false;
	void* m_pDevice = nullptr; // the module's sound
};

class oCMusic : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCMusic, oIResource, 5666)
public:
	oCMusic() = default;
	~oCMusic() override;

	static oCTResourcePtr<oCMusic> Request(oCResourceRef const& ref, oCRscRequest const& request);
	void Play();
	void Stop();
	// Only stored before the first play; the next Play clears it.
	void SetPaused(bool paused);
	// Kept for the next play; a playing music changes at once.
	void SetVolume(float volume);
	float GetPlayingTime();
	// The channel ended: the finished call, then the flag.
	void _Finished();

	// Music files are not cooked: they stream from their source file.
	bool LoadFromEntry() override;
	bool LoadFromCooking(oCTStr<char> const& path) override;
	void Unload() override;

	oCTString<char> m_sPath;
	float m_fVolume = 1.0f;
	float m_fDuration = 0.0f; // seconds, once the stream is open
	bool m_bPlaying = false;
	bool m_bPaused = false;
	bool m_bFinished = false;
	bool m_bLoop = false;
	oCTCall1<oCMusic&> m_oFinishedCall;
	void* m_pDevice = nullptr; // the module's stream record, from the first play
};

struct oCSoundFade
{
	float m_fFadeIn = -1.0f;  // seconds; -1 none
	float m_fFadeOut = -1.0f; // seconds; -1 none
};

class oCSoundInstance
{
public:
	oCSoundInstance();
	explicit oCSoundInstance(oCSound& sound);
	explicit oCSoundInstance(oCTResourcePtr<oCSound> const& sound);
	oCSoundInstance(oCTResourcePtr<oCSound> const& sound, void* channel);
	oCSoundInstance(oIAudioModule* module, oCTResourcePtr<oCSound> const& sound, void* channel);
	virtual ~oCSoundInstance();
	oCSoundInstance(oCSoundInstance const&) = delete;
	oCSoundInstance& operator=(oCSoundInstance const&) = delete;

	void Init2d(oCTResourcePtr<oCSound> const& sound, float volume);
	// With a channel UpdatePitch, else stored for the next play.
	void SetPitch(float pitch);
	bool UpdatePitch(float pitch);
	void SetLoopCount(int count) { m_iLoopCount = count; }
	void SetPriority(int priority) { m_iPriority = priority; }
	void SetFade(oCSoundFade const& fade) { m_oFade = fade; }
	bool UpdateVolume(float volume);
	void Play2d();
	bool SetPaused(bool paused);
	// True without a channel.
	bool Stop();
	// The module cleared the channel at its end.
	void _Finished();

	oIAudioModule* m_pModule;
	oCTResourcePtr<oCSound> m_pSound;
	void* m_pChannel = nullptr;
	bool m_bFinished = false;
	bool m_bPlaying = false;
	float m_fVolume = 1.0f;
	float m_fPitch = 1.0f;
	int m_iLoopCount = 0; // 0 once, -1 forever, n repeats; looping sounds only
	int m_iPriority = 128;
	oCSoundFade m_oFade;
};

class oC3dSoundInstance : public oCSoundInstance
{
public:
	using oCSoundInstance::oCSoundInstance;
	void Init3d(oCTResourcePtr<oCSound> const& sound, float volume, float minDistance, float maxDistance, oCVec3 const& position,
		oCVec3 const& velocity);
	void Play3d();
	void UpdatePos(oCVec3 const& position);
	void UpdateRadius(float minDistance, float maxDistance);

	float m_fMinDistance = 25.0f;
	float m_fMaxDistance = 100.0f;
	oCVec3 m_vPosition;
	oCVec3 m_vVelocity;
};

struct oSTime;

class oISoundAnim
{
public:
	explicit oISoundAnim(oCSoundHandle& handle);
	virtual ~oISoundAnim();
	oISoundAnim(oISoundAnim const&) = delete;
	oISoundAnim& operator=(oISoundAnim const&) = delete;

	void AttachToHandle(oCSoundHandle& handle);
	void DetachFromHandle();
	virtual void HandleStopped(oCSoundHandle&) {}
	virtual void HandleDestroyed(oCSoundHandle&) { DetachFromHandle(); }
	virtual void Finished();
	// On the "Pre modules update" step.
	void AddToSignal(oCTCall1<oSTime const&> const& call);
	void RemoveFromSignal(oCTCall1<oSTime const&> const& call);
	bool IsRegistered() const { return m_bRegistered; }
	oCSoundHandle* GetHandle() const { return m_pHandle; }

	oISoundAnim* m_pNext = nullptr;
	oISoundAnim* m_pPrevious = nullptr;
	void* m_pChannel = nullptr;
	oIAudioModule* m_pModule = nullptr;
	oCSoundHandle* m_pHandle = nullptr;
	bool m_bRegistered = false;
};

// Ramps a playing sound's volume in and out; destroyed once its ramps are done.
class oCFadeSoundAnim : public oISoundAnim
{
public:
	typedef void (oCFadeSoundAnim::*oTFadeFunction)(oSTime const&);
	oCFadeSoundAnim(oCSoundHandle& handle, oCSoundInstance const& instance, float now);
	~oCFadeSoundAnim() override;
	oTFadeFunction GetFadeFunction() const;

	void FadeIn(oSTime const& time);
	void FadeOut(oSTime const& time);
	void FadeInOutDistinct(oSTime const& time);
	void FadeInOutOverlap(oSTime const& time);
	void Finished() override;

	float m_fBaseVolume = 1.0f;
	float m_fFadeIn = -1.0f;
	float m_fFadeOut = -1.0f;
	float m_fFadeInEnd = 3.4028235e38f;
	float m_fFadeOutStart = -3.4028235e38f;
	oTFadeFunction m_pFunction = nullptr;

private:
	// The volume factor of each ramp at a time; 1 outside them.
	float _InFactor(float now) const;
	float _OutFactor(float now) const;
	void _Apply(float now, float factor, bool done);
	oCTCall1<oSTime const&> _Call();
};

extern oCTLibrary<oCSound> g_oSoundLibrary;
extern oCTLibrary<oCMusic> g_oMusicLibrary;
