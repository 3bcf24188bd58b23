/*
 * A game call that sets a multi-state store to the index it holds: Call looks the store up through
 * its pointer, passes on the index and the apply-now flag, and does nothing when no store is
 * found.
 */
#include "Engine/Saves/oMultiStateCall.h"

#include "Engine/Saves/oStateStores.h"
#include "Reflection/oMetaClass.h"

void oCMultiStateCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Progress modify"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_progressstore.png"));
	meta.SetHelp(oCTStrLiteral<char>("Modifies save game progress"));
}
oREGISTER_CLASS(oCMultiStateCall)

oCMultiStateCall::oCMultiStateCall()
	: m_pStore(*this, oSGoPtrContext::Default)
{
}

oCMultiStateStoreGo* oCMultiStateCall::GetStore() const
{
	return static_cast<oCMultiStateStoreGo*>(m_pStore.TestResolve());
}

void oCMultiStateCall::Call()
{
	if (oCMultiStateStoreGo* store = GetStore())
		store->SetCurrentState(m_uStateIndex, m_bApplyNow);
}

bool oCMultiStateCall::Serialize(oISerializer& s)
{
	// The chain stops at the first part that fails.
	return oIGameCall::Serialize(s) && m_pStore.Serialize(s, "m_pStore") && s.Serialize(m_uStateIndex, "m_uStateIndex") &&
		   s.Serialize(m_bApplyNow, "m_bApplyNow");
}
