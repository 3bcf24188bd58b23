#pragma once
// oCDrawPrimitiveInserter: the inserter a primitive list is handed where a
// pass takes no primitives of its own (the debug-draw pass draws through its
// immediate renderer). It names the list and the primitive it stands for
// and inserts nothing:
//
//     oCTVector<oCDrawPrimitiveRef> refs;
//     oCDrawPrimitiveInserter inserter(refs, primitive);
//     inserter.Insert(other, userData);    // refs and primitive unchanged

#include "Kernel/Containers/oVector.h"

class oCDrawPrimitive;

// A primitive held in a list by address, with its owner's data.
struct oCDrawPrimitiveRef
{
	oCDrawPrimitive const* m_pPrimitive = nullptr;
	void* m_pUserData = nullptr;
};

class oCDrawPrimitiveInserter
{
public:
	oCDrawPrimitiveInserter(oCTVector<oCDrawPrimitiveRef>& refs, oCDrawPrimitive const& primitive)
		: m_raRefs(refs), m_rPrimitive(primitive)
	{
	}

	void Insert(oCDrawPrimitive const&, void*) {}

	oCTVector<oCDrawPrimitiveRef>& GetRefs() const { return m_raRefs; }
	oCDrawPrimitive const& GetPrimitive() const { return m_rPrimitive; }

private:
	oCTVector<oCDrawPrimitiveRef>& m_raRefs;
	oCDrawPrimitive const& m_rPrimitive;
};
