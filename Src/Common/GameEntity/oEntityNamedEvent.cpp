/*
 * Provides two entity components that communicate through named events. On activation the sender
 * triggers its event on the owner entity or on that entity's scene context, as its scope says.
 * While active, the listener is subscribed to the matching signal and compares the name of each
 * event that arrives. A match does not activate the target at once: it posts a message to the
 * listener's relay through the scene's messenger, and the delivery of that message activates the
 * target. The two settings classes share the helpers for registration, storage, short names and
 * checks.
 */
#include "GameEntity/oEntityNamedEvent.h"

#include "Basis/oGameReport.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

namespace
{
	void _RegisterSettings(oCMetaClass& meta, char const* label, unsigned minor, char const* firstHelp, char const* secondHelp)
	{
		meta.SetLabel(label);
		// This is the minor version that _SerializeEvent gets back on loading, so a change to the
		// stored fields needs a new minor and a branch for it there.
		meta.SetVersion(oCVersion(1, minor));
		meta.SetIcon(oIcons::Gear);
		oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Scripting());
		oCTString<char> help(firstHelp);
		help += "\t\t\t\t\t\t\n";
		help += secondHelp;
		meta.SetHelp(help);
	}

	// The name, the scope, then for the listener its target, as stored.
	bool _SerializeEvent(oISerializer& s, unsigned classId, oCTString<char>& name, unsigned& scope, oCEntityCpntPicker* target)
	{
		// Saving uses the full layout; loading follows the version stored with the data.
		unsigned const minor = s.IsSaving() ? 1 : s.GetLoadedClassInfo(classId).GetMinorVersion();
		if (!s.Serialize(name, "m_sEventName"))
			return false;
		if (minor < 1)
		{
			// Data of minor version 0 ends after the name. Scope and target get fixed values here
			// so that nothing from before the load remains.
			scope = oSEntityEventScope::Entity;
			if (target)
				target->SetCpntName(oCTStr<char>());
			return true;
		}
		if (!s.Serialize(scope, "m_eScope"))
			return false;
		// The sender passes no target, so its data ends with the scope.
		return !target || s.Serialize(*target, "m_oTarget");
	}

	void _AppendEventShortName(oCTString<char>& out, unsigned scope, oCTStr<char> const& name)
	{
		// Scope 0 and the name Door give " (Entity:Door)"; a scope out of range has an empty label
		// and gives " (:Door)".
		out += oCTFormat<char>(oCTStrLiteral<char>(" ({}:{})"), oSEntityEventScope::GetLabel(scope), name);
	}

	void _CheckEventName(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner, oIEntityCpntSettings const& settings,
		oCTStr<char> const& name)
	{
		if (type != oSGameCheck::PreStart || name.IsNotEmpty())
			return;
		report.AddEntry(oSGameReportLevel::Warn, oCTFormat<char>(oCTStrLiteral<char>("{} : EventName is empty"), settings.GetCpntId().GetName()), 0,
			owner.GetGoOwner());
	}
} // namespace

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSEntityEventScope::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSEntityEventScope"));
	meta.SetLabel(oCTStrLiteral<char>("Entity Event Scope"));
	// Value ids follow the numeric order of EType, so reordering the enumerators would give a
	// scope another id. The same text serves as name and label.
	for (unsigned scope = 0; scope < oSEntityEventScope::Count; ++scope)
		meta.AddEnumValue(oSEntityEventScope::c_uFirstValueId + scope, int(scope), oSEntityEventScope::GetLabel(scope),
			oSEntityEventScope::GetLabel(scope));
}
oREGISTER_ENUM(oSEntityEventScope::EType)

// --- sender -------------------------------------------------------------------------------

char const* const oCEntityCpntNamedEventSenderSettings::c_szOldClassName = "oCEntityCpntNamedEventSettings";

void oCEntityCpntNamedEventSenderSettings::StaticConstructor(oCMetaClass& meta)
{
	_RegisterSettings(meta, "Named Event Sender", c_uMinor,
		"When activated, send an event to the owner entity (Entity scope), or to all entities in the scene (Scene scope), then "
		"auto-deactivates.",
		"Events can be listened by others cpnts like 'Named Event Listener' or by code.");
}
oREGISTER_CLASS(oCEntityCpntNamedEventSenderSettings)

oIMetaClass const* oCEntityCpntNamedEventSenderSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntNamedEventSender>::MetaClass();
}

// Set here as well as after loading, so settings created in the editor or by code have the flag
// without passing through Serialize.
oCEntityCpntNamedEventSenderSettings::oCEntityCpntNamedEventSenderSettings() { SetAutoDeactivate(true); }

bool oCEntityCpntNamedEventSenderSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !_SerializeEvent(s, c_uClassId, m_sEventName, m_eScope, nullptr))
		return false;
	// Locked on: a stored flag never turns it off.
	SetAutoDeactivate(true);
	return true;
}

bool oCEntityCpntNamedEventSenderSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// Lets data stored under the old class name load as this class. The base class is asked only
	// when that name does not apply.
	if (info.HandleClassNameChange(c_szOldClassName, ClassName()))
		return true;
	return oIEntityCpntSettings::OnLoadingChangedClassHierarchy(info);
}

void oCEntityCpntNamedEventSenderSettings::BuildShortName(oCTString<char>& out) const
{
	oIEntityCpntSettings::BuildShortName(out);
	_AppendEventShortName(out, m_eScope, m_sEventName);
}

void oCEntityCpntNamedEventSenderSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	_CheckEventName(type, report, owner, *this, m_sEventName);
}

void oCEntityCpntNamedEventSender::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCEntityCpntNamedEventSender)

void oCEntityCpntNamedEventSender::SetSettings(oIEntityCpntSettings const& settings)
{
	oIEntityCpnt::SetSettings(settings);
	// The event gets its name here, once, whereas the scope is read anew at each activation.
	m_oEvent.SetName(GetSettingsAs<oCEntityCpntNamedEventSenderSettings>().m_sEventName);
}

void oCEntityCpntNamedEventSender::InternActivate()
{
	// An unnamed event is never sent; the PreStart check warns about it beforehand.
	if (m_oEvent.GetName().IsEmpty())
		return;
	switch (GetSettingsAs<oCEntityCpntNamedEventSenderSettings>().m_eScope)
	{
	case oSEntityEventScope::Entity:
		GrabEntity().TriggerEvent(m_oEvent);
		break;
	case oSEntityEventScope::EntitySceneContext:
		// An entity without a scene context drops the event silently.
		if (oCEntitySceneContext* context = GrabEntity().GetEntityContext())
			context->TriggerEvent(m_oEvent);
		break;
	// The scope is a plain unsigned read from stored data, so it can hold a value outside the
	// enumeration; nothing is sent then.
	default:
		break;
	}
}

// --- listener -----------------------------------------------------------------------------

void oCEntityCpntNamedEventListenerSettings::StaticConstructor(oCMetaClass& meta)
{
	_RegisterSettings(meta, "Named Event Listener", c_uMinor, "While activated, listen events sent to the owner entity.",
		"Events can be sent by others cpnts like 'Named Event Sender' or by code.");
}
oREGISTER_CLASS(oCEntityCpntNamedEventListenerSettings)

oCEntityCpntNamedEventListenerSettings::oCEntityCpntNamedEventListenerSettings()
{
	// Any sibling: no class filter.
	m_oTarget.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntNamedEventListenerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntNamedEventListener>::MetaClass();
}

bool oCEntityCpntNamedEventListenerSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && _SerializeEvent(s, c_uClassId, m_sEventName, m_eScope, &m_oTarget);
}

void oCEntityCpntNamedEventListenerSettings::BuildShortName(oCTString<char>& out) const
{
	oIEntityCpntSettings::BuildShortName(out);
	_AppendEventShortName(out, m_eScope, m_sEventName);
}

void oCEntityCpntNamedEventListenerSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	_CheckEventName(type, report, owner, *this, m_sEventName);
}

void oCEntityCpntNamedEventListenerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oTarget.OnGameRegister();
}

void oCEntityCpntNamedEventListenerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Undoes OnGameRegister in reverse order, the target before the base class.
	m_oTarget.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntNamedEventListener::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCEntityCpntNamedEventListener)

oCEntityCpntNamedEventListener::~oCEntityCpntNamedEventListener()
{
	// Covers destruction without a prior InternDeactivate: the signal would otherwise keep a call
	// into a destroyed object.
	if (m_pChannel)
		m_pChannel->Remove(this, &oCEntityCpntNamedEventListener::_OnEntityNamedEvent);
}

void oCEntityCpntNamedEventListener::Link()
{
	oIEntityCpnt::Link();
	// The target is looked up on the owner entity and may be of any component class, as the filter
	// is the common base.
	m_pTarget = _Settings().m_oTarget.GetCpnt(GrabEntity(), *oCTRegisterClass<oIEntityCpnt>::MetaClass());
}

void oCEntityCpntNamedEventListener::Unlink()
{
	m_pTarget = nullptr;
	oCEntitySceneContext* context = GetEntity() ? GetEntity()->GetEntityContext() : nullptr;
	// Activations already posted but not yet delivered are dropped, so none reaches the component
	// after it is unlinked.
	if (context && context->GetMessenger())
		context->GetMessenger()->RemoveAllMessagesTo(m_oRelay);
	oIEntityCpnt::Unlink();
}

oCTCallSafeSignal1<oCGameNamedEvent const&>* oCEntityCpntNamedEventListener::_GrabChannel() const
{
	switch (_Settings().m_eScope)
	{
	case oSEntityEventScope::Entity:
		return &GrabEntity().m_oNamedEventSignal;
	case oSEntityEventScope::EntitySceneContext:
	{
		oCEntitySceneContext* context = GrabEntity().GetEntityContext();
		// Null, here or for an unknown scope, means there is nothing to subscribe to; the listener
		// then becomes active but hears no events.
		return context ? &context->m_oNamedEventSignal : nullptr;
	}
	default:
		return nullptr;
	}
}

void oCEntityCpntNamedEventListener::InternActivate()
{
	// Bound at each activation because InternDeactivate clears it.
	m_oRelay.m_oCall = oCMessageRelay::oTCall(this, &oCEntityCpntNamedEventListener::_OnEventReceivedMsg);
	// Already subscribed: a second Add could have each event handled twice.
	if (m_pChannel)
		return;
	// The signal is remembered so that removal goes to the one joined, even if the scope is edited
	// meanwhile. A new scope takes effect at the next activation.
	m_pChannel = _GrabChannel();
	if (m_pChannel)
		m_pChannel->Add(this, &oCEntityCpntNamedEventListener::_OnEntityNamedEvent);
}

void oCEntityCpntNamedEventListener::InternDeactivate()
{
	// The channel joined, whatever the settings say now.
	if (m_pChannel)
		m_pChannel->Remove(this, &oCEntityCpntNamedEventListener::_OnEntityNamedEvent);
	m_pChannel = nullptr;
	// A message still queued at this point no longer leads to _OnEventReceivedMsg, unless the
	// listener is activated again before it is delivered.
	m_oRelay.m_oCall.Clear();
}

void oCEntityCpntNamedEventListener::_OnEntityNamedEvent(oCGameNamedEvent const& event)
{
	// Every named event of the channel arrives here, so the name is the only filter. It is read
	// from the settings each time, and an edit counts from the next event.
	if (!event.GetName().Equals(_Settings().m_sEventName))
		return;
	oCEntitySceneContext* context = GrabEntity().GetEntityContext();
	// The messenger belongs to the scene context, so even with Entity scope a match has no effect
	// on an entity without one. Posting keeps the target's activation out of the signal call that
	// is still running; two matches before delivery post two messages.
	if (context && context->GetMessenger())
		context->GetMessenger()->AddMessage().Set(m_oRelay, oCNativeUnion::Void);
}

// The payload is ignored, since _OnEntityNamedEvent posts Void and the arrival alone is the
// request.
void oCEntityCpntNamedEventListener::_OnEventReceivedMsg(oCNativeUnion const&) { SafeActivateCpnt(m_pTarget); }
