#pragma once
// Object serialization: oISerializable (every saved object), oISerializer
// (the abstract reader or writer handed to Serialize), the class-version
// bookkeeping shared by all readers and writers, and oSTSerialize, the typed
// entry point that class code calls.
//
// A class writes one Serialize for both directions:
//
//     bool oCFoo::Serialize(oISerializer& s)
//     {
//         if (!oCBar::Serialize(s))
//             return false;
//         oSClassInfo const v = s.GetLoadedClassInfo(c_uClassId);
//         if (!oSTSerialize<float>::Serialize(s, m_fSpeed, "m_fSpeed"))
//             return false;
//         if ((s.IsSaving() || v.GetMinorVersion() >= 1) && !s.Serialize(m_pTarget, "m_pTarget"))
//             return false;
//         return true;
//     }

#include <cstdint>

#include "Kernel/Strings/oFormat.h"
#include "Kernel/Strings/oReadLimits.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oRegisterClass.h"

class oISerializer;
class oISerializerPostLoad;
class oIClassInfoHarvester;
class oCSerializationChangeInfo;
class oIWriteTextStream;
class oIReadTextStream;
class oIWriteBinaryStream;
class oIReadBinaryStream;

// A stored class version.
struct oSClassInfo
{
	unsigned m_uMajor = 0;
	unsigned m_uMinor = 0;

	oSClassInfo() = default;
	oSClassInfo(unsigned major, unsigned minor) : m_uMajor(major), m_uMinor(minor) {}
	explicit oSClassInfo(oCVersion const& v) : m_uMajor(v.m_u16Major), m_uMinor(v.m_u16Minor) {}
	unsigned GetMajorVersion() const { return m_uMajor; }
	unsigned GetMinorVersion() const { return m_uMinor; }
	bool operator==(oSClassInfo const& o) const { return m_uMajor == o.m_uMajor && m_uMinor == o.m_uMinor; }
	bool operator!=(oSClassInfo const& o) const { return !(*this == o); }
};

// One class-table entry.
struct oCMetaClassSaveInfo
{
	// The super-class id of a root class.
	static constexpr unsigned c_uNoSuperClassId = 0xFFFFFFFFu;

	oCTString<char> m_sName;
	unsigned m_uClassId = 0;
	uint16_t m_u16Major = 1;
	uint16_t m_u16Minor = 0;
	unsigned m_uSuperClassId = c_uNoSuperClassId;

	oCMetaClassSaveInfo() = default;
	explicit oCMetaClassSaveInfo(oIMetaClass const& meta);
};

class oIBase
{
public:
	virtual ~oIBase() = default;
};

class oISerializable : public oIBase
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oISerializable, 1941868)
public:
	oISerializable() = default;
	oISerializable(oISerializable const&) = default;
	oISerializable& operator=(oISerializable const&) = default;
	~oISerializable() override = default;

	virtual bool Serialize(oISerializer&) { return true; }
	virtual bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info);
	virtual void OnPostLoad(oISerializerPostLoad&) {}
	virtual bool GetHasPostLoad() const { return false; }
	virtual void BuildShortName(oCTString<char>& out) const;

	// For this class and then each super class: the harvester's OnNewClass
	// with the registered name, id and version; false at the first false.
	bool HarvestClassInfo(oIClassInfoHarvester& harvester) const;

	static bool SaveContentToFile(oISerializable& obj, oCTStr<char> const& path, bool binary);
	static bool LoadContentFromFile(oISerializable& obj, oCTStr<char> const& path, bool binary);
	static bool SaveContentToBinaryStream(oISerializable& obj, oIWriteBinaryStream& stream);
	static bool SaveContentToTextStream(oISerializable& obj, oIWriteTextStream& stream);
	static bool LoadContentFromBinaryStream(oISerializable& obj, oIReadBinaryStream& stream);
	static bool LoadContentFromTextStream(oISerializable& obj, oIReadTextStream& stream);
	static bool CloneObject(oISerializable const& src, oISerializable*& out);
	static bool CloneObject(oISerializable const& src, unsigned count, oISerializable** buffer);
	static bool CopyValues(oISerializable& dst, oISerializable const& src);
	// The text of a list of objects, for the clipboard: the objects are put
	// in an oCGameObjectVectorSerializable written as main object "Object
	// Vector". The objects stay the caller's.
	static bool CopyToString(oISerializable& obj, oCTString<char>& text);
	static bool CopyToString(oCTVector<oISerializable*> const& objects, oCTString<char>& text);
	// Reads such a text and appends its objects to objects: the caller owns
	// them. False, nothing appended and nothing left allocated, when the
	// text is not an object list.
	static bool PasteFromString(oCTStr<char> const& text, oCTVector<oISerializable*>& objects);
	// The same for exactly one object; any other count destroys all that
	// came back and answers false.
	static bool PasteFromString(oCTStr<char> const& text, oISerializable*& out);
	static bool CopyInstanceToString(oISerializable& obj, oCTString<char>& text);
	static bool PasteInstanceFromString(oCTStr<char> const& text, oISerializable& obj);
	static bool CopyInstanceToMemory(oISerializable& obj, oCTVector<uint8_t>& bytes);
	static bool PasteInstanceFromMemory(oCTVector<uint8_t> const& bytes, oISerializable& obj);
	static oIMetaAspect const* DefaultAspect();

	// Objects are created by class id through the registry and destroyed
	// through their metaclass (the registry's allocation).
	static oISerializable* CreateObjectOfClass(oIMetaClass const& meta);
	static void DestroyObject(oISerializable* obj);
};

// A list of objects it does not own (the clipboard's copy and paste): stored
// in the vector form of object pointers; destroying it frees the list only.
class oCGameObjectVectorSerializable : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGameObjectVectorSerializable, oISerializable, 1941870)
public:
	bool Serialize(oISerializer& s) override;

	oCTVector<oISerializable*> m_apObjects;
};

// The editor's text of an object pointer: "Null", or the object's short name.
void _oStringFormatSerializable(oISerializable const* obj, oCTString<char>& out);
void _oStringFormatSerializable(oISerializable const* obj, oCTString<wchar_t>& out);
template <class C>
struct oSTStringFormat<oISerializable*, C>
{
	static void Format(oISerializable* obj, oCTString<C>& out, oITypeFormatParam&) { _oStringFormatSerializable(obj, out); }
};

class oISerializerPostLoad
{
public:
	virtual ~oISerializerPostLoad() = default;
	virtual void AddObjectToDeleteAfterPostLoad(oISerializable& obj) = 0;
	virtual void RemoveObjectFromPostLoad(oISerializable& obj) = 0;
};

class oISerializer : public oISerializerPostLoad
{
public:
	static constexpr uint32_t ms_uBeginBlock = 0xAABB1111u;
	static constexpr uint32_t ms_uEndBlock = 0xAABB2222u;
	static constexpr unsigned c_uTextMajorVersion = 1;
	static constexpr unsigned c_uTextMinorVersion = 15;
	static constexpr unsigned c_u16BinaryMinorVersion = 16;
	// The first minor versions, in both formats, with an object list, with
	// header flags, and with a class table (object blocks and list entries
	// then name their class by its table index).
	static constexpr unsigned c_uObjectListMinorVersion = 1;
	static constexpr unsigned c_uFlagsMinorVersion = 3;
	static constexpr unsigned c_uClassTableMinorVersion = 10;
	static constexpr char const* c_sCookedFlagName = "Cooked";
	static constexpr unsigned c_uLoadInfoLevels = 30;
	// Bounds of what a reader accepts before it allocates anything.
	static constexpr unsigned c_uMaxClasses = 512;
	static constexpr unsigned c_uMaxObjects = 4u << 20;
	static constexpr unsigned c_uMaxVectorLength = c_uReadMaxVectorLength;
	static constexpr unsigned c_uMaxStringLength = 0x4000000;

	oISerializer();
	~oISerializer() override;
	oISerializer(oISerializer const&) = delete;
	oISerializer& operator=(oISerializer const&) = delete;

	void AddObjectToDeleteAfterPostLoad(oISerializable& obj) override;
	void RemoveObjectFromPostLoad(oISerializable& obj) override;
	virtual oCTStr<char> GetDebugDataSourceName() const;
	virtual bool IsSaving() const = 0;
	virtual bool ProcessObjectAndPointers(oISerializable& main, char const* name) = 0;
	virtual void AddDebug(char const* text) {}
	virtual bool Serialize(oISerializable*& ptr, char const* name) = 0;
	virtual bool Serialize(oISerializable& obj, char const* name) = 0;
	virtual bool Serialize(int& v, char const* name) = 0;
	virtual bool Serialize(unsigned int& v, char const* name) = 0;
	virtual bool Serialize(long long& v, char const* name) = 0;
	virtual bool Serialize(unsigned long long& v, char const* name) = 0;
	virtual bool Serialize(float& v, char const* name) = 0;
	virtual bool Serialize(bool& v, char const* name) = 0;
	virtual bool Serialize(unsigned char& v, char const* name) = 0;
	virtual bool Serialize(oCTString<char>& v, char const* name) = 0;
	virtual bool Serialize(oCTString<wchar_t>& v, char const* name) = 0;
	virtual bool Serialize(char* buffer, unsigned length, char const* name) = 0;
	virtual bool Serialize(wchar_t* buffer, unsigned length, char const* name) { return false; }
	// A raw block of exactly size bytes: a reader refuses a stored block of
	// any other length.
	virtual bool Serialize(void* data, unsigned size, char const* name) = 0;
	virtual oCVersion GetFileVersion() const = 0;
	// Bytes still unread, or all ones when the reader cannot tell; readers
	// check announced sizes against it before allocating.
	virtual uint64_t GetBytesLeftHint() const { return ~uint64_t(0); }
	// False for a reader or writer that ignores the names handed to its
	// fields: callers may then pass empty ones instead of building them.
	virtual bool UsesFieldNames() const { return true; }

	bool Serialize(short& v, char const* name);
	bool Serialize(unsigned short& v, char const* name);
	// Object pointer fields come in three kinds, each fixed by the field:
	// plain (this one and slot 8), owning and link. An object a reader
	// creates belongs to the plain and owning fields that receive it, from
	// the main object on (through objects so held); the reader never
	// destroys it after a successful read, nor clears a pointer to it. A
	// class that destroys what its pointer holds declares it owning, so that
	// no file can make two owners of one object.
	// A pointer to an object of class T or derived: a read refuses an object
	// of another class.
	template <class T>
	bool SerializePtr(T*& ptr, char const* name);
	// A pointer field that owns its object (destroys it with its owner): a
	// read also refuses the main object, an object another owning field
	// took already, and an owner of the object being read (a cycle), so
	// that what a file builds can always be destroyed once.
	template <class T>
	bool SerializeOwnedPtr(T*& ptr, char const* name);
	// A pointer field that only refers to an object owned elsewhere. A read
	// that leaves an object it created held by links alone fails: nothing
	// would destroy it.
	template <class T>
	bool SerializeLink(T*& ptr, char const* name);

	// The kinds of pointer field above.
	enum class oEPointerField : uint8_t
	{
		Plain,
		Owned,
		Link
	};

	// Load-info stack: one level per object block being read.
	bool PushLoadInfo();
	void PopLoadInfo();
	void AddLoadedClassInfo(unsigned classId, oCTStr<char> const& name, oSClassInfo const& info);
	oSClassInfo GetLoadedClassInfo(unsigned classId) const;
	unsigned GetLoadInfoDepth() const { return m_uLoadInfoDepth; }

	oCMetaClassSaveInfo const* FindMetaClassSaveInfoFromId(unsigned classId, unsigned* outIndex) const;
	oCMetaClassSaveInfo const* FastFindMetaClassSaveInfoFromId(unsigned classId) const;
	void RebuildBuildMetaClassInfoCache();
	void ProcessFlag(oCTStr<char> const& name, oCTStr<char> const& value);
	void RegisterPostLoad(oISerializable& obj);
	// The same for an object known to have a post-load and not to be the
	// main object.
	void _RegisterPostLoadOf(oISerializable& obj);
	void CallPostLoads();
	void ClearPostLoads();
	void ProcessObjectsToDelete();

	// What the last graph read found wrong with the ownership of the objects
	// it created, one line per object (its index and class); the read failed
	// when this is not empty.
	oCTVector<oCTString<char>> const& GetLoadReport() const { return m_asLoadReport; }

	oCTVector<oCMetaClassSaveInfo> const& GetClassTable() const { return m_aClassTable; }
	oCTVector<oISerializable*> const& GetObjectList() const { return m_apObjects; }
	oISerializable* GetMainObject() const { return m_pMainObject; }

	bool m_bWithLightContent = true;
	bool m_bWithGameObjectContent = true;
	bool m_bWithoutGameObjectText = false;
	bool m_bCooked = false;

protected:
	// Every typed pointer field passes here, with its class (want) and
	// kind: a reader checks what it read against both and writes ptr only
	// when it passes. This one goes through Serialize(oISerializable*&);
	// a format may read or write the pointer and check it in one step.
	virtual bool _SerializeObjectPointer(oISerializable*& ptr, char const* name, oIMetaClass const* want, oEPointerField kind);
	template <class T>
	bool _SerializeTypedPtr(T*& ptr, char const* name, oEPointerField kind);

	// Writers: the collection walk fills the object list and class table.
	bool _CollectObjectsAndClasses(oISerializable& main);
	static bool _AddClassChain(oCTVector<oCMetaClassSaveInfo>& table, oIMetaClass const* meta);
	// Writers: an object a pointer field refers to, listed (and its class
	// chain added to the table) the first time it is met; its list index, or
	// c_uVectorNotFound when its class is not registered. added tells
	// whether it is new: its own fields are then still to be walked.
	unsigned _ListObject(oISerializable* obj, bool& added);
	// The class chain added to the table unless it is the one met last
	// (pointers run in long stretches of one class).
	bool _ChainClass(oIMetaClass const* meta);
	oIMetaClass const* m_pChainedMeta = nullptr;
	// A thread's spare block for a vector of the graph's bookkeeping (one
	// per element type): a level's lists are too large to be given back to
	// the system and faulted in anew at every save and load. Take gives the
	// spare to an empty vector, emptied; park keeps the larger of the
	// vector's block and the spare, and leaves the vector empty.
	template <class T>
	static void _TakeSpare(oCTVector<T>& v);
	template <class T>
	static void _ParkSpare(oCTVector<T>& v);
	// Writers: where an object's block lies among the blocks written out of
	// order, and its class-table index.
	struct oSBlockSpan
	{
		uint32_t m_uBegin;
		uint32_t m_uEnd;
		uint32_t m_uClassIndex;
	};
	// Index of an object of the object list (first equal entry), or all ones.
	unsigned _FindObjectIndex(oISerializable const* obj) const;
	// Adds obj under index unless it is indexed already; answers its index.
	// Inline below: every pointer a writer meets passes here.
	unsigned _IndexObject(oISerializable const* obj, unsigned index);
	[[gnu::noinline]] void _GrowObjectIndex();
	void _BuildObjectIndex();
	// The table emptied to at least capacity free slots (a power of two),
	// and given up. Emptying stamps a new generation instead of clearing the
	// slots, so the thread's kept table, taken whole, costs nothing to start.
	void _ResetObjectIndex(unsigned capacity);
	void _ReleaseObjectIndex();
	// Slot of a pointer's hash in a table of mask + 1 slots, and its tag.
	static uint64_t _HashObjectPointer(void const* p) { return uint64_t(uintptr_t(p)) * 0x9E3779B97F4A7C15ull; }
	static unsigned _ObjectSlotOf(uint64_t hash, unsigned mask) { return unsigned(hash >> 32) & mask; }
	static unsigned _ObjectTagOf(uint64_t hash) { return unsigned(hash >> 56); }
	// Readers: the class of an object-list entry must be registered,
	// serializable and creatable.
	static oIMetaClass const* _CheckCreatableClass(oIMetaClass const* meta);
	// Readers: the object list entries created by this reader. The fields
	// that receive them own them (a plain pointer field as much as an owning
	// one); a read fails, destroying all of them, when one is held by no
	// field, by links alone, or only by objects that are themselves not held.
	void _AppendCreatedObject(oISerializable* obj)
	{
		m_apObjects.AddCopy(obj);
		m_auCreated.AddCopy(c_uCreatedByReader);
		// Filled in place: a pair built aside and copied in is read back whole
		// before its two halves are stored, a stall per object.
		oSCreatedRef& ref = m_aCreatedRefs.Add();
		ref.m_pObject = obj;
		ref.m_pMeta = obj->GetMetaClass();
	}
	// Inline below: every pointer read passes here. link: the field only
	// refers to the object.
	oISerializable* _ResolveObjectIndex(unsigned index, bool link);
	// Readers: whether an object of class have may go in a field of class want.
	static bool _IsOfClass(oIMetaClass const* have, oIMetaClass const* want)
	{
		return want && have && (have == want || have->IsKindOf(*want));
	}
	[[gnu::noinline]] void _GrowReceived();
	// Destroys what a failed read created and resets the main object to its
	// constructed state, unless others count or own it.
	void _AbortLoad();
	static void _ResetMainObject(oISerializable& main);
	bool _TakeOwnership(oISerializable const* obj);
	// The same for the object of a list index (inline below: every owning
	// pointer read passes here).
	bool _TakeOwnershipOfIndex(unsigned index);
	// The root of the ownership tree that holds the object of a list index
	// (c_iMainObjectOwner or c_iNoOwner): owners are looked up with path
	// halving, so a long chain of owned objects costs no more than a tree.
	int _FindOwnerRoot(int owner);
	// Owners: the object-list index of the block being read, or the main
	// object's block; an object no owning field took has no owner. Per
	// created object, an owner it is known to descend from (its own owner,
	// or one further up once a look-up shortened the path): only the roots
	// of these trees are asked for.
	static constexpr int c_iMainObjectOwner = -2;
	static constexpr int c_iNoOwner = -1;
	int m_iCurrentOwner = c_iMainObjectOwner;
	oCTVector<int> m_aiOwner;
	// Every pointer read that received a created object: the block that
	// read it, the object, and whether the field was a link (the low bit,
	// as object counts stay far below 2^31). Eight bytes: a level's
	// pointers make the largest of the read's lists.
	struct oSReceivedEdge
	{
		int m_iHolder;
		uint32_t m_uTargetAndLink;
		unsigned Target() const { return m_uTargetAndLink >> 1; }
		bool IsLink() const { return (m_uTargetAndLink & 1) != 0; }
	};
	oCTVector<oSReceivedEdge> m_aReceived;
	// Records that the block being read received the created object of a
	// list index.
	void _AddReceived(unsigned index, bool link);
	bool m_bReadingLink = false;
	oCTVector<oCTString<char>> m_asLoadReport;
	// Reports, in the load report, every created object that no field of
	// the graph holds; true when there is none.
	bool _CheckCreatedObjectsHeld();
	bool _IsDoomedObject(oISerializable const* obj) const;
	// Clears the pointers that refer to the main object or to objects
	// marked for destruction, then destroys those objects.
	void _DestroyDoomedObjects();
	bool _FinishLoad();

	// Readers: a graph read, in the order both formats store it: from 1.10 the
	// class table, then the object list (each listed object created by its
	// class), each listed object's block, and last the main object's block.
	// A failure destroys what the read created; success runs the post-loads.
	bool _ReadGraph(oISerializable& main);
	// One object block: its class (a class-table index from 1.10, the
	// format's own class chain before), the fields, the end of the block.
	// Through the format's steps below; a format may read its own marks
	// around _ReadBlockFields in one step.
	virtual bool _ReadObjectBlock(oISerializable& obj);
	// The blocks of the listed objects, in list order, each read with the
	// object-list index of its object as the current owner; a format may
	// read them in one loop of its own.
	virtual bool _ReadListedBlocks();
	// The middle of a block: its load-info level, its class versions (the
	// class-table entry index, or the stored chain before 1.10) and the
	// object's fields.
	// Inline below for a block whose class versions were harvested before.
	// meta, when given, is the object's class, known without asking it.
	bool _ReadBlockFields(oISerializable& obj, unsigned index, oIMetaClass const* meta = nullptr);
	[[gnu::noinline]] bool _ReadBlockFieldsAnew(oISerializable& obj, unsigned index);
	// Readers: the version of the stream read, set when its header is read.
	oCVersion m_oReadVersion = oCVersion(0, 0);
	bool _HasClassTable() const { return m_oReadVersion.m_u16Minor >= c_uClassTableMinorVersion; }
	// The class of a stored name; one class was renamed before ids were
	// stored, and files of that time name it the old way.
	static oIMetaClass const* _FindClassByStoredName(oCMetaClassLister const& registry, oCTString<char>& name);

	// The format's steps of a read. The defaults refuse: only the readers
	// read graphs.
	// The start of the class table or of the object list, with its count.
	virtual bool _ReadSectionBegin(unsigned& count) { return false; }
	virtual bool _ReadSectionEnd() { return false; }
	virtual bool _ReadClassEntry(oCMetaClassSaveInfo& entry) { return false; }
	// An object-list entry: false when the stream fails, a null class when
	// the entry names none that is registered.
	virtual bool _ReadListedClass(oCMetaClassLister const& registry, oIMetaClass const*& meta) { return false; }
	// From 1.10, when the format holds the stream in memory: the whole
	// object list at once, count 32-bit class-table indexes in the stored
	// byte order, checked against the bytes left and read past. Null when
	// the format cannot: the list is then read entry by entry above.
	virtual uint8_t const* _ReadListedIndexes(unsigned count) { return nullptr; }
	// The start of an object block and, from 1.10, its class-table index.
	virtual bool _ReadBlockBegin(unsigned& index) { return false; }
	// Before 1.10: the class chain stored at the start of the block, through
	// the format's harvester.
	virtual bool _HarvestOldBlockClasses(oISerializable& obj) { return false; }
	virtual bool _ReadBlockEnd() { return false; }

	struct oSLoadInfoEntry
	{
		unsigned m_uClassId;
		oSClassInfo m_oInfo;
	};
	unsigned m_uLoadInfoDepth = 0;
	oCTVector<oSLoadInfoEntry> m_aaLoadInfo[c_uLoadInfoLevels];
	// Per level, the versions of a class chain harvested before (a span of
	// m_aHarvestCacheInfos, which only grows during a read), read in place
	// until the level is written to: a block of a known class copies
	// nothing.
	struct oSSharedLoadInfo
	{
		unsigned m_uFirst;
		unsigned m_uCount;
	};
	oSSharedLoadInfo m_aSharedLoadInfo[c_uLoadInfoLevels] = {};
	// The level's shared span copied into the level itself, before a write.
	void _UnshareLoadInfo(unsigned level);
	bool m_bUseLoadInfo = true;
	oCTVector<oCMetaClassSaveInfo> m_aClassTable;
	struct oSClassIndexEntry
	{
		unsigned m_uClassId;
		unsigned m_uEntry;
	};
	oCTVector<oSClassIndexEntry> m_aClassIndex;
	oCTVector<oISerializable*> m_apObjects;
	oISerializable* m_pMainObject = nullptr;
	oCTVector<oISerializable*> m_apPostLoad;
	oCTVector<oISerializable*> m_apToDelete;
	// Reader bookkeeping: per object of the list, the c_uCreated... bits.
	static constexpr uint8_t c_uCreatedByReader = 1;
	static constexpr uint8_t c_uCreatedPostLoadRegistered = 4;
	static constexpr uint8_t c_uCreatedOwned = 8;
	static constexpr uint8_t c_uCreatedDoomed = 16;
	oCTVector<uint8_t> m_auCreated;
	// Writer bookkeeping: open-addressing table object -> first index. A slot
	// is the index and a stamp: the table's generation (above the low 8
	// bits) and 8 bits of the pointer's hash; a slot stamped below the
	// current generation is free, and the object list confirms a match.
	// Half the size of a slot that held the pointer keeps a level's table
	// in cache.
	struct oSObjectSlot
	{
		unsigned m_uStamp;
		unsigned m_uIndex;
	};
	oCTVector<oSObjectSlot> m_aObjectIndex;
	unsigned m_uObjectIndexCount = 0;
	// The current generation, shifted by 8 bits; 0 without a table.
	unsigned m_uObjectIndexStamp = 0;
	// Readers: the object list is indexed by pointer only when a look-up
	// needs it; the pointer just read and the block being read give their
	// indices directly.
	bool m_bReadIndexStale = false;
	oISerializable const* m_pLastResolved = nullptr;
	unsigned m_uLastResolvedIndex = 0;
	// Readers: each object they created (the first entries of the object
	// list, all of them) beside its class, asked once while the object was
	// fresh in cache: a pointer read loads one entry.
	struct oSCreatedRef
	{
		oISerializable* m_pObject;
		oIMetaClass const* m_pMeta;
	};
	oCTVector<oSCreatedRef> m_aCreatedRefs;
	oIMetaClass const* m_pLastResolvedMeta = nullptr;
	unsigned _FindReadObjectIndex(oISerializable const* obj);
	// Readers: the class versions harvested for a block of a class-table
	// entry and an object class, reused for the next block of both while no
	// object's hook took part in the harvest.
	struct oSHarvestCacheEntry
	{
		oIMetaClass const* m_pMeta = nullptr;
		unsigned m_uFirst = 0;
		unsigned m_uCount = 0;
		bool m_bValid = false;
	};
	oCTVector<oSHarvestCacheEntry> m_aHarvestCache;
	oCTVector<oSLoadInfoEntry> m_aHarvestCacheInfos;
	bool _HarvestBlockClasses(oISerializable& obj, unsigned tableIndex);
	// The harvest itself, when no cached one stands for the block.
	[[gnu::noinline]] bool _HarvestBlockClassesAnew(oISerializable& obj, unsigned tableIndex, oIMetaClass const* meta,
		oCTVector<oSLoadInfoEntry>* level);

	friend class oCDependencyParser;
	friend class oCSerializerAbortWalk;
};

inline void oISerializer::_AddReceived(unsigned index, bool link)
{
	unsigned const n = m_aReceived.GetLength();
	if (n == m_aReceived.GetCapacity())
		_GrowReceived();
	// Filled in place: a temporary copied in would cost a stall per pointer.
	m_aReceived._SetLengthInCapacity(n + 1);
	oSReceivedEdge& e = m_aReceived[n];
	e.m_iHolder = m_iCurrentOwner;
	e.m_uTargetAndLink = (uint32_t(index) << 1) | uint32_t(link);
}

inline unsigned oISerializer::_IndexObject(oISerializable const* obj, unsigned index)
{
	// At most half full; growing is out of the way of the look-up.
	if ((m_uObjectIndexCount + 1) * 2 > m_aObjectIndex.GetLength())
		_GrowObjectIndex();
	unsigned const mask = m_aObjectIndex.GetLength() - 1;
	oSObjectSlot* const slots = m_aObjectIndex.GetData();
	uint64_t const hash = _HashObjectPointer(obj);
	unsigned const generation = m_uObjectIndexStamp;
	unsigned const stamp = generation | _ObjectTagOf(hash);
	for (unsigned h = _ObjectSlotOf(hash, mask);; h = (h + 1) & mask)
	{
		oSObjectSlot& slot = slots[h];
		if (slot.m_uStamp < generation)
		{
			slot.m_uStamp = stamp;
			slot.m_uIndex = index;
			++m_uObjectIndexCount;
			return index;
		}
		if (slot.m_uStamp == stamp && m_apObjects[slot.m_uIndex] == obj)
			return slot.m_uIndex;
	}
}

inline bool oISerializer::_TakeOwnershipOfIndex(unsigned index)
{
	// The owner table is sized with the object list, when the list is read.
	if (index >= m_aiOwner.GetLength() || index >= m_auCreated.GetLength() || (m_auCreated[index] & (c_uCreatedByReader | c_uCreatedOwned)) != c_uCreatedByReader)
		return false;
	// The object has no owner yet, so it is the root of its tree: taking it
	// makes a cycle exactly when the block being read descends from it.
	if (m_iCurrentOwner >= 0 && _FindOwnerRoot(m_iCurrentOwner) == int(index))
		return false;
	m_auCreated[index] |= c_uCreatedOwned;
	m_aiOwner[index] = m_iCurrentOwner;
	return true;
}

inline bool oISerializer::_ReadBlockFields(oISerializable& obj, unsigned index, oIMetaClass const* meta)
{
	// A block of a class-table entry harvested before, with no hook of its
	// object in the harvest: its level reads the cached versions in place.
	unsigned const depth = m_uLoadInfoDepth;
	if (!m_bUseLoadInfo || depth >= c_uLoadInfoLevels || index >= m_aHarvestCache.GetLength() || !_HasClassTable() ||
		!m_aaLoadInfo[depth].IsEmpty())
		return _ReadBlockFieldsAnew(obj, index);
	oSHarvestCacheEntry const& cached = m_aHarvestCache[index];
	if (!cached.m_bValid || cached.m_pMeta != (meta ? meta : obj.GetMetaClass()))
		return _ReadBlockFieldsAnew(obj, index);
	m_uLoadInfoDepth = depth + 1;
	m_aSharedLoadInfo[depth] = oSSharedLoadInfo{cached.m_uFirst, cached.m_uCount};
	bool const ok = obj.Serialize(*this);
	// What the fields added to the level goes; the level's block stays.
	m_aaLoadInfo[depth].Truncate(0);
	m_aSharedLoadInfo[depth].m_uCount = 0;
	m_uLoadInfoDepth = depth;
	return ok;
}

inline oISerializable* oISerializer::_ResolveObjectIndex(unsigned index, bool link)
{
	if (index < m_aCreatedRefs.GetLength())
	{
		oSCreatedRef const ref = m_aCreatedRefs[index];
		_AddReceived(index, link);
		m_pLastResolved = ref.m_pObject;
		m_uLastResolvedIndex = index;
		m_pLastResolvedMeta = ref.m_pMeta;
		return ref.m_pObject;
	}
	if (index >= m_apObjects.GetLength())
		return nullptr;
	m_pLastResolved = m_apObjects[index];
	m_uLastResolvedIndex = index;
	m_pLastResolvedMeta = nullptr;
	return m_apObjects[index];
}

template <class T>
bool oISerializer::_SerializeTypedPtr(T*& ptr, char const* name, oEPointerField kind)
{
	oISerializable* p = ptr;
	if (!_SerializeObjectPointer(p, name, oCTRegisterClass<T>::MetaClass(), kind))
		return false;
	// Written back in both directions: walks that clear pointers go through here too.
	ptr = static_cast<T*>(p);
	return true;
}

template <class T>
bool oISerializer::SerializePtr(T*& ptr, char const* name)
{
	return _SerializeTypedPtr(ptr, name, oEPointerField::Plain);
}

template <class T>
bool oISerializer::SerializeOwnedPtr(T*& ptr, char const* name)
{
	return _SerializeTypedPtr(ptr, name, oEPointerField::Owned);
}

template <class T>
bool oISerializer::SerializeLink(T*& ptr, char const* name)
{
	return _SerializeTypedPtr(ptr, name, oEPointerField::Link);
}

// --- typed entry points --------------------------------------------------------

template <class T, class = void>
struct oSTSerialize;

// The primitive slots.
template <class T>
struct oSTSerialize<T, std::enable_if_t<std::is_same_v<T, int> || std::is_same_v<T, unsigned int> || std::is_same_v<T, long long> ||
										std::is_same_v<T, unsigned long long> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
										std::is_same_v<T, unsigned char> || std::is_same_v<T, short> || std::is_same_v<T, unsigned short> ||
										std::is_same_v<T, oCTString<char>> || std::is_same_v<T, oCTString<wchar_t>>>>
{
	static bool Serialize(oISerializer& s, T& v, char const* name) { return s.Serialize(v, name); }
};

// Objects held by value.
template <class T>
struct oSTSerialize<T, std::enable_if_t<std::is_base_of_v<oISerializable, T>>>
{
	static bool Serialize(oISerializer& s, T& v, char const* name) { return s.Serialize(static_cast<oISerializable&>(v), name); }
};

// Object pointers.
template <class T>
struct oSTSerialize<T*, std::enable_if_t<std::is_base_of_v<oISerializable, T>>>
{
	static bool Serialize(oISerializer& s, T*& v, char const* name) { return s.SerializePtr(v, name); }
};

// Vector form: the count named "Vector.Length", then each element named
// "Vector[i]". Reading appends elements one by one, so nothing is allocated
// for elements the stream does not hold.
bool _oReadVectorLength(oISerializer& s, unsigned& count);
char const* _oVectorElementName(oISerializer& s, unsigned index, char (&buffer)[24]);

template <class T, class Alloc, unsigned Align>
struct oSTSerialize<oCTVector<T, Alloc, Align>>
{
	static bool Serialize(oISerializer& s, oCTVector<T, Alloc, Align>& v, char const* name)
	{
		char buffer[24] = "";
		if (s.IsSaving())
		{
			unsigned count = v.GetLength();
			if (!s.Serialize(count, "Vector.Length"))
				return false;
			// Asked once: a writer that stores no names gets empty ones.
			bool const names = s.UsesFieldNames();
			for (unsigned i = 0; i < count; ++i)
				if (!oSTSerialize<T>::Serialize(s, v[i], names ? _oVectorElementName(s, i, buffer) : buffer))
					return false;
			return true;
		}
		v.Clear();
		unsigned count = 0;
		if (!_oReadVectorLength(s, count))
			return false;
		v.Reserve(oReadReserveCount(count));
		for (unsigned i = 0; i < count; ++i)
		{
			T& e = v.Add();
			if (!oSTSerialize<T>::Serialize(s, e, ""))
			{
				v.Clear();
				return false;
			}
		}
		return true;
	}
};

// A vector of owning object pointers in the vector form.
template <class T, class Alloc, unsigned Align>
bool oSerializeOwnedPtrVector(oISerializer& s, oCTVector<T*, Alloc, Align>& v, char const* name)
{
	char buffer[24] = "";
	if (s.IsSaving())
	{
		unsigned count = v.GetLength();
		if (!s.Serialize(count, "Vector.Length"))
			return false;
		bool const names = s.UsesFieldNames();
		for (unsigned i = 0; i < count; ++i)
			if (!s.SerializeOwnedPtr(v[i], names ? _oVectorElementName(s, i, buffer) : buffer))
				return false;
		return true;
	}
	v.Clear();
	unsigned count = 0;
	if (!_oReadVectorLength(s, count))
		return false;
	v.Reserve(oReadReserveCount(count));
	for (unsigned i = 0; i < count; ++i)
	{
		T*& e = v.Add();
		e = nullptr;
		if (!s.SerializeOwnedPtr(e, ""))
		{
			v.RemoveLast();
			return false;
		}
	}
	return true;
}

// Enumerations stored as int; a read succeeds only when first <= value < end.
bool _oSaveEnumValue(oISerializer& s, int& value, char const* name, int first, int end);
bool _oLoadEnumValue(oISerializer& s, int& value, char const* name, int first, int end);
// An enumeration member in that form: written as it is, read only in range
// (a value outside fails the read and leaves the member as it was).
template <class E>
bool oSerializeEnumInRange(oISerializer& s, E& value, char const* name, int first, int end)
{
	int v = int(value);
	if (s.IsSaving())
		return _oSaveEnumValue(s, v, name, first, end);
	if (!_oLoadEnumValue(s, v, name, first, end))
		return false;
	value = E(v);
	return true;
}

// --- class-hierarchy changes ----------------------------------------------------

class oIClassInfoHarvester
{
public:
	virtual ~oIClassInfoHarvester() = default;
	virtual bool OnNewClass(oCTStr<char> const& name, unsigned classId, unsigned major, unsigned minor) = 0;
};

class oCSerializationChangeInfo
{
public:
	oCSerializationChangeInfo(oISerializer& serializer, oCTString<char>& loadedName, oCTStr<char> const& currentName,
		unsigned storedId, unsigned currentId, oSClassInfo& version, int& skip)
		: m_oSerializer(serializer), m_sLoadedName(loadedName), m_sCurrentName(currentName), m_uStoredId(storedId),
		  m_uCurrentId(currentId), m_oVersion(version), m_iSkip(skip)
	{
	}

	bool HandleClassNameChange(char const* oldName, char const* newName);
	bool HandleClassIdChange(unsigned oldId, unsigned newId);
	bool HandleNewIntermediateClass(char const* baseName, char const* newName, bool keepNextLevel, unsigned major, unsigned minor);
	bool HandleRemoveIntermediateClass(char const* name);
	void AddClassInfoToSerializer(char const* name);

	oISerializer& m_oSerializer;
	oCTString<char>& m_sLoadedName;
	oCTStr<char> m_sCurrentName;
	unsigned m_uStoredId;
	unsigned m_uCurrentId;
	oSClassInfo& m_oVersion;
	int& m_iSkip;
};

// Shared by both readers: the harvester over a class table.
class oCClassInfoLoaderHarvester : public oIClassInfoHarvester
{
public:
	oCClassInfoLoaderHarvester(oISerializer& s, oISerializable& obj, unsigned classId) : m_oSerializer(s), m_oObject(obj), m_uNextId(classId) {}
	bool OnNewClass(oCTStr<char> const& name, unsigned classId, unsigned major, unsigned minor) override;
	// True once the object's hierarchy-change hook was asked: the harvest
	// then depends on the object, not on its class alone.
	bool AskedObject() const { return m_bAskedObject; }

private:
	bool m_bAskedObject = false;
	oISerializer& m_oSerializer;
	oISerializable& m_oObject;
	bool m_bDone = false;
	int m_iSkip = 0;
	unsigned m_uNextId;
};

// Shared strings: version 0, length, then (when not empty) the 64-bit key
// of the shared text and the characters, which a reader reads back and
// shares again. Wide texts go through the wide-string field.
template <class T>
class oCTSharedString;
bool _oSerializeSharedString(oISerializer& s, oCTSharedString<char>& v, char const* name);
bool _oSerializeSharedString(oISerializer& s, oCTSharedString<wchar_t>& v, char const* name);

template <class T>
struct oSTSerialize<oCTSharedString<T>>
{
	static bool Serialize(oISerializer& s, oCTSharedString<T>& v, char const* name) { return _oSerializeSharedString(s, v, name); }
};
