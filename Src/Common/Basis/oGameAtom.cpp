/*
 * Implements the shared base of scene elements: loading across older class layouts, the registered
 * and started flags, and transform setters that notify listeners. Overrides of the life-cycle
 * hooks must call these versions, or the flags stop following the scene.
 */
#include "Basis/oGameAtom.h"

namespace
{
	char const* const c_asGameCheckLabels[oSGameCheck::Count] = {"Pre-start", "Post-start", "Save game"};
}

oCTStr<char> oSGameCheck::GetLabel(EType type)
{
	// The cast turns a negative value into a large one, so a single comparison covers both ends of
	// the range.
	return unsigned(type) < Count ? oCTStr<char>(c_asGameCheckLabels[type]) : oCTStr<char>();
}

// --- oIGameAtom -------------------------------------------------------------------

void oIGameAtom::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oIGameAtom)

bool oIGameAtom::Serialize(oISerializer& s)
{
	// Minor 0 data has no synchronisation part, so its load skips that class and reads the
	// oISerializable part directly.
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
		return oISynchronizable::Serialize(s);
	return oISerializable::Serialize(s);
}

bool oIGameAtom::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// The synchronizable class was inserted under the atom at version 1.0.
	if (info.HandleNewIntermediateClass(oISerializable::ClassName(), oISynchronizable::ClassName(), false, 1, 0))
		return true;
	return oISynchronizable::OnLoadingChangedClassHierarchy(info);
}

void oIGameAtom::OnGameRegister()
{
	m_bRegistered = true;
	RefreshSyncFieldModes();
}

void oIGameAtom::OnGameUnregister()
{
	m_bRegistered = false;
}

void oIGameAtom::GameStart()
{
	m_bStarted = true;
}

void oIGameAtom::GameStop()
{
	m_bStarted = false;
}

// --- oIGameLeaf --------------------------------------------------------------------

void oIGameLeaf::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oIGameLeaf)

// --- oIGameTransformable --------------------------------------------------------------

oIGameTransformable::~oIGameTransformable()
{
	m_oInitialTransformChanged.Clear();
	m_oCurrentTransformChanged.Clear();
}

void oIGameTransformable::SetInitialPosition(oCVec3 const& pos)
{
	// The value is stored before the signal goes out, so a listener that reads the position back
	// gets the new one.
	SetInitialPos(pos);
	OnInitialTransformChanged(c_uPos);
}

void oIGameTransformable::SetInitialRotation(oCQuaternion const& rot)
{
	SetInitialRot(rot);
	OnInitialTransformChanged(c_uRot);
}
