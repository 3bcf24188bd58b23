/*
 * Holds the stored look and content of a button and builds the live window from them. After
 * loading, OnGameRegister brings in textures, sounds and text; Create2dElement then copies the
 * look into a new button, and UpdateWindowsRect fills in the boxes that depend on the layout.
 * Building, layout and automatic sizing all ask GetCurrentButtonStyle, which picks a shared named
 * style or the description's own. The live button points at sounds inside that style, so the style
 * lists its buttons and makes them forget it before the sounds go.
 */
#include "Game/Ui/oUIGameButtonDesc.h"

#include <algorithm>
#include "Localization/oLocalTextReload.h"

#include "Game/Ui/oUINavigable.h"
#include "Localization/oLocalText.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Ui/Descriptions/oUISplitStyles.h"

void oCUIGameButtonStyle::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("UI Game Button Style");
	meta.SetIcon("Editor/Icon/2dButton.png");
}
void oCUIGameButtonDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel("UI Game Button");
	meta.SetIcon("Editor/Icon/2dButton.png");
}
oREGISTER_CLASS(oCUIGameButtonStyle)
oREGISTER_CLASS(oCUIGameButtonDesc)

namespace
{
	constexpr unsigned c_uStates = oSUIGameButtonState::Count;

	// No count is stored, just one reference per state in enum order. Adding or reordering states
	// therefore changes the layout of saved data, and the same holds for the colours below.
	bool oSerializeButtonTextures(oISerializer& s, oCTResourceRef<oCTexture>* refs)
	{
		for (unsigned i = 0; i < c_uStates; ++i)
			if (!oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, refs[i], nullptr))
				return false;
		return true;
	}

	bool oSerializeButtonColors(oISerializer& s, oCColor* colours)
	{
		for (unsigned i = 0; i < c_uStates; ++i)
			if (!oSTSerialize<oCColor>::Serialize(s, colours[i], nullptr))
				return false;
		return true;
	}

	// A sound description worth pointing at: it names a sound.
	oCSoundDesc* oSoundOrNull(oCSoundDesc const& sound) { return sound.m_rSound.IsEmpty() ? nullptr : const_cast<oCSoundDesc*>(&sound); }
} // namespace

// --- style ----------------------------------------------------------------------------------

oCUIGameButtonStyle::~oCUIGameButtonStyle() { _ReleaseButtons(); }

bool oCUIGameButtonStyle::Serialize(oISerializer& s)
{
	// The order of this chain is the stored layout. The first failure stops the rest, and ok
	// carries it to the end.
	bool ok = oI2dElementStyle::Serialize(s) && oSerializeButtonTextures(s, m_aoTextures);
	for (unsigned i = 0; ok && i < c_uStates; ++i)
		ok = s.Serialize(static_cast<oISerializable&>(m_aoStateAnims[i]), nullptr);
	ok = ok && oSerializeButtonColors(s, m_acButtonColors) && oSerializeButtonColors(s, m_acTextColors) &&
		 s.Serialize(static_cast<oISerializable&>(m_oActivateSound), nullptr) && s.Serialize(static_cast<oISerializable&>(m_oRefuseSound), nullptr) &&
		 s.Serialize(static_cast<oISerializable&>(m_oHoverSound), nullptr) && m_oPicturePos.Serialize(s) && m_oPictureSize.Serialize(s) &&
		 m_oTextPos.Serialize(s) && m_oTextSize.Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oTextStyle), nullptr);
	// Textures are loaded only after the whole style has been read, so a failed load starts none.
	if (ok && !s.IsSaving())
		_LoadTextures();
	return ok;
}

void oCUIGameButtonStyle::_LoadTextures()
{
	for (oCTResourceRef<oCTexture>& texture : m_aoTextures)
		o2dLoadUiTexture(texture);
}

void oCUIGameButtonStyle::OnGameRegister()
{
	// Serialize has loaded these once already, but OnGameUnregister unloads them, so a style
	// registered again needs this call.
	_LoadTextures();
	m_oActivateSound.GameRegister();
	m_oRefuseSound.GameRegister();
	m_oHoverSound.GameRegister();
	m_oTextStyle.OnGameRegister();
}

void oCUIGameButtonStyle::OnGameUnregister()
{
	// The buttons must not play sounds that are gone.
	_ReleaseButtons();
	m_oActivateSound.GameUnregister();
	m_oRefuseSound.GameUnregister();
	m_oHoverSound.GameUnregister();
	for (oCTResourceRef<oCTexture>& texture : m_aoTextures)
		texture.Unload();
	m_oTextStyle.OnGameUnregister();
}

void oCUIGameButtonStyle::_AddButton(oCUIGameButton& button) const
{
	// A button is listed once at most, so the single removal in _RemoveButton is enough. The list
	// does not own the buttons, and it can change through a const style because buttons see their
	// style as const.
	if (!m_apButtons.Find(&button))
		m_apButtons.AddCopy(&button);
}

void oCUIGameButtonStyle::_RemoveButton(oCUIGameButton& button) const { m_apButtons.FindAndRemove(&button); }

void oCUIGameButtonStyle::_ReleaseButtons()
{
	oCTVector<oCUIGameButton*> buttons;
	// The list is emptied before the loop, so the loop walks a local copy. A second release, such
	// as the destructor after OnGameUnregister, finds nothing to do.
	buttons.Swap(m_apButtons);
	for (oCUIGameButton* button : buttons)
		button->_ForgetStyle();
}

// --- description -----------------------------------------------------------------------------

oCUIGameButtonDesc::~oCUIGameButtonDesc() { _Unsubscribe(); }

bool oCUIGameButtonDesc::Serialize(oISerializer& s)
{
	if (!oC2dElementDesc::Serialize(s))
		return false;
	unsigned const minor = o2dStoredMinor(s, c_uClassId, c_uMinor);
	if (minor < 12)
	{
		// The neighbour names of the navigable description it once derived from.
		oCTString<char> dropped;
		// The four names are read and thrown away so that the next field starts at the right place
		// in the stream.
		for (unsigned i = 0; i < 4; ++i)
			if (!s.Serialize(dropped, nullptr))
				return false;
	}
	// Picture colours are stored from minor 10 on; with older data they keep the values they had.
	if (!s.Serialize(m_uMode, nullptr) || !s.Serialize(static_cast<oISerializable&>(m_oStyle), nullptr) || !s.Serialize(m_sStyleName, nullptr) ||
		!m_oText.Serialize(s) || !s.Serialize(m_sText, nullptr) || !oSerializeButtonTextures(s, m_aoPictures) ||
		(minor >= 10 && !oSerializeButtonColors(s, m_acPictureColors)))
		return false;
	if (!s.IsSaving())
	{
		// The same fallback as SetButtonMode, applied here so the description itself holds a valid
		// mode after loading.
		if (m_uMode >= oSUIGameButtonMode::Count)
			m_uMode = oSUIGameButtonMode::Push;
		_LoadPictures();
	}
	return true;
}

bool oCUIGameButtonDesc::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oC2dElementDesc::OnLoadingChangedClassHierarchy(info))
		return true;
	// Data from when that class stood between this one and its base still names it in the
	// hierarchy. The base class gets the first say, and this handles what it leaves. The strings
	// skipped in Serialize belong to the same change.
	return info.HandleRemoveIntermediateClass("oCUINavigableDesc");
}

void oCUIGameButtonDesc::_LoadPictures()
{
	for (oCTResourceRef<oCTexture>& picture : m_aoPictures)
		o2dLoadUiTexture(picture);
}

oCTStr<char> oCUIGameButtonDesc::GetText() const
{
	// The localized text wins whenever it is set; the plain string serves only without one.
	if (!m_oText.IsEmpty())
		return m_oText.GetSentence();
	return m_sText;
}

void oCUIGameButtonDesc::BuildShortName(oCTString<char>& out) const
{
	// Tries the name built from the text fields, then the text the button shows, then the base
	// class's name, until one is not empty.
	if (!_BuildTextShortName(out, m_oText, m_sText))
		out = GetText();
	if (out.IsEmpty())
		oC2dElementDesc::BuildShortName(out);
}

oCUIGameButtonStyle const& oCUIGameButtonDesc::GetCurrentButtonStyle() const
{
	// A name the manager does not know falls back to the description's own style, so there is
	// always one to return. The lookup runs on each call, so the answer can change as styles come
	// and go.
	if (!m_sStyleName.IsEmpty())
		if (oCUIGameButtonStyle const* named = oC2dElementStyleMgr::Grab().FindStyleT<oCUIGameButtonStyle>(m_sStyleName))
			return *named;
	return m_oStyle;
}

void oCUIGameButtonDesc::OnGameRegister()
{
	oC2dElementDesc::OnGameRegister();
	m_oStyle.OnGameRegister();
	m_oText.OnGameRegister(oCRscRequest::Default);
	_LoadPictures();
	// Comes after the text has been registered, because it subscribes to what m_oText.Get()
	// returns at this point.
	oSubscribeTextReload(m_oText.Get(), m_pSubscribed, this, &oCUIGameButtonDesc::_OnLanguageReloaded);
}

void oCUIGameButtonDesc::_Unsubscribe()
{
	// Called from OnGameUnregister and again from the destructor, so it has to work with nothing
	// subscribed.
	oUnsubscribeTextReload(m_pSubscribed, this, &oCUIGameButtonDesc::_OnLanguageReloaded);
}

void oCUIGameButtonDesc::OnGameUnregister()
{
	// Goes first, so no reload event arrives while the text and style below are being released.
	_Unsubscribe();
	for (oCTResourceRef<oCTexture>& picture : m_aoPictures)
		picture.Unload();
	m_oText.OnGameUnregister();
	m_oStyle.OnGameUnregister();
	oC2dElementDesc::OnGameUnregister();
}

void oCUIGameButtonDesc::_OnLanguageReloaded(oCRscEvent& event)
{
	// The button keeps the title it was given when built, so a language change has to push the new
	// text into it. Other event kinds, or a description without a window, are ignored.
	if (event.m_uKind == oCRscEvent::Reloaded && m_pWindow != nullptr)
		m_pWindow->SetTitle(GetText());
}

oCUIGameButton* oCUIGameButtonDesc::GetButton() const
{
	// The class is checked before the cast, so a missing window or one of another class gives
	// null, and callers must test for it.
	oIMetaClass const* meta = m_pWindow ? m_pWindow->GetMetaClass() : nullptr;
	return meta && meta->IsKindOf(*oCTRegisterClass<oCUIGameButton>::MetaClass()) ? static_cast<oCUIGameButton*>(m_pWindow) : nullptr;
}

oCUIWindow* oCUIGameButtonDesc::Create2dElement(oCUIWindow& parent)
{
	oCUIGameButton* button = oNew<oCUIGameButton>();
	parent.AddChild(*button);
	_SetElementFlags(*button, true);
	oCUIGameButtonStyle const& style = GetCurrentButtonStyle();
	oIMetaClass const& navigableMeta = *oCTRegisterClass<oCUINavigable>::MetaClass();
	oIMetaClass const* own = parent.GetMetaClass();
	// The parent may itself be the navigable, so it is tested before its ancestors are searched.
	// With none found the button is not registered as a listener and gets no navigation calls.
	oCUIWindow* navigable = own != nullptr && own->IsKindOf(navigableMeta) ? &parent : parent.FindParentRec(navigableMeta);
	if (navigable != nullptr)
		static_cast<oCUINavigable*>(navigable)->RegisterNavigableListener(*button);
	for (unsigned i = 0; i < c_uStates; ++i)
	{
		// The background texture and its colour come from the style, the overlay picture and its
		// colour from this description. All are copied, so later changes to either do not reach a
		// button already built.
		button->m_apTextures[i] = style.m_aoTextures[i].m_pResource;
		button->m_acButtonColors[i] = style.m_acButtonColors[i];
		button->m_apPictures[i] = m_aoPictures[i].m_pResource;
		button->m_acPictureColors[i] = m_acPictureColors[i];
		oCUIGameButtonStateAnim const& from = style.m_aoStateAnims[i];
		oCUIGameButtonStateAnim& to = button->m_aoStateAnims[i];
		to.m_sAnimName = from.m_sAnimName;
		to.m_bAnimated = from.m_bAnimated;
		to.m_u2Grid = from.m_u2Grid;
		to.m_uLoopStartFrame = from.m_uLoopStartFrame;
		to.m_fFramesPerSecond = from.m_fFramesPerSecond;
		button->m_acTextColors[i] = style.m_acTextColors[i];
	}
	// The link is made before the sound pointers are taken: they point into the style, and
	// _ForgetStyle, which clears them, reaches linked buttons only. A sound that names nothing
	// becomes null, which _Play skips.
	button->_SetStyle(&style);
	button->m_pActivateSound = oSoundOrNull(style.m_oActivateSound);
	button->m_pRefuseSound = oSoundOrNull(style.m_oRefuseSound);
	button->m_pHoverSound = oSoundOrNull(style.m_oHoverSound);
	button->SetFont(style.m_oTextStyle._GetFont());
	button->SetTitle(GetText());
	button->SetButtonMode(m_uMode);
	button->SetRotation(m_fRotation);
	// Must follow the loop above, since entering a state reads its texture and animation. Starting
	// at the end shows a new button at the last frame of its Standard sprite instead of playing it
	// from the start.
	button->SetButtonState(oSUIGameButtonState::Standard, true);
	return button;
}

// The ratio is a share of the reference height, so text grows with the screen: 1080 at 0.03 is
// 32.4, which rounds to 32.
int32_t oCUIGameButtonDesc::ComputeTextHeight(int32_t referenceHeight, float ratio) { return o2dRound(float(referenceHeight) * ratio); }

void oCUIGameButtonDesc::UpdateWindowsRect(oCIntRect const& reference)
{
	// Runs before the rest because the boxes below are worked out from the button's own rect.
	oC2dElementDesc::UpdateWindowsRect(reference);
	oCUIGameButton* button = GetButton();
	if (button == nullptr)
		return;
	oCUIGameButtonStyle const& style = GetCurrentButtonStyle();
	oCTextStyle const& text = style.m_oTextStyle;
	button->m_iTextHeight = ComputeTextHeight(reference.m_i2Size.m_iY, text.m_fTextHeight);
	// Stored alignments are plain numbers; anything above 2 is held at 2 before the cast, so 7
	// becomes 2.
	button->m_eHAlign = oEGfxAlign::Type(std::min(text.m_uHAlign, 2u));
	button->m_eVAlign = oEGfxAlign::Type(std::min(text.m_uVAlign, 2u));
	oCIntRect const& own = button->GetRect();
	// These boxes are local to the button, and Draw adds the client origin to them. A size that
	// comes out as 0 by 0 makes Draw use the whole client area.
	button->m_i2TextPos = style.m_oTextPos.ComputeLocalCoord(reference, own);
	button->m_i2TextSize = style.m_oTextSize.ComputeLocalCoord(reference, own);
	button->m_i2PicturePos = style.m_oPicturePos.ComputeLocalCoord(reference, own);
	button->m_i2PictureSize = style.m_oPictureSize.ComputeLocalCoord(reference, own);
}

float oCUIGameButtonDesc::GetDefaultAspectRatio() const
{
	oCTexture const* texture = GetCurrentButtonStyle().m_aoTextures[oSUIGameButtonState::Standard].Get();
	// A missing texture or one with a zero side counts as square, which also avoids dividing by
	// zero. A texture of 400 by 100 gives 4.
	if (texture == nullptr || texture->GetWidth() == 0 || texture->GetHeight() == 0)
		return 1.f;
	return float(texture->GetWidth()) / float(texture->GetHeight());
}

int oCUIGameButtonDesc::AutoComputeWidth(oCIntRect const& parent, int height) const
{
	// The base size follows the whole sheet, while the button shows one frame. An 800 by 200 sheet
	// of 4 columns and 2 rows has frames of 200 by 100, so a base width of 200 for height 50
	// becomes 200 * 2 / 4 = 100. A grid without columns keeps the base width.
	oCUInt2 const grid = GetCurrentButtonStyle().m_aoStateAnims[oSUIGameButtonState::Standard].m_u2Grid;
	int const base = oC2dElementDesc::AutoComputeWidth(parent, height);
	return grid.m_uX > 0 ? int(float(base) * float(grid.m_uY) / float(grid.m_uX)) : base;
}

int oCUIGameButtonDesc::AutoComputeHeight(oCIntRect const& parent, int width) const
{
	// The inverse of the width rule: with the same sheet and width 100, a base height of 25
	// becomes 25 * 4 / 2 = 50. The cast drops any fraction, and a grid without rows keeps the base
	// height.
	oCUInt2 const grid = GetCurrentButtonStyle().m_aoStateAnims[oSUIGameButtonState::Standard].m_u2Grid;
	int const base = oC2dElementDesc::AutoComputeHeight(parent, width);
	return grid.m_uY > 0 ? int(float(base) * float(grid.m_uX) / float(grid.m_uY)) : base;
}
