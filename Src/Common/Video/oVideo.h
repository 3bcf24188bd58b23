#pragma once
// oCVideo: the resource that names a video file. Loading only checks that the
// file exists; Start picks the decoder for the file's extension
// (oIVideoDecoder) and opens it, CreateTexture makes the dynamic texture the
// pictures go to, and UpdateRendering, once a frame, decodes the picture due
// and uploads it:
//
//     oCTResourcePtr<oCVideo> video = oCVideo::Request(ref, oCRscRequest::Default);
//     if (video->Start(false, 0.f))
//     {
//         oCTResourcePtr<oCTexture> texture = video->CreateTexture();
//         ... each frame: video->UpdateRendering(texture, dt); draw the display rect
//         video->Stop(texture);                // decoder deleted, pixel copy freed
//     }
//
// A decoding failure freezes the last picture. Main thread only.

#include "Math/Geometry/oRect.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oLibrary.h"
#include "Resource/oResource.h"
#include "Video/oVideoDecoder.h"

class oCVideo : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCVideo, oIResource, 26399058)

public:
	oCVideo() = default;
	~oCVideo() override;

	static oCTResourcePtr<oCVideo> Request(oCResourceRef const& ref, oCRscRequest const& request);

	// A fresh decoder for the path, opened and started; false (and no
	// decoder) without a path, without a decoder for it, when it cannot
	// open the file, or when the file has no picture (sound only).
	bool Start(bool withAudio, float startTime);
	// Nothing when stopped, without decoder or finished; otherwise decodes
	// the picture due into the texture's pixels and uploads it when new.
	void UpdateRendering(oCTResourcePtr<oCTexture> const& texture, float dt);
	void Stop(oCTResourcePtr<oCTexture> const& texture);
	// Sized to the decoder's frame and cleared to black; none without an
	// open decoder, for a frame of 0 × 0 or one past the render module's
	// texture limit.
	oCTResourcePtr<oCTexture> CreateTexture();

	bool IsFinished() const { return !m_pDecoder || m_pDecoder->IsFinished(); }
	bool IsStopped() const { return m_bStopped; }
	float GetCurrentTime() const { return m_pDecoder ? m_pDecoder->GetCurrentTime() : oIVideoDecoder::c_fNotStarted; }
	oCUInt2 GetBufferSize() const { return m_pDecoder ? m_pDecoder->GetBufferSize() : oCUInt2(); }
	oCUInt2 GetDisplaySize() const { return m_pDecoder ? m_pDecoder->GetDisplaySize() : oCUInt2(); }
	oCUInt2 GetDisplayOffset() const { return m_pDecoder ? m_pDecoder->GetDisplayOffset() : oCUInt2(); }
	oCIntRect GetDisplayRect() const;
	oCTString<char> const& GetFilePath() const { return m_sFilePath; }
	oIVideoDecoder* GetDecoder() const { return m_pDecoder; }
	void SetLoop(bool loop) { m_bLoop = loop; }
	// Names the file directly (a video made without an archive entry).
	void _SetFilePath(oCTStr<char> const& path) { m_sFilePath = path; }

	bool LoadFromEntry() override;
	bool LoadFromCooking(oCTStr<char> const& path) override;
	void Unload() override;
	bool UsesCooking() const override { return true; }

	oEVideoDecodeOutput::Type m_eOutputType = oEVideoDecodeOutput::RGBA;
	bool m_bStopped = false;
	oCTString<char> m_sFilePath;
	bool m_bWithAudio = false;
	bool m_bLoop = false;
	oIVideoDecoder* m_pDecoder = nullptr;
	oCTResourcePtr<oCTexture> m_pTexture;

private:
	bool _UseFile(oCTStr<char> const& path);
	void _DeleteDecoder();
};
