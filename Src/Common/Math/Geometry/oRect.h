// Axis-aligned rectangles given by a top-left corner and a size: signed
// (pixel areas of windows and render targets), unsigned, and float
// (normalised areas such as viewports and texture regions).
//
// A rectangle is empty when both size components are 0 (one zero component
// alone is not empty). The right edge is left + width and the bottom edge
// top + height; an intersection includes the edges, so touching rectangles
// meet in a zero-width or zero-height rectangle.
#pragma once

#include <cstdint>

#include "Math/Vectors/oVec.h"

template <class T> class oCTString;

// The integer forms compute in their own integers, the float form in floats.
template <class S> struct oSTRectEdges
{
	S m_Left, m_Top, m_Right, m_Bottom;
};

template <class S> inline S _oRectMin(S a, S b) { return b < a ? b : a; }
template <class S> inline S _oRectMax(S a, S b) { return a < b ? b : a; }

class oCFloatRect;

class oCIntRect
{
public:
	static constexpr uint32_t c_uClassId = 0x001CBAD5u;
	static oCIntRect const Null;

	constexpr oCIntRect() {}
	constexpr oCIntRect(int32_t left, int32_t top, int32_t width, int32_t height)
		: m_i2TopLeft(left, top), m_i2Size(width, height)
	{
	}
	constexpr oCIntRect(oCInt2 const& topLeft, oCInt2 const& size) : m_i2TopLeft(topLeft), m_i2Size(size) {}
	// Each pair truncated toward zero.
	explicit oCIntRect(oCFloatRect const& r);

	bool operator==(oCIntRect const& o) const { return m_i2TopLeft == o.m_i2TopLeft && m_i2Size == o.m_i2Size; }
	bool operator!=(oCIntRect const& o) const { return !(*this == o); }

	bool IsEmpty() const { return m_i2Size.m_iX == 0 && m_i2Size.m_iY == 0; }
	int32_t GetRight() const { return m_i2TopLeft.m_iX + m_i2Size.m_iX; }
	int32_t GetBottom() const { return m_i2TopLeft.m_iY + m_i2Size.m_iY; }

	// False, and this rectangle unchanged, when a or b is empty; false and all
	// zeros when they do not meet; else true and the common area.
	bool ComputeIntersection(oCIntRect const& a, oCIntRect const& b);
	// a empty: b; b empty: a; else the smallest rectangle containing both.
	void ComputeUnion(oCIntRect const& a, oCIntRect const& b);
	void Expand(int32_t margin) { Expand(margin, margin); }
	void Expand(int32_t marginX, int32_t marginY);
	// Each member a * (1 - t) + b * t in float, truncated toward zero.
	void Lerp(oCIntRect const& a, oCIntRect const& b, float t);
	// Grows to contain the point / the other rectangle.
	void Extend(oCInt2 const& point);
	void Extend(oCIntRect const& r);
	// Appends "[<top left>|<size>]", each pair as "[x,y]".
	void Format(oCTString<char>& out) const;
	void Format(oCTString<wchar_t>& out) const;

	oSTRectEdges<int32_t> _GetEdges() const { return {m_i2TopLeft.m_iX, m_i2TopLeft.m_iY, GetRight(), GetBottom()}; }
	void _SetEdges(oSTRectEdges<int32_t> const& e)
	{
		m_i2TopLeft.Set(e.m_Left, e.m_Top);
		m_i2Size.Set(e.m_Right - e.m_Left, e.m_Bottom - e.m_Top);
	}

	oCInt2 m_i2TopLeft;
	oCInt2 m_i2Size;
};

class oCUIntRect
{
public:
	static constexpr uint32_t c_uClassId = 0x0002E1AEu;
	static oCUIntRect const Null;

	constexpr oCUIntRect() {}
	constexpr oCUIntRect(uint32_t left, uint32_t top, uint32_t width, uint32_t height)
		: m_u2TopLeft(left, top), m_u2Size(width, height)
	{
	}
	constexpr oCUIntRect(oCUInt2 const& topLeft, oCUInt2 const& size) : m_u2TopLeft(topLeft), m_u2Size(size) {}
	// Each pair truncated toward zero as signed values, stored as unsigned.
	explicit oCUIntRect(oCFloatRect const& r);

	bool operator==(oCUIntRect const& o) const { return m_u2TopLeft == o.m_u2TopLeft && m_u2Size == o.m_u2Size; }
	bool operator!=(oCUIntRect const& o) const { return !(*this == o); }

	bool IsEmpty() const { return m_u2Size.m_uX == 0 && m_u2Size.m_uY == 0; }
	uint32_t GetRight() const { return m_u2TopLeft.m_uX + m_u2Size.m_uX; }
	uint32_t GetBottom() const { return m_u2TopLeft.m_uY + m_u2Size.m_uY; }

	bool ComputeIntersection(oCUIntRect const& a, oCUIntRect const& b);
	void ComputeUnion(oCUIntRect const& a, oCUIntRect const& b);
	void Expand(uint32_t margin) { Expand(margin, margin); }
	void Expand(uint32_t marginX, uint32_t marginY);
	void Lerp(oCUIntRect const& a, oCUIntRect const& b, float t);
	void Extend(oCUInt2 const& point);
	void Extend(oCUIntRect const& r);
	void Format(oCTString<char>& out) const;
	void Format(oCTString<wchar_t>& out) const;

	oSTRectEdges<uint32_t> _GetEdges() const { return {m_u2TopLeft.m_uX, m_u2TopLeft.m_uY, GetRight(), GetBottom()}; }
	void _SetEdges(oSTRectEdges<uint32_t> const& e)
	{
		m_u2TopLeft.Set(e.m_Left, e.m_Top);
		m_u2Size.Set(e.m_Right - e.m_Left, e.m_Bottom - e.m_Top);
	}

	oCUInt2 m_u2TopLeft;
	oCUInt2 m_u2Size;
};

class oCFloatRect
{
public:
	static constexpr uint32_t c_uClassId = 0x0CB975C5u;
	static oCFloatRect const Null;
	static oCFloatRect const Unit;

	constexpr oCFloatRect() : m_v2TopLeft(0.0f, 0.0f), m_v2Size(0.0f, 0.0f) {}
	constexpr oCFloatRect(float left, float top, float width, float height)
		: m_v2TopLeft(left, top), m_v2Size(width, height)
	{
	}
	constexpr oCFloatRect(oCVec2 const& topLeft, oCVec2 const& size) : m_v2TopLeft(topLeft), m_v2Size(size) {}

	bool operator==(oCFloatRect const& o) const { return m_v2TopLeft == o.m_v2TopLeft && m_v2Size == o.m_v2Size; }
	bool operator!=(oCFloatRect const& o) const { return !(*this == o); }

	bool IsEmpty() const { return m_v2Size.m_fX == 0.0f && m_v2Size.m_fY == 0.0f; }
	float GetRight() const { return m_v2TopLeft.m_fX + m_v2Size.m_fX; }
	float GetBottom() const { return m_v2TopLeft.m_fY + m_v2Size.m_fY; }

	bool ComputeIntersection(oCFloatRect const& a, oCFloatRect const& b);
	void ComputeUnion(oCFloatRect const& a, oCFloatRect const& b);
	void Expand(float margin) { Expand(margin, margin); }
	void Expand(float marginX, float marginY);
	void Lerp(oCFloatRect const& a, oCFloatRect const& b, float t);

	oCVec2 GetBottomRight() const { return m_v2TopLeft + m_v2Size; }
	// The size becomes corner - top-left; the top-left stays.
	void Ui_SetBootomRight(oCVec2 const& corner) { m_v2Size = corner - m_v2TopLeft; }

	oSTRectEdges<float> _GetEdges() const { return {m_v2TopLeft.m_fX, m_v2TopLeft.m_fY, GetRight(), GetBottom()}; }
	void _SetEdges(oSTRectEdges<float> const& e)
	{
		m_v2TopLeft = oCVec2(e.m_Left, e.m_Top);
		m_v2Size = oCVec2(e.m_Right - e.m_Left, e.m_Bottom - e.m_Top);
	}

	oCVec2 m_v2TopLeft;
	oCVec2 m_v2Size;
};
