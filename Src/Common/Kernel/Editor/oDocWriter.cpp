/*
 * Builds a report by appending mark-up straight to the caller's string, so the order of calls is
 * the order of the page and nothing can be moved afterwards. Many HTML elements are opened and
 * closed by separate calls, so the caller has to pair BeginDoc with EndDoc, ArrayBegin with
 * ArrayEnd and so on; the wiki writer leaves several of these empty because its marks are complete
 * on their own line. Table rows of both formats go through the shared ArrayLine, which drives the
 * virtual cell methods. HTML headings, lines, list entries and table cells pass through
 * GetSafeText, while anchors and image paths are written as given.
 */
#include "Kernel/Editor/oDocWriter.h"

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oFormat.h"

#include <cmath>

oIDocWriter::~oIDocWriter() = default;

// Both formats share this row logic and differ only in the three virtual calls made here. It
// reaches the one-argument ArrayCell only, so a row with coloured or image cells has to be built
// by hand between ArrayLineBegin and ArrayLineEnd.
void oIDocWriter::ArrayLine(oCTStr<char> const& c1, oCTStr<char> const& c2, oCTStr<char> const& c3,
	oCTStr<char> const& c4, oCTStr<char> const& c5, oCTStr<char> const& c6, oCTStr<char> const& c7,
	oCTStr<char> const& c8)
{
	ArrayLineBegin();
	ArrayCell(c1);
	ArrayCell(c2);
	oCTStr<char> const* const apRest[6] = {&c3, &c4, &c5, &c6, &c7, &c8};
	// An empty text is skipped, not written as a blank cell, so later texts move left: with c3
	// empty and c4 "x", the "x" lands in the third column. Pass a space to hold a column open.
	for (oCTStr<char> const* p : apRest)
		if (p->IsNotEmpty())
			ArrayCell(*p);
	ArrayLineEnd();
}

// --- wiki ---------------------------------------------------------------------

void oCWikiDocWriter::H1(oCTStr<char> const& text)
{
	*m_psOut += "===== ";
	*m_psOut += text;
	*m_psOut += " =====\n";
}

void oCWikiDocWriter::H2(oCTStr<char> const& text)
{
	*m_psOut += "==== ";
	*m_psOut += text;
	*m_psOut += " ====\n";
}

void oCWikiDocWriter::H3(oCTStr<char> const& text)
{
	*m_psOut += "=== ";
	*m_psOut += text;
	*m_psOut += " ===\n";
}

// Levels three and four look the same in wiki output.
void oCWikiDocWriter::H4(oCTStr<char> const& text)
{
	H3(text);
}

// Returns the marked text instead of appending it, so that it can be built into a longer line. An
// empty text stays empty; otherwise a bare "****" would appear in the page.
oCTString<char> oCWikiDocWriter::GetBold(oCTStr<char> const& text)
{
	oCTString<char> s;
	if (text.IsNotEmpty())
	{
		s += "**";
		s += text;
		s += "**";
	}
	return s;
}

oCTString<char> oCWikiDocWriter::GetItalic(oCTStr<char> const& text)
{
	oCTString<char> s;
	if (text.IsNotEmpty())
	{
		s += "//";
		s += text;
		s += "//";
	}
	return s;
}

void oCWikiDocWriter::ListEntry(oCTStr<char> const& text)
{
	*m_psOut += "  * ";
	*m_psOut += text;
	*m_psOut += "\n";
}

// The colour is accepted for the shared interface but has no effect on wiki output.
void oCWikiDocWriter::Line(oCTStr<char> const& text, oCColor const*)
{
	*m_psOut += text;
	*m_psOut += "\n";
}

// The anchor is written unchanged, so it has to match the target heading as the wiki names it.
void oCWikiDocWriter::TitleLink(oCTStr<char> const& anchor, oCTStr<char> const& text)
{
	*m_psOut += "[[#";
	*m_psOut += anchor;
	*m_psOut += "|";
	*m_psOut += text;
	*m_psOut += "]]\n";
}

// Headers use "^" where normal cells use "|": "Name" and "Size" give "^ Name ^ Size ^". The row is
// finished here, so ArrayLine can follow directly.
void oCWikiDocWriter::ArrayBegin(oCTStr<char> const& h1, oCTStr<char> const& h2, oCTStr<char> const& h3,
	oCTStr<char> const& h4, oCTStr<char> const& h5, oCTStr<char> const& h6, oCTStr<char> const& h7,
	oCTStr<char> const& h8)
{
	*m_psOut += "^ ";
	*m_psOut += h1;
	*m_psOut += " ^ ";
	*m_psOut += h2;
	oCTStr<char> const* const apRest[6] = {&h3, &h4, &h5, &h6, &h7, &h8};
	for (oCTStr<char> const* p : apRest)
		if (p->IsNotEmpty())
		{
			*m_psOut += " ^ ";
			*m_psOut += *p;
		}
	*m_psOut += " ^\n";
}

// Writes only the leading bar. Every cell then adds its own closing bar, so "x" and "y" come out
// as "| x | y |" for any number of cells.
void oCWikiDocWriter::ArrayLineBegin()
{
	*m_psOut += "|";
}

void oCWikiDocWriter::ArrayCell(oCTStr<char> const& text)
{
	*m_psOut += " ";
	*m_psOut += text;
	*m_psOut += " |";
}

void oCWikiDocWriter::ArrayLineEnd()
{
	*m_psOut += "\n";
}

void oCWikiDocWriter::AbsoluteImage(oCTStr<char> const& path)
{
	*m_psOut += "{{";
	*m_psOut += path;
	*m_psOut += "}}";
}

// --- HTML ---------------------------------------------------------------------

// Clicking a heading folds or unfolds the element written right after it.
static constexpr char c_szDocWriterHeadBlock[] =
	"    <style type=\"text/css\">\n"
	"      body { font-family:Arial; }\n"
	"      a:link { color:#88C; }\n"
	"      a:visited { color:#88C; }\n"
	"      a:active { color:#88C; }\n"
	"      a:hover { color:#C88; }\n"
	"      .indent { padding-left:30px;}\n"
	"      .subblock { border-left:1px solid #888;}\n"
	"      h1 { font-size:180%; padding: 4px; border : 1px solid black; background-color : #EEE;margin-bottom:0px; }\n"
	"      h2 { font-size:150%; border-bottom : 1px solid black;margin-bottom:0px; }\n"
	"      h3 { font-size:125%; text-decoration : underline;margin-bottom:0px; }\n"
	"      h4 { font-size:100%; text-decoration : underline;margin-bottom:0px; }\n"
	"      table { border-width: 1px; border-spacing: 0px; border-style: solid; border-color: gray; border-collapse: separate; }\n"
	"      table th { border-width: 1px; padding: 2px; border-style: solid; border-color: gray;\t}\n"
	"      table td { border-width: 1px; padding: 2px; border-style: solid; border-color: gray; }\n"
	"      .chart-text { font: 16px / 1.4em Arial; fill: #000; transform: translateY(0.25em); }\n"
	"      .chart-number { font-size: 0.6em; text-anchor: middle; transform: translateY(-0.25em); }\n"
	"      .chart-label { font-size: 0.2em; text-transform: uppercase; text-anchor: middle; transform: translateY(0.7em); }\n"
	"      .chart-legend { font-size: 0.15em; transform: translateY(0.12em); }\n"
	"    </style>\n"
	"  </head>\n"
	"  <script>"
	" function oc(e) { var t = e.target || e.srcElement; var c = t.parentNode.children;"
	" for (var i = 0; i < c.length - 1; i++) { if (c[i] == t) { var n = c[i + 1].style;"
	" n.display = (n.display == 'none') ? 'block' : 'none'; return; } } }"
	" </script>"
	"  <body>\n";

// The block closes the head that BeginDoc opened and opens the body that EndDoc closes, so it only
// fits between those two. The size leaves out the literal's final zero, which must not end up in
// the page.
oCTStr<char> oCHtmlDocWriter::GetHeadBlock()
{
	return oCTStr<char>(c_szDocWriterHeadBlock, uint32_t(sizeof(c_szDocWriterHeadBlock) - 1));
}

oCTString<char> oCHtmlDocWriter::GetSafeText(oCTStr<char> const& text)
{
	// Line ends are cut from the tail first, then each stretch between the remaining ones is
	// copied whole. For "a\nb\n\n" n drops from 5 to 3, the loop adds "a" and "<br/>" at i = 1 and
	// sets run to 2, and the last AddRange adds "b": "a<br/>b". A text made only of line ends
	// gives an empty string.
	oCTString<char> s;
	uint32_t n = text.GetLength();
	while (n != 0 && text[n - 1] == '\n')
		--n;
	uint32_t run = 0;
	for (uint32_t i = 0; i < n; ++i)
		if (text[i] == '\n')
		{
			s.AddRange(text, run, i - run);
			s += "<br/>";
			run = i + 1;
		}
	s.AddRange(text, run, n - run);
	return s;
}

void oCHtmlDocWriter::BeginDoc(oCTStr<char> const& title)
{
	*m_psOut += "<html>\n  <head>\n";
	if (title.IsNotEmpty())
	{
		*m_psOut += "    <title>";
		*m_psOut += GetSafeText(title);
		*m_psOut += "</title>\n";
	}
	*m_psOut += GetHeadBlock();
}

// The heading text doubles as the anchor name, so a TitleLink reaches it only when given exactly
// the same text. The anchor element comes before the heading and not after it, because the folding
// script acts on the heading's next sibling, which has to be the block that follows.
void oCHtmlDocWriter::_Heading(char level, oCTStr<char> const& text)
{
	// The digit becomes a terminated string so that the opening and closing tags are appended from
	// the same value.
	char const acTag[2] = {level, 0};
	*m_psOut += "<a name=\"";
	*m_psOut += text;
	*m_psOut += "\"></a><h";
	*m_psOut += acTag;
	*m_psOut += " style=\"cursor:pointer;\" onClick=\"oc(event)\" >";
	*m_psOut += GetSafeText(text);
	*m_psOut += "</h";
	*m_psOut += acTag;
	*m_psOut += ">";
}

void oCHtmlDocWriter::H1(oCTStr<char> const& text) { _Heading('1', text); }
void oCHtmlDocWriter::H2(oCTStr<char> const& text) { _Heading('2', text); }
void oCHtmlDocWriter::H3(oCTStr<char> const& text) { _Heading('3', text); }
void oCHtmlDocWriter::H4(oCTStr<char> const& text) { _Heading('4', text); }

// Call this right after a heading to make the whole block fold with it; anything written in
// between would be folded instead. Each call needs its own BlockEnd, and blocks may be nested.
void oCHtmlDocWriter::BlockStart(bool indent)
{
	*m_psOut += indent ? "<div class=\"subblock indent\">\n" : "<div  class=\"subblock\">\n";
}

void oCHtmlDocWriter::BlockEnd()
{
	*m_psOut += "</div>\n";
}

oCTString<char> oCHtmlDocWriter::GetBold(oCTStr<char> const& text)
{
	return oCTString<char>(text);
}

// The result may be passed on to Line or ArrayCell: GetSafeText changes only line ends, so the
// tags survive the second pass.
oCTString<char> oCHtmlDocWriter::GetItalic(oCTStr<char> const& text)
{
	oCTString<char> s;
	if (text.IsNotEmpty())
	{
		s += "<i>";
		s += GetSafeText(text);
		s += "</i>";
	}
	return s;
}

void oCHtmlDocWriter::ListBegin()
{
	*m_psOut += "<ul>\n";
}

void oCHtmlDocWriter::ListEntry(oCTStr<char> const& text)
{
	*m_psOut += "<li>";
	*m_psOut += GetSafeText(text);
	*m_psOut += "</li>\n";
}

void oCHtmlDocWriter::ListEnd()
{
	*m_psOut += "</ul>\n";
}

// Trailing line ends of the text are dropped and one "<br/>" is added, so an empty text gives a
// blank line. The font element is opened and closed under the same test, which keeps the tags
// balanced.
void oCHtmlDocWriter::Line(oCTStr<char> const& text, oCColor const* colour)
{
	if (colour)
	{
		oCColor4u const c(*colour);
		// Two digits per channel, zero-padded: red 255, green 128, blue 0 gives "#ff8000".
		m_psOut->AddPrint("<font color=\"#%02x%02x%02x\">", unsigned(c.m_uR), unsigned(c.m_uG), unsigned(c.m_uB));
	}
	*m_psOut += GetSafeText(text);
	if (colour)
		*m_psOut += "</font>";
	*m_psOut += "<br/>\n";
}

void oCHtmlDocWriter::TitleLink(oCTStr<char> const& anchor, oCTStr<char> const& text)
{
	*m_psOut += "<a href=\"#";
	*m_psOut += anchor;
	*m_psOut += "\">";
	*m_psOut += GetSafeText(text);
	*m_psOut += "</a><br/>\n";
}

// Leaves the table element open for the rows that follow, until ArrayEnd.
void oCHtmlDocWriter::ArrayBegin(oCTStr<char> const& h1, oCTStr<char> const& h2, oCTStr<char> const& h3,
	oCTStr<char> const& h4, oCTStr<char> const& h5, oCTStr<char> const& h6, oCTStr<char> const& h7,
	oCTStr<char> const& h8)
{
	*m_psOut += "<table><tr bgcolor=\"#DDD\"><td>";
	*m_psOut += GetSafeText(h1);
	*m_psOut += "</td><td>";
	*m_psOut += GetSafeText(h2);
	oCTStr<char> const* const apRest[6] = {&h3, &h4, &h5, &h6, &h7, &h8};
	for (oCTStr<char> const* p : apRest)
		if (p->IsNotEmpty())
		{
			*m_psOut += "</td><td>";
			*m_psOut += GetSafeText(*p);
		}
	*m_psOut += "</td></tr>\n";
}

void oCHtmlDocWriter::ArrayLineBegin()
{
	*m_psOut += "<tr>";
}

void oCHtmlDocWriter::ArrayCell(oCTStr<char> const& text)
{
	*m_psOut += "<td>";
	*m_psOut += GetSafeText(text);
	*m_psOut += "</td>";
}

void oCHtmlDocWriter::ArrayLineEnd()
{
	*m_psOut += "</tr>\n";
}

void oCHtmlDocWriter::ArrayEnd()
{
	*m_psOut += "</table>\n";
}

void oCHtmlDocWriter::AbsoluteImage(oCTStr<char> const& path)
{
	*m_psOut += "<img src=\"";
	*m_psOut += m_sImageDir;
	*m_psOut += path;
	*m_psOut += "\" />";
}

void oCHtmlDocWriter::EndDoc()
{
	*m_psOut += "  </body>\n</html>\n";
}

// The colour as six hexadecimal digits (red, green, blue; alpha dropped).
static oCTString<char> oDocWriterColorDigits(oCColor const& colour)
{
	oCTString<char> s;
	colour.ToHexa(s);
	if (s.GetLength() > 6)
		s.ReduceLength(6);
	return s;
}

void oCHtmlDocWriter::ArrayCell(oCTStr<char> const& text, oCColor const& colour, bool bold)
{
	*m_psOut += "<td>";
	oStringBlindFormat(*m_psOut, "<font color = \"#{}\">", oDocWriterColorDigits(colour));
	if (bold)
		*m_psOut += "<b>";
	*m_psOut += GetSafeText(text);
	if (bold)
		*m_psOut += "</b>";
	*m_psOut += "</font></td>";
}

// AbsoluteImage appends directly to the output, so the cell tags are written around the call.
void oCHtmlDocWriter::ArrayCellImage(oCTStr<char> const& path)
{
	*m_psOut += "<td>";
	AbsoluteImage(path);
	*m_psOut += "</td>";
}

void oCHtmlDocWriter::DonutChart(oCTStr<char> const& title, oCTBuffer<oCTStr<char> const> const& labels,
	oCTBuffer<float const> const& values, oCTBuffer<oCColor const> const& colours)
{
	// A radius whose circle measures 100, so dash lengths are percentages.
	float const fWidth = 400.f, fHeight = 250.f, fRadius = 15.915494f, fStroke = 3.f;
	// In chart units: 2 x (3 + 15.915494) is about 37.8, rounded up to 38, plus a margin of 6
	// gives 44. The width is then 70.4, the same 1.6 ratio as 400 x 250, so the drawing fills the
	// picture, and the ring is centred at 22.
	float const fBoxHeight = std::ceil((fStroke + fRadius) * 2.f) + 6.f;
	float const fBoxWidth = 1.6f * fBoxHeight;
	float const fCentre = fBoxHeight * 0.5f;
	oCTString<char>& out = *m_psOut;

	oStringBlindFormat(out, "<svg width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\">\n", fWidth, fHeight, fBoxWidth, fBoxHeight);
	// A grey ring, one unit thinner than the slices, lies underneath and is all that shows when
	// every value is 0.
	oStringBlindFormat(out,
		"<circle cx = \"{}\" cy = \"{}\" r = \"{}\" fill = \"transparent\" stroke = \"#d2d3d4\" stroke-width = \"{}\"></circle>\n",
		fCentre, fCentre, fRadius, fStroke - 1.f);

	unsigned const n = values.GetLength();
	float fTotal = 0.f;
	for (unsigned i = 0; i < n; ++i)
		fTotal += values[i];
	// An SVG circle starts at three o'clock and runs clockwise; an offset of 25 moves the start
	// back a quarter turn, to twelve o'clock.
	float fOffset = 25.f;
	for (unsigned i = 0; i < n; ++i)
	{
		float const fValue = values[i];
		// The values drive the loop; colours and labels may be shorter, giving black and an empty
		// label.
		oCTString<char> const sColour = i < colours.GetLength() ? oDocWriterColorDigits(colours[i]) : oCTString<char>("000000");
		// Skipping zero values also keeps a total of 0 out of the division below.
		if (fValue > 0.f)
		{
			float const fPercent = fValue / fTotal * 100.f;
			out += "<circle ";
			oStringBlindFormat(out, "cx = \"{}\" cy = \"{}\" ", fCentre, fCentre);
			oStringBlindFormat(out, "r = \"{}\" ", fRadius);
			out += "fill = \"transparent\" ";
			oStringBlindFormat(out, "stroke = \"#{}\" stroke-width = \"{}\" ", sColour, fStroke);
			// One dash as long as the slice, then a gap for the rest of the circle. Values 1 and 3
			// give "25 75" at offset 25 and "75 25" at offset 0, so the second slice starts where
			// the first ends.
			oStringBlindFormat(out, "stroke-dasharray = \"{} {}\" stroke-dashoffset = \"{}\" ", fPercent, 100.f - fPercent, fOffset);
			out += "></circle>\n";
			fOffset -= fPercent;
		}
		// Legend rows stand at 3, 8, 13 and so on, to the right of the ring.
		unsigned const uY = 3 + 5 * i;
		oStringBlindFormat(out, "<circle cx = \"{}\" cy = \"{}\" r = \"1\" fill = \"#{}\" stroke = \"#{}\"></circle>",
			fBoxHeight + 5.f, uY, sColour, sColour);
		oCTStr<char> const sLabel = i < labels.GetLength() ? labels[i] : c_sEmpty;
		oStringBlindFormat(out, "<text x = \"{}\" y = \"{}\" class = \"chart-legend\">{} {}</text>", fBoxHeight + 7.f, uY, fValue, sLabel);
	}
	out += "<g class = \"chart-text\">";
	// Total and title share one position; the chart classes in the head block shift them apart.
	oStringBlindFormat(out, "<text x = \"{}\" y = \"{}\" class = \"chart-number\">{}</text>", fCentre, fCentre, fTotal);
	oStringBlindFormat(out, "<text x = \"{}\" y = \"{}\" class = \"chart-label\">{}</text>", fCentre, fCentre, title);
	out += "</g></svg>\n";
}

void oCHtmlDocWriter::DonutChart(oCTStr<char> const& title, oCTBuffer<oCTStr<char> const> const& labels,
	oCTBuffer<unsigned const> const& values, oCTBuffer<oCColor const> const& colours)
{
	// The floats only need to live until the call returns, as the chart is written out at once.
	// Whole numbers above 16777216 may be rounded by the conversion.
	oCTVector<float> afValues;
	afValues.Reserve(values.GetLength());
	for (unsigned v : values)
		afValues.AddCopy(float(v));
	DonutChart(title, labels, afValues.GetBuffer(), colours);
}
