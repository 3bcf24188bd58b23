/*
 * Produces the binary form of a level and keeps it in memory, either by parsing the level's text
 * file or by reading back bytes converted earlier. LoadFromEntry takes the first way and Serialize
 * the second, and both end with the same path and buffer. An empty buffer means that only the path
 * is known.
 */
#include "Engine/Scene/oGameStream.h"

#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/App/oIEngine.h"
#include "Engine/Scene/oLevelId.h"
#include "Kernel/Runtime/oConsole.h"
#include "Resource/oArchive.h"

oCTLibrary<oCGameStream> g_oGameStreamLibrary(true);

void oCGameStream::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel("Game Stream");
	RegisterResourceFileExtensions(meta, oCTStr<char>(c_sFileExtensions));
}
oREGISTER_CLASS(oCGameStream)

oCTResourcePtr<oCGameStream> oCGameStream::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oGameStreamLibrary.Request(ref, request);
}

bool oCGameStream::Serialize(oISerializer& s)
{
	if (!oIResource::Serialize(s) || !s.Serialize(m_sPath, "Path"))
		return false;
	// Data of class version 1.0 ends after the path, so reading on for "BufferLen" would take
	// bytes that belong to something else. The cleared buffer makes HasConvertedLevel false.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() == 0)
	{
		m_oConverted.ClearContent();
		return true;
	}
	unsigned length = m_oConverted.GetLength();
	if (!s.Serialize(length, "BufferLen"))
		return false;
	if (s.IsSaving())
		return s.Serialize(m_oConverted.GrabContent().GetData(), length, "GameStream");
	// Sized only for bytes the file can still hold.
	if (length > s.GetBytesLeftHint())
	{
		oReportError("GameStream", "'%s' announces %u converted bytes, more than its cooked file holds", m_sPath.GetPtr(), length);
		return false;
	}
	// The buffer is sized first and then filled in place. A length of 0 is valid and reads
	// nothing.
	uint8_t* bytes = m_oConverted.SetEmptyBuffer(length);
	if (length && !s.Serialize(bytes, length, "GameStream"))
	{
		m_oConverted.ClearContent();
		return false;
	}
	return true;
}

void oCGameStream::EstimateMemorySize(unsigned long& ram, unsigned long& vram) const
{
	oIResource::EstimateMemorySize(ram, vram);
	ram += m_oConverted.GetLength();
}

bool oCGameStream::LoadFromEntry()
{
	oCArchiveEntry const& entry = GetArchiveEntry();
	return _LoadFromFile(entry.GetSourcePath(), GetRequest().Has(oCRscRequest::NeverCooked));
}

bool oCGameStream::_LoadFromFile(oCTStr<char> const& path, bool neverCooked)
{
	// Cleared first, so that neither a never-cooked load nor a failed parse leaves the bytes of a
	// former load behind.
	m_oConverted.ClearContent();
	if (!neverCooked)
	{
		oCGameLevel level;
		oCGameLevelIdentifier identifier;
		oCGameLevelLinks links;
		_CountTextParse();
		// The level reports why it could not be read.
		if (!level.LoadFromTextFile(path, &identifier, &links))
			return false;
		// Must come before the save below, because the saved bytes are what later builds of the
		// level read.
		level.RemoveGameObjectsExcludedFromPrefab();
		if (oIEngine* engine = oIEngine::GetSingleton(); engine && engine->GetGame())
			level._SetGame(*engine->GetGame());
		if (!level.SaveToBinaryStream(m_oConverted, true, &identifier, &links))
		{
			m_oConverted.ClearContent();
			oReportError("GameStream", "the level '%s' could not be converted", path.GetPtr());
			return false;
		}
	}
	m_sPath = path;
	return true;
}

void oCGameStream::LoadDefault()
{
	oIResource::LoadDefault();
	m_sPath.Clear();
}

void oCGameStream::Unload()
{
	m_sPath.Clear();
	m_oConverted.ClearContent();
	oIResource::Unload();
}
