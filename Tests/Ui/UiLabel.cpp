// Labels: the size their title asks, the zoom bounds, wrapping at the client
// width and what reaches the 2D module.

#include "UiRecording2d.h"

#include "Ui/oUILabel.h"

namespace
{
	// Measures and draws labels on a test desktop and compares the results with fixed numbers and
	// text lines. The tests read sizes straight from the label; for drawing they call Render,
	// which returns the calls that reached the 2D module as strings, and pick the text lines out
	// with Matching. The fixture adds nothing of its own to its base.
	class UiLabel : public oCUiDrawTest
	{
	};
}

TEST_F(UiLabel, MinimumSizeFollowsTheTitleAndAnEmptyTitleKeepsOneLine)
{
	// With no text the width is 0, but the height stays one line of 10 pixels, times the zoom: 10
	// x 1.5 = 15.
	oCUILabel* empty = m_pDesktop->AddLabel(oCTStr<char>(), false);
	EXPECT_EQ(empty->GetMinInternalClientSize(), oCInt2(0, 10));
	empty->SetTextZoom(1.5f);
	empty->RecalcMinClientSize();
	EXPECT_EQ(empty->GetMinInternalClientSize(), oCInt2(0, 15));

	oCUILabel* label = m_pDesktop->AddLabel(oCTStrLiteral<char>("ab cd"), false);
	// The expected width comes from the same font the label uses, so the test does not depend on
	// the glyph widths.
	oCInt2 const asked(int32_t(m_pFont->GetTextDimensions(oCTStrLiteral<char>("ab cd"), 1.f).m_uX), 10);
	EXPECT_EQ(label->GetMinInternalClientSize(), asked);
	EXPECT_EQ(label->GetSize(), asked) << "an automatic size follows";
	label->SetWideText(oCTStrLiteral<wchar_t>(L"a much longer wide text"));
	label->RecalcMinClientSize();
	EXPECT_EQ(label->GetMinInternalClientSize(), asked) << "the wide text is not measured";
}

TEST_F(UiLabel, ZoomIsKeptWithinItsBounds)
{
	struct
	{
		float m_fAsked, m_fKept;
	} const rows[] = {{0.f, 0.001f}, {-3.f, 0.001f}, {5000.f, 1000.f}, {2.5f, 2.5f}};
	// One label serves all rows, and the last row leaves its zoom at 2.5, which the check after
	// the loop relies on.
	oCUILabel* label = m_pDesktop->AddLabel(oCTStrLiteral<char>("x"), false);
	for (auto const& row : rows)
	{
		label->SetTextZoom(row.m_fAsked);
		EXPECT_EQ(label->GetTextZoom(), row.m_fKept) << row.m_fAsked;
	}
	label->SetTextZoom(std::nanf(""));
	EXPECT_EQ(label->GetTextZoom(), 2.5f) << "not a number keeps the zoom";
}

TEST_F(UiLabel, WrapsAtTheLastFittingSpace)
{
	// "aa bb" fits in 50 pixels but not in 30. In m_sDrawn a bar stands where the log shows a line
	// feed, and m_iHeight is 10 pixels per line.
	struct
	{
		char const* m_sTitle;
		int m_iWidth;
		bool m_bAutoLineFeed;
		char const* m_sDrawn;
		int m_iHeight;
		char const* m_sWhy;
	} const rows[] = {
		{"aa bb", 50, true, "aa bb", 10, "fits: one line"},
		{"aa bb cc dd", 50, true, "aa bb|cc dd", 20, "the space before the break becomes the line feed"},
		{"aa bb cc dd", 30, true, "aa|bb|cc|dd", 40, "each word on its line"},
		{"aa bb cc dd", 50, false, "aa bb cc dd", 10, "no automatic line feed: unwrapped"},
	};
	for (auto const& row : rows)
	{
		oCUILabel* label = m_pDesktop->AddLabel(oCTStr<char>(row.m_sTitle), false);
		label->SetTextAutoLineFeed(row.m_bAutoLineFeed);
		// The box stays 40 high whatever the wrapped height is, so the drawn rectangle ends in 40
		// in each row.
		label->SetSize(row.m_iWidth, 40, true);
		label->SetPosition(10, 20);
		EXPECT_EQ(label->ComputeHeightFromWrappedText(), row.m_iHeight) << row.m_sWhy;
		std::vector<std::string> const texts = Matching(Render(), "TextInRect");
		ASSERT_EQ(texts.size(), 1u) << row.m_sWhy;
		EXPECT_EQ(texts[0], std::string("TextInRect ") + row.m_sDrawn + " 10,20 " + std::to_string(row.m_iWidth) + ",40 h0 v1 z1 j0 a1")
			<< row.m_sWhy;
		// The label must go before the next row, or the next Render would log two texts and fail
		// the count above.
		label->DestroyAndDelete();
	}
}

TEST_F(UiLabel, DrawsItsAlignmentJustificationAndAlpha)
{
	oCUIWindow* parent = m_pDesktop->AddWindow();
	parent->SetSize(400, 300, true);
	parent->SetAlphaWhenVisible(0.5f);
	// The label keeps its place at the parent's client origin, hence 5,5, and takes over the
	// parent's alpha of 0.5.
	oCUILabel* label = parent->AddLabel(oCTStrLiteral<char>("aa bb cc dd"), true);
	label->SetSize(50, 40, true);
	label->SetTextAlign(oEGfxAlign::Right, oEGfxAlign::Center);
	label->SetTextJustify(true);
	std::vector<std::string> const log = Render();
	// The parent's skin frame, then the label's (its frame flag).
	EXPECT_EQ(Matching(log, "NineCells").size(), 2u);
	EXPECT_EQ(Matching(log, "TextInRect"), std::vector<std::string>{"TextInRect aa bb cc dd 5,5 50,40 h2 v1 z1 j1 a0.5"})
		<< "justified: the unchanged title, the text drawing breaks it";

	// With justification off the label breaks the wide text itself, at the last space that fits in
	// 50 pixels.
	label->SetWideText(oCTStrLiteral<wchar_t>(L"ab cd ef"));
	label->SetTextJustify(false);
	EXPECT_EQ(Matching(Render(), "WideTextInRect"), std::vector<std::string>{"WideTextInRect ab cd|ef 5,5 50,40 h2 v1 z1 j0 a0.5"});
}
