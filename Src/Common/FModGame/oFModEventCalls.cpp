/*
 * Checks an event's bank set before the game starts and plays the event when a game call fires.
 * Registration initializes the event and resolves the position pointer; Call then either reuses
 * one of two member instances or allocates a list node that is its own instance. A started node
 * ends in one of two ways: _InstanceFinished frees it once the sound is over, or OnGameUnregister
 * stops and frees it early. Both take the node off the list before deleting it, and list
 * membership tells the callback whether the node is still its to free.
 */
#include "FModGame/oFModEventCalls.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameObject.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"

void _oGameCheckFModEvent(oSGameCheck::EType type, oCGameReport& report, oCFModEvent const& event, oIGameAtom const* source, uint64_t value)
{
	if (type != oSGameCheck::PreStart || event.GetProject().IsEmpty())
		return;
	oCTString<char> project;
	event.GetProject().Format(project);
	oCTResourcePtr<oCFModEventProject> set = oCFModEventProject::Request(event.GetProject());
	oCTString<char> text;
	// Any one of the three counts as a failed load. The check ends here, since an event cannot be
	// looked up in a set that did not load.
	if (!set.Get() || set->IsDefaultLoaded() || !set->IsReallyLoaded())
	{
		oStringBlindFormat(text, "Error loading FMod project '{0}'", project);
		report.AddEntry(oSGameReportLevel::Warn, text, value, source);
		return;
	}
	if (set->FindEventByUniqueId(event.GetEventId(), false))
		return;
	// The path it was stored with names it best; else its id.
	oCTString<char> name(event.GetEventName());
	// A stored name gives a second chance: an event whose id is no longer found passes if its path
	// still is. Without one, the name is built for the warning text alone.
	if (name.IsEmpty())
		event.GetEventFullName(name);
	else if (set->FindEventByFullName(name, false))
		return;
	oStringBlindFormat(text, "Could not find FMod event '{0}' in project '{1}'", name, project);
	report.AddEntry(oSGameReportLevel::Warn, text, value, source);
}

// --- oCFModEventCall --------------------------------------------------------------------------

void oCFModEventCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Play FMod event"));
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::FMod);
	oREGISTER_ATTRIBUTE(meta, oCFModEventCall, m_oEvent, 0x2024);
	oREGISTER_ATTRIBUTE(meta, oCFModEventCall, m_pPlayPosGoPtr, 0x1C2D)
	->SetLabel(oCTStrLiteral<char>("Play position"));
	oREGISTER_ATTRIBUTE(meta, oCFModEventCall, m_b3d, 0x1C2C)
	->SetLabel(oCTStrLiteral<char>("3D"));
	oREGISTER_ATTRIBUTE(meta, oCFModEventCall, m_bStopPreviousInstance, 0x1C2B)
	->SetLabel(oCTStrLiteral<char>("Stop previous instance"));
}
oREGISTER_CLASS(oCFModEventCall)

oCFModEventCall::oCFModEventCall() : m_pPlayPosGoPtr(*this, oSGoPtrContext::Default) {}

oCFModEventCall::~oCFModEventCall()
{
	// The list nodes are owned and their callbacks point at this object, so neither may outlive
	// it. The teardown can run a second time after a normal unregister.
	OnGameUnregister();
}

bool oCFModEventCall::Serialize(oISerializer& s)
{
	if (!oIGameCall::Serialize(s) || !s.Serialize(static_cast<oISerializable&>(m_oEvent), "m_oEvent"))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!saving)
	{
		// Fields newer than the stored minor keep these values. A 1.1 call reads the pointer and
		// the 3D flag but gets stop-previous as true; a 1.0 call gets all three from here.
		m_pPlayPosGoPtr.ClearTargetName();
		m_b3d = true;
		m_bStopPreviousInstance = true;
	}
	if (minor >= 1 && !(m_pPlayPosGoPtr.Serialize(s, "m_pPlayPosGoPtr") && s.Serialize(m_b3d, "m_b3d")))
		return false;
	return minor < 2 || s.Serialize(m_bStopPreviousInstance, "m_bStopPreviousInstance");
}

void oCFModEventCall::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	_oGameCheckFModEvent(type, report, m_oEvent, atom, 0);
}

void oCFModEventCall::OnGameRegister()
{
	m_oEvent.Initialize();
	m_pPlayPosGoPtr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCFModEventCall::OnPostGameRegister() { m_pPlayPosGoPtr.SceneChanged(); }

void oCFModEventCall::OnGameUnregister()
{
	while (oSPending* pending = m_aPendingInstances.GetFirst())
	{
		// The node leaves the list and loses its callback before the stop, so a finish reported
		// from inside TryStop cannot delete it ahead of the oDelete below.
		m_aPendingInstances.Remove(pending);
		pending->GrabFinishedCall() = oCFModEventInstance::oTFinishedCall();
		pending->TryStop(true);
		oDelete(pending);
	}
	m_o2dInstance.TryStop(true);
	m_o3dInstance.TryStop(true);
	m_oEvent.Terminate();
	m_pPlayPosGoPtr.Unresolve();
}

oCVec3 oCFModEventCall::_PlayPosition() const
{
	// The chosen object wins, then the position of the signal that triggered the call, then the
	// origin.
	if (oCGameObject* at = m_pPlayPosGoPtr.Get())
		return at->GetPos();
	oCGameCallSignalInfo const* info = GetSignalInfo();
	return info ? info->GetPosition() : oCVec3::Null;
}

void oCFModEventCall::Call()
{
	if (!m_oEvent.IsResolved())
		return;
	oCVec3 const position = _PlayPosition();
	if (m_bStopPreviousInstance)
	{
		// 3D needs both the event and the flag to agree; a 2D event with the flag set still takes
		// the 2D branch.
		if (m_oEvent.IsFMod3d() && m_b3d)
		{
			m_o3dInstance.TryStop(false);
			if (m_oEvent.Get3dInstance(m_o3dInstance))
				m_o3dInstance.Start(position);
		}
		else
		{
			m_o2dInstance.TryStop(false);
			if (m_oEvent.Get2dInstance(m_o2dInstance))
				m_o2dInstance.Start();
		}
		return;
	}
	oSPending* pending = oNew<oSPending>();
	m_aPendingInstances.InsertFirst(pending);
	if (!m_oEvent.GetXdInstance(*pending, m_b3d ? oSFModXdMode::FromDescription : oSFModXdMode::Force2d))
	{
		m_aPendingInstances.Remove(pending);
		oDelete(pending);
		return;
	}
	// Bound before Start so that an early finish is not missed. The callback may delete the node,
	// so nothing may touch it after Start.
	pending->GrabFinishedCall() = oCFModEventInstance::oTFinishedCall(this, &oCFModEventCall::_InstanceFinished);
	pending->Start(position);
}

void oCFModEventCall::_InstanceFinished(oCFModEventInstance& instance, bool)
{
	// The downcast holds because this method is bound only to instances that are oSPending nodes.
	oSPending* pending = static_cast<oSPending*>(static_cast<oCFModEventXdInstance*>(&instance));
	if (!pending->IsInList())
		return;
	m_aPendingInstances.Remove(pending);
	oDelete(pending);
}

oCFModEventXdInstance const* oCFModEventCall::GetNewestPending() const { return m_aPendingInstances.GetFirst(); }

// --- oCFModEventGlobalReverbCall --------------------------------------------------------------

void oCFModEventGlobalReverbCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Apply FMod event reverb"));
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::FMod);
	oREGISTER_ATTRIBUTE(meta, oCFModEventGlobalReverbCall, m_oPreset, 0x1F4B);
}
oREGISTER_CLASS(oCFModEventGlobalReverbCall)

bool oCFModEventGlobalReverbCall::Serialize(oISerializer& s)
{
	return oIGameCall::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oPreset), "m_oPreset");
}
