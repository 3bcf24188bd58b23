#pragma once
// Parts of the heroes' fight tests: component settings made by their
// class, and a positioning-node detector that sees every node within range
// of its entity.

#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/Positioning/oGpnDetectorTraversers.h"
#include "Reflection/oRegisterClass.h"

template <class T>
inline T* oFightNew(char const* name)
{
	T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
	s->SetName(oCTStr<char>(name));
	return s;
}

inline oCEntityCpntGpnDetectorSettings* oFightDetector(char const* name, float range)
{
	auto* d = oFightNew<oCEntityCpntGpnDetectorSettings>(name);
	auto* t = oCTRegisterClass<oCGpnDetectorAroundPositionTraverserSettings>::MetaClass()
				  ->CreateObjectPtrT<oCGpnDetectorAroundPositionTraverserSettings>();
	d->AddTraverser(*t);
	t->m_oMaxDistance.GrabDefaultValue().SetValue(range);
	return d;
}
