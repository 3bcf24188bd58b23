/*
 * Exercises the console's colour escapes, the log, error and version tables, the assertion failure
 * path and the ordered list of assertion handlers. Colour output is captured in two ways: a forked
 * child writing to a pipe, and a temporary file set as the console's output. The console colours,
 * the failure function, silent mode, command line mode and the handler list are process-wide, so
 * the tests reset or restore them around their checks. Cases that end the process run as death
 * tests in a child.
 */
#include "Kernel/Runtime/oAssert.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Containers/oVector.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
	// Runs body in a child whose standard output is a pipe; returns the bytes.
	template <class F>
	std::string oConsoleCaptureThroughPipe(F body)
	{
		// fds[0] is the reading end, fds[1] the writing end.
		int fds[2];
		if (pipe(fds) != 0)
			return "<no pipe>";
		// Text still buffered at the fork would be copied into the child and flushed into the
		// pipe, ahead of what body prints.
		std::fflush(stdout);
		pid_t const child = fork();
		if (child == 0)
		{
			close(fds[0]);
			// Descriptor 1 now refers to the pipe, so the original writing descriptor can be
			// closed without cutting off the output.
			dup2(fds[1], 1);
			close(fds[1]);
			// The child inherits the parent's colour state. Resetting it makes the captured bytes
			// independent of whichever tests ran earlier.
			oConsole::_Reset();
			body();
			// _exit skips stdio flushing and exit handlers. The flush must therefore come first,
			// and the child never returns into the test runner.
			std::fflush(stdout);
			_exit(0);
		}
		// The parent has to drop its own writing end, or read would never report end of file and
		// the loop below would hang.
		close(fds[1]);
		std::string bytes;
		char buffer[256];
		// A read may deliver only part of the output, so pieces are appended until read gives 0 at
		// end of file or a negative error. Draining comes before waitpid because a child blocked
		// on a full pipe could not exit.
		for (ssize_t n; (n = read(fds[0], buffer, sizeof(buffer))) > 0;)
			bytes.append(buffer, size_t(n));
		close(fds[0]);
		int status = 0;
		waitpid(child, &status, 0);
		return bytes;
	}

	// Counts calls of the two functions below that increment it. FailureDispatch zeroes it once
	// and then expects running totals.
	int s_iConsoleTestCalls = 0;
	bool oConsoleTestAnswerTrue(oCAssertParam const&)
	{
		++s_iConsoleTestCalls;
		return true;
	}
	bool oConsoleTestAnswerFalse(oCAssertParam const&)
	{
		return false;
	}
	// A failure function that itself fails, as a broken message box would.
	bool oConsoleTestNested(oCAssertParam const&)
	{
		++s_iConsoleTestCalls;
		// The outer failure is still running here, so the inner one must be answered without
		// calling the installed function again. An Assertion gets false in that case.
		oCAssertParam inner("inner", "nested", 2, oAssertion::Assertion);
		EXPECT_TRUE(oAssertion::IsFailureRunning());
		EXPECT_FALSE(oAssertion::Failure(inner)); // answered as in silent mode, no recursion
		return true;
	}

	struct oSConsoleTestHandler : oIAssertionHandler
	{
		explicit oSConsoleTestHandler(std::int32_t priority) : oIAssertionHandler(priority) {}
		// HandlerOrder looks only at the links between handlers, so the answer given here plays no
		// part in it.
		bool OnAssertionFailed(oCAssertParam const&, oCTStr<char> const&, oCTStr<char> const&, oCTStr<char> const&) override { return true; }
	};
} // namespace

TEST(ConsoleAssert, ColoursThroughPipe)
{
	std::string const bytes = oConsoleCaptureThroughPipe([] {
		oConsole::Print(oCTStrLiteral<char>("a"));
		oConsole::Print(oCTStrLiteral<char>("b")); // same colours: no second escape
		oConsole::Print(oColors::Red, oCTStrLiteral<char>("c"));
		oConsole::Print(oCTStrLiteral<char>("d"));
		// This grey has no escape, so "e" appears in whatever colour the terminal already has.
		oConsole::PushForegroundColor(oCColor(0.3f, 0.3f, 0.3f));
		oConsole::Print(oCTStrLiteral<char>("e")); // not a console colour: no escape
		oConsole::PopForegroundColor();
		oConsole::PushBackgroundColor(oColors::Blue);
		oConsole::Print(oCTStrLiteral<char>("f"));
		oConsole::Print(oCTStrLiteral<char>("g"));
		// The foreground is still white, yet "h" gets the white escape again: a changed background
		// also makes the next Print write the foreground escape.
		oConsole::SetBackgroundColor(oColors::Red); // only the foreground escape is ever written
		oConsole::Print(oCTStrLiteral<char>("h"));
		oConsole::PushColors(oColors::Purple, oColors::Black);
		oConsole::Print(oCTStrLiteral<char>("i\n"));
		oConsole::PopColors();
	});
	// One literal per Print call, in order; a piece without an escape means that call wrote only
	// its text.
	EXPECT_EQ("\x1b[37ma"
			  "b"
			  "\x1b[31mc"
			  "\x1b[37md"
			  "e"
			  "\x1b[37mf"
			  "g"
			  "\x1b[37mh"
			  "\x1b[35mi\n",
		bytes);
}

TEST(ConsoleAssert, ColourStacks)
{
	oConsole::_Reset();
	// Five characters: the escape byte, the bracket, two digits and the final m. A colour outside
	// the console's set gives an empty text instead.
	EXPECT_EQ(5u, oConsole::GetAnsiEscapeSequence(oColors::Cyan).GetLength());
	EXPECT_TRUE(oConsole::GetAnsiEscapeSequence(oColors::Orange).IsEmpty());
	// The first colour is never popped.
	oConsole::PopForegroundColor();
	EXPECT_EQ(oColors::White.m_fG, oConsole::GetForegroundColor().m_fG);
	// Pushes beyond the stack are counted: the colour below comes back after
	// as many pops.
	for (unsigned i = 1; i < oConsole::c_uColorStackSize; ++i)
		oConsole::PushForegroundColor(oColors::Green);
	// The base colour takes one slot, so the size - 1 pushes above have filled the stack. These
	// two reds are only counted, and the current colour stays green, with a red component of 0.
	oConsole::PushForegroundColor(oColors::Red);
	oConsole::PushForegroundColor(oColors::Red);
	EXPECT_EQ(0.f, oConsole::GetForegroundColor().m_fR);
	// These two pops only use up the counted pushes. Green is still on top afterwards, and size -
	// 1 more pops are needed to reach the white base.
	oConsole::PopForegroundColor();
	oConsole::PopForegroundColor();
	EXPECT_EQ(1.f, oConsole::GetForegroundColor().m_fG);
	for (unsigned i = 1; i < oConsole::c_uColorStackSize; ++i)
		oConsole::PopForegroundColor();
	EXPECT_EQ(1.f, oConsole::GetForegroundColor().m_fR);
	EXPECT_EQ(0.f, oConsole::GetBackgroundColor().m_fA);
	oConsole::_Reset();
}

TEST(ConsoleAssert, Tables)
{
	// Equal prefix widths keep the message text of all levels in one column.
	for (int i = 0; i < oSLogLevel::Count; ++i)
		EXPECT_EQ(8u, oSLogLevel::GetPrefix(oSLogLevel::EType(i)).GetLength());
	EXPECT_STREQ("WARN *  ", oSLogLevel::GetPrefix(oSLogLevel::Warn).GetPtr());
	EXPECT_EQ(oSLogLevel::Warn, oSLogLevel::FindLevelFromLabel(oCTStrLiteral<char>("Warn")));
	// Labels are matched with case, and Count is the answer for a label that is not found.
	EXPECT_EQ(oSLogLevel::Count, oSLogLevel::FindLevelFromLabel(oCTStrLiteral<char>("warn")));
	EXPECT_EQ(1.f, oSLogLevel::GetColor(oSLogLevel::Debug).m_fB); // cyan
	EXPECT_EQ(0.f, oSLogLevel::GetColor(oSLogLevel::Fatal).m_fG); // red
	EXPECT_STREQ("\r\n", oSLogEndOfLine::GetText(oSLogEndOfLine::CrLf).GetPtr());
	EXPECT_TRUE(oSLogEndOfLine::GetText(oSLogEndOfLine::None).IsEmpty());

	// Error names carry this system's numbers.
	struct
	{
		// The expected texts spell out Linux numbers, so this table holds only where errno values
		// match them. Code 6 exercises the fallback name.
		int m_iCode;
		char const* m_szText;
	} const cases[] = {
		{ENOENT, "Errno = 2 : ENOENT"},
		{EAGAIN, "Errno = 11 : EAGAIN"},
		{ETIMEDOUT, "Errno = 110 : ETIMEDOUT"},
		{ENOTEMPTY, "Errno = 39 : ENOTEMPTY"},
		{6, "Errno = 6 : NO_STRING_FOR_THIS_ID"},
	};
	for (auto const& c : cases)
	{
		oCTString<char> text;
		oAddPrintErrno(text, c.m_iCode);
		EXPECT_STREQ(c.m_szText, text.GetPtr());
	}
	// Set directly before the call, since library calls in between may overwrite errno.
	errno = EACCES;
	EXPECT_STREQ("Errno = 13 : EACCES", oGetLastErrnoText().GetPtr());

	oCNamedErrno const table[] = {{4, oCTStrLiteral<char>("FOUR")}, {5, oCTStrLiteral<char>("FIVE")}};
	oCTBuffer<oCNamedErrno const> const buffer(table, 2);
	EXPECT_STREQ("5 : FIVE", oCNamedErrno::GetFormat(buffer, 5).GetPtr());
	// A code missing from the table keeps its number and gets the fallback text.
	EXPECT_STREQ("-1 : Unknown error code", oCNamedErrno::GetFormat(buffer, -1).GetPtr());
	// The answer is false even though code 4 is in the table.
	EXPECT_FALSE(oCNamedErrno::StartError(buffer, 4, "ctx"));

	EXPECT_EQ(65535, oCVersion::Latest.m_u16Minor);
	EXPECT_TRUE(oCVersion(1, 0) == oCVersion::ReflectionVersion);
	EXPECT_TRUE(oCVersion::Null < oCVersion::ReflectionVersion);
	EXPECT_STREQ("Warning", oAssertion::GetTypeLabel(oAssertion::Warning));
}

TEST(ConsoleAssert, FailureDispatch)
{
	oPlatform::SetCommandLineMode(true); // boxes go to standard error
	oCAssertParam warning("first", "second", 10, oAssertion::Warning);
	oCAssertParam assertion("x > 0", "file.cpp", 20, oAssertion::Assertion);
	// Without an installed function, the type decides: a warning answers true, an assertion false.
	EXPECT_TRUE(oAssertion::DefaultFailure(warning));
	EXPECT_FALSE(oAssertion::DefaultFailure(assertion));

	// Kept so that the end of the test can put it back; the function is shared by the whole
	// process.
	oAssertion::oTFailureFunction const previous = oAssertion::GetFailureFunction();
	oAssertion::SetFailureFunction(&oConsoleTestAnswerTrue);
	oAssertion::SetFailureFunction(nullptr); // refused
	EXPECT_EQ(&oConsoleTestAnswerTrue, oAssertion::GetFailureFunction());
	s_iConsoleTestCalls = 0;
	// The installed function's answer wins over the type: this assertion would get false from
	// DefaultFailure.
	EXPECT_TRUE(oAssertion::Failure(assertion));
	EXPECT_EQ(1, s_iConsoleTestCalls);
	// The running mark must be cleared on return, or the next failure would be taken for a nested
	// one.
	EXPECT_FALSE(oAssertion::IsFailureRunning());

	// A failure inside the failure function does not end the process.
	oAssertion::SetFailureFunction(&oConsoleTestNested);
	EXPECT_TRUE(oAssertion::Failure(assertion));
	// The count goes from 1 to 2. Had the inner failure called the installed function again, it
	// would be higher.
	EXPECT_EQ(2, s_iConsoleTestCalls);
	EXPECT_FALSE(oAssertion::IsFailureRunning());

	// Silent mode prints both texts and answers by type.
	std::FILE* capture = std::tmpfile();
	ASSERT_NE(nullptr, capture);
	// After a reset the first Print writes the white escape, which the expected text below starts
	// with.
	oConsole::_Reset();
	oConsole::_SetOutput(capture);
	oAssertion::SetSilent(true);
	EXPECT_TRUE(oAssertion::Failure(warning));
	EXPECT_FALSE(oAssertion::Failure(assertion));
	oAssertion::SetSilent(false);
	// The console must let go of the stream before fclose, or later prints would use a closed
	// file.
	oConsole::_SetOutput(nullptr);
	// A stream that was written needs a reposition or flush before it is read; rewind does this
	// and returns to the start.
	std::rewind(capture);
	char buffer[128] = {};
	// Reading one byte less than the size leaves the last zero in place, so the buffer stays a
	// terminated string.
	std::fread(buffer, 1, sizeof(buffer) - 1, capture);
	std::fclose(capture);
	EXPECT_STREQ("\x1b[37m"
				 "first\nsecond\nx > 0\nfile.cpp\n",
		buffer);
	// Still 2: silent mode answered both failures without calling the installed function.
	EXPECT_EQ(2, s_iConsoleTestCalls);

	// Named values are private copies, in order.
	{
		char value[] = "42";
		oCAssertParam param("a", "b", 1, oAssertion::Assertion);
		param.AddNode("n1", value);
		param.AddNode("n2", "v2");
		// The caller's array now reads "x2"; the node must still hold "42".
		value[0] = 'x';
		ASSERT_NE(nullptr, param.m_pFirstNode);
		EXPECT_STREQ("42", param.m_pFirstNode->m_szValue);
		ASSERT_NE(nullptr, param.m_pFirstNode->m_pNext);
		EXPECT_STREQ("n2", param.m_pFirstNode->m_pNext->m_szName);
	}

	// A trigger whose failure answers false ends the process with 1000 (the
	// parent sees its low eight bits).
	oAssertion::SetFailureFunction(&oConsoleTestAnswerFalse);
	// 1000 is 3 * 256 + 232, so the parent sees 232. EXPECT_EXIT runs the statement in a child,
	// which keeps this process alive.
	EXPECT_EXIT({ oCAssertTrigger trigger("x", "y", 3, oAssertion::Assertion); }, testing::ExitedWithCode(1000 & 0xFF), "");
	oAssertion::SetFailureFunction(&oConsoleTestAnswerTrue);
	{
		// With a true answer the trigger lets execution go on; reaching the next line is the
		// check.
		oCAssertTrigger trigger("x", "y", 3, oAssertion::Warning);
	}
	oAssertion::SetFailureFunction(previous);
	oPlatform::SetCommandLineMode(false);
}

TEST(ConsoleAssert, HandlerOrder)
{
	// The start-up hook may have registered the last handler; start clean.
	g_oLastAssertionHandler.Unregister();
	oSConsoleTestHandler high(10), a(5), b(5), c(5);
	// Registered in both orders, here and again below, to show that priority and not arrival puts
	// high in front.
	g_oLastAssertionHandler.Register();
	high.Register();
	EXPECT_EQ(&high, g_lAssertionHandlers.GetFirst());
	EXPECT_EQ(&g_oLastAssertionHandler, high.GetNext());
	high.Unregister();
	g_oLastAssertionHandler.Unregister();

	high.Register();
	g_oLastAssertionHandler.Register();
	EXPECT_EQ(&high, g_lAssertionHandlers.GetFirst());
	EXPECT_EQ(&g_oLastAssertionHandler, high.GetNext());
	high.Unregister();
	g_oLastAssertionHandler.Unregister();

	// A handler of equal priority goes directly behind the first one of that priority: a, then a
	// b, then a c b.
	a.Register();
	b.Register();
	c.Register();
	EXPECT_EQ(&a, g_lAssertionHandlers.GetFirst());
	EXPECT_EQ(&c, a.GetNext());
	EXPECT_EQ(&b, c.GetNext());
	EXPECT_EQ(nullptr, b.GetNext());
	// Removing the middle handler must join its neighbours, so a leads straight to b.
	c.Unregister();
	EXPECT_EQ(&b, a.GetNext());
	EXPECT_FALSE(c.IsRegistered());
	// The handlers live on this stack frame and must leave the global list before it ends.
	a.Unregister();
	b.Unregister();
	EXPECT_EQ(nullptr, g_lAssertionHandlers.GetFirst());
}

#if oDEV_ASSERTS
// Development asserts stop the process at a broken invariant, naming it.
TEST(ConsoleAssert, DevelopmentAssertsStopAtBrokenInvariants)
{
	struct oSListed : oCTNodeListNode<oSListed>
	{
	};
	struct Case
	{
		// Lambdas without captures convert to this plain function pointer.
		void (*m_pBreak)();
		// Matched as a regular expression against the child's standard error, which is why the
		// GetLength text stops before any parentheses.
		char const* m_szCondition;
	} const cases[] = {
		{[] {
			 oCTVector<int> v;
			 // One element, so index 0 is the only valid one.
			 v.Add();
			 (void)v[1]; // one past the end
		 },
			"i < m_uLength"},
		{[] {
			 oCTVector<int> v;
			 v.RemoveLast(); // nothing to remove
		 },
			"i <= m_uLength"},
		{[] { (void)oCTStrLiteral<char>("ab")[2]; }, "i < GetLength"}, // the terminator is not part of a view
		{[] {
			 oCTNodeList<oSListed> list, other;
			 oSListed node;
			 // The node records which list holds it, and Remove compares that record with the list
			 // it was called on.
			 other.InsertLast(&node);
			 list.Remove(&node); // not this list's
		 },
			"node.m_pList == this"},
	};
	// Each case dies in its own child process, so the loop reaches all of them.
	for (Case const& c : cases)
		EXPECT_DEATH(c.m_pBreak(), c.m_szCondition);
}
#endif
