// The spawner base: spawning through the settings, the list from newest to
// oldest, immediate and deferred despawns (each object once, requests for
// objects already gone dropped without touching them), and a spawner that
// is destroyed still holding objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Game/Objects/oPosRotGo.h"
#include "Game/Objects/oSpawner.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/TestReflection.h"

namespace
{
	std::vector<std::string>& oTrace()
	{
		static std::vector<std::string> s_a;
		return s_a;
	}
	std::string oTaken()
	{
		std::string text;
		for (std::string const& line : oTrace())
			text += line + "\n";
		oTrace().clear();
		return text;
	}

	class oCTracedSpawnable;

	// Spawn data naming the object it makes.
	class oCTracedSpawnData : public oCSpawnData
	{
	public:
		std::string m_sName;
	};

	class oCTracedSpawnable : public oCSpawnable
	{
	public:
		using oCSpawnable::oCSpawnable;
		~oCTracedSpawnable() override { oTrace().push_back("free " + m_sName); }
		void Init(oCSpawnData& data) override
		{
			m_sName = static_cast<oCTracedSpawnData&>(data).m_sName;
			oTrace().push_back("init " + m_sName + Links());
		}
		void Destroy() override
		{
			oTrace().push_back("destroy " + m_sName + Links());
			if (m_fnOnDestroy)
				m_fnOnDestroy();
		}
		void Activate() override { oTrace().push_back("activate " + m_sName); }
		void Deactivate() override { oTrace().push_back("deactivate " + m_sName); }
		std::string Links() const
		{
			return std::string(GetSpawnContext() ? " context" : "") + (GetSpawner() ? " spawner" : "");
		}

		std::string m_sName;
		std::function<void()> m_fnOnDestroy;
	};

	class oCTracedSettings : public oCSpawnableSettings
	{
	public:
		oCSpawnable* NewSpawnable() const override { return oNew<oCTracedSpawnable>(*this); }
	};

	struct Spawner : ::testing::Test
	{
		void SetUp() override
		{
			oTrace().clear();
			m_oSpawner.SetSpawnContext(&m_iContext);
		}
		void TearDown() override { m_oSpawner.DespawnAll(); }

		oCTracedSpawnable& Spawn(char const* name)
		{
			oCTracedSpawnData data;
			data.m_sName = name;
			oCSpawnable* object = m_oSpawner.SpawnObject(m_oSettings, data);
			EXPECT_NE(object, nullptr);
			return *static_cast<oCTracedSpawnable*>(object);
		}

		int m_iContext = 0;
		oCTracedSettings m_oSettings;
		oCSpawner m_oSpawner;
	};
} // namespace

TEST(SpawnerBase, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCSpawnableSettings", 205152176, "oISerializable", 1, 0, false},
		{"oCSpawnData", 205152173, "oISerializable", 1, 0, false},
		{"oCSpawnable", 205152170, nullptr, 1, 0, false},
		{"oCSpawner", 205236841, nullptr, 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_TRUE(oCTRegisterClass<oCSpawnableSettings>::MetaClass()->GetLabel() == "Spawnable Settings");
	EXPECT_TRUE(oCTRegisterClass<oCSpawnData>::MetaClass()->GetLabel() == "Spawn Data");
	// Spawnables come from settings only; a spawner is made empty; spawn data
	// is never copied through reflection.
	EXPECT_EQ(oCTRegisterClass<oCSpawnable>::MetaClass()->CreateObject(), nullptr);
	oIMetaClass const* spawner = oCTRegisterClass<oCSpawner>::MetaClass();
	void* made = spawner->CreateObject();
	ASSERT_NE(made, nullptr);
	EXPECT_TRUE(static_cast<oCSpawner*>(made)->IsEmpty());
	spawner->DestroyObject(made);
	oCSpawnData data;
	EXPECT_EQ(oCTRegisterClass<oCSpawnData>::MetaClass()->CopyCreateObject(&data), nullptr);
	EXPECT_EQ(spawner->CopyCreateObject(made), nullptr);
}

// The base settings make plain objects and data; the owner answers the
// pointer look-ups and a copy keeps it.
TEST(SpawnerBase, PlainSettingsAndTheirOwner)
{
	oCSpawnableSettings settings;
	oCDummyGo owner;
	settings.SetGoOwner(owner);
	EXPECT_EQ(settings.GetGoOwner(), &owner);
	EXPECT_EQ(settings.GetActualOwner(), &owner);
	oCSpawnableSettings const copy(settings);
	EXPECT_EQ(copy.GetActualOwner(), &owner);

	oCSpawner spawner;
	oCSpawnData* data = settings.NewSpawnData();
	ASSERT_NE(data, nullptr);
	oCSpawnable* object = spawner.SpawnObject(settings, *data);
	ASSERT_NE(object, nullptr);
	EXPECT_EQ(object->GetClassId(), oCSpawnable::c_uClassId);
	EXPECT_EQ(object->GetSettings(), &settings);
	EXPECT_EQ(object->GetSpawner(), &spawner);
	spawner.DespawnAll();
	oDelete(data);
}

// Newest first; Init sees context and spawner; Destroy sees the context but
// no spawner any more; the object is freed after Destroy.
TEST_F(Spawner, SpawnsThroughTheSettingsNewestFirst)
{
	Spawn("A");
	Spawn("B");
	oCTracedSpawnable& c = Spawn("C");
	EXPECT_EQ(oTaken(), "init A context spawner\ninit B context spawner\ninit C context spawner\n");
	EXPECT_EQ(c.GetSpawnContext(), &m_iContext);
	EXPECT_EQ(c.GetSettings(), &m_oSettings);
	EXPECT_EQ(m_oSpawner.ComputeSpawned(), 3u);
	m_oSpawner.ActivateAll();
	EXPECT_EQ(oTaken(), "activate C\nactivate B\nactivate A\n");
	m_oSpawner.DeactivateAll();
	EXPECT_EQ(oTaken(), "deactivate C\ndeactivate B\ndeactivate A\n");

	c.Despawn(true);
	EXPECT_EQ(oTaken(), "destroy C context\nfree C\n");
	EXPECT_EQ(m_oSpawner.ComputeSpawned(), 2u);
	m_oSpawner.DespawnAll();
	EXPECT_EQ(oTaken(), "destroy B context\nfree B\ndestroy A context\nfree A\n");
	EXPECT_TRUE(m_oSpawner.IsEmpty());
	EXPECT_FALSE(m_oSpawner.IsNotEmpty());
}

// Deferred despawns wait for the despawn point, run in request order, and
// each object goes once whatever happened to it meanwhile. The sanitizer
// build sees any touch of a freed object.
TEST_F(Spawner, DeferredDespawnsRunOncePerObject)
{
	struct oSCase
	{
		char const* m_szWhy;
		std::function<void(Spawner&, oCTracedSpawnable&, oCTracedSpawnable&)> m_fnAsk;
		char const* m_szBefore; // trace before the despawn point
		char const* m_szAt;     // trace at the despawn point
		unsigned m_uLeft;
	};
	oSCase const cases[] = {
		{"asked, then processed in request order", [](Spawner&, oCTracedSpawnable& a, oCTracedSpawnable& b) { b.Despawn(false), a.Despawn(false); },
			"", "destroy B context\nfree B\ndestroy A context\nfree A\n", 0},
		{"asked twice", [](Spawner&, oCTracedSpawnable& a, oCTracedSpawnable&) { a.Despawn(false), a.Despawn(false); }, "",
			"destroy A context\nfree A\n", 1},
		{"asked, then despawned at once",
			[](Spawner&, oCTracedSpawnable& a, oCTracedSpawnable&) {
				a.Despawn(false);
				a.Despawn(true);
			},
			"destroy A context\nfree A\n", "", 1},
		{"asked, then despawned by another's Destroy",
			[](Spawner&, oCTracedSpawnable& a, oCTracedSpawnable& b) {
				a.Despawn(false);
				b.m_fnOnDestroy = [&a] { a.Despawn(true); };
				b.Despawn(true);
			},
			"destroy B context\ndestroy A context\nfree A\nfree B\n", "", 0},
		{"a Destroy at the despawn point asks for another",
			[](Spawner&, oCTracedSpawnable& a, oCTracedSpawnable& b) {
				b.m_fnOnDestroy = [&a] { a.Despawn(false); };
				b.Despawn(false);
			},
			"", "destroy B context\nfree B\ndestroy A context\nfree A\n", 0},
		{"a Destroy at the despawn point despawns one asked later",
			[](Spawner&, oCTracedSpawnable& a, oCTracedSpawnable& b) {
				b.m_fnOnDestroy = [&a] { a.Despawn(true); };
				b.Despawn(false);
				a.Despawn(false);
			},
			"", "destroy B context\ndestroy A context\nfree A\nfree B\n", 0},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCTracedSpawnable& a = Spawn("A");
		oCTracedSpawnable& b = Spawn("B");
		oTaken();
		c.m_fnAsk(*this, a, b);
		EXPECT_EQ(oTaken(), c.m_szBefore);
		m_oSpawner.ProcessDespawnRequest();
		EXPECT_EQ(oTaken(), c.m_szAt);
		EXPECT_EQ(m_oSpawner.ComputeSpawned(), c.m_uLeft);
		EXPECT_EQ(m_oSpawner.GetDespawnRequestCount(), 0u);
		m_oSpawner.DespawnAll();
		oTaken();
	}
}

// A request leaves the count alone until the despawn point; DespawnAll
// leaves no request behind, and a later despawn point does nothing.
TEST_F(Spawner, RequestsAndDespawnAll)
{
	oCTracedSpawnable& a = Spawn("A");
	Spawn("B");
	a.Despawn(false);
	EXPECT_TRUE(a.IsDespawnAsked());
	EXPECT_EQ(m_oSpawner.ComputeSpawned(), 2u);
	m_oSpawner.ProcessDespawnRequest();
	EXPECT_EQ(m_oSpawner.ComputeSpawned(), 1u);

	oCTracedSpawnable& c = Spawn("C");
	c.Despawn(false);
	oTaken();
	m_oSpawner.DespawnAll();
	EXPECT_EQ(oTaken(), "destroy C context\nfree C\ndestroy B context\nfree B\n");
	EXPECT_EQ(m_oSpawner.GetDespawnRequestCount(), 0u);
	m_oSpawner.ProcessDespawnRequest();
	EXPECT_EQ(oTaken(), "");
}

// Objects taken in from elsewhere join like spawned ones; another
// spawner's object is left alone.
TEST_F(Spawner, ForeignObjectsAreLeftAlone)
{
	oCSpawner other;
	oCTracedSpawnData data;
	data.m_sName = "X";
	oCTracedSpawnable* x = oNew<oCTracedSpawnable>(m_oSettings);
	other.AddSpawnableObject(*x, data);
	EXPECT_EQ(x->GetSpawnContext(), nullptr); // the other spawner has none
	oTaken();
	m_oSpawner.DespawnObject(*x);
	m_oSpawner.AskDespawn(*x, false);
	m_oSpawner.ProcessDespawnRequest();
	EXPECT_EQ(oTaken(), "");
	EXPECT_EQ(other.ComputeSpawned(), 1u);
	other.DespawnAll();
	EXPECT_EQ(oTaken(), "destroy X\nfree X\n");
}

// A spawner destroyed while holding objects despawns them (and reports
// it) instead of leaking them, and leaves the list it sits in.
TEST_F(Spawner, DestroyedHoldingObjectsDespawnsThem)
{
	oCTNodeList<oCSpawner> spawners;
	{
		oCSpawner scoped;
		spawners.InsertFirst(&scoped);
		oCTracedSpawnData data;
		data.m_sName = "Left";
		scoped.SpawnObject(m_oSettings, data);
		static_cast<oCTracedSpawnable*>(scoped.GetSpawnedObjects().GetFirst())->Despawn(false);
		oTaken();
	}
	EXPECT_EQ(oTaken(), "destroy Left\nfree Left\n");
	EXPECT_TRUE(spawners.IsEmpty());
}
