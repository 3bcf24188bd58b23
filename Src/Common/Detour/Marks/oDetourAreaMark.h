#pragma once
// An area mark: a box, axis-aligned in the world or under a transform, that
// rewrites the area flags of the navigation it covers:
// flags = (flags AND NOT mask) OR (value AND mask). Marks act twice: tile
// builds apply them to the height field in priority order (a higher
// priority is applied later and wins), and at run time their owners rewrite
// the flags of the polygons already built (oCDetourWorld::ChangeAreaFlagsInBounds)
// and write them again after every rebuild.
//
//     oCDetourAreaMark mark;
//     mark.m_b3Box = box;
//     mark.m_oValue.SetFlags(0); mark.m_oMask.SetFlags(1);   // clears flag 0
//     world.RegisterAreaMark(mark);
//
// Main thread only.

#include <cstdint>

#include "Detour/Flags/oDetourFlags.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oMatrix.h"

class oIGameAtom;
class oCImRenderer;
class oCImDrawOpt;
class oISerializer;

class oCDetourAreaMarkBase
{
public:
	// What Serialize writes; readers take 0 to this one.
	static constexpr unsigned c_uVersion = 4;

	// The transform of a box given in world coordinates: marked as a box.
	// Any other matrix, even another identity, marks a polygon.
	static oCMatrix4 const& SharedIdentity();

	oCDetourAreaMarkBase() = default;
	// Copies hold no owner and no name.
	oCDetourAreaMarkBase(oCDetourAreaMarkBase const& o) { *this = o; }
	oCDetourAreaMarkBase& operator=(oCDetourAreaMarkBase const& o);

	// Its own versioned record: version, box, (4) preset id, value, (1) mask,
	// (2) priority, (3) inflate. A newer version or a degenerate box is
	// refused with an error.
	bool Serialize(oISerializer& s, char const* name);

	// The axis-aligned box around the local box under the transform.
	void ComputeWorldBounds(oCBox3& out) const;
	// The local box under the transform.
	void ComputeOBox(oCOBox3& out) const;
	// Every extent finite and not negative, and at least one above zero: a
	// box that can cover something.
	bool HasUsableBox() const;
	// The custom id keeps value and mask; a preset's id copies its value and
	// mask; an unknown id changes nothing (said in the log).
	void SetFlagsPresetId(unsigned id);
	static int CompareByPriority(oCDetourAreaMarkBase const& a, oCDetourAreaMarkBase const& b)
	{
		return a.m_iPriority < b.m_iPriority ? -1 : a.m_iPriority > b.m_iPriority ? 1
																				  : 0;
	}
	static bool HasLessPriority(oCDetourAreaMarkBase const& a, oCDetourAreaMarkBase const& b) { return a.m_iPriority < b.m_iPriority; }
	// The oriented box in the flags manager's colour of (value, mask), the
	// options' alpha kept.
	void DebugDraw(oCImRenderer const& renderer, oCImDrawOpt const& options) const;
	// The options of a second, filled pass: not wireframe, width 1,
	// blended, the colour's alpha replaced.
	static oCImDrawOpt FilledPassOptions(oCImDrawOpt const& options, float alpha);

	oCBox3 m_b3Box = oCBox3::Empty;
	// Not owned; must outlive the mark's registration.
	oCMatrix4 const* m_pTransform = &SharedIdentity();
	int m_iPriority = 0;
	unsigned m_uPresetId = oCDetourAreaFlagsPreset::c_uCustomId;
	oCDetourFlagSet m_oValue;
	oCDetourFlagSet m_oMask{oCDetourFlagSet::c_uAllFlags};
	// Grow the box by the agent radius on x and z when applied.
	bool m_bInflate = true;
	void const* m_pOwner = nullptr;
	oCTString<char> m_sName;
};

// An area mark registered with a world, kept in ascending priority.
class oCDetourAreaMark : public oCDetourAreaMarkBase, public oCTNodeListNode<oCDetourAreaMark>
{
public:
	bool HasLessPriority(oCDetourAreaMark const& o) const { return m_iPriority < o.m_iPriority; }
	// Named "<folder>/<name><kind>" for reports, the object its owner.
	void SetOwner(oIGameAtom const* object, oCTStr<char> const& folder, oCTStr<char> const& name, char const* kind);
	void ClearOwner();

	// The level object the mark belongs to, for the level check.
	oIGameAtom const* m_pGameObject = nullptr;
};
