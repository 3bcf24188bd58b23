#pragma once
// Small abstract bases of the serializable hierarchy.

#include "Serialization/oSerializer.h"

class oCVariant;

// The stored-name target of data that named it "oIObject".
class oIApiObject : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIApiObject, oISerializable, 126890)
		oREFLECTED_ABSTRACT
		public : void* m_pApiData = nullptr;
};

class oICollection : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oICollection, oISerializable, 6728412)
		oREFLECTED_ABSTRACT
		public : virtual unsigned GetCollectionLength() const { return 0; }
	virtual oIMetaClass const* TryGetCollectionElementClass() const { return nullptr; }
	virtual oIMetaType const* GetCollectionElementType() const = 0;
	virtual void GetCollectionElement(int index, oCVariant& out) const {}
	// Data stored before the collection base existed names oISerializable 1.0 here.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
};
