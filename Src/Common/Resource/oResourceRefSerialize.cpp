/*
 * Stores a reference as two strings, and the length that goes before a fixed array of typed
 * references.
 */
#include "Resource/oResourceRefSerialize.h"

#include "Kernel/Platform/oPath.h"
#include "Serialization/oSerializer.h"

bool oCResourceRef::Serialize(oISerializer& serializer, char const*)
{
	if (serializer.IsSaving())
	{
		// Copies are converted so that saving leaves the live reference with its '/' separators:
		// "a/b" is stored as "a\b".
		oCTString<char> archiveId(m_sArchiveId), path(m_sPath);
		oFilePath::RectifySeparators(archiveId, '/', '\\');
		oFilePath::RectifySeparators(path, '/', '\\');
		return serializer.Serialize(archiveId, nullptr) && serializer.Serialize(path, nullptr);
	}
	if (!serializer.Serialize(m_sArchiveId, nullptr) || !serializer.Serialize(m_sPath, nullptr))
		return false;
	oFilePath::RectifySeparators(m_sArchiveId);
	oFilePath::RectifySeparators(m_sPath);
	// The flag is cached, not derived on demand, so it must follow the strings just read.
	_ComputeEmptyFlag();
	return true;
}

bool _oSerializeArrayLength(oISerializer& s, unsigned capacity, unsigned& count)
{
	if (s.IsSaving())
	{
		count = capacity;
		return s.Serialize(count, "Array.Length");
	}
	// With a capacity of 4, a stored length of 5 fails and 3 passes.
	return s.Serialize(count, "Array.Length") && count <= capacity;
}
