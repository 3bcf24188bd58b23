// Plain sounds, streamed music, groups, the play gate and the spectrum of the
// audio module.

#include <algorithm>

#include "Audio/oSound.h"
#include "AudioFMod/oFModInternal.h"
#include "AudioFMod/oFModModule.h"
#include "AudioFMod/oFModSeam.h"
#include "Kernel/Runtime/oConsole.h"

namespace
{
	// Null until a load has succeeded and again after _UnloadSound, so callers test the result
	// before using it.
	oCAudioSound* oFModSound(oCSound const& sound) { return static_cast<oCAudioSound*>(sound.m_pDevice); }
	// For music the device slot holds a record, not the stream itself; the record can exist while
	// its stream is still null.
	oSFModMusicRecord* oFModRecord(oCMusic const& music) { return static_cast<oSFModMusicRecord*>(music.m_pDevice); }
	// Makes the record on first need, which lets SetMusicGroup and SetChannelGroup store a choice
	// before the file is opened.
	oSFModMusicRecord& oFModGrabRecord(oCMusic& music)
	{
		if (!music.m_pDevice)
			music.m_pDevice = new oSFModMusicRecord;
		return *oFModRecord(music);
	}
	// The fixed cap of sounds playing in one group.
	constexpr int c_iGroupPlayCap = 223;
	// Compared with <=, so a play passes while 254 channels are busy and is refused at 255.
	constexpr int c_iSystemPlayCap = 254;
}

// --- groups and the gate -------------------------------------------------------

oCAudioSoundGroup* oCFModModule::CreateGroup(oCTStr<char> const& name)
{
	oCAudioSoundGroup* group = nullptr;
	if (!IsUsable() || !oFMod::ToStatus(m_pLow->CreateSoundGroup(oCTString<char>(name).GetPtr(), group)))
		return nullptr;
	m_pData->m_apGroups.push_back(group);
	return group;
}

int oCFModModule::GetGroupSoundsCount(oCAudioSoundGroup* group) const { return IsUsable() && group ? group->GetSoundCount() : -1; }

int oCFModModule::GetGroupPlayingCount(oCAudioSoundGroup* group) const
{
	if (!IsUsable() || !group)
		return -1;
	// -2 in the seam means no override; -1 could not serve for that, as it is already the answer
	// for a null group or a silent module.
	if (m_pSeam && m_pSeam->m_iGroupPlaying != -2)
		return m_pSeam->m_iGroupPlaying;
	return group->GetPlayingCount();
}

int oCFModModule::GetGroupMaxAudibleCount(oCAudioSoundGroup* group) const { return IsUsable() && group ? group->GetMaxAudible() : -1; }

float oCFModModule::GetGroupVolume(oCAudioSoundGroup* group) const { return IsUsable() && group ? group->GetVolume() : 0.0f; }

void oCFModModule::SetGroupVolume(oCAudioSoundGroup* group, float volume)
{
	if (IsUsable() && group)
		group->SetVolume(volume);
}

void oCFModModule::SetSoundGroup(oCSound& sound, oCAudioSoundGroup* group)
{
	oCAudioSound* s = oFModSound(sound);
	if (!IsUsable() || !group || !s)
		return;
	// A sound still loading gets its group later, through the pending list. _LoadSound has already
	// queued the default group for it, so this entry stands after that one and the order of the
	// list matters.
	if (s->GetOpenState() == oEAudioOpenState::Loading)
		m_pData->m_aPending.push_back({&sound, s, group});
	else
		s->SetSoundGroup(group);
}

void oCFModModule::SetMusicGroup(oCMusic& music, oCAudioSoundGroup* group)
{
	if (!IsUsable() || !group)
		return;
	oSFModMusicRecord& record = oFModGrabRecord(music);
	// Kept even when no stream is open: _OpenMusicFile reads it and prefers it to the default
	// music group.
	record.m_pGroup = group;
	if (record.m_pStream)
		record.m_pStream->SetSoundGroup(group);
}

oCAudioChannelGroup* oCFModModule::CreateChannelGroup()
{
	oCAudioChannelGroup* group = nullptr;
	if (!IsUsable() || !oFMod::ToStatus(m_pLow->CreateChannelGroup("", group)))
		return nullptr;
	m_pData->m_apChannelGroups.push_back(group);
	return group;
}

void oCFModModule::SetChannelGroup(void* channel, oCAudioChannelGroup* group)
{
	if (IsUsable() && group)
		m_pLow->SetChannelGroup(oFModChannel(channel), group);
}

void oCFModModule::SetChannelGroup(oCMusic& music, oCAudioChannelGroup* group)
{
	if (!IsUsable() || !group)
		return;
	oSFModMusicRecord& record = oFModGrabRecord(music);
	// _PlayMusic hands this group to the next play; a channel already playing is moved at once
	// below.
	record.m_pChannelGroup = group;
	if (record.m_uChannel)
		m_pLow->SetChannelGroup(record.m_uChannel, group);
}

void oCFModModule::SetChannelGroupVolume(oCAudioChannelGroup* group, float volume)
{
	if (IsUsable() && group)
		group->SetVolume(volume);
}

void oCFModModule::SetChannelGroupPaused(oCAudioChannelGroup* group, bool paused)
{
	if (IsUsable() && group)
		group->SetPaused(paused);
}

void oCFModModule::StopChannelGroup(oCAudioChannelGroup* group)
{
	if (IsUsable() && group)
		group->Stop();
}

int oCFModModule::GetSystemChannelsPlaying() const
{
	// Without a system the answer is -1, which CheckAreChannelsAvailable lets through, so code
	// that plays must test for the system itself.
	if (!m_pLow)
		return -1;
	if (m_pSeam && m_pSeam->m_iSystemPlaying != -2)
		return m_pSeam->m_iSystemPlaying;
	return m_pLow->GetChannelsPlaying();
}

int oCFModModule::GetSystemSoftwareChannels() const { return m_pLow ? oCAudioSystem::c_iMaxChannels : -1; }

bool oCFModModule::CheckAreChannelsAvailable() const { return GetSystemChannelsPlaying() <= c_iSystemPlayCap; }

bool oCFModModule::CheckMaxAudibleNotReached(oCAudioSoundGroup* group) const
{
	// -1 comes back for a null group, an unusable module or a group whose own limit is -1; in each
	// case the check passes and the fixed cap is not applied.
	int const limit = GetGroupMaxAudibleCount(group);
	if (limit == -1)
		return true;
	// The fixed cap, or the group's own limit when lower (the music group's 32).
	int const cap = std::min(limit, c_iGroupPlayCap);
	// With the default limits, sounds get min(224, 223) = 223, so a play passes at 222 playing and
	// is refused at 223; music gets min(32, 223) = 32 and is refused at 32.
	return GetGroupPlayingCount(group) < cap;
}

bool oCFModModule::CheckAbleToPlay(oCAudioSoundGroup* group) const { return CheckAreChannelsAvailable() && CheckMaxAudibleNotReached(group); }

// --- plain sounds --------------------------------------------------------------

bool oCFModModule::_LoadSound(oCSound& sound, oCTStr<char> const& path)
{
	// Success while silent leaves the sound's device null, and _PlaySound then gives no channel
	// for it.
	if (!IsUsable())
		return true;
	if (!m_pSoundGroup)
		return false;
	// Non-blocking: the call returns while the file may still be loading, so a good result here
	// does not prove that the file can be played.
	uint32_t const mode = oAudioMode::c_uNonBlocking | (sound.IsLooping() ? oAudioMode::c_uLoop : 0u) | (sound.Is2d() ? 0u : oAudioMode::c_u3d);
	oCAudioSound* s = nullptr;
	oEAudioResult const result = m_pLow->CreateSound(oCTString<char>(path).GetPtr(), mode, s);
	if (!oFMod::ToStatus(result) || !s)
	{
		oReportError("Audio", "cannot load the sound %s: %s", oCTString<char>(path).GetPtr(), oAudioResultText(result));
		return false;
	}
	// The group waits in the pending list because the sound may still be loading. The entry holds
	// bare pointers to both sounds, so _UnloadSound has to remove it before either goes away.
	m_pData->m_aPending.push_back({&sound, s, m_pSoundGroup});
	sound.m_pDevice = s;
	m_apLoadedSounds.AddCopy(&sound);
	return true;
}

bool oCFModModule::_LoadSoundFromPcm(oCSound& sound, oCSoundPcmBuffer const& buffer)
{
	if (!IsUsable())
		return true;
	if (!m_pSoundGroup)
		return false;
	oCAudioSound* s = nullptr;
	if (!oFMod::ToStatus(m_pLow->CreateSoundFromPcm16(buffer.m_pData, buffer.m_uBytes, int(buffer.m_uChannels), int(buffer.m_uRate), 0, s)))
		return false;
	// No pending entry here, unlike _LoadSound: this sound is not opened with the non-blocking
	// mode, so its group is set directly.
	s->SetSoundGroup(m_pSoundGroup);
	sound.m_pDevice = s;
	m_apLoadedSounds.AddCopy(&sound);
	return true;
}

void oCFModModule::_UnloadSound(oCSound& sound)
{
	if (!IsUsable())
		return;
	m_apLoadedSounds.FindAndRemove(&sound);
	// One sound can have several entries, one from its load and more from SetSoundGroup, so all
	// that match are erased. This comes before the release, or the list would keep a pointer to a
	// released sound.
	std::vector<oSFModModuleData::oSPending>& pending = m_pData->m_aPending;
	pending.erase(std::remove_if(pending.begin(), pending.end(), [&](oSFModModuleData::oSPending const& p) { return p.m_pSound == &sound; }),
		pending.end());
	if (oCAudioSound* s = oFModSound(sound))
		s->Release();
	sound.m_pDevice = nullptr;
}

float oCFModModule::_ComputeSoundSecondsDuration(oCSound const& sound)
{
	oCAudioSound const* s = oFModSound(sound);
	// Milliseconds to seconds: 1500 gives 1.5. A sound that is not loaded gives 0.
	return s ? float(s->GetLengthMs()) * 0.001f : 0.0f;
}

// Starts the sound paused and returns its channel, or 0 when there is no system, no loaded sound,
// no room or the play fails. The caller must unpause the channel, after making any settings of its
// own.
oTAudioChannel oCFModModule::_PlaySound(oCSoundInstance& instance, oCSoundHandle* handle)
{
	oCAudioSound* s = instance.m_pSound ? oFModSound(*instance.m_pSound) : nullptr;
	if (!m_pLow || !s || !CheckAbleToPlay(m_pSoundGroup))
		return 0;
	oTAudioChannel channel = 0;
	// Paused at the start so that volume, loop count and pitch are in place before anything is
	// heard.
	if (m_pLow->Play(s, nullptr, true, channel, instance.m_iPriority) != oEAudioResult::Ok)
		return 0;
	m_pLow->SetVolume(channel, instance.m_fVolume);
	if (instance.m_pSound->IsLooping())
		m_pLow->SetLoopCount(channel, instance.m_iLoopCount);
	// Pitch is a factor on the sound's own rate: 44100 at pitch 0.5 plays at 22050. At 1 the
	// channel already has the right rate.
	if (instance.m_fPitch != 1.0f)
		m_pLow->SetFrequency(channel, s->GetDefaultFrequency() * instance.m_fPitch);
	instance.m_pChannel = oFModChannelPtr(channel);
	if (handle)
	{
		handle->m_pChannel = instance.m_pChannel;
		handle->m_pModule = this;
	}
	// An owner entry names either an instance or a music, with the other pointer null. It ties the
	// channel to the object that started it, so it must be erased before that object is destroyed.
	m_pData->m_oOwners[channel] = {&instance, nullptr};
	return channel;
}

void oCFModModule::_PlaySound2d(oCSoundInstance& instance, oCSoundHandle* handle)
{
	if (!IsUsable())
		return;
	if (oTAudioChannel const channel = _PlaySound(instance, handle))
		m_pLow->SetPaused(channel, false);
}

void oCFModModule::_PlaySound2d(oCSoundInstance& instance) { _PlaySound2d(instance, nullptr); }

void oCFModModule::_PlaySound3d(oC3dSoundInstance& instance)
{
	if (!IsUsable())
		return;
	oTAudioChannel const channel = _PlaySound(instance, nullptr);
	if (!channel)
		return;
	// Position and distances are set while the channel is still paused; otherwise the sound could
	// start at the wrong place or loudness.
	m_pLow->Set3dAttributes(channel, {instance.m_vPosition.m_fX, instance.m_vPosition.m_fY, instance.m_vPosition.m_fZ},
		{instance.m_vVelocity.m_fX, instance.m_vVelocity.m_fY, instance.m_vVelocity.m_fZ});
	m_pLow->Set3dDistances(channel, instance.m_fMinDistance, instance.m_fMaxDistance);
	m_pLow->SetPaused(channel, false);
}

void oCFModModule::_UpdateSoundVolume(void* channel, float volume)
{
	// Scaled by the global sound volume: 0.8 with a global 0.5 sets 0.4 on the channel.
	if (IsUsable() && channel)
		m_pLow->SetVolume(oFModChannel(channel), volume * GetGlobalSoundVolume());
}

void oCFModModule::_SetPausedSound(void* channel, bool paused)
{
	if (IsUsable() && channel)
		m_pLow->SetPaused(oFModChannel(channel), paused);
}

// False means only that the module is unusable; an instance without a channel still gets true. The
// other calls that take an instance and return bool answer the same way.
bool oCFModModule::_SetPausedSound(oCSoundInstance& instance, bool paused)
{
	if (!IsUsable())
		return false;
	if (instance.m_pChannel)
		m_pLow->SetPaused(oFModChannel(instance.m_pChannel), paused);
	return true;
}

void oCFModModule::_StopSound(void* channel)
{
	if (!IsUsable() || !channel)
		return;
	// The owner entry goes first, so that the end of the channel finds no owner to tell.
	m_pData->m_oOwners.erase(oFModChannel(channel));
	m_pLow->Stop(oFModChannel(channel));
}

bool oCFModModule::_StopSound(oCSoundInstance& instance)
{
	if (!IsUsable())
		return false;
	if (instance.m_pChannel)
	{
		// The instance is not told: its owner entry goes before the stop.
		oTAudioChannel const channel = oFModChannel(instance.m_pChannel);
		m_pData->m_oOwners.erase(channel);
		m_pLow->SetUserData(channel, nullptr);
		m_pLow->Stop(channel);
	}
	return true;
}

void oCFModModule::_SoundInstanceDestroyed(oCSoundInstance& instance)
{
	if (!instance.m_pChannel || !m_pLow)
		return;
	// The channel plays on to its end, telling no one.
	auto it = m_pData->m_oOwners.find(oFModChannel(instance.m_pChannel));
	// The channel number may by now stand for another owner, so the entry is erased only if it
	// still names this instance.
	if (it != m_pData->m_oOwners.end() && it->second.m_pInstance == &instance)
		m_pData->m_oOwners.erase(it);
	m_pLow->SetUserData(oFModChannel(instance.m_pChannel), nullptr);
}

bool oCFModModule::_UpdateSoundPos(oCSoundInstance const& instance, oCVec3 const& position)
{
	if (!IsUsable())
		return false;
	// The empty braces pass a default velocity, not the instance's velocity that _PlaySound3d
	// sends at the start.
	if (instance.m_pChannel)
		m_pLow->Set3dAttributes(oFModChannel(instance.m_pChannel), {position.m_fX, position.m_fY, position.m_fZ}, {});
	return true;
}

bool oCFModModule::_UpdateSoundVolume(oCSoundInstance const& instance, float volume)
{
	if (!IsUsable())
		return false;
	if (instance.m_pChannel)
		m_pLow->SetVolume(oFModChannel(instance.m_pChannel), volume * GetGlobalSoundVolume());
	return true;
}

bool oCFModModule::_UpdateSoundRadius(oCSoundInstance const& instance, float minDistance, float maxDistance)
{
	if (!IsUsable())
		return false;
	if (instance.m_pChannel)
		m_pLow->Set3dDistances(oFModChannel(instance.m_pChannel), minDistance, maxDistance);
	return true;
}

bool oCFModModule::_UpdatePitch(oCSoundInstance const& instance, float pitch)
{
	if (!IsUsable())
		return false;
	oCAudioSound* s = instance.m_pSound ? oFModSound(*instance.m_pSound) : nullptr;
	// Worked out from the default rate, not the current one, so repeated calls do not add up:
	// pitch 2 set twice on a 44100 sound stays at 88200.
	if (instance.m_pChannel && s)
		m_pLow->SetFrequency(oFModChannel(instance.m_pChannel), s->GetDefaultFrequency() * pitch);
	return true;
}

void oCFModModule::_SetSoundLoop(oCSound& sound, bool loop)
{
	// Acts on the sound itself, whereas _PlaySound sets the instance's own loop count on the
	// channel.
	if (IsUsable() && oFModSound(sound))
		oFModSound(sound)->SetLoopCount(loop ? -1 : 0);
}

// --- music ---------------------------------------------------------------------

bool oCFModModule::_LoadMusic(oCMusic&) { return !IsUsable() || m_pMusicGroup != nullptr; }

bool oCFModModule::_OpenMusicFile(oCMusic& music)
{
	oCAudioSound* stream = nullptr;
	// Opened without the non-blocking mode, so the length and the group can be used right after
	// the call.
	uint32_t const mode = oAudioMode::c_uStream | (music.m_bLoop ? oAudioMode::c_uLoop : 0u);
	oEAudioResult const result = m_pLow->CreateSound(music.m_sPath.GetPtr(), mode, stream);
	if (result != oEAudioResult::Ok || !stream)
	{
		oReportError("Audio", "cannot open the music %s: %s", music.m_sPath.GetPtr(), oAudioResultText(result));
		return false;
	}
	// Taken only once the stream is open, so a failed open makes no record. A record made earlier
	// by a group setter is reused with its choices.
	oSFModMusicRecord& record = oFModGrabRecord(music);
	stream->SetSoundGroup(record.m_pGroup ? record.m_pGroup : m_pMusicGroup);
	music.m_fDuration = float(stream->GetLengthMs()) * 0.001f;
	record.m_pStream = stream;
	m_apOpenMusic.AddCopy(&music);
	return true;
}

void oCFModModule::_CloseMusicFile(oCMusic& music)
{
	m_apOpenMusic.FindAndRemove(&music);
	oSFModMusicRecord* record = oFModRecord(music);
	// A record without a stream is left alone, which keeps groups chosen before the first play.
	// With a stream, the whole record is deleted, and its group choices go with it. The channel
	// must be stopped before this, as _StopMusic does, and no reference to the record may be used
	// afterwards.
	if (record && record->m_pStream)
	{
		record->m_pStream->Release();
		delete record;
		music.m_pDevice = nullptr;
	}
}

void oCFModModule::_PlayMusic(oCMusic& music)
{
	if (!IsUsable())
		return;
	// Opens the file on the first play, or when the record was made by a group setter and has no
	// stream yet.
	if ((!oFModRecord(music) || !oFModRecord(music)->m_pStream) && !_OpenMusicFile(music))
		return;
	oSFModMusicRecord& record = *oFModRecord(music);
	// A refusal here or in the play below leaves the stream open, so the next try skips the
	// opening.
	if (!CheckAbleToPlay(m_pMusicGroup))
		return;
	oTAudioChannel channel = 0;
	if (m_pLow->Play(record.m_pStream, record.m_pChannelGroup, true, channel, 0) != oEAudioResult::Ok)
		return;
	m_pData->m_oOwners[channel] = {nullptr, &music};
	m_pLow->SetVolume(channel, music.m_fVolume);
	m_pLow->SetPaused(channel, false);
	// Pause, volume, position and stop all work through this number; while it is 0 they find no
	// channel to act on.
	record.m_uChannel = channel;
}

void oCFModModule::_StopMusic(oCMusic& music)
{
	oSFModMusicRecord* record = oFModRecord(music);
	if (!record || !IsUsable())
		return;
	if (record->m_uChannel)
	{
		// Order matters: the owner entry is erased so the music is not told of the end, then the
		// channel is stopped, and only then is the stream it plays from released by
		// _CloseMusicFile.
		m_pData->m_oOwners.erase(record->m_uChannel);
		m_pLow->Stop(record->m_uChannel);
		record->m_uChannel = 0;
	}
	_CloseMusicFile(music);
}

void oCFModModule::_UnloadMusic(oCMusic& music)
{
	if (music.m_bPlaying)
		music.Stop();
}

void oCFModModule::_SetMusicPaused(oCMusic& music, bool paused)
{
	oSFModMusicRecord* record = oFModRecord(music);
	if (IsUsable() && record && record->m_uChannel)
		m_pLow->SetPaused(record->m_uChannel, paused);
}

void oCFModModule::_SetMusicVolume(oCMusic& music, float volume)
{
	oSFModMusicRecord* record = oFModRecord(music);
	if (IsUsable() && record && record->m_uChannel)
		m_pLow->SetVolume(record->m_uChannel, volume);
}

unsigned int oCFModModule::GetMusicPosition(oCMusic& music)
{
	oSFModMusicRecord* record = oFModRecord(music);
	uint32_t ms = 0;
	// 0 also stands for no system, no channel or a failed query, so it does not prove that the
	// music is at its start.
	if (!m_pLow || !record || !record->m_uChannel || m_pLow->GetPosition(record->m_uChannel, ms) != oEAudioResult::Ok)
		return 0;
	return ms;
}

// --- spectrum ------------------------------------------------------------------

bool oCFModModule::_GetChannelSpectrum(void*, float* bands)
{
	if (!IsUsable() || !bands)
		return false;
	// Made on the first request and kept for later ones. It sits on the master channel group,
	// which is why the channel argument is ignored and the bands describe the whole mix.
	if (!m_pAnalyser)
	{
		if (!oFMod::ToStatus(m_pLow->CreateDsp(oEAudioDspKind::Spectrum, m_pAnalyser)))
			return false;
		m_pLow->GetMasterChannelGroup()->AddDsp(m_pAnalyser);
	}
	static oSAudioSpectrum spectrum; // large; main thread only
	if (m_pAnalyser->GetSpectrum(spectrum) != oEAudioResult::Ok || spectrum.m_uChannels < 1)
		return false;
	// Fewer than 64 points would give bands of no entries.
	unsigned const perBand = (spectrum.m_uLength / 2) / 32;
	// Only the first half of the points is used, in 32 bands of equal width: a length of 1024
	// gives 512 / 32 = 16 points each, so band 3 covers points 48 to 63.
	if (perBand == 0)
		return false;
	// At most the first two channels are averaged; further ones are ignored.
	unsigned const channels = spectrum.m_uChannels > 1 ? 2 : 1;
	for (unsigned band = 0; band < 32; ++band)
	{
		float sum = 0.0f;
		for (unsigned c = 0; c < channels; ++c)
			for (unsigned k = 0; k < perBand; ++k)
				sum += spectrum.m_aafMagnitudes[c][band * perBand + k];
		// The mean magnitude times 100: with 16 points and two channels the sum is divided by 32,
		// so a mean of 0.25 gives 25.
		bands[band] = sum / float(perBand * channels) * 100.0f;
	}
	return true;
}
