#pragma once
// oCAutoPopDescGs: a timed screen built from a screen description level over
// a black background. It fades the screen in, shows it, fades it out and
// pops; an exit key (or the pop test) ends it earlier. Phases only advance
// while the state can act, so a child state on top freezes them:
//
//     oCAutoPopDescGs* intro = oNew<oCAutoPopDescGs>();
//     intro->SetDesc(oCResourceRef("Game", "Menus/Intro.level.ot"));
//     intro->SetDisplayDuration(2.f);  // fade in 1 s, show 2 s, fade out 1 s
//     stack.Push(time, *intro);
//
// A level that does not build asks to pop inside the entry, so the push
// removes it at once. Durations of at most 1e-7 s are skipped. The cursor
// is hidden while it has the focus. Main thread only.

#include "Engine/App/oAutoPopGs.h"
#include "Resource/oResourceRef.h"

class oC2dWindowDescWindow;
class oCUIPicture;

// What a timed screen shows and for how long: a screen description with its
// three durations, a video with the reference that goes with it, or nothing.
struct oCAutoPopDescInfo
{
	enum EKind : unsigned
	{
		UiDesc = 0,
		Video = 1,
		Nothing = 2,
	};
	// Stands for "the default duration" in SetUiDesc.
	static constexpr float c_fDefault = -3.4028235e38f;

	void SetUiDesc(oCResourceRef const& desc, float display, float fadeIn, float fadeOut)
	{
		m_uKind = UiDesc;
		m_oDesc = desc;
		m_fDisplayDuration = display == c_fDefault ? 2.f : display;
		m_fFadeInDuration = fadeIn == c_fDefault ? 1.f : fadeIn;
		m_fFadeOutDuration = fadeOut == c_fDefault ? 1.f : fadeOut;
	}
	void SetVideo(oCResourceRef const& video, oCResourceRef const& second)
	{
		m_uKind = Video;
		m_oVideo = video;
		m_oMusic = second;
	}

	unsigned m_uKind = Nothing;
	oCResourceRef m_oDesc;
	float m_fDisplayDuration = 2.f;
	float m_fFadeInDuration = 1.f;
	float m_fFadeOutDuration = 1.f;
	oCResourceRef m_oVideo;
	oCResourceRef m_oMusic;
};

class oCAutoPopDescGs : public oIAutoPopGs
{
	oREFLECTED_VIRTUAL_CLASS(oCAutoPopDescGs, oIAutoPopGs, 0x0918C9AC)
public:
	oCAutoPopDescGs();

	void SetDesc(oCResourceRef const& level)
	{
		m_oInfo.m_uKind = oCAutoPopDescInfo::UiDesc;
		m_oInfo.m_oDesc = level;
	}
	void SetDisplayDuration(float seconds) { m_oInfo.m_fDisplayDuration = seconds; }
	void SetFadeInDuration(float seconds) { m_oInfo.m_fFadeInDuration = seconds; }
	void SetFadeOutDuration(float seconds) { m_oInfo.m_fFadeOutDuration = seconds; }
	oCAutoPopDescInfo const& GetInfo() const { return m_oInfo; }

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	oCUIPicture* GetBackground() const { return m_pBackground; }
	oC2dWindowDescWindow* GetDescWindow() const { return m_pWindow; }

private:
	oCUIPicture* m_pBackground = nullptr;
	oC2dWindowDescWindow* m_pWindow = nullptr;
	oSAutoPopPhases m_oPhases;
	oCAutoPopDescInfo m_oInfo;
};
