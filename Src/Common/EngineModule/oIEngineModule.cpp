/*
 * Passes configuration changes from the engine's signal to a module in two steps, first to the
 * parts subscribed on its own signal, then to its virtual hook.
 */
#include "EngineModule/oIEngineModule.h"

#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Strings/oString.h"

oIEngineModule::~oIEngineModule() { m_oConfigSignal.Clear(); }

void oIEngineModule::PreInitialize(oCConfigFile const& file, oCConfigFileSignal& engineSignal)
{
	m_pConfigFile = &file;
	engineSignal.Add(this, &oIEngineModule::_ConfigFileModified);
}

void oIEngineModule::_ConfigFileModified(oCConfigFile const& file)
{
	// Subscribers run first, so ConfigFileModified can count on them.
	m_oConfigSignal.Call(file);
	ConfigFileModified();
}

bool oIEngineModule::LoadDefaultDynamicModule(oCTStr<char> const& name)
{
	oCTString<char> path;
	oPlatform::GetExecutableDirectory(path);
	path += name;
	path += oCTStrLiteral<char>(".so");
	return oPlatform::LoadDynamicModule(path.GetPtr());
}
