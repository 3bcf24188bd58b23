#pragma once
// oCTextStream: the resource of script text files ("*.gm"). Its text is the
// full path of the script's source file; scripts read the file themselves.

#include "Resource/oLibrary.h"

class oCTextStream : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCTextStream, oIResource, 22016548)
public:
	oCTextStream() = default;

	bool LoadFromEntry() override;
	void LoadDefault() override;
	void Unload() override;

	oCTString<char> const& GetText() const { return m_sText; }
	// Always a text stream: the default one for a reference no archive holds.
	static oCTResourcePtr<oCTextStream> Request(oCResourceRef const& ref, oCRscRequest const& request);

	oCTString<char> m_sText;
};

extern oCTLibrary<oCTextStream> g_oScriptStreamLibrary;
