/*
 * Turns a run of a level file into lines of text. The runner resets the shared probe counter and
 * random seed, loads the level into a fresh world, starts it, steps it, stops it and hands back
 * the lines. While it runs, probes write a line when their entity is activated, pushed or taken
 * down, and the sector switch writes one before it acts. The cinematic player writes none itself:
 * it clones its settings' blocks when it links, plays the clones while active and destroys them
 * when it unlinks. Counter and trace are static, so one run must end before the next begins.
 */
#include "Spawning/SpawningLevelTypes.h"

#include <cstdio>

#include "Detour/oDetourWorld.h"
#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/Spawning/oEntityCpntEntitySpawner.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Logic/LogicTraceTypes.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestFiles.h"

namespace
{
	// Four significant digits keep small rounding differences out of the trace: 1.00001 prints as
	// 1.
	std::string oVecText(oCVec3 const& v)
	{
		// A %.4g number takes at most 10 characters, as in -1.234e-38, so three with their
		// punctuation need 36.
		char text[96];
		std::snprintf(text, sizeof(text), "(%.4g, %.4g, %.4g)", double(v.m_fX), double(v.m_fY), double(v.m_fZ));
		return text;
	}
} // namespace

// --- spawn probe ----------------------------------------------------------------------------------

void oCTraceSpawnCpntSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Trace Spawn"); }
oREGISTER_CLASS(oCTraceSpawnCpntSettings)
void oCTraceSpawnCpnt::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTraceSpawnCpnt)

oIMetaClass const* oCTraceSpawnCpntSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCTraceSpawnCpnt>::MetaClass(); }

// Returned by reference so that the runner can set it back to 0 before a run.
unsigned& oCTraceSpawnCpnt::Count()
{
	static unsigned s_u = 0;
	return s_u;
}

void oCTraceSpawnCpnt::_Line(std::string const& text) const
{
	// The name is that of the game object owning the settings, so entities of one spawner share it
	// and only the number tells them apart.
	oCGameObject const* owner = GetSettings()->GetGoOwner();
	oSLogicWorld::Add((owner ? oTestStr(owner->GetGoName()) : std::string("?")) + ": #" + std::to_string(m_uId) + " " + text);
}

void oCTraceSpawnCpnt::Link()
{
	oIEntityCpnt::Link();
	// Incremented before use: the first probe linked in a run is #1.
	m_uId = ++Count();
	GrabEntity().m_oImpulseSignal.Add(this, &oCTraceSpawnCpnt::_OnImpulse);
}

void oCTraceSpawnCpnt::Unlink()
{
	// Must name the same object and method as the Add in Link.
	GrabEntity().m_oImpulseSignal.Remove(this, &oCTraceSpawnCpnt::_OnImpulse);
	_Line("gone");
	oIEntityCpnt::Unlink();
}

void oCTraceSpawnCpnt::InternActivate()
{
	oCQuaternion const q = GrabEntity().GetOrientation();
	char rot[96];
	std::snprintf(rot, sizeof(rot), " rot (%.4g, %.4g, %.4g, %.4g)", double(q.m_fX), double(q.m_fY), double(q.m_fZ), double(q.m_fW));
	_Line("at " + oVecText(GrabEntity().GetPosition()) + rot);
}

void oCTraceSpawnCpnt::_OnImpulse(oCVec3 const& force, oCVec3 const& point) { _Line("impulse " + oVecText(force) + " at " + oVecText(point)); }

// --- sector switch ----------------------------------------------------------------------------------

void oCSectorSwitchCpntSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Sector Switch"); }
oREGISTER_CLASS(oCSectorSwitchCpntSettings)
void oCSectorSwitchCpnt::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCSectorSwitchCpnt)

oCSectorSwitchCpntSettings::oCSectorSwitchCpntSettings() : m_oSector(*this, static_cast<oCEntitySectorGo*>(nullptr), oSGoPtrContext::Default)
{
	// The whole effect happens in InternActivate, so nothing is left to do while active.
	SetAutoDeactivate(true);
}

oIMetaClass const* oCSectorSwitchCpntSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCSectorSwitchCpnt>::MetaClass(); }

bool oCSectorSwitchCpntSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && m_oSector.Serialize(s, "m_oSector") && s.Serialize(m_bEnable, "m_bEnable");
}

void oCSectorSwitchCpntSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oSector._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCSectorSwitchCpntSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Undone in the reverse order of OnGameRegister: the pointer first, then the base.
	m_oSector.Unresolve();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCSectorSwitchCpnt::InternActivate()
{
	oCSectorSwitchCpntSettings const& settings = GetSettingsAs<oCSectorSwitchCpntSettings>();
	// An unresolved pointer switches nothing and leaves no line.
	if (oCEntitySectorGo* sector = settings.m_oSector.Get())
	{
		// Traced before the switch, because enabling or disabling acts on the entities at once and
		// their lines must follow this one.
		oSLogicWorld::Add(oTestStr(sector->GetGoName()) + (settings.m_bEnable ? " enabled" : " disabled"));
		sector->SetEnabled(settings.m_bEnable);
	}
}

// --- cinematic player ----------------------------------------------------------------------------

void oCTraceCinematicCpntSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Trace Cinematic"); }
oREGISTER_CLASS(oCTraceCinematicCpntSettings)
void oCTraceCinematicCpnt::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTraceCinematicCpnt)

oCTraceCinematicCpntSettings::~oCTraceCinematicCpntSettings()
{
	// These are the stored blocks; the component destroys its own clones, so no block is destroyed
	// twice.
	for (oICineBloc* bloc : m_apBlocs)
		oISerializable::DestroyObject(bloc);
}

oIMetaClass const* oCTraceCinematicCpntSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCTraceCinematicCpnt>::MetaClass(); }

bool oCTraceCinematicCpntSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && oSerializeOwnedPtrVector(s, m_apBlocs, "m_apBlocs");
}

void oCTraceCinematicCpnt::Link()
{
	oIEntityCpnt::Link();
	oCEntitySceneContext* context = GrabEntity().GetEntityContext();
	m_oCinematic.SetScene(context ? context->GetScene() : nullptr);
	m_oCinematic.GrabContext().AddUser(const_cast<oIEntityCpntSettings&>(*GetSettings()));
	m_oCinematic.GrabContext().AddUser(*this);
	// The cinematic plays its own copies: it owns its blocks.
	for (oICineBloc* bloc : GetSettingsAs<oCTraceCinematicCpntSettings>().m_apBlocs)
	{
		oISerializable* copy = nullptr;
		// A block that can't be cloned is left out and the others still play.
		if (oISerializable::CloneObject(*bloc, copy))
			m_oCinematic.AddBloc(*static_cast<oICineBloc*>(copy));
	}
}

void oCTraceCinematicCpnt::Unlink()
{
	// Playback stops and the blocks' data is unloaded while the blocks still exist.
	m_oCinematic.GrabPlayer().Stop();
	m_oCinematic.UnloadBlocsData();
	while (!m_oCinematic.GetBlocs().IsEmpty())
	{
		// The pointer is kept before RemoveBloc, since the block leaves the list before it is
		// destroyed.
		oICineBloc* bloc = m_oCinematic.GetBlocs()[0];
		m_oCinematic.RemoveBloc(*bloc);
		oISerializable::DestroyObject(bloc);
	}
	m_oCinematic.GrabContext().ClearUsers();
	oIEntityCpnt::Unlink();
}

void oCTraceCinematicCpnt::InternActivate()
{
	m_oCinematic.LoadBlocsData();
	m_oCinematic.GrabPlayer().Restart(false, 0.f, false);
	// The 100 has to match the one in InternDeactivate, which undoes this connection.
	ConnectToPreUpdate(100);
}

void oCTraceCinematicCpnt::InternDeactivate()
{
	DisconnectToPreUpdate(100);
	m_oCinematic.GrabPlayer().Stop();
	m_oCinematic.UnloadBlocsData();
}

void oCTraceCinematicCpnt::PreUpdate(oSTime const& time)
{
	m_oCinematic.GrabPlayer().Update(time);
}

// --- runner -------------------------------------------------------------------------------------------

bool oRunSpawningLevel(std::string const& path, unsigned frames, float delta, std::string& trace)
{
	// Numbering and random draws start the same in each run, which lets the trace of the text file
	// be compared with that of the binary file.
	oCTraceSpawnCpnt::Count() = 0;
	oCEntityCpntEntitySpawner::GrabRandom().SetSeed(1);
	oCGameLevel level; // outlives the world, which takes it out of the scene
	oSLogicWorld world;
	oCDetourSceneContext navigation;
	world.m_oRun.GrabScene().AddSceneContext(navigation);
	if (!world.m_oRun.LoadLevel(level, path))
		return false;
	oSLogicWorld::Phase() = "start";
	world.m_oRun.Start();
	world.m_oRun.Steps(frames, delta);
	oSLogicWorld::Phase() = "stop";
	world.m_oRun.Stop();
	// Read after the stop, so the boxes close the trace in the order of their list, whatever frame
	// asked for them.
	for (oCDetourWorld::oSBox const& box : navigation.GetWorld().GetInvalidatedBounds())
		oSLogicWorld::Add("rebuild " + oVecText(box.m_v3Min) + " - " + oVecText(box.m_v3Max));
	world.m_oRun.GrabScene().RemoveSceneContext(navigation);
	trace = world.m_oRun.Trace();
	return true;
}
