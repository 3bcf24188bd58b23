#pragma once
// Collection access: how tools reach the elements of a container. Every
// buffer and vector metaclass carries one as an adapter (no aspect, id 0):
//
//     oICollectionAccess const* access = static_cast<oICollectionAccess const*>(
//         subject.FindApi(*oCTRegisterClass<oICollectionAccess>::MetaClass(), true));
//     for (unsigned i = 0; access && i < access->GetLength(subject.GetValue()); ++i)
//     {
//         oCVariant element;   // refers to element i, does not own it
//         access->GetObject(subject.GetValue(), i, element);
//     }
//
// The editing operations are optional function pointers; no container here
// supplies them, so every Can... query answers false.

#include "Kernel/Numbers/oColor.h"
#include "Reflection/oAccess.h"

struct oSCollectionAccessExtraIconInfo
{
	oCTString<char> m_sIcon;
	oCTString<char> m_sText;
	oCColor m_oColor;
	unsigned m_uValue = 2;
};

class oCCollectionAccessExtraIconInfoVector : public oCTVector<oSCollectionAccessExtraIconInfo>
{
public:
	void AddEmpty() { AddEmplace().m_oColor = oColors::TransparentBlack; }
	void Add(oCTStr<char> const& icon, oCColor const& color, oCTStr<char> const& text, unsigned value);
};

class oICollectionAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oICollectionAccess, oIAccess, 60450)
public:
	struct oSOperations
	{
		void (*m_pSetLength)(oCRecSubject const&, unsigned) = nullptr;
		void (*m_pAddObject)(oCRecSubject const&) = nullptr;
		void (*m_pAddObjectMs)(oCTBuffer<oCRecSubject> const&) = nullptr;
		void (*m_pRemoveIndexedObject)(oCRecSubject const&, unsigned) = nullptr;
		void (*m_pCopyIndexedObject)(oCRecSubject const&, unsigned, oCTString<char>&, bool) = nullptr;
		void (*m_pCloneIndexedObject)(oCRecSubject const&, unsigned) = nullptr;
		void (*m_pSwapIndexedObjects)(oCRecSubject const&, unsigned, unsigned) = nullptr;
		void (*m_pPasteValuesIndexedObject)(oCRecSubject const&, unsigned, oCTStr<char> const&) = nullptr;
		void (*m_pPasteObjectAsNew)(oCRecSubject const&, oCTStr<char> const&) = nullptr;
		void (*m_pGetObjectExtraIcons)(oCRecSubject const&, unsigned, oCCollectionAccessExtraIconInfoVector&) = nullptr;
		void (*m_pGetAddObjectLabel)(oCRecSubject const&, oCTString<char>&) = nullptr;
		void (*m_pGetObjectLabel)(oCRecSubject const&, unsigned, oCTString<char>&) = nullptr;
		void (*m_pGetObjectFolder)(oCRecSubject const&, unsigned, oCTString<char>&) = nullptr;
	};

	virtual unsigned GetLength(oCVariant const& container) const = 0;
	virtual oIMetaType const* GetObjectType() const = 0;
	virtual oIMetaField const* GetObjectField(oCVariant const&) const { return nullptr; }
	// Element index as a variant referring to it; false (out untouched) outside the length.
	virtual bool GetObject(oCVariant const& container, unsigned index, oCVariant& out) const = 0;
	virtual void GetObjectLabel(oCRecSubject const& subject, unsigned index, oCTString<char>& out) const;
	virtual void GetObjectFolder(oCRecSubject const& subject, unsigned index, oCTString<char>& out) const;
	virtual void GetObjectExtraIcons(oCRecSubject const& subject, unsigned index, oCCollectionAccessExtraIconInfoVector& out) const;

	bool CanSetLength(oCVariant const&) const { return m_oOperations.m_pSetLength; }
	bool CanAddObject(oCVariant const&) const { return m_oOperations.m_pAddObject; }
	bool CanAddObjectMs(oCVariant const&) const { return m_oOperations.m_pAddObjectMs; }
	bool CanRemoveIndexedObject(oCVariant const&) const { return m_oOperations.m_pRemoveIndexedObject; }
	bool CanCopyIndexedObject(oCVariant const&) const { return m_oOperations.m_pCopyIndexedObject; }
	bool CanCloneIndexedObject(oCVariant const&) const { return m_oOperations.m_pCloneIndexedObject; }
	bool CanSwapIndexedObjects(oCVariant const&) const { return m_oOperations.m_pSwapIndexedObjects; }
	bool CanPasteObjectAsNew(oCVariant const&) const { return m_oOperations.m_pPasteObjectAsNew; }

	// Callers ask first; an absent operation does nothing.
	void SetLength(oCRecSubject const& s, unsigned length) const { _Call(m_oOperations.m_pSetLength, s, length); }
	void AddObject(oCRecSubject const& s) const { _Call(m_oOperations.m_pAddObject, s); }
	void AddObjectMs(oCTBuffer<oCRecSubject> const& s) const { _Call(m_oOperations.m_pAddObjectMs, s); }
	void RemoveIndexedObject(oCRecSubject const& s, unsigned i) const { _Call(m_oOperations.m_pRemoveIndexedObject, s, i); }
	void CopyIndexedObject(oCRecSubject const& s, unsigned i, oCTString<char>& out, bool b) const
	{
		_Call(m_oOperations.m_pCopyIndexedObject, s, i, out, b);
	}
	void CloneIndexedObject(oCRecSubject const& s, unsigned i) const { _Call(m_oOperations.m_pCloneIndexedObject, s, i); }
	void SwapIndexedObjects(oCRecSubject const& s, unsigned a, unsigned b) const { _Call(m_oOperations.m_pSwapIndexedObjects, s, a, b); }
	void PasteValuesIndexedObject(oCRecSubject const& s, unsigned i, oCTStr<char> const& text) const
	{
		_Call(m_oOperations.m_pPasteValuesIndexedObject, s, i, text);
	}
	void PasteObjectAsNew(oCRecSubject const& s, oCTStr<char> const& text) const { _Call(m_oOperations.m_pPasteObjectAsNew, s, text); }

	// "Add new item to " and the subject's label unless the container names it.
	void GetAddObjectLabel(oCRecSubject const& subject, oCTString<char>& out) const;
	// "Item % 2d" of the index.
	static void GetDefaultObjectLabel(oCRecSubject const& subject, unsigned index, oCTString<char>& out);

	oSOperations& GrabOperations() { return m_oOperations; }

private:
	template <class F, class... A>
	static void _Call(F function, A&&... args)
	{
		if (function)
			function(static_cast<A&&>(args)...);
	}

	oSOperations m_oOperations;
};

// Buffers and vectors: { 32-bit count; element pointer }, the elements typed
// by the metaclass's element type. Vectors share the buffer layout.
class oIBufferCollectionAccess : public oICollectionAccess
{
public:
	explicit oIBufferCollectionAccess(oIMetaType const& element) : m_rElement(element) {}
	unsigned GetLength(oCVariant const& container) const override;
	oIMetaType const* GetObjectType() const override { return &m_rElement; }
	// The "Objects" property of the container's metaclass.
	oIMetaField const* GetObjectField(oCVariant const& container) const override;
	bool GetObject(oCVariant const& container, unsigned index, oCVariant& out) const override;

private:
	oIMetaType const& m_rElement;
};

class oIVectorCollectionAccess : public oIBufferCollectionAccess
{
public:
	using oIBufferCollectionAccess::oIBufferCollectionAccess;
};

// Adds the container's access once (buffer and vector metaclasses call it).
void _oAddCollectionAccess(oCMetaClass& container, oIMetaType const& element, bool vector);
