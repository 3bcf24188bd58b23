#include <gtest/gtest.h>

#include "Kernel/Platform/oPath.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	std::string PlatformPathText(oCTStr<char> const& v) { return std::string(v.GetPtr(), v.GetLength()); }

	struct PlatformPathCase
	{
		char const* in;
		char const* out;
	};
}

TEST(PlatformPath, SplittingTable)
{
	using namespace oFilePath;
	EXPECT_EQ(PlatformPathText(GetFileName("dir/")), "");
	EXPECT_EQ(PlatformPathText(GetFileName("name.ot")), "name.ot");
	EXPECT_EQ(PlatformPathText(GetFileName("a/b/c.d")), "c.d");
	EXPECT_EQ(PlatformPathText(RemoveAllExtensions("a.b/c.d.e")), "a.b/c");
	EXPECT_EQ(PlatformPathText(RemoveAllExtensions("a.b/c")), "a.b/c");
	EXPECT_EQ(PlatformPathText(GetAllExtensions("a.b/c.d.e")), ".d.e");
	EXPECT_EQ(PlatformPathText(GetAllExtensions("a.b/c")), "");
	EXPECT_EQ(PlatformPathText(GetFileNameWithoutAllExtensions("x/y.tar.gz")), "y");
	// A dot in a directory name is no extension.
	EXPECT_EQ(PlatformPathText(GetLastExtension("a.b/c")), "");
	EXPECT_EQ(PlatformPathText(GetLastExtension("a.b/c.d.e")), ".e");
	EXPECT_EQ(PlatformPathText(GetLastExtension("c.png")), ".png");
	EXPECT_TRUE(IsDirectorySyntax("a/"));
	EXPECT_FALSE(IsDirectorySyntax(""));
	EXPECT_FALSE(IsDirectorySyntax("a"));
}

TEST(PlatformPath, DirectoryParts)
{
	PlatformPathCase dirs[] = {{"a/b/", "a/"}, {"a/b", "a/"}, {"", ""}, {"/", ""}, {"ab", ""}, {"/a", "/"}};
	for (PlatformPathCase const& c : dirs) EXPECT_EQ(PlatformPathText(oFilePath::GetDirectory(c.in)), c.out) << c.in;
	PlatformPathCase last[] = {{"a/bc/", "bc/"}, {"a/bc/file", "bc/"}, {"abc/", "abc/"}, {"/a/", "a/"}, {"/abc", ""}, {"abc", ""}};
	for (PlatformPathCase const& c : last) EXPECT_EQ(PlatformPathText(oFilePath::GetLastDirectory(c.in)), c.out) << c.in;
}

TEST(PlatformPath, Form)
{
	using namespace oFilePath;
	EXPECT_FALSE(IsRelative("..x"));
	EXPECT_TRUE(IsRelative(".."));
	EXPECT_TRUE(IsRelative("."));
	EXPECT_TRUE(IsRelative("./a"));
	EXPECT_TRUE(IsRelative("../a"));
	EXPECT_FALSE(IsRelative("a/b"));
	EXPECT_TRUE(IsAbsolute("C:x"));
	EXPECT_TRUE(IsAbsolute("/x"));
	EXPECT_FALSE(IsAbsolute("x/y"));
	EXPECT_FALSE(IsAbsolute(""));
}

TEST(PlatformPath, ClearQuotesAndSeparators)
{
	PlatformPathCase quotes[] = {{"\"abc\"", "abc"}, {"\"abc", "abc"}, {"abc\"", "abc\""}, {"\"", ""}, {"\"\"", ""}, {"", ""}};
	for (PlatformPathCase const& c : quotes)
	{
		oCTString<char> s(c.in);
		oFilePath::ClearQuotes(s);
		EXPECT_EQ(PlatformPathText(s), c.out) << c.in;
	}
	oCTString<char> s("a\\b\\c");
	oFilePath::RectifySeparators(s, '\\', '/');
	EXPECT_EQ(PlatformPathText(s), "a/b/c");
	oFilePath::AddEndingSeparatorIfNone(s);
	oFilePath::AddEndingSeparatorIfNone(s);
	EXPECT_EQ(PlatformPathText(s), "a/b/c/");
	oCTString<char> e;
	oFilePath::AddEndingSeparatorIfNone(e);
	EXPECT_EQ(PlatformPathText(e), "/");
}

TEST(PlatformPath, SimplifyTable)
{
	PlatformPathCase cases[] = {
		{"a/./b/../c", "a/c"},
		{"./a/../../b", "./../b"},
		{"a/../../b", "../b"},
		{"/a/", "/a/"},
		{"a//b", "a/b"},
		{"a///b", "a//b"}, // one pass: three slashes leave two
		{"/../a", "/a"},   // stays absolute
		{"/..", "/"},
		{"/a/..", "/"},
		{"/a/../../b/", "/b/"},
		{"./x", "./x"},
		{"x/.", "x"},
		{"../../a", "../../a"},
		{"", ""},
		{"/usr/bin/../../../../", "/"},
	};
	for (PlatformPathCase const& c : cases)
	{
		oCTString<char> s(c.in);
		oFilePath::SimplifyPath(s, false);
		EXPECT_EQ(PlatformPathText(s), c.out) << c.in;
	}
	oCTString<char> b("x\\\\y\\..\\z");
	oFilePath::SimplifyPath(b, true);
	EXPECT_EQ(PlatformPathText(b), "x\\z");
	oCTString<char> nb("x\\\\y");
	oFilePath::SimplifyPath(nb, false);
	EXPECT_EQ(PlatformPathText(nb), "x\\\\y");
}

TEST(PlatformPath, CharacterSets)
{
	using namespace oFilePath;
	EXPECT_EQ(CheckCharSet("a@b"), oSCharSet::Unsafe);
	EXPECT_EQ(CheckCharSet("a%b"), oSCharSet::Forbidden);
	EXPECT_EQ(CheckCharSet("a\tb"), oSCharSet::Forbidden);
	EXPECT_EQ(CheckCharSet(""), oSCharSet::Safe);
	EXPECT_EQ(CheckCharSet("C:\\x y/z"), oSCharSet::Safe);
	EXPECT_EQ(CheckCharSet("caf\xC3\xA9"), oSCharSet::Forbidden);
	EXPECT_EQ(CheckCharSet(oCTStr<wchar_t>(L"a@b")), oSCharSet::Unsafe);
	EXPECT_EQ(CheckCharSet(oCTStr<wchar_t>(L"caf\u00e9")), oSCharSet::Forbidden);
	EXPECT_EQ(CheckCharSetAndLog("a@b|"), oSCharSet::Forbidden);
	EXPECT_EQ(GetFirstForbiddenCharacterIndex("ab?c"), 2);
	EXPECT_EQ(GetFirstForbiddenCharacterIndex(""), -1);
	EXPECT_EQ(GetFirstForbiddenCharacterIndex("abc"), -1);
	EXPECT_EQ(GetFirstForbiddenCharacterIndex(oCTStr<wchar_t>(L"a\x100")), 1);
	EXPECT_EQ(GetFirstUnsafeCharacterIndex("ab@c"), 2);
	EXPECT_EQ(GetFirstUnsafeCharacterIndex(oCTStr<wchar_t>(L"abc")), -1);
	EXPECT_FALSE(IsSafeCharset("C:/x"));
	EXPECT_TRUE(IsSafeCharset("a/b\\c"));
	EXPECT_TRUE(IsSafeCharset(""));
	EXPECT_TRUE(IsSafeCharset("100%"));
	EXPECT_FALSE(IsSafeCharset(oCTStr<wchar_t>(L"a*")));
}

TEST(PlatformPath, ExtensionLists)
{
	using namespace oFilePath;
	EXPECT_TRUE(TestFileExtensionList("a.PNG", "*.png;.tga", ';'));
	EXPECT_TRUE(TestFileExtensionList("b.tga", "*.png;.tga", ';'));
	EXPECT_FALSE(TestFileExtensionList(".png", "*.png;.tga", ';'));
	EXPECT_FALSE(TestFileExtensionList("x.jpg", "*.png;.tga", ';'));
	EXPECT_TRUE(TestFileExtensionList("a.png", "*.png", ';'));
	EXPECT_FALSE(TestFileExtensionList(".png", ".png", ';'));
	EXPECT_TRUE(TestFileExtensionList("a.tga", ";;*.tga;", ';'));
	EXPECT_FALSE(TestFileExtensionList("a.tga", "", ';'));
}

TEST(PlatformPath, TemporaryNamesAreCreated)
{
	oCTString<char> dir = oFilePath::GetTemporaryDirectory();
	ASSERT_FALSE(dir.IsEmpty());
	EXPECT_TRUE(dir.EndsWith('/'));
	struct stat st;
	ASSERT_EQ(stat(dir.GetPtr(), &st), 0);
	EXPECT_TRUE(S_ISDIR(st.st_mode));

	// The file exists as soon as its name is handed out, so no other process
	// can take the name in between; two calls never give the same name.
	oCTString<char> a = oFilePath::GetTemporaryFileName("x");
	oCTString<char> b = oFilePath::GetTemporaryFileName("x");
	ASSERT_FALSE(a.IsEmpty());
	ASSERT_FALSE(b.IsEmpty());
	EXPECT_NE(PlatformPathText(a), PlatformPathText(b));
	ASSERT_EQ(stat(a.GetPtr(), &st), 0);
	EXPECT_TRUE(S_ISREG(st.st_mode));
	EXPECT_EQ(st.st_size, 0);
	unlink(a.GetPtr());
	unlink(b.GetPtr());
	rmdir(dir.GetPtr());
}
