#pragma once
// oCAudioBankFile: the resource of an event bank's source ("*.banksrc", the
// text format of AudioRuntime/oAudioEvents.h). TarnCook cooks each source into
// the binary bank the event system loads; the cooked file lives in the
// "_Cooking/" tree, never beside the source.
//
// A bank set names its banks by their bank name, "Master.bank", relative to
// its own folder. FindCooked turns such a path into the file to load: the
// source "Master.banksrc" in the same folder is looked up among the archives'
// entries and its cooked file is given. A path to an existing file that is
// not a source is given unchanged (a bank placed there by hand).
//
//     oCTString<char> file;
//     if (oCAudioBankFile::FindCooked(oCTStrLiteral<char>("TarnResources/Sounds/Master.bank"), file))
//         eventSystem->LoadBankFile(file.GetPtr(), bank);

#include "Resource/oLibrary.h"

inline constexpr oCTStrLiteral<char> c_sAudioBankExtension(".bank");
inline constexpr oCTStrLiteral<char> c_sAudioBankSourceExtension(".banksrc");

class oCAudioBankFile : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCAudioBankFile, oIResource, 8821)
public:
	oCAudioBankFile() = default;

	bool UsesCooking() const override { return true; }
	// Banks are loaded by the event system from the cooked path; the resource
	// only remembers it.
	bool LoadFromCooking(oCTStr<char> const& path) override;
	void Unload() override;
	oCTString<char> const& GetCookedPath() const { return m_sCookedPath; }

	// False when neither a cooked bank nor a bank file is found for the path.
	static bool FindCooked(oCTStr<char> const& bankPath, oCTString<char>& out);

	oCTString<char> m_sCookedPath;
};
