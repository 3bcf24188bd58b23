/*
 * Runs event instances from a cinematic's timeline. LoadData initializes the event and resolves
 * the target object, Entering starts the instance, Update moves it if asked, and Exiting fades it
 * only if asked, so a sound may outlast its block. UnloadData stops what still plays before it
 * terminates the event. The stop block holds no instance: on entering, it searches its cinematic's
 * blocks for play blocks with its own identifier and calls StopInstance on them.
 */
#include "FModGame/oFModEventCineBlocs.h"

#include "Cinematic/oCinematic.h"
#include "Engine/Objects/oGameObject.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"

// --- oCPlayFModEventCineBloc ------------------------------------------------------------------

void oCPlayFModEventCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Play FMod event"));
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::FMod);
	oREGISTER_ATTRIBUTE(meta, oCPlayFModEventCineBloc, m_oEvent, 0x06A2B21C);
	oREGISTER_ATTRIBUTE(meta, oCPlayFModEventCineBloc, m_sInstanceIdentifier, 0x06DCE8EE);
	oREGISTER_ATTRIBUTE(meta, oCPlayFModEventCineBloc, m_b3d, 0x06DCE8EF)
	->SetLabel(oCTStrLiteral<char>("3D"));
	oREGISTER_ATTRIBUTE(meta, oCPlayFModEventCineBloc, m_bStopOnBlocExit, 0x06DCE8F1);
	oREGISTER_ATTRIBUTE(meta, oCPlayFModEventCineBloc, m_bUpdate3d, 0x06DCE8F2)
	->SetLabel(oCTStrLiteral<char>("Update 3D"));
}
oREGISTER_CLASS(oCPlayFModEventCineBloc)

oCPlayFModEventCineBloc::oCPlayFModEventCineBloc() : m_pPlayPosGoPtr(*this, oSGoPtrContext::Default) {}

// The instances are left out, so a copy never shares a sound that is playing. The pointer is built
// with the copy as its owner and takes over only the target name; LoadData or Entering resolves it
// later.
oCPlayFModEventCineBloc::oCPlayFModEventCineBloc(oCPlayFModEventCineBloc const& other)
	: oICineBloc(other), m_fDuration(other.m_fDuration), m_oEvent(other.m_oEvent), m_sInstanceIdentifier(other.m_sInstanceIdentifier),
	  m_pPlayPosGoPtr(*this, oSGoPtrContext::Default), m_b3d(other.m_b3d), m_bStopOnBlocExit(other.m_bStopOnBlocExit),
	  m_bUpdate3d(other.m_bUpdate3d)
{
	m_pPlayPosGoPtr.SetTargetName(other.m_pPlayPosGoPtr.GetTargetName());
}

oCPlayFModEventCineBloc::~oCPlayFModEventCineBloc()
{
	m_o3dInstance.TryStop(true);
	m_o2dInstance.TryStop(true);
}

bool oCPlayFModEventCineBloc::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s) || !s.Serialize(m_fDuration, "m_fDuration") || !s.Serialize(static_cast<oISerializable&>(m_oEvent), "m_oEvent"))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!saving)
	{
		m_sInstanceIdentifier.Clear();
		m_pPlayPosGoPtr.ClearTargetName();
		// Values for data older than a field. A 1.3 block reads the identifier, the pointer and
		// the 3D flag, while stop-on-exit and update-3D stay false.
		m_b3d = m_bStopOnBlocExit = m_bUpdate3d = false;
	}
	// The negated test also catches NaN, which fails every comparison: both -1 and NaN become 0.
	if (!(m_fDuration >= 0.0f))
		m_fDuration = 0.0f;
	return (minor < 1 || s.Serialize(m_sInstanceIdentifier, "m_sInstanceIdentifier")) && (minor < 2 || m_pPlayPosGoPtr.Serialize(s, "m_pPlayPosGoPtr")) &&
		   (minor < 3 || s.Serialize(m_b3d, "m_b3d")) && (minor < 4 || s.Serialize(m_bStopOnBlocExit, "m_bStopOnBlocExit")) &&
		   (minor < 5 || s.Serialize(m_bUpdate3d, "m_bUpdate3d"));
}

bool oCPlayFModEventCineBloc::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// The base gets the first chance; only if it does not handle the change is the former class
	// name mapped to the current one, which keeps old cinematics loadable.
	return oICineBloc::OnLoadingChangedClassHierarchy(info) || info.HandleClassNameChange("oCCineBlocFModEvent", ClassName());
}

void oCPlayFModEventCineBloc::BuildShortName(oCTString<char>& out) const
{
	m_oEvent.BuildShortName(out);
	if (!m_b3d)
	{
		out += " (2D)";
		return;
	}
	// Three cases: no target name means the cinematic's position, a resolved target shows the
	// object's name, and a name that is set but not resolved shows as "?".
	if (m_pPlayPosGoPtr.IsEmpty())
		out += " (3D at 'context position')";
	else if (oCGameObject* at = m_pPlayPosGoPtr.Get())
	{
		out += " (3D at ";
		out += at->GetGoName();
		out += ")";
	}
	else
		out += " (3D at ?)";
}

void oCPlayFModEventCineBloc::Ui_SetGo(oCTGoPtr<oCGameObject> const& go)
{
	m_pPlayPosGoPtr.SetTargetName(go.GetTargetName());
	m_pPlayPosGoPtr._TryToResolve(oSGoPtrResolvingChangeReason::NewTargetName);
}

void oCPlayFModEventCineBloc::LoadData()
{
	oICineBloc::LoadData();
	// The test keeps a repeated LoadData from initializing the event twice.
	if (!m_oEvent.IsInitialized())
		m_oEvent.Initialize();
	m_pPlayPosGoPtr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCPlayFModEventCineBloc::UnloadData()
{
	if (m_oEvent.IsInitialized())
	{
		// The instances belong to the event's bank set, so they stop at once, before Terminate
		// lets go of it.
		m_o3dInstance.TryStop(true);
		m_o2dInstance.TryStop(true);
		m_oEvent.Terminate();
	}
	m_pPlayPosGoPtr.Unresolve();
	oICineBloc::UnloadData();
}

oCVec3 oCPlayFModEventCineBloc::_Find3dPosition() const
{
	// An unresolved target falls back to the cinematic's transform, and a block outside any
	// cinematic to the origin.
	if (oCGameObject* at = m_pPlayPosGoPtr.Get())
		return at->GetPos();
	oCCinematic const* cinematic = GetCinematic();
	return cinematic ? cinematic->GetContext().m_m4Transform.GetTranslation() : oCVec3::Null;
}

void oCPlayFModEventCineBloc::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	// The object may have been absent when LoadData tried, for instance in a level loaded since,
	// so a named but unresolved target gets another try before its position is needed.
	if (m_pPlayPosGoPtr.IsNotEmpty() && !m_pPlayPosGoPtr.IsResolved())
		m_pPlayPosGoPtr._TryToResolve(oSGoPtrResolvingChangeReason::SceneLevelsChanged);
	if (!m_oEvent.IsResolved())
		return;
	if (m_b3d)
	{
		if (m_oEvent.Get3dInstance(m_o3dInstance))
			m_o3dInstance.Start(_Find3dPosition());
		return;
	}
	if (m_oEvent.Get2dInstance(m_o2dInstance))
		m_o2dInstance.Start();
}

void oCPlayFModEventCineBloc::Update(oSTime const& time)
{
	oICineBloc::Update(time);
	// The position is looked up anew on each update, so the sound follows a moving object. Without
	// update-3D it stays where Entering started it.
	if (m_o3dInstance.HasInstance() && m_b3d && m_bUpdate3d)
		m_o3dInstance.Update3d(_Find3dPosition());
}

void oCPlayFModEventCineBloc::Exiting(oSTime const& time)
{
	// Without the flag the sound plays on past the block until it ends, a stop block reaches it,
	// or the data is unloaded.
	if (m_bStopOnBlocExit)
	{
		m_o3dInstance.TryStop(false);
		m_o2dInstance.TryStop(false);
	}
	oICineBloc::Exiting(time);
}

void oCPlayFModEventCineBloc::StopInstance(bool immediate)
{
	m_o3dInstance.TryStop(immediate);
	m_o2dInstance.TryStop(immediate);
}

// --- oCStopFModEventCineBloc ------------------------------------------------------------------

void oCStopFModEventCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Stop FMod event"));
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::FMod);
	oREGISTER_ATTRIBUTE(meta, oCStopFModEventCineBloc, m_sInstanceIdentifier, 0x06DCE984);
	oREGISTER_ATTRIBUTE(meta, oCStopFModEventCineBloc, m_bForceStop, 0x06DCE983);
}
oREGISTER_CLASS(oCStopFModEventCineBloc)

bool oCStopFModEventCineBloc::Serialize(oISerializer& s)
{
	return oICineBloc::Serialize(s) && s.Serialize(m_sInstanceIdentifier, "m_sInstanceIdentifier") && s.Serialize(m_bForceStop, "m_bForceStop");
}

bool oCStopFModEventCineBloc::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	return oICineBloc::OnLoadingChangedClassHierarchy(info) || info.HandleClassNameChange("oCCineBlocStopFModEvent", ClassName());
}

void oCStopFModEventCineBloc::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	oCCinematic const* cinematic = GetCinematic();
	if (!cinematic)
		return;
	// The class id is compared exactly, which makes the static_cast valid; a class derived from
	// the play block would not match. The loop does not end at the first hit, because several play
	// blocks may share an identifier.
	for (oICineBloc* bloc : cinematic->GetBlocs())
		if (bloc->GetClassId() == oCPlayFModEventCineBloc::c_uClassId)
		{
			oCPlayFModEventCineBloc* play = static_cast<oCPlayFModEventCineBloc*>(bloc);
			if (play->m_sInstanceIdentifier.Equals(m_sInstanceIdentifier))
				play->StopInstance(m_bForceStop);
		}
}
