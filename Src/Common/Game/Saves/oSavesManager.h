#pragma once
// The saves manager and the save envelope, as far as the game's start needs
// them: the manager is initialised when the game starts and terminated when
// it exits, the root state steps it once a frame (Update: nothing is
// pending until the saves context queues writes), and the envelope decodes
// one saved object from a stream.
//
//     oCMemoryBinaryStream stream;
//     if (stream.ReadFileContent(path, false) && oCSaveHelper::LoadObjectFromBinaryStream(profile, stream))
//         profile.ApplyLanguageSettings();
//
// Main thread only.

#include "Kernel/Strings/oString.h"

struct oSTime;
class oISerializable;
class oIReadBinaryStream;

// The extension of binary save files, and the name of the settings file.
extern oCTStr<char> const c_sGameSaveBinaryFileExt;
extern oCTStr<char> const c_sDefaultSettingsSaveFileName;

class oCSaveHelper
{
public:
	// Decodes one object from a save envelope; false when the envelope check
	// fails. No envelope is understood yet: always false, the object
	// untouched.
	static bool LoadObjectFromBinaryStream(oISerializable& object, oIReadBinaryStream& stream);
};

class oCSavesManager
{
public:
	void Initialize() { m_bInitialized = true; }
	void Terminate() { m_bInitialized = false; }
	bool IsInitialized() const { return m_bInitialized; }
	// The per-frame step; no save work is queued yet.
	void Update(oSTime const& time);

private:
	bool m_bInitialized = false;
};

extern oCSavesManager g_oSavesMgr;
