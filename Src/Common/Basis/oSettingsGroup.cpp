/*
 * Owns a list of settings records and keeps a runtime pool in step with it by index. Adding,
 * deleting or cloning a record changes only the list; the pool follows at the next
 * SynchronizeRuntimePool, which rebinds the runtimes in place or builds them anew. Reading
 * replaces the whole list.
 */
#include "Basis/oSettingsGroup.h"

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oRegisterMember.h"

void oIRsSettingsGroup::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oIRsSettingsGroup, m_vpSettings, c_uSettingsAttributeId)
	->SetLabel(oCTStrLiteral<char>("Settings list"));
}
oREGISTER_CLASS(oIRsSettingsGroup)

void oIRsSettingsGroup::AddSetting(oIRsSettings& settings)
{
	oASSERT(!GetSettingsBaseClass() || (settings.GetMetaClass() && settings.GetMetaClass()->IsKindOf(*GetSettingsBaseClass())));
	m_vpSettings.AddCopy(&settings);
}

bool oIRsSettingsGroup::DeleteSetting(oIRsSettings& settings)
{
	if (!m_vpSettings.FindAndRemove(&settings))
		return false;
	oISerializable::DestroyObject(&settings);
	return true;
}

oIRsSettings* oIRsSettingsGroup::CloneSetting(oIRsSettings& settings)
{
	oISerializable* copy = nullptr;
	if (!oISerializable::CloneObject(settings, copy))
		return nullptr;
	// A copy of another kind never enters the list, so it is destroyed here.
	oIRsSettings* clone = dynamic_cast<oIRsSettings*>(copy);
	if (!clone)
	{
		oISerializable::DestroyObject(copy);
		return nullptr;
	}
	AddSetting(*clone);
	return clone;
}

void oIRsSettingsGroup::Clear()
{
	for (oIRsSettings* settings : m_vpSettings)
		oISerializable::DestroyObject(settings);
	m_vpSettings.Clear();
}

bool oIRsSettingsGroup::SynchronizeRuntimePool(oCRsRuntimePool& pool) const
{
	// A reference, not a copy: after a rebuild it shows the pool's new runtimes, which the
	// rebinding loop at the end relies on.
	oCTVector<oIRsRuntime*> const& runtimes = pool.GetRuntimes();
	unsigned const count = m_vpSettings.GetLength();
	bool same = runtimes.GetLength() == count;
	// Take two records naming runtime classes A and B, and a pool holding A and C: same turns
	// false at i = 1 and the pool is rebuilt. A null record also forces the rebuild, which then
	// fails and leaves the pool empty.
	for (unsigned i = 0; same && i < count; ++i)
		same = m_vpSettings[i] && m_vpSettings[i]->GetRuntimeClass() == runtimes[i]->GetMetaClass();
	if (!same)
	{
		pool.Clear();
		for (oIRsSettings* settings : m_vpSettings)
		{
			oIRsRuntime* runtime = settings ? settings->CreateRuntimeInstance() : nullptr;
			if (!runtime)
			{
				pool.Clear();
				return false;
			}
			pool.Add(*runtime);
		}
	}
	// After a rebuild each runtime is already bound to its record, so the base SetSettings returns
	// at once; a kept runtime hears OnSettingsChanged only if its record differs.
	for (unsigned i = 0; i < count; ++i)
		runtimes[i]->SetSettings(m_vpSettings[i]);
	return true;
}

bool oIRsSettingsGroup::SynchronizeRuntimePoolOfFamily(oCRsRuntimePool& pool, oIMetaClass const& family, char const* layer) const
{
	bool ok = SynchronizeRuntimePool(pool);
	for (unsigned i = 0; ok && i < pool.GetLength(); ++i)
		ok = pool.GetRuntimes()[i]->GetMetaClass()->IsKindOf(family);
	if (ok)
		return true;
	oReportError(layer, "an effect's %s could not be built", GetMetaClass()->GetLabel().GetPtr());
	pool.Clear();
	return false;
}

bool oIRsSettingsGroup::Serialize(oISerializer& s)
{
	if (!s.IsSaving())
		Clear();
	if (!oISerializable::Serialize(s) || !oSerializeOwnedPtrVector(s, m_vpSettings, "m_vpSettings"))
		return false;
	if (s.IsSaving())
		return true;
	// A refused read is undone by the reader, which destroys what it created.
	oIMetaClass const* base = GetSettingsBaseClass();
	for (oIRsSettings* settings : m_vpSettings)
		if (!settings || (base && !settings->GetMetaClass()->IsKindOf(*base)))
		{
			oReportError("Settings", "a settings list of '%s' holds %s", GetMetaClass()->GetName().GetPtr(),
				settings ? "a record of another kind" : "an empty record");
			return false;
		}
	return true;
}
