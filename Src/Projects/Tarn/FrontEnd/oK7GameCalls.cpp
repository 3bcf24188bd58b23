/*
 * Carries out designers' calls that change the player's progression or move the game to another
 * level or camp. Most calls get their scene from the signal that fired them, then act on the
 * scene, its profile or its progression. The static Progress, Unlock and ExecuteLevelChange take
 * the scene as a parameter, so they also work without a signal. Calls that point at an object
 * resolve the pointer at registration and release it at unregistration. The level change depends
 * on its order of steps, because saving must be off before the checkpoint is activated.
 */
#include "Tarn/FrontEnd/oK7GameCalls.h"

#include "Basis/oGameReport.h"
#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Reflection/oRegisterMember.h"
#include "Tarn/App/oK7FixedArray.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"

namespace
{
	oCK7GameScene* oK7CallScene(oIGameCall const& call)
	{
		// Null without signal info, and null when the scene is of another kind, so callers must
		// test the result.
		oCGameCallSignalInfo const* info = call.GetSignalInfo();
		return info ? oK7KindCast<oCK7GameScene>(info->m_pScene) : nullptr;
	}

	// The pointed object's name, "<Not set>" while unresolved.
	void oK7CallTargetName(oIGoPtr const& ptr, oCTString<char>& out)
	{
		oCGameObject const* target = ptr.GetResolved();
		out = target ? oCTString<char>(target->GetGoName()) : oCTString<char>(oCTStrLiteral<char>("<Not set>"));
	}

	// The pointer checked on behalf of the object whose signal holds the call.
	void oK7CallCheckTarget(oIGameCall const& call, oIGoPtr const& ptr, oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom)
	{
		// An atom passed by the caller wins. Otherwise the owner of the signal is used, and the
		// atom stays null when the call has no signal.
		if (!atom && call.GetSignal())
			atom = call.GetSignal()->TryGetGoPtrOwnerAsGameAtom();
		ptr.GameCheck(type, report, atom, 0);
	}

	bool oK7CallSerializeFlags(oISerializer& s, bool* flags, unsigned count)
	{
		// The count read back is not used: flags past a shorter stored array are not reset here,
		// and a new call has them false from its initialisers.
		unsigned read = 0;
		return oK7SerializeFixedArray(s, flags, count, read, [](oISerializer& s, bool& v) { return s.Serialize(v, ""); });
	}
}

// --- achievement ------------------------------------------------------------------------------

void oCK7ProgressAchievementGameCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Achievement Progression"));
	meta.SetIcon(oIcons::Achievement);
}
oREGISTER_CLASS(oCK7ProgressAchievementGameCall)

bool oCK7ProgressAchievementGameCall::Serialize(oISerializer& s) { return oIGameCall::Serialize(s) && s.Serialize(m_iAchievement, ""); }

void oCK7ProgressAchievementGameCall::Progress(oCK7GameScene& scene, int row)
{
	oCK7PlayerProfile* profile = scene.GetPlayerProfile();
	// A row past the table would address a value that is not there.
	if (!profile || row < 0 || row >= oSK7Achievement::Count)
		return;
	oCK7AchievementProgression& achievements = profile->GrabAchievementProgression();
	// Type 0 is a flag, completed at once, and completing is all a call can do to it. Other types
	// count up by 1 per call, so a call fired three times adds 3. The casts to unsigned rely on
	// the range test above.
	if (oSK7Achievement::GetAchievementType(unsigned(row)) == 0)
		achievements.CompleteBoolAchievement(unsigned(row));
	else
		achievements.IncrementUIntAchievedValue(unsigned(row), 1);
}

void oCK7ProgressAchievementGameCall::Call()
{
	if (oCK7GameScene* scene = oK7CallScene(*this))
		Progress(*scene, m_iAchievement);
}

void oCK7ProgressAchievementGameCall::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	// The same range as in Progress: with 31 rows, 0 to 30 pass while -1 and 31 are reported. The
	// row goes into the entry as an unsigned 64-bit value, so -1 shows up there as
	// 18446744073709551615.
	if (m_iAchievement < 0 || m_iAchievement >= oSK7Achievement::Count)
		report.AddEntry(oSGameReportLevel::Error, oCTStrLiteral<char>("The achievement row of the call is past the table's 31 rows"), uint64_t(m_iAchievement), atom);
}

// --- shop items -------------------------------------------------------------------------------

void oCK7UnlockShopItemGameCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Tarn unlock shop item game call"));
	meta.SetIcon(oIcons::Level);
}
oREGISTER_CLASS(oCK7UnlockShopItemGameCall)

bool oCK7UnlockShopItemGameCall::Serialize(oISerializer& s)
{
	// Technics come before upgrades in the stored data, and the chain stops at the first part that
	// fails.
	return oIGameCall::Serialize(s) && oK7CallSerializeFlags(s, m_abTechnicItems, oSK7TechnicItems::Count) &&
		   oK7CallSerializeFlags(s, m_abUpgradeItems, oSK7UpgradeItems::Count);
}

// A false flag means "leave this item alone", not "lock it". The parameters are references to
// arrays, so a table of another size does not compile.
void oCK7UnlockShopItemGameCall::Unlock(oCK7GameScene& scene, bool const (&technics)[oSK7TechnicItems::Count], bool const (&upgrades)[oSK7UpgradeItems::Count])
{
	for (unsigned item = 0; item < oSK7TechnicItems::Count; ++item)
		if (technics[item])
			scene.SetTechnicItemPurchasable(item, true);
	for (unsigned item = 0; item < oSK7UpgradeItems::Count; ++item)
		if (upgrades[item])
			scene.SetUpgradeItemPurchasable(item, true);
}

void oCK7UnlockShopItemGameCall::Call()
{
	if (oCK7GameScene* scene = oK7CallScene(*this))
		Unlock(*scene, m_abTechnicItems, m_abUpgradeItems);
}

// --- world map --------------------------------------------------------------------------------

void oCK7UnlockWorldMapLevelGameCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Unlock World Map Level Game Call"));
	meta.SetIcon(oIcons::Level);
}
oREGISTER_CLASS(oCK7UnlockWorldMapLevelGameCall)

bool oCK7UnlockWorldMapLevelGameCall::Serialize(oISerializer& s)
{
	return oIGameCall::Serialize(s) && oK7CallSerializeFlags(s, m_abChapters, oCK7PlayerProgression::c_uChapterCount);
}

void oCK7UnlockWorldMapLevelGameCall::Call()
{
	oCK7GameScene* scene = oK7CallScene(*this);
	if (!scene)
		return;
	// Flags are only ever raised, so firing the call again, or for a chapter already unlocked,
	// changes nothing.
	for (unsigned chapter = 0; chapter < oCK7PlayerProgression::c_uChapterCount; ++chapter)
		if (m_abChapters[chapter])
			scene->GrabProgression().m_abChapterUnlocked[chapter] = true;
}

// --- level change -----------------------------------------------------------------------------

void oCK7LoadLevelGameCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Load Level Game Call"));
	meta.SetIcon(oIcons::Level);
	oREGISTER_ATTRIBUTE(meta, oCK7LoadLevelGameCall, m_oCheckPoint, c_uCheckPointAttributeId);
}
oREGISTER_CLASS(oCK7LoadLevelGameCall)

bool oCK7LoadLevelGameCall::Serialize(oISerializer& s)
{
	if (!oIGameCall::Serialize(s) || !m_rLevel.Serialize(s, nullptr))
		return false;
	// The 1 used for saving must stay equal to the minor set in StaticConstructor. Data of minor 0
	// ends after the level reference, so its checkpoint pointer is not read.
	unsigned const minor = s.IsSaving() ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return minor < 1 || m_oCheckPoint.Serialize(s, "m_oCheckPoint");
}

void oCK7LoadLevelGameCall::BuildShortName(oCTString<char>& out) const { oK7CallTargetName(m_oCheckPoint, out); }

// First attempt to resolve; the post-registration step then tells the pointer that the scene has
// changed, and unregistration lets the target go.
void oCK7LoadLevelGameCall::OnGameRegister() { m_oCheckPoint._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration); }
void oCK7LoadLevelGameCall::OnPostGameRegister() { m_oCheckPoint.SceneChanged(); }
void oCK7LoadLevelGameCall::OnGameUnregister() { m_oCheckPoint.Unresolve(); }

void oCK7LoadLevelGameCall::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	oK7CallCheckTarget(*this, m_oCheckPoint, type, report, atom);
}

void oCK7LoadLevelGameCall::Call()
{
	oCK7GameScene* scene = oK7CallScene(*this);
	// The checkpoint is looked up in the initialiser, before the scene is tested; the change runs
	// only when both are there.
	if (oCK7EntityCpntCheckpoint* checkpoint = oCK7EntityCpntCheckpoint::TryFindOn(m_oCheckPoint.Get()); scene && checkpoint)
		ExecuteLevelChange(*scene, *checkpoint);
}

bool oCK7LoadLevelGameCall::ExecuteLevelChange(oCK7GameScene& scene, oCK7EntityCpntCheckpoint& checkpoint)
{
	oIEntityCpntSettings const* base = checkpoint.GetSettings();
	// static_cast checks nothing at run time, so the metaclass is tested first. Missing settings,
	// or settings of another class, end up as null.
	oCK7EntityCpntCheckpointSettings const* settings =
		base && base->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntCheckpointSettings>::MetaClass()) ? static_cast<oCK7EntityCpntCheckpointSettings const*>(base) : nullptr;
	// Nothing has been touched up to here, so false means that the scene, the saves and the
	// checkpoint are unchanged.
	if (!settings || settings->m_oLevel.IsEmpty())
		return false;
	scene.AsyncChangeMasterLevelWithLoadingScreen(settings->m_oLevel);
	// The activation must not save: requests off meanwhile, then back as
	// they were (a caller that had them off keeps them off).
	oCK7SavesSceneContext* saves = scene.GetSavesContext();
	// False without a saves context, where the value is not used again.
	bool const enabled = saves && saves->m_bRequestsEnabled;
	if (saves)
		saves->m_bRequestsEnabled = false;
	// Up only around the activation, so that code run by it can tell a level change from an
	// ordinary visit to the checkpoint.
	scene.m_bCheckpointFromLevelChange = true;
	// One still on from an earlier visit (a first checkpoint took the slot
	// without switching it off) would ignore its activation: made current.
	if (checkpoint.IsActivated())
		scene.SetCurrentCheckpoint(checkpoint);
	else
		oIEntityCpnt::SafeActivate(&checkpoint);
	scene.m_bCheckpointFromLevelChange = false;
	// An activation queued behind a transition of the checkpoint runs
	// later: requests stay off for it (the level change turns them on).
	bool const deferred = checkpoint.GetPendingActivations() > 0;
	// With requests on before the call, a checkpoint that activates at once has no pending
	// activation and they come back on here. With one pending they are still off when this
	// returns.
	if (saves && !deferred)
		saves->m_bRequestsEnabled = enabled;
	// True says that the change was requested, not that the level has finished loading.
	return true;
}

// --- camp -------------------------------------------------------------------------------------

void oCK7LoadCampGameCall::StaticConstructor(oCMetaClass& meta)
{
	// Serialize reads the camp pointer whatever the stored minor, so minors 0 and 1 share one
	// layout.
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Load Camp Game Call"));
	meta.SetIcon(oIcons::Level);
	oREGISTER_ATTRIBUTE(meta, oCK7LoadCampGameCall, m_oCamp, c_uCampAttributeId);
}
oREGISTER_CLASS(oCK7LoadCampGameCall)

bool oCK7LoadCampGameCall::Serialize(oISerializer& s) { return oIGameCall::Serialize(s) && m_oCamp.Serialize(s, "m_oCamp"); }

void oCK7LoadCampGameCall::BuildShortName(oCTString<char>& out) const { oK7CallTargetName(m_oCamp, out); }

void oCK7LoadCampGameCall::OnGameRegister() { m_oCamp._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration); }
void oCK7LoadCampGameCall::OnPostGameRegister() { m_oCamp.SceneChanged(); }
void oCK7LoadCampGameCall::OnGameUnregister() { m_oCamp.Unresolve(); }

void oCK7LoadCampGameCall::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	oK7CallCheckTarget(*this, m_oCamp, type, report, atom);
}

void oCK7LoadCampGameCall::Call()
{
	// The camp is the only target: no scene is looked up, so this call needs no signal info. Get
	// gives null while the pointer is unresolved.
	if (oCK7CampAreaGo* camp = m_oCamp.Get())
		camp->EnterCamp();
}
