#pragma once
// Stored forms of references for the classes that hold them: a reference or
// typed reference is its two strings (oCResourceRef::Serialize); a vector of
// them takes the vector form ("Vector.Length", then each one); a fixed array
// of typed references stores its length as "Array.Length", then each one.
//
//     oCTResourceRef<oCTexture> m_arTextures[4];
//     oSTSerialize<decltype(m_arTextures)>::Serialize(s, m_arTextures, "m_arTextures");

#include "Resource/oLibrary.h"
#include "Serialization/oSerializer.h"

template <>
struct oSTSerialize<oCResourceRef>
{
	static bool Serialize(oISerializer& s, oCResourceRef& v, char const* name) { return v.Serialize(s, name); }
};

template <class T>
struct oSTSerialize<oCTResourceRef<T>>
{
	static bool Serialize(oISerializer& s, oCTResourceRef<T>& v, char const* name)
	{
		// A reference read anew no longer names what its pointer holds.
		if (!s.IsSaving())
			v.Unload();
		return v.Serialize(s, name);
	}
};

// A read of more elements than the array holds fails (they would be
// dropped); a shorter stored array leaves the remaining elements empty.
bool _oSerializeArrayLength(oISerializer& s, unsigned capacity, unsigned& count);

template <class T, size_t N>
struct oSTSerialize<oCTResourceRef<T>[N]> {
	static bool Serialize(oISerializer & s, oCTResourceRef<T>(&v)[N], char const* name)
	{
		unsigned count = unsigned(N);
		if (!_oSerializeArrayLength(s, unsigned(N), count))
			return false;
		for (unsigned i = 0; i < unsigned(N); ++i)
		{
			if (i >= count)
			{
				v[i].Unload();
				v[i].Clear();
				continue;
			}
			if (!oSTSerialize<oCTResourceRef<T>>::Serialize(s, v[i], nullptr))
				return false;
		}
		return true;
	}
};
