/*
 * Plays one described sound file and keeps it from being repeated too quickly. Registration turns
 * the stored reference and the two kind flags into a sound request held in m_pSound, and
 * unregistration or destruction lets it go. Play2d and Play3d first ask _TakePlay, then stop, set
 * up and start the caller's instance or a temporary one. The play clock belongs to the
 * description, so all its plays share one interval, while the pitch generator is shared by all
 * descriptions.
 */
#include "Audio/oSoundDesc.h"

#include "Kernel/Platform/oPath.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRefSerialize.h"

void oCSoundDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 8));
	meta.SetLabel("Sound component");
	meta.SetIcon("Editor/Icon/Sound.png");
}

oREGISTER_CLASS(oCSoundDesc)

oCSoundDesc::oCSoundDesc(oCSoundDesc const& other) : oISerializable() { *this = other; }

// The copy constructor comes through here too, so a copy holds no sound and is not playable until
// it is registered itself.
oCSoundDesc& oCSoundDesc::operator=(oCSoundDesc const& other)
{
	if (this == &other)
		return *this;
	// The stored fields; the loaded sound and the play clock stay this one's.
	m_rSound = static_cast<oCResourceRef const&>(other.m_rSound);
	m_fMinReplayInterval = other.m_fMinReplayInterval;
	m_fVolume = other.m_fVolume;
	m_fDistMin = other.m_fDistMin;
	m_fDistMax = other.m_fDistMax;
	m_fPitch = other.m_fPitch;
	m_fPitchVariation = other.m_fPitchVariation;
	m_oFade = other.m_oFade;
	m_b2d = other.m_b2d;
	m_bCanLoop = other.m_bCanLoop;
	return *this;
}

oCSoundDesc::~oCSoundDesc() { _UnloadRef(); }

oCRandom& oCSoundDesc::_GrabPitchRandom()
{
	static oCRandom s_oRandom(1);
	return s_oRandom;
}

bool oCSoundDesc::Serialize(oISerializer& s)
{
	// The fields carry no names, so this order is the stored layout. A failed read stops the chain
	// and leaves the earlier fields already changed.
	return oSTSerialize<oCTResourceRef<oCSound>>::Serialize(s, m_rSound, nullptr) && s.Serialize(m_fMinReplayInterval, nullptr) &&
		   s.Serialize(m_fVolume, nullptr) && s.Serialize(m_fDistMin, nullptr) && s.Serialize(m_fDistMax, nullptr) &&
		   s.Serialize(m_fPitch, nullptr) && s.Serialize(m_fPitchVariation, nullptr) && s.Serialize(m_oFade.m_fFadeIn, nullptr) &&
		   s.Serialize(m_oFade.m_fFadeOut, nullptr) && s.Serialize(m_b2d, nullptr) && s.Serialize(m_bCanLoop, nullptr);
}

void oCSoundDesc::BuildShortName(oCTString<char>& out) const
{
	if (m_rSound.IsEmpty())
	{
		out = GetMetaClass()->GetLabel();
		return;
	}
	out = oFilePath::GetFileName(m_rSound.GetPath());
	out += m_b2d ? " (2D)" : " (3D)";
}

void oCSoundDesc::GameRegister()
{
	m_fLastPlayTime = 0.f;
	m_bPlayedSinceRegister = false;
	_LoadRef();
}

void oCSoundDesc::GameUnregister() { _UnloadRef(); }

void oCSoundDesc::_LoadRef()
{
	if (m_pSound || m_rSound.IsEmpty())
		return;
	// A 2D sound that may loop asks for 0x01 | 0x20 | 0x40 = 0x61, the same value as
	// oCSound::Default2dLoop.
	unsigned request = 0x01;
	if (m_b2d)
		request |= oSoundRequest::c_u2d;
	if (m_bCanLoop)
		request |= oSoundRequest::c_uLoop;
	m_pSound = oCSound::Request(m_rSound, oCRscRequest(request));
}

void oCSoundDesc::_UnloadRef() { m_pSound = oCTResourcePtr<oCSound>(); }

bool oCSoundDesc::IsPlayable() const
{
	oCSound const* sound = m_pSound.Get();
	return sound != nullptr && sound->GetResourceState() == oIResource::ELoadState::Loaded && !sound->IsDefaultLoaded();
}

void oCSoundDesc::_SetFlag(bool& flag, bool on)
{
	if (flag == on)
		return;
	// The load request depends on both flags.
	bool const reload = IsPlayable();
	// The old sound must go first, because _LoadRef returns at once while m_pSound is set.
	if (reload)
		_UnloadRef();
	flag = on;
	if (reload)
		_LoadRef();
}

void oCSoundDesc::Set2d(bool on) { _SetFlag(m_b2d, on); }
void oCSoundDesc::SetCanLoop(bool on) { _SetFlag(m_bCanLoop, on); }

bool oCSoundDesc::_PassesGate(float time) const
{
	float const last = m_fLastPlayTime;
	// With an interval of 0.25 and a last play at 10.0, a play at 10.1 is refused, while 10.25 and
	// 9.0 pass.
	return !m_bPlayedSinceRegister || (time == 0.f && last == 0.f) || time < last || time - last >= m_fMinReplayInterval;
}

bool oCSoundDesc::_TakePlay(float time)
{
	// A refused play leaves the clock alone, so the free first play is still there once the sound
	// has loaded.
	if (!IsPlayable() || !_PassesGate(time))
		return false;
	m_fLastPlayTime = time;
	m_bPlayedSinceRegister = true;
	return true;
}

void oCSoundDesc::Play2d(float time, unsigned loops, float volumeFactor, oCSoundInstance* instance)
{
	if (!_TakePlay(time))
		return;
	oCSoundInstance temporary;
	oCSoundInstance& play = instance != nullptr ? *instance : temporary;
	play.Stop();
	play.Init2d(m_pSound, volumeFactor * m_fVolume);
	play.SetPitch(_GrabPitchRandom().GetFloatAround(m_fPitch, m_fPitchVariation));
	// 0xFFFFFFFF becomes -1 here, the instance's count for looping forever.
	play.SetLoopCount(int(loops));
	play.Play2d();
}

void oCSoundDesc::Play3d(oCVec3 const& position, float time, unsigned loops, oC3dSoundInstance* instance)
{
	if (!_TakePlay(time))
		return;
	oC3dSoundInstance temporary;
	oC3dSoundInstance& play = instance != nullptr ? *instance : temporary;
	play.Stop();
	play.Init3d(m_pSound, m_fVolume, m_fDistMin, m_fDistMax, position, oCVec3(0.f, 0.f, 0.f));
	play.SetPitch(_GrabPitchRandom().GetFloatAround(m_fPitch, m_fPitchVariation));
	play.SetLoopCount(int(loops));
	play.SetFade(m_oFade);
	play.Play3d();
}
