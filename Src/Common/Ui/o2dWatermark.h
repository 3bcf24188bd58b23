#pragma once
// oC2dWatermark: a line of text drawn over the whole screen in a corner (the
// build id, frame-rate lines). Every watermark is on one process-wide list
// from construction to destruction; a watermark shows only while both its own
// flag and the global switch are on. Right and bottom alignments count back
// from the desktop's edge, so a watermark placed once stays in its corner
// when the desktop is resized.
//
//     oC2dWatermark build(oBuild::GetFullId(), oC2dWatermarkPlacement(oCVec2(0, 0), oCVec2(-8, -8), 2, 2));
//     build.SetEnabled(true);
//     oC2dWatermark::SetAllEnabled(true);
//
// Drawing needs the render module's font and the debug renderer, which do not
// exist yet: this form keeps the text, the placement and the flags.

#include <cstdint>

#include "Kernel/Containers/oList.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oVec.h"

// Alignments: 0 left or top, 1 centre, 2 right or bottom.
struct oC2dWatermarkPlacement
{
	oCVec2 m_v2Anchor;
	oCVec2 m_v2Offset;
	int32_t m_eHAlign = 1;
	int32_t m_eVAlign = 1;

	oC2dWatermarkPlacement() = default;
	oC2dWatermarkPlacement(oCVec2 const& anchor, oCVec2 const& offset, int32_t hAlign, int32_t vAlign)
		: m_v2Anchor(anchor), m_v2Offset(offset), m_eHAlign(hAlign), m_eVAlign(vAlign)
	{
	}
};

class oC2dWatermark : public oCTGlobalListNode<oC2dWatermark>
{
public:
	static constexpr unsigned int c_uClassId = 271873773;

	oC2dWatermark();
	oC2dWatermark(oCTStr<char> const& text, oC2dWatermarkPlacement const& placement);
	oC2dWatermark(oC2dWatermark const& other);
	oC2dWatermark& operator=(oC2dWatermark const&) = delete;
	~oC2dWatermark();

	void SetText(oCTStr<char> const& text);
	oCTString<char> const& GetText() const { return m_sText; }
	void Clear() { SetText(oCTStr<char>()); }
	void SetPlacement(oC2dWatermarkPlacement const& placement);
	oC2dWatermarkPlacement GetPlacement() const { return oC2dWatermarkPlacement(m_v2Anchor, m_v2Offset, m_eHAlign, m_eVAlign); }
	void SetEnabled(bool enabled) { m_bEnabled = enabled; }
	bool IsEnabled() const { return m_bEnabled; }
	// The placement is recomputed before the next drawing.
	bool IsDirty() const { return m_bDirty; }
	// Drawn only while this and its own flag are on.
	static bool GetAllEnabled();
	static void SetAllEnabled(bool enabled);
	// Whether the drawing pass would draw it.
	bool IsShown() const { return m_bEnabled && GetAllEnabled(); }

private:
	oCTString<char> m_sText;
	oCVec2 m_v2Anchor;
	oCVec2 m_v2Offset;
	int32_t m_eHAlign = 1;
	int32_t m_eVAlign = 1;
	oCVec2 m_v2Placed;
	oCVec2 m_v2DrawPos;
	bool m_bEnabled = false;
	bool m_bDirty = true;
};
