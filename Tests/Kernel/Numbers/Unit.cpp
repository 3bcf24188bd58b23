#include "Kernel/Numbers/oUnit.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Unit, Conversions)
{
	EXPECT_FLOAT_EQ(oCUnit::KM_H.ToBase(36.0f), 10.0f);
	EXPECT_FLOAT_EQ(oCUnit::KM_H.FromBase(10.0f), 36.0f);
	EXPECT_FLOAT_EQ(oCUnit::KM_H.Convert(oCUnit::M_S, 10.0f), 36.0f);
	EXPECT_FLOAT_EQ(oCUnit::M_S.Convert(oCUnit::KM_H, 36.0f), 10.0f);
	EXPECT_FLOAT_EQ(oCUnit::Deg.ToBase(90.0f), 1.5707964f);
	EXPECT_FLOAT_EQ(oCUnit::Rad_S.Convert(oCUnit::R_S, 1.0f), 6.2831855f);
	EXPECT_FLOAT_EQ(oCUnit::K.FromBase(25.0f), 298.15f);
	EXPECT_FLOAT_EQ(oCUnit::K.Convert(oCUnit::C, 25.0f), 298.15f);
	EXPECT_FLOAT_EQ(oCUnit::C.Convert(oCUnit::K, 0.0f), -273.15f);
	EXPECT_FLOAT_EQ(oCUnit::K.ToBase(0.0f), -273.15f);
	EXPECT_FLOAT_EQ(oCUnit::CM.Convert(oCUnit::KM, 1.0f), 100000.0f);
	EXPECT_FLOAT_EQ(oCUnit::Mb.Convert(oCUnit::Kb, 2048.0f), 2.0f);
	// The single-precision scales as stored.
	EXPECT_EQ(oCUnit::KM_H.GetScale(), 3.6f);
	EXPECT_EQ(oCUnit::Kb.GetScale(), 0.0009765625f);
	EXPECT_EQ(oCUnit::Mb.GetScale(), 1.0f / 1048576.0f);
}

TEST(Unit, DimensionsAndMatching)
{
	EXPECT_EQ(oCUnit::KM.Match(oCUnit::M), 1u);
	EXPECT_EQ(oCUnit::KM.Match(oCUnit::S), 2u);
	EXPECT_EQ(oCUnit::KM.Match(oCUnit::KM), 0u);
	EXPECT_TRUE(oCUnit::M.IsBase());
	EXPECT_FALSE(oCUnit::CM.IsBase());
	EXPECT_EQ(oCUnit::CM.GetBase(), &oCUnit::M);
	EXPECT_EQ(oCUnitDimension::Distance.GetUnitsCount(), 3u);
	EXPECT_EQ(oCUnitDimension::Distance.GetFirstUnit()->GetNextInDimension(), &oCUnit::KM);
	EXPECT_EQ(oCUnitDimension::Find("Memory size"), &g_oUnitSize);
	EXPECT_EQ(oCUnitDimension::Find("Angular speed"), &oCUnitDimension::AngleSpeed);
	EXPECT_EQ(oCUnitDimension::Find("nonsense"), nullptr);
	unsigned uDimensions = 0;
	for (oCUnitDimension* p = oCUnitDimension::GetFirst(); p; p = p->GetNext()) ++uDimensions;
	EXPECT_GE(uDimensions, 18u);
	EXPECT_TRUE(oCUnit::None.GetSymbol().IsEmpty());
	EXPECT_TRUE(oCUnit::None.GetLabel() == "No unit");
	EXPECT_TRUE(oCUnit::C.GetSymbol() == "degC");

	oCUnitConvert oA, oB;
	EXPECT_EQ(oA.Match(oB), 3u);
	EXPECT_FALSE(oA.CanConvert(oB));
	oA.Set(oCUnit::KM, oCUnit::KM);
	oB.Set(oCUnit::M, oCUnit::CM);
	EXPECT_EQ(oA.Match(oB), 1u);
	EXPECT_TRUE(oA.CanConvert(oB));
	EXPECT_EQ(&oA.GetBestUnit(), &oCUnit::KM);
	EXPECT_EQ(&oCUnitConvert().GetBestUnit(), &oCUnit::None);
	EXPECT_TRUE(oCUnitConvert().GetLabel().IsEmpty());
}

TEST(Unit, DefaultDisplayAndConvert)
{
	_oInitTermUnits(true);
	EXPECT_EQ(g_oUnitSize.GetDefaultDisplay(), &oCUnit::Mb);
	EXPECT_EQ(oCUnitDimension::Weight.GetDefaultDisplay(), &oCUnit::Kg);

	oCUnitConvert oSize;
	oSize.Set(oCUnit::B);
	EXPECT_FLOAT_EQ(oSize.ComputeToDisplay(1048576.0f), 1.0f);
	EXPECT_FLOAT_EQ(oSize.DisplayToCompute(1.0f), 1048576.0f);
	EXPECT_TRUE(oSize.GetLabel() == "Megabyte");
	EXPECT_TRUE(oSize.GetSymbol() == "MB");

	// The compute unit is its dimension's default display: no display unit.
	oCUnitConvert oTime;
	oTime.Set(oCUnit::S);
	EXPECT_EQ(oTime.GetDisplayUnit(), nullptr);
	EXPECT_EQ(oTime.ComputeToDisplay(2.5f), 2.5f);
	EXPECT_TRUE(oTime.GetSymbol() == "s");

	oCUnitConvert oSpeed(oCUnit::M_S);
	EXPECT_FLOAT_EQ(oSpeed.ComputeToDisplay(10.0f), 36.0f);
	EXPECT_FLOAT_EQ(oSpeed.DisplayToCompute(36.0f), 10.0f);
	EXPECT_EQ(oSpeed, oCUnitConvert(oCUnit::M_S));
}

TEST(Unit, UnitsJoinAndLeaveTheirDimension)
{
	oCUnitDimension oDimension("Test dimension");
	EXPECT_EQ(oDimension.GetBaseUnit(), nullptr);
	EXPECT_EQ(oCUnitDimension::GetFirst(), &oDimension);
	{
		oCUnit oBase(oDimension, "t", "");
		oCUnit oOther(oDimension, "kt", "kilo t", 0.001f, 0.0f);
		EXPECT_TRUE(oBase.GetLabel() == "t"); // the symbol stands in for an empty label
		oDimension.SetDefaultDisplay(&oOther);
		EXPECT_EQ(oDimension.GetDefaultDisplay(), &oOther);
		EXPECT_EQ(oDimension.GetUnitsCount(), 2u);
	}
	// Destroyed units left the list and the default display.
	EXPECT_EQ(oDimension.GetUnitsCount(), 0u);
	EXPECT_EQ(oDimension.GetDefaultDisplay(), nullptr);
}
