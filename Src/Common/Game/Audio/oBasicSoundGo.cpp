/*
 * Ties a sound component to a placed object: game start, game stop and the scripts all come down
 * to _Play and Sc_Stop. _Play picks the 2D or the 3D instance from the description at the moment
 * of the call, and Sc_Stop covers both. The position kept here feeds the 3D play, the drawing and
 * the stored data, so the setters of the initial placement write it as well as passing it to the
 * base class.
 */
#include "Game/Audio/oBasicSoundGo.h"

#include <algorithm>

#include "Engine/Objects/oGoCategory.h"
#include "Kernel/Numbers/oUnit.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

void oCBasicSoundGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("Basic 3d sound");
	meta.SetIcon("Editor/Icon/Sound.png");
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Audio());
	oREGISTER_ATTRIBUTE(meta, oCBasicSoundGo, m_bPlayOnStart, 0x0A542FDD);
	oREGISTER_ATTRIBUTE(meta, oCBasicSoundGo, m_bPlayOnStartLoops, 0x0A542FDE);
	oDescribe(oREGISTER_METHOD(meta, oCBasicSoundGo, Sc_Play, 0x0299A2F4), "Play the sound now");
	oDescribe(oREGISTER_METHOD(meta, oCBasicSoundGo, Sc_PlayLoop, 0x0A542D75), "Play the sound now looping");
	oREGISTER_METHOD(meta, oCBasicSoundGo, Sc_Stop, 0x0A542D76);
	oIMetaMethod* set = oDescribe(oREGISTER_METHOD(meta, oCBasicSoundGo, Sc_SetGaspDuration, 0x0299A2F5, "Duration"),
		"Set gasp duration (interval between 2 sounds)");
	set->GrabArguments()[0].SetUnit(oCUnit::S);
	oIMetaMethod* get = oREGISTER_METHOD(meta, oCBasicSoundGo, Sc_GetGaspDuration, 0x0299A2F6);
	get->SetLabel("Get gasp duration");
	get->GrabReturnValue().SetUnit(oCUnit::S);
}

oREGISTER_CLASS(oCBasicSoundGo)

oCBasicSoundGo::oCBasicSoundGo() { AddExistingComponent(m_oSoundCpt, oCTStrLiteral<char>("")); }

bool oCBasicSoundGo::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s) || !s.Serialize(static_cast<oISerializable&>(m_oSoundCpt), nullptr))
		return false;
	// Saving writes the newest layout, while loading follows the minor version found in the data.
	// Minor 1, for example, supplies position and rotation but leaves both play-on-start flags as
	// they were, false on a new object.
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return (m < 1 || (oSTSerialize<oCVec3>::Serialize(s, m_v3Pos, nullptr) && oSTSerialize<oCQuaternion>::Serialize(s, m_qRot, nullptr))) &&
		   (m < 2 || (s.Serialize(m_bPlayOnStart, nullptr) && s.Serialize(m_bPlayOnStartLoops, nullptr)));
}

void oCBasicSoundGo::SetInitialPos(oCVec3 const& pos)
{
	m_v3Pos = pos;
	oCGameObject::SetInitialPos(pos);
}

void oCBasicSoundGo::SetInitialRot(oCQuaternion const& rot)
{
	m_qRot = rot;
	oCGameObject::SetInitialRot(rot);
}

void oCBasicSoundGo::GameStart()
{
	oCGameObject::GameStart();
	// The loop flag counts only together with play-on-start.
	if (m_bPlayOnStart)
		m_bPlayOnStartLoops ? Sc_PlayLoop() : Sc_Play();
}

void oCBasicSoundGo::GameStop()
{
	// A looping sound has no end of its own, so it has to be stopped here.
	Sc_Stop();
	oCGameObject::GameStop();
}

void oCBasicSoundGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCGameObject::DebugDraw(renderer, info);
	if (!info.m_bNoIcons)
		if (oIMetaClass const* meta = GetMetaClass())
			renderer.DrawIcon(*meta, m_v3Pos, 0.f, oEMetaIconType::Normal, false);
	oCSoundDesc const& sound = m_oSoundCpt.m_oSound;
	if (!(info.m_bSelected || info.m_bPreSelected) || sound.Get2d())
		return;
	oCImDrawOpt const options(info.m_oOptions, info.m_oColor);
	renderer.DrawSphereCircle(m_v3Pos, sound.m_fDistMin, options);
	renderer.DrawSphereCircle(m_v3Pos, sound.m_fDistMax, options);
}

void oCBasicSoundGo::Sc_Stop()
{
	// Both are checked because the description may have been switched between 2D and 3D since the
	// sound began.
	if (m_o2dInstance.m_bPlaying)
		m_o2dInstance.Stop();
	if (m_o3dInstance.m_bPlaying)
		m_o3dInstance.Stop();
}

void oCBasicSoundGo::Sc_SetGaspDuration(float duration)
{
	// Not a number counts as 0 too.
	m_oSoundCpt.m_oSound.m_fMinReplayInterval = duration > 0.f ? duration : 0.f;
}

void oCBasicSoundGo::_Play(unsigned loops)
{
	// The two instances are reused by later plays, so whatever still plays has to stop before one
	// of them is handed out again.
	Sc_Stop();
	if (m_oSoundCpt.m_oSound.Get2d())
		m_oSoundCpt.Play2d(loops, &m_o2dInstance);
	else
		m_oSoundCpt.Play3d(m_v3Pos, loops, &m_o3dInstance);
}
