#pragma once
// Documentation writers: one report, written through oIDocWriter, comes out
// as an HTML page (oCHtmlDocWriter) or as wiki mark-up (oCWikiDocWriter).
// A writer appends to a string that its caller owns (and saves, if wanted);
// the string must outlive the writer.
//
// Tables have up to eight columns: the first two cells (or headers) are
// always written, the others only when they are not empty.

#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

class oCColor;

class oIDocWriter
{
public:
	explicit oIDocWriter(oCTString<char>& out) : m_psOut(&out) {}
	oIDocWriter(oIDocWriter const&) = delete;
	oIDocWriter& operator=(oIDocWriter const&) = delete;
	virtual ~oIDocWriter();

	virtual void BeginDoc(oCTStr<char> const& title) = 0;
	virtual void H1(oCTStr<char> const& text) = 0;
	virtual void H2(oCTStr<char> const& text) = 0;
	virtual void H3(oCTStr<char> const& text) = 0;
	virtual void H4(oCTStr<char> const& text) = 0;
	virtual void BlockStart(bool indent) {}
	virtual void BlockEnd() {}
	virtual oCTString<char> GetBold(oCTStr<char> const& text) = 0;
	virtual oCTString<char> GetItalic(oCTStr<char> const& text) = 0;
	virtual void ListBegin() = 0;
	virtual void ListEntry(oCTStr<char> const& text) = 0;
	virtual void ListEnd() = 0;
	virtual void Line(oCTStr<char> const& text, oCColor const* colour = nullptr) = 0;
	virtual void TitleLink(oCTStr<char> const& anchor, oCTStr<char> const& text) = 0;
	virtual void ArrayBegin(oCTStr<char> const& h1, oCTStr<char> const& h2, oCTStr<char> const& h3 = c_sEmpty,
		oCTStr<char> const& h4 = c_sEmpty, oCTStr<char> const& h5 = c_sEmpty, oCTStr<char> const& h6 = c_sEmpty,
		oCTStr<char> const& h7 = c_sEmpty, oCTStr<char> const& h8 = c_sEmpty) = 0;
	virtual void ArrayLineBegin() = 0;
	virtual void ArrayCell(oCTStr<char> const& text) = 0;
	virtual void ArrayLineEnd() = 0;
	virtual void ArrayEnd() = 0;
	virtual void AbsoluteImage(oCTStr<char> const& path) = 0;
	virtual void EndDoc() = 0;

	// One table row.
	void ArrayLine(oCTStr<char> const& c1, oCTStr<char> const& c2, oCTStr<char> const& c3 = c_sEmpty,
		oCTStr<char> const& c4 = c_sEmpty, oCTStr<char> const& c5 = c_sEmpty, oCTStr<char> const& c6 = c_sEmpty,
		oCTStr<char> const& c7 = c_sEmpty, oCTStr<char> const& c8 = c_sEmpty);

	oCTString<char>& GetOutput() const { return *m_psOut; }

protected:
	oCTString<char>* m_psOut;
};

class oCWikiDocWriter : public oIDocWriter
{
public:
	explicit oCWikiDocWriter(oCTString<char>& out) : oIDocWriter(out) {}

	void BeginDoc(oCTStr<char> const& title) override {}
	void H1(oCTStr<char> const& text) override;
	void H2(oCTStr<char> const& text) override;
	void H3(oCTStr<char> const& text) override;
	void H4(oCTStr<char> const& text) override;
	oCTString<char> GetBold(oCTStr<char> const& text) override;
	oCTString<char> GetItalic(oCTStr<char> const& text) override;
	void ListBegin() override {}
	void ListEntry(oCTStr<char> const& text) override;
	void ListEnd() override {}
	void Line(oCTStr<char> const& text, oCColor const* colour = nullptr) override;
	void TitleLink(oCTStr<char> const& anchor, oCTStr<char> const& text) override;
	void ArrayBegin(oCTStr<char> const& h1, oCTStr<char> const& h2, oCTStr<char> const& h3 = c_sEmpty,
		oCTStr<char> const& h4 = c_sEmpty, oCTStr<char> const& h5 = c_sEmpty, oCTStr<char> const& h6 = c_sEmpty,
		oCTStr<char> const& h7 = c_sEmpty, oCTStr<char> const& h8 = c_sEmpty) override;
	void ArrayLineBegin() override;
	void ArrayCell(oCTStr<char> const& text) override;
	void ArrayLineEnd() override;
	void ArrayEnd() override {}
	void AbsoluteImage(oCTStr<char> const& path) override;
	void EndDoc() override {}
};

class oCHtmlDocWriter : public oIDocWriter
{
public:
	explicit oCHtmlDocWriter(oCTString<char>& out) : oIDocWriter(out) {}

	// Empty for an empty text; else the text without its trailing line ends,
	// every inner line end written "<br/>". Nothing else is escaped.
	static oCTString<char> GetSafeText(oCTStr<char> const& text);
	// The style sheet and folding script that BeginDoc writes after the title.
	static oCTStr<char> GetHeadBlock();

	void BeginDoc(oCTStr<char> const& title) override;
	void H1(oCTStr<char> const& text) override;
	void H2(oCTStr<char> const& text) override;
	void H3(oCTStr<char> const& text) override;
	void H4(oCTStr<char> const& text) override;
	void BlockStart(bool indent) override;
	void BlockEnd() override;
	oCTString<char> GetBold(oCTStr<char> const& text) override;
	oCTString<char> GetItalic(oCTStr<char> const& text) override;
	void ListBegin() override;
	void ListEntry(oCTStr<char> const& text) override;
	void ListEnd() override;
	void Line(oCTStr<char> const& text, oCColor const* colour = nullptr) override;
	void TitleLink(oCTStr<char> const& anchor, oCTStr<char> const& text) override;
	void ArrayBegin(oCTStr<char> const& h1, oCTStr<char> const& h2, oCTStr<char> const& h3 = c_sEmpty,
		oCTStr<char> const& h4 = c_sEmpty, oCTStr<char> const& h5 = c_sEmpty, oCTStr<char> const& h6 = c_sEmpty,
		oCTStr<char> const& h7 = c_sEmpty, oCTStr<char> const& h8 = c_sEmpty) override;
	void ArrayLineBegin() override;
	void ArrayCell(oCTStr<char> const& text) override;
	void ArrayLineEnd() override;
	void ArrayEnd() override;
	void AbsoluteImage(oCTStr<char> const& path) override;
	void EndDoc() override;

	using oIDocWriter::ArrayCell;
	void ArrayCell(oCTStr<char> const& text, oCColor const& colour, bool bold);
	void ArrayCellImage(oCTStr<char> const& path);
	// The folder put in front of every image path (ending with '/').
	void SetAbsoluteImageDir(oCTStr<char> const& dir) { m_sImageDir = dir; }
	oCTString<char> const& GetAbsoluteImageDir() const { return m_sImageDir; }

	// An SVG donut chart: one slice per value, a legend line per value (also
	// of value 0), the total and the title in the middle.
	void DonutChart(oCTStr<char> const& title, oCTBuffer<oCTStr<char> const> const& labels,
		oCTBuffer<float const> const& values, oCTBuffer<oCColor const> const& colours);
	void DonutChart(oCTStr<char> const& title, oCTBuffer<oCTStr<char> const> const& labels,
		oCTBuffer<unsigned const> const& values, oCTBuffer<oCColor const> const& colours);

private:
	void _Heading(char level, oCTStr<char> const& text);

	oCTString<char> m_sImageDir;
};
