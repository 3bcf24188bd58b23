#pragma once
// Serialization driven by reflection: the text-serialization access adapter
// of a type, the self-describing field list of a class's saved attributes,
// and the stored forms of variants and full type ids.

#include "Reflection/oMetaAdapter.h"
#include "Serialization/oSerializer.h"

class oCSubject;
class oCVariant;
class oIMetaField;
class oIMetaAttribute;

class oITextSerializationAccess
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oITextSerializationAccess, 1856090)
	oREFLECTED_KIND_ONLY public : virtual ~oITextSerializationAccess() = default;
	// Writes the subject's value, or fills it when reading.
	virtual bool Serialize(oISerializer& s, oCSubject const& subject, char const* name) const = 0;
};

// Declared for binary-specific forms; nothing implements it.
class oIBinarySerializationAccess
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIBinarySerializationAccess, 1856091)
	oREFLECTED_KIND_ONLY public : virtual ~oIBinarySerializationAccess() = default;
};

// The text-serialization access of a type (adapters of the type and its
// super classes), or null.
oITextSerializationAccess const* oFindTextSerializationAccess(oIMetaType const& type);

namespace oReflectionSerialization
{
	bool SerializeFields(oISerializer& s, oCSubject const& subject);
	bool SaveFields(oISerializer& s, oCSubject const& subject);
	bool SaveField(oISerializer& s, oCSubject const& subject, oIMetaField const& field);
	bool LoadFields(oISerializer& s, oCSubject const& subject);
	bool LoadField(oISerializer& s, oCSubject const& subject);
	bool LoadAttributeValues(oISerializer& s, oIMetaAttribute const& attribute, void* object, unsigned storedCount);
	bool LoadDummyValues(oISerializer& s, oIMetaType const& type, unsigned count);
} // namespace oReflectionSerialization

template <>
struct oSTSerialize<oCMetaTypeFullId>
{
	static bool Serialize(oISerializer& s, oCMetaTypeFullId& id, char const* name);
};

template <>
struct oSTSerialize<oCVariant>
{
	static bool Serialize(oISerializer& s, oCVariant& v, char const* name);
};
