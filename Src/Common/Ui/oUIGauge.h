#pragma once
// Gauges show a fraction. oCUIGauge draws a back texture, a secondary fill
// (a trailing value, drawn only while above the value) and the primary fill
// in one of four directions, either stretching the fill texture over the
// filled part or cutting it there (the texture keeps its place and a clip
// rectangle hides the rest). oCUICircularGauge draws a ring from two half
// textures that fills clockwise or counter-clockwise in a colour taken from
// a ramp at the value:
//
//     oCUIGauge* health = oNew<oCUIGauge>();
//     health->SetTexture(oEUIGaugeTexture::Primary, red);
//     health->SetDirection(oEUIGaugeDirection::RightToLeft);
//     health->SetValue(0.25f);          // on 200 pixels: x 150 to 200
//
// Values that are not numbers count as 0; the drawer's clip is restored
// after a cut fill. Client margins 0, alpha from the window tree.

#include "Math/Curves/oRamp.h"
#include "Resource/oLibrary.h"
#include "Ui/oUIWindow.h"

struct oEUIGaugeDirection
{
	enum Type : uint32_t
	{
		LeftToRight = 0,
		RightToLeft = 1,
		UpToDown = 2,
		DownToUp = 3,
		Count = 4,
	};
	// "Horizontal (Left to Right)", ...; null past the last.
	static char const* GetLabel(unsigned index);
};

struct oEUIGaugeTexture
{
	enum Type : uint32_t
	{
		Back = 0,
		Primary = 1,
		Secondary = 2,
		Count = 3,
	};
	static char const* GetLabel(unsigned index);
};

struct oEUICircularGaugeTexture
{
	enum Type : uint32_t
	{
		HalfEmpty = 0,
		HalfFull = 1,
		Count = 2,
	};
	static char const* GetLabel(unsigned index);
};

class oCUIGauge : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIGauge, oCUIWindow, 208256677)
public:
	oCUIGauge();

	void SetValue(float value) { m_fValue = value; }
	float GetValue() const { return m_fValue; }
	void SetSecondaryValue(float value) { m_fSecondary = value; }
	float GetSecondaryValue() const { return m_fSecondary; }
	void SetTexture(oEUIGaugeTexture::Type which, oCTResourcePtr<oCTexture> const& texture);
	// Only red, green and blue are used.
	void SetColor(oEUIGaugeTexture::Type which, oCColor const& colour);
	void SetDirection(oEUIGaugeDirection::Type direction) { m_eDirection = direction; }
	oEUIGaugeDirection::Type GetDirection() const { return m_eDirection; }
	void SetCut(bool cut) { m_bCut = cut; }

	void Draw(oCUiDrawer& drawer) override;
	// The filled part of (origin, size) at the fraction, as corners (stretch mode).
	void ComputePosSize(oCInt2& topLeft, oCInt2& bottomRight, oCInt2 const& origin, oCInt2 const& size, float fraction) const;
	// The clip rectangle of the filled part (cut mode).
	oCIntRect CreateClippedRect(oCInt2 const& origin, oCInt2 const& size, float fraction) const;

private:
	void _DrawFill(oCUiDrawer& drawer, oEUIGaugeTexture::Type which, float fraction, float alpha);

	float m_fValue = 1.f;
	float m_fSecondary = 0.f;
	oCTResourcePtr<oCTexture> m_apTextures[oEUIGaugeTexture::Count];
	oCColor m_aoColors[oEUIGaugeTexture::Count] = {oColors::White, oColors::White, oColors::White};
	oEUIGaugeDirection::Type m_eDirection = oEUIGaugeDirection::LeftToRight;
	bool m_bCut = false;
};

class oCUICircularGauge : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUICircularGauge, oCUIWindow, 216662165)
public:
	oCUICircularGauge();

	void SetValue(float value) { m_fValue = value; }
	float GetValue() const { return m_fValue; }
	void SetClockwise(bool on) { m_bClockwise = on; }
	void SetTexture(oEUICircularGaugeTexture::Type which, oCTResourcePtr<oCTexture> const& texture);
	// Two keys (0 and 1) of the colour.
	void SetColor(oCColor const& colour);
	void SetColorRamp(oCColorRamp const& ramp) { m_oRamp = ramp; }
	oCColorRamp const& GetColorRamp() const { return m_oRamp; }

	void Draw(oCUiDrawer& drawer) override;

private:
	bool m_bClockwise = true;
	float m_fValue = 1.f;
	oCColorRamp m_oRamp;
	oCTResourcePtr<oCTexture> m_apTextures[oEUICircularGaugeTexture::Count];
};
