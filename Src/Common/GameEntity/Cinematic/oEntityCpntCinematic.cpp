/*
 * Gives each cinematic component its own copy of the settings' cinematic and steps that copy's
 * player by hand once per frame. Init makes the copy and binds its context, Link and Unlink
 * bracket the block data, and activation hooks the post-update and restarts the player until
 * deactivation undoes both. The copy and release steps are free functions, so another component
 * that owns such a copy can share them. The settings are a user of their cinematic's context from
 * game register to unregister, the component of its own from Init to destruction.
 */
#include "GameEntity/Cinematic/oEntityCpntCinematic.h"

#include "Cinematic/oCinematicPlayer.h"
#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

void oCEntityCpntCinematicSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Cinematic");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::Cinematic);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Anim());
}
oREGISTER_CLASS(oCEntityCpntCinematicSettings)

oIMetaClass const* oCEntityCpntCinematicSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntCinematic>::MetaClass(); }

bool oCEntityCpntCinematicSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oCinematic, "m_oCinematic");
}

void oCEntityCpntCinematicSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oCinematic.GrabContext().AddUser(*this);
}

// Undoes the registration in reverse: block data is unloaded while these settings are still a user
// of the context, and the base goes last.
void oCEntityCpntCinematicSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oCinematic.UnloadBlocsData();
	m_oCinematic.GrabContext().RemoveUser(*this);
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntCinematicSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	m_oCinematic.GameCheck(type, report, owner.GetGoOwner());
}

bool oCopyEntityCinematic(oCCinematic& own, oCCinematic const& source, oIGameNamedEventReceiver& host, oCEntity& entity)
{
	bool const copied = own.CopyFrom(source);
	if (!copied)
	{
		// A duration of 0 keeps the failed copy inert: PlayerUpdate then clamps each step to 0.
		// The context below is bound all the same, so callers need no separate path.
		oReportError("Entity", "an entity cinematic could not be copied from its settings: it plays nothing");
		own.SetDuration(0.f);
	}
	oCCinematicContext& context = own.GrabContext();
	context.m_pHost = &host;
	oCEntitySceneContext const* entities = entity.GetEntityContext();
	context.m_pScene = entities ? entities->GetScene() : nullptr;
	if (oCGameObject const* go = entity.GetEntitySettings().GetGoOwner())
		context.m_pLevel = go->GetLevel();
	return copied;
}

void oReleaseEntityCinematic(oCCinematic& own)
{
	// Drops every user at once, not just the host, so call it only when the copy is finished with.
	own.GrabContext().m_pHost = nullptr;
	own.GrabContext().ClearUsers();
}

// --- component --------------------------------------------------------------------------------

void oCEntityCpntCinematic::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntCinematic)

oCEntityCpntCinematic::~oCEntityCpntCinematic() { oReleaseEntityCinematic(m_oCinematic); }

void oCEntityCpntCinematic::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	m_bCopied = oCopyEntityCinematic(m_oCinematic, GetSettingsAs<oCEntityCpntCinematicSettings>().m_oCinematic, *this, entity);
	m_oCinematic.GrabContext().AddUser(*this);
	_UpdateContextTransform();
}

void oCEntityCpntCinematic::Link()
{
	oIEntityCpnt::Link();
	m_oCinematic.LoadBlocsData();
}

void oCEntityCpntCinematic::Unlink()
{
	m_oCinematic.UnloadBlocsData();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntCinematic::OnGameNamedEvent(oCGameNamedEvent const& event) { GrabEntity().TriggerEvent(event); }

void oCEntityCpntCinematic::InternActivate()
{
	ConnectToPostUpdate(c_iPostUpdatePriority);
	PlayerStart();
}

void oCEntityCpntCinematic::InternDeactivate()
{
	PlayerStop();
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostUpdatePriority);
}

void oCEntityCpntCinematic::PlayerStart() { m_oCinematic.GrabPlayer().Restart(false, 0.f, false); }

void oCEntityCpntCinematic::PlayerStop() { m_oCinematic.GrabPlayer().Stop(); }

// The player gets the clamped step, not the raw frame delta. With duration 2, time 1.95 and delta
// 0.1, next is cut from 2.05 to 2 and the step delta becomes 0.05.
void oCEntityCpntCinematic::PlayerUpdate(oSTime const& time)
{
	oCCinematicPlayer& player = m_oCinematic.GrabPlayer();
	float const duration = m_oCinematic.GetDuration();
	float const current = player.GetTime();
	float next = current + time.m_fDelta;
	// At or past the end gives the end; 0 or below (a NaN too) gives 0.
	if (next >= duration)
		next = duration;
	else if (!(next > 0.f))
		next = 0.f;
	// Done before the player advances, so blocks updated this frame see the entity's current
	// placement.
	_UpdateContextTransform();
	oSTime step;
	step.m_fCurrent = next;
	step.m_fDelta = next - current;
	// Sampled before the update, so the end time is written back only in the frame where the
	// player stops itself at the end.
	bool const playing = player.IsPlaying();
	player.Update(step);
	// The player stops at the end, exiting its blocks; the cinematic's time
	// stays at its end for as long as the component is active.
	if (playing && !player.IsPlaying() && next >= duration)
		player._SetTime(duration);
}

void oCEntityCpntCinematic::_UpdateContextTransform()
{
	oCMatrix4& m = m_oCinematic.GrabContext().m_m4Transform;
	// Only orientation and position come from the entity; the reset clears whatever the previous
	// frame left elsewhere in the matrix.
	m = oCMatrix4::Identity;
	m.SetOrientation(GrabEntity().GetOrientation());
	m.SetTranslation(GrabEntity().GetPosition());
}
