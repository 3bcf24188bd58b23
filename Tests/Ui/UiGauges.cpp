// Gauges: the back, the secondary and primary fills in the four directions,
// stretched or cut, the clip restored after a cut, and the circular gauge's
// halves.

#include "UiRecording2d.h"

#include <cmath>

#include "Ui/oUIGauge.h"

namespace
{
	// Puts gauges on the desktop and checks them through the recorded draw log, where each
	// texture's name tells which layer a batch or quad belongs to.
	class UiGauges : public oCUiDrawTest
	{
	protected:
		oCUIGauge* AddGauge(int x, int y, int w, int h)
		{
			oCUIGauge* g = oNew<oCUIGauge>();
			m_pDesktop->AddChild(*g);
			g->SetPosition(x, y);
			g->SetSize(w, h, true);
			g->SetTexture(oEUIGaugeTexture::Back, MakeTexture(8, 8, "back"));
			g->SetTexture(oEUIGaugeTexture::Primary, MakeTexture(8, 8, "primary"));
			g->SetTexture(oEUIGaugeTexture::Secondary, MakeTexture(8, 8, "secondary"));
			return g;
		}
		// The batches' textures in order.
		static std::string Batches(std::vector<std::string> const& log)
		{
			std::string out;
			for (std::string const& line : Matching(log, "Quads "))
				out += line.substr(6) + "; ";
			return out;
		}
	};
}

TEST_F(UiGauges, EmptyGaugeDrawsItsBackOnly)
{
	oCUIGauge* g = AddGauge(0, 0, 200, 20);
	// NaN has to count as empty. It fails every ordered comparison, so a range test can easily let
	// it through.
	for (float v : {0.f, std::nanf("")})
	{
		g->SetValue(v);
		EXPECT_EQ(Batches(Render()), "back n1; ") << v;
	}
}

TEST_F(UiGauges, SecondaryShowsBehindTheValueOnly)
{
	oCUIGauge* g = AddGauge(0, 0, 200, 20);
	g->SetValue(0.4f);
	g->SetSecondaryValue(0.7f);
	std::vector<std::string> const log = Render();
	// The order matters: the secondary fill starts at the same edge as the primary, which must be
	// drawn later to cover it. Of 200 pixels, 0.7 gives 140 and 0.4 gives 80, so the secondary
	// shows from 80 to 140.
	EXPECT_EQ(Batches(log), "back n1; secondary n1; primary n1; ");
	EXPECT_EQ(QuadsOf(log, "secondary"), std::vector<std::string>{"0,0 140,20 uv 0,0 1,1 a1"});
	EXPECT_EQ(QuadsOf(log, "primary"), std::vector<std::string>{"0,0 80,20 uv 0,0 1,1 a1"});
	g->SetSecondaryValue(0.4f);
	EXPECT_EQ(Batches(Render()), "back n1; primary n1; ") << "equal to the value: not drawn";
}

TEST_F(UiGauges, FillInEveryDirectionAndMode)
{
	// The corners are two points, while the clip is a top left and a size. At 0.25 the fill is 50
	// of 200 across or 25 of 100 down. Right to left starts at 10 + 200 - 50 = 160, and down to up
	// at 20 + 100 - 25 = 95.
	struct
	{
		oEUIGaugeDirection::Type m_eDirection;
		oCInt2 m_i2TopLeft, m_i2BottomRight;
		oCIntRect m_oClip;
	} const rows[] = {
		{oEUIGaugeDirection::LeftToRight, oCInt2(10, 20), oCInt2(60, 120), oCIntRect(10, 20, 50, 100)},
		{oEUIGaugeDirection::RightToLeft, oCInt2(160, 20), oCInt2(210, 120), oCIntRect(160, 20, 50, 100)},
		{oEUIGaugeDirection::UpToDown, oCInt2(10, 20), oCInt2(210, 45), oCIntRect(10, 20, 200, 25)},
		{oEUIGaugeDirection::DownToUp, oCInt2(10, 95), oCInt2(210, 120), oCIntRect(10, 95, 200, 25)},
	};
	oCUIGauge* g = AddGauge(10, 20, 200, 100);
	g->SetValue(0.25f);
	for (auto const& row : rows)
	{
		// Must come before the two compute calls, which take position, size and value but read the
		// direction from the gauge.
		g->SetDirection(row.m_eDirection);
		oCInt2 tl, br;
		g->ComputePosSize(tl, br, oCInt2(10, 20), oCInt2(200, 100), 0.25f);
		EXPECT_EQ(tl, row.m_i2TopLeft) << row.m_eDirection;
		EXPECT_EQ(br, row.m_i2BottomRight) << row.m_eDirection;
		EXPECT_EQ(g->CreateClippedRect(oCInt2(10, 20), oCInt2(200, 100), 0.25f), row.m_oClip) << row.m_eDirection;

		g->SetCut(false);
		// Stretched, the whole texture (uv 0 to 1) is squeezed into the filled part.
		EXPECT_EQ(QuadsOf(Render(), "primary"),
			std::vector<std::string>{oCUiRecording2dModule::Pt(tl) + " " + oCUiRecording2dModule::Pt(br) + " uv 0,0 1,1 a1"});
		g->SetCut(true);
		std::vector<std::string> const log = Render();
		EXPECT_EQ(QuadsOf(log, "primary"), std::vector<std::string>{"10,20 210,120 uv 0,0 1,1 a1"}) << "cut: the whole client area";
		std::vector<std::string> const clips = Matching(log, "Clip");
		// The second clip is the cut and the third puts the drawer's back. Without that last one,
		// whatever is drawn next would be cut to the gauge's fill.
		ASSERT_EQ(clips.size(), 3u);
		EXPECT_EQ(clips[1], "Clip " + oCUiRecording2dModule::Pt(row.m_oClip.m_i2TopLeft) + " " + oCUiRecording2dModule::Pt(row.m_oClip.m_i2Size));
		EXPECT_EQ(clips[2], "Clip 0,0 800,600") << "the drawer's clip is restored";
	}
}

TEST_F(UiGauges, PastOneStretchFillsTheBarAndCutGrowsTheClip)
{
	oCUIGauge* g = AddGauge(0, 0, 200, 20);
	// Stretching stops at the full 200 pixels, but the cut clip is not limited: 1.5 × 200 = 300.
	// The quad stays 200 wide, so the picture is the same.
	g->SetValue(1.5f);
	EXPECT_EQ(QuadsOf(Render(), "primary"), std::vector<std::string>{"0,0 200,20 uv 0,0 1,1 a1"});
	g->SetCut(true);
	std::vector<std::string> const log = Render();
	EXPECT_EQ(Matching(log, "Clip")[1], "Clip 0,0 300,20");
	EXPECT_EQ(QuadsOf(log, "primary"), std::vector<std::string>{"0,0 200,20 uv 0,0 1,1 a1"});
}

TEST_F(UiGauges, CircularGaugeHalves)
{
	oCUICircularGauge* g = oNew<oCUICircularGauge>();
	m_pDesktop->AddChild(*g);
	g->SetPosition(100, 100);
	g->SetSize(64, 64, true);
	g->SetTexture(oEUICircularGaugeTexture::HalfEmpty, MakeTexture(16, 16, "empty"));
	g->SetTexture(oEUICircularGaugeTexture::HalfFull, MakeTexture(16, 16, "full"));
	// Neighbouring quads with the same texture share a batch. At 0 the two ring halves and the
	// repeated empty half make "empty n3"; at 0.5 the full half comes between them and splits the
	// batch. Just past 0.5, a second full half replaces the cover.
	struct
	{
		float m_fValue;
		char const* m_sBatches;
		char const* m_sWhy;
	} const rows[] = {
		{0.f, "empty n3; ", "empty: the ring and the empty half again"},
		{0.5f, "empty n2; full n1; empty n1; ", "the rotated half, the other half covered"},
		{0.51f, "empty n2; full n2; ", "both full halves"},
	};
	for (auto const& row : rows)
	{
		g->SetValue(row.m_fValue);
		EXPECT_EQ(Batches(Render()), row.m_sBatches) << row.m_sWhy;
	}
	// Clockwise: the unrotated full half from p1 to p2; the empty ring's
	// second half from p2 to p1.
	std::vector<std::string> const log = Render();
	// The gauge still holds 0.51 from the last row, which the check of a second full quad needs.
	// Swapping the corners while keeping the uv turns the half picture by 180 degrees, so one
	// texture serves both sides.
	EXPECT_EQ(QuadsOf(log, "empty"), (std::vector<std::string>{"100,100 164,164 uv 0,0 1,1 a1", "164,164 100,100 uv 0,0 1,1 a1"}));
	EXPECT_EQ(QuadsOf(log, "full")[1], "100,100 164,164 uv 0,0 1,1 a1");
}
