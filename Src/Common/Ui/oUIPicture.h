#pragma once
// The three texture widgets. oCUIPicture draws one texture, or a part of it
// given by four UV corners, stretched over its client area, optionally
// through a material (then in the desktop's normalised device coordinates).
// oCUISplitPicture draws a nine-slice texture over its whole rectangle: the
// corners keep the border size, the edges and centre repeat. oCUIAnimPicture
// plays a sprite sheet, a grid of frames numbered row by row from the top
// left, at a frame rate, looping back to a chosen frame:
//
//     oCUIAnimPicture* p = oNew<oCUIAnimPicture>();
//     p->GrabInput() = {4, 2, sheet};                  // 4 columns, 2 rows
//     p->GrabSequence() = {0, 2, 7, 8.f, true};        // frames 0-7 at 8 fps, loop from 2
//     desktop.AddChild(*p);
//     p->StartAutoPlay();                              // advanced by the desktop's updates
//
// All three take their alpha from the window tree and have client margins
// 0. A texture that is missing, still loading, or without a size draws
// nothing. Main thread only.

#include "Kernel/Runtime/oCall.h"
#include "Render/2d/o2dRenderModule.h"
#include "Ui/oUIWindow.h"

class oCMaterial;

class oCUIPicture : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIPicture, oCUIWindow, 5737)
public:
	oCUIPicture();

	void SetTexture(oCTResourcePtr<oCTexture> const& texture) { m_pTexture = texture; }
	oCTResourcePtr<oCTexture> const& GetTexture() const { return m_pTexture; }
	void SetMaterial(oCTResourcePtr<oCMaterial> const& material);
	void SetColor(oCColor const& colour) { m_oColor = colour; }
	oCColor const& GetColor() const { return m_oColor; }
	oC2dQuadUv& GrabUvs() { return m_oUvs; }
	// Texel positions made texture coordinates with the texture's size
	// (nothing for a texture without a size).
	void SetPixelUVs(oCIntRect const& rect, oCTexture const& texture);
	void SetPixelUVs(oCInt2 const& topLeft, oCInt2 const& topRight, oCInt2 const& bottomRight, oCInt2 const& bottomLeft,
		oCTexture const& texture);
	// Sizes the window to a loaded texture (automatic size off), which also
	// becomes its minimum client size.
	void _SizeToTexture();

	// One quad of the texture coordinates from topLeft to bottomRight in the
	// colour times the recursive alpha; through the material when set.
	void DrawInRect(oCUiDrawer& drawer, oCInt2 const& topLeft, oCInt2 const& bottomRight, bool bBlend) const;
	void Draw(oCUiDrawer& drawer) override;
	// The corners in the desktop's normalised device coordinates (x / width
	// × 2 - 1, 1 - y / height × 2); false for a desktop without a size.
	static bool ComputeNdcRect(oCInt2 const& topLeft, oCInt2 const& bottomRight, oCInt2 const& desktopSize, oC2dUvRect& quad);

private:
	oCColor m_oColor = oColors::White;
	oCTResourcePtr<oCTexture> m_pTexture;
	oC2dQuadUv m_oUvs;
	oCTResourcePtr<oCMaterial> m_pMaterial;
};

class oCUISplitPicture : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUISplitPicture, oCUIWindow, 191244891)
public:
	oCUISplitPicture();

	void SetTexture(oCTResourcePtr<oCTexture> const& texture) { m_pTexture = texture; }
	void SetColor(oCColor const& colour) { m_oColor = colour; }
	oCColor const& GetColor() const { return m_oColor; }
	// Texels where the top-left corner cell ends and the bottom-right one begins.
	void SetSplits(oCInt2 const& split1, oCInt2 const& split2)
	{
		m_i2Split1 = split1;
		m_i2Split2 = split2;
	}
	// On-screen size of the corner cells.
	void SetBorder(oCInt2 const& border) { m_i2Border = border; }
	oCInt2 const& GetBorder() const { return m_i2Border; }
	// Edge and centre repeats per axis; 0 derives them from the sizes.
	void SetRepeatCounts(oCUInt2 const& counts) { m_u2Repeat = counts; }
	// The whole window rectangle, not only the client area.
	void Draw(oCUiDrawer& drawer) override;

private:
	oCInt2 m_i2Split1{0, 0};
	oCInt2 m_i2Split2{0, 0};
	oCInt2 m_i2Border{0, 0};
	oCUInt2 m_u2Repeat{0u, 0u};
	oCTResourcePtr<oCTexture> m_pTexture;
	oCColor m_oColor = oColors::White;
};

struct oCUIAnimPictureSequence
{
	uint32_t m_uStartFrame = 0;
	uint32_t m_uLoopStartFrame = 0;
	uint32_t m_uEndFrame = 0;
	float m_fFramesPerSecond = 0.f;
	bool m_bLoops = false;

	// (end - start + 1) / frames per second; 0 without a positive rate or
	// with the end before the start.
	float GetDuration() const;
};

struct oCUIAnimPictureInput
{
	uint32_t m_uColumns = 0;
	uint32_t m_uRows = 0;
	oCTResourcePtr<oCTexture> m_pTexture;

	// False for a looping sequence, else time >= its duration.
	bool IsFinished(oCUIAnimPictureSequence const& sequence, float time) const;
	// The frame shown at the time: start + trunc(rate × time), at most the end.
	static uint32_t ComputeFrame(oCUIAnimPictureSequence const& sequence, float time);
	// The frame's cell from position to position + size in the colour.
	void Draw(oCUiDrawer& drawer, oCUIAnimPictureSequence const& sequence, float time, oCColor const& colour, oCInt2 const& position,
		oCInt2 const& size) const;
};

class oCUIAnimPicture : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIAnimPicture, oCUIWindow, 162897028)
public:
	typedef oCTCall1<oCUIAnimPicture&> oTEndHandler;

	oCUIAnimPicture();
	~oCUIAnimPicture() override;

	oCUIAnimPictureInput& GrabInput() { return m_oInput; }
	oCUIAnimPictureSequence& GrabSequence() { return m_oSequence; }
	void SetColor(oCColor const& colour) { m_oColor = colour; }
	float GetTime() const { return m_fTime; }
	void SetTime(float time) { m_fTime = time; }
	void SetReverse(bool on) { m_bReverse = on; }
	bool IsAutoPlaying() const { return m_bAutoPlay; }
	// Whether the picture is on its desktop's update signal.
	bool IsRegisteredWithDesktop() const { return m_bRegistered; }
	// Registered while attached and visible through all its parents.
	void StartAutoPlay();
	void StopAutoPlay();
	// One step: time moves by the frame delta (backwards when reversed). Past
	// the end it wraps to the loop start and calls the end handler; reversed,
	// it stops at 0 and calls the end handler once, on reaching 0.
	void _Update(oSTime const& time);

	void Draw(oCUiDrawer& drawer) override;
	void OnParentChanged() override;
	void OnDesktopChanged(oCUIDesktop* previous) override;
	void OnDestroying() override;
	void OnVisibilityChanged() override;

	oTEndHandler m_oEndHandler;

private:
	void _Register();
	void _Unregister();

	bool m_bRegistered = false;
	oCColor m_oColor = oColors::White;
	oCUIAnimPictureInput m_oInput;
	oCUIAnimPictureSequence m_oSequence;
	float m_fTime = 0.f;
	bool m_bAutoPlay = false;
	bool m_bReverse = false;
};
