#pragma once
// oCVideoTestGo: a level object of test levels that plays a video into a
// picture on the game's UI desktop, placed at m_i2Pos and sized to the
// video's display size times m_fZoom, the whole display rectangle shown:
//
//     test.m_rrVideo = oCResourceRef("samples", "videos/small.ogv");
//     test.m_fZoom = 0.5f;         // half the display size
//     scene.GameStart();           // loaded, started, the picture shown
//     ...                          // each update renders the next picture
//     scene.GameStop();            // stopped, picture destroyed, video released
//
// An empty reference, or a video that fails to start or gives no texture,
// shows nothing and keeps no texture or picture; stopping twice destroys
// nothing twice. With m_bEnableAudio false the video plays silently.
//
// Stored form (1.4): the game object, the video, from minor 1 the audio
// switch, 2 the zoom, 3 the loop switch, 4 the position. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Math/Vectors/oVec.h"
#include "Resource/oLibrary.h"
#include "Video/oVideo.h"

class oCUIPicture;

class oCVideoTestGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCVideoTestGo, oIImmaterialGo, 125332878)
public:
	oCVideoTestGo();
	oCVideoTestGo(oCVideoTestGo const&) = delete;
	oCVideoTestGo& operator=(oCVideoTestGo const&) = delete;
	~oCVideoTestGo() override;

	bool Serialize(oISerializer& s) override;
	void GameStart() override;
	void GameUpdate(oSTime const& time) override;
	void GameStop() override;

	oCResourceRef const& Ui_GetVideo() const { return m_rrVideo; }
	void Ui_SetVideo(oCResourceRef const& video) { m_rrVideo.Set(video.GetArchiveId(), video.GetPath()); }

	oCVideo* GetVideo() const { return m_pVideo.Get(); }
	oCTResourcePtr<oCTexture> const& GetTexture() const { return m_pTexture; }
	oCUIPicture* GetPicture() const { return m_pPicture; }

	oCTResourceRef<oCVideo> m_rrVideo;
	bool m_bEnableAudio = true;
	float m_fZoom = 1.f; // of the video's display size
	bool m_bLoop = true;
	oCInt2 m_i2Pos = oCInt2(100, 100); // desktop pixels

private:
	void _Release();

	oCTResourcePtr<oCVideo> m_pVideo;
	oCTResourcePtr<oCTexture> m_pTexture;
	oCUIPicture* m_pPicture = nullptr; // owned while shown
};
