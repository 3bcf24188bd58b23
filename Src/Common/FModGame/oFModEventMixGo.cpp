/*
 * Turns applied mixes into bus volume and pause. Applying a mix puts pointers to its entries on
 * the lists of the category objects they name; each category's scheduler step then picks the
 * strongest entry on its list and moves its bus toward that entry's setup. Apply and Unapply
 * change lists and not the bus, so the sound follows at the next step or at InstantApplySetups.
 * The lists borrow entries the mix owns, so an entry has to leave its category before it is freed.
 * A category steps between GameStart and GameStop.
 */
#include "FModGame/oFModEventMixGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Threading/oScheduler.h"

#include <algorithm>
#include <cstdio>

namespace
{
	typedef oCTNodeListNode<oCFModEventCategoryGo, 0u> oTStartedNode;
	typedef oCTArrayScheduleStep<oCFModEventCategoryGo, &oCFModEventCategoryGo::_GameUpdate> oTCategoryStep;

	// Apply the pause (off) and the volume (1.0), nothing else.
	void oDefaultMixSetup(oCFModEventCategorySetup& setup)
	{
		setup = oCFModEventCategorySetup();
		setup.m_bApplyPause = true;
		setup.m_bPause = false;
	}

	// Only a NaN differs from itself, so v == v filters it out before std::clamp: NaN gives 1.0,
	// 1.5 gives 1.0 and -0.2 gives 0.0.
	float oClampVolume(float v) { return v == v ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }
}

// --- oCFModEventMixSetup ----------------------------------------------------------------------

void oCFModEventMixSetup::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("FMod mix category"));
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::FModCategory);
}
oREGISTER_CLASS(oCFModEventMixSetup)

oCFModEventMixSetup::oCFModEventMixSetup() : m_pCategoryGo(*this, oSGoPtrContext::Default) { oDefaultMixSetup(m_oSetup); }

bool oCFModEventMixSetup::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && m_pCategoryGo.Serialize(s, "m_pCategoryGo") && m_oSetup.Serialize(s);
}

bool oCFModEventMixSetup::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	return oISerializable::OnLoadingChangedClassHierarchy(info) || info.HandleClassNameChange("oCFModMixCategory", ClassName());
}

void oCFModEventMixSetup::BuildShortName(oCTString<char>& out) const
{
	if (m_pCategoryGo.IsEmpty())
		return;
	out += m_pCategoryGo.GetTargetName();
	if (m_oSetup.m_bApplyPause && m_oSetup.m_bPause)
	{
		out += " pause";
		return;
	}
	char text[32];
	// At least two digits and no decimals: 0.2 prints " 20%" and 1.0 prints " 100%".
	std::snprintf(text, sizeof(text), " %02.f%%", double(m_oSetup.m_fVolume) * 100.0);
	out += text;
}

// Null until SetMixGo has run, so the mix sets itself on an entry before using it.
oIGoPtrOwner* oCFModEventMixSetup::GetActualOwner() const { return m_pMixGo; }

void oCFModEventMixSetup::AddToCategoryGo()
{
	// A target that does not resolve leaves the entry off every list without an error;
	// SceneChanged, run from the mix's OnPostGameRegister, looks again.
	if (oCFModEventCategoryGo* category = static_cast<oCFModEventCategoryGo*>(m_pCategoryGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration)))
		category->AddSetup(*this);
}

void oCFModEventMixSetup::RemoveFromCategoryGo()
{
	// The entry leaves the list while the pointer still leads to the category; after Unresolve
	// there would be no way to reach that list.
	if (oCFModEventCategoryGo* category = m_pCategoryGo.Get())
	{
		category->RemoveSetup(*this);
		m_pCategoryGo.Unresolve();
	}
}

void oCFModEventMixSetup::_AddToCategoryGo(oCFModEventCategoryGo& category) { category.AddSetup(*this); }

void oCFModEventMixSetup::_RemoveFromCategoryGo(oCFModEventCategoryGo& category) { category.RemoveSetup(*this); }

void oCFModEventMixSetup::SceneChanged()
{
	// Read before the pointer looks again, because afterwards the old target can no longer be
	// asked for and the entry would stay on its list.
	oCFModEventCategoryGo* const before = m_pCategoryGo.Get();
	m_pCategoryGo.SceneChanged();
	oCFModEventCategoryGo* const after = m_pCategoryGo.Get();
	if (before == after)
		return;
	if (before)
		before->RemoveSetup(*this);
	if (after)
		after->AddSetup(*this);
}

// --- oCFModEventCategoryGo --------------------------------------------------------------------

void oCFModEventCategoryGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("FMod event category"));
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::FModCategory);
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Audio());
	oREGISTER_ATTRIBUTE(meta, oCFModEventCategoryGo, m_bApplyInEditor, 0x07646408)
	->SetLabel(oCTStrLiteral<char>("Apply in editor"));
	oREGISTER_ATTRIBUTE(meta, oCFModEventCategoryGo, m_fVolumeUpSpeed, 0x089FF043)
	->SetLabel(oCTStrLiteral<char>("Volume up speed"));
	oREGISTER_ATTRIBUTE(meta, oCFModEventCategoryGo, m_fVolumeDownSpeed, 0x089FF042)
	->SetLabel(oCTStrLiteral<char>("Volume down speed"));
	oREGISTER_METHOD(meta, oCFModEventCategoryGo, Sc_StopAllEventsNow, 0x07FC2BF4);
	oREGISTER_METHOD(meta, oCFModEventCategoryGo, Sc_StopAllEventsFade, 0x07FC2BF5);
}
oREGISTER_CLASS(oCFModEventCategoryGo)

oCTNodeList<oCFModEventCategoryGo, 0u>& oCFModEventCategoryGo::GrabStarted()
{
	// Built on first use, so it exists whenever a category object first asks for it, whatever the
	// order of static initialization.
	static oCTNodeList<oCFModEventCategoryGo, 0u> s_oStarted;
	return s_oStarted;
}

oCFModEventCategoryGo::oCFModEventCategoryGo()
{
	m_oCategory.SetName(oFMod::MasterEventCategoryName);
	oDefaultMixSetup(m_oSetup);
}

oCFModEventCategoryGo::~oCFModEventCategoryGo()
{
	// Covers an object destroyed without GameStop: the started list and the scheduler would
	// otherwise keep pointing at freed memory.
	if (oTStartedNode::IsInList())
		GrabStarted().Remove(this);
	if (m_bStepped)
		oTCategoryStep::UnregisterFromScheduler(oCMainScheduler::GetInstance(), *this, c_iStepPriority, c_uStepId);
}

bool oCFModEventCategoryGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s) || !m_oCategory.Serialize(s, "m_oCategory"))
		return false;
	bool const saving = s.IsSaving();
	// Saving writes every field; loading reads only what the stored minor had. Data of minor 1
	// gives the bus and the editor switch, while the speeds stay 0.5 and 1.0 and the initial
	// volume 1.0.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!saving)
	{
		// Defaults go in first so that fields absent from older data do not keep values from
		// before the load.
		m_bApplyInEditor = false;
		m_fVolumeUpSpeed = 0.5f;
		m_fVolumeDownSpeed = 1.0f;
		m_fInitialVolume = 1.0f;
	}
	if (minor >= 1 && !s.Serialize(m_bApplyInEditor, "m_bApplyInEditor"))
		return false;
	if (minor >= 2 && !(s.Serialize(m_fVolumeUpSpeed, "m_fVolumeUpSpeed") && s.Serialize(m_fVolumeDownSpeed, "m_fVolumeDownSpeed")))
		return false;
	// Read without a range check; OnGameRegister and GameStart clamp it when they take it over.
	if (minor >= 3 && !s.Serialize(m_fInitialVolume, "m_fInitialVolume"))
		return false;
	// Rates below the editor's minimum (or not numbers) would never arrive.
	m_fVolumeUpSpeed = m_fVolumeUpSpeed == m_fVolumeUpSpeed ? std::max(m_fVolumeUpSpeed, 0.001f) : 0.5f;
	m_fVolumeDownSpeed = m_fVolumeDownSpeed == m_fVolumeDownSpeed ? std::max(m_fVolumeDownSpeed, 0.001f) : 1.0f;
	return true;
}

void oCFModEventCategoryGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	m_oSetup.m_fVolume = oClampVolume(m_fInitialVolume);
	m_oCategory.Initialize();
}

void oCFModEventCategoryGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	m_oCategory.Terminate();
	m_oCategory.Initialize();
}

void oCFModEventCategoryGo::OnGameUnregister()
{
	// Each turn takes at least the first entry off, so this always ends, even
	// for an entry whose mix is not applied or is gone.
	while (!m_aSetups.IsEmpty())
	{
		oCFModEventMixSetup const* first = m_aSetups[0];
		oCFModEventMixGo* mix = first->GetMixGo();
		// Unapply lowers the count by one and entries leave at 0, so a mix applied three times
		// takes three turns here. This withdraws the mix from its other categories too. The list
		// is checked again on each turn because one Unapply can take several entries off it.
		while (mix && mix->GetApplyCount() > 0 && !m_aSetups.IsEmpty() && m_aSetups[0] == first)
			mix->Unapply();
		if (!m_aSetups.IsEmpty() && m_aSetups[0] == first)
			m_aSetups.Remove(0);
	}
	m_oCategory.Terminate();
	oIImmaterialGo::OnGameUnregister();
}

void oCFModEventCategoryGo::GameStart()
{
	oIImmaterialGo::GameStart();
	// Set again so that a new game starts from the initial volume and not from where the last fade
	// ended.
	m_oSetup.m_fVolume = oClampVolume(m_fInitialVolume);
	if (m_oCategory.GetBus())
		m_oCategory.ApplySetup(m_oSetup);
	if (!m_bStepped)
	{
		oTCategoryStep::RegisterToScheduler(oCMainScheduler::GetInstance(), *this, oCTStrLiteral<char>("FMod event categories"), c_iStepPriority,
			c_uStepId, false);
		m_bStepped = true;
	}
	if (!oTStartedNode::IsInList())
		GrabStarted().InsertFirst(this);
}

void oCFModEventCategoryGo::GameStop()
{
	// Entries stay in m_aSetups here; they go when their mix withdraws or when this object
	// unregisters.
	if (oTStartedNode::IsInList())
		GrabStarted().Remove(this);
	if (m_bStepped)
	{
		oTCategoryStep::UnregisterFromScheduler(oCMainScheduler::GetInstance(), *this, c_iStepPriority, c_uStepId);
		m_bStepped = false;
	}
	oIImmaterialGo::GameStop();
}

void oCFModEventCategoryGo::AddSetup(oCFModEventMixSetup const& setup)
{
	// Compared by address. A mix applied before it registers offers its entries again in
	// OnGameRegister, and this check keeps them single.
	if (!m_aSetups.Find(&setup))
		m_aSetups.AddCopy(&setup);
}

void oCFModEventCategoryGo::RemoveSetup(oCFModEventMixSetup const& setup)
{
	unsigned index = 0;
	// An entry that is not listed is ignored, so callers need not know whether it was ever added.
	if (m_aSetups.Find(&setup, index))
		m_aSetups.Remove(index);
}

unsigned oCFModEventCategoryGo::_FindHighestPrioSetupIndex() const
{
	unsigned best = 0;
	unsigned bestPriority = 0;
	for (unsigned i = 0; i < m_aSetups.GetLength(); ++i)
	{
		oCFModEventMixGo const* mix = m_aSetups[i]->GetMixGo();
		unsigned const priority = mix ? mix->m_uPriority : 0;
		// Strictly greater, so on a tie the earlier entry stays: priorities 2, 5, 5 give index 1.
		// An entry without a mix counts as 0, below the lowest priority that loading allows.
		if (i == 0 || priority > bestPriority)
		{
			best = i;
			bestPriority = priority;
		}
	}
	return best;
}

oCFModEventMixSetup const* oCFModEventCategoryGo::_FindHighestPrioCategory() const
{
	// The index is 0 for an empty list as well, so emptiness has to be tested before indexing.
	return m_aSetups.IsEmpty() ? nullptr : m_aSetups[_FindHighestPrioSetupIndex()];
}

oCFModEventCategorySetup const* oCFModEventCategoryGo::_FindHighestPrioSetup() const
{
	oCFModEventMixSetup const* entry = _FindHighestPrioCategory();
	// Points into the entry itself, so it is good only while the mix keeps that entry.
	return entry ? &entry->m_oSetup : nullptr;
}

void oCFModEventCategoryGo::_Update(float delta, bool instant)
{
	if (!m_oCategory.GetBus())
		return;
	// Chosen afresh on every call, which is how an applied, withdrawn or re-prioritized mix takes
	// effect without notifying the bus.
	oCFModEventCategorySetup const* wanted = _FindHighestPrioSetup();
	float const target = wanted ? wanted->m_fVolume : 1.0f;
	bool const pause = wanted ? wanted->m_bPause : false;
	// m_oSetup holds the volume reached so far, not the goal. With delta 0.1 and the default
	// speeds, a fall from 1.0 goes to 0.9 and a rise from 0.2 to 0.25; min and max stop the last
	// step exactly on the target.
	float v = m_oSetup.m_fVolume;
	if (instant)
		v = target;
	else if (target > v)
		v = std::min(target, v + m_fVolumeUpSpeed * delta);
	else
		v = std::max(target, v - m_fVolumeDownSpeed * delta);
	m_oSetup.m_bPause = pause;
	// The clamp also catches a target outside the range: 1.5 holds at 1.0, and a NaN becomes 1.0
	// instead of spoiling later frames.
	m_oSetup.m_fVolume = oClampVolume(v);
	m_oCategory.ApplySetup(m_oSetup);
}

void oCFModEventCategoryGo::_GameUpdate(oSTime const& time) { _Update(time.m_fDelta, false); }

void oCFModEventCategoryGo::InstantApplySetups() { _Update(0.0f, true); }

void oCFModEventCategoryGo::InstantApplySetupsToAll()
{
	// Reaches only categories between GameStart and GameStop, since those are the ones on this
	// list.
	for (oCFModEventCategoryGo* category = GrabStarted().GetFirst(); category; category = category->oTStartedNode::GetNext())
		category->InstantApplySetups();
}

void oCFModEventCategoryGo::Sc_StopAllEventsNow()
{
	if (m_oCategory.GetBus())
		m_oCategory.StopAllEvents(true);
}

void oCFModEventCategoryGo::Sc_StopAllEventsFade()
{
	if (m_oCategory.GetBus())
		m_oCategory.StopAllEvents(false);
}

// --- oCFModEventMixGo -------------------------------------------------------------------------

void oCFModEventMixGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("FMod event mix"));
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::FModMix);
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Audio());
	oREGISTER_ATTRIBUTE(meta, oCFModEventMixGo, m_uPriority, 0x07800259);
	oREGISTER_ATTRIBUTE(meta, oCFModEventMixGo, m_vpMixSetups, 0x07800256)
	->SetLabel(oCTStrLiteral<char>("Categories"));
	oREGISTER_METHOD(meta, oCFModEventMixGo, Sc_Apply, 0x07800257);
	oREGISTER_METHOD(meta, oCFModEventMixGo, Sc_Unapply, 0x07800258);
}
oREGISTER_CLASS(oCFModEventMixGo)

oCFModEventMixGo::~oCFModEventMixGo()
{
	// Has to come before the deletes: categories hold plain pointers to these entries.
	if (m_uApplyCount > 0)
		_Withdraw();
	for (oCFModEventMixSetup* setup : m_vpMixSetups)
		oDelete(setup);
}

bool oCFModEventMixGo::Serialize(oISerializer& s)
{
	if (!s.IsSaving())
	{
		for (oCFModEventMixSetup* setup : m_vpMixSetups)
			oDelete(setup);
		m_vpMixSetups.Clear();
	}
	if (!oIImmaterialGo::Serialize(s) || !s.Serialize(m_uPriority, "m_uPriority") ||
		!oSerializeOwnedPtrVector(s, m_vpMixSetups, "m_vpMixSetups"))
		return false;
	// A stored 0 becomes 1, which keeps each loaded mix above the 0 given to entries without a
	// mix.
	m_uPriority = std::clamp(m_uPriority, 1u, 4294967294u);
	// Later loops use entries without a null check, so nulls go now. Walking backwards keeps a
	// removal from shifting entries not yet visited.
	for (unsigned i = m_vpMixSetups.GetLength(); i-- > 0;)
		if (!m_vpMixSetups[i])
			m_vpMixSetups.Remove(i);
	// The link to the mix is not part of an entry's stored form; without it the entry would have
	// no owner and rank at priority 0.
	for (oCFModEventMixSetup* setup : m_vpMixSetups)
		setup->SetMixGo(*this);
	return true;
}

void oCFModEventMixGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	if (m_uApplyCount > 0)
		for (oCFModEventMixSetup* setup : m_vpMixSetups)
			setup->AddToCategoryGo();
}

void oCFModEventMixGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	if (m_uApplyCount > 0)
		for (oCFModEventMixSetup* setup : m_vpMixSetups)
			setup->SceneChanged();
}

void oCFModEventMixGo::OnGameUnregister() { oIImmaterialGo::OnGameUnregister(); }

void oCFModEventMixGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oIImmaterialGo::GameCheck(type, report);
	if (type != oSGameCheck::PreStart)
		return;
	for (oCFModEventMixSetup const* setup : m_vpMixSetups)
		oWarnIfGoPtrEmptyOrNotFound(report, setup->m_pCategoryGo, oCTStrLiteral<char>("Mix category"), 0, this);
}

void oCFModEventMixGo::GameStop()
{
	oIImmaterialGo::GameStop();
	if (m_uApplyCount > 0)
		_Withdraw();
}

unsigned oCFModEventMixGo::Apply()
{
	// Entries join on the first application only: two calls return 1 and 2 but add once.
	if (m_uApplyCount == 0)
		_AddToCategories();
	return ++m_uApplyCount;
}

void oCFModEventMixGo::Unapply()
{
	// Stops the unsigned count from wrapping below 0.
	if (m_uApplyCount == 0)
	{
		oReportError("FMod", "Can't unapply mix %s, it is not currently appied", GetGoName().GetPtr());
		return;
	}
	_RemoveFromCategories();
}

void oCFModEventMixGo::_AddToCategories()
{
	for (oCFModEventMixSetup* setup : m_vpMixSetups)
		setup->AddToCategoryGo();
}

void oCFModEventMixGo::_RemoveFromCategories()
{
	// The count drops here, not in Unapply, and entries leave when it goes from 1 to 0.
	// _AddToCategories does not raise the count, so the two are not mirror images.
	if (m_uApplyCount > 0 && --m_uApplyCount == 0)
		for (oCFModEventMixSetup* setup : m_vpMixSetups)
			setup->RemoveFromCategoryGo();
}

void oCFModEventMixGo::_Withdraw()
{
	// Whatever the count was, one removal now brings it to 0: 5 becomes 1, then 0, and the entries
	// leave.
	m_uApplyCount = 1;
	_RemoveFromCategories();
}

oCFModEventMixSetup& oCFModEventMixGo::AddCategory()
{
	// The mix owns the entry. The returned reference survives growth of the vector, which holds
	// pointers, and ends with RemoveCategory, a new load or the mix itself.
	oCFModEventMixSetup& setup = *oNew<oCFModEventMixSetup>();
	setup.SetMixGo(*this);
	m_vpMixSetups.AddCopy(&setup);
	if (m_uApplyCount > 0)
		setup.AddToCategoryGo();
	return setup;
}

void oCFModEventMixGo::RemoveCategory(unsigned index)
{
	if (index >= m_vpMixSetups.GetLength())
		return;
	oCFModEventMixSetup* setup = m_vpMixSetups[index];
	// Off the category's list before the delete, or the next step would read a freed entry.
	if (m_uApplyCount > 0)
		setup->RemoveFromCategoryGo();
	oDelete(setup);
	m_vpMixSetups.Remove(index);
}
