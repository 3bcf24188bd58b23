#pragma once
// oCCineBlocBlackBars letterboxes the screen for the span of the block: a
// black bar at the top and one at the bottom leave a picture of m_fRatio
// (width over height) between them, faded in and out at the block's ends.
// The bars are placed again at every update, so a resized desktop is
// followed. They go under the game UI's black-bar layer when the scene has
// game UI layers, else straight under the desktop; without a desktop (no
// scene, no game) the block shows nothing.
//
//     oCCineBlocBlackBars& bars = *oNew<oCCineBlocBlackBars>();
//     bars.m_fRatio = 2.35f;            // 1920 x 1080: two bars of 150 px
//     bars.SetFadeDuration(0.5f);
//     cinematic.AddBloc(bars);
//
// Each bar is taller than an exact letterbox: the uncovered height is
// divided by 1.75, not 2. Main thread only.

#include "Cinematic/oCineBloc.h"

class oCUIPicture;
class oCUIWindow;
class oIGameScene;

class oCCineBlocBlackBars : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocBlackBars, oICineBloc, 120420961)
public:
	// Two picture windows owned by their parent window, destroyed explicitly.
	class oCBlackBars
	{
	public:
		// Under the desktop, or under the scene's black-bar game UI layer
		// when the scene has game UI layers; both at opacity 0.
		void Create(oCUIWindow& desktop, oIGameScene const* scene);
		// Bar height from the desktop's aspect ratio and height; behind every
		// sibling when behindAll.
		void ReplaceBars(oCUIWindow const& desktop, float desktopAspect, float ratio, bool behindAll);
		void SetAlpha(float alpha);
		void SetVisible(bool visible);
		void Destroy();
		bool IsCreated() const { return m_pTop != nullptr; }
		oCUIPicture* GetTop() const { return m_pTop; }
		oCUIPicture* GetBottom() const { return m_pBottom; }
		// 0 when the desktop is at least as wide as the ratio.
		static int ComputeBarHeight(float desktopAspect, int desktopHeight, float ratio);

	private:
		oCUIPicture* m_pTop = nullptr;
		oCUIPicture* m_pBottom = nullptr;
	};

	oCCineBlocBlackBars() = default;
	oCCineBlocBlackBars(oCCineBlocBlackBars const& other);
	// Destroys bars still shown.
	~oCCineBlocBlackBars() override;

	// The block part, duration, fade-in, ratio, behind all (minor 1),
	// fade-out (minor 2); an older file keeps the defaults it lacks.
	bool Serialize(oISerializer& s) override;
	bool CanSetDuration() const override { return true; }
	void SetDuration(float seconds) override { m_fDuration = seconds; }
	float GetDuration() const override { return m_fDuration; }
	void SetFadeDuration(float seconds) { m_fFadeDurationIn = m_fFadeDurationOut = seconds; }
	void GetUiPoints(oCTVector<oCVec2>& points) const override;
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	// Places the bars again on the context's desktop (nothing without bars).
	void ReplaceBars();
	// Block time t: the fade-in wins where the fades overlap; not clamped.
	float ComputeAlpha(float t) const;
	oCBlackBars const& GetBars() const { return m_oBars; }

	float m_fDuration = 5.f;        // seconds
	float m_fFadeDurationIn = 0.5f; // seconds
	float m_fRatio = 2.35f;         // width over height between the bars
	bool m_bBehindAllWindows = true;
	float m_fFadeDurationOut = 0.5f; // seconds

private:
	oCBlackBars m_oBars;
};
