/*
 * Plays a particle effect or a sound at the cinematic's origin while the playhead is inside the
 * block. Both blocks take the scene and the origin from the two helpers at the top, start their
 * effect in Entering and end it in Exiting, with the destructor as a second way out. The position
 * is read once, at entry, so a host that moves later does not carry the effect along. Each block
 * reports a failure once, until LoadData clears m_bWarned.
 */
#include "CinematicGame/Scene/oSceneEffectCineBlocs.h"

#include "Cinematic/oCinematic.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRefSerialize.h"

// Null both without a scene and with a scene of another class; the callers test for it and start
// nothing.
oCGameScene* oCineGameSceneOf(oICineBloc const& bloc) { return dynamic_cast<oCGameScene*>(bloc.GetCinematicScene()); }

oCVec3 oCineOriginOf(oICineBloc const& bloc)
{
	oCCinematicContext const* context = bloc.GetCinematicContext();
	return context ? context->m_m4Transform.GetTranslation() : oCVec3(0.f, 0.f, 0.f);
}

// --- particle ---------------------------------------------------------------------------------

void oCCineBlocParticle::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Particle cinematic bloc");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::Particle);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocParticle, m_fDuration, c_uDurationAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocParticle, m_oParticleSetting, c_uSettingAttributeId);
}
oREGISTER_CLASS(oCCineBlocParticle)

oCCineBlocParticle::~oCCineBlocParticle()
{
	// The effect is attached to m_oNode, so it goes before the node leaves the graph.
	_DestroyEffect();
	m_oNode.DetachFromParent();
}

bool oCCineBlocParticle::Serialize(oISerializer& s)
{
	return oICineBloc::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oParticleSetting), nullptr) &&
		   s.Serialize(m_fDuration, nullptr);
}

void oCCineBlocParticle::LoadData()
{
	oICineBloc::LoadData();
	m_bWarned = false;
}

void oCCineBlocParticle::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	oCGameScene* scene = oCineGameSceneOf(*this);
	// The effect hangs in the scene's graph: without one there is nowhere to show it.
	if (!scene)
		return;
	// A node still attached from an entry without an exit is not attached again.
	if (!m_oNode.GetParent())
		scene->GrabSceneGraph().AttachToRootNode(m_oNode);
	// A host that did not move leaves the node as it is (a NaN counts as moved).
	oCVec3 const origin = oCineOriginOf(*this);
	oCVec3 const& at = m_oNode.GetTranslation();
	if (!(at.m_fX == origin.m_fX && at.m_fY == origin.m_fY && at.m_fZ == origin.m_fZ))
	{
		m_oNode._SetWorldTransformDirty();
		m_oNode.SetTranslation(origin);
	}
	// Entering again without an exit replaces the running effect instead of leaking it.
	_DestroyEffect();
	m_pEffect = oNew<oC3dParticleEffect>();
	m_pEffect->m_pContextScene = scene;
	// On failure the half-built effect is destroyed at once, so m_pEffect is non-null after an
	// entry only if the effect was started. The node stays in the graph until the exit.
	if (!m_oParticleSetting.SynchronizeRuntime(*m_pEffect))
	{
		if (!m_bWarned)
			oReportError("Cinematic", "particle block '%s': its effect settings do not build; no effect", GetBlocName().GetPtr());
		m_bWarned = true;
		_DestroyEffect();
		return;
	}
	m_pEffect->Attach(m_oNode);
	m_pEffect->SetAllowAutoEmit(true);
	m_pEffect->StartEmit(time);
}

void oCCineBlocParticle::Exiting(oSTime const& time)
{
	oICineBloc::Exiting(time);
	_DestroyEffect();
	m_oNode.DetachFromParent();
}

void oCCineBlocParticle::_DestroyEffect()
{
	if (!m_pEffect)
		return;
	// Stopped and detached from the node before the delete, so the node keeps no link to a
	// destroyed effect.
	m_pEffect->Stop(false);
	m_pEffect->Detach();
	oDelete(m_pEffect);
	m_pEffect = nullptr;
}

// --- sound ------------------------------------------------------------------------------------

void oCCineBlocSound::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Sound cinematic bloc");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Sound);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocSound, m_oDesc, c_uDescAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCCineBlocSound, m_fDuration, c_uDurationAttributeId);
}
oREGISTER_CLASS(oCCineBlocSound)

oCCineBlocSound::~oCCineBlocSound() { _StopVoices(); }

bool oCCineBlocSound::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The layouts differ in order as well: minors 0 and 1 store the sound before the duration,
	// minor 2 stores the description after it. Reading in any other order would misplace all that
	// follows.
	if (minor < 2)
	{
		// The sound alone; the description keeps its other defaults.
		oCTResourceRef<oCSound> sound;
		if (!oSTSerialize<oCTResourceRef<oCSound>>::Serialize(s, sound, nullptr))
			return false;
		m_oDesc.m_rSound = sound;
	}
	if (!s.Serialize(m_fDuration, nullptr))
		return false;
	return minor < 2 || s.Serialize(static_cast<oISerializable&>(m_oDesc), nullptr);
}

void oCCineBlocSound::LoadData()
{
	oICineBloc::LoadData();
	m_oDesc.GameRegister();
	m_bWarned = false;
}

void oCCineBlocSound::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	unsigned const loops = m_oDesc.GetCanLoop() ? 0xFFFFFFFFu : 0u;
	oCGameScene const* scene = oCineGameSceneOf(*this);
	if (!scene)
		return;
	// An empty sound reference is not an error and passes without a report. The report does not
	// return either: the play call below is still made.
	if (!m_oDesc.IsPlayable() && !m_oDesc.m_rSound.IsEmpty())
	{
		if (!m_bWarned)
			oReportError("Cinematic", "sound block '%s': its sound %s is not loaded; silent", GetBlocName().GetPtr(),
				m_oDesc.m_rSound.GetPath().GetPtr());
		m_bWarned = true;
	}
	// The scene's clock, not the block time passed in, which starts over with each entry and could
	// not measure a replay interval.
	float const now = scene->GetTime().m_fCurrent;
	if (m_oDesc.Get2d())
		m_oDesc.Play2d(now, loops, &m_o2dInstance);
	else
		m_oDesc.Play3d(oCineOriginOf(*this), now, loops, &m_o3dInstance);
}

void oCCineBlocSound::Exiting(oSTime const& time)
{
	oICineBloc::Exiting(time);
	_StopVoices();
	// Without the reset, a re-entry within the replay interval would stay silent.
	m_oDesc.ResetPlayClock();
}

// Tests both instances instead of asking Get2d, so a voice is stopped even if the description
// switched between 2D and 3D since the entry.
void oCCineBlocSound::_StopVoices()
{
	// Active: a sound with a voice.
	if (m_o2dInstance.m_pSound && m_o2dInstance.m_pChannel)
		m_o2dInstance.Stop();
	if (m_o3dInstance.m_pSound && m_o3dInstance.m_pChannel)
		m_o3dInstance.Stop();
}
