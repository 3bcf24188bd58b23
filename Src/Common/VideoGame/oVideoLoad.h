#pragma once
// The video module's synchronous loads: a resource loaded now through its
// class's library (the default request), and whether what came back can be
// used (loaded, not the library's default stand-in).
//
//     oCTResourcePtr<oCVideo> video = oVideoLoadNow(m_rrVideo);
//     if (!oVideoIsUsable(video.Get())) ...

#include "Resource/oLibrary.h"
#include "Resource/oResource.h"

template <class T>
oCTResourcePtr<T> oVideoLoadNow(oCTResourceRef<T>& ref)
{
	oLoadTypedResourceRef(ref);
	oCTResourcePtr<T> loaded = ref.m_pResource;
	ref.Unload();
	return loaded;
}

inline bool oVideoIsUsable(oIResource const* resource)
{
	return resource && resource->GetResourceState() == oIResource::ELoadState::Loaded && !resource->IsDefaultLoaded();
}
