/*
 * Answers level logic with values read when the game starts: an entry of a configuration file, or
 * the text following a command-line argument. GameStart does the reading and stores one string;
 * the script methods only compare that string, so later changes to the file are not seen until the
 * next start. For the file entry an empty string stands for nothing read, while the argument uses
 * a marker text, since an argument may be present with nothing after it.
 */
#include "Game/Probes/oConfigProbesGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Files/oConfigFile.h"
#include "Files/oFileOpen.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"
#include "Serialization/oSerializer.h"

namespace
{
	constexpr char const* c_szProbeIcon = "Editor/Icon/16-file-page.png";

	// The first argument that is the name alone or the name followed by '='
	// (a name that ends with '=' takes any argument that starts with it):
	// the text after the name; null when none.
	char const* FindArgumentValue(oCCommandLine const& line, oCTStr<char> const& name)
	{
		// An empty name would match every argument, and the index below would wrap around.
		if (name.IsEmpty())
			return nullptr;
		// Example with the argument "-dev=1": the name "-dev" returns "=1", with the sign kept,
		// and the name "-dev=" returns "1". For "-devx" the name "-dev" leaves "x", so the search
		// goes on.
		bool const delimited = name[name.GetLength() - 1] == '=';
		for (unsigned i = 0; i < line.GetCount(); ++i)
		{
			oCTStr<char> const arg = line[i];
			if (arg.GetLength() < name.GetLength() || !oCTStr<char>(arg.GetPtr(), name.GetLength()).Equals(name))
				continue;
			// Points into the argument itself, not to a copy. The test below reads the character
			// after the name, so the argument has to end with a zero.
			char const* rest = arg.GetPtr() + name.GetLength();
			if (delimited || *rest == 0 || *rest == '=')
				return rest;
		}
		return nullptr;
	}
} // namespace

// --- configuration entry ------------------------------------------------------------------------

void oCConfigFileEntryGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Config file entry");
	meta.SetVersion(oCVersion(1, 0));
	oSGoClassIcon::Set(meta, c_szProbeIcon);
	oREGISTER_ATTRIBUTE(meta, oCConfigFileEntryGo, m_sFileName, 140872324);
	oREGISTER_ATTRIBUTE(meta, oCConfigFileEntryGo, m_sSection, 140872325);
	oREGISTER_ATTRIBUTE(meta, oCConfigFileEntryGo, m_sEntry, 140872326);
	oREGISTER_ATTRIBUTE(meta, oCConfigFileEntryGo, m_sExpectedValue, 140872327);
	oREGISTER_METHOD(meta, oCConfigFileEntryGo, Sc_HasExpectedValue, 140872328);
	oREGISTER_METHOD(meta, oCConfigFileEntryGo, Sc_HasNotExpectedValue, 140872329);
}
oREGISTER_CLASS(oCConfigFileEntryGo)

bool oCConfigFileEntryGo::Serialize(oISerializer& s)
{
	// Stops at the first field that fails. The order is the stored format and no version gate
	// protects it, so moving a field breaks existing files.
	return oIImmaterialGo::Serialize(s) && s.Serialize(m_sFileName, nullptr) && s.Serialize(m_sSection, nullptr) &&
		   s.Serialize(m_sEntry, nullptr) && s.Serialize(m_sExpectedValue, nullptr);
}

void oCConfigFileEntryGo::BuildShortName(oCTString<char>& out) const
{
	// The label needs both parts, for example "Video-Mode"; otherwise the base class names the
	// object.
	if (m_sSection.IsEmpty() || m_sEntry.IsEmpty())
	{
		oIImmaterialGo::BuildShortName(out);
		return;
	}
	out += m_sSection;
	out += "-";
	out += m_sEntry;
}

void oCConfigFileEntryGo::GameStart()
{
	oIImmaterialGo::GameStart();
	// Cleared first so that each early return below leaves no value from a previous start.
	m_sReadValue.Clear();
	// The entry name is not part of this test.
	if (m_sFileName.IsEmpty() || m_sSection.IsEmpty() || m_sExpectedValue.IsEmpty())
		return;
	// A level names a file under the resource root, never elsewhere.
	if (!oResourceIsSafeRelativePath(m_sFileName))
	{
		oReportError("Game", "Config file entry %s: \"%s\" is not a relative path inside the resources; nothing is read", GetGoName().GetPtr(),
			m_sFileName.GetPtr());
		return;
	}
	oCTString<char> path(GetArchiveManagerResourceRootDirectory());
	path += m_sFileName;
	// A found entry ends the start here. The read test further down is reached only when Open
	// succeeded and ReadString found nothing.
	oCConfigFile file;
	if (!file.Open(path) || file.ReadString(m_sSection, m_sEntry, m_sReadValue))
		return;
	// A missing entry is quiet; a file that cannot be read (a folder, no
	// rights) is not.
	oFileHandle handle = nullptr;
	char byte = 0;
	std::uint64_t count = 0;
	// The read is tried only after a successful open. The result is the return value alone;
	// neither the byte nor the count is looked at.
	bool const readable = oFile::OpenFile(handle, path.GetPtr(), oCFileOpen::TextReadExisting) && oFile::ReadFileAvailable(handle, &byte, 1, count);
	oFile::CloseFile(handle);
	if (!readable)
		oReportError("Game", "Config file entry %s: \"%s\" cannot be read", GetGoName().GetPtr(), path.GetPtr());
}

// --- command-line argument ----------------------------------------------------------------------------

void oCCommandLineArgGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Command line argument");
	meta.SetVersion(oCVersion(1, 0));
	oSGoClassIcon::Set(meta, c_szProbeIcon);
	oREGISTER_ATTRIBUTE(meta, oCCommandLineArgGo, m_sArgName, 140872317)
	->SetLabel("Argument name (matches the argument alone or followed by \"=\"; a name ending with \"=\" takes any value)");
	oREGISTER_ATTRIBUTE(meta, oCCommandLineArgGo, m_sArgExpectedValue, 140872318);
	oREGISTER_METHOD(meta, oCCommandLineArgGo, Sc_IsInCommandLine, 140872319);
	oREGISTER_METHOD(meta, oCCommandLineArgGo, Sc_HasExpectedValue, 140872320);
	oREGISTER_METHOD(meta, oCCommandLineArgGo, Sc_HasNotExpectedValue, 140872321);
	oREGISTER_METHOD(meta, oCCommandLineArgGo, Sc_IsNotInCommandLine, 140872322);
}
oREGISTER_CLASS(oCCommandLineArgGo)

bool oCCommandLineArgGo::Serialize(oISerializer& s)
{
	// The argument name is stored before its expected value, and loading relies on that order.
	return oIImmaterialGo::Serialize(s) && s.Serialize(m_sArgName, nullptr) && s.Serialize(m_sArgExpectedValue, nullptr);
}

void oCCommandLineArgGo::BuildShortName(oCTString<char>& out) const
{
	if (m_sArgName.IsEmpty())
	{
		oIImmaterialGo::BuildShortName(out);
		return;
	}
	out += m_sArgName;
	out += "=";
	out += m_sArgExpectedValue;
}

void oCCommandLineArgGo::GameStart()
{
	oIImmaterialGo::GameStart();
	// Without a command-line object the argument counts as not found.
	oCCommandLine const* line = oCCommandLine::GetSingleton();
	char const* value = line ? FindArgumentValue(*line, m_sArgName) : nullptr;
	// Keeps "absent" apart from "present but bare": for the name "-dev", the argument "-dev"
	// stores an empty string and counts as in the command line, while a missing one stores
	// c_szNotFound.
	m_sFoundValue = value ? value : c_szNotFound;
}
