/*
 * Reads bitmap fonts from a text or a binary form, then measures, wraps, hit-tests and lays out
 * text with them. oCBmFont holds the glyphs and a table from character code to glyph index; oCFont
 * wraps it as a resource, chooses the file for the current language and requests the page texture.
 * A load fills the glyph table first, then asks for the page, and only then can the text form get
 * its UVs, since these depend on the page's size. To draw, a text is viewed as code units, turned
 * into quads by LayoutUnits and handed to the 2d module, or copied into a mesh. Measuring goes
 * through the same glyph table with no page needed.
 */
#include "Render/2d/oFont.h"

#include <cstdio>
#include <cstring>

#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oUnicode.h"
#include "Render/2d/o2dRenderModule.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oRenderModule.h"
#include "Resource/oArchive.h"
#include "Resource/oCooking.h"
#include "Serialization/oBinarySerializer.h"
#include "Spatial/oTriangleMesh.h"

oCTLibrary<oCFont> g_oFontLibrary(false);
// The path also names the default page: _Load strips ".fnt" and appends "_0.png", so
// SystemFont.fnt leads to SystemFont_0.png in the same archive.
oCResourceRef const g_oDefaultFont(oCTStrLiteral<char>("ui"), oCTStrLiteral<char>("SystemFont.fnt"));

// The layout buffer DrawString and BuildMesh share: it only grows.
static oCTVector<oC2dUvRect> g_oCFontvRects;

void oCFont::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Font"));
	oIResource::RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.fnt;*.bft;*.bmf"));
}
oREGISTER_CLASS(oCFont)

// --- glyphs ---------------------------------------------------------------------------------

void oCBmFontChar::CopyFrom(oCBmFontCharRaw const& raw)
{
	// The UVs are not set here: ComputeUv has to run once the page's size is known.
	m_fX = float(raw.m_uX);
	m_fY = float(raw.m_uY);
	m_fWidth = float(raw.m_uWidth);
	m_fHeight = float(raw.m_uHeight);
	m_fXOffset = raw.m_fXOffset;
	m_fYOffset = raw.m_fYOffset;
	m_fXAdvance = raw.m_fXAdvance;
	m_uPage = raw.m_uPage;
}

// inverseSize is one over the page's width and height. A glyph at x = 64, 32 wide, on a page 256
// wide gets uLeft = 64/256 = 0.25 and uRight = 96/256 = 0.375.
void oCBmFontChar::ComputeUv(oCVec2 const& inverseSize)
{
	m_fULeft = m_fX * inverseSize.m_fX;
	m_fVTop = m_fY * inverseSize.m_fY;
	m_fURight = (m_fX + m_fWidth) * inverseSize.m_fX;
	m_fVBottom = (m_fY + m_fHeight) * inverseSize.m_fY;
}

// The order of the calls is the binary layout of a glyph, for reading and writing alike, so moving
// or adding a field breaks existing files unless the version in oCBmFont::Serialize covers it. The
// chain stops at the first field that fails.
bool oCBmFontChar::Serialize(oISerializer& s)
{
	// Each glyph starts with an unsigned that is written as 0 and dropped when read. It has to
	// stay, or all the fields after it shift.
	unsigned reserved = 0;
	return s.Serialize(reserved, "") && s.Serialize(m_fX, "x") && s.Serialize(m_fY, "y") && s.Serialize(m_fWidth, "width") &&
		   s.Serialize(m_fHeight, "height") && s.Serialize(m_fXOffset, "xoffset") && s.Serialize(m_fYOffset, "yoffset") &&
		   s.Serialize(m_fXAdvance, "xadvance") && s.Serialize(m_uPage, "page") && s.Serialize(m_fULeft, "uLeft") &&
		   s.Serialize(m_fVTop, "vTop") && s.Serialize(m_fURight, "uRight") && s.Serialize(m_fVBottom, "vBottom");
}

// Routes a glyph to its own Serialize, so that the "Chars" vector can be serialized with the
// generic vector code.
template <>
struct oSTSerialize<oCBmFontChar>
{
	static bool Serialize(oISerializer& s, oCBmFontChar& v, char const*) { return v.Serialize(s); }
};

// --- glyph table ----------------------------------------------------------------------------

void oCBmFont::Clear()
{
	// Empties the glyphs and the table only. The page file name and the metrics, such as the line
	// height, are left alone, so callers that want the name gone clear it themselves.
	m_aChars.Clear();
	m_auCodeTable.Clear();
	// The bounds start inverted, bottom at the lowest float and top at the highest, so that the
	// first glyph compared replaces both.
	m_fGlyphBottom = -3.4028235e38f;
	m_fGlyphTop = 3.4028235e38f;
}

// Stricter than FindCharOrOmit: a glyph with a zero advance counts as absent here, while
// FindCharOrOmit still returns it.
bool oCBmFont::HasChar(uint32_t code) const
{
	return code < m_auCodeTable.GetLength() && m_auCodeTable[code] != c_uInvalidIndex && m_aChars[m_auCodeTable[code]].m_fXAdvance != 0.f;
}

// The pointer leads into m_aChars, so it must not be kept across a call that adds glyphs, which
// may move them.
oCBmFontChar const* oCBmFont::FindCharOrOmit(uint32_t code) const
{
	if (code >= m_auCodeTable.GetLength() || m_auCodeTable[code] == c_uInvalidIndex)
		return nullptr;
	return &m_aChars[m_auCodeTable[code]];
}

oCBmFontChar const* oCBmFont::FindCharOrMissing(uint32_t code) const
{
	if (oCBmFontChar const* glyph = FindCharOrOmit(code))
		return glyph;
	// The glyph at code 127 stands in for a code without one. A font with no glyph there gives
	// null, so callers must still test the result.
	return m_auCodeTable.GetLength() > 127 ? FindCharOrOmit(127) : nullptr;
}

// Follows the fallback chain of the code until one of its members has a glyph. Code 0 ends the
// chain, so it gives null even when the table has an entry for it.
oCBmFontChar const* oCBmFont::FindCharOrDegrade(uint32_t code) const
{
	uint32_t candidate = code;
	while (candidate != 0)
	{
		if (oCBmFontChar const* glyph = FindCharOrOmit(candidate))
			return glyph;
		uint32_t const next = oSUnicode::GetFallbackCharacter(candidate);
		if (next == candidate)
			break; // a chain that stands still has no end
		candidate = next;
	}
	return nullptr;
}

oCBmFontChar const* oCBmFont::FindCharOrFallback(uint32_t code, oSFontCharacterFallback::EType mode) const
{
	switch (mode)
	{
	case oSFontCharacterFallback::Missing:
		return FindCharOrMissing(code);
	case oSFontCharacterFallback::Omit:
		return FindCharOrOmit(code);
	// Any mode other than the two above takes the fallback chain.
	default:
		return FindCharOrDegrade(code);
	}
}

oCBmFontChar* oCBmFont::AddChar(uint32_t code)
{
	// The table is indexed directly by code, so this limit also bounds its size. The caller has to
	// test for null.
	if (code >= c_uCodeLimit)
		return nullptr;
	// Fills the gap with entries that name no glyph. With 255 entries, adding code 300 appends 46
	// of them, for codes 255 to 300.
	while (m_auCodeTable.GetLength() <= code)
		m_auCodeTable.AddCopy(c_uInvalidIndex);
	// The length before Add is the index the new glyph gets, so this line has to come before the
	// Add. Adding a code twice points it at the newer glyph; the older one stays in m_aChars.
	m_auCodeTable[code] = m_aChars.GetLength();
	return &m_aChars.Add();
}

// Offsets grow downwards, so the bottom is the greatest offset plus height and the top the least
// offset. Glyphs with offset 4 and height 20, and offset 10 and height 18, give top 4 and bottom
// 28. A font without glyphs keeps the inverted start values.
void oCBmFont::ComputeGlyphBounds()
{
	m_fGlyphBottom = -3.4028235e38f;
	m_fGlyphTop = 3.4028235e38f;
	for (oCBmFontChar const& c : m_aChars)
	{
		m_fGlyphBottom = c.m_fYOffset + c.m_fHeight > m_fGlyphBottom ? c.m_fYOffset + c.m_fHeight : m_fGlyphBottom;
		m_fGlyphTop = c.m_fYOffset < m_fGlyphTop ? c.m_fYOffset : m_fGlyphTop;
	}
}

namespace
{
	// The lines of a text file as a C stream gives them into a buffer of
	// c_uTextLineBuffer bytes: up to and with '\n', at most size - 1 bytes;
	// each is then cut at its first '\n' or '\r'.
	class oCFontTextLines
	{
	public:
		// Keeps a bare pointer into the stream's content, so the stream has to outlive this reader
		// and stay unchanged.
		explicit oCFontTextLines(oCMemoryBinaryStream const& file) : m_pData(file.GetContent().GetData()), m_uLength(file.GetLength()) {}

		bool Next(char (&line)[oCBmFont::c_uTextLineBuffer])
		{
			// Only the end of the data gives false. A blank line gives true and an empty string.
			if (m_uAt >= m_uLength)
				return false;
			unsigned n = 0;
			// The n + 1 keeps one byte for the terminator. The rest of a line too long for the
			// buffer comes out as the next line.
			while (m_uAt < m_uLength && n + 1 < oCBmFont::c_uTextLineBuffer)
			{
				char const c = char(m_pData[m_uAt++]);
				line[n++] = c;
				if (c == '\n')
					break;
			}
			line[n] = 0;
			// Handles both "\n" and "\r\n" endings.
			line[std::strcspn(line, "\r\n")] = 0;
			return true;
		}

	private:
		uint8_t const* m_pData;
		uint32_t m_uLength;
		uint32_t m_uAt = 0;
	};

	// Returns false in each case, so that a caller can report and fail in one return statement.
	bool FontFail(char const* path, char const* why)
	{
		oReportError("Font", "'%s' is not a font file: %s", path, why);
		return false;
	}
}

bool oCBmFont::_OpenEmptied(oCTStr<char> const& path, oCMemoryBinaryStream& file)
{
	// Emptied before the read, so that a file that cannot be opened does not leave the glyphs of
	// an earlier load in place.
	Clear();
	m_sPageFile.Clear();
	return file.ReadFileContent(path, true) || FontFail(oCTString<char>(path).GetPtr(), "it cannot be read");
}

// Reads the lines in a fixed order: a first line, the common line, one page line, the chars line
// and then as many char lines as that announced. UVs are not filled in, since the page's real size
// is unknown here; oCFont::_Load sees to them.
bool oCBmFont::LoadFromText(oCTStr<char> const& path)
{
	oCTString<char> const name(path);
	oCMemoryBinaryStream file;
	if (!_OpenEmptied(path, file))
		return false;
	oCFontTextLines lines(file);
	char line[c_uTextLineBuffer];
	// The first line only has to exist; its content is not looked at.
	if (!lines.Next(line))
		return FontFail(name.GetPtr(), "it is empty");
	int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0;
	// A blank in the format matches any run of blanks, and whatever follows the pages value is
	// ignored, but the five fields have to come in this order.
	if (!lines.Next(line) ||
		std::sscanf(line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d", &lineHeight, &base, &scaleW, &scaleH, &pages) != 5)
		return FontFail(name.GetPtr(), "its second line is not the common line");
	m_uLineHeight = uint32_t(lineHeight);
	m_uBase = uint32_t(base);
	m_uScaleWidth = uint32_t(scaleW);
	m_uScaleHeight = uint32_t(scaleH);
	m_uPageCount = uint32_t(pages);
	unsigned pageLines = 0;
	// The loop leaves the first line that is not a page line in the buffer, and the chars line is
	// parsed from there. Reading another line after the loop would skip it.
	for (;;)
	{
		if (!lines.Next(line))
			return FontFail(name.GetPtr(), "it ends before its chars line");
		if (std::strncmp(line, "page id=", 8) != 0)
			break;
		// The name runs from file=" to the end of the line, less its closing quote.
		char const* file = std::strstr(line, "file=\"");
		// The test of file[6] guarantees at least one character after the opening quote, so the
		// strlen(file) - 1 below cannot wrap around.
		if (!file || !file[6])
			return FontFail(name.GetPtr(), "a page line names no file");
		file += 6;
		// Drops the last character, taken to be the quote: ui_0.png" has 9 characters and the
		// first 8 are kept.
		m_sPageFile = oCTStr<char>(file, uint32_t(std::strlen(file) - 1));
		++pageLines;
	}
	if (pageLines != 1)
		return FontFail(name.GetPtr(), "it needs exactly one page line");
	int count = 0;
	if (std::sscanf(line, "chars count=%d", &count) != 1 || count < 0)
		return FontFail(name.GetPtr(), "its chars line is missing or negative");
	// The count is not trusted with a reservation: glyphs are added as their
	// lines come, so a false count costs nothing.
	for (unsigned i = 0; i < 255; ++i)
		m_auCodeTable.AddCopy(c_uInvalidIndex);
	for (int k = 0; k < count; ++k)
	{
		int id = 0, x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
		if (!lines.Next(line))
			return FontFail(name.GetPtr(), "it has fewer char lines than its count");
		// All nine fields are needed, in this order; text after the page value is ignored.
		if (std::sscanf(line, "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=%d", &id, &x, &y, &width,
				&height, &xoffset, &yoffset, &xadvance, &page) != 9)
			return FontFail(name.GetPtr(), "a char line does not match");
		// An id past the Basic Multilingual Plane would grow the table without bound.
		if (id < 0 || uint32_t(id) >= c_uCodeLimit)
			return FontFail(name.GetPtr(), "a char id is negative or past U+FFFF");
		oCBmFontCharRaw raw;
		raw.m_uX = uint32_t(x);
		raw.m_uY = uint32_t(y);
		raw.m_uWidth = uint32_t(width);
		raw.m_uHeight = uint32_t(height);
		raw.m_fXOffset = float(xoffset);
		raw.m_fYOffset = float(yoffset);
		raw.m_fXAdvance = float(xadvance);
		raw.m_uPage = uint32_t(page);
		// Ids may come in any order: the table grows only when one lies past its end, and the
		// codes skipped name no glyph.
		while (m_auCodeTable.GetLength() <= uint32_t(id))
			m_auCodeTable.AddCopy(c_uInvalidIndex);
		// When an id is repeated the later line wins. The earlier glyph stays in m_aChars and
		// still counts in the bounds.
		m_auCodeTable[uint32_t(id)] = m_aChars.GetLength();
		m_aChars.Add().CopyFrom(raw);
	}
	ComputeGlyphBounds();
	// The text form carries no scale, so this also replaces one left by an earlier binary load.
	m_fScale = 1.f;
	return true;
}

// One function both reads and writes, so the two layouts cannot drift apart. The version, first in
// the stream, decides which of the later fields are present.
bool oCBmFont::Serialize(oISerializer& s, char const*)
{
	// Saving writes this value; loading replaces it with the one in the file, and the tests below
	// go by that.
	uint32_t version = c_uBinaryVersion;
	if (!s.Serialize(version, "Version"))
		return false;
	// A newer layout is not guessed at.
	if (!s.IsSaving() && version > c_uBinaryVersion)
		return false;
	if (!s.Serialize(m_fScale, "Scale") || !s.Serialize(m_uBase, "Base") || !s.Serialize(m_uLineHeight, "LineHeight") ||
		!s.Serialize(m_uScaleWidth, "ScaleWidth") || !s.Serialize(m_uScaleHeight, "ScaleHeight") || !s.Serialize(m_uPageCount, "Pages"))
		return false;
	// Version 0 has two more values here, which must be consumed so that the glyphs are read from
	// the right place. Both pass through m_uPageCount, which ends up with the last one.
	if (version == 0 && (!s.Serialize(m_uPageCount, "Pages") || !s.Serialize(m_uPageCount, "Pages")))
		return false;
	if (!oSTSerialize<oCTVector<oCBmFontChar>>::Serialize(s, m_aChars, "Chars") ||
		!oSTSerialize<oCTVector<uint32_t>>::Serialize(s, m_auCodeTable, "CodeTable"))
		return false;
	// Older files hold no bounds, so they are worked out from the glyphs, which therefore have to
	// be read before this point.
	if (version >= 2)
	{
		if (!s.Serialize(m_fGlyphBottom, "GlyphBottom") || !s.Serialize(m_fGlyphTop, "GlyphTop"))
			return false;
	}
	else
		ComputeGlyphBounds();
	// For files before version 3 the name stays as the caller left it, which is empty after
	// _OpenEmptied.
	if (version >= 3 && !s.Serialize(m_sPageFile, "PageFile"))
		return false;
	if (s.IsSaving())
		return true;
	// GetChar trusts the table: every entry names a glyph or none.
	uint32_t const glyphs = m_aChars.GetLength();
	// LayoutGlyph also indexes the raw glyph data with these entries and does no check of its own,
	// so an index past the end has to be stopped at load time.
	for (uint32_t const entry : m_auCodeTable)
		if (entry != c_uInvalidIndex && entry >= glyphs)
			return false;
	return true;
}

bool oCBmFont::LoadFromBinary(oCTStr<char> const& path)
{
	oCTString<char> const name(path);
	oCMemoryBinaryStream file;
	if (!_OpenEmptied(path, file))
		return false;
	oCBinaryLoader loader;
	// Serialize runs only when the loader opened. The loader is closed in both cases, before the
	// outcome is looked at.
	bool const ok = loader.Open(file) && Serialize(loader, "Font");
	loader.Close();
	if (ok)
		return true;
	Clear(); // nothing half read stays
	m_sPageFile.Clear();
	return FontFail(name.GetPtr(), "its binary form is cut short or corrupt");
}

bool oCBmFont::SaveToBinary(oCTStr<char> const& path)
{
	// Written whole in memory first: a failed write leaves no half file.
	oCMemoryBinaryStream memory;
	oCBinarySaver saver;
	bool const ok = saver.Open(memory) && Serialize(saver, "Font");
	saver.Close();
	if (!ok)
		return false;
	oCFileBinaryStream file;
	if (file.OpenAsWriteCreate(path) && file.WriteMemoryStreamContentToFile(memory))
		return true;
	// Closed before the delete, since some platforms refuse to delete a file that is still open.
	file.Close();
	oFile::DeleteFile(path);
	return false;
}

namespace
{
	// Calls f with each code point of a UTF-8 text. The decoder takes a plain function pointer and
	// a void*, so f travels as a pointer inside a context. Pass f as a temporary: for an lvalue F
	// would be a reference type, and F* would not compile.
	template <class F>
	void ForEachCodepoint(oCTStr<char> const& text, F&& f)
	{
		// The decoder reads up to a terminator, which a string view need not have, hence the copy.
		oCTString<char> const terminated(text);
		struct oSContext
		{
			F* m_pF;
		} context{&f};
		oSUnicode::DecodeFromUtf8(
			terminated.GetPtr(), [](uint32_t cp, void* c) { (*static_cast<oSContext*>(c)->m_pF)(cp); }, &context);
	}
	template <class F>
	void ForEachCodepoint(oCTStr<wchar_t> const& text, F&& f)
	{
		// The mask leaves 16 bits per unit. A surrogate pair reaches f as two separate codes.
		for (wchar_t const c : text)
			f(uint32_t(c) & 0xFFFFu);
	}

	template <class C>
	void FindUnavailable(oCBmFont const& font, oCTStr<C> const& text, oCTVector<unsigned>& positions, oCTVector<uint32_t>& codes)
	{
		unsigned number = 0;
		ForEachCodepoint(text, [&](uint32_t cp) {
			// Control characters are neither reported nor numbered, so a position counts only the
			// characters from 32 up. In "a\nb" the b has position 1, not 2, and a caller that maps
			// positions back to the text has to skip controls the same way.
			if (cp < 32)
				return;
			if (cp != '\n' && !font.HasChar(cp))
			{
				positions.AddCopy(number);
				codes.AddCopy(cp);
			}
			++number;
		});
	}
}

void oCBmFont::GetUnavailableCharacters(oCTStr<char> const& text, oCTVector<unsigned>& positions, oCTVector<uint32_t>& codes) const
{
	FindUnavailable(*this, text, positions, codes);
}

void oCBmFont::GetUnavailableCharacters(oCTStr<wchar_t> const& text, oCTVector<unsigned>& positions, oCTVector<uint32_t>& codes) const
{
	FindUnavailable(*this, text, positions, codes);
}

// --- font resource --------------------------------------------------------------------------

oCTResourcePtr<oCFont> oCFont::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oFontLibrary.Request(ref, request);
}

oCFont::oCFont() = default;

oCFont::~oCFont()
{
	// The notifier holds a pointer to this font, so it must be gone before the font is. It is
	// found again by its kind, which is why _Load never changes the kind once it is set.
	if (m_bLanguageNotifier)
		oLocal::RemoveKindLanguageChangeNotifier(m_sLocalisationKind, oTLocalKindNotifier(this, &oCFont::_OnLanguageChanged));
}

void oCFont::_OnLanguageChanged(oCTStr<char> const&, oSLanguage::EType, oSLanguage::EType)
{
	// The language file, or the base file again.
	g_oFontLibrary.ReloadResource(*this);
}

bool oCFont::LoadFromEntry() { return _Load(GetArchiveEntry().GetSourcePath(), false); }

bool oCFont::LoadFromCooking(oCTStr<char> const& path) { return _Load(path, false); }

namespace
{
	// ".gen" is TarnCook's cooked font: the binary form too.
	bool IsBinaryFontPath(oCTStr<char> const& path)
	{
		// The extension alone chooses the reader: any other path is parsed as text.
		return path.EndsWith(oCTStrLiteral<char>(".fnb")) || path.EndsWith(oCTStrLiteral<char>(".fnbl")) ||
			   path.EndsWith(c_sGenCookExtension);
	}
}

// Builds the name of a language's own font file. With a symbol "fr", ui.fnt gives ui.fr.fntl, and
// ui.fnb or ui.gen gives ui.fr.fnbl. A language without a symbol gives an empty string, which
// _Load takes as no such file.
oCTString<char> oCFont::BuildLanguageFileName(oCTStr<char> const& path, oSLanguage::EType language, bool binary)
{
	oCTStr<char> const symbol = oSLanguage::GetSymbol(language);
	if (symbol.IsEmpty())
		return oCTString<char>();
	uint32_t const dot = path.FindLastIndex('.');
	// A path without a dot is kept whole, and the symbol and the extension are appended to it.
	oCTString<char> out(dot == c_uStrNotFound ? path : oCTStr<char>(path.GetPtr(), dot));
	out += '.';
	out += symbol;
	out += binary ? oCTStrLiteral<char>(".fnbl") : oCTStrLiteral<char>(".fntl");
	return out;
}

// Loads the glyphs, then the page. defaultFont makes the font use the default font's page whatever
// archive its own entry belongs to.
bool oCFont::_Load(oCTStr<char> const& path, bool defaultFont)
{
	bool const binary = IsBinaryFontPath(path);
	// The kind is looked for until one is found and then kept, so a reload after a language change
	// registers no second notifier.
	if (m_sLocalisationKind.IsEmpty())
	{
		oLocal::DetectRegisteredKindFromFileName(path, m_sLocalisationKind, oCTStr<char>());
		if (m_sLocalisationKind.IsNotEmpty() && !m_bLanguageNotifier)
		{
			oLocal::AddKindLanguageChangeNotifier(m_sLocalisationKind, oTLocalKindNotifier(this, &oCFont::_OnLanguageChanged));
			m_bLanguageNotifier = true;
		}
	}
	oCTString<char> file(path);
	if (m_sLocalisationKind.IsNotEmpty())
	{
		// The language file is used only when it exists; otherwise the path passed in is loaded.
		// Its form follows the base path, so the binary flag holds for both.
		oCTString<char> const language = BuildLanguageFileName(path, oLocal::GetKindCurrentLanguage(m_sLocalisationKind), binary);
		if (language.IsNotEmpty() && oFile::GetFileExists(language))
			file = language;
	}
	// A failure returns before the page is touched, so m_pPageTexture keeps what it had.
	if (!(binary ? m_oBmFont.LoadFromBinary(file) : m_oBmFont.LoadFromText(file)))
		return false;

	// The page: the default font's beside it for the library's default
	// resource (and for a font standing in as the default font), else the
	// page the file names beside the font in its archive.
	oCArchiveEntry const* entry = GetArchiveEntryPtr();
	// A null archive sends the code into the first branch below, so the else branch can use entry
	// without a test.
	oCArchive const* archive = entry ? entry->GetArchive() : nullptr;
	oCResourceRef page;
	if (defaultFont || !archive || archive == &oCArchiveManager::_GrabDefaultArchive())
	{
		oCTString<char> name(g_oDefaultFont.GetPath());
		name.RemoveEndIfIs(oCTStrLiteral<char>(".fnt"));
		name += "_0.png";
		page = oCResourceRef(g_oDefaultFont.GetArchiveId(), name);
	}
	else
	{
		oCTString<char> name = oFilePath::GetDirectory(entry->GetPath());
		name += m_oBmFont.m_sPageFile;
		page = oCResourceRef(archive->GetArchiveId(), name);
	}
	// The page keeps its mip levels: text drawn smaller than its glyphs (a
	// small window) is minified through them and keeps its thin strokes.
	m_pPageTexture = oCTexture::Request(page, oCRscRequest(oCTexture::RqFont & ~oCTexture::c_uRqNoMips));
	// The binary form has its UVs stored in it. The text form only has pixel positions and needs
	// the size of the page requested above.
	if (!binary)
		RecomputeFontUv();
	return true;
}

// Makes a font that could not load its own file show the default font's glyphs, when the archive
// manager works from cooked entries or a resource cache. Each early return leaves just what the
// base class set up.
void oCFont::LoadDefault()
{
	oIResource::LoadDefault();
	if (!g_oArchiveManager.UsesCookEntries() && !g_oArchiveManager.UsesResourceCache())
		return;
	oCArchiveEntry const* entry = g_oArchiveManager.FindArchiveEntry(g_oDefaultFont);
	oIMetaClass const* meta = GetMetaClass();
	if (!entry || !meta)
		return;
	oCTString<char> path;
	// A source file on disk is preferred. Otherwise the cooked names are tried in the order of the
	// array, and the first that exists is taken.
	if (entry->GetSourcePath().IsNotEmpty() && oFile::GetFileExists(entry->GetSourcePath()))
		path = entry->GetSourcePath();
	else
	{
		oCTStr<char> const names[3] = {c_sGenCookExtension, oCTStrLiteral<char>(".fnb"), oCTStrLiteral<char>(".fnt")};
		for (oCTStr<char> const& extension : names)
		{
			// Each turn overwrites path. If none of the three exists the last one tried remains,
			// and _Load then reports it and fails.
			entry->BuildCookedFileName(*meta, extension, c_sCookingFolderName, path);
			if (oFile::GetFileExists(path))
				break;
		}
	}
	_Load(path, true);
}

void oCFont::Unload()
{
	m_oBmFont.Clear();
	m_oBmFont.m_sPageFile.Clear();
	if (oCTexture* page = m_pPageTexture.Get())
	{
		// A released file resource stays cached in its library until a
		// flush: it goes now unless something else still holds it.
		oILibrary* library = page->GetLibrary();
		// The library and this flag are read while the font still holds its reference. They have
		// to be known before the Clear below, as the flush comes after it.
		bool const file = page->GetArchiveEntryPtr() != nullptr;
		m_pPageTexture.Clear();
		if (library && file)
			library->FlushFileResource(*page);
	}
	oIResource::Unload();
}

oCTexture* oCFont::GetTexture() const { return m_pPageTexture.Get(); }

void oCFont::SetPageTexture(oCTResourcePtr<oCTexture> const& page)
{
	m_pPageTexture = page;
	// The UVs are fractions of the page's size, so a new page makes the old ones wrong.
	RecomputeFontUv();
}

void oCFont::RecomputeFontUv()
{
	oCTexture const* page = m_pPageTexture.Get();
	// Without a usable size the UVs stay as they are, and the divisions below never meet a zero.
	if (!page || !page->HasSize() || page->GetWidth() == 0 || page->GetHeight() == 0)
		return;
	oCVec2 const inverse(1.f / float(page->GetWidth()), 1.f / float(page->GetHeight()));
	for (oCBmFontChar& c : m_oBmFont.m_aChars)
		c.ComputeUv(inverse);
}

// The advance in font units, with no scale applied. It follows the fallback chain and gives 0 when
// nothing in it has a glyph.
float oCFont::GetCharWidthF(uint32_t code) const
{
	oCBmFontChar const* glyph = m_oBmFont.FindCharOrDegrade(code);
	return glyph ? glyph->m_fXAdvance : 0.f;
}

// --- code units -----------------------------------------------------------------------------

namespace
{
	// A text as code units. UTF-8 with a byte of 0x80 or above is converted
	// to wide text (one code point per unit); pure ASCII is read byte by byte,
	// without allocating. For layout and for wide text every unit is taken
	// modulo 0x10000 (the Basic Multilingual Plane only); measured UTF-8 keeps
	// its code points.
	class oCFontUnits
	{
	public:
		oCFontUnits(oCTStr<char> const& text, bool layout) : m_bMask(layout)
		{
			// The first byte past ASCII decides for the whole text. Indices then count code
			// points, not bytes: "é" is two bytes but one unit.
			for (uint32_t i = 0; i < text.GetLength(); ++i)
				if ((unsigned char)text[i] >= 0x80)
				{
					oCTString<char> const terminated(text);
					oSUnicode::ConvertFromUtf8(terminated.GetPtr(), m_sWide);
					// Points into this object's own m_sWide, so a copied object would still point
					// at the buffer of its source. Pass it by reference.
					m_pWide = m_sWide.GetPtr();
					m_uLength = m_sWide.GetLength();
					return;
				}
			// ASCII text is borrowed, not copied, so it has to outlive this object.
			m_pNarrow = text.GetPtr();
			m_uLength = text.GetLength();
		}
		oCFontUnits(oCTStr<wchar_t> const& text, bool) : m_pWide(text.GetPtr()), m_uLength(text.GetLength()), m_bMask(true) {}

		uint32_t GetLength() const { return m_uLength; }
		// One of the two is set (both null for an empty text).
		char const* GetNarrow() const { return m_pNarrow; }
		wchar_t const* GetWide() const { return m_pWide; }
		uint32_t operator[](uint32_t i) const
		{
			if (m_pNarrow)
				return (unsigned char)m_pNarrow[i];
			uint32_t const u = uint32_t(m_pWide[i]);
			return m_bMask ? u & 0xFFFFu : u;
		}

	private:
		char const* m_pNarrow = nullptr;
		wchar_t const* m_pWide = nullptr;
		uint32_t m_uLength = 0;
		bool m_bMask = true;
		oCTString<wchar_t> m_sWide;
	};

	// The pen movement for one unit, unscaled, with the same fallback and the same 0 as
	// GetCharWidthF.
	float Advance(oCBmFont const& font, uint32_t u)
	{
		oCBmFontChar const* glyph = font.FindCharOrDegrade(u);
		return glyph ? glyph->m_fXAdvance : 0.f;
	}

	// (widest line × scale, lines × line height × scale) over at most
	// maxChars units; width of the last line in lastLine.
	oCVec2 MeasureUnits(oCBmFont const& font, oCFontUnits const& units, float scale, uint32_t maxChars, float* lastLine = nullptr)
	{
		float widest = 0.f, line = 0.f;
		uint32_t lines = 1;
		// maxChars counts every unit passed, '\r' and '\n' included, so it can be used as an index
		// into the text.
		for (uint32_t i = 0; i < units.GetLength() && i < maxChars; ++i)
		{
			uint32_t const u = units[i];
			if (u == 0)
				break;
			if (u == '\r')
				continue;
			if (u == '\n')
			{
				++lines;
				line = 0.f;
				continue;
			}
			line += Advance(font, u);
			// Updated at each unit, so the last line needs no extra step after the loop.
			widest = line > widest ? line : widest;
		}
		if (lastLine)
			*lastLine = line * scale;
		return oCVec2(widest * scale, float(lines) * float(font.m_uLineHeight) * scale);
	}

	// Puts '\n' at spaces so that no line is wider than maxWidth; a word wider
	// than a whole line is broken before the unit that overflows.
	void WrapUnits(oCBmFont const& font, oCFontUnits const& units, float maxWidth, float scale, oCTString<wchar_t>& out)
	{
		// word holds the units since the last space, not yet in out; line is the width already
		// written to the current line. With advances of 10 and a maxWidth of 50, "ab cde" reaches
		// line = 30 after the space; c and d fit, e would make 60, so the space becomes '\n' and
		// the result is "ab\ncde".
		oCTString<wchar_t> word;
		float line = 0.f, wordWidth = 0.f;
		for (uint32_t i = 0; i < units.GetLength(); ++i)
		{
			uint32_t const u = units[i];
			if (u == 0)
				break;
			float const a = Advance(font, u) * scale;
			// A space ends the word and is written even if it passes maxWidth; only the units
			// after it can cause a break. A '\n' in the text starts a fresh line.
			if (u == ' ' || u == '\n')
			{
				out += word;
				out += wchar_t(u);
				line = u == ' ' ? line + wordWidth + a : 0.f;
				word.Clear();
				wordWidth = 0.f;
			}
			else if (line + wordWidth + a <= maxWidth)
			{
				word += wchar_t(u);
				wordWidth += a;
			}
			else if (line != 0.f)
			{
				// The space before the pending word is overwritten by the break, so the new line
				// does not start with a space and the text grows no longer. The word itself moves
				// down unsplit.
				if (out.GetLength() && out.GetLast() == L' ')
					out.UnConstBuffer()[out.GetLength() - 1] = L'\n';
				else
					out += L'\n';
				word += wchar_t(u);
				wordWidth += a;
				line = 0.f;
			}
			else
			{
				// The word is alone on its line, so it is split: with advances of 10 and a
				// maxWidth of 50, "abcdef" gives "abcde" and then "f".
				out += word;
				out += L'\n';
				word.Clear();
				word += wchar_t(u);
				wordWidth = a;
			}
		}
		// The last word has no space after it to write it out.
		out += word;
	}

	// Code units of one kind, read without a branch per unit.
	struct oSNarrowUnits
	{
		char const* m_pUnits;
		uint32_t m_uLength;
		uint32_t GetLength() const { return m_uLength; }
		uint32_t operator[](uint32_t i) const { return (unsigned char)m_pUnits[i]; }
	};
	struct oSWideUnits
	{
		wchar_t const* m_pUnits;
		uint32_t m_uLength;
		uint32_t GetLength() const { return m_uLength; }
		uint32_t operator[](uint32_t i) const { return uint32_t(m_pUnits[i]) & 0xFFFFu; }
	};

	// The glyph drawn for a unit: its own when present, else the first of its
	// fallback chain that is, with the code it stands for; null when none is.
	oCBmFontChar const* LayoutFallbackGlyph(oCBmFont const& font, uint32_t u, uint32_t& code);
	// The fast path repeats the test of HasChar without a call. It leaves code untouched, so the
	// caller has to set it to u beforehand.
	inline oCBmFontChar const* LayoutGlyph(oCBmFont const& font, uint32_t u, uint32_t& code)
	{
		if (u < font.m_auCodeTable.GetLength())
		{
			uint32_t const index = font.m_auCodeTable.GetData()[u];
			if (index != oCBmFont::c_uInvalidIndex && font.m_aChars.GetData()[index].m_fXAdvance != 0.f)
				return &font.m_aChars.GetData()[index];
		}
		return LayoutFallbackGlyph(font, u, code);
	}
	oCBmFontChar const* LayoutFallbackGlyph(oCBmFont const& font, uint32_t u, uint32_t& code)
	{
		uint32_t candidate = u;
		// A code that falls back to itself is turned into 0, which ends the walk and makes the
		// result null.
		while (candidate != 0 && !font.HasChar(candidate))
		{
			uint32_t const next = oSUnicode::GetFallbackCharacter(candidate);
			candidate = next == candidate ? 0 : next;
		}
		code = candidate;
		return candidate ? &font.GetChar(candidate) : nullptr;
	}

	// TPlain: no modifier and no justify width, known when compiling, so that
	// the common case carries none of their bookkeeping.
	template <bool TPlain, class TUnits>
	void LayoutUnitsOf(oCBmFont const& font, TUnits const& units, oCTBuffer<oC2dUvRect>& rects, unsigned& count, float x0, float y0,
		oCFontDrawSettings const& settings)
	{
		float const scale = settings.m_fScale;
		float const step = float(font.m_uLineHeight) * scale;
		// -1 stands for no justify width, and the overflow test further down compares with exactly
		// that value.
		float const justify = TPlain ? -1.f : settings.m_fJustifyWidth;
		oITextDrawRectModifier* const modifier = TPlain ? nullptr : settings.m_pRectModifier;
		oCColor const colour = settings.m_oColor;
		oSTextDrawRectState state;
		state.m_fLineHeight = float(font.m_uLineHeight);
		state.m_fScale = scale;
		state.m_oColor = settings.m_oColor;
		if constexpr (!TPlain)
		{
			if (modifier)
				modifier->BeginText(state);
		}

		float x = x0, y = y0;
		// count is an output only: quads are written from the start of rects, whatever the caller
		// had in it.
		count = 0;
		uint32_t lineStart = 0;
		// Index of the first quad of the current line. The walk back on overflow and the spreading
		// of gaps must not go below it, or they would alter a finished line.
		unsigned lineFirstRect = 0;
		unsigned gaps = 0, rejected = 0;
		bool previousBreakable = false;
		for (uint32_t i = 0; i < units.GetLength(); ++i)
		{
			uint32_t const u = units[i];
			if (u == 0)
				break;
			if (u == '\n')
			{
				++state.m_uLineIndex;
				y += step;
				x = x0;
				lineStart = i + 1;
				lineFirstRect = count;
				gaps = 0;
				rejected = 0;
				continue;
			}
			if (u == '\r')
				continue;
			bool const breakable = oSUnicode::IsBreakableCodepoint(u);
			// A run of breakable units counts as one gap: "a  b c" has two.
			if (breakable && !previousBreakable)
				++gaps;
			previousBreakable = breakable;
			state.m_uCodepoint = u;
			if constexpr (!TPlain)
			{
				// A rejected unit gives no quad and does not move the pen. It is counted, because
				// the justify code below derives quad indices from unit indices.
				if (modifier && !modifier->FilterChar(state))
				{
					++rejected;
					continue;
				}
			}
			uint32_t drawn = u;
			oCBmFontChar const* const found = LayoutGlyph(font, u, drawn);
			// When rects is full the remaining units are passed over, so nothing is written beyond
			// the buffer.
			if (!found || count >= rects.GetLength())
				continue;
			oCBmFontChar const& glyph = *found;
			// Written as a negated test so that a NaN advance is skipped too.
			if (!(glyph.m_fXAdvance > 0.f))
				continue;
			oC2dUvRect& r = rects[count];
			// The corners go top left, top right, bottom right, bottom left. BuildMesh pairs its
			// positions with them in this order.
			r.m_av2Uvs[0] = oCVec2(glyph.m_fULeft, glyph.m_fVTop);
			r.m_av2Uvs[1] = oCVec2(glyph.m_fURight, glyph.m_fVTop);
			r.m_av2Uvs[2] = oCVec2(glyph.m_fURight, glyph.m_fVBottom);
			r.m_av2Uvs[3] = oCVec2(glyph.m_fULeft, glyph.m_fVBottom);
			// With the pen at 100, an offset of 2, a width of 8 and scale 2, the quad runs from
			// 104 to 120. The pen itself moves by the advance, not by the quad's width.
			r.m_fLeft = x + glyph.m_fXOffset * scale;
			r.m_fTop = y + glyph.m_fYOffset * scale;
			r.m_fRight = r.m_fLeft + glyph.m_fWidth * scale;
			r.m_fBottom = r.m_fTop + glyph.m_fHeight * scale;
			r.m_oColor = colour;
			if constexpr (!TPlain)
			{
				if (modifier)
				{
					// The glyph drawn, which may be a fallback of the unit.
					state.m_uCodepoint = drawn;
					// Width before the modifier. A quad widened from 16 to 20 pushes the pen 4
					// further, so the glyphs after it keep their distance.
					float const w0 = r.m_fRight - r.m_fLeft;
					modifier->ModifyRect(state, r);
					x += (r.m_fRight - r.m_fLeft) - w0;
				}
			}
			++state.m_uRectCounter;
			x += glyph.m_fXAdvance * scale;
			++count;

			// Reached only after a quad was written, so count is at least 1 below and count - 1 is
			// a valid index.
			if (justify == -1.f || !(x - x0 > justify))
				continue;
			// Back to the last breakable unit of the line: the line keeps the
			// quads up to it and the units after it are laid out again on the
			// next line. Without one the line keeps all, and the next starts
			// after the unit that overflowed.
			uint32_t p = i;
			unsigned kept = count;
			float width = x;
			bool broken = false;
			// With a single unit on the line there is nothing to go back to, and that unit stays
			// even though it is too wide.
			if (i > lineStart)
			{
				// pos walks back over the units and j over the quads, one each per step. The loop
				// has no condition of its own: it ends at a breakable unit or at the start of the
				// line.
				unsigned j = count - 1;
				for (uint32_t pos = i;; --pos)
				{
					if (oSUnicode::IsBreakableCodepoint(units[pos]))
					{
						p = pos;
						kept = j + 1;
						broken = true;
						break;
					}
					// Units without a quad make the two walks drift: never give
					// back quads of an earlier line.
					if (pos == lineStart + 1 || j == lineFirstRect)
					{
						width = x;
						break;
					}
					// Takes off the quads that move to the next line, so that width ends near the
					// right edge of what the line keeps.
					width -= rects[j].m_fRight - rects[j].m_fLeft;
					--j;
				}
			}
			// When the line breaks at p, the gap that holds p is at the end of the line, where
			// widening would show nothing, so it takes no share.
			unsigned const spread = broken ? gaps - 1 : gaps;
			if (spread > 0 && p != lineStart)
			{
				// Every gap between words widens by the same amount, so that
				// the line fills the justify width.
				float const extra = (justify - (width - x0)) / float(spread);
				// The offset adds up along the line. With a justify width of 300, a width of 270
				// and 3 gaps, extra is 10 and the words after the gaps move by 10, 20 and 30.
				float offset = 0.f;
				// Index of the quad one past that of unit r. With 12 quads for units 0 to 11 and p
				// = 11 it starts at 12 - 11 = 1. Had 2 of those units been rejected there would be
				// 10 quads, and 10 - 11 + 2 is again 1; the unsigned wrap on the way cancels out.
				unsigned at = kept - (p - lineStart) + rejected;
				// This r is a unit index and hides the quad of the same name above.
				for (uint32_t r = lineStart; r < p;)
				{
					unsigned run = 1;
					if (oSUnicode::IsBreakableCodepoint(units[r]))
					{
						// The whole run takes one share of the extra width, matching how gaps was
						// counted.
						while (r + run < p && oSUnicode::IsBreakableCodepoint(units[r + run]))
							++run;
						offset += extra;
					}
					// The quads after the unit (the whole run of breakables
					// and the first letter after it) take the offset.
					for (unsigned k = 0; k < run; ++k)
						if (at + k >= lineFirstRect && at + k < kept)
						{
							rects[at + k].m_fLeft += offset;
							rects[at + k].m_fRight += offset;
						}
					r += run;
					at += run;
				}
			}
			y += step;
			x = x0;
			lineStart = broken ? p + 1 : p;
			gaps = 0;
			rejected = 0;
			previousBreakable = false;
			// Drops the quads after p; their slots are filled again when those units are laid out
			// on the next line. A modifier therefore gets called for these units a second time.
			count = kept;
			lineFirstRect = count;
			// p is never before the start of the line just finished, so each wrap moves on by at
			// least one unit and the loop ends.
			i = p; // the loop goes on after p
		}
		if constexpr (!TPlain)
		{
			if (modifier)
				modifier->EndText(state);
		}
	}

	void LayoutUnits(oCBmFont const& font, oCFontUnits const& units, oCTBuffer<oC2dUvRect>& rects, unsigned& count, float x0, float y0,
		oCFontDrawSettings const& settings)
	{
		// Both conditions must hold for the plain version, which reads neither the modifier nor
		// the justify width.
		bool const plain = !settings.m_pRectModifier && settings.m_fJustifyWidth == -1.f;
		oSNarrowUnits const narrow{units.GetNarrow(), units.GetLength()};
		oSWideUnits const wide{units.GetWide(), units.GetLength()};
		// An empty text may have both pointers null. It goes to the wide branch with a length of
		// 0, so the pointer is never read.
		if (units.GetNarrow())
			plain ? LayoutUnitsOf<true>(font, narrow, rects, count, x0, y0, settings) : LayoutUnitsOf<false>(font, narrow, rects, count, x0, y0, settings);
		else
			plain ? LayoutUnitsOf<true>(font, wide, rects, count, x0, y0, settings) : LayoutUnitsOf<false>(font, wide, rects, count, x0, y0, settings);
	}

	// The vertical alignment reuses the horizontal values: Left means top, Center the middle and
	// Right the bottom.
	bool IsTop(oEGfxAlign::Type v) { return v == oEGfxAlign::Left; }

	template <class C>
	uint32_t CountLines(oCTStr<C> const& text)
	{
		// A '\n' at the end counts as opening another line: "a\n" has two.
		uint32_t lines = 1;
		for (C const c : text)
			lines += c == C('\n') ? 1 : 0;
		return lines;
	}

	template <class C>
	int FindAtLine(oCBmFont const& font, oCInt2 const& pos, oCTStr<C> const& text, uint32_t maxChars, float scale)
	{
		if (pos.m_iX <= 0 || maxChars == 0)
			return 0;
		oCFontUnits const units(text, false);
		float width = 0.f;
		for (uint32_t i = 0; i < maxChars; ++i)
		{
			// Past the end the unit reads as 0, so a position right of the text gives the text's
			// length, a valid place for a caret.
			uint32_t const u = i < units.GetLength() ? units[i] : 0;
			if (u == '\n' || u == 0)
				return int(i);
			width += Advance(font, u) * scale;
			// With advances of 10 and scale 1, x = 15 passes the first unit (10) and stops at the
			// second (20), giving index 1. For UTF-8 text with bytes past ASCII the index counts
			// code points.
			if (float(pos.m_iX) < width)
				return int(i);
		}
		return int(maxChars);
	}

	template <class C>
	int FindAtMultiline(oCBmFont const& font, oCInt2 const& pos, oCTStr<C> const& text, uint32_t maxChars, float scale)
	{
		oCFontUnits const units(text, false);
		int const rowHeight = int(float(font.m_uLineHeight) * scale);
		uint32_t const n = maxChars < units.GetLength() ? maxChars : units.GetLength();
		uint32_t i = 0;
		// A row height below a pixel would divide by zero: everything is row 0.
		if (rowHeight > 0 && pos.m_iY >= rowHeight)
		{
			int const row = pos.m_iY / rowHeight;
			int found = 0;
			// The increment still runs after the '\n' that completes the count, so i ends on the
			// first unit of the wanted row. With rows 16 high, y = 35 asks for row 2 and two '\n'
			// are passed.
			for (; i < n && found < row; ++i)
			{
				if (units[i] == 0)
					return -1;
				if (units[i] == '\n')
					++found;
			}
			// The position lies below the last line.
			if (found < row)
				return -1;
		}
		if (pos.m_iX < 1)
			return int(i);
		int width = 0;
		for (; i < n; ++i)
		{
			uint32_t const u = units[i];
			if (u == 0)
				return -1;
			if (u == '\n')
				return int(i);
			width += int(Advance(font, u));
			if (width > pos.m_iX)
				return int(i);
		}
		// Right of the last line there is no '\n' to stop at, and the result is -1, where
		// FindAtLine would give the text's length.
		return -1;
	}

	// Drops the fraction, so 10.9 becomes 10. The parts must not be negative, as converting a
	// negative float to unsigned is undefined.
	oCUInt2 Truncated(oCVec2 const& v)
	{
		return oCUInt2(uint32_t(v.m_fX), uint32_t(v.m_fY));
	}
}

// --- measuring ------------------------------------------------------------------------------

float oCFont::GetStringWidthF(oCTStr<char> const& text, float scale) const
{
	// Adds up the advances of the whole text without starting over at '\n', so for text of several
	// lines use GetTextDimensionsF.
	float sum = 0.f;
	ForEachCodepoint(text, [&](uint32_t cp) { sum += Advance(m_oBmFont, cp); });
	return sum * scale;
}

float oCFont::GetStringWidthF(oCTStr<wchar_t> const& text, float scale) const
{
	float sum = 0.f;
	ForEachCodepoint(text, [&](uint32_t cp) { sum += Advance(m_oBmFont, cp); });
	return sum * scale;
}

oCVec2 oCFont::GetTextDimensionsF(oCTStr<char> const& text, float scale, uint32_t maxChars) const
{
	return MeasureUnits(m_oBmFont, oCFontUnits(text, false), scale, maxChars);
}

oCVec2 oCFont::GetTextDimensionsF(oCTStr<wchar_t> const& text, float scale, uint32_t maxChars) const
{
	return MeasureUnits(m_oBmFont, oCFontUnits(text, false), scale, maxChars);
}

oCUInt2 oCFont::GetTextDimensions(oCTStr<char> const& text, float scale, uint32_t maxChars) const
{
	return Truncated(GetTextDimensionsF(text, scale, maxChars));
}

oCUInt2 oCFont::GetTextDimensions(oCTStr<wchar_t> const& text, float scale, uint32_t maxChars) const
{
	return Truncated(GetTextDimensionsF(text, scale, maxChars));
}

oCVec2 oCFont::GetTextCaretPositionF(oCTStr<char> const& text, float scale, uint32_t index) const
{
	float caret = 0.f;
	// Measures only the units before index. The width of the last line reached is the caret's x,
	// and the height includes the caret's own line, so y is its lower edge. With advances of 10, a
	// line height of 16 and scale 1, index 4 in "ab\nc" gives (10, 32).
	oCVec2 const size = MeasureUnits(m_oBmFont, oCFontUnits(text, false), scale, index, &caret);
	return oCVec2(caret, size.m_fY);
}

oCVec2 oCFont::GetTextCaretPositionF(oCTStr<wchar_t> const& text, float scale, uint32_t index) const
{
	float caret = 0.f;
	oCVec2 const size = MeasureUnits(m_oBmFont, oCFontUnits(text, false), scale, index, &caret);
	return oCVec2(caret, size.m_fY);
}

oCUInt2 oCFont::GetTextCaretPosition(oCTStr<char> const& text, float scale, uint32_t index) const
{
	return Truncated(GetTextCaretPositionF(text, scale, index));
}

oCUInt2 oCFont::GetTextCaretPosition(oCTStr<wchar_t> const& text, float scale, uint32_t index) const
{
	return Truncated(GetTextCaretPositionF(text, scale, index));
}

float oCFont::GetTextHeightF(oCTStr<char> const& text) const { return float(CountLines(text)) * GetLineHeightF(); }

float oCFont::GetTextHeightF(oCTStr<wchar_t> const& text) const { return float(CountLines(text)) * GetLineHeightF(); }

// --- wrapping and shortening ------------------------------------------------------------------

oCTStr<char> oCFont::ComputeWrappedText(oCTStr<char> const& text, oCTString<char>& buffer, float maxWidth, float scale) const
{
	oCFontUnits const units(text, true);
	// The fraction is dropped before comparing, so a width of 100.7 still fits 100. Text that fits
	// is returned as it came and buffer is not touched; otherwise the result is a view of buffer,
	// which has to outlive it.
	if (float(int64_t(MeasureUnits(m_oBmFont, units, scale, 0xFFFFFFFFu).m_fX)) <= maxWidth)
		return text;
	oCTString<wchar_t> wide;
	WrapUnits(m_oBmFont, units, maxWidth, scale, wide);
	buffer.Clear();
	oSUnicode::EncodeToUtf8(buffer, wide);
	return buffer;
}

oCTStr<wchar_t> oCFont::ComputeWrappedText(oCTStr<wchar_t> const& text, oCTString<wchar_t>& buffer, float maxWidth, float scale) const
{
	oCFontUnits const units(text, true);
	if (float(int64_t(MeasureUnits(m_oBmFont, units, scale, 0xFFFFFFFFu).m_fX)) <= maxWidth)
		return text;
	// units still reads from text at this point, so text must not be a view of buffer.
	buffer.Clear();
	WrapUnits(m_oBmFont, units, maxWidth, scale, buffer);
	return buffer;
}

// Keeps the end of the text and puts the mark in front of it. Widths are whole numbers at scale 1.
oCTString<char> oCFont::Shorten(oCTStr<char> const& text, unsigned maxWidth, oSFontShorteningPlace::EType, oCTStr<char> const& mark) const
{
	if (text.IsEmpty())
		return oCTString<char>(text);
	int64_t const markWidth = int64_t(GetStringWidthF(mark, 1.f));
	oCFontUnits const units(text, false);
	uint32_t const length = units.GetLength();
	uint32_t cut = length;
	// True while every unit from the end up to i fits together with the mark; once false, cut
	// stays fixed. The loop goes on only to learn whether the whole text fits without the mark.
	// With advances of 10, a mark 30 wide and maxWidth 60, two units are kept (20 + 30 < 60) and a
	// third is not (30 + 30).
	bool following = true;
	int64_t tail = 0;
	uint32_t i = length;
	while (i > 0)
	{
		--i;
		tail += int64_t(Advance(m_oBmFont, units[i]));
		if (following && tail + markWidth < int64_t(maxWidth))
			cut = i;
		else
			following = false;
		if (tail > int64_t(maxWidth))
			break;
	}
	if (!(tail > int64_t(maxWidth)))
		return oCTString<char>(text); // it all fits
	oCTString<char> out;
	// Not even the last unit fits beside the mark, so the result is empty, without the mark.
	if (cut == length)
		return out;
	out = mark;
	for (uint32_t k = cut; k < length; ++k)
		oSUnicode::EncodeToUtf8(out, units[k]);
	return out;
}

// --- hit testing ------------------------------------------------------------------------------

int oCFont::FindCharAtLinePosition(oCInt2 const& pos, oCTStr<char> const& text, uint32_t maxChars, float scale) const
{
	return FindAtLine(m_oBmFont, pos, text, maxChars, scale);
}

int oCFont::FindCharAtLinePosition(oCInt2 const& pos, oCTStr<wchar_t> const& text, uint32_t maxChars, float scale) const
{
	return FindAtLine(m_oBmFont, pos, text, maxChars, scale);
}

int oCFont::FindCharAtMultilinePosition(oCInt2 const& pos, oCTStr<char> const& text, uint32_t maxChars, float scale) const
{
	return FindAtMultiline(m_oBmFont, pos, text, maxChars, scale);
}

int oCFont::FindCharAtMultilinePosition(oCInt2 const& pos, oCTStr<wchar_t> const& text, uint32_t maxChars, float scale) const
{
	return FindAtMultiline(m_oBmFont, pos, text, maxChars, scale);
}

// --- layout and drawing -----------------------------------------------------------------------

void oCFont::BuildRects(oCTBuffer<oC2dUvRect>& rects, unsigned& count, oCTStr<char> const& text, float x, float y,
	oCFontDrawSettings const& settings) const
{
	LayoutUnits(m_oBmFont, oCFontUnits(text, true), rects, count, x, y, settings);
}

void oCFont::BuildRects(oCTBuffer<oC2dUvRect>& rects, unsigned& count, oCTStr<wchar_t> const& text, float x, float y,
	oCFontDrawSettings const& settings) const
{
	LayoutUnits(m_oBmFont, oCFontUnits(text, true), rects, count, x, y, settings);
}

namespace
{
	// The shared buffer with room for one quad per code unit.
	oCTBuffer<oC2dUvRect> SharedRects(uint32_t units)
	{
		// The returned buffer lies in the shared vector: the next call overwrites its quads and
		// may move them, so a caller has to finish with it first. Passing a UTF-8 length in bytes
		// is enough, since a text never has more units than bytes.
		if (g_oCFontvRects.GetLength() < units)
			g_oCFontvRects.SetLength(units);
		return g_oCFontvRects.GetBuffer();
	}
}

template <class C>
void oCFont::_DrawString(oCTStr<C> const& text, float x, float y, oCFontDrawSettings const& settings) const
{
	oI2dRenderModule* module = oI2dRenderModule::GetSingleton();
	// Without a 2d module there is nothing to draw with, and the layout is skipped as well.
	if (!module || text.IsEmpty())
		return;
	oCTBuffer<oC2dUvRect> rects = SharedRects(text.GetLength());
	unsigned count = 0;
	BuildRects(rects, count, text, x, y, settings);
	if (count)
		module->Draw2DTexures(m_pPageTexture, rects.GetData(), count, true);
}

void oCFont::DrawString(oCTStr<char> const& text, float x, float y, oCFontDrawSettings const& settings) const
{
	_DrawString(text, x, y, settings);
}

void oCFont::DrawString(oCTStr<wchar_t> const& text, float x, float y, oCFontDrawSettings const& settings) const
{
	_DrawString(text, x, y, settings);
}

void oCFont::BuildMesh(oSTriangleMesh& mesh, oCTStr<char> const& text, oCFontDrawSettings const& settings) const
{
	// Cleared before the test for empty text, so an empty text gives an empty mesh and not the
	// previous one.
	mesh.ClearContentKeepAlloc();
	if (text.IsEmpty())
		return;
	oCTBuffer<oC2dUvRect> rects = SharedRects(text.GetLength());
	unsigned count = 0;
	BuildRects(rects, count, text, 0.f, 0.f, settings);
	if (!count)
		return;
	unsigned const first = mesh.AddBackfaceQuads(count);
	// Taken after the quads are added, since adding them may move the vertices. Each quad owns
	// four in a row, hence the step of 4.
	oSVertex* v = &mesh.m_aVertices[first];
	for (unsigned i = 0; i < count; ++i, v += 4)
	{
		oC2dUvRect const& r = rects[i];
		// Layout y grows downwards and mesh y upwards, so y changes sign: a quad from 4 to 20 goes
		// from -4 to -20.
		oCVec3 const corners[4] = {oCVec3(r.m_fLeft, -r.m_fTop, 0.f), oCVec3(r.m_fRight, -r.m_fTop, 0.f), oCVec3(r.m_fRight, -r.m_fBottom, 0.f),
			oCVec3(r.m_fLeft, -r.m_fBottom, 0.f)};
		for (unsigned k = 0; k < 4; ++k)
		{
			v[k].m_v3Position = corners[k];
			v[k].m_v3Normal = oCVec3(0.f, 0.f, 1.f);
			v[k].m_v2TexCoord = r.m_av2Uvs[k];
			v[k].m_oColor = settings.m_oColor;
		}
	}
}

template <class C>
void oCFont::_ComputeTextDisplay(oCTStr<C> const& text, float left, float top, float right, float bottom, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, bool flipUpwards, oSTextDisplay& display) const
{
	float const s = settings.m_fScale;
	float const lh = float(m_oBmFont.m_uLineHeight);
	float w = 0.f, hgt = 0.f;
	if (settings.m_fJustifyWidth != -1.f)
	{
		// Justified lines start at the left edge and fill the width, so the horizontal alignment
		// asked for has no meaning here.
		horizontal = oEGfxAlign::Left;
		if (!IsTop(vertical))
		{
			oCTString<C> buffer;
			// The size is that of the text wrapped to the box. buffer has to live until the
			// measuring is done, as the wrapped text may be a view of it.
			oCVec2 const size = GetTextDimensionsF(ComputeWrappedText(text, buffer, right - left, s), s);
			w = size.m_fX;
			hgt = size.m_fY;
		}
	}
	else if (horizontal != oEGfxAlign::Left)
	{
		oCVec2 const size = GetTextDimensionsF(text, s);
		w = size.m_fX;
		hgt = size.m_fY;
	}
	else if (!IsTop(vertical))
		hgt = float(CountLines(text)) * lh * s;
	// The distance from the line's bottom up to its base, as a negative number: base 26 and line
	// height 32 at scale 1 give -6.
	float d = s * (float(m_oBmFont.m_uBase) - lh);
	// A box whose bottom is not greater than its top is taken as one where y grows upwards, so the
	// vertical sizes change sign with it.
	if (flipUpwards && bottom <= top)
	{
		d = -d;
		hgt = -hgt;
	}
	// Centred, a text 80 wide in a box from 0 to 200 starts at 0 + (200 - 80) / 2 = 60.
	display.m_fX = horizontal == oEGfxAlign::Center ? left + ((right - left) - w) * 0.5f : horizontal == oEGfxAlign::Right ? right - w
																														   : left;
	// Bottom alignment puts the base of the last line on the bottom edge, not the end of the line.
	// With bottom 100, height 32 and d = -6, y is 74, and 74 + 26 is 100 again.
	display.m_fY = vertical == oEGfxAlign::Center ? top + ((bottom - top) - hgt) * 0.5f : vertical == oEGfxAlign::Right ? bottom - hgt - d
																														: top;
}

void oCFont::ComputeTextDisplaySettings(oCTStr<char> const& text, float left, float top, float right, float bottom, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, oSTextDisplay& display) const
{
	_ComputeTextDisplay(text, left, top, right, bottom, horizontal, vertical, settings, true, display);
}

void oCFont::ComputeTextDisplaySettings(oCTStr<wchar_t> const& text, float left, float top, float right, float bottom, oEGfxAlign::Type horizontal,
	oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, oSTextDisplay& display) const
{
	_ComputeTextDisplay(text, left, top, right, bottom, horizontal, vertical, settings, true, display);
}

void oCFont::ComputeTextDisplaySettingsNoHack(oCTStr<char> const& text, float left, float top, float right, float bottom,
	oEGfxAlign::Type horizontal, oEGfxAlign::Type vertical, oCFontDrawSettings const& settings, oSTextDisplay& display) const
{
	// Justified text at the top starts at the box's corner whatever its size, so no measuring is
	// needed.
	if (settings.m_fJustifyWidth != -1.f && IsTop(vertical))
	{
		display.m_fX = left;
		display.m_fY = top;
		return;
	}
	// The false keeps the signs as they are even when bottom is not greater than top.
	_ComputeTextDisplay(text, left, top, right, bottom, horizontal, vertical, settings, false, display);
}
