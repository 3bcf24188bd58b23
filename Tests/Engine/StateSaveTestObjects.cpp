/*
 * Loads two fixture level files into one scene for the state-save tests and, in the other
 * direction, builds the same levels in code and writes them out. The test object picks its record
 * class from m_iKind, but saving and loading go by the class of the record they are handed. A
 * world fills its streamed levels from file before adding them to the scene, and its destructor
 * takes them out in reverse. The typed lookups share one search by name.
 */
#include "StateSaveTestObjects.h"

#include <gtest/gtest.h>

#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Saves/oMultiStateApply.h"
#include "Engine/Saves/oStateStores.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestFiles.h"

// --- records ----------------------------------------------------------------------------

void oCStateTestGoState::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCStateTestGoState)

bool oCStateTestGoState::Serialize(oISerializer& s)
{
	// The base part goes first and && stops at the first failure, so m_iValue is left alone when
	// the base part fails.
	return oIGoState::Serialize(s) && s.Serialize(m_iValue, "m_iValue");
}

void oCStateTestOtherState::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCStateTestOtherState)

bool oCStateTestOtherState::Serialize(oISerializer& s)
{
	// Same layout as oCStateTestGoState: only the class and the sign of the value tell the two
	// records apart.
	return oIGoState::Serialize(s) && s.Serialize(m_iValue, "m_iValue");
}

void oCStateTestNotAState::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCStateTestNotAState)

// --- object ------------------------------------------------------------------------------

void oCStateTestGo::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCStateTestGo)

bool oCStateTestGo::Serialize(oISerializer& s)
{
	// The level fixtures store these fields in this order, so adding, dropping or moving one means
	// writing the fixtures again.
	return oCGameObject::Serialize(s) && s.Serialize(m_iValue, "m_iValue") && s.Serialize(m_iKind, "m_iKind");
}

oIMetaType const* oCStateTestGo::GetGoStateType() const
{
	if (m_iKind == OwnState)
		return oCTRegisterClass<oCStateTestGoState>::MetaClass();
	if (m_iKind == OtherState)
		return oCTRegisterClass<oCStateTestOtherState>::MetaClass();
	// NoState ends up here, as does any number outside the enum: the base class answers for them.
	return oCGameObject::GetGoStateType();
}

void oCStateTestGo::SaveGoState(oIGoState& state) const
{
	// Counted before the hook, so a hook already sees the raised number. The hook in turn runs
	// before the copy, so a change it makes to m_iValue ends up in the record.
	++m_uSaves;
	if (m_fOnSave)
		m_fOnSave();
	// Each record class keeps the value its own way: the other one negated.
	if (oCStateTestGoState* own = dynamic_cast<oCStateTestGoState*>(&state))
		own->m_iValue = m_iValue;
	else if (oCStateTestOtherState* other = dynamic_cast<oCStateTestOtherState*>(&state))
		other->m_iValue = -m_iValue;
}

void oCStateTestGo::LoadGoState(oIGoState const& state)
{
	// Counts the call even when the record is of neither class below and m_iValue stays as it was.
	++m_uLoads;
	if (m_fOnLoad)
		m_fOnLoad();
	// The record's class decides, not m_iKind, so a record still reads correctly if the kind
	// changed after the save. A value of 5 is kept as -5 in the other class and comes back as 5.
	if (oCStateTestGoState const* own = dynamic_cast<oCStateTestGoState const*>(&state))
		m_iValue = own->m_iValue;
	else if (oCStateTestOtherState const* other = dynamic_cast<oCStateTestOtherState const*>(&state))
		m_iValue = -other->m_iValue;
}

// --- world ---------------------------------------------------------------------------------

namespace
{
	std::string const c_sTownFixture = std::string(TARN_TEST_DATA) + "/StateSaveTown.level.ot";
	std::string const c_sKeepFixture = std::string(TARN_TEST_DATA) + "/StateSaveKeep.level.ot";

	oCStateTestGo& oAddStateGo(oCGameLevel& level, char const* name, int value, int kind = oCStateTestGo::OwnState)
	{
		oCStateTestGo& go = oTestAddGo<oCStateTestGo>(level, name);
		go.m_iValue = value;
		go.m_iKind = kind;
		return go;
	}

	oCResourceRef oLevelRef(char const* file)
	{
		return oCResourceRef(oCTStrLiteral<char>("Game"), oCTStr<char>(file));
	}
} // namespace

oCStateTestWorld::oCStateTestWorld()
{
	// The reference only names the level within the streamer; its content comes from the fixture
	// path given to LoadFromTextFile below.
	m_pTown = &m_oScene.GrabStreamer().AddStreamedLevel(oCTStrLiteral<char>("Town"), oLevelRef("Levels/Town.level.ot"));
	m_pKeep = &m_oScene.GrabStreamer().AddStreamedLevel(oCTStrLiteral<char>("Keep"), oLevelRef("Levels/Keep.level.ot"));
	bool const town = m_pTown->GrabLevel().LoadFromTextFile(oCTStr<char>(c_sTownFixture.c_str()));
	bool const keep = m_pKeep->GrabLevel().LoadFromTextFile(oCTStr<char>(c_sKeepFixture.c_str()));
	// A constructor cannot use a fatal assertion, so a failed load is recorded here and kept in
	// m_bLoaded for the test to check. Both levels join the scene even then, which lets the
	// destructor remove both without asking.
	EXPECT_TRUE(town && keep) << "run the tests with TARN_UPDATE_GOLDEN=1 to write the fixtures";
	m_oScene.AddLevel(m_pTown->GrabLevel(), false);
	m_oScene.AddLevel(m_pKeep->GrabLevel(), true);
	m_bLoaded = town && keep;
}

oCStateTestWorld::~oCStateTestWorld()
{
	// A started game is stopped while its levels are still in the scene.
	if (m_oScene.IsStarted())
		m_oScene.GameStop();
	m_oScene.RemoveLevel(m_pKeep->GrabLevel());
	m_oScene.RemoveLevel(m_pTown->GrabLevel());
}

void oCStateTestWorld::WriteFixtures(std::string const& townPath, std::string const& keepPath)
{
	oCGameScene scene;
	oCGameLevel& town = scene.GrabStreamer().AddStreamedLevel(oCTStrLiteral<char>("Town"), oLevelRef("Levels/Town.level.ot")).GrabLevel();
	oCGameLevel& keep = scene.GrabStreamer().AddStreamedLevel(oCTStrLiteral<char>("Keep"), oLevelRef("Levels/Keep.level.ot")).GrabLevel();

	oTestAddGo<oCMultiStateStoreGo>(town, "Bridge");
	oCMultiStateApplyGo& apply = oTestAddGo<oCMultiStateApplyGo>(town, "BridgeApply");
	oCMonoStateStoreGo& townStore = oTestAddGo<oCMonoStateStoreGo>(town, "TownStore");
	// These pointers stay good while the levels grow, since each object is allocated on its own.
	oCStateTestGo* listedInTown[] = {&oAddStateGo(town, "Crate", 1), &oAddStateGo(town, "Barrel", 2),
		&oAddStateGo(town, "Lamp", 0, oCStateTestGo::NoState)};
	oCStateTestGo& plank1 = oAddStateGo(town, "Plank1", 0);
	oCStateTestGo& plank2 = oAddStateGo(town, "Plank2", 0);

	oTestAddGo<oCMultiStateStoreGo>(keep, "Gate");
	oCMonoStateStoreGo& keepStore = oTestAddGo<oCMonoStateStoreGo>(keep, "KeepStore");
	keepStore.SetRestrictToLevel(oCTStrLiteral<char>("Keep"));
	oCStateTestGo* listedInKeep[] = {&oAddStateGo(keep, "Chest", 3), &oAddStateGo(keep, "Torch", 4)};

	scene.AddLevel(town, false);
	scene.AddLevel(keep, true);
	for (oCStateTestGo* go : listedInTown)
		EXPECT_TRUE(townStore.AddGo(*go));
	for (oCStateTestGo* go : listedInKeep)
		EXPECT_TRUE(keepStore.AddGo(*go));

	// What the editor does: two states, each captured from the planks.
	apply.GrabStorePtr().SetTargetName(oCTStrLiteral<char>("scene:Bridge"));
	apply.AddTarget(oCTStrLiteral<char>("Town:Plank1"));
	apply.AddTarget(oCTStrLiteral<char>("Town:Plank2"));
	// The capture loop below needs states 0 and 1 to exist, so this comes before GrabState.
	apply.SynchronizeStatesWithStore();
	oCTVector<oCGameObject*> targets;
	apply.FillPointers(targets);
	for (unsigned state = 0; state < 2; ++state)
	{
		// Save records what the planks hold at that moment, so the values are set before each
		// capture.
		plank1.m_iValue = 100 + int(state);
		plank2.m_iValue = 200 + int(state);
		apply.GrabState(state)->Save(targets.GetBuffer());
	}
	// Back to zero, or the planks' own fields would go into the fixture as 101 and 201, left from
	// the last capture.
	plank1.m_iValue = plank2.m_iValue = 0;

	scene.RemoveLevel(keep);
	scene.RemoveLevel(town);
	EXPECT_TRUE(town.SaveToTextFile(oCTStr<char>(townPath.c_str()), false));
	EXPECT_TRUE(keep.SaveToTextFile(oCTStr<char>(keepPath.c_str()), false));
}

oCGameObject* oCStateTestWorld::_Find(char const* name) const
{
	oCGameObject* go = m_oScene.FindGameObjectByName(oCTStr<char>(name));
	EXPECT_NE(go, nullptr) << name;
	return go;
}

oCStateTestGo& oCStateTestWorld::Go(char const* name) const
{
	// The cast is unchecked here and in the three lookups below, so the name must belong to an
	// object of the class returned: "Crate" fits here, "TownStore" does not.
	return *static_cast<oCStateTestGo*>(_Find(name));
}

oCMultiStateStoreGo& oCStateTestWorld::Multi(char const* name) const
{
	return *static_cast<oCMultiStateStoreGo*>(_Find(name));
}

oCMonoStateStoreGo& oCStateTestWorld::Mono(char const* name) const
{
	return *static_cast<oCMonoStateStoreGo*>(_Find(name));
}

oCMultiStateApplyGo& oCStateTestWorld::Apply(char const* name) const
{
	return *static_cast<oCMultiStateApplyGo*>(_Find(name));
}

std::string oCStateTestWorld::Values(std::initializer_list<char const*> names) const
{
	std::string text;
	// The space goes in front of every entry but the first; an empty list of names gives an empty
	// string.
	for (char const* name : names)
		text += (text.empty() ? "" : " ") + std::string(name) + "=" + std::to_string(Go(name).m_iValue);
	return text;
}
