#pragma once
// Element styles: named looks that several descriptions share (a label names
// a registered text style instead of embedding its own). oI2dElementStyle is
// the base, oC2dElementStyleMgr the process-wide registry (it owns nothing;
// style objects of a level register theirs under their own name), and
// oCTextStyle the style of labels.
//
//     oCTextStyle title;                      // font, colour, text height...
//     title.m_sName = "Title";
//     oC2dElementStyleMgr::Grab().Register2dElemStyle(title);
//     oCTextStyle const* s = oC2dElementStyleMgr::Grab().FindStyleT<oCTextStyle>(oCTStrLiteral<char>("Title"));
//
// Look-ups filter by class (the class or one derived from it) and compare
// names exactly; of equal ones the first registered wins. Styles are looked
// up at every build and layout, so one registered later is picked up then.
// Main thread only.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Render/2d/oFont.h"
#include "Resource/oLibrary.h"
#include "Serialization/oSerializer.h"

class oI2dElementStyle : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oI2dElementStyle, oISerializable, 12668469)
	oREFLECTED_ABSTRACT
public:
	// Concrete styles load and release their fonts and textures here.
	virtual void OnGameRegister() {}
	virtual void OnGameUnregister() {}

	oCTString<char> m_sName; // not stored: the owner's name
};

class oC2dElementStyleMgr
{
public:
	static oC2dElementStyleMgr& Grab();

	// Appended, also when the name is taken.
	void Register2dElemStyle(oI2dElementStyle const& style);
	// Removed by identity, when present.
	void Unregister2dElemStyle(oI2dElementStyle const& style);
	oI2dElementStyle const* FindStyle(oIMetaClass const& kind, oCTStr<char> const& name) const;
	template <class T>
	T const* FindStyleT(oCTStr<char> const& name) const
	{
		oIMetaClass const* meta = oCTRegisterClass<T>::MetaClass();
		return meta ? static_cast<T const*>(FindStyle(*meta, name)) : nullptr;
	}

private:
	oCTVector<oI2dElementStyle const*> m_apStyles;
};

// Alignments: 0 left or top, 1 centre, 2 right or bottom. The text height is
// a fraction of the reference height; a label's text zoom = reference
// height × text height / the font's line height (used only for a line
// height strictly between 0.01 and 1000).
class oCTextStyle : public oI2dElementStyle
{
	oREFLECTED_VIRTUAL_CLASS(oCTextStyle, oI2dElementStyle, 184037338)
public:
	// Base, font, colour, text height, justify, alignments; a read loads a
	// named font.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// The loaded font, else the render module's default font (null when
	// there is none).
	oCFont* _GetFont() const;
	void _LoadFont();

	oCTResourceRef<oCFont> m_oFont;
	oCColor m_cColor = oColors::White;
	float m_fTextHeight = 1.f / 72.f;
	bool m_bJustify = false;
	uint32_t m_uHAlign = 1;
	uint32_t m_uVAlign = 1;
};
