#pragma once
// The game's mix over event buses. oCFModEventCategoryGo owns one bus
// (oCFModEventCategory) and, every frame of the main scheduler (priority
// -180), moves its volume toward what the strongest mix aimed at it asks,
// at its up and down speeds, and takes that mix's pause at once; with no
// mix it goes back to full volume, unpaused. oCFModEventMixGo is a named
// snapshot: a priority and entries (oCFModEventMixSetup), each naming a
// category object and the setup wanted for it. Applying a mix joins its
// entries to their category objects; applications are counted.
//
//     duck.Sc_Apply();     // "sfx" heads for 0.2 at 1.0 a second: 0.8 s from 1.0
//     duck.Sc_Unapply();   // back up to 1.0 at 0.5 a second
//
// Of several mixes on one category the highest priority rules; of equal
// priorities the one applied first. An entry is on a category's list at
// most once, and a category leaving the game drops whatever its list still
// holds. Stored forms: the category object (1.3) the bus, from minor 1 the
// editor switch, from 2 the up and down speeds, from 3 the initial volume;
// the mix (1.0) its priority and entries; an entry (1.0) its category
// pointer and setup. Main thread only.

#include "AudioFMod/oFModEventCategory.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Kernel/Containers/oList.h"

class oCFModEventMixGo;
class oCFModEventCategoryGo;

class oCFModEventMixSetup : public oISerializable, public oIGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventMixSetup, oISerializable, 0x0BBAAF65)
public:
	oCFModEventMixSetup();
	oCFModEventMixSetup(oCFModEventMixSetup const&) = delete;
	oCFModEventMixSetup& operator=(oCFModEventMixSetup const&) = delete;

	bool Serialize(oISerializer& s) override;
	// Data saved as "oCFModMixCategory" reads as this class.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The category's name, then " pause" or the volume as " 05%".
	void BuildShortName(oCTString<char>& out) const override;
	oIGoPtrOwner* GetActualOwner() const override;

	void SetMixGo(oCFModEventMixGo& mix) { m_pMixGo = &mix; }
	oCFModEventMixGo* GetMixGo() const { return m_pMixGo; }
	void AddToCategoryGo();
	void RemoveFromCategoryGo();
	void _AddToCategoryGo(oCFModEventCategoryGo& category);
	void _RemoveFromCategoryGo(oCFModEventCategoryGo& category);
	// The pointer looks again; a changed target moves the entry over.
	void SceneChanged();

	oCTGoPtr<oCFModEventCategoryGo> m_pCategoryGo;
	oCFModEventCategorySetup m_oSetup;

private:
	oCFModEventMixGo* m_pMixGo = nullptr;
};

class oCFModEventCategoryGo : public oIImmaterialGo, public oCTNodeListNode<oCFModEventCategoryGo, 0u>
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventCategoryGo, oIImmaterialGo, 0x0BBAAA5C)
public:
	static constexpr unsigned c_uMinor = 3;
	static constexpr int c_iStepPriority = -180;
	static constexpr unsigned c_uStepId = 0x0BBAAA5C;

	oCFModEventCategoryGo();
	~oCFModEventCategoryGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	// Unapplies the mixes still aimed at it, then drops what remains.
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;

	// An entry already on the list is not added twice.
	void AddSetup(oCFModEventMixSetup const& setup);
	void RemoveSetup(oCFModEventMixSetup const& setup);
	void InstantApplySetups();
	static void InstantApplySetupsToAll();
	// 0 for a list of one or none.
	unsigned _FindHighestPrioSetupIndex() const;
	oCFModEventCategorySetup const* _FindHighestPrioSetup() const;
	oCFModEventMixSetup const* _FindHighestPrioCategory() const;
	// One frame of the fade (the main scheduler's step).
	void _GameUpdate(oSTime const& time);

	void Sc_StopAllEventsNow();
	void Sc_StopAllEventsFade();

	oCFModEventCategorySetup const& GetSetup() const { return m_oSetup; }
	oCTVector<oCFModEventMixSetup const*> const& GetSetups() const { return m_aSetups; }
	static oCTNodeList<oCFModEventCategoryGo, 0u>& GrabStarted();

	oCFModEventCategory m_oCategory;
	bool m_bApplyInEditor = false;
	float m_fVolumeUpSpeed = 0.5f;
	float m_fVolumeDownSpeed = 1.0f;
	float m_fInitialVolume = 1.0f;

private:
	void _Update(float delta, bool instant);

	oCFModEventCategorySetup m_oSetup;
	oCTVector<oCFModEventMixSetup const*> m_aSetups;
	bool m_bStepped = false;
};

class oCFModEventMixGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventMixGo, oIImmaterialGo, 0x0BBAAF71)
public:
	oCFModEventMixGo() = default;
	~oCFModEventMixGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	// Pre-start: an entry whose category object is empty or not found.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	// Withdraws every application at once.
	void GameStop() override;

	// The new count.
	unsigned Apply();
	void Unapply();
	void Sc_Apply() { Apply(); }
	void Sc_Unapply() { Unapply(); }
	oCFModEventMixSetup& AddCategory();
	void RemoveCategory(unsigned index);
	void _AddToCategories();
	void _RemoveFromCategories();

	unsigned GetApplyCount() const { return m_uApplyCount; }
	oCTVector<oCFModEventMixSetup*> const& GetMixSetups() const { return m_vpMixSetups; }

	unsigned m_uPriority = 1;

private:
	void _Withdraw();

	oCTVector<oCFModEventMixSetup*> m_vpMixSetups;
	unsigned m_uApplyCount = 0;
};
