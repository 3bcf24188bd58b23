#include "Resource/oResourceRef.h"

#include "Serialization/oSerializer.h"

bool oCResourceRef::Serialize(oISerializer& serializer, char const*)
{
	if (serializer.IsSaving())
	{
		oCTString<char> archiveId(m_sArchiveId), path(m_sPath);
		archiveId.Replace('/', '\\');
		path.Replace('/', '\\');
		return serializer.Serialize(archiveId, nullptr) && serializer.Serialize(path, nullptr);
	}
	if (!serializer.Serialize(m_sArchiveId, nullptr) || !serializer.Serialize(m_sPath, nullptr))
		return false;
	m_sArchiveId.Replace('\\', '/');
	m_sPath.Replace('\\', '/');
	_ComputeEmptyFlag();
	return true;
}
