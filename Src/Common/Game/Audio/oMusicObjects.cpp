/*
 * Plays streamed music through a component that holds the resource between game registration and
 * unregistration, and through a level object that drives one such component from game start, game
 * stop and its script methods. Playback calls go through one check that the music is really
 * loaded, so calling them too early or with an empty reference does nothing.
 */
#include "Game/Audio/oMusicObjects.h"

#include "Engine/Objects/oGoCategory.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// A music loaded from its file (not the library's default stand-in).
	oCMusic* oLoadedMusic(oCTResourcePtr<oCMusic> const& music)
	{
		// No music, a load still pending or failed, and the default resource all give null, so
		// callers need a single test.
		oCMusic* m = music.Get();
		return m && m->GetResourceState() == oIResource::ELoadState::Loaded && !m->IsDefaultLoaded() ? m : nullptr;
	}
}

// --- oCGoCptMusic -------------------------------------------------------------------------

void oCGoCptMusic::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Music component"));
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::Music);
	oREGISTER_ATTRIBUTE(meta, oCGoCptMusic, m_fVolumeMultiplier, 0x021593ED)
	->SetLabel(oCTStrLiteral<char>("Volume multiplier"));
}
oREGISTER_CLASS(oCGoCptMusic)

bool oCGoCptMusic::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s) || !m_rMusic.Serialize(s, "m_rMusic") || !s.Serialize(m_fVolumeMultiplier, "m_fVolumeMultiplier"))
		return false;
	// Only NaN differs from itself; such a volume is replaced by the member's default of 0.5.
	if (!(m_fVolumeMultiplier == m_fVolumeMultiplier))
		m_fVolumeMultiplier = 0.5f;
	return true;
}

void oCGoCptMusic::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	if (!m_rMusic.IsEmpty())
		m_pMusic = oCMusic::Request(m_rMusic, oCRscRequest());
}

void oCGoCptMusic::OnGameUnregister()
{
	m_pMusic.Clear();
	oCGoComponent::OnGameUnregister();
}

void oCGoCptMusic::Play()
{
	if (oCMusic* music = oLoadedMusic(m_pMusic))
	{
		// The volume is handed over with each play, so a multiplier changed during playback is
		// heard from the next Play.
		music->Play();
		music->SetVolume(m_fVolumeMultiplier);
	}
}

void oCGoCptMusic::Stop()
{
	if (oCMusic* music = oLoadedMusic(m_pMusic))
		music->Stop();
}

bool oCGoCptMusic::IsPlaying() const
{
	oCMusic const* music = oLoadedMusic(m_pMusic);
	return music && music->m_bPlaying;
}

void oCGoCptMusic::UISetMusicRef(oCResourceRef const& ref)
{
	// The reference changes between the two calls, so the old music is released and the new one
	// requested. An unregistered component only stores the reference, and its next registration
	// makes the request.
	bool const registered = IsGameRegistered();
	if (registered)
		OnGameUnregister();
	m_rMusic = ref;
	if (registered)
		OnGameRegister();
}

// --- oCBasicMusicGo -----------------------------------------------------------------------

void oCBasicMusicGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Basic music"));
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Music);
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Audio());
	oREGISTER_ATTRIBUTE(meta, oCBasicMusicGo, m_bPlayOnStart, 0x0299A2CF)
	->SetLabel(oCTStrLiteral<char>("Play on start"));
	oREGISTER_METHOD(meta, oCBasicMusicGo, Sc_Play, 0x03D8401A)
	->SetIcon(oIcons::Play);
	oREGISTER_METHOD(meta, oCBasicMusicGo, Sc_Stop, 0x03D84091)
	->SetIcon(oIcons::Stop);
}
oREGISTER_CLASS(oCBasicMusicGo)

oCBasicMusicGo::oCBasicMusicGo() { AddExistingComponent(m_oMusicCpt, oCTStr<char>()); }

bool oCBasicMusicGo::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s) || !s.Serialize(static_cast<oISerializable&>(m_oMusicCpt), "m_oMusicCpt") ||
		!s.Serialize(m_bPlayOnStart, "m_bPlayOnStart"))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Minor 0 ends after play-on-start, so the placement is reset and nothing more is read.
	if (minor < 1)
	{
		m_v3Pos = oCVec3::Null;
		m_qRot = oCQuaternion::Identity;
		return true;
	}
	return oSTSerialize<oCVec3>::Serialize(s, m_v3Pos, "m_v3Pos") && oSTSerialize<oCQuaternion>::Serialize(s, m_qRot, "m_qRot");
}

void oCBasicMusicGo::GameStart()
{
	oCGameObject::GameStart();
	// Play does nothing while the music is not loaded, and the start is not tried again later.
	if (m_bPlayOnStart)
		m_oMusicCpt.Play();
}

void oCBasicMusicGo::GameStop()
{
	oCGameObject::GameStop();
	// Stops whatever m_bPlayOnStart says, so music begun through Sc_Play ends with the game too.
	m_oMusicCpt.Stop();
}
