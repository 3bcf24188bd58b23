/*
 * Builds the metaclasses of container types (buffers, vectors, pairs, maps, arrays and node lists)
 * from the metatypes of their elements. The _oGrab functions work alike: they compose the
 * container's full id, ask the lister for a class with that id, and otherwise create, register and
 * initialise one. The id composed for the look-up has to match, part by part, what the new class's
 * AppendId writes; otherwise a later request would miss the existing class. A vector rests on the
 * buffer metaclass of the same element, which is its superclass and the source of its element
 * type.
 */
#include "Reflection/oMetaCollection.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Reflection/oCollectionAccess.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oSubject.h"

// --- the collection base ------------------------------------------------------------

template <>
struct oSTClassTraits<oICollectionBase>
{
	static constexpr unsigned c_uClassId = oSCollectionIds::CollectionBase;
	typedef oCNullClass Super;
	static char const* ClassName() { return "oICollectionBase"; }
	static void StaticConstructor(oCMetaClass&) {}
	static constexpr bool c_bHasStaticConstructor = false;
	static constexpr bool c_bKindOnly = false;
	static constexpr bool c_bAbstract = true;
};
oREGISTER_CLASS(oICollectionBase)

static oIMetaClass* oGrabCollectionBaseMetaClass()
{
	// Containers can ask for the base before the lister has initialised it, so it is brought up
	// here on demand. Repeated calls are harmless, as the label is set only while there is none.
	oIMetaClass* meta = oCTRegisterClass<oICollectionBase>::MetaClass();
	if (!oIsMetaClassReady(meta))
		meta = oCTRegisterClass<oICollectionBase>::InitializeMetaClass();
	if (!meta->HasLabel())
		meta->SetLabel(oCTStrLiteral<char>("Collection"));
	return meta;
}

oIMetaClass* oICollectionBase::MetaClass() { return oGrabCollectionBaseMetaClass(); }

// Shared by the AppendId methods and the look-ups, which keeps the two in agreement. A pointer
// element adds the pointer id, marked with its Const flag, and then the target's id, so a vector
// of pointers to a class differs from a vector of the class itself.
void _oAppendCollectionElementId(oCMetaTypeFullId& fullId, oIMetaType const& element)
{
	if (element.GetItemType() == oSMetaItemType::PointerType)
	{
		fullId.Append(oSMetaTypeIds::PointerMetaType, element.HasFlags(oSMetaFlags::Const));
		static_cast<oCPointerMetaType const&>(element).GetTarget().AppendId(fullId);
	}
	else
		element.AppendId(fullId);
}

// Set once hook 3900 ran: buffers made later get their property at once.
static bool g_bBufferObjectPropertiesRegistered = false;

// --- buffers ---------------------------------------------------------------------------

oIBufferMetaClass::oIBufferMetaClass(oIMetaType const& element) : m_pElement(&element)
{
	oGrabCollectionBaseMetaClass();
	m_sName = oCTStrLiteral<char>("oCTBuffer<>");
	m_sLabel = oCTStrLiteral<char>("Buffer");
	oIMetaItem::SetId(oSCollectionIds::Buffer);
	// One size serves all element types: a buffer holds a length and a pointer, as oSBufferLayout
	// shows, and neither depends on the element.
	SetObjectSizeAndAlign(sizeof(oCTBuffer<int>), alignof(oCTBuffer<int>));
	AddFlags(oSMetaFlags::Kind1);
}

// Must append the same parts, in the same order, as _oGrabBufferMetaClass does before its look-up.
void oIBufferMetaClass::AppendId(oCMetaTypeFullId& fullId) const
{
	fullId.Append(oSCollectionIds::Buffer, false);
	_oAppendCollectionElementId(fullId, *m_pElement);
}

void oIBufferMetaClass::Initialize()
{
	// The superclass has to be in place before the base class initialises; one that is already set
	// is kept.
	if (!GetSuperClass())
		SetSuperClass(*oGrabCollectionBaseMetaClass());
	oCMetaClass::Initialize();
	_oAddCollectionAccess(*this, *m_pElement, false);
}

void oIBufferMetaClass::BuildFinalName()
{
	if (m_bFinalName)
		return;
	// Set before the element is visited, so that a chain of element types leading back here stops
	// instead of recursing without end.
	m_bFinalName = true;
	// The element goes first because its name is copied into this one: an element named "int"
	// gives "oCTBuffer<int>".
	const_cast<oIMetaType*>(m_pElement)->BuildFinalName();
	oCTString<char> name(oCTStrLiteral<char>("oCTBuffer<"));
	m_pElement->AppendName(name);
	name += '>';
	oCTString<char> label(oCTStrLiteral<char>("Buffer of "));
	m_pElement->AppendLabel(label);
	SetName(name);
	SetLabel(label);
}

void oIBufferMetaClass::CleanFinalName()
{
	oCMetaClass::CleanFinalName();
	const_cast<oIMetaType*>(m_pElement)->CleanFinalName();
	// Lets a later BuildFinalName build the name again; with the flag still set it would return at
	// once.
	m_bFinalName = false;
}

void oIBufferMetaClass::_RegisterObjectProperty()
{
	// The property is added once per buffer. Both the start-up hook and _oGrabBufferMetaClass can
	// get here.
	if (m_pObjectField)
		return;
	oIBufferObjectMetaProperty* property = oNew<oIBufferObjectMetaProperty>();
	__oRegisterProperty(0, *this, *property, oSCollectionIds::ObjectsProperty, oCTStrLiteral<char>("Objects"), c_sEmpty);
	m_pObjectField = property;
}

void oIBufferMetaClass::RegisterBufferObjectProperties()
{
	// The cast relies on the Buffer id being used by oIBufferMetaClass alone.
	for (oIMetaClass const* meta : oCMetaClassLister::GrabInstance()->GetMetaClasses())
		if (meta->GetId() == oSCollectionIds::Buffer)
			static_cast<oIBufferMetaClass*>(const_cast<oIMetaClass*>(meta))->_RegisterObjectProperty();
	// From here on _oGrabBufferMetaClass adds the property itself, since this loop will not see
	// buffers made later.
	g_bBufferObjectPropertiesRegistered = true;
}

// --- vectors -----------------------------------------------------------------------------

oIVectorMetaClass::oIVectorMetaClass(oIMetaType const& element, oIBufferMetaClass& buffer) : m_rBuffer(buffer)
{
	(void)element;
	m_sName = oCTStrLiteral<char>("oCTVectorr<>");
	m_sLabel = oCTStrLiteral<char>("Vector");
	oIMetaItem::SetId(oSCollectionIds::Vector);
	SetObjectSizeAndAlign(sizeof(oCTVector<int>), alignof(oCTVector<int>));
	AddFlags(oSMetaFlags::Kind1);
}

// Gives the Vector id, the allocator id and then the element's parts, so a vector of a plain
// one-id class has three ids. _oGrabVectorMetaClass composes the same sequence.
void oIVectorMetaClass::AppendId(oCMetaTypeFullId& fullId) const
{
	fullId.Append(oSCollectionIds::Vector, false);
	fullId.Append(oSCollectionIds::BasicAllocator, false);
	_oAppendCollectionElementId(fullId, *m_rBuffer.GetObjectType());
}

void oIVectorMetaClass::Initialize()
{
	// The superclass is the buffer of the same element, not the collection base directly; the base
	// is reached through the buffer.
	if (!GetSuperClass())
		SetSuperClass(m_rBuffer);
	oCMetaClass::Initialize();
	_oAddCollectionAccess(*this, *m_rBuffer.GetObjectType(), true);
}

// Follows the buffer's version, with the flag set before the element is visited. The buffer's own
// name is not built here: it is registered too and gets its turn from the list.
void oIVectorMetaClass::BuildFinalName()
{
	if (m_bFinalName)
		return;
	m_bFinalName = true;
	oIMetaType* element = const_cast<oIMetaType*>(m_rBuffer.GetObjectType());
	element->BuildFinalName();
	oCTString<char> name(oCTStrLiteral<char>("oCTVector<"));
	element->AppendName(name);
	name += '>';
	oCTString<char> label(oCTStrLiteral<char>("Vector of "));
	element->AppendLabel(label);
	SetName(name);
	SetLabel(label);
}

void oIVectorMetaClass::CleanFinalName()
{
	oCMetaClass::CleanFinalName();
	const_cast<oIMetaType*>(m_rBuffer.GetObjectType())->CleanFinalName();
	m_bFinalName = false;
}

// --- creation by element type ----------------------------------------------------------------
//
// Container metaclasses are made on first use of the container type, once
// every class exists; they are registered then, and initialised at once.

oIBufferMetaClass* _oGrabBufferMetaClass(oIMetaType const& element)
{
	// No object exists yet whose AppendId could be called, so the id is put together by hand.
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	oCMetaTypeFullId fullId;
	fullId.Append(oSCollectionIds::Buffer, false);
	_oAppendCollectionElementId(fullId, element);
	if (oIMetaClass* found = lister->TryFindMetaClassByFullId(fullId))
		return static_cast<oIBufferMetaClass*>(found);
	// The metaclass stores the address of element, so that metatype has to outlive it.
	oIBufferMetaClass* buffer = oNew<oIBufferMetaClass>(element);
	// A buffer is a plain view: copying copies the view.
	buffer->SetObjectFunctions(&_oTDefaultConstructObject<oCTBuffer<char>>, &_oTCopyConstructObject<oCTBuffer<char>>, nullptr);
	// A refused buffer is returned without being initialised here, not as null. The lister owns it
	// all the same, so it must not be deleted.
	if (!lister->RegisterMetaClass(*buffer, nullptr))
		return buffer;
	buffer->Initialize();
	// Before the hook has run nothing is done here, as the hook will go through all listed
	// buffers.
	if (g_bBufferObjectPropertiesRegistered)
		buffer->_RegisterObjectProperty();
	return buffer;
}

oIVectorMetaClass* _oGrabVectorMetaClass(oIMetaType const& element, oSCollectionObjectFunctions const& functions)
{
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	oCMetaTypeFullId fullId;
	fullId.Append(oSCollectionIds::Vector, false);
	fullId.Append(oSCollectionIds::BasicAllocator, false);
	_oAppendCollectionElementId(fullId, element);
	if (oIMetaClass* found = lister->TryFindMetaClassByFullId(fullId))
		return static_cast<oIVectorMetaClass*>(found);
	// Comes first because the vector's constructor binds a reference to it. A miss can therefore
	// register two classes, the buffer before the vector.
	oIBufferMetaClass* buffer = _oGrabBufferMetaClass(element);
	oIVectorMetaClass* vector = oNew<oIVectorMetaClass>(element, *buffer);
	// Supplied by the caller: copying or destroying a vector involves its real elements, unlike
	// the plain view a buffer is.
	vector->SetObjectFunctions(functions.m_pConstruct, functions.m_pCopy, functions.m_pDestruct);
	if (!lister->RegisterMetaClass(*vector, nullptr))
		return vector;
	vector->Initialize();
	return vector;
}

// --- the "Objects" property ------------------------------------------------------------------

struct oSBufferLayout
{
	// Lets a buffer be read when its element type is known only at run time. Length first and data
	// pointer second must match the memory layout of oCTBuffer.
	unsigned m_uLength;
	char* m_pData;
};

// Takes the element type from the buffer that becomes the owner. The id test guards the cast; a
// null owner or another kind of class leaves the type unchanged.
void oIBufferObjectMetaProperty::SetClass(oCMetaClass* owner)
{
	oIMetaProperty::SetClass(owner);
	if (owner && owner->GetId() == oSCollectionIds::Buffer)
		SetType(static_cast<oIBufferMetaClass*>(owner)->GetObjectType());
}

unsigned oIBufferObjectMetaProperty::_GetIndexMax(void const* buffer) const
{
	return buffer ? static_cast<oSBufferLayout const*>(buffer)->m_uLength : 0;
}

// Indices from 0 to length - 1 are valid. A null buffer, a missing type or an index out of range
// answers false and leaves value untouched.
bool oIBufferObjectMetaProperty::_GetValue(void* buffer, oCVariant& value, unsigned index, unsigned) const
{
	oIMetaType const* type = GetType();
	if (!buffer || !type)
		return false;
	oSBufferLayout const* layout = static_cast<oSBufferLayout const*>(buffer);
	if (index >= layout->m_uLength)
		return false;
	// The element's address is worked out in bytes: index 3 with 8-byte elements lies 24 bytes
	// into the data. The size_t conversion keeps the product from wrapping at 32 bits.
	value.Construct(layout->m_pData + size_t(index) * type->GetObjectSizeAndAlign().m_uSize, *type, false);
	return true;
}

// Makes the same tests as _GetValue and also turns down an empty value. Past those, the answer is
// that of _oReplaceObject.
bool oIBufferObjectMetaProperty::_SetValue(void* buffer, oCVariant const& value, unsigned index, unsigned) const
{
	oIMetaType const* type = GetType();
	if (!buffer || !type || value.IsEmpty())
		return false;
	oSBufferLayout const* layout = static_cast<oSBufferLayout const*>(buffer);
	if (index >= layout->m_uLength)
		return false;
	return _oReplaceObject(*type, layout->m_pData + size_t(index) * type->GetObjectSizeAndAlign().m_uSize, value.GetData());
}

// --- fixed-size arrays ----------------------------------------------------------------------

bool oINativeArrayMetaAttribute::_GetValue(void* object, oCVariant& value, unsigned index, unsigned extra) const
{
	// c_uWholeField addresses the array as one value and so passes the range test; any other index
	// must be below m_uCount.
	if (index != c_uWholeField && index >= m_uCount)
		return false;
	return oIMetaAttribute::_GetValue(object, value, index, extra);
}

bool oINativeArrayMetaAttribute::_SetValue(void* object, oCVariant const& value, unsigned index, unsigned extra) const
{
	if (index != c_uWholeField && index >= m_uCount)
		return false;
	return oIMetaAttribute::_SetValue(object, value, index, extra);
}

// Adds one entry per element, giving its address, its type, this attribute and its index. With the
// field at offset 16 and 4-byte elements, element 2 lies at 16 + 2 * 4 = 24 bytes into the object.
// A null object or a missing type adds nothing.
void oINativeArrayMetaAttribute::_GetChildren(void* object, oCTVector<oCRecSubject>& out) const
{
	oIMetaType const* type = GetType();
	if (!object || !type)
		return;
	size_t const size = type->GetObjectSizeAndAlign().m_uSize;
	char* first = static_cast<char*>(object) + GetOffset();
	for (unsigned i = 0; i < m_uCount; ++i)
		out.AddEmplace().Set(first + size_t(i) * size, *type, nullptr, 0, this, i);
}

// --- start-up hooks ---------------------------------------------------------------------------

static void _oRegisterBufferObjectProperties(bool start)
{
	if (start)
		oIBufferMetaClass::RegisterBufferObjectProperties();
	else
		g_bBufferObjectPropertiesRegistered = false;
}

// Item icons are not kept: this only names the icon the collection class shows.
static void _oCollectionMetaClassLateSetup(bool start)
{
	if (start)
		oGrabCollectionBaseMetaClass()->SetIcon(oIcons::Collection);
}

// Collections attach no text-serialization adapter; the hook keeps its place
// in the start-up order.
static void oRegisterCollectionTvAdapter(bool) {}

static oCGlobalFunction g_oRegisterCollectionTvAdapterHook(&oRegisterCollectionTvAdapter, oStartup::c_uClassHandlers, "oRegisterCollectionTvAdapter");
static oCGlobalFunction g_oRegisterBufferObjectPropertiesHook(&_oRegisterBufferObjectProperties, oStartup::c_uClassHandlers, "_oRegisterBufferObjectProperties");
static oCGlobalFunction g_oCollectionMetaClassLateSetupHook(&_oCollectionMetaClassLateSetup, oStartup::c_uLateMetaClasses, "_oCollectionMetaClassLateSetup");

// --- collection metaclasses with built names ---------------------------------------------------

void oICollectionMetaClass::SetName(oCTStr<char> const& name)
{
	// The text is copied into the member and the base gets that copy, because the init functions
	// pass local strings that are gone once they return.
	m_sBuiltName = name;
	oCMetaClass::SetName(m_sBuiltName);
}

void oICollectionMetaClass::SetLabel(oCTStr<char> const& label)
{
	m_sBuiltLabel = label;
	oCMetaClass::SetLabel(m_sBuiltLabel);
}

void oICollectionMetaClass::Clear()
{
	// The base lets go of its name and label before the text behind them is cleared.
	oCMetaClass::Clear();
	m_sBuiltName.Clear();
	m_sBuiltLabel.Clear();
}

// Must be called before registration, as AppendId reads these fields. The element metatypes are
// kept by address. The number enters the id only if hasNumber is true, so a 0 can be told from no
// number.
void oICollectionMetaClass::_SetElement(oIMetaType const* element, oIMetaType const* second, unsigned number, bool hasNumber)
{
	m_pElement = element;
	m_pSecond = second;
	m_uNumber = number;
	m_bHasNumber = hasNumber;
}

// The order is class id, number, element, second element, exactly as in oFindCollectionMetaClass.
// An array of 4 and an array of 8 of the same element differ in the number.
void oICollectionMetaClass::AppendId(oCMetaTypeFullId& fullId) const
{
	fullId.Append(GetId(), false);
	if (m_bHasNumber)
		fullId.Append(m_uNumber, false);
	if (m_pElement)
		_oAppendCollectionElementId(fullId, *m_pElement);
	if (m_pSecond)
		_oAppendCollectionElementId(fullId, *m_pSecond);
}

// Unlike buffers and vectors, a pair composes its full name right here, from the names its two
// types have at this moment. Types named "int" and "float" give "oCTPair<int, float>". Both types
// are kept by address.
oIPairMetaClass::oIPairMetaClass(oIMetaType const& first, oIMetaType const& second) : m_pFirst(&first), m_pSecond(&second)
{
	oIMetaItem::SetId(oSCollectionIds::Pair);
	m_sBuiltName = oCTStrLiteral<char>("oCTPair<");
	first.AppendName(m_sBuiltName);
	m_sBuiltName += oCTStrLiteral<char>(", ");
	second.AppendName(m_sBuiltName);
	m_sBuiltName += '>';
	m_sBuiltLabel = oCTStrLiteral<char>("Pair of ");
	first.AppendLabel(m_sBuiltLabel);
	m_sBuiltLabel += oCTStrLiteral<char>(" and ");
	second.AppendLabel(m_sBuiltLabel);
	// Taken only when both texts are complete, since appending can move a string's storage.
	m_sName = m_sBuiltName;
	m_sLabel = m_sBuiltLabel;
	AddFlags(oSMetaFlags::Kind1);
}

void oIPairMetaClass::Clear()
{
	oCMetaClass::Clear();
	m_sBuiltName.Clear();
	m_sBuiltLabel.Clear();
}

// The order matters: a pair of A and B is a different class from a pair of B and A.
void oIPairMetaClass::AppendId(oCMetaTypeFullId& fullId) const
{
	fullId.Append(oSCollectionIds::Pair, false);
	_oAppendCollectionElementId(fullId, *m_pFirst);
	_oAppendCollectionElementId(fullId, *m_pSecond);
}

// Key and value are taken out of the pair, and the map keeps those two rather than the pair. Its
// full id is therefore the Map id, the key and the value. Size and object functions are set later,
// on registration.
void _oInitMapMetaClass(oICollectionMetaClass& meta, oIPairMetaClass const& pair)
{
	oIMetaType const& key = *pair.GetFirstType();
	oIMetaType const& value = *pair.GetSecondType();
	oCTString<char> name(oCTStrLiteral<char>("oCTMap<"));
	key.AppendName(name);
	name += oCTStrLiteral<char>(", ");
	value.AppendName(name);
	name += '>';
	oCTString<char> label(oCTStrLiteral<char>("Map of "));
	key.AppendLabel(label);
	label += oCTStrLiteral<char>(" to ");
	value.AppendLabel(label);
	meta._SetElement(&key, &value, 0, false);
	meta.SetName(name);
	meta.SetLabel(label);
	meta.oIMetaClass::SetId(oSCollectionIds::Map);
	meta.SetSuperClass(*oGrabCollectionBaseMetaClass());
}

// The name leaves out the element, so all node lists are called the same and are told apart by
// full id. The list index, if there is one, is added by _oGrabNodeListMetaClass.
void _oInitNodeListMetaClass(oICollectionMetaClass& meta, oIMetaType const& element)
{
	meta._SetElement(&element, nullptr, 0, false);
	meta.SetName(oCTStrLiteral<char>("oCTNodeList<>"));
	meta.SetLabel(oCTStrLiteral<char>("Node list"));
	meta.oIMetaClass::SetId(oSCollectionIds::NodeList);
	meta.SetSuperClass(*oGrabCollectionBaseMetaClass());
}

void _oInitTinyNodeListMetaClass(oICollectionMetaClass& meta, oIMetaType const& element, unsigned index)
{
	oCTString<char> name(oCTStrLiteral<char>("oCTTinyNodeList<"));
	element.AppendName(name);
	// The index goes into the name and, through _SetElement, into the id: element "int" with index
	// 2 gives "oCTTinyNodeList<int, 2>".
	name.AddPrint(", %u>", index);
	oCTString<char> label(oCTStrLiteral<char>("Tiny node list of "));
	element.AppendLabel(label);
	meta._SetElement(&element, nullptr, index, true);
	meta.SetName(name);
	meta.SetLabel(label);
	meta.oIMetaClass::SetId(oSCollectionIds::TinyNodeList);
	meta.SetObjectSizeAndAlign(sizeof(void*), alignof(void*));
}

// The count is part of name, label and id: element "float" with count 4 gives "oCTArray<float,
// 4>", and its label starts with "Array of 4 ".
void _oInitArrayMetaClass(oICollectionMetaClass& meta, oIMetaType const& element, unsigned count, size_t size, size_t align)
{
	oCTString<char> name(oCTStrLiteral<char>("oCTArray<"));
	element.AppendName(name);
	name.AddPrint(", %u>", count);
	oCTString<char> label;
	label.Print("Array of %u ", count);
	element.AppendLabel(label);
	meta._SetElement(&element, nullptr, count, true);
	meta.SetName(name);
	meta.SetLabel(label);
	meta.oIMetaClass::SetId(oSCollectionIds::Array);
	meta.SetObjectSizeAndAlign(size, align);
}

// Registers a freshly built collection metaclass with the container's
// object functions and initialises it.
static oIMetaClass* oRegisterCollectionMetaClass(oCMetaClass* meta, oSCollectionObjectFunctions const& functions, size_t size, size_t align)
{
	// Size and functions are set before registration, so the class is complete by the time the
	// lister can hand it out.
	meta->SetObjectSizeAndAlign(size, align);
	meta->SetObjectFunctions(functions.m_pConstruct, functions.m_pCopy, functions.m_pDestruct);
	// A refused class is not initialised here but is still returned, so callers do not get null.
	// The lister keeps ownership.
	if (oCMetaClassLister::GrabInstance()->RegisterMetaClass(*meta, nullptr))
		meta->Initialize();
	return meta;
}

// Composes the id that the wanted class would write itself. Its arguments have to mirror the
// _SetElement call made for a new class; if they differed, the class would be registered but not
// found by the next request.
static oIMetaClass* oFindCollectionMetaClass(unsigned id, oIMetaType const* first, oIMetaType const* second, unsigned number, bool hasNumber)
{
	oCMetaTypeFullId fullId;
	fullId.Append(id, false);
	if (hasNumber)
		fullId.Append(number, false);
	if (first)
		_oAppendCollectionElementId(fullId, *first);
	if (second)
		_oAppendCollectionElementId(fullId, *second);
	return oCMetaClassLister::GrabInstance()->TryFindMetaClassByFullId(fullId);
}

oIPairMetaClass* _oGrabPairMetaClass(oIMetaType const& first, oIMetaType const& second, oSCollectionObjectFunctions const& functions,
	size_t size, size_t align)
{
	if (oIMetaClass* found = oFindCollectionMetaClass(oSCollectionIds::Pair, &first, &second, 0, false))
		return static_cast<oIPairMetaClass*>(found);
	return static_cast<oIPairMetaClass*>(oRegisterCollectionMetaClass(oNew<oIPairMetaClass>(first, second), functions, size, align));
}

oICollectionMetaClass* _oGrabMapMetaClass(oIPairMetaClass const& pair, oSCollectionObjectFunctions const& functions, size_t size,
	size_t align)
{
	// Searches by the pair's two types, in line with what _oInitMapMetaClass stores, and not by
	// the pair's own id.
	if (oIMetaClass* found = oFindCollectionMetaClass(oSCollectionIds::Map, pair.GetFirstType(), pair.GetSecondType(), 0, false))
		return static_cast<oICollectionMetaClass*>(found);
	oICollectionMetaClass* meta = oNew<oICollectionMetaClass>();
	_oInitMapMetaClass(*meta, pair);
	return static_cast<oICollectionMetaClass*>(oRegisterCollectionMetaClass(meta, functions, size, align));
}

oICollectionMetaClass* _oGrabArrayMetaClass(oIMetaType const& element, unsigned count, oSCollectionObjectFunctions const& functions,
	size_t size, size_t align)
{
	if (oIMetaClass* found = oFindCollectionMetaClass(oSCollectionIds::Array, &element, nullptr, count, true))
		return static_cast<oICollectionMetaClass*>(found);
	oICollectionMetaClass* meta = oNew<oICollectionMetaClass>();
	_oInitArrayMetaClass(*meta, element, count, size, align);
	return static_cast<oICollectionMetaClass*>(oRegisterCollectionMetaClass(meta, functions, size, align));
}

oICollectionMetaClass* _oGrabNodeListMetaClass(oIMetaType const& element, unsigned listIndex, oSCollectionObjectFunctions const& functions,
	size_t size, size_t align)
{
	// Index 0 means no index, and the id then carries no number.
	if (oIMetaClass* found = oFindCollectionMetaClass(oSCollectionIds::NodeList, &element, nullptr, listIndex, listIndex != 0))
		return static_cast<oICollectionMetaClass*>(found);
	oICollectionMetaClass* meta = oNew<oICollectionMetaClass>();
	_oInitNodeListMetaClass(*meta, element);
	// _oInitNodeListMetaClass stored the element without a number. Without this second call, lists
	// with different indices would share one full id, and all but the first would be refused.
	if (listIndex != 0)
		meta->_SetElement(&element, nullptr, listIndex, true);
	return static_cast<oICollectionMetaClass*>(oRegisterCollectionMetaClass(meta, functions, size, align));
}

oICollectionMetaClass* _oGrabTinyNodeListMetaClass(oIMetaType const& element, unsigned index, oSCollectionObjectFunctions const& functions)
{
	// Here the index is always part of the id, even 0, unlike in _oGrabNodeListMetaClass.
	if (oIMetaClass* found = oFindCollectionMetaClass(oSCollectionIds::TinyNodeList, &element, nullptr, index, true))
		return static_cast<oICollectionMetaClass*>(found);
	oICollectionMetaClass* meta = oNew<oICollectionMetaClass>();
	_oInitTinyNodeListMetaClass(*meta, element, index);
	return static_cast<oICollectionMetaClass*>(oRegisterCollectionMetaClass(meta, functions, sizeof(void*), alignof(void*)));
}
