/*
 * Plays a video file into a texture through a decoder picked by the file's path. A startup hook
 * closes the decoder registry and passes its extensions to the resource system. Loading keeps just
 * the path; Start creates and opens the decoder, which lives until Stop, Unload, another Start or
 * the destructor. CreateTexture needs that open decoder for its size, and UpdateRendering then
 * lets it write straight into the locked pixels. m_bStopped halts playback after a failure until
 * the next Start.
 */
#include "Video/oVideo.h"

#include "Files/oFile.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oRenderModule.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"

oREGISTER_CLASS(oCVideo)

oCTLibrary<oCVideo> g_oVideoLibrary(true);

namespace
{
	// Closes decoder registration and lets the resource system know the
	// registered extensions; the registry goes with the hooks.
	void oVideoDecodersHook(bool start)
	{
		if (!start)
		{
			oIVideoDecoder::_ClearRegistry();
			return;
		}
		// Closed before the patterns are built, so no decoder can be registered that the list
		// lacks.
		oIVideoDecoder::_CloseRegistration();
		oCTString<char> const patterns = oIVideoDecoder::BuildExtensionPatterns();
		if (oIMetaClass* meta = const_cast<oIMetaClass*>(oCTRegisterClass<oCVideo>::MetaClass()); meta && patterns.IsNotEmpty())
			oIResource::RegisterResourceFileExtensions(*meta, patterns);
	}
	oCGlobalFunction g_oVideoDecodersHook(&oVideoDecodersHook, oStartup::c_uServices, "oIVideoDecoder registration");

	oCRscRequest const c_oVideoTextureRequest(0x1A5);
}

void oCVideo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Video"));
	// These two patterns are there from class registration; the decoders' own are added by the
	// startup hook.
	RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.ogv;*.webm"));
}

oCVideo::~oCVideo() { _DeleteDecoder(); }

oCTResourcePtr<oCVideo> oCVideo::Request(oCResourceRef const& ref, oCRscRequest const& request) { return g_oVideoLibrary.Request(ref, request); }

// Keeps the path only if the file exists; on failure the earlier path is left as it was. The file
// is not opened here, so an undecodable one is found out in Start.
bool oCVideo::_UseFile(oCTStr<char> const& path)
{
	if (path.IsEmpty() || !oFile::GetFileExists(path))
	{
		oReportError("Video", "no video file '%s'", path.GetPtr());
		return false;
	}
	m_sFilePath = path;
	return true;
}

bool oCVideo::LoadFromEntry() { return _UseFile(GetArchiveEntry().GetSourcePath()); }

bool oCVideo::LoadFromCooking(oCTStr<char> const& path) { return _UseFile(path); }

void oCVideo::Unload()
{
	_DeleteDecoder();
	m_sFilePath.Clear();
	oIResource::Unload();
}

void oCVideo::_DeleteDecoder()
{
	delete m_pDecoder;
	m_pDecoder = nullptr;
}

bool oCVideo::Start(bool withAudio, float startTime)
{
	// Cleared before anything can fail, so a false result from Start does not leave IsStopped
	// true.
	m_bStopped = false;
	if (m_sFilePath.IsEmpty())
		return false;
	// Start may be called during playback: the old decoder goes first, and if the new one fails
	// there is none.
	_DeleteDecoder();
	oIVideoDecoder* decoder = oIVideoDecoder::CreateImplementation(m_sFilePath);
	if (!decoder)
	{
		oReportError("Video", "no decoder for '%s'", m_sFilePath.GetPtr());
		return false;
	}
	// Kept for UpdateRendering, which reopens the file with the same choice when looping.
	m_bWithAudio = withAudio;
	if (!decoder->Open(m_sFilePath, withAudio, m_eOutputType))
	{
		delete decoder;
		return false;
	}
	// A sound-only file opens as a decoder of 0 x 0 that has nothing to show:
	// nothing would ever end a state waiting on its pictures.
	oCUInt2 const frame = decoder->GetBufferSize();
	if (frame.m_uX == 0 || frame.m_uY == 0)
	{
		oReportError("Video", "'%s' has no picture stream", m_sFilePath.GetPtr());
		delete decoder;
		return false;
	}
	// Stored only after every check, so m_pDecoder never points to a decoder that failed to open
	// or has no picture.
	m_pDecoder = decoder;
	m_pDecoder->Start(startTime);
	return true;
}

oCIntRect oCVideo::GetDisplayRect() const
{
	// Offset and size are passed, not the far corner: a 1920 x 1088 buffer showing 1920 x 1080
	// from (0, 0) gives (0, 0, 1920, 1080).
	oCUInt2 const offset = GetDisplayOffset(), size = GetDisplaySize();
	return oCIntRect(int32_t(offset.m_uX), int32_t(offset.m_uY), int32_t(size.m_uX), int32_t(size.m_uY));
}

oCTResourcePtr<oCTexture> oCVideo::CreateTexture()
{
	if (!m_pDecoder || !m_pDecoder->IsOpen())
		return oCTResourcePtr<oCTexture>();
	oCUInt2 const size = m_pDecoder->GetBufferSize();
	if (size.m_uX == 0 || size.m_uY == 0)
		return oCTResourcePtr<oCTexture>();
	if (oIRenderModule* module = oIRenderModule::GetSingleton())
	{
		oSRenderModuleCaps caps;
		module->FillCaps(caps);
		// A limit of 0 counts as no limit, and without a render module the size is not checked at
		// all.
		if (caps.m_uMaxTextureSize && (size.m_uX > caps.m_uMaxTextureSize || size.m_uY > caps.m_uMaxTextureSize))
		{
			oReportError("Video", "'%s': frame %u x %u exceeds the texture limit %u", m_sFilePath.GetPtr(), size.m_uX, size.m_uY,
				caps.m_uMaxTextureSize);
			return oCTResourcePtr<oCTexture>();
		}
	}
	oCTResourcePtr<oCTexture> texture = oCTexture::Request(c_rrDynamicResourceRef, c_oVideoTextureRequest);
	if (!texture.Get())
		return texture;
	{
		oCRscLocker lock(texture.Get());
		texture->SetDimensions(size);
		texture->SetRtFlagGenerateMips(false);
		// The decoder writes directly into this memory, so its own alignment is asked for here and
		// again in UpdateRendering.
		oCColor4u* pixels = static_cast<oCColor4u*>(texture->GetOrAllocPixelsRaw(4, m_pDecoder->GetBufferMinAlign()));
		if (!pixels)
		{
			oReportError("Video", "'%s': no memory for a %u x %u picture", m_sFilePath.GetPtr(), size.m_uX, size.m_uY);
			return oCTResourcePtr<oCTexture>();
		}
		// Black is not all zeros in YUV, where the colour parts rest at their middle value.
		oCColor4u const black = m_eOutputType == oEVideoDecodeOutput::YUV32 ? oCColor4u::BlackYUV : oCColor4u::Black;
		// The product is formed in 64 bits; in 32 bits 65536 x 65536 would wrap to 0.
		for (uint64_t i = 0, n = uint64_t(size.m_uX) * size.m_uY; i < n; ++i)
			pixels[i] = black;
	}
	m_pTexture = texture;
	return texture;
}

void oCVideo::UpdateRendering(oCTResourcePtr<oCTexture> const& texture, float dt)
{
	// Returns before the lock, so a finished or halted video costs no upload and the last picture
	// stays.
	if (m_bStopped || !m_pDecoder || m_pDecoder->IsFinished() || !texture.Get())
		return;
	oCTexture& target = *texture.Get();
	oCUInt2 const size = m_pDecoder->GetBufferSize();
	// The decoder writes a whole frame: a texture of another size cannot take it.
	if (target.GetSize() != size)
	{
		oReportError("Video", "'%s': texture %u x %u does not fit the %u x %u frame", m_sFilePath.GetPtr(), target.GetWidth(),
			target.GetHeight(), size.m_uX, size.m_uY);
		// Halting here also keeps the report from being repeated every frame.
		m_bStopped = true;
		return;
	}
	oCRscLocker lock(&target);
	oCColor4u* pixels = static_cast<oCColor4u*>(target.GetOrAllocPixelsRaw(4, m_pDecoder->GetBufferMinAlign()));
	if (!pixels)
	{
		m_bStopped = true;
		return;
	}
	int result = m_pDecoder->Progress(dt, pixels);
	// Looping closes and reopens the same decoder rather than seeking. Any part of dt beyond the
	// end is dropped, and the result of the new first picture replaces Ended for the tests below.
	if (result == oSVideoProgress::Ended && m_bLoop)
	{
		m_pDecoder->Stop();
		m_pDecoder->Close();
		if (!m_pDecoder->Open(m_sFilePath, m_bWithAudio, m_eOutputType))
		{
			oReportError("Video", "'%s' could not be reopened to loop; playback stops on its last picture", m_sFilePath.GetPtr());
			m_bStopped = true;
			// Must happen while the lock is held, since the upload is decided when it is released
			// on return.
			target.ClearSpecificLockFlags(2);
			return;
		}
		// Picture 0 in this very frame: no frame repeats the last picture.
		m_pDecoder->Start(0.f);
		result = m_pDecoder->Progress(0.f, pixels);
	}
	// The decoder is kept after a failure; only Stop, Unload, Start or the destructor deletes it.
	if (result == oSVideoProgress::Failed)
		m_bStopped = true;
	// The buffer is unchanged: the unlock must not upload it.
	if (result != oSVideoProgress::NewPicture)
		target.ClearSpecificLockFlags(2);
}

void oCVideo::Stop(oCTResourcePtr<oCTexture> const& texture)
{
	if (m_pDecoder)
	{
		// A time below 0 means that playback has not started, so there is nothing to stop and the
		// decoder is only closed.
		if (m_pDecoder->GetCurrentTime() >= 0.f)
			m_pDecoder->Stop();
		m_pDecoder->Close();
		_DeleteDecoder();
	}
	if (texture.Get() && texture->GetRawPixels())
		texture->FreeLockedPixels();
	// Drops the reference taken in CreateTexture; the caller's own handle is not affected.
	// m_bStopped is not set here: after Stop it is IsFinished that returns true, as there is no
	// decoder.
	m_pTexture.Clear();
}
