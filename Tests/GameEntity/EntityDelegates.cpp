// Delegates reaching the save records of entity components: a level object
// hands its records out as sub-objects, and a delegate switches one through
// its script method, which the live component follows.
#include <gtest/gtest.h>

#include "EntityTestTypes.h"
#include "Engine/Pointers/oGoDelegate.h"
#include "Kernel/Containers/oAlloc.h"
#include "Support/TestFiles.h"

namespace
{
	// Hands out its records under their index.
	class oCTestRecordsGo : public oCPosRotGo
	{
		oREFLECTED_VIRTUAL_CLASS(oCTestRecordsGo, oCPosRotGo, 0x7E57C2D1)
	public:
		void GetWorldOBox(oCOBox3&) const override
		{
		}
		void GetSubOjectsIds(oCTVector<int>& out) const override
		{
			for (unsigned i = 0; i < m_oRecords.Get().GetLength(); ++i)
				out.AddCopy(int(i));
		}
		oISerializable* GetSubOjectFromId(int id) override
		{
			// An id outside 0 to length - 1 gives null. GetSubObjectName and the refused call at
			// the end of the test depend on that.
			return id >= 0 && unsigned(id) < m_oRecords.Get().GetLength() ? m_oRecords.Get()[unsigned(id)] : nullptr;
		}
		void GetSubObjectName(int id, oCTStr<char>& out) override
		{
			// The cast is unchecked and relies on m_oRecords holding nothing but records. For an
			// unknown id the caller's text stays as it was.
			if (oISerializable* record = GetSubOjectFromId(id))
				out = static_cast<oCEntityCpntPersistentData*>(record)->GetName().GetName();
		}

		// The entity spawned in the test gets the address of this member, which is how its
		// components and these records meet.
		oCTestRecords m_oRecords;
	};
} // namespace

void oCTestRecordsGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestRecordsGo)

TEST(EntityDelegates, ScDeactivateOnARecordReachedByItsSubObjectId)
{
	oCGameLevel level;
	oSEntityWorld world;
	oCTestRecordsGo* holder = oNew<oCTestRecordsGo>();
	holder->SetGoName("Holder");
	// The order of adding fixes the sub-object ids: A becomes 0 and B becomes 1.
	holder->m_oRecords.Add("A", true);
	holder->m_oRecords.Add("B", true);
	level.AddGameObject(*holder);
	world.m_oRun.AddLevel(level, true);

	oSTestTemplate t;
	t.Add("A", true);
	t.Add("B", true);
	oCEntity& entity = world.Spawn(t.Register(), &holder->m_oRecords);
	ASSERT_TRUE(oTestCpnt(entity, "B")->IsActivated());

	oCGoDelegate delegate;
	delegate.Initialize(*holder);
	delegate.GrabTarget().SetTargetName("level:Holder");
	delegate.SetSubObjectId(1);
	delegate.SetMethodId(8107); // Sc_Deactivate
	ASSERT_EQ(delegate.Resolve(), holder);
	oCTString<char> label;
	delegate.BuildLabel(label);
	EXPECT_EQ(oTestStr(label), "Holder.B.Deactivate");
	ASSERT_TRUE(delegate.TryInvoke(oCTBuffer<oCVariant const>(), nullptr));
	EXPECT_FALSE(holder->m_oRecords.Get()[1]->IsActivated());
	EXPECT_FALSE(oTestCpnt(entity, "B")->IsActivated()) << "the live component follows its record";
	EXPECT_TRUE(oTestCpnt(entity, "A")->IsActivated());

	// Sc_IsActivated answers through the result.
	delegate.SetMethodId(8109);
	oCVariant result;
	ASSERT_TRUE(delegate.TryInvoke(oCTBuffer<oCVariant const>(), &result));
	// Checks the type held by the result before GetRef<bool> reads it; a missing or differently
	// typed answer ends the test here.
	ASSERT_NE(result.GetPtrAs<bool>(oSTMetaTypeOf<bool>::Get()), nullptr);
	EXPECT_FALSE(result.GetRef<bool>());

	// With two records, 2 is the first id past the end: GetSubOjectFromId returns null and the
	// call must be refused, although the target object itself still resolves.
	delegate.SetSubObjectId(2);
	EXPECT_FALSE(delegate.TryInvoke(oCTBuffer<oCVariant const>(), nullptr)) << "no record of that id";
	// Lets go of the holder while the level and the world still exist; both are destroyed at the
	// end of the scope.
	delegate.Unresolve();
	delegate.Terminate();
}
