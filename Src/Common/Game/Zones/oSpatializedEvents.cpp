/*
 * Delivers a spatialized event by offering it to the receivers of one scene and counting those
 * that accept it. Registration enters a receiver in a static table of scenes and only marks the
 * scene's entry stale; ReceiversOf rebuilds a stale list when Send next asks for it. Call picks
 * the source position, Send walks the list, and OnMessage applies the distance and filter tests
 * before firing the receiver's signal. Each registration is undone by _Unlist, which drops a
 * scene's entry once its last receiver has left.
 */
#include "Game/Zones/oSpatializedEvents.h"

#include <cmath>

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// The receivers of one scene in the scene's object order. Membership
	// changes only mark it stale; the next event lists them again in one pass
	// over the scene's objects.
	struct oSReceiverList
	{
		oCGameScene const* m_pScene = nullptr;
		// Counts registered receivers, derived classes included, so it can exceed the length of
		// m_apReceivers. The entry lives as long as this is above zero.
		unsigned m_uRegistered = 0;
		bool m_bStale = true;
		oCTVector<oCSpatiatializedEventReceiverGo*> m_apReceivers;
	};

	oCTVector<oSReceiverList>& Lists()
	{
		static oCTVector<oSReceiverList> s_aLists;
		return s_aLists;
	}

	oSReceiverList* FindList(oCGameScene const& scene)
	{
		for (oSReceiverList& list : Lists())
			if (list.m_pScene == &scene)
				return &list;
		return nullptr;
	}

	// Null means the scene has no registered receiver. A scene whose registered receivers are all
	// of derived classes gives an empty list instead.
	oCTVector<oCSpatiatializedEventReceiverGo*> const* ReceiversOf(oCGameScene const& scene)
	{
		oSReceiverList* list = FindList(scene);
		if (!list)
			return nullptr;
		if (list->m_bStale)
		{
			// The old pointers go first, as one of them may belong to a receiver that has since
			// unregistered.
			list->m_apReceivers.Clear();
			for (oCGameObject* object : scene.GetGameObjects())
				if (object->GetClassId() == oCSpatiatializedEventReceiverGo::c_uClassId) // derived classes do not hear
					list->m_apReceivers.AddCopy(static_cast<oCSpatiatializedEventReceiverGo*>(object));
			list->m_bStale = false;
		}
		return &list->m_apReceivers;
	}
} // namespace

// --- receiver -------------------------------------------------------------------------------------

void oCSpatiatializedEventReceiverGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic spatialized event receiver");
	meta.SetVersion(oCVersion(1, 0));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
	oSGoClassIcon::Set(meta, "Editor/Icon/icon_signal_go_32.png");
	oREGISTER_ATTRIBUTE(meta, oCSpatiatializedEventReceiverGo, m_sMessageFilter, 239197325);
	oREGISTER_ATTRIBUTE(meta, oCSpatiatializedEventReceiverGo, m_oSignal, 239197326);
	oREGISTER_ATTRIBUTE(meta, oCSpatiatializedEventReceiverGo, m_fRadius, 239197327);
}
oREGISTER_CLASS(oCSpatiatializedEventReceiverGo)

oCSpatiatializedEventReceiverGo::~oCSpatiatializedEventReceiverGo() { _Unlist(); }

// Runs from OnGameUnregister and again from the destructor; m_pListedScene is null by then, so one
// registration lowers the count once. The destructor's call serves a receiver destroyed while
// still listed, whose pointer would otherwise stay in the list.
void oCSpatiatializedEventReceiverGo::_Unlist()
{
	if (!m_pListedScene)
		return;
	oCTVector<oSReceiverList>& lists = Lists();
	for (unsigned i = 0; i < lists.GetLength(); ++i)
	{
		if (lists[i].m_pScene != m_pListedScene)
			continue;
		// The mark matters when others remain: going from 2 to 1 keeps the entry, and the next
		// event rebuilds it without this receiver. Going from 1 to 0 removes the entry, so the
		// loop must end there.
		lists[i].m_bStale = true;
		if (--lists[i].m_uRegistered == 0)
			lists.Remove(i);
		break;
	}
	m_pListedScene = nullptr;
}

bool oCSpatiatializedEventReceiverGo::Serialize(oISerializer& s)
{
	return oCGameObject::Serialize(s) && s.Serialize(m_sMessageFilter, nullptr) && m_oSignal.Serialize(s, nullptr) &&
		   oSTSerialize<oCVec3>::Serialize(s, m_v3Position, nullptr) && s.Serialize(m_fRadius, nullptr);
}

void oCSpatiatializedEventReceiverGo::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	m_oSignal.OnGameRegister(*GetScene());
	oCGameScene* scene = GetScene();
	// A receiver that is already listed is not counted twice, which would keep the scene's entry
	// alive after the last one left.
	if (!scene || m_pListedScene)
		return;
	oSReceiverList* list = FindList(*scene);
	if (!list)
	{
		list = &Lists().Add();
		list->m_pScene = scene;
	}
	++list->m_uRegistered;
	list->m_bStale = true;
	m_pListedScene = scene;
}

void oCSpatiatializedEventReceiverGo::OnPostGameRegister()
{
	oCGameObject::OnPostGameRegister();
	m_oSignal.OnPostGameRegister();
}

void oCSpatiatializedEventReceiverGo::OnGameUnregister()
{
	// Takes the steps of registration in reverse, with the base class last.
	m_oSignal.OnGameUnregister();
	_Unlist();
	oCGameObject::OnGameUnregister();
}

void oCSpatiatializedEventReceiverGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCGameObject::GameCheck(type, report);
	m_oSignal.GameCheck(type, report, this);
}

bool oCSpatiatializedEventReceiverGo::OnMessage(oCVec3 const& position, float radius, oCTStr<char> const& message)
{
	// The test per axis turns away distant receivers cheaply and also refuses a negative radius,
	// whose square would look valid below. With radius 5, an offset of (3, 4, 0) compares 25 with
	// 25 and is heard, while (4, 4, 0) passes the axes but gives 32 and is not.
	oCVec3 const d = m_v3Position - position;
	// Written so that a NaN distance or radius is never heard.
	if (!(std::fabs(d.m_fX) <= radius && std::fabs(d.m_fY) <= radius && std::fabs(d.m_fZ) <= radius))
		return false;
	if (!(d.GetSquareNorm() <= radius * radius))
		return false;
	if (!message.IsEmpty() && !m_sMessageFilter.IsEmpty() && !m_sMessageFilter.Equals(message))
		return false;
	m_oSignal.Call(oCGameCallSignalInfo(*this, position));
	return true;
}

// --- the call ---------------------------------------------------------------------------------------

void oCSpatiatializedEventGameCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Spatialized Event");
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCSpatiatializedEventGameCall, m_sMessage, 202310247);
	oREGISTER_ATTRIBUTE(meta, oCSpatiatializedEventGameCall, m_fRadius, 202310248);
}
oREGISTER_CLASS(oCSpatiatializedEventGameCall)

bool oCSpatiatializedEventGameCall::Serialize(oISerializer& s)
{
	// The order of these calls is the stored layout, and the chain stops at the first failure.
	return oIGameCall::Serialize(s) && s.Serialize(m_sMessage, nullptr) && s.Serialize(m_fRadius, nullptr) && m_pForcePosition.Serialize(s, nullptr);
}

void oCSpatiatializedEventGameCall::Call()
{
	oCGameCallSignalInfo const* info = GetSignalInfo();
	// The signal record supplies both the scene and the default position, so without either the
	// record or its scene nothing is sent.
	if (!info || !info->m_pScene)
		return;
	oCVec3 position = info->GetPosition();
	// Resolved now: an object registered since the last attempt is found.
	oCGameObject const* at = m_pForcePosition.GetResolved();
	// Only a pointer that names something is tried again. If it still finds no object, the
	// record's position stands.
	if (!at && m_pForcePosition.IsNotEmpty())
		at = m_pForcePosition._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	if (at)
		position = at->GetPos();
	Send(*info->m_pScene, position);
}

unsigned oCSpatiatializedEventGameCall::Send(oCGameScene& scene, oCVec3 const& position) const
{
	oCTVector<oCSpatiatializedEventReceiverGo*> const* receivers = ReceiversOf(scene);
	if (!receivers)
		return 0;
	unsigned heard = 0;
	// By index: a receiver's signal only queues calls, the list stays as it is.
	for (unsigned i = 0; i < receivers->GetLength(); ++i)
		heard += (*receivers)[i]->OnMessage(position, m_fRadius, m_sMessage) ? 1u : 0u;
	return heard;
}
