#pragma once
// The module's own lists, shared by its start-up and playback sources.

#include "AudioFMod/oFModModule.h"
#include "AudioRuntime/oAudioEvents.h"

#include <cstring>
#include <unordered_map>
#include <vector>

class oCSound;
class oCMusic;

// A music's stream record, made on its first need.
struct oSFModMusicRecord
{
	oCAudioSound* m_pStream = nullptr;
	oCAudioSoundGroup* m_pGroup = nullptr;
	oCAudioChannelGroup* m_pChannelGroup = nullptr;
	oTAudioChannel m_uChannel = 0;
};

// Who a channel plays for: told at its end. Looked up by channel, so an owner
// that went away is never reached through a stale pointer.
struct oSFModChannelOwner
{
	oCSoundInstance* m_pInstance = nullptr;
	oCMusic* m_pMusic = nullptr;
};

struct oSFModModuleData
{
	std::vector<oCAudioSoundGroup*> m_apGroups;
	std::vector<oCAudioChannelGroup*> m_apChannelGroups;
	// The runtime's sound is kept beside its resource: an unload removes the
	// entry, so the step asks the runtime without reaching the resource.
	struct oSPending
	{
		oCSound* m_pSound;
		oCAudioSound* m_pRuntimeSound;
		oCAudioSoundGroup* m_pGroup;
	};
	std::vector<oSPending> m_aPending;
	// A sound left Loading since the last step (told by the runtime's update).
	bool m_bSoundOpened = false;
	std::unordered_map<oTAudioChannel, oSFModChannelOwner> m_oOwners;
};

inline constexpr oCTStrLiteral<char> c_sFModEventPrefix("event:/");

// A view as the terminated text the runtime reads: short texts are copied
// into the record, longer ones into a string.
class oCFModSz
{
public:
	explicit oCFModSz(oCTStr<char> const& text)
	{
		uint32_t const length = text.GetLength();
		if (length < sizeof m_acShort)
		{
			std::memcpy(m_acShort, text.GetPtr(), length);
			m_acShort[length] = '\0';
			m_pText = m_acShort;
		}
		else
		{
			m_sLong = oCTString<char>(text.GetPtr(), length);
			m_pText = m_sLong.GetPtr();
		}
	}
	oCFModSz(oCFModSz const&) = delete;
	oCFModSz& operator=(oCFModSz const&) = delete;
	char const* Get() const { return m_pText; }

private:
	char m_acShort[128];
	oCTString<char> m_sLong;
	char const* m_pText = m_acShort;
};

// Forgets every handle into the event system before it is released: bank
// sets drop their banks, buses and pools, wrappers their instances.
void oFModForgetEventSystem(oCAudioEventSystem* system);

inline oTAudioChannel oFModChannel(void* channel) { return oTAudioChannel(uintptr_t(channel)); }
inline void* oFModChannelPtr(oTAudioChannel channel) { return reinterpret_cast<void*>(uintptr_t(channel)); }
