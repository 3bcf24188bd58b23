/*
 * Plays a sound description on behalf of two owners: a component, whose caller supplies the loop
 * count and the instance, and a game call, which owns its instances and picks 2D or 3D and looping
 * from the description itself. Both pass the scene's current time with each play and forward game
 * registration to the description.
 */
#include "Game/Audio/oGoCptSound.h"

#include "Engine/Scene/oGameScene.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRefSerialize.h"

void oCGoCptSound::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Sound component");
	meta.SetIcon("Editor/Icon/Sound.png");
	oREGISTER_ATTRIBUTE(meta, oCGoCptSound, m_oSound, c_uSoundAttributeId);
}

void oCSoundCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Play sound");
	meta.SetIcon("Editor/Icon/Sound.png");
}

oREGISTER_CLASS(oCGoCptSound)
oREGISTER_CLASS(oCSoundCall)

namespace
{
	constexpr unsigned c_uLoopForever = 0xFFFFFFFFu;

	float oSceneTime(oCGameScene const* scene) { return scene != nullptr ? scene->GetTime().m_fCurrent : 0.f; }
} // namespace

// --- component ------------------------------------------------------------------------------

bool oCGoCptSound::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s))
		return false;
	// Saving takes the current minor and so writes the nested description; loading goes by the
	// minor stored for this class.
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (m >= 9)
		return s.Serialize(static_cast<oISerializable&>(m_oSound), nullptr);
	// The older form: the description's values inline, the missing ones
	// keeping its defaults.
	oCSoundDesc& d = m_oSound;
	bool obsolete = false;
	// The chain follows the stored order and stops at the first failed read. Minor 4, for example,
	// reads the reference, replay interval, volume, both distances, both pitch values and then the
	// flag of minors 2 to 5, whose value is dropped; fades, 2D and looping keep their defaults.
	return oSTSerialize<oCTResourceRef<oCSound>>::Serialize(s, d.m_rSound, nullptr) &&
		   (m < 1 || (s.Serialize(d.m_fMinReplayInterval, nullptr) && s.Serialize(d.m_fVolume, nullptr))) &&
		   (m < 3 || (s.Serialize(d.m_fDistMin, nullptr) && s.Serialize(d.m_fDistMax, nullptr))) &&
		   (m < 4 || (s.Serialize(d.m_fPitch, nullptr) && s.Serialize(d.m_fPitchVariation, nullptr))) &&
		   (m < 2 || m > 5 || s.Serialize(obsolete, nullptr)) &&
		   (m < 5 || (s.Serialize(d.m_oFade.m_fFadeIn, nullptr) && s.Serialize(d.m_oFade.m_fFadeOut, nullptr))) &&
		   (m < 7 || s.Serialize(d.m_b2d, nullptr)) && (m < 8 || s.Serialize(d.m_bCanLoop, nullptr));
}

void oCGoCptSound::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	m_oSound.GameRegister();
}

void oCGoCptSound::OnGameUnregister()
{
	oCGoComponent::OnGameUnregister();
	m_oSound.GameUnregister();
}

float oCGoCptSound::_GetSceneTime() const { return oSceneTime(GetScene()); }

void oCGoCptSound::Play2d(unsigned loops, oCSoundInstance* instance) { m_oSound.Play2d(_GetSceneTime(), loops, instance); }

void oCGoCptSound::Play3d(oCVec3 const& position, unsigned loops, oC3dSoundInstance* instance)
{
	m_oSound.Play3d(position, _GetSceneTime(), loops, instance);
}

// --- call -----------------------------------------------------------------------------------

bool oCSoundCall::Serialize(oISerializer& s) { return oIGameCall::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oSound), nullptr); }

void oCSoundCall::BuildShortName(oCTString<char>& out) const
{
	m_oSound.BuildShortName(out);
	if (out.IsEmpty())
		out = GetMetaClass()->GetLabel();
}

void oCSoundCall::Call()
{
	oCGameCallSignalInfo const* info = GetSignalInfo();
	// Without signal info the call still plays, at time 0 and, in 3D, at the null position.
	float const time = oSceneTime(info != nullptr ? info->m_pScene : nullptr);
	unsigned const loops = m_oSound.GetCanLoop() ? c_uLoopForever : 0u;
	if (m_oSound.Get2d())
		m_oSound.Play2d(time, loops, &m_o2dInstance);
	else
		m_oSound.Play3d(info != nullptr ? info->GetPosition() : oCVec3::Null, time, loops, &m_o3dInstance);
}

void oCSoundCall::OnGameRegister() { m_oSound.GameRegister(); }

void oCSoundCall::OnGameUnregister()
{
	// Both instances are checked, since the description may have been switched between 2D and 3D
	// after a play.
	if (m_o2dInstance.m_bPlaying)
		m_o2dInstance.Stop();
	if (m_o3dInstance.m_bPlaying)
		m_o3dInstance.Stop();
	// The last play time belongs to the scene's clock, so it is not carried into the next
	// registration.
	m_oSound._SetLastPlayTime(0.f);
	m_oSound.GameUnregister();
}
