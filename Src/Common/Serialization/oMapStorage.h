#pragma once
// oIMapStorage: the serializable form of a key-to-value map. oCTMapStorage<K, V>
// is an engine map that stores itself as its entry count followed by each
// entry's "Key" and "Value", in the map's order.

#include "Kernel/Containers/oMap.h"
#include "Serialization/oSerializer.h"

class oIMapStorage : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIMapStorage, oISerializable, 32651106)
public:
	// Data stored under an older map storage's class name is read as this class.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
};

template <class K, class V>
class oCTMapStorage : public oCTMap<K, V>, public oIMapStorage
{
public:
	typedef oCTMap<K, V> oCMap;

	bool Serialize(oISerializer& s) override
	{
		if (!oIMapStorage::Serialize(s))
			return false;
		if (s.IsSaving())
		{
			unsigned count = this->GetLength();
			if (!s.Serialize(count, ""))
				return false;
			for (typename oCMap::oCTIterator it = this->begin(); !it.IsEnd(); ++it)
				if (!oSTSerialize<K>::Serialize(s, it->first, "Key") || !oSTSerialize<V>::Serialize(s, it->second, "Value"))
					return false;
			return true;
		}
		// A partly read map is never kept: a failed entry empties it.
		this->Clear();
		unsigned count = 0;
		if (!s.Serialize(count, ""))
			return false;
		for (unsigned i = 0; i < count; ++i)
		{
			typename oCMap::oCPair& pair = this->InsertLast();
			if (!oSTSerialize<K>::Serialize(s, pair.first, "Key") || !oSTSerialize<V>::Serialize(s, pair.second, "Value"))
			{
				this->Clear();
				return false;
			}
		}
		return true;
	}
};
