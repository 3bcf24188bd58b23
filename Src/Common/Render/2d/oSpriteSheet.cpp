#include "Render/2d/oSpriteSheet.h"

#include "Files/oConfigFile.h"
#include "Files/oFile.h"
#include "Kernel/Runtime/oConsole.h"
#include "Resource/oArchive.h"

oCTLibrary<oCSpriteSheet> g_oSpriteSheetLibrary(true);

void oCSpriteSheet::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Game Stream"));
	oIResource::RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.ini"));
}
oREGISTER_CLASS(oCSpriteSheet)

oCSpriteSheet::~oCSpriteSheet() = default;

oCTResourcePtr<oCSpriteSheet> oCSpriteSheet::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oSpriteSheetLibrary.Request(ref, request);
}

void oCSpriteSheet::ApplySettings(oCSpriteAnimDef& def) const
{
	if (def.m_sName.IsEmpty())
		return;
	for (auto it = m_oAnimations.begin(); !it.IsEnd(); ++it)
		if (it->first.Equals(def.m_sName))
		{
			def.m_iStart = it->second.m_iStart;
			def.m_iEnd = it->second.m_iEnd;
			return;
		}
}

bool oCSpriteSheet::LoadFromEntry()
{
	oCTString<char> const& path = GetArchiveEntry().GetSourcePath();
	// The INI reader answers a file it cannot open like one without the
	// keys: read it once here so that such a file is an error, not an
	// empty sheet.
	oCTString<char> text;
	oCConfigFile file;
	if (path.IsEmpty() || !oGetTextFileContent(path, text) || !file.Open(path))
	{
		oReportError("SpriteSheet", "'%s' cannot be read: no animation ranges from it", GetArchiveEntry().GetPath().GetPtr());
		return false;
	}
	m_sPath = path;
	oCTStr<char> const section(c_szSection);
	for (unsigned n = 0;; ++n)
	{
		oCTString<char> key, name;
		key.AddPrint("Anim%uName", n);
		if (!file.ReadString(section, key, name))
			break;
		int start = 0, end = 0;
		key.Clear();
		key.AddPrint("Anim%uStart", n);
		if (!file.ReadInt(section, key, start))
			start = 0;
		key.Clear();
		key.AddPrint("Anim%uEnd", n);
		if (!file.ReadInt(section, key, end))
			end = 0;
		// Added even when the name is there already: the first one applies.
		oCSpriteAnimDef& def = m_oAnimations._Add(name);
		def.m_sName = name;
		def.m_iStart = start;
		def.m_iEnd = end;
	}
	file.Close();
	return true;
}

void oCSpriteSheet::LoadDefault()
{
	oIResource::LoadDefault();
	m_sPath.Clear();
}

void oCSpriteSheet::Unload()
{
	m_sPath.Clear();
	m_oAnimations.Clear();
	oIResource::Unload();
}
