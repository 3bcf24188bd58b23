/*
 * Creates runtimes from settings, binds the two, and lets a pool own the results.
 * CreateRuntimeInstance hands out a runtime that is already bound; the pool later takes it down in
 * a fixed order: hook, unbinding, destruction. The settings pointer in a runtime is borrowed, so
 * destroying a runtime leaves its record alone.
 */
#include "Basis/oRsSettings.h"

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"

void oIRsSettings::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oIRsSettings)

void oIRsRuntime::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oIRsRuntime)

oIRsRuntime* oIRsSettings::CreateRuntimeInstance() const
{
	oIMetaClass const* meta = GetRuntimeClass();
	oIMetaClass const* base = oCTRegisterClass<oIRsRuntime>::MetaClass();
	// The object's address is that of its oIRsRuntime part only for a kind of
	// oIRsRuntime, whose root it is.
	if (!meta || !base || !meta->IsKindOf(*base) || !meta->IsCreatable())
	{
		oReportError("Settings", "'%s' names no creatable runtime class", GetMetaClass() ? GetMetaClass()->GetName().GetPtr() : "?");
		return nullptr;
	}
	oIRsRuntime* runtime = static_cast<oIRsRuntime*>(meta->CreateObject());
	if (runtime)
		runtime->SetSettings(this);
	return runtime;
}

void oIRsRuntime::SetSettings(oIRsSettings const* settings)
{
	if (settings == m_pSettings)
		return;
	// Stored before the hooks run, so OnSettingsChanged reads the new record through GetSettings
	// and OnSettingsCleared already finds null there.
	m_pSettings = settings;
	if (settings)
		OnSettingsChanged();
	else
		OnSettingsCleared();
}

void oIRsRuntime::Destroy(oIRsRuntime* runtime)
{
	// The cast to void* yields the address of the whole object, whatever its class.
	if (runtime && runtime->GetMetaClass())
		runtime->GetMetaClass()->DestroyObject(dynamic_cast<void*>(runtime));
}

// --- pool --------------------------------------------------------------------------

void oCRsRuntimePool::Add(oIRsRuntime& runtime)
{
	// The hook runs before the append, so RuntimeAdd sees a pool that does not hold the runtime
	// yet.
	RuntimeAdd(runtime);
	m_vpRuntimes.AddCopy(&runtime);
}

bool oCRsRuntimePool::RemoveAndDelete(oIRsRuntime& runtime)
{
	if (!m_vpRuntimes.FindAndRemove(&runtime))
		return false;
	RuntimeRemove(runtime);
	runtime.SetSettings(nullptr);
	oIRsRuntime::Destroy(&runtime);
	return true;
}

void oCRsRuntimePool::Clear()
{
	// Taken out first: a hook that looks at the pool sees no destroyed runtime.
	oCTVector<oIRsRuntime*> runtimes;
	runtimes.Swap(m_vpRuntimes);
	for (oIRsRuntime* runtime : runtimes)
	{
		RuntimeRemove(*runtime);
		runtime->SetSettings(nullptr);
		oIRsRuntime::Destroy(runtime);
	}
}

bool oCRsRuntimePool::TraverseRuntimes(oIRsRuntimeTraverser& traverser) const
{
	for (oIRsRuntime* runtime : m_vpRuntimes)
		if (!traverser.OnRuntime(*runtime))
			return false;
	return true;
}
