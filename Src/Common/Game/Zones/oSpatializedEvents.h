#pragma once
// Spatialised events: a named message sent from a point to every receiver
// within a radius of it, without attenuation.
//
//     oCSpatiatializedEventGameCall& shout = ...;   // in any object's signal
//     shout.m_sMessage = "Bell"; shout.m_fRadius = 20.f;
//     oCSpatiatializedEventReceiverGo& ear = ...;   // placed in a level
//     ear.m_sMessageFilter = "Bell";                // empty: hears every message
//
// The call sends from the position of the record that fired it, or from its
// force-position object's current position when that one resolves. A
// receiver hears when it lies within the radius (its distance equal to the
// radius included) and the message passes its filter (an empty message
// passes every filter); its signal then fires with the event's position.
// Only receivers of exactly the receiver class hear, in the scene's object
// order: each scene keeps its receivers in that order, refreshed when one
// registers or unregisters, so an event does not walk every object.
//
// Stored forms (1.0): receiver: the game object, filter, signal, position,
// radius (which only sizes its debug sphere); call: the game call, message,
// radius, force-position pointer. Main thread only; neither is copyable.

#include "Engine/Calls/oGameCall.h"
#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Objects/oGameObject.h"

class oCSpatiatializedEventReceiverGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCSpatiatializedEventReceiverGo, oCGameObject, 202310629)
public:
	oCSpatiatializedEventReceiverGo() = default;
	oCSpatiatializedEventReceiverGo(oCSpatiatializedEventReceiverGo const&) = delete;
	oCSpatiatializedEventReceiverGo& operator=(oCSpatiatializedEventReceiverGo const&) = delete;
	~oCSpatiatializedEventReceiverGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	// The base drawing, then a sphere of m_fRadius at the position.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	oCVec3 GetInitialPos() const override { return m_v3Position; }
	void SetInitialPos(oCVec3 const& pos) override { m_v3Position = pos; }

	// Offers one event; true when it was heard (the signal fired).
	bool OnMessage(oCVec3 const& position, float radius, oCTStr<char> const& message);

	oCTString<char> m_sMessageFilter;
	oCGameCallSignal m_oSignal{*this};
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f); // metres
	float m_fRadius = 1.f;                       // metres, drawing only

private:
	void _Unlist();

	oCGameScene* m_pListedScene = nullptr; // the scene whose receiver list holds us
};

class oCSpatiatializedEventGameCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCSpatiatializedEventGameCall, oIGameCall, 202310188)
public:
	oCSpatiatializedEventGameCall() = default;

	bool Serialize(oISerializer& s) override;
	// The message.
	void BuildShortName(oCTString<char>& out) const override { out += m_sMessage; }
	void Call() override;
	void OnGameRegister() override { m_pForcePosition._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration); }
	void OnGameUnregister() override { m_pForcePosition.Unresolve(); }
	void OnPostGameRegister() override { m_pForcePosition.SceneChanged(); }

	// Sends from position: every receiver of the scene in its order is offered
	// the event. The number that heard it.
	unsigned Send(oCGameScene& scene, oCVec3 const& position) const;

	oCTString<char> m_sMessage;
	float m_fRadius = 1.f; // metres
	oCTGoPtr<oCGameObject> m_pForcePosition{*this, oSGoPtrContext::Default};
};
