/*
 * Exercises the two report writers, oCHtmlDocWriter and oCWikiDocWriter, which append markup to a
 * string handed over at construction. Small pieces are compared with literal text. Whole reports
 * are compared with golden files through EditorExpectGolden, and the part both writers share comes
 * from one function that takes their common interface. Coloured cells, image cells and charts are
 * requested from the HTML writer alone.
 */
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Editor/oDocWriter.h"

#include "Kernel/EditorTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	std::string DocWriterStd(oCTString<char> const& s)
	{
		return std::string(s.GetPtr(), s.GetLength());
	}

	// The part of a report that both writers can write.
	void DocWriterCommonReport(oIDocWriter& w)
	{
		w.BeginDoc("Class layout\n");
		w.TitleLink("Memory", "Go to memory");
		w.H1("Memory");
		w.BlockStart(true);
		w.H2("Members");
		// Has line breaks both inside and at the end, so the goldens pin how a writer treats
		// either kind.
		w.Line("first line\nsecond line\n\n");
		oCColor const red(1.f, 0.f, 0.f, 1.f);
		w.Line("in red", &red);
		w.ListBegin();
		w.ListEntry(w.GetBold("bold"));
		w.ListEntry(w.GetItalic("italic"));
		w.ListEntry(w.GetItalic(""));
		w.ListEnd();
		w.H3("Table");
		w.ArrayBegin("Name", "Size", "", "Kind");
		w.ArrayLine("a", "", "", "x");
		// Eight cells with empty ones before the last, so the goldens also cover a late cell that
		// follows gaps.
		w.ArrayLine("m_fTime", "4", "float", "attribute", "", "", "", "last");
		w.ArrayEnd();
		w.H4("Image");
		w.AbsoluteImage("chart.png");
		w.BlockEnd();
	}
}

TEST(EditorDocWriter, WikiRowsWriteTheFirstTwoCellsAlways)
{
	oCTString<char> s;
	oCWikiDocWriter w(s);
	// The empty second cell is still written, as two blanks, but the empty third one is dropped.
	// "x" is passed as the fourth cell and so lands in the third column.
	w.ArrayLine("a", "", "", "x");
	EXPECT_EQ(DocWriterStd(s), "| a |  | x |\n");
	s.Clear();
	// A header row follows the same rule, with ^ in place of the bar.
	w.ArrayBegin("", "");
	EXPECT_EQ(DocWriterStd(s), "^  ^  ^\n");
}

TEST(EditorDocWriter, BoldAndItalic)
{
	oCTString<char> s;
	oCWikiDocWriter wiki(s);
	oCHtmlDocWriter html(s);
	EXPECT_EQ(DocWriterStd(wiki.GetBold("")), "");
	EXPECT_EQ(DocWriterStd(wiki.GetBold("b")), "**b**");
	EXPECT_EQ(DocWriterStd(wiki.GetItalic("")), "");
	EXPECT_EQ(DocWriterStd(wiki.GetItalic("i")), "//i//");
	EXPECT_EQ(DocWriterStd(html.GetBold("b\n")), "b\n");
	// Line breaks are handled as in GetSafeText: the inner one becomes <br/> and the trailing one
	// is dropped before the closing tag.
	EXPECT_EQ(DocWriterStd(html.GetItalic("i\nj\n")), "<i>i<br/>j</i>");
	EXPECT_EQ(DocWriterStd(html.GetItalic("")), "");
	// The Get functions return their markup and write nothing to the document, so the caller can
	// place the result in a list entry or a line.
	EXPECT_TRUE(s.IsEmpty());
}

TEST(EditorDocWriter, HtmlSafeText)
{
	struct SCase
	{
		char const* in;
		char const* out;
	};
	// Line breaks at the end are dropped and the others, a leading one included, become <br/>.
	// Text made of nothing but line breaks therefore ends up empty.
	SCase const aCases[] = {
		{"", ""},
		{"\n\n", ""},
		{"a\nb\n\n", "a<br/>b"},
		{"\na", "<br/>a"},
		{"<b>&", "<b>&"}, // nothing else is escaped
	};
	for (SCase const& c : aCases)
		EXPECT_EQ(DocWriterStd(oCHtmlDocWriter::GetSafeText(c.in)), c.out) << c.in;
}

TEST(EditorDocWriter, HtmlHeadBlock)
{
	oCTStr<char> const head = oCHtmlDocWriter::GetHeadBlock();
	// The exact length catches an added or lost character in the stretches that the searches below
	// do not look at.
	EXPECT_EQ(head.GetLength(), 1584u);
	std::string const s(head.GetPtr(), head.GetLength());
	// rfind with position 0 can match at the very start only, so this is a starts-with check that
	// does not scan the whole block.
	EXPECT_EQ(s.rfind("    <style type=\"text/css\">\n      body { font-family:Arial; }\n", 0), 0u);
	EXPECT_NE(s.find("      table th { border-width: 1px; padding: 2px; border-style: solid; border-color: gray;\t}\n"),
		std::string::npos);
	EXPECT_NE(s.find("    </style>\n  </head>\n  <script>"), std::string::npos);
	EXPECT_NE(s.find("function oc(e)"), std::string::npos);
	EXPECT_EQ(s.substr(s.size() - 20), "} </script>  <body>\n");

	oCTString<char> out;
	oCHtmlDocWriter w(out);
	w.BeginDoc("");
	// With an empty title, BeginDoc writes just the two opening tags ahead of the fixed head
	// block.
	EXPECT_EQ(DocWriterStd(out), "<html>\n  <head>\n" + s);
}

TEST(EditorDocWriter, HtmlReportGolden)
{
	oCTString<char> s;
	oCHtmlDocWriter w(s);
	// Set first, because the common report already writes an absolute image.
	w.SetAbsoluteImageDir("Images/");
	DocWriterCommonReport(w);
	w.ArrayBegin("Cell", "Image");
	w.ArrayLineBegin();
	w.ArrayCell("hot\n", oCColor(1.f, 0.5f, 0.f, 0.25f), true);
	w.ArrayCellImage("icon.png");
	w.ArrayLineEnd();
	w.ArrayLineBegin();
	w.ArrayCell("cold", oCColor(0.f, 0.f, 1.f, 1.f), false);
	w.ArrayLineEnd();
	w.ArrayEnd();
	w.BlockStart(false);
	w.BlockEnd();
	w.EndDoc();
	EditorExpectGolden("Report.html", DocWriterStd(s));
}

TEST(EditorDocWriter, WikiReportGolden)
{
	oCTString<char> s;
	oCWikiDocWriter w(s);
	DocWriterCommonReport(w);
	w.EndDoc();
	EditorExpectGolden("Report.wiki", DocWriterStd(s));
}

TEST(EditorDocWriter, DonutChartGolden)
{
	oCTString<char> s;
	oCHtmlDocWriter w(s);
	oCTStr<char> const asLabels[3] = {"Meshes", "Textures", "Sounds"};
	// The total is 4, so the shares are 25, 75 and 0 percent. The first slice sits at offset 25,
	// and the second at 25 less the 25 already drawn, which is 0.
	unsigned const auValues[3] = {1, 3, 0};
	oCColor const aColours[3] = {oCColor(1.f, 0.f, 0.f), oCColor(0.f, 1.f, 0.f), oCColor(0.f, 0.f, 1.f)};
	w.DonutChart("Memory", oCTBuffer<oCTStr<char> const>(asLabels), oCTBuffer<unsigned const>(auValues),
		oCTBuffer<oCColor const>(aColours));
	std::string const text = DocWriterStd(s);
	// Two slices: 25 75 at offset 25, then 75 25 at offset 0; the zero value only has its legend.
	EXPECT_NE(text.find("stroke-dasharray = \"25 75\" stroke-dashoffset = \"25\""), std::string::npos);
	EXPECT_NE(text.find("stroke-dasharray = \"75 25\" stroke-dashoffset = \"0\""), std::string::npos);
	EXPECT_NE(text.find("class = \"chart-legend\">0 Sounds</text>"), std::string::npos);
	EditorExpectGolden("Donut.svg", text);
}

TEST(EditorDocWriter, DonutChartWithoutValues)
{
	oCTString<char> s;
	oCHtmlDocWriter w(s);
	// Default-constructed buffers are empty, so the total is 0 and there is no share to divide
	// out. What remains is the ring, the total in the middle and the title.
	w.DonutChart("Empty", oCTBuffer<oCTStr<char> const>(), oCTBuffer<float const>(), oCTBuffer<oCColor const>());
	// A circle of radius 15.9155 has a circumference of 100 (2 x pi x 15.9155), which lets the
	// dash lengths of the slices be plain percentages.
	EXPECT_EQ(DocWriterStd(s),
		"<svg width=\"400\" height=\"250\" viewBox=\"0 0 70.4 44\">\n"
		"<circle cx = \"22\" cy = \"22\" r = \"15.9155\" fill = \"transparent\" stroke = \"#d2d3d4\" stroke-width = \"2\"></circle>\n"
		"<g class = \"chart-text\"><text x = \"22\" y = \"22\" class = \"chart-number\">0</text>"
		"<text x = \"22\" y = \"22\" class = \"chart-label\">Empty</text></g></svg>\n");
}
