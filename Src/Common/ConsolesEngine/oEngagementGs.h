#pragma once
// oCEngagementGs: the start screen that waits for the player's first key
// press. The root state creates it from an engagement configuration once the
// intros are over and takes its pop as the validated engagement. It builds
// its screen from a screen level through a window-description holder, shows
// the computer's frame (hiding the console frames), makes its start label
// pulse, and asks to pop at a key press that follows a frame without one, so
// the key that brought the player here does not validate it:
//
//     oCEngagementGsConfig config(scene, *layer, oCResourceRef("Ui", "Menus/EngagementUiDesc.level.ot"), layer->GetRect());
//     oCEngagementGs* engage = oNew<oCEngagementGs>();
//     engage->SetConfig(config);
//     root.AskPushChildState(*engage);
//
// Widgets the level lacks stay null; the state still validates on a fresh
// press. Main thread only.

#include "Engine/App/oGameState.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Localization/oLocalSentence.h"
#include "Math/Geometry/oRect.h"
#include "Resource/oResourceRef.h"

class oCGameScene;
class oCUIWindow;
class oCUILabel;
class oCUIPicture;

inline constexpr oCTStrLiteral<char> c_sEngagementGsEngagementId("ENGAGEMENT_FRAME");
inline constexpr oCTStrLiteral<char> c_sEngagementGsXOneId("XONE_FRAME");
inline constexpr oCTStrLiteral<char> c_sEngagementGsPs4Id("PS4_FRAME");
inline constexpr oCTStrLiteral<char> c_sEngagementGsSwitchId("SWITCH_FRAME");
inline constexpr oCTStrLiteral<char> c_sEngagementGsPcId("PC_FRAME");
inline constexpr oCTStrLiteral<char> c_sEngagementGsStartId("PRESS_START_LABEL");
inline constexpr oCTStrLiteral<char> c_sEngagementGsXOneChangeProfileId("XONE_CHANGE_PROFILE_FRAME");
inline constexpr oCTStrLiteral<char> c_sEngagementGsXOneChangeProfileHelperId("XONE_CHANGE_PROFILE_HELPER_FRAME");
inline constexpr oCTStrLiteral<char> c_sEngagementGsXOneAvatarId("XONE_AVATAR_PICTURE");
inline constexpr oCTStrLiteral<char> c_sEngagementGsXOnePseudoId("XONE_PSEUDO_LABEL");
inline constexpr oCTStrLiteral<char> c_sEngagementGsPs4UserNameId("PS4_USER_NAME_LABEL");
inline constexpr oCTStrLiteral<char> c_sEngagementGsDiscardFrameId("BACK_FRAME");
inline constexpr oCTStrLiteral<char> c_sEngagementGsDiscardLabelId("BACK");

// Where and from what the engagement screen is built; copied member by member.
struct oCEngagementGsConfig
{
	typedef void (*oTWindowCall)(oCUIWindow*);

	oCEngagementGsConfig() = default;
	oCEngagementGsConfig(oCGameScene& scene, oCUIWindow& parent, oCResourceRef const& level, oCIntRect const& rect)
		: m_pScene(&scene), m_pParent(&parent), m_oLevel(level), m_oRect(rect)
	{
	}
	// A scene, a parent, a level and a rectangle that is not all zeros.
	bool IsValid() const;

	oCGameScene* m_pScene = nullptr;
	oCUIWindow* m_pParent = nullptr;
	oCResourceRef m_oLevel;
	oCIntRect m_oRect{0, 0, 0, 0};
	// Called with the screen's root window after it is built and before it goes.
	oTWindowCall m_pCreated = nullptr;
	oTWindowCall m_pDestroying = nullptr;
	// Copied with the configuration; nothing reads it.
	int m_iDisplayMode = 2;
	oCLocalSentence m_oEngagementSentence;
	oCLocalSentence m_oDiscardSentence;
	bool m_bDiscardVisible = false;
};

// What an additional engagement is asked for; nothing yet.
struct oSEngagementRequest
{
};

// What an engagement ends with: the pop of the state is the whole answer on
// this platform (no user, no profile change), so the record holds nothing.
class oCEngagementResult
{
public:
	oCEngagementResult() {}
};

class oCEngagementGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCEngagementGs, oIGameState, 0x01527DF8)
public:
	void SetConfig(oCEngagementGsConfig const& config) { m_oConfig = config; }
	oCEngagementGsConfig& GrabConfig() { return m_oConfig; }

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PostUpdate(oSTime const& time) override;

	oCUIWindow* GetScreen() const { return m_oHolder.GetWindow(); }
	oCUILabel* GetStartLabel() const { return m_pStartLabel; }
	oCUIWindow* GetDiscardFrame() const { return m_pDiscardFrame; }
	oCUILabel* GetDiscardLabel() const { return m_pDiscardLabel; }
	float GetPulsePhase() const { return m_fPulsePhase; }

protected:
	// Forgets the start label and the profile widgets.
	void _ResetGameUi();
	// Hides the profile-change frame and the user-name label at once.
	void _RefreshUserNameDisplay();
	void _EngagementValidated() { AskPopThisStateRec(); }

private:
	oCUIWindow* _Find(oCTStr<char> const& id) const;
	void _Show(oCUIWindow* window, bool visible, bool immediate);

	oCEngagementGsConfig m_oConfig;
	oC2dWindowDescHolder m_oHolder;
	oCUILabel* m_pStartLabel = nullptr;
	oCUIWindow* m_pDiscardFrame = nullptr;
	oCUILabel* m_pDiscardLabel = nullptr;
	oCUIWindow* m_pChangeProfileFrame = nullptr;
	oCUIWindow* m_pChangeProfileHelperFrame = nullptr;
	oCUIPicture* m_pAvatarPicture = nullptr;
	oCUILabel* m_pPseudoLabel = nullptr;
	oCUILabel* m_pUserNameLabel = nullptr;
	float m_fPulsePhase = 0.f;
	bool m_bAllKeysReleased = true;
};
