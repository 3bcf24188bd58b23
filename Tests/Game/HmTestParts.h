#pragma once
// Parts of terrains for the terrain tests: objects a terrain owns come
// from the class registry, which also destroys them.

#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

template <class T>
T* oHmNewOwned()
{
	return static_cast<T*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<T>::MetaClass()));
}
