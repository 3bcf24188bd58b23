/*
 * Maps property-grid field ids to flag indices, writes the stored form of a flag set and, at
 * shut-down, calls Shutdown on each listed manager.
 */
#include "Basis/oFlagsMgr.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oSubject.h"
#include "Serialization/oSerializer.h"

oREGISTER_CLASS(oCFlagSet)

void oCFlagSet::StaticConstructor(oCMetaClass&)
{
}

unsigned oCFlagSet::FieldIdToFlagIndex(unsigned fieldId)
{
	// Unsigned wrap-around lets one comparison check both ends: 0x110C8346 gives 5, while
	// 0x110C8340 wraps to 0xFFFFFFFF and is rejected.
	unsigned const index = fieldId - c_uFirstFlagFieldId;
	return index < 32 ? index : c_uNoFlag;
}

unsigned oCFlagSet::FieldIdToFlagIndex(oCRecSubject const& subject)
{
	oIMetaField const* field = subject.GetField();
	return field ? FieldIdToFlagIndex(field->GetId()) : c_uNoFlag;
}

bool oIFlagsMgr::SerializeFlags(oISerializer& s, oCFlagSet& set, char const*, char const*) const
{
	unsigned head = 0;
	unsigned flags = set.GetValue();
	unsigned named = 0;
	unsigned tail = 0;
	if (!s.Serialize(head, nullptr) || !s.Serialize(flags, nullptr))
		return false;
	s.AddDebug(c_sDebugMarker);
	if (!s.Serialize(named, "") || !s.Serialize(tail, nullptr))
		return false;
	// The set changes only after the trailing words have been read, so a truncated record leaves
	// it alone.
	if (!s.IsSaving())
		set.SetValue(flags);
	return true;
}

void _oCleanupFlagsMgr(bool start)
{
	if (start)
		return;
	if (oIFlagsMgr::oCList* list = oIFlagsMgr::GetGlobalList())
		for (oIFlagsMgr* mgr : *list)
			mgr->Shutdown();
}

static oCGlobalFunction s_oCleanupFlagsMgrHook(&_oCleanupFlagsMgr, oStartup::c_uFlagManagers, "_oCleanupFlagsMgr");
