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

#include "Kernel/oVector.h"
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
	};
};

// The registered class that stands for "any collection".
class oICollectionBase
{
public:
	static oIMetaClass* MetaClass();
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

#define oREGISTER_ARRAY_ATTRIBUTE(meta, Class, member, id)                                        \
	oRegisterNativeArrayAttributeT(meta, id, #member, oMEMBER_OFFSET(Class, member),               \
		static_cast<std::remove_reference_t<decltype(std::declval<Class&>().member)>*>(nullptr))
