#include "Reflection/oMetaClass.h"

#include <cstring>

#include "Kernel/Editor/oDocWriter.h"
#include "Reflection/oMetaMember.h"

#include <algorithm>

// --- oIMetaType ---------------------------------------------------------------

oIMetaType::oIMetaType(unsigned id, bool isConst, bool flag1, bool flag2) : oIMetaItem(flag1, flag2, id)
{
	ChangeFlags(oSMetaFlags::Const, isConst);
}

oIMetaType::~oIMetaType() = default;

void oIMetaType::AppendId(oCMetaTypeFullId& fullId) const { fullId.Append(GetId(), false); }
void oIMetaType::AppendName(oCTString<char>& out) const { out += GetName(); }
void oIMetaType::AppendName(oCTString<wchar_t>& out) const { out += oCTStr<char>(GetName()); }
void oIMetaType::AppendLabel(oCTString<char>& out) const { out += GetLabel(); }
void oIMetaType::AppendLabel(oCTString<wchar_t>& out) const { out += GetLabel(); }

void oIMetaType::CleanFinalName()
{
	m_sName.Clear();
	m_sLabel.Clear();
	_NotifyRegistryChange(false);
}

oIMetaAdapter const* oIMetaType::FindAdapter(oIMetaClass const&, oIMetaAspect const&, bool) const { return nullptr; }

void* oIMetaType::AllocateObject() const
{
	oSSizeAndAlign const sa = GetObjectSizeAndAlign();
	if (sa.m_uSize == 0)
		return nullptr;
	if (sa.m_uLineAt != oSSizeAndAlign::c_uNoLine)
		return oCBasicAllocator::AllocateLineAt(sa.m_uSize, sa.m_uLineAt);
	return oCBasicAllocator::Allocate(sa.m_uSize, sa.m_uAlign ? sa.m_uAlign : 1);
}

void oIMetaType::DeallocateObject(void* object) const
{
	if (object)
		oCBasicAllocator::Deallocate(object);
}

bool oIMetaType::TestObjectsEquality(void const* a, void const* b) const
{
	oSSizeAndAlign const sa = GetObjectSizeAndAlign();
	return a == b || (a && b && memcmp(a, b, sa.m_uSize) == 0);
}

void* oIMetaType::CreateObject() const
{
	if (HasFlags(oSMetaFlags::Abstract))
		return nullptr;
	void* object = AllocateObject();
	if (!object)
		return nullptr;
	if (!DefaultConstructObject(object))
	{
		DeallocateObject(object);
		return nullptr;
	}
	return object;
}

void* oIMetaType::CopyCreateObject(void const* source) const
{
	if (!source || HasFlags(oSMetaFlags::Abstract))
		return nullptr;
	void* object = AllocateObject();
	if (!object)
		return nullptr;
	if (!CopyConstructObject(object, source))
	{
		DeallocateObject(object);
		return nullptr;
	}
	return object;
}

void oIMetaType::DestroyObject(void* object) const
{
	if (!object)
		return;
	DestructObject(object);
	DeallocateObject(object);
}

void* oIMetaType::FindAdaptedApi(oIMetaClass const& api, oIMetaAspect const& aspect, bool recursive) const
{
	oIMetaAdapter const* adapter = FindAdapter(api, aspect, recursive);
	return adapter ? adapter->GetApiPtr() : nullptr;
}

void oIMetaType::_NotifyRegistryChange(bool idChanged) const
{
	if (m_bRegistered)
		oCMetaClassLister::_OnRegisteredTypeChanged(idChanged);
}

// --- oIMetaClass ----------------------------------------------------------------

oIMetaClass::oIMetaClass(unsigned id, bool flag1, bool flag2, bool plain, bool abstract) : oIMetaType(id, false, flag1, flag2)
{
	ChangeFlags(oSMetaFlags::Plain, plain);
	ChangeFlags(oSMetaFlags::Abstract, abstract);
	RemoveFlags(oSMetaFlags::Initialized);
}

void oIMetaClass::SetName(oCTStr<char> const& name)
{
	oIMetaType::SetName(name);
	_NotifyRegistryChange(false);
}

void oIMetaClass::CleanFinalName() { oIMetaType::CleanFinalName(); }

void oIMetaClass::SetId(unsigned id)
{
	oIMetaItem::SetId(id);
	_NotifyRegistryChange(true);
}

oIMetaAspect const* oIMetaClass::GetDefaultAspect() const
{
	oIMetaClass const* root = GetRootClass();
	if (root == this)
	{
		oCTVector<oIMetaAspect*> const& aspects = GetAspects();
		return aspects.IsEmpty() ? nullptr : aspects[0];
	}
	return root->GetDefaultAspect();
}

oIMetaAdapter const* oIMetaClass::FindAdapter(oIMetaClass const& api, oIMetaAspect const& aspect, bool recursive) const
{
	for (oIMetaClass const* meta = this; meta; meta = recursive ? meta->GetSuperClass() : nullptr)
		for (oIMetaAdapter const* adapter = meta->GetAdapters().m_pFirst; adapter; adapter = adapter->GetNextAdapter())
			if (adapter->GetAspect() == &aspect && adapter->GetApiMetaClass() == &api)
				return adapter;
	return nullptr;
}

oIMetaItemUserData* oIMetaClass::FindIconDataRec() const
{
	for (oIMetaClass const* meta = this; meta; meta = meta->GetSuperClass())
		if (oIMetaItemUserData* data = meta->GetIconData())
			return data;
	return nullptr;
}

static oCTVector<oIMetaAttribute*> const g_vpNoMetaAttributes;
static oCTVector<oIMetaProperty*> const g_vpNoMetaProperties;
static oCTVector<oIMetaMethod*> const g_vpNoMetaMethods;
static oCTVector<oIMetaFunction*> const g_vpNoMetaFunctions;
static oCTVector<oIMetaAspect*> const g_vpNoMetaAspects;
static oSMetaAdapterList const g_oNoMetaAdapters;
static oSMetaClassChildList const g_oNoMetaChildren;

oCTVector<oIMetaAttribute*> const& oIMetaClass::GetAttributes() const { return g_vpNoMetaAttributes; }
oCTVector<oIMetaProperty*> const& oIMetaClass::GetProperties() const { return g_vpNoMetaProperties; }
oCTVector<oIMetaMethod*> const& oIMetaClass::GetMethods() const { return g_vpNoMetaMethods; }
oCTVector<oIMetaFunction*> const& oIMetaClass::GetFunctions() const { return g_vpNoMetaFunctions; }
oCTVector<oIMetaAspect*> const& oIMetaClass::GetAspects() const { return g_vpNoMetaAspects; }
oSMetaAdapterList const& oIMetaClass::GetAdapters() const { return g_oNoMetaAdapters; }
oSMetaClassChildList const& oIMetaClass::GetChildClasses() const { return g_oNoMetaChildren; }

// Items keep no icon names, so nothing is handed down; the walk is kept so
// that a class tree with icons would behave.
void oIMetaClass::PassToChildren()
{
	for (oCKindMetaClass* child = GetChildClasses().m_pFirst; child; child = child->GetNextSibling())
		child->PassToChildren();
}

oIMetaField const* oIMetaClass::FindField(unsigned id, bool recursive) const
{
	if (oIMetaField const* field = FindAttribute(id, recursive))
		return field;
	return FindProperty(id, recursive);
}

// The first member with that id that getList(meta) holds, in this class and,
// when recursive, up its super classes.
template <class GetList>
static auto oMetaClassFindMemberById(oIMetaClass const* meta, unsigned id, bool recursive, GetList const& getList)
	-> std::remove_cv_t<std::remove_reference_t<decltype(getList(meta)[0])>>
{
	for (; meta; meta = recursive ? meta->GetSuperClass() : nullptr)
		for (auto member : getList(meta))
			if (member->GetId() == id)
				return member;
	return nullptr;
}

oIMetaAttribute const* oIMetaClass::FindAttribute(unsigned id, bool recursive) const
{
	return oMetaClassFindMemberById(
		this, id, recursive, [](oIMetaClass const* meta) -> auto const& { return meta->GetAttributes(); });
}

oIMetaProperty const* oIMetaClass::FindProperty(unsigned id, bool recursive) const
{
	return oMetaClassFindMemberById(
		this, id, recursive, [](oIMetaClass const* meta) -> auto const& { return meta->GetProperties(); });
}

oIMetaMethod const* oIMetaClass::FindMethod(unsigned id, bool recursive) const
{
	return oMetaClassFindMemberById(
		this, id, recursive, [](oIMetaClass const* meta) -> auto const& { return meta->GetMethods(); });
}

oIMetaFunction const* oIMetaClass::FindFunction(unsigned id, bool recursive) const
{
	return oMetaClassFindMemberById(
		this, id, recursive, [](oIMetaClass const* meta) -> auto const& { return meta->GetFunctions(); });
}

oIMetaAspect const* oIMetaClass::FindAspect(unsigned id, bool recursive) const
{
	return oMetaClassFindMemberById(
		this, id, recursive, [](oIMetaClass const* meta) -> auto const& { return meta->GetAspects(); });
}

oIMetaAttribute const* oIMetaClass::FindAttributeByOffset(size_t offset, bool recursive) const
{
	for (oIMetaClass const* meta = this; meta; meta = recursive ? meta->GetSuperClass() : nullptr)
		for (oIMetaAttribute const* attribute : meta->GetAttributes())
			if (attribute->GetOffset() == offset)
				return attribute;
	return nullptr;
}

oIMetaProperty const* oIMetaClass::FindPropertyByName(char const* name, bool recursive) const
{
	for (oIMetaClass const* meta = this; meta; meta = recursive ? meta->GetSuperClass() : nullptr)
		for (oIMetaProperty const* property : meta->GetProperties())
			if (property->GetName().Equals(name))
				return property;
	return nullptr;
}

oIMetaAdapter const* oIMetaClass::FindAdapter(unsigned id, bool recursive) const
{
	for (oIMetaClass const* meta = this; meta; meta = recursive ? meta->GetSuperClass() : nullptr)
		for (oIMetaAdapter const* adapter = meta->GetAdapters().m_pFirst; adapter; adapter = adapter->GetNextAdapter())
			if (adapter->GetId() == id)
				return adapter;
	return nullptr;
}

oIMetaClass const* oIMetaClass::GetRootClass() const
{
	oIMetaClass const* meta = this;
	while (oIMetaClass const* super = meta->GetSuperClass())
		meta = super;
	return meta;
}

bool oIMetaClass::IsChildOfClass(oIMetaClass const& ancestor) const
{
	for (oIMetaClass const* meta = GetSuperClass(); meta; meta = meta->GetSuperClass())
		if (meta == &ancestor)
			return true;
	return false;
}

oIMetaClass const* oIMetaClass::ComputeBestCommonMetaClass(oIMetaClass const* a, oIMetaClass const* b)
{
	// Iterative form of: a kind of b -> b; b kind of a -> a; else climb a, then b.
	while (a && b)
	{
		if (a->IsKindOf(*b))
			return b;
		if (b->IsKindOf(*a))
			return a;
		if (oIMetaClass const* s = a->GetSuperClass())
			a = s;
		else if (oIMetaClass const* t = b->GetSuperClass())
		{
			b = a;
			a = t;
		}
		else
			return nullptr;
	}
	return nullptr;
}

void oIMetaClass::GetAllAspects(oCTVector<oIMetaAspect const*>& out) const
{
	for (oIMetaClass const* meta = this; meta; meta = meta->GetSuperClass())
		for (oIMetaAspect const* aspect : meta->GetAspects())
			out.AddCopy(aspect);
}

unsigned oIMetaClass::GetAllAdaptedAspects(oCTVector<oIMetaAspect const*>& out) const
{
	unsigned added = 0;
	for (oIMetaClass const* meta = this; meta; meta = meta->GetSuperClass())
		for (oIMetaAdapter const* adapter = meta->GetAdapters().m_pFirst; adapter; adapter = adapter->GetNextAdapter())
			if (adapter->GetAspect() && !out.Find(adapter->GetAspect()))
			{
				out.AddCopy(adapter->GetAspect());
				++added;
			}
	return added;
}

unsigned oIMetaClass::GetAllAdaptedAspects(oCTBuffer<oIMetaAspect const*>& out) const
{
	unsigned count = 0;
	for (oIMetaClass const* meta = this; meta; meta = meta->GetSuperClass())
		for (oIMetaAdapter const* adapter = meta->GetAdapters().m_pFirst; adapter; adapter = adapter->GetNextAdapter())
		{
			oIMetaAspect const* aspect = adapter->GetAspect();
			if (!aspect || oCTBuffer<oIMetaAspect const*>(out.GetData(), count).Find(aspect))
				continue;
			if (count == out.GetLength())
				return count;
			out[count++] = aspect;
		}
	return count;
}

oIMetaItemUserData* oIMetaClass::FindUserDataRec(unsigned typeId) const
{
	for (oIMetaClass const* meta = this; meta; meta = meta->GetSuperClass())
		if (oIMetaItemUserData* data = meta->FindUserData(typeId))
			return data;
	return nullptr;
}

void oIMetaClass::ComputeInheritedClasses(oCTVector<oIMetaClass const*>& out, bool all) const
{
	if (all)
		oCMetaClassLister::GrabInstance()->ComputeAllInheritedClasses(*this, out, true);
	else
		oCMetaClassLister::GrabInstance()->ComputeInheritedClasses(*this, out);
}

bool oIMetaClass::IsNullMetaClass() const { return this == oCMetaClassLister::_GrabNullMetaClass(); }

// One byte of the layout report: which class level owns it and what lies there.
struct oSMemoryLayoutByte
{
	oIMetaClass const* m_pClass = nullptr;
	oIMetaAttribute const* m_pAttribute = nullptr;
	bool m_bVirtualTable = false;
};

void oIMetaClass::WriteMemoryLayout(oIDocWriter& writer) const
{
	oSSizeAndAlign const layout = GetObjectSizeAndAlign();
	size_t const size = layout.m_uSize;
	oCTVector<oSMemoryLayoutByte> bytes;
	bytes.SetLength(unsigned(size));

	// From this class up to the root: each level owns the bytes its super
	// class does not have, and its attributes mark the bytes they cover.
	// Nothing outside the object is marked, whatever an offset says.
	for (oIMetaClass const* level = this; level; level = level->GetSuperClass())
	{
		oIMetaClass const* super = level->GetSuperClass();
		size_t const levelSize = std::min(level->GetObjectSizeAndAlign().m_uSize, size);
		size_t const superSize = super ? std::min(super->GetObjectSizeAndAlign().m_uSize, levelSize) : 0;
		if (!super && !HasFlags(oSMetaFlags::Plain))
			for (size_t i = 0; i < std::min<size_t>(8, size); ++i)
				bytes[unsigned(i)].m_bVirtualTable = true;
		for (size_t i = superSize; i < levelSize; ++i)
			bytes[unsigned(i)].m_pClass = level;
		for (oIMetaAttribute const* attribute : level->GetAttributes())
		{
			oIMetaType const* type = attribute->GetType();
			if (!type)
				continue;
			size_t const offset = attribute->GetOffset();
			size_t const end = std::min(offset + type->GetObjectSizeAndAlign().m_uSize, size);
			for (size_t i = offset; i < end; ++i)
			{
				bytes[unsigned(i)].m_pAttribute = attribute;
				bytes[unsigned(i)].m_bVirtualTable = false;
			}
		}
	}

	unsigned padding = 0;
	for (oSMemoryLayoutByte const& byte : bytes)
		if (!byte.m_pAttribute && !byte.m_bVirtualTable)
			++padding;

	oCTString<char> text;
	writer.H2(GetName());
	text.Print("Size : %d", int(size));
	writer.Line(text, nullptr);
	text.Print("Align : %d", int(layout.m_uAlign));
	writer.Line(text, nullptr);
	text.Print("Padding : %d", int(padding));
	writer.Line(text, nullptr);
	writer.ArrayBegin(oCTStrLiteral<char>("Address"), oCTStrLiteral<char>("Class"), oCTStrLiteral<char>("Attribute"),
		oCTStrLiteral<char>("Type"), oCTStrLiteral<char>("Id"), c_sEmpty, c_sEmpty, c_sEmpty);
	oCTString<char> address, owner, field, typeName, id;
	for (unsigned i = 0; i < bytes.GetLength(); ++i)
	{
		oSMemoryLayoutByte const& byte = bytes[i];
		address.Print("%03d", int(i));
		owner.Clear();
		if (byte.m_pClass)
			owner = byte.m_pClass->GetName();
		field.Clear();
		typeName.Clear();
		id.Clear();
		if (oIMetaAttribute const* attribute = byte.m_pAttribute)
		{
			field = attribute->GetName();
			field += oCTStrLiteral<char>(" : ");
			attribute->GetType()->AppendName(field);
			attribute->GetType()->AppendName(typeName);
			if (attribute->GetId())
				id.Print("%u", attribute->GetId());
		}
		else
			field = byte.m_bVirtualTable ? oCTStrLiteral<char>("vftp") : oCTStrLiteral<char>("--padding--");
		writer.ArrayLine(address, owner, field, typeName, id, c_sEmpty, c_sEmpty, c_sEmpty);
	}
	writer.ArrayEnd();
}

// --- oCKindMetaClass ----------------------------------------------------------------

oCKindMetaClass::oCKindMetaClass() : oIMetaClass(0, true, false, false, false) {}

oCKindMetaClass::~oCKindMetaClass()
{
	_DetachChildren();
	// Leave the super class's child list (the super class may outlive this class).
	if (m_pOwnerList)
	{
		if (m_pPreviousSibling)
			m_pPreviousSibling->m_pNextSibling = m_pNextSibling;
		else
			m_pOwnerList->m_pFirst = m_pNextSibling;
		if (m_pNextSibling)
			m_pNextSibling->m_pPreviousSibling = m_pPreviousSibling;
		else
			m_pOwnerList->m_pLast = m_pPreviousSibling;
		--m_pOwnerList->m_uCount;
	}
}

void oCKindMetaClass::_DetachChildren()
{
	oCKindMetaClass* child = m_oChildren.m_pFirst;
	while (child)
	{
		oCKindMetaClass* next = child->m_pNextSibling;
		child->m_pNextSibling = nullptr;
		child->m_pPreviousSibling = nullptr;
		child->m_pOwnerList = nullptr;
		child = next;
	}
	m_oChildren = oSMetaClassChildList();
}

void oCKindMetaClass::Clear()
{
	oIMetaItem::Clear();
	_NotifyRegistryChange(false);
	_DetachChildren();
}

bool oCKindMetaClass::IsKindOf(oIMetaType const& other) const
{
	for (oIMetaClass const* meta = this; meta; meta = meta->GetSuperClass())
		if (meta == &other)
			return true;
	return false;
}

oIMetaType const* oCKindMetaClass::GetObjectBestMetaType(void const* object) const
{
	if (m_pBestMetaClass && object)
		if (oIMetaClass const* best = m_pBestMetaClass(object))
			return best;
	return this;
}

oIMetaClass const* oCKindMetaClass::GetObjectBestMetaClass(void const* object) const
{
	return static_cast<oIMetaClass const*>(GetObjectBestMetaType(object));
}

void oCKindMetaClass::SetSuperClass(oIMetaClass& super)
{
	m_pSuperClass = &super;
	oSMetaClassChildList& list = const_cast<oSMetaClassChildList&>(super.GetChildClasses());
	if (&list == &g_oNoMetaChildren)
		return; // a super class without a child list (not a kind metaclass)
	m_pOwnerList = &list;
	m_pPreviousSibling = nullptr;
	m_pNextSibling = list.m_pFirst;
	if (list.m_pFirst)
		list.m_pFirst->m_pPreviousSibling = this;
	else
		list.m_pLast = this;
	list.m_pFirst = this;
	++list.m_uCount;
}

// --- oCMetaClass -------------------------------------------------------------------------

oCMetaClass::oCMetaClass() = default;

oCMetaClass::~oCMetaClass() { _DeleteMembers(false); }

void oCMetaClass::_UnlinkFieldChain()
{
	oIMetaField* field = m_pFieldChain;
	while (field && field != oIMetaField::ChainNotLinked())
	{
		oIMetaField* next = field->m_pChainLink;
		field->m_pChainLink = oIMetaField::ChainNotLinked();
		field = next;
	}
	m_pFieldChain = nullptr;
}

template <class List>
static void oMetaClassDeleteMemberList(List& list, bool clearFirst)
{
	for (auto* member : list)
	{
		if (clearFirst)
			member->Clear();
		if (!member->HasFlags(oSMetaFlags::Foreign))
			oDelete(member);
	}
	list.Clear();
}

void oCMetaClass::_DeleteMembers(bool clearFirst)
{
	_UnlinkFieldChain();
	oMetaClassDeleteMemberList(m_vpAttributes, clearFirst);
	oMetaClassDeleteMemberList(m_vpProperties, clearFirst);
	oMetaClassDeleteMemberList(m_vpMethods, clearFirst);
	oMetaClassDeleteMemberList(m_vpFunctions, clearFirst);
	oIMetaAdapter* adapter = m_oAdapters.m_pFirst;
	while (adapter)
	{
		oIMetaAdapter* next = adapter->m_pNextAdapter;
		adapter->m_pNextAdapter = nullptr;
		adapter->m_pPreviousAdapter = nullptr;
		adapter->m_pOwnerList = nullptr;
		if (clearFirst)
			adapter->Clear();
		if (!adapter->HasFlags(oSMetaFlags::Foreign))
			oDelete(adapter);
		adapter = next;
	}
	m_oAdapters = oSMetaAdapterList();
	oMetaClassDeleteMemberList(m_vpAspects, clearFirst);
}

void oCMetaClass::Clear()
{
	oCKindMetaClass::Clear();
	_DeleteMembers(true);
}

oIMetaAspect const* oCMetaClass::GetDefaultAspect() const
{
	if (!GetSuperClass())
		return m_vpAspects.IsEmpty() ? nullptr : m_vpAspects[0];
	return GetRootClass()->GetDefaultAspect();
}

bool oCMetaClass::DefaultConstructObject(void* object) const
{
	if (!m_pDefaultConstruct || !object)
		return false;
	m_pDefaultConstruct(object);
	return true;
}

bool oCMetaClass::CopyConstructObject(void* object, void const* source) const
{
	if (!m_pCopyConstruct || !object || !source)
		return false;
	m_pCopyConstruct(object, source);
	return true;
}

void oCMetaClass::DestructObject(void* object) const
{
	if (m_pDestruct && object)
		m_pDestruct(object);
}

// Registration supplies no equality; without one, two objects are equal only
// when they are the same object (a bytewise comparison would read padding
// and compare owned pointers).
bool oCMetaClass::TestObjectsEquality(void const* a, void const* b) const
{
	if (m_pEquality)
		return m_pEquality(a, b);
	return a == b;
}

void oCMetaClass::Initialize()
{
	oIMetaClass::Initialize();
	if (!GetSuperClass() && m_vpAspects.IsEmpty())
	{
		oCBasicMetaAspect* aspect = oNew<oCBasicMetaAspect>();
		RegisterAspect(*aspect, GetNewDynamicId(), oCTStrLiteral<char>("Default aspect"));
		aspect->SetDefault(true);
	}
}

void oCMetaClass::GetFields(oCTVector<oIMetaField const*>& out, bool withSuper) const
{
	if (withSuper)
		if (oIMetaClass const* super = GetSuperClass())
			super->GetFields(out, true);
	unsigned const own = m_vpAttributes.GetLength() + m_vpProperties.GetLength();
	unsigned const start = out.GetLength();
	out.SetLength(start + own);
	unsigned i = start + own;
	for (oIMetaField const* field = m_pFieldChain; field && field != oIMetaField::ChainNotLinked() && i > start; field = field->GetChainLink())
		out[--i] = field;
	if (i > start)
		out.RemoveN(start, i - start); // fields linked without being listed
}

void oCMetaClass::GetMethods(oCTVector<oIMetaMethod const*>& out, bool withSuper) const
{
	if (withSuper)
		if (oIMetaClass const* super = GetSuperClass())
			super->GetMethods(out, true);
	for (oIMetaMethod const* method : m_vpMethods)
		out.AddCopy(method);
}

void oCMetaClass::_AddMetaMember(oIMetaMember& member, unsigned id, oCTStr<char> const& name)
{
	member.SetClass(this);
	if (id != 0)
		member.SetId(id);
	else if (member.GetId() == 0)
		member.SetId(GetNewDynamicId());
	if (name.IsNotEmpty())
		member.SetName(name);
	else if (member.GetName().IsEmpty())
		member.SetName(oCTStrLiteral<char>("<unnamed meta member>"));
}

void oCMetaClass::_LinkField(oIMetaField& field)
{
	field.m_pChainLink = m_pFieldChain;
	m_pFieldChain = &field;
	field.m_pAspect = GetDefaultAspect();
}

void oCMetaClass::RegisterAttribute(oIMetaAttribute& attribute)
{
	_AddMetaMember(attribute, 0, c_sEmpty);
	_LinkField(attribute);
	m_vpAttributes.AddCopy(&attribute);
}

void oCMetaClass::RegisterProperty(oIMetaProperty& property)
{
	_AddMetaMember(property, 0, c_sEmpty);
	_LinkField(property);
	m_vpProperties.AddCopy(&property);
}

void oCMetaClass::RegisterMethod(oIMetaMethod& method)
{
	_AddMetaMember(method, 0, c_sEmpty);
	m_vpMethods.AddCopy(&method);
}

void oCMetaClass::RegisterFunction(oIMetaFunction& function)
{
	_AddMetaMember(function, 0, c_sEmpty);
	m_vpFunctions.AddCopy(&function);
}

void oCMetaClass::RegisterAspect(oIMetaAspect& aspect, unsigned id, oCTStr<char> const& name)
{
	// Registered without a name, an aspect keeps its own (aspects name themselves).
	_AddMetaMember(aspect, id, name);
	m_vpAspects.AddCopy(&aspect);
}

void oCMetaClass::AddMetaAdapter(oIMetaAdapter& adapter, oIMetaAspect const* aspect, unsigned id, oCTStr<char> const& name)
{
	adapter.SetAspect(aspect ? aspect : GetDefaultAspect());
	_AddMetaMember(adapter, id, name.IsNotEmpty() ? name : oCTStr<char>(oCTStrLiteral<char>("<unnamed meta adapter>")));
	adapter.m_pOwnerList = &m_oAdapters;
	adapter.m_pPreviousAdapter = nullptr;
	adapter.m_pNextAdapter = m_oAdapters.m_pFirst;
	if (m_oAdapters.m_pFirst)
		m_oAdapters.m_pFirst->m_pPreviousAdapter = &adapter;
	else
		m_oAdapters.m_pLast = &adapter;
	m_oAdapters.m_pFirst = &adapter;
	++m_oAdapters.m_uCount;
}

void oCMetaClass::AddMetaField(oIMetaField& field, unsigned id, oCTStr<char> const& name)
{
	_AddMetaMember(field, id, name);
	_LinkField(field);
}

bool oCMetaClass::FindMember(unsigned id, bool recursive) const
{
	return FindField(id, recursive) || FindMethod(id, recursive) || oIMetaClass::FindAdapter(id, recursive) || FindAspect(id, recursive);
}

// --- oCTemplateMetaClass ----------------------------------------------------------------------

oCTemplateMetaClass::oCTemplateMetaClass(oCTStr<char> const& templateName, oIMetaType const* const* arguments, unsigned count)
	: m_sTemplateName(templateName)
{
	for (unsigned i = 0; i < count && i < c_uMaxArguments; ++i)
		if (arguments[i])
			m_apArguments[m_uArguments++] = arguments[i];
}

void oCTemplateMetaClass::AppendId(oCMetaTypeFullId& fullId) const
{
	fullId.Append(GetId(), false);
	for (unsigned i = 0; i < m_uArguments; ++i)
		m_apArguments[i]->AppendId(fullId);
}

void oCTemplateMetaClass::BuildFinalName()
{
	if (m_bFinalName)
		return;
	m_bFinalName = true;
	oCTString<char> name(m_sTemplateName);
	name += '<';
	for (unsigned i = 0; i < m_uArguments; ++i)
	{
		const_cast<oIMetaType*>(m_apArguments[i])->BuildFinalName();
		if (i)
			name += oCTStrLiteral<char>(", ");
		m_apArguments[i]->AppendName(name);
	}
	name += '>';
	SetName(name);
}

void oCTemplateMetaClass::CleanFinalName()
{
	oCMetaClass::CleanFinalName();
	m_bFinalName = false;
}
