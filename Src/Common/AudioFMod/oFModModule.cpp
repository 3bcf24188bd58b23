#include "AudioFMod/oFModModule.h"

#include <cmath>
#include <cstring>

#include "Audio/oSound.h"
#include "AudioFMod/oFModInternal.h"
#include "AudioFMod/oFModSeam.h"
#include "Files/oConfigFile.h"
#include "Files/oFile.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Resource/oArchive.h"

// The engine's audio words and what the own runtime uses for each. The engine
// speaks of these values; the runtime has its own names for them.
//
//     engine word                       runtime
//     result 0 / any other              oEAudioResult::Ok / the other results
//     result 48 (hardware buffer)       oEAudioResult::FormatRefused
//     version 0x00011013                c_uMinVersion (runtime 1.2)
//     speaker mode 3 (stereo)           SetSoftwareFormat(0, 2)
//     init flag 4 (right-handed)        oAudioInit::c_uRightHanded
//     output type 2 (no sound)          oEAudioOutput::None
//     DSP type 18 (compressor)          oEAudioDspKind::Compressor; parameters 0, 2, 3, 4:
//                                       threshold, attack, release, make-up gain
//     DSP type 29 (FFT), parameter 2    oEAudioDspKind::Spectrum, GetSpectrum
//     mode 0x2 / 0x1 (loop / once)      oAudioMode::c_uLoop / nothing
//     mode 0x10 / 0x8 (3D / 2D)         oAudioMode::c_u3d / nothing
//     mode 0x10000 (non-blocking)       oAudioMode::c_uNonBlocking
//     mode 0x80 (stream)                oAudioMode::c_uStream
//     mode 0x200000 (linear roll-off)   the runtime's only roll-off
//     open states 0 and 6               oEAudioOpenState::Ready
//     stop mode 1 / 0                   oEAudioStopMode::Immediate / FadeOut
//     callback kinds 0x20 / 0x40        oAudioEventKind::c_uStopped / c_uStartFailed
//     system callbacks 1 / 2            oEAudioNotice::DriverListChanged / DeviceLost
//     channel end (types 0, 0)          oEAudioNotice::ChannelEnd
namespace
{
	struct oSFModStartupValues
	{
		int m_iEventChannels = 1024;
		int m_iChannels = 256;
		int m_iSoundAudible = 224;
		int m_iMusicAudible = 32;
		int m_iStereoSpeakers = 2;
		uint32_t m_uInitFlags = oAudioInit::c_uRightHanded;
	};
	constexpr oSFModStartupValues c_oStartup;

	oCFModDriversListChangedCall g_oFModDriversListChanged;

	oSAudioVec oFModVec(oCVec3 const& v) { return {v.m_fX, v.m_fY, v.m_fZ}; }
}

bool oFMod::ToStatus(oEAudioResult result)
{
	if (result == oEAudioResult::Ok)
		return true;
	oReportError("Audio", "FMOD error : (%d) %s\n", int(result), oAudioResultText(result));
	return false;
}

void oCFModModule::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCFModModule)

// Start-up places of the build information and of the event projects' extra
// resource dependencies: neither has anything to add here.
static oCGlobalFunction s_oAudioFModBuildInfosHook(&oNullGlobalFunction, oStartup::c_uServices, "_oAudioFModBuildInfos");
static oCGlobalFunction s_oFModEventProjectAdditionnalRscDependenciesHook(&oNullGlobalFunction, oStartup::c_uResourceDependencies, "_oFModEventProjectAdditionnalRscDependencies");

oCFModModule::oCFModModule() : oIScheduleStep(200, oCTStrLiteral<char>("FMOD audio module")), m_pData(new oSFModModuleData) { ms_pCurrent = this; }

oCFModModule::~oCFModModule()
{
	if (m_pLow || m_pEvents)
		TerminateModule();
	delete m_pData;
	if (ms_pCurrent == this)
		ms_pCurrent = nullptr;
}

bool oCFModModule::IsUsable() const { return !m_bNoOutputDriver && !IsSoundOff() && m_pLow != nullptr; }

void oCFModModule::_Trace(char const* step)
{
	if (m_pSeam)
		m_pSeam->m_asTrace.push_back(step);
}

void oCFModModule::_Stop(char const* why)
{
	// Whatever start-up made goes: a half-made module would count as usable
	// but never be updated.
	_Trace(why);
	oReportError("Audio", "FMOD audio module stays silent: %s", why);
	_ReleaseSystems();
}

void oCFModModule::_ReleaseSystems()
{
	// The event system owns its low-level system. Bank sets, categories and
	// instance wrappers let go of what it holds first.
	if (m_pEvents)
	{
		oFModForgetEventSystem(m_pEvents);
		m_pEvents->Release();
	}
	else if (m_pLow)
		m_pLow->Release();
	m_pEvents = nullptr;
	m_pLow = nullptr;
	m_pSoundGroup = m_pMusicGroup = nullptr;
	m_pCompressor = m_pAnalyser = nullptr;
}

void oCFModModule::InitializeModule()
{
	oIAudioModule::InitializeModule();
	if (IsSoundOff())
	{
		// Nothing is made: every operation is gated anyway.
		_Trace("sound off");
		return;
	}
	oCTString<char> device;
	if (GetConfigFile())
		GetConfigFile()->ReadString(oCTStrLiteral<char>("Audio"), oCTStrLiteral<char>("Device"), device);
	oEAudioOutput const output = m_pSeam ? m_pSeam->m_eOutput : oEAudioOutput::Device;

	// 3: the event system, or a bare low-level system.
	if (m_bEventsRequested && !(m_pSeam && m_pSeam->m_iFailAtStep == 3))
	{
		oCAudioEventSystem* events = oCAudioEventSystem::Create();
		events->GetLowLevel()->SetOutput(output);
		if (events->Initialize(c_oStartup.m_iEventChannels, c_oStartup.m_uInitFlags) == oEAudioResult::Ok)
		{
			m_pEvents = events;
			m_pLow = events->GetLowLevel();
			_Trace("events");
		}
		else
			events->Release();
	}
	if (!m_pLow)
	{
		m_pLow = oCAudioSystem::Create();
		if (!m_pLow)
			return _Stop("no system");
		m_pLow->SetOutput(output);
		_Trace("system");
	}
	// 4: the version.
	uint32_t const version = m_pSeam && m_pSeam->m_uVersion ? m_pSeam->m_uVersion : m_pLow->GetVersion();
	if (version < c_uMinVersion)
		return _Stop("version");
	// 5: the notice callback.
	if (m_pSeam && m_pSeam->m_iFailAtStep == 5)
		return _Stop("callback");
	m_pLow->SetNoticeCallback(&oCFModModule::_OnNotice, this);
	// 6 and 7: the drivers.
	if (m_pSeam && m_pSeam->m_iFailAtStep == 6)
		return _Stop("driver count");
	int const drivers = GetDriversCount();
	if (drivers < 1)
	{
		m_bNoOutputDriver = true;
		return _Stop("no output driver");
	}
	// 8: the driver whose name contains the text; an empty text chooses 0.
	int chosen = -1;
	for (int i = 0; i < drivers && chosen < 0; ++i)
	{
		oCFModDriverInfo info;
		if (device.IsEmpty())
			chosen = 0;
		else if (GetDriverInfo(i, info) && std::strstr(info.m_acName, device.GetPtr()))
			chosen = i;
	}
	if (chosen >= 0 && chosen != GetCurrentDriver())
		SetCurrentDriver(chosen);
	// 9: a bare system is initialised here; a refused format retries in stereo.
	if (!m_pEvents)
	{
		auto init = [&]() {
			if (m_pSeam && m_pSeam->m_iFormatRefusals > 0)
			{
				--m_pSeam->m_iFormatRefusals;
				return oEAudioResult::FormatRefused;
			}
			return m_pLow->Init(c_oStartup.m_iChannels, c_oStartup.m_uInitFlags);
		};
		oEAudioResult result = init();
		if (result == oEAudioResult::FormatRefused)
		{
			_Trace("stereo retry");
			m_pLow->SetSoftwareFormat(0, c_oStartup.m_iStereoSpeakers);
			result = init();
		}
		if (!oFMod::ToStatus(result))
			return _Stop("init");
		_Trace("init");
	}
	// 10 to 13.
	m_pLow->Set3dSettings(1.0f, 1.0f, 1.0f);
	if (m_pLow->CreateSoundGroup("sound", m_pSoundGroup) == oEAudioResult::Ok)
		m_pSoundGroup->SetMaxAudible(c_oStartup.m_iSoundAudible);
	if (m_pLow->CreateSoundGroup("music", m_pMusicGroup) == oEAudioResult::Ok)
		m_pMusicGroup->SetMaxAudible(c_oStartup.m_iMusicAudible);
	oCTString<char> mixPath(g_oArchiveManager.GetRootDirectory());
	mixPath += "oFMod.ini";
	oCConfigFile mix;
	if (oFile::GetFileExists(mixPath) && mix.Open(mixPath))
	{
		ApplyMixFile(mix);
		_Trace("mix file");
	}
	SetPriority(200);
	oCMainScheduler::GetInstance().AddStep(*this);
	_Trace("step");
}

void oCFModModule::ApplyMixFile(oCConfigFile const& file)
{
	oCTStrLiteral<char> const section("MasterCompressorDsp");
	int active = 0;
	file.ReadInt(section, oCTStrLiteral<char>("Active"), active);
	if (!active)
	{
		if (m_pCompressor)
			m_pCompressor->SetBypass(true);
		return;
	}
	if (m_pCompressor)
		m_pCompressor->SetBypass(false);
	else
		AddMasterCompressorDsp();
	if (!m_pCompressor)
		return;
	oSAudioCompressor now;
	m_pCompressor->GetCompressor(now);
	file.ReadFloat(section, oCTStrLiteral<char>("Threshold"), now.m_fThresholdDb);
	file.ReadFloat(section, oCTStrLiteral<char>("Attack"), now.m_fAttackMs);
	file.ReadFloat(section, oCTStrLiteral<char>("Release"), now.m_fReleaseMs);
	file.ReadFloat(section, oCTStrLiteral<char>("GainMakeup"), now.m_fMakeupDb);
	SetMasterCompressorDspParameters(now.m_fThresholdDb, now.m_fAttackMs, now.m_fReleaseMs, now.m_fMakeupDb);
}

bool oCFModModule::AddMasterCompressorDsp()
{
	if (!m_pLow || m_pCompressor)
		return false;
	if (!oFMod::ToStatus(m_pLow->CreateDsp(oEAudioDspKind::Compressor, m_pCompressor)))
		return false;
	m_pLow->GetMasterChannelGroup()->AddDsp(m_pCompressor);
	m_pCompressor->SetBypass(false);
	m_pCompressor->SetActive(true);
	return true;
}

bool oCFModModule::SetMasterCompressorDspParameters(float threshold, float attack, float release, float gainMakeup)
{
	if (!m_pCompressor)
		return false;
	oSAudioCompressor settings;
	m_pCompressor->GetCompressor(settings);
	settings.m_fThresholdDb = threshold;
	settings.m_fAttackMs = attack;
	settings.m_fReleaseMs = release;
	settings.m_fMakeupDb = gainMakeup;
	return oFMod::ToStatus(m_pCompressor->SetCompressor(settings));
}

void oCFModModule::TerminateModule()
{
	g_oFModDriversListChanged.Clear();
	if (GetScheduler())
		GetScheduler()->RemoveStep(*this);
	for (oCAudioSoundGroup* group : m_pData->m_apGroups)
		group->Release();
	for (oCAudioChannelGroup* group : m_pData->m_apChannelGroups)
		group->Release();
	m_pData->m_apGroups.clear();
	m_pData->m_apChannelGroups.clear();
	m_pData->m_aPending.clear();
	m_pData->m_bSoundOpened = false;
	m_pData->m_oOwners.clear();
	// Sounds and streams go with their system: their resources forget them.
	for (oCSound* sound : m_apLoadedSounds)
		sound->m_pDevice = nullptr;
	m_apLoadedSounds.Clear();
	for (oCMusic* music : m_apOpenMusic)
	{
		delete static_cast<oSFModMusicRecord*>(music->m_pDevice);
		music->m_pDevice = nullptr;
	}
	m_apOpenMusic.Clear();
	_ReleaseSystems();
	oIAudioModule::TerminateModule();
}

void oCFModModule::StepRun(oSTime const& time)
{
	if (!IsUsable())
		return;
	m_oLastTime = time;
	if (m_pEvents)
		m_pEvents->Update();
	else
		m_pLow->Update();
	if (!m_oUpdateSignal.IsEmpty())
		m_oUpdateSignal.Call(time);
	// Sounds that finished opening get their group; gone ones are dropped. The
	// runtime told us during its update whether any left Loading: until one
	// does, every entry is still loading and the list is not walked.
	if (!m_pData->m_bSoundOpened)
		return;
	m_pData->m_bSoundOpened = false;
	std::vector<oSFModModuleData::oSPending>& pending = m_pData->m_aPending;
	size_t const count = pending.size();
	size_t kept = 0;
	for (size_t i = 0; i < count; ++i)
	{
		oSFModModuleData::oSPending const entry = pending[i];
		// An unloaded sound took its entries with it (no search of the loaded list here).
		oCAudioSound* sound = entry.m_pRuntimeSound;
		oEAudioOpenState const state = sound->GetOpenState();
		if (state == oEAudioOpenState::Ready)
		{
			sound->SetSoundGroup(entry.m_pGroup);
			continue;
		}
		if (state == oEAudioOpenState::Error)
			continue;
		if (kept != i)
			pending[kept] = entry;
		++kept;
	}
	if (kept != count)
		pending.resize(kept);
}

unsigned int oCFModModule::_GetPendingGroupSoundsCount() const { return unsigned(m_pData->m_aPending.size()); }

void oCFModModule::_OnNotice(oSAudioNoticeData const& notice, void* context)
{
	oCFModModule& self = *static_cast<oCFModModule*>(context);
	if (notice.m_eKind == oEAudioNotice::SoundOpened)
	{
		self.m_pData->m_bSoundOpened = true;
		return;
	}
	if (notice.m_eKind != oEAudioNotice::ChannelEnd)
	{
		if (g_oFModDriversListChanged.IsValid())
		{
			oSFModSystemCallbackArgs args;
			args.m_pSystem = self.m_pLow;
			args.m_uKind = notice.m_eKind == oEAudioNotice::DriverListChanged ? 1u : 2u;
			args.m_pUserData = &self;
			g_oFModDriversListChanged.Call(args);
		}
		return;
	}
	auto it = self.m_pData->m_oOwners.find(notice.m_uChannel);
	if (it == self.m_pData->m_oOwners.end())
		return;
	oSFModChannelOwner const owner = it->second;
	self.m_pData->m_oOwners.erase(it);
	if (owner.m_pInstance)
	{
		owner.m_pInstance->m_pChannel = nullptr;
		owner.m_pInstance->_Finished();
	}
	else if (owner.m_pMusic)
	{
		if (oSFModMusicRecord* record = static_cast<oSFModMusicRecord*>(owner.m_pMusic->m_pDevice))
			record->m_uChannel = 0;
		owner.m_pMusic->_Finished();
	}
}

void oCFModModule::SetGlobalSoundVolume(float volume)
{
	oIAudioModule::SetGlobalSoundVolume(volume);
	if (m_pSoundGroup)
		m_pSoundGroup->SetVolume(volume);
}

void oCFModModule::SetGlobalMusicVolume(float volume)
{
	oIAudioModule::SetGlobalMusicVolume(volume);
	if (m_pMusicGroup)
		m_pMusicGroup->SetVolume(volume);
}

void oCFModModule::Set3dListenner(oCVec3 const& position, oCVec3 const& forward, oCVec3 const& up, oCVec3 const& velocity)
{
	oCVec3 fixedUp = up;
	if (forward.Dot(up) != 0.0f)
	{
		oCVec3 const right = forward.Cross(up).GetSafeNormalized(oCVec3(0.0f, 1.0f, 0.0f));
		fixedUp = right.Cross(forward).GetSafeNormalized(oCVec3(0.0f, 1.0f, 0.0f));
	}
	oIAudioModule::Set3dListenner(position, forward, fixedUp, velocity);
	if (!IsUsable())
		return;
	m_pLow->SetListener(oFModVec(position), oFModVec(velocity), oFModVec(forward), oFModVec(fixedUp));
	if (m_pEvents)
		m_pEvents->SetListener(oFModVec(position), oFModVec(velocity), oFModVec(forward), oFModVec(fixedUp));
}

void oCFModModule::SetLanguage(oSLanguage::EType language)
{
	if (language == GetCurrentLanguage())
		return;
	oIAudioModule::SetLanguage(language);
	if (!m_pEvents)
		return;
	m_pEvents->UnloadAll();
	m_oBankReload.Call();
}

// --- events --------------------------------------------------------------------

oCAudioBus* oCFModModule::GetMasterEventCategory() { return FindEventCategory(oCTStrLiteral<char>("bus:/")); }

oCAudioBus* oCFModModule::FindEventCategory(oCTStr<char> const& name)
{
	if (!IsUsable() || !m_pEvents)
		return nullptr;
	oCTString<char> path;
	if (!name.StartsWith(oCTStrLiteral<char>("bus:/")))
		path = "bus:/";
	path += name;
	oCAudioBus* bus = nullptr;
	return m_pEvents->GetBus(path.GetPtr(), bus) == oEAudioResult::Ok ? bus : nullptr;
}

bool oCFModModule::SetEventCategoryVolume(oCAudioBus* bus, float volume) { return bus && oFMod::ToStatus(bus->SetVolume(volume)); }

bool oCFModModule::SetEventCategoryPaused(oCAudioBus* bus, bool paused) { return bus && oFMod::ToStatus(bus->SetPaused(paused)); }

bool oCFModModule::SetVCAVolume(oCTStr<char> const& path, float volume)
{
	if (!m_pEvents)
		return false;
	oCAudioVca* vca = nullptr;
	return m_pEvents->GetVca(oCTString<char>(path).GetPtr(), vca) == oEAudioResult::Ok && oFMod::ToStatus(vca->SetVolume(volume));
}

void oCFModModule::SetGlobalReverbOff()
{
	if (!m_pEvents || !m_pLow)
		return;
	oSAudioReverb const off{1000.0f, 7.0f, 11.0f, 5000.0f, 100.0f, 100.0f, 100.0f, 250.0f, 0.0f, 20.0f, 96.0f, -80.0f};
	m_pLow->SetReverb(off);
}

// --- drivers -------------------------------------------------------------------

int oCFModModule::GetDriversCount()
{
	if (!m_pLow)
		return 0;
	if (m_pSeam && m_pSeam->m_bNamedDrivers)
		return int(m_pSeam->m_asDrivers.size());
	int const count = m_pLow->GetDriverCount();
	return count > 0 ? count : 0;
}

bool oCFModModule::GetDriverInfo(int index, oCFModDriverInfo& info)
{
	info = oCFModDriverInfo();
	if (!m_pLow || index < 0 || index >= GetDriversCount())
		return false;
	char const* name = nullptr;
	oSAudioDriverInfo low;
	if (m_pSeam && m_pSeam->m_bNamedDrivers)
		name = m_pSeam->m_asDrivers[size_t(index)].c_str();
	else if (m_pLow->GetDriverInfo(index, low) == oEAudioResult::Ok)
	{
		name = low.m_acName;
		std::memcpy(info.m_auGuid, low.m_auId, sizeof info.m_auGuid);
	}
	else
		return false;
	// A name longer than the buffer is cut at a whole byte and stays terminated.
	size_t const length = std::min(std::strlen(name), sizeof info.m_acName - 1);
	std::memcpy(info.m_acName, name, length);
	info.m_acName[length] = '\0';
	info.m_uNameLength = unsigned(length);
	info.m_iSpeakerMode = 3;
	return true;
}

int oCFModModule::FindDriverIndexByName(oCTStr<char> const& name)
{
	int const count = GetDriversCount();
	for (int i = 0; i < count; ++i)
	{
		oCFModDriverInfo info;
		if (GetDriverInfo(i, info) && name.Equals(info.m_acName))
			return i;
	}
	return -1;
}

void oCFModModule::GetDriverName(int index, oCTString<char>& out)
{
	oCFModDriverInfo info;
	if (GetDriverInfo(index, info))
		out += info.m_acName;
}

int oCFModModule::GetCurrentDriver() const
{
	if (!m_pLow)
		return -1;
	if (m_pSeam && m_pSeam->m_bNamedDrivers)
		return m_pSeam->m_iChosenDriver >= 0 ? m_pSeam->m_iChosenDriver : m_pSeam->m_iDefaultDriver;
	int const driver = m_pLow->GetDriver();
	return driver < 0 ? -1 : driver;
}

bool oCFModModule::SetCurrentDriver(int index)
{
	if (!m_pLow)
		return false;
	if (m_pSeam && m_pSeam->m_bNamedDrivers)
	{
		if (index < 0 || index >= int(m_pSeam->m_asDrivers.size()))
			return false;
		m_pSeam->m_iChosenDriver = index;
		return true;
	}
	return oFMod::ToStatus(m_pLow->SetDriver(index));
}

oCFModDriversListChangedCall* oCFModModule::GrabDriversListChangedCb() { return &g_oFModDriversListChanged; }
