#pragma once
// oCVideoGs: the game state that shows one video full screen, letterboxed
// over black, while a separate music resource plays its sound track (the
// video's own audio is not played). It pops when the video ends, when an
// exit key goes down after its minimum duration (oIAutoPopGs), or in the
// frame after its entry when the video or the music cannot be loaded or
// started (with a message naming the file and the reason):
//
//     oCVideoGs* intro = oNew<oCVideoGs>(videoRef, musicRef);
//     intro->SetMinDuration(1.f);
//     root.PushChildState(*intro);
//
// Loads are synchronous: the state is alone on screen and the clips short.

#include "Audio/oSound.h"
#include "Engine/App/oAutoPopGs.h"
#include "Math/Geometry/oRect.h"
#include "Resource/oLibrary.h"
#include "Video/oVideo.h"

class oCUIPicture;

class oCVideoGs : public oIAutoPopGs
{
	oREFLECTED_VIRTUAL_CLASS(oCVideoGs, oIAutoPopGs, 137338188)

public:
	oCVideoGs() = default;
	oCVideoGs(oCResourceRef const& video, oCResourceRef const& music);

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	// Where a picture of the video's size goes on a desktop of that size:
	// scaled to fill one side, centred on the other.
	static oCIntRect ComputeLetterbox(oCUInt2 const& video, oCInt2 const& desktop);

	oCVideo* GetVideo() const { return m_pVideo.Get(); }
	oCMusic* GetMusic() const { return m_pMusic.Get(); }
	oCUIPicture* GetPicture() const { return m_pPicture; }
	oCUIPicture* GetBackground() const { return m_pBackground; }
	oCTResourcePtr<oCTexture> const& GetTexture() const { return m_pTexture; }

private:
	void _Fail(char const* what, oCResourceRef const& ref, char const* reason);

	oCTResourceRef<oCVideo> m_oVideoRef;
	oCTResourcePtr<oCVideo> m_pVideo;
	oCTResourceRef<oCMusic> m_oMusicRef;
	oCTResourcePtr<oCMusic> m_pMusic;
	oCTResourcePtr<oCTexture> m_pTexture;
	oCUIPicture* m_pPicture = nullptr;
	oCUIPicture* m_pBackground = nullptr;
};
