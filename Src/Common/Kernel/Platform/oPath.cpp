/*
 * Splits, tests and tidies paths as plain text, and makes temporary files and folders. Splitting
 * rests on GetFileName, which returns a view into the caller's path: the extension functions look
 * for dots only inside that view, so dots in folder names never count, and views they return last
 * only as long as the path's buffer. SimplifyPath edits in place by folding doubled separators and
 * then resolving dot elements. The character tests share templates for narrow and wide text and
 * stop at the first character that settles the answer.
 */
#include "Kernel/Platform/oPath.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
	// One element of a path, as a view into it.
	bool oPathElementIs(char const* p, uint32_t n, char const* what)
	{
		uint32_t w = uint32_t(strlen(what));
		return n == w && memcmp(p, what, n) == 0;
	}

	// Replaces each pair of ch by one ch, left to right (three in a row leave two).
	void oPathFoldDoubles(oCTString<char>& path, char ch)
	{
		uint32_t n = path.GetLength();
		if (n < 2) return;
		char* p = path.UnConstBufferIfNeeded();
		uint32_t w = 0;
		for (uint32_t r = 0; r < n;)
		{
			if (p[r] == ch && r + 1 < n && p[r + 1] == ch)
			{
				p[w++] = ch;
				r += 2;
			}
			else
				p[w++] = p[r++];
		}
		path.ReduceLength(w);
	}

	// Removes "." elements (but a leading one) and folds ".." with the element
	// before it. The walk is a stack: each removal leaves the element before
	// the removed pair on top, which is what a restart there would see.
	void oPathSimplifyWith(oCTString<char>& path, char sep)
	{
		uint32_t n = path.GetLength();
		if (n == 0) return;
		char const* src = path.GetPtr();
		// The text before a leading separator is an empty first element, which stays at the bottom
		// of the stack as the root.
		bool absolute = src[0] == sep;
		oCTString<char> out;
		uint32_t count = 0; // elements in out
		uint32_t index = 0; // element index in the source
		uint32_t start = 0;
		// Runs one step past the end so that the last element is closed like the others.
		for (uint32_t i = 0; i <= n; ++i)
		{
			if (i < n && src[i] != sep) continue;
			char const* e = src + start;
			uint32_t len = i - start;
			start = i + 1;
			bool keep = true;
			if (oPathElementIs(e, len, "."))
				keep = index == 0;
			else if (oPathElementIs(e, len, "..") && count > 0)
			{
				if (absolute && count == 1)
					keep = false; // the parent of the root is the root
				else
				{
					uint32_t lastSep = out.FindLastIndex(sep);
					uint32_t lastStart = lastSep == c_uStrNotFound ? 0 : lastSep + 1;
					char const* last = out.GetPtr() + lastStart;
					uint32_t lastLen = out.GetLength() - lastStart;
					// A kept "." or ".." cannot be cancelled, so "../.." and "./.." stay whole.
					// For "a/b/../c", "b" is cut from "a/b", leaving "a", and "c" then gives
					// "a/c".
					if (!oPathElementIs(last, lastLen, ".") && !oPathElementIs(last, lastLen, ".."))
					{
						out.ReduceLength(lastSep == c_uStrNotFound ? 0 : lastSep);
						--count;
						keep = false;
					}
				}
			}
			if (keep)
			{
				if (count > 0) out += sep;
				out += oCTStr<char>(e, len);
				++count;
			}
			++index;
		}
		// The root alone is an empty string in out, so "/a/.." would end up empty without this.
		if (absolute && count == 1) out = oCTStr<char>(src, 1); // only the root is left
		// Assigned last, because src points into path during the whole walk.
		path = out;
	}

	// Refuses '%' but lets ':' through; IsSafeCharset does the opposite, so the two tests cannot
	// replace each other.
	bool oPathIsForbiddenChar(unsigned int c)
	{
		if (c < 32 || c > 126) return true;
		switch (c)
		{
		case '"':
		case '%':
		case '*':
		case '<':
		case '>':
		case '?':
		case '|': return true;
		default: return false;
		}
	}

	template <class T> oFilePath::oSCharSet::EType oPathCheckCharSetT(oCTStr<T> const& path)
	{
		bool unsafe = false;
		for (uint32_t i = 0, n = path.GetLength(); i < n; ++i)
		{
			// Going through the unsigned type keeps a byte such as 0xC3 at 195 instead of a
			// negative value. It is above 126, so non-ASCII text makes the path Forbidden.
			unsigned int c = (unsigned int)(typename std::make_unsigned<T>::type)path[i];
			oFilePath::oSCharSet::EType e = oFilePath::CheckCharSet(c);
			if (e == oFilePath::oSCharSet::Forbidden) return e;
			// Only noted, since a Forbidden character further on must still win.
			if (e == oFilePath::oSCharSet::Unsafe) unsafe = true;
		}
		return unsafe ? oFilePath::oSCharSet::Unsafe : oFilePath::oSCharSet::Safe;
	}

	template <class T> int oPathFirstForbiddenT(oCTStr<T> const& path)
	{
		for (uint32_t i = 0, n = path.GetLength(); i < n; ++i)
			if (oPathIsForbiddenChar((unsigned int)(typename std::make_unsigned<T>::type)path[i])) return int(i);
		return -1;
	}

	template <class T> int oPathFirstUnsafeT(oCTStr<T> const& path)
	{
		for (uint32_t i = 0, n = path.GetLength(); i < n; ++i)
			if (path[i] == T('@')) return int(i);
		return -1;
	}

	template <class T> bool oPathIsSafeCharsetT(oCTStr<T> const& path)
	{
		for (uint32_t i = 0, n = path.GetLength(); i < n; ++i)
			if (!oFilePath::IsSafeCharset(wchar_t((typename std::make_unsigned<T>::type)path[i]))) return false;
		// An empty path passes.
		return true;
	}

	char oPathLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
}

namespace oFilePath
{
	oCTStr<char> GetFileName(oCTStr<char> const& path)
	{
		uint32_t i = path.FindLastIndex('/');
		if (i == c_uStrNotFound) return path;
		return oCTStr<char>(path.GetPtr() + i + 1, path.GetLength() - i - 1);
	}

	bool IsDirectorySyntax(oCTStr<char> const& path) { return path.EndsWith('/'); }

	oCTString<char> GetFileNameWithoutAllExtensions(oCTStr<char> const& path) { return RemoveAllExtensions(GetFileName(path)); }

	oCTString<char> RemoveAllExtensions(oCTStr<char> const& path)
	{
		oCTStr<char> name = GetFileName(path);
		uint32_t dot = name.FindFirstIndex('.');
		if (dot == c_uStrNotFound) return oCTString<char>(path);
		// The name is a view into path, so the pointer difference is its offset: in "a.b/c.tar.gz"
		// it is 4, the dot is at 1, and the first 5 characters, "a.b/c", are kept.
		uint32_t cut = uint32_t(name.GetPtr() - path.GetPtr()) + dot;
		return oCTString<char>(path.GetPtr(), cut);
	}

	oCTStr<char> GetAllExtensions(oCTStr<char> const& path)
	{
		oCTStr<char> name = GetFileName(path);
		uint32_t dot = name.FindFirstIndex('.');
		if (dot == c_uStrNotFound) return oCTStr<char>();
		return oCTStr<char>(name.GetPtr() + dot, name.GetLength() - dot);
	}

	oCTStr<char> GetLastExtension(oCTStr<char> const& path)
	{
		oCTStr<char> name = GetFileName(path);
		uint32_t dot = name.FindLastIndex('.');
		if (dot == c_uStrNotFound) return oCTStr<char>();
		return oCTStr<char>(name.GetPtr() + dot, name.GetLength() - dot);
	}

	bool IsRelative(oCTStr<char> const& path)
	{
		return path.StartsWith(oCTStr<char>("./")) || path.StartsWith(oCTStr<char>("../")) || path.Equals(oCTStr<char>(".")) ||
			   path.Equals(oCTStr<char>(".."));
	}

	// Not the negation of IsRelative: "a/b" is neither, and "./a:b" is both.
	bool IsAbsolute(oCTStr<char> const& path) { return (path.GetLength() != 0 && path[0] == '/') || path.Contains(':'); }

	oCTString<char> GetDirectory(oCTStr<char> const& path)
	{
		uint32_t n = path.GetLength();
		if (n < 2) return oCTString<char>();
		// Starts before the last character, so a trailing '/' is not taken for the parent's:
		// "a/b/" gives "a/". "/a" gives "/", and "a/" gives nothing.
		for (uint32_t i = n - 1; i > 0; --i)
			if (path[i - 1] == '/') return oCTString<char>(path.GetPtr(), i);
		return oCTString<char>();
	}

	oCTString<char> GetLastDirectory(oCTStr<char> const& path)
	{
		uint32_t n = path.GetLength();
		if (n < 2) return oCTString<char>();
		uint32_t last = path.FindLastIndex('/');
		if (last == c_uStrNotFound || last == 0) return oCTString<char>();
		uint32_t start = 0;
		for (uint32_t i = last; i > 0; --i)
			if (path[i - 1] == '/')
			{
				start = i;
				break;
			}
		// For "a/bc/file", last is 4 and start is 2, so 3 characters are taken: "bc/". A file
		// directly under the root gives an empty result.
		return oCTString<char>(path.GetPtr() + start, last + 1 - start);
	}

	void RectifySeparators(oCTString<char>& path, char from, char to) { path.Replace(from, to); }

	void AddEndingSeparatorIfNone(oCTString<char>& path)
	{
		if (!path.EndsWith('/')) path += '/';
	}

	void ClearQuotes(oCTString<char>& path)
	{
		if (path.GetLength() == 0 || path[0] != '"') return;
		// The length test keeps a lone quote from being counted as both the opening and the
		// closing one.
		if (path.GetLength() > 1 && path.GetLast() == '"') path.ReduceLength(path.GetLength() - 1);
		path.Remove(0);
	}

	void SimplifyPath(oCTString<char>& path, bool alsoBackslash)
	{
		// Folding has to come first: in "a//../b" the ".." would otherwise cancel the empty
		// element and give "a/b" instead of "b".
		oPathFoldDoubles(path, '/');
		if (alsoBackslash) oPathFoldDoubles(path, '\\');
		oPathSimplifyWith(path, '/');
		if (alsoBackslash) oPathSimplifyWith(path, '\\');
	}

	oSCharSet::EType CheckCharSet(unsigned int c)
	{
		if (oPathIsForbiddenChar(c)) return oSCharSet::Forbidden;
		return c == '@' ? oSCharSet::Unsafe : oSCharSet::Safe;
	}
	oSCharSet::EType CheckCharSet(oCTStr<char> const& path) { return oPathCheckCharSetT(path); }
	oSCharSet::EType CheckCharSet(oCTStr<wchar_t> const& path) { return oPathCheckCharSetT(path); }
	oSCharSet::EType CheckCharSetAndLog(oCTStr<char> const& path) { return CheckCharSet(path); }
	int GetFirstForbiddenCharacterIndex(oCTStr<char> const& path) { return oPathFirstForbiddenT(path); }
	int GetFirstForbiddenCharacterIndex(oCTStr<wchar_t> const& path) { return oPathFirstForbiddenT(path); }
	int GetFirstUnsafeCharacterIndex(oCTStr<char> const& path) { return oPathFirstUnsafeT(path); }
	int GetFirstUnsafeCharacterIndex(oCTStr<wchar_t> const& path) { return oPathFirstUnsafeT(path); }

	bool IsSafeCharset(wchar_t ch)
	{
		unsigned int c = (unsigned int)ch;
		if (c < 32 || c > 126) return false;
		switch (c)
		{
		case '"':
		case '*':
		case ':':
		case '<':
		case '>':
		case '?':
		case '|': return false;
		default: return true;
		}
	}
	bool IsSafeCharset(oCTStr<char> const& path) { return oPathIsSafeCharsetT(path); }
	bool IsSafeCharset(oCTStr<wchar_t> const& path) { return oPathIsSafeCharsetT(path); }

	bool TestFileExtensionList(oCTStr<char> const& fileName, oCTStr<char> const& list, char separator)
	{
		uint32_t n = list.GetLength(), nameLen = fileName.GetLength();
		uint32_t start = 0;
		for (uint32_t i = 0; i <= n; ++i)
		{
			if (i < n && list[i] != separator) continue;
			uint32_t itemStart = start, itemLen = i - start;
			start = i + 1;
			// Empty items, as in "a;;b" or an empty list, match nothing. This comes before the '*'
			// is stripped, so a bare "*" still gets through and matches every non-empty name.
			if (itemLen == 0) continue;
			if (list[itemStart] == '*')
			{
				++itemStart;
				--itemLen;
			}
			// Also keeps the tail pointer below from starting before the name. For "A.PNG" and
			// "*.png" the tail starts at 5 - 4 = 1, and ".PNG" matches without case; only ASCII
			// letters are folded.
			if (nameLen <= itemLen) continue;
			char const* tail = fileName.GetPtr() + nameLen - itemLen;
			char const* item = list.GetPtr() + itemStart;
			bool same = true;
			for (uint32_t k = 0; k < itemLen && same; ++k)
				same = oPathLowerAscii(tail[k]) == oPathLowerAscii(item[k]);
			if (same) return true;
		}
		return false;
	}

	oCTString<char> _GetSystemTemporaryFolder()
	{
		char const* env = getenv("TMPDIR");
		// An unset, empty or relative TMPDIR falls back to /tmp, so the result is absolute.
		oCTString<char> dir(env != nullptr && env[0] == '/' ? env : "/tmp");
		AddEndingSeparatorIfNone(dir);
		return dir;
	}

	oCTString<char> GetTemporaryDirectory()
	{
		oCTString<char> name = _GetSystemTemporaryFolder();
		name += "temp.XXXXXX";
		// mkdtemp writes the unique name over the six X's in the string's own buffer and needs
		// them at the very end, so the '/' is added afterwards. The caller has to remove the
		// directory.
		if (mkdtemp(name.UnConstBufferIfNeeded()) == nullptr) return oCTString<char>();
		name += '/';
		return name;
	}

	oCTString<char> GetTemporaryFileName(oCTStr<char> const& prefix)
	{
		(void)prefix;
		oCTString<char> name = _GetSystemTemporaryFolder();
		name += "temp.XXXXXX";
		int fd = mkstemp(name.UnConstBufferIfNeeded());
		if (fd < 0) return oCTString<char>();
		// Only the descriptor is released; the empty file stays to hold the name until the caller
		// deletes it.
		close(fd);
		return name;
	}
}
