#pragma once
// Named events: a short text one piece of logic announces and any number of
// others react to without knowing each other, on one of two channels: an
// entity's own (oCEntity::TriggerEvent) or the scene's entity context
// (oCEntitySceneContext::TriggerEvent). Raising calls every subscriber at
// once, in order of subscription; a subscriber that raises on the channel it
// is being called from raises nothing (the channels are safe signals).
//
//     oCGameNamedEvent const attack(c_sEventAttack);
//     entity.TriggerEvent(attack);                          // this entity's listeners
//     context.m_oNamedEventSignal.Add(this, &oCMyGo::OnEvent);
//     void oCMyGo::OnEvent(oCGameNamedEvent const& e)
//     {
//         if (e.GetName().Equals(c_sEventAttackHit))
//             if (oCGameNamedHitEvent const* hit = e.GetPayload<oCGameNamedHitEvent>())
//                 ...                                        // only a record of that kind
//     }
//
// Names are compared byte for byte, case-sensitive, never trimmed.
//
// Designers use two components: the sender raises its event on each
// activation (and deactivates at once); the listener, while active, queues
// one message to itself on the scene's messenger per event of its name, and
// the dispatch after the phase asks for its target's activation. Nothing
// reacts inside the raise itself. Main thread only.

#include "Basis/oMessenger.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Runtime/oSignal.h"
#include "Math/Vectors/oVec.h"

class oCEntityCpntNamedEventSenderSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntNamedEventSenderSettings, oIEntityCpntSettings, 265537006)
public:
	static constexpr unsigned c_uMinor = 1;
	// The class name of older files.
	static char const* const c_szOldClassName; // "oCEntityCpntNamedEventSettings"

	// Auto-deactivate on.
	oCEntityCpntNamedEventSenderSettings();

	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the event name, the scope (from minor 1).
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The base short name, then " (<scope label>:<event name>)".
	void BuildShortName(oCTString<char>& out) const override;
	// Pre-start: "<name> : EventName is empty" (Warn) for an empty name.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	// One event per activation: auto-deactivate, always.
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }

	oCTString<char> m_sEventName;
	// oSEntityEventScope; another value from a file sends nothing.
	unsigned m_eScope = oSEntityEventScope::Entity;
};

class oCEntityCpntNamedEventListenerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntNamedEventListenerSettings, oIEntityCpntSettings, 278935827)
public:
	static constexpr unsigned c_uMinor = 1;

	oCEntityCpntNamedEventListenerSettings();

	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the event name, the scope and the target (both from minor 1).
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCTString<char> m_sEventName;
	// oSEntityEventScope; another value from a file subscribes nowhere.
	unsigned m_eScope = oSEntityEventScope::Entity;
	oCEntityCpntPicker m_oTarget; // the sibling activated per event
};

class oCEntityCpntNamedEventSender : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntNamedEventSender, oIEntityCpnt, 265537009)
public:
	oCEntityCpntNamedEventSender() = default;
	// Also fixes the event text.
	void SetSettings(oIEntityCpntSettings const& settings) override;
	oCGameNamedEvent const& GetEvent() const { return m_oEvent; }

protected:
	void InternActivate() override;

private:
	oCGameNamedEvent m_oEvent;
};

class oCEntityCpntNamedEventListener : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntNamedEventListener, oIEntityCpnt, 278935830)
public:
	oCEntityCpntNamedEventListener() = default;
	// Leaves the channel it still listens to.
	~oCEntityCpntNamedEventListener() override;

	void Link() override;
	void Unlink() override;
	oIEntityCpnt* GetTarget() const { return m_pTarget; }
	oCMessageRelay const& GetRelay() const { return m_oRelay; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntNamedEventListenerSettings const& _Settings() const { return GetSettingsAs<oCEntityCpntNamedEventListenerSettings>(); }
	oCTCallSafeSignal1<oCGameNamedEvent const&>* _GrabChannel() const;
	void _OnEntityNamedEvent(oCGameNamedEvent const& event);
	void _OnEventReceivedMsg(oCNativeUnion const&);

	oCMessageRelay m_oRelay;
	oIEntityCpnt* m_pTarget = nullptr;                                 // a sibling
	oCTCallSafeSignal1<oCGameNamedEvent const&>* m_pChannel = nullptr; // while subscribed
};
