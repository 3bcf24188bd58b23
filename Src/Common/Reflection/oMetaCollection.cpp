#include "Reflection/oMetaCollection.h"

#include "Kernel/oGlobalFunction.h"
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
	oIMetaClass* meta = oCTRegisterClass<oICollectionBase>::MetaClass();
	if (!oIsMetaClassReady(meta))
		meta = oCTRegisterClass<oICollectionBase>::InitializeMetaClass();
	if (!meta->HasLabel())
		meta->SetLabel(oCTStrLiteral<char>("Collection"));
	return meta;
}

oIMetaClass* oICollectionBase::MetaClass() { return oGrabCollectionBaseMetaClass(); }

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
	SetObjectSizeAndAlign(sizeof(oCTBuffer<int>), alignof(oCTBuffer<int>));
	AddFlags(oSMetaFlags::Kind1);
}

void oIBufferMetaClass::AppendId(oCMetaTypeFullId& fullId) const
{
	fullId.Append(oSCollectionIds::Buffer, false);
	_oAppendCollectionElementId(fullId, *m_pElement);
}

void oIBufferMetaClass::Initialize()
{
	if (!GetSuperClass())
		SetSuperClass(*oGrabCollectionBaseMetaClass());
	oCMetaClass::Initialize();
}

void oIBufferMetaClass::BuildFinalName()
{
	if (m_bFinalName)
		return;
	m_bFinalName = true;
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
	m_bFinalName = false;
}

void oIBufferMetaClass::_RegisterObjectProperty()
{
	if (m_pObjectField)
		return;
	oIBufferObjectMetaProperty* property = oNew<oIBufferObjectMetaProperty>();
	__oRegisterProperty(0, *this, *property, oSCollectionIds::ObjectsProperty, oCTStrLiteral<char>("Objects"), c_sEmpty);
	m_pObjectField = property;
}

void oIBufferMetaClass::RegisterBufferObjectProperties()
{
	for (oIMetaClass const* meta : oCMetaClassLister::GrabInstance()->GetMetaClasses())
		if (meta->GetId() == oSCollectionIds::Buffer)
			static_cast<oIBufferMetaClass*>(const_cast<oIMetaClass*>(meta))->_RegisterObjectProperty();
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

void oIVectorMetaClass::AppendId(oCMetaTypeFullId& fullId) const
{
	fullId.Append(oSCollectionIds::Vector, false);
	fullId.Append(oSCollectionIds::BasicAllocator, false);
	_oAppendCollectionElementId(fullId, *m_rBuffer.GetObjectType());
}

void oIVectorMetaClass::Initialize()
{
	if (!GetSuperClass())
		SetSuperClass(m_rBuffer);
	oCMetaClass::Initialize();
}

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
	oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
	oCMetaTypeFullId fullId;
	fullId.Append(oSCollectionIds::Buffer, false);
	_oAppendCollectionElementId(fullId, element);
	if (oIMetaClass* found = lister->TryFindMetaClassByFullId(fullId))
		return static_cast<oIBufferMetaClass*>(found);
	oIBufferMetaClass* buffer = oNew<oIBufferMetaClass>(element);
	// A buffer is a plain view: copying copies the view.
	buffer->SetObjectFunctions(&_oTDefaultConstructObject<oCTBuffer<char>>, &_oTCopyConstructObject<oCTBuffer<char>>, nullptr);
	if (!lister->RegisterMetaClass(*buffer, nullptr))
		return buffer;
	buffer->Initialize();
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
	oIBufferMetaClass* buffer = _oGrabBufferMetaClass(element);
	oIVectorMetaClass* vector = oNew<oIVectorMetaClass>(element, *buffer);
	vector->SetObjectFunctions(functions.m_pConstruct, functions.m_pCopy, functions.m_pDestruct);
	if (!lister->RegisterMetaClass(*vector, nullptr))
		return vector;
	vector->Initialize();
	return vector;
}

// --- the "Objects" property ------------------------------------------------------------------

struct oSBufferLayout
{
	unsigned m_uLength;
	char* m_pData;
};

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

bool oIBufferObjectMetaProperty::_GetValue(void* buffer, oCVariant& value, unsigned index, unsigned) const
{
	oIMetaType const* type = GetType();
	if (!buffer || !type)
		return false;
	oSBufferLayout const* layout = static_cast<oSBufferLayout const*>(buffer);
	if (index >= layout->m_uLength)
		return false;
	value.Construct(layout->m_pData + size_t(index) * type->GetObjectSizeAndAlign().m_uSize, *type, false);
	return true;
}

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

static oCGlobalFunction g_oRegisterBufferObjectPropertiesHook(&_oRegisterBufferObjectProperties, 3900, "_oRegisterBufferObjectProperties");
static oCGlobalFunction g_oCollectionMetaClassLateSetupHook(&_oCollectionMetaClassLateSetup, 4001, "_oCollectionMetaClassLateSetup");
