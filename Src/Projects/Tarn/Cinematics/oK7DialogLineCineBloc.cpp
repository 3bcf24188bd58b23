/*
 * Shows a cinematic's spoken lines on the HUD, plays their voices and fits the timeline to the
 * voices' lengths. Static tables tie text-id prefixes and postfixes to a display and a character,
 * and the _GetAuto and _GetFinal queries combine them with the stored fields anew at each call.
 * LoadData prepares sentence, voice event and spawner; Entering shows the line and starts the
 * voice, Update moves a bubble with its character, and Exiting takes both down. The entity pointer
 * and the raised, refused and subscribed flags carry state between those calls. Separately, a
 * start-up hook registers the processor that retimes a whole cinematic.
 */
#include "Tarn/Cinematics/oK7DialogLineCineBloc.h"

#include <algorithm>

#include "Basis/oGameReport.h"
#include "Cinematic/oCinematic.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaEnum.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

// The enumerators index these tables directly, so entries must stay in enumerator order. An
// enumerator added without its entry would leave a null pointer at the end, which the search loops
// below would read.
char const* const c_asSK7DialogLineHudDisplay[oSK7DialogLineHudDisplay::Count] = {"Display in Subtitles", "Display in Bubble", "Display in Ambiance"};
char const* const c_asSK7DialogLineHudDisplayTextPrefix[oSK7DialogLineHudDisplay::Count] = {"CINE_", "QUEST_", "AMB_"};
char const* const c_asSK7DialogLineBubbleHudCharacter[oSK7DialogLineBubbleHudCharacter::Count] = {"Brannic", "Gorvald", "Pipkin", "Other Character"};
char const* const c_asSK7DialogLineBubbleHudCharacterTextPostfix[oSK7DialogLineBubbleHudCharacter::Count] = {"_BRA", "_GOR", "_PIP", "_OTH"};
char const* const c_sBubbleAutoSkippableTextPrefix = "QUEST_";

namespace
{
	// The least length a retimed block keeps, and the cinematic too
	// [Units: s]: a cinematic of no length never ends and a looping one
	// would wrap forever.
	constexpr float c_fMinLength = 0.01f;
	// A block starting this close before a line's end moves with it [Units: s].
	constexpr float c_fEndSlack = 0.01f;

	// N is deduced from the table, so an index of Count, the "id does not decide" answer, gives an
	// empty string instead of a read past the end.
	template <unsigned N>
	oCTStr<char> Entry(char const* const (&table)[N], unsigned index)
	{
		return index < N ? oCTStr<char>(table[index]) : oCTStr<char>();
	}

	oCTStr<char> const c_sUnderscore = oCTStrLiteral<char>("_");
} // namespace

oCTStr<char> oSK7DialogLineHudDisplay::GetLabel(unsigned index) { return Entry(c_asSK7DialogLineHudDisplay, index); }
oCTStr<char> oSK7DialogLineHudDisplay::GetTextIdPrefix(unsigned index) { return Entry(c_asSK7DialogLineHudDisplayTextPrefix, index); }
oSK7DialogLineHudDisplay::EType oSK7DialogLineHudDisplay::FindFromTextId(oCTStr<char> const& id)
{
	// "QUEST_HELLO_GOR" fails on "CINE_" at 0 and matches "QUEST_" at 1, which is Bubble.
	for (unsigned i = 0; i < Count; ++i)
		if (id.StartsWith(oCTStr<char>(c_asSK7DialogLineHudDisplayTextPrefix[i])))
			return EType(i);
	return Count;
}

oCTStr<char> oSK7DialogLineBubbleHudCharacter::GetLabel(unsigned index) { return Entry(c_asSK7DialogLineBubbleHudCharacter, index); }
oCTStr<char> oSK7DialogLineBubbleHudCharacter::GetTextIdPostfix(unsigned index)
{
	return Entry(c_asSK7DialogLineBubbleHudCharacterTextPostfix, index);
}
oSK7DialogLineBubbleHudCharacter::EType oSK7DialogLineBubbleHudCharacter::FindFromTextId(oCTStr<char> const& id)
{
	// The same search on the other end of the id: "QUEST_HELLO_GOR" matches "_GOR" at 1, which is
	// Gorvald.
	for (unsigned i = 0; i < Count; ++i)
		if (id.EndsWith(oCTStr<char>(c_asSK7DialogLineBubbleHudCharacterTextPostfix[i])))
			return EType(i);
	return Count;
}

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSK7DialogLineHudDisplay::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSK7DialogLineHudDisplay"));
	meta.SetLabel(oCTStrLiteral<char>("K7 Dialog line HUD display enum"));
	for (unsigned value = 0; value < oSK7DialogLineHudDisplay::Count; ++value)
		meta.AddEnumValue(298387857u + value, int(value), oCTStrLiteral<char>("i"), oCTStr<char>(c_asSK7DialogLineHudDisplay[value]));
}
oREGISTER_ENUM(oSK7DialogLineHudDisplay::EType)

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSK7DialogLineBubbleHudCharacter::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSK7DialogLineBubbleHudCharacter"));
	meta.SetLabel(oCTStrLiteral<char>("K7 Dialog line bubble HUD character enum"));
	for (unsigned value = 0; value < oSK7DialogLineBubbleHudCharacter::Count; ++value)
		meta.AddEnumValue(298387858u + value, int(value), oCTStrLiteral<char>("i"), oCTStr<char>(c_asSK7DialogLineBubbleHudCharacter[value]));
}
oREGISTER_ENUM(oSK7DialogLineBubbleHudCharacter::EType)

// --- the block --------------------------------------------------------------------------------

void oCK7DialogLineCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 Dialog Line");
	// Serialize assumes this same minor when it saves, so a new stored field needs c_uMinor raised
	// along with its own minor test there.
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-file-page.png"));
}
oREGISTER_CLASS(oCK7DialogLineCineBloc)

oCK7DialogLineCineBloc::oCK7DialogLineCineBloc() : oIDurationCineBloc(1.f), m_oOtherCharacterSpawner(*this, oSGoPtrContext::Default) {}

oCK7DialogLineCineBloc const* oCK7DialogLineCineBloc::TryCast(oISerializable const* object)
{
	// The static_cast is valid only because IsKindOf has answered first; a null object is caught
	// before its metaclass is asked for.
	return object && object->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7DialogLineCineBloc>::MetaClass()) ? static_cast<oCK7DialogLineCineBloc const*>(object) : nullptr;
}

oCK7DialogLineCineBloc::~oCK7DialogLineCineBloc()
{
	// The entity may outlive the block, and its signal would then call into a destroyed object.
	_UnsubscribeToBubbleCharacterEntityDestroyedCallback();
	m_oVoiceInstance.TryStop(true);
	// UnloadData may have terminated the event already. The instance playing it is stopped first
	// in both places.
	if (m_oVoiceEvent.IsInitialized())
		m_oVoiceEvent.Terminate();
}

// One body reads and writes, so the order of the calls is the file layout. Any failed read or
// write ends it with false, leaving the members handled so far changed.
bool oCK7DialogLineCineBloc::Serialize(oISerializer& s)
{
	bool const loading = !s.IsSaving();
	// Saving takes the current minor, so each "minor >=" test below passes and the branches for
	// old files, which also ask for loading, are skipped.
	unsigned const minor = loading ? s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() : c_uMinor;
	if (!oIDurationCineBloc::Serialize(s) || !m_oSentence.Serialize(s) ||
		!s.Serialize(static_cast<oISerializable&>(m_oVoiceEvent), nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_bUnusedFlag, nullptr))
		return false;
	if (loading && minor <= 3)
	{
		// Ids of the first files wrote the two markers the other way round.
		oCTString<char> id(m_oSentence.GetId());
		// Minors 0 and 1 need both repairs: "A-L1_Q2" becomes "A_L1-Q2" here and then goes through
		// _oK7FixTextId, which is all that minors 2 and 3 get.
		if (minor <= 1)
		{
			id.Replace(oCTStrLiteral<char>("-L"), oCTStrLiteral<char>("_L"));
			id.Replace(oCTStrLiteral<char>("_Q"), oCTStrLiteral<char>("-Q"));
		}
		m_oSentence.SetId(_oK7FixTextId(id));
	}
	bool inBubble = false; // stored by minors 3 to 5 instead of the display
	// Minor 5 holds both this flag and the speaker flag, in this order, so it has to be read here
	// even though it is applied further down.
	if (loading && minor >= 3 && minor <= 5 && !s.Serialize(inBubble, nullptr))
		return false;
	if (minor >= 5 && !s.Serialize(m_bSpeakerFromTextId, nullptr))
		return false;
	// A false flag changes nothing: a freshly built block then keeps its default, Subtitles.
	if (loading && minor <= 5 && inBubble)
		m_eHudDisplay = oSK7DialogLineHudDisplay::Bubble;
	if (minor >= 6)
	{
		// The locals let the numbers be tested before they become enumerators. Count is refused
		// too, so a display of 3 or a character of 4 fails.
		uint32_t display = m_eHudDisplay, character = m_eBubbleCharacter;
		if (!s.Serialize(display, nullptr) || !s.Serialize(character, nullptr))
			return false;
		if (display >= oSK7DialogLineHudDisplay::Count || character >= oSK7DialogLineBubbleHudCharacter::Count)
		{
			oReportError("Cinematics", "dialogue line '%s': display %u or character %u out of range", m_oSentence.GetId().GetPtr(), display,
				character);
			return false;
		}
		m_eHudDisplay = oSK7DialogLineHudDisplay::EType(display);
		m_eBubbleCharacter = oSK7DialogLineBubbleHudCharacter::EType(character);
	}
	if (minor >= 7 && (!m_oOtherCharacterSpawner.Serialize(s, nullptr) || !s.Serialize(m_fBubbleVerticalOffset, nullptr)))
		return false;
	if (minor >= 8 && !s.Serialize(m_bForceBubbleVerticalOffset, nullptr))
		return false;
	// Those versions knew no dog: their character 2 is the other character.
	if (loading && minor >= 6 && minor <= 8 && m_eBubbleCharacter == oSK7DialogLineBubbleHudCharacter::Pipkin)
		m_eBubbleCharacter = oSK7DialogLineBubbleHudCharacter::OtherCharacter;
	// Minor 9 brought no field of its own; from it on, a stored character 2 stays Pipkin.
	if (minor >= 10 && !s.Serialize(m_bAlternatePortrait, nullptr))
		return false;
	if (minor >= 11 && !s.Serialize(m_bKeepAuthoredTiming, nullptr))
		return false;
	// Only files of minor 12 hold this flag. It is read to bring the stream to the next field, and
	// its value is discarded.
	bool dropped = false;
	if (loading && minor == 12 && !s.Serialize(dropped, nullptr))
		return false;
	if (minor >= 13)
	{
		if (!oSTSerialize<oCTriBool>::Serialize(s, m_oBubbleSkippable, nullptr))
			return false;
		// Undefined is the largest value accepted, since it stands for "no override" in
		// _GetFinalIsBubbleSkippable.
		if (unsigned(m_oBubbleSkippable.Get()) > oCTriBool::eUndefined)
		{
			oReportError("Cinematics", "dialogue line '%s': bubble skippable %u out of range", m_oSentence.GetId().GetPtr(),
				unsigned(m_oBubbleSkippable.Get()));
			return false;
		}
	}
	// Files older than minor 14 end before this field, which counts as success and leaves the
	// member as it was.
	return minor < 14 || s.Serialize(m_bOnlyLengthenToVoice, nullptr);
}

void oCK7DialogLineCineBloc::BuildShortName(oCTString<char>& out) const { m_oSentence.BuildShortName(out); }

void oCK7DialogLineCineBloc::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (type != oSGameCheck::PreStart)
		return;
	m_oOtherCharacterSpawner.GameCheck(0, report, atom, 0);
	oCTString<char> message;
	if (!m_oSentence.GameCheck(message))
		report.AddEntry(oSGameReportLevel::Error, message, 0, atom);
}

void oCK7DialogLineCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	m_oSentence.OnGameRegister(oCRscRequest::Default);
	// Must come before the test below, which asks the event for its project and its resolution. An
	// empty event, or one whose project is not loaded, raises no report.
	m_oVoiceEvent.Initialize();
	// A bank set that loaded but lacks the event: the line plays silent.
	if (!m_oVoiceEvent.IsEmpty() && m_oVoiceEvent.GetLoadedProject() && !m_oVoiceEvent.IsResolved())
	{
		oCTString<char> name;
		m_oVoiceEvent.GetEventFullName(name);
		oReportError("Cinematics", "dialogue line '%s': voice event %s names no event of its banks, the line stays silent",
			m_oSentence.GetId().GetPtr(), name.GetPtr());
	}
	m_oOtherCharacterSpawner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7DialogLineCineBloc::UnloadData()
{
	// The playing instance goes before the event it came from is terminated, and the base class,
	// loaded first, is unloaded last.
	m_oVoiceInstance.TryStop(true);
	m_oSentence.OnGameUnregister();
	m_oVoiceEvent.Terminate();
	m_oOtherCharacterSpawner.Unresolve();
	oIDurationCineBloc::UnloadData();
}

// --- queries ----------------------------------------------------------------------------------

oSK7DialogLineHudDisplay::EType oCK7DialogLineCineBloc::_GetAutoHudDisplay() const
{
	return oSK7DialogLineHudDisplay::FindFromTextId(m_oSentence.GetId());
}

oSK7DialogLineHudDisplay::EType oCK7DialogLineCineBloc::_GetFinalHudDisplay() const
{
	oSK7DialogLineHudDisplay::EType const automatic = _GetAutoHudDisplay();
	// The id wins over the field: "AMB_WIND" is an ambience line even when m_eHudDisplay says
	// Bubble, while "HELLO_BRA" has no known prefix and takes the field.
	return automatic == oSK7DialogLineHudDisplay::Count ? m_eHudDisplay : automatic;
}

oSK7DialogLineBubbleHudCharacter::EType oCK7DialogLineCineBloc::_GetAutoBubbleCharacter() const
{
	// A postfix counts only for bubbles: "CINE_HELLO_GOR" gives Count here, although the same
	// postfix still supplies its speaker tag.
	if (!_IsInBubbleDisplayMode())
		return oSK7DialogLineBubbleHudCharacter::Count;
	return oSK7DialogLineBubbleHudCharacter::FindFromTextId(m_oSentence.GetId());
}

oSK7DialogLineBubbleHudCharacter::EType oCK7DialogLineCineBloc::_GetFinalBubbleCharacter() const
{
	oSK7DialogLineBubbleHudCharacter::EType const automatic = _GetAutoBubbleCharacter();
	return automatic == oSK7DialogLineBubbleHudCharacter::Count ? m_eBubbleCharacter : automatic;
}

bool oCK7DialogLineCineBloc::_GetAutoIsBubbleSkippable() const
{
	// A bubble chosen by m_eHudDisplay for an id such as "HELLO_BRA" lacks the prefix, so it is
	// not skippable unless the override says so.
	return _IsInBubbleDisplayMode() && m_oSentence.GetId().StartsWith(oCTStr<char>(c_sBubbleAutoSkippableTextPrefix));
}

bool oCK7DialogLineCineBloc::_GetFinalIsBubbleSkippable() const
{
	if (m_oBubbleSkippable.IsUndefined())
		return _GetAutoIsBubbleSkippable();
	// An override of true still gives false for a line that is no bubble.
	return _IsInBubbleDisplayMode() && m_oBubbleSkippable.IsTrue();
}

// The height comes from the block's offset, then from the character's controller settings where
// there are any, then from the block's offset again if it is forced. With an offset of 3, settings
// of 2.2 and a character at height 1, the bubble is at 3.2, or at 4 when forced. On false, out is
// left untouched.
bool oCK7DialogLineCineBloc::_ComputeHudDialogBubblePosition(oCVec3& out) const
{
	oCK7GameScene* scene = _GetScene();
	if (!_IsInBubbleDisplayMode() || !scene)
		return false;
	float height = m_fBubbleVerticalOffset;
	oCEntity* anchor = nullptr;
	switch (_GetFinalBubbleCharacter())
	{
	case oSK7DialogLineBubbleHudCharacter::Gorvald:
	case oSK7DialogLineBubbleHudCharacter::Brannic:
	// Sharing the label with Brannic means that a value outside the enumerators falls back to him.
	default:
	{
		bool const gorvald = _GetFinalBubbleCharacter() == oSK7DialogLineBubbleHudCharacter::Gorvald;
		oSK7HeroSlot const& hero = gorvald ? scene->GrabGorvald() : scene->GrabBrannic();
		anchor = hero.m_pEntity;
		// Without a controller or its settings the hero keeps the block's own offset.
		if (hero.m_pController && hero.m_pController->GetSettings())
			height = hero.m_pController->GetSettingsAs<oCK7EntityCpntHeroControllerSettings>().m_fHudBubbleVerticalOffset;
		break;
	}
	case oSK7DialogLineBubbleHudCharacter::Pipkin:
		anchor = scene->GetPipkin();
		if (oCK7EntityCpntPipkinController const* dog = scene->GetPipkinController(); dog && dog->GetSettings())
			height = dog->GetSettingsAs<oCK7EntityCpntPipkinControllerSettings>().m_fHudBubbleVerticalOffset;
		break;
	case oSK7DialogLineBubbleHudCharacter::OtherCharacter:
		// Set by Entering and cleared on exit or when the entity is destroyed, so outside that
		// span this is null and there is no position.
		anchor = m_pBubbleCharacterEntity;
		break;
	}
	if (!anchor)
		return false;
	out = anchor->GetPosition();
	if (m_bForceBubbleVerticalOffset)
		height = m_fBubbleVerticalOffset;
	out.SetY(out.GetY() + height);
	return true;
}

// Null when the cinematic has no scene or plays in another kind of scene, so callers must test the
// result before using it.
oCK7GameScene* oCK7DialogLineCineBloc::_GetScene() const { return dynamic_cast<oCK7GameScene*>(GetCinematicScene()); }

bool oCK7DialogLineCineBloc::_IsGameStarted() const
{
	oCK7GameScene const* scene = _GetScene();
	return scene && scene->IsStarted();
}

// --- HUD --------------------------------------------------------------------------------------

void oCK7DialogLineCineBloc::_ShowHudDialogSubtitles() const
{
	// None of the Show and Hide helpers tests the scene or the HUD. Their callers must first have
	// found a started scene with its HUD built.
	_GetScene()->GrabHud().ShowDialogSubtitle(this, m_oSentence.GetSentence(), m_sSpeaker, m_bAlternatePortrait);
}

void oCK7DialogLineCineBloc::_ShowHudDialogBubble() const
{
	oCVec3 position(0.f, 0.f, 0.f);
	// The result can be ignored because Entering calls this only after the same computation has
	// succeeded.
	_ComputeHudDialogBubblePosition(position);
	_GetScene()->GrabHud().ShowDialogBubble(this, m_oSentence.GetSentence(), m_sSpeaker, _GetFinalIsBubbleSkippable(), &position);
}

void oCK7DialogLineCineBloc::_ShowHudDialogAmbiance() const
{
	_GetScene()->GrabHud().ShowDialogAmbience(this, m_oSentence.GetSentence(), m_sSpeaker);
}

void oCK7DialogLineCineBloc::_HideHudDialogSubtitles() const
{
	// Hiding goes through the call that shows, without a sentence. It must pass the same block,
	// since the HUD matches the request against the one that showed the line.
	_GetScene()->GrabHud().ShowDialogSubtitle(this, oCTStr<char>(), m_sSpeaker, m_bAlternatePortrait);
}

void oCK7DialogLineCineBloc::_HideHudDialogBubble() const
{
	_GetScene()->GrabHud().ShowDialogBubble(this, oCTStr<char>(), m_sSpeaker, false, nullptr);
}

void oCK7DialogLineCineBloc::_HideHudDialogAmbiance() const
{
	_GetScene()->GrabHud().ShowDialogAmbience(this, oCTStr<char>(), m_sSpeaker);
}

void oCK7DialogLineCineBloc::_UpdateHudDialogBubblePosition() const
{
	oCVec3 position;
	// The order matters: a computed position implies a scene, which the second test then
	// dereferences. Subtitles and ambience lines stop at the first test.
	if (_ComputeHudDialogBubblePosition(position) && _GetScene()->IsHudBuilt())
		_GetScene()->GrabHud().UpdateDialogBubblePosition(position);
}

// --- play -------------------------------------------------------------------------------------

void oCK7DialogLineCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	// Clears what an earlier pass left, since a looping cinematic enters the block again. It has
	// to precede the bubble case below, which sets the entity pointer anew.
	_UnsubscribeToBubbleCharacterEntityDestroyedCallback();
	m_sSpeaker.Clear();
	m_bBubbleFlagRaised = false;
	m_bBubbleRefused = false;
	oCTString<char> const& id = m_oSentence.GetId();
	if (m_bSpeakerFromTextId)
		if (uint32_t const last = id.FindLastIndex('_'); last != c_uStrNotFound)
			m_sSpeaker = id.SubStr(last + 1);
	// A row the table does not hold shows its marker text; say why.
	if (!m_oSentence.IsEmpty() && m_oSentence.GetIndex() == oCLocalSentence::c_uNoIndex)
		oReportError("Cinematics", "dialogue line: the sentence '%s' is not in its text table", id.GetPtr());
	if (_IsGameStarted())
	{
		oCK7GameScene& scene = *_GetScene();
		bool const hud = scene.IsHudBuilt();
		switch (_GetFinalHudDisplay())
		{
		case oSK7DialogLineHudDisplay::Bubble:
		{
			if (m_eBubbleCharacter == oSK7DialogLineBubbleHudCharacter::OtherCharacter)
				if (oCEntitySpawnerGo* spawner = m_oOtherCharacterSpawner.Get())
					m_pBubbleCharacterEntity = spawner->GetEntity();
			// A bubble with nothing to stand above would sit at the world's
			// origin: none is shown, and the scene's flag stays as it was.
			oCVec3 position;
			// Asked here only to learn whether there is a place for the bubble;
			// _ShowHudDialogBubble computes the position again. For the other character it reads
			// the entity pointer, which must be set by now.
			if (!_ComputeHudDialogBubblePosition(position))
			{
				m_bBubbleRefused = true;
				oReportError("Cinematics", "dialogue line '%s': no character to show the bubble above, none shown", id.GetPtr());
				break;
			}
			// Raised even while no HUD is built, so the scene knows of the dialogue either way;
			// the member records that Exiting has to lower it.
			scene.m_bDialogue = true;
			m_bBubbleFlagRaised = true;
			if (hud)
				_ShowHudDialogBubble();
			break;
		}
		case oSK7DialogLineHudDisplay::Ambiance:
			if (hud)
				_ShowHudDialogAmbiance();
			break;
		default:
			if (hud)
				_ShowHudDialogSubtitles();
			break;
		}
	}
	// Outside the test for a started game, so the voice is also tried in other scenes and for a
	// line whose bubble was refused.
	m_oVoiceEvent.TryStart2dInstance(m_oVoiceInstance);
	if (m_pBubbleCharacterEntity)
		_SubscribeToBubbleCharacterEntityDestroyedCallback();
}

void oCK7DialogLineCineBloc::Exiting(oSTime const& time)
{
	oIDurationCineBloc::Exiting(time);
	oCK7GameScene* scene = _GetScene();
	// The display is worked out again rather than remembered from Entering, so the id and the
	// fields must not change while the line is playing.
	if (scene && scene->IsStarted() && scene->IsHudBuilt())
		switch (_GetFinalHudDisplay())
		{
		case oSK7DialogLineHudDisplay::Bubble:
			if (!m_bBubbleRefused)
				_HideHudDialogBubble();
			break;
		case oSK7DialogLineHudDisplay::Ambiance:
			_HideHudDialogAmbiance();
			break;
		default:
			_HideHudDialogSubtitles();
			break;
		}
	// Only what this line raised: a HUD gone meanwhile must not leave the
	// flag up for good, and a refused bubble raised nothing.
	if (scene && m_bBubbleFlagRaised)
		scene->m_bDialogue = false;
	// Cleared even without a scene, so a second Exiting cannot lower a flag that another line has
	// raised since.
	m_bBubbleFlagRaised = false;
	m_oVoiceInstance.TryStop(true);
	_UnsubscribeToBubbleCharacterEntityDestroyedCallback();
}

void oCK7DialogLineCineBloc::Update(oSTime const& time)
{
	oIDurationCineBloc::Update(time);
	// Runs for lines of every display; those that are no bubble drop out when the position is
	// computed.
	if (_IsGameStarted() && !m_bBubbleRefused)
		_UpdateHudDialogBubblePosition();
}

void oCK7DialogLineCineBloc::_SubscribeToBubbleCharacterEntityDestroyedCallback()
{
	// The flag keeps a second call from adding the callback twice, which one Remove might not
	// undo.
	if (m_bSubscribed || !m_pBubbleCharacterEntity)
		return;
	m_pBubbleCharacterEntity->m_oDestroyedSignal.Add(this, &oCK7DialogLineCineBloc::_OnBubbleCharacterEntityDestroyed);
	m_bSubscribed = true;
}

void oCK7DialogLineCineBloc::_UnsubscribeToBubbleCharacterEntityDestroyedCallback()
{
	if (m_bSubscribed && m_pBubbleCharacterEntity)
		m_pBubbleCharacterEntity->m_oDestroyedSignal.Remove(this, &oCK7DialogLineCineBloc::_OnBubbleCharacterEntityDestroyed);
	// The pointer is dropped even when nothing was subscribed; Entering relies on this to start
	// without an entity.
	m_bSubscribed = false;
	m_pBubbleCharacterEntity = nullptr;
}

void oCK7DialogLineCineBloc::_OnBubbleCharacterEntityDestroyed(oCEntity& entity)
{
	if (&entity != m_pBubbleCharacterEntity)
		return;
	oCK7GameScene* scene = _GetScene();
	// The entity can be held while the id's postfix puts the bubble above a hero. Its destruction
	// must not hide that bubble.
	if (_GetFinalBubbleCharacter() == oSK7DialogLineBubbleHudCharacter::OtherCharacter && scene && scene->IsStarted() &&
		scene->IsHudBuilt())
		_HideHudDialogBubble();
	// Last, because it clears the pointer. From then on no position is found for the other
	// character and Update leaves the HUD alone; the scene's dialogue flag stays up until Exiting.
	_UnsubscribeToBubbleCharacterEntityDestroyedCallback();
}

// --- retiming ---------------------------------------------------------------------------------

int oSK7DialogLineCineBlocProcess::SortBlocByTime(oICineBloc const* a, oICineBloc const* b)
{
	float const sa = a->GetStartTime(), sb = b->GetStartTime();
	return sa < sb ? -1 : (sb < sa ? 1 : 0);
}

void _oOffsetDurectionOfCineBloc(oICineBloc& bloc, float delta, float pivot)
{
	float const d = bloc.GetDuration();
	if (d == 0.f || !bloc.CanSetDuration())
		return;
	// A block from 2 to 3 with a delta of -1.5 can give up only 0.99 s. It keeps 0.01 s and the
	// missing 0.51 s moves its start to 1.49, so its end still moves by the full delta, from 3 to
	// 1.5. With a pivot of 1.8 the start stops at 1.8.
	if (delta < 0.f && -delta > d - c_fMinLength)
	{
		bloc.SetDuration(c_fMinLength);
		bloc.SetStartTime(std::max(pivot, bloc.GetStartTime() - (-delta - (d - c_fMinLength))));
		return;
	}
	bloc.SetDuration(std::max(0.f, d + delta));
}

namespace
{
	oCK7DialogLineCineBloc* RetimedLine(oICineBloc* bloc)
	{
		// Compares the exact class id, so a derived class is not retimed, although TryCast would
		// accept it.
		if (bloc->GetClassId() != oCK7DialogLineCineBloc::c_uClassId)
			return nullptr;
		oCK7DialogLineCineBloc* line = static_cast<oCK7DialogLineCineBloc*>(bloc);
		return line->m_bKeepAuthoredTiming ? nullptr : line;
	}
} // namespace

void _oCK7DialogLineCineBlocProcessCineOnTheFly(oCCinematic& cinematic)
{
	oCTVector<oICineBloc*> const& blocs = cinematic.GetBlocs();
	// A cheap first pass: a cinematic with no resolved voice is left before anything is copied or
	// sorted.
	bool any = false;
	for (oICineBloc* bloc : blocs)
		if (oCK7DialogLineCineBloc* line = RetimedLine(bloc); line && line->m_oVoiceEvent.IsResolved())
		{
			any = true;
			break;
		}
	if (!any)
		return;
	// Lines are handled from the earliest start on, using a copy, so the cinematic's own list
	// keeps its order until the end. The copy is sorted once and not again as starts move.
	oCTVector<oICineBloc*> sorted(blocs);
	std::stable_sort(sorted.begin(), sorted.end(),
		[](oICineBloc const* a, oICineBloc const* b) { return oSK7DialogLineCineBlocProcess::SortBlocByTime(a, b) < 0; });
	bool changed = false;
	for (oICineBloc* bloc : sorted)
	{
		oCK7DialogLineCineBloc* line = RetimedLine(bloc);
		if (!line)
			continue;
		// Other lines may have no resolved voice even though one was found above; a length of 0
		// leaves the line as authored.
		float const voice = line->m_oVoiceEvent.GetInformativeDuration();
		if (voice == 0.f)
			continue;
		// Compared with the voice alone, without the tail: for a voice of 2 s, a line of 2.05 s
		// stays as it is, but one of exactly 2 s grows to 2.1 s.
		if (line->m_bOnlyLengthenToVoice && line->GetDuration() > voice)
			continue;
		float const n = voice + oCK7DialogLineCineBloc::c_fVoiceTail;
		if (line->GetDuration() == n)
			continue;
		// Taken before the line changes, because the other blocks are judged against its old end.
		float const s = line->GetStartTime();
		float const d0 = line->GetDuration();
		float const e = s + d0;
		line->SetDuration(n);
		float const delta = n - d0;
		// Take a line from 0 to 2 that grows to 3, a delta of 1. A block starting at 2.5 moves to
		// 3.5, one from 1 to 5 spans the old end and is stretched to 6, and one from 0.5 to 1.5
		// stays. Later lines are moved too, so their own turn reads the new start.
		for (oICineBloc* other : blocs)
		{
			if (other == line)
				continue;
			// Most blocks of a long cinematic lie after the line: they move
			// without their duration being asked.
			float const b = other->GetStartTime();
			if (b >= e - c_fEndSlack)
			{
				other->SetStartTime(b + delta);
				continue;
			}
			float const d = other->GetDuration();
			// The first test matters for lines shorter than the slack. For a line from 5 to 5.005,
			// a block ending at 4.998 passes the second test but ends before the line starts, so
			// it must stay untouched.
			if (b + d > s && b + d > e - c_fEndSlack)
				_oOffsetDurectionOfCineBloc(*other, delta, s);
		}
		cinematic.SetDuration(cinematic.GetDuration() + delta);
		changed = true;
	}
	if (!changed)
		return;
	// The player walks blocks in line and start order; moved starts may have
	// broken it. Stable, so equal keys keep their authored order.
	cinematic.SortBlocsByLine();
	// The negated comparison also catches a duration that is not a number, which a plain less-than
	// would let through.
	if (!(cinematic.GetDuration() >= c_fMinLength))
		cinematic.SetDuration(c_fMinLength);
}

namespace
{
	// Holds no data; it gives the call below an object to bind to. Being static, it keeps the
	// address stored in the signal valid after the function returns.
	oSK7DialogLineCineBlocProcess const g_oK7DialogLineProcess;
}

void _oRegisterCinematicOnTheFlyProcessingForK7DialogLineCineBloc(bool start)
{
	oCTCall1<oCCinematic&> const call(&g_oK7DialogLineProcess, &oSK7DialogLineCineBlocProcess::ProcessCineOnTheFly);
	// Removing first keeps a repeated start from registering the processor twice, which works
	// because the call is built from the same object and method each time. For a stop this is all
	// there is to do.
	oCCinematicPlayer::ms_oProcessOnTheFly.Remove(call);
	if (start)
		oCCinematicPlayer::ms_oProcessOnTheFly.Add(call);
}

namespace
{
	// With the game's flag managers: the player's signal is static storage,
	// ready at any stage.
	oCGlobalFunction g_oK7DialogLineRetimeHook(&_oRegisterCinematicOnTheFlyProcessingForK7DialogLineCineBloc, oStartup::c_uFlagManagers, nullptr);
}
