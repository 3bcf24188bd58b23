#pragma once
// Program entry and kernel start-up: the launch arguments (oCCommandLine),
// the abstract application whose Initialize / RunUntilMustTerminate /
// Terminate drive the whole run, and the kernel's own start and stop.

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oStr.h"

template <class T, class A, unsigned N> class oCTVector;
class oCBasicAllocator;

// The launch arguments, program path included. The table borrows the
// process's argument strings (and any text given to Add): nothing is copied,
// and the caller keeps the text alive.
class oCCommandLine : public oCTSingleton<oCCommandLine>
{
public:
	static constexpr unsigned int c_uMaxArguments = 12;

	oCCommandLine();
	oCCommandLine(int argc, char const* const* argv);
	~oCCommandLine();
	oCCommandLine(oCCommandLine const&) = delete;
	oCCommandLine& operator=(oCCommandLine const&) = delete;

	// Arguments beyond the table's 12 slots are ignored.
	void Build(int argc, char const* const* argv);
	unsigned int GetCount() const { return m_uCount; }
	oCTStr<char> operator[](unsigned int index) const;

	// An argument equal to sw or starting with sw followed by '='; a switch
	// that itself ends with '=' matches any argument starting with it.
	// Case-sensitive; the program path takes part.
	bool Has(oCTStr<char> const& sw) const;
	// The text after sw in the first argument starting with it; null when none.
	char const* FindValue(oCTStr<char> const& sw) const;
	void FindAllValues(oCTStr<char> const& sw, oCTVector<char const*, oCBasicAllocator, 0>& out) const;
	// Nothing after sw: true; "=n..." or "=N...": false; any other "=...": true;
	// anything else after sw does not decide. No deciding argument: def.
	bool FindYesNoValue(oCTStr<char> const& sw, bool def) const;
	// Stores the pointer in the next slot and returns the new count; a full
	// table keeps its count and ignores the argument.
	unsigned int Add(oCTStr<char> const& arg);

private:
	unsigned int m_uCount;
	char const* m_apArguments[c_uMaxArguments];
};

// The program's application object: one instance, built during static
// initialisation by the program (subclasses override the virtual slots and
// call the base Initialize, Terminate and Run).
class oIApplication : public oCTSingleton<oIApplication>
{
public:
	oIApplication();
	virtual ~oIApplication();
	oIApplication(oIApplication const&) = delete;
	oIApplication& operator=(oIApplication const&) = delete;

	virtual bool IsKind(unsigned int kind) const { return kind == 0; }
	// An empty name becomes "Zentrik application".
	virtual void SetName(oCTStr<char> const& name);
	// Kernel start-up (every start-up hook), then the pre-main-loop step.
	virtual void Initialize();
	// Kernel shut-down (every started hook, in reverse).
	virtual void Terminate();
	virtual void Run();
	virtual bool MustTerminate() const { return true; }
	virtual void OnLowMemory() {}

	oCTStr<char> GetName() const;
	// Asks MustTerminate before each Run, the first included.
	void RunUntilMustTerminate();
	bool IsInitialized() const { return m_bInitialized; }
	oCCommandLine& GrabCommandLine() { return m_oCommandLine; }
	oCCommandLine const& GetCommandLine() const { return m_oCommandLine; }

private:
	oCCommandLine m_oCommandLine;
	bool m_bInitialized;
};

// Kernel start-up: records the main thread, reads the launch switches, sorts
// and starts every hook; "-crash" then ends the process with a failure status.
void oKernelMainInit();
// Stops every started hook in reverse order.
void oKernelMainTerminate();
// Start-up, the call (when given; its result is returned, else 0), shut-down:
// the entry used where no application object drives the run.
int oKernelMain(int argc, char const* const* argv, oCTCall0<int> const& call);
