#include "Engine/Scene/oGameLevel.h"

#include <map>
#include <string>
#include <unordered_map>

#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStream.h"
#include "Engine/Pointers/oGoGraph.h"
#include "Files/oStream.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Platform/oPlatform.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"
#include "Resource/oResourceRef.h"

// The names of the level's objects, and for each renaming family the
// highest number known taken from its start. Renaming thousands of objects to
// one name so costs about one look-up each. Every object of the level tells
// it of each new name (_OnGoRenamed), so the index stays true: a name taken
// is filed at once, and a name given up frees the marks of its family.
struct oCGameLevel::_oSNameIndex
{
	std::unordered_multimap<std::string, oCGameObject*> m_oByName;
	// By prefix (the name before its number), then by number width and start.
	std::unordered_map<std::string, std::map<std::pair<uint32_t, unsigned long long>, unsigned long long>> m_oTakenUpTo;
};

namespace
{
	std::string oKey(oCTStr<char> const& s)
	{
		return std::string(s.GetPtr(), s.GetLength());
	}

	// Held by its class, the reader checks sizes against the bytes left and
	// reads each field without a virtual call. A failure is reported with
	// the file's name and the byte the reader stopped at.
	bool oReadFromMemory(oCGameLevel& level, oCMemoryBinaryStream& memory, oISerializable* identifier, oISerializable* links,
		char const* name)
	{
		memory.SeekToBeginning();
		oCBinaryLoader loader;
		if (!loader.Open(memory))
		{
			if (memory.GetLength() == 0)
				oReportError("Level", "'%s' cannot be read: the file is empty", name);
			else
				oReportError("Level", "'%s' cannot be read: it is not a binary object file of a version this program reads (byte %u)",
					name, memory.GetReadPosition());
			return false;
		}
		if (level._ReadFrom(loader, identifier, links))
			return true;
		oReportError("Level", "'%s' cannot be read: the file is cut or corrupt at byte %u of %u", name, memory.GetReadPosition(),
			memory.GetLength());
		return false;
	}
	// How many objects ahead the destruction of a level's objects asks for
	// their memory, and for their names' (read from the object once its
	// memory is at hand).
	constexpr unsigned c_uDestroyAhead = 8;
	constexpr unsigned c_uNameAhead = 4;

	void oPrefetchObject(oCGameObject const* object)
	{
		// With the allocator's header before it, for writing: the
		// destructors and the allocator write to most of it.
		char const* const begin = reinterpret_cast<char const*>(object) - 32;
		char const* const end = reinterpret_cast<char const*>(object) + sizeof(oCGameObject);
		for (char const* at = begin; at < end; at += 64)
			__builtin_prefetch(at, 1);
	}

	void oPrefetchName(oCGameObject const* object)
	{
		if (char const* const name = object->GetGoName().GetPtr())
			__builtin_prefetch(name - 32, 1);
	}

	// Destroys every object of the list in order (null entries skipped):
	// a level of thousands fits in no cache, and nothing lets the processor
	// guess where the next object or its name lies.
	void oDestroyAhead(oCTVector<oCGameObject*> const& objects)
	{
		oCGameObject* const* const at = objects.GetData();
		unsigned const count = objects.GetLength();
		for (unsigned i = 0; i < count; ++i)
		{
			if (i + c_uDestroyAhead < count && at[i + c_uDestroyAhead])
				oPrefetchObject(at[i + c_uDestroyAhead]);
			if (i + c_uNameAhead < count && at[i + c_uNameAhead])
				oPrefetchName(at[i + c_uNameAhead]);
			if (at[i])
				oISerializable::DestroyObject(at[i]);
		}
	}
} // namespace

void oCGameLevel::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 6));
	meta.SetLabel("Game level");
}
oREGISTER_CLASS(oCGameLevel)

oCGameLevel::oCGameLevel()
{
	if (oIMetaClass const* meta = oCTRegisterClass<oCGoGraph>::MetaClass())
		m_pGraph = static_cast<oCGoGraph*>(oISerializable::CreateObjectOfClass(*meta));
}

oCGameLevel::~oCGameLevel()
{
	m_oModifSignal.Clear();
	Clear();
	_DestroyGraph();
	delete m_pNameIndex;
}

// --- container ------------------------------------------------------------------

bool oCGameLevel::_ProcessSerializer(oISerializer& s, oCGameLevel* level, oISerializable* identifier, oISerializable* links)
{
	if (s.IsSaving())
	{
		unsigned version = c_uContainerVersion;
		bool hasId = identifier != nullptr, hasLinks = links != nullptr, hasLevel = level != nullptr;
		if (!s.Serialize(version, "") || !s.Serialize(hasId, "") || !s.Serialize(hasLinks, "") || !s.Serialize(hasLevel, ""))
			return false;
		if (identifier && !s.ProcessObjectAndPointers(*identifier, "*a_pLvlId"))
			return false;
		if (links && !s.ProcessObjectAndPointers(*links, "*a_pLinks"))
			return false;
		return !level || s.ProcessObjectAndPointers(*level, "*a_pLevel");
	}
	if (s.GetFileVersion().m_u16Minor <= 3)
		return !level || s.ProcessObjectAndPointers(*level, "*a_pLevel");
	unsigned version = 0;
	bool hasId = false, hasLinks = false, hasLevel = false;
	if (!s.Serialize(version, "") || !s.Serialize(hasId, "") || !s.Serialize(hasLinks, "") || !s.Serialize(hasLevel, ""))
		return false;
	if (hasId && !_ReadDiscardable(s, identifier, "oCGameLevelIdentifier"))
		return false;
	if (!hasId && identifier)
		return false;
	if (!level && !links)
		return true;
	if (hasLinks && !_ReadDiscardable(s, links, "oCGameLevelLinks"))
		return false;
	if (!hasLinks && links)
		return false;
	if (!level)
		return true;
	return hasLevel && s.ProcessObjectAndPointers(*level, "*a_pLevel");
}

bool oCGameLevel::_ReadDiscardable(oISerializer& s, oISerializable* target, char const* className)
{
	if (target)
		return s.ProcessObjectAndPointers(*target, "");
	// Not asked for: read into a stand-in of the stored class, then dropped.
	oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClassByName(className, true);
	oISerializable* dummy = meta ? oISerializable::CreateObjectOfClass(*meta) : nullptr;
	if (!dummy)
	{
		oReportError("Level", "'%s' is not a known class: the level file cannot be read past it", className);
		return false;
	}
	bool const ok = s.ProcessObjectAndPointers(*dummy, "");
	oISerializable::DestroyObject(dummy);
	return ok;
}

// --- loading and saving -----------------------------------------------------------

bool oCGameLevel::_ReadFrom(oISerializer& s, oISerializable* identifier, oISerializable* links)
{
	// Read into a fresh level: a failed read then leaves this level as it
	// was, whatever the reader destroyed or reset.
	oCGameLevel read;
	if (!_ProcessSerializer(s, &read, identifier, links))
		return false;
	_TakeContentOf(read);
	return true;
}

void oCGameLevel::_TakeContentOf(oCGameLevel& from)
{
	if (!m_vpGameObjects.IsEmpty() || !m_vpExtraObjects.IsEmpty())
		Clear();
	_DestroyGraph();
	m_vpGameObjects = static_cast<oCTVector<oCGameObject*>&&>(from.m_vpGameObjects);
	m_vpExtraObjects = static_cast<oCTVector<oISerializable*>&&>(from.m_vpExtraObjects);
	m_pGraph = from.m_pGraph;
	from.m_pGraph = nullptr;
	_ForgetNames();
	for (oCGameObject* object : m_vpGameObjects)
	{
		object->_SetLevel(this);
		if (m_pGame)
			object->_SetGame(m_pGame);
	}
	_NotifyChange(oSGameLevelChange::PostLoad);
}

bool oCGameLevel::LoadFromTextFile(oCTStr<char> const& path, oISerializable* identifier, oISerializable* links)
{
	oPlatform::NotifyProcessUpdate(1.0f);
	oCTString<char> const name(path);
	oCFileTextStream file;
	if (!file.OpenAsRead(path))
	{
		oReportError("Level", "'%s' cannot be opened", name.GetPtr());
		return false;
	}
	oCTextLoader loader;
	if (!loader.Open(file))
	{
		if (loader.GetLineNumber() == 0)
			oReportError("Level", "'%s' cannot be read: the file is empty", name.GetPtr());
		else
			oReportError("Level", "'%s' cannot be read: it is not a text object file of a version this program reads (line %u)",
				name.GetPtr(), loader.GetLineNumber());
		return false;
	}
	if (_ReadFrom(loader, identifier, links))
		return true;
	if (file.IsEof())
		oReportError("Level", "'%s' cannot be read: the file ends early, at line %u", name.GetPtr(), loader.GetLineNumber());
	else
		oReportError("Level", "'%s' cannot be read: line %u is corrupt or out of place", name.GetPtr(), loader.GetLineNumber());
	return false;
}

bool oCGameLevel::LoadFromBinaryStream(oIReadBinaryStream& stream, oISerializable* identifier, oISerializable* links)
{
	oPlatform::NotifyProcessUpdate(1.0f);
	stream.SeekToBeginning();
	oCBinaryLoader loader;
	if (!loader.Open(stream))
		return false;
	return _ReadFrom(loader, identifier, links);
}

bool oCGameLevel::LoadFromBinaryFile(oCTStr<char> const& path, oISerializable* identifier, oISerializable* links)
{
	oPlatform::NotifyProcessUpdate(1.0f);
	oCTString<char> const name(path);
	// Read whole, so the reader checks every announced size against what is left.
	oCMemoryBinaryStream memory;
	oCFileBinaryStream file;
	if (!file.OpenAsRead(path))
	{
		oReportError("Level", "'%s' cannot be opened", name.GetPtr());
		return false;
	}
	if (!file.ReadFileContentToMemoryStream(memory, true))
	{
		oReportError("Level", "'%s' cannot be read whole", name.GetPtr());
		return false;
	}
	file.Close();
	return oReadFromMemory(*this, memory, identifier, links, name.GetPtr());
}

bool oCGameLevel::LoadFromGameStream(oCGameStream& stream, oISerializable* identifier, oISerializable* links)
{
	if (stream.HasConvertedLevel())
	{
		oPlatform::NotifyProcessUpdate(1.0f);
		oCTString<char> const name(stream.GetPath().IsEmpty() ? stream.GetStreamId() : oCTStr<char>(stream.GetPath()));
		return oReadFromMemory(*this, stream.GrabConvertedLevel(), identifier, links, name.GetPtr());
	}
	if (stream.GetPath().IsEmpty())
	{
		oCTString<char> const name(stream.GetStreamId());
		oReportError("Level", "the level '%s' has no data (its file is missing or did not cook): it is not loaded", name.GetPtr());
		return false;
	}
	oCGameStream::_CountTextParse();
	return LoadFromTextFile(stream.GetPath(), identifier, links);
}

bool oCGameLevel::LoadFromGameStream(oCTResourcePtr<oCGameStream> const& stream, oISerializable* identifier, oISerializable* links)
{
	if (!stream)
		return false;
	if (stream->GetResourceState() != oIResource::ELoadState::Loaded)
	{
		oCTString<char> const name(stream->GetStreamId());
		oReportError("Level", "the level '%s' is not loaded (its file was not found)", name.GetPtr());
		return false;
	}
	return LoadFromGameStream(*stream, identifier, links);
}

bool oCGameLevel::SaveToBinaryStream(oIWriteBinaryStream& stream, bool option, oISerializable* identifier, oISerializable* links)
{
	oCBinarySaver saver;
	bool const ok = saver.Open(stream) && _ProcessSerializer(saver, this, identifier, links);
	saver.ProcessObjectsToDelete();
	return ok;
}

bool oCGameLevel::SaveToBinaryFile(oCTStr<char> const& path, bool option, oISerializable* identifier, oISerializable* links)
{
	// Written whole or not at all: no half-written level on disk.
	oCMemoryBinaryStream memory;
	if (!SaveToBinaryStream(memory, option, identifier, links))
		return false;
	oCFileBinaryStream file;
	return file.OpenAsWriteCreate(path) && file.WriteMemoryStreamContentToFile(memory);
}

bool oCGameLevel::SaveToTextFile(oCTStr<char> const& path, bool option, oISerializable* identifier, oISerializable* links)
{
	oCMemoryTextStream memory;
	oCTextSaver saver;
	if (!saver.Open(memory) || !_ProcessSerializer(saver, this, identifier, links))
	{
		saver.ProcessObjectsToDelete();
		return false;
	}
	saver.Close();
	// Written whole or not at all: no half-written level on disk.
	oCFileTextStream file;
	return file.OpenAsWriteCreate(path) && file.ReadFromStream(memory);
}

// --- the level object -----------------------------------------------------------------

bool oCGameLevel::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? 6 : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.IsSaving())
	{
		// The file brings its own graph, or none.
		_DestroyGraph();
	}
	if (!oSerializeOwnedPtrVector(s, m_vpGameObjects, "m_vpGameObjects"))
		return false;
	if (!s.IsSaving())
		for (oCGameObject const* object : m_vpGameObjects)
			if (!object)
			{
				oReportError("Level", "a level's object list holds an empty entry");
				return false;
			}
	if ((s.IsSaving() || minor >= 2) && !s.SerializeOwnedPtr(m_pGraph, "m_pGraph"))
		return false;
	if ((s.IsSaving() || minor >= 4) && !oSerializeOwnedPtrVector(s, m_vpExtraObjects, "m_vpExtraObjects"))
		return false;
	if (!s.IsSaving())
		for (oISerializable const* extra : m_vpExtraObjects)
			if (!extra)
			{
				oReportError("Level", "a level's extra-object list holds an empty entry");
				return false;
			}
	if (!s.IsSaving() && minor == 5)
	{
		// Resource references of an old layout, no longer used.
		unsigned count = 0;
		if (!_oReadVectorLength(s, count))
			return false;
		for (unsigned i = 0; i < count; ++i)
		{
			oCResourceRef dropped;
			if (!dropped.Serialize(s, ""))
				return false;
		}
	}
	return true;
}

void oCGameLevel::OnPostLoad(oISerializerPostLoad&)
{
	for (oCGameObject* object : m_vpGameObjects)
		object->_SetLevel(this);
	_ForgetNames();
	_NotifyChange(oSGameLevelChange::PostLoad);
}

void oCGameLevel::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	for (oCGameObject const* object : m_vpGameObjects)
		object->GameCheck(type, report);
}

// --- objects -----------------------------------------------------------------------------

void oCGameLevel::AddGameObject(oCGameObject& object)
{
	if (m_pGame)
		object._SetGame(m_pGame);
	object._SetLevel(this);
	m_vpGameObjects.AddCopy(&object);
	if (m_pNameIndex && object.GetGoName().IsNotEmpty())
		m_pNameIndex->m_oByName.emplace(oKey(object.GetGoName()), &object);
	if (m_pScene)
		m_pScene->AddGameObject(object);
	_NotifyChange(oSGameLevelChange::ObjectAdded);
}

void oCGameLevel::_DetachGameObject(oCGameObject& object)
{
	if (m_pScene)
		m_pScene->RemoveGameObject(object);
	object._SetLevel(nullptr);
	object._SetGame(nullptr);
	// Names freed: the renaming families start again from their first number.
	_ForgetNames();
}

void oCGameLevel::RemoveGameObject(oCGameObject& object)
{
	unsigned index = 0;
	if (!m_vpGameObjects.Find(&object, index))
		return;
	_DetachGameObject(object);
	m_vpGameObjects.Remove(index);
	_NotifyChange(oSGameLevelChange::ObjectsRemoved);
}

static void oRemoveMarked(oCTVector<oCGameObject*>& objects, std::unordered_multimap<oCGameObject const*, unsigned>& marked, bool destroy, oCGoGraph* graph)
{
	// One pass: each marked object leaves once per time it was asked for,
	// first occurrences first, the others keep their order.
	unsigned kept = 0;
	for (unsigned i = 0; i < objects.GetLength(); ++i)
	{
		oCGameObject* object = objects[i];
		auto const found = marked.find(object);
		if (found == marked.end())
		{
			objects[kept++] = object;
			continue;
		}
		marked.erase(found);
		if (destroy)
		{
			if (graph)
				graph->OnGoDeleting(*object);
			oISerializable::DestroyObject(object);
		}
	}
	objects.SetLength(kept);
}

void oCGameLevel::RemoveGameObjects(oCTBuffer<oCGameObject* const> const& objects)
{
	std::unordered_multimap<oCGameObject const*, unsigned> marked;
	for (oCGameObject* object : objects)
		if (object && object->GetLevel() == this)
		{
			_DetachGameObject(*object);
			marked.emplace(object, 0u);
		}
	oRemoveMarked(m_vpGameObjects, marked, false, m_pGraph);
	_NotifyChange(oSGameLevelChange::ObjectsRemoved);
}

void oCGameLevel::RemoveGameObjectsExcludedFromPrefab()
{
	std::unordered_multimap<oCGameObject const*, unsigned> marked;
	for (oCGameObject* object : m_vpGameObjects)
		if (object->IsExcludedFromPrefab())
		{
			_DetachGameObject(*object);
			marked.emplace(object, 0u);
			_NotifyChange(oSGameLevelChange::ObjectsRemoved);
		}
	oRemoveMarked(m_vpGameObjects, marked, true, m_pGraph);
}

oCGameObject* oCGameLevel::FindGameObjectByName(oCTStr<char> const& name) const
{
	if (name.IsEmpty())
		return nullptr;
	for (oCGameObject* object : m_vpGameObjects)
		if (object->GetGoName().Equals(name))
			return object;
	return nullptr;
}

oCGameObject* oCGameLevel::FindGameObjectByType(unsigned classId) const
{
	for (oCGameObject* object : m_vpGameObjects)
		if (object->GetClassId() == classId)
			return object;
	return nullptr;
}

// --- unique names ----------------------------------------------------------------------------

void oCGameLevel::_ForgetNames()
{
	delete m_pNameIndex;
	m_pNameIndex = nullptr;
}

oCGameLevel::_oSNameIndex& oCGameLevel::_GrabNames() const
{
	if (!m_pNameIndex)
	{
		m_pNameIndex = new _oSNameIndex;
		m_pNameIndex->m_oByName.reserve(m_vpGameObjects.GetLength());
		for (oCGameObject* object : m_vpGameObjects)
			if (object->GetGoName().IsNotEmpty())
				m_pNameIndex->m_oByName.emplace(oKey(object->GetGoName()), object);
	}
	return *m_pNameIndex;
}

bool oCGameLevel::_IsNameTaken(oCTStr<char> const& name) const
{
	if (name.IsEmpty())
		return false;
	_oSNameIndex& names = _GrabNames();
	auto range = names.m_oByName.equal_range(oKey(name));
	for (auto it = range.first; it != range.second;)
	{
		// Trusted only while the object still bears the name.
		if (it->second->GetLevel() == this && it->second->GetGoName().Equals(name))
			return true;
		it = names.m_oByName.erase(it);
	}
	return false;
}

bool oCGameLevel::DoGameObjectNameChange(oCGameObject& object, oCTStr<char> const& newName, bool makeUnique)
{
	if (object.GetGoName().Equals(newName))
		return true;
	oCTString<char> chosen;
	if (!_IsNameTaken(newName))
		chosen = newName;
	else
	{
		if (!makeUnique)
			return false;
		// Digits off the end make the suffix; the rest is the base.
		uint32_t baseLength = newName.GetLength();
		while (baseLength > 0 && newName[baseLength - 1] >= '0' && newName[baseLength - 1] <= '9')
			--baseLength;
		uint32_t const width = newName.GetLength() - baseLength;
		unsigned long long n = 0;
		for (uint32_t i = baseLength; i < newName.GetLength(); ++i)
			n = n > (~0ull - 9) / 10 ? ~0ull : n * 10 + unsigned(newName[i] - '0');
		oCTStr<char> const base(newName.GetPtr(), baseLength);
		bool const noSeparator = width != 0 || baseLength == 0 || base.EndsWith('_');
		oCTString<char> prefix(base);
		if (!noSeparator)
			prefix += '_';
		// Numbers up to the family's mark are known taken.
		_oSNameIndex& names = _GrabNames();
		unsigned long long& mark = names.m_oTakenUpTo[oKey(prefix)][std::make_pair(width, n)];
		if (mark > n)
			n = mark;
		char digits[32];
		for (;;)
		{
			if (n == ~0ull)
				return false; // no number left for this family
			++n;
			int const length = snprintf(digits, sizeof(digits), "%0*llu", int(width), n);
			chosen = prefix;
			chosen += oCTStr<char>(digits, uint32_t(length));
			if (!_IsNameTaken(chosen))
				break;
		}
		mark = n;
	}
	// The object tells the level of its new name (_OnGoRenamed).
	object.SetGoName(chosen);
	_NotifyChange(oSGameLevelChange::ObjectRenamed);
	return true;
}

void oCGameLevel::_OnGoRenamed(oCGameObject& object, oCTStr<char> const& oldName)
{
	if (!m_pNameIndex)
		return;
	_oSNameIndex& names = *m_pNameIndex;
	if (oldName.IsNotEmpty())
	{
		auto range = names.m_oByName.equal_range(oKey(oldName));
		for (auto it = range.first; it != range.second; ++it)
			if (it->second == &object)
			{
				names.m_oByName.erase(it);
				break;
			}
		// The old name is free now: the marks of its family (the name
		// without its last digits) may pass over it.
		uint32_t end = oldName.GetLength();
		while (end > 0 && oldName[end - 1] >= '0' && oldName[end - 1] <= '9')
			--end;
		names.m_oTakenUpTo.erase(std::string(oldName.GetPtr(), end));
	}
	if (object.GetGoName().IsNotEmpty())
		names.m_oByName.emplace(oKey(object.GetGoName()), &object);
}

// --- extra objects -------------------------------------------------------------------------

void oCGameLevel::AddExtraObject(oISerializable& object)
{
	m_vpExtraObjects.AddCopy(&object);
}

void oCGameLevel::RemoveExtraObject(oISerializable& object)
{
	m_vpExtraObjects.FindAndRemove(&object);
}

oISerializable* oCGameLevel::FindExtraObjectByMetaClass(oIMetaClass const& meta) const
{
	for (oISerializable* extra : m_vpExtraObjects)
		if (oIMetaClass const* have = extra->GetMetaClass(); have && have->IsKindOf(meta))
			return extra;
	return nullptr;
}

// --- links ------------------------------------------------------------------------------------

void oCGameLevel::_SetGame(oIGame& game)
{
	m_pGame = &game;
	for (oCGameObject* object : m_vpGameObjects)
		object->_SetGame(&game);
}

void oCGameLevel::SetMaster(bool master)
{
	m_bMaster = master;
	m_oMasterSignal.Call(master);
}

bool oCGameLevel::IsVisibleFromParentGo() const
{
	return !m_pParentGo || m_pParentGo->IsVisible();
}

oCTString<char> oCGameLevel::FindNameFromSceneStreamer() const
{
	oCTString<char> name;
	if (m_pScene)
		if (oCGameStreamedLevel const* streamed = m_pScene->GetStreamer().FindLevel(*this))
			name = streamed->GetResourceRef().GetFileName();
	return name;
}

void oCGameLevel::AppendNameFromSceneStreamer(oCTString<char>& out) const
{
	oCTString<char> const name = FindNameFromSceneStreamer();
	uint32_t const cut = uint32_t(strlen(c_sTextFileExtension));
	if (name.GetLength() > cut)
		out += oCTStr<char>(name.GetPtr(), name.GetLength() - cut);
}

// --- life cycle -------------------------------------------------------------------------------

void oCGameLevel::_NotifyChange(oSGameLevelChange::EType type)
{
	oCLevelModifEvent event;
	event.m_pLevel = this;
	event.m_eType = type;
	m_oModifSignal.Call(event);
}

void oCGameLevel::_DestroyGraph()
{
	if (m_pGraph)
		oISerializable::DestroyObject(m_pGraph);
	m_pGraph = nullptr;
}

void oCGameLevel::Clear()
{
	oASSERT(!IsInList());
	m_pScene = nullptr;
	// Nodes hold their objects: they go first.
	if (m_pGraph)
		m_pGraph->ClearNodes();
	oDestroyAhead(m_vpGameObjects);
	for (oISerializable* extra : m_vpExtraObjects)
		if (extra)
			oISerializable::DestroyObject(extra);
	m_vpGameObjects.Clear();
	m_vpExtraObjects.Clear();
	_ForgetNames();
	_NotifyChange(oSGameLevelChange::Cleared);
}
