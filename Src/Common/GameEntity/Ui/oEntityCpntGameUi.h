#pragma once
// Entity widgets on the game UI. oCEntityCpntGameUi builds a window tree
// from a UI description level into a numbered layer of the game UI desktop,
// hidden at Init; active, it shows it and places it every frame over a 3D
// point of the entity (priority 40 of the last update), laid out again for
// the new size when the window is resized, or, parented under a window of
// another entity's game UI, leaves the placing to that one. Four
// components drive windows of such a widget from sibling values, with no
// code: the frame (visibility, opacity, offset, scale, rotation of a window
// or of a whole layer), the label (text, colour), the gauge (fill) and the
// picture (texture, colour). They react to value changes as they come.
//
//     Game Ui  "Menus/PursuerGauge.level.ot", layer "Hud", 2.2 above the root
//     Gauge Ui "BAR"   <- the hit points' ratio
//     Label Ui "COUNT" <- the hit points' text
//
// Every window operation is skipped when the window is missing (no widget,
// no descendant of that identifier or class); nothing is reported at run
// time; the level check reports a level that does not load and a layer the
// desktop lacks. Main thread only.

#include "Engine/App/oWindowDescHolder.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Resource/oResourceRef.h"

class oCGameUiDesktop;
class oCStreamedGameLevel;
class oCUIWindow;

// The game's UI desktop for an entity's scene; null without one.
oCGameUiDesktop* oEntityGameUiDesktop(oCEntity const& entity);

class oCEntityCpntGameUiSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGameUiSettings, oIEntityCpntSettings, 261911253)
public:
	static constexpr unsigned c_uMinor = 5;

	oCEntityCpntGameUiSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 650; }
	// The base; from minor 1 one block: the level, follow, the vertical
	// offset, the horizontal one (4 on), a plain locator (to 4) or the 3D
	// locator (5 on), the parent picker and window identifier; then the
	// layer id (3 on).
	bool Serialize(oISerializer& s) override;
	// Registers the pickers and locator; a set level joins the scene's
	// streamer as a manual level beforehand, given back at unregistration.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// Pre-start: "<name> : <error>" for a level that does not check, and
	// "<name> : Cannot find a GameUi Layer with id <id>".
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	oCResourceRef m_rUiLevel; // a "....level.ot" with one window description
	bool m_bFollow3dPosition = true;
	float m_fVerticalOffset = 0.f;   // [Units: normalised device] positive raises the widget
	float m_fHorizontalOffset = 0.f; // [Units: normalised device]
	oCEntity3dLocatorSettings m_oLocator;
	oCEntityCpntPicker m_oParentGameUi; // another game UI of the entity, none by default
	oCTString<char> m_sParentWindowId;  // empty: the parent's widget root
	int32_t m_iGameUiLayerId = -1;      // a layer the desktop lacks builds on its main layer

	oCStreamedGameLevel* GetStreamedLevel() const { return m_pStreamedLevel; }

private:
	oCStreamedGameLevel* m_pStreamedLevel = nullptr; // the scene streamer's
};

class oCEntityCpntGameUi : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGameUi, oIEntityCpnt, 261911251)
public:
	static constexpr int c_iLastUpdatePriority = 40;

	oCEntityCpntGameUi() = default;
	oCEntityCpntGameUiSettings const& Settings() const { return GetSettingsAs<oCEntityCpntGameUiSettings>(); }

	void Init(oCEntity& entity) override;
	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void LastUpdate(oSTime const& time) override;

	// Built means the holder refers to a scene.
	bool IsBuilt() const { return m_oHolder.GetScene() != nullptr; }
	oCUIWindow* GetWidget() const { return IsBuilt() ? m_oHolder.GetWindow() : nullptr; }
	oC2dWindowDescHolder& GrabHolder() { return m_oHolder; }
	oCEntityCpntGameUi* GetParentGameUi() const { return m_pParent; }
	// Under the game's camera (the free one while it is on); first, laid
	// out again when the game UI's root is no longer the size it was built
	// for (the window resized).
	void _UpdateGameUiPosition();

protected:
	// Builds the widget hidden in its layer; nothing for an empty level.
	virtual void _CreateGameUi();
	virtual void _DestroyGameUi();
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntity3dLocator m_oLocator;
	oC2dWindowDescHolder m_oHolder;
	oCEntityCpntGameUi* m_pParent = nullptr; // a sibling
};

// --- the four drivers ----------------------------------------------------------------------------

struct oSEntityCpntLabelUiPicker
{
	enum EType : int
	{
		String = 0,
		Float = 1,
		Int = 2,
		Count = 3,
	};
	static constexpr unsigned c_uClassId = 266772280;
	static oCTStr<char> GetLabel(int value);
};
oDECLARE_ENUM(oSEntityCpntLabelUiPicker::EType, oSEntityCpntLabelUiPicker::c_uClassId)

// What the four store first: the window identifier and the game UI it
// lives in (the first one when none is picked).
class oCEntityUiTarget
{
public:
	void SetOwner(oIEntityCpntSettings& owner);
	bool Serialize(oISerializer& s);
	void OnGameRegister() { m_oGameUi.OnGameRegister(); }
	void OnGameUnregister() { m_oGameUi.OnGameUnregister(); }
	// The picked game UI's built widget; null otherwise.
	oCUIWindow* FindWidget(oCEntity const& entity) const;
	// The first descendant of that class with the identifier (of that class
	// alone for an empty identifier); null without a widget.
	oCUIWindow* FindWindow(oCEntity const& entity, oIMetaClass const& cls) const;

	oCTString<char> m_sIdentifier;
	oCEntityCpntPicker m_oGameUi;
};

class oCEntityCpntFrameUiSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFrameUiSettings, oIEntityCpntSettings, 266940329)
public:
	static constexpr unsigned c_uMinor = 3;

	oCEntityCpntFrameUiSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 650; }
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityUiTarget m_oTarget;
	bool m_bUseGameUiLayer = false; // drive a whole layer instead
	int32_t m_iGameUiLayerId = -1;
	oCEntityCpntValuePicker m_oVisible;          // bool, true
	oCEntityCpntValuePicker m_oOpacity;          // float, 1 [Limit: not above 0 hides]
	oCEntityCpntValuePicker m_oHorizontalOffset; // float, 0 [Units: % of the desktop height]
	oCEntityCpntValuePicker m_oVerticalOffset;   // float, 0 [Units: % of the desktop height]
	oCEntityCpntValuePicker m_oHorizontalScale;  // float, 1
	oCEntityCpntValuePicker m_oVerticalScale;    // float, 1
	oCEntityCpntValuePicker m_oRotation;         // float, 0 [Units: rad]
};

class oCEntityCpntLabelUiSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntLabelUiSettings, oIEntityCpntSettings, 266772273)
public:
	static constexpr unsigned c_uMinor = 3;

	oCEntityCpntLabelUiSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 650; }
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityUiTarget m_oTarget;
	int Ui_GetPickerType() const { return int(m_ePickerType); }
	// Another type forgets the three picked values first.
	void Ui_SetPickerType(int type);

	oSEntityCpntLabelUiPicker::EType m_ePickerType = oSEntityCpntLabelUiPicker::String;
	oCEntityCpntValuePicker m_oString; // string, ""
	oCEntityCpntValuePicker m_oFloat;  // float, 0
	oCEntityCpntValuePicker m_oInt;    // int, 0
	bool m_bPercent = false;           // float × 100 and "%"
	bool m_bWholeNumber = false;       // float truncated toward zero
	bool m_bUseColor = false;
	oCEntityCpntValuePicker m_oColor; // colour, white
};

bool _oCEntityCpntLabelUiSettings_PickerTypeString(oISerializable const* subject);
bool _oCEntityCpntLabelUiSettings_PickerTypeFloat(oISerializable const* subject);
bool _oCEntityCpntLabelUiSettings_PickerTypeInt(oISerializable const* subject);

class oCEntityCpntGaugeUiSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGaugeUiSettings, oIEntityCpntSettings, 266406524)
public:
	static constexpr unsigned c_uMinor = 3;

	oCEntityCpntGaugeUiSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 650; }
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityUiTarget m_oTarget;
	bool Ui_GetUseSecondaryValue() const { return m_bUseSecondaryValue; }
	// Registered again, so that the secondary source is registered exactly
	// while the flag is set.
	void Ui_SetUseSecondaryValue(bool on);

	oCEntityCpntValuePicker m_oRatio; // float, 1 [Limit: 0 to 1]
	bool m_bVisibleWhenFull = true;
	oCEntityCpntValuePicker m_oSecondary; // float, 0
	bool m_bVisibleWhenEmpty = true;
	bool m_bUseSecondaryValue = false;
};

class oCEntityCpntPictureUiSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPictureUiSettings, oIEntityCpntSettings, 266925649)
public:
	static constexpr unsigned c_uMinor = 2;

	oCEntityCpntPictureUiSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 650; }
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityUiTarget m_oTarget;
	oCEntityCpntValuePicker m_oTexture; // texture
	bool m_bUseColor = false;
	oCEntityCpntValuePicker m_oColor; // colour, white
};

class oCEntityCpntFrameUi : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntFrameUi, oIEntityCpnt, 266940327)
public:
	oCEntityCpntFrameUiSettings const& Settings() const { return GetSettingsAs<oCEntityCpntFrameUiSettings>(); }
	void Link() override;
	void Unlink() override;
	oCUIWindow* GetWindow() const { return m_pWindow; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _ApplyVisibility();
	void _ApplyOpacity(float opacity);
	void _UpdateTransform();
	void _OnVisible(oCEntityValueUnion const&) { _ApplyVisibility(); }
	void _OnOpacity(oCEntityValueUnion const& value);
	void _OnTransform(oCEntityValueUnion const&) { _UpdateTransform(); }
	oCEntityCpntValueListener* _Listeners() { return m_aoListeners; }

	enum
	{
		Visible,
		Opacity,
		HorizontalOffset,
		VerticalOffset,
		HorizontalScale,
		VerticalScale,
		Rotation,
		ListenerCount
	};
	oCEntityCpntValueListener m_aoListeners[ListenerCount];
	oCUIWindow* m_pWindow = nullptr;
};

class oCUILabel;
class oCUIGauge;
class oCUICircularGauge;
class oCUIPicture;
class oCUIAnimPicture;

class oCEntityCpntLabelUi : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntLabelUi, oIEntityCpnt, 266772271)
public:
	oCEntityCpntLabelUiSettings const& Settings() const { return GetSettingsAs<oCEntityCpntLabelUiSettings>(); }
	void Link() override;
	void Unlink() override;
	oCUILabel* GetLabel() const { return m_pLabel; }
	// "{0} {1}" of x (× 100 with "%" when a percent, truncated when whole).
	static oCTString<char> FormatFloat(float x, bool percent, bool whole);

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnString(oCEntityValueUnion const& value);
	void _OnFloat(oCEntityValueUnion const& value);
	void _OnInt(oCEntityValueUnion const& value);
	void _OnColor(oCEntityValueUnion const& value);

	oCEntityCpntValueListener m_oString;
	oCEntityCpntValueListener m_oFloat;
	oCEntityCpntValueListener m_oInt;
	oCEntityCpntValueListener m_oColor;
	oCUILabel* m_pLabel = nullptr;
};

class oCEntityCpntGaugeUi : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGaugeUi, oIEntityCpnt, 266406521)
public:
	oCEntityCpntGaugeUiSettings const& Settings() const { return GetSettingsAs<oCEntityCpntGaugeUiSettings>(); }
	void Link() override;
	void Unlink() override;
	oCUIGauge* GetGauge() const { return m_pGauge; }
	oCUICircularGauge* GetCircularGauge() const { return m_pCircular; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _SetValue();
	void _OnValue(oCEntityValueUnion const&) { _SetValue(); }

	oCEntityCpntValueListener m_oRatio;
	oCEntityCpntValueListener m_oSecondary;
	bool m_bSecondaryBound = false;
	oCUIGauge* m_pGauge = nullptr;
	oCUICircularGauge* m_pCircular = nullptr;
};

class oCEntityCpntPictureUi : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPictureUi, oIEntityCpnt, 266925652)
public:
	oCEntityCpntPictureUiSettings const& Settings() const { return GetSettingsAs<oCEntityCpntPictureUiSettings>(); }
	void Link() override;
	void Unlink() override;
	oCUIPicture* GetPicture() const { return m_pPicture; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnTexture(oCEntityValueUnion const& value);
	void _OnColor(oCEntityValueUnion const& value);

	oCEntityCpntValueListener m_oTexture;
	oCEntityCpntValueListener m_oColor;
	oCUIPicture* m_pPicture = nullptr;
	oCUIAnimPicture* m_pAnimPicture = nullptr;
};
