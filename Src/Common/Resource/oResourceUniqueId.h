#pragma once
// oCResourceUniqueId: a resource reference paired with a unique id, so a
// resource keeps its identity when its file is renamed or moved.
//
//     oCResourceUniqueId id;
//     id.SetupNew(oCResourceRef("Levels", "Crypt.level.ot")); // a new unique id
//     id.Serialize(serializer, "Id");  // version 1, the reference, the id

#include "Kernel/Hashes/oUniqueId.h"
#include "Resource/oResourceRef.h"
#include "Serialization/oSerializer.h"

class oCResourceUniqueId
{
public:
	static constexpr unsigned c_uClassId = 105465753;

	oCResourceUniqueId() = default;
	oCResourceUniqueId(oCResourceRef const& ref, oCUniqueId const& id) : m_oRef(ref), m_oId(id) {}

	// Both the reference and the id are null.
	bool IsNull() const { return m_oRef.IsEmpty() && m_oId.IsNull(); }
	// A newly generated id for the reference.
	void SetupNew(oCResourceRef const& ref);
	void SetNull();
	// "(Empty)" for an empty reference, else archive id "/" path.
	void BuildLabel(oCTString<char>& out) const;
	// Version (1, read and dropped), the reference, the unique id.
	bool Serialize(oISerializer& s, char const* name = nullptr);

	bool operator==(oCResourceUniqueId const& o) const { return m_oRef == o.m_oRef && m_oId == o.m_oId; }
	bool operator!=(oCResourceUniqueId const& o) const { return !(*this == o); }

	oCResourceRef m_oRef;
	oCUniqueId m_oId;
};

// The element form inside stored vectors.
template <>
struct oSTSerialize<oCResourceUniqueId>
{
	static bool Serialize(oISerializer& s, oCResourceUniqueId& v, char const* name) { return v.Serialize(s, name); }
};
