#pragma once
// oCEditorMemoTreeViewStatus: what the level editor's memo panel remembers of
// a tree view, per node path: which nodes were expanded and which selected.
// Nothing in the game creates one; it is registered so that files holding one
// load.
//
// Records of version 1.0 kept one map by node id, which no longer names a
// node: it is read and dropped, and both maps start empty.

#include "Serialization/oMapStorage.h"

class oCEditorMemoTreeViewStatus : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEditorMemoTreeViewStatus, oISerializable, 56978649)
public:
	typedef oCTMapStorage<oCTString<char>, bool> oCNodeFlags;

	oCNodeFlags m_oExpandedNodes;
	oCNodeFlags m_oSelectedNodes;

	// The base part, then both maps, each as an embedded object (minor 0: the
	// old map only, dropped).
	bool Serialize(oISerializer& s) override;
};
