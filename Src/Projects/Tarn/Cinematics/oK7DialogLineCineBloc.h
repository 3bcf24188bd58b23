#pragma once
// oCK7DialogLineCineBloc: a spoken line of a cinematic. While the playhead is
// inside it, the line's localized sentence is on the HUD and its voice plays
// in 2D. The sentence's text id decides how the HUD shows it, the block's own
// fields only where the id does not:
//
//     "CINE_..."   a subtitle with the speaker's portrait
//     "QUEST_..."  a speech bubble that the player may skip
//     "AMB_..."    an ambience line with the speaker's name
//     "..._BRA", "..._GOR", "..._PIP", "..._OTH"   whom a bubble is above
//
// and the text after the last underscore is the speaker tag ("CINE_HELLO_BRA"
// gives "BRA"). The HUD hides a line only for the block that showed it, so a
// late exit cannot take down a newer line.
//
//     oCK7DialogLineCineBloc& line = *oNew<oCK7DialogLineCineBloc>();
//     line.m_oSentence.Set(oCResourceRef("Texts", "Cinematics~GAM.csv"), oCTStrLiteral<char>("CINE_HELLO_BRA"));
//     line.m_oVoiceEvent.SetProject(...); line.m_oVoiceEvent.SetEventId(...);
//     cinematic.AddBloc(line);
//
// Before a cinematic first plays in a game scene, the processor hooked on
// oCCinematicPlayer::ms_oProcessOnTheFly retimes every line to its voice's
// length (plus 0.1 s) and moves or stretches the other blocks to keep the
// timeline's shape (oK7RetimeCinematicToVoices). A line whose voice does not
// resolve keeps its authored timing, so the retiming needs no sound output.
//
// Main thread only.

#include "AudioFMod/oFModEvent.h"
#include "AudioFMod/oFModEventInstance.h"
#include "Cinematic/oCineBloc.h"
#include "Localization/oLocalSentence.h"
#include "Math/Geometry/oInterval.h"
#include "Reflection/oMetaEnum.h"

class oCEntity;
class oCEntitySpawnerGo;
class oCK7GameScene;

// How the HUD shows a line; the text-id prefix that chooses each.
struct oSK7DialogLineHudDisplay
{
	enum EType : unsigned
	{
		Subtitles = 0,
		Bubble = 1,
		Ambiance = 2,
		Count = 3, // the id does not decide
	};
	static oCTStr<char> GetLabel(unsigned index);
	static oCTStr<char> GetTextIdPrefix(unsigned index);
	// The first display whose prefix starts the id, else Count.
	static EType FindFromTextId(oCTStr<char> const& id);
};

// Whom a bubble is shown above; the text-id postfix that chooses each.
struct oSK7DialogLineBubbleHudCharacter
{
	enum EType : unsigned
	{
		Brannic = 0,
		Gorvald = 1,
		Pipkin = 2,
		OtherCharacter = 3,
		Count = 4, // the id does not decide
	};
	static oCTStr<char> GetLabel(unsigned index);
	static oCTStr<char> GetTextIdPostfix(unsigned index);
	// The first character whose postfix ends the id, else Count.
	static EType FindFromTextId(oCTStr<char> const& id);
};

// Registered for the editor; their values take the ids after these.
oDECLARE_ENUM(oSK7DialogLineHudDisplay::EType, 298387856u)
oDECLARE_ENUM(oSK7DialogLineBubbleHudCharacter::EType, 298387857u)

extern char const* const c_asSK7DialogLineHudDisplay[oSK7DialogLineHudDisplay::Count];
extern char const* const c_asSK7DialogLineHudDisplayTextPrefix[oSK7DialogLineHudDisplay::Count];
extern char const* const c_asSK7DialogLineBubbleHudCharacter[oSK7DialogLineBubbleHudCharacter::Count];
extern char const* const c_asSK7DialogLineBubbleHudCharacterTextPostfix[oSK7DialogLineBubbleHudCharacter::Count];
// A bubble whose id starts so may be skipped, unless the block says otherwise.
extern char const* const c_sBubbleAutoSkippableTextPrefix;

class oCK7DialogLineCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7DialogLineCineBloc, oIDurationCineBloc, 288531323)
public:
	static constexpr unsigned c_uMinor = 14;
	// What a retimed line lasts beyond its voice [Units: s].
	static constexpr float c_fVoiceTail = 0.1f;

	oCK7DialogLineCineBloc();
	// The voice event cannot be copied; a cinematic copies its blocks through
	// their stored form.
	oCK7DialogLineCineBloc(oCK7DialogLineCineBloc const&) = delete;
	~oCK7DialogLineCineBloc() override;

	// The duration block part, the sentence, the voice event (nested), then
	// by stored minor: the unused flag (1), the speaker flag (5), display and
	// character (6), the other character's spawner and the bubble offset
	// (7), the forced offset (8), the alternate portrait (10), the authored
	// timing (11), the bubble skippable override (13), lengthen only (14).
	// Older files are brought up to date as they load; a display or
	// character out of range fails the read.
	bool Serialize(oISerializer& s) override;
	// The sentence's short name.
	void BuildShortName(oCTString<char>& out) const override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void LoadData() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void Update(oSTime const& time) override;
	// A skip passes over a line it has not reached: no flash of text, no voice.
	bool IgnoreBlocOnSkip() const override { return true; }

	oSK7DialogLineHudDisplay::EType _GetAutoHudDisplay() const;
	oSK7DialogLineHudDisplay::EType _GetFinalHudDisplay() const;
	bool _IsInBubbleDisplayMode() const { return _GetFinalHudDisplay() == oSK7DialogLineHudDisplay::Bubble; }
	bool _IsInBubbleDisplayModeAndInBubbleOtherCharacterMode() const
	{
		return _IsInBubbleDisplayMode() && m_eBubbleCharacter == oSK7DialogLineBubbleHudCharacter::OtherCharacter;
	}
	oSK7DialogLineBubbleHudCharacter::EType _GetAutoBubbleCharacter() const;
	oSK7DialogLineBubbleHudCharacter::EType _GetFinalBubbleCharacter() const;
	bool _GetAutoIsBubbleSkippable() const;
	bool _GetFinalIsBubbleSkippable() const;
	// The anchor's position raised by the bubble's height; false when the
	// line is no bubble or its character is not there.
	bool _ComputeHudDialogBubblePosition(oCVec3& out) const;

	// The object as a dialogue line (of this class or a derived one), or null.
	static oCK7DialogLineCineBloc const* TryCast(oISerializable const* object);

	oCTString<char> const& GetSpeaker() const { return m_sSpeaker; }
	oCEntity* GetBubbleCharacterEntity() const { return m_pBubbleCharacterEntity; }
	oCFModEvent2dInstance const& GetVoiceInstance() const { return m_oVoiceInstance; }
	// Whether Entering raised the scene's bubble flag (Exiting lowers only that).
	bool HasRaisedBubbleFlag() const { return m_bBubbleFlagRaised; }

	oCLocalSentence m_oSentence;
	oCFModDataDrivenEvent m_oVoiceEvent;
	bool m_bUnusedFlag = true; // stored and copied, read by nothing
	bool m_bSpeakerFromTextId = true;
	oSK7DialogLineHudDisplay::EType m_eHudDisplay = oSK7DialogLineHudDisplay::Subtitles;
	oSK7DialogLineBubbleHudCharacter::EType m_eBubbleCharacter = oSK7DialogLineBubbleHudCharacter::Brannic;
	oCTGoPtr<oCEntitySpawnerGo> m_oOtherCharacterSpawner;
	float m_fBubbleVerticalOffset = 3.f; // [Limit: any] [Units: m] above the character's position
	bool m_bForceBubbleVerticalOffset = false;
	bool m_bAlternatePortrait = false;
	bool m_bKeepAuthoredTiming = false;
	oCTriBool m_oBubbleSkippable;
	bool m_bOnlyLengthenToVoice = false;

private:
	oCK7GameScene* _GetScene() const;
	bool _IsGameStarted() const;
	void _ShowHudDialogSubtitles() const;
	void _ShowHudDialogBubble() const;
	void _ShowHudDialogAmbiance() const;
	void _HideHudDialogSubtitles() const;
	void _HideHudDialogBubble() const;
	void _HideHudDialogAmbiance() const;
	void _UpdateHudDialogBubblePosition() const;
	void _SubscribeToBubbleCharacterEntityDestroyedCallback();
	void _UnsubscribeToBubbleCharacterEntityDestroyedCallback();
	void _OnBubbleCharacterEntityDestroyed(oCEntity& entity);

	oCFModEvent2dInstance m_oVoiceInstance;
	oCTString<char> m_sSpeaker;
	oCEntity* m_pBubbleCharacterEntity = nullptr; // not owned
	bool m_bSubscribed = false;
	bool m_bBubbleFlagRaised = false;
	// A bubble was asked for but had nowhere to go: nothing was shown.
	bool m_bBubbleRefused = false;
};

// Stretches or shrinks one block that spans the end of a retimed line by
// delta, never below 0.01 s; what a shrink cannot take from the block moves
// it earlier, but not before pivot. An instant block is left alone.
void _oOffsetDurectionOfCineBloc(oICineBloc& bloc, float delta, float pivot);
// Retimes the cinematic's lines to their voices (see the header comment);
// when a line changed, the blocks are in line and start order again
// afterwards and the duration is at least 0.01 s.
void _oCK7DialogLineCineBlocProcessCineOnTheFly(oCCinematic& cinematic);
// Adds (true) or removes (false) the processor on the player's signal; the
// start-up hook calls it, tests may too.
void _oRegisterCinematicOnTheFlyProcessingForK7DialogLineCineBloc(bool start);

struct oSK7DialogLineCineBlocProcess
{
	// Start times, smaller first: -1, 0 or 1.
	static int SortBlocByTime(oICineBloc const* a, oICineBloc const* b);
	void ProcessCineOnTheFly(oCCinematic& cinematic) const { _oCK7DialogLineCineBlocProcessCineOnTheFly(cinematic); }
};
