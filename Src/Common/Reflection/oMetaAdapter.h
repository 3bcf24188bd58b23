#pragma once
// Typed adapters: an adapter serves one access interface Api.
//
//     oCTMetaAdapterImpl<Api, Impl>: contains one Impl (which implements Api)
//         and answers it as the interface object;
//     oITMetaAdapterImpl<Api, Base>: the adapter is itself the access object
//         (Base is Api or a class implementing it); a subclass overrides the
//         access operations.

#include "Reflection/oMetaMember.h"
#include "Reflection/oRegisterClass.h"

template <class Api>
class oITMetaAdapter : public oIMetaAdapter
{
public:
	oIMetaClass const* GetApiMetaClass() const override { return oCTRegisterClass<Api>::MetaClass(); }
};

template <class Api, class Impl>
class oCTMetaAdapterImpl : public oITMetaAdapter<Api>
{
public:
	template <class... Args>
	explicit oCTMetaAdapterImpl(Args&&... args) : m_oImpl(static_cast<Args&&>(args)...)
	{
	}
	void* GetApiPtr() const override { return static_cast<Api*>(const_cast<Impl*>(&m_oImpl)); }
	Impl& GrabImpl() { return m_oImpl; }
	Impl const& GetImpl() const { return m_oImpl; }

private:
	Impl m_oImpl;
};

template <class Api, class Base = Api>
class oITMetaAdapterImpl : public oITMetaAdapter<Api>, public Base
{
public:
	void* GetApiPtr() const override { return static_cast<Api*>(const_cast<oITMetaAdapterImpl*>(this)); }
};
