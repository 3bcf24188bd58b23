#pragma once
// Global resource references: static objects naming a resource that code
// loads when it needs it. Each joins a global list; the engine gives them
// their classes when the modules start and releases them when they stop.

#include "Kernel/Containers/oList.h"
#include "Resource/oLibrary.h"

class oIGlobalResourceRef : public oCTGlobalListNode<oIGlobalResourceRef>
{
public:
	oIGlobalResourceRef(unsigned int group, oCTStr<char> const& archiveId, oCTStr<char> const& path, oIMetaClass const* resourceClass,
		oCRscRequest const* request)
		: m_oRef(archiveId, path, resourceClass), m_uGroup(group), m_pRequest(request)
	{
	}
	virtual ~oIGlobalResourceRef() = default;
	oIGlobalResourceRef(oIGlobalResourceRef const&) = delete;
	oIGlobalResourceRef& operator=(oIGlobalResourceRef const&) = delete;

	virtual void Initialize() = 0;
	virtual void Destroy() = 0;
	virtual void Load() = 0;
	virtual void Load(oCRscRequest const& request) = 0;
	virtual void Unload() = 0;

	static void InitializeAll();
	static void TerminateAll();
	// Loads every non-empty reference of the group (with its own request when it has one).
	static void LoadAll(unsigned int group, oCRscRequest const& request);
	static void UnloadAll(unsigned int group);

	oCResourceRef m_oRef;
	unsigned int m_uGroup;
	oCRscRequest const* m_pRequest;
};

template <class T, unsigned int Group = 0>
class oCTGlobalResourceRef : public oIGlobalResourceRef
{
public:
	oCTGlobalResourceRef(oCTStr<char> const& archiveId, oCTStr<char> const& path, oIMetaClass const* resourceClass = nullptr,
		oCRscRequest const* request = nullptr)
		: oIGlobalResourceRef(Group, archiveId, path, resourceClass, request)
	{
	}
	void Initialize() override { m_oRef.SetResourceClass(oCTRegisterClass<T>::MetaClass()); }
	void Destroy() override { Unload(); }
	void Load() override { _Load(m_pRequest); }
	void Load(oCRscRequest const& request) override { _Load(&request); }
	void Unload() override { m_pResource.Clear(); }
	T* Get() const { return m_pResource.Get(); }

	oCTResourcePtr<T> m_pResource;

private:
	void _Load(oCRscRequest const* request)
	{
		oIMetaClass const* meta = oCTRegisterClass<T>::MetaClass();
		if (!meta)
			return;
		oCTResourcePtr<oIResource> ptr;
		_oLoadResourceByType(m_oRef, *meta, ptr, request);
		m_pResource = static_cast<T*>(ptr.Get());
	}
};
