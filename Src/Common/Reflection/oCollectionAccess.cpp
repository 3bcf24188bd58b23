#include "Reflection/oCollectionAccess.h"

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaCollection.h"

void oICollectionAccess::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oICollectionAccess)

void oCCollectionAccessExtraIconInfoVector::Add(oCTStr<char> const& icon, oCColor const& color, oCTStr<char> const& text, unsigned value)
{
	oSCollectionAccessExtraIconInfo& info = AddEmplace();
	info.m_sIcon = icon;
	info.m_sText = text;
	info.m_oColor = color;
	info.m_uValue = value;
}

void oICollectionAccess::GetDefaultObjectLabel(oCRecSubject const&, unsigned index, oCTString<char>& out)
{
	out.Print("Item % 2d", int(index));
}

void oICollectionAccess::GetObjectLabel(oCRecSubject const& subject, unsigned index, oCTString<char>& out) const
{
	if (m_oOperations.m_pGetObjectLabel)
		m_oOperations.m_pGetObjectLabel(subject, index, out);
	else
		GetDefaultObjectLabel(subject, index, out);
}

void oICollectionAccess::GetObjectFolder(oCRecSubject const& subject, unsigned index, oCTString<char>& out) const
{
	_Call(m_oOperations.m_pGetObjectFolder, subject, index, out);
}

void oICollectionAccess::GetObjectExtraIcons(oCRecSubject const& subject, unsigned index, oCCollectionAccessExtraIconInfoVector& out) const
{
	_Call(m_oOperations.m_pGetObjectExtraIcons, subject, index, out);
}

void oICollectionAccess::GetAddObjectLabel(oCRecSubject const& subject, oCTString<char>& out) const
{
	if (m_oOperations.m_pGetAddObjectLabel)
		return m_oOperations.m_pGetAddObjectLabel(subject, out);
	out = oCTStrLiteral<char>("Add new item to ");
	out += subject.GetLabel();
}

// --- buffers and vectors --------------------------------------------------------------

unsigned oIBufferCollectionAccess::GetLength(oCVariant const& container) const
{
	return container.IsEmpty() ? 0u : static_cast<oCTBuffer<char> const*>(container.GetData())->GetLength();
}

oIMetaField const* oIBufferCollectionAccess::GetObjectField(oCVariant const& container) const
{
	oIMetaType const* type = container.GetType();
	if (!type)
		return nullptr;
	if (type->GetId() == oSCollectionIds::Buffer)
		return static_cast<oIBufferMetaClass const*>(type)->GetObjectField();
	if (type->GetId() == oSCollectionIds::Vector)
		return static_cast<oIVectorMetaClass const*>(type)->GetObjectField();
	return nullptr;
}

bool oIBufferCollectionAccess::GetObject(oCVariant const& container, unsigned index, oCVariant& out) const
{
	if (index >= GetLength(container))
		return false;
	char* first = static_cast<oCTBuffer<char> const*>(container.GetData())->GetData();
	out.Construct(first + size_t(index) * m_rElement.GetObjectSizeAndAlign().m_uSize, m_rElement, false);
	return true;
}

void _oAddCollectionAccess(oCMetaClass& container, oIMetaType const& element, bool vector)
{
	oIMetaClass const* api = oCTRegisterClass<oICollectionAccess>::MetaClass();
	for (oIMetaAdapter const* adapter = container.GetAdapters().m_pFirst; adapter; adapter = adapter->GetNextAdapter())
		if (adapter->GetApiMetaClass() == api)
			return;
	oIMetaAdapter* adapter = vector ? static_cast<oIMetaAdapter*>(oNew<oCTMetaAdapterImpl<oICollectionAccess, oIVectorCollectionAccess>>(element))
									: oNew<oCTMetaAdapterImpl<oICollectionAccess, oIBufferCollectionAccess>>(element);
	container.AddMetaAdapter(*adapter, nullptr, 0, c_sEmpty);
}
