/*
 * Stores the command line as a fixed table of borrowed pointers and drives the kernel through
 * start-up, run and shut-down. oKernelMainInit reads its switches from the command line singleton,
 * so that object has to be filled before the call; oKernelMain takes care of this. Start-up and
 * shut-down are two passes over the same global functions, called with true and then false. An
 * oIApplication wraps the same pair and aborts the process when its calls come out of order.
 */
#include "Kernel/Platform/oApplication.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Runtime/oThread.h"
#include "Kernel/Containers/oVector.h"

#include <cstdio>
#include <cstdlib>

namespace
{
	// Whether arg matches the switch: equal, or followed by '=', or the
	// switch itself ends with '=' and starts the argument.
	bool oCommandLineMatches(char const* arg, oCTStr<char> const& sw)
	{
		uint32_t n = sw.GetLength();
		// An empty switch would be a prefix of every argument, so it is refused. Once the first n
		// characters agree, arg[n] is at worst the terminator. "-dev" matches "-dev" and "-dev=1"
		// but not "-developer".
		if (n == 0 || strncmp(arg, sw.GetPtr(), n) != 0) return false;
		return sw.GetLast() == '=' || arg[n] == 0 || arg[n] == '=';
	}

	bool oCommandLineStartsWith(char const* arg, oCTStr<char> const& sw)
	{
		return strncmp(arg, sw.GetPtr(), sw.GetLength()) == 0;
	}
}

// --- command line ---------------------------------------------------------------

oCCommandLine::oCCommandLine() : m_uCount(0)
{
	for (char const*& a : m_apArguments) a = c_szaEmpty;
}

oCCommandLine::oCCommandLine(int argc, char const* const* argv) : oCCommandLine() { Build(argc, argv); }

oCCommandLine::~oCCommandLine() {}

void oCCommandLine::Build(int argc, char const* const* argv)
{
	unsigned int n = argc > 0 ? unsigned(argc) : 0u;
	if (n > c_uMaxArguments) n = c_uMaxArguments;
	// Unused slots are reset too, so a second Build leaves no pointer from the first. The text is
	// not copied, so argv must outlive this object.
	for (unsigned int i = 0; i < c_uMaxArguments; ++i) m_apArguments[i] = i < n && argv[i] != nullptr ? argv[i] : c_szaEmpty;
	m_uCount = n;
}

oCTStr<char> oCCommandLine::operator[](unsigned int index) const
{
	return index < m_uCount ? oCTStr<char>(m_apArguments[index]) : oCTStr<char>();
}

bool oCCommandLine::Has(oCTStr<char> const& sw) const
{
	for (unsigned int i = 0; i < m_uCount; ++i)
		if (oCommandLineMatches(m_apArguments[i], sw)) return true;
	return false;
}

char const* oCCommandLine::FindValue(oCTStr<char> const& sw) const
{
	// The first match wins and the result points into the argument: "-map=a" gives "a" for the
	// switch "-map=" but "=a" for "-map".
	for (unsigned int i = 0; i < m_uCount; ++i)
		if (oCommandLineStartsWith(m_apArguments[i], sw)) return m_apArguments[i] + sw.GetLength();
	return nullptr;
}

void oCCommandLine::FindAllValues(oCTStr<char> const& sw, oCTVector<char const*, oCBasicAllocator, 0>& out) const
{
	for (unsigned int i = 0; i < m_uCount; ++i)
		if (oCommandLineStartsWith(m_apArguments[i], sw)) out.AddCopy(m_apArguments[i] + sw.GetLength());
}

bool oCCommandLine::FindYesNoValue(oCTStr<char> const& sw, bool def) const
{
	for (unsigned int i = 0; i < m_uCount; ++i)
	{
		if (!oCommandLineStartsWith(m_apArguments[i], sw)) continue;
		char const* rest = m_apArguments[i] + sw.GetLength();
		if (rest[0] == 0) return true;
		// "-x=no" gives false, while "-x=" and "-x=0" give true. Any other character after the
		// switch belongs to a longer name, so the search goes on.
		if (rest[0] == '=') return !(rest[1] == 'n' || rest[1] == 'N');
	}
	return def;
}

unsigned int oCCommandLine::Add(oCTStr<char> const& arg)
{
	// Keeps only the pointer, so the string's buffer must outlive the table. When the table is
	// full the argument is dropped and the count returned is unchanged.
	if (m_uCount < c_uMaxArguments) m_apArguments[m_uCount++] = arg.GetPtr();
	return m_uCount;
}

// --- application ----------------------------------------------------------------

oIApplication::oIApplication() : m_bInitialized(false)
{
	oIApplication::SetName(oCTStr<char>());
}

oIApplication::~oIApplication()
{
	// Goes past SetName, which would turn the empty name into the default one.
	oPlatform::SetApplicationName(oCTStr<char>());
}

void oIApplication::SetName(oCTStr<char> const& name)
{
	oPlatform::SetApplicationName(name.IsEmpty() ? oCTStr<char>(oCTStrLiteral<char>("Zentrik application")) : name);
}

oCTStr<char> oIApplication::GetName() const { return oPlatform::GetApplicationName(); }

void oIApplication::Initialize()
{
	if (m_bInitialized)
	{
		fprintf(stderr, "oIApplication: initialised twice\n");
		abort();
	}
	oKernelMainInit();
	oMac::PreMainLoop();
	// Set only after both steps are done; Terminate clears it, so a later Initialize is accepted
	// again.
	m_bInitialized = true;
}

void oIApplication::Terminate()
{
	if (!m_bInitialized)
	{
		fprintf(stderr, "oIApplication: terminated while not initialised\n");
		abort();
	}
	oKernelMainTerminate();
	m_bInitialized = false;
}

// Does nothing beyond the state check, so RunUntilMustTerminate depends on MustTerminate alone to
// end.
void oIApplication::Run()
{
	if (!m_bInitialized)
	{
		fprintf(stderr, "oIApplication: run while not initialised\n");
		abort();
	}
}

void oIApplication::RunUntilMustTerminate()
{
	while (!MustTerminate()) Run();
}

// --- kernel -----------------------------------------------------------------------

void oKernelMainInit()
{
	// The calling thread becomes the main thread, before any hook can ask for it.
	oThread::SetMainId(oThread::GetLocalId());
	oCCommandLine const* cmd = oCCommandLine::GetSingleton();
	bool crash = false;
	if (cmd != nullptr)
	{
		// "-dev" wins when both switches are given; with neither, the launch mode is left as it
		// was.
		if (cmd->Has(oCTStrLiteral<char>("-dev")))
			oPlatform::SetLaunchMode(oPlatform::ELaunchMode::Development);
		else if (cmd->Has(oCTStrLiteral<char>("-demo")))
			oPlatform::SetLaunchMode(oPlatform::ELaunchMode::Demo);
		oPlatform::SetCommandLineMode(cmd->Has(oCTStrLiteral<char>("-cmdline")));
		crash = cmd->Has(oCTStrLiteral<char>("-crash"));
	}
	// Hooks are registered by static objects, whose order across source files is not fixed, so
	// they are sorted before the first pass.
	oCGlobalFunction::Sort();
	oCGlobalFunction::InvokeAll(true);
	if (crash)
	{
		// A deliberate crash for testing crash handling: nothing after
		// start-up runs, no hook is stopped.
		fflush(nullptr);
		// _Exit runs no atexit handlers or static destructors and need not flush streams, hence
		// the fflush before it.
		_Exit(EXIT_FAILURE);
	}
}

void oKernelMainTerminate() { oCGlobalFunction::InvokeAll(false); }

int oKernelMain(int argc, char const* const* argv, oCTCall0<int> const& call)
{
	auto run = [&]() {
		oKernelMainInit();
		// The result is held until the stop pass is over; an invalid call still gets a full start
		// and stop, and gives 0.
		int result = call.IsValid() ? call.Call() : 0;
		oKernelMainTerminate();
		return result;
	};
	if (oCCommandLine* cmd = oCCommandLine::GetSingleton())
	{
		// Replaces whatever the existing command line held, including arguments put there with
		// Add.
		cmd->Build(argc, argv);
		return run();
	}
	// Must stay in scope until run() returns, because start-up finds it through GetSingleton.
	oCCommandLine local(argc, argv); // registers itself for the run
	return run();
}
