/*
 * Holds three independent flags, one per axis, compared by value, with common combinations as
 * ready-made constants.
 */
#pragma once
// Which axes an editor gizmo may move, turn or scale an object along or about.

class oCAxisFreedom
{
public:
	constexpr oCAxisFreedom(bool x, bool y, bool z) : m_bX(x), m_bY(y), m_bZ(z) {}
	constexpr bool operator==(oCAxisFreedom const& o) const { return m_bX == o.m_bX && m_bY == o.m_bY && m_bZ == o.m_bZ; }

	// Only declared here: inside its own body the class is still incomplete, so constexpr objects
	// of its type cannot be defined yet.
	static oCAxisFreedom const All;
	static oCAxisFreedom const None;
	static oCAxisFreedom const X;
	static oCAxisFreedom const Y;
	static oCAxisFreedom const Z;
	static oCAxisFreedom const XY;
	static oCAxisFreedom const XZ;

	bool m_bX, m_bY, m_bZ;
};
// Inline lets every source file that includes this header share one definition.
inline constexpr oCAxisFreedom oCAxisFreedom::All{true, true, true};
inline constexpr oCAxisFreedom oCAxisFreedom::None{false, false, false};
inline constexpr oCAxisFreedom oCAxisFreedom::X{true, false, false};
inline constexpr oCAxisFreedom oCAxisFreedom::Y{false, true, false};
inline constexpr oCAxisFreedom oCAxisFreedom::Z{false, false, true};
inline constexpr oCAxisFreedom oCAxisFreedom::XY{true, true, false};
inline constexpr oCAxisFreedom oCAxisFreedom::XZ{true, false, true};
