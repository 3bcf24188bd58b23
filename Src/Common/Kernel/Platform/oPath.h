#pragma once
// oFilePath: path arithmetic over 8-bit paths with '/' as separator, where a
// directory is written with a trailing '/'. Nothing here touches the file
// system except the two temporary-name functions.

#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"

namespace oFilePath
{
	constexpr char Separator = '/';
	inline constexpr oCTStrLiteral<char> c_sSeparator("/");
	inline constexpr oCTStrLiteral<char> c_sAll("*");
	inline constexpr oCTStrLiteral<char> c_sThisDirectory(".");
	inline constexpr oCTStrLiteral<char> c_sParentDirectory("..");

	struct oSCharSet
	{
		enum EType : unsigned int
		{
			Safe = 0,
			Unsafe = 1, // allowed, but worth reporting
			Forbidden = 2,
		};
	};

	// --- splitting -----------------------------------------------------------
	// After the last '/'; empty for a directory; the whole path without '/'.
	oCTStr<char> GetFileName(oCTStr<char> const& path);
	bool IsDirectorySyntax(oCTStr<char> const& path);
	oCTString<char> GetFileNameWithoutAllExtensions(oCTStr<char> const& path);
	// Cuts from the first '.' of the file name part.
	oCTString<char> RemoveAllExtensions(oCTStr<char> const& path);
	// The file name part from its first '.', the '.' included.
	oCTStr<char> GetAllExtensions(oCTStr<char> const& path);
	// The file name part from its last '.'; a '.' in a directory name is not
	// an extension, so "a.b/c" has none.
	oCTStr<char> GetLastExtension(oCTStr<char> const& path);
	// Up to and including the '/' before the last element ("a/b/" and "a/b"
	// both give "a/").
	oCTString<char> GetDirectory(oCTStr<char> const& path);
	// The last directory element with its '/' ("a/bc/file" gives "bc/").
	oCTString<char> GetLastDirectory(oCTStr<char> const& path);

	// --- form ----------------------------------------------------------------
	bool IsRelative(oCTStr<char> const& path); // "./", "../", "." or ".."
	bool IsAbsolute(oCTStr<char> const& path); // leading '/' or a ':' anywhere

	// --- clean-up ------------------------------------------------------------
	void RectifySeparators(oCTString<char>& path, char from = '\\', char to = '/');
	void AddEndingSeparatorIfNone(oCTString<char>& path);
	// Removes a pair of enclosing double quotes; a lone opening quote is
	// removed alone.
	void ClearQuotes(oCTString<char>& path);
	inline void CheckPath(oCTStr<char> const&) {}
	// Folds "//", removes "." elements (not a leading one) and resolves ".."
	// against the element before it. A ".." directly under the root is
	// dropped, so an absolute path stays absolute ("/../a" gives "/a").
	// With alsoBackslash the same is done a second time with '\' as separator.
	void SimplifyPath(oCTString<char>& path, bool alsoBackslash = false);

	// --- character sets ------------------------------------------------------
	oSCharSet::EType CheckCharSet(unsigned int codepoint);
	oSCharSet::EType CheckCharSet(oCTStr<char> const& path);
	oSCharSet::EType CheckCharSet(oCTStr<wchar_t> const& path);
	oSCharSet::EType CheckCharSetAndLog(oCTStr<char> const& path);
	int GetFirstForbiddenCharacterIndex(oCTStr<char> const& path);
	int GetFirstForbiddenCharacterIndex(oCTStr<wchar_t> const& path);
	int GetFirstUnsafeCharacterIndex(oCTStr<char> const& path);
	int GetFirstUnsafeCharacterIndex(oCTStr<wchar_t> const& path);
	// The stricter test: printable 32-126 without '"' '*' ':' '<' '>' '?' '|'.
	bool IsSafeCharset(wchar_t ch);
	bool IsSafeCharset(oCTStr<char> const& path);
	bool IsSafeCharset(oCTStr<wchar_t> const& path);

	// Whether the file name ends with one of the separated items ("*.png;.tga"),
	// ignoring case; a name no longer than an item never matches it.
	bool TestFileExtensionList(oCTStr<char> const& fileName, oCTStr<char> const& list, char separator);

	// --- temporary names -----------------------------------------------------
	// A new, unique directory under the system temporary folder, with its
	// trailing '/'; empty when it cannot be made.
	oCTString<char> GetTemporaryDirectory();
	// A new, unique, empty file under the system temporary folder, created
	// atomically so no other process can take the name; empty on failure.
	// The prefix is not used.
	oCTString<char> GetTemporaryFileName(oCTStr<char> const& prefix);
	// The system temporary folder ($TMPDIR, else /tmp), ending with '/'.
	oCTString<char> _GetSystemTemporaryFolder();
}
