#pragma once
// oCGfxId: the key of every shader parameter (a uniform of a GLSL program, a
// value of a material or of a per-object override). It keeps the name as
// text and a 32-bit id computed from it; every comparison and every sorted
// look-up uses the id alone, the name serves display, storage and the
// matching of GLSL uniform names.
//
//     static oCGfxId const s_oDiffuse("u_Diffuse");   // built once, reused
//     set.SetParamTexture(s_oDiffuse, texture);
//
// The id is the hash id of the kernel (oCHashId::BuildId without case
// folding): "abc" gives 0x32C40A2D, an empty name (or one starting with the
// terminator) gives 0.

#include <cstdint>

#include "Kernel/Strings/oString.h"

class oISerializer;

class oCGfxId
{
public:
	oCGfxId() = default;
	// A literal whose first character is the terminator is the empty name.
	oCGfxId(char const* name) { SetName(oCTStr<char>(name)); }
	explicit oCGfxId(oCTStr<char> const& name) { SetName(name); }

	static uint32_t BuildId(oCTStr<char> const& name);
	void SetName(oCTStr<char> const& name);
	void Clear();

	uint32_t GetId() const { return m_uId; }
	oCTString<char> const& GetName() const { return m_sName; }

	// Version word 0 (read and dropped), the name, then the id, all unnamed.
	// A read keeps the stored id as it stands, matching the name or not.
	bool Serialize(oISerializer& s, char const* fieldName = nullptr);

	bool operator==(oCGfxId const& o) const { return m_uId == o.m_uId; }
	bool operator!=(oCGfxId const& o) const { return m_uId != o.m_uId; }
	bool operator<(oCGfxId const& o) const { return m_uId < o.m_uId; }

	uint32_t m_uId = 0;
	oCTString<char> m_sName;
};
