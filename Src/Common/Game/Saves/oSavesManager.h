#pragma once
// Save files: the envelope that wraps one saved object, and the manager that
// moves the envelopes between memory and disk.
//
// oCSaveHelper binds one serializable object to one file,
// "<save-game folder><game's short name>/<prefix><name>.ob", and keeps the
// file's bytes in memory (its image). The image is the binary object format
// holding, after its header, the envelope version (1), the CRC-32 of every
// byte after that field, and the object:
//
//     oCSaveHelper helper;
//     helper.Initialize(profile, "PlayerProfile", "");   // the folder made
//     g_oSavesMgr.StartSaving(helper, 0.f);               // written now
//     ...
//     g_oSavesMgr.StartLoading(helper);                   // read and decoded
//     if (helper.IsFileExists()) ...                      // read whole and sound
//
// A file is never written in place: the image goes to a temporary file that
// replaces the save only once it is wholly on disk, so a failed or cut write
// leaves the previous save as it was. A decode checks the version and the
// CRC before it touches the object: a damaged file leaves it untouched (a
// failure inside a payload that passed the CRC may leave fields read so
// far, so callers reset their objects after a failed load). Files of a
// binary format before 1.16 have no envelope and are read straight.
//
// oCSavesManager (one instance, g_oSavesMgr) runs one load, save or delete
// of a list of helpers at a time and reports each start and end on its
// signals (subscribe before starting: an operation without delay ends
// inside its start call). A save or delete may wait a delay in seconds,
// counted down by Update, which the root state calls once a frame.
//
// Main thread only.

#include "Files/oStream.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oString.h"

struct oSTime;
class oISerializable;

// The extension of binary save files, and the name of the settings file.
extern oCTStr<char> const c_sGameSaveBinaryFileExt;
extern oCTStr<char> const c_sDefaultSettingsSaveFileName;

class oCSaveHelper
{
public:
	static constexpr unsigned c_uEnvelopeVersion = 1;

	oCSaveHelper() = default;
	oCSaveHelper(oCSaveHelper const&) = delete;
	oCSaveHelper& operator=(oCSaveHelper const&) = delete;

	// Binds the object (not owned: it must outlive the binding), notes
	// whether its file exists and creates the file's folder.
	void Initialize(oISerializable& object, oCTStr<char> const& name, oCTStr<char> const& prefix);
	void Terminate();
	bool IsInitialized() const { return m_sName.IsNotEmpty(); }
	void GetFullFilePath(oCTString<char>& out) const;
	oISerializable* GetSerializable() const { return m_pObject; }
	// The file existed at Initialize, or was last read whole and sound, or
	// last written.
	bool IsFileExists() const { return m_bFileExists; }
	oCMemoryBinaryStream& GrabImage() { return m_oImage; }

	// The object encoded into the image (emptied first).
	bool SaveToBinaryStream();
	// The image decoded into the object; false for an empty image.
	bool LoadFromBinaryStream();
	static bool SaveObjectToBinaryStream(oISerializable& object, oCMemoryBinaryStream& stream);
	// From the stream's beginning; false (the object untouched) on a bad
	// header, envelope version or CRC.
	static bool LoadObjectFromBinaryStream(oISerializable& object, oCMemoryBinaryStream& stream);

	// The saves manager's steps, in the order it takes them.
	void _OnLoadingStart();
	// False, and nothing started, when the object does not encode.
	bool _OnSavingStart();
	void _OnDeletingStart();
	void _OnLoadingCompleted(bool read);
	void _OnSavingCompleted(bool written);
	void _OnDeletingCompleted(bool deleted);

private:
	oCTString<char> m_sPrefix;
	oCTString<char> m_sName;
	oCMemoryBinaryStream m_oImage;
	oISerializable* m_pObject = nullptr; // not owned
	bool m_bFileExists = false;
};

class oCSavesManager
{
public:
	enum EState : unsigned
	{
		Idle = 0,
		Started = 1,
		Running = 2,
		Failed = 3,
	};
	enum EAction : unsigned
	{
		Load = 0,
		Save = 1,
		Delete = 2,
		None = 3,
	};

	void Initialize() { m_bInitialized = true; }
	void Terminate() { m_bInitialized = false; }
	bool IsInitialized() const { return m_bInitialized; }
	// Reports a failed encoding, then counts a delayed start down.
	void Update(oSTime const& time);

	void StartLoading(oCSaveHelper& helper);
	void StartLoading(oCTVector<oCSaveHelper*> const& helpers);
	// After delay seconds (at once for 0 or less).
	void StartSaving(oCSaveHelper& helper, float delay);
	void StartSaving(oCTVector<oCSaveHelper*> const& helpers, float delay);
	void StartDeleting(oCSaveHelper& helper, float delay);
	void StartDeleting(oCTVector<oCSaveHelper*> const& helpers, float delay);

	bool IsAvailable() const { return m_eSavingState == Idle && m_eLoadingState == Idle; }
	bool IsLoadingCompleted() const { return m_eLoadingState == Running || m_eLoadingState == Failed; }
	EState GetLoadingState() const { return m_eLoadingState; }
	EState GetSavingState() const { return m_eSavingState; }

	// Each carries true (started) or whether the operation succeeded.
	oCTCallSafeSignal1<bool> m_oOnLoadStarted;
	oCTCallSafeSignal1<bool> m_oOnSaveStarted;
	oCTCallSafeSignal1<bool> m_oOnDeleteStarted;
	oCTCallSafeSignal1<bool> m_oOnLoadCompleted;
	oCTCallSafeSignal1<bool> m_oOnSaveCompleted;
	oCTCallSafeSignal1<bool> m_oOnDeleteCompleted;

private:
	void _StartSaving();
	void _StartDeleting();
	void _EndSaving(bool save, bool ok);

	bool m_bInitialized = false;
	bool m_bDelayArmed = false;
	EState m_eSavingState = Idle;
	EState m_eLoadingState = Idle;
	EState m_ePendingSaveResult = Idle;
	EAction m_eCurrentAction = None;
	float m_fRemainingDelay = 0.f;
	oCTVector<oCSaveHelper*> m_apHelpers; // not owned
};

extern oCSavesManager g_oSavesMgr;
