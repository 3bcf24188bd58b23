#pragma once
// 2D windows on the UI desktop for the span of a block: a line of text
// (oCCineBloc2dText) or a picture (oCCineBloc2dPicture). The base places
// the window from a reference point in the parent, a pivot in the window and
// an optional size, all as fractions, fades it in and out at the block's
// ends, makes it at entering, places it again at each update (a resized
// desktop is followed) and destroys it at exiting.
//
//     oCCineBloc2dText& title = *oNew<oCCineBloc2dText>();
//     title.m_sText = "Chapter one";
//     title.SetHReference(oEGfxAlign::Center); title.SetHPivot(oEGfxAlign::Center);
//     title.SetPosX(0.f);                 // centred across the desktop
//     cinematic.AddBloc(title);
//
// An alignment counts 0 for left/top, 0.5 for centre and 1 for anything
// else. With m_bMustFitParent a window sticking out on the left is fitted to
// the parent's width (a text shrinks its zoom to fit). A window whose sizes
// are not numbers, or a block without a desktop, stays hidden with an error.
// Main thread only.

#include "Cinematic/oCineBloc.h"
#include "Kernel/Numbers/oColor.h"
#include "Localization/oLocalText.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oLibrary.h"

class oCUIWindow;

class oICineBloc2dElement : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oICineBloc2dElement, oICineBloc, 38834579)
	oREFLECTED_ABSTRACT
public:
	// The block part, position, duration, fade (every minor), sizes and the
	// four alignments (minor 1), must fit (minor 2). A minor-0 file meant a
	// centred window: its alignments become centre and its position is
	// taken back by half the parent.
	bool Serialize(oISerializer& s) override;
	// Stored as "oCCineBloc2dElement" at version 1.0.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	bool CanSetDuration() const override { return true; }
	void SetDuration(float seconds) override { m_fDuration = seconds; }
	float GetDuration() const override { return m_fDuration; }
	void GetUiPoints(oCTVector<oCVec2>& points) const override { GetFadeInOutPoints(points, m_fFadeDuration); }
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	void SetPosX(float x)
	{
		m_fPosX = x;
		ReplaceWnd();
	}
	void SetPosY(float y)
	{
		m_fPosY = y;
		ReplaceWnd();
	}
	void SetHReference(oEGfxAlign::Type a)
	{
		m_eHReference = a;
		ReplaceWnd();
	}
	void SetVReference(oEGfxAlign::Type a)
	{
		m_eVReference = a;
		ReplaceWnd();
	}
	void SetHPivot(oEGfxAlign::Type a)
	{
		m_eHPivot = a;
		ReplaceWnd();
	}
	void SetVPivot(oEGfxAlign::Type a)
	{
		m_eVPivot = a;
		ReplaceWnd();
	}
	void SetMustFitParent(bool fit)
	{
		m_bMustFitParent = fit;
		ReplaceWnd();
	}
	void SetSizeX(float x)
	{
		m_fSizeX = x;
		RebuildWindow();
	}
	void SetSizeY(float y)
	{
		m_fSizeY = y;
		RebuildWindow();
	}
	void ReplaceWnd() { _ReplaceWnd(true); }
	// Makes the window again, keeping its opacity; nothing without one.
	void RebuildWindow();
	// Block time t: the fade-out is tested first, so it wins an overlap.
	float ComputeOpacity(float t) const;
	oCUIWindow* GetWindow() const { return m_pWindow; }
	// 0, 0.5 or 1.
	static float AlignValue(unsigned alignment) { return alignment == 0 ? 0.f : (alignment == 1 ? 0.5f : 1.f); }

	float m_fPosX = 0.5f;         // parent client widths, added to the reference
	float m_fPosY = 0.5f;         // parent client heights
	float m_fDuration = 2.f;      // seconds
	float m_fFadeDuration = 0.5f; // seconds, each end
	float m_fSizeX = 0.f;         // parent widths; 0: the element's own or the aspect
	float m_fSizeY = 0.f;         // parent heights
	unsigned m_eHReference = 0;   // oEGfxAlign::Type
	unsigned m_eVReference = 0;
	unsigned m_eHPivot = 0;
	unsigned m_eVPivot = 0;
	bool m_bMustFitParent = true;

protected:
	oICineBloc2dElement() = default;
	oICineBloc2dElement(oICineBloc2dElement const& other);
	~oICineBloc2dElement() override;
	// The element's window under the parent, or null when it cannot be made.
	virtual oCUIWindow* Create2dElement(oCUIWindow& parent) = 0;
	// The window sticks out of a parent of that size.
	virtual void OnSizeProblems(oCInt2 const& parentSize) {}
	void _ReplaceWnd(bool allowFit);

private:
	void _CreateWindow(float opacity);
	void _DestroyWindow();

	oCUIWindow* m_pWindow = nullptr; // owned through the window tree
};

class oCCineBloc2dText : public oICineBloc2dElement
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBloc2dText, oICineBloc2dElement, 38834598)
public:
	oCCineBloc2dText() = default;
	oCCineBloc2dText(oCCineBloc2dText const& other);

	// The base part, text, zoom, colour; text table and sentence (minor 1);
	// font (minor 2).
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	void LoadData() override;
	void UnloadData() override;
	// The sentence shown: the table's at the index when a table is set
	// (a marker text, with an error, for an index past its end or a table
	// that did not load), else m_sText.
	oCTString<char> GetShownText() const;

	oCTString<char> m_sText;
	float m_fTextZoom = 1.f;
	oCColor m_oColor = oColors::White;
	oCTResourceRef<oCLocalText> m_rLocalText;
	unsigned m_uSentenceIndex = 0;
	oCTResourceRef<oCFont> m_rFont;

protected:
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;
	void OnSizeProblems(oCInt2 const& parentSize) override;

private:
	oCTResourcePtr<oCLocalText> m_pLocalText;
	oCTResourcePtr<oCFont> m_pFont;
};

class oCCineBloc2dPicture : public oICineBloc2dElement
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBloc2dPicture, oICineBloc2dElement, 38835313)
public:
	oCCineBloc2dPicture() = default;
	oCCineBloc2dPicture(oCCineBloc2dPicture const& other);

	// The base part, the texture, the zoom.
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { out += m_rTexture.GetPath(); }
	void LoadData() override;
	void UnloadData() override;
	oCResourceRef GetTexRef() const { return m_rTexture; }
	// Loads it (when the data is loaded), then makes the window again.
	void SetTexRef(oCResourceRef const& ref);
	float GetZoom() const { return m_fZoom; }
	void SetZoom(float zoom)
	{
		m_fZoom = zoom;
		RebuildWindow();
	}
	oCTResourcePtr<oCTexture> const& GetTexture() const { return m_pTexture; }

protected:
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;

private:
	void _LoadTexture();

	oCTResourceRef<oCTexture> m_rTexture;
	float m_fZoom = 1.f;
	oCTResourcePtr<oCTexture> m_pTexture;
};
