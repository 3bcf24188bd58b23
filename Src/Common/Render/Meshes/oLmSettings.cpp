/*
 * Registers the lightmap settings record with reflection and stores it as the list of its
 * registered attributes. Two routes end in the same field serializer: the adapter added in
 * StaticConstructor serves a record held as an attribute of another class, and Serialize serves a
 * record stored alone. Both walk what StaticConstructor registered, so a new member is saved only
 * once it has an attribute of its own there.
 */
#include "Render/Meshes/oLmSettings.h"

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaAdapter.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Reflection/oSubject.h"
#include "Reflection/oVariant.h"
#include "Serialization/oReflectionSerialization.h"

namespace
{
	// Stores a settings record held as an attribute of another class.
	class oCLmSettingsFieldsAccess : public oITextSerializationAccess
	{
	public:
		bool Serialize(oISerializer& s, oCSubject const& subject, char const*) const override
		{
			return oReflectionSerialization::SerializeFields(s, subject);
		}
	};
}

void oCLmSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_ATTRIBUTE(meta, oCLmSettings, m_bAmbientOc, 51039507);
	oREGISTER_ATTRIBUTE(meta, oCLmSettings, m_bGlobalIllum, 9373201);
	oREGISTER_ATTRIBUTE(meta, oCLmSettings, m_fGiEmissiveFactor, 9373202);
	oREGISTER_ATTRIBUTE(meta, oCLmSettings, m_fGiDistanceMax, 9373203);
	oREGISTER_ATTRIBUTE(meta, oCLmSettings, m_fLumelRatio, 9373204);
	oREGISTER_ATTRIBUTE(meta, oCLmSettings, m_uGiPassCount, 9373205);
	oREGISTER_ATTRIBUTE(meta, oCLmSettings, m_fAoDistanceMax, 51039486);
	oREGISTER_ATTRIBUTE(meta, oCLmSettings, m_fAoContrast, 51042378);
	oREGISTER_ATTRIBUTE(meta, oCLmSettings, m_uAoRaysCount, 51042379);
	meta.AddMetaAdapter(*oNew<oCTMetaAdapterImpl<oITextSerializationAccess, oCLmSettingsFieldsAccess>>(), nullptr,
		oIMetaItem::GetNewDynamicId(), oCTStr<char>());
}

bool oCLmSettings::Serialize(oISerializer& s)
{
	oIMetaClass const* meta = GetMetaClass();
	// Without a metaclass there is no attribute list to walk, so this fails before anything passes
	// through the serializer.
	if (!meta)
		return false;
	oCVariant const value(this, *meta, false);
	return oReflectionSerialization::SerializeFields(s, oCSubject(value, meta->GetDefaultAspect(), 0));
}

oREGISTER_CLASS(oCLmSettings)
