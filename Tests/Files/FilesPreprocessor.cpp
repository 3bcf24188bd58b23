/*
 * Feeds small shader sources from the test data folder through the preprocessor and compares the
 * output text and the error lines exactly. Most tests go through one helper, which sets up a new
 * preprocessor with two include folders for each run and copies the results out, so no define or
 * error carries over. The condition test instead keeps one preprocessor and builds up its defines
 * step by step, so its expectations depend on the order of the calls. Golden texts are tied to the
 * data files: an edit there, even of a blank or a line count, has to be matched here.
 */
#include "Support/TestFiles.h"
#include "Files/oSourcePreprocessor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	std::string const c_sShaders = std::string(TARN_TEST_DATA) + "/Shaders/";
	std::string const c_sCommon = std::string(TARN_TEST_DATA) + "/Common/";

	// Holds copies as std::string, because the preprocessor and its output are gone once the
	// helper returns.
	struct oSPreprocessed
	{
		bool m_bResult;
		std::string m_sOutput;
		std::string m_sErrors;
		unsigned m_uDepth;
	};

	// The argument list has no count and must end with a null pointer, while a null list means no
	// arguments. With full set to false, includes are still expanded but conditionals are passed
	// through.
	oSPreprocessed oPreprocess(char const* file, bool full, char const* const* arguments = nullptr, bool lines = false)
	{
		oCSourcePreprocessor preprocessor;
		preprocessor.SetLineDirectives(lines);
		oCTVector<oCTString<char>> directories;
		// The order is the search order: a file found in the first folder hides one of the same
		// name in the second.
		directories.Add() = c_sShaders.c_str();
		directories.Add() = c_sCommon.c_str();
		oCTString<char> output;
		bool const result = preprocessor.OpenShaderFile(oCTStr<char>(file), output, directories, arguments, full);
		// The depth is the number of conditionals still open after the run, so 0 means that each
		// #if met its #endif.
		return {result, output.GetPtr(), preprocessor.GetErrors().GetPtr(), preprocessor.GetConditionalDepth()};
	}
} // namespace

TEST(FilesPreprocessor, MainGolden)
{
	char const* const arguments[] = {"-DQUALITY=2", "-DB=2", "-Iignored", nullptr};
	// QUALITY and B choose the branches seen in the text below. The -I argument causes neither an
	// error nor a change in the output.
	oSPreprocessed const run = oPreprocess("main.gl.px", true, arguments);
	EXPECT_TRUE(run.m_bResult);
	EXPECT_EQ("", run.m_sErrors);
	EXPECT_EQ(0u, run.m_uDepth);
	EXPECT_EQ(
		"#version 150\n"
		"#extension GL_ARB_explicit_attrib_location : enable\n"
		"#pragma optimize(on)\n"
		"common_from_first\n" // the first include folder wins
		"vec3 light;\n"
		"in_lib_sub\n"
		"#define COUNT 3\n"
		"#define TABBED   7  \n"
		"#define MUL(a,b) a*b\n"
		"float x = 1.0; \n"
		"code_b\n"
		"count_ok\n"
		"quality_high\n"
		"not_defined\n"
		"and_or\n"
		"end\n",
		run.m_sOutput);

	// The #ifdef chain takes each branch in turn.
	char const* const withA[] = {"-DA", nullptr};
	// Searching for two neighbouring lines shows that the chosen branch is followed directly by
	// the code after the chain, with no other branch between them.
	EXPECT_NE(std::string::npos, oPreprocess("main.gl.px", true, withA).m_sOutput.find("code_a\ncount_ok"));
	char const* const none[] = {"-DQUALITY=1", nullptr};
	// With neither A nor B defined the chain falls to its last branch, and QUALITY=1 turns
	// quality_high into quality_low.
	oSPreprocessed const low = oPreprocess("main.gl.px", true, none);
	EXPECT_NE(std::string::npos, low.m_sOutput.find("code_c\ncount_ok\nquality_low\n"));
	EXPECT_EQ(std::string::npos, low.m_sOutput.find("code_b"));
	// The runs above succeed although the same include is missing, so an include in an inactive
	// branch is not looked up. Defining both names makes it active.
	char const* const nested[] = {"-DNESTED_OUTER", "-DNESTED_INNER", nullptr};
	EXPECT_FALSE(oPreprocess("main.gl.px", true, nested).m_bResult); // the include is active now, and missing
}

// With line directives a compiler's line numbers are the files' own: every
// code line that does not follow its predecessor is numbered (source 0 the
// file opened, 1, 2, 3 its includes in the order met); passed-through
// directives and included text make the next line renumbered.
TEST(FilesPreprocessor, LineDirectivesNumberTheFilesOwnLines)
{
	char const* const arguments[] = {"-DQUALITY=2", "-DB=2", nullptr};
	oSPreprocessed const run = oPreprocess("main.gl.px", true, arguments, true);
	EXPECT_TRUE(run.m_bResult);
	EXPECT_EQ("#version 150\n"
			  "#extension GL_ARB_explicit_attrib_location : enable\n"
			  "#pragma optimize(on)\n"
			  "#line 1 1\ncommon_from_first\n"
			  "#line 2 2\nvec3 light;\n"
			  "#line 1 3\nin_lib_sub\n"
			  "#define COUNT 3\n"
			  "#define TABBED   7  \n"
			  "#define MUL(a,b) a*b\n"
			  "#line 11 0\nfloat x = 1.0; \n"
			  "#line 15 0\ncode_b\n"
			  "#line 20 0\ncount_ok\n"
			  "#line 23 0\nquality_high\n"
			  "#line 28 0\nnot_defined\n"
			  "#line 31 0\nand_or\n"
			  "#line 43 0\nend\n",
		run.m_sOutput);
}

TEST(FilesPreprocessor, WithoutFullProcessing)
{
	oSPreprocessed const run = oPreprocess("passthrough.gl", false);
	EXPECT_TRUE(run.m_bResult);
	// Both branches and their directives stay in the text, while the include is already replaced
	// by its contents.
	EXPECT_EQ("#version 150\n#ifdef A\na \n#else\nb\n#endif\ncommon_from_first\n", run.m_sOutput);
}

TEST(FilesPreprocessor, SinglePathForm)
{
	oCSourcePreprocessor preprocessor;
	// Starts with text in it to show that the result is appended and not assigned.
	oCTString<char> output("kept:");
	std::string const path = c_sShaders + "passthrough.gl";
	// No folder list is given here, only a full path, and the include in the file is still found.
	EXPECT_TRUE(preprocessor.OpenShaderFile(oCTStr<char>(path.c_str()), output, nullptr, true));
	EXPECT_STREQ("kept:#version 150\nb\ncommon_from_first\n", output.GetPtr());
	EXPECT_FALSE(preprocessor.OpenShaderFile(oCTStrLiteral<char>("/nonexistent/x.gl"), output, nullptr, true));
	EXPECT_STREQ("", preprocessor.GetErrors().GetPtr()); // a missing source is no error line
}

TEST(FilesPreprocessor, RefusedConditions)
{
	oSPreprocessed const run = oPreprocess("refused.gl", true);
	EXPECT_FALSE(run.m_bResult);
	// A refused condition does not end the run: the text after it is still produced, and the
	// failure shows only in the result and the error lines.
	EXPECT_EQ("#define LEVEL 2\nafter\n", run.m_sOutput);
	EXPECT_EQ(
		"Error : #if does not handle defined() function at defined(LEVEL)\n"
		"Error : #if does not handle parenthesis at LEVEL == 2)\n"
		"Error : Value cannot contain * / - ( ) at -1\n"
		"Error : Use #ifdef instead of #if for defines at LEVEL\n"
		"Error : #if does not references a value at   \n",
		run.m_sErrors);
	// Refused conditions still count as opened, so their #endif finds a partner and the depth
	// comes back to 0.
	EXPECT_EQ(0u, run.m_uDepth);
}

TEST(FilesPreprocessor, ConditionLanguage)
{
	oCSourcePreprocessor preprocessor;
	// Command line defines split at the equals sign, code defines at blanks, with the blanks
	// around the value dropped.
	preprocessor.ScanCmdLineDefine(oCTStrLiteral<char>("QUALITY=2"));
	preprocessor.ScanCmdLineDefine(oCTStrLiteral<char>("FLAG"));
	preprocessor.ScanCodeDefine(oCTStrLiteral<char>("  COUNT   3  "));
	// Asserted, not just expected, because the next line dereferences the pointer. FLAG has no
	// value and is still found, so defined and empty differs from undefined.
	ASSERT_NE(nullptr, preprocessor.FindDefine(oCTStrLiteral<char>("FLAG")));
	EXPECT_TRUE(preprocessor.FindDefine(oCTStrLiteral<char>("FLAG"))->IsEmpty());
	EXPECT_STREQ("3", preprocessor.FindDefine(oCTStrLiteral<char>("COUNT"))->GetPtr());
	// A second define of the same name replaces the first. The cases below rely on it: COUNT+1 is
	// 4+1 = 5, and COUNT+QUALITY is 4+2 = 6.
	preprocessor.ScanCodeDefine(oCTStrLiteral<char>("COUNT 4"));
	EXPECT_STREQ("4", preprocessor.FindDefine(oCTStrLiteral<char>("COUNT"))->GetPtr());

	struct
	{
		char const* m_szCondition;
		bool m_bExpected;
	} const cases[] = {
		{"QUALITY >= 2", true},
		{"QUALITY < 2", false},
		{"QUALITY > 1", true},
		{"QUALITY <= 1", false},
		{"QUALITY == 2", true},
		{"QUALITY != 2", false},
		{"COUNT+1 == 5", true},
		{"COUNT+QUALITY == 6", true},
		{"COUNT + 1 == 5", true}, // blanks around the plus signs do not matter
		{"1", true},
		{"0", false},
		{"UNKNOWN", false},
		{"0 || 1", true},
		{"1 && 0", false},
		{"1 && 1 && QUALITY == 2", true},
		{"0 || 0 || 2", true},
	};
	for (auto const& c : cases)
		EXPECT_EQ(c.m_bExpected, preprocessor.TestIfCondition(oCTStr<char>(c.m_szCondition))) << c.m_szCondition;
	// All cases share this preprocessor, so one check covers them together: none may add an error
	// line, not even the unknown name, which is simply false.
	EXPECT_STREQ("", preprocessor.GetErrors().GetPtr());

	// Names are replaced by their values and the sum comes back as text. A name without a define
	// comes back unchanged, and a division is refused with an error line instead of being worked
	// out.
	EXPECT_STREQ("6", preprocessor.DecodeValue(oCTStrLiteral<char>(" COUNT+QUALITY ")).GetPtr());
	EXPECT_STREQ("other", preprocessor.DecodeValue(oCTStrLiteral<char>("other")).GetPtr());
	EXPECT_STREQ("", preprocessor.DecodeValue(oCTStrLiteral<char>("4/2")).GetPtr());
	EXPECT_STREQ("Error : Value cannot contain * / - ( ) at 4/2\n", preprocessor.GetErrors().GetPtr());

	oCTStr<char> trimmed;
	oCSourcePreprocessor::TrimComment(oCTStrLiteral<char>(" \t x = 1; // c // d"), trimmed);
	// The cut is at the first pair of slashes. Leading blanks go, but the one before the comment
	// stays, which is why golden lines such as the float one end in a blank.
	EXPECT_TRUE(trimmed.Equals(oCTStrLiteral<char>("x = 1; ")));
	oCSourcePreprocessor::TrimComment(oCTStrLiteral<char>("  // only"), trimmed);
	EXPECT_TRUE(trimmed.IsEmpty());
}

TEST(FilesPreprocessor, BrokenSources)
{
	// An include cycle stops at the depth limit with an error line.
	oSPreprocessed const cycle = oPreprocess("cycle.gl", true);
	EXPECT_FALSE(cycle.m_bResult);
	// Only the innermost level writes an error line. The levels above pass the failure on without
	// adding their own, so the log does not grow with the depth.
	EXPECT_EQ("Error : #include nested too deeply (an include cycle?) at cycle.gl\n", cycle.m_sErrors);
	EXPECT_EQ(oCSourcePreprocessor::c_uMaxIncludeDepth * 7, cycle.m_sOutput.size()); // "before\n" per level

	// Includes stay inside the include folders.
	oSPreprocessed const escape = oPreprocess("escape.gl", true);
	EXPECT_FALSE(escape.m_bResult);
	EXPECT_EQ("", escape.m_sOutput);
	EXPECT_EQ("Error : #include outside the include folders at ../Outside/secret.gl\n", escape.m_sErrors);
	// Run without full processing, which shows that the folder check applies in that mode too.
	oSPreprocessed const absolute = oPreprocess("escape_abs.gl", false);
	EXPECT_FALSE(absolute.m_bResult);
	EXPECT_EQ("Error : #include outside the include folders at /etc/hostname\n", absolute.m_sErrors);

	// Stray #endif, #else and #elif are error lines, not reads past the stack.
	oSPreprocessed const stray = oPreprocess("stray.gl", true);
	EXPECT_FALSE(stray.m_bResult);
	// The text around the stray directives still comes out, so one run can report all three
	// mistakes.
	EXPECT_EQ("a\nb\n", stray.m_sOutput);
	EXPECT_EQ("Error : #endif without #if at endif\nError : #else without #if at else\nError : #elif without #if at elif X == 1\n", stray.m_sErrors);

	// A byte-order mark fails without an error line.
	oSPreprocessed const bom = oPreprocess("bom.gl", true);
	EXPECT_FALSE(bom.m_bResult);
	EXPECT_EQ("", bom.m_sErrors);

	// A second blank after "include" keeps the opening quote: not found.
	oSPreprocessed const spaced = oPreprocess("spaced_include.gl", true);
	EXPECT_FALSE(spaced.m_bResult);
	// The quote in the message is part of the name that was searched for, which explains why a
	// file that exists is reported as not found.
	EXPECT_EQ("Error : #include file not found at \"common.gl\n", spaced.m_sErrors);

	// A name written with another case is still found.
	oSPreprocessed const cased = oPreprocess("case.gl", true);
	EXPECT_TRUE(cased.m_bResult);
	EXPECT_EQ("in_lib_sub\n", cased.m_sOutput);

	EXPECT_FALSE(oPreprocess("no_such_file.gl", true).m_bResult);
}
