/*
 * Holds the device-independent half of sound playback: the on/off gate, the listener, the language
 * choice and the named event values. A gated call checks m_bSoundOff and then goes to the concrete
 * module's underscore operation. InitializeModule sets the gate and the language, so it comes
 * before the first play. Animations attached to a handle are released here when the sound stops or
 * the handle dies.
 */
#include "Audio/oAudioModule.h"

#include "Audio/oSound.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

void oIAudioModule::StaticConstructor(oCMetaClass&) {}
void oCNullAudioModule::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oIAudioModule)
oREGISTER_CLASS(oCNullAudioModule)

// Start-up places of a default module loader; the module is linked in, so
// there is nothing to load.
static oCGlobalFunction s_oLoadDefaultAudioModuleHook(&oNullGlobalFunction, oStartup::c_uDefaultModules, "_oLoadDefaultAudioModule");

void oCAudioModuleParamSet::SetParam(oCTStr<char> const& name, float value)
{
	for (unsigned i = 0; i < m_asNames.GetLength(); ++i)
		if (m_asNames[i].Equals(name))
		{
			m_afValues[i] = value;
			return;
		}
	// Name and value are appended together, so one index serves both vectors; FindParam relies on
	// that.
	m_asNames.AddCopy(oCTString<char>(name));
	m_afValues.AddCopy(value);
}

float const* oCAudioModuleParamSet::FindParam(oCTStr<char> const& name) const
{
	for (unsigned i = 0; i < m_asNames.GetLength(); ++i)
		if (m_asNames[i].Equals(name))
			return &m_afValues[i];
	return nullptr;
}

oCSoundHandle::~oCSoundHandle()
{
	// HandleDestroyed has to unlink the animation from this handle, since the loop ends only when
	// the list is empty.
	while (m_pFirstAnim)
		m_pFirstAnim->HandleDestroyed(*this);
}

void oIAudioModule::InitializeModule()
{
	m_eCurrentLanguage = oLocal::GetSystemLanguage();
	oCCommandLine const* cmd = oCCommandLine::GetSingleton();
	m_bSoundOff = cmd && cmd->Has(oCTStrLiteral<char>("-nosound"));
	// A 0 turns sound off; any other value leaves the switch's decision, so
	// "EnableSound = 1" cannot silence a run by its name's opposite.
	int enable = 1;
	if (GetConfigFile() && GetConfigFile()->ReadInt(oCTStrLiteral<char>("Debug"), oCTStrLiteral<char>("EnableSound"), enable) && enable == 0)
		m_bSoundOff = true;
}

void oIAudioModule::TerminateModule() { m_aeVoiceLanguages.Clear(); }

void oIAudioModule::Set3dListenner(oCVec3 const& position, oCVec3 const& forward, oCVec3 const& up, oCVec3 const& velocity)
{
	m_vListenerPosition = position;
	m_vListenerForward = forward;
	m_vListenerUp = up;
	m_vListenerVelocity = velocity;
}

void oIAudioModule::SetLanguage(oSLanguage::EType language)
{
	if (language == m_eCurrentLanguage)
		return;
	for (oSLanguage::EType voice : m_aeVoiceLanguages)
		if (voice == language)
		{
			m_eCurrentLanguage = language;
			return;
		}
}

float oIAudioModule::ComputeSoundSecondsDuration(oCSound const& sound) { return m_bSoundOff ? 0.0f : _ComputeSoundSecondsDuration(sound); }

void oIAudioModule::PlaySound2d(oCSoundInstance& instance, oCSoundHandle* handle)
{
	if (!m_bSoundOff)
		_PlaySound2d(instance, handle);
}

void oIAudioModule::UpdateSoundVolume(void* channel, float volume)
{
	if (!m_bSoundOff)
		_UpdateSoundVolume(channel, volume);
}

void oIAudioModule::StopSound(oCSoundHandle& handle)
{
	if (m_bSoundOff)
		return;
	// The head is read afresh on each pass because detaching moves it on. HandleStopped runs while
	// the animation is still linked, and the channel is stopped after the last animation is gone.
	while (oISoundAnim* anim = handle.m_pFirstAnim)
	{
		anim->HandleStopped(handle);
		anim->DetachFromHandle();
		delete anim;
	}
	_StopSound(handle.m_pChannel);
}

void oIAudioModule::SetPausedSound(oCSoundHandle& handle, bool paused)
{
	if (!m_bSoundOff)
		_SetPausedSound(handle.m_pChannel, paused);
}

void oIAudioModule::_oAudioSystemLanguageChangeNotifier(oCTStr<char> const&, oSLanguage::EType oldLanguage, oSLanguage::EType newLanguage)
{
	// With English current, a change from French to German is ignored. A change from English to
	// German goes on to SetLanguage, which still wants German in the voice list.
	if (m_eCurrentLanguage == oldLanguage)
		SetLanguage(newLanguage);
}
