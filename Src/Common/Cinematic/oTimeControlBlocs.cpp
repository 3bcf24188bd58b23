/*
 * Two blocks that take hold of something outside themselves on entry and must give it back. The
 * stick-time block stops its player's clock and lets go on a matching event or, after a skip, in
 * OnSkip. The level-load block adds a master level to the scene's streamer and removes it on exit.
 */
#include "Cinematic/oTimeControlBlocs.h"

#include "Cinematic/oCinematic.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRefSerialize.h"

void oCStickTimeBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Stick time bloc"));
}
oREGISTER_CLASS(oCStickTimeBloc)

bool oCStickTimeBloc::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s))
		return false;
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() > 0)
		return true;
	oCTString<char> dropped;
	return s.Serialize(dropped, nullptr);
}

void oCStickTimeBloc::LoadData()
{
	oICineBloc::LoadData();
	m_bSticking = false;
	m_bEventReceived = false;
}

void oCStickTimeBloc::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	m_bReleaseOnSkip = false;
	// The event already came, so there is nothing left to wait for.
	if (m_bEventReceived || !GetCinematic())
		return;
	m_bSticking = true;
	GetCinematic()->GrabPlayer().Stick();
}

void oCStickTimeBloc::Exiting(oSTime const& time)
{
	oICineBloc::Exiting(time);
	// Must be copied before the next line clears it: OnSkip comes after the exit and could not
	// tell otherwise that this block was holding the player.
	m_bReleaseOnSkip = m_bSticking;
	m_bSticking = false;
	m_bEventReceived = false;
}

void oCStickTimeBloc::OnEvent(oCGameNamedEvent const& event)
{
	// The stuck test leaves alone a player that something else has already released.
	if (m_bSticking && GetCinematic() && event.GetName().Equals(GetBlocName()) && GetCinematic()->GetPlayer().IsStuck())
	{
		GetCinematic()->GrabPlayer().Unstick();
		m_bSticking = false;
	}
	m_bEventReceived = true;
}

void oCStickTimeBloc::OnSkip()
{
	if (m_bReleaseOnSkip && GetCinematic() && GetCinematic()->GetPlayer().IsStuck())
		GetCinematic()->GrabPlayer().Unstick();
	m_bReleaseOnSkip = false;
}

// --- level load -----------------------------------------------------------------------------

void oCLevelLoadBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Level Load Bloc"));
	oREGISTER_ATTRIBUTE(meta, oCLevelLoadBloc, m_rrStream, 239199857);
	oREGISTER_ATTRIBUTE(meta, oCLevelLoadBloc, m_bLogEnable, 239199858)
	->RemoveFlags(oSMetaFlags::Saved);
}
oREGISTER_CLASS(oCLevelLoadBloc)

bool oCLevelLoadBloc::Serialize(oISerializer& s)
{
	return oIDurationCineBloc::Serialize(s) && oSTSerialize<oCTResourceRef<oCGameStream>>::Serialize(s, m_rrStream, nullptr);
}

void oCLevelLoadBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	oCGameScene* scene = dynamic_cast<oCGameScene*>(GetCinematicScene());
	// A level still held from an earlier entry is not added a second time.
	if (!scene || m_pLoadedIn)
		return;
	oCStreamedGameLevel* level = nullptr;
	if (!scene->GrabStreamer().AddMasterLevel(m_rrStream, level, true))
	{
		oReportError("Cinematic", "Level load bloc: the level does not load");
		return;
	}
	// Recorded only on success, so after a failed load _Release has nothing to remove.
	m_pLoadedLevel = level;
	m_pLoadedIn = scene;
}

void oCLevelLoadBloc::Exiting(oSTime const& time)
{
	_Release();
	oIDurationCineBloc::Exiting(time);
}

void oCLevelLoadBloc::_Release()
{
	// Only what this block added goes, from the scene it went into.
	if (oCGameScene* scene = dynamic_cast<oCGameScene*>(m_pLoadedIn))
		scene->GrabStreamer().RemoveMasterLevel(m_rrStream);
	// With the scene cleared, a second release does nothing.
	m_pLoadedIn = nullptr;
	m_pLoadedLevel = nullptr;
}
