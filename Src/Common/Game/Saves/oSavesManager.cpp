/*
 * Encodes one object into a checksummed memory image, decodes it back, and moves such images to
 * and from disk. An operation stores its helper list and state in the manager, runs each helper's
 * start hook, does the disk work, runs the completion hook that updates the helper's file flag,
 * and signals the result. Loads finish inside their start call; saves and deletes do too, unless a
 * delay is armed or an encoding fails, which leaves the end to Update. The helper list and current
 * action are shared by all three kinds of operation, so one has to end before the next starts.
 */
#include "Game/Saves/oSavesManager.h"

#include "Engine/App/oEngineApplication.h"
#include "Engine/App/oGame.h"
#include "Files/oFile.h"
#include "Files/oFileOpen.h"
#include "Kernel/Hashes/oChecksum.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Serialization/oBinarySerializer.h"
#include "Threading/oScheduler.h"

oCTStr<char> const c_sGameSaveBinaryFileExt = oCTStrLiteral<char>(".ob");
oCTStr<char> const c_sDefaultSettingsSaveFileName = oCTStrLiteral<char>("Settings");

oCSavesManager g_oSavesMgr;

namespace
{
	// The envelope came with this version of the binary format.
	constexpr uint16_t c_u16EnvelopeMinorVersion = 16;

	// With a stream of 100 bytes and from at 24, the CRC covers the last 76. With from at or past
	// the end it is the CRC of no bytes, and the test keeps the unsigned subtraction from
	// wrapping.
	uint32_t oSaveCrcFrom(oCMemoryBinaryStream const& stream, uint32_t from)
	{
		uint32_t const length = stream.GetLength();
		return from < length ? oCrc32(stream.GetContent().GetData() + from, length - from, 0) : oCrc32(nullptr, 0, 0);
	}

	// Empty when there is no application or no game; GetFullFilePath then leaves the folder out.
	oCTString<char> oSaveGameFolderName()
	{
		oCEngineApplication* application = oCEngineApplication::GetEngineApplication();
		oIGame* game = application ? application->GetGame() : nullptr;
		return game ? oCTString<char>(game->GetShortName()) : oCTString<char>();
	}
} // namespace

// --- envelope ----------------------------------------------------------------------------------

void oCSaveHelper::Initialize(oISerializable& object, oCTStr<char> const& name, oCTStr<char> const& prefix)
{
	m_pObject = &object;
	m_sName = name;
	m_sPrefix = prefix;
	oCTString<char> path;
	GetFullFilePath(path);
	m_bFileExists = oFile::GetFileExists(path);
	oCreateDirectory(oFilePath::GetDirectory(path), oSDirectoryCreate::AcceptExisting, true);
}

void oCSaveHelper::Terminate()
{
	m_pObject = nullptr;
	m_sName.Clear();
	m_sPrefix.Clear();
}

// Built afresh on each call, so it follows the game's short name. Short name "MyGame", no prefix
// and name "Settings" give the user's save directory followed by MyGame/Settings.ob. No separator
// is added after that directory, so it has to end with its own.
void oCSaveHelper::GetFullFilePath(oCTString<char>& out) const
{
	out = oFile::GetCurrentUserSaveGameDirectory();
	oCTString<char> const folder = oSaveGameFolderName();
	if (folder.IsNotEmpty())
	{
		out += folder;
		out += "/";
	}
	out += m_sPrefix;
	out += m_sName;
	out += c_sGameSaveBinaryFileExt;
}

bool oCSaveHelper::SaveToBinaryStream()
{
	m_oImage.ClearContent();
	return m_pObject && SaveObjectToBinaryStream(*m_pObject, m_oImage);
}

bool oCSaveHelper::LoadFromBinaryStream()
{
	if (m_oImage.GetLength() == 0 || !m_pObject)
		return false;
	return LoadObjectFromBinaryStream(*m_pObject, m_oImage);
}

bool oCSaveHelper::SaveObjectToBinaryStream(oISerializable& object, oCMemoryBinaryStream& stream)
{
	oCBinarySaver saver;
	if (!saver.Open(stream))
		return false;
	unsigned version = c_uEnvelopeVersion;
	if (!saver.Serialize(version, "Version"))
		return false;
	// The CRC is stored before the payload it depends on, so a zero holds its place until the
	// object is encoded. If the field starts at 20 and the payload at 24 in a stream of 100 bytes,
	// bytes 24 to 99 are summed and the result is written at 20.
	uint32_t const crcAt = stream.GetWritePosition();
	unsigned crc = 0;
	if (!saver.Serialize(crc, "CRC32"))
		return false;
	uint32_t const payloadAt = stream.GetWritePosition();
	if (!saver.ProcessObjectAndPointers(object, "Object"))
		return false;
	uint32_t const end = stream.GetWritePosition();
	crc = oSaveCrcFrom(stream, payloadAt);
	bool const written = stream.SetWritePosition(crcAt) && saver.Serialize(crc, "CRC32");
	// Patching the CRC moved the write position back into the envelope; this puts it behind the
	// payload again.
	stream.SetWritePosition(end);
	saver.Close();
	return written;
}

bool oCSaveHelper::LoadObjectFromBinaryStream(oISerializable& object, oCMemoryBinaryStream& stream)
{
	stream.SeekToBeginning();
	oCBinaryLoader loader;
	if (!loader.Open(stream))
		return false;
	oCVersion const format = loader.GetFileVersion();
	// Format 1.15 goes straight to the object, while 1.16 and 2.0 go through the envelope first.
	if (format.m_u16Major > 1 || (format.m_u16Major == 1 && format.m_u16Minor >= c_u16EnvelopeMinorVersion))
	{
		unsigned version = 0, crc = 0;
		if (!loader.Serialize(version, "Version") || version != c_uEnvelopeVersion)
			return false;
		// The right side of the || runs after the CRC field is read, so the read position is
		// already at the first payload byte, where the saver began its sum.
		if (!loader.Serialize(crc, "CRC32") || crc != oSaveCrcFrom(stream, stream.GetReadPosition()))
			return false;
	}
	return loader.ProcessObjectAndPointers(object, "Object");
}

void oCSaveHelper::_OnLoadingStart() { m_oImage.ClearContent(); }

bool oCSaveHelper::_OnSavingStart() { return SaveToBinaryStream(); }

void oCSaveHelper::_OnDeletingStart() { m_oImage.ClearContent(); }

// Stops at the first false: after a failed read or an empty file the object is not touched.
// StartLoading relies on the flag being true only after a full decode.
void oCSaveHelper::_OnLoadingCompleted(bool read) { m_bFileExists = read && m_oImage.GetLength() != 0 && LoadFromBinaryStream(); }

void oCSaveHelper::_OnSavingCompleted(bool written) { m_bFileExists = written; }

void oCSaveHelper::_OnDeletingCompleted(bool) { m_bFileExists = false; }

// --- manager -----------------------------------------------------------------------------------

void oCSavesManager::StartLoading(oCSaveHelper& helper)
{
	oCTVector<oCSaveHelper*> one;
	one.AddCopy(&helper);
	StartLoading(one);
}

void oCSavesManager::StartSaving(oCSaveHelper& helper, float delay)
{
	oCTVector<oCSaveHelper*> one;
	one.AddCopy(&helper);
	StartSaving(one, delay);
}

void oCSavesManager::StartDeleting(oCSaveHelper& helper, float delay)
{
	oCTVector<oCSaveHelper*> one;
	one.AddCopy(&helper);
	StartDeleting(one, delay);
}

void oCSavesManager::StartLoading(oCTVector<oCSaveHelper*> const& helpers)
{
	m_apHelpers = helpers;
	m_eLoadingState = Started;
	m_eCurrentAction = Load;
	for (oCSaveHelper* helper : m_apHelpers)
		helper->_OnLoadingStart();
	m_oOnLoadStarted.Call(true);
	m_eLoadingState = Running;
	// One bad file marks the whole operation failed, but the loop goes on and the other helpers
	// are still loaded.
	for (oCSaveHelper* helper : m_apHelpers)
	{
		oCTString<char> path;
		helper->GetFullFilePath(path);
		bool const read = oFile::GetFileExists(path) && helper->GrabImage().ReadFileContent(path, true);
		if (!read)
			m_eLoadingState = Failed;
		helper->_OnLoadingCompleted(read);
		if (!helper->IsFileExists())
		{
			m_eLoadingState = Failed;
			// A missing file is the usual first run; one that is there but
			// does not decode is damaged, and is kept for the player.
			if (read)
				oReportError("Saves", "'%s' is damaged (cut, or not a save of this game): it is not loaded", path.GetPtr());
		}
	}
	// Signalled before the return to Idle, so listeners still see IsLoadingCompleted true and can
	// read the outcome from GetLoadingState.
	m_oOnLoadCompleted.Call(m_eLoadingState == Running);
	m_apHelpers.Clear();
	m_eLoadingState = Idle;
	m_eCurrentAction = None;
}

// Objects are encoded here even when the delay is positive, so the file gets their state at the
// time of the call, not at the end of the delay. One failed encoding stops the whole list before
// any write and before m_oOnSaveStarted; listeners then hear only the completion, with false.
void oCSavesManager::StartSaving(oCTVector<oCSaveHelper*> const& helpers, float delay)
{
	m_apHelpers = helpers;
	m_eSavingState = Started;
	m_eCurrentAction = Save;
	for (oCSaveHelper* helper : m_apHelpers)
		if (!helper->_OnSavingStart())
		{
			// Reported by the next Update, as every failure to encode.
			m_ePendingSaveResult = Failed;
			return;
		}
	m_oOnSaveStarted.Call(true);
	m_fRemainingDelay = delay;
	if (delay > 0.f)
		m_bDelayArmed = true;
	else
		_StartSaving();
}

void oCSavesManager::StartDeleting(oCTVector<oCSaveHelper*> const& helpers, float delay)
{
	m_apHelpers = helpers;
	for (oCSaveHelper* helper : m_apHelpers)
		helper->_OnDeletingStart();
	m_oOnDeleteStarted.Call(true);
	m_eSavingState = Started;
	m_eCurrentAction = Delete;
	m_fRemainingDelay = delay;
	if (delay > 0.f)
		m_bDelayArmed = true;
	else
		_StartDeleting();
}

void oCSavesManager::_StartSaving()
{
	m_eSavingState = Running;
	for (oCSaveHelper* helper : m_apHelpers)
	{
		oCTString<char> path;
		helper->GetFullFilePath(path);
		oCMemoryBinaryStream& image = helper->GrabImage();
		bool written = true;
		if (image.GetLength() != 0)
		{
			// Never in place: a cut write must not cost the previous save.
			// The temporaries of a writer killed before its rename go first.
			oFile::RemoveStaleReplaceTemporaries(path.GetPtr());
			written = oWriteBinaryFile(path, image.GetContent().GetData(), image.GetLength()) && oFile::SyncFolderOf(path.GetPtr());
			if (!written)
			{
				m_eSavingState = Failed;
				oReportError("Saves", "'%s' could not be written: the previous save is kept", path.GetPtr());
			}
		}
		helper->_OnSavingCompleted(written);
	}
	_EndSaving(true, m_eSavingState == Running);
}

void oCSavesManager::_StartDeleting()
{
	m_eSavingState = Running;
	for (oCSaveHelper* helper : m_apHelpers)
	{
		oCTString<char> path;
		helper->GetFullFilePath(path);
		// A file that is already gone leaves this false but does not set Failed, so deleting a
		// missing save counts as a success.
		bool deleted = false;
		if (oFile::GetFileExists(path))
		{
			deleted = oFile::DeleteFile(path);
			if (!deleted)
				m_eSavingState = Failed;
		}
		helper->_OnDeletingCompleted(deleted);
	}
	_EndSaving(false, m_eSavingState == Running);
}

// Resets everything before it signals: a listener may start the next operation from here, and its
// helper list must not be cleared afterwards.
void oCSavesManager::_EndSaving(bool save, bool ok)
{
	m_apHelpers.Clear();
	m_eSavingState = Idle;
	m_eCurrentAction = None;
	(save ? m_oOnSaveCompleted : m_oOnDeleteCompleted).Call(ok);
}

void oCSavesManager::Update(oSTime const& time)
{
	if (m_ePendingSaveResult == Running || m_ePendingSaveResult == Failed)
	{
		bool const ok = m_ePendingSaveResult == Running;
		m_ePendingSaveResult = Idle;
		_EndSaving(m_eCurrentAction == Save, ok);
	}
	if (!m_bDelayArmed)
		return;
	// Tested before the subtraction and strictly below zero. A delay of 0.03 at 0.02 per frame
	// leaves 0.01, then -0.01, and the third Update starts the work.
	if (m_fRemainingDelay < 0.f)
	{
		// Disarmed first, since a completion listener may arm a new delay inside the call below
		// and clearing the flag later would lose it.
		m_bDelayArmed = false;
		if (m_eCurrentAction == Save)
			_StartSaving();
		else
			_StartDeleting();
	}
	else
		m_fRemainingDelay -= time.m_fDelta;
}
