/*
 * Implements a text resource whose load only copies the source path of its archive entry, so a
 * missing or unreadable script is not noticed here.
 */
#include "Resource/oTextStream.h"

#include "Reflection/oMetaClass.h"
#include "Resource/oArchive.h"

oREGISTER_CLASS(oCTextStream)

oCTLibrary<oCTextStream> g_oScriptStreamLibrary(true);

void oCTextStream::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Text resource"));
	RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.gm"));
}

bool oCTextStream::LoadFromEntry()
{
	m_sText = GetArchiveEntry().GetSourcePath();
	return true;
}

void oCTextStream::LoadDefault()
{
	oIResource::LoadDefault();
	// The default stream has an empty text, which tells it from one loaded with a path.
	m_sText.Clear();
}

void oCTextStream::Unload()
{
	// The text goes before the base class unloads, the reverse of LoadDefault.
	m_sText.Clear();
	oIResource::Unload();
}

oCTResourcePtr<oCTextStream> oCTextStream::Request(oCResourceRef const& ref, oCRscRequest const& request)
{
	return g_oScriptStreamLibrary.Request(ref, request);
}
