#pragma once
// The two nine-slice styles that screens share by name (oC2dElementStyleMgr):
// oCUISplitPictureStyle, the look of a split-picture frame, and
// oCUISplitScrollBarStyle, the bar of a scroll panel. A split picture is cut
// at one texel point: the corner parts keep their on-screen size (the
// border, resolved against the element), the edges and the centre repeat or
// stretch.
//
//     oCUISplitPictureStyle panel;
//     panel.m_oTexture = oCResourceRef("ui", "MenuPanel.png");
//     panel.m_i2Split = oCInt2(16, 16);               // texels
//     panel.m_oBorder.m_bAbsolute = true;              // reference heights
//     panel.m_oBorder.SetPosX(0.02f);
//     panel.OnGameRegister();                          // loads the texture
//
// Older stored forms keep the defaults of the fields added later. Textures
// are UI textures, loaded after a read and at registration and released at
// unregistration; an empty reference loads nothing. Main thread only.

#include "Render/Materials/oTexture.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/Descriptions/o2dElementStyle.h"

// Requests a UI texture for a reference not loaded yet; an empty reference
// releases what it held.
void o2dLoadUiTexture(oCTResourceRef<oCTexture>& ref);

class oCUISplitPictureStyle : public oI2dElementStyle
{
	oREFLECTED_VIRTUAL_CLASS(oCUISplitPictureStyle, oI2dElementStyle, 191245370)
public:
	static constexpr unsigned c_uMinor = 3;

	// Texture, split point, border; repeat counts from minor 2, colour from 3.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override { _LoadTexture(); }
	void OnGameUnregister() override { m_oTexture.Unload(); }
	void _LoadTexture();
	// The loaded texture when it is usable (loaded, not the stand-in of a
	// missing file, with a size); null otherwise.
	oCTexture* GetUsableTexture() const;

	oCTResourceRef<oCTexture> m_oTexture;
	oCInt2 m_i2Split{0, 0}; // texels
	oC2dElemCoord m_oBorder;
	oCUInt2 m_u2Repeat{1u, 1u}; // 0: derived from the sizes
	oCColor m_cColor = oColors::White;
};

// Direction 0 is a horizontal bar along the bottom edge, 1 a vertical bar
// along the right edge. Thickness and wheel step are ratios of the panel's
// extent along the bar, or of the reference height with m_bScreenRelative.
class oCUISplitScrollBarStyle : public oI2dElementStyle
{
	oREFLECTED_VIRTUAL_CLASS(oCUISplitScrollBarStyle, oI2dElementStyle, 262099201)
public:
	static constexpr unsigned c_uMinor = 3;
	static constexpr unsigned c_uPartCount = 3;

	// Minor 0's layout is read and dropped (the defaults stay); from 1 the
	// fields in order, the three parts array by array; split drawing from
	// 2, scroll speed from 3.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void _LoadTextures();

	// round(reference × ratio), a fraction of exactly 0.5 rounding down.
	static int32_t ComputeSize(float reference, float ratio);

	uint32_t m_uDirection = 1;
	bool m_bFlag = false; // kept and saved, read by nothing
	bool m_bScreenRelative = false;
	float m_fThicknessRatio = 1.f;
	float m_fStepRatio = 1.f;
	bool m_bFixedCursor = false;
	bool m_bCursorSizeInPixels = false;
	float m_fCursorSize = 1.f;
	oCTResourceRef<oCTexture> m_aoTextures[c_uPartCount];
	oCColor m_acColors[c_uPartCount] = {oColors::White, oColors::White, oColors::White};
	oCInt2 m_ai2Corners[c_uPartCount] = {oCInt2(1, 1), oCInt2(1, 1), oCInt2(1, 1)};
	oC2dElemCoord m_aoBorders[c_uPartCount];
	oC2dElemCoord m_aoSecondCoords[c_uPartCount];    // kept and saved, read by nothing
	float m_afSpare[c_uPartCount] = {0.f, 0.f, 0.f}; // kept and saved, read by nothing
	oCUInt2 m_au2SliceModes[c_uPartCount] = {oCUInt2(1u, 1u), oCUInt2(1u, 1u), oCUInt2(1u, 1u)};
	bool m_abSpare[c_uPartCount] = {false, false, false}; // kept and saved, read by nothing
	bool m_bEndAnchored = false;
	bool m_bHideBar = false;
	bool m_bSplitDrawing = false;
	float m_fScrollSpeed = 0.f;
};
