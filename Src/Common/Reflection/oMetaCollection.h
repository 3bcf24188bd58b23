#pragma once
// Container metaclasses: every buffer and vector type used by a reflected
// member gets a metaclass made from its element type, below the common
// collection class; and the indexed fields through which editors reach the
// elements (the buffers' "Objects" property, fixed-size array attributes).
//
// Full ids: a buffer is (17615495, element), a vector (17615500, 8456,
// element) where 8456 names the basic allocator; a pointer element is
// written as the pointer meta type's id (8185867, const flag) followed by
// its target's full id.

#include "Kernel/Containers/oMap.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oRegisterMember.h"

struct oSCollectionIds
{
	enum : unsigned
	{
		CollectionBase = 17615494,
		Buffer = 17615495,
		Vector = 17615500,
		Array = 17615501,
		BasicAllocator = 8456,
		ObjectsProperty = 14683,
		Pair = 17615399,
		Map = 17615400,
		NodeList = 17615401,
		TinyNodeList = 17615497,
	};
};

// The registered class that stands for "any collection".
class oICollectionBase
{
public:
	static oIMetaClass* MetaClass();
};

// Builds a fixed array of N elements in place (arrays cannot be built by
// placement new of T[N] through one pointer cast otherwise).
template <class T, unsigned N>
struct oCTArrayHolder
{
	T m_aValues[N];
};

// Appends an element type's id as container full ids write it.
void _oAppendCollectionElementId(oCMetaTypeFullId& fullId, oIMetaType const& element);

class oIBufferMetaClass : public oCMetaClass
{
public:
	explicit oIBufferMetaClass(oIMetaType const& element);

	void AppendId(oCMetaTypeFullId& fullId) const override;
	void Initialize() override;
	void BuildFinalName() override;
	void CleanFinalName() override;

	oIMetaType const* GetObjectType() const { return m_pElement; }
	oIMetaField const* GetObjectField() const { return m_pObjectField; }

	// Registers the "Objects" property on every buffer metaclass (hook 3900).
	static void RegisterBufferObjectProperties();
	void _RegisterObjectProperty();

private:
	oIMetaType const* m_pElement;
	oIMetaField const* m_pObjectField = nullptr;
	bool m_bFinalName = false;
};

class oIVectorMetaClass : public oCMetaClass
{
public:
	oIVectorMetaClass(oIMetaType const& element, oIBufferMetaClass& buffer);

	void AppendId(oCMetaTypeFullId& fullId) const override;
	void Initialize() override;
	void BuildFinalName() override;
	void CleanFinalName() override;

	oIMetaType const* GetObjectType() const { return m_rBuffer.GetObjectType(); }
	oIMetaField const* GetObjectField() const { return m_rBuffer.GetObjectField(); }
	oIBufferMetaClass const& GetBufferMetaClass() const { return m_rBuffer; }

private:
	oIBufferMetaClass& m_rBuffer;
	bool m_bFinalName = false;
};

// The property of a buffer metaclass standing for its elements. A buffer
// (and a vector) begins with its 32-bit element count followed by the
// pointer to the elements.
class oIBufferObjectMetaProperty : public oIMetaProperty
{
public:
	void SetClass(oCMetaClass* owner) override;
	bool _IsIndexed() const override { return true; }
	unsigned _GetIndexMax(void const* buffer) const override;
	// Reads outside the count leave the variant as it was; writes outside it are refused.
	bool _GetValue(void* buffer, oCVariant& value, unsigned index, unsigned extra) const override;
	bool _SetValue(void* buffer, oCVariant const& value, unsigned index, unsigned extra) const override;
	bool HasGetter() const override { return true; }
	bool HasSetter() const override { return true; }
};

// Find or create the buffer / vector metaclass of an element type (after hook 7000).
oIBufferMetaClass* _oGrabBufferMetaClass(oIMetaType const& element);
// The typed object functions of one container type.
struct oSCollectionObjectFunctions
{
	oCMetaClass::oTConstructFunc m_pConstruct;
	oCMetaClass::oTCopyFunc m_pCopy;
	oCMetaClass::oTDestructFunc m_pDestruct;
};
oIVectorMetaClass* _oGrabVectorMetaClass(oIMetaType const& element, oSCollectionObjectFunctions const& functions);

template <class T>
struct oSTMetaTypeOf<oCTBuffer<T>>
{
	static oIMetaType const* Get()
	{
		static oIMetaType const* s_pType = nullptr;
		if (!s_pType)
			if (oIMetaType const* element = oSTMetaTypeOf<T>::Get(); element && element != oGetMetaClassMarker())
				s_pType = _oGrabBufferMetaClass(*element);
		return s_pType;
	}
	static oIMetaType const* Initialize()
	{
		oSTMetaTypeOf<T>::Initialize();
		return Get();
	}
};

template <class T>
struct oSTMetaTypeOf<oCTVector<T>>
{
	static oIMetaType const* Get()
	{
		static oIMetaType const* s_pType = nullptr;
		if (!s_pType)
			if (oIMetaType const* element = oSTMetaTypeOf<T>::Get(); element && element != oGetMetaClassMarker())
			{
				oCMetaClass::oTCopyFunc copy = nullptr;
				if constexpr (std::is_copy_constructible_v<T>)
					copy = &_oTCopyConstructObject<oCTVector<T>>;
				s_pType = _oGrabVectorMetaClass(*element, {&_oTDefaultConstructObject<oCTVector<T>>, copy, &_oTDestructObject<oCTVector<T>>});
			}
		return s_pType;
	}
	static oIMetaType const* Initialize()
	{
		oSTMetaTypeOf<T>::Initialize();
		return Get();
	}
};

static_assert(sizeof(oCTBuffer<int>) == 16, "a buffer is { 32-bit count; element pointer }");

// A collection metaclass that keeps the name and label it was given (maps,
// fixed arrays, node lists). Its full id is its class id followed by its
// element ids; arrays and tiny node lists put their count or index first.
class oICollectionMetaClass : public oCMetaClass
{
public:
	void SetName(oCTStr<char> const& name) override;
	void SetLabel(oCTStr<char> const& label) override;
	void Clear() override;
	void AppendId(oCMetaTypeFullId& fullId) const override;

	oCTString<char> const& GetBuiltName() const { return m_sBuiltName; }
	oCTString<char> const& GetBuiltLabel() const { return m_sBuiltLabel; }
	oIMetaType const* GetObjectType() const { return m_pElement; }

	void _SetElement(oIMetaType const* element, oIMetaType const* second, unsigned number, bool hasNumber);

private:
	oCTString<char> m_sBuiltName;
	oCTString<char> m_sBuiltLabel;
	oIMetaType const* m_pElement = nullptr;
	oIMetaType const* m_pSecond = nullptr;
	unsigned m_uNumber = 0;
	bool m_bHasNumber = false;
};

// The metaclass of a pair: "oCTPair<A, B>", "Pair of A and B".
class oIPairMetaClass : public oCMetaClass
{
public:
	oIPairMetaClass(oIMetaType const& first, oIMetaType const& second);
	void Clear() override;
	void AppendId(oCMetaTypeFullId& fullId) const override;

	oIMetaType const* GetFirstType() const { return m_pFirst; }
	oIMetaType const* GetSecondType() const { return m_pSecond; }
	oCTString<char> const& GetBuiltName() const { return m_sBuiltName; }
	oCTString<char> const& GetBuiltLabel() const { return m_sBuiltLabel; }

private:
	oCTString<char> m_sBuiltName;
	oCTString<char> m_sBuiltLabel;
	oIMetaType const* m_pFirst;
	oIMetaType const* m_pSecond;
};

// Initialisers of freshly constructed collection metaclasses: name, label,
// class id and super class as each kind has them.
void _oInitMapMetaClass(oICollectionMetaClass& meta, oIPairMetaClass const& pair);
void _oInitNodeListMetaClass(oICollectionMetaClass& meta, oIMetaType const& element);
void _oInitTinyNodeListMetaClass(oICollectionMetaClass& meta, oIMetaType const& element, unsigned index);
void _oInitArrayMetaClass(oICollectionMetaClass& meta, oIMetaType const& element, unsigned count, size_t size, size_t align);

// Find or create (and register) the pair, map or fixed-array metaclass of
// element types, with the typed object functions of the container.
oIPairMetaClass* _oGrabPairMetaClass(oIMetaType const& first, oIMetaType const& second, oSCollectionObjectFunctions const& functions,
	size_t size, size_t align);
oICollectionMetaClass* _oGrabMapMetaClass(oIPairMetaClass const& pair, oSCollectionObjectFunctions const& functions, size_t size,
	size_t align);
oICollectionMetaClass* _oGrabArrayMetaClass(oIMetaType const& element, unsigned count, oSCollectionObjectFunctions const& functions,
	size_t size, size_t align);

oICollectionMetaClass* _oGrabNodeListMetaClass(oIMetaType const& element, unsigned listIndex, oSCollectionObjectFunctions const& functions,
	size_t size, size_t align);
oICollectionMetaClass* _oGrabTinyNodeListMetaClass(oIMetaType const& element, unsigned index, oSCollectionObjectFunctions const& functions);

template <class C>
oSCollectionObjectFunctions _oGetCollectionObjectFunctions()
{
	oSCollectionObjectFunctions functions = {&_oTDefaultConstructObject<C>, nullptr, &_oTDestructObject<C>};
	if constexpr (std::is_copy_constructible_v<C>)
		functions.m_pCopy = &_oTCopyConstructObject<C>;
	return functions;
}

template <class A, class B>
struct oSTMetaTypeOf<oCTPair<A, B>>
{
	static oIMetaType const* Get()
	{
		static oIMetaType const* s_pType = nullptr;
		if (!s_pType)
		{
			oIMetaType const* first = oSTMetaTypeOf<A>::Get();
			oIMetaType const* second = oSTMetaTypeOf<B>::Get();
			if (first && second && first != oGetMetaClassMarker() && second != oGetMetaClassMarker())
				s_pType = _oGrabPairMetaClass(*first, *second, _oGetCollectionObjectFunctions<oCTPair<A, B>>(), sizeof(oCTPair<A, B>),
					alignof(oCTPair<A, B>));
		}
		return s_pType;
	}
	static oIMetaType const* Initialize()
	{
		oSTMetaTypeOf<A>::Initialize();
		oSTMetaTypeOf<B>::Initialize();
		return Get();
	}
};

template <class K, class V>
struct oSTMetaTypeOf<oCTMap<K, V>>
{
	static oIMetaType const* Get()
	{
		static oIMetaType const* s_pType = nullptr;
		if (!s_pType)
			if (oIMetaType const* pair = oSTMetaTypeOf<oCTPair<K, V>>::Get())
				s_pType = _oGrabMapMetaClass(*static_cast<oIPairMetaClass const*>(pair), _oGetCollectionObjectFunctions<oCTMap<K, V>>(),
					sizeof(oCTMap<K, V>), alignof(oCTMap<K, V>));
		return s_pType;
	}
	static oIMetaType const* Initialize()
	{
		oSTMetaTypeOf<oCTPair<K, V>>::Initialize();
		return Get();
	}
};

template <class T, unsigned N>
struct oSTMetaTypeOf<T[N]>
{
	static oIMetaType const* Get()
	{
		static oIMetaType const* s_pType = nullptr;
		if (!s_pType)
			if (oIMetaType const* element = oSTMetaTypeOf<T>::Get(); element && element != oGetMetaClassMarker())
				s_pType = _oGrabArrayMetaClass(*element, N, _oGetCollectionObjectFunctions<oCTArrayHolder<T, N>>(), sizeof(T[N]), alignof(T[N]));
		return s_pType;
	}
	static oIMetaType const* Initialize()
	{
		oSTMetaTypeOf<T>::Initialize();
		return Get();
	}
};

// Node lists link their members in place, so their metaclasses create and
// destroy lists but never copy one. A node list of list index N other than 0
// carries N in its full id (its members unlink through the N-th node).
template <class T, unsigned N>
struct oSTMetaTypeOf<oCTNodeList<T, N>>
{
	static oIMetaType const* Get()
	{
		static oIMetaType const* s_pType = nullptr;
		if (!s_pType)
			if (oIMetaType const* element = oSTMetaTypeOf<T>::Get(); element && element != oGetMetaClassMarker())
				s_pType = _oGrabNodeListMetaClass(*element, N,
					{&_oTDefaultConstructObject<oCTNodeList<T, N>>, nullptr, &_oTDestructObject<oCTNodeList<T, N>>},
					sizeof(oCTNodeList<T, N>), alignof(oCTNodeList<T, N>));
		return s_pType;
	}
	static oIMetaType const* Initialize()
	{
		oSTMetaTypeOf<T>::Initialize();
		return Get();
	}
};

// A singly linked list of T through its oCTTinyNode<T, K> base: one head pointer.
template <class T, unsigned K = 0>
class oCTTinyNodeList : public oCTinyNodeListBase
{
public:
	typedef oCTTinyNode<T, K> oCNode;

	T* GetFirstObject() const { return oCNode::FromNode(m_pHead); }
	static T* GetNextObject(T const* object) { return static_cast<oCNode const*>(object)->GetNextObject(); }
	void PushFirstObject(T* object) { PushFirst(static_cast<oCNode*>(object)); }
	void RemoveObject(T* object) { Remove(static_cast<oCNode*>(object)); }
};
static_assert(sizeof(oCTTinyNodeList<int>) == sizeof(void*), "a tiny node list is its head pointer");

template <class T, unsigned K>
struct oSTMetaTypeOf<oCTTinyNodeList<T, K>>
{
	static oIMetaType const* Get()
	{
		static oIMetaType const* s_pType = nullptr;
		if (!s_pType)
			if (oIMetaType const* element = oSTMetaTypeOf<T>::Get(); element && element != oGetMetaClassMarker())
				s_pType = _oGrabTinyNodeListMetaClass(*element, K,
					{&_oTDefaultConstructObject<oCTTinyNodeList<T, K>>, nullptr, &_oTDestructObject<oCTTinyNodeList<T, K>>});
		return s_pType;
	}
	static oIMetaType const* Initialize()
	{
		oSTMetaTypeOf<T>::Initialize();
		return Get();
	}
};

// A fixed-size array inside an object: its type is the element type, its
// offset that of element 0.
class oINativeArrayMetaAttribute : public oIMetaAttribute
{
public:
	explicit oINativeArrayMetaAttribute(unsigned count) : m_uCount(count) {}

	bool _IsIndexed() const override { return true; }
	unsigned _GetIndexMax(void const*) const override { return m_uCount; }
	bool _GetValue(void* object, oCVariant& value, unsigned index, unsigned extra) const override;
	bool _SetValue(void* object, oCVariant const& value, unsigned index, unsigned extra) const override;
	void GetChildren(void* object, oCTVector<oCRecSubject>& out) const override { _GetChildren(object, out); }

	unsigned GetCount() const { return m_uCount; }
	void _GetChildren(void* object, oCTVector<oCRecSubject>& out) const;

private:
	unsigned m_uCount;
};

template <class T>
class oCTNativeArrayMetaAttribute : public oINativeArrayMetaAttribute
{
public:
	explicit oCTNativeArrayMetaAttribute(unsigned count) : oINativeArrayMetaAttribute(count) { SetType(oSTMetaTypeOf<T>::Get()); }

	bool _SetValue(void* object, oCVariant const& value, unsigned index, unsigned extra) const override
	{
		if (!object || value.IsEmpty() || index >= GetCount())
			return false;
		static_cast<T*>(GetAddress(object, 0))[index] = *static_cast<T const*>(value.GetData());
		return true;
	}
};

template <class T, unsigned N>
oIMetaAttribute* oRegisterNativeArrayAttributeT(oCMetaClass& meta, unsigned id, oCTStr<char> const& name, size_t offset, T (*)[N])
{
	oIMetaAttribute* attribute = oNew<oCTNativeArrayMetaAttribute<T>>(N);
	__oRegisterAttribute(0, meta, *attribute, id, name, g_sCurrentCategory, offset);
	return attribute;
}

#define oREGISTER_ARRAY_ATTRIBUTE(meta, Class, member, id) \
	oRegisterNativeArrayAttributeT(meta, id, #member, oMEMBER_OFFSET(Class, member), \
		static_cast<std::remove_reference_t<decltype(std::declval<Class&>().member)>*>(nullptr))
