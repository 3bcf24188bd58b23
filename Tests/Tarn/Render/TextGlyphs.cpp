// Every character that a shipped text can show is in the font that draws
// it: every cell of every language column of TarnResources/Texts/*.csv
// (quoted cells included) against the glyphs ("char id=") of every font
// that the screen files under TarnResources/ name. The screens draw all of
// the game's texts, whichever table they come from, with those fonts, so a
// character missing from one would draw a gap. A failure names the file,
// the text id, the language and the character.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	std::string oReadFile(std::filesystem::path const& path)
	{
		std::ifstream in(path, std::ios::binary);
		std::ostringstream out;
		out << in.rdbuf();
		return out.str();
	}

	// The rows of a CSV text, its quoted cells unquoted ("" is one quote).
	std::vector<std::vector<std::string>> oReadCsv(std::string const& text)
	{
		std::vector<std::vector<std::string>> rows(1);
		std::string cell;
		bool quoted = false;
		for (size_t i = 0; i < text.size(); ++i)
		{
			char const c = text[i];
			if (quoted)
			{
				if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
					cell += '"', ++i;
				else if (c == '"')
					quoted = false;
				else
					cell += c;
			}
			else if (c == '"')
				quoted = true;
			else if (c == ',')
				rows.back().push_back(cell), cell.clear();
			else if (c == '\n' || c == '\r')
			{
				if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
					++i;
				rows.back().push_back(cell), cell.clear();
				rows.emplace_back();
			}
			else
				cell += c;
		}
		if (!cell.empty() || !rows.back().empty())
			rows.back().push_back(cell);
		while (!rows.empty() && rows.back().empty())
			rows.pop_back();
		return rows;
	}

	// UTF-8 to code points; a broken sequence is code point 0xFFFD.
	std::vector<char32_t> oDecode(std::string const& text)
	{
		std::vector<char32_t> out;
		for (size_t i = 0; i < text.size();)
		{
			unsigned char const lead = static_cast<unsigned char>(text[i]);
			unsigned const extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3
												 : lead >= 0xE0   ? 2
												 : lead >= 0xC0   ? 1
																  : 4;
			if (extra == 4 || i + extra >= text.size() + (extra ? 0 : 1))
			{
				out.push_back(0xFFFD);
				++i;
				continue;
			}
			char32_t code = extra ? lead & (0x3F >> extra) : lead;
			for (unsigned k = 1; k <= extra; ++k)
				code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
			out.push_back(code);
			i += extra + 1;
		}
		return out;
	}

	// The glyphs of a BMFont text file.
	std::set<char32_t> oFontGlyphs(std::filesystem::path const& path)
	{
		std::set<char32_t> glyphs;
		std::istringstream lines(oReadFile(path));
		for (std::string line; std::getline(lines, line);)
			if (line.rfind("char id=", 0) == 0)
				glyphs.insert(char32_t(std::stoul(line.substr(8))));
		return glyphs;
	}

	std::string oEncode(char32_t code)
	{
		std::string out;
		if (code < 0x80)
			out += char(code);
		else if (code < 0x800)
			out += char(0xC0 | (code >> 6)), out += char(0x80 | (code & 0x3F));
		else
			out += char(0xE0 | (code >> 12)), out += char(0x80 | ((code >> 6) & 0x3F)), out += char(0x80 | (code & 0x3F));
		return out;
	}
} // namespace

TEST(TextGlyphs, EveryShippedTextIsInTheFontsOfTheScreens)
{
	std::filesystem::path const root(TARN_RESOURCES);
	// The fonts the screens name: "<archive>" then "<name>.fnt" lines.
	std::set<std::filesystem::path> fonts;
	for (auto const& entry : std::filesystem::recursive_directory_iterator(root))
	{
		std::string const name = entry.path().filename().string();
		if (!entry.is_regular_file() || name.size() < 9 || name.compare(name.size() - 9, 9, ".level.ot") != 0 ||
			entry.path().string().find("_Cooking") != std::string::npos)
			continue;
		std::istringstream lines(oReadFile(entry.path()));
		std::string previous;
		for (std::string line; std::getline(lines, line); previous = line)
			if (line.size() > 4 && line.compare(line.size() - 4, 4, ".fnt") == 0 && previous.rfind("s|", 0) == 0)
				fonts.insert(root / previous.substr(previous.find('=') + 1) / line.substr(line.find('=') + 1));
	}
	ASSERT_FALSE(fonts.empty()) << "the screens name their fonts";

	std::vector<std::filesystem::path> tables;
	for (auto const& entry : std::filesystem::directory_iterator(root / "Texts"))
		if (entry.path().extension() == ".csv")
			tables.push_back(entry.path());
	ASSERT_GE(tables.size(), 6u);

	for (std::filesystem::path const& font : fonts)
	{
		ASSERT_TRUE(std::filesystem::exists(font)) << font;
		std::set<char32_t> const glyphs = oFontGlyphs(font);
		ASSERT_FALSE(glyphs.empty()) << font;
		for (std::filesystem::path const& table : tables)
		{
			std::vector<std::vector<std::string>> const rows = oReadCsv(oReadFile(table));
			ASSERT_GE(rows.size(), 2u) << table;
			std::vector<std::string> const& header = rows[0];
			EXPECT_GE(header.size(), 3u) << table << ": an id, the raw text and a language at least";
			for (size_t r = 1; r < rows.size(); ++r)
			{
				EXPECT_EQ(rows[r].size(), header.size()) << table.filename() << " row " << r << " (" << rows[r][0] << ")";
				for (size_t c = 1; c < rows[r].size() && c < header.size(); ++c)
					for (char32_t code : oDecode(rows[r][c]))
						// Line breaks and tabs lay out; they draw nothing.
						EXPECT_TRUE(code < 32 || glyphs.count(code)) << font.filename() << " lacks '" << oEncode(code) << "' (U+" << std::hex << unsigned(code)
																	 << std::dec << ") of " << table.filename() << " " << rows[r][0] << " in " << header[c];
			}
		}
	}
}
