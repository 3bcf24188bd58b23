/*
 * Saves and loads the two node maps, using the class version to tell old records from new ones.
 */
#include "Engine/App/oEditorMemo.h"

void oCEditorMemoTreeViewStatus::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oCEditorMemoTreeViewStatus)

bool oCEditorMemoTreeViewStatus::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	if (!s.IsSaving())
	{
		// Loading into a used object must drop its former entries; the minor 0 path fills neither
		// map.
		m_oExpandedNodes.Clear();
		m_oSelectedNodes.Clear();
		if (s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() == 0)
		{
			oCTMapStorage<unsigned, bool> byId;
			return s.Serialize(byId, "m_oMap");
		}
	}
	return s.Serialize(m_oExpandedNodes, "m_oExpandedNodes") && s.Serialize(m_oSelectedNodes, "m_oSelectedNodes");
}
