#pragma once
// The binary object format (".ob"): the compact, positional form of an
// object graph. Written at version 1.16; read from 1.2 to 1.16.

#include "Serialization/oSerializer.h"
#include "Serialization/oSerializerStream.h"

#include "Files/oStream.h"

class oCFileBinaryStream;

class oCBinarySaver : public oISerializer
{
public:
	oCBinarySaver();
	~oCBinarySaver() override;

	bool Open(char const* path);
	bool Open(oIWriteBinaryStream& stream);
	void Close();

	bool IsSaving() const override { return true; }
	bool ProcessObjectAndPointers(oISerializable& main, char const* name) override;
	bool Serialize(oISerializable*& ptr, char const* name) override;
	bool Serialize(oISerializable& obj, char const* name) override;
	bool Serialize(int& v, char const* name) override;
	bool Serialize(unsigned int& v, char const* name) override;
	bool Serialize(long long& v, char const* name) override;
	bool Serialize(unsigned long long& v, char const* name) override;
	bool Serialize(float& v, char const* name) override;
	bool Serialize(bool& v, char const* name) override;
	bool Serialize(unsigned char& v, char const* name) override;
	bool Serialize(oCTString<char>& v, char const* name) override;
	bool Serialize(oCTString<wchar_t>& v, char const* name) override;
	bool Serialize(char* buffer, unsigned length, char const* name) override;
	bool Serialize(void* data, unsigned size, char const* name) override;
	oCVersion GetFileVersion() const override { return oCVersion(1, c_u16BinaryMinorVersion); }
	bool UsesFieldNames() const override { return false; }
	using oISerializer::Serialize;

private:
	// Every field passes here: a memory stream is written without a virtual
	// call (it is set only while the holder is open), a field of fixed size
	// with a copy of that size.
	bool _Write(void const* data, uint64_t size)
	{
		if (m_pMemory)
			return m_pMemory->WriteDirect(data, size) == size;
		return m_oStream && m_oStream->Write(data, size) == size;
	}
	// A memory stream with room for the field is written inline; anything
	// else (growing it, another stream) is the function's last call, so
	// that the usual case saves no registers.
	template <unsigned N>
	[[gnu::always_inline]] bool _WriteFixed(void const* data)
	{
		oCMemoryBinaryStream* const memory = m_pMemory;
		if (memory)
		{
			uint32_t const at = memory->GetWritePosition();
			if (at <= 0xFFFFFFFFu - N && at + N <= memory->GetContent().GetCapacity())
				return memory->WriteFixed<N>(data);
		}
		return _WriteFixedElsewhere<N>(data);
	}
	template <unsigned N>
	[[gnu::noinline]] bool _WriteFixedElsewhere(void const* data)
	{
		if (m_pMemory)
			return m_pMemory->WriteFixed<N>(data);
		return m_oStream && m_oStream->Write(data, N) == N;
	}
	[[gnu::always_inline]] bool _WriteU32(uint32_t v) { return _WriteFixed<4>(&v); }
	bool _SerializeObjectPointer(oISerializable*& ptr, char const* name, oIMetaClass const* want, oEPointerField kind) override;
	// Out of the way of a pointer to an object of the graph: one met for
	// the first time (listed, its class chained, its walk to come); and
	// null, the main object, or any pointer outside the walk.
	[[gnu::noinline]] bool _ListMetObject(oISerializable* obj);
	[[gnu::noinline]] bool _WriteOtherPointer(oISerializable* p);
	// An object's block: begin mark, class-table index, fields, end mark.
	bool _WriteBlock(oISerializable& obj);
	bool _WriteString(char const* text, unsigned length);
	bool _WriteHeader();
	// After the one walk of the graph: the class table, the object list and
	// the blocks in list order, the main object's last.
	bool _WriteGraph();
	// The class-table index of a class id; the last one found is kept, as
	// objects come in long stretches of one class.
	unsigned _FindClassIndex(unsigned classId);

	oCTSerializerStream<oIWriteBinaryStream, oCFileBinaryStream> m_oStream;
	oCMemoryBinaryStream* m_pMemory = nullptr;
	unsigned m_uFoundClassId = 0;
	unsigned m_uFoundClassIndex = ~0u;
	// The graph is walked once: each object's block is written to m_oBlocks
	// as its turn comes in the walk (a stack: the last object met first),
	// pointers get their list index when met, and the blocks are put in list
	// order once the table and list are known. Fields go to m_oBlocks
	// while m_bListing is set.
	oCMemoryBinaryStream m_oBlocks;
	oCTVector<oSBlockSpan> m_aBlockSpans;
	oSBlockSpan m_oMainSpan{0, 0, 0};
	oCTVector<unsigned> m_auWork;
	// The class-table index of the last object block begun.
	unsigned m_uBlockClassIndex = 0;
	bool m_bListing = false;
};

class oCBinaryLoader : public oISerializer
{
public:
	oCBinaryLoader();
	~oCBinaryLoader() override;

	bool Open(oCTStr<char> const& path);
	// A memory stream (also one handed over as any stream) tells how many
	// bytes are left: sizes are checked against it before anything is
	// allocated.
	bool Open(oIReadBinaryStream& stream);
	bool Open(oCMemoryBinaryStream& stream);
	void Close();

	oCTStr<char> GetDebugDataSourceName() const override;
	bool IsSaving() const override { return false; }
	bool ProcessObjectAndPointers(oISerializable& main, char const* name) override;
	bool Serialize(oISerializable*& ptr, char const* name) override;
	bool Serialize(oISerializable& obj, char const* name) override;
	bool Serialize(int& v, char const* name) override;
	bool Serialize(unsigned int& v, char const* name) override;
	bool Serialize(long long& v, char const* name) override;
	bool Serialize(unsigned long long& v, char const* name) override;
	bool Serialize(float& v, char const* name) override;
	bool Serialize(bool& v, char const* name) override;
	bool Serialize(unsigned char& v, char const* name) override;
	bool Serialize(oCTString<char>& v, char const* name) override;
	bool Serialize(oCTString<wchar_t>& v, char const* name) override;
	bool Serialize(char* buffer, unsigned length, char const* name) override;
	bool Serialize(void* data, unsigned size, char const* name) override;
	oCVersion GetFileVersion() const override { return m_oReadVersion; }
	// Final: the reads of this loader call it without a virtual call.
	uint64_t GetBytesLeftHint() const final;
	bool UsesFieldNames() const override { return false; }
	using oISerializer::Serialize;

	bool ReadCheckBlock(uint32_t word);

private:
	// Every field passes here: a memory stream is read without a virtual call,
	// its own bounds check standing for the bytes-left check.
	// A memory stream is set only while the holder is open.
	bool _Read(void* data, uint64_t size)
	{
		if (m_pMemory)
			return m_pMemory->ReadDirect(data, size);
		return m_oStream && size <= GetBytesLeftHint() && m_oStream->Read(data, size);
	}
	template <unsigned N>
	[[gnu::always_inline]] bool _ReadFixed(void* data)
	{
		if (m_pMemory)
			return m_pMemory->ReadFixed<N>(data);
		return m_oStream && N <= GetBytesLeftHint() && m_oStream->Read(data, N);
	}
	[[gnu::always_inline]] bool _ReadU32(uint32_t& v) { return _ReadFixed<4>(&v); }
	// Reads a block mark; false at the end of the stream or on another word.
	[[gnu::always_inline]] bool _ReadMark(uint32_t word)
	{
		uint32_t v = 0;
		return _ReadU32(v) && v == word;
	}
	bool _SerializeObjectPointer(oISerializable*& ptr, char const* name, oIMetaClass const* want, oEPointerField kind) override;
	// The rest of a pointer read, out of the way of the usual case: from
	// another stream than memory; any pointer word read; and null, the main object, an object the read did
	// not create.
	[[gnu::noinline]] bool _SerializeStreamPointer(oISerializable*& ptr, oIMetaClass const* want, oEPointerField kind);
	[[gnu::noinline]] bool _SerializeWordPointer(uint32_t word, oISerializable*& ptr, oIMetaClass const* want, oEPointerField kind);
	[[gnu::noinline]] bool _SerializeOtherPointer(uint32_t word, oISerializable*& ptr, oIMetaClass const* want, oEPointerField kind);
	bool _ReadString(oCTString<char>& out);
	bool _ReadHeader();
	// The graph read in this format: sections (from 1.10) and blocks open
	// with the word ms_uBeginBlock and close with ms_uEndBlock; counts and
	// table indexes are 32-bit; a class entry is its name, id, major, minor
	// and super-class id; before 1.10 a list entry is a class id and name,
	// and a block starts with the name, id (from 1.5), major and minor of
	// each class of its chain.
	bool _ReadSectionBegin(unsigned& count) override;
	bool _ReadSectionEnd() override;
	bool _ReadClassEntry(oCMetaClassSaveInfo& entry) override;
	bool _ReadListedClass(oCMetaClassLister const& registry, oIMetaClass const*& meta) override;
	uint8_t const* _ReadListedIndexes(unsigned count) override;
	bool _ReadBlockBegin(unsigned& index) override;
	bool _HarvestOldBlockClasses(oISerializable& obj) override;
	bool _ReadBlockEnd() override;
	// From memory with a class table: the begin mark and the class index
	// read as one, the end mark inline.
	bool _ReadObjectBlock(oISerializable& obj) override;
	// From memory with a class table: one loop over the objects this read
	// created, each one's class taken from beside it.
	bool _ReadListedBlocks() override;

	oCTSerializerStream<oIReadBinaryStream, oCFileBinaryStream> m_oStream;
	oCMemoryBinaryStream* m_pMemory = nullptr;
	// The class of the last object-list entry's table index: lists run in
	// long stretches of one class, each looked up once in the registry.
	unsigned m_uListedIndex = ~0u;
	oIMetaClass const* m_pListedMeta = nullptr;
};

class oCBinaryLoaderHarvester : public oIClassInfoHarvester
{
public:
	oCBinaryLoaderHarvester(oISerializer& s, oISerializable& obj) : m_oSerializer(s), m_oObject(obj) {}
	bool OnNewClass(oCTStr<char> const& name, unsigned classId, unsigned major, unsigned minor) override;

private:
	oISerializer& m_oSerializer;
	oISerializable& m_oObject;
	oCTString<char> m_sName;
	bool m_bDone = false;
	int m_iSkip = 0;
};
