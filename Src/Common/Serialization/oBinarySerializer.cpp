#include "Serialization/oBinarySerializer.h"

#include <cstring>

#include "Files/oStream.h"

namespace
{
	constexpr uint32_t c_uBinaryNullPointer = 0xFFFFFFFFu;
	constexpr uint32_t c_uBinaryMainPointer = 0xFFFFFFFEu;
	// Strings read from streams of unknown length grow by this much at a time,
	// so a false length costs no more memory than the bytes really there.
	constexpr uint32_t c_uBinaryReadChunk = 1u << 16;
	constexpr unsigned c_uBinaryMaxFlags = 64;
	// Class chains of blocks store class ids from this minor version on.
	constexpr unsigned c_uBinaryStoredIdMinorVersion = 5;
} // namespace

// --- writer ------------------------------------------------------------------------------

oCBinarySaver::oCBinarySaver() = default;
oCBinarySaver::~oCBinarySaver() = default;

bool oCBinarySaver::Open(char const* path)
{
	m_pMemory = nullptr;
	return m_oStream.Open(oCTStr<char>(path), &oCFileBinaryStream::OpenAsWriteCreate, [this] { return _WriteHeader(); });
}

bool oCBinarySaver::Open(oIWriteBinaryStream& stream)
{
	// A memory stream is written through its class, without a virtual call.
	m_pMemory = dynamic_cast<oCMemoryBinaryStream*>(&stream);
	if (m_oStream.Open(stream, [this] { return _WriteHeader(); }))
		return true;
	m_pMemory = nullptr;
	return false;
}

void oCBinarySaver::Close()
{
	m_oStream.Close();
	m_pMemory = nullptr;
}


bool oCBinarySaver::_WriteString(char const* text, unsigned length)
{
	return _WriteU32(length) && (length == 0 || _Write(text, length));
}

bool oCBinarySaver::_WriteHeader()
{
	if (!_WriteU32(c_u16BinaryMinorVersion))
		return false;
	if (!m_bCooked)
		return _WriteU32(0);
	return _WriteU32(1) && _WriteString(c_sCookedFlagName, unsigned(strlen(c_sCookedFlagName))) && _WriteString("1", 1);
}

unsigned oCBinarySaver::_FindClassIndex(unsigned classId)
{
	if (classId == m_uFoundClassId && m_uFoundClassIndex < m_aClassTable.GetLength() &&
		m_aClassTable[m_uFoundClassIndex].m_uClassId == classId)
		return m_uFoundClassIndex;
	unsigned index = 0;
	if (!FindMetaClassSaveInfoFromId(classId, &index))
		return c_uVectorNotFound;
	m_uFoundClassId = classId;
	m_uFoundClassIndex = index;
	return index;
}

bool oCBinarySaver::ProcessObjectAndPointers(oISerializable& main, char const* name)
{
	m_aClassTable.Clear();
	m_aClassIndex.Clear();
	m_uFoundClassIndex = ~0u;
	m_pMainObject = &main;
	m_apObjects.Truncate(0);
	m_pChainedMeta = nullptr;
	_ReleaseObjectIndex();
	_TakeSpare(m_apObjects);
	_TakeSpare(m_aBlockSpans);
	_TakeSpare(m_auWork);
	_TakeSpare(m_oBlocks.GrabContent());
	m_oBlocks.SetWritePosition(0);
	oCMemoryBinaryStream* const out = m_pMemory;
	m_pMemory = &m_oBlocks;
	m_bListing = true;
	// The main object's block first, then every object met, the last met
	// first: the order in which the table and the list are made.
	bool ok = _ChainClass(main.GetMetaClass()) && Serialize(main, name);
	m_oMainSpan = oSBlockSpan{0, m_oBlocks.GetWritePosition(), m_uBlockClassIndex};
	while (ok && !m_auWork.IsEmpty())
	{
		unsigned const index = m_auWork.GetLast();
		m_auWork.RemoveLast();
		uint32_t const begin = m_oBlocks.GetWritePosition();
		ok = _WriteBlock(*m_apObjects[index]);
		if (m_aBlockSpans.GetLength() <= index)
			m_aBlockSpans._Grow(m_apObjects.GetLength());
		m_aBlockSpans[index] = oSBlockSpan{begin, m_oBlocks.GetWritePosition(), m_uBlockClassIndex};
	}
	m_bListing = false;
	m_pMemory = out;
	ok = ok && _WriteGraph();
	_ParkSpare(m_oBlocks.GrabContent());
	_ParkSpare(m_aBlockSpans);
	_ParkSpare(m_auWork);
	m_oBlocks.SetWritePosition(0);
	return ok;
}

bool oCBinarySaver::_WriteGraph()
{
	unsigned const objects = m_apObjects.GetLength();
	uint64_t size = 4 * 3 + 4 * 3 + uint64_t(objects) * 4 + m_oBlocks.GetWritePosition();
	for (oCMetaClassSaveInfo const& e : m_aClassTable)
		size += 4 * 5 + e.m_sName.GetLength();
	// The whole graph is known: a memory stream grows once.
	if (m_pMemory && m_pMemory->GetWritePosition() + size <= 0xFFFFFFFFu)
		m_pMemory->GrabContent().Reserve(unsigned(m_pMemory->GetWritePosition() + size));
	if (!_WriteU32(ms_uBeginBlock) || !_WriteU32(m_aClassTable.GetLength()))
		return false;
	for (oCMetaClassSaveInfo const& e : m_aClassTable)
		if (!_WriteString(e.m_sName.GetPtr(), e.m_sName.GetLength()) || !_WriteU32(e.m_uClassId) || !_WriteU32(e.m_u16Major) ||
			!_WriteU32(e.m_u16Minor) || !_WriteU32(e.m_uSuperClassId))
			return false;
	if (!_WriteU32(ms_uEndBlock) || !_WriteU32(ms_uBeginBlock) || !_WriteU32(objects))
		return false;
	for (unsigned i = 0; i < objects; ++i)
		if (!_WriteU32(m_aBlockSpans[i].m_uClassIndex))
			return false;
	if (!_WriteU32(ms_uEndBlock))
		return false;
	uint8_t const* const blocks = m_oBlocks.GetContent().GetData();
	for (unsigned i = 0; i < objects; ++i)
		if (!_Write(blocks + m_aBlockSpans[i].m_uBegin, m_aBlockSpans[i].m_uEnd - m_aBlockSpans[i].m_uBegin))
			return false;
	return _Write(blocks + m_oMainSpan.m_uBegin, m_oMainSpan.m_uEnd - m_oMainSpan.m_uBegin);
}

bool oCBinarySaver::Serialize(oISerializable*& ptr, char const*)
{
	// The usual case inline: an object of the graph, met before or listed now.
	oISerializable* const p = ptr;
	if (!p || p == m_pMainObject || !m_bListing)
		return _WriteOtherPointer(p);
	unsigned const count = m_apObjects.GetLength();
	unsigned const index = _IndexObject(p, count);
	if (index == count && !_ListMetObject(p))
		return false;
	return _WriteU32(index);
}

bool oCBinarySaver::_ListMetObject(oISerializable* obj)
{
	// Listed before its class is asked: the index just made refers to it.
	unsigned const index = m_apObjects.GetLength();
	m_apObjects.AddCopy(obj);
	if (!_ChainClass(obj->GetMetaClass()))
		return false;
	// Its own fields are walked when its turn comes.
	m_auWork.AddCopy(index);
	return true;
}

bool oCBinarySaver::_WriteOtherPointer(oISerializable* p)
{
	uint32_t word = c_uBinaryNullPointer;
	if (p == m_pMainObject && p)
		word = c_uBinaryMainPointer;
	else if (p)
	{
		word = _FindObjectIndex(p);
		if (word == c_uVectorNotFound)
			return false;
	}
	return _WriteU32(word);
}

bool oCBinarySaver::_SerializeObjectPointer(oISerializable*& ptr, char const* name, oIMetaClass const*, oEPointerField)
{
	// Nothing to check while writing.
	return oCBinarySaver::Serialize(ptr, name);
}

bool oCBinarySaver::Serialize(oISerializable& obj, char const* name)
{
	// An object held by value (or the main one) is not listed: its chain
	// joins the table here, a listed object's when it was met.
	return (!m_bListing || _ChainClass(obj.GetMetaClass())) && _WriteBlock(obj);
}

bool oCBinarySaver::_WriteBlock(oISerializable& obj)
{
	unsigned const index = _FindClassIndex(obj.GetClassId());
	if (index == c_uVectorNotFound)
		return false;
	bool const ok = _WriteU32(ms_uBeginBlock) && _WriteU32(index) && obj.Serialize(*this) && _WriteU32(ms_uEndBlock);
	// Set after the fields: an object held by value has a block of its own.
	m_uBlockClassIndex = index;
	return ok;
}

bool oCBinarySaver::Serialize(int& v, char const*)
{
	return _WriteFixed<4>(&v);
}
bool oCBinarySaver::Serialize(unsigned int& v, char const*)
{
	return _WriteFixed<4>(&v);
}
bool oCBinarySaver::Serialize(long long& v, char const*)
{
	return _WriteFixed<8>(&v);
}
bool oCBinarySaver::Serialize(unsigned long long& v, char const*)
{
	return _WriteFixed<8>(&v);
}
bool oCBinarySaver::Serialize(float& v, char const*)
{
	return _WriteFixed<4>(&v);
}
bool oCBinarySaver::Serialize(bool& v, char const*)
{
	uint8_t const b = v ? 1 : 0;
	return _WriteFixed<1>(&b);
}
bool oCBinarySaver::Serialize(unsigned char& v, char const*)
{
	return _WriteFixed<1>(&v);
}
bool oCBinarySaver::Serialize(oCTString<char>& v, char const*)
{
	return _WriteString(v.GetPtr(), v.GetLength());
}
bool oCBinarySaver::Serialize(char* buffer, unsigned length, char const*)
{
	return _WriteString(buffer, length);
}

bool oCBinarySaver::Serialize(oCTString<wchar_t>& v, char const*)
{
	// 16-bit units as the reader expects them; characters beyond U+FFFF
	// take a surrogate pair, so the count is that of units.
	oCTVector<uint16_t> units;
	units.Reserve(v.GetLength());
	for (unsigned i = 0; i < v.GetLength(); ++i)
	{
		uint32_t c = uint32_t(v.GetPtr()[i]);
		if (c > 0x10FFFF)
			c = 0xFFFD;
		if (c >= 0x10000)
		{
			c -= 0x10000;
			units.AddCopy(uint16_t(0xD800 | (c >> 10)));
			units.AddCopy(uint16_t(0xDC00 | (c & 0x3FF)));
		}
		else
			units.AddCopy(uint16_t(c));
	}
	return _WriteU32(units.GetLength()) && (units.IsEmpty() || _Write(units.GetData(), uint64_t(units.GetLength()) * 2));
}

bool oCBinarySaver::Serialize(void* data, unsigned size, char const*)
{
	return _WriteU32(size) && (size == 0 || _Write(data, size));
}

// --- reader --------------------------------------------------------------------------------

oCBinaryLoader::oCBinaryLoader() = default;
oCBinaryLoader::~oCBinaryLoader() = default;

bool oCBinaryLoader::Open(oCTStr<char> const& path)
{
	m_pMemory = nullptr;
	return m_oStream.Open(path, &oCFileBinaryStream::OpenAsRead, [this] { return _ReadHeader(); });
}

bool oCBinaryLoader::Open(oIReadBinaryStream& stream)
{
	if (oCMemoryBinaryStream* memory = dynamic_cast<oCMemoryBinaryStream*>(&stream))
		return Open(*memory);
	m_pMemory = nullptr;
	return m_oStream.Open(stream, [this] { return _ReadHeader(); });
}

bool oCBinaryLoader::Open(oCMemoryBinaryStream& stream)
{
	// Set before the header is read: its sizes are checked against the bytes left too.
	m_pMemory = &stream;
	if (m_oStream.Open(stream, [this] { return _ReadHeader(); }))
		return true;
	m_pMemory = nullptr;
	return false;
}

void oCBinaryLoader::Close()
{
	m_oStream.Close();
	m_pMemory = nullptr;
}

oCTStr<char> oCBinaryLoader::GetDebugDataSourceName() const
{
	return m_oStream.GetDebugDataSourceName(oCTStrLiteral<char>("<Null Binary Stream>"));
}

uint64_t oCBinaryLoader::GetBytesLeftHint() const
{
	if (!m_pMemory)
		return ~uint64_t(0);
	uint32_t const length = m_pMemory->GetLength(), position = m_pMemory->GetReadPosition();
	return position < length ? length - position : 0;
}


bool oCBinaryLoader::ReadCheckBlock(uint32_t word)
{
	return _ReadMark(word);
}

bool oCBinaryLoader::_ReadString(oCTString<char>& out)
{
	if (oCMemoryBinaryStream* const memory = m_pMemory)
	{
		// The count and the bytes are checked against what is left at once,
		// and the bytes read in place, into the string's own block: a false
		// length allocates nothing.
		uint32_t const at = memory->GetReadPosition(), length = memory->GetLength();
		uint8_t const* const data = memory->GetContent().GetData();
		uint32_t count = 0;
		if (at >= length || length - at < 4)
			return false;
		std::memcpy(&count, data + at, 4);
		if (count > c_uMaxStringLength || count > length - at - 4)
			return false;
		memory->SeekReadPosition(at + 4 + count);
		if (count == 0)
		{
			out.Clear();
			return true;
		}
		char* p = out.Resize(count);
		if (!p)
			return false;
		std::memcpy(p, data + at + 4, count);
		out._SetLength(count);
		return true;
	}
	uint32_t count = 0;
	if (!_ReadU32(count) || count > c_uMaxStringLength)
		return false;
	if (count == 0)
	{
		out.Clear();
		return true;
	}
	if (m_oStream->Eof())
		return false;
	oCTString<char> text;
	uint32_t done = 0;
	while (done < count)
	{
		uint32_t const n = count - done < c_uBinaryReadChunk ? count - done : c_uBinaryReadChunk;
		// Resize reserves; the length is set once the bytes are there.
		char* p = text.Resize(done + n);
		if (!p || !_Read(p + done, n))
			return false;
		done += n;
		text._SetLength(done);
	}
	out = static_cast<oCTString<char>&&>(text);
	return true;
}

bool oCBinaryLoader::_ReadHeader()
{
	uint32_t word = 0;
	if (!_ReadU32(word))
		return false;
	if (word == ms_uBeginBlock)
	{
		// The old headerless layout (1.1) is recognised and not read.
		m_oReadVersion = oCVersion(1, 1);
		m_oStream->SeekToBeginning();
		return false;
	}
	// Versions newer than this reader are refused, like older unreadable ones.
	if (word > 0xFFFF || word < 2 || word > c_u16BinaryMinorVersion)
		return false;
	m_oReadVersion = oCVersion(1, uint16_t(word));
	if (word >= c_uFlagsMinorVersion)
	{
		uint32_t flags = 0;
		if (!_ReadU32(flags) || flags > c_uBinaryMaxFlags)
			return false;
		for (uint32_t i = 0; i < flags; ++i)
		{
			oCTString<char> name, value;
			if (!_ReadString(name) || !_ReadString(value))
				return false;
			ProcessFlag(name, value);
		}
	}
	return true;
}

bool oCBinaryLoader::Serialize(int& v, char const*)
{
	return _ReadFixed<4>(&v);
}
bool oCBinaryLoader::Serialize(unsigned int& v, char const*)
{
	return _ReadFixed<4>(&v);
}
bool oCBinaryLoader::Serialize(long long& v, char const*)
{
	return _ReadFixed<8>(&v);
}
bool oCBinaryLoader::Serialize(unsigned long long& v, char const*)
{
	return _ReadFixed<8>(&v);
}
bool oCBinaryLoader::Serialize(float& v, char const*)
{
	return _ReadFixed<4>(&v);
}
bool oCBinaryLoader::Serialize(bool& v, char const*)
{
	uint8_t b = 0;
	if (!_ReadFixed<1>(&b))
		return false;
	v = b != 0;
	return true;
}
bool oCBinaryLoader::Serialize(unsigned char& v, char const*)
{
	return _ReadFixed<1>(&v);
}
bool oCBinaryLoader::Serialize(oCTString<char>& v, char const*)
{
	return _ReadString(v);
}

bool oCBinaryLoader::Serialize(oCTString<wchar_t>& v, char const*)
{
	uint32_t count = 0;
	if (!_ReadU32(count) || count > c_uMaxStringLength)
		return false;
	if (count == 0)
	{
		v.Clear();
		return true;
	}
	if (uint64_t(count) * 2 > GetBytesLeftHint() || m_oStream->Eof())
		return false;
	oCTString<wchar_t> text;
	uint16_t units[1024];
	uint32_t pendingHigh = 0;
	for (uint32_t done = 0; done < count;)
	{
		uint32_t const n = count - done < 1024 ? count - done : 1024;
		if (!_Read(units, uint64_t(n) * 2))
			return false;
		for (uint32_t i = 0; i < n; ++i)
		{
			uint32_t const u = units[i];
			if (pendingHigh && u >= 0xDC00 && u <= 0xDFFF)
			{
				text += wchar_t(0x10000 + ((pendingHigh - 0xD800) << 10) + (u - 0xDC00));
				pendingHigh = 0;
				continue;
			}
			if (pendingHigh)
				text += wchar_t(pendingHigh);
			pendingHigh = 0;
			if (u >= 0xD800 && u <= 0xDBFF)
				pendingHigh = u;
			else
				text += wchar_t(u);
		}
		done += n;
	}
	if (pendingHigh)
		text += wchar_t(pendingHigh);
	v = static_cast<oCTString<wchar_t>&&>(text);
	return true;
}

bool oCBinaryLoader::Serialize(char* buffer, unsigned length, char const*)
{
	uint32_t count = 0;
	if (!_ReadU32(count) || count >= length)
		return false;
	if (count && !_Read(buffer, count))
		return false;
	buffer[count] = 0;
	return true;
}

bool oCBinaryLoader::Serialize(void* data, unsigned size, char const*)
{
	// The stored count must be the size asked: a shorter block would leave
	// the rest of the caller's buffer unread.
	uint32_t count = 0;
	if (!_ReadU32(count) || count != size)
		return false;
	return count == 0 || _Read(data, count);
}

bool oCBinaryLoader::Serialize(oISerializable*& ptr, char const*)
{
	// An untyped field takes the object as stored; the typed ones below check it.
	uint32_t word = 0;
	if (!_ReadU32(word))
		return false;
	bool const null = word == c_uBinaryNullPointer;
	ptr = null ? nullptr : word == c_uBinaryMainPointer ? m_pMainObject
														: _ResolveObjectIndex(word, m_bReadingLink);
	return null || ptr != nullptr;
}

bool oCBinaryLoader::_SerializeObjectPointer(oISerializable*& ptr, char const*, oIMetaClass const* want, oEPointerField kind)
{
	// Every call below is the function's last step: the usual case saves
	// no registers.
	oCMemoryBinaryStream* const memory = m_pMemory;
	if (!memory)
		return _SerializeStreamPointer(ptr, want, kind);
	uint32_t word = 0;
	if (!memory->ReadFixed<4>(&word))
		return false;
	// The usual case: an object this read created, of exactly the class of
	// the field, held by a field that does not own it or owned by the main
	// object's block. Its class is kept beside it: the object itself is not
	// touched.
	unsigned const n = m_aReceived.GetLength();
	if (word >= m_aCreatedRefs.GetLength() || m_aCreatedRefs[word].m_pMeta != want || n == m_aReceived.GetCapacity() ||
		(kind == oEPointerField::Owned && m_iCurrentOwner >= 0))
		return _SerializeWordPointer(word, ptr, want, kind);
	if (kind == oEPointerField::Owned)
	{
		uint8_t& created = m_auCreated[word];
		if ((created & (c_uCreatedByReader | c_uCreatedOwned)) != c_uCreatedByReader || word >= m_aiOwner.GetLength())
			return false;
		created |= c_uCreatedOwned;
		m_aiOwner[word] = m_iCurrentOwner;
	}
	m_aReceived._SetLengthInCapacity(n + 1);
	oSReceivedEdge& e = m_aReceived[n];
	e.m_iHolder = m_iCurrentOwner;
	e.m_uTargetAndLink = (word << 1) | uint32_t(m_bReadingLink || kind == oEPointerField::Link);
	ptr = m_aCreatedRefs[word].m_pObject;
	return true;
}

bool oCBinaryLoader::_SerializeStreamPointer(oISerializable*& ptr, oIMetaClass const* want, oEPointerField kind)
{
	uint32_t word = 0;
	return _ReadU32(word) && _SerializeWordPointer(word, ptr, want, kind);
}

bool oCBinaryLoader::_SerializeWordPointer(uint32_t word, oISerializable*& ptr, oIMetaClass const* want, oEPointerField kind)
{
	if (word >= m_aCreatedRefs.GetLength())
		return _SerializeOtherPointer(word, ptr, want, kind);
	oSCreatedRef const ref = m_aCreatedRefs[word];
	if (!_IsOfClass(ref.m_pMeta, want) || (kind == oEPointerField::Owned && !_TakeOwnershipOfIndex(word)))
		return false;
	_AddReceived(word, m_bReadingLink || kind == oEPointerField::Link);
	ptr = ref.m_pObject;
	return true;
}

bool oCBinaryLoader::_SerializeOtherPointer(uint32_t word, oISerializable*& ptr, oIMetaClass const* want, oEPointerField kind)
{
	if (word == c_uBinaryNullPointer)
	{
		ptr = nullptr;
		return true;
	}
	oISerializable* p = nullptr;
	if (word == c_uBinaryMainPointer)
	{
		// Nothing owns the main object.
		p = m_pMainObject;
		if (!p || kind == oEPointerField::Owned)
			return false;
	}
	else
	{
		p = _ResolveObjectIndex(word, m_bReadingLink || kind == oEPointerField::Link);
		if (!p)
			return false;
	}
	if (!_IsOfClass(p->GetMetaClass(), want) || (kind == oEPointerField::Owned && !_TakeOwnershipOfIndex(word)))
		return false;
	ptr = p;
	return true;
}

bool oCBinaryLoader::Serialize(oISerializable& obj, char const*)
{
	return _ReadObjectBlock(obj);
}

bool oCBinaryLoader::ProcessObjectAndPointers(oISerializable& main, char const*)
{
	m_uListedIndex = ~0u;
	m_pListedMeta = nullptr;
	return _ReadGraph(main);
}

// --- the steps of a graph read ---------------------------------------------------------

// Sections are marked from 1.10 on, when the class table came.
bool oCBinaryLoader::_ReadSectionBegin(unsigned& count)
{
	return (!_HasClassTable() || _ReadMark(ms_uBeginBlock)) && _ReadU32(count);
}

bool oCBinaryLoader::_ReadSectionEnd()
{
	return !_HasClassTable() || _ReadMark(ms_uEndBlock);
}

bool oCBinaryLoader::_ReadClassEntry(oCMetaClassSaveInfo& e)
{
	uint32_t major = 0, minor = 0;
	bool const ok = _ReadString(e.m_sName) && _ReadU32(e.m_uClassId) && _ReadU32(major) && _ReadU32(minor) && _ReadU32(e.m_uSuperClassId);
	e.m_u16Major = uint16_t(major & 0xFFFF);
	e.m_u16Minor = uint16_t(minor & 0xFFFF);
	return ok;
}

bool oCBinaryLoader::_ReadListedClass(oCMetaClassLister const& registry, oIMetaClass const*& meta)
{
	if (_HasClassTable())
	{
		uint32_t index = 0;
		if (!_ReadU32(index))
			return false;
		if (index != m_uListedIndex && index < m_aClassTable.GetLength())
		{
			m_uListedIndex = index;
			m_pListedMeta = registry.TryFindMetaClass(m_aClassTable[index].m_uClassId);
		}
		if (index == m_uListedIndex)
			meta = m_pListedMeta;
		return true;
	}
	uint32_t classId = 0;
	oCTString<char> className;
	if (!_ReadU32(classId) || !_ReadString(className))
		return false;
	meta = registry.TryFindMetaClass(classId);
	if (!meta && className.IsNotEmpty())
		meta = _FindClassByStoredName(registry, className);
	return true;
}

uint8_t const* oCBinaryLoader::_ReadListedIndexes(unsigned count)
{
	if (!m_pMemory || !_HasClassTable() || uint64_t(count) * 4 > GetBytesLeftHint())
		return nullptr;
	uint32_t const at = m_pMemory->GetReadPosition();
	m_pMemory->SeekReadPosition(at + count * 4);
	return m_pMemory->GetContent().GetData() + at;
}

bool oCBinaryLoader::_ReadBlockBegin(unsigned& index)
{
	return _ReadMark(ms_uBeginBlock) && (!_HasClassTable() || _ReadU32(index));
}

bool oCBinaryLoader::_HarvestOldBlockClasses(oISerializable& obj)
{
	oCBinaryLoaderHarvester harvester(*this, obj);
	return obj.HarvestClassInfo(harvester);
}

bool oCBinaryLoader::_ReadBlockEnd()
{
	return _ReadMark(ms_uEndBlock);
}

bool oCBinaryLoader::_ReadObjectBlock(oISerializable& obj)
{
	if (!m_pMemory || !_HasClassTable())
		return oISerializer::_ReadObjectBlock(obj);
	uint32_t head[2];
	if (!m_pMemory->ReadFixed<8>(head) || head[0] != ms_uBeginBlock || !_ReadBlockFields(obj, head[1]) || !_ReadMark(ms_uEndBlock))
		return false;
	// Asked inline: most objects have no post-load.
	if (&obj != m_pMainObject && obj.GetHasPostLoad())
		_RegisterPostLoadOf(obj);
	return true;
}

bool oCBinaryLoader::_ReadListedBlocks()
{
	oCMemoryBinaryStream* const memory = m_pMemory;
	unsigned const count = m_apObjects.GetLength();
	// Every listed object is one this read created, none the main object.
	if (!memory || !_HasClassTable() || m_aCreatedRefs.GetLength() != count)
		return oISerializer::_ReadListedBlocks();
	for (unsigned i = 0; i < count; ++i)
	{
		m_iCurrentOwner = int(i);
		oSCreatedRef const ref = m_aCreatedRefs[i];
		uint32_t head[2];
		uint32_t end = 0;
		if (!memory->ReadFixed<8>(head) || head[0] != ms_uBeginBlock || !_ReadBlockFields(*ref.m_pObject, head[1], ref.m_pMeta) ||
			!memory->ReadFixed<4>(&end) || end != ms_uEndBlock)
			return false;
		if (ref.m_pObject->GetHasPostLoad())
			_RegisterPostLoadOf(*ref.m_pObject);
	}
	return true;
}

// --- the harvester of streams before 1.10 ----------------------------------------------------

bool oCBinaryLoaderHarvester::OnNewClass(oCTStr<char> const& name, unsigned classId, unsigned major, unsigned minor)
{
	if (m_iSkip > 0)
	{
		--m_iSkip;
		return true;
	}
	if (m_bDone)
		return true;
	unsigned storedId = 0, storedMajor = 0, storedMinor = 0;
	if (!m_oSerializer.Serialize(m_sName, "ClassName"))
		return false;
	if (m_oSerializer.GetFileVersion().m_u16Minor >= c_uBinaryStoredIdMinorVersion && !m_oSerializer.Serialize(storedId, nullptr))
		return false;
	if (!m_oSerializer.Serialize(storedMajor, nullptr) || !m_oSerializer.Serialize(storedMinor, nullptr))
		return false;
	oSClassInfo version(storedMajor, storedMinor);
	unsigned recordId = storedId != 0 ? storedId : classId;
	if (storedId == 0 && !(m_sName == name))
	{
		if (oIMetaClass const* stored = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(m_sName.Sz(), true))
			m_oSerializer.AddLoadedClassInfo(stored->GetId(), m_sName, version);
		oCSerializationChangeInfo info(m_oSerializer, m_sName, name, 0, classId, version, m_iSkip);
		if (!m_oObject.OnLoadingChangedClassHierarchy(info))
			return false;
		m_bDone = !(m_sName == name);
	}
	else if (storedId != 0 && !(m_sName == name))
	{
		// A class inserted or renamed since the stream was written: the
		// object's rules may explain it (an intermediate class takes this
		// record, the next level is then not read). When none does, the
		// record stands as stored, as a renamed class that kept its id reads.
		oCTString<char> loadedName(m_sName);
		oSClassInfo changed(version);
		int skip = m_iSkip;
		oCSerializationChangeInfo info(m_oSerializer, loadedName, name, storedId, classId, changed, skip);
		if (m_oObject.OnLoadingChangedClassHierarchy(info))
		{
			version = changed;
			m_iSkip = skip;
			recordId = info.m_uStoredId;
			m_bDone = !(loadedName == name || (storedId != classId && info.m_uStoredId == classId));
		}
	}
	if (version.m_uMajor != major || version.m_uMinor > minor)
		return false;
	// Streams without stored ids record the version under the current class.
	m_oSerializer.AddLoadedClassInfo(recordId, name, version);
	return true;
}
