#pragma once
// oIEngineModule: the base of every engine service (render, physics, 2D
// render, audio, input). Module objects are globals; constructing one puts it
// at the head of the global module list, so the engine, which copies the list
// from head to end when it starts the modules, sees them in the reverse of
// their construction order. The engine drives each module through
//
//     PreInitialize -> InitializeModule (+ ConfigFileModified)
//       -> LoadModuleResources -> FreeModuleResources -> TerminateModule
//
// A module answering true to _HackLoadAfter waits for graphics: the concrete
// engine initialises it once the main window and its context exist, without a
// ConfigFileModified call.
//
//     class oCMyModule : public oIEngineModule
//     {
//         oCTStr<char> GetName() const override { return oCTStrLiteral<char>("My"); }
//         void ConfigFileModified() override { GetConfigFile()->ReadUInt(...); }
//     };
//     oCMyModule g_oMyModule; // listed from here on
//
// This base lives below the engine itself so that the modules (input, UI, ...)
// need not see the engine; everything runs on the main thread.

#include "Files/oConfigFile.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oStr.h"

typedef oCTCallSignal1<oCConfigFile const&> oCConfigFileSignal;

class oIEngineModule : public oCTGlobalListNode<oIEngineModule, 0u>
{
public:
	oIEngineModule() = default;
	// Clears the module's own signal; the list node unlinks the module.
	virtual ~oIEngineModule();
	// Modules are unique globals: a copy would sit on the list twice.
	oIEngineModule(oIEngineModule const&) = delete;
	oIEngineModule& operator=(oIEngineModule const&) = delete;

	virtual void ConfigFileModified() {}
	virtual void InitializeModule() {}
	virtual void LoadModuleResources() {}
	virtual void FreeModuleResources() {}
	virtual void TerminateModule() {}
	virtual oCTStr<char> GetName() const = 0;
	virtual bool _HackLoadAfter() const { return false; }

	// Remembers the engine's configuration file and subscribes this module's
	// _ConfigFileModified to the engine's configuration-changed signal.
	void PreInitialize(oCConfigFile const& file, oCConfigFileSignal& engineSignal);
	// The module's own signal with the file, then ConfigFileModified.
	void _ConfigFileModified(oCConfigFile const& file);

	// Parts of a module subscribe here to hear configuration changes.
	oCConfigFileSignal& GrabModuleConfigSignal() { return m_oConfigSignal; }
	// Null until PreInitialize.
	oCConfigFile const* GetConfigFile() const { return m_pConfigFile; }

	// Loads <executable folder>/<name>.so (immediate binding, global symbols);
	// true when it loaded.
	static bool LoadDefaultDynamicModule(oCTStr<char> const& name);

private:
	oCConfigFileSignal m_oConfigSignal;
	oCConfigFile const* m_pConfigFile = nullptr;
};
