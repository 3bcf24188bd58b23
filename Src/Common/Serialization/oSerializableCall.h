/*
 * Declares a call as a serializable object with an action to override, and a signal that lists
 * such calls by pointer. The signal reaches a call's overridable notifications through the
 * underscore methods, and offers its own pair for subclasses. It cannot be copied, since two lists
 * would then hold the same calls.
 */
#pragma once
// Serializable calls without arguments and the signal that owns and fires
// them; both are saved with the level.

#include "Serialization/oSerializer.h"

class oCSerializableCallSignal0;

class oISerializableCall0 : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oISerializableCall0, oISerializable, 8230)
public:
	bool Serialize(oISerializer& s) override;
	virtual void Call() = 0;
	virtual void AddedToSignal(oCSerializableCallSignal0 const&) {}
	virtual void RemovingFromSignal(oCSerializableCallSignal0 const&) {}
	void _AddedToSignal(oCSerializableCallSignal0 const& signal) { AddedToSignal(signal); }
	void _RemovingFromSignal(oCSerializableCallSignal0 const& signal) { RemovingFromSignal(signal); }

	bool m_bEnable = true;
};

class oCSerializableCallSignal0
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCSerializableCallSignal0, 8231)
public:
	oCSerializableCallSignal0() = default;
	oCSerializableCallSignal0(oCSerializableCallSignal0 const&) = delete;
	oCSerializableCallSignal0& operator=(oCSerializableCallSignal0 const&) = delete;
	// Frees the list only: owners that must free the calls call Clear first.
	virtual ~oCSerializableCallSignal0() = default;
	virtual bool Serialize(oISerializer& s, char const* name);
	virtual void AddedCall(oISerializableCall0&, bool) {}
	virtual void RemovingCall(oISerializableCall0&) {}

	void Call();
	oISerializableCall0* CreateCall(oIMetaClass const& meta);
	// The flag is only passed on to AddedCall: CreateCall gives true, CloneCall and PostLoad
	// false.
	void AddCall(oISerializableCall0& call, bool flag);
	oISerializableCall0* CloneCall(unsigned index);
	void DestroyCall(unsigned index);
	// Unlike DestroyCall, leaves the call alive and hands it to the caller.
	oISerializableCall0* _RemoveCall(unsigned index);
	void Clear();
	void PostLoad();

	oCTVector<oISerializableCall0*> const& GetCalls() const { return m_vpCalls; }

private:
	oCTVector<oISerializableCall0*> m_vpCalls;
};
