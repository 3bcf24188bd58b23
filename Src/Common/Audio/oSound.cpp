/*
 * Connects sounds, music, their playing instances and volume fades to the audio module, which does
 * the device work. A resource decides its looping (and a sound its 2D kind) from its request and
 * name, then has the module load it. An instance pairs a sound with the channel the module gives
 * it, and its settings reach the device only while that channel exists. A fade hangs on a sound
 * handle, is called by the scheduler's signal before the modules update, and deletes itself when
 * it ends.
 */
#include "Audio/oSound.h"

#include "Reflection/oMetaClass.h"
#include "Resource/oArchive.h"
#include "Threading/oScheduler.h"

oREGISTER_CLASS(oCSound)
oREGISTER_CLASS(oCMusic)

oCTLibrary<oCSound> g_oSoundLibrary(true);
oCTLibrary<oCMusic> g_oMusicLibrary(true);

oCRscRequest const oCSound::Default2d(0x21);
oCRscRequest const oCSound::Default2dLoop(0x61);
oCRscRequest const oCSound::DefaultLoop(0x41);

namespace
{
	oIAudioModule* oAudio() { return oCTSingleton<oIAudioModule>::GetSingleton(); }
}

// --- oCSound -------------------------------------------------------------------

void oCSound::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Sound"));
	RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.mp3;*.wav;*.ogg"));
}

oCSound::~oCSound()
{
	if (m_pDevice && oAudio())
		oAudio()->_UnloadSound(*this);
}

oCTResourcePtr<oCSound> oCSound::Request(oCResourceRef const& ref, oCRscRequest const& request) { return g_oSoundLibrary.Request(ref, request); }

void oCSound::_DecideKind(oCTStr<char> const& name)
{
	// Either source is enough: the request's flag or the tag anywhere in the name. Both loaders
	// call this before _LoadSound, so the module already finds the two flags set.
	m_bLoop = GetRequest().Has(oSoundRequest::c_uLoop) || name.FindFirstIndex(g_oAudioLoopTag) != c_uStrNotFound;
	m_b2d = GetRequest().Has(oSoundRequest::c_u2d) || name.FindFirstIndex(g_oAudio2dTag) != c_uStrNotFound;
}

bool oCSound::LoadFromEntry()
{
	_DecideKind(GetArchiveEntry().GetPath());
	return oAudio() && oAudio()->_LoadSound(*this, GetArchiveEntry().GetSourcePath());
}

bool oCSound::LoadFromCooking(oCTStr<char> const& path)
{
	_DecideKind(GetStreamId());
	return oAudio() && oAudio()->_LoadSound(*this, path);
}

void oCSound::LoadDefault()
{
	oIResource::LoadDefault();
	m_bLoop = m_b2d = false;
}

void oCSound::Unload()
{
	// A default-loaded sound never went through the module's load, so there is nothing for the
	// module to unload.
	if (!IsDefaultLoaded() && oAudio())
		oAudio()->_UnloadSound(*this);
	oIResource::Unload();
}

void oCSound::Play2d()
{
	// The instance is gone at once; the module detaches it from the channel,
	// which plays on to its end.
	oCSoundInstance instance(*this);
	if (oAudio())
		oAudio()->_PlaySound2d(instance);
}

bool oCSound::FillWithPcmBuffer(oCSoundPcmBuffer const& buffer) { return oAudio() && oAudio()->_LoadSoundFromPcm(*this, buffer); }

float oCSound::ComputeSecondsDuration() const { return oAudio() ? oAudio()->ComputeSoundSecondsDuration(*this) : 0.0f; }

// --- oCMusic -------------------------------------------------------------------

void oCMusic::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Music"));
	RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.ogg;*.wav;*.mp3"));
}

oCMusic::~oCMusic()
{
	if (m_bPlaying)
		Stop();
	else if (m_pDevice && oAudio())
		oAudio()->_StopMusic(*this);
}

oCTResourcePtr<oCMusic> oCMusic::Request(oCResourceRef const& ref, oCRscRequest const& request) { return g_oMusicLibrary.Request(ref, request); }

bool oCMusic::LoadFromEntry()
{
	m_bLoop = GetRequest().Has(oSoundRequest::c_uLoop) || GetArchiveEntry().GetPath().FindFirstIndex(g_oAudioLoopTag) != c_uStrNotFound;
	m_sPath = GetArchiveEntry().GetSourcePath();
	return oAudio() && oAudio()->_LoadMusic(*this);
}

bool oCMusic::LoadFromCooking(oCTStr<char> const& path)
{
	m_bLoop = GetRequest().Has(oSoundRequest::c_uLoop) || GetStreamId().FindFirstIndex(g_oAudioLoopTag) != c_uStrNotFound;
	m_sPath = path;
	return oAudio() && oAudio()->_LoadMusic(*this);
}

void oCMusic::Unload()
{
	if (!IsDefaultLoaded() && oAudio())
		oAudio()->_UnloadMusic(*this);
	oIResource::Unload();
}

void oCMusic::Play()
{
	// The flags are set before the module is called, so whatever it changes during _PlayMusic
	// stands. A pause left from earlier playing is dropped here.
	m_bPlaying = true;
	m_bPaused = false;
	m_bFinished = false;
	if (oAudio())
		oAudio()->_PlayMusic(*this);
}

void oCMusic::Stop()
{
	if (oAudio())
		oAudio()->_StopMusic(*this);
	m_bPlaying = false;
}

void oCMusic::SetPaused(bool paused)
{
	if (paused == m_bPaused)
		return;
	// The wish is kept even without a device; the module is told only when there is one.
	m_bPaused = paused;
	if (m_pDevice && oAudio())
		oAudio()->_SetMusicPaused(*this, paused);
}

void oCMusic::SetVolume(float volume)
{
	m_fVolume = volume;
	if (m_pDevice && oAudio())
		oAudio()->_SetMusicVolume(*this, volume);
}

// The module counts in milliseconds: a position of 1500 gives 1.5 seconds.
float oCMusic::GetPlayingTime() { return oAudio() ? float(oAudio()->GetMusicPosition(*this)) / 1000.0f : 0.0f; }

void oCMusic::_Finished()
{
	if (m_oFinishedCall.IsValid())
		m_oFinishedCall.Call(*this);
	m_bFinished = true;
}

// --- oCSoundInstance -----------------------------------------------------------

oCSoundInstance::oCSoundInstance() : m_pModule(oAudio()) {}
// The module is fixed at construction. An instance made while no audio module exists keeps a null
// one, and its later plays do nothing.
oCSoundInstance::oCSoundInstance(oCSound& sound) : m_pModule(oAudio()), m_pSound(&sound) {}
oCSoundInstance::oCSoundInstance(oCTResourcePtr<oCSound> const& sound) : m_pModule(oAudio()), m_pSound(sound) {}
oCSoundInstance::oCSoundInstance(oCTResourcePtr<oCSound> const& sound, void* channel) : m_pModule(oAudio()), m_pSound(sound), m_pChannel(channel) {}
oCSoundInstance::oCSoundInstance(oIAudioModule* module, oCTResourcePtr<oCSound> const& sound, void* channel)
	: m_pModule(module), m_pSound(sound), m_pChannel(channel)
{
}

oCSoundInstance::~oCSoundInstance()
{
	if (m_pModule)
		m_pModule->_SoundInstanceDestroyed(*this);
}

void oCSoundInstance::Init2d(oCTResourcePtr<oCSound> const& sound, float volume)
{
	m_pSound = sound;
	m_fVolume = volume;
}

void oCSoundInstance::SetPitch(float pitch)
{
	// With a channel, the pitch is stored only if the module accepts it; without one, it is simply
	// kept in the instance.
	if (m_pChannel)
		UpdatePitch(pitch);
	else
		m_fPitch = pitch;
}

bool oCSoundInstance::UpdatePitch(float pitch)
{
	// The new value is stored after the module has accepted it, so a refused change leaves
	// m_fPitch as it was. UpdateVolume follows the same rule.
	if (!m_pChannel || !m_pModule || !m_pModule->_UpdatePitch(*this, pitch))
		return false;
	m_fPitch = pitch;
	return true;
}

bool oCSoundInstance::UpdateVolume(float volume)
{
	if (!m_pChannel || !m_pModule || !m_pModule->_UpdateSoundVolume(*this, volume))
		return false;
	m_fVolume = volume;
	return true;
}

void oCSoundInstance::Play2d()
{
	if (m_pModule)
		m_pModule->_PlaySound2d(*this);
	// Playing only with a channel: a play the gate refused is not playing.
	m_bPlaying = m_pChannel != nullptr;
	m_bFinished = false;
}

bool oCSoundInstance::SetPaused(bool paused)
{
	bool const ok = m_pModule && m_pModule->_SetPausedSound(*this, paused);
	m_bPlaying = !paused;
	return ok;
}

bool oCSoundInstance::Stop()
{
	// Without a channel there is nothing to stop: this counts as success and keeps the sound.
	if (!m_pChannel)
		return true;
	bool const ok = m_pModule && m_pModule->_StopSound(*this);
	// Channel and sound are cleared after the module call, which receives the instance with both
	// still in place. The sound is let go too, so Init2d or Init3d must set it again before
	// another play.
	m_pChannel = nullptr;
	m_pSound = nullptr;
	m_bFinished = true;
	m_bPlaying = false;
	return ok;
}

void oCSoundInstance::_Finished()
{
	m_bFinished = true;
	m_bPlaying = false;
}

void oC3dSoundInstance::Init3d(oCTResourcePtr<oCSound> const& sound, float volume, float minDistance, float maxDistance, oCVec3 const& position,
	oCVec3 const& velocity)
{
	Init2d(sound, volume);
	m_fMinDistance = minDistance;
	m_fMaxDistance = maxDistance;
	m_vPosition = position;
	m_vVelocity = velocity;
}

void oC3dSoundInstance::Play3d()
{
	if (m_pModule)
		m_pModule->_PlaySound3d(*this);
	m_bPlaying = m_pChannel != nullptr;
	m_bFinished = false;
}

void oC3dSoundInstance::UpdatePos(oCVec3 const& position)
{
	// The position is stored whether or not a channel exists, so one set before Play3d is there
	// when the module gets the instance.
	m_vPosition = position;
	if (m_pChannel && m_pModule)
		m_pModule->_UpdateSoundPos(*this, position);
}

void oC3dSoundInstance::UpdateRadius(float minDistance, float maxDistance)
{
	m_fMinDistance = minDistance;
	m_fMaxDistance = maxDistance;
	if (m_pChannel && m_pModule)
		m_pModule->_UpdateSoundRadius(*this, minDistance, maxDistance);
}

// --- sound animations ----------------------------------------------------------

oISoundAnim::oISoundAnim(oCSoundHandle& handle) { AttachToHandle(handle); }

oISoundAnim::~oISoundAnim() { DetachFromHandle(); }

void oISoundAnim::AttachToHandle(oCSoundHandle& handle)
{
	// Leaving the old handle first keeps its list whole when an animation moves to another. The
	// new one goes in at the front.
	DetachFromHandle();
	m_pHandle = &handle;
	m_pNext = handle.m_pFirstAnim;
	m_pPrevious = nullptr;
	if (handle.m_pFirstAnim)
		handle.m_pFirstAnim->m_pPrevious = this;
	else
		handle.m_pLastAnim = this;
	handle.m_pFirstAnim = this;
	++handle.m_uAnimCount;
	// Channel and module are copied, so the handle must have both before an animation is attached;
	// later changes to the handle are not seen.
	m_pChannel = handle.m_pChannel;
	m_pModule = handle.m_pModule;
}

void oISoundAnim::DetachFromHandle()
{
	// Each neighbour, or the handle's first or last pointer at an end, is joined past this
	// animation. In a list A, B, C, removing B links A with C; removing A makes B the first. A
	// second call finds no handle and does nothing, so StopSound can detach and then delete.
	oCSoundHandle* handle = m_pHandle;
	if (!handle)
		return;
	(m_pPrevious ? m_pPrevious->m_pNext : handle->m_pFirstAnim) = m_pNext;
	(m_pNext ? m_pNext->m_pPrevious : handle->m_pLastAnim) = m_pPrevious;
	--handle->m_uAnimCount;
	m_pNext = m_pPrevious = nullptr;
	m_pHandle = nullptr;
}

void oISoundAnim::Finished() { DetachFromHandle(); }

void oISoundAnim::AddToSignal(oCTCall1<oSTime const&> const& call)
{
	if (oCSignalScheduleStep* step = oCMainScheduler::GrabPreModulesUpdateStep())
	{
		// m_bRegistered is set only when the step took the call, which tells the destructor
		// whether there is something to remove.
		step->m_oSignal.Add(call);
		m_bRegistered = true;
	}
}

void oISoundAnim::RemoveFromSignal(oCTCall1<oSTime const&> const& call)
{
	if (oCSignalScheduleStep* step = oCMainScheduler::GrabPreModulesUpdateStep())
		step->m_oSignal.Remove(call);
	m_bRegistered = false;
}

oCFadeSoundAnim::oCFadeSoundAnim(oCSoundHandle& handle, oCSoundInstance const& instance, float now) : oISoundAnim(handle)
{
	// The fades scale this copy of the volume; changing the instance's volume later does not alter
	// it.
	m_fBaseVolume = instance.m_fVolume;
	m_fFadeIn = instance.m_oFade.m_fFadeIn;
	m_fFadeOut = instance.m_oFade.m_fFadeOut;
	if (m_fFadeIn > 0.0f)
		m_fFadeInEnd = now + m_fFadeIn;
	// The fade-out ends with the sound. With now 10, a duration of 8, a fade-in of 2 and a
	// fade-out of 3, the fade-in ends at 12 and the fade-out runs from 15 to 18.
	if (m_fFadeOut > 0.0f && instance.m_pSound && m_pModule)
		m_fFadeOutStart = now + m_pModule->ComputeSoundSecondsDuration(*instance.m_pSound) - m_fFadeOut;
	// The choice needs the times above and must come before AddToSignal, because _Call builds the
	// call from m_pFunction. Removal builds it again, so the function must not change in between.
	m_pFunction = GetFadeFunction();
	AddToSignal(_Call());
}

oCFadeSoundAnim::~oCFadeSoundAnim()
{
	// StopSound can delete a fade that is still running; without this the signal would go on
	// calling a dead object.
	if (m_bRegistered)
		RemoveFromSignal(_Call());
}

oCTCall1<oSTime const&> oCFadeSoundAnim::_Call() { return oCTCall1<oSTime const&>(this, m_pFunction); }

oCFadeSoundAnim::oTFadeFunction oCFadeSoundAnim::GetFadeFunction() const
{
	bool const in = m_fFadeIn > 0.0f, out = m_fFadeOut > 0.0f;
	if (out && !in)
		return &oCFadeSoundAnim::FadeOut;
	// A sound of 4 seconds started at 10 with the same fades begins its fade-out at 11, before the
	// fade-in ends at 12, so the overlapping form is chosen.
	if (in && out)
		return m_fFadeOutStart >= m_fFadeInEnd ? &oCFadeSoundAnim::FadeInOutDistinct : &oCFadeSoundAnim::FadeInOutOverlap;
	return &oCFadeSoundAnim::FadeIn;
}

float oCFadeSoundAnim::_InFactor(float now) const
{
	if (m_fFadeIn <= 0.0f || now >= m_fFadeInEnd)
		return 1.0f;
	// With a fade-in of 2 ending at 12, time 10.5 gives 1 - 1.5 / 2 = 0.25. A time before the
	// start would give a negative factor, hence the clamp.
	float const f = 1.0f - (m_fFadeInEnd - now) / m_fFadeIn;
	return f < 0.0f ? 0.0f : f;
}

float oCFadeSoundAnim::_OutFactor(float now) const
{
	if (m_fFadeOut <= 0.0f || now <= m_fFadeOutStart)
		return 1.0f;
	// With a fade-out of 3 from 15, time 16.5 gives 1 - 1.5 / 3 = 0.5; past 18 the clamp holds it
	// at 0.
	float const f = 1.0f - (now - m_fFadeOutStart) / m_fFadeOut;
	return f < 0.0f ? 0.0f : f;
}

void oCFadeSoundAnim::_Apply(float, float factor, bool done)
{
	// The volume goes out before the end is handled, so the last factor still reaches the channel.
	// Finished deletes this object, so callers must touch no member after _Apply.
	if (m_pModule)
		m_pModule->UpdateSoundVolume(m_pChannel, factor * m_fBaseVolume);
	if (done)
		Finished();
}

void oCFadeSoundAnim::FadeIn(oSTime const& time)
{
	float const now = time.m_fCurrent;
	_Apply(now, _InFactor(now), now >= m_fFadeInEnd);
}

void oCFadeSoundAnim::FadeOut(oSTime const& time)
{
	float const now = time.m_fCurrent;
	_Apply(now, _OutFactor(now), now >= m_fFadeOutStart + m_fFadeOut);
}

void oCFadeSoundAnim::FadeInOutDistinct(oSTime const& time)
{
	float const now = time.m_fCurrent;
	// Between the two fades _OutFactor gives 1, which holds the base volume.
	_Apply(now, now < m_fFadeInEnd ? _InFactor(now) : _OutFactor(now), now >= m_fFadeOutStart + m_fFadeOut);
}

void oCFadeSoundAnim::FadeInOutOverlap(oSTime const& time)
{
	float const now = time.m_fCurrent;
	// Both factors count at once: with the fade-in ending at 12 and the fade-out starting at 11,
	// time 11.5 gives 0.75 * 0.833 = 0.625. It is done only when the later of the two has ended.
	_Apply(now, _InFactor(now) * _OutFactor(now), now >= m_fFadeOutStart + m_fFadeOut && now >= m_fFadeInEnd);
}

void oCFadeSoundAnim::Finished()
{
	// A fade that ended leaves the per-frame signal and goes: nothing else owns it.
	oISoundAnim::Finished();
	// Removal clears m_bRegistered, so the destructor run by the delete below does not remove the
	// call twice. That delete also means a fade must be created with new.
	if (m_bRegistered)
		RemoveFromSignal(_Call());
	delete this;
}
