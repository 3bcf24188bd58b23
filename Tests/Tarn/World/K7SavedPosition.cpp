// The saved position: its record puts a respawned entity back at the place
// recorded, from records typed in both stored forms and through the
// spawner's saved state.

#include "K7WorldFixture.h"

#include "Support/TestSerialization.h"
#include "Tarn/World/oK7EntityCpntSavedPosition.h"

#include <string>

namespace
{
	// A record as stored: minor 0 (position only) or minor 1 (position,
	// orientation x y z w, recorded flag).
	std::string StoredRecord(unsigned minor, oCVec3 const& p, oCQuaternion const& q, bool recorded)
	{
		// std::to_string keeps six decimals, so 0.38268343 is stored as 0.382683; the tests' 1e-5
		// tolerance has to cover that loss.
		auto f = [](float v) { return "f|(null)=" + std::to_string(v) + "\n"; };
		std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oISerializable[1941868](1.0)\n"
						   "*Class1=oCEntityCpntPersistentData[223463865](1.1)<[1941868]\n"
						   "*Class2=oCK7EntityCpntSavedPositionPersistentData[296484924](1." +
						   std::to_string(minor) + ")<[223463865]\n*Objects=0\nObject=C2\n{\ns|(null)=Place\nb|m_bActivated=0\n" + f(p.m_fX) +
						   f(p.m_fY) + f(p.m_fZ);
		// A minor 0 text ends after the three position floats, so the q and recorded arguments
		// have no effect on it.
		if (minor >= 1)
			text += f(q.m_fX) + f(q.m_fY) + f(q.m_fZ) + f(q.m_fW) + std::string("b|(null)=") + (recorded ? "1" : "0") + "\n";
		return text + "}\n";
	}

	class K7SavedPosition : public K7WorldFixture
	{
	protected:
		oCEntitySpawnerGo& AddCrate()
		{
			auto* saved = oNew<oCK7EntityCpntSavedPositionSettings>();
			saved->SetName(oCTStrLiteral<char>("Place"));
			saved->SetActivateOnStart(true);
			oCEntitySpawnerGo& crate = AddSpawner("Crate", {saved}, c_v3Spawn);
			AddLevel();
			return crate;
		}
		// Gives the first record of this kind, or null when the spawner holds none. Null entries
		// are skipped, and the kind is checked before the static_cast, which checks nothing
		// itself.
		static oCK7EntityCpntSavedPositionPersistentData* RecordOf(oCEntitySpawnerGo& spawner)
		{
			for (oCEntityCpntPersistentData* record : spawner.GetPersistentDatas())
				if (record && record->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCK7EntityCpntSavedPositionPersistentData>::MetaClass()))
					return static_cast<oCK7EntityCpntSavedPositionPersistentData*>(record);
			return nullptr;
		}
		// Away from the origin on purpose: a crate left at its spawn point can then be told from
		// one put back at a recorded (0, 0, 0).
		static constexpr oCVec3 c_v3Spawn = oCVec3(1.f, 0.f, 2.f);
	};

	void ExpectNear(oCVec3 const& a, oCVec3 const& b)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-5f);
		EXPECT_NEAR(a.m_fY, b.m_fY, 1e-5f);
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-5f);
	}
} // namespace

TEST_F(K7SavedPosition, ARespawnedEntityStandsWhereItsRecordSays)
{
	oCEntitySpawnerGo& crate = AddCrate();
	ASSERT_NE(crate.GetEntity(), nullptr);
	ExpectNear(crate.GetEntity()->GetPosition(), c_v3Spawn);
	ASSERT_NE(RecordOf(crate), nullptr) << "a saved position is savable by default";
	EXPECT_FALSE(RecordOf(crate)->HasSavedPosition()) << "a fresh record holds nothing";

	// A quaternion holds the half angle: sin 22.5° = 0.38268 in y and cos 22.5° = 0.92388 in w.
	float const s = 0.38268343f, c = 0.92387953f; // 45 degrees about +Y
	struct Row
	{
		char const* m_szWhy;
		unsigned m_uMinor;
		oCVec3 m_v3Stored;
		bool m_bRecorded;
		oCVec3 m_v3Expected;
		bool m_bTurned;
	};
	// All rows run on the same crate, so each load must also replace what the row before left: the
	// second expects the spawn point although the first put the crate at (4, 0.5, 5). In the two
	// old rows m_bRecorded is not written; the position alone decides.
	Row const rows[] = {
		{"an old record with a place", 0, oCVec3(4.f, 0.5f, 5.f), true, oCVec3(4.f, 0.5f, 5.f), false},
		{"an old record at the origin: nothing recorded", 0, oCVec3(0.f, 0.f, 0.f), true, c_v3Spawn, false},
		{"a new record says nothing was recorded", 1, oCVec3(4.f, 0.f, 5.f), false, c_v3Spawn, false},
		{"a new record keeps a place at the origin", 1, oCVec3(0.f, 0.f, 0.f), true, oCVec3(0.f, 0.f, 0.f), true},
		{"a new record keeps its orientation", 1, oCVec3(-3.f, 1.f, 6.f), true, oCVec3(-3.f, 1.f, 6.f), true},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCK7EntityCpntSavedPositionPersistentData* record = RecordOf(crate);
		ASSERT_NE(record, nullptr);
		ASSERT_TRUE(oTestLoadObject(*record, StoredRecord(row.m_uMinor, row.m_v3Stored, oCQuaternion(0.f, s, 0.f, c), row.m_bRecorded), false));
		crate.Respawn();
		ASSERT_NE(crate.GetEntity(), nullptr);
		ExpectNear(crate.GetEntity()->GetPosition(), row.m_v3Expected);
		oCQuaternion const q = crate.GetEntity()->GetOrientation();
		// A turn about +Y leaves x and z at 0, so y and w are enough to tell it from the identity
		// (0 and 1).
		EXPECT_NEAR(q.m_fY, row.m_bTurned ? s : 0.f, 1e-5f) << "old records carry the identity";
		EXPECT_NEAR(q.m_fW, row.m_bTurned ? c : 1.f, 1e-5f);
	}

	// Cut in its orientation, a new record does not read.
	oCK7EntityCpntSavedPositionPersistentData& cut = oTestNewRecord<oCK7EntityCpntSavedPositionPersistentData>();
	// The search passes over "b|m_bActivated" and stops at the recorded flag, so the cut text
	// keeps the position and all four orientation floats but lacks the flag and the closing brace.
	std::string const whole = StoredRecord(1, oCVec3(1.f, 1.f, 1.f), oCQuaternion::Identity, true);
	EXPECT_FALSE(oTestLoadObject(cut, whole.substr(0, whole.find("b|(null)")), false));
	// This record belongs to no spawner, so the test deletes it; the check above is an EXPECT so
	// that a failure still gets here.
	oDelete(&cut);
}

TEST_F(K7SavedPosition, ThePlaceTravelsInTheSpawnersSavedState)
{
	oCEntitySpawnerGo& crate = AddCrate();
	ASSERT_NE(RecordOf(crate), nullptr);
	oCQuaternion const turned(0.f, 1.f, 0.f, 0.f); // half a turn
	RecordOf(crate)->SetSavePosition(oCVec3(7.f, 0.f, -1.f), turned);

	oCEntitySpawnerGoState saved;
	// Saved once, before the loop clears the live record, so both passes write out the same place.
	crate.SaveGoState(saved);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCEntitySpawnerGoState read;
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(saved, binary), binary));
		// Clearing and respawning first brings the crate back to its spawn point; the place found
		// after the load can then come only from the state read, not from the record set above or
		// from the text pass.
		RecordOf(crate)->ClearSavePosition();
		crate.Respawn();
		ExpectNear(crate.GetEntity()->GetPosition(), c_v3Spawn);
		crate.LoadGoState(read);
		ASSERT_NE(crate.GetEntity(), nullptr);
		EXPECT_TRUE(crate.GetEntity()->IsRestoredFromSave());
		ExpectNear(crate.GetEntity()->GetPosition(), oCVec3(7.f, 0.f, -1.f));
		EXPECT_NEAR(crate.GetEntity()->GetOrientation().m_fY, 1.f, 1e-5f) << "the orientation is stored too";
	}
}
