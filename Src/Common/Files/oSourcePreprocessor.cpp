/*
 * Builds one output text by reading a source line by line and calling itself for each included
 * file. OpenShaderFile resets the state of the run, records the "-D" arguments and starts
 * ParseShaderFile, which finds the file, trims each line and either appends it or gives it to
 * _ProcessDirective. An include leads from there back into ParseShaderFile with the same output.
 * Defines, the stack of open conditionals, the error text and the output position are shared by
 * all nesting levels, so what an included file defines holds for the lines after it. Conditions go
 * through TestIfCondition, which gets its operands from DecodeValue.
 */
#include "Files/oSourcePreprocessor.h"

#include "Files/oFile.h"
#include "Files/oStream.h"
#include "Kernel/Platform/oPath.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>

// --- view helpers ----------------------------------------------------------------

static inline bool oPPIsBlank(char c)
{
	return c == ' ' || c == '\t';
}

static oCTStr<char> oPPTrimRight(oCTStr<char> const& text)
{
	std::uint32_t n = text.GetLength();
	while (n && oPPIsBlank(text[n - 1]))
		--n;
	// The result is a view into the same characters and lives no longer than they do.
	return oCTStr<char>(text.GetPtr(), n);
}

static oCTStr<char> oPPPrefix(oCTStr<char> const& text, std::uint32_t n)
{
	// An n past the end gives the whole text.
	return oCTStr<char>(text.GetPtr(), n < text.GetLength() ? n : text.GetLength());
}

static bool oPPStartsWith(oCTStr<char> const& text, char const* start)
{
	return text.StartsWith(oCTStr<char>(start));
}

// A directive word followed by a blank or a tab.
static bool oPPIsDirective(oCTStr<char> const& text, char const* word)
{
	// The length must exceed that of the word, so text[n] is in range. The blank after it keeps
	// "ifdef X" from passing as "if": its character 2 is 'd'.
	std::uint32_t const n = std::uint32_t(std::strlen(word));
	return text.GetLength() > n && std::memcmp(text.GetPtr(), word, n) == 0 && oPPIsBlank(text[n]);
}

static std::uint32_t oPPFind(oCTStr<char> const& text, char const* needle)
{
	return text.FindFirstIndex(oCTStr<char>(needle));
}

// The integer at the start of the text: leading blanks, a sign, digits.
static long oPPScanInt(oCTStr<char> const& text)
{
	// strtol needs a terminator, which a view does not promise, hence the copy. Text without
	// leading digits gives 0, and "12px" gives 12.
	oCTString<char> const z(text.GetPtr(), text.GetLength());
	return std::strtol(z.GetPtr(), nullptr, 10);
}

// Calls visit on every non-empty part between separator characters.
template <class F>
static bool oPPForEachPart(oCTStr<char> const& text, char separator, F&& visit)
{
	// The loop runs one step past the last character so that the final part is visited too.
	// Skipping empty parts lets a single separator character split at a doubled one: "A||B" at '|'
	// gives "A" and "B". The result is false once visit has stopped the walk.
	std::uint32_t start = 0;
	std::uint32_t const n = text.GetLength();
	for (std::uint32_t i = 0; i <= n; ++i)
	{
		if (i < n && text[i] != separator)
			continue;
		if (i > start && !visit(oCTStr<char>(text.GetPtr() + start, i - start)))
			return false;
		start = i + 1;
	}
	return true;
}

// --- public helpers ----------------------------------------------------------------

oCTStr<char> oCSourcePreprocessor::SkipWhite(oCTStr<char> const& text)
{
	std::uint32_t i = 0;
	while (i < text.GetLength() && oPPIsBlank(text[i]))
		++i;
	return text + i;
}

void oCSourcePreprocessor::TrimComment(oCTStr<char> const& line, oCTStr<char>& out)
{
	oCTStr<char> const text = SkipWhite(line);
	std::uint32_t const comment = oPPFind(text, "//");
	// Blanks before the comment stay: "#ifdef FOO // note" leaves "#ifdef FOO ", so code that
	// looks up a name has to trim its right side.
	out = comment == c_uStrNotFound ? text : oPPPrefix(text, comment);
}

void oCSourcePreprocessor::LogErrorAtCurrentLine(oCTStr<char> const& message, oCTStr<char> const& text)
{
	// Errors are only appended during a run. TestIfCondition relies on this when it compares
	// lengths to notice a new error, and ParseShaderFile fails as long as the text is not empty.
	m_sErrors += "Error : ";
	m_sErrors += message;
	m_sErrors += " at ";
	m_sErrors += text;
	m_sErrors += '\n';
}

bool oCSourcePreprocessor::IsCurrentCodeActive() const
{
	// Without full processing the conditionals are left to the compiler and every line counts as
	// active. Otherwise each open level must be active: an active #if inside an inactive one still
	// yields nothing.
	if (!m_bFullProcessing)
		return true;
	for (oCIfDefInfo const& info : m_aIfDefStack)
		if (!info.m_bActive)
			return false;
	return true;
}

// --- defines -------------------------------------------------------------------------

void oCSourcePreprocessor::ScanCmdLineDefine(oCTStr<char> const& text)
{
	// Only the first '=' splits, so "A=b=c" defines A as "b=c"; without one the value is empty.
	std::uint32_t const equal = text.FindFirstIndex('=');
	oCTStr<char> const name = equal == c_uStrNotFound ? text : oPPPrefix(text, equal);
	oCTStr<char> const value = equal == c_uStrNotFound ? oCTStr<char>() : text + (equal + 1);
	m_oDefines._Add(oCTString<char>(name)) = value;
}

void oCSourcePreprocessor::ScanCodeDefine(oCTStr<char> const& text)
{
	oCTStr<char> const start = SkipWhite(text);
	// "FOO  12 " gives the name "FOO" and the value "12". A name alone gets an empty value, and a
	// repeated name takes the new value.
	std::uint32_t const blank = start.FindFirstIndex(' ');
	oCTStr<char> name = start, value;
	if (blank != c_uStrNotFound)
	{
		name = oPPPrefix(start, blank);
		value = oPPTrimRight(SkipWhite(start + (blank + 1)));
	}
	m_oDefines.AddOrSet(oCTString<char>(name), oCTString<char>(value));
}

// --- conditions ----------------------------------------------------------------------

oCTString<char> oCSourcePreprocessor::DecodeValue(oCTStr<char> const& text)
{
	// The refused characters include '-', so a negative number is an error here. The empty result
	// alone does not tell an error from an empty define; the grown error text does.
	for (char const c : text)
		if (c == '(' || c == ')' || c == '*' || c == '/' || c == '-')
		{
			LogErrorAtCurrentLine(oCTStrLiteral<char>("Value cannot contain * / - ( )"), text);
			return oCTString<char>();
		}
	oCTStr<char> const trimmed = oPPTrimRight(SkipWhite(text));
	if (trimmed.Contains('+'))
	{
		// Each part is decoded by itself and holds no '+', so the recursion ends after one level.
		// With A defined as 3, "A+2" becomes "5".
		long sum = 0;
		oPPForEachPart(trimmed, '+', [&](oCTStr<char> const& part) {
			sum += oPPScanInt(DecodeValue(part));
			return true;
		});
		oCTString<char> out;
		out.AddPrint("%ld", sum);
		return out;
	}
	// There is one lookup only: a define whose value is another name yields that name. Text that
	// is no define stands for itself.
	if (oCTString<char> const* value = m_oDefines.Find(trimmed))
		return *value;
	return oCTString<char>(trimmed);
}

bool oCSourcePreprocessor::TestIfCondition(oCTStr<char> const& condition)
{
	if (condition.Contains('('))
	{
		LogErrorAtCurrentLine(oCTStrLiteral<char>("#if does not handle defined() function"), condition);
		return false;
	}
	if (condition.Contains(')'))
	{
		LogErrorAtCurrentLine(oCTStrLiteral<char>("#if does not handle parenthesis"), condition);
		return false;
	}
	oCTStr<char> const text = SkipWhite(condition);
	// Splitting at "||" before "&&" makes "&&" bind tighter: "A && B || C" is tested as "A && B",
	// then "C". The walk stops at the first true part, so later parts are not evaluated and log
	// nothing.
	if (oPPFind(text, "||") != c_uStrNotFound)
	{
		bool any = false;
		oPPForEachPart(text, '|', [&](oCTStr<char> const& part) {
			any = TestIfCondition(part);
			return !any;
		});
		return any;
	}
	if (oPPFind(text, "&&") != c_uStrNotFound)
	{
		bool all = true;
		oPPForEachPart(text, '&', [&](oCTStr<char> const& part) {
			all = TestIfCondition(part);
			return all;
		});
		return all;
	}

	// Two-character operators come before their one-character beginnings. With "<" tried first, "3
	// <= 4" would be cut into "3" and "= 4".
	static char const* const s_aOperators[] = {"==", "!=", ">=", "<=", "<", ">"};
	for (char const* op : s_aOperators)
	{
		std::uint32_t const at = oPPFind(text, op);
		if (at == c_uStrNotFound)
			continue;
		std::uint32_t const errorsBefore = m_sErrors.GetLength();
		oCTString<char> const left = DecodeValue(oPPTrimRight(oPPPrefix(text, at)));
		oCTString<char> const right = DecodeValue(oPPTrimRight(SkipWhite(text + (at + std::uint32_t(std::strlen(op))))));
		// A value that could not be decoded makes the comparison false.
		if (m_sErrors.GetLength() != errorsBefore)
			return false;
		// Equality compares text, so names can be compared as well as numbers, and "1 == 01" is
		// false. The ordering operators below compare integers.
		if (op[0] == '=')
			return left.Equals(right);
		if (op[0] == '!')
			return !left.Equals(right);
		long const a = oPPScanInt(left), b = oPPScanInt(right);
		if (op[1] == '=')
			return op[0] == '>' ? a >= b : a <= b;
		return op[0] == '>' ? a > b : a < b;
	}

	// No operator was found, which leaves a number, a sum or a name. An undefined name decodes to
	// itself and counts as 0, so it is false without an error.
	oCTString<char> const value = DecodeValue(text);
	if (value.IsEmpty())
	{
		LogErrorAtCurrentLine(oCTStrLiteral<char>("#if does not references a value"), condition);
		return false;
	}
	if (m_oDefines.Find(oPPTrimRight(text)))
	{
		LogErrorAtCurrentLine(oCTStrLiteral<char>("Use #ifdef instead of #if for defines"), condition);
		return false;
	}
	return oPPScanInt(value) != 0;
}

// --- files -----------------------------------------------------------------------------

// The file system is case-sensitive here, where the sources were written on
// one that is not: a name that is not found as written is looked for again
// ignoring the case of each element.
static bool oPPFindIgnoringCase(oCTString<char> const& directory, oCTStr<char> const& relative, oCTString<char>& path)
{
	// The path is built one element at a time, each searched in the folder reached so far:
	// "Lib/Common.fx" under "shaders/" may become "shaders/lib/common.fx". The folder must end
	// with '/', since names are appended directly. The first match in directory order is taken,
	// and path is written only when every element was found.
	oCTString<char> current = directory;
	bool found = true;
	std::uint32_t const count = relative.GetLength();
	std::uint32_t start = 0;
	for (std::uint32_t i = 0; i <= count && found; ++i)
	{
		if (i < count && relative[i] != '/')
			continue;
		oCTString<char> const element(relative.GetPtr() + start, i - start);
		bool const last = i == count;
		start = i + 1;
		if (element.IsEmpty())
			continue;
		// Cleared before the folder is opened, so a folder that cannot be read counts as not found
		// and ends the loop.
		found = false;
		DIR* dir = opendir(current.IsEmpty() ? "." : current.GetPtr());
		if (!dir)
			break;
		while (struct dirent* entry = readdir(dir))
		{
			if (strcasecmp(entry->d_name, element.GetPtr()) == 0)
			{
				current += entry->d_name;
				if (!last)
					current += '/';
				found = true;
				break;
			}
		}
		closedir(dir);
	}
	if (found)
		path = current;
	return found && oFile::GetFileExists(path);
}

bool oCSourcePreprocessor::_FindFile(oCTStr<char> const& fileName, oCTString<char>& path) const
{
	if (oFilePath::IsAbsolute(fileName))
	{
		path = fileName;
		return oFile::GetFileExists(path);
	}
	// All folders are tried with the exact spelling before any is searched ignoring case, so an
	// exact match in a later folder wins over a near one in an earlier folder. On failure path may
	// hold the last name tried.
	for (oCTString<char> const& directory : m_asIncludeDirectories)
	{
		path = directory;
		path += fileName;
		if (oFile::GetFileExists(path))
			return true;
	}
	for (oCTString<char> const& directory : m_asIncludeDirectories)
		if (oPPFindIgnoringCase(directory, fileName, path))
			return true;
	return false;
}

// An included name must stay inside the include folders: no absolute path,
// no drive, no ".." element.
static bool oPPIsConfinedName(oCTStr<char> const& name)
{
	// Whole elements are compared: "lib/../x" is refused, "a..b/x" is not. Backslashes must
	// already be turned into '/', or "..\x" would count as one ordinary element.
	if (name.IsEmpty() || name[0] == '/' || name.Contains(':'))
		return false;
	return oPPForEachPart(name, '/', [](oCTStr<char> const& element) { return !element.Equals(oCTStrLiteral<char>("..")); });
}

bool oCSourcePreprocessor::ParseShaderFile(oCTStr<char> const& fileName, oCTString<char>& output, bool fromInclude)
{
	oCTString<char> name(fileName);
	name.Replace('\\', '/');
	if (fromInclude)
	{
		if (!oPPIsConfinedName(name))
		{
			LogErrorAtCurrentLine(oCTStrLiteral<char>("#include outside the include folders"), name);
			return false;
		}
		// The opened file itself takes one level, so at most 31 includes can nest beneath it.
		if (m_uIncludeDepth >= c_uMaxIncludeDepth)
		{
			LogErrorAtCurrentLine(oCTStrLiteral<char>("#include nested too deeply (an include cycle?)"), name);
			return false;
		}
	}
	oCTString<char> path;
	if (!_FindFile(name, path))
	{
		// A missing opened file only returns false and logs nothing, so the error text alone does
		// not tell whether a run succeeded.
		if (fromInclude)
			LogErrorAtCurrentLine(oCTStrLiteral<char>("#include file not found"), name);
		return false;
	}
	oCFileTextStream stream;
	if (!stream.OpenAsRead(path))
		return false;

	static constexpr unsigned c_uLineSize = 8196;
	// Each nesting level has its own buffer, because the caller's views still point into its own
	// line while an included file is read.
	char* line = static_cast<char*>(std::malloc(c_uLineSize));
	if (!line)
		return false;
	// From here on the loop is left by break, never by return, so that the depth is lowered and
	// the buffer freed below. A file included twice gets two source numbers.
	++m_uIncludeDepth;
	unsigned const source = fromInclude ? ++m_uSourceCount : 0u;
	unsigned lineNumber = 0;
	bool ok = true;
	while (ok && !stream.IsEof())
	{
		unsigned const length = stream.ReadLine(line, c_uLineSize);
		++lineNumber;
		if (length == c_uStreamReadLineError)
		{
			ok = false;
			break;
		}
		if (length == 0)
			continue;
		if (length >= 4 && std::memcmp(line, "\xEF\xBB\xBF", 3) == 0)
		{
			ok = false; // the compiler does not take a byte-order mark
			break;
		}
		oCTStr<char> text;
		TrimComment(oCTStr<char>(line, length), text);
		if (text.IsEmpty())
			continue;
		if (text[0] != '#')
		{
			if (IsCurrentCodeActive())
			{
				if (m_bLineDirectives && (m_uOutSource != source || m_uOutLine != lineNumber))
					output.AddPrint("#line %u %u\n", lineNumber, source);
				m_uOutSource = source;
				m_uOutLine = lineNumber + 1;
				output += text;
				output += '\n';
			}
			continue;
		}
		bool failed = false;
		// Growth means that a directive or an included file wrote something, after which the
		// compiler's line count no longer follows this file.
		unsigned const before = output.GetLength();
		_ProcessDirective(SkipWhite(text + 1u), output, failed);
		if (output.GetLength() != before)
			m_uOutLine = 0;
		if (failed)
			ok = false;
	}
	--m_uIncludeDepth;
	std::free(line);
	// An error in a condition does not end the loop, so one run can collect several. An include
	// does fail once any error is logged, and that ends the file containing it.
	return ok && m_sErrors.IsEmpty();
}

// Checks that a conditional is open and logs when none is; it takes nothing off the stack, which
// the callers change themselves.
bool oCSourcePreprocessor::_PopConditional(oCTStr<char> const& directive, char const* name)
{
	if (!m_aIfDefStack.IsEmpty())
		return true;
	oCTString<char> message(name);
	message += " without #if";
	LogErrorAtCurrentLine(message, directive);
	return false;
}

bool oCSourcePreprocessor::_ProcessDirective(oCTStr<char> const& directive, oCTString<char>& output, bool& failed)
{
	// The directive comes without its '#' and the blanks after it. The return value is true on
	// every path; a failed include is reported through failed.
	bool const skip = m_bFullProcessing && !IsCurrentCodeActive();
	auto const passThrough = [&] {
		output += '#';
		output += directive;
		output += '\n';
	};

	if (oPPStartsWith(directive, "include "))
	{
		if (skip)
			return true;
		oCTStr<char> name = directive + 9u; // past "include " and the opening delimiter
		std::uint32_t n = name.GetLength();
		while (n && (oPPIsBlank(name[n - 1]) || name[n - 1] == '"'))
			--n;
		if (!ParseShaderFile(oCTStr<char>(name.GetPtr(), n), output, true))
			failed = true;
		return true;
	}
	// Only includes are resolved in this mode, those in both branches of a conditional included,
	// since no condition is evaluated.
	if (!m_bFullProcessing)
	{
		passThrough();
		return true;
	}
	if (oPPStartsWith(directive, "undef "))
	{
		if (!skip)
			m_oDefines.RemoveByKey(oPPTrimRight(SkipWhite(directive + 6u)));
		return true;
	}
	if (oPPIsDirective(directive, "define"))
	{
		if (skip)
			return true;
		oCTStr<char> const text = directive + 7u;
		oCTStr<char> const start = SkipWhite(text);
		std::uint32_t const paren = start.FindFirstIndex('(');
		std::uint32_t const blank = start.FindFirstIndex(' ');
		// "F(x) x" has its parenthesis before the first blank and is a macro; "A (1)" has it after
		// and is a plain value. Without a blank the test needs c_uStrNotFound to compare above any
		// index.
		if (paren != c_uStrNotFound && paren < blank)
		{
			passThrough(); // a macro with parameters is the compiler's business
			return true;
		}
		ScanCodeDefine(text);
		// The define is recorded for later conditions and also written out, because names in code
		// lines are not replaced here.
		output += "#define ";
		output += text;
		output += '\n';
		return true;
	}
	if (oPPIsDirective(directive, "if"))
	{
		// Conditionals are pushed in skipped code too; otherwise their #endif would close an outer
		// level.
		m_aIfDefStack.AddCopy(oCIfDefInfo{false, TestIfCondition(directive + 3u)});
		return true;
	}
	if (oPPIsDirective(directive, "elif"))
	{
		if (!_PopConditional(directive, "#elif"))
			return true;
		// Flipping the previous entry means "the branch before was not taken", and the new entry
		// adds its own condition. For "#if 0", "#elif 1", "#elif 1" the stack goes from 0 to 1,1
		// to 1,0,1: the second branch is active, the third is not.
		m_aIfDefStack.GetLast().m_bActive = !m_aIfDefStack.GetLast().m_bActive;
		m_aIfDefStack.AddCopy(oCIfDefInfo{true, TestIfCondition(directive + 5u)});
		return true;
	}
	if (oPPIsDirective(directive, "ifdef"))
	{
		m_aIfDefStack.AddCopy(oCIfDefInfo{false, m_oDefines.Find(oPPTrimRight(directive + 6u)) != nullptr});
		return true;
	}
	if (oPPIsDirective(directive, "ifndef"))
	{
		m_aIfDefStack.AddCopy(oCIfDefInfo{false, m_oDefines.Find(oPPTrimRight(directive + 7u)) == nullptr});
		return true;
	}
	if (oPPStartsWith(directive, "else"))
	{
		if (_PopConditional(directive, "#else"))
			m_aIfDefStack.GetLast().m_bActive = !m_aIfDefStack.GetLast().m_bActive;
		return true;
	}
	if (oPPStartsWith(directive, "endif"))
	{
		if (!_PopConditional(directive, "#endif"))
			return true;
		// A chain has one entry for its #if and one for each #elif, but a single #endif. The #elif
		// entries are removed down to the #if, then the #if itself, and outer levels stay.
		bool const fromElif = m_aIfDefStack.GetLast().m_bFromElif;
		m_aIfDefStack.RemoveLast();
		if (fromElif)
		{
			while (!m_aIfDefStack.IsEmpty() && m_aIfDefStack.GetLast().m_bFromElif)
				m_aIfDefStack.RemoveLast();
			if (!m_aIfDefStack.IsEmpty())
				m_aIfDefStack.RemoveLast();
		}
		return true;
	}
	if (!skip)
		passThrough();
	return true;
}

// --- runs --------------------------------------------------------------------------------

bool oCSourcePreprocessor::OpenShaderFile(oCTStr<char> const& path, oCTString<char>& output, char const* const* arguments, bool fullProcessing)
{
	oCTVector<oCTString<char>> directories;
	directories.Add() = oFilePath::GetDirectory(path);
	return OpenShaderFile(oFilePath::GetFileName(path), output, directories, arguments, fullProcessing);
}

bool oCSourcePreprocessor::OpenShaderFile(oCTStr<char> const& fileName, oCTString<char>& output, oCTVector<oCTString<char>> const& includeDirectories,
	char const* const* arguments, bool fullProcessing)
{
	// Everything a previous run left is reset, so one object can process several files. The line
	// directive setting is kept.
	m_ppArguments = arguments;
	m_asIncludeDirectories = includeDirectories;
	m_bFullProcessing = fullProcessing;
	m_sErrors.Clear();
	m_aIfDefStack.Clear();
	m_oDefines.Clear();
	m_uIncludeDepth = 0;
	m_uSourceCount = 0;
	m_uOutSource = 0;
	m_uOutLine = 0;
	// A null argument list is allowed, and arguments not starting with "-D" are ignored.
	for (char const* const* argument = arguments; argument && *argument; ++argument)
		if (std::strncmp(*argument, "-D", 2) == 0)
			ScanCmdLineDefine(oCTStr<char>(*argument + 2));
	return ParseShaderFile(fileName, output, false);
}
