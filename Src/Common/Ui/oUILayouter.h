#pragma once
// Layouters: stateless strategies shared by many windows. One measures the
// space a window's children need (CalcChildrenSize, without the window's
// client margins) and places and sizes them (LayoutChildren). Every window
// points to one (BoundChildren by default); its automatic-size flags decide
// whether the measure also resizes it (oCUIWindow::LayoutChildren).
//
//     oCUIWindow* row = panel.AddLayoutWindow(*oIUILayouter::HorzMiniExpandLast);
//     row->AddWindow(); row->AddWindow(); // the last one takes the free width
//
// Only visible children take part, except where a layouter says otherwise.
// Main thread only.

#include <cstdint>

#include "Math/Vectors/oVec.h"

class oCUIWindow;

class oIUILayouter
{
public:
	oIUILayouter() = default;
	oIUILayouter(oIUILayouter const&) = delete;
	oIUILayouter& operator=(oIUILayouter const&) = delete;
	virtual ~oIUILayouter() = default;

	virtual oCInt2 CalcChildrenSize(oCUIWindow& window) const = 0;
	virtual void LayoutChildren(oCUIWindow& window) const = 0;

	// Width and height stored with no notification.
	static void ModifyWindowSizeNoNotify(oCUIWindow& window, oCInt2 const& size);
	// Moves or stretches the attached children by the movement of the
	// window's right and bottom edges since the size the children were last
	// adapted to, then records the current rectangle as adapted.
	static void HandleAttach(oCUIWindow& window);

	// The shared instances.
	static oIUILayouter const* const Null;               // the client size; attachment only
	static oIUILayouter const* const BoundChildren;      // covers the children; attachment only
	static oIUILayouter const* const VertMini;           // a column of minimum heights, full width
	static oIUILayouter const* const HorzMini;           // a row of minimum widths, centred vertically
	static oIUILayouter const* const HorzMiniExpandLast; // the last child takes the free width
	static oIUILayouter const* const HorzMiniExpandPreLast;
	static oIUILayouter const* const HorzMiniExpandFirst;
	static oIUILayouter const* const HorzMiniExpandSecond;
	static oIUILayouter const* const HorzMiniExpandThird;
	static oIUILayouter const* const HorzEqual; // equal cells over the width
	static oIUILayouter const* const HorzFlow;  // rows that wrap at the client width
	static oIUILayouter const* const VertFlow;  // columns that wrap at the client height
};

class oCUILayouterNull : public oIUILayouter
{
public:
	// The window's client size: the window keeps its size.
	oCInt2 CalcChildrenSize(oCUIWindow& window) const override;
	// HandleAttach.
	void LayoutChildren(oCUIWindow& window) const override;
};

class oCUILayouterBoundChildren : public oCUILayouterNull
{
public:
	// The minimum client size, grown to each child's far edges plus its
	// attach margins.
	oCInt2 CalcChildrenSize(oCUIWindow& window) const override;
};

class oCUILayouterVertMini : public oIUILayouter
{
public:
	oCInt2 CalcChildrenSize(oCUIWindow& window) const override;
	void LayoutChildren(oCUIWindow& window) const override;
};

// A row left to right; from the right-aligned index on, the rest runs from
// the right edge leftwards. The expanded child (an index from the end when
// negative) takes the free width.
class oCUILayouterHorzMini : public oIUILayouter
{
public:
	static constexpr uint32_t c_uNeverRightAligned = 4294967295u;
	static constexpr int32_t c_iNoExpanded = 2147483647;

	oCUILayouterHorzMini() = default;
	oCUILayouterHorzMini(uint32_t rightFrom, int32_t expanded) : m_uRightAlignedFrom(rightFrom), m_iExpanded(expanded) {}

	oCInt2 CalcChildrenSize(oCUIWindow& window) const override;
	void LayoutChildren(oCUIWindow& window) const override;

	uint32_t m_uRightAlignedFrom = c_uNeverRightAligned;
	int32_t m_iExpanded = c_iNoExpanded;
};

// Equal cells: the client width divided by the number of children (hidden
// ones keep their share); children are not laid out further.
class oCUILayouterHorzEqual : public oIUILayouter
{
public:
	oCInt2 CalcChildrenSize(oCUIWindow& window) const override;
	void LayoutChildren(oCUIWindow& window) const override;
};

// Children at their minimum sizes in rows that wrap at the client width; the
// measure is the widest row and the sum of the row heights. Children keep
// their sizes.
class oCUILayouterHorzFlow : public oIUILayouter
{
public:
	oCInt2 CalcChildrenSize(oCUIWindow& window) const override;
	void LayoutChildren(oCUIWindow& window) const override;
};

// The same in columns that wrap at the client height.
class oCUILayouterVertFlow : public oIUILayouter
{
public:
	oCInt2 CalcChildrenSize(oCUIWindow& window) const override;
	void LayoutChildren(oCUIWindow& window) const override;
};
