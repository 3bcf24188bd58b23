// Shared strings: views over reference-counted immutable text records, shared
// by copies of a string and keyed by the CRC-64 of the text. Used from one
// thread at a time.
#pragma once

#include <cstdint>

#include "Kernel/Containers/oRBTree.h"
#include "Kernel/Strings/oStr.h"

// One text record; a node of the manager's tree.
class oCSharedStringData : public oCTinyNodeRbTreeNodeBase
{
public:
	uint64_t m_u64Key;        // CRC-64 of the text
	uint32_t m_uRefCount;     // references held by shared strings
	uint32_t m_uLength;       // characters of the text
	uint64_t m_u64RecordSize; // bytes allocated: the header alone for static text
	void const* m_pText;      // the static text, or the copy right after the header

	// The text was not copied: it is static and outlives the record.
	bool IsStatic() const { return m_u64RecordSize == sizeof(oCSharedStringData); }
};

class oCSharedStringManager : public oCTinyNodeRbTreeBase
{
public:
	constexpr oCSharedStringManager() {}

	// The record of that key found in the store (one more reference), else a
	// new record with one reference: for static text the header alone pointing
	// at the caller's text, else the header followed by a copy of the text and
	// its terminator. A stored record is shared only when its text is equal
	// too, so two texts with one key never merge.
	oCSharedStringData* Reference(uint64_t key, void const* text, uint32_t length, bool isStatic, uint32_t characterSize);
	// Such a record with no reference; null when memory runs out.
	oCSharedStringData* NewData(uint64_t key, void const* text, uint32_t length, bool isStatic, uint32_t characterSize);
	void Reference(oCSharedStringData* data) { ++data->m_uRefCount; }
	// One reference less; the record is freed with the last.
	void Unreference(oCSharedStringData* data);
	void DeleteData(oCSharedStringData* data);
};

extern oCSharedStringManager g_oSharedStringManager;

uint64_t _oSharedStringCrc(void const* text, uint32_t length, uint32_t characterSize);

template <class T> class oCTSharedString : public oCTStr<T>
{
	typedef oCTStr<T> Base;

public:
	oCTSharedString() : Base(oSTStrChar<T>::Empty(), oSTStrChar<T>::Empty(), 0, true, false), m_pData(nullptr) {}
	// An empty view gives the empty string (no record); otherwise a record
	// keyed by the CRC-64 of the characters, sharing the text when the view is
	// const (static) and copying it otherwise.
	explicit oCTSharedString(Base const& view) : oCTSharedString()
	{
		if (view.IsEmpty()) return;
		oCSharedStringData* p = g_oSharedStringManager.Reference(ComputeCrc(view), view.GetPtr(), view.GetLength(),
			view.IsConst(), uint32_t(sizeof(T)));
		if (p) _SetData(p, false);
	}
	// Shares the other string's record.
	oCTSharedString(oCTSharedString const& o) : Base(o), m_pData(o.m_pData)
	{
		if (m_pData) g_oSharedStringManager.Reference(m_pData);
	}
	oCTSharedString& operator=(oCTSharedString const& o)
	{
		if (m_pData != o.m_pData)
		{
			if (o.m_pData) g_oSharedStringManager.Reference(o.m_pData);
			if (m_pData) g_oSharedStringManager.Unreference(m_pData);
			m_pData = o.m_pData;
		}
		Base::operator=(o);
		return *this;
	}
	~oCTSharedString()
	{
		if (m_pData) g_oSharedStringManager.Unreference(m_pData);
	}

	// Releases the reference and becomes the empty string (bit 31 kept);
	// nothing when the string holds no record.
	void Clear()
	{
		if (!m_pData) return;
		g_oSharedStringManager.Unreference(m_pData);
		_ClearData();
	}

	oCSharedStringData* _GetData() const { return m_pData; }
	// Attaches a record (pointer, length and const bit from it) without taking
	// a reference, or detaches without releasing.
	void _SetData(oCSharedStringData* data, bool pure)
	{
		m_pData = data;
		this->m_pText = static_cast<T const*>(data->m_pText);
		this->m_uWord = (data->m_uLength & c_uStrLengthMask) | (data->IsStatic() ? c_uStrConstFlag : 0u) |
						(pure ? c_uStrPureFlag : 0u);
	}
	void _SetData(oCSharedStringData* data) { _SetData(data, this->IsPure()); }
	void _ClearData()
	{
		m_pData = nullptr;
		this->_SetEmpty();
	}

	static uint64_t ComputeCrc(Base const& view) { return _oSharedStringCrc(view.GetPtr(), view.GetLength(), uint32_t(sizeof(T))); }
	static oCSharedStringManager& GetStringManager() { return g_oSharedStringManager; }

private:
	oCSharedStringData* m_pData;
};

typedef oCTSharedString<char> oCSharedString;
typedef oCTSharedString<wchar_t> oCSharedStringW;
