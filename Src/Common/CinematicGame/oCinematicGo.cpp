/*
 * Runs a cinematic from inside a game object. oCCinematicGo embeds one oCGoCptCinematic and
 * forwards script calls, named events and saved state to it; the component owns the cinematic and
 * drives its player. Registration fills the cinematic's context and loads its blocks, and an
 * accepted play request restarts the player and puts the component in a scheduler step of its
 * scene. That step calls _GameUpdate until the player stops playing, then the component takes
 * itself out. Membership in the step must follow the player's playing state, so code that starts
 * or stops the player also joins or leaves.
 */
#include "CinematicGame/oCinematicGo.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"

oCTriBool g_bCinematicDefaultSaveState;

void _oForceLoadCinematicGame() {}

namespace
{
	// Register and Unregister both go through this one type, so the priority and class id used to
	// enter the scheduler are the ones used to leave it.
	typedef oCTGameAtomArrayScheduleStep<oCGoCptCinematic, &oCGoCptCinematic::_GameUpdate, oCGoCptCinematic::c_iStepPriority,
		oCGoCptCinematic::c_uClassId, false>
		oTCinematicStep;
} // namespace

// --- saved state ------------------------------------------------------------------------------

void oCCinematicGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Cinematic state");
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_ATTRIBUTE(meta, oCCinematicGoState, m_oState.m_bHasEverPlayed, 124884952);
	oREGISTER_ATTRIBUTE(meta, oCCinematicGoState, m_oState.m_bIsPlaying, 124884953);
	oREGISTER_ATTRIBUTE(meta, oCCinematicGoState, m_oState.m_bIsLooping, 124884954);
	oREGISTER_ATTRIBUTE(meta, oCCinematicGoState, m_oState.m_bIsStuck, 124884955);
	oREGISTER_ATTRIBUTE(meta, oCCinematicGoState, m_oState.m_fCurTime, 124884956);
}
oREGISTER_CLASS(oCCinematicGoState)

bool oCCinematicGoState::Serialize(oISerializer& s)
{
	if (!oIGoState::Serialize(s))
		return false;
	// Reading goes into a copy that is assigned after the last check, so a record that fails
	// halfway leaves m_oState as it was.
	oCCinematicGoCptPlayState st = m_oState;
	if (!s.Serialize(st.m_bHasEverPlayed, nullptr))
		return false;
	// IsSaving is tested first because loaded class info is asked for on loading alone. A minor 0
	// record stops after the first flag, and the other fields keep the values they already had.
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
		if (!s.Serialize(st.m_bIsPlaying, nullptr) || !s.Serialize(st.m_bIsLooping, nullptr) || !s.Serialize(st.m_bIsStuck, nullptr) ||
			!s.Serialize(st.m_fCurTime, nullptr))
			return false;
	// A playhead that is not a number would never reach an end.
	if (!s.IsSaving() && std::isnan(st.m_fCurTime))
	{
		oReportError("Cinematic", "Cinematic state: the time is not a number");
		return false;
	}
	m_oState = st;
	return true;
}

// --- component --------------------------------------------------------------------------------

void oCGoCptCinematic::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Cinematic component");
	meta.SetVersion(oCVersion(1, 7));
}
oREGISTER_CLASS(oCGoCptCinematic)

// The editor enables the loop option only for a cinematic played on start.
bool _oCGoCptCinematic_Ui_GetLoopEnabled(oCGoCptCinematic const& cpt) { return cpt.m_bPlayOnStart; }

// An undecided default is not true, so the flag starts false. Serialize may replace it later.
oCGoCptCinematic::oCGoCptCinematic() : m_bSavePlayState(g_bCinematicDefaultSaveState.IsTrue()) { SetFollowGoTransform(true); }

// The scheduler must not keep a step on a destroyed component. This does nothing when the step was
// left earlier.
oCGoCptCinematic::~oCGoCptCinematic() { _LeaveStep(); }

bool oCGoCptCinematic::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	// The 7 stands for the current minor set in StaticConstructor and makes saving pass each
	// version test below. Raise both together when a field is added.
	unsigned const minor = saving ? 7u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!(minor >= 6 ? oITransformedGoCpt::Serialize(s) : oCGoComponent::Serialize(s)))
		return false;
	if (minor >= 1 && !s.Serialize(static_cast<oISerializable&>(m_oCinematic), nullptr))
	{
		oReportError("Cinematic", "'%s': the cinematic of a cinematic component could not be read", s.GetDebugDataSourceName().GetPtr());
		return false;
	}
	// The four flags are read into locals and assigned together at the end, so a failed read
	// changes none of them. When saving, the locals carry the values to write.
	bool playOnStart = m_bPlayOnStart, loop = m_bLoop, once = m_bPlayOnlyOnce, save = m_bSavePlayState;
	if (minor >= 2 && !s.Serialize(playOnStart, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(loop, nullptr))
		return false;
	if (minor >= 4 && !s.Serialize(once, nullptr))
		return false;
	// This has to follow the read of play on start. A minor 3 file with play on start set
	// therefore loads as play only once too.
	if (!saving && minor < 4)
		once = playOnStart;
	if (minor >= 5 && !s.Serialize(save, nullptr))
		return false;
	// A minor 7 file keeps its stored flag whatever the default says. For a minor 5 file that
	// stored false, a default decided as true gives true.
	if (!saving && minor <= 6 && !g_bCinematicDefaultSaveState.IsUndefined())
		save = g_bCinematicDefaultSaveState.IsTrue();
	m_bPlayOnStart = playOnStart;
	m_bLoop = loop;
	m_bPlayOnlyOnce = once;
	m_bSavePlayState = save;
	return true;
}

bool oCGoCptCinematic::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Matches the branch in Serialize that reads a plain oCGoComponent below minor 6: the
	// transformed class was put between the two.
	if (info.HandleNewIntermediateClass(oCGoComponent::ClassName(), oITransformedGoCpt::ClassName(), false, 1, 0))
		return true;
	return oITransformedGoCpt::OnLoadingChangedClassHierarchy(info);
}

void oCGoCptCinematic::_SetContextTransform(oCVec3 const& pos, oCQuaternion const& rot)
{
	oCMatrix4& m = m_oCinematic.GrabContext().m_m4Transform;
	m.SetOrientation(rot);
	m.SetTranslation(pos);
}

void oCGoCptCinematic::_LoadAndSetupCine()
{
	// The context is filled before the blocks load. Without an owner or a level, the scene, level
	// and transform are left as they are, and the blocks load all the same.
	oCCinematicContext& context = m_oCinematic.GrabContext();
	oCGameObject* owner = GetOwnerGo();
	context.m_pGoPtrOwner = owner;
	if (owner && owner->GetLevel())
	{
		context.m_pScene = GetScene();
		context.m_pLevel = owner->GetLevel();
		_SetContextTransform(owner->GetPos(), owner->GetRot());
	}
	m_oCinematic.LoadBlocsData();
}

void oCGoCptCinematic::OnGameRegister()
{
	oITransformedGoCpt::OnGameRegister();
	_LoadAndSetupCine();
}

void oCGoCptCinematic::OnPostGameRegister()
{
	oITransformedGoCpt::OnPostGameRegister();
	m_oCinematic.OnPostGameRegister();
}

void oCGoCptCinematic::OnGameUnregister()
{
	// Stopped objects have left already; one unregistered while it plays
	// must not stay in a step of the scene it leaves.
	_LeaveStep();
	// The blocks are unloaded while the context still names the scene and level; both pointers are
	// cleared afterwards so that the context does not hold on to a scene the object has left.
	m_oCinematic.UnloadBlocsData();
	oCCinematicContext& context = m_oCinematic.GrabContext();
	context.m_pScene = nullptr;
	context.m_pLevel = nullptr;
	oITransformedGoCpt::OnGameUnregister();
}

void oCGoCptCinematic::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oITransformedGoCpt::GameCheck(type, report);
	m_oCinematic.GameCheck(type, report, GetOwnerGo());
	// Both flags depend on state kept in a save, so an owner with a state store needs no warning.
	// Without one, an object with both flags set gets two entries.
	if (type != oSGameCheck::SaveGame || !GetOwnerGo() || GetOwnerGo()->TryGetStateStore())
		return;
	if (m_bSavePlayState)
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("Cinematic component is 'save play state' but is not saved"), 0,
			GetOwnerGo());
	if (m_bPlayOnlyOnce)
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("Cinematic component is 'play only once' but is not saved"), 0,
			GetOwnerGo());
}

void oCGoCptCinematic::GameStart()
{
	oITransformedGoCpt::GameStart();
	// Cleared before playing, otherwise a play-only-once cinematic from an earlier run would be
	// refused here.
	m_bHasEverPlayed = false;
	if (m_bPlayOnStart)
		PlayCinematic(m_bLoop, false);
}

void oCGoCptCinematic::GameStop()
{
	StopCinematic();
	m_bHasEverPlayed = false;
	oITransformedGoCpt::GameStop();
}

void oCGoCptCinematic::GoTransformChanged(unsigned int, bool initial)
{
	// The flag picks which of the owner's transforms goes to the context: the initial one or the
	// current one. Without an owner the context keeps its last transform.
	if (oCGameObject* owner = GetOwnerGo())
		_SetContextTransform(initial ? owner->GetInitialPos() : owner->GetPos(), initial ? owner->GetInitialRot() : owner->GetRot());
}

void oCGoCptCinematic::PlayCinematic(bool looping, bool updateNow)
{
	oCCinematicPlayer& player = m_oCinematic.GrabPlayer();
	// With play only once set, a second request is refused even after the cinematic has ended,
	// until GameStart, GameStop or a loaded state clears m_bHasEverPlayed.
	if (player.IsPlaying() || (m_bPlayOnlyOnce && m_bHasEverPlayed))
		return;
	// Without a scene nobody can refuse: the player restarts, but _JoinStep then does nothing.
	if (oCGameScene* scene = GetScene(); scene && !scene->CanPlayCinematic(m_oCinematic))
		return;
	m_bHasEverPlayed = true;
	// Should an immediate update already end the cinematic, the component still joins the step,
	// and the next _GameUpdate takes it out.
	player.Restart(looping, 0.f, updateNow);
	_JoinStep();
}

void oCGoCptCinematic::StopCinematic()
{
	// The playing test must come before Stop, which changes its answer. Stop itself is called
	// whether or not the player was playing.
	if (m_oCinematic.GetPlayer().IsPlaying())
		_LeaveStep();
	m_oCinematic.GrabPlayer().Stop();
}

void oCGoCptCinematic::SetCinematicTime(float t)
{
	// The playhead is put one frame before the target and stepped onto it, so the player passes
	// through an update instead of jumping. With a duration of 10, t = 12 and a delta of 0.02, the
	// time is set to 9.98 and the update ends at 10. For t = 0 it starts at -0.02. Without a scene
	// the delta is 0. Neither the step membership nor m_bHasEverPlayed changes.
	float const duration = m_oCinematic.GetDuration();
	float const clamped = t <= 0.f ? 0.f : (t >= duration ? duration : t);
	float const delta = GetScene() ? GetScene()->GetTime().m_fDelta : 0.f;
	oCCinematicPlayer& player = m_oCinematic.GrabPlayer();
	player._SetTime(clamped - delta);
	player._ForceUpdate(delta);
}

void oCGoCptCinematic::StickCinematic()
{
	if (!m_oCinematic.GetPlayer().IsStuck())
		m_oCinematic.GrabPlayer().Stick();
}

void oCGoCptCinematic::UnstickCinematic()
{
	if (m_oCinematic.GetPlayer().IsStuck())
		m_oCinematic.GrabPlayer().Unstick();
}

void oCGoCptCinematic::OnGameNamedEvent(oCGameNamedEvent const& event) { m_oCinematic.GrabPlayer().SendNamedEvent(event); }

void oCGoCptCinematic::SavePlayState(oCCinematicGoCptPlayState& out) const
{
	// The cast limits the copy to the player's part of the state; the has-ever-played flag belongs
	// to the component and is added after it.
	static_cast<oSCinematicPlayState&>(out).CopyCinePlayState(m_oCinematic.GetPlayer().GetState());
	out.m_bHasEverPlayed = m_bHasEverPlayed;
	// The marker is a finite number, so the not-a-number check in oCCinematicGoState::Serialize
	// lets it through on loading.
	if (!m_bSavePlayState)
		out.m_fCurTime = -3.4028235e38f; // never started
}

void oCGoCptCinematic::LoadPlayState(oCCinematicGoCptPlayState const& in)
{
	m_bHasEverPlayed = in.m_bHasEverPlayed;
	oCCinematicPlayer& player = m_oCinematic.GrabPlayer();
	if (m_bSavePlayState)
	{
		// Applying a state can start or stop the player without PlayCinematic or StopCinematic, so
		// the step is brought in line here. Joining twice or leaving twice is harmless.
		player.ApplyState(in);
		if (player.IsPlaying())
			_JoinStep();
		else
			_LeaveStep();
		return;
	}
	// The play state is not restored in this case, but GameStart may have started a cinematic that
	// the save says was already played. It is stopped, and the restored flag keeps it from playing
	// again.
	if (in.m_bHasEverPlayed && m_bPlayOnlyOnce && player.IsPlaying())
		StopCinematic();
}

void oCGoCptCinematic::_GameUpdate(oSTime const& time)
{
	// Leaving happens inside the step's own call, so the scheduler has to accept an Unregister
	// from the component it is updating.
	m_oCinematic.GrabPlayer().Update(time);
	if (!m_oCinematic.GetPlayer().IsPlaying())
		_LeaveStep();
}

void oCGoCptCinematic::_JoinStep()
{
	if (m_bRegistered)
		return;
	oCGameScene* scene = GetScene();
	if (!scene)
		return; // outside a scene nothing steps it; its host calls the player
	// The scene is remembered because _LeaveStep must unregister from the scheduler that was
	// joined, whatever GetScene returns by then. m_pStepScene is set exactly while m_bRegistered
	// is true.
	oTCinematicStep::Register(scene->GrabScheduler(), *this);
	m_pStepScene = scene;
	m_bRegistered = true;
}

void oCGoCptCinematic::_LeaveStep()
{
	if (!m_bRegistered)
		return;
	oTCinematicStep::Unregister(m_pStepScene->GrabScheduler(), *this);
	m_pStepScene = nullptr;
	m_bRegistered = false;
}

// --- object -----------------------------------------------------------------------------------

void oCCinematicGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Cinematic");
	// Serialize tests for this minor 1 to know whether the position-rotation part is in the file.
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_METHOD(meta, oCCinematicGo, Sc_PlayCinematic, 38939285);
	oREGISTER_METHOD(meta, oCCinematicGo, Sc_PlayCinematicLoop, 115764900);
	oREGISTER_METHOD(meta, oCCinematicGo, Sc_StopCinematic, 38939286);
	oREGISTER_METHOD(meta, oCCinematicGo, Sc_IsPlayingCinematic, 117710147);
	oREGISTER_METHOD(meta, oCCinematicGo, Sc_HasEverPlayed, 117710148);
	oREGISTER_METHOD(meta, oCCinematicGo, Sc_GetCinematicCurrentTime, 117710149);
	oREGISTER_METHOD(meta, oCCinematicGo, Sc_Stick, 226488960);
	oREGISTER_METHOD(meta, oCCinematicGo, Sc_Unstick, 226488961);
	oREGISTER_METHOD(meta, oCCinematicGo, Sc_Pause, 226488962);
}
oREGISTER_CLASS(oCCinematicGo)

oCCinematicGo::oCCinematicGo() { AddExistingComponent(m_oCpt, oCTStr<char>()); }

// m_oCpt is a member, so it is destroyed before the base object, and its destructor leaves the
// step.
oCCinematicGo::~oCCinematicGo() = default;

bool oCCinematicGo::Serialize(oISerializer& s)
{
	bool const placed = s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1;
	if (!(placed ? oCPosRotGo::Serialize(s) : oCGameObject::Serialize(s)))
		return false;
	return s.Serialize(static_cast<oISerializable&>(m_oCpt), nullptr);
}

bool oCCinematicGo::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleNewIntermediateClass(oCGameObject::ClassName(), oCPosRotGo::ClassName(), false, 1, 0))
		return true;
	return oCPosRotGo::OnLoadingChangedClassHierarchy(info);
}

void oCCinematicGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform.SetOrientation(m_qInitialRot);
	box.m_m4Transform.SetTranslation(m_v3InitialPos);
	box.m_b3Box.m_v3Min = oCVec3(-1.f, -1.f, -1.f);
	box.m_b3Box.m_v3Max = oCVec3(1.f, 1.f, 1.f);
}

// SaveGoState and LoadGoState cast to this type without a check, so the three must change
// together.
oIMetaType const* oCCinematicGo::GetGoStateType() const { return oCTRegisterClass<oCCinematicGoState>::MetaClass(); }

void oCCinematicGo::SaveGoState(oIGoState& state) const
{
	m_oCpt.SavePlayState(static_cast<oCCinematicGoState&>(state).m_oState);
}

void oCCinematicGo::LoadGoState(oIGoState const& state)
{
	m_oCpt.LoadPlayState(static_cast<oCCinematicGoState const&>(state).m_oState);
}

void oCCinematicGo::SetInitialPos(oCVec3 const& pos)
{
	// Taken before the base call, after which the initial position would already be the new one
	// and the offset zero. Moving from (1, 0, 0) to (4, 0, 0) shifts the blocks by (3, 0, 0).
	oCVec3 const offset = pos - m_v3InitialPos;
	oCPosRotGo::SetInitialPos(pos);
	m_oCpt.GrabCinematic().OffsetBlocs3dPositions(offset);
}

// A playhead of 0 is a valid time, so -1 marks a cinematic that is not playing.
float oCCinematicGo::Sc_GetCinematicCurrentTime() const { return IsPlayingCinematic() ? m_oCpt.GetCinematicCurrentTime() : -1.f; }
