/*
 * Plays 3D event instances in a level, once as a game object with its own sound position and once
 * as a component that takes the position from its caller. Both keep a list of the instances they
 * started, and the finished callback hands an ended one to FreeOwned, which unlists and deletes
 * it. Stopping can therefore change the list while it is being walked, which both StopAllInstances
 * methods allow for. The event is initialized at registration and terminated after the instances
 * are stopped. The game object also saves its sound position and whether it was playing.
 */
#include "FModGame/oFModEventGo.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGoCategory.h"
#include "Kernel/Strings/oFormat.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

// --- shared -------------------------------------------------------------------------------

void oFModGame::FreeOwned(oCTVector<oCFModEvent3dInstance*>& list, oCFModEventInstance& instance)
{
	// Finds the entry by address; an instance that is not listed is left alone.
	for (unsigned i = 0; i < list.GetLength(); ++i)
		if (list[i] == &instance)
		{
			oCFModEvent3dInstance* owned = list[i];
			list.Remove(i);
			// The callback is cleared before the delete, so that destroying the instance cannot
			// report a finish to the owner and enter this function again.
			owned->GrabFinishedCall() = oCFModEventInstance::oTFinishedCall();
			oDelete(owned);
			return;
		}
}

void oFModGame::EventShortName(oCFModEvent const& event, oCTString<char>& out) { event.BuildShortName(out); }

void oFModGame::DebugDrawEvent(oCFModEvent const& event, oCVec3 const& position, oCImRenderer const& renderer, oCDebugDrawInfo const& info)
{
	// An unresolved event shows the error icon whatever its kind, so a broken reference stands out
	// in the level. The test comes first because the 2D question only matters for a resolved
	// event.
	oCTStr<char> const& icon = !event.IsResolved() ? oIcons::FModError : event.IsFMod2d() ? oIcons::FMod2D
																						  : oIcons::FMod;
	renderer.DrawIcon(icon, position, 0.f, oColors::White, false);
	// The event's own debug drawing is kept for objects that are selected or about to be, while
	// the icon is drawn for all.
	if (info.m_bSelected || info.m_bPreSelected)
		event.DebugDraw(position, renderer, info);
}

// --- oCBasicFModEventGoState ----------------------------------------------------------------

void oCBasicFModEventGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Basic FMod event state"));
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCBasicFModEventGoState, m_v3CurrentPos, 0x08D98B32);
	oREGISTER_ATTRIBUTE(meta, oCBasicFModEventGoState, m_bIsPlaying, 0x08D98B33);
}
oREGISTER_CLASS(oCBasicFModEventGoState)

bool oCBasicFModEventGoState::Serialize(oISerializer& s)
{
	return oIGoState::Serialize(s) && oSTSerialize<oCVec3>::Serialize(s, m_v3CurrentPos, "m_v3CurrentPos") &&
		   s.Serialize(m_bIsPlaying, "m_bIsPlaying");
}

// --- oCBasicFModEventGo ---------------------------------------------------------------------

void oCBasicFModEventGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Basic FMod event"));
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::FMod);
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Audio());
	oREGISTER_ATTRIBUTE(meta, oCBasicFModEventGo, m_oEvent, 0x2265);
	oREGISTER_ATTRIBUTE(meta, oCBasicFModEventGo, m_bPlayOnStart, 0x2267);
	oREGISTER_ATTRIBUTE(meta, oCBasicFModEventGo, m_bSaveWhetherPlaying, 0x08D98D43)
	->SetHelp(oCTStrLiteral<char>("Save whether this event has at least one playing instance when saving.\nWhen realoaded, plays one "
								  "instance if it had at least one instance when saved"));
	oREGISTER_METHOD(meta, oCBasicFModEventGo, Sc_Start, 0x2263)
	->SetIcon(oIcons::FModPlay);
	oREGISTER_METHOD(meta, oCBasicFModEventGo, Sc_Stop, 0x2264)
	->SetIcon(oIcons::FModStop);
	oREGISTER_METHOD(meta, oCBasicFModEventGo, Sc_StopImmediate, 0x081EB2E4)
	->SetIcon(oIcons::FModStop);
	// Fixed ids, stored in level data: not consecutive.
	oREGISTER_METHOD(meta, oCBasicFModEventGo, Sc_SetParamIntensity0, 0x113FB949);
	oREGISTER_METHOD(meta, oCBasicFModEventGo, Sc_SetParamIntensity25, 0x113FB94B);
	oREGISTER_METHOD(meta, oCBasicFModEventGo, Sc_SetParamIntensity50, 0x113FB94E);
	oREGISTER_METHOD(meta, oCBasicFModEventGo, Sc_SetParamIntensity75, 0x113FB94F);
	oREGISTER_METHOD(meta, oCBasicFModEventGo, Sc_SetParamIntensity100, 0x113FB950);
	oREGISTER_METHOD(meta, oCBasicFModEventGo, Sc_SetParamDark0, 0x113FB951);
	oREGISTER_METHOD(meta, oCBasicFModEventGo, Sc_SetParamDark1, 0x113FB952);
	oREGISTER_METHOD(meta, oCBasicFModEventGo, Sc_SetParamSpecial0, 0x113FB953);
	oREGISTER_METHOD(meta, oCBasicFModEventGo, Sc_SetParamSpecial1, 0x113FB954);
}
oREGISTER_CLASS(oCBasicFModEventGo)

oCBasicFModEventGo::~oCBasicFModEventGo()
{
	// The instances go first: their callbacks point at this object and their sounds come from the
	// event that Terminate releases.
	StopAllInstances(true);
	m_oEvent.Terminate();
}

bool oCBasicFModEventGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s) || !s.Serialize(static_cast<oISerializable&>(m_oEvent), "m_oEvent"))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!saving)
	{
		// Defaults for older data: a 1.0 object ends with both flags false, and a 1.1 object reads
		// play-on-start and keeps only the second default.
		m_bPlayOnStart = false;
		m_bSaveWhetherPlaying = false;
	}
	if (minor >= 1 && !s.Serialize(m_bPlayOnStart, "m_bPlayOnStart"))
		return false;
	if (minor >= 2 && !s.Serialize(m_bSaveWhetherPlaying, "m_bSaveWhetherPlaying"))
		return false;
	// The sound position is not stored with the object; after a load it starts from the initial
	// position that the base has just read.
	if (!saving)
		m_v3SoundPos = m_v3InitialPos;
	return true;
}

void oCBasicFModEventGo::BuildShortName(oCTString<char>& out) const
{
	oCTString<char> name;
	oFModGame::EventShortName(m_oEvent, name);
	// An event without a name would leave the label blank, so the base's name is used instead.
	if (name.IsEmpty())
		oCPosRotGo::BuildShortName(out);
	else
		out += name;
}

void oCBasicFModEventGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	m_v3SoundPos = m_v3InitialPos;
	m_oEvent.Initialize();
}

void oCBasicFModEventGo::OnGameUnregister()
{
	StopAllInstances(true);
	m_oEvent.Terminate();
	oCPosRotGo::OnGameUnregister();
}

void oCBasicFModEventGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCPosRotGo::GameCheck(type, report);
	// Relies on OnGameRegister having initialized the event: before that, a valid event would be
	// reported too.
	if (type != oSGameCheck::PreStart || m_oEvent.IsResolved())
		return;
	oCTString<char> text;
	oStringBlindFormat(text, "FMod Event {0} has an invalid sound", GetGoName());
	report.AddEntry(oSGameReportLevel::Warn, text, 0, this);
}

void oCBasicFModEventGo::GameStart()
{
	oCPosRotGo::GameStart();
	// SetPos may have moved the sound since registration. The reset must precede the start,
	// because StartNewInstance plays at m_v3SoundPos.
	m_v3SoundPos = m_v3InitialPos;
	if (m_bPlayOnStart)
		StartNewInstance();
}

void oCBasicFModEventGo::GameStop()
{
	StopAllInstances(true);
	m_v3SoundPos = m_v3InitialPos;
	oCPosRotGo::GameStop();
}

void oCBasicFModEventGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCPosRotGo::DebugDraw(renderer, info);
	oFModGame::DebugDrawEvent(m_oEvent, m_v3SoundPos, renderer, info);
}

oIMetaType const* oCBasicFModEventGo::GetGoStateType() const { return oCTRegisterClass<oCBasicFModEventGoState>::MetaClass(); }

void oCBasicFModEventGo::SaveGoState(oIGoState& state) const
{
	// A state of another type is ignored, here and in LoadGoState.
	if (oCBasicFModEventGoState* saved = dynamic_cast<oCBasicFModEventGoState*>(&state))
	{
		saved->m_v3CurrentPos = m_v3SoundPos;
		// Only a yes or no is kept: with three instances playing at the save, a load starts one.
		// The value is written whatever m_bSaveWhetherPlaying says; that flag is applied at the
		// load.
		saved->m_bIsPlaying = !m_aInstances.IsEmpty();
	}
}

void oCBasicFModEventGo::LoadGoState(oIGoState const& state)
{
	oCBasicFModEventGoState const* saved = dynamic_cast<oCBasicFModEventGoState const*>(&state);
	if (!saved)
		return;
	// Set before the restart below, so that the new instance begins at the saved position.
	m_v3SoundPos = saved->m_v3CurrentPos;
	// What plays now belongs to the state being replaced. It is stopped even if nothing is started
	// again, so loading leaves the object silent unless the flag and the saved state both ask for
	// sound.
	StopAllInstances(true);
	if (saved->m_bIsPlaying && m_bSaveWhetherPlaying && m_aInstances.IsEmpty())
		StartNewInstance();
}

void oCBasicFModEventGo::SetInitialPos(oCVec3 const& pos)
{
	oCPosRotGo::SetInitialPos(pos);
	// Affects the instances started from now on; those already playing stay where they are, unlike
	// with SetPos.
	m_v3SoundPos = pos;
}

void oCBasicFModEventGo::SetPos(oCVec3 const& pos)
{
	// Moves the sound only. The initial position is untouched, so GameStart and GameStop can
	// return to it, and later instances start here.
	m_v3SoundPos = pos;
	for (oCFModEvent3dInstance* instance : m_aInstances)
		instance->TryUpdate3d(pos);
}

void oCBasicFModEventGo::StartNewInstance()
{
	// An unresolved event is skipped without a report, as GameCheck already warns about it; the
	// error is for an event that resolved but would not start.
	if (m_oEvent.IsResolved() &&
		!oFModGame::StartOwned3d(m_oEvent, m_aInstances, this, &oCBasicFModEventGo::Notify3dInstanceFinished, m_v3SoundPos))
	{
		oCTString<char> name;
		m_oEvent.GetEventFullName(name);
		oReportError("FMod", "Start of %s failed.", name.GetPtr());
	}
}

void oCBasicFModEventGo::StopAllInstances(bool immediate)
{
	// An immediate stop frees the instance from the list while this runs.
	oCTVector<oCFModEvent3dInstance*> const copy(m_aInstances);
	// Walking the copy keeps the loop valid while FreeOwned shortens m_aInstances. With a fade, an
	// instance leaves the list later, through Notify3dInstanceFinished.
	for (oCFModEvent3dInstance* instance : copy)
		instance->TryStop(immediate);
}

// Reaches only the instances in the list now. The value is not remembered, so one started
// afterwards does not receive it from here.
void oCBasicFModEventGo::SetAlllInstanceParam(oCTStr<char> const& name, float value)
{
	for (oCFModEvent3dInstance* instance : m_aInstances)
		instance->TryApplyParameter(name, value);
}

void oCBasicFModEventGo::Notify3dInstanceFinished(oCFModEventInstance& instance, bool) { oFModGame::FreeOwned(m_aInstances, instance); }

// --- oCFModEventGoCpt -------------------------------------------------------------------------

void oCFModEventGoCpt::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("FMod event component"));
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::FMod);
	oREGISTER_ATTRIBUTE(meta, oCFModEventGoCpt, m_oEvent, 0x0722C2A3);
	oREGISTER_ATTRIBUTE(meta, oCFModEventGoCpt, m_bPlayOnStart, 0x0722C384);
}
oREGISTER_CLASS(oCFModEventGoCpt)

oCFModEventGoCpt::~oCFModEventGoCpt()
{
	StopAllInstances(true);
	m_oEvent.Terminate();
}

bool oCFModEventGoCpt::Serialize(oISerializer& s)
{
	// A single stored form, so the fields are read without a version test or defaults; their order
	// is the format.
	return oCGoComponent::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oEvent), "m_oEvent") &&
		   s.Serialize(m_bPlayOnStart, "m_bPlayOnStart");
}

void oCFModEventGoCpt::BuildShortName(oCTString<char>& out) const
{
	oCTString<char> name;
	oFModGame::EventShortName(m_oEvent, name);
	if (name.IsEmpty())
		oCGoComponent::BuildShortName(out);
	else
		out += name;
}

void oCFModEventGoCpt::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	m_oEvent.Initialize();
}

void oCFModEventGoCpt::OnGameUnregister()
{
	// Same order as in the destructor: instances, then the event, and the base last.
	StopAllInstances(true);
	m_oEvent.Terminate();
	oCGoComponent::OnGameUnregister();
}

void oCFModEventGoCpt::GameStart()
{
	oCGoComponent::GameStart();
	// Without an owner there is no position to play at, so nothing starts.
	if (m_bPlayOnStart && GetOwnerGo())
		StartNewInstance(GetOwnerGo()->GetPos());
}

void oCFModEventGoCpt::GameStop()
{
	StopAllInstances(true);
	oCGoComponent::GameStop();
}

void oCFModEventGoCpt::StartNewInstance(oCVec3 const& position)
{
	// The position is used for this start and not kept by the component; a moving owner has to be
	// followed through UpdateAllInstances3d. The result is not examined, so a failed start is not
	// reported here.
	oFModGame::StartOwned3d(m_oEvent, m_aInstances, this, &oCFModEventGoCpt::Notify3dInstanceFinished, position);
}

// With three entries i runs 2, 1, 0, and removing entry 2 leaves 0 and 1 in place. The inner test
// covers a stop that shortens the list by more than one. On an empty list the loop condition fails
// at once, before the wrapped index is used.
void oCFModEventGoCpt::StopAllInstances(bool immediate)
{
	// An immediate stop takes the entry off the list: the index stays valid.
	for (unsigned i = m_aInstances.GetLength(); i-- > 0;)
		if (i < m_aInstances.GetLength())
			m_aInstances[i]->TryStop(immediate);
}

void oCFModEventGoCpt::UpdateAllInstances3d(oCVec3 const& position)
{
	for (oCFModEvent3dInstance* instance : m_aInstances)
		instance->TryUpdate3d(position);
}

// For callers that know the speed of the source: FMOD derives the Doppler shift from the velocity,
// which it does not work out from successive positions.
void oCFModEventGoCpt::UpdateAllInstances3d(oCVec3 const& position, oCVec3 const& velocity)
{
	for (oCFModEvent3dInstance* instance : m_aInstances)
		instance->TryUpdate3d(position, velocity);
}

// Runs when an instance ends by itself as well as after a stop, and deletes it: a pointer taken
// from m_aInstances must not be kept beyond this call.
void oCFModEventGoCpt::Notify3dInstanceFinished(oCFModEventInstance& instance, bool) { oFModGame::FreeOwned(m_aInstances, instance); }
