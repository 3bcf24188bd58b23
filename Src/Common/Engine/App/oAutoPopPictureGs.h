#pragma once
// oCAutoPopPictureGs: a timed screen that shows one picture full screen over
// a black background: it fades in, stays, fades out and pops; an exit key
// (or the pop test) ends it earlier. Phases only advance while the state
// has the focus, so a child state on top freezes them:
//
//     oCAutoPopPictureGs* logo = oNew<oCAutoPopPictureGs>();
//     logo->SetPicture(oCResourceRef("Game", "Textures/Logo.png"));
//     logo->SetDisplayDuration(2.f);   // fade in 1 s, show 2 s, fade out 1 s
//     stack.Push(time, *logo);
//
// The picture keeps its texture's aspect ratio unless a ratio is given. An
// empty reference, or a picture that does not load, asks to pop inside the
// entry, so the push removes it at once. Durations of at most 1e-7 s are
// skipped. The cursor is hidden while it has the focus. Main thread only.

#include "Engine/App/oAutoPopGs.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oLibrary.h"

class oCUIPicture;

class oCAutoPopPictureGs : public oIAutoPopGs
{
	oREFLECTED_VIRTUAL_CLASS(oCAutoPopPictureGs, oIAutoPopGs, 152619491)
public:
	// Keep the texture's own ratio.
	static constexpr float c_fTextureRatio = -3.4028235e38f;

	oCAutoPopPictureGs();

	void SetPicture(oCResourceRef const& picture) { m_rPicture = picture; }
	oCResourceRef const& GetPicture() const { return m_rPicture; }
	void SetPictureRatio(float ratio) { m_fPictureRatio = ratio; }
	void SetFadeInDuration(float seconds) { m_fFadeInDuration = seconds; }
	void SetDisplayDuration(float seconds) { m_fDisplayDuration = seconds; }
	void SetFadeOutDuration(float seconds) { m_fFadeOutDuration = seconds; }

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	oCUIPicture* GetBackground() const { return m_pBackground; }
	oCUIPicture* GetPictureWindow() const { return m_pPicture; }

private:
	oCUIPicture* m_pBackground = nullptr;
	oCUIPicture* m_pPicture = nullptr;
	oSAutoPopPhases m_oPhases;
	float m_fPictureRatio = c_fTextureRatio;
	float m_fFadeInDuration = 1.f;
	float m_fDisplayDuration = 1.f;
	float m_fFadeOutDuration = 1.f;
	oCTResourceRef<oCTexture> m_rPicture;
	oCTResourcePtr<oCTexture> m_pLoaded;
};
