#pragma once
// Metaclasses of typed game-object pointers: every oCTGoPtr<T> value type gets
// one whose full id is (17615506, class id of T), named "oCTGoPtr<T's name>"
// and labelled "Pointer to <T's label>", below the oIGoPtr metaclass and of
// every kind oIGoPtr is. It creates, copies and destroys oCTGoPtrImpl<T>
// values; a copy keeps type, owner and name, unresolved.
//
//     oIMetaType const* type = oSTMetaTypeOf<oCTGoPtrImpl<oCDoor>>::Get();

#include "Engine/Pointers/oGoPtr.h"
#include "Reflection/oMetaClass.h"

class oIGoPtrMetaClass : public oCMetaClass
{
public:
	static constexpr unsigned c_uClassId = 17615506;

	static void Init(oIGoPtrMetaClass& meta, unsigned targetClassId);
	static void StaticConstructor(oIMetaClass& meta);

	void AppendId(oCMetaTypeFullId& fullId) const override;
	void BuildFinalName() override;
	bool IsKindOf(oIMetaType const& other) const override;
	// Those of oIGoPtr's metaclass: every pointer type shows and adapts alike.
	oIMetaAspect const* GetDefaultAspect() const override;
	oIMetaAdapter const* FindAdapter(oIMetaClass const& api, oIMetaAspect const& aspect, bool recursive) const override;

	oIMetaClass const* GetTargetClass() const { return m_pTargetClass; }
	oIMetaClass const* GetPointedGoClass() const { return m_pTargetClass; }
	unsigned GetTargetClassId() const { return m_uTargetClassId; }

private:
	void _NameAfterTargetClass();

	oIMetaClass const* m_pTargetClass = nullptr;
	unsigned m_uTargetClassId = 0;
};

struct oSGoPtrObjectFunctions
{
	size_t m_uSize;
	size_t m_uAlign;
	oCMetaClass::oTConstructFunc m_pConstruct;
	oCMetaClass::oTCopyFunc m_pCopy;
	oCMetaClass::oTDestructFunc m_pDestruct;
};

// Finds or makes the metaclass of pointers to the class made by
// initializeTargetClass, and stores it in meta.
oIMetaClass* _oInitializeGoPtrMetaClass(oIMetaClass*& meta, unsigned targetClassId, oIMetaClass* (*initializeTargetClass)(),
	oSGoPtrObjectFunctions const& functions);

template <class T>
class oCTGoPtrMetaClass
{
public:
	static inline oIMetaClass* ms_pMetaClass = nullptr;
	static oIMetaClass* MetaClass() { return ms_pMetaClass; }
	static oIMetaClass* InitializeMetaClass()
	{
		typedef oCTGoPtrImpl<T> Ptr;
		return _oInitializeGoPtrMetaClass(ms_pMetaClass, T::c_uClassId, &oCTRegisterClass<T>::InitializeMetaClass,
			{sizeof(Ptr), alignof(Ptr), &_oTDefaultConstructObject<Ptr>, &_oTCopyConstructObject<Ptr>, &_oTDestructObject<Ptr>});
	}
};

// Made on first demand once the target class exists.
template <class T>
struct oSTMetaTypeOf<oCTGoPtrImpl<T>>
{
	static oIMetaType const* Get()
	{
		if (!oIsMetaClassReady(oCTGoPtrMetaClass<T>::MetaClass()) && oIsMetaClassReady(oCTRegisterClass<T>::MetaClass()))
			oCTGoPtrMetaClass<T>::InitializeMetaClass();
		return oCTGoPtrMetaClass<T>::MetaClass();
	}
	static oIMetaType const* Initialize() { return oCTGoPtrMetaClass<T>::InitializeMetaClass(); }
};
