#pragma once
// oCGameStream: the resource a reference to a "*.level.ot" file loads. It
// holds the file's path and, normally, the whole level already converted to
// the binary object format, so that every build of the level (each time the
// streamer or a prefab adds it to a scene) reads compact bytes from memory
// instead of parsing text:
//
//     oCTResourcePtr<oCGameStream> stream = oCGameStream::Request(ref, oCRscRequest::Default);
//     scene.LoadLevel(game, level, stream, true);   // reads the converted bytes
//
// Levels are cooked: the build's TarnCook parses each level file once
// (LoadFromEntry) and stores the stream's cooked form, which the library
// reads back. A request with the never-cooked bit (0x8) keeps the path only
// and each build of the level parses the text file.
//
// Cooked form: the resource part, the path, then (from class version 1.1)
// "BufferLen" and that many converted bytes. A length larger than what the
// file still holds is refused before anything is sized.
//
// Main thread only.

#include "Files/oStream.h"
#include "Resource/oLibrary.h"

class oCGameStream : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCGameStream, oIResource, 0x014C31BF)
public:
	static constexpr char const* c_sFileExtensions = "*.level.ot";

	oCGameStream() = default;

	// Through the global game-stream library; null when it has none.
	static oCTResourcePtr<oCGameStream> Request(oCResourceRef const& ref, oCRscRequest const& request);

	bool Serialize(oISerializer& s) override;
	// Adds the converted bytes to ram.
	void EstimateMemorySize(unsigned long& ram, unsigned long& vram) const override;
	// Parses the entry's text file once and keeps it converted (path only
	// with the never-cooked bit). False when the text does not load.
	bool LoadFromEntry() override;
	void LoadDefault() override;
	void Unload() override;
	bool UsesCooking() const override { return true; }

	// The entry's full path; empty when unloaded or default-loaded.
	oCTString<char> const& GetPath() const { return m_sPath; }
	bool HasConvertedLevel() const { return m_oConverted.GetLength() != 0; }
	oCMemoryBinaryStream& GrabConvertedLevel() { return m_oConverted; }
	oCMemoryBinaryStream const& GetConvertedLevel() const { return m_oConverted; }
	// The stream of a file path, loaded from the entry now (what the cooker
	// stores); false when the text does not load.
	bool _LoadFromFile(oCTStr<char> const& path, bool neverCooked);
	// The path a cooked stream keeps: relative to the resource root, so that
	// the cooked bytes do not depend on where they were cooked.
	void _SetCookedPath(oCTStr<char> const& path) { m_sPath = path; }

	// How many times a level text file was parsed for game streams (their
	// loads and the builds of never-cooked levels), for tests and reports.
	static unsigned GetTextParseCount() { return ms_uTextParses; }
	static void _CountTextParse() { ++ms_uTextParses; }

private:
	oCTString<char> m_sPath;
	oCMemoryBinaryStream m_oConverted;
	static inline unsigned ms_uTextParses = 0;
};

extern oCTLibrary<oCGameStream> g_oGameStreamLibrary;
