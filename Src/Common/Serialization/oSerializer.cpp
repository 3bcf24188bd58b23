#include "Serialization/oSerializer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Containers/oRefCount.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"

oREGISTER_CLASS(oISerializable)

void oISerializable::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Serializable");
}

oCMetaClassSaveInfo::oCMetaClassSaveInfo(oIMetaClass const& meta)
	: m_sName(meta.GetName()), m_uClassId(meta.GetId()), m_u16Major(meta.GetVersion().m_u16Major), m_u16Minor(meta.GetVersion().m_u16Minor)
{
	if (oIMetaClass const* super = meta.GetSuperClass())
		m_uSuperClassId = super->GetId();
}

// --- oISerializable -------------------------------------------------------------

bool oISerializable::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.m_sLoadedName == "oIObject" && info.m_oVersion == oSClassInfo(1, 0))
	{
		info.m_sLoadedName = "oIApiObject";
		return true;
	}
	return false;
}

void oISerializable::BuildShortName(oCTString<char>& out) const
{
	if (oIMetaClass const* meta = GetMetaClass())
		out += meta->GetLabel();
}

bool oISerializable::HarvestClassInfo(oIClassInfoHarvester& harvester) const
{
	for (oIMetaClass const* meta = GetMetaClass(); meta; meta = meta->GetSuperClass())
	{
		oCVersion const v = meta->GetVersion();
		if (!harvester.OnNewClass(meta->GetName(), meta->GetId(), v.m_u16Major, v.m_u16Minor))
			return false;
	}
	return true;
}

oISerializable* oISerializable::CreateObjectOfClass(oIMetaClass const& meta)
{
	// Serializable classes have oISerializable as their first base, so the
	// object's address is that of its oISerializable part.
	return static_cast<oISerializable*>(meta.CreateObject());
}

void oISerializable::DestroyObject(oISerializable* obj)
{
	if (!obj)
		return;
	oIMetaClass const* meta = obj->GetMetaClass();
	if (meta)
		meta->DestroyObject(dynamic_cast<void*>(obj));
}

oIMetaAspect const* oISerializable::DefaultAspect()
{
	static oIMetaAspect const* s_pAspect = nullptr;
	if (!s_pAspect && oCTRegisterClass<oISerializable>::MetaClass())
		s_pAspect = oCTRegisterClass<oISerializable>::MetaClass()->GetDefaultAspect();
	return s_pAspect;
}

bool oISerializable::SaveContentToBinaryStream(oISerializable& obj, oIWriteBinaryStream& stream)
{
	oCBinarySaver saver;
	return saver.Open(stream) && saver.ProcessObjectAndPointers(obj, "Object");
}

bool oISerializable::SaveContentToTextStream(oISerializable& obj, oIWriteTextStream& stream)
{
	oCTextSaver saver;
	return saver.Open(stream) && saver.ProcessObjectAndPointers(obj, "Object");
}

bool oISerializable::LoadContentFromBinaryStream(oISerializable& obj, oIReadBinaryStream& stream)
{
	oCBinaryLoader loader;
	if (!loader.Open(stream))
		return false;
	return loader.ProcessObjectAndPointers(obj, "Object");
}

bool oISerializable::LoadContentFromTextStream(oISerializable& obj, oIReadTextStream& stream)
{
	oCTextLoader loader;
	if (!loader.Open(stream))
		return false;
	return loader.ProcessObjectAndPointers(obj, "Object");
}

bool oISerializable::SaveContentToFile(oISerializable& obj, oCTStr<char> const& path, bool binary)
{
	if (binary)
	{
		oCMemoryBinaryStream memory;
		if (!SaveContentToBinaryStream(obj, memory))
			return false;
		oCFileBinaryStream file;
		return file.OpenAsWriteCreate(path) && file.WriteMemoryStreamContentToFile(memory);
	}
	oCFileTextStream file;
	return file.OpenAsWriteCreate(path) && SaveContentToTextStream(obj, file);
}

bool oISerializable::LoadContentFromFile(oISerializable& obj, oCTStr<char> const& path, bool binary)
{
	if (binary)
	{
		// Read whole: the reader then knows how many bytes are left and
		// checks every announced size against it.
		oCMemoryBinaryStream memory;
		oCFileBinaryStream file;
		if (!file.OpenAsRead(path) || !file.ReadFileContentToMemoryStream(memory, true))
			return false;
		file.Close();
		return LoadContentFromBinaryStream(obj, memory);
	}
	oCFileTextStream file;
	return file.OpenAsRead(path) && LoadContentFromTextStream(obj, file);
}

bool oISerializable::CloneObject(oISerializable const& src, unsigned count, oISerializable** buffer)
{
	oCMemoryBinaryStream memory;
	if (!SaveContentToBinaryStream(const_cast<oISerializable&>(src), memory))
		return false;
	oIMetaClass const* meta = src.GetMetaClass();
	for (unsigned i = 0; i < count; ++i)
	{
		memory.SeekToBeginning();
		oISerializable* copy = meta ? CreateObjectOfClass(*meta) : nullptr;
		buffer[i] = copy;
		if (!copy || !LoadContentFromBinaryStream(*copy, memory))
		{
			for (unsigned k = 0; k <= i; ++k)
			{
				DestroyObject(buffer[k]);
				buffer[k] = nullptr;
			}
			return false;
		}
	}
	return true;
}

bool oISerializable::CloneObject(oISerializable const& src, oISerializable*& out)
{
	oISerializable* copy = nullptr;
	if (!CloneObject(src, 1, &copy))
		return false;
	out = copy;
	return true;
}

bool oISerializable::CopyValues(oISerializable& dst, oISerializable const& src)
{
	oCMemoryBinaryStream memory;
	if (!SaveContentToBinaryStream(const_cast<oISerializable&>(src), memory) || !LoadContentFromBinaryStream(dst, memory))
		return false;
	if (dst.GetHasPostLoad())
	{
		oCBinaryLoader idle;
		dst.OnPostLoad(idle);
	}
	return true;
}

// --- object lists as text ----------------------------------------------------------

void oCGameObjectVectorSerializable::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCGameObjectVectorSerializable)

bool oCGameObjectVectorSerializable::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && oSTSerialize<oCTVector<oISerializable*>>::Serialize(s, m_apObjects, nullptr);
}

namespace
{
	constexpr char const* c_sObjectVectorName = "Object Vector";
}

bool oISerializable::CopyToString(oCTVector<oISerializable*> const& objects, oCTString<char>& text)
{
	oCGameObjectVectorSerializable list;
	list.m_apObjects = objects;
	oCMemoryTextStream memory;
	oCTextSaver saver;
	if (!saver.Open(memory) || !saver.ProcessObjectAndPointers(list, c_sObjectVectorName))
		return false;
	saver.Close();
	text = memory.GetText();
	return true;
}

bool oISerializable::CopyToString(oISerializable& obj, oCTString<char>& text)
{
	oCTVector<oISerializable*> one;
	one.AddCopy(&obj);
	return CopyToString(one, text);
}

bool oISerializable::PasteFromString(oCTStr<char> const& text, oCTVector<oISerializable*>& objects)
{
	oCGameObjectVectorSerializable list;
	oCMemoryTextStream memory;
	memory.SetText(text);
	oCTextLoader loader;
	if (!loader.Open(memory) || !loader.ProcessObjectAndPointers(list, c_sObjectVectorName))
	{
		oReportError("Serialization", "The pasted text is not a list of objects\n");
		return false;
	}
	for (oISerializable* obj : list.m_apObjects)
		if (obj)
			objects.AddCopy(obj);
	return true;
}

bool oISerializable::PasteFromString(oCTStr<char> const& text, oISerializable*& out)
{
	oCTVector<oISerializable*> objects;
	if (!PasteFromString(text, objects))
		return false;
	if (objects.GetLength() == 1)
	{
		out = objects[0];
		return true;
	}
	oReportError("Serialization", "The pasted text holds %u objects, not one\n", objects.GetLength());
	// An object may be listed twice: destroy each one once.
	oISerializable** const begin = objects.GetData();
	oISerializable** const end = begin + objects.GetLength();
	std::sort(begin, end);
	oISerializable** const last = std::unique(begin, end);
	for (oISerializable** it = begin; it != last; ++it)
		DestroyObject(*it);
	return false;
}

void _oStringFormatSerializable(oISerializable const* obj, oCTString<char>& out)
{
	if (!obj)
		out += oCTStrLiteral<char>("Null");
	else
		obj->BuildShortName(out);
}

void _oStringFormatSerializable(oISerializable const* obj, oCTString<wchar_t>& out)
{
	oCTString<char> text;
	_oStringFormatSerializable(obj, text);
	oCTString<wchar_t> wide;
	wide = oCTStr<char>(text);
	out += wide;
}

bool oISerializable::CopyInstanceToString(oISerializable& obj, oCTString<char>& text)
{
	oCMemoryTextStream memory;
	if (!SaveContentToTextStream(obj, memory))
		return false;
	text = memory.GetText();
	return true;
}

bool oISerializable::PasteInstanceFromString(oCTStr<char> const& text, oISerializable& obj)
{
	oCMemoryTextStream memory;
	memory.SetText(text);
	return LoadContentFromTextStream(obj, memory);
}

bool oISerializable::CopyInstanceToMemory(oISerializable& obj, oCTVector<uint8_t>& bytes)
{
	oCMemoryBinaryStream memory;
	if (!SaveContentToBinaryStream(obj, memory))
		return false;
	bytes = memory.GetContent();
	return true;
}

bool oISerializable::PasteInstanceFromMemory(oCTVector<uint8_t> const& bytes, oISerializable& obj)
{
	oCMemoryBinaryStream memory;
	if (!bytes.IsEmpty())
		memory.Write(bytes.GetData(), bytes.GetLength());
	return LoadContentFromBinaryStream(obj, memory);
}

// --- the collection walk --------------------------------------------------------

// Walks objects as a writer would but stores nothing: every value is
// skipped, so only the object and pointer overloads do any work.
class oCSerializerObjectWalk : public oISerializer
{
public:
	oCSerializerObjectWalk() { m_bUseLoadInfo = false; }
	bool IsSaving() const override { return true; }
	bool Serialize(int&, char const*) override { return true; }
	bool Serialize(unsigned int&, char const*) override { return true; }
	bool Serialize(long long&, char const*) override { return true; }
	bool Serialize(unsigned long long&, char const*) override { return true; }
	bool Serialize(float&, char const*) override { return true; }
	bool Serialize(bool&, char const*) override { return true; }
	bool Serialize(unsigned char&, char const*) override { return true; }
	bool Serialize(oCTString<char>&, char const*) override { return true; }
	bool Serialize(oCTString<wchar_t>&, char const*) override { return true; }
	bool Serialize(char*, unsigned, char const*) override { return true; }
	bool Serialize(wchar_t*, unsigned, char const*) override { return true; }
	bool Serialize(void*, unsigned, char const*) override { return true; }
	using oISerializer::Serialize;
};

class oCDependencyParser : public oCSerializerObjectWalk
{
public:
	explicit oCDependencyParser(oISerializer& owner) : m_oOwner(owner) {}

	bool ProcessObjectAndPointers(oISerializable& main, char const*) override
	{
		m_pMainObject = &main;
		if (!m_oOwner._ChainClass(main.GetMetaClass()))
			return false;
		if (!main.Serialize(*this))
			return false;
		while (!m_apWork.IsEmpty())
		{
			oISerializable* obj = m_apWork.GetLast();
			m_apWork.RemoveLast();
			if (!obj->Serialize(*this))
				return false;
		}
		return true;
	}
	bool Serialize(oISerializable*& ptr, char const*) override
	{
		// The main object's chain is in the table from the start, a listed
		// object's since it was met first.
		if (!ptr || ptr == m_pMainObject)
			return true;
		bool added = false;
		if (m_oOwner._ListObject(ptr, added) == c_uVectorNotFound)
			return false;
		if (added)
			m_apWork.AddCopy(ptr);
		return true;
	}
	bool Serialize(oISerializable& obj, char const*) override { return m_oOwner._ChainClass(obj.GetMetaClass()) && obj.Serialize(*this); }
	// No class asks while saving; the version of the owner's format.
	oCVersion GetFileVersion() const override { return m_oOwner.GetFileVersion(); }
	bool UsesFieldNames() const override { return false; }
	using oISerializer::Serialize;

private:
	oISerializer& m_oOwner;
	oCTVector<oISerializable*> m_apWork;
};

// --- oISerializer -----------------------------------------------------------------

oISerializer::oISerializer() = default;

oISerializer::~oISerializer()
{
	ProcessObjectsToDelete();
	_ReleaseObjectIndex();
	_ParkSpare(m_apObjects);
}

void oISerializer::AddObjectToDeleteAfterPostLoad(oISerializable& obj)
{
	m_apToDelete.AddCopy(&obj);
}

void oISerializer::RemoveObjectFromPostLoad(oISerializable& obj)
{
	unsigned index = 0;
	if (m_apPostLoad.Find(&obj, index))
		m_apPostLoad.Remove(index);
}

oCTStr<char> oISerializer::GetDebugDataSourceName() const
{
	return oCTStrLiteral<char>("<Unknown>");
}

bool oISerializer::Serialize(short& v, char const* name)
{
	int i = v;
	if (!Serialize(i, name))
		return false;
	v = short(i & 0xFFFF);
	return true;
}

bool oISerializer::Serialize(unsigned short& v, char const* name)
{
	unsigned u = v;
	if (!Serialize(u, name))
		return false;
	v = (unsigned short)(u & 0xFFFF);
	return true;
}

bool oISerializer::PushLoadInfo()
{
	if (!m_bUseLoadInfo)
		return true;
	// Deeper nesting than the stack holds is refused rather than written past it.
	if (m_uLoadInfoDepth >= c_uLoadInfoLevels)
		return false;
	++m_uLoadInfoDepth;
	return true;
}

void oISerializer::PopLoadInfo()
{
	if (!m_bUseLoadInfo || m_uLoadInfoDepth == 0)
		return;
	// The level's block stays for the next object: one is read per block.
	m_aaLoadInfo[m_uLoadInfoDepth - 1].Truncate(0);
	m_aSharedLoadInfo[m_uLoadInfoDepth - 1].m_uCount = 0;
	--m_uLoadInfoDepth;
}

void oISerializer::_UnshareLoadInfo(unsigned level)
{
	oSSharedLoadInfo& shared = m_aSharedLoadInfo[level];
	for (unsigned k = 0; k < shared.m_uCount; ++k)
		m_aaLoadInfo[level].AddCopy(m_aHarvestCacheInfos[shared.m_uFirst + k]);
	shared.m_uCount = 0;
}

void oISerializer::AddLoadedClassInfo(unsigned classId, oCTStr<char> const&, oSClassInfo const& info)
{
	if (!m_bUseLoadInfo || m_uLoadInfoDepth == 0)
		return;
	if (m_aSharedLoadInfo[m_uLoadInfoDepth - 1].m_uCount != 0)
		_UnshareLoadInfo(m_uLoadInfoDepth - 1);
	oCTVector<oSLoadInfoEntry>& level = m_aaLoadInfo[m_uLoadInfoDepth - 1];
	for (oSLoadInfoEntry& e : level)
		if (e.m_uClassId == classId)
		{
			e.m_oInfo = info;
			return;
		}
	level.AddCopy(oSLoadInfoEntry{classId, info});
}

oSClassInfo oISerializer::GetLoadedClassInfo(unsigned classId) const
{
	// The version harvested for the object being read takes the class-hierarchy
	// rules into account; the class table answers outside object blocks.
	if (m_uLoadInfoDepth != 0)
	{
		for (oSLoadInfoEntry const& e : m_aaLoadInfo[m_uLoadInfoDepth - 1])
			if (e.m_uClassId == classId)
				return e.m_oInfo;
		oSSharedLoadInfo const& shared = m_aSharedLoadInfo[m_uLoadInfoDepth - 1];
		for (unsigned k = 0; k < shared.m_uCount; ++k)
			if (m_aHarvestCacheInfos[shared.m_uFirst + k].m_uClassId == classId)
				return m_aHarvestCacheInfos[shared.m_uFirst + k].m_oInfo;
	}
	if (oCMetaClassSaveInfo const* entry = FastFindMetaClassSaveInfoFromId(classId))
		return oSClassInfo(entry->m_u16Major, entry->m_u16Minor);
	return oSClassInfo(0, 0);
}

oCMetaClassSaveInfo const* oISerializer::FindMetaClassSaveInfoFromId(unsigned classId, unsigned* outIndex) const
{
	for (unsigned i = 0; i < m_aClassTable.GetLength(); ++i)
		if (m_aClassTable[i].m_uClassId == classId)
		{
			if (outIndex)
				*outIndex = i;
			return &m_aClassTable[i];
		}
	return nullptr;
}

oCMetaClassSaveInfo const* oISerializer::FastFindMetaClassSaveInfoFromId(unsigned classId) const
{
	if (m_aClassIndex.GetLength() != m_aClassTable.GetLength())
		const_cast<oISerializer*>(this)->RebuildBuildMetaClassInfoCache();
	unsigned lo = 0, hi = m_aClassIndex.GetLength();
	while (lo < hi)
	{
		unsigned const mid = (lo + hi) / 2;
		if (m_aClassIndex[mid].m_uClassId < classId)
			lo = mid + 1;
		else
			hi = mid;
	}
	if (lo < m_aClassIndex.GetLength() && m_aClassIndex[lo].m_uClassId == classId)
		return &m_aClassTable[m_aClassIndex[lo].m_uEntry];
	return nullptr;
}

void oISerializer::RebuildBuildMetaClassInfoCache()
{
	if (m_aClassIndex.GetLength() == m_aClassTable.GetLength())
		return;
	m_aClassIndex.Clear();
	m_aClassIndex.Reserve(m_aClassTable.GetLength());
	for (unsigned i = 0; i < m_aClassTable.GetLength(); ++i)
	{
		// Insertion keeps the first entry of an id first (tables are small).
		oSClassIndexEntry const e{m_aClassTable[i].m_uClassId, i};
		unsigned at = m_aClassIndex.GetLength();
		while (at > 0 && m_aClassIndex[at - 1].m_uClassId > e.m_uClassId)
			--at;
		m_aClassIndex.InsertCopy(at, e);
	}
}

void oISerializer::ProcessFlag(oCTStr<char> const& name, oCTStr<char> const& value)
{
	if (name == c_sCookedFlagName)
		m_bCooked = value == "1";
}

void oISerializer::RegisterPostLoad(oISerializable& obj)
{
	if (&obj == m_pMainObject || !obj.GetHasPostLoad())
		return;
	_RegisterPostLoadOf(obj);
}

void oISerializer::_RegisterPostLoadOf(oISerializable& obj)
{
	m_apPostLoad.AddCopy(&obj);
	bool const current = m_iCurrentOwner >= 0 && unsigned(m_iCurrentOwner) < m_apObjects.GetLength() && m_apObjects[unsigned(m_iCurrentOwner)] == &obj;
	unsigned const index = current ? unsigned(m_iCurrentOwner) : _FindReadObjectIndex(&obj);
	if (index < m_auCreated.GetLength())
		m_auCreated[index] |= c_uCreatedPostLoadRegistered;
}

void oISerializer::CallPostLoads()
{
	if (m_pMainObject && m_pMainObject->GetHasPostLoad())
		m_pMainObject->OnPostLoad(*this);
	for (unsigned i = 0; i < m_apPostLoad.GetLength(); ++i)
		m_apPostLoad[i]->OnPostLoad(*this);
	// Objects of the list that were registered above are called once only.
	for (unsigned i = 0; i < m_apObjects.GetLength(); ++i)
	{
		bool const registered = i < m_auCreated.GetLength() && (m_auCreated[i] & c_uCreatedPostLoadRegistered) != 0;
		if (!registered && m_apObjects[i]->GetHasPostLoad())
			m_apObjects[i]->OnPostLoad(*this);
	}
}

void oISerializer::ClearPostLoads()
{
	_ParkSpare(m_apObjects);
	m_apPostLoad.Clear();
	_ParkSpare(m_auCreated);
	_ParkSpare(m_aCreatedRefs);
	m_pLastResolvedMeta = nullptr;
	_ParkSpare(m_aiOwner);
	_ParkSpare(m_aReceived);
	_ReleaseObjectIndex();
	m_bReadIndexStale = false;
	m_pLastResolved = nullptr;
	m_aHarvestCache.Clear();
	m_aHarvestCacheInfos.Clear();
}

void oISerializer::ProcessObjectsToDelete()
{
	while (!m_apToDelete.IsEmpty())
	{
		oISerializable* obj = m_apToDelete.GetLast();
		m_apToDelete.RemoveLast();
		oISerializable::DestroyObject(obj);
	}
}

bool oISerializer::_AddClassChain(oCTVector<oCMetaClassSaveInfo>& table, oIMetaClass const* meta)
{
	if (!meta)
		return false;
	for (; meta; meta = meta->GetSuperClass())
	{
		for (oCMetaClassSaveInfo const& e : table)
			if (e.m_uClassId == meta->GetId())
				return true;
		table.AddParam(oCMetaClassSaveInfo(*meta));
	}
	return true;
}

bool oISerializer::_ChainClass(oIMetaClass const* meta)
{
	if (meta && meta == m_pChainedMeta)
		return true;
	if (!_AddClassChain(m_aClassTable, meta))
		return false;
	m_pChainedMeta = meta;
	return true;
}

unsigned oISerializer::_ListObject(oISerializable* obj, bool& added)
{
	unsigned const count = m_apObjects.GetLength();
	unsigned const index = _IndexObject(obj, count);
	added = index == count;
	if (!added)
		return index;
	// Listed before its class is asked: the index just made refers to it.
	m_apObjects.AddCopy(obj);
	return _ChainClass(obj->GetMetaClass()) ? index : c_uVectorNotFound;
}

bool oISerializer::_CollectObjectsAndClasses(oISerializable& main)
{
	m_pMainObject = &main;
	m_apObjects.Clear();
	m_pChainedMeta = nullptr;
	_ReleaseObjectIndex();
	oCDependencyParser walk(*this);
	return walk.ProcessObjectAndPointers(main, nullptr);
}

namespace
{
	// A thread's last large object index (and, for each type of block, its
	// last large block), kept for its next graph: a level's table is a few
	// hundred kilobytes, which the system would otherwise take back at every
	// save and load and fault in anew, page by page.
	constexpr unsigned c_uSpareIndexMaxBytes = 16u << 20;
	// Smaller lists are kept too: each one taken anew from the allocator is
	// a large request, which makes it sort its freed small blocks first.
	constexpr unsigned c_uSpareMinBytes = 4u << 10;

	template <class TSlots>
	struct oSObjectIndexSpare
	{
		static TSlots*& Slots()
		{
			thread_local TSlots* t_pSlots = nullptr;
			return t_pSlots;
		}
		// The block is freed when the thread ends; a serializer that outlives
		// that (a static one at exit) no longer parks its table.
		static bool& Closed()
		{
			thread_local bool t_bClosed = false;
			return t_bClosed;
		}
		struct oSOwner
		{
			~oSOwner()
			{
				oDelete(Slots());
				Slots() = nullptr;
				Closed() = true;
			}
		};
		static bool Open()
		{
			thread_local oSOwner t_oOwner;
			(void)&t_oOwner;
			return !Closed();
		}
	};
} // namespace

template <class T>
void oISerializer::_TakeSpare(oCTVector<T>& v)
{
	using oTSpare = oSObjectIndexSpare<oCTVector<T>>;
	if (v.GetCapacity() == 0 && !oTSpare::Closed() && oTSpare::Slots())
		v.Swap(*oTSpare::Slots());
	v.Truncate(0);
}

template <class T>
void oISerializer::_ParkSpare(oCTVector<T>& v)
{
	using oTSpare = oSObjectIndexSpare<oCTVector<T>>;
	size_t const bytes = size_t(v.GetCapacity()) * sizeof(T);
	if (bytes >= c_uSpareMinBytes && bytes <= c_uSpareIndexMaxBytes && oTSpare::Open())
	{
		if (!oTSpare::Slots())
			oTSpare::Slots() = oNew<oCTVector<T>>();
		if (oTSpare::Slots()->GetCapacity() < v.GetCapacity())
			oTSpare::Slots()->Swap(v);
	}
	v.Clear();
}

// The element types kept spare: the writers' blocks, spans and work list,
// the object list, and the readers' created objects, their bits and owners,
// and the pointers they received.
template void oISerializer::_TakeSpare(oCTVector<uint8_t>&);
template void oISerializer::_ParkSpare(oCTVector<uint8_t>&);
template void oISerializer::_TakeSpare(oCTVector<unsigned>&);
template void oISerializer::_ParkSpare(oCTVector<unsigned>&);
template void oISerializer::_TakeSpare(oCTVector<oISerializer::oSBlockSpan>&);
template void oISerializer::_ParkSpare(oCTVector<oISerializer::oSBlockSpan>&);
template void oISerializer::_TakeSpare(oCTVector<oISerializable*>&);
template void oISerializer::_ParkSpare(oCTVector<oISerializable*>&);
template void oISerializer::_TakeSpare(oCTVector<oISerializer::oSCreatedRef>&);
template void oISerializer::_ParkSpare(oCTVector<oISerializer::oSCreatedRef>&);
template void oISerializer::_TakeSpare(oCTVector<int>&);
template void oISerializer::_ParkSpare(oCTVector<int>&);
template void oISerializer::_TakeSpare(oCTVector<oISerializer::oSReceivedEdge>&);
template void oISerializer::_ParkSpare(oCTVector<oISerializer::oSReceivedEdge>&);

namespace
{
	// The generation of the thread's kept object index, which goes with it.
	unsigned& oObjectIndexSpareStamp()
	{
		thread_local unsigned t_uStamp = 0;
		return t_uStamp;
	}
	// Generations step above the 8 bits of hash in a stamp; the last one
	// before the stamps would wrap clears the table instead.
	constexpr unsigned c_uObjectIndexGeneration = 1u << 8;
	constexpr unsigned c_uObjectIndexLastStamp = 0xFFFFFF00u;
} // namespace

void oISerializer::_ResetObjectIndex(unsigned capacity)
{
	m_uObjectIndexCount = 0;
	using oTSpare = oSObjectIndexSpare<oCTVector<oSObjectSlot>>;
	if (m_aObjectIndex.GetLength() < capacity && !oTSpare::Closed() && oTSpare::Slots() && oTSpare::Slots()->GetLength() >= capacity)
	{
		m_aObjectIndex.Clear();
		m_aObjectIndex.Swap(*oTSpare::Slots());
		m_uObjectIndexStamp = oObjectIndexSpareStamp();
		oObjectIndexSpareStamp() = 0;
	}
	// A table large enough (its length is a power of two) is emptied by a
	// new generation: every slot stamped before it is free.
	if (m_aObjectIndex.GetLength() >= capacity && m_uObjectIndexStamp != 0 && m_uObjectIndexStamp < c_uObjectIndexLastStamp)
	{
		m_uObjectIndexStamp += c_uObjectIndexGeneration;
		return;
	}
	if (m_aObjectIndex.GetLength() < capacity)
	{
		m_aObjectIndex.Clear();
		m_aObjectIndex._Grow(capacity);
	}
	// New or wrapped: every slot free under the first generation.
	std::memset(static_cast<void*>(m_aObjectIndex.GetData()), 0, size_t(m_aObjectIndex.GetLength()) * sizeof(oSObjectSlot));
	m_uObjectIndexStamp = c_uObjectIndexGeneration;
}

void oISerializer::_ReleaseObjectIndex()
{
	// Kept with its generation when larger than the thread's kept one.
	using oTSpare = oSObjectIndexSpare<oCTVector<oSObjectSlot>>;
	size_t const bytes = size_t(m_aObjectIndex.GetLength()) * sizeof(oSObjectSlot);
	if (bytes >= c_uSpareMinBytes && bytes <= c_uSpareIndexMaxBytes && oTSpare::Open())
	{
		if (!oTSpare::Slots())
			oTSpare::Slots() = oNew<oCTVector<oSObjectSlot>>();
		if (oTSpare::Slots()->GetLength() < m_aObjectIndex.GetLength())
		{
			oTSpare::Slots()->Swap(m_aObjectIndex);
			std::swap(oObjectIndexSpareStamp(), m_uObjectIndexStamp);
		}
	}
	m_aObjectIndex.Clear();
	m_uObjectIndexStamp = 0;
	m_uObjectIndexCount = 0;
}

void oISerializer::_GrowObjectIndex()
{
	unsigned const capacity = m_aObjectIndex.GetLength();
	if (capacity == 0)
	{
		// The first object: the thread's kept table when there is one.
		_ResetObjectIndex(64);
		return;
	}
	oCTVector<oSObjectSlot> old;
	old.Swap(m_aObjectIndex);
	unsigned const oldStamp = m_uObjectIndexStamp;
	m_uObjectIndexStamp = 0;
	unsigned const count = m_uObjectIndexCount;
	_ResetObjectIndex(capacity * 2);
	// Every indexed object is on the object list, so the slots are placed
	// anew from the pointers there.
	unsigned const mask = m_aObjectIndex.GetLength() - 1;
	oSObjectSlot* const slots = m_aObjectIndex.GetData();
	unsigned const generation = m_uObjectIndexStamp;
	for (oSObjectSlot const& s : old)
		if (s.m_uStamp >= oldStamp)
		{
			unsigned h = _ObjectSlotOf(_HashObjectPointer(m_apObjects[s.m_uIndex]), mask);
			while (slots[h].m_uStamp >= generation)
				h = (h + 1) & mask;
			slots[h].m_uStamp = generation | (s.m_uStamp & 0xFFu);
			slots[h].m_uIndex = s.m_uIndex;
		}
	m_uObjectIndexCount = count;
	// The old block is smaller than the new one; it goes back to the system.
	old.Clear();
}

unsigned oISerializer::_FindObjectIndex(oISerializable const* obj) const
{
	unsigned const capacity = m_aObjectIndex.GetLength();
	if (capacity == 0)
		return c_uVectorNotFound;
	oSObjectSlot const* const slots = m_aObjectIndex.GetData();
	uint64_t const hash = _HashObjectPointer(obj);
	unsigned const generation = m_uObjectIndexStamp;
	unsigned const stamp = generation | _ObjectTagOf(hash);
	for (unsigned h = _ObjectSlotOf(hash, capacity - 1); slots[h].m_uStamp >= generation; h = (h + 1) & (capacity - 1))
		if (slots[h].m_uStamp == stamp && m_apObjects[slots[h].m_uIndex] == obj)
			return slots[h].m_uIndex;
	return c_uVectorNotFound;
}

unsigned oISerializer::_FindReadObjectIndex(oISerializable const* obj)
{
	if (m_bReadIndexStale)
	{
		_BuildObjectIndex();
		m_bReadIndexStale = false;
	}
	return _FindObjectIndex(obj);
}

void oISerializer::_BuildObjectIndex()
{
	// Sized once: at most half full.
	unsigned capacity = 64;
	while (capacity < m_apObjects.GetLength() * 2 + 2)
		capacity *= 2;
	_ResetObjectIndex(capacity);
	for (unsigned i = 0; i < m_apObjects.GetLength(); ++i)
		_IndexObject(m_apObjects[i], i);
}

oIMetaClass const* oISerializer::_CheckCreatableClass(oIMetaClass const* meta)
{
	oIMetaClass const* root = oCTRegisterClass<oISerializable>::MetaClass();
	if (!meta || !root || !meta->IsKindOf(*root) || meta->IsAbstract())
		return nullptr;
	if (meta->GetObjectSizeAndAlign().m_uSize == 0)
		return nullptr;
	return meta;
}

void oISerializer::_GrowReceived()
{
	m_aReceived.Reserve(m_aReceived.GetCapacity() < 32 ? 64 : m_aReceived.GetCapacity() * 2);
}

// Clears every pointer field that refers to an object a failed read
// created, walking the objects as a writer would, so that the objects can
// then be destroyed without their owners freeing them a second time.
class oCSerializerAbortWalk : public oCSerializerObjectWalk
{
public:
	explicit oCSerializerAbortWalk(oISerializer& reader) : m_oReader(reader) {}
	bool ProcessObjectAndPointers(oISerializable& main, char const*) override { return main.Serialize(*this); }
	bool Serialize(oISerializable*& ptr, char const*) override
	{
		// The objects walked are destroyed or reset next: none keeps a
		// pointer to what the read created, nor to the main object.
		if (ptr && (ptr == m_oReader.GetMainObject() || m_oReader._IsDoomedObject(ptr)))
			ptr = nullptr;
		return true;
	}
	bool Serialize(oISerializable& obj, char const*) override { return obj.Serialize(*this); }
	oCVersion GetFileVersion() const override { return m_oReader.GetFileVersion(); }
	using oISerializer::Serialize;

private:
	oISerializer& m_oReader;
};

bool oISerializer::_IsDoomedObject(oISerializable const* obj) const
{
	unsigned const index = _FindObjectIndex(obj);
	return index < m_auCreated.GetLength() && (m_auCreated[index] & c_uCreatedDoomed) != 0;
}

void oISerializer::_DestroyDoomedObjects()
{
	{
		oCSerializerAbortWalk walk(*this);
		if (m_pMainObject)
			m_pMainObject->Serialize(walk);
		for (unsigned i = 0; i < m_apObjects.GetLength(); ++i)
			if (i < m_auCreated.GetLength() && (m_auCreated[i] & c_uCreatedByReader) != 0)
				m_apObjects[i]->Serialize(walk);
	}
	for (unsigned i = 0; i < m_apObjects.GetLength(); ++i)
		if (i < m_auCreated.GetLength() && (m_auCreated[i] & c_uCreatedDoomed) != 0)
			oISerializable::DestroyObject(m_apObjects[i]);
}

bool oISerializer::_SerializeObjectPointer(oISerializable*& ptr, char const* name, oIMetaClass const* want, oEPointerField kind)
{
	oISerializable* p = ptr;
	bool const before = m_bReadingLink;
	if (kind == oEPointerField::Link)
		m_bReadingLink = true;
	bool const ok = Serialize(p, name);
	m_bReadingLink = before;
	if (!ok)
		return false;
	if (p && !IsSaving())
	{
		// The class of an object just resolved is known without
		// touching the object, which sits anywhere in memory.
		oIMetaClass const* have = p == m_pLastResolved && m_pLastResolvedMeta ? m_pLastResolvedMeta : p->GetMetaClass();
		if (!_IsOfClass(have, want) || (kind == oEPointerField::Owned && !_TakeOwnership(p)))
			return false;
	}
	ptr = p;
	return true;
}

bool oISerializer::_TakeOwnership(oISerializable const* obj)
{
	if (obj == m_pMainObject)
		return false;
	return _TakeOwnershipOfIndex(obj == m_pLastResolved ? m_uLastResolvedIndex : _FindReadObjectIndex(obj));
}

int oISerializer::_FindOwnerRoot(int o)
{
	int* const owner = m_aiOwner.GetData();
	for (;;)
	{
		int const up = owner[o];
		if (up < 0)
			return o;
		int const upper = owner[up];
		if (upper < 0)
			return up;
		// Halving: each object looked at now points two levels up.
		owner[o] = upper;
		o = upper;
	}
}

bool oISerializer::_CheckCreatedObjectsHeld()
{
	unsigned const count = m_apObjects.GetLength();
	if (m_aReceived.IsEmpty() && count == 0)
		return true;
	// Objects held through owning or plain fields, from the main object on:
	// the pointer reads grouped by the block that read them (the main
	// object's block last), then walked breadth first.
	auto holderSlot = [count](int holder) { return holder >= 0 ? unsigned(holder) : count; };
	// First one pass from the last pointer read back to the first: the main
	// object's block comes last, so what it holds is marked first, then what
	// those hold when their blocks came earlier. Only held objects are
	// marked: when every created one is, the walk below is not needed.
	{
		oCTVector<uint8_t> held;
		held.SetLength(count + 1, true);
		held[count] = 1;
		// Without a branch per pointer: a link marks nothing.
		uint8_t* const marks = held.GetData();
		oSReceivedEdge const* const edges = m_aReceived.GetData();
		// Counted as they are marked: once every listed object is, the
		// pointers read before cannot change the answer (a level's main
		// object holds its objects directly, and its block comes last).
		unsigned marked = 0;
		for (unsigned k = m_aReceived.GetLength(); k-- > 0 && marked < count;)
		{
			oSReceivedEdge const e = edges[k];
			uint8_t const mark = uint8_t(marks[holderSlot(e.m_iHolder)] & ~e.m_uTargetAndLink & ~marks[e.Target()] & 1u);
			marks[e.Target()] |= mark;
			marked += mark;
		}
		if (marked == count)
			return true;
		unsigned i = 0;
		unsigned const created = m_auCreated.GetLength() < count ? m_auCreated.GetLength() : count;
		uint8_t const* const flags = m_auCreated.GetData();
		while (i < created && (marks[i] | (~flags[i] & c_uCreatedByReader)) != 0)
			++i;
		if (i == created)
			return true;
	}
	// Sized once, zeroed by their value construction.
	oCTVector<unsigned> first;
	first.SetLength(count + 2, true);
	for (oSReceivedEdge const& e : m_aReceived)
		if (!e.IsLink())
			++first[holderSlot(e.m_iHolder) + 1];
	for (unsigned i = 1; i < count + 2; ++i)
		first[i] += first[i - 1];
	oCTVector<unsigned> targets, fill;
	targets.SetLength(first[count + 1], true);
	fill.CopyFrom(first.GetData(), count + 1);
	oCTVector<uint8_t> pointedAt;
	pointedAt.SetLength(count, true);
	for (oSReceivedEdge const& e : m_aReceived)
	{
		pointedAt[e.Target()] = 1;
		if (!e.IsLink())
			targets[fill[holderSlot(e.m_iHolder)]++] = e.Target();
	}
	oCTVector<uint8_t> held;
	oCTVector<unsigned> queue;
	held.SetLength(count, true);
	queue.Reserve(count + 1);
	queue.AddCopy(count);
	for (unsigned q = 0; q < queue.GetLength(); ++q)
	{
		unsigned const from = queue[q];
		for (unsigned k = first[from]; k < first[from + 1]; ++k)
			if (!held[targets[k]])
			{
				held[targets[k]] = 1;
				queue.AddCopy(targets[k]);
			}
	}
	bool ok = true;
	for (unsigned i = 0; i < count; ++i)
	{
		if (held[i] || i >= m_auCreated.GetLength() || (m_auCreated[i] & c_uCreatedByReader) == 0)
			continue;
		oIMetaClass const* meta = m_apObjects[i]->GetMetaClass();
		oCTString<char> line;
		line.Print("object %u of class %s (%u) is %s", i, meta ? meta->GetName().Sz() : "?", meta ? meta->GetId() : 0u,
			pointedAt[i] ? "held by no field that owns it (only by links or by objects that are not held)" : "received by no field");
		oCTStr<char> const source = GetDebugDataSourceName();
		fprintf(stderr, "Serialization: %.*s: %s; the load fails\n", source.IsEmpty() ? 9 : int(source.GetLength()),
			source.IsEmpty() ? "<no name>" : source.GetPtr(), line.Sz());
		m_asLoadReport.AddParam(static_cast<oCTString<char>&&>(line));
		ok = false;
	}
	return ok;
}

void oISerializer::_AbortLoad()
{
	for (unsigned i = 0; i < m_uLoadInfoDepth; ++i)
	{
		m_aaLoadInfo[i].Clear();
		m_aSharedLoadInfo[i].m_uCount = 0;
	}
	m_uLoadInfoDepth = 0;
	// Nothing the read created stays referenced: pointer fields to those
	// objects are cleared, then every one of them is destroyed.
	_BuildObjectIndex();
	for (unsigned i = 0; i < m_auCreated.GetLength(); ++i)
		if (m_auCreated[i] & c_uCreatedByReader)
			m_auCreated[i] |= c_uCreatedDoomed;
	_DestroyDoomedObjects();
	ClearPostLoads();
	ProcessObjectsToDelete();
	// The main object goes back to its constructed state rather than stay
	// half read; a counted object that others hold or own (a resource in its
	// library) keeps its identity, since rebuilding it would zero its count
	// and cut its owner's links.
	oISerializable* main = m_pMainObject;
	oCRefCounted const* counted = main ? dynamic_cast<oCRefCounted const*>(main) : nullptr;
	if (main && (!counted || (counted->GetRefCount() == 0 && !counted->GetRefCountOwner())))
		_ResetMainObject(*main);
}

// Rebuilding in place through the metaclass is only sound when the metaclass
// describes the whole object: a class that answers its base's metaclass (an
// unregistered subclass, a template over a registered base) is larger than
// that. Both objects are of dynamic classes, whose first word is the virtual
// table of their most derived class, so a fresh object of the metaclass with
// the same first word is of the same type. Otherwise the object is left as
// the failed read left it; the load still reports the failure.
void oISerializer::_ResetMainObject(oISerializable& main)
{
	oIMetaClass const* meta = main.GetMetaClass();
	if (!meta)
		return;
	oIMetaType const& type = *meta;
	auto const sizeAndAlign = meta->GetObjectSizeAndAlign();
	std::size_t const align = sizeAndAlign.m_uAlign < alignof(void*) ? alignof(void*) : sizeAndAlign.m_uAlign;
	std::size_t const size = (std::size_t(sizeAndAlign.m_uSize) + align - 1) / align * align;
	if (sizeAndAlign.m_uSize < sizeof(void*))
		return;
	void* fresh = std::aligned_alloc(align, size);
	if (!fresh)
		return;
	bool sameType = false;
	void* whole = dynamic_cast<void*>(&main);
	if (type.DefaultConstructObject(fresh))
	{
		sameType = std::memcmp(fresh, whole, sizeof(void*)) == 0;
		type.DestructObject(fresh);
	}
	std::free(fresh);
	if (!sameType)
		return;
	type.DestructObject(whole);
	type.DefaultConstructObject(whole);
}

bool oISerializer::_FinishLoad()
{
	// Every object the read created belongs to a field that received it;
	// nothing is destroyed and no pointer cleared on success.
	CallPostLoads();
	ClearPostLoads();
	ProcessObjectsToDelete();
	return true;
}

// --- the graph read -----------------------------------------------------------------

namespace
{
	// Every entry of the object list takes at least this many stored bytes.
	constexpr unsigned c_uMinObjectListEntryBytes = 4;
	constexpr char const* c_sRenamedClassOldName = "oI3dParticleRendererBillboardSettings";
	constexpr char const* c_sRenamedClassNewName = "oI3dBillboardParticleRendererSettings";
} // namespace

oIMetaClass const* oISerializer::_FindClassByStoredName(oCMetaClassLister const& registry, oCTString<char>& name)
{
	if (name == c_sRenamedClassOldName)
		name = c_sRenamedClassNewName;
	return registry.TryFindMetaClassByName(name.Sz(), true);
}

namespace
{
	// An object the reader cannot make: told with the classes the file lists
	// that this build lacks (a file written by a build with a class this one
	// does not have), else as a class that cannot be created.
	template <class TTable>
	oCTString<char> oUncreatableLine(oCMetaClassLister const& registry, TTable const& table, oCTStr<char> const& source, unsigned object)
	{
		oCTString<char> lacking;
		for (oCMetaClassSaveInfo const& entry : table)
			if (!registry.TryFindMetaClass(entry.m_uClassId))
			{
				oCTString<char> one;
				one.Print("%s%s (%u)", lacking.IsEmpty() ? "" : ", ", entry.m_sName.Sz(), entry.m_uClassId);
				lacking += one;
			}
		oCTString<char> line;
		if (lacking.IsEmpty())
			line.Print("object %u is of a class that cannot be created", object);
		else
			line.Print("object %u cannot be created: this build lacks the class %s", object, lacking.Sz());
		fprintf(stderr, "Serialization: %.*s: %s; the load fails\n", source.IsEmpty() ? 9 : int(source.GetLength()),
			source.IsEmpty() ? "<no name>" : source.GetPtr(), line.Sz());
		return line;
	}
} // namespace

bool oISerializer::_ReadGraph(oISerializable& main)
{
	m_pMainObject = &main;
	m_asLoadReport.Clear();
	oCMetaClassLister const& registry = *oCMetaClassLister::GrabInstance();
	bool ok = true;
	unsigned count = 0;
	if (_HasClassTable())
	{
		ok = _ReadSectionBegin(count) && count <= c_uMaxClasses;
		m_aClassTable.Clear();
		for (unsigned i = 0; ok && i < count; ++i)
		{
			ok = _ReadClassEntry(m_aClassTable.Add());
			if (!ok)
				m_aClassTable.RemoveLast();
		}
		ok = ok && _ReadSectionEnd();
		m_aClassIndex.Clear();
		RebuildBuildMetaClassInfoCache();
	}
	if (ok && m_oReadVersion.m_u16Minor >= c_uObjectListMinorVersion)
	{
		ok = _ReadSectionBegin(count) && count <= c_uMaxObjects && uint64_t(count) * c_uMinObjectListEntryBytes <= GetBytesLeftHint();
		if (ok)
		{
			// A count checked against the bytes really there is reserved
			// whole, and as many pointer reads: every created object must be
			// received by one.
			unsigned const reserve = GetBytesLeftHint() != ~uint64_t(0) ? count : oReadReserveCount(count);
			if (m_apObjects.IsEmpty() && m_aCreatedRefs.IsEmpty() && m_auCreated.IsEmpty() && m_aReceived.IsEmpty() && m_aiOwner.IsEmpty())
			{
				_TakeSpare(m_apObjects);
				_TakeSpare(m_aCreatedRefs);
				_TakeSpare(m_auCreated);
				_TakeSpare(m_aReceived);
				_TakeSpare(m_aiOwner);
			}
			m_apObjects.Reserve(reserve);
			m_auCreated.Reserve(reserve);
			m_aCreatedRefs.Reserve(reserve);
			m_aReceived.Reserve(reserve);
		}
		// Lists run in long stretches of one class: its check is made once a stretch.
		oIMetaClass const* checkedMeta = nullptr;
		oIMetaClass const* creatableMeta = nullptr;
		if (uint8_t const* indexes = ok ? _ReadListedIndexes(count) : nullptr)
		{
			// The lists were reserved for the whole count: each object's
			// entries are written in place, the lengths set once.
			unsigned const base = m_apObjects.GetLength();
			bool const inPlace = base == m_auCreated.GetLength() && base == m_aCreatedRefs.GetLength() &&
								 m_apObjects.GetCapacity() - base >= count && m_auCreated.GetCapacity() - base >= count &&
								 m_aCreatedRefs.GetCapacity() - base >= count;
			oISerializable** const objects = m_apObjects.GetData() + base;
			uint8_t* const created = m_auCreated.GetData() + base;
			oSCreatedRef* const refs = m_aCreatedRefs.GetData() + base;
			unsigned checkedIndex = ~0u;
			unsigned i = 0;
			for (; i < count; ++i)
			{
				uint32_t index = 0;
				std::memcpy(&index, indexes + uint64_t(i) * 4, 4);
				if (index != checkedIndex)
				{
					checkedIndex = index;
					creatableMeta =
						index < m_aClassTable.GetLength() ? _CheckCreatableClass(registry.TryFindMetaClass(m_aClassTable[index].m_uClassId)) : nullptr;
				}
				oISerializable* obj = creatableMeta ? oISerializable::CreateObjectOfClass(*creatableMeta) : nullptr;
				if (!obj)
				{
					m_asLoadReport.AddParam(oUncreatableLine(registry, m_aClassTable, GetDebugDataSourceName(), base + i));
					ok = false;
					break;
				}
				if (!inPlace)
				{
					_AppendCreatedObject(obj);
					continue;
				}
				objects[i] = obj;
				created[i] = c_uCreatedByReader;
				refs[i].m_pObject = obj;
				refs[i].m_pMeta = obj->GetMetaClass();
			}
			if (inPlace)
			{
				m_apObjects._SetLengthInCapacity(base + i);
				m_auCreated._SetLengthInCapacity(base + i);
				m_aCreatedRefs._SetLengthInCapacity(base + i);
			}
		}
		else
			for (unsigned i = 0; ok && i < count; ++i)
			{
				oIMetaClass const* meta = nullptr;
				ok = _ReadListedClass(registry, meta);
				if (ok && meta != checkedMeta)
				{
					checkedMeta = meta;
					creatableMeta = _CheckCreatableClass(meta);
				}
				meta = ok ? creatableMeta : nullptr;
				oISerializable* obj = meta ? oISerializable::CreateObjectOfClass(*meta) : nullptr;
				if (!obj)
				{
					if (ok)
						m_asLoadReport.AddParam(oUncreatableLine(registry, m_aClassTable, GetDebugDataSourceName(), m_apObjects.GetLength()));
					ok = false;
					break;
				}
				_AppendCreatedObject(obj);
			}
		// Nothing is owned yet.
		m_aiOwner.SetLength(m_auCreated.GetLength());
		for (int& owner : m_aiOwner)
			owner = c_iNoOwner;
		ok = ok && _ReadSectionEnd();
	}
	_ReleaseObjectIndex();
	m_bReadIndexStale = true;
	m_pLastResolved = nullptr;
	m_pLastResolvedMeta = nullptr;
	m_aHarvestCache.Clear();
	m_aHarvestCacheInfos.Clear();
	ok = ok && _ReadListedBlocks();
	m_iCurrentOwner = c_iMainObjectOwner;
	ok = ok && _ReadObjectBlock(main);
	ok = ok && _CheckCreatedObjectsHeld();
	if (!ok)
	{
		_AbortLoad();
		return false;
	}
	return _FinishLoad();
}

bool oISerializer::_ReadListedBlocks()
{
	for (unsigned i = 0; i < m_apObjects.GetLength(); ++i)
	{
		m_iCurrentOwner = int(i);
		if (!_ReadObjectBlock(*m_apObjects[i]))
			return false;
	}
	return true;
}

bool oISerializer::_ReadObjectBlock(oISerializable& obj)
{
	unsigned index = 0;
	if (!_ReadBlockBegin(index) || !_ReadBlockFields(obj, index) || !_ReadBlockEnd())
		return false;
	RegisterPostLoad(obj);
	return true;
}

bool oISerializer::_ReadBlockFieldsAnew(oISerializable& obj, unsigned index)
{
	if (!PushLoadInfo())
		return false;
	bool ok = false;
	if (!_HasClassTable())
		ok = _HarvestOldBlockClasses(obj);
	else if (index < m_aClassTable.GetLength())
		ok = _HarvestBlockClasses(obj, index);
	ok = ok && obj.Serialize(*this);
	PopLoadInfo();
	return ok;
}

bool oISerializer::_HarvestBlockClasses(oISerializable& obj, unsigned tableIndex)
{
	oIMetaClass const* meta = obj.GetMetaClass();
	bool const cacheable = m_bUseLoadInfo && m_uLoadInfoDepth != 0 && meta;
	oCTVector<oSLoadInfoEntry>* const levelPtr = cacheable ? &m_aaLoadInfo[m_uLoadInfoDepth - 1] : nullptr;
	if (cacheable && levelPtr->IsEmpty() && tableIndex < m_aHarvestCache.GetLength())
	{
		oSHarvestCacheEntry const& cached = m_aHarvestCache[tableIndex];
		if (cached.m_bValid && cached.m_pMeta == meta)
		{
			// The level is empty: it reads the cached versions in place.
			m_aSharedLoadInfo[m_uLoadInfoDepth - 1] = oSSharedLoadInfo{cached.m_uFirst, cached.m_uCount};
			return true;
		}
	}
	return _HarvestBlockClassesAnew(obj, tableIndex, meta, levelPtr);
}

bool oISerializer::_HarvestBlockClassesAnew(oISerializable& obj, unsigned tableIndex, oIMetaClass const* meta,
	oCTVector<oSLoadInfoEntry>* levelPtr)
{
	oCClassInfoLoaderHarvester harvester(*this, obj, m_aClassTable[tableIndex].m_uClassId);
	bool const ok = obj.HarvestClassInfo(harvester);
	// Only a harvest of the class alone stands for the next block; the
	// first class met keeps its entry.
	if (ok && !harvester.AskedObject() && levelPtr)
	{
		oCTVector<oSLoadInfoEntry> const& level = *levelPtr;
		if (m_aHarvestCache.GetLength() <= tableIndex)
			m_aHarvestCache.SetLength(m_aClassTable.GetLength() > tableIndex ? m_aClassTable.GetLength() : tableIndex + 1);
		oSHarvestCacheEntry& entry = m_aHarvestCache[tableIndex];
		if (!entry.m_bValid)
		{
			entry.m_pMeta = meta;
			entry.m_uFirst = m_aHarvestCacheInfos.GetLength();
			entry.m_uCount = level.GetLength();
			entry.m_bValid = true;
			for (oSLoadInfoEntry const& e : level)
				m_aHarvestCacheInfos.AddCopy(e);
		}
	}
	return ok;
}

// --- vectors and enumerations ------------------------------------------------------

bool _oReadVectorLength(oISerializer& s, unsigned& count)
{
	// One attempt: a failed read leaves the stream where the next value starts.
	if (!s.Serialize(count, ""))
		return false;
	if (count == oISerializer::ms_uBeginBlock)
	{
		// An older layout stored the vector as an object.
		oCTString<char> className;
		unsigned a = 0, b = 0;
		if (!s.Serialize(className, "") || !s.Serialize(a, "") || !s.Serialize(b, ""))
			return false;
		if (!(className == "oISerializable"))
			if (!s.Serialize(className, "") || !s.Serialize(a, "") || !s.Serialize(b, ""))
				return false;
		if (!s.Serialize(count, ""))
			return false;
		if (count > oISerializer::c_uMaxVectorLength)
			return false;
		// The closing word comes after the elements; callers of this layout
		// are the object readers that no longer exist, so it is not supported.
		return false;
	}
	if (count > oISerializer::c_uMaxVectorLength)
		return false;
	// Every element takes at least one byte in either format.
	return uint64_t(count) <= s.GetBytesLeftHint();
}

char const* _oVectorElementName(oISerializer& s, unsigned index, char (&buffer)[24])
{
	// Called for every element of every saved vector: no format parser, and
	// no text at all for a writer that stores no names.
	if (!s.UsesFieldNames())
	{
		buffer[0] = 0;
		return buffer;
	}
	std::memcpy(buffer, "Vector[", 7);
	char* const end = std::to_chars(buffer + 7, buffer + sizeof(buffer) - 2, index).ptr;
	end[0] = ']';
	end[1] = 0;
	return buffer;
}

bool _oSaveEnumValue(oISerializer& s, int& value, char const* name, int first, int end)
{
	return s.Serialize(value, name);
}

bool _oLoadEnumValue(oISerializer& s, int& value, char const* name, int first, int end)
{
	int v = 0;
	if (!s.Serialize(v, name) || v < first || v >= end)
		return false;
	value = v;
	return true;
}

// --- class-hierarchy changes --------------------------------------------------------

bool oCSerializationChangeInfo::HandleClassNameChange(char const* oldName, char const* newName)
{
	if (!(m_sLoadedName == oldName) || !(m_sCurrentName == newName))
		return false;
	m_sLoadedName = newName;
	if (oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(newName, true))
		m_uStoredId = meta->GetId();
	return true;
}

bool oCSerializationChangeInfo::HandleClassIdChange(unsigned oldId, unsigned newId)
{
	if (m_uStoredId != oldId || m_uCurrentId != newId)
		return false;
	m_uStoredId = newId;
	return true;
}

bool oCSerializationChangeInfo::HandleNewIntermediateClass(char const* baseName, char const* newName, bool keepNextLevel, unsigned major,
	unsigned minor)
{
	if (!(m_sLoadedName == baseName) || !(m_sCurrentName == newName))
		return false;
	m_sLoadedName = newName;
	m_oVersion = oSClassInfo(major, minor);
	if (oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(newName, true))
		m_uStoredId = meta->GetId();
	AddClassInfoToSerializer(baseName);
	if (!keepNextLevel)
		++m_iSkip;
	return true;
}

bool oCSerializationChangeInfo::HandleRemoveIntermediateClass(char const* name)
{
	if (!(m_sLoadedName == name))
		return false;
	AddClassInfoToSerializer(name);
	return true;
}

void oCSerializationChangeInfo::AddClassInfoToSerializer(char const* name)
{
	oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(name, true);
	if (!meta)
		return;
	if (m_oSerializer.FastFindMetaClassSaveInfoFromId(meta->GetId()))
		return;
	m_oSerializer.AddLoadedClassInfo(meta->GetId(), meta->GetName(), oSClassInfo(meta->GetVersion()));
	m_oSerializer.RebuildBuildMetaClassInfoCache();
}

bool oCClassInfoLoaderHarvester::OnNewClass(oCTStr<char> const& name, unsigned classId, unsigned major, unsigned minor)
{
	if (m_iSkip > 0)
	{
		--m_iSkip;
		return true;
	}
	if (m_bDone)
		return true;
	unsigned entryIndex = 0;
	oCMetaClassSaveInfo const* entry = m_oSerializer.FindMetaClassSaveInfoFromId(m_uNextId, &entryIndex);
	if (!entry)
		return false;
	unsigned const superId = entry->m_uSuperClassId;
	oSClassInfo version(entry->m_u16Major, entry->m_u16Minor);
	if (!(entry->m_uClassId == classId && entry->m_sName == name))
	{
		oCTString<char> loadedName(entry->m_sName);
		bool const namesEqual = loadedName == name;
		unsigned const storedIdBefore = entry->m_uClassId;
		oCSerializationChangeInfo info(m_oSerializer, loadedName, name, storedIdBefore, classId, version, m_iSkip);
		m_bAskedObject = true;
		if (!m_oObject.OnLoadingChangedClassHierarchy(info))
			return false;
		if (namesEqual)
			m_bDone = info.m_uStoredId != classId;
		else
			m_bDone = !(loadedName == name || (storedIdBefore != classId && info.m_uStoredId == classId));
	}
	if (version.m_uMajor != major || version.m_uMinor > minor)
	{
		// A file of a newer (or another) program: say which class and version.
		oCTStr<char> const source = m_oSerializer.GetDebugDataSourceName();
		oReportError("Serialization", "%.*s: %.*s is stored as version %u.%u, this program reads %u.0 to %u.%u", int(source.GetLength()),
			source.GetPtr(), int(name.GetLength()), name.GetPtr(), unsigned(version.m_uMajor), unsigned(version.m_uMinor), major, major, minor);
		return false;
	}
	m_oSerializer.AddLoadedClassInfo(classId, name, version);
	m_oSerializer.RebuildBuildMetaClassInfoCache();
	m_uNextId = superId;
	return true;
}
