// A list line (a label, a picture and a third part standing for a button)
// stamped N times from one element description into a scroll panel's
// content layer with BuildInstance and placed one under the other, beside
// the same windows built and placed by hand in a loop; each iteration then
// frees the lines. Per line at 1,024 should stay within 1.7x of per line at
// 64 (no cascade of parent layouts) and the description within 3x of the
// hand build. The C library is told to keep the freed heap (no trim, a
// 256 MiB top pad): otherwise each iteration faults the thousands of
// windows' pages in again, which is most of the time at 1,024 lines for
// both builds alike.
//
//     taskset -c 3 build/bench/Bench/BenchUiScreens --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include "BenchStartupHooks.h"

#include <malloc.h>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/Descriptions/o2dLabelDesc.h"
#include "Ui/oUILabel.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIScroll.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	constexpr int c_iLineHeight = 54; // 0.05 of the 1080 reference

	struct oSScreen
	{
		oSScreen()
		{
			oBenchStartupHooks();
			mallopt(M_TRIM_THRESHOLD, 1 << 30);
			mallopt(M_TOP_PAD, 256 << 20);
			m_pDesktop = m_oMgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(1920, 1080, true);
			m_pPanel = oNew<oCUIScrollPanel>();
			m_pDesktop->AddChild(*m_pPanel);
			m_pPanel->InitScrollPanel(oSScrollDir::Vertical, 0.f, false, false);
			m_pPanel->SetSize(800, 1000, true);
			m_pPanel->UpdateScrollPanelSize();
			// The line: 768 x 54 whatever its parent, its top-left at its position.
			m_oLine.m_bAbsSize = true;
			m_oLine.m_v2Size = oCVec2(0.711111f, 0.05f);
			m_oLine.m_v2Pos = oCVec2(0.f, 0.f);
			m_oLine.m_v2Pivot = oCVec2(0.f, 0.f);
			oC2dLabelDesc* label = oNew<oC2dLabelDesc>();
			label->m_sTempText = "A line of the list";
			label->m_v2Size = oCVec2(0.6f, 0.8f);
			label->m_v2Pos = oCVec2(0.35f, 0.5f);
			oC2dPictureDesc* picture = oNew<oC2dPictureDesc>();
			picture->m_v2Size = oCVec2(0.f, 0.8f);
			picture->m_v2Pos = oCVec2(0.05f, 0.5f);
			oC2dElementDesc* button = oNew<oC2dElementDesc>();
			button->m_v2Size = oCVec2(0.2f, 0.8f);
			button->m_v2Pos = oCVec2(0.85f, 0.5f);
			m_oLine.AddChild(*label);
			m_oLine.AddChild(*picture);
			m_oLine.AddChild(*button);
		}
		oCUIWindow& Content() { return *m_pPanel->GetContentLayer(); }

		oCUIWindowMgr m_oMgr;
		oCUIDesktop* m_pDesktop = nullptr;
		oCUIScrollPanel* m_pPanel = nullptr;
		oC2dElementDesc m_oLine;
	};

	void oPlace(oCUIWindow& w, int x, int y, int width, int height)
	{
		w.SetPosition(x, y);
		w.SetSize(width, height, true);
	}

	void BM_DescribedLines(benchmark::State& state)
	{
		oSScreen screen;
		int const lines = int(state.range(0));
		oCIntRect const reference = screen.m_pDesktop->GetRect();
		for (auto _ : state)
		{
			for (int i = 0; i < lines; ++i)
				if (oCUIWindow* line = screen.m_oLine.BuildInstance(screen.Content(), reference, false))
					line->SetPosition(0, i * c_iLineHeight);
			screen.Content().DeleteAllChildren();
		}
		state.SetItemsProcessed(state.iterations() * lines);
	}

	void BM_HandBuiltLines(benchmark::State& state)
	{
		oSScreen screen;
		int const lines = int(state.range(0));
		for (auto _ : state)
		{
			for (int i = 0; i < lines; ++i)
			{
				oCUIWindow* line = screen.Content().AddLayoutWindow(*oIUILayouter::Null);
				line->SetClip(false);
				line->SetMouseTarget(false);
				line->SetFocusOnClick(false);
				oPlace(*line, 0, i * c_iLineHeight, 768, 54);
				oCUILabel* label = line->AddLabel(oCTStrLiteral<char>("A line of the list"), false);
				label->SetClip(false);
				label->SetFocusOnClick(false);
				oPlace(*label, 38, 5, 461, 43);
				oCUIPicture* picture = line->AddPicture();
				picture->SetClip(false);
				picture->SetFocusOnClick(false);
				picture->SetMouseTarget(false);
				oPlace(*picture, 17, 5, 43, 43);
				oCUIWindow* button = line->AddLayoutWindow(*oIUILayouter::Null);
				button->SetClip(false);
				button->SetMouseTarget(false);
				button->SetFocusOnClick(false);
				oPlace(*button, 576, 5, 154, 43);
			}
			screen.Content().DeleteAllChildren();
		}
		state.SetItemsProcessed(state.iterations() * lines);
	}
} // namespace

BENCHMARK(BM_DescribedLines)->Arg(64)->Arg(1024);
BENCHMARK(BM_HandBuiltLines)->Arg(64)->Arg(1024);
